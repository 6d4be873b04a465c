/*
 * Plays an RTSP stream whose RTP arrives on the control connection itself, and hands out whole
 * frames with their position in microseconds. open() asks OPTIONS and DESCRIBE, lets setUp() turn
 * the description into m_tracks and m_streams (parallel lists) and a session, then calls play();
 * kNotHandled leaves the stream to FFmpeg's client. From then on read() drives the work: it hands
 * out what waits in m_ready, sends keep-alives and receiver reports when due, and gives each
 * packet by its channel to onRtp(), which builds the frames, or to onRtcp(). takePlayAnswer() ties
 * RTP timestamps to positions anew after a PLAY that has a position. A stop sends its TEARDOWN in
 * beginClose() and waits for the answer in close().
 */
#include "platform/relay/rtsp_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/base/protocol_text.h"
#include "platform/relay/zoma_rm.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace kv_relay {

namespace {

// RTP carries NAL units without a separator; this goes before each parameter set and each unit of
// a frame, so that extradata and frames have the same form.
constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};
// Samples per channel in one AAC unit, used to space the units that share a packet and so a
// timestamp.
constexpr int kAacFrameSamples = 1024;
constexpr int64_t kReportEveryMs = 5000;
// Buffers handed back beyond this many are freed instead of kept.
constexpr size_t kMaxPool = 8;
// What a server sends before its PLAY answer is kept up to this many bytes
// (a key frame of a large picture fits); what comes beyond is dropped.
constexpr size_t kMaxEarlyBytes = 4u << 20;
// A server's session time-out (seconds) is taken within these bounds.
constexpr long kMinSessionTimeout = 2;
// With these bounds keepAliveMs() stays between 1 second and 30 minutes.
constexpr long kMaxSessionTimeout = 3600;
// Positions past this many seconds (over 68 years) are taken as this one.
constexpr double kMaxNptSeconds = 2147483647.0;
// Larger than the player takes: a frame that grows beyond is dropped.
constexpr size_t kMaxFrame = (16u << 20) - 64;

// Blanks and tabs go from both ends, a '\r' from the end alone. Text of nothing but blanks gives
// an empty string.
std::string trim(const std::string &s)
{
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// What an answer's status means to the relay.
int32_t codeOfStatus(int iStatus)
{
    // Callers come here once the status is known not to be 200, so a 2xx other than 200 counts as
    // refused too.
    switch (iStatus) {
    case 0:
        return ZOMA_RM_ERR_TIMEOUT;
    case 401:
        return ZOMA_RM_ERR_AUTH;
    case 404:
        return ZOMA_RM_ERR_NO_STREAM;
    default:
        return ZOMA_RM_ERR_REFUSED;
    }
}

// How much faster than its RTP clock the stream's positions run, by the
// server's answer to a PLAY: the Scale it plays at times the Speed it
// delivers at (a server that took neither answers neither: 1). The RTP clock
// runs at the pace of delivery.
double appliedRate(const RtspReply &reply)
{
    // The two headers multiply: "Scale: 2" with "Speed: 4" gives 8, and "Scale: -1" alone gives
    // -1, with which ptsOf() lets positions fall while the RTP clock rises.
    double dRate = 1.0;
    for (const char *pszName : {"Scale", "Speed"}) {
        const std::string strValue = trim(reply.header(pszName));
        if (!strValue.empty()) {
            dRate *= ns_Velkit::readDecimal(strValue.c_str());
        }
    }
    // A value no server plays at is taken as none.
    return std::isfinite(dRate) && std::fabs(dRate) >= 1.0 / 64 && std::fabs(dRate) <= 1e9 ? dRate : 1.0;
}

// "npt=A-B" (either side may be missing, "now" counts as 0) in microseconds;
// false when the text holds no npt range.
bool parseNpt(const std::string &strRange, int64_t &llStartUs, int64_t &llEndUs)
{
    // The search runs on a lower-case copy, and the value is then cut from the original at the
    // same place.
    const size_t pos = ns_Velkit::asciiLowerText(strRange).find("npt=");
    if (pos == std::string::npos) {
        return false;
    }
    const std::string strValue = strRange.substr(pos + 4);
    const size_t dash = strValue.find('-');
    // Gives -1 for a missing side and for "now", so that callers can tell these from a real
    // position 0: takePlayAnswer() tests for a start of at least 0, setUp() for an end above 0.
    auto seconds = [](const std::string &s) -> int64_t {
        const std::string t = trim(s);
        if (t.empty() || ns_Velkit::asciiEqualNoCase(t, "now")) {
            return -1;
        }
        // A server's number, clamped before it is made an integer: no value
        // it writes (1e300, inf, nan, a negative) overflows the conversion.
        const double dSeconds = ns_Velkit::readDecimal(t.c_str());
        // Written as a negation so that nan, for which every comparison is false, ends up here as
        // well.
        if (!(dSeconds > 0)) {
            return 0;
        }
        // "12.5" becomes 12500000. The largest result, about 2.1e15, is far inside 64 bits.
        return static_cast<int64_t>(std::min(dSeconds, kMaxNptSeconds) * 1e6);
    };
    llStartUs = seconds(strValue.substr(0, dash));
    // In "10-20;time=x" the dash is at 2 and the ';' at 5, so two characters, "20", are taken.
    // Without a terminator the length is huge and substr() stops at the end of the text. Without a
    // dash the whole value is the start and the end is unknown.
    llEndUs = dash == std::string::npos ? -1 : seconds(strValue.substr(dash + 1, strValue.find_first_of(";,\r\n", dash) - dash - 1));
    return true;
}

// A Range header from a position (microseconds) on, to another one or (-1)
// to the end.
std::string nptRange(int64_t llNptUs, int64_t llToUs = -1)
{
    // 12345678 microseconds print as "12.345": whole seconds, then milliseconds padded to three
    // digits, with the rest cut off. llNptUs has to be 0 or more, since a sign would land in the
    // fraction.
    char szRange[96];
    int n = snprintf(szRange, sizeof(szRange), "Range: npt=%lld.%03lld-", static_cast<long long>(llNptUs / 1000000),
                     static_cast<long long>(llNptUs / 1000 % 1000));
    if (llToUs >= 0) {
        n += snprintf(szRange + n, sizeof(szRange) - n, "%lld.%03lld", static_cast<long long>(llToUs / 1000000),
                      static_cast<long long>(llToUs / 1000 % 1000));
    }
    snprintf(szRange + n, sizeof(szRange) - n, "\r\n");
    return szRange;
}

// The parameters of an "a=fmtp:" line: name=value pairs split by ';'.
std::string fmtpValue(const std::string &strFmtp, const std::string &strName)
{
    size_t pos = 0;
    while (pos <= strFmtp.size()) {
        size_t end = strFmtp.find(';', pos);
        if (end == std::string::npos) {
            end = strFmtp.size();
        }
        const std::string strPair = trim(strFmtp.substr(pos, end - pos));
        const size_t eq = strPair.find('=');
        if (eq != std::string::npos && ns_Velkit::asciiEqualNoCase(trim(strPair.substr(0, eq)), strName)) {
            // The pair is split at its first '=' alone, so base64 padding in the value survives:
            // "sprop-parameter-sets=AAA=,BBB=" gives "AAA=,BBB=". The first pair of that name
            // wins.
            return trim(strPair.substr(eq + 1));
        }
        // After the last pair this is one past the size, which ends the loop. After a closing ';'
        // it equals the size, still a valid start for substr(), and an empty pair is passed over.
        pos = end + 1;
    }
    return std::string();
}

// Base64 parameter sets, comma-separated, each behind a start code.
bool appendParameterSets(const std::string &strSets, std::vector<uint8_t> &out)
{
    // Empty text is a success that appends nothing, so a description without parameter sets is
    // accepted. On a false return the sets before the bad one are already in out.
    size_t pos = 0;
    while (pos < strSets.size()) {
        size_t end = strSets.find(',', pos);
        if (end == std::string::npos) {
            end = strSets.size();
        }
        std::vector<uint8_t> nal;
        if (end > pos) {
            if (!base64Decode(strSets.substr(pos, end - pos), nal)) {
                return false;
            }
            out.insert(out.end(), kStartCode, kStartCode + sizeof(kStartCode));
            out.insert(out.end(), nal.begin(), nal.end());
        }
        pos = end + 1;
    }
    return true;
}

// The bytes of a hexadecimal text; false at an odd length or at a character that is no hex digit,
// with the bytes before it left in out. Empty text gives true and no bytes.
bool hexBytes(const std::string &strHex, std::vector<uint8_t> &out)
{
    out.clear();
    if (strHex.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < strHex.size(); i += 2) {
        // Both characters are checked first because std::stoi would throw on "zz" and would accept
        // " 1" or "+1".
        if (!isxdigit(static_cast<unsigned char>(strHex[i])) || !isxdigit(static_cast<unsigned char>(strHex[i + 1]))) {
            return false;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(strHex.substr(i, 2), nullptr, 16)));
    }
    return true;
}

