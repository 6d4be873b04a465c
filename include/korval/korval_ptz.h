/* KorvalSDK: PTZ control. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_PTZ_H
#define KORVAL_PTZ_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_PRESET_NUM 256
#define KORVAL_MAX_CRUISE_NUM 16
#define KORVAL_MAX_CRUISE_POINT_NUM 32
#define KORVAL_MAX_TRACK_CRUISE_NUM 16

/* One preset (644 bytes).
 *
 * On an ONVIF device dwID is the library's number for the device's preset
 * token, kept per channel with the token. A token of decimal digits only is
 * its own number ("5" is preset 5), and a preset set under a number the
 * device does not have yet gets that number as its token. A device that
 * names its presets itself ("P001", "Home") has each name numbered: by the
 * last digits in it ("P001" is 1, "cam2_preset12" is 12) unless another
 * preset of the channel holds that number, otherwise by the lowest number
 * from 1 up that no preset holds; within a session a preset keeps its
 * number while the device lists it. Going to, setting and removing a preset
 * by its number send the device's own token; setting a number such a device
 * does not have lets the device name the new preset, which then keeps that
 * number. Cruise points name presets by the same numbers. */
typedef struct PresetInfo {
    INT32 dwID;
    CHAR szName[128];
    BYTE byRes[512];
} PresetInfo;

/* The presets of a channel. udwNum is the number the device reports, also
 * above 256; the first min(udwNum, 256) entries are valid. */
typedef struct PresetListV30 {
    UINT32 udwNum;
    PresetInfo astPresetInfo[KORVAL_MAX_PRESET_NUM];
    BYTE byRes[512];
} PresetListV30;

/* One point of a cruise (16 bytes). */
typedef struct CruiseAction {
    UINT32 udwPresetID;
    UINT32 udwDuration;
    UINT32 udwPara1;
    UINT32 udwID;
} CruiseAction;

/* A cruise: a named sequence of preset visits (552 bytes). udwNum is the
 * number of points as the device reports it; at most 32 are valid. */
typedef struct CruiseInfo {
    UINT32 udwID;
    CHAR szName[32];
    UINT32 udwNum;
    CruiseAction astActions[KORVAL_MAX_CRUISE_POINT_NUM];
} CruiseInfo;

/* The cruises of a channel. udwNum is the device's count; at most 16 are valid. */
typedef struct CruiseList {
    UINT32 udwNum;
    CruiseInfo astCruiseInfo[KORVAL_MAX_CRUISE_NUM];
} CruiseList;

/* One recorded patrol (132 bytes). */
typedef struct TrackCruiseInfoV30 {
    UINT32 udwID;
    CHAR szName[64];
    BYTE byRes[64];
} TrackCruiseInfoV30;

/* The recorded patrols of a channel. udwNum is the device's count; at most
 * KORVAL_MAX_TRACK_CRUISE_NUM entries are valid. */
typedef struct TrackCruiseList {
    UINT32 udwNum;
    TrackCruiseInfoV30 astTrackCruiseInfo[KORVAL_MAX_TRACK_CRUISE_NUM];
} TrackCruiseList;

/* An area chosen in the picture: its centre and extent, and the size of the
 * picture they refer to (24 bytes). */
typedef struct ZoomAreaInfo {
    UINT32 udwCenterPointX;
    UINT32 udwCenterPointY;
    UINT32 udwLengthX;
    UINT32 udwLengthY;
    UINT32 udwWidth;
    UINT32 udwHeight;
} ZoomAreaInfo;

typedef struct OrientationInfo {
    INT32 dwDirection;
} OrientationInfo;

/* The state of the recorded patrol in action (8 bytes). */
typedef struct TrackStatus {
    INT32 dwStatus;
    INT32 dwID;
} TrackStatus;

/* One entry of the short preset list (36 bytes). */
typedef struct PresetListItem {
    UINT32 udwID;
    CHAR szName[32];
} PresetListItem;

/* The presets of a channel with short names (9,220 bytes). udwNum is the
 * device's count; the first min(udwNum, 256) entries are valid. */
