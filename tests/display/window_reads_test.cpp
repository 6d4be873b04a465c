// Replies read into the caller's window, decode and screen records: pane
// counts, missing parts, lists of both generations, per-ID results, the
// decode-info reader, texts cut at their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using WindowReadTest = WallControllerTest;

std::string panes(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i == 0 ? "" : ",") + std::string(R"({"PaneID":)") + std::to_string(i) +
               R"(,"VideoInChannelID":"-3","StreamID":1,"SessionID":2,"TransMode":3,"SessionType":4})";
    }
    return "[" + out + "]";
}

const char kArea[] = R"("Area":{"TopLeft":{"X":1,"Y":2},"BotRight":{"X":3,"Y":4}})";

std::string window(const std::string &strExtra)
{
    return std::string(R"({"ID":7,"Name":"W","PaneInfoNum":9,)") + kArea + (strExtra.empty() ? "" : ",") + strExtra +
           "}";
}

TEST_F(WindowReadTest, OneWindowRows)
{
    struct Row {
        const char *pszName;
        std::string strReply;
        bool bOk;
        UINT32 udwPanes;
    };
    const std::vector<Row> kRows = {
        {"70 panes give 64", window("\"PaneInfoList\":" + panes(70)), true, 64},
        {"two panes", window("\"PaneInfoList\":" + panes(2)), true, 2},
        {"no pane list claims no panes", window(""), true, 0},
        {"an empty pane list", window("\"PaneInfoList\":[]"), true, 0},
        {"a null pane", window(R"("PaneInfoList":[{"PaneID":1},null])"), false, 1},
        {"no area", R"({"ID":7,"PaneInfoList":[]})", false, 7777},
        {"no top left", R"({"ID":7,"Area":{"BotRight":{"X":3,"Y":4}}})", false, 7777},
        {"no bottom right", R"({"ID":7,"Area":{"TopLeft":{"X":3,"Y":4}}})", false, 7777},
    };
    for (const Row &row : kRows) {
        reply(row.strReply);
        ZRWndInfo w{};
        w.udwID = 7;
        w.udwPaneInfoNum = 7777;
        EXPECT_EQ(KORVAL_ZR_GetWndInfo(lpUserID, 3, &w), row.bOk ? TRUE : FALSE) << row.pszName;
        if (!row.bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE) << row.pszName;
        }
        EXPECT_EQ(w.udwPaneInfoNum, row.udwPanes) << row.pszName;
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/Windows/7") << row.pszName;
    }

    // Every field, the signed channel from text or number, the name cut.
    reply(std::string(R"({"ID":8,"Name":")") + std::string(300, 'n') +
          R"(","Status":1,"WindowType":2,"DecodeChlID":3,"SplitScreenMod":4,"Layer":5,"Transparency":6,)"
          R"("ZoomType":7,"ScaleStatus":8,"SplitIndex":9,"SchemeResID":10,"SeqStatus":11,)" +
          kArea + R"(,"PaneInfoList":[{"PaneID":5,"VideoInChannelID":-2},{"VideoInChannelID":"17"}]})");
    ZRWndInfo w{};
    w.udwID = 8;
    ASSERT_TRUE(KORVAL_ZR_GetWnd(lpUserID, 3, &w));
    EXPECT_EQ(std::strlen(w.szName), 259u);
    EXPECT_EQ(w.udwStatus + w.udwWindowType + w.udwDecodeChlID + w.udwSplitScreenMod + w.udwLayer, 15u);
    EXPECT_EQ(w.udwTransparency + w.udwZoomType + w.udwScaleStatus + w.udwSplitIndex, 30u);
    EXPECT_EQ(w.udwSchemeResID + w.udwSeqStatus, 21u);
    EXPECT_EQ(w.udwTopLeftX + w.udwTopLeftY + w.udwBottomRightX + w.udwBottomRightY, 10u);
    EXPECT_EQ(w.udwPaneInfoNum, 2u);
    EXPECT_EQ(w.astPanes[0].udwPaneID, 5u);
    EXPECT_EQ(w.astPanes[0].dwVideoInChannelID, -2);
    EXPECT_EQ(w.astPanes[1].dwVideoInChannelID, 17);

    // A refused read leaves the record as it was.
    reply("{}", 60202);
    ZRWndInfo before = w;
    EXPECT_FALSE(KORVAL_ZR_GetWnd(lpUserID, 3, &w));
    EXPECT_EQ(KORVAL_GetLastError(), 60202u);
    EXPECT_EQ(std::memcmp(&before, &w, sizeof(w)), 0);
}

