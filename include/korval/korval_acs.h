/* KorvalSDK: Access control: alarm points and doors, persons and their cards. Included by KorvalSDK.h; do not
 * include directly. */
#ifndef KORVAL_ACS_H
#define KORVAL_ACS_H

KORVAL_EXTERN_C_BEGIN

/* ---- alarm points and doors */

/* Channel types of the access-control channels (KORVAL_FindDevChnList, the channel records' udwChnType). */
#define KORVAL_CHN_TYPE_ALARMPOINT 6
#define KORVAL_CHN_TYPE_DOOR 7

/* An alarm point (772 bytes). */
typedef struct AlarmPointChnDetailInfo {
    ChnBaseInfo stBaseInfo;
    CHAR szPointCode[48];
    CHAR szAreaCode[48];
    UINT32 udwPointStatus;
    BYTE byRes[260];
} AlarmPointChnDetailInfo;

/* A door (772 bytes): udwDoorStatus sits where an alarm point keeps its status. */
typedef struct DoorChnDetailInfo {
    ChnBaseInfo stBaseInfo;
    CHAR szDoorNo[48];
    BYTE byRes1[48];
    UINT32 udwDoorStatus;
    BYTE byRes[260];
} DoorChnDetailInfo;

/* ---- cards and persons */

#define KORVAL_ACS_PERSON_CARD_MAX 6
#define KORVAL_ACS_PERSON_IMAGE_MAX 16
/* The largest face picture a person may carry to the device, in bytes. */
#define KORVAL_ACS_IMAGE_SIZE_MAX 524288

/* A validity period (48 bytes); the times are the device's, passed through. */
typedef struct ACSTimeSection {
    INT64 ddwStartTime KORVAL_ALIGN8;
    INT64 ddwEndTime KORVAL_ALIGN8;
    BYTE byRes[32];
} ACSTimeSection;

/* One card of a person (384 bytes). */
typedef struct ACSPersonCardInfo {
    UINT32 udwCardID;
    UINT32 udwCardType;
    UINT32 udwCardStatus;
    CHAR szCardNo[64];
    UINT32 udwReqSeq;
    ACSTimeSection stTimeSection;
    BYTE byRes[256];
} ACSPersonCardInfo;

/* One face-picture slot (720 bytes on 32-bit). To the device udwSize is the number of bytes at pucData; from the
 * device it is the capacity of pucData on input and the number of bytes written on output. The buffer is the
 * caller's. */
typedef struct ACSPersonImageInfo {
    CHAR szName[64];
    UINT32 udwSize;
    BYTE byRes1[8];
    BYTE *pucData;
    BYTE byRes[640];
} ACSPersonImageInfo;

/* One person (17,032 bytes on 32-bit). udwType 0 is staff, any other value a visitor. */
typedef struct ACSPersonInfo {
    UINT32 udwReqSeq;
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwGender;
    UINT32 udwIdentificationType;
    CHAR szIdentificationNumber[128];
    BYTE byRes1[128];
    CHAR szTelephone[64];
    CHAR szAddress[260];
    CHAR szDesc[480];
    UINT32 udwCardNum; /* cards used in astCards */
    ACSPersonCardInfo astCards[KORVAL_ACS_PERSON_CARD_MAX];
    UINT32 udwImageNum; /* slots used in astImages */
    ACSPersonImageInfo astImages[KORVAL_ACS_PERSON_IMAGE_MAX];
    UINT32 udwMajorImageIndex;
    BYTE byRes2[128];
    UINT32 udwType;
    CHAR szStaffNumber[16];
    CHAR szBirthday[31];
    CHAR szDeptName[260];
    UINT32 udwDeptID;
    BYTE byRes3[132];
    CHAR szCompany[260];
    UINT32 udwVisitorCount;
    UINT32 udwIntervieweeID;
    CHAR szIntervieweeName[260];     /* read only */
    CHAR szIntervieweeDeptName[260]; /* read only */
    ACSTimeSection stScheduleTime;
    ACSTimeSection stRealTime;
    UINT32 udwVisitorStatus;
    BYTE byRes[388];
} ACSPersonInfo;

