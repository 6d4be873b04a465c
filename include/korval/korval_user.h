/* KorvalSDK: User accounts, roles, passwords and batch results. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_USER_H
#define KORVAL_USER_H

KORVAL_EXTERN_C_BEGIN

/* ---- batch results */

/* One result of a batch request (400 bytes): the device's code for the item and its ID. */
typedef struct PlanResultInfo {
    UINT32 udwReqSeq;
    UINT32 udwResultCode;
    UINT32 udwID;
    BYTE byRes[388];
} PlanResultInfo;

/* udwNum: the capacity of pstBatchList on input, the number of results written on output. */
typedef struct PlanResultList {
    UINT32 udwNum;
    UINT32 udwStatus;
    PlanResultInfo *pstBatchList;
} PlanResultList;

/* ---- user accounts */

#define KORVAL_MAX_CHN_PERMISSION_NUM 512
/* Users a UserDetailList holds; a device listing more fills this many. */
#define KORVAL_MAX_USER_NUM 64
#define KORVAL_MAX_RIGHT_NUM 256
#define KORVAL_MAX_RIGHT_ORG_NUM 32

/* One channel permission of a user (264 bytes); the bits are the device's. */
typedef struct PermissionInfo {
    INT32 dwID;
    INT32 dwPermission;
    BYTE byRes[256];
} PermissionInfo;

/* A user (135,756 bytes). szPIN is sent encrypted with the device's key when creating a user; it is never
 * filled from a device (a read clears it). udwNum: the channel permissions to send, or those filled. */
typedef struct UserDetailInfo {
    UINT32 udwLevel;
    CHAR szUserName[64];
    CHAR szPIN[256];
    UINT32 udwBasePermission;
    UINT32 udwNum;
    PermissionInfo astChnPermission[KORVAL_MAX_CHN_PERMISSION_NUM];
    BYTE byRes[256];
} UserDetailInfo;

/* The device's users, at most KORVAL_MAX_USER_NUM; udwNum is the number filled. */
typedef struct UserDetailList {
    UINT32 udwNum;
    UserDetailInfo astUserDetailInfo[KORVAL_MAX_USER_NUM];
} UserDetailList;

/* A change of a user (136,276 bytes): the user's fields (its szPIN is not sent), then the password change.
 * udwModifyPIN non-zero sends szNewPIN; udwSkipCurrentPIN zero also sends szCurrentPIN. */
typedef struct UserInfo {
    UserDetailInfo stUserDetailInfo;
    UINT32 udwModifyPIN;
    UINT32 udwSkipCurrentPIN;
    CHAR szNewPIN[256];
    CHAR szCurrentPIN[256];
} UserInfo;

/* A password change of one user (772 bytes). */
typedef struct UserPasswordInfo {
    CHAR szUserName[260];
    CHAR szNewPIN[256];
    CHAR szCurrentPIN[256];
} UserPasswordInfo;

typedef struct UserRight {
    UINT32 udwMajorPermission;
    UINT32 udwMinorPermission;
} UserRight;

/* The rights of the logged-in user (2,184 bytes); the counts say how many entries were filled. */
typedef struct UserRightList {
    UINT32 udwRightNum;
    UserRight astRight[KORVAL_MAX_RIGHT_NUM];
    UINT32 udwOrgNum;
    UINT32 audwOrgID[KORVAL_MAX_RIGHT_ORG_NUM];
} UserRightList;

/* The device's account limits (264 bytes). */
typedef struct KORVAL_USER_MANAGE_CAP_INFO_S {
    UINT32 udwMaxRoleNum;
    UINT32 udwMaxUserNum;
    BYTE byRes[256];
} KORVAL_USER_MANAGE_CAP_INFO_S;

/* Contact data a device uses to verify a password reset (768 bytes); sent encrypted, read as the device
 * sends it. An empty text is not sent. */
typedef struct ResetPwdVertifyInfo {
    CHAR szEMail[256];
    CHAR szPhone[256];
    BYTE byRes[256];
} ResetPwdVertifyInfo;

/* ---- roles */

