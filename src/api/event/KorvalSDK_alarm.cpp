// Alarm callback and subscription exports. The callbacks are kept per device
// by the device object; the servers and report threads that deliver to them
// are started through the report-thread seam on first need.
#include <string>

#include "KorvalSDK.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/callback_frame.h"
#include "src/core/p2pLogin_thread.h"
#include "src/core/report_threads.h"
#include "src/event/alarmListen_thread.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/eventServer_notify.h"
#include "src/event/eventServer_thread.h"
#include "src/ovra/media/WanAlarm.h"

using namespace ns_Velkit;

namespace {

using Kind = ReportThreadKind;

// The ONVIF event server, which the V1 and V2 setters look after themselves.
bool ensureEventServer(const ExportSite &site)
{
    if (!ensureOrFail(site, Kind::EventServer, "Alarm event server thread not start.")) {
        return false;
    }
    logAt(site, LOG_LEVEL_INF, "EventServerThread starts successfully.");
    return true;
}

// Logs (code, userID) with the text, stores the code and answers FALSE.
BOOL failWith(const ExportSite &site, uint32_t udwCode, const char *pszFormat, void *lpUserID)
{
    logAt(site, LOG_LEVEL_ERR, pszFormat, static_cast<int>(udwCode), lpUserID);
    storeLastError(udwCode);
    return FALSE;
}

// Steps shared by the V1 and V2 setters: with a callback the device is
// subscribed again and handed to the re-subscribe thread, without one it is
// unsubscribed. bAlways: the device joins or leaves the re-subscribe thread
// whatever its subscription flag says.
BOOL onvifSubscription(const ExportSite &site, DeviceRef &device, void *lpUserID, bool bCallBack,
                       uint32_t udwSubscribeType, bool bAlways)
{
    if (!bCallBack) {
        uint32_t udwRet = device->unSubscribe();
        if (udwRet != 0) {
            return failWith(site, udwRet, "Unbind notify fail, retcode : %d, userID : %p", lpUserID);
        }
        if (bAlways || device->getAlarmSubFlag() == 0) {
            removeSubScribeDevice(lpUserID);
        }
        return TRUE;
    }
    (void)device->getNatIPAddr();
    (void)device->unSubscribe();
    uint32_t udwRet = device->subscribe(udwSubscribeType);
    if (udwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Bind notify fail, retcode : %d, userID : %p", static_cast<int>(udwRet), lpUserID);
        storeLastError(alarmSubscribeFailure(udwRet));
        return FALSE;
    }
    if (!ensureOrFail(site, Kind::ReSubscribe, "ReSubScribe thread thread not start.")) {
        return FALSE;
    }
    if (bAlways || device->getAlarmSubFlag() == 0) {
        addSubScribeDevice(lpUserID);
    }
    return TRUE;
}

// What a device's Ovra pushes need before they reach a callback: the old
// server's callback, the long connection's word for them (with bWord), the
// alarm server and the report thread of the kind.
bool startOvraPushes(const ExportSite &site, WanPushWord enWord, bool bWord, const char *pszServerText, Kind enReport,
                     const char *pszReportText)
{
    CAlarmServerThreadOVRA_Old::setCallBack(&AlarmMsgCallBack_PF_OVRA_V2);
    if (bWord) {
        CWanAlarm::setPushHandler(enWord, &AlarmMsgCallBack_PF_OVRA_V2);
    }
    return ensureOrFail(site, Kind::OvraAlarmServer, pszServerText) && ensureOrFail(site, enReport, pszReportText);
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBack(LPVOID lpUserID, KORVAL_ALARM_MESS_CALLBACK cbAlarmMessCallBack,
                                                       LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID)})) {
        return FALSE;
    }
    DeviceRef device(KV_SITE, lpUserID);
    CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
    if (!device || !ensureEventServer(KV_SITE) ||
        !onvifSubscription(KV_SITE, device, lpUserID, cbAlarmMessCallBack != nullptr, 0, true) ||
        !ensureOrFail(KV_SITE, Kind::AlarmReport, "Alarm report thread not start")) {
        return FALSE;
    }
    device->setAlarmCallBack(asCallback(cbAlarmMessCallBack), lpUserData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBackV2(LPVOID lpUserID,
                                                         KORVAL_ALARM_MESS_CALLBACK_V2 cbAlarmMessCallBack,
                                                         const SubscribeInfo *pstSubscribeInfo, LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstSubscribeInfo)})) {
        return FALSE;
    }
    // Installed before the device is looked up: it stays for every device.
    CAlarmServerThreadOVRA_Old::setCallBack(&AlarmMsgCallBack_PF_OVRA_V2);
    CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
    if (cbAlarmMessCallBack != nullptr) {
        CWanAlarm::setPushHandler(WanPushWord::V2, &AlarmMsgCallBack_PF_OVRA_V2);
    }
    DeviceRef device(KV_SITE, lpUserID);
    if (!device || !ensureOrFail(KV_SITE, Kind::OvraAlarmServer, "OVRA Alarm server thread not start") ||
        !ensureOrFail(KV_SITE, Kind::OvraAlarmReport, "OVRA Alarm report thread not start") ||
        !ensureEventServer(KV_SITE) ||
        !onvifSubscription(KV_SITE, device, lpUserID, cbAlarmMessCallBack != nullptr,
                           pstSubscribeInfo->udwSubscribeType, false) ||
        !ensureOrFail(KV_SITE, Kind::AlarmReport, "Alarm report thread not start")) {
        return FALSE;
    }
    device->setAlarmV2CallBack(asCallback(cbAlarmMessCallBack), lpUserData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBackEx(LPVOID lpUserID,
                                                         KORVAL_ALARM_MESS_CALLBACK_EX cbAlarmMessCallBack,
                                                         LPVOID lpUserData)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    // A device in long-connection mode pushes this subscription's alarms
    // down its connection: they need the word there too.
    if (!device || !startOvraPushes(KV_SITE, WanPushWord::V2, cbAlarmMessCallBack != nullptr, "thread not start",
                                    Kind::OvraAlarmReport, "OVRA Alarm report thread not start")) {
        return FALSE;
    }
    uint32_t udwOldID = device->getOvraAlarmSubID();
    if (cbAlarmMessCallBack == nullptr) {
        uint32_t udwRet = device->unSubscribeOvraAlarm(udwOldID);
        if (udwRet != 0) {
            return failWith(KV_SITE, udwRet, "OvraAlarm UnSubscribe failed, retcode: %d, userID: %p", lpUserID);
        }
    } else {
        OvraSubscribeInfo stSubInfo = {};
        stSubInfo.udwSubscribeType = 15;
        OvraSubscribeSuccInfo stSubSuccInfo = {};
        (void)device->unSubscribeOvraAlarm(udwOldID);
        uint32_t udwRet = device->subscibeOvraAlarm(stSubInfo, stSubSuccInfo);
        if (udwRet != 0) {
            return failWith(KV_SITE, udwRet, "OvraAlarm Subscribe failed, retcode: %d, userID: %p", lpUserID);
        }
        device->setOvraAlarmSubID(stSubSuccInfo.udwSubscribeID);
    }
    device->setAlarmExCallBack(asCallback(cbAlarmMessCallBack), lpUserData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetResChangeEventCallBack(LPVOID lpUserID,
                                                                KORVAL_RES_CHANGE_CALLBACK cbAlarmMessCallBack,
                                                                LPVOID lpUserData)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    if (!device ||
        !startOvraPushes(KV_SITE, WanPushWord::ResChange, true, "OVRA res change event server thread not start",
                         Kind::ResChangeReport, "OVRA res change event report thread not start")) {
        return FALSE;
    }
    device->setResChangeEventCallBack(asCallback(cbAlarmMessCallBack), lpUserData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBack_V30(LPVOID lpUserID,
                                                           KORVAL_ALARM_MESS_CALLBACK_V30 cbAlarmMessCallBack,
                                                           LPVOID lpUserData)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.setAlarmCBFunc_V30(asCallback(cbAlarmMessCallBack), lpUserData); },
        "set AlarmCBFunc_V30, retcode : %d, lpUserID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBack_V40(LPVOID lpUserID,
                                                           KORVAL_ALARM_MESS_CALLBACK_V40 cbAlarmMessCallBack,
                                                           LPVOID lpUserData)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    if (!device) {
        return FALSE;
    }
    if (!ensureOrFail(KV_SITE, Kind::OvraAlarmServer, "thread not start")) {
        return FALSE;
    }
    CAlarmServerThreadOVRA_Old::setCallBack_V40(&AlarmMsgCallBack_PF_OVRA_V40);
    if (!ensureOrFail(KV_SITE, Kind::OvraAlarmReportNew, "OVRA Alarm report thread not start")) {
        return FALSE;
    }
    logAt(KV_SITE, LOG_LEVEL_ERR, "cbAlarmMessCallBack:%p,lpUserData:%p",
          reinterpret_cast<void *>(cbAlarmMessCallBack), lpUserData);
    device->setAlarm_V40CallBack(asCallback(cbAlarmMessCallBack), lpUserData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartAlarmListen(const CHAR *pszIPAddr, INT32 dwPort,
                                                       KORVAL_ALARM_LISTEN_CALLBACK cbAlarmListenCallBack,
                                                       LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr) {
        return FALSE;
    }
    if (cbAlarmListenCallBack == nullptr) {
        if (!wasAlarmListenStarted()) {
            storeLastError(KORVAL_E_NULL_OBJECT);  // no listener to stop
            return FALSE;
        }
        releaseReportThread(Kind::AlarmListenServer);
        releaseReportThread(Kind::AlarmListenReport);
        return TRUE;
    }
    if ((pszIPAddr != nullptr && pszIPAddr[0] == '\0') || dwPort < 0) {
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    CAlarmListenThread::setListenParam(dwPort, pszIPAddr);
    CAlarmListenThread::setCallBack(&AlarmListenMessCallBack_PF);
    if (!ensureOrFail(KV_SITE, Kind::AlarmListenServer, "GetInstance fail, Alarm listen thread not start.") ||
        !ensureOrFail(KV_SITE, Kind::AlarmListenReport, "GetInstance fail, Alarm listen report thread not start")) {
        return FALSE;
    }
    CAlarmListenReportThread::setCallBack(asCallback(cbAlarmListenCallBack), lpUserData);
    markAlarmListenStarted();
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetExceptionCallBack(KORVAL_EXCEPTION_CALLBACK cbExceptionCallBack,
                                                           LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr || !ensureOrFail(KV_SITE, Kind::ExceptionReport, "Exception thread not start")) {
        return FALSE;
    }
    // A stand-in start leaves no thread to keep the callback: not a success.
    bool bSet = ExceptionReport::withInstance(
        [&](CExceptionReportThread &thread) { return thread.setCallBack(asCallback(cbExceptionCallBack), lpUserData) == 0; },
        false);
    if (!bSet) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Exception thread not start");
        storeLastError(KORVAL_E_INIT_FAILED);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetCloudDevLoginCallBack(KORVAL_CLOUD_DEV_LOGIN_CALLBACK cbCloudDevLoginCallBack,
                                                               LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr) {
        return FALSE;
    }
    // Only a cloud road makes the report; without a cloud to reach no road
    // ever connects, so a callback is refused (switching it off is not).
    if (cbCloudDevLoginCallBack != nullptr && !SKYRELAY_HasService()) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "No cloud to reach, the cloud device login callback is not set");
        storeLastError(static_cast<uint32_t>(mapCloudError(kSkyrelayErrUnreachable)));
        return FALSE;
    }
    // The user data first, so a worker that sees the new function sees its data.
    s_pSingleObj->m_pCloudDevLoginUserData.store(lpUserData);
    s_pSingleObj->m_pfnCloudDevLoginCallBack.store(asCallback(cbCloudDevLoginCallBack));
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevLoginParamInfo(LPVOID lpUserID, UINT32 *pstDevInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDevInfo)}, [&](CVudAdaice &dev) {
        int32_t dwMode = static_cast<int32_t>(*pstDevInfo);
        dev.getDevLoginParamInfo(dwMode);
        *pstDevInfo = static_cast<UINT32>(dwMode);
        return 0u;
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Subscribe(LPVOID lpUserID, UINT32 udwSubscribeType)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    if (!device) {
        return FALSE;
    }
    uint32_t udwRet = device->getNatIPAddr();
    if (udwRet != 0) {
        return failWith(KV_SITE, udwRet, "Get nat ip addr fail, retcode : %d, userID : %p", lpUserID);
    }
    udwRet = device->subscribe(udwSubscribeType);
    if (udwRet != 0) {
        return failWith(KV_SITE, udwRet, "Fail, retcode : %d, userID : %p", lpUserID);
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "success, userID : %p", lpUserID);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SubscibeOvraAlarm(LPVOID lpUserID, OvraSubscribeInfo *pstSubInfo,
                                                        OvraSubscribeSuccInfo *pstSubSuccInfo)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(pstSubInfo), KV_ARG(pstSubSuccInfo)})) {
        return FALSE;
    }
    DeviceRef device(KV_SITE, lpUserID);
    if (!device) {
        return FALSE;
    }
    (void)device->getNatIPAddr();
    uint32_t udwRet = device->subscibeOvraAlarm(*pstSubInfo, *pstSubSuccInfo);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, Type:%d", static_cast<int>(udwRet), lpUserID,
              static_cast<int>(pstSubInfo->udwSubscribeType));
        storeLastError(udwRet);
        return FALSE;
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "success User:%p, Type:%d, ID:%d", lpUserID,
          static_cast<int>(pstSubInfo->udwSubscribeType), static_cast<int>(pstSubSuccInfo->udwSubscribeID));
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnSubOvraAlarm(LPVOID lpUserID, UINT32 udwID)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    if (!device) {
        return FALSE;
    }
    uint32_t udwRet = device->unSubscribeOvraAlarm(udwID);
    if (udwRet != 0) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, ID:%d", static_cast<int>(udwRet), lpUserID,
              static_cast<int>(udwID));
        storeLastError(udwRet);
        return FALSE;
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "success, userID : %p, ID:%d", lpUserID, static_cast<int>(udwID));
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Unsubscribe(LPVOID lpUserID)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    if (!device) {
        return FALSE;
    }
    uint32_t udwRet = device->unSubscribe();
    if (udwRet != 0) {
        return failWith(KV_SITE, udwRet, "Fail, retcode : %d, userID : %p", lpUserID);
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "success, userID : %p", lpUserID);
    return TRUE;
}
