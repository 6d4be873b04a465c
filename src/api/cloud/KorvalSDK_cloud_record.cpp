// Recordings kept in the cloud, reporting to the cloud and the network
// probes. The plain recording exports let a device logged in through the
// cloud ask over its own cloud connection; the _V30 forms ask the library
// with a cloud handle. The caller's records are copied before any call, so
// nothing the device or the library changes in them reaches the caller
// beyond the fields each export gives back.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/cloud/cloud_export.h"

using namespace ns_Velkit;

namespace {

static_assert(sizeof(FindVideoTimeCond) == sizeof(CloudVideoTimeCond), "recording condition layout");
static_assert(sizeof(VideoInfo) == kCloudVideoInfoSize, "playlist record layout");
static_assert(sizeof(MobileInfo) == kCloudMobileInfoSize, "mobile record layout");
static_assert(sizeof(CloudLimitInfo) == kCloudLimitSize, "limits record layout");
static_assert(sizeof(NoAccountInfo) == kCloudNoAccountSize, "account-less record layout");

bool ready(const ExportSite &site, std::initializer_list<ArgCheck> args)
{
    return s_pSingleObj != nullptr && checkArgs(site, args);
}

// The library's condition of a _V30 search: the caller's channel and times only.
CloudVideoTimeCond directCondition(const FindVideoTimeCond &stCond)
{
    CloudVideoTimeCond stOut;
    std::memset(&stOut, 0, sizeof(stOut));
    stOut.udwChannel = stCond.udwChannelID;
    stOut.dBegin = stCond.dBeginTime;
    stOut.dEnd = stCond.dEndTime;
    return stOut;
}

// The text argument of a _V30 call: the caller's text, read no further than its field.
struct ConditionText {
    explicit ConditionText(const FindVideoTimeCond &stCond) { copyCut(szText, stCond.szText); }
    char szText[sizeof(FindVideoTimeCond::szText)];
};

void copyTimesBack(const VideoInfo &stFrom, VideoInfo &stTo, bool bWithValue)
{
    stTo.dTime1 = stFrom.dTime1;
    stTo.dTime2 = stFrom.dTime2;
    stTo.dTime3 = stFrom.dTime3;
    if (bWithValue) {
        stTo.udwValue = stFrom.udwValue;
    }
}

}  // namespace

// ---------------------------------------------------------------- recordings

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudVideoTimeList(LPVOID lpUserID,
                                                               const FindVideoTimeCond *pstFindVideoTimeCond)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstFindVideoTimeCond)})) {
        return nullptr;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    // The device may rewrite the channel of its copy.
    FindVideoTimeCond stCond;
    std::memcpy(&stCond, pstFindVideoTimeCond, sizeof(stCond));
    const uint32_t udwList = pDevice->findCloudVideoTimeList(&stCond);
    releaseObject(pDevice);
    if (udwList != 0) {
        logAt(site, LOG_LEVEL_INF, "Find cloud video time list success, user id : %p", lpUserID);
        return handleOf(udwList);
    }
    const int32_t dwCloudCode = static_cast<int32_t>(SKYRELAY_GetLastError());
    storeLastError(kErrCloudVideoTime);
    logAt(site, LOG_LEVEL_ERR, "Find cloud video time list fail, user id : %p, CloudError : %d, LastError : %d",
          lpUserID, dwCloudCode, static_cast<int32_t>(kErrCloudVideoTime));
    return nullptr;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudVideoTime(LPVOID lpFindHandle, VideoTimeBlock *pstVideoTimeBlock)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpFindHandle), KV_ARG(pstVideoTimeBlock)})) {
        return FALSE;
    }
    CloudVideoTimeBlock stBlock;
    std::memset(&stBlock, 0, sizeof(stBlock));
    if (SKYRELAY_FindNextVideoTime(cloudOf(lpFindHandle), &stBlock) != 1) {
        storeLastError(kErrCloudVideoTime);
        logAt(site, LOG_LEVEL_ERR, "Find next cloud video time failed, find handle : %p", lpFindHandle);
        return FALSE;
    }
    pstVideoTimeBlock->dBeginTime = stBlock.dBegin;
    pstVideoTimeBlock->dEndTime = stBlock.dEnd;
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudVideoTimeList(LPVOID lpFindHandle)
{
    if (!ready(KV_SITE, {KV_ARG(lpFindHandle)})) {
        return FALSE;
    }
    return SKYRELAY_FindCloseVideoTimeList(cloudOf(lpFindHandle));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudVideoTimeList_V30(LPVOID lpUserID,
                                                                   const FindVideoTimeCond *pstFindVideoTimeCond)
{
    if (!ready(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstFindVideoTimeCond)})) {
        return nullptr;
    }
    const CloudVideoTimeCond stCond = directCondition(*pstFindVideoTimeCond);
    const ConditionText text(*pstFindVideoTimeCond);
    // The caller sees only the result; the last error stays as it was.
    return handleOf(SKYRELAY_FindVideoTimeList(cloudOf(lpUserID), &stCond, text.szText));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudVideoM3u8Info(LPVOID lpUserID,
                                                            const FindVideoTimeCond *pstFindVideoTimeCond,
                                                            VideoInfo *pstVideoInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstFindVideoTimeCond), KV_ARG(pstVideoInfo)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    FindVideoTimeCond stCond;
    std::memcpy(&stCond, pstFindVideoTimeCond, sizeof(stCond));
    VideoInfo stInfo;
    std::memcpy(&stInfo, pstVideoInfo, sizeof(stInfo));
    const uint32_t udwRet = pDevice->getCloudVideoM3u8Info(&stCond, &stInfo);
    releaseObject(pDevice);
    if (udwRet == 1) {
        copyTimesBack(stInfo, *pstVideoInfo, false);
        return TRUE;
    }
    const int32_t dwCloudCode = static_cast<int32_t>(SKYRELAY_GetLastError());
    storeLastError(kErrCloudVideoM3u8);
    logAt(site, LOG_LEVEL_ERR, "Get cloud video m3u8 info fail, user id : %p, CloudError : %d, LastError : %d",
          lpUserID, dwCloudCode, static_cast<int32_t>(kErrCloudVideoM3u8));
    return FALSE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudVideoM3u8Info_V30(LPVOID m_lpCloudHandle,
                                                                const FindVideoTimeCond *pstFindVideoTimeCond,
                                                                VideoInfo *pstVideoInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(m_lpCloudHandle), KV_ARG(pstFindVideoTimeCond), KV_ARG(pstVideoInfo)})) {
        return FALSE;
    }
    const CloudVideoTimeCond stCond = directCondition(*pstFindVideoTimeCond);
    const ConditionText text(*pstFindVideoTimeCond);
    VideoInfo stInfo;
    std::memcpy(&stInfo, pstVideoInfo, sizeof(stInfo));
    if (SKYRELAY_GetVideoM3u8Info(cloudOf(m_lpCloudHandle), &stCond, text.szText, &stInfo) == 1) {
        copyTimesBack(stInfo, *pstVideoInfo, true);
        return TRUE;
    }
    const int32_t dwCloudCode = static_cast<int32_t>(SKYRELAY_GetLastError());
    storeLastError(kErrCloudVideoM3u8);
    logAt(site, LOG_LEVEL_ERR,
          "Get cloud video m3u8 info fail, m_lpCloudHandle : %p, CloudError : %d, LastError : %d", m_lpCloudHandle,
          dwCloudCode, static_cast<int32_t>(kErrCloudVideoM3u8));
    return FALSE;
}

