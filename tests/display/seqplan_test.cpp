// The platform's sequence plans of a wall: end to end against the simulated
// controller, the bodies sent for each mode (fixed arrays of 1024 at most),
// and the reads of plans and lists as a device may send them.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

// Runs one wall's sequence plans through the public calls and checks both directions: the JSON a
// call sends and the record a reply fills. A test first calls keepOneWall, which creates wall 1 on
// the simulated controller, optionally with canned replies for given methods and paths, and
// empties the request log. Records come from newPlan and long reply lists from numberList and
// timeTable; lastBody and keysOf take apart what was sent. The path below names wall 1, so canned
// replies match only while the created wall gets that ID.
constexpr const char kPlans[] = "/OVRA/V1.0/System/Displayer/TVWalls/1/ScenesPlans";

// The record holds two arrays of KORVAL_MAX_SEQ_PLAN_ENTRY_NUM entries, so it is kept on the heap.
// The parentheses after the type value-initialise it, and the tests count on that: a count or text
// that a read leaves alone is still zero or empty.
std::unique_ptr<ZRSequencePlanInfo> newPlan(const char *pszName = "", UINT32 udwMode = 0)
{
    std::unique_ptr<ZRSequencePlanInfo> p(new ZRSequencePlanInfo());
    std::snprintf(p->szName, sizeof(p->szName), "%s", pszName);
    p->udwMode = udwMode;
    return p;
}

// Numbers run from 1, so index i holds i + 1: n = 3 gives [1,2,3], or ["1","2","3"] with bAsText,
// and n = 0 gives []. The text form checks that the reader takes numbers sent as strings.
std::string numberList(size_t n, bool bAsText = false)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const std::string v = std::to_string(i + 1);
        out += (i == 0 ? "" : ",") + (bAsText ? "\"" + v + "\"" : v);
    }
    return "[" + out + "]";
}

// Entry i names scene i + 100, so a scene ID cannot be mistaken for an index or for a numberList
// value. The start time has 22 characters, more than the record's field takes, so a read must cut
// it.
std::string timeTable(size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += (i == 0 ? "" : ",") + std::string("{\"SceneID\":") + std::to_string(i + 100) +
               ",\"StartTime\":\"08:00:00-overlong-text\"}";
    }
    return "[" + out + "]";
}

// The top-level keys of a JSON object, in order.
std::vector<std::string> keysOf(const cJSON *pObj)
{
    std::vector<std::string> keys;
    // cJSON links children in document order, so comparing the result also checks the order. A
    // null object gives an empty list. Children of an array carry no name, so pObj has to be an
    // object.
    for (const cJSON *p = pObj != nullptr ? pObj->child : nullptr; p != nullptr; p = p->next) {
        keys.push_back(p->string);
    }
    return keys;
}

class SequencePlanTest : public WallControllerTest {
protected:
    // Returns void because the ASSERT macros leave by a plain return. The overrides are handed to
    // keepWalls before the wall is created.
    void keepOneWall(const std::vector<Override> &overrides = {})
    {
        keepWalls(true, overrides);
        ZRTVWallCfg stWall = sampleWall("Hall");
        UINT32 udwLastChange = 0;
        ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stWall, &udwLastChange));
        ASSERT_EQ(stWall.udwID, 1u);
        // Drops the request that created the wall, so what a test finds in the log comes from its
        // own calls.
        server.clearRequests();
    }
    // The last authenticated request, parsed (the test frees it).
    cJSON *lastBody(std::string *pstrLine = nullptr)
    {
        std::string strBody;
        for (const devsim::Request &r : server.requests()) {
            // Each match overwrites the one before, which leaves the newest. With no match the
            // body stays empty and cJSON_Parse returns null, which callers catch with ASSERT_NE.
            if (r.authenticated) {
                strBody = r.body;
                if (pstrLine != nullptr) {
                    *pstrLine = r.method + " " + r.target;
                }
            }
        }
        // The body and line are already copied, so the log can go. A loop of calls thus sees one
        // call's requests at a time, but a second lastBody without a new call gives null.
        server.clearRequests();
        return cJSON_Parse(strBody.c_str());
    }
};

