#include "src/core/KeepAliveThread.h"

#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/KeepAliveRTMP.h"
#include "src/core/VudAdaice.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

namespace {

uint64_t runTimeMs()
{
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// The distance of two clock readings either way (a clock set back counts
// as time passed).
uint64_t clockApart(uint64_t a, uint64_t b)
{
    return a >= b ? a - b : b - a;
}

// The device of a handle with a reference, or null when it is not registered.
CVudAdaice *registeredDevice(void *lpUserID)
{
    return s_pSingleObj != nullptr ? s_pSingleObj->getDeviceByUserID(lpUserID) : nullptr;
}

}  // namespace

uint64_t keepAliveNowSec()
{
    return runTimeMs() / 1000u;
}

// ---------------------------------------------------------------- CKeepAliveDevice

uint32_t CKeepAliveDevice::keepAlive(std::string &strStatus)
{
    CVudAdaice *pDevice = registeredDevice(m_lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("keepAlive. Not find the device userID : %p", m_lpUserID);
        return kErrDeviceNotFound;
    }
    uint32_t udwRet = pDevice->keepAlive(strStatus);
    s_pSingleObj->releaseRef(pDevice);
    if (udwRet != 0) {
        KLOG_ERR("Device keep alive fail, retcode : %d, url : %s, userID : %p", static_cast<int>(udwRet),
                 m_strKeepAliveKey.c_str(), m_lpUserID);
    }
    return udwRet;
}

uint32_t CKeepAliveDevice::renewDevice()
{
    CVudAdaice *pDevice = registeredDevice(m_lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("renewDevice. Not find the device userID : %p", m_lpUserID);
        return kErrDeviceNotFound;
    }
    uint32_t udwRet = pDevice->renewSub();
    s_pSingleObj->releaseRef(pDevice);
    if (udwRet != 0) {
        KLOG_ERR("renewDevice fail, retcode : %d, userID : %p", static_cast<int>(udwRet), m_lpUserID);
    }
    return udwRet;
}

// ---------------------------------------------------------------- CKeepAliveThread

CKeepAliveThread::CKeepAliveThread() = default;

CKeepAliveThread::~CKeepAliveThread()
{
    Stop();
}

int32_t CKeepAliveThread::addDevice(CVudAdaice *pDevice)
{
    RWLockWriteGuard guard(m_lockKeepDevice);
    if (!m_mapKeepDevice.emplace(static_cast<void *>(pDevice), pDevice).second) {
        KLOG_INF("The keep device is exist, userID : %p", static_cast<void *>(pDevice));
        return -1;
    }
    return 0;
}

int32_t CKeepAliveThread::deleteDevice(CVudAdaice *pDevice)
{
    RWLockWriteGuard guard(m_lockKeepDevice);
    if (m_mapKeepDevice.erase(pDevice) == 0) {
        KLOG_INF("The keep device is not exit, userID : %p", static_cast<void *>(pDevice));
        return -1;
    }
    return 0;
}

int32_t CKeepAliveThread::findDevice(CVudAdaice *pDevice)
{
    RWLockReadGuard guard(m_lockKeepDevice);
    if (m_mapKeepDevice.count(pDevice) != 0) {
        KLOG_INF("The keep device is exist, userID : %p", static_cast<void *>(pDevice));
        return 0;
    }
    return -1;
}

void CKeepAliveThread::setParam(uint32_t udwWaitTime, uint32_t udwTryTimes)
{
    m_udwWaitTime.store(udwWaitTime);
    m_udwTryTimes.store(udwTryTimes);
}

size_t CKeepAliveThread::getDeviceCount()
{
    RWLockReadGuard guard(m_lockKeepDevice);
    return m_mapKeepDevice.size();
}

int32_t CKeepAliveThread::Run()
{
    // Milliseconds, and a wait that ends when the next cycle is due, so
    // that cycles keep the interval instead of drifting by a wake-up each.
    uint64_t ullLastCycle = runTimeMs();
    while (ShouldRun()) {
        uint64_t ullInterval = static_cast<uint64_t>(m_udwWaitTime.load()) * 1000u;
        if (clockApart(runTimeMs(), ullLastCycle) >= ullInterval) {
            runCycle();
            ullLastCycle = runTimeMs();
        }
        if (!ShouldRun()) {
            break;
        }
        // At most a second, so a changed interval is seen soon; interval 0
        // runs a cycle at every wake-up.
        uint64_t ullPassed = clockApart(runTimeMs(), ullLastCycle);
        uint64_t ullWait = ullInterval > ullPassed ? std::min<uint64_t>(1000u, ullInterval - ullPassed) : 1000u;
        Sleep(static_cast<uint32_t>(ullWait));
    }
    // The devices and the context go once the loop has returned.
    waitForWorkers();
    return 0;
}

void CKeepAliveThread::runCycle()
{
    m_lstKeepAliveDevice.clear();
    {
        RWLockReadGuard guard(m_lockKeepDevice);
        for (auto &entry : m_mapKeepDevice) {
            CVudAdaice *pDevice = registeredDevice(entry.first);
            if (pDevice == nullptr) {
                continue;  // logged out meanwhile
            }
            std::string strKey;
            pDevice->getKeepAliveKey(strKey);
            m_lstKeepAliveDevice.emplace_back(strKey, entry.first);
            s_pSingleObj->releaseRef(pDevice);
        }
    }

    // A device still in the exchange of an earlier cycle (one that does not
    // answer) is not queued again; every other device is, at once.
    {
        std::lock_guard<std::mutex> lock(m_workMutex);
        for (const CKeepAliveDevice &entry : m_lstKeepAliveDevice) {
            if (m_setInFlight.insert(entry.m_lpUserID).second) {
                m_queWork.push_back(entry);
            }
        }
    }
    growWorkers();
}

void CKeepAliveThread::growWorkers()
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    // Workers that are not in an exchange take from the queue; start more
    // only for what they cannot take.
    uint32_t udwWanted = std::min<uint32_t>(kMaxExchanges, m_udwWorkers + static_cast<uint32_t>(m_queWork.size()));
    while (m_udwWorkers < udwWanted) {
        try {
            std::thread(&CKeepAliveThread::workerLoop, this).detach();
        } catch (const std::system_error &) {
            // The queue waits for the workers there are, or the next cycle.
            KLOG_ERR("Keep alive worker not start, workers : %u", m_udwWorkers);
            break;
        }
        ++m_udwWorkers;
    }
}

