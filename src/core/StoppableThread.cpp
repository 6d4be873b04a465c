#include "src/core/StoppableThread.h"

namespace ns_Velkit {

CStoppableThread::~CStoppableThread()
{
    Stop();
}

int32_t CStoppableThread::StartLoop()
{
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        if (m_bInLoop) {
            return -5;
        }
        // Marked before the thread exists, so that a Stop right after the
        // start waits for it too.
        m_bInLoop = true;
        m_bStopAsked = false;
    }
    int32_t dwRet = Start();
    if (dwRet != 0) {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_bInLoop = false;
        m_loopDone.notify_all();
    }
    return dwRet;
}

void CStoppableThread::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_bStopAsked = true;
    }
    // Under the waits' own lock: a loop between its check and its wait
    // cannot miss it, so the join below needs no polling.
    AskToEnd();
    WakeLoop();
    {
        std::unique_lock<std::mutex> lock(m_loopMutex);
        m_loopDone.wait(lock, [this] { return !m_bInLoop; });
    }
    Kill();
}

bool CStoppableThread::StopAsked()
{
    std::lock_guard<std::mutex> lock(m_loopMutex);
    return m_bStopAsked;
}

bool CStoppableThread::ShouldRun()
{
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        if (m_bStopAsked) {
            return false;
        }
    }
    return IsRunning();
}

int32_t CStoppableThread::Thread()
{
    int32_t dwRet = Run();
    std::lock_guard<std::mutex> lock(m_loopMutex);
    m_bInLoop = false;
    m_loopDone.notify_all();
    return dwRet;
}

}  // namespace ns_Velkit
