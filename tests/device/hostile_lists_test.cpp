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

// The records one list of each paged export holds at most.
size_t capacityOf(const std::string &name)
{
    static const std::map<std::string, size_t> kCapacity = {
        {"KORVAL_FindRecordLabelList", queryListCapacity<RecordLabel>()},
        {"KORVAL_FindRecordLockList", queryListCapacity<RecordLockInfo>()},
        {"KORVAL_FindVideoDetailCapbilityList", queryListCapacity<VideoCapabilityInfo>()},
        {"KORVAL_FindDevCapbilityList", queryListCapacity<OvraDevCapabilityInfo>()},
        {"KORVAL_FindSearchResultList", queryListCapacity<SearchResult>()},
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
        if (name == "KORVAL_FindSearchResultList") {
            ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
            EXPECT_EQ(stResult.udwTotal, kEntries);
            EXPECT_EQ(stResult.udwNum, capacityOf(name));
            auto pResult = std::make_unique<SearchResult>();
            uint32_t udwTaken = 0;
            while (KORVAL_FindNextSearchResultInfo(lpFind, pResult.get()) == TRUE) {
                ++udwTaken;
            }
            EXPECT_EQ(udwTaken, stResult.udwNum);
            EXPECT_EQ(pResult->stPassRecordResult.stSnapshotImage.stBigImage.udwSize, 100000u);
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
}

}  // namespace hostile_test
