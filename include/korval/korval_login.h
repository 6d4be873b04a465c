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

/* Logs in to an ONVIF device and fills pstDevInfo. A device already logged in with the same address, port, user
 * name and password gives the handle it has. NULL on failure (the device's code as last error). */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login(const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                                              const CHAR *pszPassword, DeviceInfo *pstDevInfo);

/* As KORVAL_Login, for every kind of ONVIF device. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login_All(const CHAR *pszDevIP, UINT16 wDevPort, const CHAR *pszUserName,
                                                  const CHAR *pszPassword, DeviceInfo *pstDevInfo);

/* Logs in with the protocol the record names. NULL on failure; a protocol other than 0 and 1 leaves the last
 * error as it was. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_Login_V30(const DeviceLoginRecord *pstLoginInfo,
                                                  LoginLockInfo *pstLoginLockInfo);

/* Ends a session (or a cloud account login). The handle is invalid afterwards (101200). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Logout(LPVOID lpUserID);

KORVAL_EXTERN_C_END

#endif /* KORVAL_LOGIN_H */
