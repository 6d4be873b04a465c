// ONVIF device class: moves, stops, focus and auxiliary devices by PTZ
// command code, presets, the home position, the absolute move and the
// status. Every request acts on the channel's main-stream profile (focus:
// its video source). A move the device refuses is sent down the Ovra hub's
// PTZ request instead.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

enum class PtzPath { Move, Stop, Focus, FocusStop, Aux, Hub, Refused };

PtzPath ptzPathOf(uint32_t udwCmd)
{
    switch (udwCmd) {
    case 0x0302: case 0x0304: case 0x0402: case 0x0404: case 0x0502:
    case 0x0504: case 0x0702: case 0x0704: case 0x0802: case 0x0804:
        return PtzPath::Move;
    case 0x0301: case 0x0303: case 0x0901: case 0x0908: case 0x0909:
        return PtzPath::Stop;
    case 0x0202: case 0x0204:
        return PtzPath::Focus;
    case 0x0201: case 0x0203: case 0x0907:
        return PtzPath::FocusStop;
    case 0x0A01: case 0x0A02: case 0x0B01: case 0x0B02:
    case 0x0C01: case 0x0C02: case 0x1301: case 0x1302:
        return PtzPath::Aux;
    case 0x0101: case 0x0102: case 0x0103: case 0x0104: case 0x1801:
        return PtzPath::Hub;
    default:
        return PtzPath::Refused;
    }
}

struct AuxCommandRow {
    uint32_t udwCmd;
    const char *pszText;
};

const AuxCommandRow kPtzAuxCommandTable[] = {
    {0x0A01, "tt:Wiper|On"},  {0x0A02, "tt:Wiper|Off"},         {0x0B01, "tt:Lamp|On"},
    {0x0B02, "tt:Lamp|Off"},  {0x0C01, "tt:Heater|On"},         {0x0C02, "tt:Heater|Off"},
    {0x1301, "tt:SnowRemoving|On"}, {0x1302, "tt:SnowRemoving|Off"},
};

// The library's speed, where 9 is full speed, as an ONVIF velocity.
float ptzVelocity(int32_t dwSpeed)
{
    return static_cast<float>(static_cast<double>(dwSpeed) / 9.0);
}

enum PresetCommand : uint32_t { kPresetSet = 0, kPresetRemove = 1, kPresetGoto = 2 };
enum HomeCommand : uint32_t { kHomeSet = 0, kHomeGoto = 1 };

}  // namespace

uint32_t CNetOnvif::ctrlPTZMove(uint32_t udwChn, int32_t dwCmd, uint32_t udwSpeed)
{
    const uint32_t udwCmd = static_cast<uint32_t>(dwCmd);
    const int32_t dwSpeed = static_cast<int32_t>(udwSpeed);
    uint32_t udwRet = 0;
    switch (ptzPathOf(udwCmd)) {
    case PtzPath::Move:
        udwRet = ptzContinusMove(udwChn, udwCmd, dwSpeed);
        break;
    case PtzPath::Stop:
        udwRet = stopPTZ(udwChn, udwCmd);
        break;
    case PtzPath::Focus:
        udwRet = ptzFocusIn(udwChn, udwCmd, dwSpeed);
        break;
    case PtzPath::FocusStop:
        udwRet = stopFocus(udwChn);
        break;
    case PtzPath::Aux:
        udwRet = ctrlPTZAuxCmd(udwChn, udwCmd);
        break;
    case PtzPath::Hub:
        udwRet = m_ovraManager.ctrlPTZMove(static_cast<int32_t>(udwChn), dwCmd, dwSpeed);
        break;
    case PtzPath::Refused:
        return KORVAL_E_INVALID_PARAM;
    }
    if (udwRet == 0) {
        return 0;
    }
    udwRet = m_ovraManager.ctrlPTZMove(static_cast<int32_t>(udwChn), dwCmd, dwSpeed);
    if (udwRet == 0) {
        return 0;
    }
    KLOG_ERR("PTZ control fail, retcode : %d, IP : %s, chl : %d, Command Type : %d, userID : %p",
             static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn), dwCmd,
             static_cast<void *>(this));
    return m_ovraManager.ctrlPTZMove(static_cast<int32_t>(udwChn), dwCmd, dwSpeed);
}

