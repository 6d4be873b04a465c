// Cloud logins that reach a simulated Ovra device: the road each connect
// mode takes, what the session records, and the caller's record written
// back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/VudAdaice.h"
#include "src/core/login_manager.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::cloudDevice;
using korval_test::eventually;

namespace {

class CloudSessionTest : public CloudLoginTest {
protected:
    void SetUp() override
    {
        CloudLoginTest::SetUp();
        ASSERT_TRUE(m_server.start());
        m_device.setCredentials("admin", "pw");
    }
    void TearDown() override
    {
        CloudLoginTest::TearDown();
        m_server.stop();
    }

    uint16_t port() const { return m_server.port(); }

    // The session behind a handle, with its login record.
    DevLoginInfo loginRecord(LPVOID lpUserID)
    {
        DevLoginInfo stLogin;
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
        EXPECT_NE(pDevice, nullptr);
        if (pDevice != nullptr) {
            pDevice->getLoginInfo(stLogin);
            s_pSingleObj->releaseRef(pDevice);
        }
        return stLogin;
    }
    uint32_t connMode(LPVOID lpUserID)
    {
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
        uint32_t udwMode = pDevice != nullptr ? pDevice->getCloudDevConnMode() : 0xFFFFFFFFu;
        s_pSingleObj->releaseRef(pDevice);
        return udwMode;
    }

    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
};

TEST_F(CloudSessionTest, SingleConnectionByConnectMode)
{
    const struct {
        UINT32 udwConnectMode;
        uint32_t udwNetworkMode;  // of the connection and of the session
        uint32_t udwConnWord;     // the login record's connection-mode word
    } cases[] = {{2, 5, 3}, {3, 4, 4}, {0, 3, 2}, {7, 3, 2}};
    for (const auto &c : cases) {
        m_script.vecAccounts[0].vecDevices.clear();
        addDevice(cloudDevice("cam", port()));
        install();
        CloudInfo stCloud;
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", c.udwConnectMode);
        std::strcpy(stInfo.szDevIP, "placeholder");
        LPVOID lpUserID = KORVAL_LoginV2(&stInfo);
        ASSERT_NE(lpUserID, nullptr) << "connect mode " << c.udwConnectMode << ", error " << KORVAL_GetLastError();
        EXPECT_STREQ(stInfo.szDevIP, "127.0.0.1");
        EXPECT_EQ(stInfo.udwDevPort, port());
        EXPECT_EQ(connMode(lpUserID), c.udwNetworkMode);
        DevLoginInfo stLogin = loginRecord(lpUserID);
        EXPECT_EQ(stLogin.m_udwConnMode, c.udwConnWord);
        EXPECT_EQ(stLogin.m_strUserName, "admin");

        CloudJournal journal = SKYRELAY_JournalForTesting();
        EXPECT_EQ(journal.udwConnects, 1u);
        EXPECT_EQ(journal.udwOpenConnections, 1u);
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
        ASSERT_NE(pDevice, nullptr);
        EXPECT_NE(pDevice->getLogoutState(), 0u);  // the connection the logout closes
        EXPECT_EQ(pDevice->getOnlineFlag(), 1u);
        std::string strSerial;
        pDevice->getLoginV2Info(strSerial);
        EXPECT_EQ(strSerial, "SN-cam");
        s_pSingleObj->releaseRef(pDevice);

        CloudDevConnRecord stRecord;
        ASSERT_TRUE(s_pSingleObj->getCloudDevConnRecord(korval_test::kCloudHandle, "cam", stRecord));
        EXPECT_EQ(stRecord.udwNetworkMode, c.udwNetworkMode);
        EXPECT_EQ(stRecord.pUserID, lpUserID);
        EXPECT_EQ(stRecord.strUserName, "admin");
    }
    // The managers were listed and the reaper, started by the first of
    // them, finds them finished.
    EXPECT_NE(s_pSingleObj->m_pDevLoginMgrThread, nullptr);
    EXPECT_TRUE(eventually([] { return s_pSingleObj->getLoginMgrCount() == 0; }));
}

TEST_F(CloudSessionTest, LogoutClosesTheCloudConnection)
{
    addDevice(cloudDevice("cam", port()));
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", 3);
    LPVOID lpUserID = KORVAL_LoginV2(&stInfo);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    ASSERT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 1u);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwOpenConnections, 0u);
    EXPECT_EQ(journal.udwDisconnects, 1u);
}