void CKeepAliveThread::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_workMutex);
    while (!m_queWork.empty()) {
        CKeepAliveDevice entry = m_queWork.front();
        m_queWork.pop_front();
        lock.unlock();
        if (ShouldRun()) {
            keepDevice(entry);  // a stop drains the queue without exchanges
        }
        lock.lock();
        m_setInFlight.erase(entry.m_lpUserID);
    }
    --m_udwWorkers;
    m_workersGone.notify_all();
    // Nothing of this object is touched after the lock goes.
}

void CKeepAliveThread::waitForWorkers()
{
    std::unique_lock<std::mutex> lock(m_workMutex);
    m_workersGone.wait(lock, [this] { return m_udwWorkers == 0; });
    m_queWork.clear();
    m_setInFlight.clear();
}

void CKeepAliveThread::keepDevice(const CKeepAliveDevice &entry)
{
    CKeepAliveDevice device(entry);
    std::string strStatus;
    uint32_t udwAnswer = device.keepAlive(strStatus);
    if (udwAnswer == 0) {
        device.renewDevice();
    }

    // The device's counters change under the lock, so that a logout waits
    // until this step is over.
    RWLockWriteGuard guard(m_lockKeepDevice);
    auto it = m_mapKeepDevice.find(entry.m_lpUserID);
    if (it == m_mapKeepDevice.end()) {
        return;
    }
    CVudAdaice *pDevice = registeredDevice(entry.m_lpUserID);
    if (pDevice == nullptr) {
        return;
    }
    if (judgeAnswer(*pDevice, entry.m_lpUserID, udwAnswer, strStatus)) {
        m_mapKeepDevice.erase(it);
    }
    s_pSingleObj->releaseRef(pDevice);
}

bool CKeepAliveThread::judgeAnswer(CVudAdaice &device, void *lpUserID, uint32_t udwAnswer,
                                   const std::string &strStatus)
{
    DevLoginInfo stLoginInfo;
    device.getLoginInfo(stLoginInfo);
    const char *pszIP = stLoginInfo.m_strDevIP.c_str();

    switch (udwAnswer) {
    case kErrUserNotExist:
        KLOG_ERR("Device %s keepalive faild, No user", pszIP);
        s_pSingleObj->reportException(lpUserID, kExceptionDeviceOffline);
        return true;
    case kKeepAliveNotValidPeriod:
        KLOG_ERR("Device %s keepalive faild, Not Valid Period", pszIP);
        s_pSingleObj->reportException(lpUserID, kExceptionNotValidPeriod);
        return true;
    case kKeepAliveNotValidTime:
        KLOG_ERR("Device %s keepalive faild, Not Valid Time", pszIP);
        s_pSingleObj->reportException(lpUserID, kExceptionNotValidTime);
        return true;
    case 0:
        break;
    default: {
        uint32_t udwTryTimes = m_udwTryTimes.load();
        uint32_t udwFails = device.getKeepAliveFailCount() + 1;
        if (udwFails >= udwTryTimes) {
            KLOG_ERR("Device keep alive fail, IP : %s, userID : %p", pszIP, lpUserID);
            device.setKeepAliveFailCount(udwTryTimes);
            s_pSingleObj->reportException(lpUserID, kExceptionDeviceOffline);
            return true;
        }
        device.setKeepAliveFailCount(udwFails);
        return false;
    }
    }

    std::string strMarker = device.getRebootMarker();
    if (!strMarker.empty() && !strStatus.empty() && strMarker != strStatus) {
        KLOG_ERR("Device %s keepalive faild, Device reboot", pszIP);
        s_pSingleObj->reportException(lpUserID, kExceptionDeviceOffline);
        return true;
    }
    if (strMarker.empty() && !strStatus.empty()) {
        device.setRebootMarker(strStatus);
    }
    // Any success ends a run of failures, the first one too.
    device.setKeepAliveFailCount(0);
    return false;
}

