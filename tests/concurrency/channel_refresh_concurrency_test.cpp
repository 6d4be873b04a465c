// The channel refresh of report threads while application threads read the
// table and send other network requests of the same area.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "support/exported_device.h"

using namespace ns_Velkit;

namespace {

class ChannelRefreshConcurrency : public korval_test::ExportedDeviceTest {};

}  // namespace

TEST_F(ChannelRefreshConcurrency, ReadersSeeNoHalfRefreshedTable)
{
    reply(R"({"Channel":[{"ID":"0000000000000001","Name":"a"},{"ID":"0000000000000002","Name":"b"}],)"
          R"("HTTPPort":80})");
    CNetOVRA &dev = *static_cast<CNetOVRA *>(lpUserID);
    CNetWorkOVRA &area = dev.manager().ovraAreaNetWork();
    constexpr int kRefreshes = 15;
    std::atomic<int> refreshing{2};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRefreshes; ++i) {
                if (dev.updateBaseInfo() != 0) {
                    failures.fetch_add(1);
                }
            }
            refreshing.fetch_sub(1);
        });
    }
    threads.emplace_back([&] {
        while (refreshing.load() > 0) {
            const size_t n = area.channelTable().size();
            if (n != 0 && n != 2) {
                failures.fetch_add(1);
            }
            NetworkPorts st{};
            if (dev.getDevPort(&st) != 0 || st.udwHTTPPort != 80) {
                failures.fetch_add(1);
            }
        }
    });
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(area.channelTable().size(), 2u);
}
