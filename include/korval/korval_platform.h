/* KorvalSDK: Platform exports: record labels, alarm logs, views and view plans, e-maps, sequence group windows,
 * wall sequence plans, decoder schemes, emergency bells, capabilities, alarm levels, the master/slave state,
 * record locks, time templates and holidays, wall alarm tasks. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_PLATFORM_H
#define KORVAL_PLATFORM_H

KORVAL_EXTERN_C_BEGIN

/* ------------------------------------------------------------------ records */

/* The alarm-log page of KORVAL_FindAlarmLogList: at most the first 48 conditions are sent. */
typedef SmartQueryCond AlarmLogFindCond;

/* A device's smart capabilities (528 bytes). udwID names the device (input of KORVAL_GetDevCapbilityInfo). */
typedef struct DevCapabilityInfo {
    UINT32 udwID;
    UINT32 udwFaceRecognition;
    UINT32 udwFaceDetection;
    UINT32 udwVehicleRecognition;
    UINT32 udwSearchByImage;
    UINT32 udwObjectSearch;
    UINT32 udwFaceSearch;
    UINT32 udwPersonSearch;
    UINT32 udwNonMotorVehicleSearch;
    UINT32 udwVehicleSearch;
    UINT32 udwPassengerFlowStatistic;
    BYTE byRes[484];
} DevCapabilityInfo;

/* The platform's capability text. udwSize: the room of pcData in bytes, at least the size
 * KORVAL_FindSystemCapbility reported; when it is smaller, KORVAL_FindSystemCapbilityInfo answers 130 with the
 * size needed in udwSize and keeps the text for the next call. */
typedef struct CapabilityInfo {
    UINT32 udwSize;
    CHAR *pcData;
} CapabilityInfo;

/* ---- sequence plans of a video wall */

#define KORVAL_MAX_SEQ_PLAN_ENTRY_NUM 1024

/* A scene's start time in time-table mode (148 bytes). */
typedef struct ZRSequencePlanTimeTable {
    UINT32 udwSceneID;
    CHAR szStartTime[16];
    BYTE byRes[128];
} ZRSequencePlanTimeTable;

/* A wall's sequence plan (156,704 bytes): udwMode 0 holds each of udwSceneNum scenes for udwInterval, 1 starts
 * the udwTimeTableNum scenes of astTimeTable at their times. */
typedef struct ZRSequencePlanInfo {
    INT32 dwID;
    CHAR szName[256];
    INT32 dwOrderNo;
    CHAR szDesc[516];
    BYTE byRes1[128];
    UINT32 udwStatus;
    UINT32 udwMode;
    UINT32 udwInterval;
    UINT32 udwSceneNum;
    UINT32 audwSceneIDs[KORVAL_MAX_SEQ_PLAN_ENTRY_NUM];
    UINT32 udwTimeTableNum;
    ZRSequencePlanTimeTable astTimeTable[KORVAL_MAX_SEQ_PLAN_ENTRY_NUM];
    BYTE byRes2[128];
} ZRSequencePlanInfo;

/* ---- alarm tasks of a video wall */

/* An alarm task as listed (1,036 bytes). */
typedef struct ZRAlarmTask {
    UINT32 udwTaskID;
    UINT32 udwTVWallID;
    CHAR szName[260];
    CHAR szDescribe[512];
    BYTE byRes[256];
} ZRAlarmTask;

/* The video source of one pane of an alarm window. */
typedef struct ZRAlarmVideoInSourceInfo {
    UINT32 udwPaneID;
    UINT32 udwVideoInChannelID;
    UINT32 udwStreamID;
    UINT32 udwTransMode;
    UINT32 udwPresetID;
    BYTE byRes[256];
} ZRAlarmVideoInSourceInfo;

/* One window an alarm task opens, with udwSourceNum sources at pstSourceList. */
typedef struct ZRAlarmWindowInfo {
    UINT32 udwID;
    UINT32 udwStatus;
    UINT32 udwDecodeChlID;
    UINT32 udwSplitScreenMod;
    UINT32 udwLayer;
    UINT32 udwTransparency;
    UINT32 udwTopLeftX;
    UINT32 udwTopLeftY;
    UINT32 udwBotRightX;
    UINT32 udwBotRightY;
    UINT32 udwSourceNum;
    ZRAlarmVideoInSourceInfo *pstSourceList;
    BYTE byRes[256];
} ZRAlarmWindowInfo;

/* The text line an alarm task shows. */
typedef struct ZRAlarmContentInfo {
    CHAR szContent[260];
    UINT32 udwFontType;
    UINT32 udwFontSize;
    UINT32 udwColor;
    UINT32 udwPosition;
} ZRAlarmContentInfo;

