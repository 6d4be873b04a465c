// Intelligent-analysis area: smart-event subscriptions on the normal road,
// the channel's passenger-flow counts and the disk mode.
#include "src/ovra/smart/smart_OVRA.h"

#include <string>

#include "base/json_func.h"
#include "src/core/QueryLists.h"
#include "src/core/report_threads.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kSubscribeDuration = 600;
constexpr uint32_t kMaxTrafficCounts = KORVAL_MAX_TRAFFIC_COUNT;

struct SmartSubscribeBody {
    std::string strIPAddress;
    uint32_t udwPort = 0;
    uint32_t udwNum = 0;
    const uint32_t *pudwTypes = nullptr;
};

constexpr OvraField kSubscribeBody[] = {
    OVRA_CONST_NUMBER("AddressType", 0),
    OVRA_STRING(SmartSubscribeBody, strIPAddress, "IPAddress"),
    OVRA_U32(SmartSubscribeBody, udwPort, "Port"),
    OVRA_CONST_NUMBER("Duration", kSubscribeDuration),
    OVRA_PTR_VALUES(SmartSubscribeBody, udwNum, udwNum, pudwTypes, "Num", "SmartTypeList", OvraType::U32),
};

constexpr OvraField kSubscribeReply[] = {
    OVRA_U32(SmartInfo, udwSubscribeID, "ID"),
    OVRA_U32(SmartInfo, udwCurrentTime, "CurrrntTime"),
    OVRA_U32(SmartInfo, udwEndTime, "EndTime"),
};

struct RenewBody {
    uint32_t udwUnused;
};
constexpr OvraField kRenewBody[] = {OVRA_CONST_NUMBER("Duration", kSubscribeDuration)};

// The counts of one array, at most 60; a null element ends it early.
void readCounts(const cJSON *pData, const char *pszKey, const char *pszNullLog, std::vector<uint32_t> &vecCounts)
{
    const cJSON *pList = jsonMember(pData, pszKey);
    if (!cJSON_IsArray(pList)) {
        return;
    }
    for (const cJSON *pItem = pList->child; pItem != nullptr && vecCounts.size() < kMaxTrafficCounts;
         pItem = pItem->next) {
        if (cJSON_IsNull(pItem)) {
            KLOG_WAR("%s", pszNullLog);
            return;
        }
        uint32_t udwCount = 0;
        if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
            udwCount = static_cast<uint32_t>(std::strtoul(pItem->valuestring, nullptr, 10));
        } else {
            udwCount = CJsonFunc::GetUIntFromJson(pItem);
        }
        vecCounts.push_back(udwCount);
    }
}

}  // namespace

uint32_t CSmartOVRA::buildSubscribeBody(const std::string &strLocalIP, const SubscribeInfo &stSubscribeInfo,
                                        std::string &strBody)
{
    SmartSubscribeBody stBody;
    stBody.strIPAddress = strLocalIP;
    stBody.udwPort = ovraAlarmServerPort();
    stBody.udwNum = stSubscribeInfo.udwSubscribeType;
    stBody.pudwTypes = stSubscribeInfo.pudwSmartType;
    return ovraBuildBody(kSubscribeBody, stBody, strBody, true);
}

uint32_t CSmartOVRA::readSubscribeReply(const cJSON *pData, SmartInfo &stSmartInfo)
{
    return ovraReadRecord(pData, kSubscribeReply, stSmartInfo);
}

uint32_t CSmartOVRA::buildRenewBody(std::string &strBody)
{
    return ovraBuildBody(kRenewBody, RenewBody{0}, strBody);
}

uint32_t CSmartOVRA::subscribeSmart(const SubscribeInfo &stSubscribeInfo, SmartInfo &stSmartInfo)
{
    std::string strBody;
    uint32_t udwRet = buildSubscribeBody(getLocalAddress(), stSubscribeInfo, strBody);
    if (udwRet != 0) {
        KLOG_ERR("SubscribeSmart new smart type array fail");
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Smart/Subscription", static_cast<int32_t>(stSmartInfo.udwChannelID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody,
                       [&](const cJSON *pData) { return readSubscribeReply(pData, stSmartInfo); });
}

uint32_t CSmartOVRA::unSubscribeSmart(const SmartInfo &stSmartInfo)
{
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Smart/Subscription/%u", static_cast<int32_t>(stSmartInfo.udwChannelID),
                       stSmartInfo.udwSubscribeID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CSmartOVRA::reNewSubscribeSmart(const SmartInfo &stSmartInfo)
{
    std::string strBody;
    uint32_t udwRet = buildRenewBody(strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Smart/Subscription/%u", static_cast<int32_t>(stSmartInfo.udwChannelID),
                       stSmartInfo.udwSubscribeID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CSmartOVRA::getTrafficStatistic(uint32_t udwChn, const StatisticCond &stCond,
                                         std::vector<uint32_t> &vecEnter, std::vector<uint32_t> &vecExit)
{
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PassengerFlowStatistics?StatisticsType=%d&FormType=%d&"
                        "Begin=%lld&End=%lld",
                        static_cast<int32_t>(udwChn), static_cast<int32_t>(stCond.udwStatisticsType),
                        static_cast<int32_t>(stCond.udwFormType), static_cast<long long>(stCond.ddwBeginTime),
                        static_cast<long long>(stCond.ddwEndTime));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readCounts(pData, "EnterCount", "Get Traffic Statistic. Enter count null, ", vecEnter);
        readCounts(pData, "ExitCount", "Get Traffic Statistic. Exit count NULL,", vecExit);
        return 0u;
    });
}

namespace {

constexpr const char *kDiskModePath = "/OVRA/V1.0/Storage/Containers/DiskMode";

struct DiskMode {
    uint32_t udwMode;
};
constexpr OvraField kDiskMode[] = {
    OVRA_U32(DiskMode, udwMode, "DiskMode"),
};

}  // namespace

uint32_t CSmartOVRA::getDiskMode(uint32_t *pudwDiskMode)
{
    if (pudwDiskMode == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    DiskMode stMode{*pudwDiskMode};
    uint32_t udwRet = OVRA_GET_RECORD(kDiskModePath, kDiskMode, stMode);
    if (udwRet == 0) {
        *pudwDiskMode = stMode.udwMode;
    }
    return udwRet;
}

uint32_t CSmartOVRA::setDiskMode(uint32_t udwDiskMode)
{
    const DiskMode stMode{udwDiskMode};
    return OVRA_SEND_RECORD(OvraVerb::Put, kDiskModePath, kDiskMode, stMode, true, 0);
}

uint32_t CSmartOVRA::getStructInfo(uint32_t udwObjectType, uint32_t udwObjectID, CStructDataInfoList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/Smart/MixDetection/Structure?ObjectType=%d&ObjectID=%d",
                       static_cast<int32_t>(udwObjectType), static_cast<int32_t>(udwObjectID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const cJSON *pInfo = jsonMember(pData, "StructureDataInfo");
        if (pInfo == nullptr) {
            KLOG_WAR("Structure Data Info parse fail");
            return 0u;
        }
        StructDataInfo stInfo{};
        COvraManager::parseStructDataInfo(pInfo, &stInfo);
        pList->push(stInfo);  // the list owns what was read
        return 0u;
    });
}

}  // namespace ns_Velkit
