// Steering a running session (pause, resume, positions, speeds, single
// frames), HLS playlists, downloads, and the player's statistics, local
// recording, capture and picture controls of the session's port.
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "common/base/korval_errors.h"
#include "src/media/NetMedia.h"
#include "src/media/media_callbacks.h"
#include "src/media/media_libs.h"
#include "src/media/play_speed.h"

namespace ns_Velkit {

namespace {

// A player time this far (ten 365-day years) past the begin time counts
// from 1900-01-01; adding this modulo 2^32 brings it to 1970.
constexpr int64_t kTenYears = 315360000;
constexpr uint32_t k1900To1970 = 0x7C558180u;
constexpr uint32_t kPlayerSpeedLow = 7;
constexpr uint32_t kPlayerSpeedHigh = 13;
constexpr uint32_t kTimeNotKnown = 0xFFFFFFFFu;

constexpr PlaySpeedPair makeRelayRow(uint32_t i)
{
    return i <= 36 ? PlaySpeedPair{i, i} : PlaySpeedPair{0, 0};
}

constexpr PlaySpeedPair makePlayerRow(uint32_t i)
{
    if (i < 7) {
        return {i + 7, i};  // 7..13 -> 0..6
    }
    if (i < 14) {
        return {i - 7, i};  // 0..6 -> 7..13
    }
    return i <= 36 ? PlaySpeedPair{i, i} : PlaySpeedPair{0, 0};
}

bool relayBranch(uint32_t udwKind)
{
    return udwKind >= kMediaLiveView && udwKind <= kMediaVoiceInput;
}

bool playerBranch(uint32_t udwKind)
{
    return udwKind == kMediaLocalFile || udwKind == kMediaM3u8;
}

int32_t mappedRelay(int32_t dwRet)
{
    return static_cast<int32_t>(mapRelayError(static_cast<uint32_t>(dwRet)));
}

}  // namespace

const PlaySpeedPair PlaySpeedRelayMap[kPlaySpeedRows] = {
#define KV_ROW(i) makeRelayRow(i)
#define KV_ROWS8(b) KV_ROW(b), KV_ROW(b + 1), KV_ROW(b + 2), KV_ROW(b + 3), KV_ROW(b + 4), KV_ROW(b + 5), \
                    KV_ROW(b + 6), KV_ROW(b + 7)
    KV_ROWS8(0), KV_ROWS8(8), KV_ROWS8(16), KV_ROWS8(24), KV_ROWS8(32), KV_ROWS8(40), KV_ROWS8(48), KV_ROWS8(56),
#undef KV_ROW
};

const PlaySpeedPair PlaySpeedPlayerMap[kPlaySpeedRows] = {
#define KV_ROW(i) makePlayerRow(i)
    KV_ROWS8(0), KV_ROWS8(8), KV_ROWS8(16), KV_ROWS8(24), KV_ROWS8(32), KV_ROWS8(40), KV_ROWS8(48), KV_ROWS8(56),
#undef KV_ROW
#undef KV_ROWS8
};

bool lookupPlaySpeed(const PlaySpeedPair (&table)[kPlaySpeedRows], uint32_t udwSpeed, uint32_t &udwLibCode)
{
    for (const PlaySpeedPair &row : table) {
        if (row.udwSpeed == udwSpeed) {
            udwLibCode = row.udwLibCode;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- helpers

bool toLocalFileName(const char *pszName, char (&szOut)[kMediaFileNameSize])
{
    std::memset(szOut, 0, sizeof(szOut));
    const size_t len = std::strlen(pszName);
    std::string strBuffer(len * 4 + 8, '\0');
    if (CCommonFunc::UTF8ToMultiBytes(pszName, static_cast<uint32_t>(strBuffer.size()), &strBuffer[0]) != 0) {
        return false;
    }
    const size_t converted = strnlen(strBuffer.data(), strBuffer.size());
    if (converted == 0 || converted >= kMediaFileNameSize) {
        KLOG_ERR("File name too long, length : %u, at most : %u", static_cast<uint32_t>(converted),
                 kMediaFileNameSize - 1);
        return false;
    }
    std::memcpy(szOut, strBuffer.data(), converted);
    return true;
}

int32_t CNetMedia::wrongMode(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat)
{
    LOG_Write(LOG_LEVEL_ERR, pszFile, dwLine, pszFunction, pszFormat, static_cast<int>(getMediaKind()),
              static_cast<int>(m_dwPlayerPort.load()), static_cast<int>(streamSessionNo()),
              static_cast<void *>(this));
    return -1;
}

int32_t CNetMedia::playerCode(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat)
{
    uint32_t udwPlayerError = REZuvaze_GetLastError();
    LOG_Write(LOG_LEVEL_ERR, pszFile, dwLine, pszFunction, pszFormat, static_cast<int>(udwPlayerError),
              static_cast<int>(m_dwPlayerPort.load()), static_cast<void *>(this));
    return static_cast<int32_t>(udwPlayerError);
}

int32_t CNetMedia::logResume(int32_t dwRet, uint32_t udwSpeed, uint32_t udwTime)
{
    if (dwRet != 0) {
        KLOG_ERR("Resume fail, retcode : %d, RM sessionID : %d, playHandle : %p, speed : %d, current play time : %lld",
                 static_cast<int>(dwRet), static_cast<int>(streamSessionNo()), static_cast<void *>(this),
                 static_cast<int>(udwSpeed), static_cast<long long>(udwTime));
        return dwRet;
    }
    KLOG_INF("Resume succeed, RM sessionID : %d, playHandle : %p, speed : %d, current play time : %lld",
             static_cast<int>(streamSessionNo()), static_cast<void *>(this), static_cast<int>(udwSpeed),
             static_cast<long long>(udwTime));
    return 0;
}

int32_t CNetMedia::resumePlayer()
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_Pause(dwPort, 0) != 1) {
        return playerCode(KORVAL_FILE, __LINE__, __func__,
                          "Resume fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    KLOG_INF("Resume succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

#define KV_WRONG_MODE(fmt) wrongMode(KORVAL_FILE, __LINE__, __func__, fmt)
#define KV_PLAYER_CODE(fmt) playerCode(KORVAL_FILE, __LINE__, __func__, fmt)
#define KV_PLAYER_MAPPED(fmt) playerFailure(KORVAL_FILE, __LINE__, __func__, fmt)

// ---------------------------------------------------------------- play control

int32_t CNetMedia::pause()
{
    const uint32_t udwKind = getMediaKind();
    const int32_t dwPort = m_dwPlayerPort.load();
    if (relayBranch(udwKind)) {
        if (REZuvaze_CleanSrcMediaDataQueue(dwPort) != 1) {
            return static_cast<int32_t>(REZuvaze_GetLastError());
        }
        REZuvaze_SetPauseFlag(dwPort, 1);
        int32_t dwRet = ZOMA_RM_PauseStream(streamSessionNo());
        if (dwRet != 0) {
            KLOG_ERR("Pause fail, retcode : %d, RM sessionID : %d, playHandle : %p", static_cast<int>(dwRet),
                     static_cast<int>(streamSessionNo()), static_cast<void *>(this));
            return mappedRelay(dwRet);
        }
        KLOG_INF("Pause succeed, RM sessionID : %d, playHandle : %p", static_cast<int>(streamSessionNo()),
                 static_cast<void *>(this));
        return 0;
    }
    if (playerBranch(udwKind)) {
        if (REZuvaze_Pause(dwPort, 1) != 1) {
            return KV_PLAYER_CODE("Pause fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
        }
        KLOG_INF("Pause succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
                 static_cast<void *>(this));
        return 0;
    }
    return KV_WRONG_MODE("Pause fail,wrong play mode : %d, REZuvaze port : %d, RM sessionID : %d, playHandle : %p");
}

int32_t CNetMedia::resetSpeedState()
{
    uint32_t udwExpected = 23;
    m_udwSpeedState.compare_exchange_strong(udwExpected, kPlaySpeedNormal);
    return 0;
}

int32_t CNetMedia::play()
{
    const uint32_t udwKind = getMediaKind();
    const int32_t dwPort = m_dwPlayerPort.load();
    if (relayBranch(udwKind)) {
        REZuvaze_SetPauseFlag(dwPort, 0);
        uint32_t udwTime = 0;
        int32_t dwRet = getPlayTime(&udwTime);
        if (dwRet != 0) {
            KLOG_ERR("Get Current play time fail, retcode : %d, RM sessionID : %d, playHandle : %p",
                     static_cast<int>(dwRet), static_cast<int>(streamSessionNo()), static_cast<void *>(this));
            return dwRet;
        }
        KLOG_INF("Get Current play time succeed, RM sessionID : %d, playHandle : %p",
                 static_cast<int>(streamSessionNo()), static_cast<void *>(this));
        const uint32_t udwSpeed = m_udwSpeedState.load();
        dwRet = ZOMA_RM_PlayStreamWithTime(streamSessionNo(), udwSpeed, udwTime);
        return logResume(dwRet, udwSpeed, udwTime);
    }
    if (playerBranch(udwKind)) {
        REZuvaze_SetPauseFlag(dwPort, 0);
        return resumePlayer();
    }
    return KV_WRONG_MODE("Resume fail,wrong play mode : %d, REZuvaze port : %d, RM sessionID : %d, playHandle : %p");
}

int32_t CNetMedia::resumePlay()
{
    const uint32_t udwKind = getMediaKind();
    const int32_t dwPort = m_dwPlayerPort.load();
    if (relayBranch(udwKind)) {
        REZuvaze_SetPauseFlag(dwPort, 0);
        uint32_t udwTime = 0;
        const uint32_t udwSpeed = m_udwSpeedState.load();
        int32_t dwRet = getPlayTime(&udwTime);
        if (dwRet == 0) {
            dwRet = ZOMA_RM_PlayStreamWithTime(streamSessionNo(), udwSpeed, udwTime);
        } else {
            // No time from the player yet: recorders resume where they paused,
            // cameras from the start.
            const uint32_t udwType = m_udwDevType;
            if (udwType == 101 || udwType == 102 || udwType == 103) {
                udwTime = kTimeNotKnown;
                dwRet = ZOMA_RM_PlayStreamWithTime(streamSessionNo(), udwSpeed, udwTime);
            } else if (udwType == 501 || udwType == 1 || udwType == 2 || udwType == 3) {
                udwTime = 0;
                dwRet = ZOMA_RM_PlayStreamWithTime(streamSessionNo(), udwSpeed, udwTime);
            }
        }
        return logResume(dwRet, udwSpeed, udwTime);
    }
    if (playerBranch(udwKind)) {
        return resumePlayer();
    }
    return KV_WRONG_MODE("Resume fail,wrong play mode : %d, REZuvaze port : %d, RM sessionID : %d, playHandle : %p");
}

int32_t CNetMedia::getPlayTime(uint32_t *pudwSeconds)
{
    uint32_t udwTime = 0;
    if (REZuvaze_GetPlayTime(m_dwPlayerPort.load(), &udwTime) != 1) {
        return KV_PLAYER_MAPPED("Get play time fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    if (static_cast<int64_t>(udwTime) > m_llBeginTime.load() + kTenYears) {
        udwTime += k1900To1970;
    }
    *pudwSeconds = udwTime;
    return 0;
}

int32_t CNetMedia::setPlayTime(uint32_t udwSeconds)
{
    const uint32_t udwKind = getMediaKind();
    const int32_t dwPort = m_dwPlayerPort.load();
    if (relayBranch(udwKind)) {
        REZuvaze_SetPauseFlag(dwPort, 0);
        if (REZuvaze_CleanSrcMediaDataQueue(dwPort) != 1) {
            uint32_t udwErr = REZuvaze_GetLastError();
            KLOG_ERR("Set play time fail, retcode : %d, REZuvaze port : %d, playHandle : %p, play time  %d",
                     static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<void *>(this),
                     static_cast<int>(udwSeconds));
            return static_cast<int32_t>(udwErr);
        }
        int32_t dwRet = ZOMA_RM_SetPlayTime(streamSessionNo(), udwSeconds);
        if (dwRet != 0) {
            KLOG_ERR("Set play time fail, retcode : %d, RM sessionID : %d, playHandle : %p, play time : %d",
                     static_cast<int>(dwRet), static_cast<int>(streamSessionNo()), static_cast<void *>(this),
                     static_cast<int>(udwSeconds));
            return mappedRelay(dwRet);
        }
        KLOG_INF("Set play time succeed, RM sessionID : %d, playHandle : %p, play time : %d",
                 static_cast<int>(streamSessionNo()), static_cast<void *>(this), static_cast<int>(udwSeconds));
        return 0;
    }
    if (udwKind == kMediaLocalFile || udwKind == kMediaM3u8) {
        bool bOk = false;
        if (udwKind == kMediaLocalFile) {
            bOk = REZuvaze_SetFilePosition(dwPort, udwSeconds) == 1;
        } else {
            REZuvaze_SetPauseFlag(dwPort, 0);
            bOk = REZuvaze_UpdateCloudMedia(dwPort, nullptr, udwSeconds) == 1;
        }
        if (!bOk) {
            uint32_t udwErr = REZuvaze_GetLastError();
            KLOG_ERR("Set play time fail, retcode : %d, REZuvaze port : %d, playHandle : %p, play time  %d",
                     static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<void *>(this),
                     static_cast<int>(udwSeconds));
            return static_cast<int32_t>(udwKind == kMediaM3u8 ? mapPlayerError(udwErr) : udwErr);
        }
        KLOG_INF("Set play time succeed, REZuvaze port : %d, playHandle : %p, play time  %d",
                 static_cast<int>(dwPort), static_cast<void *>(this), static_cast<int>(udwSeconds));
        return 0;
    }
    return KV_WRONG_MODE(
        "Set play time fail,wrong play mode : %d, REZuvaze port : %d, RM sessionID : %d, playHandle : %p");
}

int32_t CNetMedia::getPlaySpeed(uint32_t *pudwSpeed)
{
    const uint32_t udwState = m_udwSpeedState.load();
    *pudwSpeed = udwState;
    uint32_t udwCode = 0;
    if (!lookupPlaySpeed(PlaySpeedRelayMap, udwState, udwCode)) {
        KLOG_ERR("Unknow speed, RM sessionID : %d, playHandle : %p, speed : %d", static_cast<int>(streamSessionNo()),
                 static_cast<void *>(this), static_cast<int>(udwState));
        return -1;
    }
    *pudwSpeed = udwCode;
    return 0;
}

int32_t CNetMedia::setPlaySpeed(uint32_t udwSpeed, uint32_t)
{
    const uint32_t udwKind = getMediaKind();
    const int32_t dwPort = m_dwPlayerPort.load();
    if (relayBranch(udwKind)) {
        REZuvaze_SetPauseFlag(dwPort, 0);
        uint32_t udwRelayCode = 0;
        if (!lookupPlaySpeed(PlaySpeedRelayMap, udwSpeed, udwRelayCode)) {
            KLOG_ERR("Unknow speed, RM sessionID : %d, playHandle : %p, speed : %d",
                     static_cast<int>(streamSessionNo()), static_cast<void *>(this), static_cast<int>(udwSpeed));
            return -1;
        }
        uint32_t udwTime = 0;
        int32_t dwRet = 0;
        if (getPlayTime(&udwTime) == 0) {
            dwRet = ZOMA_RM_PlayStreamWithTime(streamSessionNo(), udwRelayCode, udwTime);
        } else {
            dwRet = ZOMA_RM_PlayStream(streamSessionNo(), udwRelayCode);
        }
        if (dwRet != 0) {
            KLOG_ERR("Play stream with time fail, retcode : %d, RM sessionID : %d, playHandle : %p, speed : %d, "
                     "current play time : %lld",
                     static_cast<int>(dwRet), static_cast<int>(streamSessionNo()), static_cast<void *>(this),
                     static_cast<int>(udwSpeed), static_cast<long long>(udwTime));
            return mappedRelay(dwRet);
        }
        KLOG_INF("Play stream with time succeed, RM sessionID : %d, playHandle : %p, speed : %d, current play time : "
                 "%lld",
                 static_cast<int>(streamSessionNo()), static_cast<void *>(this), static_cast<int>(udwSpeed),
                 static_cast<long long>(udwTime));
    } else if (playerBranch(udwKind)) {
        REZuvaze_SetPauseFlag(dwPort, 0);
        if (udwSpeed < kPlayerSpeedLow || udwSpeed > kPlayerSpeedHigh) {
            KLOG_ERR("Unknow speed, playHandle : %p, speed : %d", static_cast<void *>(this),
                     static_cast<int>(udwSpeed));
            return -1;
        }
    } else {
        return KV_WRONG_MODE(
            "Set play speed fail, wrong play mode : %d, REZuvaze port : %d, RM sessionID : %d, playHandle : %p");
    }
    uint32_t udwPlayerCode = 0;
    if (!lookupPlaySpeed(PlaySpeedPlayerMap, udwSpeed, udwPlayerCode)) {
        KLOG_ERR("Unknow speed, playHandle : %p, speed : %d", static_cast<void *>(this), static_cast<int>(udwSpeed));
        return -1;
    }
    if (REZuvaze_SetSpeed(dwPort, udwPlayerCode) != 1) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR("Set play speed fail, retcode : %d, REZuvaze port : %d, playHandle : %p, speed : %d",
                 static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<void *>(this),
                 static_cast<int>(udwSpeed));
        return static_cast<int32_t>(udwErr);
    }
    KLOG_INF("Set play speed succeed, REZuvaze port : %d, playHandle : %p, speed : %d", static_cast<int>(dwPort),
             static_cast<void *>(this), static_cast<int>(udwSpeed));
    m_udwSpeedState.store(udwSpeed);
    return 0;
}

int32_t CNetMedia::setOneFramePlay(uint32_t udwFlag)
{
    return mappedRelay(ZOMA_RM_SetStreamOneframe(streamSessionNo(), udwFlag));
}

int32_t CNetMedia::setOneFramePlayWithTime(int64_t llSeconds)
{
    REZuvaze_SetPauseFlag(m_dwPlayerPort.load(), 0);
    return mappedRelay(ZOMA_RM_SetStreamOneframeWithTime(streamSessionNo(), static_cast<uint32_t>(llSeconds)));
}

// ---------------------------------------------------------------- HLS

int32_t CNetMedia::openM3u8(const std::string &strUrl, uintptr_t hPlayWnd, int64_t llBeginTime)
{
    m_llBeginTime.store(llBeginTime);
    int32_t dwRet = allocPort();
    if (dwRet != 0) {
        return dwRet;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    LOG_Write(LOG_LEVEL_DBG, KORVAL_FILE, __LINE__, __func__,
              "REZuvaze Alloc port succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d", getUserID(),
              static_cast<int>(getChannel()), static_cast<int>(dwPort));
    auto failWith = [&](const char *pszFormat, bool bCloseHls) {
        uint32_t udwErr = REZuvaze_GetLastError();
        KLOG_ERR(pszFormat, static_cast<int>(udwErr), getUserID(), static_cast<int>(getChannel()),
                 static_cast<int>(dwPort));
        if (bCloseHls) {
            REZuvaze_CloseHlsStream(dwPort);
        }
        freePort();
        return static_cast<int32_t>(mapPlayerError(udwErr));
    };
    if (REZuvaze_OpenHlsStream(dwPort) != 1) {
        return failWith("REZuvaze open hls stream fail, retcode : %d, deviceHandle : %p, chl : %d, REZuvaze port : %d",
                        false);
    }
    if (REZuvaze_UpdateCloudMedia(dwPort, strUrl.c_str(), static_cast<uint32_t>(llBeginTime)) != 1) {
        return failWith("REZuvaze update cloud meida play info fail, retcode : %d, deviceHandle : %p, chl : %d, "
                        "REZuvaze port : %d",
                        true);
    }
    if (hPlayWnd != 0) {
        if (REZuvaze_Play(dwPort, hPlayWnd) != 1) {
            uint32_t udwErr = REZuvaze_GetLastError();
            KLOG_ERR("REZuvaze Start play cloud media stream fail, retcode : %d, REZuvaze port : %d",
                     static_cast<int>(udwErr), static_cast<int>(dwPort));
            REZuvaze_CloseHlsStream(dwPort);
            freePort();
            return static_cast<int32_t>(mapPlayerError(udwErr));
        }
        LOG_Write(LOG_LEVEL_DBG, KORVAL_FILE, __LINE__, __func__,
                  "REZuvaze start play cloud media stream succeed, REZuvaze port : %d", static_cast<int>(dwPort));
    }
    KLOG_INF("Open openM3u8 succeed, deviceHandle : %p, chl : %d, REZuvaze port : %d, playHandle : %p", getUserID(),
             static_cast<int>(getChannel()), static_cast<int>(dwPort), static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::setUpdateM3u8Url(const char *pszUrl)
{
    if (getMediaKind() == kMediaNone) {
        return 0;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_UpdateCloudMedia(dwPort, pszUrl, 0) != 1) {
        return KV_PLAYER_MAPPED("Update cloud media url fialed, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    KLOG_INF("Update m3u8 url succeed, REZuvaze port : %d", static_cast<int>(dwPort));
    return 0;
}

// ---------------------------------------------------------------- downloads

uint32_t CNetMedia::mapDownloadSpeed(uint32_t udwDownloadSpeed)
{
    static const uint32_t kSpeeds[] = {9, 10, 11, 12, 14, 15, 16, 8, 25, 13};
    return udwDownloadSpeed < sizeof(kSpeeds) / sizeof(kSpeeds[0]) ? kSpeeds[udwDownloadSpeed] : kPlaySpeedNormal;
}

int32_t CNetMedia::downloadFile(const std::string &strUrl, uint32_t udwLinkMode, int64_t llBeginTime,
                                int64_t llEndTime, uint32_t udwDownloadSpeed, const char *pszFileName,
                                uint32_t udwFormat, uint32_t udwRelayFlags)
{
    int32_t dwRet = allocPort();
    if (dwRet != 0) {
        KLOG_ERR("Download file alloc port fail, retcode : %d,  userID : %p, chl : %d", static_cast<int>(dwRet),
                 getUserID(), static_cast<int>(getChannel()));
        return dwRet;
    }
    char szFile[kMediaFileNameSize];
    if (!toLocalFileName(pszFileName, szFile)) {
        freePort();
        return static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
    }
    dwRet = startRecord(szFile, udwFormat);
    if (dwRet != 0) {
        KLOG_ERR("Download file start record fail, retcode : %d, REZuvaze port : %d, RM ressionID : %d",
                 static_cast<int>(dwRet), static_cast<int>(m_dwPlayerPort.load()),
                 static_cast<int>(streamSessionNo()));
        freePort();
        return dwRet;
    }
    if (setPlayParseCB(nullptr, 0, nullptr) != 0) {
        KLOG_WAR("Download file set play parse callback fail,REZuvaze port : %d",
                 static_cast<int>(m_dwPlayerPort.load()));
    }
    const uint32_t udwSpeed = mapDownloadSpeed(udwDownloadSpeed);
    // Saved, not shown: the relay asks for its speed as a delivery speed.
    dwRet = startStream(strUrl, udwLinkMode, 0, llBeginTime, llEndTime, udwRelayFlags | ZOMA_RM_FLAG_SAVE, udwSpeed,
                        nullptr);
    if (dwRet != 0) {
        KLOG_ERR("Download file start stream fail, retcode : %d, REZuvaze port : %d, RM ressionID : %d",
                 static_cast<int>(dwRet), static_cast<int>(m_dwPlayerPort.load()),
                 static_cast<int>(streamSessionNo()));
        // Freeing the port ends the recording started above.
        freePort();
        return dwRet;
    }
    KLOG_INF("Download file succeed, REZuvaze port : %d, RM ressionID : %d, playHandle : %p",
             static_cast<int>(m_dwPlayerPort.load()), static_cast<int>(streamSessionNo()),
             static_cast<void *>(this));
    return 0;
}

// ---------------------------------------------------------------- recording, statistics, pictures

int32_t CNetMedia::startRecord(const char *pszFileName, uint32_t udwFormat)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_StartLocalRecord(dwPort, pszFileName, udwFormat, 0) != 1) {
        return KV_PLAYER_MAPPED("Start record fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    KLOG_INF("Start record succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::stopRecord()
{
    const int32_t dwPort = m_dwPlayerPort.load();
    if (REZuvaze_StopLocalRecord(dwPort) != 1) {
        return KV_PLAYER_MAPPED("Stop record fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    KLOG_INF("Stop record succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::getBitRate(uint32_t *pudwBitRate)
{
    if (REZuvaze_GetBitRate(m_dwPlayerPort.load(), pudwBitRate) != 1) {
        return KV_PLAYER_MAPPED("Get bit rate fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::getFrameRate(uint32_t *pudwFrameRate)
{
    if (REZuvaze_GetFrameRate(m_dwPlayerPort.load(), pudwFrameRate) != 1) {
        return KV_PLAYER_MAPPED("Get frame rate fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::getVideoCode(uint32_t *pudwCode)
{
    uint32_t udwType = 0;
    if (REZuvaze_GetVideoEncodeType(m_dwPlayerPort.load(), &udwType, 0) != 1) {
        return KV_PLAYER_MAPPED("Get video encode type fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    *pudwCode = convertPlayerFrameType(udwType);
    return 0;
}

int32_t CNetMedia::getPicSize(uint32_t *pudwWidth, uint32_t *pudwHeight)
{
    if (REZuvaze_GetPictureSize(m_dwPlayerPort.load(), pudwWidth, pudwHeight) != 1) {
        return KV_PLAYER_MAPPED("Get resolution fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::getLostPacketRate(uint32_t *pudwReceived, uint32_t *pudwLost)
{
    if (REZuvaze_GetPacketCount(m_dwPlayerPort.load(), pudwReceived, pudwLost) != 1) {
        return KV_PLAYER_MAPPED("Get lost packet rate fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::resetLostPacketRate()
{
    if (REZuvaze_ResetPacketCount(m_dwPlayerPort.load()) != 1) {
        return KV_PLAYER_MAPPED("Reset lost packet rate fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::capturePicture(const char *pszFileName, uint32_t udwMode)
{
    char szFile[kMediaFileNameSize];
    if (!toLocalFileName(pszFileName, szFile)) {
        return static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
    }
    if (REZuvaze_Capture(m_dwPlayerPort.load(), szFile, udwMode, 0) != 1) {
        return KV_PLAYER_MAPPED("SnatchOnce fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::renderScale(uint32_t udwScale)
{
    if (REZuvaze_RenderScale(m_dwPlayerPort.load(), m_hPlayWnd, udwScale) != 1) {
        return KV_PLAYER_MAPPED("Render scale fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

namespace {

// SDK maxima of the five values and the player's; the player keeps the
// third and fourth crosswise.
constexpr int32_t kEffectSdkMax[5] = {255, 255, 255, 255, 10};
constexpr int32_t kEffectPlayerMax[5] = {199, 199, 359, 359, 99};
constexpr int kEffectPlayerField[5] = {0, 1, 3, 2, 4};

}  // namespace

int32_t CNetMedia::getVideoEffect(int32_t adwValues[5])
{
    uint32_t audwPlayer[5] = {};
    if (REZuvaze_GetVideoAdjust(m_dwPlayerPort.load(), audwPlayer) != 1) {
        return KV_PLAYER_MAPPED("Get video adjust fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    for (int i = 0; i < 5; ++i) {
        const uint32_t p = audwPlayer[kEffectPlayerField[i]];
        const uint32_t udwScaled = i == 4 ? p * 100u / 99u
                                          : p * 10u * static_cast<uint32_t>(kEffectSdkMax[i]) /
                                                static_cast<uint32_t>(kEffectPlayerMax[i]);
        adwValues[i] = static_cast<int32_t>(roundDiv10(static_cast<int32_t>(udwScaled)));
    }
    return 0;
}

int32_t CNetMedia::setVideoEffect(const int32_t adwValues[5])
{
    uint32_t audwPlayer[5] = {};
    for (int i = 0; i < 5; ++i) {
        const int32_t v = adwValues[i];
        int32_t p = 0;
        if (v < 0) {
            p = 0;
        } else if (v > kEffectSdkMax[i]) {
            p = kEffectPlayerMax[i];
        } else {
            p = v * kEffectPlayerMax[i] / kEffectSdkMax[i];
        }
        audwPlayer[kEffectPlayerField[i]] = static_cast<uint32_t>(p);
    }
    if (REZuvaze_SetVideoAdjust(m_dwPlayerPort.load(), 1, audwPlayer) != 1) {
        return KV_PLAYER_MAPPED("Set video adjust fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::setDigitalZoom(uintptr_t hWnd, const int32_t aRect[4])
{
    if (REZuvaze_DigitalZoom(m_dwPlayerPort.load(), hWnd, aRect) != 1) {
        return KV_PLAYER_MAPPED("Set Digital Zoom fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::closeDigitalZoom(uintptr_t hWnd)
{
    if (REZuvaze_DigitalZoom(m_dwPlayerPort.load(), hWnd, nullptr) != 1) {
        return KV_PLAYER_MAPPED("Close digital zoom fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::setNetAdjustParam(uint32_t udwFirst, uint32_t udwSecond)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    int32_t dwRet = REZuvaze_SetNetAdjustParam(dwPort, udwFirst, udwSecond);
    if (dwRet != 1) {
        KLOG_ERR("Set Net Adjust Param fail, retcode : %d, Port : %d", static_cast<int>(dwRet),
                 static_cast<int>(dwPort));
        return static_cast<int32_t>(mapPlayerError(REZuvaze_GetLastError()));
    }
    return 0;
}

}  // namespace ns_Velkit
