// Records per second through the log writer at level 3, from 1 and 4
// threads, next to a plain fprintf + fflush of the same record under one
// mutex (the writer flushes every record, so the baseline does too).
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/bp/log_writer.h"

namespace {

constexpr int kRecordsPerThread = 200000;

double runThreads(int threads, void (*body)(int))
{
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back(body, t);
    }
    for (auto &th : pool) {
        th.join();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return threads * kRecordsPerThread / seconds;
}

void writerBody(int t)
{
    for (int i = 0; i < kRecordsPerThread; ++i) {
        LOG_Write(LOG_LEVEL_INF, "bench.cpp", 42, "writerBody", "thread %d record %d of the benchmark", t, i);
    }
}

long threadId()
{
    static thread_local long tid = static_cast<long>(syscall(SYS_gettid));
    return tid;
}

std::mutex g_plainLock;
FILE *g_plainFile = nullptr;

void plainBody(int t)
{
    for (int i = 0; i < kRecordsPerThread; ++i) {
        char message[512];
        snprintf(message, sizeof(message), "thread %d record %d of the benchmark", t, i);
        struct timeval tv;
        gettimeofday(&tv, nullptr);
        struct tm lt;
        localtime_r(&tv.tv_sec, &lt);
        std::lock_guard<std::mutex> lock(g_plainLock);
        fprintf(g_plainFile, "[%02d-%02d %02d:%02d:%02d.%03d] [thr:%ld][%s][%s:%d](%s) %s\n", lt.tm_mon + 1,
                lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, static_cast<int>(tv.tv_usec / 1000),
                threadId(), "INF", "bench.cpp", 42, "plainBody", message);
        fflush(g_plainFile);
    }
}

}  // namespace

int main()
{
    char tmpl[] = "/tmp/korval-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        return 1;
    }
    std::string dir = tmpl;
    LOG_SetFileName("bench.log");
    LOG_SetMaxFileSize(1 << 30);  // measure writing, not rotation
    LOG_SetPath(dir.c_str());
    g_plainFile = fopen((dir + "/plain.log").c_str(), "a+");
    if (g_plainFile == nullptr) {
        return 1;
    }

    printf("%-8s %16s %16s %8s\n", "threads", "writer rec/s", "plain rec/s", "ratio");
    bool ok = true;
    for (int threads : {1, 4}) {
        double writer = runThreads(threads, writerBody);
        double plain = runThreads(threads, plainBody);
        double ratio = plain / writer;
        printf("%-8d %16.0f %16.0f %8.2f\n", threads, writer, plain, ratio);
        ok = ok && ratio <= 1.5;
    }
    printf("target: the writer within 1.5x of the plain write: %s\n", ok ? "met" : "NOT met");
    fclose(g_plainFile);
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
