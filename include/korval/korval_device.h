/* KorvalSDK: Device information, device and channel lists. Included by KorvalSDK.h; do not include directly. */
#ifndef KORVAL_DEVICE_H
#define KORVAL_DEVICE_H

KORVAL_EXTERN_C_BEGIN

/* ------------------------------------------------------------------ shared list records */

/* One query condition (264 bytes). Type and relation numbers belong to the family that queries. */
typedef struct QueryCondInfo {
    INT32 dwQryType;
    INT32 dwQryCondition;
    CHAR szQryData[256];
} QueryCondInfo;

/* Page summary of a list query, written from the device's reply before any record is read. */
typedef struct ListQueryResult {
    UINT32 udwTotal;  /* entries that match on the device */
    UINT32 udwOffset; /* index of the first returned entry */
    UINT32 udwNum;    /* entries returned */
} ListQueryResult;

/* Conditions of a paged condition query: the page goes into the request path, the rest into the body. */
typedef struct DevQueryCond {
    UINT32 udwLimit;
    UINT32 udwOffset;
    UINT32 udwNum;                /* conditions at pstQueryCondList */
    QueryCondInfo *pstQueryCondList;
    UINT32 udwRecursion;
} DevQueryCond;
typedef DevQueryCond ChnDetailFindCond;

/* Conditions of a paged query whose conditions travel in the body (16 bytes on 32-bit). */
typedef struct QueryCondList {
    UINT32 udwNum;                /* conditions at pstQueryCondList */
    QueryCondInfo *pstQueryCondList;
    UINT32 udwLimit;              /* page size */
    UINT32 udwOffset;             /* index of the first entry */
} QueryCondList;

/* ------------------------------------------------------------------ the logged-in device */

/* One integration kit version a device reports (292 bytes). */
typedef struct ClientVersionInfo {
    UINT32 udwType;
    CHAR szVersion[256];
    BYTE byReserved[32];
} ClientVersionInfo;

/* The logged-in device's identity. udwClientVersionNum is the capacity of pstClientVersionList on input and
 * the number of entries written on output; entries are written only when the pointer is set. Device types:
 * 1 camera, 101 recorder, 501 management platform, 103 access-control unit (other values as the device says). */
typedef struct DeviceBaseInfo {
    UINT32 udwDevID;
    UINT32 udwDevType;
    UINT32 udwDevCode;
    UINT32 udwCurrentLang;
    UINT32 udwBuildYear;
    UINT32 udwBuildMonth;
    UINT32 udwBuildDay;
    UINT32 udwBuildHour;
    UINT32 udwBuildMinute;
    BYTE byReserved1[32];
    CHAR szSerialNumber[32];
    BYTE byReserved2[64];
    CHAR szDeviceName[256];
    CHAR szDeviceModel[256];
    CHAR szVIIDVersion[256];
    CHAR szSoftwareVersion[256];
    CHAR szFirmwareVersion[256];
    CHAR szHardwareID[256];
    CHAR szUbootVersion[256];
    CHAR szManufacturer[64];
    UINT32 udwClientVersionNum;
    ClientVersionInfo *pstClientVersionList;
    BYTE byReserved3[32];
    CHAR szProtoName[472]; /* decoded protocol name; terminated when it is shorter than the field */
} DeviceBaseInfo;

/* The device's identity in short (768 bytes). An Ovra device fills no MAC address (an empty text). */
typedef struct DeviceCfg {
    CHAR szDeviceModel[64];
    CHAR szSerialNumber[64];
    CHAR szFirmwareVersion[64];
    CHAR szMAC[64];
    CHAR szDeviceName[64];
    CHAR szManufacturer[64];
    BYTE byRes[384];
} DeviceCfg;

/* The state of one alarm output (12 bytes): udwGroup is the channel it belongs to, udwStatus 1 while the
 * output raises an alarm. */
typedef struct ManualAlarmStatus {
    INT32 dwID;
    UINT32 udwGroup;
    UINT32 udwStatus;
} ManualAlarmStatus;

