#include "src/core/counting_records.h"

#include "common/bp/mem_management.h"

namespace ns_Velkit {

void releaseCrowdDensityGroupInfo(CrowdDensityGroupInfo &stInfo)
{
    if (stInfo.pstChannelRuleInfoList != nullptr) {
        KV_DELETE_ARRAY(stInfo.pstChannelRuleInfoList);
    }
    stInfo.pstChannelRuleInfoList = nullptr;
    stInfo.udwChannelRuleNum = 0;
}

}  // namespace ns_Velkit
