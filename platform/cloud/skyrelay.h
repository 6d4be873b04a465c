// Our own layer in place of the cloud relay library: the operations the SDK
// core calls and the records they exchange.
//
// There is no cloud service on this platform. Without one the layer answers
// every remote operation as an unreachable cloud does: look-ups and
// connections fail and the last error is the "could not connect" code;
// nothing is kept. The log settings succeed (the layer's records go into the
// SDK's own log), and the STUN query for this host's public address goes to
// the STUN server itself (stun_probe.h). A cloud service may be put behind
// the layer (CloudService below); the library itself puts none there.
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

// ---- records of sharing, organisations and recordings (the cloud's own;
// offsets fixed up to their pointers)

// One share record of the account (1,372 bytes).
struct CloudShareRecord {
    uint32_t udwInfo1;              // 0
    uint32_t udwInfo2;              // 4
    char aszShort[3][64];           // 8, 72, 136
    char aszLong[4][260];           // 200, 460, 720, 980
    uint8_t abReserved[132];        // 1240
};

// One entry of a shared device: a target (388 bytes).
struct CloudDevShareEntry {
    char szText[260];
    uint8_t abReserved[128];
};

// A shared device with its targets (672 bytes on 32-bit targets).
struct CloudDevShareRecord {
    uint32_t udwInfo1;              // 0
    uint32_t udwPad;
    uint64_t uqwInfo;               // 8
    char szText1[260];              // 16: the device user name
    char szText2[260];              // 276
    int32_t dwEntryNum;             // 536: in the room of pstEntries, out the entries written
    CloudDevShareEntry *pstEntries; // 540
    uint8_t abReserved[128];
};

// One target of a share to start (196 bytes).
struct CloudShareCfgEntry {
    char szText[64];
    uint32_t udwValue;              // 64: written back by the cloud
    uint8_t abReserved[128];
};

// A share to start (1,056 bytes on 32-bit targets).
struct CloudShareCfg {
    uint32_t udwInfo1;
    uint32_t udwInfo2;
    char aszText[3][260];           // 8, 268, 528: the first is the device user name
    uint32_t udwEntryNum;           // 788
    CloudShareCfgEntry *pstEntries; // 792
    uint8_t abReserved[260];
};

// The devices and targets of a batch stop.
struct CloudBatchShareItem {
    char szDevUserName[260];
    char szTarget[260];
    uint32_t udwShareParam;
};
struct CloudBatchShareList {
    uint32_t udwNum;
    const CloudBatchShareItem *pstItems;  // udwNum items
};

// What a device's share-record list is (228 bytes).
struct CloudDevShareRecordListInfo {
    char szText[64];
    uint8_t abReserved[164];
};

// One share record of one device (1,008 bytes).
struct CloudDevShareLogRecord {
    char szText1[260];              // 0
    char szText2[32];               // 260
    char szText3[32];               // 292
    uint32_t udwPad1;
    uint64_t uqwValue1;             // 328
    uint64_t uqwValue2;             // 336
    char szText4[260];              // 344
    uint32_t udwPad2;
    uint64_t uqwValue3;             // 608
    char szText5[260];              // 616
    char szText6[64];               // 876
    uint8_t abReserved[68];         // 940
};

// Channel shares: the set record (1,536 bytes), its result (452) and the
// delete record (612); each begins with the device's text.
struct CloudChannelShareSet {
    char szText[64];
    uint8_t abRest[1472];
};
struct CloudChannelShareResult {
    char szText[64];
    uint8_t abRest[388];
};
struct CloudChannelShareDelete {
    char szText[32];
    uint8_t abRest[580];
};

// One organisation (396 bytes).
struct CloudOrgRecord {
    uint32_t udwOrgID;              // 0
    uint32_t udwInfo;               // 4
    char szName[260];               // 8
    uint8_t abReserved[128];
};

// One channel of a device (1,200 bytes).
struct CloudChlEntry {
    uint32_t audwInfo[9];
    uint8_t abReserved[32];
};
struct CloudDevChlRecord {
    uint32_t udwInfo1;              // 0
    char szText1[260];              // 4
    char szText2[260];              // 264
    CloudChlEntry astEntries[8];    // 524
    uint32_t udwInfo2;              // 1068
    uint8_t abReserved[128];
};

// The device population of an account (136 bytes).
struct CloudPopulRecord {
    uint32_t udwCount1;
    uint32_t udwCount2;
    uint8_t abReserved[128];
};

