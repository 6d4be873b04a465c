/* KorvalSDK: Alarm callbacks and subscription. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ALARM_H
#define KORVAL_ALARM_H

KORVAL_EXTERN_C_BEGIN

/* The alarm record of the V1 callback (64 bytes), filled by the event reader. */
typedef struct AlarmInfo {
    BYTE byData[64];
} AlarmInfo;

/* The alarm record of the V2 and Ex callbacks (440 bytes), filled by the Ovra
 * alarm reader. */
typedef struct OvraAlarmInfo {
    BYTE byData[440];
} OvraAlarmInfo;

/* The alarm record of the V30 and V40 callbacks (33464 bytes), handed over by
 * address only. */
typedef struct AlarmInfoV30 AlarmInfoV30;

/* An Ovra alarm subscription (268 bytes). */
typedef struct OvraSubscribeInfo {
    UINT32 udwSubscribeType;  /* the alarm type mask ("Type") */
    UINT32 udwLibIDNum;       /* people libraries whose comparison alarms are wanted; 0: no condition */
    UINT32 audwLibID[32];     /* at most 32 are sent, whatever udwLibIDNum says */
    UINT32 udwImagePushMode;  /* 0: not sent */
    UINT32 audwRes[32];
} OvraSubscribeInfo;

/* The device's answer to a subscription (400 bytes). */
typedef struct OvraSubscribeSuccInfo {
    UINT32 udwSubscribeID; /* renews and cancels the subscription */
    UINT32 udwCurrentTime;
    UINT32 udwTerminationTime;
    UINT32 udwSupportType;
    CHAR szReference[260];
    BYTE byRes[124];
} OvraSubscribeSuccInfo;

/* The subscription asked with a V2 callback: only its type is read. */
typedef struct SubscribeInfo {
    UINT32 udwSubscribeType;
} SubscribeInfo;

/* Every callback is called on a report thread of the library, never on the
 * caller's thread; lpUserID is the device's user handle. */
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_MESS_CALLBACK)(LPVOID lpUserID, UINT32 udwAlarmType, AlarmInfo stAlarmInfo,
                                                         LPVOID lpBuf, UINT32 udwBufLen, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_MESS_CALLBACK_V2)(LPVOID lpUserID, OvraAlarmInfo stAlarmInfo,
                                                            LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_MESS_CALLBACK_EX)(LPVOID lpUserID, OvraAlarmInfo *pstAlarmInfo,
                                                            LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_MESS_CALLBACK_V30)(LPVOID lpUserID, AlarmInfoV30 *pstAlarmInfo, LPVOID lpBuf,
                                                             UINT32 udwBufLen, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_MESS_CALLBACK_V40)(LPVOID lpUserID, AlarmInfoV30 *pstAlarmInfo,
                                                             const CHAR *pszReference, LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_RES_CHANGE_CALLBACK)(LPVOID lpUserID, LPVOID pstResChangeInfo,
                                                         LPVOID lpUserData);
typedef VOID(KORVAL_STDCALL *KORVAL_EXCEPTION_CALLBACK)(LPVOID lpUserID, UINT32 udwExceptionType, UINT32 udwRes,
                                                        LPVOID lpUserData, LPVOID pExtraData);
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_LISTEN_CALLBACK)(LPVOID pstAlarmListenInfo, LPVOID lpUserData);
/* lpCloudHandle: the cloud account handle, or NULL for a register-code login. */
typedef VOID(KORVAL_STDCALL *KORVAL_CLOUD_DEV_LOGIN_CALLBACK)(LPVOID lpCloudHandle,
                                                              CloudDevLoginReport *pstCloudDevLoginReport,
                                                              LPVOID lpUserData);

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBack(LPVOID lpUserID, KORVAL_ALARM_MESS_CALLBACK cbAlarmMessCallBack,
                                                       LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBackV2(LPVOID lpUserID,
                                                         KORVAL_ALARM_MESS_CALLBACK_V2 cbAlarmMessCallBack,
                                                         const SubscribeInfo *pstSubscribeInfo, LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBackEx(LPVOID lpUserID,
                                                         KORVAL_ALARM_MESS_CALLBACK_EX cbAlarmMessCallBack,
                                                         LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBack_V30(LPVOID lpUserID,
                                                           KORVAL_ALARM_MESS_CALLBACK_V30 cbAlarmMessCallBack,
                                                           LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmCallBack_V40(LPVOID lpUserID,
                                                           KORVAL_ALARM_MESS_CALLBACK_V40 cbAlarmMessCallBack,
                                                           LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetResChangeEventCallBack(LPVOID lpUserID,
                                                                KORVAL_RES_CHANGE_CALLBACK cbAlarmMessCallBack,
                                                                LPVOID lpUserData);
/* A null callback stops the listener started before (FALSE when none was). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartAlarmListen(const CHAR *pszIPAddr, INT32 dwPort,
                                                       KORVAL_ALARM_LISTEN_CALLBACK cbAlarmListenCallBack,
                                                       LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetExceptionCallBack(KORVAL_EXCEPTION_CALLBACK cbExceptionCallBack,
                                                           LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetCloudDevLoginCallBack(KORVAL_CLOUD_DEV_LOGIN_CALLBACK cbCloudDevLoginCallBack,
                                                               LPVOID lpUserData);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevLoginParamInfo(LPVOID lpUserID, UINT32 *pstDevInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Subscribe(LPVOID lpUserID, UINT32 udwSubscribeType);
/* A device that refuses the subscription but takes a permanent one over the long connection answers with the
 * permanent subscription's ID, and pstSubInfo->udwSubscribeType becomes 7, the type that one delivers. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SubscibeOvraAlarm(LPVOID lpUserID, OvraSubscribeInfo *pstSubInfo,
                                                        OvraSubscribeSuccInfo *pstSubSuccInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_UnSubOvraAlarm(LPVOID lpUserID, UINT32 udwID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_Unsubscribe(LPVOID lpUserID);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ALARM_H */
