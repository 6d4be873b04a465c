// CPTZOnvif: the PTZ service of one ONVIF session: one method per PTZ
// operation the library makes, between the operation's elements and the
// small records below. It keeps nothing between calls; a failed method
// leaves the caller's out record as it was.
#pragma once

#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

constexpr uint32_t kOnvifMaxPresets = 256;
constexpr uint32_t kOnvifMaxTours = 16;
constexpr uint32_t kOnvifMaxTourSpots = 32;
constexpr uint32_t kOnvifMaxAuxCommands = 32;
constexpr uint32_t kOnvifAuxCommandSize = 32;

// A position, speed or velocity. The present flags choose the parts a
// continuous move sends; every other request sends both parts.
struct OnvifPtzVector {
    float fPanTiltX = 0;
    float fPanTiltY = 0;
    std::string strPanTiltSpace;
    float fZoomX = 0;
    std::string strZoomSpace;
    uint32_t udwZoomPresent = 0;
    uint32_t udwPanTiltPresent = 0;
};

struct OnvifPtzAbsoluteMove {
    OnvifPtzVector stPosition;
    OnvifPtzVector stSpeed;
};

struct OnvifPtzStopFlags {
    uint32_t udwStopPanTilt = 0;
    uint32_t udwStopZoom = 0;
};

// Move states: 0 IDLE, 1 MOVING, 2 UNKNOWN.
struct OnvifPtzStatusInfo {
    OnvifPtzVector stPosition;
    uint32_t udwPanTiltMoveStatus = 0;
    uint32_t udwZoomMoveStatus = 0;
};

// One coordinate space: how many descriptions the device listed, and the
// first of them (the Y range only for the two-dimensional spaces).
struct OnvifPtzSpace {
    uint32_t udwCount = 0;
    std::string strUri;
    float fXMin = 0;
    float fXMax = 0;
    float fYMin = 0;
    float fYMax = 0;
};

struct OnvifPtzSpaces {
    OnvifPtzSpace stAbsolutePanTilt;
    OnvifPtzSpace stAbsoluteZoom;
    OnvifPtzSpace stRelativePanTilt;
    OnvifPtzSpace stRelativeZoom;
    OnvifPtzSpace stContinuousPanTilt;
    OnvifPtzSpace stContinuousZoom;
    OnvifPtzSpace stPanTiltSpeed;
    OnvifPtzSpace stZoomSpeed;
};

// The first mode and the mode count of each control direction option.
struct OnvifPtzDirection {
    uint32_t udwEFlipCount = 0;
    uint32_t udwEFlipMode = 0;
    uint32_t udwReverseCount = 0;
    uint32_t udwReverseMode = 0;
};

struct OnvifPtzConfigOptions {
    uint32_t udwSupported = 0;  // 1 when the options list at least one space
    OnvifPtzSpaces stSpaces;
    int64_t ddwTimeoutMin = 0;  // milliseconds
    int64_t ddwTimeoutMax = 0;
    uint32_t udwDirectionCapacity = 0;  // entries at pstDirections
    OnvifPtzDirection *pstDirections = nullptr;
};

struct OnvifPtzNodeInfo {
    uint32_t udwLoaded = 0;  // set by whoever caches the node
    std::string strToken;
    std::string strName;
    OnvifPtzSpaces stSpaces;
    uint32_t udwPresetMax = 0;
    uint32_t udwHomeSupported = 0;
    uint32_t udwAuxCount = 0;  // as many as the device listed; the first 32 are kept
    char aszAuxCommands[kOnvifMaxAuxCommands][kOnvifAuxCommandSize] = {};
};

struct OnvifPtzPreset {
    std::string strName;
    std::string strToken;
    OnvifPtzVector stPosition;
};

struct OnvifPtzPresetList {
    uint32_t udwCount = 0;
    OnvifPtzPreset astPresets[kOnvifMaxPresets];
};

