// The scenes of a TV wall against the controller devsim keeps them on: made,
// listed, renamed, switched to, read with the wall's windows, cleared and
// deleted; the week plan; the older "Manage" scene requests and the overview
// of the current scene; and when the scene list and scene creation go on to
// the older requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "display/ovra_walls.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

// Runs the SDK's scene calls against a simulated controller and checks both sides: the records and
// error codes the caller gets, and the HTTP requests that reached the server. SetUp makes one
// wall, and its ID in wall is shared by the calls and by the two path helpers. A test may first
// put canned replies in place with keepWalls, then runs its calls and looks at the request log.
// requestLines starts the log afresh, so a test calls it just before the step it wants to watch,
// and reads a body with bodyOf before it takes the lines.
constexpr const char kWalls[] = "/OVRA/V1.0/System/Displayer/TVWalls";
// The root of the older requests. A logged line that starts from here is how the tests tell that a
// call went on from the display path.
constexpr const char kManage[] = "/OVRA/V1.0/Manage/TVWalls";

// N is deduced from the array, so a plain pointer does not compile. A text of N characters or more
// is cut to N - 1 and still ends in a zero.
template <size_t N>
void put(char (&field)[N], const std::string &strText)
{
    std::snprintf(field, N, "%s", strText.c_str());
}

// Compares the whole line, so "GET .../Scenes" is not met by a request for ".../Scenes/5".
bool sentTo(const std::vector<std::string> &lines, const std::string &strLine)
{
    for (const std::string &l : lines) {
        if (l == strLine) {
            return true;
        }
    }
    return false;
}

class SceneTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        // The order matters: makeWall sends a real create request, which needs the controller that
        // keepWalls has set up.
        WallControllerTest::SetUp();
        keepWalls();
        makeWall();
    }
    void makeWall()
    {
        ZRTVWallCfg stWall = sampleWall("Hall");
        // The blank in the code is deliberate input: a request that names the wall by its code has
        // to send it as "hall%201", which ScenesOfAWall checks.
        put(stWall.szTVWallCode, "hall 1");
        UINT32 udwLast = 0;
        ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stWall, &udwLast));
        wall = stWall.udwID;
        // Drops the wall's own create request, so a test's log begins with the test's first call.
        server.clearRequests();
    }
    UINT32 createScene(const char *pszName)
    {
        ZRSceneBase st{};
        put(st.szName, pszName);
        UINT32 udwLast = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one. The new scene's ID comes back in the record.
        EXPECT_TRUE(KORVAL_ZR_CreateSceneInfo(lpUserID, wall, &st, &udwLast)) << KORVAL_GetLastError();
        return st.udwID;
    }
    std::vector<ZRSceneShortInfo> listScenes()
    {
        std::vector<ZRSceneShortInfo> out;
        void *hFind = KORVAL_ZR_FindSceneCfgList(lpUserID, wall);
        if (hFind == nullptr) {
            // A wall without scenes and a failed request both end here with an empty list; the
            // caller can tell them apart by KORVAL_GetLastError.
            return out;
        }
        ZRSceneShortInfo st{};
        while (KORVAL_ZR_FindNextSceneCfg(hFind, &st)) {
            out.push_back(st);
        }
        // The loop stops on any FALSE, so this tells the normal end from a failure halfway. It
        // stands before the close, which is a further SDK call and could change the last error.
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        EXPECT_TRUE(KORVAL_ZR_FindCloseSceneCfg(hFind));
        return out;
    }
    std::string bodyOf(const std::string &strLine)
    {
        std::string strBody;
        for (const devsim::Request &r : server.requests()) {
            // Requests that were not authenticated are passed over. There is no break, so of
            // several equal requests the last body wins; if none was sent the result is empty and
            // a search for a key in it fails.
            if (r.authenticated && r.method + " " + r.target == strLine) {
                strBody = r.body;
            }
        }
        return strBody;
    }
    std::string wallPath(const std::string &strRest) const
    {
        // Built from wall at the time of the call, so a path made before a second makeWall names
        // the former wall.
        return std::string(kWalls) + "/" + std::to_string(wall) + "/" + strRest;
    }
    std::string managePath(const std::string &strRest) const
    {
        return std::string(kManage) + "/" + std::to_string(wall) + "/" + strRest;
    }

    // Zero until makeWall has succeeded; each further makeWall replaces it.
    UINT32 wall = 0;
};

}  // namespace

