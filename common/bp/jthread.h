// Threads, mutexes and conditions: the threading base of the library.
//
// JMutex is a recursive lock that must be Init()ed before use; JCondition is
// bound to one JMutex; JThread is the base of every long-lived thread, which
// a subclass brings to life by implementing Thread(). Stopping is
// cooperative: Kill() clears the running flag, wakes the condition and waits
// for the thread to return.
//
// Every thread the library starts is made here: a JThread run, a
// beginThread or createThread thread, or a LibraryThread. Each first runs
// prepareLibraryThread(), before anything of its own. No other file of the
// library makes a thread (the test thread_starts checks the sources).
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace ns_Velkit {

class JMutex {
public:
    JMutex() = default;
    ~JMutex();
    JMutex(const JMutex &) = delete;
    JMutex &operator=(const JMutex &) = delete;

    int32_t Init();     // 0, or -1 when already initialised
    int32_t Destroy();  // 0, or -2 when not initialised
    int32_t Lock();     // 0, or -2 when not initialised (nothing locked)
    bool TryLock();
    int32_t Unlock();   // 0, or -2 when not initialised
    bool IsInitialized() const { return m_bInit; }

    pthread_mutex_t *native() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex{};
    bool m_bInit = false;
};

class JCondition {
public:
    JCondition() = default;
    ~JCondition();
    JCondition(const JCondition &) = delete;
    JCondition &operator=(const JCondition &) = delete;

    // 0; -1 when already initialised; -3 when the mutex is null or not initialised.
    int32_t Init(JMutex *pMutex);
    int32_t Destroy();
    int32_t Wait();                       // caller holds the bound mutex
    int32_t WaitTimeout(uint32_t udwMs);  // caller holds the bound mutex
    int32_t WakeAll();
    int32_t WakeOne();
    bool IsInitialized() const { return m_bInit; }

private:
    pthread_cond_t m_cond{};
    bool m_bInit = false;
    JMutex *m_pMutex = nullptr;
};

class JMutexAutoLock {
public:
    explicit JMutexAutoLock(JMutex &m) : m_pMutex(&m) { m_pMutex->Lock(); }
    explicit JMutexAutoLock(JMutex *m) : m_pMutex(m) { m_pMutex->Lock(); }
    ~JMutexAutoLock() { m_pMutex->Unlock(); }
    JMutexAutoLock(const JMutexAutoLock &) = delete;
    JMutexAutoLock &operator=(const JMutexAutoLock &) = delete;

private:
    JMutex *m_pMutex;
};

class JThread {
public:
    JThread();
    virtual ~JThread();
    JThread(const JThread &) = delete;
    JThread &operator=(const JThread &) = delete;

    // 0; -1 a mutex or the condition cannot be initialised; -2 the thread
    // cannot be created; -5 already running or the previous run not finished.
    int32_t Start();
    // Stops the thread: clear running, wake, and wait until it has returned
    // and is joined, so that the object may be freed at once. A thread still
    // running after the grace (kKillGraceMs) is logged and waited for on, up
    // to the bound (kKillBoundMs); only one still running then is detached
    // (POSIX offers no safe way to end it), and a Kill from the thread's own
    // run detaches it at once (it cannot wait for itself). Either way the
    // object is reset so that it can be started again.
    int32_t Kill();
    // Waits, however long it takes, until the current run has returned by
    // itself (a thread told to end through its own flag); at once when none
    // runs. The thread is reaped by the next Start or Kill.
    void WaitEnded();
    bool IsRunning();
    int32_t GetReturnValue();

protected:
    virtual int32_t Thread() = 0;

    // For use inside Thread(): sleep on the condition until woken.
    void Wait();
    void TimedWait(uint32_t udwMs);

public:
    // Wakes the thread's condition (hands new work to a sleeping thread).
    void Wake();
    // Clears running and wakes the condition under the same lock as the
    // waits, so that a wait about to begin does not sleep through it; the
    // thread is left to return by itself (Kill then reaps it at once).
    void AskToEnd();

    // Kill(): after the grace a thread that has not returned is logged; it
    // is waited for up to the bound, which only a thread stuck for good
    // reaches (a thread that was merely not scheduled in time is not left
    // running on an object about to be freed). Milliseconds.
    static constexpr uint32_t kKillGraceMs = 100;
    static constexpr uint32_t kKillBoundMs = 30000;
    // The bound of Kill() from now on, at least the grace (0: kKillBoundMs).
    // A test hook (tests/support/hooks): the shipped library has no body for
    // it.
    static void setKillBoundForTesting(uint32_t udwMs);

private:
    struct RunState;
    static void *threadEntry(void *pArg);
    static std::atomic<uint32_t> s_udwKillBoundMs;

    bool m_bRunning = false;
    uint32_t m_udwThreadId = 0;
    bool m_bHasHandle = false;
    pthread_t m_hThread{};
    int32_t m_dwReturnValue = 0;
    JMutex m_runningMutex;
    bool m_bGateTaken = false;  // the run gate: taken by Start, given back by the thread
    JCondition m_condition;
    bool m_bMutexesReady = false;
    bool m_bConditionReady = false;
    std::shared_ptr<RunState> m_pRun;  // the current run, shared with its thread
};

// What a thread of the library sets up while memory is there, before it
// takes any peer's bytes: the XML parser's state of the thread
// (prepareXmlThread, common/bp/xml_text.h).
void prepareLibraryThread();

// pthread_create of a thread that runs prepareLibraryThread() and then
// entry(argument); pAttr may be null. 0, or -1 when the thread cannot be
// created. Not counted in threadTally(): beginThread and JThread count theirs.
int32_t createThread(pthread_t *pHandle, const pthread_attr_t *pAttr, void *(*entry)(void *), void *pArg);

// A std::thread that runs prepareLibraryThread() and then the callable it is
// given; like std::thread, it throws std::system_error when no thread can be
// made, and must be joined or detached before it is destroyed or assigned.
class LibraryThread {
public:
    LibraryThread() noexcept = default;
    template <typename Fn, typename = std::enable_if_t<!std::is_same<std::decay_t<Fn>, LibraryThread>::value>>
    explicit LibraryThread(Fn &&fn)
        : m_thread([body = std::forward<Fn>(fn)]() mutable {
              prepareLibraryThread();
              body();
          })
    {
    }
    LibraryThread(LibraryThread &&) noexcept = default;
    LibraryThread &operator=(LibraryThread &&) noexcept = default;

    bool joinable() const noexcept { return m_thread.joinable(); }
    void join() { m_thread.join(); }
    void detach() { m_thread.detach(); }
    std::thread::id get_id() const noexcept { return m_thread.get_id(); }

private:
    std::thread m_thread;
};

// Creates a thread with a 32,768-byte stack that runs entry(argument) and
// stores its handle. 0, or -1 when the thread cannot be created.
int32_t beginThread(pthread_t *pHandle, void *(*entry)(void *), void *pArg);

// The stack size beginThread gives its threads.
size_t beginThreadStackSize();

// pthread_join of a thread beginThread created, counted as joined.
int32_t joinThread(pthread_t handle);

// The library's own threads (JThread runs and beginThread threads) since the
// process began, counted by the code that starts, ends and joins them. The
// kernel's list of a process's threads may still show a joined thread for a
// moment; these counts say what the code did.
struct ThreadTally {
    uint64_t udwStarted = 0;  // created
    uint64_t udwEnded = 0;    // whose entry function has returned
    uint64_t udwJoined = 0;   // reaped by a join (a detached thread never is)
};
ThreadTally threadTally();

}  // namespace ns_Velkit
