#include "src/core/monitor_record_tree.h"

#include "common/bp/mem_management.h"

namespace ns_Velkit {

void releasePersonMonitorInfo(PersonMonitorInfo &stInfo)
{
    MonitorRuleInfo &stRule = stInfo.stMonitorRuleInfo;
    if (stRule.pudwChannelIDList != nullptr) {
        KV_DELETE_ARRAY(stRule.pudwChannelIDList);
    }
    stRule.pudwChannelIDList = nullptr;
    stRule.udwChannelNum = 0;
    if (stInfo.pstLinkageStrategyList != nullptr) {
        KV_DELETE_ARRAY(stInfo.pstLinkageStrategyList);
    }
    stInfo.pstLinkageStrategyList = nullptr;
    stInfo.udwLinkageStrategyNum = 0;
}

void releaseLinkAction(LinkAction &stInfo)
{
    if (stInfo.pstActionList != nullptr) {
        KV_DELETE_ARRAY(stInfo.pstActionList);
    }
    stInfo.pstActionList = nullptr;
    stInfo.udwNum = 0;
}

void releaseMonitorDevResultInfo(MonitorDevResultInfo &stInfo)
{
    if (stInfo.pstMonitorChlResultInfo != nullptr) {
        KV_DELETE_ARRAY(stInfo.pstMonitorChlResultInfo);
    }
    stInfo.pstMonitorChlResultInfo = nullptr;
    stInfo.udwNum = 0;
}

}  // namespace ns_Velkit
