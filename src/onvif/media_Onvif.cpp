#include "src/onvif/media_Onvif.h"

#include <algorithm>
#include <cstring>

#include "onvif/soapH.h"
#include "src/core/BaseQuery.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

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

// What the session takes of a device's list of sources, profiles or
// configurations: no more entries than one list of the library holds
// (src/core/BaseQuery.h); the rest is left out, and logged.
int listedCount(int iCount, const char *pszWhat)
{
    const int iBound = static_cast<int>(kQueryListMaxEntries);
    if (iCount > iBound) {
        KLOG_WAR("%s past the bound of one list, %d of %d taken", pszWhat, iBound, iCount);
        return iBound;
    }
    return iCount;
}

// The token attribute of every entry that has one.
template <typename Entry>
void readTokens(const Entry *pEntries, int iCount, std::vector<std::string> &vecTokens, const char *pszWhat)
{
    iCount = listedCount(iCount, pszWhat);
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
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetProfiles, stReq,
                     "Get Profiles fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetProfilesResponse &stResp) -> uint32_t {
            if (stResp.__sizeProfiles <= 0 || stResp.Profiles == nullptr) {
                KLOG_INF("Response GetProfiles is null, url : %s", serviceUrl().c_str());
                return 0;
            }
            const int iCount = listedCount(stResp.__sizeProfiles, "Profiles");
            vecProfiles.reserve(static_cast<size_t>(iCount));
            for (int i = 0; i < iCount; ++i) {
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
        soapCall(soap_call___ns1__GetProfiles, stReq, stResp),
        [&](struct soap *) -> uint32_t {
            if (stResp.__sizeProfiles <= 0 || stResp.Profiles == nullptr) {
                KLOG_INF("Response GetProfiles is null, url : %s", m_strMedia2Url.c_str());
                return 0;
            }
            const int iCount = listedCount(stResp.__sizeProfiles, "Profiles");
            vecProfiles.reserve(static_cast<size_t>(iCount));
            for (int i = 0; i < iCount; ++i) {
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
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetStreamUri, stReq,
                     "Get stream url fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetStreamUriResponse &stResp) -> uint32_t {
            if (stResp.MediaUri == nullptr) {
                KLOG_ERR("Responce Stream url is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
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
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetSnapshotUri, stReq,
                     "Get snapshot url fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetSnapshotUriResponse &stResp) -> uint32_t {
            if (stResp.MediaUri == nullptr || stResp.MediaUri->Uri == nullptr || stResp.MediaUri->Uri[0] == '\0') {
                KLOG_ERR("Snapshot url is null, url : %s", serviceUrl().c_str());
                return KORVAL_E_INVALID_PARAM;
            }
            strUri = stResp.MediaUri->Uri;
            return 0;
        });
}

uint32_t CMediaOnvif::setSynchronizationPoint(const std::string &strProfileToken)
{
    _trt__SetSynchronizationPoint stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__SetSynchronizationPoint, stReq,
                     "Set synchronization point fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CMediaOnvif::getVideoSources(std::vector<std::string> &vecTokens)
{
    _trt__GetVideoSources stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetVideoSources, stReq,
                     "Get video Source fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetVideoSourcesResponse &stResp) -> uint32_t {
            readTokens(stResp.VideoSources, stResp.__sizeVideoSources, vecTokens, "Video sources");
            return 0;
        });
}

uint32_t CMediaOnvif::getAudioSources(std::vector<std::string> &vecTokens)
{
    _trt__GetAudioSources stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetAudioSources, stReq,
                     "Get audio Source fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetAudioSourcesResponse &stResp) -> uint32_t {
            readTokens(stResp.AudioSources, stResp.__sizeAudioSources, vecTokens, "Audio sources");
            return 0;
        });
}

uint32_t CMediaOnvif::getAudioList(std::vector<std::string> &vecTokens)
{
    _trt__GetAudioOutputs stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetAudioOutputs, stReq,
                     "Get Audio List fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetAudioOutputsResponse &stResp) -> uint32_t {
            readTokens(stResp.AudioOutputs, stResp.__sizeAudioOutputs, vecTokens, "Audio outputs");
            return 0;
        });
}

