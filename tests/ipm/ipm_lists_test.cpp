// The information-publishing lists through the exports: every family walked
// to its own end code, handles gone from their device, failed Finds leaving
// nothing behind; sub-systems and table data handing their arrays into the
// caller's with the needed counts written back; programme pages copied level
// by level, kept until a call fits, and walked back from devsim.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "ipm_fixture.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"
#include "common/base/korval_errors.h"

using namespace ipm_test;
using namespace ns_Velkit;

namespace {

// One reply that every family's reader takes one record from.
constexpr const char kOneOfEach[] = R"({
  "PlayerProgramInfoNum": 1, "PlayerProgramInfoList": [{"ProgramName": "Morning", "ProgramSize": 101}],
  "Total": 1, "Offset": 0, "Num": 1,
  "PublishInfoList": [{"PublishID": 102}],
  "PublishCheckInfoList": [{"PublishGroupID": 103}],
  "QueryPlayerNameResultList": [{"PublishID": 104, "PlayerName": "Hall"}],
  "PlayerBasicInfoList": [{"PlayerID": 105}],
  "BasicInfoList": [{"ProgramID": 106}],
  "OrderInfoList": [{"OrderID": 107}],
  "MediaMaterialInfoList": [{"ID": 108}],
  "SubSystemNum": 1, "SubSystemInfoList": [{"SubSystemID": 109}],
  "DeviceNum": 1, "DeviceList": [{"DeviceID": 110, "RelativeDeviceCode": "cam"}],
  "DataNum": 1, "DataInfoList": [{"TableName": "111"}],
  "ProgramPageNum": 1, "ProgramPageList": [{"PageBasicInfo": {"ProgramPageID": 112}, "PageContentInfo": {}}]
})";

// These are globals because the lambdas in families() sit in a static table and can capture no
// test member. g_stResult and g_udwCount merely give the Finds somewhere to write; the tests that
// look at such a result pass a variable of their own.
IPMFindCond g_stCond = {10, 0, 0, nullptr};
ListQueryResult g_stResult;
UINT32 g_udwCount;

// One row per Find, FindNext and FindClose trio, with the record type hidden behind std::function
// so that one loop can drive them all. A test passes the user handle to find, passes the returned
// find handle to next and close, and compares with the last three members.
struct Family {
    const char *name;
    std::function<LPVOID(LPVOID)> find;
    std::function<BOOL(LPVOID, std::string &)> next;  // the record's key on success
    BOOL(KORVAL_STDCALL *close)(LPVOID);
    const char *key;
    // Drained lists answer 11 or 205 depending on the family. The tests further down name the same
    // answers: table data ends with KORVAL_E_FIND_END, its 11 here, and sub-systems with
    // KORVAL_E_FIND_HANDLE, their 205.
    uint32_t udwEndCode;
    uint32_t udwGoneCode;  // a handle its device no longer lists
};

// Turns a typed FindNext into the common form of Family::next. Rec is deduced from the function
// pointer, so a key lambda written for another record type does not compile.
template <typename Rec, typename Key>
std::function<BOOL(LPVOID, std::string &)> nextOf(BOOL(KORVAL_STDCALL *next)(LPVOID, Rec *), Key key)
{
    return [next, key](LPVOID h, std::string &strKey) {
        // The () zeroes the record, leaving its counts at 0 and its lists null. That is room
        // enough for kOneOfEach, whose sub-system, table and page carry no nested arrays; with
        // backup addresses in the reply this call would answer KORVAL_E_NEED_MORE_MEMORY.
        std::unique_ptr<Rec> rec(new Rec());
        const BOOL bOk = next(h, rec.get());
        // A failed call empties the key, so one left from an earlier record cannot pass for a new
        // one.
        strKey = bOk ? key(*rec) : std::string();
        return bOk;
    };
}

template <typename T>
std::string num(T value)
{
    return std::to_string(value);
}

