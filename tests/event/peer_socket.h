// A device's side of a connection to one of the library's servers over
// loopback: IPv4 or IPv6, from a loopback source address of the test's
// choice, sending in pieces and reading what comes back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

namespace event_test {

class PeerSocket {
public:
    // pszSource: the loopback address to send from (127.0.0.2 is a sender
    // no device is registered under); null for the default.
    PeerSocket(const char *pszHost, uint16_t port, const char *pszSource = nullptr)
    {
        bool bV6 = std::strchr(pszHost, ':') != nullptr;
        m_sock = ::socket(bV6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        struct sockaddr_storage stAddr = {};
        socklen_t len = fill(stAddr, pszHost, port, bV6);
        if (pszSource != nullptr) {
            struct sockaddr_storage stFrom = {};
            socklen_t fromLen = fill(stFrom, pszSource, 0, bV6);
            (void)::bind(m_sock, reinterpret_cast<struct sockaddr *>(&stFrom), fromLen);
        }
        connected = ::connect(m_sock, reinterpret_cast<struct sockaddr *>(&stAddr), len) == 0;
    }
    ~PeerSocket() { ::close(m_sock); }
    PeerSocket(const PeerSocket &) = delete;
    PeerSocket &operator=(const PeerSocket &) = delete;

    bool send(const std::string &bytes)
    {
        return ::send(m_sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    void shutdownWrite() { ::shutdown(m_sock, SHUT_WR); }

    // Up to n bytes: fewer when the server closes or the bound runs out
    // (the bound only keeps a broken build from hanging).
    std::string read(size_t n, int iTimeoutMs = 10000)
    {
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (out.size() < n) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            struct pollfd pfd = {m_sock, POLLIN, 0};
            if (left <= 0 || ::poll(&pfd, 1, left) <= 0) {
                break;
            }
            char buf[4096];
            ssize_t got = ::recv(m_sock, buf, std::min(sizeof(buf), n - out.size()), 0);
            if (got <= 0) {
                break;
            }
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }
    std::string readToClose(int iTimeoutMs = 10000) { return read(SIZE_MAX, iTimeoutMs); }
    // Whether the server closed the connection within the bound, nothing
    // having come back.
    bool closedSilently(int iTimeoutMs = 10000) { return readToClose(iTimeoutMs).empty() && peerClosed(); }

    bool connected = false;

private:
    static socklen_t fill(struct sockaddr_storage &stAddr, const char *pszHost, uint16_t port, bool bV6)
    {
        if (bV6) {
            auto *p = reinterpret_cast<struct sockaddr_in6 *>(&stAddr);
            p->sin6_family = AF_INET6;
            p->sin6_port = htons(port);
            ::inet_pton(AF_INET6, pszHost, &p->sin6_addr);
            return sizeof(*p);
        }
        auto *p = reinterpret_cast<struct sockaddr_in *>(&stAddr);
        p->sin_family = AF_INET;
        p->sin_port = htons(port);
        ::inet_pton(AF_INET, pszHost, &p->sin_addr);
        return sizeof(*p);
    }
    bool peerClosed()
    {
        char c;
        return ::recv(m_sock, &c, 1, MSG_DONTWAIT) == 0;
    }

    int m_sock = -1;
};

// A listening socket on 127.0.0.1 holding a port, as another program would
// (port 0: a free one).
struct PortHolder {
    explicit PortHolder(uint16_t wPort = 0)
    {
        sock = ::socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(wPort);
        held = ::bind(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) == 0 && ::listen(sock, 1) == 0;
        socklen_t len = sizeof(addr);
        ::getsockname(sock, reinterpret_cast<struct sockaddr *>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~PortHolder() { release(); }
    void release()
    {
        if (sock >= 0) {
            ::close(sock);
            sock = -1;
        }
    }
    int sock = -1;
    bool held = false;
    uint16_t port = 0;
};

// A port of 127.0.0.1 free at this moment.
inline uint16_t freePort()
{
    PortHolder holder;
    return holder.port;
}

// Whether something accepts connections on 127.0.0.1 at the port.
inline bool listening(uint16_t port)
{
    PeerSocket peer("127.0.0.1", port);
    return peer.connected;
}

inline std::string httpPost(const std::string &path, const std::string &body)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

}  // namespace event_test
