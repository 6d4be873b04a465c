#include "src/net/TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "common/bp/jthread.h"
#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "src/net/httpProtocol.h"

namespace ns_Velkit {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 100;
constexpr int kIdleWaitMs = 5000;
constexpr uint32_t kAcceptsPerPass = 64;
constexpr int kEventsPerWait = 64;
constexpr size_t kReadChunk = 65536;
// Reads of one connection per readiness, so that a fast sender of a large
// request does not keep the others waiting.
constexpr int kReadsPerTurn = 16;

}  // namespace

struct CTcpAcceptThread::Connection {
    Connection(int s, const HttpFraming &stFraming) : sock(s), reader(stFraming) {}
    int sock;
    HttpRequestReader reader;
    struct sockaddr_storage stPeer = {};
    char szPeer[INET6_ADDRSTRLEN] = {};
    Clock::time_point deadline;  // on the loop's clock (Loop::now)
    std::list<Connection>::iterator self;
    bool bWatched = false;  // in the loop's epoll set
};

// What one loop keeps: its own epoll set and connections, touched only by
// its thread (the pool it waits on is read by shutdown too).
struct CTcpAcceptThread::Loop {
    int dwEpoll = -1;
    bool bListenWatched = false;
    // Until then the listener is left alone: an accept found no descriptor
    // or memory (on the steady clock, not Loop::now).
    Clock::time_point acceptPausedUntil;
    std::list<Connection> connections;  // in deadline order
    std::unique_ptr<char[]> pReadBuffer;
    // Time spent waiting for a pool's room: the deadlines stand still
    // meanwhile, as the loop read nothing.
    Clock::duration paused{0};
    std::atomic<sdk_threadpool_t *> pWaitingPool{nullptr};

    Clock::time_point now() const { return Clock::now() - paused; }
};

namespace {

// The loop of the calling thread, for handOff.
thread_local void *t_pLoop = nullptr;

// Accepts that found no descriptor or memory, logged once a second for
// every server together. Made when the process starts, not when memory may
// have run out, and never freed: a loop still running at the exit may log.
CLogLimit &s_acceptShortLog = *new CLogLimit(std::chrono::seconds(1), 1);

}  // namespace

std::atomic<uint32_t> CTcpAcceptThread::s_udwBindAddr{htonl(INADDR_ANY)};
std::atomic<bool> CTcpAcceptThread::s_bBindLoopback6{false};
std::atomic<bool> CTcpAcceptThread::s_bNoIPv6{false};

uint32_t CTcpAcceptThread::defaultBindAddress()
{
    return s_udwBindAddr.load();
}

void CTcpAcceptThread::onAccepted(int sock, const struct sockaddr_in &, const char *)
{
    sock_close(sock);
}

void CTcpAcceptThread::onAccepted6(int sock, const struct sockaddr_in6 &, const char *)
{
    sock_close(sock);
}

CTcpAcceptThread::CTcpAcceptThread(const ServerTexts &stTexts) : m_stTexts(stTexts) {}

CTcpAcceptThread::CTcpAcceptThread(const ServerTexts &stTexts, const RequestReading &stReading)
    : m_stTexts(stTexts), m_bReading(true), m_stReading(stReading)
{
}

CTcpAcceptThread::~CTcpAcceptThread()
{
    shutdown();
    for (Loop &loop : m_loops) {
        closeLoop(loop);
    }
    closeListener();
}

void CTcpAcceptThread::closeListener()
{
    sock_close(m_dwListenSock);
    m_dwListenSock = kSockInvalid;
    close_pipe(&m_stPipe);
}

int32_t CTcpAcceptThread::bindPort(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort)
{
    return bindPortAt(s_udwBindAddr.load(), udwFirst, udwEnd, udwPort);
}

