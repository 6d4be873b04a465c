#include "platform/relay/zoma_rm.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/stream_url.h"
#include "common/base/protocol_text.h"
#include "common/bp/jthread.h"
#include "platform/player/av_log_route.h"
#include "platform/player/av_session_table.h"
#include "platform/player/rezuvaze_stream.h"
#include "platform/relay/backchannel.h"
#include "platform/relay/rtsp_source.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

namespace {

// A stream that delivers nothing for this long has dropped.
constexpr int64_t kReceiveTimeoutUs = 10 * 1000000LL;
constexpr int64_t kConnectTimeoutUs = 10 * 1000000LL;
// A control call waits this long for the session's thread to carry it out.
constexpr auto kCommandWait = std::chrono::seconds(15);
constexpr uint32_t kAnyNumber = 0xFFFFFFFFu;
constexpr int kMaxStreams = 16;
// Frames without a time that wait for their stream's next times; beyond this
// the stream is taken to have none.
constexpr size_t kMaxUntimed = 8;
// The pace of a speed other than normal: a frame due further ahead than this
// is a jump of the stream, one behind by more than this a stall of it (the
// pace starts anew from either); frames a little behind go at once.
constexpr int64_t kPaceJumpUs = 2 * 1000000LL;
constexpr int64_t kPaceStallUs = 1000000LL;
constexpr int64_t kPaceBehindUs = 500000LL;
// A command's speed: the one the session plays at.
constexpr uint32_t kSameSpeed = 0xFFFFFFFFu;

// The rate of a play-speed code: 7 to ZOMA_RM_SPEED_MAX forwards at
// 2^(code - 9) times (9 normal, 7 a quarter, 13 sixteen times, 14 on
// thirty-two times and beyond), 0 to 6 backwards at the rates of 7 to 13.
bool rateOfSpeed(uint32_t udwSpeed, double &dRate)
{
    if (udwSpeed <= 6) {
        dRate = -std::ldexp(1.0, static_cast<int>(udwSpeed) - 2);
        return true;
    }
    if (udwSpeed <= ZOMA_RM_SPEED_MAX) {
        dRate = std::ldexp(1.0, static_cast<int>(udwSpeed) - 9);
        return true;
    }
    return false;
}

class Session;

typedef kv_av::SessionTable<Session, ZOMA_RM_ErrorCallBack, ZOMA_RM_DataCallBack> Table;
Table g_table({ZOMA_RM_OK, ZOMA_RM_ERR_PARAM, ZOMA_RM_ERR_NOT_INIT, ZOMA_RM_ERR_STATE, ZOMA_RM_ERR_NO_FREE_SESSION});
std::map<uint32_t, ns_Velkit::SecretText> g_pendingPasswords;  // set for a spare number before its start, under g_table's lock

void relayLog(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
    __attribute__((format(printf, 4, 5)));
void relayLog(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    g_table.log(dwLevel, pszFile, dwLine, pszFormat, args);
    va_end(args);
}
#define RM_LOG(level, ...) relayLog((level), __FILE__, __LINE__, __VA_ARGS__)

void avSink(int32_t dwLevel, const char *pszMessage)
{
    RM_LOG(dwLevel, "FFmpeg: %s", pszMessage);
}

int64_t nowUs()
{
    return av_gettime_relative();
}

// The layer's code for what FFmpeg answered while opening or controlling.
int32_t codeOf(int iError)
{
    switch (iError) {
    case AVERROR_HTTP_UNAUTHORIZED:
        return ZOMA_RM_ERR_AUTH;
    case AVERROR_HTTP_NOT_FOUND:
        return ZOMA_RM_ERR_NO_STREAM;
    case AVERROR_HTTP_FORBIDDEN:
    case AVERROR_HTTP_BAD_REQUEST:
    case AVERROR_HTTP_OTHER_4XX:
    case AVERROR_HTTP_SERVER_ERROR:
        return ZOMA_RM_ERR_REFUSED;
    case AVERROR(ECONNREFUSED):
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
    case AVERROR(ECONNRESET):
    case AVERROR(EPIPE):
        return ZOMA_RM_ERR_CONNECT;
    case AVERROR(ETIMEDOUT):
    case AVERROR(EAGAIN):
    case AVERROR_EXIT:
        return ZOMA_RM_ERR_TIMEOUT;
    case AVERROR(ENOMEM):
        return ZOMA_RM_ERR_NO_MEMORY;
    case AVERROR_PROTOCOL_NOT_FOUND:
    case AVERROR_DEMUXER_NOT_FOUND:
        return ZOMA_RM_ERR_NO_STREAM;
    default:
        return ZOMA_RM_ERR_FAILED;
    }
}

// FFmpeg's RTSP client (libavformat 59) answers a server's challenge with
// what it reads of the URL's user info, and carries only part of what a URL
// holds: it keeps the first 127 bytes of the percent-encoded "user:password",
// splits what it decodes at the first colon, and writes the user name into
// its Digest answer as it is (a quote or a backslash changes the name the
// server reads, a control character ends the line).
constexpr size_t kFfmpegUserInfoKept = 127;

// The URL FFmpeg's client is given: the credentials in it, percent-encoded
// (none without a user). False, and no URL, for credentials it would not
// answer with as given, so that it is not called and sends no wrong answer.
bool ffmpegOpenUrl(const std::string &strUrl, const std::string &strUser, const ns_Velkit::SecretText &strPassword,
                   ns_Velkit::SecretText &strOpenUrl)
{
    strOpenUrl = ns_Velkit::SecretText();
    if (strUser.empty()) {
        strOpenUrl = ns_Velkit::SecretText(strUrl);
        return true;
    }
    if (ns_Velkit::holdsControlChar(strUser) || strUser.find_first_of("\"\\:") != std::string::npos) {
        return false;
    }
    // The length is that of the very user info the client reads.
    const ns_Velkit::SecretText strWithUser = ns_Velkit::urlWithUserInfo(strUrl, strUser, strPassword);
    ns_Velkit::UrlParts parts;
    if (ns_Velkit::splitUrl(strWithUser, parts) && parts.udwHost > parts.udwAuthority &&
        parts.udwHost - parts.udwAuthority - 1 > kFfmpegUserInfoKept) {
        return false;
    }
    strOpenUrl = strWithUser;
    return true;
}

// The user info of a URL that FFmpeg keeps taken out where it lies, and the
// bytes it leaves wiped: the context's copy holds no password while the
// stream plays, nor once FFmpeg frees it.
void dropUserInfo(char *pszUrl)
{
    char *pAuthority = pszUrl != nullptr ? strstr(pszUrl, "://") : nullptr;
    if (pAuthority == nullptr) {
        return;
    }
    pAuthority += 3;
    char *pEnd = pAuthority + strcspn(pAuthority, "/?#");
    char *pHost = pAuthority;
    for (char *p = pAuthority; p < pEnd; ++p) {
        if (*p == '@') {
            pHost = p + 1;
        }
    }
    if (pHost == pAuthority) {
        return;
    }
    const size_t udwLength = strlen(pszUrl);
    const size_t udwRest = strlen(pHost);
    memmove(pAuthority, pHost, udwRest + 1);
    const size_t udwNewLength = static_cast<size_t>(pAuthority - pszUrl) + udwRest;
    ns_Velkit::wipeBytes(pszUrl + udwNewLength + 1, udwLength - udwNewLength);
}

struct Command {
    // Step: single frames on (bStep) or off; a seek with bStep lands on one frame.
    enum Kind { Pause, Resume, Seek, Step } kind;
    bool bStep = false;
    int64_t llNptUs = 0;
    uint32_t udwSpeed = kSameSpeed;  // Resume and Seek go on at this speed
    bool bDone = false;
    int32_t dwResult = ZOMA_RM_OK;
};

uint32_t encodingOf(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_H264:
        return ZOMA_RM_ENC_H264;
    case AV_CODEC_ID_HEVC:
        return ZOMA_RM_ENC_H265;
    case AV_CODEC_ID_MJPEG:
        return ZOMA_RM_ENC_MJPEG;
    case AV_CODEC_ID_PCM_ALAW:
        return ZOMA_RM_ENC_G711A;
    case AV_CODEC_ID_PCM_MULAW:
        return ZOMA_RM_ENC_G711U;
    case AV_CODEC_ID_MPEG4:
        return ZOMA_RM_ENC_MPEG4;
    case AV_CODEC_ID_AAC:
        return ZOMA_RM_ENC_AAC;
    default:
        return ZOMA_RM_ENC_OTHER;
    }
}

uint8_t sampleRateCode(int iRate)
{
    switch (iRate) {
    case 8000:
        return 0;
    case 16000:
        return 1;
    case 32000:
        return 2;
    case 44100:
        return 3;
    case 48000:
        return 4;
    case 11025:
        return 5;
    case 22050:
        return 6;
    default:
        return 255;
    }
}

class Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(uint32_t udwNo) : m_udwNo(udwNo) {}
    ~Session()
    {
        // What a stop left open, or a start that failed opened.
        m_eCloses = Closes::All;
        const int64_t llDeadlineMs = kv_relay::monotonicMs() + kv_relay::kCloseWaitMs;
        beginClose(llDeadlineMs);
        finishClose(llDeadlineMs);
        for (StreamClock &clock : m_clocks) {
            dropWaiting(clock);
        }
    }

