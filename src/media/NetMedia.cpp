/*
 * Closes a play session and keeps the small state that its opening, its callbacks and its close
 * share. closeMedia() and closeMediaRtPath() pick a close by the session's kind, and each close
 * stops the stream or file, gives the player port back through freePort() and sets the kind to
 * kMediaNone. That kind marks a session as closed, so it is set only after the steps that still
 * depend on it. An atomic opening state decides whether the opening export or a remover does the
 * closing. Player errors are mapped to SDK codes before they are returned.
 */
#include "src/media/NetMedia.h"

#include <cstdio>
#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "platform/rtmp/rivaru.h"
#include "common/base/korval_errors.h"
#include "src/media/media_libs.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kRecordPathMax = 1024;

}  // namespace

// Clears the session's own fields only. m_dwPlayerPort is not given back here, so freePort() must
// have run before the last reference goes.
CNetMedia::~CNetMedia()
{
    // The session was closed before its last reference went: nothing of the
    // media layers is released here.
    m_hPlayWnd = 0;
    m_lpUserID.store(nullptr);
    for (MediaCallBackPair &pair : m_aCallBacks) {
        pair.set(nullptr, nullptr);
        pair.setV30(nullptr, nullptr);
    }
    m_pfnStreamVideo = nullptr;
    m_pfnStreamAudio = nullptr;
    m_pStreamUser = nullptr;
}

// The display flag, type, functions and user data are plain fields without a lock, so they must be
// filled before another thread can read them. The casts drop the callbacks' signatures; each
// pointer has to be cast back to its real type before it is called.
void CNetMedia::setStreamDataCB(const StreamDataCBInfo &stInfo)
{
    m_udwDisplay = stInfo.bDisplay;
    m_udwCBType = stInfo.dwCBType;
    m_pfnStreamVideo = reinterpret_cast<MediaCallBackFn>(stInfo.cbVideoCallBack);
    m_pfnStreamAudio = reinterpret_cast<MediaCallBackFn>(stInfo.cbAudioCallBack);
    m_pStreamUser = stInfo.lpUserData;
}

void CNetMedia::setCloudLiveID(const std::string &strID)
{
    std::lock_guard<std::mutex> lock(m_cloudMutex);
    m_strCloudLiveID = strID;
}

std::string CNetMedia::getCloudLiveID()
{
    // The returned copy is made while the lock is held, so a concurrent set cannot change the
    // string halfway through. One mutex serves both cloud strings.
    std::lock_guard<std::mutex> lock(m_cloudMutex);
    return m_strCloudLiveID;
}

void CNetMedia::setCloudPullID(const std::string &strID)
{
    std::lock_guard<std::mutex> lock(m_cloudMutex);
    m_strCloudPullID = strID;
}

std::string CNetMedia::getCloudPullID()
{
    std::lock_guard<std::mutex> lock(m_cloudMutex);
    return m_strCloudPullID;
}

std::string CNetMedia::getSessionID()
{
    // The length is bounded by the array, so an ID that fills all 64 bytes without a terminator is
    // not read past its end.
    return std::string(m_szSessionID, strnlen(m_szSessionID, sizeof(m_szSessionID)));
}

// The result is wider than the session number so that -1 stays distinct from every number:
// 0xFFFFFFFF comes back as 4294967295. A relay session (source 0) asked for with source 1 gives
// -1.
int64_t CNetMedia::getStreamSessionNo(uint32_t udwSource) const
{
    if (m_udwStreamSource.load() != udwSource) {
        return -1;
    }
    return streamSessionNo();
}

void CNetMedia::setStreamSession(uint32_t udwSource, uint32_t udwSessionNo)
{
    m_udwStreamSource.store(udwSource);
    setStreamSessionNo(udwSessionNo);
}

// pszFormat must take the error code, the port and the handle, in that order (%d, %d, %p). The
// error is fetched before the logging, so nothing in between can replace it.
int32_t CNetMedia::playerFailure(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat)
{
    uint32_t udwPlayerError = REZuvaze_GetLastError();
    LOG_Write(LOG_LEVEL_ERR, pszFile, dwLine, pszFunction, pszFormat, static_cast<int>(udwPlayerError),
              static_cast<int>(m_dwPlayerPort.load()), static_cast<void *>(this));
    return static_cast<int32_t>(mapPlayerError(udwPlayerError));
}

// ---------------------------------------------------------------- port

int32_t CNetMedia::allocPort()
{
    int32_t dwPort = 0;
    // On failure m_dwPlayerPort keeps its former value; only a port really obtained is stored.
    if (REZuvaze_GetPort(&dwPort) != 1) {
        uint32_t udwPlayerError = REZuvaze_GetLastError();
        KLOG_ERR("REZuvaze Alloc port fail, retcode : %d, deviceHandle : %p, chl : %d", static_cast<int>(udwPlayerError),
                 getUserID(), static_cast<int>(getChannel()));
        return static_cast<int32_t>(mapPlayerError(udwPlayerError));
    }
    m_dwPlayerPort.store(dwPort);
    return 0;
}

