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
#include <shared_mutex>
#include <string>

#include "common/bp/velkit_def.h"

struct StreamDataCBInfo;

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

// Transports of CNetMedia::openUrl.
enum LinkMode : uint32_t {
    kLinkUdp = 0,
    kLinkTcp = 1,
};

// File names reach the player in the local encoding, in at most 259 bytes.
// A name is never cut (that would write another file than the one asked
// for): false, nothing written, when it cannot be converted or does not fit.
constexpr uint32_t kMediaFileNameSize = 260;
bool toLocalFileName(const char *pszName, char (&szOut)[kMediaFileNameSize]);

// A user function of any of the media callback types.
using MediaCallBackFn = void (*)();

// The user callbacks a session keeps, one pair per kind.
enum MediaCallBackKind : uint32_t {
    kCbPlayData,
    kCbParseVideo,
    kCbDecodeVideo,  // with the decode video V30 function, one user-data word for both
    kCbParseAudio,
    kCbDecodeAudio,
    kCbDisplay,
    kCbParseVoice,
    kCbIva,
    kCbKindCount,
};

// A user function (two for the decode-video kind) and its user data. The
// player's threads read them at every call while an export may replace
// them; a reader never gets a function with the user data of another
// installation. Readers take no lock.
class MediaCallBackPair {
public:
    struct View {
        MediaCallBackFn pfn = nullptr;
        MediaCallBackFn pfnV30 = nullptr;
        void *pUser = nullptr;
    };
    void set(MediaCallBackFn pfn, void *pUser);
    void setV30(MediaCallBackFn pfnV30, void *pUser);
    View read() const;

private:
    template <typename Write>
    void write(Write &&write);