int32_t CTcpAcceptThread::bindPortAt(uint32_t udwAddr, uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort)
{
    struct sockaddr_storage stAddr;
    std::memset(&stAddr, 0, sizeof(stAddr));
    auto *pIn = reinterpret_cast<struct sockaddr_in *>(&stAddr);
    pIn->sin_family = AF_INET;
    pIn->sin_addr.s_addr = udwAddr;
    return bindFamily(stAddr, udwFirst, udwEnd, udwPort);
}

int32_t CTcpAcceptThread::bindPortV6(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort)
{
    if (s_bNoIPv6.load()) {
        KLOG_ERR("%s", m_stTexts.pszCreateFail);
        return -1;
    }
    struct sockaddr_storage stAddr;
    std::memset(&stAddr, 0, sizeof(stAddr));
    auto *pIn6 = reinterpret_cast<struct sockaddr_in6 *>(&stAddr);
    pIn6->sin6_family = AF_INET6;
    pIn6->sin6_addr = s_bBindLoopback6.load() ? in6addr_loopback : in6addr_any;
    return bindFamily(stAddr, udwFirst, udwEnd, udwPort);
}

bool CTcpAcceptThread::canListenV6()
{
    if (s_bNoIPv6.load()) {
        return false;
    }
    int sock = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return false;
    }
    int one = 1;
    (void)::setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof(one));
    struct sockaddr_in6 stAddr;
    std::memset(&stAddr, 0, sizeof(stAddr));
    stAddr.sin6_family = AF_INET6;
    stAddr.sin6_addr = s_bBindLoopback6.load() ? in6addr_loopback : in6addr_any;
    const bool bBound = ::bind(sock, reinterpret_cast<struct sockaddr *>(&stAddr), sizeof(stAddr)) == 0;
    ::close(sock);
    return bBound;
}

int32_t CTcpAcceptThread::bindFamily(const struct sockaddr_storage &stAddr, uint32_t udwFirst, uint32_t udwEnd,
                                     uint32_t &udwPort)
{
    const int family = stAddr.ss_family;
    const socklen_t addrLen = family == AF_INET6 ? sizeof(struct sockaddr_in6) : sizeof(struct sockaddr_in);
    int sock = kSockInvalid;
    uint32_t udwBound = 0;
    bool bListenFailed = false;
    for (uint32_t port = udwFirst; port < udwEnd && port <= 65535 && udwBound == 0; ++port) {
        if (sock == kSockInvalid) {
            sock = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (sock < 0) {
                KLOG_ERR("%s", m_stTexts.pszCreateFail);
                return kBindNoResource;
            }
            // Connections this server closed linger in TIME_WAIT on its
            // port; they must not push a new server onto the next port. A
            // port another socket listens on still refuses the bind.
            int one = 1;
            (void)::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
            if (family == AF_INET6) {
                (void)::setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof(one));
            }
        }
        struct sockaddr_storage stPortAddr = stAddr;
        if (family == AF_INET6) {
            reinterpret_cast<struct sockaddr_in6 *>(&stPortAddr)->sin6_port = htons(static_cast<uint16_t>(port));
        } else {
            reinterpret_cast<struct sockaddr_in *>(&stPortAddr)->sin_port = htons(static_cast<uint16_t>(port));
        }
        if (::bind(sock, reinterpret_cast<struct sockaddr *>(&stPortAddr), addrLen) != 0) {
            continue;
        }
        // Another program may have bound the port at the same moment and
        // listened first: then the next port, on a fresh socket.
        if (::listen(sock, kListenBacklog) != 0) {
            bListenFailed = true;
            ::close(sock);
            sock = kSockInvalid;
            continue;
        }
        udwBound = port;
    }
    if (udwBound == 0) {
        KLOG_ERR("%s", bListenFailed ? m_stTexts.pszListenFail : m_stTexts.pszBindFail);
        sock_close(sock);
        return -1;
    }
    KLOG_INF(m_stTexts.pszBound, udwBound);
    (void)::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    if (m_bReading) {
        int iDefer = 1;
        (void)::setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &iDefer, sizeof(iDefer));
    }
    if (create_pipe(&m_stPipe) != 0) {
        KLOG_ERR("%s", m_stTexts.pszPipeFail);
        ::close(sock);
        return kBindNoResource;
    }
    m_dwListenSock = sock;
    udwPort = udwBound;
    return 0;
}

