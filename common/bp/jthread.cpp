/*
 * Wraps POSIX threads, mutexes and conditions, and keeps process-wide counts of the threads
 * started, ended and joined. A JThread run and a beginThread thread both go through createThread,
 * which prepares the new thread before it hands control to the given entry. m_runningMutex guards
 * the flags of a JThread; a separate RunState, shared with the thread, tells Kill and WaitEnded
 * when the run is over and tells the run whether it may still touch the object. Where both locks
 * are held, the run's mutex is taken first and m_runningMutex second.
 */
#include "common/bp/jthread.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "common/bp/log_writer.h"
#include "common/bp/xml_text.h"

namespace ns_Velkit {

namespace {
std::atomic<uint64_t> g_udwThreadsStarted{0};
std::atomic<uint64_t> g_udwThreadsEnded{0};
std::atomic<uint64_t> g_udwThreadsJoined{0};

// Start, Kill and joinThread all reap through here; a join that fails leaves the count as it was.
int joinCounted(pthread_t handle)
{
    int rc = pthread_join(handle, nullptr);
    if (rc == 0) {
        ++g_udwThreadsJoined;
    }
    return rc;
}
}  // namespace

ThreadTally threadTally()
{
    ThreadTally tally;
    // Joined before ended before started: a thread counted in a later one
    // is always counted in the earlier ones as well.
    tally.udwJoined = g_udwThreadsJoined.load();
    // The three loads are not one snapshot. Read the other way round, a thread that started and
    // ended between two loads could show as ended but not as started.
    tally.udwEnded = g_udwThreadsEnded.load();
    tally.udwStarted = g_udwThreadsStarted.load();
    return tally;
}

// ---------------------------------------------------------------- JMutex

JMutex::~JMutex()
{
    if (m_bInit) {
        pthread_mutex_destroy(&m_mutex);
    }
}

int32_t JMutex::Init()
{
    if (m_bInit) {
        return -1;
    }
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // The thread that holds the lock may lock it again, and must then unlock it once for each
    // lock.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    int rc = pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0) {
        return -1;
    }
    m_bInit = true;
    return 0;
}

int32_t JMutex::Destroy()
{
    if (!m_bInit) {
        return -2;
    }
    pthread_mutex_destroy(&m_mutex);
    m_bInit = false;
    return 0;
}

int32_t JMutex::Lock()
{
    if (!m_bInit) {
        return -2;
    }
    pthread_mutex_lock(&m_mutex);
    return 0;
}

// False means either not initialised or held by another thread. The owner itself succeeds, as the
// mutex is recursive, and then owes one more Unlock.
bool JMutex::TryLock()
{
    if (!m_bInit) {
        return false;
    }
    return pthread_mutex_trylock(&m_mutex) == 0;
}

int32_t JMutex::Unlock()
{
    if (!m_bInit) {
        return -2;
    }
    pthread_mutex_unlock(&m_mutex);
    return 0;
}

// ------------------------------------------------------------ JCondition

JCondition::~JCondition()
{
    if (m_bInit) {
        pthread_cond_destroy(&m_cond);
    }
}

int32_t JCondition::Init(JMutex *pMutex)
{
    if (m_bInit) {
        return -1;
    }
    if (pMutex == nullptr || !pMutex->IsInitialized()) {
        return -3;
    }
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    // Must be the clock that WaitTimeout reads: against the default realtime clock its monotonic
    // deadline would mean another moment, and a step of the wall clock would move it.
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    int rc = pthread_cond_init(&m_cond, &attr);
    pthread_condattr_destroy(&attr);
    if (rc != 0) {
        return -1;
    }
    // Borrowed, not owned: the mutex has to outlive the condition's use.
    m_pMutex = pMutex;
    m_bInit = true;
    return 0;
}

int32_t JCondition::Destroy()
{
    if (m_bInit) {
        pthread_cond_destroy(&m_cond);
    }
    m_bInit = false;
    m_pMutex = nullptr;
    return 0;
}

// The result is 0 whether the wait was woken or the condition was not initialised, and POSIX
// allows a wake without a signal, so the caller has to look at its own state again.
int32_t JCondition::Wait()
{
    if (m_bInit) {
        pthread_cond_wait(&m_cond, m_pMutex->native());
    }
    return 0;
}

