// The display area: what the controller's outputs and inputs can carry, the
// timing of a resolution, image-input modes, the session mode of a wall's
// current scene and the LED output's video type; the LED screen's picture
// settings, point and seam calibration with their files, the screen
// parameter file, board type, gradual brightness and commit.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_download.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

namespace {

constexpr const char *kOutputCapsPath = "/OVRA/V1.0/System/Displayer/Outputs/Capabilities";
constexpr const char *kInputCapsPath = "/OVRA/V1.0/System/Displayer/Inputs/Capabilities";
constexpr const char *kImgInModesPath = "/OVRA/V1.0/System/Displayer/Input/ImageInMode";
constexpr const char *kOutputVideoTypePath = "/OVRA/V1.0/System/Displayer/LED/OutPutVideoType";
constexpr const char *kImagePath = "/OVRA/V1.0/System/Displayer/LED/Image";
constexpr const char *kPointCalStatusPath = "/OVRA/V1.0/System/Displayer/LED/PointCalibration/Status";
constexpr const char *kPointCalCfgPath = "/OVRA/V1.0/System/Displayer/LED/PointCalibration/Config";
constexpr const char *kBrightFilePath = "/OVRA/V1.0/System/Displayer/LED/PointCalibration/BrightFile";
constexpr const char *kChromaFilePath = "/OVRA/V1.0/System/Displayer/LED/PointCalibration/ChromaFile";
constexpr const char *kSeamEnabledPath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Enabled";
constexpr const char *kSeamDisplayModePath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/DisplayMode";
constexpr const char *kSeamPath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration";
constexpr const char *kSeamResetPath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Reset";
constexpr const char *kSeamCommitPath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Commit";
constexpr const char *kSeamRefLinePath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/ReferenceLine";
constexpr const char *kSeamSelectedPath = "/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Selected";
constexpr const char *kScreenParamFilePath = "/OVRA/V1.0/System/Displayer/ScreenParamFile";
constexpr const char *kBoardTypePath = "/OVRA/V1.0/System/Displayer/LED/BoardType";
constexpr const char *kLEDCommitPath = "/OVRA/V1.0/System/Displayer/LED/Commit";
constexpr const char *kBrightGradualPath = "/OVRA/V1.0/System/Displayer/LED/ScreenBrightenGradual";
// The one Type value for which setScreenDisMode adds a PureColor object to its body; with any
// other type the caller's udwColor stays behind.
constexpr uint32_t kPureColor = 1;

// Maps the reply of getZRResolutionAdvancedParameters onto the struct. "Pixets" is spelled that
// way in the JSON keys as well as in the fields, so correcting the strings would change what is
// looked up in the reply.
constexpr OvraField kAdvance[] = {
    OVRA_U32(ZRAdvanceParameters, udwHorizontalTotalPixets, "HorizontalTotalPixets"),
    OVRA_U32(ZRAdvanceParameters, udwHorizontalSyncFrontier, "HorizontalSyncFrontier"),
    OVRA_U32(ZRAdvanceParameters, udwHorizontalSyncWidth, "HorizontalSyncWidth"),
    OVRA_U32(ZRAdvanceParameters, udwHorizontalSyncPolarity, "HorizontalSyncPolarity"),
    OVRA_U32(ZRAdvanceParameters, udwVerticalTotalPixets, "VerticalTotalPixets"),
    OVRA_U32(ZRAdvanceParameters, udwVerticalSyncFrontier, "VerticalSyncFrontier"),
    OVRA_U32(ZRAdvanceParameters, udwVerticalSyncWidth, "VerticalSyncWidth"),
    OVRA_U32(ZRAdvanceParameters, udwVerticalSyncPolarity, "VerticalSyncPolarity"),
};

// One element of VideoOutCapabilitiesInfoList; readCapabilities applies this table to each entry
// it fills.
constexpr OvraField kVideoOutCap[] = {
    OVRA_U32(ZRVideoOutCapInfo, udwVideoOutID, "VideoOutID"),
    OVRA_U32(ZRVideoOutCapInfo, udwMaxWidth, "MaxWidth"),
    OVRA_U32(ZRVideoOutCapInfo, udwMaxHeight, "MaxHeight"),
    OVRA_U32(ZRVideoOutCapInfo, udwMinWidth, "MinWidth"),
    OVRA_U32(ZRVideoOutCapInfo, udwMinHeight, "MinHeight"),
    OVRA_U32(ZRVideoOutCapInfo, udwMaxResolution, "MaxResolution"),
    OVRA_U32(ZRVideoOutCapInfo, udwMaxDataBandwidth, "MaxDataBandwidth"),
};
// The input side needs its own table although the limits look the same as for outputs: the entries
// are bound to ZRVideoInCapInfo and its members, and the ID key differs.
constexpr OvraField kVideoInCap[] = {
    OVRA_U32(ZRVideoInCapInfo, udwVideoInID, "VideoInID"),
    OVRA_U32(ZRVideoInCapInfo, udwMaxWidth, "MaxWidth"),
    OVRA_U32(ZRVideoInCapInfo, udwMaxHeight, "MaxHeight"),
    OVRA_U32(ZRVideoInCapInfo, udwMaxDataBandwidth, "MaxDataBandwidth"),
    OVRA_U32(ZRVideoInCapInfo, udwMinWidth, "MinWidth"),
    OVRA_U32(ZRVideoInCapInfo, udwMinHeight, "MinHeight"),
    OVRA_U32(ZRVideoInCapInfo, udwMaxResolution, "MaxResolution"),
};

// Width and Height are flat members of ZRImgInModeInfo but sit in a nested object in the JSON. The
// split into tables makes that nesting, so moving a row to another table moves its key in the
// message.
constexpr OvraField kSpecialResolution[] = {
    OVRA_U32(ZRImgInModeInfo, udwWidth, "Width"),
    OVRA_U32(ZRImgInModeInfo, udwHeight, "Height"),
};
// Also flat members that the JSON nests. Unlike kAdvance it has no polarity rows, so timings
// copied from ZRAdvanceParameters lose the two polarities here.
constexpr OvraField kImgAdvanced[] = {
    OVRA_U32(ZRImgInModeInfo, udwHorizontalTotalPixets, "HorizontalTotalPixets"),
    OVRA_U32(ZRImgInModeInfo, udwHorizontalSyncFrontier, "HorizontalSyncFrontier"),
    OVRA_U32(ZRImgInModeInfo, udwHorizontalSyncWidth, "HorizontalSyncWidth"),
    OVRA_U32(ZRImgInModeInfo, udwVerticalTotalPixets, "VerticalTotalPixets"),
    OVRA_U32(ZRImgInModeInfo, udwVerticalSyncFrontier, "VerticalSyncFrontier"),
    OVRA_U32(ZRImgInModeInfo, udwVerticalSyncWidth, "VerticalSyncWidth"),
};
// The advanced object goes whatever AdvancedParametersEffect says.
constexpr OvraField kImgInMode[] = {
    OVRA_U32(ZRImgInModeInfo, udwVideoInputID, "VideoInputID"),
    OVRA_U32(ZRImgInModeInfo, udwImageInMode, "ImageInMode"),
    OVRA_OBJ(ZRImgInModeInfo, "SpecialResolution", kSpecialResolution),
    OVRA_U32(ZRImgInModeInfo, udwFrameRate, "FrameRate"),
    OVRA_I32(ZRImgInModeInfo, dwAdvancedParametersEffect, "AdvancedParametersEffect"),
    OVRA_OBJ(ZRImgInModeInfo, "AdvancedParameters", kImgAdvanced),
};

// Used by both the setter and the getter of the image settings, so a row added or renamed here
// changes what is sent and what is read at once.
constexpr OvraField kImage[] = {
    OVRA_U32(ZRLEDImageCfg, udwContrast, "Contrast"),
    OVRA_U32(ZRLEDImageCfg, udwSaturation, "Saturation"),
    OVRA_U32(ZRLEDImageCfg, udwColorMode, "ColorMode"),
    OVRA_U32(ZRLEDImageCfg, udwBrightness, "Brightness"),
};
// Shared by setPointCalCfg and getPointCalCfg, which keeps the two directions on the same keys.
constexpr OvraField kPointCalCfg[] = {
    OVRA_U32(ZRPointCalCfg, udwEnabled, "Enabled"),
    OVRA_U32(ZRPointCalCfg, udwType, "Type"),
};
// One seam as setZRSeamCal writes it into SeamInfoList: two end points and the ratio that goes
// with them.
constexpr OvraField kSeam[] = {
    OVRA_U32(ZRSeamInfo, udwStartX, "StartX"),   OVRA_U32(ZRSeamInfo, udwStartY, "StartY"),
    OVRA_U32(ZRSeamInfo, udwEndX, "EndX"),       OVRA_U32(ZRSeamInfo, udwEndY, "EndY"),
    OVRA_U32(ZRSeamInfo, udwSeamRatio, "SeamRatio"),
};
// Enabled is signed in this struct while the coordinates are unsigned, hence the different row
// macros; the macro has to follow the member's type.
constexpr OvraField kRefLine[] = {
    OVRA_I32(ZRReflineInfo, dwEnabled, "Enabled"),
    OVRA_U32(ZRReflineInfo, udwX, "X"),
    OVRA_U32(ZRReflineInfo, udwY, "Y"),
};
// Picks a seam by its two end points alone, with the same four keys as kSeam but no ratio.
constexpr OvraField kSelectedSeam[] = {
    OVRA_U32(ZRSelectedSeamInfo, udwStartX, "StartX"),
    OVRA_U32(ZRSelectedSeamInfo, udwStartY, "StartY"),
    OVRA_U32(ZRSelectedSeamInfo, udwEndX, "EndX"),
    OVRA_U32(ZRSelectedSeamInfo, udwEndY, "EndY"),
};
// The step values that kBrightGradual nests under "Manual"; in the struct they lie beside Mode.
constexpr OvraField kGradualManual[] = {
    OVRA_U32(ZRScrnBrightGradualCfg, udwLightUpTimeStep, "LightUpTimeStep"),
    OVRA_U32(ZRScrnBrightGradualCfg, udwLightUpStep, "LightUpStep"),
};
// The values that kBrightGradual nests under "Intelligent", again flat members of the same struct.
constexpr OvraField kGradualIntelligent[] = {
    OVRA_U32(ZRScrnBrightGradualCfg, udwRegion, "Region"),
    OVRA_U32(ZRScrnBrightGradualCfg, udwPowerOffDuration, "PowerOffDuration"),
};
// Both groups go whatever Mode says.
constexpr OvraField kBrightGradual[] = {
    OVRA_U32(ZRScrnBrightGradualCfg, udwEnabled, "Enabled"),
    OVRA_U32(ZRScrnBrightGradualCfg, udwMode, "Mode"),
    OVRA_OBJ(ZRScrnBrightGradualCfg, "Manual", kGradualManual),
    OVRA_OBJ(ZRScrnBrightGradualCfg, "Intelligent", kGradualIntelligent),
};

// The capabilities of the outputs or inputs: the count on entry is the
// capacity of the caller's array; a device with more answers 130 and the
// count it needs, and the count never claims more entries than were filled.
template <size_t N, typename Entry>
uint32_t readCapabilities(const cJSON *pData, const char *pszCountKey, const char *pszListKey,
                          const OvraField (&fields)[N], uint32_t &udwNum, Entry *pEntries)
{
    // Starts at 0 because the lookup's result is ignored: a reply in which no count is found is
    // then handled as a device with no entries.
    uint32_t udwDevice = 0;
    (void)CJsonFunc::GetUIntByKey(pData, pszCountKey, udwDevice);
    // A null array counts as room for nothing, whatever udwNum says. A caller can therefore pass
    // null first to learn the size: with 4 entries on the device it gets the need-more answer and
    // udwNum = 4.
    const uint32_t udwCapacity = pEntries != nullptr ? udwNum : 0;
    if (udwDevice > udwCapacity) {
        KLOG_ERR("need more memory,need size:%d, real size:%d", static_cast<int>(udwDevice),
                 static_cast<int>(udwCapacity));
        // The needed count replaces the caller's capacity, and no entry is written. With room for
        // 2 and 4 on the device, udwNum goes from 2 to 4, and the caller can allocate that many
        // and ask again.
        udwNum = udwDevice;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const cJSON *pList = jsonMember(pData, pszListKey);
    // The announced count and the real list length may differ, so the smaller one wins. An
    // announced 4 with 3 elements fills 3; an announced 4 with 6 elements fills 4, which the check
    // above has already shown to fit.
    const uint32_t n = std::min(ovraArraySize(pList), udwDevice);
    udwNum = n;
    // pEntries can be null here only when the device announced 0, and then n is 0 as well.
    ovraReadObjects(pList, pEntries, n,
                    [&fields](const cJSON *pItem, Entry &e, uint32_t) { (void)ovraReadRecord(pItem, fields, e); });
    return 0;
}

// The calibration file of the whole screen, one output, one card, or one
// card of one output.
std::string calibrationPath(const char *pszBase, uint32_t udwVideoOutID, uint32_t udwCardID)
{
    // Room is ample: the longer base path has 59 characters, and both query parameters with
    // ten-digit IDs bring it to 106.
    char szPath[256];
    // KORVAL_ZR_LED_ID_NONE means that the caller does not narrow by that ID. The parameter is
    // then left out of the query instead of being sent with the marker value.
    if (udwVideoOutID == KORVAL_ZR_LED_ID_NONE && udwCardID == KORVAL_ZR_LED_ID_NONE) {
        std::snprintf(szPath, sizeof(szPath), "%s", pszBase);
    } else if (udwVideoOutID == KORVAL_ZR_LED_ID_NONE) {
        std::snprintf(szPath, sizeof(szPath), "%s?ReceiveCardID=%u", pszBase, udwCardID);
    } else if (udwCardID == KORVAL_ZR_LED_ID_NONE) {
        std::snprintf(szPath, sizeof(szPath), "%s?VideoOutID=%u", pszBase, udwVideoOutID);
    } else {
        // Output 2 with card 5 gives "?VideoOutID=2&ReceiveCardID=5" after the base path. The
        // separator changes from ? to & for the second parameter, which is why each combination
        // has its own format.
        std::snprintf(szPath, sizeof(szPath), "%s?VideoOutID=%u&ReceiveCardID=%u", pszBase, udwVideoOutID,
                      udwCardID);
    }
    // Returned as a std::string, so the text is copied out of the local buffer before that goes
    // away.
    return szPath;
}

// Hand-built: one key from the argument, no record behind it.
cJSON *oneValue(const char *pszKey, double dValue)
{
    // The caller owns the returned tree, and null means that it could not be built. The setters in
    // this file pass the result on to OVRA_SEND_JSON without freeing it afterwards. The double
    // holds every 32-bit value exactly, signed or unsigned, so no caller loses digits.
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot != nullptr && cJSON_AddNumberToObject(pRoot, pszKey, dValue) == nullptr) {
        // An object without its key must not get out: it would be sent as a body that names no
        // value.
        cJSON_Delete(pRoot);
        return nullptr;
    }
    return pRoot;
}

}  // namespace

