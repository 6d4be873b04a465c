// The report threads: the application's alarm and event callbacks are
// called here, never on a thread that receives traffic.
//
// A receiver parses a message into a record and pushes it onto the queue of
// the report thread of its kind; the thread takes the records first in,
// first out, one at a time, calls the application and frees what the record
// owns. A kind is one class: CReportThread for the loop, a CReportQueue of
// its records, and CThreadSingleton for the one instance of the process,
// made by the export that installs the kind's callback and ended by the
// clean-up. The queues are bounded in records and, all together, in bytes:
// a callback that does not return costs at most that much memory.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "common/bp/log_limit.h"
#include "common/bp/velkit_def.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/StoppableThread.h"

namespace ns_Velkit {

// A record owned by a queue: a tracked allocation, freed with its deleter.
template <typename T>
struct TrackedDelete {
    void operator()(T *p) const { KV_DELETE(p); }
};
template <typename T>
using TrackedPtr = std::unique_ptr<T, TrackedDelete<T>>;

// A zero-filled record, or null when memory runs out.
template <typename T>
TrackedPtr<T> newRecord()
{
    return TrackedPtr<T>(KV_NEW(T));
}

// What the report queues may hold: each queue at most kReportQueueCeiling
// records and a quarter of the byte bound, all of them together at most the
// byte bound (256 MiB unless a test lowers it), a record counted with
// everything its making allocated (reportRecordWeight). A push past any of
// them is dropped with a log line, at most one a second for each queue with
// the count dropped since the last: a callback that does not return holds up
// its own kind, and the others keep room.
constexpr uint32_t kReportQueueCeiling = 10000;
constexpr uint64_t kReportQueueBytes = 256ull << 20;

namespace report_budget {
// Takes the bytes from what is left: false, taking nothing, when they do
// not fit.
bool take(uint64_t ullBytes);
void give(uint64_t ullBytes);
uint64_t held();
uint64_t bound();
// What one queue may hold.
inline uint64_t share()
{
    return bound() / 4;
}
void setBound(uint64_t ullBytes);
}  // namespace report_budget

// A message begins on the calling thread: what the thread allocates from now
// on until its next push weighs on the record that push queues.
void beginReportRecord();
// What the record the calling thread pushes now weighs (at least its own
// size); the next record begins.
uint64_t reportRecordWeight(size_t udwRecordSize);

// What a push did.
enum class Queued { No, Yes, First };  // First: the queue was empty, its thread may be asleep

// First in, first out, under its own lock: counting takes the read side,
// pushing and popping the write side. Nothing else is done under the lock.
template <typename Entry>
class CReportQueue {
public:
    // pszPusher names what pushes onto it in the line of a dropped push.
    explicit CReportQueue(const char *pszPusher) : m_pszPusher(pszPusher) {}
    ~CReportQueue()
    {
        for (const Held &held : m_entries) {
            report_budget::give(held.ullWeight);
        }
    }
    CReportQueue(const CReportQueue &) = delete;
    CReportQueue &operator=(const CReportQueue &) = delete;

    // Takes the record unless the queue holds its ceiling of records or the
    // record does not fit the bytes the queue, or every queue together, may
    // hold: then the loss is logged and the record stays with the caller,
    // who frees what it owns.
    Queued push(TrackedPtr<Entry> &pEntry)
    {
        const uint64_t ullWeight = reportRecordWeight(sizeof(Entry));
        const uint64_t ullShare = report_budget::share();
        uint32_t udwQueued = 0;
        uint64_t ullQueued = 0;
        {
            RWLockWriteGuard guard(m_lock);
            udwQueued = static_cast<uint32_t>(m_entries.size());
            ullQueued = m_ullBytes;
            const bool bRoom = udwQueued < kReportQueueCeiling && ullWeight <= ullShare - std::min(ullQueued, ullShare);
            if (bRoom && report_budget::take(ullWeight)) {
                m_entries.push_back(Held{std::move(pEntry), ullWeight});
                m_ullBytes += ullWeight;
                return udwQueued == 0 ? Queued::First : Queued::Yes;
            }
        }
        KLOG_LIMITED(m_lostLog, nullptr, LOG_LEVEL_WAR,
                     "lost %s data, num:%u, ReportListNum:%u, record bytes:%llu, queued bytes:%llu of %llu, "
                     "all queues:%llu of %llu",
                     m_pszPusher, kReportQueueCeiling, udwQueued, static_cast<unsigned long long>(ullWeight),
                     static_cast<unsigned long long>(ullQueued), static_cast<unsigned long long>(ullShare),
                     static_cast<unsigned long long>(report_budget::held()),
                     static_cast<unsigned long long>(report_budget::bound()));
        return Queued::No;
    }
    // The front record, or null when the queue is empty.
    TrackedPtr<Entry> pop()
    {
        Held held;
        {
            RWLockWriteGuard guard(m_lock);
            if (m_entries.empty()) {
                return nullptr;
            }
            held = std::move(m_entries.front());
            m_entries.pop_front();
            m_ullBytes -= held.ullWeight;
        }
        report_budget::give(held.ullWeight);
        return std::move(held.pEntry);
    }
    uint32_t size()
    {
        RWLockReadGuard guard(m_lock);
        return static_cast<uint32_t>(m_entries.size());
    }

    // The front record through deliver(record), then what it owns freed
    // with Entry::release: true when there was one.
    template <typename Deliver>
    bool deliverFront(Deliver &&deliver)
    {
        TrackedPtr<Entry> pEntry = pop();
        if (!pEntry) {
            return false;
        }
        deliver(*pEntry);
        Entry::release(*pEntry);
        return true;
    }
    bool deliverFront()
    {
        return deliverFront([](Entry &stEntry) { Entry::deliver(stEntry); });
    }
    // Records never delivered: what they own is freed.
    void releaseAll()
    {
        while (TrackedPtr<Entry> pEntry = pop()) {
            Entry::release(*pEntry);
        }
    }

private:
    struct Held {
        TrackedPtr<Entry> pEntry;
        uint64_t ullWeight = 0;
    };

