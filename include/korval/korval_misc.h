/* KorvalSDK: Discovery, organisations, POS, HTTP pass-through and other exports. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_MISC_H
#define KORVAL_MISC_H

KORVAL_EXTERN_C_BEGIN

/* One integration kit a device carries (128 bytes): its type and version. */
typedef struct SDKInfo {
    CHAR szType[64];
    CHAR szVersion[64];
} SDKInfo;

/* Lists the integration kits the device reports: a find handle for KORVAL_FindNextSDKInfo. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSDKInfoList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSDKInfo(LPVOID lpFindHandle, SDKInfo *pstSDKInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSDKInfo(LPVOID lpFindHandle);

/* ---- HTTP pass-through ----------------------------------------------------------------------------------- */

/* Methods of KORVAL_HttpSendWithWait. */
#define KORVAL_HTTP_PUT 1
#define KORVAL_HTTP_POST 2
#define KORVAL_HTTP_GET 3
#define KORVAL_HTTP_DELETE 4

/* Sends a request of the caller's own over the device's session. The reply, from its first "{" on, comes back in
 * *ppszReturnData (terminated; *iLength is its length plus one), a block the caller gives back with
 * KORVAL_HttpSendDataFree. A device's error reply is delivered as it is, with TRUE. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_HttpSendWithWait(LPVOID lpUserID, const CHAR *pszUri, UINT32 udwMethod,
                                                       const CHAR *pszInputData, CHAR **ppszReturnData,
                                                       INT32 *iLength);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_HttpSendDataFree(CHAR *pszReturnData);
/* 1 when the device sees the library behind a NAT, else 0. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetClientNatMode(LPVOID lpUserID, UINT32 *pdwNetMode);

/* ---- LAN discovery -------------------------------------------------------------------------------------- */

/* One device that answered a discovery search (2048 bytes). Texts are cut to their field and terminated. */
typedef struct DiscoveryDevInfo {
    CHAR szIPAddress[64];   /* the address the answer came from */
    CHAR szEndpoint[256];   /* the device's endpoint reference, for instance "urn:uuid:..." */
    CHAR szTypes[256];      /* the service types it offers, blank-separated */
    CHAR szXAddrs[512];     /* the service addresses, blank-separated */
    CHAR szScopes[960];     /* its scopes, blank-separated */
} DiscoveryDevInfo;

/* Called on the library's discovery thread for every device found. */
typedef VOID(KORVAL_STDCALL *KORVAL_DISCOVERY_CALLBACK)(const DiscoveryDevInfo *pstDevInfo, LPVOID lpUserData);

/* A new network setting for a discovered device (352 bytes). */
typedef struct DeviceAddrModifyInfo {
    CHAR szDevEndpoint[64]; /* the endpoint reference the device reported */
    CHAR szDevIP[64];       /* its current address: the request goes there */
    CHAR szNewIP[32];
    CHAR szNetmask[32];
    CHAR szGateway[32];
    CHAR szUserName[64];    /* an account of the device; the password is not sent, only a digest of it */
    CHAR szPassword[64];
} DeviceAddrModifyInfo;

/* Installs the callback of discovery results (NULL stops the reports). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDiscoveryCallBack(KORVAL_DISCOVERY_CALLBACK cbDiscovery, LPVOID lpUserData);
/* Probes every address from pszBeginIP to pszEndIP (at most 2,049 addresses; "0.0.0.0" twice probes none);
 * results arrive through the discovery callback. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Discovery(const CHAR *pszBeginIP, const CHAR *pszEndIP);
/* Asks a discovered device to take a new address, netmask and gateway. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDeviceAddr(const DeviceAddrModifyInfo *pstModifyInfo);

#define KORVAL_POS_KEYWORDS_LEN 256

/* A POS record search: dwNum channels in pudwChannelList, a time span and
 * the keywords to look for. */
typedef struct PosSearchInfo {
    INT32 dwNum;
    UINT32 *pudwChannelList;
    INT64 ddwBeginTime KORVAL_ALIGN8;
    INT64 ddwEndTime KORVAL_ALIGN8;
    CHAR szKeywords[KORVAL_POS_KEYWORDS_LEN];
} PosSearchInfo;

/* The device's number of a running POS search. */
typedef struct PosSearchIDInfo {
    UINT32 udwTaskID;
} PosSearchIDInfo;

/* One page of the results of a POS search. */
typedef struct PosRecordParam {
    UINT32 udwTaskID;
    UINT32 udwLimit;
    UINT32 udwPage;
} PosRecordParam;

/* One POS record. */
typedef struct PosRecordInfo {
    UINT32 udwChannelID;
    INT64 ddwBegin KORVAL_ALIGN8;
    BYTE byRes[128];
} PosRecordInfo;

/* udwNum: the capacity of pstRecordInfo on input, the number filled on output. */
typedef struct PosRecordInfos {
    INT32 dwPercent;
    UINT32 udwTotal;
    UINT32 udwNum;
    PosRecordInfo *pstRecordInfo;
} PosRecordInfos;

/* A POS record search runs on the device as a task: start it, read its
 * progress and pages of results, then stop it. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartPosRecordQuery(LPVOID lpUserID, const PosSearchInfo *pstSearchInfo,
                                                          PosSearchIDInfo *pstSearchIDInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryPosRecord(LPVOID lpUserID, const PosRecordParam *pstRecordParam,
                                                     PosRecordInfos *pstRecordInfos);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPosRecordQuery(LPVOID lpUserID, UINT32 udwTaskID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPosSearchProg(LPVOID lpUserID, UINT32 udwTaskID, UINT32 *pudwPercent);

KORVAL_EXTERN_C_END

#endif /* KORVAL_MISC_H */
