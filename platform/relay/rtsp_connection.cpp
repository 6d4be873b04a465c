/*
 * Holds one RTSP conversation over one TCP socket: it connects, sends numbered requests, logs in
 * when challenged and sorts what arrives into interleaved packets, replies and requests of the
 * server. Whatever is read passes through next(), which parses the bytes of m_in between m_begin
 * and m_end and calls fill() when a message is incomplete. request() is post() followed by
 * answer(); a closing caller uses the two halves apart, through postTeardown() and closeAfter().
 * No lock is taken here, so callers must keep requests from overlapping, while wake() exists to
 * interrupt a wait from another thread.
 */
#include "platform/relay/rtsp_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/http_digest.h"
#include "base/stream_url.h"
#include "common/base/protocol_text.h"
#include "platform/relay/zoma_rm.h"

namespace kv_relay {

namespace {

// The form of the Digest answer RTSP servers take: qop and nc bare, the
// response after the client nonce, the opaque value echoed last.
const ns_Velkit::DigestParamForm kRtspDigestForm[] = {
    {ns_Velkit::DigestParam::Username, true}, {ns_Velkit::DigestParam::Realm, true},
    {ns_Velkit::DigestParam::Nonce, true},    {ns_Velkit::DigestParam::Uri, true},
    {ns_Velkit::DigestParam::Qop, false},     {ns_Velkit::DigestParam::Nc, false},
    {ns_Velkit::DigestParam::Cnonce, true},   {ns_Velkit::DigestParam::Response, true},
    {ns_Velkit::DigestParam::Opaque, true},
};

constexpr size_t kMaxMessage = 64 * 1024;  // an answer's headers, and its body
constexpr size_t kReadBlock = 64 * 1024;

// The value of a header (first of that name), empty when absent.
std::string headerValue(const std::string &strHeaders, const std::string &strName)
{
    // The colon is part of the match, so that a search for "Content" does not stop at
    // "Content-Length".
    const std::string strWanted = strName + ":";
    size_t pos = 0;
    while (pos < strHeaders.size()) {
        size_t end = strHeaders.find("\r\n", pos);
        if (end == std::string::npos) {
            end = strHeaders.size();
        }
        const std::string strLine = strHeaders.substr(pos, end - pos);
        if (ns_Velkit::asciiStartsNoCase(strLine, strWanted)) {
            size_t v = strWanted.size();
            while (v < strLine.size() && strLine[v] == ' ') {
                ++v;
            }
            return strLine.substr(v);
        }
        // After a last line without a line break, end is the size of the text, so pos passes it
        // and the loop ends.
        pos = end + 2;
    }
    return std::string();
}

// A wake of iWake gives up the connect.
int connectWithTimeout(const std::string &strHost, const std::string &strPort, int iTimeoutMs, int iWake)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *pList = nullptr;
    if (getaddrinfo(strHost.c_str(), strPort.c_str(), &hints, &pList) != 0) {
        return -1;
    }
    int iSocket = -1;
    // Tries the addresses in the resolver's order until one connects. A failed attempt sets
    // iSocket back to -1, which is what keeps the loop going.
    for (addrinfo *p = pList; p != nullptr && iSocket < 0; p = p->ai_next) {
        // Non-blocking, so that connect() returns at once with EINPROGRESS and the wait happens in
        // poll(), where the time-out and the wake can end it.
        iSocket = socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, p->ai_protocol);
        if (iSocket < 0) {
            continue;
        }
        int iRet = connect(iSocket, p->ai_addr, p->ai_addrlen);
        if (iRet != 0 && errno == EINPROGRESS) {
            pollfd afd[2] = {{iSocket, POLLOUT, 0}, {iWake, POLLIN, 0}};
            int iErr = 0;
            socklen_t len = sizeof(iErr);
            // A refused connect also makes the socket writable, so POLLOUT alone proves nothing:
            // SO_ERROR must read 0 as well. In every other case iRet keeps the failure of
            // connect() and the socket is closed below.
            if (poll(afd, 2, iTimeoutMs) >= 1 && (afd[1].revents & POLLIN) == 0 && (afd[0].revents & POLLOUT) != 0 &&
                getsockopt(iSocket, SOL_SOCKET, SO_ERROR, &iErr, &len) == 0 && iErr == 0) {
                iRet = 0;
            }
        }
        if (iRet != 0) {
            ::close(iSocket);
            iSocket = -1;
        }
    }
    freeaddrinfo(pList);
    if (iSocket >= 0) {
        // Blocking sends, bounded; reads wait in poll.
        fcntl(iSocket, F_SETFL, fcntl(iSocket, F_GETFL) & ~O_NONBLOCK);
        // A send that makes no progress for 10 seconds returns an error, which sendRaw() reports
        // as a failure; without this a peer that stops reading could block the sender for good.
        timeval tv = {10, 0};
        setsockopt(iSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    }
    return iSocket;
}

}  // namespace

