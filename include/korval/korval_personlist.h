/* KorvalSDK: What a person library holds besides its persons: persons deleted, assigned and taken out by ID,
 * their last-change stamps, the device's image-correction parameters (KORVAL_GetDevConfig command 510), the
 * people-library time templates, the person capacity of a managing device and the synchronisation of person
 * and vehicle libraries to the devices it manages. Included by KorvalSDK.h; do not include directly.
 *
 * Batch results (BatchResultList): udwNum is on entry the capacity of pstResultList and afterwards the number of
 * results written, never more than the capacity. Lists are walked with Find / FindNext / FindClose; the person
 * synchronisation walks end with last error 11, the vehicle ones with 205. */
#ifndef KORVAL_PERSONLIST_H
#define KORVAL_PERSONLIST_H

KORVAL_EXTERN_C_BEGIN

#define KORVAL_MAX_PERSON_UPDATE_NUM 1024
#define KORVAL_MAX_TEMPLATE_DAY_NUM 8
#define KORVAL_MAX_TEMPLATE_SECTION_NUM 8
#define KORVAL_MAX_EXCEPTION_DAY_NUM 32
#define KORVAL_MAX_EXCEPTION_SECTION_NUM 16
#define KORVAL_MAX_TEMPLATE_UPDATE_NUM 64
#define KORVAL_MAX_LIB_CAPACITY_NUM 16

/* ------------------------------------------------------------------ ID lists and update stamps */

/* IDs sent to a library (12 bytes on 32-bit): persons to delete, assign or take out, or vehicles to assign or
 * take out. The IDs travel as signed 32-bit numbers. */
typedef struct MemberIDList {
    UINT32 udwReserved;
    UINT32 udwNum;
    UINT32 *pudwIDs;
} MemberIDList;

typedef struct UpdateQueryInfo {
    UINT32 udwLimit;
    UINT32 udwOffset;
} UpdateQueryInfo;

/* One person's last-change stamp (136 bytes). */
typedef struct PersonUpdateInfo {
    UINT32 udwPersonID;
    UINT32 udwLastChange;
    BYTE byReserved[128];
} PersonUpdateInfo;

/* One page of stamps (139,276 bytes: keep it on the heap). udwNum never exceeds the 1,024 entries held. */
typedef struct PersonUpdateInfoList {
    UINT32 udwTotal;
    UINT32 udwOffset;
    UINT32 udwNum;
    PersonUpdateInfo astItems[KORVAL_MAX_PERSON_UPDATE_NUM];
} PersonUpdateInfoList;

typedef struct UpdateInfo {
    UINT32 udwPersonExisted;
    UINT32 udwLastChange;
} UpdateInfo;

/* The image-correction parameters of a people-library device (280 bytes; command 510). */
typedef struct ImageCorrectParam {
    UINT32 udwEnabled;
    UINT32 udwFaceWidth;
    UINT32 udwPupilDistance;
    UINT32 udwMinImageSize;
    UINT32 udwMaxImageSize;
    FLOAT fBlackAndWhiteThreshold;
    BYTE byReserved[256];
} ImageCorrectParam;

/* ------------------------------------------------------------------ time templates */

/* One time section (68 bytes); the times as the device writes them. */
typedef struct TemplateTimeSection {
    CHAR szBegin[32];
    CHAR szEnd[32];
    UINT32 udwArmingType;
} TemplateTimeSection;

/* One day of a template's week plan (552 bytes): at most 8 sections are used. */
typedef struct TemplateDayPlanInfo {
    UINT32 udwID;
    UINT32 udwNum;
    TemplateTimeSection astSections[KORVAL_MAX_TEMPLATE_SECTION_NUM];
} TemplateDayPlanInfo;

/* One dated exception day (1,244 bytes): at most 16 sections are used. */
typedef struct ExceptionDayInfo {
    UINT32 udwID;
    UINT32 udwEnabled;
    CHAR szDate[16];
    UINT32 udwNum;
    TemplateTimeSection astSections[KORVAL_MAX_EXCEPTION_SECTION_NUM];
    BYTE byReserved[128];
} ExceptionDayInfo;

/* A people-library time template (45,016 bytes: keep it on the heap): a week plan of at most 8 days and an
 * exception plan of at most 32 days. A read keeps the device's counts even where it holds more than the arrays
 * do; what is sent is cut to the arrays. */
typedef struct PersonTimeTemplateInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwLastChange;
    UINT32 udwWeekEnabled;
    UINT32 udwWeekDayNum;
    TemplateDayPlanInfo astDays[KORVAL_MAX_TEMPLATE_DAY_NUM];
    BYTE byReserved[512];
    UINT32 udwExceptionEnabled;
    UINT32 udwExceptionDayNum;
    ExceptionDayInfo astExceptionDays[KORVAL_MAX_EXCEPTION_DAY_NUM];
} PersonTimeTemplateInfo;

/* One template's last-change stamp (136 bytes). */
typedef struct TimeTemplateUpdateItem {
    UINT32 udwID;
    UINT32 udwLastChange;
    BYTE byReserved[128];
} TimeTemplateUpdateItem;

/* The templates' stamps (8,708 bytes). udwNum keeps the device's count; at most 64 entries are filled. */
typedef struct TimeTemplateUpdateInfo {
    UINT32 udwNum;
    TimeTemplateUpdateItem astItems[KORVAL_MAX_TEMPLATE_UPDATE_NUM];
} TimeTemplateUpdateInfo;

/* ------------------------------------------------------------------ capacity and synchronisation */

