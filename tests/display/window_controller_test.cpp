// Windows against the simulated wall controller: made in both generations
// and in batches, listed, read, changed through both families of setters,
// deleted; the decode state of every pane; screen and power settings by
// wall code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

class WindowControllerTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepWalls();
        ZRTVWallCfg stWall = sampleWall("Hall");
        std::snprintf(stWall.szTVWallCode, sizeof(stWall.szTVWallCode), "hall/1");
        UINT32 udwLast = 0;
        ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stWall, &udwLast));
        wall = stWall.udwID;
    }

    ZRWndInfo newWindow(const char *pszName, UINT32 udwPanes)
    {
        ZRWndInfo w{};
        std::snprintf(w.szName, sizeof(w.szName), "%s", pszName);
        w.udwPaneInfoNum = udwPanes;
        w.udwBottomRightX = 960;
        w.udwBottomRightY = 540;
        return w;
    }

    UINT32 wall = 0;
};

TEST_F(WindowControllerTest, WindowsInBothGenerations)
{
    UINT32 udwLast = 0;
    ZRWndInfo a = newWindow("A", 4);
    ASSERT_TRUE(KORVAL_ZR_CreateWndInfo(lpUserID, wall, &a));
    ASSERT_NE(a.udwID, 0u);
    ZRWndInfo b = newWindow("B", 1);
    ASSERT_TRUE(KORVAL_ZR_CreateWnd(lpUserID, wall, &b, &udwLast));
    ASSERT_NE(b.udwID, a.udwID);
    const UINT32 udwAfterCreate = udwLast;

    // Second-generation list: every window with its panes.
    void *hFind = KORVAL_ZR_FindWndInfoList(lpUserID, wall);
    ASSERT_NE(hFind, nullptr);
    ZRWndInfo w{};
    ASSERT_TRUE(KORVAL_ZR_FindNextWndInfo(hFind, &w));
    EXPECT_EQ(w.udwID, a.udwID);
    EXPECT_STREQ(w.szName, "A");
    EXPECT_EQ(w.udwPaneInfoNum, 4u);
    EXPECT_EQ(w.astPanes[3].udwPaneID, 3u);
    EXPECT_EQ(w.astPanes[3].dwVideoInChannelID, -1);
    ASSERT_TRUE(KORVAL_ZR_FindNextWndInfo(hFind, &w));
    EXPECT_EQ(w.udwID, b.udwID);
    EXPECT_FALSE(KORVAL_ZR_FindNextWndInfo(hFind, &w));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_ZR_FindCloseWndInfo(hFind));

    // Modify by mask: only the layer changes.
    ZRWndInfo change = a;
    change.udwLayer = 6;
    std::snprintf(change.szName, sizeof(change.szName), "not sent");
    change.udwModifyMask = KORVAL_ZR_WND_LAYER;
    ASSERT_TRUE(KORVAL_ZR_ModifyWnd(lpUserID, wall, &change, &udwLast));
    EXPECT_GT(udwLast, udwAfterCreate);
    ZRWndInfo read{};
    read.udwID = a.udwID;
    ASSERT_TRUE(KORVAL_ZR_GetWnd(lpUserID, wall, &read));
    EXPECT_EQ(read.udwLayer, 6u);
    EXPECT_STREQ(read.szName, "A");

    // The older settings land on the same window.
    ZRWndIndex idx{wall, a.udwID};
    ZRScreenLayout layout{0, 0, 1920, 1080};
    ASSERT_TRUE(KORVAL_ZR_SetScreenMode(lpUserID, &idx, -1));
    ASSERT_TRUE(KORVAL_ZR_SetScreenStatus(lpUserID, &idx, 1));
    ASSERT_TRUE(KORVAL_ZR_SetScreenTransparency(lpUserID, &idx, 40));
    ASSERT_TRUE(KORVAL_ZR_SetScreenLayout(lpUserID, &idx, &layout));
    ASSERT_TRUE(KORVAL_ZR_GetWndInfo(lpUserID, wall, &read));
    EXPECT_EQ(read.udwSplitScreenMod, 4294967295u);
    EXPECT_EQ(read.udwStatus, 1u);
    EXPECT_EQ(read.udwTransparency, 40u);
    EXPECT_EQ(read.udwBottomRightX, 1920u);
    ZRWndIndex missing{wall, 999};
    EXPECT_FALSE(KORVAL_ZR_SetScreenLayer(lpUserID, &missing, 1));
    EXPECT_EQ(KORVAL_GetLastError(), 60202u);

    // Delete one, then the other by ID list with a result per ID.
    ASSERT_TRUE(KORVAL_ZR_DeleteWnd(lpUserID, wall, b.udwID, &udwLast));
    ZRIDResult ids[2] = {{a.udwID, 9, {}}, {b.udwID, 9, {}}};
    ZRIDResultList list{2, ids};
    ASSERT_TRUE(KORVAL_ZR_DeleteWndInfo(lpUserID, wall, &list));
    EXPECT_EQ(ids[0].dwResultCode, 0);
    EXPECT_EQ(ids[1].dwResultCode, 60202);
    EXPECT_EQ(KORVAL_ZR_FindWndList(lpUserID, wall), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
}

