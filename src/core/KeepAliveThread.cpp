#include "src/core/KeepAliveThread.h"

#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/KeepAliveRTMP.h"
#include "src/core/VudAdaice.h"
#include "src/core/keepalive_steps.h"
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
        return KORVAL_E_DEVICE_NOT_FOUND;
    }
    uint32_t udwRet = pDevice->keepAlive(strStatus);
    s_pSingleObj->releaseRef(pDevice);
    logAnswer(udwRet);
    return udwRet;
}

void CKeepAliveDevice::logAnswer(uint32_t udwRet) const
{
    if (udwRet != 0) {
        KLOG_ERR("Device keep alive fail, retcode : %d, url : %s, userID : %p", static_cast<int>(udwRet),
                 m_strKeepAliveKey.c_str(), m_lpUserID);
    }
}

uint32_t CKeepAliveDevice::renewDevice()
{
    CVudAdaice *pDevice = registeredDevice(m_lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("renewDevice. Not find the device userID : %p", m_lpUserID);
        return KORVAL_E_DEVICE_NOT_FOUND;
    }
    uint32_t udwRet = pDevice->renewSub();
    s_pSingleObj->releaseRef(pDevice);
    if (udwRet != 0) {
        KLOG_ERR("renewDevice fail, retcode : %d, userID : %p", static_cast<int>(udwRet), m_lpUserID);
    }
    return udwRet;
}

// ---------------------------------------------------------------- CKeepAliveThread

namespace {

// Renewals after a successful keep-alive may talk to the device at length:
// they run beside the loops, on a pool of all keep-alive threads whose
// workers start as renewals come.
constexpr int32_t kRenewWorkers = 4;
constexpr int32_t kRenewQueue = 16384;
std::mutex g_renewMutex;
sdk_threadpool_t *g_pRenewPool = nullptr;
// The devices with a renewal queued or running. A device has one renewal at
// a time: two at once would each count the same refusal and each replace
// the subscription it refused.
std::set<void *> g_setRenewing;

}  // namespace

CKeepAliveThread::CKeepAliveThread() = default;

CKeepAliveThread::~CKeepAliveThread()
{
    Stop();
}

