#include "src/event/tms_thread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "common/bp/jthread.h"
#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

// ---------------------------------------------------------------- frames

namespace {

// The room a reader keeps beyond the largest frame: bytes after a frame that
// is nearly whole arrive while it waits for its last ones.
constexpr size_t kReaderSlack = 256 * 1024;
constexpr size_t kReaderFirstRoom = 4096;

}  // namespace

bool CTmsFrameReader::append(const uint8_t *pData, size_t udwLen)
{
    // Frames handed out before stay valid until now.
    if (m_udwStart == m_udwEnd) {
        m_udwStart = m_udwEnd = 0;
    }
    const size_t udwHeld = held();
    if (m_udwCapacity - m_udwEnd < udwLen) {
        const size_t udwNeed = udwHeld + udwLen;
        if (udwNeed <= m_udwCapacity && (m_udwStart >= udwHeld || m_udwCapacity >= kMaxFrame + kReaderSlack)) {
            // Moved to the front: no more bytes than were dropped before
            // them, or, at the largest room, no more than a frame every
            // kReaderSlack bytes.
            std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_udwStart, udwHeld);
        } else {
            const size_t udwRoom = std::max(
                udwNeed, std::min(std::max(2 * m_udwCapacity, kReaderFirstRoom), kMaxFrame + kReaderSlack));
            std::unique_ptr<uint8_t[]> pRoom(new (std::nothrow) uint8_t[udwRoom]);
            if (!pRoom) {
                return false;
            }
            if (udwHeld != 0) {
                std::memcpy(pRoom.get(), m_pBuffer.get() + m_udwStart, udwHeld);
            }
            m_pBuffer = std::move(pRoom);
            m_udwCapacity = udwRoom;
        }
        m_udwStart = 0;
        m_udwEnd = udwHeld;
    }
    if (udwLen != 0) {
        std::memcpy(m_pBuffer.get() + m_udwEnd, pData, udwLen);
        m_udwEnd += udwLen;
    }
    return true;
}

void CTmsFrameReader::shrinkIdle()
{
    if (m_udwStart == m_udwEnd && m_udwCapacity > kReaderFirstRoom) {
        m_pBuffer.reset();
        m_udwCapacity = m_udwStart = m_udwEnd = 0;
    }
}

void CTmsFrameReader::drop(size_t udwBytes)
{
    m_udwStart += udwBytes;
    m_udwDropped += udwBytes;
}

size_t CTmsFrameReader::takeDropped()
{
    size_t udwDropped = m_udwDropped;
    m_udwDropped = 0;
    return udwDropped;
}

bool CTmsFrameReader::next(const uint8_t *&pFrame, uint32_t &udwLen)
{
    for (;;) {
        const size_t n = held();
        const uint8_t *p = m_pBuffer.get() + m_udwStart;
        if (n < 4) {
            return false;
        }
        if (tmsWord(p) != kTmsSyncHeader) {
            // Up to the next sync word; without one, the last three bytes
            // may still begin it.
            size_t udwSkip = n - 3;
            for (size_t i = 1; i + 4 <= n; ++i) {
                if (tmsWord(p + i) == kTmsSyncHeader) {
                    udwSkip = i;
                    break;
                }
            }
            drop(udwSkip);
            continue;
        }
        if (n < 8) {
            return false;
        }
        const uint32_t udwDataLen = tmsWord(p + 4);
        if (udwDataLen < kTmsFrameOverhead || udwDataLen > kMaxFrame - kTmsFrameOverhead) {
            drop(1);  // not a frame start after all
            continue;
        }
        const size_t udwFrameLen = static_cast<size_t>(udwDataLen) + kTmsFrameOverhead;
        if (n < udwFrameLen) {
            return false;
        }
        if (tmsWord(p + udwFrameLen - 4) != kTmsSyncTrailer) {
            drop(1);
            continue;
        }
        pFrame = p;
        udwLen = static_cast<uint32_t>(udwFrameLen);
        m_udwStart += udwFrameLen;
        return true;
    }
}

// ---------------------------------------------------------------- server

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kRecvChunk = 65536;
// Acknowledgements not yet sent, per connection: once fewer than one fits,
// frames wait until the peer has taken what was sent.
constexpr size_t kAckRoom = 4096;
constexpr int kEventsPerWait = 64;

const ServerTexts kScanTexts = {
    "CTmsServerThread. Create socket failed.",
    "CTmsServerThread. Bind port failed.",
    "CTmsServerThread bind to port %d",
    "CTmsServerThread. Listen port failed.",
    "CTmsServerThread create pipe failed.",
    "CTmsServerThread. Invalid param, pszStrAddr : %p",
};
const ServerTexts kFixedTexts = {
    "CTmsServerThread. Create socket failed.",
    "CTmsServerThread. Bind set port failed.",
    "CTmsServerThread bind to port %d",
    "CTmsServerThread. Listen port failed.",
    "CTmsServerThread create pipe failed.",
    "CTmsServerThread. Invalid param, pszStrAddr : %p",
};

std::atomic<TmsMessageHandler> s_pfnHandler{nullptr};
std::atomic<bool> s_bAbandon{false};
std::atomic<uint32_t> s_udwConnections{0};

CReadingConnections s_connections;

// What the loops hand over at once, in bytes of frames, so that the parses
// of many large frames arriving together take no more than one or two of
// them would. A frame of a few heartbeats' worth takes no room; the
// largest frame always fits when nothing else is parsed.
class CParseRoom {
public:
    static constexpr size_t kRoom = CTmsFrameReader::kMaxFrame + 1024 * 1024;
    static constexpr size_t kFree = 64 * 1024;

