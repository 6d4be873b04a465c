// 1,000 logged-in sessions to simulated devices, 100 of which then hang
// (they take the connection and never answer). Prints the time until every
// hanging device has been reported offline through the exception callback,
// against tries x interval + one request time-out + 5 s, and the worst
// delay of a healthy device's keep-alive beyond the interval (target: 1 s).
//   bench_keepalive_dead [devices] [hanging] [interval seconds] [tries]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "device_fleet.h"

namespace {

const char *kUser = "admin";
constexpr double kRequestTimeOut = 10;  // seconds, the library's default

double monotonicNow()
{
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

std::mutex g_lock;
std::set<LPVOID> g_offline;
double g_lastOffline = 0;

void KORVAL_STDCALL onException(LPVOID lpUserID, UINT32 udwType, UINT32, LPVOID, LPVOID)
{
    if (udwType == 0x8000) {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_offline.insert(lpUserID).second) {
            g_lastOffline = monotonicNow();
        }
    }
}

// Commands of the device child.
constexpr char kFreeze = 'F';   // then the count and the indexes of the devices to hang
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
    for (uint32_t i : order) {
        expected.insert(handles[i]);
    }
    uint32_t n = static_cast<uint32_t>(hanging);
    double frozenAt = 0;
    if (!bench::writeAll(fleet.toChild(), &kFreeze, 1) || !bench::writeAll(fleet.toChild(), &n, sizeof(n)) ||
        !bench::writeAll(fleet.toChild(), order.data(), n * sizeof(uint32_t)) ||
        !bench::readAll(fleet.fromChild(), &frozenAt, sizeof(frozenAt))) {
        fprintf(stderr, "the device child did not answer\n");
        KORVAL_Cleanup();
        return 1;
    }

    double target = tries * interval + kRequestTimeOut + 5;
    double deadline = frozenAt + target + 60;
    bool allReported = false;
    while (!allReported && monotonicNow() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard<std::mutex> guard(g_lock);
        allReported = std::includes(g_offline.begin(), g_offline.end(), expected.begin(), expected.end());
    }
    size_t wrongly = 0;
    double reportedAfter = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        for (LPVOID handle : g_offline) {
            wrongly += expected.count(handle) == 0 ? 1 : 0;
        }
        reportedAfter = g_lastOffline - frozenAt;
    }
    double worstGap = 0;
    if (!bench::writeAll(fleet.toChild(), &kWorstGap, 1) ||
        !bench::writeAll(fleet.toChild(), &frozenAt, sizeof(frozenAt)) ||
        !bench::readAll(fleet.fromChild(), &worstGap, sizeof(worstGap))) {
        worstGap = -1;
    }

    printf("sessions                      %d, %d of them hanging\n", devices, hanging);
    printf("interval, tries               %d s, %d\n", interval, tries);
    if (allReported) {
        printf("all hanging reported offline  %.1f s after they hung (target %.0f s)\n", reportedAfter, target);
    } else {
        printf("hanging reported offline      NOT ALL within %.0f s\n", target + 60);
    }
    printf("healthy reported offline      %zu\n", wrongly);
    if (worstGap >= 0) {
        printf("worst healthy keep-alive gap  %.2f s (%.2f s beyond the interval; target 1 s)\n", worstGap,
               worstGap - interval);
    }
    // Gone devices refuse at once; hanging ones would each hold a logout
    // for the whole time-out.
    fleet.stop();
    for (LPVOID handle : handles) {
        KORVAL_Logout(handle);
    }
    KORVAL_Cleanup();
    return allReported && wrongly == 0 ? 0 : 1;
}