/* One permission of a role (536 bytes). Each count is the number of IDs its list holds (when read, the
 * capacity of the caller's list). The entrance IDs are sent when adding a role only. */
typedef struct RolePermissionInfo {
    UINT32 udwMajorPermission;
    UINT32 udwMinorPermission;
    UINT32 udwOrgNum;
    UINT32 *pudwOrgList;
    UINT32 udwChlNum;
    UINT32 *pudwChlList;
    UINT32 udwTvwallNum;
    UINT32 *pudwTvwallIDList;
    UINT32 udwRes;
    UINT32 udwEntranceNum;
    UINT32 *pudwEntranceIDList;
    BYTE byRes[492];
} RolePermissionInfo;

/* A role (1,556 bytes). udwNum permissions at pstPermissions are sent by add and modify; a read fills the
 * role's own fields and udwNum, and hands the permissions out through the find handle. */
typedef struct RoleInfo {
    UINT32 udwID;
    UINT32 udwLevel;
    CHAR szName[256];
    CHAR szDesc[1024];
    UINT32 udwOrgID;
    UINT32 udwNum;
    RolePermissionInfo *pstPermissions;
    BYTE byRes[256];
} RoleInfo;

typedef struct RoleDelListInfo {
    UINT32 udwNum;
    UINT32 *pudwIDs;
} RoleDelListInfo;

/* The roles of a user. */
typedef struct RoleList {
    UINT32 udwRoleNum;
    UINT32 *pudwRoleIDList;
} RoleList;

/* A role of a user (516 bytes). */
typedef struct RoleBaseInfo {
    UINT32 udwID;
    CHAR szRoleName[256];
    BYTE byRes[256];
} RoleBaseInfo;

/* ---- users with organisations, validity and roles */

typedef struct UserDateInfo {
    INT32 dwYear;
    INT32 dwMonth;
    INT32 dwDay;
    INT32 adwRes[3];
} UserDateInfo;

/* 960 bytes. */
typedef struct UserExtendInfo {
    CHAR szCertificateCode[64];
    CHAR szEmail[64];
    CHAR szTelephone[64];
    CHAR szDesc[512];
    CHAR szName[256];
} UserExtendInfo;

/* A user of the second generation (2,816 bytes). szPIN is the password when adding and the new password
 * when modifying, szOldPIN the current one when modifying; both go encrypted and are never filled from a
 * device. udwRoleNum role IDs at pudwRoleIDList are sent when it is not 0. A read writes at most
 * udwRoleNum IDs (its value on input is the capacity of pudwRoleIDList): a user with more roles gives
 * 130 with the needed count in udwRoleNum and the other fields filled. */
typedef struct UserDetailInfoV30 {
    UINT32 udwUserID;
    UINT32 udwLevel;
    CHAR szUserName[256];
    CHAR szPIN[256];
    CHAR szOldPIN[256];
    CHAR szTimeTemplateName[256];
    BYTE byRes1[516];
    INT32 dwTimeTemplateID;
    UserDateInfo stBeginTime;
    UserDateInfo stEndTime;
    UserExtendInfo stExtendInfo;
    UINT32 udwOrgID;
    UINT32 udwRoleNum;
    UINT32 *pudwRoleIDList;
    BYTE byRes[244];
} UserDetailInfoV30;

/* One name of a batch deletion of users. */
typedef struct UserNameInfo {
    CHAR szUserName[512];
} UserNameInfo;

