/* KorvalSDK: Records of the standing assignments of a TV wall's current scene (live bindings of panes,
 * sequence bindings of windows), the streams a wall decodes, the sequence resources of a wall controller,
 * sequence control on windows and scenes, and the scene sequence plans of a wall.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_SEQ_H
#define KORVAL_ZR_SEQ_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_ZR_MAX_SEQ_SOURCE_NUM 128
#define KORVAL_ZR_MAX_SEQ_WINDOW_NUM 288

/* ---- live and sequence bindings, streams ------------------------------------------------------------- */

/* A live binding read back: the pane address names the bound pane. */
typedef ZRVideoSource ZRLiveBindInfo;

/* The answer of KORVAL_ZR_CreateLiveBindV30. */
typedef struct ZRLiveBindResult {
    UINT32 udwLastChange;
    UINT32 udwStreamID;
} ZRLiveBindResult;

/* One source of a window's sequence (1188 bytes). udwCredentialFlag 1 sends the login name and PIN. */
typedef struct ZRSequenceSource {
    UINT32 udwSequenceInterval;
    UINT32 udwPreset;
    UINT32 udwVideoInChannelID;
    CHAR szURL[512];
    UINT32 udwStreamID;
    UINT32 udwCredentialFlag;
    CHAR szLoginName[256];
    CHAR szPIN[256];
    BYTE byRes1[68];
    UINT32 udwTransMode;
    UINT32 udwIsMulticast;
    UINT32 udwType;
    BYTE byRes2[64];
} ZRSequenceSource;

/* The sequence binding of a window: udwNum valid entries of astSources, in playing order (at most 128). */
typedef struct ZRSequenceBindInfo {
    UINT32 udwWindowID;
    UINT32 udwNum;
    ZRSequenceSource astSources[KORVAL_ZR_MAX_SEQ_SOURCE_NUM];
    BYTE byRes[32];
} ZRSequenceBindInfo;

/* The source end of a decoded stream (92 bytes). */
typedef struct ZRStreamSrcInfo {
    UINT32 udwVideoInChannelID;
    UINT32 udwStreamType;
    CHAR szIPAddress[16];
    UINT32 udwPort;
    BYTE byRes[64];
} ZRStreamSrcInfo;

/* The pane end of a decoded stream (92 bytes). */
typedef struct ZRStreamDestInfo {
    UINT32 udwWindowID;
    UINT32 udwPaneID;
    CHAR szIPAddress[16];
    UINT32 udwPort;
    BYTE byRes[64];
} ZRStreamDestInfo;

typedef struct ZRStreamResolution {
    UINT32 udwWidth;
    UINT32 udwHeight;
} ZRStreamResolution;

/* One stream a TV wall decodes (284 bytes). */
typedef struct ZRStreamInfo {
    UINT32 udwTaskNo;
    UINT32 udwType;
    ZRStreamSrcInfo stSrc;
    ZRStreamDestInfo stDest;
    UINT32 udwTransMode;
    UINT32 udwIsMulticast;
    ZRStreamResolution stResolution;
    UINT32 udwFrame;
    UINT32 udwEncodeFormat;
    UINT32 udwIsInvalidAfterReboot;
    BYTE byRes[64];
} ZRStreamInfo;

/* ---- sequence resources ------------------------------------------------------------------------------- */

/* The head of a sequence resource, one entry of KORVAL_ZR_GetSequenceResList (456 bytes). */
typedef struct ZRSeqResBasicInfo {
    UINT32 udwID;
    CHAR szName[64];
    CHAR szDesc[256];
    INT32 dwEnabled;
    UINT32 udwOrderNO;
    BYTE byRes[124];
} ZRSeqResBasicInfo;

/* One video input of a sequence resource (1220 bytes). udwCredentialFlag 1 sends the login name and PIN;
 * they are never read back. */
typedef struct ZRSeqResVideoIn {
    UINT32 udwIndex;
    UINT32 udwVideoInChannelID;
    CHAR szURL[512];
    UINT32 udwStreamID;
    UINT32 udwCredentialFlag;
    CHAR szLoginName[256];
    CHAR szPIN[256];
    BYTE byRes1[68];
    UINT32 udwTransMode;
    UINT32 udwIsMulticast;
    UINT32 udwType;
    BYTE byRes2[32];
    UINT32 udwPreset;
    BYTE byRes3[64];
} ZRSeqResVideoIn;

