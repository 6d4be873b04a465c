#include "src/device/ovra/alarm_sub_registry.h"

#include <cstring>

#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/ovra/media/WanAlarm.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kModeWan = 1;

// The extra data of a re-subscription exception.
void reportResubscription(void *lpUserID, uint32_t udwType, uint32_t udwOldID, uint32_t udwNewID,
                          uint32_t udwSubType)
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    uint32_t audwWords[kExceptionExtraBytes / sizeof(uint32_t)] = {};
    audwWords[kExceptionWordOldSubID] = udwOldID;
    audwWords[kExceptionWordNewSubID] = udwNewID;
    audwWords[kExceptionWordSubType] = udwSubType;
    uint8_t abExtra[kExceptionExtraBytes];
    std::memcpy(abExtra, audwWords, sizeof(abExtra));
    (void)s_pSingleObj->reportException(lpUserID, udwType, abExtra);
}

}  // namespace

void COvraAlarmSubRegistry::add(uint32_t udwSubscribeID, uint32_t udwNetworkMode, uint32_t udwKind,
                                const OvraSubscribeInfo &stSubInfo, uint32_t udwFailCount,
                                const std::string &strReference)
{
    OvraAlarmSubRecord stRecord;
    stRecord.udwSubscribeID = udwSubscribeID;
    stRecord.udwNetworkMode = udwNetworkMode;
    stRecord.udwKind = udwKind;
    stRecord.udwFailCount = udwFailCount;
    stRecord.stSubInfo = stSubInfo;
    stRecord.strReference = strReference;
    RWLockWriteGuard guard(m_lock);
    if (!m_map.emplace(udwSubscribeID, stRecord).second) {
        KLOG_ERR("eventAlarmSubIDAdd failed, subID:%d", udwSubscribeID);
    }
}

void COvraAlarmSubRegistry::giveUp(const std::string &strDevIP, const OvraAlarmSubRecord &stRecord)
{
    if (stRecord.udwNetworkMode != kModeWan) {
        CAlarmServerThreadOVRA_Old::subscriptionGivenUp(strDevIP, stRecord.strReference);
    }
}

void COvraAlarmSubRegistry::giveUpAll(const std::string &strDevIP)
{
    for (const OvraAlarmSubRecord &stRecord : records()) {
        giveUp(strDevIP, stRecord);
    }
}

std::vector<OvraAlarmSubRecord> COvraAlarmSubRegistry::records()
{
    std::vector<OvraAlarmSubRecord> vecRecords;
    RWLockReadGuard guard(m_lock);
    vecRecords.reserve(m_map.size());
    for (const auto &entry : m_map) {
        vecRecords.push_back(entry.second);
    }
    return vecRecords;
}

bool COvraAlarmSubRegistry::take(uint32_t udwSubscribeID, OvraAlarmSubRecord &stRecord)
{
    RWLockWriteGuard guard(m_lock);
    auto it = m_map.find(udwSubscribeID);
    if (it == m_map.end()) {
        return false;
    }
    stRecord = it->second;
    m_map.erase(it);
    return true;
}

void COvraAlarmSubRegistry::countRenewal(uint32_t udwSubscribeID, bool bFailed)
{
    RWLockWriteGuard guard(m_lock);
    auto it = m_map.find(udwSubscribeID);
    if (it == m_map.end()) {
        return;
    }
    it->second.udwFailCount = bFailed ? it->second.udwFailCount + 1 : 0;
}