    // false when the server stops meanwhile.
    bool take(size_t udwBytes)
    {
        if (udwBytes <= kFree) {
            return true;
        }
        std::unique_lock<std::mutex> lock(m_lock);
        m_room.wait(lock, [&] { return s_bAbandon.load() || m_udwHeld + udwBytes <= kRoom; });
        if (s_bAbandon.load()) {
            return false;
        }
        m_udwHeld += udwBytes;
        return true;
    }
    void give(size_t udwBytes)
    {
        if (udwBytes <= kFree) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_udwHeld -= udwBytes;
        m_room.notify_all();
    }
    // The server stops: no one waits on.
    void wakeAll()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_room.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_room;
    size_t m_udwHeld = 0;
};
CParseRoom s_parseRoom;

struct TmsConnection {
    int sock = kSockInvalid;
    char szIP[INET_ADDRSTRLEN] = {};
    uint32_t udwFrameTimeoutMs = 0;
    Clock::time_point deadline;
    uint32_t udwEvents = 0;  // what the loop waits for on it
    CTmsFrameReader reader;
    uint64_t ullDropped = 0;  // bytes that were no frame, in all
    size_t udwOut = 0;        // acknowledgement bytes in abOut
    size_t udwOutSent = 0;    // of them, sent
    uint8_t abOut[kAckRoom];
    std::list<TmsConnection>::iterator self;
};

// A connection accepted, on its way to its loop.
struct TmsPending {
    int sock;
    char szIP[INET_ADDRSTRLEN];
    uint32_t udwFrameTimeoutMs;
};

}  // namespace

// One serving loop: its epoll set, its connections (touched by its thread
// only) and those handed to it that it has not taken yet.
class CTmsLoop {
public:
    CTmsLoop() = default;
    ~CTmsLoop() { stop(); }
    CTmsLoop(const CTmsLoop &) = delete;
    CTmsLoop &operator=(const CTmsLoop &) = delete;

    // false (logged) when the loop cannot run.
    bool start();
    // Asks the loop to end; stop() waits for it and closes its connections.
    void requestStop();
    void stop();
    // The connection is the loop's from now on; false when it could not
    // be taken (the caller closes it).
    bool adopt(int sock, const char *szIP, uint32_t udwFrameTimeoutMs);
    uint32_t load() const { return m_udwLoad.load(); }

private:
    void run();
    void takePending();
    void serve(TmsConnection &conn, uint32_t udwEvents);
    // Hands over the frames held while their acknowledgements fit, sends
    // those; false when the connection is to be closed.
    bool pump(TmsConnection &conn);
    bool flush(TmsConnection &conn);
    void handleFrame(TmsConnection &conn, const uint8_t *pFrame, uint32_t udwLen);
    void noteDropped(TmsConnection &conn);
    void watch(TmsConnection &conn, uint32_t udwEvents);
    void close(TmsConnection &conn);
    void expire();
    int nextWaitMs();

    int m_dwEpoll = -1;
    int m_dwWake = -1;  // an eventfd
    std::unique_ptr<uint8_t[]> m_pChunk;
    LibraryThread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<uint32_t> m_udwLoad{0};  // connections handed to it and not closed
    std::mutex m_lockPending;
    std::vector<TmsPending> m_vecPending;
    std::list<TmsConnection> m_listConns;
};

bool CTmsLoop::start()
{
    m_pChunk.reset(new (std::nothrow) uint8_t[kRecvChunk]);
    m_dwEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_dwWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    struct epoll_event stWake = {};
    stWake.events = EPOLLIN;
    stWake.data.ptr = nullptr;
    if (!m_pChunk || m_dwEpoll < 0 || m_dwWake < 0 ||
        ::epoll_ctl(m_dwEpoll, EPOLL_CTL_ADD, m_dwWake, &stWake) != 0) {
        KLOG_ERR("CTmsServerThread. Serving loop not made, errno : %d", errno);
        return false;
    }
    try {
        m_thread = LibraryThread([this] { run(); });
    } catch (const std::system_error &) {
        KLOG_ERR("CTmsServerThread Creat Task Thread  failed.");
        return false;
    }
    return true;
}

void CTmsLoop::requestStop()
{
    m_bStop = true;
    if (m_dwWake >= 0) {
        const uint64_t ullOne = 1;
        (void)!::write(m_dwWake, &ullOne, sizeof(ullOne));
    }
}

void CTmsLoop::stop()
{
    requestStop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Connections handed over after the loop ended.
    takePending();
    while (!m_listConns.empty()) {
        close(m_listConns.front());
    }
    if (m_dwEpoll >= 0) {
        (void)::close(m_dwEpoll);
        m_dwEpoll = -1;
    }
    if (m_dwWake >= 0) {
        (void)::close(m_dwWake);
        m_dwWake = -1;
    }
}

bool CTmsLoop::adopt(int sock, const char *szIP, uint32_t udwFrameTimeoutMs)
{
    TmsPending stPending = {sock, {}, udwFrameTimeoutMs};
    std::strncpy(stPending.szIP, szIP, sizeof(stPending.szIP) - 1);
    try {
        std::lock_guard<std::mutex> lock(m_lockPending);
        m_vecPending.push_back(stPending);
    } catch (const std::bad_alloc &) {
        return false;
    }
    ++m_udwLoad;
    ++s_udwConnections;
    const uint64_t ullOne = 1;
    (void)!::write(m_dwWake, &ullOne, sizeof(ullOne));
    return true;
}

