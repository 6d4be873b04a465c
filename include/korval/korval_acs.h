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

KORVAL_EXTERN_C_END

#endif /* KORVAL_ACS_H */
