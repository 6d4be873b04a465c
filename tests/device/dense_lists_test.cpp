// The list roads against the densest replies a hostile device can send: every
// list and nested list full of "{}" (or of zeros for lists of numbers), every
// count at the end of its type, as many values as a parse reads. A list
// holds at most 64 MiB with what its records own, whatever the records nest:
// a nested array past that room is never allocated, and the Find fails with
// 202 or, where its page tells the caller what came, keeps what fits.
#include <cstdint>
#include <string>

#include "common/base/korval_errors.h"
#include "common/bp/mem_management.h"
#include "common/bp/text_tree.h"
#include "src/core/BaseQuery.h"
#include "support/hostile_fixture.h"
#include "support/hostile_lists.h"

namespace dense_test {

using korval_test::repeatedArray;
using ns_Velkit::kErrBadReply;
using ns_Velkit::kQueryListMaxBytes;

// A nested list as long as a parse lets through beside the values around it.
constexpr size_t kDense = ns_Velkit::kTextTreeValueMax - 64;
constexpr const char *kMaxU32 = "4294967295";

std::string denseOf(const char *pszElement)
{
    return repeatedArray(kDense, pszElement);
}

// A face record as the reader takes it (its compared picture has an area).
std::string faceRecord(const std::string &person)
{
    return R"({"CompareInfo":{"SnapshotImage":{"Area":{}}},"PersonInfo":)" + person + "}";
}

std::string facePage(const std::string &records)
{
    return std::string(R"({"Total":)") + kMaxU32 + R"(,"Num":)" + kMaxU32 +
           R"(,"Offset":0,"FacePassRecordInfoList":)" + records + "}";
}

std::string person(const char *pszCount, const char *pszList, const char *pszElement)
{
    return std::string("{\"") + pszCount + "\":" + kMaxU32 + ",\"" + pszList + "\":" + denseOf(pszElement) + "}";
}

LPVOID faceRecords(LPVOID lp, ListQueryResult *pst)
{
    SmartQueryCond st{};
    return KORVAL_FindFaceRecordDetailList(lp, &st, pst);
}
LPVOID libraryPersons(LPVOID lp, ListQueryResult *pst)
{
    QueryCondList st{};
    return KORVAL_FindPersonInfoList(lp, 1, &st, pst);
}
LPVOID searchResults(LPVOID lp, ListQueryResult *pst)
{
    SearchResultQueryCond st{};
    st.udwTaskID = 1;
    return KORVAL_FindSearchResultList(lp, &st, pst);
}
LPVOID objectSearch(LPVOID lp, ListQueryResult *pst)
{
    PicQueryCond st{};
    st.udwSearchID = 1;
    st.udwLimit = 16;
    PicQueryResult stPage{};
    LPVOID lpFind = KORVAL_FindObjectSearchList(lp, &st, &stPage);
    pst->udwTotal = stPage.udwTotal;
    pst->udwNum = stPage.udwNum;
    return lpFind;
}
LPVOID monitorResults(LPVOID lp, ListQueryResult *pst)
{
    FindLimit st{};
    return KORVAL_FindMonitorResultList(lp, 1, &st, pst);
}
LPVOID permissionGroups(LPVOID lp, ListQueryResult *pst)
{
    QueryCondList st{};
    return KORVAL_FindACSPermissionGroupList(lp, &st, pst);
}
LPVOID tableData(LPVOID lp, ListQueryResult *pst)
{
    return KORVAL_IPM_FindTableDataList(lp, 1, "select", &pst->udwNum);
}

struct DenseRow {
    const char *pszName;
    std::string (*data)();
    LPVOID (*find)(LPVOID lpUserID, ListQueryResult *pstResult);
    uint32_t udwCode;     // the Find's last error; 0: a handle
    uint32_t udwNum;      // the page's Num a handle tells (UINT32_MAX: as the device sent it; 0: what fits)
    size_t udwHeldMax = kQueryListMaxBytes;  // the tracked bytes the Find leaves held
    size_t udwEntryBytes = 0;                // a record's entry, counted with them for a cut page
};

const DenseRow kRows[] = {
    // Each record owns an 11,424-byte compared person: far fewer fit than
    // the records' own entries would let.
    {"face records, each with a compared person",
     [] { return facePage(repeatedArray(20000, faceRecord("{}"))); }, faceRecords, kErrBadReply, 0},
    {"a face record's person of custom values",
     [] { return facePage("[" + faceRecord(person("CustomNum", "CustomValueList", "{}")) + "]"); }, faceRecords,
     kErrBadReply, 0},
    {"a library person of custom values",
     [] {
         return R"({"Total":1,"Offset":0,"PersonList":{"Num":4294967295,"PersonInfoList":[)" +
                person("CustomNum", "CustomValueList", "{}") + "]}}";
     },
     libraryPersons, kErrBadReply, 0},
    // Two million library IDs are 8 MB: the person is kept with them.
    {"a library person of library IDs",
     [] {
         return R"({"Total":1,"Offset":0,"PersonList":{"Num":4294967295,"PersonInfoList":[)" +
                person("BelongLibNum", "BelongLibIDList", "0") + "]}}";
     },
     libraryPersons, 0, UINT32_MAX},
    // The page tells the caller what came, but its first record is more
    // than a list holds.
    {"a search-by-image person of time templates",
     [] {
         return R"({"Total":1,"Offset":0,"Num":4294967295,"PersonList":[{"TargetInfo":)" +
                person("TimeTemplateNum", "TimeTemplateList", "{}") + "}]}";
     },
     searchResults, kErrBadReply, 0},
    // A Limit of 16: 16 results of 128 objects, whatever the page holds.
    {"object search results of 128 objects",
     [] {
         return std::string(R"({"Total":4294967295,"Num":4294967295,"SmartObjectInfoList":)") +
                repeatedArray(5000, "{\"ObjectList\":" + repeatedArray(128, "{}") + "}") + "}";
     },
     objectSearch, 0, UINT32_MAX, 17 * 128 * sizeof(SearchObjectInfo)},
    {"a non-motor vehicle of riders",
     [] {
         return std::string(R"({"Total":4294967295,"Offset":0,"Num":4294967295,"NonMotorVehicleRecordList":[)") +
                R"({"NonMotorVehicleInfo":)" + person("PersonOnNoVehicleNum", "PersonOnNoVehicleInfoList", "{}") +
                "}]}";
     },
     korval_test::hostile_lists::nonVehRecords, kErrBadReply, 0},
    {"a monitor member of channel results",
     [] {
         return std::string(R"({"Total":1,"Offset":0,"MemberNum":4294967295,"MonitorResultList":[)") +
                person("Num", "ResultList", "{}") + "]}";
     },
     monitorResults, kErrBadReply, 0},
    // A person of a group is a 72-byte record.
    {"a permission group of persons",
     [] {
         return std::string(R"({"Total":1,"Offset":0,"Num":4294967295,"ACSPermissionList":[)") +
                R"({"PersonNum":2147483647,"PersonList":)" + denseOf("0") + "}]}";
     },
     permissionGroups, kErrBadReply, 0},
    {"a table of rows",
     [] {
         return std::string(R"({"DataNum":4294967295,"DataInfoList":[)") + person("RowNum", "RowDataList", "{}") +
                "]}";
     },
     tableData, kErrBadReply, 0},
    // Each member owns its owner's record: the page keeps what fits.
    {"vehicle members",
     [] {
         return std::string(R"({"Total":4294967295,"Offset":0,"Num":4294967295,"VehicleList":)") +
                repeatedArray(200000, "{}") + "}";
     },
     korval_test::hostile_lists::vehicleMembers, 0, 0, kQueryListMaxBytes,
     ns_Velkit::queryEntryBytes<VehicleMemberInfo>()},
    // More values than any parse builds, under a key no reader takes.
    {"a reply of more values than a parse builds",
     [] { return "{\"Unread\":" + repeatedArray(ns_Velkit::kTextTreeValueMax, "{}") + "}"; }, libraryPersons,
     kErrBadReply, 0},
};

using DenseLists = korval_test::HostileDeviceTest;

TEST_F(DenseLists, AListHoldsWhatItsRecordsOwnWithinItsBytes)
{
    for (const DenseRow &row : kRows) {
        SCOPED_TRACE(row.pszName);
        auto pText = std::make_shared<std::string>(row.data());
        device.answer([pText](const devsim::Request &) { return *pText; });
        // The session's own threads allocate too: what the call leaves is
        // told apart from them by its size.
        constexpr int64_t kSlack = 1 << 20;
        const int64_t ddwLiveBytes = MEM_LiveBytes();
        ListQueryResult stResult{};
        LPVOID lpFind = row.find(lpUserID, &stResult);
        const int64_t ddwHeld = MEM_LiveBytes() - ddwLiveBytes;
        EXPECT_LE(ddwHeld, static_cast<int64_t>(row.udwHeldMax));
        if (row.udwCode != 0) {
            EXPECT_EQ(lpFind, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), row.udwCode);
            EXPECT_LT(ddwHeld, kSlack);
            continue;
        }
        ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
        if (row.udwNum == 0) {
            // A page that cuts at the bound: what its Num names is held,
            // its entries and what they own within the list's bytes.
            EXPECT_GT(stResult.udwNum, 0u);
            EXPECT_LT(stResult.udwNum, 200000u);
            EXPECT_LE(ddwHeld + static_cast<int64_t>(stResult.udwNum * row.udwEntryBytes),
                      static_cast<int64_t>(kQueryListMaxBytes + kSlack));
        } else if (row.udwNum != UINT32_MAX) {
            EXPECT_EQ(stResult.udwNum, row.udwNum);
        }
        EXPECT_EQ(KORVAL_FindClose(lpFind), TRUE);
        EXPECT_LT(MEM_LiveBytes() - ddwLiveBytes, kSlack);
    }
}

}  // namespace dense_test