TEST_F(WindowReadTest, ListsOfBothGenerations)
{
    // First generation: an empty list is 11, a list without windows or an
    // entry without its area -1; Find gives no handle.
    const std::vector<std::pair<std::string, UINT32>> kFailing = {
        {R"({"Num":0,"SceneWindows":[]})", 11},
        {R"({"SceneWindows":[]})", 11},
        {R"({"Num":1})", static_cast<UINT32>(-1)},
        {R"({"Num":1,"SceneWindows":[{"ID":1,"Area":{"TopLeft":{}}}]})", static_cast<UINT32>(-1)},
    };
    for (const auto &row : kFailing) {
        reply(row.first);
        EXPECT_EQ(KORVAL_ZR_FindWndList(lpUserID, 3), nullptr) << row.first;
        EXPECT_EQ(KORVAL_GetLastError(), row.second) << row.first;
    }
    // Reduced records, in device order; the drain ends with 11.
    reply(std::string(R"({"Num":1,"SceneWindows":[{"ID":1,"Name":"a","Status":9,)") + kArea +
          R"(,"PaneInfoList":[{"PaneID":1}]},null,{"ID":2,"Layer":3,)" + kArea + "}]}");
    void *hFind = KORVAL_ZR_FindWndList(lpUserID, 3);
    ASSERT_NE(hFind, nullptr);
    ZRWndInfo w{};
    ASSERT_TRUE(KORVAL_ZR_FindNextWnd(hFind, &w));
    EXPECT_EQ(w.udwID, 1u);
    EXPECT_EQ(w.udwStatus, 0u) << "the first generation lists no status";
    EXPECT_EQ(w.udwPaneInfoNum, 0u);
    EXPECT_EQ(w.udwBottomRightY, 4u);
    ASSERT_TRUE(KORVAL_ZR_FindNextWnd(hFind, &w));
    EXPECT_EQ(w.udwLayer, 3u);
    EXPECT_FALSE(KORVAL_ZR_FindNextWnd(hFind, &w));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseWnd(hFind));

    // Second generation: "Num" 0 is an empty walk ending with 205; "Num"
    // beyond the array lists what is there; every window keeps its panes.
    reply(R"({"Num":0})");
    hFind = KORVAL_ZR_FindWndInfoList(lpUserID, 3);
    ASSERT_NE(hFind, nullptr);
    EXPECT_FALSE(KORVAL_ZR_FindNextWndInfo(hFind, &w));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_ZR_FindCloseWndInfo(hFind));

    std::string items;
    for (int i = 1; i <= 3; ++i) {
        items += (i == 1 ? "" : ",") + std::string(R"({"ID":)") + std::to_string(i) + "," + kArea +
                 R"(,"PaneInfoList":[{"PaneID":)" + std::to_string(i * 10) + R"(},{"PaneID":)" +
                 std::to_string(i * 10 + 1) + "}]}";
    }
    reply(R"({"Num":5,"SceneWindows":[)" + items + "]}");
    hFind = KORVAL_ZR_FindWndInfoList(lpUserID, 3);
    ASSERT_NE(hFind, nullptr);
    for (UINT32 i = 1; i <= 3; ++i) {
        ASSERT_TRUE(KORVAL_ZR_FindNextWndInfo(hFind, &w)) << i;
        EXPECT_EQ(w.udwID, i);
        EXPECT_EQ(w.udwPaneInfoNum, 2u);
        EXPECT_EQ(w.astPanes[0].udwPaneID, i * 10);
        EXPECT_EQ(w.astPanes[1].udwPaneID, i * 10 + 1);
    }
    EXPECT_FALSE(KORVAL_ZR_FindNextWndInfo(hFind, &w));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_ZR_FindCloseWndInfo(hFind));

    const std::vector<std::pair<std::string, UINT32>> kFailing2 = {
        {R"({"Num":2})", static_cast<UINT32>(-1)},
        {R"({"Num":1,"SceneWindows":[{"ID":1}]})", 204},
        {R"({"Num":1,"SceneWindows":[{"ID":1,"Area":{"TopLeft":{},"BotRight":{}},"PaneInfoList":[null]}]})", 204},
    };
    for (const auto &row : kFailing2) {
        reply(row.first);
        EXPECT_EQ(KORVAL_ZR_FindWndInfoList(lpUserID, 3), nullptr) << row.first;
        EXPECT_EQ(KORVAL_GetLastError(), row.second) << row.first;
    }
}

