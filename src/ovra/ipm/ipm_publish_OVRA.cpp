// Information-publishing area: immediate and plan publishing tasks, publish
// checks, and their searches.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kPlanTime[] = {
    OVRA_U32(PlanTimeInfo, udwPlanType, "PlanType"),
    OVRA_TEXT(PlanTimeInfo, szPlayDate, "PlayDate"),
    OVRA_TEXT(PlanTimeInfo, szPlayTime, "PlayTime"),
    OVRA_TEXT(PlanTimeInfo, szPlayWeek, "PlayWeek"),
};
constexpr OvraField kPublish[] = {
    OVRA_U32(PublishInfo, udwPublishID, "PublishID"),
    OVRA_TEXT(PublishInfo, szPlayerName, "PlayerName"),
    OVRA_U32(PublishInfo, udwProgramID, "ProgramID"),
    OVRA_TEXT(PublishInfo, szProgramName, "ProgramName"),
    OVRA_TEXT(PublishInfo, szPublishUserName, "PublishUserName"),
    OVRA_U32(PublishInfo, udwStatus, "Status"),
    OVRA_U32(PublishInfo, udwPublishTime, "PublishTime"),
    OVRA_U32(PublishInfo, udwPlanID, "PlanID"),
    OVRA_SUBOBJ(PublishInfo, stPlanTime, "PlanTimeInfo", kPlanTime),
    OVRA_TEXT(PublishInfo, szComment, "Comment"),
};
constexpr OvraField kPublishCheck[] = {
    OVRA_U32(PublishCheckInfo, udwPublishGroupID, "PublishGroupID"),
    OVRA_U32(PublishCheckInfo, udwProgramID, "ProgramID"),
    OVRA_TEXT(PublishCheckInfo, szProgramName, "ProgramName"),
    OVRA_TEXT(PublishCheckInfo, szPublishUserName, "PublishUserName"),
    OVRA_U32(PublishCheckInfo, udwPublishType, "PublishType"),
    OVRA_SUBOBJ(PublishCheckInfo, stPlanTime, "PlanTimeInfo", kPlanTime),
    OVRA_U32(PublishCheckInfo, udwPublishTime, "PublishTime"),
    OVRA_U32(PublishCheckInfo, udwTerminalNumber, "TerminalNumber"),
};
constexpr OvraField kCheck[] = {
    OVRA_U32(CheckInfo, udwPublishID, "PublishID"),
    OVRA_U32(CheckInfo, udwStatus, "Status"),
};

uint32_t deleteByIDs(COvraBase &area, const OvraCallSite &site, const char *pszPath, const char *pszCountKey,
                     const char *pszListKey, const IDList *pstIDs, OperateResultList *pstResults)
{
    if (pstIDs == nullptr || pstResults == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ipm::batchDelete(area, site, pszPath, ipm::idListBody(pszCountKey, pszListKey, pstIDs, site), pstResults);
}

}  // namespace

// Hand-built: keys from the arguments; a list without entries or pointer goes out as a count of 0 and no list.
uint32_t CIpmOVRA::addImmediatePublishTask(uint32_t udwPublishID, uint32_t udwProgramID, const IDList *pstPlayerIDList)
{
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && !(pacs::addU32(pBody, "PublishID", udwPublishID) &&
                              pacs::addU32(pBody, "ProgramID", udwProgramID) &&
                              ipm::addIDList(pBody, "PlayerNum", "PlayerIDList", pstPlayerIDList))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/IPM/Publish/ImmediatePublish", pBody, true, nullptr);
}

uint32_t CIpmOVRA::deleteImmediatePublishTask(const IDList *pstIDList, OperateResultList *pstResultList)
{
    return deleteByIDs(*this, OVRA_HERE, "/OVRA/V1.0/IPM/Publish/ImmediatePublish", "PublishIDNum", "PublishIDList",
                       pstIDList, pstResultList);
}

uint32_t CIpmOVRA::getPublishInfoList(uint32_t udwQueryType, const IPMFindCond *pstFindCond,
                                      CIPMPublishInfoList *pList, ListQueryResult *pstResult)
{
    if (pstFindCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Publish/QueryByCondition/%u?Limit=%u&Offset=%d", udwQueryType,
                       pstFindCond->udwLimit, static_cast<int32_t>(pstFindCond->udwOffset));
    return ipm::conditionQuery(*this, OVRA_HERE, path, pstFindCond, "PublishInfoList", kPublish, pList, pstResult);
}

