// Caller records of the media area's stream URL, manual recording, day
// search, event record, voice talk, voice broadcast and audio input
// requests. Fields are in the order of the exported records that carry them
// (natural alignment); the exports hand their records on unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "src/core/BaseQuery.h"

namespace ns_Velkit {

// The live-view request: ten words.
struct OvraPreviewInfo {
    uint32_t dwChannelID;
    uint32_t dwStreamType;  // the stream index asked of the device
    uint32_t dwLinkMode;    // 1 TCP (TransProtocol 0), anything else UDP (TransProtocol 1)
    uint32_t hPlayWnd;
    uint32_t dwFluency;
    uint32_t dwRelayFlags;
    uint32_t dwStreamMode;
    uint32_t dwAutoCloudEnable;
    uint32_t dwAutoCloudSelect;
    uint32_t dwTransType;
};

// The time-based playback condition.
struct OvraPlayBackCond {
    uint32_t dwChannelID;  // the device channel once the hub has converted it
    uint32_t dwReserved1;
    int64_t tBeginTime;
    int64_t tEndTime;
    uint32_t dwLinkMode;
    void *hPlayWnd;
    uint32_t dwFileType;  // "Types"; the download request's "StreamType"
    uint32_t dwDownloadSpeed;
    uint32_t dwRelayFlags;
    uint32_t dwReserved2;
    uint32_t dwRecordLocation;  // "Position"; the download request's "RecordLocation"
    uint32_t dwTransType;
    uint32_t dwM3u8Flag;
    uint32_t dwPlaybackOption;
    uint32_t dwPlaySpeed;
    void (*cbDecodeVideoCallBack)();
    int64_t tPlayTime;
    uint32_t dwServerID;
    uint32_t dwStreamIndex;
    uint32_t dwSessionForm;  // non-zero: the stream form of the record URL
    uint32_t dwRelationOfTypes;
    uint32_t dwSessionPosition;
    uint32_t dwSessionID;
};

// The playback URL condition: ten words.
struct OvraPlaybackUrlCond {
    uint32_t udwChannelID;
    uint32_t udwBegin;
    uint32_t udwEnd;
    uint32_t udwTypes;
    uint32_t udwRelationOfTypes;
    uint32_t udwPosition;
    uint32_t udwSessionID;
    uint32_t udwTransType;
    uint32_t udwStreamIndex;
    uint32_t udwExtended;  // non-zero: the stream form
};

// Capacity of the caller's buffer of the playback URL (the export passes
// no size).
constexpr uint32_t kOvraPlaybackUrlSize = 260;
// The URL into that buffer (none given: nothing written): 0, or 130 for a
// URL that does not fit, since a cut one would open another stream.
uint32_t copyPlaybackUrl(const std::string &strUrl, char *pszUrl);

// The manual record condition: only the channel is read here.
struct OvraManualRecordCfg {
    int32_t dwChannelID;
    int32_t dwRecordType = 0;  // 0 manual, 1 normal
};

struct OvraMonthInfo {
    uint32_t udwYear;
    uint32_t udwMonth;
    uint32_t udwPosition;
};

constexpr uint32_t kOvraMonthDays = 31;

struct OvraMonthStatus {
    uint32_t udwNums;
    uint32_t audwDayStatus[kOvraMonthDays];  // day 1 first
};

// Channels of a multi-channel day search.
constexpr uint32_t kOvraChannelSetMax = 256;

struct OvraChannelSet {
    uint32_t udwNum;
    uint32_t audwChannels[kOvraChannelSetMax];
};

struct OvraEventRecordParam {
    uint32_t udwChnNum;
    uint32_t *pudwChannels;
    uint32_t udwRecordType;
    int64_t ddwBegin;
    int64_t ddwEnd;
    uint32_t udwLimit;
    uint32_t udwPage;
};

// The total/offset/num record of list searches.
struct OvraListQueryResult {
    uint32_t udwTotal;
    uint32_t udwOffset;
    uint32_t udwNum;
};

struct OvraEventRecord {
    uint32_t udwChannelID;
    uint32_t udwRecordType;
    uint32_t udwBegin;
    uint32_t udwEnd;
};

KV_QUERY_LIST(CEventRecordInfo, OvraEventRecord);

// ---- voice broadcast -------------------------------------------------------

struct OvraBroadcastChnEntry {
    uint32_t udwChannelID;
    uint8_t aucReserved[68];
};

struct OvraBroadcastChnList {
    int32_t dwNum;
    OvraBroadcastChnEntry *pstChannels;
};

struct OvraBroadcastModify {
    OvraBroadcastChnList *pstAddList;     // may be null
    OvraBroadcastChnList *pstDeleteList;  // may be null
};

constexpr uint32_t kOvraBroadcastGroupMax = 128;

struct OvraBroadcastChnState {
    uint32_t udwID;
    uint32_t udwResultCode;
    uint32_t udwStatus;
};

struct OvraBroadcastGroupState {
    uint32_t udwNum;
    OvraBroadcastChnState astChannels[kOvraBroadcastGroupMax];
};

struct OvraBroadcastCtrl {
    int32_t dwChannelID;
    uint32_t udwStatus;
};

// ---- audio input -----------------------------------------------------------

constexpr uint32_t kOvraAudioInputMax = 16;

struct OvraAudioInputEntry {
    int32_t dwID;
    uint32_t udwEnabled;
    uint32_t udwMode;
    uint8_t aucReserved[128];
};

struct OvraAudioInputCfg {
    uint32_t udwIsMute;
    uint32_t udwType;  // 0 the audio inputs are in use, 1 the serial inputs
    uint32_t udwEncodeFormat;
    uint32_t udwSampleRate;
    uint32_t udwInputGain;
    int32_t dwNoiseReduction;
    int32_t dwAudioInputNum;
    OvraAudioInputEntry astAudioInput[kOvraAudioInputMax];
    int32_t dwSerialInputNum;
    OvraAudioInputEntry astSerialInput[kOvraAudioInputMax];
};

}  // namespace ns_Velkit
