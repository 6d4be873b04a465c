// Bringing the library up and down through KORVAL_Init and KORVAL_Cleanup.
#include <atomic>

#include "support/library_fixture.h"
#include "src/core/sdk_lifecycle.h"
#include "support/thread_count.h"

namespace lifecycle_test {

using namespace library_test;

using Lifecycle = LibraryTest;

TEST_F(Lifecycle, WorksBeforeInit)
{
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
    EXPECT_EQ(KORVAL_GetSDKVersion(), 0x02070000u);
    EXPECT_EQ(KORVAL_DumpMemoryInfo(), TRUE);
    EXPECT_EQ(KORVAL_SetConnectTime(15, 3), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
}

void noteRun(void *pArg)
{
    ++**static_cast<std::atomic<int> **>(pArg);
}

// Init starts no thread: each comes with the work it exists for. Cleanup
// ends whatever that work started (a thread that overstays its stop is left
// to end by itself, so its end is waited for).
TEST_F(Lifecycle, InitCleanupCycles)
{
    const uint64_t udwLiveBefore = korval_test::liveThreads();
    for (int i = 0; i < 3; ++i) {
        const uint64_t udwStartedBefore = korval_test::startedThreads();
        ASSERT_EQ(KORVAL_Init(), TRUE);
        ASSERT_NE(s_pSingleObj, nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), 0u);
        EXPECT_NE(s_pSingleObj->m_pKeepAliveThreads, nullptr);
        EXPECT_NE(s_pSingleObj->m_pDynamicPwThread, nullptr);
        EXPECT_NE(s_pSingleObj->m_pTMSSocketKeepAliveThread, nullptr);
        EXPECT_NE(getConnectionPool(), nullptr);
        EXPECT_NE(getParsePool(), nullptr);
        EXPECT_EQ(s_pSingleObj->m_pTransChanelThread, nullptr);
        EXPECT_EQ(korval_test::startedThreads(), udwStartedBefore) << "cycle " << i;

        // A device to keep alive and a task for a pool start their threads.
        ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);
        ScriptedDevice *pDevice = registerScripted({{0, "up"}});
        ASSERT_NE(pDevice, nullptr);
        std::atomic<int> iRan{0};
        std::atomic<int> *pRan = &iRan;
        ASSERT_EQ(sdk_threadpool_add(getConnectionPool(), &noteRun, &pRan, sizeof(pRan)), 0);
        ASSERT_TRUE(eventually([&] { return pDevice->calls() >= 1 && iRan.load() == 1; }));
        EXPECT_GE(korval_test::startedThreads(), udwStartedBefore + 2);

        EXPECT_EQ(KORVAL_Cleanup(), TRUE);
        EXPECT_EQ(s_pSingleObj, nullptr);
        EXPECT_EQ(getConnectionPool(), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
        // Every thread that was started has ended.
        EXPECT_TRUE(eventually([&] { return korval_test::liveThreads() <= udwLiveBefore; })) << "cycle " << i;
    }
    std::string strLog = logText();
    EXPECT_NE(strLog.find("SDK Version: V2.7.0.0 (Built on 20230427)"), std::string::npos);
    EXPECT_NE(strLog.find("Path:"), std::string::npos);
    EXPECT_NE(strLog.find("KorvalSDK init succeed."), std::string::npos);
    EXPECT_NE(strLog.find("KorvalSDK clean up succeed."), std::string::npos);
}

// What serves cloud logins (the RTMP and dynamic-password keep-alives)
// starts with the first one, once.
TEST_F(Lifecycle, FirstCloudLoginStartsItsKeepAlives)
{
    const uint64_t udwLiveBefore = korval_test::liveThreads();
    ASSERT_EQ(KORVAL_Init(), TRUE);
    const uint64_t udwStartedBefore = korval_test::startedThreads();
    int aiAccounts[2] = {};
    s_pSingleObj->addCloudLogin(&aiAccounts[0]);
    EXPECT_EQ(korval_test::startedThreads(), udwStartedBefore + 2);
    s_pSingleObj->addCloudLogin(&aiAccounts[1]);
    EXPECT_EQ(korval_test::startedThreads(), udwStartedBefore + 2);
    EXPECT_EQ(KORVAL_Cleanup(), TRUE);
    EXPECT_TRUE(eventually([&] { return korval_test::liveThreads() <= udwLiveBefore; }));
}

TEST_F(Lifecycle, SecondInitKeepsWhatTheFirstStarted)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    CSingleObject *pContext = s_pSingleObj;
    CKeepAliveThread *pThreads = pContext->m_pKeepAliveThreads;
    sdk_threadpool_t *pPool = getConnectionPool();
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_EQ(s_pSingleObj, pContext);
    EXPECT_EQ(pContext->m_pKeepAliveThreads, pThreads);
    EXPECT_EQ(getConnectionPool(), pPool);
}