// Milliseconds of a clock that changes of the system time do not move, so deadlines built on it
// stay right. 3 s and 250000000 ns give 3250.
int64_t monotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string base64Encode(const uint8_t *pData, size_t len)
{
    // Four characters for each three bytes begun, and one for the terminator that EVP_EncodeBlock
    // writes: 5 bytes need 4 * 2 + 1 = 9. The terminator is not counted in n and stays out of the
    // string.
    std::vector<unsigned char> out(4 * ((len + 2) / 3) + 1);
    int n = EVP_EncodeBlock(out.data(), pData, static_cast<int>(len));
    return std::string(reinterpret_cast<char *>(out.data()), n > 0 ? static_cast<size_t>(n) : 0);
}

bool base64Decode(const std::string &strText, std::vector<uint8_t> &out)
{
    std::string strClean;
    for (char ch : strText) {
        if (!isspace(static_cast<unsigned char>(ch))) {
            strClean += ch;
        }
    }
    while (strClean.size() % 4 != 0) {
        strClean += '=';  // some servers leave the padding out
    }
    // EVP_DecodeBlock writes three bytes for each four characters, padding included, so the buffer
    // is sized for the full groups and cut to the real length at the end.
    out.assign(3 * strClean.size() / 4 + 1, 0);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char *>(strClean.data()),
                            static_cast<int>(strClean.size()));
    if (n < 0) {
        out.clear();
        return false;
    }
    size_t len = static_cast<size_t>(n);
    // Takes one byte off for each '=' at the end: 8 characters with one '=' decode to 6 bytes, of
    // which 5 are data.
    for (size_t i = strClean.size(); i > 0 && strClean[i - 1] == '=' && len > 0; --i) {
        --len;  // EVP_DecodeBlock counts the padding as bytes
    }
    out.resize(len);
    return true;
}

std::string RtspReply::header(const std::string &strName) const
{
    return headerValue(strHeaders, strName);
}

// The eventfd is what wake() signals and the waits poll. If it cannot be made, m_iWake is negative
// and open() refuses to connect.
RtspConnection::RtspConnection() : m_iWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

RtspConnection::~RtspConnection()
{
    close();
    if (m_iWake >= 0) {
        ::close(m_iWake);
    }
}

// For a URL that carries its own credentials: they are taken out first, so that the URL kept and
// sent in requests does not contain them.
int32_t RtspConnection::open(const std::string &strUrl, int iConnectTimeoutMs)
{
    std::string strUser;
    ns_Velkit::SecretText strPassword;
    const std::string strBare = ns_Velkit::urlWithoutUserInfo(strUrl, strUser, strPassword);
    return open(strBare, strUser, strPassword, iConnectTimeoutMs);
}

int32_t RtspConnection::open(const std::string &strUrl, const std::string &strUser,
                             const ns_Velkit::SecretText &strPassword, int iConnectTimeoutMs)
{
    // An object may be opened again: the former socket and its unread bytes go first, even if the
    // new URL is then refused.
    close();
    // The host is read as every other client of the URL reads it.
    ns_Velkit::UrlParts parts;
    if (!ns_Velkit::splitUrl(strUrl, parts)) {
        return ZOMA_RM_ERR_PARAM;
    }
    if (parts.strScheme == "rtsps") {
        return ZOMA_RM_ERR_NOT_SUPPORT;  // no TLS of its own
    }
    if (parts.strScheme != "rtsp") {
        return ZOMA_RM_ERR_PARAM;
    }
    const std::string strPort = parts.strPort.empty() ? "554" : parts.strPort;
    m_strUser = strUser;
    m_strPassword = strPassword;
    const std::string strRest = strUrl.substr(parts.udwRest);
    // Rebuilt so that a path is present: an empty rest becomes "/", and "?a=1" becomes "/?a=1".
    m_strUrl = "rtsp://" + strUrl.substr(parts.udwHost, parts.udwRest - parts.udwHost) +
               (strRest.empty() || strRest[0] != '/' ? "/" + strRest : strRest);
    // What the last server asked for does not carry over: the first request goes out without
    // credentials and waits for a challenge. m_udwCSeq is not reset, so request numbers go on
    // rising.
    m_bDigest = false;
    m_bBasic = false;
    m_udwNc = 0;
    m_begin = m_end = 0;
    m_bIgnoreWake = false;
    if (m_iWake < 0) {
        return ZOMA_RM_ERR_NO_MEMORY;
    }
    // Nothing here reads the eventfd back to zero, so a wake lasts: once woken, the object cannot
    // be opened again.
    if (woken()) {
        return ZOMA_RM_ERR_TIMEOUT;  // stopped before it began
    }
    m_iSocket = connectWithTimeout(parts.strHost, strPort, iConnectTimeoutMs, m_iWake);
    return m_iSocket >= 0 ? ZOMA_RM_OK : ZOMA_RM_ERR_CONNECT;
}

