// Ovra device class: monitor resource changes, with the format codes written
// as names before the hub sends them.
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/hub_monitor_ops.h"

namespace ns_Velkit {

uint32_t CNetOVRA::createMonitorResource(ZRMonitorResInfoList *pstMonitorResInfo,
                                         ZRMonitorResultInfo *pstMonitorResultInfo)
{
    return hubCreateMonitorResource(m_manager, pstMonitorResInfo, pstMonitorResultInfo);
}

uint32_t CNetOVRA::modifyMonitorResource(ZRMonitorInfoList *pstMonitorInfo, uint32_t *pudwLastChange)
{
    return hubModifyMonitorResource(m_manager, pstMonitorInfo, pudwLastChange);
}

}  // namespace ns_Velkit
