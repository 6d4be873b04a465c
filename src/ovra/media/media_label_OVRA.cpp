// Media area: labels on recordings and locks that keep spans of recordings
// from being overwritten.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_page_walk.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
// Entries asked of the device per page of a list walk.
constexpr uint32_t kPageLimit = 500;
constexpr uint32_t kLabelMarked = 2;

// ---- labels --------------------------------------------------------------------------

// A label with the position it is sent under.
struct LabelRequest {
    uint32_t udwPosition;
    RecordLabel stLabel;
};
constexpr OvraField kLabelAdd[] = {
    OVRA_U32(LabelRequest, udwPosition, "Position"),
    OVRA_U32(LabelRequest, stLabel.udwTime, "Time"),
    OVRA_TEXT(LabelRequest, stLabel.szDesc, "Desc"),
    OVRA_U32(LabelRequest, stLabel.udwServerID, "ServerID"),
};
constexpr OvraField kLabelAdded[] = {
    OVRA_TEXT(RecordLabel, szTagID, "TagID"),
    OVRA_U32(RecordLabel, udwServerID, "ServerID"),
};
constexpr OvraField kLabelModify[] = {
    OVRA_U32(LabelRequest, udwPosition, "Position"),
    OVRA_TEXT(LabelRequest, stLabel.szTagID, "TagID"),
    OVRA_TEXT(LabelRequest, stLabel.szDesc, "Desc"),
    OVRA_U32(LabelRequest, stLabel.udwServerID, "ServerID"),
};
constexpr OvraField kLabelEntry[] = {
    OVRA_I32(RecordLabel, dwChannelID, "ChannelID"),
    OVRA_TEXT(RecordLabel, szDesc, "Desc"),
    OVRA_U32(RecordLabel, udwTime, "Time"),
    OVRA_TEXT(RecordLabel, szTagID, "TagID"),
    OVRA_U32(RecordLabel, udwServerID, "ServerID"),
};

constexpr OvraField kLabelBase[] = {
    OVRA_I32(LabelBaseInfo, dwChannelID, "ChannelID"),
    OVRA_TEXT(LabelBaseInfo, szTagID, "TagID"),
    OVRA_U32(LabelBaseInfo, udwServerID, "ServerID"),
};
constexpr OvraField kLabelDelete[] = {
    OVRA_U32(LabelBaseList, udwPosition, "Position"),
    OVRA_PTR_ARRAY(LabelBaseList, udwNum, udwNum, pstLabelBase, "Num", "TagInfos", kLabelBase),
};

// One page of the label walk.
struct LabelPage {
    LabelFindData stCond;
    uint32_t udwLimit;
    uint32_t udwOffset;
};
constexpr OvraField kLabelPage[] = {
    OVRA_U32(LabelPage, stCond.udwPosition, "Position"),
    OVRA_U32(LabelPage, stCond.udwChannelNum, "Num"),
    OVRA_PTR_VALUES(LabelPage, stCond.udwChannelNum, stCond.udwChannelNum, stCond.pudwChannelIDs, nullptr, "ChannelIDs",
                    OvraType::U32),
    OVRA_I64(LabelPage, stCond.ddwBegin, "Begin"),
    OVRA_I64(LabelPage, stCond.ddwEnd, "End"),
    OVRA_TEXT(LabelPage, stCond.szKey, "Key"),
    OVRA_U32(LabelPage, udwLimit, "Limit"),
    OVRA_U32(LabelPage, udwOffset, "Offset"),
};

// ---- locks ------------------------------------------------------------------------------