// ---- capabilities and image modes ----------------------------------------------------------

uint32_t CDisplayOVRA::getZRResolutionAdvancedParameters(const ZRResolutionInfo *pstResolutionInfo,
                                                         ZRAdvanceParameters *pstAdvanceParameters)
{
    if (pstResolutionInfo == nullptr || pstAdvanceParameters == nullptr) {
        return ovraNullArgument(nullptr, "pstResolutionInfo", OVRA_HERE);
    }
    char szPath[256];
    // The resolution is the whole query, and the three numbers go out unscaled: 1920 x 1080 at 60
    // becomes "?Width=1920&Height=1080&FrameRate=60".
    std::snprintf(szPath, sizeof(szPath),
                  "/OVRA/V1.0/System/Displayer/ResolutionAdvancedParameters?Width=%u&Height=%u&FrameRate=%u",
                  pstResolutionInfo->udwWidth, pstResolutionInfo->udwHeight, pstResolutionInfo->udwFrameRate);
    return OVRA_GET_RECORD(szPath, kAdvance, *pstAdvanceParameters);
}

// udwVideoOutNum works both ways: the capacity of pstVideoOutCapInfoList on entry, the number
// filled or needed on return. It has to be set before each call, since the previous one overwrote
// it.
uint32_t CDisplayOVRA::getZROutputChlsCap(ZROutputChlCapInfo *pstCapInfo)
{
    if (pstCapInfo == nullptr) {
        return ovraNullArgument(pstCapInfo, "pstZROutputChlCapInfo", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kOutputCapsPath, "", oReply, OVRA_HERE);
    // A failed request returns before readCapabilities runs, so the caller's count and array keep
    // their values.
    if (udwRet != 0) {
        return udwRet;
    }
    // The entries are read out of the tree held by oReply, so the reply has to stay in scope until
    // this call is done.
    return readCapabilities(oReply.data(), "VideoOutNum", "VideoOutCapabilitiesInfoList", kVideoOutCap,
                            pstCapInfo->udwVideoOutNum, pstCapInfo->pstVideoOutCapInfoList);
}

// Follows getZROutputChlsCap with the input path, keys and table; the same in and out rule holds
// for udwVideoInNum.
uint32_t CDisplayOVRA::getZRInputChlsCap(ZRInputChlCapInfo *pstCapInfo)
{
    if (pstCapInfo == nullptr) {
        return ovraNullArgument(pstCapInfo, "pstZRInputChlCapInfo", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kInputCapsPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return readCapabilities(oReply.data(), "VideoInNum", "VideoInCapabilitiesInfoList", kVideoInCap,
                            pstCapInfo->udwVideoInNum, pstCapInfo->pstVideoInCapInfoList);
}

// Keeps the capacity rule of readCapabilities but tests in another order: the count is compared
// first, and the array pointer is looked at only once there is a list to copy.
uint32_t CDisplayOVRA::getZRChlImgInModeCfg(ZRImgInModeInfoList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(pstList, "pstImgInModeInfoList", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kImgInModesPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwDevice = 0;
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwDevice);
    if (udwDevice == 0) {
        return 0;
    }
    // Compares with udwNum alone, before the array is known to exist. Room for 1 and 3 modes on
    // the device gives the need-more answer with udwNum = 3.
    if (udwDevice > pstList->udwNum) {
        KLOG_ERR("need more memory,need size:%d, real size:%d", static_cast<int>(udwDevice),
                 static_cast<int>(pstList->udwNum));
        pstList->udwNum = udwDevice;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const cJSON *pModes = jsonMember(oReply.data(), "ImageInModeInfoList");
    if (pModes == nullptr) {
        return 0;
    }
    // A large enough udwNum with no array behind it ends here. The answer is the same as for too
    // little room, so a caller handles both by allocating udwDevice entries.
    if (pstList->pstImgInModeInfoList == nullptr) {
        KLOG_ERR("pstImgInModeInfoList is NULL:%p", static_cast<void *>(nullptr));
        pstList->udwNum = udwDevice;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    // Bounded by the list as well as by the announced number, which is no greater than the
    // caller's capacity at this point.
    const uint32_t n = std::min(ovraArraySize(pModes), udwDevice);
    pstList->udwNum = n;
    ovraReadObjects(pModes, pstList->pstImgInModeInfoList, n, [](const cJSON *pItem, ZRImgInModeInfo &e, uint32_t) {
        (void)ovraReadRecord(pItem, kImgInMode, e);
    });
    return 0;
}

uint32_t CDisplayOVRA::modifyZRChlImgInModeCfg(const ZRImgInModeInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(pstInfo, "pstImgInModeInfo", OVRA_HERE);
    }
    char szPath[128];
    // The input ID goes out twice, in the path and as VideoInputID in the body through kImgInMode.
    // Both come from the same member, so they cannot disagree.
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/Input/%u/ImageInMode", pstInfo->udwVideoInputID);
    return OVRA_SEND_RECORD(OvraVerb::Put, szPath, kImgInMode, *pstInfo, true, 0);
}

uint32_t CDisplayOVRA::setCurSceneSessionMode(uint32_t udwTVWallID, uint32_t udwSessionMode, uint32_t *pudwLastChange)
{
    // The change number is not optional here: a null pointer is refused before anything is sent.
    OVRA_REQUIRE(pudwLastChange);
    char szPath[128];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/TVWalls/%u/CurrentScene/SessionMode",
                  udwTVWallID);
    OvraReply oReply;
    // The reply is asked for because it carries LastChange. That is read only on success, so after
    // a failure the caller's value is unchanged.
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Put, szPath, oneValue("SessionMode", udwSessionMode), true, &oReply);
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "LastChange", *pudwLastChange);
    }
    return udwRet;
}