// ---------------------------------------------------------------- reporting

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ReportMobileInfo(LPVOID lpUserID, const MobileInfo *pstMobileInfo,
                                                       CloudLimitInfo *pstCloudLimitInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstMobileInfo), KV_ARG(pstCloudLimitInfo)})) {
        return FALSE;
    }
    MobileInfo stMobile;
    std::memcpy(&stMobile, pstMobileInfo, sizeof(stMobile));
    CloudLimitInfo stLimit;
    std::memset(&stLimit, 0, sizeof(stLimit));
    if (SKYRELAY_ReportMobileInfo(cloudOf(lpUserID), &stMobile, &stLimit) != 1) {
        // The last error keeps what it had.
        logAt(site, LOG_LEVEL_ERR, "Report Mobile Info Fail.");
        return FALSE;
    }
    std::memcpy(pstCloudLimitInfo, &stLimit, sizeof(stLimit));
    return TRUE;
}

namespace {

using NoAccountFn = int32_t (*)(SkyrelayHandle, const void *);

BOOL noAccountCall(const ExportSite &site, LPVOID lpUserID, const NoAccountInfo *pstNoAccountInfo, NoAccountFn call,
                   const char *pszFail)
{
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstNoAccountInfo)})) {
        return FALSE;
    }
    NoAccountInfo stInfo;
    std::memcpy(&stInfo, pstNoAccountInfo, sizeof(stInfo));
    if (call(cloudOf(lpUserID), &stInfo) != 1) {
        logAt(site, LOG_LEVEL_ERR, "%s", pszFail);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_NoAccountBinding(LPVOID lpUserID, const NoAccountInfo *pstNoAccountInfo)
{
    return noAccountCall(KV_SITE, lpUserID, pstNoAccountInfo, SKYRELAY_NoAccountBinding, "No Account Bingding Fail.");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_NoAccountCancel(LPVOID lpUserID, const NoAccountInfo *pstNoAccountInfo)
{
    return noAccountCall(KV_SITE, lpUserID, pstNoAccountInfo, SKYRELAY_NoAccountCancel,
                         "No Account Cancel Bingding Fail.");
}

// ---------------------------------------------------------------- network probes

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetWifiLinkStatus(LPVOID lpUserID, WiFiLinkStatusInfo *pstWiFiLinkStatusInfo)
{
    const ExportSite site = KV_SITE;
    return deviceCallAs(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstWiFiLinkStatusInfo)},
        [&](CVudAdaice &dev) { return dev.getWiFiLinkStatus(pstWiFiLinkStatusInfo); },
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "KORVAL_GetWifiLinkStatus fail, retcode : %d, userID : %p",
                  static_cast<int32_t>(udwRet), lpUserID);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNatIPAddr(LPVOID lpUserID, const CHAR *pszStunIp, CHAR *pszIPAddr,
                                                   UINT32 *pdwPort)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszStunIp), KV_ARG(pszIPAddr), KV_ARG(pdwPort)})) {
        return FALSE;
    }
    // The library writes into a buffer of the size it expects; the caller
    // receives the address text and its terminator only.
    char szAddr[32] = {};
    uint32_t udwPort = 0;
    if (SKYRELAY_GetNatIPAddr(cloudOf(lpUserID), pszStunIp, 1, szAddr, &udwPort) != 1) {
        logAt(site, LOG_LEVEL_ERR, "get nat ip addr fail, userID : %p", lpUserID);
        storeCloudFailure();
        return FALSE;
    }
    szAddr[sizeof(szAddr) - 1] = '\0';
    std::memcpy(pszIPAddr, szAddr, std::strlen(szAddr) + 1);
    *pdwPort = udwPort;
    return TRUE;
}
