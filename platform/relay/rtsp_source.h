// The relay's own reader of an RTSP stream interleaved in its TCP connection
// (RTP/AVP/TCP): OPTIONS, DESCRIBE, SETUP of each audio and video stream,
// PLAY, PAUSE, keep-alives and receiver reports, TEARDOWN; the RTP of H.264,
// H.265, AAC and G.711 streams taken apart into whole frames with their
// times. It reads the connection in large blocks, where FFmpeg's client reads
// every packet with calls of its own, so that many streams cost little.
// A stream of any other kind is left to FFmpeg's client: open() answers
// kNotHandled then.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/relay/rtsp_connection.h"

namespace kv_relay {

struct SourceStream {
    bool bVideo = false;
    int iCodecId = 0;  // FFmpeg's AVCodecID
    uint32_t udwClockRate = 0;
    int iSampleRate = 0;
    int iChannels = 0;
    std::vector<uint8_t> extradata;  // as FFmpeg's client gives it (Annex B parameter sets, AAC config)
};

// A frame's bytes have kSourceHeadroom writable bytes before them.
constexpr size_t kSourceHeadroom = 32;

struct SourceFrame {
    unsigned uStream = 0;
    uint8_t *pData = nullptr;
    uint32_t udwLen = 0;
    bool bKey = false;
    int64_t llPtsUs = 0;  // position in the stream
};

class RtspTcpSource {
public:
    static constexpr int32_t kNotHandled = -1;

    RtspTcpSource();
    ~RtspTcpSource();
    RtspTcpSource(const RtspTcpSource &) = delete;
    RtspTcpSource &operator=(const RtspTcpSource &) = delete;

    // Sets the stream up and plays it from its start; 0, a ZOMA_RM_ERR_*
    // code, or kNotHandled (only the connection stays open then, until
    // close()). The credentials answer this server's challenges only. The
    // connect waits at most iConnectTimeoutMs, and the whole open (connect,
    // OPTIONS, DESCRIBE, SETUP, PLAY) ends within the two time-outs together,
    // whatever the server sends meanwhile (ZOMA_RM_ERR_TIMEOUT).
    int32_t open(const std::string &strUrl, const std::string &strUser, const ns_Velkit::SecretText &strPassword,
                 bool bAudioOnly, int iConnectTimeoutMs, int iReceiveTimeoutMs);
    const std::vector<SourceStream> &streams() const { return m_streams; }
    // The stream has a length and takes a position.
    bool seekable() const { return m_bSeekable; }
    // The rate the PLAYs from now on ask for, of a stream that has a length:
    // 1 asks for none; else Scale: (a play rate, negative backwards) or, with
    // bDelivery, Speed: (delivery at that rate, the stream unchanged).
    void setRate(double dRate, bool bDelivery)
    {
        m_dRate = dRate;
        m_bDelivery = bDelivery;
    }

    // RTSP PAUSE; PLAY on where it paused; PLAY from a position. 0 or a code.
    int32_t pause();
    int32_t resume();
    int32_t playFrom(int64_t llNptUs);

    enum class Read { Frame, End, Lost, Timeout, Woken };
    // The next frame, valid until the next call; Timeout when nothing came
    // for iTimeoutMs.
    Read read(SourceFrame &frame, int iTimeoutMs);
    // Keeps a paused session alive: call at least every keepAliveMs().
    void keepAlive();
    int keepAliveMs() const;
    // Ends a wait of another thread, and every later one.
    void wake() { m_conn.wake(); }
    // TEARDOWN (its answer waited for until llDeadlineMs of monotonicMs()),
    // then the connection. beginClose() sends the TEARDOWN alone, so that
    // sessions that close together wait for their answers at once; close()
    // then waits for the answer to it.
    void beginClose();
    void close(int64_t llDeadlineMs);

private:
    struct Track;

    int32_t setUp(const std::string &strSdp, const RtspReply &describe, bool bAudioOnly,
                  const std::function<int()> &timeLeft);
    int32_t play(const std::string &strRange, int iTimeoutMs);
    std::string rateHeader() const;
    int32_t takePlayAnswer(const std::string &strRange, const RtspReply &reply);
    void onPacket(uint8_t byChannel, const uint8_t *p, uint32_t len);
    void onRtp(Track &track, const uint8_t *p, uint32_t len);
    void onRtcp(Track &track, const uint8_t *p, uint32_t len);
    void appendNal(Track &track, const uint8_t *p, size_t len);
    void openFrame(Track &track, uint32_t udwTs, int64_t llPtsUs);
    void finishFrame(Track &track);
    void emit(Track &track, std::vector<uint8_t> &&data, bool bKey, int64_t llPtsUs);
    std::vector<uint8_t> buffer();
    void dueWork();
    void sendReports();

    RtspConnection m_conn;
    std::vector<SourceStream> m_streams;
    std::vector<std::unique_ptr<Track>> m_tracks;
    std::string m_strControl;  // the aggregate control URL
    std::string m_strSession;
    PostedRequest m_teardown;
    int m_iSessionTimeout = 60;
    bool m_bGetParameter = false;  // the server takes GET_PARAMETER as a keep-alive
    bool m_bSeekable = false;
    int64_t m_llLengthUs = 0;  // 0: none known
    double m_dRate = 1.0;
    bool m_bDelivery = false;
    bool m_bWentBack = false;  // a PLAY went backwards
    bool m_bPlaying = false;
    int64_t m_llNextKeepAliveMs = 0;
    int64_t m_llNextReportMs = 0;
    uint32_t m_udwSsrc = 0;

    struct Ready {
        unsigned uStream;
        std::vector<uint8_t> data;  // the headroom, then the frame
        bool bKey;
        int64_t llPtsUs;
    };
    std::deque<Ready> m_ready;
    std::vector<uint8_t> m_current;  // the frame read() handed out last
    std::vector<std::vector<uint8_t>> m_pool;
};

}  // namespace kv_relay