void CTcpAcceptThread::shutdown()
{
    // The stop request first, so that the loop woken by the pipe leaves;
    // a loop waiting for a pool's room gives up.
    m_bStopping = true;
    if (m_stPipe.writeSocket != kSockInvalid) {
        const uint32_t udwWord = 1;
        (void)pipe_write(&m_stPipe, &udwWord, sizeof(udwWord));
    }
    {
        std::lock_guard<std::mutex> lock(m_loopsLock);
        for (Loop &loop : m_loops) {
            if (sdk_threadpool_t *pPool = loop.pWaitingPool.load()) {
                sdk_threadpool_wake_waiters(pPool);
            }
        }
    }
    Stop();
}

bool CTcpAcceptThread::prepareLoop(Loop &loop)
{
    loop.dwEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_bReading) {
        loop.pReadBuffer.reset(new (std::nothrow) char[kReadChunk]);
    }
    struct epoll_event stPipe = {};
    stPipe.events = EPOLLIN;
    stPipe.data.ptr = &m_stPipe;
    if (loop.dwEpoll < 0 || (m_bReading && !loop.pReadBuffer) ||
        ::epoll_ctl(loop.dwEpoll, EPOLL_CTL_ADD, m_stPipe.readSocket, &stPipe) != 0) {
        return false;
    }
    watchListener(loop, true);
    return loop.bListenWatched;
}

void CTcpAcceptThread::closeLoop(Loop &loop)
{
    if (loop.dwEpoll >= 0) {
        (void)::close(loop.dwEpoll);
    }
    loop.dwEpoll = -1;
    loop.bListenWatched = false;
}

int32_t CTcpAcceptThread::startServing()
{
    if (m_dwListenSock == kSockInvalid) {
        return -1;
    }
    if (!m_loops.empty()) {
        return -5;  // started already
    }
    const uint32_t udwLoops = m_bReading ? std::max<uint32_t>(1, m_stReading.udwLoops) : 1;
    std::list<Loop> loops;
    while (loops.size() < udwLoops) {
        try {
            loops.emplace_back();
        } catch (const std::bad_alloc &) {
            break;
        }
        if (!prepareLoop(loops.back())) {
            closeLoop(loops.back());
            loops.pop_back();
            break;
        }
    }
    if (loops.empty()) {
        KLOG_ERR("%s", m_stTexts.pszListenFail);
        closeListener();
        return -1;
    }
    if (loops.size() < udwLoops) {
        KLOG_WAR("Server loop not made, %zu of %u run", loops.size(), udwLoops);
    }
    {
        std::lock_guard<std::mutex> lock(m_loopsLock);
        m_loops.splice(m_loops.end(), loops);
    }
    if (StartLoop() != 0) {
        KLOG_ERR("%s", m_stTexts.pszListenFail);
        std::lock_guard<std::mutex> lock(m_loopsLock);
        for (Loop &loop : m_loops) {
            closeLoop(loop);
        }
        m_loops.clear();
        closeListener();
        return -1;
    }
    return 0;
}

int32_t CTcpAcceptThread::Run()
{
    // This thread runs the first loop; the others have threads of their
    // own, which end with it. A loop whose thread cannot start is closed,
    // so that no connection waits on it.
    std::vector<LibraryThread> vecThreads;
    for (auto it = std::next(m_loops.begin()); it != m_loops.end(); ++it) {
        try {
            Loop *pLoop = &*it;
            vecThreads.emplace_back([this, pLoop] { runLoop(*pLoop); });
        } catch (const std::system_error &) {
            KLOG_WAR("Server loop not started, %zu of %zu run", vecThreads.size() + 1, m_loops.size());
            for (; it != m_loops.end(); ++it) {
                closeLoop(*it);
            }
            break;
        }
    }
    runLoop(m_loops.front());
    for (LibraryThread &thread : vecThreads) {
        thread.join();
    }
    for (Loop &loop : m_loops) {
        closeLoop(loop);
    }
    return 0;
}

