// The intelligent-analysis area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSmart (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CStructDataInfoList;

class CSmartOVRA : public COvraAreaSmart {
public:
    // The structured data of one object (both numbers sent signed): one
    // record queued, none when the reply has no "StructureDataInfo".
    uint32_t getStructInfo(uint32_t udwObjectType, uint32_t udwObjectID, CStructDataInfoList *pList);
    // POST "/OVRA/V1.0/Channels/%d/Smart/Subscription" for the record's
    // channel, naming the Ovra alarm server as where to post; the reply's
    // "ID", "CurrrntTime" and "EndTime" go into the record (a missing one
    // leaves its field).
    uint32_t subscribeSmart(const SubscribeInfo &stSubscribeInfo, SmartInfo &stSmartInfo);
    // DELETE and PUT {"Duration": 600} on ".../Smart/Subscription/%u".
    uint32_t unSubscribeSmart(const SmartInfo &stSmartInfo);
    uint32_t reNewSubscribeSmart(const SmartInfo &stSmartInfo);
    // What the long connection's smart subscription shares with these: the
    // subscription body (the local address and the Ovra alarm server's
    // port), the reply's fields and the renewal body.
    static uint32_t buildSubscribeBody(const std::string &strLocalIP, const SubscribeInfo &stSubscribeInfo,
                                       std::string &strBody);
    static uint32_t readSubscribeReply(const cJSON *pData, SmartInfo &stSmartInfo);
    static uint32_t buildRenewBody(std::string &strBody);
    // The channel's entering and leaving counts, at most 60 each, in the
    // device's order.
    uint32_t getTrafficStatistic(uint32_t udwChn, const StatisticCond &stCond, std::vector<uint32_t> &vecEnter,
                                 std::vector<uint32_t> &vecExit);
    // "/OVRA/V1.0/Storage/Containers/DiskMode" {"DiskMode"}: a reply without
    // the key leaves *pudwDiskMode as it was and still answers 0.
    uint32_t getDiskMode(uint32_t *pudwDiskMode);
    uint32_t setDiskMode(uint32_t udwDiskMode);
};

}  // namespace ns_Velkit
