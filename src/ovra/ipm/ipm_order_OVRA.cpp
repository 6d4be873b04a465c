// Information-publishing area: order plans and the publish-check switch.
#include <algorithm>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"

namespace ns_Velkit {

namespace {

// The nine keys of a plan, in the order the bodies send them.
constexpr OvraField kOrderPlan[] = {
    OVRA_U32(IPMOrderPlanInfo, udwOrderID, "OrderID"),
    OVRA_U32(IPMOrderPlanInfo, udwOrderType, "OrderType"),
    OVRA_U32(IPMOrderPlanInfo, udwValue, "Value"),
    OVRA_U32(IPMOrderPlanInfo, udwEnable, "Enable"),
    OVRA_TEXT(IPMOrderPlanInfo, szEffectiveDate, "EffectiveDate"),
    OVRA_TEXT(IPMOrderPlanInfo, szExecutionTime, "ExecutionTime"),
    OVRA_TEXT(IPMOrderPlanInfo, szEffectiveWeek, "EffectiveWeek"),
    OVRA_TEXT(IPMOrderPlanInfo, szPlayerName, "PlayerName"),
    OVRA_TEXT(IPMOrderPlanInfo, szUserName, "UserName"),
};

constexpr const char kOrderPlanPath[] = "/OVRA/V1.0/IPM/OrderPlan";
constexpr const char kPublishCheckPath[] = "/OVRA/V1.0/IPM/Publish/PublishCheck/Enable";

}  // namespace

uint32_t CIpmOVRA::addIPMOrderPlan(const IPMAddOrderPlanInfo *pstOrderPlan, IDList *pstOrderIDList)
{
    if (pstOrderPlan == nullptr || pstOrderIDList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: the player IDs sit beside the plan; the IDs read back are cut to OrderIDNum and the room.
    const IDList stPlayers = {pstOrderPlan->udwPlayerIDNum, pstOrderPlan->pudwPlayerIDList};
    cJSON *pBody = ipm::idListBody("PlayerIDNum", "PlayerIDList", &stPlayers, OVRA_HERE);
    if (pBody != nullptr) {
        cJSON *pOrder = cJSON_AddObjectToObject(pBody, "OrderInfo");
        if (pOrder == nullptr || ovraWriteRecord(pOrder, kOrderPlan, pstOrderPlan->stOrderInfo) != 0) {
            cJSON_Delete(pBody);
            pBody = nullptr;
        }
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, kOrderPlanPath, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pIDs = jsonMember(reply.data(), "OrderIDList");
    if (!cJSON_IsArray(pIDs)) {
        KLOG_ERR("Parse responce failed, Result List is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    // IDs go only where the caller has room; without a taken ID the list
    // stays as it was.
    const uint32_t udwCapacity = pstOrderIDList->pudwIDs != nullptr ? pstOrderIDList->udwNum : 0;
    uint32_t udwNum = udwCapacity;
    (void)CJsonFunc::GetUIntByKey(reply.data(), "OrderIDNum", udwNum);
    const uint32_t udwTaken = std::min({ipm::arrayLength(pIDs), udwNum, udwCapacity});
    if (udwTaken == 0) {
        KLOG_ERR("Parse responce failed");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pItem = pIDs->child;
    for (uint32_t i = 0; i < udwTaken; ++i, pItem = pItem->next) {
        pstOrderIDList->pudwIDs[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    pstOrderIDList->udwNum = udwTaken;
    return 0;
}

uint32_t CIpmOVRA::delIPMOrderPlan(const IDList *pstIDList, OperateResultList *pstResultList)
{
    if (pstIDList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ipm::batchDelete(*this, OVRA_HERE, kOrderPlanPath,
                            ipm::idListBody("OrderIDNum", "OrderIDList", pstIDList, OVRA_HERE), pstResultList, true);
}

OVRA_ROUTE_PUT(CIpmOVRA, modifyIPMOrderPlan, IPMOrderPlanInfo, kOrderPlanPath, kOrderPlan, true)

uint32_t CIpmOVRA::setIPMOrderPlanStatus(const IPMOrderPlanStatus *pstStatus)
{
    if (pstStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: a list without entries or pointer goes out as a count of 0 and no list.
    const IDList stOrders = {pstStatus->udwOrderIDNum, pstStatus->pudwOrderIDList};
    cJSON *pBody = ipm::idListBody("OrderIDNum", "OrderIDList", &stOrders, OVRA_HERE);
    if (pBody != nullptr && !pacs::addU32(pBody, "Enable", pstStatus->udwEnable)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/IPM/OrderPlan/Enable", pBody, true, nullptr);
}

uint32_t CIpmOVRA::getIPMOrderPlanInfoList(const IPMFindCond *pstFindCond, CIPMOrderPlanInfoQryList *pList,
                                           ListQueryResult *pstResult)
{
    if (pstFindCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/OrderPlan/QueryByCondition?Limit=%d&Offset=%d",
                       static_cast<int32_t>(pstFindCond->udwLimit), static_cast<int32_t>(pstFindCond->udwOffset));
    return ipm::conditionQuery(*this, OVRA_HERE, path, pstFindCond, "OrderInfoList", kOrderPlan, pList, pstResult);
}

uint32_t CIpmOVRA::setIPMPublishStatus(int32_t dwEnableCheck)
{
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && cJSON_AddNumberToObject(pBody, "EnableCheck", dwEnableCheck) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Post, kPublishCheckPath, pBody, true, nullptr);
}

uint32_t CIpmOVRA::getIPMPublishStatus(uint32_t *pudwEnableCheck)
{
    if (pudwEnableCheck == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: one key into the argument, no record behind it.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kPublishCheckPath, std::string(), [&](const cJSON *pData) {
        pacs::readU32(pData, "EnableCheck", *pudwEnableCheck);
        return 0u;
    });
}

}  // namespace ns_Velkit
