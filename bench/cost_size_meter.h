// What one call of the library costs: the growth of the live heap over the
// call, at its peak, and the processor time the process spent meanwhile.
// The heap is counted by the program's own malloc, free and their kin
// (cost_size.cpp defines them over glibc's), which every allocation of the
// library and of the libraries it uses passes through; the peers the
// library talks to run in processes of their own, so that neither figure
// holds theirs.
#pragma once

#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace cost {

// Bytes allocated and not yet freed, and the most of them since the last
// resetPeak().
int64_t liveBytes();
int64_t peakBytes();
void resetPeak();
// What the heap holds now over where the call began, the most of it kept
// for the call's step as what the bounded store the call fills holds (a
// list's handle as the caller's walk begins, a report queue behind a busy
// callback once all it takes waits there).
void noteHeld(const char *pszStore = "list's handle");

inline double processSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The cost of what ran between start() and stop().
struct Cost {
    double dPeakMiB = 0;  // the heap's growth at its peak
    double dCpu = 0;      // seconds of processor time
};

class Meter {
public:
    void start()
    {
        m_base = liveBytes();
        resetPeak();
        m_dCpu = processSeconds();
    }
    Cost stop() const
    {
        Cost c;
        c.dCpu = processSeconds() - m_dCpu;
        c.dPeakMiB = static_cast<double>(peakBytes() - m_base) / (1024.0 * 1024.0);
        return c;
    }
    double cpuSoFar() const { return processSeconds() - m_dCpu; }
    double peakMiBSoFar() const { return static_cast<double>(peakBytes() - m_base) / (1024.0 * 1024.0); }

private:
    int64_t m_base = 0;
    double m_dCpu = 0;
};

}  // namespace cost
