// Opening a stream into a session's player port: over UDP the player's net
// stream receives what a relay session pulls for its local port, over TCP
// the relay (or, for a cloud stream, the RTMP layer) feeds the player's
// input stream through the data callbacks.
#include <cstring>

#include "common/bp/log_writer.h"
#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "platform/rtmp/rivaru.h"
#include "src/media/NetMedia.h"
#include "src/media/media_callbacks.h"
#include "src/media/media_libs.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kPayloadTypeRoom = 2;
constexpr uint32_t kRelayReservedOne = 1;

struct PlayerCodec {
    uint32_t udwMediaType;
    uint32_t udwCodec;
};

// Relay encoding code -> media kind and codec of the player.
PlayerCodec playerCodecOf(uint32_t udwEncoding)
{
    switch (udwEncoding) {
    case 1: return {1, 0};
    case 2: return {1, 1};
    case 3: return {1, 2};
    case 4: return {0, 2};
    case 5: return {0, 3};
    case 6: return {1, 3};
    case 8: return {1, 4};
    case 9: return {0, 4};
    default: return {0, 0};
    }
}

int32_t mappedRelay(int32_t dwRet)
{
    return static_cast<int32_t>(mapRelayError(static_cast<uint32_t>(dwRet)));
}

}  // namespace

void CNetMedia::stopPlay(uintptr_t hPlayWnd)
{
    if (hPlayWnd != 0) {
        REZuvaze_Stop(m_dwPlayerPort.load(), hPlayWnd);
    }
}