void CNetMedia::freePort()
{
    // Port 0 is no port: a session whose port was given back never names
    // a number the player may since have handed to another session.
    int32_t dwPort = 0;
    {
        std::unique_lock<std::shared_mutex> lock(m_portLock);
        // The exchange lets one caller alone take the number: a second or concurrent call finds 0
        // and frees nothing. The player is called after the lock is released.
        dwPort = m_dwPlayerPort.exchange(0);
    }
    if (dwPort != 0) {
        REZuvaze_FreePort(dwPort);
    }
}

// ---------------------------------------------------------------- closing

bool CNetMedia::finishOpening()
{
    uint32_t udwExpected = kOpeningUnderWay;
    // A failed exchange loads the actual state into udwExpected. Under way becomes done and gives
    // true, already done gives true as well, and removed stays removed and gives false, which
    // tells the export to close what it opened.
    return m_udwOpening.compare_exchange_strong(udwExpected, kOpeningDone) || udwExpected == kOpeningDone;
}

bool CNetMedia::removeForClosing()
{
    // The state becomes removed whatever it was, so of several removals at most one gets true. A
    // removal while the opening is under way gets false, and the export's finishOpening() then
    // fails.
    return m_udwOpening.exchange(kOpeningRemoved) == kOpeningDone;
}

int32_t CNetMedia::closeMedia()
{
    switch (getMediaKind()) {
    case kMediaLocalFile:
        return stopPlayMediaFile();
    case kMediaLiveView:
    case kMediaPlayback:
    case kMediaDownload:
        return closeUrl();
    case kMediaVoiceTalk:
    case kMediaVoiceInput:
        return closeUrlForVoiceCom();
    case kMediaM3u8:
        return closeUrlForM3u8Play();
    default:
        setMediaKind(kMediaNone);
        return -1;
    }
}

// Must be asked before closeMedia(), which resets the kind and so turns the answer into -1.
int64_t CNetMedia::relaySessionOfClose() const
{
    switch (getMediaKind()) {
    case kMediaLiveView:
    case kMediaPlayback:
    case kMediaDownload:
        return m_udwCloudStream == 0 ? static_cast<int64_t>(streamSessionNo()) : -1;
    case kMediaVoiceTalk:
    case kMediaVoiceInput:
        return streamSessionNo();
    default:
        return -1;
    }
}

int32_t CNetMedia::closeMediaRtPath(std::string &strPath)
{
    switch (getMediaKind()) {
    case kMediaLocalFile:
        return stopPlayMediaFile();
    case kMediaLiveView:
    case kMediaPlayback:
    case kMediaDownload:
        return closeUrlRtPath(strPath);
    case kMediaVoiceTalk:
    case kMediaVoiceInput:
        return closeUrlForVoiceCom();
    case kMediaM3u8:
        // No file of its own to name, but its stream and port must go.
        return closeUrlForM3u8Play();
    default:
        setMediaKind(kMediaNone);
        return -1;
    }
}