struct LockRequest {
    uint32_t udwPosition;
    RecordSectionInfo stSection;
};
constexpr OvraField kLockCreate[] = {
    OVRA_TEXT(LockRequest, stSection.szLockDesc, "LockDesc"),
    OVRA_I64(LockRequest, stSection.ddwBegin, "Begin"),
    OVRA_I64(LockRequest, stSection.ddwEnd, "End"),
    OVRA_U32(LockRequest, udwPosition, "Position"),
    OVRA_U32(LockRequest, stSection.udwServerID, "ServerID"),
};
struct UnlockRequest {
    uint32_t udwPosition;
    LockIdInfo stLock;
};
constexpr OvraField kLockDelete[] = {
    OVRA_TEXT(UnlockRequest, stLock.szLockID, "LockID"),
    OVRA_U32(UnlockRequest, udwPosition, "Position"),
    OVRA_U32(UnlockRequest, stLock.udwServerID, "ServerID"),
};
constexpr OvraField kLockEntry[] = {
    OVRA_TEXT(RecordLockInfo, stLockId.szLockID, "LocKID"),
    OVRA_I32(RecordLockInfo, dwChannelID, "ChannelID"),
    OVRA_TEXT(RecordLockInfo, szLockDesc, "LockDesc"),
    OVRA_I64(RecordLockInfo, ddwBegin, "Begin"),
    OVRA_I64(RecordLockInfo, ddwEnd, "End"),
    OVRA_U32(RecordLockInfo, udwServerID, "ServerID"),
};
struct LockPage {
    RecordLockQryInfo stCond;
    uint32_t udwLimit;
    uint32_t udwOffset;
};
constexpr OvraField kLockPage[] = {
    OVRA_VALUES(LockPage, stCond.udwChannelNum, stCond.audwChannelIDs, nullptr, "ChannelIDList", OvraType::U32),
    OVRA_U32(LockPage, stCond.udwPosition, "Position"),
    OVRA_U32(LockPage, stCond.udwChannelNum, "Num"),
    OVRA_I64(LockPage, stCond.ddwBegin, "Begin"),
    OVRA_I64(LockPage, stCond.ddwEnd, "End"),
    OVRA_U32(LockPage, udwLimit, "Limit"),
    OVRA_U32(LockPage, udwOffset, "Offset"),
};

// A text field up to its terminator, never past its width.
template <size_t N>
std::string fieldText(const char (&sz)[N])
{
    size_t len = 0;
    while (len < N && sz[len] != '\0') {
        ++len;
    }
    return std::string(sz, len);
}

uint32_t arrayLength(const cJSON *pList)
{
    const int iSize = cJSON_GetArraySize(pList);
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

// How a paged walk reads each reply: the page's entries appended to the
// list, and how many entries the page counts for.
struct PageResult {
    uint32_t udwRet = 0;
    uint32_t udwGained = 0;
};

// The walk both lists share: pages of kPageLimit from offset 0, each next
// offset the reply's Offset plus 1, until the entries gathered reach the
// reply's Total, within the bounds of one call (ovraWalkPages).
template <typename Send, typename Read>
uint32_t walkPages(const CBaseQuery &list, const OvraCallSite &site, Send send, Read read)
{
    uint32_t udwTotal = 0;
    uint64_t ullCollected = 0;
    return ovraWalkPages(list, site, [&](uint32_t udwOffset, OvraPage &stNext) {
        OvraReply oReply;
        uint32_t udwRet = send(udwOffset, oReply);
        if (udwRet != 0) {
            return udwRet;
        }
        CJsonFunc::GetUIntByKey(oReply.data(), "Total", udwTotal);
        CJsonFunc::GetUIntByKey(oReply.data(), "Offset", udwOffset);
        PageResult stPage = read(oReply.data());
        if (stPage.udwRet != 0) {
            return stPage.udwRet;
        }
        ullCollected += stPage.udwGained;
        stNext.ullGained = stPage.udwGained;
        stNext.ullNext = uint64_t{udwOffset} + 1;
        stNext.bMore = ullCollected < udwTotal;
        return 0u;
    });
}

}  // namespace

// ---- labels --------------------------------------------------------------------------

uint32_t CMediaOVRA::addRecordLabel(uint32_t udwPosition, RecordLabel *pstLabel)
{
    if (pstLabel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/RecordTag", pstLabel->dwChannelID);
    LabelRequest stRequest{udwPosition, *pstLabel};
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kLabelAdd, stRequest, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, path, strBody, oReply, OVRA_HERE);
    if (udwRet == 0) {
        ovraReadRecord(oReply.data(), kLabelAdded, *pstLabel);
    }
    return udwRet;
}

