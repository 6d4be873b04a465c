// Requests of several area objects of one device at once, sharing the
// device's challenge cache while the device keeps changing its nonce.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "common/bp/http.h"
#include "devsim.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

TEST(OvraDigestCacheConcurrency, AreasShareTheCacheWhileTheNonceRotates)
{
    devsim::Server dev;
    ASSERT_TRUE(dev.start());
    CHttp::setTimeOut(10, 10);
    dev.setAuth(devsim::Auth::DigestSHA256, "admin", "pw", true);
    dev.route("*", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::envelope(0, R"({"A":1})"));

    DevLoginInfo login;
    login.m_strDevIP = "127.0.0.1";
    login.m_udwPort = dev.port();
    login.m_strUserName = "admin";
    login.m_strPassword = "pw";
    OvraDigestCache cache;
    constexpr int kAreas = 4;
    constexpr int kRequests = 25;
    COvraBase areas[kAreas];
    for (COvraBase &area : areas) {
        area.setDigestCache(&cache);
        area.setLoginInfo(login);
    }

    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kAreas * 2; ++t) {
        threads.emplace_back([&, t] {
            COvraBase &area = areas[t % kAreas];
            for (int i = 0; i < kRequests; ++i) {
                cJSON *created = nullptr, *data = nullptr, *root = nullptr;
                uint32_t ret = (i % 2 == 0) ? area.ovraGetByHeader("/OVRA/V1.0/System/DeviceInfo", &created, &data, &root)
                                            : area.ovraPutAll("/OVRA/V1.0/System/DeviceInfo", "{}", &created, &data, &root);
                // A rotation between the answer and the resend may refuse one
                // request; anything else is a fault.
                if (ret != 0 && ret != 11201) {
                    failures.fetch_add(1);
                }
                cJSON_Delete(root);
            }
        });
    }
    std::thread rotator([&] {
        while (!done.load()) {
            dev.rotateNonce();
            std::this_thread::yield();
            for (int i = 0; i < 20 && !done.load(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    for (std::thread &t : threads) {
        t.join();
    }
    done = true;
    rotator.join();

    EXPECT_EQ(failures.load(), 0);
    // Every store left one whole set behind.
    const OvraDigestChallenge stCached = cache.read();
    EXPECT_LE(stCached.strNonce.size(), kDigestNonceMax);
    EXPECT_EQ(stCached.strQop, "auth");
    EXPECT_EQ(stCached.strAlgorithm, "SHA-256");
    // With the rotation stopped the cached nonce is either current or
    // answered once more, and the next request succeeds.
    cJSON *created = nullptr, *data = nullptr, *root = nullptr;
    EXPECT_EQ(areas[0].ovraGetByHeader("/OVRA/V1.0/System/DeviceInfo", &created, &data, &root), 0u);
    cJSON_Delete(root);
}
