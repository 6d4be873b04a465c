// Initialisation, clean-up, version, last error, the process-wide settings
// and other exports that need no device.
#include <cstdio>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/core/export_frame.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sdk_services.h"
#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/onvif/soap_func.h"

using namespace ns_Velkit;

namespace {
constexpr UINT32 kSdkVersion = 0x02070000;  // 2.7.0.0
constexpr const char *kDefaultLogName = "korvalsdk.log";
constexpr const char *kSetLogPathFail = "Set Log Path fail, retcode : %d , path : %s ";
constexpr const char *kInvalidLogFile = "Invalid param, dwLogFileNum : %d, dwLogFileSize : %d ";

// The default name (when none is set yet), then the directory.
int32_t setLogDir(const char *pszLogPath)
{
    LOG_SetFileName(kDefaultLogName);
    return LOG_SetPath(pszLogPath);
}
}  // namespace

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void)
{
    return kSdkVersion;
}

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetLastError(void)
{
    if (s_pSingleObj == nullptr) {
        return KORVAL_E_NOT_INITIALISED;
    }
    return s_pSingleObj->getLastError();
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetManagerType(INT32 dwManagerType, const CHAR *pszVersion)
{
    using namespace ns_Velkit;
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pszVersion)})) {
        return FALSE;
    }
    char szVersion[256] = {};
    snprintf(szVersion, sizeof(szVersion), "%d-%s", static_cast<int>(dwManagerType), pszVersion);
    // Requests already under way keep the line they were built with.
    CHttp::setUserAgentLine(std::string("User-Agent: Manager") + szVersion);
    KLOG_INF("m_strVersion:%s", szVersion);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetReportCacheNum(const ReportCacheNumInfo *pstAlarmCacheNum)
{
    using namespace ns_Velkit;
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG_TEXT(pstAlarmCacheNum, " Invalid param, pstAlarmCacheNum : %p")})) {
        return FALSE;
    }
    const UINT32 audwLimits[kReportCacheNum] = {
        pstAlarmCacheNum->udwStructAlarmNum,   pstAlarmCacheNum->udwAlarmEventNum,  pstAlarmCacheNum->udwAlarmV40Num,
        pstAlarmCacheNum->udwFaceAlarmNum,     pstAlarmCacheNum->udwFireAlarmNum,   pstAlarmCacheNum->udwPassengerFlowNum,
        pstAlarmCacheNum->udwPeopleCountNum,   pstAlarmCacheNum->udwPersonAlarmNum, pstAlarmCacheNum->udwPicAlarmNum,
        pstAlarmCacheNum->udwVehicleEventNum,  pstAlarmCacheNum->udwSmokeTempFireNum};
    for (uint32_t i = 0; i < kReportCacheNum; ++i) {
        s_pSingleObj->m_audwReportCacheNum[i].store(audwLimits[i], std::memory_order_relaxed);
    }
    return TRUE;
}

