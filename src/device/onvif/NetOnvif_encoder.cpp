// ONVIF device class: the encoding of one stream of a channel. Read through
// media2 when the device offers it, else media 1 and the plus service;
// written through media 1 (which reads before it writes) and then the plus
// service, which alone can name H.265. Quality levels of the library are
// mapped onto the device's quality range; each stream's encoder options are
// asked for once and kept in the channel table.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

// Codecs of the stream settings record.
constexpr uint32_t kCodecJPEG = 0;
constexpr uint32_t kCodecH264 = 1;
constexpr uint32_t kCodecH265 = 2;

constexpr int32_t kQualityLevels[10] = {0, 1, 4, 8, 12, 16, 20, 24, 28, 31};

uint32_t codecOfEncoding(uint32_t udwEncoding, bool bMedia2, uint32_t udwUnchanged)
{
    switch (udwEncoding) {
    case kOnvifVideoH265: return kCodecH265;
    case kOnvifVideoH264: return kCodecH264;
    case kOnvifVideoJPEG: return kCodecJPEG;
    default: return bMedia2 ? kCodecJPEG : udwUnchanged;
    }
}

void copyCodec(const OnvifCodecOptions &stIn, uint32_t udwCodec, VideoEncodeCodecCap &stOut)
{
    stOut.udwCodec = udwCodec;
    stOut.udwResolutionNum = std::min(stIn.udwResolutionCount, kOnvifMaxEncodeResolutions);
    for (uint32_t i = 0; i < stOut.udwResolutionNum; ++i) {
        stOut.astResolution[i].udwWidth = stIn.astResolutions[i].udwWidth;
        stOut.astResolution[i].udwHeight = stIn.astResolutions[i].udwHeight;
    }
    stOut.udwGOPMin = stIn.udwGovLengthMin;
    stOut.udwGOPMax = stIn.udwGovLengthMax;
    stOut.udwFrameRateMin = stIn.udwFrameRateMin;
    stOut.udwFrameRateMax = stIn.udwFrameRateMax;
    stOut.udwIntervalMin = stIn.udwIntervalMin;
    stOut.udwIntervalMax = stIn.udwIntervalMax;
    stOut.udwBitRateMin = stIn.udwBitRateMin;
    stOut.udwBitRateMax = stIn.udwBitRateMax;
}

}  // namespace

int32_t CNetOnvif::convertImageQuality(float fQuality, int32_t dwMin, int32_t dwMax)
{
    const float fMin = static_cast<float>(dwMin);
    const float fMax = static_cast<float>(dwMax);
    const float fSpan = fMax - fMin;
    if (fSpan > -0.000001f && fSpan < 0.000001f) {
        KLOG_ERR("Convert image quality. Invalid param, fMaxQuality : %f, fMinQuality : %f", fMax, fMin);
        return -1;
    }
    const double dStep = static_cast<double>(fQuality) * 9.0 / static_cast<double>(fSpan) + 0.5;
    if (!(std::fabs(dStep) < 1e6)) {
        return -1;
    }
    int32_t dwLevel = 10 - static_cast<int32_t>(dStep);
    if (dwLevel == 5) {
        dwLevel = 6;
    }
    if (dwLevel < 0 || dwLevel > 9) {
        return -1;
    }
    return kQualityLevels[dwLevel];
}

uint32_t CNetOnvif::qualityLevelToValue(int32_t dwLevel, int32_t dwMin, int32_t dwMax, float &fValue)
{
    const float fMin = static_cast<float>(dwMin);
    const float fStep = (static_cast<float>(dwMax) - fMin) / 9;
    if (dwLevel == 0) {
        fValue = static_cast<float>(dwMax);
        return 0;
    }
    for (int32_t i = 1; i < 10; ++i) {
        if (kQualityLevels[i] == dwLevel) {
            fValue = fMin + static_cast<float>(9 - i) * fStep;
            return 0;
        }
    }
    fValue = static_cast<float>(dwLevel);
    return 0;
}

uint32_t CNetOnvif::streamEncoder(uint32_t udwChn, uint32_t udwStreamType, bool bSet, std::string &strToken,
                                  OnvifEncoderOptions &stOptions, OnvifPlusEncoderOptions &stPlus)
{
    const int32_t dwChn = static_cast<int32_t>(udwChn);
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(dwChn);
    const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, udwStreamType) : nullptr;
    if (pStream == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pStream->stVideoEncoder.strToken.empty()) {
        KLOG_ERR(bSet ? "Set video stream info. Can not find the res, video encoding token is empty, IP : %s, "
                        "chl : %d, stream type : %d, userID : %p"
                      : "Get video stream info. Can not find the res, video encoding token is empty, IP : %s, "
                        "chl : %d, stream type : %d, userID : %p",
                 devIP().c_str(), dwChn, 0, static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    strToken = pStream->stVideoEncoder.strToken;
    stOptions = pStream->stEncoderOptions;
    stPlus = pStream->stPlusEncoderOptions;
    return 0;
}

template <typename Store>
uint32_t CNetOnvif::storeInStream(uint32_t udwChn, uint32_t udwStreamType, Store store)
{
    RWLockWriteGuard guard(m_lockChannel);
    OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChn));
    const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, udwStreamType) : nullptr;
    if (pStream == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    store(const_cast<OnvifStreamInfo &>(*pStream));
    return 0;
}