typedef struct PresetList {
    UINT32 udwNum;
    PresetListItem astPresetInfo[KORVAL_MAX_PRESET_NUM];
} PresetList;

/* Recorded patrol names (names of 63 characters at most). */
typedef struct TrackCruiseInfo {
    UINT32 udwNum;
    CHAR aszName[KORVAL_MAX_TRACK_CRUISE_NUM][64];
} TrackCruiseInfo;

/* An area on a 15000 x 15000 grid laid over the picture (16 bytes). */
typedef struct PTZOperateArea {
    INT32 dwBeginPointX;
    INT32 dwBeginPointY;
    INT32 dwEndPointX;
    INT32 dwEndPointY;
} PTZOperateArea;

/* An absolute position: pan, tilt, zoom (12 bytes). */
typedef struct AbsoluteMove {
    FLOAT fPanPos;
    FLOAT fTiltPos;
    FLOAT fZoomPos;
} AbsoluteMove;

/* Positions and move states (20 bytes). */
typedef struct PTZStatus {
    FLOAT fPanPos;
    FLOAT fTiltPos;
    FLOAT fZoomPos;
    UINT32 udwPanTiltStatus;
    UINT32 udwZoomStatus;
} PTZStatus;

/* The return-to-position setting (16 bytes). */
typedef struct PTZGuardInfo {
    UINT32 udwEnabled;
    UINT32 udwMode;
    UINT32 udwParam;
    UINT32 udwTime;
} PTZGuardInfo;

typedef struct LensAngleInfo {
    FLOAT fHorizontalAngle;
    FLOAT fVerticalAngle;
} LensAngleInfo;

/* Absolute pan (longitude) and tilt (latitude). */
typedef struct PTPositionInfo {
    FLOAT fLongitude;
    FLOAT fLatitude;
} PTPositionInfo;

typedef struct PTZCapInfo {
    UINT32 udwIsSupportPTZ;
    UINT32 udwIsSupportRecordPatrol;
} PTZCapInfo;

/* The PTZ capabilities of one channel in a capability list (652 bytes). */
typedef struct PTZChnCapInfo {
    UINT32 udwChannelID;
    PTZCapInfo stPTZCap;
    BYTE byRes[640];
} PTZChnCapInfo;

/* A capability list (520 bytes on 32-bit targets): udwNum is the capacity of
 * pstCapInfo on input and the number filled (or needed, with 130) on output. */
typedef struct PTZCapInfoList {
    UINT32 udwNum;
    PTZChnCapInfo *pstCapInfo;
    BYTE byRes[512];
} PTZCapInfoList;

/* Zoom and focus motor positions (272 bytes). */
typedef struct KORVAL_ZOOM_FOCUS_POS_S {
    INT32 dwZoomPos;
    UINT16 uwFocusPos;
    UINT32 udwFocusCorrectPara;
    UINT32 udwNotTriggerFocus;
    BYTE byRes[256];
} KORVAL_ZOOM_FOCUS_POS_S;

/* The area to focus on: top-left and bottom-right corners (16 bytes). */
typedef struct PTZAreaFocusInfo {
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBotRightX;
    UINT32 udwBotRightY;
} PTZAreaFocusInfo;

