// The Ovra device class: where alarms come from and the subscriptions that
// make the device send them. The NAT mode chooses the road: 0, the device
// posts to the library's Ovra alarm server (people-library area); 1, the
// client is behind address translation and the device pushes over a long
// connection (long-connection area).
#include <algorithm>
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/core/report_threads.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarm_dispatch.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/media/WanAlarm.h"
#include "src/ovra/smart/peopleLib_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kOwnAlarmType = 15;      // every alarm of the device
constexpr uint32_t kOwnImagePushMode = 255;
constexpr uint32_t kPermanentAlarmType = 7;  // what a permanent subscription delivers
constexpr uint32_t kModeNormal = 0;
constexpr uint32_t kModeWan = 1;
constexpr uint32_t kKindOwnNormal = 2;  // a normal-road record made by subscribe

std::string referenceOf(const OvraSubscribeSuccInfo &stReply)
{
    return std::string(stReply.szReference, strnlen(stReply.szReference, sizeof(stReply.szReference)));
}

OvraSubscribeInfo ownSubscription(uint32_t udwType)
{
    OvraSubscribeInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwSubscribeType = udwType;
    st.udwImagePushMode = kOwnImagePushMode;
    return st;
}

}  // namespace

std::string CNetOVRA::devIPAddr()
{
    RWLockReadGuard guard(m_lockLoginInfo);
    return m_stLoginInfo.m_strDevIP;
}

std::vector<OvraAlarmSubRecord> CNetOVRA::alarmSubRecords()
{
    return m_alarmSubs.records();
}

uint32_t CNetOVRA::getNatIPAddr()
{
    std::string strNatIP;
    uint32_t udwRet = m_manager.getNatIPAddr(strNatIP);
    if (udwRet != 0) {
        KLOG_ERR("Get Nat IP fail, retcode : %d, userID : %p", udwRet, static_cast<void *>(this));
        m_fields.m_dwNetWorkModeClient = 0;
        return kErrUnspecified;
    }
    std::string strLocalIP;
    {
        RWLockReadGuard guard(m_lockLoginInfo);
        strLocalIP = m_stLoginInfo.m_strLocalIP;
    }
    {
        RWLockWriteGuard guard(m_lockNatIPAddr);
        m_strNatIPAddr = strNatIP;
    }
    m_fields.m_dwNetWorkModeClient = strNatIP == strLocalIP ? 0 : 1;
    return 0;
}

uint32_t CNetOVRA::getClientNatMode(uint32_t &udwNetMode)
{
    (void)getNatIPAddr();
    udwNetMode = m_fields.m_dwNetWorkModeClient;
    return 0;
}

void CNetOVRA::eventAlarmSubIDAdd(uint32_t udwSubscribeID, uint32_t udwNetworkMode, uint32_t udwKind,
                                  const OvraSubscribeInfo &stSubInfo, uint32_t udwFailCount)
{
    m_alarmSubs.add(udwSubscribeID, udwNetworkMode, udwKind, stSubInfo, udwFailCount);
}

uint32_t CNetOVRA::subscribe(uint32_t udwSubscribeType)
{
    m_fields.m_udwAlarmSubFlag = 0;
    if (m_fields.m_dwNetWorkModeClient != kModeWan) {
        // The device's own subscription asks for everything, whatever the type.
        OvraSubscribeInfo stInfo = ownSubscription(kOwnAlarmType);
        OvraSubscribeSuccInfo stReply;
        std::memset(&stReply, 0, sizeof(stReply));
        uint32_t udwRet = m_manager.subscibeOvraAlarm(stInfo, &stReply);
        if (udwRet != 0) {
            KLOG_ERR("subscibeAlarm fail, retcode: %d, IP: %s, userID: %p", udwRet, devIPAddr().c_str(),
                     static_cast<void *>(this));
            return udwRet;
        }
        m_udwSubscribed = 1;
        m_fields.m_udwOvraAlarmSubID = stReply.udwSubscribeID;
        CAlarmServerThreadOVRA_Old::subscriptionGranted(devIPAddr(), referenceOf(stReply));
        m_alarmSubs.add(stReply.udwSubscribeID, kModeNormal, kKindOwnNormal, stInfo, 0, referenceOf(stReply));
        return 0;
    }

    const uint32_t udwMask = udwSubscribeType != 0 ? udwSubscribeType : kOwnAlarmType;
    m_udwWanAlarmType = udwMask;
    OvraSubscribeInfo stInfo = ownSubscription(udwMask);
    CWanAlarm &wan = m_manager.ovraAreaWanAlarm();
    uint32_t udwID = 0;
    uint32_t udwKind = kWanSubDuration;
    uint32_t udwRet = wan.subscribeWan(stInfo, udwKind, udwID);
    if (udwRet != 0) {
        udwKind = kWanSubPermanent;
        udwRet = wan.subscribeWan(stInfo, udwKind, udwID);
    }
    if (udwRet != 0) {
        KLOG_ERR("Subscribe fail, retcode : %d, IP : %s, ReportMode : %d,userID : %p", udwRet, devIPAddr().c_str(),
                 m_fields.m_dwNetWorkModeClient.load(), static_cast<void *>(this));
        return udwRet;
    }
    m_fields.m_udwOvraAlarmSubID = udwID;
    m_udwSubscribed = 1;
    m_udwWanSubKind = udwKind;
    m_fields.m_udwAlarmSubFlag = 1;
    eventAlarmSubIDAdd(udwID, kModeWan, udwKind, stInfo, 0);
    return 0;
}

