// Image area: the scenes of a channel and its image settings.
#include "src/ovra/media/image_OVRA.h"

#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

// A list whose count travels apart from it: a reply fills at most the
// smallest of its count key, its length and the record's room, and the
// count says how many; a body carries the count as the record holds it.
constexpr OvraField counted(OvraField list)
{
    return list.countApart().count(OvraCount::ClampToKey);
}

// ---- scenes

constexpr OvraField kEnvironment[] = {
    OVRA_U32(ImageSceneEnvironment, udwType, "Type"),
    OVRA_U32(ImageSceneEnvironment, udwMin, "Min"),
    OVRA_U32(ImageSceneEnvironment, udwMax, "Max"),
};
constexpr OvraField kTimeSection[] = {
    OVRA_TEXT(ImageSceneTrigger, szBegin, "Begin"),
    OVRA_TEXT(ImageSceneTrigger, szEnd, "End"),
};
constexpr OvraField kTrigger[] = {
    OVRA_OBJ(ImageSceneTrigger, "TimeSection", kTimeSection),
    OVRA_U32(ImageSceneTrigger, udwEnvironmentNum, "EnvironmentNum").writeOnly(),
    counted(OVRA_ARRAY(ImageSceneTrigger, udwEnvironmentNum, astEnvironment, "EnvironmentNum", "EnvironmentList",
                       kEnvironment)),
};
// The switch is read as an unsigned number and sent as a signed one.
constexpr OvraField kScene[] = {
    OVRA_U32(ImageSceneInfo, udwID, "ID"),
    OVRA_U32(ImageSceneInfo, udwType, "Type"),
    OVRA_TEXT(ImageSceneInfo, szName, "Name"),
    OVRA_U32(ImageSceneInfo, udwAutoSwitchEnable, "AutoSwitchEnable").readOnly(),
    OVRA_I32(ImageSceneInfo, udwAutoSwitchEnable, "AutoSwitchEnable").writeOnly(),
    OVRA_U32(ImageSceneInfo, udwPriority, "Priority"),
    OVRA_U32(ImageSceneInfo, udwTriggerNum, "TriggerNum").writeOnly(),
    counted(OVRA_ARRAY(ImageSceneInfo, udwTriggerNum, astTrigger, "TriggerNum", "TriggerList", kTrigger)),
};
constexpr OvraField kSceneList[] = {
    OVRA_U32(ImageAllSceneInfo, udwNum, "Num").writeOnly(),
    counted(OVRA_ARRAY(ImageAllSceneInfo, udwNum, astScene, "Num", "SceneInfoList", kScene)),
};
constexpr OvraField kAutoSwitch[] = {
    OVRA_U32(ImageSceneAutoSwitchInfo, udwEnabled, "Enabled").readOnly(),
    OVRA_I32(ImageSceneAutoSwitchInfo, udwEnabled, "Enabled").writeOnly(),
};
constexpr OvraField kTemplate[] = {OVRA_U32(ImageSceneTemplateInfo, udwID, "ID")};

// ---- settings

