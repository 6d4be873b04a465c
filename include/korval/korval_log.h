/* KorvalSDK: Device logs, alarm logs and the alarms of a channel. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_LOG_H
#define KORVAL_LOG_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_SMART_QUERY_COND_NUM 48

/* ------------------------------------------------------------------ query conditions */

/* Conditions of a condition query whose conditions travel as an array (20 bytes on 32-bit). */
typedef struct QueryCond {
    INT32 dwLimit;                 /* page size */
    INT32 dwOffset;                /* index of the first entry */
    INT32 dwNum;                   /* conditions at pstQueryCondList */
    QueryCondInfo *pstQueryCondList;
    INT32 dwRecursion;
} QueryCond;

/* Conditions held in the record itself (12,684 bytes); at most the first 48 are sent. */
typedef struct SmartQueryCond {
    INT32 dwLimit;
    INT32 dwOffset;
    INT32 dwNum;
    QueryCondInfo astQueryCondList[KORVAL_MAX_SMART_QUERY_COND_NUM];
} SmartQueryCond;

/* ------------------------------------------------------------------ device logs */

/* Main type 90 and sub type 1000 leave that condition out. */
#define KORVAL_LOG_MAIN_TYPE_ANY 90
#define KORVAL_LOG_SUB_TYPE_ANY 1000

/* A page of the device log (32 bytes). The times go to the device unchanged. */
typedef struct LogFindCond {
    UINT32 udwMainType;
    UINT32 udwSubType;
    INT64 ddwBeginTime KORVAL_ALIGN8;
    INT64 ddwEndTime KORVAL_ALIGN8;
    INT32 dwLimit;
    INT32 dwOffset;
} LogFindCond;

/* One device log entry (1,624 bytes). Texts are always terminated inside their fields. */
typedef struct LogInfo {
    INT64 ddwTime KORVAL_ALIGN8;
    UINT32 udwMainType;
    UINT32 udwSubType;
    INT32 dwID;
    CHAR szLoginName[256];
    CHAR szIP[64];
    CHAR szDetail[256];
    CHAR szOperObject[256];
    UINT32 udwResult;
    CHAR szDevName[256];
    CHAR szOrgName[256];
    BYTE byReserved[256]; /* never written by FindNext */
} LogInfo;

/* One device log entry of the condition query (1,620 bytes). */
typedef struct LogInfoV30 {
    UINT32 udwTime;
    UINT32 udwMainType;
    UINT32 udwSubType;
    UINT32 udwID;
    CHAR szLoginName[256];
    CHAR szIP[64];
    CHAR szDetail[256];
    UINT32 udwResult;
    BYTE byReserved[1024]; /* never written by FindNext */
} LogInfoV30;

/* Walks one page of the device log. An empty page fails the Find with 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindLogInfoList(LPVOID lpUserID, LogFindCond *pstLogFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLogInfo(LPVOID lpFindHandle, LogInfo *pstLogInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLogInfo(LPVOID lpFindHandle);

/* The same by condition list (type 6: sub-type codes separated by ","); the page totals go to pstQueryResult. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindLogInfoList_V30(LPVOID lpUserID, QueryCond *pstQueryCond,
                                                           ListQueryResult *pstQueryResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLogInfo_V30(LPVOID lpFindHandle, LogInfoV30 *pstLogInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLogInfoList_V30(LPVOID lpFindHandle);

/* ------------------------------------------------------------------ alarm logs */

/* The alarm-log page by the ID to page from (12,688 bytes). */
typedef struct AlarmLogFindCondV30 {
    UINT32 udwNum;
    UINT32 udwSinceID;
    UINT32 udwDirection;
    UINT32 udwLimit;
    QueryCondInfo astQueryCondList[KORVAL_MAX_SMART_QUERY_COND_NUM];
} AlarmLogFindCondV30;

/* One alarm-log entry (1,736 bytes). A type name no table knows gives 65535. */
typedef struct AlarmLogInfo {
    INT32 dwAlarmID;
    UINT32 udwAlarmType;
    UINT32 udwAlarmSubType;
    INT32 dwAlarmLevel;
    INT32 dwServerID;
    INT32 dwDevID;
    INT32 dwChlID;
    CHAR szAlarmSrc[256];
    INT64 ddwAlarmTime KORVAL_ALIGN8;
    UINT32 udwAlarmChecked;
    CHAR szAlarmCheckUser[132];
    INT64 ddwAlarmCheckTime KORVAL_ALIGN8;
    CHAR szAlarmCheckDesc[516];
    BYTE byReserved1[4];
    UINT32 udwIsAlarmSnapExisted;
    INT32 dwAlarmSrcBelong;
    CHAR szAlarmDetail[516];
    INT32 dwHasRelatedData;
    BYTE byReserved2[248];
} AlarmLogInfo;

/* Alarms checked with one description (652 bytes). */
typedef struct AlarmCheckedEntry {
    INT32 dwIDNum;             /* IDs at pudwAlarmIDs; an entry without any is not sent */
    UINT32 *pudwAlarmIDs;
    CHAR szAlarmCheckDesc[644];
} AlarmCheckedEntry;

typedef struct AlarmCheckedList {
    INT32 dwNum;
    AlarmCheckedEntry *pstEntries;
} AlarmCheckedList;

/* ------------------------------------------------------------------ alarms of a channel */

/* The alarms of one channel in a time range (24 bytes). */
typedef struct AlarmFindCond {
    UINT32 udwChannel;
    UINT32 udwReserved;
    INT64 ddwBeginTime KORVAL_ALIGN8;
    INT64 ddwEndTime KORVAL_ALIGN8;
} AlarmFindCond;

/* One alarm of a channel (272 bytes). FindNext writes only the time and the type. */
typedef struct AlarmInfo {
    INT64 ddwTime KORVAL_ALIGN8;
    UINT32 udwAlarmType;
    BYTE byReserved[260];
} AlarmInfo;

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmInfoList(LPVOID lpUserID, AlarmFindCond *pstAlarmFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmInfo(LPVOID lpFindHandle, AlarmInfo *pstAlarmInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmInfo(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_LOG_H */
