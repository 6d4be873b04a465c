// Passenger-flow searches over several channels (start, progress, results,
// stop), the counter reset, and the device's position and compass angle.
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kStatistics = "/OVRA/V1.0/Channels/Smart/PassengerFlowStatistics";

struct SearchID {
    uint32_t udwSearchID;
};
constexpr OvraField kSearchID[] = {OVRA_U32(SearchID, udwSearchID, "SearchID")};

struct Percent {
    uint32_t udwPercent;
};
constexpr OvraField kPercent[] = {OVRA_U32(Percent, udwPercent, "Percent")};

constexpr OvraField kGeolocation[] = {
    OVRA_FLOAT(GeolocationInfo, fLongitude, "Longitude"),
    OVRA_FLOAT(GeolocationInfo, fLatitude, "Latitude"),
};

struct Compass {
    float fAngle;
};
constexpr OvraField kCompass[] = {OVRA_FLOAT(Compass, fAngle, "Angle")};

// One result's count list, at most 60 entries; a null element is 204.
uint32_t readCountList(const cJSON *pInfo, const char *pszKey, uint32_t (&audwCounts)[KORVAL_MAX_TRAFFIC_COUNT])
{
    const cJSON *pList = jsonMember(pInfo, pszKey);
    uint32_t i = 0;
    for (const cJSON *pItem = cJSON_IsArray(pList) ? pList->child : nullptr;
         pItem != nullptr && i < KORVAL_MAX_TRAFFIC_COUNT; pItem = pItem->next, ++i) {
        if (cJSON_IsNull(pItem)) {
            KLOG_ERR("Parse traffic statistic info fail");
            return KORVAL_E_JSON_NODE;
        }
        audwCounts[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    return 0;
}

}  // namespace

// Hand-built: the IDs are one member of each of the caller's channel entries.
uint32_t CSmartOVRA::startMultiTrafficStatistic(const MultiTrafficStatisticCond *pstCond, uint32_t *pudwSearchID)
{
    if (pstCond == nullptr || pudwSearchID == nullptr ||
        (pstCond->udwChannelNum != 0 && pstCond->pstChannelList == nullptr)) {
        KLOG_ERR("Invalid param, channel list : %p", pstCond != nullptr ? static_cast<void *>(pstCond->pstChannelList)
                                                                       : nullptr);
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pIDs = cJSON_CreateArray();
    if (pBody != nullptr && pIDs != nullptr) {
        cJSON_AddNumberToObject(pBody, "Num", pstCond->udwChannelNum);
        for (uint32_t i = 0; i < pstCond->udwChannelNum; ++i) {
            cJSON_AddItemToArray(pIDs, cJSON_CreateNumber(pstCond->pstChannelList[i].udwChannelID));
        }
        cJSON_AddItemToObject(pBody, "IDs", pIDs);
        pIDs = nullptr;
        cJSON_AddNumberToObject(pBody, "StatisticsType", pstCond->udwStatisticsType);
        cJSON_AddNumberToObject(pBody, "StatisticsUnit", pstCond->udwStatisticsUnit);
        cJSON_AddNumberToObject(pBody, "Begin", static_cast<double>(pstCond->ddwBeginTime));
        cJSON_AddNumberToObject(pBody, "End", static_cast<double>(pstCond->ddwEndTime));
    }
    cJSON_Delete(pIDs);
    std::string strBody;
    uint32_t udwRet = ovraTakeBody(pBody, false, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("%s/CustomTimeStart", kStatistics);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody, [&](const cJSON *pData) {
        SearchID stID{*pudwSearchID};
        (void)ovraReadRecord(pData, kSearchID, stID);
        *pudwSearchID = stID.udwSearchID;
        return 0u;
    });
}

uint32_t CSmartOVRA::getTrafficStatisticProgress(uint32_t udwSearchID, uint32_t *pudwPercent)
{
    if (pudwPercent == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("%s/Progress?SearchID=%u", kStatistics, udwSearchID);
    Percent stPercent{*pudwPercent};
    uint32_t udwRet = OVRA_GET_RECORD(path, kPercent, stPercent);
    if (udwRet == 0) {
        *pudwPercent = stPercent.udwPercent;
    }
    return udwRet;
}

// Hand-built: one key from the argument, no record behind it.
uint32_t CSmartOVRA::stopTrafficStatistic(uint32_t udwSearchID)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "SearchID", udwSearchID);
    }
    std::string strBody;
    uint32_t udwRet = ovraTakeBody(pBody, false, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("%s/Stop", kStatistics);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CSmartOVRA::parseTrafficStatisticInfo(const cJSON *pJsInfo, TrafficStatisticInfo &stInfo)
{
    if (pJsInfo == nullptr) {
        KLOG_ERR("fail, pJsTrafficStatisticInfo is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    (void)CJsonFunc::GetINT32(pJsInfo, "ID", stInfo.dwID);
    (void)CJsonFunc::GetUIntByKey(pJsInfo, "SearchStatus", stInfo.udwSearchStatus);
    (void)CJsonFunc::GetUIntByKey(pJsInfo, "TimeSection", stInfo.udwTimeSection);
    uint32_t udwRet = readCountList(pJsInfo, "EnterCountList", stInfo.audwEnterCountList);
    if (udwRet == 0) {
        udwRet = readCountList(pJsInfo, "ExitCountList", stInfo.audwExitCountList);
    }
    return udwRet;
}

uint32_t CSmartOVRA::getTrafficStatisticInfoList(uint32_t udwSearchID, CTrafficStatisticQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("%s?SearchID=%u", kStatistics, udwSearchID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("fail, list is empty");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pInfos = jsonMember(pData, "PassengerFlowInfos");
        if (pInfos == nullptr) {
            KLOG_ERR("Parse PassengerFlowInfos fail, retcode: %d, ", 0);
            return 0u;
        }
        // Walked by index: a Num beyond the array ends on the missing element.
        const cJSON *pItem = cJSON_IsArray(pInfos) ? pInfos->child : nullptr;
        for (uint32_t i = 0; i < udwNum; ++i, pItem = pItem != nullptr ? pItem->next : nullptr) {
            TrafficStatisticInfo stInfo{};
            uint32_t udwRet = parseTrafficStatisticInfo(pItem, stInfo);
            if (udwRet != 0) {
                KLOG_ERR("Parse traffic statistic info fail, retcode: %d,", static_cast<int>(udwRet));
                return udwRet;
            }
            pList->push(stInfo);
        }
        return 0u;
    });
}

uint32_t CSmartOVRA::resetPassengerFlow(uint32_t udwChn)
{
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/PassengerFlow/Reset", static_cast<int32_t>(udwChn));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, std::string());
}

uint32_t CSmartOVRA::getGeolocationInfo(uint32_t udwChn, GeolocationInfo *pstInfo)
{
    (void)udwChn;  // the device has one position
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return OVRA_GET_RECORD("/OVRA/V1.0/Smart/Geolocation", kGeolocation, *pstInfo);
}

uint32_t CSmartOVRA::getCompassInfo(uint32_t udwChn, float *pfAngle)
{
    (void)udwChn;
    if (pfAngle == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    Compass stCompass{*pfAngle};
    uint32_t udwRet = OVRA_GET_RECORD("/OVRA/V1.0/Smart/Compass", kCompass, stCompass);
    if (udwRet == 0) {
        *pfAngle = stCompass.fAngle;
    }
    return udwRet;
}

}  // namespace ns_Velkit
