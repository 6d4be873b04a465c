// Playback exports (a device's recording by name, time range or smart
// condition, a given URL, an HLS playlist), play control, and downloads of
// recordings into local files.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "KorvalSDK.h"
#include "base/log_mask.h"
#include "base/velkit_func.h"
#include "src/api/core/export_frame.h"
#include "src/api/media/media_road.h"
#include "src/core/stream_credentials.h"
#include "src/media/NetMedia.h"
#include "src/ovra/media/media_url_records.h"

using namespace ns_Velkit;

namespace {

static_assert(sizeof(PlayBackCond) == sizeof(OvraPlayBackCond), "the playback conditions differ");
static_assert(offsetof(PlayBackCond, tPlayTime) == offsetof(OvraPlayBackCond, tPlayTime) &&
                  offsetof(PlayBackCond, dwSessionID) == offsetof(OvraPlayBackCond, dwSessionID),
              "the playback conditions differ");
static_assert(sizeof(PlaybackUrlCond) == sizeof(OvraPlaybackUrlCond) &&
                  offsetof(PlaybackUrlCond, udwExtended) == offsetof(OvraPlaybackUrlCond, udwExtended),
              "the playback URL conditions differ");

constexpr size_t kRtPathSize = 260;

// The device reads (and may convert the channel of) the caller's record.
template <typename Op>
uint32_t withOvraCond(PlayBackCond &stCond, Op &&op)
{
    OvraPlayBackCond stOvra;
    std::memcpy(&stOvra, &stCond, sizeof(stOvra));
    uint32_t udwRet = op(&stOvra);
    std::memcpy(&stCond, &stOvra, sizeof(stCond));
    return udwRet;
}

uintptr_t windowOf(LPVOID hPlayWnd)
{
    return reinterpret_cast<uintptr_t>(hPlayWnd);
}

// Where a time-based playback starts: the play time, kept inside the range.
int64_t playFrom(const PlayBackCond &stCond)
{
    int64_t llStart = stCond.tPlayTime;
    if (stCond.tBeginTime > stCond.tPlayTime) {
        llStart = stCond.tBeginTime;
    }
    if (stCond.tPlayTime > stCond.tEndTime) {
        llStart = stCond.tEndTime;
    }
    return llStart;
}

// The login's address in place of the device's for a mapped connection.
void toMappedHost(const DevLoginInfo &stLogin, std::string &strUrl)
{
    const uint32_t udwMode = stLogin.m_udwConnMode;
    if (udwMode == 2 || udwMode == 3 || udwMode == 4) {
        strUrl = CCommonFunc::replaceUrlHost(strUrl, stLogin.m_strDevIP, stLogin.isIPv6() ? 1 : 0,
                                             stLogin.m_udwRTSPPort);
    }
}

// What openUrl gets.
struct OpenArgs {
    uint32_t udwLinkMode = kLinkTcp;
    uintptr_t hPlayWnd = 0;
    int64_t llBegin = 0;
    int64_t llEnd = 0;
    uint32_t udwRelayFlags = 0;
    uint32_t udwSpeed = kPlaySpeedNormal;
    MediaCallBackFn pfnDecode = nullptr;
    bool bWindowFirst = false;  // the play window stored before the open
};

// Registers the session, opens the URL; on failure the session goes again
// and the code is stored (failText: code, user handle).
CNetMedia *openPlayback(const ExportSite &site, const MediaSetup &setup, const std::string &strUrl,
                        const OpenArgs &args, const char *pszFailText)
{
    MediaOpening media = registerMedia(site, setup);
    if (!media) {
        return nullptr;
    }
    if (args.bWindowFirst) {
        media->setPlayWnd(args.hPlayWnd);
    }
    int32_t dwRet = media->openUrl(strUrl, args.udwLinkMode, args.hPlayWnd, args.llBegin, args.llEnd,
                                   args.udwRelayFlags, args.udwSpeed, args.pfnDecode);
    if (dwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, pszFailText, static_cast<int>(dwRet), setup.lpUserID);
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    media->setPlayWnd(args.hPlayWnd);
    return media.hand();
}

// The login record of a device, its reference released again.
bool loginOf(const ExportSite &site, void *lpUserID, DevLoginInfo &stLogin)
{
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return false;
    }
    pDevice->getLoginInfo(stLogin);
    releaseObject(pDevice);
    return true;
}