TEST_F(CloudSessionTest, SameNetworkGoesToTheLocalAddressWithoutConnections)
{
    auto dev = cloudDevice("cam", port());
    std::strcpy(dev.stNat.szPublicIP, "203.0.113.9");  // our own public address
    addDevice(dev);
    install();
    CloudInfo stCloud;
    for (UINT32 udwConnectMode : {1u, 0u}) {
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", udwConnectMode);
        LPVOID lpUserID = KORVAL_LoginV2(&stInfo);
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        EXPECT_EQ(connMode(lpUserID), 2u);
        EXPECT_EQ(stInfo.udwDevPort, port());
    }
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, 0u);
    CloudDevConnRecord stRecord;
    EXPECT_TRUE(s_pSingleObj->getCloudDevConnRecord(korval_test::kCloudHandle, "cam", stRecord));
    // The second login replaced the first one's record.
    EXPECT_EQ(s_pSingleObj->getCloudDevConnRecordCount(korval_test::kCloudHandle), 1u);
}

TEST_F(CloudSessionTest, FailedLocalLoginFallsBackToTheMappedPort)
{
    auto dev = cloudDevice("cam", port());
    std::strcpy(dev.stNat.szPublicIP, "127.0.0.1");
    dev.stNat.udwLocalHttpPort = 1;  // nothing listens there
    dev.stNat.udwMappedHttpPort = port();
    dev.stNat.udwStunPort = 0;
    addDevice(dev);
    m_script.strOwnPublicIP = "127.0.0.1";
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", 0);
    LPVOID lpUserID = KORVAL_LoginV2(&stInfo);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(stInfo.udwDevPort, port());
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, 0u);
}

TEST_F(CloudSessionTest, RefusedDeviceLoginClosesTheConnection)
{
    addDevice(cloudDevice("cam", port()));
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "wrong", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwConnects, 1u);
    EXPECT_EQ(journal.udwOpenConnections, 0u);
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

TEST_F(CloudSessionTest, DynamicPasswordFromTheCloudRecord)
{
    auto dev = cloudDevice("cam", port());
    std::strcpy(dev.stNat.szDynPwdType, "A");
    std::strcpy(dev.stNat.szDynPwdKey, "k3y");
    addDevice(dev);
    install();
    char szDynamic[64] = {};
    ASSERT_EQ(CCommonFunc::CalcDynamicPasswd("A", "k3y", dev.stNat.szServerTime, dev.stNat.szSerialNum, szDynamic),
              0u);
    m_device.setCredentials("admin", szDynamic);

    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(1, stCloud, "cam", "", 2);
    LPVOID lpUserID = KORVAL_LoginV2(&stInfo);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(loginRecord(lpUserID).m_strPassword, szDynamic);
}

TEST_F(CloudSessionTest, DynamicPasswordWithoutServerTimeTriesNoLogin)
{
    auto dev = cloudDevice("cam", port());
    std::strcpy(dev.stNat.szDynPwdType, "A");
    std::strcpy(dev.stNat.szDynPwdKey, "k3y");
    std::memset(dev.stNat.szServerTime, 0, sizeof(dev.stNat.szServerTime));
    addDevice(dev);
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(1, stCloud, "cam", "", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
    EXPECT_EQ(m_device.sessions() + m_device.refusals(), 0u);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 0u);
}

TEST_F(CloudSessionTest, RegisterCodeLoginWritesBackTheSerialNumber)
{
    // The cloud record's own user name is not the one to log in with.
    addDevice(cloudDevice("REG-42", port(), "someone-else"));
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(4, stCloud, "", "", 2);
    std::strcpy(stInfo.RegisterCode, "REG-42");
    std::strcpy(stInfo.szUserName, "admin");
    std::strcpy(stInfo.szPassword, "pw");
    LPVOID lpUserID = KORVAL_LoginV2(&stInfo);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_STREQ(stInfo.DeviceSN, "SN-REG-42");
    EXPECT_STREQ(stInfo.szDevIP, "127.0.0.1");
    EXPECT_EQ(loginRecord(lpUserID).m_strUserName, "admin");
}

}  // namespace
