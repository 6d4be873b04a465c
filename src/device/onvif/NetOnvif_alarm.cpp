// The ONVIF device class: its alarm subscription over the events service,
// the pull alternative, the V30 alarm callback, keep-alive and logout.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "common/bp/log_writer.h"
#include "src/core/KeepAliveThread.h"
#include "src/core/report_threads.h"
#include "src/core/sigleObject.h"
#include "src/event/alarm_dispatch.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/eventServer_notify.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/onvif/onvif_keepalive.h"
#include "src/ovra/media/WanAlarm.h"
#include "src/ovra/system/security_OVRA.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {
constexpr uint32_t kPortTypeIPv4 = 0;
constexpr uint32_t kModeNormal = 0;
constexpr uint32_t kModeWan = 1;
constexpr uint32_t kWanTimedType = 15;      // every alarm of the device
constexpr uint32_t kWanPermanentType = 7;   // what a permanent subscription delivers
constexpr uint32_t kWanImagePushMode = 255;

OvraSubscribeInfo subscribeInfo(uint32_t udwType, uint32_t udwImagePushMode)
{
    OvraSubscribeInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwSubscribeType = udwType;
    st.udwImagePushMode = udwImagePushMode;
    return st;
}

bool isMappedConnection(uint32_t udwConnMode)
{
    return udwConnMode == 2 || udwConnMode == 3 || udwConnMode == 4;
}

// A pull starts on a pull point that outlasts its wait by this much.
constexpr int64_t kPullPointMargin = 10;
// Between pulls a keep-alive renews the pull point once less than the
// keep-alive interval and this are left (a keep-alive may come late).
constexpr int64_t kPullPointRenewMargin = 15;
// What a pull point is asked to last at least.
constexpr std::chrono::seconds kPullPointLifetime(60);

int64_t keepAliveSeconds()
{
    return static_cast<int64_t>(s_pSingleObj != nullptr ? s_pSingleObj->m_udwKeepAliveWaitTime.load()
                                                        : kDefaultKeepAliveWaitTime);
}

// Long enough that the next keep-alive, however long the interval, finds it
// still there and renews it, and that a pull of llWaitSeconds ends on it.
std::chrono::seconds pullPointLifetime(int64_t llWaitSeconds = 0)
{
    return std::max({kPullPointLifetime, std::chrono::seconds(keepAliveSeconds() + 2 * kPullPointRenewMargin),
                     std::chrono::seconds(llWaitSeconds + 2 * kPullPointMargin)});
}

// The device answered, and not that the login is refused: the pull point is
// gone (it lapsed, or the device restarted).
bool pullPointGone(uint32_t udwRet)
{
    return udwRet != 0 && udwRet != KORVAL_E_TIMEOUT && udwRet != KORVAL_E_AUTH_FAILED;
}
}  // namespace

void CNetOnvif::parseChnAndMode(uint32_t udwAlarmType, const char *pszSourceToken, uint32_t &udwChannelID,
                                uint32_t &udwStreamIndex)
{
    locateAlarmChannel(udwAlarmType, pszSourceToken != nullptr ? pszSourceToken : "", udwChannelID, udwStreamIndex);
}

uint32_t CNetOnvif::subscribe(uint32_t udwSubscribeType)
{
    (void)udwSubscribeType;  // the ONVIF subscription carries no filter
    const DevLoginInfo stLogin = [this] {
        RWLockReadGuard guard(m_lockLoginInfo);
        return m_stLoginInfo;
    }();
    const uint32_t udwMode = m_fields.m_dwNetWorkModeClient;
    if (udwMode == kModeWan) {
        return subscribeWanAlarm(udwSubscribeType);
    }
    if (isMappedConnection(stLogin.m_udwConnMode)) {
        std::string strPublic;
        {
            RWLockReadGuard guard(m_fields.m_lockText);
            strPublic = m_fields.m_strDevIPAddr;
        }
        m_onvifManager.setEventLocalAddr(strPublic);
        m_onvifManager.setEventDevicePort(stLogin.m_udwPort);
    }
    std::string strReference;
    uint32_t udwRet = m_onvifManager.subscribe(strReference, kPortTypeIPv4);
    const int32_t dwPort = static_cast<int32_t>(CEventServerThread::getPort(kPortTypeIPv4));
    if (udwRet != 0) {
        KLOG_ERR("Subscribe fail, retcode : %d, IP : %s, ReportMode: %d, PortType : %d, Port : %d, userID : %p",
                 static_cast<int32_t>(udwRet), stLogin.m_strDevIP.c_str(), static_cast<int32_t>(udwMode), 0, dwPort,
                 static_cast<void *>(this));
        return udwRet;
    }
    if (!strReference.empty()) {
        RWLockWriteGuard guard(m_lockSession);
        m_strSessionString = strReference;
    }
    KLOG_INF("Subscribe Success, retcode : %d, IP : %s, ReportMode: %d, PortType : %d, Port : %d, userID : %p", 0,
             stLogin.m_strDevIP.c_str(), static_cast<int32_t>(udwMode), 0, dwPort, static_cast<void *>(this));
    m_fields.m_udwAlarmSubFlag = 1;
    return 0;
}

