// The shapes every access-control request shares: the list-query body, the
// page counters of a list reply, identifier arrays and the rows of a batch
// result. Internal to the access-control and publishing areas.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/BaseQuery.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {
namespace pacs {

// {"Num", "QueryInfoList" (only when Num is not 0), "Limit", "Offset"}; null
// when the tree cannot be made or the conditions are counted without their
// array.
cJSON *listQueryBody(const QueryCondList &stCond);
// Adds "QueryInfoList" with one {"QryType", "QryCondition", "QryData"} per
// condition: false when a node cannot be made.
bool addQueryConds(cJSON *pBody, const QueryCondInfo *pstConds, uint32_t udwNum);

// "Total", "Offset" and "Num" of a list reply into the caller's counters.
void readListCounts(const cJSON *pData, ListQueryResult &stResult);

// The number under a key, 0 when the key is missing.
inline uint32_t countOf(const cJSON *pObj, const char *pszKey)
{
    uint32_t udwNum = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwNum);
    return udwNum;
}

// The length of an array node, 0 for anything else.
inline uint32_t arrayLength(const cJSON *pArray)
{
    const int iSize = cJSON_IsArray(pArray) ? cJSON_GetArraySize(pArray) : 0;
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

// Adds pszKey as an array of identifiers, each sent as a signed 32-bit
// number; id(i) gives the i-th. False when a node cannot be made.
template <typename Id>
// Hand-built: the IDs come from a member of each caller entry and go out signed.
bool addIDArray(cJSON *pObj, const char *pszKey, uint32_t udwNum, Id &&id)
{
    cJSON *pArray = cJSON_AddArrayToObject(pObj, pszKey);
    if (pArray == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateNumber(static_cast<int32_t>(id(i)));
        if (pItem == nullptr) {
            return false;
        }
        cJSON_AddItemToArray(pArray, pItem);
    }
    return true;
}

// The first udwRows elements of a batch result array in order; row(i, obj)
// runs for each element that is an object.
template <typename Row>
void forEachRow(const cJSON *pResult, uint32_t udwRows, Row &&row)
{
    const cJSON *pItem = cJSON_IsArray(pResult) ? pResult->child : nullptr;
    for (uint32_t i = 0; i < udwRows && pItem != nullptr; ++i, pItem = pItem->next) {
        if (cJSON_IsObject(pItem)) {
            row(i, pItem);
        }
    }
}

// Reply keys into caller fields: a missing key leaves the field as it was.
inline void readU32(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwField);
}
template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, static_cast<uint32_t>(N), szField);
}
// "StartTime" and "EndTime" of the object under pszKey, when present.
void readTimeSection(const cJSON *pObj, const char *pszKey, ACSTimeSection &stTime);
// Adds pszKey {"StartTime", "EndTime"}: false when a node cannot be made.
bool addTimeSection(cJSON *pObj, const char *pszKey, const ACSTimeSection &stTime);
// Adds a caller text, read no further than its field.
template <size_t N>
bool addText(cJSON *pObj, const char *pszKey, const char (&szField)[N])
{
    return cJSON_AddStringToObject(pObj, pszKey, std::string(szField, strnlen(szField, N)).c_str()) != nullptr;
}
inline bool addU32(cJSON *pObj, const char *pszKey, uint32_t udwValue)
{
    return cJSON_AddNumberToObject(pObj, pszKey, udwValue) != nullptr;
}

// Adds the count key ("Num" unless given) and pszKey with one object per
// entry, each filled by write(object, entry): false when a node cannot be
// made.
template <typename Entry, typename Write>
bool addEntryList(cJSON *pBody, const char *pszKey, const Entry *pEntries, uint32_t udwNum, Write &&write,
                  const char *pszCountKey = "Num")
{
    cJSON *pList = addU32(pBody, pszCountKey, udwNum) ? cJSON_AddArrayToObject(pBody, pszKey) : nullptr;
    if (pList == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            return false;
        }
        cJSON_AddItemToArray(pList, pItem);
        if (!write(pItem, pEntries[i])) {
            return false;
        }
    }
    return true;
}

// One page of a search reply: "Total", "Offset" and "Num" into the result;
// no result (Total or Num 0) or no pszList is 205. Otherwise row(item) runs
// for each of the first min(list length, Num, udwLimit: the caller's Limit, 0
// for none) elements, in order, and stops at its first non-zero code; Num
// becomes the rows taken.
template <typename Row>
uint32_t forEachPageRow(const cJSON *pData, const char *pszList, ListQueryResult &stResult, uint32_t udwLimit,
                        Row &&row)
{
    readListCounts(pData, stResult);
    if (stResult.udwTotal == 0 || stResult.udwNum == 0) {
        KLOG_ERR("faild, no result");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pList = jsonMember(pData, pszList);
    if (pList == nullptr) {
        KLOG_ERR("List is NULL");
        return KORVAL_E_FIND_HANDLE;
    }
    const uint32_t udwRows = std::min(arrayLength(pList), queryLimited(stResult.udwNum, udwLimit));
    const cJSON *pItem = cJSON_IsArray(pList) ? pList->child : nullptr;
    uint32_t udwTaken = 0;
    for (; udwTaken < udwRows && pItem != nullptr; ++udwTaken, pItem = pItem->next) {
        const uint32_t udwRet = row(pItem);
        if (udwRet != 0) {
            stResult.udwNum = udwTaken;
            return udwRet;
        }
    }
    stResult.udwNum = udwTaken;
    return 0;
}

// {"Num", "Limit", "Offset"} (signed) and "QueryInfoList" with the first
// min(Num, 48) conditions, QryData as written, printed into strBody: 0 or
// 105.
uint32_t smartListBody(const SmartQueryCond &stCond, std::string &strBody);

// An empty object, or null (logged) when it cannot be made.
cJSON *newBody(const OvraCallSite &site);

// {"Num", pszKey: the identifiers}, or null when a node cannot be made.
inline cJSON *idListBody(const IDList &stIDs, const char *pszKey, const OvraCallSite &site)
{
    cJSON *pBody = newBody(site);
    if (pBody != nullptr &&
        !(addU32(pBody, "Num", stIDs.udwNum) &&
          addIDArray(pBody, pszKey, stIDs.udwNum, [&](uint32_t i) { return stIDs.pudwIDs[i]; }))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return pBody;
}

}  // namespace pacs
}  // namespace ns_Velkit
