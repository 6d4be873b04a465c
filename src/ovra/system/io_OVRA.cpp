// IO area: alarm input switches, alarm output switches and their channel
// details, manual alarms.
#include "src/ovra/system/io_OVRA.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {
constexpr int32_t kSwitchesPerGroup = 100;
constexpr uint32_t kDevTypeRecorder = 101;
constexpr uint32_t kDevTypeRecorder2 = 102;
constexpr uint32_t kDevTypeRecorder3 = 103;
constexpr uint32_t kDevTypePlatform = 501;
constexpr uint32_t kChnTypeAlarmIn = 1;
constexpr uint32_t kChnTypeAlarmOut = 2;
constexpr int32_t kMillisPerSecond = 1000;

uint32_t arraySize(const cJSON *pList)
{
    const int iSize = cJSON_IsArray(pList) ? cJSON_GetArraySize(pList) : 0;
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

int32_t composeID(uint32_t udwGroup, uint32_t udwIndex)
{
    return static_cast<int32_t>(udwGroup * kSwitchesPerGroup + udwIndex);
}

// A platform numbers its outputs by channel alone.
int32_t alarmOutID(uint32_t udwDevType, uint32_t udwChannel, const AlarmChnDetail &stDetail)
{
    return udwDevType == kDevTypePlatform ? static_cast<int32_t>(udwChannel)
                                          : composeID(udwChannel, stDetail.udwOutputIndex);
}

// ---- records

constexpr OvraField kInputSwitchEntry[] = {
    OVRA_TEXT(InputSwitchInfo, szName, "Name"),
    OVRA_TEXT(InputSwitchInfo, szGBID, "GBID"),
    OVRA_I32(InputSwitchInfo, dwRunMode, "RunMode"),
    OVRA_I32(InputSwitchInfo, dwEnabled, "Enabled"),
};
constexpr OvraField kInputSwitch[] = {
    OVRA_TEXT(InputSwitchInfo, szName, "Name"),
    OVRA_TEXT(InputSwitchInfo, szGBID, "GBID"),
    OVRA_I32(InputSwitchInfo, dwRunMode, "RunMode"),
    OVRA_I32(InputSwitchInfo, dwEnabled, "Enabled"),
    OVRA_I32(InputSwitchInfo, dwVideoResID, "VideoResID"),
};

constexpr OvraField kAlarmInState[] = {
    OVRA_I32(AlarmChnDetail, dwRunMode, "RunMode"),
    OVRA_U32(AlarmChnDetail, unState.udwEnabled, "Enabled"),
};
constexpr OvraField kAlarmOutState[] = {
    OVRA_I32(AlarmChnDetail, dwRunMode, "RunMode"),
    OVRA_I32(AlarmChnDetail, unState.dwDuration, "Duration"),
    OVRA_U32(AlarmChnDetail, udwRelayMode, "RelayMode"),
};
constexpr OvraField kVMSCommon[] = {
    OVRA_I32(AlarmChnDetail, dwDevID, "DevID"),
    OVRA_I32(AlarmChnDetail, dwOrgID, "OrgID"),
    OVRA_I32(AlarmChnDetail, dwChlIndex, "ChlIndex"),
    OVRA_U32(AlarmChnDetail, udwPermission, "Permission"),
};
constexpr OvraField kAlarmOutDetail[] = {
    OVRA_I32(AlarmChnDetail, dwID, "ID"),
    OVRA_TEXT(AlarmChnDetail, szName, "Name"),
    OVRA_I32(AlarmChnDetail, dwStatus, "Status"),
    OVRA_OBJ(AlarmChnDetail, "VMSCommon", kVMSCommon),
    OVRA_I32(AlarmChnDetail, dwRunMode, "RunMode"),
    OVRA_I32(AlarmChnDetail, unState.dwDuration, "Duration"),
    OVRA_U32(AlarmChnDetail, udwRelayMode, "RelayMode"),
};

// The channel basics the hub's reader fills sit at the head of the detail.
static_assert(offsetof(AlarmChnDetail, udwChnType) == offsetof(OvraChnBaseInfo, udwReserved), "layout");
static_assert(offsetof(AlarmChnDetail, szName) == offsetof(OvraChnBaseInfo, szName), "layout");
static_assert(offsetof(AlarmChnDetail, udwFunctionType) == offsetof(OvraChnBaseInfo, udwFunctionType), "layout");
static_assert(offsetof(AlarmChnDetail, byRes1) == sizeof(OvraChnBaseInfo), "layout");

// Hand-built: the basics go through the hub's channel reader over the head of the detail.
uint32_t readChnBasics(const cJSON *pData, AlarmChnDetail &stDetail)
{
    OvraChnBaseInfo stBase;
    std::memcpy(&stBase, &stDetail, sizeof(stBase));
    const uint32_t udwRet = COvraManager::parseChnBaseInfo(pData, stBase);
    std::memcpy(&stDetail, &stBase, sizeof(stBase));
    return udwRet;
}

constexpr OvraField kManualAlarm[] = {
    OVRA_VALUES(ManualAlarmCfg, udwNum, adwIDs, "Num", "IDs", OvraType::I32),
    OVRA_I32(ManualAlarmCfg, dwAlarmAction, "AlarmAction"),
};
struct OutputSwitchBatch {
    uint32_t udwNum;
    BatchResultInfo *pstItems;
    int32_t dwAction;
};
// Each item's first word is the switch's ID.
constexpr OvraField kOutputSwitchBatch[] = {
    OVRA_PTR_VALUES(OutputSwitchBatch, udwNum, udwNum, pstItems, "Num", "IDs", OvraType::I32),
    OVRA_I32(OutputSwitchBatch, dwAction, "AlarmAction"),
};

constexpr OvraField kAlarmOutput[] = {
    OVRA_TEXT(AlarmOutputCfg, szName, "Name"),
    OVRA_I32(AlarmOutputCfg, dwRunMode, "RunMode"),
};

constexpr const char *kInputSwitchPath = "/OVRA/V1.0/IO/InputSwitches/%d/BasicInfos";
constexpr const char *kOutputSwitchPath = "/OVRA/V1.0/IO/OutputSwitches/%d/BasicInfos";
constexpr const char *kManualAlarmPath = "/OVRA/V1.0/IO/OutputSwitches/ManualAlarm";
constexpr const char *kAlarmStatusPath = "/OVRA/V1.0/IO/OutputSwitches/AlarmStatus";

}  // namespace