// Which recordings (280 bytes) and one time block of them (144 bytes).
struct CloudVideoTimeCond {
    uint32_t udwChannel;            // 0
    uint32_t udwPad;
    double dBegin;                  // 8
    double dEnd;                    // 16
    char szText[256];               // 24
};
struct CloudVideoTimeBlock {
    double dBegin;
    double dEnd;
    uint8_t abReserved[128];
};

constexpr size_t kCloudBindRecordSize = 576;
constexpr size_t kCloudVideoInfoSize = 288;
constexpr size_t kCloudMobileInfoSize = 412;
constexpr size_t kCloudLimitSize = 268;
constexpr size_t kCloudNoAccountSize = 776;

static_assert(sizeof(CloudShareRecord) == 1372, "CloudShareRecord layout");
static_assert(offsetof(CloudShareRecord, aszLong) == 200, "CloudShareRecord layout");
static_assert(sizeof(CloudDevShareEntry) == 388, "CloudDevShareEntry layout");
static_assert(offsetof(CloudDevShareRecord, szText2) == 276, "CloudDevShareRecord layout");
static_assert(offsetof(CloudDevShareRecord, dwEntryNum) == 536, "CloudDevShareRecord layout");
static_assert(sizeof(CloudShareCfgEntry) == 196, "CloudShareCfgEntry layout");
static_assert(offsetof(CloudShareCfg, udwEntryNum) == 788, "CloudShareCfg layout");
static_assert(offsetof(CloudShareCfg, pstEntries) == 792, "CloudShareCfg layout");
static_assert(sizeof(CloudDevShareRecordListInfo) == 228, "CloudDevShareRecordListInfo layout");
static_assert(sizeof(CloudDevShareLogRecord) == 1008, "CloudDevShareLogRecord layout");
static_assert(offsetof(CloudDevShareLogRecord, uqwValue1) == 328, "CloudDevShareLogRecord layout");
static_assert(offsetof(CloudDevShareLogRecord, szText4) == 344, "CloudDevShareLogRecord layout");
static_assert(offsetof(CloudDevShareLogRecord, uqwValue3) == 608, "CloudDevShareLogRecord layout");
static_assert(offsetof(CloudDevShareLogRecord, szText6) == 876, "CloudDevShareLogRecord layout");
static_assert(sizeof(CloudChannelShareSet) == 1536 && sizeof(CloudChannelShareResult) == 452 &&
                  sizeof(CloudChannelShareDelete) == 612,
              "channel share layouts");
static_assert(sizeof(CloudOrgRecord) == 396, "CloudOrgRecord layout");
static_assert(sizeof(CloudChlEntry) == 68, "CloudChlEntry layout");
static_assert(offsetof(CloudDevChlRecord, astEntries) == 524, "CloudDevChlRecord layout");
static_assert(offsetof(CloudDevChlRecord, udwInfo2) == 1068, "CloudDevChlRecord layout");
static_assert(sizeof(CloudDevChlRecord) == 1200, "CloudDevChlRecord layout");
static_assert(sizeof(CloudPopulRecord) == 136, "CloudPopulRecord layout");
static_assert(sizeof(CloudVideoTimeCond) == 280, "CloudVideoTimeCond layout");
static_assert(offsetof(CloudVideoTimeCond, szText) == 24, "CloudVideoTimeCond layout");
static_assert(sizeof(CloudVideoTimeBlock) == 144, "CloudVideoTimeBlock layout");

// The calling thread's code of the layer's last failure.
uint32_t SKYRELAY_GetLastError();

#define KV_CLOUD_OP(ret, name, params, args) ret SKYRELAY_##name params;
#define KV_CLOUD_LOCAL(ret, name, params, args) ret SKYRELAY_##name params;
#include "platform/cloud/skyrelay_ops.def"

// ---- the cloud service behind the layer

// Each operation of the layer, as a service answers it. The base class is
// the layer without a service: an unreachable cloud, with the local work
// described above.
class CloudService {
public:
    virtual ~CloudService() = default;
#define KV_CLOUD_OP(ret, name, params, args) virtual ret name params;
#define KV_CLOUD_LOCAL(ret, name, params, args) virtual ret name params;
#include "platform/cloud/skyrelay_ops.def"

    // Stores the calling thread's last error and answers 0.
    static int32_t fail(uint32_t udwCode);
};

// The service the layer stands on from now on (null: none). It must outlive
// every call that may still reach it.
void SKYRELAY_SetService(CloudService *pService);
// Whether a service stands behind the layer.
bool SKYRELAY_HasService();

}  // namespace ns_Velkit