/* One person of a search (2,336 bytes). */
typedef struct ACSPersonBaseInfo {
    UINT32 udwID;
    CHAR szName[260];
    UINT32 udwGender;
    UINT32 udwIdentificationType;
    CHAR szIdentificationNumber[128];
    BYTE byRes1[128];
    CHAR szTelephone[64];
    UINT32 udwCardID;
    CHAR szCardNo[16];
    UINT32 udwType;
    CHAR szStaffNumber[16];
    CHAR szBirthday[31];
    CHAR szDeptName[260];
    UINT32 udwDeptID;
    BYTE byRes2[128];
    CHAR szCompany[260];
    UINT32 udwVisitorCount;
    UINT32 udwIntervieweeID;
    CHAR szIntervieweeName[260];
    CHAR szIntervieweeDeptName[260];
    ACSTimeSection stScheduleTime;
    ACSTimeSection stRealTime;
    UINT32 udwVisitorStatus;
    BYTE byRes[388];
} ACSPersonBaseInfo;

/* One card (17,672 bytes on 32-bit). szPassword is sent, encrypted with the device's key, by the card modify only. */
typedef struct ACSCardInfo {
    UINT32 udwCardID;
    UINT32 udwCardType;
    UINT32 udwStatus;
    CHAR szCardNo[64];
    UINT32 udwReqSeq;
    ACSPersonInfo stPerson;
    ACSTimeSection stTimeSection;
    CHAR szPassword[512];
} ACSCardInfo;

typedef struct ACSCardList {
    UINT32 udwNum;
    ACSCardInfo *pstCardList;
} ACSCardList;

/* The card list's query (Status, Limit and Offset travel in the path). */
typedef struct ACSCardQueryCond {
    UINT32 udwStatus;
    UINT32 udwLimit;
    UINT32 udwOffset;
} ACSCardQueryCond;

/* One result of a card add or bind (268 bytes). */
typedef struct ACSResultInfo {
    UINT32 udwID;
    UINT32 udwResultCode;
    UINT32 udwReqSeq;
    BYTE byRes[256];
} ACSResultInfo;

/* udwNum: the capacity of pstResult on input, the rows written on output. */
typedef struct ACSResultList {
    UINT32 udwNum;
    UINT32 udwStatus;
    ACSResultInfo *pstResult;
} ACSResultList;

/* One result of a card delete (264 bytes). */
typedef struct ACSDelResultInfo {
    UINT32 udwID;
    UINT32 udwResultCode;
    BYTE byRes[256];
} ACSDelResultInfo;

/* udwNum: the capacity of pstResult on input, the rows written on output. */
typedef struct ACSDelResultList {
    UINT32 udwNum;
    UINT32 udwStatus;
    ACSDelResultInfo *pstResult;
} ACSDelResultList;

typedef struct ACSPersonCardList {
    UINT32 udwNum;
    ACSPersonCardInfo *pstCardList;
} ACSPersonCardList;

typedef struct ACSPersonList {
    UINT32 udwNum;
    ACSPersonInfo *pstPersonList;
} ACSPersonList;

/* One result of a person add (12 bytes). */
typedef struct ACSPersonResultInfo {
    UINT32 udwReqSeq;
    UINT32 udwResultCode;
    UINT32 udwID;
} ACSPersonResultInfo;

/* udwNum: the capacity of pstResult; the request does not change it. */
typedef struct ACSPersonResultList {
    UINT32 udwNum;
    UINT32 udwRes;
    ACSPersonResultInfo *pstResult;
} ACSPersonResultList;

/* One person of a batch delete (140 bytes). */
typedef struct ACSPersonBatchResult {
    UINT32 udwRes;
    UINT32 udwResultCode;
    UINT32 udwID;
    BYTE byRes[128];
} ACSPersonBatchResult;

/* udwNum: the entries on input, the count the device reports on output. */
typedef struct ACSPersonBatchCtrlInfo {
    UINT32 udwNum;
    ACSPersonBatchResult *pstResult;
} ACSPersonBatchCtrlInfo;

/* ---- permissions, permission groups and blacklists */

/* One permission group of a person (520 bytes). */
typedef struct PermGroupBaseInfo {
    UINT32 udwPermissionGroupID;
    CHAR szPermissionGroupName[260];
    BYTE byRes[256];
} PermGroupBaseInfo;

/* The permission groups of one person. udwNums: the capacity of pstGroupList on input, the entries written on
 * output. */
typedef struct ACSPermissionInfo {
    UINT32 udwNums;
    ACSTimeSection stTimeSection KORVAL_ALIGN8;
    PermGroupBaseInfo *pstGroupList;
} ACSPermissionInfo;