uint32_t CMediaOVRA::modifyRecordLabel(uint32_t udwPosition, const RecordLabel *pstLabel)
{
    if (pstLabel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/RecordTag", pstLabel->dwChannelID);
    const LabelRequest stRequest{udwPosition, *pstLabel};
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kLabelModify, stRequest, true, 0);
}

uint32_t CMediaOVRA::deleteRecordLabel(LabelBaseList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstList->udwNum > 0 && pstList->pstLabelBase == nullptr) {
        KLOG_ERR("Invalid param, label count : %u, entries : %p", pstList->udwNum,
                 static_cast<void *>(pstList->pstLabelBase));
        return KORVAL_E_INVALID_PARAM;
    }
    for (uint32_t i = 0; i < pstList->udwNum; ++i) {
        pstList->pstLabelBase[i].udwResult = 0;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kLabelDelete, *pstList, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Delete, "/OVRA/V1.0/Channels/Media/RecordTag", strBody, oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwNum = 0;
    CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwNum);
    if (udwNum == 0) {
        return 0;
    }
    const cJSON *pTags = jsonMember(oReply.data(), "TagInfos");
    if (!cJSON_IsArray(pTags)) {
        KLOG_ERR("deleteRecordLabel, Result Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwResults = arrayLength(pTags) < pstList->udwNum ? arrayLength(pTags) : pstList->udwNum;
    pstList->udwResultNum = udwResults;
    uint32_t i = 0;
    for (const cJSON *pItem = pTags->child; pItem != nullptr && i < udwResults; pItem = pItem->next, ++i) {
        LabelBaseInfo stDone;
        std::memset(&stDone, 0, sizeof(stDone));
        ovraReadRecord(pItem, kLabelBase, stDone);
        for (uint32_t j = 0; j < pstList->udwNum; ++j) {
            LabelBaseInfo &stEntry = pstList->pstLabelBase[j];
            if (stEntry.dwChannelID == stDone.dwChannelID && fieldText(stEntry.szTagID) == stDone.szTagID) {
                stEntry.udwResult = kLabelMarked;
                break;
            }
        }
    }
    return 0;
}

uint32_t CMediaOVRA::getRecordLabelList(const LabelFindData *pstCond, CRecordLabelQryList *pList)
{
    if (pstCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstCond->udwChannelNum > 0 && pstCond->pudwChannelIDs == nullptr) {
        KLOG_ERR("Invalid param, channel count : %u, channels : %p", pstCond->udwChannelNum,
                 static_cast<const void *>(pstCond->pudwChannelIDs));
        return KORVAL_E_INVALID_PARAM;
    }
    auto send = [this, pstCond](uint32_t udwOffset, OvraReply &oReply) {
        const LabelPage stPage{*pstCond, kPageLimit, udwOffset};
        std::string strBody;
        uint32_t udwRet = ovraBuildBody(kLabelPage, stPage, strBody);
        if (udwRet != 0) {
            return udwRet;
        }
        return ovraAreaCall(*this, OvraVerb::Post, "/OVRA/V1.0/Channels/Media/RecordTag", strBody, oReply, OVRA_HERE);
    };
    auto read = [pList](const cJSON *pData) {
        PageResult stPage;
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("getRecordLabelList failed, Num is 0");
            stPage.udwRet = KORVAL_E_FIND_HANDLE;
            return stPage;
        }
        const cJSON *pTags = jsonMember(pData, "TagInfos");
        if (!cJSON_IsArray(pTags)) {
            KLOG_ERR("getRecordLabelList failed, DetailInfos is null");
            stPage.udwRet = KORVAL_E_JSON_NODE;
            return stPage;
        }
        for (const cJSON *pItem = pTags->child; pItem != nullptr; pItem = pItem->next) {
            RecordLabel stLabel;
            std::memset(&stLabel, 0, sizeof(stLabel));
            ovraReadRecord(pItem, kLabelEntry, stLabel);
            if (!pList->push(stLabel)) {
                break;
            }
        }
        stPage.udwGained = arrayLength(pTags);
        return stPage;
    };
    return walkPages(*pList, OVRA_HERE, send, read);
}