bool CIOOVRA::groupsSwitches(uint32_t udwDevType)
{
    return udwDevType == kDevTypeRecorder || udwDevType == kDevTypeRecorder2 || udwDevType == kDevTypeRecorder3;
}

// ---- alarm inputs

uint32_t CIOOVRA::getInputSwitchInfoList(InputSwitchInfoList *pstList)
{
    OVRA_REQUIRE(pstList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/IO/InputSwitches/BasicInfos", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: each ID splits into group and index, the counts cut to the list and the room.
                           uint32_t udwNum = 0;
                           (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
                           if (udwNum == 0) {
                               KLOG_ERR("getInputSwitchInfoList Num is NULL");
                               return KORVAL_E_FIND_END;
                           }
                           const cJSON *pList = jsonMember(pData, "BasicInfos");
                           if (!cJSON_IsArray(pList)) {
                               KLOG_ERR("getInputSwitchInfoList is NULL");
                               return kErrUnspecified;
                           }
                           const uint32_t udwCount =
                               std::min({udwNum, static_cast<uint32_t>(KORVAL_MAX_INPUT_SWITCH_NUM), arraySize(pList)});
                           pstList->udwNum = udwCount;
                           const cJSON *pItem = pList->child;
                           for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   continue;
                               }
                               InputSwitchInfo &stEntry = pstList->astInputSwitch[i];
                               int32_t dwID = 0;
                               if (CJsonFunc::GetINT32(pItem, "ID", dwID) == 0) {
                                   stEntry.udwGroup = static_cast<uint32_t>(dwID / kSwitchesPerGroup);
                                   stEntry.udwIndex = static_cast<uint32_t>(dwID % kSwitchesPerGroup);
                               }
                               (void)ovraReadRecord(pItem, kInputSwitchEntry, stEntry);
                           }
                           return 0u;
                       });
}

uint32_t CIOOVRA::getInputSwitchInfo(uint32_t udwChannel, uint32_t udwIndex, InputSwitchInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    // Cameras number their inputs by channel alone.
    const int32_t dwID = groupsSwitches(getLoginInfo().m_udwDevType) ? composeID(udwChannel, udwIndex)
                                                                  : static_cast<int32_t>(udwChannel);
    OvraPath<1024> path(kInputSwitchPath, dwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        pstInfo->udwGroup = udwChannel;
        pstInfo->udwIndex = udwIndex;
        return ovraReadRecord(pData, kInputSwitch, *pstInfo);
    });
}