// One media section of a description.
struct Media {
    std::string strType;  // "video", "audio", ...
    // The first format of the m= line; rtpmap and fmtp lines of the section's other formats are
    // passed over. It stays -1 when the line is too short, which matches no RTP packet's 7-bit
    // type.
    int iPayloadType = -1;
    std::string strEncoding;  // of its rtpmap, upper case
    // Stays 0 without an rtpmap; setUp() then goes on with the static payload types 0 and 8 alone.
    uint32_t udwClockRate = 0;
    int iChannels = 0;
    std::string strFmtp;
    std::string strControl;
    std::string strRange;
    // setUp() passes over such a section: it is neither set up nor a reason to give up on the
    // stream.
    bool bSendOnly = false;
};

// Attributes before the first m= line belong to the session, later ones to the latest section. An
// rtpmap or fmtp is compared with the payload type of its section, so it counts only after the m=
// line.
void parseSdp(const std::string &strSdp, std::string &strSessionControl, std::string &strSessionRange,
              std::vector<Media> &media)
{
    size_t pos = 0;
    while (pos < strSdp.size()) {
        size_t end = strSdp.find('\n', pos);
        if (end == std::string::npos) {
            end = strSdp.size();
        }
        std::string strLine = strSdp.substr(pos, end - pos);
        pos = end + 1;
        if (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();
        }
        if (strLine.compare(0, 2, "m=") == 0) {
            Media m;
            const std::string strRest = strLine.substr(2);
            m.strType = ns_Velkit::asciiLowerText(strRest.substr(0, strRest.find(' ')));
            // m=<type> <port> <proto> <first format> ...
            size_t field = 0;
            // Steps past three blanks: in "video 0 RTP/AVP 96 97" p ends at "96 97", of which
            // atoi() reads 96. With fewer blanks p becomes npos and no type is set.
            size_t p = 0;
            while (field < 3 && p != std::string::npos) {
                p = strRest.find(' ', p);
                if (p != std::string::npos) {
                    ++p;
                    ++field;
                }
            }
            if (p != std::string::npos) {
                m.iPayloadType = atoi(strRest.c_str() + p);
            }
            media.push_back(m);
            continue;
        }
        if (strLine.compare(0, 2, "a=") != 0) {
            continue;
        }
        const std::string strAttr = strLine.substr(2);
        const size_t colon = strAttr.find(':');
        const std::string strName = ns_Velkit::asciiLowerText(strAttr.substr(0, colon));
        const std::string strValue = colon == std::string::npos ? std::string() : strAttr.substr(colon + 1);
        if (media.empty()) {
            if (strName == "control") {
                strSessionControl = trim(strValue);
            } else if (strName == "range") {
                strSessionRange = strValue;
            }
            continue;
        }
        Media &m = media.back();
        if (strName == "control") {
            m.strControl = trim(strValue);
        } else if (strName == "range") {
            m.strRange = strValue;
        } else if (strName == "sendonly") {
            m.bSendOnly = true;
        } else if (strName == "rtpmap" || strName == "fmtp") {
            const size_t sp = strValue.find(' ');
            // The value begins with the payload type, as in "96 H264/90000"; atoi() stops at the
            // blank.
            if (sp == std::string::npos || atoi(strValue.c_str()) != m.iPayloadType) {
                continue;
            }
            const std::string strParam = trim(strValue.substr(sp + 1));
            if (strName == "fmtp") {
                m.strFmtp = strParam;
                continue;
            }
            // <encoding>/<clock rate>[/<channels>]
            const size_t s1 = strParam.find('/');
            std::string strEnc = strParam.substr(0, s1);
            for (char &ch : strEnc) {
                ch = ns_Velkit::asciiUpper(ch);
            }
            m.strEncoding = strEnc;
            if (s1 != std::string::npos) {
                // "MPEG4-GENERIC/48000/2" gives a clock rate of 48000 here and 2 channels below;
                // without the last part iChannels stays 0 and setUp() takes one channel.
                m.udwClockRate = static_cast<uint32_t>(strtoul(strParam.c_str() + s1 + 1, nullptr, 10));
                const size_t s2 = strParam.find('/', s1 + 1);
                if (s2 != std::string::npos) {
                    m.iChannels = atoi(strParam.c_str() + s2 + 1);
                }
            }
        }
    }
}

// A control URL of the description against the base.
std::string resolveControl(const std::string &strBase, const std::string &strControl)
{
    // A missing control or "*" means the base itself. Otherwise exactly one '/' is ensured at the
    // joint: a base ending in "live" or in "live/" with "trackID=1" ends in "live/trackID=1"
    // either way.
    if (strControl.empty() || strControl == "*") {
        return strBase;
    }
    if (ns_Velkit::asciiStartsNoCase(strControl, "rtsp://")) {
        return strControl;
    }
    return strBase + (!strBase.empty() && strBase.back() == '/' ? "" : "/") + strControl;
}

// MSB-first bits of an AU-header section.
class BitReader {
public:
    BitReader(const uint8_t *p, size_t bytes) : m_p(p), m_bits(bytes * 8) {}
    // Reads n bits into value; false when the bits run out. With n = 0 it succeeds and gives 0,
    // which covers formats whose index length is 0. The bytes 0x0A 0x10 read as 13 and 3 bits give
    // 322 and 0.
    bool read(int n, uint32_t &value)
    {
        value = 0;
        for (int i = 0; i < n; ++i) {
            if (m_pos >= m_bits) {
                return false;
            }
            value = (value << 1) | ((m_p[m_pos / 8] >> (7 - m_pos % 8)) & 1u);
            ++m_pos;
        }
        return true;
    }
    // The reader's limit is in whole bytes and so takes in padding bits; the caller compares this
    // position with the exact number of header bits.
    size_t position() const { return m_pos; }

private:
    const uint8_t *m_p;
    size_t m_bits;
    size_t m_pos = 0;
};

}  // namespace

