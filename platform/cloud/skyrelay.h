// Our own layer in place of the cloud relay library: the operations the SDK
// core calls and the two records they fill.
//
// There is no cloud service on this platform. The default layer answers
// every remote operation as an unreachable cloud does: look-ups and
// connections fail and the last error is the "could not connect" code. The
// local settings (log, client identifier, payload) are kept and succeed.
// Tests install a scripted cloud (skyrelay_script.h) to drive every road.
//
// All operations may be called from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ns_Velkit {

// A cloud account handle: opaque, non-zero, never dereferenced here.
typedef uintptr_t SkyrelayHandle;

// Cloud codes this layer produces by itself (see CloudErrorMap).
constexpr uint32_t kSkyrelayErrUnreachable = 8;  // maps to 200, could not connect

// What the cloud knows of one device (2,972 bytes, offsets fixed).
struct CloudNatRecord {
    uint32_t udwLocalHttpPort;      // 0
    uint8_t abReserved0[8];
    uint32_t udwLocalRtspPort;      // 12
    uint8_t abReserved1[1004];
    uint32_t udwMappedHttpPort;     // 1020; 0 = none mapped on the router
    uint8_t abReserved2[4];
    uint32_t udwSdkPort;            // 1028: the port the remote web page reaches the device's SDK at
    uint32_t udwMappedRtspPort;     // 1032
    uint8_t abReserved3[8];
    uint32_t udwLivePort;           // 1044: the port of its live streams for the remote web page
    uint32_t udwStunPort;           // 1048
    uint8_t abReserved4[988];
    char szPublicIP[16];            // 2040
    char szLocalIP[16];             // 2056
    char szUserName[260];           // 2072
    char szKey[64];                 // 2332: the remote web page's access key
    char szSerialNum[64];           // 2396
    char szStunIP[16];              // 2460
    char szOnlineStatus[32];        // 2476; "false" = offline
    char szDynPwdKey[16];           // 2508
    char szServerTime[16];          // 2524
    char szDynPwdType[432];         // 2540
};

// One road to a device (524 bytes, offsets fixed).
struct CloudConnRecord {
    char szLoginIP[16];             // 0: the near end to log in to
    char szDevIP[16];               // 16
    uint32_t udwNetworkMode;        // 32
    uint32_t udwHttpPort;           // 36
    uint32_t udwRtspPort;           // 40
    uint8_t abReserved[480];
};

static_assert(sizeof(CloudNatRecord) == 2972, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, udwMappedHttpPort) == 1020, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, udwStunPort) == 1048, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, szPublicIP) == 2040, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, szSerialNum) == 2396, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, szDynPwdType) == 2540, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, udwSdkPort) == 1028, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, udwLivePort) == 1044, "CloudNatRecord layout");
static_assert(offsetof(CloudNatRecord, szKey) == 2332, "CloudNatRecord layout");
static_assert(sizeof(CloudConnRecord) == 524, "CloudConnRecord layout");
static_assert(offsetof(CloudConnRecord, udwRtspPort) == 40, "CloudConnRecord layout");

// An account login (524 bytes, offsets fixed).
struct CloudLoginRecord {
    char szCloudSrvUrl[64];         // 0
    char szUserName[64];            // 64
    char szPassWord[128];           // 128
    uint32_t udwParam1;             // 256: option words, the library's own
    uint32_t udwParam2;
    uint32_t udwParam3;
    uint8_t abReserved[256];        // 268
};

// One device of an account, as the device lists and look-ups give it
// (1,360 bytes, offsets fixed).
struct CloudDevRecord {
    char szIPAddr[16];              // 0
    char szDevUserName[260];        // 16: the device's identity on the cloud
    char szDevName[260];            // 276: the name the account gave it
    char szDevModel[64];            // 536
    char szDevSN[64];               // 600
    uint32_t udwInfo1;              // 664
    uint32_t udwInfo2;
    uint32_t udwInfo3;
    char szInfo1[260];              // 676
    uint32_t udwInfo4;              // 936
    uint32_t udwInfo5;
    uint32_t udwInfo6;
    uint8_t abReserved0[4];         // 948
    uint32_t udwInfo7;              // 952
    uint8_t abReserved1[4];
    char szInfo2[260];              // 960
    uint32_t udwInfo8;              // 1220
    uint32_t udwInfo9;
    uint32_t udwInfo10;             // 1228
    uint8_t abReserved2[128];       // 1232
};