// Transport, window and range of a caller's record, from llBegin on.
template <typename Record>
OpenArgs openArgsOf(const Record &stRecord, int64_t llBegin)
{
    OpenArgs args;
    args.udwLinkMode = stRecord.dwLinkMode;
    args.hPlayWnd = windowOf(stRecord.hPlayWnd);
    args.llBegin = llBegin;
    args.llEnd = stRecord.tEndTime;
    return args;
}

MediaSetup playbackSetup(void *lpUserID, uint32_t udwDevType, uint32_t udwChannel, uint32_t udwKind)
{
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwDevType = udwDevType;
    setup.udwChannel = udwChannel;
    setup.udwKind = udwKind;
    return setup;
}

// The channel of a by-name playback: 1 for cameras, else the number after
// the name's first character.
uint32_t channelOfName(uint32_t udwDevType, const char *pszName)
{
    if (udwDevType == 1 || udwDevType == 2 || udwDevType == 3) {
        return 1;
    }
    if (pszName[0] == '\0') {
        return 0;
    }
    return static_cast<uint32_t>(std::strtoul(pszName + 1, nullptr, 10));
}

// A copy of the caller's name, terminated inside its field.
std::string nameOf(const PlayBackNameInfo &stInfo)
{
    return std::string(stInfo.szName, strnlen(stInfo.szName, sizeof(stInfo.szName)));
}

// The URL fetch(device, url) asks the device for, with the device's login
// record; a failure is logged by failed(site, code) and stored as the last error.
void logReplayUrlFailure(const ExportSite &site, uint32_t udwRet, void *lpUserID, const PlayBackCond &stCond)
{
    logAt(site, LOG_LEVEL_ERR, "Get replay url fail, retcode : %d, userID : %p, chl : %d, store file type : %d",
          static_cast<int>(udwRet), lpUserID, static_cast<int>(stCond.dwChannelID),
          static_cast<int>(stCond.dwFileType));
}

void logStreamUrlFailure(const ExportSite &site, uint32_t udwRet, void *lpUserID, const std::string &strName)
{
    logAt(site, LOG_LEVEL_ERR, "Get stream url fail, retcode : %d, userID : %p, play back info name : %s",
          static_cast<int>(udwRet), lpUserID, strName.c_str());
}

template <typename Fetch, typename Failed>
bool urlFromDevice(const ExportSite &site, void *lpUserID, DevLoginInfo &stLogin, std::string &strUrl, Fetch fetch,
                   Failed failed)
{
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return false;
    }
    pDevice->getLoginInfo(stLogin);
    const uint32_t udwRet = fetch(*pDevice, strUrl);
    releaseObject(pDevice);
    if (udwRet != 0) {
        failed(site, udwRet);
        storeLastError(udwRet);
        return false;
    }
    return true;
}

// The time-based forms (by time, V30).
LPVOID playBackByTime(const ExportSite &site, void *lpUserID, PlayBackCond &stCond,
                      const StreamDataCBInfo *pstStreamDataCB)
{
    DevLoginInfo stLogin;
    std::string strUrl;
    if (!urlFromDevice(
            site, lpUserID, stLogin, strUrl,
            [&](CVudAdaice &dev, std::string &url) {
                return withOvraCond(stCond, [&](OvraPlayBackCond *p) { return dev.playBackByTime(p, url); });
            },
            [&](const ExportSite &at, uint32_t udwRet) { logReplayUrlFailure(at, udwRet, lpUserID, stCond); })) {
        return nullptr;
    }
    MediaSetup setup = playbackSetup(lpUserID, stLogin.m_udwDevType, stCond.dwChannelID, kMediaPlayback);
    setup.udwPlaybackOption = stCond.dwPlaybackOption;
    setup.pstStreamDataCB = pstStreamDataCB;
    toMappedHost(stLogin, strUrl);
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    const bool bOption = stCond.dwPlaybackOption == 1;
    OpenArgs args = openArgsOf(stCond, playFrom(stCond));
    args.udwRelayFlags = stCond.dwRelayFlags;
    args.udwSpeed = (bOption || pstStreamDataCB != nullptr) ? stCond.dwPlaySpeed : kPlaySpeedNormal;
    args.pfnDecode = bOption ? reinterpret_cast<MediaCallBackFn>(stCond.cbDecodeVideoCallBack) : nullptr;
    CNetMedia *pMedia = openPlayback(site, setup, stOpenUrl, args, "Open url fail, retcode : %d, userID : %p");
    if (pMedia != nullptr) {
        logAt(site, LOG_LEVEL_INF,
              pstStreamDataCB != nullptr ? "Start playback succeed, UserID :%p, chl : %d, playhandle : %p"
                                         : "succeed, UserID :%p, chl : %d, playhandle : %p",
              lpUserID, static_cast<int>(stCond.dwChannelID), static_cast<void *>(pMedia));
    }
    return pMedia;
}

