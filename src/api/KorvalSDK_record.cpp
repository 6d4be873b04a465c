// Record search and stream address exports.
#include <cstdio>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/api/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kUrlBufferSize = 260;

bool isRecorder(uint32_t udwDevType)
{
    return udwDevType == 101 || udwDevType == 103;
}

bool isCamera(uint32_t udwDevType)
{
    return udwDevType == 1 || udwDevType == 2 || udwDevType == 3;
}

// The RTSP address of the stream, built from the login record alone; false
// for a device type without an address form.
bool stitchStreamUrl(const DevLoginInfo &stLogin, const StreamUrlInfo &stInfo, char (&szUrl)[kUrlBufferSize])
{
    // An IPv6 literal needs brackets to be a host in a URL.
    const std::string strHost = stLogin.isIPv6() ? "[" + stLogin.m_strDevIP + "]" : stLogin.m_strDevIP;
    const char *pszHost = strHost.c_str();
    const int iPort = static_cast<int>(stLogin.m_udwRTSPPort);
    const int iChannel = static_cast<int>(stInfo.udwChannelID);
    const int iStream = static_cast<int>(stInfo.udwStreamType);
    const long long llBegin = static_cast<long long>(stInfo.tBeginTime);
    const long long llEnd = static_cast<long long>(stInfo.tEndTime);
    if (stInfo.udwUrlType == 0) {
        if (isRecorder(stLogin.m_udwDevType)) {
            snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/unicast/c%d/s%d/live", pszHost, iPort, iChannel, iStream);
        } else if (isCamera(stLogin.m_udwDevType) && iChannel != 0) {
            snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media%d/video%d", pszHost, iPort, iChannel, iStream + 1);
        } else if (isCamera(stLogin.m_udwDevType)) {
            snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media/video%d", pszHost, iPort, iStream + 1);
        } else {
            return false;
        }
        return true;
    }
    if (isRecorder(stLogin.m_udwDevType) && stLogin.m_dwLoginMode != 1) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/c%d/b%lld/e%lld/replay/", pszHost, iPort, iChannel, llBegin, llEnd);
    } else if (isRecorder(stLogin.m_udwDevType)) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/c%d/b%lld/e%lld/type%d/%s/s%d/replay/", pszHost, iPort, iChannel,
                 llBegin, llEnd, static_cast<int>(stInfo.udwRecordType), stInfo.udwTypeRelation == 0 ? "and" : "or",
                 iStream);
    } else if (isCamera(stLogin.m_udwDevType) && iChannel != 0) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media%d/record1/", pszHost, iPort, iChannel);
    } else if (isCamera(stLogin.m_udwDevType)) {
        snprintf(szUrl, sizeof(szUrl), "rtsp://%s:%d/media/record1/", pszHost, iPort);
    } else {
        return false;
    }
    return true;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StitchingStreamUrl(LPVOID lpUserID, const StreamUrlInfo *pstStreamUrlInfo,
                                                         CHAR *pszStreamUrl)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstStreamUrlInfo), KV_ARG(pszStreamUrl)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    releaseObject(pDevice);
    char szUrl[kUrlBufferSize] = {};
    if (!stitchStreamUrl(stLogin, *pstStreamUrlInfo, szUrl)) {
        KLOG_ERR("Unknow device type : %d", static_cast<int>(stLogin.m_udwDevType));
        return FALSE;
    }
    snprintf(pszStreamUrl, kUrlBufferSize, "%s", szUrl);
    KLOG_INF("url is: %s", szUrl);
    return TRUE;
}

// ---------------------------------------------------------------- record search

namespace {

// The time, type and V40 searches report every device failure as 10806.
constexpr uint32_t kErrFindFileFail = 10806;

// Find for the record lists: the failure is logged with the channel and
// stored as the export's code (or the device's, when udwFailCode is 0).
template <typename Op>
LPVOID findRecords(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, uint32_t udwChannel,
                   const char *pszFail, uint32_t udwFailCode, const char *pszSucceed, const char *pszNullList, Op &&op)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return nullptr;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    CRecordQryList *pList = MEM_New<CRecordQryList>(site.file, site.line, site.function);
    if (pList == nullptr) {
        releaseObject(pDevice);
        logAt(site, LOG_LEVEL_ERR, pszNullList, lpUserID);
        storeLastError(kErrNoObject);
        return nullptr;
    }
    uint32_t udwResult = op(*pDevice, *pList);
    if (udwResult != 0) {
        deleteTrackedQuery(pList);
        releaseObject(pDevice);
        logAt(site, LOG_LEVEL_ERR, pszFail, static_cast<int>(udwResult), lpUserID, static_cast<int>(udwChannel));
        storeLastError(udwFailCode != 0 ? udwFailCode : udwResult);
        return nullptr;
    }
    pDevice->addFindHandle(pList, pList);
    s_pSingleObj->addFindHandle(pList, pDevice);
    releaseObject(pDevice);
    logAt(site, LOG_LEVEL_INF, pszSucceed, lpUserID, static_cast<int>(udwChannel), static_cast<void *>(pList));
    return pList;
}

constexpr const char *kFindFileFail = "Get record file list fail, retcode : %d, userID : %p, chl : %d";
constexpr const char *kFindFileSucceed = "find file succeed, userID : %p, chl : %d, find handle :%p";
constexpr const char *kRecordNullList = "pRecordQryList null point, userID : %p";

constexpr FindFamily kSmartRecordFamily{kErrListEnd, "This handle not exist, find handle : %p", kErrListEnd,
                                        "Find end, list size : %d"};

