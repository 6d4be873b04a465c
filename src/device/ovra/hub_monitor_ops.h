// Monitor resource changes both device classes send the same way: each
// entry's display-format code is written as its name first, in index order,
// and a code the table lacks refuses the change before any request (the
// names written before it stay in the caller's records).
#pragma once

#include <cstdint>

#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

uint32_t hubCreateMonitorResource(COvraManager &hub, ZRMonitorResInfoList *pstMonitorResInfo,
                                  ZRMonitorResultInfo *pstMonitorResultInfo);
uint32_t hubModifyMonitorResource(COvraManager &hub, ZRMonitorInfoList *pstMonitorInfo, uint32_t *pudwLastChange);

}  // namespace ns_Velkit