// ---- locks ------------------------------------------------------------------------------

uint32_t CMediaOVRA::createRecordLock(int32_t dwChn, uint32_t udwPosition, const RecordSectionInfo *pstSection,
                                      LockIdList *pstLockIds)
{
    if (pstSection == nullptr || pstLockIds == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/Video/Records/Lock", dwChn);
    const LockRequest stRequest{udwPosition, *pstSection};
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kLockCreate, stRequest, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Put, path, strBody, oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    int32_t dwNum = 0;
    CJsonFunc::GetINT32(oReply.data(), "Num", dwNum);
    const cJSON *pIDs = jsonMember(oReply.data(), "LockIDList");
    if (!cJSON_IsArray(pIDs)) {
        KLOG_ERR("createRecordLock, LockIDList is NULL");
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwNum = dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0;
    // Without an array there is room for none.
    const uint32_t udwCapacity = pstLockIds->pstLockIdInfo != nullptr ? pstLockIds->udwNum : 0;
    if (udwCapacity < udwNum) {
        KLOG_ERR("Get LockID fail, Need more memory");
        pstLockIds->udwNum = udwNum;
        return kErrUnspecified;
    }
    uint32_t udwCopied = 0;
    for (const cJSON *pItem = pIDs->child; udwCopied < udwNum; pItem = pItem->next) {
        if (pItem == nullptr) {
            KLOG_WAR("Create Record Lock. Enter count null, retcode: %d", 0);
            break;
        }
        LockIdInfo &stID = pstLockIds->pstLockIdInfo[udwCopied++];
        const char *pszID = cJSON_IsString(pItem) && pItem->valuestring != nullptr ? pItem->valuestring : "";
        std::strncpy(stID.szLockID, pszID, sizeof(stID.szLockID) - 1);
        stID.szLockID[sizeof(stID.szLockID) - 1] = '\0';
    }
    // The count never claims more IDs than were copied.
    pstLockIds->udwNum = udwCopied;
    return 0;
}

uint32_t CMediaOVRA::deleteRecordLock(int32_t dwChn, const LockIdInfo *pstLockId, uint32_t udwPosition)
{
    if (pstLockId == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/Video/Records/Unlock", dwChn);
    const UnlockRequest stRequest{udwPosition, *pstLockId};
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kLockDelete, stRequest, true, 0);
}

uint32_t CMediaOVRA::getRecordLockList(const RecordLockQryInfo *pstCond, CRecordLockInfoList *pList)
{
    if (pstCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    auto send = [this, pstCond](uint32_t udwOffset, OvraReply &oReply) {
        const LockPage stPage{*pstCond, kPageLimit, udwOffset};
        std::string strBody;
        uint32_t udwRet = ovraBuildBody(kLockPage, stPage, strBody);
        if (udwRet != 0) {
            return udwRet;
        }
        return ovraAreaCall(*this, OvraVerb::Post, "/OVRA/V1.0/Channels/Media/Video/Records/Lock", strBody, oReply,
                            OVRA_HERE);
    };
    auto read = [pList](const cJSON *pData) {
        PageResult stPage;
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("findLockRecordList failed, Num is 0");
            stPage.udwRet = KORVAL_E_FIND_HANDLE;
            return stPage;
        }
        const cJSON *pLocks = jsonMember(pData, "RecordlockInfoList");
        if (!cJSON_IsArray(pLocks)) {
            KLOG_ERR("findLockRecordList failed, RecordlockInfoList is NULL");
            stPage.udwRet = KORVAL_E_JSON_NODE;
            return stPage;
        }
        uint32_t i = 0;
        for (const cJSON *pItem = pLocks->child; pItem != nullptr && i < udwNum; pItem = pItem->next, ++i) {
            RecordLockInfo stLock;
            std::memset(&stLock, 0, sizeof(stLock));
            ovraReadRecord(pItem, kLockEntry, stLock);
            if (!pList->push(stLock)) {
                break;
            }
        }
        stPage.udwGained = udwNum;
        return stPage;
    };
    return walkPages(*pList, OVRA_HERE, send, read);
}

}  // namespace ns_Velkit
