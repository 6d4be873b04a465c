/* KorvalSDK: Person (face) monitoring tasks of smart devices: the tasks with their rules, linkage strategies and
 * week plans, a task's rule, linkage actions and plan read and written apart, the devices' monitoring capacity, a
 * task's distribution progress, results and member states; face members uploaded in one request, the person
 * libraries' custom attributes and modelling statistics. Included by KorvalSDK.h; do not include directly.
 *
 * Lists are walked with Find / FindNext / FindClose; FindNext reports the end of a list, and a handle of another
 * family, with last error 205; a closed handle gives 101200. Every count beside a pointer is, when the library fills
 * the record, the capacity of the caller's array on entry and the number written on return. A FindNext whose caller
 * array is too small fails with 130, writes the needed count and keeps the record for the next call; a null array
 * with room receives nothing. ActionInfo is large (73,044 bytes): keep it and the records holding it on the heap. */
#ifndef KORVAL_MONITOR_H
#define KORVAL_MONITOR_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_ACTION_OUTPUT_NUM 64
#define KORVAL_MAX_ACTION_ID_NUM 512
#define KORVAL_MAX_ACTION_PRESET_NUM 512
#define KORVAL_MAX_STRATEGY_ACTION_NUM 9
#define KORVAL_MAX_MONITOR_LIB_NUM 32
#define KORVAL_MAX_MONITOR_PERSON_NUM 64
#define KORVAL_MAX_MONITOR_DEVICE_NUM 16
#define KORVAL_MAX_MEMBER_MONITOR_STATUS 16

/* ------------------------------------------------------------------ linkage actions and week plans */

/* One alarm output of a linkage action (12 bytes); on the wire ChannelNo * 100 + OutputNo. */
typedef struct OutputSwitchEntry {
    UINT32 udwOutputNo;
    UINT32 udwChannelNo;
    UINT32 udwReserved;
} OutputSwitchEntry;

typedef struct ActionOutputSwitchList {
    UINT32 udwNum; /* 0..64 */
    OutputSwitchEntry astList[KORVAL_MAX_ACTION_OUTPUT_NUM];
} ActionOutputSwitchList;

typedef struct ActionIDList {
    UINT32 udwNum; /* 0..512 */
    UINT32 audwIDs[KORVAL_MAX_ACTION_ID_NUM];
} ActionIDList;

/* A preset of a channel (136 bytes). */
typedef struct ChannelPresetEntry {
    UINT32 udwChannelID;
    UINT32 udwPresetID;
    BYTE byReserved[128];
} ChannelPresetEntry;

typedef struct ActionPresetList {
    UINT32 udwNum; /* 0..512 */
    ChannelPresetEntry astList[KORVAL_MAX_ACTION_PRESET_NUM];
} ActionPresetList;

/* One linkage action (73,044 bytes). udwActID selects the group in use: 0, 3, 6 the ID list; 1, 2, 7 dwEnabled;
 * 4 the presets; 5 the output switches; 8 to 14, 16 and 17 none. 15 and 18 or more are never sent. */
typedef struct ActionInfo {
    UINT32 udwActID;
    INT32 dwEnabled;
    BYTE byReserved1[64];
    ActionOutputSwitchList stOutputSwitch;
    ActionIDList stIDList;
    ActionPresetList stPresetList;
    BYTE byReserved2[512];
} ActionInfo;

/* The actions of one strategy (657,400 bytes). */
typedef struct MonitorLinkageActionList {
    UINT32 udwNum; /* 0..9 */
    ActionInfo astActions[KORVAL_MAX_STRATEGY_ACTION_NUM];
} MonitorLinkageActionList;

/* One linkage strategy (658,172 bytes); udwType is the device's. */
typedef struct LinkageStrategy {
    UINT32 udwType;
    MonitorLinkageActionList stActionList;
    BYTE byReserved[768];
} LinkageStrategy;

/* When a task is armed (8,552 bytes): at most 8 days of at most 8 sections, the device's day numbers and time
 * texts passed through. */
typedef struct MonitorWeekPlan {
    INT32 dwEnabled;
    UINT32 udwNum; /* days in use, 0..8 */
    DayPlanInfo astDays[KORVAL_MAX_PLAN_DAY_NUM];
    BYTE byReserved[32];
} MonitorWeekPlan;

/* The validity window of a task (152 bytes). */
typedef struct MonitorDefenceInfo {
    INT64 ddwValidBeginTime KORVAL_ALIGN8;
    INT64 ddwValidEndTime KORVAL_ALIGN8;
    UINT32 udwTimeTemplateID;
    BYTE byReserved[132];
} MonitorDefenceInfo;

/* ------------------------------------------------------------------ monitoring tasks */

/* A person a task watches (392 bytes). */
typedef struct MonitorPersonEntry {
    UINT32 udwPersonID;
    CHAR szPersonName[260];
    BYTE byReserved[128];
} MonitorPersonEntry;

/* The rule of a task (27,600 bytes on 32-bit). udwChannelNum and pudwChannelIDList are the caller's channel
 * array: when a rule is read, a capacity below the device's count fails with 130 and the needed count. Counts
 * above an array's capacity are cut to it when a rule is sent. */