// The state of one media stream between packets: its channels, its clock, the frame in work and
// what its receiver reports need.
struct RtspTcpSource::Track {
    enum Kind { H264, H265, Aac, Pcm } kind = Pcm;
    // The place in both m_tracks and m_streams, and the stream number handed out with each frame.
    unsigned uIndex = 0;
    int iPayloadType = -1;
    uint32_t udwClockRate = 90000;
    std::string strControl;
    uint8_t byRtp = 0;
    uint8_t byRtcp = 1;
    // Times: positions count from the start of the last PLAY.
    bool bHaveBase = false;
    // The PLAY's answer named the RTP time of its start: positions then count from udwInfoRtpTime,
    // otherwise from the first packet's timestamp.
    bool bHaveRtpInfo = false;
    uint32_t udwInfoRtpTime = 0;
    // The position, in microseconds, that the base timestamp stands for.
    int64_t llStartUs = 0;
    uint32_t udwBaseTs = 0;
    uint32_t udwLastTs = 0;
    // Kept in 64 bits because the 32-bit RTP timestamp wraps, at 90000 ticks a second after some
    // 13 hours; positions have to run on across that.
    int64_t llRel = 0;  // clock ticks since the base
    // The frame being put together.
    bool bOpen = false;
    // Packets of one frame share this timestamp; another one means that a new frame has begun.
    uint32_t udwFrameTs = 0;
    int64_t llFramePts = 0;
    bool bKey = false;
    uint32_t udwAuSize = 0;  // a fragmented AAC unit's size
    // Starts with kSourceHeadroom bytes, so it holds data only when longer than that. Once a frame
    // is emitted its memory has moved away and the capacity is 0.
    std::vector<uint8_t> frame;
    // AAC
    int iSizeLength = 13;
    int iIndexLength = 3;
    int iIndexDeltaLength = 3;
    // Receiver reports
    bool bHaveSsrc = false;
    uint32_t udwSsrc = 0;
    bool bHaveSeq = false;
    uint16_t usMaxSeq = 0;
    // Wraps of the 16-bit sequence number, counted in the upper half: 0x10000 for each.
    uint32_t udwCycles = 0;
    // 0 until a sender report came; the reports sent back then carry a delay of 0 too.
    uint32_t udwLsr = 0;
    int64_t llLsrAtMs = 0;
    // The server said this stream ended; read() reports the end once every track has it.
    bool bBye = false;

    double dRate = 1.0;  // positions per tick of the RTP clock, as the PLAY's answer gave

    // Whole seconds and the remainder are converted apart, so that the product with a million
    // stays small however long the stream runs. 135000 ticks at 90000 give 1000000 + 500000
    // microseconds; with a rate of 2 that is 3000000 past llStartUs. The clock rate must not be 0,
    // which setUp() sees to.
    int64_t ptsOf(int64_t llTicks) const
    {
        const int64_t llClock = udwClockRate;
        const int64_t llUs = (llTicks / llClock) * 1000000 + (llTicks % llClock) * 1000000 / llClock;
        // At the usual rate of 1 the result stays in integers, with no rounding through double.
        return llStartUs + (dRate == 1.0 ? llUs : std::llround(dRate * static_cast<double>(llUs)));
    }
};

RtspTcpSource::RtspTcpSource()
{
    std::random_device rd;
    // The source identifier under which the receiver reports are sent.
    m_udwSsrc = rd();
}

RtspTcpSource::~RtspTcpSource()
{
    // Sends no TEARDOWN: that is the work of beginClose(), which has to come before if the server
    // is to be told.
    m_conn.close();
}

// On ZOMA_RM_OK the stream plays and read() can be called. When setUp() or play() does not
// succeed, the lists they filled are emptied again.
int32_t RtspTcpSource::open(const std::string &strUrl, const std::string &strUser,
                            const ns_Velkit::SecretText &strPassword, bool bAudioOnly, int iConnectTimeoutMs,
                            int iReceiveTimeoutMs)
{
    // One deadline for the whole exchange: each request gets what is left.
    const OpenDeadline deadline(iConnectTimeoutMs, iReceiveTimeoutMs);
    auto left = [&deadline]() { return deadline.leftMs(); };
    int32_t dwRet = m_conn.open(strUrl, strUser, strPassword, iConnectTimeoutMs);
    if (dwRet == ZOMA_RM_ERR_NOT_SUPPORT) {
        return kNotHandled;  // rtsps: FFmpeg's client speaks TLS
    }
    if (dwRet != ZOMA_RM_OK) {
        return dwRet;
    }
    RtspReply reply;
    int iStatus = m_conn.request("OPTIONS", m_conn.url(), "", reply, left());
    if (iStatus != 200) {
        m_conn.close();
        return codeOfStatus(iStatus);
    }
    // Keep-alives use GET_PARAMETER when the server lists it, else OPTIONS, which it has just
    // answered.
    m_bGetParameter = reply.header("Public").find("GET_PARAMETER") != std::string::npos;
    iStatus = m_conn.request("DESCRIBE", m_conn.url(), "Accept: application/sdp\r\n", reply, left());
    if (iStatus != 200) {
        m_conn.close();
        return codeOfStatus(iStatus);
    }
    dwRet = setUp(reply.strBody, reply, bAudioOnly, left);
    if (dwRet == ZOMA_RM_OK) {
        // Backwards from the end.
        const bool bBack = m_dRate < 0 && m_llLengthUs > 0;
        // A backward PLAY names the length as its start. Where no length is known, a negative rate
        // starts at 0 like any other.
        dwRet = play(bBack ? nptRange(m_llLengthUs) : std::string("Range: npt=0.000-\r\n"), left());
        // Kept for playFrom(), which after a backward PLAY has to name the end of a forward range.
        m_bWentBack = bBack && dwRet == ZOMA_RM_OK;
    }
    if (dwRet != ZOMA_RM_OK) {
        // kNotHandled comes from the part of setUp() before the first SETUP, when there is no
        // session yet, so this close does not take the connection from that case.
        if (!m_strSession.empty()) {
            // The earlier of the two times holds, so that a failed open does not outlast its own
            // deadline by waiting for the TEARDOWN's answer.
            close(std::min(deadline.atMs(), monotonicMs() + kCloseWaitMs));  // what was set up goes again
        }
        // Left to FFmpeg's client: the connection stays until close(), so
        // that a server does not take the stream down in between.
        if (dwRet != kNotHandled) {
            m_conn.close();
        }
        m_strSession.clear();
        m_tracks.clear();
        m_streams.clear();
    }
    return dwRet;
}

