// Logouts while the keep-alive threads work on the same devices, and a
// clean-up that meets running keep-alive cycles; run under ThreadSanitizer
// in CI.
#include <atomic>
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

}  // namespace
