/* KorvalSDK: Login and logout. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_LOGIN_H
#define KORVAL_LOGIN_H

KORVAL_EXTERN_C_BEGIN

/* What a login reports of the device (KORVAL_Login, KORVAL_Login_All). The reserved bytes are left as they are. */
typedef struct DeviceInfo {
    UINT32 udwDevType;     /* 1 camera, 101 recorder, 201 decoder, 202 media controller, 501 platform ... */
    UINT16 uwAlarmInNum;
    UINT16 uwAlarmOutNum;
    UINT32 udwChnNum;
    BYTE byRes[52];
} DeviceInfo;

/* A device reached by address (KORVAL_Login_V30; read only). */
typedef struct DeviceLoginRecord {
    CHAR szDevIP[260];       /* address or domain name */
    UINT32 udwDevPort;       /* HTTP port */
    CHAR szUserName[132];
    CHAR szPassword[128];
    UINT32 udwProtocol;      /* 0 ONVIF, 1 the maker's HTTP/JSON protocol */
    UINT32 udwDevType;       /* as DeviceInfo; 501 also makes the library's own key pair */
} DeviceLoginRecord;

/* Written when a device refuses the credentials: attempts left before the account is locked, and the seconds
 * until a locked account is unlocked. */
typedef struct LoginLockInfo {
    UINT32 udwRemainLockTimes;
    UINT32 udwRemainUnlockTime;
} LoginLockInfo;

/* Every login that takes a user name for the device (KORVAL_Login, KORVAL_Login_All, KORVAL_Login_V30 of both
 * protocols, KORVAL_LoginV2 modes 0, 2 and 4, KORVAL_LoginByDomainUser) refuses one that holds a control character
 * (0x00 to 0x1F, 0x7F) with 102 before anything is sent: no request to the device carries it as given. A cloud login
 * fails before the device is asked (KORVAL_LoginV2 with 102) when the user name the cloud gives for the device holds
 * one. */

/* Logs in to an ONVIF device and fills pstDevInfo. The duplicate check is per protocol: an ONVIF session already open
 * with the same address, port, user name and password gives the handle it has, shared with every login that got it
 * (one KORVAL_Logout ends it for all of them); a session of the other protocol to that device is not taken, and a new
 * ONVIF session is opened beside it. NULL on failure (the device's code as last error). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login(const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                                              const CHAR *pszPassword, DeviceInfo *pstDevInfo);

/* As KORVAL_Login, for every kind of ONVIF device. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login_All(const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                                                  const CHAR *pszPassword, DeviceInfo *pstDevInfo);

/* Logs in with the protocol the record names. As for KORVAL_Login, a session already open of that protocol, address,
 * port, user name and password gives its handle; one of the other protocol does not. NULL on failure; a protocol
 * other than 0 and 1 leaves the last error as it was. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login_V30(const DeviceLoginRecord *pstLoginInfo,
                                                  LoginLockInfo *pstLoginLockInfo);

/* Ends a session (or a cloud account login). The handle is invalid afterwards (101200). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Logout(LPVOID lpUserID);

/* A device of the application's cloud account, as KORVAL_LoginV2 reads it. */
typedef struct CloudInfo {
    CHAR szDevUserName[260];  /* the device's name in the cloud */
    CHAR szDevPassword[68];   /* password for the device login */
    UINT32 udwConnectMode;    /* 1 local network, then both P2P modes racing; 2 P2P mode 5; 3 P2P mode 4;
                                 other: local network, then one connection in mode 3 */
    UINT32 udwDevType;        /* 0 ONVIF device, 1 Ovra device */
} CloudInfo;

/* The record of KORVAL_LoginV2. udwLoginMode: 0 and 2 by address (2 lets the
 * device choose its login road; an ONVIF session already open of the same
 * login is given, as KORVAL_Login does), 1 cloud device with dynamic password,
 * 3 cloud device, 4 cloud device by register code. On success the address,
 * port, device type and channel count of the session are written back. */
typedef struct LoginInfoV2 {
    UINT32 udwLoginMode;
    LPVOID lpUserID;          /* cloud account handle (modes 1, 3, 4) */
    CloudInfo *pstCloudInfo;  /* the cloud device (modes 1, 3, 4) */
    UINT32 udwLookupParam1;   /* handed to the cloud's device look-up and connection (modes 1, 3) */
    UINT32 udwLookupParam2;   /* handed to the cloud's device look-up (modes 1, 3) */
    CHAR szDevIP[64];
    CHAR szUserName[64];
    CHAR szPassword[64];
    UINT32 udwDevPort;
    UINT32 udwDevType;        /* out */
    UINT32 udwChannelNum;     /* out */
    CHAR RegisterCode[64];    /* mode 4 */
    CHAR DeviceSN[64];        /* out, mode 4 */
    UINT32 udwReserved;
    UINT32 udwReserved1;      /* set to 0 when a mode-0 login fails */
    UINT32 udwReserved2;      /* set to 0 when a mode-0 login fails */
} LoginInfoV2;

/* A session that a cloud login opened after another one had already been
 * handed back: registered and reported through the cloud-device login
 * callback of KORVAL_SetCloudDevLoginCallBack (588 bytes on 32-bit systems). */
typedef struct CloudDevLoginReport {
    LPVOID lpUserID;          /* user handle of the new session */
    CHAR szDevUserName[260];
    CHAR szDevIP[64];
    UINT32 udwDevPort;
    BYTE abReserved[256];
} CloudDevLoginReport;

/* Opens a device session in one of the modes of pstLoginInfo->udwLoginMode;
 * the user handle, or NULL (KORVAL_GetLastError tells why). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_LoginV2(LoginInfoV2 *pstLoginInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_LOGIN_H */
