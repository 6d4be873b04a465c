#include "src/onvif/media_Onvif.h"

#include <cstring>

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kSnapshotMissing = 102;
constexpr uint32_t kTransportDefault = 0;
constexpr uint32_t kTransportDefaultToo = 255;

// Name, token, SourceToken and UseCount of a source configuration, when the
// first three are all given.
template <typename SourceConfig>
void readSourceConfig(const SourceConfig *pConfig, OnvifConfigRef &stRef)
{
    if (pConfig == nullptr || pConfig->Name == nullptr || pConfig->token == nullptr ||
        pConfig->SourceToken == nullptr) {
        return;
    }
    stRef.strName = pConfig->Name;
    stRef.strToken = pConfig->token;
    stRef.strSourceToken = pConfig->SourceToken;
    stRef.udwUseCount = static_cast<uint32_t>(pConfig->UseCount);
}

void readAnalytics(const tt__VideoAnalyticsConfiguration *pConfig, OnvifAnalyticsRef &stRef)
{
    if (pConfig == nullptr || pConfig->Name == nullptr || pConfig->token == nullptr) {
        return;
    }
    stRef.strName = pConfig->Name;
    stRef.strToken = pConfig->token;
    stRef.udwUseCount = static_cast<uint32_t>(pConfig->UseCount);
}

void readPTZConfig(const tt__PTZConfiguration *pConfig, OnvifConfigRef &stRef)
{
    if (pConfig == nullptr || pConfig->Name == nullptr || pConfig->token == nullptr ||
        pConfig->NodeToken == nullptr) {
        return;
    }
    stRef.strName = pConfig->Name;
    stRef.strToken = pConfig->token;
    stRef.strSourceToken = pConfig->NodeToken;
    stRef.udwUseCount = static_cast<uint32_t>(pConfig->UseCount);
}

template <typename Profile>
void readNameTokenFixed(const Profile &stIn, OnvifProfileInfo &stOut)
{
    if (stIn.Name != nullptr && stIn.token != nullptr) {
        stOut.strName = stIn.Name;
        stOut.strToken = stIn.token;
    }
    if (stIn.fixed != nullptr) {
        stOut.udwFixed = *stIn.fixed ? 1 : 0;
    }
}

void readMedia1Encoder(const tt__VideoEncoderConfiguration *pEnc, OnvifVideoEncoderInfo &stOut)
{
    if (pEnc == nullptr || pEnc->Name == nullptr || pEnc->token == nullptr || pEnc->Resolution == nullptr) {
        return;
    }
    stOut.strToken = pEnc->token;
    stOut.udwEncoding = static_cast<uint32_t>(pEnc->Encoding);
    stOut.udwUseCount = static_cast<uint32_t>(pEnc->UseCount);
    stOut.udwHeight = static_cast<uint32_t>(pEnc->Resolution->Height);
    stOut.udwWidth = static_cast<uint32_t>(pEnc->Resolution->Width);
    if (pEnc->RateControl != nullptr) {
        stOut.udwFrameRate = pEnc->RateControl->FrameRateLimit >= 0
                                 ? static_cast<uint32_t>(pEnc->RateControl->FrameRateLimit)
                                 : 0;
        stOut.udwBitRate = static_cast<uint32_t>(pEnc->RateControl->BitrateLimit);
    }
}

// A media2 encoding text by exact comparison; 0 with a warning otherwise.
uint32_t encodingOf(const char *pszEncoding, const std::pair<const char *, uint32_t> *pTable, size_t udwCount)
{
    for (size_t i = 0; i < udwCount; ++i) {
        if (std::strcmp(pszEncoding, pTable[i].first) == 0) {
            return pTable[i].second;
        }
    }
    KLOG_WAR("Invalid Encoding in Response GetProfiles , Encoding : %s", pszEncoding);
    return 0;
}

void readMedia2Encoder(const tt__VideoEncoder2Configuration *pEnc, OnvifVideoEncoderInfo &stOut)
{
    if (pEnc == nullptr || pEnc->Name == nullptr || pEnc->token == nullptr || pEnc->Resolution == nullptr ||
        pEnc->Encoding == nullptr) {
        return;
    }
    static const std::pair<const char *, uint32_t> kVideo[] = {
        {"H265", kOnvifVideoH265}, {"H264", kOnvifVideoH264}, {"JPEG", kOnvifVideoJPEG}};
    stOut.strToken = pEnc->token;
    stOut.udwUseCount = static_cast<uint32_t>(pEnc->UseCount);
    stOut.udwHeight = static_cast<uint32_t>(pEnc->Resolution->Height);
    stOut.udwWidth = static_cast<uint32_t>(pEnc->Resolution->Width);
    if (pEnc->RateControl != nullptr) {
        stOut.udwFrameRate = onvifFloatToU32(pEnc->RateControl->FrameRateLimit);
        stOut.udwBitRate = static_cast<uint32_t>(pEnc->RateControl->BitrateLimit);
    }
    stOut.udwEncoding = encodingOf(pEnc->Encoding, kVideo, sizeof(kVideo) / sizeof(kVideo[0]));
}