uint32_t CIOOVRA::setInputSwitchInfo(uint32_t udwChannel, uint32_t udwIndex, const InputSwitchInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    const int32_t dwID = groupsSwitches(getLoginInfo().m_udwDevType) ? composeID(udwChannel, udwIndex)
                                                                  : static_cast<int32_t>(udwChannel);
    OvraPath<1024> path(kInputSwitchPath, dwID);
    // Hand-built: the ID is worked out from group and index by the device's kind.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr &&
        (cJSON_AddNumberToObject(pBody, "ID", dwID) == nullptr ||
         ovraWriteRecord(pBody, kInputSwitch, *pstInfo) != 0)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, false, nullptr);
}

uint32_t CIOOVRA::getAlarmInChnDetail(uint32_t udwChannel, AlarmChnDetail *pstDetail)
{
    OVRA_REQUIRE(pstDetail);
    OvraPath<512> path(kInputSwitchPath, static_cast<int32_t>(udwChannel));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const uint32_t udwRet = readChnBasics(pData, *pstDetail);
        if (udwRet != 0) {
            KLOG_ERR("Parse alarm in channel info failed, retcode: %d", udwRet);
            return udwRet;
        }
        pstDetail->udwChnType = kChnTypeAlarmIn;
        return ovraReadRecord(pData, kAlarmInState, *pstDetail);
    });
}

uint32_t CIOOVRA::getAlarmOutChnDetail(uint32_t udwChannel, AlarmChnDetail *pstDetail)
{
    OVRA_REQUIRE(pstDetail);
    OvraPath<512> path(kOutputSwitchPath, alarmOutID(getLoginInfo().m_udwDevType, udwChannel, *pstDetail));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const uint32_t udwRet = readChnBasics(pData, *pstDetail);
        if (udwRet != 0) {
            KLOG_WAR("Parse alarm in channel info failed, retcode: %d", udwRet);
        }
        pstDetail->udwChnType = kChnTypeAlarmOut;
        return ovraReadRecord(pData, kAlarmOutState, *pstDetail);
    });
}

uint32_t CIOOVRA::setAlarmOutChnDetail(uint32_t udwChannel, AlarmChnDetail *pstDetail)
{
    OVRA_REQUIRE(pstDetail);
    pstDetail->dwID = alarmOutID(getLoginInfo().m_udwDevType, udwChannel, *pstDetail);
    OvraPath<512> path(kOutputSwitchPath, pstDetail->dwID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kAlarmOutDetail, *pstDetail, true, 0);
}

// ---- alarm outputs

uint32_t CIOOVRA::getOutputSwitchesAlarmStatusList(ManualAlarmStatusList *pstStatusList)
{
    OVRA_REQUIRE(pstStatusList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kAlarmStatusPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the status comes inverted and each ID is split into its group.
        const cJSON *pList = jsonMember(pData, "AlarmStatusList");
        if (pList == nullptr) {
            KLOG_ERR("getOutputSwitchesAlarmStatusList. Infos Data NULL,");
            return kErrUnspecified;
        }
        const uint32_t udwCount = std::min(arraySize(pList), static_cast<uint32_t>(KORVAL_MAX_ALARM_OUTPUT_NUM));
        if (udwCount == 0) {
            KLOG_ERR("getOutputSwitchesAlarmStatusList. Alarm Status List is empty");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pItem = pList->child;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            ManualAlarmStatus &stEntry = pstStatusList->astStatus[i];
            int32_t dwStatus = static_cast<int32_t>(stEntry.udwStatus);
            CJsonFunc::GetINT32(pItem, "ID", stEntry.dwID);
            CJsonFunc::GetINT32(pItem, "AlarmStatus", dwStatus);
            // The device says 0 while the output raises its alarm.
            stEntry.udwStatus = dwStatus == 0 ? 1 : 0;
            stEntry.udwGroup =
                stEntry.dwID >= kSwitchesPerGroup ? static_cast<uint32_t>(stEntry.dwID / kSwitchesPerGroup) : 0;
        }
        pstStatusList->udwNum = udwCount;
        return 0u;
    });
}

