// Storage area: disk lists, containers, SMART, RAID, disk quotas, storage
// strategies and channel quotas.
#include <cjson/cJSON.h>

#include <algorithm>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/storage_OVRA.h"

namespace ns_Velkit {

namespace {

// ---- hard-disk lists

constexpr OvraField kHDD[] = {
    OVRA_U32(HDDInfo, udwID, "ID"),
    OVRA_U32(HDDInfo, udwType, "Type"),
    OVRA_U32(HDDInfo, udwWorkMode, "WorkMode"),
    OVRA_U32(HDDInfo, udwTotalCapacity, "TotalCapacity"),
    OVRA_U32(HDDInfo, udwStatus, "Status"),
    OVRA_TEXT(HDDInfo, szRAIDName, "RAIDName"),
    OVRA_TEXT(HDDInfo, szManufacturer, "Manufacturer"),
};
constexpr OvraField kLocalHDDList[] = {
    OVRA_ARRAY(HDDInfoList, udwNum, astHDDInfo, "Num", "LocalHDDList", kHDD)
        .count(OvraCount::ClampToKey)
        .required(KORVAL_E_JSON_NODE, "LocalHDDList is NULL"),
};
constexpr OvraField kRAIDHDDList[] = {
    OVRA_ARRAY(HDDInfoList, udwNum, astHDDInfo, "Num", "RAIDHDDList", kHDD)
        .count(OvraCount::ClampToKey)
        .required(KORVAL_E_JSON_NODE, "RAIDHDDList is NULL"),
};

// ---- containers

constexpr OvraField kContainer[] = {
    OVRA_U32(StorageContainerInfo, udwID, "ID"),
    OVRA_U32(StorageContainerInfo, udwRemainCapacity, "RemainCapacity"),
    OVRA_U32(StorageContainerInfo, udwTotalCapacity, "TotalCapacity"),
    OVRA_TEXT(StorageContainerInfo, szManufacturer, "Manufacturer"),
    OVRA_U32(StorageContainerInfo, udwStatus, "Status"),
    OVRA_U32(StorageContainerInfo, udwProperty, "Property"),
    OVRA_U32(StorageContainerInfo, udwFormatProgress, "FormatProgress"),
    OVRA_U32(StorageContainerInfo, udwGroupID, "GroupID"),
    OVRA_U32(StorageContainerInfo, udwTemperature, "Temperature"),
};
constexpr OvraField kExtendContainer[] = {
    OVRA_U32(ExtendStorageContainerInfo, udwID, "ID"),
    OVRA_U32(ExtendStorageContainerInfo, udwRemainCapacity, "RemainCapacity"),
    OVRA_U32(ExtendStorageContainerInfo, udwTotalCapacity, "TotalCapacity"),
    OVRA_U32(ExtendStorageContainerInfo, udwAddressType, "AddressType"),
    OVRA_TEXT(ExtendStorageContainerInfo, szIPAddress, "IPAddress"),
    OVRA_TEXT(ExtendStorageContainerInfo, szPath, "Path"),
    OVRA_U32(ExtendStorageContainerInfo, udwUsageType, "UsageType"),
    OVRA_U32(ExtendStorageContainerInfo, udwStatus, "Status"),
    OVRA_U32(ExtendStorageContainerInfo, udwProperty, "Property"),
    OVRA_U32(ExtendStorageContainerInfo, udwFormatProgress, "FormatProgress"),
    OVRA_U32(ExtendStorageContainerInfo, udwGroupID, "GroupID"),
};

// A counted group of a reply: filled only when its count is not 0 and its
// list is there (min(count, room, list size) entries), else logged and left
// as the caller had it.
struct CountedGroup {
    OvraField line;
    const char *pszAbsentLog;  // level 4, with the count and the list
};

#define KV_GROUP(countField, entries, countKey, listKey, entryFields, log)                               \
    CountedGroup                                                                                          \
    {                                                                                                     \
        OVRA_ARRAY(StorageContainerInfoList, countField, entries, countKey, listKey, entryFields)         \
            .count(OvraCount::ClampToKey),                                                                \
            log                                                                                           \
    }
// The second cabinet's list key has no digit.
const CountedGroup kContainerGroups[] = {
    KV_GROUP(udwLocalHDDNum, astLocalHDD, "LocalHDDNum", "LocalHDDList", kContainer,
             "Local HDD Info,udwSize: %d,pJsDataArray: %p"),
    KV_GROUP(udwSDNum, astSD, "SDNum", "SDList", kContainer, "SD Info,udwSize: %d,pJsDataArray: %p"),
    KV_GROUP(udwArrayNum, astArray, "ArrayNum", "ArrayList", kContainer, "Array Info,udwSize: %d,pJsDataArray: %p"),
    KV_GROUP(udwExtendCabinet1HDDNum, astExtendCabinet1HDD, "ExtendCabinet1HDDNum", "ExtendCabinet1HDDList",
             kContainer, "Extend Cabinet1 Info,udwSize: %d,pJsDataArray: %p"),
    KV_GROUP(udwExtendCabinet2HDDNum, astExtendCabinet2HDD, "ExtendCabinet2HDDNum", "ExtendCabinetHDDList",
             kContainer, "extend Cabinet2 Info,udwSize: %d,pJsDataArray: %p"),
    KV_GROUP(udwNASNum, astNAS, "NASNum", "NASList", kExtendContainer, "NAS Info,udwSize: %d,pJsDataArray: %p"),
    KV_GROUP(udweSATANum, asteSATA, "eSATANum", "eSATAList", kExtendContainer,
             "eSATA Info,udwSize: %d,pJsDataArray: %p "),
};
#undef KV_GROUP

// The IPSAN group counts the list itself, whatever "IPSANNum" says.
constexpr OvraField kIPSAN[] = {
    OVRA_ARRAY(StorageContainerInfoList, udwIPSANNum, astIPSAN, nullptr, "IPSANList", kExtendContainer),
};

// 0 when the group was filled; otherwise its count read (0 when missing).
bool readCountedGroup(const cJSON *pData, const OvraField &line, void *pRec, uint32_t &udwCount)
{
    udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pData, line.pszCountKey, udwCount);
    const cJSON *pList = jsonMember(pData, line.pszKey);
    if (udwCount == 0 || !cJSON_IsArray(pList)) {
        return false;
    }
    (void)ovraReadFields(pData, &line, 1, pRec);
    return true;
}

// ---- SMART

constexpr OvraField kSmartDetail[] = {
    OVRA_U32(SmartDetailsInfo, udwAttributeID, "AttributeID"),
    OVRA_TEXT(SmartDetailsInfo, szAttributeName, "AttributeName"),
    OVRA_U32(SmartDetailsInfo, udwStatus, "Status"),
    OVRA_U32(SmartDetailsInfo, udwHex, "Hex"),
    OVRA_U32(SmartDetailsInfo, udwThresh, "Thresh"),
    OVRA_U32(SmartDetailsInfo, udwCurrentValue, "CurrentValue"),
    OVRA_U32(SmartDetailsInfo, udwWorstValue, "WorstValue"),
    OVRA_U32(SmartDetailsInfo, udwActualValue, "ActualValue"),
};
constexpr OvraField kSmartFixed[] = {
    OVRA_TEXT(HDDSmartInfo, szManufacturer, "Manufacturer"),
    OVRA_U32(HDDSmartInfo, udwTemperature, "Temperature"),
    OVRA_TEXT(HDDSmartInfo, szDeviceModel, "DeviceModel"),
    OVRA_U32(HDDSmartInfo, udwUsedDays, "UsedDays"),
    OVRA_U32(HDDSmartInfo, udwHealthAssessment, "HealthAssessment"),
    OVRA_TEXT(HDDSmartInfo, szFirmware, "Firmware"),
    OVRA_U32(HDDSmartInfo, udwCheckResult, "CheckResult"),
    OVRA_U32(HDDSmartInfo, udwCheckPrograss, "CheckPrograss"),
    OVRA_U32(HDDSmartInfo, udwCheckStatus, "CheckStatus"),
    OVRA_U32(HDDSmartInfo, udwCheckType, "CheckType"),
};
constexpr OvraField kSmartDetails =
    OVRA_ARRAY(HDDSmartInfo, udwSmartDetailsNum, astSmartDetails, "Num", "SmartDetailsInfoList", kSmartDetail)
        .count(OvraCount::ClampToKey);
constexpr OvraField kSmartCheck[] = {OVRA_U32(HDDSmartCheckInfo, udwType, "Type")};

// ---- formatting, RAID

constexpr OvraField kFormatEntry[] = {
    OVRA_U32(FormatContainerInfo, udwID, "ID"),
    OVRA_U32(FormatContainerInfo, udwType, "Type"),
};
constexpr OvraField kFormat[] = {
    OVRA_U32(ContainerList, udwNum, "Num"),
    OVRA_PTR_ARRAY(ContainerList, udwNum, udwNum, pstContainerList, nullptr, "FormatContainers", kFormatEntry)
        .nonZero(),
};

struct RAIDSwitch {
    int32_t dwEnabled;
};
constexpr OvraField kRAIDRead[] = {OVRA_U32(RAIDStatus, udwEnabled, "Enabled")};
constexpr OvraField kRAIDWrite[] = {OVRA_I32(RAIDSwitch, dwEnabled, "Enabled")};
constexpr const char *kRAIDStatusPath = "/OVRA/V1.0/Storage/Containers/RAID/Status";

// ---- disk quotas

constexpr OvraField kChlQuota[] = {
    OVRA_U32(ChlQuotaInfo, udwChannelID, "ChannelID"),
    OVRA_TEXT(ChlQuotaInfo, szChannelName, "ChannelName"),
    OVRA_TEXT(ChlQuotaInfo, szDeviceName, "DeviceName"),
    OVRA_U32(ChlQuotaInfo, udwRecordQuota, "RecordQuota"),
    OVRA_U32(ChlQuotaInfo, udwPictureQuota, "PictureQuota"),
    OVRA_U32(ChlQuotaInfo, udwGroupID, "GroupID"),
    OVRA_U32(ChlQuotaInfo, udwOrgID, "OrgID"),
};
constexpr OvraField kCopyTo[] = {
    OVRA_VALUES(QuotaCopyInfo, udwNums, audwChannels, "Nums", "Channels", OvraType::U32),
};
constexpr OvraField kQuotaCopy[] = {
    OVRA_U32(QuotaCopyInfo, udwRecordQuota, "RecordQuota"),
    OVRA_U32(QuotaCopyInfo, udwPictureQuota, "PictureQuota"),
    OVRA_U32(QuotaCopyInfo, udwGroupID, "GroupID"),
    OVRA_OBJ(QuotaCopyInfo, "CopyTo", kCopyTo),
};
constexpr const char *kDiskQuotaPath = "/OVRA/V1.0/Channels/Storage/Quota";

// ---- strategies and channel quotas

struct StoreStrategy {
    uint32_t udwStrategy;
};
constexpr OvraField kStoreStrategy[] = {OVRA_U32(StoreStrategy, udwStrategy, "StoreStrategy")};
constexpr const char *kStoreStrategyPath = "/OVRA/V1.0/Storage/StoreStrategy";

// Used and total values go back as well, so the device gets what a read gave.
constexpr OvraField kChlStorageQuota[] = {
    OVRA_I32(ChlStorageQuotaInfo, dwStoreCapacityUnit, "StoreCapacityUnit"),
    OVRA_I32(ChlStorageQuotaInfo, dwRecordUsedCapability, "RecordUsedCapability"),
    OVRA_I32(ChlStorageQuotaInfo, dwPictureUsedCapability, "PictureUsedCapability"),
    OVRA_I32(ChlStorageQuotaInfo, dwAIPictureUsedCapacity, "AIPictureUsedCapacity"),
    OVRA_I32(ChlStorageQuotaInfo, dwUsedCapacity, "UsedCapacity"),
    OVRA_I32(ChlStorageQuotaInfo, dwTotalCapability, "TotalCapability"),
    OVRA_I32(ChlStorageQuotaInfo, dwRecordQuota, "RecordQuota"),
    OVRA_I32(ChlStorageQuotaInfo, dwPictureQuota, "PictureQuota"),
    OVRA_I32(ChlStorageQuotaInfo, dwAIPictureQuota, "AIPictureQuota"),
    OVRA_I32(ChlStorageQuotaInfo, dwGroupID, "GroupID"),
    OVRA_I32(ChlStorageQuotaInfo, dwGroupTotalCapability, "GroupTotalCapability"),
};

constexpr OvraField kRecordStrategy[] = {
    OVRA_U32(ChlStorageStrategy, udwRecordStoreEnabled, "StoreEnabled"),
    OVRA_I32(ChlStorageStrategy, dwRecordFullStrategy, "FullStrategy"),
    OVRA_I32(ChlStorageStrategy, dwPlanStreamType, "PlanStreamType"),
    OVRA_I32(ChlStorageStrategy, dwManualStreamType, "ManualStreamType"),
    OVRA_I32(ChlStorageStrategy, dwEventStreamType, "EventStreamType"),
};
constexpr OvraField kPictureStrategy[] = {
    OVRA_I32(ChlStorageStrategy, dwPictureStoreMode, "StoreMode"),
    OVRA_I32(ChlStorageStrategy, dwPictureFullStrategy, "FullStrategy"),
};
constexpr OvraField kAIPictureStrategy[] = {
    OVRA_I32(ChlStorageStrategy, dwAIPictureStoreMode, "StoreMode"),
    OVRA_I32(ChlStorageStrategy, dwAIPictureFullStrategy, "FullStrategy"),
};
constexpr OvraField kChlStorageStrategy[] = {
    OVRA_I32(ChlStorageStrategy, dwStoreResource, "StoreResource"),
    OVRA_OBJ(ChlStorageStrategy, "RecordStrategy", kRecordStrategy),
    OVRA_OBJ(ChlStorageStrategy, "PictureStrategy", kPictureStrategy),
    OVRA_OBJ(ChlStorageStrategy, "AIPictureStrategy", kAIPictureStrategy),
};

uint32_t hddList(COvraBase &area, const char *pszPath, const OvraField (&list)[1], const char *pszNumLog,
                 HDDInfoList *pstList, const OvraCallSite &site)
{
    if (pstList == nullptr) {
        return ovraNullArgument(pstList, "pstHDDInfoList", site);
    }
    return ovraRequest(site, area, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("%s", pszNumLog);
            return KORVAL_E_FIND_END;
        }
        return ovraReadRecord(pData, list, *pstList);
    });
}

}  // namespace

