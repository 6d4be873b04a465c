// PTZ exports: by user handle and channel, or by the play handle of a live
// view (the device and channel that the view shows).
#include <cstdlib>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr int32_t kAreaGridMax = 15000;
constexpr int32_t kAreaMinSide = 50;
constexpr uint32_t kPresetSet = 0;

// The failure text of an export, logged with the values it names.
#define PTZ_FAIL(...) [&](uint32_t udwResult) { logAt(KV_SITE, LOG_LEVEL_ERR, __VA_ARGS__); (void)udwResult; }
#define PTZ_VIEW_FAIL(...)                                        \
    [&](uint32_t udwResult, void *lpViewUserID) {                 \
        logAt(KV_SITE, LOG_LEVEL_ERR, __VA_ARGS__);               \
        (void)udwResult;                                          \
        (void)lpViewUserID;                                       \
    }

// A preset record of the export's own: the operation never sees the
// caller's text, and the name is cut inside its field.
PresetInfo makePreset(const char *pszName, uint32_t udwPresetID)
{
    PresetInfo stPreset;
    memset(&stPreset, 0, sizeof(stPreset));
    stPreset.dwID = static_cast<int32_t>(udwPresetID);
    if (pszName != nullptr) {
        strncpy(stPreset.szName, pszName, sizeof(stPreset.szName) - 1);
    }
    return stPreset;
}

bool inGrid(int32_t dwValue)
{
    return dwValue >= 0 && dwValue <= kAreaGridMax;
}

// The area checks; a null area passes here because its own null check
// comes first.
ArgCheck areaInGrid(const PTZOperateArea *pstArea)
{
    if (pstArea == nullptr) {
        return ArgCheck::when(true, "%s", "");
    }
    const PTZOperateArea &a = *pstArea;
    return ArgCheck::when(inGrid(a.dwBeginPointX) && inGrid(a.dwBeginPointY) && inGrid(a.dwEndPointX) &&
                              inGrid(a.dwEndPointY),
                          "Invalid param. BeginPointX: %d, BeginPointY : %d, EndPointX : %d, EndPointY : %d",
                          a.dwBeginPointX, a.dwBeginPointY, a.dwEndPointX, a.dwEndPointY);
}

// A rectangle thinner than the minimum on either side is taken for a line;
// two points that share X or Y go to the device as they are.
ArgCheck areaNotLine(const PTZOperateArea *pstArea, const char *pszFormat)
{
    if (pstArea == nullptr) {
        return ArgCheck::when(true, "%s", "");
    }
    const PTZOperateArea &a = *pstArea;
    const int64_t llDX = std::llabs(static_cast<int64_t>(a.dwBeginPointX) - a.dwEndPointX);
    const int64_t llDY = std::llabs(static_cast<int64_t>(a.dwBeginPointY) - a.dwEndPointY);
    const bool bLine = llDX != 0 && llDY != 0 && (llDX < kAreaMinSide || llDY < kAreaMinSide);
    return ArgCheck::when(!bLine, pszFormat, a.dwBeginPointX, a.dwBeginPointY, a.dwEndPointX, a.dwEndPointY);
}

}  // namespace

// ------------------------------------------------------------------ moves

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZControl_Other(LPVOID lpUserID, UINT32 udwChannel, INT32 dwPTZCmd,
                                                       UINT32 udwSpeed)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.ctrlPTZMove(udwChannel, dwPTZCmd, udwSpeed); },
        PTZ_FAIL("Fail, retcode : %d, userID : %p, chl : %d, commond : %d, speed : %d", static_cast<int>(udwResult),
                 lpUserID, static_cast<int>(udwChannel), dwPTZCmd, static_cast<int>(udwSpeed)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZControl(LPVOID lpPlayHandle, INT32 dwPTZCmd, UINT32 udwSpeed)
{
    return viewDeviceCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CVudAdaice &dev, uint32_t udwChn) { return dev.ctrlPTZMove(udwChn, dwPTZCmd, udwSpeed); },
        PTZ_VIEW_FAIL("Fail, retcode : %d, play handle : %p, commond : %d, speed : %d", static_cast<int>(udwResult),
                      lpPlayHandle, dwPTZCmd, static_cast<int>(udwSpeed)));
}