TEST_F(WindowControllerTest, BatchesMatchedBySequenceNumbers)
{
    ZRBatchWndItem items[3] = {};
    for (UINT32 i = 0; i < 3; ++i) {
        items[i].udwReqSeq = 100 + i;
        items[i].stWndInfo = newWindow("batch", 1);
    }
    ZRBatchWndInfo info{0, 3, items};
    ZRWndResultInfo results[3] = {};
    ZRBatchWndResult result{0, 0, results};
    ASSERT_TRUE(KORVAL_ZR_CreateBatchWnd(lpUserID, 30, wall, &info, &result));
    ASSERT_EQ(result.udwNum, 3u);
    EXPECT_NE(result.udwLastChange, 0u);
    for (UINT32 i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i].udwReqSeq, 100 + i);
        EXPECT_EQ(results[i].udwResultCode, 0u);
        items[i].stWndInfo.udwID = results[i].udwID;
    }

    // First-generation list: the reduced records.
    void *hFind = KORVAL_ZR_FindWndList(lpUserID, wall);
    ASSERT_NE(hFind, nullptr);
    ZRWndInfo w{};
    UINT32 udwSeen = 0;
    while (KORVAL_ZR_FindNextWnd(hFind, &w)) {
        EXPECT_STREQ(w.szName, "batch");
        ++udwSeen;
    }
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(udwSeen, 3u);
    EXPECT_TRUE(KORVAL_ZR_FindCloseWnd(hFind));

    // Modify two, one of them gone meanwhile.
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_DeleteWnd(lpUserID, wall, results[2].udwID, &udwLast));
    items[0].stWndInfo.udwTransparency = 70;
    ZRBatchWndInfo change{1, 2, &items[1]};
    items[1].stWndInfo.udwTransparency = 70;
    ZRWndResultInfo modified[2] = {};
    ZRBatchWndResult modResult{0, 0, modified};
    ASSERT_TRUE(KORVAL_ZR_ModifyBatchWnd(lpUserID, wall, &change, &modResult));
    ASSERT_EQ(modResult.udwNum, 2u);
    EXPECT_EQ(modified[0].udwReqSeq, 101u);
    EXPECT_EQ(modified[0].udwResultCode, 0u);
    EXPECT_EQ(modified[1].udwReqSeq, 102u);
    EXPECT_EQ(modified[1].udwResultCode, 60202u);
    ZRWndInfo read{};
    read.udwID = results[1].udwID;
    ASSERT_TRUE(KORVAL_ZR_GetWndInfo(lpUserID, wall, &read));
    EXPECT_EQ(read.udwTransparency, 70u);

    // Delete the rest in a batch.
    ZRWndResultInfo gone[2] = {{1, 0, results[0].udwID}, {2, 0, results[1].udwID}};
    ZRWndIndexList del{2, 0, gone};
    ASSERT_TRUE(KORVAL_ZR_DeleteBatchWnd(lpUserID, 60, wall, &del));
    EXPECT_GT(del.udwLastChange, modResult.udwLastChange);
    EXPECT_EQ(KORVAL_ZR_FindWndList(lpUserID, wall), nullptr);
}

