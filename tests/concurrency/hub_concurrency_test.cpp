// The hub under the threads that call it at once: login-record updates,
// channel-count updates and channel conversions.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

// One writer replaces the login record and the channel count 300 times while three readers convert
// a channel and copy the record until the writer sets the stop flag.
TEST(HubConcurrency, LoginUpdatesAndChannelRuleRunTogether)
{
    auto hub = std::make_unique<COvraManager>();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (uint32_t i = 0; i < 300; ++i) {
            DevLoginInfo info;
            // The type alternates and the count below cycles through 0, 1 and 2, so the six
            // pairings recur every six rounds.
            info.m_udwDevType = (i % 2 == 0) ? 1 : 101;
            info.m_strUserName = "user" + std::to_string(i);
            hub->setLoginInfo(info);
            hub->setVideoChnNum(i % 3);
        }
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                uint32_t udwChn = hub->convertChannelID(5);
                // Which answer is right depends on the writer's progress, so both pass.
                EXPECT_TRUE(udwChn == 4 || udwChn == 5);
                DevLoginInfo out;
                hub->getLoginInfo(out);
                hub->ovraAreaMedia().getLoginInfo();
            }
        });
    }
    writer.join();
    for (std::thread &r : readers) {
        r.join();
    }
    DevLoginInfo last;
    // The writer's last round is i = 299.
    EXPECT_EQ(hub->getLoginInfo(last).m_strUserName, "user299");
    EXPECT_EQ(hub->ovraAreaIpm().getLoginInfo().m_strUserName, "user299");
}
