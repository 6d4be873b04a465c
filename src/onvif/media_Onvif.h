// CMediaOnvif: the media service of one ONVIF session; its own address is
// the media (version 1) service, and it keeps the media2 address beside it.
// Only the media2 profile list goes to the media2 address: stream, snapshot
// and key-frame requests go to media 1 even where the profiles came from
// media2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/onvif/OnvifBase.h"

struct tt__OSDPosConfiguration;
struct tt__OSDVector;
struct tt__OSDConfiguration;
struct _trt__GetOSDsResponse;
struct _trt__GetOSDResponse;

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

// The ranges one codec of a video encoder offers.
constexpr uint32_t kOnvifMaxEncodeResolutions = 32;
struct OnvifResolution {
    uint32_t udwWidth = 0;
    uint32_t udwHeight = 0;
};
struct OnvifCodecOptions {
    uint32_t udwResolutionCount = 0;
    OnvifResolution astResolutions[kOnvifMaxEncodeResolutions];
    uint32_t udwGovLengthMin = 0;
    uint32_t udwGovLengthMax = 0;
    uint32_t udwFrameRateMin = 0;
    uint32_t udwFrameRateMax = 0;
    uint32_t udwIntervalMin = 0;
    uint32_t udwIntervalMax = 0;
    uint32_t udwBitRateMin = 0;  // kbit/s
    uint32_t udwBitRateMax = 0;
};

// The options of one video encoder configuration; the fetched flag is the
// caller's.
struct OnvifEncoderOptions {
    uint32_t udwFetched = 0;
    int32_t dwQualityMin = 0;
    int32_t dwQualityMax = 0;
    OnvifCodecOptions stH264;
    OnvifCodecOptions stMPEG4;
    OnvifCodecOptions stJPEG;
};

// One OSD of the flat list: kind 0 date and time (text: the date format, a
// full stop, the time format), 1 plain text; the position on the grid.
struct OnvifOsdEntry {
    uint32_t udwKind = 0;
    std::string strText;
    std::string strToken;
    uint32_t udwX = 0;
    uint32_t udwY = 0;
};

// The OSD tokens behind the slots: [0] date and time, [1] channel name,
// [2] to [7] the text overlays; empty when the device has none.
constexpr uint32_t kOnvifOsdSlots = 8;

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

    // ---- video encoder configurations
    // GetVideoEncoderConfiguration: the record's mapped fields (its token
    // stays the caller's); a reply without a configuration leaves it as it was.
    uint32_t getVideoEncoderCfg(const std::string &strConfigToken, OnvifVideoEncoderInfo &stInfo);
    // Media2 GetVideoEncoderConfigurations (all of them for an empty token).
    uint32_t getVideoEncoderCfgTr2(const std::string &strConfigToken, std::vector<OnvifVideoEncoderInfo> &vecInfo);
    uint32_t getVideoEncoderCfgOptions(const std::string &strConfigToken, OnvifEncoderOptions &stOptions);
    // Reads the device's configuration, lays the record over it and writes
    // it back, persistent.
    uint32_t setVideoEncoderCfg(const std::string &strConfigToken, const OnvifVideoEncoderInfo &stInfo);
    // ---- on-screen displays of a video source configuration, on one
    // context each (every inner request signed and retried on its own)
    // The device's OSDs sorted into the record's slots, their tokens into
    // the list: 0 or -1.
    uint32_t getOSDCfg(const std::string &strVscToken, OSDCfg &stCfg, std::string (&astrTokens)[kOnvifOsdSlots]);
    // Each slot changed, created or deleted on the device, stopping at the
    // first failure: 0 or -1.
    uint32_t setOSDCfgs(const std::string &strVscToken, const OSDCfg &stCfg, std::string (&astrTokens)[kOnvifOsdSlots]);
    // The device's OSDs one to one (at most 8): 0, -1 or the request's code.
    uint32_t getOsdCfgEx(const std::string &strVscToken, std::vector<OnvifOsdEntry> &vecEntries);
    uint32_t setOsdCfgEx(uint32_t udwUnused, const std::vector<OnvifOsdEntry> &vecEntries);

private:
    // ---- OSD conversions and inner requests
    struct OsdSlotWrite {
        bool bTime = false;
        uint32_t udwEnable = 0;
        uint32_t udwX = 0;
        uint32_t udwY = 0;
        uint32_t udwTimeFormat = 0;
        uint32_t udwDateFormat = 0;
        std::string strText;
    };
    // A device position on the grid: 0, or 102 for none or an unknown type.
    static uint32_t _getOSDPosition_(const tt__OSDPosConfiguration *pPos, uint32_t &udwX, uint32_t &udwY);
    static void _setOSDPosition_(uint32_t udwX, uint32_t udwY, tt__OSDPosConfiguration &stPos,
                                 tt__OSDVector &stVector);
    static uint32_t _getOSDTimeFormat_(const char *pszTimeFormat, uint32_t &udwCode);
    static uint32_t _convertTimeFormat_(uint32_t udwCode, const char *&pszTimeFormat);
    static uint32_t _getOSDDateFormat_(const char *pszDateFormat);
    static uint32_t _convertDateFormat_(uint32_t udwCode, const char *&pszDateFormat);
    uint32_t _getOSDs_(struct soap *pSoap, const std::string &strVscToken, _trt__GetOSDsResponse &stResp);
    uint32_t _getOSD_(struct soap *pSoap, const std::string &strOsdToken, _trt__GetOSDResponse &stResp);
    uint32_t _creatOSD_(struct soap *pSoap, tt__OSDConfiguration &stOsd, std::string &strOsdToken);
    uint32_t _setOSD_(struct soap *pSoap, tt__OSDConfiguration &stOsd);
    uint32_t _deleteOSD_(struct soap *pSoap, const std::string &strOsdToken);
    // Changes the slot's OSD, creates it, or deletes it when disabled.
    uint32_t writeOsdSlot(struct soap *pSoap, const std::string &strVscToken, const OsdSlotWrite &stSlot,
                          std::string &strToken);

    std::string m_strMedia2Url;
};

}  // namespace ns_Velkit
