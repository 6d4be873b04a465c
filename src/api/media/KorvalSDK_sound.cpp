// Sound and microphone of a play handle, and the player's feature switches
// (per play handle and process-wide).
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/api/media/media_road.h"
#include "src/media/NetMedia.h"

using namespace ns_Velkit;

namespace {

constexpr int32_t kVolumeMin = 0;
constexpr int32_t kVolumeMax = 255;

bool volumeOk(INT32 dwVolume)
{
    return dwVolume >= kVolumeMin && dwVolume <= kVolumeMax;
}

// The failure record "text" with (code, handle).
auto failWith(const ExportSite &site, const char *pszText, void *lpPlayHandle)
{
    return [&site, pszText, lpPlayHandle](uint32_t udwCode) {
        logAt(site, LOG_LEVEL_ERR, pszText, static_cast<int>(udwCode), lpPlayHandle);
    };
}

}  // namespace

// ---------------------------------------------------------------- sound and microphone

KORVAL_API BOOL KORVAL_STDCALL KORVAL_OpenMic(LPVOID lpPlayHandle)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [](CNetMedia &m) {
        return static_cast<uint32_t>(m.openMic());
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CloseMic(LPVOID lpPlayHandle)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [](CNetMedia &m) { return static_cast<uint32_t>(m.closeMic()); },
        "Close Mic fail, retcode : %d, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_MicVolumeControl(LPVOID lpPlayHandle, INT32 dwVolume)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle,
        {KV_ARG(lpPlayHandle), KV_ARG_IF(volumeOk(dwVolume), "Invalid param, dwVolume( %d ~ %d) : %d", kVolumeMin,
                                         kVolumeMax, static_cast<int>(dwVolume))},
        [&](CNetMedia &m) { return m.setMicVolume(static_cast<uint32_t>(dwVolume)); },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, play handle : %p, volume : %d", static_cast<int>(udwCode),
                  lpPlayHandle, static_cast<int>(dwVolume));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMicVolume(LPVOID lpPlayHandle, UINT32 *pdwVolume)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwVolume)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.getMicVolume(pdwVolume));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_OpenSound(LPVOID lpPlayHandle)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [](CNetMedia &m) {
        return static_cast<uint32_t>(m.openSound());
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CloseSound(LPVOID lpPlayHandle)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [](CNetMedia &m) {
        return static_cast<uint32_t>(m.closeSound());
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SoundVolumeControl(LPVOID lpPlayHandle, INT32 dwVolume)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle,
        {KV_ARG(lpPlayHandle), KV_ARG_IF(volumeOk(dwVolume), "Invalid param, dwVolume(%d - %d) : %d", kVolumeMin,
                                         kVolumeMax, static_cast<int>(dwVolume))},
        [&](CNetMedia &m) { return m.setSoundVolume(static_cast<uint32_t>(dwVolume)); },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, play handle : %p, volume : %d", static_cast<int>(udwCode),
                  lpPlayHandle, static_cast<int>(dwVolume));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSoundVolume(LPVOID lpPlayHandle, UINT32 *pdwVolume)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwVolume)},
        [&](CNetMedia &m) { return static_cast<uint32_t>(m.getSoundVolume(pdwVolume)); },
        "Get Sound Volume fail, retcode : %d, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetMuteStatus(LPVOID lpPlayHandle, UINT32 bMute)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.setMuteStatus(bMute));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMuteStatus(LPVOID lpPlayHandle, UINT32 *pbMute)
{
    return mediaCall(KV_SITE, lpPlayHandle,
                     {KV_ARG(lpPlayHandle), KV_ARG_TEXT(pbMute, "nvalid param, pbMute : %p")},
                     [&](CNetMedia &m) { return static_cast<uint32_t>(m.getMuteStatus(pbMute)); });
}

