// CMediaOnvif: the media service of one ONVIF session; its own address is
// the media (version 1) service, and it keeps the media2 address beside it.
// Only the media2 profile list goes to the media2 address: stream, snapshot
// and key-frame requests go to media 1 even where the profiles came from
// media2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

// Video encodings (tt:VideoEncoding, with H265 added).
enum OnvifVideoEncoding : uint32_t {
    kOnvifVideoJPEG = 0,
    kOnvifVideoMPEG4 = 1,
    kOnvifVideoH264 = 2,
    kOnvifVideoH265 = 3,
};

// One configuration a profile refers to.
struct OnvifConfigRef {
    std::string strName;         // Name; the ViewMode in the video source configuration list
    std::string strToken;
    std::string strSourceToken;  // SourceToken; the NodeToken of a PTZ configuration
    uint32_t udwUseCount = 0;
};

struct OnvifVideoEncoderInfo {
    std::string strToken;
    uint32_t udwEncoding = 0;  // OnvifVideoEncoding
    uint32_t udwUseCount = 0;
    uint32_t udwHeight = 0;
    uint32_t udwWidth = 0;
    uint32_t udwFrameRate = 0;  // frames per second; a negative limit is 0
    uint32_t udwBitRate = 0;    // kbit/s
    uint32_t udwGovLength = 0;
    uint32_t udwConstantBitRate = 0;
    float fQuality = 0;
};

struct OnvifAudioEncoderInfo {
    std::string strToken;
    uint32_t udwEncoding = 0;  // 0 G711, 1 G726, 2 AAC
    uint32_t udwUseCount = 0;
};

struct OnvifAnalyticsRef {
    std::string strName;
    std::string strToken;
    uint32_t udwUseCount = 0;
};

// One media profile, as media 1 or media2 describes it.
struct OnvifProfileInfo {
    std::string strName;
    std::string strToken;
    OnvifConfigRef stVideoSource;
    OnvifConfigRef stAudioSource;
    OnvifVideoEncoderInfo stVideoEncoder;
    OnvifAudioEncoderInfo stAudioEncoder;
    OnvifAnalyticsRef stAnalytics;
    OnvifConfigRef stPTZ;
    uint32_t udwFixed = 0;
};

class CMediaOnvif : public COnvifBase {
public:
    // Empty when the device offers no media2 service.
    void setMedia2Url(const std::string &strUrl) { m_strMedia2Url = strUrl; }
    const std::string &media2Url() const { return m_strMedia2Url; }

    // GetProfiles of media 1 / of media2 (every type): the profiles in
    // reply order, appended to the list.
    uint32_t getProfiles(std::vector<OnvifProfileInfo> &vecProfiles);
    uint32_t getMedia2Profiles(std::vector<OnvifProfileInfo> &vecProfiles);
    // GetStreamUri; transport selector 0 or 255 is RTSP, any other s the
    // transport protocol s - 1 (1 UDP, 2 TCP, 3 RTSP, 4 HTTP). The address
    // as the device wrote it.
    uint32_t getStreamUrl(const std::string &strProfileToken, uint32_t udwStreamType, uint32_t udwTransport,
                          std::string &strUri);
    // GetSnapshotUri: 102 when the device gives no address.
    uint32_t getSnapshotUrl(const std::string &strProfileToken, std::string &strUri);
    // SetSynchronizationPoint: a key frame on the profile's streams.
    uint32_t setSynchronizationPoint(const std::string &strProfileToken);
    // The tokens of the video sources, audio sources and audio outputs.
    uint32_t getVideoSources(std::vector<std::string> &vecTokens);
    uint32_t getAudioSources(std::vector<std::string> &vecTokens);
    uint32_t getAudioList(std::vector<std::string> &vecTokens);
    // The video source configurations; each one's name is its ViewMode.
    uint32_t getVideoSourceConfigurations(std::vector<OnvifConfigRef> &vecConfigs);

private:
    std::string m_strMedia2Url;
};

}  // namespace ns_Velkit
