// A server on 127.0.0.1 for the targets that drive the library's own clients
// (HTTP, SOAP, RTSP) over a real socket: every connection it accepts is sent
// the bytes last given, as one stream, and then sees the end of the stream;
// what the client sends is read and dropped until it closes, so that the
// client reads all of it and no reset cuts it short. One thread serves every
// connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fuzz_peer {

class ScriptedPeer {
public:
    ScriptedPeer()
    {
        m_iListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (m_iListen < 0 || ::bind(m_iListen, reinterpret_cast<struct sockaddr *>(&addr), len) != 0 ||
            ::listen(m_iListen, 64) != 0 ||
            ::getsockname(m_iListen, reinterpret_cast<struct sockaddr *>(&addr), &len) != 0) {
            std::abort();
        }
        m_port = ntohs(addr.sin_port);
        std::thread([this] { loop(); }).detach();
    }
    // Lives as long as the process: its thread does too.
    ScriptedPeer(const ScriptedPeer &) = delete;
    ScriptedPeer &operator=(const ScriptedPeer &) = delete;

    uint16_t port() const { return m_port; }
    std::string url(const std::string &strScheme, const std::string &strPath) const
    {
        return strScheme + "://127.0.0.1:" + std::to_string(m_port) + strPath;
    }
    // What every connection accepted from now on is sent.
    void script(std::string bytes)
    {
        auto p = std::make_shared<const std::string>(std::move(bytes));
        std::lock_guard<std::mutex> lock(m_lock);
        m_script = std::move(p);
    }
    // Until the connections the client closed are gone here too, so that an
    // input's run ends with what it allocated freed.
    void settle()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_idle.wait_for(lock, std::chrono::seconds(5), [this] { return m_udwOpen == 0; });
    }

private:
    struct Connection {
        int sock = -1;
        std::shared_ptr<const std::string> bytes;
        size_t sent = 0;
        bool bSent = false;
    };
    static constexpr size_t kSlots = 16;

    // Every connection at once: a client may open the next before it closes
    // the last.
    void loop()
    {
        std::array<Connection, kSlots> conns;
        std::array<struct pollfd, kSlots + 1> fds;
        char buf[4096];
        for (;;) {
            fds[0] = {m_iListen, POLLIN, 0};
            for (size_t i = 0; i < kSlots; ++i) {
                fds[i + 1] = {conns[i].sock, static_cast<short>(conns[i].bSent ? POLLIN : POLLOUT), 0};
            }
            if (::poll(fds.data(), fds.size(), 1000) <= 0) {
                continue;
            }
            for (size_t i = 0; i < kSlots; ++i) {
                Connection &c = conns[i];
                if (c.sock < 0 || fds[i + 1].revents == 0) {
                    continue;
                }
                bool bEnd = false;
                if (!c.bSent) {
                    ssize_t n = c.sent < c.bytes->size()
                                    ? ::send(c.sock, c.bytes->data() + c.sent, c.bytes->size() - c.sent, MSG_NOSIGNAL)
                                    : 0;
                    c.sent += n > 0 ? static_cast<size_t>(n) : 0;
                    if (n < 0 || c.sent == c.bytes->size()) {
                        (void)::shutdown(c.sock, SHUT_WR);  // the end of the stream
                        c.bSent = true;
                    }
                } else {
                    ssize_t n = ::recv(c.sock, buf, sizeof(buf), 0);  // what the client sends is dropped
                    bEnd = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
                }
                if (bEnd) {
                    ::close(c.sock);
                    c = Connection();
                    std::lock_guard<std::mutex> lock(m_lock);
                    --m_udwOpen;
                    m_idle.notify_all();
                }
            }
            if ((fds[0].revents & POLLIN) != 0) {
                accept(conns);
            }
        }
    }
    void accept(std::array<Connection, kSlots> &conns)
    {
        for (Connection &c : conns) {
            if (c.sock >= 0) {
                continue;
            }
            int sock = ::accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (sock < 0) {
                return;
            }
            std::lock_guard<std::mutex> lock(m_lock);
            c.sock = sock;
            c.bytes = m_script ? m_script : std::make_shared<const std::string>();
            ++m_udwOpen;
        }
    }

    int m_iListen = -1;
    uint16_t m_port = 0;
    std::mutex m_lock;
    std::condition_variable m_idle;
    uint32_t m_udwOpen = 0;
    std::shared_ptr<const std::string> m_script;
};

}  // namespace fuzz_peer
