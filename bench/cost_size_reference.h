// What a road read as it comes is weighed against: a plain reader of the
// benchmark's own, in the process that measures the road, to which the
// road's peer sends the same bytes in the same pieces with the same pauses.
// Such a road (a stream, a trickled push) costs what the machine charges
// for its receives and sends (a wake-up, a receive and often an answer
// every 64 bytes of a trickle) more than what the library does with the
// bytes, and that charge differs from one machine to the next and with what
// runs beside it: the road's CPU a MiB is held to a multiple of the plain
// reader's, measured beside it at each size.
//
// The plain reader receives as the road's own reader does (as many bytes a
// receive) and answers where the road answers (after the receive that
// brings an answered frame's last byte, all answers then due in one send);
// it blocks in its receive and does nothing with the bytes but count them.
// Moving what it holds at every receive, it is the fault the goal is for.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/cost_size_peer.h"
#include "bench/cost_size_road.h"
#include "tests/support/loopback.h"

namespace cost {

// How the plain reader takes one connection's bytes.
struct Reading {
    size_t udwRecv = 65536;  // bytes a receive asks for, as the road's reader asks
    // The answers by the count of bytes after which each goes, in order.
    std::vector<std::pair<uint64_t, std::string>> answers;
    // The fault: the last udwMovedHeld bytes received are held, and moved
    // to the front of the buffer at every receive (what a frame reader that
    // erases what it handed out from the front of its buffer does while a
    // frame's worth waits behind).
    size_t udwMovedHeld = 0;
};

class PlainReader {
public:
    PlainReader() : m_iListen(korval_test::loopbackSocket(SOCK_STREAM)) { listen(m_iListen, 4); }
    ~PlainReader() { close(m_iListen); }
    PlainReader(const PlainReader &) = delete;
    PlainReader &operator=(const PlainReader &) = delete;

    uint16_t port() const { return korval_test::boundPort(m_iListen); }

    // Takes one connection, made while send() asks the road's peer to send
    // to port(), and reads it to its end; what the peer counts as sent (as
    // it counts the road's), and a failure where the reader took less or
    // the peer did not finish.
    Reach read(const Reading &reading, const std::function<Answer()> &send)
    {
        uint64_t ullTaken = 0;
        bool bAccepted = false;
        std::thread reader([&] {
            pollfd pfd{m_iListen, POLLIN, 0};
            if (poll(&pfd, 1, kAcceptMs) != 1) {
                return;
            }
            const int iConn = accept(m_iListen, nullptr, nullptr);
            if (iConn < 0) {
                return;
            }
            bAccepted = true;
            korval_test::giveUpAfter(iConn, kGiveUpSeconds);
            ullTaken = take(iConn, reading);
            close(iConn);
        });
        const Answer a = send();
        reader.join();
        Reach r;
        r.ullBytes = a.ullBytes;
        r.udwCount = 1;
        r.bReached = bAccepted;
        if (a.udwValue == 0 || ullTaken < a.ullBytes) {
            r.pszFailure = "the plain reader's peer did not send it all";
        }
        return r;
    }

private:
    static constexpr int kAcceptMs = 30000;
    static constexpr long kGiveUpSeconds = 30;

    static uint64_t take(int iConn, const Reading &reading)
    {
        // Taken as the road's reader takes its room: untouched until received into.
        std::unique_ptr<char[]> chunk(new char[reading.udwRecv]);
        std::unique_ptr<char[]> held(reading.udwMovedHeld != 0 ? new char[reading.udwMovedHeld + reading.udwRecv]
                                                                : nullptr);
        size_t udwHeld = 0;
        uint64_t ullTaken = 0;
        size_t next = 0;
        std::string due;
        for (;;) {
            const ssize_t n = recv(iConn, chunk.get(), reading.udwRecv, 0);
            if (n <= 0) {
                return ullTaken;
            }
            ullTaken += static_cast<uint64_t>(n);
            if (reading.udwMovedHeld != 0) {
                std::memcpy(held.get() + udwHeld, chunk.get(), static_cast<size_t>(n));
                udwHeld += static_cast<size_t>(n);
                const size_t udwOver = udwHeld > reading.udwMovedHeld ? udwHeld - reading.udwMovedHeld : 0;
                std::memmove(held.get(), held.get() + udwOver, udwHeld - udwOver);
                udwHeld -= udwOver;
            }
            due.clear();
            for (; next < reading.answers.size() && reading.answers[next].first <= ullTaken; ++next) {
                due += reading.answers[next].second;
            }
            if (!due.empty() && send(iConn, due.data(), due.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(due.size())) {
                return ullTaken;
            }
        }
    }

    int m_iListen;
};

}  // namespace cost
