// The Ovra alarm subscriptions a device session was granted, by ID, kept for
// renewal, replacement and cancelling; both device classes keep one. No
// request is ever sent under the registry's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/velkit_def.h"

namespace ns_Velkit {

class COvraManager;

// One alarm subscription the device granted.
struct OvraAlarmSubRecord {
    uint32_t udwSubscribeID = 0;
    uint32_t udwNetworkMode = 0;  // 0 the normal road, 1 the long connection
    uint32_t udwKind = 0;         // long connection: 1 permanent, 2 with a duration
    uint32_t udwFailCount = 0;    // consecutive failed renewals
    OvraSubscribeInfo stSubInfo = {};
    std::string strReference;  // the normal road: what the device's pushes carry
};

class COvraAlarmSubRegistry {
public:
    static constexpr uint32_t kRenewFailuresBeforeReplace = 3;

    // An ID already recorded keeps its old record (logged).
    void add(uint32_t udwSubscribeID, uint32_t udwNetworkMode, uint32_t udwKind, const OvraSubscribeInfo &stSubInfo,
             uint32_t udwFailCount, const std::string &strReference = std::string());
    // A subscription of the normal road that this session gives up: the
    // alarm server drops the pushes the device may still make for it (the
    // device's address, the record).
    static void giveUp(const std::string &strDevIP, const OvraAlarmSubRecord &stRecord);
    // Every subscription of the normal road, at the end of the session.
    void giveUpAll(const std::string &strDevIP);
    // A copy in ascending ID order.
    std::vector<OvraAlarmSubRecord> records();
    // Removes the ID's record: true with it, false when the ID is unknown.
    bool take(uint32_t udwSubscribeID, OvraAlarmSubRecord &stRecord);
    // Renews every record through the device's hub. The third failed
    // renewal in a row cancels the subscription and makes it anew, reported
    // to the application as exception 0x8001 (renewed) or 0x8002 (failed)
    // for lpUserID; bOnlyNewID: 0x8001 only when the device gave another ID.
    // udwCurrentID follows a replaced subscription it named. The last
    // record's code, -1 with none.
    uint32_t renewAll(COvraManager &manager, void *lpUserID, std::atomic<uint32_t> &udwCurrentID, bool bOnlyNewID);

private:
    // The record's failure count after a renewal: back to 0, or one more;
    // nothing when the ID is no longer recorded.
    void countRenewal(uint32_t udwSubscribeID, bool bFailed);
    uint32_t replace(COvraManager &manager, const OvraAlarmSubRecord &stRecord, void *lpUserID,
                     std::atomic<uint32_t> &udwCurrentID, bool bOnlyNewID);

    RWLock m_lock;
    std::map<uint32_t, OvraAlarmSubRecord> m_map;
};

}  // namespace ns_Velkit
