// The display area's scene sequence plans: a wall's automatic scene changes
// under ".../TVWalls/%u/ScenesPlans", by interval (a scene list) or by time
// table (scene start times), each part in an array the caller sizes. Plans
// listed into a query list own arrays of their own (tracked allocations),
// which the FindNext export hands over and the list frees with a record it
// still holds.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr uint32_t kModeInterval = KORVAL_ZR_SCENES_PLAN_INTERVAL;
constexpr uint32_t kModeTimeTable = KORVAL_ZR_SCENES_PLAN_TIME_TABLE;
constexpr const char kPlansFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/ScenesPlans";
constexpr const char kPlanFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/ScenesPlans/%u";

template <size_t N>
std::string fieldText(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

// The arrays of the mode the plan uses must be there for the counts it states.
bool modeArraysUsable(const ZRScenesPlanInfo &stPlan)
{
    if (stPlan.udwMode == kModeInterval) {
        return stPlan.stTimerInfo.udwSceneNum == 0 || stPlan.stTimerInfo.pudwSceneIDList != nullptr;
    }
    if (stPlan.udwMode == kModeTimeTable) {
        return stPlan.stTimeTableInfo.udwTimeTableNum == 0 || stPlan.stTimeTableInfo.pstTimeTableList != nullptr;
    }
    return true;
}

// Hand-built (with the plan body and readers): the plan's mode decides which part goes out and is read.
void writeTimeTableEntry(cJSON *pEntry, const ZRScenesPlanTimeTable &e)
{
    cJSON_AddNumberToObject(pEntry, "SceneID", e.udwSceneID);
    cJSON_AddStringToObject(pEntry, "StartTime", fieldText(e.szStartTime).c_str());
}

void readTimeTableEntry(const cJSON *pItem, ZRScenesPlanTimeTable &e)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "SceneID", e.udwSceneID);
    (void)CJsonFunc::GetStringByKey(pItem, "StartTime", sizeof(e.szStartTime), e.szStartTime);
}