/* One permission group (592 bytes on 32-bit): its persons and doors are BatchResultInfo entries whose udwID
 * names them. To the device the counts say how many entries are sent; from the device they are the capacities
 * of the arrays on input and the entries written on output (a count that does not fit gives 130 with the
 * needed counts in the FindNext, 0 entries in the single read). */
typedef struct PermissionGroupInfo {
    UINT32 udwPermissionID;
    CHAR szPermissionName[260];
    UINT32 udwPermissionType;
    INT32 dwPersonNum;
    BatchResultInfo *pstPersonList;
    UINT32 udwTemplateID;
    ACSTimeSection stTimeSection KORVAL_ALIGN8;
    INT32 dwDoorNum;
    BatchResultInfo *pstDoorList;
    BYTE byRes[256];
} PermissionGroupInfo;

/* One result of a permission-group delete (400 bytes). */
typedef struct PermGroupDelResultInfo {
    UINT32 udwRes1;
    UINT32 udwResultCode;
    UINT32 udwID;
    BYTE byRes[388];
} PermGroupDelResultInfo;

/* udwNum: the capacity of pstResult on input, the rows written on output. */
typedef struct PermGroupDelResultList {
    UINT32 udwNum;
    UINT32 udwRes;
    PermGroupDelResultInfo *pstResult;
} PermGroupDelResultList;

/* One blacklist entry (520 bytes); udwType and szNumber identify the person. */
typedef struct BlackListInfo {
    UINT32 udwID;
    UINT32 udwType;
    CHAR szNumber[128];
    BYTE byRes[384];
} BlackListInfo;

typedef struct BlackListQueryCond {
    UINT32 udwLimit;
    UINT32 udwOffset;
} BlackListQueryCond;

/* ---- logs, attendance records and capture */

/* One attendance log (3,584 bytes on 32-bit). The two pictures: udwSize is the capacity of pucData on input and
 * the picture's size on output; a null pucData takes no picture. udwAlarmType 65535 is an unknown type. */
typedef struct ACSAttendanceLogInfo {
    UINT32 udwAlarmType;
    INT64 ddwTimeStamp KORVAL_ALIGN8;
    CHAR szDoorName[260];
    CHAR szDoorNo[64];
    UINT32 udwDoorDirect;
    CHAR szCardNo[64];
    CHAR szPersonName[260];
    UINT32 udwPersonType;
    CHAR szPersonPhone[64];
    CHAR szPersonDept[260];
    ACSPersonImageInfo stPersonImage;
    ACSPersonImageInfo stSnapshotImage;
    BYTE byRes1[144];
    UINT32 udwMaskFlag;
    FLOAT fTemperature;
    BYTE byRes2[132];
    UINT32 udwCardStatus;
    BYTE byRes3[12];
    UINT32 udwMatchStatus;
    BYTE byRes[844];
} ACSAttendanceLogInfo;

/* One visit log (1,416 bytes). */
typedef struct ACSVisitLogInfo {
    UINT32 udwLogID;
    UINT32 udwVisitorID;
    CHAR szVisitorName[260];
    CHAR szVisitorCompany[260];
    CHAR szVisitorPhone[64];
    CHAR szCardNo[16];
    UINT32 udwIntervieweeID;
    CHAR szIntervieweeName[260];
    CHAR szIntervieweeDept[260];
    INT64 ddwScheduleStartTime KORVAL_ALIGN8;
    INT64 ddwRealStartTime KORVAL_ALIGN8;
    UINT32 udwStatus;
    BYTE byRes[260];
} ACSVisitLogInfo;

/* One person's attendance on one day (584 bytes). */
typedef struct AttendanceRecordInfo {
    CHAR szDate[32];
    CHAR szPersonName[128];
    CHAR szPersonNumber[32];
    CHAR szPersonDept[128];
    CHAR szChannelName[128];
    UINT32 udwFirstPassTime;
    UINT32 udwLastPassTime;
    BYTE byRes[128];
} AttendanceRecordInfo;

/* The controller's capture setting; the type is the device's. */
typedef struct PACSCaptureInfo {
    UINT32 udwCaptureType;
    BYTE byRes[128];
} PACSCaptureInfo;

/* ---- door details, permission status, smart locks, persons of a permission group */

