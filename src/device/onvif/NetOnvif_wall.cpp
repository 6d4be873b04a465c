// ONVIF device class: the wall controller's capabilities completed from the
// first video output's decoder profile, TV-wall changes through the Ovra hub
// with the format codes written as names first.
#include <algorithm>
#include <string>
#include <vector>

#include "src/device/onvif/NetOnvif.h"
#include "src/device/ovra/hub_wall_ops.h"

namespace ns_Velkit {

uint32_t CNetOnvif::getZRCapability(ZRCapInfo *pstCapInfo)
{
    uint32_t udwRet = m_ovraManager.getZRCapability(pstCapInfo);
    if (udwRet != 0 || pstCapInfo->pudwPaneTypes == nullptr) {
        return udwRet;
    }
    if (pstCapInfo->udwMaxWindowsNumPerScreen != 0 && pstCapInfo->pudwPaneTypes[0] != KORVAL_ZR_PANE_TYPES_NONE) {
        return 0;
    }
    // The pane counts the decoder offers, as the device's pane types.
    std::vector<std::string> vecTokens, vecExtensions;
    udwRet = m_onvifManager.getVideoOutput(vecTokens, vecExtensions);
    if (udwRet != 0) {
        KLOG_ERR("Get vide output fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    if (vecExtensions.empty()) {
        return 0;
    }
    ZRDCProfile stProfile{};
    udwRet = parseVideoOutCaps(vecExtensions[0], stProfile);
    if (udwRet != 0) {
        KLOG_ERR("Get DC Profiles XML fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    pstCapInfo->udwMaxWindowsNumPerScreen = stProfile.udwSupportMaxPane;
    const uint32_t udwTypes = std::min<uint32_t>(pstCapInfo->udwPaneTypeNum, KORVAL_ZR_MAX_DC_PANE);
    for (uint32_t i = 0; i < udwTypes; ++i) {
        pstCapInfo->pudwPaneTypes[i] = stProfile.audwSupportPanes[i] * 100;
    }
    return 0;
}

uint32_t CNetOnvif::keepsChannelLists()
{
    return 1;
}

uint32_t CNetOnvif::createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubCreateTVWallCfg(m_ovraManager, pstTVWallCfg, pudwLastChange);
}

uint32_t CNetOnvif::modifyZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubModifyTVWallCfg(m_ovraManager, pstTVWallCfg, pudwLastChange, this);
}

uint32_t CNetOnvif::createZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubCreateTVWallCfg_V30(m_ovraManager, pstTVWallCfg, pudwLastChange);
}

uint32_t CNetOnvif::modifyZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return hubModifyTVWallCfg_V30(m_ovraManager, pstTVWallCfg, pudwLastChange, this);
}

}  // namespace ns_Velkit