void CTcpAcceptThread::runLoop(Loop &loop)
{
    t_pLoop = &loop;
    struct epoll_event aEvents[kEventsPerWait];
    while (!m_bStopping && ShouldRun()) {
        int n = ::epoll_wait(loop.dwEpoll, aEvents, kEventsPerWait, nextWaitMs(loop));
        for (int i = 0; i < n && !m_bStopping; ++i) {
            void *pTag = aEvents[i].data.ptr;
            if (pTag == &m_stPipe) {
                // Anyone on this host can send to the pipe's port: only a
                // stop request ends the loop. The word of a stop stays, so
                // that every loop sees it.
                char abDiscard[16];
                while (!m_bStopping && ::recv(m_stPipe.readSocket, abDiscard, sizeof(abDiscard), MSG_DONTWAIT) > 0) {
                }
            } else if (pTag == this) {
                acceptWaiting(loop);
            } else {
                // A connection appears once per wait, and only its own event
                // ends it, so the pointer is good.
                (void)readConnection(loop, *static_cast<Connection *>(pTag));
            }
        }
        expireConnections(loop);
    }
    // Connections still being read end with the server.
    m_udwReading -= loop.connections.size();
    for (Connection &conn : loop.connections) {
        sock_close(conn.sock);
    }
    loop.connections.clear();
    t_pLoop = nullptr;
}

void CTcpAcceptThread::resumeAccepting(Loop &loop)
{
    if (!loop.bListenWatched && !m_bStopping && (!m_bReading || loop.connections.size() < maxPerLoop()) &&
        Clock::now() >= loop.acceptPausedUntil) {
        watchListener(loop, true);
    }
}

void CTcpAcceptThread::watchListener(Loop &loop, bool bWatch)
{
    if (bWatch == loop.bListenWatched) {
        return;
    }
    struct epoll_event stListen = {};
    // Several loops share the socket: a connection wakes one of them.
    stListen.events = EPOLLIN | EPOLLEXCLUSIVE;
    stListen.data.ptr = this;
    if (::epoll_ctl(loop.dwEpoll, bWatch ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, m_dwListenSock, &stListen) == 0) {
        loop.bListenWatched = bWatch;
    }
}

int CTcpAcceptThread::nextWaitMs(Loop &loop)
{
    // Not watching the listener, the loop wakes when its back-off ends, so
    // that the connection waiting is accepted once a descriptor is free; or,
    // the loop full or the watch refused, a little later to look again.
    int iWait = kIdleWaitMs;
    if (!loop.bListenWatched) {
        const Clock::time_point now = Clock::now();
        iWait = now < loop.acceptPausedUntil
                    ? static_cast<int>(
                          std::chrono::duration_cast<std::chrono::milliseconds>(loop.acceptPausedUntil - now).count() +
                          1)
                    : kAcceptBackOffMs;
    }
    if (!loop.connections.empty()) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(loop.connections.front().deadline - loop.now())
                .count();
        // Rounded up, so that the wait does not end a little early and spin.
        iWait = static_cast<int>(std::max<long long>(0, std::min<long long>(iWait, left + 1)));
    }
    return iWait;
}

bool CTcpAcceptThread::admit(const char *, const struct sockaddr_storage &)
{
    return true;
}

void CTcpAcceptThread::onRequest(ReadRequest &stRequest)
{
    sock_close(stRequest.sock);
}

