#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "common/bp/jthread.h"
#include "common/bp/sdk_threadpool.h"

namespace {

TEST(ThreadPool, CreateBounds)
{
    struct Case {
        int32_t threads, queue;
        bool ok;
    };
    const Case cases[] = {{0, 10, false}, {65, 10, false}, {1, 0, false}, {1, 65537, false}, {64, 65536, true}, {1, 1, true}};
    for (const Case &c : cases) {
        sdk_threadpool_t *pool = sdk_threadpool_create(c.threads, c.queue);
        EXPECT_EQ(pool != nullptr, c.ok) << c.threads << "/" << c.queue;
        if (pool != nullptr) {
            EXPECT_EQ(sdk_threadpool_destroy(pool, 0), 0);
        }
    }
}

// A task that blocks until the gate opens, so the test controls how many
// workers are busy.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> started{0};
    std::atomic<int> ran{0};
};

void blockingTask(void *arg)
{
    Gate *gate = *static_cast<Gate **>(arg);
    ++gate->started;
    std::unique_lock<std::mutex> lk(gate->m);
    gate->cv.wait(lk, [&] { return gate->open; });
    ++gate->ran;
}

void countingTask(void *arg)
{
    Gate *gate = *static_cast<Gate **>(arg);
    ++gate->ran;
}

void openGate(Gate &gate)
{
    {
        std::lock_guard<std::mutex> lk(gate.m);
        gate.open = true;
    }
    gate.cv.notify_all();
}

TEST(ThreadPool, FullQueueRefusesTheTask)
{
    Gate gate;
    Gate *arg = &gate;
    sdk_threadpool_t *pool = sdk_threadpool_create(2, 30);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(sdk_threadpool_add(pool, blockingTask, &arg, sizeof(arg)), 0);
    ASSERT_EQ(sdk_threadpool_add(pool, blockingTask, &arg, sizeof(arg)), 0);
    while (gate.started < 2) {
        std::this_thread::yield();
    }
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), 0) << i;
    }
    EXPECT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), SDK_THREADPOOL_QUEUE_FULL);
    openGate(gate);
    EXPECT_EQ(sdk_threadpool_destroy(pool, 1), 0);  // graceful: all queued tasks run
    EXPECT_EQ(gate.ran, 32);
}

TEST(ThreadPool, ImmediateShutdownSkipsWaitingTasks)
{
    Gate gate;
    Gate *arg = &gate;
    sdk_threadpool_t *pool = sdk_threadpool_create(1, 8);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(sdk_threadpool_add(pool, blockingTask, &arg, sizeof(arg)), 0);
    while (gate.started < 1) {
        std::this_thread::yield();
    }
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), 0);
    }
    std::thread opener([&] {
        // The running task may finish only once shutdown has been requested.
        while (true) {
            pool->lock.Lock();
            bool down = pool->shutdown != 0;
            pool->lock.Unlock();
            if (down) {
                break;
            }
            std::this_thread::yield();
        }
        EXPECT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), SDK_THREADPOOL_SHUTDOWN);
        EXPECT_EQ(sdk_threadpool_destroy(pool, 1), SDK_THREADPOOL_SHUTDOWN);
        openGate(gate);
    });
    EXPECT_EQ(sdk_threadpool_destroy(pool, 0), 0);
    opener.join();
    EXPECT_EQ(gate.ran, 1);  // only the task that was running
}

sdk_threadpool_counts_t countsOf(sdk_threadpool_t *pool)
{
    sdk_threadpool_counts_t counts{};
    EXPECT_EQ(sdk_threadpool_counts(pool, &counts), 0);
    return counts;
}

