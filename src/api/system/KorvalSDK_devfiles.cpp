// A video channel's settings, the customisation file, cleaning and shutting
// the device down, file import, cloud unregistration; the scrolling OSD
// text, the SDK's reboot check, the device's audio files and a channel's
// audio output, container formatting, channel synchronisation of managed
// devices and the ONVIF authentication mode.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/api/core/export_rows.h"

using namespace ns_Velkit;

// ---------------------------------------------------------------- video channel, files, clean, shutdown, cloud

KV_CHN_RECORD_ROW(KORVAL_GetVideoChannel, ChannelsBasicInfo *, pstChannelsBasicInfo, getChannel, kFailUserFmt,
                  KV_ROW_CODE)
// The operation takes a copy of the whole record.
KV_DEVICE_ROW(KORVAL_UploadCustomFile, (LPVOID lpUserID, const UploadFileInfo *pstUploadFileInfo),
              (KV_ARG(lpUserID), KV_ARG(pstUploadFileInfo)), uploadCustomFile(UploadFileInfo(*pstUploadFileInfo)),
              kFailUserFmt, KV_ROW_CODE)
KV_PLAIN_ROW(KORVAL_CleanDevConfig, cleanDevConfig, kFailUserFmt, KV_ROW_CODE)
KV_PLAIN_ROW(KORVAL_DeviceShutdown, deviceShutdown, "device shutdown fail, retcode : %d, userID : %p", KV_ROW_CODE)
// Any channel reaches the device; only the path is checked.
KV_DEVICE_ROW(KORVAL_ImportFile, (LPVOID lpUserID, UINT32 udwChannelID, const CHAR *pszFilePath),
              (KV_ARG(lpUserID), KV_ARG(pszFilePath)), importFile(udwChannelID, std::string(pszFilePath)),
              kFailUserFmt, KV_ROW_CODE)
KV_DEVICE_ROW(KORVAL_UnRegCloud, (LPVOID lpUserID, const CHAR *pszUserName), (KV_ARG(lpUserID), KV_ARG(pszUserName)),
              unregistrationCloud(pszUserName), kFailUserFmt, KV_ROW_CODE)

// ---------------------------------------------------------------- OSD, audio, containers, sync, authentication

KV_CHN_SEL_RECORD_ROW(KORVAL_GetScrollOSDContent, udwOSDIndex, MarqueeContentInfo *, pstMarqueeContentInfo,
                      getScrollOSDContent, kFailUserFmt, KV_ROW_CODE)
KV_CHN_SEL_RECORD_ROW(KORVAL_SetScrollOSDContent, udwOSDIndex, const MarqueeContentInfo *, pstMarqueeContentInfo,
                      setScrollOSDContent, kFailUserFmt, KV_ROW_CODE)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ImportAudioFile(LPVOID lpUserID, const CHAR *pszFilePath)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszFilePath)}, [&](CVudAdaice &dev) -> uint32_t {
        char szLocal[kLocalPathSize];
        uint32_t udwRet = localPathArg(KV_SITE, pszFilePath, "pszFilePath", szLocal);
        return udwRet != 0 ? udwRet : dev.importAudioFile(szLocal);
    });
}

KV_VALUE_ROW(KORVAL_DeleteAudioFile, udwAudioFileID, deleteAudioFile, kFailUserFmt, KV_ROW_CODE)
KV_CHN_RECORD_ROW(KORVAL_GetAudioOutputCfg, AudioOutputCfg *, pstAudioOutputCfg, getAudioOutputCfg, kFailUserFmt,
                  KV_ROW_CODE)
KV_CHN_RECORD_ROW(KORVAL_SetAudioOutputCfg, const AudioOutputCfg *, pstAudioOutputCfg, setAudioOutputCfg,
                  kFailUserFmt, KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_FormatContainers, const ContainerList *, pstContainerList, formatContainers, kFailUserFmt,
              KV_ROW_CODE)
KV_RECORD_ROW(KORVAL_SyncDeviceChlInfo, const DevIDList *, pstDevIDList, syncDevChlInfo, kFailUserFmt, KV_ROW_CODE)
KV_CHN_RECORD_ROW(KORVAL_GetAuthModeInfo, UINT32 *, pdwAuthMode, getAuthModeInfo, kFailUserFmt, KV_ROW_CODE)
// Any mode goes to the device unchecked.
KV_CHN_VALUE_ROW(KORVAL_SetAuthModeInfo, udwAuthMode, setAuthModeInfo, kFailUserFmt, KV_ROW_CODE)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSDKConfig(const SDKConfig *pstSDKConfig)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pstSDKConfig)})) {
        return FALSE;
    }
    // Logins read it under the same lock: each sees the old or the new value.
    s_pSingleObj->setSDKConfigWord(pstSDKConfig->udwRebootCheck);
    return TRUE;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAudioFileList(LPVOID lpUserID, UINT32 *pudwFileNum)
{
    FindTexts texts;
    texts.pszNullList = "Invalid param, pList: %p";
    texts.pszFail = "Fail, retcode : %d, UserID : %p";
    texts.pszSucceed = "succeed, find handle : %p";
    // The device writes the count: a null one is refused before anything is asked.
    return findList<CAudioFileInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"), KV_ARG(pudwFileNum)},
        [&](CVudAdaice &dev, CAudioFileInfoQryList &list) { return dev.getAudioFile(pudwFileNum, &list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAudioFileInfo(LPVOID lpFindHandle, AudioFileInfo *pstAudioFileInfo)
{
    return findNext<CAudioFileInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAudioFileInfo)},
                                           pstAudioFileInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAudioFileList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}