// The answer of a stop once the session is closed, which it releases: FALSE
// with its code for a download whose file was not written whole.
BOOL downloadAnswer(const ExportSite &site, CNetMedia *pMedia, void *lpPlayHandle, const char *pszSucceed)
{
    const int32_t dwFault = pMedia->downloadFault();
    releaseObject(pMedia);
    if (dwFault != 0) {
        logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, play handle : %p", static_cast<int>(dwFault), lpPlayHandle);
        storeLastError(static_cast<uint32_t>(dwFault));
        return FALSE;
    }
    logAt(site, LOG_LEVEL_INF, pszSucceed, lpPlayHandle);
    return TRUE;
}

// The stop of every play session: out of the registry, closed, released.
BOOL stopSession(const ExportSite &site, void *lpPlayHandle, const char *pszSucceed)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = takeMedia(site, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    pMedia->closeMedia();
    return downloadAnswer(site, pMedia, lpPlayHandle, pszSucceed);
}

// The download forms: the URL known, the session opened and registered.
struct DownloadCall {
    const ExportSite &site;
    void *lpUserID;
    MediaSetup setup;
    uint32_t udwLinkMode;
    int64_t llBegin;
    int64_t llEnd;
    uint32_t udwDownloadSpeed;
    uint32_t udwRelayFlags;
    const char *pszFileName;
    uint32_t udwFormat;
    const char *pszFailText;  // (code, user handle)
};

LPVOID startDownload(const DownloadCall &call, const std::string &strUrl)
{
    // Registered before the stream starts: its first blocks find the session.
    MediaOpening media = registerMedia(call.site, call.setup);
    if (!media) {
        return nullptr;
    }
    int32_t dwRet = media->downloadFile(strUrl, call.udwLinkMode, call.llBegin, call.llEnd, call.udwDownloadSpeed,
                                        call.pszFileName, call.udwFormat, call.udwRelayFlags);
    if (dwRet != 0) {
        logAt(call.site, LOG_LEVEL_ERR, call.pszFailText, static_cast<int>(dwRet), call.lpUserID);
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    return media.hand();
}

// The checks common to the download exports: the arguments, then a name
// that is not empty.
bool downloadArgsOk(const ExportSite &site, std::initializer_list<ArgCheck> args, const char *pszSaveFileName)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return false;
    }
    return checkArgs(site, {KV_ARG_IF(pszSaveFileName[0] != '\0', "Invalid param, filename lenth : %d", 0)});
}

}  // namespace