    const uint32_t m_udwNo;
    // The URL without user info, and the credentials apart: they go to the
    // URL's server alone, and only FFmpeg's client gets them in a URL.
    std::string m_strUrl;
    std::string m_strUser;
    ns_Velkit::SecretText m_strPassword;  // under g_table's lock once listed
    bool m_bUdp = false;
    bool m_bAudioOnly = false;
    std::unique_ptr<kv_relay::BackChannel> m_pBackChannel;  // talk sessions
    uint16_t m_usLocalPort = 0;
    ZOMA_RM_DataCallBack m_pfnData = nullptr;
    ZOMA_RM_ErrorCallBack m_pfnError = nullptr;
    uint32_t m_udwBegin = 0;
    bool m_bFast = false;
    bool m_bSave = false;  // ZOMA_RM_FLAG_SAVE
    // The speed the session plays at, and its rate; the reader's own once started.
    uint32_t m_udwSpeed = ZOMA_RM_SPEED_NORMAL;
    double m_dRate = 1.0;
    std::string m_strHost;
    uint16_t m_usServerPort = 554;
    std::vector<ZOMA_RM_PayloadType> m_payloads;
    uint8_t m_abAudio[4] = {0, 0, 0, 0};
    // Over TCP the relay's own reader, made before the session is listed so
    // that a stop can wake it; FFmpeg's client (m_pCtx) for what it does not
    // read, and over UDP.
    std::unique_ptr<kv_relay::RtspTcpSource> m_pSource;
    bool m_bOwnReader = false;
    AVFormatContext *m_pCtx = nullptr;
    std::atomic<bool> m_bStop{false};
    std::atomic<int64_t> m_llActivityUs{0};
    std::atomic<int64_t> m_llTimeoutUs{kConnectTimeoutUs};  // 0: no watchdog (paused)
    std::atomic<int64_t> m_llCloseByUs{0};                  // not 0: closing, until then
    bool m_bSeekable = false;                                // set by the open

    int32_t open(const std::string &strUser, const ns_Velkit::SecretText &strPassword);
    // Whether the session can play at the speed (once open): 0, or why not.
    int32_t speedAllowed(uint32_t udwSpeed) const;
    // Once open: the session's thread runs it from now on, unless it was
    // stopped meanwhile (ZOMA_RM_ERR_STATE).
    int32_t start();
    // Whether start() has run: until then only the starting thread touches
    // what the open fills in.
    bool started()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bStarted;
    }
    // A stop, in steps that sessions stopped together take each in turn
    // (stopTogether): requestStop() ends the waits of the session's thread;
    // endThread() waits for the thread to end; beginClose() sends the
    // TEARDOWNs (the stream's, a talk's back channel's); finishClose() waits
    // for their answers until the deadline and closes the connections.
    void requestStop();
    void endThread();
    void beginClose(int64_t llDeadlineMs);
    void finishClose(int64_t llDeadlineMs);
    int32_t command(Command::Kind kind, int64_t llNptUs, bool bStep = false, uint32_t udwSpeed = kSameSpeed);
    bool seekable() const { return m_bSeekable; }
    bool ended()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bEnded;
    }

private:
    // The times of one stream's frames. FFmpeg's RTSP client hands the first
    // frame of a stream (its first key frame) without a time; such frames
    // wait for the stream's next times and are given theirs one frame step
    // before the first timed frame (or one step after the last), so that
    // nothing downstream has to drop them.
    struct StreamClock {
        int64_t llLast = AV_NOPTS_VALUE;  // decoding time of the last timed frame
        int64_t llStep = 0;               // between the last two timed frames
        bool bNoTimes = false;            // the stream brought none: frames go as they are
        std::vector<AVPacket *> waiting;
    };

    // What the player is told of one stream.
    struct StreamDesc {
        int iType = AVMEDIA_TYPE_UNKNOWN;
        int iCodecId = AV_CODEC_ID_NONE;
        int iSampleRate = 0;
        int iChannels = 0;
        int iWidth = 0;
        int iHeight = 0;
        uint32_t udwClockRate = 0;
        std::vector<uint8_t> extradata;
    };

    static int interrupted(void *pOpaque);
    // While FFmpeg's client opens: false once it is led (by a redirect) off
    // the session's host, or off RTSP.
    bool staysOnServer();
    // strOpenUrl: the URL with the credentials in it (ffmpegOpenUrl);
    // llOpenByUs: the open's deadline, which FFmpeg's client keeps too.
    int32_t openWithFfmpeg(const ns_Velkit::SecretText &strOpenUrl, int64_t llOpenByUs);
    // The payload records, audio record, key waits and clocks of m_descs.
    int32_t describeStreams();
    void run();
    // Carries out the control calls; false while paused (after a wait).
    bool takeCommands();
    void runFfmpegReader(uint32_t &udwEvent, bool &bReport);
    void runOwnReader(uint32_t &udwEvent, bool &bReport);
    int32_t executeOwn(Command &cmd);
    // PLAY from a position at a speed (the relay's own reader).
    int32_t playOwnFrom(uint32_t udwSpeed, int64_t llNptUs, bool bStep);
    void setSpeed(uint32_t udwSpeed);
    // Holds a frame back until its time comes at the session's rate.
    void pace(int64_t llPosUs);
    void deliverDiscontinuity();
    void deliverBlock(unsigned index, uint8_t *pData, uint32_t udwLen, bool bKey, int64_t llPtsUs, int64_t llDtsUs,
                      bool bHeadroom);
    void deliver(const REZuvaze_BlockHeader &header, const uint8_t *pPayload, uint32_t udwLen);
    void sendBlock(const uint8_t *pBlock, uint32_t udwLen);
    void announceStreams();
    int32_t execute(Command &cmd);
    void forward(unsigned index, AVPacket *pPkt);
    void deliverFrame(unsigned index, const AVPacket *pPkt);
    void releaseWaiting(unsigned index);
    void resetClocks();
    static void dropWaiting(StreamClock &clock);

    ns_Velkit::LibraryThread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bStarted = false;  // under m_mutex, as m_reader is made
    // What the stop closes (the stopping thread's own): nothing while the
    // start still opens (the start fails, and the last reference closes what
    // it opened); the back channel alone from a callback of the session (the
    // last reference closes the stream once its loop has ended); else all.
    enum class Closes { Nothing, BackChannel, All };
    bool m_bStopStarted = false;
    Closes m_eCloses = Closes::Nothing;
    std::deque<Command *> m_commands;
    bool m_bPaused = false;
    bool m_bEnded = false;
    bool m_bStepPending = false;  // pause again after the next video frame
    // The pace: where it was anchored (wall clock and position); the
    // position of the last frame handed on.
    int64_t m_llPaceWallUs = INT64_MIN;
    int64_t m_llPacePosUs = 0;
    int64_t m_llLastPosUs = INT64_MIN;
    std::vector<uint8_t> m_block;
    std::vector<StreamDesc> m_descs;
    std::vector<bool> m_waitKey;
    std::vector<StreamClock> m_clocks;
    // The URL FFmpeg's client was given while it opens, null otherwise.
    const char *m_pszOpening = nullptr;
    bool m_bLedAway = false;
};

// Only the opening thread runs this (FFmpeg calls back on the thread that
// drives it), so the context's URL is read where FFmpeg writes it.
bool Session::staysOnServer()
{
    if (m_pszOpening == nullptr || m_pCtx == nullptr || m_pCtx->url == nullptr ||
        strcmp(m_pCtx->url, m_pszOpening) == 0) {
        return true;
    }
    // FFmpeg's client follows a redirect with the credentials of the first
    // server, and would answer the new server's challenge with them: it may
    // follow one on the same host only (the URL it was led to carries none
    // of ours).
    const std::string strLedTo = m_pCtx->url;
    if (ns_Velkit::isRtspUrl(strLedTo) && ns_Velkit::urlOnHost(strLedTo, m_strHost)) {
        return true;
    }
    m_bLedAway = true;
    return false;
}

