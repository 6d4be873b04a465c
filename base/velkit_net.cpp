// Client nonce, address and URL helpers, directory creation, the run-time
// clock and the small socket layer of CCommonFunc.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/rand.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/log_mask.h"
#include "base/velkit_func.h"
#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/transfer_cancel.h"

namespace ns_Velkit {

namespace {

uint16_t s_usNonceCounter = 1;

bool sockaddrFor(const char *address, uint16_t port, sockaddr_in *out)
{
    memset(out, 0, sizeof(*out));
    out->sin_family = AF_INET;
    out->sin_port = htons(port);
    return address != nullptr && inet_pton(AF_INET, address, &out->sin_addr) == 1;
}

using SteadyClock = std::chrono::steady_clock;

// The end of a wait that begins now.
SteadyClock::time_point waitEnd(const SocketWait &wait)
{
    return wait.udwIdleMs == 0 ? SteadyClock::time_point::max()
                               : SteadyClock::now() + std::chrono::milliseconds(wait.udwIdleMs);
}

// 0 once the socket is ready for events, 114 when it was not by tEnd, -1
// when the wait was ended.
uint32_t awaitSocket(int sock, short events, SteadyClock::time_point tEnd, const SocketWait &wait)
{
    switch (waitSocket(sock, events, tEnd, wait.pCancel)) {
        case SockReady::Yes:
            return 0;
        case SockReady::TimedOut:
            return KORVAL_E_TIMEOUT;
        case SockReady::Ended:
            break;
    }
    return kErrUnspecified;
}

// Sends the whole buffer on a socket that does not block, as one datagram
// to peer when one is given, waiting for room while the wait allows: each
// byte the peer takes starts the wait again. 0, 114 or -1.
uint32_t sendAll(int sock, const char *data, size_t length, const sockaddr_in *peer,
                 const SocketWait &wait)
{
    SteadyClock::time_point tEnd = waitEnd(wait);
    do {
        if (wait.pCancel != nullptr && wait.pCancel->cancelled()) {
            return kErrUnspecified;
        }
        const ssize_t sent = peer != nullptr ? sendto(sock, data, length, MSG_NOSIGNAL | MSG_DONTWAIT,
                                                      reinterpret_cast<const sockaddr *>(peer), sizeof(*peer))
                                             : send(sock, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0 && peer != nullptr) {
            return static_cast<size_t>(sent) == length ? 0 : kErrUnspecified;
        }
        if (sent > 0) {
            data += sent;
            length -= static_cast<size_t>(sent);
            tEnd = waitEnd(wait);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return kErrUnspecified;
        }
        const uint32_t result = awaitSocket(sock, POLLOUT, tEnd, wait);
        if (result != 0) {
            return result;
        }
    } while (length > 0);
    return 0;
}

}  // namespace

namespace {
std::atomic<IHelperContext *> g_pHelperContext{nullptr};
}  // namespace

void setHelperContext(IHelperContext *pContext)
{
    g_pHelperContext.store(pContext);
}

IHelperContext *helperContext()
{
    return g_pHelperContext.load();
}

JMutex &nonceLock()
{
    if (IHelperContext *pContext = helperContext()) {
        return pContext->getNonceLock();
    }
    // Before the library is initialised: one lock of our own.
    static JMutex *fallback = [] {
        JMutex *m = new JMutex;
        m->Init();
        return m;
    }();
    return *fallback;
}

bool CCommonFunc::secureRandom(void *buffer, size_t length)
{
    uint8_t *p = static_cast<uint8_t *>(buffer);
    while (length > 0) {
        ssize_t got = getrandom(p, length, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // No kernel generator (old kernel, seccomp): OpenSSL's own.
            return length <= INT32_MAX && RAND_bytes(p, static_cast<int>(length)) == 1;
        }
        p += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

std::string makeUuid()
{
    // Message IDs must not repeat: two requests in the same second get
    // different IDs, and nobody can predict the next one.
    unsigned char aucBytes[16] = {};
    if (!CCommonFunc::secureRandom(aucBytes, sizeof(aucBytes))) {
        KLOG_ERR("Get random number fail.");
        return std::string();
    }
    aucBytes[6] = static_cast<unsigned char>((aucBytes[6] & 0x0F) | 0x40);  // version 4
    aucBytes[8] = static_cast<unsigned char>((aucBytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char szUuid[64] = {};
    snprintf(szUuid, sizeof(szUuid),
             "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", aucBytes[0],
             aucBytes[1], aucBytes[2], aucBytes[3], aucBytes[4], aucBytes[5], aucBytes[6], aucBytes[7], aucBytes[8],
             aucBytes[9], aucBytes[10], aucBytes[11], aucBytes[12], aucBytes[13], aucBytes[14], aucBytes[15]);
    return szUuid;
}

int32_t CCommonFunc::CalcNonce(uint32_t size, char *pszNonce)
{
    if (pszNonce == nullptr) {
        KLOG_ERR("Invalid param, pszNonce : %p", static_cast<void *>(pszNonce));
        return -1;
    }
    JMutexAutoLock guard(nonceLock());
    uint32_t now = static_cast<uint32_t>(time(nullptr));
    unsigned short counter = s_usNonceCounter++;
    // A predictable client nonce weakens the digest: draw it from the
    // cryptographic generator, never from the clock-seeded rand().
    uint32_t random = 0;
    if (!secureRandom(&random, sizeof(random))) {
        KLOG_ERR("Get random number fail.");
        return -1;
    }
    snprintf(pszNonce, size, "%4.4hx%8.8x%8.8x", counter, random, now);
    return 0;
}

uint32_t CCommonFunc::isIPv4Addr(const char *text)
{
    if (text == nullptr || strchr(text, ' ') != nullptr) {
        return 0;
    }
    in_addr_t value = inet_addr(text);
    in_addr printed{};
    printed.s_addr = value;
    char buffer[INET_ADDRSTRLEN] = {0};
    if (inet_ntop(AF_INET, &printed, buffer, sizeof(buffer)) == nullptr) {
        return 0;
    }
    value = inet_addr(buffer);
    if (value == 0 || value == 0xFFFFu || value == 0xFFFFFFFFu) {
        return 0;
    }
    return 1;
}

std::atomic<bool> CCommonFunc::s_bLoopbackIPv6{false};

uint32_t CCommonFunc::isIPv6Addr(const char *text)
{
    uint8_t bytes[16];
    if (text == nullptr || inetPton(KV_FAMILY_IPV6, text, bytes) != 1) {
        return 0;
    }
    static const uint8_t kZero[16] = {0};
    static const uint8_t kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    uint8_t allOnes[16];
    memset(allOnes, 0xFF, sizeof(allOnes));
    if (memcmp(bytes, kZero, 16) == 0 || memcmp(bytes, allOnes, 16) == 0 || bytes[0] == 0xFF ||
        (memcmp(bytes, kLoopback, 16) == 0 && !s_bLoopbackIPv6.load())) {
        return 0;
    }
    return 1;
}

bool CCommonFunc::sameAddress(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr) {
        return false;
    }
    if (strcmp(a, b) == 0) {
        return true;
    }
    // Only IPv6 has more than one way of writing an address.
    if (strchr(a, ':') == nullptr || strchr(b, ':') == nullptr) {
        return false;
    }
    in6_addr first{};
    in6_addr second{};
    if (inet_pton(AF_INET6, a, &first) == 1 && inet_pton(AF_INET6, b, &second) == 1) {
        return memcmp(&first, &second, sizeof(first)) == 0;
    }
    return false;
}

int32_t CCommonFunc::inetPton(int32_t family, const char *text, void *out)
{
    if (text == nullptr || out == nullptr) {
        return 0;
    }
    if (family == KV_FAMILY_IPV4) {
        return inet_pton(AF_INET, text, out) == 1 ? 1 : -1;
    }
    if (family == KV_FAMILY_IPV6) {
        return inet_pton(AF_INET6, text, out) == 1 ? 1 : -1;
    }
    return -1;
}

int32_t CCommonFunc::inetNtop(int32_t family, const void *address, uint32_t size, char *out)
{
    if (address == nullptr || out == nullptr || size == 0) {
        return -1;
    }
    char buffer[INET6_ADDRSTRLEN + 64] = {0};
    if (family == KV_FAMILY_IPV4) {
        if (inet_ntop(AF_INET, address, buffer, sizeof(buffer)) == nullptr) {
            return -1;
        }
    } else if (family == KV_FAMILY_IPV6) {
        if (inet_ntop(AF_INET6, address, buffer, sizeof(buffer)) == nullptr) {
            return -1;
        }
        char *scope = strchr(buffer, '%');
        if (scope != nullptr) {
            *scope = '\0';
        }
    } else {
        return -1;
    }
    snprintf(out, size, "%s", buffer);
    return 0;
}

uint32_t CCommonFunc::getHostByDomain(const char *domain, std::string &address)
{
    uint8_t bytes[4];
    if (domain != nullptr && inetPton(KV_FAMILY_IPV4, domain, bytes) == 1) {
        address = domain;
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (domain == nullptr || getaddrinfo(domain, nullptr, &hints, &found) != 0 || found == nullptr) {
        KLOG_ERR("fail, device domain : %s, pHost : %p", domain != nullptr ? domain : "",
                 static_cast<void *>(found));
        return KORVAL_E_CONNECT_FAILED;
    }
    char buffer[INET_ADDRSTRLEN] = {0};
    const addrinfo *first = found;
    if (first->ai_addr == nullptr || first->ai_family != AF_INET ||
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(first->ai_addr)->sin_addr, buffer,
                  sizeof(buffer)) == nullptr) {
        freeaddrinfo(found);
        KLOG_ERR("Invalid host info. Get Host By Domain fail.");
        return KORVAL_E_CONNECT_FAILED;
    }
    freeaddrinfo(found);
    address = buffer;
    return 0;
}

uint32_t CCommonFunc::GetLocalIP(const char *deviceAddress, uint16_t port, std::string &localAddress)
{
    sockaddr_in peer;
    if (!sockaddrFor(deviceAddress, port, &peer)) {
        KLOG_ERR("Invalid param, device address : %s", deviceAddress != nullptr ? deviceAddress : "");
        return kErrUnspecified;
    }
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
        return kErrUnspecified;
    }
    int flags = fcntl(sock, F_GETFL, 0);
    fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    int reuse = 1;
    if (setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0) {
        close(sock);
        return kErrUnspecified;
    }
    if (connect(sock, reinterpret_cast<sockaddr *>(&peer), sizeof(peer)) != 0 && errno == EINPROGRESS) {
        pollfd pfd{sock, POLLOUT, 0};
        int ready;
        do {
            ready = poll(&pfd, 1, 5000);
        } while (ready < 0 && errno == EINTR);
        if (ready < 0) {
            close(sock);
            return kErrUnspecified;
        }
    }
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(sock, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
        close(sock);
        return kErrUnspecified;
    }
    close(sock);
    char buffer[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &local.sin_addr, buffer, sizeof(buffer));
    if (strcmp(buffer, "0.0.0.0") == 0 || buffer[0] == '\0') {
        KLOG_ERR("Get local IP address fail, local IP : %s", buffer);
        return kErrUnspecified;
    }
    localAddress = buffer;
    return 0;
}

std::string CCommonFunc::replaceUrlHost(const std::string &url, const std::string &host, int32_t addressKind,
                                        uint32_t port)
{
    if (port == 0 || url.empty()) {
        return url;
    }
    // The authority starts after the scheme's "://", whatever the scheme's
    // length (rtsps:// and https:// as well as rtsp:// and http://).
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return url;
    }
    // It ends where the path, the query or the fragment begins, or with the
    // URL: an address without a path is moved like any other.
    const size_t authority = scheme + 3;
    size_t slash = url.find_first_of("/?#", authority + 1);
    if (slash == std::string::npos) {
        slash = url.size();
    }
    char hostPort[64];
    snprintf(hostPort, sizeof(hostPort), addressKind == 1 ? "[%s]:%d" : "%s:%d", host.c_str(),
             static_cast<int>(port));
    return url.substr(0, authority) + hostPort + url.substr(slash);
}

void CCommonFunc::getRtmpStreamName(const std::string &url, std::string &name)
{
    size_t live = url.find("/live/");
    size_t tx = url.find("?txTime");
    if (live == std::string::npos || tx == std::string::npos || tx < live + 6) {
        return;
    }
    name = url.substr(live + 6, tx - live - 6);
    if (!name.empty()) {
        name.back() = '2';
    }
}

uint32_t getOvraPath(const char *url, char out[260])
{
    if (url == nullptr) {
        return 0;
    }
    const char *found = strstr(url, "/OVRA");
    if (found == nullptr) {
        return 0;
    }
    if (out != nullptr) {
        snprintf(out, 260, "%s", found);
    }
    return 1;
}

uint32_t CCommonFunc::CreateDirectoryW(const char *pszPath)
{
    if (pszPath == nullptr) {
        KLOG_ERR("Create Directory. Invalid param, pszPath : %p", static_cast<const void *>(pszPath));
        return kErrUnspecified;
    }
    char path[260];
    if (strlen(pszPath) >= sizeof(path)) {
        // A cut path would create directories nobody asked for.
        KLOG_ERR("Create Directory fail, path too long. path : %s", pszPath);
        return kErrUnspecified;
    }
    snprintf(path, sizeof(path), "%s", pszPath);
    char *last = strrchr(path, '/');
    if (last == nullptr) {
        KLOG_ERR("Create Directory fail, not find '/' in path. path : %s", path);
        return kErrUnspecified;
    }
    *last = '\0';
    if (path[0] == '\0') {
        return 0;  // the root
    }
    if (makeDir(path) == 0) {
        return 0;
    }
    uint32_t parent = CreateDirectoryW(path);
    if (parent != 0) {
        KLOG_ERR("Create Directory fail, path : %s", path);
        return parent;
    }
    if (makeDir(path) != 0) {
        KLOG_ERR("Create Directory fail, path : %s", path);
        return kErrUnspecified;
    }
    return 0;
}

uint32_t CCommonFunc::GetRunTime(uint64_t *out)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    if (ms == 0 || out == nullptr) {
        KLOG_ERR("Get run time fail.");
        return kErrUnspecified;
    }
    *out = ms;
    return 0;
}

int64_t getTime64(int64_t *out)
{
    int64_t now = static_cast<int64_t>(time(nullptr));
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

uint32_t CCommonFunc::connectTcp(const char *address, uint16_t port, uint32_t mode, int *sock,
                                 const SocketWait &wait)
{
    if (sock == nullptr) {
        return kErrUnspecified;
    }
    if (mode == 0) {
        const SteadyClock::time_point tEnd = waitEnd(wait);
        *sock = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (*sock < 0) {
            return kErrUnspecified;
        }
        sockaddr_in peer;
        if (!sockaddrFor(address, port, &peer)) {
            return kErrUnspecified;
        }
        if (connect(*sock, reinterpret_cast<sockaddr *>(&peer), sizeof(peer)) == 0) {
            return 0;
        }
        // Interrupted, the connection goes on being made all the same.
        if (errno != EINPROGRESS && errno != EINTR) {
            return kErrUnspecified;
        }
        const uint32_t result = awaitSocket(*sock, POLLOUT, tEnd, wait);
        if (result != 0) {
            return result;
        }
        int error = 0;
        socklen_t size = sizeof(error);
        return getsockopt(*sock, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 ? 0 : kErrUnspecified;
    }
    if (mode == 1) {
        *sock = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        return *sock < 0 ? kErrUnspecified : 0;
    }
    return 0;
}

uint32_t CCommonFunc::sendDate(int sock, const char *address, uint16_t port, uint32_t mode, int32_t length,
                               const char *data, const SocketWait &wait)
{
    if (length < 0 || (length > 0 && data == nullptr)) {
        return kErrUnspecified;
    }
    if (mode == 0) {
        uint8_t *frame = static_cast<uint8_t *>(KV_MALLOC(4 + kInterleavedPayloadMax));
        if (frame == nullptr) {
            return kErrUnspecified;
        }
        uint32_t result = 0;
        for (int32_t offset = 0; offset < length && result == 0;) {
            uint32_t part = static_cast<uint32_t>(length - offset);
            if (part > kInterleavedPayloadMax) {
                part = kInterleavedPayloadMax;
            }
            frame[0] = 0x24;
            frame[1] = 0;
            frame[2] = static_cast<uint8_t>(part >> 8);
            frame[3] = static_cast<uint8_t>(part);
            memcpy(frame + 4, data + offset, part);
            result = sendAll(sock, reinterpret_cast<const char *>(frame), part + 4, nullptr, wait);
            offset += static_cast<int32_t>(part);
        }
        KV_FREE(frame);
        return result;
    }
    if (mode == 1) {
        sockaddr_in peer;
        if (!sockaddrFor(address, port, &peer)) {
            return kErrUnspecified;
        }
        return sendAll(sock, data, static_cast<size_t>(length), &peer, wait);
    }
    return 0;
}

void CCommonFunc::closeSocket(int sock) { close(sock); }

}  // namespace ns_Velkit
