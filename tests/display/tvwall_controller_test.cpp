// TV walls against the simulated wall controller: round trips in both
// generations, the tables the second generation hands over, the format
// codes after a read, and when the older "Manage" requests serve instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "display/ovra_walls.h"
#include "zr_fixture.h"
#include "common/base/korval_errors.h"
#include "support/text_search.h"

namespace zr_test {

namespace {

// The wall requests the tests look for go to one of these two paths, the display path first and
// the Manage path as the fallback. A method and a space go in front and "/" with the wall ID
// behind, so both are kept without a trailing slash.
constexpr const char kDisplayWalls[] = "/OVRA/V1.0/System/Displayer/TVWalls";
constexpr const char kManageWalls[] = "/OVRA/V1.0/Manage/TVWalls";

// Compares whole lines of method, space and path. "PUT .../TVWalls" would not match "PUT
// .../TVWalls/1", so the caller has to spell out the ID.
bool sentTo(const std::vector<std::string> &lines, const std::string &strLine)
{
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

// Takes over the find handle: it reads to the end and closes it, so the caller must not use lpFind
// afterwards. The checks are EXPECT because a gtest ASSERT cannot be used in a function that
// returns a value.
std::vector<ZRTVWallCfg> drainWalls(LPVOID lpFind)
{
    std::vector<ZRTVWallCfg> walls;
    ZRTVWallCfg stCfg{};
    while (KORVAL_ZR_FindNextTVWallCfg(lpFind, &stCfg)) {
        walls.push_back(stCfg);
    }
    // Read directly after the failed find and before the close, so that it is the code that ended
    // the loop. Any other code would mean the list broke off early.
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseTVWallCfg(lpFind));
    return walls;
}

TEST_F(WallControllerTest, FirstGenerationRoundTrip)
{
    keepWalls();
    ZRTVWallCfg stCfg = sampleWall("Lobby");
    stCfg.udwSpecialFormatNum = 2;
    // Just the screen and the format code are given and the name stays empty. The read below
    // expects "1280x720@25" for code 3, so the name has to be derived from the code on the way.
    stCfg.astSpecialFormats[0] = {1, 22, {}};
    stCfg.astSpecialFormats[1] = {5, 3, {}};
    stCfg.udwVideoOutInfoNum = 1;
    stCfg.astVideoOutInfos[0].udwScreenID = 1;
    stCfg.astVideoOutInfos[0].udwVideoOutID = 17;
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    // The create writes the new wall's ID into the caller's struct. The modify further down relies
    // on this, since it sends the same struct and sets no ID itself.
    EXPECT_EQ(stCfg.udwID, 1u);
    EXPECT_EQ(udwLastChange, device->wallLastChange());

    LPVOID lpFind = KORVAL_ZR_FindTVWallCfgList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    std::vector<ZRTVWallCfg> walls = drainWalls(lpFind);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_STREQ(walls[0].szName, "Lobby");
    EXPECT_EQ(walls[0].udwFormat, 14u);
    ASSERT_EQ(walls[0].udwSpecialFormatNum, 2u);
    EXPECT_EQ(walls[0].astSpecialFormats[0].udwFormat, 22u);
    EXPECT_STREQ(walls[0].astSpecialFormats[1].szFormat, "1280x720@25");
    EXPECT_EQ(walls[0].astVideoOutInfos[0].udwVideoOutID, 17u);

    std::snprintf(stCfg.szName, sizeof(stCfg.szName), "Lobby East");
    ASSERT_TRUE(KORVAL_ZR_ModifyTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    ZRTVWallCfg stRead{};
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg(lpUserID, 1, &stRead));
    EXPECT_STREQ(stRead.szName, "Lobby East");
    EXPECT_EQ(stRead.astSpecialFormats[1].udwFormat, 3u);

    ASSERT_TRUE(KORVAL_ZR_DeleteTVWallCfg(lpUserID, 1, &udwLastChange));
    EXPECT_EQ(udwLastChange, device->wallLastChange());
    // Called for its side effect: it takes the lines recorded so far, so the exact comparison
    // below sees nothing but the list request.
    requestLines();
    // No walls: the list ends with 11, and the older list is not asked.
    EXPECT_EQ(KORVAL_ZR_FindTVWallCfgList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(requestLines(), (std::vector<std::string>{std::string("GET ") + kDisplayWalls}));
}

TEST_F(WallControllerTest, SecondGenerationTablesOfAnyLength)
{
    keepWalls();
    // 300 entries are more than the 256 a first generation wall holds, so the same wall shows both
    // the cut and the full hand-over.
    std::vector<ZRTVWallSpecialFormat> vecSpecs(300);
    for (uint32_t i = 0; i < vecSpecs.size(); ++i) {
        vecSpecs[i].udwScreenID = i;
        // Odd screens get 14 and even ones 6. The entries checked later, 255, 299 and 9, are all
        // odd and must read 14; a table shifted by one entry would show 6 there.
        vecSpecs[i].udwFormat = i % 2 ? 14 : 6;
    }
    ZRTVWallVideoOutInfo astOuts[2] = {{1, 41, {}}, {2, 42, {}}};
    ZRTVWallCfg_V30 stCfg{};
    std::snprintf(stCfg.szName, sizeof(stCfg.szName), "Big");
    stCfg.udwFormat = 22;
    stCfg.udwKVMEnabled = 1;
    stCfg.udwSpecialFormatNum = 300;
    // The struct holds bare pointers to the test's own arrays, so vecSpecs and astOuts have to
    // stay alive and unmoved until the create returns.
    stCfg.pstSpecialFormats = vecSpecs.data();
    stCfg.udwVideoOutInfoNum = 2;
    stCfg.pstVideoOutInfos = astOuts;
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg_V30(lpUserID, &stCfg, &udwLastChange));

    // The first generation holds 256 of them.
    LPVOID lpFind = KORVAL_ZR_FindTVWallCfgList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    std::vector<ZRTVWallCfg> walls = drainWalls(lpFind);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].udwSpecialFormatNum, 256u);
    EXPECT_EQ(walls[0].astSpecialFormats[255].udwFormat, 14u);

