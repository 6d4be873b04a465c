/* KorvalSDK: Platform views and view plans, e-maps, sequence group windows, decoder schemes and face feature
 * libraries. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_VMS_H
#define KORVAL_VMS_H

KORVAL_EXTERN_C_BEGIN

/* ---- IDs sent with per-item results */

/* One ID and the device's result for it (72 bytes). */
typedef struct IDResultInfo {
    UINT32 udwID;
    INT32 dwResultCode;
    BYTE byRes[64];
} IDResultInfo;

/* udwNum IDs at pstIDList; each result code comes back into its entry (an entry the device answers nothing
 * for keeps its code). */
typedef struct ViewIDList {
    UINT32 udwNum;
    IDResultInfo *pstIDList;
} ViewIDList;
typedef ViewIDList PicIDList;
typedef ViewIDList MarkerIDList;
typedef ViewIDList ResIDList;

/* ---- views */

/* Windows a view can carry resources for. */
#define KORVAL_MAX_VIEW_RES_NUM 256

/* The resource shown in one window of a view (20 bytes). */
typedef struct ViewResInfo {
    INT32 dwWindowsIndex;
    INT32 dwResourceType;
    INT32 dwResourceID;
    INT32 dwStreamIndex;
    INT32 dwPresetID;
} ViewResInfo;

/* A view as listed (908 bytes). */
typedef struct PlanInfo {
    INT32 dwID;
    CHAR szName[256];
    CHAR szDesc[516];
    INT32 dwLayout;
    BYTE byRes[128];
} PlanInfo;

/* A view with its resources: dwResNum entries of astRes are sent (none when 0 or below, at most
 * KORVAL_MAX_VIEW_RES_NUM). */
typedef struct PlanDetailInfo {
    INT32 dwID;
    CHAR szName[256];
    CHAR szDesc[516];
    INT32 dwLayout;
    INT32 dwResNum;
    ViewResInfo astRes[KORVAL_MAX_VIEW_RES_NUM];
} PlanDetailInfo;

/* ---- view plans */

#define KORVAL_MAX_VIEW_PLAN_ENTRY_NUM 1024
#define KORVAL_VIEW_PLAN_MODE_INTERVAL 0
#define KORVAL_VIEW_PLAN_MODE_TIMETABLE 1

/* One view of a plan (152 bytes): udwInterval in interval mode, szStartTime in time-table mode. */
typedef struct ViewPlanEntry {
    UINT32 udwViewID;
    UINT32 udwInterval;
    CHAR szStartTime[16];
    BYTE byRes[128];
} ViewPlanEntry;

/* A view plan (156,696 bytes). udwEntryNum is sent as it stands with at most KORVAL_MAX_VIEW_PLAN_ENTRY_NUM
 * entries; read back, it is the number of entries filled. */
typedef struct ViewPlanScenesInfo {
    INT32 dwID;
    CHAR szName[256];
    CHAR szDesc[516];
    UINT32 udwStatus;
    UINT32 udwMode;
    ViewPlanEntry astEntry[KORVAL_MAX_VIEW_PLAN_ENTRY_NUM];
    UINT32 udwEntryNum;
    BYTE byRes[260];
} ViewPlanScenesInfo;
typedef ViewPlanScenesInfo ViewPlanInfo;

/* ---- sequence group windows of a video wall */

/* One window of a sequence group (312 bytes); coordinates as the device gives them. */
typedef struct GroupWindowInfo {
    UINT32 udwID;
    UINT32 udwDecodeChlID;
    CHAR szName[260];
    UINT32 udwWindowType;
    UINT32 udwStatus;
    UINT32 udwSplitScreenMod;
    UINT32 udwZoomType;
    UINT32 udwSplitIndex;
    UINT32 udwLayer;
    UINT32 udwTransparency;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBotRightX;
    UINT32 udwBotRightY;
} GroupWindowInfo;

/* udwWindowNum: the room of pstWindowList; when the group has more windows it becomes the number needed. */
typedef struct GroupSeqInfo {
    UINT32 udwGroupWindowID;
    UINT32 udwStatus;
    UINT32 udwSequenceID;
    UINT32 udwSequenceStatus;
    UINT32 udwWindowNum;
    GroupWindowInfo *pstWindowList;
} GroupSeqInfo;

/* ---- e-maps */

typedef struct MapConfigInfo {
    UINT32 udwType;
    DOUBLE dLatitude KORVAL_ALIGN8;
    DOUBLE dLongitude KORVAL_ALIGN8;
    UINT32 udwInitZoomLevel;
} MapConfigInfo;

/* A map picture (400 bytes). */
typedef struct PicInfo {
    UINT32 udwID;
    CHAR szName[128];
    UINT32 udwType;
    UINT32 udwSubType;
    UINT32 udwIsBuiltin;
    CHAR szURL[128];
    BYTE byRes[128];
} PicInfo;

/* A marker on a map (168 bytes). */
typedef struct MarkersInfo {
    UINT32 udwID;
    UINT32 udwPID;
    UINT32 udwType;
    UINT32 udwLinkID;
    UINT32 udwColor;
    UINT32 udwPicID;
    DOUBLE dPosX KORVAL_ALIGN8;
    DOUBLE dPosY KORVAL_ALIGN8;
    CHAR szName[128];
} MarkersInfo;

/* Marker type that lists markers of every type. */
#define KORVAL_EMAP_MARKER_TYPE_ALL 255

/* ---- decoder schemes */

#define KORVAL_MAX_DC_SCHEME_CHN_NUM 256

typedef struct DCSchemeChnInfo {
    INT32 dwIndex;
    INT32 dwChannelID;
    INT32 dwStreamIndex;
    INT32 dwPresetID;
} DCSchemeChnInfo;

/* A decoder scheme resource: dwChannelNum entries of astChannel are sent (none when 0 or below, at most
 * KORVAL_MAX_DC_SCHEME_CHN_NUM); read back, it is the number filled. */
typedef struct DCSchemeRes {
    INT32 dwID;
    INT32 dwEnable;
    CHAR szName[256];
    CHAR szDesc[516];
    INT32 dwIntervalTime;
    INT32 dwChannelNum;
    DCSchemeChnInfo astChannel[KORVAL_MAX_DC_SCHEME_CHN_NUM];
} DCSchemeRes;
typedef DCSchemeRes DCSchemeResInfo;

/* A decoder scheme resource as listed (780 bytes). */
typedef struct SchemeResInfo {
    INT32 dwID;
    INT32 dwEnable;
    CHAR szName[256];
    CHAR szDesc[516];
} SchemeResInfo;

/* A platform recording replayed on a pane of a video wall (40 bytes). */
typedef struct DCPlaybackWallCond {
    INT32 dwChannelID;
    INT32 dwTVWallID;
    INT32 dwWndIndex;
    INT32 dwSubWndIndex;
    BYTE byRes[8];
    INT64 tBeginTime KORVAL_ALIGN8;
    INT64 tEndTime KORVAL_ALIGN8;
} DCPlaybackWallCond;

/* ---- face feature libraries */

/* One face library of a channel and its feature file (212 bytes). */
typedef struct FaceGalleyInfo {
    CHAR szGalleyID[20];
    UINT32 udwGalleyType;
    UINT32 udwFeatureFileDataLength;
    CHAR szFeatureVersion[40];
    CHAR szFeatureFileDataMD5[16];
    BYTE byRes[128];
} FaceGalleyInfo;

KORVAL_EXTERN_C_END

#endif /* KORVAL_VMS_H */
