// The channel table of an ONVIF session: the bridge between what the device
// knows (video sources, audio sources, media profiles) and what the API
// knows (numbered channels with a main stream, a sub stream and more).
// Each profile becomes one stream of the channel of its video source, in
// the order the profiles come: the first is the main stream (index 0).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/core/BaseQuery.h"
#include "src/onvif/imaging_Onvif.h"
#include "src/onvif/media_Onvif.h"
#include "src/onvif/onvif_preset_ids.h"
#include "src/onvif/plus_Onvif.h"
#include "src/onvif/ptz_Onvif.h"

namespace ns_Velkit {

constexpr uint32_t kOnvifOsdTokens = 8;

// What one table holds: no more channels than one list of the library
// (src/core/BaseQuery.h), and per channel no more streams than this; the
// sources and profiles past them are left out.
constexpr size_t kOnvifMaxChannels = kQueryListMaxEntries;
constexpr size_t kOnvifMaxChannelStreams = 64;

// Channel status.
constexpr uint32_t kOnvifChnMade = 0;
constexpr uint32_t kOnvifChnStreaming = 1;  // at least one profile attached
constexpr uint32_t kOnvifChnDeleted = 2;    // by a ChannelDeleted report

// One stream of a channel: one media profile, with the caches the
// channel-addressed operations fill. A rebuild of the table drops them.
struct OnvifStreamInfo {
    std::string strProfileToken;
    std::string strVideoSourceCfgToken;
    uint32_t udwStreamIndex = 0;  // 0 main, 1 sub, 2 third ...
    OnvifVideoEncoderInfo stVideoEncoder;
    OnvifAudioEncoderInfo stAudioEncoder;
    OnvifAnalyticsRef stAnalytics;
    OnvifConfigRef stPTZ;  // its token is the stream's PTZ configuration token
    OnvifPtzNodeInfo stPTZNode;
    std::string astrOsdTokens[kOnvifOsdTokens];
    OnvifImagingOptions stImagingOptions;  // the channel's, kept on its main stream
    OnvifEncoderOptions stEncoderOptions;
    OnvifPlusEncoderOptions stPlusEncoderOptions;
};

struct OnvifChannelInfo {
    std::vector<OnvifStreamInfo> vecStreams;  // position = stream index
    std::string strVideoSourceToken;
    std::string strAudioSourceToken;
    std::string strVideoSourceCfgToken;  // fisheye devices: the view that makes the channel
    uint32_t udwStatus = kOnvifChnMade;
    int32_t dwChannelID = -1;  // 0: an audio-only channel that starts the audio numbering at 0
    uint32_t udwPtzSupport = 0;
    uint32_t udwChannelNo = 0;
    int32_t dwTrackCruiseCapacity = -1;  // unknown until asked
    OnvifPresetIds stPresetIds;          // the IDs of the presets of the main stream's profile
    OnvifPresetIds stTourIds;            // the IDs of its preset tours (the cruises)
    int32_t dwPrivacyMaskCount = -1;
};

// Ascending channel ID.
using OnvifChannelTable = std::map<uint32_t, OnvifChannelInfo>;

// What the channel set-up read from the device.
struct OnvifChannelSources {
    std::vector<std::string> vecVideoSources;
    std::vector<std::string> vecAudioSources;
    std::vector<OnvifProfileInfo> vecProfiles;
    std::vector<OnvifConfigRef> vecVideoSourceCfgs;  // fisheye devices only
};

// Whether the first video source configuration's view mode makes a channel
// of each configuration.
bool onvifIsFisheyeViewMode(const std::string &strViewMode);

// Empties the table and builds it again: from the video sources, or on a
// fisheye view from the video source configurations; then the audio
// sources and the profiles. Gives the number of video channels made.
uint32_t onvifBuildChannelTable(const OnvifChannelSources &stSources, bool bFisheye, uint32_t udwDevType,
                                int32_t dwTypeRecognised, OnvifChannelTable &mapTable);

// The stream whose index is the stream type; null when none.
const OnvifStreamInfo *onvifStreamOf(const OnvifChannelInfo &stChannel, uint32_t udwStreamType);

}  // namespace ns_Velkit
