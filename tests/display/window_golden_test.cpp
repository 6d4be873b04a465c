// Windows, window settings, display control, power and decode reads
// through the exports: what the device receives (goldens as data), what a
// reply writes back into the caller's records, and what is refused before
// anything is sent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "devsim.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using WindowGoldenTest = WallControllerTest;

ZRWndInfo sampleWindow()
{
    ZRWndInfo w{};
    w.udwID = 7;
    std::snprintf(w.szName, sizeof(w.szName), "Left");
    w.udwSplitScreenMod = 4;
    w.udwLayer = 2;
    w.udwTransparency = 30;
    w.udwTopLeftX = 0;
    w.udwTopLeftY = 10;
    w.udwBottomRightX = 960;
    w.udwBottomRightY = 540;
    w.udwZoomType = 1;
    w.udwSplitIndex = 3;
    w.udwSchemeResID = 11;
    w.udwSeqStatus = 1;
    w.udwPaneInfoNum = 4;
    w.udwWindowType = 2;
    w.udwDecodeChlID = 9;
    w.udwStatus = 1;
    w.udwScaleStatus = 5;
    return w;
}

const char kArea[] = R"("Area":{"TopLeft":{"X":0,"Y":10},"BotRight":{"X":960,"Y":540}})";
const char kWindows[] = "/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/Windows";
const char kBatch[] = "/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/BatchWindows";
const char kManage[] = "/OVRA/V1.0/Manage/TVWalls/2/Scenes/Windows/5/";
const char kWall3[] = "/OVRA/V1.0/System/Displayer/TVWalls/3/";

struct Golden {
    const char *pszName;
    std::function<BOOL(void *)> call;
    std::string strSent;
};