// The table is built on the first call and shared by the tests. A row closes with the key, the end
// code and the code for a handle its device has dropped. The keys run from 101 to 112 as in
// kOneOfEach, each used by one family, so a Find that filled its list from another family's array
// returns a foreign key and fails.
const std::vector<Family> &families()
{
    static const std::vector<Family> kFamilies = {
        {"programmes of a player", [](LPVOID u) { return KORVAL_IPM_FindProgramInfoList(u, 1); },
         nextOf(KORVAL_IPM_FindNextProgramInfo, [](const IPMPlayerProgramInfo &r) { return num(r.udwProgramSize); }),
         KORVAL_IPM_FindCloseProgramInfoList, "101", 11, 205},
        {"publish tasks", [](LPVOID u) { return KORVAL_IPM_FindPublishInfoList(u, 2, &g_stCond, &g_stResult); },
         nextOf(KORVAL_IPM_FindNextPublishInfo, [](const PublishInfo &r) { return num(r.udwPublishID); }),
         KORVAL_IPM_FindClosePublishInfoList, "102", 205, 205},
        {"publish checks", [](LPVOID u) { return KORVAL_IPM_FindPublishCheckInfoList(u, &g_stCond, &g_stResult); },
         nextOf(KORVAL_IPM_FindNextPublishCheckInfo,
                [](const PublishCheckInfo &r) { return num(r.udwPublishGroupID); }),
         KORVAL_IPM_FindClosePublishCheckInfoList, "103", 205, 205},
        {"player names", [](LPVOID u) { return KORVAL_IPM_FindPlayerNameInfoList(u, 900); },
         nextOf(KORVAL_IPM_FindNextPlayerNameInfo, [](const PlayerNameInfo &r) { return num(r.udwPublishID); }),
         KORVAL_IPM_FindClosePlayerNameInfoList, "104", 11, 205},
        {"players", [](LPVOID u) { return KORVAL_IPM_FindPlayerBasicInfoList(u); },
         nextOf(KORVAL_IPM_FindNextPlayerBasicInfo, [](const IPMPlayerBasicCfg &r) { return num(r.udwPlayerID); }),
         KORVAL_IPM_FindClosePlayerBasicInfoList, "105", 11, 205},
        {"programmes", [](LPVOID u) { return KORVAL_IPM_FindProgramBasicInfoList(u, &g_stCond, &g_stResult); },
         nextOf(KORVAL_IPM_FindNextProgramBasicInfo, [](const IPMProgramBasicInfo &r) { return num(r.udwProgramID); }),
         KORVAL_IPM_FindCloseProgramBasicInfoList, "106", 11, 205},
        {"order plans", [](LPVOID u) { return KORVAL_IPM_FindOrderPlanInfoList(u, &g_stCond, &g_stResult); },
         nextOf(KORVAL_IPM_FindNextOrderPlanInfo, [](const IPMOrderPlanInfo &r) { return num(r.udwOrderID); }),
         KORVAL_IPM_FindCloseOrderPlanInfoList, "107", 11, 205},
        {"media materials", [](LPVOID u) { return KORVAL_IPM_FindMediaMaterialInfoList(u, 1, 10, 0, &g_stResult); },
         nextOf(KORVAL_IPM_FindNextMediaMaterialInfo, [](const MediaMaterialInfo &r) { return num(r.udwID); }),
         KORVAL_IPM_FindCloseMediaMaterialInfoList, "108", 205, 205},
        {"sub-systems", [](LPVOID u) { return KORVAL_IPM_FindSubSystemCfgList(u, &g_udwCount); },
         nextOf(KORVAL_IPM_FindNextSubSystemCfg, [](const SubSystemInfo &r) { return num(r.udwSubSystemID); }),
         KORVAL_IPM_FindCloseSubSystemCfgList, "109", 205, 205},
        {"device bindings", [](LPVOID u) { return KORVAL_IPM_FindDeviceBindList(u, 30, &g_udwCount); },
         nextOf(KORVAL_IPM_FindNextDeviceBind, [](const DeviceBindInfo &r) { return num(r.udwDeviceID); }),
         KORVAL_IPM_FindCloseDeviceBindList, "110", 205, 205},
        {"table data", [](LPVOID u) { return KORVAL_IPM_FindTableDataList(u, 60, "select 1", &g_udwCount); },
         nextOf(KORVAL_IPM_FindNextTableDataInfo, [](const TableData &r) { return std::string(r.szTableName); }),
         KORVAL_IPM_FindCloseTableDataList, "111", 11, 4},
        {"programme pages", [](LPVOID u) { return KORVAL_IPM_FindProgramContentInfoList(u, 1); },
         nextOf(KORVAL_IPM_FindNextProgramContentInfo,
                [](const IPMProgramPageInfo &r) { return num(r.udwProgramPageID); }),
         KORVAL_IPM_FindCloseProgramContentInfoList, "112", 205, 205},
    };
    return kFamilies;
}

class IpmLists : public korval_test::LoggedExportTest {
protected:
    // The user handle is the device object's own address passed as LPVOID, which is what makes
    // this cast valid; AnOnvifSessionAnswersNotSupported likewise passes a CVudAdaice pointer
    // where a user handle goes.
    CVudAdaice &dev() { return *static_cast<CVudAdaice *>(lpUserID); }
};