// ---------------------------------------------------------------- playback

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByTime(LPVOID lpUserID, PlayBackCond *pstPlayBackInfo)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstPlayBackInfo)})) {
        return nullptr;
    }
    return playBackByTime(KV_SITE, lpUserID, *pstPlayBackInfo, nullptr);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByTime_V30(LPVOID lpUserID, PlayBackCond *pstPlayBackInfo,
                                                           const StreamDataCBInfo *lpStreamDataCB)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstPlayBackInfo), KV_ARG(lpStreamDataCB)})) {
        return nullptr;
    }
    return playBackByTime(KV_SITE, lpUserID, *pstPlayBackInfo, lpStreamDataCB);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByName(LPVOID lpUserID, PlayBackNameInfo *pstPlayBackInfo)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstPlayBackInfo)})) {
        return nullptr;
    }
    const std::string strName = nameOf(*pstPlayBackInfo);
    DevLoginInfo stLogin;
    std::string strUrl;
    if (!urlFromDevice(
            KV_SITE, lpUserID, stLogin, strUrl,
            [&](CVudAdaice &dev, std::string &url) { return dev.getReplayUrlByToken(strName, url); },
            [&](const ExportSite &at, uint32_t udwRet) { logStreamUrlFailure(at, udwRet, lpUserID, strName); })) {
        return nullptr;
    }
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    MediaSetup setup = playbackSetup(lpUserID, stLogin.m_udwDevType,
                                     channelOfName(stLogin.m_udwDevType, strName.c_str()), kMediaPlayback);
    OpenArgs args = openArgsOf(*pstPlayBackInfo, pstPlayBackInfo->tBeginTime);
    args.udwRelayFlags = pstPlayBackInfo->dwRelayFlags;
    CNetMedia *pMedia = openPlayback(KV_SITE, setup, stOpenUrl, args, "Open url fail, retcode : %d, userID : %p");
    if (pMedia != nullptr) {
        logAt(KV_SITE, LOG_LEVEL_INF, "succeed, UserID :%p, play back info name : %s", lpUserID, strName.c_str());
    }
    return pMedia;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackByUrl(LPVOID lpUserID, const CHAR *pszUrl,
                                                      PlayBackCond *pstPlayBackCond)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pszUrl), KV_ARG(pstPlayBackCond)})) {
        return nullptr;
    }
    const PlayBackCond &stCond = *pstPlayBackCond;
    if (stCond.dwM3u8Flag == 1) {
        // An HLS playlist: the player alone, no device needed.
        MediaSetup setup = playbackSetup(lpUserID, 0xFFFF, stCond.dwChannelID, kMediaM3u8);
        setup.bOfDevice = false;
        MediaOpening media = registerMedia(KV_SITE, setup);
        if (!media) {
            return nullptr;
        }
        int32_t dwRet = media->openM3u8(pszUrl, windowOf(stCond.hPlayWnd), stCond.tBeginTime);
        if (dwRet != 0) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Open url fail, retcode : %d,  userID : %p", static_cast<int>(dwRet),
                  lpUserID);
            return media.fail(static_cast<uint32_t>(dwRet));
        }
        media->setPlayWnd(windowOf(stCond.hPlayWnd));
        CNetMedia *pMedia = media.hand();
        if (pMedia == nullptr) {
            return nullptr;
        }
        logAt(KV_SITE, LOG_LEVEL_INF, "succeed, UserID :%p, Url: %s, play handle : %p", lpUserID,
              maskSecretsForLog(pszUrl).c_str(), static_cast<void *>(pMedia));
        return pMedia;
    }
    if (!checkArgs(KV_SITE, {KV_ARG(lpUserID)})) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    if (!loginOf(KV_SITE, lpUserID, stLogin)) {
        return nullptr;
    }
    const std::string strMasked = maskSecretsForLog(pszUrl);
    logAt(KV_SITE, LOG_LEVEL_INF, "Start PlayBack by url, UserID :%p, url : %s", lpUserID, strMasked.c_str());
    std::string strUrl = pszUrl;
    toMappedHost(stLogin, strUrl);
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    MediaSetup setup = playbackSetup(lpUserID, stLogin.m_udwDevType, stCond.dwChannelID, kMediaPlayback);
    OpenArgs args = openArgsOf(stCond, stCond.tBeginTime);
    CNetMedia *pMedia = openPlayback(KV_SITE, setup, stOpenUrl, args, "Open url fail, retcode : %d,  userID : %p");
    if (pMedia != nullptr) {
        logAt(KV_SITE, LOG_LEVEL_INF, "Succeed, UserID :%p, Url: %s, play handle : %p", lpUserID, strMasked.c_str(),
              static_cast<void *>(pMedia));
    }
    return pMedia;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FastPlayBackByUrl(LPVOID lpUserID, const CHAR *pszUrl,
                                                          PlayBackCond *pstPlayBackInfo)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszUrl), KV_ARG(pstPlayBackInfo)})) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    if (!loginOf(KV_SITE, lpUserID, stLogin)) {
        return nullptr;
    }
    const PlayBackCond &stCond = *pstPlayBackInfo;
    logAt(KV_SITE, LOG_LEVEL_INF, "Start playback, UserID :%p, IP : %s , rtsp port : %d", lpUserID,
          stLogin.m_strDevIP.c_str(), static_cast<int>(stLogin.m_udwRTSPPort));
    std::string strUrl = pszUrl;
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    MediaSetup setup = playbackSetup(lpUserID, stLogin.m_udwDevType, 0, kMediaPlayback);
    setup.udwPlaybackOption = stCond.dwPlaybackOption;
    setup.udwFastStart = 1;
    const bool bOption = stCond.dwPlaybackOption == 1;
    OpenArgs args = openArgsOf(stCond, playFrom(stCond));
    args.udwRelayFlags = stCond.dwRelayFlags;
    args.udwSpeed = bOption ? stCond.dwPlaySpeed : kPlaySpeedNormal;
    args.pfnDecode = bOption ? reinterpret_cast<MediaCallBackFn>(stCond.cbDecodeVideoCallBack) : nullptr;
    CNetMedia *pMedia = openPlayback(KV_SITE, setup, stOpenUrl, args, "Open url fail, retcode : %d, userID : %p");
    if (pMedia != nullptr) {
        logAt(KV_SITE, LOG_LEVEL_INF, "Succeed, UserID :%p, IP : %s , rtsp port : %d, playhandle : %p", lpUserID,
              stLogin.m_strDevIP.c_str(), static_cast<int>(stLogin.m_udwRTSPPort), static_cast<void *>(pMedia));
    }
    return pMedia;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_PlayBackSmartRecord(LPVOID lpUserID, PlayBackCond *pstPlayBackCond)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstPlayBackCond)})) {
        return nullptr;
    }
    PlayBackCond &stCond = *pstPlayBackCond;
    DevLoginInfo stLogin;
    std::string strUrl;
    uint32_t udwPort = 0;
    if (!urlFromDevice(
            KV_SITE, lpUserID, stLogin, strUrl,
            [&](CVudAdaice &dev, std::string &url) {
                uint32_t udwRet =
                    withOvraCond(stCond, [&](OvraPlayBackCond *p) { return dev.getSmartRecordStreamUrl(p, url); });
                udwPort = udwRet == 0 ? dev.playBackSmartRecord() : 0;
                return udwRet;
            },
            [&](const ExportSite &at, uint32_t udwRet) {
                logAt(at, LOG_LEVEL_ERR, "Get record url fail, retcode : %d, userID : %p, chl : %d, location : %d",
                      static_cast<int>(udwRet), lpUserID, static_cast<int>(stCond.dwChannelID),
                      static_cast<int>(stCond.dwRecordLocation));
            })) {
        return nullptr;
    }
    logAt(KV_SITE, LOG_LEVEL_INF,
          "Start smart record playback, UserID :%p, IP: %s, chl : %d, rtsp port : %d, location : %d", lpUserID,
          stLogin.m_strDevIP.c_str(), static_cast<int>(stCond.dwChannelID), static_cast<int>(udwPort),
          static_cast<int>(stCond.dwRecordLocation));
    MediaSetup setup = playbackSetup(lpUserID, stLogin.m_udwDevType, 0, kMediaPlayback);
    OpenArgs args = openArgsOf(stCond, playFrom(stCond));
    args.bWindowFirst = true;
    CNetMedia *pMedia = openPlayback(KV_SITE, setup, loginStreamUrl(stLogin, strUrl), args,
                                     "Open url fail, retcode : %d, userID : %p");
    if (pMedia != nullptr) {
        logAt(KV_SITE, LOG_LEVEL_INF, "Succeed, UserID :%p, IP: %s, chl : %d, playhandle : %p", lpUserID,
              stLogin.m_strDevIP.c_str(), static_cast<int>(stCond.dwChannelID), static_cast<void *>(pMedia));
    }
    return pMedia;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPlayBack(LPVOID lpPlayHandle)
{
    return stopSession(KV_SITE, lpPlayHandle, "succeed, play handle :%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPlaybackUrl(LPVOID lpUserID, const PlaybackUrlCond *pstSupportInfo,
                                                     CHAR *pszUrl)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstSupportInfo)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    OvraPlaybackUrlCond stCond;
    std::memcpy(&stCond, pstSupportInfo, sizeof(stCond));
    // The device copies at most a 260-byte URL with its zero (130 otherwise).
    uint32_t udwRet = pDevice->getPlaybackUrl(&stCond, pszUrl);
    releaseObject(pDevice);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "URL fail, retcode : %d, lpUserID : %p", static_cast<int>(udwRet), lpUserID);
        storeLastError(udwRet);
        return FALSE;
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "Success, lpUserID:%p", lpUserID);
    return TRUE;
}