int32_t JCondition::WaitTimeout(uint32_t udwMs)
{
    if (!m_bInit) {
        return 0;
    }
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += udwMs / 1000;
    ts.tv_nsec += static_cast<long>(udwMs % 1000) * 1000000L;
    // 1,500 ms asked for at 10.7 s gives 11 s and 1,200,000,000 ns, which becomes 12 s and
    // 200,000,000 ns. Both parts added are below one second, so one carry is enough; without it
    // pthread_cond_timedwait would refuse the time with EINVAL.
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    pthread_cond_timedwait(&m_cond, m_pMutex->native(), &ts);
    return 0;
}

int32_t JCondition::WakeAll()
{
    if (m_bInit) {
        pthread_cond_broadcast(&m_cond);
    }
    return 0;
}

int32_t JCondition::WakeOne()
{
    if (m_bInit) {
        pthread_cond_signal(&m_cond);
    }
    return 0;
}

// --------------------------------------------------------------- JThread

// One run of a thread. The thread holds its own reference, so a run that was
// abandoned by Kill() never touches the JThread object again.
struct JThread::RunState {
    std::mutex mutex;
    std::condition_variable finishedCv;
    // Set by the thread as its last step, under mutex; an abandoned run leaves it false.
    bool finished = false;
    // Decided by Kill under mutex. Once true, the object may be gone or already on another run.
    bool abandoned = false;
};

namespace {
// The run travels as a void pointer because RunState is private to JThread and cannot be named
// here; threadEntry casts it back.
struct ThreadStart {
    JThread *self;
    std::shared_ptr<void> run;
};
}  // namespace

std::atomic<uint32_t> JThread::s_udwKillBoundMs{JThread::kKillBoundMs};

JThread::JThread() = default;

// The subclass's members are already destroyed here, so a subclass whose Thread() uses them has to
// call Kill() in its own destructor. The condition is destroyed before the mutex it is bound to.
JThread::~JThread()
{
    Kill();
    m_condition.Destroy();
    m_runningMutex.Destroy();
}

int32_t JThread::Start()
{
    // The mutex and the condition are made on the first start and kept for later ones. The other
    // methods read m_bMutexesReady to know whether there is a lock to take.
    if (!m_bMutexesReady) {
        if (!m_runningMutex.IsInitialized() && m_runningMutex.Init() != 0) {
            return -1;
        }
        m_bMutexesReady = true;
    }
    if (!m_bConditionReady) {
        if (!m_condition.IsInitialized() && m_condition.Init(&m_runningMutex) != 0) {
            return -1;
        }
        m_bConditionReady = true;
    }

    JMutexAutoLock lock(m_runningMutex);
    // A run told to end has m_bRunning cleared at once but holds the gate until Thread() has
    // returned, so a Start soon after AskToEnd gives -5.
    if (m_bRunning || m_bGateTaken) {
        return -5;
    }
    // Joining with m_runningMutex held does not deadlock: the gate is free, and giving it back was
    // the old run's last use of that mutex.
    if (m_bHasHandle) {
        // The previous run returned by itself; reap its thread.
        joinCounted(m_hThread);
        m_bHasHandle = false;
    }
    m_bGateTaken = true;
    m_bRunning = true;

    auto run = std::make_shared<RunState>();
    auto *start = new ThreadStart{this, run};
    ++g_udwThreadsStarted;  // before it can end
    // The new thread first takes m_runningMutex, which is held here, so Thread() cannot begin
    // before the handle and the run are stored below.
    if (createThread(&m_hThread, nullptr, &JThread::threadEntry, start) != 0) {
        --g_udwThreadsStarted;
        // createThread frees only its own wrapper when it fails, so this one still belongs to
        // Start.
        delete start;
        m_bRunning = false;
        m_bGateTaken = false;
        return -2;
    }
    m_bHasHandle = true;
    m_pRun = run;
    return 0;
}

