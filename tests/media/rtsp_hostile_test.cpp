// The relay's own RTSP reader against a scripted hostile server on
// 127.0.0.1: an open that the server tries to hold with packets or answers
// to other requests ends at its deadline, packets before the PLAY answer are
// held to a bound in bytes, the server's numbers are clamped, a connection
// that spoke Digest never answers Basic, a Digest answer no header line
// carries is not sent, a refused reader does not fall back to FFmpeg's
// client with credentials that client cannot carry, and AAC packets yield
// no unit of 0 bytes and no more units than their bytes.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/secret_text.h"
#include "platform/relay/rtsp_source.h"
#include "media/media_fixture.h"
#include "platform/relay/zoma_rm.h"
#include "support/loopback.h"

namespace media_test {

namespace {

using kv_relay::RtspTcpSource;
using korval_test::headerOf;
using kv_relay::SourceFrame;

struct RtspAsk {
    std::string strMethod;
    std::string strCSeq;
    std::string strAuthorization;
};

// One connection; every request goes to the script, which writes what it
// likes through put (false once the client is gone).
class ScriptedRtsp {
public:
    using Put = std::function<bool(const std::string &)>;
    using Script = std::function<void(const RtspAsk &, const Put &)>;

    explicit ScriptedRtsp(Script script) : m_script(std::move(script)) {}
    ~ScriptedRtsp() { m_bStop = true; }
    ScriptedRtsp(const ScriptedRtsp &) = delete;
    ScriptedRtsp &operator=(const ScriptedRtsp &) = delete;

    std::string url() const { return "rtsp://127.0.0.1:" + std::to_string(m_listener.port()) + "/live"; }
    std::vector<RtspAsk> asked()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_vecAsked;
    }

private:
    void serve(int iListen)
    {
        const int iConn = accept(iListen, nullptr, nullptr);
        if (iConn < 0) {
            return;
        }
        korval_test::giveUpAfter(iConn, 10);
        const Put put = [iConn](const std::string &strBytes) {
            return send(iConn, strBytes.data(), strBytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(strBytes.size());
        };
        std::string strIn;
        std::string strRequest;
        while (!m_bStop && korval_test::nextRequestHead(iConn, strIn, strRequest)) {
            RtspAsk ask;
            ask.strMethod = strRequest.substr(0, strRequest.find(' '));
            ask.strCSeq = headerOf(strRequest, "CSeq");
            ask.strAuthorization = headerOf(strRequest, "Authorization");
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_vecAsked.push_back(ask);
            }
            m_script(ask, put);
        }
        close(iConn);
    }

