/* KorvalSDK: Device configuration and maintenance. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_CONFIG_H
#define KORVAL_CONFIG_H

KORVAL_EXTERN_C_BEGIN

/* ---- alarm pictures a device stored for an alarm */

/* udwChannelID is the alarm-input number for alarm type 3 (an alarm input). */
typedef struct AlarmSnapShotCond {
    UINT32 udwChannelID;
    INT64 ddwAlarmTime KORVAL_ALIGN8;
    UINT32 udwAlarmType;
} AlarmSnapShotCond;

/* One stored picture: its address (on the login address and port), name and size. */
typedef struct AlarmSnapShotURL {
    CHAR szURL[512];
    CHAR szName[64];
    UINT32 udwSize;
} AlarmSnapShotURL;

/* A picture to download: udwSaveMode 1 into pszBuffer (udwBufSize bytes, zeroed
 * first), any other value into szFileName with ".jpg" appended. szURL is
 * rewritten to the login address and port. */
typedef struct PicFileInfo {
    CHAR szURL[512];
    UINT32 udwSaveMode;
    CHAR szFileName[260];
    CHAR *pszBuffer;
    UINT32 udwBufSize;
} PicFileInfo;

/* ---- organisations */

/* udwQueryMode 1 lists by udwOrgType, 0 lists under udwRootOrgID. */
typedef struct OrgFindCond {
    UINT32 udwOrgType;
    UINT32 udwRootOrgID;
    UINT32 udwQueryMode;
} OrgFindCond;

/* One organisation (912 bytes). */
typedef struct OrgInfo {
    UINT32 udwID;
    UINT32 udwParentID;
    UINT32 udwType;
    CHAR szName[256];
    CHAR szDescription[516];
    UINT32 udwTime;
    CHAR szUserName[64];
    BYTE byRes[60];
} OrgInfo;

typedef struct OrgQueryItem {
    UINT32 udwQueryType;
    UINT32 udwQueryCond;
    CHAR szQueryData[256];
} OrgQueryItem;

typedef struct OrgQueryCond {
    UINT32 udwLimit;
    UINT32 udwOffset;
    UINT32 udwNum;
    OrgQueryItem *pstQueryInfos;
    UINT32 udwRecursion;
} OrgQueryCond;

typedef struct OrgQueryResult {
    UINT32 udwTotal;
    UINT32 udwOffset;
    UINT32 udwNum;
} OrgQueryResult;

typedef struct OrgDelInfo {
    UINT32 udwNum;
    UINT32 *pudwIDs;
    UINT32 udwType;
} OrgDelInfo;

/* One deleted organisation's result (72 bytes). */
typedef struct OrgDelResult {
    UINT32 udwID;
    UINT32 udwResult;
    BYTE byRes[64];
} OrgDelResult;

/* udwNum: the capacity of pstResults on input, the number filled on output. */
typedef struct OrgDelResultInfo {
    UINT32 udwStatus;
    UINT32 udwNum;
    OrgDelResult *pstResults;
} OrgDelResultInfo;

/* One channel filed under an organisation (664 bytes). */
typedef struct OrgChnInfo {
    UINT32 udwOrgID;
    UINT32 udwChannelID;
    CHAR szChannelName[256];
    UINT32 udwChannelIndex;
    UINT32 udwChannelType;
    UINT32 udwStatus;
    UINT32 udwDevID;
    CHAR szDevName[256];
    BYTE byRes[128];
} OrgChnInfo;

/* udwNum: the capacity of pudwChannelIDs on input, the count on output (130
 * with the needed count when the capacity is too small). */
typedef struct OrgChnShortInfo {
    UINT32 udwOrgID;
    UINT32 udwNum;
    UINT32 *pudwChannelIDs;
} OrgChnShortInfo;

