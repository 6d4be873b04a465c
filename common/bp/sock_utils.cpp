#include "common/bp/sock_utils.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "common/bp/log_writer.h"

namespace {
std::atomic<uint32_t> g_transChanelPort{0};

int bindLoopbackUdp(uint32_t firstPort, uint32_t *pPort)
{
    int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    sock_ioctl(sock, FIONBIO);
    for (uint32_t port = firstPort; port < kPipePortEnd; ++port) {
        struct sockaddr_in addr;
        std::memset(&addr, 0, sizeof(addr));
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) == 0) {
            *pPort = port;
            return sock;
        }
    }
    ::close(sock);
    return -2;
}
}  // namespace

int32_t sock_errno()
{
    return errno;
}

void sock_settimeout(int sock, uint32_t udwRecvSeconds, uint32_t udwSendSeconds)
{
    struct timeval rcv = {static_cast<time_t>(udwRecvSeconds), 0};
    struct timeval snd = {static_cast<time_t>(udwSendSeconds), 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof(rcv));
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof(snd));
}

void sock_fdset_add(int sock, SockFdSet *set, int *pHighest)
{
    if (set == nullptr || pHighest == nullptr) {
        return;
    }
    bool present = false;
    for (uint32_t i = 0; i < set->fd_count && i < static_cast<uint32_t>(kSockFdSetSize); ++i) {
        if (set->fd_array[i] == sock) {
            present = true;
            break;
        }
    }
    if (!present && set->fd_count < static_cast<uint32_t>(kSockFdSetSize)) {
        set->fd_array[set->fd_count++] = sock;
    }
    if (sock > *pHighest) {
        *pHighest = sock;
    }
}

int sock_accept(int listenSock, struct sockaddr_in *pPeer, uint32_t udwSeconds)
{
    if (udwSeconds != 0) {
        for (;;) {
            struct pollfd pfd = {listenSock, POLLIN, 0};
            int rc = ::poll(&pfd, 1, static_cast<int>(udwSeconds * 1000));
            if (rc < 0 && errno == EINTR) {
                continue;  // interrupted: wait again with the full time-out
            }
            if (rc < 0) {
                return -1;
            }
            if (rc == 0) {
                return 0;
            }
            break;
        }
    }
    struct sockaddr_in peer;
    socklen_t len = sizeof(peer);
    int sock = ::accept4(listenSock, reinterpret_cast<struct sockaddr *>(&peer), &len, SOCK_CLOEXEC);
    if (sock >= 0 && pPeer != nullptr) {
        std::memcpy(pPeer, &peer, sizeof(peer));
    }
    return sock < 0 ? kSockInvalid : sock;
}

void sock_ioctl(int sock, unsigned long command)
{
    int one = 1;
    ::ioctl(sock, command, &one);
}

int32_t sock_close(int sock)
{
    if (sock == kSockInvalid) {
        return 0;
    }
    return ::close(sock);
}

std::atomic<uint64_t> g_ullAcceptBackOffs{0};

bool acceptMustBackOff(int iErrno)
{
    if (iErrno != EMFILE && iErrno != ENFILE && iErrno != ENOBUFS && iErrno != ENOMEM) {
        return false;
    }
    ++g_ullAcceptBackOffs;
    return true;
}

int32_t create_pipe(LoopbackPipe *pipe)
{
    if (pipe == nullptr) {
        KLOG_ERR("Invaild Param.");
        return -1;
    }
    uint32_t readPort = 0;
    int readSock = bindLoopbackUdp(kPipePortFirst, &readPort);
    if (readSock < 0) {
        return -1;
    }
    uint32_t writePort = 0;
    int writeSock = bindLoopbackUdp(kPipePortFirst + 1, &writePort);
    if (writeSock < 0) {
        ::close(readSock);
        return -1;
    }
    pipe->readSocket = readSock;
    pipe->writeSocket = writeSock;
    pipe->readPort = readPort;
    pipe->writePort = writePort;
    return 0;
}

int32_t pipe_write(const LoopbackPipe *pipe, const void *data, int32_t length)
{
    if (pipe == nullptr || data == nullptr) {
        KLOG_ERR("Invaild Param.");
        return -1;
    }
    struct sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(pipe->readPort));
    ssize_t n = ::sendto(pipe->writeSocket, data, length > 0 ? static_cast<size_t>(length) : 0, MSG_NOSIGNAL,
                         reinterpret_cast<struct sockaddr *>(&to), sizeof(to));
    return n < 0 ? -1 : static_cast<int32_t>(n);
}

int32_t create_pipe_wrapper(LoopbackPipe *pipe)
{
    return create_pipe(pipe);
}

int32_t pipe_write_wrapper(const LoopbackPipe *pipe, const void *data, int32_t length)
{
    return pipe_write(pipe, data, length);
}

void close_pipe(LoopbackPipe *pipe)
{
    if (pipe == nullptr) {
        return;
    }
    sock_close(pipe->readSocket);
    sock_close(pipe->writeSocket);
    pipe->readSocket = kSockInvalid;
    pipe->writeSocket = kSockInvalid;
}

uint32_t getTransChanelPort()
{
    return g_transChanelPort.load();
}

void setTransChanelPort(uint32_t port)
{
    g_transChanelPort = port;
}

namespace ns_Velkit {

int32_t CHttpData::getSocket()
{
    RWLockReadGuard guard(m_socketLock);
    return m_dwSocket;
}

void CHttpData::setSocket(int32_t sock)
{
    RWLockWriteGuard guard(m_socketLock);
    m_dwSocket = sock;
}

std::string CHttpData::getResponse()
{
    RWLockReadGuard guard(m_responseLock);
    return strResponse;
}

void CHttpData::setResponse(const std::string &response)
{
    RWLockWriteGuard guard(m_responseLock);
    strResponse = response;
}

uint32_t CHttpData::getResponseState()
{
    RWLockReadGuard guard(m_stateLock);
    return m_udwResponseState;
}

void CHttpData::setResponseState(uint32_t state)
{
    RWLockWriteGuard guard(m_stateLock);
    m_udwResponseState = state;
}

}  // namespace ns_Velkit
