// Person (face) monitoring tasks: the task list, adding, deleting, reading
// and changing a task, and a task's rule, linkage actions and plan apart.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_linkage.h"
#include "src/ovra/smart/smart_monitor_json.h"

namespace ns_Velkit {

using namespace monitor_json;

namespace {

constexpr uint32_t kMaxLibs = KORVAL_MAX_MONITOR_LIB_NUM;
constexpr uint32_t kMaxPersons = KORVAL_MAX_MONITOR_PERSON_NUM;
constexpr uint32_t kMaxDevices = KORVAL_MAX_MONITOR_DEVICE_NUM;
constexpr uint32_t kFirstChannelRoom = 128;
// Bounds on what a reply can make us allocate per task and per strategy.
constexpr uint32_t kMaxQueuedStrategies = 16;
constexpr uint32_t kMaxQueuedActions = 64;
constexpr const char kMonitorPath[] = "/OVRA/V1.0/Smart/Face/Recognition/Monitor";

// Up to udwCap unsigned IDs of the list into pudwOut: the number taken.
uint32_t readIDs(const cJSON *pList, uint32_t udwCap, uint32_t *pudwOut)
{
    return takeEntries(pList, udwCap,
                       [&](const cJSON *pItem, uint32_t i) { pudwOut[i] = CJsonFunc::GetUIntFromJson(pItem); });
}

// The rule's members; 130 with the needed count when the channel array is
// too small (the members after the channels are then unread).
uint32_t readRule(const cJSON *pRule, MonitorRuleInfo &stRule)
{
    int32_t dwEnabled = 0;
    if (CJsonFunc::GetINT32(pRule, "Enabled", dwEnabled) == 0) {
        stRule.dwEnabled = dwEnabled;
    }
    readText(pRule, "Name", stRule.szName);
    readText(pRule, "Reason", stRule.szReason);
    (void)CJsonFunc::GetUIntByKey(pRule, "MonitorRuleType", stRule.udwMonitorRuleType);
    (void)CJsonFunc::GetUIntByKey(pRule, "MonitorType", stRule.udwMonitorType);
    // Every count below names only the entries filled.
    const uint32_t udwLibNum = countOf(pRule, "LibNum");
    stRule.udwLibNum = udwLibNum == 0 ? 0 : readIDs(arrayOf(pRule, "LibIDList"), std::min(udwLibNum, kMaxLibs),
                                                    stRule.audwLibIDList);
    (void)CJsonFunc::GetUIntByKey(pRule, "MultipleValue", stRule.udwMultipleValue);
    readText(pRule, "MatchSucceedMsg", stRule.szMatchSucceedMsg);
    readText(pRule, "MatchFailedMsg", stRule.szMatchFailedMsg);
    const uint32_t udwPersonNum = std::min(countOf(pRule, "PersonNum"), kMaxPersons);
    stRule.udwPersonNum =
        takeEntries(arrayOf(pRule, "PersonInfoList"), udwPersonNum, [&](const cJSON *pItem, uint32_t i) {
            MonitorPersonEntry &stPerson = stRule.astPersonInfoList[i];
            (void)CJsonFunc::GetUIntByKey(pItem, "PersonID", stPerson.udwPersonID);
            readText(pItem, "PersonName", stPerson.szPersonName);
        });

    // The channels the device lists (never more than its count) against the
    // caller's room.
    const cJSON *pChannels = arrayOf(pRule, "ChannelIDList");
    const uint32_t udwNeeded = std::min(countOf(pRule, "ChannelNum"), sizeOf(pChannels));
    if (udwNeeded > stRule.udwChannelNum) {
        KLOG_ERR("failed, udwChannelNum too small, udwChannelNum[%u], ChannelNum[%u]", stRule.udwChannelNum,
                 udwNeeded);
        stRule.udwChannelNum = udwNeeded;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stRule.udwChannelNum =
        stRule.pudwChannelIDList == nullptr ? 0 : readIDs(pChannels, udwNeeded, stRule.pudwChannelIDList);

    const uint32_t udwDeviceNum = std::min(countOf(pRule, "DeviceNum"), kMaxDevices);
    stRule.udwDeviceNum = readIDs(arrayOf(pRule, "DeviceIDList"), udwDeviceNum, stRule.audwDeviceIDList);
    return 0;
}

// The rule in a body: the whole-task form adds the rule type and devices.
void addRule(Builder &body, cJSON *pObj, const MonitorRuleInfo &stRule, bool bTask)
{
    body.number(pObj, "Enabled", stRule.dwEnabled);
    body.text(pObj, "Name", stRule.szName);
    body.text(pObj, "Reason", stRule.szReason);
    if (bTask) {
        body.number(pObj, "MonitorRuleType", stRule.udwMonitorRuleType);
    }
    body.number(pObj, "MonitorType", stRule.udwMonitorType);
    // Counts above what the record holds go out cut to it.
    const uint32_t udwLibs = std::min(stRule.udwLibNum, kMaxLibs);
    body.number(pObj, "LibNum", udwLibs);
    body.values(pObj, "LibIDList", stRule.audwLibIDList, udwLibs);
    body.number(pObj, "MultipleValue", stRule.udwMultipleValue);
    body.text(pObj, "MatchSucceedMsg", stRule.szMatchSucceedMsg);
    body.text(pObj, "MatchFailedMsg", stRule.szMatchFailedMsg);
    const uint32_t udwPersons = std::min(stRule.udwPersonNum, kMaxPersons);
    body.number(pObj, "PersonNum", udwPersons);
    cJSON *pPersons = body.array(pObj, "PersonInfoList");
    for (uint32_t i = 0; i < udwPersons && body.ok(); ++i) {
        cJSON *pPerson = body.entry(pPersons);
        body.number(pPerson, "PersonID", stRule.astPersonInfoList[i].udwPersonID);
        body.text(pPerson, "PersonName", stRule.astPersonInfoList[i].szPersonName);
    }
    body.number(pObj, "ChannelNum", stRule.udwChannelNum);
    if (stRule.udwChannelNum > 0 && stRule.pudwChannelIDList != nullptr) {
        body.values(pObj, "ChannelIDList", stRule.pudwChannelIDList, stRule.udwChannelNum);
    }
    if (bTask) {
        const uint32_t udwDevices = std::min(stRule.udwDeviceNum, kMaxDevices);
        body.number(pObj, "DeviceNum", udwDevices);
        body.values(pObj, "DeviceIDList", stRule.audwDeviceIDList, udwDevices);
    }
}

void readDefence(const cJSON *pObj, MonitorDefenceInfo &stDefence)
{
    const cJSON *pDefence = objectOf(pObj, "MonitorDefenceInfo");
    if (pDefence == nullptr) {
        return;
    }
    int64_t ddwValue = 0;
    if (CJsonFunc::GetINT64(pDefence, "ValidBeginTime", ddwValue) == 0) {
        stDefence.ddwValidBeginTime = ddwValue;
    }
    if (CJsonFunc::GetINT64(pDefence, "ValidEndTime", ddwValue) == 0) {
        stDefence.ddwValidEndTime = ddwValue;
    }
    (void)CJsonFunc::GetUIntByKey(pDefence, "TimeTemplateID", stDefence.udwTimeTemplateID);
}

void addDefence(Builder &body, cJSON *pObj, const MonitorDefenceInfo &stDefence)
{
    cJSON *pDefence = body.object(pObj, "MonitorDefenceInfo");
    body.number(pDefence, "ValidBeginTime", static_cast<double>(stDefence.ddwValidBeginTime));
    body.number(pDefence, "ValidEndTime", static_cast<double>(stDefence.ddwValidEndTime));
    body.number(pDefence, "TimeTemplateID", stDefence.udwTimeTemplateID);
}

}  // namespace

uint32_t CSmartOVRA::parsePersonMonitorRuleInfo(const cJSON *pJsRule, MonitorRuleInfo *pstRule)
{
    if (pJsRule == nullptr || pstRule == nullptr) {
        return ovraNullArgument(nullptr, pJsRule == nullptr ? "pJsRule" : "pstRule", OVRA_HERE);
    }
    return readRule(pJsRule, *pstRule);
}

namespace {

void readQueuedTaskTail(CSmartOVRA &area, const cJSON *pItem, PersonMonitorInfo &stInfo);

// One task of a list into a queued record whose arrays it allocates.
void readQueuedTask(CSmartOVRA &area, const cJSON *pItem, PersonMonitorInfo &stInfo)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "ID", stInfo.udwID);
    MonitorRuleInfo &stRule = stInfo.stMonitorRuleInfo;
    const cJSON *pBase = objectOf(pItem, "MonitorBaseInfo");
    if (pBase != nullptr) {
        stRule.pudwChannelIDList = newClearedArray<uint32_t>(kFirstChannelRoom);
        stRule.udwChannelNum = stRule.pudwChannelIDList != nullptr ? kFirstChannelRoom : 0;
        uint32_t udwRet = CSmartOVRA::parsePersonMonitorRuleInfo(pBase, &stRule);
        if (udwRet == KORVAL_E_NEED_MORE_MEMORY) {
            const uint32_t udwNeeded = stRule.udwChannelNum;
            KV_DELETE_ARRAY(stRule.pudwChannelIDList);
            stRule.pudwChannelIDList = newClearedArray<uint32_t>(udwNeeded);
            stRule.udwChannelNum = stRule.pudwChannelIDList != nullptr ? udwNeeded : 0;
            udwRet = CSmartOVRA::parsePersonMonitorRuleInfo(pBase, &stRule);
        }
        if (udwRet != 0) {
            KLOG_WAR("parse monitor rule info fail!!");
        }
        if (stRule.udwChannelNum == 0 && stRule.pudwChannelIDList != nullptr) {
            KV_DELETE_ARRAY(stRule.pudwChannelIDList);
            stRule.pudwChannelIDList = nullptr;
        }
    }
    readQueuedTaskTail(area, pItem, stInfo);
}

// What a listed task carries after its rule: its strategies (allocated for
// the queued record), week plan and validity window.
void readQueuedTaskTail(CSmartOVRA &area, const cJSON *pItem, PersonMonitorInfo &stInfo)
{
    // Strategies: no more than the reply lists, and a bounded number.
    const uint32_t udwStrategies = std::min(
        {countOf(pItem, "LinkageStrategyNum"), sizeOf(arrayOf(pItem, "LinkageStrategy")), kMaxQueuedStrategies});
    if (udwStrategies != 0) {
        stInfo.pstLinkageStrategyList = newClearedArray<LinkageStrategy>(udwStrategies);
        if (stInfo.pstLinkageStrategyList != nullptr) {
            stInfo.udwLinkageStrategyNum = udwStrategies;
            if (area.parseLinkageStrategy(pItem, &stInfo.udwLinkageStrategyNum, stInfo.pstLinkageStrategyList) != 0) {
                KLOG_WAR("parse linkage strategy fail!!");
            }
        }
    }
    const cJSON *pWeek = objectOf(pItem, "WeekPlan");
    if (pWeek != nullptr && CSmartOVRA::parseWeekPlan(pWeek, &stInfo.stWeekPlan) != 0) {
        KLOG_WAR("parse week plan fail!!");
    }
    readDefence(pItem, stInfo.stMonitorDefenceInfo);
}

}  // namespace