/* A whole sequence resource. udwVideoInNum: on a write the inputs sent; on a read the capacity of
 * pstVideoInList in entries, and on return the number read, or needed when the call fails with 18. */
typedef struct ZRSeqResInfo {
    ZRSeqResBasicInfo stBasicInfo;
    UINT32 udwIntervalTime;
    UINT32 udwVideoInNum;
    ZRSeqResVideoIn *pstVideoInList;
    UINT32 udwManageType;
} ZRSeqResInfo;

/* ---- sequence control on windows and scenes ----------------------------------------------------------- */

/* A sequence resource played by windows of the current scene (1428 bytes). */
typedef struct ZRSeqResBindInfo {
    UINT32 udwID;
    UINT32 udwSequenceResID;
    UINT32 udwInterval;
    UINT32 udwStatus;
    UINT32 udwWinNum;
    UINT32 audwWindowList[KORVAL_ZR_MAX_SEQ_WINDOW_NUM];
    BYTE byRes[256];
} ZRSeqResBindInfo;

typedef struct ZRSeqPlayCtrlInfo {
    UINT32 udwID;
    UINT32 udwOperation;
} ZRSeqPlayCtrlInfo;

typedef struct ZRSeqIntervalInfo {
    UINT32 udwID;
    UINT32 udwSequenceInterval;
} ZRSeqIntervalInfo;

/* The sequence status of one window (72 bytes). */
typedef struct ZRSeqStatusInfo {
    UINT32 udwWindowID;
    UINT32 udwStatus;
    BYTE byRes[64];
} ZRSeqStatusInfo;

typedef struct ZRPaneBindService {
    UINT32 udwTVWallID;
    UINT32 udwWindowID;
    UINT32 udwPaneID;
    UINT32 udwOperation;
    UINT32 udwVideoInChannelID;
    UINT32 udwStreamID;
} ZRPaneBindService;

/* The sequence configuration of a scene, on the older resources. */
typedef struct ZRSequenceCfg {
    UINT32 udwTVWallID;
    UINT32 udwSequenceID;
    UINT32 udwResourceType;
    UINT32 udwResourceID;
    UINT32 udwOptionType;
} ZRSequenceCfg;

/* ---- scene sequence plans ----------------------------------------------------------------------------- */

#define KORVAL_ZR_SCENES_PLAN_INTERVAL 0
#define KORVAL_ZR_SCENES_PLAN_TIME_TABLE 1

/* One start of a time-table plan (84 bytes): the scene runs until the next start. */
typedef struct ZRScenesPlanTimeTable {
    UINT32 udwSceneID;
    CHAR szStartTime[16];
    BYTE byRes[64];
} ZRScenesPlanTimeTable;

/* Interval mode: each scene of pudwSceneIDList held for udwInterval. udwSceneNum is the number sent, or on a
 * read the capacity of pudwSceneIDList and on return the number read (or needed, with 18). */
typedef struct ZRScenesPlanTimerInfo {
    UINT32 udwInterval;
    UINT32 udwSceneNum;
    UINT32 *pudwSceneIDList;
    BYTE byRes[64];
} ZRScenesPlanTimerInfo;

/* Time-table mode: udwTimeTableNum is used like udwSceneNum. */
typedef struct ZRScenesPlanTimeTableInfo {
    UINT32 udwTimeTableNum;
    ZRScenesPlanTimeTable *pstTimeTableList;
} ZRScenesPlanTimeTableInfo;

/* A scene sequence plan of a wall. udwMode KORVAL_ZR_SCENES_PLAN_*; another mode carries neither part. The
 * two arrays are the caller's: FindNext and the read fill them and never change the pointers. */
typedef struct ZRScenesPlanInfo {
    UINT32 udwID;
    CHAR szName[64];
    UINT32 udwOrderNo;
    CHAR szDesc[256];
    UINT32 udwStatus;
    UINT32 udwMode;
    ZRScenesPlanTimerInfo stTimerInfo;
    ZRScenesPlanTimeTableInfo stTimeTableInfo;
    BYTE byRes[188];
} ZRScenesPlanInfo;

typedef struct ZRScenesPlanPlayCtrlInfo {
    UINT32 udwID;
    UINT32 udwOperation;
} ZRScenesPlanPlayCtrlInfo;

