// The display area's sequence plans as the platform exports see them: a
// wall's automatic scene changes under ".../TVWalls/%u/ScenesPlans", with the
// scene list and the time table in fixed arrays of the record.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr uint32_t kModeInterval = 0;
constexpr uint32_t kModeTimeTable = 1;
constexpr uint32_t kMaxEntries = KORVAL_MAX_SEQ_PLAN_ENTRY_NUM;

constexpr const char kPlansFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/ScenesPlans";
constexpr const char kPlanFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/ScenesPlans/%u";

template <size_t N>
std::string fieldText(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

// The mode part of a plan to send; an unknown mode sends none.
// Hand-built (with planBody and the plan readers): the plan's mode decides which part goes out and is read.
bool addModePart(cJSON *pBody, const ZRSequencePlanInfo &stPlan)
{
    if (stPlan.udwMode == kModeTimeTable) {
        cJSON *pTable = cJSON_AddArrayToObject(pBody, "TimeTableModeInfo");
        const uint32_t udwCount = std::min(stPlan.udwTimeTableNum, kMaxEntries);
        return ovraAddObjects(pTable, stPlan.astTimeTable, udwCount,
                              [](cJSON *pEntry, const ZRSequencePlanTimeTable &e) {
                                  cJSON_AddNumberToObject(pEntry, "SceneID", e.udwSceneID);
                                  cJSON_AddStringToObject(pEntry, "StartTime", fieldText(e.szStartTime).c_str());
                              }) == 0;
    }
    if (stPlan.udwMode == kModeInterval) {
        cJSON *pInterval = cJSON_AddObjectToObject(pBody, "IntervalModeInfo");
        if (pInterval == nullptr || cJSON_AddNumberToObject(pInterval, "Interval", stPlan.udwInterval) == nullptr) {
            return false;
        }
        // Always an array, empty without scenes.
        cJSON *pScenes = cJSON_AddArrayToObject(pInterval, "SceneList");
        if (pScenes == nullptr) {
            return false;
        }
        const uint32_t udwCount = std::min(stPlan.udwSceneNum, kMaxEntries);
        for (uint32_t i = 0; i < udwCount; ++i) {
            cJSON *pID = cJSON_CreateNumber(stPlan.audwSceneIDs[i]);
            if (pID == nullptr) {
                return false;
            }
            cJSON_AddItemToArray(pScenes, pID);
        }
        return true;
    }
    KLOG_WAR("PlanMode invalid, PlanMode : %u", stPlan.udwMode);
    return true;
}

// The plan as the body of an add (no order number) or a modify.
uint32_t planBody(const ZRSequencePlanInfo &stPlan, bool bWithOrderNo, std::string &strBody)
{
    Tree pBody(cJSON_CreateObject(), &cJSON_Delete);
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON *p = pBody.get();
    cJSON_AddNumberToObject(p, "ID", stPlan.dwID);
    cJSON_AddStringToObject(p, "Name", fieldText(stPlan.szName).c_str());
    if (bWithOrderNo) {
        cJSON_AddNumberToObject(p, "OrderNo", stPlan.dwOrderNo);
    }
    cJSON_AddStringToObject(p, "Desc", fieldText(stPlan.szDesc).c_str());
    cJSON_AddNumberToObject(p, "Status", stPlan.udwStatus);
    cJSON_AddNumberToObject(p, "Mode", stPlan.udwMode);
    if (!addModePart(p, stPlan) || !ovraPrintJson(p, true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

void readInterval(const cJSON *pPlan, ZRSequencePlanInfo &stPlan)
{
    const cJSON *pInterval = jsonMember(pPlan, "IntervalModeInfo");
    if (pInterval == nullptr) {
        return;
    }
    (void)CJsonFunc::GetUIntByKey(pInterval, "Interval", stPlan.udwInterval);
    const cJSON *pScenes = jsonMember(pInterval, "SceneList");
    if (pScenes == nullptr) {
        return;
    }
    const uint32_t udwCount = std::min(ovraArraySize(pScenes), kMaxEntries);
    const cJSON *pItem = pScenes->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        stPlan.audwSceneIDs[i] = ovraItemU32(pItem);
    }
    stPlan.udwSceneNum = udwCount;
}

void readTimeTable(const cJSON *pPlan, ZRSequencePlanInfo &stPlan)
{
    const cJSON *pTable = jsonMember(pPlan, "TimeTableModeInfo");
    if (pTable == nullptr) {
        return;
    }
    const uint32_t udwCount = std::min(ovraArraySize(pTable), kMaxEntries);
    ovraReadObjects(pTable, stPlan.astTimeTable, udwCount, [](const cJSON *pItem, ZRSequencePlanTimeTable &e, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pItem, "SceneID", e.udwSceneID);
        (void)CJsonFunc::GetStringByKey(pItem, "StartTime", sizeof(e.szStartTime), e.szStartTime);
    });
    stPlan.udwTimeTableNum = udwCount;
}

// The plan's own keys; the list leaves the order number out.
void readPlanHead(const cJSON *pPlan, ZRSequencePlanInfo &stPlan, bool bWithOrderNo)
{
    (void)CJsonFunc::GetINT32(pPlan, "ID", stPlan.dwID);
    (void)CJsonFunc::GetStringByKey(pPlan, "Name", sizeof(stPlan.szName), stPlan.szName);
    if (bWithOrderNo) {
        (void)CJsonFunc::GetINT32(pPlan, "OrderNo", stPlan.dwOrderNo);
    }
    (void)CJsonFunc::GetStringByKey(pPlan, "Desc", sizeof(stPlan.szDesc), stPlan.szDesc);
    (void)CJsonFunc::GetUIntByKey(pPlan, "Status", stPlan.udwStatus);
    (void)CJsonFunc::GetUIntByKey(pPlan, "Mode", stPlan.udwMode);
}

uint32_t readLastChange(const cJSON *pData, uint32_t *pudwLastChange)
{
    if (pudwLastChange != nullptr) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
    }
    return 0;
}

}  // namespace