uint32_t CStorageOVRA::getHDDInfoList(HDDInfoList *pstHDDInfoList)
{
    return hddList(*this, "/OVRA/V1.0/Storage/Containers/HDD", kLocalHDDList, "LocalHDDList Num is NULL",
                   pstHDDInfoList, OVRA_HERE);
}

uint32_t CStorageOVRA::getRAIDHDDInfoList(HDDInfoList *pstHDDInfoList)
{
    return hddList(*this, "/OVRA/V1.0/Storage/Containers/RAID/HDD", kRAIDHDDList, "RAIDHDDList Num is NULL",
                   pstHDDInfoList, OVRA_HERE);
}

uint32_t CStorageOVRA::getStorageContainerInfoList(StorageContainerInfoList *pstList)
{
    OVRA_REQUIRE(pstList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Storage/Containers/DetailInfos", std::string(),
                       [&](const cJSON *pData) {
                           for (const CountedGroup &group : kContainerGroups) {
                               uint32_t udwCount = 0;
                               if (!readCountedGroup(pData, group.line, pstList, udwCount)) {
                                   KLOG_DBG(group.pszAbsentLog, static_cast<int>(udwCount),
                                            static_cast<const void *>(jsonMember(pData, group.line.pszKey)));
                               }
                           }
                           uint32_t udwIPSANNum = 0;
                           (void)CJsonFunc::GetUIntByKey(pData, "IPSANNum", udwIPSANNum);
                           const cJSON *pIPSAN = jsonMember(pData, "IPSANList");
                           if (udwIPSANNum == 0 || !cJSON_IsArray(pIPSAN)) {
                               KLOG_DBG("IPSAN Info,udwIPSANNum: %d,pJsDataArray: %p ", static_cast<int>(udwIPSANNum),
                                        static_cast<const void *>(pIPSAN));
                               // The device's count, within the record's room.
                               pstList->udwIPSANNum = std::min<uint32_t>(udwIPSANNum, KORVAL_MAX_IPSAN_CONTAINER_NUM);
                               return 0u;
                           }
                           return ovraReadRecord(pData, kIPSAN, *pstList);
                       });
}