// ---------------------------------------------------------------- presets

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPTZPresetList(LPVOID lpUserID, UINT32 udwChannel, PresetList *pstPresetList)
{
    // Read into a full record of our own; the caller's record is written
    // only on success.
    PresetListV30 *pstFull = KV_NEW(PresetListV30);
    if (pstFull == nullptr) {
        storeLastError(KORVAL_E_NULL_OBJECT);
        return FALSE;
    }
    memset(pstFull, 0, sizeof(*pstFull));
    BOOL bOk = deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPresetList)},
        [&](CVudAdaice &dev) { return dev.getPTZPresetList(udwChannel, pstFull); },
        PTZ_FAIL("KORVAL_GetPTZPresetList fail, retcode : %d , userID : %p,channelID\xA3\xBA%d",
                 static_cast<int>(udwResult), lpUserID, static_cast<int>(udwChannel)));
    if (bOk) {
        pstPresetList->udwNum = pstFull->udwNum;
        const uint32_t udwFill = pstFull->udwNum < KORVAL_MAX_PRESET_NUM ? pstFull->udwNum : KORVAL_MAX_PRESET_NUM;
        for (uint32_t i = 0; i < udwFill; ++i) {
            PresetListItem &stItem = pstPresetList->astPresetInfo[i];
            stItem.udwID = static_cast<uint32_t>(pstFull->astPresetInfo[i].dwID);
            // 31 characters padded with zeros, always terminated inside
            // the field.
            strncpy(stItem.szName, pstFull->astPresetInfo[i].szName, sizeof(stItem.szName) - 1);
            stItem.szName[sizeof(stItem.szName) - 1] = '\0';
        }
    }
    KV_DELETE(pstFull);
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPTZPresetList_V30(LPVOID lpUserID, UINT32 udwChannel,
                                                           PresetListV30 *pstPresetList)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "KORVAL_GetPTZPresetList. Invalid param, lpUserID : %p"),
         KV_ARG_TEXT(pstPresetList, "KORVAL_GetPTZPresetList. Invalid param, pstPresetList : %p")},
        [&](CVudAdaice &dev) { return dev.getPTZPresetList(udwChannel, pstPresetList); },
        PTZ_FAIL("Fail, retcode : %d , userID : %p,channelID\xA3\xBA%d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel)),
        "KORVAL_GetPTZPresetList. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZPreset_Other(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwPTZPresetCmd,
                                                      const CHAR *pszPresetName, UINT32 udwPresetID)
{
    bool bNameMissing = false;
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) -> uint32_t {
            // Only setting a preset needs its name.
            if (udwPTZPresetCmd == kPresetSet && pszPresetName == nullptr) {
                logAt(KV_SITE, LOG_LEVEL_ERR, "Invalid param, pszPresetName : %p", static_cast<const void *>(nullptr));
                bNameMissing = true;
                return KORVAL_E_INVALID_PARAM;
            }
            const PresetInfo stPreset = makePreset(pszPresetName, udwPresetID);
            return dev.ctrlPTZPreset(udwChannel, udwPTZPresetCmd, &stPreset);
        },
        [&](uint32_t udwResult) {
            if (!bNameMissing) {
                logAt(KV_SITE, LOG_LEVEL_ERR,
                      "Fail, retcode : %d, userID : %p, chl : %d, preset commond : %d, preset ID : %d",
                      static_cast<int>(udwResult), lpUserID, static_cast<int>(udwChannel),
                      static_cast<int>(udwPTZPresetCmd), static_cast<int>(udwPresetID));
            }
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZPreset(LPVOID lpPlayHandle, UINT32 udwPTZPresetCmd, const CHAR *pszPresetName,
                                                UINT32 udwPresetID)
{
    const PresetInfo stPreset = makePreset(pszPresetName, udwPresetID);
    return viewDeviceCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pszPresetName)},
        [&](CVudAdaice &dev, uint32_t udwChn) { return dev.ctrlPTZPreset(udwChn, udwPTZPresetCmd, &stPreset); },
        PTZ_VIEW_FAIL("Fail, retcode : %d, play handle : %p, preset commond : %d, preset ID : %d",
                      static_cast<int>(udwResult), lpPlayHandle, static_cast<int>(udwPTZPresetCmd),
                      static_cast<int>(udwPresetID)));
}