void readMedia2AudioEncoder(const tt__AudioEncoder2Configuration *pEnc, OnvifAudioEncoderInfo &stOut)
{
    if (pEnc == nullptr || pEnc->Name == nullptr || pEnc->token == nullptr || pEnc->Encoding == nullptr) {
        return;
    }
    static const std::pair<const char *, uint32_t> kAudio[] = {{"PCMU", 0}, {"G726", 1}, {"MP4A-LATM", 2}};
    stOut.strToken = pEnc->token;
    stOut.udwUseCount = static_cast<uint32_t>(pEnc->UseCount);
    stOut.udwEncoding = encodingOf(pEnc->Encoding, kAudio, sizeof(kAudio) / sizeof(kAudio[0]));
}

OnvifProfileInfo media1Profile(const tt__Profile &stIn)
{
    OnvifProfileInfo stOut;
    readNameTokenFixed(stIn, stOut);
    readSourceConfig(stIn.VideoSourceConfiguration, stOut.stVideoSource);
    readSourceConfig(stIn.AudioSourceConfiguration, stOut.stAudioSource);
    readMedia1Encoder(stIn.VideoEncoderConfiguration, stOut.stVideoEncoder);
    const tt__AudioEncoderConfiguration *pAudio = stIn.AudioEncoderConfiguration;
    if (pAudio != nullptr && pAudio->Name != nullptr && pAudio->token != nullptr) {
        stOut.stAudioEncoder.strToken = pAudio->token;
        stOut.stAudioEncoder.udwEncoding = static_cast<uint32_t>(pAudio->Encoding);
        stOut.stAudioEncoder.udwUseCount = static_cast<uint32_t>(pAudio->UseCount);
    }
    readAnalytics(stIn.VideoAnalyticsConfiguration, stOut.stAnalytics);
    readPTZConfig(stIn.PTZConfiguration, stOut.stPTZ);
    return stOut;
}

OnvifProfileInfo media2Profile(const ns1__MediaProfile &stIn)
{
    OnvifProfileInfo stOut;
    readNameTokenFixed(stIn, stOut);
    if (const ns1__ConfigurationSet *pSet = stIn.Configurations) {
        readSourceConfig(pSet->VideoSource, stOut.stVideoSource);
        readSourceConfig(pSet->AudioSource, stOut.stAudioSource);
        readMedia2Encoder(pSet->VideoEncoder, stOut.stVideoEncoder);
        readMedia2AudioEncoder(pSet->AudioEncoder, stOut.stAudioEncoder);
        readAnalytics(pSet->Analytics, stOut.stAnalytics);
        readPTZConfig(pSet->PTZ, stOut.stPTZ);
    }
    return stOut;
}

// The token attribute of every entry that has one.
template <typename Entry>
void readTokens(const Entry *pEntries, int iCount, std::vector<std::string> &vecTokens)
{
    for (int i = 0; i < iCount && pEntries != nullptr; ++i) {
        if (pEntries[i].token != nullptr) {
            vecTokens.emplace_back(pEntries[i].token);
        }
    }
}

}  // namespace

uint32_t CMediaOnvif::getProfiles(std::vector<OnvifProfileInfo> &vecProfiles)
{
    _trt__GetProfiles stReq;
    _trt__GetProfilesResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get Profiles fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetProfiles(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.__sizeProfiles <= 0 || stResp.Profiles == nullptr) {
                KLOG_INF("Response GetProfiles is null, url : %s", serviceUrl().c_str());
                return 0;
            }
            for (int i = 0; i < stResp.__sizeProfiles; ++i) {
                vecProfiles.push_back(media1Profile(stResp.Profiles[i]));
            }
            return 0;
        });
}