// Sends {"Type":n}, and for type 1 also a nested {"PureColor":{"Color":c}}.
uint32_t CDisplayOVRA::setScreenDisMode(const ZRDisplayParam *pstDisplayParam)
{
    OVRA_REQUIRE(pstDisplayParam);
    cJSON *pRoot = oneValue("Type", pstDisplayParam->udwType);
    if (pRoot != nullptr && pstDisplayParam->udwType == kPureColor) {
        // pColor belongs to pRoot as soon as it is added, so deleting the root below frees both
        // and pColor must not be deleted on its own.
        cJSON *pColor = cJSON_AddObjectToObject(pRoot, "PureColor");
        if (pColor == nullptr || cJSON_AddNumberToObject(pColor, "Color", pstDisplayParam->udwColor) == nullptr) {
            cJSON_Delete(pRoot);
            // Null marks the body as failed. Without it the deleted tree would be handed to the
            // send, and with a half-built tree the device would get type 1 without its color.
            pRoot = nullptr;
        }
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kOutputVideoTypePath, pRoot, true, nullptr);
}

// ---- picture settings and point calibration ------------------------------------------------

OVRA_ROUTE_PUT(CDisplayOVRA, setZRLEDImageCfg, ZRLEDImageCfg, kImagePath, kImage, true)
OVRA_ROUTE_GET(CDisplayOVRA, getZRLEDImageCfg, ZRLEDImageCfg, kImagePath, kImage)

