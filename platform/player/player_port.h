// One port of the player layer: its settings, its input queue, its
// callbacks and the thread that demuxes, decodes, records and calls back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/bp/jthread.h"
#include "platform/player/player_log.h"
#include "platform/player/port_audio.h"
#include "platform/player/port_view.h"
#include "platform/player/rezuvaze.h"

struct AVFormatContext;
struct AVFrame;
struct AVOutputFormat;

namespace kv_player {

// The API's answers: the calling thread's last error and 1 or 0.
int32_t fail(uint32_t udwCode);
int32_t ok();
int32_t answer(uint32_t udwCode);
// An operation this player does not offer: 0 with REZUVAZE_ERR_NOT_SUPPORT;
// on a port, one that must exist all the same (else REZUVAZE_ERR_PORT).
int32_t notSupported();
int32_t notSupportedOnPort(int32_t dwPort);
// The port, or null with the last error set.
class PlayerPort;
std::shared_ptr<PlayerPort> findPort(int32_t dwPort);
std::vector<std::shared_ptr<PlayerPort>> allPorts();
// An operation on an allocated port: op(port) answers a player code.
template <typename Op>
int32_t onPort(int32_t dwPort, Op &&op);

void raiseException(uint32_t udwType, uint32_t udwPort, uint32_t udwCode, const char *pszMessage);

// Whether a file of the format can hold a stream of the codec.
bool containerHolds(const AVOutputFormat *pFormat, int iCodecId);

// The largest picture the player decodes, in luma samples: what the highest
// levels of H.264 and H.265 allow (139,264 macroblocks), above every real
// resolution (8K is 33 million); a stream of larger pictures is not decoded,
// whatever its codec.
constexpr int64_t kMaxPicturePixels = 35651584;
bool beyondPictureBound(int iWidth, int iHeight);

// avformat_find_stream_info with every decoder it opens held to that bound.
int findStreamInfo(AVFormatContext *pIn);

// What went wrong with an output file, and at which step; no step: nothing.
struct OutputFault {
    const char *pszStep = nullptr;
    int iError = 0;  // FFmpeg's code, 0 when the step has none
    explicit operator bool() const { return pszStep != nullptr; }
    void note(const char *pszWhat, int iCode)
    {
        if (pszStep == nullptr) {
            pszStep = pszWhat;
            iError = iCode;
        }
    }
};

// What a mux call that answered iRet left: REZUVAZE_ERR_OPEN_FILE when the
// file took a write that failed (the muxer writes through the context's
// buffer, whose failure the call itself may not answer),
// REZUVAZE_ERR_ENCODE when the muxer refused, else REZUVAZE_OK.
uint32_t muxResult(const AVFormatContext *pOut, int iRet);

// Ends an output file (its trailer first when asked) and frees its context:
// the first step that failed, if any, with what FFmpeg said of it.
OutputFault closeOutput(AVFormatContext *&pOut, bool bTrailer);

template <typename Fn>
struct CallbackSlot {
    Fn pfn = nullptr;
    void *pUser = nullptr;
};

class Recorder;
struct WorkerMark;

class PlayerPort : public std::enable_shared_from_this<PlayerPort> {
public:
    explicit PlayerPort(int32_t dwPort);
    ~PlayerPort();

    const int32_t m_dwPort;

    enum class Feed { None, Net, Input, Hls, File };

    // What the API asks of the thread of a port that reads its source
    // itself: a new playlist (HLS, from its start) or a new position in the
    // playlist or local file open. The caller waits for it.
    struct SourceRequest {
        bool bUrl = false;
        std::string strUrl;
        uint32_t udwSeconds = 0;
        bool bDone = false;
        uint32_t udwResult = REZUVAZE_OK;
    };

    // ---- called by the API (any thread); the answers are player codes
    uint32_t openFeed(Feed feed, uint16_t usLocalPort);
    uint32_t closeFeed(Feed feed);  // ends the thread (or leaves it to end), the recording, the queue
    void closeAll();                // as the port is freed
    Feed feed();
    uint16_t netPort();
    uint32_t input(const uint8_t *pData, uint32_t udwLen);
    void setPacketBuffer(uint32_t udwBlocks);
    // Frames (blocks: the relay hands one frame a block) the input queue
    // holds at most besides the packet buffer's bound; 0: none of its own.
    void setCacheFrames(uint32_t udwFrames);
    uint32_t packetBuffer();
    // Bytes after which a local recording goes on in its next file; 0: one file.
    void setRecordSize(uint32_t udwBytes);
    uint32_t queuedBytes();
    void setPlaybackOption(bool bOn);
    void setPlaying(bool bPlaying);
    void setPause(bool bPause);
    void setPauseFlag(bool bSet);
    void cleanQueue();
    uint32_t startRecord(const char *pszFile, uint32_t udwFormat);
    uint32_t stopRecord();
    std::string recordPath();
    uint32_t capture(const char *pszFile, uint32_t udwMode);
    uint32_t sourceRequest(const char *pszUrl, uint32_t udwSeconds);
    uint32_t setSpeed(uint32_t udwSpeed);
    double rate();  // of the speed set: the pace of a source the port reads itself
    // What the port shows in windows and the settings of the picture shown.
    PortView &view() { return *m_pView; }

