// The programme content model and its JSON both ways: the body of a whole
// programme key by key, its page tree read back as it was sent, the counts
// of a reply cut to what its arrays hold, and the trees freed innermost
// first, also when memory for one of their arrays cannot be had.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "ipm_fixture.h"
#include "programme_golden.h"
#include "src/core/ipm_record_tree.h"

using namespace ipm_test;
using ns_Velkit::CIPMProgramPageInfoQryList;
using ns_Velkit::CIpmOVRA;

namespace {

// Owns one parse tree for the length of a scope. p is null when the text does not parse, and
// cJSON_Delete accepts that null. Keep each instance as the single owner: a copy would share p and
// delete the tree twice.
struct Json {
    explicit Json(const std::string &s) : p(cJSON_Parse(s.c_str())) {}
    ~Json() { cJSON_Delete(p); }
    cJSON *p;
};

// The pages of a reply's Data read into a list.
uint32_t readPages(const std::string &data, CIPMProgramPageInfoQryList &list)
{
    // The parse tree is deleted when this function returns, while the tests go on reading the
    // list, so whatever the list holds has to be its own copy and not a pointer into the JSON.
    Json j(data);
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    // After a failed parse the null is still handed on to the parser.
    EXPECT_NE(j.p, nullptr) << data;
    return CIpmOVRA::parseProgramPageList(j.p, list);
}

TEST(IpmProgrammeJson, AWholeProgrammeGoesOutKeyByKey)
{
    TwoPageProgramme programme;
    // The comparison is on text, so the order of the keys counts as well as their values.
    EXPECT_EQ(programmeJson(programme.info), korval_test::compactJson(kTwoPageProgrammeBody));
}

TEST(IpmProgrammeJson, ATwoPageTreeReadsBackAsItWasSent)
{
    TwoPageProgramme programme;
    const std::string body = programmeJson(programme.info);
    // The reply reuses the page list the writer has just produced and adds only the page count
    // around it, so the reader is fed exactly what the writer sends.
    const std::string data = "{\"ProgramPageNum\":2,\"ProgramPageList\":" + pageListOf(body) + "}";
    // Taken after the programme is built, so that only the list's arrays are counted. Expected are
    // 8: two block arrays (one per page), three item arrays (two blocks on the first page, one on
    // the second), and one array each of tables, fields and special cells. The second table has no
    // field list and so adds none.
    const size_t udwLiveBefore = MEM_LiveCount();
    {
        // Lives in an inner scope so that its destructor has run before the last count is
        // compared.
        CIPMProgramPageInfoQryList list;
        ASSERT_EQ(readPages(data, list), 0u);
        std::vector<IPMProgramPageInfo> pages = recordsOf(list);
        ASSERT_EQ(pages.size(), 2u);
        // Writing the pages again must give the text that was sent. The checks below then look at
        // single values in the records themselves.
        EXPECT_EQ(pagesJson(pages), pageListOf(body));
        const AreaContentItem &db = pages[0].pstBlockList[1].pstAreaContentItemList[0];
        ASSERT_EQ(db.stDatabase.udwTableNum, 2u);
        EXPECT_EQ(db.stDatabase.pstTableList[0].stHeader.udwFieldNum, 2u);
        EXPECT_EQ(db.stDatabase.pstTableList[0].udwSpecialCellNum, 1u);
        EXPECT_EQ(db.stDatabase.pstTableList[1].stHeader.pstFieldList, nullptr);
        // 0x80000005 is 2147483653, above INT_MAX. cJSON's valueint stops at 2147483647, so this
        // value survives only if the reader does not rely on that field.
        EXPECT_EQ(pages[0].pstBlockList[0].pstAreaContentItemList[0].udwMediaMaterialID, 0x80000005u);
        EXPECT_EQ(pages[1].pstBlockList[0].pstAreaContentItemList[0].stClock.stDigital.dwMultiLineMode, -2);
        // Blocks, items, tables, fields and special cells: one tracked array each.
        EXPECT_EQ(MEM_LiveCount() - udwLiveBefore, 2u + 3u + 1u + 1u + 1u);
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore) << "the list frees every tree it still holds";
}

// Edge cases of a body: what a caller's record holds, and the fragment its
// body must (or must not) carry.
TEST(IpmProgrammeJson, ListsWithoutArraysAndThumbnailsGoOutAsTheirCountsAllow)
{
    // change edits a fresh programme, present must then occur in its body and absent must not. A
    // null absent means there is nothing to rule out.
    struct Case {
        const char *name;
        std::function<void(TwoPageProgramme &)> change;
        const char *present;
        const char *absent;
    };
    // Static, so that the lambdas can name it without capturing it and still convert to the
    // table's function type.
    static char szThumb[] = "ABCDEFGHIJ";
    // In the list cases only the pointer is cleared and the count in the record is left as it was.
    // The body must then carry a count of 0 and an empty array, not the stale count.
    const Case cases[] = {
        {"pages counted without their list", [](TwoPageProgramme &p) { p.info.pstProgramPageList = nullptr; },
         "\"ContentInfo\":{\"ProgramPageNum\":0,\"ProgramPageList\":[]}", nullptr},
        {"a thumbnail size without its data",
         [](TwoPageProgramme &p) { p.pages[0].udwProgramPageThumbSize = 8; },
         "\"ThumbnailPath\":\"/thumbs/11.jpg\",\"ProgramPageThumbSize\":0}", "ProgramPageThumb\""},
        {"thumbnail data without a size", [](TwoPageProgramme &p) { p.pages[0].pcProgramPageThumb = szThumb; },
         "\"ProgramPageThumbSize\":0}", "ProgramPageThumb\""},
        {"a thumbnail read no further than its size",
         [](TwoPageProgramme &p) {
             p.pages[0].pcProgramPageThumb = szThumb;
             // The text has ten characters, so a size of 4 must end it at ABCD, well before its
             // terminator.
             p.pages[0].udwProgramPageThumbSize = 4;
         },
         "\"ProgramPageThumbSize\":4,\"ProgramPageThumb\":\"ABCD\"}", nullptr},
        {"blocks counted without their list", [](TwoPageProgramme &p) { p.pages[1].pstBlockList = nullptr; },
         "\"PageContentInfo\":{\"BlockNum\":0,\"BlockList\":[]}", nullptr},
        {"tables counted without their list", [](TwoPageProgramme &p) { p.items[1].stDatabase.pstTableList = nullptr; },
         "\"RefreshInterval\":60,\"Transparency\":0,\"TableNum\":0,\"TableDisplayStyleList\":[]", nullptr},
        {"fields and special cells counted without their lists",
         [](TwoPageProgramme &p) {
             p.tables[0].stHeader.pstFieldList = nullptr;
             p.tables[0].pstSpecialCellList = nullptr;
         },
         "\"Display\":1,\"FieldNum\":0,\"FieldDisplayStyleList\":[]", "\"FieldName\":\"Name\""},
    };
    for (const Case &c : cases) {
        // Built anew for each case, since change edits it in place. The edits to pages, items and
        // tables show in the body because info reaches those arrays through pointers.
        TwoPageProgramme programme;
        c.change(programme);
        const std::string body = programmeJson(programme.info);
        EXPECT_NE(body.find(c.present), std::string::npos) << c.name << "\n" << body;
        if (c.absent != nullptr) {
            EXPECT_EQ(body.find(c.absent), std::string::npos) << c.name;
        }
    }
}

// Replies whose counts and arrays disagree: every count ends equal to the
// array it describes.
TEST(IpmProgrammeJson, RepliesAreReadNoFurtherThanTheirCountsAndArrays)
{
    // Each level counts more than it lists: 3 tables against 2, 4 fields against 1, 5 special
    // cells against 2. The second table has no title, header or cell list at all, which must not
    // stop its own values from being read.
    const std::string kTables =
        R"({"TableNum":3,"TableDisplayStyleList":[{"TableTitleDisplayStyle":{"TableTitle":"A"},)"
        R"("TableHeaderDisplayStyle":{"FieldNum":4,"FieldDisplayStyleList":[{"FieldName":"x"}]},)"
        R"("SpecialCellDisplayStyleNum":5,"SpecialCellDisplayStyleList":[{"RowID":2},{"RowID":4}]},)"
        R"({"Command":"select 2","DisplayCount":-1}]})";
    auto page = [](const std::string &basic, const std::string &content) {
        return "{\"ProgramPageNum\":1,\"ProgramPageList\":[{\"PageBasicInfo\":" + basic +
               ",\"PageContentInfo\":" + content + "}]}";
    };
    // Wraps one item in one block of one page, with all counts correct, so that only the item's
    // own content is under test.
    auto itemPage = [&](const std::string &item) {
        return page("{}", "{\"BlockNum\":1,\"BlockList\":[{\"AreaContentItemNum\":1,\"AreaContentItemList\":[" +
                              item + "]}]}");
    };
    // pages is the number of records the list must end with. An empty check means that this number
    // is all the case looks at.
    struct Case {
        const char *name;
        std::string data;
        size_t pages;
        std::function<void(const std::vector<IPMProgramPageInfo> &)> check;
    };
    // The smaller of count and array length wins, and a missing count reads as 0: 5 counted and 3
    // listed give 3, 1 counted and 2 listed give 1, no count and 2 listed give 0.
    const Case cases[] = {
        {"more pages counted than listed",
         R"({"ProgramPageNum":5,"ProgramPageList":[{"PageBasicInfo":{"ProgramPageID":1}},{},{}]})", 3,
         [](const std::vector<IPMProgramPageInfo> &p) { EXPECT_EQ(p[0].udwProgramPageID, 1u); }},
        {"more pages listed than counted", R"({"ProgramPageNum":1,"ProgramPageList":[{},{}]})", 1, nullptr},
        {"no page count", R"({"ProgramPageList":[{},{}]})", 0, nullptr},
        {"no page list", R"({"ProgramPageNum":2})", 0, nullptr},
        {"a thumbnail size without data", page(R"({"ProgramPageThumbSize":512,"ProgramPageThumb":"QUJD"})", "{}"),
         1,
         [](const std::vector<IPMProgramPageInfo> &p) {
             // The size is kept as sent, while the data that came with it is not stored in the
             // record, so the pointer stays null beside a size of 512.
             EXPECT_EQ(p[0].udwProgramPageThumbSize, 512u);
             EXPECT_EQ(p[0].pcProgramPageThumb, nullptr);
         }},
        {"more blocks counted than listed", page("{}", R"({"BlockNum":4,"BlockList":[{"BlockID":7},{}]})"), 1,
         [](const std::vector<IPMProgramPageInfo> &p) {
             // Asserted before the array is indexed. A failure here leaves only this lambda, and
             // the loop goes on with the next case.
             ASSERT_EQ(p[0].udwBlockNum, 2u);
             EXPECT_EQ(p[0].pstBlockList[0].udwBlockID, 7u);
         }},
        {"blocks counted without a list", page("{}", R"({"BlockNum":4})"), 1,
         [](const std::vector<IPMProgramPageInfo> &p) {
             EXPECT_EQ(p[0].udwBlockNum, 0u);
             EXPECT_EQ(p[0].pstBlockList, nullptr);
         }},
        {"items listed beyond their count",
         page("{}", R"({"BlockNum":1,"BlockList":[{"AreaContentItemNum":2,"AreaContentItemList":[{},{},{}]}]})"),
         1, [](const std::vector<IPMProgramPageInfo> &p) { EXPECT_EQ(p[0].pstBlockList[0].udwAreaContentItemNum, 2u); }},
        {"three tables counted, two listed", itemPage("{\"DatabaseDisplayStyle\":" + kTables + "}"), 1,
         [](const std::vector<IPMProgramPageInfo> &p) {
             const DatabaseDisplay &db = p[0].pstBlockList[0].pstAreaContentItemList[0].stDatabase;
             ASSERT_EQ(db.udwTableNum, 2u);
             EXPECT_STREQ(db.pstTableList[0].stTitle.szTableTitle, "A");
             EXPECT_EQ(db.pstTableList[0].stHeader.udwFieldNum, 1u);
             EXPECT_EQ(db.pstTableList[0].udwSpecialCellNum, 2u);
             EXPECT_EQ(db.pstTableList[0].pstSpecialCellList[1].udwRowID, 4u);
             EXPECT_STREQ(db.pstTableList[1].szCommand, "select 2");
             EXPECT_EQ(db.pstTableList[1].udwDisplayCount, 0xFFFFFFFFu) << "a negative number keeps its 32 bits";
         }},
        {"tables listed without a count",
         itemPage(R"({"DatabaseDisplayStyle":{"ID":4,"TableDisplayStyleList":[{},{}]}})"), 1,
         [](const std::vector<IPMProgramPageInfo> &p) {
             const DatabaseDisplay &db = p[0].pstBlockList[0].pstAreaContentItemList[0].stDatabase;
             EXPECT_EQ(db.udwID, 4u);
             // The missing count reads as 0 although two tables are listed, so no array is made,
             // while the ID beside it is still read.
             EXPECT_EQ(db.udwTableNum, 0u);
             EXPECT_EQ(db.pstTableList, nullptr);
         }},
        {"texts cut inside their fields, numbers of other kinds",
         itemPage("{\"URL\":\"" + std::string(128, 'u') + "\",\"Type\":\"7\",\"PlayTime\":true," +
                  "\"ClockStyle\":{\"DigitalClock\":{\"DatetimeDisplayInfo\":\"" + std::string(40, 'd') + "\"}}}"),
         1,
         [](const std::vector<IPMProgramPageInfo> &p) {
             const AreaContentItem &item = p[0].pstBlockList[0].pstAreaContentItemList[0];
             // 128 characters are sent and 127 kept, 40 are sent and 31 kept: the last place in
             // each field is left for the terminator.
             EXPECT_EQ(std::string(item.szURL), std::string(127, 'u'));
             EXPECT_EQ(std::string(item.stClock.stDigital.szDatetimeDisplayInfo), std::string(31, 'd'));
             // Type came as the string "7" and PlayTime as true. Neither is a JSON number, so both
             // read as 0 and are not converted.
             EXPECT_EQ(item.udwType, 0u);
             EXPECT_EQ(item.udwPlayTime, 0u);
         }},
    };
    // One baseline serves the whole loop, because each case's list is destroyed at the end of its
    // turn.
    const size_t udwLiveBefore = MEM_LiveCount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CIPMProgramPageInfoQryList list;
        ASSERT_EQ(readPages(c.data, list), 0u);
        std::vector<IPMProgramPageInfo> pages = recordsOf(list);
        ASSERT_EQ(pages.size(), c.pages);
        if (c.check) {
            c.check(pages);
        }
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
}

// A reply whose item array is too large to allocate: the call fails with
// 105, the page being read is freed, the page before it stays whole.
TEST(IpmProgrammeJson, AnArrayThatCannotBeAllocatedFailsTheReadAndFreesItsPage)
{
    // The smallest count whose size in bytes no longer fits 32 bits. With a record of 1000 bytes,
    // for example, 4294967295 / 1000 + 1 is 4294968, which needs 4294968000 bytes.
    const uint32_t udwTooMany = static_cast<uint32_t>(UINT32_MAX / sizeof(AreaContentItem)) + 1;
    std::string items;
    items.reserve(static_cast<size_t>(udwTooMany) * 3);
    // The items must really be listed: a count is cut to its array's length, so a huge number over
    // a short array would ask for little memory.
    for (uint32_t i = 0; i < udwTooMany; ++i) {
        items += i == 0 ? "{}" : ",{}";
    }
    // Holds three arrays once read: its blocks, its items and its tables. The empty table adds
    // none.
    const std::string kGoodPage =
        R"({"PageBasicInfo":{"ProgramPageID":1},"PageContentInfo":{"BlockNum":1,"BlockList":[{"AreaContentItemNum":1,)"
        R"("AreaContentItemList":[{"DatabaseDisplayStyle":{"TableNum":1,"TableDisplayStyleList":[{}]}}]}]}})";
    // The oversized array sits in the second block of the second page, so the failure comes when
    // that page already has its block array and there is something to free.
    const std::string data = "{\"ProgramPageNum\":2,\"ProgramPageList\":[" + kGoodPage +
                             R"(,{"PageContentInfo":{"BlockNum":2,"BlockList":[{},{"AreaContentItemNum":)" +
                             std::to_string(udwTooMany) + ",\"AreaContentItemList\":[" + items + "]}]}}]}";
    const size_t udwLiveBefore = MEM_LiveCount();
    {
        CIPMProgramPageInfoQryList list;
        EXPECT_EQ(readPages(data, list), 105u);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().udwProgramPageID, 1u);
        EXPECT_EQ(MEM_LiveCount() - udwLiveBefore, 3u) << "only the first page's blocks, items and tables";
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
}

TEST(IpmProgrammeJson, TheRoutinesRefuseNullArguments)
{
    // A valid empty object, so that in each call the null under test is the only reason to refuse.
    Json j("{}");
    BorderInfo border = cleared<BorderInfo>();
    DatabaseDisplay db = cleared<DatabaseDisplay>();
    AreaContentItem item = cleared<AreaContentItem>();
    IPMProgramInfo info = cleared<IPMProgramInfo>();
    EXPECT_EQ(CIpmOVRA::packageProgramInfo(nullptr, &info), 102u);
    EXPECT_EQ(CIpmOVRA::packageProgramInfo(j.p, nullptr), 102u);
    EXPECT_EQ(CIpmOVRA::packageAreaContentItem(nullptr, &item), 102u);
    EXPECT_EQ(CIpmOVRA::packageAreaContentItem(j.p, nullptr), 102u);
    EXPECT_EQ(CIpmOVRA::packageDatabaseDisplay(nullptr, &db), 102u);
    EXPECT_EQ(CIpmOVRA::packageDatabaseDisplay(j.p, nullptr), 102u);
    EXPECT_EQ(CIpmOVRA::packageBorderInfo(nullptr, &border), 102u);
    EXPECT_EQ(CIpmOVRA::getAreaContentItem(nullptr, &item), 102u);
    EXPECT_EQ(CIpmOVRA::getAreaContentItem(j.p, nullptr), 102u);
    EXPECT_EQ(CIpmOVRA::parseDatabaseDisplay(nullptr, &db), 102u);
    EXPECT_EQ(CIpmOVRA::parseDatabaseDisplay(j.p, nullptr), 102u);
    EXPECT_EQ(CIpmOVRA::parseBorderInfo(nullptr, &border), 102u);
    // cJSON_GetArraySize counts an object's members too. A count of 0 shows that the package
    // routines refused the null record before adding any key.
    EXPECT_EQ(cJSON_GetArraySize(j.p), 0) << "nothing was built";
}

}  // namespace
