// Live-view exports: the stream of a device's channel (asked of the device,
// given by the caller, or pulled through the cloud for devices reached
// there) opened into a play session registered under its play handle.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/stream_url.h"
#include "base/velkit_func.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/core/export_frame.h"
#include "src/api/media/media_road.h"
#include "src/core/stream_credentials.h"
#include "src/media/NetMedia.h"
#include "src/ovra/media/media_url_records.h"

using namespace ns_Velkit;

namespace {
constexpr uint32_t kStayOnCloud = 4;      // the cloud's result word: keep the cloud stream
constexpr uint32_t kCloudFluency = 4;
constexpr uint32_t kPushDistribute = 3;   // the device pushes, the cloud must distribute
constexpr size_t kCloudTextSize = 260;
constexpr size_t kStraightScan = 511;

static_assert(sizeof(PreviewInfo) == sizeof(OvraPreviewInfo), "the live-view request records differ");

// Stream mode of a live view: 1 (cloud) or 0 (direct).
uint32_t streamModeOf(const PreviewInfo &stInfo)
{
    if (stInfo.dwStreamMode == 1) {
        return 1;
    }
    return stInfo.dwStreamMode == 0 && stInfo.dwAutoCloudEnable != 0 && stInfo.dwAutoCloudSelect == 1 ? 1 : 0;
}

// The pull of a device's stream through the cloud, under the read side of
// the cloud-library lock: no cloud login or logout runs meanwhile.
class CloudPull {
public:
    explicit CloudPull(SkyrelayHandle hCloud) : m_hCloud(hCloud) {}

    char *liveID() { return m_szLiveID; }
    const char *pullID() const { return m_szPullID; }
    bool started() const { return m_bStarted; }