    // Installs one callback pair, from the port's next call on: it does not
    // wait for a call already under way, which goes on with the pair it was
    // given (the worker copies both words of a pair at once, under the lock).
    template <typename Fn>
    void setCallback(CallbackSlot<Fn> &slot, Fn pfn, void *pUser, int iDisplay)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        slot.pfn = pfn;
        slot.pUser = pUser;
        if (iDisplay >= 0) {
            m_bDisplay = iDisplay != 0;
        }
    }

    CallbackSlot<REZuvaze_DataCallBack> m_cbData;
    CallbackSlot<REZuvaze_ParseVideoCallBack> m_cbParseVideo;
    CallbackSlot<REZuvaze_DecodeVideoCallBack> m_cbDecodeVideo;
    CallbackSlot<REZuvaze_ParseAudioCallBack> m_cbParseAudio;
    CallbackSlot<REZuvaze_DecodeAudioCallBack> m_cbDecodeAudio;
    CallbackSlot<REZuvaze_DrawCallBack> m_cbDraw;
    CallbackSlot<REZuvaze_ParseVoiceCallBack> m_cbParseVoice;

    // Sound, microphone and voice service; the feature switches.
    PortAudio m_audio;

    // ---- a local file: opened (checked, its length read), then played
    uint32_t openFile(const char *pszFile);
    uint32_t playFile();
    uint32_t closeFile();
    uint32_t fileSeconds(uint32_t *pudwSeconds);
    // Moves a playing file to the key frame at or before the position.
    uint32_t setFilePosition(uint32_t udwSeconds);
    std::string filePath();

    // Statistics, taken under the port's lock.
    struct Stats {
        uint32_t udwBitRate = 0;
        uint32_t udwFrameRate = 0;
        uint32_t udwEncodeType = REZUVAZE_CODEC_OTHER;
        uint32_t udwWidth = 0;
        uint32_t udwHeight = 0;
        uint32_t udwReceived = 0;
        uint32_t udwLost = 0;
        bool bHaveTime = false;
        int64_t llPlayTimeMs = 0;
    };
    Stats stats();
    void resetPacketCount();

    // ---- used by the port's thread (player_port.cpp)
    struct Chunk {
        std::vector<uint8_t> data;
    };
    // Copies up to udwSize bytes of input; 0 once the feed closes.
    uint32_t readInput(uint8_t *pBuffer, uint32_t udwSize);
    bool closing();
    // Waits while paused (and no request waits); false when the feed closes
    // meanwhile.
    bool waitWhilePaused();
    bool requestWaiting();
    // HLS and local files: the next request (waiting for one while bWait),
    // null when none; its answer. waitFor sleeps until the time (steady
    // clock, ms) unless the feed closes or a request comes: false then.
    SourceRequest *nextRequest(bool bWait);
    void finishRequest(SourceRequest *pRequest, uint32_t udwResult);
    // A move to a new position: the play time reads it until the next frame.
    void notePosition(int64_t llTimeMs);
    bool waitFor(int64_t llUntilMs);
    bool paused();
    // Calls fn(slot) with the pair copied under the lock.
    template <typename Fn, typename Call>
    void invoke(CallbackSlot<Fn> &slot, Call &&call)
    {
        CallbackSlot<Fn> copy;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (slot.pfn == nullptr || m_bClosing) {
                return;
            }
            copy = slot;
        }
        call(copy);
    }
    bool wantsVideoDecode();
    bool wantsAudioDecode();
    bool drawing();
    void pictureDecoded(const AVFrame *pFrame);  // hands it to a waiting capture
    void noteFrame(bool bVideo, uint32_t udwBytes, int64_t llTimeMs, uint32_t udwEncodeType);
    void notePicture(uint32_t udwWidth, uint32_t udwHeight);
    Recorder &recorder() { return *m_pRecorder; }

private:
    void runWorker();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    Feed m_feed = Feed::None;
    uint16_t m_usNetPort = 0;
    std::deque<Chunk> m_queue;
    size_t m_frontOffset = 0;
    size_t m_queuedBytes = 0;
    uint32_t m_udwMaxBlocks = 2000;
    uint32_t m_udwCacheFrames = 0;
    bool m_bPlaybackOption = false;
    bool m_bPlaying = false;
    bool m_bDisplay = true;
    bool m_bPaused = false;
    bool m_bPauseFlag = false;
    bool m_bClosing = false;
    bool m_bInputIdle = false;  // the port's thread waits for input, all before it handled
    int m_iRunningWorkers = 0;  // a worker closed from a callback may still be ending
    ns_Velkit::LibraryThread m_worker;
    std::shared_ptr<WorkerMark> m_pWorkerMark;  // what the other ports' workers see of it
    std::thread::id m_workerId;
    Stats m_stats;
    int64_t m_llRateWindowStartMs = 0;
    uint64_t m_ullWindowBytes = 0;
    uint32_t m_udwWindowFrames = 0;
    // capture: a request waiting for the next picture
    int m_iCaptureWaiters = 0;
    AVFrame *m_pCaptured = nullptr;
    uint64_t m_ullPictureSerial = 0;
    std::unique_ptr<Recorder> m_pRecorder;
    std::deque<SourceRequest *> m_requests;
    double m_dRate = 1.0;  // of the speed set
    std::shared_ptr<PortView> m_pView;
    std::string m_strFile;  // the local file opened on the port
    uint32_t m_udwFileSeconds = 0;
};

template <typename Op>
int32_t onPort(int32_t dwPort, Op &&op)
{
    std::shared_ptr<PlayerPort> pPort = findPort(dwPort);
    if (!pPort) {
        return 0;
    }
    return answer(op(*pPort));
}

}  // namespace kv_player