uint32_t CMediaOnvif::getMedia2Profiles(std::vector<OnvifProfileInfo> &vecProfiles)
{
    char szAll[] = "All";
    char *apszType[] = {szAll};
    _ns1__GetProfiles stReq;
    stReq.__sizeType = 1;
    stReq.Type = apszType;
    _ns1__GetProfilesResponse stResp;
    return ONVIF_REQUEST(
        m_strMedia2Url, onvifMediaNamespaces(), "Get Profiles fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___ns1__GetProfiles(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.__sizeProfiles <= 0 || stResp.Profiles == nullptr) {
                KLOG_INF("Response GetProfiles is null, url : %s", m_strMedia2Url.c_str());
                return 0;
            }
            for (int i = 0; i < stResp.__sizeProfiles; ++i) {
                vecProfiles.push_back(media2Profile(stResp.Profiles[i]));
            }
            return 0;
        });
}

uint32_t CMediaOnvif::getStreamUrl(const std::string &strProfileToken, uint32_t udwStreamType, uint32_t udwTransport,
                                   std::string &strUri)
{
    tt__Transport stTransport;
    stTransport.Protocol = udwTransport == kTransportDefault || udwTransport == kTransportDefaultToo
                               ? tt__TransportProtocol__RTSP
                               : static_cast<tt__TransportProtocol>(udwTransport - 1);
    tt__StreamSetup stSetup;
    stSetup.Stream = static_cast<tt__StreamType>(udwStreamType);
    stSetup.Transport = &stTransport;
    _trt__GetStreamUri stReq;
    stReq.StreamSetup = &stSetup;
    stReq.ProfileToken = soapText(strProfileToken);
    _trt__GetStreamUriResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get stream url fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetStreamUri(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.MediaUri == nullptr) {
                KLOG_ERR("Responce Stream url is null, url : %s", serviceUrl().c_str());
                return kOnvifFail;
            }
            if (stResp.MediaUri->Uri != nullptr) {
                strUri = stResp.MediaUri->Uri;
            }
            return 0;
        });
}

uint32_t CMediaOnvif::getSnapshotUrl(const std::string &strProfileToken, std::string &strUri)
{
    _trt__GetSnapshotUri stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    _trt__GetSnapshotUriResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get snapshot url fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetSnapshotUri(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.MediaUri == nullptr || stResp.MediaUri->Uri == nullptr || stResp.MediaUri->Uri[0] == '\0') {
                KLOG_ERR("Snapshot url is null, url : %s", serviceUrl().c_str());
                return kSnapshotMissing;
            }
            strUri = stResp.MediaUri->Uri;
            return 0;
        });
}

uint32_t CMediaOnvif::setSynchronizationPoint(const std::string &strProfileToken)
{
    _trt__SetSynchronizationPoint stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    _trt__SetSynchronizationPointResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(),
        "Set synchronization point fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__SetSynchronizationPoint(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        nullptr);
}

uint32_t CMediaOnvif::getVideoSources(std::vector<std::string> &vecTokens)
{
    _trt__GetVideoSources stReq;
    _trt__GetVideoSourcesResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get video Source fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetVideoSources(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            readTokens(stResp.VideoSources, stResp.__sizeVideoSources, vecTokens);
            return 0;
        });
}

uint32_t CMediaOnvif::getAudioSources(std::vector<std::string> &vecTokens)
{
    _trt__GetAudioSources stReq;
    _trt__GetAudioSourcesResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get audio Source fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetAudioSources(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            readTokens(stResp.AudioSources, stResp.__sizeAudioSources, vecTokens);
            return 0;
        });
}

uint32_t CMediaOnvif::getAudioList(std::vector<std::string> &vecTokens)
{
    _trt__GetAudioOutputs stReq;
    _trt__GetAudioOutputsResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get Audio List fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetAudioOutputs(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            readTokens(stResp.AudioOutputs, stResp.__sizeAudioOutputs, vecTokens);
            return 0;
        });
}

uint32_t CMediaOnvif::getVideoSourceConfigurations(std::vector<OnvifConfigRef> &vecConfigs)
{
    _trt__GetVideoSourceConfigurations stReq;
    _trt__GetVideoSourceConfigurationsResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifMediaNamespaces(), "Get video Source fail, errcode : %d retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___trt__GetVideoSourceConfigurations(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            for (int i = 0; i < stResp.__sizeConfigurations && stResp.Configurations != nullptr; ++i) {
                const tt__VideoSourceConfiguration &stIn = stResp.Configurations[i];
                OnvifConfigRef stRef;
                if (stIn.ViewMode != nullptr) {
                    stRef.strName = stIn.ViewMode;
                }
                if (stIn.token != nullptr) {
                    stRef.strToken = stIn.token;
                }
                if (stIn.SourceToken != nullptr) {
                    stRef.strSourceToken = stIn.SourceToken;
                }
                vecConfigs.push_back(stRef);
            }
            return 0;
        });
}

}  // namespace ns_Velkit
