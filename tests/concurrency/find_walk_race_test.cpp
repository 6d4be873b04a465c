// Several threads walk one find handle through the exports while another
// closes it or logs its device out; run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/api/export_frame.h"
#include "src/core/QueryLists.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

constexpr int kRecords = 2000;
constexpr int kWalkers = 3;

class FindWalkRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(createSingleObject(), nullptr);
        m_pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
        ASSERT_NE(m_pDevice, nullptr);
        s_pSingleObj->addDevice(m_pDevice);
    }
    void TearDown() override
    {
        logout();
        destroySingleObject();
    }

    LPVOID find()
    {
        return findList<CLogQryList>(KV_SITE, m_pDevice, {}, [](CVudAdaice &, CLogQryList &list) {
            for (int i = 0; i < kRecords; ++i) {
                LogInfo st{};
                st.dwID = i;
                list.push(st);
            }
            return 0u;
        });
    }

    void logout()
    {
        CVudAdaice *pErased = s_pSingleObj != nullptr ? s_pSingleObj->eraseDevice(m_pDevice) : nullptr;
        if (pErased != nullptr) {
            pErased->clearQueryMap();
            s_pSingleObj->releaseRef(pErased);
        }
    }

    // Walkers take records until the handle answers no more; the stopper
    // runs once a few records are out. Every record goes to one walker.
    template <typename Stop>
    std::vector<int> race(LPVOID lpFindHandle, Stop &&stop)
    {
        std::atomic<int> udwTaken{0};
        std::vector<std::vector<int>> taken(kWalkers);
        std::vector<std::thread> walkers;
        for (int w = 0; w < kWalkers; ++w) {
            walkers.emplace_back([&, w] {
                LogInfo rec{};
                while (KORVAL_FindNextLogInfo(lpFindHandle, &rec) == TRUE) {
                    taken[static_cast<size_t>(w)].push_back(rec.dwID);
                    udwTaken.fetch_add(1);
                }
            });
        }
        std::thread stopper([&] {
            while (udwTaken.load() < kRecords / 4) {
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
            EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));  // the device's order, per walker
            all.insert(all.end(), ids.begin(), ids.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a record was handed out twice";
        return all;
    }

    CVudAdaice *m_pDevice = nullptr;
};

TEST_F(FindWalkRace, WalkersShareTheRecordsWhileTheHandleIsClosed)
{
    size_t udwLive = MEM_LiveCount();
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    std::atomic<BOOL> bClosed{FALSE};
    std::vector<int> all = race(h, [&] { bClosed.store(KORVAL_FindCloseLogInfo(h)); });
    EXPECT_EQ(bClosed.load(), TRUE);
    EXPECT_GE(all.size(), static_cast<size_t>(kRecords / 4));
    EXPECT_LE(all.size(), static_cast<size_t>(kRecords));
    EXPECT_EQ(MEM_LiveCount(), udwLive);  // the list went when its last walker let go
    LogInfo rec{};
    EXPECT_EQ(KORVAL_FindNextLogInfo(h, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 101200u);
}

TEST_F(FindWalkRace, WalkersDrainTheListTogether)
{
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    std::vector<int> all = race(h, [] {});
    ASSERT_EQ(all.size(), static_cast<size_t>(kRecords));
    EXPECT_EQ(all.front(), 0);
    EXPECT_EQ(all.back(), kRecords - 1);
    EXPECT_EQ(KORVAL_FindCloseLogInfo(h), TRUE);
}

TEST_F(FindWalkRace, WalkersWhileTheDeviceLogsOut)
{
    size_t udwLive = MEM_LiveCount();
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    std::vector<int> all = race(h, [&] { logout(); });
    EXPECT_LE(all.size(), static_cast<size_t>(kRecords));
    EXPECT_LT(MEM_LiveCount(), udwLive);  // the list and the device are gone
    s_pSingleObj->removeFindHandle(h);
}

}  // namespace