    std::mutex m_writers;
    std::atomic<uint32_t> m_udwSeq{0};  // odd while a writer is at work
    std::atomic<MediaCallBackFn> m_pfn{nullptr};
    std::atomic<MediaCallBackFn> m_pfnV30{nullptr};
    std::atomic<void *> m_pUser{nullptr};
};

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
    // Copies the caller's stream callback record (bDisplay, type, the video
    // and audio callbacks, user data).
    void setStreamDataCB(const StreamDataCBInfo &stInfo);

    // ---- the opening export's part. From its registration until its
    // opening export has finished with it, a session belongs to that export:
    // its handle is not the application's yet, and a removal meanwhile (the
    // logout of its device) leaves the closing to the export, which closes
    // what it opened and fails. Sessions registered only once open start open.
    void beginOpening() { m_udwOpening.store(kOpeningUnderWay); }
    // The export is done: true, or false when a removal came first.
    bool finishOpening();
    // Out of the registry (under its write lock): true when the session was
    // open and the remover closes it, false while its export still opens it.
    bool removeForClosing();
    bool isOpening() const { return m_udwOpening.load() == kOpeningUnderWay; }

    // ---- the stream the session has open
    int32_t getPlayerPort() const { return m_dwPlayerPort.load(); }
    // The stream session number when the stream comes from udwSource, else -1.
    int64_t getStreamSessionNo(uint32_t udwSource) const;
    // Recorded by the stream opening once a relay or RTMP session runs.
    void setStreamSession(uint32_t udwSource, uint32_t udwSessionNo);

    // ---- player port of the session (0 or a player error mapped)
    int32_t allocPort();
    void freePort();

    // ---- opening a stream into the player port (0, -1 or an SDK code).
    // pfnDecodeVideo is a decode-video user callback, or null.
    int32_t openUrl(const std::string &strUrl, uint32_t udwLinkMode, uintptr_t hPlayWnd, int64_t llBeginTime,
                    int64_t llEndTime, uint32_t udwRelayFlags, uint32_t udwPlaySpeed, MediaCallBackFn pfnDecodeVideo);
    int32_t startStream(const std::string &strUrl, uint32_t udwLinkMode, uintptr_t hPlayWnd, int64_t llBeginTime,
                        int64_t llEndTime, uint32_t udwRelayFlags, uint32_t udwPlaySpeed,
                        MediaCallBackFn pfnDecodeVideo);
    int32_t setPayloadType();
    int32_t setAudioInfo();
    int32_t setPictureFluency(uint32_t udwFluency);
    int32_t applyStreamVideoCB();
    int32_t applyStreamAudioCB();

    // ---- user callbacks: a null function removes the kind's callback
    int32_t setPlayDataCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t setPlayParseCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t setPlayDecodeVideoCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t setPlayDecodeVideoCB_V30(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t setPlayParseAudioCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t setPlayDecodeAudioCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t setDisplayCB(MediaCallBackFn pfn, void *pUser);
    int32_t setParseVoiceDataCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser);
    int32_t SetPlayIvaDataCB(MediaCallBackFn pfn, void *pUser);
    int32_t setVideoCallbackMode(uint32_t udwMode);
    MediaCallBackPair::View callBack(MediaCallBackKind eKind) const { return m_aCallBacks[eKind].read(); }

    // ---- closing by kind (0, -1 or a mapped code)
    virtual int32_t closeMedia();
    // The relay session closeMedia() stops, or -1 when it stops none (a
    // kind without one, a stream of the RTMP layer, a closed session).
    int64_t relaySessionOfClose() const;
    int32_t closeMediaRtPath(std::string &strPath);
    int32_t stopStream();
    int32_t closeUrl();
    int32_t closeUrlRtPath(std::string &strPath);
    int32_t closeUrlForVoiceCom();
    int32_t stopPlayMediaFile();
    int32_t closeUrlForM3u8Play();
    int32_t closeSound();
    // A download's file that its close found not written whole (a write,
    // its index or its close failed, or it no longer stands at its path):
    // the mapped code; 0 when it was, or the session is no download.
    int32_t downloadFault() const { return m_dwDownloadFault.load(); }

    // A new dynamic password for the session's relay stream (0, or 102).
    virtual int32_t setDynamicPasswd(const std::string &strPassword);

    // ---- play control: the relay and the player for kinds 1 to 5, the
    // player alone for kinds 0 and 6; -1 for a closed session
    int32_t play();
    int32_t pause();
    int32_t resumePlay();
    int32_t getPlayTime(uint32_t *pudwSeconds);
    int32_t setPlayTime(uint32_t udwSeconds);
    int32_t getPlaySpeed(uint32_t *pudwSpeed);
    int32_t setPlaySpeed(uint32_t udwSpeed, uint32_t udwReserved = 1);
    int32_t resetSpeedState();
    int32_t setOneFramePlay(uint32_t udwFlag);
    int32_t setOneFramePlayWithTime(int64_t llSeconds);

    // ---- an HLS playlist played by the player alone (kind 6)
    int32_t openM3u8(const std::string &strUrl, uintptr_t hPlayWnd, int64_t llBeginTime);
    int32_t setUpdateM3u8Url(const char *pszUrl);

    // ---- a recording into a local file (kind 3)
    int32_t downloadFile(const std::string &strUrl, uint32_t udwLinkMode, int64_t llBeginTime, int64_t llEndTime,
                         uint32_t udwDownloadSpeed, const char *pszFileName, uint32_t udwFormat,
                         uint32_t udwRelayFlags);
    static uint32_t mapDownloadSpeed(uint32_t udwDownloadSpeed);

    // ---- statistics, local recording, capture and picture controls
    int32_t startRecord(const char *pszFileName, uint32_t udwFormat);
    int32_t stopRecord();
    int32_t getBitRate(uint32_t *pudwBitRate);
    int32_t getFrameRate(uint32_t *pudwFrameRate);
    int32_t getVideoCode(uint32_t *pudwCode);
    int32_t getPicSize(uint32_t *pudwWidth, uint32_t *pudwHeight);
    int32_t getLostPacketRate(uint32_t *pudwReceived, uint32_t *pudwLost);
    int32_t resetLostPacketRate();
    int32_t capturePicture(const char *pszFileName, uint32_t udwMode);
    int32_t renderScale(uint32_t udwScale);
    // Five values on the caller's scales (0 to 255, the fifth 0 to 10).
    int32_t getVideoEffect(int32_t adwValues[5]);
    int32_t setVideoEffect(const int32_t adwValues[5]);
    int32_t setDigitalZoom(uintptr_t hWnd, const int32_t aRect[4]);
    int32_t closeDigitalZoom(uintptr_t hWnd);
    int32_t setNetAdjustParam(uint32_t udwFirst, uint32_t udwSecond);

    // ---- sound and microphone of the port (0 or the mapped player error)
    int32_t openMic();
    int32_t closeMic();
    int32_t setMicVolume(uint32_t udwVolume);
    int32_t getMicVolume(uint32_t *pudwVolume);
    int32_t openSound();
    int32_t setSoundVolume(uint32_t udwVolume);
    int32_t getSoundVolume(uint32_t *pudwVolume);
    int32_t setMuteStatus(uint32_t udwMute);
    int32_t getMuteStatus(uint32_t *pudwMute);

    // ---- voice talk, input and broadcast (udwMode: 1 microphone only,
    // 2 blocks from the application, 3 talk). 0, -1 or an SDK code.
    int32_t openUrlForVoiceCom(const std::string &strUrl, uint32_t udwMode);
    // adwParam: three words, or null for zeros.
    int32_t inputVoiceData(const uint8_t *pData, uint32_t udwLen, const uint32_t *adwParam);

    // ---- local media files
    int32_t openMediaFile(const char *pszFile);
    int32_t startPlayMediaFile(uintptr_t hPlayWnd);
    int32_t getMediaFileTime(uint32_t *pudwTotalTime);

    // ---- player feature switches of the port (0, -1 or an SDK code)
    int32_t setIVAEnable(uint32_t bEnable);
    int32_t setIVAShowParamEx(uint32_t udwShowParam, uint32_t udwExtParam);
    int32_t enabledTargetTag(const uint32_t adwTag[3]);
    int32_t enabledIVAOsd(uint32_t bEnable);
    int32_t isFishEyeStream(uint32_t *pbFishEye);
    int32_t getFishEyeParam(uint32_t *pudwX, uint32_t *pudwY, uint32_t *pudwRadius, void *pExt);
    int32_t setPtzDisplayMode(uint32_t udwMode);
    int32_t setPtzAndFixMode(uint32_t udwPtzMode, uint32_t udwInstallMode);
    int32_t getPtzAndFixMode(uint32_t *pudwPtzMode, uint32_t *pudwInstallMode);
    int32_t setMouseMoveMode(uint32_t udwMode, uint32_t udwParam, uint16_t usExtra, uint32_t udwX, uint32_t udwY);
    int32_t enableGpuDraw(uint32_t bEnable);
    int32_t setDecodeQueueBufferNum(uint32_t udwNum);
    int32_t getStatusByType(uint32_t udwType, uint32_t *pudwStatus);
    int32_t setRecordSize(uint32_t udwFileSize);
    int32_t enabledPos(uint32_t bEnable);
    int32_t setPosCfgInfo(const uint32_t adwCfg[7]);
    int32_t SetTempeType(uint32_t udwType);
    int32_t setPicQuality(uint32_t udwQuality);
    int32_t SetPacketCacheFrameNum(uint32_t udwFrameNum);
    int32_t setThermalParam(const uint32_t adwParam[5]);

    // ---- process-wide player switches
    static int32_t setIVAShowParam(uint32_t udwShowParam);
    static int32_t enabledGPUDecode(uint32_t bEnable);
    static int32_t enabledGPUDecodeEx(uint32_t bEnable, uint32_t adwState[8]);
    // adwTable: udwNum then 32 entries of three words.
    static int32_t getTotalVirtualSize(uint32_t udwSystemType, uint32_t *pudwNum, uint32_t (*adwEntries)[3]);
    static int32_t setRsaKey(const void *pKey);
    static int32_t getRsaKey(void *pKey);
    static int32_t correctFacePic(const char *pszFile, const char *pszFace, void *lpPlayHandle);
    static int32_t setDrawLanguage(uint32_t udwLanguage);
    static int32_t fileRemuxing(const char *pszInput, const char *pszOutput);
    static int32_t setCloudMediaCache(const char *pszPath, uint32_t udwSize);
    static int32_t CleanCloudMediaCache();

