// The base of the library's long-lived service threads (keep-alive,
// dynamic password, socket watchdog, receive threads).
//
// JThread::Kill leaves a thread running detached once it has ignored its
// stop for the kill bound. These threads may be inside a device exchange
// that lasts up to its own time-out, and the objects they work on (devices,
// the global context) are freed right after they are stopped; so Stop()
// waits until the loop has really returned, and only then reaps the thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "common/bp/jthread.h"

namespace ns_Velkit {

class CStoppableThread : public JThread {
public:
    CStoppableThread() = default;
    ~CStoppableThread() override;

    // 0, or JThread::Start's code. A thread already running answers -5.
    int32_t StartLoop();
    // Asks the loop to end, wakes its wait and returns once it has ended.
    void Stop();
    // Whether a Stop has been asked since the loop started.
    bool StopAsked();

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
};

}  // namespace ns_Velkit