void CTmsLoop::takePending()
{
    std::vector<TmsPending> vecTaken;
    {
        std::lock_guard<std::mutex> lock(m_lockPending);
        vecTaken.swap(m_vecPending);
    }
    const Clock::time_point now = Clock::now();
    for (const TmsPending &stPending : vecTaken) {
        TmsConnection *pConn = nullptr;
        try {
            m_listConns.emplace_back();
            pConn = &m_listConns.back();
            pConn->self = std::prev(m_listConns.end());
        } catch (const std::bad_alloc &) {
            KLOG_ERR("TMS connection closed, no memory for it, IP : %s", stPending.szIP);
            s_connections.remove(stPending.sock);
            sock_close(stPending.sock);
            --m_udwLoad;
            --s_udwConnections;
            continue;
        }
        pConn->sock = stPending.sock;
        std::memcpy(pConn->szIP, stPending.szIP, sizeof(pConn->szIP));
        pConn->udwFrameTimeoutMs = stPending.udwFrameTimeoutMs;
        pConn->deadline = now + std::chrono::milliseconds(stPending.udwFrameTimeoutMs);
        (void)::fcntl(pConn->sock, F_SETFL, ::fcntl(pConn->sock, F_GETFL) | O_NONBLOCK);
        struct epoll_event stEvent = {};
        stEvent.events = EPOLLIN | EPOLLRDHUP;
        stEvent.data.ptr = pConn;
        if (m_bStop || ::epoll_ctl(m_dwEpoll, EPOLL_CTL_ADD, pConn->sock, &stEvent) != 0) {
            close(*pConn);
            continue;
        }
        pConn->udwEvents = stEvent.events;
    }
}

void CTmsLoop::run()
{
    struct epoll_event aEvents[kEventsPerWait];
    while (!m_bStop) {
        const int n = ::epoll_wait(m_dwEpoll, aEvents, kEventsPerWait, nextWaitMs());
        for (int i = 0; i < n && !m_bStop; ++i) {
            if (aEvents[i].data.ptr == nullptr) {
                uint64_t ullCount = 0;
                (void)!::read(m_dwWake, &ullCount, sizeof(ullCount));
                takePending();
            } else {
                // A connection closed in this pass appears in no later event
                // of it: only its own event closes it.
                serve(*static_cast<TmsConnection *>(aEvents[i].data.ptr), aEvents[i].events);
            }
        }
        expire();
    }
}

void CTmsLoop::serve(TmsConnection &conn, uint32_t udwEvents)
{
    if ((conn.udwEvents & EPOLLIN) != 0 && (udwEvents & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) {
        const ssize_t n = ::recv(conn.sock, m_pChunk.get(), kRecvChunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return;
        }
        if (n <= 0) {
            close(conn);  // closed, failed, or made room for another
            return;
        }
        if (!conn.reader.append(m_pChunk.get(), static_cast<size_t>(n))) {
            KLOG_ERR("TMS connection closed, no memory for its frame, %zu bytes held, IP : %s", conn.reader.held(),
                     conn.szIP);
            close(conn);
            return;
        }
    } else if ((udwEvents & (EPOLLHUP | EPOLLERR)) != 0 && (conn.udwEvents & EPOLLOUT) == 0) {
        close(conn);
        return;
    }
    if (!pump(conn)) {
        close(conn);
    }
}

bool CTmsLoop::pump(TmsConnection &conn)
{
    for (;;) {
        if (!flush(conn)) {
            return false;
        }
        if (conn.udwOutSent < conn.udwOut) {
            // The peer takes no more for now: nothing more of it is read or
            // handled until it does.
            watch(conn, EPOLLOUT);
            return true;
        }
        bool bFull = false;
        bool bProgressed = false;
        const uint8_t *pFrame = nullptr;
        uint32_t udwLen = 0;
        while (!(bFull = conn.udwOut + kTmsAckSize > kAckRoom) && conn.reader.next(pFrame, udwLen)) {
            if (!bProgressed) {
                // Counted before the answer goes, so that a peer that saw
                // the answer sees the connection's new standing.
                conn.deadline = Clock::now() + std::chrono::milliseconds(conn.udwFrameTimeoutMs);
                s_connections.progressed(conn.sock);
                bProgressed = true;
            }
            handleFrame(conn, pFrame, udwLen);
            if (m_bStop) {
                return false;
            }
        }
        noteDropped(conn);
        if (!bFull) {
            conn.reader.shrinkIdle();
            if (!flush(conn)) {
                return false;
            }
            watch(conn, conn.udwOutSent < conn.udwOut ? EPOLLOUT : EPOLLIN | EPOLLRDHUP);
            return true;
        }
    }
}

bool CTmsLoop::flush(TmsConnection &conn)
{
    while (conn.udwOutSent < conn.udwOut) {
        const ssize_t n = ::send(conn.sock, conn.abOut + conn.udwOutSent, conn.udwOut - conn.udwOutSent,
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        if (n <= 0) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, conn.szIP, "TmsServerThread. send data fail : %d", -1);
            return false;
        }
        conn.udwOutSent += static_cast<size_t>(n);
    }
    conn.udwOut = conn.udwOutSent = 0;
    return true;
}

void CTmsLoop::handleFrame(TmsConnection &conn, const uint8_t *pFrame, uint32_t udwLen)
{
    if (tmsWord(pFrame + 12) == kTmsCmdStatus) {
        return;  // status frames are not handed over
    }
    TmsMessageHandler pfnHandler = s_pfnHandler.load();
    if (pfnHandler == nullptr) {
        return;
    }
    if (!s_parseRoom.take(udwLen)) {
        return;  // the server stops
    }
    uint8_t *pAck = conn.abOut + conn.udwOut;
    std::memset(pAck, 0, kTmsAckSize);
    uint32_t udwAckLen = 0;
    try {
        pfnHandler(conn.szIP, conn.sock, pFrame, udwLen, pAck, &udwAckLen);
    } catch (const std::bad_alloc &) {
        KLOG_ERR("TMS frame dropped, no memory for it, command : %u, length : %u, IP : %s", tmsWord(pFrame + 12),
                 udwLen, conn.szIP);
        udwAckLen = 0;
    }
    s_parseRoom.give(udwLen);
    conn.udwOut += std::min<uint32_t>(udwAckLen, kTmsAckSize);
}