int32_t CKeepAliveThread::addDevice(CVudAdaice *pDevice)
{
    {
        RWLockWriteGuard guard(m_lockKeepDevice);
        if (!m_mapKeepDevice.emplace(static_cast<void *>(pDevice), pDevice).second) {
            KLOG_INF("The keep device is exist, userID : %p", static_cast<void *>(pDevice));
            return -1;
        }
    }
    // The thread comes with its first device; a running one answers -5.
    int32_t dwRet = StartLoop();
    if (dwRet != 0 && dwRet != -5) {
        KLOG_ERR("Keep alive thread not start, retcode : %d", static_cast<int>(dwRet));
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

void CKeepAliveThread::WakeLoop()
{
    std::lock_guard<std::mutex> lock(m_multiMutex);
    if (m_pMulti != nullptr) {
        m_pMulti->wake();
    }
}

int32_t CKeepAliveThread::Run()
{
    CHttpMulti multi;
    {
        std::lock_guard<std::mutex> lock(m_multiMutex);
        m_pMulti = &multi;
    }
    // A cycle is due an interval after the one before began, however long
    // its exchanges take, so that every device keeps its schedule; the
    // start counts as a cycle.
    uint64_t ullLastCycle = runTimeMs();
    while (ShouldRun()) {
        // Interval 0 runs a cycle at every wake-up of the old loop, that is
        // about every second.
        uint64_t ullInterval = static_cast<uint64_t>(m_udwWaitTime.load()) * 1000u;
        if (ullInterval == 0) {
            ullInterval = 1000u;
        }
        uint64_t ullNow = runTimeMs();
        uint64_t ullDue = slotAfter(ullLastCycle, ullInterval);
        if (ullNow >= ullDue + ullInterval) {
            // A whole interval late (the interval changed): a new schedule
            // from the next slot.
            ullDue = slotAfter(ullNow, ullInterval);
            ullLastCycle = ullDue - ullInterval;
        }
        if (ullNow >= ullDue) {
            runCycle();
            ullLastCycle = ullDue;
            ullDue = slotAfter(ullLastCycle, ullInterval);
        }
        if (!ShouldRun()) {
            break;
        }
        // At most a second, so a changed interval is seen soon.
        ullNow = runTimeMs();
        uint64_t ullWait = ullDue > ullNow ? std::min<uint64_t>(1000u, ullDue - ullNow) : 0u;
        if (multi.isReady()) {
            multi.run(static_cast<uint32_t>(ullWait));  // returns early when exchanges end
        } else {
            Sleep(static_cast<uint32_t>(ullWait));
        }
        releaseFinished();
        startMissed();
    }
    {
        std::lock_guard<std::mutex> lock(m_multiMutex);
        m_pMulti = nullptr;
    }
    // The devices and the context go once the loop has returned.
    multi.clear();
    dropExchanges();
    return 0;
}

void CKeepAliveThread::setPhase(uint32_t udwIndex, uint32_t udwCount)
{
    m_udwPhaseIndex.store(udwCount != 0 ? udwIndex % udwCount : 0);
    m_udwPhaseCount.store(udwCount != 0 ? udwCount : 1);
}

uint64_t CKeepAliveThread::slotAfter(uint64_t ullAfter, uint64_t ullInterval) const
{
    uint64_t ullPhase = ullInterval * m_udwPhaseIndex.load() / m_udwPhaseCount.load();
    uint64_t ullSlot = ullAfter - ullAfter % ullInterval + ullPhase;
    return ullSlot > ullAfter ? ullSlot : ullSlot + ullInterval;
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
    // answer) is asked again as soon as that exchange ends; every other
    // device is asked at once.
    ++m_ullCycle;
    for (const CKeepAliveDevice &entry : m_lstKeepAliveDevice) {
        if (m_mapInFlight.count(entry.m_lpUserID) == 0) {
            startKeepAlive(entry);
        }
    }
}

void CKeepAliveThread::startMissed()
{
    std::vector<CKeepAliveDevice> vecMissed;
    vecMissed.swap(m_vecMissed);
    for (const CKeepAliveDevice &entry : vecMissed) {
        bool bKept = false;
        {
            RWLockReadGuard guard(m_lockKeepDevice);
            bKept = m_mapKeepDevice.count(entry.m_lpUserID) != 0;
        }
        if (bKept && m_mapInFlight.count(entry.m_lpUserID) == 0) {
            startKeepAlive(entry);
        }
    }
}

void CKeepAliveThread::startKeepAlive(const CKeepAliveDevice &entry)
{
    void *lpUserID = entry.m_lpUserID;
    CVudAdaice *pDevice = registeredDevice(lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("keepAlive. Not find the device userID : %p", lpUserID);
        judgeDevice(entry, KORVAL_E_DEVICE_NOT_FOUND, std::string());
        return;
    }
    std::shared_ptr<CKeepAliveSteps> pSteps(pDevice->keepAliveSteps());
    if (pSteps == nullptr) {
        // A class without steps answers at once.
        std::string strStatus;
        uint32_t udwAnswer = pDevice->keepAlive(strStatus);
        s_pSingleObj->releaseRef(pDevice);
        entry.logAnswer(udwAnswer);
        judgeDevice(entry, udwAnswer, strStatus);
        return;
    }
    // The exchange works on the device: it keeps a reference until the
    // loop has seen it end.
    m_mapInFlight.emplace(lpUserID, pDevice);
    const uint64_t ullCycle = m_ullCycle;
    m_pMulti->add(pSteps, [this, entry, pSteps, ullCycle]() {
        std::string strStatus;
        uint32_t udwAnswer = pSteps->answer(strStatus);
        entry.logAnswer(udwAnswer);
        judgeDevice(entry, udwAnswer, strStatus);
        auto it = m_mapInFlight.find(entry.m_lpUserID);
        if (it != m_mapInFlight.end()) {
            // Given back once the steps are gone (the loop's next turn).
            m_vecReleaseLater.push_back(it->second);
            m_mapInFlight.erase(it);
        }
        if (m_ullCycle != ullCycle) {
            m_vecMissed.push_back(entry);  // its turn came meanwhile
        }
    });
}

void CKeepAliveThread::releaseFinished()
{
    for (CVudAdaice *pDevice : m_vecReleaseLater) {
        s_pSingleObj->releaseRef(pDevice);
    }
    m_vecReleaseLater.clear();
}

void CKeepAliveThread::dropExchanges()
{
    m_vecMissed.clear();
    releaseFinished();
    for (auto &entry : m_mapInFlight) {
        s_pSingleObj->releaseRef(entry.second);
    }
    m_mapInFlight.clear();
}

void CKeepAliveThread::judgeDevice(const CKeepAliveDevice &entry, uint32_t udwAnswer, const std::string &strStatus)
{
    // The device's counters change under the lock, so that a logout waits
    // until this step is over.
    RWLockWriteGuard guard(m_lockKeepDevice);
    auto it = m_mapKeepDevice.find(entry.m_lpUserID);
    if (it == m_mapKeepDevice.end()) {
        return;  // no longer kept (a logout): nothing is renewed for it
    }
    if (udwAnswer == 0) {
        queueRenewal(entry.m_lpUserID);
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

void CKeepAliveThread::queueRenewal(void *lpUserID)
{
    std::lock_guard<std::mutex> lock(g_renewMutex);
    if (g_pRenewPool == nullptr) {
        g_pRenewPool = sdk_threadpool_create(kRenewWorkers, kRenewQueue);
        if (g_pRenewPool == nullptr) {
            KLOG_ERR("renewDevice fail, retcode : %d, userID : %p", -1, lpUserID);
            return;
        }
    }
    if (!g_setRenewing.insert(lpUserID).second) {
        return;  // the one under way renews it
    }
    int32_t dwRet = sdk_threadpool_add(g_pRenewPool, &CKeepAliveThread::renewTask, &lpUserID, sizeof(lpUserID));
    if (dwRet != 0) {
        g_setRenewing.erase(lpUserID);
        KLOG_ERR("renewDevice fail, retcode : %d, userID : %p", static_cast<int>(dwRet), lpUserID);
    }
}

bool CKeepAliveThread::renewing(void *lpUserID)
{
    std::lock_guard<std::mutex> lock(g_renewMutex);
    return g_setRenewing.count(lpUserID) != 0;
}

void CKeepAliveThread::stopRenewals()
{
    sdk_threadpool_t *pPool = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_renewMutex);
        std::swap(pPool, g_pRenewPool);
    }
    if (pPool == nullptr) {
        return;
    }
    // Renewals still waiting are not run; running ones end first.
    int32_t dwRet = sdk_threadpool_destroy(pPool, 0);
    if (dwRet != 0) {
        KLOG_WAR("Keep alive renewal pool not destroyed, retcode : %d", static_cast<int>(dwRet));
    }
    std::lock_guard<std::mutex> lock(g_renewMutex);
    g_setRenewing.clear();
}

void CKeepAliveThread::renewTask(void *pArg)
{
    void *lpUserID = *static_cast<void **>(pArg);
    CKeepAliveDevice(std::string(), lpUserID).renewDevice();
    std::lock_guard<std::mutex> lock(g_renewMutex);
    g_setRenewing.erase(lpUserID);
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

// The object only: its thread starts when there is work for it
// (startWork), so that a process that never needs it runs no thread.
template <typename T, typename Make>
T *getInstance(Singleton<T> &single, Make &&make)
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
    }
    return single.pInstance;
}

template <typename T>
void startInstance(Singleton<T> &single, const char *pszStartFail)
{
    RWLockReadGuard guard(single.lock);
    if (single.pInstance == nullptr) {
        return;
    }
    int32_t dwRet = single.pInstance->StartLoop();
    if (dwRet != 0 && dwRet != -5) {  // -5: running already
        KLOG_ERR("%s", pszStartFail);
    }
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
    return getInstance(dynamicPwSingleton(), [] { return KV_NEW(CDynamicPwThread); });
}

void CDynamicPwThread::startWork()
{
    startInstance(dynamicPwSingleton(), "Dynamic password keepalive Thread not start");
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
    return getInstance(tmsSocketSingleton(), [] { return KV_NEW(CTMSSocketKeepAliveThread); });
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
