// A video channel's settings, the customisation file, cleaning and shutting
// the device down, file import, cloud unregistration; the scrolling OSD
// text, the SDK's process-wide settings, the device's audio files and a channel's
// audio output, container formatting, channel synchronisation of managed
// devices and the ONVIF authentication mode.
#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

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

namespace {

constexpr uint32_t kMaxAlarmListenSenders = 1024;

// "a.b.c.d" or "a.b.c.d/n" (n 0 to 32), the address bits past the prefix
// dropped; false for any other text.
bool parseSenderRange(const AlarmListenSender &stSender, CSingleObject::SenderRange &stRange)
{
    std::string strText(stSender.szAddress, strnlen(stSender.szAddress, sizeof(stSender.szAddress)));
    uint32_t udwPrefix = 32;
    size_t slash = strText.find('/');
    if (slash != std::string::npos) {
        std::string strPrefix = strText.substr(slash + 1);
        if (strPrefix.empty() || strPrefix.size() > 2 ||
            strPrefix.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        udwPrefix = static_cast<uint32_t>(std::stoul(strPrefix));
        strText.resize(slash);
    }
    struct in_addr stAddr = {};
    if (udwPrefix > 32 || ::inet_pton(AF_INET, strText.c_str(), &stAddr) != 1) {
        return false;
    }
    stRange.udwMask = udwPrefix == 0 ? 0 : ~0u << (32 - udwPrefix);
    stRange.udwNet = ntohl(stAddr.s_addr) & stRange.udwMask;
    return true;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSDKConfig(const SDKConfig *pstSDKConfig)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pstSDKConfig)})) {
        return FALSE;
    }
    uint32_t udwNum = pstSDKConfig->udwAlarmListenSenderNum;
    const AlarmListenSender *pstList = pstSDKConfig->pstAlarmListenSenderList;
    if (!checkArgs(KV_SITE, {KV_ARG_IF(udwNum <= kMaxAlarmListenSenders && (udwNum == 0 || pstList != nullptr),
                                       "Invalid param, alarm listen senders : %u at %p", udwNum,
                                       static_cast<const void *>(pstList))})) {
        return FALSE;
    }
    // The whole record is checked before anything changes.
    std::vector<CSingleObject::SenderRange> vecRanges(udwNum);
    for (uint32_t i = 0; i < udwNum; ++i) {
        bool bOk = parseSenderRange(pstList[i], vecRanges[i]);
        if (!checkArgs(KV_SITE, {KV_ARG_IF(bOk, "Invalid param, alarm listen sender %u : %.64s", i,
                                           pstList[i].szAddress)})) {
            return FALSE;
        }
    }
    // Logins read it under the same lock: each sees the old or the new value.
    s_pSingleObj->setSDKConfigWord(pstSDKConfig->udwRebootCheck);
    s_pSingleObj->setAlarmListenSenders(std::move(vecRanges));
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
