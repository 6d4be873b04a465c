// The keep-alive threads: how device answers turn into exceptions, with the
// interval shortened through KORVAL_SetConnectTime.
#include "support/library_fixture.h"

namespace lifecycle_test {

using namespace library_test;

class KeepAlive : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
        ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);  // a cycle about every second
    }
    ExceptionLog m_exceptions;
};

struct AnswerCase {
    const char *pszName;
    std::vector<KeepAliveStep> script;
    uint32_t udwException;  // 0: none
};

TEST_F(KeepAlive, AnswerTable)
{
    const uint32_t kTimedOut = 114;
    const AnswerCase cases[] = {
        {"no user", {{5, ""}}, 0x8000},
        {"not valid period", {{11209, ""}}, 0x8004},
        {"not valid time", {{11213, ""}}, 0x8005},
        {"three time-outs", {{kTimedOut, ""}, {kTimedOut, ""}, {kTimedOut, ""}}, 0x8000},
        {"changed reboot marker", {{0, "boot-1"}, {0, "boot-1"}, {0, "boot-2"}}, 0x8000},
        {"two failures then success", {{kTimedOut, ""}, {kTimedOut, ""}, {0, "boot-1"}}, 0},
        {"empty status never reboots", {{0, "boot-1"}, {0, ""}, {0, "boot-1"}}, 0},
    };
    // All at once: they are spread over the threads and run side by side.
    std::vector<ScriptedDevice *> devices;
    for (const AnswerCase &c : cases) {
        devices.push_back(registerScripted(c.script));
        ASSERT_NE(devices.back(), nullptr);
    }
    for (size_t i = 0; i < devices.size(); ++i) {
        const AnswerCase &c = cases[i];
        ScriptedDevice *pDevice = devices[i];
        SCOPED_TRACE(c.pszName);
        if (c.udwException != 0) {
            ASSERT_TRUE(eventually([&] { return !m_exceptions.of(pDevice).empty(); }));
            EXPECT_EQ(pDevice->calls(), c.script.size());
            EXPECT_FALSE(keptAlive(pDevice));
            std::vector<ReportedException> reported = m_exceptions.of(pDevice);
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].udwType, c.udwException);
        } else {
            // Past the end of its script, the device has been judged on all of it.
            ASSERT_TRUE(eventually([&] { return pDevice->calls() > c.script.size(); }));
            EXPECT_TRUE(m_exceptions.of(pDevice).empty());
            EXPECT_TRUE(keptAlive(pDevice));
            EXPECT_EQ(pDevice->getKeepAliveFailCount(), 0u);
            EXPECT_EQ(pDevice->getRebootMarker(), "boot-1");
        }
    }
    std::string strLog = logText();
    EXPECT_NE(strLog.find("Device 127.0.0.1 keepalive faild, No user"), std::string::npos);
    EXPECT_NE(strLog.find("Device 127.0.0.1 keepalive faild, Not Valid Period"), std::string::npos);
    EXPECT_NE(strLog.find("Device 127.0.0.1 keepalive faild, Not Valid Time"), std::string::npos);
    EXPECT_NE(strLog.find("Device 127.0.0.1 keepalive faild, Device reboot"), std::string::npos);
    EXPECT_NE(strLog.find("Device keep alive fail, IP : 127.0.0.1"), std::string::npos);
}

TEST_F(KeepAlive, TryCountZeroReportsTheFirstFailure)
{
    ASSERT_EQ(KORVAL_SetConnectTime(0, 0), TRUE);
    ScriptedDevice *pDevice = registerScripted({{114, ""}});
    ASSERT_TRUE(eventually([&] { return !m_exceptions.of(pDevice).empty(); }));
    EXPECT_EQ(pDevice->calls(), 1u);
    EXPECT_EQ(m_exceptions.of(pDevice)[0].udwType, 0x8000u);
}

TEST_F(KeepAlive, UnregisteredDeviceIsSkipped)
{
    // In a thread but not (or no longer) in the registry: it is not asked.
    ScriptedDevice *pGone = KV_NEW(ScriptedDevice, std::vector<KeepAliveStep>{{114, ""}});
    ASSERT_NE(pGone, nullptr);
    s_pSingleObj->addKeepAliveDevice(pGone);
    ScriptedDevice *pWitness = registerScripted({{0, ""}});
    ASSERT_TRUE(eventually([&] { return pWitness->calls() >= 3; }));
    EXPECT_EQ(pGone->calls(), 0u);
    EXPECT_TRUE(m_exceptions.of(pGone).empty());
    s_pSingleObj->removeKeepAliveDevice(pGone);
    pGone->ReleaseRef();
}

TEST_F(KeepAlive, DevicesSpreadRoundRobin)
{
    ASSERT_EQ(KORVAL_SetConnectTime(3600, 3), TRUE);  // no cycles meanwhile
    std::vector<ScriptedDevice *> devices;
    for (uint32_t i = 0; i < kKeepAliveThreadNum + 1; ++i) {
        devices.push_back(registerScripted({{0, ""}}));
    }
    EXPECT_EQ(s_pSingleObj->m_pKeepAliveThreads[0].getDeviceCount(), 2u);
    for (uint32_t i = 1; i < kKeepAliveThreadNum; ++i) {
        EXPECT_EQ(s_pSingleObj->m_pKeepAliveThreads[i].getDeviceCount(), 1u);
    }
    // Adding one that a thread holds changes nothing.
    s_pSingleObj->addKeepAliveDevice(devices[3]);
    EXPECT_EQ(s_pSingleObj->m_pKeepAliveThreads[3].getDeviceCount(), 1u);
    EXPECT_EQ(s_pSingleObj->m_pKeepAliveThreads[4].getDeviceCount(), 1u);
    s_pSingleObj->removeKeepAliveDevice(devices[10]);
    EXPECT_EQ(s_pSingleObj->m_pKeepAliveThreads[0].getDeviceCount(), 1u);
    EXPECT_FALSE(keptAlive(devices[10]));
}

TEST_F(KeepAlive, CloudTimeAdvancesFromZeroTime)
{
    CDynamicPwThread *pThread = s_pSingleObj->m_pDynamicPwThread;
    ASSERT_NE(pThread, nullptr);
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "ZeroTime");
    EXPECT_EQ(pThread->updateCloudSrvTime(), 0);
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "0");
    EXPECT_NE(s_pSingleObj->getCloudTimeStamp(), 0u);

    s_pSingleObj->storeCloudSrvTime("1700000000s");
    s_pSingleObj->setCloudTimeStamp(0);
    EXPECT_EQ(pThread->updateCloudSrvTime(), 0);
    EXPECT_EQ(s_pSingleObj->getCloudSrvTime(), "1700000000");

    s_pSingleObj->storeCloudSrvTime("");
    EXPECT_EQ(pThread->updateCloudSrvTime(), -1);
}

}  // namespace lifecycle_test