// Workers start with the tasks: none for an idle pool, one more whenever
// more tasks wait than idle workers take, never more than its size; the
// destruction joins them all.
TEST(ThreadPool, WorkersStartAsTasksCome)
{
    const ns_Velkit::ThreadTally before = ns_Velkit::threadTally();
    Gate gate;
    Gate *arg = &gate;
    sdk_threadpool_t *pool = sdk_threadpool_create(3, 16);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(countsOf(pool).started, 0);
    ASSERT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), 0);
    while (gate.ran < 1) {
        std::this_thread::yield();
    }
    EXPECT_EQ(countsOf(pool).started, 1);
    EXPECT_EQ(countsOf(pool).running, 1);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(sdk_threadpool_add(pool, blockingTask, &arg, sizeof(arg)), 0);
    }
    while (gate.started < 3) {
        std::this_thread::yield();
    }
    EXPECT_EQ(countsOf(pool).started, 3);
    EXPECT_EQ(countsOf(pool).running, 3);
    EXPECT_EQ(sdk_threadpool_counts(nullptr, nullptr), SDK_THREADPOOL_INVALID);
    openGate(gate);
    EXPECT_EQ(sdk_threadpool_destroy(pool, 1), 0);
    EXPECT_EQ(gate.ran, 6);
    const ns_Velkit::ThreadTally after = ns_Velkit::threadTally();
    EXPECT_EQ(after.udwStarted - before.udwStarted, 3u);
    EXPECT_EQ(after.udwJoined - before.udwJoined, 3u);
}

void recordValue(void *arg)
{
    auto *p = static_cast<std::pair<std::atomic<int> *, int> *>(arg);
    p->first->store(p->second);
}

TEST(ThreadPool, ArgumentIsCopiedAndBadArgumentsRefused)
{
    std::atomic<int> seen{0};
    sdk_threadpool_t *pool = sdk_threadpool_create(1, 4);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(sdk_threadpool_add(pool, nullptr, &seen, sizeof(seen)), SDK_THREADPOOL_INVALID);
    EXPECT_EQ(sdk_threadpool_add(nullptr, recordValue, &seen, sizeof(seen)), SDK_THREADPOOL_INVALID);
    std::pair<std::atomic<int> *, int> arg{&seen, 11};
    ASSERT_EQ(sdk_threadpool_add(pool, recordValue, &arg, sizeof(arg)), 0);
    arg.second = 99;  // the caller's block may change at once
    EXPECT_EQ(sdk_threadpool_destroy(pool, 1), 0);
    EXPECT_EQ(seen, 11);
    EXPECT_EQ(sdk_threadpool_destroy(nullptr, 0), SDK_THREADPOOL_INVALID);
    EXPECT_EQ(sdk_threadpool_free(nullptr), SDK_THREADPOOL_INVALID);
}

}  // namespace

namespace {

// Two workers held on the gate and a full queue of two: the pool takes no
// task until a worker is free.
struct FullPool {
    Gate gate;
    Gate *arg = &gate;
    sdk_threadpool_t *pool = sdk_threadpool_create(2, 2);

    FullPool()
    {
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(sdk_threadpool_add(pool, blockingTask, &arg, sizeof(arg)), 0);
        }
        while (gate.started < 2) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), 0);
        }
    }
    bool full()
    {
        pool->lock.Lock();
        bool bFull = pool->count == pool->queue_size;
        pool->lock.Unlock();
        return bFull;
    }
    // Until the producer sleeps for room.
    void awaitProducer()
    {
        while (countsOf(pool).producers_waiting < 1) {
            std::this_thread::yield();
        }
    }
};

TEST(ThreadPool, WaitingAddQueuesOnceAWorkerIsFree)
{
    FullPool full;
    ASSERT_NE(full.pool, nullptr);
    std::atomic<int> result{1};
    std::thread producer([&] { result = sdk_threadpool_add_wait(full.pool, countingTask, &full.arg, sizeof(full.arg), nullptr); });
    // The producer waits while every worker is held.
    full.awaitProducer();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(full.full());
    openGate(full.gate);
    producer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sdk_threadpool_destroy(full.pool, 1), 0);
    EXPECT_EQ(full.gate.ran, 5);  // nothing refused, nothing lost
}

