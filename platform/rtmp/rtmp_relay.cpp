#include "platform/rtmp/rtmp_relay.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/bp/sock_utils.h"
#include "platform/rtmp/rtmp_guard.h"

namespace kv_rtmp {

namespace {

constexpr size_t kBlock = 65536;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void closeFd(int &iFd)
{
    if (iFd >= 0) {
        close(iFd);
        iFd = -1;
    }
}

bool sameAddress(const sockaddr_in &a, const sockaddr_in &b)
{
    return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Whether the other end of an accepted loopback connection is a socket of
// this process (FFmpeg's client), not one of another program.
bool fromThisProcess(int iConn)
{
    sockaddr_in peer{};
    socklen_t len = sizeof(peer);
    if (getpeername(iConn, reinterpret_cast<sockaddr *>(&peer), &len) != 0 || peer.sin_family != AF_INET) {
        return false;
    }
    DIR *pDir = opendir("/proc/self/fd");
    if (pDir == nullptr) {
        return false;
    }
    bool bOwn = false;
    for (dirent *pEntry = readdir(pDir); pEntry != nullptr && !bOwn; pEntry = readdir(pDir)) {
        char *pEnd = nullptr;
        const long lFd = strtol(pEntry->d_name, &pEnd, 10);
        if (pEnd == pEntry->d_name || *pEnd != '\0' || lFd == iConn || lFd == dirfd(pDir)) {
            continue;
        }
        sockaddr_in local{};
        socklen_t localLen = sizeof(local);
        bOwn = getsockname(static_cast<int>(lFd), reinterpret_cast<sockaddr *>(&local), &localLen) == 0 &&
               localLen == sizeof(local) && sameAddress(local, peer);
    }
    closedir(pDir);
    return bOwn;
}

void setNonBlocking(int iFd)
{
    fcntl(iFd, F_SETFL, fcntl(iFd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

bool RtmpRelay::start(const std::string &strHost, int iPort, int iConnectTimeoutMs)
{
    m_strHost = strHost;
    m_iPort = iPort;
    m_iConnectTimeoutMs = iConnectTimeoutMs;
    if (pipe2(m_aiWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    m_iListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (m_iListen < 0 || bind(m_iListen, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
        listen(m_iListen, 4) != 0 || getsockname(m_iListen, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        return false;
    }
    m_usPort = ntohs(addr.sin_port);
    try {
        m_thread = ns_Velkit::LibraryThread([this] { run(); });
    } catch (...) {
        return false;
    }
    return true;
}

void RtmpRelay::opened()
{
    m_bOpening.store(false);
    if (m_aiWake[1] >= 0) {
        (void)!write(m_aiWake[1], "o", 1);
    }
}

void RtmpRelay::stop()
{
    m_bStop.store(true);
    if (m_aiWake[1] >= 0) {
        (void)!write(m_aiWake[1], "s", 1);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    closeFd(m_iListen);
    closeFd(m_aiWake[0]);
    closeFd(m_aiWake[1]);
}

// Waits for events on the descriptor, the wake pipe aside; false when the
// time ran out, the relay stops or, waiting on the listener, the client has
// opened. iFd -1 waits for the time, or a stop, alone.
bool RtmpRelay::waitFor(int iFd, short sEvents, int iTimeoutMs)
{
    const int64_t llEnd = nowMs() + iTimeoutMs;
    for (;;) {
        if (m_bStop.load()) {
            return false;
        }
        const int64_t llLeft = llEnd - nowMs();
        if (llLeft <= 0) {
            return false;
        }
        pollfd afd[2] = {{iFd, sEvents, 0}, {m_aiWake[0], POLLIN, 0}};
        if (poll(afd, 2, static_cast<int>(llLeft)) < 0 && errno != EINTR) {
            return false;
        }
        if ((afd[1].revents & POLLIN) != 0) {
            drainWake();
            if (iFd == m_iListen && !m_bOpening.load()) {
                return false;
            }
        }
        if (afd[0].revents != 0) {
            return true;
        }
    }
}

void RtmpRelay::run()
{
    while (!m_bStop.load() && m_bOpening.load()) {
        int iClient = acceptClient();
        if (iClient < 0) {
            break;
        }
        int iServer = connectServer();
        if (iServer >= 0) {
            pump(iClient, iServer);
        }
        closeFd(iServer);
        closeFd(iClient);
        if (m_outcome.load() != Outcome::None) {
            break;
        }
    }
    closeFd(m_iListen);
}

int RtmpRelay::acceptClient()
{
    while (m_bOpening.load() && waitFor(m_iListen, POLLIN, 24 * 3600 * 1000)) {
        int iConn = accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (iConn < 0) {
            if (acceptMustBackOff(errno)) {
                // The client's connection waits in the backlog: tried again
                // after the back-off (a stop ends the wait at once).
                (void)waitFor(-1, 0, kAcceptBackOffMs);
            }
            continue;
        }
        if (fromThisProcess(iConn)) {
            return iConn;
        }
        close(iConn);
    }
    return -1;
}

int RtmpRelay::connectServer()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *pList = nullptr;
    if (getaddrinfo(m_strHost.c_str(), std::to_string(m_iPort).c_str(), &hints, &pList) != 0) {
        m_outcome.store(Outcome::Connect);
        return -1;
    }
    const int64_t llEnd = nowMs() + m_iConnectTimeoutMs;
    Outcome failure = Outcome::Connect;
    int iServer = -1;
    for (addrinfo *p = pList; p != nullptr && iServer < 0 && !m_bStop.load(); p = p->ai_next) {
        int iFd = socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, p->ai_protocol);
        if (iFd < 0) {
            continue;
        }
        if (connect(iFd, p->ai_addr, p->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                close(iFd);
                continue;
            }
            if (!waitFor(iFd, POLLOUT, static_cast<int>(std::max<int64_t>(0, llEnd - nowMs())))) {
                failure = Outcome::Timeout;
                close(iFd);
                continue;
            }
        }
        int iError = 0;
        socklen_t len = sizeof(iError);
        if (getsockopt(iFd, SOL_SOCKET, SO_ERROR, &iError, &len) != 0 || iError != 0) {
            close(iFd);
            continue;
        }
        iServer = iFd;
    }
    freeaddrinfo(pList);
    if (iServer < 0 && !m_bStop.load()) {
        m_outcome.store(failure);
    }
    if (iServer >= 0) {
        int iOne = 1;
        setsockopt(iServer, IPPROTO_TCP, TCP_NODELAY, &iOne, sizeof(iOne));
    }
    return iServer;
}

// Both directions until either side closes: what one side sent is read only
// once the other has taken what came before, so that neither the relay nor
// the guard holds more than a block.
void RtmpRelay::pump(int iClient, int iServer)
{
    setNonBlocking(iClient);
    RtmpGuard guard;
    std::vector<uint8_t> toServer;
    std::vector<uint8_t> toClient;
    size_t udwToServerAt = 0;
    size_t udwToClientAt = 0;
    uint8_t abBlock[kBlock];
    // Once the server's bytes end (or the guard refused one), what came
    // before still goes to the client, which then sees the end.
    bool bServerDone = false;
    while (!m_bStop.load()) {
        const bool bUp = !bServerDone && udwToServerAt < toServer.size();
        const bool bDown = udwToClientAt < toClient.size();
        if (bServerDone && !bDown) {
            endClient(iClient);
            return;
        }
        pollfd afd[3] = {{iClient, static_cast<short>((bUp || bServerDone ? 0 : POLLIN) | (bDown ? POLLOUT : 0)), 0},
                         {iServer, static_cast<short>((bDown || bServerDone ? 0 : POLLIN) | (bUp ? POLLOUT : 0)), 0},
                         {m_aiWake[0], POLLIN, 0}};
        if (poll(afd, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((afd[2].revents & POLLIN) != 0) {
            drainWake();
            if (!m_bOpening.load()) {
                closeFd(m_iListen);  // the client has opened: no one else connects
            }
        }
        if ((afd[0].revents & POLLOUT) != 0 && bDown && !sendSome(iClient, toClient, udwToClientAt)) {
            return;
        }
        if ((afd[1].revents & POLLOUT) != 0 && bUp && !sendSome(iServer, toServer, udwToServerAt)) {
            return;
        }
        if (!bServerDone && !bUp && (afd[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = recv(iClient, abBlock, sizeof(abBlock), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                return;  // the client closed
            }
            if (n > 0) {
                toServer.assign(abBlock, abBlock + n);
                udwToServerAt = 0;
            }
        }
        if (!bServerDone && !bDown && (afd[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = recv(iServer, abBlock, sizeof(abBlock), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                bServerDone = true;
                continue;
            }
            if (n < 0) {
                continue;
            }
            const size_t udwPass = guard.pass(abBlock, static_cast<size_t>(n));
            toClient.assign(abBlock, abBlock + udwPass);
            udwToClientAt = 0;
            if (guard.refusal() != RtmpGuard::Refusal::None) {
                const RtmpGuard::Refusal why = guard.refusal();
                m_outcome.store(why == RtmpGuard::Refusal::Unfinished ? Outcome::Unfinished
                                : why == RtmpGuard::Refusal::Command  ? Outcome::Command
                                                                      : Outcome::Broken);
                bServerDone = true;
            }
        }
    }
}

bool RtmpRelay::sendSome(int iTo, const std::vector<uint8_t> &out, size_t &udwAt)
{
    const ssize_t n = send(iTo, out.data() + udwAt, out.size() - udwAt, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
        return errno == EAGAIN || errno == EINTR;
    }
    udwAt += static_cast<size_t>(n);
    return true;
}

void RtmpRelay::drainWake()
{
    char abDrain[16];
    while (read(m_aiWake[0], abDrain, sizeof(abDrain)) > 0) {
    }
}

// The client sees the end of the stream, and what it still sends is read
// and dropped until it closes (or the time-out): closing on its unread
// bytes would reset the connection and cut short what it has yet to read.
void RtmpRelay::endClient(int iClient)
{
    shutdown(iClient, SHUT_WR);
    uint8_t abDrain[4096];
    while (waitFor(iClient, POLLIN, m_iConnectTimeoutMs)) {
        const ssize_t n = recv(iClient, abDrain, sizeof(abDrain), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            return;
        }
    }
}

}  // namespace kv_rtmp
