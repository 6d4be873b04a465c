#include "support/cloud_fixture.h"

#include <cstring>
#include <vector>

#include "src/core/VudAdaice.h"
#include "src/core/login_manager.h"
#include "src/core/sigleObject.h"

namespace korval_test {

using namespace ns_Velkit;

namespace {
template <size_t N>
void setText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}
}  // namespace

CloudScriptDevice cloudDevice(const std::string &strName, uint16_t uwPort, const std::string &strUser)
{
    CloudScriptDevice dev;
    dev.strName = strName;
    setText(dev.stNat.szOnlineStatus, "true");
    setText(dev.stNat.szUserName, strUser);
    setText(dev.stNat.szSerialNum, "SN-" + strName);
    setText(dev.stNat.szPublicIP, "198.51.100.7");
    setText(dev.stNat.szLocalIP, "127.0.0.1");
    setText(dev.stNat.szStunIP, "127.0.0.1");
    setText(dev.stNat.szServerTime, "1700000000");
    dev.stNat.udwStunPort = 3478;
    dev.stNat.udwLocalHttpPort = uwPort;
    dev.udwConnectModes = (1u << 3) | (1u << 4) | (1u << 5);
    dev.udwConnectHttpPort = uwPort;
    dev.udwConnectRtspPort = 554;
    return dev;
}

void CloudLoginTest::SetUp()
{
    ASSERT_NE(createSingleObject(), nullptr);
    CLoginManager::setLoginTimeoutForTesting(0);
    m_script = CloudScript();
    m_script.vecAccounts.resize(1);
    m_script.vecAccounts[0].hCloud = kCloudHandle;
    m_script.strOwnPublicIP = "203.0.113.9";
}

std::thread openHeldOnceManagersTaken()
{
    return std::thread([] {
        // The context stays while its managers are listed: their stop
        // waits for workers held here.
        eventually([] { return s_pSingleObj->getLoginMgrCount() == 0; }, 60000);
        SKYRELAY_OpenHeldConnectsForTesting();
    });
}

void CloudLoginTest::TearDown()
{
    // Workers first: they may still register and report sessions, and a
    // worker held on its road would never end.
    SKYRELAY_OpenHeldConnectsForTesting();
    releaseLoginMgrThread();
    std::vector<void *> handles;
    s_pSingleObj->forEachDevice([&](CVudAdaice *pDevice) {
        handles.push_back(pDevice);
        return false;
    });
    for (void *handle : handles) {
        CVudAdaice *pDevice = s_pSingleObj->eraseDevice(handle);
        s_pSingleObj->releaseRef(pDevice);
    }
    destroySingleObject();
    SKYRELAY_InstallScriptForTesting(nullptr);
    CLoginManager::setLoginTimeoutForTesting(0);
}

void CloudLoginTest::install()
{
    SKYRELAY_InstallScriptForTesting(&m_script);
}

CloudScriptDevice &CloudLoginTest::addDevice(const CloudScriptDevice &stDevice)
{
    m_script.vecAccounts[0].vecDevices.push_back(stDevice);
    return m_script.vecAccounts[0].vecDevices.back();
}

LoginInfoV2 CloudLoginTest::cloudRecord(UINT32 udwMode, CloudInfo &stCloud, const std::string &strDevName,
                                        const std::string &strPassword, UINT32 udwConnectMode, UINT32 udwDevType)
{
    std::memset(&stCloud, 0, sizeof(stCloud));
    setText(stCloud.szDevUserName, strDevName);
    setText(stCloud.szDevPassword, strPassword);
    stCloud.udwConnectMode = udwConnectMode;
    stCloud.udwDevType = udwDevType;
    LoginInfoV2 stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.udwLoginMode = udwMode;
    stInfo.lpUserID = reinterpret_cast<LPVOID>(kCloudHandle);
    stInfo.pstCloudInfo = &stCloud;
    return stInfo;
}

}  // namespace korval_test
