// Ovra device class: the window modify that keeps no last change.
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

uint32_t CNetOVRA::zRModifyWndInfo(uint32_t udwTVWallID, const ZRWndInfo *pstWndInfo)
{
    uint32_t udwLastChange = 0;
    return m_manager.modifyZRWndInfo(udwTVWallID, pstWndInfo, &udwLastChange);
}

}  // namespace ns_Velkit
