// TV walls in both generations through the exports: the bodies and paths
// the device receives, round trips against the simulated wall controller,
// the caller's tables of the second generation, the format checks, and when
// a change goes on to the older "Manage" requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "devsim.h"
#include "display/ovra_walls.h"
#include "src/ovra/request/ovra_manager.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using WallGoldenTest = WallControllerTest;

// The display-format table as data: every code both ways, and the codes
// that have no row.
TEST(ZRFormatTable, NamesAndCodes)
{
    const std::vector<std::pair<uint32_t, const char *>> kRows = {
        {2, "1280x720@24"},   {3, "1280x720@25"},   {4, "1280x720@30"},   {5, "1280x720@50"},
        {6, "1280x720@60"},   {10, "1920x1080@24"}, {11, "1920x1080@25"}, {12, "1920x1080@30"},
        {13, "1920x1080@50"}, {14, "1920x1080@60"}, {15, "1024x768@60"},  {16, "1280x1024@60"},
        {17, "1600x1200@60"}, {19, "1366x768@60"},  {20, "1440x900@60"},  {21, "3840x2160@30"},
        {22, "3840x2160@60"}, {23, "1920x1200@60"}, {24, "7680x4320@30"}, {25, "7680x4320@60"},
        {26, "5120x2880@30"}, {27, "5120x2880@60"}, {28, "5760x3240@30"}, {29, "5760x3240@60"},
    };
    // Each row is checked both ways, so a code and its name must stay a matched pair: 14 gives
    // "1920x1080@60" and that name gives 14 again.
    for (const auto &row : kRows) {
        char szName[32] = {};
        uint32_t udwCode = 0;
        EXPECT_EQ(ns_Velkit::ZRFormat_itoa(row.first, szName), 1);
        EXPECT_STREQ(szName, row.second);
        EXPECT_EQ(ns_Velkit::ZRFormat_atoi(row.second, udwCode), 1);
        EXPECT_EQ(udwCode, row.first);
    }
    // These codes fall in the gaps of the table (7 to 9 and 18) or outside its ends. The buffer is
    // filled beforehand, so a lookup that cleared it on failure would show up as well as one that
    // wrote a name.
    for (uint32_t udwCode : {0u, 1u, 7u, 8u, 9u, 18u, 30u, 100u, 255u}) {
        char szName[32] = "kept";
        EXPECT_EQ(ns_Velkit::ZRFormat_itoa(udwCode, szName), 0) << udwCode;
        EXPECT_STREQ(szName, "kept");
    }
    uint32_t udwCode = 0;
    EXPECT_EQ(ns_Velkit::ZRFormat_atoi("1920X1080@60", udwCode), 0);  // exact names only
    // The two directions fail differently: an unknown code leaves the name buffer alone, but an
    // unknown name overwrites the code with 255. As 255 has no row either, it cannot be turned
    // back into a name by mistake.
    EXPECT_EQ(udwCode, 255u);
}

TEST_F(WallGoldenTest, CreateBodyOfBothGenerations)
{
    // The three values in this reply are the ones looked for at the end of the call: ID and
    // OrderNo go into the caller's record, LastChange into the separate counter.
    reply(R"({"ID":31,"OrderNo":5,"LastChange":77})");
    ZRTVWallCfg stCfg = sampleWall("Hall");
    std::snprintf(stCfg.szTVWallCode, sizeof(stCfg.szTVWallCode), "hall-1");
    // With this flag at 1 the body carries the AdvancedParameters object, timing fields left at 0
    // included. The second-generation body further down has the flag at 0 and no such object.
    stCfg.udwAdvancedParametersEffect = 1;
    stCfg.udwHorizontalTotalPixets = 2200;
    stCfg.udwVerticalSyncPolarity = 1;
    stCfg.stLEDResolution = {640, 480};
    stCfg.udwSpecialFormatNum = 1;
    // Screen 4 gets code 22 and an empty name. The body must say "3840x2160@60", so the name sent
    // is derived from the code and not taken from the record.
    stCfg.astSpecialFormats[0] = {4, 22, {}};
    stCfg.udwSpecialLEDResolutionNum = 1;
    stCfg.astSpecialLEDResolution[0].udwScreenID = 2;
    stCfg.astSpecialLEDResolution[0].udwWidth = 320;
    stCfg.udwVideoOutInfoNum = 1;
    stCfg.astVideoOutInfos[0].udwScreenID = 1;
    stCfg.astVideoOutInfos[0].udwVideoOutID = 9;
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    // The body is compared as one string, so the order of the keys counts, and so does the lack of
    // a key: the first generation sends no KVMEnabled.
    EXPECT_EQ(sent(),
              R"(POST /OVRA/V1.0/System/Displayer/TVWalls {"ID":0,"TVWallCode":"hall-1","Name":"Hall","OrderNo":0,)"
              R"("RowScreenNum":2,"ColumnScreenNum":3,"Format":"1920x1080@60","AdvancedParametersEffect":1,)"
              R"("AdvancedParameters":{"HorizontalTotalPixets":2200,"HorizontalSyncFrontier":0,"HorizontalSyncWidth":0,)"
              R"("HorizontalSyncPolarity":0,"VerticalTotalPixets":0,"VerticalSyncFrontier":0,"VerticalSyncWidth":0,)"
              R"("VerticalSyncPolarity":1},"LEDResolution":{"Width":640,"Height":480},)"
              R"("SpecialFormats":[{"ScreenID":4,"Format":"3840x2160@60"}],)"
              R"("SpecialLEDResolution":[{"ScreenID":2,"Width":320,"Height":0}],)"
              R"("VideoOutInfos":[{"ScreenID":1,"VideoOutID":9}]})");
    // The record went out with ID 0 and comes back with the 31 of the reply, so the caller can
    // address the new wall through the same record.
    EXPECT_EQ(stCfg.udwID, 31u);
    EXPECT_EQ(stCfg.udwOrderNo, 5u);
    EXPECT_EQ(udwLastChange, 77u);

    // Custom timing in the second generation: the caller's names go as they are.
    reply("{}");
    // Code 100 has no row in the format table, so a lookup would fail here. The call passes
    // because the second generation sends the string beside the code.
    ZRTVWallSpecialFormat stSpec{1, 100, "2048x1080@48"};
    ZRTVWallCfg_V30 stV30{};
    std::snprintf(stV30.szName, sizeof(stV30.szName), "LED");
    std::snprintf(stV30.szFormat, sizeof(stV30.szFormat), "2048x1080@48");
    stV30.udwFormat = 100;
    stV30.udwKVMEnabled = 1;
    stV30.udwSpecialFormatNum = 1;
    // The second generation points to the caller's array where the first embeds one, so stSpec has
    // to outlive the call. The tables left at count 0 with a null pointer are sent as empty
    // arrays.
    stV30.pstSpecialFormats = &stSpec;
    udwLastChange = 12;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg_V30(lpUserID, &stV30, &udwLastChange));
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/System/Displayer/TVWalls {"ID":0,"TVWallCode":"","Name":"LED","OrderNo":0,)"
                      R"("KVMEnabled":1,"RowScreenNum":0,"ColumnScreenNum":0,"Format":"2048x1080@48",)"
                      R"("AdvancedParametersEffect":0,"LEDResolution":{"Width":0,"Height":0},)"
                      R"("SpecialFormats":[{"ScreenID":1,"Format":"2048x1080@48"}],"SpecialLEDResolution":[],)"
                      R"("VideoOutInfos":[]})");
    EXPECT_EQ(udwLastChange, 12u) << "a reply without LastChange leaves the counter";
}

