// Logins of the same credentials from many threads at once, while other
// threads log sessions in and out: each credential set ends with exactly
// one registered session, every thread got its handle, and no session is
// lost. Run under ThreadSanitizer in CI.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "devsim.h"
#include "request/ovra_device.h"
#include "support/library_fixture.h"
#include "support/ovra_login_record.h"
#include "support/protocol_device.h"

namespace {

using namespace library_test;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "race-pw";
constexpr int kSharedSets = 2;
constexpr int kLoginThreads = 6;  // per shared set
constexpr int kChurnSets = 2;
constexpr int kChurnRounds = 6;

struct Sim {
    Sim() : device(server)
    {
        device.setCredentials(kUser, kPassword);
        started = server.start();
    }
    devsim::Server server;
    devsim::OvraDevice device;
    bool started = false;
};

LPVOID loginTo(const Sim &sim)
{
    DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(sim.server.port(), kUser, kPassword);
    LoginLockInfo stLock{};
    return KORVAL_Login_V30(&stRecord, &stLock);
}

// Sessions the device handed out and did not see closed.
uint32_t openSessions(const devsim::Server &server, const devsim::OvraDevice &device)
{
    uint32_t udwLogouts = 0;
    for (const devsim::Request &request : server.requests()) {
        udwLogouts += request.path.find("/Security/Logout") != std::string::npos ? 1 : 0;
    }
    return device.sessions() - udwLogouts;
}

uint32_t openSessions(const Sim &sim)
{
    return openSessions(sim.server, sim.device);
}

size_t registeredDevices()
{
    size_t n = 0;
    s_pSingleObj->forEachDevice([&](CVudAdaice *) {
        ++n;
        return false;
    });
    return n;
}

using LoginIndexConcurrency = LibraryTest;

TEST_F(LoginIndexConcurrency, SameCredentialsFromManyThreadsGiveOneSession)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    std::vector<std::unique_ptr<Sim>> shared;
    std::vector<std::unique_ptr<Sim>> churn;
    for (int i = 0; i < kSharedSets; ++i) {
        shared.emplace_back(new Sim());
        ASSERT_TRUE(shared.back()->started);
    }
    for (int i = 0; i < kChurnSets; ++i) {
        churn.emplace_back(new Sim());
        ASSERT_TRUE(churn.back()->started);
    }

    std::atomic<bool> bGo{false};
    std::vector<std::vector<LPVOID>> handles(kSharedSets, std::vector<LPVOID>(kLoginThreads, nullptr));
    std::atomic<int> churnFailures{0};
    std::vector<std::thread> threads;
    for (int s = 0; s < kSharedSets; ++s) {
        for (int t = 0; t < kLoginThreads; ++t) {
            threads.emplace_back([&, s, t] {
                while (!bGo.load()) {
                    std::this_thread::yield();
                }
                handles[s][t] = loginTo(*shared[s]);
            });
        }
    }
    for (int c = 0; c < kChurnSets; ++c) {
        threads.emplace_back([&, c] {
            while (!bGo.load()) {
                std::this_thread::yield();
            }
            for (int round = 0; round < kChurnRounds; ++round) {
                LPVOID lpUserID = loginTo(*churn[c]);
                if (lpUserID == nullptr || KORVAL_Logout(lpUserID) != TRUE) {
                    ++churnFailures;
                }
            }
        });
    }
    bGo.store(true);
    for (std::thread &th : threads) {
        th.join();
    }

    EXPECT_EQ(churnFailures.load(), 0);
    for (int s = 0; s < kSharedSets; ++s) {
        ASSERT_NE(handles[s][0], nullptr) << KORVAL_GetLastError();
        for (int t = 1; t < kLoginThreads; ++t) {
            EXPECT_EQ(handles[s][t], handles[s][0]) << "set " << s << " thread " << t;
        }
        // The sessions that lost the race were closed on the device too.
        EXPECT_EQ(openSessions(*shared[s]), 1u);
    }
    for (const auto &sim : churn) {
        EXPECT_EQ(sim->device.sessions(), static_cast<uint32_t>(kChurnRounds));
        EXPECT_EQ(openSessions(*sim), 0u);
    }
    EXPECT_NE(handles[0][0], handles[1][0]);
    EXPECT_EQ(registeredDevices(), static_cast<size_t>(kSharedSets));

    // The registered session is the one handed out: found again, and logged
    // out exactly once.
    for (int s = 0; s < kSharedSets; ++s) {
        EXPECT_EQ(loginTo(*shared[s]), handles[s][0]);
        EXPECT_EQ(KORVAL_Logout(handles[s][0]), TRUE);
        EXPECT_EQ(KORVAL_Logout(handles[s][0]), FALSE);
    }
    EXPECT_EQ(registeredDevices(), 0u);
}

// Logins of one record over both protocols at once, to a device that speaks
// both: one session per protocol, each thread handed the one of the
// protocol it asked for, and the sessions that lost a race closed.
TEST_F(LoginIndexConcurrency, OneRecordOverBothProtocolsGivesOneSessionOfEach)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    korval_test::ProtocolDevice dev(korval_test::Speaks::Both, kUser, kPassword);
    ASSERT_TRUE(dev.started);
    constexpr int kThreads = 16;
    std::atomic<bool> bGo{false};
    std::vector<LPVOID> handles(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(dev.server.port(), kUser, kPassword);
            stRecord.udwProtocol = static_cast<UINT32>(t % 2);
            LoginLockInfo stLock{};
            while (!bGo.load()) {
                std::this_thread::yield();
            }
            handles[t] = KORVAL_Login_V30(&stRecord, &stLock);
        });
    }
    bGo.store(true);
    for (std::thread &th : threads) {
        th.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_NE(handles[t], nullptr) << "thread " << t;
        EXPECT_EQ(handles[t], handles[t % 2]) << "thread " << t;
        EXPECT_EQ(static_cast<CVudAdaice *>(handles[t])->protocolType(), t % 2) << "thread " << t;
    }
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_EQ(registeredDevices(), 2u);
    EXPECT_EQ(openSessions(dev.server, *dev.ovra), 1u);
    EXPECT_EQ(KORVAL_Logout(handles[0]), TRUE);
    EXPECT_EQ(KORVAL_Logout(handles[1]), TRUE);
    EXPECT_EQ(registeredDevices(), 0u);
}

}  // namespace
