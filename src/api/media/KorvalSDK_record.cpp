// Record search and stream address exports.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/api/core/export_frame.h"
#include "src/ovra/media/media_url_records.h"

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

// ---------------------------------------------------------------- stream addresses and recorded days

namespace {

// The exported records and the device interface's records are laid out
// alike field by field; the exports copy between them whole.
#define KV_SAME_FIELD(A, B, fa, fb)                                                          \
    static_assert(offsetof(A, fa) == offsetof(B, fb) && sizeof(A::fa) == sizeof(B::fb), \
                  #A "." #fa " and " #B "." #fb " differ")
KV_SAME_FIELD(PreviewInfo, OvraPreviewInfo, dwChannelID, dwChannelID);
KV_SAME_FIELD(PreviewInfo, OvraPreviewInfo, dwStreamType, dwStreamType);
KV_SAME_FIELD(PreviewInfo, OvraPreviewInfo, dwLinkMode, dwLinkMode);
KV_SAME_FIELD(PreviewInfo, OvraPreviewInfo, dwStreamMode, dwStreamMode);
KV_SAME_FIELD(PreviewInfo, OvraPreviewInfo, dwTransType, dwTransType);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwChannelID, dwChannelID);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, tBeginTime, tBeginTime);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, tEndTime, tEndTime);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, hPlayWnd, hPlayWnd);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwFileType, dwFileType);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwRecordLocation, dwRecordLocation);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwTransType, dwTransType);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, cbDecodeVideoCallBack, cbDecodeVideoCallBack);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, tPlayTime, tPlayTime);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwServerID, dwServerID);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwStreamIndex, dwStreamIndex);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwSessionForm, dwSessionForm);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwRelationOfTypes, dwRelationOfTypes);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwSessionPosition, dwSessionPosition);
KV_SAME_FIELD(PlayBackCond, OvraPlayBackCond, dwSessionID, dwSessionID);
KV_SAME_FIELD(RecordMonthInfo, OvraMonthInfo, udwYear, udwYear);
KV_SAME_FIELD(RecordMonthInfo, OvraMonthInfo, udwMonth, udwMonth);
KV_SAME_FIELD(RecordMonthInfo, OvraMonthInfo, udwPosition, udwPosition);
KV_SAME_FIELD(RecordMonthStatus, OvraMonthStatus, udwNums, udwNums);
KV_SAME_FIELD(RecordMonthStatus, OvraMonthStatus, audwDayStatus, audwDayStatus);
KV_SAME_FIELD(RecordMonthChnList, OvraChannelSet, udwNum, udwNum);
KV_SAME_FIELD(RecordMonthChnList, OvraChannelSet, audwChannelID, audwChannels);
#undef KV_SAME_FIELD

template <typename To, typename From>
To sameLayout(const From &from)
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable<To>::value &&
                      std::is_trivially_copyable<From>::value,
                  "the records differ");
    To to;
    std::memcpy(&to, &from, sizeof(to));
    return to;
}

// A text out of the device into a caller's buffer of udwSize bytes: cut and
// terminated.
void copyOut(char *pszDst, size_t udwSize, const std::string &strSrc)
{
    size_t udwLen = strSrc.size() < udwSize - 1 ? strSrc.size() : udwSize - 1;
    std::memcpy(pszDst, strSrc.data(), udwLen);
    pszDst[udwLen] = '\0';
}