uint32_t CDisplayOVRA::setZRPointCalStatus(uint32_t udwStatus)
{
    // The status goes out as given; no range is checked on this side.
    return OVRA_SEND_JSON(OvraVerb::Put, kPointCalStatusPath, oneValue("Status", udwStatus), true, nullptr);
}

uint32_t CDisplayOVRA::getZRPointCalStatus(uint32_t *pudwStatus)
{
    OVRA_REQUIRE(pudwStatus);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kPointCalStatusPath, "", oReply, OVRA_HERE);
    // *pudwStatus is touched only after a successful request, so a caller that ignores the return
    // code sees its own earlier value.
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "Status", *pudwStatus);
    }
    return udwRet;
}

// These macro lines are the whole definition of the two methods: struct, path and field table are
// all they take, so a change to the message is made in the table.
OVRA_ROUTE_PUT(CDisplayOVRA, setPointCalCfg, ZRPointCalCfg, kPointCalCfgPath, kPointCalCfg, true)
OVRA_ROUTE_GET(CDisplayOVRA, getPointCalCfg, ZRPointCalCfg, kPointCalCfgPath, kPointCalCfg)

uint32_t CDisplayOVRA::setZRPointCalBrightFile(const std::string &strFilePath, uint32_t udwVideoOutID,
                                               uint32_t udwCardID)
{
    // The two IDs choose whose file is replaced: the whole screen, an output, a card, or a card of
    // an output. strFilePath names the local file.
    const std::string strPath = calibrationPath(kBrightFilePath, udwVideoOutID, udwCardID);
    return ovraPostFile(*this, strPath.c_str(), strFilePath.c_str(), OVRA_HERE);
}