    int32_t start(const std::string &strClientID)
    {
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        int32_t dwRet = SKYRELAY_StartPullStream(m_hCloud, m_szLiveID, strClientID.c_str(), m_szPullID);
        m_szPullID[kCloudTextSize - 1] = '\0';
        m_bStarted = dwRet == 1;
        return dwRet;
    }
    int32_t rtmpUrl(std::string &strUrl)
    {
        char szUrl[kCloudTextSize] = {};
        int32_t dwRet = 0;
        {
            RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
            dwRet = SKYRELAY_GetRtmpUrl(m_hCloud, m_szLiveID, 1, szUrl);
        }
        szUrl[kCloudTextSize - 1] = '\0';
        strUrl = szUrl;
        return dwRet;
    }
    int32_t pushStatus(uint32_t &udwStatus)
    {
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        return SKYRELAY_GetPushStreamStatus(m_hCloud, m_szLiveID, &udwStatus);
    }
    void stop()
    {
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        SKYRELAY_StopPullStream(m_hCloud, m_szLiveID, m_szPullID);
    }

private:
    SkyrelayHandle m_hCloud;
    char m_szLiveID[kCloudTextSize] = {};
    char m_szPullID[kCloudTextSize] = {};
    bool m_bStarted = false;
};

// What tells the four device live-view exports apart.
struct LiveForm {
    bool bStreamDataCB = false;      // the caller's stream callbacks, no play-data callback
    bool bGivenUrl = false;          // the caller's URL in place of the device's
    bool bGivenCredentials = false;  // with the caller's user name and password
    bool bFast = false;              // the relay's fast start
    bool bLogStreamMode = true;
    bool bCloudResultCodes = false;  // the cloud steps log results and store 2001
    int32_t dwRtmpUrlLevel = LOG_LEVEL_ERR;  // 0: the RTMP URL is not logged
    int32_t dwNoteLevel = LOG_LEVEL_INF;     // push status, trigger, "straight" and start messages
    const char *pszTrigger = "trigger Cloud Distribute, UserID :%p";
};

struct LiveCall {
    const ExportSite &site;
    void *lpUserID;
    PreviewInfo &stPreview;
    const LiveForm &form;
    const char *pszUrl = nullptr;  // given URL
    const char *pszUserName = nullptr;
    const char *pszPassword = nullptr;
    const StreamDataCBInfo *pstStreamDataCB = nullptr;
    KORVAL_PlayDataCallBack_PF cbPlayData = nullptr;
    void *lpUserData = nullptr;
};

// Steps of the cloud source: a live ID, the pull, and (staying on the
// cloud) the RTMP URL and the push status. 0 or the code to store.
uint32_t cloudSource(LiveCall &call, CVudAdaice &dev, CloudPull &pull, uint32_t &udwStreamMode, std::string &strUrl)
{
    const ExportSite &site = call.site;
    const LiveForm &form = call.form;
    uint32_t udwResultWord = kStayOnCloud;
    uint32_t udwRet = dev.requestCloudStream(call.stPreview.dwChannelID, call.stPreview.dwStreamType,
                                             call.stPreview.dwStreamMode, pull.liveID(), &udwResultWord);
    pull.liveID()[kCloudTextSize - 1] = '\0';
    if (udwRet != 0) {
        if (form.bCloudResultCodes) {
            logAt(site, LOG_LEVEL_ERR, "Get live ID fail, retcode : %d, UserID :%p", static_cast<int>(udwRet),
                  call.lpUserID);
        } else {
            logAt(site, LOG_LEVEL_ERR, "Get live ID fail, GetLastError : %d, UserID :%p",
                  static_cast<int>(SKYRELAY_GetLastError()), call.lpUserID);
        }
        return kErrNoLiveID;
    }
    int32_t dwRet = pull.start(s_pSingleObj->getClientID());
    if (dwRet != 1) {
        const int iShown = form.bCloudResultCodes ? dwRet : static_cast<int>(SKYRELAY_GetLastError());
        logAt(site, LOG_LEVEL_ERR, "Start pull stream fail, retcode : %d, UserID :%p", iShown, call.lpUserID);
        return kErrPullFailed;
    }
    if (udwResultWord != kStayOnCloud) {
        udwStreamMode = 0;  // the device is reached directly; the pull stays started
        return 0;
    }
    dwRet = pull.rtmpUrl(strUrl);
    if (dwRet != 1) {
        pull.stop();
        logAt(site, LOG_LEVEL_ERR, "Get RTMP Url fail, retcode : %d, UserID :%p", dwRet, call.lpUserID);
        return form.bCloudResultCodes ? kErrStreamFailed : kErrNoRtmpUrl;
    }
    if (form.dwRtmpUrlLevel != 0) {
        logAt(site, form.dwRtmpUrlLevel, "Get RTMP Url, userID : %p, szUrl : %s", call.lpUserID,
              urlForLog(strUrl).c_str());
    }
    uint32_t udwStatus = 0;
    dwRet = pull.pushStatus(udwStatus);
    if (dwRet != 1) {
        pull.stop();
        logAt(site, LOG_LEVEL_ERR, "Get Push stream status fail, retcode : %d, UserID :%p", dwRet, call.lpUserID);
        return form.bCloudResultCodes ? kErrStreamFailed : kErrPushStatus;
    }
    if (udwStatus < 1 || udwStatus > 3) {
        pull.stop();
        logAt(site, LOG_LEVEL_ERR, "Get Push stream status %d, UserID :%p", static_cast<int>(udwStatus),
              call.lpUserID);
        return kErrPushStatus;
    }
    logAt(site, form.dwNoteLevel, "Get Push stream status , UserID :%p, dwStatus : %d", call.lpUserID,
          static_cast<int>(udwStatus));
    if (udwStatus == kPushDistribute) {
        dev.triggerCloudDistribute();
        logAt(site, form.dwNoteLevel, form.pszTrigger, call.lpUserID);
    }
    return 0;
}

// Steps 2 to 6 of the direct source once the URL and the device's
// credentials are known: credentials, host, user info, "straight". The URL
// to open comes out in stOpenUrl, wiped when it is freed.
void directUrl(LiveCall &call, CVudAdaice &dev, const DevLoginInfo &stLogin, std::string &strUrl,
               std::string strUser, std::string strPassword, SecretText &stOpenUrl)
{
    const uint32_t udwMode = stLogin.m_udwConnMode;
    if (udwMode == 2 || udwMode == 3 || udwMode == 4) {
        strUrl = CCommonFunc::replaceUrlHost(strUrl, stLogin.m_strDevIP, stLogin.isIPv6() ? 1 : 0,
                                             stLogin.m_udwRTSPPort);
    }
    if (strUser.empty() || strPassword.empty()) {
        // The login's own credentials: for its device alone.
        if (stLogin.m_udwConnMode != 0) {
            SecretText strDynamic;
            dev.getDynamicPasswdInfo(strDynamic);
            stOpenUrl = loginStreamUrl(stLogin, strUrl, strDynamic);
        } else {
            stOpenUrl = loginStreamUrl(stLogin, strUrl);
        }
    } else {
        if (s_pSingleObj->m_bRSAStreamUrlFailed.load(std::memory_order_relaxed) == 0) {
            // The device sent them scrambled.
            char szUser[kScrambleMax + 1] = {};
            char szPassword[kScrambleMax + 1] = {};
            CCommonFunc::unscramblePasswd(strUser.c_str(), szUser);
            CCommonFunc::unscramblePasswd(strPassword.c_str(), szPassword);
            strUser = szUser;
            wipeText(strPassword);
            stOpenUrl = givenStreamUrl(strUrl, strUser, szPassword);
            wipeBytes(szPassword, sizeof(szPassword));
        } else {
            stOpenUrl = givenStreamUrl(strUrl, strUser, strPassword);
        }
    }
    wipeText(strPassword);
    if (strUrl.substr(0, kStraightScan).find("straight") != std::string::npos) {
        call.stPreview.dwLinkMode = 0;
        logAt(call.site, call.form.dwNoteLevel, "Direct connection first, Proto : %d",
              static_cast<int>(call.stPreview.dwLinkMode));
    }
    logAt(call.site, call.form.dwNoteLevel,
          "Start Real play, UserID :%p, IP: %s, chl : %d, streamID:%d, rtsp port : %d, dwNetWorkMode = %d",
          call.lpUserID, stLogin.m_strDevIP.c_str(), static_cast<int>(call.stPreview.dwChannelID),
          static_cast<int>(call.stPreview.dwStreamType), static_cast<int>(stLogin.m_udwRTSPPort),
          static_cast<int>(udwMode));
}

// The URL of the direct source: 0 or the code to store.
uint32_t directSource(LiveCall &call, CVudAdaice &dev, const DevLoginInfo &stLogin, uint32_t udwStreamMode,
                      SecretText &stOpenUrl)
{
    std::string strUrl;
    if (call.form.bGivenUrl && !call.form.bGivenCredentials) {
        stOpenUrl = loginStreamUrl(stLogin, call.pszUrl);
        logAt(call.site, LOG_LEVEL_INF, "Start Real play, UserID :%p, chl : %d, StreamMode:%d, dwStreamType: %d",
              call.lpUserID, static_cast<int>(call.stPreview.dwChannelID), static_cast<int>(udwStreamMode),
              static_cast<int>(call.stPreview.dwStreamType));
        return 0;
    }
    std::string strUser;
    std::string strPassword;
    if (call.form.bGivenCredentials) {
        strUrl = call.pszUrl;
        strUser = call.pszUserName != nullptr ? call.pszUserName : "";
        strPassword = call.pszPassword != nullptr ? call.pszPassword : "";
    } else {
        OvraPreviewInfo stRequest;
        std::memcpy(&stRequest, &call.stPreview, sizeof(stRequest));
        uint32_t udwRet = dev.getLivingStreamUrl(&stRequest, strUrl, strUser, strPassword);
        if (udwRet != 0) {
            logAt(call.site, LOG_LEVEL_ERR, "Get stream url fail, retcode : %d, userID : %p, chl : %d, stream type : %d",
                  static_cast<int>(udwRet), call.lpUserID, static_cast<int>(call.stPreview.dwChannelID),
                  static_cast<int>(call.stPreview.dwStreamType));
            wipeText(strPassword);
            return udwRet;
        }
    }
    directUrl(call, dev, stLogin, strUrl, strUser, std::move(strPassword), stOpenUrl);
    return 0;
}

// A live-view session of a device's channel (or of no device), registered.
MediaOpening newLiveSession(const ExportSite &site, void *lpUserID, uint32_t udwDevType, uint32_t udwChannel,
                          uint32_t udwCloud, uint32_t udwFast, const StreamDataCBInfo *pstStreamDataCB)
{
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwDevType = udwDevType;
    setup.udwChannel = udwChannel;
    setup.udwKind = kMediaLiveView;
    setup.udwCloudStream = udwCloud;
    setup.udwFastStart = udwFast;
    setup.pstStreamDataCB = pstStreamDataCB;
    return registerMedia(site, setup);
}

// The play-data callback of a live view (display flag 1) and its window.
uint32_t finishLiveSession(CNetMedia &media, KORVAL_PlayDataCallBack_PF cbPlayData, void *lpUserData,
                           bool bPlayData, uint32_t hPlayWnd)
{
    if (bPlayData) {
        int32_t dwRet = media.setPlayDataCB(reinterpret_cast<MediaCallBackFn>(cbPlayData), 1, lpUserData);
        if (dwRet != 0) {
            return static_cast<uint32_t>(dwRet);
        }
    }
    media.setPlayWnd(hPlayWnd);
    return 0;
}

LPVOID liveView(LiveCall call)
{
    const ExportSite &site = call.site;
    const LiveForm &form = call.form;
    PreviewInfo &stPreview = call.stPreview;
    CVudAdaice *pDevice = lookupDevice(site, call.lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    uint32_t udwStreamMode = streamModeOf(stPreview);
    if (form.bLogStreamMode) {
        logAt(site, LOG_LEVEL_DBG, "dwStreamMode :%d", static_cast<int>(udwStreamMode));
    }
    CloudPull pull(pDevice->getCloudDevFlag());
    SecretText strUrl;
    uint32_t udwRet = 0;
    if (udwStreamMode == 1) {
        std::string strCloudUrl;
        udwRet = cloudSource(call, *pDevice, pull, udwStreamMode, strCloudUrl);
        strUrl = strCloudUrl;
    }
    if (udwRet == 0 && udwStreamMode == 0) {
        udwRet = directSource(call, *pDevice, stLogin, udwStreamMode, strUrl);
    }
    if (udwRet != 0) {
        releaseObject(pDevice);
        storeLastError(udwRet);
        return nullptr;
    }
    auto stopPull = [&] {
        if (udwStreamMode == 1) {
            pull.stop();
        }
    };
    MediaOpening media = newLiveSession(site, call.lpUserID, stLogin.m_udwDevType, stPreview.dwChannelID,
                                        udwStreamMode, form.bFast ? 1 : 0,
                                        form.bStreamDataCB ? call.pstStreamDataCB : nullptr);
    if (!media) {
        stopPull();
        releaseObject(pDevice);
        return nullptr;
    }
    if (udwStreamMode == 1) {
        stPreview.dwFluency = kCloudFluency;
    }
    int32_t dwRet = media->openUrl(strUrl, stPreview.dwLinkMode, stPreview.hPlayWnd, 0, 0, stPreview.dwRelayFlags,
                                   kPlaySpeedNormal, nullptr);
    if (dwRet != 0) {
        stopPull();
        logAt(site, LOG_LEVEL_ERR, "Open url fail, retcode : %d", static_cast<int>(dwRet));
        releaseObject(pDevice);
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    dwRet = media->setPictureFluency(stPreview.dwFluency);
    if (dwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Set picture fluency, retcode : %d, play handle : %p, fluency : %d",
              static_cast<int>(dwRet), static_cast<void *>(media.get()), static_cast<int>(stPreview.dwFluency));
    } else {
        dwRet = static_cast<int32_t>(
            finishLiveSession(*media, call.cbPlayData, call.lpUserData, !form.bStreamDataCB, stPreview.hPlayWnd));
        if (dwRet != 0) {
            logAt(site, LOG_LEVEL_ERR, kFailPlayFmt, static_cast<int>(dwRet), static_cast<void *>(media.get()));
        }
    }
    if (dwRet != 0) {
        media->closeUrl();
        stopPull();
        releaseObject(pDevice);
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    if (pull.started()) {
        pDevice->getCloudMediaInfo(pull.liveID(), pull.pullID());
        media->setCloudLiveID(pull.liveID());
        media->setCloudPullID(pull.pullID());
    }
    CNetMedia *pMedia = media.hand();
    if (pMedia == nullptr) {
        stopPull();
        releaseObject(pDevice);
        return nullptr;
    }
    if (form.bGivenCredentials) {
        logAt(site, LOG_LEVEL_INF, "Real play succeed, chl : %d, streamID:%d, playHandle : %p, UserID :%p",
              static_cast<int>(stPreview.dwChannelID), static_cast<int>(stPreview.dwStreamType),
              static_cast<void *>(pMedia), call.lpUserID);
    } else {
        logAt(site, LOG_LEVEL_INF, "Real play succeed, UserID :%p, chl : %d, stream type :%d, play handle : %p",
              call.lpUserID, static_cast<int>(stPreview.dwChannelID), static_cast<int>(stPreview.dwStreamType),
              static_cast<void *>(pMedia));
    }
    releaseObject(pDevice);
    return pMedia;
}

LiveForm realPlayForm()
{
    return LiveForm();
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_RealPlay(LPVOID lpUserID, PreviewInfo *pstPreviewInfo,
                                                 KORVAL_PlayDataCallBack_PF cbPlayDataCallBack, LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstPreviewInfo)})) {
        return nullptr;
    }
    static const LiveForm form = realPlayForm();
    LiveCall call{KV_SITE, lpUserID, *pstPreviewInfo, form};
    call.cbPlayData = cbPlayDataCallBack;
    call.lpUserData = lpUserData;
    return liveView(call);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_RealPlay_V30(LPVOID lpUserID, PreviewInfo *pstPreviewInfo,
                                                     const StreamDataCBInfo *lpStreamDataCB)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstPreviewInfo), KV_ARG(lpStreamDataCB)})) {
        return nullptr;
    }
    static const LiveForm form = [] {
        LiveForm f;
        f.bStreamDataCB = true;
        f.dwRtmpUrlLevel = LOG_LEVEL_DBG;
        f.dwNoteLevel = LOG_LEVEL_DBG;
        return f;
    }();
    LiveCall call{KV_SITE, lpUserID, *pstPreviewInfo, form};
    call.pstStreamDataCB = lpStreamDataCB;
    return liveView(call);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FastRealPlayByUrl(LPVOID lpUserID, const CHAR *pszUrl,
                                                          PreviewInfo *pstPreviewInfo,
                                                          KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                          LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszUrl), KV_ARG(pstPreviewInfo)})) {
        return nullptr;
    }
    static const LiveForm form = [] {
        LiveForm f;
        f.bGivenUrl = true;
        f.bFast = true;
        f.pszTrigger = "trigger Cloud Distribute, UserID :%p, ";
        return f;
    }();
    LiveCall call{KV_SITE, lpUserID, *pstPreviewInfo, form};
    call.pszUrl = pszUrl;
    call.cbPlayData = cbPlayDataCallBack;
    call.lpUserData = lpUserData;
    return liveView(call);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FastRealPlayByUrl_V30(LPVOID lpUserID, const CHAR *pszUrl,
                                                              const CHAR *pszUserName, const CHAR *pszPassword,
                                                              PreviewInfo *pstPreviewInfo,
                                                              KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                              LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszUrl), KV_ARG(pstPreviewInfo)})) {
        return nullptr;
    }
    static const LiveForm form = [] {
        LiveForm f;
        f.bGivenUrl = true;
        f.bGivenCredentials = true;
        f.bFast = true;
        f.bLogStreamMode = false;
        f.bCloudResultCodes = true;
        f.dwRtmpUrlLevel = 0;
        f.dwNoteLevel = LOG_LEVEL_DBG;
        f.pszTrigger = "trigger Cloud Distribute, UserID :%p, ";
        return f;
    }();
    LiveCall call{KV_SITE, lpUserID, *pstPreviewInfo, form};
    call.pszUrl = pszUrl;
    call.pszUserName = pszUserName;
    call.pszPassword = pszPassword;
    call.cbPlayData = cbPlayDataCallBack;
    call.lpUserData = lpUserData;
    return liveView(call);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_RealPlayByUrl(LPVOID lpUserID, const CHAR *pszUrl, PreviewInfo *pstPreviewInfo,
                                                      KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                      LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG_TEXT(pstPreviewInfo, "Invalid pram, pstPreviewInfo : %p"),
                             KV_ARG(pszUrl)})) {
        return nullptr;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    releaseObject(pDevice);
    const SecretText strUrl = loginStreamUrl(stLogin, pszUrl);
    MediaOpening media =
        newLiveSession(KV_SITE, lpUserID, stLogin.m_udwDevType, pstPreviewInfo->dwChannelID, 0, 0, nullptr);
    if (!media) {
        return nullptr;
    }
    int32_t dwRet = media->openUrl(strUrl, pstPreviewInfo->dwLinkMode, pstPreviewInfo->hPlayWnd, 0, 0,
                                   pstPreviewInfo->dwRelayFlags, kPlaySpeedNormal, nullptr);
    if (dwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Open url fail, retcode : %d", static_cast<int>(dwRet));
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    uint32_t udwRet = finishLiveSession(*media, cbPlayDataCallBack, lpUserData, true, pstPreviewInfo->hPlayWnd);
    if (udwRet != 0) {
        media->closeUrl();
        logAt(KV_SITE, LOG_LEVEL_ERR, kFailPlayFmt, static_cast<int>(udwRet), static_cast<void *>(media.get()));
        return media.fail(udwRet);
    }
    CNetMedia *pMedia = media.hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "Succeed, UserID :%p,  play handle : %p", lpUserID, static_cast<void *>(pMedia));
    return pMedia;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetCloudLiveByUrl(const CHAR *pszUrl,
                                                          KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                          LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pszUrl)})) {
        return nullptr;
    }
    MediaOpening media = newLiveSession(KV_SITE, nullptr, 0xFFFF, 0, 1, 0, nullptr);
    if (!media) {
        return nullptr;
    }
    const std::string strMasked = urlForLog(pszUrl);
    int32_t dwRet = media->openUrl(pszUrl, kLinkTcp, 0, 0, 0, 0, kPlaySpeedNormal, nullptr);
    if (dwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Open url fail, retcode : %d, Url: %s", static_cast<int>(dwRet),
              strMasked.c_str());
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    dwRet = media->setPictureFluency(kCloudFluency);
    if (dwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Set picture fluency, retcode : %d", static_cast<int>(dwRet));
    } else {
        dwRet = static_cast<int32_t>(finishLiveSession(*media, cbPlayDataCallBack, lpUserData, true, 0));
        if (dwRet != 0) {
            logAt(KV_SITE, LOG_LEVEL_ERR, kFailPlayFmt, static_cast<int>(dwRet), static_cast<void *>(media.get()));
        }
    }
    if (dwRet != 0) {
        media->closeUrl();
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "Succeed,  pszUrl : %s ", strMasked.c_str());
    return media.hand();
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopRealPlay(LPVOID lpPlayHandle)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = takeMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    const std::string strLiveID = pMedia->getCloudLiveID();
    const std::string strPullID = pMedia->getCloudPullID();
    if (!strLiveID.empty() && !strPullID.empty()) {
        void *lpUserID = pMedia->getUserID();
        if (lpUserID != nullptr) {
            CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
            if (pDevice == nullptr) {
                pMedia->closeMedia();
                releaseObject(pMedia);
                return FALSE;
            }
            const SkyrelayHandle hCloud = pDevice->getCloudDevFlag();
            {
                RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
                if (SKYRELAY_StopPullStream(hCloud, strLiveID.c_str(), strPullID.c_str()) == 1) {
                    SKYRELAY_ReleaseLiveID(hCloud, strLiveID.c_str());
                }
            }
            releaseObject(pDevice);
        } else {
            const SkyrelayHandle hCloud = reinterpret_cast<SkyrelayHandle>(pMedia->getCloudHandle());
            if (SKYRELAY_StopPullStream(hCloud, strLiveID.c_str(), strPullID.c_str()) == 1) {
                SKYRELAY_ReleaseLiveID(hCloud, strLiveID.c_str());
            }
        }
    }
    pMedia->closeMedia();
    logAt(KV_SITE, LOG_LEVEL_INF, "Succeed, play handle :%p", lpPlayHandle);
    releaseObject(pMedia);
    return TRUE;
}
