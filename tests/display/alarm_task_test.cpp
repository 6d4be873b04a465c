// Alarm tasks of a TV wall through the platform exports: the bodies the
// device receives, the 128-window limit, a task read into the caller's
// window and source arrays only as far as they hold, the list and the
// delete results, and the tasks devsim keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "support/exported_device.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

const char kTasks[] = "/OVRA/V1.0/System/Displayer/TVWalls/2/AlarmTasks";

// A task with windows that own their source arrays.
struct Task {
    explicit Task(UINT32 udwWindows, UINT32 udwSources = 2)
        : windows(udwWindows), sources(udwWindows, std::vector<ZRAlarmVideoInSourceInfo>(udwSources))
    {
        info.udwTVWallID = 2;
        std::snprintf(info.szName, sizeof(info.szName), "Fire");
        std::snprintf(info.szDescribe, sizeof(info.szDescribe), "Lobby");
        info.udwWindowNum = udwWindows;
        info.pstWindowList = windows.empty() ? nullptr : windows.data();
        std::snprintf(info.stContent.szContent, sizeof(info.stContent.szContent), "Alarm!");
        info.stContent.udwFontType = 1;
        info.stContent.udwFontSize = 24;
        info.stContent.udwColor = 255;
        info.stContent.udwPosition = 2;
        for (UINT32 i = 0; i < udwWindows; ++i) {
            ZRAlarmWindowInfo &w = windows[i];
            w.udwID = i + 1;
            w.udwStatus = 1;
            w.udwDecodeChlID = 3;
            w.udwSplitScreenMod = 4;
            w.udwLayer = 2;
            w.udwTransparency = 50;
            w.udwBotRightX = 960;
            w.udwBotRightY = 540;
            w.udwSourceNum = udwSources;
            w.pstSourceList = udwSources == 0 ? nullptr : sources[i].data();
            for (UINT32 j = 0; j < udwSources; ++j) {
                sources[i][j] = ZRAlarmVideoInSourceInfo{j + 1, 7 + j, 0, 1, 3, {}};
            }
        }
    }
    ZRAlarmTaskInfo info{};
    std::vector<ZRAlarmWindowInfo> windows;
    std::vector<std::vector<ZRAlarmVideoInSourceInfo>> sources;
};

const char kWindowHead[] =
    R"("Status":1,"DecodeChlID":3,"SplitScreenMod":4,"Transparency":50,"Layer":2,)"
    R"("Area":{"TopLeft":{"X":0,"Y":0},"BottomRight":{"X":960,"Y":540}},)";
const char kContent[] =
    R"("AlarmContentInfo":{"Content":"Alarm!","FontType":1,"FontSize":24,"Color":255,"Position":2})";

std::string taskBody()
{
    return std::string(R"({"TaskID":0,"TVWallID":2,"Name":"Fire","Describe":"Lobby","Num":2,"AlarmWindowInfoList":[)") +
           R"({"ID":1,)" + kWindowHead +
           R"("Num":1,"AlarmVideoInSourceInfoList":[{"PaneID":1,"VideoInChannelID":7,"StreamID":0,"TransMode":1,)"
           R"("PresetID":3}]},)" +
           R"({"ID":2,)" + kWindowHead + R"("Num":0,"AlarmVideoInSourceInfoList":[]}],)" + kContent + "}";
}

class AlarmTaskTest : public WallControllerTest {};

TEST_F(AlarmTaskTest, AddAndModifySendTheTaskBody)
{
    Task task(2, 1);
    task.windows[1].udwSourceNum = 0;  // a window without sources sends an empty list
    answer("POST", kTasks, devsim::Reply::envelope(0, "{}", "\"17\""));
    UINT32 udwTaskID = 0;
    ASSERT_TRUE(KORVAL_AddAlarmTask(lpUserID, &task.info, &udwTaskID)) << KORVAL_GetLastError();
    EXPECT_EQ(udwTaskID, 17u);  // a created ID as decimal text
    EXPECT_EQ(sent(), std::string("POST ") + kTasks + " " + taskBody());

    reply("{}");
    task.info.udwTaskID = 5;
    ASSERT_TRUE(KORVAL_ModifyAlarmTask(lpUserID, &task.info));
    std::string strBody = taskBody();
    strBody.replace(strBody.find("\"TaskID\":0"), 10, "\"TaskID\":5");
    EXPECT_EQ(sent(), std::string("PUT ") + kTasks + "/5 " + strBody);

    // A reply without a created ID leaves the output alone.
    udwTaskID = 3;
    ASSERT_TRUE(KORVAL_AddAlarmTask(lpUserID, &task.info, &udwTaskID));
    EXPECT_EQ(udwTaskID, 3u);
}