uint32_t CStorageOVRA::getHDDSmartInfo(HDDSmartInfo *pstHDDSmartInfo)
{
    OVRA_REQUIRE(pstHDDSmartInfo);
    OvraPath<1024> path("/OVRA/V1.0/Storage/Containers/%u/SmartInfo", pstHDDSmartInfo->udwContainerID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)ovraReadRecord(pData, kSmartFixed, *pstHDDSmartInfo);
        uint32_t udwNum = 0;
        if (!readCountedGroup(pData, kSmartDetails, pstHDDSmartInfo, udwNum)) {
            KLOG_DBG("Smart Details Info, Num: %d,pJsDataArray: %p ", static_cast<int>(udwNum),
                     static_cast<const void *>(jsonMember(pData, kSmartDetails.pszKey)));
        }
        return 0u;
    });
}

uint32_t CStorageOVRA::setHDDSmartCheckInfo(const HDDSmartCheckInfo *pstCheckInfo)
{
    OVRA_REQUIRE(pstCheckInfo);
    OvraPath<1024> path("/OVRA/V1.0/Storage/Containers/%u/SmartInfo", pstCheckInfo->udwContainerID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kSmartCheck, *pstCheckInfo, true, 0);
}

OVRA_ROUTE_PUT(CStorageOVRA, formatContainers, ContainerList, "/OVRA/V1.0/Storage/Containers/Format", kFormat, true)

