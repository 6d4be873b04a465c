// What a benchmark reads of its own process: a figure of /proc/self/status,
// the peak RSS started again, the CPU time spent so far.
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench_figures {

// The value of a line of a process's status file in kiB ("VmRSS:",
// "VmHWM:"), this process's unless another's file is named; lNone when there
// is none (the process gone, say).
inline long statusKiB(const char *pszKey, const std::string &strFile = "/proc/self/status", long lNone = 0)
{
    std::ifstream in(strFile);
    std::string line;
    const size_t len = std::strlen(pszKey);
    while (std::getline(in, line)) {
        if (line.compare(0, len, pszKey) == 0) {
            return std::atol(line.c_str() + len);
        }
    }
    return lNone;
}

// The peak RSS starts again from the RSS now (where the kernel lets us).
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The user and system CPU time of the whole process, in seconds.
inline double cpuSeconds()
{
    rusage stUsage{};
    getrusage(RUSAGE_SELF, &stUsage);
    return static_cast<double>(stUsage.ru_utime.tv_sec + stUsage.ru_stime.tv_sec) +
           static_cast<double>(stUsage.ru_utime.tv_usec + stUsage.ru_stime.tv_usec) / 1e6;
}

}  // namespace bench_figures