/* 900 bytes; udwNum is the number of entries filled. */
typedef struct ManualAlarmStatusList {
    UINT32 udwNum;
    ManualAlarmStatus astStatus[64];
    BYTE byRes[128];
} ManualAlarmStatusList;

#define KORVAL_MAX_DISK_NUM 256

/* One disk of the device (52 bytes): capacities as the device counts them, udwStatus at most 6; network
 * storage has no name. */
typedef struct DiskInfo {
    UINT32 udwRes;
    UINT32 udwID;
    UINT32 udwTotalCapacity;
    UINT32 udwUsedCapacity;
    UINT32 udwStatus;
    CHAR szName[32];
} DiskInfo;

/* 13,316 bytes: the local disks, SD cards, arrays, extension-cabinet disks, NAS and eSATA storage in that
 * order; udwNum is the number of entries filled. */
typedef struct DiskInfoList {
    UINT32 udwNum;
    DiskInfo astDisk[KORVAL_MAX_DISK_NUM];
} DiskInfoList;

/* One network interface of DeviceRunInfo (296 bytes). */
typedef struct NetInterfaceRunInfo {
    CHAR szName[32];
    UINT32 udwInboundRate;
    UINT32 udwOutboundRate;
    BYTE byReserved[256];
} NetInterfaceRunInfo;

#define KORVAL_MAX_NET_INTERFACE_NUM 8

/* Run-time load of the logged-in device. */
typedef struct DeviceRunInfo {
    UINT32 udwRuntime;
    UINT32 udwCPUUsage;
    UINT32 udwMemUsage;
    UINT32 udwNetInterfaceNum; /* at most 8; left as it was when the device reports none */
    NetInterfaceRunInfo astNetInterface[KORVAL_MAX_NET_INTERFACE_NUM];
} DeviceRunInfo;

/* Basic hardware data of the device behind a channel (324 bytes). */
typedef struct DevChlBasicInfo {
    UINT32 udwID;
    CHAR szDeviceModel[64];
    CHAR szSerialNumber[64];
    CHAR szFirmwareVersion[64];
    CHAR szHardwareID[64];
    CHAR szUbootVersion[64];
} DevChlBasicInfo;

/* ------------------------------------------------------------------ channels */

/* One stream of a video channel (136 bytes). */
typedef struct StreamInfo {
    UINT32 udwStreamIndex;
    UINT32 udwEncodeFormat;
    BYTE byReserved[128];
} StreamInfo;

/* A video channel in detail (836 bytes). For KORVAL_GetChnDetailInfo, udwID names the channel and
 * udwStreamNum is the capacity of pstStreamInfoList on input; on output it is the device's stream count and
 * the smaller of both counts are written. FindNextVideoChn records carry the count but no stream entries. */
typedef struct VideoChnDetailInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwStatus;
    CHAR szGBID[32];
    UINT32 udwDevID;
    UINT32 udwOrgID;
    UINT32 udwChlIndex;
    CHAR szDevName[256];
    UINT32 udwPermission;
    BYTE byReserved1[128];
    UINT32 udwStreamNum;
    UINT32 udwPtzSupport;
    UINT32 udwAudioResID;
    StreamInfo *pstStreamInfoList;
    UINT32 udwOfflineReason;
    BYTE byReserved2[120];
} VideoChnDetailInfo;

#define KORVAL_MAX_CHN_STREAM_NUM 3

/* A video channel of the device's channel list (1,092 bytes). */
typedef struct DevChnDetailInfo {
    INT32 dwID;
    INT32 dwDevID;
    INT32 dwOrgID;
    UINT32 udwChnType;
    INT32 dwStatus;
    INT32 dwChlIndex;
    CHAR szName[256];
    UINT32 udwPermission;
    UINT32 udwOfflineReason;
    UINT32 udwSpectralImagingType;
    UINT32 udwFunctionType;
    BYTE byReserved1[116];
    INT32 dwStreamNum;
    StreamInfo astStreamInfo[KORVAL_MAX_CHN_STREAM_NUM];
    UINT32 udwPtzSupport;
    UINT32 udwScrambleEnable;
    INT32 dwAudioResID;
    CHAR szGBID[32];
    BYTE byReserved2[224];
} DevChnDetailInfo;