uint32_t CStorageOVRA::getRAIDStatusV30(RAIDStatus *pstRAIDStatus)
{
    OVRA_REQUIRE(pstRAIDStatus);
    RAIDStatus stRead{};
    uint32_t udwRet = OVRA_GET_RECORD(kRAIDStatusPath, kRAIDRead, stRead);
    if (udwRet == 0) {
        pstRAIDStatus->udwEnabled = stRead.udwEnabled;
    }
    return udwRet;
}

uint32_t CStorageOVRA::setRAIDStatusV30(const RAIDStatus *pstRAIDStatus)
{
    OVRA_REQUIRE(pstRAIDStatus);
    const RAIDSwitch st{static_cast<int32_t>(pstRAIDStatus->udwEnabled)};
    return OVRA_SEND_RECORD(OvraVerb::Put, kRAIDStatusPath, kRAIDWrite, st, true, 0);
}

OVRA_ROUTE_GET(CStorageOVRA, getRAIDStatus, RAIDStatus, "/OVRA/V1.0/Storage/RAID", kRAIDRead)

uint32_t CStorageOVRA::getDiskCapacity(QuotaInfo *pstQuotaInfo)
{
    OVRA_REQUIRE(pstQuotaInfo);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kDiskQuotaPath, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "Nums", pstQuotaInfo->udwNums);
        const uint32_t udwNums = pstQuotaInfo->udwNums;
        // Never more entries than the record holds.
        pstQuotaInfo->udwNums = std::min<uint32_t>(udwNums, KORVAL_MAX_QUOTA_CHN_NUM);
        if (udwNums == 0) {
            return 0u;
        }
        const cJSON *pQuotas = jsonMember(pData, "Quotas");
        if (!cJSON_IsArray(pQuotas)) {
            KLOG_ERR("Quotas Info is NULL");
            return kErrUnspecified;
        }
        if (static_cast<uint32_t>(cJSON_GetArraySize(pQuotas)) != udwNums) {
            KLOG_ERR("Quotas Info arry nums is erro");
            return kErrUnspecified;
        }
        const cJSON *pItem = pQuotas->child;
        for (uint32_t i = 0; i < pstQuotaInfo->udwNums && pItem != nullptr; ++i, pItem = pItem->next) {
            if (cJSON_IsObject(pItem)) {
                (void)ovraReadRecord(pItem, kChlQuota, pstQuotaInfo->astChlQuota[i]);
            }
        }
        return 0u;
    });
}