/* The detail of one door (1,188 bytes); udwDevID to udwPermission place it on the platform. */
typedef struct DoorDetailInfo {
    UINT32 udwID;
    CHAR szName[512];
    UINT32 udwStatus;
    UINT32 udwDevID;
    UINT32 udwOrgID;
    UINT32 udwChlIndex;
    CHAR szDevName[256];
    UINT32 udwPermission;
    BYTE byRes1[128];
    CHAR szDoorNo[128];
    UINT32 udwDoorDirect;
    UINT32 udwDoorStatus;
    INT32 dwIsAttendanceSite;
    BYTE byRes[128];
} DoorDetailInfo;

/* The permission status of one person at one door (1,300 bytes). */
typedef struct ACSPermStatus {
    UINT32 udwPersonID;
    CHAR szPersonName[256];
    UINT32 udwDepartmentID;
    CHAR szDepartmentName[256];
    UINT32 udwDoorID;
    CHAR szDoorName[256];
    UINT32 udwDeviceID;
    CHAR szDeviceName[256];
    UINT32 udwStatus;
    BYTE byRes[256];
} ACSPermStatus;

/* A smart lock to bind: its type, serial number and IMEI. */
typedef struct LockInfo {
    UINT32 udwType;
    CHAR szSN[64];
    CHAR szIMEI[64];
} LockInfo;

/* One person of a permission group with the period in which the person holds its permission (184 bytes). */
typedef struct ACSAddPersonInfo {
    UINT32 udwID;
    ACSTimeSection stTimeSection KORVAL_ALIGN8;
    BYTE byRes[128];
} ACSAddPersonInfo;

typedef struct ACSAddPersonList {
    UINT32 udwNum;
    ACSAddPersonInfo *pstPersonList;
} ACSAddPersonList;