int Session::interrupted(void *pOpaque)
{
    Session *pSelf = static_cast<Session *>(pOpaque);
    const int64_t llCloseBy = pSelf->m_llCloseByUs.load();
    if (llCloseBy != 0) {
        return nowUs() > llCloseBy ? 1 : 0;
    }
    if (pSelf->m_bStop.load() || !pSelf->staysOnServer()) {
        return 1;
    }
    int64_t llTimeout = pSelf->m_llTimeoutUs.load();
    return (llTimeout > 0 && nowUs() - pSelf->m_llActivityUs.load() > llTimeout) ? 1 : 0;
}

int32_t Session::open(const std::string &strUser, const ns_Velkit::SecretText &strPassword)
{
    // One deadline for the whole open, whichever client carries it out.
    const int64_t llOpenByUs = nowUs() + kConnectTimeoutUs + kReceiveTimeoutUs;
    int32_t dwOwn = kv_relay::RtspTcpSource::kNotHandled;
    if (m_pSource) {
        const int32_t dwRet = m_pSource->open(m_strUrl, strUser, strPassword, m_bAudioOnly,
                                              static_cast<int>(kConnectTimeoutUs / 1000),
                                              static_cast<int>(kReceiveTimeoutUs / 1000));
        dwOwn = dwRet;
        // A server that refuses what the relay's reader asks may still take
        // FFmpeg's client (its requests differ in their details).
        const bool bOther = dwRet == kv_relay::RtspTcpSource::kNotHandled ||
                            ((dwRet == ZOMA_RM_ERR_REFUSED || dwRet == ZOMA_RM_ERR_FAILED) && !m_bStop.load());
        if (!bOther) {
            if (dwRet != ZOMA_RM_OK) {
                RM_LOG(2, "RTSP open of session %u failed: %d", m_udwNo, dwRet);
                return dwRet;
            }
            m_bOwnReader = true;
            m_bSeekable = m_pSource->seekable();
            for (const kv_relay::SourceStream &stream : m_pSource->streams()) {
                StreamDesc desc;
                desc.iType = stream.bVideo ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
                desc.iCodecId = stream.iCodecId;
                desc.iSampleRate = stream.iSampleRate;
                desc.iChannels = stream.iChannels;
                desc.udwClockRate = stream.udwClockRate;
                desc.extradata = stream.extradata;
                m_descs.push_back(std::move(desc));
            }
            return describeStreams();
        }
    }
    ns_Velkit::SecretText strOpenUrl;
    int32_t dwRet;
    if (ffmpegOpenUrl(m_strUrl, strUser, strPassword, strOpenUrl)) {
        if (m_pSource) {
            RM_LOG(4, "Session %u goes to FFmpeg's client (%d)", m_udwNo, dwOwn);
        }
        dwRet = openWithFfmpeg(strOpenUrl, llOpenByUs);
    } else {
        // Not handed to FFmpeg's client, which would answer the server with
        // credentials other than these. Where the relay's reader read the
        // stream and was refused, its answer stands: it carried them, and the
        // server refused it something else.
        dwRet = dwOwn == kv_relay::RtspTcpSource::kNotHandled ? ZOMA_RM_ERR_CREDENTIALS : dwOwn;
        RM_LOG(2,
               "RTSP open of session %u failed: %d (FFmpeg's client cannot carry its credentials: a user name with a "
               "quote, a backslash, a colon or a control character, or a \"user:password\" of more than %zu "
               "bytes percent-encoded)",
               m_udwNo, dwRet, kFfmpegUserInfoKept);
    }
    if (m_pSource) {
        m_pSource->close(kv_relay::monotonicMs());
    }
    return dwRet == ZOMA_RM_OK ? describeStreams() : dwRet;
}

int32_t Session::speedAllowed(uint32_t udwSpeed) const
{
    double dRate = 1.0;
    if (!rateOfSpeed(udwSpeed, dRate)) {
        return ZOMA_RM_ERR_PARAM;
    }
    if (udwSpeed == ZOMA_RM_SPEED_NORMAL) {
        return ZOMA_RM_OK;
    }
    // A live stream has its one rate; a saved stream goes forwards. FFmpeg's
    // client asks the server for no other rate: it can only hold a stream
    // back, and over UDP what the server sends meanwhile would be lost.
    if (!seekable() || (m_bSave && dRate < 0) || (!m_bOwnReader && (m_bUdp || dRate < 0 || dRate > 1))) {
        return ZOMA_RM_ERR_NOT_SUPPORT;
    }
    return ZOMA_RM_OK;
}

void Session::setSpeed(uint32_t udwSpeed)
{
    double dRate = 1.0;
    if (rateOfSpeed(udwSpeed, dRate)) {
        m_udwSpeed = udwSpeed;
        m_dRate = dRate;
    }
}

void Session::pace(int64_t llPosUs)
{
    const int64_t llNow = nowUs();
    if (m_llPaceWallUs != INT64_MIN) {
        const int64_t llAhead = m_dRate > 0 ? llPosUs - m_llPacePosUs : m_llPacePosUs - llPosUs;
        const int64_t llDue = m_llPaceWallUs + static_cast<int64_t>(static_cast<double>(llAhead) / std::fabs(m_dRate));
        if (llAhead >= -kPaceBehindUs && llDue - llNow <= kPaceJumpUs && llNow - llDue <= kPaceStallUs) {
            if (llDue > llNow) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait_for(lock, std::chrono::microseconds(llDue - llNow),
                              [this] { return m_bStop.load() || !m_commands.empty(); });
                m_llActivityUs.store(nowUs());
            }
            return;
        }
    }
    m_llPaceWallUs = llNow;
    m_llPacePosUs = llPosUs;
}

int32_t Session::openWithFfmpeg(const ns_Velkit::SecretText &strOpenUrl, int64_t llOpenByUs)
{
    ns_Velkit::UrlParts parts;
    if (!ns_Velkit::splitUrl(m_strUrl, parts)) {
        return ZOMA_RM_ERR_NO_STREAM;
    }
    AVDictionary *pOpts = nullptr;
    // The RTSP demuxer and what it needs, nothing else: whatever the server
    // answers, no other protocol or demuxer is reached.
    av_dict_set(&pOpts, "protocol_whitelist", parts.strScheme == "rtsps" ? "rtsp,rtp,udp,tcp,tls" : "rtsp,rtp,udp,tcp",
                0);
    av_dict_set(&pOpts, "rtsp_transport", m_bUdp ? "udp" : "tcp", 0);
    if (m_bUdp) {
        // Two local ports per stream from the given one on, taking RTP and
        // RTCP from the server alone.
        av_dict_set_int(&pOpts, "min_port", m_usLocalPort, 0);
        av_dict_set_int(&pOpts, "max_port", m_usLocalPort + 2 * kMaxStreams - 1 > 65535 ? 65535
                                                                                         : m_usLocalPort + 2 * kMaxStreams - 1,
                        0);
        av_dict_set(&pOpts, "rtsp_flags", "filter_src", 0);
    }
    av_dict_set_int(&pOpts, "timeout", kReceiveTimeoutUs, 0);
    av_dict_set(&pOpts, "allowed_media_types", m_bAudioOnly ? "audio" : "video+audio", 0);
    m_pCtx = avformat_alloc_context();
    if (m_pCtx == nullptr) {
        av_dict_free(&pOpts);
        return ZOMA_RM_ERR_NO_MEMORY;
    }
    m_pCtx->interrupt_callback.callback = &Session::interrupted;
    m_pCtx->interrupt_callback.opaque = this;
    m_llActivityUs.store(nowUs());
    m_llTimeoutUs.store(std::max<int64_t>(1, std::min(kConnectTimeoutUs, llOpenByUs - nowUs())));
    // FFmpeg's client takes credentials only in the URL: the URL with them
    // is made for this call, and wiped once the open returns.
    m_pszOpening = strOpenUrl.c_str();
    m_bLedAway = false;
    int iRet = avformat_open_input(&m_pCtx, strOpenUrl.c_str(), av_find_input_format("rtsp"), &pOpts);
    m_pszOpening = nullptr;
    av_dict_free(&pOpts);
    if (iRet < 0) {
        char szError[128];
        RM_LOG(2, "RTSP open of session %u failed: %s", m_udwNo,
               m_bLedAway ? "redirected off the server" : kv_av::errorText(iRet, szError, sizeof(szError)));
        return m_bLedAway ? ZOMA_RM_ERR_REFUSED : codeOf(iRet);  // the context is freed by FFmpeg
    }
    dropUserInfo(m_pCtx->url);
    m_bSeekable = m_pCtx->duration != AV_NOPTS_VALUE && m_pCtx->duration > 0;
    for (unsigned i = 0; i < m_pCtx->nb_streams; ++i) {
        const AVCodecParameters *pPar = m_pCtx->streams[i]->codecpar;
        StreamDesc desc;
        desc.iType = pPar->codec_type;
        desc.iCodecId = pPar->codec_id;
        desc.iSampleRate = pPar->sample_rate;
        desc.iChannels = pPar->ch_layout.nb_channels;
        desc.iWidth = pPar->width;
        desc.iHeight = pPar->height;
        desc.udwClockRate = static_cast<uint32_t>(m_pCtx->streams[i]->time_base.den);
        if (pPar->extradata_size > 0) {
            desc.extradata.assign(pPar->extradata, pPar->extradata + pPar->extradata_size);
        }
        m_descs.push_back(std::move(desc));
    }
    return ZOMA_RM_OK;
}