// One plan is added, read, modified, operated, listed and deleted on the controller's own store,
// without canned replies. Each step needs the state left by the one before, so their order
// matters.
TEST_F(SequencePlanTest, EndToEnd)
{
    keepOneWall();
    // dwOrderNo is left at zero: the add body carries no "OrderNo", and the read below finds the
    // plan's ID in its place.
    auto plan = newPlan("Morning", 0);
    std::snprintf(plan->szDesc, sizeof(plan->szDesc), "lobby cycle");
    plan->udwStatus = 2;
    plan->udwInterval = 30;
    plan->udwSceneNum = 3;
    plan->audwSceneIDs[0] = 5;
    plan->audwSceneIDs[1] = 6;
    plan->audwSceneIDs[2] = 9;
    UINT32 udwPlanID = 0;
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_AddSequencePlan(lpUserID, 1, plan.get(), &udwPlanID, &udwLastChange))
        << KORVAL_GetLastError();
    EXPECT_NE(udwPlanID, 0u);
    EXPECT_EQ(udwLastChange, device->wallLastChange());

    auto read = newPlan();
    ASSERT_TRUE(KORVAL_ZR_GetSequencePlan(lpUserID, 1, udwPlanID, read.get()));
    EXPECT_EQ(read->dwID, static_cast<INT32>(udwPlanID));
    EXPECT_STREQ(read->szName, "Morning");
    EXPECT_STREQ(read->szDesc, "lobby cycle");
    EXPECT_EQ(read->dwOrderNo, static_cast<INT32>(udwPlanID)) << "the device numbered it";
    EXPECT_EQ(read->udwStatus, 2u);
    EXPECT_EQ(read->udwInterval, 30u);
    ASSERT_EQ(read->udwSceneNum, 3u);
    EXPECT_EQ(read->audwSceneIDs[2], 9u);

    // Modify to time-table mode, naming the plan by the argument.
    auto changed = newPlan("Evening", 1);
    // The record names a plan that was never added. Were the path built from dwID instead of the
    // argument, the request would miss the stored plan.
    changed->dwID = 777;
    changed->udwTimeTableNum = 2;
    changed->astTimeTable[0].udwSceneID = 5;
    std::snprintf(changed->astTimeTable[0].szStartTime, sizeof(changed->astTimeTable[0].szStartTime), "18:00:00");
    changed->astTimeTable[1].udwSceneID = 9;
    std::snprintf(changed->astTimeTable[1].szStartTime, sizeof(changed->astTimeTable[1].szStartTime), "22:30:00");
    ASSERT_TRUE(KORVAL_ZR_ModifySequencePlan(lpUserID, 1, udwPlanID, changed.get(), &udwLastChange));
    EXPECT_EQ(udwLastChange, device->wallLastChange());
    // Looks at the text the controller keeps, so the change is proved without the SDK's own
    // reading code.
    EXPECT_NE(device->keptSequencePlan(1, udwPlanID).find("\"Evening\""), std::string::npos);

    ASSERT_TRUE(KORVAL_ZR_SetSequencePlanOperate(lpUserID, 1, udwPlanID, 1));
    EXPECT_EQ(requestLines().back(),
              "PUT /OVRA/V1.0/System/Displayer/TVWalls/1/ScenePlanOperate/" + std::to_string(udwPlanID));

    UINT32 udwNum = 0;
    LPVOID lpFind = KORVAL_ZR_FindSequencePlanList(lpUserID, 1, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(udwNum, 1u);
    // A fresh record, so the zero scene count checked below shows that the list read did not fill
    // that part.
    auto listed = newPlan();
    ASSERT_TRUE(KORVAL_ZR_FindNextSequencePlan(lpFind, listed.get()));
    EXPECT_STREQ(listed->szName, "Evening");
    EXPECT_EQ(listed->udwMode, 1u);
    ASSERT_EQ(listed->udwTimeTableNum, 2u);
    EXPECT_STREQ(listed->astTimeTable[1].szStartTime, "22:30:00");
    EXPECT_EQ(listed->udwSceneNum, 0u) << "the list reads the part of the mode only";
    // The end of the list is a FALSE return with this error code, not an empty record. The handle
    // still has to be closed afterwards.
    EXPECT_FALSE(KORVAL_ZR_FindNextSequencePlan(lpFind, listed.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_ZR_FindCloseSequencePlanList(lpFind));

    ASSERT_TRUE(KORVAL_ZR_DeleteSequencePlan(lpUserID, 1, udwPlanID, &udwLastChange));
    EXPECT_TRUE(device->keptSequencePlan(1, udwPlanID).empty());
    // An empty list yields a null handle and the same code as the end of a walk, so there is
    // nothing to close.
    EXPECT_EQ(KORVAL_ZR_FindSequencePlanList(lpUserID, 1, &udwNum), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    // A wall the controller does not keep: its code passes through.
    EXPECT_FALSE(KORVAL_ZR_GetSequencePlan(lpUserID, 9, 1, read.get()));
    EXPECT_EQ(KORVAL_GetLastError(), 60201u);
}

// What add and modify send for each mode.
TEST_F(SequencePlanTest, BodiesOfEachMode)
{
    // Fixed replies make the results telling: 9 can only come from the add reply and 10 from the
    // modify reply.
    keepOneWall({{"POST", kPlans, devsim::Reply::envelope(0, R"({"ID":4,"LastChange":9})")},
                 {"PUT", std::string(kPlans) + "/4", devsim::Reply::envelope(0, R"({"LastChange":10})")}});
    struct Row {
        const char *pszName;
        UINT32 udwMode;
        UINT32 udwSceneNum;
        UINT32 udwTimeTableNum;
        bool bModify;
        std::vector<std::string> keys;
        int dwSceneList;  // entries of "SceneList", -1 when absent
        int dwTimeTable;  // entries of "TimeTableModeInfo", -1 when absent
    };
    // Add and modify differ by "OrderNo" alone. The lists are compared element by element, so they
    // also fix the order of the keys.
    const std::vector<std::string> kAddKeys = {"ID", "Name", "Desc", "Status", "Mode"};
    const std::vector<std::string> kModifyKeys = {"ID", "Name", "OrderNo", "Desc", "Status", "Mode"};
    // Takes the key list by value, so the two base lists stay unchanged for the other rows.
    auto with = [](std::vector<std::string> keys, const char *pszPart) {
        keys.push_back(pszPart);
        return keys;
    };
    // The mode picks the part that is sent, whatever the other count says: the first row claims 5
    // time-table entries in mode 0 and still sends none. Counts above the arrays are cut, not
    // refused, so 2000 scenes go out as 1024. Any mode other than 0 and 1 here sends neither part.
    const Row rows[] = {
        {"interval, no scenes", 0, 0, 5, false, with(kAddKeys, "IntervalModeInfo"), 0, -1},
        {"interval, 2000 scenes", 0, 2000, 0, false, with(kAddKeys, "IntervalModeInfo"), 1024, -1},
        {"time table, 1500 entries", 1, 7, 1500, true, with(kModifyKeys, "TimeTableModeInfo"), -1, 1024},
        {"time table, none", 1, 0, 0, false, with(kAddKeys, "TimeTableModeInfo"), -1, 0},
        {"mode 3", 3, 4, 4, false, kAddKeys, -1, -1},
        {"mode 3, modify", 3, 4, 4, true, kModifyKeys, -1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        auto plan = newPlan("P", row.udwMode);
        // Negative values show that these fields go out signed: -2 must not arrive as 4294967294.
        plan->dwID = -2;
        plan->dwOrderNo = -3;
        plan->udwSceneNum = row.udwSceneNum;
        plan->udwTimeTableNum = row.udwTimeTableNum;
        // Both arrays are filled to their full length in all rows. The bound is the array size
        // because a row's count may be larger than that.
        for (UINT32 i = 0; i < KORVAL_MAX_SEQ_PLAN_ENTRY_NUM; ++i) {
            plan->audwSceneIDs[i] = i + 1;
            plan->astTimeTable[i].udwSceneID = i + 1;
        }
        UINT32 udwLastChange = 0;
        UINT32 udwPlanID = 0;
        std::string strLine;
        if (row.bModify) {
            // The path takes the 4 from the argument while the body's "ID" keeps the record's -2.
            ASSERT_TRUE(KORVAL_ZR_ModifySequencePlan(lpUserID, 1, 4, plan.get(), &udwLastChange));
            EXPECT_EQ(udwLastChange, 10u);
        } else {
            ASSERT_TRUE(KORVAL_ZR_AddSequencePlan(lpUserID, 1, plan.get(), &udwPlanID, &udwLastChange));
            EXPECT_EQ(udwPlanID, 4u);
            EXPECT_EQ(udwLastChange, 9u);
        }
        cJSON *pBody = lastBody(&strLine);
        ASSERT_NE(pBody, nullptr);
        EXPECT_EQ(strLine, row.bModify ? std::string("PUT ") + kPlans + "/4" : std::string("POST ") + kPlans);
        EXPECT_EQ(keysOf(pBody), row.keys);
        EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pBody, "ID")), -2);
        const cJSON *pInterval = cJSON_GetObjectItem(pBody, "IntervalModeInfo");
        const cJSON *pScenes = cJSON_GetObjectItem(pInterval, "SceneList");
        // cJSON_GetObjectItem passes a null object through as null, and cJSON_GetArraySize gives 0
        // for null. The -1 keeps an absent list apart from an empty one.
        EXPECT_EQ(pScenes == nullptr ? -1 : cJSON_GetArraySize(pScenes), row.dwSceneList);
        if (pScenes != nullptr) {
            EXPECT_TRUE(cJSON_IsArray(pScenes)) << "an array even when empty";
            EXPECT_EQ(keysOf(pInterval), (std::vector<std::string>{"Interval", "SceneList"}));
        }
        const cJSON *pTable = cJSON_GetObjectItem(pBody, "TimeTableModeInfo");
        EXPECT_EQ(pTable == nullptr ? -1 : cJSON_GetArraySize(pTable), row.dwTimeTable);
        if (row.bModify) {
            EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pBody, "OrderNo")), -3);
        }
        // The item pointers above point into this tree, so it is freed after the last check.
        cJSON_Delete(pBody);
    }
}

