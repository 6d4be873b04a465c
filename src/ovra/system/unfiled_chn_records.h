// Caller records and query lists of the version, capability and channel
// list requests, and of the device class's video channel queries. Fields are
// in the order of the exported records that carry them (natural alignment).
#pragma once

#include <cstdint>
#include <list>

#include "common/bp/mem_management.h"
#include "src/core/BaseQuery.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

// ---- version and capabilities ---------------------------------------------

constexpr uint32_t kOvraLangMax = 16;

struct OvraVMSVersionInfo {
    uint32_t udwDefaultLang;
    uint32_t udwLangNum;  // as the device sent it, also above 16
    uint32_t audwLangList[kOvraLangMax];
    uint32_t udwRegionType;
    uint32_t udwCustomType;
    char szWin32ClientVersion[64];
    char szWin64ClientVersion[64];
    char szAgentClientVersion[64];
    char szJutoolClientVersion[64];
    char szQVNClientVersion[64];
    char szGateClientVersion[64];
};

struct OvraSystemCapEntry {
    uint32_t udwSize;
    char *pszData;  // tracked array: the text (at most udwSize bytes) and a zero byte, owned by the list
};

// The device capability record is the caller's (DevCapabilityInfo).
using OvraDevCapabilityInfo = DevCapabilityInfo;

// The capability text buffers belong to the list until an entry is taken.
template <>
struct QueryRecordRelease<OvraSystemCapEntry> {
    static void release(OvraSystemCapEntry &stEntry)
    {
        KV_DELETE_ARRAY(stEntry.pszData);
        stEntry.pszData = nullptr;
    }
};

class CSystemCapbilityQryList : public CQueryList<OvraSystemCapEntry> {
public:
    CSystemCapbilityQryList() = default;
    ~CSystemCapbilityQryList() override = default;
};
KV_QUERY_LIST(CDevCapbilityQryList, OvraDevCapabilityInfo);

// ---- channel lists of one kind ---------------------------------------------

constexpr uint32_t kOvraChnTypeVideo = 0;
constexpr uint32_t kOvraChnTypeAlarmIn = 1;
constexpr uint32_t kOvraChnTypeAlarmOut = 2;
constexpr uint32_t kOvraChnTypeDecode = 3;
constexpr uint32_t kOvraChnTypeAudio = 4;

constexpr uint32_t kOvraVideoStreamMax = 3;

struct OvraChnStreamEntry {
    uint32_t udwStreamIndex;
    uint32_t udwEncodeFormat;
    uint8_t aucReserved[128];
};

// Every kind begins with the base fields; the base record's fourth field is
// the channel type the reader sets.
struct OvraVideoChnInfo {
    OvraChnBaseInfo stBase;
    int32_t dwStreamNum;
    OvraChnStreamEntry astStream[kOvraVideoStreamMax];
    uint32_t udwPtzSupport;
    int32_t dwAudioResID;
    uint32_t udwScrambleEnable;  // filled by the channel detail query only
    char szGBID[32];             // filled by the channel detail query only
};

constexpr uint32_t kOvraDecodeSetMax = 64;

struct OvraDecodeChnInfo {
    OvraChnBaseInfo stBase;
    uint32_t audwResolutionSet[kOvraDecodeSetMax];
    uint32_t audwScreenSet[kOvraDecodeSetMax];
    int32_t dwResolutionDefault;
};

struct OvraAlarmInChnInfo {
    OvraChnBaseInfo stBase;
    int32_t dwRunMode;
    uint32_t udwEnabled;
};

struct OvraAlarmOutChnInfo {
    OvraChnBaseInfo stBase;
    int32_t dwRunMode;
    int32_t dwDuration;
    uint32_t udwRelayMode;
    uint32_t udwID;
};

struct OvraAudioChnInfo {
    OvraChnBaseInfo stBase;
    int32_t dwAssociatedResID;
};

// The channel list behind a channel-list find handle: the type asked for,
// then one list per kind.
class CDevChnQryList : public CBaseQuery {
public:
    CDevChnQryList() = default;
    ~CDevChnQryList() override = default;

    uint32_t m_udwChnType = 0;
    std::list<OvraVideoChnInfo> m_lstVideo;
    std::list<OvraDecodeChnInfo> m_lstDecode;
    std::list<OvraAlarmOutChnInfo> m_lstAlarmOut;
    std::list<OvraAlarmInChnInfo> m_lstAlarmIn;
    std::list<OvraAudioChnInfo> m_lstAudio;
    std::list<ZREncodeChnDetailInfo> m_lstZREncode;  // type 8: local video inputs of a video-wall device
    // Types 6 and 7: alarm points and doors, one 772-byte layout for both.
    std::list<AlarmPointChnDetailInfo> m_lstPacs;
};