void CTmsLoop::noteDropped(TmsConnection &conn)
{
    const size_t udwDropped = conn.reader.takeDropped();
    if (udwDropped == 0) {
        return;
    }
    // The first time only: a peer that sends nothing else would have a line
    // for every read. The whole count comes when the connection ends.
    if (conn.ullDropped == 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, conn.szIP, "TMS data that is no frame dropped, %zu bytes, IP : %s",
                           udwDropped, conn.szIP);
    }
    conn.ullDropped += udwDropped;
}

void CTmsLoop::watch(TmsConnection &conn, uint32_t udwEvents)
{
    if (conn.udwEvents == udwEvents) {
        return;
    }
    struct epoll_event stEvent = {};
    stEvent.events = udwEvents;
    stEvent.data.ptr = &conn;
    if (::epoll_ctl(m_dwEpoll, EPOLL_CTL_MOD, conn.sock, &stEvent) == 0) {
        conn.udwEvents = udwEvents;
    }
}

void CTmsLoop::close(TmsConnection &conn)
{
    if (conn.udwEvents != 0) {
        (void)::epoll_ctl(m_dwEpoll, EPOLL_CTL_DEL, conn.sock, nullptr);
    }
    noteDropped(conn);
    // A peer may open and close connections as fast as it likes: these are
    // noted once a second for each peer.
    if (conn.ullDropped != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, conn.szIP,
                           "TMS connection ended, %llu bytes that were no frame dropped in all, IP : %s",
                           static_cast<unsigned long long>(conn.ullDropped), conn.szIP);
    }
    if (conn.reader.held() != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, conn.szIP,
                           "TMS frame not complete when the connection ended, %zu bytes, IP : %s", conn.reader.held(),
                           conn.szIP);
    }
    KLOG_DBG("TMS_recvack_msg Close Socket[%d] IP:%s\n", conn.sock, conn.szIP);
    s_connections.remove(conn.sock);
    (void)::shutdown(conn.sock, SHUT_RDWR);
    sock_close(conn.sock);
    m_listConns.erase(conn.self);
    --m_udwLoad;
    --s_udwConnections;
}

void CTmsLoop::expire()
{
    const Clock::time_point now = Clock::now();
    for (auto it = m_listConns.begin(); it != m_listConns.end();) {
        TmsConnection &conn = *it++;
        if (conn.deadline <= now) {
            KLOG_WAR("TMS connection closed, no whole frame for %u ms, %zu bytes held, IP : %s",
                     conn.udwFrameTimeoutMs, conn.reader.held(), conn.szIP);
            close(conn);
        }
    }
}

int CTmsLoop::nextWaitMs()
{
    int iWait = 5000;
    const Clock::time_point now = Clock::now();
    for (const TmsConnection &conn : m_listConns) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(conn.deadline - now).count();
        // Rounded up, so that the wait does not end a little early and spin.
        iWait = static_cast<int>(std::max<long long>(0, std::min<long long>(iWait, left + 1)));
    }
    return iWait;
}

std::mutex CTmsServerThread::s_lockSettings;
uint32_t CTmsServerThread::s_udwPort = CTmsServerThread::kFirstPort;
bool CTmsServerThread::s_bFixedPort = false;
std::string CTmsServerThread::s_strAddr;
std::atomic<uint32_t> CTmsServerThread::s_udwFrameTimeoutMs{CTmsServerThread::kRecvTimeoutSec * 1000};

CTmsServerThread::CTmsServerThread(bool bFixedPort) : CTcpAcceptThread(bFixedPort ? kFixedTexts : kScanTexts) {}

CTmsServerThread::~CTmsServerThread()
{
    shutdown();
}

