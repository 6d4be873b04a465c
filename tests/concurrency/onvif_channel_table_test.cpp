// The channel table of one ONVIF session rebuilt by a channel list while
// other threads look profiles up and device reports refresh or delete a
// channel: every lookup sees a whole table.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "onvif/onvif_camera.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/system/unfiled_chn_records.h"

using namespace ns_Velkit;

// Three workers run against one logged-in CNetOnvif session: one asks for the channel list, one
// resolves a profile token and channel details, and one sends update codes for channel 1. The
// login and a first getSourceChnInfo come before the threads, so the lookups do not depend on the
// list worker getting there first. The workers share the device pointer and an atomic count of
// unexpected results, which is checked once they have all been joined.
TEST(OnvifChannelTable, RebuildsLookupsAndReportsAtOnce)
{
    devsim::Server server;
    ASSERT_TRUE(server.start());
    devsim::OnvifCamera camera(server);
    camera.setCredentials("admin", "pw");
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(4, 2);
    media.profiles[0].ptzConfig = "PTZCFG_1";
    camera.setMedia(media);
    camera.answer("tptz:GetConfigurationOptions",
                  "<tptz:GetConfigurationOptionsResponse><tptz:PTZConfigurationOptions><tt:Spaces>"
                  "<tt:ZoomSpeedSpace><tt:URI>z</tt:URI></tt:ZoomSpeedSpace></tt:Spaces>"
                  "</tptz:PTZConfigurationOptions></tptz:GetConfigurationOptionsResponse>");

    DevLoginInfo stLogin;
    stLogin.m_strDevIP = "127.0.0.1";
    stLogin.m_udwPort = server.port();
    stLogin.m_strUserName = "admin";
    stLogin.m_strPassword = "pw";
    CNetOnvif *pDev = KV_NEW(CNetOnvif);
    pDev->setLoginInfo(stLogin);
    ASSERT_EQ(pDev->onvifManager().probeDeviceUrl(stLogin), 0u);
    ASSERT_EQ(pDev->onvifManager().login(stLogin, -1, 0), 0u);
    pDev->setDeviceType(1, 1);
    ASSERT_EQ(pDev->getSourceChnInfo(), 0u);

    constexpr int kRounds = 6;
    // Workers count failures here instead of asserting, so one bad result does not end a loop
    // early and the other workers keep their competition.
    std::atomic<int> unexpected{0};
    const std::function<void()> workers[] = {
        [&] {
            for (int i = 0; i < kRounds; ++i) {
                OvraVideoChlInfo astList[2] = {};
                // Set afresh in each round because the call gets its address: 2 goes in, the size
                // of astList, and 2 must be there afterwards.
                int32_t dwCount = 2;
                if (pDev->queryVideoChlList(&dwCount, astList) != 0 || dwCount != 2) {
                    ++unexpected;
                }
            }
        },
        [&] {
            for (int i = 0; i < kRounds * 4; ++i) {
                std::string strToken;
                uint32_t udwRet = pDev->getProfileToken(2, 1, strToken);
                // Channel 2 is never deleted: its sub stream is always there.
                if (udwRet != 0 || strToken != "Profile_4") {
                    ++unexpected;
                }
                OvraVideoChlInfo stInfo = {};
                if (pDev->queryVideoChlInfo(1, &stInfo) != 0) {
                    ++unexpected;
                }
            }
        },
        [&] {
            // Rounds 0, 2 and 4 send 207 and rounds 1, 3 and 5 send 201, all for channel 1.
            // Channel 2 is left alone, so the lookup worker can insist on its token.
            for (int i = 0; i < kRounds; ++i) {
                // A deleted channel comes back with the next rebuild.
                if (pDev->updateVideoChlInfo(1, i % 2 == 0 ? 207 : 201) != 0) {
                    ++unexpected;
                }
            }
        },
    };
    std::vector<std::thread> threads;
    for (const auto &work : workers) {
        threads.emplace_back(work);
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(unexpected.load(), 0);
    // The workers use the raw pointer without taking references, so this one must be held until
    // the last join.
    pDev->ReleaseRef();
}