// ---- video channels of a platform -------------------------------------------

struct OvraVideoChnQuery {
    uint32_t udwDevID;
    uint32_t udwOrgID;
    uint32_t udwLimit;
    uint32_t udwOffset;
    uint32_t udwFindType;  // 0 all, 1 device and organisation, 2 device, 3 organisation
};

struct OvraVideoChannelInfo {
    uint32_t udwID;
    char szName[256];
    uint32_t udwStatus;
    char szGBID[32];
    uint32_t udwDevID;
    uint32_t udwOrgID;
    uint32_t udwChlIndex;
    char szDevName[256];
    uint32_t udwPermission;
    uint32_t udwStreamNum;
    uint32_t udwPtzSupport;
    uint32_t udwAudioResID;
    uint32_t udwOfflineReason;
};

KV_QUERY_LIST(CDevVideoChnInfoQryList, OvraVideoChannelInfo);

struct OvraVideoChnModifyEntry {
    uint32_t udwID;
    char szName[256];
    uint32_t udwCameraType;
    uint32_t udwChannelIndex;
    uint32_t udwPtzSupport;
    uint8_t aucReserved[64];
};

struct OvraVideoChnModifyList {
    uint32_t udwNum;
    OvraVideoChnModifyEntry *pstVideoChnInfo;
};

struct OvraModifyResultEntry {
    uint32_t udwID;
    uint32_t udwResultStatus;
    uint8_t aucReserved[32];
};

struct OvraModifyResultList {
    uint32_t udwNum;  // in: capacity of the array; out: the device's count
    OvraModifyResultEntry *pstResultInfo;
};

struct OvraChnNameInfo {
    uint32_t udwID;
    char szName[256];
};

// ---- the device's own video channels ----------------------------------------

// The extension data of one channel.
struct OvraChlDetailExt {
    uint32_t udwIsPoEPort;
    uint32_t udwPoEStatus;
    char szAccessAddress[64];
    char szMAC[64];
    char szDDNSAddress[64];
    uint32_t udwOffReason;
    uint32_t udwRemoteIndex;
    char szGBID[32];
    uint32_t udwAddType;
    uint32_t udwOrgID;
    uint32_t udwDevID;
    char szGBIDEx[64];
    uint32_t udwChlIndex;
    uint32_t udwAudioResID;
    uint8_t byReserved[128];
};

// One channel of the detail list; the extension block is a tracked
// allocation that whoever takes the record frees.
struct OvraChlDetailRecord {
    uint32_t udwID;
    uint32_t udwPtzSupport;
    uint32_t udwStatus;
    uint32_t udwStreamNums;
    uint32_t udwChannelType;
    uint32_t udwVideoFormat;
    uint32_t udwAddressType;
    char szAddress[64];
    uint32_t udwPort;
    char szName[64];
    uint32_t udwAllowDistribution;
    uint32_t udwDeviceType;
    char szManufacturer[32];
    char szDeviceModel[32];
    uint32_t udwAccessProtocol;
    OvraChlDetailExt *pstExt;
};

// A channel's extension block belongs to its record in the list.
template <>
struct QueryRecordRelease<OvraChlDetailRecord> {
    static void release(OvraChlDetailRecord &stRec)
    {
        KV_DELETE(stRec.pstExt);
        stRec.pstExt = nullptr;
    }
};

class CDevChlDetailQryList : public CQueryList<OvraChlDetailRecord> {
public:
    CDevChlDetailQryList() = default;
    ~CDevChlDetailQryList() override = default;
};

// The short channel record of the caller's array (84 bytes).
struct OvraVideoChlInfo {
    uint32_t udwChannelID;
    uint32_t udwPtzSupport;
    uint32_t udwStatus;
    uint32_t udwStreamNums;
    char szName[64];
    uint32_t udwReserved;
};

// The long channel record of the caller's array.
struct OvraVideoChlInfoEx {
    uint32_t udwChannelID;
    uint32_t udwPtzSupport;
    uint32_t udwStatus;
    uint32_t udwStreamNums;
    uint32_t udwChannelType;
    uint32_t udwVideoFormat;
    uint32_t udwAddressType;
    char szAddress[64];
    uint32_t udwPort;
    char szName[64];
    uint32_t udwAllowDistribution;
    uint32_t udwDeviceType;
    char szManufacturer[32];
    char szDeviceModel[32];
    uint32_t udwAccessProtocol;
    OvraChlDetailExt *pstExtInfo;  // the caller's extension record, or null
    uint8_t byReserved[16];
};

}  // namespace ns_Velkit
