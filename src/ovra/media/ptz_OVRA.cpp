#include "src/ovra/media/ptz_OVRA.h"

#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_cap_list.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
constexpr int32_t kPatrolPointType = 0x0602;  // every point of a patrol goes to a preset

// ---- descriptions of the records ---------------------------------------------

constexpr OvraField kZoomArea[] = {
    OVRA_U32(ZoomAreaInfo, udwCenterPointX, "CenterPointX"), OVRA_U32(ZoomAreaInfo, udwCenterPointY, "CenterPointY"),
    OVRA_U32(ZoomAreaInfo, udwLengthX, "LengthX"),           OVRA_U32(ZoomAreaInfo, udwLengthY, "LengthY"),
    OVRA_U32(ZoomAreaInfo, udwWidth, "Width"),               OVRA_U32(ZoomAreaInfo, udwHeight, "Height"),
};
constexpr OvraField kOrientation[] = {OVRA_I32(OrientationInfo, dwDirection, "Direction")};
constexpr OvraField kPTPosition[] = {
    OVRA_FLOAT(PTPositionInfo, fLongitude, "Longitude"),
    OVRA_FLOAT(PTPositionInfo, fLatitude, "Latitude"),
};
struct ZoomRatio {
    float fZoomRatio;
};
constexpr OvraField kZoomRatio[] = {OVRA_FLOAT(ZoomRatio, fZoomRatio, "ZoomRatio")};
constexpr OvraField kLensAngle[] = {
    OVRA_FLOAT(LensAngleInfo, fHorizontalAngle, "HorizontalAngle"),
    OVRA_FLOAT(LensAngleInfo, fVerticalAngle, "VerticalAngle"),
};

// FocusPos goes out as the 16-bit field widened with its sign.
// Hand-built (custom line of the tables): a 16-bit field widened with its sign.
uint32_t writeSignedShort(cJSON *pObj, const char *pszKey, const void *pField, uint32_t)
{
    int16_t wValue = 0;
    std::memcpy(&wValue, pField, sizeof(wValue));
    return cJSON_AddNumberToObject(pObj, pszKey, static_cast<double>(wValue)) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}
