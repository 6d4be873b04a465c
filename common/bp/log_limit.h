// A log line that a peer can cause, written at most once a period for each
// peer: a flood from one host writes one line a period, and a flood from many
// hosts does not grow what is kept. The peers last logged are held in a table
// of fixed size; while every entry holds a peer logged within the period, a
// new peer is not logged, so that at most that many lines are written a
// period. A line written tells how many of its peer's came since the last
// one, so that what was held back is still counted.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace ns_Velkit {

class CLogLimit {
public:
    using Clock = std::chrono::steady_clock;
    using NowFn = Clock::time_point (*)();
    static constexpr size_t kPeers = 64;
    // A peer is known by its first 63 characters (an address text fits).
    static constexpr size_t kPeerSize = 64;

    // udwPeers: the size of the table (a limit for one channel or one talk
    // holds one peer).
    explicit CLogLimit(Clock::duration period, size_t udwPeers = kPeers);
    CLogLimit(const CLogLimit &) = delete;
    CLogLimit &operator=(const CLogLimit &) = delete;

    // Whether the line for this peer is written now; when it is, the peer's
    // next one is not before a period has passed, and *pullSince (when
    // given) is how many of the peer's lines came since its last one was
    // written, this one counted: 1 unless some were held back.
    bool take(const char *pszPeer, Clock::time_point tpNow, uint64_t *pullSince = nullptr);
    // The same at the limits' clock.
    bool take(const char *pszPeer, uint64_t *pullSince = nullptr) { return take(pszPeer, now(), pullSince); }
    // Every peer may be logged again at once, with nothing held back.
    void clear();

    // The clock of every limit: the steady clock, unless a test set another.
    static Clock::time_point now();
    // The clock every limit reads from now on (null: the steady clock). A
    // test hook (tests/support/hooks): the shipped library has no body for it.
    static void setClockForTesting(NowFn pfnNow);

private:
    struct Entry {
        char szPeer[kPeerSize];
        Clock::time_point tpLogged;
        uint64_t ullHeld;  // lines of the peer not written since tpLogged
        bool bUsed;
    };

    static std::atomic<NowFn> s_pfnNow;

    const Clock::duration m_period;
    std::mutex m_lock;
    std::vector<Entry> m_vecEntries;
};

}  // namespace ns_Velkit
