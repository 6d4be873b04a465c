// One RTSP control connection of the relay: the URL's parts, requests that
// answer a server's Basic or Digest challenge with the URL's credentials,
// and, once a stream plays over it, the interleaved RTP and RTCP packets
// that arrive between the answers (read in large blocks, not one packet at
// a time).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/secret_text.h"

namespace kv_relay {

// The relay's clock for deadlines and keep-alives: milliseconds of the
// monotonic clock.
int64_t monotonicMs();

// A stop's TEARDOWNs (a stream's, a talk's back channel's, those of every
// session stopped together) are answered within this time or not waited for
// any longer: a server that no longer reads or answers must not hold a stop.
constexpr int kCloseWaitMs = 2000;

// One deadline for a whole open (the connect and every request after it):
// the connect and receive time-outs together, whatever the server sends
// meanwhile. Each step is given what is left of it.
class OpenDeadline {
public:
    OpenDeadline(int iConnectTimeoutMs, int iReceiveTimeoutMs)
        : m_llAtMs(monotonicMs() + std::max(0, iConnectTimeoutMs) + std::max(0, iReceiveTimeoutMs))
    {
    }
    int64_t atMs() const { return m_llAtMs; }
    // Milliseconds left, 0 once it has passed.
    int leftMs() const { return static_cast<int>(std::max<int64_t>(0, m_llAtMs - monotonicMs())); }

private:
    int64_t m_llAtMs;
};

struct RtspReply {
    int iStatus = 0;  // 0: none came
    uint32_t udwCSeq = 0;
    std::string strHeaders;
    std::string strBody;
    // The value of a header (the first of that name), empty when absent.
    std::string header(const std::string &strName) const;
};

// A request sent now whose answer is waited for later, so that the closing
// requests of many sessions go out together and are waited for under one
// deadline.
struct PostedRequest {
    std::string strMethod;
    std::string strUri;
    std::string strExtra;
    uint32_t udwCSeq = 0;  // 0: not sent
};

// One interleaved packet; its bytes stay valid until the next read.
struct RtspPacket {
    uint8_t byChannel = 0;
    const uint8_t *pData = nullptr;
    uint32_t udwLen = 0;
};

class RtspConnection {
public:
    RtspConnection();
    ~RtspConnection();
    RtspConnection(const RtspConnection &) = delete;
    RtspConnection &operator=(const RtspConnection &) = delete;

    // rtsp://[user[:password]@]host[:port]/path, the credentials
    // percent-encoded; connects. ZOMA_RM_ERR_PARAM, ZOMA_RM_ERR_NOT_SUPPORT
    // (rtsps) or ZOMA_RM_ERR_CONNECT.
    int32_t open(const std::string &strUrl, int iConnectTimeoutMs);
    // The same with the credentials apart (any user info of the URL is not
    // read): they answer the challenges of this connection's server only.
    int32_t open(const std::string &strUrl, const std::string &strUser, const ns_Velkit::SecretText &strPassword,
                 int iConnectTimeoutMs);
    void close();
    // The URL without its credentials.
    const std::string &url() const { return m_strUrl; }
    int socket() const { return m_iSocket; }

    using PacketFn = std::function<void(const RtspPacket &)>;
    // One request and its answer (answers of earlier requests are passed
    // over, and so are interleaved packets that come before it unless
    // onPacket takes them); a 401 with a challenge is asked again once with
    // the credentials (the 401 stands where they cannot be written into an
    // answer: nothing more is sent). iTimeoutMs bounds the whole of it, the
    // second asking included, whatever comes in between; 0 when no answer
    // came in time.
    int request(const std::string &strMethod, const std::string &strUri, const std::string &strExtra,
                RtspReply &reply, int iTimeoutMs, const PacketFn &onPacket = PacketFn());
    // request() in two steps: post() sends the request (its CSeq, 0 when it
    // could not be sent), answer() waits for its answer as request() does,
    // until llDeadlineMs of monotonicMs().
    uint32_t post(PostedRequest &posted);
    int answer(PostedRequest &posted, RtspReply &reply, int64_t llDeadlineMs, const PacketFn &onPacket = PacketFn());
    // The close of an RTSP session over this connection, in two steps so
    // that sessions that close together wait for their answers at once:
    // postTeardown() sends the session's TEARDOWN (none without a session
    // or a connection); closeAfter() waits for its answer until llDeadlineMs
    // and closes the connection.
    PostedRequest postTeardown(const std::string &strUri, const std::string &strSession);
    void closeAfter(PostedRequest &teardown, int64_t llDeadlineMs);
    // Sends a request without waiting for its answer; its CSeq, 0 when it
    // could not be sent (nothing is, where the credentials cannot be written
    // into the answer to the server's challenge: digestAuthorization).
    uint32_t send(const std::string &strMethod, const std::string &strUri, const std::string &strExtra);
    // Sends bytes as they are (an interleaved RTCP packet); false when they
    // could not all go.
    bool sendRaw(const uint8_t *pData, size_t len);

    enum class Next { Packet, Reply, Timeout, Closed, Failed, Woken };
    // What comes next: an interleaved packet, or an answer (a request of the
    // server is passed over).
    Next next(RtspPacket &packet, RtspReply &reply, int iTimeoutMs);
    // Ends the current and every later wait of next() and request() at once
    // (any thread, at any time of the object's life); a TEARDOWN is still
    // waited for.
    void wake();
    bool woken() const;
    // Takes the challenge of a 401 answer for the requests to come; false
    // when it holds none to answer (or the same one again).
    bool takeChallenge(const RtspReply &reply);

private:
    enum class Fill { Ok, Timeout, Closed, Failed, Woken };
    Fill fill(int iTimeoutMs);
    // The answer of the posted request alone (no second asking).
    int awaitAnswer(const PostedRequest &posted, RtspReply &reply, int64_t llDeadlineMs, const PacketFn &onPacket);
    // The Authorization line of a request, empty before a challenge; false
    // when the answer cannot be written (digestAuthorization).
    bool authorization(const std::string &strMethod, const std::string &strUri, std::string &strLine);

    int m_iSocket = -1;
    const int m_iWake;  // an eventfd: readable once woken
    bool m_bIgnoreWake = false;
    std::vector<uint8_t> m_in;
    size_t m_begin = 0;
    size_t m_end = 0;
    uint32_t m_udwCSeq = 0;
    std::string m_strUser;
    ns_Velkit::SecretText m_strPassword;
    std::string m_strUrl;
    // The server's challenge once it asked for credentials.
    bool m_bDigest = false;
    bool m_bBasic = false;
    std::string m_strRealm;
    std::string m_strNonce;
    std::string m_strOpaque;
    bool m_bQop = false;
    uint32_t m_udwNc = 0;
    bool m_bUnwritable = false;  // the last send() wrote no answer, and sent nothing
};

// Helpers of the relay's RTSP code.
std::string base64Encode(const uint8_t *pData, size_t len);
// The bytes of a base64 text; false when it is not one.
bool base64Decode(const std::string &strText, std::vector<uint8_t> &out);

}  // namespace kv_relay