TEST_F(WindowGoldenTest, RequestsOfEveryExport)
{
    const std::vector<Golden> kRows = {
        {"first-generation create sends the caller's ID and geometry",
         [](void *u) {
             ZRWndInfo w = sampleWindow();
             UINT32 udwLast = 0;
             return KORVAL_ZR_CreateWnd(u, 3, &w, &udwLast);
         },
         std::string("POST ") + kWindows + R"( {"ID":7,"Name":"Left","SplitScreenMod":4,"Layer":2,"Transparency":30,)" +
             kArea + "}"},
        {"second-generation create sends every field but the ID",
         [](void *u) {
             ZRWndInfo w = sampleWindow();
             return KORVAL_ZR_CreateWndInfo(u, 3, &w);
         },
         std::string("POST ") + kWindows +
             R"( {"Name":"Left","Status":1,"WindowType":2,"DecodeChlID":9,"SplitScreenMod":4,"Layer":2,)"
             R"("Transparency":30,"ZoomType":1,"SplitIndex":3,"SchemeResID":11,"SeqStatus":1,"PaneInfoNum":4,)"
             R"("ScaleStatus":5,)" +
             kArea + "}"},
        {"modify with every mask bit, in the device's order",
         [](void *u) {
             ZRWndInfo w = sampleWindow();
             w.udwModifyMask = 0x3FFF;
             UINT32 udwLast = 0;
             return KORVAL_ZR_ModifyWnd(u, 3, &w, &udwLast);
         },
         std::string("PUT ") + kWindows +
             R"(/7 {"ID":7,"Status":1,"Name":"Left","WindowType":2,"DecodeChlID":9,"SplitScreenMod":4,"Layer":2,)"
             R"("Transparency":30,"ZoomType":1,"ScaleStatus":5,"SplitIndex":3,"SchemeResID":11,"SeqStatus":1,)"
             R"("PaneInfoNum":4,)" +
             kArea + "}"},
        {"the second-generation modify sends the same request and needs no counter",
         [](void *u) {
             ZRWndInfo w = sampleWindow();
             w.udwModifyMask = KORVAL_ZR_WND_LAYER | KORVAL_ZR_WND_NAME;
             return KORVAL_ZR_ModifyWndInfo(u, 3, &w);
         },
         std::string("PUT ") + kWindows + R"(/7 {"ID":7,"Name":"Left","Layer":2})"},
        {"delete of one window has no body",
         [](void *u) {
             UINT32 udwLast = 0;
             return KORVAL_ZR_DeleteWnd(u, 3, 7, &udwLast);
         },
         std::string("DELETE ") + kWindows + "/7"},
        {"delete by ID list",
         [](void *u) {
             ZRIDResult ids[3] = {{1, 9, {}}, {2, 9, {}}, {4294967295u, 9, {}}};
             ZRIDResultList list{3, ids};
             return KORVAL_ZR_DeleteWndInfo(u, 3, &list);
         },
         std::string("DELETE ") + kWindows + R"( {"Nums":3,"IDs":[1,2,4294967295]})"},
        {"batch create",
         [](void *u) {
             ZRBatchWndItem items[2] = {};
             items[0].udwReqSeq = 21;
             items[0].stWndInfo = sampleWindow();
             items[1].udwReqSeq = 22;
             items[1].stWndInfo = sampleWindow();
             items[1].stWndInfo.udwID = 8;
             ZRBatchWndInfo info{0, 2, items};
             ZRWndResultInfo results[2] = {};
             ZRBatchWndResult result{0, 0, results};
             return KORVAL_ZR_CreateBatchWnd(u, 60, 3, &info, &result);
         },
         std::string("POST ") + kBatch + R"( {"Num":2,"BatchAddWindows":[)" +
             R"({"ReqSeq":21,"ID":7,"Status":1,"Name":"Left","DecodeChlID":9,"SplitScreenMod":4,"Layer":2,)" +
             R"("Transparency":30,"ScaleStatus":5,)" + kArea + "}," +
             R"({"ReqSeq":22,"ID":8,"Status":1,"Name":"Left","DecodeChlID":9,"SplitScreenMod":4,"Layer":2,)" +
             R"("Transparency":30,"ScaleStatus":5,)" + kArea + "}]}"},
        {"batch modify",
         [](void *u) {
             ZRBatchWndItem item{};
             item.udwReqSeq = 5;
             item.stWndInfo = sampleWindow();
             ZRBatchWndInfo info{1, 1, &item};
             ZRWndResultInfo results[1] = {};
             ZRBatchWndResult result{0, 0, results};
             return KORVAL_ZR_ModifyBatchWnd(u, 3, &info, &result);
         },
         std::string("PUT ") + kBatch + R"( {"Operation":1,"Num":1,"BatchWindows":[{"ReqSeq":5,"SceneWindowInfo":)" +
             R"({"ID":7,"Status":1,"Name":"Left","WindowType":2,"DecodeChlID":9,"SplitScreenMod":4,"ZoomType":1,)" +
             R"("ScaleStatus":5,"SplitIndex":3,"Layer":2,"Transparency":30,)" + kArea + "}}]}"},
        {"batch delete",
         [](void *u) {
             ZRWndResultInfo entries[2] = {{1, 77, 7}, {2, 77, 8}};
             ZRWndIndexList list{2, 0, entries};
             return KORVAL_ZR_DeleteBatchWnd(u, 10, 3, &list);
         },
         std::string("DELETE ") + kBatch +
             R"( {"Num":2,"BatchDeleteWindows":[{"ReqSeq":1,"WindowID":7},{"ReqSeq":2,"WindowID":8}]})"},
        {"split mode -1 goes signed",
         [](void *u) {
             ZRWndIndex idx{2, 5};
             return KORVAL_ZR_SetScreenMode(u, &idx, -1);
         },
         std::string("PUT ") + kManage + R"(SplitScreen {"SplitScreenMod":-1})"},
        {"lock",
         [](void *u) {
             ZRWndIndex idx{2, 5};
             return KORVAL_ZR_SetScreenStatus(u, &idx, 1);
         },
         std::string("PUT ") + kManage + R"(Lock {"Status":1})"},
        {"layer",
         [](void *u) {
             ZRWndIndex idx{2, 5};
             return KORVAL_ZR_SetScreenLayer(u, &idx, 4294967295u);
         },
         std::string("PUT ") + kManage + R"(Layer {"Layer":4294967295})"},
        {"transparency",
         [](void *u) {
             ZRWndIndex idx{2, 5};
             return KORVAL_ZR_SetScreenTransparency(u, &idx, 80);
         },
         std::string("PUT ") + kManage + R"(Transparency {"Transparency":80})"},
        {"layout without an Area wrapper",
         [](void *u) {
             ZRWndIndex idx{2, 5};
             ZRScreenLayout layout{0, 0, 1920, 1080};
             return KORVAL_ZR_SetScreenLayout(u, &idx, &layout);
         },
         std::string("PUT ") + kManage + R"(Layout {"TopLeft":{"X":0,"Y":0},"BottomRight":{"X":1920,"Y":1080}})"},
        {"pane enlarge",
         [](void *u) {
             ZRScreenInfo info{1, -1};
             return KORVAL_ZR_SetSplitScreen(u, 3, 5, &info);
         },
         std::string("PUT ") + kWall3 + R"(Scenes/Windows/5/SplitScreenZoom {"OperatedMode":1,"SplitScreenIndex":-1})"},
        {"window names",
         [](void *u) { return KORVAL_ZR_ModifyWndNameDisplay(u, 3, 1); },
         std::string("PUT ") + kWall3 + R"(CurrentScene/WindowsNameDisplay {"DisplayType":1})"},
        {"zoom",
         [](void *u) {
             ZRScreenZoomInfo zoom{1, 2, 3};
             return KORVAL_ZR_ZoomScreen(u, 3, 5, &zoom);
         },
         std::string("PUT ") + kWall3 +
             R"(Scenes/Windows/5/ScreenZoom {"OperatedType":1,"OperatedMode":2,"SplitScreenIndex":3})"},
        {"screen control by a code, percent-encoded",
         [](void *u) {
             ZRScreenCtrlParamInfo p{};
             std::snprintf(p.szTVWallCode, sizeof(p.szTVWallCode), "../hall 1");
             p.udwControlType = 1;
             p.udwAddressType = 2;
             std::snprintf(p.szIPAddress, sizeof(p.szIPAddress), "192.0.2.5");
             std::snprintf(p.szDomainName, sizeof(p.szDomainName), "wall.example");
             p.udwPort = 4001;
             p.udwComID = 2;
             p.udwProtocol = 3;
             std::snprintf(p.szProtocolCode, sizeof(p.szProtocolCode), "PJLink");
             UINT32 udwLast = 0;
             return KORVAL_ZR_SetSceenCtrlParam(u, 3, &p, &udwLast);
         },
         "PUT /OVRA/V1.0/System/Displayer/TVWalls/%2E%2E%2Fhall%201/SceenControl "
         R"({"ControlType":1,"AddressType":2,"IPAddress":"192.0.2.5","IPv6Address":"","DomainName":"wall.example",)"
         R"("Port":4001,"ComID":2,"Protocol":3,"ProtocolCode":"PJLink"})"},
        {"screen control read by ID",
         [](void *u) {
             ZRScreenCtrlParamInfo p{};
             return KORVAL_ZR_GetSceenCtrlParam(u, 3, &p);
         },
         std::string("GET ") + kWall3 + "SceenControl"},
        {"power by hand",
         [](void *u) {
             ZRManualSwitchPower p{{}, 1};
             return KORVAL_ZR_ManualSwitchPower(u, 3, &p);
         },
         std::string("PUT ") + kWall3 + R"(ManualSwitchPower {"OperateTYPE":1})"},
        {"power after a delay always by ID",
         [](void *u) {
             ZRDelaySwitchPower p{0, 30};
             return KORVAL_ZR_DelaySwitchPower(u, 3, &p);
         },
         std::string("PUT ") + kWall3 + R"(DelaySwitchPower {"OperateTYPE":0,"DelayTime":30})"},
        {"the delay taken back", [](void *u) { return KORVAL_ZR_DelDelaySwitchPower(u, 3); },
         std::string("DELETE ") + kWall3 + "DelaySwitchPower"},
        {"timer set by ID prints the ID and the flags signed",
         [](void *u) {
             ZRTimingSwitchPower p{{}, 1, 4294967295u, "07:30:00", "22:00:00"};
             UINT32 udwLast = 0;
             return KORVAL_ZR_SetTimingSwitchPower(u, 4294967295u, &p, &udwLast);
         },
         "PUT /OVRA/V1.0/System/Displayer/TVWalls/-1/TimingSwitchPower "
         R"({"PowerOnEnabled":1,"PowerOffEnabled":-1,"PowerOnTime":"07:30:00","PowerOffTime":"22:00:00"})"},
        {"timer read by a code ignores the ID",
         [](void *u) {
             ZRTimingSwitchPower p{"hall-1", 0, 0, "", ""};
             return KORVAL_ZR_GetTimingSwitchPower(u, 3, &p);
         },
         "GET /OVRA/V1.0/System/Displayer/TVWalls/hall-1/TimingSwitchPower"},
        {"one pane's decode state: wall ID, window ID and split index; no window index",
         [](void *u) {
             ZRDecodeInfo d{};
             d.udwTVWallID = 3;
             d.udwWindowID = 5;
             d.udwWindowIndex = 9;
             d.udwSplitIndex = 2;
             return KORVAL_ZR_GetDecodeInfo(u, &d);
         },
         std::string("GET ") + kWall3 + "Scenes/Windows/5/Panes/2/DecodeInfo"},
    };
    for (const Golden &row : kRows) {
        reply(R"({"Result":[],"Resolution":{}})");
        EXPECT_TRUE(row.call(lpUserID)) << row.pszName << " " << KORVAL_GetLastError();
        EXPECT_EQ(sent(), row.strSent) << row.pszName;
    }
}