KORVAL_API INT32 KORVAL_STDCALL KORVAL_SetT2UPayLoad(UINT32 udwPayLoad)
{
    return ns_Velkit::SKYRELAY_SetT2UPayLoad(udwPayLoad);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDeviceType(LPVOID lpUserID, UINT32 udwDevType)
{
    using namespace ns_Velkit;
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG_TEXT(lpUserID, "KORVAL_SetDeviceType. Invalid param, lpUserID : %p")})) {
        return FALSE;
    }
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("KORVAL_SetDeviceType. Invalid lpUserID : %p", lpUserID);
        storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
        return FALSE;
    }
    uint32_t udwResult = pDevice->setDeviceType(udwDevType);
    releaseObject(pDevice);
    return finishCall(KV_SITE, udwResult, "Set Device Type fail, retcode : %d, userID : %p", lpUserID);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSDKDevConfig(LPVOID lpUserID, const SDKDevConfig *pstSDKDevConfig)
{
    using namespace ns_Velkit;
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSDKDevConfig)},
        [&](CVudAdaice &dev) { return dev.setSDKDevConfig(*pstSDKDevConfig); },
        "Set sdk config fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Init(void)
{
    return sdkInit();
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Cleanup(void)
{
    sdkCleanup();
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DumpMemoryInfo(void)
{
    discoveryDumpMemory();
    cloudDumpMemory();
    MEM_GetUsrMemInfo();
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetLogPath(const CHAR *pszLogPath)
{
    if (pszLogPath == nullptr) {
        KLOG_ERR("Invalid param, pszLogPath : %p", static_cast<const void *>(pszLogPath));
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    int32_t dwRet = setLogDir(pszLogPath);
    if (dwRet != 0) {
        KLOG_ERR(kSetLogPathFail, dwRet, pszLogPath);
        return FALSE;
    }
    dwRet = cloudSetLogPath(pszLogPath);
    if (dwRet != 1) {
        KLOG_ERR("Set cloud Log Path fail, retcode : %d , path : %s ", dwRet, pszLogPath);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ConfigLogFile(INT32 dwLogFileSize, INT32 dwLogFileNum)
{
    if (dwLogFileSize < 0 || dwLogFileNum < 0) {
        KLOG_ERR(kInvalidLogFile, dwLogFileNum, dwLogFileSize);
        return FALSE;
    }
    LOG_SetMaxFileSize(dwLogFileSize);
    LOG_SetMaxFileNum(dwLogFileNum);
    if (cloudSetLogFileSize(static_cast<uint32_t>(dwLogFileSize), static_cast<uint32_t>(dwLogFileNum)) != 1) {
        KLOG_ERR("Set cloudsdk logfile size fail");
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetWriteLogFlag(UINT32 udwWriteFlag)
{
    LOG_SetWriteFlag(udwWriteFlag == 1 ? 1 : 0);
    return cloudSetWriteLogFlag(udwWriteFlag) == 1 ? TRUE : FALSE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetLogToFile(INT32 dwLogLevel, const CHAR *pszLogPath, INT32 dwLogFileSize,
                                                   INT32 dwLogFileNum)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pszLogPath)})) {
        return FALSE;
    }
    LOG_SetLevel(dwLogLevel);
    int32_t dwRet = setLogDir(pszLogPath);
    if (dwRet != 0) {
        KLOG_ERR(kSetLogPathFail, dwRet, pszLogPath);
        return FALSE;
    }
    // Level and directory stay in effect when the sizes are refused.
    if (!checkArgs(KV_SITE, {KV_ARG_IF(dwLogFileSize >= 0 && dwLogFileNum >= 0, kInvalidLogFile, dwLogFileNum,
                                       dwLogFileSize)})) {
        return FALSE;
    }
    LOG_SetMaxFileSize(dwLogFileSize);
    LOG_SetMaxFileNum(dwLogFileNum);
    if (cloudSetLogToFile(static_cast<uint32_t>(dwLogLevel), pszLogPath, static_cast<uint32_t>(dwLogFileSize),
                          static_cast<uint32_t>(dwLogFileNum)) != 1) {
        KLOG_ERR("set cloud log file fail");
        storeLastError(0xFFFFFFFFu);
        return FALSE;
    }
    setMediaLogLevel(dwLogLevel);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRevTimeOut(const RevTimeOutInfo *pstRevTimeout)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pstRevTimeout)})) {
        return FALSE;
    }
    uint32_t udwRet = soapRevTimeOut().set(static_cast<int32_t>(pstRevTimeout->udwRevTimeOut),
                                            static_cast<int32_t>(pstRevTimeout->udwFileRevTimeOut));
    if (udwRet != 0) {
        KLOG_ERR("Fail, retcode : %d", static_cast<int>(udwRet));
        storeLastError(udwRet);
        return FALSE;
    }
    CHttp::setTimeOut(pstRevTimeout->udwRevTimeOut, pstRevTimeout->udwFileRevTimeOut);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConnectTime(INT32 dwWaitTime, INT32 dwTrytimes)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG_IF(dwWaitTime >= 0 && dwTrytimes >= 0,
                                       "Invalid param, dwTrytimes : %d, dwWaitTime : %d", dwTrytimes, dwWaitTime)})) {
        return FALSE;
    }
    s_pSingleObj->setConnectTime(static_cast<uint32_t>(dwWaitTime), static_cast<uint32_t>(dwTrytimes));
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetClientID(const CHAR *pszClientID)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pszClientID)})) {
        return FALSE;
    }
    s_pSingleObj->setClientID(pszClientID);
    cloudSetClientID(pszClientID);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetMaxDecChlNum(UINT32 udwMaxDecChlNum)
{
    // The media layers take the number when the library is initialised.
    if (s_pSingleObj != nullptr) {
        return FALSE;
    }
    setMaxDecChlNum(udwMaxDecChlNum);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmServerParam(UINT32 udwPortType, INT32 dwPort)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE,
                   {KV_ARG_IF(dwPort >= 0, "KORVAL_SetAlarmServerParam. Invalid param, dwPort : %d < 0", dwPort)})) {
        return FALSE;
    }
    if (!ensureNotificationServer()) {
        KLOG_ERR("Set alarm listen port, GetInstanceNoStart fail! m_pAlarmServerThread is NULL, port : %d, "
                 "portType : %d",
                 dwPort, static_cast<int>(udwPortType));
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    uint32_t udwRet = setNotificationServerPort(udwPortType, static_cast<uint32_t>(dwPort));
    if (udwRet != 0) {
        KLOG_ERR("Set alarm listen fail, retcode : %d, port : %d", static_cast<int>(udwRet), dwPort);
        storeLastError(udwRet);
        return FALSE;
    }
    return TRUE;
}
