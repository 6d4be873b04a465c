// Clean-up while a cloud login's workers are still on their way: they end
// before the context goes, and nothing of them is left, neither their
// threads nor the reaper that was waiting for them.
#include <gtest/gtest.h>

#include <cstring>

#include "KorvalSDK.h"
#include "support/hooks/skyrelay_script.h"
#include "src/core/login_manager.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"
#include "support/thread_count.h"

using namespace ns_Velkit;

namespace {

TEST(CloudLoginCleanup, CleanupStopsWorkersBeforeTheContextGoes)
{
    const uint64_t udwLiveBefore = korval_test::liveThreads();
    ASSERT_EQ(KORVAL_Init(), TRUE);
    CloudScript script;
    script.vecAccounts.resize(1);
    script.vecAccounts[0].hCloud = korval_test::kCloudHandle;
    CloudScriptDevice dev = korval_test::cloudDevice("cam", 1);
    dev.udwHeldModes = (1u << 4) | (1u << 5);
    script.vecAccounts[0].vecDevices.push_back(dev);
    SKYRELAY_InstallScriptForTesting(&script);
    CLoginManager::setLoginTimeoutForTesting(50);

    CloudInfo stCloud;
    std::memset(&stCloud, 0, sizeof(stCloud));
    std::strcpy(stCloud.szDevUserName, "cam");
    std::strcpy(stCloud.szDevPassword, "pw");
    stCloud.udwConnectMode = 1;
    stCloud.udwDevType = 1;
    LoginInfoV2 stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.udwLoginMode = 3;
    stInfo.lpUserID = reinterpret_cast<LPVOID>(korval_test::kCloudHandle);
    stInfo.pstCloudInfo = &stCloud;
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT);
    ASSERT_EQ(s_pSingleObj->getLoginMgrCount(), 1u);
    EXPECT_NE(s_pSingleObj->m_pDevLoginMgrThread, nullptr);  // the reaper came with the manager
    EXPECT_GT(korval_test::liveThreads(), udwLiveBefore);

    std::thread opener = korval_test::openHeldOnceManagersTaken();
    EXPECT_EQ(KORVAL_Cleanup(), TRUE);
    opener.join();
    EXPECT_EQ(s_pSingleObj, nullptr);
    EXPECT_LE(korval_test::liveThreads(), udwLiveBefore);  // ended, not left to end later
    // Every connection the workers opened was closed by them.
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwDisconnects, journal.udwConnects);
    SKYRELAY_InstallScriptForTesting(nullptr);
    CLoginManager::setLoginTimeoutForTesting(0);
}

}  // namespace