/* One channel to modify (336 bytes). */
typedef struct VideoChnModifyInfo {
    UINT32 udwID;
    CHAR szName[256];
    UINT32 udwCameraType;
    UINT32 udwChannelIndex;
    UINT32 udwPtzSupport;
    BYTE byReserved[64];
} VideoChnModifyInfo;

typedef struct VideoChnInfoList {
    UINT32 udwNum;
    VideoChnModifyInfo *pstVideoChnInfo;
} VideoChnInfoList;

/* Result of one modified item (40 bytes). */
typedef struct ResultInfo {
    UINT32 udwID;
    UINT32 udwResultStatus;
    BYTE byReserved[32];
} ResultInfo;

/* udwNum: capacity of pstResultInfo on input, the device's count on output (never more entries written than
 * the capacity). */
typedef struct ResultInfoList {
    UINT32 udwNum;
    ResultInfo *pstResultInfo;
} ResultInfoList;

typedef struct ChnInfo {
    UINT32 udwID;
    CHAR szName[256];
} ChnInfo;

/* Short record of the device's channel detail list (84 bytes). */
typedef struct VideoChlDetail {
    UINT32 udwChannelID;
    UINT32 udwPtzSupport;
    UINT32 udwStatus;
    UINT32 udwStreamNums;
    CHAR szName[64];
    UINT32 udwReserved;
} VideoChlDetail;

/* Address details of a channel (written only when the caller gives the buffer). */
typedef struct DevChlDetailExtInfo {
    UINT32 udwIsPoEPort;
    UINT32 udwPoEStatus;
    CHAR szAccessAddress[64];
    CHAR szMAC[64];
    CHAR szDDNSAddress[64];
    UINT32 udwOffReason;
    UINT32 udwRemoteIndex;
    CHAR szGBID[32];
    UINT32 udwAddType;
    UINT32 udwOrgID;
    UINT32 udwDevID;
    CHAR szGBIDEx[64];
    UINT32 udwChlIndex;
    UINT32 udwAudioResID;
    BYTE byReserved[128];
} DevChlDetailExtInfo;

/* Long record of the device's channel detail list (256 bytes). */
typedef struct VideoChlDetailEx {
    UINT32 udwChannelID;
    UINT32 udwPtzSupport;
    UINT32 udwStatus;
    UINT32 udwStreamNums;
    UINT32 udwChannelType;
    UINT32 udwVideoFormat;
    UINT32 udwAddressType;
    CHAR szAddress[64];
    UINT32 udwPort;
    CHAR szName[64];
    UINT32 udwAllowDistribution;
    UINT32 udwDeviceType;
    CHAR szManufacturer[32];
    CHAR szDeviceModel[32];
    UINT32 udwAccessProtocol;
    DevChlDetailExtInfo *pstExtInfo;
    BYTE byReserved[16];
} VideoChlDetailEx;

/* ------------------------------------------------------------------ managed devices */

/* Smart-lock data of a managed device (1,008 bytes). */
typedef struct SmartLockInfo {
    UINT32 udwType;
    UINT32 udwSignal;
    UINT32 udwStatus;
    UINT32 udwBatteryPercent;
    CHAR szSN[64];
    CHAR szIMEI[64];
    CHAR szVersion[256];
    CHAR szRoomName[480];
    BYTE byReserved[128];
} SmartLockInfo;

/* Publishing-player data of a managed device (696 bytes). Vendor and model are sent, never read. */
typedef struct PlayerInfo {
    UINT32 udwPlayerID;
    UINT32 udwVendor;
    UINT32 udwModel;
    CHAR szPlayerName[128];
    UINT32 udwOrgID;
    CHAR szOrgName[128];
    CHAR szManagementServerName[128];
    CHAR szManagementServerIP[32];
    UINT32 udwWidth;
    UINT32 udwHeight;
    BYTE byReserved[256];
} PlayerInfo;

