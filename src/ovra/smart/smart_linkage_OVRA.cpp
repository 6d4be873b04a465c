// Linkage actions, strategies and week plans of the monitoring tasks: the
// records to JSON and back, on nodes the caller owns.
#include <algorithm>
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_linkage.h"
#include "src/ovra/smart/smart_monitor_json.h"

namespace ns_Velkit {

using namespace monitor_json;

namespace {

constexpr uint32_t kMaxOutputs = KORVAL_MAX_ACTION_OUTPUT_NUM;
constexpr uint32_t kMaxIDs = KORVAL_MAX_ACTION_ID_NUM;
constexpr uint32_t kMaxPresets = KORVAL_MAX_ACTION_PRESET_NUM;
constexpr uint32_t kMaxActions = KORVAL_MAX_STRATEGY_ACTION_NUM;
constexpr uint32_t kMaxDays = KORVAL_MAX_PLAN_DAY_NUM;
constexpr uint32_t kMaxSections = KORVAL_MAX_PLAN_SECTION_NUM;

uint32_t nullParam(const char *pszText, const void *p)
{
    KLOG_ERR(pszText, p);
    return KORVAL_E_INVALID_PARAM;
}

// Camera sessions number their alarm outputs on channel 1 only.
bool isCameraType(uint32_t udwDevType)
{
    return udwDevType >= 1 && udwDevType <= 3;
}

// The number of elements a parameter list takes: its signed "Num", the
// array's size and the record's capacity, whichever is least.
uint32_t paramCount(const cJSON *pParam, const cJSON *pArray, uint32_t udwCap)
{
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(pParam, "Num", dwNum);
    if (dwNum <= 0) {
        return 0;
    }
    return std::min({static_cast<uint32_t>(dwNum), sizeOf(pArray), udwCap});
}

bool unsignedOf(const cJSON *pItem, uint32_t &udwValue)
{
    if (!cJSON_IsNumber(pItem)) {
        return false;
    }
    udwValue = CJsonFunc::GetUIntFromJson(pItem);
    return true;
}

void parseIDs(const cJSON *pParam, ActionIDList &stList)
{
    const cJSON *pIDs = arrayOf(pParam, "IDs");
    const uint32_t udwNum = paramCount(pParam, pIDs, kMaxIDs);
    const cJSON *pItem = pIDs != nullptr ? pIDs->child : nullptr;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        if (!unsignedOf(pItem, stList.audwIDs[i])) {
            KLOG_WAR("Parse recording act param failed");
        }
    }
    stList.udwNum = udwNum;
}

void parsePresets(const cJSON *pParam, ActionPresetList &stList)
{
    const cJSON *pPresets = arrayOf(pParam, "ChannelPresetList");
    const uint32_t udwNum = paramCount(pParam, pPresets, kMaxPresets);
    const cJSON *pItem = pPresets != nullptr ? pPresets->child : nullptr;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        int32_t dwChannel = 0;
        int32_t dwPreset = 0;
        if (!cJSON_IsObject(pItem) || CJsonFunc::GetINT32(pItem, "ChannelID", dwChannel) != 0 ||
            CJsonFunc::GetINT32(pItem, "PresetID", dwPreset) != 0) {
            KLOG_WAR("Parse preset act param failed");
            continue;
        }
        stList.astList[i].udwChannelID = static_cast<uint32_t>(dwChannel);
        stList.astList[i].udwPresetID = static_cast<uint32_t>(dwPreset);
    }
    stList.udwNum = udwNum;
}

void parseOutputs(const cJSON *pParam, ActionOutputSwitchList &stList, uint32_t udwDevType)
{
    const cJSON *pIDs = arrayOf(pParam, "IDs");
    const uint32_t udwNum = paramCount(pParam, pIDs, kMaxOutputs);
    const cJSON *pItem = pIDs != nullptr ? pIDs->child : nullptr;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        uint32_t udwValue = 0;
        if (!unsignedOf(pItem, udwValue)) {
            KLOG_WAR("Parse output switch act param failed");
            continue;
        }
        stList.astList[i].udwOutputNo = udwValue % 100;
        stList.astList[i].udwChannelNo = isCameraType(udwDevType) ? 1 : udwValue / 100;
    }
    stList.udwNum = udwNum;
}