uint32_t CSmartOVRA::getPersonMonitorList(uint32_t udwMonitorID, const MonitorQueryInfo *pstQuery,
                                          CFaceAndVehicleMonitorList *pList)
{
    if (pstQuery == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr, pstQuery == nullptr ? "pstQueryInfo" : "pList", OVRA_HERE);
    }
    OvraPath<1024> path = pstQuery->udwType == 1
                              ? OvraPath<1024>("%s?Limit=%u&Offset=%u", kMonitorPath, pstQuery->udwLimit,
                                               pstQuery->udwOffset)
                              : OvraPath<1024>("%s?ID=%u&Limit=%u&Offset=%u", kMonitorPath, udwMonitorID,
                                               pstQuery->udwLimit, pstQuery->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwNum = countOf(pData, "Num");
        if (udwNum == 0) {
            KLOG_ERR("faild, no result,");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pTasks = arrayOf(pData, "MonitorList");
        if (pTasks == nullptr) {
            KLOG_ERR("MonitorList is NULL");
            return KORVAL_E_FIND_HANDLE;
        }
        // No more tasks than the page holds and the caller asked.
        return pList->readItems(pTasks->child, std::min(queryLimited(udwNum, pstQuery->udwLimit), sizeOf(pTasks)),
                                [&](const cJSON *pItem, PersonMonitorInfo &stInfo) {
                                    readQueuedTask(*this, pItem, stInfo);
                                    return 0u;
                                });
    });
}