int32_t Session::describeStreams()
{
    m_waitKey.assign(m_descs.size(), !m_bFast);
    m_clocks.resize(m_descs.size());
    for (unsigned i = 0; i < m_descs.size() && i < static_cast<unsigned>(kMaxStreams); ++i) {
        const StreamDesc &desc = m_descs[i];
        if (desc.iType != AVMEDIA_TYPE_VIDEO && desc.iType != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        const AVCodecID codec = static_cast<AVCodecID>(desc.iCodecId);
        ZOMA_RM_PayloadType type = {};
        type.udwEncoding = encodingOf(codec);
        type.byPayloadType = codec == AV_CODEC_ID_PCM_MULAW  ? 0
                             : codec == AV_CODEC_ID_PCM_ALAW ? 8
                                                             : static_cast<uint8_t>(96 + i);
        type.udwClockRate = desc.udwClockRate;
        m_payloads.push_back(type);
        if (desc.iType == AVMEDIA_TYPE_AUDIO && m_abAudio[1] == 0) {
            const int iBits = av_get_bits_per_sample(codec);
            m_abAudio[0] = sampleRateCode(desc.iSampleRate);
            m_abAudio[1] = static_cast<uint8_t>(desc.iChannels > 0 ? desc.iChannels : 1);
            m_abAudio[2] = static_cast<uint8_t>(iBits > 0 ? iBits : 16);
        }
        if (desc.iType == AVMEDIA_TYPE_AUDIO) {
            m_waitKey[i] = false;
        }
    }
    if (m_payloads.empty()) {
        return ZOMA_RM_ERR_NO_STREAM;
    }
    return ZOMA_RM_OK;
}

void Session::deliver(const REZuvaze_BlockHeader &header, const uint8_t *pPayload, uint32_t udwLen)
{
    if (m_bStop.load()) {
        return;  // stopped from a callback: nothing more goes out
    }
    m_block.resize(sizeof(header) + udwLen);
    memcpy(m_block.data(), &header, sizeof(header));
    if (udwLen > 0) {
        memcpy(m_block.data() + sizeof(header), pPayload, udwLen);
    }
    sendBlock(m_block.data(), static_cast<uint32_t>(m_block.size()));
}

void Session::sendBlock(const uint8_t *pBlock, uint32_t udwLen)
{
    if (m_bUdp) {
        REZuvaze_DeliverToLocalPort(m_usLocalPort, pBlock, udwLen);
    } else if (m_pfnData != nullptr) {
        m_pfnData(m_udwNo, pBlock, udwLen);
    }
}

void Session::deliverFrame(unsigned index, const AVPacket *pPkt)
{
    const AVRational tb = m_pCtx->streams[index]->time_base;
    deliverBlock(index, pPkt->data, static_cast<uint32_t>(pPkt->size), (pPkt->flags & AV_PKT_FLAG_KEY) != 0,
                 pPkt->pts == AV_NOPTS_VALUE ? INT64_MIN : av_rescale_q(pPkt->pts, tb, AVRational{1, 1000000}),
                 pPkt->dts == AV_NOPTS_VALUE ? INT64_MIN : av_rescale_q(pPkt->dts, tb, AVRational{1, 1000000}), false);
}

// One frame block; with bHeadroom the header is written into the bytes
// before pData, which the caller owns, and nothing is copied.
void Session::deliverBlock(unsigned index, uint8_t *pData, uint32_t udwLen, bool bKey, int64_t llPtsUs,
                           int64_t llDtsUs, bool bHeadroom)
{
    if (llPtsUs != INT64_MIN) {
        // At normal speed the server's pace is the stream's: nothing is held.
        if (m_dRate != 1.0) {
            pace(llPtsUs);
        }
        m_llLastPosUs = llPtsUs;
    }
    REZuvaze_BlockHeader header = {};
    memcpy(header.abMagic, kRezuvazeBlockMagic, sizeof(header.abMagic));
    header.byType = REZUVAZE_BLOCK_FRAME;
    header.byStream = static_cast<uint8_t>(index);
    header.byFlags = bKey ? REZUVAZE_BLOCK_FLAG_KEY : 0;
    header.udwLength = udwLen;
    header.llPts = llPtsUs;
    header.llDts = llDtsUs;
    if (bHeadroom && !m_bStop.load()) {
        static_assert(sizeof(header) <= kv_relay::kSourceHeadroom, "headroom of a frame");
        uint8_t *pBlock = pData - sizeof(header);
        memcpy(pBlock, &header, sizeof(header));
        sendBlock(pBlock, static_cast<uint32_t>(sizeof(header) + udwLen));
    } else {
        deliver(header, pData, udwLen);
    }
    if (m_bStepPending && m_descs[index].iType == AVMEDIA_TYPE_VIDEO) {
        m_bStepPending = false;
        if (m_bOwnReader ? m_pSource->pause() == ZOMA_RM_OK : av_read_pause(m_pCtx) >= 0) {
            m_bPaused = true;
        }
    }
}

void Session::forward(unsigned index, AVPacket *pPkt)
{
    StreamClock &clock = m_clocks[index];
    const bool bTimed = pPkt->dts != AV_NOPTS_VALUE || pPkt->pts != AV_NOPTS_VALUE;
    if (bTimed) {
        const int64_t llDts = pPkt->dts != AV_NOPTS_VALUE ? pPkt->dts : pPkt->pts;
        if (clock.llLast != AV_NOPTS_VALUE && llDts > clock.llLast) {
            clock.llStep = llDts - clock.llLast;
        }
        clock.llLast = llDts;
        clock.bNoTimes = false;
    } else if (clock.waiting.empty()) {
        if (clock.llLast != AV_NOPTS_VALUE && clock.llStep > 0) {
            clock.llLast += clock.llStep;
            pPkt->dts = clock.llLast;
            pPkt->pts = clock.llLast;
            deliverFrame(index, pPkt);
            return;
        }
        if (clock.bNoTimes) {
            deliverFrame(index, pPkt);
            return;
        }
    } else if (clock.waiting.size() >= kMaxUntimed) {
        clock.bNoTimes = true;
        releaseWaiting(index);
        deliverFrame(index, pPkt);
        return;
    }
    if (clock.waiting.empty() && bTimed) {
        deliverFrame(index, pPkt);
        return;
    }
    // Waits (a timed frame too, until the step is known) for the times to come.
    AVPacket *pCopy = av_packet_clone(pPkt);
    if (pCopy == nullptr) {
        releaseWaiting(index);
        deliverFrame(index, pPkt);
        return;
    }
    try {
        clock.waiting.push_back(pCopy);
    } catch (...) {
        av_packet_free(&pCopy);
        releaseWaiting(index);
        deliverFrame(index, pPkt);
        return;
    }
    if (bTimed && clock.llStep > 0) {
        releaseWaiting(index);
    }
}

void Session::releaseWaiting(unsigned index)
{
    StreamClock &clock = m_clocks[index];
    std::vector<AVPacket *> &waiting = clock.waiting;
    auto timed = [](const AVPacket *p) { return p->dts != AV_NOPTS_VALUE || p->pts != AV_NOPTS_VALUE; };
    auto dtsOf = [](const AVPacket *p) { return p->dts != AV_NOPTS_VALUE ? p->dts : p->pts; };
    if (clock.llStep > 0) {
        size_t first = 0;
        while (first < waiting.size() && !timed(waiting[first])) {
            ++first;
        }
        if (first < waiting.size()) {
            const int64_t llBase = dtsOf(waiting[first]);
            for (size_t i = 0; i < first; ++i) {
                waiting[i]->dts = llBase - static_cast<int64_t>(first - i) * clock.llStep;
                waiting[i]->pts = waiting[i]->dts;
            }
        }
        int64_t llPrev = AV_NOPTS_VALUE;
        for (AVPacket *p : waiting) {
            if (timed(p)) {
                llPrev = dtsOf(p);
            } else if (llPrev != AV_NOPTS_VALUE) {
                llPrev += clock.llStep;
                p->dts = llPrev;
                p->pts = llPrev;
            }
        }
        if (llPrev != AV_NOPTS_VALUE && llPrev > clock.llLast) {
            clock.llLast = llPrev;
        }
    }
    for (AVPacket *&p : waiting) {
        deliverFrame(index, p);
        av_packet_free(&p);
    }
    waiting.clear();
}

void Session::resetClocks()
{
    for (unsigned i = 0; i < m_clocks.size(); ++i) {
        releaseWaiting(i);
        m_clocks[i] = StreamClock();
    }
}

void Session::dropWaiting(StreamClock &clock)
{
    for (AVPacket *&p : clock.waiting) {
        av_packet_free(&p);
    }
    clock.waiting.clear();
}

void Session::announceStreams()
{
    std::vector<uint8_t> payload;
    for (unsigned i = 0; i < m_descs.size() && i < static_cast<unsigned>(kMaxStreams); ++i) {
        const StreamDesc &desc = m_descs[i];
        if (desc.iType != AVMEDIA_TYPE_VIDEO && desc.iType != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        REZuvaze_StreamInfo info = {};
        info.udwMediaType = desc.iType == AVMEDIA_TYPE_VIDEO ? 1 : 0;
        info.udwCodecId = static_cast<uint32_t>(desc.iCodecId);
        info.udwSampleRate = static_cast<uint32_t>(desc.iSampleRate);
        info.udwChannels = static_cast<uint32_t>(desc.iChannels);
        info.udwWidth = static_cast<uint32_t>(desc.iWidth);
        info.udwHeight = static_cast<uint32_t>(desc.iHeight);
        info.udwExtraSize = static_cast<uint32_t>(desc.extradata.size());
        info.udwClockSeconds = m_udwBegin;  // times count from the begin
        payload.resize(sizeof(info) + info.udwExtraSize);
        memcpy(payload.data(), &info, sizeof(info));
        if (info.udwExtraSize > 0) {
            memcpy(payload.data() + sizeof(info), desc.extradata.data(), info.udwExtraSize);
        }
        REZuvaze_BlockHeader header = {};
        memcpy(header.abMagic, kRezuvazeBlockMagic, sizeof(header.abMagic));
        header.byType = REZUVAZE_BLOCK_STREAM_INFO;
        header.byStream = static_cast<uint8_t>(i);
        header.udwLength = static_cast<uint32_t>(payload.size());
        header.llPts = INT64_MIN;
        header.llDts = INT64_MIN;
        deliver(header, payload.data(), header.udwLength);
    }
}

void Session::deliverDiscontinuity()
{
    REZuvaze_BlockHeader header = {};
    memcpy(header.abMagic, kRezuvazeBlockMagic, sizeof(header.abMagic));
    header.byType = REZUVAZE_BLOCK_DISCONTINUITY;
    header.llPts = INT64_MIN;
    header.llDts = INT64_MIN;
    deliver(header, nullptr, 0);
}

int32_t Session::execute(Command &cmd)
{
    m_llActivityUs.store(nowUs());
    m_llTimeoutUs.store(kReceiveTimeoutUs);
    // FFmpeg's client asks for no rate: a speed is the pace alone.
    const uint32_t udwSpeed = cmd.udwSpeed == kSameSpeed ? m_udwSpeed : cmd.udwSpeed;
    int iRet = 0;
    switch (cmd.kind) {
    case Command::Pause:
        m_bStepPending = false;
        if (m_bPaused) {
            return ZOMA_RM_OK;
        }
        iRet = av_read_pause(m_pCtx);
        if (iRet >= 0) {
            m_bPaused = true;
        }
        break;
    case Command::Resume:
        m_bStepPending = false;
        if (!m_bPaused) {
            setSpeed(udwSpeed);
            return ZOMA_RM_OK;
        }
        iRet = av_read_play(m_pCtx);
        if (iRet >= 0) {
            m_bPaused = false;
            setSpeed(udwSpeed);
        }
        break;
    case Command::Seek: {
        // A seek while paused only moves the start of the next PLAY.
        iRet = av_seek_frame(m_pCtx, -1, cmd.llNptUs, AVSEEK_FLAG_BACKWARD);
        if (iRet >= 0 && m_bPaused) {
            iRet = av_read_play(m_pCtx);
        }
        if (iRet >= 0) {
            m_bPaused = false;
            m_bStepPending = cmd.bStep;
            setSpeed(udwSpeed);
            // What waited for a time belongs before the jump.
            resetClocks();
            deliverDiscontinuity();
        }
        break;
    }
    case Command::Step:
        // One frame: PLAY until the next video frame, then PAUSE again. Off:
        // PLAY on.
        m_bStepPending = cmd.bStep;
        if (m_bPaused) {
            iRet = av_read_play(m_pCtx);
            if (iRet >= 0) {
                m_bPaused = false;
            } else {
                m_bStepPending = false;
            }
        }
        break;
    }
    if (iRet < 0) {
        char szError[128];
        RM_LOG(2, "Control of session %u failed: %s", m_udwNo, kv_av::errorText(iRet, szError, sizeof(szError)));
        return codeOf(iRet);
    }
    m_llActivityUs.store(nowUs());
    return ZOMA_RM_OK;
}

int32_t Session::playOwnFrom(uint32_t udwSpeed, int64_t llNptUs, bool bStep)
{
    double dRate = m_dRate;
    rateOfSpeed(udwSpeed, dRate);
    m_pSource->setRate(dRate, m_bSave);
    const int32_t dwRet = m_pSource->playFrom(llNptUs);
    if (dwRet != ZOMA_RM_OK) {
        m_pSource->setRate(m_dRate, m_bSave);  // the next PLAYs ask for the speed it plays at
        return dwRet;
    }
    setSpeed(udwSpeed);
    m_bPaused = false;
    m_bStepPending = bStep;
    deliverDiscontinuity();
    return ZOMA_RM_OK;
}

int32_t Session::executeOwn(Command &cmd)
{
    const uint32_t udwSpeed = cmd.udwSpeed == kSameSpeed ? m_udwSpeed : cmd.udwSpeed;
    int32_t dwRet = ZOMA_RM_OK;
    switch (cmd.kind) {
    case Command::Pause:
        m_bStepPending = false;
        if (!m_bPaused && (dwRet = m_pSource->pause()) == ZOMA_RM_OK) {
            m_bPaused = true;
        }
        break;
    case Command::Resume:
        m_bStepPending = false;
        if (udwSpeed != m_udwSpeed) {
            // Another speed: PLAY on from the last frame handed on, asking for it.
            dwRet = playOwnFrom(udwSpeed, m_llLastPosUs != INT64_MIN ? std::max<int64_t>(m_llLastPosUs, 0) : 0, false);
        } else if (m_bPaused && (dwRet = m_pSource->resume()) == ZOMA_RM_OK) {
            m_bPaused = false;
        }
        break;
    case Command::Seek:
        dwRet = playOwnFrom(udwSpeed, cmd.llNptUs, cmd.bStep);
        break;
    case Command::Step:
        m_bStepPending = cmd.bStep;
        if (m_bPaused) {
            dwRet = m_pSource->resume();
            if (dwRet == ZOMA_RM_OK) {
                m_bPaused = false;
            } else {
                m_bStepPending = false;
            }
        }
        break;
    }
    if (dwRet != ZOMA_RM_OK) {
        RM_LOG(2, "Control of session %u failed: %d", m_udwNo, dwRet);
    }
    return dwRet;
}

bool Session::takeCommands()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_commands.empty()) {
        Command *pCmd = m_commands.front();
        m_commands.pop_front();
        lock.unlock();
        int32_t dwResult = m_bOwnReader ? executeOwn(*pCmd) : execute(*pCmd);
        m_llPaceWallUs = INT64_MIN;  // the pace starts anew after any command
        lock.lock();
        pCmd->dwResult = dwResult;
        pCmd->bDone = true;
        m_cv.notify_all();
    }
    if (!m_bPaused) {
        return true;
    }
    m_llTimeoutUs.store(0);
    if (!m_bOwnReader) {
        m_cv.wait(lock, [this] { return m_bStop.load() || !m_commands.empty(); });
        return false;
    }
    // The relay's own reader keeps a paused session alive.
    if (!m_cv.wait_for(lock, std::chrono::milliseconds(m_pSource->keepAliveMs()),
                       [this] { return m_bStop.load() || !m_commands.empty(); })) {
        lock.unlock();
        m_pSource->keepAlive();
    }
    return false;
}

