/* KorvalSDK: PTZ control. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_PTZ_H
#define KORVAL_PTZ_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_PRESET_NUM 256
#define KORVAL_MAX_CRUISE_NUM 16
#define KORVAL_MAX_CRUISE_POINT_NUM 32
#define KORVAL_MAX_TRACK_CRUISE_NUM 16

/* One preset (644 bytes). */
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

KORVAL_EXTERN_C_END

#endif /* KORVAL_PTZ_H */
