// The shapes every information-publishing request shares: the list
// condition (its page in the query string, its conditions in the body), the
// page counters and records of a list reply, ID lists and the rows of a
// batch deletion. Internal to the ipm_*_OVRA.cpp files.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/alarm_data_tree.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/core/DevLoginInfo.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {
namespace ipm {

using pacs::arrayLength;
using pacs::countOf;
using pacs::newBody;

// A programme's basic data, in the order a programme body sends it; also
// one element of the programme search.
extern const OvraField kProgramBasicInfo[8];

// {"Num", "QueryInfoList"} of a list condition; a condition list that is
// null or counted 0 or less sends "Num": 0 and an empty list. Null when a
// node cannot be made.
cJSON *findCondBody(const IPMFindCond &stCond);

// "Total" and "Offset" of a list reply when present, and "Num" (0 when
// missing).
void readListCounts(const cJSON *pData, ListQueryResult &stResult);

// The first min(udwCount, length) elements of the array under pszListKey,
// each read into a zero-filled record and appended to the list: the number
// appended.
template <typename List, size_t N>
uint32_t appendRecords(const cJSON *pData, uint32_t udwCount, const char *pszListKey, const OvraField (&fields)[N],
                       List &list)
{
    using Rec = typename List::Record;
    const cJSON *pArray = jsonMember(pData, pszListKey);
    const uint32_t udwTaken = std::min(udwCount, arrayLength(pArray));
    pacs::forEachRow(pArray, udwTaken, [&](uint32_t, const cJSON *pItem) {
        Rec stRec;
        std::memset(static_cast<void *>(&stRec), 0, sizeof(stRec));
        (void)ovraReadRecord(pItem, fields, stRec);
        list.push(stRec);
    });
    return udwTaken;
}

// A paged list request: the counters into the caller's result, whose Num
// becomes the number of records appended (none without a count): no more
// than the page size asked (udwLimit, 0 for none) and the list take.
template <typename List, size_t N>
uint32_t pagedListQuery(COvraBase &area, const OvraCallSite &site, OvraVerb enVerb, const char *pszPath,
                        const std::string &strBody, uint32_t udwLimit, const char *pszListKey,
                        const OvraField (&fields)[N], List *pList, ListQueryResult *pstResult)
{
    if (pList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(site, area, enVerb, pszPath, strBody, [&](const cJSON *pData) -> uint32_t {
        ListQueryResult stCounts = *pstResult;
        readListCounts(pData, stCounts);
        if (stCounts.udwNum != 0) {
            stCounts.udwNum =
                appendRecords(pData, pList->pageCount(stCounts.udwNum, udwLimit), pszListKey, fields, *pList);
        }
        *pstResult = stCounts;
        return 0u;
    });
}

// POST the condition to the path (its page already in the query string),
// read as pagedListQuery.
template <typename List, size_t N>
uint32_t conditionQuery(COvraBase &area, const OvraCallSite &site, const char *pszPath, const IPMFindCond *pstCond,
                        const char *pszListKey, const OvraField (&fields)[N], List *pList, ListQueryResult *pstResult)
{
    if (pstCond == nullptr || pList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraTakeBody(findCondBody(*pstCond), true, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    return pagedListQuery(area, site, OvraVerb::Post, pszPath, strBody, pstCond->udwLimit, pszListKey, fields, pList,
                          pstResult);
}

// GET a list without condition: its count key, then the records.
template <typename List, size_t N>
uint32_t plainListQuery(COvraBase &area, const OvraCallSite &site, const char *pszPath, const char *pszCountKey,
                        const char *pszListKey, const OvraField (&fields)[N], List *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(site, area, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        (void)appendRecords(pData, countOf(pData, pszCountKey), pszListKey, fields, *pList);
        return 0u;
    });
}

// Adds the count key and, when the list has IDs, the list key with each ID
// as a signed 32-bit number; an empty or null list sends the count key with
// 0 alone. False when a node cannot be made.
bool addIDList(cJSON *pBody, const char *pszCountKey, const char *pszListKey, const IDList *pstIDs);

// A body of one ID list under its two keys (as addIDList); null when a node
// cannot be made.
cJSON *idListBody(const char *pszCountKey, const char *pszListKey, const IDList *pstIDs, const OvraCallSite &site);

// Up to the capacity of the caller's rows, "ResultCode" and "ID" of the
// first elements of the reply's "Result" (at most its "Num", or
// udwNumIfMissing without one): false, nothing written, when the reply has
// no "Result" array. udwRows is the number written.
bool readBatchRows(const cJSON *pData, uint32_t udwNumIfMissing, OperateResultList &stList, uint32_t &udwRows);

// Sends the JSON body (taken) with the verb, formatted, then read(Data) on
// success.
template <typename Read>
uint32_t sendJsonAndRead(COvraBase &area, const OvraCallSite &site, OvraVerb enVerb, const char *pszPath,
                         cJSON *pBody, Read &&read)
{
    OvraReply reply;
    const uint32_t udwRet = ovraSendJson(area, enVerb, pszPath, pBody, true, &reply, site);
    return udwRet != 0 ? udwRet : read(reply.data());
}

// An address {"Type", "IP", "Port"}, both ways.
inline constexpr OvraField kAddress[] = {
    OVRA_I32(IPAddressInfo, dwType, "Type"),
    OVRA_TEXT(IPAddressInfo, szIP, "IP"),
    OVRA_I32(IPAddressInfo, dwPort, "Port"),
};
// The first udwNum elements of an address array into the caller's entries
// (an element that is no object leaves its entry as it was).
void readAddresses(const cJSON *pArray, uint32_t udwNum, IPAddressInfo *pstAddresses);

// Adds "RSAPublicKey" {"RSAPublicKeyE", "RSAPublicKeyN"} and "PIN", the
// password encrypted with the record's key (key word 0: its exponent in
// decimal, 2: in hexadecimal). bEmptyPin: the key and an empty "PIN",
// nothing encrypted. 0; KORVAL_E_CONNECT_FAILED when the password cannot be
// encrypted (another key word, a failed encryption), nothing to be sent
// then; or 105.
uint32_t addPassword(cJSON *pBody, const DevLoginInfo &stLogin, const char (&szPassword)[256], bool bEmptyPin);

// A batch deletion: DELETE the body (taken), then the rows into the
// caller's list, whose Num becomes the number written. Without
// bRowsRequired a reply without "Result" is none deleted (Num 0); with it,
// 204 ("Parse response failed, Result Data is NULL") without a "Result"
// array and 205 ("Parse response failed") when no row can be taken, both
// with the caller's list as it was.
uint32_t batchDelete(COvraBase &area, const OvraCallSite &site, const char *pszPath, cJSON *pBody,
                     OperateResultList *pstResults, bool bRowsRequired = false);

}  // namespace ipm
}  // namespace ns_Velkit