CTmsServerThread *CTmsServerThread::create()
{
    uint32_t udwPort = 0;
    bool bFixed = false;
    std::string strAddr;
    {
        std::lock_guard<std::mutex> lock(s_lockSettings);
        udwPort = s_udwPort;
        bFixed = s_bFixedPort;
        strAddr = s_strAddr;
    }
    uint32_t udwAddr = defaultBindAddress();
    if (!strAddr.empty() && ::inet_pton(AF_INET, strAddr.c_str(), &udwAddr) != 1) {
        KLOG_ERR("CTmsServerThread. Invalid listen address : %s", strAddr.c_str());
        return nullptr;
    }
    CTmsServerThread *p = KV_NEW(CTmsServerThread, bFixed);
    if (p == nullptr) {
        KLOG_ERR("FaceSnapshotServerThread not start");
        return nullptr;
    }
    uint32_t udwBound = 0;
    uint32_t udwFirst = bFixed ? udwPort : kFirstPort;
    uint32_t udwEnd = bFixed ? udwPort + 1 : kEndPort;
    if ((bFixed && (udwPort == 0 || udwPort > 65535)) || p->bindPortAt(udwAddr, udwFirst, udwEnd, udwBound) != 0) {
        if (bFixed && (udwPort == 0 || udwPort > 65535)) {
            KLOG_ERR("%s", kFixedTexts.pszBindFail);
        }
        KV_DELETE(p);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(s_lockSettings);
        if (!s_bFixedPort) {
            s_udwPort = udwBound;
        }
    }
    s_bAbandon = false;
    s_connections.open();
    bool bLoops = true;
    try {
        for (uint32_t i = 0; i < kServingLoops && bLoops; ++i) {
            p->m_vecLoops.push_back(std::make_unique<CTmsLoop>());
            bLoops = p->m_vecLoops.back()->start();
        }
    } catch (const std::bad_alloc &) {
        bLoops = false;
    }
    if (!bLoops || p->startServing() != 0) {
        KLOG_ERR("FaceSnapshotServerThread not start");
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

void CTmsServerThread::shutdown()
{
    CTcpAcceptThread::shutdown();
    // Every loop at once: a frame one of them is parsing, or waiting to
    // parse, is given up.
    s_bAbandon = true;
    s_parseRoom.wakeAll();
    s_connections.shutdownAll();
    for (std::unique_ptr<CTmsLoop> &pLoop : m_vecLoops) {
        pLoop->requestStop();
    }
    for (std::unique_ptr<CTmsLoop> &pLoop : m_vecLoops) {
        pLoop->stop();
    }
}

void CTmsServerThread::setMessageCallBack(TmsMessageHandler pfnHandler)
{
    s_pfnHandler = pfnHandler;
}

TmsMessageHandler CTmsServerThread::getMessageCallBack()
{
    return s_pfnHandler.load();
}

const std::atomic<bool> &CTmsServerThread::abandonFlag()
{
    return s_bAbandon;
}

void CTmsServerThread::setListenPort(uint32_t udwPort)
{
    std::lock_guard<std::mutex> lock(s_lockSettings);
    s_udwPort = udwPort;
    s_bFixedPort = true;
}

void CTmsServerThread::setListenAddr(const char *pszAddr)
{
    std::lock_guard<std::mutex> lock(s_lockSettings);
    s_strAddr = pszAddr != nullptr ? std::string(pszAddr, strnlen(pszAddr, 15)) : std::string();
}

uint32_t CTmsServerThread::getPort()
{
    std::lock_guard<std::mutex> lock(s_lockSettings);
    return s_udwPort;
}

uint32_t CTmsServerThread::connectionCount()
{
    return s_udwConnections.load();
}

void CTmsServerThread::onAccepted(int sock, const struct sockaddr_in &, const char *szPeer)
{
    try {
        admitConnection(sock, szPeer);
    } catch (const std::bad_alloc &) {
        // Before it was handed to a loop: nothing else holds it.
        KLOG_ERR("TMS connection refused, no memory for it, IP : %s", szPeer);
        s_connections.remove(sock);
        sock_close(sock);
    }
}

void CTmsServerThread::admitConnection(int sock, const char *szPeer)
{
    // While reports go to the sending device's callbacks, a sender that is
    // no logged-in device has nothing to deliver: it holds no connection.
    // The process-wide callbacks take any sender.
    if (s_pSingleObj != nullptr && s_pSingleObj->m_udwTmsDispatchMode.load() != 0) {
        if (!isLoggedInAt(szPeer)) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, szPeer, "TMS connection refused, not a logged-in device, IP : %s",
                               szPeer);
            sock_close(sock);
            return;
        }
    }
    // A full table makes room by ending the connection that went longest
    // without a whole frame; the connections still ending are bounded too.
    if (s_connections.liveCount() >= kMaxConnections) {
        if (connectionCount() >= 2 * kMaxConnections || s_connections.evictStalest() == kSockInvalid) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, szPeer, "TMS connection refused, %u connections served, IP : %s",
                               kMaxConnections, szPeer);
            sock_close(sock);
            return;
        }
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, szPeer,
                           "TMS connections full, the one longest without a whole frame closed for IP : %s", szPeer);
    }
    if (!s_connections.add(sock)) {
        sock_close(sock);
        return;
    }
    CTmsLoop *pLoop = nullptr;
    for (std::unique_ptr<CTmsLoop> &p : m_vecLoops) {
        if (pLoop == nullptr || p->load() < pLoop->load()) {
            pLoop = p.get();
        }
    }
    if (pLoop == nullptr || !pLoop->adopt(sock, szPeer, s_udwFrameTimeoutMs.load())) {
        KLOG_ERR("TMS connection refused, no memory for it, IP : %s", szPeer);
        s_connections.remove(sock);
        sock_close(sock);
    }
}

// ---------------------------------------------------------------- report thread

