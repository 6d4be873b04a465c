// The shape every event server shares: a TCP socket (IPv4, or IPv6 for the
// servers that also take IPv6 peers) listening on the first free port of a
// range, one accept thread that waits on it and on a loopback wake pipe, and
// a subclass that is handed each accepted connection, or, for the servers
// that take one request per connection, each request once it has been read
// whole.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "common/bp/sdk_threadpool.h"
#include "common/bp/sock_utils.h"
#include "src/core/StoppableThread.h"
#include "src/net/http_request.h"

namespace ns_Velkit {

// How a server reads its connections when it takes one request on each: on
// its accept thread, all of them at once over non-blocking sockets, each
// with a deadline for its whole request, so that a slow sender holds no
// thread. A worker is only ever handed a request that was read whole.
struct RequestReading {
    HttpFraming stFraming;
    uint32_t udwTimeoutMs = 5000;  // a connection's whole request
    // Connections read at once; further ones wait in the listen backlog.
    uint32_t udwMaxConnections = 1024;
    // Loops that share the listening socket, each on its own thread with
    // its own connections: a server that many devices push to at once keeps
    // up with them.
    uint32_t udwLoops = 1;
};

// How the reading of a connection ended.
enum class RequestEnd {
    Complete,    // the whole request
    Incomplete,  // the sender closed, or its time ran out, before the request ended
    Refused,     // too large, or framed as no request may be
};

// A connection whose reading ended, as the server is handed it.
struct ReadRequest {
    int sock = kSockInvalid;  // still open, the callee's to close
    const char *pszPeer = "";  // dotted IPv4 or IPv6 text
    struct sockaddr_storage stPeer = {};
    RequestEnd enEnd = RequestEnd::Incomplete;
    HttpReadState enState = HttpReadState::Reading;
    HttpRequestText *pRequest = nullptr;  // the callee may move the text out
};

// The log texts of one server's binding and accept loop.
struct ServerTexts {
    const char *pszCreateFail;  // no socket
    const char *pszBindFail;    // no free port in the range
    const char *pszBound;       // "... bind to port %d"
    const char *pszListenFail;
    const char *pszPipeFail;
    const char *pszBadPeer;     // "... pszStrAddr : %p"
};

// The loop calls the subclass's hooks until it has ended: a subclass stops
// it in its own destructor (CTcpAcceptThread::shutdown()), before its part
// of the object goes.
class CTcpAcceptThread : public CStoppableThread {
public:
    explicit CTcpAcceptThread(const ServerTexts &stTexts);
    // A server that reads each connection's request on its accept thread.
    CTcpAcceptThread(const ServerTexts &stTexts, const RequestReading &stReading);
    ~CTcpAcceptThread() override;

