// 1,000 devices logged in through KORVAL_Login_V30, each a simulated device
// on its own loopback port, then one full keep-alive interval. Prints the
// logins per second, the mean login time of the first and of the last 100
// logins (a login must not grow with the sessions already held), the
// resident memory each logged-in device costs, and the CPU time the
// keep-alive threads spend per device per interval.
//
// The simulated devices run in a child process, so that the resident memory
// and CPU time measured here are the library's own.
//   bench_login_scale [devices] [interval seconds]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "device_fleet.h"

namespace {

const char *kUser = "admin";

// Resident set in KiB.
long residentKiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return atol(line.c_str() + 6);
        }
    }
    return -1;
}

double cpuSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    int devices = argc > 1 ? atoi(argv[1]) : 1000;
    int interval = argc > 2 ? atoi(argv[2]) : 15;
    if (devices <= 0 || interval <= 0) {
        fprintf(stderr, "usage: %s [devices] [interval seconds]\n", argv[0]);
        return 2;
    }
    std::string password = bench::randomPassword();
    bench::DeviceFleet fleet;
    if (password.empty() || !fleet.start(devices, kUser, password)) {
        fprintf(stderr, "the simulated devices did not start\n");
        return 1;
    }
    const std::vector<uint16_t> &ports = fleet.ports;

    LOG_SetWriteFlag(0);  // the figures are the library's work, not its log's
    if (!KORVAL_Init()) {
        fprintf(stderr, "KORVAL_Init failed: %u\n", KORVAL_GetLastError());
        return 1;
    }
    // No cycle during the logins; the interval starts once all are in.
    KORVAL_SetConnectTime(3600, 3);
    long rssBefore = residentKiB();

    std::vector<LPVOID> handles;
    std::vector<double> loginMs;
    auto start = std::chrono::steady_clock::now();
    for (uint16_t port : ports) {
        auto loginStart = std::chrono::steady_clock::now();
        LPVOID handle = bench::loginTo(port, kUser, password);
        if (handle == nullptr) {
            fprintf(stderr, "login to port %u failed: %u\n", port, KORVAL_GetLastError());
            break;
        }
        handles.push_back(handle);
        loginMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loginStart).count());
    }
    double loginSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long rssAfter = residentKiB();

    // One full interval of keep-alive; this thread only sleeps meanwhile.
    KORVAL_SetConnectTime(interval, 3);
    double cpuBefore = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(interval) + std::chrono::seconds(2));
    double cpuKeepAlive = cpuSeconds() - cpuBefore;

    size_t n = handles.size();
    printf("devices logged in            %zu of %d\n", n, devices);
    printf("login time                   %.2f s (%.0f logins/s)\n", loginSeconds, n / loginSeconds);
    if (n >= 200) {
        double first = 0;
        double last = 0;
        for (size_t i = 0; i < 100; ++i) {
            first += loginMs[i];
            last += loginMs[n - 100 + i];
        }
        printf("mean login, first 100        %.2f ms\n", first / 100);
        printf("mean login, last 100         %.2f ms (%.2fx the first)\n", last / 100, last / first);
    }
    if (n > 0) {
        printf("resident memory per device   %.1f KiB\n", static_cast<double>(rssAfter - rssBefore) / n);
        printf("keep-alive CPU per device    %.1f us per %d s interval\n", cpuKeepAlive * 1e6 / n, interval);
    }

    for (LPVOID handle : handles) {
        KORVAL_Logout(handle);
    }
    KORVAL_Cleanup();
    fleet.stop();
    return n == static_cast<size_t>(devices) ? 0 : 1;
}