namespace {

template <size_t N>
void copyText(char (&szOut)[N], const char *pszIn, size_t udwMax = N - 1)
{
    size_t len = strnlen(pszIn, std::min(udwMax, N - 1));
    std::memcpy(szOut, pszIn, len);
    szOut[len] = '\0';
}

// The picture's own copy (udwExtra zero bytes after it), or null after
// logging when memory runs out; null for an empty picture.
uint8_t *copyPicture(const TmsPicRef &stPic, uint32_t udwExtra = 0)
{
    if (stPic.udwSize == 0 && udwExtra == 0) {
        return nullptr;
    }
    auto *p = static_cast<uint8_t *>(KV_MALLOC(stPic.udwSize + udwExtra));
    if (p == nullptr) {
        KLOG_ERR("malloc memory failed");
        return nullptr;
    }
    if (stPic.udwSize != 0) {
        std::memcpy(p, stPic.pData, stPic.udwSize);
    }
    std::memset(p + stPic.udwSize, 0, udwExtra);
    return p;
}

// The pictures of a heat map or car plate. When memory runs out the copying
// stops and the count says how many were copied.
template <size_t N, size_t M>
uint32_t copyPictures(const TmsPicRef (&astIn)[N], uint32_t udwCount, TmsPicture (&astOut)[M])
{
    uint32_t i = 0;
    for (; i < udwCount && i < M; ++i) {
        astOut[i].pPicData = copyPicture(astIn[i]);
        if (astOut[i].pPicData == nullptr && astIn[i].udwSize != 0) {
            break;
        }
        astOut[i].udwPicSize = astIn[i].udwSize;
    }
    return i;
}

void freeInfo(TmsFaceSnapshotInfo &stInfo)
{
    KV_FREE(stInfo.pPicData);
}

template <typename Info>
void freePictures(Info &stInfo)
{
    for (TmsPicture &stPic : stInfo.astPic) {
        KV_FREE(stPic.pPicData);
    }
}

void freeInfo(HeatMapInfo &stInfo)
{
    freePictures(stInfo);
}

void freeInfo(CarPlateInfo &stInfo)
{
    freePictures(stInfo);
}

void freeInfo(VideoStrutInfo &stInfo)
{
    KV_DELETE_ARRAY(stInfo.pstVehicles);
    KV_DELETE_ARRAY(stInfo.pstNonVehicles);
    KV_DELETE_ARRAY(stInfo.pstPersons);
    KV_DELETE_ARRAY(stInfo.pstFaces);
    for (TmsStrutPicture &stPic : stInfo.astPic) {
        KV_FREE(stPic.pPicData);
    }
}

template <typename Info>
bool deliverFrom(CReportQueue<TmsReportRecord<Info>> &queue)
{
    TrackedPtr<TmsReportRecord<Info>> pRecord = queue.pop();
    if (!pRecord) {
        return false;
    }
    using Fn = void(KORVAL_STDCALL *)(LPVOID, Info *, LPVOID);
    reinterpret_cast<Fn>(pRecord->pfnCallBack)(pRecord->lpUserID, &pRecord->stInfo, pRecord->lpUserData);
    freeInfo(pRecord->stInfo);
    return true;
}

template <typename Info>
void discard(CReportQueue<TmsReportRecord<Info>> &queue)
{
    while (TrackedPtr<TmsReportRecord<Info>> pRecord = queue.pop()) {
        freeInfo(pRecord->stInfo);
    }
}

// A record its queue does not take is freed: false.
template <typename Info>
bool queueOrFree(CReportQueue<TmsReportRecord<Info>> &queue, TrackedPtr<TmsReportRecord<Info>> &pRecord)
{
    if (queue.push(pRecord) == Queued::No) {
        freeInfo(pRecord->stInfo);
        return false;
    }
    return true;
}

template <typename Info>
TrackedPtr<TmsReportRecord<Info>> newTmsRecord(void *lpUserID, KvCallback pfnCallBack, void *lpUserData,
                                               const char *pszPeerIP)
{
    TrackedPtr<TmsReportRecord<Info>> pRecord = newRecord<TmsReportRecord<Info>>();
    if (pRecord) {
        pRecord->lpUserID = lpUserID;
        pRecord->pfnCallBack = pfnCallBack;
        pRecord->lpUserData = lpUserData;
        copyText(pRecord->stInfo.szDevIP, pszPeerIP, 15);
    }
    return pRecord;
}

}  // namespace

CTmsReportThread::~CTmsReportThread()
{
    Stop();
    discard(m_faceQueue);
    discard(m_heatMapQueue);
    discard(m_carPlateQueue);
    discard(m_strutQueue);
}

CTmsReportThread *CTmsReportThread::create()
{
    return createStartedThread<CTmsReportThread>("TmsInterfaceReportThread not start");
}

void CTmsReportThread::setCallBack(TmsKind enKind, KvCallback pfnCallBack, void *pUserData)
{
    if (enKind >= TmsKind::Count) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lockPairs);
    m_apfnCallBack[static_cast<size_t>(enKind)] = pfnCallBack;
    m_apUserData[static_cast<size_t>(enKind)] = pUserData;
}

bool CTmsReportThread::pairFor(TmsKind enKind, void *lpUserID, KvCallback pfnCallBack, void *lpUserData,
                               KvCallback &pfnOut, void *&pUserOut)
{
    std::lock_guard<std::mutex> lock(m_lockPairs);
    pfnOut = pfnCallBack != nullptr ? pfnCallBack : m_apfnCallBack[static_cast<size_t>(enKind)];
    pUserOut = lpUserID != nullptr ? lpUserData : m_apUserData[static_cast<size_t>(enKind)];
    return pfnOut != nullptr;
}

int32_t CTmsReportThread::pushFaceSnapshotInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                               void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::FaceSnapshot, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    const TmsPersonData &stPerson = stData.stPerson;
    for (uint32_t i = 0; i < stPerson.udwImageCount; ++i) {
        auto pRecord = newTmsRecord<TmsFaceSnapshotInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
        if (!pRecord) {
            KLOG_ERR("malloc memory failed");
            break;
        }
        const TmsImageInfo &stImage = stPerson.pstImages[i];
        TmsFaceSnapshotInfo &stInfo = pRecord->stInfo;
        stInfo.udwFaceID = stImage.udwFaceID;
        stInfo.pPicData = copyPicture(stImage.stPic);
        stInfo.udwPicSize = stInfo.pPicData != nullptr ? stImage.stPic.udwSize : 0;
        stInfo.udwImageType = stImage.udwImageType;
        stInfo.udwImageFormat = stImage.udwImageFormat;
        stInfo.adwFaceArea[0] = stImage.stFace.dwLeft;
        stInfo.adwFaceArea[1] = stImage.stFace.dwTop;
        stInfo.adwFaceArea[2] = stImage.stFace.dwRight;
        stInfo.adwFaceArea[3] = stImage.stFace.dwBottom;
        stInfo.udwImageWidth = stImage.udwImageWidth;
        stInfo.udwImageHeight = stImage.udwImageHeight;
        copyText(stInfo.szCamID, stPerson.szCamID);
        copyText(stInfo.szRecordID, stPerson.szRecordID);
        copyText(stInfo.szTollgateID, stPerson.szTollgateID);
        copyText(stInfo.szPassTime, stImage.szPassTime);
        stInfo.udwFaceNum = stImage.udwFaceNum;
        if (!queueOrFree(m_faceQueue, pRecord)) {
            // The queue takes none of the others either, for now: one line
            // for all of them.
            if (i + 1 < stPerson.udwImageCount) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, stData.szPeerIP,
                                   "TMS face records dropped with the one before, %u more of the frame, IP : %s",
                                   stPerson.udwImageCount - i - 1, stData.szPeerIP);
            }
            break;
        }
    }
    wakeUp();
    return 0;
}

