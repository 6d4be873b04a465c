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

// The steps: what the device sends at its first size and 100 times over
// it, on which the growth is judged, and then its densest shape (kDense:
// every list full of {} or empty entries, every count at its type's end,
// the fewest bytes a record or a value can be read from).
constexpr unsigned kDense = 0;
constexpr unsigned kScales[] = {1, 100, kDense};
// A road that reads JSON learns its keys before it is weighed: calls at
// kProbe, not counted, with the densest document of the keys it read so far
// (at first every key the readers take, a key of no known kind a list of
// {}) of kProbeValues values, until a call reads no key more (a list found
// holds entries whose keys the next call tells), kProbeRounds at most.
constexpr unsigned kProbe = ~0u;
constexpr unsigned kProbeRounds = 3;
constexpr size_t kProbeValues = 1024;
constexpr size_t kSteps = sizeof(kScales) / sizeof(kScales[0]);
constexpr size_t kGrowthSteps = 2;
// The values of a densest document. A road that gathers a list fills it to
// just under the most values a reply's parse takes (2^21, about 6 MB of {}:
// each entry a reader makes of 3 bytes, 100 bytes or more of record, then
// weighs past the bound of its list's handle, however the document's lists
// share them); a road that gathers none, and a push, to 1 MiB of {}.
constexpr size_t kDenseListValues = (size_t{1} << 21) - 4096;
constexpr size_t kDenseValues = 1024 * 1024 / 3;
// The bytes of the densest answer of another kind (XML, SOAP): 1 MiB.
constexpr size_t kDenseFill = 1024 * 1024;

// A road's peak may grow at most kSlack times as much as what the device
// sent from one size to the next (120 times for 100 times), its CPU at most
// kCpuSlack times (a reply 100 times larger no longer fits the processor's
// caches, and each of its bytes costs more to read), both counted from no
// less than the allowance for what any call costs whatever its size (a
// session's buffers, a thread's first use, the clock's grain).
constexpr double kSlack = 1.2;
constexpr double kCpuSlack = 1.5;
constexpr double kAllowanceMiB = 1;
constexpr double kAllowanceCpu = 0.05;
// At every step, the peak past the allowance and past what the bounded
// store the road fills holds at its end (a list's handle as its walk
// begins, a report queue behind a busy callback: records of a fixed size
// an entry, which its own bound weighs below) may be at most kPerByte bytes
// a byte sent: what a sound reader holds of the densest text it reads, a
// cJSON tree of "[0,0,...]" (a node of 64 bytes, 72 as malloc hands it out,
// every 2 bytes: 36 a byte), and the text itself beside it, received and
// copied once (4 more).
constexpr double kPerByte = 40;
// judged at the steps that sent this much at least: below it what a call
// costs whatever the reply (the request it builds from the caller's records)
// weighs more than the reply, and a small reply that costs much more is
// past the peak's bound below.
constexpr uint64_t kPerByteFrom = 256 * 1024;
// And the README's bounds: one call peaks under 512 MiB, a list's handle
// holds at most 64 MiB of records (and 65,536 entries), a report queue 64
// MiB of one kind's records (and 10,000 records; 256 MiB all kinds), each
// plus the allocator's own (its headers and rounding, an eighth at most of
// blocks of 64 bytes or more).
constexpr double kPeakCapMiB = 512;
constexpr double kHeldCapMiB = 64 * 1.125;
// No reply (request answered, push, packet) takes more than kCpuCap seconds.
constexpr double kCpuCap = 5;
// What is read as it comes (a stream, a trickled push) costs no more a
// MiB, from the smallest size to the largest, than this many times what a
// plain reader of the benchmark's own costs, taking the same bytes in the
// same pieces in the same run (bench/cost_size_reference.h), and
// kOwnCpuPerMiB: what the machine charges for a receive sets that figure,
// not the library. The roads bound by their receives (the TMS server's
// trickles) come to 1.0 to 1.3 times the plain reader, on a quiet machine
// and beside a busy process on each core; a reader that moves a frame's
// worth (3 MiB) at every receive to 4.3 times at least, beside busy
// processes on a machine whose memory moves fast, 9 on a quiet one (the
// check row shows it each run): the multiple stands between the two.
constexpr double kCpuMultiple = 2.5;
// Past that, what a reader may do with a MiB of what it reads (a parse at
// 20 MB a second): a road that parses what it takes in (an alarm trickled
// down the kept connection) costs its parse beside its receives, which the
// plain reader does not, and which weighs more against them on a machine
// whose system calls are cheaper.
constexpr double kOwnCpuPerMiB = 0.05;
// A call is ended, and its road missed, past this.
constexpr double kWatchMiB = 1024;
constexpr double kWatchCpu = 30;