uint32_t CNetOVRA::unSubscribe()
{
    if (m_udwSubscribed == 0) {
        return 0;
    }
    const uint32_t udwID = m_fields.m_udwOvraAlarmSubID;
    OvraAlarmSubRecord stRecord;
    if (!m_alarmSubs.take(udwID, stRecord)) {
        KLOG_ERR("unSubscribe fail, udwSubscribeID:%d is not exit", udwID);
        return kErrUnspecified;
    }
    if (m_fields.m_udwAlarmSubFlag != 1) {
        m_udwSubscribed = 0;
        // Whether or not the device took the cancel, its pushes for this
        // subscription are no longer wanted.
        COvraAlarmSubRegistry::giveUp(devIPAddr(), stRecord);
        return m_manager.unSubscribeOvraAlarm(udwID);
    }
    // Cancelled the way it was made: the device's kind word may have been
    // changed since by a subscription of the caller's.
    uint32_t udwRet = m_manager.ovraAreaWanAlarm().unSubscribeWan(stRecord.udwKind, udwID);
    if (udwRet != 0) {
        KLOG_ERR("wanUnSubscribe fail, udwSubscribeID:%d", udwID);
        // Still subscribed: the record goes back so that renewal and the
        // next unsubscribe find it.
        eventAlarmSubIDAdd(stRecord.udwSubscribeID, stRecord.udwNetworkMode, stRecord.udwKind, stRecord.stSubInfo,
                           stRecord.udwFailCount);
        return udwRet;
    }
    m_udwSubscribed = 0;
    m_fields.m_udwAlarmSubFlag = 0;
    m_udwWanSubKind = 0;
    return 0;
}

uint32_t CNetOVRA::subscibeOvraAlarm(OvraSubscribeInfo &stSubInfo, OvraSubscribeSuccInfo &stSubSuccInfo)
{
    if (m_fields.m_dwNetWorkModeClient != kModeWan) {
        uint32_t udwRet = m_manager.subscibeOvraAlarm(stSubInfo, &stSubSuccInfo);
        if (udwRet == 0) {
            CAlarmServerThreadOVRA_Old::subscriptionGranted(devIPAddr(), referenceOf(stSubSuccInfo));
            m_alarmSubs.add(stSubSuccInfo.udwSubscribeID, kModeNormal, 0, stSubInfo, 0, referenceOf(stSubSuccInfo));
        }
        return udwRet;
    }

    CWanAlarm &wan = m_manager.ovraAreaWanAlarm();
    uint32_t udwID = 0;
    uint32_t udwRet = wan.subscribeWan(stSubInfo, kWanSubDuration, udwID);
    if (udwRet == 0) {
        stSubSuccInfo.udwSubscribeID = udwID;
        m_udwWanSubKind = kWanSubDuration;
        eventAlarmSubIDAdd(udwID, kModeWan, kWanSubDuration, stSubInfo, 0);
        KLOG_ERR("Subscribe Success, retcode : %d, IP : %s, ReportMode : %d, userID : %p", udwRet,
                 devIPAddr().c_str(), m_fields.m_dwNetWorkModeClient.load(), static_cast<void *>(this));
        return 0;
    }
    // A permanent subscription already delivers this device's alarms.
    if (m_udwWanSubKind == kWanSubPermanent) {
        return 0;
    }
    OvraSubscribeInfo stPermanent;
    std::memset(&stPermanent, 0, sizeof(stPermanent));
    stPermanent.udwSubscribeType = kPermanentAlarmType;
    udwRet = wan.subscribeWan(stPermanent, kWanSubPermanent, udwID);
    if (udwRet != 0) {
        KLOG_ERR("Subscribe fail, retcode : %d, IP : %s, ReportMode : %d,userID : %p", udwRet, devIPAddr().c_str(),
                 m_fields.m_dwNetWorkModeClient.load(), static_cast<void *>(this));
        return udwRet;
    }
    m_fields.m_udwOvraAlarmSubID = udwID;
    stSubSuccInfo.udwSubscribeID = udwID;
    stSubInfo.udwSubscribeType = kPermanentAlarmType;
    m_udwWanSubKind = kWanSubPermanent;
    eventAlarmSubIDAdd(udwID, kModeWan, kWanSubPermanent, stSubInfo, 0);
    KLOG_ERR("Subscribe Success, retcode : %d, IP : %s, ReportMode : %d, userID : %p", udwRet, devIPAddr().c_str(),
             m_fields.m_dwNetWorkModeClient.load(), static_cast<void *>(this));
    return 0;
}