uint32_t CDisplayOVRA::setSeqPlanOperate(uint32_t udwTVWallID, uint32_t udwScenesPlanID, uint32_t udwOperation)
{
    Tree pBody(cJSON_CreateObject(), &cJSON_Delete);
    std::string strBody;
    if (pBody == nullptr || cJSON_AddNumberToObject(pBody.get(), "Operation", udwOperation) == nullptr ||
        !ovraPrintJson(pBody.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/ScenePlanOperate/%u", udwTVWallID, udwScenesPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CDisplayOVRA::deleteSequencePlan(uint32_t udwTVWallID, uint32_t udwScenesPlanID, uint32_t *pudwLastChange)
{
    OvraPath<512> path(kPlanFmt, udwTVWallID, udwScenesPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string(),
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::modifySequencePlan(uint32_t udwTVWallID, uint32_t udwScenesPlanID,
                                          const ZRSequencePlanInfo *pstScenesInfo, uint32_t *pudwLastChange)
{
    if (pstScenesInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwRet = planBody(*pstScenesInfo, true, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    // The plan argument names the plan; the record's ID goes in the body.
    OvraPath<512> path(kPlanFmt, udwTVWallID, udwScenesPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody,
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::getSequencePlan(uint32_t udwTVWallID, uint32_t udwScenesPlanID, ZRSequencePlanInfo *pstScenesInfo)
{
    if (pstScenesInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path(kPlanFmt, udwTVWallID, udwScenesPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readPlanHead(pData, *pstScenesInfo, true);
        // Both parts, whatever the mode says.
        readInterval(pData, *pstScenesInfo);
        readTimeTable(pData, *pstScenesInfo);
        return 0u;
    });
}

uint32_t CDisplayOVRA::addSequencePlan(uint32_t udwTVWallID, const ZRSequencePlanInfo *pstScenesInfo,
                                       uint32_t *pudwScenesPlanID, uint32_t *pudwLastChange)
{
    if (pstScenesInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwRet = planBody(*pstScenesInfo, false, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path(kPlansFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        if (pudwScenesPlanID != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pData, "ID", *pudwScenesPlanID);
        }
        return readLastChange(pData, pudwLastChange);
    });
}

uint32_t CDisplayOVRA::getSequencePlanList(uint32_t udwTVWallID, uint32_t *pudwScenesPlansNum,
                                           CZRScenesPlansInfoQryList *pList)
{
    if (pudwScenesPlansNum == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path(kPlansFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("getSequencePlanList  ");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pPlans = jsonMember(pData, "ScenesPlanList");
        if (pPlans == nullptr) {
            KLOG_ERR("getSequencePlanList, Data is NULL");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwCount = std::min(udwNum, ovraArraySize(pPlans));
        *pudwScenesPlansNum = udwCount;
        const cJSON *pItem = pPlans->child;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            if (pItem == nullptr || cJSON_IsNull(pItem)) {
                KLOG_ERR("getSequencePlanList, pJsScenesPlansArray Data is NULL");
                return KORVAL_E_JSON_NODE;
            }
            ZRSequencePlanInfo *pstPlan = pList->emplace();
            if (pstPlan == nullptr) {
                break;
            }
            ZRSequencePlanInfo &stPlan = *pstPlan;
            std::memset(&stPlan, 0, sizeof(stPlan));
            readPlanHead(pItem, stPlan, false);
            if (stPlan.udwMode == kModeTimeTable) {
                readTimeTable(pItem, stPlan);
            } else if (stPlan.udwMode == kModeInterval) {
                readInterval(pItem, stPlan);
            } else {
                KLOG_WAR("PlanMode invalid, PlanMode : %u", stPlan.udwMode);
            }
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
