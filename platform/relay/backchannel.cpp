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
#include <random>
#include <vector>

#include "platform/relay/zoma_rm.h"

namespace kv_relay {

namespace {

constexpr const char *kRequire = "Require: www.onvif.org/ver20/backchannel\r\n";
constexpr int kConnectTimeoutMs = 5000;
constexpr int kReplyTimeoutMs = 10000;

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

}  // namespace

int32_t BackChannel::open(const std::string &strUrl, const std::string &strUser,
                          const ns_Velkit::SecretText &strPassword, uint16_t usLocalPort)
{
    if (usLocalPort == 0) {
        return ZOMA_RM_ERR_PARAM;
    }
    int32_t dwRet = m_conn.open(strUrl, strUser, strPassword, kConnectTimeoutMs);
    if (dwRet != ZOMA_RM_OK) {
        return dwRet;
    }
    m_strUrl = m_conn.url();
    RtspReply reply;
    int iStatus = m_conn.request("DESCRIBE", m_strUrl, std::string(kRequire) + "Accept: application/sdp\r\n", reply,
                                 kReplyTimeoutMs);
    if (iStatus != 200) {
        return iStatus == 401 ? ZOMA_RM_ERR_AUTH : iStatus == 404 ? ZOMA_RM_ERR_NO_STREAM : iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    const std::string strControl = backChannelControl(reply.strBody);
    if (strControl.empty()) {
        return ZOMA_RM_ERR_NOT_SUPPORT;  // the server offers no back channel
    }
    std::string strBase = reply.header("Content-Base");
    if (strBase.empty()) {
        strBase = m_strUrl;
    }
    std::string strTrack = strControl;
    if (lowerText(strControl.substr(0, 7)) != "rtsp://") {
        strTrack = strBase + (strBase.back() == '/' ? "" : "/") + strControl;
    }
    char szTransport[128];
    snprintf(szTransport, sizeof(szTransport), "Transport: RTP/AVP;unicast;client_port=%u-%u\r\n",
             static_cast<unsigned>(usLocalPort), static_cast<unsigned>(usLocalPort + 1));
    iStatus = m_conn.request("SETUP", strTrack, std::string(kRequire) + szTransport, reply, kReplyTimeoutMs);
    if (iStatus != 200) {
        return iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    m_strSession = reply.header("Session");
    m_strSession = m_strSession.substr(0, m_strSession.find(';'));
    const std::string strTransport = reply.header("Transport");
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
    if (getsockname(m_conn.socket(), reinterpret_cast<sockaddr *>(&local), &localLen) != 0 ||
        getpeername(m_conn.socket(), reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0) {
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
    iStatus = m_conn.request("PLAY", strBase, std::string(kRequire) + "Session: " + m_strSession + "\r\n", reply,
                             kReplyTimeoutMs);
    if (iStatus != 200) {
        return iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    try {
        m_keepAlive = ns_Velkit::LibraryThread([this] { keepAlive(); });
    } catch (...) {
        return ZOMA_RM_ERR_NO_MEMORY;
    }
    return ZOMA_RM_OK;
}

BackChannel::~BackChannel()
{
    close(monotonicMs() + kCloseWaitMs);
}

void BackChannel::beginClose()
{
    // First the wake, which ends a keep-alive request in flight (it holds
    // the mutex for its whole exchange) and any that would start after it.
    m_conn.wake();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_cv.notify_all();
    if (m_keepAlive.joinable()) {
        m_keepAlive.join();
    }
    if (m_teardown.udwCSeq == 0) {
        m_teardown = m_conn.postTeardown(m_strUrl, m_strSession);
    }
    m_strSession.clear();
}

void BackChannel::close(int64_t llDeadlineMs)
{
    beginClose();
    m_conn.closeAfter(m_teardown, llDeadlineMs);
    if (m_iUdp >= 0) {
        ::close(m_iUdp);
        m_iUdp = -1;
    }
}

std::atomic<uint32_t> BackChannel::s_udwKeepAliveEveryMs{BackChannel::kKeepAliveEveryMs};

void BackChannel::keepAlive()
{
    const auto every = std::chrono::milliseconds(s_udwKeepAliveEveryMs.load());
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_cv.wait_for(lock, every, [this] { return m_bStop; })) {
        RtspReply reply;
        m_conn.request("GET_PARAMETER", m_strUrl, "Session: " + m_strSession + "\r\n", reply, kReplyTimeoutMs);
    }
}

}  // namespace kv_relay