uint32_t COvraAlarmSubRegistry::renewAll(COvraManager &manager, void *lpUserID, std::atomic<uint32_t> &udwCurrentID,
                                         bool bOnlyNewID)
{
    uint32_t udwResult = static_cast<uint32_t>(-1);
    // Requests go out on a copy, never under the registry's lock.
    for (OvraAlarmSubRecord &stRecord : records()) {
        const uint32_t udwID = stRecord.udwSubscribeID;
        udwResult = stRecord.udwNetworkMode == kModeWan ? manager.ovraAreaWanAlarm().reNewWan(stRecord.udwKind, udwID)
                                                        : manager.reNewOvraAlarm(udwID);
        countRenewal(udwID, udwResult != 0);
        if (udwResult == 0) {
            continue;
        }
        ++stRecord.udwFailCount;
        KLOG_ERR("Refresh alarm fail , SubID:%d, fail count:%d, subType:%d, NetworkMode:%d", udwID,
                 stRecord.udwFailCount, stRecord.stSubInfo.udwSubscribeType, stRecord.udwNetworkMode);
        if (stRecord.udwFailCount >= kRenewFailuresBeforeReplace) {
            udwResult = replace(manager, stRecord, lpUserID, udwCurrentID, bOnlyNewID);
        }
    }
    return udwResult;
}

uint32_t COvraAlarmSubRegistry::replace(COvraManager &manager, const OvraAlarmSubRecord &stRecord, void *lpUserID,
                                        std::atomic<uint32_t> &udwCurrentID, bool bOnlyNewID)
{
    const uint32_t udwOldID = stRecord.udwSubscribeID;
    const uint32_t udwType = stRecord.stSubInfo.udwSubscribeType;
    uint32_t udwNewID = 0;
    uint32_t udwRet = 0;
    std::string strDevIP;
    std::string strNewReference;
    if (stRecord.udwNetworkMode == kModeWan) {
        CWanAlarm &wan = manager.ovraAreaWanAlarm();
        (void)wan.unSubscribeWan(stRecord.udwKind, udwOldID);
        // Refused or not, the old connection goes: the device would push
        // down both.
        wan.closeWan(udwOldID);
        OvraSubscribeInfo stInfo;
        std::memset(&stInfo, 0, sizeof(stInfo));
        stInfo.udwSubscribeType = udwType;
        stInfo.udwImagePushMode = stRecord.stSubInfo.udwImagePushMode;
        udwRet = wan.subscribeWan(stInfo, stRecord.udwKind, udwNewID);
    } else {
        // The device may hold the old one still, though it did not renew.
        (void)manager.unSubscribeOvraAlarm(udwOldID);
        DevLoginInfo stLogin;
        strDevIP = manager.getLoginInfo(stLogin).m_strDevIP;
        giveUp(strDevIP, stRecord);
        OvraSubscribeSuccInfo stReply;
        std::memset(&stReply, 0, sizeof(stReply));
        udwRet = manager.subscibeOvraAlarm(stRecord.stSubInfo, &stReply);
        udwNewID = stReply.udwSubscribeID;
        strNewReference.assign(stReply.szReference, strnlen(stReply.szReference, sizeof(stReply.szReference)));
        CAlarmServerThreadOVRA_Old::subscriptionGranted(strDevIP, strNewReference);
    }
    if (udwRet != 0) {
        // The old record stays, so the next round tries again.
        reportResubscription(lpUserID, kExceptionResubscribeFail, udwOldID, udwNewID, udwType);
        KLOG_ERR("Subscribe fail, retcode: %d, SubID:%d, SubType:%d, NetworkMode:%d", udwRet, udwNewID, udwType,
                 stRecord.udwNetworkMode);
        return udwRet;
    }
    // The current ID follows only the subscription it names: another
    // record's replacement must not redirect the device's own cancelling.
    uint32_t udwCurrent = udwOldID;
    (void)udwCurrentID.compare_exchange_strong(udwCurrent, udwNewID);
    if (!bOnlyNewID || udwNewID != udwOldID) {
        reportResubscription(lpUserID, kExceptionResubscribed, udwOldID, udwNewID, udwType);
    }
    OvraAlarmSubRecord stOld;
    (void)take(udwOldID, stOld);
    add(udwNewID, stRecord.udwNetworkMode, stRecord.udwKind, stRecord.stSubInfo, 0, strNewReference);
    KLOG_INF("Subscribe success, SubID:%d, SubType:%d, NetworkMode:%d", udwNewID, udwType, stRecord.udwNetworkMode);
    return 0;
}

}  // namespace ns_Velkit