TEST_F(SceneTest, ScenesOfAWall)
{
    EXPECT_EQ(KORVAL_ZR_FindSceneCfgList(lpUserID, wall), nullptr);
    // An empty wall gives no handle at all, so there is nothing to close here.
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_FALSE(sentTo(requestLines(), "GET " + managePath("Scenes"))) << "no scenes is no reason to fall back";

    ZRSceneBase stBase{};
    put(stBase.szName, "Morning");
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateSceneInfo(lpUserID, wall, &stBase, &udwLast));
    EXPECT_NE(stBase.udwID, 0u);
    // The create fills in the record: the ID and, for the first scene of the wall, order number 1.
    EXPECT_EQ(stBase.udwOrderNo, 1u);
    EXPECT_EQ(udwLast, device->wallLastChange());
    const UINT32 udwEvening = createScene("Evening");

    // Renamed; a modify type other than 0 or 1 sends nothing.
    ZRSceneModifyInfo stModify{};
    // udwModifyType is still 0 from the braces, which the call accepts as a rename.
    stModify.udwID = udwEvening;
    put(stModify.szName, "Night");
    ASSERT_TRUE(KORVAL_ZR_ModifySceneInfo(lpUserID, wall, &stModify, &udwLast));
    stModify.udwModifyType = 2;
    // Takes the lines of the successful rename, so the empty log below speaks of the refused call
    // alone.
    requestLines();
    EXPECT_FALSE(KORVAL_ZR_ModifySceneInfo(lpUserID, wall, &stModify, &udwLast));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(requestLines().empty());

    // Switched to, then read with the wall's windows, by the wall's code.
    ASSERT_TRUE(KORVAL_ZR_SetCurrentSceneID(lpUserID, wall, udwEvening, &udwLast));
    UINT32 udwCurrent = 0;
    ASSERT_TRUE(KORVAL_ZR_GetCurrentSceneID(lpUserID, wall, &udwCurrent));
    EXPECT_EQ(udwCurrent, udwEvening);
    // Made after the switch, so the window belongs to "Night"; "Morning" stays without one, which
    // the read by scene ID relies on further down.
    ZRWndInfo stWnd{};
    put(stWnd.szName, "Cam");
    stWnd.udwBottomRightX = 960;
    stWnd.udwBottomRightY = 540;
    ASSERT_TRUE(KORVAL_ZR_CreateWnd(lpUserID, wall, &stWnd, &udwLast));

    // Scenes are listed in the order of creation: index 0 is "Morning", index 1 the renamed second
    // scene. Just the one switched to carries the current flag.
    std::vector<ZRSceneShortInfo> scenes = listScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_STREQ(scenes[1].szName, "Night");
    EXPECT_EQ(scenes[1].udwIsCurrent, 1u);
    EXPECT_EQ(scenes[0].udwIsCurrent, 0u);

    std::vector<ZRWndInfo> windows(2);
    ZRSceneDetailInfo stDetail{};
    put(stDetail.szTVWallCode, "hall 1");
    // udwWndSize works both ways: going in it is the room in pstWndInfo, coming out the number of
    // windows. Here 2 goes in and 1 comes back.
    stDetail.udwWndSize = 2;
    stDetail.pstWndInfo = windows.data();
    requestLines();
    // The wall ID 999 is not the one made in SetUp. The call succeeds because the code in the
    // record takes precedence, as the logged path shows.
    ASSERT_TRUE(KORVAL_ZR_GetCurrentSceneInfo(lpUserID, 999, &stDetail)) << KORVAL_GetLastError();
    EXPECT_EQ(requestLines(), (std::vector<std::string>{std::string("GET ") + kWalls + "/hall%201/CurrentScene"}));
    EXPECT_STREQ(stDetail.szName, "Night");
    EXPECT_EQ(stDetail.udwWndSize, 1u);
    EXPECT_EQ(windows[0].udwID, stWnd.udwID);
    EXPECT_EQ(windows[0].udwBottomRightX, 960u);

    // One scene by ID: by the record's wall ID when the code is empty.
    ZRSceneDetailInfo stOne{};
    // No window array is given. That is enough here because "Morning" has no windows to write.
    stOne.udwTVWallID = wall;
    ASSERT_TRUE(KORVAL_ZR_GetSceneInfo(lpUserID, stBase.udwID, &stOne)) << KORVAL_GetLastError();
    EXPECT_STREQ(stOne.szName, "Morning");
    EXPECT_EQ(stOne.udwWndSize, 0u);

    // Cleared: 10 to 60 seconds only, checked before the device is asked.
    EXPECT_FALSE(KORVAL_ZR_DeleteCurrentSceneInfo(reinterpret_cast<void *>(0x10), 9, wall));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_ZR_DeleteCurrentSceneInfo(lpUserID, 61, wall));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ASSERT_TRUE(KORVAL_ZR_DeleteCurrentSceneInfo(lpUserID, 60, wall));
    // The earlier read left 1 here, so the room of two is stated again. The scene itself outlives
    // the clearing and can still be read; just its windows are gone.
    stDetail.udwWndSize = 2;
    ASSERT_TRUE(KORVAL_ZR_GetSceneInfo(lpUserID, udwEvening, &stDetail));
    EXPECT_EQ(stDetail.udwWndSize, 0u);

    ASSERT_TRUE(KORVAL_ZR_DeleteSceneInfo(lpUserID, wall, udwEvening, &udwLast));
    EXPECT_EQ(listScenes().size(), 1u);
}