uint32_t CNetOnvif::ptzContinusMove(uint32_t udwChn, uint32_t udwCmd, int32_t dwSpeed)
{
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("PTZ move fail, get profile token fail");
        return udwRet;
    }
    const float v = ptzVelocity(dwSpeed);
    OnvifPtzVector stVelocity;
    switch (udwCmd) {
    case 0x0302: stVelocity.fZoomX = v; break;
    case 0x0304: stVelocity.fZoomX = -v; break;
    case 0x0402: stVelocity.fPanTiltY = v; break;
    case 0x0404: stVelocity.fPanTiltY = -v; break;
    case 0x0502: stVelocity.fPanTiltX = v; break;
    case 0x0504: stVelocity.fPanTiltX = -v; break;
    case 0x0702: stVelocity.fPanTiltX = -v; stVelocity.fPanTiltY = v; break;
    case 0x0704: stVelocity.fPanTiltX = -v; stVelocity.fPanTiltY = -v; break;
    case 0x0802: stVelocity.fPanTiltX = v; stVelocity.fPanTiltY = v; break;
    case 0x0804: stVelocity.fPanTiltX = v; stVelocity.fPanTiltY = -v; break;
    default: break;
    }
    const bool bZoom = udwCmd == 0x0302 || udwCmd == 0x0304;
    stVelocity.udwZoomPresent = bZoom ? 1 : 0;
    stVelocity.udwPanTiltPresent = bZoom ? 0 : 1;
    udwRet = m_onvifManager.continuousMovePTZ(strProfile, stVelocity);
    if (udwRet != 0) {
        KLOG_ERR("Continus move PTZ fail, retcode : %d, IP : %s, chl : %d, Command Type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<int32_t>(udwCmd), static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::stopPTZ(uint32_t udwChn, uint32_t udwCmd)
{
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("Stop PTZ. Get profile token fail.");
        return udwRet;
    }
    OnvifPtzStopFlags stFlags;
    stFlags.udwStopPanTilt = udwCmd == 0x0909 ? 0 : 1;
    stFlags.udwStopZoom = udwCmd == 0x0908 ? 0 : 1;
    return m_onvifManager.stopPTZ(strProfile, stFlags);
}

uint32_t CNetOnvif::channelVideoSource(uint32_t udwChn, const char *pszEmptyFormat, std::string &strToken)
{
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
    if (pChannel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pChannel->strVideoSourceToken.empty()) {
        KLOG_ERR(pszEmptyFormat, devIP().c_str(), static_cast<int32_t>(udwChn), 0, static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    strToken = pChannel->strVideoSourceToken;
    return 0;
}

uint32_t CNetOnvif::ptzFocusIn(uint32_t udwChn, uint32_t udwCmd, int32_t dwSpeed)
{
    std::string strSource;
    uint32_t udwRet = channelVideoSource(udwChn,
                                         "PTZ focus in. Can not find the res, video source token is empty, IP : %s, "
                                         "chl : %d, stream type : %d, userID : %p",
                                         strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifFocusMove stMove;
    stMove.fContinuousSpeed = udwCmd == 0x0204 ? ptzVelocity(dwSpeed) : -ptzVelocity(dwSpeed);
    udwRet = m_onvifManager.moveImagingFocus(strSource, stMove);
    if (udwRet != 0) {
        KLOG_ERR("PTZ focus in. Move imaging focus fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::stopFocus(uint32_t udwChn)
{
    std::string strSource;
    uint32_t udwRet = channelVideoSource(udwChn,
                                         "Stop imaging focus. Can not find the res, video source token is empty, "
                                         "IP : %s, chl : %d, stream type : %d, userID : %p",
                                         strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = m_onvifManager.stopImagingFocus(strSource);
    if (udwRet != 0) {
        KLOG_ERR("Stop imaging focus fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::ctrlPTZAuxCmd(uint32_t udwChn, uint32_t udwCmd)
{
    const int32_t dwChn = static_cast<int32_t>(udwChn);
    std::string strProfile;
    std::string strNodeToken;
    OnvifPtzNodeInfo stNode;
    {
        RWLockReadGuard guard(m_lockChannel);
        const OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
        const OnvifStreamInfo *pMain = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pMain == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        if (pMain->strProfileToken.empty()) {
            KLOG_ERR("Can not find the res, profile token is empty, IP : %s, chl : %d, stream type : %d, userID : %p",
                     devIP().c_str(), dwChn, 0, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        strProfile = pMain->strProfileToken;
        strNodeToken = pMain->stPTZ.strSourceToken;
        stNode = pMain->stPTZNode;
    }
    if (stNode.udwLoaded == 0) {
        uint32_t udwRet = m_onvifManager.getPTZNode(strNodeToken, stNode);
        if (udwRet != 0) {
            KLOG_ERR("Get PTZ Node fail, retcode : %d, IP : %s, chl : %d, Command Type : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<int32_t>(udwCmd),
                     static_cast<void *>(this));
            return udwRet;
        }
        stNode.udwLoaded = 1;
        if (stNode.udwAuxCount == 0) {
            KLOG_ERR("Not support any PTZ auxiliary commonds, IP : %s, chl : %d, userID : %p", devIP().c_str(), dwChn,
                     static_cast<void *>(this));
            return KORVAL_E_NOT_SUPPORTED;
        }
        RWLockWriteGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
        OnvifStreamInfo *pMain = pChannel != nullptr ? const_cast<OnvifStreamInfo *>(getVideoInParam(*pChannel, 0))
                                                     : nullptr;
        if (pMain == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        pMain->stPTZNode = stNode;
    }
    std::string strAux;
    uint32_t udwRet = checkPTZAux(udwChn, udwCmd, strAux);
    if (udwRet == KORVAL_E_INVALID_PARAM) {
        return udwRet;
    }
    if (strAux.empty()) {
        KLOG_ERR("Not support this PTZ auxiliary commonds, IP : %s, chl : %d, commond type : %d, userID : %p",
                 devIP().c_str(), dwChn, static_cast<int32_t>(udwCmd), static_cast<void *>(this));
        return KORVAL_E_NOT_SUPPORTED;
    }
    udwRet = m_onvifManager.sendPTZAuxiliaryCommond(strProfile, strAux);
    if (udwRet != 0) {
        KLOG_ERR("Send ptz auxiliary commond fail, retcode : %d, IP : %s, chl : %d, commond type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<int32_t>(udwCmd),
                 static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::checkPTZAux(uint32_t udwChn, uint32_t udwCmd, std::string &strAux)
{
    const int32_t dwChn = static_cast<int32_t>(udwChn);
    strAux.clear();
    const AuxCommandRow *pRow = nullptr;
    for (const AuxCommandRow &stRow : kPtzAuxCommandTable) {
        if (stRow.udwCmd == udwCmd) {
            pRow = &stRow;
            break;
        }
    }
    if (pRow == nullptr) {
        KLOG_ERR("Not find this PTZ AuxCmd, IP : %s, chl : %d, Command Type : %d, userID : %p", devIP().c_str(), dwChn,
                 static_cast<int32_t>(udwCmd), static_cast<void *>(this));
        return 0;
    }
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
    const OnvifStreamInfo *pMain = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
    if (pMain == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OnvifPtzNodeInfo &stNode = pMain->stPTZNode;
    const uint32_t udwCount = std::min(stNode.udwAuxCount, kOnvifMaxAuxCommands);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (std::strcmp(stNode.aszAuxCommands[i], pRow->pszText) == 0) {
            strAux = pRow->pszText;
            return 0;
        }
    }
    KLOG_ERR("No find this PTZ AuxCmd, IP : %s, chl : %d, Command Type : %d, userID : %p", devIP().c_str(), dwChn,
             static_cast<int32_t>(udwCmd), static_cast<void *>(this));
    return 0;
}

uint32_t CNetOnvif::getPTZPresetList(uint32_t udwChn, PresetListV30 *pstPresetList)
{
    if (pstPresetList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("Get PTZ preset list. Get profile token fail.");
        return udwRet;
    }
    std::unique_ptr<OnvifPtzPresetList> pList(new OnvifPtzPresetList());
    udwRet = m_onvifManager.getPTZPresets(strProfile, *pList);
    const std::vector<int32_t> vecIds = takePresetList(udwChn, udwRet, *pList);
    if (udwRet != 0) {
        KLOG_ERR("Get PTZ preset list fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwCount = static_cast<uint32_t>(vecIds.size());
    pstPresetList->udwNum = udwCount;
    for (uint32_t i = 0; i < udwCount; ++i) {
        PresetInfo &stOut = pstPresetList->astPresetInfo[i];
        stOut.dwID = vecIds[i];
        std::snprintf(stOut.szName, sizeof(stOut.szName), "%s", pList->astPresets[i].strName.c_str());
    }
    return 0;
}

std::vector<int32_t> CNetOnvif::takeIds(uint32_t udwChn, ChannelIds pIds, uint32_t udwRet,
                                        const std::vector<std::string> &vecTokens, OnvifPresetIds *pstIds)
{
    std::vector<int32_t> vecIds;
    changeIds(udwChn, pIds, [&](OnvifPresetIds &stIds) {
        // A device that answers it has none has none to keep.
        if (udwRet == 0 || udwRet == KORVAL_E_FIND_END) {
            vecIds = stIds.take(vecTokens);
        } else {
            stIds.markRead();
        }
        if (pstIds != nullptr) {
            *pstIds = stIds;
        }
    });
    return vecIds;
}

void CNetOnvif::changeIds(uint32_t udwChn, ChannelIds pIds, const std::function<void(OnvifPresetIds &)> &fn)
{
    RWLockWriteGuard guard(m_lockChannel);
    OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
    OnvifPresetIds stNone;
    fn(pChannel != nullptr ? (*pChannel).*pIds : stNone);
}

OnvifPresetIds CNetOnvif::channelIds(uint32_t udwChn, ChannelIds pIds,
                                     const std::function<uint32_t(std::vector<std::string> &)> &readTokens)
{
    {
        RWLockReadGuard guard(m_lockChannel);
        const OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
        if (pChannel != nullptr && ((*pChannel).*pIds).isRead()) {
            return (*pChannel).*pIds;
        }
    }
    std::vector<std::string> vecTokens;
    const uint32_t udwRet = readTokens(vecTokens);
    OnvifPresetIds stIds;
    (void)takeIds(udwChn, pIds, udwRet, vecTokens, &stIds);
    return stIds;
}

namespace {

// The tokens of a GetPresets answer, in the device's order.
std::vector<std::string> presetTokens(uint32_t udwRet, const OnvifPtzPresetList &stList)
{
    std::vector<std::string> vecTokens;
    for (uint32_t i = 0; udwRet == 0 && i < std::min(stList.udwCount, kOnvifMaxPresets); ++i) {
        vecTokens.push_back(stList.astPresets[i].strToken);
    }
    return vecTokens;
}

}  // namespace

std::vector<int32_t> CNetOnvif::takePresetList(uint32_t udwChn, uint32_t udwRet, const OnvifPtzPresetList &stList)
{
    return takeIds(udwChn, &OnvifChannelInfo::stPresetIds, udwRet, presetTokens(udwRet, stList));
}

OnvifPresetIds CNetOnvif::presetIds(uint32_t udwChn, const std::string &strProfile)
{
    return channelIds(udwChn, &OnvifChannelInfo::stPresetIds, [&](std::vector<std::string> &vecTokens) {
        std::unique_ptr<OnvifPtzPresetList> pList(new OnvifPtzPresetList());
        const uint32_t udwRet = m_onvifManager.getPTZPresets(strProfile, *pList);
        vecTokens = presetTokens(udwRet, *pList);
        return udwRet;
    });
}

uint32_t CNetOnvif::ctrlPTZPreset(uint32_t udwChn, uint32_t udwCmd, const PresetInfo *pstPresetInfo)
{
    // An unknown command is refused before anything is sent.
    if (pstPresetInfo == nullptr || udwCmd > kPresetGoto) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("PTZ preset control. Get profile token fail.");
        return udwRet;
    }
    // The device's token of the ID; an ID the channel does not keep is its
    // number as text, except that a new preset of a device that names its
    // presets itself is left to the device to name.
    const int32_t dwID = pstPresetInfo->dwID;
    const OnvifPresetIds stIds = presetIds(udwChn, strProfile);
    std::string strToken;
    if (!stIds.tokenOf(dwID, strToken) && !(udwCmd == kPresetSet && stIds.deviceNames())) {
        char szToken[16] = {};
        std::snprintf(szToken, sizeof(szToken), "%u", static_cast<uint32_t>(dwID));
        strToken = szToken;
    }
    char szName[sizeof(pstPresetInfo->szName) + 1] = {};
    std::memcpy(szName, pstPresetInfo->szName, sizeof(pstPresetInfo->szName));
    if (udwCmd == kPresetSet) {
        std::string strAnswered;
        udwRet = m_onvifManager.setPTZPreset(strProfile, szName, strToken, &strAnswered);
        const std::string strStored = strAnswered.empty() ? strToken : strAnswered;
        if (udwRet == 0 && !strStored.empty()) {
            changeIds(udwChn, &OnvifChannelInfo::stPresetIds,
                      [&](OnvifPresetIds &stChannelIds) { stChannelIds.keep(dwID, strStored); });
        }
    } else if (udwCmd == kPresetRemove) {
        udwRet = m_onvifManager.removePTZPreset(strProfile, strToken);
        if (udwRet == 0) {
            changeIds(udwChn, &OnvifChannelInfo::stPresetIds,
                      [&](OnvifPresetIds &stChannelIds) { stChannelIds.forget(dwID); });
        }
    } else {
        udwRet = m_onvifManager.gotoPTZPreset(strProfile, strToken);
    }
    if (udwRet != 0) {
        KLOG_ERR("PTZ Preset fail, retcode : %d, IP : %s, chl : %d, Command Type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<int32_t>(udwCmd), static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::ctrlPTZHomePosition(uint32_t udwChn, uint32_t udwCmd)
{
    if (udwCmd > kHomeGoto) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("PTZ home position. Get profile token fail.");
        return udwRet;
    }
    if (udwCmd == kHomeSet) {
        udwRet = m_onvifManager.setPTZHomePosition(strProfile);
    } else {
        udwRet = m_onvifManager.gotoPTZHomePosition(strProfile, OnvifPtzVector());
    }
    if (udwRet != 0) {
        KLOG_ERR("PTZ home position fail, retcode : %d, IP : %s, chl : %d, Command Type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<int32_t>(udwCmd), static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::absoluteMovePTZ(uint32_t udwChn, const AbsoluteMove *pstAbsoluteMove)
{
    if (pstAbsoluteMove == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("Absolute Move PTZ. Get profile token fail.");
        return udwRet;
    }
    OnvifPtzAbsoluteMove stMove;
    stMove.stPosition.fPanTiltX = pstAbsoluteMove->fPanPos;
    stMove.stPosition.fPanTiltY = pstAbsoluteMove->fTiltPos;
    stMove.stPosition.fZoomX = pstAbsoluteMove->fZoomPos;
    return m_onvifManager.absoluteMovePTZ(strProfile, stMove);
}

uint32_t CNetOnvif::getPTZStatus(uint32_t udwChn, PTZStatus *pstPTZStatus)
{
    if (pstPTZStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("Get PTZ status. Get profile token fail.");
        return udwRet;
    }
    OnvifPtzStatusInfo stStatus;
    udwRet = m_onvifManager.getPTZStatus(strProfile, stStatus);
    if (udwRet != 0) {
        KLOG_ERR("Get PTZ status fail.retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChn), static_cast<void *>(this));
        return udwRet;
    }
    pstPTZStatus->fPanPos = stStatus.stPosition.fPanTiltX;
    pstPTZStatus->fTiltPos = stStatus.stPosition.fPanTiltY;
    pstPTZStatus->fZoomPos = stStatus.stPosition.fZoomX;
    pstPTZStatus->udwPanTiltStatus = stStatus.udwPanTiltMoveStatus;
    pstPTZStatus->udwZoomStatus = stStatus.udwZoomMoveStatus;
    return 0;
}

uint32_t CNetOnvif::getPTZGuardInfo(uint32_t udwChn, uint32_t udwCmd, PTZGuardInfo *pstPTZGuardInfo)
{
    if (udwCmd == 0) {
        return m_ovraManager.getPTZGuardInfo(udwChn, pstPTZGuardInfo);
    }
    if (udwCmd == 1) {
        return m_ovraManager.setPTZGuardInfo(udwChn, pstPTZGuardInfo);
    }
    return KORVAL_E_INVALID_PARAM;
}

}  // namespace ns_Velkit