// ---------------------------------------------------------------- cruises

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetCruise(LPVOID lpUserID, UINT32 udwChannel, CruiseList *pstCruiseList)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstCruiseList)},
        [&](CVudAdaice &dev) { return dev.getPTZCruiseList(udwChannel, pstCruiseList); },
        PTZ_FAIL("Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZCruise_Other(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwPTZCruiseCmd,
                                                      CruiseInfo *pstCruiseInfo)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid  param, lpUserID : %p"), KV_ARG(pstCruiseInfo)},
        [&](CVudAdaice &dev) { return dev.ctrlPTZCruise(udwChannel, udwPTZCruiseCmd, pstCruiseInfo); },
        PTZ_FAIL("Fail, retcode : %d, userID : %p, chl : %d, commond : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel), static_cast<int>(udwPTZCruiseCmd)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZCruise(LPVOID lpPlayHandle, UINT32 udwPTZCruiseCmd, CruiseInfo *pstCruiseInfo)
{
    return viewDeviceCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstCruiseInfo)},
        [&](CVudAdaice &dev, uint32_t udwChn) { return dev.ctrlPTZCruise(udwChn, udwPTZCruiseCmd, pstCruiseInfo); },
        PTZ_VIEW_FAIL("Fail, retcode : %d, play handle : %p, commond : %d", static_cast<int>(udwResult), lpPlayHandle,
                      static_cast<int>(udwPTZCruiseCmd)));
}

// ---------------------------------------------------------- track cruises

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetTrackCruise(LPVOID lpUserID, UINT32 udwChannel,
                                                        TrackCruiseInfo *pstTrackCruiseInfo)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG_TEXT(pstTrackCruiseInfo, "nvalid param, pstTrackCruiseInfo : %p")},
        [&](CVudAdaice &dev) { return dev.getPTZTrackCruiseList(udwChannel, pstTrackCruiseInfo); },
        PTZ_FAIL("Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetTrackCruise_V30(LPVOID lpUserID, UINT32 udwChannel,
                                                            TrackCruiseList *pstTrackCruiseList)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTrackCruiseList)},
        [&](CVudAdaice &dev) { return dev.pTZGetTrackCruiseV30(udwChannel, pstTrackCruiseList); },
        PTZ_FAIL("Fail, retcode : %d , userID : %p, channelID : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZTrackCruise(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwTrackCruiseCmd,
                                                     CHAR *pszTrackCruiseName)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pszTrackCruiseName)},
        [&](CVudAdaice &dev) { return dev.ptzTrackCruise(udwChannel, udwTrackCruiseCmd, pszTrackCruiseName); },
        PTZ_FAIL("Fail, retcode : %d, userID : %p, chl : %d, commond : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel), static_cast<int>(udwTrackCruiseCmd)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZTrackCruise_V30(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwTrackCruiseCmd,
                                                         const TrackCruiseInfoV30 *pstTrackCruiseInfo)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTrackCruiseInfo)},
        [&](CVudAdaice &dev) { return dev.startPTZTrackCruise(udwChannel, udwTrackCruiseCmd, pstTrackCruiseInfo); },
        PTZ_FAIL("Fail, retcode : %d , userID : %p, channelID : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel)));
}

// ---------------------------------------------------------- home position

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZHomePosition_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                            UINT32 udwPTZHomePositionCmd)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.ctrlPTZHomePosition(udwChannel, udwPTZHomePositionCmd); },
        PTZ_FAIL("Fail, retcode : %d, userID : %p, chl : %d, commond : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel), static_cast<int>(udwPTZHomePositionCmd)));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZHomePosition(LPVOID lpPlayHandle, UINT32 udwPTZHomePositionCmd)
{
    return viewDeviceCall(
        KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)},
        [&](CVudAdaice &dev, uint32_t udwChn) { return dev.ctrlPTZHomePosition(udwChn, udwPTZHomePositionCmd); },
        PTZ_VIEW_FAIL("Fail,retcode:%d, play handle : %p, commond : %d ", static_cast<int>(udwResult), lpPlayHandle,
                      static_cast<int>(udwPTZHomePositionCmd)));
}

