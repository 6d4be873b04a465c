// Version, last error and other exports that need no device.
#include <cstdio>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/export_frame.h"
#include "src/core/korval_errors.h"
#include "src/core/sigleObject.h"

using ns_Velkit::s_pSingleObj;

namespace {
constexpr UINT32 kSdkVersion = 0x02070000;  // 2.7.0.0
}

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetSDKVersion(void)
{
    return kSdkVersion;
}

KORVAL_API UINT32 KORVAL_STDCALL KORVAL_GetLastError(void)
{
    if (s_pSingleObj == nullptr) {
        return ns_Velkit::kErrNotInitialised;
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
        storeLastError(kErrDeviceNotFound);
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
