// The PTZ area: movement and positions, presets, patrols, recorded patrols,
// capabilities and the guard setting. Channels arrive as the hub leaves them
// and go into the paths as signed numbers (unsigned where the path says %u).
// Operations not declared here answer 203 through the stubs of COvraAreaPtz
// (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CPtzOVRA : public COvraAreaPtz {
public:
    // ---- movement and positions ----
    // The speed goes into Para1, Para2 and/or Para3 by the command's group.
    uint32_t ctrlPTZMove(int32_t dwChn, int32_t dwCmd, int32_t dwSpeed);
    uint32_t ptz3DPosition(int32_t dwChn, const ZoomAreaInfo *pstZoomAreaInfo);
    uint32_t ptzAreaZoomIn(int32_t dwChn, const ZoomAreaInfo *pstZoomAreaInfo);
    uint32_t ptzAreaZoomOut(int32_t dwChn, const ZoomAreaInfo *pstZoomAreaInfo);
    uint32_t PTZCalibrate(uint32_t udwChn, const OrientationInfo *pstOrientationInfo);
    uint32_t getPTZAbsolutePTInfo(int32_t dwChn, PTPositionInfo *pstPTPositionInfo);
    uint32_t setPTZAbsolutePTInfo(uint32_t udwChn, const PTPositionInfo *pstPTPositionInfo);
    uint32_t getPTZAbsoluteZoomInfo(int32_t dwChn, float *pfZoomRatio);
    uint32_t setPTZAbsoluteZoomInfo(uint32_t udwChn, float fZoomRatio);
    uint32_t getPTZLensangle(int32_t dwChn, LensAngleInfo *pstLensAngleInfo);
    uint32_t getPTZZoomFocusPos(int32_t dwChn, KORVAL_ZOOM_FOCUS_POS_S *pstZoomFocusPos);
    uint32_t setPTZZoomFocusPos(int32_t dwChn, const KORVAL_ZOOM_FOCUS_POS_S *pstZoomFocusPos);
    uint32_t setPTZAreaFocusPos(int32_t dwChn, const PTZAreaFocusInfo *pstAreaFocusInfo);

    // A new object with the six keys of the area; the caller deletes it.
    static cJSON *buildPTZAreaJson(const ZoomAreaInfo &stZoomAreaInfo);

    // ---- presets ----
    uint32_t getPTZPresetList(int32_t dwChn, PresetListV30 *pstPresetList);
    uint32_t setPTZPreset(int32_t dwChn, const PresetInfo *pstPresetInfo);
    uint32_t deletePTZPreset(int32_t dwChn, const PresetInfo *pstPresetInfo);
    uint32_t gotoPTZPreset(int32_t dwChn, const PresetInfo *pstPresetInfo);

    // ---- patrols ----
    uint32_t getPTZCruiseList(int32_t dwChn, CruiseList *pstCruiseList);
    // Reads the patrol named by the record's ID back into the record.
    uint32_t getPTZCuriseInfo(int32_t dwChn, CruiseInfo *pstCruiseInfo);
    uint32_t addPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo);
    uint32_t modifyPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo);
    uint32_t deletePTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo);
    uint32_t startPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo);
    uint32_t stopPTZCruise(int32_t dwChn, const CruiseInfo *pstCruiseInfo);

    // ---- recorded patrols ----
    uint32_t getPTZTrackCruiseList(int32_t dwChn, TrackCruiseList *pstTrackCruiseList);
    uint32_t getPTZTrackStatus(int32_t dwChn, TrackStatus *pstTrackStatus);
    uint32_t startPTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo);
    uint32_t stopPTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo);
    uint32_t startRecordTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo);
    uint32_t stopRecordPTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo);
    uint32_t addPTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo);
    uint32_t deletePTZTrackCruise(int32_t dwChn, const TrackCruiseInfoV30 *pstTrackCruiseInfo);

    // ---- capabilities and guard ----
    uint32_t getPTZCapability(uint32_t udwChn, PTZCapInfo *pstPTZCapInfo);
    // Mode 0: the list of every channel; mode 2: one channel into the first entry.
    uint32_t getPTZCapList(int32_t dwChn, uint32_t udwMode, PTZCapInfoList *pstCapList);
    static void parsePTZCapability(const cJSON *pObj, PTZCapInfo &stPTZCapInfo);
    uint32_t getPTZGuardInfo(int32_t dwChn, PTZGuardInfo *pstPTZGuardInfo);
    uint32_t setPTZGuardInfo(int32_t dwChn, const PTZGuardInfo *pstPTZGuardInfo);

private:
    uint32_t sendArea(const char *pszPath, const ZoomAreaInfo *pstZoomAreaInfo, const OvraCallSite &site);
    uint32_t readPatrol(const cJSON *pItem, CruiseInfo &stCruise, const char *pszActionsMissing,
                        const OvraCallSite &site);
};

}  // namespace ns_Velkit