// What the cloud answers a device addition with (576 bytes; five texts used).
struct CloudDevBaseRecord {
    char aszBaseInfo[5][64];        // 0, 64, 128, 192, 256
    uint8_t abReserved[256];
};

// The devices of a batch deletion, by their identity on the cloud.
struct CloudBatchDevList {
    uint32_t udwNum;
    const char *const *ppszDevUserNames;  // udwNum texts
};

// The page condition of a device list: the library's own, passed whole.
constexpr size_t kCloudPageCondSize = 2380;

static_assert(sizeof(CloudLoginRecord) == 524, "CloudLoginRecord layout");
static_assert(offsetof(CloudLoginRecord, udwParam1) == 256, "CloudLoginRecord layout");
static_assert(sizeof(CloudDevRecord) == 1360, "CloudDevRecord layout");
static_assert(offsetof(CloudDevRecord, udwInfo7) == 952, "CloudDevRecord layout");
static_assert(offsetof(CloudDevRecord, szInfo2) == 960, "CloudDevRecord layout");
static_assert(offsetof(CloudDevRecord, udwInfo10) == 1228, "CloudDevRecord layout");
static_assert(sizeof(CloudDevBaseRecord) == 576, "CloudDevBaseRecord layout");

// A device list opened by the library: opaque, non-zero.
typedef uintptr_t SkyrelayListHandle;

// The library's code of its last failure (per process).
uint32_t SKYRELAY_GetLastError();
// ---- cloud accounts and their devices
// An account handle, or 0 on failure.
SkyrelayHandle SKYRELAY_Login(const CloudLoginRecord *pstLogin);
// The account's device list in two forms: the Ex walk, and the V30 walk
// by a page condition of kCloudPageCondSize bytes. A list handle goes back
// to the next and close operations of the form that opened it. Next gives
// 1 with the record filled, anything else at the end or on failure.
SkyrelayListHandle SKYRELAY_FindDevListEx(SkyrelayHandle hCloud);
int32_t SKYRELAY_FindNextDevInfoEx(SkyrelayListHandle hList, CloudDevRecord *pstDev);
int32_t SKYRELAY_FindCloseDevListEx(SkyrelayListHandle hList);
SkyrelayListHandle SKYRELAY_FindDevList_V30(SkyrelayHandle hCloud, const void *pPageCond);
int32_t SKYRELAY_FindNextDevInfo_V30(SkyrelayListHandle hList, CloudDevRecord *pstDev);
int32_t SKYRELAY_FindCloseDevInfo_V30(SkyrelayListHandle hList);
// One device by its register code or by the name the account gave it; 1 with the record filled.
int32_t SKYRELAY_GetDevByRegCode(SkyrelayHandle hCloud, const char *pszRegCode, CloudDevRecord *pstDev);
int32_t SKYRELAY_GetDevByName(SkyrelayHandle hCloud, const char *pszDevName, CloudDevRecord *pstDev);
// Device management; 1 on success.
int32_t SKYRELAY_AddDevice(SkyrelayHandle hCloud, const char *pszRegCode, const char *pszDevName,
                           CloudDevBaseRecord *pstBase);
