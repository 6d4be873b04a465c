// Voice talk, voice input and voice broadcast: voice sessions under play
// handles, and the broadcast groups a device keeps.
#include <climits>
#include <cstring>
#include <string>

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

constexpr uint32_t kModeBroadcast = 1;
constexpr uint32_t kModeInput = 2;
constexpr uint32_t kModeTalk = 3;

static_assert(sizeof(BroadcastChnInfo) == sizeof(OvraBroadcastChnEntry), "broadcast channel entry");
static_assert(sizeof(BroadcastChnStatus) == sizeof(OvraBroadcastChnState), "broadcast channel state");

// What a voice start asks of the device: the talk URL (unless the caller
// gave it) and the login record, with the device released again.
struct VoiceTarget {
    std::string strUrl;
    DevLoginInfo stLogin;
    SecretText stOpenUrl;  // strUrl with the login's credentials where they may go
};

// 0, or the code already logged and stored.
uint32_t askDevice(const ExportSite &site, void *lpUserID, const char *pszNotFound,
                   uint32_t (*ask)(CVudAdaice &, VoiceTarget &, uint32_t), uint32_t udwChannel, VoiceTarget &target)
{
    CVudAdaice *pDevice = lookupDeviceAs(site, lpUserID, pszNotFound);
    if (pDevice == nullptr) {
        return KORVAL_E_DEVICE_NOT_FOUND;
    }
    uint32_t udwRet = ask != nullptr ? ask(*pDevice, target, udwChannel) : 0;
    pDevice->getLoginInfo(target.stLogin);
    releaseObject(pDevice);
    return udwRet;
}

uint32_t askTalkUrl(CVudAdaice &dev, VoiceTarget &target, uint32_t udwChannel)
{
    return dev.getAudioComUrl(udwChannel, target.strUrl);
}

// The lead-in of the voice starts that take the device's talk URL: the
// user handle checked, the URL asked for and the login's credentials put
// in it. pszUrlFail takes (code, user handle, channel, stream type).
bool talkTarget(const ExportSite &site, void *lpUserID, const char *pszNotFound, uint32_t udwChannel,
                const char *pszUrlFail, VoiceTarget &target)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID)})) {
        return false;
    }
    const uint32_t udwRet = askDevice(site, lpUserID, pszNotFound, askTalkUrl, udwChannel, target);
    if (udwRet == KORVAL_E_DEVICE_NOT_FOUND) {
        return false;
    }
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, pszUrlFail, static_cast<int>(udwRet), lpUserID, static_cast<int>(udwChannel), 0);
        storeLastError(udwRet);
        return false;
    }
    target.stOpenUrl = loginStreamUrl(target.stLogin, target.strUrl);
    return true;
}

// Registers a session and opens it with the mode: the session, still held
// by the export (which hands it over once it has set it up). Empty, with
// the handle erased and the code stored, when the open fails. pszOpenFail
// takes (code, user handle).
MediaOpening openVoice(const ExportSite &site, const MediaSetup &setup, const std::string &strUrl, uint32_t udwMode,
                       const char *pszOpenFail, void *lpUserID, uint32_t udwVoiceOption = 1)
{
    MediaOpening media = registerMedia(site, setup);
    if (!media) {
        return media;
    }
    media->setVoiceInputOption(udwVoiceOption);
    int32_t dwRet = media->openUrlForVoiceCom(strUrl, udwMode);
    if (dwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, pszOpenFail, static_cast<int>(dwRet), lpUserID);
        media.fail(static_cast<uint32_t>(dwRet));
    }
    return media;
}

// The stop of every voice export. A session of another kind is closed as
// its kind wants, so that no stream of it is left running.
BOOL stopVoice(const ExportSite &site, void *lpPlayHandle, const char *pszSucceed)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = takeMedia(site, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    const uint32_t udwKind = pMedia->getMediaKind();
    if (udwKind == kMediaVoiceTalk || udwKind == kMediaVoiceInput || udwKind == kMediaNone) {
        pMedia->closeUrlForVoiceCom();
    } else {
        pMedia->closeMedia();
    }
    logAt(site, LOG_LEVEL_INF, pszSucceed, lpPlayHandle);
    releaseObject(pMedia);
    return TRUE;
}

