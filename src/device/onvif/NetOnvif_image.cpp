// ONVIF device class: the picture values, focus mode, IR-cut filter and
// defogging of a channel's video source, through the imaging service. The
// picture values are on the library's 0..255 scale, converted with the
// ranges the device states, which are asked for once per channel.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

constexpr double kPictureScale = 255.0;

// A picture value of the device on the 0..255 scale; the minimum is not
// subtracted, so a range below zero gives negative values.
void toPictureScale(float fValue, float fMin, float fMax, int32_t &dwField)
{
    const float fSpan = fMax - fMin;
    if (!(fSpan > 0)) {
        return;
    }
    const double dScaled = static_cast<double>(fValue / fSpan) * kPictureScale;
    if (std::isnan(dScaled)) {
        dwField = 0;
    } else if (dScaled >= 2147483647.0) {
        dwField = INT32_MAX;
    } else if (dScaled <= -2147483648.0) {
        dwField = INT32_MIN;
    } else {
        dwField = static_cast<int32_t>(dScaled);
    }
}

float fromPictureScale(int32_t dwField, float fMin, float fMax)
{
    return static_cast<float>(static_cast<double>(dwField) * static_cast<double>(fMax - fMin) / kPictureScale);
}

constexpr uint32_t kFocusAuto = 1;
constexpr uint32_t kFocusManual = 2;
constexpr uint32_t kIrCutModes = 3;
constexpr uint32_t kDefoggingOn = 0;
constexpr uint32_t kDefoggingOff = 1;

const char kChlEmptySource[] =
    "Can not find the res, video source token is empty, IP : %s, chl : %d, stream type : %d, userID : %p";
const char kChannelIdEmptySource[] =
    "Can not find the res, video source token is empty, IP : %s, channel ID : %d, stream type : %d, userID : %p";

}  // namespace

