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

#include "base/secret_text.h"

namespace kv_relay {

class BackChannel {
public:
    BackChannel() = default;
    ~BackChannel() { close(); }
    BackChannel(const BackChannel &) = delete;
    BackChannel &operator=(const BackChannel &) = delete;

    // strUrl: the talk URL, credentials percent-encoded in its user info.
    // Answers a ZOMA_RM_* code.
    int32_t open(const std::string &strUrl, uint16_t usLocalPort);
    // TEARDOWN (best effort) and the sockets closed.
    void close();
    int sendSocket() const { return m_iUdp; }

private:
    // One request and its answer: the status (0 when none came), the
    // headers and the body. Answers 401 with a challenge once more with the
    // credentials.
    int request(const std::string &strMethod, const std::string &strUri, const std::string &strExtra,
                std::string &strHeaders, std::string &strBody);
    int exchange(const std::string &strMethod, const std::string &strUri, const std::string &strExtra,
                 std::string &strHeaders, std::string &strBody);
    std::string authorization(const std::string &strMethod, const std::string &strUri);
    void keepAlive();

    int m_iTcp = -1;
    int m_iUdp = -1;
    uint32_t m_udwCSeq = 0;
    std::string m_strUser;
    ns_Velkit::SecretText m_strPassword;
    std::string m_strUrl;  // without user info
    std::string m_strSession;
    // The server's challenge once it asked for credentials.
    bool m_bDigest = false;
    bool m_bBasic = false;
    std::string m_strRealm;
    std::string m_strNonce;
    std::string m_strOpaque;
    bool m_bQop = false;
    uint32_t m_udwNc = 0;

    std::mutex m_mutex;  // the control connection, after the set-up
    std::condition_variable m_cv;
    bool m_bStop = false;
    std::thread m_keepAlive;
};

}  // namespace kv_relay
