// System area: the device's alarm log (two paged forms and the operator's
// check), the data the device keeps about one alarm, and the alarms of one
// channel in a time range.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/alarm_data_tree.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_query.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

// The alarm-type texts of the conditions: code lists become name lists.
struct ConditionTexts {
    const char *pszTypeFail;
    const char *pszSubTypeFail;
};

// The page keys of the two alarm-log searches, before their conditions.
constexpr OvraField kOffsetPage[] = {
    OVRA_I32(SmartQueryCond, dwLimit, "Limit"),
    OVRA_I32(SmartQueryCond, dwOffset, "Offset"),
    OVRA_I32(SmartQueryCond, dwNum, "Num"),
};
constexpr OvraField kCursorPage[] = {
    OVRA_U32(AlarmLogFindCondV30, udwLimit, "Limit"),
    OVRA_U32(AlarmLogFindCondV30, udwSinceID, "SinceID"),
    OVRA_U32(AlarmLogFindCondV30, udwNum, "Num"),
    OVRA_U32(AlarmLogFindCondV30, udwDirection, "Direction"),
};

// "QueryInfos" of the first min(num, 48) conditions, alarm-type codes sent
// as names; a failed conversion is logged with the 102 of the caller's wrong
// condition and sends nothing.
uint32_t addAlarmConditions(cJSON *pBody, const QueryCondInfo *pstConds, int32_t dwNum, const ConditionTexts &texts,
                            const char *pszPath)
{
    const int32_t dwUsed = std::min<int32_t>(dwNum, KORVAL_MAX_SMART_QUERY_COND_NUM);
    const AlarmCondTexts stTexts{texts.pszTypeFail, texts.pszSubTypeFail, static_cast<int32_t>(KORVAL_E_INVALID_PARAM)};
    return ovraAddAlarmQueryInfos(pBody, pstConds, dwUsed > 0 ? static_cast<uint32_t>(dwUsed) : 0u, stTexts, pszPath);
}

constexpr OvraField kAlarmLog[] = {
    OVRA_I32(AlarmLogInfo, dwAlarmID, "AlarmID"),
    OVRA_I32(AlarmLogInfo, dwAlarmLevel, "AlarmLevel"),
    OVRA_I32(AlarmLogInfo, dwServerID, "ServerID"),
    OVRA_I32(AlarmLogInfo, dwDevID, "DevID"),
    OVRA_I32(AlarmLogInfo, dwChlID, "ChlID"),
    OVRA_TEXT(AlarmLogInfo, szAlarmSrc, "AlarmSrc"),
    OVRA_I64(AlarmLogInfo, ddwAlarmTime, "AlarmTime"),
    OVRA_U32(AlarmLogInfo, udwAlarmChecked, "AlarmChecked"),
    OVRA_TEXT(AlarmLogInfo, szAlarmCheckUser, "AlarmCheckUser"),
    OVRA_I64(AlarmLogInfo, ddwAlarmCheckTime, "AlarmCheckTime"),
    OVRA_TEXT(AlarmLogInfo, szAlarmCheckDesc, "AlarmCheckDesc"),
    OVRA_I32(AlarmLogInfo, dwAlarmSrcBelong, "AlarmSrcBelong"),
    OVRA_TEXT(AlarmLogInfo, szAlarmDetail, "AlarmDetail"),
};
constexpr OvraField kAlarmLogExtra[] = {
    OVRA_U32(AlarmLogInfo, udwIsAlarmSnapExisted, "IsAlarmSnapExisted"),
    OVRA_I32(AlarmLogInfo, dwHasRelatedData, "HasRelatedData"),
};

// One alarm-log entry; a type name no table row has gives 65535.
AlarmLogInfo readAlarmLog(const cJSON *pItem, bool bExtra)
{
    AlarmLogInfo stInfo{};
    std::string strName;
    (void)CJsonFunc::GetStdString(pItem, "AlarmType", strName);
    stInfo.udwAlarmType = COvraManager::getAlarmTypeByName(strName.c_str());
    strName.clear();
    (void)CJsonFunc::GetStdString(pItem, "AlarmSubType", strName);
    stInfo.udwAlarmSubType = COvraManager::getAlarmSubTypeByName(strName.c_str());
    (void)ovraReadRecord(pItem, kAlarmLog, stInfo);
    if (bExtra) {
        (void)ovraReadRecord(pItem, kAlarmLogExtra, stInfo);
    }
    return stInfo;
}