void Session::runFfmpegReader(uint32_t &udwEvent, bool &bReport)
{
    AVPacket *pPkt = av_packet_alloc();
    if (pPkt == nullptr) {
        bReport = false;
        return;
    }
    while (!m_bStop.load()) {
        // Control calls are carried out here, between two reads, so that
        // only this thread ever drives the RTSP session.
        if (!takeCommands()) {
            continue;
        }
        int iRet = av_read_frame(m_pCtx, pPkt);
        if (iRet < 0) {
            if (m_bStop.load()) {
                bReport = false;
            } else if (iRet == AVERROR_EOF) {
                udwEvent = ZOMA_RM_EVENT_STREAM_END;
            } else if (iRet == AVERROR_EXIT || iRet == AVERROR(ETIMEDOUT)) {
                udwEvent = ZOMA_RM_EVENT_TIMEOUT;
            }
            if (bReport) {
                char szError[128];
                RM_LOG(2, "Stream of session %u ended: %s", m_udwNo, kv_av::errorText(iRet, szError, sizeof(szError)));
            }
            break;
        }
        m_llActivityUs.store(nowUs());
        const unsigned index = static_cast<unsigned>(pPkt->stream_index);
        const bool bKey = (pPkt->flags & AV_PKT_FLAG_KEY) != 0;
        if (index < m_waitKey.size() && index < static_cast<unsigned>(kMaxStreams)) {
            if (m_waitKey[index] && bKey) {
                m_waitKey[index] = false;
            }
            if (!m_waitKey[index]) {
                forward(index, pPkt);
            }
        }
        av_packet_unref(pPkt);
    }
    av_packet_free(&pPkt);
    if (!m_bStop.load()) {
        // The stream ended: what still waited for a time goes too.
        for (unsigned i = 0; i < m_clocks.size(); ++i) {
            releaseWaiting(i);
        }
    }
}

