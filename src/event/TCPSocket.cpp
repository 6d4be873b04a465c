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

void CTcpAcceptThread::setBindAddressForTesting(uint32_t udwAddr)
{
    s_udwBindAddr = udwAddr;
}

CTcpAcceptThread::~CTcpAcceptThread()
{
    shutdown();
    sock_close(m_dwListenSock);
    close_pipe(&m_stPipe);
}

int32_t CTcpAcceptThread::bindPort(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort)
{
    int sock = kSockInvalid;
    uint32_t udwBound = 0;
    bool bListenFailed = false;
    for (uint32_t port = udwFirst; port < udwEnd && udwBound == 0; ++port) {
        if (sock == kSockInvalid) {
            sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (sock < 0) {
                KLOG_ERR("%s", m_stTexts.pszCreateFail);
                return -1;
            }
            // Connections this server closed linger in TIME_WAIT on its
            // port; they must not push a new server onto the next port. A
            // port another socket listens on still refuses the bind.
            int one = 1;
            (void)::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        }
        struct sockaddr_in addr;
        std::memset(&addr, 0, sizeof(addr));
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = s_udwBindAddr.load();
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) != 0) {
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
        // Every connection waiting now, without a wait between them (the
        // listening socket does not block).
        for (uint32_t i = 0; i < kAcceptsPerPass; ++i) {
            struct sockaddr_in stPeer;
            std::memset(&stPeer, 0, sizeof(stPeer));
            socklen_t len = sizeof(stPeer);
            int sock = ::accept4(m_dwListenSock, reinterpret_cast<struct sockaddr *>(&stPeer), &len, SOCK_CLOEXEC);
            if (sock < 0) {
                break;
            }
            char szPeer[INET_ADDRSTRLEN] = {};
            if (::inet_ntop(AF_INET, &stPeer.sin_addr, szPeer, sizeof(szPeer)) == nullptr) {
                KLOG_WAR(m_stTexts.pszBadPeer, static_cast<void *>(nullptr));
                sock_close(sock);
                continue;
            }
            KLOG_DBG("Peer IP address : %s", szPeer);
            onAccepted(sock, stPeer, szPeer);
        }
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

}  // namespace ns_Velkit