// "Num" of n entries of a list node, cut to the list.
const cJSON *firstItems(const cJSON *pList, int32_t dwNum, uint32_t &udwNum)
{
    udwNum = dwNum <= 0 ? 0u : std::min(static_cast<uint32_t>(dwNum), static_cast<uint32_t>(cJSON_GetArraySize(pList)));
    return pList->child;
}

}  // namespace

uint32_t CSystemOVRA::getAlarmLogList(const SmartQueryCond *pstCond, CAlarmLogQryList *pList, uint32_t *pudwTotalRow)
{
    if (pstCond == nullptr || pList == nullptr || pudwTotalRow == nullptr) {
        return ovraNullArgument(nullptr,
                                pstCond == nullptr ? "pstFindCond"
                                : pList == nullptr ? "pList"
                                                   : "pdwTotalRealRow",
                                OVRA_HERE);
    }
    static constexpr const char *kPath = "/OVRA/V1.0/System/AlarmLogs";
    cJSON *pBody = cJSON_CreateObject();
    uint32_t udwRet = ovraWriteRecord(pBody, kOffsetPage, *pstCond);
    if (udwRet == 0) {
        udwRet = addAlarmConditions(pBody, pstCond->astQueryCondList, pstCond->dwNum,
                                    {"getAlarmLogInfoList fail,enType is invaild,retcode: %d",
                                     "getAlarmLogInfoList fail,enSubType is invaild,retcode: %d"},
                                    kPath);
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    OvraReply reply;
    udwRet = OVRA_SEND_JSON(OvraVerb::Post, kPath, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = reply.data();
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
    if (dwNum <= 0) {
        KLOG_ERR("GetAlarmLogInfoList, Get real row fail");
        return KORVAL_E_FIND_HANDLE;
    }
    int32_t dwTotal = 0;
    if (CJsonFunc::GetINT32(pData, "Total", dwTotal) == 0) {
        *pudwTotalRow = static_cast<uint32_t>(dwTotal);
    }
    if (*pudwTotalRow == 0) {
        KLOG_ERR("GetAlarmLogInfoList, Get total real row fail");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pLogs = jsonMember(pData, "AlarmLogs");
    if (!cJSON_IsArray(pLogs)) {
        KLOG_ERR("GetAlarmLogInfoList, Get alarm log data fail");
        return KORVAL_E_JSON_NODE;
    }
    if (cJSON_GetArraySize(pLogs) == 0) {
        KLOG_ERR("GetAlarmLogInfoList, Get alarm log size fail");
        return KORVAL_E_FIND_HANDLE;
    }
    // A log the full list refuses fails the Find: the logs after it are not read.
    for (const cJSON *pItem = pLogs->child; pItem != nullptr; pItem = pItem->next) {
        if (cJSON_IsObject(pItem) && !pList->push(readAlarmLog(pItem, true))) {
            break;
        }
    }
    return 0;
}

uint32_t CSystemOVRA::getAlarmLogList_V30(const AlarmLogFindCondV30 *pstCond, CAlarmLogQryList *pList)
{
    if (pstCond == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr, pstCond == nullptr ? "pstFindCond" : "pList", OVRA_HERE);
    }
    static constexpr const char *kPath = "/OVRA/V1.0/System/AlarmLogsEx";
    cJSON *pBody = cJSON_CreateObject();
    const int32_t dwNum = static_cast<int32_t>(std::min<uint32_t>(pstCond->udwNum, KORVAL_MAX_SMART_QUERY_COND_NUM));
    uint32_t udwRet = ovraWriteRecord(pBody, kCursorPage, *pstCond);
    if (udwRet == 0) {
        udwRet = addAlarmConditions(pBody, pstCond->astQueryCondList, dwNum,
                                    {"get Alarm Describes fail,enType is invaild,retcode: %d, url: %s",
                                     "get Alarm Describes fail,enSubType is invaild,retcode: %d"},
                                    kPath);
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    OvraReply reply;
    udwRet = OVRA_SEND_JSON(OvraVerb::Post, kPath, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    int32_t dwSize = 0;
    (void)CJsonFunc::GetINT32(reply.data(), "Num", dwSize);
    const cJSON *pLogs = jsonMember(reply.data(), "AlarmLogs");
    if (dwSize <= 0 || !cJSON_IsArray(pLogs)) {
        KLOG_WAR("dwSize: %d,pJsAlarmLogs: %p", dwSize, static_cast<const void *>(pLogs));
        return 0;
    }
    uint32_t udwNum = 0;
    const cJSON *pItem = firstItems(pLogs, dwSize, udwNum);
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        if (cJSON_IsObject(pItem) && !pList->push(readAlarmLog(pItem, false))) {
            break;
        }
    }
    return 0;
}

uint32_t CSystemOVRA::checkAlarmLog(const AlarmCheckedList *pstList)
{
    if (pstList == nullptr || (pstList->dwNum > 0 && pstList->pstEntries == nullptr)) {
        return ovraNullArgument(nullptr, pstList == nullptr ? "pstAlarmCheckedList" : "pstAlarmCheckedList->pstEntries",
                                OVRA_HERE);
    }
    // Hand-built: entries without IDs are left out, and each entry's IDs sit behind its own pointer.
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pChecks = cJSON_AddArrayToObject(pBody, "ChkAlarmLogs");
    for (int32_t i = 0; pChecks != nullptr && i < pstList->dwNum; ++i) {
        const AlarmCheckedEntry &stEntry = pstList->pstEntries[i];
        if (stEntry.dwIDNum <= 0) {
            continue;
        }
        if (stEntry.pudwAlarmIDs == nullptr) {
            cJSON_Delete(pBody);
            return ovraNullArgument(nullptr, "pudwAlarmIDs", OVRA_HERE);
        }
        cJSON *pItem = cJSON_CreateObject();
        cJSON *pIDs = cJSON_AddArrayToObject(pItem, "AlarmID");
        for (int32_t k = 0; pIDs != nullptr && k < stEntry.dwIDNum; ++k) {
            cJSON_AddItemToArray(pIDs, cJSON_CreateNumber(stEntry.pudwAlarmIDs[k]));
        }
        std::string strDesc(stEntry.szAlarmCheckDesc, strnlen(stEntry.szAlarmCheckDesc, sizeof(stEntry.szAlarmCheckDesc) - 1));
        cJSON_AddStringToObject(pItem, "AlarmCheckDesc", strDesc.c_str());
        cJSON_AddItemToArray(pChecks, pItem);
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/Alarm/Chk/AlarmLogs", pBody, true, nullptr);
}

uint32_t CSystemOVRA::getAlarmRelatedData(int32_t dwAlarmLogID, CAlarmRelatedDataList *pList)
{
    if (pList == nullptr) {
        return ovraNullArgument(nullptr, "pList", OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/System/AlarmLogs/%d/RelatedData", dwAlarmLogID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        AlarmRelatedData stData{};
        const cJSON *pStruct = jsonMember(pData, "StructureDataInfo");
        if (cJSON_IsObject(pStruct)) {
            COvraManager::parseStructDataInfo(pStruct, &stData.stStructDataInfo);
        }
        const cJSON *pCyber = jsonMember(pData, "CyberAttackInfo");
        if (cJSON_IsObject(pCyber)) {
            (void)COvraManager::parseCyberAttackInfo(pCyber, &stData.stCyberAttackInfo);
        }
        const cJSON *pFire = jsonMember(pData, "Conflagration");
        if (cJSON_IsObject(pFire)) {
            uint32_t udwNum = 0;
            (void)CJsonFunc::GetUIntByKey(pFire, "Num", udwNum);
            const cJSON *pChannels = jsonMember(pFire, "ConflagrationChannelInfoList");
            if (udwNum != 0 && cJSON_IsArray(pChannels)) {
                ConflagrationInfo &stFire = stData.stConflagrationInfo;
                stFire.udwChannelNum = std::min(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pChannels)));
                stFire.pstChannelList = newClearedArray<ConflagrationChannelInfo>(stFire.udwChannelNum);
                if (stFire.pstChannelList == nullptr) {
                    stFire.udwChannelNum = 0;
                }
                const cJSON *pItem = pChannels->child;
                for (uint32_t i = 0; i < stFire.udwChannelNum && pItem != nullptr; ++i, pItem = pItem->next) {
                    COvraManager::parseConflagrationChannelInfo(pItem, &stFire.pstChannelList[i]);
                }
            }
        }
        const cJSON *pSmoke = jsonMember(pData, "SmokingDetection");
        if (cJSON_IsObject(pSmoke)) {
            uint32_t udwNum = 0;
            (void)CJsonFunc::GetUIntByKey(pSmoke, "ChannelNum", udwNum);
            const cJSON *pChannels = jsonMember(pSmoke, "SmokingDetectionChannelInfoList");
            if (cJSON_IsArray(pChannels)) {
                SmokingInfo &stSmoke = stData.stSmokingInfo;
                stSmoke.udwChannelNum = std::min(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pChannels)));
                if (stSmoke.udwChannelNum == 0) {
                    KLOG_DBG("pJsSmokeChannelList, parse fail, Smoke Channel Num:%d", 0);
                }
                stSmoke.pstChannelList = newClearedArray<SmokeChannelInfo>(stSmoke.udwChannelNum);
                if (stSmoke.pstChannelList == nullptr) {
                    stSmoke.udwChannelNum = 0;
                }
                const cJSON *pItem = pChannels->child;
                for (uint32_t i = 0; i < stSmoke.udwChannelNum && pItem != nullptr; ++i, pItem = pItem->next) {
                    COvraManager::parseSmokeChannelInfo(pItem, &stSmoke.pstChannelList[i]);
                }
            }
        }
        const cJSON *pTemperature = jsonMember(pData, "TemperatureAlarmInfo");
        if (cJSON_IsObject(pTemperature)) {
            COvraManager::parseTemperatureInfo(pTemperature, &stData.stTemperatureInfo);
        }
        const cJSON *pFace = jsonMember(pData, "FaceComparison");
        if (cJSON_IsObject(pFace)) {
            stData.pstFaceComparison = KV_NEW(FacePassRecordInfo);
            (void)COvraManager::praseFacePassRecordInfo(pFace, stData.pstFaceComparison);
        }
        const cJSON *pVehicle = jsonMember(pData, "VehicleComparison");
        if (cJSON_IsObject(pVehicle)) {
            stData.pstVehicleComparison = KV_NEW(VehPassRecordInfo);
            (void)COvraManager::praseVehPassRecordInfo(pVehicle, stData.pstVehicleComparison);
        }
        pList->push(stData);
        return 0u;
    });
}

