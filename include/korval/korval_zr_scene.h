/* KorvalSDK: Records of the scenes of a TV wall (the list, one scene's full content, the current scene,
 * the week plan) and of the overview of a wall's current scene.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_SCENE_H
#define KORVAL_ZR_SCENE_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_ZR_SCENE_PLAN_DAYS 8
#define KORVAL_ZR_SCENE_TIME_SECTIONS 8

/* ModifyType of ZRSceneModifyInfo. */
#define KORVAL_ZR_SCENE_MODIFY_NAME 0
#define KORVAL_ZR_SCENE_MODIFY_WHOLE 1

/* One scene (296 bytes). Creation sends Name (and Status on the older controllers) and writes ID (and OrderNo
 * on the newer ones); the older rename and status calls take ID and TVWallID. */
typedef struct ZRSceneBase {
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwOrderNo;
    UINT32 udwTVWallID;
    UINT32 udwStatus;
    BYTE byRes[20];
} ZRSceneBase;

/* One entry of a wall's scene list (364 bytes): the fields of ZRSceneBase, then whether it is the current
 * scene. Entries from an older controller carry Status and leave OrderNo and IsCurrent 0. */
typedef struct ZRSceneShortInfo {
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwOrderNo;
    UINT32 udwTVWallID;
    UINT32 udwStatus;
    BYTE byRes[20];
    UINT32 udwIsCurrent;
    BYTE byRes2[64];
} ZRSceneShortInfo;

/* A rename (ModifyType 0) or a whole-scene change (1) of scene ID (300 bytes); both send Name. */
typedef struct ZRSceneModifyInfo {
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwOrderNo;
    UINT32 udwTVWallID;
    UINT32 udwStatus;
    BYTE byRes[20];
    UINT32 udwModifyType;
} ZRSceneModifyInfo;

/* One time section of a day: the scene shown from Begin to End, in the device's time-of-day text (36 bytes). */
typedef struct ZRSceneTimeSection {
    CHAR szBegin[16];
    CHAR szEnd[16];
    UINT32 udwSceneID;
} ZRSceneTimeSection;

/* One day of the week plan (296 bytes): udwTimeSectionNum valid sections, at most 8. */
typedef struct ZRSceneDayPlan {
    UINT32 udwDayOfWeek;
    UINT32 udwTimeSectionNum;
    ZRSceneTimeSection astTimeSection[KORVAL_ZR_SCENE_TIME_SECTIONS];
} ZRSceneDayPlan;

/* The scene week plan of a wall (2376 bytes): always 8 day entries. */
typedef struct ZRScenePlan {
    UINT32 udwID;
    INT32 dwEnable;
    ZRSceneDayPlan astPlans[KORVAL_ZR_SCENE_PLAN_DAYS];
} ZRScenePlan;

/* The full content of one scene. TVWallID, or TVWallCode when not empty, names the wall on input. Each of the
 * five lists is a caller array: its count holds the capacity on input and the number of entries on output;
 * a capacity below the device's number fails with 105 after all five needed numbers are written back. A NULL
 * array is skipped (its number still reported). Entries are filled in place: what the reply does not carry
 * keeps what the caller put there. */
typedef struct ZRSceneDetailInfo {
    CHAR szName[260];
    UINT32 udwTVWallID;
    CHAR szTVWallCode[64];
    BYTE byRes[408];
    UINT32 udwVirtualLEDSize;
    ZRVirtualLEDInfo *pstVirtualLEDInfo;
    UINT32 udwWndSize;
    ZRWndInfo *pstWndInfo;
    UINT32 udwLiveBindSize;
    ZRLiveBindInfo *pstLiveBindInfo;
    UINT32 udwSequenceBindSize;
    ZRSequenceBindInfo *pstSequenceBindInfo;
    UINT32 udwWindowsSequenceBindSize;
    ZRSeqResBindInfo *pstWindowsSequenceBindInfo;
    UINT32 udwLinkedSceneID;
    UINT32 udwLinkedSceneOrderNo;
    UINT32 udwSceneSessionMode;
} ZRSceneDetailInfo;

/* A window of the current-scene overview, also a member window of a window group: the record of a sequence
 * group's window (ZoomType and SplitIndex are not read for group members). */
typedef GroupWindowInfo ZRSceneWindowInfo;

/* A window group: udwWindowNum is the capacity of pstWindowInfo on input, the number of member windows on
 * output. */
typedef struct ZRGroupWindowInfo {
    UINT32 udwGroupWindowID;
    UINT32 udwStatus;
    UINT32 udwSequenceID;
    UINT32 udwSequenceStatus;
    UINT32 udwWindowNum;
    ZRSceneWindowInfo *pstWindowInfo;
} ZRGroupWindowInfo;

/* What a window of the current scene shows (36 bytes). */
typedef struct ZRSceneVideoInChannel {
    UINT32 udwWindowID;
    UINT32 udwSequenceID;
    UINT32 udwSequenceStatus;
    ZRPaneInfo stPaneInfo;
} ZRSceneVideoInChannel;

/* The overview of a wall's current scene. Each count is the capacity of its array on input and the device's
 * number on output; a capacity below the device's number fails with 130 after the four numbers are written
 * back. A NULL array with a non-zero number in the reply is refused with 102. */
typedef struct ZRTVWallCurrentScene {
    UINT32 udwVirtualLEDNum;
    ZRVirtualLEDInfo *pstVirtualLEDInfo;
    UINT32 udwWindowNum;
    ZRSceneWindowInfo *pstWindowInfo;
    UINT32 udwGroupWindowNum;
    ZRGroupWindowInfo *pstGroupWindowInfo;
    UINT32 udwVideoInChannelNum;
    ZRSceneVideoInChannel *pstVideoInChannel;
} ZRTVWallCurrentScene;

/* ---- scenes of a wall --------------------------------------------------------------------------------- */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSceneCfgList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSceneCfg(LPVOID lpFindHandle, ZRSceneShortInfo *pstSceneShortInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSceneCfg(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSceneInfo(LPVOID lpUserID, UINT32 udwSceneID,
                                                      ZRSceneDetailInfo *pstSceneDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateSceneInfo(LPVOID lpUserID, UINT32 udwTVWallID, ZRSceneBase *pstSceneBase,
                                                         UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySceneInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRSceneModifyInfo *pstSceneModifyInfo, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSceneInfo(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwSceneID,
                                                         UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCurrentSceneID(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 *pudwSceneID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCurrentSceneID(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwSceneID,
                                                           UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCurrentSceneInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             ZRSceneDetailInfo *pstSceneDetailInfo);
/* dwTimeOut: 10 to 60 seconds. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteCurrentSceneInfo(LPVOID lpUserID, INT32 dwTimeOut, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetScenePlan(LPVOID lpUserID, UINT32 udwTVWallID, ZRScenePlan *pstScenePlan);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetScenePlan(LPVOID lpUserID, UINT32 udwTVWallID, ZRScenePlan *pstScenePlan,
                                                      UINT32 *pudwLastChange);

/* ---- scenes on the older "Manage" resources -------------------------------------------------------------- */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallCurrentScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRTVWallCurrentScene *pstSceneDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySceneName(LPVOID lpUserID, ZRSceneBase *pstSceneInfo);
/* dwTimeOut: 10 to 60 seconds. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySceneStatus(LPVOID lpUserID, INT32 dwTimeOut, ZRSceneBase *pstSceneInfo);
/* The scene first, then its wall. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SaveSceneInfo(LPVOID lpUserID, UINT32 udwSceneID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSceneList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRIDResultList *pstSceneIDList);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_SCENE_H */