// ---------------------------------------------------------------- switches of a play handle

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIVAEnable(LPVOID lpPlayHandle, BOOL bEnable)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return static_cast<uint32_t>(m.setIVAEnable(static_cast<uint32_t>(bEnable))); },
        "Fail, retcode : %d");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIVAShowParamEx(LPVOID lpPlayHandle, UINT32 udwShowParam, UINT32 udwExtParam)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return m.setIVAShowParamEx(udwShowParam, udwExtParam); },
        failWith(site, "set iva show param fail, retcode : %d, play handle : %p", lpPlayHandle),
        "Success, PlayHandle:%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableTargetTag(LPVOID lpPlayHandle, TargetTagInfo *pstTargetTagInfo)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstTargetTagInfo)},
        [&](CNetMedia &m) {
            const uint32_t adwTag[3] = {pstTargetTagInfo->udwEnable, pstTargetTagInfo->udwTagType,
                                        pstTargetTagInfo->udwReserved};
            return m.enabledTargetTag(adwTag);
        },
        failWith(site, "enabled target tag fail, retcode : %d, play handle : %p", lpPlayHandle),
        "Success, PlayHandle:%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableIVAOsd(LPVOID lpPlayHandle, BOOL bEnable)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return m.enabledIVAOsd(static_cast<uint32_t>(bEnable)); },
        failWith(site, "enabled iva osd fail, retcode : %d, play handle : %p", lpPlayHandle),
        "Success, PlayHandle:%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_IsFishEyeStream(LPVOID lpPlayHandle, UINT32 *pbFishEyeStream)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pbFishEyeStream)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.isFishEyeStream(pbFishEyeStream));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFishEyeParam(LPVOID lpPlayHandle, PointInfo *pstCenterPoint,
                                                     UINT32 *pudwRadius, LPVOID lpExtParam)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstCenterPoint), KV_ARG(pudwRadius)},
                     [&](CNetMedia &m) {
                         return static_cast<uint32_t>(m.getFishEyeParam(&pstCenterPoint->dwX, &pstCenterPoint->dwY,
                                                                        pudwRadius, lpExtParam));
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPtzDisplayMode(LPVOID lpPlayHandle, UINT32 dwDisplayMode)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.setPtzDisplayMode(dwDisplayMode));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPtzAndFixMode(LPVOID lpPlayHandle, UINT32 dwPtzMode, UINT32 dwInstallMode)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.setPtzAndFixMode(dwPtzMode, dwInstallMode));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPtzAndFixMode(LPVOID lpPlayHandle, UINT32 *pdwPtzMode,
                                                      UINT32 *pdwInstallMode)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwPtzMode), KV_ARG(pdwInstallMode)},
                     [&](CNetMedia &m) {
                         return static_cast<uint32_t>(m.getPtzAndFixMode(pdwPtzMode, pdwInstallMode));
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetMouseMoveMode(LPVOID lpPlayHandle, UINT32 udwOperateMode,
                                                      UINT32 udwOperateParam, UINT16 usOperateExtra,
                                                      PointInfo *pstPoint)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstPoint)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(
            m.setMouseMoveMode(udwOperateMode, udwOperateParam, usOperateExtra, pstPoint->dwX, pstPoint->dwY));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableGpuDraw(LPVOID lpPlayHandle, BOOL bEnable)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return static_cast<uint32_t>(m.enableGpuDraw(static_cast<uint32_t>(bEnable))); },
        "Fail, retcode : %d");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDecodeQueueBufferNum(LPVOID lpPlayHandle, UINT32 dwDecodeBufferNum)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.setDecodeQueueBufferNum(dwDecodeBufferNum));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetStatusByType(LPVOID lpPlayHandle, StatusSupportInfo *pstSupportInfo)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstSupportInfo)},
        [&](CNetMedia &m) { return m.getStatusByType(pstSupportInfo->dwType, &pstSupportInfo->dwStatus); },
        failWith(site, "Get Status by type fail, retcode : %d, play handle : %p", lpPlayHandle),
        "Success, PlayHandle:%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRecordSize(LPVOID lpPlayHandle, UINT32 udwFileSize)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    BOOL bOk = mediaCallLogged(
        site, lpPlayHandle, {}, [&](CNetMedia &m) { return m.setRecordSize(udwFileSize); },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, play handle : %p, FileSize : %d",
                  static_cast<int>(udwCode), lpPlayHandle, static_cast<int>(udwFileSize));
        },
        nullptr, " Not find the play handle : %p");
    if (bOk) {
        logAt(site, LOG_LEVEL_INF, "set record size succeed, play handle : %p, FileSize : %d", lpPlayHandle,
              static_cast<int>(udwFileSize));
    }
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledPos(LPVOID lpPlayHandle, BOOL bEnable)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return m.enabledPos(static_cast<uint32_t>(bEnable)); },
        failWith(site, "enabled pos fail, retcode : %d, play handle : %p", lpPlayHandle),
        "enabled pos success, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPosCfgInfo(LPVOID lpPlayHandle, PosCfgInfo *pstPosCfgInfo)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstPosCfgInfo)},
        [&](CNetMedia &m) { return m.setPosCfgInfo(pstPosCfgInfo->audwCfg); },
        failWith(site, "set pos cfg fail, retcode : %d, play handle : %p", lpPlayHandle),
        "success, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTempeParam(LPVOID lpPlayHandle, TempeParam *pstTempePram)
{
    const ExportSite site = KV_SITE;
    return mediaCallLogged(
        site, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstTempePram)},
        [&](CNetMedia &m) { return m.SetTempeType(pstTempePram->dwTempeType); },
        failWith(site, "KORVAL_SetTempeParam fail, retcode : %d, play handle : %p", lpPlayHandle),
        "KORVAL_SetTempeParam Success, PlayHandle:%p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPicQuality(LPVOID lpPlayHandle, UINT32 dwPicQuality)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return static_cast<uint32_t>(m.setPicQuality(dwPicQuality)); }, "Fail, retcode : %d");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPacketCacheFrameNum(LPVOID lpPlayHandle, UINT32 udwFrameNum)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.SetPacketCacheFrameNum(udwFrameNum));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetThermalParam(LPVOID lpPlayHandle, ThermalParam *pstThermalParam)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstThermalParam)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.setThermalParam(pstThermalParam->audwParam));
    });
}

