// A cloud login whose race workers never finish in time gives up with its
// failure code; the workers end later and their manager is reaped.
#include <gtest/gtest.h>

#include "KorvalSDK.h"
#include "src/core/login_manager.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::cloudDevice;
using korval_test::eventually;

namespace {

TEST_F(CloudLoginTest, RaceThatCannotFinishTimesOut)
{
    auto dev = cloudDevice("cam", 1);  // nothing listens there
    dev.udwHeldModes = (1u << 4) | (1u << 5);
    addDevice(dev);
    m_script.strOwnPublicIP.clear();
    install();
    CLoginManager::setLoginTimeoutForTesting(100);

    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", 1);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT);
    // The workers are still on their way: their manager waits for the reaper.
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 1u);

    SKYRELAY_OpenHeldConnectsForTesting();
    startLoginMgrThread();
    EXPECT_TRUE(eventually([] { return s_pSingleObj->getLoginMgrCount() == 0; }));
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 0u);
}

TEST_F(CloudLoginTest, ReleaseWaitsForWorkersStillRunning)
{
    auto dev = cloudDevice("cam", 1);
    dev.udwHeldModes = (1u << 4) | (1u << 5);
    addDevice(dev);
    m_script.strOwnPublicIP.clear();
    install();
    CLoginManager::setLoginTimeoutForTesting(50);

    CloudInfo stCloud;
    LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "pw", 1);
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    ASSERT_EQ(s_pSingleObj->getLoginMgrCount(), 1u);
    // Clean-up while the workers still wait for their connections: nothing
    // of them may be left once it returns.
    std::thread opener = korval_test::openHeldOnceManagersTaken();
    EXPECT_EQ(releaseLoginMgrThread(), 1);
    opener.join();
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 0u);
}

}  // namespace