uint32_t CIpmOVRA::addPlanPublishTask(const PlanPublishInfo *pstPlanPublishInfo, IDList *pstPublishIDList)
{
    (void)pstPublishIDList;
    if (pstPlanPublishInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: two ID lists, each without entries or pointer going out as a count of 0 and no list.
    const IDList stPrograms = {pstPlanPublishInfo->udwProgramIDNum, pstPlanPublishInfo->pudwProgramIDList};
    const IDList stPlayers = {pstPlanPublishInfo->udwPlayerIDNum, pstPlanPublishInfo->pudwPlayerIDList};
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr) {
        cJSON *pPlan = nullptr;
        if (!(ipm::addIDList(pBody, "ProgramIDNum", "ProgramIDList", &stPrograms) &&
              ipm::addIDList(pBody, "PlayerIDNum", "PlayerIDList", &stPlayers) &&
              (pPlan = cJSON_AddObjectToObject(pBody, "PlanTimeInfo")) != nullptr &&
              ovraWriteRecord(pPlan, kPlanTime, pstPlanPublishInfo->stPlanTime) == 0)) {
            cJSON_Delete(pBody);
            pBody = nullptr;
        }
    }
    return OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/IPM/Publish/PlanPublish", pBody, true, nullptr);
}

uint32_t CIpmOVRA::deletePlanPublishTask(const IDList *pstIDList, OperateResultList *pstResultList)
{
    return deleteByIDs(*this, OVRA_HERE, "/OVRA/V1.0/IPM/Publish/PlanPublish", "PublishIDNum", "PublishIDList",
                       pstIDList, pstResultList);
}

OVRA_ROUTE_PUT_AT(CIpmOVRA, modifyPlanPublish, uint32_t, PlanTimeInfo, "/OVRA/V1.0/IPM/Publish/PlanPublish/%u",
                  kPlanTime, true)

uint32_t CIpmOVRA::submitPublishCheck(const CheckInfoList *pstCheckInfoList)
{
    if (pstCheckInfoList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: a null list goes out as a count of 0 and an empty list, the comments after it.
    const uint32_t udwNum = pstCheckInfoList->pstCheckInfoList != nullptr ? pstCheckInfoList->udwNum : 0;
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    cJSON *pList = pBody != nullptr && pacs::addU32(pBody, "CheckInfoNum", udwNum)
                       ? cJSON_AddArrayToObject(pBody, "CheckInfoList")
                       : nullptr;
    bool bOk = pList != nullptr;
    for (uint32_t i = 0; bOk && i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        bOk = pItem != nullptr;
        if (bOk) {
            cJSON_AddItemToArray(pList, pItem);
            bOk = ovraWriteRecord(pItem, kCheck, pstCheckInfoList->pstCheckInfoList[i]) == 0;
        }
    }
    bOk = bOk && cJSON_AddStringToObject(pBody, "Comments", pstCheckInfoList->szComments) != nullptr;
    if (!bOk) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/IPM/Publish/PublishCheck", pBody, true, nullptr);
}

uint32_t CIpmOVRA::deletePublishCheck(const IDList *pstIDList, OperateResultList *pstResultList)
{
    return deleteByIDs(*this, OVRA_HERE, "/OVRA/V1.0/IPM/Publish/PublishCheck", "PublishGroupIDNum",
                       "PublishGroupIDList", pstIDList, pstResultList);
}

uint32_t CIpmOVRA::getPublishCheckInfoList(const IPMFindCond *pstFindCond, CIPMPublishCheckList *pList,
                                           ListQueryResult *pstResult)
{
    if (pstFindCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Publish/PublishCheck/QueryByCondition?Limit=%d&Offset=%d",
                       static_cast<int32_t>(pstFindCond->udwLimit), static_cast<int32_t>(pstFindCond->udwOffset));
    return ipm::conditionQuery(*this, OVRA_HERE, path, pstFindCond, "PublishCheckInfoList", kPublishCheck, pList,
                               pstResult);
}

}  // namespace ns_Velkit
