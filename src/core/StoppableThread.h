// The base of the library's long-lived service threads (keep-alive,
// dynamic password, socket watchdog, receive threads, report threads and
// servers).
//
// JThread::Kill leaves a thread running detached once it has ignored its
// stop for the kill bound. These threads may be inside a device exchange
// that lasts up to its own time-out, and the objects they work on (devices,
// the global context) are freed right after they are stopped; so Stop()
// waits until the loop has really returned, and only then reaps the thread.
//
// A thread may be stopped from inside its own loop, by application code its
// loop calls (a callback that cleans the library up). It cannot wait for
// itself: Stop() then only asks the loop to end, and the loop ends once that
// code has returned. Whoever frees the object hands it to deleteStopped(),
// which leaves the freeing to the thread itself in that case, as the last
// thing it does.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "common/bp/jthread.h"
#include "common/bp/mem_management.h"

namespace ns_Velkit {

class CStoppableThread : public JThread {
public:
    CStoppableThread() = default;
    ~CStoppableThread() override;

    // 0, or JThread::Start's code. A thread already running answers -5.
    int32_t StartLoop();
    // Asks the loop to end, wakes its wait and returns once it has ended;
    // from inside the loop itself at once, the loop ending after the code
    // that asked has returned.
    void Stop();
    // Whether a Stop has been asked since the loop started.
    bool StopAsked();

    // The loop that runs on the calling thread, or null when the caller is
    // no thread of this kind or its loop has returned.
    static CStoppableThread *CallerLoop();
    // Whether the caller is such a loop, asked to end.
    static bool CallerAskedToStop();
    // From inside the loop only: fnAfter runs on this thread once the loop
    // has returned, as the last use of the object (it may delete it).
    void AfterLoop(std::function<void()> fnAfter);

protected:
    // The loop; it returns soon after ShouldRun() turns false.
    virtual int32_t Run() = 0;
    bool ShouldRun();
    // Sleeps up to udwMs; a stop request ends the sleep at once.
    void Sleep(uint32_t udwMs) { TimedWait(udwMs); }
    // Ends a wait of the loop's own (a socket, a transfer) when a stop is
    // asked; Sleep needs none.
    virtual void WakeLoop() {}

private:
    int32_t Thread() final;

    std::mutex m_loopMutex;
    std::condition_variable m_loopDone;
    bool m_bInLoop = false;     // from StartLoop until Run has returned
    bool m_bStopAsked = false;
    std::thread::id m_loopThread;  // the thread Run runs on
    std::vector<std::function<void()>> m_vecAfterLoop;
};

// Whether the loop is one of p's threads: p itself, or for an object that
// runs several, what its ownsLoop answers.
template <typename T>
bool runsLoop(T &p, const CStoppableThread &loop)
{
    if constexpr (std::is_base_of<CStoppableThread, T>::value) {
        return static_cast<const CStoppableThread *>(&p) == &loop;
    } else {
        return p.ownsLoop(loop);
    }
}

// Frees p, whose threads have been stopped: at once, or, when the caller is
// the loop of one of them (stopped from inside itself, so still running), by
// that thread once its loop has returned.
template <typename T>
void deleteStopped(T *p)
{
    if (p == nullptr) {
        return;
    }
    CStoppableThread *pLoop = CStoppableThread::CallerLoop();
    if (pLoop != nullptr && runsLoop(*p, *pLoop)) {
        pLoop->AfterLoop([p] { KV_DELETE(p); });
    } else {
        KV_DELETE(p);
    }
}

}  // namespace ns_Velkit