    const char *m_pszPusher;
    CLogLimit m_lostLog{std::chrono::seconds(1), 1};
    RWLock m_lock;
    std::deque<Held> m_entries;
    uint64_t m_ullBytes = 0;  // what the entries weigh
};

// How a loop paces itself. By default it delivers while records wait and
// waits at most 50 ms (or until a push) when none does.
struct ReportPacing {
    uint32_t udwBatch = 0;        // records per pass; 0 until the queue is empty
    bool bWaitAfterPass = false;  // also wait after a pass that delivered, whatever is pushed
    uint32_t udwIdleMs = 50;
};

class CReportThread : public CStoppableThread {
public:
    explicit CReportThread(const ReportPacing &stPacing = ReportPacing()) : m_stPacing(stPacing) {}

    // A push calls it, so that a record never waits for the idle wait to end.
    void wakeUp() { Wake(); }

    // A record into one of the thread's queues: 0, or -1 for a missing
    // record or handle or a queue that takes no more (what the record owns
    // is freed).
    template <typename Record>
    int32_t pushTo(CReportQueue<Record> &queue, TrackedPtr<Record> pRecord)
    {
        if (!pRecord) {
            return -1;
        }
        const Queued enQueued = pRecord->lpUserID != nullptr ? queue.push(pRecord) : Queued::No;
        if (enQueued == Queued::No) {
            Record::release(*pRecord);
            return -1;
        }
        // A thread with records waiting takes the next one without a
        // wake-up: it sleeps only once its queue is empty.
        if (enQueued == Queued::First) {
            wakeUp();
        }
        return 0;
    }

protected:
    // Takes one record, calls the application and frees what the record
    // owns: true when it delivered one.
    virtual bool deliverOne() = 0;

private:
    int32_t Run() final;
    void paceWait();

    ReportPacing m_stPacing;
};

// A report thread over one queue of records. Record gives the kind its own
// part: a non-null lpUserID, static void deliver(Record &) (calls the
// application) and static void release(Record &) (frees what the record
// owns; run after delivery and for records never delivered).
template <typename Record>
class CQueuedReportThread : public CReportThread {
public:
    // pszPusher: as the queue's (CReportQueue).
    explicit CQueuedReportThread(const char *pszPusher, const ReportPacing &stPacing = ReportPacing())
        : CReportThread(stPacing), m_queue(pszPusher)
    {
    }
    ~CQueuedReportThread() override
    {
        Stop();
        // Records still queued are not delivered.
        m_queue.releaseAll();
    }

    void shutdown() { Stop(); }

    // 0 queued; -1 for a missing record or handle or a full queue (what the
    // record owns is freed).
    int32_t push(TrackedPtr<Record> pRecord) { return pushTo(m_queue, std::move(pRecord)); }
    uint32_t getListSize() { return m_queue.size(); }

protected:
    bool deliverOne() override { return m_queue.deliverFront(); }
    CReportQueue<Record> &queue() { return m_queue; }

private:
    CReportQueue<Record> m_queue;
};

// The one instance of a thread class: made on first need with T::create()
// (which answers a started object, or null after logging why), ended by
// ReleaseInstance with T's shutdown(). Uses of the instance from other
// threads go through withInstance, under the read side of the class's lock,
// so that a release never deletes an object that another thread is using.
// The release takes the instance out under that lock and stops it after
// letting go of the lock: a use on another thread never waits for a stop,
// and finds no instance from then on.
template <typename T>
class CThreadSingleton {
public:
    // The running instance, or null when it could not be made.
    static T *GetInstance()
    {
        T *p = s_pInstance.load(std::memory_order_acquire);
        if (p != nullptr) {
            return p;
        }
        std::unique_lock<std::shared_mutex> lock(s_lock);
        p = s_pInstance.load(std::memory_order_relaxed);
        if (p == nullptr) {
            p = T::create();
            s_pInstance.store(p, std::memory_order_release);
        }
        return p;
    }

    // Always 1; nothing to do without an instance. Asked from one of the
    // instance's own threads (its callback), the release does not wait for
    // that thread, which frees the instance once its callback has returned.
    static int32_t ReleaseInstance()
    {
        T *p = nullptr;
        {
            std::unique_lock<std::shared_mutex> lock(s_lock);
            p = s_pInstance.exchange(nullptr, std::memory_order_acq_rel);
        }
        if (p != nullptr) {
            p->shutdown();
            deleteStopped(p);
        }
        return 1;
    }

    static bool exists() { return s_pInstance.load(std::memory_order_acquire) != nullptr; }

    // fn(instance) while no release can run; udwAbsent without an instance.
    template <typename Fn, typename R>
    static R withInstance(Fn &&fn, R absent)
    {
        std::shared_lock<std::shared_mutex> lock(s_lock);
        T *p = s_pInstance.load(std::memory_order_acquire);
        return p != nullptr ? fn(*p) : absent;
    }

private:
    static inline std::atomic<T *> s_pInstance{nullptr};
    static inline std::shared_mutex s_lock;
};

// T::create() for a report thread: a new T, started; null after logging the
// class's start-failure text.
template <typename T>
T *createStartedThread(const char *pszStartFailText)
{
    T *p = KV_NEW(T);
    if (p == nullptr || p->StartLoop() != 0) {
        KLOG_ERR("%s", pszStartFailText);
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

}  // namespace ns_Velkit
