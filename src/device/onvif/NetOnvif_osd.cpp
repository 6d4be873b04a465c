// ONVIF device class: the on-screen displays of a channel's main video
// source configuration, as the date-and-time, channel-name and overlay
// slots (whose device OSDs' tokens the channel table keeps between a read
// and a write) and as a flat list.
#include <cstdio>
#include <cstring>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kGridMax = 10000;

bool onGrid(uint32_t udwX, uint32_t udwY)
{
    return udwX <= kGridMax && udwY <= kGridMax;
}

}  // namespace

uint32_t CNetOnvif::osdSource(uint32_t udwChn, const char *pszEmptyFormat, bool bStreamType, std::string &strToken,
                              std::string *pTokens)
{
    const int32_t dwChn = static_cast<int32_t>(udwChn);
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
    const OnvifStreamInfo *pMain = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
    if (pMain == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pMain->strVideoSourceCfgToken.empty()) {
        if (bStreamType) {
            KLOG_ERR(pszEmptyFormat, devIP().c_str(), dwChn, 0, static_cast<void *>(this));
        } else {
            KLOG_ERR(pszEmptyFormat, devIP().c_str(), dwChn, static_cast<void *>(this));
        }
        return KORVAL_E_INVALID_PARAM;
    }
    strToken = pMain->strVideoSourceCfgToken;
    if (pTokens != nullptr) {
        for (uint32_t i = 0; i < kOnvifOsdSlots; ++i) {
            pTokens[i] = pMain->astrOsdTokens[i];
        }
    }
    return 0;
}

