// The ONVIF audio back channel of a talk session: an RTSP session of its own
// (DESCRIBE with the back-channel "Require", SETUP of the track the server
// receives on, PLAY) whose RTP goes out over UDP from the session's local
// port to the server's. The send socket is connected to the server, so that
// the player only writes RTP packets to it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/relay/rtsp_connection.h"

namespace kv_relay {

class BackChannel {
public:
    BackChannel() = default;
    ~BackChannel() { close(); }
    BackChannel(const BackChannel &) = delete;
    BackChannel &operator=(const BackChannel &) = delete;

    // strUrl: the talk URL; the credentials answer its server's challenges
    // only. Answers a ZOMA_RM_* code.
    int32_t open(const std::string &strUrl, const std::string &strUser, const ns_Velkit::SecretText &strPassword,
                 uint16_t usLocalPort);
    // TEARDOWN (best effort) and the sockets closed.
    void close();
    int sendSocket() const { return m_iUdp; }

private:
    void keepAlive();

    RtspConnection m_conn;
    int m_iUdp = -1;
    std::string m_strUrl;  // without user info
    std::string m_strSession;

    std::mutex m_mutex;  // the control connection, after the set-up
    std::condition_variable m_cv;
    bool m_bStop = false;
    std::thread m_keepAlive;
};

}  // namespace kv_relay