// Works in two passes: first every section is judged without a request, then each chosen track
// gets its SETUP. A kind not handled here is thus found before the server has made a session.
int32_t RtspTcpSource::setUp(const std::string &strSdp, const RtspReply &describe, bool bAudioOnly,
                             const std::function<int()> &timeLeft)
{
    std::string strSessionControl;
    std::string strSessionRange;
    std::vector<Media> media;
    parseSdp(strSdp, strSessionControl, strSessionRange, media);
    // The base for relative control URLs: Content-Base, then Content-Location, then the URL that
    // was asked for.
    std::string strBase = describe.header("Content-Base");
    if (strBase.empty()) {
        strBase = describe.header("Content-Location");
    }
    if (strBase.empty()) {
        strBase = m_conn.url();
    }
    // The URL of the session as a whole, used for PLAY, PAUSE, TEARDOWN and the keep-alives.
    m_strControl = ns_Velkit::asciiStartsNoCase(strSessionControl, "rtsp://") ? strSessionControl : strBase;
    int64_t llStart = -1;
    int64_t llEnd = -1;
    // A range without an end, as "npt=now-" of a live stream, leaves llEnd at -1: not seekable,
    // length 0, and rateHeader() then asks for no rate.
    m_bSeekable = parseNpt(strSessionRange, llStart, llEnd) && llEnd > 0;
    m_llLengthUs = m_bSeekable ? llEnd : 0;

    for (const Media &m : media) {
        const bool bVideo = m.strType == "video";
        // Sections that are not wanted are skipped, while a wanted one in an unknown format hands
        // the whole stream to the other client further down.
        if ((!bVideo && m.strType != "audio") || (bVideo && bAudioOnly) || m.bSendOnly) {
            continue;
        }
        std::unique_ptr<Track> pTrack(new Track);
        SourceStream desc;
        desc.bVideo = bVideo;
        Track &t = *pTrack;
        t.iPayloadType = m.iPayloadType;
        t.udwClockRate = m.udwClockRate;
        std::string strEncoding = m.strEncoding;
        // Types 0 and 8 have a fixed meaning in RTP and may come without an rtpmap, so their name
        // and clock are filled in here.
        if (strEncoding.empty() && (m.iPayloadType == 0 || m.iPayloadType == 8)) {
            strEncoding = m.iPayloadType == 0 ? "PCMU" : "PCMA";  // static payload types
            t.udwClockRate = 8000;
        }
        // Modes 0 and 1 send units in decoding order. Mode 2 interleaves them, and onRtp() does
        // not reorder. A missing parameter reads as 0.
        if (bVideo && strEncoding == "H264" && atoi(fmtpValue(m.strFmtp, "packetization-mode").c_str()) < 2) {
            t.kind = Track::H264;
            desc.iCodecId = AV_CODEC_ID_H264;
            if (!appendParameterSets(fmtpValue(m.strFmtp, "sprop-parameter-sets"), desc.extradata)) {
                return kNotHandled;
            }
        } else if (bVideo && (strEncoding == "H265" || strEncoding == "HEVC") &&
                   atoi(fmtpValue(m.strFmtp, "sprop-max-don-diff").c_str()) == 0) {
            // A sprop-max-don-diff above 0 would put decoding order numbers into the payloads,
            // which onRtp() does not read.
            t.kind = Track::H265;
            desc.iCodecId = AV_CODEC_ID_HEVC;
            // HEVC sets build on one another in this order: the SPS refers to the VPS, the PPS to
            // the SPS.
            for (const char *pszSet : {"sprop-vps", "sprop-sps", "sprop-pps"}) {
                if (!appendParameterSets(fmtpValue(m.strFmtp, pszSet), desc.extradata)) {
                    return kNotHandled;
                }
            }
        } else if (!bVideo && (strEncoding == "PCMA" || strEncoding == "PCMU")) {
            t.kind = Track::Pcm;
            desc.iCodecId = strEncoding == "PCMA" ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW;
            desc.iSampleRate = static_cast<int>(t.udwClockRate);
            desc.iChannels = m.iChannels > 0 ? m.iChannels : 1;
        } else if (!bVideo && strEncoding == "MPEG4-GENERIC") {
            const std::string strMode = ns_Velkit::asciiLowerText(fmtpValue(m.strFmtp, "mode"));
            const std::string strSize = fmtpValue(m.strFmtp, "sizelength");
            // Without sizelength the AU headers cannot be taken apart, and config is the decoder's
            // set-up, handed on as extradata.
            if ((strMode != "aac-hbr" && strMode != "aac-lbr") || strSize.empty() ||
                !hexBytes(fmtpValue(m.strFmtp, "config"), desc.extradata)) {
                return kNotHandled;
            }
            t.kind = Track::Aac;
            t.iSizeLength = atoi(strSize.c_str());
            t.iIndexLength = atoi(fmtpValue(m.strFmtp, "indexlength").c_str());
            t.iIndexDeltaLength = atoi(fmtpValue(m.strFmtp, "indexdeltalength").c_str());
            // A size length above 0 makes the loop over the AU headers in onRtp() advance; the
            // upper bounds keep each field within BitReader's 32-bit value.
            if (t.iSizeLength <= 0 || t.iSizeLength > 16 || t.iIndexLength < 0 || t.iIndexLength > 8 ||
                t.iIndexDeltaLength < 0 || t.iIndexDeltaLength > 8) {
                return kNotHandled;
            }
            desc.iCodecId = AV_CODEC_ID_AAC;
            desc.iSampleRate = static_cast<int>(t.udwClockRate);
            desc.iChannels = m.iChannels > 0 ? m.iChannels : 1;
        } else {
            return kNotHandled;  // FFmpeg's client knows more kinds
        }
        // ptsOf() and the spacing of AAC units divide by the clock rate.
        if (t.udwClockRate == 0) {
            return kNotHandled;
        }
        desc.udwClockRate = t.udwClockRate;
        t.uIndex = static_cast<unsigned>(m_tracks.size());
        t.strControl = resolveControl(strBase, m.strControl);
        // The channels asked for: 0 and 1 for the first track, 2 and 3 for the second. The answer
        // to SETUP may replace them.
        t.byRtp = static_cast<uint8_t>(2 * t.uIndex);
        t.byRtcp = static_cast<uint8_t>(2 * t.uIndex + 1);
        // Some descriptions give the range per section; the first one with an end counts when the
        // session has none.
        if (!m_bSeekable && parseNpt(m.strRange, llStart, llEnd) && llEnd > 0) {
            m_bSeekable = true;
            m_llLengthUs = llEnd;
        }
        m_streams.push_back(std::move(desc));
        m_tracks.push_back(std::move(pTrack));
    }
    if (m_tracks.empty()) {
        return ZOMA_RM_ERR_NO_STREAM;
    }
    for (std::unique_ptr<Track> &pTrack : m_tracks) {
        Track &t = *pTrack;
        char szTransport[96];
        snprintf(szTransport, sizeof(szTransport), "Transport: RTP/AVP/TCP;unicast;interleaved=%u-%u\r\n",
                 static_cast<unsigned>(t.byRtp), static_cast<unsigned>(t.byRtcp));
        std::string strExtra = szTransport;
        // From the second SETUP on, the header joins the track to the session that the first
        // answer opened.
        if (!m_strSession.empty()) {
            strExtra += "Session: " + m_strSession + "\r\n";
        }
        RtspReply reply;
        const int iStatus = m_conn.request("SETUP", t.strControl, strExtra, reply, timeLeft());
        if (iStatus != 200) {
            return codeOfStatus(iStatus);
        }
        if (m_strSession.empty()) {
            const std::string strSession = reply.header("Session");
            // "12345678;timeout=60" gives the session "12345678" and a time-out of 60 seconds, so
            // a keep-alive every 30.
            m_strSession = trim(strSession.substr(0, strSession.find(';')));
            const size_t timeout = ns_Velkit::asciiLowerText(strSession).find("timeout=");
            if (timeout != std::string::npos) {
                // strtol saturates where atoi overflows; the value is then
                // held to a range whose keep-alive interval makes sense.
                const long lTimeout = strtol(strSession.c_str() + timeout + 8, nullptr, 10);
                if (lTimeout > 0) {
                    m_iSessionTimeout =
                        static_cast<int>(std::min(std::max(lTimeout, kMinSessionTimeout), kMaxSessionTimeout));
                }
            }
        }
        // The server may pick other channels.
        const std::string strTransport = ns_Velkit::asciiLowerText(reply.header("Transport"));
        const size_t inter = strTransport.find("interleaved=");
        if (inter != std::string::npos) {
            const int iFirst = atoi(strTransport.c_str() + inter + 12);
            const size_t dash = strTransport.find('-', inter);
            // "interleaved=4-5" gives 4 and 5; with "interleaved=4" alone the RTCP channel is
            // taken as 5. A number that does not fit the one-byte channel leaves the proposed pair
            // in place.
            const int iSecond = dash != std::string::npos ? atoi(strTransport.c_str() + dash + 1) : iFirst + 1;
            if (iFirst >= 0 && iFirst < 256 && iSecond >= 0 && iSecond < 256) {
                t.byRtp = static_cast<uint8_t>(iFirst);
                t.byRtcp = static_cast<uint8_t>(iSecond);
            }
        } else if (strTransport.find("rtp/avp/tcp") == std::string::npos) {
            // An answer that is TCP but names no channels keeps the proposed ones. Any other
            // transport is refused, since media is read from this connection alone.
            return ZOMA_RM_ERR_REFUSED;
        }
    }
    if (m_strSession.empty()) {
        // PLAY and the later requests name the session, so there is no going on without one.
        return ZOMA_RM_ERR_FAILED;
    }
    return ZOMA_RM_OK;
}

