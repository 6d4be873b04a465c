#include "src/ovra/request/ovra_plan_results.h"

#include <algorithm>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kAdded[] = {
    OVRA_U32(PlanResultInfo, udwID, "ID"),
    OVRA_U32(PlanResultInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(PlanResultInfo, udwResultCode, "ResultCode"),
};
constexpr OvraField kDeleted[] = {
    OVRA_U32(PlanResultInfo, udwID, "ID"),
    OVRA_U32(PlanResultInfo, udwResultCode, "ResultCode"),
};

}  // namespace

uint32_t ovraReadPlanResults(const cJSON *pData, OvraPlanResult enKind, uint32_t udwCapacity, uint32_t udwSent,
                             PlanResultList &stResults)
{
    uint32_t udwNum = stResults.udwNum;
    (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
    if (enKind != OvraPlanResult::Plain) {
        (void)CJsonFunc::GetUIntByKey(pData, "Status", stResults.udwStatus);
    }
    if (udwNum == 0) {
        stResults.udwNum = 0;
        return 0;
    }
    const cJSON *pResults = jsonMember(pData, "Result");
    if (!cJSON_IsArray(pResults)) {
        KLOG_WAR("Result is NULL");
        stResults.udwNum = 0;
        return 0;
    }
    const uint32_t udwSize = static_cast<uint32_t>(cJSON_GetArraySize(pResults));
    uint32_t udwCount = std::min({udwNum, udwSize, udwSent, stResults.pstBatchList != nullptr ? udwCapacity : 0u});
    const cJSON *pItem = pResults->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        if (!cJSON_IsObject(pItem)) {
            continue;  // its entry keeps what it held
        }
        if (enKind == OvraPlanResult::Added) {
            (void)ovraReadRecord(pItem, kAdded, stResults.pstBatchList[i]);
        } else {
            (void)ovraReadRecord(pItem, kDeleted, stResults.pstBatchList[i]);
        }
    }
    stResults.udwNum = udwCount;
    return 0;
}

}  // namespace ns_Velkit