uint32_t CMediaOnvif::getVideoSourceConfigurations(std::vector<OnvifConfigRef> &vecConfigs)
{
    _trt__GetVideoSourceConfigurations stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetVideoSourceConfigurations,
                     stReq, "Get video Source fail, errcode : %d retcode : %d, url : %s",
                     [&](const _trt__GetVideoSourceConfigurationsResponse &stResp) -> uint32_t {
            const int iCount = listedCount(stResp.__sizeConfigurations, "Video source configurations");
            for (int i = 0; i < iCount && stResp.Configurations != nullptr; ++i) {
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

// ---- video encoder configurations --------------------------------------------

namespace {

constexpr uint32_t kDefaultBitRateMin = 1;
constexpr uint32_t kDefaultBitRateMax = 24576;

uint32_t nonNegative(int iValue)
{
    return iValue >= 0 ? static_cast<uint32_t>(iValue) : 0;
}

void readRange(const tt__IntRange *pRange, uint32_t &udwMin, uint32_t &udwMax)
{
    udwMin = pRange != nullptr ? static_cast<uint32_t>(pRange->Min) : 0;
    udwMax = pRange != nullptr ? static_cast<uint32_t>(pRange->Max) : 0;
}

void readCodecOptions(const tt__CodecOptions &stIn, const tt__CodecOptions2 *pExtension, bool bGovLength,
                      OnvifCodecOptions &stOut)
{
    const uint32_t udwListed =
        stIn.ResolutionsAvailable != nullptr ? nonNegative(stIn.__sizeResolutionsAvailable) : 0;
    stOut.udwResolutionCount = std::min(udwListed, kOnvifMaxEncodeResolutions);
    for (uint32_t i = 0; i < stOut.udwResolutionCount; ++i) {
        stOut.astResolutions[i].udwWidth = static_cast<uint32_t>(stIn.ResolutionsAvailable[i].Width);
        stOut.astResolutions[i].udwHeight = static_cast<uint32_t>(stIn.ResolutionsAvailable[i].Height);
    }
    if (bGovLength) {
        readRange(stIn.GovLengthRange, stOut.udwGovLengthMin, stOut.udwGovLengthMax);
    }
    readRange(stIn.FrameRateRange, stOut.udwFrameRateMin, stOut.udwFrameRateMax);
    readRange(stIn.EncodingIntervalRange, stOut.udwIntervalMin, stOut.udwIntervalMax);
    if (pExtension != nullptr && pExtension->BitrateRange != nullptr) {
        readRange(pExtension->BitrateRange, stOut.udwBitRateMin, stOut.udwBitRateMax);
    } else {
        stOut.udwBitRateMin = kDefaultBitRateMin;
        stOut.udwBitRateMax = kDefaultBitRateMax;
    }
}

}  // namespace

uint32_t CMediaOnvif::getVideoEncoderCfg(const std::string &strConfigToken, OnvifVideoEncoderInfo &stInfo)
{
    _trt__GetVideoEncoderConfiguration stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetVideoEncoderConfiguration,
                     stReq, "Get video encoder cfg fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetVideoEncoderConfigurationResponse &stResp) -> uint32_t {
            const tt__VideoEncoderConfiguration *pIn = stResp.Configuration;
            if (pIn == nullptr) {
                KLOG_WAR("getVideoEncoderCfg, stGetVideoEncoderConfigResponse.Configuration is NULL, url : %s",
                         serviceUrl().c_str());
                return 0;
            }
            if (pIn->Resolution != nullptr) {
                stInfo.udwHeight = static_cast<uint32_t>(pIn->Resolution->Height);
                stInfo.udwWidth = static_cast<uint32_t>(pIn->Resolution->Width);
            }
            if (pIn->RateControl != nullptr) {
                stInfo.udwFrameRate = nonNegative(pIn->RateControl->FrameRateLimit);
                stInfo.udwBitRate = static_cast<uint32_t>(pIn->RateControl->BitrateLimit);
            }
            stInfo.udwUseCount = static_cast<uint32_t>(pIn->UseCount);
            stInfo.fQuality = pIn->Quality;
            stInfo.udwEncoding = static_cast<uint32_t>(pIn->Encoding);
            stInfo.udwGovLength = 0;
            if (stInfo.udwEncoding == kOnvifVideoMPEG4 && pIn->MPEG4 != nullptr) {
                stInfo.udwGovLength = static_cast<uint32_t>(pIn->MPEG4->GovLength);
            } else if (stInfo.udwEncoding == kOnvifVideoH264 && pIn->H264 != nullptr) {
                stInfo.udwGovLength = static_cast<uint32_t>(pIn->H264->GovLength);
            }
            return 0;
        });
}

uint32_t CMediaOnvif::getVideoEncoderCfgTr2(const std::string &strConfigToken,
                                            std::vector<OnvifVideoEncoderInfo> &vecInfo)
{
    _ns1__GetVideoEncoderConfigurations stReq;
    stReq.ConfigurationToken = strConfigToken.empty() ? nullptr : soapText(strConfigToken);
    _ns1__GetVideoEncoderConfigurationsResponse stResp;
    return ONVIF_REQUEST(
        m_strMedia2Url, onvifMediaNamespaces(),
        "Get video encoder cfg(media2) fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___ns1__GetVideoEncoderConfigurations, stReq, stResp),
        [&](struct soap *) -> uint32_t {
            if (stResp.Configurations == nullptr || stResp.__sizeConfigurations <= 0) {
                KLOG_WAR("Response GetVideoEncoderConfigurations(media2) is null, url : %s", m_strMedia2Url.c_str());
                return 0;
            }
            for (int i = 0; i < stResp.__sizeConfigurations; ++i) {
                const tt__VideoEncoder2Configuration &stIn = stResp.Configurations[i];
                OnvifVideoEncoderInfo stOut;
                if (stIn.token != nullptr) {
                    stOut.strToken = stIn.token;
                }
                if (stIn.Resolution != nullptr) {
                    stOut.udwHeight = static_cast<uint32_t>(stIn.Resolution->Height);
                    stOut.udwWidth = static_cast<uint32_t>(stIn.Resolution->Width);
                }
                if (stIn.RateControl != nullptr) {
                    stOut.udwFrameRate = onvifFloatToU32(stIn.RateControl->FrameRateLimit);
                    stOut.udwBitRate = static_cast<uint32_t>(stIn.RateControl->BitrateLimit);
                    if (stIn.RateControl->ConstantBitRate != nullptr) {
                        stOut.udwConstantBitRate = *stIn.RateControl->ConstantBitRate ? 1 : 0;
                    }
                }
                stOut.udwUseCount = static_cast<uint32_t>(stIn.UseCount);
                stOut.fQuality = stIn.Quality;
                if (stIn.Encoding != nullptr) {
                    stOut.udwEncoding = std::strcmp(stIn.Encoding, "H265") == 0   ? kOnvifVideoH265
                                        : std::strcmp(stIn.Encoding, "H264") == 0 ? kOnvifVideoH264
                                                                                  : kOnvifVideoJPEG;
                }
                if (stIn.GovLength != nullptr) {
                    stOut.udwGovLength = static_cast<uint32_t>(*stIn.GovLength);
                }
                vecInfo.push_back(stOut);
            }
            return 0;
        });
}

uint32_t CMediaOnvif::getVideoEncoderCfgOptions(const std::string &strConfigToken, OnvifEncoderOptions &stOptions)
{
    _trt__GetVideoEncoderConfigurationOptions stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(),
                     soap_call___trt__GetVideoEncoderConfigurationOptions, stReq,
                     "Get video encoder cfg options fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetVideoEncoderConfigurationOptionsResponse &stResp) -> uint32_t {
            const tt__VideoEncoderConfigurationOptions *pIn = stResp.Options;
            if (pIn == nullptr) {
                KLOG_ERR("Response video encoder cfg options is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            stOptions.dwQualityMin = pIn->QualityRange != nullptr ? pIn->QualityRange->Min : 0;
            stOptions.dwQualityMax = pIn->QualityRange != nullptr ? pIn->QualityRange->Max : 0;
            const tt__VideoEncoderOptionsExtension *pExt = pIn->Extension;
            if (pIn->H264 != nullptr) {
                readCodecOptions(*pIn->H264, pExt != nullptr ? pExt->H264 : nullptr, true, stOptions.stH264);
            }
            if (pIn->MPEG4 != nullptr) {
                readCodecOptions(*pIn->MPEG4, pExt != nullptr ? pExt->MPEG4 : nullptr, true, stOptions.stMPEG4);
            }
            if (pIn->JPEG != nullptr) {
                readCodecOptions(*pIn->JPEG, pExt != nullptr ? pExt->JPEG : nullptr, false, stOptions.stJPEG);
            }
            return 0;
        });
}

uint32_t CMediaOnvif::setVideoEncoderCfg(const std::string &strConfigToken, const OnvifVideoEncoderInfo &stInfo)
{
    const std::string strUrl = serviceUrl();
    if (strUrl.empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifMediaNamespaces(), ONVIF_HERE);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    CSoapGuard guard(pSoap);
    _trt__GetVideoEncoderConfiguration stGetReq;
    stGetReq.ConfigurationToken = soapText(strConfigToken);
    _trt__GetVideoEncoderConfigurationResponse stGetResp;
    uint32_t udwRet = signedCall(ONVIF_HERE, pSoap, strUrl,
                                 "Set Video Encoder cfg fail, errcode : %d, retcode : %d, url : %s",
                                 soapCall(soap_call___trt__GetVideoEncoderConfiguration, stGetReq, stGetResp));
    if (udwRet != 0) {
        return udwRet;
    }
    tt__VideoEncoderConfiguration *pCfg = stGetResp.Configuration;
    if (pCfg == nullptr) {
        KLOG_ERR("Video encoder cfg is null, url : %s", strUrl.c_str());
        return kErrUnspecified;
    }
    // What is laid over the device's configuration lives until it is sent.
    tt__VideoRateControl stRate;
    if (pCfg->RateControl == nullptr) {
        stRate.EncodingInterval = 0;
        pCfg->RateControl = &stRate;
    }
    pCfg->RateControl->FrameRateLimit = static_cast<int>(stInfo.udwFrameRate);
    pCfg->RateControl->BitrateLimit = static_cast<int>(stInfo.udwBitRate);
    if (pCfg->Resolution != nullptr) {
        pCfg->Resolution->Width = static_cast<int>(stInfo.udwWidth);
        pCfg->Resolution->Height = static_cast<int>(stInfo.udwHeight);
    }
    pCfg->Quality = stInfo.fQuality;
    pCfg->Encoding = static_cast<enum tt__VideoEncoding>(stInfo.udwEncoding);
    // A new GOP length keeps the profile the device has; only a device
    // that reported none gets the base profile.
    tt__Mpeg4Configuration stMpeg4;
    tt__H264Configuration stH264;
    if (stInfo.udwGovLength != 0 && stInfo.udwEncoding == kOnvifVideoMPEG4) {
        stMpeg4.GovLength = static_cast<int>(stInfo.udwGovLength);
        stMpeg4.Mpeg4Profile = pCfg->MPEG4 != nullptr ? pCfg->MPEG4->Mpeg4Profile : tt__Mpeg4Profile__SP;
        pCfg->MPEG4 = &stMpeg4;
    } else if (stInfo.udwGovLength != 0 && stInfo.udwEncoding == kOnvifVideoH264) {
        stH264.GovLength = static_cast<int>(stInfo.udwGovLength);
        stH264.H264Profile = pCfg->H264 != nullptr ? pCfg->H264->H264Profile : tt__H264Profile__Baseline;
        pCfg->H264 = &stH264;
    }
    _trt__SetVideoEncoderConfiguration stSetReq;
    stSetReq.Configuration = pCfg;
    stSetReq.ForcePersistence = true;
    _trt__SetVideoEncoderConfigurationResponse stSetResp;
    return signedCall(ONVIF_HERE, pSoap, strUrl, "Set video encoder cfg fail, errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___trt__SetVideoEncoderConfiguration, stSetReq, stSetResp));
}

}  // namespace ns_Velkit
