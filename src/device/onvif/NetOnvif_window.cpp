// ONVIF device class: the window modify that keeps no last change.
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

uint32_t CNetOnvif::zRModifyWndInfo(uint32_t udwTVWallID, const ZRWndInfo *pstWndInfo)
{
    uint32_t udwLastChange = 0;
    return m_ovraManager.modifyZRWndInfo(udwTVWallID, pstWndInfo, &udwLastChange);
}

}  // namespace ns_Velkit