    // Binds the first free port of [udwFirst, udwEnd), listens and makes the
    // wake pipe, before the thread starts, so that a server that answers
    // GetInstance does accept: 0 with the port in udwPort; -1 (logged) when
    // no port of the range can be bound, kBindNoResource (logged) when the
    // socket or the pipe cannot be made (no descriptor or memory free), so
    // that a caller does not report that as a port taken. startServing then
    // starts it.
    static constexpr int32_t kBindNoResource = -2;
    int32_t bindPort(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    // The same on one IPv4 address (network order).
    int32_t bindPortAt(uint32_t udwAddr, uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    // The same on IPv6 only (the IPv4 peers go to an IPv4 server).
    int32_t bindPortV6(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    // Whether an IPv6 server can listen on this host at all: false where
    // the host has no IPv6 (a port of the system's choice bound on
    // bindPortV6's address, and released at once).
    static bool canListenV6();
    // Starts a bound server: everything it needs to serve is made first (the
    // first loop's epoll set with the wake pipe and the listener in it, and
    // its read buffer), then the thread. 0 once it serves; -1 (logged) when
    // any of it cannot be had, or the server is not bound, with the
    // listening socket and the pipe closed, so that nothing listens for a
    // server that does not run. Of several loops, those that cannot be made
    // are left out (logged) as long as one runs. Every server starts so,
    // never through StartLoop alone.
    int32_t startServing();
    // Ends the accept loop at once and the thread with it; connections
    // still being read are closed.
    void shutdown();
    // Connections being read now (reading servers).
    size_t readingCount() const { return m_udwReading.load(); }

    // Where the servers listen: the any-address, unless a test asks for
    // another one (network order); IPv6 servers bind ::1 instead of the
    // any-address. Test hooks (tests/support/hooks): the shipped library has
    // no body for them.
    static void setBindAddressForTesting(uint32_t udwAddr);
    static void setBindLoopback6ForTesting(bool bLoopback);
    // As on a host without IPv6: no IPv6 server can listen.
    static void setNoIPv6ForTesting(bool bNone);
    // The IPv4 address a server without an address of its own binds.
    static uint32_t defaultBindAddress();

protected:
    // Called on the accept thread for every connection; the socket is the
    // callee's to close. szPeer: the peer's address as text (dotted IPv4,
    // or IPv6). A server without the hook of a family closes its peers.
    virtual void onAccepted(int sock, const struct sockaddr_in &stPeer, const char *szPeer);
    virtual void onAccepted6(int sock, const struct sockaddr_in6 &stPeer, const char *szPeer);

    // Reading servers: whether a peer may send at all (false: it is closed
    // at once, unread); on the accept thread.
    virtual bool admit(const char *szPeer, const struct sockaddr_storage &stPeer);
    // Reading servers: a connection whose reading ended, on the accept
    // thread. The callee hands a whole request on (handOff) and closes the
    // socket, or keeps it to answer later.
    virtual void onRequest(ReadRequest &stRequest);
    // Queues a task on a pool for a request that was read; a full queue is
    // waited out, and the reading of every other connection waits with it,
    // so that senders slow down instead of losing what they sent. Their
    // deadlines do not run meanwhile. 0 when queued; else the pool's code
    // (it shuts down, the server stops, no worker could be started), and
    // the task's argument is still the caller's.
    int32_t handOff(sdk_threadpool_t *pPool, void (*pfnTask)(void *), const void *pArg, uint32_t udwSize);

private:
    struct Connection;
    struct Loop;

    // The thread's start is startServing's.
    using CStoppableThread::StartLoop;

    int32_t Run() final;
    // A loop's epoll set with the pipe and the listener in it, and its read
    // buffer: false when any of them cannot be had.
    bool prepareLoop(Loop &loop);
    static void closeLoop(Loop &loop);
    // The listening socket and the pipe, closed.
    void closeListener();
    int32_t bindFamily(const struct sockaddr_storage &stAddr, uint32_t udwFirst, uint32_t udwEnd,
                       uint32_t &udwPort);
    // One loop over the listening socket (and, reading, its connections).
    void runLoop(Loop &loop);
    void acceptWaiting(Loop &loop);
    // The reading servers' side of a loop.
    bool addConnection(Loop &loop, int sock, const struct sockaddr_storage &stPeer, const char *szPeer);
    // false when the connection's reading ended (it is gone).
    bool readConnection(Loop &loop, Connection &conn);
    void endConnection(Loop &loop, Connection &conn, RequestEnd enEnd);
    // Closed unread, the server handed nothing (no memory for it).
    void dropConnection(Loop &loop, Connection &conn);
    void expireConnections(Loop &loop);
    int nextWaitMs(Loop &loop);
    void watchListener(Loop &loop, bool bWatch);
    // The listener watched again, unless the loop stops, reads all the
    // connections it may, or backs off after an accept that found no
    // descriptor or memory: every road that takes it up again asks here.
    void resumeAccepting(Loop &loop);
    uint32_t maxPerLoop() const;

    ServerTexts m_stTexts;
    int m_dwListenSock = kSockInvalid;
    LoopbackPipe m_stPipe;
    std::atomic<bool> m_bStopping{false};

    const bool m_bReading = false;
    const RequestReading m_stReading;
    std::atomic<size_t> m_udwReading{0};
    // The loops, made by startServing before the thread starts; shutdown
    // reads the pools they wait on under the lock.
    std::mutex m_loopsLock;
    std::list<Loop> m_loops;
    static std::atomic<uint32_t> s_udwBindAddr;
    static std::atomic<bool> s_bBindLoopback6;
    static std::atomic<bool> s_bNoIPv6;
};

// The connections a server is reading, so that a release ends their reads at
// once instead of waiting out their time-outs, and a full table can make room
// by ending the connection that went longest without a whole message. A
// reader adds its socket before reading and removes it before closing it.
class CReadingConnections {
public:
    // false while the server is being released: the caller closes the socket.
    bool add(int sock);
    void remove(int sock);
    // The reader took a whole message on the socket.
    void progressed(int sock);
    // Shuts down the read of the connection whose last whole message (or,
    // without one, whose start) is the oldest, once: its reader ends. The
    // socket, or kSockInvalid when every connection is ending already.
    int evictStalest();
    // A new server: reads may start again.
    void open();
    // Refuses further reads and shuts down those under way.
    void shutdownAll();
    // After shutdownAll: until every reader has removed its socket.
    void waitEmpty();
    size_t count();
    // Connections not ending by evictStalest.
    size_t liveCount();

private:
    struct Entry {
        std::chrono::steady_clock::time_point lastProgress;
        bool bEvicted = false;
    };

    std::mutex m_lock;
    std::condition_variable m_empty;
    std::map<int, Entry> m_mapSockets;
    size_t m_udwEvicted = 0;
    bool m_bReleasing = false;
};

// A TCP client socket to a device: IPv4 only, the address in dotted form (no
// name lookup), and the time-outs last set kept with the address and port
// last connected to.
class CSocket {
public:
    CSocket() = default;
    virtual ~CSocket() = default;
    CSocket(const CSocket &) = delete;
    CSocket &operator=(const CSocket &) = delete;

    // An IPv4 TCP socket with 5 s receive and send time-outs, or -1.
    int32_t createSocket();
    // Receive and send time-outs in seconds; 0.
    int32_t setSockTimeOut(int32_t sock, uint32_t udwRecvSeconds, uint32_t udwSendSeconds);
    // 0 connected; -1 ("Connect fail") with the socket closed and set to -1.
    int32_t connSocket(int32_t &sock, const std::string &strHost, uint32_t udwPort);
    // Sends all dwLength bytes: 0, or -1 ("socket send data fail"). A
    // length below 1 sends nothing.
    int32_t socketSend(int32_t sock, int32_t dwLength, const char *pData);
    int32_t closeSocket(int32_t sock);

private:
    std::mutex m_lock;  // the fields below; callers of several threads connect
    std::string m_strHost;
    uint32_t m_udwPort = 0;
    uint32_t m_udwRecvTimeOut = 15;
    uint32_t m_udwSendTimeOut = 15;
};

}  // namespace ns_Velkit