void Session::runOwnReader(uint32_t &udwEvent, bool &bReport)
{
    while (!m_bStop.load()) {
        if (!takeCommands()) {
            continue;
        }
        kv_relay::SourceFrame frame;
        const kv_relay::RtspTcpSource::Read read = m_pSource->read(frame, static_cast<int>(kReceiveTimeoutUs / 1000));
        if (read != kv_relay::RtspTcpSource::Read::Frame) {
            if (m_bStop.load() || read == kv_relay::RtspTcpSource::Read::Woken) {
                bReport = false;
            } else if (read == kv_relay::RtspTcpSource::Read::End) {
                udwEvent = ZOMA_RM_EVENT_STREAM_END;
            } else if (read == kv_relay::RtspTcpSource::Read::Timeout) {
                udwEvent = ZOMA_RM_EVENT_TIMEOUT;
            }
            if (bReport) {
                RM_LOG(2, "Stream of session %u ended: %u", m_udwNo, udwEvent);
            }
            break;
        }
        const unsigned index = frame.uStream;
        if (index < m_waitKey.size() && index < static_cast<unsigned>(kMaxStreams)) {
            if (m_waitKey[index] && frame.bKey) {
                m_waitKey[index] = false;
            }
            if (!m_waitKey[index]) {
                deliverBlock(index, frame.pData, frame.udwLen, frame.bKey, frame.llPtsUs, frame.llPtsUs, true);
            }
        }
    }
}

void Session::run()
{
    kv_av::ThreadLogSink sink(&avSink);
    uint32_t udwEvent = ZOMA_RM_EVENT_CONNECTION_LOST;
    bool bReport = true;
    announceStreams();
    m_llActivityUs.store(nowUs());
    m_llTimeoutUs.store(kReceiveTimeoutUs);
    if (m_bOwnReader) {
        runOwnReader(udwEvent, bReport);
    } else {
        runFfmpegReader(udwEvent, bReport);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnded = true;
        for (Command *pCmd : m_commands) {
            pCmd->dwResult = ZOMA_RM_ERR_STATE;
            pCmd->bDone = true;
        }
        m_commands.clear();
    }
    m_cv.notify_all();
    if (bReport && !m_bStop.load() && m_pfnError != nullptr) {
        m_pfnError(m_udwNo, udwEvent);
    }
}

int32_t Session::command(Command::Kind kind, int64_t llNptUs, bool bStep, uint32_t udwSpeed)
{
    Command cmd;
    cmd.kind = kind;
    cmd.llNptUs = llNptUs;
    cmd.bStep = bStep;
    cmd.udwSpeed = udwSpeed;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bStarted || m_bEnded) {
        return ZOMA_RM_ERR_STATE;
    }
    if (std::this_thread::get_id() == m_reader.get_id()) {
        return ZOMA_RM_ERR_STATE;  // from a callback of this session: it would wait for itself
    }
    m_commands.push_back(&cmd);
    m_cv.notify_all();
    if (!m_cv.wait_for(lock, kCommandWait, [&] { return cmd.bDone; })) {
        // Not taken up in time (the server stalls): withdraw it.
        for (auto it = m_commands.begin(); it != m_commands.end(); ++it) {
            if (*it == &cmd) {
                m_commands.erase(it);
                return ZOMA_RM_ERR_TIMEOUT;
            }
        }
        m_cv.wait(lock, [&] { return cmd.bDone; });  // running now: it ends within FFmpeg's time-outs
    }
    return cmd.dwResult;
}

int32_t Session::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStop.load()) {
        return ZOMA_RM_ERR_STATE;  // stopped while it opened
    }
    std::shared_ptr<Session> self = shared_from_this();
    m_reader = ns_Velkit::LibraryThread([self] { self->run(); });
    m_bStarted = true;
    return ZOMA_RM_OK;
}

void Session::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop.store(true);
        m_bStopStarted = m_bStarted;
    }
    m_cv.notify_all();
    if (m_pSource) {
        m_pSource->wake();
    }
}

void Session::endThread()
{
    if (!m_bStopStarted) {
        m_eCloses = Closes::Nothing;
    } else if (m_reader.get_id() == std::this_thread::get_id()) {
        m_reader.detach();
        m_eCloses = Closes::BackChannel;
    } else {
        m_reader.join();
        m_eCloses = Closes::All;
    }
}

void Session::beginClose(int64_t llDeadlineMs)
{
    if (m_eCloses == Closes::All) {
        if (m_pSource) {
            m_pSource->beginClose();
        }
        if (m_pCtx != nullptr) {
            // FFmpeg's client sends its TEARDOWN and waits for no answer.
            // The read was interrupted by the stop; the TEARDOWN is not,
            // until the deadline.
            m_llCloseByUs.store(nowUs() + std::max<int64_t>(0, llDeadlineMs - kv_relay::monotonicMs()) * 1000);
            avformat_close_input(&m_pCtx);
        }
    }
    if (m_eCloses != Closes::Nothing && m_pBackChannel) {
        m_pBackChannel->beginClose();
    }
}

void Session::finishClose(int64_t llDeadlineMs)
{
    if (m_eCloses == Closes::All && m_pSource) {
        m_pSource->close(llDeadlineMs);
    }
    if (m_eCloses != Closes::Nothing && m_pBackChannel) {
        m_pBackChannel->close(llDeadlineMs);
    }
}

// Stops sessions together: every session's thread is told to end before any
// is waited for, and once they have ended, all their TEARDOWNs go out and are
// waited for under one close deadline, so that stopping many takes no longer
// than stopping one. forEach(fn) runs fn on each session to stop.
template <class ForEach>
void stopTogether(ForEach forEach)
{
    forEach([](Session &session) { session.requestStop(); });
    forEach([](Session &session) { session.endThread(); });
    const int64_t llDeadlineMs = kv_relay::monotonicMs() + kv_relay::kCloseWaitMs;
    forEach([llDeadlineMs](Session &session) { session.beginClose(llDeadlineMs); });
    forEach([llDeadlineMs](Session &session) { session.finishClose(llDeadlineMs); });
}