    Script m_script;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<RtspAsk> m_vecAsked;
    korval_test::ServingListener m_listener{1, [this](int iListen) { serve(iListen); }};
};

std::string answer(const RtspAsk &ask, const std::string &strStatus, const std::string &strHeaders = "",
                   const std::string &strBody = "")
{
    return "RTSP/1.0 " + strStatus + "\r\nCSeq: " + ask.strCSeq + "\r\n" + strHeaders +
           "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
}

// An interleaved RTP packet of the G.711 A-law stream on channel 0.
std::string rtpPacket(uint16_t usSeq, size_t payload)
{
    const size_t len = 12 + payload;
    std::string p = {'$', '\0', static_cast<char>(len >> 8), static_cast<char>(len & 0xFF)};
    p += {'\x80', '\x08', static_cast<char>(usSeq >> 8), static_cast<char>(usSeq & 0xFF)};
    p += std::string(4, '\0');                  // time
    p += {'\x12', '\x34', '\x56', '\x78'};      // source
    p += std::string(payload, '\xD5');
    return p;
}

struct CameraTexts {
    std::string strSession = "5150;timeout=60";
    std::string strRange = "npt=0.000-";
};

// The answers of a plain camera with one G.711 stream.
std::string cameraAnswer(const RtspAsk &ask, const CameraTexts &texts = CameraTexts())
{
    if (ask.strMethod == "OPTIONS") {
        return answer(ask, "200 OK", "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    }
    if (ask.strMethod == "DESCRIBE") {
        return answer(ask, "200 OK", "Content-Type: application/sdp\r\n",
                      "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=x\r\nt=0 0\r\nm=audio 0 RTP/AVP 8\r\n"
                      "a=rtpmap:8 PCMA/8000\r\na=control:track1\r\n");
    }
    if (ask.strMethod == "SETUP") {
        return answer(ask, "200 OK",
                      "Session: " + texts.strSession + "\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
    }
    if (ask.strMethod == "PLAY") {
        return answer(ask, "200 OK", "Session: 5150\r\nRange: " + texts.strRange + "\r\n");
    }
    return answer(ask, "200 OK", "Session: 5150\r\n");
}

// Writes filler until the client goes away or, far beyond any deadline of
// the client, gives up and answers as a camera: a client that waited that
// long then opens the stream.
void holdThenAnswer(const RtspAsk &ask, const ScriptedRtsp::Put &put, const std::function<std::string()> &filler)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (!put(filler())) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the trickle's pace
    }
    put(cameraAnswer(ask));
}

// A camera that asks for Digest (the challenge given) on its first OPTIONS
// and answers every other request as cameraAnswer does, SETUP with
// strSetup when one is given.
ScriptedRtsp::Script challengingCamera(const std::string &strChallenge, const std::string &strSetup = "")
{
    return [strChallenge, strSetup](const RtspAsk &ask, const ScriptedRtsp::Put &put) {
        if (ask.strMethod == "OPTIONS" && ask.strAuthorization.empty()) {
            put(answer(ask, "401 Unauthorized", "WWW-Authenticate: " + strChallenge + "\r\n"));
        } else if (ask.strMethod == "SETUP" && !strSetup.empty()) {
            put(answer(ask, strSetup));
        } else {
            put(cameraAnswer(ask));
        }
    };
}

}  // namespace

TEST(RtspHostile, AnOpenEndsAtItsDeadlineWhateverTheServerSendsMeanwhile)
{
    uint16_t usSeq = 0;
    const auto packet = [&usSeq] { return rtpPacket(usSeq++, 20); };
    const struct Case {
        const char *pszName;
        const char *pszHeld;  // the request whose answer the server holds back
        bool bPackets;        // trickles packets, else answers to another CSeq
    } cases[] = {
        {"packets before the PLAY answer", "PLAY", true},
        {"packets before the DESCRIBE answer", "DESCRIBE", true},
        {"answers to other requests before the OPTIONS answer", "OPTIONS", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        ScriptedRtsp server([&](const RtspAsk &ask, const ScriptedRtsp::Put &put) {
            if (ask.strMethod != c.pszHeld) {
                put(cameraAnswer(ask));
                return;
            }
            RtspAsk other = ask;
            other.strCSeq = "9999";
            holdThenAnswer(ask, put, [&] { return c.bPackets ? packet() : answer(other, "200 OK", "Session: 5150\r\n"); });
        });
        RtspTcpSource source;
        EXPECT_EQ(source.open(server.url(), "", ns_Velkit::SecretText(), false, 300, 300), ZOMA_RM_ERR_TIMEOUT);
        source.close(0);
    }
}

TEST(RtspHostile, PacketsBeforeThePlayAnswerAreHeldToABoundInBytes)
{
    const size_t payload = 60000;
    const size_t count = 560;  // 32 MiB and more
    ScriptedRtsp server([&](const RtspAsk &ask, const ScriptedRtsp::Put &put) {
        if (ask.strMethod == "PLAY") {
            for (uint16_t i = 0; i < count; ++i) {
                if (!put(rtpPacket(i, payload))) {
                    return;
                }
            }
        }
        put(cameraAnswer(ask));
    });
    RtspTcpSource source;
    ASSERT_EQ(source.open(server.url(), "", ns_Velkit::SecretText(), false, 10000, 10000), ZOMA_RM_OK);
    // The packets kept come out as the stream's first frames; then the
    // server says nothing more.
    size_t frames = 0;
    size_t bytes = 0;
    SourceFrame frame;
    while (source.read(frame, 200) == RtspTcpSource::Read::Frame) {
        ++frames;
        bytes += frame.udwLen;
    }
    EXPECT_GT(frames, 0u);  // the start of the stream is kept
    EXPECT_LT(bytes, count * payload / 4);
    source.close(0);
}

TEST(RtspHostile, TheServersNumbersAreClamped)
{
    const struct Case {
        const char *pszRange;
        const char *pszSession;
    } cases[] = {
        {"npt=1e300-", "x;timeout=2147483647"},
        {"npt=nan-", "x;timeout=99999999999999999999"},
        {"npt=inf-1e309", "x;timeout=-5"},
        {"npt=-1e300-", "x;timeout=0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pszRange) + " " + c.pszSession);
        CameraTexts texts;
        texts.strRange = c.pszRange;
        texts.strSession = c.pszSession;
        ScriptedRtsp server([&](const RtspAsk &ask, const ScriptedRtsp::Put &put) {
            put(cameraAnswer(ask, texts));
            if (ask.strMethod == "PLAY") {
                put(rtpPacket(1, 160));
            }
        });
        RtspTcpSource source;
        ASSERT_EQ(source.open(server.url(), "", ns_Velkit::SecretText(), false, 10000, 10000), ZOMA_RM_OK);
        EXPECT_GE(source.keepAliveMs(), 1000);
        EXPECT_LE(source.keepAliveMs(), 3600 * 1000);
        SourceFrame frame;
        ASSERT_EQ(source.read(frame, 10000), RtspTcpSource::Read::Frame);
        EXPECT_GE(frame.llPtsUs, 0);
        source.close(0);
    }
}

// An interleaved RTP packet of an AAC stream on channel 0: the AU headers
// (one bit each: the unit's size, 0 or 1 byte) and the units' bytes.
std::string aacPacket(uint16_t usSeq, const std::vector<bool> &headers, const std::string &units)
{
    std::string bits((headers.size() + 7) / 8, '\0');
    for (size_t i = 0; i < headers.size(); ++i) {
        if (headers[i]) {
            bits[i / 8] = static_cast<char>(bits[i / 8] | (0x80 >> (i % 8)));
        }
    }
    const std::string payload = std::string{static_cast<char>(headers.size() >> 8),
                                            static_cast<char>(headers.size() & 0xFF)} + bits + units;
    const size_t len = 12 + payload.size();
    std::string p = {'$', '\0', static_cast<char>(len >> 8), static_cast<char>(len & 0xFF)};
    p += {'\x80', static_cast<char>(0x80 | 97), static_cast<char>(usSeq >> 8), static_cast<char>(usSeq & 0xFF)};
    p += {'\0', '\0', static_cast<char>(usSeq >> 8), static_cast<char>(usSeq & 0xFF)};  // time
    p += {'\x12', '\x34', '\x56', '\x78'};
    return p + payload;
}

TEST(RtspHostile, AacPacketsYieldNoEmptyUnitsAndNoMoreUnitsThanTheirBytes)
{
    const struct Case {
        const char *pszName;
        std::vector<bool> headers;
        std::string units;
        std::vector<std::string> frames;
    } cases[] = {
        {"65,528 units of 0 bytes", std::vector<bool>(65528, false), "", {}},
        {"units of 0 bytes and a payload", std::vector<bool>(4096, false), "xyz", {}},
        {"empty units between others", {true, false, false, true}, "ab", {"a", "b"}},
        {"more units than bytes", std::vector<bool>(4000, true), "cde", {"c", "d", "e"}},
    };
    ScriptedRtsp server([&](const RtspAsk &ask, const ScriptedRtsp::Put &put) {
        if (ask.strMethod == "DESCRIBE") {
            put(answer(ask, "200 OK", "Content-Type: application/sdp\r\n",
                       "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=x\r\nt=0 0\r\nm=audio 0 RTP/AVP 97\r\n"
                       "a=rtpmap:97 MPEG4-GENERIC/16000/1\r\na=fmtp:97 streamtype=5;mode=AAC-hbr;config=1408;"
                       "sizelength=1;indexlength=0;indexdeltalength=0\r\na=control:track1\r\n"));
            return;
        }
        put(cameraAnswer(ask));
        if (ask.strMethod == "PLAY") {
            uint16_t usSeq = 0;
            for (const Case &c : cases) {
                put(aacPacket(usSeq++, c.headers, c.units));
                put(aacPacket(usSeq++, {true}, "#"));  // the case's end
            }
        }
    });
    RtspTcpSource source;
    ASSERT_EQ(source.open(server.url(), "", ns_Velkit::SecretText(), false, 10000, 10000), ZOMA_RM_OK);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<std::string> frames;
        SourceFrame frame;
        while (source.read(frame, 10000) == RtspTcpSource::Read::Frame) {
            const std::string strFrame(reinterpret_cast<const char *>(frame.pData), frame.udwLen);
            if (strFrame == "#") {
                break;
            }
            frames.push_back(strFrame);
        }
        EXPECT_EQ(frames, c.frames);
    }
    source.close(0);
}

TEST(RtspHostile, AConnectionThatSpokeDigestNeverAnswersBasic)
{
    ScriptedRtsp server([](const RtspAsk &ask, const ScriptedRtsp::Put &put) {
        if (ask.strMethod == "OPTIONS" && ask.strAuthorization.empty()) {
            put(answer(ask, "401 Unauthorized", "WWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\"\r\n"));
        } else if (ask.strMethod == "DESCRIBE") {
            put(answer(ask, "401 Unauthorized", "WWW-Authenticate: Basic realm=\"cam\"\r\n"));
        } else {
            put(cameraAnswer(ask));
        }
    });
    RtspTcpSource source;
    EXPECT_EQ(source.open(server.url(), "admin", ns_Velkit::SecretText("s3cret"), false, 10000, 10000), ZOMA_RM_ERR_AUTH);
    source.close(0);
    const std::vector<RtspAsk> asked = server.asked();
    ASSERT_EQ(asked.size(), 3u);  // OPTIONS twice, DESCRIBE once
    EXPECT_EQ(asked[1].strAuthorization.rfind("Digest ", 0), 0u);
    for (const RtspAsk &ask : asked) {
        EXPECT_EQ(ask.strAuthorization.find("Basic"), std::string::npos) << ask.strMethod;
    }
}

// The Digest answer carries the challenge's values and the user name as
// given, or it is not sent: a value no header line carries (a control
// character other than the tab, a lone CR among them) leaves the 401
// standing after the one request that drew it; a quote and a backslash go
// escaped.
TEST(RtspHostile, AnAnswerNoHeaderLineCarriesIsNotSent)
{
    const struct {
        const char *pszCase;
        std::string strChallenge;
        std::string strUser;
        int32_t dwResult;
    } cases[] = {
        {"a CR in the realm", "Digest realm=\"ca\rm\", nonce=\"n1\"", "admin", ZOMA_RM_ERR_AUTH},
        {"a control byte in the nonce", "Digest realm=\"cam\", nonce=\"n\x01\"", "admin", ZOMA_RM_ERR_AUTH},
        {"DEL in the opaque value", "Digest realm=\"cam\", nonce=\"n1\", opaque=\"o\x7f\"", "admin",
         ZOMA_RM_ERR_AUTH},
        {"CR LF in the user name", "Digest realm=\"cam\", nonce=\"n1\"", "admin\r\nX-Injected: 1", ZOMA_RM_ERR_AUTH},
        {"a quote and a backslash in the user name", "Digest realm=\"cam\", nonce=\"n1\"", "op\"er\\a", ZOMA_RM_OK},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        ScriptedRtsp server(challengingCamera(c.strChallenge));
        RtspTcpSource source;
        EXPECT_EQ(source.open(server.url(), c.strUser, ns_Velkit::SecretText("s3cret"), false, 10000, 10000),
                  c.dwResult);
        source.close(0);
        const std::vector<RtspAsk> asked = server.asked();
        if (c.dwResult != ZOMA_RM_OK) {
            EXPECT_EQ(asked.size(), 1u);  // the OPTIONS that drew the challenge, nothing after it
            continue;
        }
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[1].strAuthorization.rfind("Digest username=\"op\\\"er\\\\a\", realm=\"cam\"", 0), 0u)
            << asked[1].strAuthorization;
    }
}

class RtspHostileRelay : public MediaTest {};

// A server that refuses what the relay's own reader asks would be tried with
// FFmpeg's client; not with credentials that client cannot carry: the
// reader's refusal stands, and the client is not called (it would wait for
// a second connection this server never takes, and time out).
TEST_F(RtspHostileRelay, NoFallBackToFfmpegsClientWithCredentialsItCannotCarry)
{
    ScriptedRtsp server(challengingCamera("Digest realm=\"cam\", nonce=\"n1\"", "461 Unsupported Transport"));
    std::string strUrl = server.url();
    strUrl.insert(std::strlen("rtsp://"), "op%22er%5Ca:pw@");
    uint32_t udwSession = 0;
    EXPECT_EQ(ZOMA_RM_StartStreamV2(0xFFFFFFFF, strUrl.c_str(), 0, "", 0, 0, 1, ZOMA_RM_SPEED_NORMAL, 0, 0, 0,
                                    &routedData, ZOMA_RM_START_NORMAL, &udwSession, nullptr),
              ZOMA_RM_ERR_REFUSED);
    EXPECT_EQ(udwSession, 0u);
    const std::vector<RtspAsk> asked = server.asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().strMethod, "SETUP");
}

}  // namespace media_test