// Two requests print their bodies without formatting white space; the
// others are formatted.
TEST_F(WindowGoldenTest, UnformattedBodies)
{
    reply("{}");
    ZRScreenInfo info{1, 2};
    ASSERT_TRUE(KORVAL_ZR_SetSplitScreen(lpUserID, 3, 5, &info));
    ASSERT_TRUE(KORVAL_ZR_ModifyWndNameDisplay(lpUserID, 3, 1));
    ZRDelaySwitchPower delay{0, 30};
    ASSERT_TRUE(KORVAL_ZR_DelaySwitchPower(lpUserID, 3, &delay));
    std::vector<std::string> bodies;
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated) {
            bodies.push_back(r.body);
        }
    }
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], R"({"OperatedMode":1,"SplitScreenIndex":2})");
    EXPECT_EQ(bodies[1], R"({"DisplayType":1})");
    EXPECT_NE(bodies[2].find('\n'), std::string::npos);
}

// Modify masks: the ID always, then only the fields asked for.
TEST_F(WindowGoldenTest, ModifyMaskRows)
{
    const std::vector<std::pair<UINT32, std::string>> kRows = {
        {0, R"({"ID":7})"},
        {KORVAL_ZR_WND_AREA, std::string(R"({"ID":7,)") + kArea + "}"},
        {KORVAL_ZR_WND_STATUS | KORVAL_ZR_WND_SPLIT_SCREEN_MOD, R"({"ID":7,"Status":1,"SplitScreenMod":4})"},
        {KORVAL_ZR_WND_PANE_INFO_NUM | KORVAL_ZR_WND_SCALE_STATUS, R"({"ID":7,"ScaleStatus":5,"PaneInfoNum":4})"},
        {0xFFFFC000u, R"({"ID":7})"},  // bits no field answers to
    };
    for (const auto &row : kRows) {
        reply(R"({"LastChange":40})");
        ZRWndInfo w = sampleWindow();
        w.udwModifyMask = row.first;
        UINT32 udwLast = 1;
        ASSERT_TRUE(KORVAL_ZR_ModifyWnd(lpUserID, 3, &w, &udwLast));
        EXPECT_EQ(sent(), std::string("PUT ") + kWindows + "/7 " + row.second) << std::hex << row.first;
        EXPECT_EQ(udwLast, 40u);
    }
}

