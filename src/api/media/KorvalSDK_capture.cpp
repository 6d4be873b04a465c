// Capture and picture exports: snapshots without a live view, key frames,
// pictures kept on the device and alarms pulled from it.
#include <climits>
#include <cstdio>
#include <string>

#include "KorvalSDK.h"
#include "base/stream_url.h"
#include "src/api/core/export_frame.h"
#include "src/core/stream_credentials.h"

using namespace ns_Velkit;

namespace {

// The snapshot address of a channel's stream; a failure is logged, stored and
// answered false. The capture fetches it at once, so an address the device
// names on another host than the session's is refused (102): the device
// would have the library ask whatever it points at.
bool snapShotUrl(const ExportSite &site, CVudAdaice &dev, void *lpUserID, uint32_t udwChannelID,
                 uint32_t udwStreamType, std::string &strUrl)
{
    uint32_t udwRet = dev.getSnapShotUrl(udwChannelID, udwStreamType, strUrl);
    if (udwRet == 0) {
        DevLoginInfo stLogin;
        dev.getLoginInfo(stLogin);
        if (credentialsGoTo(stLogin, strUrl)) {
            return true;
        }
        logAt(site, LOG_LEVEL_ERR, "Snapshot url is not on the device, userID : %p, chl : %d, url : %s", lpUserID,
              static_cast<int>(udwChannelID), urlForLog(strUrl).c_str());
        storeLastError(KORVAL_E_INVALID_PARAM);
        return false;
    }
    logAt(site, LOG_LEVEL_ERR, "Get Snapshot Url fail, retcode : %d, userID : %p, chl : %d, stream type : %d",
          static_cast<int>(udwRet), lpUserID, static_cast<int>(udwChannelID), static_cast<int>(udwStreamType));
    storeLastError(udwRet);
    return false;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PullAlarm(LPVOID lpUserID, INT32 dwWaitTime, UINT32 *pdwListCnt,
                                                PullAlarmInfo *pstAlarmList)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pdwListCnt), KV_ARG(pstAlarmList)})) {
        return FALSE;
    }
    const int32_t dwCount = static_cast<int32_t>(*pdwListCnt);
    if (!checkArgs(KV_SITE, {KV_ARG_IF(dwCount > 0 && dwWaitTime >= 0,
                                       "Invalid param, list count : %d, wait time : %d", static_cast<int>(dwCount),
                                       static_cast<int>(dwWaitTime))})) {
        return FALSE;
    }
    return deviceCall(KV_SITE, lpUserID, {}, [&](CVudAdaice &dev) {
        uint32_t udwCount = *pdwListCnt;
        uint32_t udwRet = dev.pullAlarm(dwWaitTime, udwCount, pstAlarmList);
        if (udwRet == 0) {
            // Never more than the caller's array holds.
            *pdwListCnt = udwCount < *pdwListCnt ? udwCount : *pdwListCnt;
        }
        return udwRet;
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CaptureNoPreview(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                       const CHAR *pszFileName, UINT32 udwCaptureMode)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszFileName)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    std::string strUrl;
    if (!snapShotUrl(KV_SITE, *pDevice, lpUserID, udwChannelID, udwStreamType, strUrl)) {
        releaseObject(pDevice);
        return FALSE;
    }
    SnapShotRequest stRequest = {};
    snprintf(stRequest.stFile.szURL, sizeof(stRequest.stFile.szURL), "%s", strUrl.c_str());
    snprintf(stRequest.stFile.szFileName, sizeof(stRequest.stFile.szFileName), "%s", pszFileName);
    stRequest.udwCaptureMode = udwCaptureMode;
    uint32_t udwRet = pDevice->saveSnapShotFileByURL(stRequest);
    releaseObject(pDevice);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR,
              "Save Snapshot file fail, retcode : %d, userID : %p, snapUrl : %s, filename : %s, capture mode : %d",
              static_cast<int>(udwRet), lpUserID, stRequest.stFile.szURL, stRequest.stFile.szFileName,
              static_cast<int>(udwCaptureMode));
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CaptureNoPreviewV2(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType,
                                                         UINT32 udwCaptureMode, UINT32 dwBufSize, CHAR *pszPicBuffer,
                                                         UINT32 *pdwPicRealSize)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pszPicBuffer), KV_ARG(pdwPicRealSize)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    std::string strUrl;
    if (!snapShotUrl(KV_SITE, *pDevice, lpUserID, udwChannelID, udwStreamType, strUrl)) {
        releaseObject(pDevice);
        return FALSE;
    }
    uint32_t udwRealSize = 0;
    uint32_t udwRet = pDevice->getSnapShotFileData(strUrl, dwBufSize, pszPicBuffer, udwRealSize);
    releaseObject(pDevice);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR,
              "get Snapshot file data fail, retcode : %d, userID : %p, snapUrl : %s capture mode : %d",
              static_cast<int>(udwRet), lpUserID, strUrl.c_str(), static_cast<int>(udwCaptureMode));
        storeLastError(udwRet);
        return FALSE;
    }
    *pdwPicRealSize = udwRealSize;
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_MakeKeyFrame(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID)})) {
        return FALSE;
    }
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("KORVAL_MakeKeyFrame. Not find the device userID : %p", lpUserID);
        storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
        return FALSE;
    }
    uint32_t udwRet = pDevice->makeKeyFrame(udwChannelID, udwStreamType);
    releaseObject(pDevice);
    if (udwRet != 0) {
        KLOG_ERR("Make key frame fail, retcode : %d, userID : %p, chl : %d, stream type : %d",
                 static_cast<int>(udwRet), lpUserID, static_cast<int>(udwChannelID), static_cast<int>(udwStreamType));
        // The caller learns why, as from every other export.
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSystemPicture(LPVOID lpUserID, const CHAR *pszURL, UINT32 udwBufSize,
                                                       CHAR *pszdata)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszURL), KV_ARG(pszdata)},
                      [&](CVudAdaice &dev) { return dev.getSystemPicture(pszURL, udwBufSize, pszdata); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSystemPicture_V30(LPVOID lpUserID, INT32 dwChannelID, const CHAR *pszURL,
                                                           UINT32 udwBufSize, CHAR *pszdata)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszURL), KV_ARG(pszdata)}, [&](CVudAdaice &dev) {
        // A size beyond the signed range is as large as a buffer can be said to be.
        int32_t dwSize = udwBufSize > INT32_MAX ? INT32_MAX : static_cast<int32_t>(udwBufSize);
        return dev.getSystemPicture_V30(dwChannelID, pszURL, dwSize, reinterpret_cast<uint8_t *>(pszdata));
    });
}