// The "Actions" element of one action; false when it is left out.
bool addAction(Builder &body, cJSON *pActions, const ActionInfo &stAction, LinkActForm enForm)
{
    const uint32_t udwActID = stAction.udwActID;
    const bool bStrict = enForm == LinkActForm::Strategy;
    switch (udwActID) {
    case 0:
    case 3:
    case 6:
    case 1:
    case 2:
    case 7:
    case 4:
    case 5:
        break;
    default:
        if (bStrict || udwActID == 15 || udwActID >= 18) {
            return false;
        }
        body.number(body.entry(pActions), "ActID", udwActID);
        return true;
    }
    if (udwActID == 4) {
        const uint32_t udwNum = stAction.stPresetList.udwNum;
        if (udwNum > kMaxPresets || (bStrict && udwNum == 0)) {
            KLOG_WAR("Set PresetAct, udwNum : %u, MaxNum:%u", udwNum, kMaxPresets);
            return false;
        }
    }
    if (udwActID == 5) {
        const uint32_t udwNum = stAction.stOutputSwitch.udwNum;
        if (udwNum > kMaxOutputs || (bStrict && udwNum == 0)) {
            KLOG_WAR("Set OutputSwitchAct, udwNum : %u, MaxNum:%u", udwNum, kMaxOutputs);
            return false;
        }
    }
    cJSON *pAction = body.entry(pActions);
    body.number(pAction, "ActID", udwActID);
    cJSON *pParam = body.object(pAction, "ActParam");
    if (udwActID == 1 || udwActID == 2 || udwActID == 7) {
        body.number(pParam, "Enabled", stAction.dwEnabled);
    } else if (udwActID == 4) {
        const ActionPresetList &stList = stAction.stPresetList;
        body.number(pParam, "Num", stList.udwNum);
        cJSON *pPresets = body.array(pParam, "ChannelPresetList");
        for (uint32_t i = 0; i < stList.udwNum && body.ok(); ++i) {
            cJSON *pPreset = body.entry(pPresets);
            body.number(pPreset, "ChannelID", stList.astList[i].udwChannelID);
            body.number(pPreset, "PresetID", stList.astList[i].udwPresetID);
        }
    } else if (udwActID == 5) {
        const ActionOutputSwitchList &stList = stAction.stOutputSwitch;
        body.number(pParam, "Num", stList.udwNum);
        if (stList.udwNum != 0) {
            uint32_t audwIDs[kMaxOutputs] = {};
            for (uint32_t i = 0; i < stList.udwNum; ++i) {
                audwIDs[i] = stList.astList[i].udwChannelNo * 100 + stList.astList[i].udwOutputNo;
            }
            body.values(pParam, "IDs", audwIDs, stList.udwNum);
        }
    } else {
        // An ID list longer than the record holds goes out cut to it.
        const uint32_t udwNum = std::min(stAction.stIDList.udwNum, kMaxIDs);
        body.number(pParam, "Num", udwNum);
        body.values(pParam, "IDs", stAction.stIDList.audwIDs, udwNum);
    }
    return true;
}

}  // namespace

uint32_t parseLinkageAction(const cJSON *pJsActions, ActionInfo *pstActionInfo, uint32_t udwDevType)
{
    if (pJsActions == nullptr) {
        return nullParam("parseLinkageActionList. Invalid param, pJsActions : %p", pJsActions);
    }
    if (pstActionInfo == nullptr) {
        return nullParam("parseLinkageActionList. Invalid param, pstActionInfo : %p", pstActionInfo);
    }
    ActionInfo &stAction = *pstActionInfo;
    (void)CJsonFunc::GetUIntByKey(pJsActions, "ActID", stAction.udwActID);
    const cJSON *pParam = objectOf(pJsActions, "ActParam");
    if (pParam == nullptr || stAction.udwActID > 7) {
        return 0;
    }
    switch (stAction.udwActID) {
    case 1:
    case 2:
    case 7: {
        uint32_t udwEnabled = 0;
        if (CJsonFunc::GetUIntByKey(pParam, "Enabled", udwEnabled) == 0) {
            stAction.dwEnabled = static_cast<int32_t>(udwEnabled);
        }
        break;
    }
    case 4:
        parsePresets(pParam, stAction.stPresetList);
        break;
    case 5:
        parseOutputs(pParam, stAction.stOutputSwitch, udwDevType);
        break;
    default:
        parseIDs(pParam, stAction.stIDList);
        break;
    }
    return 0;
}

uint32_t addLinkageActions(cJSON *pJsActions, const ActionInfo *pstActions, uint32_t udwNum, LinkActForm enForm)
{
    Builder body;
    for (uint32_t i = 0; i < udwNum && body.ok(); ++i) {
        (void)addAction(body, pJsActions, pstActions[i], enForm);
    }
    return body.ok() ? 0 : KORVAL_E_NO_MEMORY;
}