protected:
    // The player's last error read at once after a failed call, logged with
    // the port and returned mapped.
    int32_t playerFailure(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat);
    // The player's stop of a window given to openUrl, on a failed start.
    void stopPlay(uintptr_t hPlayWnd);
    int32_t startUdp(const std::string &strUrl, uintptr_t hPlayWnd, uint32_t udwFlags, uint32_t udwPlaySpeed);
    int32_t startTcp(const std::string &strUrl, uintptr_t hPlayWnd, uint32_t udwFlags, uint32_t udwPlaySpeed,
                     int64_t llEndTime);
    uint32_t startMode(const std::string &strUrl) const;
    // Registers (or removes) one kind's bridge for the session's port with
    // register(port) and stores the pair: 0 or the mapped player error.
    template <typename Register>
    int32_t installCallBack(MediaCallBackKind eKind, bool bV30, const char *pszName, MediaCallBackFn pfn,
                            void *pUser, Register &&registerBridge);
    void setStreamSessionNo(uint32_t udwSessionNo)
    {
        __atomic_store_n(&m_udwStreamSessionNo, udwSessionNo, __ATOMIC_RELEASE);
    }
    uint32_t streamSessionNo() const { return __atomic_load_n(&m_udwStreamSessionNo, __ATOMIC_ACQUIRE); }
    // The lines of a resume of the relay at a time (its result as it is) and
    // the player's own resume (the player's code).
    int32_t logResume(int32_t dwRet, uint32_t udwSpeed, uint32_t udwTime);
    int32_t resumePlayer();
    // The wrong-kind line of a play-control method: -1.
    int32_t wrongMode(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat);
    // The player's last error read after a failed call, logged as
    // (code, port, handle) and returned as the player's own code.
    int32_t playerCode(const char *pszFile, int32_t dwLine, const char *pszFunction, const char *pszFormat);
    // Ends the port's local recording as its stream closes.
    void endLocalRecord(int32_t dwPort);

    enum : uint32_t { kOpeningUnderWay, kOpeningDone, kOpeningRemoved };
    std::atomic<uint32_t> m_udwOpening{kOpeningDone};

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
    std::atomic<int32_t> m_dwDownloadFault{0};
    std::atomic<uint32_t> m_udwStreamSource{kStreamFromRelay};
    // Read and written with atomic builtins: the RTMP layer writes it from
    // its start call (before its first block), the data callbacks read it.
    uint32_t m_udwStreamSessionNo = 0;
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
    MediaCallBackFn m_pfnStreamVideo = nullptr;
    MediaCallBackFn m_pfnStreamAudio = nullptr;
    void *m_pStreamUser = nullptr;
    MediaCallBackPair m_aCallBacks[kCbKindCount];
    uint32_t m_udwFastStart = 0;
    // Held shared while a callback is registered for the port, exclusively
    // while the port is given back: a registration never lands on a port
    // number the player has since handed to another session.
    std::shared_mutex m_portLock;
};

}  // namespace ns_Velkit
