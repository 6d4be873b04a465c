#include "src/core/login_manager.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "common/base/protocol_text.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kPollMs = 5;
constexpr uint32_t kSecondWorkerDelayMs = 500;
constexpr uint32_t kReaperPeriodMs = 500;
constexpr uint32_t kRaceNetworkModes[2] = {kNetworkModeP2P5, kNetworkModeP2P4};

template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

void sleepMs(uint32_t udwMs) { std::this_thread::sleep_for(std::chrono::milliseconds(udwMs)); }

// The reaper singleton: its own lock guards creation and release only.
RWLock g_lockMgrThread;
std::atomic<CDevLoginMgrThread *> g_pMgrThread{nullptr};

}  // namespace

CLoginManager::CLoginManager() = default;

CLoginManager::~CLoginManager()
{
    stopWorkers();
}

uint32_t CLoginManager::setDevLoginParam(SkyrelayHandle hCloud, const std::string &strDevName,
                                         const SecretText &strPassword, uint32_t bDynamicPasswd,
                                         uint32_t udwConnectMode, uint32_t udwLookup1, uint32_t udwDevType)
{
    if (hCloud == 0) {
        return KORVAL_E_NULL_OBJECT;
    }
    m_hCloud = hCloud;
    m_strDevName = strDevName;
    m_strPassword = strPassword;
    m_bDynamicPasswd = bDynamicPasswd;
    m_udwConnectMode = udwConnectMode;
    m_udwLookup1 = udwLookup1;
    m_udwDevType = udwDevType;
    return 0;
}

uint32_t CLoginManager::setRegCodeLoginParam(SkyrelayHandle hCloud, const std::string &strDevName,
                                             const std::string &strUserName, const SecretText &strPassword,
                                             uint32_t udwConnectMode, uint32_t udwDevType)
{
    if (hCloud == 0) {
        return KORVAL_E_NULL_OBJECT;
    }
    m_hCloud = hCloud;
    m_strDevName = strDevName;
    m_strUserName = strUserName;
    m_strPassword = strPassword;
    m_udwConnectMode = udwConnectMode;
    m_udwDevType = udwDevType;
    m_bCallerCredentials = 1;
    m_bDynamicPasswd = 0;
    return 0;
}

void CLoginManager::prepareWorker(CP2PLoginThread &worker)
{
    worker.setDeviceType(m_udwDevType);
    if (m_bCallerCredentials == 1) {
        worker.setLoginParamWithUser(m_hCloud, m_strDevName, m_strUserName, m_strPassword, m_udwLookup1,
                                     m_udwConnectMode);
    } else {
        worker.setLoginParam(m_hCloud, m_strDevName, m_strPassword, m_bDynamicPasswd, m_udwLookup1,
                             m_udwConnectMode);
    }
}

int32_t CLoginManager::getDevNatInfo()
{
    return SKYRELAY_GetDevNatInfo(m_hCloud, m_strDevName.c_str(), m_udwLookup1, m_udwLookup2, &m_stNatInfo);
}

uint32_t CLoginManager::isLogin()
{
    if (std::strncmp(m_stNatInfo.szOnlineStatus, "false", sizeof(m_stNatInfo.szOnlineStatus)) == 0) {
        KLOG_ERR("Device offline,device user name : %s", m_strDevName.c_str());
        return kErrDeviceOffline;
    }
    if (fieldText(m_stNatInfo.szDynPwdType).empty() && m_strPassword.empty()) {
        KLOG_ERR("Device not support dynamic password, device user name : %s", m_strDevName.c_str());
        return kErrNotProvided;
    }
    // The user name the device is logged in to with, the cloud's where the
    // caller gave none, is refused as a caller's is: no request carries a
    // control character as given.
    if (holdsControlChar(m_bCallerCredentials == 1 ? m_strUserName : fieldText(m_stNatInfo.szUserName))) {
        KLOG_ERR("The login user name holds a control character, device user name : %s", m_strDevName.c_str());
        return KORVAL_E_INVALID_PARAM;
    }
    return 0;
}

void CLoginManager::startThread()
{
    for (uint32_t i = 0; i < 2; ++i) {
        CP2PLoginThread &worker = m_workers[i];
        prepareWorker(worker);
        worker.setDeviceType(m_udwDevType);
        worker.setNetworkMode(kRaceNetworkModes[i]);
        worker.setSharedState(&m_lockWorker, &m_bSessionTaken);
        worker.setNatInfo(m_stNatInfo);
        if (worker.IsRunning()) {
            worker.stopAndWait();
        }
        if (kRaceNetworkModes[i] == kNetworkModeP2P4) {
            sleepMs(kSecondWorkerDelayMs);
        }
        // A worker that does not start counts as ended without a device.
        worker.Start();
    }
}

