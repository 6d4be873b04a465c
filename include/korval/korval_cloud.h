/* KorvalSDK: Cloud accounts, their device lists, devices reached through the cloud, recordings kept in the
 * cloud, reporting, network probes, sharing and organisations. Included by KorvalSDK.h; do not include directly. */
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

/* A device's cloud recordings: the device must be logged in through the cloud. The list walks blocks of
 * recorded time; FindNext gives FALSE with 20038 after the last one. The caller's condition is never changed. */
typedef struct VideoTimeBlock {
    DOUBLE dBeginTime;
    DOUBLE dEndTime;
} VideoTimeBlock;

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudVideoTimeList(LPVOID lpUserID,
                                                               const FindVideoTimeCond *pstFindVideoTimeCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudVideoTime(LPVOID lpFindHandle, VideoTimeBlock *pstVideoTimeBlock);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudVideoTimeList(LPVOID lpFindHandle);
/* The same through a cloud handle, for the device the condition's szText names. A failure leaves the last
 * error as it was. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudVideoTimeList_V30(LPVOID lpUserID,
                                                                   const FindVideoTimeCond *pstFindVideoTimeCond);
/* Playlist information: the three times come back (the _V30 form also udwValue); 20039 on failure. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudVideoM3u8Info(LPVOID lpUserID,
                                                            const FindVideoTimeCond *pstFindVideoTimeCond,
                                                            VideoInfo *pstVideoInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudVideoM3u8Info_V30(LPVOID m_lpCloudHandle,
                                                                const FindVideoTimeCond *pstFindVideoTimeCond,
                                                                VideoInfo *pstVideoInfo);

/* ---- reporting to the cloud: the records are the cloud's own. A failure leaves the last error as it was. */
typedef struct MobileInfo {
    CHAR szInfo[32];
    BYTE byRes[380];
} MobileInfo; /* 412 bytes */

typedef struct CloudLimitInfo {
    UINT32 udwInfo;
    BYTE byRes[264];
} CloudLimitInfo; /* 268 bytes */

typedef struct NoAccountInfo {
    CHAR szInfo[260];
    BYTE byRes[516];
} NoAccountInfo; /* 776 bytes */

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ReportMobileInfo(LPVOID lpUserID, const MobileInfo *pstMobileInfo,
                                                       CloudLimitInfo *pstCloudLimitInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_NoAccountBinding(LPVOID lpUserID, const NoAccountInfo *pstNoAccountInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_NoAccountCancel(LPVOID lpUserID, const NoAccountInfo *pstNoAccountInfo);

/* ---- network probes */
/* A device's WiFi link (WiFiLinkStatusInfo: korval_netservice.h); the device's code on failure. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetWifiLinkStatus(LPVOID lpUserID, WiFiLinkStatusInfo *pstWiFiLinkStatusInfo);
/* The public address and port under which a STUN server ("host" or "host:port", port 3478 by default) sees
 * this client. The address text and its terminator are written: 16 bytes hold an IPv4 address, 32 any. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNatIPAddr(LPVOID lpUserID, const CHAR *pszStunIp, CHAR *pszIPAddr,
                                                   UINT32 *pdwPort);

/* ---- sharing
 * The records' fields are the cloud's own; list walks end with FALSE and 20031 (share records of the account)
 * or 20013 (shared devices, share records of one device). */

/* One share record of the account (1,240 bytes). */
typedef struct ShareRecord {
    UINT32 udwInfo1;
    UINT32 udwInfo2;
    CHAR szShortInfo1[64];
    CHAR szShortInfo2[64];
    CHAR szShortInfo3[64];
    CHAR szLongInfo1[260];
    CHAR szLongInfo2[260];
    CHAR szLongInfo3[260];
    CHAR szLongInfo4[260];
} ShareRecord;

/* One target of a shared device: only szTarget is written (772 bytes). */
typedef struct DevShareEntry {
    CHAR szTarget[260];
    BYTE byRes[512];
} DevShareEntry;

/* The sharing of one device. dwEntryNum: in, the entries pstEntries holds; out, the entries written (at most 16
 * for the list walk, 128 for the look-up by name). A count above 0 needs an array. */
typedef struct DevShare {
    UINT32 udwInfo;
    UINT64 uqwInfo KORVAL_ALIGN8;
    CHAR szDevUserName[260];
    CHAR szInfo[260];
    INT32 dwEntryNum;
    DevShareEntry *pstEntries;
} DevShare;

/* One target of a share to start (196 bytes): szTarget fewer than 64 characters; udwValue comes back from the
 * cloud for a target it kept as given. */
typedef struct DevShareCfgEntry {
    CHAR szTarget[64];
    UINT32 udwValue;
    BYTE byRes[128];
} DevShareCfgEntry;

/* What to share: texts fewer than 260 characters, dwSize entries (1 to 4,096). */
typedef struct DevShareCfg {
    UINT32 udwInfo1;
    UINT32 udwInfo2;
    CHAR szDevUserName[260];
    CHAR szInfo1[260];
    CHAR szInfo2[260];
    UINT32 dwSize;
    DevShareCfgEntry *pstEntries;
} DevShareCfg;

/* One share record of one device (944 bytes). */
typedef struct DevShareRecord {
    CHAR szInfo1[260];
    CHAR szInfo2[32];
    CHAR szInfo3[32];
    UINT64 uqwValue1 KORVAL_ALIGN8;
    UINT64 uqwValue2 KORVAL_ALIGN8;
    CHAR szInfo4[260];
    UINT64 uqwValue3 KORVAL_ALIGN8;
    CHAR szInfo5[260];
    CHAR szInfo6[64];
} DevShareRecord;

/* What the share records of one device are (228 bytes, the cloud's own after szInfo). */
typedef struct DevShareRecordListInfo {
    CHAR szInfo[64];
    BYTE byRes[164];
} DevShareRecordListInfo;

/* The shares a batch stop ends: udwNum items. */
typedef struct BatchDevShareItem {
    CHAR szDevUserName[260];
    CHAR szTarget[260];
    UINT32 udwShareParam;
} BatchDevShareItem;

typedef struct BatchDevShareList {
    UINT32 udwNum;
    const BatchDevShareItem *pstItems;
} BatchDevShareList;

/* Channel shares: the cloud's records, passed whole. */
typedef struct DevChannelShareSetInfo {
    CHAR szInfo[64];
    BYTE byRes[1472];
} DevChannelShareSetInfo; /* 1,536 bytes */

typedef struct DevChannelShareResult {
    CHAR szInfo[64];
    BYTE byRes[388];
} DevChannelShareResult; /* 452 bytes */

typedef struct DevChannelShareInfo {
    CHAR szInfo[32];
    BYTE byRes[580];
} DevChannelShareInfo; /* 612 bytes */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindShareRecordList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextShareRecordInfo(LPVOID lpFindHandle, ShareRecord *pstShareRecord);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseShareRecordList(LPVOID lpFindHandle);
/* A device text of 260 characters without a terminator gives 12 (the fields before it are written). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevShareList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevShareInfo(LPVOID lpFindHandle, DevShare *pstDevShare);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevShareList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetShareDevInfoByName(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                            DevShare *pstDevShare);
/* dwSize 0, above 4,096 or without entries gives 102; a text that does not fit its field 12. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartCloudDevShare(LPVOID lpUserID, DevShareCfg *pstDevShareCfg);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopCloudDevShare(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                        UINT32 dwShareParam, const CHAR *pszTarget);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopBatchCloudDevShare(LPVOID lpUserID,
                                                             const BatchDevShareList *pstBatchDevShareList);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevShareRecordList(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                                    DevShareRecordListInfo *pstDevInfo);
/* Without a login: a null user name or password gives 5. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevShareRecordListByDynamic(const CHAR *pszCloudSrvUrl,
                                                                             const CHAR *pszUserName,
                                                                             const CHAR *pszPasswd,
                                                                             const CHAR *pszDevUserName,
                                                                             DevShareRecordListInfo *pstDevInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevShareRecordInfo(LPVOID lpFindHandle,
                                                                      DevShareRecord *pstDevShare);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevShareRecordList(LPVOID lpFindHandle);
/* A failed set leaves pstShareResult untouched. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDevChannelShare(LPVOID lpUserID,
                                                         const DevChannelShareSetInfo *pstDevChannelShareInfo,
                                                         DevChannelShareResult *pstShareResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDevChannelShareByDynamic(const CHAR *pszCloudSrvUrl,
                                                                  const DevChannelShareSetInfo *pstDevChannelShareInfo,
                                                                  DevChannelShareResult *pstShareResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteDevChannelShare(LPVOID lpUserID,
                                                            const DevChannelShareInfo *pstDevChannelShareInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteDevChannelShareByDynamic(const CHAR *pszCloudSrvUrl,
                                                                     const DevChannelShareInfo *pstDevChannelShareInfo);

/* ---- organisations, device channels, population: every failure stores the export's own code. */

/* One organisation of the account (268 bytes; OrgInfo is the device's organisation record). */
typedef struct CloudOrgInfo {
    UINT32 udwOrgID;
    UINT32 udwInfo;
    CHAR szOrgName[260];
} CloudOrgInfo;

/* One channel entry of a device: the nine words are written, the reserved bytes not (68 bytes). */
typedef struct CloudChlEntryInfo {
    UINT32 audwInfo[9];
    BYTE byRes[32];
} CloudChlEntryInfo;

/* One channel of a device (1,072 bytes). */
typedef struct CloudDevChlInfo {
    UINT32 udwInfo1;
    CHAR szInfo1[260];
    CHAR szInfo2[260];
    CloudChlEntryInfo astEntries[8];
    UINT32 udwInfo2;
} CloudDevChlInfo;

/* Two counts of the account's devices. */
typedef struct CloudDevPopulInfo {
    UINT32 udwCount1;
    UINT32 udwCount2;
} CloudDevPopulInfo;

/* The cloud's bind record, passed whole (576 bytes). */
typedef struct CloudDevBindInfo {
    BYTE byBindInfo[576];
} CloudDevBindInfo;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCloudOrg(LPVOID lpUserID, UINT32 dwOrgID, const CHAR *pszOrgName,
                                                  UINT32 *pdwOrgID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCloudOrg(LPVOID lpUserID, UINT32 dwOrgID, const CHAR *pszOrgName);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCloudOrg(LPVOID lpUserID, UINT32 dwOrgID, UINT32 dwDeleteMode);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudOrgList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudOrgInfo(LPVOID lpFindHandle,
                                                           CloudOrgInfo *pstOrgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudOrgList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddDevice2Org(LPVOID lpUserID, const CloudDevBindInfo *pstCloudDevBindInfo,
                                                    UINT32 dwBindParam);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevChlList(LPVOID lpUserID, const CHAR *pszDeviceSN);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevChlInfo(LPVOID lpFindHandle,
                                                              CloudDevChlInfo *pstCloudDevChlInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevChlList(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevPopulation(LPVOID lpUserID, CloudDevPopulInfo *pstCloudDevPopulInfo);

KORVAL_EXTERN_C_END

#endif
