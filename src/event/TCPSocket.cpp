#include "src/event/TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/event/httpProtocol.h"

namespace ns_Velkit {

namespace {

constexpr int kListenBacklog = 100;
constexpr uint32_t kSelectSeconds = 5;
constexpr uint32_t kAcceptsPerPass = 64;

}  // namespace

std::atomic<uint32_t> CTcpAcceptThread::s_udwBindAddr{htonl(INADDR_ANY)};
std::atomic<bool> CTcpAcceptThread::s_bBindLoopback6{false};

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

CTcpAcceptThread::~CTcpAcceptThread()
{
    shutdown();
    sock_close(m_dwListenSock);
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
    struct sockaddr_storage stAddr;
    std::memset(&stAddr, 0, sizeof(stAddr));
    auto *pIn6 = reinterpret_cast<struct sockaddr_in6 *>(&stAddr);
    pIn6->sin6_family = AF_INET6;
    pIn6->sin6_addr = s_bBindLoopback6.load() ? in6addr_loopback : in6addr_any;
    return bindFamily(stAddr, udwFirst, udwEnd, udwPort);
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
                return -1;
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
    if (create_pipe(&m_stPipe) != 0) {
        KLOG_ERR("%s", m_stTexts.pszPipeFail);
        ::close(sock);
        return -1;
    }
    m_dwListenSock = sock;
    udwPort = udwBound;
    return 0;
}

void CTcpAcceptThread::shutdown()
{
    // The stop request first, so that the loop woken by the pipe leaves.
    m_bStopping = true;
    if (m_stPipe.writeSocket != kSockInvalid) {
        const uint32_t udwWord = 1;
        (void)pipe_write(&m_stPipe, &udwWord, sizeof(udwWord));
    }
    Stop();
}

int32_t CTcpAcceptThread::Run()
{
    while (!m_bStopping && ShouldRun()) {
        fd_set readSet;
        FD_ZERO(&readSet);
        FD_SET(m_dwListenSock, &readSet);
        FD_SET(m_stPipe.readSocket, &readSet);
        int highest = m_dwListenSock > m_stPipe.readSocket ? m_dwListenSock : m_stPipe.readSocket;
        struct timeval wait = {static_cast<time_t>(kSelectSeconds), 0};
        int rc = ::select(highest + 1, &readSet, nullptr, nullptr, &wait);
        if (rc <= 0) {
            continue;
        }
        if (FD_ISSET(m_stPipe.readSocket, &readSet)) {
            // Anyone on this host can send to the pipe's port: only a stop
            // request ends the loop.
            char abDiscard[16];
            while (::recv(m_stPipe.readSocket, abDiscard, sizeof(abDiscard), MSG_DONTWAIT) > 0) {
            }
            continue;  // the loop's test sees a stop request
        }
        if (!FD_ISSET(m_dwListenSock, &readSet)) {
            continue;
        }
        acceptWaiting();
    }
    return 0;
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
void CTcpAcceptThread::acceptWaiting()
{
    for (uint32_t i = 0; i < kAcceptsPerPass; ++i) {
        struct sockaddr_storage stPeer;
        std::memset(&stPeer, 0, sizeof(stPeer));
        socklen_t len = sizeof(stPeer);
        int sock = ::accept4(m_dwListenSock, reinterpret_cast<struct sockaddr *>(&stPeer), &len, SOCK_CLOEXEC);
        if (sock < 0) {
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
        if (stPeer.ss_family == AF_INET6) {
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
    m_setSockets.insert(sock);
    return true;
}

void CReadingConnections::remove(int sock)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_setSockets.erase(sock);
    if (m_setSockets.empty()) {
        m_empty.notify_all();
    }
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
    for (int sock : m_setSockets) {
        (void)::shutdown(sock, SHUT_RDWR);
    }
}

void CReadingConnections::waitEmpty()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_empty.wait(lock, [this] { return m_setSockets.empty(); });
}

size_t CReadingConnections::count()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_setSockets.size();
}

}  // namespace ns_Velkit