/* ---- user and permission exports */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserDetailList(LPVOID lpUserID, UserDetailList *pstUserDetailList);
/* In: szUserName; out: the user's other fields. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserDetailInfo(LPVOID lpUserID, UserDetailInfo *pstUserDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreateUser(LPVOID lpUserID, const UserDetailInfo *pstUserDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyUser(LPVOID lpUserID, const UserInfo *pstUserInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteUser(LPVOID lpUserID, const CHAR *pszUserName);
/* A new password of the session's own user becomes the session's. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyPassword(LPVOID lpUserID, const UserPasswordInfo *pstUserInfo);
/* The session's login password into pszPassword (64 bytes): at most 63 characters, zero-padded. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevPassword(LPVOID lpUserID, CHAR *pszPassword);
/* Changes the session's own password; later requests of the session use the new one. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ChangePassword(LPVOID lpUserID, const CHAR *pszNewPasswd);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCurrentUserRightList(LPVOID lpUserID, UserRightList *pstUserRightList);

/* The channel permissions of a user, walked with KORVAL_FindNextChnPermission. No permission: NULL with 11. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindChnPermission(LPVOID lpUserID, const CHAR *pszUsername);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindChnPermission_V30(LPVOID lpUserID, const CHAR *pszUsername);
/* udwVersion 1 or 2 selects the request's revision; *udwBasePermission receives the user's base permission. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPermission(LPVOID lpUserID, const CHAR *pszUsername, UINT32 udwVersion,
                                                      UINT32 *udwBasePermission);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextChnPermission(LPVOID lpFindHandle, PermissionInfo *pstPermissionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseChnPermission(LPVOID lpFindHandle);

/* ---- role and second-generation user exports */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddRole(LPVOID lpUserID, const RoleInfo *pstRoleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyRole(LPVOID lpUserID, const RoleInfo *pstRoleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteRole(LPVOID lpUserID, UINT32 udwRoleID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDelRole(LPVOID lpUserID, const RoleDelListInfo *pstRoleDelListInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetUserLockStatus(LPVOID lpUserID, UINT32 udwUserID, UINT32 udwLockStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserLockStatus(LPVOID lpUserID, UINT32 udwUserID, UINT32 *pbLockStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyRoleInfoOfUser(LPVOID lpUserID, UINT32 udwUserID,
                                                           const RoleList *pstRoleList);
/* Changes the session's own password; later requests of the session use the new one. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCurrentPin(LPVOID lpUserID, const CHAR *pcOldPassword,
                                                       const CHAR *pcNewPassword);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddUserV30(LPVOID lpUserID, const UserDetailInfoV30 *pstUserDetailInfo);
/* udwUserNum names; pstResultList->udwNum must hold at least udwUserNum results (130 otherwise, nothing sent). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteUserV30(LPVOID lpUserID, UINT32 udwUserNum,
                                                    const UserNameInfo *pstUserNameList, PlanResultList *pstResultList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyUserV30(LPVOID lpUserID, const UserDetailInfoV30 *pstUserModifyInfo);
/* In: szUserName and the room of pudwRoleIDList in udwRoleNum. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUserDetailInfoV30(LPVOID lpUserID, UserDetailInfoV30 *pstUserDetailInfo);

/* A role (in: udwID) with its own fields filled; its permissions are walked through the handle. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRoleInfo(LPVOID lpUserID, RoleInfo *pstRoleInfo);
/* The counts of pstPermissionInfo are the room of its lists; too little room gives 130 with the needed counts and
 * the permission stays for the next call. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRolePermissionInfo(LPVOID lpRoleHandle,
                                                                 RolePermissionInfo *pstPermissionInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRolePermissionList(LPVOID lpRoleHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRoleInfoList(LPVOID lpUserID);
/* Fills ID, level, organisation, name and description; the permission fields stay the caller's. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRoleInfo(LPVOID lpFindHandle, RoleInfo *pstRoleInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRoleInfoList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRoleBaseInfoOfUserList(LPVOID lpUserID, UINT32 udwUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRoleBaseInfoOfUser(LPVOID lpFindHandle, RoleBaseInfo *pstRoleBaseInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRoleBaseInfoOfUserList(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindUserDetailInfoListV30(LPVOID lpUserID);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindUserDetailInfoListByOrg(LPVOID lpUserID, UINT32 udwOrgID);
/* udwRoleNum is the room of pudwRoleIDList (130 with the needed count when too small); the passwords and the
 * reserved bytes stay the caller's. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextUserDetailInfoV30(LPVOID lpFindHandle,
                                                                UserDetailInfoV30 *pstUserDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseUserDetailInfoListV30(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_USER_H */