uint32_t CSmartOVRA::parseLinkageActionList(const cJSON *pJsActions, ActionInfo *pstActionInfo)
{
    return parseLinkageAction(pJsActions, pstActionInfo, getLoginInfo().m_udwDevType);
}

uint32_t CSmartOVRA::createLinkageActionList(const MonitorLinkageActionList *pstLinkageActionList,
                                             cJSON *pJsLinkageActionList)
{
    if (pstLinkageActionList == nullptr) {
        return nullParam("createLinkageActionList. Invalid param, pstLinkageActionList : %p", pstLinkageActionList);
    }
    if (pJsLinkageActionList == nullptr) {
        return nullParam("createLinkageActionList. Invalid param, pJsLinkageActionList : %p", pJsLinkageActionList);
    }
    // A count above the nine actions the record holds goes out cut to them;
    // actions left out by their code still count.
    const uint32_t udwNum = std::min(pstLinkageActionList->udwNum, kMaxActions);
    Builder body;
    body.number(pJsLinkageActionList, "Num", udwNum);
    cJSON *pActions = body.array(pJsLinkageActionList, "Actions");
    if (!body.ok()) {
        return KORVAL_E_NO_MEMORY;
    }
    return addLinkageActions(pActions, pstLinkageActionList->astActions, udwNum, LinkActForm::Task);
}

uint32_t CSmartOVRA::parseLinkageStrategy(const cJSON *pJsMonitorInfo, uint32_t *pudwNum,
                                          LinkageStrategy *pstLinkageStrategyList)
{
    if (pJsMonitorInfo == nullptr) {
        return nullParam("parseLinkageStrategy. Invalid param, pJsMonitorInfo : %p", pJsMonitorInfo);
    }
    if (pstLinkageStrategyList == nullptr) {
        return nullParam("parseLinkageStrategy. Invalid param, pstLinkageStrategyList : %p", pstLinkageStrategyList);
    }
    if (pudwNum == nullptr) {
        return nullParam("parseLinkageStrategy. Invalid param, pudwNum : %p", pudwNum);
    }
    const uint32_t udwDevType = getLoginInfo().m_udwDevType;
    const cJSON *pStrategies = arrayOf(pJsMonitorInfo, "LinkageStrategy");
    const uint32_t udwCount = std::min(sizeOf(pStrategies), *pudwNum);
    *pudwNum = udwCount;
    const cJSON *pItem = pStrategies != nullptr ? pStrategies->child : nullptr;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        LinkageStrategy &stStrategy = pstLinkageStrategyList[i];
        (void)CJsonFunc::GetUIntByKey(pItem, "Type", stStrategy.udwType);
        const cJSON *pLinkage = objectOf(pItem, "LinkageActions");
        if (pLinkage == nullptr) {
            continue;
        }
        MonitorLinkageActionList &stList = stStrategy.stActionList;
        const cJSON *pActions = arrayOf(pLinkage, "Actions");
        // The count never claims more actions than were read.
        stList.udwNum = std::min({countOf(pLinkage, "Num"), kMaxActions, sizeOf(pActions)});
        const cJSON *pAction = pActions != nullptr ? pActions->child : nullptr;
        for (uint32_t j = 0; j < stList.udwNum && pAction != nullptr; ++j, pAction = pAction->next) {
            if (parseLinkageAction(pAction, &stList.astActions[j], udwDevType) != 0) {
                KLOG_WAR("parseLinkageStrategy, parse linkage action list fail!!!");
            }
        }
    }
    return 0;
}

uint32_t CSmartOVRA::createLinkageStrategy(const LinkageStrategy *pstLinkageStrategyList, uint32_t *pudwNum,
                                           cJSON *pJsArray)
{
    if (pJsArray == nullptr) {
        return nullParam("createLinkageStrategy. Invalid param, pJsMonitorInfo : %p", pJsArray);
    }
    if (pudwNum == nullptr) {
        return nullParam("createLinkageStrategy. Invalid param, pudwNum : %p", pudwNum);
    }
    if (pstLinkageStrategyList == nullptr && *pudwNum != 0) {
        return nullParam("createLinkageStrategy. Invalid param, pstLinkageStrategyList : %p",
                         pstLinkageStrategyList);
    }
    Builder body;
    uint32_t udwAppended = 0;
    for (uint32_t i = 0; i < *pudwNum && body.ok(); ++i) {
        cJSON *pStrategy = body.entry(pJsArray);
        body.number(pStrategy, "Type", pstLinkageStrategyList[i].udwType);
        cJSON *pLinkage = body.object(pStrategy, "LinkageActions");
        if (!body.ok() || createLinkageActionList(&pstLinkageStrategyList[i].stActionList, pLinkage) != 0) {
            return KORVAL_E_NO_MEMORY;
        }
        ++udwAppended;
    }
    *pudwNum = udwAppended;
    return body.ok() ? 0 : KORVAL_E_NO_MEMORY;
}

