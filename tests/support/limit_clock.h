// The log limits' clock in a test's hands: it stands still until the test
// moves it on, and counts how often the limits read it (once for each line
// a limit is asked about), so that a test knows when a flood was dealt with.
// And the records of a limited line in a log's text, with the count the last
// of them carries.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <regex>
#include <string>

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

// The records of the log text that hold strText, and in *pullLastCount the
// count the last of them names ("(N such since the last record)"), left
// alone when it names none.
inline size_t limitedRecords(const std::string &strLog, const std::string &strText, uint64_t *pullLastCount = nullptr)
{
    static const std::regex count(R"(\((\d+) [a-z ]+ since the last record\))");
    size_t udwRecords = 0;
    for (size_t at = strLog.find(strText); at != std::string::npos; at = strLog.find(strText, at + 1)) {
        ++udwRecords;
        std::smatch m;
        const std::string strLine = strLog.substr(at, strLog.find('\n', at) - at);
        if (pullLastCount != nullptr && std::regex_search(strLine, m, count)) {
            *pullLastCount = std::stoull(m[1]);
        }
    }
    return udwRecords;
}

}  // namespace korval_test
