// Sockets of the tests' own peers on 127.0.0.1, a listener with the thread
// that serves it, a port that tells whether anything connected to it, and
// requests and their headers read back.
// Header-only, so that programs outside the test library can use it too.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace korval_test {

// A socket of the type bound to 127.0.0.1 (or another loopback address,
// 127.0.0.2 for "another host"), on a port of the system's choosing.
inline int loopbackSocket(int iType, const char *pszAddress = "127.0.0.1")
{
    int iSocket = socket(AF_INET, iType | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    inet_pton(AF_INET, pszAddress, &addr.sin_addr);
    bind(iSocket, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    return iSocket;
}

// An address of this process's own on the loopback network (127.x.y.z,
// from its process ID). A server of a test bound there, or a device the
// test registers there, is reached by that test alone: what another test's
// senders still send to a port their process released, and this one took
// since, goes to another address or comes from one, and is not counted.
inline const std::string &processLoopbackAddress()
{
    static const std::string strAddress = [] {
        const unsigned udwPid = static_cast<unsigned>(getpid());
        return "127." + std::to_string(10 + (udwPid >> 16) % 200) + "." + std::to_string((udwPid >> 8) & 0xff) +
               "." + std::to_string(1 + (udwPid & 0xff) % 254);
    }();
    return strAddress;
}

inline uint16_t boundPort(int iSocket)
{
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    getsockname(iSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    return ntohs(addr.sin_port);
}

// One datagram from the socket to 127.0.0.1 at that port.
inline void sendTo(int iSocket, uint16_t usPort, const std::string &strData)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(usPort);
    sendto(iSocket, strData.data(), strData.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
}

// A peer's connection whose client stops reading or talking is let go:
// its reads and writes give up after that many seconds.
inline void giveUpAfter(int iConn, long lSeconds)
{
    timeval tv{lSeconds, 0};
    setsockopt(iConn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(iConn, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

// The value of the first "Name: value" line of a request or answer head,
// empty when absent.
inline std::string headerOf(const std::string &strHead, const std::string &strName)
{
    const std::string strKey = "\r\n" + strName + ": ";
    size_t at = strHead.find(strKey);
    if (at == std::string::npos) {
        return std::string();
    }
    at += strKey.size();
    return strHead.substr(at, strHead.find("\r\n", at) - at);
}

// The next head (up to its blank line, which it drops) of the requests on a
// connection, with strPending holding what came after it; false once the
// connection ends or stays silent past its receive time-out.
inline bool nextRequestHead(int iConn, std::string &strPending, std::string &strHead)
{
    char abBuf[4096];
    for (;;) {
        const size_t end = strPending.find("\r\n\r\n");
        if (end != std::string::npos) {
            strHead = strPending.substr(0, end + 2);
            strPending.erase(0, end + 4);
            return true;
        }
        const ssize_t n = recv(iConn, abBuf, sizeof(abBuf), 0);
        if (n <= 0) {
            return false;
        }
        strPending.append(abBuf, static_cast<size_t>(n));
    }
}

// A TCP port on 127.0.0.1 (or another loopback address) that listens, with
// a thread of its own running serve(listening socket) from the start;
// serve() ends when accept() fails, which the destruction brings about
// before it waits for the thread. A peer holds it as its last member, so
// that the thread ends before the members that serve() uses go.
class ServingListener {
public:
    ServingListener(int iBacklog, std::function<void(int)> serve, const char *pszAddress = "127.0.0.1")
        : m_iListen(loopbackSocket(SOCK_STREAM, pszAddress))
    {
        listen(m_iListen, iBacklog);
        m_thread = std::thread([this, serve] { serve(m_iListen); });
    }
    ~ServingListener()
    {
        shutdown(m_iListen, SHUT_RDWR);
        m_thread.join();
        close(m_iListen);
    }
    ServingListener(const ServingListener &) = delete;
    ServingListener &operator=(const ServingListener &) = delete;

    uint16_t port() const { return boundPort(m_iListen); }

private:
    int m_iListen;
    std::thread m_thread;
};

// Reads one HTTP request whole: its head and the body its Content-Length
// announces (none without one). False when the connection ends or stays
// silent past its receive time-out first.
inline bool readHttpRequest(int iConn, std::string &strRequest)
{
    char abBuf[16384];
    for (;;) {
        const size_t head = strRequest.find("\r\n\r\n");
        if (head != std::string::npos) {
            const size_t at = strRequest.find("Content-Length: ");
            const size_t body = at == std::string::npos || at > head ? 0 : std::strtoul(strRequest.c_str() + at + 16, nullptr, 10);
            if (strRequest.size() >= head + 4 + body) {
                return true;
            }
        }
        const ssize_t n = recv(iConn, abBuf, sizeof(abBuf), 0);
        if (n <= 0) {
            return false;
        }
        strRequest.append(abBuf, static_cast<size_t>(n));
    }
}

// A TCP port on 127.0.0.1 (or another loopback address) that listens and
// never accepts: a connection made to it waits in its queue, so once the
// calls that might have connected are over, contacted() tells whether any did.
class ContactTrap {
public:
    explicit ContactTrap(const char *pszAddress = "127.0.0.1")
        : m_strAddress(pszAddress), m_iListen(loopbackSocket(SOCK_STREAM | SOCK_NONBLOCK, pszAddress))
    {
        listen(m_iListen, 16);
    }
    ~ContactTrap() { close(m_iListen); }
    ContactTrap(const ContactTrap &) = delete;
    ContactTrap &operator=(const ContactTrap &) = delete;

    std::string hostPort() const { return m_strAddress + ":" + std::to_string(boundPort(m_iListen)); }
    bool contacted() const
    {
        const int iConn = accept(m_iListen, nullptr, nullptr);
        if (iConn >= 0) {
            close(iConn);
            return true;
        }
        return errno != EAGAIN && errno != EWOULDBLOCK;
    }

private:
    std::string m_strAddress;
    int m_iListen;
};

}  // namespace korval_test