uint32_t CNetOVRA::unSubscribeOvraAlarm(uint32_t udwID)
{
    OvraAlarmSubRecord stRecord;
    if (!m_alarmSubs.take(udwID, stRecord)) {
        KLOG_ERR("fail, udwSubscribeID:%d", udwID);
        return kErrUnspecified;
    }
    if (stRecord.udwNetworkMode != kModeWan) {
        COvraAlarmSubRegistry::giveUp(devIPAddr(), stRecord);
        return m_manager.unSubscribeOvraAlarm(udwID);
    }
    // A permanent subscription may deliver the device's own alarms too: it
    // stays.
    if (stRecord.udwKind == kWanSubPermanent) {
        return 0;
    }
    CWanAlarm &wan = m_manager.ovraAreaWanAlarm();
    uint32_t udwRet = wan.unSubscribeWan(stRecord.udwKind, udwID);
    if (udwRet != 0 && wan.holdsWan(udwID)) {
        // Refused by the device, it still runs on its connection: the record
        // goes back, so that renewal and the next cancel find it.
        eventAlarmSubIDAdd(stRecord.udwSubscribeID, stRecord.udwNetworkMode, stRecord.udwKind, stRecord.stSubInfo,
                           stRecord.udwFailCount);
    }
    return udwRet;
}

uint32_t CNetOVRA::renewSub()
{
    uint32_t udwRet = reNewOvraAlarm();
    if (udwRet != 0) {
        KLOG_INF("reNewOvraAlarm failed, retcode: %d, IP: %s, userID: %p", udwRet, devIPAddr().c_str(),
                 static_cast<void *>(this));
    }
    udwRet = reNewSubscribeSmart();
    if (udwRet != 0) {
        KLOG_INF("reNewSubscribeSmart failed, retcode: %d, IP: %s, userID: %p", udwRet, devIPAddr().c_str(),
                 static_cast<void *>(this));
    }
    return 0;
}

uint32_t CNetOVRA::reNewOvraAlarm()
{
    return m_alarmSubs.renewAll(m_manager, static_cast<CVudAdaice *>(this), m_fields.m_udwOvraAlarmSubID, false);
}

uint32_t CNetOVRA::setAlarmCBFunc_V30(KvCallback pfnCallBack, void *pUserData)
{
    // The V30 dispatcher is the Ovra alarm server's and the long
    // connection's; both must run before the device is told to send.
    CAlarmServerThreadOVRA_Old::setCallBack_V30(&AlarmMsgCallBack_PF_OVRA_V30);
    CWanAlarm::setPushHandler(WanPushWord::V30, &AlarmMsgCallBack_PF_OVRA_V30);
    if (!ensureReportThread(ReportThreadKind::OvraAlarmServer)) {
        KLOG_ERR("thread not start");
        return KORVAL_E_INIT_FAILED;
    }
    if (!ensureReportThread(ReportThreadKind::OvraAlarmReport)) {
        KLOG_ERR("Ovra Alarm report thread not start");
        return KORVAL_E_INIT_FAILED;
    }
    if (pfnCallBack != nullptr) {
        (void)getNatIPAddr();
        uint32_t udwRet = unSubscribe();
        if (udwRet != 0) {
            KLOG_WAR("UnSubscribe and Subscribe failed, retcode: %d, userID: %p", udwRet, static_cast<void *>(this));
        }
        udwRet = subscribe(0);
        if (udwRet != 0) {
            KLOG_ERR("Subscribe failed, retcode: %d, userID: %p", udwRet, static_cast<void *>(this));
            return KORVAL_E_ALARM_SUBSCRIBE_FAILED;
        }
    } else {
        uint32_t udwRet = unSubscribe();
        if (udwRet != 0) {
            KLOG_ERR("failed, retcode: %d, userID: %p", udwRet, static_cast<void *>(this));
            return udwRet;
        }
    }
    m_fields.setAlarm_V30(pfnCallBack, pUserData);
    return 0;
}

}  // namespace ns_Velkit