TEST_F(AlarmTaskTest, AtMost128WindowsGoOut)
{
    reply("{}");
    Task many(130, 0);
    EXPECT_FALSE(KORVAL_ModifyAlarmTask(lpUserID, &many.info));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");

    Task full(128, 0);
    ASSERT_TRUE(KORVAL_ModifyAlarmTask(lpUserID, &full.info));
    const std::string strSent = sent();
    EXPECT_NE(strSent.find("\"Num\":128,\"AlarmWindowInfoList\""), std::string::npos);
    EXPECT_NE(strSent.find("{\"ID\":128,"), std::string::npos);

    // Counts without their arrays are refused before sending too.
    Task noWindows(1, 1);
    noWindows.info.pstWindowList = nullptr;
    Task noSources(1, 1);
    noSources.windows[0].pstSourceList = nullptr;
    for (Task *p : {&noWindows, &noSources}) {
        EXPECT_FALSE(KORVAL_ModifyAlarmTask(lpUserID, &p->info));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    }
    EXPECT_EQ(sent(), "");
}

std::string detailReply(const std::string &strWindows)
{
    return R"({"TaskID":5,"TVWallID":2,"Name":"Fire","Describe":"Lobby",)" + strWindows +
           R"(,"AlarmContentInfo":{"Content":"Smoke","FontType":2,"FontSize":16,"Color":9,"Position":1}})";
}

const char kTwoOfThreeWindows[] =
    R"("Num":2,"AlarmWindowInfoList":[)"
    R"({"ID":11,"Status":1,"DecodeChlID":6,"Area":{"TopLeft":{"X":5,"Y":6}},"Num":3,)"
    R"("AlarmVideoInSourceInfoList":[{"PaneID":1,"VideoInChannelID":21},{"PaneID":2,"VideoInChannelID":22}]},)"
    R"({"ID":12,"Num":1,"AlarmVideoInSourceInfoList":[{"PaneID":1,"PresetID":8}]},)"
    R"({"ID":13}])";

// The window count and every source count hold their arrays' capacities on
// entry: a reply that needs more is 130 with the needed counts and fills
// nothing; one that fits leaves the counts at what was filled.
TEST_F(AlarmTaskTest, DetailByCapacity)
{
    struct Row {
        const char *pszName;
        UINT32 udwWindows;  // capacity, every window with room for udwSources
        UINT32 udwSources;
        UINT32 udwError;
        UINT32 udwWindowNum;
        std::vector<UINT32> sourceNums;
    };
    const std::vector<Row> kRows = {
        {"fits: two of three windows, the first window's sources cut to its list", 4, 4, 0, 2, {2, 1, 4, 4}},
        {"room for one window", 1, 4, 130, 2, {4}},
        {"room for one source in each window", 4, 1, 130, 2, {2, 1, 1, 1}},
    };
    for (const Row &row : kRows) {
        reply(detailReply(kTwoOfThreeWindows));
        Task task(row.udwWindows, row.udwSources);
        for (ZRAlarmWindowInfo &w : task.windows) {
            w = ZRAlarmWindowInfo{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, w.udwSourceNum, w.pstSourceList, {}};
        }
        const BOOL bOk = KORVAL_GetAlarmTaskDetailInfo(lpUserID, 2, 5, &task.info);
        EXPECT_EQ(bOk, row.udwError == 0 ? TRUE : FALSE) << row.pszName;
        if (row.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError) << row.pszName;
        }
        EXPECT_EQ(task.info.udwWindowNum, row.udwWindowNum) << row.pszName;
        for (size_t i = 0; i < row.sourceNums.size(); ++i) {
            EXPECT_EQ(task.windows[i].udwSourceNum, row.sourceNums[i]) << row.pszName << " window " << i;
        }
        EXPECT_STREQ(task.info.szName, "Fire") << row.pszName;
        EXPECT_STREQ(task.info.stContent.szContent, "Smoke") << row.pszName;
        if (row.udwError == 0) {
            EXPECT_EQ(task.windows[0].udwID, 11u);
            EXPECT_EQ(task.windows[0].udwTopLeftX, 5u);
            EXPECT_EQ(task.windows[0].udwBotRightX, 0u);
            EXPECT_EQ(task.sources[0][1].udwVideoInChannelID, 22u);
            EXPECT_EQ(task.sources[1][0].udwPresetID, 8u);
            EXPECT_EQ(task.windows[2].udwID, 0u);  // beyond the reply's count
        } else {
            EXPECT_EQ(task.windows[0].udwID, 0u) << row.pszName;  // nothing filled
        }
    }
    // No window list: no windows.
    reply(detailReply(R"("Num":3)"));
    Task task(2, 2);
    ASSERT_TRUE(KORVAL_GetAlarmTaskDetailInfo(lpUserID, 2, 5, &task.info));
    EXPECT_EQ(task.info.udwWindowNum, 0u);
    EXPECT_EQ(sent(), std::string("GET ") + kTasks + "/5");
}