constexpr size_t kCredentialBufferSize = 64;
constexpr const char *kFailedV30 = "Failed, retcode: %d, lpUserID: %p";

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetStreamUrl(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                   CHAR *pszStreamUrl)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszStreamUrl)},
        [&](CVudAdaice &dev) {
            // Every other field 0: transport protocol 1, stream mode 0.
            OvraPreviewInfo stPreview{};
            stPreview.dwChannelID = udwChannelID;
            stPreview.dwStreamType = udwStreamType;
            std::string strUrl, strUser, strPassword;
            uint32_t udwRet = dev.getLivingStreamUrl(&stPreview, strUrl, strUser, strPassword);
            if (udwRet == 0) {
                copyOut(pszStreamUrl, kUrlBufferSize, strUrl);
            }
            return udwRet;
        },
        [&](uint32_t udwRet) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Get stream url fail, retcode : %d, userID : %p, chl : %d, stream type : %d",
                  static_cast<int>(udwRet), lpUserID, static_cast<int>(udwChannelID), static_cast<int>(udwStreamType));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetStreamUrl_V30(LPVOID lpUserID, const PreviewInfo *pstPreviewInfo,
                                                       CHAR *pszStreamUrl, CHAR *pszUserName, CHAR *pszPassword)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"), KV_ARG(pstPreviewInfo)},
        [&](CVudAdaice &dev) {
            OvraPreviewInfo stPreview = sameLayout<OvraPreviewInfo>(*pstPreviewInfo);
            std::string strUrl, strUser, strPassword;
            uint32_t udwRet = dev.getLivingStreamUrl(&stPreview, strUrl, strUser, strPassword);
            if (udwRet != 0) {
                return udwRet;
            }
            if (pszStreamUrl != nullptr) {
                copyOut(pszStreamUrl, kUrlBufferSize, strUrl);
            }
            if (pszUserName != nullptr) {
                copyOut(pszUserName, kCredentialBufferSize, strUser);
            }
            if (pszPassword != nullptr) {
                copyOut(pszPassword, kCredentialBufferSize, strPassword);
            }
            return 0u;
        },
        [&](uint32_t udwRet) { logAt(KV_SITE, LOG_LEVEL_ERR, kFailedV30, static_cast<int>(udwRet), lpUserID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetReplayUrl(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                   CHAR *pszReplayUrl)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszReplayUrl)},
        [&](CVudAdaice &dev) {
            std::string strUrl;
            uint32_t udwRet = dev.getReplayUrl(static_cast<int32_t>(udwChannelID), strUrl);
            if (udwRet == 0) {
                copyOut(pszReplayUrl, kUrlBufferSize, strUrl);
            }
            return udwRet;
        },
        [&](uint32_t udwRet) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, chl : %d, stream type : %d",
                  static_cast<int>(udwRet), lpUserID, static_cast<int>(udwChannelID), static_cast<int>(udwStreamType));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetReplayUrl_V30(LPVOID lpUserID, PlayBackCond *pstPlayBackCond,
                                                       CHAR *pszReplayUrl)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"), KV_ARG(pstPlayBackCond), KV_ARG(pszReplayUrl)},
        [&](CVudAdaice &dev) {
            OvraPlayBackCond stCond = sameLayout<OvraPlayBackCond>(*pstPlayBackCond);
            std::string strUrl;
            uint32_t udwRet = dev.getRecordStreamUrlByCond(&stCond, strUrl);
            // The record goes back as the device read it (a converted channel included).
            *pstPlayBackCond = sameLayout<PlayBackCond>(stCond);
            if (udwRet == 0) {
                copyOut(pszReplayUrl, kUrlBufferSize, strUrl);
            }
            return udwRet;
        },
        [&](uint32_t udwRet) { logAt(KV_SITE, LOG_LEVEL_ERR, kFailedV30, static_cast<int>(udwRet), lpUserID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QuickSearch(LPVOID lpUserID, UINT32 udwChannelID,
                                                  const RecordMonthInfo *pstMonthInfo,
                                                  RecordMonthStatus *pstMonthStatus)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstMonthInfo), KV_ARG(pstMonthStatus)},
        [&](CVudAdaice &dev) {
            const OvraMonthInfo stMonth = sameLayout<OvraMonthInfo>(*pstMonthInfo);
            OvraMonthStatus stStatus = sameLayout<OvraMonthStatus>(*pstMonthStatus);
            uint32_t udwRet = dev.quickSearch(udwChannelID, &stMonth, &stStatus);
            if (udwRet == 0) {
                *pstMonthStatus = sameLayout<RecordMonthStatus>(stStatus);
            }
            return udwRet;
        },
        [&](uint32_t udwRet) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwRet),
                  lpUserID, static_cast<int>(udwChannelID));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QuickSearchMultiChl(LPVOID lpUserID, const RecordMonthChnList *pstChannels,
                                                          const RecordMonthInfo *pstMonthInfo,
                                                          RecordMonthStatus *pstMonthStatus)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChannels), KV_ARG(pstMonthInfo), KV_ARG(pstMonthStatus)},
        [&](CVudAdaice &dev) {
            const OvraChannelSet stChannels = sameLayout<OvraChannelSet>(*pstChannels);
            const OvraMonthInfo stMonth = sameLayout<OvraMonthInfo>(*pstMonthInfo);
            OvraMonthStatus stStatus = sameLayout<OvraMonthStatus>(*pstMonthStatus);
            uint32_t udwRet = dev.quickSearchMultiChl(&stChannels, &stMonth, &stStatus);
            if (udwRet == 0) {
                *pstMonthStatus = sameLayout<RecordMonthStatus>(stStatus);
            }
            return udwRet;
        },
        [&](uint32_t udwRet) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p,", static_cast<int>(udwRet), lpUserID);
        });
}