uint32_t CDisplayOVRA::getZRPointCalBrightFile(const std::string &strFilePath, uint32_t udwVideoOutID,
                                               uint32_t udwCardID)
{
    // Built by the same helper from the same base as the upload, so an ID pair that stored a
    // brightness file also fetches it.
    const std::string strPath = calibrationPath(kBrightFilePath, udwVideoOutID, udwCardID);
    // strFilePath is the destination here, and CHttp::kDeviceFileLimit is passed as the bound for
    // the download.
    return ovraDownloadFile(*this, strPath.c_str(), strFilePath, CHttp::kDeviceFileLimit, OVRA_HERE);
}

uint32_t CDisplayOVRA::setPointCalChromaFile(const std::string &strFilePath, uint32_t udwVideoOutID,
                                             uint32_t udwCardID)
{
    // Differs from the brightness upload only in the base path; the rules for the two IDs are the
    // same.
    const std::string strPath = calibrationPath(kChromaFilePath, udwVideoOutID, udwCardID);
    return ovraPostFile(*this, strPath.c_str(), strFilePath.c_str(), OVRA_HERE);
}

uint32_t CDisplayOVRA::getPointCalChromaFile(const std::string &strFilePath, uint32_t udwVideoOutID,
                                             uint32_t udwCardID)
{
    // Uses the chroma base path, so it mirrors setPointCalChromaFile for equal IDs.
    const std::string strPath = calibrationPath(kChromaFilePath, udwVideoOutID, udwCardID);
    return ovraDownloadFile(*this, strPath.c_str(), strFilePath, CHttp::kDeviceFileLimit, OVRA_HERE);
}

