// Smart analysis exports: the passenger-flow callback with its subscription,
// a channel's smart-event subscription, the TMS report callbacks and the
// listen settings of the TMS server and the discovery layer. The servers
// and report threads they need are started through the report-thread seam.
#include <arpa/inet.h>

#include "KorvalSDK.h"
#include "platform/discovery/kv_discovery.h"
#include "src/api/callback_frame.h"
#include "src/event/passengerFlow_thread.h"
#include "src/event/tms_thread.h"

using namespace ns_Velkit;

namespace {

using Kind = ReportThreadKind;

// The texts and the device setter of one TMS kind.
struct TmsSetter {
    TmsKind enKind;
    const char *pszServerText;
    const char *pszReportText;
    void (CVudAdaice::*pfnSet)(KvCallback, void *);
};

BOOL setTmsCallBack(const ExportSite &site, const TmsSetter &setter, void *lpUserID, KvCallback pfnCallBack,
                    void *lpUserData)
{
    if (s_pSingleObj == nullptr) {
        return FALSE;
    }
    DeviceRef device(lpUserID != nullptr ? lookupDevice(site, lpUserID) : nullptr);
    if (lpUserID != nullptr && !device) {
        return FALSE;
    }
    CTmsServerThread::setMessageCallBack(&TmsInterfaceMessCallBack_PF);
    if (!ensureOrFail(site, Kind::TmsServer, setter.pszServerText) ||
        !ensureOrFail(site, Kind::TmsReport, setter.pszReportText)) {
        return FALSE;
    }
    if (lpUserID != nullptr) {
        (device.operator->()->*setter.pfnSet)(pfnCallBack, lpUserData);
        logAt(site, LOG_LEVEL_INF, "Success. lpUserID[%p],lpUserData[%p]", lpUserID, lpUserData);
        return TRUE;
    }
    // A stand-in start leaves no thread to keep the pair: not a success.
    bool bSet = TmsReport::withInstance(
        [&](CTmsReportThread &thread) {
            thread.setCallBack(setter.enKind, pfnCallBack, lpUserData);
            return true;
        },
        false);
    if (!bSet) {
        logAt(site, LOG_LEVEL_ERR, "%s", setter.pszReportText);
        storeLastError(KORVAL_E_INIT_FAILED);
        return FALSE;
    }
    // From now on every TMS report goes to the process-wide pairs.
    s_pSingleObj->m_udwTmsDispatchMode.store(0);
    return TRUE;
}

// A running TMS server binds again with the new settings: true when it
// listens on them, or when none runs (its next start takes them).
BOOL restartTmsServer(const ExportSite &site)
{
    if (!isReportThreadRunning(Kind::TmsServer)) {
        return TRUE;
    }
    releaseReportThread(Kind::TmsServer);
    if (!ensureReportThread(Kind::TmsServer)) {
        logAt(site, LOG_LEVEL_ERR, "TMS server not listening after the change, port : %u",
              CTmsServerThread::getPort());
        storeLastError(KORVAL_E_INIT_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL refuseTarget(const ExportSite &site, INT32 dwListenType)
{
    logAt(site, LOG_LEVEL_ERR, "Invalid param, dwListenType : %d", static_cast<int>(dwListenType));
    storeLastError(KORVAL_E_INVALID_PARAM);
    return FALSE;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPassengerFlowStatisticCallBack(
    LPVOID lpUserID, KORVAL_PassengerFlowStatisticCallBack_PF cbPassengerFlowCallBack, LPVOID lpUserData)
{
    DeviceRef device(DeviceRef::opened(KV_SITE, lpUserID));
    if (!device) {
        return FALSE;
    }
    CPassengerFlowServerThread::setCallBack(&PassengerFlowMessCallBack_PF);
    if (!ensureOrFail(KV_SITE, Kind::PassengerFlowServer, "Passenger flow server thread not start")) {
        return FALSE;
    }
    if (cbPassengerFlowCallBack != nullptr) {
        (void)device->unsubscribePassengerFlow();
        uint32_t udwRet = device->subscribePassengerFlow();
        if (udwRet != 0) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Bind smart data notify failed, retcode: %d, userID: %p",
                  static_cast<int>(udwRet), lpUserID);
            storeLastError(udwRet);
            return FALSE;
        }
    } else {
        uint32_t udwRet = device->unsubscribePassengerFlow();
        if (udwRet != 0) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Unbind smart data notify failed, retcode: %d, userID: %p",
                  static_cast<int>(udwRet), lpUserID);
            storeLastError(udwRet);
            return FALSE;
        }
    }
    if (!ensureOrFail(KV_SITE, Kind::PassengerFlowReport, "Passenger flow report thread not start")) {
        return FALSE;
    }
    device->setPassengerFlowStatisticCallBack(asCallback(cbPassengerFlowCallBack), lpUserData);
    logAt(KV_SITE, LOG_LEVEL_INF, "Success. lpUserID[%p],lpUserData[%p]", lpUserID, lpUserData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceSnapshotCallBack(LPVOID lpUserID,
                                                              KORVAL_FaceSnapshotCallBack_PF cbFaceSnapshotCallBack,
                                                              LPVOID lpUserData)
{
    static const TmsSetter kSetter = {TmsKind::FaceSnapshot, "Face Snapshot Server Thread not start",
                                      "Face Snapshot report thread not start", &CVudAdaice::setFaceSnapshotCallBack};
    return setTmsCallBack(KV_SITE, kSetter, lpUserID, asCallback(cbFaceSnapshotCallBack), lpUserData);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetHeatMapCallBack(LPVOID lpUserID, KORVAL_HeatMapCallBack_PF cbHeatMapCallBack,
                                                         LPVOID lpUserData)
{
    static const TmsSetter kSetter = {TmsKind::HeatMap, "Heat Map Server Thread not start",
                                      "Heat Map report thread not start", &CVudAdaice::setHeatMapCallBack};
    return setTmsCallBack(KV_SITE, kSetter, lpUserID, asCallback(cbHeatMapCallBack), lpUserData);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetCarPlateCallBack(LPVOID lpUserID,
                                                          KORVAL_CarPlateCallBack_PF cbCarPlateCallBack,
                                                          LPVOID lpUserData)
{
    static const TmsSetter kSetter = {TmsKind::CarPlate, "Car Plate Server Thread not start",
                                      "Car Plate report thread not start", &CVudAdaice::setCarPlateCallBack};
    return setTmsCallBack(KV_SITE, kSetter, lpUserID, asCallback(cbCarPlateCallBack), lpUserData);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoStrutCallBack(LPVOID lpUserID,
                                                            KORVAL_VideoStrutCallBack_PF cbVideoStrutCallBack,
                                                            LPVOID lpUserData)
{
    static const TmsSetter kSetter = {TmsKind::VideoStrut, "Strut Server Thread not start",
                                      "Strut report thread not start", &CVudAdaice::setVideoStrutCallBack};
    return setTmsCallBack(KV_SITE, kSetter, lpUserID, asCallback(cbVideoStrutCallBack), lpUserData);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SubscribeSmart(LPVOID lpUserID, const SubscribeInfo *pstSubscribeInfo,
                                                     SmartInfo *pstSmartInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSubscribeInfo), KV_ARG(pstSmartInfo)},
                      [&](CVudAdaice &dev) {
                          // Sets the device's report road; the subscription takes it.
                          (void)dev.getNatIPAddr();
                          return dev.subscribeSmart(pstSubscribeInfo, pstSmartInfo);
                      });
}

KV_RECORD_EXPORT(KORVAL_UnsubscribeSmart, const SmartInfo *, pstSmartInfo, unSubscribeSmart, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetListenPort(INT32 dwListenType, UINT32 udwPort)
{
    if (s_pSingleObj == nullptr) {
        return FALSE;
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "set listen port: %d", static_cast<int>(udwPort));
    if (dwListenType != KORVAL_LISTEN_TMS && dwListenType != KORVAL_LISTEN_DISCOVERY) {
        return refuseTarget(KV_SITE, dwListenType);
    }
    // The TMS server binds the port it is given exactly: 0 is no port.
    if (udwPort > 65535 || (udwPort == 0 && dwListenType == KORVAL_LISTEN_TMS)) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Invalid param, udwPort : %u", udwPort);
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    if (dwListenType == KORVAL_LISTEN_DISCOVERY) {
        DiscoverySetListenPort(static_cast<uint16_t>(udwPort));
        return TRUE;
    }
    CTmsServerThread::setListenPort(udwPort);
    return restartTmsServer(KV_SITE);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetListenAddr(INT32 dwListenType, const CHAR *pszAddr)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG_TEXT(pszAddr, "KORVAL_SetListenAddr. Invalid param, pszAddr : %p")})) {
        return FALSE;
    }
    logAt(KV_SITE, LOG_LEVEL_INF, "set listen Addr: %s", pszAddr);
    if (dwListenType != KORVAL_LISTEN_TMS && dwListenType != KORVAL_LISTEN_DISCOVERY) {
        return refuseTarget(KV_SITE, dwListenType);
    }
    // A dotted IPv4 address, or "" for every local address; anything else
    // changes nothing.
    struct in_addr stAddr = {};
    if (*pszAddr != '\0' && ::inet_pton(AF_INET, pszAddr, &stAddr) != 1) {
        logAt(KV_SITE, LOG_LEVEL_ERR, "Invalid param, pszAddr is not an IPv4 address");
        storeLastError(KORVAL_E_INVALID_PARAM);
        return FALSE;
    }
    if (dwListenType == KORVAL_LISTEN_DISCOVERY) {
        (void)DiscoverySetListenAddr(pszAddr);
        return TRUE;
    }
    CTmsServerThread::setListenAddr(pszAddr);
    return restartTmsServer(KV_SITE);
}
