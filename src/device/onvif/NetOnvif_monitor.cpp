// ONVIF device class: monitor resource changes through the Ovra hub, with
// the format codes written as names first.
#include "src/device/onvif/NetOnvif.h"
#include "src/device/ovra/hub_monitor_ops.h"

namespace ns_Velkit {

uint32_t CNetOnvif::createMonitorResource(ZRMonitorResInfoList *pstMonitorResInfo,
                                          ZRMonitorResultInfo *pstMonitorResultInfo)
{
    return hubCreateMonitorResource(m_ovraManager, pstMonitorResInfo, pstMonitorResultInfo);
}

uint32_t CNetOnvif::modifyMonitorResource(ZRMonitorInfoList *pstMonitorInfo, uint32_t *pudwLastChange)
{
    return hubModifyMonitorResource(m_ovraManager, pstMonitorInfo, pudwLastChange);
}

}  // namespace ns_Velkit