// ------------------------------------------------------ areas and zooming

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZSelZoomIn_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                         PTZOperateArea *pstPTZOperateArea)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpPlayHandle : %p"), KV_ARG(pstPTZOperateArea),
         areaInGrid(pstPTZOperateArea),
         areaNotLine(pstPTZOperateArea, "Invalid param. may be a line.BeginPointX: %d, BeginPointY : %d, "
                                        "EndPointX : %d, EndPointY : %d")},
        [&](CVudAdaice &dev) { return dev.operatePTZArea(udwChannel, pstPTZOperateArea); },
        PTZ_FAIL("Failed, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwResult), lpUserID,
                 static_cast<int>(udwChannel)),
        "KORVAL_PTZSelZoomIn_Other. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZSelZoomIn(LPVOID lpPlayHandle, PTZOperateArea *pstPTZOperateArea)
{
    ViewTexts texts;
    texts.pszNoView = "KORVAL_PTZSelZoomIn. Not find the play handle : %p";
    texts.pszNoDevice = "KORVAL_PTZSelZoomIn. Not find the device userID : %p";
    return viewDeviceCall(
        KV_SITE, lpPlayHandle,
        {KV_ARG(lpPlayHandle), KV_ARG(pstPTZOperateArea), areaInGrid(pstPTZOperateArea),
         areaNotLine(pstPTZOperateArea, "Invalid param. May be a line. BeginPointX: %d, BeginPointY : %d, "
                                        "EndPointX : %d, EndPointY : %d")},
        [&](CVudAdaice &dev, uint32_t udwChn) { return dev.operatePTZArea(udwChn, pstPTZOperateArea); },
        PTZ_VIEW_FAIL("fail, retcode : %d, play handle : %p", static_cast<int>(udwResult), lpPlayHandle), texts);
}

// The zoom-area exports differ only in their operation.
#define PTZ_ZOOM_AREA_EXPORTS(NAME, OP)                                                                               \
    KORVAL_API BOOL KORVAL_STDCALL NAME##_Other(LPVOID lpUserID, UINT32 udwChannel,                                  \
                                                const ZoomAreaInfo *pstZoomAreaInfo)                                 \
    {                                                                                                                 \
        return deviceCallAs(                                                                                          \
            KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstZoomAreaInfo)},                                           \
            [&](CVudAdaice &dev) { return dev.OP(udwChannel, pstZoomAreaInfo); },                                    \
            PTZ_FAIL("Failed, retcode: %d, userID: %p", static_cast<int>(udwResult), lpUserID));                     \
    }                                                                                                                 \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpPlayHandle, const ZoomAreaInfo *pstZoomAreaInfo)                    \
    {                                                                                                                 \
        return viewDeviceCall(                                                                                        \
            KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pstZoomAreaInfo)},                                   \
            [&](CVudAdaice &dev, uint32_t udwChn) { return dev.OP(udwChn, pstZoomAreaInfo); },                       \
            PTZ_VIEW_FAIL("Failed, retcode: %d, userID: %p", static_cast<int>(udwResult), lpViewUserID));            \
    }

PTZ_ZOOM_AREA_EXPORTS(KORVAL_PTZ3DPosition, ptz3DPosition)
PTZ_ZOOM_AREA_EXPORTS(KORVAL_PTZAreaZoomIn, ptzAreaZoomIn)
PTZ_ZOOM_AREA_EXPORTS(KORVAL_PTZAreaZoomOut, ptzAreaZoomOut)

// ------------------------------------- positions, status and capability

// A user-handle export with a record pointer; the failure text takes the
// code, the user handle and, where it names it, the channel.
#define PTZ_CODE static_cast<int>(udwResult), lpUserID
#define PTZ_CODE_CHN static_cast<int>(udwResult), lpUserID, static_cast<int>(udwChannel)
#define PTZ_RECORD_EXPORT(NAME, TYPE, REC, USER_TEXT, REC_TEXT, OP, ...)                                       \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpUserID, UINT32 udwChannel, TYPE REC)                                \
    {                                                                                                                 \
        return deviceCallAs(                                                                                          \
            KV_SITE, lpUserID, {KV_ARG_TEXT(lpUserID, USER_TEXT), KV_ARG_TEXT(REC, REC_TEXT)},                        \
            [&](CVudAdaice &dev) { return dev.OP(udwChannel, REC); },                                                \
            PTZ_FAIL(__VA_ARGS__));                                                                                   \
    }

PTZ_RECORD_EXPORT(KORVAL_PTZCalibrate, const OrientationInfo *, pstOrientationInfo, "Invalid  param, lpUserID : %p",
                  "Invalid param, pstOrientationInfo : %p", PTZCalibrate,
                  "fail, retcode : %d, userID : %p, channel ID : %d", PTZ_CODE_CHN)