// strRange is a whole Range header with its line end, or empty to go on from a pause.
int32_t RtspTcpSource::play(const std::string &strRange, int iTimeoutMs)
{
    RtspReply reply;
    // What a server sends before its answer is the start of the stream: it
    // is taken once the answer has given the times. Packets are kept one
    // after another as they came (channel, length, bytes), up to a bound in
    // bytes however many there are.
    std::vector<uint8_t> early;
    auto keep = [&early](const RtspPacket &packet) {
        // Three bytes go before each packet: the channel and a 16-bit length, the size of the
        // length field in interleaved framing. A packet is kept whole or not at all, so the loop
        // below finds complete records.
        if (early.size() + 3 + packet.udwLen <= kMaxEarlyBytes) {
            early.push_back(packet.byChannel);
            early.push_back(static_cast<uint8_t>(packet.udwLen >> 8));
            early.push_back(static_cast<uint8_t>(packet.udwLen));
            early.insert(early.end(), packet.pData, packet.pData + packet.udwLen);
        }
    };
    const int iStatus = m_conn.request("PLAY", m_strControl,
                                       "Session: " + m_strSession + "\r\n" + strRange + rateHeader(), reply,
                                       iTimeoutMs, keep);
    if (iStatus != 200) {
        return codeOfStatus(iStatus);
    }
    // Has to come before the kept packets are handed on: it clears the tracks' time base, and the
    // first packet after it sets the new one.
    const int32_t dwRet = takePlayAnswer(strRange, reply);
    for (size_t pos = 0; pos + 3 <= early.size();) {
        const uint32_t udwLen = (static_cast<uint32_t>(early[pos + 1]) << 8) | early[pos + 2];
        onPacket(early[pos], early.data() + pos + 3, udwLen);
        pos += 3 + udwLen;
    }
    return dwRet;
}

int32_t RtspTcpSource::takePlayAnswer(const std::string &strRange, const RtspReply &reply)
{
    int64_t llStart = -1;
    int64_t llEnd = -1;
    // "npt=now-" gives a start of -1 and so counts as no range. A start that the server names wins
    // over the one asked for, as it may begin elsewhere, such as at a key frame.
    const bool bRange = parseNpt(reply.header("Range"), llStart, llEnd) && llStart >= 0;
    if (!bRange && strRange.empty()) {
        // Resumed without a position: the times go on as they were.
        m_bPlaying = true;
        return ZOMA_RM_OK;
    }
    if (!bRange) {
        // The server named no start, so the position asked for is taken as the one it plays from.
        parseNpt(strRange, llStart, llEnd);
        llStart = std::max<int64_t>(llStart, 0);
    }
    // RTP-Info: url=...;seq=...;rtptime=..., one entry per stream.
    const std::string strInfo = reply.header("RTP-Info");
    std::vector<std::string> entries;
    for (size_t pos = 0; pos < strInfo.size();) {
        size_t end = strInfo.find(',', pos);
        if (end == std::string::npos) {
            end = strInfo.size();
        }
        entries.push_back(trim(strInfo.substr(pos, end - pos)));
        pos = end + 1;
    }
    const double dApplied = appliedRate(reply);
    for (std::unique_ptr<Track> &pTrack : m_tracks) {
        Track &t = *pTrack;
        // The next packet of the track sets the base anew. A frame still open belongs to the old
        // position and is dropped with bOpen.
        t.bHaveBase = false;
        t.bHaveRtpInfo = false;
        t.llStartUs = llStart;
        t.dRate = dApplied;
        t.bOpen = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string &strEntry = entries[i];
            const size_t url = strEntry.find("url=");
            std::string strUrl = url == std::string::npos ? std::string() : strEntry.substr(url + 4);
            strUrl = strUrl.substr(0, strUrl.find(';'));
            // By its control URL (the server may write it whole or relative), else by place.
            const bool bMatch = !strUrl.empty() && (t.strControl == strUrl ||
                                                    (t.strControl.size() > strUrl.size() &&
                                                     t.strControl.compare(t.strControl.size() - strUrl.size(),
                                                                          strUrl.size(), strUrl) == 0));
            // An entry matches when its url is the track's control URL or the tail of it, as
            // "trackID=1" is. The place decides only for an entry without a url, and only with as
            // many entries as tracks.
            if (!bMatch && !(entries.size() == m_tracks.size() && i == t.uIndex && strUrl.empty())) {
                continue;
            }
            const size_t rtptime = strEntry.find("rtptime=");
            if (rtptime != std::string::npos) {
                t.udwInfoRtpTime = static_cast<uint32_t>(strtoul(strEntry.c_str() + rtptime + 8, nullptr, 10));
                t.bHaveRtpInfo = true;
            }
            // The first match ends the search even without an rtptime; the base then comes from
            // the first packet.
            break;
        }
    }
    m_bPlaying = true;
    return ZOMA_RM_OK;
}

// When this fails m_bPlaying stays set. The time base is kept as well, so that a resume without a
// position continues the same clock.
int32_t RtspTcpSource::pause()
{
    RtspReply reply;
    const int iStatus = m_conn.request("PAUSE", m_strControl, "Session: " + m_strSession + "\r\n", reply, 10000);
    if (iStatus != 200) {
        return codeOfStatus(iStatus);
    }
    m_bPlaying = false;
    for (std::unique_ptr<Track> &pTrack : m_tracks) {
        pTrack->bOpen = false;  // its rest went by while the answer was waited for
    }
    return ZOMA_RM_OK;
}

int32_t RtspTcpSource::resume()
{
    // No range is asked for, so the times go on unless the server's answer names a start.
    return play(std::string(), 10000);
}

