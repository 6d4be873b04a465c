#include "src/core/StoppableThread.h"

namespace ns_Velkit {

namespace {
thread_local CStoppableThread *t_pLoop = nullptr;
}  // namespace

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
        m_loopThread = std::thread::id();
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
    bool bOwnLoop = false;
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_bStopAsked = true;
        bOwnLoop = m_bInLoop && m_loopThread == std::this_thread::get_id();
    }
    // Under the waits' own lock: a loop between its check and its wait
    // cannot miss it, so the join below needs no polling.
    AskToEnd();
    WakeLoop();
    if (bOwnLoop) {
        return;  // the loop ends when the code that asked returns; the thread is reaped later
    }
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

CStoppableThread *CStoppableThread::CallerLoop()
{
    return t_pLoop;
}

bool CStoppableThread::CallerAskedToStop()
{
    return t_pLoop != nullptr && t_pLoop->StopAsked();
}

void CStoppableThread::AfterLoop(std::function<void()> fnAfter)
{
    std::lock_guard<std::mutex> lock(m_loopMutex);
    m_vecAfterLoop.push_back(std::move(fnAfter));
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
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_loopThread = std::this_thread::get_id();
    }
    t_pLoop = this;
    int32_t dwRet = Run();
    t_pLoop = nullptr;
    std::vector<std::function<void()>> vecAfter;
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_bInLoop = false;
        vecAfter.swap(m_vecAfterLoop);
        m_loopDone.notify_all();
    }
    // The object may be gone after these: nothing of it is used again.
    for (std::function<void()> &fnAfter : vecAfter) {
        fnAfter();
    }
    return dwRet;
}

}  // namespace ns_Velkit