uint32_t CNetOnvif::getVideoEncodeCap(uint32_t udwChannelID, void *pCap)
{
    if (pCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    VideoEncodeCap *pstCap = static_cast<VideoEncodeCap *>(pCap);
    std::string strToken;
    OnvifEncoderOptions stCached;
    OnvifPlusEncoderOptions stPlus;
    uint32_t udwRet = streamEncoder(udwChannelID, pstCap->udwStreamType, false, strToken, stCached, stPlus);
    if (udwRet != 0) {
        return udwRet;
    }
    OnvifEncoderOptions stOptions;
    udwRet = m_onvifManager.getVideoEncoderCfgOptions(strToken, stOptions);
    if (udwRet != 0) {
        KLOG_ERR("Get video encoder cfg options fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannelID),
                 static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwEntries = 0;
    if (stOptions.stH264.udwResolutionCount > 0) {
        copyCodec(stOptions.stH264, kCodecH264, pstCap->astCodec[udwEntries++]);
    }
    if (stOptions.stJPEG.udwResolutionCount > 0) {
        copyCodec(stOptions.stJPEG, kCodecJPEG, pstCap->astCodec[udwEntries++]);
    }
    pstCap->udwCodecNum = udwEntries;
    pstCap->dwQualityMin = stOptions.dwQualityMin;
    pstCap->dwQualityMax = stOptions.dwQualityMax;
    return 0;
}

void CNetOnvif::fillStreamCfg(const OnvifVideoEncoderInfo &stInfo, bool bMedia2, VideoStreamCfg &stCfg)
{
    stCfg.udwEnable = 1;
    stCfg.udwHeight = stInfo.udwHeight;
    stCfg.udwWidth = stInfo.udwWidth;
    stCfg.udwFrameRate = stInfo.udwFrameRate;
    stCfg.udwBitRate = stInfo.udwBitRate;
    stCfg.udwGOP = stInfo.udwGovLength;
    stCfg.udwCodec = codecOfEncoding(stInfo.udwEncoding, bMedia2, stCfg.udwCodec);
    stCfg.udwQuality = static_cast<uint32_t>(convertImageQuality(stInfo.fQuality, m_dwQualityMin, m_dwQualityMax));
    if (bMedia2) {
        stCfg.udwCBR = stInfo.udwConstantBitRate;
    }
}

uint32_t CNetOnvif::getVideoStreamInfo(uint32_t udwChannelID, void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    VideoStreamCfg *pstCfg = static_cast<VideoStreamCfg *>(pInfo);
    const int32_t dwChn = static_cast<int32_t>(udwChannelID);
    const uint32_t udwStreamType = pstCfg->udwStreamType;
    std::string strToken;
    OnvifEncoderOptions stOptions;
    OnvifPlusEncoderOptions stPlus;
    uint32_t udwRet = streamEncoder(udwChannelID, udwStreamType, false, strToken, stOptions, stPlus);
    if (udwRet != 0) {
        return udwRet;
    }
    // The device's quality range, once per session.
    if (m_udwEncoderOptionsFetched.exchange(1) == 0) {
        OnvifEncoderOptions stFresh;
        udwRet = m_onvifManager.getVideoEncoderCfgOptions(strToken, stFresh);
        m_dwQualityMin = stFresh.dwQualityMin;
        m_dwQualityMax = stFresh.dwQualityMax;
        if (udwRet != 0) {
            m_udwEncoderOptionsFetched = 0;
            KLOG_ERR("Get video encoder cfg options fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        stFresh.udwFetched = 1;
        udwRet = storeInStream(udwChannelID, udwStreamType,
                               [&](OnvifStreamInfo &stStream) { stStream.stEncoderOptions = stFresh; });
        if (udwRet != 0) {
            return udwRet;
        }
    }

    std::vector<OnvifVideoEncoderInfo> vecMedia2;
    udwRet = m_onvifManager.getVideoEncoderCfgTr2(strToken, vecMedia2);
    if (udwRet != 0) {
        KLOG_WAR("Get video encoder cfg(Media2) fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
    }
    for (const OnvifVideoEncoderInfo &stInfo : vecMedia2) {
        if (stInfo.strToken == strToken) {
            fillStreamCfg(stInfo, true, *pstCfg);
            return 0;
        }
    }

    OnvifVideoEncoderInfo stInfo;
    const uint32_t udwMedia1 = m_onvifManager.getVideoEncoderCfg(strToken, stInfo);
    if (udwMedia1 != 0) {
        KLOG_WAR("Get video encoder cfg fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwMedia1), devIP().c_str(), dwChn, static_cast<void *>(this));
    }
    OnvifPlusEncoderCfg stPlusCfg;
    const uint32_t udwPlus = m_onvifManager.getPlusVideoEncoderCfg(strToken, stPlusCfg);
    if (udwPlus != 0) {
        KLOG_WAR("Get video endcoder plus cfg fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwPlus), devIP().c_str(), dwChn, static_cast<void *>(this));
    }
    // Nothing read at all is no answer: zeros would pass for a setting.
    if (udwMedia1 != 0 && udwPlus != 0) {
        return udwMedia1;
    }
    if (udwPlus == 0 && stPlusCfg.dwPlusEncoding == kOnvifPlusH265) {
        stInfo.udwEncoding = kOnvifVideoH265;
    }
    fillStreamCfg(stInfo, false, *pstCfg);
    return 0;
}

uint32_t CNetOnvif::setVideoStreamInfo(uint32_t udwChannelID, const void *pInfo)
{
    if (pInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const VideoStreamCfg *pstCfg = static_cast<const VideoStreamCfg *>(pInfo);
    const int32_t dwChn = static_cast<int32_t>(udwChannelID);
    const uint32_t udwStreamType = pstCfg->udwStreamType;
    std::string strToken;
    OnvifEncoderOptions stOptions;
    OnvifPlusEncoderOptions stPlus;
    uint32_t udwRet = streamEncoder(udwChannelID, udwStreamType, true, strToken, stOptions, stPlus);
    if (udwRet != 0) {
        return udwRet;
    }
    if (stOptions.udwFetched == 0) {
        udwRet = m_onvifManager.getVideoEncoderCfgOptions(strToken, stOptions);
        if (udwRet != 0) {
            KLOG_ERR("Get video encoder cfg options fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        stOptions.udwFetched = 1;
        udwRet = storeInStream(udwChannelID, udwStreamType,
                               [&](OnvifStreamInfo &stStream) { stStream.stEncoderOptions = stOptions; });
        if (udwRet != 0) {
            return udwRet;
        }
    }
    if (stPlus.udwFetched == 0) {
        udwRet = m_onvifManager.getPlusVideoEncoderCfgOptions(stPlus);
        if (udwRet != 0) {
            KLOG_WAR("Get video encoder cfg options plus fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
        } else {
            stPlus.udwFetched = 1;
            storeInStream(udwChannelID, udwStreamType,
                          [&](OnvifStreamInfo &stStream) { stStream.stPlusEncoderOptions = stPlus; });
        }
    }

    OnvifVideoEncoderInfo stInfo;
    OnvifPlusEncoderCfg stPlusCfg;
    stInfo.udwEncoding = kOnvifVideoJPEG;
    stPlusCfg.dwPlusEncoding = -1;
    if (pstCfg->udwCodec == kCodecH265) {
        const uint32_t udwCount = std::min(stPlus.udwCount, kOnvifMaxPlusEncodings);
        const bool bH265 = stPlus.udwFetched != 0 &&
                           std::find(stPlus.audwCodecs, stPlus.audwCodecs + udwCount,
                                     static_cast<uint32_t>(kOnvifPlusH265)) != stPlus.audwCodecs + udwCount;
        if (!bH265) {
            KLOG_ERR("Not supported H265, retcode : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(KORVAL_E_INVALID_PARAM), devIP().c_str(), dwChn, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        stPlusCfg.dwPlusEncoding = kOnvifPlusH265;
        stInfo.udwEncoding = kOnvifVideoH264;
    } else if (pstCfg->udwCodec == kCodecH264) {
        if (stOptions.stH264.udwResolutionCount == 0) {
            KLOG_ERR("Set video stream info. Not support H264, IP : %s, chl : %d, userID : %p", devIP().c_str(),
                     dwChn, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        stInfo.udwEncoding = kOnvifVideoH264;
    } else if (pstCfg->udwCodec == kCodecJPEG) {
        if (stOptions.stJPEG.udwResolutionCount == 0) {
            KLOG_ERR("Set video stream info. Not support JPEG, IP : %s, chl : %d, userID : %p", devIP().c_str(),
                     dwChn, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
    }
    stInfo.udwHeight = pstCfg->udwHeight;
    stInfo.udwWidth = pstCfg->udwWidth;
    stInfo.udwFrameRate = pstCfg->udwFrameRate;
    stInfo.udwBitRate = pstCfg->udwBitRate;
    stInfo.udwGovLength = pstCfg->udwGOP;
    qualityLevelToValue(static_cast<int32_t>(pstCfg->udwQuality), stOptions.dwQualityMin, stOptions.dwQualityMax,
                        stInfo.fQuality);
    stPlusCfg.udwCodec = pstCfg->udwCodec;

    udwRet = m_onvifManager.setVideoEncoderCfg(strToken, stInfo);
    if (udwRet != 0) {
        KLOG_ERR("Set video encoder cfg fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.setPlusVideoEncoderCfg(strToken, stPlusCfg);
    if (udwRet != 0) {
        KLOG_WAR("Set video encoder plus cfg fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChn, static_cast<void *>(this));
        // Only the plus service carries H.265: without it the stream is not H.265.
        if (stPlusCfg.dwPlusEncoding == kOnvifPlusH265) {
            return udwRet;
        }
    }
    return 0;
}

}  // namespace ns_Velkit
