// CMediaOVRA: record file searches by time and type, by event and by motion
// area, and the recorded range of channels. Kept apart from the other media
// requests; its records log under the media area's file name.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/media/media_record_types.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_mapping.h"

#undef KORVAL_FILE
#define KORVAL_FILE "media_OVRA.cpp"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 512;
constexpr uint32_t kV40NotGiven = 0x0FFFFFFFu;  // RelationOfTypes and ServerID left out
constexpr uint32_t kV40PositionNotGiven = 255;

// A path formatted into the buffer, cut to it.
template <size_t N>
void formatPath(char (&szBuf)[N], const char *pszFormat, ...) __attribute__((format(printf, 2, 3)));
template <size_t N>
void formatPath(char (&szBuf)[N], const char *pszFormat, ...)
{
    va_list ap;
    va_start(ap, pszFormat);
    if (vsnprintf(szBuf, N, pszFormat, ap) < 0) {
        szBuf[0] = '\0';
    }
    va_end(ap);
}

// Appends to a path that is cut to the buffer like the path itself.
template <size_t N>
void appendPath(char (&szBuf)[N], const char *pszFormat, int32_t dwA, int32_t dwB = 0)
{
    size_t len = strnlen(szBuf, N);
    if (len + 1 < N) {
        snprintf(szBuf + len, N - len, pszFormat, dwA, dwB);
    }
}

const cJSON *recordInfos(const cJSON *pData)
{
    const cJSON *pList = pData != nullptr ? jsonMember(pData, "RecordInfos") : nullptr;
    return cJSON_IsArray(pList) ? pList : nullptr;
}

uint32_t arraySize(const cJSON *pArray)
{
    int n = cJSON_GetArraySize(pArray);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// The Nums of a plain search: 0 also when missing or negative.
uint32_t readNums(const cJSON *pData)
{
    int32_t dwNums = 0;
    CJsonFunc::GetINT32(pData, "Nums", dwNums);
    return dwNums > 0 ? static_cast<uint32_t>(dwNums) : 0;
}

void readTimes(const cJSON *pItem, RecordFileEntry &stEntry)
{
    CJsonFunc::GetINT64(pItem, "Begin", stEntry.ddwBegin);
    CJsonFunc::GetINT64(pItem, "End", stEntry.ddwEnd);
}

constexpr OvraField kTimeEntry[] = {
    OVRA_U32(RecordTimeInfo, udwChannelID, "ChannelID"),
    OVRA_I64(RecordTimeInfo, ddwEarliestTime, "EarliestTime"),
    OVRA_I64(RecordTimeInfo, ddwLatestTime, "LatestTime"),
};

}  // namespace

// The walk every record search shares: GET the list, refuse an empty one
// with 205 and a missing one with 204, and take the items the device counted,
// no more than the array holds, each filled by readEntry. Its log records
// name the search that called it.
template <typename ReadEntry>
uint32_t fetchRecordList(CMediaOVRA &area, const char *pszPath, const OvraCallSite &site, const char *pszNoResult,
                         const char *pszNoData, CRecordQryList *pList, ReadEntry readEntry)
{
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(area, OvraVerb::Get, pszPath, std::string(), oReply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwNums = readNums(oReply.data());
    if (udwNums == 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszNoResult);
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pInfos = recordInfos(oReply.data());
    if (pInfos == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszNoData);
        return KORVAL_E_JSON_NODE;
    }
    // Items past the end of the array are absent and skipped.
    uint32_t udwItems = udwNums < arraySize(pInfos) ? udwNums : arraySize(pInfos);
    CJsonCursor items(pInfos);
    for (uint32_t i = 0; i < udwItems; ++i) {
        const cJSON *pItem = items.next();
        if (pItem == nullptr) {
            continue;
        }
        RecordFileEntry stEntry;
        readEntry(pItem, stEntry);
        if (!pList->push(std::move(stEntry))) {
            break;
        }
    }
    return 0;
}