// Takes a handle through its whole life: one record, the end, the close, and use after the close.
// The error tells the last two states apart: a drained handle answers the family's end code, a
// closed one KORVAL_E_DEVICE_NOT_FOUND whatever the family.
TEST_F(IpmLists, EachFamilyWalksToItsOwnEndCode)
{
    reply(kOneOfEach);
    for (const Family &f : families()) {
        SCOPED_TRACE(f.name);
        const size_t udwLive = MEM_LiveCount();
        LPVOID h = f.find(lpUserID);
        ASSERT_NE(h, nullptr) << KORVAL_GetLastError();
        std::string strKey;
        EXPECT_EQ(f.next(h, strKey), TRUE);
        EXPECT_EQ(strKey, f.key);
        // Called for its effect: the log so far is used up, and the "Find end" line looked for
        // below has to come from the two calls at the end of the list.
        newLog();
        for (int i = 0; i < 2; ++i) {  // the end keeps answering until the handle is closed
            EXPECT_EQ(f.next(h, strKey), FALSE);
            EXPECT_EQ(KORVAL_GetLastError(), f.udwEndCode);
        }
        EXPECT_NE(newLog().find("Find end, list size : 0"), std::string::npos);
        EXPECT_EQ(f.close(h), TRUE);
        // h is stale from here on and serves purely as a value to look up; next and close are both
        // expected to refuse it.
        EXPECT_EQ(f.next(h, strKey), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
        EXPECT_EQ(f.close(h), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
        EXPECT_EQ(MEM_LiveCount(), udwLive);
    }
}

// Covers the state between open and closed: eraseFindHandle takes the handle off its device, but
// the handle is still known, so next answers the family's gone code instead of
// KORVAL_E_DEVICE_NOT_FOUND, and close still succeeds. Table data answers 4, the other families
// 205.
TEST_F(IpmLists, AHandleItsDeviceNoLongerListsAnswersTheFamilyCode)
{
    reply(kOneOfEach);
    for (const Family &f : families()) {
        SCOPED_TRACE(f.name);
        LPVOID h = f.find(lpUserID);
        ASSERT_NE(h, nullptr);
        dev().eraseFindHandle(h);
        std::string strKey;
        EXPECT_EQ(f.next(h, strKey), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), f.udwGoneCode);
        EXPECT_EQ(f.close(h), TRUE);
    }
    // A handle of another family is not drained as this one's.
    LPVOID hPlayers = KORVAL_IPM_FindPlayerBasicInfoList(lpUserID);
    ASSERT_NE(hPlayers, nullptr);
    TableData table = cleared<TableData>();
    EXPECT_EQ(KORVAL_IPM_FindNextTableDataInfo(hPlayers, &table), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrFindHandleAbsentShort);
    IPMPlayerBasicCfg player = cleared<IPMPlayerBasicCfg>();
    // Record 105 is still there for the right family, so the mismatched call took nothing off the
    // queue.
    EXPECT_EQ(KORVAL_IPM_FindNextPlayerBasicInfo(hPlayers, &player), TRUE);
    EXPECT_EQ(player.udwPlayerID, 105u);
    EXPECT_EQ(KORVAL_IPM_FindClosePlayerBasicInfoList(hPlayers), TRUE);
}

// Two kinds of failure are tried: the server refuses the request with 60041, which has to arrive
// unchanged, or it answers with a body the fill cannot use. Both must give a null handle and free
// what was allocated on the way; a single live count taken at the start spans them.
TEST_F(IpmLists, AFailedFindLeavesNothingAllocatedOrRegistered)
{
    const size_t udwLive = MEM_LiveCount();
    reply("{}", 60041);
    for (const Family &f : families()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.find(lpUserID), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), 60041u);
    }
    // Fills that find nothing fail with their own codes.
    struct Case {
        const char *name;
        const char *data;
        std::function<LPVOID(LPVOID)> find;
        uint32_t udwCode;
    };
    // The codes differ by family and by cause. For device bindings a DeviceNum of 0 gives
    // 0xFFFFFFFF, while a DeviceNum of 2 without a DeviceList gives 205; an empty sub-system list
    // gives 11 and an empty table list 205.
    const Case cases[] = {
        {"no sub-system", R"({"SubSystemNum": 0, "SubSystemInfoList": []})",
         [](LPVOID u) { return KORVAL_IPM_FindSubSystemCfgList(u, &g_udwCount); }, 11},
        {"no binding counted", R"({"DeviceNum": 0, "DeviceList": []})",
         [](LPVOID u) { return KORVAL_IPM_FindDeviceBindList(u, 30, &g_udwCount); }, 0xFFFFFFFFu},
        {"no binding list", R"({"DeviceNum": 2})",
         [](LPVOID u) { return KORVAL_IPM_FindDeviceBindList(u, 30, &g_udwCount); }, 205},
        {"no table", R"({"DataNum": 0, "DataInfoList": []})",
         [](LPVOID u) { return KORVAL_IPM_FindTableDataList(u, 60, "select 1", &g_udwCount); }, 205},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        EXPECT_EQ(c.find(lpUserID), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwCode);
    }
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