/* ---- exports ------------------------------------------------------------------------------------------- */

/* Live bindings of panes. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetLiveBind(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                     ZRVideoSource *pstVideoSource);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateLiveBind(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                        ZRVideoSource *pstVideoSource, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateLiveBindV30(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                           ZRVideoSource *pstVideoSource,
                                                           ZRLiveBindResult *pstLiveBindInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteLiveBind(LPVOID lpUserID, ZRDisplayerID *pstDisplayerID,
                                                        UINT32 *pudwLastChange);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindLiveBindList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextLiveBindInfo(LPVOID lpFindHandle,
                                                              ZRLiveBindInfo *pstVideoInChannelInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseLiveBindInfo(LPVOID lpFindHandle);

/* Sequence bindings of windows: at most 128 sources (more: 102). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequenceBind(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRSequenceBindInfo *pstSequenceSourceList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateSequenceBind(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            ZRSequenceBindInfo *pstSequenceSourceList,
                                                            UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequenceBind(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWindowID,
                                                            UINT32 *pudwLastChange);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSequenceBindList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSequenceBind(LPVOID lpFindHandle,
                                                              ZRSequenceBindInfo *pstSequenceSourceList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSequenceBind(LPVOID lpFindHandle);

/* The streams a TV wall decodes. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindStreamList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextStreamInfo(LPVOID lpFindHandle, ZRStreamInfo *pstZRStreamInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseStreamInfo(LPVOID lpFindHandle);

/* Sequence resources of the controller. The list and the single read fail with 18 when the caller's array is
 * too small, the needed count written back. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequenceResList(LPVOID lpUserID, UINT32 *udwResNum,
                                                            ZRSeqResBasicInfo *pstSequenceResInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddSequenceResource(LPVOID lpUserID, ZRSeqResInfo *pstSeqResInfo,
                                                             UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequenceResource(LPVOID lpUserID, ZRSeqResInfo *pstSeqResInfo,
                                                                UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequenceResource(LPVOID lpUserID, UINT32 udwResID,
                                                                UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequenceResource(LPVOID lpUserID, ZRSeqResInfo *pstSeqResInfo);

/* Sequences that windows run, and their status. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ControlSequence(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwWindowID,
                                                         UINT32 udwOperation);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequenceInterval(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 udwWindowID, UINT32 udwInterval);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSequenceStatusList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSequenceStatus(LPVOID lpFindHandle,
                                                                ZRSeqStatusInfo *pstSequenceSourceList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSequenceStatus(LPVOID lpFindHandle);

/* Resources bound to windows of the current scene: at most 288 windows (more: 102). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_BindSequenceResToScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                ZRSeqResBindInfo *pstSeqResBindInfo,
                                                                UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequenceResToScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  ZRSeqResBindInfo *pstSeqResBindInfo,
                                                                  UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequenceResToScene(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  UINT32 udwBindID, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SequencePlayControl(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             ZRSeqPlayCtrlInfo *pstSeqPlayCtrlInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequencePlayIntervalInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                     ZRSeqIntervalInfo *pstSeqIntervalInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSequencePlayIntervalInfo(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                     ZRSeqIntervalInfo *pstSeqIntervalInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyPaneBindService(LPVOID lpUserID, ZRPaneBindService *pstPaneBindService);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSequenceCfg(LPVOID lpUserID, ZRSequenceCfg *pstSeqCond);

/* Scene sequence plans of a wall. FindNext fills the caller's array of the plan's mode, which must hold the
 * plan's entries (else 18 with both counts written back; the same plan comes again on the next call). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSencesSequencePlanList(LPVOID lpUserID, UINT32 udwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSencesSequencePlan(LPVOID lpFindHandle,
                                                                    ZRScenesPlanInfo *pstScenesPlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSencesSequencePlan(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRScenesPlanInfo *pstScenesPlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddSencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                               ZRScenesPlanInfo *pstScenesPlanInfo,
                                                               UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  ZRScenesPlanInfo *pstScenesPlanInfo,
                                                                  UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSencesSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  UINT32 udwPlanID, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ScenesSeqPlanPlayControl(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                  ZRScenesPlanPlayCtrlInfo *pstScenesPlanPlayCtrlInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_SEQ_H */