uint32_t CSystemOVRA::getAlarmInfoList(uint32_t udwChannel, const AlarmFindCond *pstCond, CAlarmQryList *pList)
{
    if (pstCond == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr, pstCond == nullptr ? "pstAlarmFindCond" : "pList", OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/Channel/%d/Alarm/Query?Begin=%" PRId64 "&End=%" PRId64,
                        static_cast<int32_t>(udwChannel), pstCond->ddwBeginTime, pstCond->ddwEndTime);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Nums", dwNum);
        if (dwNum <= 0) {
            KLOG_ERR("Alarm Info Num:0, url %s", path.c_str());
            return KORVAL_E_FIND_END;
        }
        const cJSON *pAlarms = jsonMember(pData, "AlarmInfoList");
        if (!cJSON_IsArray(pAlarms)) {
            KLOG_ERR("Alarm Info is NULL, url %s", path.c_str());
            return KORVAL_E_JSON_NODE;
        }
        uint32_t udwNum = 0;
        const cJSON *pItem = firstItems(pAlarms, dwNum, udwNum);
        for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
            // Hand-built: the type comes as a name that is turned into its code; an unknown one is skipped.
            AlarmInfo stInfo{};
            (void)CJsonFunc::GetINT64(pItem, "Time", stInfo.ddwTime);
            char szType[64] = {};
            (void)CJsonFunc::GetStringByKey(pItem, "Type", sizeof(szType), szType);
            if (COvraManager::convertToAlarmType(szType, stInfo.udwAlarmType) != 0) {
                KLOG_ERR("convertToAlarmType fail");
                continue;
            }
            pList->push(stInfo);
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