typedef struct MonitorRuleInfo {
    INT32 dwEnabled;
    CHAR szName[508];
    CHAR szReason[508];
    UINT32 udwLibNum;
    UINT32 audwLibIDList[KORVAL_MAX_MONITOR_LIB_NUM];
    UINT32 udwMonitorType;
    UINT32 udwMultipleValue;
    UINT32 udwMonitorReason;
    CHAR szMatchSucceedMsg[512];
    CHAR szMatchFailedMsg[512];
    UINT32 udwPersonNum;
    MonitorPersonEntry astPersonInfoList[KORVAL_MAX_MONITOR_PERSON_NUM];
    UINT32 udwChannelNum;
    UINT32 *pudwChannelIDList;
    UINT32 udwDeviceNum;
    UINT32 audwDeviceIDList[KORVAL_MAX_MONITOR_DEVICE_NUM];
    UINT32 udwMonitorRuleType;
    BYTE byReserved[240];
} MonitorRuleInfo;

/* One monitoring task (36,576 bytes on 32-bit). LinkageStrategyNum and pstLinkageStrategyList are the caller's
 * strategy array. */
typedef struct PersonMonitorInfo {
    UINT32 udwID;
    MonitorRuleInfo stMonitorRuleInfo;
    UINT32 udwLinkageStrategyNum;
    LinkageStrategy *pstLinkageStrategyList;
    MonitorWeekPlan stWeekPlan;
    MonitorDefenceInfo stMonitorDefenceInfo KORVAL_ALIGN8;
    BYTE byReserved[256];
} PersonMonitorInfo;

/* The page of a task list; udwType 1 lists every task, any other value the task named by the find's ID. */
typedef struct MonitorQueryInfo {
    UINT32 udwLimit;
    UINT32 udwOffset;
    UINT32 udwType;
} MonitorQueryInfo;

/* A channel's answer to an added task (12 bytes). */
typedef struct MonitorChlInfo {
    UINT32 udwChannelID;
    UINT32 udwResultCode;
    UINT32 udwMonitorID;
} MonitorChlInfo;

typedef struct MonitorResultInfo {
    UINT32 udwChannelNum;
    MonitorChlInfo *pstMonitorChlInfos;
} MonitorResultInfo;

/* Per-item results of a batch request: udwNum is the capacity of pstResultList on entry (in a batch deletion also
 * the number of IDs to act on, one per entry's udwID) and the results written afterwards. */
typedef struct BatchResultList {
    UINT32 udwNum;
    UINT32 udwStatus;
    BatchResultEntry *pstResultList;
} BatchResultList;

/* One strategy of a task as its linkage actions are read and written (780 bytes on 32-bit). */
typedef struct LinkAction {
    UINT32 udwType;
    UINT32 udwNum;
    ActionInfo *pstActionList;
    BYTE byReserved[768];
} LinkAction;

/* The arming plan of a task. */
typedef struct MonitorPlan {
    MonitorDefenceInfo stMonitorDefenceInfo;
    MonitorWeekPlan stWeekPlan;
} MonitorPlan;

/* ------------------------------------------------------------------ capacity, progress, results, states */

typedef struct MonitorCapacityInfo {
    UINT32 udwMonitorType;
    UINT32 udwDevNum;
    UINT32 *pudwDevIDList;
} MonitorCapacityInfo;

/* One device's capacity (140 bytes). */
typedef struct DevMonitorCapacity {
    UINT32 udwDevID;
    UINT32 udwCapacity;
    UINT32 udwMonitoredNum;
    BYTE byReserved[128];
} DevMonitorCapacity;

typedef struct MonitorCapacityList {
    UINT32 udwDevNum;
    DevMonitorCapacity *pstDevMonitorCapacityList;
} MonitorCapacityList;

typedef struct FindLimit {
    UINT32 udwLimit;
    UINT32 udwOffset;
} FindLimit;

/* Where one channel took a member (140 bytes). */
typedef struct MonitorChlResultInfo {
    UINT32 udwDevID;
    UINT32 udwChlID;
    UINT32 udwResultCode;
    BYTE byReserved[128];
} MonitorChlResultInfo;

/* One member's distribution result (268 bytes on 32-bit). */
typedef struct MonitorDevResultInfo {
    UINT32 udwMemberID;
    CHAR szName[128];
    UINT32 udwNum;
    MonitorChlResultInfo *pstMonitorChlResultInfo;
    BYTE byReserved[128];
} MonitorDevResultInfo;

/* A member's state on one device channel (76 bytes). */
typedef struct MemberMonitorStatusEntry {
    UINT32 udwDevID;
    UINT32 udwChannelID;
    UINT32 udwMonitorStatus;
    BYTE byReserved[64];
} MemberMonitorStatusEntry;

