// Threads drain a table-data handle (records that own their field names,
// rows and cells) while another logs its device out or closes the handle:
// each table goes to one caller, and every array is freed once, after the
// last FindNext that read it. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "find_race_fixture.h"
#include "src/api/core/export_frame.h"
#include "src/core/QueryLists.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

constexpr int kTables = 600;
constexpr int kWalkers = 3;

// A table as the request layer queues it: each array a tracked allocation.
TableData queuedTable(int i)
{
    TableData t{};
    std::snprintf(t.szTableName, sizeof(t.szTableName), "%d", i);
    t.udwFieldNum = 1;
    t.pszFieldNameList = KV_NEW_ARRAY(IPMTableText, 1);
    std::snprintf(t.pszFieldNameList[0], sizeof(IPMTableText), "Name");
    t.udwRowNum = 1;
    t.pstRowDataList = KV_NEW_ARRAY(TableRowData, 1);
    t.pstRowDataList[0] = TableRowData{};
    t.pstRowDataList[0].udwColumnNum = 1;
    t.pstRowDataList[0].pszColumnDataList = KV_NEW_ARRAY(IPMTableText, 1);
    std::snprintf(t.pstRowDataList[0].pszColumnDataList[0], sizeof(IPMTableText), "cell %d", i);
    return t;
}

class IpmFindLogoutRace : public korval_test::FindRaceTest {
protected:
    LPVOID find()
    {
        return findList<CIPMTableDataList>(KV_SITE, m_pDevice, {}, [](CVudAdaice &, CIPMTableDataList &list) {
            for (int i = 0; i < kTables; ++i) {
                list.push(queuedTable(i));
            }
            return 0u;
        });
    }

    // Each walker takes tables into arrays of its own and checks them whole.
    template <typename Stop>
    std::vector<int> race(LPVOID lpFindHandle, Stop &&stop)
    {
        return FindRaceTest::race(
            kWalkers, kTables / 4,
            [lpFindHandle](int &id) {
                IPMTableText names[1];
                TableRowData rows[1] = {};
                IPMTableText cells[1];
                TableData caller{};
                caller.udwFieldNum = 1;
                caller.pszFieldNameList = names;
                caller.udwRowNum = 1;
                caller.pstRowDataList = rows;
                rows[0].udwColumnNum = 1;
                rows[0].pszColumnDataList = cells;
                if (KORVAL_IPM_FindNextTableDataInfo(lpFindHandle, &caller) != TRUE) {
                    return false;
                }
                id = std::atoi(caller.szTableName);
                char szCell[32];
                std::snprintf(szCell, sizeof(szCell), "cell %d", id);
                EXPECT_STREQ(cells[0], szCell);
                EXPECT_STREQ(names[0], "Name");
                return true;
            },
            stop);
    }
};

TEST_F(IpmFindLogoutRace, TablesAreDrainedWhileTheDeviceLogsOut)
{
    const size_t udwLive = MEM_LiveCount();
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    std::vector<int> all = race(h, [&] { logout(); });
    EXPECT_GE(all.size(), static_cast<size_t>(kTables / 4));
    EXPECT_LE(all.size(), static_cast<size_t>(kTables));
    EXPECT_LT(MEM_LiveCount(), udwLive) << "the list, its tables' arrays and the device are gone";
    TableData caller{};
    EXPECT_EQ(KORVAL_IPM_FindNextTableDataInfo(h, &caller), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    s_pSingleObj->removeFindHandle(h);
}

TEST_F(IpmFindLogoutRace, TablesAreDrainedWhileTheHandleIsClosed)
{
    const size_t udwLive = MEM_LiveCount();
    LPVOID h = find();
    ASSERT_NE(h, nullptr);
    std::atomic<BOOL> bClosed{FALSE};
    std::vector<int> all = race(h, [&] { bClosed.store(KORVAL_IPM_FindCloseTableDataList(h)); });
    EXPECT_EQ(bClosed.load(), TRUE);
    EXPECT_LE(all.size(), static_cast<size_t>(kTables));
    EXPECT_EQ(MEM_LiveCount(), udwLive) << "every queued array went with the list";
}

}  // namespace
