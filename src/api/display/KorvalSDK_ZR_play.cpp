// Video-wall exports: live view and playback on panes (the display requests
// and the older "Manage" ones), passive decoding of the application's own
// stream, and the play-to-wall operations of decoders reached over ONVIF.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kStartRealPlayNotFound = "KORVAL_ZR_StartRealPlay. Not find the device userID : %p";

// Both live-view starts name the device the same way when it is unknown.
template <typename Op>
BOOL startRealPlayCall(const ExportSite &site, LPVOID lpUserID, std::initializer_list<ArgCheck> args, Op &&op)
{
    return deviceCallAs(
        site, lpUserID, args, op,
        [&](uint32_t udwResult) { logAt(site, LOG_LEVEL_ERR, kFailUserFmt, static_cast<int>(udwResult), lpUserID); },
        kStartRealPlayNotFound);
}

}  // namespace

extern "C" {

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartRealPlay(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                       ZRVideoSource *pstVideoSource, UINT32 *pudwTaskNo)
{
    return startRealPlayCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstVideoSource), KV_ARG(pudwTaskNo)},
        [&](CVudAdaice &dev) { return dev.startZRRealPlay(pstDisplayerID, pstVideoSource, pudwTaskNo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartRealPlayV30(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                          ZRVideoSource *pstVideoSource, ZRLiveResult *pstLiveInfo)
{
    return startRealPlayCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstVideoSource), KV_ARG(pstLiveInfo)},
        [&](CVudAdaice &dev) { return dev.startZRRealPlayV30(pstDisplayerID, pstVideoSource, pstLiveInfo); });
}

KV_RECORD_EXPORT(KORVAL_ZR_StartRealPlay_V30, ZRPreviewInfo *, pstPriviewInfo, startZRRealPlay_V30, kFailedUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StopRealPlay(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                      UINT32 udwTaskNo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID)},
                      [&](CVudAdaice &dev) { return dev.stopZRRealPlay(pstDisplayerID, udwTaskNo); });
}

KV_RECORD_EXPORT(KORVAL_ZR_StopRealPlayWithoutTaskNo, ZRDisplayerID *, pstDisplayerID, stopZRRealPlayWithoutTaskNo,
                 kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PlayBackToTVWall(LPVOID lpUserID, ZRDCPlaybackCond *pstDCPlaybackCond,
                                                       UINT32 *pudwSessionID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDCPlaybackCond), KV_ARG(pudwSessionID)},
                      [&](CVudAdaice &dev) { return dev.playBackToTVWall(pstDCPlaybackCond, pudwSessionID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StartPlayback(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                       ZRPlaybackChannel *pstChannels, UINT32 *pudwTaskNo)
{
    return deviceCall(KV_SITE, lpUserID,
                      {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstChannels), KV_ARG(pudwTaskNo)},
                      [&](CVudAdaice &dev) { return dev.startZRPlayback(pstDisplayerID, pstChannels, pudwTaskNo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_StopPlayback(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                      UINT32 udwTaskNo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID)},
                      [&](CVudAdaice &dev) { return dev.stopZRPlayback(pstDisplayerID, udwTaskNo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ControlPlayback(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                         ZRPlaybackParam *pstPlaybackParam)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstPlaybackParam)},
                      [&](CVudAdaice &dev) { return dev.ctrlZRPlayback(pstDisplayerID, pstPlaybackParam); });
}

KV_RECORD_EXPORT(KORVAL_ZR_PlayBackByTime, ZRPlayBackCond *, pstPlayBackCond, playBackZRByTime, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_PlayBackBySession, ZRPlayBackCond *, pstPlayBackCond, playBackZRBySession, kFailedUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_StopPlay, ZRDisplayerID *, pstPaneIndex, stopZRPlay, kFailedUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartPassiveDecode(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                         ZRVideoSource *pstVideoSource, UINT32 *pudwTaskNo)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDisplayerID), KV_ARG(pstVideoSource), KV_ARG(pudwTaskNo)},
        [&](CVudAdaice &dev) { return dev.startPassiveDecode(pstDisplayerID, pstVideoSource, pudwTaskNo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SendPassiveData(LPVOID lpUserID, UINT32 udwTaskNo,
                                                      ZRPassiveSendData *pstSendData)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSendData)},
                      [&](CVudAdaice &dev) { return dev.sendPassiveData(udwTaskNo, pstSendData); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPassiveDecode(LPVOID lpUserID, UINT32 udwTaskNo)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.stopPassiveDecode(udwTaskNo); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, udwTaskNo : %u",
                  static_cast<int>(udwResult), lpUserID, udwTaskNo);
        });
}

KV_RECORD_EXPORT(KORVAL_RealPlayToTVWall, ZRTvWallInfo *, pstTvWallInfo, realPlayToTVWall, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPlayToTVWall(LPVOID lpUserID, UINT16 wChannelID, UINT16 wPaneIndex)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID),
         KV_ARG_IF(wPaneIndex != 0, "Invalid param, pane index : %d, userID : %p", wPaneIndex, lpUserID)},
        [&](CVudAdaice &dev) { return dev.stopPlayToTVWall(wChannelID, wPaneIndex); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwResult),
                  lpUserID, static_cast<int>(wChannelID));
        });
}

}  // extern "C"
