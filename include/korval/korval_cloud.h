/* KorvalSDK: Cloud accounts, their device lists, devices reached through the cloud, and recordings kept in the
 * cloud. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_CLOUD_H
#define KORVAL_CLOUD_H

KORVAL_EXTERN_C_BEGIN

/* ---- cloud accounts
 * A cloud handle comes from the login exports and is ended by KORVAL_Logout. Every other cloud export takes it
 * as lpUserID and hands it to the cloud unchanged. */

/* The account login of KORVAL_LoginCloud_V30 (268 bytes). Texts are read up to 63, 63 and 127 characters. */
typedef struct CloudLoginInfo {
    CHAR szCloudSrvUrl[64];
    CHAR szUserName[64];
    CHAR szPassWord[128];
    UINT32 udwParam1; /* option words, passed to the cloud as they are */
    UINT32 udwParam2;
    UINT32 udwParam3;
} CloudLoginInfo;

/* Texts longer than their field are cut (63, 63 and 127 characters). NULL on failure: KORVAL_LoginCloud stores
 * the cloud's code (-1 for one without an SDK code); the other two leave the last error as it was. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloud(const CHAR *pszCloudSrvUrl, const CHAR *pszUserName,
                                                   const CHAR *pszPassWord);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloudEx(const CHAR *pszCloudSrvUrl, const CHAR *pszUserName,
                                                     const CHAR *pszPassWord, UINT32 udwParam);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloud_V30(const CloudLoginInfo *pstLoginInfo);

/* ---- the devices of a cloud account */

/* One device of the account (1,224 bytes). The V30 walk and the single-device queries leave udwInfo10 as it
 * was; the fields after szDevSN are the cloud's own. */
typedef struct CloudDevInfo {
    CHAR szIPAddr[16];
    CHAR szDevUserName[260]; /* the device's identity on the cloud */
    CHAR szDevName[260];     /* the name the account gave it */
    CHAR szDevModel[64];
    CHAR szDevSN[64];
    UINT32 udwInfo1;
    UINT32 udwInfo2;
    UINT32 udwInfo3;
    CHAR szInfo1[260];
    UINT32 udwInfo4;
    UINT32 udwInfo5;
    UINT32 udwInfo6;
    UINT32 udwInfo7;
    CHAR szInfo2[260];
    UINT32 udwInfo8;
    UINT32 udwInfo9;
    UINT32 udwInfo10;
} CloudDevInfo;

/* The page condition of KORVAL_FindCloudDevList_V30 (2,380 bytes): the cloud's own, passed on whole. */
typedef struct PageFindCond {
    BYTE byCondition[2380];
} PageFindCond;

/* What the cloud answers a device addition with: five texts of its own. */
typedef struct DevBase {
    CHAR szBaseInfo1[64];
    CHAR szBaseInfo2[64];
    CHAR szBaseInfo3[64];
    CHAR szBaseInfo4[64];
    CHAR szBaseInfo5[64];
} DevBase;

/* The devices of a batch deletion: udwNum device user names. */
typedef struct BatchDevList {
    UINT32 udwNum;
    const CHAR *const *ppszDevUserNames;
} BatchDevList;

/* The account's device list in two forms; a find handle goes back to the exports of its own form. FindNext
 * gives FALSE with 20013 after the last device, and 12 when a text of the device does not fit its field (the
 * fields before it are written, the device is not offered again). FindClose returns the cloud's result. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevListEx(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevInfoEx(LPVOID lpFindHandle, CloudDevInfo *pstDevInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevListEx(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevList_V30(LPVOID lpUserID, const PageFindCond *pstPageFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevInfo_V30(LPVOID lpFindHandle, CloudDevInfo *pstDevInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevInfo_V30(LPVOID lpFindHandle);
/* One device by its register code or by its name (12 as for the walks). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevByRegCode_V30(LPVOID lpUserID, const CHAR *pszRegisterCode,
                                                               CloudDevInfo *pstDevInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevByName_V30(LPVOID lpUserID, const CHAR *pszDevName,
                                                            CloudDevInfo *pstDevInfo);
/* Device management. A failed addition leaves pstDevBase untouched. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCloudDevice(LPVOID lpUserID, const CHAR *pszDevRegisterCode,
                                                     const CHAR *pszDevName, DevBase *pstDevBase);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCloudDevName(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                         const CHAR *pszDevName);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCloudShareDevName(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                              const CHAR *pszDevName);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCloudDevice(LPVOID lpUserID, const CHAR *pszDevUserName);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteBatchCloudDevice(LPVOID lpUserID, const BatchDevList *pstBatchDevList);

/* ---- devices reached through the cloud */