// Batch results: never more than the windows sent, the reply lists and the
// reply's count; Num says how many were written.
TEST_F(WindowGoldenTest, BatchResultRows)
{
    struct Row {
        const char *pszName;
        std::string strReply;
        UINT32 udwWritten;
    };
    const std::string r1 = R"({"ReqSeq":21,"ResultCode":0,"ID":31})";
    const std::string r2 = R"({"ReqSeq":22,"ResultCode":60202,"ID":32})";
    const std::string r3 = R"({"ReqSeq":23,"ResultCode":0,"ID":33})";
    const std::vector<Row> kRows = {
        {"fewer results than sent", R"({"Num":1,"LastChange":9,"Result":[)" + r1 + "]}", 1},
        {"as many as sent", R"({"Num":2,"LastChange":9,"Result":[)" + r1 + "," + r2 + "]}", 2},
        {"more than sent", R"({"Num":3,"LastChange":9,"Result":[)" + r1 + "," + r2 + "," + r3 + "]}", 2},
        {"a count above the list", R"({"Num":9,"LastChange":9,"Result":[)" + r1 + "]}", 1},
        {"a count below the list", R"({"Num":1,"LastChange":9,"Result":[)" + r1 + "," + r2 + "]}", 1},
    };
    for (const Row &row : kRows) {
        for (bool bCreate : {true, false}) {
            reply(row.strReply);
            ZRBatchWndItem items[2] = {};
            items[0].udwReqSeq = 21;
            items[1].udwReqSeq = 22;
            ZRBatchWndInfo info{0, 2, items};
            ZRWndResultInfo results[3] = {{0, 0, 0}, {0, 0, 0}, {99, 99, 99}};
            ZRBatchWndResult result{0, 0, results};
            ASSERT_TRUE(bCreate ? KORVAL_ZR_CreateBatchWnd(lpUserID, 10, 3, &info, &result)
                                : KORVAL_ZR_ModifyBatchWnd(lpUserID, 3, &info, &result))
                << row.pszName;
            EXPECT_EQ(result.udwNum, row.udwWritten) << row.pszName << (bCreate ? " create" : " modify");
            EXPECT_EQ(result.udwLastChange, 9u);
            EXPECT_EQ(results[0].udwReqSeq, 21u);
            EXPECT_EQ(results[0].udwID, bCreate ? 31u : 0u) << "the modify writes no ID";
            EXPECT_EQ(results[1].udwResultCode, row.udwWritten >= 2 ? 60202u : 0u) << row.pszName;
            EXPECT_EQ(results[2].udwReqSeq, 99u) << "never past the windows sent";
        }
    }

    // Without results: the create reports it (11), the modify succeeds;
    // neither claims a result.
    reply(R"({"Num":2,"LastChange":9})");
    ZRBatchWndItem item{};
    ZRBatchWndInfo info{0, 1, &item};
    ZRWndResultInfo one{};
    ZRBatchWndResult result{5, 0, &one};
    EXPECT_FALSE(KORVAL_ZR_CreateBatchWnd(lpUserID, 10, 3, &info, &result));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(result.udwNum, 0u);
    result.udwNum = 5;
    EXPECT_TRUE(KORVAL_ZR_ModifyBatchWnd(lpUserID, 3, &info, &result));
    EXPECT_EQ(result.udwNum, 0u);
    // No result array: nothing written, nothing claimed.
    reply(R"({"Num":1,"Result":[{"ReqSeq":1,"ResultCode":0,"ID":4}]})");
    result = {5, 0, nullptr};
    EXPECT_TRUE(KORVAL_ZR_CreateBatchWnd(lpUserID, 10, 3, &info, &result));
    EXPECT_EQ(result.udwNum, 0u);
}