// ---------------------------------------------------------------- singletons

namespace {

// Each singleton is made and released under its own lock, so that a
// release never meets a half-built object.
template <typename T>
struct Singleton {
    RWLock lock;
    T *pInstance = nullptr;
};

Singleton<CDynamicPwThread> &dynamicPwSingleton()
{
    static Singleton<CDynamicPwThread> s;
    return s;
}

Singleton<CTMSSocketKeepAliveThread> &tmsSocketSingleton()
{
    static Singleton<CTMSSocketKeepAliveThread> s;
    return s;
}

template <typename T, typename Make>
T *getInstance(Singleton<T> &single, Make &&make, const char *pszStartFail)
{
    {
        RWLockReadGuard guard(single.lock);
        if (single.pInstance != nullptr) {
            return single.pInstance;
        }
    }
    RWLockWriteGuard guard(single.lock);
    if (single.pInstance == nullptr) {
        single.pInstance = make();
        if (single.pInstance != nullptr && single.pInstance->StartLoop() != 0) {
            // Kept all the same: a later start is not tried.
            KLOG_ERR("%s", pszStartFail);
        }
    }
    return single.pInstance;
}

template <typename T>
int32_t releaseInstance(Singleton<T> &single)
{
    RWLockWriteGuard guard(single.lock);
    if (single.pInstance == nullptr) {
        return 1;
    }
    single.pInstance->Stop();
    KV_DELETE(single.pInstance);
    single.pInstance = nullptr;
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- CDynamicPwThread

CDynamicPwThread *CDynamicPwThread::GetInstance()
{
    return getInstance(
        dynamicPwSingleton(), [] { return KV_NEW(CDynamicPwThread); },
        "Dynamic password keepalive Thread not start");
}

int32_t CDynamicPwThread::ReleaseInstance()
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->m_pDynamicPwThread = nullptr;
    }
    return releaseInstance(dynamicPwSingleton());
}

CDynamicPwThread::~CDynamicPwThread()
{
    Stop();
}

int32_t CDynamicPwThread::Run()
{
    uint64_t ullCounter = 0;
    while (ShouldRun()) {
        refreshDynamicPasswd();
        updateMediaPasswd();
        if (ullCounter >= kSyncEveryMs) {
            syncCloudTime();
            ullCounter = 0;
        } else {
            ullCounter += kCycleMs;
        }
        if (!ShouldRun()) {
            break;
        }
        Sleep(kCycleMs);
    }
    return 0;
}

void CDynamicPwThread::refreshDynamicPasswd()
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    s_pSingleObj->forEachDevice([this](CVudAdaice *pDevice) {
        if (pDevice->getP2PState() == 1) {
            updateCloudSrvTime();
            pDevice->calcDynamicPasswd();
        }
        return false;
    });
}

void CDynamicPwThread::updateMediaPasswd()
{
    updateMediaDynamicPasswd();
}

void CDynamicPwThread::syncCloudTime()
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    s_pSingleObj->forEachDevice(
        [](CVudAdaice *pDevice) { return pDevice->getP2PState() == 1 && pDevice->updateCloudTime() == 0; });
}

void CDynamicPwThread::getElapsedTime()
{
    uint64_t ullNow = runTimeMs();
    uint64_t ullStamp = s_pSingleObj->getCloudTimeStamp();
    uint64_t ullElapsedMs = ullStamp != 0 && ullNow >= ullStamp ? ullNow - ullStamp : 0;
    s_pSingleObj->setCloudTimeStamp(ullNow);
    m_ullElapsedTime = static_cast<uint64_t>(static_cast<double>(ullElapsedMs) / 1000.0 + 0.5);
}

