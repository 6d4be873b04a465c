// The race of connect mode 1: two workers, network mode 5 at once and
// network mode 4 500 ms later; the first to log in hands its session over,
// the other's session is closed or, over network mode 5 with the callback
// set, registered and reported. The scripted cloud holds the road of the
// worker that is to lose until the login has returned, so that the order
// does not depend on how fast a loaded machine runs either worker.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "KorvalSDK.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/VudAdaice.h"
#include "src/core/login_manager.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::cloudDevice;
using korval_test::eventually;

namespace {

struct LateReports {
    std::mutex lock;
    std::condition_variable cv;
    uint32_t udwCount = 0;
    LPVOID lpCloudHandle = nullptr;
    CloudDevLoginReport stReport{};
};

VOID KORVAL_STDCALL onLateSession(LPVOID lpCloudHandle, CloudDevLoginReport *pstReport, LPVOID lpUserData)
{
    auto *pReports = static_cast<LateReports *>(lpUserData);
    std::lock_guard<std::mutex> guard(pReports->lock);
    pReports->udwCount++;
    pReports->lpCloudHandle = lpCloudHandle;
    pReports->stReport = *pstReport;
    pReports->cv.notify_all();
}

class CloudRaceTest : public CloudLoginTest {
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

    LPVOID race(const std::string &strPassword = "pw")
    {
        CloudInfo stCloud;
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", strPassword, 1);
        return KORVAL_LoginV2(&stInfo);
    }
    uint32_t connMode(LPVOID lpUserID)
    {
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
        uint32_t udwMode = pDevice != nullptr ? pDevice->getCloudDevConnMode() : 0xFFFFFFFFu;
        s_pSingleObj->releaseRef(pDevice);
        return udwMode;
    }
    size_t deviceCount()
    {
        size_t count = 0;
        s_pSingleObj->forEachDevice([&](CVudAdaice *) {
            ++count;
            return false;
        });
        return count;
    }
    // Both workers have ended once their manager has been reaped.
    bool workersEnded()
    {
        startLoginMgrThread();
        return eventually([] { return s_pSingleObj->getLoginMgrCount() == 0; });
    }

    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
};

TEST_F(CloudRaceTest, FirstWorkerWinsAndTheLateModeFourSessionIsClosed)
{
    auto dev = cloudDevice("cam", m_server.port());
    dev.udwHeldModes = 1u << 4;
    addDevice(dev);
    install();
    LateReports reports;
    ASSERT_TRUE(KORVAL_SetCloudDevLoginCallBack(&onLateSession, &reports));

    LPVOID lpUserID = race();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(connMode(lpUserID), 5u);
    SKYRELAY_OpenHeldConnectsForTesting();
    ASSERT_TRUE(workersEnded());
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwConnects, 2u);
    EXPECT_EQ(journal.udwOpenConnections, 1u);  // the winner's
    EXPECT_EQ(deviceCount(), 1u);
    EXPECT_EQ(reports.udwCount, 0u);  // a late mode-4 session is never reported
}

TEST_F(CloudRaceTest, SlowModeFiveLosesAndIsReportedThroughTheCallback)
{
    auto dev = cloudDevice("cam", m_server.port());
    dev.udwHeldModes = 1u << 5;
    addDevice(dev);
    install();
    LateReports reports;
    ASSERT_TRUE(KORVAL_SetCloudDevLoginCallBack(&onLateSession, &reports));

    LPVOID lpUserID = race();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(connMode(lpUserID), 4u);
    SKYRELAY_OpenHeldConnectsForTesting();
    {
        std::unique_lock<std::mutex> guard(reports.lock);
        ASSERT_TRUE(reports.cv.wait_for(guard, std::chrono::seconds(20), [&] { return reports.udwCount > 0; }));
    }
    EXPECT_EQ(reports.udwCount, 1u);
    EXPECT_EQ(reports.lpCloudHandle, reinterpret_cast<LPVOID>(korval_test::kCloudHandle));
    EXPECT_NE(reports.stReport.lpUserID, lpUserID);
    EXPECT_STREQ(reports.stReport.szDevUserName, "cam");
    EXPECT_STREQ(reports.stReport.szDevIP, "127.0.0.1");
    EXPECT_EQ(reports.stReport.udwDevPort, m_server.port());
    // The late session is an ordinary registered session of its own.
    CVudAdaice *pLate = s_pSingleObj->getDeviceByUserID(reports.stReport.lpUserID);
    ASSERT_NE(pLate, nullptr);
    EXPECT_NE(pLate->getLogoutState(), 0u);
    s_pSingleObj->releaseRef(pLate);
    ASSERT_TRUE(workersEnded());
    EXPECT_EQ(deviceCount(), 2u);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 2u);
}

TEST_F(CloudRaceTest, SlowModeFiveWithoutCallbackIsClosed)
{
    auto dev = cloudDevice("cam", m_server.port());
    dev.udwHeldModes = 1u << 5;
    addDevice(dev);
    install();

    LPVOID lpUserID = race();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(connMode(lpUserID), 4u);
    SKYRELAY_OpenHeldConnectsForTesting();
    ASSERT_TRUE(workersEnded());
    EXPECT_EQ(deviceCount(), 1u);
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwConnects, 2u);
    EXPECT_EQ(journal.udwOpenConnections, 1u);
}

TEST_F(CloudRaceTest, ModeFourCodeWinsOverModeFiveCouldNotConnect)
{
    auto dev = cloudDevice("cam", m_server.port());
    dev.udwConnectModes = 1u << 4;  // no mode-5 connection: that worker ends with 200
    addDevice(dev);
    install();
    EXPECT_EQ(race("wrong"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 0u);
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

TEST_F(CloudRaceTest, LateSessionAfterTheTimeOutIsClosed)
{
    auto dev = cloudDevice("cam", m_server.port());
    dev.udwHeldModes = (1u << 4) | (1u << 5);
    addDevice(dev);
    install();
    CLoginManager::setLoginTimeoutForTesting(100);
    EXPECT_EQ(race(), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT);
    SKYRELAY_OpenHeldConnectsForTesting();
    ASSERT_TRUE(workersEnded());
    EXPECT_EQ(deviceCount(), 0u);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 0u);
}

}  // namespace
