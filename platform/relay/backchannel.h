// The ONVIF audio back channel of a talk session: an RTSP session of its own
// (DESCRIBE with the back-channel "Require", SETUP of the track the server
// receives on, PLAY) whose RTP goes out over UDP from the session's local
// port to the server's. The send socket is connected to the server, so that
// the player only writes RTP packets to it, in the G.711 law and under the
// payload number that the track offers (encoding(), payloadType()).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "common/bp/jthread.h"
#include "platform/relay/rtsp_connection.h"

namespace kv_relay {

class BackChannel {
public:
    BackChannel() = default;
    ~BackChannel();
    BackChannel(const BackChannel &) = delete;
    BackChannel &operator=(const BackChannel &) = delete;

    // strUrl: the talk URL; the credentials answer its server's challenges
    // only. Answers a ZOMA_RM_* code. The track is the first audio section
    // marked "a=sendonly" that offers a G.711 law: the static numbers 0
    // (mu-law) and 8 (A-law), or an "a=rtpmap:N PCMA/8000" or "PCMU/8000"
    // (any case, one channel or none named) for a number its m= line lists.
    // A-law is taken wherever it is offered, else mu-law, under the first
    // number listed for it. A server that offers no such track:
    // ZOMA_RM_ERR_NOT_SUPPORT, before anything is set up. As the stream's
    // open (RtspTcpSource::open), the connect waits at most
    // iConnectTimeoutMs and the whole open (connect, DESCRIBE, SETUP, PLAY)
    // ends within the two time-outs together (ZOMA_RM_ERR_TIMEOUT).
    int32_t open(const std::string &strUrl, const std::string &strUser, const ns_Velkit::SecretText &strPassword,
                 uint16_t usLocalPort, int iConnectTimeoutMs, int iReceiveTimeoutMs);
    // TEARDOWN (its answer waited for until llDeadlineMs of monotonicMs())
    // and the sockets closed. beginClose() ends the keep-alives (one in
    // flight gives up at once) and sends the TEARDOWN alone, so that it is
    // waited for together with the stream's; close() then waits for the
    // answer to it.
    void beginClose();
    void close(int64_t llDeadlineMs);
    int sendSocket() const { return m_iUdp; }
    // Once open: ZOMA_RM_ENC_G711A or ZOMA_RM_ENC_G711U, and the RTP payload
    // number the server offered for it.
    uint32_t encoding() const { return m_udwEncoding; }
    uint8_t payloadType() const { return m_byPayloadType; }

    // The server ends a session it has not heard of for a while.
    static constexpr uint32_t kKeepAliveEveryMs = 20000;
    // The time between keep-alives of the channels opened from now on (0
    // puts the default back). Tests shorten it; a test hook
    // (tests/support/hooks) defines it, the shipped library has no body for it.
    static void setKeepAliveIntervalForTesting(uint32_t udwMs);

private:
    static std::atomic<uint32_t> s_udwKeepAliveEveryMs;

    void keepAlive();

    RtspConnection m_conn;
    int m_iUdp = -1;
    uint32_t m_udwEncoding = 0;
    uint8_t m_byPayloadType = 0;
    int m_iReceiveTimeoutMs = 0;  // each keep-alive's
    std::string m_strUrl;  // without user info
    std::string m_strSession;
    PostedRequest m_teardown;

    std::mutex m_mutex;  // the control connection, after the set-up
    std::condition_variable m_cv;
    bool m_bStop = false;
    ns_Velkit::LibraryThread m_keepAlive;
};

}  // namespace kv_relay
