// The storage area: disks, RAID, quotas, record schedules.
// Operations not declared here answer 203 through the stubs of
// COvraAreaStorage (ovra_catalogue.def); declaring one here replaces its stub.
//
// Every method returns 0, 102 for a null record, the verb's code, or the
// codes its comment names. Counts read from a reply never claim more entries
// than the record holds.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CScheduleRecordList;

class CStorageOVRA : public COvraAreaStorage {
public:
    // ---- disks and containers
    // GET "/OVRA/V1.0/Storage/Containers/HDD" ("LocalHDDList") and
    // ".../Containers/RAID/HDD" ("RAIDHDDList"): 11 for a "Num" of 0, 204
    // without the list.
    uint32_t getHDDInfoList(HDDInfoList *pstHDDInfoList);
    uint32_t getRAIDHDDInfoList(HDDInfoList *pstHDDInfoList);
    // GET "/OVRA/V1.0/Storage/Containers/DetailInfos": a group the reply does
    // not fill keeps what the caller had.
    uint32_t getStorageContainerInfoList(StorageContainerInfoList *pstList);
    // GET and PUT "/OVRA/V1.0/Storage/Containers/%u/SmartInfo" of the
    // record's container.
    uint32_t getHDDSmartInfo(HDDSmartInfo *pstHDDSmartInfo);
    uint32_t setHDDSmartCheckInfo(const HDDSmartCheckInfo *pstCheckInfo);
    // PUT "/OVRA/V1.0/Storage/Containers/Format"; 101 for a missing array.
    uint32_t formatContainers(const ContainerList *pstContainerList);
    // "/OVRA/V1.0/Storage/Containers/RAID/Status" (a reply without "Enabled"
    // reads 0) and the older "/OVRA/V1.0/Storage/RAID".
    uint32_t getRAIDStatusV30(RAIDStatus *pstRAIDStatus);
    uint32_t setRAIDStatusV30(const RAIDStatus *pstRAIDStatus);
    uint32_t getRAIDStatus(RAIDStatus *pstRAIDStatus);
    // GET and PUT "/OVRA/V1.0/Channels/Storage/Quota": -1 when "Quotas" is
    // missing or its size differs from "Nums"; 102 for more channels than
    // the record holds.
    uint32_t getDiskCapacity(QuotaInfo *pstQuotaInfo);
    uint32_t setDiskCapacity(const QuotaCopyInfo *pstQuotaInfo);

    // ---- strategies and channel quotas
    uint32_t getDiskFullStrategy(uint32_t *pudwStrategy);
    uint32_t setDiskFullStrategy(uint32_t udwStrategy);
    uint32_t getChlStorageQuota(int32_t dwChannel, ChlStorageQuotaInfo *pstQuota);
    uint32_t setChlStorageQuota(int32_t dwChannel, const ChlStorageQuotaInfo *pstQuota);
    uint32_t getChlStorageStrategy(int32_t dwChannel, ChlStorageStrategy *pstStrategy);
    uint32_t setChlStorageStrategy(int32_t dwChannel, const ChlStorageStrategy *pstStrategy);

    // ---- record plans and schedules
    // GET and PUT "/OVRA/V1.0/Channels/%d/Storage/Schedule/Record": 113 for a
    // week plan without "Num", 204 for one without "Days".
    uint32_t getVideoPlanConfig(int32_t dwChannel, RecordScheduleInfo *pstPlan);
    uint32_t setVideoPlanConfig(int32_t dwChannel, const RecordScheduleInfo *pstPlan);
    uint32_t getRecordStreamType(uint32_t udwChannel, uint32_t *pudwStreamType);
    uint32_t setRecordStreamType(uint32_t udwChannel, uint32_t udwStreamType);
    // The plan batches of "/OVRA/V1.0/Channels/Storage/Schedule/Record": the
    // per-item results go into at most pstResults->udwNum entries (its
    // capacity on entry), never more than the items sent.
    uint32_t addRecordPlan(const RecordPlanList *pstPlans, PlanResultList *pstResults);
    uint32_t deletePlan(const PlanIDList *pstPlanIDs, PlanResultList *pstResults);
    // The result list is left as it was: the reply is not read.
    uint32_t setPlanStatus(const PlanIDList *pstPlanIDs, int32_t dwEnable, PlanResultList *pstResults);
    // Every plan of the device appended to the list: 11 for a "Num" of 0, 204
    // without the list; a plan's week plan without "Num" ends it with 113,
    // one without "Days" with 204 (the plans appended before stay).
    uint32_t getRecordScheduleList(CScheduleRecordList *pList);
};

}  // namespace ns_Velkit