constexpr OvraField kImaging[] = {
    OVRA_I32(ImagingCfg, dwBrightness, "Brightness"),
    OVRA_I32(ImagingCfg, dwContrast, "Contrast"),
    OVRA_I32(ImagingCfg, dwSaturation, "Saturation"),
    OVRA_I32(ImagingCfg, dwSharpness, "Sharpness"),
};
constexpr OvraField kEnhance[] = {
    OVRA_U32(ImageEnhanceCfg, udwBrightness, "Brightness"),
    OVRA_U32(ImageEnhanceCfg, udwContrast, "Contrast"),
    OVRA_U32(ImageEnhanceCfg, udwSaturation, "Saturation"),
    OVRA_U32(ImageEnhanceCfg, udwSharpness, "Sharpness"),
    OVRA_U32(ImageEnhanceCfg, udwImageRotation, "ImageRotation"),
    OVRA_U32(ImageEnhanceCfg, udw2DNoiseReduce, "2DNoiseReduce"),
    OVRA_U32(ImageEnhanceCfg, udw3DNoiseReduce, "3DNoiseReduce"),
};
constexpr OvraField kIris[] = {
    OVRA_U32(ImageExposureCfg, udwIris, "Iris"),
    OVRA_U32(ImageExposureCfg, udwMinIris, "MinIris"),
    OVRA_U32(ImageExposureCfg, udwMaxIris, "MaxIris"),
};
constexpr OvraField kShutter[] = {
    OVRA_U32(ImageExposureCfg, udwShutter, "Shutter"),
    OVRA_U32(ImageExposureCfg, udwMinShutter, "MinShutter"),
    OVRA_U32(ImageExposureCfg, udwMaxShutter, "MaxShutter"),
    OVRA_U32(ImageExposureCfg, udwIsEnableSlowShutter, "IsEnableSlowShutter"),
    OVRA_U32(ImageExposureCfg, udwSlowestShutter, "SlowestShutter"),
};
constexpr OvraField kGain[] = {
    OVRA_U32(ImageExposureCfg, udwGain, "Gain"),
    OVRA_U32(ImageExposureCfg, udwMinGain, "MinGain"),
    OVRA_U32(ImageExposureCfg, udwMaxGain, "MaxGain"),
};
constexpr OvraField kWideDynamic[] = {
    OVRA_U32(ImageExposureCfg, udwWideDynamicMode, "Mode"),
    OVRA_U32(ImageExposureCfg, udwWideDynamicLevel, "Level"),
    OVRA_U32(ImageExposureCfg, udwOpenSensitivity, "OpenSensitivity"),
    OVRA_U32(ImageExposureCfg, udwCloseSensitivity, "CloseSensitivity"),
    OVRA_U32(ImageExposureCfg, udwAntiFlicker, "AntiFlicker"),
};
constexpr OvraField kTopLeft[] = {
    OVRA_U32(ImageExposureCfg, udwTopLeftX, "X"),
    OVRA_U32(ImageExposureCfg, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(ImageExposureCfg, udwBottomRightX, "X"),
    OVRA_U32(ImageExposureCfg, udwBottomRightY, "Y"),
};
constexpr OvraField kArea[] = {
    OVRA_OBJ(ImageExposureCfg, "TopLeft", kTopLeft),
    OVRA_OBJ(ImageExposureCfg, "BottomRight", kBottomRight),
};
constexpr OvraField kMetering[] = {
    OVRA_U32(ImageExposureCfg, udwMeteringMode, "Mode"),
    OVRA_U32(ImageExposureCfg, udwRefBrightness, "RefBrightness"),
    OVRA_U32(ImageExposureCfg, udwHoldTime, "HoldTime"),
    OVRA_OBJ(ImageExposureCfg, "Area", kArea),
};
constexpr OvraField kDayNight[] = {
    OVRA_U32(ImageExposureCfg, udwDayNightMode, "Mode"),
    OVRA_U32(ImageExposureCfg, udwDayNightSensitivity, "Sensitivity"),
    OVRA_U32(ImageExposureCfg, udwDayNightTime, "Time"),
};
constexpr OvraField kExposure[] = {
    OVRA_U32(ImageExposureCfg, udwMode, "Mode"),
    OVRA_I32(ImageExposureCfg, dwCompensationLevel, "CompensationLevel"),
    OVRA_U32(ImageExposureCfg, udwHLCSensitivity, "HLCSensitivity"),
    OVRA_U32(ImageExposureCfg, udwAERecoveryTime, "AERecoveryTime"),
    OVRA_OBJ(ImageExposureCfg, "IrisInfo", kIris),
    OVRA_OBJ(ImageExposureCfg, "ShutterInfo", kShutter),
    OVRA_OBJ(ImageExposureCfg, "GainInfo", kGain),
    OVRA_OBJ(ImageExposureCfg, "WideDynamic", kWideDynamic),
    OVRA_OBJ(ImageExposureCfg, "Metering", kMetering),
    OVRA_OBJ(ImageExposureCfg, "DayNight", kDayNight),
};
constexpr OvraField kWhiteBalance[] = {
    OVRA_U32(ImageWhiteBalanceCfg, udwMode, "Mode"),
    OVRA_I32(ImageWhiteBalanceCfg, dwRedOffset, "RedOffset"),
    OVRA_I32(ImageWhiteBalanceCfg, dwBlueOffset, "BlueOffset"),
};
constexpr OvraField kLampCtrl[] = {
    OVRA_U32(ImageLampCtrlCfg, udwEnabled, "Enabled"),
    OVRA_U32(ImageLampCtrlCfg, udwType, "Type"),
    OVRA_U32(ImageLampCtrlCfg, udwMode, "Mode"),
    OVRA_U32(ImageLampCtrlCfg, udwNearLevel, "NearLevel"),
    OVRA_U32(ImageLampCtrlCfg, udwMiddleLevel, "MiddleLevel"),
    OVRA_U32(ImageLampCtrlCfg, udwFarLevel, "FarLevel"),
    OVRA_U32(ImageLampCtrlCfg, udwSuperFarLevel, "SuperFarLevel"),
    OVRA_U32(ImageLampCtrlCfg, udwLaserAngle, "LaserAngle"),
};
constexpr OvraField kBackFocus[] = {
    OVRA_U32(BackFocusCtrl, udwCmd, "Cmd"),
    OVRA_U32(BackFocusCtrl, udwPara1, "Para1"),
};
struct ResetType {
    uint32_t udwType;
};
constexpr OvraField kReset[] = {OVRA_U32(ResetType, udwType, "Type")};

constexpr bool kFormatted = true;
constexpr bool kCompact = false;

constexpr const char *kAutoSwitchPath = "/OVRA/V1.0/Channels/%d/Image/Scene/AutoSwitch";
constexpr const char *kCurrentScenePath = "/OVRA/V1.0/Channels/%d/Image/Scene/CurrentScene";
constexpr const char *kDefaultScenePath = "/OVRA/V1.0/Channels/%d/Image/Scene/DefaultScene";
constexpr const char *kScenesPath = "/OVRA/V1.0/Channels/%d/Image/Scenes";
constexpr const char *kEnhancePath = "/OVRA/V1.0/Channels/%d/Image/Enhance";
constexpr const char *kExposurePath = "/OVRA/V1.0/Channels/%d/Image/Advanced/Exposure";
constexpr const char *kWhiteBalancePath = "/OVRA/V1.0/Channels/%d/Image/WhiteBalance";
constexpr const char *kLampCtrlPath = "/OVRA/V1.0/Channels/%d/Image/LampCtrl";

}  // namespace