/* One member's state (1,744 bytes); udwMonitorNum counts the entries filled. */
typedef struct MemberMonitorStatus {
    UINT32 udwMemberID;
    UINT32 udwMonitorNum;
    UINT32 udwMonitorResult;
    CHAR szName[260];
    MemberMonitorStatusEntry astMonitorStatusList[KORVAL_MAX_MEMBER_MONITOR_STATUS];
    BYTE byReserved[256];
} MemberMonitorStatus;

/* ------------------------------------------------------------------ face members, custom attributes, statistics */

/* Face members uploaded at once: each picture at most 0x80000 bytes, the request at most 4 MiB. */
typedef struct FaceMemberList {
    UINT32 udwTaskNo;
    UINT32 udwMemberNum;
    FaceMemberInfo *pstMemberList;
} FaceMemberList;

/* A custom attribute of the person libraries (644 bytes). */
typedef struct PersonLibAttrInfo {
    UINT32 udwID;
    INT32 dwEnabled;
    CHAR szName[508];
    BYTE byReserved[128];
} PersonLibAttrInfo;

typedef struct PersonLibStatisticsInfo {
    UINT32 udwModelSucceedNum;
    UINT32 udwModellingNum;
    UINT32 udwModelFailedNum;
} PersonLibStatisticsInfo;

/* ------------------------------------------------------------------ exports */

/* Monitoring tasks: a page of tasks (udwMonitorID names the task when pstQueryInfo's type is not 1). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonMonitorList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                              MonitorQueryInfo *pstQueryInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonMonitorInfo(LPVOID lpFindHandle,
                                                                PersonMonitorInfo *pstMonitorInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonMonitorList(LPVOID lpFindHandle);
/* 130 when pstMonitorResultInfo holds fewer channels than the task's (nothing sent) or than the device reports
 * (the task exists all the same). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonMonitorInfo(LPVOID lpUserID, PersonMonitorInfo *pstMonitorInfo,
                                                           MonitorResultInfo *pstMonitorResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeletePersonMonitorInfo(LPVOID lpUserID, BatchResultList *pstBatchList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonMonitorInfo(LPVOID lpUserID, UINT32 udwMonitorID);
/* The task named by pstMonitorInfo's udwID into the caller's record and arrays. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonMonitorRuleInfo(LPVOID lpUserID, PersonMonitorInfo *pstMonitorInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonMonitorRuleInfo(LPVOID lpUserID, PersonMonitorInfo *pstMonitorInfo);

/* A task's rule, linkage actions and plan. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceMonitorRule(LPVOID lpUserID, UINT32 udwMonitorID,
                                                         MonitorRuleInfo *pstMonitorRule);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceMonitorRule(LPVOID lpUserID, UINT32 udwMonitorID,
                                                         MonitorRuleInfo *pstMonitorRule);
/* *pudwLinkActionNum: the strategies the device reported. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindLinkActList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                        UINT32 *pudwLinkActionNum);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLinkAct(LPVOID lpFindHandle, LinkAction *pstLinkAction);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLinkActList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceMonitorLinkAct(LPVOID lpUserID, UINT32 udwMonitorID,
                                                            UINT32 udwLinkActionNum, LinkAction *pstLinkAction);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceMonitorPlan(LPVOID lpUserID, UINT32 udwMonitorID,
                                                         MonitorPlan *pstMonitorPlan);

/* Capacity, progress, results and states. Capacity, member states and the reset answer 203 on ONVIF sessions. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMonitorCapacity(LPVOID lpUserID, MonitorCapacityInfo *pstCapacityInfo,
                                                         MonitorCapacityList *pstCapacityList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetFaceMonitorProgress(LPVOID lpUserID, UINT32 udwMonitorID,
                                                             UINT32 *pudwProgressRate);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehicleMonitorProgress(LPVOID lpUserID, UINT32 udwMonitorID,
                                                                UINT32 *pudwProgressRate);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindMonitorResultList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                              FindLimit *pstFindLimit,
                                                              ListQueryResult *pstMonitorResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextMonitorResultInfo(LPVOID lpFindHandle,
                                                                MonitorDevResultInfo *pstMonitorDevResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseMonitorResultList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindMonitorStatusList(LPVOID lpUserID, UINT32 udwMonitorID,
                                                              FindLimit *pstFindLimit, ListQueryResult *pstList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextMonitorStatusInfo(LPVOID lpFindHandle,
                                                                MemberMonitorStatus *pstMonitorInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseMonitorStatusList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ResetMonitorBatchIssue(LPVOID lpUserID, UINT32 udwMonitorID);

/* Face members, custom attributes and statistics; all four answer 203 on ONVIF sessions. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddFaceMemberList(LPVOID lpUserID, FaceMemberList *pstFaceMemberList,
                                                        BatchResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonLibStatisticsInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                                 PersonLibStatisticsInfo *pstPersonLibStatisticsInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibCustomAttrList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibCustomAttr(LPVOID lpFindHandle,
                                                                  PersonLibAttrInfo *pstPersonLibAttrInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibCustomAttrList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonLibCustomAttrInfo(LPVOID lpUserID,
                                                                 PersonLibAttrInfo *pstPersonLibAttrInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_MONITOR_H */
