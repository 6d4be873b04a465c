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
    explicit OneShotHttpPeer(std::string reply) : m_reply(std::move(reply)) {}
    OneShotHttpPeer(const OneShotHttpPeer &) = delete;
    OneShotHttpPeer &operator=(const OneShotHttpPeer &) = delete;

    std::string url(const std::string &path = "/onvif/device_service") const
    {
        return "http://127.0.0.1:" + std::to_string(m_listener.port()) + path;
    }
    // Complete once the client has its reply.
    const std::string &request() const { return m_request; }

private:
    void serve(int listen)
    {
        int conn = accept(listen, nullptr, nullptr);
        if (conn < 0) {
            return;
        }
        timeval tv{2, 0};
        setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        korval_test::readHttpRequest(conn, m_request);
        send(conn, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        close(conn);
    }

    std::string m_reply;
    std::string m_request;
    korval_test::ServingListener m_listener{1, [this](int listen) { serve(listen); }};
};
