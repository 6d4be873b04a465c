// A play session (live view, playback, download, voice, local file, M3U8).
// Its address is the play handle; the session is kept alive by the
// reference the play-handle registry holds and by the references that
// lookups take.
//
// The opening export sets most fields before it registers the session; the
// fields that the media layers' threads read while the stream runs (kind,
// player port, stream source and number) are atomic words.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "base/velkit_def.h"

namespace ns_Velkit {

// Kinds of a session.
enum MediaKind : uint32_t {
    kMediaLocalFile = 0,
    kMediaLiveView = 1,
    kMediaPlayback = 2,
    kMediaDownload = 3,
    kMediaVoiceTalk = 4,
    kMediaVoiceInput = 5,
    kMediaM3u8 = 6,
    kMediaNone = 255,
};

// Where the session's stream comes from.
enum StreamSource : uint32_t {
    kStreamFromRelay = 0,
    kStreamFromRtmp = 1,
};

constexpr uint32_t kPlaySpeedNormal = 9;
constexpr uint32_t kSessionIdSize = 64;

class CNetMedia : public CRefObject {
public:
    CNetMedia() = default;
    // A session of a device's channel.
    CNetMedia(void *lpUserID, uint32_t udwChannel) : m_lpUserID(lpUserID), m_udwChannel(udwChannel) {}
    ~CNetMedia() override;

    // ---- plain accessors of the opening exports
    void setDevType(uint32_t udwType) { m_udwDevType = udwType; }
    uint32_t getDevType() const { return m_udwDevType; }
    void setUserID(void *lpUserID) { m_lpUserID.store(lpUserID); }
    void *getUserID() const { return m_lpUserID.load(); }
    void setChannel(uint32_t udwChannel) { m_udwChannel.store(udwChannel); }
    uint32_t getChannel() const { return m_udwChannel.load(); }
    void setMediaKind(uint32_t udwKind) { m_udwKind.store(udwKind); }
    uint32_t getMediaKind() const { return m_udwKind.load(); }
    void setPlayWnd(uintptr_t hWnd) { m_hPlayWnd = hWnd; }
    uintptr_t getPlayWnd() const { return m_hPlayWnd; }
    void setCloudStream(uint32_t udwCloud) { m_udwCloudStream = udwCloud; }
    uint32_t getCloudStream() const { return m_udwCloudStream; }
    void setCloudHandle(void *lpHandle) { m_lpCloudHandle.store(lpHandle); }
    void *getCloudHandle() const { return m_lpCloudHandle.load(); }
    void setCloudLiveID(const std::string &strID);
    std::string getCloudLiveID();
    void setCloudPullID(const std::string &strID);
    std::string getCloudPullID();
    std::string getSessionID();
    void setBroadcastGroupID(uint32_t udwID) { m_udwBroadcastGroup = udwID; }
    uint32_t getBroadcastGroupID() const { return m_udwBroadcastGroup; }
    void setPlaybackOption(uint32_t udwOption) { m_udwPlaybackOption = udwOption; }
    void setFastStart(uint32_t udwFast) { m_udwFastStart = udwFast; }
    void setVoiceInputOption(uint32_t udwOption) { m_udwVoiceInputOption = udwOption; }
    uint32_t getSpeedState() const { return m_udwSpeedState.load(); }
    uint32_t getDisplay() const { return m_udwDisplay; }
    uint32_t getCBType() const { return m_udwCBType; }
    int64_t getBeginTime() const { return m_llBeginTime.load(); }
    uint32_t getInputMode() const { return m_udwInputMode.load(); }

    // ---- the stream the session has open
    int32_t getPlayerPort() const { return m_dwPlayerPort.load(); }
    // The stream session number when the stream comes from udwSource, else -1.
    int64_t getStreamSessionNo(uint32_t udwSource) const;
    // Recorded by the stream opening once a relay or RTMP session runs.
    void setStreamSession(uint32_t udwSource, uint32_t udwSessionNo);

    // ---- player port of the session (0 or a player error mapped)
    int32_t allocPort();
    void freePort();

    // ---- closing by kind (0, -1 or a mapped code)
    virtual int32_t closeMedia();
    int32_t closeMediaRtPath(std::string &strPath);
    int32_t stopStream();
    int32_t closeUrl();
    int32_t closeUrlRtPath(std::string &strPath);
    int32_t closeUrlForVoiceCom();
    int32_t stopPlayMediaFile();
    int32_t closeUrlForM3u8Play();
    int32_t closeSound();

    // A new dynamic password for the session's relay stream (0, or 102).
    virtual int32_t setDynamicPasswd(const std::string &strPassword);

protected:
    // The player's last error read at once after a failed call, logged with
    // the port and returned mapped.
    int32_t playerFailure(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat);

    // Fields in the order of the session record.
    uintptr_t m_hPlayWnd = 0;
    std::atomic<uint32_t> m_udwInputMode{0};
    std::atomic<void *> m_lpUserID{nullptr};
    std::atomic<void *> m_lpCloudHandle{nullptr};
    std::atomic<uint32_t> m_udwChannel{0};
    uint32_t m_udwBroadcastGroup = 0;
    std::atomic<uint32_t> m_udwKind{kMediaNone};
    std::atomic<uint32_t> m_udwSpeedState{kPlaySpeedNormal};
    std::atomic<int64_t> m_llBeginTime{0};
    std::atomic<int32_t> m_dwPlayerPort{0};
    std::atomic<uint32_t> m_udwStreamSource{kStreamFromRelay};
    std::atomic<uint32_t> m_udwStreamSessionNo{0};
    char m_szSessionID[kSessionIdSize] = {};
    uint32_t m_udwCloudStream = 0;
    std::mutex m_cloudMutex;  // the two cloud strings
    std::string m_strCloudLiveID;
    std::string m_strCloudPullID;
    uint32_t m_udwPlaybackOption = 0;
    uint32_t m_udwDevType = 0xFFFF;
    uint32_t m_udwVoiceInputOption = 1;
    uint32_t m_udwDisplay = 1;
    uint32_t m_udwCBType = 255;
    uint32_t m_udwFastStart = 0;
};

}  // namespace ns_Velkit
