// Scene sequence plans of a wall against the plans devsim keeps: the mode
// part each mode sends and reads, the caller's arrays (18 with the needed
// count), and the list whose plans own their arrays until FindNext hands
// them out or FindClose drops them.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "seq_test_support.h"
#include "zr_fixture.h"
#include "common/base/korval_errors.h"

namespace zr_test {

namespace {

// Adds plans through the SDK, reads them back by ID or through a find handle, and compares the
// JSON bodies that were sent. PlanRecord lends the caller's arrays to the SDK record, whose counts
// state the room before a call and the number of entries after it. Since each read may change
// those counts, the tests restate them with point before reading again. The path is fixed to wall
// 1, the wall that keepOneWall provides.
constexpr const char kPlans[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/ScenesPlans";

using Tree = JsonTree;

// A plan record with arrays of its own for the caller's side.
struct PlanRecord {
    // Gives every entry a value that can be recognised later: scene IDs run from 5, time-table
    // scenes from 20. PlanRecord(0, 4) thus holds scenes 5, 6, 7 and 8, and the last one is what a
    // test expects at index 3.
    explicit PlanRecord(UINT32 udwMode, UINT32 udwScenes = 0, UINT32 udwEntries = 0)
        : scenes(udwScenes), entries(udwEntries)
    {
        st.udwMode = udwMode;
        std::snprintf(st.szName, sizeof(st.szName), "plan-%u", udwMode);
        std::snprintf(st.szDesc, sizeof(st.szDesc), "by mode %u", udwMode);
        st.udwStatus = 1;
        st.stTimerInfo.udwInterval = 30;
        for (UINT32 i = 0; i < udwScenes; ++i) {
            scenes[i] = 5 + i;
        }
        for (UINT32 i = 0; i < udwEntries; ++i) {
            entries[i].udwSceneID = 20 + i;
            // The remainder keeps the hour at two digits: entry 2 starts at "02:00:00", and entry
            // 12 would again.
            std::snprintf(entries[i].szStartTime, sizeof(entries[i].szStartTime), "0%u:00:00", i % 10);
        }
        point(udwScenes, udwEntries);
    }
    // The capacities the record states, the arrays unchanged.
    void point(UINT32 udwScenes, UINT32 udwEntries)
    {
        // The counts may be smaller than the vectors, which is how a test plays a caller with too
        // little room. The pointers lead into the vectors, so after a resize that moves their
        // storage this has to be called again.
        st.stTimerInfo.udwSceneNum = udwScenes;
        st.stTimerInfo.pudwSceneIDList = scenes.empty() ? nullptr : scenes.data();
        st.stTimeTableInfo.udwTimeTableNum = udwEntries;
        st.stTimeTableInfo.pstTimeTableList = entries.empty() ? nullptr : entries.data();
    }
    ZRScenesPlanInfo st{};
    std::vector<UINT32> scenes;
    std::vector<ZRScenesPlanTimeTable> entries;
};

// Joins n copies with commas inside brackets; n = 0 gives "[]".
std::string items(size_t n, const std::string &strItem)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += (i == 0 ? "" : ",") + strItem;
    }
    return "[" + s + "]";
}

class ScenesPlanTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepOneWall();
    }
    // The returned tree owns the parsed body. Nodes taken from it are valid as long as it is held
    // and not assigned anew.
    Tree lastBody(const std::string &strLine) { return lastBodyOf(server, strLine); }
    // One plan listed by the device as given.
    LPVOID listOf(const std::string &strData)
    {
        // The canned reply takes the place of the plans the device keeps. A handle that is not
        // null must be closed by the caller.
        keepOneWall({{"GET", kPlans, devsim::Reply::envelope(0, strData)}});
        return KORVAL_ZR_FindSencesSequencePlanList(lpUserID, 1);
    }
};

}  // namespace