void RtspConnection::close()
{
    // Setting the socket to -1 lets close() run more than once, as it does when the destructor
    // follows an explicit close. m_iWake stays open, since open() needs it again.
    if (m_iSocket >= 0) {
        ::close(m_iSocket);
        m_iSocket = -1;
    }
    m_begin = m_end = 0;
}

bool RtspConnection::woken() const
{
    // A zero time-out makes this a look at the eventfd, not a wait, and leaves its count as it is.
    pollfd pfd = {m_iWake, POLLIN, 0};
    return m_iWake >= 0 && poll(&pfd, 1, 0) == 1;
}

void RtspConnection::wake()
{
    if (m_iWake >= 0) {
        // An eventfd takes writes of eight bytes, hence the uint64_t.
        const uint64_t ullOne = 1;
        (void)!write(m_iWake, &ullOne, sizeof(ullOne));
    }
}

// Waits once for input and appends one read to m_in. It may move, enlarge or overwrite the buffer,
// so pointers into it, such as the pData of a packet from next(), hold just until the following
// call of next().
RtspConnection::Fill RtspConnection::fill(int iTimeoutMs)
{
    if (m_iSocket < 0) {
        return Fill::Failed;
    }
    // Unread bytes move to the front when less than one read block is free behind them, not after
    // each message. This saves copying and keeps the buffer from growing with bytes already
    // consumed.
    if (m_begin == m_end) {
        m_begin = m_end = 0;
    } else if (m_begin > 0 && m_in.size() - m_end < kReadBlock) {
        memmove(m_in.data(), m_in.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_in.size() - m_end < kReadBlock) {
        m_in.resize(m_end + kReadBlock);
    }
    pollfd afd[2] = {{m_iSocket, POLLIN, 0}, {m_iWake, POLLIN, 0}};
    // With m_bIgnoreWake set, poll() sees the socket alone. The lasting wake would otherwise end
    // the wait for the TEARDOWN answer at once.
    const nfds_t n = m_bIgnoreWake ? 1 : 2;
    int iRet = poll(afd, n, iTimeoutMs);
    if (iRet < 0) {
        return errno == EINTR ? Fill::Timeout : Fill::Failed;
    }
    // Looked at before the socket, so that a stream which always has data ready cannot delay a
    // stop.
    if (n == 2 && (afd[1].revents & POLLIN) != 0) {
        return Fill::Woken;
    }
    if (iRet == 0) {
        return Fill::Timeout;
    }
    ssize_t got = recv(m_iSocket, m_in.data() + m_end, m_in.size() - m_end, 0);
    if (got == 0) {
        return Fill::Closed;
    }
    if (got < 0) {
        return errno == EINTR || errno == EAGAIN ? Fill::Timeout : Fill::Failed;
    }
    m_end += static_cast<size_t>(got);
    return Fill::Ok;
}

// Takes the next message off the buffer. An incomplete one leaves m_begin where it is and is
// parsed again from its start after fill(). iTimeoutMs applies to each fill() anew, so a caller
// that needs a total limit must keep its own deadline, as awaitAnswer() does.
RtspConnection::Next RtspConnection::next(RtspPacket &packet, RtspReply &reply, int iTimeoutMs)
{
    for (;;) {
        // Worked out anew on each turn, because fill() may have moved the buffer.
        const size_t avail = m_end - m_begin;
        const uint8_t *p = m_in.data() + m_begin;
        if (avail >= 4 && p[0] == '$') {
            // An interleaved packet is '$', a channel byte and a 16-bit length, high byte first:
            // length bytes 05 and 78 (hex) mean 1400, so 1404 bytes must be there before it is
            // handed out.
            const uint32_t udwLen = (static_cast<uint32_t>(p[2]) << 8) | p[3];
            if (avail >= 4 + udwLen) {
                packet.byChannel = p[1];
                packet.pData = p + 4;
                packet.udwLen = udwLen;
                m_begin += 4 + udwLen;
                return Next::Packet;
            }
        } else if (avail > 0 && p[0] != '$') {
            if (!isalpha(p[0])) {
                ++m_begin;  // not where a message starts: what the server sent is out of step
                continue;
            }
            const char *pText = reinterpret_cast<const char *>(p);
            const char *pHeadEnd = static_cast<const char *>(memmem(pText, avail, "\r\n\r\n", 4));
            // Stops a server that sends text without ever ending its headers from growing the
            // buffer without limit.
            if (pHeadEnd == nullptr && avail > kMaxMessage) {
                return Next::Failed;
            }
            if (pHeadEnd != nullptr) {
                // The headers keep the line break of their last line; the blank line is the 2
                // added later. In "RTSP/1.0 200 OK", "CSeq: 3" and a blank line, the end mark is
                // at 24, headLen is 26 and the message takes 28 bytes.
                const size_t headLen = static_cast<size_t>(pHeadEnd - pText) + 2;
                std::string strHeaders(pText, headLen);
                // Without the header atol() reads an empty text and gives 0, so there is no body.
                // A negative number turns into a huge size_t and is refused by the next test.
                const size_t bodyLen = static_cast<size_t>(atol(headerValue(strHeaders, "Content-Length").c_str()));
                if (bodyLen > kMaxMessage) {
                    return Next::Failed;
                }
                if (avail >= headLen + 2 + bodyLen) {
                    std::string strBody(pText + headLen + 2, bodyLen);
                    m_begin += headLen + 2 + bodyLen;
                    const uint32_t udwCSeq = static_cast<uint32_t>(atol(headerValue(strHeaders, "CSeq").c_str()));
                    if (strHeaders.compare(0, 9, "RTSP/1.0 ") == 0) {
                        reply.iStatus = atoi(strHeaders.c_str() + 9);
                        reply.udwCSeq = udwCSeq;
                        reply.strHeaders = std::move(strHeaders);
                        reply.strBody = std::move(strBody);
                        return Next::Reply;
                    }
                    // A request of the server: its keep-alives are answered, the rest refused.
                    const std::string strMethod = strHeaders.substr(0, strHeaders.find(' '));
                    const bool bKnown = strMethod == "OPTIONS" || strMethod == "GET_PARAMETER";
                    const std::string strAnswer = std::string(bKnown ? "RTSP/1.0 200 OK" : "RTSP/1.0 501 Not Implemented") +
                                                  "\r\nCSeq: " + std::to_string(udwCSeq) + "\r\n\r\n";
                    // The result is not looked at: if the connection is broken, the read that
                    // follows reports it.
                    sendRaw(reinterpret_cast<const uint8_t *>(strAnswer.data()), strAnswer.size());
                    continue;
                }
            }
        }
        switch (fill(iTimeoutMs)) {
        case Fill::Ok:
            break;
        case Fill::Timeout:
            return Next::Timeout;
        case Fill::Closed:
            return Next::Closed;
        case Fill::Woken:
            return Next::Woken;
        case Fill::Failed:
            return Next::Failed;
        }
    }
}

// send() may take part of the data, so it is repeated for the rest. After a false, some of the
// message may already have gone out. MSG_NOSIGNAL turns a closed connection into an error instead
// of a SIGPIPE that would end the process.
bool RtspConnection::sendRaw(const uint8_t *pData, size_t len)
{
    if (m_iSocket < 0) {
        return false;
    }
    size_t done = 0;
    while (done < len) {
        ssize_t n = ::send(m_iSocket, pData + done, len - done, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Returns the CSeq the request went out with, or 0 when it was not sent. strExtra must be whole
// header lines, each with its line break, because the blank line that ends the request is added
// straight after it.
uint32_t RtspConnection::send(const std::string &strMethod, const std::string &strUri, const std::string &strExtra)
{
    std::string strAuthorization;
    // Kept apart from a socket failure, which also returns 0: answer() needs to know which of the
    // two it was.
    m_bUnwritable = !authorization(strMethod, strUri, strAuthorization);
    if (m_bUnwritable) {
        return 0;  // no answer the server would read as given: nothing goes out
    }
    const uint32_t udwCSeq = ++m_udwCSeq;
    const std::string strRequest = strMethod + " " + strUri + " RTSP/1.0\r\nCSeq: " + std::to_string(udwCSeq) +
                                   "\r\nUser-Agent: KorvalSDK\r\n" + strAuthorization + strExtra + "\r\n";
    return sendRaw(reinterpret_cast<const uint8_t *>(strRequest.data()), strRequest.size()) ? udwCSeq : 0;
}

int RtspConnection::awaitAnswer(const PostedRequest &posted, RtspReply &reply, int64_t llDeadlineMs,
                                const PacketFn &onPacket)
{
    // Cleared first, so that no path leaves the reply of an earlier request in the caller's hands.
    reply = RtspReply();
    if (posted.udwCSeq == 0) {
        return 0;
    }
    // The closing TEARDOWN is waited for even after a wake.
    m_bIgnoreWake = posted.strMethod == "TEARDOWN";
    RtspPacket packet;
    for (;;) {
        // Packets and answers to other requests do not move the deadline:
        // a server cannot hold the request open by trickling them.
        const int64_t llLeftMs = std::max<int64_t>(0, llDeadlineMs - monotonicMs());
        // With no time left this still takes a message that is already in the buffer, as poll() is
        // then called with 0. The cap at INT_MAX keeps a far deadline from overflowing poll()'s
        // int.
        const Next next = this->next(packet, reply, static_cast<int>(std::min<int64_t>(llLeftMs, INT_MAX)));
        if (next == Next::Packet) {
            if (onPacket) {
                onPacket(packet);  // data on its way before the answer
            }
        } else if (next != Next::Reply) {
            break;
        } else if (reply.udwCSeq == posted.udwCSeq) {
            m_bIgnoreWake = false;
            return reply.iStatus;
        }
        // Needed because messages already buffered come back without any wait: a run of packets
        // could otherwise keep the loop going past the deadline.
        if (monotonicMs() >= llDeadlineMs) {
            break;
        }
    }
    m_bIgnoreWake = false;
    // The last reply read may belong to another request. It is dropped, so that a status of 0
    // comes with an empty reply, whether the cause was time, a wake or a lost connection.
    reply = RtspReply();
    return 0;
}

// The method, URI and extra lines stay in posted, so that answer() can send the same request again
// with credentials. Each sending stores its new CSeq there.
uint32_t RtspConnection::post(PostedRequest &posted)
{
    posted.udwCSeq = send(posted.strMethod, posted.strUri, posted.strExtra);
    return posted.udwCSeq;
}

// Both rounds share one deadline. A second 401 is returned as it is, so wrong credentials cannot
// make this loop.
int RtspConnection::answer(PostedRequest &posted, RtspReply &reply, int64_t llDeadlineMs, const PacketFn &onPacket)
{
    int iStatus = awaitAnswer(posted, reply, llDeadlineMs, onPacket);
    // Asked again once: the first challenge, or a new nonce of a later one.
    if (iStatus != 401 || m_strUser.empty() || !takeChallenge(reply)) {
        return iStatus;
    }
    // When the socket failed instead, posted.udwCSeq is 0 and the wait below returns 0 at once,
    // which callers read as no answer.
    if (post(posted) == 0 && m_bUnwritable) {
        return iStatus;  // the refusal stands
    }
    return awaitAnswer(posted, reply, llDeadlineMs, onPacket);
}

PostedRequest RtspConnection::postTeardown(const std::string &strUri, const std::string &strSession)
{
    PostedRequest teardown;
    // Without a connection or a session there is nothing to end. The request then comes back
    // unsent, and closeAfter() does not wait for it.
    if (m_iSocket >= 0 && !strSession.empty()) {
        teardown = PostedRequest{"TEARDOWN", strUri, "Session: " + strSession + "\r\n"};
        post(teardown);
    }
    return teardown;
}

void RtspConnection::closeAfter(PostedRequest &teardown, int64_t llDeadlineMs)
{
    // The answer is waited for: what is still on its way is read, so that
    // the connection closes in order.
    RtspReply reply;
    answer(teardown, reply, llDeadlineMs);
    // Forgotten once answered or given up, so that a second close, such as a destructor's after an
    // explicit one, does not wait again.
    teardown = PostedRequest();
    close();
}

int RtspConnection::request(const std::string &strMethod, const std::string &strUri, const std::string &strExtra,
                            RtspReply &reply, int iTimeoutMs, const PacketFn &onPacket)
{
    // Fixed before sending, so the time a slow send takes counts too. A negative time-out counts
    // as 0.
    const int64_t llDeadlineMs = monotonicMs() + std::max(0, iTimeoutMs);
    PostedRequest posted{strMethod, strUri, strExtra};
    // The result needs no test: a request that was not sent has CSeq 0, and answer() turns that
    // into status 0.
    post(posted);
    return answer(posted, reply, llDeadlineMs, onPacket);
}

// Takes over the login the server asks for and tells whether asking again can help: true for a
// first challenge or a Digest one with a new nonce, false when the same credentials have already
// been refused.
bool RtspConnection::takeChallenge(const RtspReply &reply)
{
    const std::string strOldNonce = m_strNonce;
    const bool bHadDigest = m_bDigest;
    const bool bHadBasic = m_bBasic;
    // Digest where the server offers one, else Basic.
    const std::vector<ns_Velkit::AuthChallenge> vecChallenges = ns_Velkit::readAuthChallenges(reply.strHeaders);
    const ns_Velkit::AuthChallenge *pDigest = ns_Velkit::pickDigestChallenge(vecChallenges, false);
    const bool bDigest = pDigest != nullptr;
    const bool bBasic = ns_Velkit::findAuthChallenge(vecChallenges, "Basic") != nullptr;
    if (bHadDigest && !bDigest) {
        // A connection that spoke Digest never falls back to Basic, which
        // would put the password on the wire: the request stays refused.
        return false;
    }
    if (bDigest) {
        // Emptied first, so that a parameter missing from the new challenge does not keep the
        // value of the old one.
        m_strRealm.clear();
        m_strNonce.clear();
        m_strOpaque.clear();
        std::string strQop;
        pDigest->param("realm", m_strRealm);
        pDigest->param("nonce", m_strNonce);
        pDigest->param("opaque", m_strOpaque);
        pDigest->param("qop", strQop);
        m_bQop = ns_Velkit::qopOffersAuth(strQop);
    }
    m_bDigest = bDigest;
    m_bBasic = bBasic && !bDigest;
    if (m_bDigest) {
        // The count belongs to a nonce and is raised before use, so the first answer to this
        // challenge carries 1.
        m_udwNc = 0;
        // The same challenge once more: the credentials are wrong.
        return !bHadDigest || m_strNonce != strOldNonce;
    }
    // Basic has no nonce that could have run out: a second Basic challenge means that the
    // credentials were refused.
    return m_bBasic && !bHadBasic;
}

bool RtspConnection::authorization(const std::string &strMethod, const std::string &strUri, std::string &strLine)
{
    strLine.clear();
    if (m_bBasic) {
        strLine = "Authorization: " + ns_Velkit::basicAuthorization(m_strUser, m_strPassword) + "\r\n";
        return true;
    }
    // Before any challenge the line stays empty and the request goes out without credentials.
    if (!m_bDigest) {
        return true;
    }
    ns_Velkit::DigestAnswer stAnswer;
    stAnswer.strUser = m_strUser;
    stAnswer.strRealm = m_strRealm;
    stAnswer.strNonce = m_strNonce;
    // Must be the same text as in the request line, since the server computes its own response
    // over it; send() passes one strUri to both.
    stAnswer.strUri = strUri;
    stAnswer.strOpaque = m_strOpaque;
    if (m_bQop) {
        stAnswer.strQop = "auth";
        stAnswer.udwNc = ++m_udwNc;
    }
    const std::string strValue = ns_Velkit::digestAuthorization(stAnswer, strMethod, m_strPassword, kRtspDigestForm);
    // No usable answer could be written. The false makes send() hold the request back, so the 401
    // already received is what the caller sees.
    if (strValue.empty()) {
        return false;
    }
    strLine = "Authorization: " + strValue + "\r\n";
    return true;
}

}  // namespace kv_relay