// ---------------------------------------------------------------- the session table

std::shared_ptr<Session> findSession(uint32_t udwNo)
{
    return g_table.find(udwNo);
}

// The session under the number once its start has opened it; one still
// opening answers ZOMA_RM_ERR_STATE (its streams are not known yet).
std::shared_ptr<Session> findStarted(uint32_t udwNo, int32_t &dwRet)
{
    std::shared_ptr<Session> pSession = g_table.find(udwNo);
    dwRet = !pSession ? ZOMA_RM_ERR_NO_SESSION : pSession->started() ? ZOMA_RM_OK : ZOMA_RM_ERR_STATE;
    return dwRet == ZOMA_RM_OK ? pSession : nullptr;
}

// A started session that is a talk: its back channel has its send socket.
std::shared_ptr<Session> findStartedTalk(uint32_t udwNo, int32_t &dwRet)
{
    std::shared_ptr<Session> pSession = findStarted(udwNo, dwRet);
    if (pSession && (!pSession->m_pBackChannel || pSession->m_pBackChannel->sendSocket() < 0)) {
        dwRet = ZOMA_RM_ERR_NOT_SUPPORT;
        return nullptr;
    }
    return pSession;
}

// Seconds as the caller counts them to a position in the stream.
int64_t nptOf(const Session &session, uint32_t udwTime)
{
    uint32_t udwNpt = (session.m_udwBegin != 0 && udwTime >= session.m_udwBegin) ? udwTime - session.m_udwBegin : udwTime;
    return static_cast<int64_t>(udwNpt) * AV_TIME_BASE;
}

}  // namespace

