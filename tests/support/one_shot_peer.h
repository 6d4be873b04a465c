// An HTTP peer on 127.0.0.1 that accepts one connection, reads the request
// (up to the end of the body its Content-Length announces) and answers one
// canned reply. Header-only, so that programs outside the test library can
// use it too.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>

#include "support/loopback.h"

class OneShotHttpPeer {
public:
    explicit OneShotHttpPeer(std::string reply) : m_reply(std::move(reply))
    {
        m_listen = korval_test::loopbackSocket(SOCK_STREAM);
        m_port = korval_test::boundPort(m_listen);
        listen(m_listen, 1);
        m_thread = std::thread([this] { serve(); });
    }
    ~OneShotHttpPeer()
    {
        shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        close(m_listen);
    }
    OneShotHttpPeer(const OneShotHttpPeer &) = delete;
    OneShotHttpPeer &operator=(const OneShotHttpPeer &) = delete;

    std::string url(const std::string &path = "/onvif/device_service") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Complete once the client has its reply.
    const std::string &request() const { return m_request; }

private:
    void serve()
    {
        int conn = accept(m_listen, nullptr, nullptr);
        if (conn < 0) {
            return;
        }
        timeval tv{2, 0};
        setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        char buf[4096];
        for (;;) {
            ssize_t got = recv(conn, buf, sizeof(buf), 0);
            if (got <= 0) {
                break;
            }
            m_request.append(buf, static_cast<size_t>(got));
            size_t head = m_request.find("\r\n\r\n");
            size_t lenPos = m_request.find("Content-Length: ");
            if (head != std::string::npos && lenPos != std::string::npos &&
                m_request.size() >= head + 4 + std::stoul(m_request.substr(lenPos + 16))) {
                break;
            }
        }
        send(conn, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        close(conn);
    }

    std::string m_reply;
    std::string m_request;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};