// The list goes on to the older request after any failure but "no scenes";
// a create only after the device refused: after a time-out or a lost
// connection the scene may exist, and a second create would duplicate it.
TEST_F(SceneTest, FallbackToTheOlderRequests)
{
    // One canned reply serves both the list and the create of a row; the two flags say which of
    // them must then appear on the older path.
    struct Case {
        const char *pszWhat;
        devsim::Reply oDisplay;
        bool bListFallback;
        bool bCreateFallback;
    };
    // For "connection lost" the list is asked again on the older path, since reading twice changes
    // nothing, while the create stops. "ResponseCode 5" is a clear refusal, so both go on. The
    // success row carries SceneInfos for the list and ID for the create, so one body suits both.
    const Case kCases[] = {
        {"device status", devsim::Reply::envelope(devsim::OvraWalls::kNotSupported, "{}"), true, true},
        {"ResponseCode 5", devsim::Reply::json(R"({"Response":{"ResponseCode":5,"StatusCode":0,"Data":{}}})"), true,
         true},
        {"no scenes (11)", devsim::Reply::envelope(0, R"({"Num":0,"SceneInfos":[]})"), false, false},
        {"success", devsim::Reply::envelope(0, R"({"Num":1,"SceneInfos":[{"ID":4}],"ID":4})"), false, false},
        {"no SceneInfos (-1)", devsim::Reply::envelope(0, R"({"Num":2})"), true, false},
        {"no envelope (202)", devsim::Reply::text("not found", 404), true, false},
        {"connection lost", devsim::Reply::dropped(), true, false},
        {"time-out", devsim::Reply::envelope(0, "{}").delay(2500), true, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        // The "*" matches any method, so GET and POST on the display path get the same reply. The
        // older path has no rule here and is answered by the simulator.
        keepWalls(true, {{"*", wallPath("Scenes"), c.oDisplay}});
        // The limit has to be shorter than the delay of 2500 in the last row, or that row would
        // count as a success.
        ns_Velkit::CHttp::setTimeOut(1, 1);
        void *hFind = KORVAL_ZR_FindSceneCfgList(lpUserID, wall);
        if (hFind != nullptr) {
            KORVAL_ZR_FindCloseSceneCfg(hFind);
        }
        // Taken before the create, so the lines of the two calls stay apart.
        const std::vector<std::string> listLines = requestLines();
        ZRSceneBase stBase{};
        put(stBase.szName, "S");
        stBase.udwStatus = 1;
        // A mark that no reply in the table contains: if it is still 77 after a create on the
        // older path, the call did not write it.
        UINT32 udwLast = 77;
        const BOOL bCreated = KORVAL_ZR_CreateSceneInfo(lpUserID, wall, &stBase, &udwLast);
        // The limit belongs to the whole HTTP layer, not to this login. It is put back before the
        // checks, because a failing ASSERT leaves the test at once and later tests would keep the
        // short limit.
        ns_Velkit::CHttp::setTimeOut(5, 5);
        const std::vector<std::string> createLines = requestLines();
        EXPECT_EQ(sentTo(listLines, "GET " + managePath("Scenes")), c.bListFallback);
        EXPECT_EQ(sentTo(createLines, "POST " + managePath("Scenes")), c.bCreateFallback);
        if (c.bCreateFallback) {
            ASSERT_TRUE(bCreated) << KORVAL_GetLastError();
            EXPECT_NE(stBase.udwID, 0u) << "the new ID from the created ID";
            EXPECT_EQ(udwLast, 77u) << "the older create answers no last change";
        }
    }
}

// A controller that knows only the older requests: the list comes from
// there with Status, and the scene's status, name, save and deletion.
TEST_F(SceneTest, OlderScenesOfAWall)
{
    // With false the controller does not know the display requests, so the create and the list
    // below reach their results through the older path.
    keepWalls(false);
    ZRSceneBase stBase{};
    put(stBase.szName, "Old");
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateSceneInfo(lpUserID, wall, &stBase, &udwLast));
    // Checks two things at once: had the request not been sent, bodyOf would be empty and the key
    // not found.
    EXPECT_NE(bodyOf("POST " + managePath("Scenes")).find("\"Status\""), std::string::npos);
    // ModifySceneName has no wall argument, so the record must name the wall itself; the scene ID
    // is the one the create wrote.
    stBase.udwTVWallID = wall;
    put(stBase.szName, "Renamed");
    ASSERT_TRUE(KORVAL_ZR_ModifySceneName(lpUserID, &stBase));

    // The pointer is checked before the time-out; 10 and 60 pass.
    for (INT32 dwTimeOut : {5, 9, 61, -1}) {
        EXPECT_FALSE(KORVAL_ZR_ModifySceneStatus(lpUserID, dwTimeOut, &stBase)) << dwTimeOut;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    }
    // Both arguments are bad here; the call has to return FALSE without following the null
    // pointer.
    EXPECT_FALSE(KORVAL_ZR_ModifySceneStatus(lpUserID, 5, nullptr));
    requestLines();
    ASSERT_TRUE(KORVAL_ZR_ModifySceneStatus(lpUserID, 10, &stBase));
    ASSERT_TRUE(KORVAL_ZR_ModifySceneStatus(lpUserID, 60, &stBase));
    ASSERT_TRUE(KORVAL_ZR_ModifySceneStatus(lpUserID, 60, &stBase));

    std::vector<ZRSceneShortInfo> scenes = listScenes();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_STREQ(scenes[0].szName, "Renamed");
    EXPECT_EQ(scenes[0].udwStatus, 1u);
    EXPECT_EQ(scenes[0].udwOrderNo, 0u);

    // Scene first, wall second in the arguments; wall first in the path.
    requestLines();
    ASSERT_TRUE(KORVAL_ZR_SaveSceneInfo(lpUserID, stBase.udwID, wall));
    const std::string strSave = "PUT " + managePath("Scenes/" + std::to_string(stBase.udwID));
    // The body is a single blank, not an empty one. It is read before requestLines, which starts
    // the log afresh.
    EXPECT_EQ(bodyOf(strSave), " ");
    EXPECT_EQ(requestLines(), std::vector<std::string>{strSave});

    // Two results for three IDs: the third keeps its code.
    std::vector<ZRIDResult> ids(3);
    // The reply holds codes without IDs, so they are matched by position: 0 goes to the first
    // entry and 60203 to the second, 999. The -7 is a mark that shows whether the third entry was
    // written.
    ids[0].udwID = stBase.udwID;
    ids[1].udwID = 999;
    ids[2].udwID = 5;
    ids[2].dwResultCode = -7;
    ZRIDResultList stIDs{3, ids.data()};
    keepWalls(false, {{"DELETE", managePath("Scenes"),
                       devsim::Reply::envelope(0, R"({"Result":[{"ResultCode":0},{"ResultCode":60203}]})")}});
    ASSERT_TRUE(KORVAL_ZR_DeleteSceneList(lpUserID, wall, &stIDs));
    EXPECT_EQ(ids[1].dwResultCode, 60203);
    EXPECT_EQ(ids[2].dwResultCode, -7);
}