namespace {

void addPersonTaskRule(Builder &body, cJSON *pObj, const MonitorRuleInfo &stRule)
{
    addRule(body, pObj, stRule, true);
}

// The task body of add (without "ID") and set: the rule under pszRuleKey,
// written by addTaskRule, then strategies, week plan and validity window.
// Hand-built: the strategies go through their own writer, whose count is the one sent.
uint32_t buildTaskBody(const PersonMonitorInfo &stInfo, bool bWithID, std::string &strBody,
                       const char *pszRuleKey = "MonitorBaseInfo",
                       void (*addTaskRule)(Builder &, cJSON *, const MonitorRuleInfo &) = addPersonTaskRule)
{
    if (stInfo.udwLinkageStrategyNum != 0 && stInfo.pstLinkageStrategyList == nullptr) {
        KLOG_ERR("Invalid param, pstLinkageStrategyList : %p", static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    if (bWithID) {
        body.number(pBody, "ID", stInfo.udwID);
    }
    addTaskRule(body, body.object(pBody, pszRuleKey), stInfo.stMonitorRuleInfo);
    cJSON *pStrategies = cJSON_CreateArray();
    uint32_t udwStrategies = stInfo.udwLinkageStrategyNum;
    if (pStrategies == nullptr ||
        CSmartOVRA::createLinkageStrategy(stInfo.pstLinkageStrategyList, &udwStrategies, pStrategies) != 0) {
        body.fail();
    }
    body.number(pBody, "LinkageStrategyNum", udwStrategies);
    if (body.ok() && cJSON_AddItemToObject(pBody, "LinkageStrategy", pStrategies)) {
        pStrategies = nullptr;
    } else {
        body.fail();
    }
    cJSON_Delete(pStrategies);
    cJSON *pWeek = body.object(pBody, "WeekPlan");
    if (body.ok() && CSmartOVRA::createWeekPlan(&stInfo.stWeekPlan, pWeek) != 0) {
        body.fail();
    }
    addDefence(body, pBody, stInfo.stMonitorDefenceInfo);
    if (!body.ok()) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

}  // namespace

uint32_t CSmartOVRA::addPersonMonitorInfo(const PersonMonitorInfo *pstInfo, MonitorResultInfo *pstResult)
{
    if (pstInfo == nullptr || pstResult == nullptr) {
        return ovraNullArgument(nullptr, pstInfo == nullptr ? "pstMonitorInfo" : "pstMonitorResultInfo", OVRA_HERE);
    }
    const uint32_t udwChannels = pstInfo->stMonitorRuleInfo.udwChannelNum;
    if (udwChannels != 0 && pstResult->udwChannelNum < udwChannels) {
        KLOG_ERR("fail, pstMonitorResultInfo->udwChannelNum[%d], less than "
                 "pstMonitorInfo->stMonitorRuleInfo.udwChannelNum[%d]",
                 static_cast<int32_t>(pstResult->udwChannelNum), static_cast<int32_t>(udwChannels));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (pstResult->pstMonitorChlInfos == nullptr) {
        KLOG_ERR("fail, pstMonitorResultInfo->pstMonitorChlInfos is NULL");
        return KORVAL_E_NULL_OBJECT;
    }
    std::string strBody;
    uint32_t udwRet = buildTaskBody(*pstInfo, false, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kMonitorPath, strBody, [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwNum = countOf(pData, "Num");
        if (udwNum == 0) {
            pstResult->udwChannelNum = 0;
            return 0u;
        }
        if (udwNum > pstResult->udwChannelNum) {
            KLOG_ERR("fail, pstMonitorResultInfo->udwChannelNum[%d], less than SuccessChlNum[%d]",
                     static_cast<int32_t>(pstResult->udwChannelNum), static_cast<int32_t>(udwNum));
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        pstResult->udwChannelNum =
            takeEntries(arrayOf(pData, "MonitorResultList"), udwNum, [&](const cJSON *pItem, uint32_t i) {
                MonitorChlInfo &stChl = pstResult->pstMonitorChlInfos[i];
                (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", stChl.udwChannelID);
                (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stChl.udwResultCode);
                (void)CJsonFunc::GetUIntByKey(pItem, "MonitorID", stChl.udwMonitorID);
            });
        return 0u;
    });
}

// Hand-built: the IDs are one member of each of the caller's result entries.
uint32_t CSmartOVRA::deletePersonMonitorInfo(BatchResultList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstBatchList", OVRA_HERE);
    }
    if (pstList->udwNum != 0 && pstList->pstResultList == nullptr) {
        KLOG_ERR("Invalid param, pstResultList : %p", static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Num", pstList->udwNum);
    cJSON *pIDs = body.array(pBody, "MonitorIDList");
    for (uint32_t i = 0; i < pstList->udwNum && body.ok(); ++i) {
        cJSON *p = cJSON_CreateNumber(pstList->pstResultList[i].udwID);
        if (p == nullptr || !cJSON_AddItemToArray(pIDs, p)) {
            cJSON_Delete(p);
            body.fail();
        }
    }
    if (!body.ok()) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, kMonitorPath, strBody, [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwNum = std::min(countOf(pData, "Num"), pstList->udwNum);
        const cJSON *pResults = arrayOf(pData, "Result");
        if (pResults == nullptr) {
            KLOG_ERR("Result is NULL");
            pstList->udwNum = 0;
            return KORVAL_E_FIND_END;
        }
        pstList->udwNum = takeEntries(pResults, udwNum, [&](const cJSON *pItem, uint32_t i) {
            (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", pstList->pstResultList[i].udwResultCode);
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", pstList->pstResultList[i].udwID);
        });
        return 0u;
    });
}

uint32_t CSmartOVRA::deletePersonMonitorInfo(uint32_t udwMonitorID)
{
    OvraPath<1024> path("%s/%u", kMonitorPath, udwMonitorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CSmartOVRA::getPersonMonitorRuleInfo(PersonMonitorInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorInfo", OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u", kMonitorPath, pstInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstInfo->udwID);
        const cJSON *pBase = objectOf(pData, "MonitorBaseInfo");
        if (pBase != nullptr) {
            const uint32_t udwRet = parsePersonMonitorRuleInfo(pBase, &pstInfo->stMonitorRuleInfo);
            if (udwRet != 0) {
                KLOG_ERR("parse monitor rule info fail!!");
                return udwRet;
            }
        }
        const uint32_t udwStrategies = countOf(pData, "LinkageStrategyNum");
        if (udwStrategies == 0 || pstInfo->pstLinkageStrategyList == nullptr) {
            pstInfo->udwLinkageStrategyNum = 0;
        } else {
            pstInfo->udwLinkageStrategyNum = std::min(udwStrategies, pstInfo->udwLinkageStrategyNum);
            if (parseLinkageStrategy(pData, &pstInfo->udwLinkageStrategyNum, pstInfo->pstLinkageStrategyList) != 0) {
                KLOG_ERR("parse linkage strategy fail!!");
            }
        }
        const cJSON *pWeek = objectOf(pData, "WeekPlan");
        if (pWeek != nullptr && parseWeekPlan(pWeek, &pstInfo->stWeekPlan) != 0) {
            KLOG_WAR("parse week plan fail!!");
        }
        readDefence(pData, pstInfo->stMonitorDefenceInfo);
        return 0u;
    });
}

uint32_t CSmartOVRA::setPersonMonitorRuleInfo(const PersonMonitorInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorInfo", OVRA_HERE);
    }
    std::string strBody;
    const uint32_t udwRet = buildTaskBody(*pstInfo, true, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("%s/%u", kMonitorPath, pstInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

// ---------------------------------------------------------------- a task's parts

uint32_t CSmartOVRA::getFaceMonitorRule(uint32_t udwMonitorID, MonitorRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorRule", OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u/RuleInfo", kMonitorPath, udwMonitorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const uint32_t udwRet = parsePersonMonitorRuleInfo(pData, pstRule);
        if (udwRet != 0) {
            KLOG_ERR("Parse response fail, retcode : %d, url : %s", static_cast<int32_t>(udwRet), path.c_str());
        }
        return udwRet;
    });
}

uint32_t CSmartOVRA::setFaceMonitorRule(uint32_t udwMonitorID, const MonitorRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorRule", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    addRule(body, pBody, *pstRule, false);
    if (!body.ok()) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<1024> path("%s/%u/RuleInfo", kMonitorPath, udwMonitorID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSmartOVRA::getLinkActList(uint32_t udwMonitorID, uint32_t *pudwNum, CLinkageAction *pList)
{
    if (pudwNum == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr, pudwNum == nullptr ? "pudwLinkActionNum" : "pList", OVRA_HERE);
    }
    const uint32_t udwDevType = getLoginInfo().m_udwDevType;
    OvraPath<1024> path("%s/%u/LinkageActions", kMonitorPath, udwMonitorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const cJSON *pStrategies = arrayOf(pData, "LinkageStrategy");
        const uint32_t udwCount = std::min(countOf(pData, "LinkageStrategyNum"), sizeOf(pStrategies));
        *pudwNum = udwCount;
        const cJSON *pItem = pStrategies != nullptr ? pStrategies->child : nullptr;
        for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
            const cJSON *pLinkage = objectOf(pItem, "LinkageActions");
            if (pLinkage == nullptr) {
                continue;
            }
            LinkAction stAction;
            std::memset(&stAction, 0, sizeof(stAction));
            (void)CJsonFunc::GetUIntByKey(pItem, "Type", stAction.udwType);
            // Only the actions the reply holds, and a bounded number of them.
            const cJSON *pActions = arrayOf(pLinkage, "Actions");
            const uint32_t udwNum = std::min({countOf(pLinkage, "Num"), sizeOf(pActions), kMaxQueuedActions});
            stAction.pstActionList = newClearedArray<ActionInfo>(udwNum);
            if (stAction.pstActionList != nullptr) {
                stAction.udwNum = udwNum;
                const cJSON *pAction = pActions->child;
                for (uint32_t j = 0; j < udwNum && pAction != nullptr; ++j, pAction = pAction->next) {
                    if (parseLinkageAction(pAction, &stAction.pstActionList[j], udwDevType) != 0) {
                        KLOG_WAR("parseLinkageAction, parse linkage action  fail,Index:%d", static_cast<int32_t>(j));
                    }
                }
            }
            if (!pList->push(stAction)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CSmartOVRA::setFaceMonitorLinkAct(uint32_t udwMonitorID, uint32_t udwNum, const LinkAction *pstList)
{
    if (udwNum != 0 && pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstLinkAction", OVRA_HERE);
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        if (pstList[i].udwNum != 0 && pstList[i].pstActionList == nullptr) {
            KLOG_ERR("Invalid param, pstActionList : %p", static_cast<void *>(nullptr));
            return KORVAL_E_NULL_OBJECT;
        }
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "LinkageStrategyNum", udwNum);
    cJSON *pStrategies = body.array(pBody, "LinkageStrategy");
    for (uint32_t i = 0; i < udwNum && body.ok(); ++i) {
        cJSON *pStrategy = body.entry(pStrategies);
        body.number(pStrategy, "Type", pstList[i].udwType);
        cJSON *pLinkage = body.object(pStrategy, "LinkageActions");
        body.number(pLinkage, "Num", pstList[i].udwNum);
        cJSON *pActions = body.array(pLinkage, "Actions");
        if (body.ok() &&
            addLinkageActions(pActions, pstList[i].pstActionList, pstList[i].udwNum, LinkActForm::Strategy) != 0) {
            body.fail();
        }
    }
    if (!body.ok()) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<1024> path("%s/%u/LinkageActions", kMonitorPath, udwMonitorID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSmartOVRA::getFaceMonitorPlan(uint32_t udwMonitorID, MonitorPlan *pstPlan)
{
    if (pstPlan == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorPlan", OVRA_HERE);
    }
    OvraPath<1024> path("%s/%u/Plan", kMonitorPath, udwMonitorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readDefence(pData, pstPlan->stMonitorDefenceInfo);
        const cJSON *pWeek = objectOf(pData, "WeekPlan");
        if (pWeek != nullptr && parseWeekPlan(pWeek, &pstPlan->stWeekPlan) != 0) {
            KLOG_WAR("parseWeekPlan, parse week plan fail!!");
        }
        return 0u;
    });
}

// ---------------------------------------------------------------- vehicle tasks

namespace {

constexpr const char kVehicleMonitorPath[] = "/OVRA/V1.0/Smart/VehiclePlate/Recognition/Monitor";

// A vehicle task's rule: the watched vehicles travel in the person entries
// and its channels in the device list. Counts name the entries filled.
void readVehicleRule(const cJSON *pRule, MonitorRuleInfo &stRule, bool bTypeToo)
{
    int32_t dwEnabled = 0;
    if (CJsonFunc::GetINT32(pRule, "Enabled", dwEnabled) == 0) {
        stRule.dwEnabled = dwEnabled;
    }
    readText(pRule, "Name", stRule.szName);
    readText(pRule, "Reason", stRule.szReason);
    if (bTypeToo) {
        (void)CJsonFunc::GetUIntByKey(pRule, "MonitorRuleType", stRule.udwMonitorRuleType);
    }
    const uint32_t udwLibNum = countOf(pRule, "LibNum");
    (void)CJsonFunc::GetUIntByKey(pRule, "MonitorAlarmType", stRule.udwMonitorType);
    (void)CJsonFunc::GetUIntByKey(pRule, "MonitorReason", stRule.udwMonitorReason);
    stRule.udwLibNum = readIDs(arrayOf(pRule, "LibIDList"), std::min(udwLibNum, kMaxLibs), stRule.audwLibIDList);
    const uint32_t udwVehicles = std::min(countOf(pRule, "VehicleNum"), kMaxPersons);
    stRule.udwPersonNum =
        takeEntries(arrayOf(pRule, "VehicleInfoList"), udwVehicles, [&](const cJSON *pItem, uint32_t i) {
            MonitorPersonEntry &stVehicle = stRule.astPersonInfoList[i];
            (void)CJsonFunc::GetUIntByKey(pItem, "VehicleID", stVehicle.udwPersonID);
            readText(pItem, "VehicleName", stVehicle.szPersonName);
        });
    const uint32_t udwChannels = std::min(countOf(pRule, "ChannelNum"), kMaxDevices);
    stRule.udwDeviceNum = readIDs(arrayOf(pRule, "MonitorChlDList"), udwChannels, stRule.audwDeviceIDList);
}

void addVehicleRule(Builder &body, cJSON *pObj, const MonitorRuleInfo &stRule)
{
    body.number(pObj, "Enabled", stRule.dwEnabled);
    body.text(pObj, "Name", stRule.szName);
    body.text(pObj, "Reason", stRule.szReason);
    body.number(pObj, "MonitorAlarmType", stRule.udwMonitorType);
    body.number(pObj, "MonitorReason", stRule.udwMonitorReason);
    const uint32_t udwLibs = std::min(stRule.udwLibNum, kMaxLibs);
    body.number(pObj, "LibNum", udwLibs);
    body.signedValues(pObj, "LibIDList", stRule.audwLibIDList, udwLibs);
    const uint32_t udwVehicles = std::min(stRule.udwPersonNum, kMaxPersons);
    body.number(pObj, "VehicleNum", udwVehicles);
    cJSON *pVehicles = body.array(pObj, "VehicleInfoList");
    for (uint32_t i = 0; i < udwVehicles && body.ok(); ++i) {
        cJSON *pVehicle = body.entry(pVehicles);
        body.number(pVehicle, "VehicleID", stRule.astPersonInfoList[i].udwPersonID);
        body.text(pVehicle, "VehicleName", stRule.astPersonInfoList[i].szPersonName);
    }
    const uint32_t udwChannels = std::min(stRule.udwDeviceNum, kMaxDevices);
    body.number(pObj, "ChannelNum", udwChannels);
    body.signedValues(pObj, "MonitorChlDList", stRule.audwDeviceIDList, udwChannels);
}

}  // namespace

uint32_t CSmartOVRA::parseVehicleMonitorRuleInfo(const cJSON *pJsRule, MonitorRuleInfo *pstRule, bool bTypeToo)
{
    if (pJsRule == nullptr || pstRule == nullptr) {
        return ovraNullArgument(nullptr, pJsRule == nullptr ? "pJsRule" : "pstRule", OVRA_HERE);
    }
    readVehicleRule(pJsRule, *pstRule, bTypeToo);
    return 0;
}

uint32_t CSmartOVRA::getVehicleMonitorList(CFaceAndVehicleMonitorList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kVehicleMonitorPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwNum = countOf(pData, "Num");
        if (udwNum == 0) {
            KLOG_ERR("faild, no result, ");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pTasks = arrayOf(pData, "VehiclePlateMonitorList");
        if (pTasks == nullptr) {
            KLOG_ERR("VehiclePlateMonitorList  is NULL, ");
            return KORVAL_E_FIND_HANDLE;
        }
        (void)takeEntries(pTasks, udwNum, [&](const cJSON *pItem, uint32_t) {
            VehicleMonitorInfo stInfo;
            std::memset(&stInfo, 0, sizeof(stInfo));
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", stInfo.udwID);
            const cJSON *pBase = objectOf(pItem, "MointorBaseInfo");
            if (pBase != nullptr) {
                readVehicleRule(pBase, stInfo.stMonitorRuleInfo, true);
            }
            readQueuedTaskTail(*this, pItem, stInfo);
            (void)pList->push(stInfo);  // the strategies now belong to the queued record
        });
        return 0u;
    });
}

uint32_t CSmartOVRA::addVehicleMonitorInfo(VehicleMonitorInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorInfo", OVRA_HERE);
    }
    std::string strBody;
    const uint32_t udwRet = buildTaskBody(*pstInfo, false, strBody, "MointorBaseInfo", addVehicleRule);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kVehicleMonitorPath, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstInfo->udwID);
        return 0u;
    });
}

// Hand-built: the IDs are one member of each of the caller's result entries.
uint32_t CSmartOVRA::deleteVehicleMonitorInfo(BatchResultList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstBatchList", OVRA_HERE);
    }
    if (pstList->udwNum != 0 && pstList->pstResultList == nullptr) {
        KLOG_ERR("Invalid param, pstResultList : %p", static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    const uint32_t udwSent = pstList->udwNum;
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Num", udwSent);
    cJSON *pIDs = body.array(pBody, "MonitorIDList");
    for (uint32_t i = 0; i < udwSent && body.ok(); ++i) {
        cJSON *p = cJSON_CreateNumber(pstList->pstResultList[i].udwID);
        if (p == nullptr || !cJSON_AddItemToArray(pIDs, p)) {
            cJSON_Delete(p);
            body.fail();
        }
    }
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(built(body, pBody), true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, kVehicleMonitorPath, strBody, [&](const cJSON *pData) {
        uint32_t udwNum = udwSent;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pResults = arrayOf(pData, "Result");
        if (pResults == nullptr) {
            // The device acted; only its per-task answers are missing.
            KLOG_ERR("Result is NULL");
        }
        readBatchResults(pResults, udwNum, *pstList, [](const cJSON *pItem, BatchResultEntry &stEntry) {
            (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stEntry.udwResultCode);
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
        });
        return 0u;
    });
}

uint32_t CSmartOVRA::getVehicleMonitorRuleInfo(uint32_t udwMonitorID, MonitorRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorInfo", OVRA_HERE);
    }
    OvraPath<512> path("%s/%u/Rule", kVehicleMonitorPath, udwMonitorID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readVehicleRule(pData, *pstRule, false);
        return 0u;
    });
}

uint32_t CSmartOVRA::setVehicleMonitorRuleInfo(uint32_t udwMonitorID, const MonitorRuleInfo *pstRule)
{
    if (pstRule == nullptr) {
        return ovraNullArgument(nullptr, "pstMonitorInfo", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    addVehicleRule(body, pBody, *pstRule);
    OvraPath<512> path("%s/%u/Rule", kVehicleMonitorPath, udwMonitorID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, built(body, pBody), true, nullptr);
}

}  // namespace ns_Velkit