// One plan as the device may send it: both parts whatever the mode, at most
// 1024 entries each, texts cut inside their fields.
TEST_F(SequencePlanTest, ReadingOnePlan)
{
    // Mixes what a reader has to cope with: a 300-letter name, an order number and scene IDs sent
    // as text, 1500 scenes, and both parts present although the mode is 1.
    const std::string strPlan = std::string(R"({"ID":-5,"Name":")") + std::string(300, 'n') +
                                R"(","OrderNo":"-7","Status":3,"Mode":1,"IntervalModeInfo":{"Interval":15,"SceneList":)" +
                                numberList(1500, true) + R"(},"TimeTableModeInfo":)" + timeTable(2) + "}";
    keepOneWall({{"GET", std::string(kPlans) + "/5", devsim::Reply::envelope(0, strPlan)},
                 {"GET", std::string(kPlans) + "/6", devsim::Reply::envelope(0, R"({"Mode":0})")}});
    auto plan = newPlan();
    ASSERT_TRUE(KORVAL_ZR_GetSequencePlan(lpUserID, 1, 5, plan.get()));
    EXPECT_EQ(plan->dwID, -5);
    EXPECT_EQ(plan->dwOrderNo, -7);
    // 255 of the 300 letters remain, with the terminator after them.
    EXPECT_EQ(std::string(plan->szName), std::string(255, 'n'));
    EXPECT_EQ(plan->udwMode, 1u);
    EXPECT_EQ(plan->udwInterval, 15u);
    EXPECT_EQ(plan->udwSceneNum, 1024u);
    // The cut drops the tail: index 1023 holds 1024, and 1025 to 1500 are gone.
    EXPECT_EQ(plan->audwSceneIDs[1023], 1024u);
    EXPECT_EQ(plan->udwTimeTableNum, 2u);
    EXPECT_EQ(plan->astTimeTable[1].udwSceneID, 101u);
    EXPECT_STREQ(plan->astTimeTable[1].szStartTime, "08:00:00-overlo");

    // Missing parts are no error and leave the record as it was.
    auto bare = newPlan("kept");
    // The name and this count are markers; the reply holds "Mode" alone, so both must survive the
    // call.
    bare->udwSceneNum = 2;
    ASSERT_TRUE(KORVAL_ZR_GetSequencePlan(lpUserID, 1, 6, bare.get()));
    EXPECT_STREQ(bare->szName, "kept");
    EXPECT_EQ(bare->udwSceneNum, 2u);
}

