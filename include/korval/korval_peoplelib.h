/* KorvalSDK: Person libraries of smart devices and the persons they hold, with their face pictures. Included by
 * KorvalSDK.h; do not include directly.
 *
 * Lists are walked with Find / FindNext / FindClose. FindNext reports the end of a list, and a handle of another
 * family, with last error 205; a closed handle gives 101200.
 *
 * Pictures handed to the caller (KORVAL_FindNextPersonInfo, KORVAL_GetPersonMemberInfo): in each picture slot the
 * caller wants, pData is its buffer and udwSize the buffer's capacity on entry. The bytes are written only when the
 * picture fits; udwSize then reads the picture's size. A person's pictures are at most 0x1FFFFF bytes. */
#ifndef KORVAL_PEOPLELIB_H
#define KORVAL_PEOPLELIB_H

KORVAL_EXTERN_C_BEGIN

/* A device ID that names the addressed device itself. */
#define KORVAL_SELF_DEVICE_ID 0xFFFFFFFFu

/* ------------------------------------------------------------------ person libraries */

/* One person library (668 bytes). The device assigns the ID on creation; udwIsMonitored is read only. */
typedef struct PersonLibInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwType;
    UINT32 udwPersonNum;
    UINT32 udwFaceNum;
    UINT32 udwMemberNum;
    UINT32 udwLastChange;
    CHAR szBelongIndex[256];
    UINT32 udwIsMonitored;
    BYTE byReserved[128];
} PersonLibInfo;

/* Libraries changed at once (8 bytes on 32-bit). */
typedef struct PersonLibList {
    UINT32 udwNum;
    PersonLibInfo *pstLibList;
} PersonLibList;

/* How a library is deleted (8 bytes). */
typedef struct FlagInfo {
    UINT32 udwIsDeleteMember; /* non-zero: its members go too */
    UINT32 udwDevID;
} FlagInfo;

/* ------------------------------------------------------------------ persons */

/* A person of a library: the record of the alarm-related data, under its library name. TimeTemplateNum,
 * BelongLibNum and CustomNum are on entry the capacities of the caller's arrays beside them. */
typedef OvraPersonInfo PersonInfo;

/* Persons uploaded at once (8 bytes on 32-bit). A picture is at most 786,431 bytes, the request at most 6 MiB. */
typedef struct PersonInfoList {
    UINT32 udwNum;
    PersonInfo *pstPersonList;
} PersonInfoList;

/* The device's answer for one uploaded face (136 bytes). */
typedef struct FaceResultInfo {
    UINT32 udwFaceID;
    UINT32 udwResultCode; /* 0: taken */
    BYTE byReserved[128];
} FaceResultInfo;

/* The device's answer for one uploaded person (1,228 bytes). */
typedef struct PersonResultInfo {
    UINT32 udwPersonID;
    UINT32 udwFaceNum;
    FaceResultInfo astFaceList[KORVAL_MAX_PERSON_IMAGE_NUM];
    UINT32 udwReqSeq;
    BYTE byReserved[128];
} PersonResultInfo;

/* udwNum: on entry the capacity of pstResultList, afterwards the results written (8 bytes on 32-bit). */
typedef struct PersonResultList {
    UINT32 udwNum;
    PersonResultInfo *pstResultList;
} PersonResultList;

/* ------------------------------------------------------------------ exports */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibList(LPVOID lpUserID);
/* udwDevID KORVAL_SELF_DEVICE_ID: the device itself; another ID: a device behind it. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibList_V30(LPVOID lpUserID, UINT32 udwDevID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibInfo(LPVOID lpFindHandle, PersonLibInfo *pstPersonLibInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreatePersonLibInfo(LPVOID lpUserID, PersonLibInfo *pstPersonLibInfo,
                                                          UINT32 *pudwID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyPersonLibInfo(LPVOID lpUserID, PersonLibList *pstPersonLibList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonLibInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                          FlagInfo *pstFlagInfo);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                    PersonInfoList *pstPersonInfoList,
                                                    PersonResultList *pstPersonResultList);
/* Also sends each person's library membership. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyPersonInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                       PersonInfoList *pstPersonInfoList,
                                                       PersonResultList *pstPersonResultList);
/* udwReserved is passed on and not used. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonInfo(LPVOID lpUserID, UINT32 udwPersonLibID, UINT32 udwPersonID,
                                                       UINT32 udwReserved);
/* The caller's arrays and picture buffers receive the person's; a picture slot without room fails with 130. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonMemberInfo(LPVOID lpUserID, UINT32 udwPersonID,
                                                          PersonInfo *pstPersonInfo);
/* One page of a library's persons; the page totals go to pstQueryResultInfo. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonInfoList(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                          QueryCondList *pstQueryInfo,
                                                          ListQueryResult *pstQueryResultInfo);
/* Arrays: min(the person's count, the caller's capacity) entries, and the count says so. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonInfo(LPVOID lpFindHandle, PersonInfo *pstPersonInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonInfoList(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_PEOPLELIB_H */
