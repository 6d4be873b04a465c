#include "src/onvif/onvif_channels.h"

#include <unordered_map>

#include "common/bp/log_writer.h"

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

// The channels by the tokens a profile is matched with: the first channel,
// in ascending ID, made from a video source (its view, on a fisheye build),
// and the first channel without one that pairs an audio source. Built once
// per table, so that each profile is placed in constant time.
class CChannelIndex {
public:
    CChannelIndex(OnvifChannelTable &mapTable, bool bFisheye) : m_bFisheye(bFisheye)
    {
        for (auto &entry : mapTable) {
            OnvifChannelInfo &stChannel = entry.second;
            const std::string &strOwnVideo = ownVideo(stChannel);
            if (!strOwnVideo.empty()) {
                m_mapVideo.emplace(strOwnVideo, &stChannel);  // the first keeps its place
            } else if (!stChannel.strAudioSourceToken.empty()) {
                m_mapAudio.emplace(stChannel.strAudioSourceToken, &stChannel);
            }
        }
    }

    // The channel a profile attaches to, or null. An empty token matches
    // nothing: a profile without a video configuration must not land on the
    // first audio-only channel merely because neither names a video source.
    OnvifChannelInfo *channelOf(const OnvifProfileInfo &stProfile) const
    {
        const std::string &strVideo =
            m_bFisheye ? stProfile.stVideoSource.strToken : stProfile.stVideoSource.strSourceToken;
        OnvifChannelInfo *pVideo = strVideo.empty() ? nullptr : find(m_mapVideo, strVideo);
        OnvifChannelInfo *pAudio = stProfile.stAudioSource.strSourceToken.empty()
                                       ? nullptr
                                       : find(m_mapAudio, stProfile.stAudioSource.strSourceToken);
        if (pVideo == nullptr || pAudio == nullptr) {
            return pVideo != nullptr ? pVideo : pAudio;
        }
        return pVideo->dwChannelID <= pAudio->dwChannelID ? pVideo : pAudio;
    }

private:
    using TokenMap = std::unordered_map<std::string, OnvifChannelInfo *>;
    const std::string &ownVideo(const OnvifChannelInfo &stChannel) const
    {
        return m_bFisheye ? stChannel.strVideoSourceCfgToken : stChannel.strVideoSourceToken;
    }
    static OnvifChannelInfo *find(const TokenMap &map, const std::string &strToken)
    {
        auto it = map.find(strToken);
        return it != map.end() ? it->second : nullptr;
    }

    bool m_bFisheye;
    TokenMap m_mapVideo;
    TokenMap m_mapAudio;
};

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
            if (mapTable.size() >= kOnvifMaxChannels) {
                break;
            }
            OnvifChannelInfo &stChannel = mapTable.emplace(udwID, newChannel(udwID)).first->second;
            stChannel.strVideoSourceCfgToken = stView.strToken;
            stChannel.strVideoSourceToken = stView.strSourceToken;
            ++udwID;
        }
    } else {
        for (const std::string &strSource : stSources.vecVideoSources) {
            if (mapTable.size() >= kOnvifMaxChannels) {
                break;
            }
            mapTable.emplace(udwID, newChannel(udwID)).first->second.strVideoSourceToken = strSource;
            ++udwID;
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
        } else if (isRecorder(udwDevType) && mapTable.size() < kOnvifMaxChannels) {
            mapTable.emplace(udwAudio, newChannel(udwAudio)).first->second.strAudioSourceToken = strSource;
        }
        ++udwAudio;
    }

    const CChannelIndex index(mapTable, bFisheye);
    size_t udwDropped = 0;
    for (const OnvifProfileInfo &stProfile : stSources.vecProfiles) {
        OnvifChannelInfo *pChannel = index.channelOf(stProfile);
        if (pChannel == nullptr) {
            continue;
        }
        if (pChannel->vecStreams.size() >= kOnvifMaxChannelStreams) {
            ++udwDropped;
            continue;
        }
        pChannel->vecStreams.push_back(streamOf(stProfile, static_cast<uint32_t>(pChannel->vecStreams.size())));
        pChannel->udwStatus = kOnvifChnStreaming;
        pChannel->udwPtzSupport = 0;
    }
    if (udwDropped != 0) {
        KLOG_WAR("Profiles past the streams of one channel left out, count : %d", static_cast<int32_t>(udwDropped));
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