int32_t SKYRELAY_ModifyDevName(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName);
int32_t SKYRELAY_ModifyShareDevName(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName);
int32_t SKYRELAY_DeleteDevice(SkyrelayHandle hCloud, const char *pszDevUserName);
int32_t SKYRELAY_DeleteBatchDevice(SkyrelayHandle hCloud, const CloudBatchDevList *pstList);
// The NAT type behind a domain into *pudwNATType; 1 on success.
int32_t SKYRELAY_GetNATType(const char *pszDomain, uint32_t *pudwNATType);
// Log settings of the library's own log: 1 on success.
int32_t SKYRELAY_SetLogPath(const char *pszPath);
int32_t SKYRELAY_SetLogFileSize(uint32_t udwSize, uint32_t udwCount);
int32_t SKYRELAY_SetWriteLogFlag(uint32_t udwSwitch);
int32_t SKYRELAY_SetLogToFile(uint32_t udwLevel, const char *pszPath, uint32_t udwSize, uint32_t udwCount);
void SKYRELAY_SetClientID(const char *pszClientID);
int32_t SKYRELAY_Init();
void SKYRELAY_Cleanup();
void SKYRELAY_DumpMemoryInfo();
// Ending a cloud login takes two calls with the same handle: the account's
// sessions first, then the account itself.
void SKYRELAY_LogoutSessions(SkyrelayHandle hCloud);
void SKYRELAY_Logout(SkyrelayHandle hCloud);
// A connection to the device in the network mode; 0 on failure, else a
// non-zero connection handle with pstConn filled.
uint32_t SKYRELAY_Connect(SkyrelayHandle hCloud, const char *pszDevName, uint32_t udwNetworkMode, uint32_t udwLookup1,
                          uint32_t udwConnectMode, const CloudNatRecord *pstNat, CloudConnRecord *pstConn);
void SKYRELAY_Disconnect(uint32_t udwConnHandle);
// The library may store the next keep-alive interval (seconds) in *pudwInterval.
int32_t SKYRELAY_RtmpKeepAlive(SkyrelayHandle hCloud, const char *pszClientID, uint32_t *pudwInterval);
int32_t SKYRELAY_SetT2UPayLoad(uint32_t udwPayload);
// 1 when the device was found and pstNat filled.
int32_t SKYRELAY_GetDevNatInfo(SkyrelayHandle hCloud, const char *pszDevName, uint32_t udwLookup1, uint32_t udwLookup2,
                               CloudNatRecord *pstNat);
// 1 with the device's address (at most 259 characters) and port.
int32_t SKYRELAY_GetHostByDomain(const char *pszServer, const char *pszDevName, const char *pszPassword,
                                 char szAddr[260], uint32_t *pudwPort);
// A live ID (at most 259 characters) for a stream of a device's channel;
// 1 on success. The library may change *pudwResult (4: keep the cloud
// stream).
int32_t SKYRELAY_GetLiveID(SkyrelayHandle hCloud, uint32_t udwChannel, uint32_t udwStreamType, uint32_t udwStreamFlag,
                           uint32_t udwStreamMode, const char *pszDevID, char szLiveID[260], uint32_t *pudwResult);
// Keeps the pull session of a live ID alive; no result.
void SKYRELAY_AddLiveKeepAlive(SkyrelayHandle hCloud, const char *pszPullID, const char *pszLiveID);
// ---- a device's live stream pulled through the cloud, by its live ID
// 1 when the pull started; szPullID (at most 259 characters) names it.
int32_t SKYRELAY_StartPullStream(SkyrelayHandle hCloud, const char *pszLiveID, const char *pszClientID,
                                 char szPullID[260]);
// 1 with the RTMP address (at most 259 characters) the stream plays at.
int32_t SKYRELAY_GetRtmpUrl(SkyrelayHandle hCloud, const char *pszLiveID, uint32_t udwFlag, char szUrl[260]);
// 1 with the state of the device's push of the stream into *pudwStatus.
int32_t SKYRELAY_GetPushStreamStatus(SkyrelayHandle hCloud, const char *pszLiveID, uint32_t *pudwStatus);
// 1 when the pull stopped.
int32_t SKYRELAY_StopPullStream(SkyrelayHandle hCloud, const char *pszLiveID, const char *pszPullID);
void SKYRELAY_ReleaseLiveID(SkyrelayHandle hCloud, const char *pszLiveID);
// The cloud recordings of a device: the caller's condition record (its
// first word the channel) and the device's cloud ID; 1 on success.
int32_t SKYRELAY_FindVideoTimeList(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID);
// Their playlist information into the caller's record; 1 on success.
int32_t SKYRELAY_GetVideoM3u8Info(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID, void *pVideoInfo);
// 1 with this host's public address as the STUN server sees it.
int32_t SKYRELAY_GetNatIPAddr(SkyrelayHandle hCloud, const char *pszStunAddr, uint32_t udwFlag, char szIP[32],
                              uint32_t *pudwPort);

}  // namespace ns_Velkit