/* The device's management codes. */
typedef struct DevManageInfo {
    CHAR szSerialNumber[64];
    CHAR szCloudCode[64];
} DevManageInfo;

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmSnapShotURL(LPVOID lpUserID,
                                                             const AlarmSnapShotCond *pstAlarmSnapShotCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmSnapShotURL(LPVOID lpFindHandle, AlarmSnapShotURL *pszSnapShotURL);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmSnapShotURL(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SaveSnapShotFile(LPVOID lpUserID, PicFileInfo *pstPicFileInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetNatIP(LPVOID lpUserID, UINT32 udwBufSize, CHAR *szNatIP);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOrgInfoList(LPVOID lpUserID, const OrgFindCond *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOrgInfo(LPVOID lpFindHandle, OrgInfo *pstOrgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOrgInfo(LPVOID lpFindHandle);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOrgListByCondition(LPVOID lpUserID, const OrgQueryCond *pstQueryCond,
                                                               OrgQueryResult *pstQueryResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOrgInfoByCondition(LPVOID lpFindHandle, OrgInfo *pstOrgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOrgListByCondition(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddOrgInfo(LPVOID lpUserID, const OrgInfo *pstOrgInfo, UINT32 *pdwPlanID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyOrgInfo(LPVOID lpUserID, const OrgInfo *pstOrgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetOrgInfo(LPVOID lpUserID, OrgInfo *pstOrgInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeleteOrgInfo(LPVOID lpUserID, const OrgDelInfo *pstOrgDelInfo,
                                                         OrgDelResultInfo *pstOrgDelResultInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindOrgChnList(LPVOID lpUserID, UINT32 udwOrgID, UINT32 udwChnType);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextOrgChn(LPVOID lpFindHandle, OrgChnInfo *pstOrgChnInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseOrgChn(LPVOID lpFindHandle);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetOrgChnInfo(LPVOID lpUserID, UINT32 udwOrgID,
                                                    OrgChnShortInfo *pstOrgChnShortInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyOrgChnInfo(LPVOID lpUserID, const OrgChnShortInfo *pstOrgChnShortInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevManageInfo(LPVOID lpUserID, DevManageInfo *pstNetworkDiag);
/* The daylight-saving rule (168 bytes). Weekdays run 0 (Sunday) to 6. */
typedef struct DSTCfgInfo {
    UINT32 udwEnabled;
    INT32 dwBeginMonth;
    INT32 dwBeginWeekNum;
    INT32 dwBeginWeekDay;
    INT32 dwBeginHour;
    INT32 dwEndMonth;
    INT32 dwEndWeekNum;
    INT32 dwEndWeekDay;
    INT32 dwEndHour;
    INT32 dwDSTBias;
    BYTE byRes[128];
} DSTCfgInfo;

/* The first 40 bytes of the rule, as the system time record holds it. */
typedef struct DSTTimeInfo {
    UINT32 udwEnabled;
    INT32 dwBeginMonth;
    INT32 dwBeginWeekNum;
    INT32 dwBeginWeekDay;
    INT32 dwBeginHour;
    INT32 dwEndMonth;
    INT32 dwEndWeekNum;
    INT32 dwEndWeekDay;
    INT32 dwEndHour;
    INT32 dwDSTBias;
} DSTTimeInfo;

/* The device clock in the host's local calendar time (288 bytes). */
typedef struct SystemTimeInfo {
    UINT32 udwTimeZone;
    INT32 dwYear;
    INT32 dwMonth;
    INT32 dwDay;
    INT32 dwHour;
    INT32 dwMinute;
    INT32 dwSecond;
    DSTTimeInfo stDSTCfg;
    UINT32 udwDateFormat;
    UINT32 udwHourFormat;
    BYTE byRes[212];
} SystemTimeInfo;

/* The clock of a channel's device, as the raw count of seconds (240 bytes). */
typedef struct SystemTimeInfoV30 {
    UINT32 udwTimeZone;
    BYTE byRes1[4];
    INT64 ddwDeviceTime;
    UINT32 udwDateFormat;
    UINT32 udwHourFormat;
    BYTE byRes[216];
} SystemTimeInfoV30;

#define KORVAL_MAX_NTP_SERVER_NUM 5

/* One NTP server (288 bytes). */
typedef struct NTPServerInfo {
    UINT32 udwEnabled;
    BYTE byRes1[4];
    INT64 ddwAddressType;
    CHAR szIPAddress[64];
    CHAR szDomainName[64];
    INT64 ddwPort;
    INT64 ddwSynchronizeInterval;
    BYTE byRes[128];
} NTPServerInfo;

/* The NTP servers (1,576 bytes). ddwNum is the device's count; at most five
 * entries are valid. */
typedef struct NTPCfgExInfo {
    INT64 ddwNum;
    NTPServerInfo astNTPServerInfo[KORVAL_MAX_NTP_SERVER_NUM];
    BYTE byRes[128];
} NTPCfgExInfo;

/* The time synchronisation mode (260 bytes). */
typedef struct TimeSyncModeCfg {
    UINT32 udwMode;
    BYTE byRes[256];
} TimeSyncModeCfg;

#define KORVAL_MAX_NAT_PROTOCOL_NUM 16

/* One network protocol: 0 HTTP, 1 HTTPS, 2 RTSP (140 bytes). */
typedef struct NatProtocolInfo {
    UINT32 udwType;
    UINT32 udwEnabled;
    UINT32 udwPort;
    BYTE byRes[128];
} NatProtocolInfo;

/* The UPnP/NAT protocol list (2,244 bytes). */
typedef struct NatState {
    UINT32 udwNum;
    NatProtocolInfo astNatInfo[KORVAL_MAX_NAT_PROTOCOL_NUM];
} NatState;

/* The manual-recording selector: the channel, and 0 manual / 1 normal
 * recording. */
typedef struct ManualRecordCfg {
    UINT32 udwChannelID;
    UINT32 udwRecordType;
} ManualRecordCfg;

/* Where the diagnosis package can be fetched (the device's URL path). */
typedef struct DiagnosisInfoUrl {
    CHAR szUrl[256];
} DiagnosisInfoUrl;

/* One file of the device's diagnosis list (72 bytes). */
typedef struct DiagnosisInfo {
    INT32 dwTime;
    CHAR szFileName[64];
    INT32 dwSize;
} DiagnosisInfo;

/* A file to fetch from the device (784 bytes). udwMode 1 saves it as
 * szFileName with ".tgz" added; any other mode copies it into pBuffer, whose
 * capacity udwBufferSize gives on input and which holds the bytes copied on
 * output. */
typedef struct DiagnosisFileInfo {
    CHAR szFilePath[512];
    UINT32 udwMode;
    CHAR szFileName[260];
    CHAR *pBuffer;
    UINT32 udwBufferSize;
} DiagnosisFileInfo;

/* ---- network interfaces, ports and DNS */

#define KORVAL_MAX_WORK_MODE_NUM 8
#define KORVAL_MAX_PORT_WORK_MODE_NUM 152
#define KORVAL_MAX_NETWORK_CARD_NUM 8
#define KORVAL_MAX_NIC_ADDRESS_NUM 8
#define KORVAL_MAX_DNS_SERVER_NUM 2

/* The device's NIC work modes and port work modes (652 bytes). The counts
 * never exceed the room of their lists. */
typedef struct KORVAL_NIC_CAP_INFO_S {
    UINT32 udwWorkModeNum;
    UINT32 audwWorkModeList[KORVAL_MAX_WORK_MODE_NUM];
    UINT32 udwNICNum;
    UINT32 udwPortWorkModeNum;
    UINT32 audwPortWorkModeList[KORVAL_MAX_PORT_WORK_MODE_NUM];
} KORVAL_NIC_CAP_INFO_S;

/* The network bandwidth in use; each total is the sum of its three parts. */
typedef struct BandwidthInfo {
    UINT32 udwTotalInput;
    UINT32 udwLiveInput;
    UINT32 udwReplayAndDownloadInput;
    UINT32 udwFreeInput;
    UINT32 udwTotalOutput;
    UINT32 udwLiveOutput;
    UINT32 udwReplayAndDownloadOutput;
    UINT32 udwFreeOutput;
    INT32 dwCurrentStreamNum;
    INT32 dwTotalStreamNum;
    BYTE byRes[128];
} BandwidthInfo;

/* One IPv4 address of a NIC (192 bytes). */
typedef struct IPv4AddressInfo {
    CHAR szAddress[64];
    CHAR szNetmask[64];
    CHAR szGateway[64];
} IPv4AddressInfo;

/* One IPv6 address of a NIC (132 bytes). */
typedef struct IPv6AddressInfo {
    UINT32 udwPrefixLenth;
    CHAR szAddress[64];
    CHAR szGateway[64];
} IPv6AddressInfo;

/* One network interface (3,636 bytes). */
typedef struct NetworkCardInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwWorkMode;
    UINT32 udwIsInnerNIC;
    CHAR szInnerNICIPAddress[64];
    CHAR szInnerNICNetmask[64];
    CHAR szInnerNICName[256];
    UINT32 udwMTU;
    CHAR szMAC[48];
    UINT32 udwNegotiationMode;
    UINT32 udwIPv4GetType;
    CHAR szPPPoELoginName[64];
    CHAR szPPPoEPIN[128];
    UINT32 udwIPv4AddressNum;
    IPv4AddressInfo astIPv4Address[KORVAL_MAX_NIC_ADDRESS_NUM];
    UINT32 udwIPv6GetType;
    UINT32 udwIPv6AddressNum;
    IPv6AddressInfo astIPv6Address[KORVAL_MAX_NIC_ADDRESS_NUM];
    BYTE byRes[128];
} NetworkCardInfo;

/* The device's network interfaces (29,228 bytes). */
typedef struct NetworkCardList {
    UINT32 udwNum;
    UINT32 udwDefaultRouteNIC;
    UINT32 udwWorkMode;
    NetworkCardInfo astNetworkCard[KORVAL_MAX_NETWORK_CARD_NUM];
    BYTE byRes[128];
} NetworkCardList;

/* The device's service ports (76 bytes). */
typedef struct NetworkPorts {
    UINT32 udwHTTPPort;
    UINT32 udwHTTPSPort;
    UINT32 udwRTSPPort;
    BYTE byRes[64];
} NetworkPorts;

/* One DNS server (260 bytes). */
typedef struct DNSServerInfo {
    UINT32 udwAddressType;
    CHAR szIPAddress[64];
    CHAR szIPv6Address[64];
    BYTE byRes[128];
} DNSServerInfo;

/* The device's DNS servers (652 bytes). */
typedef struct DNSCfg {
    UINT32 udwNum;
    DNSServerInfo astDNSServer[KORVAL_MAX_DNS_SERVER_NUM];
    BYTE byRes[128];
} DNSCfg;

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Reboot(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_RestoreConfig(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_RestoreConfig_V30(LPVOID lpUserID, UINT32 udwRestoreMode);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_EnableTelnet(LPVOID lpUserID, UINT32 udwEnable);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDeviceName(LPVOID lpUserID, const CHAR *pszDeviceName);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetUpnpNatState(LPVOID lpUserID, NatState *pstNatState);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetUpnpNatState(LPVOID lpUserID, const NatState *pstNatState);
/* A device failure is logged but not stored as the last error. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSystemTimeCfg(LPVOID lpUserID, SystemTimeInfo *pstSystemTimeInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSystemTimeCfg(LPVOID lpUserID, const SystemTimeInfo *pstSystemTimeInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetManualRecordStatus(LPVOID lpUserID, const ManualRecordCfg *pstManualRecordCfg,
                                                            UINT32 *pudwRecodeStatus);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartManualRecord(LPVOID lpUserID, const ManualRecordCfg *pstManualRecordCFG);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopManualRecord(LPVOID lpUserID, const ManualRecordCfg *pstManualRecordCFG);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoDayNums(LPVOID lpUserID, UINT32 udwChannelID, UINT32 *dwDayNums);


KORVAL_EXTERN_C_END

#endif /* KORVAL_CONFIG_H */