// ---------------------------------------------------------------- record search

namespace {

// The time, type and V40 searches report every device failure as
// kErrSearchFailed.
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
        storeLastError(KORVAL_E_NULL_OBJECT);
        return nullptr;
    }
    uint32_t udwResult = queryFillResult(site, *pList, op(*pDevice, *pList));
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

constexpr FindFamily kSmartRecordFamily{KORVAL_E_FIND_HANDLE, "This handle not exist, find handle : %p", KORVAL_E_FIND_HANDLE,
                                        "Find end, list size : %d"};

void copyText(char *pszDst, size_t udwSize, const std::string &strSrc)
{
    snprintf(pszDst, udwSize, "%s", strSrc.c_str());
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile(LPVOID lpUserID, const RecordFindCond *pstFindCond)
{
    return findRecords(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
                       pstFindCond != nullptr ? pstFindCond->udwChannelID : 0, kFindFileFail, kErrSearchFailed,
                       kFindFileSucceed, kRecordNullList,
                       [&](CVudAdaice &dev, CRecordQryList &list) { return dev.getRecordFileList(pstFindCond, &list); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile_V30(LPVOID lpUserID, const RecordFindCond *pstFindCond)
{
    return findRecords(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
                       pstFindCond != nullptr ? pstFindCond->udwChannelID : 0, kFindFileFail, kErrSearchFailed,
                       kFindFileSucceed, kRecordNullList,
                       [&](CVudAdaice &dev, CRecordQryList &list) { return dev.findFileV30(pstFindCond, &list); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFile_V40(LPVOID lpUserID, const RecordFindCond *pstFindCond,
                                                     const RecordPageInfo *pstPageInfo,
                                                     RecordQueryResultInfo *pstQueryResultInfo)
{
    return findRecords(KV_SITE, lpUserID,
                       {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstPageInfo), KV_ARG(pstQueryResultInfo)},
                       pstFindCond != nullptr ? pstFindCond->udwChannelID : 0, kFindFileFail, kErrSearchFailed,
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

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindFileBySmart(LPVOID lpUserID, const SmartFindCond *pstSmartFindCond)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstSmartFindCond)})) {
        return nullptr;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    const int iChannel = static_cast<int>(pstSmartFindCond->udwChannelID);
    std::string strToken;
    uint32_t udwRet = pDevice->getRecordBySmart(pstSmartFindCond, strToken);
    if (udwRet != 0) {
        releaseObject(pDevice);
        logAt(KV_SITE, LOG_LEVEL_ERR, "Get records fail, retcode :%d, userID : %p, chl :%d", static_cast<int>(udwRet),
              lpUserID, iChannel);
        storeLastError(kErrSearchFailed);
        return nullptr;
    }
    CRecordQryList *pList = MEM_New<CRecordQryList>(KORVAL_FILE, __LINE__, __func__);
    if (pList == nullptr) {
        // The search was started on the device: end it there.
        DevLoginInfo stLogin;
        pDevice->getLoginInfo(stLogin);
        if (isCamera(stLogin.m_udwDevType)) {
            pDevice->endRecordingSearch(strToken);
        } else {
            pDevice->endSearch(strToken);
        }
        releaseObject(pDevice);
        logAt(KV_SITE, LOG_LEVEL_ERR, "pCRecordQryList null point, userID : %p", lpUserID);
        storeLastError(KORVAL_E_NULL_OBJECT);
        return nullptr;
    }
    udwRet = queryFillResult(KV_SITE, *pList,
                             pDevice->getEventRecordList2(pstSmartFindCond->udwChannelID, strToken, pList));
    if (udwRet != 0) {
        deleteTrackedQuery(pList);
        releaseObject(pDevice);
        logAt(KV_SITE, LOG_LEVEL_ERR, "Find event file fail, retcode :%d, userID : %p, chl :%d",
              static_cast<int>(udwRet), lpUserID, iChannel);
        storeLastError(udwRet);
        return nullptr;
    }
    pDevice->addFindHandle(pList, pList);
    s_pSingleObj->addFindHandle(pList, pDevice);
    releaseObject(pDevice);
    logAt(KV_SITE, LOG_LEVEL_INF, "Find file by smart succeed, userID : %p, chl :%d, find handle :%p", lpUserID,
          iChannel, static_cast<void *>(pList));
    return pList;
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
