// ONVIF device class: cruises (the device's preset tours), track cruises and
// area zoom (both through the plus service). Every request names the
// channel's main-stream profile.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

enum CruiseCommand : uint32_t {
    kCruiseAdd = 0,
    kCruiseModify = 1,
    kCruiseDelete = 2,
    kCruiseStart = 3,
    kCruiseStop = 4,
    kCruiseRead = 5,
};

enum TrackCommand : uint32_t {
    kTrackStart = 0x1001,
    kTrackStop = 0x1002,
    kTrackRecordStart = 0x1003,
    kTrackRecordStop = 0x1004,
    kTrackCreate = 0x1005,
    kTrackDelete = 0x1006,
};

constexpr uint32_t kAreaZoomIn = 0x1101;
constexpr uint32_t kAreaZoomOut = 0x1102;
constexpr int32_t kPictureCentre = 5000;
// The caller's track-name buffer is a track name: 64 bytes.
constexpr size_t kTrackNameSize = 64;

std::string decimalText(uint32_t udwValue)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%u", udwValue);
    return szText;
}

// Leading blanks and a sign, then digits up to the first other character.
uint32_t tokenNumber(const std::string &strToken)
{
    return static_cast<uint32_t>(std::strtol(strToken.c_str(), nullptr, 10));
}

// A tour as the caller's cruise entry; a spot names its preset by the
// device's token and is listed under the preset's ID. The fourth word of a
// spot is not written.
void fillCruise(const OnvifPtzTour &stTour, int32_t dwID, const OnvifPresetIds &stPresets, CruiseInfo &stCruise)
{
    auto spotPreset = [&stPresets](const std::string &strToken) {
        int32_t dwPreset = 0;
        return stPresets.idOf(strToken, dwPreset) ? static_cast<uint32_t>(dwPreset) : tokenNumber(strToken);
    };
    stCruise.udwID = static_cast<uint32_t>(dwID);
    std::snprintf(stCruise.szName, sizeof(stCruise.szName), "%s", stTour.strName.c_str());
    const uint32_t udwSpots = std::min<uint32_t>(stTour.udwSpotCount, KORVAL_MAX_CRUISE_POINT_NUM);
    stCruise.udwNum = udwSpots;
    for (uint32_t j = 0; j < udwSpots; ++j) {
        stCruise.astActions[j].udwPresetID = spotPreset(stTour.astSpots[j].strPresetToken);
        stCruise.astActions[j].udwDuration = stTour.astSpots[j].udwStayTimeMs;
        stCruise.astActions[j].udwPara1 = stTour.astSpots[j].udwSpeedLevel;
    }
}

// The tokens of a GetPresetTours answer, in the device's order.
std::vector<std::string> tourTokens(uint32_t udwRet, const OnvifPtzTourList &stList)
{
    std::vector<std::string> vecTokens;
    for (uint32_t i = 0; udwRet == 0 && i < std::min(stList.udwCount, kOnvifMaxTours); ++i) {
        vecTokens.push_back(stList.astTours[i].strToken);
    }
    return vecTokens;
}

}  // namespace

uint32_t CNetOnvif::readTours(uint32_t udwChn, const std::string &strProfile, OnvifPtzTourList &stList,
                              std::vector<int32_t> &vecIds)
{
    const uint32_t udwRet = m_onvifManager.getPTZPresetTours(strProfile, stList);
    vecIds = takeIds(udwChn, &OnvifChannelInfo::stTourIds, udwRet, tourTokens(udwRet, stList));
    if (udwRet != 0) {
        KLOG_ERR("Get PTZ preset tour fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChn), static_cast<void *>(this));
    }
    return udwRet;
}

OnvifPresetIds CNetOnvif::tourIds(uint32_t udwChn, const std::string &strProfile)
{
    return channelIds(udwChn, &OnvifChannelInfo::stTourIds, [&](std::vector<std::string> &vecTokens) {
        auto pList = std::make_unique<OnvifPtzTourList>();
        const uint32_t udwRet = m_onvifManager.getPTZPresetTours(strProfile, *pList);
        vecTokens = tourTokens(udwRet, *pList);
        return udwRet;
    });
}

uint32_t CNetOnvif::getPTZCruiseList(uint32_t udwChn, CruiseList *pstCruiseList)
{
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("Get PTZ curise list. Get profile token fail.");
        return udwRet;
    }
    auto pList = std::make_unique<OnvifPtzTourList>();
    std::vector<int32_t> vecIds;
    udwRet = readTours(udwChn, strProfile, *pList, vecIds);
    if (udwRet != 0) {
        return udwRet;
    }
    const OnvifPresetIds stPresets = presetIds(udwChn, strProfile);
    const uint32_t udwTours = std::min<uint32_t>(static_cast<uint32_t>(vecIds.size()), KORVAL_MAX_CRUISE_NUM);
    pstCruiseList->udwNum = udwTours;
    for (uint32_t i = 0; i < udwTours; ++i) {
        fillCruise(pList->astTours[i], vecIds[i], stPresets, pstCruiseList->astCruiseInfo[i]);
    }
    return 0;
}