struct OnvifPtzTourSpot {
    std::string strPresetToken;
    uint32_t udwStayTimeMs = 0;
    uint32_t udwSpeedLevel = 0;  // 0 to 10
};

struct OnvifPtzTour {
    std::string strName;
    std::string strToken;
    uint32_t udwSpotCount = 0;
    OnvifPtzTourSpot astSpots[kOnvifMaxTourSpots];
};

struct OnvifPtzTourList {
    uint32_t udwCount = 0;
    OnvifPtzTour astTours[kOnvifMaxTours];
};

class CPTZOnvif : public COnvifBase {
public:
    uint32_t getPTZNode(const std::string &strNodeToken, OnvifPtzNodeInfo &stNode);
    uint32_t getPTZConfigOptions(const std::string &strConfigToken, OnvifPtzConfigOptions &stOptions);
    uint32_t absoluteMovePTZ(const std::string &strProfileToken, const OnvifPtzAbsoluteMove &stMove);
    uint32_t continuousMovePTZ(const std::string &strProfileToken, const OnvifPtzVector &stVelocity);
    uint32_t stopPTZ(const std::string &strProfileToken, const OnvifPtzStopFlags &stFlags);
    uint32_t getPTZStatus(const std::string &strProfileToken, OnvifPtzStatusInfo &stStatus);
    // An empty preset token is left out, so that the device makes a new
    // preset and names it; pstrAnswered receives the token the device
    // answers (empty when it answers none).
    uint32_t setPTZPreset(const std::string &strProfileToken, const std::string &strPresetName,
                          const std::string &strPresetToken, std::string *pstrAnswered = nullptr);
    // 11 when the device lists no preset.
    uint32_t getPTZPresets(const std::string &strProfileToken, OnvifPtzPresetList &stList);
    uint32_t gotoPTZPreset(const std::string &strProfileToken, const std::string &strPresetToken);
    uint32_t removePTZPreset(const std::string &strProfileToken, const std::string &strPresetToken);
    uint32_t gotoPTZHomePosition(const std::string &strProfileToken, const OnvifPtzVector &stSpeed);
    uint32_t setPTZHomePosition(const std::string &strProfileToken);
    uint32_t sendPTZAuxiliaryCommond(const std::string &strProfileToken, const std::string &strAuxiliary);
    uint32_t createPTZPresetTour(const std::string &strProfileToken, std::string &strTourToken);
    uint32_t getPTZPresetTours(const std::string &strProfileToken, OnvifPtzTourList &stList);
    uint32_t modifyPTZTour(const std::string &strProfileToken, const OnvifPtzTour &stTour);
    uint32_t startPTZPresetTour(const std::string &strProfileToken, const std::string &strTourToken);
    uint32_t stopPTZPresetTour(const std::string &strProfileToken, const std::string &strTourToken);
    uint32_t removePTZPresetTour(const std::string &strProfileToken, const std::string &strTourToken);

private:
    // One operation whose reply carries nothing the method reads.
    template <typename Req, typename Resp>
    uint32_t command(const OnvifCallSite &site, int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &),
                     Req &stReq, const char *pszFailFormat);
    // One operation whose reply read() takes while the context holds it.
    template <typename Req, typename Resp, typename Read>
    uint32_t query(const OnvifCallSite &site, int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &),
                   Req &stReq, const char *pszFailFormat, const Read &read);
    template <typename Item, typename ReadOne>
    uint32_t readList(const Item *pItems, int iSize, uint32_t udwMax, uint32_t &udwCount, const char *pszWhat,
                      uint32_t udwNone, const ReadOne &readOne);
    uint32_t operatePresetTour(const std::string &strProfileToken, const std::string &strTourToken,
                               uint32_t udwOperation, const char *pszFailFormat);
};

// A tour spot's speed level from its pan/tilt speed and back: level 7 is
// 0.7; the conversions are inverse to each other over levels 0 to 10.
uint32_t onvifTourSpeedLevel(float fPanTiltX);
float onvifTourSpeed(uint32_t udwLevel);

}  // namespace ns_Velkit
