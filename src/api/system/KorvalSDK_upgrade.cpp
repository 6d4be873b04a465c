// Upgrade and configuration-file exports: new firmware, upgrades of the
// device or of its channels with their task number, firmware uploads, the
// upgrade progress, and the configuration file and its key.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/export_find_fields.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

// The task number into the caller's buffer of KORVAL_UPGRADE_TASK_NO_LEN
// bytes, terminated; an empty one leaves the buffer as it was. A longer one
// would be another task once cut, so it is not handed out.
uint32_t handOverTaskNo(const ExportSite &site, const std::string &strTaskNo, CHAR *pszTaskNo)
{
    if (strTaskNo.empty()) {
        return 0;
    }
    if (strTaskNo.size() >= KORVAL_UPGRADE_TASK_NO_LEN) {
        logAt(site, LOG_LEVEL_ERR, "Task number of %zu characters does not fit, need more memory", strTaskNo.size());
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    std::memcpy(pszTaskNo, strTaskNo.c_str(), strTaskNo.size() + 1);
    return 0;
}

// The exports that hand a path or a key to one operation.
template <typename Op>
BOOL textCall(const ExportSite &site, LPVOID lpUserID, const CHAR *pszText, const char *pszTextCheck, Op &&op)
{
    return deviceCall(site, lpUserID, {KV_ARG(lpUserID), KV_ARG_TEXT(pszText, pszTextCheck)},
                      [&](CVudAdaice &dev) { return op(dev, pszText); });
}

}  // namespace

// ---------------------------------------------------------------- upgrade

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUpgradeInfo(LPVOID lpUserID, UINT32 udwUpgradeTarget,
                                                     UpgradeInfo *pstUpgradeInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUpgradeInfo)},
                      [&](CVudAdaice &dev) { return dev.getUpgradeInfo(udwUpgradeTarget, pstUpgradeInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_UpgradeDevice(LPVOID lpUserID, UINT32 udwUpgradeType, CHAR *pszTaskNo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszTaskNo)}, [&](CVudAdaice &dev) {
        std::string strTaskNo;
        uint32_t udwRet = dev.upgradeDevice(udwUpgradeType, strTaskNo);
        return udwRet != 0 ? udwRet : handOverTaskNo(KV_SITE, strTaskNo, pszTaskNo);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_UploadDeviceFirmware(LPVOID lpUserID, const CHAR *pszFirmwarePath,
                                                           const CHAR *pszTaskNo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszFirmwarePath), KV_ARG(pszTaskNo)},
                      [&](CVudAdaice &dev) { return dev.uploadDeviceFirmware(pszFirmwarePath, pszTaskNo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_UpgradeDeviceChl(LPVOID lpUserID, const UpgradeChlInfo *pstUpgradeInfo,
                                                       CHAR *pszTaskNo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUpgradeInfo), KV_ARG(pszTaskNo)},
                      [&](CVudAdaice &dev) {
                          std::string strTaskNo;
                          uint32_t udwRet = dev.upgradeDeviceChl(pstUpgradeInfo, strTaskNo);
                          return udwRet != 0 ? udwRet : handOverTaskNo(KV_SITE, strTaskNo, pszTaskNo);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUpgradeStatus(LPVOID lpUserID, UINT32 udwChannelID,
                                                       UpgradeStatus *pstUpgradeStatus)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstUpgradeStatus)},
        [&](CVudAdaice &dev) { return dev.getUpgradeStatusByChl(udwChannelID, pstUpgradeStatus); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwResult),
                  lpUserID, static_cast<int>(udwChannelID));
        });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindUpgradeStatus(LPVOID lpUserID)
{
    FindTexts texts;
    texts.pszNullList = "pUpgradeStatusQryList null point, userID : %p";
    texts.pszSucceed = nullptr;
    return findList<CUpgradeStatusQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CUpgradeStatusQryList &list) { return dev.getUpgradeStatusList(&list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextUpgradeStatus(LPVOID lpFindHandle, UpgradeStatus *pstUpgradeStatus)
{
    return findNextFields<CUpgradeStatusQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstUpgradeStatus)}, pstUpgradeStatus,
        [](UpgradeStatus &stTo, const UpgradeStatus &stFrom) {
            // The reserved bytes stay the caller's.
            stTo.dwStatus = stFrom.dwStatus;
            stTo.dwPercent = stFrom.dwPercent;
            stTo.dwChannelID = stFrom.dwChannelID;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseUpgradeStatus(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- configuration file

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetConfigFile(LPVOID lpUserID, const CHAR *pszConfigPath)
{
    return textCall(KV_SITE, lpUserID, pszConfigPath, "Invalid param, pszConfigPath : %p",
                    [](CVudAdaice &dev, const char *psz) { return dev.getConfigFile(psz); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConfigFile(LPVOID lpUserID, const CHAR *pszConfigPath)
{
    return textCall(KV_SITE, lpUserID, pszConfigPath, "Invalid param, pszConfigPath : %p",
                    [](CVudAdaice &dev, const char *psz) { return dev.setConfigFile(psz); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetConfigFile_V30(LPVOID lpUserID, const CHAR *pszConfigPath)
{
    return textCall(KV_SITE, lpUserID, pszConfigPath, "Invalid param, pszConfigPath : %p",
                    [](CVudAdaice &dev, const char *psz) { return dev.getConfigFileV30(psz); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConfigFile_V30(LPVOID lpUserID, const CHAR *pszConfigPath)
{
    return textCall(KV_SITE, lpUserID, pszConfigPath, "Invalid param, pszConfigPath : %p",
                    [](CVudAdaice &dev, const char *psz) { return dev.setConfigFileV30(psz); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConfigFileKey(LPVOID lpUserID, const CHAR *pszFileKey)
{
    return textCall(KV_SITE, lpUserID, pszFileKey, "Invalid param, pszFileKey : %p",
                    [](CVudAdaice &dev, const char *psz) { return dev.setConfigFileKey(psz); });
}
