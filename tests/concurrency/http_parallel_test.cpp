// Many threads send through CHttp at once while the process-wide settings
// change, against one simulated device.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/http.h"
#include "devsim.h"

using namespace ns_Velkit;

// Four threads PUT 20 bodies each to a route that echoes them, while a fifth keeps rewriting the
// manager type and the time-outs that those requests run under.
TEST(HttpParallel, ConcurrentRequestsAndSettings)
{
    devsim::Server sim;
    ASSERT_TRUE(sim.start());
    sim.route("PUT", "/OVRA/V1.0/*", [](const devsim::Request &r) { return devsim::Reply::json(r.body); });
    constexpr int kThreads = 4;
    constexpr int kEach = 20;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Thread and round make every body unique, such as {"t":2,"i":7}, so an answer
                // that reached the wrong thread fails the comparison below.
                std::string body = "{\"t\":" + std::to_string(t) + ",\"i\":" + std::to_string(i) + "}";
                std::string result;
                char nonce[32];
                CCommonFunc::CalcNonce(sizeof(nonce), nonce);
                if (CHttp::httpPutAll(sim.url("/OVRA/V1.0/Echo").c_str(), "", body.c_str(), result) != 0 ||
                    result != body) {
                    ++failures;
                }
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < kEach; ++i) {
            CHttp::setManagerType(i, "V1.0");
            CHttp::setTimeOut(10, 300);
        }
    });
    for (auto &th : threads) {
        th.join();
    }
    EXPECT_EQ(failures.load(), 0);
    // 4 * 20 = 80 requests: one sent twice would raise the count even if its caller saw the right
    // echo.
    EXPECT_EQ(sim.requests().size(), static_cast<size_t>(kThreads * kEach));
    CHttp::setUserAgentLine("");
}
