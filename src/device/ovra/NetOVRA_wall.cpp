// Ovra device class: TV-wall changes, with the format codes written as
// names before the hub sends them.
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/hub_wall_ops.h"

namespace ns_Velkit {

uint32_t CNetOVRA::createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubCreateTVWallCfg(m_manager, pstTVWallCfg, pudwLastChange);
}

uint32_t CNetOVRA::modifyZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubModifyTVWallCfg(m_manager, pstTVWallCfg, pudwLastChange, this);
}

uint32_t CNetOVRA::createZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubCreateTVWallCfg_V30(m_manager, pstTVWallCfg, pudwLastChange);
}

uint32_t CNetOVRA::modifyZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubModifyTVWallCfg_V30(m_manager, pstTVWallCfg, pudwLastChange, this);
}

}  // namespace ns_Velkit