OVRA_ROUTE_PUT(CStorageOVRA, setDiskCapacity, QuotaCopyInfo, kDiskQuotaPath, kQuotaCopy, false)

uint32_t CStorageOVRA::getDiskFullStrategy(uint32_t *pudwStrategy)
{
    OVRA_REQUIRE(pudwStrategy);
    StoreStrategy st{*pudwStrategy};
    uint32_t udwRet = OVRA_GET_RECORD(kStoreStrategyPath, kStoreStrategy, st);
    *pudwStrategy = st.udwStrategy;
    return udwRet;
}

uint32_t CStorageOVRA::setDiskFullStrategy(uint32_t udwStrategy)
{
    const StoreStrategy st{udwStrategy};
    return OVRA_SEND_RECORD(OvraVerb::Put, kStoreStrategyPath, kStoreStrategy, st, false, 0);
}

OVRA_ROUTE_RECORD_AT(CStorageOVRA, getChlStorageQuota, setChlStorageQuota, int32_t, ChlStorageQuotaInfo,
                     "/OVRA/V1.0/Channels/%d/Storage/Quota", kChlStorageQuota, false)
OVRA_ROUTE_RECORD_AT(CStorageOVRA, getChlStorageStrategy, setChlStorageStrategy, int32_t, ChlStorageStrategy,
                     "/OVRA/V1.0/Channels/%d/Storage/StoreStrategy", kChlStorageStrategy, false)

}  // namespace ns_Velkit