// What a road's calls at kProbe read of the JSON they parsed: the keys
// looked up (found or not) in the sweep's document spec form, "" when they
// read none (bench/cost_size.cpp maps cJSON's trees as they are parsed).
// startProbe(true) forgets what the road's calls before read.
void startProbe(bool bFresh);
void stopProbe();
void forgetProbe();
const std::string &readShape();

inline const char *stepName(size_t udwStep)
{
    static const char *const kNames[] = {"S", "100S", "the densest shape"};
    return kNames[udwStep];
}

// What one drive of a road sent and how far it went.
struct Reach {
    uint64_t ullBytes = 0;   // what the device sent for the call
    uint32_t udwCount = 0;   // requests answered, pushes or packets sent
    uint64_t ullLargest = 0; // the largest of them, where the road knows it (0: not known)
    bool bReached = true;    // false: the call sent nothing to the device
    double dHeldMiB = 0;     // the most its bounded store held at its end, where the road knows it
    const char *pszStore = "list's handle";  // that store
    const char *pszFailure = nullptr;  // the call did not finish what it was driven to do
    uint32_t udwError = 0;  // the export failed, with this last error, after asking the device (no miss)
    bool bList = false;     // the road's call fills a list's handle (walks it when it succeeds)
};

struct Road {
    std::string name;
    // The exports the road calls that read what the device sends (for the
    // count of exports weighed).
    std::vector<std::string> exports;
    // For what is read as it comes: the plain reader at a scale, taking
    // what the road's peer sends the road, measured beside each of the
    // road's sizes; the road's CPU a MiB is held to kCpuMultiple times its
    // own and kOwnCpuPerMiB (null: no such bound).
    std::function<Reach(unsigned)> reference;
    // A check of the benchmark: a reader with the fault the CPU a MiB goal
    // is for, which must miss it.
    bool bCheck = false;
    // The work goes on after the call returns (a push parsed and queued on
    // the library's threads): after each call the benchmark waits until the
    // heap is back where it was, so that the next one is not measured while
    // this one's memory goes.
    bool bAsync = false;
    // The road reads JSON whose keys it learns at kProbe first (readShape()).
    bool bLearns = false;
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
    // The family's roads are shared out among this many processes that run
    // side by side, a road to each in turn, each with peers of its own.
    unsigned udwShards = 1;
    // Every road of the family asks its peer something (the ONVIF camera,
    // the push servers): one that reaches nothing at its first size is a
    // miss, not an export that sends the device nothing.
    bool bEveryRoadReaches = false;
};

struct Step {
    Reach reach;
    Cost cost;
    // The plain reader's, where the road has one (at the sizes its CPU a
    // MiB is counted between).
    Reach reference;
    Cost referenceCost;
    bool bReferenced = false;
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
    for (size_t i = 1; i < std::min(udwSteps, kGrowthSteps); ++i) {
        double dSent = ratio(pSteps[i].reach.ullBytes, pSteps[i - 1].reach.ullBytes);
        if (metric == &Cost::dPeakMiB && pSteps[i].reach.ullLargest != 0 && pSteps[i - 1].reach.ullLargest != 0) {
            dSent = std::max(dSent, ratio(pSteps[i].reach.ullLargest, pSteps[i - 1].reach.ullLargest));
        }
        dWorst = std::max(dWorst, pSteps[i].cost.*metric / std::max(pSteps[i - 1].cost.*metric, dAllowance) /
                                      std::max(1.0, dSent));
    }
    return dWorst;
}