uint32_t CIOOVRA::getOutputSwitchStatusList(COutputSwitchStatusQryList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kAlarmStatusPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the entries go onto the query list; a Num of 0 and a missing list have codes of their own.
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum == 0) {
            KLOG_ERR("getOutputSwitchStatusList faild, no result");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pStatusList = jsonMember(pData, "AlarmStatusList");
        if (pStatusList == nullptr) {
            KLOG_ERR("AlarmStatusList is NULL");
            return KORVAL_E_FIND_END;
        }
        const uint32_t udwCount = std::min(arraySize(pStatusList), dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0u);
        const cJSON *pItem = udwCount > 0 ? pStatusList->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            OutputSwitchStatus stStatus;
            std::memset(&stStatus, 0, sizeof(stStatus));
            if (cJSON_IsObject(pItem)) {
                (void)CJsonFunc::GetUIntByKey(pItem, "ID", stStatus.udwID);
                (void)CJsonFunc::GetINT32(pItem, "AlarmStatus", stStatus.dwAlarmStatus);
            }
            pList->push(stStatus);
        }
        return 0u;
    });
}

OVRA_ROUTE_PUT(CIOOVRA, setOutputSwitchesAlarmStatus, ManualAlarmCfg, kManualAlarmPath, kManualAlarm, false)

uint32_t CIOOVRA::setOutputSwitchList(int32_t dwAction, const BatchCtrlInfo *pstBatch)
{
    OVRA_REQUIRE(pstBatch);
    const OutputSwitchBatch stBatch{pstBatch->udwNum, pstBatch->pstResult, dwAction};
    return OVRA_SEND_RECORD(OvraVerb::Put, kManualAlarmPath, kOutputSwitchBatch, stBatch, true, 0);
}

uint32_t CIOOVRA::getAlarmOutputCfg(uint32_t udwChannel, AlarmOutputCfgList *pstList)
{
    (void)udwChannel;
    OVRA_REQUIRE(pstList);
    const bool bGrouped = getLoginInfo().m_udwDevType == kDevTypeRecorder ||
                          getLoginInfo().m_udwDevType == kDevTypeRecorder3;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/IO/OutputSwitches/BasicInfos", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: each ID splits by the device's kind and the duration comes in milliseconds.
                           int32_t dwNum = 0;
                           (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
                           if (dwNum <= 0) {
                               KLOG_ERR("getAlarmOutputList failed, no result");
                               return KORVAL_E_FIND_END;
                           }
                           const cJSON *pList = jsonMember(pData, "BasicInfos");
                           if (pList == nullptr) {
                               KLOG_ERR("getAlarmOutputList failed, BasicInfos is null");
                               return KORVAL_E_JSON_NODE;
                           }
                           const uint32_t udwCount = std::min({static_cast<uint32_t>(dwNum), arraySize(pList),
                                                               static_cast<uint32_t>(KORVAL_MAX_ALARM_OUTPUT_NUM)});
                           const cJSON *pItem = udwCount > 0 ? pList->child : nullptr;
                           for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   continue;
                               }
                               AlarmOutputCfg &stEntry = pstList->astAlarmOutput[i];
                               int32_t dwID = 0;
                               (void)CJsonFunc::GetINT32(pItem, "ID", dwID);
                               if (bGrouped) {
                                   stEntry.udwGroup = static_cast<uint32_t>(dwID / kSwitchesPerGroup);
                                   stEntry.udwIndex = static_cast<uint32_t>(dwID % kSwitchesPerGroup);
                               } else {
                                   stEntry.udwIndex = static_cast<uint32_t>(dwID);
                               }
                               (void)ovraReadRecord(pItem, kAlarmOutput, stEntry);
                               // The device counts milliseconds.
                               int32_t dwDuration = 0;
                               if (CJsonFunc::GetINT32(pItem, "Duration", dwDuration) == 0) {
                                   stEntry.dwDuration = dwDuration / kMillisPerSecond;
                               }
                           }
                           pstList->udwNum = udwCount;
                           return 0u;
                       });
}

uint32_t CIOOVRA::setAlarmOutputInfo(const AlarmOutputCfg *pstCfg)
{
    OVRA_REQUIRE(pstCfg);
    const int32_t dwID = composeID(pstCfg->udwGroup, pstCfg->udwIndex);
    OvraPath<1024> path(kOutputSwitchPath, dwID);
    // Hand-built: the ID is made of group and index and the duration goes in milliseconds.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr &&
        (cJSON_AddNumberToObject(pBody, "ID", dwID) == nullptr ||
         ovraWriteRecord(pBody, kAlarmOutput, *pstCfg) != 0 ||
         cJSON_AddNumberToObject(pBody, "Duration",
                                 static_cast<double>(static_cast<int64_t>(pstCfg->dwDuration) * kMillisPerSecond)) ==
             nullptr)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, false, nullptr);
}

}  // namespace ns_Velkit