void *JThread::threadEntry(void *pArg)
{
    auto *start = static_cast<ThreadStart *>(pArg);
    JThread *self = start->self;
    std::shared_ptr<RunState> run = std::static_pointer_cast<RunState>(start->run);
    delete start;

    {
        JMutexAutoLock lock(self->m_runningMutex);
        self->m_udwThreadId = static_cast<uint32_t>(syscall(SYS_gettid));
    }
    int32_t ret = self->Thread();

    // Held until the return, so that Kill either finds the run finished or marks it abandoned
    // before the object is touched below, and cannot decide in between.
    std::lock_guard<std::mutex> runLock(run->mutex);
    // Counted before the test below, so that a detached run is counted as ended too.
    ++g_udwThreadsEnded;
    if (run->abandoned) {
        return nullptr;  // the object has moved on without this run
    }
    {
        JMutexAutoLock lock(self->m_runningMutex);
        self->m_bRunning = false;
        self->m_dwReturnValue = ret;
        self->m_bGateTaken = false;
    }
    run->finished = true;
    run->finishedCv.notify_all();
    return nullptr;
}

// Takes the handle and the run out of the object under the lock, so that of two calls only one
// joins the thread. It then waits, joins or detaches, and resets the state for the next Start.
// m_runningMutex is free during the wait, because the ending thread needs it to report its result.
int32_t JThread::Kill()
{
    if (!m_bMutexesReady) {
        return 0;  // never started
    }
    std::shared_ptr<RunState> run;
    bool wasRunning = false;
    bool hadHandle = false;
    pthread_t handle{};
    uint32_t udwThreadId = 0;
    {
        JMutexAutoLock lock(m_runningMutex);
        if (m_bRunning) {
            m_bRunning = false;
            wasRunning = true;
            m_condition.WakeAll();
        }
        run = m_pRun;
        hadHandle = m_bHasHandle;
        handle = m_hThread;
        udwThreadId = m_udwThreadId;
        m_bHasHandle = false;
        m_pRun.reset();
    }

    // Stopped from inside its own run (a callback on it): the thread cannot
    // wait for itself, so the run goes on to its end without the object.
    const bool ownThread = hadHandle && pthread_equal(handle, pthread_self()) != 0;
    bool abandoned = false;
    if (run && (ownThread || wasRunning)) {
        std::unique_lock<std::mutex> runLock(run->mutex);
        auto ended = [&] { return run->finished; };
        if (ownThread) {
            abandoned = !run->finished;
        } else if (!run->finishedCv.wait_for(runLock, std::chrono::milliseconds(kKillGraceMs), ended)) {
            // With the default bound the first wait is 100 ms and the second 30,000 - 100 = 29,900
            // ms. The maximum keeps the subtraction below from wrapping: a bound of 50 counts as
            // 100 and leaves a second wait of 0.
            const uint32_t udwBoundMs = std::max(s_udwKillBoundMs.load(), kKillGraceMs);
            KLOG_WAR("Thread %u has not ended %u ms after its stop request, waiting up to %u ms", udwThreadId,
                     kKillGraceMs, udwBoundMs);
            abandoned = !run->finishedCv.wait_for(runLock, std::chrono::milliseconds(udwBoundMs - kKillGraceMs),
                                                  ended);
            if (abandoned) {
                KLOG_ERR("Thread %u has not ended %u ms after its stop request, detached", udwThreadId, udwBoundMs);
            }
        }
        // Still under the run's mutex since the wait, so the run cannot finish between the
        // decision and this mark.
        run->abandoned = abandoned;
    }
    if (hadHandle) {
        // A thread that stopped itself (its running flag already cleared)
        // is joined however long it takes, unless this is that thread.
        if (abandoned || ownThread) {
            pthread_detach(handle);
        } else {
            joinCounted(handle);
        }
    }

    JMutexAutoLock lock(m_runningMutex);
    // The result is dropped as well: a caller who wants it has to read GetReturnValue() before
    // Kill().
    m_dwReturnValue = 0;
    m_bRunning = false;
    m_bGateTaken = false;
    m_udwThreadId = 0;
    return 0;
}

// The local copy keeps the run's state alive if Kill resets m_pRun meanwhile. Not for use from
// inside the run, which would wait for its own end.
void JThread::WaitEnded()
{
    if (!m_bMutexesReady) {
        return;  // never started
    }
    std::shared_ptr<RunState> run;
    {
        JMutexAutoLock lock(m_runningMutex);
        run = m_pRun;
    }
    if (run) {
        std::unique_lock<std::mutex> runLock(run->mutex);
        run->finishedCv.wait(runLock, [&] { return run->finished; });
    }
}

