// Statistics, local recording, capture and picture controls of a play
// handle: each export one player call on the session's port.
#include <cstring>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "src/api/core/export_frame.h"
#include "src/media/NetMedia.h"

using namespace ns_Velkit;

namespace {

constexpr int32_t kZoomMax = 10000;

template <typename Op>
BOOL portCall(const ExportSite &site, void *lpPlayHandle, std::initializer_list<ArgCheck> args, Op &&op)
{
    return mediaCall(site, lpPlayHandle, args,
                     [&](CNetMedia &media) { return static_cast<uint32_t>(op(media)); });
}

bool zoomInRange(int32_t v)
{
    return v >= 0 && v <= kZoomMax;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SaveRealData(LPVOID lpPlayHandle, const CHAR *pszSaveFileName,
                                                   UINT32 dwFormat)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle), KV_ARG(pszSaveFileName)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    char szFile[kMediaFileNameSize] = {};
    uint32_t udwRet = KORVAL_E_INVALID_PARAM;
    if (toLocalFileName(pszSaveFileName, szFile)) {
        udwRet = static_cast<uint32_t>(pMedia->startRecord(szFile, dwFormat));
    }
    releaseObject(pMedia);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Save real data fail, retcode : %d, play handle : %p, file name : %s, format : %d",
              static_cast<int>(udwRet), lpPlayHandle, szFile, static_cast<int>(dwFormat));
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopSaveRealData(LPVOID lpPlayHandle)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [](CNetMedia &m) { return m.stopRecord(); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetBitRate(LPVOID lpPlayHandle, UINT32 *pdwBitRate)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwBitRate)},
                    [&](CNetMedia &m) { return m.getBitRate(pdwBitRate); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFrameRate(LPVOID lpPlayHandle, UINT32 *pdwFrameRate)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwFrameRate)},
                    [&](CNetMedia &m) { return m.getFrameRate(pdwFrameRate); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoEncodeFmt(LPVOID lpPlayHandle, UINT32 *pdwVideoEncodeFmt)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG_SILENT(pdwVideoEncodeFmt)},
                    [&](CNetMedia &m) { return m.getVideoCode(pdwVideoEncodeFmt); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetResolution(LPVOID lpPlayHandle, UINT32 *pdwWidth, UINT32 *pdwHeight)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwWidth), KV_ARG(pdwHeight)},
                    [&](CNetMedia &m) { return m.getPicSize(pdwWidth, pdwHeight); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetLostPacketRate(LPVOID lpPlayHandle, UINT32 *pulRecvPktNum,
                                                        UINT32 *pulLostPktNum)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pulRecvPktNum), KV_ARG(pulLostPktNum)},
                    [&](CNetMedia &m) { return m.getLostPacketRate(pulRecvPktNum, pulLostPktNum); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetLostPacketRate(LPVOID lpPlayHandle)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
                    [](CNetMedia &m) { return m.resetLostPacketRate(); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CapturePicture(LPVOID lpPlayHandle, const CHAR *pszFileName,
                                                     UINT32 dwCaptureMode)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle), KV_ARG(pszFileName)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    uint32_t udwRet = static_cast<uint32_t>(pMedia->capturePicture(pszFileName, dwCaptureMode));
    releaseObject(pMedia);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, play handle : %p, filename : %s, capture mode : %d",
              static_cast<int>(udwRet), lpPlayHandle, pszFileName, static_cast<int>(dwCaptureMode));
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRenderScale(LPVOID lpPlayHandle, UINT32 dwRenderScale)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    uint32_t udwRet = static_cast<uint32_t>(pMedia->renderScale(dwRenderScale));
    releaseObject(pMedia);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, play handle : %p, render scale : %d",
              static_cast<int>(udwRet), lpPlayHandle, static_cast<int>(dwRenderScale));
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoEffect(LPVOID lpPlayHandle, VideoEffectInfo *pstImageInfo)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstImageInfo)}, [&](CNetMedia &m) {
        int32_t adwValues[5] = {};
        int32_t dwRet = m.getVideoEffect(adwValues);
        if (dwRet == 0) {
            pstImageInfo->dwAdjust1 = adwValues[0];
            pstImageInfo->dwAdjust2 = adwValues[1];
            pstImageInfo->dwAdjust3 = adwValues[2];
            pstImageInfo->dwAdjust4 = adwValues[3];
            pstImageInfo->dwAdjust5 = adwValues[4];
        }
        return dwRet;
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoEffect(LPVOID lpPlayHandle, const VideoEffectInfo *pstImageInfo)
{
    return portCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstImageInfo)}, [&](CNetMedia &m) {
        const int32_t adwValues[5] = {pstImageInfo->dwAdjust1, pstImageInfo->dwAdjust2, pstImageInfo->dwAdjust3,
                                      pstImageInfo->dwAdjust4, pstImageInfo->dwAdjust5};
        return m.setVideoEffect(adwValues);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDigitalZoom(LPVOID lpPlayHandle, LPVOID hWnd, const ZoomRect *pstZoomRect)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle), KV_ARG(hWnd)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    const uintptr_t hWindow = reinterpret_cast<uintptr_t>(hWnd);
    uint32_t udwRet = 0;
    if (pstZoomRect == nullptr) {
        udwRet = static_cast<uint32_t>(pMedia->closeDigitalZoom(hWindow));
    } else {
        const ZoomRect stRect = *pstZoomRect;
        const bool bOk = zoomInRange(stRect.dwBottom) && zoomInRange(stRect.dwLeft) && zoomInRange(stRect.dwRight) &&
                         zoomInRange(stRect.dwTop) && stRect.dwBottom >= stRect.dwTop &&
                         stRect.dwRight >= stRect.dwLeft;
        if (!bOk) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Invalid param, dwBottom : %d, dwLeft : %d, dwRight : %d, dwTop : %d",
                  static_cast<int>(stRect.dwBottom), static_cast<int>(stRect.dwLeft),
                  static_cast<int>(stRect.dwRight), static_cast<int>(stRect.dwTop));
            releaseObject(pMedia);
            storeLastError(KORVAL_E_INVALID_PARAM);
            return FALSE;
        }
        const int32_t aRect[4] = {stRect.dwLeft, stRect.dwTop, stRect.dwRight, stRect.dwBottom};
        udwRet = static_cast<uint32_t>(pMedia->setDigitalZoom(hWindow, aRect));
    }
    releaseObject(pMedia);
    return finishCall(KV_SITE, udwRet, kFailPlayFmt, lpPlayHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPictureFluency(LPVOID lpPlayHandle, UINT32 dwFluency)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMedia(KV_SITE, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    uint32_t udwRet = static_cast<uint32_t>(pMedia->setPictureFluency(dwFluency));
    releaseObject(pMedia);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Set picture fluency, retcode : %d, play handle : %p, fluency : %d",
              static_cast<int>(udwRet), lpPlayHandle, static_cast<int>(dwFluency));
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetNetAdjustParam(LPVOID lpPlayHandle, UINT32 dwAdjustParam1,
                                                        UINT32 dwAdjustParam2)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CNetMedia &m) { return static_cast<uint32_t>(m.setNetAdjustParam(dwAdjustParam1, dwAdjustParam2)); },
        "Set Net Adjust Param fail, retcode : %d, play handle : %p");
}