uint32_t CNetOnvif::unSubscribe()
{
    if (m_fields.m_udwAlarmSubFlag != 1) {
        return 0;
    }
    if (m_udwWanSubFlag == 1) {
        return unSubscribeWanAlarm();
    }
    uint32_t udwRet = m_onvifManager.unSubscribe();
    if (udwRet != 0) {
        KLOG_ERR("unSubscribe fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    KLOG_INF("unSubscribe success, retcode : %d, IP : %s, userID : %p", 0, devIP().c_str(),
             static_cast<void *>(this));
    m_udwWanSubKind = 0;
    m_fields.m_udwAlarmSubFlag = 0;
    return 0;
}

uint32_t CNetOnvif::subscribeWanAlarm(uint32_t udwSubscribeType)
{
    CWanAlarm &wan = m_ovraManager.ovraAreaWanAlarm();
    void *lpUserID = static_cast<CVudAdaice *>(this);
    const std::string strIP = devIP();
    const int32_t dwMode = static_cast<int32_t>(m_fields.m_dwNetWorkModeClient.load());
    uint32_t udwMask = udwSubscribeType != 0 ? udwSubscribeType : kWanTimedType;
    uint32_t udwKind = kWanSubDuration;
    uint32_t udwID = 0;
    uint32_t udwRet = wan.subscribeWan(subscribeInfo(udwMask, kWanImagePushMode), udwKind, udwID);
    if (udwRet == 1) {
        return 1;
    }
    if (udwRet != 0) {
        KLOG_INF("Subscribe fail, retcode : %d, IP : %s, ReportMode: %d, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), dwMode, lpUserID);
        udwMask = udwSubscribeType != 0 ? udwSubscribeType : kWanPermanentType;
        udwKind = kWanSubPermanent;
        udwRet = wan.subscribeWan(subscribeInfo(udwMask, kWanImagePushMode), udwKind, udwID);
        if (udwRet != 0) {
            KLOG_ERR("Subscribe fail, retcode : %d, IP : %s, ReportMode: %d, userID : %p",
                     static_cast<int32_t>(udwRet), strIP.c_str(), dwMode, lpUserID);
            return udwRet;
        }
    }
    m_udwWanAlarmType = udwMask;
    m_udwWanSubKind = udwKind;
    m_fields.m_udwOvraAlarmSubID = udwID;
    m_udwWanSubFlag = 1;
    m_fields.m_udwAlarmSubFlag = 1;
    m_alarmSubs.add(udwID, kModeWan, udwKind, subscribeInfo(udwMask, 0), 0);
    KLOG_INF("Subscribe Success, retcode : %d, IP : %s, ReportMode : %d, userID : %p", 0, strIP.c_str(), dwMode,
             lpUserID);
    return 0;
}

uint32_t CNetOnvif::unSubscribeWanAlarm()
{
    const uint32_t udwID = m_fields.m_udwOvraAlarmSubID;
    OvraAlarmSubRecord stRecord;
    if (!m_alarmSubs.take(udwID, stRecord)) {
        KLOG_ERR("unSubscribe fail, udwSubscribeID:%d", udwID);
        return kErrUnspecified;
    }
    uint32_t udwRet = m_ovraManager.ovraAreaWanAlarm().unSubscribeWan(stRecord.udwKind, udwID);
    if (udwRet != 0) {
        KLOG_ERR("unSubscribe fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        // Still subscribed: renewal and the next cancel find the record.
        m_alarmSubs.add(stRecord.udwSubscribeID, stRecord.udwNetworkMode, stRecord.udwKind, stRecord.stSubInfo,
                        stRecord.udwFailCount);
        return udwRet;
    }
    m_udwWanSubKind = 0;
    m_udwWanSubFlag = 0;
    m_fields.m_udwAlarmSubFlag = 0;
    KLOG_INF("unSubscribe success, retcode : %d, IP : %s, userID : %p", 0, devIP().c_str(),
             static_cast<void *>(this));
    return 0;
}

void CNetOnvif::eventAlarmSubIDAdd(uint32_t udwSubscribeID, uint32_t udwNetworkMode, uint32_t udwKind,
                                   const OvraSubscribeInfo &stSubInfo, uint32_t udwFailCount)
{
    m_alarmSubs.add(udwSubscribeID, udwNetworkMode, udwKind, stSubInfo, udwFailCount);
}

uint32_t CNetOnvif::subscibeOvraAlarm(OvraSubscribeInfo &stSubInfo, OvraSubscribeSuccInfo &stSubSuccInfo)
{
    if (m_fields.m_dwNetWorkModeClient != kModeWan) {
        uint32_t udwRet = m_ovraManager.subscibeOvraAlarm(stSubInfo, &stSubSuccInfo);
        if (udwRet == 0) {
            m_alarmSubs.add(stSubSuccInfo.udwSubscribeID, kModeNormal, 0, stSubInfo, 0);
        }
        return udwRet;
    }
    CWanAlarm &wan = m_ovraManager.ovraAreaWanAlarm();
    void *lpUserID = static_cast<CVudAdaice *>(this);
    const std::string strIP = devIP();
    const int32_t dwMode = static_cast<int32_t>(m_fields.m_dwNetWorkModeClient.load());
    uint32_t udwID = 0;
    uint32_t udwRet = wan.subscribeWan(stSubInfo, kWanSubDuration, udwID);
    if (udwRet == 1) {
        return 1;
    }
    if (udwRet == 0) {
        stSubSuccInfo.udwSubscribeID = udwID;
        m_udwWanSubKind = kWanSubDuration;
        m_alarmSubs.add(udwID, kModeWan, kWanSubDuration, stSubInfo, 0);
        KLOG_INF("Subscribe Success, retcode : %d, IP : %s, ReportMode : %d, userID : %p", 0, strIP.c_str(), dwMode,
                 lpUserID);
        return 0;
    }
    // A permanent subscription already delivers this device's alarms.
    if (m_udwWanSubKind == kWanSubPermanent) {
        return 0;
    }
    udwRet = wan.subscribeWan(subscribeInfo(kWanPermanentType, 0), kWanSubPermanent, udwID);
    if (udwRet != 0) {
        KLOG_ERR("Subscribe fail, retcode : %d, IP : %s, ReportMode : %d, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), dwMode, lpUserID);
        return udwRet;
    }
    // The caller and the record both get the ID the device gave the
    // permanent subscription: renewal and cancelling go by it.
    stSubInfo.udwSubscribeType = kWanPermanentType;
    stSubSuccInfo.udwSubscribeID = udwID;
    m_fields.m_udwOvraAlarmSubID = udwID;
    m_udwWanSubKind = kWanSubPermanent;
    m_alarmSubs.add(udwID, kModeWan, kWanSubPermanent, stSubInfo, 0);
    KLOG_INF("Subscribe Success, retcode : %d, IP : %s, ReportMode : %d, userID : %p", 0, strIP.c_str(), dwMode,
             lpUserID);
    return 0;
}

uint32_t CNetOnvif::reNewOvraAlarm()
{
    return m_alarmSubs.renewAll(m_ovraManager, static_cast<CVudAdaice *>(this), m_fields.m_udwOvraAlarmSubID, true);
}

uint32_t CNetOnvif::unSubscribeOvraAlarm(uint32_t udwID)
{
    OvraAlarmSubRecord stRecord;
    if (!m_alarmSubs.take(udwID, stRecord)) {
        KLOG_ERR("unSubscribeOvraAlarm fail, udwSubscribeID:%d", udwID);
        return kErrUnspecified;
    }
    return stRecord.udwNetworkMode == kModeWan ? m_ovraManager.ovraAreaWanAlarm().unSubscribeWan(stRecord.udwKind, udwID)
                                               : m_ovraManager.unSubscribeOvraAlarm(udwID);
}

uint32_t CNetOnvif::reNew()
{
    if (m_fields.m_udwAlarmSubFlag != 1 || m_udwWanSubFlag == 1) {
        return 0;
    }
    if (m_onvifManager.reNew() != 0) {
        // A subscription the device forgot is made again at once.
        uint32_t udwRet = subscribe(0);
        if (udwRet != 0) {
            KLOG_ERR("Subscribe failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
            return udwRet;
        }
    }
    KLOG_INF("CNetOnvif::reNew() success, retcode: %d, IP: %s, userID: %p", 0, devIP().c_str(),
             static_cast<void *>(this));
    return 0;
}

uint32_t CNetOnvif::renewSub()
{
    const std::string strIP = devIP();
    uint32_t udwRet = reNewPassengerFlow();
    if (udwRet != 0) {
        KLOG_INF("reNewPassengerFlow failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), static_cast<void *>(this));
    }
    udwRet = reNewOvraAlarm();
    if (udwRet != 0) {
        KLOG_INF("reNewOvraAlarm failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), static_cast<void *>(this));
    }
    udwRet = reNew();
    if (udwRet != 0) {
        KLOG_INF("reNew failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet), strIP.c_str(),
                 static_cast<void *>(this));
    }
    udwRet = keepPullPoint();
    if (udwRet != 0) {
        KLOG_INF("reNewPullPoint failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), static_cast<void *>(this));
    }
    return 0;
}

uint32_t CNetOnvif::readyPullPoint(int32_t dwWaitTime, const std::string &strGone, std::string &strPullPoint)
{
    std::lock_guard<std::mutex> guard(m_lockPullPointSetup);
    if (m_bPullPointsEnded) {
        return KORVAL_E_DEVICE_NOT_FOUND;  // logged out meanwhile
    }
    CEventsOnvif &events = m_onvifManager.events();
    if (!strGone.empty()) {
        events.forgetPullPoint(strGone);
    }
    const int64_t llWaitSeconds = std::max<int32_t>(dwWaitTime, 0);
    int64_t ddwLeft = 0;
    if (events.pullPointLeft(ddwLeft)) {
        const std::string strKept = events.pullPointAddr();
        if (ddwLeft > llWaitSeconds + kPullPointMargin) {
            strPullPoint = strKept;
            return 0;
        }
        const uint32_t udwRet = events.reNewPullPoint(pullPointLifetime(llWaitSeconds));
        if (udwRet == 0) {
            strPullPoint = strKept;
            return 0;
        }
        if (!pullPointGone(udwRet)) {
            return udwRet;
        }
        events.forgetPullPoint(strKept);
    }
    const uint32_t udwRet = events.createPullPointSub(pullPointLifetime(llWaitSeconds));
    if (udwRet == 0) {
        strPullPoint = events.pullPointAddr();
    }
    return udwRet;
}

uint32_t CNetOnvif::keepPullPoint()
{
    // A pull point being made or renewed right now needs nothing more.
    std::unique_lock<std::mutex> guard(m_lockPullPointSetup, std::try_to_lock);
    CEventsOnvif &events = m_onvifManager.events();
    int64_t ddwLeft = 0;
    if (!guard.owns_lock() || !events.pullPointLeft(ddwLeft) || ddwLeft >= keepAliveSeconds() + kPullPointRenewMargin) {
        return 0;
    }
    const std::string strKept = events.pullPointAddr();
    const uint32_t udwRet = events.reNewPullPoint(pullPointLifetime());
    if (pullPointGone(udwRet)) {
        events.forgetPullPoint(strKept);  // the next pull makes a new one
    }
    return udwRet;
}

uint32_t CNetOnvif::pullAlarm(int32_t dwWaitTime, uint32_t &udwListCnt, PullAlarmInfo *pstAlarmList)
{
    if (pstAlarmList == nullptr) {
        return kErrUnspecified;
    }
    // One pull point for the session, pulled by every call, so that what the
    // device queues between two calls reaches the second.
    std::string strPullPoint;
    uint32_t udwRet = readyPullPoint(dwWaitTime, std::string(), strPullPoint);
    if (udwRet != 0) {
        KLOG_ERR("Create pull point sub fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    std::vector<std::string> vecChannels;
    udwRet = m_onvifManager.pullMessages(dwWaitTime, udwListCnt, pstAlarmList, vecChannels);
    if (pullPointGone(udwRet)) {
        // The device no longer knows it: pulled at once from a new one.
        udwRet = readyPullPoint(dwWaitTime, strPullPoint, strPullPoint);
        if (udwRet != 0) {
            KLOG_ERR("Create pull point sub fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
            return udwRet;
        }
        udwRet = m_onvifManager.pullMessages(dwWaitTime, udwListCnt, pstAlarmList, vecChannels);
    }
    if (udwRet != 0) {
        KLOG_ERR("Pull message fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwType = m_udwDevType;
    if (udwType == 101 || udwType == 103) {
        for (uint32_t i = 0; i < udwListCnt && i < vecChannels.size(); ++i) {
            pstAlarmList[i].udwChannelID = static_cast<uint32_t>(std::strtoul(vecChannels[i].c_str(), nullptr, 10));
        }
    }
    return 0;
}

uint32_t CNetOnvif::setAlarmCBFunc_V30(KvCallback pfnCallBack, void *pUserData)
{
    if (!ensureReportThread(ReportThreadKind::EventServer)) {
        KLOG_ERR("Alarm event server thread not start.");
        return KORVAL_E_INIT_FAILED;
    }
    CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
    if (!ensureReportThread(ReportThreadKind::OvraAlarmServer)) {
        KLOG_WAR("Ovra Alarm server thread not start");
    }
    if (!ensureReportThread(ReportThreadKind::OvraAlarmReport)) {
        KLOG_WAR("Ovra Alarm report thread not start");
    }
    if (!ensureReportThread(ReportThreadKind::AlarmReport)) {
        KLOG_ERR("Alarm report thread not start");
        return KORVAL_E_INIT_FAILED;
    }
    void *lpUserID = static_cast<CVudAdaice *>(this);
    if (pfnCallBack != nullptr) {
        (void)getNatIPAddr();
        (void)unSubscribe();
        CAlarmServerThreadOVRA_Old::setCallBack_V30(&AlarmMsgCallBack_PF_OVRA_V30);
        uint32_t udwRet = subscribe(0);
        if (udwRet != 0) {
            KLOG_ERR("Bind notify fail, retcode : %d, userID : %p", static_cast<int32_t>(udwRet), lpUserID);
            return alarmSubscribeFailure(udwRet);
        }
        if (!ensureReportThread(ReportThreadKind::ReSubscribe)) {
            KLOG_ERR("ReSubScribe thread thread not start.");
            return KORVAL_E_INIT_FAILED;
        }
        addSubScribeDevice(lpUserID);
    } else {
        uint32_t udwRet = unSubscribe();
        if (udwRet != 0) {
            KLOG_ERR("Unbind notify fail, retcode : %d, userID : %p", static_cast<int32_t>(udwRet), lpUserID);
            return udwRet;
        }
        removeSubScribeDevice(lpUserID);
    }
    m_fields.setAlarm_V30(pfnCallBack, pUserData);
    return 0;
}

// ---- keep-alive and logout --------------------------------------------------------

uint32_t CNetOnvif::keepAlive(std::string &strStatus)
{
    COnvifKeepAliveSteps steps(m_dwTypeRecognised == 1 ? &m_ovraManager : nullptr, m_onvifManager, m_udwDevType);
    return runKeepAlive(steps, strStatus);
}

std::unique_ptr<CKeepAliveSteps> CNetOnvif::keepAliveSteps()
{
    return std::unique_ptr<CKeepAliveSteps>(new (std::nothrow) COnvifKeepAliveSteps(
        m_dwTypeRecognised == 1 ? &m_ovraManager : nullptr, m_onvifManager, m_udwDevType));
}

void CNetOnvif::getKeepAliveKey(std::string &strKey)
{
    strKey = m_onvifManager.getDeviceUrl();
}

uint32_t CNetOnvif::logout()
{
    // The decoders' push sockets end with the session, reachable or not, and
    // so do its file transfers in flight, ONVIF and Ovra.
    m_passive.closeAll();
    m_onvifManager.serviceDevice().endFileTransfers();
    m_ovraManager.endFileTransfers();
    {
        std::lock_guard<std::mutex> guard(m_lockPullPointSetup);
        m_bPullPointsEnded = true;
    }
    const uint32_t udwTryTimes = s_pSingleObj != nullptr ? s_pSingleObj->m_udwKeepAliveTryTimes.load() : 3;
    if (m_fields.m_udwKeepAliveFailCount >= udwTryTimes) {
        return 0;  // an offline device is not contacted
    }
    void *lpUserID = static_cast<CVudAdaice *>(this);
    const std::string strIP = devIP();
    uint32_t udwRet = unSubscribe();
    if (udwRet != 0) {
        KLOG_WAR("Unbind notify fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), strIP.c_str(),
                 lpUserID);
    }
    udwRet = unsubscribePassengerFlow();
    if (udwRet != 0) {
        KLOG_WAR("Unbind passenger flow notify fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), lpUserID);
    }
    udwRet = unSubscribeOvraAlarm(getOvraAlarmSubID());
    if (udwRet != 0) {
        KLOG_WAR("unSubscribe OVRA alarm fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), lpUserID);
    }
    {
        std::lock_guard<std::mutex> guard(m_lockPullPointSetup);
        udwRet = m_onvifManager.events().unSubscribePullPoint();
    }
    if (udwRet != 0) {
        KLOG_WAR("Unsubscribe pull point fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), lpUserID);
    }
    return 0;
}

}  // namespace ns_Velkit