uint32_t CNetOnvif::storeOsdTokens(uint32_t udwChn, const std::string *pTokens)
{
    RWLockWriteGuard guard(m_lockChannel);
    OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
    const OnvifStreamInfo *pMain = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
    if (pMain == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifStreamInfo &stMain = const_cast<OnvifStreamInfo &>(*pMain);
    for (uint32_t i = 0; i < kOnvifOsdSlots; ++i) {
        stMain.astrOsdTokens[i] = pTokens[i];
    }
    return 0;
}

uint32_t CNetOnvif::getOSDCfg(uint32_t udwChannelID, void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strVsc;
    std::string astrTokens[kOnvifOsdSlots];
    uint32_t udwRet = osdSource(udwChannelID,
                                "Get OSD cfgs. Can not find the res, video source token is empty, IP : %s, chl : %d, "
                                "stream type : %d, userID : %p",
                                true, strVsc, astrTokens);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = m_onvifManager.getOSDCfg(strVsc, *static_cast<OSDCfg *>(pCfg), astrTokens);
    if (udwRet != 0) {
        KLOG_ERR("Get OSD cfgs fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChannelID), static_cast<void *>(this));
        return udwRet;
    }
    return storeOsdTokens(udwChannelID, astrTokens);
}

uint32_t CNetOnvif::setOSDCfg(uint32_t udwChannelID, const void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OSDCfg &stCfg = *static_cast<const OSDCfg *>(pCfg);
    if (!onGrid(stCfg.stTime.udwX, stCfg.stTime.udwY) || !onGrid(stCfg.stName.udwX, stCfg.stName.udwY)) {
        KLOG_ERR("Set OSD cfg. Invalid param, time OSD area scope locate X : %d, area scope locate Y : %d, Name OSD "
                 "area scope locate X : %d, area scope locate Y : %d",
                 static_cast<int32_t>(stCfg.stTime.udwX), static_cast<int32_t>(stCfg.stTime.udwY),
                 static_cast<int32_t>(stCfg.stName.udwX), static_cast<int32_t>(stCfg.stName.udwY));
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwOverlays = std::min<uint32_t>(stCfg.usOverlayNum, KORVAL_MAX_OSD_OVERLAY_NUM);
    for (uint32_t i = 0; i < udwOverlays; ++i) {
        if (!onGrid(stCfg.astOverlay[i].udwX, stCfg.astOverlay[i].udwY)) {
            KLOG_ERR("Set OSD cfg. Invalid param, text overlay [%d] area scope locate X : %d, area scope locate Y : %d",
                     static_cast<int32_t>(i), static_cast<int32_t>(stCfg.astOverlay[i].udwX),
                     static_cast<int32_t>(stCfg.astOverlay[i].udwY));
            return KORVAL_E_INVALID_PARAM;
        }
    }
    std::string strVsc;
    uint32_t udwRet = osdSource(udwChannelID,
                                "Set OSD cfgs. Can not find the res, video source token is empty, IP : %s, chl : %d, "
                                "userID : %p",
                                false, strVsc, nullptr);
    if (udwRet != 0) {
        return udwRet;
    }
    // The tokens of what the device has now, so that the write changes them.
    std::string astrTokens[kOnvifOsdSlots];
    OSDCfg stScratch;
    std::memset(&stScratch, 0, sizeof(stScratch));
    udwRet = m_onvifManager.getOSDCfg(strVsc, stScratch, astrTokens);
    if (udwRet != 0) {
        KLOG_ERR("Get OSD cfgs fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChannelID), static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.setOSDCfgs(strVsc, stCfg, astrTokens);
    if (udwRet != 0) {
        KLOG_ERR("Set OSD cfgs fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChannelID), static_cast<void *>(this));
        return udwRet;
    }
    return storeOsdTokens(udwChannelID, astrTokens);
}

uint32_t CNetOnvif::getOSDCfgEx(uint32_t udwChannelID, void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strVsc;
    uint32_t udwRet = osdSource(udwChannelID,
                                "Get OSD cfgs EX. Can not find the res, video source config token is empty, IP : %s, "
                                "chl : %d, userID : %p",
                                false, strVsc, nullptr);
    if (udwRet != 0) {
        return udwRet;
    }
    std::vector<OnvifOsdEntry> vecEntries;
    udwRet = m_onvifManager.getOsdCfgEx(strVsc, vecEntries);
    if (udwRet != 0) {
        KLOG_ERR("Get OSD cfg EX fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChannelID), static_cast<void *>(this));
        return udwRet;
    }
    OSDCfgEx &stList = *static_cast<OSDCfgEx *>(pCfg);
    const size_t udwCount = std::min<size_t>(vecEntries.size(), KORVAL_MAX_OSD_ENTRY_NUM);
    stList.udwNum = static_cast<uint32_t>(udwCount);
    for (size_t i = 0; i < udwCount; ++i) {
        const OnvifOsdEntry &stIn = vecEntries[i];
        OSDEntryCfg &stOut = stList.astEntry[i];
        // The token's last number names the entry: "3" or "00120" + "3".
        if (stIn.strToken.size() == 1) {
            stOut.udwID = static_cast<uint32_t>(std::atoi(stIn.strToken.c_str())) + 1;
        } else if (stIn.strToken.size() == 5) {
            stOut.udwID = static_cast<uint32_t>(std::atoi(stIn.strToken.c_str() + 4)) + 1;
        }
        stOut.udwType = stIn.udwKind;
        stOut.udwX = stIn.udwX;
        stOut.udwY = stIn.udwY;
        std::snprintf(stOut.szText, sizeof(stOut.szText), "%s", stIn.strText.c_str());
    }
    return 0;
}

uint32_t CNetOnvif::setOSDCfgEx(uint32_t udwChannelID, const void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OSDCfgEx &stList = *static_cast<const OSDCfgEx *>(pCfg);
    const uint32_t udwCount = std::min<uint32_t>(stList.udwNum, KORVAL_MAX_OSD_ENTRY_NUM);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const OSDEntryCfg &stEntry = stList.astEntry[i];
        if (stEntry.udwID < 1 || stEntry.udwID > KORVAL_MAX_OSD_ENTRY_NUM || !onGrid(stEntry.udwX, stEntry.udwY)) {
            KLOG_ERR("Set OSD cfg EX. Invalid param, channel OSD cfg [%d] ID : %d, area scope locate X : %d, area "
                     "scope locate Y : %d",
                     static_cast<int32_t>(i), static_cast<int32_t>(stEntry.udwID), static_cast<int32_t>(stEntry.udwX),
                     static_cast<int32_t>(stEntry.udwY));
            return KORVAL_E_INVALID_PARAM;
        }
    }
    std::string strVsc;
    uint32_t udwRet = osdSource(udwChannelID,
                                "Set OSD cfgs EX. Can not find the res, video source token is empty, IP : %s, chl : %d, "
                                "userID : %p",
                                false, strVsc, nullptr);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwDevType = m_udwDevType;
    std::vector<OnvifOsdEntry> vecEntries;
    for (uint32_t i = 0; i < udwCount; ++i) {
        const OSDEntryCfg &stIn = stList.astEntry[i];
        OnvifOsdEntry stOut;
        char szToken[32] = {};
        if (udwDevType == 1 || udwDevType == 2 || udwDevType == 3) {
            std::snprintf(szToken, sizeof(szToken), "%d", static_cast<int32_t>(stIn.udwID - 1));
        } else if (udwDevType == 101 || udwDevType == 103) {
            std::snprintf(szToken, sizeof(szToken), "00%d0%d", static_cast<int32_t>(udwChannelID),
                          static_cast<int32_t>(stIn.udwID - 1));
        }
        stOut.strToken = szToken;
        stOut.udwKind = stIn.udwType;
        stOut.udwX = stIn.udwX;
        stOut.udwY = stIn.udwY;
        stOut.strText.assign(stIn.szText, strnlen(stIn.szText, sizeof(stIn.szText)));
        vecEntries.push_back(stOut);
    }
    return m_onvifManager.setOsdCfgEx(0, vecEntries);
}

}  // namespace ns_Velkit