extern "C" {

int32_t ZOMA_RM_Init(uint32_t udwMaxSessions, ZOMA_RM_ErrorCallBack pfnError, ZOMA_RM_DataCallBack pfnData,
                     ZOMA_RM_DataCallBack, ZOMA_RM_LogCallBack pfnLog)
{
    return g_table.init(udwMaxSessions, Table::Defaults{pfnError, pfnData}, pfnLog);
}

int32_t ZOMA_RM_Cleanup()
{
    return g_table.cleanup([] { g_pendingPasswords.clear(); },
                           [](std::map<uint32_t, std::shared_ptr<Session>> &sessions) {
                               stopTogether([&sessions](auto fn) {
                                   for (auto &entry : sessions) {
                                       fn(*entry.second);
                                   }
                               });
                           });
}

int32_t ZOMA_RM_SetLog(int32_t dwLevel)
{
    return g_table.setLogLevel(dwLevel);
}

int32_t ZOMA_RM_GetSpareSessionNo(uint32_t *pudwSessionNo)
{
    if (pudwSessionNo == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    auto lock = g_table.lock();
    int32_t dwAdmit = g_table.admitLocked();
    if (dwAdmit == ZOMA_RM_OK) {
        *pudwSessionNo = g_table.nextNumberLocked();
    }
    return dwAdmit;
}

int32_t ZOMA_RM_GetPortWithIP(uint32_t udwSessionNo, uint16_t *pusPort, uint16_t *pusReserved, char szAddr[64])
{
    if (pusPort == nullptr || szAddr == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    std::shared_ptr<Session> pSession = findSession(udwSessionNo);
    if (!pSession) {
        return ZOMA_RM_ERR_NO_SESSION;
    }
    *pusPort = pSession->m_usServerPort;
    if (pusReserved != nullptr) {
        *pusReserved = 0;
    }
    snprintf(szAddr, 64, "%s", pSession->m_strHost.c_str());
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_StartStreamV2(uint32_t udwSessionNo, const char *pszUrl, uint32_t udwFlags, const char *,
                              uint16_t usLocalPort, uint16_t, uint32_t, uint32_t udwSpeed, uint32_t udwBegin, uint32_t,
                              uint32_t, ZOMA_RM_DataCallBack pfnData, uint32_t udwStartMode, uint32_t *pudwSessionNo,
                              char szSessionId[64])
{
    if (pszUrl == nullptr || pszUrl[0] == '\0' || pudwSessionNo == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    const bool bUdp = (udwFlags & ZOMA_RM_FLAG_UDP) != 0;
    if ((bUdp || (udwFlags & ZOMA_RM_FLAG_TALK) != 0) && usLocalPort == 0) {
        return ZOMA_RM_ERR_PARAM;
    }
    double dRate = 1.0;
    if (!rateOfSpeed(udwSpeed, dRate)) {
        return ZOMA_RM_ERR_PARAM;
    }
    const bool bSave = (udwFlags & ZOMA_RM_FLAG_SAVE) != 0;
    if (bSave && dRate < 0) {
        return ZOMA_RM_ERR_NOT_SUPPORT;  // a saved stream goes forwards
    }
    // The caller's URL may carry credentials: read through one copy that is
    // wiped when freed.
    const ns_Velkit::SecretText strGiven(pszUrl);
    // A device's stream is RTSP: a URL of any other scheme (a file, a pipe,
    // a web address) is opened by neither client.
    ns_Velkit::UrlParts parts;
    if (!ns_Velkit::splitUrl(strGiven, parts) || (parts.strScheme != "rtsp" && parts.strScheme != "rtsps")) {
        RM_LOG(2, "Start refused: the URL is no RTSP URL (scheme \"%s\")", parts.strScheme.c_str());
        return ZOMA_RM_ERR_NO_STREAM;
    }
    std::shared_ptr<Session> pSession;
    std::string strUser;
    ns_Velkit::SecretText strPassword;
    const std::string strUrl = ns_Velkit::urlWithoutUserInfo(strGiven, strUser, strPassword);
    {
        auto lock = g_table.lock();
        int32_t dwAdmit = g_table.admitLocked();
        if (dwAdmit != ZOMA_RM_OK) {
            return dwAdmit;
        }
        if (udwSessionNo == kAnyNumber || udwSessionNo == 0) {
            udwSessionNo = g_table.nextNumberLocked();
        } else if (g_table.listedLocked(udwSessionNo)) {
            return ZOMA_RM_ERR_STATE;
        }
        auto pending = g_pendingPasswords.find(udwSessionNo);
        if (pending != g_pendingPasswords.end()) {
            if (!strUser.empty()) {
                strPassword = pending->second;  // a URL without a user keeps having none
            }
            g_pendingPasswords.erase(pending);
        }
        try {
            pSession = std::make_shared<Session>(udwSessionNo);
            if (!bUdp) {
                pSession->m_pSource.reset(new kv_relay::RtspTcpSource);
            }
        } catch (...) {
            return ZOMA_RM_ERR_NO_MEMORY;
        }
        pSession->m_pfnError = g_table.defaultsLocked().pfnError;
        pSession->m_pfnData = pfnData != nullptr ? pfnData : g_table.defaultsLocked().pfnData;
        pSession->m_strUrl = strUrl;
        pSession->m_strUser = strUser;
        pSession->m_strPassword = strPassword;
        pSession->m_bUdp = bUdp;
        pSession->m_bAudioOnly = (udwFlags & ZOMA_RM_FLAG_AUDIO_ONLY) != 0;
        pSession->m_usLocalPort = usLocalPort;
        pSession->m_udwBegin = udwBegin;
        pSession->m_bFast = udwStartMode == ZOMA_RM_START_FAST;
        pSession->m_bSave = bSave;
        pSession->m_udwSpeed = udwSpeed;
        pSession->m_dRate = dRate;
        if (pSession->m_pSource) {
            pSession->m_pSource->setRate(dRate, bSave);
        }
        pSession->m_strHost = parts.strHost;
        const long lPort = parts.strPort.empty() ? 0 : strtol(parts.strPort.c_str(), nullptr, 10);
        pSession->m_usServerPort = static_cast<uint16_t>(lPort > 0 && lPort <= 65535 ? lPort : 554);
        // Listed from now on, so that the number is not handed out twice
        // while the connection is made.
        g_table.addLocked(udwSessionNo, pSession);
    }

    int32_t dwRet;
    {
        kv_av::ThreadLogSink sink(&avSink);
        dwRet = pSession->open(strUser, strPassword);
        if (dwRet == ZOMA_RM_OK) {
            dwRet = pSession->speedAllowed(udwSpeed);
        }
        if (dwRet == ZOMA_RM_OK && (udwFlags & ZOMA_RM_FLAG_TALK) != 0) {
            // The talk channel towards the device starts with the stream.
            try {
                pSession->m_pBackChannel.reset(new kv_relay::BackChannel);
                dwRet = pSession->m_pBackChannel->open(strUrl, strUser, strPassword, usLocalPort,
                                                       static_cast<int>(kConnectTimeoutUs / 1000),
                                                       static_cast<int>(kReceiveTimeoutUs / 1000));
            } catch (...) {
                dwRet = ZOMA_RM_ERR_NO_MEMORY;
            }
            if (dwRet != ZOMA_RM_OK) {
                RM_LOG(2, "Back channel of session %u failed: %d", udwSessionNo, dwRet);
            }
        }
        if (dwRet == ZOMA_RM_OK) {
            try {
                dwRet = pSession->start();
            } catch (...) {
                dwRet = ZOMA_RM_ERR_NO_MEMORY;
            }
        }
    }
    if (dwRet != ZOMA_RM_OK) {
        {
            // A stop while it opened took it out already; the number may be
            // another session's by now.
            auto lock = g_table.lock();
            if (g_table.findLocked(udwSessionNo) == pSession) {
                g_table.takeLocked(udwSessionNo);
            }
        }
        RM_LOG(1, "Start of session %u (%s) failed: %d", udwSessionNo, strUrl.c_str(), dwRet);
        return dwRet;
    }
    *pudwSessionNo = udwSessionNo;
    if (szSessionId != nullptr) {
        std::random_device rd;
        snprintf(szSessionId, 64, "%u-%08x%08x", udwSessionNo, rd(), rd());
    }
    RM_LOG(4, "Session %u plays %s over %s", udwSessionNo, strUrl.c_str(), bUdp ? "UDP" : "TCP");
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_StopStreams(const uint32_t *pudwSessionNos, uint32_t udwCount)
{
    if (pudwSessionNos == nullptr && udwCount > 0) {
        return ZOMA_RM_ERR_PARAM;
    }
    std::vector<std::shared_ptr<Session>> sessions;
    try {
        sessions.reserve(udwCount);
    } catch (...) {
        return ZOMA_RM_ERR_NO_MEMORY;
    }
    int32_t dwRet = ZOMA_RM_OK;
    {
        auto lock = g_table.lock();
        for (uint32_t i = 0; i < udwCount; ++i) {
            std::shared_ptr<Session> pSession = g_table.takeLocked(pudwSessionNos[i]);
            if (pSession) {
                sessions.push_back(std::move(pSession));
            } else {
                g_pendingPasswords.erase(pudwSessionNos[i]);
                dwRet = ZOMA_RM_ERR_NO_SESSION;
            }
        }
    }
    stopTogether([&sessions](auto fn) {
        for (const std::shared_ptr<Session> &pSession : sessions) {
            fn(*pSession);
        }
    });
    return dwRet;
}

int32_t ZOMA_RM_StopStream(uint32_t udwSessionNo)
{
    return ZOMA_RM_StopStreams(&udwSessionNo, 1);
}

int32_t ZOMA_RM_GetPayloadType(uint32_t udwSessionNo, uint32_t *pudwCount, ZOMA_RM_PayloadType *pTypes)
{
    if (pudwCount == nullptr || (*pudwCount > 0 && pTypes == nullptr)) {
        return ZOMA_RM_ERR_PARAM;
    }
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    uint32_t n = 0;
    for (; n < *pudwCount && n < pSession->m_payloads.size(); ++n) {
        pTypes[n] = pSession->m_payloads[n];
    }
    *pudwCount = n;
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_GetAudioInfo(uint32_t udwSessionNo, uint8_t abInfo[4])
{
    if (abInfo == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    memcpy(abInfo, pSession->m_abAudio, 4);
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_SetPassword(uint32_t udwSessionNo, const char *pszPassword)
{
    if (pszPassword == nullptr || udwSessionNo == 0) {
        return ZOMA_RM_ERR_PARAM;
    }
    auto lock = g_table.lock();
    if (!g_table.initLocked()) {
        return ZOMA_RM_ERR_NOT_INIT;
    }
    std::shared_ptr<Session> pSession = g_table.findLocked(udwSessionNo);
    if (!pSession) {
        // Kept for a start to come; never more than there can be sessions.
        if (g_pendingPasswords.size() >= g_table.maxSessionsLocked() && g_pendingPasswords.count(udwSessionNo) == 0) {
            return ZOMA_RM_ERR_NO_SESSION;
        }
        g_pendingPasswords[udwSessionNo] = pszPassword;
        return ZOMA_RM_OK;
    }
    // A running session stays authenticated; its next connection uses it.
    if (!pSession->m_strUser.empty()) {
        pSession->m_strPassword = ns_Velkit::SecretText(pszPassword);
    }
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_PauseStream(uint32_t udwSessionNo)
{
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    return pSession ? pSession->command(Command::Pause, 0) : dwFound;
}

int32_t ZOMA_RM_PlayStream(uint32_t udwSessionNo, uint32_t udwSpeed)
{
    return ZOMA_RM_PlayStreamWithTime(udwSessionNo, udwSpeed, kZomaRmResumeTime);
}

int32_t ZOMA_RM_PlayStreamWithTime(uint32_t udwSessionNo, uint32_t udwSpeed, uint32_t udwTime)
{
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    const int32_t dwAllowed = pSession->speedAllowed(udwSpeed);
    if (dwAllowed != ZOMA_RM_OK) {
        return dwAllowed;
    }
    // A live stream has no earlier position to go back to: it goes on.
    if (udwTime == kZomaRmResumeTime || !pSession->seekable()) {
        return pSession->command(Command::Resume, 0, false, udwSpeed);
    }
    return pSession->command(Command::Seek, nptOf(*pSession, udwTime), false, udwSpeed);
}

int32_t ZOMA_RM_SetPlayTime(uint32_t udwSessionNo, uint32_t udwTime)
{
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    if (!pSession->seekable()) {
        return ZOMA_RM_ERR_NOT_SUPPORT;
    }
    return pSession->command(Command::Seek, nptOf(*pSession, udwTime));
}

int32_t ZOMA_RM_SetStreamOneframe(uint32_t udwSessionNo, uint32_t udwFlag)
{
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    return pSession ? pSession->command(Command::Step, 0, udwFlag != 0) : dwFound;
}

int32_t ZOMA_RM_SetStreamOneframeWithTime(uint32_t udwSessionNo, uint32_t udwTime)
{
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    if (!pSession->seekable()) {
        return ZOMA_RM_ERR_NOT_SUPPORT;
    }
    return pSession->command(Command::Seek, nptOf(*pSession, udwTime), true);
}

int32_t ZOMA_RM_GetSendSocket(uint32_t udwSessionNo, uint32_t *pudwSocket)
{
    if (pudwSocket == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStartedTalk(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    *pudwSocket = static_cast<uint32_t>(pSession->m_pBackChannel->sendSocket());
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_GetSendPayloadType(uint32_t udwSessionNo, ZOMA_RM_PayloadType *pType)
{
    if (pType == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStartedTalk(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    *pType = ZOMA_RM_PayloadType{};
    pType->byPayloadType = pSession->m_pBackChannel->payloadType();
    pType->udwEncoding = pSession->m_pBackChannel->encoding();
    pType->udwClockRate = 8000;
    return ZOMA_RM_OK;
}

int32_t ZOMA_RM_IsSupport(uint32_t udwSessionNo, uint32_t adwRequest[2])
{
    if (adwRequest == nullptr) {
        return ZOMA_RM_ERR_PARAM;
    }
    int32_t dwFound = ZOMA_RM_OK;
    std::shared_ptr<Session> pSession = findStarted(udwSessionNo, dwFound);
    if (!pSession) {
        return dwFound;
    }
    switch (adwRequest[0]) {
    case ZOMA_RM_STATUS_PLAYING:
        adwRequest[1] = pSession->ended() ? 0 : 1;
        return ZOMA_RM_OK;
    case ZOMA_RM_STATUS_SEEKABLE:
        adwRequest[1] = pSession->seekable() ? 1 : 0;
        return ZOMA_RM_OK;
    default:
        return ZOMA_RM_ERR_NOT_SUPPORT;
    }
}

// This relay reads no encrypted streams, so it takes no stream key.
int32_t ZOMA_RM_SetRsaKey(const void *)
{
    return 0;
}

}  // extern "C"