// ---- seam calibration ----------------------------------------------------------------------

uint32_t CDisplayOVRA::setZRSeamCalEnabled(int32_t dwEnabled, ZRIDAndLastChange *pstIDAndLastChange)
{
    // The result struct is required even from a caller with no interest in it, since the reply is
    // read straight into it.
    OVRA_REQUIRE(pstIDAndLastChange);
    OvraReply oReply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Put, kSeamEnabledPath, oneValue("Enabled", dwEnabled), true, &oReply);
    // Both the change number and the ID come from the reply, and a failed request leaves the
    // struct as it was.
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "LastChange", pstIDAndLastChange->udwLastChange);
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "ID", pstIDAndLastChange->udwID);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::getZRSeamCalEnabled(int32_t *pdwEnabled)
{
    if (pdwEnabled == nullptr) {
        return ovraNullArgument(pdwEnabled, "pbEnabled", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kSeamEnabledPath, "", oReply, OVRA_HERE);
    // Read with the signed getter because the flag is an int32_t here, as it is in
    // setZRSeamCalEnabled.
    if (udwRet == 0) {
        (void)CJsonFunc::GetINT32(oReply.data(), "Enabled", *pdwEnabled);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::setZRSeamCalDisplayMode(uint32_t udwDisplayMode)
{
    return OVRA_SEND_JSON(OvraVerb::Put, kSeamDisplayModePath, oneValue("DisplayMode", udwDisplayMode), true,
                          nullptr);
}

uint32_t CDisplayOVRA::getZRSeamCalDisplayMode(uint32_t *pudwDisplayMode)
{
    OVRA_REQUIRE(pudwDisplayMode);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kSeamDisplayModePath, "", oReply, OVRA_HERE);
    // Written only on success, like the other single-value getters of this area.
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "DisplayMode", *pudwDisplayMode);
    }
    return udwRet;
}