TEST_F(SequencePlanTest, ListsAsTheDeviceSendsThem)
{
    const std::string strPlan0 = R"({"ID":1,"OrderNo":9,"Mode":0,"IntervalModeInfo":{"Interval":5,"SceneList":)" +
                                 numberList(1500) + R"(},"TimeTableModeInfo":)" + timeTable(3) + "}";
    const std::string strPlan1 = R"({"ID":2,"Mode":1,"TimeTableModeInfo":)" + timeTable(1100) + "}";
    const std::string strPlan7 = R"({"ID":3,"Mode":7,"IntervalModeInfo":{"SceneList":[1]}})";
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwError;  // 0: a list of udwCount
        UINT32 udwCount;
    };
    // "Num" is both a gate and an upper limit. Zero or missing gives 205 even with items present;
    // otherwise the result is the smaller of "Num" and the items sent, so 2 of 3 gives 2 and 5 of
    // 3 gives 3. One null item refuses the whole list.
    const Row rows[] = {
        {"Num 0", R"({"Num":0,"ScenesPlanList":[{"ID":1}]})", 205, 0},
        {"Num missing", R"({"ScenesPlanList":[{"ID":1}]})", 205, 0},
        {"no list", R"({"Num":1})", 204, 0},
        {"null item", R"({"Num":2,"ScenesPlanList":[{"ID":1},null]})", 204, 0},
        {"Num 2 of 3", "{\"Num\":2,\"ScenesPlanList\":[" + strPlan0 + "," + strPlan1 + "," + strPlan7 + "]}", 0, 2},
        {"Num 5 of 3", "{\"Num\":5,\"ScenesPlanList\":[" + strPlan0 + "," + strPlan1 + "," + strPlan7 + "]}", 0, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        keepOneWall({{"GET", kPlans, devsim::Reply::envelope(0, row.strData)}});
        UINT32 udwNum = 77;
        LPVOID lpFind = KORVAL_ZR_FindSequencePlanList(lpUserID, 1, &udwNum);
        if (row.udwError != 0) {
            EXPECT_EQ(lpFind, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
            continue;
        }
        ASSERT_NE(lpFind, nullptr);
        EXPECT_EQ(udwNum, row.udwCount);
        std::vector<std::unique_ptr<ZRSequencePlanInfo>> plans;
        // Each read gets a new zeroed record, since the list read skips fields and an old record
        // would show the previous plan's counts. The last record, whose read failed, is dropped.
        for (auto p = newPlan(); KORVAL_ZR_FindNextSequencePlan(lpFind, p.get()); p = newPlan()) {
            plans.push_back(std::move(p));
        }
        EXPECT_TRUE(KORVAL_ZR_FindCloseSequencePlanList(lpFind));
        // Stops the row before plans[0] and plans[1] are indexed if the walk came up short.
        ASSERT_EQ(plans.size(), row.udwCount);
        // Interval mode: its scenes only, cut at 1024; no order number.
        EXPECT_EQ(plans[0]->udwSceneNum, 1024u);
        EXPECT_EQ(plans[0]->udwTimeTableNum, 0u);
        // The reply did send an order number of 9 for this plan; the list read leaves it out,
        // unlike the read of a single plan.
        EXPECT_EQ(plans[0]->dwOrderNo, 0);
        EXPECT_EQ(plans[1]->udwTimeTableNum, 1024u);
        // timeTable starts at 100, so index 1023 is scene 1123, the last kept of the 1100 sent.
        EXPECT_EQ(plans[1]->astTimeTable[1023].udwSceneID, 1123u);
        if (row.udwCount == 3) {
            EXPECT_EQ(plans[2]->udwMode, 7u);
            EXPECT_EQ(plans[2]->udwSceneNum, 0u) << "an unknown mode reads no part";
        }
    }
}

}  // namespace

}  // namespace zr_test
