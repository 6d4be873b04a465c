// Cloud logins through the scripted cloud: the roads by connect mode and the
// failures the login reports.
#include <gtest/gtest.h>

#include <cstring>

#include "KorvalSDK.h"
#include "src/core/login_manager.h"
#include "src/core/p2pLogin_thread.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::cloudDevice;
using korval_test::eventually;

namespace {

TEST(CloudLoginTables, ConnectionModeWordOfNetworkMode)
{
    const struct {
        uint32_t udwNetworkMode;
        uint32_t udwConnMode;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 3}, {6, 0}, {0xFFFFFFFFu, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(connModeOfNetworkMode(c.udwNetworkMode), c.udwConnMode) << "network mode " << c.udwNetworkMode;
    }
}

TEST(CloudLoginTables, CloudCodesMapToTheFirstRow)
{
    EXPECT_EQ(mapCloudError(8), 200);      // could not connect
    EXPECT_EQ(mapCloudError(22), 11201);
    EXPECT_EQ(mapCloudError(34), 11201);
    EXPECT_EQ(mapCloudError(103), 101200);  // named twice: the first row decides
    EXPECT_EQ(mapCloudError(1), -1);        // its row holds -1
    EXPECT_EQ(mapCloudError(987654), -1);   // no row
}

TEST_F(CloudLoginTest, ModeOutsideTheTableFailsWithoutAnError)
{
    install();
    s_pSingleObj->setLastError(77);
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(5, stCloud, "cam", "pw", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
    EXPECT_EQ(KORVAL_LoginV2(nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(CloudLoginTest, MissingCloudFieldsAreRefused)
{
    install();
    CloudInfo stCloud;
    for (UINT32 udwMode : {1u, 3u, 4u}) {
        LoginInfoV2 stInfo = cloudRecord(udwMode, stCloud, "cam", "pw", 2);
        std::strcpy(stInfo.szUserName, "admin");
        std::strcpy(stInfo.szPassword, "pw");
        std::strcpy(stInfo.RegisterCode, "REG1");
        stInfo.lpUserID = nullptr;
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr) << "mode " << udwMode;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << "mode " << udwMode;
        stInfo.lpUserID = reinterpret_cast<LPVOID>(korval_test::kCloudHandle);
        stInfo.pstCloudInfo = nullptr;
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr) << "mode " << udwMode;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << "mode " << udwMode;
    }
    // The register code is checked before anything else.
    LoginInfoV2 stInfo = cloudRecord(4, stCloud, "cam", "pw", 2);
    stInfo.lpUserID = nullptr;
    std::strcpy(stInfo.szUserName, "admin");
    std::strcpy(stInfo.szPassword, "pw");
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, 0u);
}

TEST_F(CloudLoginTest, LookupFailureReportsTheMappedCloudCode)
{
    m_script.vecAccounts[0].udwNotFoundError = 22;
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "nobody", "pw", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

TEST_F(CloudLoginTest, OfflineDeviceIsRefusedBeforeAnyConnection)
{
    auto dev = cloudDevice("cam", 1);
    std::strcpy(dev.stNat.szOnlineStatus, "false");
    addDevice(dev);
    install();
    CloudInfo stCloud;
    for (UINT32 udwConnectMode : {0u, 1u, 2u, 3u}) {
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", udwConnectMode);
        EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), kErrDeviceOffline) << "connect mode " << udwConnectMode;
    }
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, 0u);
}

TEST_F(CloudLoginTest, NoPasswordAndNoDynamicPasswordType)
{
    auto dev = cloudDevice("cam", 1);
    dev.udwConnectModes = 0;
    dev.udwConnectError = 21;  // 11202 once the login gets that far
    addDevice(dev);
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrNotProvided);

    // A password alone passes the check.
    stInfo = cloudRecord(3, stCloud, "cam", "pw", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 11202u);

    // So does a dynamic-password type alone.
    std::strcpy(m_script.vecAccounts[0].vecDevices[0].stNat.szDynPwdType, "A");
    install();
    stInfo = cloudRecord(3, stCloud, "cam", "", 2);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 11202u);
}

TEST_F(CloudLoginTest, RefusedSingleConnectionReportsTheMappedCloudCode)
{
    auto dev = cloudDevice("cam", 1);
    dev.udwConnectModes = 0;
    dev.udwConnectError = 21;
    addDevice(dev);
    install();
    CloudInfo stCloud;
    for (UINT32 udwConnectMode : {2u, 3u}) {
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", udwConnectMode);
        EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), 11202u) << "connect mode " << udwConnectMode;
    }
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

TEST_F(CloudLoginTest, RaceWithoutConnectionsFailsWithCouldNotConnect)
{
    auto dev = cloudDevice("cam", 1);
    dev.udwConnectModes = 0;
    dev.udwConnectError = 21;
    addDevice(dev);
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", 1);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);  // race workers report 200, not the cloud's code
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

TEST_F(CloudLoginTest, NoStunPortEndsAfterTheLocalAttemptWithItsCode)
{
    auto dev = cloudDevice("cam", 1);
    dev.stNat.udwStunPort = 0;
    addDevice(dev);
    m_script.strOwnPublicIP.clear();  // the STUN query fails: 200
    install();
    CloudInfo stCloud;
    for (UINT32 udwConnectMode : {0u, 1u}) {
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", udwConnectMode);
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED) << "connect mode " << udwConnectMode;
    }
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, 0u);
}

TEST_F(CloudLoginTest, DeviceNotOnOurNetworkWithoutMappedPortIsNotTriedDirectly)
{
    auto dev = cloudDevice("cam", 1);
    dev.stNat.udwStunPort = 0;
    dev.stNat.udwMappedHttpPort = 0;
    addDevice(dev);
    install();
    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", 0);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
}

// The first manager to wait for starts the reaper.
TEST_F(CloudLoginTest, ReaperDeletesFinishedManagersOnePerPass)
{
    EXPECT_EQ(s_pSingleObj->m_pDevLoginMgrThread, nullptr);
    s_pSingleObj->addLoginMgr(KV_NEW(CLoginManager));
    s_pSingleObj->addLoginMgr(KV_NEW(CLoginManager));
    ASSERT_NE(s_pSingleObj->m_pDevLoginMgrThread, nullptr);
    EXPECT_TRUE(eventually([] { return s_pSingleObj->getLoginMgrCount() == 0; }));
    EXPECT_EQ(releaseLoginMgrThread(), 1);
    EXPECT_TRUE(CDevLoginMgrThread::ReleaseInstance());  // without an instance
}

TEST_F(CloudLoginTest, ReleaseDeletesManagersStillListed)
{
    s_pSingleObj->addLoginMgr(KV_NEW(CLoginManager));
    EXPECT_EQ(releaseLoginMgrThread(), 1);
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

}  // namespace