int32_t CNetMedia::stopStream()
{
    if (getMediaKind() == kMediaNone) {
        return 0;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    KLOG_INF("Close Url succeed, REZuvaze port : %d, RM session ID : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<int>(streamSessionNo()), static_cast<void *>(this));
    if (m_udwCloudStream == 0) {
        ZOMA_RM_StopStream(streamSessionNo());
    } else {
        RIVaru_StopStream(streamSessionNo());
    }
    // Has to come before the kind is reset, because a failed recording is noted only while the
    // kind is still kMediaDownload.
    endLocalRecord(dwPort);
    if (m_udwInputMode.load() == 1) {
        REZuvaze_CloseInputStream(dwPort);
    } else {
        REZuvaze_CloseNetStream(dwPort);
    }
    // The port is still held at this point; closeUrl() gives it back afterwards.
    setMediaKind(kMediaNone);
    return 0;
}

void CNetMedia::endLocalRecord(int32_t dwPort)
{
    // The recording is stopped for every kind, but the player's error is looked at only when that
    // stop failed on a download.
    if (REZuvaze_StopLocalRecord(dwPort) == 1 || getMediaKind() != kMediaDownload) {
        return;
    }
    // A recording that ended with its stream is no fault; one whose file
    // failed, now or before, is the download's. Another kind's recording
    // answers through its own stop.
    const uint32_t udwError = REZuvaze_GetLastError();
    if (udwError == REZUVAZE_ERR_STATE) {
        return;
    }
    KLOG_ERR("Download file not written whole, retcode : %d, REZuvaze port : %d, playHandle : %p",
             static_cast<int>(udwError), static_cast<int>(dwPort), static_cast<void *>(this));
    // Kept in its own field so that downloadFault() can still report it once the kind and port are
    // gone.
    m_dwDownloadFault.store(static_cast<int32_t>(mapPlayerError(udwError)));
}

int32_t CNetMedia::closeUrl()
{
    int32_t dwRet = stopStream();
    if (dwRet != 0) {
        KLOG_WAR("closeUrl Fail, Port : %d", static_cast<int>(m_dwPlayerPort.load()));
    }
    freePort();
    return dwRet;
}

// Closes the stream and hands back the path of its recording. A result of -1 means only that no
// path was obtained: the close has been carried out all the same, and strPath is left as it was. A
// closed session gives 0, also without touching strPath.
int32_t CNetMedia::closeUrlRtPath(std::string &strPath)
{
    if (getMediaKind() == kMediaNone) {
        return 0;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    KLOG_INF("Close Url succeed, REZuvaze port : %d, RM session ID : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<int>(streamSessionNo()), static_cast<void *>(this));
    ZOMA_RM_StopStream(streamSessionNo());
    endLocalRecord(dwPort);
    KLOG_INF("Close Url succeed, REZuvaze port : %d, RM session ID : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<int>(streamSessionNo()), static_cast<void *>(this));
    char szPath[kRecordPathMax] = {};
    // Asked after the recording has ended but before freePort(), since the player may hand a freed
    // port number to another session.
    const bool bGotPath = REZuvaze_GetRecordPath(dwPort, szPath, sizeof(szPath)) == 1;
    if (bGotPath) {
        strPath = szPath;
    }
    if (m_udwInputMode.load() == 1) {
        REZuvaze_CloseInputStream(dwPort);
    } else {
        REZuvaze_CloseNetStream(dwPort);
    }
    freePort();
    setMediaKind(kMediaNone);
    return bGotPath ? 0 : -1;
}

int32_t CNetMedia::closeSound()
{
    if (REZuvaze_CloseSound(m_dwPlayerPort.load()) != 1) {
        return playerFailure(KORVAL_FILE, __LINE__, __func__,
                             "Close sound fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

int32_t CNetMedia::closeUrlForVoiceCom()
{
    if (getMediaKind() == kMediaNone) {
        return 0;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    KLOG_INF("Close Url for voice communication succeed, REZuvaze port : %d, RM session ID : %d, playHandle : %p",
             static_cast<int>(dwPort), static_cast<int>(streamSessionNo()), static_cast<void *>(this));
    // The result is ignored on purpose of the close going on: a sound failure is logged, and the
    // stream, voice service and port are still released.
    closeSound();
    ZOMA_RM_StopStream(streamSessionNo());
    REZuvaze_CloseVoiceService(dwPort);
    freePort();
    setMediaKind(kMediaNone);
    return 0;
}

int32_t CNetMedia::stopPlayMediaFile()
{
    const int32_t dwPort = m_dwPlayerPort.load();
    // A file opened but never started still holds its port and its file; a
    // failed start (a window that cannot be drawn) gave both back already.
    if (dwPort == 0) {
        setMediaKind(kMediaNone);
        return 0;
    }
    // On failure the kind and port stay as they are, so the session still counts as open and the
    // close can be called again.
    if (REZuvaze_CloseFile(dwPort) != 1) {
        return playerFailure(KORVAL_FILE, __LINE__, __func__,
                             "Stop play media file fialed, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    freePort();
    setMediaKind(kMediaNone);
    KLOG_INF("Stop play media file succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::closeUrlForM3u8Play()
{
    if (getMediaKind() == kMediaNone) {
        return 0;
    }
    const int32_t dwPort = m_dwPlayerPort.load();
    // As with a local file, a failed close returns early and keeps both kind and port.
    if (REZuvaze_CloseHlsStream(dwPort) != 1) {
        return playerFailure(KORVAL_FILE, __LINE__, __func__,
                             "Stop play media file fialed, retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    freePort();
    setMediaKind(kMediaNone);
    KLOG_INF("Stop play media m3u8 succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
             static_cast<void *>(this));
    return 0;
}

int32_t CNetMedia::setDynamicPasswd(const std::string &strPassword)
{
    // A stream of the RTMP layer takes no relay password, so the call succeeds without doing
    // anything.
    if (m_udwCloudStream != 0) {
        return 0;
    }
    const uint32_t udwSessionNo = streamSessionNo();
    int32_t dwRet = ZOMA_RM_SetPassword(udwSessionNo, strPassword.c_str());
    if (dwRet != 0) {
        KLOG_ERR("RM set password fail, retcode : %d, RM sessionID : %d", static_cast<int>(dwRet),
                 static_cast<int>(udwSessionNo));
        // Any relay failure comes back as this one code; the relay's own code appears only in the
        // log line.
        return static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
    }
    return 0;
}

}  // namespace ns_Velkit