// ---------------------------------------------------------------- play control

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PlayBackControl(LPVOID lpPlayHandle, UINT32 dwControlCode, LPVOID lpBuffer)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    static const char *const kNames[] = {nullptr,
                                         nullptr,
                                         nullptr,
                                         "KORVAL_PLAY_CTRL_GETPLAYTIME",
                                         "KORVAL_PLAY_CTRL_SETPLAYTIME",
                                         "KORVAL_PLAY_CTRL_GETPLAYSPEED",
                                         "KORVAL_PLAY_CTRL_SETPLAYSPEED",
                                         nullptr,
                                         "KORVAL_PLAY_CTRL_UPDATE_M3U8URL"};
    int32_t dwRet = 0;
    auto *pWord = static_cast<uint32_t *>(lpBuffer);
    if (dwControlCode < sizeof(kNames) / sizeof(kNames[0]) && kNames[dwControlCode] != nullptr &&
        lpBuffer == nullptr) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "%s. Invalid param. lpBuffer : %p", kNames[dwControlCode], lpBuffer);
        dwRet = static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
    } else {
        switch (dwControlCode) {
        case KORVAL_PLAY_CTRL_PLAY:
            pMedia->resetSpeedState();
            dwRet = pMedia->play();
            break;
        case KORVAL_PLAY_CTRL_PAUSE:
            dwRet = pMedia->pause();
            break;
        case KORVAL_PLAY_CTRL_RESUME:
            dwRet = pMedia->resumePlay();
            break;
        case KORVAL_PLAY_CTRL_GETPLAYTIME:
            dwRet = pMedia->getPlayTime(pWord);
            break;
        case KORVAL_PLAY_CTRL_SETPLAYTIME:
            dwRet = pMedia->setPlayTime(*pWord);
            break;
        case KORVAL_PLAY_CTRL_GETPLAYSPEED:
            dwRet = pMedia->getPlaySpeed(pWord);
            break;
        case KORVAL_PLAY_CTRL_SETPLAYSPEED:
            dwRet = pMedia->setPlaySpeed(*pWord, 1);
            break;
        case KORVAL_PLAY_CTRL_ONEFRAME:
            if (lpBuffer == nullptr) {
                logAt(KV_SITE, LOG_LEVEL_ERR, "Invalid param. lpBuffer : %p", lpBuffer);
                dwRet = static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
            } else if (*pWord == 23 || *pWord == 24) {
                dwRet = pMedia->setOneFramePlay(*pWord == 23 ? 1 : 0);
            } else {
                dwRet = static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
            }
            break;
        case KORVAL_PLAY_CTRL_UPDATE_M3U8URL:
            dwRet = pMedia->setUpdateM3u8Url(static_cast<const char *>(lpBuffer));
            break;
        default:
            dwRet = -1;
            break;
        }
    }
    releaseObject(pMedia);
    if (dwRet != 0) {
        storeLastError(static_cast<uint32_t>(dwRet));
        logAt(KV_SITE, LOG_LEVEL_ERR, "PlayBack Control fail, retcode : %d, control mode : %d, play handle : %p",
              static_cast<int>(dwRet), static_cast<int>(dwControlCode), lpPlayHandle);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetOneFramePlayWithTime(LPVOID lpPlayHandle, INT64 tTime)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &media) {
        return static_cast<uint32_t>(media.setOneFramePlayWithTime(tTime));
    });
}

