// Devices logged in through KORVAL_Login_V30, each a simulated device on
// its own loopback port, then one full keep-alive interval. Prints, block by
// block of 500 logins, the mean login time beside the mean time of a plain
// loopback request made right after each login (a challenged GET through
// the same HTTP client), so that what the machine's load does to both does
// not read as growth: the login's cost is their ratio. Also prints the
// resident memory each logged-in device costs and the CPU time the
// keep-alive threads spend per device per interval. Exits 1 when a login
// fails or when the last block's cost is more than 1.3 times the first's.
//
// The simulated devices run in child processes, so that the resident memory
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
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "device_fleet.h"

namespace {

const char *kUser = "admin";
constexpr size_t kBlock = 500;
constexpr double kGrowthLimit = 1.3;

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

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    int devices = argc > 1 ? atoi(argv[1]) : 4000;
    int interval = argc > 2 ? atoi(argv[2]) : 15;
    if (devices <= 0 || interval <= 0) {
        fprintf(stderr, "usage: %s [devices] [interval seconds]\n", argv[0]);
        return 2;
    }
    bench::raiseFileLimit();
    std::string password = bench::randomPassword();
    bench::DeviceFleet fleet;
    // One device more: the peer of the plain requests, never logged in.
    if (password.empty() || !fleet.start(devices + 1, kUser, password)) {
        fprintf(stderr, "the simulated devices did not start\n");
        return 1;
    }
    const std::vector<uint16_t> ports(fleet.ports.begin(), fleet.ports.end() - 1);
    const std::string plainUrl =
        "HTTP://127.0.0.1:" + std::to_string(fleet.ports.back()) + "/OVRA/V1.0/System/DeviceInfo";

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
    std::vector<double> plainMs;
    auto start = std::chrono::steady_clock::now();
    for (uint16_t port : ports) {
        auto loginStart = std::chrono::steady_clock::now();
        LPVOID handle = bench::loginTo(port, kUser, password);
        if (handle == nullptr) {
            fprintf(stderr, "login to port %u failed: %u\n", port, KORVAL_GetLastError());
            break;
        }
        loginMs.push_back(msSince(loginStart));
        handles.push_back(handle);
        std::string reply;
        auto plainStart = std::chrono::steady_clock::now();
        ns_Velkit::CHttp::httpGetByHeader(plainUrl.c_str(), "", reply);
        plainMs.push_back(msSince(plainStart));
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
    printf("login time                   %.2f s (%.0f logins/s, plain requests included)\n", loginSeconds,
           n / loginSeconds);
    printf("block    mean login   mean plain request   cost (login / plain)\n");
    std::vector<double> costs;
    for (size_t first = 0; first + kBlock <= n; first += kBlock) {
        double login = 0;
        double plain = 0;
        for (size_t i = first; i < first + kBlock; ++i) {
            login += loginMs[i];
            plain += plainMs[i];
        }
        costs.push_back(login / plain);
        printf("%5zu    %7.3f ms   %7.3f ms           %.2f\n", first / kBlock + 1, login / kBlock, plain / kBlock,
               costs.back());
    }
    bool flat = true;
    if (costs.size() >= 2) {
        double growth = costs.back() / costs.front();
        flat = growth <= kGrowthLimit;
        printf("last block / first block     %.2f (limit %.1f)%s\n", growth, kGrowthLimit, flat ? "" : "  MISSED");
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
    return n == static_cast<size_t>(devices) && flat ? 0 : 1;
}