// ---------------------------------------------------------------- process-wide switches

namespace {

// The failure record "text" with the code alone.
auto failCode(const ExportSite &site, const char *pszText)
{
    return [&site, pszText](uint32_t udwCode) { logAt(site, LOG_LEVEL_ERR, pszText, static_cast<int>(udwCode)); };
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIVAShowParam(UINT32 udwShowParam)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {}, [&] { return CNetMedia::setIVAShowParam(udwShowParam); }, failCode(site, "Fail, retcode : %d"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledGPUDecode(BOOL bEnable)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {}, [&] { return CNetMedia::enabledGPUDecode(static_cast<uint32_t>(bEnable)); },
        failCode(site, "retcode : %d"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledGPUDecodeEx(BOOL bEnable, GpuAbleState *pstGpuAbleState)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pstGpuAbleState)},
        [&] { return CNetMedia::enabledGPUDecodeEx(static_cast<uint32_t>(bEnable), pstGpuAbleState->audwState); },
        failCode(site, "Failed,retcode : %d"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRealPlayMemTable(UINT32 udwSystemType, PlayMemTable *pstPlayMemTable)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pstPlayMemTable)},
        [&] {
            uint32_t(*entries)[3] = reinterpret_cast<uint32_t(*)[3]>(pstPlayMemTable->astMemInfo);
            return CNetMedia::getTotalVirtualSize(udwSystemType, &pstPlayMemTable->udwNum, entries);
        },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, system type : %d", static_cast<int>(udwCode),
                  static_cast<int>(udwSystemType));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRsaKey(RsaKeyInfo *pstRsaInfo)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pstRsaInfo)}, [&] { return CNetMedia::setRsaKey(pstRsaInfo); },
        failCode(site, "Fail, retcode : %d"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRsaKey(RsaKeyInfo *pstRsaInfo)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pstRsaInfo)}, [&] { return CNetMedia::getRsaKey(pstRsaInfo); },
        failCode(site, "Fail, retcode : %d"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CorrectFacePic(const CHAR *pcFilePath, const CHAR *pcFacePath,
                                                    LPVOID lpPlayHandle)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pcFilePath), KV_ARG(pcFacePath), KV_ARG(lpPlayHandle)},
        [&] { return CNetMedia::correctFacePic(pcFilePath, pcFacePath, lpPlayHandle); },
        failCode(site, "correct face fail, retcode : %d"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDrawLanguage(UINT32 udwLanguage)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {}, [&] { return CNetMedia::setDrawLanguage(udwLanguage); },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "fail, udwLanguage:%d,retcode : %d", static_cast<int>(udwLanguage),
                  static_cast<int>(udwCode));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FileRemuxing(const CHAR *pcInputUrl, const CHAR *pcOutPutUrl)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pcInputUrl), KV_ARG(pcOutPutUrl)},
        [&] { return CNetMedia::fileRemuxing(pcInputUrl, pcOutPutUrl); },
        failCode(site, "file Remuxing fail, retcode : %d"));
}