    // The second generation hands all 300 over once the caller has room.
    lpFind = KORVAL_ZR_FindTVWallCfgList_V30(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    ZRTVWallCfg_V30 stOut{};
    // With zero counts and null arrays the call works as a size query: it fails, but leaves the
    // needed counts in stOut. The wall is not used up, because the same handle delivers it further
    // down.
    EXPECT_FALSE(KORVAL_ZR_FindNextTVWallCfg_V30(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stOut.udwSpecialFormatNum, 300u);
    EXPECT_EQ(stOut.udwSpecialLEDResolutionNum, 0u);
    EXPECT_EQ(stOut.udwVideoOutInfoNum, 2u);
    // Room enough but no array for the outputs: still 130.
    std::vector<ZRTVWallSpecialFormat> vecOut(300);
    // The counts left by the failed call, 300 and 2, now serve as the stated room, so just the
    // arrays have to be supplied before the next try.
    stOut.pstSpecialFormats = vecOut.data();
    EXPECT_FALSE(KORVAL_ZR_FindNextTVWallCfg_V30(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    ZRTVWallVideoOutInfo astOutOut[2] = {};
    stOut.pstVideoOutInfos = astOutOut;
    ASSERT_TRUE(KORVAL_ZR_FindNextTVWallCfg_V30(lpFind, &stOut));
    EXPECT_STREQ(stOut.szName, "Big");
    EXPECT_EQ(stOut.udwKVMEnabled, 1u);
    EXPECT_EQ(stOut.udwFormat, 22u);
    // The struct must still point at the caller's array, which shows that the entries were written
    // there and the pointer was not exchanged for one belonging to the list.
    EXPECT_EQ(stOut.pstSpecialFormats, vecOut.data());
    EXPECT_EQ(vecOut[299].udwScreenID, 299u);
    EXPECT_EQ(vecOut[299].udwFormat, 14u);
    EXPECT_EQ(astOutOut[1].udwVideoOutID, 42u);
    // The successful call used up the one wall, so the list is now at its end. After the close the
    // same handle gives a different code, which tells a closed list from a finished one.
    EXPECT_FALSE(KORVAL_ZR_FindNextTVWallCfg_V30(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_ZR_FindCloseTVWallCfg_V30(lpFind));
    EXPECT_FALSE(KORVAL_ZR_FindNextTVWallCfg_V30(lpFind, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);

    // A single read fills as many as the caller has room for.
    ZRTVWallCfg_V30 stRead{};
    std::vector<ZRTVWallSpecialFormat> vecTen(10);
    // Unlike the list, a single read does not fail when the room is too small: of 300 entries it
    // writes the first 10 and sets the count to 10. A caller cannot tell from that count that more
    // exist.
    stRead.udwSpecialFormatNum = 10;
    stRead.pstSpecialFormats = vecTen.data();
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg_V30(lpUserID, stCfg.udwID, &stRead));
    EXPECT_EQ(stRead.udwSpecialFormatNum, 10u);
    EXPECT_EQ(stRead.udwVideoOutInfoNum, 0u) << "no room for outputs: none written";
    EXPECT_EQ(vecTen[9].udwFormat, 14u);

    // A list closed with walls still queued frees their tables (ASan).
    lpFind = KORVAL_ZR_FindTVWallCfgList_V30(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_TRUE(KORVAL_ZR_FindCloseTVWallCfg_V30(lpFind));
}

// Custom timing: a known name gives its code in every read but the second
// generation's list; an unknown special format fails that list and only that.
TEST_F(WallControllerTest, FormatCodesAfterReads)
{
    keepWalls();
    UINT32 udwLastChange = 0;
    ZRTVWallCfg_V30 stTimed{};
    stTimed.udwFormat = 14;
    // This turns the wall into one of custom timing although its format is 14. The single reads
    // find 14 again through the format name, while the second generation's list leaves the custom
    // code 100.
    stTimed.udwAdvancedParametersEffect = 1;
    stTimed.udwHorizontalTotalPixets = 2200;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg_V30(lpUserID, &stTimed, &udwLastChange));

    ZRTVWallCfg stRead{};
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg(lpUserID, stTimed.udwID, &stRead));
    EXPECT_EQ(stRead.udwFormat, 14u);
    EXPECT_EQ(stRead.udwHorizontalTotalPixets, 2200u);
    ZRTVWallCfg_V30 stReadV30{};
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg_V30(lpUserID, stTimed.udwID, &stReadV30));
    EXPECT_EQ(stReadV30.udwFormat, 14u);
    LPVOID lpFind = KORVAL_ZR_FindTVWallCfgList_V30(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    ZRTVWallCfg_V30 stListed{};
    ASSERT_TRUE(KORVAL_ZR_FindNextTVWallCfg_V30(lpFind, &stListed));
    EXPECT_EQ(stListed.udwFormat, 100u);
    EXPECT_TRUE(KORVAL_ZR_FindCloseTVWallCfg_V30(lpFind));

    // A wall of custom timing is sent with its names as they are.
    ZRTVWallSpecialFormat stSpec{3, 100, "4096x2160@24"};
    ZRTVWallCfg_V30 stOdd{};
    stOdd.udwFormat = 100;
    std::snprintf(stOdd.szFormat, sizeof(stOdd.szFormat), "4096x2160@24");
    stOdd.udwSpecialFormatNum = 1;
    stOdd.pstSpecialFormats = &stSpec;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg_V30(lpUserID, &stOdd, &udwLastChange));
    // One unknown special format costs the whole list, including the timed wall that was listed
    // without trouble a moment ago. There is no handle, so nothing is to be closed.
    EXPECT_EQ(KORVAL_ZR_FindTVWallCfgList_V30(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // The first generation only warns: codes 255 and 255.
    lpFind = KORVAL_ZR_FindTVWallCfgList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    std::vector<ZRTVWallCfg> walls = drainWalls(lpFind);
    // Both walls arrive here, in the order they were created, so index 1 is the wall with the
    // unknown names.
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[1].udwFormat, 255u);
    EXPECT_EQ(walls[1].astSpecialFormats[0].udwFormat, 255u);
    // Its single reads refuse the unknown special format.
    EXPECT_FALSE(KORVAL_ZR_GetTVWallCfg(lpUserID, stOdd.udwID, &stRead));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

// When a change goes on to the older request: only when the device refused
// the display request. After a time-out or a lost connection the wall may
// exist, and a second create would duplicate it.
TEST_F(WallControllerTest, WriteFallbackOnlyAfterARefusal)
{
    // One display reply serves both the create and the modify. bManage tells whether the older
    // request must follow, and udwError is the code expected from the create.
    struct Case {
        const char *pszWhat;
        devsim::Reply oDisplay;
        bool bManage;
        UINT32 udwError;  // 0: the export succeeds
    };
    // The first two rows are refusals, one by status code and one by ResponseCode 5 although its
    // StatusCode is 0. A plain 404 text does not count as a refusal, because without an envelope
    // it does not show that the device judged the request; it ends in 202.
    const Case kCases[] = {
        {"device status", devsim::Reply::envelope(devsim::OvraWalls::kNotSupported, "{}"), true, 0},
        {"ResponseCode 5", devsim::Reply::json(R"({"Response":{"ResponseCode":5,"StatusCode":0,"Data":{}}})"), true,
         0},
        {"success", devsim::Reply::envelope(0, R"({"ID":9,"LastChange":3})"), false, 0},
        {"connection lost", devsim::Reply::dropped(), false, 0xFFFFFFFFu},
        {"no envelope", devsim::Reply::text("not found", 404), false, 202},
        {"time-out", devsim::Reply::envelope(0, "{}").delay(2500), false, 114},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        keepWalls(true, {{"POST", kDisplayWalls, c.oDisplay}, {"PUT", std::string(kDisplayWalls) + "/1", c.oDisplay}});
        // The limit has to be shorter than the 2500 delay of the last case, or that reply would
        // arrive in time. The setting is static and not tied to this login, so it is raised again
        // once both calls are done.
        ns_Velkit::CHttp::setTimeOut(1, 1);
        ZRTVWallCfg stCfg = sampleWall("W");
        stCfg.udwID = 1;
        UINT32 udwLastChange = 0;
        const BOOL bCreated = KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange);
        // Saved at once, because the modify below sets the last error anew.
        const UINT32 udwCreateError = KORVAL_GetLastError();
        // The create may have replaced the ID: in the success case the reply carries 9. Without
        // this reset the modify would go to "/9" and miss the route prepared for "/1".
        stCfg.udwID = 1;
        const BOOL bModified = KORVAL_ZR_ModifyTVWallCfg(lpUserID, &stCfg, &udwLastChange);
        ns_Velkit::CHttp::setTimeOut(5, 5);
        const std::vector<std::string> lines = requestLines();
        EXPECT_EQ(sentTo(lines, std::string("POST ") + kManageWalls), c.bManage);
        EXPECT_EQ(sentTo(lines, std::string("PUT ") + kManageWalls + "/1"), c.bManage);
        if (c.udwError == 0) {
            EXPECT_TRUE(bCreated);
        } else {
            EXPECT_FALSE(bCreated);
            EXPECT_EQ(udwCreateError, c.udwError);
            EXPECT_FALSE(bModified);
        }
    }
}

// A controller that knows only the older requests: walls are made and read
// there, in their own form; the second generation has no such road.
TEST_F(WallControllerTest, OlderControllerServesTheFirstGeneration)
{
    keepWalls(false);
    ZRTVWallCfg stCfg = sampleWall("Old", 11);
    stCfg.udwTvwallType = 2;
    // A negative value shows that the field keeps its sign through the request, the device and the
    // read.
    stCfg.dwADUDeviceID = -3;
    stCfg.udwSpecialFormatNum = 1;
    stCfg.astSpecialFormats[0] = {2, 13, {}};
    // Preset to 55 so that an output left alone can be told from one written as 0.
    UINT32 udwLastChange = 55;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    EXPECT_EQ(udwLastChange, 55u) << "the older create answers no last change";
    const UINT32 udwID = stCfg.udwID;
    EXPECT_NE(device->keptManageWall(udwID), "");

    stCfg.udwRowScreenNum = 4;
    ASSERT_TRUE(KORVAL_ZR_ModifyTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    ZRTVWallCfg stRead{};
    ASSERT_TRUE(KORVAL_ZR_GetTVWallCfg(lpUserID, udwID, &stRead));
    EXPECT_EQ(stRead.udwID, udwID);
    EXPECT_EQ(stRead.udwRowScreenNum, 4u);
    EXPECT_EQ(stRead.udwFormat, 11u);
    EXPECT_EQ(stRead.udwTvwallType, 2u);
    EXPECT_EQ(stRead.dwADUDeviceID, -3);
    EXPECT_EQ(stRead.astSpecialFormats[0].udwFormat, 13u);

    LPVOID lpFind = KORVAL_ZR_FindTVWallCfgList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(drainWalls(lpFind).size(), 1u);
    EXPECT_EQ(KORVAL_ZR_FindTVWallCfgList_V30(lpUserID), nullptr);
    // The device's own status code reaches the caller unchanged, as there is no second request to
    // replace it.
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWalls::kNotSupported));

    // The older list delete, one result per wall the reply names.
    ZRIDResult astIDs[2] = {{udwID, 77, {}}, {999, 77, {}}};
    ZRIDResultList stIDs{2, astIDs};
    // The call succeeds although one of the two walls does not exist. Success means that the reply
    // was read; whether a wall is gone stands in its own dwResultCode, preset to 77 here to show
    // that it was written.
    ASSERT_TRUE(KORVAL_ZR_DeleteTVWallList(lpUserID, &stIDs));
    EXPECT_EQ(astIDs[0].dwResultCode, 0);
    EXPECT_EQ(astIDs[1].dwResultCode, devsim::OvraWalls::kNoSuchWall);
    EXPECT_EQ(device->keptManageWall(udwID), "");
}

using ManageGoldenTest = WallControllerTest;

// The suite name is an alias of WallControllerTest, so these tests run on the same fixture, but
// with fixed replies in place of a device that keeps walls.
TEST_F(ManageGoldenTest, OlderBodiesAndReplies)
{
    // The display create refused, the older one sent with the code.
    reply("{}");
    answer("POST", kDisplayWalls, devsim::Reply::envelope(60005, "{}"));
    // The last argument is the created ID as text, and it must end up in stCfg.udwID as the number
    // 12.
    answer("POST", kManageWalls, devsim::Reply::envelope(0, "{}", "12"));
    ZRTVWallCfg stCfg = sampleWall("Old", 11);
    stCfg.udwSpecialLEDResolutionNum = 300;  // sent as given, with the 256 entries held
    stCfg.udwSpecialFormatNum = 1;
    stCfg.astSpecialFormats[0] = {2, 13, {}};
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    EXPECT_EQ(stCfg.udwID, 12u);
    const std::vector<devsim::Request> requests = server.requests();
    const devsim::Request &manage = requests.back();
    ASSERT_EQ(manage.path, kManageWalls);
    const std::string strBody = korval_test::compactJson(manage.body);
    // The body is checked by its beginning and its end, since 256 LED entries lie between them.
    // Because text is compared, the order of the keys counts as well.
    const std::string strHead =
        R"({"Name":"Old","TvwallType":0,"ADUDeviceID":0,"Format":11,"RowScreenNums":2,"ColumnScreenNums":3,)"
        R"("SpecialFormatsNums":1,"LEDResolution":{"Width":0,"Height":0},"SpecialLEDResolutionNums":300,)"
        R"("SpecialLEDResolution":[{"ScreenIndex":0,"Width":0,"Height":0},)";
    const std::string strTail =
        R"("SpecialFormats":[{"ScreenIndex":2,"Format":13}],"VideoOutInfosNums":0,"VideoOutInfos":[]})";
    EXPECT_EQ(strBody.compare(0, strHead.size(), strHead), 0) << strBody.substr(0, 300);
    // The sizes are unsigned: with a body shorter than the tail the subtraction below would wrap
    // around and compare would throw, so the test has to stop here.
    ASSERT_GE(strBody.size(), strTail.size());
    EXPECT_EQ(strBody.compare(strBody.size() - strTail.size(), strTail.size(), strTail), 0);
    EXPECT_EQ(korval_test::occurrences(strBody, "\"ScreenIndex\""), 257u) << "256 LED entries held, and one format";

    // No created ID: the wall may exist, the call is not a success.
    answer("POST", kManageWalls, devsim::Reply::envelope(0, "{}"));
    EXPECT_FALSE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stCfg, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);

    // The list delete: IDs out, one result per entry the reply has.
    reply(R"({"Result":[{"ResultCode":5}]})");
    ZRIDResult astIDs[3] = {{1, 77, {}}, {2, 77, {}}, {3, 77, {}}};
    ZRIDResultList stIDs{3, astIDs};
    ASSERT_TRUE(KORVAL_ZR_DeleteTVWallList(lpUserID, &stIDs));
    EXPECT_EQ(sent(), R"(DELETE /OVRA/V1.0/Manage/TVWalls {"Nums":3,"IDs":[1,2,3]})");
    EXPECT_EQ(astIDs[0].dwResultCode, 5);
    EXPECT_EQ(astIDs[1].dwResultCode, 77);
    reply("{}");
    EXPECT_FALSE(KORVAL_ZR_DeleteTVWallList(lpUserID, &stIDs));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
    stIDs.pstResult = nullptr;
    EXPECT_FALSE(KORVAL_ZR_DeleteTVWallList(lpUserID, &stIDs));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

// What the older reply of one wall gives, each case read through the
// fallback of a refused display read.
TEST_F(ManageGoldenTest, OlderWallReplies)
{
    std::string strForty;
    for (int i = 0; i < 40; ++i) {
        strForty += std::string(i ? "," : "") + R"({"ScreenIndex":)" + std::to_string(i) + R"(,"Format":14})";
    }
    struct Case {
        std::string strData;
        UINT32 udwError;  // 0: read
        UINT32 udwFormats, udwLEDs, udwOuts, udwWidth;
    };
    // In the first row 40 formats are sent and 32 are kept. A count of 2 outputs without an array
    // fails the read, yet 5 LED entries without an array just give 0. In the last row 9 outputs
    // are claimed and 2 present, so 2 are counted.
    const Case kCases[] = {
        {R"({"TVWallID":5,"SpecialFormatsNums":40,"SpecialFormats":[)" + strForty + "]}", 0, 32, 0, 0, 7},
        {R"({"VideoOutInfosNums":2})", 0xFFFFFFFFu, 0, 0, 0, 7},
        {R"({"VideoOutInfosNums":0,"SpecialLEDResolutionNums":5,"LEDResolution":{"Width":64}})", 0, 0, 0, 0, 64},
        {R"({"VideoOutInfosNums":9,"VideoOutInfos":[{"VideoOutID":1},{"VideoOutID":2}]})", 0, 0, 0, 2, 7},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.strData);
        reply(c.strData);
        answer("GET", std::string(kDisplayWalls) + "/5", devsim::Reply::envelope(60005, "{}"));
        ZRTVWallCfg stCfg{};
        // Presets that show what the reply touches: the width stays 7 unless the reply has an
        // "LEDResolution", as in the row with 64, while the count of 99 has to be replaced even
        // when no LED entries come.
        stCfg.stLEDResolution.udwWidth = 7;
        stCfg.udwSpecialLEDResolutionNum = 99;
        const BOOL bRead = KORVAL_ZR_GetTVWallCfg(lpUserID, 5, &stCfg);
        EXPECT_EQ(bRead, c.udwError == 0 ? TRUE : FALSE);
        if (c.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
            continue;
        }
        EXPECT_EQ(stCfg.udwSpecialFormatNum, c.udwFormats);
        EXPECT_EQ(stCfg.udwSpecialLEDResolutionNum, c.udwLEDs) << "a count never claims more than was written";
        EXPECT_EQ(stCfg.udwVideoOutInfoNum, c.udwOuts);
        EXPECT_EQ(stCfg.stLEDResolution.udwWidth, c.udwWidth);
    }

    // The older list: a count beyond its array stops at the first gap.
    reply(R"({"Nums":3,"TVWalls":[{"TVWallID":1},{"TVWallID":2}]})");
    answer("GET", kDisplayWalls, devsim::Reply::envelope(60005, "{}"));
    EXPECT_EQ(KORVAL_ZR_FindTVWallCfgList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
    // A count of 0 needs no array and still gives a handle, whose first find reports the end. An
    // empty display list differs: it returns no handle at all.
    reply(R"({"Nums":0})");
    answer("GET", kDisplayWalls, devsim::Reply::envelope(60005, "{}"));
    LPVOID lpFind = KORVAL_ZR_FindTVWallCfgList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_TRUE(drainWalls(lpFind).empty());
}

}  // namespace

}  // namespace zr_test