TEST_F(Lifecycle, CleanupWithoutInit)
{
    EXPECT_EQ(KORVAL_Cleanup(), TRUE);
    EXPECT_NE(logText().find("KorvalSDK clean up succeed."), std::string::npos);
    EXPECT_EQ(KORVAL_Init(), TRUE);
}

TEST_F(Lifecycle, DefaultLogName)
{
    LOG_ResetForTesting();
    ASSERT_EQ(KORVAL_SetLogPath(m_dir.path().c_str()), TRUE);
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_EQ(LOG_CurrentPathForTesting(), m_dir.file("korvalsdk.log"));
    EXPECT_NE(logText().find("KorvalSDK init succeed."), std::string::npos);
}

// Pool creation that fails for the n-th pool of each initialisation.
int g_iFailPool = 0;
int g_iPoolsMade = 0;
sdk_threadpool_t *failingPoolCreate(int32_t dwThreads, int32_t dwQueue)
{
    if (++g_iPoolsMade == g_iFailPool) {
        return nullptr;
    }
    return sdk_threadpool_create(dwThreads, dwQueue);
}

class PoolFailure : public LibraryTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        setThreadPoolCreateForTesting(nullptr);
        LibraryTest::TearDown();
    }
};

TEST_P(PoolFailure, Gives207AndCleanupTakesItDown)
{
    g_iFailPool = GetParam();
    g_iPoolsMade = 0;
    setThreadPoolCreateForTesting(&failingPoolCreate);
    EXPECT_EQ(KORVAL_Init(), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INIT_FAILED);
    std::string strLog = logText();
    EXPECT_NE(strLog.find("KorvalSDK init failed."), std::string::npos);
    EXPECT_EQ(strLog.find("KorvalSDK init succeed."), std::string::npos);
    // What was done before the failure stays until clean-up.
    ASSERT_NE(s_pSingleObj, nullptr);
    EXPECT_NE(s_pSingleObj->m_pKeepAliveThreads, nullptr);

    EXPECT_EQ(KORVAL_Cleanup(), TRUE);
    EXPECT_EQ(s_pSingleObj, nullptr);
    EXPECT_EQ(getConnectionPool(), nullptr);
    EXPECT_EQ(getParsePool(), nullptr);
    setThreadPoolCreateForTesting(nullptr);
    EXPECT_EQ(KORVAL_Init(), TRUE);
}

INSTANTIATE_TEST_SUITE_P(ConnectionAndParsePool, PoolFailure, ::testing::Values(1, 2));

// Clean-up releases what the application left registered, after the
// threads that use it have stopped.
TEST_F(Lifecycle, CleanupReleasesRegisteredDevices)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);
    bool bDestroyed = false;
    ScriptedDevice *pDevice = registerScripted({{0, "up"}}, &bDestroyed);
    ASSERT_NE(pDevice, nullptr);
    ASSERT_TRUE(eventually([&] { return pDevice->calls() >= 1; }));
    EXPECT_EQ(KORVAL_Cleanup(), TRUE);
    EXPECT_TRUE(bDestroyed);
}

}  // namespace lifecycle_test
