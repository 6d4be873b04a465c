/* KorvalSDK: Alarm callbacks and subscription. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ALARM_H
#define KORVAL_ALARM_H

KORVAL_EXTERN_C_BEGIN

/* The alarm record of the V1 callback (64 bytes on 32-bit systems), also the
 * ONVIF alarm record. For an error of a running stream the words say: 4 the
 * session kind, 5 the player's reserved word, 6 the relay's 255 or the
 * player's first report word + 1. The name belongs to the library and is
 * valid only during the callback. */
typedef struct OnvifAlarmInfo {
    UINT32 udwAlarmType; /* 65535 when unknown */
    UINT32 udwRes0;
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    UINT32 udwChannel;
    UINT16 wIndex;
    BYTE byRes1[2];
    CHAR *pszAlarmName;
    UINT32 audwExtra[7];
    BYTE byRes2[8];
} OnvifAlarmInfo;

/* Exception types of the exception callback. */
#define KORVAL_EXCEPTION_OFFLINE 0x8000          /* keep-alive failed, user gone or device restarted */
#define KORVAL_EXCEPTION_RESUBSCRIBED 0x8001     /* extra words 68, 69, 70: old ID, new ID, type */
#define KORVAL_EXCEPTION_RESUBSCRIBE_FAIL 0x8002 /* the same words; the new ID 0 when none was given */
#define KORVAL_EXCEPTION_INVALID_PERIOD 0x8004
#define KORVAL_EXCEPTION_INVALID_TIME 0x8005
#define KORVAL_EXCEPTION_PLAYER_ERROR 284        /* no user handle; the player's text at extra byte 16 */
#define KORVAL_EXCEPTION_EXTRA_SIZE 400          /* bytes of the extra data the callback receives */

/* An object a pushed alarm names (264 bytes). */
typedef struct OvraRelatedObject {
    UINT32 udwObjectType; /* 65535 when the device sent none */
    UINT32 udwObjectID;
    BYTE byRes[256];
} OvraRelatedObject;

/* The alarm record of the V2 and Ex callbacks (440 bytes on 32-bit systems),
 * filled from a pushed Ovra alarm. The object list belongs to the library and
 * is valid only during the callback. */
typedef struct OvraAlarmInfo {
    UINT32 udwAlarmType;          /* SDK alarm type; 65535 for an unknown name */
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    INT32 dwChannelID;
    INT32 dwAlarmSrcType;
    CHAR szAlarmSrcName[132];
    UINT16 wIndex;                /* source index (source type 9) */
    BYTE byRes1[2];
    UINT32 audwExtra[5];
    UINT32 audwRes2[2];
    UINT32 udwExtra6;
    CHAR szDeviceID[64];
    CHAR szRelatedID[32];
    UINT32 udwObjectNum;          /* entries in pstObjectList */
    OvraRelatedObject *pstObjectList;
    BYTE byRes3[144];
} OvraAlarmInfo;

/* A resource a pushed resource event names (32 bytes). */
typedef struct OvraResInfo {
    UINT32 udwResType; /* 255 when the device sent none */
    UINT32 udwResID;
    UINT32 udwFirstSubResID;
    UINT32 udwSecondSubResID;
    BYTE byRes[16];
} OvraResInfo;

/* The alarm record of the V30 and V40 callbacks (33464 bytes on 32-bit
 * systems). Lists belong to the library and are valid only during the
 * callback. */
typedef struct AlarmInfoV30 {
    UINT32 udwReportKind;         /* 0 alarm, 1 resource event */
    UINT32 udwRes0;
    UINT32 udwAlarmType;          /* SDK alarm type */
    INT32 dwAlarmSubType;         /* 0x7FFFFFFF when none was sent */
    INT32 dwAlarmLevel;
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    INT32 dwChannelID;
    INT32 dwAlarmSeq;
    INT32 dwAlarmSrcType;
    CHAR szAlarmSrcName[68];
    UINT32 udwIsAlarmSnapExisted;
    UINT16 wIndex;                /* source index */
    BYTE byRes1[2];
    UINT32 audwExtra[6];
    UINT32 udwExtra7;             /* errors of a running stream: the player's reserved word */
    CHAR szExtraText[256];        /* errors of a running stream: the player's text */
    CHAR szDeviceID[64];
    CHAR szRelatedID[32];
    UINT32 udwRelatedObjectNum;   /* entries in pstRelatedObjects */
    OvraRelatedObject *pstRelatedObjects;
    BYTE byRes3[148];
    UINT32 udwResNum;             /* resources sent: the first 1024 in astResInfo, the rest in pstFurtherRes */
    OvraResInfo astResInfo[1024];
    UINT32 udwAction;             /* resource events: 255 when none was sent */
    OvraResInfo *pstFurtherRes;
    BYTE byRes4[28];
} AlarmInfoV30;