// The refusals in the loop share one error code, so the log line is what shows which argument was
// meant. An empty sent() after the loop shows that the checks run before anything goes to the
// device.
TEST_F(IpmLists, ArgumentsAreRefusedBeforeAnyRequest)
{
    struct Case {
        const char *name;
        std::function<LPVOID()> find;
        const char *text;
    };
    const Case cases[] = {
        {"find condition", [&] { return KORVAL_IPM_FindPublishInfoList(lpUserID, 2, nullptr, &g_stResult); },
         "Invalid param, pstFindCond : "},
        {"page result", [&] { return KORVAL_IPM_FindProgramBasicInfoList(lpUserID, &g_stCond, nullptr); },
         "Invalid param, pstOperateResult : "},
        {"sub-system count", [&] { return KORVAL_IPM_FindSubSystemCfgList(lpUserID, nullptr); },
         "Invalid param, pudwSubSystemNum: "},
        {"user handle", [] { return KORVAL_IPM_FindDeviceBindList(nullptr, 30, &g_udwCount); },
         "Invalid param, lpUserID: "},
        {"command", [&] { return KORVAL_IPM_FindTableDataList(lpUserID, 60, nullptr, &g_udwCount); },
         "Invalid param, pszCommand : "},
        {"table count", [&] { return KORVAL_IPM_FindTableDataList(lpUserID, 60, "select 1", nullptr); },
         "Invalid param, udwDataNum : "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newLog();
        EXPECT_EQ(c.find(), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_NE(newLog().find(c.text), std::string::npos);
    }
    EXPECT_EQ(sent(), "");
    IPMProgramPageInfo page = cleared<IPMProgramPageInfo>();
    // &page is no find handle, yet the answer is KORVAL_E_INVALID_PARAM: the null record is
    // checked before the handle is looked up.
    EXPECT_EQ(KORVAL_IPM_FindNextProgramContentInfo(&page, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // A non-null address that belongs to no session passes the null check and fails in the lookup,
    // hence the other code.
    int iNotAUser = 0;
    EXPECT_EQ(KORVAL_IPM_FindPlayerBasicInfoList(&iNotAUser), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(IpmLists, AnOnvifSessionAnswersNotSupported)
{
    CVudAdaice *pOnvif = CVudAdaice::CreateDevice(kProtocolOnvif, 0);
    ASSERT_NE(pOnvif, nullptr);
    // The exports look a session up before using it, so the device has to be registered; otherwise
    // the Finds would stop at KORVAL_E_DEVICE_NOT_FOUND and never get to the protocol.
    s_pSingleObj->addDevice(pOnvif);
    // Taken after the device exists, so whatever it allocated stays out of the comparison.
    const size_t udwLive = MEM_LiveCount();
    for (const Family &f : families()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.find(pOnvif), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    }
    EXPECT_EQ(MEM_LiveCount(), udwLive);
    EXPECT_EQ(sent(), "");
    // Undoes addDevice: the device comes off the list first, then what eraseDevice hands back is
    // released.
    s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(pOnvif));
}

// ---- sub-systems and table data

IPAddressInfo addressAt(int32_t dwPort)
{
    // The port is the part the test looks at: -1 marks an entry that nothing has written to.
    IPAddressInfo a = cleared<IPAddressInfo>();
    a.dwPort = dwPort;
    return a;
}

// Follows the caller's contract for a nested array. udwBackupIPAddressNum goes in as the room the
// caller has and comes out as the number needed; as long as the record does not fit, it stays at
// the head of the list and the next call offers it again.
TEST_F(IpmLists, ASubSystemWaitsForRoomForItsBackupAddresses)
{
    reply(R"({"SubSystemNum": 1, "SubSystemInfoList": [{"SubSystemID": 31, "UserName": "op",
              "IPAddress": {"Type": 0, "IP": "10.0.0.1", "Port": 80}, "BackupIPAddressNum": 2,
              "BackupIPAddressList": [{"Type": 0, "IP": "10.0.0.2", "Port": 81},
                                      {"Type": 1, "IP": "10.0.0.3", "Port": 82}]}]})");
    const size_t udwLive = MEM_LiveCount();
    UINT32 udwNum = 0;
    LPVOID h = KORVAL_IPM_FindSubSystemCfgList(lpUserID, &udwNum);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(udwNum, 1u);
    EXPECT_NE(newLog().find("succeed, find handle : "), std::string::npos);

    IPAddressInfo astBackup[4] = {addressAt(-1), addressAt(-1), addressAt(-1), addressAt(-1)};
    SubSystemInfo caller = cleared<SubSystemInfo>();
    EXPECT_EQ(KORVAL_IPM_FindNextSubSystemCfg(h, &caller), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(caller.udwBackupIPAddressNum, 2u) << "the needed count comes back";
    EXPECT_EQ(caller.udwSubSystemID, 0u) << "nothing else is written";
    EXPECT_NE(newLog().find("User Num:0 < Need num:2"), std::string::npos);

    // Room enough but no array: still the same record waiting.
    caller.udwBackupIPAddressNum = 4;
    EXPECT_EQ(KORVAL_IPM_FindNextSubSystemCfg(h, &caller), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    // The room of 4 already covers the 2 needed, so the count is left alone; it is the missing
    // array that stands in the way.
    EXPECT_EQ(caller.udwBackupIPAddressNum, 4u);

    caller.pstBackupIPAddressList = astBackup;
    ASSERT_EQ(KORVAL_IPM_FindNextSubSystemCfg(h, &caller), TRUE);
    EXPECT_EQ(caller.udwSubSystemID, 31u);
    EXPECT_STREQ(caller.szUserName, "op");
    EXPECT_EQ(caller.stIPAddress.dwPort, 80);
    EXPECT_EQ(caller.udwBackupIPAddressNum, 2u);
    // The record is copied out with the caller's own pointer kept; otherwise the caller would hold
    // the address of the list's array, which is freed with the record.
    EXPECT_EQ(caller.pstBackupIPAddressList, astBackup);
    EXPECT_STREQ(astBackup[1].szIP, "10.0.0.3");
    EXPECT_EQ(astBackup[1].dwPort, 82);
    EXPECT_EQ(astBackup[2].dwPort, -1) << "nothing past the count";
    EXPECT_EQ(MEM_LiveCount() - udwLive, 1u) << "only the list is left; the addresses went with the record";

    EXPECT_EQ(KORVAL_IPM_FindNextSubSystemCfg(h, &caller), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(KORVAL_IPM_FindCloseSubSystemCfgList(h), TRUE);
    // The close logs a capital "Succeed" and the Find above a small one, so this search cannot be
    // met by the Find's line.
    EXPECT_NE(newLog().find("Succeed, find handle : "), std::string::npos);
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

// The caller's side of table data: room for fields, rows and cells.
struct CallerTable {
    // The parameters are the room offered, not what a table holds; the defaults of 4 fields, 6
    // rows and 4 cells are enough for "visits" with its 3, 5 and 3. rows gets its final size here
    // and is not resized afterwards, which keeps rows.data() valid in table.
    explicit CallerTable(uint32_t udwFields = 4, uint32_t udwRows = 6, uint32_t udwCells = 4)
        : names(new IPMTableText[udwFields]()), rows(udwRows)
    {
        table = cleared<TableData>();
        table.udwFieldNum = udwFields;
        table.pszFieldNameList = names.get();
        table.udwRowNum = udwRows;
        table.pstRowDataList = rows.data();
        for (uint32_t r = 0; r < udwRows; ++r) {
            // cells may grow and move its unique_ptrs, but the arrays they own stay put, so the
            // pointers stored in rows remain good.
            cells.emplace_back(new IPMTableText[udwCells]());
            rows[r] = cleared<TableRowData>();
            rows[r].udwColumnNum = udwCells;
            rows[r].pszColumnDataList = cells[r].get();
            setText(cells[r][0], "untouched");
        }
    }
    TableData table;
    std::unique_ptr<IPMTableText[]> names;
    std::vector<TableRowData> rows;
    std::vector<std::unique_ptr<IPMTableText[]>> cells;
};

constexpr const char kTables[] = R"({"DataNum": 2, "DataInfoList": [
    {"TableName": "visits", "FieldNum": 3, "FieldNameList": ["Name", "Room", "Time"], "RowNum": 5,
     "RowDataList": [{"ColumnNum": 3, "ColumnDataList": ["Ann", "1", "09:00"]}, {"ColumnNum": 0},
                     {"ColumnNum": 3, "ColumnDataList": ["Bob", "2", "09:10"]},
                     {"ColumnNum": 3, "ColumnDataList": ["Cy", "3", "09:20"]},
                     {"ColumnNum": 3, "ColumnDataList": ["Di", "4", "09:30"]}]},
    {"TableName": "empty", "FieldNum": 0, "RowNum": 0}]})";

// Tries "visits" with too few rows, then with too few cells, then with enough room, all on one
// handle, so each failure must leave the table queued. Afterwards the empty table, the end code
// and an early close are checked.
TEST_F(IpmLists, ATableWaitsForRoomForItsRowsAndCells)
{
    reply(kTables);
    const size_t udwLive = MEM_LiveCount();
    UINT32 udwTables = 0;
    LPVOID h = KORVAL_IPM_FindTableDataList(lpUserID, 60, "select * from visits", &udwTables);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(udwTables, 2u);

    // 3 rows are offered for 5. Both counts come back in this one call, the field count too,
    // although 4 fields were room enough for 3.
    CallerTable small(4, 3);
    EXPECT_EQ(KORVAL_IPM_FindNextTableDataInfo(h, &small.table), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(small.table.udwRowNum, 5u);
    EXPECT_EQ(small.table.udwFieldNum, 3u);
    EXPECT_STREQ(small.table.szTableName, "") << "nothing copied yet";

    // Room for the rows but not for the cells of the first one.
    CallerTable narrow(4, 6, 2);
    EXPECT_EQ(KORVAL_IPM_FindNextTableDataInfo(h, &narrow.table), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    // The row count was accepted, so the shortage is reported one level down, in the row itself: 2
    // cells offered, 3 needed. A caller may thus need one round for the rows and another for the
    // cells.
    EXPECT_EQ(narrow.rows[0].udwColumnNum, 3u);
    EXPECT_STREQ(narrow.cells[0][0], "untouched");

    CallerTable room;
    ASSERT_EQ(KORVAL_IPM_FindNextTableDataInfo(h, &room.table), TRUE);
    EXPECT_STREQ(room.table.szTableName, "visits");
    EXPECT_EQ(room.table.udwFieldNum, 3u);
    EXPECT_STREQ(room.names[2], "Time");
    ASSERT_EQ(room.table.udwRowNum, 5u);
    EXPECT_EQ(room.rows[0].udwColumnNum, 3u);
    EXPECT_STREQ(room.cells[0][2], "09:00");
    EXPECT_EQ(room.rows[1].udwColumnNum, 0u) << "an empty row is delivered as one";
    EXPECT_STREQ(room.cells[1][0], "untouched");
    EXPECT_STREQ(room.cells[4][0], "Di");
    EXPECT_EQ(room.rows[5].udwColumnNum, 4u) << "a row past the table is the caller's";

    // A table without fields or rows says so, whatever room the caller gave.
    CallerTable again;
    ASSERT_EQ(KORVAL_IPM_FindNextTableDataInfo(h, &again.table), TRUE);
    EXPECT_STREQ(again.table.szTableName, "empty");
    EXPECT_EQ(again.table.udwFieldNum, 0u);
    EXPECT_EQ(again.table.udwRowNum, 0u);
    EXPECT_EQ(KORVAL_IPM_FindNextTableDataInfo(h, &again.table), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(KORVAL_IPM_FindCloseTableDataList(h), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    // Closed with tables still queued, their arrays go with the list.
    h = KORVAL_IPM_FindTableDataList(lpUserID, 60, "select * from visits", &udwTables);
    ASSERT_NE(h, nullptr);
    // The list alone accounts for one allocation; more than that means the arrays of the queued
    // tables are alive too.
    EXPECT_GT(MEM_LiveCount(), udwLive + 1);
    EXPECT_EQ(KORVAL_IPM_FindCloseTableDataList(h), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

// ---- programme pages

// The caller's side of a page read back, every array with room to spare.
struct CallerPage {
    // Compared with TwoPageProgramme there is room for 3 blocks where a page has at most 2, 2
    // items for 1, 3 fields for 2 and 2 special cells for 1; the 2 tables match the database item
    // exactly.
    static constexpr uint32_t kBlocks = 3, kItems = 2, kTables = 2, kFields = 3, kCells = 2;
    CallerPage() { wire(); }
    // Every pointer set and every count at its array's size.
    void wire()
    {
        // Wiping the object is possible because it holds nothing but plain structs and arrays. It
        // makes wire() repeatable: a FindNext overwrites the counts with those of the page, and
        // without a new wire() the next call would be offered that smaller room.
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        page.udwProgramPageThumbSize = sizeof(thumb);
        page.pcProgramPageThumb = thumb;
        page.udwBlockNum = kBlocks;
        page.pstBlockList = blocks;
        for (uint32_t b = 0; b < kBlocks; ++b) {
            blocks[b].udwAreaContentItemNum = kItems;
            blocks[b].pstAreaContentItemList = items[b];
            for (uint32_t i = 0; i < kItems; ++i) {
                DatabaseDisplay &db = items[b][i].stDatabase;
                db.udwTableNum = kTables;
                db.pstTableList = tables[b][i];
                for (uint32_t t = 0; t < kTables; ++t) {
                    TableDisplayStyle &table = tables[b][i][t];
                    table.stHeader.udwFieldNum = kFields;
                    table.stHeader.pstFieldList = fields[b][i][t];
                    table.udwSpecialCellNum = kCells;
                    table.pstSpecialCellList = cells[b][i][t];
                }
            }
        }
    }
    IPMProgramPageInfo page;
    IPMBlockInfo blocks[kBlocks];
    AreaContentItem items[kBlocks][kItems];
    TableDisplayStyle tables[kBlocks][kItems][kTables];
    FieldDisplayStyle fields[kBlocks][kItems][kTables][kFields];
    SpecialCellDisplayStyle cells[kBlocks][kItems][kTables][kCells];
    char thumb[16];
};

// A page as the caller expects it back: what was sent, but for the thumbnail
// data (never read back) and the display duration (not handed out).
std::string expectedPage(TwoPageProgramme &programme, int iPage)
{
    // A shallow copy narrowed to one page. The loop below writes through to the programme's own
    // tables, so the 5 in tables[0].udwDisplayDuration is gone afterwards; call this after the
    // programme has been sent.
    IPMProgramInfo one = programme.info;
    one.udwProgramPageNum = 1;
    one.pstProgramPageList = &programme.pages[iPage];
    for (TableDisplayStyle &t : programme.tables) {
        t.udwDisplayDuration = 0;
    }
    return pageListOf(programmeJson(one));
}

std::string deliveredPage(const CallerPage &caller)
{
    IPMProgramPageInfo page = caller.page;
    // wire() aimed this pointer at the thumb buffer, while the page it is compared with has a null
    // there. Clearing it in the copy leaves the caller's page as it was.
    page.pcProgramPageThumb = nullptr;
    return pagesJson({page});
}

class IpmPages : public IpmLists {
protected:
    // Devsim answers the programme's two pages (the first with a thumbnail
    // of udwThumbSize bytes announced).
    void replyPages(uint32_t udwThumbSize = 0)
    {
        std::string pages = pageListOf(programmeJson(programme.info));
        const std::string strFrom = "\"ProgramPageThumbSize\":0";
        // find() stops at the first match, so the first page alone gets the new size; with 10 it
        // reads "ProgramPageThumbSize":10 and the second page keeps 0.
        pages.replace(pages.find(strFrom), strFrom.size(), "\"ProgramPageThumbSize\":" + num(udwThumbSize));
        reply("{\"ProgramPageNum\":2,\"ProgramPageList\":" + pages + "}");
    }
    LPVOID find()
    {
        LPVOID h = KORVAL_IPM_FindProgramContentInfoList(lpUserID, 5);
        EXPECT_NE(h, nullptr) << KORVAL_GetLastError();
        return h;
    }
    TwoPageProgramme programme;
    std::unique_ptr<CallerPage> caller{new CallerPage()};
};

// Each case starts from full room, takes it away at one level, and expects the needed count at
// that level, the matching log text, and then the same page once the room is back.
TEST_F(IpmPages, ALevelTooSmallAnswersItsCountAndKeepsThePage)
{
    struct Case {
        const char *name;
        std::function<void(CallerPage &)> shrink;
        std::function<uint32_t(const CallerPage &)> count;  // of the level that did not fit
        uint32_t udwNeeded;
        const char *text;
    };
    // The indices follow the programme: block 1 holds the database item at items[1][0], whose
    // first table has 2 fields and 1 special cell. The thumbnail case offers 3 bytes for the 10
    // announced by replyPages(10).
    const Case cases[] = {
        {"blocks", [](CallerPage &c) { c.page.udwBlockNum = 0; },
         [](const CallerPage &c) { return c.page.udwBlockNum; }, 2,
         "memory is not enough,user BlockNum:0, device BlockNum:2"},
        {"thumbnail", [](CallerPage &c) { c.page.udwProgramPageThumbSize = 3; },
         [](const CallerPage &c) { return c.page.udwProgramPageThumbSize; }, 10,
         "ProgramPageThumb memory is not enough,user size:3, device size:10 "},
        {"items of the second block", [](CallerPage &c) { c.blocks[1].udwAreaContentItemNum = 0; },
         [](const CallerPage &c) { return c.blocks[1].udwAreaContentItemNum; }, 1,
         "AreaContentItem memory is not enough,user size:0, device size:1 "},
        {"tables of the database item", [](CallerPage &c) { c.items[1][0].stDatabase.udwTableNum = 1; },
         [](const CallerPage &c) { return c.items[1][0].stDatabase.udwTableNum; }, 2,
         "TableDisplay memory is not enough,user size:1, device size:2 "},
        {"fields of the first table", [](CallerPage &c) { c.tables[1][0][0].stHeader.udwFieldNum = 1; },
         [](const CallerPage &c) { return c.tables[1][0][0].stHeader.udwFieldNum; }, 2,
         "HedderDisplay.pstFieldDisplay memory is not enough,user size:1, device size:2 "},
        {"special cells of the first table", [](CallerPage &c) { c.tables[1][0][0].udwSpecialCellNum = 0; },
         [](const CallerPage &c) { return c.tables[1][0][0].udwSpecialCellNum; }, 1,
         "SCellDisplay memory is not enough,user size:0, device size:1 "},
    };
    replyPages(10);
    const size_t udwLive = MEM_LiveCount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LPVOID h = find();
        caller->wire();
        c.shrink(*caller);
        newLog();
        EXPECT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        EXPECT_EQ(c.count(*caller), c.udwNeeded);
        EXPECT_NE(newLog().find(c.text), std::string::npos);

        // Both the reduced count and whatever levels the failed call had already filled are reset
        // before the retry.
        caller->wire();
        ASSERT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), TRUE) << "the same page, now it fits";
        EXPECT_EQ(caller->page.udwProgramPageID, 11u);
        EXPECT_EQ(caller->page.udwProgramPageThumbSize, 10u);
        EXPECT_EQ(caller->page.pcProgramPageThumb, caller->thumb);
        // Page 12 is still queued at this point, so the close has to free a page that was never
        // fetched; the live count at the end of the test covers that.
        EXPECT_EQ(KORVAL_IPM_FindCloseProgramContentInfoList(h), TRUE);
    }
    // Blocks too few: nothing else of the page is written.
    LPVOID h = find();
    caller->wire();
    caller->page.udwBlockNum = 1;
    EXPECT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), FALSE);
    // The block count is checked before the rest: the page id is still 0 and the thumbnail size
    // still the 16 of the buffer.
    EXPECT_EQ(caller->page.udwProgramPageID, 0u);
    EXPECT_EQ(caller->page.udwProgramPageThumbSize, sizeof(caller->thumb));
    // Items too few in the second block: the first block is already there.
    caller->wire();
    caller->blocks[1].udwAreaContentItemNum = 0;
    // Deeper levels are checked while copying, block by block, so a FALSE can leave the caller
    // with a partly filled page.
    EXPECT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), FALSE);
    EXPECT_EQ(caller->blocks[0].udwBlockID, 1u);
    EXPECT_EQ(caller->items[0][0].udwType, 1u);
    EXPECT_EQ(KORVAL_IPM_FindCloseProgramContentInfoList(h), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive) << "no array of a queued page is left";
}

// A null list skips that level: the call succeeds, gives the count and uses up the page. This
// differs from the backup addresses of a sub-system, where a missing array answers
// KORVAL_E_NEED_MORE_MEMORY.
TEST_F(IpmPages, ANullLevelGetsItsCountAndNothingBelow)
{
    replyPages();
    LPVOID h = find();
    caller->page.pstBlockList = nullptr;
    ASSERT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), TRUE);
    EXPECT_EQ(caller->page.udwProgramPageID, 11u);
    EXPECT_EQ(caller->page.udwBlockNum, 2u);
    EXPECT_EQ(caller->blocks[0].udwBlockID, 0u);

    // The second page, its items left out.
    caller->wire();
    caller->blocks[0].pstAreaContentItemList = nullptr;
    ASSERT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), TRUE);
    EXPECT_EQ(caller->page.udwProgramPageID, 12u);
    // Each page fills the caller's array from the start, so the second page's one block, id 3,
    // arrives in blocks[0].
    EXPECT_EQ(caller->blocks[0].udwBlockID, 3u);
    EXPECT_EQ(caller->blocks[0].udwAreaContentItemNum, 1u);
    EXPECT_EQ(caller->items[0][0].udwType, 0u);
    EXPECT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(KORVAL_IPM_FindCloseProgramContentInfoList(h), TRUE);
}

