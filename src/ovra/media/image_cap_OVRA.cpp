// Image area: what a channel's image pipeline supports, for one channel and
// as a per-channel capability list.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/image_OVRA.h"
#include "src/ovra/request/ovra_cap_list.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kNoBound = 0xFFFFFFFFu;

constexpr OvraField kTopFlags[] = {
    OVRA_U32(ImageCapInfo, udwIsSupportCfg, "IsSupportCfg"),
    OVRA_U32(ImageCapInfo, udwSupportCorrectCfg, "SupportCorrectCfg"),
    OVRA_U32(ImageCapInfo, udwSupportIlluminationCfg, "SupportIlluminationCfg"),
    OVRA_U32(ImageCapInfo, udwSupportEPTZ, "SupportEPTZ"),
    OVRA_U32(ImageCapInfo, udwSupportMonoColorFusion, "SupportMonoColorFusion"),
};
constexpr OvraField kEnhanceFlags[] = {
    OVRA_U32(ImageCapInfo, udwIsSupportSharpness, "IsSupportSharpness"),
    OVRA_U32(ImageCapInfo, udwIsSupport2DNoiseReduce, "IsSupport2DNoiseReduce"),
    OVRA_U32(ImageCapInfo, udwIsSupport3DNoiseReduce, "IsSupport3DNoiseReduce"),
};
constexpr OvraField kLampKeys[] = {
    OVRA_U32(LampCapInfo, udwSupportNearLampCfg, "SupportNearLampCfg"),
    OVRA_U32(LampCapInfo, udwSupportMiddleLampCfg, "SupportMiddleLampCfg"),
    OVRA_U32(LampCapInfo, udwSupportFarLampCfg, "SupportFarLampCfg"),
    OVRA_U32(LampCapInfo, udwSupportSuperFarLampCfg, "SupportSuperFarLampCfg"),
    OVRA_U32(LampCapInfo, udwSupportLaserAngleCfg, "SupportLaserAngleCfg"),
    OVRA_U32(LampCapInfo, udwLaserAngleMin, "LaserAngleMin"),
    OVRA_U32(LampCapInfo, udwLaserAngleMax, "LaserAngleMax"),
};
constexpr OvraField kExposureKeys[] = {
    OVRA_U32(ImageCapInfo, udwSupportCompensation, "SupportCompensation"),
    OVRA_U32(ImageCapInfo, udwSupportIrisCfg, "SupportIrisCfg"),
    OVRA_U32(ImageCapInfo, udwMinGain, "MinGain"),
    OVRA_U32(ImageCapInfo, udwMaxGain, "MaxGain"),
    OVRA_U32(ImageCapInfo, udwSupportHLCCfg, "SupportHLCCfg"),
    OVRA_U32(ImageCapInfo, udwSupportMeteringCfg, "SupportMeteringCfg"),
};
constexpr OvraField kShutterKeys[] = {
    OVRA_U32(ImageCapInfo, udwSupportShutterTimeCfg, "SupportShutterTimeCfg"),
    OVRA_U32(ImageCapInfo, udwShutterTimeUnit, "ShutterTimeUnit"),
    OVRA_U32(ImageCapInfo, udwSupportSlowShutterCfg, "SupportSlowShutterCfg"),
};
constexpr OvraField kSceneKeys[] = {
    OVRA_U32(ImageCapInfo, udwSupportSceneCfg, "SupportSceneCfg"),
    OVRA_U32(ImageCapInfo, udwSceneTemplateNum, "SceneTemplateNum"),
    OVRA_U32(ImageCapInfo, udwTriggerNum, "TriggerNum"),
};

uint32_t listedCount(const cJSON *pList)
{
    const int iSize = cJSON_GetArraySize(pList);
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

void readCount(const cJSON *pObj, const char *pszKey, uint32_t &udwCount)
{
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwCount);
}
void readCount(const cJSON *pObj, const char *pszKey, int32_t &dwCount)
{
    (void)CJsonFunc::GetINT32(pObj, pszKey, dwCount);
}

// Never more than udwFilled: a count the caller reads claims no entry that
// was not written.
void boundCount(uint32_t &udwCount, uint32_t udwFilled)
{
    if (udwCount > udwFilled) {
        udwCount = udwFilled;
    }
}
void boundCount(int32_t &dwCount, uint32_t udwFilled)
{
    if (dwCount > 0 && static_cast<uint32_t>(dwCount) > udwFilled) {
        dwCount = static_cast<int32_t>(udwFilled);
    }
}