TEST_F(WindowControllerTest, DecodeStateOfEveryPane)
{
    ZRWndInfo a = newWindow("A", 2);
    ZRWndInfo b = newWindow("B", 3);
    ASSERT_TRUE(KORVAL_ZR_CreateWndInfo(lpUserID, wall, &a));
    ASSERT_TRUE(KORVAL_ZR_CreateWndInfo(lpUserID, wall, &b));

    UINT32 udwNum = 0;
    void *hFind = KORVAL_ZR_FindDecodeInfoList(lpUserID, &udwNum);
    ASSERT_NE(hFind, nullptr);
    EXPECT_EQ(udwNum, 5u);
    ZRDecodeInfo d{};
    std::vector<std::string> cameras;
    while (KORVAL_ZR_FindNextDecodeInfo(hFind, &d)) {
        cameras.push_back(d.szCameraCode);
        EXPECT_STREQ(d.szTVWallCode, "hall/1");
        EXPECT_EQ(d.udwWidth, 1920u);
        EXPECT_EQ(d.fPacketDropRate, 0.25f) << "the controller sends some rates as text";
    }
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(cameras.size(), 5u);
    EXPECT_TRUE(KORVAL_ZR_FindCloseDecodeInfo(hFind));

    // One pane, its wall named by its code.
    ZRDecodeInfo one{};
    std::snprintf(one.szTVWallCode, sizeof(one.szTVWallCode), "hall/1");
    one.udwWindowID = b.udwID;
    one.udwSplitIndex = 2;
    ASSERT_TRUE(KORVAL_ZR_GetDecodeInfo(lpUserID, &one));
    EXPECT_EQ(one.udwTVWallID, wall);
    EXPECT_EQ(one.udwSplitIndex, 2u);
    EXPECT_EQ(one.udwDestPort, 20002u);
    one.udwSplitIndex = 3;
    EXPECT_FALSE(KORVAL_ZR_GetDecodeInfo(lpUserID, &one));
    EXPECT_EQ(KORVAL_GetLastError(), 60202u);

    // Without windows the controller reports no decode information.
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_DeleteWnd(lpUserID, wall, a.udwID, &udwLast));
    ASSERT_TRUE(KORVAL_ZR_DeleteWnd(lpUserID, wall, b.udwID, &udwLast));
    EXPECT_EQ(KORVAL_ZR_FindDecodeInfoList(lpUserID, &udwNum), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
}

TEST_F(WindowControllerTest, ScreenSettingsByCodeAndByID)
{
    ZRScreenCtrlParamInfo set{};
    std::snprintf(set.szTVWallCode, sizeof(set.szTVWallCode), "hall/1");
    set.udwControlType = 2;
    std::snprintf(set.szIPAddress, sizeof(set.szIPAddress), "192.0.2.9");
    set.udwPort = 4352;
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_SetSceenCtrlParam(lpUserID, 0, &set, &udwLast));
    EXPECT_NE(udwLast, 0u);
    ZRScreenCtrlParamInfo got{};
    ASSERT_TRUE(KORVAL_ZR_GetSceenCtrlParam(lpUserID, wall, &got)) << "the same wall by its ID";
    EXPECT_EQ(got.udwControlType, 2u);
    EXPECT_STREQ(got.szIPAddress, "192.0.2.9");
    EXPECT_EQ(got.udwPort, 4352u);

    ZRTimingSwitchPower timer{"hall/1", 1, 0, "07:00:00", "23:00:00"};
    ASSERT_TRUE(KORVAL_ZR_SetTimingSwitchPower(lpUserID, 0, &timer, &udwLast));
    ZRTimingSwitchPower back{};
    ASSERT_TRUE(KORVAL_ZR_GetTimingSwitchPower(lpUserID, wall, &back));
    EXPECT_EQ(back.udwPowerOnEnabled, 1u);
    EXPECT_STREQ(back.szPowerOffTime, "23:00:00");

    ZRManualSwitchPower manual{"hall/1", 1};
    EXPECT_TRUE(KORVAL_ZR_ManualSwitchPower(lpUserID, 0, &manual));
    ZRDelaySwitchPower delay{0, 30};
    EXPECT_TRUE(KORVAL_ZR_DelaySwitchPower(lpUserID, wall, &delay));
    EXPECT_TRUE(KORVAL_ZR_DelDelaySwitchPower(lpUserID, wall));
    EXPECT_TRUE(KORVAL_ZR_ModifyWndNameDisplay(lpUserID, wall, 1));
    // A wall the controller does not know.
    EXPECT_FALSE(KORVAL_ZR_DelDelaySwitchPower(lpUserID, wall + 100));
    EXPECT_EQ(KORVAL_GetLastError(), 60201u);
}

}  // namespace

}  // namespace zr_test