TEST(ThreadPool, WaitingAddGivesUpWhenCancelledOrShutDown)
{
    struct Case {
        const char *name;
        bool bShutdown;
        int32_t expected;
    };
    const Case cases[] = {{"cancel flag and wake-up", false, SDK_THREADPOOL_QUEUE_FULL},
                          {"immediate shutdown", true, SDK_THREADPOOL_SHUTDOWN}};
    for (const Case &c : cases) {
        FullPool full;
        ASSERT_NE(full.pool, nullptr);
        std::atomic<bool> cancel{false};
        std::atomic<int> result{1};
        std::thread producer(
            [&] { result = sdk_threadpool_add_wait(full.pool, countingTask, &full.arg, sizeof(full.arg), &cancel); });
        full.awaitProducer();
        std::thread stopper;
        if (c.bShutdown) {
            stopper = std::thread([&] { EXPECT_EQ(sdk_threadpool_destroy(full.pool, 0), 0) << c.name; });
        } else {
            cancel = true;
            sdk_threadpool_wake_waiters(full.pool);
        }
        // The producer gives up while the workers are still held.
        while (result == 1) {
            std::this_thread::yield();
        }
        EXPECT_EQ(result, c.expected) << c.name;
        openGate(full.gate);
        producer.join();
        if (stopper.joinable()) {
            stopper.join();
        } else {
            EXPECT_EQ(sdk_threadpool_destroy(full.pool, 1), 0);
        }
        EXPECT_EQ(full.gate.ran, c.bShutdown ? 2 : 4) << c.name;  // the given-up task never ran
    }
}

// A worker held up by a long task does not keep a lone new task waiting
// while another worker sleeps.
TEST(ThreadPool, AHeldWorkerDoesNotHoldUpTheNextTask)
{
    Gate gate;
    Gate *arg = &gate;
    sdk_threadpool_t *pool = sdk_threadpool_create(2, 8);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(sdk_threadpool_add(pool, blockingTask, &arg, sizeof(arg)), 0);
    while (gate.started < 1) {
        std::this_thread::yield();
    }
    // Long enough for the held worker to count as held up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(sdk_threadpool_add(pool, countingTask, &arg, sizeof(arg)), 0);
    for (int i = 0; i < 2000 && gate.ran < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(gate.ran, 1);  // ran while the first is still held
    openGate(gate);
    EXPECT_EQ(sdk_threadpool_destroy(pool, 1), 0);
    EXPECT_EQ(gate.ran, 2);
}

// Where no thread may start, a task is queued only when a worker already
// exists to run it; a pool without one refuses it (-5) and the caller keeps
// it. Run in a child process whose thread creation the kernel refuses.
TEST(ThreadPool, ATaskNoWorkerCanRunIsRefused)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread checker ends a child of a threaded process that starts a thread";
#endif
    Gate gate;
    Gate *arg = &gate;
    sdk_threadpool_t *idle = sdk_threadpool_create(2, 4);
    sdk_threadpool_t *busy = sdk_threadpool_create(2, 4);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(busy, nullptr);
    ASSERT_EQ(sdk_threadpool_add(busy, blockingTask, &arg, sizeof(arg)), 0);
    while (gate.started < 1) {
        std::this_thread::yield();
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        struct sock_fprog prog = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) {
            _exit(2);
        }
        // The child has only this thread: the busy pool's worker stayed
        // behind, and the pool's books still count it.
        const int32_t dwIdle = sdk_threadpool_add(idle, countingTask, &arg, sizeof(arg));
        const int32_t dwBusy = sdk_threadpool_add(busy, countingTask, &arg, sizeof(arg));
        const bool bKept = idle->count == 0 && busy->count == 1;
        _exit(dwIdle == SDK_THREADPOOL_THREAD_FAILURE && dwBusy == 0 && bKept && gate.ran == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    openGate(gate);
    EXPECT_EQ(sdk_threadpool_destroy(busy, 1), 0);
    EXPECT_EQ(sdk_threadpool_destroy(idle, 1), 0);
}

}  // namespace
