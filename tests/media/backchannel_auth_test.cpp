// The audio back channel's answers to an RTSP server's challenge, against a
// scripted server on 127.0.0.1 that checks every Authorization line with
// OpenSSL's MD5, and against the GStreamer RTSP server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/stream_url.h"
#include "media/media_fixture.h"
#include "platform/relay/backchannel.h"
#include "platform/relay/zoma_rm.h"
#include "support/auth_params.h"
#include "support/loopback.h"
#include "support/md5_hex.h"

namespace media_test {

namespace {

using korval_test::boundPort;
using korval_test::headerOf;
using korval_test::loopbackSocket;

// The server hashes these four values to get the response it expects, while the test cases spell
// the same values out again in their challenges, URLs and Basic line. A change here has to be made
// there too.
const char kUser[] = "admin";
const char kPassword[] = "pa:ss";  // percent-encoded in the URL
const char kRealm[] = "talk";
const char kNonce[] = "0b3c5d";

// A free UDP port on loopback for the client's RTP.
uint16_t freeUdpPort()
{
    int iSocket = loopbackSocket(SOCK_DGRAM);
    uint16_t usPort = boundPort(iSocket);
    // Closed before the return, so that the channel can bind the port itself.
    close(iSocket);
    return usPort;
}

// The talk URL's credentials handed over apart, as the relay hands them.
int32_t openChannel(kv_relay::BackChannel &channel, const std::string &strUrl)
{
    std::string strUser;
    ns_Velkit::SecretText strPassword;
    // The call fills strUser and strPassword, so it has to come before the open that passes them
    // on. By the time the answer is hashed, pa%3Ass must have become pa:ss, because the server
    // hashes the decoded form.
    const std::string strBare = ns_Velkit::urlWithoutUserInfo(strUrl, strUser, strPassword);
    return channel.open(strBare, strUser, strPassword, freeUdpPort(), 10000, 10000);
}

// One control connection: every request is answered 401 with the challenge
// until its Authorization line is right, then as a talk-capable camera would.
class ScriptedRtspServer {
public:
    explicit ScriptedRtspServer(std::string strChallenge) : m_strChallenge(std::move(strChallenge))
    {
        m_iListen = loopbackSocket(SOCK_STREAM);
        listen(m_iListen, 1);
        m_iRtp = loopbackSocket(SOCK_DGRAM);
        // Started last: serve() uses m_iListen at once and m_iRtp when it answers SETUP.
        m_thread = std::thread([this] { serve(); });
    }
    ~ScriptedRtspServer()
    {
        // Wakes an accept() that no client ever reached, which would otherwise hold the join for
        // ever. The descriptors are closed only after the join, when serve() no longer uses them.
        shutdown(m_iListen, SHUT_RDWR);
        m_thread.join();
        close(m_iListen);
        close(m_iRtp);
    }
    // The thread holds this, so the object has to stay where it was built.
    ScriptedRtspServer(const ScriptedRtspServer &) = delete;
    ScriptedRtspServer &operator=(const ScriptedRtspServer &) = delete;

    std::string url(const std::string &strUserInfo) const
    {
        return "rtsp://" + strUserInfo + "@127.0.0.1:" + std::to_string(boundPort(m_iListen)) + "/talk";
    }
    struct Seen {
        std::string strMethod;
        std::string strUri;
        std::string strAuthorization;
    };
    std::vector<Seen> seen()
    {
        // The copy is taken under the lock because serve() may still be appending.
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_vecSeen;
    }

private:
    bool authorized(const Seen &stSeen) const
    {
        if (m_strChallenge.compare(0, 6, "Basic ") == 0) {
            return stSeen.strAuthorization == "Basic YWRtaW46cGE6c3M=";  // admin:pa:ss
        }
        std::map<std::string, std::string> p = korval_test::authParams(stSeen.strAuthorization);
        // MD5 of "admin:talk:pa:ss". The colon inside the password does no harm, since nothing
        // splits the string again.
        const std::string strHA1 = korval_test::md5Hex(std::string(kUser) + ":" + kRealm + ":" + kPassword);
        // The method is part of the hash, so an answer worked out for DESCRIBE does not pass for
        // SETUP, even with the same URI.
        const std::string strHA2 = korval_test::md5Hex(stSeen.strMethod + ":" + p["uri"]);
        // With qop the response covers HA1:nonce:nc:cnonce:qop:HA2, without it only HA1:nonce:HA2.
        // Presence is tested with count(), because p["qop"] would insert an empty entry.
        const std::string strTail = p.count("qop") != 0 ? p["nc"] + ":" + p["cnonce"] + ":" + p["qop"] + ":" : "";
        // The uri parameter must also equal the URI of the request line; otherwise a response that
        // is right for another address would pass.
        return p["uri"] == stSeen.strUri && p["nonce"] == kNonce &&
               p["response"] == korval_test::md5Hex(strHA1 + ":" + kNonce + ":" + strTail + strHA2);
    }

