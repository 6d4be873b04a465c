// Device maintenance exports: reboot, factory reset, telnet, device name,
// network protocols, system time, manual recording, recorded days.
#include <string>

#include "KorvalSDK.h"
#include "src/api/export_frame.h"
#include "src/ovra/media_url_records.h"

using namespace ns_Velkit;

namespace {

// The failure text with (code, handle).
#define CFG_FAIL(text) [&](uint32_t udwResult) { logAt(KV_SITE, LOG_LEVEL_ERR, text, static_cast<int>(udwResult), lpUserID); }

// The selector as the device operations read it: the channel.
OvraManualRecordCfg manualRecordOf(const ManualRecordCfg &stCfg)
{
    OvraManualRecordCfg st;
    st.dwChannelID = static_cast<int32_t>(stCfg.udwChannelID);
    return st;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Reboot(LPVOID lpUserID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) {
            std::string strMessage;  // the answer text is not passed on
            return dev.reboot(strMessage);
        },
        "Reboot fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_RestoreConfig(LPVOID lpUserID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.resetSystemFactory(0); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_RestoreConfig_V30(LPVOID lpUserID, UINT32 udwRestoreMode)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.resetSystemFactory(udwRestoreMode); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableTelnet(LPVOID lpUserID, UINT32 udwEnable)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.enableTelnet(udwEnable); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDeviceName(LPVOID lpUserID, const CHAR *pszDeviceName)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszDeviceName)},
        [&](CVudAdaice &dev) { return dev.modifyDeviceName(pszDeviceName); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, device name : %s",
                  static_cast<int>(udwResult), lpUserID, pszDeviceName);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUpnpNatState(LPVOID lpUserID, NatState *pstNatState)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstNatState)},
                      [&](CVudAdaice &dev) { return dev.getUpnpNatState(pstNatState); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetUpnpNatState(LPVOID lpUserID, const NatState *pstNatState)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstNatState)},
                      [&](CVudAdaice &dev) { return dev.setUpnpNatState(pstNatState); });
}

// The two clock exports log a device failure and leave the last error as it
// was; argument and handle failures are stored as everywhere.
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSystemTimeCfg(LPVOID lpUserID, SystemTimeInfo *pstSystemTimeInfo)
{
    uint32_t udwDeviceResult = 0;
    const uint32_t udwBefore = s_pSingleObj != nullptr ? s_pSingleObj->getLastError() : 0;
    BOOL bOk = deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSystemTimeInfo)},
        [&](CVudAdaice &dev) { return udwDeviceResult = dev.getSystemTimeCfg(pstSystemTimeInfo); },
        CFG_FAIL("Fail, retcode : %d, userID : %p"));
    if (!bOk && udwDeviceResult != 0) {
        storeLastError(udwBefore);
    }
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSystemTimeCfg(LPVOID lpUserID, const SystemTimeInfo *pstSystemTimeInfo)
{
    uint32_t udwDeviceResult = 0;
    const uint32_t udwBefore = s_pSingleObj != nullptr ? s_pSingleObj->getLastError() : 0;
    BOOL bOk = deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSystemTimeInfo)},
        [&](CVudAdaice &dev) { return udwDeviceResult = dev.setSystemTimeCfg(pstSystemTimeInfo); },
        CFG_FAIL("Set system time cfg fail, retcode : %d, userID : %p"));
    if (!bOk && udwDeviceResult != 0) {
        storeLastError(udwBefore);
    }
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetManualRecordStatus(LPVOID lpUserID, const ManualRecordCfg *pstManualRecordCfg,
                                                            UINT32 *pudwRecodeStatus)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstManualRecordCfg), KV_ARG(pudwRecodeStatus)},
        [&](CVudAdaice &dev) {
            const OvraManualRecordCfg stCfg = manualRecordOf(*pstManualRecordCfg);
            return dev.getManualRecordStatus(&stCfg, pudwRecodeStatus);
        },
        "Failed, retcode: %d, userID: %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartManualRecord(LPVOID lpUserID, const ManualRecordCfg *pstManualRecordCFG)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstManualRecordCFG)},
                      [&](CVudAdaice &dev) {
                          const OvraManualRecordCfg stCfg = manualRecordOf(*pstManualRecordCFG);
                          return dev.ctrlManualRecord(1, &stCfg);
                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopManualRecord(LPVOID lpUserID, const ManualRecordCfg *pstManualRecordCFG)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstManualRecordCFG)},
        [&](CVudAdaice &dev) {
            const OvraManualRecordCfg stCfg = manualRecordOf(*pstManualRecordCFG);
            return dev.ctrlManualRecord(0, &stCfg);
        },
        "Stop manual record fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoDayNums(LPVOID lpUserID, UINT32 udwChannelID, UINT32 *dwDayNums)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(dwDayNums)},
        [&](CVudAdaice &dev) { return dev.getVideoDayNums(udwChannelID, *dwDayNums); },
        "Fail, retcode : %d, userID : %p,");
}