// Sends the programme to devsim and reads it back, instead of reading a canned reply. What is
// compared is the JSON of both sides, so differing pointers and padding play no part.
TEST_F(IpmPages, AProgrammeWalksBackPageByPageFromTheServer)
{
    // The routes set up so far are cleared first, and keepInformationPublishing() comes before
    // installRoutes() puts the device's routes in place.
    server.clearRoutes();
    device->keepInformationPublishing();
    device->installRoutes();
    ASSERT_TRUE(KORVAL_IPM_AddProgram(lpUserID, &programme.info)) << KORVAL_GetLastError();

    ListQueryResult result = {};
    LPVOID hProgrammes = KORVAL_IPM_FindProgramBasicInfoList(lpUserID, &g_stCond, &result);
    ASSERT_NE(hProgrammes, nullptr);
    EXPECT_EQ(result.udwNum, 1u);
    IPMProgramBasicInfo basic = cleared<IPMProgramBasicInfo>();
    ASSERT_EQ(KORVAL_IPM_FindNextProgramBasicInfo(hProgrammes, &basic), TRUE);
    EXPECT_STREQ(basic.szProgramName, "Lobby");
    EXPECT_EQ(KORVAL_IPM_FindCloseProgramBasicInfoList(hProgrammes), TRUE);

    const size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_IPM_FindProgramContentInfoList(lpUserID, basic.udwProgramID);
    ASSERT_NE(h, nullptr) << KORVAL_GetLastError();
    for (int iPage = 0; iPage < 2; ++iPage) {
        SCOPED_TRACE(iPage);
        // Reading the first page has lowered the counts and filled the arrays, so both are reset
        // before the second one is read.
        caller->wire();
        ASSERT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), TRUE);
        EXPECT_EQ(deliveredPage(*caller), expectedPage(programme, iPage));
        EXPECT_EQ(caller->page.pstBlockList, caller->blocks) << "the arrays stay the caller's";
    }
    EXPECT_EQ(KORVAL_IPM_FindNextProgramContentInfo(h, &caller->page), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(KORVAL_IPM_FindCloseProgramContentInfoList(h), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    // An unknown programme: the server's code, nothing left.
    EXPECT_EQ(KORVAL_IPM_FindProgramContentInfoList(lpUserID, basic.udwProgramID + 7), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(devsim::OvraIpm::kNoSuchObject));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

}  // namespace
