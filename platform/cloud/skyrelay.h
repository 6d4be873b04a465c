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
struct CloudDevNatInfo {
    uint32_t udwLocalHttpPort;      // 0
    uint8_t abReserved0[8];
    uint32_t udwLocalRtspPort;      // 12
    uint8_t abReserved1[1004];
    uint32_t udwMappedHttpPort;     // 1020; 0 = none mapped on the router
    uint8_t abReserved2[8];
    uint32_t udwMappedRtspPort;     // 1032
    uint8_t abReserved3[12];
    uint32_t udwStunPort;           // 1048
    uint8_t abReserved4[988];
    char szPublicIP[16];            // 2040
    char szLocalIP[16];             // 2056
    char szUserName[324];           // 2072
    char szSerialNum[64];           // 2396
    char szStunIP[16];              // 2460
    char szOnlineStatus[32];        // 2476; "false" = offline
    char szDynPwdKey[16];           // 2508
    char szServerTime[16];          // 2524
    char szDynPwdType[432];         // 2540
};

// One road to a device (524 bytes, offsets fixed).
struct CloudConnInfo {
    char szLoginIP[16];             // 0: the near end to log in to
    char szDevIP[16];               // 16
    uint32_t udwNetworkMode;        // 32
    uint32_t udwHttpPort;           // 36
    uint32_t udwRtspPort;           // 40
    uint8_t abReserved[480];
};

static_assert(sizeof(CloudDevNatInfo) == 2972, "CloudDevNatInfo layout");
static_assert(offsetof(CloudDevNatInfo, udwMappedHttpPort) == 1020, "CloudDevNatInfo layout");
static_assert(offsetof(CloudDevNatInfo, udwStunPort) == 1048, "CloudDevNatInfo layout");
static_assert(offsetof(CloudDevNatInfo, szPublicIP) == 2040, "CloudDevNatInfo layout");
static_assert(offsetof(CloudDevNatInfo, szSerialNum) == 2396, "CloudDevNatInfo layout");
static_assert(offsetof(CloudDevNatInfo, szDynPwdType) == 2540, "CloudDevNatInfo layout");
static_assert(sizeof(CloudConnInfo) == 524, "CloudConnInfo layout");
static_assert(offsetof(CloudConnInfo, udwRtspPort) == 40, "CloudConnInfo layout");

// The library's code of its last failure (per process).
uint32_t SKYRELAY_GetLastError();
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
                          uint32_t udwConnectMode, const CloudDevNatInfo *pstNat, CloudConnInfo *pstConn);
void SKYRELAY_Disconnect(uint32_t udwConnHandle);
// The library may store the next keep-alive interval (seconds) in *pudwInterval.
int32_t SKYRELAY_RtmpKeepAlive(SkyrelayHandle hCloud, const char *pszClientID, uint32_t *pudwInterval);
int32_t SKYRELAY_SetT2UPayLoad(uint32_t udwPayload);
// 1 when the device was found and pstNat filled.
int32_t SKYRELAY_GetDevNatInfo(SkyrelayHandle hCloud, const char *pszDevName, uint32_t udwLookup1, uint32_t udwLookup2,
                               CloudDevNatInfo *pstNat);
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