std::atomic<uint32_t> CLoginManager::s_udwLoginTimeoutMs{kCloudLoginTimeoutMs};

CVudAdaice *CLoginManager::getLoginResult()
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(s_udwLoginTimeoutMs.load());
    for (;;) {
        bool bAllEnded = true;
        for (uint32_t i = 0; i < 2; ++i) {
            CP2PLoginThread &worker = m_workers[i];
            if (worker.IsRunning()) {
                bAllEnded = false;
                continue;
            }
            CVudAdaice *pDevice = worker.takeSession();
            if (pDevice != nullptr) {
                KLOG_INF("CVudAdaLoginManager getResult, %p", static_cast<void *>(pDevice));
                pDevice->setCloudDevConnMode(worker.getNetworkMode());
                return pDevice;
            }
        }
        if (bAllEnded) {
            KLOG_ERR("CVudAdaLoginManager login All Failed");
            m_udwResultCode = m_workers[0].getResultCode() == KORVAL_E_CONNECT_FAILED ? m_workers[1].getResultCode()
                                                                                  : m_workers[0].getResultCode();
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Give up on the workers: any session they still bring is late,
            // and is closed or reported as such.
            bool bGaveUp = false;
            {
                RWLockWriteGuard guard(m_lockWorker);
                if (m_bSessionTaken == 0) {
                    m_bSessionTaken = 1;
                    bGaveUp = true;
                }
            }
            if (bGaveUp) {
                KLOG_ERR("CVudAdaLoginManager login time out, device user name : %s", m_strDevName.c_str());
                m_udwResultCode = KORVAL_E_TIMEOUT;
                return nullptr;
            }
            // A worker has just handed its session over; it ends at once.
        }
        sleepMs(kPollMs);
    }
}

CVudAdaice *CLoginManager::succeed(CVudAdaice *pDevice, uint32_t udwNetworkMode)
{
    pDevice->setDevSN(fieldText(m_stNatInfo.szSerialNum).c_str());
    KLOG_INF("CVudAdaLoginManager, Login device success, connect mode : %d, network mode : %d",
             static_cast<int32_t>(m_udwConnectMode), static_cast<int32_t>(udwNetworkMode));
    return pDevice;
}

CVudAdaice *CLoginManager::login(uint32_t udwSource)
{
    (void)udwSource;
    m_udwResultCode = 0;
    CP2PLoginThread worker;
    prepareWorker(worker);

    CVudAdaice *pDevice = nullptr;
    if (getDevNatInfo() != 1) {
        m_udwResultCode = static_cast<uint32_t>(mapCloudError(SKYRELAY_GetLastError()));
        return nullptr;
    }
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->modifyCloudSrvTime(fieldText(m_stNatInfo.szServerTime));
    }
    uint32_t udwRet = isLogin();
    if (udwRet != 0) {
        m_udwResultCode = udwRet;
        return nullptr;
    }

    // The local network first; a failure there leaves its code at hand for
    // a login that can go no further.
    auto tryWlan = [&]() -> bool {
        worker.setNatInfo(m_stNatInfo);
        int32_t dwRet = worker.loginDeviceByWlan(pDevice);
        if (dwRet == 0) {
            pDevice->setDevSN(fieldText(m_stNatInfo.szSerialNum).c_str());
            pDevice->setCloudDevConnMode(2);
            return true;
        }
        m_udwResultCode = static_cast<uint32_t>(dwRet);
        return false;
    };

    switch (m_udwConnectMode) {
    case 1:
        if (tryWlan()) {
            return pDevice;
        }
        if (m_stNatInfo.udwStunPort == 0) {
            KLOG_ERR("nat stun port is zero");
            break;
        }
        m_udwResultCode = 0;
        startThread();
        sleepMs(kPollMs);
        pDevice = getLoginResult();
        if (pDevice != nullptr) {
            pDevice->setDevSN(fieldText(m_stNatInfo.szSerialNum).c_str());
            KLOG_INF("CVudAdaLoginManager, Login device success, connect mode : %d, network mode : %d",
                     static_cast<int32_t>(m_udwConnectMode), static_cast<int32_t>(pDevice->getCloudDevConnMode()));
            return pDevice;
        }
        break;
    case 2:
    case 3: {
        uint32_t udwMode = m_udwConnectMode == 2 ? kNetworkModeP2P5 : kNetworkModeP2P4;
        worker.setNetworkMode(udwMode);
        worker.setNatInfo(m_stNatInfo);
        pDevice = worker.loginDevice();
        if (pDevice == nullptr) {
            m_udwResultCode = worker.getResultCode();
            break;
        }
        pDevice->setCloudDevConnMode(udwMode);
        return succeed(pDevice, udwMode);
    }
    default:
        if (tryWlan()) {
            return pDevice;
        }
        if (m_stNatInfo.udwStunPort == 0) {
            KLOG_ERR("nat stun port is zero");
            break;
        }
        worker.setNetworkMode(kNetworkModeRelay);
        pDevice = worker.loginDevice();
        if (pDevice == nullptr) {
            m_udwResultCode = worker.getResultCode();
            break;
        }
        return succeed(pDevice, kNetworkModeRelay);
    }
    // A road that ended without a code of its own (no device object could
    // be made) still fails with one.
    if (m_udwResultCode == 0) {
        m_udwResultCode = static_cast<uint32_t>(-1);
    }
    return nullptr;
}