/* An alarm task in full: the summary's fields, then udwWindowNum windows at pstWindowList and the text. */
typedef struct ZRAlarmTaskInfo {
    UINT32 udwTaskID;
    UINT32 udwTVWallID;
    CHAR szName[260];
    CHAR szDescribe[512];
    BYTE byRes[256];
    UINT32 udwWindowNum;
    ZRAlarmWindowInfo *pstWindowList;
    ZRAlarmContentInfo stContent;
} ZRAlarmTaskInfo;

/* ------------------------------------------------------------------ record labels */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddRecordLabel(LPVOID lpUserID, UINT32 udwPosition, RecordLabel *pstRecordLabel);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyRecordLabel(LPVOID lpUserID, UINT32 udwPosition,
                                                        RecordLabel *pstRecordLabel);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteRecordLabel(LPVOID lpUserID, LabelBaseList *pstLabelBaseList);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRecordLabelList(LPVOID lpUserID, LabelFindData *pstLabelFindData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRecordLabel(LPVOID lpFindHandle, RecordLabel *pstRecordLabel);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRecordLable(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ alarm logs */

/* Both find forms are walked by KORVAL_FindNextAlarmLog and closed by KORVAL_FindCloseAlarmLog. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmLogList(LPVOID lpUserID, AlarmLogFindCond *pstFindCond,
                                                         UINT32 *pdwTotalRealRow);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmLogList_V30(LPVOID lpUserID, AlarmLogFindCondV30 *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmLog(LPVOID lpFindHandle, AlarmLogInfo *pstAlarmLogInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmLog(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CheckAlarmLogs(LPVOID lpUserID, AlarmCheckedList *pstAlarmCheckedList);

/* ------------------------------------------------------------------ views and view plans */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindViewList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextView(LPVOID lpFindHandle, PlanInfo *pstPlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseView(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddView(LPVOID lpUserID, PlanDetailInfo *pstPlanDetailInfo, UINT32 *pdwPlanID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyView(LPVOID lpUserID, PlanDetailInfo *pstPlanDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteViewList(LPVOID lpUserID, ViewIDList *pstPlanIDList);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindViewResList(LPVOID lpUserID, INT32 dwViewID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextViewRes(LPVOID lpFindHandle, ViewResInfo *pstViewResInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseViewRes(LPVOID lpFindHandle);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetViewPlanOperate(LPVOID lpUserID, UINT32 udwViewPlanID, UINT32 udwOperation);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetViewPlan(LPVOID lpUserID, UINT32 udwViewPlanID,
                                                  ViewPlanScenesInfo *pstScenesInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddViewPlan(LPVOID lpUserID, ViewPlanScenesInfo *pstScenesInfo,
                                                  UINT32 *pudwViewPlanID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyViewPlan(LPVOID lpUserID, UINT32 udwViewPlanID,
                                                     ViewPlanScenesInfo *pstScenesInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteViewPlan(LPVOID lpUserID, UINT32 udwViewPlanID);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindViewPlanList(LPVOID lpUserID, UINT32 *pudwScenesPlansNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextViewPlan(LPVOID lpFindHandle, ViewPlanInfo *pstViewPlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseViewPlanList(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ e-maps */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetEMapBasicInfo(LPVOID lpUserID, MapConfigInfo *pstMapConfigInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetEMapBasicInfo(LPVOID lpUserID, MapConfigInfo *pstMapConfigInfo);
/* The new picture's ID goes back into pstPicInfo->udwID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddEMapPic(LPVOID lpUserID, PicInfo *pstPicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteEMapPic(LPVOID lpUserID, PicIDList *pstPicIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetEMapPicDetailInfo(LPVOID lpUserID, INT32 dwPicID, PicInfo *pstPicInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindEMapPicList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextEMapPic(LPVOID lpFindHandle, PicInfo *pstPicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseEMapPic(LPVOID lpFindHandle);
/* UTF-8 paths that must fit 255 bytes in the local encoding; one that does not, or cannot be converted, gives
 * 102. The download writes pcLocalPath only when the whole picture has arrived. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UploadEMapPic(LPVOID lpUserID, const CHAR *pszFilePath, UINT32 udwPicID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DownloadEMapPic(LPVOID lpUserID, const CHAR *pcServerPath,
                                                      const CHAR *pcLocalPath);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddEMapMarker(LPVOID lpUserID, MarkersInfo *pstMarkersInfo,
                                                    UINT32 *pdwMarkerID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyEMapMarker(LPVOID lpUserID, MarkersInfo *pstMarkersInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteEMapMarker(LPVOID lpUserID, MarkerIDList *pstMarkerIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetEMapMarkerDetailInfo(LPVOID lpUserID, UINT32 udwMarkerID,
                                                              MarkersInfo *pstMarkersInfo);
/* dwMarkerType KORVAL_EMAP_MARKER_TYPE_ALL lists markers of every type. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindEMapMarkerList(LPVOID lpUserID, INT32 dwMarkerType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextEMapMarker(LPVOID lpFindHandle, MarkersInfo *pstMarkersInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseEMapMarker(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ sequence groups and wall sequence plans */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetGroupSeqInfo(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwGroupWindowID,
                                                      GroupSeqInfo *pstGroupSeqInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetGroupSeqStatus(LPVOID lpUserID, UINT32 udwTVWallID,
                                                        UINT32 udwGroupWindowID, UINT32 udwStatus);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSequencePlanOperate(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 udwScenesPlanID, UINT32 udwOperation);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 udwScenesPlanID,
                                                         ZRSequencePlanInfo *pstScenesInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                         ZRSequencePlanInfo *pstScenesInfo,
                                                         UINT32 *pudwScenesPlanID, UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            UINT32 udwScenesPlanID,
                                                            ZRSequencePlanInfo *pstScenesInfo,
                                                            UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteSequencePlan(LPVOID lpUserID, UINT32 udwTVWallID,
                                                            UINT32 udwScenesPlanID, UINT32 *pudwLastChange);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindSequencePlanList(LPVOID lpUserID, UINT32 udwTVWallID,
                                                                UINT32 *pudwScenesPlansNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextSequencePlan(LPVOID lpFindHandle,
                                                              ZRSequencePlanInfo *pstSequencePlanInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseSequencePlanList(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ decoder scheme resources */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddDCSchemeRes(LPVOID lpUserID, DCSchemeRes *pstDCSchemeRes, UINT32 *pdwResID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDCSchemeRes(LPVOID lpUserID, DCSchemeRes *pstDCSchemeRes);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteDCSchemeRes(LPVOID lpUserID, ResIDList *pstResIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnabledDCSchemeRes(LPVOID lpUserID, UINT32 bEnable, ResIDList *pstResIDList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDCSchemeResDetailInfo(LPVOID lpUserID, INT32 dwResID,
                                                               DCSchemeResInfo *pstDCSchemeResInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDCSchemeResList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDCSchemeRes(LPVOID lpFindHandle, SchemeResInfo *pstSchemeResInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDCSchemeRes(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ emergency bells */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetEmergencyBellList(LPVOID lpUserID, INT32 dwBellType,
                                                           EmergencyBellList *pstEmergencyBellList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetEmergencyBellInfo(LPVOID lpUserID, INT32 dwBellID, INT32 dwBellType,
                                                           EmergencyBellInfo *pstEmergencyBellInfo);

/* ------------------------------------------------------------------ capabilities */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoDetailCapbilityInfo(LPVOID lpUserID, INT32 dwChannelID,
                                                                  VideoCapabilityInfo *pstVideoCapabilityInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVideoDetailCapbilityList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVideoDetailCapbility(LPVOID lpFindHandle,
                                                                   VideoCapabilityInfo *pstVideoCapabilityInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVideoDetailCapbility(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevCapbilityInfo(LPVOID lpUserID, DevCapabilityInfo *pstDevCapabilityInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevCapbilityList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevCapbility(LPVOID lpFindHandle,
                                                           DevCapabilityInfo *pstDevCapabilityInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevCapbility(LPVOID lpFindHandle);
/* The text's size arrives in *pudwSize; the text itself is read with KORVAL_FindSystemCapbilityInfo. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSystemCapbility(LPVOID lpUserID, UINT32 udwServerID, UINT32 *pudwSize);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindSystemCapbilityInfo(LPVOID lpFindHandle, CapabilityInfo *pstCapabilityInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSystemCapbility(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ alarm levels, master/slave state */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmLevel(LPVOID lpUserID, AlarmLevelInfoList *pstAlarmLevelInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMasterSlaveConfig(LPVOID lpUserID, MasterSlaveState *pstMasterSlaveState);

/* ------------------------------------------------------------------ record locks */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreateRecordLock(LPVOID lpUserID, INT32 dwChannelID, UINT32 udwPosition,
                                                       RecordSectionInfo *pstRecordSectionInfo,
                                                       LockIdList *pstLockIdList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteRecordLock(LPVOID lpUserID, INT32 dwChannelID, LockIdInfo *pstLockIdInfo,
                                                       UINT32 udwPosition);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRecordLockList(LPVOID lpUserID, RecordLockQryInfo *pstRecordLockQryInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRecordLockInfo(LPVOID lpFindHandle, RecordLockInfo *pstRecordLockInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRecordLockList(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ time templates and holidays */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplateList(LPVOID lpUserID, INT32 dwTemplateType,
                                                          TemplateList *pstTemplateList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplateInfo(LPVOID lpUserID, INT32 dwTemplateID,
                                                          TimeTemplateInfo *pstTimeTemplateInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetHolidayInfoList(LPVOID lpUserID, HolidayInfoList *pstHolidayInfoList);

/* ------------------------------------------------------------------ alarm tasks of a video wall */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmTaskList(LPVOID lpUserID, INT32 dwTVWallID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmTask(LPVOID lpFindHandle, ZRAlarmTask *pstAlarmTask);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmTaskList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAlarmTaskDetailInfo(LPVOID lpUserID, INT32 dwTVWallID, INT32 dwTaskID,
                                                             ZRAlarmTaskInfo *pstAlarmTaskInfo);
/* The wall and the task are named inside pstAlarmTaskInfo. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddAlarmTask(LPVOID lpUserID, ZRAlarmTaskInfo *pstAlarmTaskInfo,
                                                   UINT32 *pdwTaskID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyAlarmTask(LPVOID lpUserID, ZRAlarmTaskInfo *pstAlarmTaskInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteAlarmTask(LPVOID lpUserID, ZRIDResultList *pstPlanIDList);

/* ------------------------------------------------------------------ platform version, DC playback, channel details */

/* The address of a platform asked for its version before any login. */
typedef struct UserIPAddr {
    UINT32 udwRes;
    CHAR szIPAddr[512]; /* dotted address or host name */
    UINT32 dwPort;      /* HTTP port */
} UserIPAddr;

/* A recording that a decoder transfers, played in a local window (40 bytes). */
typedef struct DCPlaybackCond {
    INT32 dwChannelID;
    UINT32 udwSessionID;
    INT64 tBeginTime KORVAL_ALIGN8;
    INT64 tEndTime KORVAL_ALIGN8;
    UINT32 dwStreamProtocol; /* 0 UDP, 1 TCP */
    UINT32 hPlayWnd;         /* X11 window (its ID) to draw into, 0 for none */
    UINT32 dwTransType;
} DCPlaybackCond;

/* Channel kinds of KORVAL_GetChnDetailByChnType; the least buffer is the detail record of the kind. */
#define KORVAL_CHN_TYPE_ENCODE 0     /* 1092 bytes */
#define KORVAL_CHN_TYPE_ALARMIN 1    /* 680 bytes */
#define KORVAL_CHN_TYPE_ALARMOUT 2   /* 680 bytes; also the only kind KORVAL_SetChnDetailByChnType writes */
#define KORVAL_CHN_TYPE_DECODE 3     /* 1196 bytes */
#define KORVAL_CHN_TYPE_AUDIO 4      /* 672 bytes */
#define KORVAL_CHN_TYPE_ALARMPOINT 6 /* 772 bytes */
#define KORVAL_CHN_TYPE_DOOR 7       /* 772 bytes */
#define KORVAL_CHN_TYPE_ADU_ENCODE 8 /* 676 bytes */
#define KORVAL_CHN_TYPE_EMERGENCY 9  /* 256 bytes */

/* Asks a platform at an address and port for its version information; no login needed. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVMSVersionInfo(UserIPAddr *pstUserIPAddr, VMSVersionInfo *pstVersionInfo);
/* Plays a recording the platform transfers into a local window: answers the play handle (stopped with
 * KORVAL_StopPlayBack), or NULL with the last error. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_TransDCPlayBackToWin(LPVOID lpUserID, DCPlaybackCond *pstDCPlaybackCond);
/* Replays the recording of such a play handle on a pane of a wall window; the wall's session ID comes back. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_TransDCPlayBackToWall(LPVOID lpPlayHandle, DCPlaybackWallCond *pstDCPlaybackCond,
                                                            UINT32 *pudwSessionID);
/* pdwBytesReturned must not be null; it is not written. An unknown kind answers -1 (all bits set). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnDetailByChnType(LPVOID lpUserID, INT32 dwChannelID, UINT32 dwChnType,
                                                            LPVOID lpOutBuffer, UINT32 dwOutBufferSize,
                                                            UINT32 *pdwBytesReturned);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChnDetailByChnType(LPVOID lpUserID, INT32 dwChannelID, UINT32 dwChnType,
                                                            LPVOID lpOutBuffer, UINT32 dwOutBufferSize);

/* ------------------------------------------------------------------ output switches, related channels, exception alarms */

/* Output switches switched by hand: udwNum entries, only each entry's ID is read. */
typedef BatchCtrlInfo OutputSwitchCtrlInfo;
/* The alarm state of one output switch (40 bytes). */
typedef OutputSwitchStatus OutputSwitchAlarmStatus;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetOutputSwitchList(LPVOID lpUserID, INT32 dwAction,
                                                          OutputSwitchCtrlInfo *pstBatchCtrlInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOutputSwitchStatusList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOutputSwitchStatus(LPVOID lpFindHandle,
                                                                 OutputSwitchAlarmStatus *pstAlarmStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOutputSwitchStatus(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRelatedChannelList(LPVOID lpUserID, INT32 dwChannelID);
/* One related channel's ID per call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRelatedChannel(LPVOID lpFindHandle, UINT32 *dwChannelID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRelatedChannel(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindExcpAlarmCapList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextExcpAlarmCapInfo(LPVOID lpFindHandle,
                                                                  ZRExcpAlarmCapInfo *pstZRExcpAlarmCapInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseExcpAlarmCapList(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ alarm plans */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddAlarmPlan(LPVOID lpUserID, AlarmPlanInfo *pstAlarmPlanInfo,
                                                   UINT32 *pudwPlanID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeleteAlarmPlan(LPVOID lpUserID, IDList *pstPlanIDList,
                                                           BatchCtrlInfo *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyAlarmPlan(LPVOID lpUserID, UINT32 udwPlanID, AlarmPlanInfo *pstAlarmPlan);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetAlarmPlan(LPVOID lpUserID, UINT32 udwPlanID, AlarmPlanInfo *pstAlarmPlan);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyAlarmPlanBaseInfo(LPVOID lpUserID, AlarmPlanBaseInfo *pstAlarmPlan);
/* NULL with last error 11 when the platform has no alarm plan. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmPlanList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmPlan(LPVOID lpFindHandle, AlarmPlanBaseInfo *pstAlarmPlan);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmPlanList(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ custom alarms */

/* An alarm type the platform's user defines (644 bytes); the texts are the device's vocabulary. */
typedef struct CusAlarmInfo {
    UINT32 udwID;
    CHAR szAlarmType[128];
    CHAR szAlarmSubType[128];
    CHAR szAlarmDesc[128];
    BYTE byRes[256];
} CusAlarmInfo;

/* The ID the device gives the new alarm comes back in pudwAlarmID. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCustomAlarm(LPVOID lpUserID, CusAlarmInfo *pstCusAlarmInfo,
                                                     UINT32 *pudwAlarmID);
/* pstBatchDelResultList->udwNum: in, the entries its array holds; out, the rows written. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeleteCustomAlarm(LPVOID lpUserID, IDList *pstDelAlarmList,
                                                             ACSDelResultList *pstBatchDelResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCustomAlarmInfo(LPVOID lpUserID, UINT32 udwAlarmID,
                                                            CusAlarmInfo *pstCusAlarmInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCustomAlarmInfo(LPVOID lpUserID, UINT32 udwAlarmID,
                                                         CusAlarmInfo *pstCusAlarmInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCustomAlarmList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCustomAlarmInfo(LPVOID lpFindHandle, CusAlarmInfo *pstCusAlarmInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCustomAlarmInfo(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ resource capabilities */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevSysResCapList(LPVOID lpUserID, UINT32 udwDevID,
                                                          DevSysResCapList *pstDevSysResCapList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnSysResCapList(LPVOID lpUserID, INT32 dwChannelID,
                                                          ChnSysResCapList *pstChnSysResCapList);

/* ------------------------------------------------------------------ domain users and the MOI switch */

/* Asks a platform device to authorise a domain user (the record's user name and password); opens no session and
 * registers nothing. Protocol 0 or 1 only; any other answers 0 and leaves the last error as it was. A user name
 * with a control character (0x00 to 0x1F, 0x7F) answers 102 before anything is sent. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_LoginByDomainUser(DeviceLoginRecord *pszUserName);
/* Non-zero: later ONVIF logins read device information with HTTP Digest after a 401 instead of WS-Security, and
 * media profiles from the Media service only. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableMOI(UINT32 bEnable);

KORVAL_EXTERN_C_END

#endif /* KORVAL_PLATFORM_H */