TEST_F(SceneTest, WeekPlanIsEightDaysOfEightSections)
{
    // The braces zero the whole plan, so just astPlans[1] gets sections. The count of seven empty
    // days in the body rests on that.
    std::unique_ptr<ZRScenePlan> pPlan(new ZRScenePlan{});
    pPlan->udwID = 2;
    pPlan->dwEnable = -1;
    // One more than the array holds. Trusting this count would read past the eighth section, so
    // the body must show eight.
    pPlan->astPlans[1].udwTimeSectionNum = 9;
    for (ZRSceneTimeSection &s : pPlan->astPlans[1].astTimeSection) {
        put(s.szBegin, "08:00:00");
        put(s.szEnd, "09:00:00");
        s.udwSceneID = 3;
    }
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_SetScenePlan(lpUserID, wall, pPlan.get(), &udwLast));
    const std::string strBody = bodyOf("PUT " + wallPath("WeekPlan"));
    auto occurrences = [&](const std::string &strKey) {
        size_t n = 0;
        // Each search starts one character after the last hit. The keys are looked for with their
        // quotes, so "TimeSection" does not also count "TimeSectionNum".
        for (size_t at = strBody.find(strKey); at != std::string::npos; at = strBody.find(strKey, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(occurrences("\"DayOfWeek\""), 8u) << strBody;
    EXPECT_EQ(occurrences("\"SceneID\""), 8u) << "a count of 9 sends 8 sections";
    // The tab after the colon belongs to the expected text: this search and the one for Enable
    // depend on the formatted way the JSON is printed.
    EXPECT_EQ(occurrences("\"TimeSection\":\t[]"), 7u) << "empty days are sent too";
    EXPECT_NE(strBody.find("\"Enable\":\t-1"), std::string::npos);

    // A reply longer than the record fills 8 days of 8 sections.
    std::string strSections;
    // Twelve sections with scene IDs 1 to 12. The record has room for eight, so its last section
    // must show scene 8.
    for (int j = 0; j < 12; ++j) {
        strSections += (j == 0 ? "" : ",") +
                       std::string(R"({"Begin":"00:00:00","End":"23:59:59.123456789","SceneID":)") +
                       std::to_string(j + 1) + "}";
    }
    std::string strDays;
    // Ten days numbered 0 to 9, of which the record takes the first eight; its last entry is
    // therefore day 7.
    for (int i = 0; i < 10; ++i) {
        strDays += (i == 0 ? "" : ",") + std::string(R"({"DayOfWeek":)") + std::to_string(i) +
                   R"(,"TimeSectionNum":12,"TimeSection":[)" + strSections + "]}";
    }
    keepWalls(true, {{"GET", wallPath("WeekPlan"),
                      devsim::Reply::envelope(0, R"({"ID":5,"Enable":1,"Plans":[)" + strDays + "]}")}});
    std::unique_ptr<ZRScenePlan> pRead(new ZRScenePlan{});
    ASSERT_TRUE(KORVAL_ZR_GetScenePlan(lpUserID, wall, pRead.get())) << KORVAL_GetLastError();
    EXPECT_EQ(pRead->udwID, 5u);
    EXPECT_EQ(pRead->astPlans[7].udwDayOfWeek, 7u);
    // The reply says 12, but the count is lowered to the sections really stored, so a caller can
    // loop up to it.
    EXPECT_EQ(pRead->astPlans[7].udwTimeSectionNum, 8u);
    EXPECT_EQ(pRead->astPlans[7].astTimeSection[7].udwSceneID, 8u);
    // The sent time has 18 characters and the field keeps the first 15 with the ending zero; a
    // longer time is cut and does not fail the read.
    EXPECT_STREQ(pRead->astPlans[0].astTimeSection[0].szEnd, "23:59:59.123456");

    // A plan whose single day has no sections is reported as nothing found, not as an empty plan.
    keepWalls(true, {{"GET", wallPath("WeekPlan"),
                      devsim::Reply::envelope(0, R"({"Plans":[{"DayOfWeek":1,"TimeSectionNum":0}]})")}});
    EXPECT_FALSE(KORVAL_ZR_GetScenePlan(lpUserID, wall, pRead.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
}

// The overview of the current scene: capacities, the group's member count
// under its key with the trailing blank, required nodes, and arrays the
// caller did not give.
TEST_F(SceneTest, CurrentSceneOverview)
{
    // The same window serves as a scene window and as a group member, so a difference in what is
    // read, such as the zoom type, comes from the call and not from the data.
    const std::string kWindow =
        R"({"ID":3,"Name":"W","ZoomType":2,"AreaInfo":{"TopLeft":{"X":1,"Y":1},"BotRight":{"X":9,"Y":9}}})";
    const std::string kTwoWindows = R"("WindowNum":2,"SceneWindowInfoList":[)" + kWindow + "," + kWindow + "]";
    // An empty key leaves the count out and bList false leaves the list out. The list has two
    // windows whatever n says, so n = 5 tests the count alone.
    auto group = [&](const std::string &strCountKey, int n, bool bList) {
        std::string s = R"({"GroupWindowNum":1,"SceneGroupWindowInfoList":[{"GroupWindowID":6)";
        if (!strCountKey.empty()) {
            s += ",\"" + strCountKey + "\":" + std::to_string(n);
        }
        if (bList) {
            s += R"(,"GroupWindowInfoList":[)" + kWindow + "," + kWindow + "]";
        }
        return s + "}]}";
    };
    struct Case {
        const char *pszWhat;
        std::string strData;
        UINT32 udwWindowCap;
        UINT32 udwGroupWindowCap;
        bool bArrays;
        UINT32 udwError;  // 0: success
        UINT32 udwWindowNum;
        UINT32 udwGroupWindowNum;
    };
    // With too little room (130) the record gets the needed number: 5 members against room for 4
    // gives 5. After a missing node (204) the caller's number stays, as in "window without
    // AreaInfo", where 2 remains although the reply says 1. A reply without groups leaves the
    // group's 4 alone.
    const Case kCases[] = {
        {"capacity 0 for two windows", "{" + kTwoWindows + "}", 0, 4, true, 130, 2, 4},
        {"room for two", "{" + kTwoWindows + "}", 2, 4, true, 0, 2, 4},
        {"a count without its array (102)", "{" + kTwoWindows + "}", 2, 4, false, 102, 2, 4},
        {"member count with its blank", group("GroupWindowNum ", 2, true), 0, 4, true, 0, 0, 2},
        {"member count above the group's room", group("GroupWindowNum ", 5, true), 0, 4, true, 130, 0, 5},
        {"member count without the blank is none", group("GroupWindowNum", 2, true), 0, 4, true, 0, 0, 0},
        {"no member count", group("", 0, true), 0, 4, true, 0, 0, 0},
        {"no member list, even for none", group("GroupWindowNum ", 0, false), 0, 4, true, 204, 0, 4},
        {"group members without their array (102)", group("GroupWindowNum ", 2, true), 0, 4, false, 102, 0, 4},
        {"window without AreaInfo", R"({"WindowNum":1,"SceneWindowInfoList":[{"ID":1}]})", 2, 4, true, 204, 2, 4},
        {"no window list", R"({"WindowNum":1})", 2, 4, true, 204, 2, 4},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        keepWalls(true, {{"GET", wallPath("CurrentScene/DetailInfos"), devsim::Reply::envelope(0, c.strData)}});
        std::vector<ZRSceneWindowInfo> windows(2);
        std::vector<ZRSceneWindowInfo> members(4);
        ZRGroupWindowInfo stGroup{};
        // Like the scene's own count, this is the room in the group's array before the call and
        // the number of members after it.
        stGroup.udwWindowNum = c.udwGroupWindowCap;
        stGroup.pstWindowInfo = c.bArrays ? members.data() : nullptr;
        ZRTVWallCurrentScene stScene{};
        stScene.udwWindowNum = c.udwWindowCap;
        // Without arrays the stated room stays as it is, so the call has to check the pointer as
        // well as the number.
        stScene.pstWindowInfo = c.bArrays ? windows.data() : nullptr;
        stScene.udwGroupWindowNum = 1;
        stScene.pstGroupWindowInfo = &stGroup;
        const BOOL bOk = KORVAL_ZR_GetTVWallCurrentScene(lpUserID, wall, &stScene);
        if (c.udwError == 0) {
            EXPECT_TRUE(bOk) << KORVAL_GetLastError();
        } else {
            EXPECT_FALSE(bOk);
            EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        }
        EXPECT_EQ(stScene.udwWindowNum, c.udwWindowNum);
        EXPECT_EQ(stGroup.udwWindowNum, c.udwGroupWindowNum);
        if (bOk && c.udwWindowNum != 0 && c.strData.find("SceneWindowInfoList") != std::string::npos) {
            // The second entry is checked, since the first alone would not show that the loop went
            // on.
            EXPECT_EQ(windows[1].udwZoomType, 2u);
            EXPECT_EQ(windows[1].udwBotRightY, 9u);
        }
        // The count alone is not enough: in "room for two" it is still the caller's 4 though the
        // reply has no group, so the text of the reply decides whether there is anything to
        // compare.
        if (bOk && c.udwGroupWindowNum != 0 && c.strData.find("SceneGroupWindowInfoList") != std::string::npos) {
            EXPECT_EQ(stGroup.udwGroupWindowID, 6u);
            EXPECT_EQ(members[1].udwID, 3u);
            EXPECT_EQ(members[1].udwZoomType, 0u) << "members carry no zoom type";
        }
    }

    // devsim's own answer: the wall's windows.
    keepWalls();
    makeWall();
    ZRWndInfo stWnd{};
    stWnd.udwBottomRightX = 100;
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateWnd(lpUserID, wall, &stWnd, &udwLast));
    std::vector<ZRSceneWindowInfo> windows(3);
    ZRTVWallCurrentScene stScene{};
    stScene.udwWindowNum = 3;
    stScene.pstWindowInfo = windows.data();
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCurrentScene(lpUserID, wall, &stScene)) << KORVAL_GetLastError();
    EXPECT_EQ(stScene.udwWindowNum, 1u) << "the count tells how many entries were written";
    EXPECT_EQ(windows[0].udwBotRightX, 100u);
}

// Switching and clearing the current scene wait longer than the HTTP
// layer's own time-out; a plain request does not.
TEST_F(SceneTest, LongSceneRequestsWaitLonger)
{
    // One body for all three requests: LastChange is for the switch, SceneseID for the read. The
    // delay of 2500 is longer than the limit set below.
    const devsim::Reply oSlow = devsim::Reply::envelope(0, R"({"LastChange":4,"SceneseID":2})").delay(2500);
    keepWalls(true, {{"PUT", wallPath("Scenes/ChangeToCurrent"), oSlow},
                     {"DELETE", wallPath("CurrentScene"), oSlow},
                     {"GET", wallPath("Scenes/GetCurrentLink"), oSlow}});
    ns_Velkit::CHttp::setTimeOut(1, 1);
    UINT32 udwLast = 0;
    const BOOL bSwitched = KORVAL_ZR_SetCurrentSceneID(lpUserID, wall, 2, &udwLast);
    // 10 is the smallest time-out the call accepts and well above the delay, so the reply arrives
    // in time.
    const BOOL bCleared = KORVAL_ZR_DeleteCurrentSceneInfo(lpUserID, 10, wall);
    UINT32 udwScene = 0;
    const BOOL bRead = KORVAL_ZR_GetCurrentSceneID(lpUserID, wall, &udwScene);
    // Kept at once, because the last error is shared by all calls and must be the one of the
    // failed read.
    const UINT32 udwReadError = KORVAL_GetLastError();
    ns_Velkit::CHttp::setTimeOut(5, 5);
    EXPECT_TRUE(bSwitched);
    // The 4 comes out of the late reply, so the switch did wait for it and did not just report
    // success.
    EXPECT_EQ(udwLast, 4u);
    EXPECT_TRUE(bCleared);
    EXPECT_FALSE(bRead);
    EXPECT_EQ(udwReadError, KORVAL_E_TIMEOUT);
}

// The overview's boards: area, both corners, background and font are
// required; the clock style goes only into a block the board points to.
TEST_F(SceneTest, CurrentSceneOverviewBoards)
{
    // Used as a format string, with %d for the ID as its single conversion; a percent sign added
    // to the JSON would have to be doubled.
    const std::string kBoard =
        R"({"ID":%d,"Content":"Hi","Area":{"TopLeft":{"X":1,"Y":1},"BottomRight":{"X":50,"Y":20}},)"
        R"("Background":{"Transparency":3,"Color":255},"FontInfo":{"Size":12},"ClockDisplayStyle":{"TimeZone":"UTC"}})";
    auto board = [&](int id) {
        // The filled-in board must stay below 512 characters. A longer one would be cut and become
        // broken JSON, and the rows would fail for the wrong reason.
        char sz[512] = {};
        std::snprintf(sz, sizeof(sz), kBoard.c_str(), id);
        return std::string(sz);
    };
    struct Case {
        const char *pszWhat;
        std::string strBoards;
        UINT32 udwError;
        UINT32 udwFilled;  // boards whose ID was written
    };
    // Boards are read in order and reading stops at the first bad one: a fault in the second
    // leaves the first filled in, a fault in the first leaves both empty. Empty corner objects are
    // accepted, so in the FontInfo row the missing font is the single cause.
    const Case kCases[] = {
        {"two boards", board(1) + "," + board(2), 0, 2},
        {"second board without FontInfo",
         board(1) + R"(,{"ID":2,"Area":{"TopLeft":{},"BottomRight":{}},"Background":{}})", 204, 1},
        {"second board without BottomRight",
         board(1) + R"(,{"ID":2,"Area":{"TopLeft":{}},"Background":{},"FontInfo":{}})", 204, 1},
        {"first board without Area", R"({"ID":1,"Background":{},"FontInfo":{}},)" + board(2), 204, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        keepWalls(true,
                  {{"GET", wallPath("CurrentScene/DetailInfos"),
                    devsim::Reply::envelope(0, R"({"VirtualLEDNum":2,"VirtualLEDInfoList":[)" + c.strBoards + "]}")}});
        std::vector<ZRVirtualLEDInfo> boards(2);
        ZRClockStyle stClock{};
        // Both boards in the reply have a clock style, but just the second record points to a
        // block. The first keeps its null pointer, and its style must be skipped.
        boards[1].pstClockStyle = &stClock;
        ZRTVWallCurrentScene stScene{};
        stScene.udwVirtualLEDNum = 2;
        stScene.pstVirtualLEDInfo = boards.data();
        const BOOL bOk = KORVAL_ZR_GetTVWallCurrentScene(lpUserID, wall, &stScene);
        EXPECT_EQ(bOk, c.udwError == 0 ? TRUE : FALSE);
        if (c.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        }
        // The records start zeroed and the IDs sent are 1 and 2, so an ID other than zero means
        // that board was reached.
        EXPECT_EQ((boards[0].udwID != 0 ? 1u : 0u) + (boards[1].udwID != 0 ? 1u : 0u), c.udwFilled);
        if (bOk) {
            EXPECT_EQ(boards[0].udwBottomRightX, 50u);
            EXPECT_EQ(boards[0].udwBackgroundColor, 255u);
            EXPECT_EQ(boards[0].stFontInfo.udwSize, 12u);
            EXPECT_STREQ(stClock.szTimeZone, "UTC");
        }
    }
}

}  // namespace zr_test