void copyText(char *pszDst, size_t udwSize, const std::string &strSrc)
{
    snprintf(pszDst, udwSize, "%s", strSrc.c_str());
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile(LPVOID lpUserID, const RecordFindCond *pstFindCond)
{
    return findRecords(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
                       pstFindCond != nullptr ? pstFindCond->udwChannelID : 0, kFindFileFail, kErrFindFileFail,
                       kFindFileSucceed, kRecordNullList,
                       [&](CVudAdaice &dev, CRecordQryList &list) { return dev.getRecordFileList(pstFindCond, &list); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile_V30(LPVOID lpUserID, const RecordFindCond *pstFindCond)
{
    return findRecords(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
                       pstFindCond != nullptr ? pstFindCond->udwChannelID : 0, kFindFileFail, kErrFindFileFail,
                       kFindFileSucceed, kRecordNullList,
                       [&](CVudAdaice &dev, CRecordQryList &list) { return dev.findFileV30(pstFindCond, &list); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile_V40(LPVOID lpUserID, const RecordFindCond *pstFindCond,
                                                     const RecordPageInfo *pstPageInfo,
                                                     RecordQueryResultInfo *pstQueryResultInfo)
{
    return findRecords(KV_SITE, lpUserID,
                       {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstPageInfo), KV_ARG(pstQueryResultInfo)},
                       pstFindCond != nullptr ? pstFindCond->udwChannelID : 0, kFindFileFail, kErrFindFileFail,
                       kFindFileSucceed, kRecordNullList, [&](CVudAdaice &dev, CRecordQryList &list) {
                           return dev.getRecordFileList_V40(pstFindCond, pstPageInfo, pstQueryResultInfo, &list);
                       });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFileByEvent(LPVOID lpUserID, const EventFileFindCond *pstEventFileCond)
{
    return findRecords(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstEventFileCond)},
                       pstEventFileCond != nullptr ? pstEventFileCond->udwChannelID : 0,
                       "Find event file fail, retcode : %d, userID : %p, chl : %d", 0,
                       "find file by event succeed, userID : %p, chl : %d, find handle :%p", kRecordNullList,
                       [&](CVudAdaice &dev, CRecordQryList &list) {
                           return dev.getRecordListByEvent(pstEventFileCond, &list);
                       });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSmartRecordList(LPVOID lpUserID, const SmartRecordFindCond *pstFindCond)
{
    FindTexts texts;
    texts.pszNullList = "pCRecordQryList null point, userID : %p";
    texts.pszFail = "Fail, retcode : %d, UserID : %p";
    texts.pszSucceed = "succeed, find handle : %p";
    texts.pszNotFound = "Not find the device userID: %p";
    return findList<CRecordQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG_TEXT(pstFindCond, "Invalid param, pstFindCond: %p")},
        [&](CVudAdaice &dev, CRecordQryList &list) { return dev.getSmartRecordList(pstFindCond, &list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFile(LPVOID lpFindHandle, RecordFileData *pstFindData)
{
    return findNextWith<CRecordQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstFindData)}, QueryFamilyOf<CRecordQryList>::kFamily,
        pstFindData, [](CRecordQryList &list, RecordFileData &out) {
            RecordFileEntry entry = list.front();
            list.popFront();
            copyText(out.szFileName, sizeof(out.szFileName), entry.strFileName);
            out.ddwBegin = entry.ddwBegin;
            out.ddwEnd = entry.ddwEnd;
            out.byFileType = static_cast<BYTE>(entry.dwRecordType);
            out.udwServerID = entry.udwServerID;
            out.udwExtra = entry.udwExtra;
            out.udwFileType = static_cast<UINT32>(entry.dwRecordType);
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSmartRecord(LPVOID lpFindHandle, RecordFileData *pstFindData)
{
    return findNextWith<CRecordQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG_TEXT(pstFindData, "Invalid param, pstFindData: %p")},
        kSmartRecordFamily, pstFindData, [](CRecordQryList &list, RecordFileData &out) {
            RecordFileEntry entry = list.front();
            list.popFront();
            out.ddwBegin = entry.ddwBegin;
            out.ddwEnd = entry.ddwEnd;
            out.udwServerID = entry.udwServerID;
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextFileByEventOrSmart(LPVOID lpFindHandle, EventFileData *pstFindData)
{
    return findNextWith<CRecordQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstFindData)}, QueryFamilyOf<CRecordQryList>::kFamily,
        pstFindData, [](CRecordQryList &list, EventFileData &out) {
            RecordFileEntry entry = list.front();
            list.popFront();
            out.ddwBegin = entry.ddwBegin;
            out.ddwEnd = entry.ddwEnd;
            copyText(out.szFileName, sizeof(out.szFileName), entry.strFileName);
            out.udwExtra = entry.udwExtra;
            // The record holds 128 event types; the rest of a longer entry is cut.
            size_t udwNum = entry.vecEventTypes.size() < KORVAL_MAX_EVENT_TYPE_NUM ? entry.vecEventTypes.size()
                                                                                   : KORVAL_MAX_EVENT_TYPE_NUM;
            out.dwEventNum = static_cast<INT32>(udwNum);
            for (size_t i = 0; i < udwNum; ++i) {
                out.audwEventTypes[i] = entry.vecEventTypes[i];
            }
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClose(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSmartRecord(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryRecordRange(LPVOID lpUserID, const RecordRangeChnList *pstChlList,
                                                       RecordTimeList *pstRecordTimeList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChlList), KV_ARG(pstRecordTimeList)},
        [&](CVudAdaice &dev) { return dev.queryRecordRange(pstChlList, pstRecordTimeList); },
        "fail, retcode : %d, userID : %p");
}