// Counts without arrays, null records and time-outs out of range change
// nothing on the device.
TEST_F(WindowGoldenTest, RefusedBeforeAnyRequest)
{
    reply("{}");
    ZRBatchWndInfo noItems{0, 2, nullptr};
    ZRWndResultInfo results[2] = {};
    ZRBatchWndResult result{0, 0, results};
    ZRWndIndexList noIndex{2, 0, nullptr};
    ZRIDResultList noIDs{3, nullptr};
    ZRIDResultList negative{-1, nullptr};
    ZRBatchWndItem item{};
    ZRBatchWndInfo one{0, 1, &item};
    ZRWndResultInfo entry{};
    ZRWndIndexList oneIndex{1, 0, &entry};
    const std::vector<std::pair<const char *, std::function<BOOL()>>> kRows = {
        {"batch create without windows", [&] { return KORVAL_ZR_CreateBatchWnd(lpUserID, 30, 3, &noItems, &result); }},
        {"batch modify without windows", [&] { return KORVAL_ZR_ModifyBatchWnd(lpUserID, 3, &noItems, &result); }},
        {"batch delete without windows", [&] { return KORVAL_ZR_DeleteBatchWnd(lpUserID, 30, 3, &noIndex); }},
        {"ID-list delete without IDs", [&] { return KORVAL_ZR_DeleteWndInfo(lpUserID, 3, &noIDs); }},
        {"ID-list delete with a negative count", [&] { return KORVAL_ZR_DeleteWndInfo(lpUserID, 3, &negative); }},
        {"time-out 9", [&] { return KORVAL_ZR_CreateBatchWnd(lpUserID, 9, 3, &one, &result); }},
        {"time-out 61", [&] { return KORVAL_ZR_CreateBatchWnd(lpUserID, 61, 3, &one, &result); }},
        {"time-out negative", [&] { return KORVAL_ZR_DeleteBatchWnd(lpUserID, -30, 3, &oneIndex); }},
        {"time-out 0", [&] { return KORVAL_ZR_DeleteBatchWnd(lpUserID, 0, 3, &oneIndex); }},
        {"no result record", [&] { return KORVAL_ZR_CreateBatchWnd(lpUserID, 30, 3, &one, nullptr); }},
        {"no window", [&] { return KORVAL_ZR_GetWnd(lpUserID, 3, nullptr); }},
        {"no counter", [&] { return KORVAL_ZR_DeleteWnd(lpUserID, 3, 7, nullptr); }},
        {"no window index", [&] { return KORVAL_ZR_SetScreenLayer(lpUserID, nullptr, 1); }},
        {"no layout",
         [&] {
             ZRWndIndex idx{2, 5};
             return KORVAL_ZR_SetScreenLayout(lpUserID, &idx, nullptr);
         }},
        {"no mode record for the V30 zoom",
         [&] {
             ZRScreenZoomInfo zoom{};
             return KORVAL_ZR_ZoomScreen_V30(lpUserID, 3, 5, &zoom, nullptr);
         }},
        {"no count for the decode list", [&] { return KORVAL_ZR_FindDecodeInfoList(lpUserID, nullptr) != nullptr; }},
    };
    for (const auto &row : kRows) {
        EXPECT_FALSE(row.second()) << row.first;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << row.first;
        EXPECT_EQ(sent(), "") << row.first;
    }
    // The bounds themselves pass.
    for (INT32 dwTimeOut : {10, 60}) {
        EXPECT_TRUE(KORVAL_ZR_DeleteBatchWnd(lpUserID, dwTimeOut, 3, &oneIndex)) << dwTimeOut;
    }
    EXPECT_EQ(server.requests().size() >= 2, true);
}