/* The capacity given to one library (136 bytes). */
typedef struct LibCapacityInfo {
    UINT32 udwLibID;
    UINT32 udwCapacity;
    BYTE byReserved[128];
} LibCapacityInfo;

/* The person capacity of a managing device (2,196 bytes). udwNum keeps the device's count; at most 16 entries
 * are filled or sent. */
typedef struct PersonLibCapacityList {
    UINT32 udwMaxPeopleNum;
    UINT32 udwFreePeopleNum;
    UINT32 udwMaxLibNum;
    UINT32 udwFreeLibNum;
    UINT32 udwNum;
    LibCapacityInfo astCapacityInfo[KORVAL_MAX_LIB_CAPACITY_NUM];
} PersonLibCapacityList;

/* The devices a library is copied to (8 bytes on 32-bit); the IDs travel as signed 32-bit numbers. */
typedef struct DeviceIDList {
    UINT32 udwNum;
    UINT32 *pudwDevIDs;
} DeviceIDList;

/* How the copy to one device went (268 bytes). */
typedef struct LibSyncInfo {
    UINT32 udwDevID;
    UINT32 udwSucceedNum;
    UINT32 udwFailedNum;
    BYTE byReserved[256];
} LibSyncInfo;

/* One page of the members copied to one device (16 bytes). */
typedef struct SyncQueryInfo {
    UINT32 udwLibID;
    UINT32 udwDevID;
    UINT32 udwLimit;
    UINT32 udwOffset;
} SyncQueryInfo;

/* One person of a copied library (392 bytes). */
typedef struct PersonSyncInfo {
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwStatus;
    BYTE byReserved[124];
} PersonSyncInfo;

/* One vehicle of a copied library (520 bytes). */
typedef struct MemberSyncStatus {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwResultCode;
    BYTE byReserved[256];
} MemberSyncStatus;

/* ------------------------------------------------------------------ exports */

/* The IDs go out as the list holds them; the results written are at most pstResutList's capacity. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonInfoList(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                           MemberIDList *pstIDList, BatchResultList *pstResutList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonLibMember(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                         MemberIDList *pstIDList, BatchResultList *pstResutList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonLibMember(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            MemberIDList *pstIDList, BatchResultList *pstResutList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPersonUpdateList(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            UpdateQueryInfo *pstQueryInfo,
                                                            PersonUpdateInfoList *pstPersonUpdateInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPersonUpdateInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            UINT32 udwPersonID, UpdateInfo *pstUpdateInfo);
/* A reply without "WeekPlan", "Days", "Exception" or "ExceptionDays" fails with 0xFFFFFFFF; what was read before
 * stays in the record. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                          PersonTimeTemplateInfo *pstTimeTemplateInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                          PersonTimeTemplateInfo *pstTimeTemplateInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                             PersonTimeTemplateInfo *pstTimeTemplateInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteTimeTemplatesCfg(LPVOID lpUserID, UINT32 udwTemplateID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplateUpdateList(LPVOID lpUserID,
                                                                TimeTemplateUpdateInfo *pstTimeTemplateUpdateInfo);

/* udwTimeOut: seconds for the connection and for the whole exchange (0: the HTTP defaults); a device that does
 * not answer in time fails with 114. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonLibCapacity(LPVOID lpUserID, UINT32 udwTimeOut,
                                                           PersonLibCapacityList *pstCapacityList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonLibCapacity(LPVOID lpUserID, PersonLibCapacityList *pstCapacityList);
/* No devices (udwNum 0 or no array) sends {"Num": 0}. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SyncPersonLibToDevice(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                            DeviceIDList *pstDeviceIDList);
/* A library never copied gives no handle and last error 205. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibSyncInfoList(LPVOID lpUserID, UINT32 udwPersonLibID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibSyncInfo(LPVOID lpFindHandle,
                                                                LibSyncInfo *pstPersonLibSyncInfoStats);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibSyncInfoList(LPVOID lpFindHandle);
/* pstQueryResult receives the page's Total and Offset, and Num: the members listed. No member gives 205. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibSyncDetaiInfoList(LPVOID lpUserID,
                                                                      SyncQueryInfo *pstPersonSyncQueryInfo,
                                                                      ListQueryResult *pstQueryResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibSyncDetailInfo(LPVOID lpFindHandle,
                                                                      PersonSyncInfo *pstPersonSyncInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibSyncDetailInfoList(LPVOID lpFindHandle);
/* A reply without "Percent" leaves *pudwPercent as it was. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSyncProgress(LPVOID lpUserID, UINT32 udwPersonLibID, UINT32 *pudwPercent);

/* Sends udwNum IDs; without an array they go out as zeros. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SyncVehicleLibToDevice(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                             DeviceIDList *pstVehicleLibInfo);
/* A library never copied gives a handle whose first FindNext ends with 205. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVehicleLibSyncList(LPVOID lpUserID, UINT32 udwVehicleLibID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVehicleLibSyncInfo(LPVOID lpFindHandle,
                                                                 LibSyncInfo *pstVehicleLibSyncInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVehicleLibSyncList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSyncStatusList(LPVOID lpUserID, SyncQueryInfo *pstQueryInfo,
                                                          ListQueryResult *pstQueryResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSyncStatusInfo(LPVOID lpFindHandle, MemberSyncStatus *pstStatusInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSyncStatusList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVehLibSyncProgress(LPVOID lpUserID, UINT32 udwVehicleLibID,
                                                           UINT32 *pudwPercent);

KORVAL_EXTERN_C_END

#endif /* KORVAL_PERSONLIST_H */
