// The exports that take a whole list from a device, against a hostile device
// that logs the client in properly and then answers every request itself:
// a paged list without an end ends the call within the bound of one call,
// a reply of 100,000 entries is held to the bound of one list, and a list of
// a real device's size still comes whole.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/base/korval_errors.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/system/unfiled_chn_records.h"
#include "support/hostile_fixture.h"
#include "support/hostile_lists.h"

namespace hostile_test {

using namespace ns_Velkit;
using korval_test::HostileList;

const HostileList &listNamed(const std::string &name)
{
    for (const HostileList &list : korval_test::hostileLists()) {
        if (name == list.pszName) {
            return list;
        }
    }
    ADD_FAILURE() << "no export " << name;
    return korval_test::hostileLists()[0];
}

// The records one list of each paged export, and of each whose page counts
// tell the caller what it got, holds at most.
size_t capacityOf(const std::string &name)
{
    static const std::map<std::string, size_t> kCapacity = {
        {"KORVAL_FindRecordLabelList", queryListCapacity<RecordLabel>()},
        {"KORVAL_FindRecordLockList", queryListCapacity<RecordLockInfo>()},
        {"KORVAL_FindVideoDetailCapbilityList", queryListCapacity<VideoCapabilityInfo>()},
        {"KORVAL_FindDevCapbilityList", queryListCapacity<OvraDevCapabilityInfo>()},
        {"KORVAL_FindSearchResultList", queryListCapacity<SearchResult>()},
        {"KORVAL_FindNonVehRecordList", queryListCapacity<NonVehRecordInfo>()},
        {"KORVAL_FindPersonRecordList", queryListCapacity<PersonPassRecordInfo>()},
        {"KORVAL_FindVehicleMemberDetailList", queryListCapacity<VehicleMemberInfo>()},
        {"KORVAL_PARK_FindPassRecordList", queryListCapacity<ParkPassRecordInfo>()},
        {"KORVAL_IPM_FindOrderPlanInfoList", queryListCapacity<IPMOrderPlanInfo>()},
    };
    auto it = kCapacity.find(name);
    return it != kCapacity.end() ? it->second : 0;
}

// The records FindNext hands out until the end.
template <typename Rec>
uint32_t drained(BOOL(KORVAL_STDCALL *next)(LPVOID, Rec *), LPVOID lpFind)
{
    auto pRecord = std::make_unique<Rec>();
    uint32_t n = 0;
    while (next(lpFind, pRecord.get()) == TRUE) {
        ++n;
    }
    return n;
}

// A page of a smart Find whose condition asks udwLimit records.
template <LPVOID(KORVAL_STDCALL *Find)(LPVOID, SmartQueryCond *, ListQueryResult *)>
LPVOID smartPage(LPVOID lpUserID, UINT32 udwLimit, ListQueryResult *pstResult)
{
    SmartQueryCond st{};
    st.dwLimit = static_cast<INT32>(udwLimit);
    return Find(lpUserID, &st, pstResult);
}

using HostileLists = korval_test::HostileDeviceTest;

// Every page full at the offset asked, under a Total of 2^31 - 1: the walk
// stops once the list is full, after as many pages as fill it and one more,
// and the Find fails with 202 (a list past what one call gathers).
TEST_F(HostileLists, AnEndlessListEndsTheCallOnceTheListIsFull)
{
    for (const HostileList &list : korval_test::hostileLists()) {
        if (!list.bPaged) {
            continue;
        }
        SCOPED_TRACE(list.pszName);
        device.answer(korval_test::endlessAnswer(list));
        device.resetAnswered();
        EXPECT_EQ(list.find(lpUserID, nullptr), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
        EXPECT_EQ(device.answered(), capacityOf(list.pszName) / 500 + 1);
        EXPECT_LE(device.answered(), 1000u);
    }
}

// Two entries a page under a Total of 2^31 (past a signed 32-bit count) never
// fill the list: the walk stops at its page bound.
TEST_F(HostileLists, AnEndlessListOfSmallPagesEndsAtThePageBound)
{
    for (const char *pszName : {"KORVAL_FindDevCapbilityList", "KORVAL_FindVideoDetailCapbilityList"}) {
        SCOPED_TRACE(pszName);
        const HostileList &list = listNamed(pszName);
        device.answer([&list](const devsim::Request &r) {
            return list.reply(2, 2147483648u, korval_test::pageAsked(r).udwOffset);
        });
        device.resetAnswered();
        EXPECT_EQ(list.find(lpUserID, nullptr), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
        EXPECT_EQ(device.answered(), kListWalkMaxPages);
    }
}

// A list of a size real devices have, over honest pages, still comes whole.
TEST_F(HostileLists, AListOfAFewThousandEntriesComesWhole)
{
    constexpr uint32_t kEntries = 4200;
    const std::map<std::string, uint32_t (*)(LPVOID)> kDrains = {
        {"KORVAL_FindDevCapbilityList", [](LPVOID h) { return drained(KORVAL_FindNextDevCapbility, h); }},
        {"KORVAL_FindVideoDetailCapbilityList", [](LPVOID h) { return drained(KORVAL_FindNextVideoDetailCapbility, h); }},
        {"KORVAL_FindRecordLockList", [](LPVOID h) { return drained(KORVAL_FindNextRecordLockInfo, h); }},
    };
    for (const auto &drain : kDrains) {
        SCOPED_TRACE(drain.first);
        const HostileList &list = listNamed(drain.first);
        device.answer([&list](const devsim::Request &r) {
            const uint32_t udwOffset = korval_test::pageAsked(r).udwOffset;
            const uint32_t udwLeft = udwOffset < kEntries ? kEntries - udwOffset : 0;
            // The lock walk's next page starts after the reply's Offset.
            const bool bLastOfPage = std::string(list.pszName) == "KORVAL_FindRecordLockList";
            const uint32_t n = udwLeft < 500 ? udwLeft : 500;
            return list.reply(n, kEntries, bLastOfPage ? udwOffset + n - 1 : udwOffset);
        });
        device.resetAnswered();
        LPVOID lpFind = list.find(lpUserID, nullptr);
        ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
        EXPECT_EQ(device.answered(), (kEntries + 499) / 500);
        EXPECT_EQ(drain.second(lpFind), kEntries);
        list.close(lpFind);
    }
}

// One reply of 100,000 small entries: a list holds no more than its bound.
// A request whose page counts tell the caller what it got (a Num beside the
// Total) cuts the page and says so; the others fail with 202. One request
// either way, and no picture buffer for the sizes announced without data.
TEST_F(HostileLists, AReplyOf100000EntriesIsHeldToTheBoundOfOneList)
{
    constexpr size_t kEntries = 100000;
    // The requests that cut the page, and the records their handles give.
    const std::map<std::string, uint32_t (*)(LPVOID)> kCut = {
        {"KORVAL_FindSearchResultList",
         [](LPVOID h) {
             auto pResult = std::make_unique<SearchResult>();
             uint32_t n = 0;
             while (KORVAL_FindNextSearchResultInfo(h, pResult.get()) == TRUE) {
                 ++n;
             }
             // Announced without data: the size sent, and no data.
             EXPECT_EQ(pResult->stPassRecordResult.stSnapshotImage.stBigImage.udwSize, 100000u);
             return n;
         }},
        {"KORVAL_FindNonVehRecordList", [](LPVOID h) { return drained(KORVAL_FindNextNonVehRecordInfo, h); }},
        {"KORVAL_FindPersonRecordList", [](LPVOID h) { return drained(KORVAL_FindNextPersonRecordInfo, h); }},
        {"KORVAL_FindVehicleMemberDetailList",
         [](LPVOID h) { return drained(KORVAL_FindNextVehicleMemberDetail, h); }},
        {"KORVAL_PARK_FindPassRecordList", [](LPVOID h) { return drained(KORVAL_PARK_FindNextPassRecordInfo, h); }},
        {"KORVAL_IPM_FindOrderPlanInfoList", [](LPVOID h) { return drained(KORVAL_IPM_FindNextOrderPlanInfo, h); }},
    };
    for (const HostileList &list : korval_test::hostileLists()) {
        SCOPED_TRACE(list.pszName);
        device.answer(korval_test::manyAnswer(list, kEntries));
        device.resetAnswered();
        const uint32_t udwTrackedBefore = MEM_LiveBytes();
        ListQueryResult stResult{};
        LPVOID lpFind = list.find(lpUserID, &stResult);
        const std::string name = list.pszName;
        EXPECT_EQ(device.answered(), 1u);
        EXPECT_LT(MEM_LiveBytes() - udwTrackedBefore, 64u << 20);
        const auto cut = kCut.find(name);
        if (cut != kCut.end()) {
            ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
            EXPECT_EQ(stResult.udwTotal, kEntries);
            // The list's records, with what each owns (an owner, a picture),
            // fill its bytes: no more than the entries of its bound.
            EXPECT_LE(stResult.udwNum, capacityOf(name));
            EXPECT_GT(stResult.udwNum, capacityOf(name) / 4);
            EXPECT_EQ(cut->second(lpFind), stResult.udwNum);
        } else if (name == "KORVAL_FindStructDataList") {
            ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
            StructDataInfo stInfo{};
            EXPECT_EQ(KORVAL_FindNextStructDataInfo(lpFind, &stInfo), FALSE);
            EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_NEED_MORE_MEMORY));
            EXPECT_EQ(stInfo.udwImageNum, queryListCapacity<AlarmImageInfo>());
        } else {
            EXPECT_EQ(lpFind, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
        }
        if (lpFind != nullptr) {
            list.close(lpFind);
        }
    }
}

// A page holds no more than the caller asked for, whatever the device
// sends; its Num says what came.
TEST_F(HostileLists, APageHoldsNoMoreThanTheCallerAskedFor)
{
    device.answer(korval_test::manyAnswer(listNamed("KORVAL_FindSearchResultList"), 300));
    SearchResultQueryCond stCond{};
    stCond.udwLimit = 20;
    ListQueryResult stResult{};
    LPVOID lpFind = KORVAL_FindSearchResultList(lpUserID, &stCond, &stResult);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(stResult.udwNum, 20u);
    EXPECT_EQ(stResult.udwTotal, 300u);
    EXPECT_EQ(drained(KORVAL_FindNextSearchResultInfo, lpFind), 20u);
    EXPECT_EQ(KORVAL_FindCloseSearchResultList(lpFind), TRUE);

    device.answer([](const devsim::Request &) {
        return R"({"Total":300,"Offset":0,"Nums":300,"RecordInfos":)" +
               korval_test::repeatedArray(300, R"({"FileName":"f","Begin":1,"End":2})") + "}";
    });
    RecordFindCond stFind{};
    stFind.dwFileType = -1;
    const RecordPageInfo stPage{20, 0};
    RecordQueryResultInfo stCounts{};
    lpFind = KORVAL_FindFile_V40(lpUserID, &stFind, &stPage, &stCounts);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(stCounts.udwNum, 20u);
    EXPECT_EQ(stCounts.udwTotal, 300u);
    EXPECT_EQ(drained(KORVAL_FindNextFile, lpFind), 20u);
    EXPECT_EQ(KORVAL_FindClose(lpFind), TRUE);

    // The other pages whose Num is the records taken, each with its caller's
    // Limit where its condition carries it.
    const struct {
        const char *pszList;  // the reply's list key
        LPVOID (*find)(LPVOID lpUserID, UINT32 udwLimit, ListQueryResult *pstResult);
        uint32_t (*drain)(LPVOID lpFind);
        BOOL(KORVAL_STDCALL *close)(LPVOID lpFind);
    } pages[] = {
        {"NonMotorVehicleRecordList", smartPage<KORVAL_FindNonVehRecordList>,
         [](LPVOID h) { return drained(KORVAL_FindNextNonVehRecordInfo, h); }, KORVAL_FindCloseNonVehRecordList},
        {"PassRecordInfoList", smartPage<KORVAL_PARK_FindPassRecordList>,
         [](LPVOID h) { return drained(KORVAL_PARK_FindNextPassRecordInfo, h); }, KORVAL_PARK_FindClosePassRecordList},
        {"VehicleList",
         [](LPVOID lp, UINT32 udwLimit, ListQueryResult *pst) {
             QueryCondList st{};
             st.udwLimit = udwLimit;
             return KORVAL_FindVehicleMemberDetailList(lp, 1, &st, pst);
         },
         [](LPVOID h) { return drained(KORVAL_FindNextVehicleMemberDetail, h); }, KORVAL_FindCloseVehicleMemberDetail},
        {"OrderInfoList",
         [](LPVOID lp, UINT32 udwLimit, ListQueryResult *pst) {
             IPMFindCond st{};
             st.udwLimit = udwLimit;
             return KORVAL_IPM_FindOrderPlanInfoList(lp, &st, pst);
         },
         [](LPVOID h) { return drained(KORVAL_IPM_FindNextOrderPlanInfo, h); }, KORVAL_IPM_FindCloseOrderPlanInfoList},
        {"MediaMaterialInfoList",
         [](LPVOID lp, UINT32 udwLimit, ListQueryResult *pst) {
             return KORVAL_IPM_FindMediaMaterialInfoList(lp, 1, udwLimit, 0, pst);
         },
         [](LPVOID h) { return drained(KORVAL_IPM_FindNextMediaMaterialInfo, h); },
         KORVAL_IPM_FindCloseMediaMaterialInfoList},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.pszList);
        device.answer([&page](const devsim::Request &) {
            return std::string(R"({"Total":300,"Offset":0,"Num":300,")") + page.pszList +
                   "\":" + korval_test::repeatedArray(300, R"({"ID":1})") + "}";
        });
        ListQueryResult stPageCounts{};
        lpFind = page.find(lpUserID, 20, &stPageCounts);
        ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
        EXPECT_EQ(stPageCounts.udwNum, 20u);
        EXPECT_EQ(stPageCounts.udwTotal, 300u);
        EXPECT_EQ(page.drain(lpFind), 20u);
        EXPECT_EQ(page.close(lpFind), TRUE);
    }
}

}  // namespace hostile_test
