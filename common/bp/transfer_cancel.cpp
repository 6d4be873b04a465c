#include "common/bp/transfer_cancel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <set>

namespace ns_Velkit {

namespace {

// A wait without a descriptor to wake it looks at its cancel this often.
constexpr long kCancelLookMs = 200;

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

SockReady waitSocket(int iSock, short events, std::chrono::steady_clock::time_point tEnd, CTransferCancel *pCancel)
{
    using Clock = std::chrono::steady_clock;
    const int iCancelFd = pCancel != nullptr ? pCancel->fd() : -1;
    for (;;) {
        if (pCancel != nullptr && pCancel->cancelled()) {
            return SockReady::Ended;
        }
        long lWaitMs = -1;  // no bound
        if (tEnd != Clock::time_point::max()) {
            const Clock::time_point tNow = Clock::now();
            if (tNow >= tEnd) {
                return SockReady::TimedOut;
            }
            // Rounded up, so that the wait never ends before the bound.
            lWaitMs = std::min<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - tNow + std::chrono::milliseconds(1))
                    .count(),
                INT_MAX);
        }
        if (pCancel != nullptr && iCancelFd < 0) {
            lWaitMs = lWaitMs < 0 ? kCancelLookMs : std::min(lWaitMs, kCancelLookMs);
        }
        struct pollfd aFds[2] = {{iSock, events, 0}, {iCancelFd, POLLIN, 0}};
        const int iReady = ::poll(aFds, iCancelFd >= 0 ? 2 : 1, static_cast<int>(lWaitMs));
        if (iReady < 0 && errno != EINTR) {
            return SockReady::Ended;
        }
        if (iReady > 0 && iCancelFd >= 0 && aFds[1].revents != 0) {
            return SockReady::Ended;
        }
        if (iReady > 0 && aFds[0].revents != 0) {
            return SockReady::Yes;
        }
    }
}

}  // namespace ns_Velkit
