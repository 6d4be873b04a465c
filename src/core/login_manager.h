// One login to a device reached through the application's cloud account.
//
// The manager asks the cloud where the device stands, then tries the roads
// its connect mode names: the local network, one cloud connection, or two
// connections in network modes 5 and 4 racing each other (the mode-4 worker
// starts 500 ms after the mode-5 one). The race workers may still run after
// the login has returned its session; the manager then sits in the global
// context's login-manager list until CDevLoginMgrThread finds both workers
// ended and deletes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "common/bp/velkit_def.h"
#include "common/bp/jthread.h"
#include "platform/cloud/skyrelay.h"
#include "src/core/p2pLogin_thread.h"
#include "src/core/sdk_services.h"

namespace ns_Velkit {

class CVudAdaice;

// Who calls CLoginManager::login.
constexpr uint32_t kLoginSourceCloudDevice = 1;
constexpr uint32_t kLoginSourceMultiMode = 2;

// The longest a login waits for its race workers by default.
constexpr uint32_t kCloudLoginTimeoutMs = 60000;

class CLoginManager {
public:
    CLoginManager();
    ~CLoginManager();  // waits for running workers to end
    CLoginManager(const CLoginManager &) = delete;
    CLoginManager &operator=(const CLoginManager &) = delete;

    // 0, or 101 for a null cloud handle (nothing stored).
    uint32_t setDevLoginParam(SkyrelayHandle hCloud, const std::string &strDevName, const SecretText &strPassword,
                              uint32_t bDynamicPasswd, uint32_t udwConnectMode, uint32_t udwLookup1,
                              uint32_t udwDevType);
    // The register-code login: the caller's user name and password.
    uint32_t setRegCodeLoginParam(SkyrelayHandle hCloud, const std::string &strDevName,
                                  const std::string &strUserName, const SecretText &strPassword,
                                  uint32_t udwConnectMode, uint32_t udwDevType);
    void setWorkerParam(uint32_t udwLookup2) { m_udwLookup2 = udwLookup2; }

    // The logged-in device, or null with getLastError telling why.
    CVudAdaice *login(uint32_t udwSource);
    uint32_t getLastError() const { return m_udwResultCode; }

    int32_t getDevNatInfo();
    uint32_t isLogin();
    void startThread();
    CVudAdaice *getLoginResult();

    // Whether a race worker is still running (the manager must then outlive
    // the login that made it).
    bool isWorkerRunning();
    void killWorkers();
    // Asks running workers to give up and waits until they have ended.
    void stopWorkers();

    // The overall time-out of a race (milliseconds; 0 puts the default
    // back). Tests shorten it; a test hook (tests/support/hooks) defines it,
    // the shipped library has no body for it.
    static void setLoginTimeoutForTesting(uint32_t udwMs);

private:
    static std::atomic<uint32_t> s_udwLoginTimeoutMs;

    void prepareWorker(CP2PLoginThread &worker);
    // What follows a successful attempt of the login itself.
    CVudAdaice *succeed(CVudAdaice *pDevice, uint32_t udwNetworkMode);

    SkyrelayHandle m_hCloud = 0;
    std::string m_strDevName;
    SecretText m_strPassword;
    std::string m_strUserName;
    uint32_t m_bDynamicPasswd = 0;
    uint32_t m_bCallerCredentials = 0;
    RWLock m_lockWorker;
    uint32_t m_bSessionTaken = 0;  // under m_lockWorker
    uint32_t m_udwConnectMode = 0;
    uint32_t m_udwLookup1 = 0;
    uint32_t m_udwLookup2 = 0;
    CloudNatRecord m_stNatInfo{};
    uint32_t m_udwResultCode = 0;
    uint32_t m_udwDevType = 0;
    CP2PLoginThread m_workers[2];
};

// A manager whose login failed: deleted at once, or, when a worker still
// runs (the login gave up waiting for it), left to the reaper.
void releaseFailedLoginMgr(CLoginManager *pManager);

// The reaper of finished login managers, one per process.
class CDevLoginMgrThread : public JThread {
public:
    ~CDevLoginMgrThread() override { Kill(); }
    static CDevLoginMgrThread *GetInstance();
    static bool ReleaseInstance();

protected:
    int32_t Thread() override;
};

}  // namespace ns_Velkit