uint32_t CSmartOVRA::parseWeekPlan(const cJSON *pJsWeekPlan, MonitorWeekPlan *pstWeekPlan)
{
    if (pJsWeekPlan == nullptr) {
        return nullParam("parseWeekPlan. Invalid param, pJsWeekPlan : %p", pJsWeekPlan);
    }
    if (pstWeekPlan == nullptr) {
        return nullParam("parseWeekPlan. Invalid param, pstWeekPlay : %p", pstWeekPlan);
    }
    int32_t dwEnabled = 0;
    if (CJsonFunc::GetINT32(pJsWeekPlan, "Enabled", dwEnabled) == 0) {
        pstWeekPlan->dwEnabled = dwEnabled;
    }
    // Counts never claim more days or sections than were read.
    const uint32_t udwNum = countOf(pJsWeekPlan, "Num");
    const cJSON *pDays = arrayOf(pJsWeekPlan, "Days");
    uint32_t udwDay = 0;
    for (const cJSON *pItem = pDays != nullptr ? pDays->child : nullptr; pItem != nullptr && udwDay < kMaxDays; pItem = pItem->next) {
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        DayPlanInfo &stDay = pstWeekPlan->astDays[udwDay++];
        (void)CJsonFunc::GetUIntByKey(pItem, "ID", stDay.udwID);
        const uint32_t udwSectionNum = countOf(pItem, "Num");
        const cJSON *pSections = arrayOf(pItem, "TimeSectionInfos");
        uint32_t udwSection = 0;
        for (const cJSON *pSec = pSections != nullptr ? pSections->child : nullptr;
             pSec != nullptr && udwSection < kMaxSections; pSec = pSec->next) {
            if (!cJSON_IsObject(pSec)) {
                continue;
            }
            TimeSectionInfo &stSection = stDay.astSections[udwSection++];
            readText(pSec, "Begin", stSection.szBegin);
            readText(pSec, "End", stSection.szEnd);
            (void)CJsonFunc::GetUIntByKey(pSec, "ArmingType", stSection.udwArmingType);
        }
        stDay.udwSectionNum = std::min(udwSectionNum, udwSection);
    }
    pstWeekPlan->udwNum = std::min(udwNum, udwDay);
    return 0;
}

uint32_t CSmartOVRA::createWeekPlan(const MonitorWeekPlan *pstWeekPlan, cJSON *pJsWeekPlan)
{
    if (pJsWeekPlan == nullptr) {
        return nullParam("createWeekPlan. Invalid param, pJsWeekPlan : %p", pJsWeekPlan);
    }
    if (pstWeekPlan == nullptr) {
        return nullParam("createWeekPlan. Invalid param, pstWeekPlan : %p", pstWeekPlan);
    }
    const uint32_t udwDays = std::min(pstWeekPlan->udwNum, kMaxDays);
    Builder body;
    body.number(pJsWeekPlan, "Enabled", pstWeekPlan->dwEnabled);
    body.number(pJsWeekPlan, "Num", udwDays);
    cJSON *pDays = body.array(pJsWeekPlan, "Days");
    for (uint32_t i = 0; i < udwDays && body.ok(); ++i) {
        const DayPlanInfo &stDay = pstWeekPlan->astDays[i];
        const uint32_t udwSections = std::min(stDay.udwSectionNum, kMaxSections);
        cJSON *pDay = body.entry(pDays);
        body.number(pDay, "ID", stDay.udwID);
        body.number(pDay, "Num", udwSections);
        cJSON *pSections = body.array(pDay, "TimeSectionInfos");
        for (uint32_t j = 0; j < udwSections && body.ok(); ++j) {
            cJSON *pSection = body.entry(pSections);
            body.text(pSection, "Begin", stDay.astSections[j].szBegin);
            body.text(pSection, "End", stDay.astSections[j].szEnd);
            body.number(pSection, "ArmingType", stDay.astSections[j].udwArmingType);
        }
    }
    return body.ok() ? 0 : KORVAL_E_NO_MEMORY;
}

}  // namespace ns_Velkit
