#include "common/bp/sdk_threadpool.h"

#include <cstring>
#include <new>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"

using ns_Velkit::beginThread;

sdk_threadpool_t *sdk_threadpool_create(int32_t thread_count, int32_t queue_size)
{
    if (thread_count <= 0 || thread_count > kThreadPoolMaxThreads || queue_size <= 0 ||
        queue_size > kThreadPoolMaxQueue) {
        return nullptr;
    }
    sdk_threadpool_t *pool = KV_NEW(sdk_threadpool_t);
    if (pool == nullptr) {
        return nullptr;
    }
    pool->queue_size = queue_size;
    pool->threads = static_cast<pthread_t *>(KV_MALLOC(sizeof(pthread_t) * static_cast<uint32_t>(thread_count)));
    pool->queue = static_cast<sdk_threadpool_task_t *>(
        KV_MALLOC(sizeof(sdk_threadpool_task_t) * static_cast<uint32_t>(queue_size)));
    if (pool->lock.Init() != 0 || pool->notify.Init(&pool->lock) != 0 || pool->room.Init(&pool->lock) != 0 ||
        pool->threads == nullptr || pool->queue == nullptr) {
        sdk_threadpool_free(pool);
        return nullptr;
    }
    pool->thread_max = thread_count;
    return pool;
}

namespace {

// Under the pool lock: one more worker when the waiting tasks outnumber the
// idle workers and the pool may grow; false when one was due and could not
// be started.
bool growForTasks(sdk_threadpool_t *pool)
{
    if (pool->count <= pool->idle || pool->thread_count >= pool->thread_max) {
        return true;
    }
    if (beginThread(&pool->threads[pool->thread_count], &sdk_threadpool_thread, pool) != 0) {
        return false;
    }
    pool->thread_count++;
    pool->started++;
    return true;
}

// A task whose allocation fails is over, with a line in the log: the
// workers read what peers send, and no such failure ends the process.
void runTask(const sdk_threadpool_task_t &task)
{
    try {
        task.function(task.argument);
    } catch (const std::bad_alloc &) {
        KLOG_ERR("Thread pool task dropped, no memory for it");
    }
}

// How often the watching worker looks at the queue while others work.
constexpr uint32_t kWatchMs = 1;

int32_t addTask(sdk_threadpool_t *pool, void (*function)(void *), const void *argument, uint32_t size,
                const std::atomic<bool> *pbCancel, bool bWait)
{
    void *copy = nullptr;
    if (size > 0) {
        copy = KV_MALLOC(size);
        if (copy == nullptr) {
            return SDK_THREADPOOL_INVALID;
        }
        if (argument != nullptr) {
            std::memcpy(copy, argument, size);
        }
    }
    if (pool == nullptr || function == nullptr) {
        KV_FREE(copy);
        return SDK_THREADPOOL_INVALID;
    }
    if (pool->lock.Lock() != 0) {
        KV_FREE(copy);
        return SDK_THREADPOOL_LOCK_FAILURE;
    }
    // A producer that waits sleeps until a worker frees a slot; one that
    // gives up passes the wake-up on, so that no slot goes unnoticed.
    while (bWait && pool->count == pool->queue_size && pool->shutdown == 0 &&
           (pbCancel == nullptr || !pbCancel->load())) {
        pool->producers_waiting++;
        pool->room.Wait();
        pool->producers_waiting--;
    }
    int32_t err = 0;
    bool bQueued = false;
    if (bWait && pool->shutdown != 0) {
        err = SDK_THREADPOOL_SHUTDOWN;  // it waited for room and the pool went down
    } else if (pool->count == pool->queue_size) {
        err = SDK_THREADPOOL_QUEUE_FULL;
        if (bWait) {
            pool->room.WakeOne();
        }
    } else if (pool->shutdown != 0) {
        err = SDK_THREADPOOL_SHUTDOWN;
    } else {
        pool->queue[pool->tail].function = function;
        pool->queue[pool->tail].argument = copy;
        pool->tail = (pool->tail + 1) % pool->queue_size;
        pool->count++;
        if (!growForTasks(pool) && pool->thread_count == 0) {
            // No worker will ever run it: the task goes back.
            pool->tail = (pool->tail + pool->queue_size - 1) % pool->queue_size;
            pool->count--;
            KV_FREE(copy);
            err = SDK_THREADPOOL_THREAD_FAILURE;
        } else {
            // Workers at work take the next task as soon as theirs is done,
            // without a sleep and a wake-up in between: one is woken only
            // when the tasks waiting outnumber them, or when no sleeping
            // worker watches the queue in case those are held up.
            bQueued = pool->idle > 0 && (pool->count > pool->started - pool->idle || pool->watching == 0);
        }
    }
    if (err == SDK_THREADPOOL_QUEUE_FULL || err == SDK_THREADPOOL_SHUTDOWN) {
        KV_FREE(copy);
    }
    // A queued task runs and frees its copy: whatever the unlock or the
    // wake-up answer, the caller is told it was queued, so that it does not
    // take back what the task still owns. The worker is woken once the lock
    // is free, so that it does not wake only to wait for it.
    (void)pool->lock.Unlock();
    if (bQueued) {
        (void)pool->notify.WakeOne();
    }
    return err;
}

}  // namespace

