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

class CFaceRecordDetailList;
class CVehicleRecordInfoList;
class CNonMotorVehicleRecordList;
class CPersonPassRecordList;

class CSmartOVRA : public COvraAreaSmart {
public:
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

    // Pass records: one page appended to the list, the pictures inline
    // decoded into blocks the queued records own.
    uint32_t getFaceRecordLogList(CFaceRecordDetailList *pList, const SmartQueryCond *pstCond,
                                  ListQueryResult *pstResult);
    uint32_t getFaceRecordLogList_V30(CFaceRecordDetailList *pList, const SmartCursorCond *pstCond);
    uint32_t getVehicleRecordList(CVehicleRecordInfoList *pList, const SmartQueryCond *pstCond,
                                  ListQueryResult *pstResult);
    uint32_t getVehicleRecordList_V30(CVehicleRecordInfoList *pList, const SmartCursorCond *pstCond);
    uint32_t findNonVehRecordList(SmartQueryCond *pstCond, ListQueryResult *pstResult,
                                  CNonMotorVehicleRecordList *pList);
    uint32_t findPersonRecordList(SmartQueryCond *pstCond, ListQueryResult *pstResult, CPersonPassRecordList *pList);
    // A record's picture fetched by ID into the caller's buffer.
    uint32_t getFaceRecordImage(uint32_t udwRecordID, uint32_t udwType, OvraFileInfo *pstFileInfo);
    uint32_t getVehicleRecordImage(uint32_t udwRecordID, OvraFileInfo *pstFileInfo);
    uint32_t getImageFileInfo(const char *pszPath, uint32_t udwLimit, OvraFileInfo *pstFileInfo);
};

}  // namespace ns_Velkit