/* ---- exports */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AlarmPointCtrl(LPVOID lpUserID, INT32 dwChannelID, INT32 dwAction);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AlarmPointBatchCtrl(LPVOID lpUserID, INT32 dwAction,
                                                          BatchCtrlInfo *pstBatchCtrlInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DoorCtrl(LPVOID lpUserID, INT32 dwChannelID, INT32 dwAction);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DoorBatchCtrl(LPVOID lpUserID, INT32 dwAction, BatchCtrlInfo *pstBatchCtrlInfo);

/* udwCtrlType 0 reads the person the record names, 1 sends the record as the person's new state. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ACSPersonCtrl(LPVOID lpUserID, UINT32 udwCtrlType,
                                                    ACSPersonInfo *pstACSPersonInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSPersonList(LPVOID lpUserID, ACSPersonList *pstACSPersonList,
                                                       ACSPersonResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteACSPersonList(LPVOID lpUserID, ACSPersonBatchCtrlInfo *pstBatchCtrlInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ACSPersonSignout(LPVOID lpUserID, UINT32 udwPersonID);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPersonList(LPVOID lpUserID, QueryCondList *pstQueryCond,
                                                          ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPersonInfo(LPVOID lpFindHandle, ACSPersonBaseInfo *pstACSPersonInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPersonInfo(LPVOID lpFindHandle);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BindACSPersonCard(LPVOID lpUserID, UINT32 udwPersonID,
                                                        ACSPersonCardList *pstCardList, ACSResultList *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnBindACSPersonCard(LPVOID lpUserID, UINT32 udwPersonID, IDList *pstIDList);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPersonCardList(LPVOID lpUserID, UINT32 udwPersonID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPersonCard(LPVOID lpFindHandle, ACSPersonCardInfo *pstACSPersonInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPersonCardList(LPVOID lpFindHandle);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSCardList(LPVOID lpUserID, ACSCardList *pstCardList,
                                                     ACSResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteACSCardList(LPVOID lpUserID, IDList *pstIDList,
                                                        ACSDelResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetACSCard(LPVOID lpUserID, UINT32 udwCardID, ACSCardInfo *pstCardInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyACSCard(LPVOID lpUserID, UINT32 udwCardID, ACSCardInfo *pstCardInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSCardList(LPVOID lpUserID, ACSCardQueryCond *pstQueryCond,
                                                        ListQueryResult *pstResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSCard(LPVOID lpFindHandle, ACSCardInfo *pstCardInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSCardList(LPVOID lpFindHandle);

/* ---- permissions, permission groups and blacklists */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetACSPersonPermission(LPVOID lpUserID, UINT32 udwPersonID,
                                                             ACSPermissionInfo *pstPermissionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetACSPersonPermission(LPVOID lpUserID, UINT32 udwPersonID,
                                                             ACSPermissionInfo *pstPermissionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSPersonPermissionGroup(LPVOID lpUserID,
                                                                  PermissionGroupInfo *pstPermissionGroupInfo,
                                                                  UINT32 *pUdwGroupID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyACSPersonPermissionGroup(LPVOID lpUserID,
                                                                     PermissionGroupInfo *pstPermissionGroupInfo);
/* pstResultList is required (102 without it); only udwID of the entries of pstPermissionIDList is read. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteACSPersonPermissionGroup(LPVOID lpUserID,
                                                                     BatchCtrlInfo *pstPermissionIDList,
                                                                     PermGroupDelResultList *pstResultList);
/* An unknown lpUserID gives 102. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSinglePermGroupInfo(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                             PermissionGroupInfo *pstAcsPerssionInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPermissionGroupList(LPVOID lpUserID, QueryCondList *pstQueryCond,
                                                                   ListQueryResult *pstResultInfo);
/* The counts of pstACSPermissionInfo are the capacities of its lists (a null list takes no entries): too small a
 * capacity gives 130 with the needed counts and keeps the group for the next call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPermissionGroupInfo(LPVOID lpFindHandle,
                                                                     PermissionGroupInfo *pstACSPermissionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPermissionGroupList(LPVOID lpFindHandle);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddACSPersonBlackList(LPVOID lpUserID, BlackListInfo *pstBlackListInfo,
                                                            UINT32 *pUdwBlackListID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteACSPersonBlackList(LPVOID lpUserID, BatchCtrlInfo *pstBlackList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyACSPersonBlackList(LPVOID lpUserID, BlackListInfo *pstBlackListInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetACSPersonBlackList(LPVOID lpUserID, BlackListInfo *pstBlackListInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSPersonBlackList(LPVOID lpUserID, BlackListQueryCond *pstQueryCond,
                                                               ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSPersonBlackListInfo(LPVOID lpFindHandle,
                                                                     BlackListInfo *pstBlackListInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSPersonBlackList(LPVOID lpFindHandle);

/* ---- logs, attendance records and capture */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSAttendanceLogList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                                 ListQueryResult *pstResultInfo);
/* The picture sizes of pstACSLogInfo are the capacities of its picture buffers (a null buffer takes no picture):
 * too small a capacity gives 130 with the needed sizes and keeps the log for the next call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSAttendanceLog(LPVOID lpFindHandle,
                                                               ACSAttendanceLogInfo *pstACSLogInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSAttendanceLogList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindACSVisitLogList(LPVOID lpUserID, SmartQueryCond *pstFindCond,
                                                            ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextACSVisitLog(LPVOID lpFindHandle, ACSVisitLogInfo *pstACSLogInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseACSVisitLog(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAttendanceRecordList(LPVOID lpUserID,
                                                                 SmartQueryCond *pstAttendanceRecordInfo,
                                                                 ListQueryResult *pstBatchOperateBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAttendanceRecord(LPVOID lpFindHandle,
                                                               AttendanceRecordInfo *pstAttendanceRecordInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAttendanceRecordList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPACSCaptureInfo(LPVOID lpUserID, PACSCaptureInfo *pstPACSCaptureInfo);

/* ---- door details, permission status, smart locks, persons of a permission group */

/* An unknown lpUserID gives 102 in the door-detail and lock exports. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDoorDetailInfo(LPVOID lpUserID, UINT32 udwDoorID,
                                                           DoorDetailInfo *pstDoorDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDoorDetailInfo(LPVOID lpUserID, UINT32 udwDoorID,
                                                        DoorDetailInfo *pstDoorDetailInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDoorDetailInfoList(LPVOID lpUserID, UINT32 udwDevID, UINT32 udwOrgID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDoorDetailInfo(LPVOID lpFindHandle, DoorDetailInfo *pstDoorDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDoorDetailInfoList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPermStatusList(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                           SmartQueryCond *pstQueryInfo,
                                                           ListQueryResult *pstResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPermStatusInfo(LPVOID lpFindHandle, ACSPermStatus *pstACSPermStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePermStatusList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddDoorLocks(LPVOID lpUserID, UINT32 udwOrgID, LockInfo *pstLockInfo,
                                                   UINT32 *pudwDevID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnboundDoorLocks(LPVOID lpUserID, UINT32 udwOrgID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonPermission(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                          ACSAddPersonList *pstACSAddPersonList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonPermission(LPVOID lpUserID, UINT32 udwPermGroupID,
                                                             IDList *pstPersonDelList);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ACS_H */