constexpr OvraCustom kSignedShort{nullptr, &writeSignedShort};
constexpr OvraField kZoomFocusRead[] = {
    OVRA_I32(KORVAL_ZOOM_FOCUS_POS_S, dwZoomPos, "ZoomPos"),
    OVRA_U16(KORVAL_ZOOM_FOCUS_POS_S, uwFocusPos, "FocusPos"),
    OVRA_U32(KORVAL_ZOOM_FOCUS_POS_S, udwFocusCorrectPara, "FocusCorrectPara"),
    OVRA_U32(KORVAL_ZOOM_FOCUS_POS_S, udwNotTriggerFocus, "NotTriggerFocus"),
};
constexpr OvraField kZoomFocusWrite[] = {
    OVRA_I32(KORVAL_ZOOM_FOCUS_POS_S, dwZoomPos, "ZoomPos"),
    OVRA_CUSTOM(KORVAL_ZOOM_FOCUS_POS_S, uwFocusPos, "FocusPos", kSignedShort),
    OVRA_U32(KORVAL_ZOOM_FOCUS_POS_S, udwFocusCorrectPara, "FocusCorrectPara"),
    OVRA_U32(KORVAL_ZOOM_FOCUS_POS_S, udwNotTriggerFocus, "NotTriggerFocus"),
};
constexpr OvraField kTopLeft[] = {
    OVRA_U32(PTZAreaFocusInfo, udwTopLeftX, "X"),
    OVRA_U32(PTZAreaFocusInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kBotRight[] = {
    OVRA_U32(PTZAreaFocusInfo, udwBotRightX, "X"),
    OVRA_U32(PTZAreaFocusInfo, udwBotRightY, "Y"),
};
constexpr OvraField kAreaFocus[] = {
    OVRA_OBJ(PTZAreaFocusInfo, "TopLeft", kTopLeft),
    OVRA_OBJ(PTZAreaFocusInfo, "BotRight", kBotRight),
};

constexpr OvraField kPresetCount[] = {OVRA_I32(PresetListV30, udwNum, "Nums")};
constexpr OvraField kPreset[] = {
    OVRA_I32(PresetInfo, dwID, "ID"),
    OVRA_TEXT(PresetInfo, szName, "Name"),
};

constexpr OvraField kPatrolHead[] = {
    OVRA_I32(CruiseInfo, udwID, "ID"),
    OVRA_TEXT(CruiseInfo, szName, "Name"),
    OVRA_I32(CruiseInfo, udwNum, "Num"),
};
constexpr OvraField kPatrolPointRead[] = {
    OVRA_I32(CruiseAction, udwID, "ID"),
    OVRA_I32(CruiseAction, udwPara1, "Para1"),
    OVRA_I32(CruiseAction, udwPresetID, "PresetID"),
    OVRA_I32(CruiseAction, udwDuration, "Duration"),
};
constexpr OvraField kPatrolPointWrite[] = {
    OVRA_I32(CruiseAction, udwID, "ID"),
    OVRA_CONST_NUMBER("Type", kPatrolPointType),
    OVRA_I32(CruiseAction, udwPara1, "Para1"),
    OVRA_I32(CruiseAction, udwPresetID, "PresetID"),
    OVRA_I32(CruiseAction, udwDuration, "Duration"),
};
constexpr OvraField kPatrolCount[] = {OVRA_I32(CruiseList, udwNum, "Num")};

constexpr OvraField kTrackCount[] = {OVRA_I32(TrackCruiseList, udwNum, "Num")};
constexpr OvraField kTrack[] = {
    OVRA_U32(TrackCruiseInfoV30, udwID, "ID"),
    OVRA_TEXT(TrackCruiseInfoV30, szName, "Name"),
};
constexpr OvraField kTrackStatus[] = {
    OVRA_I32(TrackStatus, dwStatus, "Status"),
    OVRA_I32(TrackStatus, dwID, "ID"),
};

constexpr OvraField kPTZCap[] = {
    OVRA_U32(PTZCapInfo, udwIsSupportPTZ, "IsSupportPTZ"),
    OVRA_U32(PTZCapInfo, udwIsSupportRecordPatrol, "IsSupportRecordPatrol"),
};
constexpr OvraField kGuard[] = {
    OVRA_U32(PTZGuardInfo, udwEnabled, "Enabled"),
    OVRA_U32(PTZGuardInfo, udwMode, "Mode"),
    OVRA_U32(PTZGuardInfo, udwParam, "Param"),
    OVRA_U32(PTZGuardInfo, udwTime, "Time"),
};

// ---- small steps ---------------------------------------------------------------

// A request without a reply to read.
uint32_t send(COvraBase &oBase, OvraVerb enVerb, const char *pszPath, const std::string &strBody,
              const OvraCallSite &site)
{
    OvraReply oReply;
    return ovraAreaCall(oBase, enVerb, pszPath, strBody, oReply, site);
}

// A request whose body is the record, printed formatted.
template <size_t N, typename Rec>
uint32_t sendRecord(COvraBase &oBase, OvraVerb enVerb, const char *pszPath, const OvraField (&fields)[N],
                    const Rec &rec, const OvraCallSite &site)
{
    return ovraSendRecord(oBase, enVerb, pszPath, fields, rec, true, 0, site);
}

uint32_t arraySize(const cJSON *pArray)
{
    int n = cJSON_GetArraySize(pArray);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

uint32_t minOf(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// The entries of a list up to the limit (never more than it holds), each
// handed to fn with its index; the first failure ends the walk.
template <typename Fn>
uint32_t forEachEntry(const cJSON *pList, uint32_t udwLimit, Fn fn)
{
    const uint32_t udwFill = minOf(udwLimit, arraySize(pList));
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwFill; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem == nullptr) {
            continue;
        }
        const uint32_t udwRet = fn(pItem, i);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// The list node of a reply: an array item of that name, or null.
const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *pItem = pObj != nullptr ? jsonMember(pObj, pszKey) : nullptr;
    return cJSON_IsArray(pItem) ? pItem : nullptr;
}

// GET a list: its count read into the record, then its array, which a reply
// must carry ("<key> is NULL", 204, logged as the calling method).
template <size_t N, typename Rec>
uint32_t getCountedList(COvraBase &oBase, const char *pszPath, const OvraField (&count)[N], Rec &rec,
                        const char *pszListKey, OvraReply &oReply, const cJSON *&pList, const OvraCallSite &site)
{
    uint32_t udwRet = ovraAreaCall(oBase, OvraVerb::Get, pszPath, std::string(), oReply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    ovraReadRecord(oReply.data(), count, rec);
    pList = arrayOf(oReply.data(), pszListKey);
    if (pList == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s is NULL", pszListKey);
        return KORVAL_E_JSON_NODE;
    }
    return 0;
}

// The speed's place in the body of a move, by the command's code.
struct MoveParams {
    int32_t dwPara1 = 0;
    int32_t dwPara2 = 0;
    int32_t dwPara3 = 0;
};

MoveParams placeSpeed(int32_t dwCmd, int32_t dwSpeed)
{
    MoveParams st;
    switch (dwCmd) {
    case 0x0502:  // pan
    case 0x0504:
    case 0x1801:
        st.dwPara1 = dwSpeed;
        break;
    case 0x0402:  // tilt
    case 0x0404:
        st.dwPara2 = dwSpeed;
        break;
    case 0x0702:  // diagonals: pan and tilt together
    case 0x0704:
    case 0x0802:
    case 0x0804:
        st.dwPara1 = dwSpeed;
        st.dwPara2 = dwSpeed;
        break;
    case 0x0202:  // focus
    case 0x0204:
    case 0x0302:  // zoom
    case 0x0304:
        st.dwPara3 = dwSpeed;
        break;
    default:  // stops, auxiliary and pass-through commands carry no speed
        break;
    }
    return st;
}

}  // namespace

#define PTZ_REQUIRE(p)              \
    do {                            \
        if ((p) == nullptr) {       \
            return KORVAL_E_INVALID_PARAM; \
        }                           \
    } while (0)

// ---- movement and positions -------------------------------------------------------

uint32_t CPtzOVRA::ctrlPTZMove(int32_t dwChn, int32_t dwCmd, int32_t dwSpeed)
{
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/PTZCtrl", dwChn);
    struct Move {
        int32_t dwCmd;
        MoveParams stParams;
    } stMove{dwCmd, placeSpeed(dwCmd, dwSpeed)};
    constexpr OvraField kMove[] = {
        OVRA_I32(Move, dwCmd, "PTZCmd"),
        OVRA_I32(Move, stParams.dwPara1, "Para1"),
        OVRA_I32(Move, stParams.dwPara2, "Para2"),
        OVRA_I32(Move, stParams.dwPara3, "Para3"),
    };
    return sendRecord(*this, OvraVerb::Put, szPath, kMove, stMove, OVRA_HERE);
}

cJSON *CPtzOVRA::buildPTZAreaJson(const ZoomAreaInfo &stZoomAreaInfo)
{
    cJSON *pObj = cJSON_CreateObject();
    if (pObj != nullptr && ovraWriteRecord(pObj, kZoomArea, stZoomAreaInfo) != 0) {
        cJSON_Delete(pObj);
        pObj = nullptr;
    }
    return pObj;
}

uint32_t CPtzOVRA::sendArea(const char *pszPath, const ZoomAreaInfo *pstZoomAreaInfo, const OvraCallSite &site)
{
    PTZ_REQUIRE(pstZoomAreaInfo);
    cJSON *pObj = buildPTZAreaJson(*pstZoomAreaInfo);
    std::string strBody;
    bool bPrinted = pObj != nullptr && ovraPrintJson(pObj, true, strBody);
    cJSON_Delete(pObj);
    if (!bPrinted) {
        return KORVAL_E_NO_MEMORY;
    }
    return send(*this, OvraVerb::Put, pszPath, strBody, site);
}

uint32_t CPtzOVRA::ptz3DPosition(int32_t dwChn, const ZoomAreaInfo *pstZoomAreaInfo)
{
    return sendArea(OvraPath<kPathSize>("/OVRA/V1.0/Channels/%d/PTZ/Position3D", dwChn), pstZoomAreaInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::ptzAreaZoomIn(int32_t dwChn, const ZoomAreaInfo *pstZoomAreaInfo)
{
    return sendArea(OvraPath<kPathSize>("/OVRA/V1.0/Channels/%d/PTZ/AreaZoomIn", dwChn), pstZoomAreaInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::ptzAreaZoomOut(int32_t dwChn, const ZoomAreaInfo *pstZoomAreaInfo)
{
    return sendArea(OvraPath<kPathSize>("/OVRA/V1.0/Channels/%d/PTZ/AreaZoomOut", dwChn), pstZoomAreaInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::PTZCalibrate(uint32_t udwChn, const OrientationInfo *pstOrientationInfo)
{
    PTZ_REQUIRE(pstOrientationInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%u/PTZ/Orientation", udwChn);
    return sendRecord(*this, OvraVerb::Put, szPath, kOrientation, *pstOrientationInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::getPTZAbsolutePTInfo(int32_t dwChn, PTPositionInfo *pstPTPositionInfo)
{
    PTZ_REQUIRE(pstPTPositionInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/AbsoluteMove", dwChn);
    return ovraGetRecord(*this, szPath, kPTPosition, *pstPTPositionInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::setPTZAbsolutePTInfo(uint32_t udwChn, const PTPositionInfo *pstPTPositionInfo)
{
    PTZ_REQUIRE(pstPTPositionInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%u/PTZ/AbsoluteMove", udwChn);
    return sendRecord(*this, OvraVerb::Put, szPath, kPTPosition, *pstPTPositionInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::getPTZAbsoluteZoomInfo(int32_t dwChn, float *pfZoomRatio)
{
    PTZ_REQUIRE(pfZoomRatio);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/AbsoluteZoom", dwChn);
    ZoomRatio stRatio{*pfZoomRatio};
    uint32_t udwRet = ovraGetRecord(*this, szPath, kZoomRatio, stRatio, OVRA_HERE);
    if (udwRet == 0) {
        *pfZoomRatio = stRatio.fZoomRatio;
    }
    return udwRet;
}

uint32_t CPtzOVRA::setPTZAbsoluteZoomInfo(uint32_t udwChn, float fZoomRatio)
{
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%u/PTZ/AbsoluteZoom", udwChn);
    ZoomRatio stRatio{fZoomRatio};
    return sendRecord(*this, OvraVerb::Put, szPath, kZoomRatio, stRatio, OVRA_HERE);
}

uint32_t CPtzOVRA::getPTZLensangle(int32_t dwChn, LensAngleInfo *pstLensAngleInfo)
{
    PTZ_REQUIRE(pstLensAngleInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/LensAngle", dwChn);
    return ovraGetRecord(*this, szPath, kLensAngle, *pstLensAngleInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::getPTZZoomFocusPos(int32_t dwChn, KORVAL_ZOOM_FOCUS_POS_S *pstZoomFocusPos)
{
    PTZ_REQUIRE(pstZoomFocusPos);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/PTZ/ZoomFocusPos?ChannelID=%d", dwChn);
    return ovraGetRecord(*this, szPath, kZoomFocusRead, *pstZoomFocusPos, OVRA_HERE);
}

uint32_t CPtzOVRA::setPTZZoomFocusPos(int32_t dwChn, const KORVAL_ZOOM_FOCUS_POS_S *pstZoomFocusPos)
{
    PTZ_REQUIRE(pstZoomFocusPos);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/PTZ/ZoomFocusPos?ChannelID=%d", dwChn);
    return sendRecord(*this, OvraVerb::Put, szPath, kZoomFocusWrite, *pstZoomFocusPos, OVRA_HERE);
}

uint32_t CPtzOVRA::setPTZAreaFocusPos(int32_t dwChn, const PTZAreaFocusInfo *pstAreaFocusInfo)
{
    PTZ_REQUIRE(pstAreaFocusInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/PTZ/AreaFocus?ChannelID=%d", dwChn);
    return sendRecord(*this, OvraVerb::Put, szPath, kAreaFocus, *pstAreaFocusInfo, OVRA_HERE);
}

// ---- presets ----------------------------------------------------------------------

uint32_t CPtzOVRA::getPTZPresetList(int32_t dwChn, PresetListV30 *pstPresetList)
{
    PTZ_REQUIRE(pstPresetList);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Presets", dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, szPath, std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // The count stays as the device sent it, also above the capacity; only
    // the entries that fit are filled.
    ovraReadRecord(oReply.data(), kPresetCount, *pstPresetList);
    if (pstPresetList->udwNum == 0) {
        KLOG_ERR("no presets result");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pList = arrayOf(oReply.data(), "PresetInfos");
    if (pList == nullptr) {
        KLOG_ERR("Presets Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    return forEachEntry(pList, KORVAL_MAX_PRESET_NUM, [pstPresetList](const cJSON *pItem, uint32_t i) {
        ovraReadRecord(pItem, kPreset, pstPresetList->astPresetInfo[i]);
        return 0u;
    });
}

uint32_t CPtzOVRA::setPTZPreset(int32_t dwChn, const PresetInfo *pstPresetInfo)
{
    PTZ_REQUIRE(pstPresetInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Presets", dwChn);
    return sendRecord(*this, OvraVerb::Post, szPath, kPreset, *pstPresetInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::deletePTZPreset(int32_t dwChn, const PresetInfo *pstPresetInfo)
{
    PTZ_REQUIRE(pstPresetInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Presets/%d", dwChn, pstPresetInfo->dwID);
    return send(*this, OvraVerb::Delete, szPath, std::string(), OVRA_HERE);
}

uint32_t CPtzOVRA::gotoPTZPreset(int32_t dwChn, const PresetInfo *pstPresetInfo)
{
    PTZ_REQUIRE(pstPresetInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Presets/%d/Goto", dwChn, pstPresetInfo->dwID);
    return send(*this, OvraVerb::Put, szPath, std::string(), OVRA_HERE);
}

// ---- patrols ----------------------------------------------------------------------

uint32_t CPtzOVRA::readPatrol(const cJSON *pItem, CruiseInfo &stCruise, const char *pszActionsMissing,
                              const OvraCallSite &site)
{
    ovraReadRecord(pItem, kPatrolHead, stCruise);
    const cJSON *pActions = arrayOf(pItem, "Actions");
    if (pActions == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "%s", pszActionsMissing);
        return KORVAL_E_JSON_NODE;
    }
    // The patrol's Num stays as sent; only the points that fit are filled.
    return forEachEntry(pActions, minOf(stCruise.udwNum, KORVAL_MAX_CRUISE_POINT_NUM),
                        [&stCruise](const cJSON *pAction, uint32_t k) {
                            ovraReadRecord(pAction, kPatrolPointRead, stCruise.astActions[k]);
                            return 0u;
                        });
}

uint32_t CPtzOVRA::getPTZCruiseList(int32_t dwChn, CruiseList *pstCruiseList)
{
    PTZ_REQUIRE(pstCruiseList);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols", dwChn);
    const OvraCallSite site = OVRA_HERE;  // logged as this method, also from the lambda
    OvraReply oReply;
    const cJSON *pList = nullptr;
    uint32_t udwRet = getCountedList(*this, szPath, kPatrolCount, *pstCruiseList, "PatrolInfos", oReply, pList, site);
    if (udwRet != 0) {
        return udwRet;
    }
    return forEachEntry(pList, minOf(pstCruiseList->udwNum, KORVAL_MAX_CRUISE_NUM),
                        [this, pstCruiseList, &site](const cJSON *pItem, uint32_t i) {
                            return readPatrol(pItem, pstCruiseList->astCruiseInfo[i], "Actions is NULL", site);
                        });
}

uint32_t CPtzOVRA::getPTZCuriseInfo(int32_t dwChn, CruiseInfo *pstCruiseInfo)
{
    PTZ_REQUIRE(pstCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols/%u", dwChn, pstCruiseInfo->udwID);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, szPath, std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return readPatrol(oReply.data(), *pstCruiseInfo, "getCurise, Actions is NULL", OVRA_HERE);
}

namespace {

// {ID, Name, Num, Actions: [one object per point below Num, at most 32]}.
uint32_t buildPatrolBody(const CruiseInfo &stCruise, std::string &strBody)
{
    cJSON *pRoot = cJSON_CreateObject();
    uint32_t udwRet = ovraWriteRecord(pRoot, kPatrolHead, stCruise);
    cJSON *pActions = udwRet == 0 ? cJSON_AddArrayToObject(pRoot, "Actions") : nullptr;
    if (udwRet == 0 && pActions == nullptr) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    uint32_t udwPoints = minOf(stCruise.udwNum, KORVAL_MAX_CRUISE_POINT_NUM);
    for (uint32_t k = 0; udwRet == 0 && k < udwPoints; ++k) {
        cJSON *pPoint = cJSON_CreateObject();
        if (pPoint == nullptr) {
            udwRet = KORVAL_E_NO_MEMORY;
            break;
        }
        cJSON_AddItemToArray(pActions, pPoint);
        udwRet = ovraWriteRecord(pPoint, kPatrolPointWrite, stCruise.astActions[k]);
    }
    if (udwRet == 0 && !ovraPrintJson(pRoot, true, strBody)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    cJSON_Delete(pRoot);
    return udwRet;
}

}  // namespace

uint32_t CPtzOVRA::addPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo)
{
    PTZ_REQUIRE(pstCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols", dwChn);
    std::string strBody;
    uint32_t udwRet = buildPatrolBody(*pstCruiseInfo, strBody);
    return udwRet != 0 ? udwRet : send(*this, OvraVerb::Post, szPath, strBody, OVRA_HERE);
}

uint32_t CPtzOVRA::modifyPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo)
{
    PTZ_REQUIRE(pstCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols/%u", dwChn, pstCruiseInfo->udwID);
    std::string strBody;
    uint32_t udwRet = buildPatrolBody(*pstCruiseInfo, strBody);
    return udwRet != 0 ? udwRet : send(*this, OvraVerb::Put, szPath, strBody, OVRA_HERE);
}

uint32_t CPtzOVRA::deletePTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo)
{
    PTZ_REQUIRE(pstCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols/%u", dwChn, pstCruiseInfo->udwID);
    return send(*this, OvraVerb::Delete, szPath, std::string(), OVRA_HERE);
}

uint32_t CPtzOVRA::startPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo)
{
    PTZ_REQUIRE(pstCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols/%u/Start", dwChn, pstCruiseInfo->udwID);
    return send(*this, OvraVerb::Put, szPath, std::string(), OVRA_HERE);
}

uint32_t CPtzOVRA::stopPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo)
{
    PTZ_REQUIRE(pstCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols/%u/Stop", dwChn, pstCruiseInfo->udwID);
    return send(*this, OvraVerb::Put, szPath, std::string(), OVRA_HERE);
}

// ---- recorded patrols ---------------------------------------------------------------

uint32_t CPtzOVRA::getPTZTrackCruiseList(int32_t dwChn, TrackCruiseList *pstTrackCruiseList)
{
    PTZ_REQUIRE(pstTrackCruiseList);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/RecordedPatrols", dwChn);
    OvraReply oReply;
    const cJSON *pList = nullptr;
    uint32_t udwRet = getCountedList(*this, szPath, kTrackCount, *pstTrackCruiseList, "RecordedPatrolInfos", oReply,
                                     pList, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return forEachEntry(pList, minOf(pstTrackCruiseList->udwNum, KORVAL_MAX_TRACK_CRUISE_NUM),
                        [pstTrackCruiseList](const cJSON *pItem, uint32_t i) {
                            ovraReadRecord(pItem, kTrack, pstTrackCruiseList->astTrackCruiseInfo[i]);
                            return 0u;
                        });
}

uint32_t CPtzOVRA::getPTZTrackStatus(int32_t dwChn, TrackStatus *pstTrackStatus)
{
    PTZ_REQUIRE(pstTrackStatus);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Patrols/ActionStatus", dwChn);
    return ovraGetRecord(*this, szPath, kTrackStatus, *pstTrackStatus, OVRA_HERE);
}

#define PTZ_TRACK_ACTION(method, suffix)                                                                     \
    uint32_t CPtzOVRA::method(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo)                   \
    {                                                                                                        \
        PTZ_REQUIRE(pstTrackCruiseInfo);                                                                     \
        OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/RecordedPatrols/%u/" suffix, dwChn,           \
                                   pstTrackCruiseInfo->udwID);                                               \
        return send(*this, OvraVerb::Put, szPath, std::string(), OVRA_HERE);                                 \
    }
PTZ_TRACK_ACTION(startPTZTrackCruise, "Start")
PTZ_TRACK_ACTION(stopPTZTrackCruise, "Stop")
PTZ_TRACK_ACTION(startRecordTrackCruise, "StartRecord")
PTZ_TRACK_ACTION(stopRecordPTZTrackCruise, "StopRecord")
#undef PTZ_TRACK_ACTION

uint32_t CPtzOVRA::addPTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo)
{
    PTZ_REQUIRE(pstTrackCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/RecordedPatrols", dwChn);
    return sendRecord(*this, OvraVerb::Post, szPath, kTrack, *pstTrackCruiseInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::deletePTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo)
{
    PTZ_REQUIRE(pstTrackCruiseInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/RecordedPatrols/%u", dwChn, pstTrackCruiseInfo->udwID);
    return send(*this, OvraVerb::Delete, szPath, std::string(), OVRA_HERE);
}

// ---- capabilities and guard -----------------------------------------------------------

void CPtzOVRA::parsePTZCapability(const cJSON *pObj, PTZCapInfo &stPTZCapInfo)
{
    ovraReadRecord(pObj, kPTZCap, stPTZCapInfo);
}

uint32_t CPtzOVRA::getPTZCapability(uint32_t udwChn, PTZCapInfo *pstPTZCapInfo)
{
    PTZ_REQUIRE(pstPTZCapInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%u/PTZ/Capabilities", udwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, szPath, std::string(), oReply, OVRA_HERE);
    if (udwRet == 0) {
        parsePTZCapability(oReply.data(), *pstPTZCapInfo);
    }
    return udwRet;
}

uint32_t CPtzOVRA::getPTZCapList(int32_t dwChn, uint32_t udwMode, PTZCapInfoList *pstCapList)
{
    PTZ_REQUIRE(pstCapList);
    static constexpr OvraCapPaths kPaths{"/OVRA/V1.0/PTZ/Capabilities?ChannelID=%d",
                                         "/OVRA/V1.0/Channels/%d/PTZ/Capabilities", "PTZCapabilitiesList",
                                         "PTZCapabilities"};
    return ovraCapabilityList(*this, OVRA_HERE, kPaths, dwChn, udwMode, pstCapList->udwNum, pstCapList->pstCapInfo,
                              [](const cJSON *pCap, PTZChnCapInfo &stEntry) {
                                  parsePTZCapability(pCap, stEntry.stPTZCap);
                              });
}

uint32_t CPtzOVRA::getPTZGuardInfo(int32_t dwChn, PTZGuardInfo *pstPTZGuardInfo)
{
    PTZ_REQUIRE(pstPTZGuardInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Guard", dwChn);
    return ovraGetRecord(*this, szPath, kGuard, *pstPTZGuardInfo, OVRA_HERE);
}

uint32_t CPtzOVRA::setPTZGuardInfo(int32_t dwChn, const PTZGuardInfo *pstPTZGuardInfo)
{
    PTZ_REQUIRE(pstPTZGuardInfo);
    OvraPath<kPathSize> szPath("/OVRA/V1.0/Channels/%d/PTZ/Guard", dwChn);
    return sendRecord(*this, OvraVerb::Put, szPath, kGuard, *pstPTZGuardInfo, OVRA_HERE);
}

}  // namespace ns_Velkit
