// The TV-wall changes both device classes send the same way: the format
// codes of the record are written as their names first, and a code the
// display-format table lacks refuses the whole change before any request.
#pragma once

#include <cstdint>

#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

uint32_t hubCreateTVWallCfg(COvraManager &hub, ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
uint32_t hubModifyTVWallCfg(COvraManager &hub, ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange,
                            const void *pSelf);
// A wall of custom timing (format 100) is sent with the names as they are.
uint32_t hubCreateTVWallCfg_V30(COvraManager &hub, ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange);
uint32_t hubModifyTVWallCfg_V30(COvraManager &hub, ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange,
                                const void *pSelf);

}  // namespace ns_Velkit