uint32_t CNetOnvif::imagingSourceAndOptions(uint32_t udwChn, bool bWrite, std::string &strSource,
                                            OnvifImagingOptions &stOptions)
{
    const int32_t dwChn = static_cast<int32_t>(udwChn);
    {
        RWLockReadGuard guard(m_lockChannel);
        const OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
        if (pChannel == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        if (pChannel->strVideoSourceToken.empty()) {
            KLOG_ERR(bWrite ? "Set imaging setting. Can not find the res, video source token is empty, IP : %s, "
                              "chl : %d, stream type : %d, userID : %p"
                            : "Get imaging setting. Can not find the res, video source token is empty, IP : %s, "
                              "chl : %d, stream type : %d, userID : %p",
                     devIP().c_str(), dwChn, 0, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        const OnvifStreamInfo *pMain = getVideoInParam(*pChannel, 0);
        if (pMain == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        strSource = pChannel->strVideoSourceToken;
        stOptions = pMain->stImagingOptions;
    }
    if (stOptions.udwFetched != 0) {
        return 0;
    }
    uint32_t udwRet = m_onvifManager.getImagingOptions(strSource, stOptions);
    if (udwRet != 0) {
        KLOG_ERR(bWrite ? "Set imaging setting. Get image options fail, retcode : %d, IP : %s, chl : %d, userID : %p"
                        : "Get imaging setting. Get image options fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
        return udwRet;
    }
    stOptions.udwFetched = 1;
    RWLockWriteGuard guard(m_lockChannel);
    OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
    if (pChannel == nullptr || pChannel->vecStreams.empty() || getVideoInParam(*pChannel, 0) == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const_cast<OnvifStreamInfo *>(getVideoInParam(*pChannel, 0))->stImagingOptions = stOptions;
    return 0;
}

uint32_t CNetOnvif::getImageCfg(uint32_t udwChannel, ImagingCfg *pstCfg)
{
    if (pstCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strSource;
    OnvifImagingOptions stOptions;
    uint32_t udwRet = imagingSourceAndOptions(udwChannel, false, strSource, stOptions);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifImagingSettings stSettings;
    udwRet = m_onvifManager.getImagingSettings(strSource, stSettings);
    if (udwRet != 0) {
        KLOG_ERR("Get imaging settings fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannel),
                 static_cast<void *>(this));
        return udwRet;
    }
    toPictureScale(stSettings.fContrast, stOptions.fContrastMin, stOptions.fContrastMax, pstCfg->dwContrast);
    toPictureScale(stSettings.fBrightness, stOptions.fBrightnessMin, stOptions.fBrightnessMax, pstCfg->dwBrightness);
    toPictureScale(stSettings.fColorSaturation, stOptions.fColorSaturationMin, stOptions.fColorSaturationMax,
                   pstCfg->dwSaturation);
    toPictureScale(stSettings.fSharpness, stOptions.fSharpnessMin, stOptions.fSharpnessMax, pstCfg->dwSharpness);
    return 0;
}

uint32_t CNetOnvif::setImageCfg(uint32_t udwChannel, const ImagingCfg *pstCfg)
{
    if (pstCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strSource;
    OnvifImagingOptions stOptions;
    uint32_t udwRet = imagingSourceAndOptions(udwChannel, true, strSource, stOptions);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifImagingSettings stSettings;
    stSettings.fBrightness = fromPictureScale(pstCfg->dwBrightness, stOptions.fBrightnessMin, stOptions.fBrightnessMax);
    stSettings.fColorSaturation =
        fromPictureScale(pstCfg->dwSaturation, stOptions.fColorSaturationMin, stOptions.fColorSaturationMax);
    stSettings.fContrast = fromPictureScale(pstCfg->dwContrast, stOptions.fContrastMin, stOptions.fContrastMax);
    stSettings.fSharpness = fromPictureScale(pstCfg->dwSharpness, stOptions.fSharpnessMin, stOptions.fSharpnessMax);
    // Without a saturation range the device gets no saturation.
    const bool bSaturation = stOptions.fColorSaturationMax - stOptions.fColorSaturationMin > 0;
    return m_onvifManager.setImagingSettings(strSource, bSaturation ? kOnvifImagingPicture : kOnvifImagingNoSaturation,
                                             stSettings);
}

uint32_t CNetOnvif::readImaging(uint32_t udwChannelID, bool bChannelIdTexts, OnvifImagingSettings &stSettings)
{
    std::string strSource;
    uint32_t udwRet =
        channelVideoSource(udwChannelID, bChannelIdTexts ? kChannelIdEmptySource : kChlEmptySource, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = m_onvifManager.getImagingSettings(strSource, stSettings);
    if (udwRet != 0) {
        KLOG_ERR(bChannelIdTexts ? "Get imaging settings fail, retcode : %d, IP : %s, channel ID : %d, userID : %p"
                                 : "Get imaging settings fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannelID),
                 static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::getFocusInfo(uint32_t udwChannelID, void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifImagingSettings stSettings;
    const uint32_t udwRet = readImaging(udwChannelID, false, stSettings);
    if (udwRet != 0) {
        return udwRet;
    }
    FocusModeInfo *pstRecord = static_cast<FocusModeInfo *>(pInfo);
    if (stSettings.udwAutoFocusMode == 0) {
        pstRecord->udwFocusMode = kFocusAuto;
    } else if (stSettings.udwAutoFocusMode == 1) {
        pstRecord->udwFocusMode = kFocusManual;
    }
    return 0;
}

uint32_t CNetOnvif::setFocusInfo(uint32_t udwChannelID, const void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strSource;
    uint32_t udwRet = channelVideoSource(udwChannelID, kChlEmptySource, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifImagingSettings stSettings;
    stSettings.udwAutoFocusMode = static_cast<const FocusModeInfo *>(pInfo)->udwFocusMode == kFocusManual ? 1 : 0;
    return m_onvifManager.setImagingSettings(strSource, kOnvifImagingFocus, stSettings);
}

uint32_t CNetOnvif::getIrCutFilterInfo(uint32_t udwChannelID, void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifImagingSettings stSettings;
    const uint32_t udwRet = readImaging(udwChannelID, true, stSettings);
    if (udwRet != 0) {
        return udwRet;
    }
    if (stSettings.udwIrCutFilterMode >= kIrCutModes) {
        KLOG_ERR("Invalid param, not find IrCutFilterMode : %d, IP : %s, channel ID : %d, userID : %p",
                 static_cast<int32_t>(stSettings.udwIrCutFilterMode), devIP().c_str(),
                 static_cast<int32_t>(udwChannelID), static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    static_cast<IrCutFilterInfo *>(pInfo)->udwMode = stSettings.udwIrCutFilterMode;
    return 0;
}

uint32_t CNetOnvif::setIrCutFilterInfo(uint32_t udwChannelID, const void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwMode = static_cast<const IrCutFilterInfo *>(pInfo)->udwMode;
    if (udwMode >= kIrCutModes) {
        KLOG_ERR("Invalid param, not find IrCutFilterMode : %d, IP : %s, channel ID : %d, userID : %p",
                 static_cast<int32_t>(udwMode), devIP().c_str(), static_cast<int32_t>(udwChannelID),
                 static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strSource;
    uint32_t udwRet = channelVideoSource(udwChannelID, kChannelIdEmptySource, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifImagingSettings stSettings;
    stSettings.udwIrCutFilterMode = udwMode;
    return m_onvifManager.setImagingSettings(strSource, kOnvifImagingIrCut, stSettings);
}

uint32_t CNetOnvif::getDefoggingInfo(uint32_t udwChannelID, void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OnvifImagingSettings stSettings;
    const uint32_t udwRet = readImaging(udwChannelID, true, stSettings);
    if (udwRet != 0) {
        return udwRet;
    }
    DefoggingInfo *pstRecord = static_cast<DefoggingInfo *>(pInfo);
    if (stSettings.strDefoggingMode == "ON") {
        pstRecord->udwMode = kDefoggingOn;
        pstRecord->fLevel = stSettings.fDefoggingLevel;
    } else if (stSettings.strDefoggingMode == "OFF") {
        pstRecord->udwMode = kDefoggingOff;
    } else {
        KLOG_ERR("Invalid param, not find DefoggingMode : %s, IP : %s, channel ID : %d, userID : %p",
                 stSettings.strDefoggingMode.c_str(), devIP().c_str(), static_cast<int32_t>(udwChannelID),
                 static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    return 0;
}

uint32_t CNetOnvif::setDefoggingInfo(uint32_t udwChannelID, const void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const DefoggingInfo *pstRecord = static_cast<const DefoggingInfo *>(pInfo);
    if (pstRecord->udwMode != kDefoggingOn && pstRecord->udwMode != kDefoggingOff) {
        KLOG_ERR("Invalid param, not find DefoggingMode : %d, IP : %s, channel ID : %d, userID : %p",
                 static_cast<int32_t>(pstRecord->udwMode), devIP().c_str(), static_cast<int32_t>(udwChannelID),
                 static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strSource;
    uint32_t udwRet = channelVideoSource(udwChannelID, kChannelIdEmptySource, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifImagingSettings stSettings;
    stSettings.strDefoggingMode = pstRecord->udwMode == kDefoggingOn ? "ON" : "OFF";
    stSettings.fDefoggingLevel = pstRecord->fLevel;
    return m_onvifManager.setImagingSettings(strSource, kOnvifImagingDefogging, stSettings);
}

}  // namespace ns_Velkit