// Format codes the table lacks, and counts the record cannot hold, are
// refused before anything is sent; the names written so far stay.
TEST_F(WallGoldenTest, RefusedBeforeAnyRequest)
{
    UINT32 udwLastChange = 0;
    // The second argument is the format code. 100 is refused here, although the second generation
    // accepts it along with a name of the caller's own.
    ZRTVWallCfg stCfg = sampleWall("A", 100);
    EXPECT_FALSE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    stCfg = sampleWall("A");
    // The entries are translated in order: 2 and 29 have names, 1 has none and stops the call. The
    // name for 29 is already in the record by then, which the last check of this case relies on.
    stCfg.udwSpecialFormatNum = 3;
    stCfg.astSpecialFormats[0].udwFormat = 2;
    stCfg.astSpecialFormats[1].udwFormat = 29;
    stCfg.astSpecialFormats[2].udwFormat = 1;
    EXPECT_FALSE(KORVAL_ZR_ModifyTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_STREQ(stCfg.astSpecialFormats[1].szFormat, "5760x3240@60");

    stCfg = sampleWall("A");
    stCfg.udwSpecialFormatNum = 257;
    EXPECT_FALSE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    // Code 14 is in the table, which leaves the count of 2 with a null array as the reason for the
    // refusal.
    ZRTVWallCfg_V30 stV30{};
    stV30.udwFormat = 14;
    stV30.udwVideoOutInfoNum = 2;  // and no array
    EXPECT_FALSE(KORVAL_ZR_CreateTVWallCfg_V30(lpUserID, &stV30, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    stV30.udwVideoOutInfoNum = 0;
    EXPECT_FALSE(KORVAL_ZR_GetTVWallCfg_V30(lpUserID, 1, nullptr));
    EXPECT_FALSE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // One check at the end is enough: a request sent by one of the refused calls above would make
    // this text non-empty.
    EXPECT_EQ(sent(), "");
}

// A wall code addresses the wall in place of its ID, percent-encoded so it
// names no other resource.
TEST_F(WallGoldenTest, WallPathsByCodeOrID)
{
    // A single reply answers all four requests below.
    reply(R"({"Format":"1920x1080@60"})");
    UINT32 udwLastChange = 0;
    ZRTVWallCfg stCfg = sampleWall("A");
    // The record is input as well as output for the read: the code set here goes into the path,
    // and the ID 7 passed beside it does not appear.
    std::snprintf(stCfg.szTVWallCode, sizeof(stCfg.szTVWallCode), "wall-A");
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg(lpUserID, 7, &stCfg));
    // Dots and slashes are encoded too, so "../" becomes "%2E%2E%2F" and stays within one path
    // segment instead of climbing to the parent. "?" becomes "%3F" and starts no query.
    std::snprintf(stCfg.szTVWallCode, sizeof(stCfg.szTVWallCode), "../x?y=1 /");
    ASSERT_TRUE(KORVAL_ZR_ModifyTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    // The zeroed record has an empty wall code, so the path falls back to the ID 7.
    ZRTVWallCfg_V30 stV30{};
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg_V30(lpUserID, 7, &stV30));
    ASSERT_TRUE(KORVAL_ZR_DeleteTVWallCfg(lpUserID, 8, &udwLastChange));
    // Only method and path are compared here; the bodies are covered by the create test.
    EXPECT_EQ(requestLines(), (std::vector<std::string>{
                                  "GET /OVRA/V1.0/System/Displayer/TVWalls/wall-A",
                                  "PUT /OVRA/V1.0/System/Displayer/TVWalls/%2E%2E%2Fx%3Fy%3D1%20%2F",
                                  "GET /OVRA/V1.0/System/Displayer/TVWalls/7",
                                  "DELETE /OVRA/V1.0/System/Displayer/TVWalls/8",
                              }));
}

}  // namespace

}  // namespace zr_test