// Sends the whole list in one body, a Num and a SeamInfoList array. A count of 0 is allowed
// without an array and sends Num 0 with an empty list.
uint32_t CDisplayOVRA::setZRSeamCal(const ZRSeamInfoList *pstSeamInfoList)
{
    OVRA_REQUIRE(pstSeamInfoList);
    // A count without its array could only be read through null.
    if (pstSeamInfoList->udwNum != 0 && pstSeamInfoList->pstSeamInfoList == nullptr) {
        return ovraNullArgument(pstSeamInfoList->pstSeamInfoList, "pstSeamInfoList->pstSeamInfoList", OVRA_HERE);
    }
    cJSON *pRoot = oneValue("Num", pstSeamInfoList->udwNum);
    // Any nonzero result while filling the array drops the entire body, so Num is not sent with a
    // list that was cut short. Deleting the root frees the array and the items already attached.
    if (pRoot != nullptr &&
        ovraAddObjects(cJSON_AddArrayToObject(pRoot, "SeamInfoList"), pstSeamInfoList->pstSeamInfoList,
                       pstSeamInfoList->udwNum, [](cJSON *pItem, const ZRSeamInfo &e) {
                           (void)ovraWriteRecord(pItem, kSeam, e, 0);
                       }) != 0) {
        cJSON_Delete(pRoot);
        pRoot = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kSeamPath, pRoot, true, nullptr);
}

