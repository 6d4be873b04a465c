#include "platform/relay/backchannel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "common/base/protocol_text.h"
#include "platform/relay/zoma_rm.h"

namespace kv_relay {

namespace {

constexpr const char *kRequire = "Require: www.onvif.org/ver20/backchannel\r\n";

// The track the server receives on (its control), with the G.711 law it
// takes and the payload number offered for it; an empty control when the
// description has no send-only audio track that takes G.711.
struct Track {
    std::string strControl;
    uint32_t udwEncoding = 0;  // ZOMA_RM_ENC_G711A or ZOMA_RM_ENC_G711U
    uint8_t byPayloadType = 0;
};

// One media section of a description, as far as the back channel reads it.
struct Section {
    bool bAudio = false;
    bool bSendOnly = false;
    std::string strControl;
    std::vector<int> formats;            // the m= line's payload numbers, in its order
    std::map<int, uint32_t> rtpmapLaws;  // number -> law, of the rtpmaps that name one
};

// A payload number (0 to 127, in decimal), else -1.
int payloadNumber(const std::string &strText)
{
    if (strText.empty() || strText.size() > 3 || strText.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int iNumber = atoi(strText.c_str());
    return iNumber <= 127 ? iNumber : -1;
}

// The words of a line, between blanks and tabs.
std::vector<std::string> words(const std::string &strText)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while ((pos = strText.find_first_not_of(" \t", pos)) != std::string::npos) {
        const size_t end = std::min(strText.find_first_of(" \t", pos), strText.size());
        out.push_back(strText.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

// "a=rtpmap:N PCMA/8000" or "PCMU/8000", in any case, with one channel or
// none named: the law of N. Any other encoding names none.
void readRtpmap(const std::string &strValue, Section &section)
{
    const std::vector<std::string> parts = words(strValue);
    const int iNumber = parts.size() == 2 ? payloadNumber(parts[0]) : -1;
    if (iNumber < 0) {
        return;
    }
    const std::string strEncoding = ns_Velkit::asciiLowerText(parts[1]);
    uint32_t udwLaw = 0;
    if (strEncoding == "pcma/8000" || strEncoding == "pcma/8000/1") {
        udwLaw = ZOMA_RM_ENC_G711A;
    } else if (strEncoding == "pcmu/8000" || strEncoding == "pcmu/8000/1") {
        udwLaw = ZOMA_RM_ENC_G711U;
    }
    if (udwLaw != 0) {
        section.rtpmapLaws.emplace(iNumber, udwLaw);
    }
}

// The law a number listed by the section stands for: the static numbers 0
// and 8 their own, any other the one its rtpmap names (0: none).
uint32_t lawOf(const Section &section, int iNumber)
{
    if (iNumber == 0) {
        return ZOMA_RM_ENC_G711U;
    }
    if (iNumber == 8) {
        return ZOMA_RM_ENC_G711A;
    }
    auto found = section.rtpmapLaws.find(iNumber);
    return found != section.rtpmapLaws.end() ? found->second : 0;
}

// A send-only audio section with a control and a G.711 law: A-law wherever
// it is offered, else mu-law, under the first number listed for it.
bool trackOf(const Section &section, Track &track)
{
    if (!section.bAudio || !section.bSendOnly || section.strControl.empty()) {
        return false;
    }
    for (uint32_t udwLaw : {static_cast<uint32_t>(ZOMA_RM_ENC_G711A), static_cast<uint32_t>(ZOMA_RM_ENC_G711U)}) {
        for (int iNumber : section.formats) {
            if (lawOf(section, iNumber) == udwLaw) {
                track.strControl = section.strControl;
                track.udwEncoding = udwLaw;
                track.byPayloadType = static_cast<uint8_t>(iNumber);
                return true;
            }
        }
    }
    return false;
}

// The first send-only audio section that takes G.711; the rest of the
// description is not read.
Track backChannelTrack(const std::string &strSdp)
{
    Track track;
    Section section;
    bool bInMedia = false;
    std::string strLine;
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
            if (bInMedia && trackOf(section, track)) {
                return track;
            }
            bInMedia = true;
            section = Section();
            const std::vector<std::string> fields = words(strLine.substr(2));
            section.bAudio = !fields.empty() && fields[0] == "audio";
            for (size_t i = 3; i < fields.size(); ++i) {
                const int iNumber = payloadNumber(fields[i]);
                if (iNumber >= 0) {
                    section.formats.push_back(iNumber);
                }
            }
        } else if (bInMedia && strLine == "a=sendonly") {
            section.bSendOnly = true;
        } else if (bInMedia && strLine.compare(0, 10, "a=control:") == 0) {
            section.strControl = strLine.substr(10);
        } else if (bInMedia && strLine.compare(0, 9, "a=rtpmap:") == 0) {
            readRtpmap(strLine.substr(9), section);
        }
        if (end == strSdp.size()) {
            break;
        }
    }
    if (bInMedia) {
        trackOf(section, track);
    }
    return track;
}

}  // namespace

int32_t BackChannel::open(const std::string &strUrl, const std::string &strUser,
                          const ns_Velkit::SecretText &strPassword, uint16_t usLocalPort, int iConnectTimeoutMs,
                          int iReceiveTimeoutMs)
{
    if (usLocalPort == 0) {
        return ZOMA_RM_ERR_PARAM;
    }
    // One deadline for the whole exchange, as the stream's open keeps.
    const OpenDeadline deadline(iConnectTimeoutMs, iReceiveTimeoutMs);
    m_iReceiveTimeoutMs = iReceiveTimeoutMs;
    int32_t dwRet = m_conn.open(strUrl, strUser, strPassword, iConnectTimeoutMs);
    if (dwRet != ZOMA_RM_OK) {
        return dwRet;
    }
    m_strUrl = m_conn.url();
    RtspReply reply;
    int iStatus = m_conn.request("DESCRIBE", m_strUrl, std::string(kRequire) + "Accept: application/sdp\r\n", reply,
                                 deadline.leftMs());
    if (iStatus != 200) {
        return iStatus == 401   ? ZOMA_RM_ERR_AUTH
               : iStatus == 404 ? ZOMA_RM_ERR_NO_STREAM
               : iStatus == 0   ? ZOMA_RM_ERR_TIMEOUT
                                : ZOMA_RM_ERR_REFUSED;
    }
    // No back channel, or none in a law the player sends.
    const Track track = backChannelTrack(reply.strBody);
    if (track.strControl.empty()) {
        return ZOMA_RM_ERR_NOT_SUPPORT;
    }
    std::string strBase = reply.header("Content-Base");
    if (strBase.empty()) {
        strBase = m_strUrl;
    }
    std::string strTrack = track.strControl;
    if (!ns_Velkit::asciiStartsNoCase(strTrack, "rtsp://")) {
        strTrack = strBase + (strBase.back() == '/' ? "" : "/") + track.strControl;
    }
    char szTransport[128];
    snprintf(szTransport, sizeof(szTransport), "Transport: RTP/AVP;unicast;client_port=%u-%u\r\n",
             static_cast<unsigned>(usLocalPort), static_cast<unsigned>(usLocalPort + 1));
    iStatus = m_conn.request("SETUP", strTrack, std::string(kRequire) + szTransport, reply, deadline.leftMs());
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
                             deadline.leftMs());
    if (iStatus != 200) {
        return iStatus == 0 ? ZOMA_RM_ERR_TIMEOUT : ZOMA_RM_ERR_REFUSED;
    }
    m_udwEncoding = track.udwEncoding;
    m_byPayloadType = track.byPayloadType;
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
        m_conn.request("GET_PARAMETER", m_strUrl, "Session: " + m_strSession + "\r\n", reply, m_iReceiveTimeoutMs);
    }
}

}  // namespace kv_relay
