// Runs the process out of descriptors and gives them back: a test takes
// every free one, or all but a few, as a process that holds many does when
// it reaches its limit. The soft limit on descriptors is lowered to a
// little above the lowest free one while they are taken, so that taking
// them all is quick whatever the limit is, and put back once they are
// given back. And the pace at which a loop tries an accept again while
// none is free.
// Header-only, so that programs outside the test library can use it too.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/bp/sock_utils.h"

namespace korval_test {

class DescriptorHog {
public:
    DescriptorHog() = default;
    ~DescriptorHog() { giveBack(); }
    DescriptorHog(const DescriptorHog &) = delete;
    DescriptorHog &operator=(const DescriptorHog &) = delete;

    // Takes every free descriptor but udwLeft (on top of what it holds):
    // false when it could take none.
    bool takeAllBut(size_t udwLeft)
    {
        lowerLimit();
        fill(m_held);
        for (size_t i = 0; i < udwLeft && !m_held.empty(); ++i) {
            ::close(m_held.back());
            m_held.pop_back();
        }
        return !m_held.empty();
    }
    // The descriptors free now: taken, counted and given back at once.
    size_t freeCount()
    {
        std::vector<int> probe;
        fill(probe);
        for (int iFd : probe) {
            ::close(iFd);
        }
        return probe.size();
    }
    // Every descriptor taken given back, and the limit as it was.
    void giveBack()
    {
        for (int iFd : m_held) {
            ::close(iFd);
        }
        m_held.clear();
        if (m_bLowered) {
            (void)::setrlimit(RLIMIT_NOFILE, &m_stSaved);
            m_bLowered = false;
        }
    }

private:
    static constexpr rlim_t kRoom = 1024;

    void lowerLimit()
    {
        if (m_bLowered || ::getrlimit(RLIMIT_NOFILE, &m_stSaved) != 0) {
            return;
        }
        const int iLowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (iLowest < 0) {
            return;
        }
        ::close(iLowest);
        rlimit stLower = m_stSaved;
        stLower.rlim_cur = std::min<rlim_t>(m_stSaved.rlim_cur, static_cast<rlim_t>(iLowest) + kRoom);
        m_bLowered = ::setrlimit(RLIMIT_NOFILE, &stLower) == 0;
    }
    // Descriptors into out until none is free.
    void fill(std::vector<int> &out)
    {
        int iBase = m_held.empty() ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : m_held.front();
        if (iBase < 0) {
            return;
        }
        if (m_held.empty()) {
            out.push_back(iBase);
        }
        for (int iFd; (iFd = ::fcntl(iBase, F_DUPFD_CLOEXEC, 0)) >= 0;) {
            out.push_back(iFd);
        }
    }

    std::vector<int> m_held;
    rlimit m_stSaved = {};
    bool m_bLowered = false;
};

// The accepts that backed off over a stretch: udwRetries of them after the
// first one seen, or what came within a bound that only keeps a broken
// build from hanging, with what the back-off allows over the time they took
// (three times its pace, so that a busy machine passes; a loop that tries
// again at once makes thousands).
struct BackOffPace {
    uint64_t ullTried = 0;
    uint64_t ullAllowed = 0;
    long long llElapsedMs = 0;
};

inline BackOffPace backOffPace(uint64_t ullSince, uint64_t udwRetries)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point bound = Clock::now() + std::chrono::seconds(30);
    while (acceptBackOffsForTesting() <= ullSince && Clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const Clock::time_point start = Clock::now();
    const uint64_t ullFirst = acceptBackOffsForTesting();
    while (acceptBackOffsForTesting() < ullFirst + udwRetries && Clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    BackOffPace stPace;
    stPace.ullTried = acceptBackOffsForTesting() - ullFirst;
    stPace.llElapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    stPace.ullAllowed = 3 * (static_cast<uint64_t>(stPace.llElapsedMs) / kAcceptBackOffMs + 1);
    return stPace;
}

}  // namespace korval_test