// A list of numbers: its elements fill positions from 0, at most N and at
// most udwBound of them; an element that is not there leaves its position
// as it was. Whether the list is there is the answer.
template <size_t N, typename Count>
bool readValues(const cJSON *pObj, const char *pszKey, uint32_t (&audwList)[N], uint32_t udwBound, Count &count)
{
    const cJSON *pList = jsonMember(pObj, pszKey);
    if (!cJSON_IsArray(pList)) {
        boundCount(count, static_cast<uint32_t>(N));
        return false;
    }
    uint32_t udwFill = listedCount(pList);
    if (udwFill > N) {
        udwFill = N;
    }
    if (udwFill > udwBound) {
        udwFill = udwBound;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < udwFill; pItem = pItem->next, ++i) {
        audwList[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    boundCount(count, udwFill);
    return true;
}

// A count key and its list, whose size (not the count) says how much is copied.
template <size_t N, typename Count>
bool readCountedValues(const cJSON *pObj, const char *pszCountKey, Count &count, const char *pszKey,
                       uint32_t (&audwList)[N])
{
    readCount(pObj, pszCountKey, count);
    return readValues(pObj, pszKey, audwList, kNoBound, count);
}

// A count key and its list, copied no further than the count.
template <size_t N>
void readBoundedValues(const cJSON *pObj, const char *pszCountKey, uint32_t &udwCount, const char *pszKey,
                       uint32_t (&audwList)[N])
{
    readCount(pObj, pszCountKey, udwCount);
    (void)readValues(pObj, pszKey, audwList, udwCount, udwCount);
}

void readLamp(const cJSON *pItem, LampCapInfo &stLamp)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "LampType", stLamp.udwLampType);
    if (readCountedValues(pItem, "LampCtrlModeListNum", stLamp.udwLampCtrlModeListNum, "LampCtrlModeList",
                          stLamp.audwLampCtrlModeList)) {
        ovraReadRecord(pItem, kLampKeys, stLamp);
    }
}

void readLamps(const cJSON *pLampCtrl, ImageCapInfo &stCap)
{
    readCount(pLampCtrl, "LampNum", stCap.udwLampNum);
    const cJSON *pLamps = jsonMember(pLampCtrl, "LampInfos");
    if (!cJSON_IsArray(pLamps)) {
        boundCount(stCap.udwLampNum, KORVAL_MAX_LAMP_CAP_NUM);
        return;
    }
    uint32_t udwFill = listedCount(pLamps);
    if (udwFill > KORVAL_MAX_LAMP_CAP_NUM) {
        udwFill = KORVAL_MAX_LAMP_CAP_NUM;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pLamps->child; pItem != nullptr && i < udwFill; pItem = pItem->next, ++i) {
        if (cJSON_IsObject(pItem)) {
            readLamp(pItem, stCap.astLampInfos[i]);
        }
    }
    boundCount(stCap.udwLampNum, udwFill);
}

void readExposure(const cJSON *pExposure, ImageCapInfo &stCap)
{
    ovraReadRecord(pExposure, kExposureKeys, stCap);
    readCountedValues(pExposure, "ExposureModeNum", stCap.udwExposureModeNum, "ExposureModeList",
                      stCap.audwExposureModeList);
    readCountedValues(pExposure, "IrisRangeNum", stCap.udwIrisRangeNum, "IrisRangeList", stCap.audwIrisRangeList);
    readCountedValues(pExposure, "MeteringModeNum", stCap.udwMeteringModeNum, "MeteringModeList",
                      stCap.audwMeteringModeList);
    if (const cJSON *pShutter = jsonMember(pExposure, "Shutter")) {
        ovraReadRecord(pShutter, kShutterKeys, stCap);
        readCountedValues(pShutter, "ShutterTimeRangeNum", stCap.udwShutterTimeRangeNum, "ShutterTimeRangeList",
                          stCap.audwShutterTimeRangeList);
        readCountedValues(pShutter, "SlowShutterTimeRangeNum", stCap.udwSlowShutterTimeRangeNum,
                          "SlowShutterTimeRangeList", stCap.audwSlowShutterTimeRangeList);
    }
    if (const cJSON *pWide = jsonMember(pExposure, "WideDynamic")) {
        (void)CJsonFunc::GetUIntByKey(pWide, "SupportWideDynamicCfg", stCap.udwSupportWideDynamicCfg);
        readCountedValues(pWide, "WideDynamicModeNum", stCap.udwWideDynamicModeNum, "WideDynamicModeList",
                          stCap.audwWideDynamicModeList);
    }
    if (const cJSON *pDayNight = jsonMember(pExposure, "DayNight")) {
        (void)CJsonFunc::GetUIntByKey(pDayNight, "SupportDayNightCfg", stCap.udwSupportDayNightCfg);
        if (readCountedValues(pDayNight, "DayNightModeNum", stCap.udwDayNightModeNum, "DayNightModeList",
                              stCap.audwDayNightModeList)) {
            (void)CJsonFunc::GetUIntByKey(pDayNight, "SupportSensibilityCfg", stCap.udwSupportSensibilityCfg);
            (void)CJsonFunc::GetUIntByKey(pDayNight, "SupportSwitchingCfg", stCap.udwSupportSwitchingCfg);
        }
    }
}

}  // namespace

