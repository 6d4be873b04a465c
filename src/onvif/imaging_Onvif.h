// CImagingOnvif: the imaging service of one ONVIF session: the imaging
// settings of one video source, their ranges, and a continuous focus move.
// It keeps nothing between calls.
#pragma once

#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

// Focus.AutoFocusMode: 0 AUTO, 1 MANUAL. IrCutFilter: 0 ON, 1 OFF, 2 AUTO.
struct OnvifImagingSettings {
    float fBrightness = 0;
    float fColorSaturation = 0;
    float fContrast = 0;
    uint32_t udwAutoFocusMode = 0;
    uint32_t udwIrCutFilterMode = 0;
    float fSharpness = 0;
    std::string strDefoggingMode;
    float fDefoggingLevel = 0;
};

// Ranges the device does not state keep what the caller put there.
struct OnvifImagingOptions {
    uint32_t udwFetched = 0;  // kept by the caller's cache
    float fBrightnessMin = 0;
    float fBrightnessMax = 0;
    float fColorSaturationMin = 0;
    float fColorSaturationMax = 0;
    float fContrastMin = 0;
    float fContrastMax = 0;
    float fSharpnessMin = 0;
    float fSharpnessMax = 0;
};

// Only the continuous speed is sent.
struct OnvifFocusMove {
    float fAbsolutePosition = 0;
    float fAbsoluteSpeed = 0;
    float fRelativeDistance = 0;
    float fRelativeSpeed = 0;
    float fContinuousSpeed = 0;
};

// What setImagingSettings lays over the device's current settings.
enum OnvifImagingWriteMode : int32_t {
    kOnvifImagingFocus = 1,       // the auto-focus mode, where the device has Focus
    kOnvifImagingPicture = 2,     // brightness, saturation, contrast, sharpness
    kOnvifImagingDefogging = 3,   // mode and level, where the device has Defogging
    kOnvifImagingIrCut = 4,       // where the device has IrCutFilter
    kOnvifImagingNoSaturation = 5,  // brightness, contrast, sharpness
};

class CImagingOnvif : public COnvifBase {
public:
    uint32_t getImagingSettings(const std::string &strVideoSourceToken, OnvifImagingSettings &stSettings);
    // Reads the current settings, lays the record over them as the mode
    // says (any other mode: nothing) and writes them back, persistent.
    uint32_t setImagingSettings(const std::string &strVideoSourceToken, int32_t dwMode,
                                const OnvifImagingSettings &stSettings);
    uint32_t getImagingOptions(const std::string &strVideoSourceToken, OnvifImagingOptions &stOptions);
    uint32_t moveImagingFocus(const std::string &strVideoSourceToken, const OnvifFocusMove &stMove);
    uint32_t stopImagingFocus(const std::string &strVideoSourceToken);
};

}  // namespace ns_Velkit
