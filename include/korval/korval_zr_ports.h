/* KorvalSDK: Records and exports of a wall controller's serial ports, custom window layouts, monitor resources,
 * the monitor link of a TV wall and the order numbers of channels, sequence resources and TV walls.
 * Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_ZR_PORTS_H
#define KORVAL_ZR_PORTS_H

KORVAL_EXTERN_C_BEGIN

/* ---- order numbers ---------------------------------------------------------------------------------------- */

/* One channel's place in the controller's lists (272 bytes). udwReqSeq is the caller's own number, handed back
 * with the result of an add. */
typedef struct ZRChlOrderNOInfo {
    UINT32 udwReqSeq;
    UINT32 udwChannelID;
    UINT32 udwStreamType;
    UINT32 udwOrderNO;
    BYTE byRes[256];
} ZRChlOrderNOInfo;

/* Entries to send, or the caller's array for a read: udwNum is then its capacity on input and the number of
 * entries filled on output (130 with the needed count when the array is too small). */
typedef struct ZRChlOrderNOInfoList {
    UINT32 udwNum;
    ZRChlOrderNOInfo *pstChlOrderNOInfoList;
} ZRChlOrderNOInfoList;

/* The device's answer for one entry of an add (400 bytes). */
typedef struct ZRChlOrderNOResult {
    UINT32 udwReqSeq;
    UINT32 udwResultCode;
    UINT32 udwID;
    BYTE byRes[388];
} ZRChlOrderNOResult;

/* The result of an add: udwNum is the capacity of pstResultList on input and the number of results filled on
 * output (130 with the needed count when the array is too small). */
typedef struct ZRAddResultInfo {
    UINT32 udwStatus;
    UINT32 udwNum;
    ZRChlOrderNOResult *pstResultList;
} ZRAddResultInfo;

typedef struct ZROrderNOInfo {
    UINT32 udwOrderNO;
} ZROrderNOInfo;

/* ---- monitor resources ------------------------------------------------------------------------------------ */

/* A monitor resource to create (296 bytes): szFormat is written by the library from udwFormat (a display-format
 * code, KORVAL_ZR_FORMAT_*); a code outside the table fails with 102 before anything is sent. */
typedef struct ZRMonitorResInfo {
    UINT32 udwVideoOutID;
    UINT32 udwFormat;
    CHAR szFormat[32];
    BYTE byRes[256];
} ZRMonitorResInfo;

/* A monitor resource to modify (296 bytes); szFormat as in ZRMonitorResInfo. */
typedef struct ZRMonitorInfo {
    UINT32 udwMonitorID;
    UINT32 udwFormat;
    CHAR szFormat[32];
    BYTE byRes[256];
} ZRMonitorInfo;

typedef struct ZRMonitorResInfoList {
    UINT32 udwNum;
    ZRMonitorResInfo *pstMonitorResInfoList;
} ZRMonitorResInfoList;

typedef struct ZRMonitorInfoList {
    UINT32 udwNum;
    ZRMonitorInfo *pstMonitorInfoList;
} ZRMonitorInfoList;

/* The monitor the device made for one video output (264 bytes). */
typedef struct ZRMonitorResult {
    UINT32 udwVideoOutID;
    UINT32 udwMonitorID;
    BYTE byRes[256];
} ZRMonitorResult;

/* The result of a create: udwMonitorNum is the capacity of pstMonitorResultList on input and the number of
 * results filled on output (130 with the needed count when the array is too small). */
typedef struct ZRMonitorResultInfo {
    UINT32 udwMonitorNum;
    ZRMonitorResult *pstMonitorResultList;
    UINT32 udwLastChange;
} ZRMonitorResultInfo;

/* Monitors to delete: udwNum IDs at pudwMonitorIDList. */
typedef struct ZRMonitorIDList {
    UINT32 udwNum;
    UINT32 *pudwMonitorIDList;
} ZRMonitorIDList;

/* How a wall controller reaches the device that drives a TV wall's monitors (280 bytes): by network (an IPv4 or
 * IPv6 address or a domain name, and a port) or by one of its serial ports and a protocol. A non-empty
 * szTVWallCode names the wall in place of its ID. */
typedef struct ZRMonitorLinkConfig {
    UINT32 udwTVWallID;
    CHAR szTVWallCode[64];
    UINT32 udwControlType;
    UINT32 udwAddressType;
    CHAR szIPAddress[64];
    CHAR szIPv6Address[64];
    CHAR szDomainName[64];
    UINT32 udwPort;
    UINT32 udwSerialID;
    UINT32 udwSerialProtocal;
} ZRMonitorLinkConfig;

/* ---- exports ---------------------------------------------------------------------------------------------- */

/* Serial ports: the list holds at most 16 ports; a port's kind is read on ONVIF sessions only (an Ovra session
 * answers 203), for a port the serial list numbered. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSerialInfoList(LPVOID lpUserID, UINT32 udwDeviceID,
                                                           ZRSerialInfoList *pstSerialList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetSerialCfgInfo(LPVOID lpUserID, ZRSerialCfgInfo *pstSerialCfgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetSerialCfg(LPVOID lpUserID, ZRSerialInfo *pstSerialCfg);

/* Custom window layouts (Ovra sessions only; an ONVIF session answers 112). */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCustomLayouts(LPVOID lpUserID, ZRCustomLayoutList *pstCustomLayoutInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetCustomLayouts(LPVOID lpUserID, ZRCustomLayoutList *pstCustomLayoutInfo,
                                                          ZRIDResultList *pResultInfo);

/* Monitor resources. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateMonitorResource(LPVOID lpUserID,
                                                               ZRMonitorResInfoList *pstMonitorResInfo,
                                                               ZRMonitorResultInfo *pstMonitorResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteMonitorResource(LPVOID lpUserID, ZRMonitorIDList *pstMonitorList,
                                                               UINT32 *pudwLastChange);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyMonitorResource(LPVOID lpUserID, ZRMonitorInfoList *pstMonitorInfo,
                                                               UINT32 *pudwLastChange);

/* The monitor link of a TV wall. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetMonitorLinkConfig(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRMonitorLinkConfig *pstMonitorLinkConfig);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_SetMonitorLinkConfig(LPVOID lpUserID, UINT32 udwTVWallID,
                                                              ZRMonitorLinkConfig *pstMonitorLinkConfig);

/* Order numbers of channels, sequence resources and TV walls. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_AddChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                                           ZRAddResultInfo *pstAddResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyChlOrderNOInfo(LPVOID lpUserID, ZRChlOrderNOInfo *pstChlOrderNOInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DelChlOrderNOInfo(LPVOID lpUserID,
                                                           ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                                           ZRIDResultList *pstDelResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifySeqResOrderNO(LPVOID lpUserID, UINT32 udwSeqResID,
                                                             ZROrderNOInfo *pstOrderNOInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyTVWallOrderNO(LPVOID lpUserID, UINT32 udwTVWallID,
                                                             ZROrderNOInfo *pstOrderNOInfo);

KORVAL_EXTERN_C_END

#endif /* KORVAL_ZR_PORTS_H */