TEST_F(AlarmTaskTest, ListRows)
{
    const std::string kFive = R"("AlarmTaskInfoList":[{"TaskID":1,"TVWallID":2,"Name":"a"},{"TaskID":2,"Name":"b"},)"
                              R"({"TaskID":3},{"TaskID":4},{"TaskID":5}])";
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwError;  // of the Find; 0: a handle
        size_t udwRecords;
    };
    const std::vector<Row> kRows = {
        {"two of five", "{\"Num\":2," + kFive + "}", 0, 2},
        {"no count: none", "{" + kFive + "}", 0, 0},
        {"an empty list", R"({"Num":0,"AlarmTaskInfoList":[]})", 205, 0},
        {"no list", R"({"Num":2})", 204, 0},
    };
    for (const Row &row : kRows) {
        reply(row.strData);
        LPVOID lpFind = KORVAL_FindAlarmTaskList(lpUserID, -1);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/TVWalls/-1/AlarmTasks") << row.pszName;
        if (row.udwError != 0) {
            EXPECT_EQ(lpFind, nullptr) << row.pszName;
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError) << row.pszName;
            continue;
        }
        ASSERT_NE(lpFind, nullptr) << row.pszName;
        std::vector<ZRAlarmTask> tasks;
        ZRAlarmTask stTask{};
        while (KORVAL_FindNextAlarmTask(lpFind, &stTask)) {
            tasks.push_back(stTask);
        }
        EXPECT_EQ(tasks.size(), row.udwRecords) << row.pszName;
        if (tasks.size() == 2) {
            EXPECT_STREQ(tasks[0].szName, "a");
            EXPECT_EQ(tasks[1].udwTaskID, 2u);
            EXPECT_EQ(tasks[1].udwTVWallID, 0u);  // from a zeroed summary
        }
        EXPECT_TRUE(KORVAL_FindCloseAlarmTaskList(lpFind));
    }
}

TEST_F(AlarmTaskTest, DeleteRows)
{
    ZRIDResult astIDs[2] = {{4, 99, {}}, {0xFFFFFFFFu, 99, {}}};
    ZRIDResultList stList{2, astIDs};
    reply(R"({"Result":[{"ID":4,"ResultCode":"60250"}]})");
    ASSERT_TRUE(KORVAL_DeleteAlarmTask(lpUserID, &stList));
    EXPECT_EQ(sent(), R"(DELETE /OVRA/V1.0/System/Displayer/TVWalls/AlarmTasks {"Num":2,"IDList":[4,-1]})");
    EXPECT_EQ(astIDs[0].dwResultCode, 60250);
    EXPECT_EQ(astIDs[1].dwResultCode, 99);  // the reply has one result
    EXPECT_EQ(stList.dwNum, 2);

    ZRIDResultList stNone{3, nullptr};
    ASSERT_TRUE(KORVAL_DeleteAlarmTask(lpUserID, &stNone));
    EXPECT_EQ(sent(), "DELETE /OVRA/V1.0/System/Displayer/TVWalls/AlarmTasks");

    reply("{}");
    EXPECT_FALSE(KORVAL_DeleteAlarmTask(lpUserID, &stList));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
}

TEST_F(AlarmTaskTest, KeptByTheController)
{
    keepWalls();
    Task task(1, 2);
    UINT32 udwTaskID = 0;
    ASSERT_TRUE(KORVAL_AddAlarmTask(lpUserID, &task.info, &udwTaskID));
    ASSERT_NE(udwTaskID, 0u);
    LPVOID lpFind = KORVAL_FindAlarmTaskList(lpUserID, 2);
    ASSERT_NE(lpFind, nullptr);
    ZRAlarmTask stSummary{};
    ASSERT_TRUE(KORVAL_FindNextAlarmTask(lpFind, &stSummary));
    EXPECT_EQ(stSummary.udwTaskID, udwTaskID);
    EXPECT_STREQ(stSummary.szDescribe, "Lobby");
    EXPECT_TRUE(KORVAL_FindCloseAlarmTaskList(lpFind));

    task.info.udwTaskID = udwTaskID;
    task.sources[0][1].udwPresetID = 42;
    ASSERT_TRUE(KORVAL_ModifyAlarmTask(lpUserID, &task.info));
    Task read(2, 4);
    ASSERT_TRUE(KORVAL_GetAlarmTaskDetailInfo(lpUserID, 2, static_cast<INT32>(udwTaskID), &read.info));
    EXPECT_EQ(read.info.udwWindowNum, 1u);
    EXPECT_EQ(read.windows[0].udwSourceNum, 2u);
    EXPECT_EQ(read.sources[0][1].udwPresetID, 42u);
    EXPECT_EQ(read.windows[0].udwBotRightY, 540u);
    EXPECT_EQ(read.info.stContent.udwColor, 255u);

    ZRIDResult astIDs[1] = {{udwTaskID, -1, {}}};
    ZRIDResultList stList{1, astIDs};
    ASSERT_TRUE(KORVAL_DeleteAlarmTask(lpUserID, &stList));
    EXPECT_EQ(astIDs[0].dwResultCode, 0);
    EXPECT_FALSE(KORVAL_GetAlarmTaskDetailInfo(lpUserID, 2, static_cast<INT32>(udwTaskID), &read.info));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWallPorts::kNoSuchEntry));
}

}  // namespace

}  // namespace zr_test
