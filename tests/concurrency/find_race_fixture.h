// One Ovra device registered in a fresh context, and a race of walkers that
// drain one find handle through its FindNext export while a stopper closes
// the handle or logs the device out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace korval_test {

class FindRaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(ns_Velkit::createSingleObject(), nullptr);
        m_pDevice = ns_Velkit::CVudAdaice::CreateDevice(ns_Velkit::kProtocolOvra, 0);
        ASSERT_NE(m_pDevice, nullptr);
        ns_Velkit::s_pSingleObj->addDevice(m_pDevice);
    }
    void TearDown() override
    {
        logout();
        ns_Velkit::destroySingleObject();
    }

    // What a logout does to the device's lists.
    void logout()
    {
        using ns_Velkit::s_pSingleObj;
        ns_Velkit::CVudAdaice *pErased = s_pSingleObj != nullptr ? s_pSingleObj->eraseDevice(m_pDevice) : nullptr;
        if (pErased != nullptr) {
            pErased->clearQueryMap();
            s_pSingleObj->releaseRef(pErased);
        }
    }

    // udwWalkers threads call take(id) until it answers false, each keeping
    // the IDs it took; stop() runs once udwStopAfter records are out (or the
    // walkers are done). Answers
    // every ID taken, sorted, each walker's own in the device's order and
    // none handed out twice.
    template <typename Take, typename Stop>
    std::vector<int> race(int udwWalkers, int udwStopAfter, Take &&take, Stop &&stop)
    {
        std::atomic<int> udwTaken{0};
        std::atomic<int> udwDone{0};  // a walker that stops early must not leave the stopper waiting
        std::vector<std::vector<int>> taken(static_cast<size_t>(udwWalkers));
        std::vector<std::thread> walkers;
        for (int w = 0; w < udwWalkers; ++w) {
            walkers.emplace_back([&, w] {
                int id = 0;
                while (take(id)) {
                    taken[static_cast<size_t>(w)].push_back(id);
                    udwTaken.fetch_add(1);
                }
                udwDone.fetch_add(1);
            });
        }
        std::thread stopper([&] {
            while (udwTaken.load() < udwStopAfter && udwDone.load() < udwWalkers) {
                std::this_thread::yield();
            }
            stop();
        });
        for (std::thread &t : walkers) {
            t.join();
        }
        stopper.join();
        std::vector<int> all;
        for (const std::vector<int> &ids : taken) {
            EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
            all.insert(all.end(), ids.begin(), ids.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a record was handed out twice";
        return all;
    }

    ns_Velkit::CVudAdaice *m_pDevice = nullptr;
};

}  // namespace korval_test