uint32_t CDisplayOVRA::resetSeamCal()
{
    // The path alone says what to do; no value travels with it, and nothing is kept on this side.
    return ovraPutWithoutBody(*this, kSeamResetPath, OVRA_HERE);
}

uint32_t CDisplayOVRA::commitSeamCal()
{
    // Takes no arguments and has its own path, separate from commitLEDCfg, which sends a commit
    // type to the LED path.
    return ovraPutWithoutBody(*this, kSeamCommitPath, OVRA_HERE);
}

// Both are sent as single records, one reference line and one selected seam, in contrast to the
// list that setZRSeamCal sends.
OVRA_ROUTE_PUT(CDisplayOVRA, setZRSeamCalRefLine, ZRReflineInfo, kSeamRefLinePath, kRefLine, true)
OVRA_ROUTE_PUT(CDisplayOVRA, setZRSeamCalSelected, ZRSelectedSeamInfo, kSeamSelectedPath, kSelectedSeam, true)

// ---- screen parameter file, board type, gradual brightness, commit -------------------------

uint32_t CDisplayOVRA::getZRScreenParmFile(const std::string &strFilePath)
{
    // One file for the whole screen: there are no output or card IDs, so the path is used as it
    // stands and calibrationPath is not involved.
    return ovraDownloadFile(*this, kScreenParamFilePath, strFilePath, CHttp::kDeviceFileLimit, OVRA_HERE);
}

uint32_t CDisplayOVRA::setZRScreenParmFile(const std::string &strFilePath)
{
    // Uploads to the same path that getZRScreenParmFile downloads from.
    return ovraPostFile(*this, kScreenParamFilePath, strFilePath.c_str(), OVRA_HERE);
}

uint32_t CDisplayOVRA::getLEDBoardType(uint32_t *pudwType)
{
    if (pudwType == nullptr) {
        return ovraNullArgument(pudwType, "pudwLEDBoardType", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kBoardTypePath, "", oReply, OVRA_HERE);
    // The type is stored only when the request succeeded.
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "Type", *pudwType);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::setLEDBoardType(uint32_t udwType)
{
    return OVRA_SEND_JSON(OvraVerb::Put, kBoardTypePath, oneValue("Type", udwType), true, nullptr);
}

uint32_t CDisplayOVRA::commitLEDCfg(uint32_t udwCommitType)
{
    // The commit type uses the key "Type", as the board type and the video type do; only the path
    // tells these bodies apart.
    return OVRA_SEND_JSON(OvraVerb::Put, kLEDCommitPath, oneValue("Type", udwCommitType), true, nullptr);
}

// One table serves both directions. A caller that wants to change a single value should read the
// settings first, because the setter sends every row, the nested groups included.
OVRA_ROUTE_PUT(CDisplayOVRA, setScrnBrightGradualCfg, ZRScrnBrightGradualCfg, kBrightGradualPath, kBrightGradual, true)
OVRA_ROUTE_GET(CDisplayOVRA, getScrnBrightGradualCfg, ZRScrnBrightGradualCfg, kBrightGradualPath, kBrightGradual)

}  // namespace ns_Velkit
