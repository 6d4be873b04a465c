// The bounded reader between an RTMP server and FFmpeg's RTMP client: the
// client connects to a listener of ours on 127.0.0.1, and the relay carries
// its bytes to the server as they are and the server's back through the
// guard (rtmp_guard.h), ending both connections at the first byte the guard
// refuses. Only a connection from this process is taken, and only while
// the client is opening; a client that reconnects (to answer the server's
// authentication) gets a new connection to the server.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "common/bp/jthread.h"

namespace kv_rtmp {

class RtmpRelay {
public:
    enum class Outcome { None, Connect, Timeout, Unfinished, Command, Broken };

    RtmpRelay() = default;
    ~RtmpRelay() { stop(); }
    RtmpRelay(const RtmpRelay &) = delete;
    RtmpRelay &operator=(const RtmpRelay &) = delete;

    // Listens on 127.0.0.1 and starts relaying to host:port; false when no
    // listener or thread can be had.
    bool start(const std::string &strHost, int iPort, int iConnectTimeoutMs);
    uint16_t port() const { return m_usPort; }
    // The client has opened (or failed to): no further connection is taken.
    void opened();
    // Ends the relaying at once and waits for its thread.
    void stop();
    // Why the relaying ended before either side closed (None otherwise).
    Outcome outcome() const { return m_outcome.load(); }

private:
    void run();
    int acceptClient();
    int connectServer();
    void pump(int iClient, int iServer);
    static bool sendSome(int iTo, const std::vector<uint8_t> &out, size_t &udwAt);
    void endClient(int iClient);
    void drainWake();
    bool waitFor(int iFd, short sEvents, int iTimeoutMs);

    std::string m_strHost;
    int m_iPort = 0;
    int m_iConnectTimeoutMs = 0;
    int m_iListen = -1;
    int m_aiWake[2] = {-1, -1};
    uint16_t m_usPort = 0;
    std::atomic<bool> m_bOpening{true};
    std::atomic<bool> m_bStop{false};
    std::atomic<Outcome> m_outcome{Outcome::None};
    ns_Velkit::LibraryThread m_thread;
};

}  // namespace kv_rtmp