/* One device managed by the logged-in device (2,672 bytes). The three pointers are the caller's buffers:
 * FindNext writes into them when they are set and never changes them; udwChannelIndexNum is the capacity of
 * pudwChannelIndexList on input. */
typedef struct DevBasicInfo {
    INT32 dwAddrType;
    CHAR szIPAddress[512];
    INT32 dwPort;
    BYTE byReserved1[60];
    CHAR szLoginName[132];
    CHAR szPassword[128];
    BYTE byReserved2[64];
    CHAR szName[256];
    CHAR szDescription[516];
    CHAR szModel[256];
    INT32 dwID;
    INT32 dwStatus;
    INT32 dwType;
    INT32 dwSubType;
    INT32 dwOrgID;
    INT32 dwAccessProtocol;
    INT32 dwAccessMode;
    INT32 dwServerID;
    INT32 dwAudioResID;
    INT32 dwIsPTZNeeded;
    CHAR szVIIDCode[48];
    INT32 dwVIIDStatus;
    CHAR szSerialNum[64];
    CHAR szSoftVersion[128];
    CHAR szMacAddr[32];
    INT32 dwStoreStatus;
    UINT32 udwOnvifTransportMode;
    BYTE byReserved3[128];
    CHAR szGBID[32];
    UINT32 udwGBTransportMode;
    BYTE byReserved4[128];
    SmartLockInfo *pstSmartLockInfo;
    CHAR szManufacture[64];
    CHAR szDeviceCode[32];
    PlayerInfo *pstPlayerInfo;
    UINT32 udwCustomProtocolID;
    UINT32 udwChannelMaxNum;
    UINT32 udwChannelIndexNum;
    UINT32 *pudwChannelIndexList;
    INT32 dwImageProtocol;
} DevBasicInfo;

/* DevBasicInfo followed by the access-control data (3,588 bytes). */
typedef struct DevBasicInfoV30 {
    DevBasicInfo stBasicInfo;
    UINT32 udwManuTag;
    UINT32 udwPACSModel;
    UINT32 udwPortEx;
    UINT32 udwLocalPort;
    UINT32 udwLocalPortEx;
    BYTE byReserved[896];
} DevBasicInfoV30;

/* Page of a paged device list. */
typedef struct DevPageQuery {
    UINT32 udwLimit;
    UINT32 udwOffset;
} DevPageQuery;

/* One device to add (1,480 bytes). */
typedef struct AddDevEntry {
    UINT32 udwReqSeq;
    CHAR szName[64];
    INT32 dwAddrType;
    CHAR szIPAddress[512];
    INT32 dwPort;
    BYTE byReserved1[60];
    CHAR szLoginName[64];
    CHAR szPassword[64];
    UINT32 udwAccessProtocol;
    UINT32 udwType;
    UINT32 udwSubType;
    UINT32 udwServerID;
    UINT32 udwOrgID;
    CHAR szDescription[256];
    UINT32 udwOnvifTransportMode;
    BYTE byReserved2[128];
    CHAR szGBID[32];
    UINT32 udwGBTransportMode;
    BYTE byReserved3[128];
    UINT32 udwIsPTZNeeded;
    CHAR szSN[32];
    CHAR szIMEI[32];
    CHAR szDeviceCode[32];
    UINT32 udwCustomProtocolID;
    PlayerInfo *pstPlayerInfo;
    UINT32 udwChannelMaxNum;
    UINT32 udwChannelIndexNum;
    UINT32 *pudwChannelIndexList;
    BYTE byReserved4[12];
} AddDevEntry;

typedef struct AddDevInfo {
    UINT32 udwNum;
    UINT32 udwDevType;
    AddDevEntry *pstDevList;
} AddDevInfo;

/* Result of one added device (400 bytes). */
typedef struct BatchResultEntry {
    UINT32 udwReqSeq;
    UINT32 udwResultCode;
    UINT32 udwID;
    BYTE byReserved[388];
} BatchResultEntry;

/* udwNum: capacity of pstResultList on input (not 0); the device's count on output. */
typedef struct AddResultInfo {
    BYTE byReserved[4];
    UINT32 udwNum;
    BatchResultEntry *pstResultList;
} AddResultInfo;