// The two timed batches wait as long as the caller allows, not the normal
// receive time-out (one second here); the batch modify has no time-out of
// its own.
TEST_F(WindowGoldenTest, BatchesWaitTheCallersTimeOut)
{
    struct RestoreTimeOuts {
        ~RestoreTimeOuts() { ns_Velkit::CHttp::setTimeOut(ns_Velkit::CHttp::kDefaultTimeOut, ns_Velkit::CHttp::kDefaultFileTimeOut); }
    } restore;
    ns_Velkit::CHttp::setTimeOut(1, ns_Velkit::CHttp::kDefaultFileTimeOut);
    const std::string strBatch = kBatch;
    const std::string strReply = R"({"Num":0,"LastChange":3,"Result":[]})";
    answer("POST", strBatch, devsim::Reply::envelope(0, strReply).delay(2000));
    answer("DELETE", strBatch, devsim::Reply::envelope(0, strReply).delay(2000));
    answer("PUT", strBatch, devsim::Reply::envelope(0, strReply).delay(2000));
    ZRBatchWndItem item{};
    ZRBatchWndInfo info{0, 1, &item};
    ZRWndResultInfo one{};
    ZRBatchWndResult result{0, 0, &one};
    EXPECT_TRUE(KORVAL_ZR_CreateBatchWnd(lpUserID, 10, 3, &info, &result)) << KORVAL_GetLastError();
    ZRWndIndexList list{1, 0, &one};
    EXPECT_TRUE(KORVAL_ZR_DeleteBatchWnd(lpUserID, 10, 3, &list)) << KORVAL_GetLastError();
    EXPECT_EQ(list.udwLastChange, 3u);
    EXPECT_FALSE(KORVAL_ZR_ModifyBatchWnd(lpUserID, 3, &info, &result));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT);
}

}  // namespace

}  // namespace zr_test