void CImageOVRA::parseImageCapabilities(const cJSON *pCap, ImageCapInfo &stCap)
{
    ovraReadRecord(pCap, kTopFlags, stCap);
    if (const cJSON *pEnhance = jsonMember(pCap, "Enhance")) {
        readCountedValues(pEnhance, "ImageRotationModeNum", stCap.dwImageRotationModeNum, "ImageRotationModeList",
                          stCap.audwImageRotationModeList);
        ovraReadRecord(pEnhance, kEnhanceFlags, stCap);
    }
    if (const cJSON *pFocus = jsonMember(pCap, "Focus")) {
        (void)CJsonFunc::GetUIntByKey(pFocus, "SupportFocusCfg", stCap.udwSupportFocusCfg);
        // The focus scenes count only where the device lists its focus modes.
        if (readCountedValues(pFocus, "FocusModeNum", stCap.udwFocusModeNum, "FocusModeList",
                              stCap.audwFocusModeList)) {
            readCountedValues(pFocus, "FocusSceneNum", stCap.udwFocusSceneNum, "FocusSceneList",
                              stCap.audwFocusSceneList);
        }
    }
    if (const cJSON *pLampCtrl = jsonMember(pCap, "LampCtrl")) {
        readLamps(pLampCtrl, stCap);
    }
    if (const cJSON *pExposure = jsonMember(pCap, "Exposure")) {
        readExposure(pExposure, stCap);
    }
    if (const cJSON *pWhiteBalance = jsonMember(pCap, "WhiteBalance")) {
        readBoundedValues(pWhiteBalance, "WhiteBalanceModeNum", stCap.udwWhiteBalanceModeNum, "WhiteBalanceModeList",
                          stCap.audwWhiteBalanceModeList);
    }
    if (const cJSON *pScene = jsonMember(pCap, "Scene")) {
        ovraReadRecord(pScene, kSceneKeys, stCap);
        readBoundedValues(pScene, "SceneTypeNum", stCap.udwSceneTypeNum, "SceneTypeList", stCap.audwSceneTypeList);
        readBoundedValues(pScene, "EnvironmentTypeNum", stCap.udwEnvironmentTypeNum, "EnvironmentTypeList",
                          stCap.audwEnvironmentTypeList);
    }
}

uint32_t CImageOVRA::getImageCap(uint32_t udwChn, ImageCapInfo *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Image/Capabilities", static_cast<int>(udwChn));
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, OVRA_HERE);
    if (udwRet == 0) {
        parseImageCapabilities(oReply.data(), *pstCap);
    }
    return udwRet;
}

uint32_t CImageOVRA::getImageCapList(uint32_t udwChn, uint32_t udwMode, ImageCapInfoList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // A reply without its list has no entries: 11, as for a count of 0.
    static constexpr OvraCapPaths kPaths{"/OVRA/V1.0/Image/Capabilities?ChannelID=%d",
                                         "/OVRA/V1.0/Channels/%d/Image/Capabilities", "ImageCapabilitiesList",
                                         "ImageCapabilities", KORVAL_E_FIND_END};
    return ovraCapabilityList(*this, OVRA_HERE, kPaths, static_cast<int32_t>(udwChn), udwMode, pstList->udwNum,
                              pstList->pstCapInfo, [](const cJSON *pCap, ImageChnCapInfo &stEntry) {
                                  parseImageCapabilities(pCap, stEntry.stImageCap);
                              });
}

}  // namespace ns_Velkit