// The CPU a MiB of what was sent cost, from the first size to the largest
// (with bReference, the plain reader's of what it took).
inline double cpuPerMiB(const Step *pSteps, size_t udwSteps, bool bReference = false)
{
    const Reach Step::*reach = bReference ? &Step::reference : &Step::reach;
    const Cost Step::*cost = bReference ? &Step::referenceCost : &Step::cost;
    const size_t last = std::min(udwSteps, kGrowthSteps) - 1;
    const Step &first = pSteps[0];
    const Step &largest = pSteps[last];
    const double dMiB =
        static_cast<double>((largest.*reach).ullBytes - (first.*reach).ullBytes) / (1024.0 * 1024.0);
    return dMiB > 0 ? ((largest.*cost).dCpu - (first.*cost).dCpu) / dMiB : 0;
}

// Whether the plain reader was measured beside the road at every size its
// CPU a MiB is counted between, and took what was sent there.
inline bool referenced(const Step *pSteps, size_t udwSteps)
{
    for (size_t i = 0; i < std::min(udwSteps, kGrowthSteps); ++i) {
        if (!pSteps[i].bReferenced || !pSteps[i].reference.bReached || pSteps[i].reference.pszFailure != nullptr) {
            return false;
        }
    }
    return udwSteps >= kGrowthSteps;
}

// The plain reader's CPU a MiB, its CPU from one size to the other counted
// from no less than the allowance (the clock's grain, what runs beside it):
// a stream it takes in a few receives costs it next to nothing.
inline double referencePerMiB(const Step *pSteps, size_t udwSteps)
{
    const size_t last = std::min(udwSteps, kGrowthSteps) - 1;
    const double dMiB =
        static_cast<double>(pSteps[last].reference.ullBytes - pSteps[0].reference.ullBytes) / (1024.0 * 1024.0);
    return dMiB > 0 ? std::max(cpuPerMiB(pSteps, udwSteps, true), kAllowanceCpu / dMiB) : 0;
}

// The road's CPU a MiB over the plain reader's.
inline double cpuRatio(const Step *pSteps, size_t udwSteps)
{
    const double dReference = referencePerMiB(pSteps, udwSteps);
    return dReference > 0 ? cpuPerMiB(pSteps, udwSteps) / dReference : 0;
}

// The most CPU a MiB the road may cost: kCpuMultiple times the plain
// reader's, and kOwnCpuPerMiB.
inline double cpuGoalPerMiB(const Step *pSteps, size_t udwSteps)
{
    return kCpuMultiple * referencePerMiB(pSteps, udwSteps) + kOwnCpuPerMiB;
}

// What the road's bounded store held at the step's end; a list's Find that
// failed with 202 (the device sent more than its list holds) filled its
// handle to the bound before it failed, and holds nothing at its end: its
// store is taken at that bound.
inline double storeMiB(const Reach &reach)
{
    return reach.bList && reach.udwError == 202 ? std::max(reach.dHeldMiB, kHeldCapMiB) : reach.dHeldMiB;
}

// The peak past the allowance and past what the road's bounded store held
// over what was sent, at the step of kPerByteFrom sent or more where that
// is highest (0 where the peak stays within them).
inline double perByte(const Step &step)
{
    const double dOver = step.cost.dPeakMiB - storeMiB(step.reach) - kAllowanceMiB;
    return dOver > 0 && step.reach.ullBytes >= kPerByteFrom
               ? dOver * 1024.0 * 1024.0 / static_cast<double>(step.reach.ullBytes)
               : 0;
}
inline double perByte(const Step *pSteps, size_t udwSteps)
{
    double dWorst = 0;
    for (size_t i = 0; i < udwSteps; ++i) {
        dWorst = std::max(dWorst, perByte(pSteps[i]));
    }
    return dWorst;
}

