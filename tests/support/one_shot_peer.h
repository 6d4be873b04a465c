// An HTTP peer on 127.0.0.1 that accepts one connection, reads the request
// (up to the end of the body its Content-Length announces) and answers one
// canned reply, in one write or in writes of pieceBytes each. Header-only,
// so that programs outside the test library can use it too.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>

#include "support/loopback.h"

class OneShotHttpPeer {
public:
    explicit OneShotHttpPeer(std::string reply, size_t pieceBytes = 0)
        : m_reply(std::move(reply)), m_pieceBytes(pieceBytes)
    {
    }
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
        const size_t piece = m_pieceBytes != 0 ? m_pieceBytes : m_reply.size();
        int one = 1;
        setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        for (size_t at = 0; at < m_reply.size(); at += piece) {
            const size_t n = std::min(piece, m_reply.size() - at);
            if (send(conn, m_reply.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) {
                break;
            }
        }
        close(conn);
    }

    std::string m_reply;
    size_t m_pieceBytes;
    std::string m_request;
    korval_test::ServingListener m_listener{1, [this](int listen) { serve(listen); }};
};