int32_t CTmsReportThread::pushHeatMapInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                          void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::HeatMap, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    auto pRecord = newTmsRecord<HeatMapInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
    if (!pRecord) {
        KLOG_ERR("malloc memory failed");
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    const TmsHeatMapData &stIn = stData.stHeatMap;
    HeatMapInfo &stInfo = pRecord->stInfo;
    copyText(stInfo.szDevID, stIn.szDevID);
    copyText(stInfo.szRecordID, stIn.szRecordID);
    copyText(stInfo.szCollectTime, stIn.szCollectTime, 17);
    stInfo.udwColumns = stIn.udwColumns;
    stInfo.udwRows = stIn.udwRows;
    stInfo.udwHoldTime = stIn.udwHoldTime;
    stInfo.udwPicNum = copyPictures(stIn.astPic, stIn.udwPicNum, stInfo.astPic);
    queueOrFree(m_heatMapQueue, pRecord);
    wakeUp();
    return 0;
}

int32_t CTmsReportThread::pushCarPlateInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                           void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::CarPlate, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    auto pRecord = newTmsRecord<CarPlateInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
    if (!pRecord) {
        KLOG_ERR("malloc memory failed");
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    const TmsCarPlateData &stIn = stData.stCarPlate;
    CarPlateInfo &stInfo = pRecord->stInfo;
    copyText(stInfo.szCamID, stIn.szCamID);
    copyText(stInfo.szRecordID, stIn.szRecordID);
    copyText(stInfo.szTollgateID, stIn.szTollgateID);
    copyText(stInfo.szPassTime, stIn.szPassTime);
    copyText(stInfo.szLaneID, stIn.szLaneID);
    copyText(stInfo.szCarPlate, stIn.szCarPlate);
    stInfo.udwPlateColor = stIn.udwPlateColor;
    stInfo.udwPicNum = copyPictures(stIn.astPic, stIn.udwPicNum, stInfo.astPic);
    queueOrFree(m_carPlateQueue, pRecord);
    wakeUp();
    return 0;
}

