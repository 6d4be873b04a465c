// KORVAL_Init followed by KORVAL_Cleanup, 100 times; prints the mean and
// the worst cycle. An application that restarts the library should not pay
// for the background threads' polling periods.
//   bench_init_cleanup [cycles]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"

int main(int argc, char **argv)
{
    int cycles = argc > 1 ? atoi(argv[1]) : 100;
    if (cycles <= 0) {
        fprintf(stderr, "usage: %s [cycles]\n", argv[0]);
        return 2;
    }
    LOG_SetWriteFlag(0);
    double total = 0;
    double worst = 0;
    for (int i = 0; i < cycles; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!KORVAL_Init()) {
            fprintf(stderr, "KORVAL_Init failed: %u\n", KORVAL_GetLastError());
            return 1;
        }
        KORVAL_Cleanup();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = ms > worst ? ms : worst;
    }
    printf("Init+Cleanup cycles   %d\n", cycles);
    printf("mean per cycle        %.2f ms\n", total / cycles);
    printf("worst cycle           %.2f ms\n", worst);
    return 0;
}
