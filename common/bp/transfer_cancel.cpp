#include "common/bp/transfer_cancel.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <set>

namespace ns_Velkit {

namespace {

// Every object that exists, for the clean-up. Made once and never destroyed,
// so that objects that outlive the static destructors still find them.
std::mutex &registryLock()
{
    static std::mutex *pLock = new std::mutex();
    return *pLock;
}

std::set<CTransferCancel *> &registry()
{
    static std::set<CTransferCancel *> *pSet = new std::set<CTransferCancel *>();
    return *pSet;
}

void signal(int iFd)
{
    const uint64_t ddwOne = 1;
    // The counter only grows; a full counter is readable already.
    (void)!::write(iFd, &ddwOne, sizeof(ddwOne));
}

}  // namespace

CTransferCancel::CTransferCancel()
{
    std::lock_guard<std::mutex> guard(registryLock());
    registry().insert(this);
}

CTransferCancel::~CTransferCancel()
{
    {
        std::lock_guard<std::mutex> guard(registryLock());
        registry().erase(this);
    }
    if (m_iEventFd >= 0) {
        ::close(m_iEventFd);
    }
}

void CTransferCancel::cancel()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_bCancelled = true;
    if (m_iEventFd >= 0) {
        signal(m_iEventFd);
    }
    m_cancelled.notify_all();
}

bool CTransferCancel::cancelled() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bCancelled;
}

bool CTransferCancel::waitFor(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_cancelled.wait_for(lock, duration, [this] { return m_bCancelled; });
}

int CTransferCancel::fd()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_iEventFd < 0) {
        m_iEventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_iEventFd >= 0 && m_bCancelled) {
            signal(m_iEventFd);
        }
    }
    return m_iEventFd;
}

void CTransferCancel::cancelAll()
{
    std::lock_guard<std::mutex> guard(registryLock());
    for (CTransferCancel *pCancel : registry()) {
        pCancel->cancel();
    }
}

}  // namespace ns_Velkit