int32_t CTmsReportThread::pushStrutInfo(void *lpUserID, KvCallback pfnCallBack, TmsInterfaceData &stData,
                                        void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::VideoStrut, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    auto pRecord = newTmsRecord<VideoStrutInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
    if (!pRecord) {
        KLOG_ERR("malloc memory failed");
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    TmsStrutData &stIn = stData.stStrut;
    VideoStrutInfo &stInfo = pRecord->stInfo;
    stInfo.stCommonHeader = stIn.stHeader;
    // The lists change owner: the record frees them after the callback.
    stInfo.udwVehicleNum = stIn.udwVehicleNum;
    stInfo.pstVehicles = stIn.pstVehicles;
    stInfo.udwNonVehicleNum = stIn.udwNonVehicleNum;
    stInfo.pstNonVehicles = stIn.pstNonVehicles;
    stInfo.udwPersonNum = stIn.udwPersonNum;
    stInfo.pstPersons = stIn.pstPersons;
    stInfo.udwFaceNum = stIn.udwFaceNum;
    stInfo.pstFaces = stIn.pstFaces;
    stIn.pstVehicles = nullptr;
    stIn.pstNonVehicles = nullptr;
    stIn.pstPersons = nullptr;
    stIn.pstFaces = nullptr;
    stIn.udwVehicleNum = stIn.udwNonVehicleNum = stIn.udwPersonNum = stIn.udwFaceNum = 0;
    uint32_t i = 0;
    for (; i < stIn.udwPicNum && i < KORVAL_TMS_PIC_COMMON_NUM; ++i) {
        stInfo.astPic[i].pPicData = copyPicture(stIn.astPic[i], 1);
        if (stInfo.astPic[i].pPicData == nullptr) {
            break;
        }
        stInfo.astPic[i].udwPicSize = stIn.astPic[i].udwSize;
    }
    stInfo.udwPicNum = i;
    queueOrFree(m_strutQueue, pRecord);
    wakeUp();
    return 0;
}

uint32_t CTmsReportThread::getListSize(TmsKind enKind)
{
    switch (enKind) {
    case TmsKind::FaceSnapshot:
        return m_faceQueue.size();
    case TmsKind::HeatMap:
        return m_heatMapQueue.size();
    case TmsKind::CarPlate:
        return m_carPlateQueue.size();
    case TmsKind::VideoStrut:
        return m_strutQueue.size();
    default:
        return 0;
    }
}

bool CTmsReportThread::deliverOne()
{
    // One of each kind per pass, so that no kind waits behind another; a
    // callback that stopped the thread is the last one.
    bool bAny = deliverFrom(m_faceQueue);
    bAny = (ShouldRun() && deliverFrom(m_heatMapQueue)) || bAny;
    bAny = (ShouldRun() && deliverFrom(m_carPlateQueue)) || bAny;
    bAny = (ShouldRun() && deliverFrom(m_strutQueue)) || bAny;
    return bAny;
}

// ---------------------------------------------------------------- handler

namespace {

struct DeviceRelease {
    void operator()(CVudAdaice *p) const
    {
        if (s_pSingleObj != nullptr) {
            s_pSingleObj->releaseRef(p);
        }
    }
};

// The frame parsed and what it carries queued; the acknowledgement left.
void dispatchTmsFrame(TmsInterfaceData &stData, CVudAdaice *pDevice, bool bPerDevice, uint8_t *pAck,
                      uint32_t &udwAckLen)
{
    const uint32_t udwLen = stData.udwDataLen;
    const uint8_t *pData = stData.pData;
    if (CXmlParse::parseTmsInterfaceData(stData, pAck, udwAckLen) != 0) {
        // What a device sends may name people and plates: never logged.
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP,
                           "Parse TMS Interface data error, command : %u, length : %u, IP : %s",
                           udwLen >= 16 ? tmsWord(pData + 12) : 0u, udwLen, stData.szPeerIP);
        return;
    }
    const bool abHas[] = {stData.stPerson.udwPicNumber != 0, stData.stHeatMap.udwPicNum != 0,
                          stData.stCarPlate.udwPicNum != 0, stData.stStrut.udwPicNum != 0};
    KvCallback apfn[4] = {};
    void *apUser[4] = {};
    void *lpUserID = pDevice;
    if (bPerDevice) {
        apfn[0] = pDevice->getFaceSnapshotCallBack();
        apfn[1] = pDevice->getHeatMapCallBack();
        apfn[2] = pDevice->getCarPlateCallBack();
        apfn[3] = pDevice->getVideoStrutCallBack();
        apUser[0] = pDevice->getFaceSnapshotUserData();
        apUser[1] = pDevice->getHeatMapUserData();
        apUser[2] = pDevice->getCarPlateUserData();
        apUser[3] = pDevice->getVideoStrutUserData();
        if (apfn[0] == nullptr && apfn[1] == nullptr && apfn[2] == nullptr && apfn[3] == nullptr) {
            // Heartbeats carry nothing to deliver: no line for each of them.
            if (abHas[0] || abHas[1] || abHas[2] || abHas[3]) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "pfFunctionCB is NULL");
            }
            return;
        }
    }
    (void)TmsReport::withInstance(
        [&](CTmsReportThread &thread) {
            // Per device a kind goes only where the device has a callback.
            auto wanted = [&](size_t k) { return abHas[k] && (!bPerDevice || apfn[k] != nullptr); };
            if (wanted(0) && thread.pushFaceSnapshotInfo(lpUserID, apfn[0], stData, apUser[0]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Face Snapshot info, userID : %p, Face Picture num : %d", lpUserID,
                             static_cast<int>(stData.stPerson.udwPicNumber));
                } else {
                    KLOG_DBG("Face Snapshot info, ip : %s, Face Picture num : %d", stData.szPeerIP,
                             static_cast<int>(stData.stPerson.udwPicNumber));
                }
            }
            if (wanted(1) && thread.pushHeatMapInfo(lpUserID, apfn[1], stData, apUser[1]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Report Heat Map info, userID : %p", lpUserID);
                } else {
                    KLOG_DBG("Report Heat Map info, IP : %s", stData.szPeerIP);
                }
            }
            if (wanted(2) && thread.pushCarPlateInfo(lpUserID, apfn[2], stData, apUser[2]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Report Car Plate info, userID : %p", lpUserID);
                } else {
                    KLOG_DBG("Report Car Plate info, IP : %s", stData.szPeerIP);
                }
            }
            if (wanted(3) && thread.pushStrutInfo(lpUserID, apfn[3], stData, apUser[3]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Report Video Strut info, userID : %p", lpUserID);
                } else {
                    KLOG_DBG("Report Video Strut info, IP : %s", stData.szPeerIP);
                }
            }
            return 0;
        },
        0);
}

}  // namespace

void TmsInterfaceMessCallBack_PF(const char *pszIP, int, const uint8_t *pData, uint32_t udwLen, uint8_t *pAck,
                                 uint32_t *pudwAckLen)
{
    if (pData == nullptr || pAck == nullptr || pudwAckLen == nullptr || pszIP == nullptr) {
        KLOG_ERR("TmsInterfaceMessCallBack_PF. Msg invalid, pszBuf : %p", static_cast<const void *>(pData));
        return;
    }
    *pudwAckLen = 0;
    if (s_pSingleObj == nullptr) {
        return;
    }
    const bool bPerDevice = s_pSingleObj->m_udwTmsDispatchMode.load() != 0;
    std::unique_ptr<CVudAdaice, DeviceRelease> device;
    if (bPerDevice) {
        // Only a logged-in device's frames are taken, and answered.
        device.reset(findDeviceByIP(pszIP, 0));
        if (!device) {
            return;
        }
    }
    beginReportRecord();
    TmsInterfaceData stData;
    stData.pData = pData;
    stData.udwDataLen = udwLen;
    stData.pbAbandon = &CTmsServerThread::abandonFlag();
    copyText(stData.szPeerIP, pszIP, 15);
    // What the parse and the pushes allocate goes with the parse result when
    // memory runs out: the frame is dropped, unanswered.
    try {
        dispatchTmsFrame(stData, device.get(), bPerDevice, pAck, *pudwAckLen);
    } catch (const std::bad_alloc &) {
        KLOG_ERR("TMS frame dropped, no memory for it, command : %u, length : %u, IP : %s",
                 udwLen >= 16 ? tmsWord(pData + 12) : 0u, udwLen, stData.szPeerIP);
        *pudwAckLen = 0;
    }
    freeTmsInterfaceData(stData);
}

}  // namespace ns_Velkit