// Each mode: what add sends, what the device hands back on a read, and
// what modify leaves out.
TEST_F(ScenesPlanTest, PlanModeRows)
{
    struct Row {
        const char *pszName;
        UINT32 udwMode;
        UINT32 udwScenes;
        UINT32 udwEntries;
        const char *pszModeKey;  // null: no mode part
        bool bSceneListArray;
    };
    // The mode 2 row fills both arrays although it has no mode part: neither may be sent, and a
    // read may touch neither.
    const Row rows[] = {
        {"interval", 0, 3, 0, "IntervalModeInfo", true},
        {"interval without scenes", 0, 0, 0, "IntervalModeInfo", false},
        {"time table", 1, 0, 2, "TimeTableModeInfo", false},
        {"mode 2", 2, 2, 2, nullptr, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        PlanRecord plan(row.udwMode, row.udwScenes, row.udwEntries);
        // Zero going in, so a number other than zero after the call can only have been written by
        // it.
        plan.st.udwOrderNo = 0;
        const UINT32 udwBefore = device->wallLastChange();
        UINT32 udwLastChange = 0;
        ASSERT_TRUE(KORVAL_ZR_AddSencesSequencePlan(lpUserID, 1, &plan.st, &udwLastChange)) << KORVAL_GetLastError();
        EXPECT_EQ(udwLastChange, udwBefore + 1);
        ASSERT_NE(plan.st.udwID, 0u);
        EXPECT_EQ(plan.st.udwOrderNo, plan.st.udwID) << "the device's order number";

        Tree pBody = lastBody(std::string("POST ") + kPlans);
        ASSERT_NE(pBody, nullptr);
        EXPECT_NE(cJSON_GetObjectItem(pBody.get(), "OrderNo"), nullptr);
        EXPECT_EQ(cJSON_GetObjectItem(pBody.get(), "IntervalModeInfo") != nullptr,
                  row.pszModeKey != nullptr && row.udwMode == 0);
        EXPECT_EQ(cJSON_GetObjectItem(pBody.get(), "TimeTableModeInfo") != nullptr,
                  row.pszModeKey != nullptr && row.udwMode == 1);
        if (row.udwMode == 0) {
            const cJSON *pInterval = cJSON_GetObjectItem(pBody.get(), "IntervalModeInfo");
            const cJSON *pScenes = cJSON_GetObjectItem(pInterval, "SceneList");
            // Without scenes the device takes an empty object.
            EXPECT_EQ(cJSON_IsArray(pScenes), row.bSceneListArray);
            EXPECT_EQ(cJSON_IsObject(pScenes), !row.bSceneListArray);
            // cJSON counts the children of an object as well, so the empty object in the row
            // without scenes gives 0 here.
            EXPECT_EQ(cJSON_GetArraySize(pScenes), static_cast<int>(row.udwScenes));
        }

        // The read fills the mode's array; another mode touches neither.
        PlanRecord read(0, 4, 4);
        // A mark no plan uses as a scene ID, so an untouched array can be told from one filled
        // with zeros.
        read.scenes.assign(4, 0xABCD);
        read.entries.assign(4, ZRScenesPlanTimeTable{});
        read.point(4, 4);
        read.st.udwID = plan.st.udwID;
        read.st.udwOrderNo = 77;
        ASSERT_TRUE(KORVAL_ZR_GetSencesSequencePlan(lpUserID, 1, &read.st)) << KORVAL_GetLastError();
        EXPECT_EQ(read.st.udwMode, row.udwMode);
        EXPECT_STREQ(read.st.szName, plan.st.szName);
        EXPECT_EQ(read.st.udwOrderNo, 77u) << "the single read leaves the order number";
        // Only the count of the plan's own mode is replaced. The time-table plan sets its count to
        // 2 and leaves the scene count at 4; mode 2 leaves both at 4.
        EXPECT_EQ(read.st.stTimerInfo.udwSceneNum, row.udwMode == 0 ? row.udwScenes : 4u);
        EXPECT_EQ(read.st.stTimeTableInfo.udwTimeTableNum, row.udwMode == 1 ? row.udwEntries : 4u);
        EXPECT_EQ(read.scenes[0], row.udwMode == 0 && row.udwScenes > 0 ? 5u : 0xABCDu);
        if (row.udwMode == 1) {
            EXPECT_EQ(read.entries[1].udwSceneID, 21u);
            EXPECT_STREQ(read.entries[1].szStartTime, "01:00:00");
        }

        // Modify: neither ID nor order number in the body.
        ASSERT_TRUE(KORVAL_ZR_ModifySencesSequencePlan(lpUserID, 1, &plan.st, &udwLastChange));
        // The plan's ID travels in the path here, and the body is looked up by it.
        pBody = lastBody(std::string("PUT ") + kPlans + "/" + std::to_string(plan.st.udwID));
        ASSERT_NE(pBody, nullptr);
        EXPECT_EQ(cJSON_GetObjectItem(pBody.get(), "ID"), nullptr);
        EXPECT_EQ(cJSON_GetObjectItem(pBody.get(), "OrderNo"), nullptr);
        // For a missing or non-numeric Mode cJSON gives NaN, which equals nothing, so that fails
        // too.
        EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pBody.get(), "Mode")), row.udwMode);
    }
}