PTZ_RECORD_EXPORT(KORVAL_PTZGetTrackStatus, TrackStatus *, pstTrackStatus, "Invalid param, lpUserID : %p",
                  "Invalid param, pstTrackStatus : %p", getPTZTrackStatus,
                  "Fail, retcode : %d , userID : %p, channelID : %d", PTZ_CODE_CHN)
PTZ_RECORD_EXPORT(KORVAL_PTZAbsoluteMove, const AbsoluteMove *, pstAbsoluteMove, "nvalid  param, lpUserID : %p",
                  "Invalid param, pstAbsoluteMove : %p", absoluteMovePTZ,
                  "Fail, retcode : %d, userID : %p, channel ID : %d", PTZ_CODE_CHN)
PTZ_RECORD_EXPORT(KORVAL_PTZGetStatus, PTZStatus *, pstPTZStaus, "Invalid  param, lpUserID : %p",
                  "Invalid param, pstPTZStaus : %p", getPTZStatus, "Fail, retcode : %d, userID : %p, channel ID : %d", PTZ_CODE_CHN)
PTZ_RECORD_EXPORT(KORVAL_PTZGetLensAngle, LensAngleInfo *, pstLensAngleInfo, "Invalid param, lpPlayHandle : %p",
                  "Invalid, pstLensAngleInfo : %p", getPTZLensangle, "Failed, retcode: %d, userID: %p", PTZ_CODE)
PTZ_RECORD_EXPORT(KORVAL_GetPTZAbsolutePTInfo, PTPositionInfo *, pstPTPositionInfo, "Invalid param, lpUserID : %p",
                  "Invalid param, pstPTPositionInfo : %p", getPTZAbsolutePTInfo, "Fail, retcode:%d, lpUserID:%p", PTZ_CODE)
PTZ_RECORD_EXPORT(KORVAL_GetPTZAbsoluteZoomInfo, FLOAT *, pfZoomRatio, "Invalid param, lpUserID : %p",
                  "Invalid param, pfZoomRatio : %p", getPTZAbsoluteZoomInfo, "Fail, retcode:%d, lpUserID:%p", PTZ_CODE)
PTZ_RECORD_EXPORT(KORVAL_GetPtzCapability, PTZCapInfo *, pstPTZCapInfo, "Invalid param, lpUserID : %p",
                  "Invalid param, pstPTZCapInfo : %p", getPTZCapability, "Fail,retcode:%d, lpUserID:%p", PTZ_CODE)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetGuard_Other(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwCmd,
                                                        PTZGuardInfo *pstPTZGuardInfo)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpPlayHandle : %p"), KV_ARG(pstPTZGuardInfo)},
        [&](CVudAdaice &dev) { return dev.getPTZGuardInfo(udwChannel, udwCmd, pstPTZGuardInfo); },
        PTZ_FAIL("Failed, retcode: %d, userID: %p", static_cast<int>(udwResult), lpUserID));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPTZAbsolutePTInfo(LPVOID lpUserID, UINT32 udwChannel,
                                                           const PTPositionInfo *pstPTPositionInfo)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "KORVAL_SetPTZAbsolutePTInfo. Invalid param, lpUserID : %p"),
         KV_ARG_TEXT(pstPTPositionInfo, "KORVAL_SetPTZAbsolutePTInfo. Invalid param, pstPTPositionInfo : %p")},
        [&](CVudAdaice &dev) { return dev.setPTZAbsolutePTInfo(udwChannel, pstPTPositionInfo); },
        PTZ_FAIL("fail,retcode:%d, lpUserID:%p", static_cast<int>(udwResult), lpUserID),
        "KORVAL_SetPTZAbsolutePTInfo. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPTZAbsoluteZoomInfo(LPVOID lpUserID, UINT32 udwChannel, FLOAT fZoomRatio)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG_TEXT(lpUserID, "KORVAL_SetPTZAbsoluteZoomInfo. Invalid param, lpUserID : %p")},
        [&](CVudAdaice &dev) { return dev.setPTZAbsoluteZoomInfo(udwChannel, fZoomRatio); },
        PTZ_FAIL("fail,retcode:%d, lpUserID:%p", static_cast<int>(udwResult), lpUserID),
        "KORVAL_SetPTZAbsoluteZoomInfo. Not find the device userID : %p");
}