bool CLoginManager::isWorkerRunning()
{
    return m_workers[0].IsRunning() || m_workers[1].IsRunning();
}

void CLoginManager::killWorkers()
{
    m_workers[0].Kill();
    m_workers[1].Kill();
}

void CLoginManager::stopWorkers()
{
    m_workers[0].stopAndWait();
    m_workers[1].stopAndWait();
}

void releaseFailedLoginMgr(CLoginManager *pManager)
{
    if (pManager == nullptr) {
        return;
    }
    if (pManager->isWorkerRunning() && s_pSingleObj != nullptr) {
        s_pSingleObj->addLoginMgr(pManager);
        return;
    }
    KV_DELETE(pManager);
}

// ---------------------------------------------------------------- the reaper

CDevLoginMgrThread *CDevLoginMgrThread::GetInstance()
{
    CDevLoginMgrThread *pThread = g_pMgrThread.load();
    if (pThread != nullptr) {
        return pThread;
    }
    RWLockWriteGuard guard(g_lockMgrThread);
    pThread = g_pMgrThread.load();
    if (pThread == nullptr) {
        pThread = new (std::nothrow) CDevLoginMgrThread();
        if (pThread == nullptr) {
            return nullptr;
        }
        g_pMgrThread.store(pThread);
        if (pThread->Start() != 0) {
            KLOG_ERR("Device Login Manager Thread not start");
        }
    }
    return pThread;
}

bool CDevLoginMgrThread::ReleaseInstance()
{
    if (g_pMgrThread.load() == nullptr) {
        return true;
    }
    RWLockWriteGuard guard(g_lockMgrThread);
    CDevLoginMgrThread *pThread = g_pMgrThread.exchange(nullptr);
    if (pThread != nullptr) {
        pThread->Kill();
        delete pThread;
    }
    return true;
}

int32_t CDevLoginMgrThread::Thread()
{
    while (IsRunning()) {
        CLoginManager *pManager = nullptr;
        if (s_pSingleObj != nullptr) {
            pManager = s_pSingleObj->takeLoginMgrIf([](CLoginManager *p) { return !p->isWorkerRunning(); });
        }
        if (pManager != nullptr) {
            pManager->killWorkers();
            KV_DELETE(pManager);
        }
        if (!IsRunning()) {
            break;
        }
        TimedWait(kReaperPeriodMs);
    }
    return 0;
}

void startLoginMgrThread()
{
    CDevLoginMgrThread *pThread = CDevLoginMgrThread::GetInstance();
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->m_pDevLoginMgrThread = pThread;
    }
}

int32_t releaseLoginMgrThread()
{
    CDevLoginMgrThread::ReleaseInstance();
    if (s_pSingleObj == nullptr) {
        return 1;
    }
    s_pSingleObj->m_pDevLoginMgrThread = nullptr;
    // Managers still listed may have a worker on its way; it must end
    // before the context it reports to goes.
    while (CLoginManager *pManager = s_pSingleObj->takeLoginMgrIf([](CLoginManager *) { return true; })) {
        pManager->stopWorkers();
        KV_DELETE(pManager);
    }
    return 1;
}

}  // namespace ns_Velkit
