// Several threads walk one find handle through the exports while another
// closes it or logs its device out; run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "find_race_fixture.h"
#include "src/api/core/export_frame.h"
#include "src/core/QueryLists.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

// race() gets kRecords / 4 = 500 as its threshold, so the stop normally comes with up to 1500
// records still queued and the walkers in mid-drain.
constexpr int kRecords = 2000;
constexpr int kWalkers = 3;

class FindWalkRace : public korval_test::FindRaceTest {
protected:
    LPVOID find()
    {
        // IDs are pushed as 0 to 1999, ascending and unique; race() relies on both when it checks
        // each walker's order and looks for duplicates.
        return findList<CLogQryList>(KV_SITE, m_pDevice, {}, [](CVudAdaice &, CLogQryList &list) {
            for (int i = 0; i < kRecords; ++i) {
                LogInfo st{};
                st.dwID = i;
                list.push(st);
            }
            return 0u;
        });
    }

    // Every record goes to one walker.
    template <typename Stop>
    std::vector<int> race(LPVOID lpFindHandle, Stop &&stop)
    {
        return FindRaceTest::race(
            kWalkers, kRecords / 4,
            [lpFindHandle](int &id) {
                LogInfo rec{};
                // A drained list and a closed handle end the walker the same way, so no walker
                // reports why it stopped.
                if (KORVAL_FindNextLogInfo(lpFindHandle, &rec) != TRUE) {
                    return false;
                }
                id = rec.dwID;
                return true;
            },
            stop);
    }
};

TEST_F(FindWalkRace, WalkersShareTheRecordsWhileTheHandleIsClosed)
{
    size_t udwLive = MEM_LiveCount();
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    std::atomic<BOOL> bClosed{FALSE};
    std::vector<int> all = race(h, [&] { bClosed.store(KORVAL_FindCloseLogInfo(h)); });
    EXPECT_EQ(bClosed.load(), TRUE);
    // The close waits for 500 counted records unless all walkers have already finished, hence the
    // lower bound; how many more get out before it takes effect depends on timing.
    EXPECT_GE(all.size(), static_cast<size_t>(kRecords / 4));
    EXPECT_LE(all.size(), static_cast<size_t>(kRecords));
    EXPECT_EQ(MEM_LiveCount(), udwLive);  // the list went when its last walker let go
    LogInfo rec{};
    EXPECT_EQ(KORVAL_FindNextLogInfo(h, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(FindWalkRace, WalkersDrainTheListTogether)
{
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    // With a stop that does nothing, only an empty list ends the walkers. 2000 distinct IDs
    // running from 0 to 1999 mean that none was lost.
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
    // Strictly less, because SetUp created the device before this baseline was taken, whereas the
    // list came after it.
    EXPECT_LT(MEM_LiveCount(), udwLive);  // the list and the device are gone
    s_pSingleObj->removeFindHandle(h);
}

}  // namespace
