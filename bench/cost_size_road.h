// One road of the cost benchmark: a call of the library that reads what a
// device sends (a reply, a push, a stream), driven at three sizes of what
// is sent, and the goal each road must meet.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/cost_size_meter.h"

namespace cost {

// The sizes: what the device sends grows 10 and 100 times over its first size.
constexpr unsigned kScales[] = {1, 10, 100};
constexpr size_t kSteps = sizeof(kScales) / sizeof(kScales[0]);

// A road's peak may grow at most kSlack times as much as what the device
// sent from one size to the next (12 times for 10 times), its CPU at most
// kCpuSlack times (a reply 10 times larger no longer fits the processor's
// caches, and each of its bytes costs more to read), both counted from no
// less than the allowance for what any call costs whatever its size (a
// session's buffers, a thread's first use, the clock's grain).
constexpr double kSlack = 1.2;
constexpr double kCpuSlack = 1.5;
constexpr double kAllowanceMiB = 1;
constexpr double kAllowanceCpu = 0.05;
// And no more than this at any size: a reply the library takes is 64 MiB at
// most, and a list it gathers 64 MiB of records at most, so that one call
// holds a reply, its parse and its records within a few times that; no
// reply (request answered, push, packet) takes more than kCpuCap seconds.
constexpr double kPeakCapMiB = 256;
constexpr double kCpuCap = 5;
// What is read as it comes (a stream, a trickled push) costs no more than
// this a MiB, from the smallest size to the largest: a few times what a
// G.711 stream costs, well under a core for a stream of a few MB a second.
constexpr double kCpuPerMiB = 0.5;
// A call is ended, and its road missed, past this.
constexpr double kWatchMiB = 1024;
constexpr double kWatchCpu = 30;

// What one drive of a road sent and how far it went.
struct Reach {
    uint64_t ullBytes = 0;   // what the device sent for the call
    uint32_t udwCount = 0;   // requests answered, pushes or packets sent
    uint64_t ullLargest = 0; // the largest of them, where the road knows it (0: not known)
    bool bReached = true;    // false: the call sent nothing to the device
    const char *pszFailure = nullptr;  // the call did not finish what it was driven to do
};

struct Road {
    std::string name;
    // The exports the road calls that read what the device sends (for the
    // count of exports weighed).
    std::vector<std::string> exports;
    // For what is read as it comes: the most CPU a MiB of it may cost, from
    // the smallest size to the largest (kCpuPerMiB; 0: no such bound).
    double dCpuPerMiB = 0;
    // The work goes on after the call returns (a push parsed and queued on
    // the library's threads): after each call the benchmark waits until the
    // heap is back where it was, so that the next one is not measured while
    // this one's memory goes.
    bool bAsync = false;
    // Before the call at a scale, not measured (the device's answers set).
    std::function<void(unsigned)> prepare;
    // The call at a scale, measured.
    std::function<Reach(unsigned)> drive;
};

inline Road makeRoad(std::string name, std::vector<std::string> exports, std::function<Reach(unsigned)> drive,
                     std::function<void(unsigned)> prepare = nullptr)
{
    Road road;
    road.name = std::move(name);
    road.exports = std::move(exports);
    road.drive = std::move(drive);
    road.prepare = std::move(prepare);
    return road;
}

// A family of roads shares its peers and its session: open() runs in the
// process that measures them, starts the peers, the library and the session.
struct Family {
    const char *pszName;
    std::function<std::vector<Road>()> open;
};

struct Step {
    Reach reach;
    Cost cost;
};

inline std::string sizeText(uint64_t ullBytes)
{
    char sz[32];
    if (ullBytes >= 10 * 1024 * 1024) {
        snprintf(sz, sizeof(sz), "%.0fM", static_cast<double>(ullBytes) / (1024.0 * 1024.0));
    } else if (ullBytes >= 1024 * 1024) {
        snprintf(sz, sizeof(sz), "%.1fM", static_cast<double>(ullBytes) / (1024.0 * 1024.0));
    } else if (ullBytes >= 1024) {
        snprintf(sz, sizeof(sz), "%.0fK", static_cast<double>(ullBytes) / 1024.0);
    } else {
        snprintf(sz, sizeof(sz), "%lluB", static_cast<unsigned long long>(ullBytes));
    }
    return sz;
}

// The largest growth of a cost from one size to the next, from no less
// than the allowance, over the growth of what the device sent. A call that
// reads one answer after another holds one at a time: its peak may grow as
// fast as its largest answer does, where the road knows it.
inline double growth(const Step *pSteps, size_t udwSteps, double Cost::*metric, double dAllowance)
{
    auto ratio = [](uint64_t ullNow, uint64_t ullBefore) {
        return static_cast<double>(ullNow) / static_cast<double>(std::max<uint64_t>(1, ullBefore));
    };
    double dWorst = 0;
    for (size_t i = 1; i < udwSteps; ++i) {
        double dSent = ratio(pSteps[i].reach.ullBytes, pSteps[i - 1].reach.ullBytes);
        if (metric == &Cost::dPeakMiB && pSteps[i].reach.ullLargest != 0 && pSteps[i - 1].reach.ullLargest != 0) {
            dSent = std::max(dSent, ratio(pSteps[i].reach.ullLargest, pSteps[i - 1].reach.ullLargest));
        }
        dWorst = std::max(dWorst, pSteps[i].cost.*metric / std::max(pSteps[i - 1].cost.*metric, dAllowance) /
                                      std::max(1.0, dSent));
    }
    return dWorst;
}

// The CPU a MiB of what was sent cost, from the first step to the last.
inline double cpuPerMiB(const Step *pSteps, size_t udwSteps)
{
    const double dMiB = static_cast<double>(pSteps[udwSteps - 1].reach.ullBytes - pSteps[0].reach.ullBytes) /
                        (1024.0 * 1024.0);
    return dMiB > 0 ? (pSteps[udwSteps - 1].cost.dCpu - pSteps[0].cost.dCpu) / dMiB : 0;
}

// Whether the steps of the road meet its goal; why not in why.
inline bool judge(const Road &road, const Step *pSteps, size_t udwSteps, std::string &why)
{
    double dPeak = 0;
    double dCpuEach = 0;
    for (size_t i = 0; i < udwSteps; ++i) {
        dPeak = std::max(dPeak, pSteps[i].cost.dPeakMiB);
        dCpuEach = std::max(dCpuEach, pSteps[i].cost.dCpu / std::max<uint32_t>(1, pSteps[i].reach.udwCount));
    }
    why.clear();
    for (size_t i = 0; i < udwSteps; ++i) {
        if (pSteps[i].reach.pszFailure != nullptr) {
            why += std::string(" ") + pSteps[i].reach.pszFailure + ";";
            break;
        }
    }
    if (growth(pSteps, udwSteps, &Cost::dPeakMiB, kAllowanceMiB) > kSlack) {
        why += " memory grows faster than what was sent;";
    }
    if (growth(pSteps, udwSteps, &Cost::dCpu, kAllowanceCpu) > kCpuSlack) {
        why += " CPU grows faster than what was sent;";
    }
    if (dPeak > kPeakCapMiB) {
        why += " peak over 256 MiB;";
    }
    if (dCpuEach > kCpuCap) {
        why += " over 5 s of CPU for one reply;";
    }
    if (road.dCpuPerMiB > 0 && cpuPerMiB(pSteps, udwSteps) > road.dCpuPerMiB) {
        char sz[96];
        snprintf(sz, sizeof(sz), " %.2f s of CPU a MiB sent, over %.2f;", cpuPerMiB(pSteps, udwSteps),
                 road.dCpuPerMiB);
        why += sz;
    }
    return why.empty();
}

// One line of the table: the road, what the device sent at each size, the
// peak growth of the heap and the CPU at each size, and the growth of both
// over that of what was sent (1: as fast; the goal is 1.2 at most for the
// peak, 1.5 for the CPU).
inline void printRow(const std::string &name, const Step *pSteps, size_t udwSteps, const char *pszVerdict)
{
    std::string sizes;
    std::string peaks;
    std::string cpus;
    char sz[64];
    for (size_t i = 0; i < kSteps; ++i) {
        if (i < udwSteps) {
            sizes += (i ? "/" : "") + sizeText(pSteps[i].reach.ullBytes);
            snprintf(sz, sizeof(sz), "%s%.2f", i ? "/" : "", pSteps[i].cost.dPeakMiB);
            peaks += sz;
            snprintf(sz, sizeof(sz), "%s%.3f", i ? "/" : "", pSteps[i].cost.dCpu);
            cpus += sz;
        } else {
            sizes += "/-";
            peaks += "/-";
            cpus += "/-";
        }
    }
    std::printf("%-46s %-16s %-22s %-20s %-5.2f %-5.2f %s\n", name.c_str(), sizes.c_str(), peaks.c_str(),
                cpus.c_str(), growth(pSteps, udwSteps, &Cost::dPeakMiB, kAllowanceMiB),
                growth(pSteps, udwSteps, &Cost::dCpu, kAllowanceCpu), pszVerdict);
    std::fflush(stdout);
}

inline void printHeader()
{
    std::printf("%-46s %-16s %-22s %-20s %-6s %-6s %s\n", "road", "sent S/10S/100S", "peak MiB", "CPU s",
                "mem", "cpu", "(growth over the reply's)");
}

}  // namespace cost