uint32_t CNetOnvif::readPTZCruise(uint32_t udwChn, const std::string &strProfile, CruiseInfo &stCruise)
{
    auto pList = std::make_unique<OnvifPtzTourList>();
    std::vector<int32_t> vecIds;
    const uint32_t udwRet = readTours(udwChn, strProfile, *pList, vecIds);
    if (udwRet != 0) {
        return udwRet;
    }
    for (size_t i = 0; i < vecIds.size(); ++i) {
        if (static_cast<uint32_t>(vecIds[i]) == stCruise.udwID) {
            fillCruise(pList->astTours[i], vecIds[i], presetIds(udwChn, strProfile), stCruise);
            return 0;
        }
    }
    KLOG_ERR("No such cruise, IP : %s, chl : %d, cruise : %u, userID : %p", devIP().c_str(),
             static_cast<int32_t>(udwChn), stCruise.udwID, static_cast<void *>(this));
    return KORVAL_E_INVALID_PARAM;
}

uint32_t CNetOnvif::ctrlPTZCruise(uint32_t udwChn, uint32_t udwCmd, CruiseInfo *pstCruiseInfo)
{
    // An unknown command is refused before anything is sent.
    if (pstCruiseInfo == nullptr || udwCmd > kCruiseRead) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("PTZ curise. Get profile token fail.");
        return udwRet;
    }
    if (udwCmd == kCruiseRead) {
        return readPTZCruise(udwChn, strProfile, *pstCruiseInfo);
    }
    // The spots of a tour written name their presets by the device's tokens.
    OnvifPresetIds stIds;
    if (udwCmd == kCruiseAdd || udwCmd == kCruiseModify) {
        stIds = presetIds(udwChn, strProfile);
    }
    auto spotToken = [&stIds](uint32_t udwPresetID) {
        std::string strToken;
        return stIds.tokenOf(static_cast<int32_t>(udwPresetID), strToken) ? strToken : decimalText(udwPresetID);
    };
    // The tour by the device's token of the cruise ID; an ID the channel
    // keeps no tour under is its number as text.
    const int32_t dwID = static_cast<int32_t>(pstCruiseInfo->udwID);
    auto pTour = std::make_unique<OnvifPtzTour>();
    if (udwCmd == kCruiseAdd || !tourIds(udwChn, strProfile).tokenOf(dwID, pTour->strToken)) {
        pTour->strToken = decimalText(pstCruiseInfo->udwID);
    }
    pTour->strName.assign(pstCruiseInfo->szName, strnlen(pstCruiseInfo->szName, sizeof(pstCruiseInfo->szName)));
    pTour->udwSpotCount = std::min<uint32_t>(pstCruiseInfo->udwNum, kOnvifMaxTourSpots);
    for (uint32_t i = 0; i < pTour->udwSpotCount; ++i) {
        pTour->astSpots[i].strPresetToken = spotToken(pstCruiseInfo->astActions[i].udwPresetID);
        pTour->astSpots[i].udwStayTimeMs = pstCruiseInfo->astActions[i].udwDuration;
        pTour->astSpots[i].udwSpeedLevel = pstCruiseInfo->astActions[i].udwPara1;
    }
    switch (udwCmd) {
    case kCruiseAdd: {
        std::string strNewToken;
        udwRet = m_onvifManager.createPTZPresetTour(strProfile, strNewToken);
        if (udwRet != 0) {
            KLOG_ERR("Create ptz preset tour fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                     static_cast<void *>(this));
            return udwRet;
        }
        // The new tour is on the device whatever the modify gives: kept
        // under the caller's ID until the device's list is read again.
        pTour->strToken = strNewToken;
        changeIds(udwChn, &OnvifChannelInfo::stTourIds,
                  [&](OnvifPresetIds &stTours) { stTours.keep(dwID, strNewToken); });
        udwRet = m_onvifManager.modifyPTZTour(strProfile, *pTour);
        break;
    }
    case kCruiseModify:
        udwRet = m_onvifManager.modifyPTZTour(strProfile, *pTour);
        break;
    case kCruiseDelete:
        udwRet = m_onvifManager.removePTZPresetTour(strProfile, pTour->strToken);
        if (udwRet == 0) {
            changeIds(udwChn, &OnvifChannelInfo::stTourIds, [&](OnvifPresetIds &stTours) { stTours.forget(dwID); });
        }
        break;
    case kCruiseStart:
        udwRet = m_onvifManager.startPTZPresetTour(strProfile, pTour->strToken);
        break;
    default:  // kCruiseStop
        udwRet = m_onvifManager.stopPTZPresetTour(strProfile, pTour->strToken);
        break;
    }
    if (udwRet != 0) {
        KLOG_ERR("PTZ preset tour fail, retcode : %d, IP : %s, chl : %d, commond type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                 static_cast<int32_t>(udwCmd), static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::trackCruiseTarget(uint32_t udwChn, const char *pszEmptyFormat, std::string &strProfile,
                                      int32_t &dwCapacity)
{
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
    const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
    if (pStream == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pStream->strProfileToken.empty()) {
        KLOG_ERR(pszEmptyFormat, devIP().c_str(), static_cast<int32_t>(udwChn), 0, static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    strProfile = pStream->strProfileToken;
    dwCapacity = pChannel->dwTrackCruiseCapacity;
    return 0;
}

uint32_t CNetOnvif::storeTrackCruiseCapacity(uint32_t udwChn, int32_t dwCapacity)
{
    RWLockWriteGuard guard(m_lockChannel);
    OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
    if (pChannel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    pChannel->dwTrackCruiseCapacity = dwCapacity;
    return 0;
}

uint32_t CNetOnvif::getPTZTrackCruiseList(uint32_t udwChn, TrackCruiseInfo *pstTrackCruiseInfo)
{
    std::string strProfile;
    int32_t dwCapacity = -1;
    uint32_t udwRet = trackCruiseTarget(
        udwChn,
        "Get PTZ track curise list. Can not find the res, profile token is empty, IP : %s, chl : %d, stream type : "
        "%d, userID : %p",
        strProfile, dwCapacity);
    if (udwRet != 0) {
        return udwRet;
    }
    if (dwCapacity < 1) {
        uint32_t udwSupported = 0;
        udwRet = m_onvifManager.getTrackOptions(strProfile, udwSupported);
        if (udwRet != 0) {
            KLOG_ERR("Get PTZ curise track options fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                     static_cast<void *>(this));
            return udwRet;
        }
        dwCapacity = static_cast<int32_t>(udwSupported);
        udwRet = storeTrackCruiseCapacity(udwChn, dwCapacity);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    if (dwCapacity > 0) {
        udwRet = m_onvifManager.getTracks(strProfile, *pstTrackCruiseInfo);
        if (udwRet != 0) {
            KLOG_ERR("Get PTZ curise tracks fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                     static_cast<void *>(this));
        }
        return udwRet;
    }
    KLOG_ERR("Not support track cruise, track curise cap count : %d", dwCapacity);
    return KORVAL_E_NOT_SUPPORTED;
}

uint32_t CNetOnvif::ptzTrackCruise(uint32_t udwChn, uint32_t udwCmd, char *pszTrackCruiseName)
{
    std::string strProfile;
    int32_t dwCapacity = -1;
    uint32_t udwRet = trackCruiseTarget(
        udwChn,
        "PTZ track curise. Can not find the res, profile token is empty, IP : %s, chl : %d, stream type : %d, "
        "userID : %p",
        strProfile, dwCapacity);
    if (udwRet != 0) {
        return udwRet;
    }
    if (dwCapacity == -1) {
        uint32_t udwSupported = 0;
        udwRet = m_onvifManager.getTrackOptions(strProfile, udwSupported);
        if (udwRet != 0) {
            KLOG_ERR("Get PTZ curise tour options fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChn),
                     static_cast<void *>(this));
            return udwRet;
        }
        dwCapacity = static_cast<int32_t>(udwSupported);
        udwRet = storeTrackCruiseCapacity(udwChn, dwCapacity);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    if (dwCapacity < 1) {
        KLOG_ERR("Not support PTZ track cruise, track curise cap count : %d", dwCapacity);
        return KORVAL_E_NOT_SUPPORTED;
    }
    const std::string strTrack(pszTrackCruiseName, strnlen(pszTrackCruiseName, kTrackNameSize));
    switch (udwCmd) {
    case kTrackStart:
        return m_onvifManager.operateTrack(strProfile, strTrack, 1);
    case kTrackStop:
        return m_onvifManager.operateTrack(strProfile, strTrack, 2);
    case kTrackRecordStart:
        return m_onvifManager.recordTrack(strProfile, strTrack, 1);
    case kTrackRecordStop:
        return m_onvifManager.recordTrack(strProfile, strTrack, 2);
    case kTrackCreate: {
        std::string strNewToken;
        udwRet = m_onvifManager.createTrack(strProfile, strNewToken);
        if (udwRet == 0) {
            // Cut and terminated inside a track name.
            std::snprintf(pszTrackCruiseName, kTrackNameSize, "%s", strNewToken.c_str());
        }
        return udwRet;
    }
    case kTrackDelete:
        return m_onvifManager.deleteTrack(strProfile, strTrack);
    default:
        // Nothing is sent for a command outside the table.
        return KORVAL_E_INVALID_PARAM;
    }
}

uint32_t CNetOnvif::operatePTZArea(uint32_t udwChn, PTZOperateArea *pstArea)
{
    // Recentred in the caller's record, x to the right and y upward, in the
    // grid's unsigned arithmetic that wraps (signed arithmetic would overflow
    // on values near the ends of the range).
    const uint32_t udwCentre = static_cast<uint32_t>(kPictureCentre);
    pstArea->dwBeginPointX = static_cast<int32_t>(static_cast<uint32_t>(pstArea->dwBeginPointX) - udwCentre);
    pstArea->dwBeginPointY = static_cast<int32_t>(udwCentre - static_cast<uint32_t>(pstArea->dwBeginPointY));
    pstArea->dwEndPointX = static_cast<int32_t>(static_cast<uint32_t>(pstArea->dwEndPointX) - udwCentre);
    pstArea->dwEndPointY = static_cast<int32_t>(udwCentre - static_cast<uint32_t>(pstArea->dwEndPointY));
    std::string strProfile;
    uint32_t udwRet = getProfileToken(static_cast<int32_t>(udwChn), 0, strProfile);
    if (udwRet != 0) {
        KLOG_ERR("Operate PTZ area. Get profile token fail.");
        return udwRet;
    }
    const uint32_t udwOperation = pstArea->dwBeginPointX < pstArea->dwEndPointX ? kAreaZoomIn : kAreaZoomOut;
    return m_onvifManager.operatePTZArea(strProfile, pstArea->dwBeginPointX, pstArea->dwBeginPointY,
                                         pstArea->dwEndPointX, pstArea->dwEndPointY, udwOperation);
}

uint32_t CNetOnvif::zoomArea(uint32_t udwChn, const ZoomAreaInfo &stInfo, bool bOut)
{
    // Unsigned 32-bit arithmetic that wraps, as the picture grid is unsigned.
    const uint32_t udwH = stInfo.udwLengthX / 2;
    const uint32_t udwV = stInfo.udwLengthY / 2;
    const uint32_t udwLeft = stInfo.udwCenterPointX - udwH, udwRight = stInfo.udwCenterPointX + udwH;
    const uint32_t udwTop = stInfo.udwCenterPointY - udwV, udwBottom = stInfo.udwCenterPointY + udwV;
    PTZOperateArea stArea;
    stArea.dwBeginPointX = static_cast<int32_t>(bOut ? udwRight : udwLeft);
    stArea.dwBeginPointY = static_cast<int32_t>(bOut ? udwBottom : udwTop);
    stArea.dwEndPointX = static_cast<int32_t>(bOut ? udwLeft : udwRight);
    stArea.dwEndPointY = static_cast<int32_t>(bOut ? udwTop : udwBottom);
    return operatePTZArea(udwChn, &stArea);
}

uint32_t CNetOnvif::ptz3DPosition(uint32_t udwChn, const ZoomAreaInfo *pstZoomAreaInfo)
{
    return zoomArea(udwChn, *pstZoomAreaInfo, false);
}

uint32_t CNetOnvif::ptzAreaZoomIn(uint32_t udwChn, const ZoomAreaInfo *pstZoomAreaInfo)
{
    return zoomArea(udwChn, *pstZoomAreaInfo, false);
}

uint32_t CNetOnvif::ptzAreaZoomOut(uint32_t udwChn, const ZoomAreaInfo *pstZoomAreaInfo)
{
    return zoomArea(udwChn, *pstZoomAreaInfo, true);
}

}  // namespace ns_Velkit
