#include "src/event/reSubscribe_thread.h"

#include "common/bp/log_writer.h"
#include "src/core/VudAdaice.h"

namespace ns_Velkit {

CReSubScribeThread *CReSubScribeThread::create()
{
    return createStartedThread<CReSubScribeThread>("ReSubScribe thread not start");
}

int32_t CReSubScribeThread::addDevice(void *lpUserID)
{
    RWLockWriteGuard guard(m_lockSet);
    if (!m_mapDevices.emplace(lpUserID, lpUserID).second) {
        KLOG_INF("The SubScribe device is exit, userID : %p", lpUserID);
        return -1;
    }
    return 0;
}

int32_t CReSubScribeThread::deleteDevice(void *lpUserID)
{
    RWLockWriteGuard guard(m_lockSet);
    if (m_mapDevices.erase(lpUserID) == 0) {
        KLOG_INF("The SubScribe device is not exit, userID : %p", lpUserID);
        return -1;
    }
    return 0;
}

int32_t CReSubScribeThread::findDevice(void *lpUserID)
{
    RWLockReadGuard guard(m_lockSet);
    if (m_mapDevices.count(lpUserID) == 0) {
        return -1;
    }
    KLOG_INF("The SubScribe device is exit, userID : %p", lpUserID);
    return 0;
}

void CReSubScribeThread::requestReSubscribe(uint32_t udwMode)
{
    if (udwMode <= 1) {
        m_audwRequest[udwMode] = 1;
    }
}

void CReSubScribeThread::requestReSubscribeIfRunning(uint32_t udwMode)
{
    (void)ReSubScribe::withInstance(
        [udwMode](CReSubScribeThread &t) {
            t.requestReSubscribe(udwMode);
            return 0;
        },
        0);
}

void CReSubScribeThread::selectPending(uint32_t udwMode)
{
    m_vecPending.clear();
    RWLockReadGuard guard(m_lockSet);
    for (const auto &entry : m_mapDevices) {
        if (static_cast<CVudAdaice *>(entry.second)->getSubscribeState() == udwMode) {
            m_vecPending.push_back(entry.first);
        }
    }
}

void CReSubScribeThread::reSubscribePending()
{
    for (void *lpUserID : m_vecPending) {
        if (!ShouldRun()) {
            return;
        }
        Sleep(kPaceMs);
        // The set lock is held across the exchange: a logout, which removes
        // the device first, waits for it and the device is never called
        // once removed.
        RWLockReadGuard guard(m_lockSet);
        auto it = m_mapDevices.find(lpUserID);
        if (it == m_mapDevices.end() || !ShouldRun()) {
            continue;
        }
        KLOG_INF("ReSubscribe userID : %p", lpUserID);
        auto *pDevice = static_cast<CVudAdaice *>(it->second);
        (void)pDevice->unSubscribe();
        (void)pDevice->subscribe(0);
    }
}

int32_t CReSubScribeThread::Run()
{
    while (ShouldRun()) {
        if (m_audwRequest[0].exchange(0) == 1) {
            selectPending(0);
        } else if (m_audwRequest[1].exchange(0) == 1) {
            selectPending(1);
        } else {
            Sleep(kPaceMs);
            continue;
        }
        reSubscribePending();
    }
    return 0;
}

}  // namespace ns_Velkit
