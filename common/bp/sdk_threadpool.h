// A fixed pool of worker threads fed from a bounded ring of tasks. The pool
// copies each task's argument block when it is queued and frees the copy
// after the task ran, so the caller may reuse its block at once.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "common/bp/jthread.h"

enum {
    SDK_THREADPOOL_INVALID = -1,
    SDK_THREADPOOL_LOCK_FAILURE = -2,
    SDK_THREADPOOL_QUEUE_FULL = -3,
    SDK_THREADPOOL_SHUTDOWN = -4,
    SDK_THREADPOOL_THREAD_FAILURE = -5,
};

enum {
    SDK_THREADPOOL_IMMEDIATE_SHUTDOWN = 1,
    SDK_THREADPOOL_GRACEFUL_SHUTDOWN = 2,
};

constexpr int32_t kThreadPoolMaxThreads = 64;
constexpr int32_t kThreadPoolMaxQueue = 65536;

struct sdk_threadpool_task_t {
    void (*function)(void *);
    void *argument;
};

struct sdk_threadpool_t {
    ns_Velkit::JMutex lock;
    ns_Velkit::JCondition notify;
    ns_Velkit::JCondition room;  // producers that wait for a free slot sleep on it
    pthread_t *threads = nullptr;
    sdk_threadpool_task_t *queue = nullptr;
    int32_t thread_count = 0;
    int32_t queue_size = 0;
    int32_t head = 0;
    int32_t tail = 0;
    int32_t count = 0;
    int32_t shutdown = 0;
    int32_t started = 0;
    // Workers start as tasks come, one whenever more tasks wait than idle
    // workers can take, up to thread_max: a pool nobody uses runs no thread.
    int32_t thread_max = 0;
    int32_t idle = 0;       // workers asleep, waiting for a task
    int32_t watching = 0;   // 1 while a sleeping worker looks at the queue now and then
    int32_t producers_waiting = 0;  // callers of sdk_threadpool_add_wait asleep for room
};

// What the pool's workers did so far, read under the pool lock. The
// destruction joins them through ns_Velkit::joinThread, which counts it in
// ns_Velkit::threadTally().
struct sdk_threadpool_counts_t {
    int32_t started;  // workers created
    int32_t running;  // of them, not yet out of their loop
    int32_t producers_waiting;  // callers of sdk_threadpool_add_wait asleep for room
};

sdk_threadpool_t *sdk_threadpool_create(int32_t thread_count, int32_t queue_size);
// 0 when the task is queued: it runs. Otherwise it is not, and the code says
// why: -1 bad arguments or no memory, -2 lock, -3 queue full, -4 shut down,
// -5 no worker could be started for it.
int32_t sdk_threadpool_add(sdk_threadpool_t *pool, void (*function)(void *), const void *argument, uint32_t size);
// The same, but a full queue is waited out instead of refused: the caller
// sleeps until a worker takes a task and the new one fits. It gives up only
// when the pool shuts down (-4) or when *pbCancel is true once woken by
// sdk_threadpool_wake_waiters (-3). So a producer that must not lose its
// task is slowed down to the pace of the workers.
int32_t sdk_threadpool_add_wait(sdk_threadpool_t *pool, void (*function)(void *), const void *argument,
                                uint32_t size, const std::atomic<bool> *pbCancel);
// Wakes every producer waiting for room, so that one whose cancel flag is
// set gives up.
void sdk_threadpool_wake_waiters(sdk_threadpool_t *pool);
// flags bit 0 set: graceful (queued tasks still run); clear: immediate.
int32_t sdk_threadpool_destroy(sdk_threadpool_t *pool, int32_t flags);
// -1 for a null pool or out, -2 lock; else 0 and *out filled.
int32_t sdk_threadpool_counts(sdk_threadpool_t *pool, sdk_threadpool_counts_t *out);
int32_t sdk_threadpool_free(sdk_threadpool_t *pool);
void *sdk_threadpool_thread(void *pool);