typedef struct DelDevInfo {
    UINT32 udwNum;
    UINT32 udwDevType;
    UINT32 *pudwDevIDList;
} DelDevInfo;

/* Result of one deleted device (72 bytes). */
typedef struct DelResultEntry {
    INT32 dwID;
    INT32 dwResultCode;
    BYTE byReserved[64];
} DelResultEntry;

/* udwNum: the device's count on output; never more entries are written than devices were named. */
typedef struct DelResultInfo {
    UINT32 udwNum;
    DelResultEntry *pstResultList;
} DelResultInfo;

/* A managed device to change; udwID selects it. An empty password leaves the device's as it is. */
typedef struct ModifyDeviceInfo {
    UINT32 udwID;
    CHAR szName[64];
    INT32 dwAddrType;
    CHAR szIPAddress[512];
    INT32 dwPort;
    BYTE byReserved1[60];
    CHAR szLoginName[64];
    CHAR szPassword[64];
    UINT32 udwAccessProtocol;
    UINT32 udwSubType;
    UINT32 udwServerID;
    UINT32 udwOrgID;
    CHAR szDescription[256];
    UINT32 udwOnvifTransportMode;
    BYTE byReserved2[128];
    CHAR szGBID[32];
    UINT32 udwGBTransportMode;
    BYTE byReserved3[128];
    UINT32 udwIsPTZNeeded;
    UINT32 udwType;
    UINT32 udwCustomProtocolID;
    PlayerInfo *pstPlayerInfo;
    UINT32 udwChannelMaxNum;
    UINT32 udwChannelIndexNum;
    UINT32 *pudwChannelIndexList;
} ModifyDeviceInfo;

/* ------------------------------------------------------------------ discovery through a platform */

typedef struct DiscoverCondInfo {
    CHAR szBeginIP[128];
    CHAR szEndIP[128];
    UINT32 udwServiceID;
    UINT32 udwAccessMode;
} DiscoverCondInfo;

typedef struct DiscoverFindCond {
    UINT32 udwType;
    UINT32 udwServiceID;
} DiscoverFindCond;

/* One device the platform found (596 bytes). */
typedef struct DiscoverDeviceInfo {
    UINT32 udwType;
    UINT32 udwSubType;
    UINT32 udwPort;
    UINT32 udwIsAdded;
    CHAR szIP[64];
    CHAR szDeviceModel[64];
    CHAR szSerialNumber[64];
    CHAR szFirmwareVersion[64];
    CHAR szMac[64];
    CHAR szManufacturer[64];
    CHAR szUniCode[64];
    UINT32 udwProtocolType;
    BYTE byReserved[128];
} DiscoverDeviceInfo;

/* Video channels of a platform: find type 0 all, 1 by organisation, 2 by device, 3 by device and organisation. */
typedef struct VideoChnFindCond {
    UINT32 udwDevID;
    UINT32 udwOrgID;
    UINT32 udwLimit;
    UINT32 udwOffset;
    UINT32 udwFindType;
} VideoChnFindCond;

/* ------------------------------------------------------------------ exports: one call */