    void serve()
    {
        // Only one connection is ever accepted, so the client has to send the repeated DESCRIBE
        // and all that follows on the same one.
        int iConn = accept(m_iListen, nullptr, nullptr);
        if (iConn < 0) {
            return;
        }
        // Bounds each receive at five seconds, so that a silent client does not block the thread
        // the destructor joins.
        timeval tv{5, 0};
        setsockopt(iConn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        std::string strIn;
        std::string strRequest;
        while (korval_test::nextRequestHead(iConn, strIn, strRequest)) {
            Seen stSeen;
            stSeen.strMethod = strRequest.substr(0, strRequest.find(' '));
            stSeen.strUri = strRequest.substr(stSeen.strMethod.size() + 1,
                                              strRequest.find(" RTSP/") - stSeen.strMethod.size() - 1);
            stSeen.strAuthorization = headerOf(strRequest, "Authorization");
            {
                // Recorded before the reply goes out: once a client has its answer, the request is
                // already in seen().
                std::lock_guard<std::mutex> guard(m_mutex);
                m_vecSeen.push_back(stSeen);
            }
            const std::string strReply = answer(stSeen, headerOf(strRequest, "CSeq"));
            // With MSG_NOSIGNAL a client that has already gone gives an error here instead of a
            // SIGPIPE that would end the test process.
            send(iConn, strReply.data(), strReply.size(), MSG_NOSIGNAL);
        }
        close(iConn);
    }

    std::string answer(const Seen &stSeen, const std::string &strCSeq) const
    {
        std::string strHead = "CSeq: " + strCSeq + "\r\n";
        if (!authorized(stSeen)) {
            return "RTSP/1.0 401 Unauthorized\r\n" + strHead + "WWW-Authenticate: " + m_strChallenge +
                   "\r\nContent-Length: 0\r\n\r\n";
        }
        std::string strBody;
        if (stSeen.strMethod == "DESCRIBE") {
            // One audio track with the static payload type 8, PCMA; its control attribute, back,
            // names the track for SETUP.
            strBody = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=talk\r\nt=0 0\r\n"
                      "m=audio 0 RTP/AVP 8\r\na=control:back\r\na=sendonly\r\n";
        } else if (stSeen.strMethod == "SETUP") {
            // The client_port pair is fixed, whatever the client asked for. The first server port
            // is really bound, so RTP sent to it has a socket to arrive at; nothing reads it.
            strHead += "Session: 5150;timeout=60\r\nTransport: RTP/AVP;unicast;client_port=1-2;server_port=" +
                       std::to_string(boundPort(m_iRtp)) + "-" + std::to_string(boundPort(m_iRtp) + 1) + "\r\n";
        } else {
            strHead += "Session: 5150\r\n";
        }
        return "RTSP/1.0 200 OK\r\n" + strHead + "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" +
               strBody;
    }

    std::string m_strChallenge;
    int m_iListen = -1;
    int m_iRtp = -1;
    std::mutex m_mutex;
    std::vector<Seen> m_vecSeen;
    std::thread m_thread;
};

}  // namespace

TEST(BackChannelAuth, AnswersTheChallengeOnEveryRequest)
{
    struct Case {
        const char *name;
        const char *challenge;
        const char *userInfo;
        int32_t result;
    } cases[] = {
        {"digest qop", "Digest realm=\"talk\", nonce=\"0b3c5d\", qop=\"auth,auth-int\", opaque=\"op 1\"",
         "admin:pa%3Ass", ZOMA_RM_OK},
        {"digest", "Digest realm=\"talk\", nonce=\"0b3c5d\"", "admin:pa%3Ass", ZOMA_RM_OK},
        {"basic", "Basic realm=\"talk\"", "admin:pa%3Ass", ZOMA_RM_OK},
        {"wrong password", "Digest realm=\"talk\", nonce=\"0b3c5d\", qop=\"auth\"", "admin:other", ZOMA_RM_ERR_AUTH},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRtspServer server(c.challenge);
        {
            // The inner scope ends the channel before seen() is read, so that its TEARDOWN is in
            // the list.
            kv_relay::BackChannel channel;
            ASSERT_EQ(openChannel(channel, server.url(c.userInfo)), c.result);
            EXPECT_EQ(channel.sendSocket() >= 0, c.result == ZOMA_RM_OK);
        }  // closed: TEARDOWN
        const std::vector<ScriptedRtspServer::Seen> seen = server.seen();
        if (c.result != ZOMA_RM_OK) {
            // Asked once more with the credentials, then no further.
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_TRUE(seen[0].strAuthorization.empty());
            EXPECT_FALSE(seen[1].strAuthorization.empty());
            continue;
        }
        std::vector<std::string> methods;
        for (const auto &s : seen) {
            methods.push_back(s.strMethod);
        }
        // DESCRIBE comes twice because the first one is refused. Any later request sent without a
        // valid answer would be refused too and break this exact sequence.
        EXPECT_EQ(methods, (std::vector<std::string>{"DESCRIBE", "DESCRIBE", "SETUP", "PLAY", "TEARDOWN"}));
        EXPECT_TRUE(seen[0].strAuthorization.empty());
        const bool bQop = std::string(c.challenge).find("qop") != std::string::npos;
        for (size_t i = 1; i < seen.size(); ++i) {
            const std::string &line = seen[i].strAuthorization;
            SCOPED_TRACE(line);
            if (std::string(c.challenge).compare(0, 6, "Basic ") == 0) {
                EXPECT_EQ(line, "Basic YWRtaW46cGE6c3M=");
                continue;
            }
            std::map<std::string, std::string> p = korval_test::authParams(line);
            const std::string strHead = "Digest username=\"admin\", realm=\"talk\", nonce=\"0b3c5d\", uri=\"" +
                                        seen[i].strUri + "\", ";
            EXPECT_EQ(line.compare(0, strHead.size(), strHead), 0);
            if (bQop) {
                // "auth" chosen from the list, the count going up request by request.
                char szNc[9];
                // The index serves as the expected count: seen[0] carried no answer, so seen[1]
                // has nc=00000001 and the TEARDOWN at seen[4] has 00000004. Nine bytes hold the
                // eight digits and the terminator.
                snprintf(szNc, sizeof(szNc), "%08x", static_cast<unsigned>(i));
                EXPECT_NE(line.find(std::string("qop=auth, nc=") + szNc + ", cnonce=\""), std::string::npos);
                EXPECT_EQ(p["cnonce"].size(), 20u);
                EXPECT_NE(line.find("\", opaque=\"op 1\""), std::string::npos);
            } else {
                // This challenge offered neither parameter, so the answer may not bring them in.
                EXPECT_EQ(line.find("qop"), std::string::npos);
                EXPECT_EQ(line.find("opaque"), std::string::npos);
            }
        }
    }
}

// The GStreamer RTSP server checks the Digest answer by its own rules.
TEST(BackChannelAuth, TheGStreamerServerTakesTheDigestAnswer)
{
    // Declared before the server, so it is destroyed after it: the directory holds the server's
    // talk file.
    korval_test::TempDir dir;
    RtspServer server;
    RtspOptions options;
    options.strUser = kUser;
    options.strPassword = kPassword;
    options.strTalkFile = dir.file("received.pcma");
    if (!server.start(dir, options)) {
        // A start that fails with a reason skips the test; one without a reason is a failure.
        if (!server.skipReason().empty()) {
            GTEST_SKIP() << server.skipReason();
        }
        FAIL() << "the RTSP server with the back channel did not start";
    }
    struct Case {
        const char *userInfo;
        int32_t result;
    } cases[] = {{"admin:pa%3Ass", ZOMA_RM_OK}, {"admin:wrong", ZOMA_RM_ERR_AUTH}};
    for (const Case &c : cases) {
        // A new channel for each case, gone before the next one opens, so the wrong password
        // cannot profit from the session before it.
        kv_relay::BackChannel channel;
        EXPECT_EQ(openChannel(channel, server.url("/talk", c.userInfo)), c.result) << c.userInfo;
    }
}

}  // namespace media_test
