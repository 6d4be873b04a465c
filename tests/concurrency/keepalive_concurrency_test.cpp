// Logouts while the keep-alive threads work on the same devices, a clean-up
// that meets running keep-alive cycles, and a device that hangs beside a
// healthy one on the same thread; run under ThreadSanitizer in CI.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "support/library_fixture.h"

namespace {

using namespace library_test;

constexpr int kDevices = 40;
constexpr int kLoggers = 4;

using KeepAliveConcurrency = LibraryTest;

TEST_F(KeepAliveConcurrency, LogoutDuringCycles)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_EQ(KORVAL_SetConnectTime(0, 1000), TRUE);
    ExceptionLog exceptions;
    std::vector<ScriptedDevice *> devices;
    for (int i = 0; i < kDevices; ++i) {
        // Alternating answers: counters and markers change on every cycle.
        devices.push_back(registerScripted({{0, "a"}, {114, ""}, {0, "a"}, {114, ""}}));
        ASSERT_NE(devices.back(), nullptr);
    }
    ASSERT_TRUE(eventually([&] { return devices.back()->calls() >= 2; }));

    std::atomic<int> loggedOut{0};
    std::vector<std::thread> loggers;
    for (int t = 0; t < kLoggers; ++t) {
        loggers.emplace_back([&, t] {
            for (int i = t; i < kDevices; i += kLoggers) {
                if (KORVAL_Logout(devices[i]) == TRUE) {
                    ++loggedOut;
                }
            }
        });
    }
    for (std::thread &th : loggers) {
        th.join();
    }
    EXPECT_EQ(loggedOut.load(), kDevices);
    for (ScriptedDevice *pDevice : devices) {
        EXPECT_FALSE(MEM_IsTracked(pDevice));
    }
}

TEST_F(KeepAliveConcurrency, CleanupMeetsRunningCycles)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(KORVAL_Init(), TRUE);
        ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);
        std::vector<ScriptedDevice *> devices;
        for (int i = 0; i < kDevices; ++i) {
            devices.push_back(registerScripted({{0, "a"}}));
        }
        ASSERT_TRUE(eventually([&] { return devices.back()->calls() >= 1; }));
        KORVAL_Cleanup();
        for (ScriptedDevice *pDevice : devices) {
            EXPECT_FALSE(MEM_IsTracked(pDevice));
        }
    }
}

// A device whose keep-alive hangs until the test lets it answer (with a
// failure); the exchanges it was asked for are counted.
class HangingDevice : public ScriptedDevice {
public:
    HangingDevice() : ScriptedDevice({{0, ""}}) {}
    uint32_t keepAlive(std::string &) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_udwAsked;
        m_cv.wait(lock, [this] { return m_udwReleased > 0; });
        --m_udwReleased;
        return 114;  // timed out
    }
    void release(uint32_t n)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_udwReleased += n;
        }
        m_cv.notify_all();
    }
    uint32_t asked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_udwAsked;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    uint32_t m_udwAsked = 0;
    uint32_t m_udwReleased = 0;
};

TEST_F(KeepAliveConcurrency, HangingDeviceDoesNotHoldUpItsThread)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);  // a cycle about every second
    ExceptionLog exceptions;
    // Both on the same keep-alive thread.
    HangingDevice *pHanging = KV_NEW(HangingDevice);
    ScriptedDevice *pHealthy = KV_NEW(ScriptedDevice, std::vector<KeepAliveStep>{{0, "a"}});
    ASSERT_NE(pHanging, nullptr);
    ASSERT_NE(pHealthy, nullptr);
    // Whatever fails below, the clean-up must not wait on a hanging exchange
    // (the guard holds a reference of its own).
    pHanging->AddRef();
    struct Unhang {
        HangingDevice *p;
        ~Unhang()
        {
            p->release(1000);
            p->ReleaseRef();
        }
    } unhang{pHanging};
    for (CVudAdaice *pDevice : {static_cast<CVudAdaice *>(pHanging), static_cast<CVudAdaice *>(pHealthy)}) {
        ASSERT_EQ(s_pSingleObj->m_pKeepAliveThreads[0].addDevice(pDevice), 0);
        ASSERT_TRUE(s_pSingleObj->addDevice(pDevice));
    }

    ASSERT_TRUE(eventually([&] { return pHanging->asked() == 1; }));
    // Cycles go on for the healthy device while the other one hangs, and the
    // hanging one is not asked again before it has answered.
    ASSERT_TRUE(eventually([&] { return pHealthy->calls() >= 3; }));
    EXPECT_EQ(pHanging->asked(), 1u);
    EXPECT_TRUE(exceptions.of(pHanging).empty());

    // Its failures count one by one; the third reports it offline, once.
    pHanging->release(1);
    ASSERT_TRUE(eventually([&] { return pHanging->asked() == 2; }));
    EXPECT_EQ(pHanging->getKeepAliveFailCount(), 1u);
    EXPECT_TRUE(exceptions.of(pHanging).empty());
    pHanging->release(2);
    ASSERT_TRUE(eventually([&] { return !exceptions.of(pHanging).empty(); }));
    std::vector<ReportedException> reported = exceptions.of(pHanging);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].udwType, 0x8000u);
    EXPECT_EQ(pHanging->asked(), 3u);
    EXPECT_FALSE(keptAlive(pHanging));
    EXPECT_TRUE(keptAlive(pHealthy));
    EXPECT_TRUE(exceptions.of(pHealthy).empty());
    EXPECT_EQ(KORVAL_Logout(pHanging), TRUE);
    EXPECT_EQ(KORVAL_Logout(pHealthy), TRUE);
}

}  // namespace