uint32_t CMediaOVRA::getRecordFileList(const RecordFindCond *pstFindCond, CRecordQryList *pList)
{
    if (pstFindCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwMask = pstFindCond->dwFileType != 0 ? ovraRecordTypeToMask(pstFindCond->dwFileType)
                                                    : kOvraAllRecordTypes;
    char szPath[kPathSize];
    if (udwMask != kOvraAllRecordTypes) {
        formatPath(szPath,
                 "/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld&Types=%d&Position=%d"
                 "&ServerID=%d",
                 static_cast<int32_t>(pstFindCond->udwChannelID), static_cast<int32_t>(pstFindCond->udwStreamIndex),
                 static_cast<long long>(pstFindCond->ddwBegin), static_cast<long long>(pstFindCond->ddwEnd),
                 static_cast<int32_t>(udwMask), static_cast<int32_t>(pstFindCond->udwPosition),
                 static_cast<int32_t>(pstFindCond->udwServerID));
    } else {
        formatPath(szPath,
                 "/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld&Position=%d&ServerID=%d",
                 static_cast<int32_t>(pstFindCond->udwChannelID), static_cast<int32_t>(pstFindCond->udwStreamIndex),
                 static_cast<long long>(pstFindCond->ddwBegin), static_cast<long long>(pstFindCond->ddwEnd),
                 static_cast<int32_t>(pstFindCond->udwPosition), static_cast<int32_t>(pstFindCond->udwServerID));
    }
    return fetchRecordList(*this, szPath, OVRA_HERE, "FindRecordings failed, no result",
                           "FindRecordings, Device Data is NULL", pList, [](const cJSON *pItem, RecordFileEntry &stEntry) {
                               CJsonFunc::GetStdString(pItem, "FileName", stEntry.strFileName);
                               uint32_t udwTypeMask = kOvraAllRecordTypes;  // a missing type reads as unknown
                               CJsonFunc::GetUIntByKey(pItem, "RecordType", udwTypeMask);
                               stEntry.dwRecordType = static_cast<int32_t>(ovraRecordMaskToType(udwTypeMask));
                               readTimes(pItem, stEntry);
                               CJsonFunc::GetUIntByKey(pItem, "ServerID", stEntry.udwServerID);
                           });
}

uint32_t CMediaOVRA::getRecordFileList_V40(const RecordFindCond *pstFindCond, const RecordPageInfo *pstPageInfo,
                                           RecordQueryResultInfo *pstResultInfo, CRecordQryList *pList)
{
    if (pstFindCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize];
    formatPath(szPath, "/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld",
             static_cast<int32_t>(pstFindCond->udwChannelID), static_cast<int32_t>(pstFindCond->udwStreamIndex),
             static_cast<long long>(pstFindCond->ddwBegin), static_cast<long long>(pstFindCond->ddwEnd));
    if (pstPageInfo != nullptr) {
        appendPath(szPath, "&Limit=%d&Offset=%d", static_cast<int32_t>(pstPageInfo->udwLimit),
                   static_cast<int32_t>(pstPageInfo->udwOffset));
    }
    if (pstFindCond->dwFileType != kOvraAllRecordTypes) {
        appendPath(szPath, "&Types=%d", static_cast<int32_t>(pstFindCond->dwFileType));
    }
    if (pstFindCond->udwRelationOfTypes != kV40NotGiven) {
        appendPath(szPath, "&RelationOfTypes=%d", static_cast<int32_t>(pstFindCond->udwRelationOfTypes));
    }
    if (pstFindCond->udwPosition != kV40PositionNotGiven) {
        appendPath(szPath, "&Position=%d", static_cast<int32_t>(pstFindCond->udwPosition));
    }
    if (pstFindCond->udwServerID != kV40NotGiven) {
        appendPath(szPath, "&ServerID=%d", static_cast<int32_t>(pstFindCond->udwServerID));
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, szPath, std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwNums = 0;
    CJsonFunc::GetUIntByKey(oReply.data(), "Nums", udwNums);
    const cJSON *pInfos = recordInfos(oReply.data());
    if (pInfos == nullptr) {
        KLOG_ERR("FindRecordings, Device Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    // The page holds no more than the caller asked for and one list takes;
    // the result's Num beside its Total tells the caller what it got.
    const uint32_t udwCount = pList->pageCount(std::min(udwNums, arraySize(pInfos)),
                                               pstPageInfo != nullptr ? pstPageInfo->udwLimit : 0u);
    if (pstResultInfo != nullptr) {
        pstResultInfo->udwNum = udwCount;
        CJsonFunc::GetUIntByKey(oReply.data(), "Total", pstResultInfo->udwTotal);
        CJsonFunc::GetUIntByKey(oReply.data(), "Offset", pstResultInfo->udwOffset);
    }
    if (udwCount == 0) {
        KLOG_ERR("FindRecordings failed, no result");
        return KORVAL_E_FIND_HANDLE;
    }
    CJsonCursor items(pInfos);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const cJSON *pItem = items.next();
        if (pItem == nullptr) {
            continue;
        }
        RecordFileEntry stEntry;
        CJsonFunc::GetStdString(pItem, "FileName", stEntry.strFileName);
        CJsonFunc::GetINT32(pItem, "RecordType", stEntry.dwRecordType);  // the device's mask as sent
        readTimes(pItem, stEntry);
        CJsonFunc::GetUIntByKey(pItem, "ServerID", stEntry.udwServerID);
        pList->push(std::move(stEntry));
    }
    return 0;
}

uint32_t CMediaOVRA::getRecordListByEvent(const EventFileFindCond *pstEventFileCond, CRecordQryList *pList)
{
    if (pstEventFileCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The condition holds at most 128 codes, whatever its count says.
    uint32_t udwCodes = pstEventFileCond->dwEventNum > 0 ? static_cast<uint32_t>(pstEventFileCond->dwEventNum) : 0;
    if (udwCodes > KORVAL_MAX_EVENT_TYPE_NUM) {
        udwCodes = KORVAL_MAX_EVENT_TYPE_NUM;
    }
    uint32_t udwMask = ovraEventCodesToMask(pstEventFileCond->audwEventTypes, udwCodes);
    char szPath[kPathSize];
    formatPath(szPath,
             "/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/Records?Begin=%lld&End=%lld&Types=%d&RelationOfTypes=%d",
             static_cast<int32_t>(pstEventFileCond->udwChannelID),
             static_cast<int32_t>(pstEventFileCond->udwStreamIndex),
             static_cast<long long>(pstEventFileCond->ddwBegin), static_cast<long long>(pstEventFileCond->ddwEnd),
             static_cast<int32_t>(udwMask), pstEventFileCond->dwRelationOfTypes);
    return fetchRecordList(*this, szPath, OVRA_HERE, "FindRecordings failed, no result",
                           "FindRecordings, Device Data is NULL", pList, [](const cJSON *pItem, RecordFileEntry &stEntry) {
                               CJsonFunc::GetStdString(pItem, "FileName", stEntry.strFileName);
                               uint32_t udwTypeMask = 0;
                               CJsonFunc::GetUIntByKey(pItem, "RecordType", udwTypeMask);
                               ovraEventMaskToCodes(udwTypeMask, stEntry.vecEventTypes);
                               readTimes(pItem, stEntry);
                           });
}

uint32_t CMediaOVRA::getSmartRecordList(const SmartRecordFindCond *pstFindCond, CRecordQryList *pList)
{
    if (pstFindCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    constexpr uint32_t kGridSize = sizeof(pstFindCond->abyGrid);
    uint8_t abyPacked[kGridSize + (kGridSize + 127) / 128];
    uint32_t udwPacked = CCommonFunc::PackBits(pstFindCond->abyGrid, kGridSize, abyPacked);
    if (udwPacked > sizeof(abyPacked)) {
        udwPacked = sizeof(abyPacked);
    }
    char szGrid[4 * ((sizeof(abyPacked) + 2) / 3) + 1];
    szGrid[0] = '\0';
    CCommonFunc::Base64Encode(abyPacked, udwPacked, szGrid);
    char szPath[kPathSize];
    formatPath(szPath,
             "/OVRA/V1.0/Channels/%d/Media/Video/Streams/SmartRecords?Begin=%lld&End=%lld&GridEnable=%d&GridAreas=%s"
             "&Sensitivity=%d&Position=%d&ServerID=%u",
             static_cast<int32_t>(pstFindCond->udwChannelID), static_cast<long long>(pstFindCond->ddwBegin),
             static_cast<long long>(pstFindCond->ddwEnd), static_cast<int32_t>(pstFindCond->udwGridEnable), szGrid,
             static_cast<int32_t>(pstFindCond->udwSensitivity), static_cast<int32_t>(pstFindCond->udwPosition),
             pstFindCond->udwServerID);
    return fetchRecordList(*this, szPath, OVRA_HERE, "getSmartRecordList, no result",
                           "getSmartRecordList, get smart record file failed", pList,
                           [](const cJSON *pItem, RecordFileEntry &stEntry) {
                               readTimes(pItem, stEntry);
                               CJsonFunc::GetUIntByKey(pItem, "ServerID", stEntry.udwServerID);
                           });
}

uint32_t CMediaOVRA::queryRecordRange(const RecordRangeChnList *pstChlList, RecordTimeList *pstRecordTimeList)
{
    if (pstChlList == nullptr || pstRecordTimeList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstChlList->udwNum > KORVAL_MAX_RECORD_RANGE_CHN_NUM) {
        KLOG_ERR("Invalid param, channel num : %u, max : %u", pstChlList->udwNum,
                 static_cast<uint32_t>(KORVAL_MAX_RECORD_RANGE_CHN_NUM));
        return KORVAL_E_INVALID_PARAM;
    }
    constexpr OvraField kChlList[] = {
        OVRA_VALUES(RecordRangeChnList, udwNum, audwChannelID, "Num", "ChannelList", OvraType::U32),
    };
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kChlList, *pstChlList, strBody, true);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Media/Video/Streams/Records/Range");
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, szPath, strBody, oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwNum = 0;
    CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwNum);
    const cJSON *pTimes = oReply.data() != nullptr ? jsonMember(oReply.data(), "RecordTimeList") : nullptr;
    if (!cJSON_IsArray(pTimes)) {
        return 0;
    }
    uint32_t udwCount = udwNum < arraySize(pTimes) ? udwNum : arraySize(pTimes);
    if (pstRecordTimeList->udwNum > udwCount) {
        pstRecordTimeList->udwNum = udwCount;
    }
    if (pstRecordTimeList->pstRecordTime == nullptr) {
        KLOG_ERR("need more memory, num:%d", static_cast<int32_t>(pstRecordTimeList->udwNum));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    CJsonCursor items(pTimes);
    for (uint32_t i = 0; i < pstRecordTimeList->udwNum; ++i) {
        const cJSON *pItem = items.next();
        if (pItem != nullptr) {
            ovraReadRecord(pItem, kTimeEntry, pstRecordTimeList->pstRecordTime[i]);
        }
    }
    return 0;
}

}  // namespace ns_Velkit