uint32_t CTcpAcceptThread::maxPerLoop() const
{
    const uint32_t udwLoops = std::max<uint32_t>(1, m_stReading.udwLoops);
    return std::max<uint32_t>(1, m_stReading.udwMaxConnections / udwLoops);
}

bool CTcpAcceptThread::addConnection(Loop &loop, int sock, const struct sockaddr_storage &stPeer, const char *szPeer)
{
    Connection *pConn = nullptr;
    try {
        loop.connections.emplace_back(sock, m_stReading.stFraming);
        pConn = &loop.connections.back();
        pConn->self = std::prev(loop.connections.end());
    } catch (const std::bad_alloc &) {
        return false;
    }
    pConn->stPeer = stPeer;
    std::strncpy(pConn->szPeer, szPeer, sizeof(pConn->szPeer) - 1);
    pConn->deadline = loop.now() + std::chrono::milliseconds(m_stReading.udwTimeoutMs);
    ++m_udwReading;
    // A request sent right after the connection is often there already.
    if (!readConnection(loop, *pConn)) {
        return true;
    }
    struct epoll_event stEvent = {};
    stEvent.events = EPOLLIN | EPOLLRDHUP;
    stEvent.data.ptr = pConn;
    if (::epoll_ctl(loop.dwEpoll, EPOLL_CTL_ADD, sock, &stEvent) != 0) {
        --m_udwReading;
        loop.connections.erase(pConn->self);
        return false;
    }
    pConn->bWatched = true;
    return true;
}

bool CTcpAcceptThread::readConnection(Loop &loop, Connection &conn)
{
    char *pBuffer = loop.pReadBuffer.get();
    for (int i = 0; i < kReadsPerTurn; ++i) {
        ssize_t n = ::recv(conn.sock, pBuffer, kReadChunk, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        HttpReadState enState = HttpReadState::Reading;
        try {
            enState = n > 0 ? conn.reader.feed(pBuffer, static_cast<size_t>(n)) : conn.reader.end();
        } catch (const std::bad_alloc &) {
            // The others are read on: this one alone is given up.
            KLOG_ERR("Connection closed, no memory for its request, %zu bytes read, IP : %s",
                     conn.reader.request().strText.size(), conn.szPeer);
            dropConnection(loop, conn);
            return false;
        }
        if (enState != HttpReadState::Reading || n <= 0) {
            endConnection(loop, conn,
                          enState == HttpReadState::Complete
                              ? RequestEnd::Complete
                              : (enState == HttpReadState::Reading ? RequestEnd::Incomplete : RequestEnd::Refused));
            return false;
        }
    }
    return true;
}

void CTcpAcceptThread::endConnection(Loop &loop, Connection &conn, RequestEnd enEnd)
{
    if (conn.bWatched) {
        (void)::epoll_ctl(loop.dwEpoll, EPOLL_CTL_DEL, conn.sock, nullptr);
    }
    ReadRequest stRequest;
    stRequest.sock = conn.sock;
    stRequest.pszPeer = conn.szPeer;
    stRequest.stPeer = conn.stPeer;
    stRequest.enEnd = enEnd;
    stRequest.enState = conn.reader.state();
    stRequest.pRequest = &conn.reader.request();
    // Its reading is over before the callee closes it: a peer that sees
    // the close sees the count without it.
    --m_udwReading;
    onRequest(stRequest);
    loop.connections.erase(conn.self);
    resumeAccepting(loop);
}

void CTcpAcceptThread::dropConnection(Loop &loop, Connection &conn)
{
    if (conn.bWatched) {
        (void)::epoll_ctl(loop.dwEpoll, EPOLL_CTL_DEL, conn.sock, nullptr);
    }
    --m_udwReading;
    sock_close(conn.sock);
    loop.connections.erase(conn.self);
    resumeAccepting(loop);
}

void CTcpAcceptThread::expireConnections(Loop &loop)
{
    const Clock::time_point now = loop.now();
    while (!m_bStopping && !loop.connections.empty() && loop.connections.front().deadline <= now) {
        Connection &conn = loop.connections.front();
        // A request that ends with its sender (no length announced) is
        // whole when the sender stops; any other is not.
        HttpReadState enState = conn.reader.end();
        endConnection(loop, conn, enState == HttpReadState::Complete ? RequestEnd::Complete : RequestEnd::Incomplete);
    }
    resumeAccepting(loop);
}

int32_t CTcpAcceptThread::handOff(sdk_threadpool_t *pPool, void (*pfnTask)(void *), const void *pArg,
                                  uint32_t udwSize)
{
    int32_t dwRet = sdk_threadpool_add(pPool, pfnTask, pArg, udwSize);
    auto *pLoop = static_cast<Loop *>(t_pLoop);
    if (dwRet == SDK_THREADPOOL_QUEUE_FULL && pLoop != nullptr) {
        // Every worker busy and the queue full: the loop waits with the
        // request, and its senders wait with it through TCP.
        const Clock::time_point start = Clock::now();
        pLoop->pWaitingPool = pPool;
        dwRet = sdk_threadpool_add_wait(pPool, pfnTask, pArg, udwSize, &m_bStopping);
        pLoop->pWaitingPool = nullptr;
        pLoop->paused += Clock::now() - start;
    }
    return dwRet;
}

// ---- the client socket

int32_t CSocket::createSocket()
{
    int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    (void)setSockTimeOut(sock, 5, 5);
    return sock;
}

int32_t CSocket::setSockTimeOut(int32_t sock, uint32_t udwRecvSeconds, uint32_t udwSendSeconds)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_udwRecvTimeOut = udwRecvSeconds;
        m_udwSendTimeOut = udwSendSeconds;
    }
    sock_settimeout(sock, udwRecvSeconds, udwSendSeconds);
    return 0;
}