// The most the road's bounded store held at any step.
inline double heldMiB(const Step *pSteps, size_t udwSteps)
{
    double dHeld = 0;
    for (size_t i = 0; i < udwSteps; ++i) {
        dHeld = std::max(dHeld, pSteps[i].reach.dHeldMiB);
    }
    return dHeld;
}

// Whether the steps of the road meet its goal; why not in why. *pbSettled
// tells a miss that another reading would not change: the memory a call
// holds while its caller waits for it (bytes a byte sent, the store's, the
// peak) on a road whose work ends as the call returns, where nothing else
// missed; the CPU, and what the library's threads do after a call (a push
// queued), vary from one reading to the next.
inline bool judge(const Road &road, const Step *pSteps, size_t udwSteps, std::string &why,
                  bool *pbSettled = nullptr)
{
    double dPeak = 0;
    double dCpuEach = 0;
    for (size_t i = 0; i < udwSteps; ++i) {
        dPeak = std::max(dPeak, pSteps[i].cost.dPeakMiB);
        dCpuEach = std::max(dCpuEach, pSteps[i].cost.dCpu / std::max<uint32_t>(1, pSteps[i].reach.udwCount));
    }
    why.clear();
    for (size_t i = 0; i < udwSteps; ++i) {
        if (!pSteps[i].reach.bReached) {
            why += std::string(" reached nothing at ") + stepName(i) + ";";
        } else if (pSteps[i].reach.pszFailure != nullptr) {
            why += std::string(" ") + pSteps[i].reach.pszFailure + " at " + stepName(i) + ";";
        }
    }
    char sz[256];
    const auto perMiBGoal = [&] {
        if (!referenced(pSteps, udwSteps)) {
            why += " the plain reader beside it took nothing or not all;";
            return;
        }
        const double dCpu = cpuPerMiB(pSteps, udwSteps);
        const double dGoal = cpuGoalPerMiB(pSteps, udwSteps);
        if (road.bCheck ? dCpu <= dGoal : dCpu > dGoal) {
            snprintf(sz, sizeof(sz),
                     " %.3f s of CPU a MiB sent, %.1f times the plain reader's %.3f, %s %.3f (%.1f times that and "
                     "%.2f);%s",
                     dCpu, cpuRatio(pSteps, udwSteps), referencePerMiB(pSteps, udwSteps),
                     road.bCheck ? "not over" : "over", dGoal, kCpuMultiple, kOwnCpuPerMiB,
                     road.bCheck ? " the goal lets the fault it is for pass;" : "");
            why += sz;
        }
    };
    // A check of the benchmark is weighed on that goal alone: it is slow
    // by design, and no library call.
    if (road.bCheck) {
        perMiBGoal();
        if (pbSettled != nullptr) {
            *pbSettled = false;
        }
        return why.empty();
    }
    if (growth(pSteps, udwSteps, &Cost::dPeakMiB, kAllowanceMiB) > kSlack) {
        why += " memory grows faster than what was sent;";
    }
    if (growth(pSteps, udwSteps, &Cost::dCpu, kAllowanceCpu) > kCpuSlack) {
        why += " CPU grows faster than what was sent;";
    }
    const bool bVaries = !why.empty() || road.bAsync;
    if (perByte(pSteps, udwSteps) > kPerByte) {
        snprintf(sz, sizeof(sz), " %.0f bytes held a byte sent, over %.0f;", perByte(pSteps, udwSteps), kPerByte);
        why += sz;
    }
    if (dPeak >= kPeakCapMiB) {
        why += " peak of 512 MiB or more;";
    }
    for (size_t i = 0; i < udwSteps; ++i) {
        if (pSteps[i].reach.dHeldMiB > kHeldCapMiB) {
            snprintf(sz, sizeof(sz), " its %s held %.0f MiB at %s, over 64 MiB of records;", pSteps[i].reach.pszStore,
                     pSteps[i].reach.dHeldMiB, stepName(i));
            why += sz;
            break;
        }
    }
    const size_t udwSettled = why.size();
    if (dCpuEach > kCpuCap) {
        why += " over 5 s of CPU for one reply;";
    }
    if (road.reference) {
        perMiBGoal();
    }
    if (pbSettled != nullptr) {
        *pbSettled = !bVaries && why.size() == udwSettled;
    }
    return why.empty();
}

