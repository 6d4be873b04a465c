// KORVAL_Init followed by KORVAL_Cleanup, 100 times; prints the mean and
// the worst cycle and the threads an initialisation leaves running. An
// application that restarts the library should not pay for background
// threads it has not used yet, nor for their polling periods. Exits 1 when
// the mean is 5 ms or more.
//   bench_init_cleanup [cycles]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "tests/support/thread_count.h"

namespace {

constexpr double kTargetMeanMs = 5.0;

}  // namespace

int main(int argc, char **argv)
{
    int cycles = argc > 1 ? atoi(argv[1]) : 100;
    if (cycles <= 0) {
        fprintf(stderr, "usage: %s [cycles]\n", argv[0]);
        return 2;
    }
    LOG_SetWriteFlag(0);
    const uint64_t udwThreadsBefore = korval_test::liveThreads();
    uint64_t udwMostThreads = 0;
    double total = 0;
    double worst = 0;
    for (int i = 0; i < cycles; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!KORVAL_Init()) {
            fprintf(stderr, "KORVAL_Init failed: %u\n", KORVAL_GetLastError());
            return 1;
        }
        auto inited = std::chrono::steady_clock::now();
        uint64_t udwThreads = korval_test::liveThreads() - udwThreadsBefore;  // not timed
        udwMostThreads = udwThreads > udwMostThreads ? udwThreads : udwMostThreads;
        auto cleanupStart = std::chrono::steady_clock::now();
        KORVAL_Cleanup();
        auto end = std::chrono::steady_clock::now();
        double ms = std::chrono::duration<double, std::milli>((inited - start) + (end - cleanupStart)).count();
        total += ms;
        worst = ms > worst ? ms : worst;
    }
    double mean = total / cycles;
    printf("Init+Cleanup cycles   %d\n", cycles);
    printf("mean per cycle        %.3f ms (target below %.0f ms)\n", mean, kTargetMeanMs);
    printf("worst cycle           %.2f ms\n", worst);
    printf("threads after Init    %llu\n", static_cast<unsigned long long>(udwMostThreads));
    printf("threads after Cleanup %llu\n", static_cast<unsigned long long>(korval_test::liveThreads() - udwThreadsBefore));
    return mean < kTargetMeanMs ? 0 : 1;
}