OvraBroadcastChnList toOvra(const BroadcastChnList &stList)
{
    OvraBroadcastChnList stOut;
    stOut.dwNum = stList.udwNum > static_cast<UINT32>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(stList.udwNum);
    stOut.pstChannels = reinterpret_cast<OvraBroadcastChnEntry *>(stList.pstChnInfo);
    return stOut;
}

// The three group exports: the session's group and device, one request.
template <typename Op>
BOOL groupCall(const ExportSite &site, void *lpPlayHandle, const ArgCheck &record, Op &&op)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG_TEXT(lpPlayHandle, "Invalid param, lpPlayHandle: %p"), record})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(site, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    const uint32_t udwGroupID = pMedia->getBroadcastGroupID();
    void *lpUserID = pMedia->getUserID();
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        releaseObject(pMedia);
        return FALSE;
    }
    const uint32_t udwRet = op(*pDevice, udwGroupID);
    releaseObject(pDevice);
    releaseObject(pMedia);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Failed, retcode: %d, broadcast groupID: %d, userID: %p", static_cast<int>(udwRet),
              static_cast<int>(udwGroupID), lpUserID);
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- voice talk and input

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartVoiceCom(LPVOID lpUserID, UINT32 dwChannelID,
                                                     KORVAL_DecodeAudioDataCallBack_PF cbPlayDecodeAudioCallBack,
                                                     LPVOID lpUserData)
{
    const ExportSite site = KV_SITE;
    VoiceTarget target;
    if (!talkTarget(site, lpUserID, kNoDeviceFmt, dwChannelID,
                    "Get stream url fail, retcode :%d, userID : %p, chl : %d", target)) {
        return nullptr;
    }
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwDevType = target.stLogin.m_udwDevType;
    setup.udwChannel = dwChannelID;
    setup.udwKind = kMediaVoiceTalk;
    MediaOpening media = openVoice(site, setup, target.stOpenUrl, kModeTalk,
                                   "Open url fail, retcode : %d, userID : %p", lpUserID);
    if (!media) {
        return nullptr;
    }
    media->setPlayDecodeAudioCB(reinterpret_cast<MediaCallBackFn>(cbPlayDecodeAudioCallBack), 1, lpUserData);
    CNetMedia *pMedia = media.hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, chl : %d, play handle : %p, userID : %p", static_cast<int>(dwChannelID),
          static_cast<void *>(pMedia), lpUserID);
    return pMedia;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartInputVoiceSrv(LPVOID lpUserID, UINT32 dwChannelID)
{
    const ExportSite site = KV_SITE;
    VoiceTarget target;
    if (!talkTarget(site, lpUserID, kNoDeviceFmt, dwChannelID,
                    "Get stream url fail,retcode:%d, userID : %p, chl : %d", target)) {
        return nullptr;
    }
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwDevType = target.stLogin.m_udwDevType;
    setup.udwChannel = dwChannelID;
    setup.udwKind = kMediaVoiceInput;
    CNetMedia *pMedia =
        openVoice(site, setup, target.stOpenUrl, kModeInput, "Open url fail, retcode : %d", lpUserID).hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, UserID :%p, play handle : %p", lpUserID, static_cast<void *>(pMedia));
    return pMedia;
}