int32_t CSocket::connSocket(int32_t &sock, const std::string &strHost, uint32_t udwPort)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_strHost = strHost;
        m_udwPort = udwPort;
    }
    struct sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(udwPort));
    bool bConnected = udwPort != 0 && udwPort <= 0xFFFF && ::inet_pton(AF_INET, strHost.c_str(), &addr.sin_addr) == 1;
    if (bConnected) {
        int rc;
        do {
            rc = ::connect(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr));
        } while (rc != 0 && errno == EINTR);
        bConnected = rc == 0;
    }
    if (!bConnected) {
        KLOG_ERR("Connect fail");
        (void)closeSocket(sock);
        sock = -1;
        return -1;
    }
    return 0;
}

int32_t CSocket::socketSend(int32_t sock, int32_t dwLength, const char *pData)
{
    if (dwLength < 1) {
        return 0;
    }
    if (!sendAll(sock, pData, static_cast<size_t>(dwLength))) {
        KLOG_ERR("socket send data fail");
        return -1;
    }
    return 0;
}

int32_t CSocket::closeSocket(int32_t sock)
{
    if (sock >= 0) {
        (void)::close(sock);
    }
    return 0;
}

// Every connection waiting now, without a wait between them (the listening
// socket does not block).
void CTcpAcceptThread::acceptWaiting(Loop &loop)
{
    for (uint32_t i = 0; i < kAcceptsPerPass; ++i) {
        if (m_bReading && loop.connections.size() >= maxPerLoop()) {
            // Further connections wait in the backlog until one ends.
            watchListener(loop, false);
            return;
        }
        struct sockaddr_storage stPeer;
        std::memset(&stPeer, 0, sizeof(stPeer));
        socklen_t len = sizeof(stPeer);
        int sock = ::accept4(m_dwListenSock, reinterpret_cast<struct sockaddr *>(&stPeer), &len,
                             SOCK_CLOEXEC | (m_bReading ? SOCK_NONBLOCK : 0));
        if (sock < 0) {
            if (acceptMustBackOff(errno)) {
                // The connection waits in the backlog, and the listener is
                // left alone until the back-off has passed: the connections
                // being read go on meanwhile.
                KLOG_LIMITED(s_acceptShortLog, nullptr, LOG_LEVEL_WAR,
                             "Connection not accepted, no descriptor or memory free, errno : %d, tried again in %d ms",
                             errno, kAcceptBackOffMs);
                loop.acceptPausedUntil = Clock::now() + std::chrono::milliseconds(kAcceptBackOffMs);
                watchListener(loop, false);
            }
            return;
        }
        char szPeer[INET6_ADDRSTRLEN] = {};
        const void *pAddr = stPeer.ss_family == AF_INET6
                                ? static_cast<const void *>(&reinterpret_cast<struct sockaddr_in6 *>(&stPeer)->sin6_addr)
                                : static_cast<const void *>(&reinterpret_cast<struct sockaddr_in *>(&stPeer)->sin_addr);
        if ((stPeer.ss_family != AF_INET && stPeer.ss_family != AF_INET6) ||
            ::inet_ntop(stPeer.ss_family, pAddr, szPeer, sizeof(szPeer)) == nullptr) {
            KLOG_WAR(m_stTexts.pszBadPeer, static_cast<void *>(nullptr));
            sock_close(sock);
            continue;
        }
        KLOG_DBG("Peer IP address : %s", szPeer);
        if (m_bReading) {
            bool bTaken = false;
            try {
                bTaken = admit(szPeer, stPeer) && addConnection(loop, sock, stPeer, szPeer);
            } catch (const std::bad_alloc &) {
                KLOG_ERR("Connection refused, no memory for it, IP : %s", szPeer);
            }
            if (!bTaken) {
                sock_close(sock);
            }
        } else if (stPeer.ss_family == AF_INET6) {
            onAccepted6(sock, *reinterpret_cast<struct sockaddr_in6 *>(&stPeer), szPeer);
        } else {
            onAccepted(sock, *reinterpret_cast<struct sockaddr_in *>(&stPeer), szPeer);
        }
    }
}

