// Service objects of one ONVIF session that meet a skewed camera clock at the
// same time: each reads the clock and stores the offset under the session's
// lock while the others sign with it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "onvif/onvif_camera.h"
#include "src/onvif/onvif_manage.h"

using namespace ns_Velkit;

TEST(OnvifClockOffset, ConcurrentResyncsAgreeOnTheOffset)
{
    devsim::Server server;
    ASSERT_TRUE(server.start());
    devsim::OnvifCamera camera(server);
    camera.setCredentials("admin", "pw");
    camera.setClockSkew(900);

    DevLoginInfo stLogin;
    stLogin.m_strDevIP = "127.0.0.1";
    stLogin.m_udwPort = server.port();
    stLogin.m_strUserName = "admin";
    stLogin.m_strPassword = "pw";
    COnvifManager manager;
    RWLock lockOffset;
    int64_t ddwOffset = 0;
    manager.setTimeOffsetRef(&lockOffset, &ddwOffset);
    ASSERT_EQ(manager.probeDeviceUrl(stLogin), 0u);
    // A second device-service object of the same session, as the other
    // services are.
    CDeviceOnvif other;
    other.setLoginInfo(stLogin);
    other.setUrl(manager.getDeviceUrl());
    other.setTimeOffsetRef(&lockOffset, &ddwOffset);

    constexpr int kRounds = 4;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (CDeviceOnvif *pService : {&manager.serviceDevice(), &other}) {
        threads.emplace_back([pService, &failures] {
            for (int i = 0; i < kRounds; ++i) {
                std::vector<std::string> vecScopes;
                if (pService->getScopes(vecScopes) != 0) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(std::llabs(manager.serviceEvents().timeOffset() - 900), 2);
    // Once learnt, the clock is read no more than once per service object.
    EXPECT_LE(camera.requests("GetSystemDateAndTime").size(), 2u);
}