// The URL and the record are refused when null, as every other required
// argument is.
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartInputVoiceSrv_V30(LPVOID lpUserID, const CHAR *pszUrl,
                                                              InputVoiceSrvInfo *pstInputVoiceSrvInfo)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(pszUrl), KV_ARG(pstInputVoiceSrvInfo)})) {
        return nullptr;
    }
    VoiceTarget target;
    if (askDevice(site, lpUserID, kNoDeviceFmt, nullptr, 0, target) != 0) {
        return nullptr;
    }
    target.strUrl = pszUrl;
    target.stOpenUrl = loginStreamUrl(target.stLogin, target.strUrl);
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwChannel = pstInputVoiceSrvInfo->dwChannelID;
    setup.udwKind = kMediaVoiceInput;
    CNetMedia *pMedia = openVoice(site, setup, target.stOpenUrl, kModeInput, "Open url fail, retcode : %d", lpUserID,
                                  pstInputVoiceSrvInfo->dwVoiceOption)
                            .hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "succeed, UserID :%p, chl : %d, play handle : %p", lpUserID,
          static_cast<int>(pstInputVoiceSrvInfo->dwChannelID), static_cast<void *>(pMedia));
    return pMedia;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAudioTalkURL(LPVOID lpUserID, UINT32 dwChannelID, CHAR *pcAudioTalkURL)
{
    const ExportSite site = KV_SITE;
    std::string strUrl;
    BOOL bOk = deviceCallAs(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pcAudioTalkURL)},
        [&](CVudAdaice &dev) { return dev.getAudioComUrl(dwChannelID, strUrl); },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "Get url fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwCode),
                  lpUserID, static_cast<int>(dwChannelID));
        });
    if (bOk) {
        snprintf(pcAudioTalkURL, KORVAL_AUDIO_TALK_URL_LEN, "%s", strUrl.c_str());
    }
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopVoiceCom(LPVOID lpPlayHandle)
{
    return stopVoice(KV_SITE, lpPlayHandle, "Succeed, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopInputVoiceSrv(LPVOID lpPlayHandle)
{
    return stopVoice(KV_SITE, lpPlayHandle, "Succeed, play handle :%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_InputVoiceData(LPVOID lpPlayHandle, UCHAR *lpDataBuf, UINT32 dwDataLen,
                                                    VoiceDataParam *pstVoiceParam)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(lpDataBuf), KV_ARG(pstVoiceParam)},
                     [&](CNetMedia &m) {
                         const uint32_t adwParam[3] = {pstVoiceParam->udwDataType, pstVoiceParam->udwReserved1,
                                                       pstVoiceParam->udwReserved2};
                         return static_cast<uint32_t>(m.inputVoiceData(lpDataBuf, dwDataLen, adwParam));
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetParseVoiceDataCB(LPVOID lpPlayHandle,
                                                         KORVAL_ParseVoiceDataCallBack_PF cbParseVoiceDataCallBack,
                                                         UINT32 dwFlag, LPVOID lpUserData)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(
            m.setParseVoiceDataCB(reinterpret_cast<MediaCallBackFn>(cbParseVoiceDataCallBack), dwFlag, lpUserData));
    });
}

