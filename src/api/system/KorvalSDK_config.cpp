// Device maintenance exports: reboot, factory reset, telnet, device name,
// network protocols, system time, manual recording, recorded days; and the
// configuration and capability dispatchers by command code.
#include <string>

#include "KorvalSDK.h"
#include "src/api/core/config_commands.h"
#include "src/api/core/export_frame.h"
#include "src/ovra/media/media_url_records.h"

using namespace ns_Velkit;

namespace {

// The failure text with (code, handle).
#define CFG_FAIL(text) [&](uint32_t udwResult) { logAt(KV_SITE, LOG_LEVEL_ERR, text, static_cast<int>(udwResult), lpUserID); }

// The selector as the device operations read it: the channel.
OvraManualRecordCfg manualRecordOf(const ManualRecordCfg &stCfg)
{
    OvraManualRecordCfg st;
    st.dwChannelID = static_cast<int32_t>(stCfg.udwChannelID);
    st.dwRecordType = static_cast<int32_t>(stCfg.udwRecordType);
    return st;
}

const char *sizeMessage(CfgSizeText enText)
{
    switch (enText) {
    case CfgSizeText::In:
        return "%s. Invalid param, in buffer size : [ %d ] <  need size [ %d ]";
    case CfgSizeText::OutOneBlank:
        return "%s. Invalid param, out buffer size : [ %d ] < need size [ %d ]";
    case CfgSizeText::Out:
    default:
        return "%s. Invalid param, out buffer size : [ %d ] <  need size [ %d ]";
    }
}

void logDispatchFailure(const ExportSite &site, CfgDispatcher enDispatcher, uint32_t udwCommand, uint32_t udwResult)
{
    const int dwCommand = static_cast<int>(udwCommand);
    const int dwResult = static_cast<int>(udwResult);
    switch (enDispatcher) {
    case CfgDispatcher::Set:
        logAt(site, LOG_LEVEL_ERR, "Set Dev Cfg fail, retcode : %d, command Type : %d", dwResult, dwCommand);
        break;
    case CfgDispatcher::Capability:
        logAt(site, LOG_LEVEL_ERR, "Get Device cap fail,Command type : %d, retcode : %d", dwCommand, dwResult);
        break;
    case CfgDispatcher::Get:
    case CfgDispatcher::CapabilityList:
    default:
        logAt(site, LOG_LEVEL_ERR, "Get Dev Cfg fail, retcode : %d, command Type : %d", dwResult, dwCommand);
        break;
    }
}

// The frame of the four dispatchers: the checks, the device, the row of the
// code and its size check, the one operation, the release and the result.
// A code without a row is -1, with no size check and no request.
BOOL dispatchCommand(const ExportSite &site, CfgDispatcher enDispatcher, void *lpUserID,
                     std::initializer_list<ArgCheck> args, const CfgCall &call, uint32_t udwBufferSize,
                     UINT32 *pdwBytesReturned)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    uint32_t udwResult = static_cast<uint32_t>(-1);
    const CfgCommand *pRow = findCfgCommand(enDispatcher, call.udwCommand);
    if (pRow != nullptr) {
        if (udwBufferSize < pRow->udwMinSize) {
            logAt(site, LOG_LEVEL_ERR, sizeMessage(pRow->enSizeText), pRow->pszName, static_cast<int>(udwBufferSize),
                  static_cast<int>(pRow->udwMinSize));
            storeLastError(KORVAL_E_INVALID_PARAM);
            releaseObject(pDevice);
            return FALSE;
        }
        udwResult = pRow->pfnOperation(*pDevice, call);
        if (pRow->udwBytesReturned != 0) {
            *pdwBytesReturned = pRow->udwBytesReturned;
        }
    }
    releaseObject(pDevice);
    if (udwResult == 0) {
        return TRUE;
    }
    logDispatchFailure(site, enDispatcher, call.udwCommand, udwResult);
    storeLastError(udwResult);
    return FALSE;
}

CfgCall callOf(UINT32 dwChannelID, UINT32 dwCommand, UINT32 dwMode, LPVOID lpBuffer)
{
    CfgCall call;
    call.udwChannel = dwChannelID;
    call.udwCommand = dwCommand;
    call.udwMode = dwMode;
    call.pBuffer = lpBuffer;
    return call;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevConfig(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwCommand,
                                                   LPVOID lpOutBuffer, UINT32 dwOutBufferSize,
                                                   UINT32 *pdwBytesReturned)
{
    return dispatchCommand(KV_SITE, CfgDispatcher::Get, lpUserID,
                           {KV_ARG(lpUserID), KV_ARG(lpOutBuffer), KV_ARG(pdwBytesReturned)},
                           callOf(dwChannelID, dwCommand, 0, lpOutBuffer), dwOutBufferSize, pdwBytesReturned);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDevConfig(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwCommand,
                                                   LPVOID lpInBuffer, UINT32 dwInBufferSize)
{
    return dispatchCommand(KV_SITE, CfgDispatcher::Set, lpUserID, {KV_ARG(lpUserID), KV_ARG(lpInBuffer)},
                           callOf(dwChannelID, dwCommand, 0, lpInBuffer), dwInBufferSize, nullptr);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceCapability(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwCommand,
                                                          LPVOID lpOutBuffer, UINT32 dwOutBufferSize,
                                                          UINT32 *pdwBytesReturned)
{
    return dispatchCommand(KV_SITE, CfgDispatcher::Capability, lpUserID,
                           {KV_ARG(lpUserID), KV_ARG(lpOutBuffer), KV_ARG(pdwBytesReturned)},
                           callOf(dwChannelID, dwCommand, 0, lpOutBuffer), dwOutBufferSize, pdwBytesReturned);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevConfig_V30(LPVOID lpUserID, UINT32 dwChannelID, UINT32 dwMode,
                                                       UINT32 dwCommand, UINT32 dwOutBufferSize, LPVOID lpOutBuffer)
{
    return dispatchCommand(KV_SITE, CfgDispatcher::CapabilityList, lpUserID, {KV_ARG(lpUserID), KV_ARG(lpOutBuffer)},
                           callOf(dwChannelID, dwCommand, dwMode, lpOutBuffer), dwOutBufferSize, nullptr);
}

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

KV_RECORD_EXPORT(KORVAL_GetUpnpNatState, NatState *, pstNatState, getUpnpNatState, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_SetUpnpNatState, const NatState *, pstNatState, setUpnpNatState, kFailUserFmt)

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
