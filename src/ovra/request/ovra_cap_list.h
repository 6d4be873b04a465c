// Capability requests with a URL mode, shared by the areas that list
// per-channel capabilities: mode 0 asks the list path for every channel,
// mode 2 the channel path for one channel, any other mode answers 203
// without a request.
//
// Mode 0 reads the reply's "Num" and its list of items, each with
// "ChannelID" and a capability object, into the caller's entries (udwNum
// their capacity on entry): "Num" 0 gives count 0 and 11; a capacity of 0,
// no entries or a capacity below "Num" gives count "Num" and 130 with
// nothing filled; a missing list gives count 0 and 205; otherwise count is
// the smaller of "Num" and the list's length, and those entries are filled.
// (An area may answer a missing list with a code of its own.)
// Mode 2 reads the reply's Data as one capability into the first entry; its
// ChannelID and the count stay as they were, and without an entry nothing is
// asked (101).
//
// Entry: a record with udwChannelID; parseCap(const cJSON *, Entry &) fills
// the rest of it from a capability object.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

struct OvraCapPaths {
    const char *pszListPath;  // mode 0, "%d" the channel
    const char *pszChnPath;   // mode 2, "%d" the channel
    const char *pszListKey;   // the reply's list
    const char *pszCapKey;    // the capability object of a list item
    uint32_t udwNoListCode = KORVAL_E_FIND_HANDLE;  // mode 0, a reply without its list
};

template <typename Entry, typename Parse>
uint32_t ovraCapabilityList(COvraBase &area, const OvraCallSite &site, const OvraCapPaths &paths, int32_t dwChn,
                            uint32_t udwMode, uint32_t &udwNum, Entry *pEntries, Parse parseCap)
{
    if (udwMode != 0 && udwMode != 2) {
        return KORVAL_E_NOT_SUPPORTED;
    }
    if (udwMode == 2 && pEntries == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    OvraPath<1024> path(udwMode == 0 ? paths.pszListPath : paths.pszChnPath, dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(area, OvraVerb::Get, path, std::string(), oReply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    if (udwMode == 2) {
        parseCap(oReply.data(), pEntries[0]);
        return 0;
    }
    uint32_t udwReplyNum = 0;
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwReplyNum);
    if (udwReplyNum == 0) {
        udwNum = 0;
        return KORVAL_E_FIND_END;
    }
    if (udwNum == 0 || pEntries == nullptr || udwNum < udwReplyNum) {
        udwNum = udwReplyNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const cJSON *pList = jsonMember(oReply.data(), paths.pszListKey);
    if (!cJSON_IsArray(pList)) {
        udwNum = 0;
        return paths.udwNoListCode;
    }
    const int iSize = cJSON_GetArraySize(pList);
    const uint32_t udwSize = iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
    udwNum = udwReplyNum < udwSize ? udwReplyNum : udwSize;
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < udwNum; pItem = pItem->next, ++i) {
        Entry &stEntry = pEntries[i];
        (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", stEntry.udwChannelID);
        const cJSON *pCap = jsonMember(pItem, paths.pszCapKey);
        if (cJSON_IsObject(pCap)) {
            parseCap(pCap, stEntry);
        }
    }
    return 0;
}

}  // namespace ns_Velkit