/* Device type, channel and alarm counts of the session, as a login reports them. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceInfo(LPVOID lpUserID, DeviceInfo *pstDevInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceBaseInfo(LPVOID lpUserID, DeviceBaseInfo *pstDeviceInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceInfo_V30(LPVOID lpUserID, UINT32 udwDevID,
                                                        DevBasicInfo *pstDevDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceRunInfo(LPVOID lpUserID, DeviceRunInfo *pstDeviceRunInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_DiscoverDevice(LPVOID lpUserID, DiscoverCondInfo *pstDiscoverCondInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnDetailInfo(LPVOID lpUserID, VideoChnDetailInfo *pstDevChnDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVideoChnList(LPVOID lpUserID, UINT32 udwDevID,
                                                         VideoChnInfoList *pstVideoChnInfoList,
                                                         ResultInfoList *pstResultInfoList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyChnInfo(LPVOID lpUserID, ChnInfo *pstChnInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchAddDevice(LPVOID lpUserID, AddDevInfo *pstAddDevInfo,
                                                     AddResultInfo *pstAddResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDelDevice(LPVOID lpUserID, DelDevInfo *pstDelDevInfo,
                                                     DelResultInfo *pstDelResultInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDeviceInfo(LPVOID lpUserID, ModifyDeviceInfo *pstDeviceInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetDeviceInfo(LPVOID lpUserID, DevBasicInfo *pstDeviceInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteDeviceInfo(LPVOID lpUserID, UINT32 udwDevID);
/* pdwCount: capacity of the array on input, the number of channels on output. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlDetailList(LPVOID lpUserID, INT32 *pdwCount,
                                                              VideoChlDetail *pstVideoChlList);
/* The count on output is never more than the records written: on an ONVIF device, the number of the
 * device's channels, or of the entries of its own channel list when that is shorter. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlDetailListEx(LPVOID lpUserID, INT32 *pdwCount,
                                                                VideoChlDetailEx *pstVideoChlList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlDetailList_V30(LPVOID lpUserID, INT32 *pdwCount,
                                                                  VideoChlDetailEx *pstVideoChlList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlInfo(LPVOID lpUserID, INT32 dwChannelID,
                                                        VideoChlDetail *pstVideoChlInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevChlBasicInfo(LPVOID lpUserID, INT32 dwChannelID,
                                                         DevChlBasicInfo *pstStatisticCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnType(LPVOID lpUserID, INT32 dwChannelID, UINT32 *pdwChnType);

/* ------------------------------------------------------------------ exports: list walks */

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDiscoverDeviceInfoList(LPVOID lpUserID, DiscoverFindCond *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDiscoverDeviceInfo(LPVOID lpFindHandle,
                                                                 DiscoverDeviceInfo *pstDiscoverDeviceInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDiscoverDeviceInfoList(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVideoChnList(LPVOID lpUserID, VideoChnFindCond *pstFindCond);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVideoChn(LPVOID lpFindHandle, VideoChnDetailInfo *pstVideoChannelInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVideoChnList(LPVOID lpFindHandle);

/* udwDevType 255: devices of every type. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevList(LPVOID lpUserID, UINT32 udwDevType);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevListByPage(LPVOID lpUserID, UINT32 udwDevType,
                                                          DevPageQuery *pstQueryInfo, ListQueryResult *pstResultInfo);
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevInfoListByCondition(LPVOID lpUserID, DevQueryCond *pstQueryCond,
                                                                   ListQueryResult *pstQueryResult);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevInfo(LPVOID lpFindHandle, DevBasicInfo *pstDevBasicInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevInfoV30(LPVOID lpFindHandle, DevBasicInfoV30 *pstDevBasicInfoV30);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevInfo(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevChlBasicInfoList(LPVOID lpUserID);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevChlBasicInfo(LPVOID lpFindHandle, DevChlBasicInfo *pstDeviceInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevChlBasicInfo(LPVOID lpFindHandle);

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevChnDetailInfoList(LPVOID lpUserID, ChnDetailFindCond *pstFindCond,
                                                                 ListQueryResult *pstChnDetailList);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevChnDetailInfo(LPVOID lpFindHandle,
                                                               DevChnDetailInfo *pstDevChnDetailInfo);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevChnDetailInfo(LPVOID lpFindHandle);

/* udwDevID 0: the logged-in device itself. Channel types: 0 video, 1 input switches, 2 output switches,
 * 3 decoding, 4 audio, 6 alarm points, 7 doors, 8 local video inputs of a display device. */
KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevChnList(LPVOID lpUserID, UINT32 udwDevID, UINT32 udwChnType);
/* udwSize: bytes available at pstDevChnInfo (at least the channel type's record); udwReserved is not read. */
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevChn(LPVOID lpFindHandle, LPVOID pstDevChnInfo, UINT32 udwSize,
                                                     UINT32 udwReserved);
KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevChn(LPVOID lpFindHandle);

KORVAL_EXTERN_C_END

#endif /* KORVAL_DEVICE_H */