int32_t RtspTcpSource::playFrom(int64_t llNptUs)
{
    // The PLAY with a new position goes out only once the server has paused. If that PLAY fails
    // the stream stays paused, and the next call goes straight to it.
    if (m_bPlaying) {
        const int32_t dwRet = pause();
        if (dwRet != ZOMA_RM_OK) {
            return dwRet;
        }
    }
    // Frames already built belong to the old position and must not come out after the jump.
    m_ready.clear();
    // Forwards after playing backwards a server may keep the end of the
    // backward range (where it started): the range names its end.
    const int32_t dwRet = play(nptRange(llNptUs, m_dRate > 0 && m_bWentBack ? m_llLengthUs : -1), 10000);
    if (dwRet == ZOMA_RM_OK) {
        // Once set it stays set, as a server may hold on to the backward range through later
        // jumps.
        m_bWentBack = m_bWentBack || m_dRate < 0;
    }
    return dwRet;
}

// Speed asks the server to deliver faster, Scale to play the material at another rate. Neither is
// sent at 1.0 or where the stream has no known end; appliedRate() reads from the answer what the
// server made of it.
std::string RtspTcpSource::rateHeader() const
{
    if (m_dRate == 1.0 || !m_bSeekable) {
        return std::string();
    }
    return std::string(m_bDelivery ? "Speed: " : "Scale: ") + ns_Velkit::decimalText(m_dRate, 3) + "\r\n";
}

int RtspTcpSource::keepAliveMs() const
{
    // As FFmpeg's client: at half the session's time-out.
    return std::max(1, m_iSessionTimeout / 2) * 1000;
}

// Waits up to 10 seconds for the answer and drops the packets that come meanwhile, whereas
// dueWork() sends the same request and goes on. Both move the same next time.
void RtspTcpSource::keepAlive()
{
    RtspReply reply;
    m_conn.request(m_bGetParameter ? "GET_PARAMETER" : "OPTIONS", m_strControl, "Session: " + m_strSession + "\r\n",
                   reply, 10000);
    m_llNextKeepAliveMs = monotonicMs() + keepAliveMs();
}

// Runs before each wait in read(), so keep-alives and reports go out only while read() is being
// called.
void RtspTcpSource::dueWork()
{
    const int64_t llNow = monotonicMs();
    // 0 means nothing is planned yet: the first call sets both times and sends neither.
    if (m_llNextKeepAliveMs == 0) {
        m_llNextKeepAliveMs = llNow + keepAliveMs();
        m_llNextReportMs = llNow + kReportEveryMs;
    }
    if (llNow >= m_llNextKeepAliveMs) {
        // Its answer is passed over when it comes.
        m_conn.send(m_bGetParameter ? "GET_PARAMETER" : "OPTIONS", m_strControl, "Session: " + m_strSession + "\r\n");
        // Counted from now and not from the missed time, so a late call sends one keep-alive
        // instead of a burst.
        m_llNextKeepAliveMs = llNow + keepAliveMs();
    }
    if (llNow >= m_llNextReportMs) {
        sendReports();
        m_llNextReportMs = llNow + kReportEveryMs;
    }
}

// A receiver report and our name for each stream heard from.
void RtspTcpSource::sendReports()
{
    const int64_t llNow = monotonicMs();
    for (std::unique_ptr<Track> &pTrack : m_tracks) {
        const Track &t = *pTrack;
        if (!t.bHaveSsrc) {
            continue;
        }
        // 4 bytes of interleaved framing, 32 of receiver report and 20 of SDES. Zeroed, so the
        // fields not written below, such as loss and jitter, go out as 0.
        uint8_t ab[4 + 32 + 20] = {};
        uint8_t *p = ab + 4;
        auto put32 = [](uint8_t *q, uint32_t v) {
            q[0] = static_cast<uint8_t>(v >> 24);
            q[1] = static_cast<uint8_t>(v >> 16);
            q[2] = static_cast<uint8_t>(v >> 8);
            q[3] = static_cast<uint8_t>(v);
        };
        // RR with one report block
        p[0] = 0x81;
        p[1] = 201;
        // RTCP lengths count 32-bit words less one: 32 / 4 - 1 = 7 here, and 20 / 4 - 1 = 4 for
        // the SDES.
        p[3] = 7;
        put32(p + 4, m_udwSsrc);
        put32(p + 8, t.udwSsrc);
        // The extended highest sequence number: after one wrap, number 5 is sent as 0x10005.
        put32(p + 16, t.udwCycles | t.usMaxSeq);
        put32(p + 24, t.udwLsr);
        // The delay since the sender report in units of 1/65536 second: 500 ms give 32768.
        const int64_t llDelay = t.udwLsr != 0 ? (llNow - t.llLsrAtMs) * 65536 / 1000 : 0;
        put32(p + 28, static_cast<uint32_t>(llDelay));
        // SDES with a CNAME
        uint8_t *q = p + 32;
        static const char kName[] = "korval";
        q[0] = 0x81;
        q[1] = 202;
        q[3] = 4;
        put32(q + 4, m_udwSsrc);
        q[8] = 1;
        q[9] = static_cast<uint8_t>(sizeof(kName) - 1);
        // The name ends at byte 16 of 20, and the zeros after it end the item list. A longer name
        // has to leave at least one of them, or the sizes here must grow.
        memcpy(q + 10, kName, sizeof(kName) - 1);
        const uint16_t usLen = 32 + 20;
        // Interleaved framing: '$', the channel and a 16-bit length that leaves out these four
        // bytes.
        ab[0] = '$';
        ab[1] = t.byRtcp;
        ab[2] = static_cast<uint8_t>(usLen >> 8);
        ab[3] = static_cast<uint8_t>(usLen);
        m_conn.sendRaw(ab, sizeof(ab));
    }
}

// An empty buffer, with the memory of an earlier frame where the pool has one; read() puts them
// back.
std::vector<uint8_t> RtspTcpSource::buffer()
{
    if (m_pool.empty()) {
        return std::vector<uint8_t>();
    }
    std::vector<uint8_t> out = std::move(m_pool.back());
    m_pool.pop_back();
    out.clear();
    return out;
}

// data has to begin with kSourceHeadroom bytes, which read() skips when it hands the frame out.
void RtspTcpSource::emit(Track &track, std::vector<uint8_t> &&data, bool bKey, int64_t llPtsUs)
{
    m_ready.push_back(Ready{track.uIndex, std::move(data), bKey, llPtsUs});
}

void RtspTcpSource::openFrame(Track &track, uint32_t udwTs, int64_t llPtsUs)
{
    // A dropped frame leaves its memory here for the next one; a new buffer is needed only after
    // finishFrame() has moved the old one away.
    if (track.frame.capacity() == 0) {
        track.frame = buffer();
    }
    track.frame.assign(kSourceHeadroom, 0);
    track.bOpen = true;
    track.bKey = false;
    track.udwFrameTs = udwTs;
    track.llFramePts = llPtsUs;
    track.udwAuSize = 0;
}

void RtspTcpSource::finishFrame(Track &track)
{
    if (!track.bOpen) {
        return;
    }
    track.bOpen = false;
    // A frame opened without any data, for example by fragments whose start was lost, is not
    // handed out. Audio units count as key frames throughout.
    if (track.frame.size() > kSourceHeadroom) {
        emit(track, std::move(track.frame), track.bKey || !m_streams[track.uIndex].bVideo, track.llFramePts);
        // A moved-from vector's state is unspecified; the fresh one gives the capacity of 0 that
        // openFrame() tests for.
        track.frame = std::vector<uint8_t>();
    }
}