TEST_F(WindowReadTest, CreatedIDsAndCounters)
{
    // The second generation takes the new ID from the envelope, as a number
    // or a text, and reads no counter.
    for (const std::string &strID : {std::string("41"), std::string("\"42\"")}) {
        answer("POST", "/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/Windows", devsim::Reply::envelope(0, "{}", strID));
        ZRWndInfo w{};
        ASSERT_TRUE(KORVAL_ZR_CreateWndInfo(lpUserID, 3, &w));
        EXPECT_EQ(w.udwID, strID == "41" ? 41u : 42u);
    }
    // The first generation takes both from Data.
    reply(R"({"ID":43,"LastChange":12})");
    ZRWndInfo w{};
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateWnd(lpUserID, 3, &w, &udwLast));
    EXPECT_EQ(w.udwID, 43u);
    EXPECT_EQ(udwLast, 12u);
    // A reply without LastChange leaves the caller's counter.
    reply("{}");
    udwLast = 5;
    ASSERT_TRUE(KORVAL_ZR_DeleteWnd(lpUserID, 3, 43, &udwLast));
    EXPECT_EQ(udwLast, 5u);
    ZRTimingSwitchPower timer{};
    ASSERT_TRUE(KORVAL_ZR_SetTimingSwitchPower(lpUserID, 3, &timer, &udwLast));
    EXPECT_EQ(udwLast, 5u);
    ZRWndResultInfo entry{1, 0, 43};
    ZRWndIndexList list{1, 6, &entry};
    ASSERT_TRUE(KORVAL_ZR_DeleteBatchWnd(lpUserID, 20, 3, &list));
    EXPECT_EQ(list.udwLastChange, 6u);
    reply(R"({"LastChange":13})");
    ASSERT_TRUE(KORVAL_ZR_DeleteBatchWnd(lpUserID, 20, 3, &list));
    EXPECT_EQ(list.udwLastChange, 13u);
    EXPECT_EQ(entry.udwResultCode, 0u) << "the batch delete writes no per-window result";

    // Zoom: the V30 form hands LastChange and ZoomMode over; a reply
    // without ZoomMode leaves it; the plain form succeeds without them.
    reply(R"({"LastChange":14,"ZoomMode":2})");
    ZRScreenZoomInfo zoom{1, 1, 0};
    ZRScreenModeInfo mode{0, 9};
    ASSERT_TRUE(KORVAL_ZR_ZoomScreen_V30(lpUserID, 3, 5, &zoom, &mode));
    EXPECT_EQ(mode.udwLastChange, 14u);
    EXPECT_EQ(mode.udwZoomMode, 2u);
    reply(R"({"LastChange":15})");
    ASSERT_TRUE(KORVAL_ZR_ZoomScreen_V30(lpUserID, 3, 5, &zoom, &mode));
    EXPECT_EQ(mode.udwLastChange, 15u);
    EXPECT_EQ(mode.udwZoomMode, 2u);
    EXPECT_TRUE(KORVAL_ZR_ZoomScreen(lpUserID, 3, 5, &zoom));
}

TEST_F(WindowReadTest, ResultsPerID)
{
    ZRIDResult ids[3] = {{1, 77, {}}, {2, 77, {}}, {3, 77, {}}};
    ZRIDResultList list{3, ids};
    reply(R"({"Result":[{"ResultCode":0},{"ResultCode":-5}]})");
    ASSERT_TRUE(KORVAL_ZR_DeleteWndInfo(lpUserID, 3, &list));
    EXPECT_EQ(ids[0].dwResultCode, 0);
    EXPECT_EQ(ids[1].dwResultCode, -5);
    EXPECT_EQ(ids[2].dwResultCode, 77) << "no result for the third";
    reply(R"({"Result":[{"ResultCode":1},{},{"ResultCode":2},{"ResultCode":3}]})");
    ASSERT_TRUE(KORVAL_ZR_DeleteWndInfo(lpUserID, 3, &list));
    EXPECT_EQ(ids[0].dwResultCode, 1);
    EXPECT_EQ(ids[1].dwResultCode, -5) << "an item without a code leaves its entry";
    EXPECT_EQ(ids[2].dwResultCode, 2);
    reply("{}");
    EXPECT_FALSE(KORVAL_ZR_DeleteWndInfo(lpUserID, 3, &list));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
}

