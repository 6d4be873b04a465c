// What the account requests of the security area share: bodies built in
// JSON and sent, user names as query values, counted ID lists.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_rsa_retry.h"

namespace ns_Velkit {
namespace security_detail {

constexpr size_t kPathSize = 1024;
constexpr size_t kShortPathSize = 512;

// A text of a caller's record: up to its terminator, never past its field.
template <size_t N>
std::string textOf(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

// The path with a caller's text as its one query value, percent-encoded so
// that it can add no parameter. False when it does not fit: a cut name would
// name another user.
template <size_t N>
bool queryPath(char (&szPath)[N], const char *pszPrefix, const std::string &strValue)
{
    char szValue[N];
    if (COvraManager::urlEncode(static_cast<uint32_t>(strValue.size()), strValue.c_str(), szValue, N) < 0) {
        return false;
    }
    int iLen = std::snprintf(szPath, N, "%s%s", pszPrefix, szValue);
    return iLen >= 0 && static_cast<size_t>(iLen) < N;
}

// A body built by build(pBody) and sent formatted; nothing is sent when the
// build fails (its code is returned).
// Hand-built (the helpers below): tools of the account bodies, whose lists go only when they have entries.
template <typename Build>
uint32_t sendBuilt(COvraBase &area, OvraVerb enVerb, const char *pszPath, const OvraCallSite &site, Build &&build)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = build(pBody);
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraSendJson(area, enVerb, pszPath, pBody, true, nullptr, site);
}

// Adds pszKey: an array of the first udwNum numbers of pudwIDs.
inline uint32_t addIDs(cJSON *pObj, const char *pszKey, uint32_t udwNum, const uint32_t *pudwIDs)
{
    cJSON *pList = cJSON_AddArrayToObject(pObj, pszKey);
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateNumber(pudwIDs[i]);
        if (pItem == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddItemToArray(pList, pItem);
    }
    return 0;
}

inline uint32_t addNumber(cJSON *pObj, const char *pszKey, double dValue)
{
    return cJSON_AddNumberToObject(pObj, pszKey, dValue) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}

inline uint32_t addText(cJSON *pObj, const char *pszKey, const std::string &strValue)
{
    return cJSON_AddStringToObject(pObj, pszKey, strValue.c_str()) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}

// The items of an array the device sent, at most ddwCount of them (0 for a
// missing array or a count below 1).
inline uint32_t itemCount(int64_t ddwCount, const cJSON *pArray)
{
    int64_t ddwSize = cJSON_IsArray(pArray) ? cJSON_GetArraySize(pArray) : 0;
    return static_cast<uint32_t>(std::max<int64_t>(0, std::min(ddwCount, ddwSize)));
}

// The numbers of an ID array the device sent into a new tracked array of
// udwNum words (null for 0): false when it cannot be allocated.
bool readIDs(const cJSON *pArray, uint32_t udwNum, uint32_t *&pudwIDs);

}  // namespace security_detail
}  // namespace ns_Velkit