bool JThread::IsRunning()
{
    if (!m_bMutexesReady) {
        return false;
    }
    JMutexAutoLock lock(m_runningMutex);
    return m_bRunning;
}

// 0 also stands for a thread never started, still running or reset by Kill, so it does not by
// itself prove that Thread() returned 0.
int32_t JThread::GetReturnValue()
{
    if (!m_bMutexesReady) {
        return 0;
    }
    JMutexAutoLock lock(m_runningMutex);
    return m_bRunning ? 0 : m_dwReturnValue;
}

// Waits once, not in a loop, so Thread() has to look at its work and at IsRunning() again after
// each return.
void JThread::Wait()
{
    JMutexAutoLock lock(m_runningMutex);
    // A stop request that came before the wait must not be slept through.
    if (m_bRunning) {
        m_condition.Wait();
    }
}

// Does not tell a timeout from a wake. After a stop request it returns at once, so a loop around
// it that ignores IsRunning() would spin.
void JThread::TimedWait(uint32_t udwMs)
{
    JMutexAutoLock lock(m_runningMutex);
    if (m_bRunning) {
        m_condition.WaitTimeout(udwMs);
    }
}

// A wake is not remembered: if the thread is not waiting, nothing happens. New work has to be
// stored where the thread looks before it sleeps.
void JThread::Wake()
{
    if (!m_bMutexesReady) {
        return;
    }
    JMutexAutoLock lock(m_runningMutex);
    m_condition.WakeAll();
}

void JThread::AskToEnd()
{
    if (!m_bMutexesReady) {
        return;
    }
    JMutexAutoLock lock(m_runningMutex);
    m_bRunning = false;
    m_condition.WakeAll();
}

// ----------------------------------------------------------- beginThread

size_t beginThreadStackSize()
{
    size_t size = 32768;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    size = 1024 * 1024;  // sanitizers need far more stack per frame
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    size = 1024 * 1024;
#endif
#endif
    // pthread_attr_setstacksize refuses a size below the platform's minimum, so a minimum above
    // 32,768 wins.
    return std::max<size_t>(size, static_cast<size_t>(PTHREAD_STACK_MIN));
}

void prepareLibraryThread()
{
    prepareXmlThread();
}

namespace {
// What a new thread is to run, handed to it on the heap.
struct EntryStart {
    void *(*entry)(void *);
    void *pArg;

    // Runs the start p points to, which it frees first.
    static void *run(void *p)
    {
        // Copied out and freed before the call, so the start does not leak even if entry leaves
        // through pthread_exit.
        EntryStart start = *static_cast<EntryStart *>(p);
        delete static_cast<EntryStart *>(p);
        return start.entry(start.pArg);
    }
};

void *begunEntry(void *pStart)
{
    void *pRet = EntryStart::run(pStart);
    ++g_udwThreadsEnded;
    return pRet;
}

void *preparedEntry(void *pStart)
{
    prepareLibraryThread();
    return EntryStart::run(pStart);
}
}  // namespace

// When this fails, pArg has not been used and remains the caller's to free.
int32_t createThread(pthread_t *pHandle, const pthread_attr_t *pAttr, void *(*entry)(void *), void *pArg)
{
    auto *start = new (std::nothrow) EntryStart{entry, pArg};
    if (start == nullptr) {
        return -1;
    }
    if (pthread_create(pHandle, pAttr, &preparedEntry, start) != 0) {
        delete start;
        return -1;
    }
    return 0;
}

int32_t beginThread(pthread_t *pHandle, void *(*entry)(void *), void *pArg)
{
    if (pHandle == nullptr || entry == nullptr) {
        return -1;
    }
    auto *start = new (std::nothrow) EntryStart{entry, pArg};
    if (start == nullptr) {
        return -1;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, beginThreadStackSize());
    ++g_udwThreadsStarted;  // before it can end
    // Two starts are nested: createThread's own holds begunEntry, whose argument is the start made
    // here with the caller's entry. The new thread thus runs preparedEntry, prepareLibraryThread,
    // begunEntry and then entry.
    int rc = createThread(pHandle, &attr, &begunEntry, start);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        --g_udwThreadsStarted;
        delete start;
        return -1;
    }
    return 0;
}

int32_t joinThread(pthread_t handle)
{
    return joinCounted(handle) == 0 ? 0 : -1;
}

}  // namespace ns_Velkit
