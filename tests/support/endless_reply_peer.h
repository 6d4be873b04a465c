// A hostile HTTP peer on 127.0.0.1: it reads each request (its head, and the
// body its Content-Length announces) and answers with a head and a body that
// does not end, written until the client goes away or `cap` bytes are out.
// It counts the body bytes the client's side took, which tells whether a
// client gave up at its bound or read everything. Header-only.
#pragma once

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "support/loopback.h"

class EndlessReplyPeer {
public:
    // head: the status line and the headers, without the blank line;
    // prefix: the body's first bytes; filler: repeated after them.
    EndlessReplyPeer(std::string head, std::string prefix, std::string filler, size_t cap = size_t(1) << 30)
        : m_head(std::move(head)), m_prefix(std::move(prefix)), m_filler(std::move(filler)), m_cap(cap)
    {
    }
    ~EndlessReplyPeer() { m_stop = true; }
    EndlessReplyPeer(const EndlessReplyPeer &) = delete;
    EndlessReplyPeer &operator=(const EndlessReplyPeer &) = delete;

    std::string url(const std::string &path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }
    uint16_t port() const { return m_listener.port(); }
    // Body bytes the client's side has taken so far, over every connection.
    size_t sent() const { return m_sent.load(); }
    // The same, once the answers under way have ended: a write the client's
    // side was taking when it went away is counted too.
    size_t sentWhenDone() const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_answering == 0; });
        return m_sent.load();
    }
    size_t connections() const { return m_connections.load(); }

private:
    void serve(int listen)
    {
        while (!m_stop) {
            int conn = accept(listen, nullptr, nullptr);
            if (conn < 0) {
                return;
            }
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                ++m_connections;
                ++m_answering;
            }
            answer(conn);
            close(conn);
            std::lock_guard<std::mutex> guard(m_mutex);
            --m_answering;
            m_done.notify_all();
        }
    }

    void answer(int conn)
    {
        // A client that stops reading but keeps the connection is let go.
        korval_test::giveUpAfter(conn, 10);
        std::string request;
        if (!korval_test::readHttpRequest(conn, request)) {
            return;
        }
        const std::string start = m_head + "\r\n\r\n" + m_prefix;
        if (send(conn, start.data(), start.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(start.size())) {
            return;
        }
        m_sent += m_prefix.size();
        std::string block;
        while (block.size() < 65536) {
            block += m_filler;
        }
        // The block is whole fillers, and a write cut short goes on where it
        // stopped: the body stays well formed however far it goes.
        const size_t blockSize = block.size();
        size_t total = m_prefix.size();
        size_t offset = 0;
        while (!m_stop && total < m_cap) {
            const ssize_t put = send(conn, block.data() + offset, blockSize - offset, MSG_NOSIGNAL);
            if (put <= 0) {
                return;  // the client went away
            }
            offset = (offset + static_cast<size_t>(put)) % blockSize;
            total += static_cast<size_t>(put);
            m_sent += static_cast<size_t>(put);
        }
    }

    std::string m_head;
    std::string m_prefix;
    std::string m_filler;
    size_t m_cap;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_sent{0};
    std::atomic<size_t> m_connections{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_done;
    size_t m_answering = 0;
    korval_test::ServingListener m_listener{4, [this](int listen) { serve(listen); }};
};

// The process's peak resident size so far, in bytes.
inline size_t peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}