TEST_F(ScenesPlanTest, ReadIntoCallerArrays)
{
    PlanRecord plan(0, 6);
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_AddSencesSequencePlan(lpUserID, 1, &plan.st, &udwLastChange));
    PlanRecord read(0, 6);
    read.scenes.assign(6, 0);
    read.st.udwID = plan.st.udwID;
    // States room for four although the vector holds six. The plan has six scenes, so the read
    // must fail and put the needed 6 into the count.
    read.point(4, 0);
    EXPECT_FALSE(KORVAL_ZR_GetSencesSequencePlan(lpUserID, 1, &read.st));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrBufferTooSmall);
    EXPECT_EQ(read.st.stTimerInfo.udwSceneNum, 6u);
    EXPECT_EQ(read.scenes[0], 0u) << "nothing written";
    // The same record works unchanged: the failed call left 6 in the count, and the vector really
    // has that much room. Scenes 5 to 10 then arrive, with 10 at index 5.
    ASSERT_TRUE(KORVAL_ZR_GetSencesSequencePlan(lpUserID, 1, &read.st)) << KORVAL_GetLastError();
    EXPECT_EQ(read.st.stTimerInfo.udwSceneNum, 6u);
    EXPECT_EQ(read.scenes[5], 10u);

    // A reply that lacks its mode part.
    keepOneWall({{"GET", std::string(kPlans) + "/*", devsim::Reply::envelope(0, "{\"ID\":1,\"Mode\":1}")}});
    EXPECT_FALSE(KORVAL_ZR_GetSencesSequencePlan(lpUserID, 1, &read.st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);

    // A count with no array behind it sends nothing.
    keepOneWall();
    PlanRecord broken(1);
    // The record was made without entries, so its pointer is null and only the count claims three.
    broken.st.stTimeTableInfo.udwTimeTableNum = 3;
    EXPECT_FALSE(KORVAL_ZR_AddSencesSequencePlan(lpUserID, 1, &broken.st, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(requestLines().empty());
}

// FindNext fills the caller's arrays; too small a one is 18 with the counts
// and the same plan next time; the plans still listed go with FindClose.
TEST_F(ScenesPlanTest, FindWalksThePlans)
{
    PlanRecord table(1, 0, 3);
    PlanRecord interval(0, 4);
    PlanRecord other(1, 0, 2);
    UINT32 udwLastChange = 0;
    // The order of these adds is the order in which the list hands the plans out below.
    for (PlanRecord *p : {&table, &interval, &other}) {
        ASSERT_TRUE(KORVAL_ZR_AddSencesSequencePlan(lpUserID, 1, &p->st, &udwLastChange)) << KORVAL_GetLastError();
    }
    LPVOID lpFind = KORVAL_ZR_FindSencesSequencePlanList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();

    PlanRecord out(0, 10, 3);
    // Kept to show that FindNext copies into the caller's array and does not swap in a pointer of
    // its own.
    ZRScenesPlanTimeTable *const pTable = out.entries.data();
    // Room for two entries, while the first plan has three.
    out.point(10, 2);
    EXPECT_FALSE(KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrBufferTooSmall);
    EXPECT_EQ(out.st.stTimeTableInfo.udwTimeTableNum, 3u);
    // Both counts are written by the failed call; a time-table plan needs no scenes, hence 0.
    EXPECT_EQ(out.st.stTimerInfo.udwSceneNum, 0u);
    out.point(10, 3);
    ASSERT_TRUE(KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st)) << KORVAL_GetLastError();
    EXPECT_EQ(out.st.udwID, table.st.udwID) << "the same plan again";
    EXPECT_EQ(out.st.stTimeTableInfo.udwTimeTableNum, 3u);
    EXPECT_EQ(out.st.stTimeTableInfo.pstTimeTableList, pTable) << "the caller's pointer stays";
    EXPECT_EQ(out.entries[2].udwSceneID, 22u);
    EXPECT_STREQ(out.entries[2].szStartTime, "02:00:00");

    // The time-table plan has just set the scene count to 0. Left like that, the next plan with
    // its four scenes would be refused as too large.
    out.point(10, 3);
    ASSERT_TRUE(KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st)) << KORVAL_GetLastError();
    EXPECT_EQ(out.st.udwID, interval.st.udwID);
    EXPECT_EQ(out.st.stTimerInfo.udwSceneNum, 4u);
    EXPECT_EQ(out.st.stTimerInfo.udwInterval, 30u);
    EXPECT_EQ(out.scenes[3], 8u);
    EXPECT_STREQ(out.st.szDesc, "by mode 0");

    // One plan left unread: FindClose releases its arrays.
    EXPECT_TRUE(KORVAL_ZR_FindCloseSencesSequencePlan(lpFind));
    EXPECT_FALSE(KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND) << "a handle no device owns";

    // Drained.
    lpFind = KORVAL_ZR_FindSencesSequencePlanList(lpUserID, 1);
    ASSERT_NE(lpFind, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Needed on each round for the same reason: after the interval plan the time-table count
        // is 0, and the third plan needs 2.
        out.point(10, 3);
        ASSERT_TRUE(KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st)) << i;
    }
    EXPECT_FALSE(KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    // Reaching the end does not close the handle; the close is still due and still succeeds.
    EXPECT_TRUE(KORVAL_ZR_FindCloseSencesSequencePlan(lpFind));

    // Run and delete.
    ZRScenesPlanPlayCtrlInfo stCtrl = {interval.st.udwID, 1};
    ASSERT_TRUE(KORVAL_ZR_ScenesSeqPlanPlayControl(lpUserID, 1, &stCtrl)) << KORVAL_GetLastError();
    // The pointer for the last change is required. The refusal comes before anything is deleted,
    // since the same plan can still be deleted just below.
    EXPECT_FALSE(KORVAL_ZR_DeleteSencesSequencePlan(lpUserID, 1, interval.st.udwID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    const UINT32 udwBefore = device->wallLastChange();
    ASSERT_TRUE(KORVAL_ZR_DeleteSencesSequencePlan(lpUserID, 1, interval.st.udwID, &udwLastChange));
    EXPECT_EQ(udwLastChange, udwBefore + 1);
    out.st.udwID = interval.st.udwID;
    EXPECT_FALSE(KORVAL_ZR_GetSencesSequencePlan(lpUserID, 1, &out.st));
}

// List replies as the device may send them; the plans read before a broken
// one are released with the list (run under ASan, nothing leaks).
TEST_F(ScenesPlanTest, ListReplyShapes)
{
    // One scene ID is a number and one a text; both must come out as numbers.
    const std::string strInterval =
        "{\"ID\":3,\"Mode\":0,\"IntervalModeInfo\":{\"Interval\":5,\"SceneList\":[1,\"2\"]}}";
    // Here the mode part is itself the array, unlike the interval part, which is an object with
    // the list inside.
    const std::string strTable = "{\"ID\":4,\"Mode\":1,\"TimeTableModeInfo\":[]}";
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwError;  // 0: listed
        size_t uPlans;
    };
    // Num limits what is taken: 3 of four plans are listed, and 0 means none even though two are
    // there. In the last two rows a good plan comes first, yet the whole list is refused because
    // of the one after it.
    const Row rows[] = {
        {"Num 3 with four plans", "{\"Num\":3,\"ScenesPlanList\":" + items(4, strInterval) + "}", 0, 3},
        {"Num 0", "{\"Num\":0,\"ScenesPlanList\":" + items(2, strInterval) + "}", 11, 0},
        {"empty time table", "{\"Num\":1,\"ScenesPlanList\":[" + strTable + "]}", 0, 1},
        {"no list", "{\"Num\":1}", 204, 0},
        {"a plan without its scene list",
         "{\"Num\":2,\"ScenesPlanList\":[" + strInterval + ",{\"Mode\":0,\"IntervalModeInfo\":{}}]}", 204, 0},
        {"a broken time-table entry",
         "{\"Num\":2,\"ScenesPlanList\":[" + strInterval + ",{\"Mode\":1,\"TimeTableModeInfo\":[{},7]}]}", 204, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        LPVOID lpFind = listOf(row.strData);
        ASSERT_EQ(lpFind != nullptr, row.udwError == 0) << KORVAL_GetLastError();
        if (lpFind == nullptr) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
            // A refused list gives no handle, so there is nothing to walk or close.
            continue;
        }
        PlanRecord out(0, 2, 2);
        size_t uPlans = 0;
        // The count goes up after a full round only, and the break skips it, so uPlans is the
        // number of plans handed out.
        for (;; ++uPlans) {
            out.point(2, 2);
            if (!KORVAL_ZR_FindNextSencesSequencePlan(lpFind, &out.st)) {
                break;
            }
            if (out.st.udwMode == 0) {
                EXPECT_EQ(out.st.stTimerInfo.udwSceneNum, 2u);
                EXPECT_EQ(out.scenes[1], 2u) << "a scene ID as a decimal text";
            } else {
                EXPECT_EQ(out.st.stTimeTableInfo.udwTimeTableNum, 0u);
            }
        }
        // Read before the close, so it is still the error of the FindNext that ended the loop.
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        EXPECT_EQ(uPlans, row.uPlans);
        EXPECT_TRUE(KORVAL_ZR_FindCloseSencesSequencePlan(lpFind));
    }
}

}  // namespace zr_test