int32_t CNetMedia::openUrl(const std::string &strUrl, uint32_t udwLinkMode, uintptr_t hPlayWnd, int64_t llBeginTime,
                           int64_t llEndTime, uint32_t udwRelayFlags, uint32_t udwPlaySpeed,
                           MediaCallBackFn pfnDecodeVideo)
{
    int32_t dwRet = allocPort();
    if (dwRet != 0) {
        return dwRet;
    }
    applyStreamVideoCB();
    dwRet = startStream(strUrl, udwLinkMode, hPlayWnd, llBeginTime, llEndTime, udwRelayFlags, udwPlaySpeed,
                        pfnDecodeVideo);
    if (dwRet != 0) {
        freePort();
        return dwRet;
    }
    applyStreamAudioCB();
    KLOG_INF("Open Url succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d, RM session ID : %d, playHandle : %p",
             getUserID(), static_cast<int>(getChannel()), static_cast<int>(m_dwPlayerPort.load()),
             static_cast<int>(streamSessionNo()), static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::applyStreamVideoCB()
{
    switch (m_udwCBType) {
    case 1:
        return setPlayParseCB(m_pfnStreamVideo, m_udwDisplay, m_pStreamUser);
    case 2:
        return setPlayDecodeVideoCB(m_pfnStreamVideo, m_udwDisplay, m_pStreamUser);
    case 3:
        return setPlayDecodeVideoCB_V30(m_pfnStreamVideo, m_udwDisplay, m_pStreamUser);
    default:
        return static_cast<int32_t>(kErrNotProvided);
    }
}

int32_t CNetMedia::applyStreamAudioCB()
{
    switch (m_udwCBType) {
    case 1:
        return setPlayParseAudioCB(m_pfnStreamAudio, m_udwDisplay, m_pStreamUser);
    case 2:
        return setPlayDecodeAudioCB(m_pfnStreamAudio, m_udwDisplay, m_pStreamUser);
    default:
        return static_cast<int32_t>(kErrNotProvided);
    }
}

uint32_t CNetMedia::startMode(const std::string &strUrl) const
{
    return strUrl.find("rtsp") != std::string::npos && m_udwFastStart == 1 ? ZOMA_RM_START_FAST
                                                                          : ZOMA_RM_START_NORMAL;
}

int32_t CNetMedia::startStream(const std::string &strUrl, uint32_t udwLinkMode, uintptr_t hPlayWnd,
                               int64_t llBeginTime, int64_t llEndTime, uint32_t udwRelayFlags, uint32_t udwPlaySpeed,
                               MediaCallBackFn pfnDecodeVideo)
{
    m_llBeginTime.store(llBeginTime);
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_SetPacketBuffer(dwPort, getPacketBufferNum(), 0) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("REZuvaze set packet buffer fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(udwErr), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    if (m_udwPlaybackOption == 1) {
        REZuvaze_SetPlaybackOption(dwPort, 1);
    }
    if (pfnDecodeVideo != nullptr) {
        bool bSet = false;
        {
            std::shared_lock<std::shared_mutex> lock(m_portLock);
            bSet = REZuvaze_SetDecodeVideoCallBack(dwPort, &PLAYER_DecodeVideoDataCB, m_udwDisplay, this) == 1;
        }
        if (!bSet) {
            uint32_t udwErr = REZuvaze_GetLastError();
            KLOG_ERR("REZuvaze set decode video cb fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : "
                     "%d",
                     static_cast<int>(udwErr), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
            return static_cast<int32_t>(mapPlayerError(udwErr));
        }
        m_aCallBacks[kCbDecodeVideo].set(pfnDecodeVideo, m_aCallBacks[kCbDecodeVideo].read().pUser);
        KLOG_INF("REZuvaze set decode video data cb succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
    }
    if (hPlayWnd != 0 && m_udwDisplay == 1 && REZuvaze_Play(dwPort, hPlayWnd) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("REZuvaze Start play fail, retcode : %d, REZuvaze port : %d, RM session ID : %d",
                 static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<int>(streamSessionNo()));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    int32_t dwRet = 0;
    if (udwLinkMode == kLinkUdp) {
        dwRet = startUdp(strUrl, hPlayWnd, udwRelayFlags, udwPlaySpeed);
    } else if (udwLinkMode == kLinkTcp) {
        dwRet = startTcp(strUrl, hPlayWnd, udwRelayFlags, udwPlaySpeed, llEndTime);
    } else {
        KLOG_ERR("Open url fail, proto type not support : %d, deviceHandle : %p, chl : %d",
                 static_cast<int>(udwLinkMode), getUserID(), static_cast<int>(getChannel()));
        stopPlay(hPlayWnd);
        return static_cast<int32_t>(kErrStreamFailed);
    }
    if (dwRet != 0 || m_udwCloudStream != 0) {
        return dwRet;
    }
    if (setPayloadType() != 0) {
        KLOG_ERR("openUrl, Set payload type fail");
        stopPlay(hPlayWnd);
        stopStream();
        return -1;
    }
    if (setAudioInfo() != 0) {
        KLOG_ERR("openUrl, Set audio info fail");
        stopPlay(hPlayWnd);
        stopStream();
        return -1;
    }
    const uint32_t udwKind = getMediaKind();
    if ((udwKind == kMediaPlayback || udwKind == kMediaDownload) && REZuvaze_SetPictureFluency(dwPort, 0) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Set Picture Fluency fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d, RM session "
                 "ID : %d",
                 static_cast<int>(udwErr), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort),
                 static_cast<int>(streamSessionNo()));
        stopPlay(hPlayWnd);
        stopStream();
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

int32_t CNetMedia::startUdp(const std::string &strUrl, uintptr_t hPlayWnd, uint32_t udwFlags, uint32_t udwPlaySpeed)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (m_udwCloudStream != 0) {
        stopPlay(hPlayWnd);
        KLOG_ERR("Cannot support open RTMP  Url by UDP");
        m_udwInputMode.store(0);
        return -1;
    }
    uint32_t udwSessionNo = 0;
    int32_t dwRet = ZOMA_RM_GetSpareSessionNo(&udwSessionNo);
    if (dwRet != 0) {
        KLOG_ERR("RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
        stopPlay(hPlayWnd);
        return mappedRelay(dwRet);
    }
    setStreamSession(kStreamFromRelay, udwSessionNo);
    const uint16_t usLocalPort = allocLocalPort();
    uint16_t usRemotePort = 0;
    uint16_t usUnused = 0;
    char szAddr[64] = {};
    const bool bKnown = ZOMA_RM_GetPortWithIP(udwSessionNo, &usRemotePort, &usUnused, szAddr) == 0;
    szAddr[sizeof(szAddr) - 1] = '\0';
    const char *pszRemote = bKnown ? szAddr : "0.0.0.0";
    if (REZuvaze_OpenNetStream(dwPort, "", usLocalPort, pszRemote, bKnown ? usRemotePort : 0, 0) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Open Net Stream fail, retcode : %d, REZuvaze port : %d, RM session ID : %d",
                 static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<int>(udwSessionNo));
        stopPlay(hPlayWnd);
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    KLOG_INF("Open net stream succeed, usPort : %d, REZuvaze port : %d, RM session ID : %d",
             static_cast<int>(usLocalPort), static_cast<int>(dwPort), static_cast<int>(udwSessionNo));
    uint32_t udwStarted = udwSessionNo;
    dwRet = ZOMA_RM_StartStreamV2(udwSessionNo, strUrl.c_str(), udwFlags | ZOMA_RM_FLAG_UDP, "", usLocalPort,
                                  usLocalPort, kRelayReservedOne, udwPlaySpeed,
                                  static_cast<uint32_t>(m_llBeginTime.load()), 0, 0, nullptr, startMode(strUrl),
                                  &udwStarted, m_szSessionID);
    if (dwRet != 0) {
        KLOG_ERR("RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
        REZuvaze_CloseNetStream(dwPort);
        stopPlay(hPlayWnd);
        return mappedRelay(dwRet);
    }
    setStreamSessionNo(udwStarted);
    m_udwInputMode.store(0);
    KLOG_INF("RM Start stream succeed, usPort : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d, RM sessionID : %d",
             static_cast<int>(usLocalPort), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort),
             static_cast<int>(udwStarted));
    return 0;
}

int32_t CNetMedia::startTcp(const std::string &strUrl, uintptr_t hPlayWnd, uint32_t udwFlags, uint32_t udwPlaySpeed,
                            int64_t llEndTime)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_OpenInputStream(dwPort, 0, 0, 0) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Open Input Stream fail, retcode : %d, REZuvaze port : %d", static_cast<int>(udwErr),
                 static_cast<int>(dwPort));
        stopPlay(hPlayWnd);
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    m_udwInputMode.store(1);
    KLOG_INF("REZuvaze Open input stream succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d", getUserID(),
             static_cast<int>(getChannel()), static_cast<int>(dwPort));
    const uint32_t udwBegin = static_cast<uint32_t>(m_llBeginTime.load());
    const uint32_t udwEnd = static_cast<uint32_t>(llEndTime);
    if (m_udwCloudStream == 0) {
        uint32_t udwSessionNo = 0;
        int32_t dwRet = ZOMA_RM_GetSpareSessionNo(&udwSessionNo);
        if (dwRet == 0) {
            // Registered before the start: the first block finds the session.
            setStreamSession(kStreamFromRelay, udwSessionNo);
            uint32_t udwStarted = udwSessionNo;
            dwRet = ZOMA_RM_StartStreamV2(udwSessionNo, strUrl.c_str(), udwFlags, "", 0, 0, kRelayReservedOne,
                                          udwPlaySpeed, udwBegin, udwEnd, 0, &feedRelayDataToPlayer,
                                          startMode(strUrl), &udwStarted, m_szSessionID);
            if (dwRet == 0) {
                setStreamSessionNo(udwStarted);
                KLOG_INF("RM Start stream succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d, RM sessionID : %d",
                         getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort),
                         static_cast<int>(udwStarted));
                return 0;
            }
        }
        KLOG_ERR("RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
        REZuvaze_CloseInputStream(dwPort);
        stopPlay(hPlayWnd);
        return mappedRelay(dwRet);
    }
    // The RTMP layer writes its handle here before the first block arrives.
    setStreamSession(kStreamFromRtmp, 0);
    int32_t dwRet = RIVaru_StartStream(strUrl.c_str(), 0, "", 0, 0, udwBegin, udwEnd, &RTMP_ErrorReportCallBack_EX,
                                       &feedRtmpDataToPlayer, 0, 0, &m_udwStreamSessionNo, 0);
    if (dwRet != 0) {
        KLOG_ERR("Start RTMP Stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort));
        REZuvaze_CloseInputStream(dwPort);
        stopPlay(hPlayWnd);
        return mappedRelay(dwRet);
    }
    KLOG_INF("Start RTMP stream succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d, RM sessionID : %d",
             getUserID(), static_cast<int>(getChannel()), static_cast<int>(dwPort),
             static_cast<int>(streamSessionNo()));
    return 0;
}

int32_t CNetMedia::setPayloadType()
{
    const uint32_t udwSessionNo = streamSessionNo();
    ZOMA_RM_PayloadType astRelay[kPayloadTypeRoom] = {};
    uint32_t udwCount = kPayloadTypeRoom;
    int32_t dwRet = ZOMA_RM_GetPayloadType(udwSessionNo, &udwCount, astRelay);
    if (dwRet != 0) {
        KLOG_ERR("Get payload type fail, retcode : %d", static_cast<int>(dwRet));
        return -1;
    }
    // The relay never claims more records than the room it was given.
    if (udwCount > kPayloadTypeRoom) {
        udwCount = kPayloadTypeRoom;
    }
    REZuvaze_PayloadType astPlayer[kPayloadTypeRoom] = {};
    for (uint32_t i = 0; i < udwCount; ++i) {
        const PlayerCodec codec = playerCodecOf(astRelay[i].udwEncoding);
        astPlayer[i].byPayloadType = astRelay[i].byPayloadType;
        astPlayer[i].udwMediaType = codec.udwMediaType;
        astPlayer[i].udwCodec = codec.udwCodec;
        astPlayer[i].udwClockRate = astRelay[i].udwClockRate;
    }
    if (REZuvaze_SetPayloadType(m_dwPlayerPort.load(), udwCount, astPlayer) != 1) {
        return playerFailure(KORVAL_FILE, __LINE__, __func__,
                             "Set payload type fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::setAudioInfo()
{
    uint8_t abRelay[4] = {};
    int32_t dwRet = ZOMA_RM_GetAudioInfo(streamSessionNo(), abRelay);
    if (dwRet != 0) {
        KLOG_ERR("Get audio info failed, retcode: %d", static_cast<int>(dwRet));
        return -1;
    }
    const uint8_t abPlayer[4] = {abRelay[0], abRelay[1], abRelay[2], 0};
    if (REZuvaze_SetAudioInfo(m_dwPlayerPort.load(), abPlayer) != 1) {
        return playerFailure(KORVAL_FILE, __LINE__, __func__,
                             "Set audio info fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::setPictureFluency(uint32_t udwFluency)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_SetPictureFluency(dwPort, udwFluency) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Set Picture Fluency fail, retcode : %d, REZuvaze port : %d, RM session ID : %d, play handle : %p",
                 static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<int>(streamSessionNo()),
                 static_cast<void *>(this));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

}  // namespace ns_Velkit
