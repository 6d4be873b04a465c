// A log line that a peer can cause, written at most once a period for each
// peer: a flood from one host writes one line a period, and a flood from many
// hosts does not grow what is kept. The peers last logged are held in a table
// of fixed size; while every entry holds a peer logged within the period, a
// new peer is not logged, so that at most kPeers lines are written a period.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>

namespace ns_Velkit {

class CLogLimit {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kPeers = 64;
    // A peer is known by its first 63 characters (an address text fits).
    static constexpr size_t kPeerSize = 64;

    explicit CLogLimit(Clock::duration period) : m_period(period) {}
    CLogLimit(const CLogLimit &) = delete;
    CLogLimit &operator=(const CLogLimit &) = delete;

    // Whether the line for this peer is written now; when it is, the peer's
    // next one is not before a period has passed.
    bool take(const char *pszPeer, Clock::time_point tpNow = Clock::now());
    // Every peer may be logged again at once.
    void clear();

private:
    struct Entry {
        char szPeer[kPeerSize];
        Clock::time_point tpLogged;
        bool bUsed;
    };

    const Clock::duration m_period;
    std::mutex m_lock;
    std::array<Entry, kPeers> m_aEntries{};
};

}  // namespace ns_Velkit