/* Moves and stops by command code; the speed goes as it is. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZControl_Other(LPVOID lpUserID, UINT32 udwChannel, INT32 dwPTZCmd,
                                                       UINT32 udwSpeed);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZControl(LPVOID lpPlayHandle, INT32 dwPTZCmd, UINT32 udwSpeed);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPTZPresetList(LPVOID lpUserID, UINT32 udwChannel, PresetList *pstPresetList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPTZPresetList_V30(LPVOID lpUserID, UINT32 udwChannel,
                                                           PresetListV30 *pstPresetList);
/* udwPTZPresetCmd: 0 set, 1 clear, 2 go to. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZPreset_Other(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwPTZPresetCmd,
                                                      const CHAR *pszPresetName, UINT32 udwPresetID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZPreset(LPVOID lpPlayHandle, UINT32 udwPTZPresetCmd, const CHAR *pszPresetName,
                                                UINT32 udwPresetID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetCruise(LPVOID lpUserID, UINT32 udwChannel, CruiseList *pstCruiseList);
/* udwPTZCruiseCmd: 0 add, 1 modify, 2 delete, 3 start, 4 stop, 5 read. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZCruise_Other(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwPTZCruiseCmd,
                                                      CruiseInfo *pstCruiseInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZCruise(LPVOID lpPlayHandle, UINT32 udwPTZCruiseCmd, CruiseInfo *pstCruiseInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetTrackCruise(LPVOID lpUserID, UINT32 udwChannel,
                                                        TrackCruiseInfo *pstTrackCruiseInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetTrackCruise_V30(LPVOID lpUserID, UINT32 udwChannel,
                                                            TrackCruiseList *pstTrackCruiseList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZTrackCruise(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwTrackCruiseCmd,
                                                     CHAR *pszTrackCruiseName);
/* udwTrackCruiseCmd: 0 start, 1 stop, 2 start recording, 3 stop recording, 4 add, 5 delete. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZTrackCruise_V30(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwTrackCruiseCmd,
                                                         const TrackCruiseInfoV30 *pstTrackCruiseInfo);
/* udwPTZHomePositionCmd: 0 set, 1 go to. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZHomePosition_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                            UINT32 udwPTZHomePositionCmd);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZHomePosition(LPVOID lpPlayHandle, UINT32 udwPTZHomePositionCmd);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZSelZoomIn_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                         PTZOperateArea *pstPTZOperateArea);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZSelZoomIn(LPVOID lpPlayHandle, PTZOperateArea *pstPTZOperateArea);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZ3DPosition_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                          const ZoomAreaInfo *pstZoomAreaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZ3DPosition(LPVOID lpPlayHandle, const ZoomAreaInfo *pstZoomAreaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZAreaZoomIn_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                          const ZoomAreaInfo *pstZoomAreaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZAreaZoomIn(LPVOID lpPlayHandle, const ZoomAreaInfo *pstZoomAreaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZAreaZoomOut_Other(LPVOID lpUserID, UINT32 udwChannel,
                                                           const ZoomAreaInfo *pstZoomAreaInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZAreaZoomOut(LPVOID lpPlayHandle, const ZoomAreaInfo *pstZoomAreaInfo);

/* Positions, status, guard, lens angle and capability. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZCalibrate(LPVOID lpUserID, UINT32 udwChannel,
                                                   const OrientationInfo *pstOrientationInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetTrackStatus(LPVOID lpUserID, UINT32 udwChannel,
                                                        TrackStatus *pstTrackStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZAbsoluteMove(LPVOID lpUserID, UINT32 udwChannel,
                                                      const AbsoluteMove *pstAbsoluteMove);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetStatus(LPVOID lpUserID, UINT32 udwChannel, PTZStatus *pstPTZStaus);
/* udwCmd: 0 read into the record, 1 write the record. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetGuard_Other(LPVOID lpUserID, UINT32 udwChannel, UINT32 udwCmd,
                                                        PTZGuardInfo *pstPTZGuardInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_PTZGetLensAngle(LPVOID lpUserID, UINT32 udwChannel,
                                                      LensAngleInfo *pstLensAngleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPTZAbsolutePTInfo(LPVOID lpUserID, UINT32 udwChannel,
                                                           PTPositionInfo *pstPTPositionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPTZAbsolutePTInfo(LPVOID lpUserID, UINT32 udwChannel,
                                                           const PTPositionInfo *pstPTPositionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPTZAbsoluteZoomInfo(LPVOID lpUserID, UINT32 udwChannel, FLOAT *pfZoomRatio);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPTZAbsoluteZoomInfo(LPVOID lpUserID, UINT32 udwChannel, FLOAT fZoomRatio);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPtzCapability(LPVOID lpUserID, UINT32 udwChannel, PTZCapInfo *pstPTZCapInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_PTZ_H */
