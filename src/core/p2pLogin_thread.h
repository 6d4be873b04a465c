// The attempts of one cloud login: reaching a device the cloud account knows,
// straight (its local address, or the ports it mapped on its router) or
// through a connection the cloud library opens in one network mode, then
// logging in to a device object over that road.
//
// A login manager runs the attempts directly on a local object, and starts
// two objects as threads for the race of its connect mode 1: each opens one
// connection, and the first to log in hands its session over under the
// manager's worker lock. A session that arrives after that is closed, or,
// over network mode 5 with a cloud-device login callback set, registered and
// reported to the application.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "common/bp/velkit_def.h"
#include "KorvalSDK.h"
#include "base/secret_text.h"
#include "common/bp/jthread.h"
#include "platform/cloud/skyrelay.h"

namespace ns_Velkit {

class CVudAdaice;

// Network modes of the cloud connections.
constexpr uint32_t kNetworkModeRelay = 3;
constexpr uint32_t kNetworkModeP2P4 = 4;
constexpr uint32_t kNetworkModeP2P5 = 5;

// The SDK code of a cloud library code: the first row of the cloud error map
// naming it, -1 when none does.
int32_t mapCloudError(uint32_t udwCloudCode);

// The login record's connection-mode word for a network mode.
uint32_t connModeOfNetworkMode(uint32_t udwNetworkMode);

class CP2PLoginThread : public JThread {
public:
    CP2PLoginThread();
    ~CP2PLoginThread() override;  // waits for a running body to end

    // Cloud credentials: the user name comes from the cloud's record of the
    // device. 0, or 4 for a null cloud handle (nothing stored).
    uint32_t setLoginParam(SkyrelayHandle hCloud, const std::string &strDevName, const SecretText &strPassword,
                           uint32_t bDynamicPasswd, uint32_t udwLookup1, uint32_t udwConnectMode);
    // Caller credentials (register-code login); no dynamic password.
    uint32_t setLoginParamWithUser(SkyrelayHandle hCloud, const std::string &strDevName,
                                   const std::string &strUserName, const SecretText &strPassword,
                                   uint32_t udwLookup1, uint32_t udwConnectMode);
    void setNetworkMode(uint32_t udwMode) { m_udwNetworkMode = udwMode; }
    uint32_t getNetworkMode() const { return m_udwNetworkMode; }
    void setDeviceType(uint32_t udwType) { m_udwDevType = udwType; }
    void setNatInfo(const CloudNatRecord &stNat) { m_stNatInfo = stNat; }
    // The manager's worker lock and session-taken flag; 101 when either is null.
    uint32_t setSharedState(RWLock *pLock, uint32_t *pSessionTaken);
    uint32_t getResultCode() const { return m_udwResultCode.load(); }

    // One connection in the network mode, then the login over it.
    CVudAdaice *loginDevice();
    // The login over an open road to the device.
    CVudAdaice *loginDevice(const std::string &strUserName, const CloudConnRecord &stConn);
    // The device's local address when we share its network, then its mapped
    // ports. 0 with the device written out, else a code.
    int32_t loginDeviceByWlan(CVudAdaice *&pDevice);
    void saveCloudDevConnRecord(CVudAdaice *pDevice, const std::string &strUserName, uint32_t udwNetworkMode,
                                const CloudNatRecord &stNat, const CloudConnRecord &stConn);

    // The session a finished race run handed over, once; null otherwise.
    CVudAdaice *takeSession();
    // Asks a running race body to give up at its next step and waits until
    // it has ended (its own device and cloud calls bound the wait).
    void stopAndWait();

protected:
    int32_t Thread() override;

private:
    // The login user of a connection road.
    std::string connectionUser() const;
    // Dynamic password inputs into the device; false when one is missing.
    bool applyDynamicPasswd(CVudAdaice *pDevice, const char *pszDevIP, SecretText &strPassword);
    // The race's hand-over, under the worker lock: answers whether this
    // worker's session was taken over by the manager.
    bool handOver(CVudAdaice *pDevice, uint32_t udwConn, const CloudConnRecord &stConn, const std::string &strUser);
    void reportLateSession(CVudAdaice *pDevice, uint32_t udwConn, KORVAL_CLOUD_DEV_LOGIN_CALLBACK pfnCallBack,
                           void *pUserData);

    SkyrelayHandle m_hCloud = 0;
    std::string m_strDevName;
    SecretText m_strPassword;
    uint32_t m_udwNetworkMode = 0;
    uint32_t m_bDynamicPasswd = 0;
    uint32_t m_udwLookup1 = 0;
    std::string m_strUserName;
    uint32_t m_bCallerCredentials = 0;
    RWLock *m_pWorkerLock = nullptr;
    uint32_t *m_pSessionTaken = nullptr;
    CloudNatRecord m_stNatInfo{};
    std::atomic<uint32_t> m_udwResultCode{0};
    uint32_t m_udwDevType = 0;
    uint32_t m_udwConnectMode = 0;

    std::atomic<bool> m_bStop{false};
    CVudAdaice *m_pSession = nullptr;  // written by the body before it ends
};

}  // namespace ns_Velkit