void RtspTcpSource::appendNal(Track &track, const uint8_t *p, size_t len)
{
    if (len == 0) {
        return;
    }
    // The type is in the low five bits for H.264 (0x65 gives 5, an IDR slice) and in bits 1 to 6
    // for H.265 (0x26 gives 19). H.265 types 16 to 23 are the random access pictures.
    const unsigned uType = track.kind == Track::H264 ? (p[0] & 0x1Fu) : ((p[0] >> 1) & 0x3Fu);
    if ((track.kind == Track::H264 && uType == 5) || (track.kind == Track::H265 && uType >= 16 && uType <= 23)) {
        track.bKey = true;
    }
    if (track.frame.size() + sizeof(kStartCode) + len > kMaxFrame) {
        track.bOpen = false;  // no frame is that large: the server's data is broken
        return;
    }
    track.frame.insert(track.frame.end(), kStartCode, kStartCode + sizeof(kStartCode));
    track.frame.insert(track.frame.end(), p, p + len);
}

// Checks and strips the RTP header, updates the reception state and the clock, then takes the
// payload apart by the track's kind.
void RtspTcpSource::onRtp(Track &t, const uint8_t *p, uint32_t len)
{
    if (len < 12 || (p[0] >> 6) != 2) {
        return;
    }
    const bool bMarker = (p[1] & 0x80) != 0;
    const int iType = p[1] & 0x7F;
    const uint16_t usSeq = static_cast<uint16_t>((p[2] << 8) | p[3]);
    const uint32_t udwTs = (static_cast<uint32_t>(p[4]) << 24) | (static_cast<uint32_t>(p[5]) << 16) |
                           (static_cast<uint32_t>(p[6]) << 8) | p[7];
    const uint32_t udwSsrc = (static_cast<uint32_t>(p[8]) << 24) | (static_cast<uint32_t>(p[9]) << 16) |
                             (static_cast<uint32_t>(p[10]) << 8) | p[11];
    // The fixed header and four bytes for each contributing source counted in the low bits.
    size_t off = 12 + 4u * (p[0] & 0x0Fu);
    if ((p[0] & 0x10) != 0) {
        if (len < off + 4) {
            return;
        }
        // The extension's length counts 32-bit words after its own four bytes: a length of 2 skips
        // 12. It may point past the packet, which the comparison of off with end below catches.
        off += 4 + 4u * ((static_cast<size_t>(p[off + 2]) << 8) | p[off + 3]);
    }
    size_t end = len;
    if ((p[0] & 0x20) != 0) {
        // The last byte counts the padding, itself included.
        const size_t pad = p[len - 1];
        if (pad > end) {
            return;
        }
        end -= pad;
    }
    if (off >= end || iType != t.iPayloadType) {
        return;  // nothing carried, or another payload (comfort noise ...)
    }
    t.bHaveSsrc = true;
    t.udwSsrc = udwSsrc;
    if (!t.bHaveSeq) {
        t.bHaveSeq = true;
        t.usMaxSeq = usSeq;
    } else if (static_cast<uint16_t>(usSeq - t.usMaxSeq) < 0x8000) {
        // The 16-bit distance decides what is newer: from 65534 to 3 it is 5, so the number moves
        // on, and being smaller it marks a wrap. A distance of 0x8000 or more is a late packet and
        // changes nothing.
        if (usSeq < t.usMaxSeq) {
            t.udwCycles += 0x10000;
        }
        t.usMaxSeq = usSeq;
    }
    if (!t.bHaveBase) {
        t.udwBaseTs = t.bHaveRtpInfo ? t.udwInfoRtpTime : udwTs;
        // With an rtptime of 1000 and a first packet at 91000, the track starts 90000 ticks in,
        // one second at 90 kHz. The signed difference also lets a packet lie a little before the
        // base.
        t.llRel = static_cast<int32_t>(udwTs - t.udwBaseTs);
        t.bHaveBase = true;
    } else {
        // Signed 32-bit steps survive the wrap, 0xFFFFFF00 to 0x00000100 being +512, and let
        // timestamps step back where pictures come in decoding order.
        t.llRel += static_cast<int32_t>(udwTs - t.udwLastTs);
    }
    t.udwLastTs = udwTs;
    const int64_t llPts = t.ptsOf(t.llRel);
    const uint8_t *q = p + off;
    const size_t n = end - off;

    switch (t.kind) {
    case Track::H264:
    case Track::H265: {
        if (t.bOpen && udwTs != t.udwFrameTs) {
            finishFrame(t);  // a frame whose last packet lacked the marker
        }
        if (!t.bOpen) {
            openFrame(t, udwTs, llPts);
        }
        const bool bH264 = t.kind == Track::H264;
        const size_t header = bH264 ? 1 : 2;
        const unsigned uType = bH264 ? (q[0] & 0x1Fu) : ((q[0] >> 1) & 0x3Fu);
        // The payload types with several whole units in one packet: STAP-A for H.264, AP for
        // H.265. The next line has those with a piece of one unit, FU-A and FU.
        const unsigned uAggregate = bH264 ? 24 : 48;
        const unsigned uFragment = bH264 ? 28 : 49;
        if ((bH264 && uType >= 1 && uType <= 23) || (!bH264 && uType < 48)) {
            appendNal(t, q, n);
        } else if (uType == uAggregate) {
            size_t k = header;
            while (k + 2 <= n) {
                const size_t size = (static_cast<size_t>(q[k]) << 8) | q[k + 1];
                k += 2;
                // A unit said to reach past the packet ends the loop; those before it are kept.
                if (k + size > n) {
                    break;
                }
                appendNal(t, q + k, size);
                k += size;
            }
        } else if (uType == uFragment && n > header + 1) {
            const uint8_t byFu = q[header];
            // The first fragment: the unit's own header is not sent and is rebuilt from the
            // payload header and the type in the FU byte. For H.264, 0x7C and 0x85 give 0x60 |
            // 0x05 = 0x65; for H.265, 0x62 and 0x93 give 0x26 as the first byte.
            if ((byFu & 0x80) != 0) {
                uint8_t abNal[2];
                size_t nalHeader = 1;
                if (bH264) {
                    abNal[0] = static_cast<uint8_t>((q[0] & 0xE0) | (byFu & 0x1F));
                } else {
                    abNal[0] = static_cast<uint8_t>((q[0] & 0x81) | ((byFu & 0x3F) << 1));
                    abNal[1] = q[1];
                    nalHeader = 2;
                }
                // Writes the start code and the header alone, and marks a key frame by the rebuilt
                // type; the fragment's bytes follow below.
                appendNal(t, abNal, nalHeader);
            }
            // Fragments are taken only into a frame that already holds something, so those before
            // any unit has begun are dropped.
            if (t.bOpen && t.frame.size() > kSourceHeadroom) {
                if (t.frame.size() + n > kMaxFrame) {
                    t.bOpen = false;
                } else {
                    t.frame.insert(t.frame.end(), q + header + 1, q + n);
                }
            }
        }
        if (bMarker) {
            finishFrame(t);
        }
        break;
    }
    case Track::Pcm: {
        std::vector<uint8_t> data = buffer();
        // Each PCM packet is a frame of its own, with no state kept between packets.
        data.resize(kSourceHeadroom + n);
        memcpy(data.data() + kSourceHeadroom, q, n);
        emit(t, std::move(data), true, llPts);
        break;
    }
    case Track::Aac: {
        if (n < 2) {
            break;
        }
        // The length of the AU headers in bits, rounded up to bytes for where the data begins: 16
        // bits take 2 bytes, 20 take 3.
        const size_t headerBits = (static_cast<size_t>(q[0]) << 8) | q[1];
        const size_t headerBytes = (headerBits + 7) / 8;
        if (2 + headerBytes > n) {
            break;
        }
        BitReader bits(q + 2, headerBytes);
        const uint8_t *pAu = q + 2 + headerBytes;
        size_t left = n - 2 - headerBytes;
        // A unit holds a byte at least: a header of 0 bytes names none, and
        // no packet holds more units than bytes after its headers.
        std::vector<uint32_t> sizes;
        bool bFirst = true;
        while (bits.position() + static_cast<size_t>(t.iSizeLength) <= headerBits && sizes.size() < left) {
            uint32_t udwSize = 0;
            uint32_t udwIndex = 0;
            // The first header has an index, later ones an index delta, each with its own length.
            // The value is read just to move past it.
            if (!bits.read(t.iSizeLength, udwSize) ||
                !bits.read(bFirst ? t.iIndexLength : t.iIndexDeltaLength, udwIndex)) {
                break;
            }
            bFirst = false;
            if (udwSize != 0) {
                sizes.push_back(udwSize);
            }
        }
        // A lone unit larger than the data here, say 3000 bytes announced with 1400 present, is a
        // fragment. Its header gives the size of the whole unit, which tells below when the unit
        // is complete.
        if (sizes.size() == 1 && sizes[0] > left) {
            // One unit over several packets.
            if (!t.bOpen || udwTs != t.udwFrameTs) {
                openFrame(t, udwTs, llPts);
                t.udwAuSize = sizes[0];
            }
            t.frame.insert(t.frame.end(), pAu, pAu + left);
            if (t.frame.size() - kSourceHeadroom >= t.udwAuSize || bMarker) {
                finishFrame(t);
            }
            break;
        }
        const int64_t llClock = t.udwClockRate;
        // Stops at the first unit that the rest of the packet cannot hold. Unit i comes i times
        // 1024 samples after the packet's timestamp, at 48000 Hz 21333 microseconds for the second
        // one.
        for (size_t i = 0; i < sizes.size() && sizes[i] <= left; ++i) {
            std::vector<uint8_t> data = buffer();
            data.resize(kSourceHeadroom + sizes[i]);
            memcpy(data.data() + kSourceHeadroom, pAu, sizes[i]);
            emit(t, std::move(data), true, llPts + static_cast<int64_t>(i) * kAacFrameSamples * 1000000 / llClock);
            pAu += sizes[i];
            left -= sizes[i];
        }
        break;
    }
    }
}