// ---------------------------------------------------------------- voice broadcast

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_CreateVoiceBroadcastGroup(LPVOID lpUserID, BroadcastChnList *pstChnList)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
                          KV_ARG_TEXT(pstChnList, "Invalid param, pstChnList: %p")})) {
        return nullptr;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    const OvraBroadcastChnList stList = toOvra(*pstChnList);
    std::string strUrl;
    uint32_t udwGroupID = 0;
    uint32_t udwRet = pDevice->getVoiceBroadcastInfo(&stList, strUrl, &udwGroupID);
    releaseObject(pDevice);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Get stream url fail, retcode :%d, userID : %p", static_cast<int>(udwRet), lpUserID);
        storeLastError(udwRet);
        return nullptr;
    }
    MediaSetup setup;
    setup.lpUserID = lpUserID;
    setup.udwDevType = stLogin.m_udwDevType;
    MediaOpening media = registerMedia(site, setup);
    if (!media) {
        return nullptr;
    }
    media->setBroadcastGroupID(udwGroupID);
    int32_t dwRet = media->openUrlForVoiceCom(loginStreamUrl(stLogin, strUrl), kModeBroadcast);
    if (dwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Open url fail, retcode : %d, userID : %p", static_cast<int>(dwRet), lpUserID);
        return media.fail(static_cast<uint32_t>(dwRet));
    }
    CNetMedia *pMedia = media.hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, group ID : %d, play handle : %p, userID : %p", static_cast<int>(udwGroupID),
          static_cast<void *>(pMedia), lpUserID);
    return pMedia;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartVoiceBroadcast(LPVOID lpUserID, UINT32 dwChannelID)
{
    const ExportSite site = KV_SITE;
    VoiceTarget target;
    if (!talkTarget(site, lpUserID, "Not find the device", dwChannelID,
                    "Get stream url fail, retcode : %d, userID : %p, chl : %d, stream type : %d", target)) {
        return nullptr;
    }
    MediaSetup setup;
    setup.udwDevType = target.stLogin.m_udwDevType;
    MediaOpening media =
        openVoice(site, setup, target.stOpenUrl, kModeBroadcast, "Open url fail, retcode : %d", lpUserID);
    if (!media) {
        return nullptr;
    }
    media->setUserID(lpUserID);
    media->setChannel(dwChannelID);
    CNetMedia *pMedia = media.hand();
    if (pMedia == nullptr) {
        return nullptr;
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, UserID :%p, chl : %d,  play handle : %p", lpUserID,
          static_cast<int>(dwChannelID), static_cast<void *>(pMedia));
    return pMedia;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopVoiceBroadcast(LPVOID lpPlayHandle)
{
    return stopVoice(KV_SITE, lpPlayHandle, "Succeed, play handle :%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVoiceBroadcastChlStatus(LPVOID lpPlayHandle,
                                                                BroadcastGroupStatus *pstGroupInfo)
{
    return groupCall(KV_SITE, lpPlayHandle, KV_ARG_TEXT(pstGroupInfo, "Invalid param, pstGroupInfo: %p"),
                     [&](CVudAdaice &dev, uint32_t udwGroupID) {
                         OvraBroadcastGroupState stState{};
                         uint32_t udwRet = dev.getVoiceBroadcastChlStatus(udwGroupID, &stState);
                         if (udwRet == 0) {
                             const uint32_t udwNum =
                                 stState.udwNum < KORVAL_BROADCAST_GROUP_MAX ? stState.udwNum : KORVAL_BROADCAST_GROUP_MAX;
                             pstGroupInfo->udwNum = udwNum;
                             memcpy(pstGroupInfo->astChnStatus, stState.astChannels, udwNum * sizeof(BroadcastChnStatus));
                         }
                         return udwRet;
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVoiceBroadcastGroup(LPVOID lpPlayHandle,
                                                               BroadcastGroupModifyInfo *pstModifyInfo)
{
    return groupCall(KV_SITE, lpPlayHandle, KV_ARG_TEXT(pstModifyInfo, "Invalid param, pstModifyInfo: %p"),
                     [&](CVudAdaice &dev, uint32_t udwGroupID) {
                         OvraBroadcastChnList stAdd{};
                         OvraBroadcastChnList stDel{};
                         OvraBroadcastModify stModify{nullptr, nullptr};
                         if (pstModifyInfo->pstAddChnList != nullptr) {
                             stAdd = toOvra(*pstModifyInfo->pstAddChnList);
                             stModify.pstAddList = &stAdd;
                         }
                         if (pstModifyInfo->pstDeleteChnList != nullptr) {
                             stDel = toOvra(*pstModifyInfo->pstDeleteChnList);
                             stModify.pstDeleteList = &stDel;
                         }
                         return dev.modifyVoiceBroadcastGroup(udwGroupID, &stModify);
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVoiceBroadcastStatus(LPVOID lpPlayHandle, BroadcastCtrlInfo *pstCtrlInfo)
{
    return groupCall(KV_SITE, lpPlayHandle, KV_ARG_TEXT(pstCtrlInfo, "Invalid param, pstCtrlInfo: %p"),
                     [&](CVudAdaice &dev, uint32_t udwGroupID) {
                         const OvraBroadcastCtrl stCtrl{pstCtrlInfo->dwChannelID, pstCtrlInfo->dwStatus};
                         return dev.modifyVoiceBroadcastStatus(udwGroupID, &stCtrl);
                     });
}
