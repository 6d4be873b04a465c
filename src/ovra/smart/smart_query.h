// The query blocks of the smart requests, written into a body the same way
// by every family.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "KorvalSDK.h"

namespace ns_Velkit {

// The page size a condition asks (its signed Limit), 0 for none.
inline uint32_t smartPageLimit(const SmartQueryCond &stCond)
{
    return stCond.dwLimit > 0 ? static_cast<uint32_t>(stCond.dwLimit) : 0u;
}

// "Limit", "Offset", "Num" as signed numbers (Num unchanged) and
// "QueryInfos" of the first min(Num, 48) conditions; a Num of 2^31 or more
// reads negative and sends none. 0, or 105 when a node cannot be made.
uint32_t ovraAddSmartQueryCond(cJSON *pBody, const SmartQueryCond &stCond);

// "Num", then pszKey with all Num conditions (only when Num is not 0), then
// "Limit" and "Offset", the numbers unsigned. 0; 101 for conditions counted
// without their array (nothing is added); 105 when a node cannot be made.
// What is logged, with the converter's code and the request path, when a
// QryType 8 (alarm types) or 16 (alarm sub-types) list cannot be converted.
struct AlarmCondTexts {
    const char *pszTypeFail;
    const char *pszSubTypeFail;
    int32_t dwLoggedCode = 0;  // logged in place of the converter's code; 0 logs that code
};

// "QueryInfos" of udwNum conditions whose QryType 8 and 16 code lists are
// sent as the names of those alarm types and sub-types (QryType 16 as given
// when pszSubTypeFail is null). 0, the converter's
// code (101 for an empty list; logged), or 105.
uint32_t ovraAddAlarmQueryInfos(cJSON *pBody, const QueryCondInfo *pstConds, uint32_t udwNum,
                                const AlarmCondTexts &texts, const char *pszPath);

// pszKey as an array (present even when empty) of udwNum conditions, QryData
// as written: 0, or 105 when a node cannot be made.
uint32_t ovraAddQueryInfos(cJSON *pBody, const char *pszKey, const QueryCondInfo *pstConds, uint32_t udwNum);

uint32_t ovraAddQueryCondList(cJSON *pBody, const QueryCondList &stCond, const char *pszKey = "QueryInfos");

// A body of that block alone, printed formatted into strBody: 0, or the
// block's code.
uint32_t ovraQueryCondListBody(const QueryCondList &stCond, const char *pszKey, std::string &strBody);

}  // namespace ns_Velkit