// One line of the table: the road, what the device sent at each step, the
// peak growth of the heap and the CPU at each, the growth of both from the
// first size to the largest over that of what was sent (1: as fast; the
// goal is 1.2 at most for the peak, 1.5 for the CPU), the most its bounded
// store held (heldMiB), the bytes held a byte sent past it (perByte; the
// goal is kPerByte at most) and, for what is read as it comes, its CPU a
// MiB, the plain reader's and how many times that it is (the goal is
// kCpuMultiple at most).
inline void printRow(const std::string &name, const Step *pSteps, size_t udwSteps, const char *pszVerdict,
                     FILE *pOut = stdout)
{
    std::string sizes;
    std::string peaks;
    std::string cpus;
    char sz[64];
    for (size_t i = 0; i < kSteps; ++i) {
        if (i < udwSteps && pSteps[i].reach.bReached) {
            sizes += (i ? "/" : "") + sizeText(pSteps[i].reach.ullBytes);
            snprintf(sz, sizeof(sz), "%s%.2f", i ? "/" : "", pSteps[i].cost.dPeakMiB);
            peaks += sz;
            snprintf(sz, sizeof(sz), "%s%.3f", i ? "/" : "", pSteps[i].cost.dCpu);
            cpus += sz;
        } else {
            sizes += i ? "/-" : "-";
            peaks += i ? "/-" : "-";
            cpus += i ? "/-" : "-";
        }
    }
    // The densest step's call refused the reply (a parse past its bound, a
    // list past its own): reached, and weighed as the others.
    std::string verdict = pszVerdict;
    if (udwSteps == kSteps && pSteps[kSteps - 1].reach.udwError != 0) {
        verdict += (verdict.empty() ? "" : " ") + std::string("(densest: failed with ") +
                   std::to_string(pSteps[kSteps - 1].reach.udwError) + ")";
    }
    std::string perMiB = "-       -       -    ";
    if (referenced(pSteps, udwSteps)) {
        snprintf(sz, sizeof(sz), "%-7.4f %-7.4f %-5.1f", cpuPerMiB(pSteps, udwSteps), referencePerMiB(pSteps, udwSteps),
                 cpuRatio(pSteps, udwSteps));
        perMiB = sz;
    }
    std::fprintf(pOut, "%-46s %-22s %-24s %-22s %-5.2f %-5.2f %-6.1f %-8.1f %s %s\n", name.c_str(), sizes.c_str(),
                 peaks.c_str(), cpus.c_str(), growth(pSteps, udwSteps, &Cost::dPeakMiB, kAllowanceMiB),
                 growth(pSteps, udwSteps, &Cost::dCpu, kAllowanceCpu), heldMiB(pSteps, udwSteps),
                 perByte(pSteps, udwSteps), perMiB.c_str(), verdict.c_str());
    std::fflush(pOut);
}

inline void printHeader()
{
    std::printf("%-46s %-22s %-24s %-22s %-5s %-5s %-6s %-8s %-7s %-7s %-5s %s\n", "road", "sent S/100S/densest",
                "peak MiB", "CPU s", "mem", "cpu", "held", "per byte", "s/MiB", "plain's", "times",
                "(growth over the reply's; MiB its store held; peak past it a byte sent; CPU a MiB read as it "
                "comes, the plain reader's, and how many times that)");
}

}  // namespace cost