// ---- smart-event subscriptions and the channel's passenger-flow counts

namespace ns_Velkit {

uint32_t CNetOVRA::subscribeSmart(const SubscribeInfo *pstSubscribeInfo, SmartInfo *pstSmartInfo)
{
    if (pstSubscribeInfo == nullptr || pstSmartInfo == nullptr) {
        return kErrUnspecified;
    }
    bool bWan = m_fields.m_dwNetWorkModeClient == kModeWan &&
                m_manager.subscribeWanSmart(*pstSubscribeInfo, *pstSmartInfo) == 0;
    if (!bWan && m_manager.subscribeSmart(*pstSubscribeInfo, *pstSmartInfo) != 0) {
        return kErrUnspecified;
    }
    pstSmartInfo->udwConnectionKind = bWan ? kModeWan : 0;
    RWLockWriteGuard guard(m_lockSmartSub);
    // An ID already registered keeps its old record.
    (void)m_mapSmartSub.emplace(pstSmartInfo->udwSubscribeID, *pstSmartInfo);
    return 0;
}

uint32_t CNetOVRA::unSubscribeSmart(const SmartInfo *pstSmartInfo)
{
    if (pstSmartInfo == nullptr) {
        return kErrUnspecified;
    }
    SmartInfo stKept;
    {
        RWLockWriteGuard guard(m_lockSmartSub);
        auto it = m_mapSmartSub.find(pstSmartInfo->udwSubscribeID);
        if (it == m_mapSmartSub.end()) {
            KLOG_ERR("fail, udwSubscribeID:%d", pstSmartInfo->udwSubscribeID);
            return kErrUnspecified;
        }
        stKept = it->second;
        m_mapSmartSub.erase(it);
    }
    return stKept.udwConnectionKind == kModeWan ? m_manager.unSubscribeWanSmart(*pstSmartInfo)
                                                : m_manager.unSubscribeSmart(*pstSmartInfo);
}

uint32_t CNetOVRA::reNewSubscribeSmart()
{
    std::vector<SmartInfo> vecKept;
    {
        RWLockReadGuard guard(m_lockSmartSub);
        for (const auto &entry : m_mapSmartSub) {
            vecKept.push_back(entry.second);
        }
    }
    // Requests go out on a copy, never under the registry's lock; the last
    // renewal's code is the answer.
    uint32_t udwResult = 0;
    for (const SmartInfo &stInfo : vecKept) {
        udwResult = stInfo.udwConnectionKind == kModeWan ? m_manager.reNewWanSmart(stInfo)
                                                         : m_manager.reNewSubscribeSmart(stInfo);
    }
    return udwResult;
}

uint32_t CNetOVRA::getTrafficStatistic(const StatisticCond *pstStatisticCond, TrafficStatisticData *pstTrafficStatistic)
{
    if (pstStatisticCond == nullptr || pstTrafficStatistic == nullptr) {
        return kErrUnspecified;
    }
    std::vector<uint32_t> vecEnter;
    std::vector<uint32_t> vecExit;
    if (m_manager.getTrafficStatistic(*pstStatisticCond, vecEnter, vecExit) != 0) {
        KLOG_ERR("Get traffic stats fail , dwChannelID = %d, udwFormType = %d, udwStatisticsType = %d\n",
                 pstStatisticCond->dwChannelID, pstStatisticCond->udwFormType, pstStatisticCond->udwStatisticsType);
        return kErrUnspecified;
    }
    TrafficStatisticData &st = *pstTrafficStatistic;
    st.udwNum = static_cast<uint32_t>(std::max(vecEnter.size(), vecExit.size()));
    uint32_t udwType = pstStatisticCond->udwStatisticsType;
    if (udwType == 0 || udwType == 2) {
        std::copy(vecEnter.begin(), vecEnter.end(), st.audwEnterCount);
    }
    if (udwType == 1 || udwType == 2) {
        std::copy(vecExit.begin(), vecExit.end(), st.audwExitCount);
    }
    return 0;
}

}  // namespace ns_Velkit