/* How a device logged in through the cloud was reached (280 bytes). */
typedef struct CloudDevNatInfo {
    CHAR szUserName[260]; /* the user name of the session's login */
    CHAR szIPAddr[16];    /* the address logged in to */
    UINT32 udwPort;
} CloudDevNatInfo;

/* Logs in to a device of the account with its dynamic password (pstCloudInfo: see KORVAL_LoginV2). The handle
 * is an ordinary user handle. NULL with 111 on failure. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginCloudDevice_V30(LPVOID lpUserID, const CloudInfo *pstCloudInfo);
/* 0 same network (local or mapped ports), 1 P2P mode 5, 2 P2P mode 4, 255 otherwise (relay, or a session not
 * opened through the cloud). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevConnMode(LPVOID lpUserID, UINT32 *pdwCount);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevLoginInfo(LPVOID lpUserID, CloudDevNatInfo *pstCloudDevNatInfo);
/* The session's device address "HTTP://host:port", cut to udwUrlLen - 1 characters; udwUrlLen 0 gives 102.
 * ONVIF sessions answer 203. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevUrl(LPVOID lpUserID, UINT32 udwUrlLen, CHAR *pszUrl);
/* The remote web address of a device logged in to under this cloud handle. *pdwUrlLen gives the buffer's size
 * and receives the address's length + 1; a buffer too small gives 18 and only the size. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevRemoteUrl(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                           INT32 *pdwUrlLen, CHAR *pszJumpUrl);
/* The NAT type behind a domain; 20014 when the cloud gives none. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNATType(const CHAR *pszDomain, UINT32 *pdwNATType);

/* A platform's version information (464 bytes). */
typedef struct VMSVersionInfo {
    UINT32 udwDefaultLang;
    UINT32 udwLangNum; /* as the platform sent it, also above 16 */
    UINT32 audwLangList[16];
    UINT32 udwRegionType;
    UINT32 udwCustomType;
    CHAR szWin32ClientVersion[64];
    CHAR szWin64ClientVersion[64];
    CHAR szAgentClientVersion[64];
    CHAR szJutoolClientVersion[64];
    CHAR szQVNClientVersion[64];
    CHAR szGateClientVersion[64];
} VMSVersionInfo;

/* Reads a platform's version information through a cloud connection (network modes 1, 2, 3 in turn) without
 * logging in; only szDevUserName and udwConnectMode of pstCloudInfo are read. The connections are closed
 * afterwards. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVMSVersionInfoByCloud(LPVOID lpUserID, const CloudInfo *pstCloudInfo,
                                                               VMSVersionInfo *pstVersionInfo);

/* ---- recordings kept in the cloud */

/* Which cloud recordings to find (280 bytes). The times are the cloud library's; a device of type 1, 2 or 3 asks
 * with udwChannelID 0. */
typedef struct FindVideoTimeCond {
    UINT32 udwChannelID;
    DOUBLE dBeginTime KORVAL_ALIGN8;
    DOUBLE dEndTime KORVAL_ALIGN8;
    CHAR szText[256];
} FindVideoTimeCond;

/* The playlist of cloud recordings (288 bytes); the fields after the first four are the cloud library's. */
typedef struct VideoInfo {
    DOUBLE dTime1;
    DOUBLE dTime2;
    DOUBLE dTime3;
    UINT32 udwValue;
    BYTE byRes[260];
} VideoInfo;

KORVAL_EXTERN_C_END

#endif