int32_t sdk_threadpool_add(sdk_threadpool_t *pool, void (*function)(void *), const void *argument, uint32_t size)
{
    return addTask(pool, function, argument, size, nullptr, false);
}

int32_t sdk_threadpool_add_wait(sdk_threadpool_t *pool, void (*function)(void *), const void *argument,
                                uint32_t size, const std::atomic<bool> *pbCancel)
{
    return addTask(pool, function, argument, size, pbCancel, true);
}

void sdk_threadpool_wake_waiters(sdk_threadpool_t *pool)
{
    if (pool == nullptr || pool->lock.Lock() != 0) {
        return;
    }
    pool->room.WakeAll();
    pool->lock.Unlock();
}

void *sdk_threadpool_thread(void *arg)
{
    auto *pool = static_cast<sdk_threadpool_t *>(arg);
    for (;;) {
        pool->lock.Lock();
        bool bWatching = false;
        while (pool->count == 0 && pool->shutdown == 0) {
            // While other workers are at work, one sleeper watches: it looks
            // at the queue every kWatchMs, so that a task queued behind a
            // worker held up by a long task does not wait for it.
            const bool bOthersAtWork = pool->started - pool->idle > 1;
            if (!bWatching && bOthersAtWork && pool->watching == 0) {
                pool->watching = 1;
                bWatching = true;
            } else if (bWatching && !bOthersAtWork) {
                pool->watching = 0;
                bWatching = false;
            }
            pool->idle++;
            if (bWatching) {
                pool->notify.WaitTimeout(kWatchMs);
            } else {
                pool->notify.Wait();
            }
            pool->idle--;
        }
        if (bWatching) {
            pool->watching = 0;
        }
        if (pool->shutdown == SDK_THREADPOOL_IMMEDIATE_SHUTDOWN ||
            (pool->shutdown == SDK_THREADPOOL_GRACEFUL_SHUTDOWN && pool->count == 0)) {
            break;
        }
        sdk_threadpool_task_t task = pool->queue[pool->head];
        pool->head = (pool->head + 1) % pool->queue_size;
        pool->count--;
        pool->room.WakeOne();
        pool->lock.Unlock();

        runTask(task);
        KV_FREE(task.argument);
    }
    pool->started--;
    pool->lock.Unlock();
    return nullptr;
}

int32_t sdk_threadpool_destroy(sdk_threadpool_t *pool, int32_t flags)
{
    if (pool == nullptr) {
        return SDK_THREADPOOL_INVALID;
    }
    if (pool->lock.Lock() != 0) {
        return SDK_THREADPOOL_LOCK_FAILURE;
    }
    if (pool->shutdown != 0) {
        pool->lock.Unlock();
        return SDK_THREADPOOL_SHUTDOWN;
    }
    pool->shutdown = (flags & 1) ? SDK_THREADPOOL_GRACEFUL_SHUTDOWN : SDK_THREADPOOL_IMMEDIATE_SHUTDOWN;
    int32_t err = 0;
    (void)pool->room.WakeAll();  // waiting producers give up
    if (pool->notify.WakeAll() != 0 || pool->lock.Unlock() != 0) {
        err = SDK_THREADPOOL_LOCK_FAILURE;
    }
    pool->lock.Lock();
    int32_t threads = pool->thread_count;
    pool->lock.Unlock();
    for (int32_t i = 0; i < threads; ++i) {
        if (ns_Velkit::joinThread(pool->threads[i]) != 0) {
            err = SDK_THREADPOOL_THREAD_FAILURE;
        }
    }
    if (err == 0) {
        // Tasks an immediate shutdown left unrun still own their argument copies.
        while (pool->count > 0) {
            KV_FREE(pool->queue[pool->head].argument);
            pool->head = (pool->head + 1) % pool->queue_size;
            pool->count--;
        }
        err = sdk_threadpool_free(pool);
    }
    return err;
}

int32_t sdk_threadpool_counts(sdk_threadpool_t *pool, sdk_threadpool_counts_t *out)
{
    if (pool == nullptr || out == nullptr) {
        return SDK_THREADPOOL_INVALID;
    }
    if (pool->lock.Lock() != 0) {
        return SDK_THREADPOOL_LOCK_FAILURE;
    }
    out->started = pool->thread_count;
    out->running = pool->started;
    out->producers_waiting = pool->producers_waiting;
    pool->lock.Unlock();
    return 0;
}

int32_t sdk_threadpool_free(sdk_threadpool_t *pool)
{
    if (pool == nullptr || pool->started > 0) {
        return SDK_THREADPOOL_INVALID;
    }
    KV_FREE(pool->threads);
    KV_FREE(pool->queue);
    pool->notify.Destroy();
    pool->room.Destroy();
    pool->lock.Destroy();
    KV_DELETE(pool);
    return 0;
}