// The mode part of a plan to send; another mode sends none.
uint32_t addModePart(cJSON *pBody, const ZRScenesPlanInfo &stPlan)
{
    if (stPlan.udwMode == kModeTimeTable) {
        return ovraAddObjects(cJSON_AddArrayToObject(pBody, "TimeTableModeInfo"),
                              stPlan.stTimeTableInfo.pstTimeTableList, stPlan.stTimeTableInfo.udwTimeTableNum,
                              writeTimeTableEntry);
    }
    if (stPlan.udwMode != kModeInterval) {
        return 0;
    }
    const ZRScenesPlanTimerInfo &stTimer = stPlan.stTimerInfo;
    cJSON *pInterval = cJSON_AddObjectToObject(pBody, "IntervalModeInfo");
    if (pInterval == nullptr || cJSON_AddNumberToObject(pInterval, "Interval", stTimer.udwInterval) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    // The device takes a plan without scenes with an empty object here.
    if (stTimer.udwSceneNum == 0) {
        return cJSON_AddObjectToObject(pInterval, "SceneList") != nullptr ? 0 : KORVAL_E_NO_MEMORY;
    }
    cJSON *pScenes = cJSON_AddArrayToObject(pInterval, "SceneList");
    if (pScenes == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < stTimer.udwSceneNum; ++i) {
        cJSON *pID = cJSON_CreateNumber(stTimer.pudwSceneIDList[i]);
        if (pID == nullptr || !cJSON_AddItemToArray(pScenes, pID)) {
            cJSON_Delete(pID);
            return KORVAL_E_NO_MEMORY;
        }
    }
    return 0;
}

// The plan as an add (ID and order number too) or a modify sends it; 102
// for a missing record or output, or a count without its array.
uint32_t planBody(const ZRScenesPlanInfo *pstPlan, const uint32_t *pudwLastChange, bool bAdd, std::string &strBody)
{
    if (pstPlan == nullptr || pudwLastChange == nullptr || !modeArraysUsable(*pstPlan)) {
        return KORVAL_E_INVALID_PARAM;
    }
    const ZRScenesPlanInfo &stPlan = *pstPlan;
    Tree pBody(cJSON_CreateObject(), &cJSON_Delete);
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON *p = pBody.get();
    if (bAdd) {
        cJSON_AddNumberToObject(p, "ID", stPlan.udwID);
    }
    cJSON_AddStringToObject(p, "Name", fieldText(stPlan.szName).c_str());
    cJSON_AddStringToObject(p, "Desc", fieldText(stPlan.szDesc).c_str());
    cJSON_AddNumberToObject(p, "Status", stPlan.udwStatus);
    cJSON_AddNumberToObject(p, "Mode", stPlan.udwMode);
    if (bAdd) {
        cJSON_AddNumberToObject(p, "OrderNo", stPlan.udwOrderNo);
    }
    const uint32_t udwRet = addModePart(p, stPlan);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraPrintJson(p, true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// The plan's own keys; the single read leaves the order number alone.
void readPlanHead(const cJSON *pPlan, ZRScenesPlanInfo &stPlan, bool bWithOrderNo)
{
    (void)CJsonFunc::GetUIntByKey(pPlan, "ID", stPlan.udwID);
    (void)CJsonFunc::GetStringByKey(pPlan, "Name", sizeof(stPlan.szName), stPlan.szName);
    if (bWithOrderNo) {
        (void)CJsonFunc::GetUIntByKey(pPlan, "OrderNo", stPlan.udwOrderNo);
    }
    (void)CJsonFunc::GetStringByKey(pPlan, "Desc", sizeof(stPlan.szDesc), stPlan.szDesc);
    (void)CJsonFunc::GetUIntByKey(pPlan, "Status", stPlan.udwStatus);
    (void)CJsonFunc::GetUIntByKey(pPlan, "Mode", stPlan.udwMode);
}

// The scene list of an interval plan (its "Interval" read on the way):
// null with 204 logged when a node is missing.
const cJSON *sceneListOf(const cJSON *pPlan, ZRScenesPlanTimerInfo &stTimer)
{
    const cJSON *pInterval = jsonMember(pPlan, "IntervalModeInfo");
    if (pInterval == nullptr) {
        KLOG_ERR("IntervalModeInfo is NULL");
        return nullptr;
    }
    (void)CJsonFunc::GetUIntByKey(pInterval, "Interval", stTimer.udwInterval);
    const cJSON *pScenes = jsonMember(pInterval, "SceneList");
    if (pScenes == nullptr) {
        KLOG_ERR("SceneList is NULL");
    }
    return pScenes;
}

const cJSON *timeTableOf(const cJSON *pPlan)
{
    const cJSON *pTable = jsonMember(pPlan, "TimeTableModeInfo");
    if (pTable == nullptr) {
        KLOG_ERR("TimeTableModeInfo is NULL");
    }
    return pTable;
}

void readSceneIDs(const cJSON *pScenes, uint32_t *pudwIDs, uint32_t udwCount)
{
    const cJSON *pItem = pScenes->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        pudwIDs[i] = ovraItemU32(pItem);
    }
}

// udwNum entries for a caller's array of capacity udwCapacity: 18 with the
// needed count written back when it cannot take them, 102 when the entries
// have no array to go to.
uint32_t fitsCaller(uint32_t udwNum, uint32_t &udwCapacity, const void *pArray, const char *pszTooSmall)
{
    if (udwNum > udwCapacity) {
        KLOG_ERR("%s", pszTooSmall);
        udwCapacity = udwNum;
        return kErrBufferTooSmall;
    }
    return udwNum > 0 && pArray == nullptr ? KORVAL_E_INVALID_PARAM : 0;
}

// One plan into the caller's record and arrays.
uint32_t readPlanInto(const cJSON *pPlan, ZRScenesPlanInfo &stPlan)
{
    readPlanHead(pPlan, stPlan, false);
    if (stPlan.udwMode == kModeInterval) {
        ZRScenesPlanTimerInfo &stTimer = stPlan.stTimerInfo;
        const cJSON *pScenes = sceneListOf(pPlan, stTimer);
        if (pScenes == nullptr) {
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwNum = ovraArraySize(pScenes);
        const uint32_t udwFits = fitsCaller(udwNum, stTimer.udwSceneNum, stTimer.pudwSceneIDList,
                                            "stTimerInfo.pudwSceneIDList memory is not enough, ");
        if (udwFits != 0) {
            return udwFits;
        }
        readSceneIDs(pScenes, stTimer.pudwSceneIDList, udwNum);
        stTimer.udwSceneNum = udwNum;
    } else if (stPlan.udwMode == kModeTimeTable) {
        ZRScenesPlanTimeTableInfo &stTable = stPlan.stTimeTableInfo;
        const cJSON *pTable = timeTableOf(pPlan);
        if (pTable == nullptr) {
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwNum = ovraArraySize(pTable);
        const uint32_t udwFits = fitsCaller(udwNum, stTable.udwTimeTableNum, stTable.pstTimeTableList,
                                            "stTimeTableInfo.pstTimeTableList memory is not enough, ");
        if (udwFits != 0) {
            return udwFits;
        }
        ovraReadObjects(pTable, stTable.pstTimeTableList, udwNum,
                        [](const cJSON *pItem, ZRScenesPlanTimeTable &e, uint32_t) { readTimeTableEntry(pItem, e); });
        stTable.udwTimeTableNum = udwNum;
    }
    return 0;
}

// One listed plan into a zeroed record that owns its arrays: 204 (with
// nothing left allocated) when a node is missing.
uint32_t readListedPlan(const cJSON *pPlan, ZRScenesPlanInfo &stPlan)
{
    readPlanHead(pPlan, stPlan, true);
    if (stPlan.udwMode == kModeInterval) {
        ZRScenesPlanTimerInfo &stTimer = stPlan.stTimerInfo;
        const cJSON *pScenes = sceneListOf(pPlan, stTimer);
        if (pScenes == nullptr) {
            return KORVAL_E_JSON_NODE;
        }
        stTimer.udwSceneNum = ovraArraySize(pScenes);
        if (stTimer.udwSceneNum > 0) {
            stTimer.pudwSceneIDList = newClearedArray<uint32_t>(stTimer.udwSceneNum);
            if (stTimer.pudwSceneIDList == nullptr) {
                stTimer.udwSceneNum = 0;
                return KORVAL_E_NO_MEMORY;
            }
            readSceneIDs(pScenes, stTimer.pudwSceneIDList, stTimer.udwSceneNum);
        }
    } else if (stPlan.udwMode == kModeTimeTable) {
        ZRScenesPlanTimeTableInfo &stTable = stPlan.stTimeTableInfo;
        const cJSON *pTable = timeTableOf(pPlan);
        if (pTable == nullptr) {
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwNum = ovraArraySize(pTable);
        if (udwNum == 0) {
            return 0;
        }
        ZRScenesPlanTimeTable *pEntries = newClearedArray<ZRScenesPlanTimeTable>(udwNum);
        if (pEntries == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        const cJSON *pItem = pTable->child;
        for (uint32_t i = 0; i < udwNum; ++i, pItem = pItem->next) {
            if (!cJSON_IsObject(pItem)) {
                KLOG_ERR("pJsTimeTable is NULL");
                KV_DELETE_ARRAY(pEntries);
                return KORVAL_E_JSON_NODE;
            }
            readTimeTableEntry(pItem, pEntries[i]);
        }
        stTable.udwTimeTableNum = udwNum;
        stTable.pstTimeTableList = pEntries;
    }
    return 0;
}

}  // namespace

uint32_t CDisplayOVRA::getZRSencesSeqPlanList(uint32_t udwTVWallID, CScenesPlansInfoList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kPlansFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pPlans = jsonMember(pData, "ScenesPlanList");
        if (pPlans == nullptr) {
            KLOG_ERR("ScenesPlanList is NULL");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwCount = std::min(udwNum, ovraArraySize(pPlans));
        if (udwCount == 0) {
            KLOG_ERR("Get Scenes Plan List, no  result, ");
            return KORVAL_E_FIND_END;
        }
        // The plans listed before a failure stay for the list to release.
        return pList->readItems(pPlans->child, udwCount, readListedPlan);
    });
}

uint32_t CDisplayOVRA::getZRSencesSeqPlan(uint32_t udwTVWallID, ZRScenesPlanInfo *pstScenesPlanInfo)
{
    if (pstScenesPlanInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kPlanFmt, udwTVWallID, pstScenesPlanInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "",
                       [&](const cJSON *pData) { return readPlanInto(pData, *pstScenesPlanInfo); });
}

uint32_t CDisplayOVRA::addZRSencesSeqPlan(uint32_t udwTVWallID, ZRScenesPlanInfo *pstScenesPlanInfo,
                                          uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwRet = planBody(pstScenesPlanInfo, pudwLastChange, true, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const OvraPath<512> path(kPlansFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstScenesPlanInfo->udwID);
        (void)CJsonFunc::GetUIntByKey(pData, "OrderNo", pstScenesPlanInfo->udwOrderNo);
        return 0u;
    });
}

uint32_t CDisplayOVRA::modifyZRSencesSeqPlan(uint32_t udwTVWallID, const ZRScenesPlanInfo *pstScenesPlanInfo,
                                             uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwRet = planBody(pstScenesPlanInfo, pudwLastChange, false, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const OvraPath<512> path(kPlanFmt, udwTVWallID, pstScenesPlanInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        return 0u;
    });
}

uint32_t CDisplayOVRA::deleteZRSencesSeqPlan(uint32_t udwTVWallID, uint32_t udwPlanID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kPlanFmt, udwTVWallID, udwPlanID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, "", [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        return 0u;
    });
}

uint32_t CDisplayOVRA::ctrlZRScenesSeqPlanPlay(uint32_t udwTVWallID,
                                               const ZRScenesPlanPlayCtrlInfo *pstScenesPlanPlayCtrlInfo)
{
    if (pstScenesPlanPlayCtrlInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kOperation[] = {OVRA_U32(ZRScenesPlanPlayCtrlInfo, udwOperation, "Operation")};
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/ScenePlanOperate/%u", udwTVWallID,
                             pstScenesPlanPlayCtrlInfo->udwID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kOperation, *pstScenesPlanPlayCtrlInfo, true, 0);
}

}  // namespace ns_Velkit