// ---------------------------------------------------------------- downloads

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetFileByName(LPVOID lpUserID, PlayBackNameInfo *pstPlayBackInfo,
                                                      const CHAR *pszSaveFileName, UINT32 dwFormat)
{
    if (!downloadArgsOk(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszSaveFileName), KV_ARG(pstPlayBackInfo)},
                        pszSaveFileName)) {
        return nullptr;
    }
    const std::string strName = nameOf(*pstPlayBackInfo);
    DevLoginInfo stLogin;
    std::string strUrl;
    if (!urlFromDevice(
            KV_SITE, lpUserID, stLogin, strUrl,
            [&](CVudAdaice &dev, std::string &url) { return dev.getReplayUrlByToken(strName, url); },
            [&](const ExportSite &at, uint32_t udwRet) { logStreamUrlFailure(at, udwRet, lpUserID, strName); })) {
        return nullptr;
    }
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    const PlayBackNameInfo &stInfo = *pstPlayBackInfo;
    DownloadCall call{KV_SITE,
                      lpUserID,
                      playbackSetup(lpUserID, stLogin.m_udwDevType, 0, kMediaDownload),
                      stInfo.dwLinkMode,
                      stInfo.tBeginTime,
                      stInfo.tEndTime,
                      stInfo.dwDownloadSpeed,
                      stInfo.dwRelayFlags,
                      pszSaveFileName,
                      dwFormat,
                      "Down file fail, retcode : %d, UserID :%p"};
    LPVOID lpHandle = startDownload(call, stOpenUrl);
    if (lpHandle != nullptr) {
        logAt(KV_SITE, LOG_LEVEL_INF, "Succeed, UserID :%p, handle : %p", lpUserID, lpHandle);
    }
    return lpHandle;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetFileByTime(LPVOID lpUserID, PlayBackCond *pstPlayBackCond,
                                                      const CHAR *pszSaveFileName, UINT32 dwFormat)
{
    if (!downloadArgsOk(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszSaveFileName), KV_ARG(pstPlayBackCond)},
                        pszSaveFileName)) {
        return nullptr;
    }
    PlayBackCond &stCond = *pstPlayBackCond;
    DevLoginInfo stLogin;
    std::string strUrl;
    if (!urlFromDevice(
            KV_SITE, lpUserID, stLogin, strUrl,
            [&](CVudAdaice &dev, std::string &url) {
                return withOvraCond(stCond, [&](OvraPlayBackCond *p) { return dev.getRecordDownloadUrl(p, url); });
            },
            [&](const ExportSite &at, uint32_t udwRet) { logReplayUrlFailure(at, udwRet, lpUserID, stCond); })) {
        return nullptr;
    }
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    DownloadCall call{KV_SITE,
                      lpUserID,
                      playbackSetup(lpUserID, stLogin.m_udwDevType, stCond.dwChannelID, kMediaDownload),
                      stCond.dwLinkMode,
                      stCond.tBeginTime,
                      stCond.tEndTime,
                      stCond.dwDownloadSpeed,
                      stCond.dwRelayFlags,
                      pszSaveFileName,
                      dwFormat,
                      "Open url fail, retcode : %d, userID : %p"};
    return startDownload(call, stOpenUrl);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_GetFileByURL(LPVOID lpUserID, const CHAR *pszUrl,
                                                     PlayBackCond *pstPlayBackCond, const CHAR *pszSaveFileName,
                                                     UINT32 dwFormat)
{
    if (!downloadArgsOk(KV_SITE,
                        {KV_ARG(lpUserID), KV_ARG(pszUrl), KV_ARG(pszSaveFileName), KV_ARG(pstPlayBackCond)},
                        pszSaveFileName)) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    if (!loginOf(KV_SITE, lpUserID, stLogin)) {
        return nullptr;
    }
    std::string strUrl = pszUrl;
    const SecretText stOpenUrl = loginStreamUrl(stLogin, strUrl);
    const PlayBackCond &stCond = *pstPlayBackCond;
    DownloadCall call{KV_SITE,
                      lpUserID,
                      playbackSetup(lpUserID, 0xFFFF, stCond.dwChannelID, kMediaDownload),
                      kLinkTcp,
                      stCond.tBeginTime,
                      stCond.tEndTime,
                      stCond.dwDownloadSpeed,
                      stCond.dwRelayFlags,
                      pszSaveFileName,
                      dwFormat,
                      "Open url fail, retcode : %d, userID : %p"};
    return startDownload(call, stOpenUrl);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetFile(LPVOID lpPlayHandle)
{
    return stopSession(KV_SITE, lpPlayHandle, "Succeed, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetFileRtPath(LPVOID lpPlayHandle, CHAR *pszFilePath)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle), KV_ARG(pszFilePath)})) {
        return FALSE;
    }
    CNetMedia *pMedia = takeMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    std::string strPath;
    pMedia->closeMediaRtPath(strPath);
    // The path is the caller's whether or not its file was written whole.
    snprintf(pszFilePath, kRtPathSize, "%s", strPath.c_str());
    return downloadAnswer(KV_SITE, pMedia, lpPlayHandle, "Succeed, play handle : %p");
}
