// Voice sessions, sound and microphone, and local media files of a play
// session.
#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "common/base/korval_errors.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"

namespace ns_Velkit {

namespace {

// The relay's start of a voice session: audio only, with the talk back
// channel, over the RTSP connection.
constexpr uint32_t kVoiceRelayFlags = 10;
constexpr uint32_t kVoiceModeMic = 1;
constexpr uint32_t kVoiceModeInput = 2;
constexpr uint32_t kVoiceModeTalk = 3;

}  // namespace

// A player call of this session: 0, or the player's error logged with
// (code, port, session) and mapped.
#define KV_PLAYER_CALL(call, text) \
    ((call) == 1 ? 0 : playerFailure(KORVAL_FILE, __LINE__, __func__, text))

// ---------------------------------------------------------------- sound and microphone

int32_t CNetMedia::openMic()
{
    const int32_t dwPort = m_dwPlayerPort.load();
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_MicSwitch(dwPort, 0),
                                   "Open mic fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet != 0) {
        return dwRet;
    }
    return KV_PLAYER_CALL(REZuvaze_SetMicVolume(dwPort, 255),
                          "Set mic Volume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::closeMic()
{
    const int32_t dwPort = m_dwPlayerPort.load();
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_MicSwitch(dwPort, 1),
                                   "Close mic fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet == 0) {
        KLOG_INF("Close mic succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
                 static_cast<void *>(this));
    }
    return dwRet;
}

int32_t CNetMedia::setMicVolume(uint32_t udwVolume)
{
    return KV_PLAYER_CALL(REZuvaze_SetMicVolume(m_dwPlayerPort.load(), udwVolume),
                          "Set Mic volume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::getMicVolume(uint32_t *pudwVolume)
{
    return KV_PLAYER_CALL(REZuvaze_GetMicVolume(m_dwPlayerPort.load(), pudwVolume),
                          "Get mic volume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::openSound()
{
    const int32_t dwPort = m_dwPlayerPort.load();
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_OpenSound(dwPort),
                                   "Open sound fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet != 0) {
        return dwRet;
    }
    return KV_PLAYER_CALL(REZuvaze_SetSoundVolume(dwPort, 255),
                          "Open sound set sound volume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::setSoundVolume(uint32_t udwVolume)
{
    return KV_PLAYER_CALL(REZuvaze_SetSoundVolume(m_dwPlayerPort.load(), udwVolume),
                          "Set sound volume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::getSoundVolume(uint32_t *pudwVolume)
{
    return KV_PLAYER_CALL(REZuvaze_GetSoundVolume(m_dwPlayerPort.load(), pudwVolume),
                          "Get sound volume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::setMuteStatus(uint32_t udwMute)
{
    return KV_PLAYER_CALL(REZuvaze_SetMute(m_dwPlayerPort.load(), udwMute),
                          "Set sound quiet status fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::getMuteStatus(uint32_t *pudwMute)
{
    return KV_PLAYER_CALL(REZuvaze_GetMute(m_dwPlayerPort.load(), pudwMute),
                          "Get sound quiet status fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

// ---------------------------------------------------------------- voice

int32_t CNetMedia::openUrlForVoiceCom(const std::string &strUrl, uint32_t udwMode)
{
    void *const lpUser = getUserID();
    const int chl = static_cast<int>(getChannel());
    int32_t dwRet = allocPort();
    if (dwRet != 0) {
        return dwRet;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    KLOG_INF("REZuvaze Alloc port succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d", lpUser, chl,
             static_cast<int>(dwPort));
    if (REZuvaze_SetPacketBuffer(dwPort, getPacketBufferNum(), 0) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("REZuvaze set packet buffer fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(udwErr), lpUser, chl, static_cast<int>(dwPort));
        freePort();
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    KLOG_INF("REZuvaze set packet buffer succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d", lpUser, chl,
             static_cast<int>(dwPort));
    uint16_t usPort = 0;
    dwRet = probeUdpPort(nullptr, &usPort);
    if (dwRet != 0) {
        KLOG_ERR("Check local port fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), lpUser, chl, static_cast<int>(dwPort));
        freePort();
        return static_cast<int32_t>(kErrNoLocalPort);
    }
    // The relay's first blocks name the device's streams: the session is
    // known by its number and the port takes input before the relay starts,
    // so that none of them is dropped.
    uint32_t udwSessionNo = 0;
    dwRet = ZOMA_RM_GetSpareSessionNo(&udwSessionNo);
    if (dwRet != 0) {
        KLOG_ERR("RM start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), lpUser, chl, static_cast<int>(dwPort));
        freePort();
        return static_cast<int32_t>(kErrStreamFailed);
    }
    if (REZuvaze_OpenInputStream(dwPort, 0, 0, 0) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Open Input Stream fail, retcode : %d, REZuvaze port : %d", static_cast<int>(udwErr),
                 static_cast<int>(dwPort));
        freePort();
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    setStreamSession(kStreamFromRelay, udwSessionNo);
    dwRet = ZOMA_RM_StartStreamV2(udwSessionNo, strUrl.c_str(), kVoiceRelayFlags, "", usPort, usPort, 1,
                                  kPlaySpeedNormal, 0, 0, 0, &feedRelayDataToPlayer, m_udwVoiceInputOption,
                                  &udwSessionNo, m_szSessionID);
    if (dwRet != 0) {
        KLOG_ERR("RM start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), lpUser, chl, static_cast<int>(dwPort));
        freePort();
        // Credentials FFmpeg's client cannot carry are told as such, as on
        // every other road; any other failure is the talk's one code.
        return static_cast<int32_t>(dwRet == ZOMA_RM_ERR_CREDENTIALS ? mapRelayError(static_cast<uint32_t>(dwRet))
                                                                     : kErrStreamFailed);
    }
    setStreamSessionNo(udwSessionNo);
    // From here a failure stops the relay before the port goes back.
    auto undo = [&](bool bCloseVoice) {
        ZOMA_RM_StopStream(udwSessionNo);
        if (bCloseVoice) {
            REZuvaze_CloseVoiceService(dwPort);
        }
        freePort();
    };
    if (setPayloadType() != 0) {
        KLOG_ERR("openUrlForVoiceCom, Set payload type fail");
        undo(false);
        return -1;
    }
    if (setAudioInfo() != 0) {
        KLOG_ERR("openUrlForVoiceCom, Set audio info fail");
        undo(false);
        return -1;
    }
    KLOG_INF("RM start stream succeed, usPort : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d, "
             "RM sessionID : %d",
             static_cast<int>(usPort), lpUser, chl, static_cast<int>(dwPort), static_cast<int>(udwSessionNo));
    uint32_t udwSocket = 0;
    dwRet = ZOMA_RM_GetSendSocket(udwSessionNo, &udwSocket);
    if (dwRet != 0) {
        KLOG_ERR("RM Get Send Socket fail, retcode : %d, RM sessionID : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), static_cast<int>(udwSessionNo), static_cast<int>(dwPort));
        undo(false);
        return static_cast<int32_t>(kErrStreamFailed);
    }
    KLOG_INF("RM get Send Socket succeed, usPort : %d, REZuvaze port : %d, RM sessionID : %d",
             static_cast<int>(usPort), static_cast<int>(dwPort), static_cast<int>(udwSessionNo));
    // The device's back channel names the G.711 law it takes and the
    // payload number it offered for it; the player sends in that law
    // under that number.
    ZOMA_RM_PayloadType stSend = {};
    dwRet = ZOMA_RM_GetSendPayloadType(udwSessionNo, &stSend);
    if (dwRet != 0) {
        KLOG_ERR("RM Get send payload type fail, retcode : %d, RM sessionID : %d, REZuvaze port : %d",
                 static_cast<int>(dwRet), static_cast<int>(udwSessionNo), static_cast<int>(dwPort));
        undo(false);
        return static_cast<int32_t>(kErrStreamFailed);
    }
    const uint32_t udwEncode = stSend.udwEncoding == ZOMA_RM_ENC_G711U ? REZUVAZE_VOICE_G711U : REZUVAZE_VOICE_G711A;
    if (REZuvaze_SetVoiceEncodeType(dwPort, udwEncode, 0, 1) != 1 ||
        REZuvaze_SetVoicePayloadType(dwPort, stSend.byPayloadType) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Set voice encode type fail, retcode : %d, RM sessionID : %d, REZuvaze port : %d",
                 static_cast<int>(udwErr), static_cast<int>(udwSessionNo), static_cast<int>(dwPort));
        undo(false);
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    KLOG_INF("Set voice encode type succeed, usPort : %d, REZuvaze port : %d, RM sessionID : %d",
             static_cast<int>(usPort), static_cast<int>(dwPort), static_cast<int>(udwSessionNo));
    if (REZuvaze_OpenVoiceService(dwPort, udwMode, udwSocket, 0, usPort, "", 0, 1) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Open Voice Service fail, retcode : %d, RM sessionID : %d, REZuvaze port : %d",
                 static_cast<int>(udwErr), static_cast<int>(udwSessionNo), static_cast<int>(dwPort));
        undo(false);
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    if (udwMode == kVoiceModeInput || udwMode == kVoiceModeTalk) {
        dwRet = openSound();
        if (dwRet != 0) {
            KLOG_ERR("play sound failed, retcode : %d", static_cast<int>(dwRet));
            undo(true);
            return dwRet;
        }
    }
    if (udwMode == kVoiceModeMic || udwMode == kVoiceModeTalk) {
        if (REZuvaze_MicSwitch(dwPort, 0) != 1) {
            KLOG_ERR("Open mic failed, retcode:%d,port:%d,playHandle:%p", static_cast<int>(REZuvaze_GetLastError()),
                     static_cast<int>(dwPort), static_cast<void *>(this));
        }
        if (REZuvaze_SetMicVolume(dwPort, 255) != 1) {
            KLOG_ERR("set mic volume failed, retcode:%d,port:%d,playHandle:%p",
                     static_cast<int>(REZuvaze_GetLastError()), static_cast<int>(dwPort), static_cast<void *>(this));
        }
    }
    KLOG_INF("Open Voice Service succeed, usPort : %d, REZuvaze port : %d, RM sessionID : %d",
             static_cast<int>(usPort), static_cast<int>(dwPort), static_cast<int>(udwSessionNo));
    setMediaKind(kMediaVoiceTalk);
    return 0;
}

int32_t CNetMedia::inputVoiceData(const uint8_t *pData, uint32_t udwLen, const uint32_t *adwParam)
{
    uint32_t adwWords[3] = {};
    if (adwParam != nullptr) {
        memcpy(adwWords, adwParam, sizeof(adwWords));
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_InputVoiceData(dwPort, pData, udwLen, adwWords) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Input voice data fail, retcode : %d, REZuvaze port : %d, playHandle : %p", static_cast<int>(udwErr),
                 static_cast<int>(dwPort), static_cast<void *>(this));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    KLOG_INF("Input voice data succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

// ---------------------------------------------------------------- local files

int32_t CNetMedia::openMediaFile(const char *pszFile)
{
    int32_t dwPort = 0;
    if (REZuvaze_GetPort(&dwPort) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Alloc port fail, retcode : %d", static_cast<int>(udwErr));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    m_dwPlayerPort.store(dwPort);
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_OpenFile(dwPort, pszFile),
                                   "Open media file fialed, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet != 0) {
        freePort();
        return dwRet;
    }
    KLOG_INF("Open media file succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::startPlayMediaFile(uintptr_t hPlayWnd)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (dwPort == 0) {
        // The port went back with an earlier failed start.
        KLOG_ERR("Start play media file fialed, retcode : %d, REZuvaze port : %d, playHandle : %p",
                 static_cast<int>(REZUVAZE_ERR_PORT), 0, static_cast<void *>(this));
        return static_cast<int32_t>(mapPlayerError(REZUVAZE_ERR_PORT));
    }
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_Play(dwPort, hPlayWnd),
                                   "Start play media file fialed, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet != 0) {
        REZuvaze_CloseFile(dwPort);
        freePort();
        return dwRet;
    }
    setPlayWnd(hPlayWnd);
    KLOG_INF("Start play media file succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::getMediaFileTime(uint32_t *pudwTotalTime)
{
    return KV_PLAYER_CALL(REZuvaze_GetFileTotalTime(m_dwPlayerPort.load(), pudwTotalTime),
                          "Get file total file time fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

#undef KV_PLAYER_CALL

}  // namespace ns_Velkit