// A packet on a channel that no track uses is dropped.
void RtspTcpSource::onPacket(uint8_t byChannel, const uint8_t *p, uint32_t len)
{
    for (std::unique_ptr<Track> &pTrack : m_tracks) {
        if (byChannel == pTrack->byRtp) {
            onRtp(*pTrack, p, len);
            return;
        }
        if (byChannel == pTrack->byRtcp) {
            onRtcp(*pTrack, p, len);
            return;
        }
    }
}

void RtspTcpSource::onRtcp(Track &t, const uint8_t *p, uint32_t len)
{
    size_t off = 0;
    while (off + 4 <= len) {
        const uint8_t *q = p + off;
        if ((q[0] >> 6) != 2) {
            return;
        }
        // RTCP packets come several in a row, each with its length in words less one: a field of 6
        // means 28 bytes. The size is at least 4, so the loop moves on.
        const size_t size = 4 * (((static_cast<size_t>(q[2]) << 8) | q[3]) + 1);
        if (off + size > len) {
            return;
        }
        // 28 bytes are the header, the sender's identifier and its 20 bytes of sender information.
        if (q[1] == 200 && size >= 28) {
            // Sender report: the middle of its NTP time, for our reports.
            t.udwLsr = (static_cast<uint32_t>(q[10]) << 24) | (static_cast<uint32_t>(q[11]) << 16) |
                       (static_cast<uint32_t>(q[12]) << 8) | q[13];
            // The start of the delay that sendReports() puts beside udwLsr.
            t.llLsrAtMs = monotonicMs();
        } else if (q[1] == 203) {
            t.bBye = true;
        }
        off += size;
    }
}

// Gives one frame, or the reason why there is none. frame.pData points into m_current and holds
// until the next call, which returns that memory to the pool.
RtspTcpSource::Read RtspTcpSource::read(SourceFrame &frame, int iTimeoutMs)
{
    if (m_current.capacity() > 0) {
        if (m_pool.size() < kMaxPool) {
            m_pool.push_back(std::move(m_current));
        }
        m_current = std::vector<uint8_t>();
    }
    RtspPacket packet;
    RtspReply reply;
    for (;;) {
        // Finished frames go first: one packet can yield several, and those built before the
        // stream's end still come out.
        if (!m_ready.empty()) {
            Ready &r = m_ready.front();
            m_current = std::move(r.data);
            frame.uStream = r.uStream;
            frame.pData = m_current.data() + kSourceHeadroom;
            frame.udwLen = static_cast<uint32_t>(m_current.size() - kSourceHeadroom);
            frame.bKey = r.bKey;
            frame.llPtsUs = r.llPtsUs;
            m_ready.pop_front();
            return Read::Frame;
        }
        // Without tracks this is false, so an empty list does not pass for an ended stream.
        bool bAllEnded = !m_tracks.empty();
        for (const std::unique_ptr<Track> &pTrack : m_tracks) {
            bAllEnded = bAllEnded && pTrack->bBye;
        }
        if (bAllEnded) {
            return Read::End;
        }
        dueWork();
        // iTimeoutMs bounds each wait for the connection, not the whole call: packets that
        // complete no frame lead to another wait of the same length.
        switch (m_conn.next(packet, reply, iTimeoutMs)) {
        case RtspConnection::Next::Packet:
            onPacket(packet.byChannel, packet.pData, packet.udwLen);
            break;
        case RtspConnection::Next::Reply:
            // A keep-alive's answer; one that asks for new credentials gets
            // the next keep-alive soon.
            if (reply.iStatus == 401 && m_conn.takeChallenge(reply)) {
                // Makes the keep-alive due at once, so the next turn of the loop sends it with an
                // answer to the new challenge.
                m_llNextKeepAliveMs = monotonicMs();
            }
            break;
        case RtspConnection::Next::Timeout:
            return Read::Timeout;
        case RtspConnection::Next::Closed:
            // A connection closed by the server counts as the end of the stream, a failed one as
            // its loss.
            return Read::End;
        case RtspConnection::Next::Failed:
            return Read::Lost;
        case RtspConnection::Next::Woken:
            return Read::Woken;
        }
    }
}

void RtspTcpSource::beginClose()
{
    // Repeated calls send one TEARDOWN: a CSeq other than 0 shows that it went out, and without a
    // session postTeardown() sends none.
    if (m_teardown.udwCSeq == 0) {
        m_teardown = m_conn.postTeardown(m_strControl, m_strSession);
    }
    m_strSession.clear();
}

void RtspTcpSource::close(int64_t llDeadlineMs)
{
    // Does nothing more when beginClose() was called before, so a caller with several sources can
    // begin them all and then close each under one deadline.
    beginClose();
    m_conn.closeAfter(m_teardown, llDeadlineMs);
}

}  // namespace kv_relay