bool CReadingConnections::add(int sock)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_bReleasing) {
        return false;
    }
    m_mapSockets[sock] = Entry{Clock::now(), false};
    return true;
}

void CReadingConnections::remove(int sock)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapSockets.find(sock);
    if (it == m_mapSockets.end()) {
        return;
    }
    m_udwEvicted -= it->second.bEvicted ? 1 : 0;
    m_mapSockets.erase(it);
    if (m_mapSockets.empty()) {
        m_empty.notify_all();
    }
}

void CReadingConnections::progressed(int sock)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapSockets.find(sock);
    if (it != m_mapSockets.end()) {
        it->second.lastProgress = Clock::now();
    }
}

int CReadingConnections::evictStalest()
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto stalest = m_mapSockets.end();
    for (auto it = m_mapSockets.begin(); it != m_mapSockets.end(); ++it) {
        if (!it->second.bEvicted &&
            (stalest == m_mapSockets.end() || it->second.lastProgress < stalest->second.lastProgress)) {
            stalest = it;
        }
    }
    if (stalest == m_mapSockets.end()) {
        return kSockInvalid;
    }
    stalest->second.bEvicted = true;
    ++m_udwEvicted;
    (void)::shutdown(stalest->first, SHUT_RDWR);
    return stalest->first;
}

void CReadingConnections::open()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bReleasing = false;
}

void CReadingConnections::shutdownAll()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bReleasing = true;
    for (const auto &entry : m_mapSockets) {
        (void)::shutdown(entry.first, SHUT_RDWR);
    }
}

void CReadingConnections::waitEmpty()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_empty.wait(lock, [this] { return m_mapSockets.empty(); });
}

size_t CReadingConnections::count()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mapSockets.size();
}

size_t CReadingConnections::liveCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mapSockets.size() - m_udwEvicted;
}

}  // namespace ns_Velkit
