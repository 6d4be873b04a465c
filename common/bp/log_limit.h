// A log line that a peer can cause, written at most once a period for each
// peer: a flood from one host writes one line a period, and a flood from many
// hosts does not grow what is kept. The peers last logged are held in a table
// of fixed size; while every entry holds a peer logged within the period, a
// new peer is not logged, so that at most that many lines are written a
// period. A line written tells how many of its peer's came since the last
// one, so that what was held back is still counted.
//
// What a peer sends is logged through one: KLOG_LIMITED with a limit of the
// caller's (one per channel, say), or KLOG_ONCE_A_SECOND, whose limit is
// that line's own (each line a cause).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/bp/log_writer.h"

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
    // Every limit cleared, as a process that never logged (a test hook, as
    // above).
    static void clearAllForTesting();

private:
    struct Entry {
        char szPeer[kPeerSize];
        Clock::time_point tpLogged;
        uint64_t ullHeld;  // lines of the peer not written since tpLogged
        bool bUsed;
    };

    static std::atomic<NowFn> s_pfnNow;
    // Raised by clearAllForTesting: a limit that last looked at another one
    // starts empty.
    static std::atomic<uint32_t> s_udwEpoch;

    const Clock::duration m_period;
    std::mutex m_lock;
    std::vector<Entry> m_vecEntries;
    uint32_t m_udwEpoch = 0;
};

// Writes the line unless the limit holds it back for the peer, and then with
// " (N such since the last record)" after it (N: this one and those held
// back since the last), which the record keeps however long the line.
void logLimited(CLogLimit &limit, const char *pszPeer, int32_t level, const char *file, int32_t line,
                const char *function, const char *format, ...) __attribute__((format(printf, 7, 8)));

}  // namespace ns_Velkit

// KLOG_LIMITED(limit, peer, LOG_LEVEL_WAR, "fmt", ...): a line of the
// caller's limit, the peer's text (or null) naming whose it is.
#define KLOG_LIMITED(limit, pszPeer, level, ...) \
    ::ns_Velkit::logLimited((limit), (pszPeer), (level), KORVAL_FILE, __LINE__, __func__, __VA_ARGS__)
// KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, peer, "fmt", ...): a line of a limit of
// its own, at most once a second for each peer (a null peer: once a
// second). The limit lives as long as the process, so that a thread left
// running at its end may still log.
#define KLOG_ONCE_A_SECOND(level, pszPeer, ...)                                                            \
    do {                                                                                                  \
        static ::ns_Velkit::CLogLimit &s_lineLimit = *new ::ns_Velkit::CLogLimit(std::chrono::seconds(1)); \
        KLOG_LIMITED(s_lineLimit, (pszPeer), (level), __VA_ARGS__);                                       \
    } while (0)

