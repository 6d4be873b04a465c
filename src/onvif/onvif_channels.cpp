#include "src/onvif/onvif_channels.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kDevTypeRecorder = 101;
constexpr uint32_t kDevTypeRecorder2 = 103;

bool isRecorder(uint32_t udwDevType)
{
    return udwDevType == kDevTypeRecorder || udwDevType == kDevTypeRecorder2;
}

OnvifChannelInfo newChannel(uint32_t udwID)
{
    OnvifChannelInfo stChannel;
    stChannel.dwChannelID = static_cast<int32_t>(udwID);
    stChannel.udwChannelNo = udwID;
    return stChannel;
}

// The channel a profile attaches to: the first, in ascending ID, made from
// its video source (its view, on a fisheye build), or an audio-only channel
// of its audio source. An empty token matches nothing: a profile without a
// video configuration must not land on the first audio-only channel merely
// because neither names a video source.
OnvifChannelInfo *channelOf(OnvifChannelTable &mapTable, const OnvifProfileInfo &stProfile, bool bFisheye)
{
    const std::string &strVideo = bFisheye ? stProfile.stVideoSource.strToken : stProfile.stVideoSource.strSourceToken;
    const std::string &strAudio = stProfile.stAudioSource.strSourceToken;
    for (auto &entry : mapTable) {
        OnvifChannelInfo &stChannel = entry.second;
        const std::string &strOwnVideo = bFisheye ? stChannel.strVideoSourceCfgToken : stChannel.strVideoSourceToken;
        if (!strVideo.empty() && strOwnVideo == strVideo) {
            return &stChannel;
        }
        if (strOwnVideo.empty() && !strAudio.empty() && stChannel.strAudioSourceToken == strAudio) {
            return &stChannel;
        }
    }
    return nullptr;
}

OnvifStreamInfo streamOf(const OnvifProfileInfo &stProfile, uint32_t udwIndex)
{
    OnvifStreamInfo stStream;
    stStream.strProfileToken = stProfile.strToken;
    stStream.strVideoSourceCfgToken = stProfile.stVideoSource.strToken;
    stStream.udwStreamIndex = udwIndex;
    stStream.stVideoEncoder = stProfile.stVideoEncoder;
    stStream.stAudioEncoder = stProfile.stAudioEncoder;
    stStream.stAnalytics = stProfile.stAnalytics;
    stStream.stPTZ = stProfile.stPTZ;
    return stStream;
}

}  // namespace

bool onvifIsFisheyeViewMode(const std::string &strViewMode)
{
    return strViewMode == "Fisheye" || strViewMode == "Quad" || strViewMode == "180Panorama" ||
           strViewMode == "360Panorama";
}

uint32_t onvifBuildChannelTable(const OnvifChannelSources &stSources, bool bFisheye, uint32_t udwDevType,
                                int32_t dwTypeRecognised, OnvifChannelTable &mapTable)
{
    mapTable.clear();
    uint32_t udwID = 1;
    if (bFisheye) {
        for (const OnvifConfigRef &stView : stSources.vecVideoSourceCfgs) {
            OnvifChannelInfo stChannel = newChannel(udwID);
            stChannel.strVideoSourceCfgToken = stView.strToken;
            stChannel.strVideoSourceToken = stView.strSourceToken;
            mapTable[udwID++] = stChannel;
        }
    } else {
        for (const std::string &strSource : stSources.vecVideoSources) {
            OnvifChannelInfo stChannel = newChannel(udwID);
            stChannel.strVideoSourceToken = strSource;
            mapTable[udwID++] = stChannel;
        }
    }
    const uint32_t udwVideoChannels = static_cast<uint32_t>(mapTable.size());

    // A recorder with more audio than video sources lists one audio source
    // ahead of the channels': its numbering starts at 0.
    uint32_t udwAudio =
        isRecorder(udwDevType) && dwTypeRecognised == 1 && stSources.vecAudioSources.size() > stSources.vecVideoSources.size()
            ? 0
            : 1;
    for (const std::string &strSource : stSources.vecAudioSources) {
        auto it = mapTable.find(udwAudio);
        if (it != mapTable.end()) {
            it->second.strAudioSourceToken = strSource;
        } else if (isRecorder(udwDevType)) {
            OnvifChannelInfo stChannel = newChannel(udwAudio);
            stChannel.strAudioSourceToken = strSource;
            mapTable[udwAudio] = stChannel;
        }
        ++udwAudio;
    }

    for (const OnvifProfileInfo &stProfile : stSources.vecProfiles) {
        OnvifChannelInfo *pChannel = channelOf(mapTable, stProfile, bFisheye);
        if (pChannel == nullptr) {
            continue;
        }
        pChannel->vecStreams.push_back(streamOf(stProfile, static_cast<uint32_t>(pChannel->vecStreams.size())));
        pChannel->udwStatus = kOnvifChnStreaming;
        pChannel->udwPtzSupport = 0;
    }
    return udwVideoChannels;
}

const OnvifStreamInfo *onvifStreamOf(const OnvifChannelInfo &stChannel, uint32_t udwStreamType)
{
    for (const OnvifStreamInfo &stStream : stChannel.vecStreams) {
        if (stStream.udwStreamIndex == udwStreamType) {
            return &stStream;
        }
    }
    return nullptr;
}

}  // namespace ns_Velkit