// ---- scenes

OVRA_ROUTE_RECORD_AT(CImageOVRA, getSceneAutoSwitchInfo, setSceneAutoSwitchInfo, uint32_t, ImageSceneAutoSwitchInfo,
                     kAutoSwitchPath, kAutoSwitch, kFormatted)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getCurrentSceneTemplateInfo, setCurrentSceneTemplateInfo, uint32_t,
                     ImageSceneTemplateInfo, kCurrentScenePath, kTemplate, kFormatted)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getDefaultSceneTemplateInfo, setDefaultSceneTemplateInfo, uint32_t,
                     ImageSceneTemplateInfo, kDefaultScenePath, kTemplate, kFormatted)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getSceneInfoList, setSceneInfoList, uint32_t, ImageAllSceneInfo, kScenesPath,
                     kSceneList, kFormatted)

uint32_t CImageOVRA::getSceneInfo(uint32_t udwChannel, ImageSceneInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Image/Scenes/%d", static_cast<int32_t>(udwChannel),
                       static_cast<int32_t>(pstInfo->udwID));
    return OVRA_GET_RECORD(path, kScene, *pstInfo);
}

uint32_t CImageOVRA::setSceneInfo(uint32_t udwChannel, const ImageSceneInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Image/Scenes/%d", static_cast<int32_t>(udwChannel),
                       static_cast<int32_t>(pstInfo->udwID));
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kScene, *pstInfo, kFormatted, 0);
}

// ---- settings

OVRA_ROUTE_RECORD_AT(CImageOVRA, getImagingCfg, setImagingCfg, uint32_t, ImagingCfg, kEnhancePath, kImaging, kFormatted)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getImageEnhance, setImageEnhance, uint32_t, ImageEnhanceCfg, kEnhancePath, kEnhance,
                     kCompact)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getImageExposure, setImageExposure, uint32_t, ImageExposureCfg, kExposurePath,
                     kExposure, kCompact)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getIamgeWhiteBalance, setIamgeWhiteBalance, uint32_t, ImageWhiteBalanceCfg,
                     kWhiteBalancePath, kWhiteBalance, kCompact)
OVRA_ROUTE_RECORD_AT(CImageOVRA, getIamgeLampCtrl, setIamgeLampCtrl, uint32_t, ImageLampCtrlCfg, kLampCtrlPath,
                     kLampCtrl, kCompact)

uint32_t CImageOVRA::resetImageParam(uint32_t udwChannel, uint32_t udwType)
{
    const ResetType stType{udwType};
    return ovraSendChannelRecord(*this, OvraVerb::Put, "/OVRA/V1.0/Channels/%d/Image/ImageParamReset", udwChannel,
                                 kReset, &stType, kCompact, 0, OVRA_HERE);
}

OVRA_ROUTE_PUT(CImageOVRA, setBackFocus, BackFocusCtrl, "/OVRA/V1.0/Image/BackFocus", kBackFocus, kFormatted)

}  // namespace ns_Velkit