std::string decodeItem(int pane, const std::string &strRate, bool bResolution = true)
{
    return std::string(R"({"TVWallID":3,"TVWallCode":")") + std::string(80, 'c') + R"(","WindowID":5,"SplitIndex":)" +
           std::to_string(pane) + R"(,"CameraCode":"cam","Transport":"RTP/TCP over a long name",)" +
           (bResolution ? R"("Resolution":{"Width":1920,"Height":1080},)" : "") +
           R"("FrameRate":25,"VideoEncodeType":"H.265 main","AudioEncodeType":"G.711","PacketDropRate":)" + strRate +
           R"(,"PacketDropCnt":3,"TotalPacketNum":1200})";
}

TEST_F(WindowReadTest, DecodeInfoRows)
{
    // The count handed back names the records listed.
    struct Row {
        const char *pszName;
        std::string strReply;
        bool bHandle;
        UINT32 udwCode;
        UINT32 udwCount;
    };
    const std::string i0 = decodeItem(0, "0.25"), i1 = decodeItem(1, "\"0.25\""), i2 = decodeItem(2, "1");
    const std::vector<Row> kRows = {
        {"Num 5 with 3 items", R"({"Num":5,"DecodeInfoList":[)" + i0 + "," + i1 + "," + i2 + "]}", true, 0, 3},
        {"Num 2 with 3 items", R"({"Num":2,"DecodeInfoList":[)" + i0 + "," + i1 + "," + i2 + "]}", true, 0, 2},
        {"Num 0", R"({"Num":0,"DecodeInfoList":[)" + i0 + "]}", false, 205, 0},
        {"no list", R"({"Num":1})", false, 204, 0},
        {"an item without Resolution",
         R"({"Num":2,"DecodeInfoList":[)" + i0 + "," + decodeItem(1, "0", false) + "]}", false, 204, 2},
    };
    for (const Row &row : kRows) {
        reply(row.strReply);
        UINT32 udwNum = 99;
        void *hFind = KORVAL_ZR_FindDecodeInfoList(lpUserID, &udwNum);
        EXPECT_EQ(hFind != nullptr, row.bHandle) << row.pszName;
        EXPECT_EQ(udwNum, row.udwCount) << row.pszName;
        if (hFind == nullptr) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwCode) << row.pszName;
            continue;
        }
        ZRDecodeInfo d{};
        for (UINT32 i = 0; i < row.udwCount; ++i) {
            ASSERT_TRUE(KORVAL_ZR_FindNextDecodeInfo(hFind, &d)) << row.pszName << " " << i;
            EXPECT_EQ(d.udwSplitIndex, i);
            EXPECT_EQ(d.fPacketDropRate, i == 2 ? 1.0f : 0.25f) << "a number and a text read alike";
        }
        EXPECT_FALSE(KORVAL_ZR_FindNextDecodeInfo(hFind, &d));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        EXPECT_TRUE(KORVAL_ZR_FindCloseDecodeInfo(hFind));
    }

    // One pane: texts cut inside their fields; no Resolution is 204 with
    // what came before it read.
    reply(decodeItem(4, "\"0.5\""));
    ZRDecodeInfo d{};
    ASSERT_TRUE(KORVAL_ZR_GetDecodeInfo(lpUserID, &d));
    EXPECT_EQ(std::strlen(d.szTVWallCode), 63u);
    EXPECT_STREQ(d.szTransport, "RTP/TCP over a ");
    EXPECT_STREQ(d.szVideoEncodeType, "H.265 m");
    EXPECT_EQ(d.udwWidth, 1920u);
    EXPECT_EQ(d.fPacketDropRate, 0.5f);
    reply(decodeItem(4, "0", false));
    ZRDecodeInfo e{};
    EXPECT_FALSE(KORVAL_ZR_GetDecodeInfo(lpUserID, &e));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
    EXPECT_STREQ(e.szCameraCode, "cam");
    EXPECT_EQ(e.udwFrameRate, 0u);
}

TEST_F(WindowReadTest, ScreenControlAndTimerReads)
{
    reply(R"({"ControlType":1,"AddressType":2,"IPAddress":"192.0.2.5","IPv6Address":"2001:db8::5",)"
          R"("DomainName":"wall.example","Port":4001,"ComID":2,"Protocol":3,"ProtocolCode":")" +
          std::string(200, 'p') + "\"}");
    ZRScreenCtrlParamInfo p{};
    ASSERT_TRUE(KORVAL_ZR_GetSceenCtrlParam(lpUserID, 3, &p));
    EXPECT_EQ(p.udwControlType + p.udwAddressType + p.udwComID + p.udwProtocol, 8u);
    EXPECT_STREQ(p.szIPv6Address, "2001:db8::5");
    EXPECT_EQ(p.udwPort, 4001u);
    EXPECT_EQ(std::strlen(p.szProtocolCode), 127u);

    // A 20-character time is cut to 15; missing keys leave their fields.
    reply(R"({"PowerOnEnabled":1,"PowerOnTime":"07:30:00.123456789AB"})");
    ZRTimingSwitchPower t{"", 7, 7, "", "kept"};
    ASSERT_TRUE(KORVAL_ZR_GetTimingSwitchPower(lpUserID, 3, &t));
    EXPECT_EQ(t.udwPowerOnEnabled, 1u);
    EXPECT_EQ(t.udwPowerOffEnabled, 7u);
    EXPECT_STREQ(t.szPowerOnTime, "07:30:00.123456");
    EXPECT_STREQ(t.szPowerOffTime, "kept");
}

}  // namespace

}  // namespace zr_test
