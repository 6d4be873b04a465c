// The log limits' clock in a test's hands: it stands still until the test
// moves it on, and counts how often the limits read it (once for each line
// a limit is asked about), so that a test knows when a flood was dealt with.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "common/bp/log_limit.h"

namespace korval_test {

class LimitClock {
public:
    LimitClock() { ns_Velkit::CLogLimit::setClockForTesting(&now); }
    ~LimitClock() { ns_Velkit::CLogLimit::setClockForTesting(nullptr); }
    LimitClock(const LimitClock &) = delete;
    LimitClock &operator=(const LimitClock &) = delete;

    void advance(std::chrono::milliseconds ms) { s_llNowMs += ms.count(); }
    uint64_t reads() const { return s_ullReads.load(); }

private:
    static ns_Velkit::CLogLimit::Clock::time_point now()
    {
        ++s_ullReads;
        return ns_Velkit::CLogLimit::Clock::time_point(std::chrono::milliseconds(s_llNowMs.load()));
    }

    static inline std::atomic<int64_t> s_llNowMs{1000000};
    static inline std::atomic<uint64_t> s_ullReads{0};
};

}  // namespace korval_test
