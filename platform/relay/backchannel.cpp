#include "platform/relay/backchannel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/http_digest.h"
#include "platform/relay/zoma_rm.h"

namespace kv_relay {

namespace {

constexpr const char *kRequire = "Require: www.onvif.org/ver20/backchannel\r\n";
constexpr int kConnectTimeoutMs = 5000;
constexpr int kReplyTimeoutSec = 10;
constexpr size_t kMaxReply = 64 * 1024;
constexpr auto kKeepAliveEvery = std::chrono::seconds(20);

// The form of the RTSP server's Digest answer: qop and nc bare, the
// response after the client nonce, the opaque value echoed last.
const ns_Velkit::DigestParamForm kRtspDigestForm[] = {
    {ns_Velkit::DigestParam::Username, true}, {ns_Velkit::DigestParam::Realm, true},
    {ns_Velkit::DigestParam::Nonce, true},    {ns_Velkit::DigestParam::Uri, true},
    {ns_Velkit::DigestParam::Qop, false},     {ns_Velkit::DigestParam::Nc, false},
    {ns_Velkit::DigestParam::Cnonce, true},   {ns_Velkit::DigestParam::Response, true},
    {ns_Velkit::DigestParam::Opaque, true},
};

std::string lower(std::string s)
{
    for (char &ch : s) {
        ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    }
    return s;
}

std::string percentDecode(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The value of a header (first of that name), empty when absent.
std::string headerValue(const std::string &strHeaders, const std::string &strName)
{
    const std::string strWanted = lower(strName) + ":";
    size_t pos = 0;
    while (pos < strHeaders.size()) {
        size_t end = strHeaders.find("\r\n", pos);
        if (end == std::string::npos) {
            end = strHeaders.size();
        }
        const std::string strLine = strHeaders.substr(pos, end - pos);
        if (lower(strLine.substr(0, strWanted.size())) == strWanted) {
            size_t v = strWanted.size();
            while (v < strLine.size() && strLine[v] == ' ') {
                ++v;
            }
            return strLine.substr(v);
        }
        pos = end + 2;
    }
    return std::string();
}

// The track the server receives on: the control of the first media
// section marked "a=sendonly" (the client only sends on it).
std::string backChannelControl(const std::string &strSdp)
{
    std::string strControl;
    bool bInMedia = false;
    bool bSendOnly = false;
    std::string strLine;
    auto finish = [&]() { return bInMedia && bSendOnly && !strControl.empty(); };
    size_t pos = 0;
    while (pos <= strSdp.size()) {
        size_t end = strSdp.find('\n', pos);
        if (end == std::string::npos) {
            end = strSdp.size();
        }
        strLine = strSdp.substr(pos, end - pos);
        if (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();
        }
        pos = end + 1;
        if (strLine.compare(0, 2, "m=") == 0) {
            if (finish()) {
                return strControl;
            }
            bInMedia = true;
            bSendOnly = false;
            strControl.clear();
        } else if (bInMedia && strLine == "a=sendonly") {
            bSendOnly = true;
        } else if (bInMedia && strLine.compare(0, 10, "a=control:") == 0) {
            strControl = strLine.substr(10);
        }
        if (end == strSdp.size()) {
            break;
        }
    }
    return finish() ? strControl : std::string();
}

int connectWithTimeout(const std::string &strHost, const std::string &strPort)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *pList = nullptr;
    if (getaddrinfo(strHost.c_str(), strPort.c_str(), &hints, &pList) != 0) {
        return -1;
    }
    int iSocket = -1;
    for (addrinfo *p = pList; p != nullptr && iSocket < 0; p = p->ai_next) {
        iSocket = socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, p->ai_protocol);
        if (iSocket < 0) {
            continue;
        }
        int iRet = connect(iSocket, p->ai_addr, p->ai_addrlen);
        if (iRet != 0 && errno == EINPROGRESS) {
            pollfd pfd = {iSocket, POLLOUT, 0};
            int iErr = 0;
            socklen_t len = sizeof(iErr);
            if (poll(&pfd, 1, kConnectTimeoutMs) == 1 &&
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
        fcntl(iSocket, F_SETFL, fcntl(iSocket, F_GETFL) & ~O_NONBLOCK);
        timeval tv = {kReplyTimeoutSec, 0};
        setsockopt(iSocket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        setsockopt(iSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    }
    return iSocket;
}

}  // namespace

int32_t BackChannel::open(const std::string &strUrl, uint16_t usLocalPort)
{
    if (lower(strUrl.substr(0, 7)) != "rtsp://" || usLocalPort == 0) {
        return ZOMA_RM_ERR_PARAM;
    }
    // rtsp://[user[:password]@]host[:port]/path
    const size_t hostStart = 7;
    const size_t pathStart = strUrl.find('/', hostStart);
    std::string strAuthority = strUrl.substr(hostStart, pathStart == std::string::npos ? std::string::npos
                                                                                       : pathStart - hostStart);
    const std::string strPath = pathStart == std::string::npos ? "/" : strUrl.substr(pathStart);
    const size_t at = strAuthority.rfind('@');
    if (at != std::string::npos) {
        const std::string strInfo = strAuthority.substr(0, at);
        const size_t colon = strInfo.find(':');
        m_strUser = percentDecode(strInfo.substr(0, colon));
        m_strPassword = colon == std::string::npos ? std::string() : percentDecode(strInfo.substr(colon + 1));
        strAuthority = strAuthority.substr(at + 1);
    }
    std::string strHost = strAuthority;
    std::string strPort = "554";
    if (!strAuthority.empty() && strAuthority[0] == '[') {
        const size_t close = strAuthority.find(']');
        strHost = strAuthority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (close != std::string::npos && close + 1 < strAuthority.size() && strAuthority[close + 1] == ':') {
            strPort = strAuthority.substr(close + 2);
        }
    } else if (strAuthority.find(':') != std::string::npos) {
        strHost = strAuthority.substr(0, strAuthority.find(':'));
        strPort = strAuthority.substr(strAuthority.find(':') + 1);
    }
    m_strUrl = "rtsp://" + strAuthority + strPath;

    m_iTcp = connectWithTimeout(strHost, strPort);
    if (m_iTcp < 0) {
        return ZOMA_RM_ERR_CONNECT;
    }
    std::string strHeaders;
    std::string strBody;
    int iStatus = request("DESCRIBE", m_strUrl, std::string(kRequire) + "Accept: application/sdp\r\n", strHeaders,
                          strBody);
    if (iStatus != 200) {
        return iStatus == 401 ? ZOMA_RM_ERR_AUTH : iStatus == 404 ? ZOMA_RM_ERR_NO_STREAM : iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    const std::string strControl = backChannelControl(strBody);
    if (strControl.empty()) {
        return ZOMA_RM_ERR_NOT_SUPPORT;  // the server offers no back channel
    }
    std::string strBase = headerValue(strHeaders, "Content-Base");
    if (strBase.empty()) {
        strBase = m_strUrl;
    }
    std::string strTrack = strControl;
    if (lower(strControl.substr(0, 7)) != "rtsp://") {
        strTrack = strBase + (strBase.back() == '/' ? "" : "/") + strControl;
    }
    char szTransport[128];
    snprintf(szTransport, sizeof(szTransport), "Transport: RTP/AVP;unicast;client_port=%u-%u\r\n",
             static_cast<unsigned>(usLocalPort), static_cast<unsigned>(usLocalPort + 1));
    iStatus = request("SETUP", strTrack, std::string(kRequire) + szTransport, strHeaders, strBody);
    if (iStatus != 200) {
        return iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    m_strSession = headerValue(strHeaders, "Session");
    m_strSession = m_strSession.substr(0, m_strSession.find(';'));
    const std::string strTransport = headerValue(strHeaders, "Transport");
    const size_t sp = strTransport.find("server_port=");
    if (m_strSession.empty() || sp == std::string::npos) {
        return ZOMA_RM_ERR_FAILED;
    }
    const int iServerPort = atoi(strTransport.c_str() + sp + 12);
    if (iServerPort <= 0 || iServerPort > 65535) {
        return ZOMA_RM_ERR_FAILED;
    }

    // From the control connection's own address, to the server's.
    sockaddr_storage local = {};
    sockaddr_storage peer = {};
    socklen_t localLen = sizeof(local);
    socklen_t peerLen = sizeof(peer);
    if (getsockname(m_iTcp, reinterpret_cast<sockaddr *>(&local), &localLen) != 0 ||
        getpeername(m_iTcp, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0) {
        return ZOMA_RM_ERR_FAILED;
    }
    if (local.ss_family == AF_INET) {
        reinterpret_cast<sockaddr_in *>(&local)->sin_port = htons(usLocalPort);
        reinterpret_cast<sockaddr_in *>(&peer)->sin_port = htons(static_cast<uint16_t>(iServerPort));
    } else {
        reinterpret_cast<sockaddr_in6 *>(&local)->sin6_port = htons(usLocalPort);
        reinterpret_cast<sockaddr_in6 *>(&peer)->sin6_port = htons(static_cast<uint16_t>(iServerPort));
    }
    m_iUdp = socket(local.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_iUdp < 0 || bind(m_iUdp, reinterpret_cast<sockaddr *>(&local), localLen) != 0 ||
        connect(m_iUdp, reinterpret_cast<sockaddr *>(&peer), peerLen) != 0) {
        return ZOMA_RM_ERR_FAILED;
    }
    iStatus = request("PLAY", strBase, std::string(kRequire) + "Session: " + m_strSession + "\r\n", strHeaders,
                      strBody);
    if (iStatus != 200) {
        return iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    try {
        m_keepAlive = std::thread([this] { keepAlive(); });
    } catch (...) {
        return ZOMA_RM_ERR_NO_MEMORY;
    }
    return ZOMA_RM_OK;
}

void BackChannel::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_cv.notify_all();
    if (m_keepAlive.joinable()) {
        m_keepAlive.join();
    }
    if (m_iTcp >= 0 && !m_strSession.empty()) {
        std::string strHeaders;
        std::string strBody;
        request("TEARDOWN", m_strUrl, "Session: " + m_strSession + "\r\n", strHeaders, strBody);
    }
    m_strSession.clear();
    if (m_iUdp >= 0) {
        ::close(m_iUdp);
        m_iUdp = -1;
    }
    if (m_iTcp >= 0) {
        ::close(m_iTcp);
        m_iTcp = -1;
    }
}

// The server ends a session it has not heard of for a while.
void BackChannel::keepAlive()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_cv.wait_for(lock, kKeepAliveEvery, [this] { return m_bStop; })) {
        std::string strHeaders;
        std::string strBody;
        exchange("GET_PARAMETER", m_strUrl, "Session: " + m_strSession + "\r\n", strHeaders, strBody);
    }
}

int BackChannel::request(const std::string &strMethod, const std::string &strUri, const std::string &strExtra,
                         std::string &strHeaders, std::string &strBody)
{
    int iStatus = exchange(strMethod, strUri, strExtra, strHeaders, strBody);
    if (iStatus != 401 || m_strUser.empty() || m_bDigest || m_bBasic) {
        return iStatus;
    }
    // The server's challenge: Digest where it offers one, else Basic.
    const std::vector<ns_Velkit::AuthChallenge> vecChallenges = ns_Velkit::readAuthChallenges(strHeaders);
    if (const ns_Velkit::AuthChallenge *pDigest = ns_Velkit::pickDigestChallenge(vecChallenges, false)) {
        m_bDigest = true;
        pDigest->param("realm", m_strRealm);
        pDigest->param("nonce", m_strNonce);
        pDigest->param("opaque", m_strOpaque);
        std::string strQop;
        pDigest->param("qop", strQop);
        m_bQop = ns_Velkit::qopOffersAuth(strQop);
    } else if (ns_Velkit::findAuthChallenge(vecChallenges, "Basic") != nullptr) {
        m_bBasic = true;
    }
    if (!m_bDigest && !m_bBasic) {
        return iStatus;
    }
    return exchange(strMethod, strUri, strExtra, strHeaders, strBody);
}

std::string BackChannel::authorization(const std::string &strMethod, const std::string &strUri)
{
    if (m_bBasic && !m_bDigest) {
        return "Authorization: " + ns_Velkit::basicAuthorization(m_strUser, m_strPassword) + "\r\n";
    }
    if (!m_bDigest) {
        return std::string();
    }
    ns_Velkit::DigestAnswer stAnswer;
    stAnswer.strUser = m_strUser;
    stAnswer.strRealm = m_strRealm;
    stAnswer.strNonce = m_strNonce;
    stAnswer.strUri = strUri;
    stAnswer.strOpaque = m_strOpaque;
    if (m_bQop) {
        stAnswer.strQop = "auth";
        stAnswer.udwNc = ++m_udwNc;
    }
    return "Authorization: " + ns_Velkit::digestAuthorization(stAnswer, strMethod, m_strPassword, kRtspDigestForm) +
           "\r\n";
}

int BackChannel::exchange(const std::string &strMethod, const std::string &strUri, const std::string &strExtra,
                          std::string &strHeaders, std::string &strBody)
{
    strHeaders.clear();
    strBody.clear();
    const uint32_t udwCSeq = ++m_udwCSeq;
    const std::string strRequest = strMethod + " " + strUri + " RTSP/1.0\r\nCSeq: " + std::to_string(udwCSeq) +
                                   "\r\nUser-Agent: KorvalSDK\r\n" + authorization(strMethod, strUri) + strExtra +
                                   "\r\n";
    if (send(m_iTcp, strRequest.data(), strRequest.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(strRequest.size())) {
        return 0;
    }
    // Answers of earlier requests (a keep-alive's) are skipped by CSeq.
    std::string strIn;
    for (;;) {
        size_t headEnd = std::string::npos;
        while ((headEnd = strIn.find("\r\n\r\n")) == std::string::npos) {
            char abBuf[4096];
            ssize_t n = recv(m_iTcp, abBuf, sizeof(abBuf), 0);
            if (n <= 0 || strIn.size() + static_cast<size_t>(n) > kMaxReply) {
                return 0;
            }
            strIn.append(abBuf, static_cast<size_t>(n));
        }
        strHeaders = strIn.substr(0, headEnd + 2);
        const size_t length = static_cast<size_t>(atol(headerValue(strHeaders, "Content-Length").c_str()));
        if (length > kMaxReply) {
            return 0;
        }
        while (strIn.size() < headEnd + 4 + length) {
            char abBuf[4096];
            ssize_t n = recv(m_iTcp, abBuf, sizeof(abBuf), 0);
            if (n <= 0) {
                return 0;
            }
            strIn.append(abBuf, static_cast<size_t>(n));
        }
        strBody = strIn.substr(headEnd + 4, length);
        strIn.erase(0, headEnd + 4 + length);
        if (strHeaders.compare(0, 9, "RTSP/1.0 ") != 0) {
            return 0;
        }
        if (static_cast<uint32_t>(atol(headerValue(strHeaders, "CSeq").c_str())) == udwCSeq) {
            return atoi(strHeaders.c_str() + 9);
        }
    }
}

}  // namespace kv_relay