/* One resource of a resource change (264 bytes). */
typedef struct OvraResChangeEntry {
    UINT32 udwResType;
    UINT32 udwResID;
    BYTE byRes[256];
} OvraResChangeEntry;

/* The record of the resource-change callback (135692 bytes). udwNum is the
 * count the device sent; at most the first 64 entries are filled. */
typedef struct OvraResChangeInfo {
    CHAR szReference[260];
    UINT32 udwAction;
    UINT32 udwNum;
    OvraResChangeEntry astResChangeInfo[512];
    BYTE byRes[256];
} OvraResChangeInfo;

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

/* What to subscribe. The V2 alarm callback reads only the first word, the alarm types; a smart
 * subscription reads it as the number of smart type codes at pudwSmartType. */
typedef struct SubscribeInfo {
    UINT32 udwSubscribeType;
    UINT32 *pudwSmartType; /* smart subscriptions: udwSubscribeType codes, caller-owned */
} SubscribeInfo;

/* One alarm posted to the alarm listener (432 bytes on 32-bit systems). */
typedef struct AlarmListenInfo {
    UINT32 udwAlarmType; /* 65535 when the posted type is not known */
    INT32 dwAlarmSrcType;
    KORVAL_ALIGN8 INT64 ddwTimeStamp;
    INT32 dwAlarmSrcID;
    BYTE byRes1[260];
    CHAR szSenderIP[16]; /* the sender's dotted address; no terminating zero when it has 16 characters */
    UINT32 udwSrcID;     /* dwAlarmSrcID for source types 8 and 9, else 0 */
    BYTE byRes2[132];
} AlarmListenInfo;

/* Every callback is called on a report thread of the library, never on the
 * caller's thread; lpUserID is the device's user handle, or the play handle
 * when the alarm reports an error of a running stream. */
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_MESS_CALLBACK)(LPVOID lpUserID, UINT32 udwChannel,
                                                         OnvifAlarmInfo stAlarmInfo, LPVOID lpBuf, UINT32 udwBufLen,
                                                         LPVOID lpUserData);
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
/* pstSenderInfo points at szSenderIP of an AlarmListenInfo (udwSrcID follows it), pstAlarmInfo at its start;
 * lpBuf is NULL and udwBufLen 0. */
typedef VOID(KORVAL_STDCALL *KORVAL_ALARM_LISTEN_CALLBACK)(LPVOID pstSenderInfo, LPVOID pstAlarmInfo, LPVOID lpBuf,
                                                           UINT32 udwBufLen, LPVOID lpUserData);
/* lpCloudHandle: the cloud account handle, or NULL for a register-code login. */
typedef VOID(KORVAL_STDCALL *KORVAL_CLOUD_DEV_LOGIN_CALLBACK)(LPVOID lpCloudHandle,
                                                              CloudDevLoginReport *pstCloudDevLoginReport,
                                                              LPVOID lpUserData);

/* KORVAL_SetAlarmCallBack, KORVAL_SetAlarmCallBackV2 and KORVAL_SetAlarmCallBack_V30 subscribe an ONVIF session
 * with the notification server's address on the route to its device. Where this host has no IPv6 the server
 * listens on IPv4 only: a session reached over IPv6 then fails with KORVAL_E_INIT_FAILED, its device not asked. */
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
/* Listens on exactly that address (NULL: every local address) and port for alarms posted by logged-in devices
 * and by the senders KORVAL_SetSDKConfig lists (IPv4); others are refused unread. FALSE with last error 13 when
 * the address and port cannot be bound, 207 when the listener cannot start (no descriptor, memory or thread for
 * it: nothing listens, and the next call starts it afresh), 102 for an empty address or a negative port. A null
 * callback stops the listener started before (FALSE with 101 when none was). */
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
