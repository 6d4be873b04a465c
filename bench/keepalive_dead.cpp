// Logged-in sessions to simulated devices, some of which then hang (they
// take the connection and never answer). Prints the time until every
// hanging device has been reported offline through the exception callback,
// against tries x interval + one request time-out + 5 s, the worst delay of
// a healthy device's keep-alive beyond the interval (target: 1 s), and the
// most threads the library ran meanwhile. Exits 1 when either figure misses
// its target, when a healthy device is reported offline, or a hanging one
// more than once.
//   bench_keepalive_dead [devices] [hanging] [interval seconds] [tries]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "device_fleet.h"
#include "tests/support/thread_count.h"

namespace {

const char *kUser = "admin";
constexpr double kRequestTimeOut = 10;  // seconds, the library's default
constexpr double kGapTarget = 1;        // seconds beyond the interval

double monotonicNow()
{
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

std::mutex g_lock;
std::map<LPVOID, int> g_offline;  // handle -> reports
double g_lastOffline = 0;

void KORVAL_STDCALL onException(LPVOID lpUserID, UINT32 udwType, UINT32, LPVOID, LPVOID)
{
    if (udwType == 0x8000) {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_offline[lpUserID]++ == 0) {
            g_lastOffline = monotonicNow();
        }
    }
}

// Commands of the device children.
constexpr char kFreeze = 'F';    // then the count and the indexes of the devices to hang
constexpr char kWorstGap = 'G';  // then the time of the freeze: the worst gap of the others since

void fleetCommand(bench::Fleet &fleet, char command, int down, int fd)
{
    if (command == kFreeze) {
        uint32_t n = 0;
        bench::readAll(down, &n, sizeof(n));
        std::vector<uint32_t> indexes(n);
        bench::readAll(down, indexes.data(), n * sizeof(uint32_t));
        for (uint32_t i : indexes) {
            fleet.servers[i]->freeze(true);
        }
        double now = monotonicNow();
        bench::writeAll(fd, &now, sizeof(now));
    } else if (command == kWorstGap) {
        double since = 0;
        bench::readAll(down, &since, sizeof(since));
        double worst = 0;
        for (auto &device : fleet.devices) {
            std::vector<double> times = device->keepAliveTimes();
            // The keep-alive before the freeze counts as the start of a gap.
            for (size_t k = 1; k < times.size(); ++k) {
                if (times[k] >= since) {
                    worst = std::max(worst, times[k] - times[k - 1]);
                }
            }
        }
        bench::writeAll(fd, &worst, sizeof(worst));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    int devices = argc > 1 ? atoi(argv[1]) : 1000;
    int hanging = argc > 2 ? atoi(argv[2]) : 100;
    int interval = argc > 3 ? atoi(argv[3]) : 15;
    int tries = argc > 4 ? atoi(argv[4]) : 3;
    if (devices <= 0 || hanging < 0 || hanging > devices || interval <= 0 || tries <= 0) {
        fprintf(stderr, "usage: %s [devices] [hanging] [interval seconds] [tries]\n", argv[0]);
        return 2;
    }
    // Every session holds a socket while its keep-alive runs, a hanging one
    // for the whole time-out.
    rlim_t files = bench::raiseFileLimit();
    if (files < static_cast<rlim_t>(devices) + 256) {
        fprintf(stderr, "open files limited to %llu: too few for %d sessions\n",
                static_cast<unsigned long long>(files), devices);
        return 2;
    }
    std::string password = bench::randomPassword();
    bench::DeviceFleet fleet;
    if (password.empty() || !fleet.start(devices, kUser, password, &fleetCommand)) {
        fprintf(stderr, "the simulated devices did not start\n");
        return 1;
    }

    LOG_SetWriteFlag(0);
    if (!KORVAL_Init()) {
        fprintf(stderr, "KORVAL_Init failed: %u\n", KORVAL_GetLastError());
        return 1;
    }
    KORVAL_SetConnectTime(3600, static_cast<UINT32>(tries));  // no cycle during the logins
    KORVAL_SetExceptionCallBack(&onException, nullptr);
    std::vector<LPVOID> handles;
    for (uint16_t port : fleet.ports) {
        LPVOID handle = bench::loginTo(port, kUser, password);
        if (handle == nullptr) {
            fprintf(stderr, "login to port %u failed: %u\n", port, KORVAL_GetLastError());
            KORVAL_Cleanup();
            return 1;
        }
        handles.push_back(handle);
    }
    // Healthy keep-alives first, then the hanging ones, chosen at random (a
    // fixed seed, so runs compare).
    KORVAL_SetConnectTime(static_cast<UINT32>(interval), static_cast<UINT32>(tries));
    std::this_thread::sleep_for(std::chrono::seconds(interval + 2));

    std::vector<uint32_t> order(static_cast<size_t>(devices));
    for (uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(46));
    order.resize(static_cast<size_t>(hanging));
    std::set<LPVOID> expected;
    std::vector<std::vector<uint32_t>> perChild(fleet.children());
    for (uint32_t i : order) {
        expected.insert(handles[i]);
        perChild[fleet.childOf(i)].push_back(static_cast<uint32_t>(fleet.indexInChild(i)));
    }
    // The earliest freeze counts: the detection time is not flattered.
    double frozenAt = 0;
    for (size_t c = 0; c < fleet.children(); ++c) {
        uint32_t n = static_cast<uint32_t>(perChild[c].size());
        double at = 0;
        if (!bench::writeAll(fleet.toChild(c), &kFreeze, 1) || !bench::writeAll(fleet.toChild(c), &n, sizeof(n)) ||
            !bench::writeAll(fleet.toChild(c), perChild[c].data(), n * sizeof(uint32_t)) ||
            !bench::readAll(fleet.fromChild(c), &at, sizeof(at))) {
            fprintf(stderr, "a device child did not answer\n");
            KORVAL_Cleanup();
            return 1;
        }
        frozenAt = c == 0 ? at : std::min(frozenAt, at);
    }

    double target = tries * interval + kRequestTimeOut + 5;
    double deadline = frozenAt + target + 60;
    bool allReported = false;
    size_t mostThreads = 0;
    while (!allReported && monotonicNow() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        mostThreads = std::max<size_t>(mostThreads, korval_test::liveThreads());
        std::lock_guard<std::mutex> guard(g_lock);
        allReported = std::all_of(expected.begin(), expected.end(),
                                  [](LPVOID handle) { return g_offline.count(handle) != 0; });
    }
    // A little longer, so that a second report or a late wrong one shows.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    size_t wrongly = 0;
    size_t twice = 0;
    double reportedAfter = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        for (const auto &entry : g_offline) {
            wrongly += expected.count(entry.first) == 0 ? 1 : 0;
            twice += entry.second > 1 ? 1 : 0;
        }
        reportedAfter = g_lastOffline - frozenAt;
    }
    double worstGap = 0;
    for (size_t c = 0; c < fleet.children(); ++c) {
        double worst = 0;
        if (!bench::writeAll(fleet.toChild(c), &kWorstGap, 1) ||
            !bench::writeAll(fleet.toChild(c), &frozenAt, sizeof(frozenAt)) ||
            !bench::readAll(fleet.fromChild(c), &worst, sizeof(worst))) {
            worstGap = -1;
            break;
        }
        worstGap = std::max(worstGap, worst);
    }

    bool detected = hanging == 0 || (allReported && reportedAfter <= target);
    bool onTime = worstGap >= 0 && worstGap - interval <= kGapTarget;
    printf("sessions                      %d, %d of them hanging\n", devices, hanging);
    printf("interval, tries               %d s, %d\n", interval, tries);
    if (hanging == 0) {
        printf("hanging reported offline      none hung\n");
    } else if (allReported) {
        printf("all hanging reported offline  %.1f s after they hung (target %.0f s)%s\n", reportedAfter, target,
               detected ? "" : "  MISSED");
    } else {
        printf("hanging reported offline      NOT ALL within %.0f s  MISSED\n", target + 60);
    }
    printf("healthy reported offline      %zu\n", wrongly);
    printf("hanging reported twice        %zu\n", twice);
    if (worstGap >= 0) {
        printf("worst healthy keep-alive gap  %.2f s (%.2f s beyond the interval; target %.0f s)%s\n", worstGap,
               worstGap - interval, kGapTarget, onTime ? "" : "  MISSED");
    } else {
        printf("worst healthy keep-alive gap  unknown: a device child did not answer\n");
    }
    printf("library threads, most seen    %zu\n", mostThreads);
    // Gone devices refuse at once; hanging ones would each hold a logout
    // for the whole time-out.
    fleet.stop();
    for (LPVOID handle : handles) {
        KORVAL_Logout(handle);
    }
    KORVAL_Cleanup();
    return detected && onTime && wrongly == 0 && twice == 0 ? 0 : 1;
}