int32_t CDynamicPwThread::updateCloudSrvTime()
{
    if (s_pSingleObj == nullptr) {
        return -1;
    }
    std::string strTime = s_pSingleObj->getCloudSrvTime();
    if (strTime.empty()) {
        return -1;
    }
    getElapsedTime();
    // The leading digits are the seconds; "ZeroTime" reads as 0.
    uint64_t ullSeconds = 0;
    for (char c : strTime) {
        if (c < '0' || c > '9') {
            break;
        }
        ullSeconds = ullSeconds * 10u + static_cast<uint64_t>(c - '0');
    }
    char szTime[64];
    snprintf(szTime, sizeof(szTime), "%" PRId64, static_cast<int64_t>(ullSeconds + m_ullElapsedTime));
    s_pSingleObj->storeCloudSrvTime(szTime);
    return 0;
}

// ---------------------------------------------------------------- CTMSSocketKeepAliveThread

CTMSSocketKeepAliveThread::CTMSSocketKeepAliveThread()
{
    m_oSocketMutex.Init();
}

CTMSSocketKeepAliveThread::~CTMSSocketKeepAliveThread()
{
    Stop();
    for (auto &entry : m_mapTmsSocket) {
        KV_DELETE(entry.second);
    }
}

CTMSSocketKeepAliveThread *CTMSSocketKeepAliveThread::GetInstance()
{
    return getInstance(
        tmsSocketSingleton(),
        [] { return KV_NEW(CTMSSocketKeepAliveThread); },
        "TMS Socket Keep Alive Thread not start");
}

int32_t CTMSSocketKeepAliveThread::ReleaseInstance()
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->m_pTMSSocketKeepAliveThread = nullptr;
    }
    return releaseInstance(tmsSocketSingleton());
}

int32_t CTMSSocketKeepAliveThread::deleteSocket(const TmsSocketRecord &stRecord)
{
    JMutexAutoLock lock(m_oSocketMutex);
    auto it = m_mapTmsSocket.find(stRecord.udwSocket);
    if (it == m_mapTmsSocket.end()) {
        KLOG_INF("The keep device is not exit, userID : %p", static_cast<const void *>(&stRecord));
        return -1;
    }
    KV_DELETE(it->second);
    m_mapTmsSocket.erase(it);
    return 0;
}

void CTMSSocketKeepAliveThread::sweep(uint64_t ullNow)
{
    // Copies, so that a record deleted by its server meanwhile is not touched.
    std::vector<TmsSocketRecord> records;
    {
        JMutexAutoLock lock(m_oSocketMutex);
        for (auto &entry : m_mapTmsSocket) {
            records.push_back(*entry.second);
        }
    }
    for (const TmsSocketRecord &rec : records) {
        if (rec.ullLastActive != 0 && ullNow >= rec.ullLastActive && ullNow - rec.ullLastActive >= m_udwTimeOut) {
            KLOG_WAR("Tms Socket TimeOut, socket:%d, IP:%s", static_cast<int>(rec.udwSocket), rec.strIP.c_str());
            shutdown(static_cast<int>(rec.udwSocket), SHUT_RDWR);
            deleteSocket(rec);
        }
    }
}

int32_t CTMSSocketKeepAliveThread::Run()
{
    uint64_t ullLastSweep = static_cast<uint64_t>(time(nullptr));
    while (ShouldRun()) {
        uint64_t ullNow = static_cast<uint64_t>(time(nullptr));
        if (clockApart(ullNow, ullLastSweep) >= m_udwTimeOut) {
            sweep(ullNow);
            ullLastSweep = ullNow;
        }
        if (!ShouldRun()) {
            break;
        }
        Sleep(10000);
    }
    return 0;
}

// ---------------------------------------------------------------- CKeepAliveRTMP

CKeepAliveRTMP::~CKeepAliveRTMP()
{
    Stop();
}

int32_t CKeepAliveRTMP::Run()
{
    uint64_t ullLast = keepAliveNowSec();
    while (ShouldRun()) {
        if (clockApart(keepAliveNowSec(), ullLast) >= m_udwRtmpInterval.load()) {
            std::string strClientID = m_pOwner->getClientID();
            m_pOwner->withFirstCloudLogin([&](void *lpCloudHandle) {
                if (lpCloudHandle == nullptr || strClientID.empty()) {
                    return;
                }
                uint32_t udwInterval = m_udwRtmpInterval.load();
                cloudRtmpKeepAlive(lpCloudHandle, strClientID.c_str(), &udwInterval);
                m_udwRtmpInterval.store(udwInterval);
                ullLast = keepAliveNowSec();
            });
        }
        if (!ShouldRun()) {
            break;
        }
        Sleep(1000);
    }
    return 0;
}

}  // namespace ns_Velkit
