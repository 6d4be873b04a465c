// The LED-wall layout and its mapping through the exports: the bodies the
// changes send, the layout read back into the caller's record and the
// wired-configuration walk, and the signal backups read into the caller's
// array by its capacity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "led_fixture.h"
#include "display/ovra_led.h"

namespace zr_test {

namespace {

using korval_test::ExportedDeviceTest;
using LedWallGoldenTest = ExportedDeviceTest;

// Makes the wiring of one output with placements laid out in rows of eight: placement j is at row
// j / 8 and column j % 8, so number 10 is at row 1, column 2. All slots are filled whatever the
// card count is, so a sender that ignored the count would be seen. The count may exceed the slots,
// as the tests do with 70 and 80.
ZRWiredCfg wired(UINT32 udwOut, UINT32 udwCards)
{
    ZRWiredCfg w{};
    w.udwVideoOutID = udwOut;
    w.udwReceiveCardNum = udwCards;
    for (UINT32 j = 0; j < KORVAL_ZR_MAX_WIRED_CARD; ++j) {
        w.astReceiveCardInfoList[j] = {j / 8, j % 8, {}};
    }
    return w;
}

// Derives the backup side from the master side, so one name and port fix all four values: "dev-a"
// with port 1 gives "dev-a-b" with port 101.
ZRSignalBackupInfo backup(const char *pszMaster, UINT32 udwPort)
{
    ZRSignalBackupInfo b{};
    std::snprintf(b.szMasterDevice, sizeof(b.szMasterDevice), "%s", pszMaster);
    b.udwMasterPortID = udwPort;
    std::snprintf(b.szBackupDevice, sizeof(b.szBackupDevice), "%s-b", pszMaster);
    b.udwBackupPortID = udwPort + 100;
    return b;
}

TEST_F(LedWallGoldenTest, CreateSendsTheLayoutWithAtMost64PlacementsPerOutput)
{
    reply(R"({"ID":9,"LastChange":41})");
    ZRLEDWallLayoutInfo stLayout{};
    stLayout.udwID = 3;
    std::snprintf(stLayout.szName, sizeof(stLayout.szName), "%s", "Hall");
    stLayout.udwRowNum = 8;
    stLayout.udwColumnNum = 10;
    stLayout.dwZoomEnabled = -1;
    stLayout.udwUsageMode = 2;
    // This count tells the export how many elements to read from the separate wiring array, so it
    // must not exceed the length of the array below.
    stLayout.udwWiredCfgNum = 2;
    // One output stays under the limit of 64 placements and the other exceeds it, which covers
    // both cases in one body.
    ZRWiredCfg astCfg[2] = {wired(1, 2), wired(2, 70)};
    ZRIDAndLastChange stOut{};
    ASSERT_TRUE(KORVAL_ZR_CreateLEDWallInfo(lpUserID, &stLayout, astCfg, &stOut));
    EXPECT_EQ(stOut.udwID, 9u);
    EXPECT_EQ(stOut.udwLastChange, 41u);

    devsim::Request r;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Displayer/LEDWall", &r));
    EXPECT_EQ(r.method, "POST");
    JsonTree body(cJSON_Parse(r.body.c_str()));
    // Keys in the order the device reads them.
    std::vector<std::string> keys;
    // Goes through the children in the order they stand in the text, which a lookup by key would
    // not show.
    for (const cJSON *p = body.get()->child; p != nullptr; p = p->next) {
        keys.push_back(p->string);
    }
    // With a backup count of 0, the body ends with the count and has no SignalBackupList key at
    // all.
    EXPECT_EQ(keys, (std::vector<std::string>{"ID", "Name", "RowNum", "ColumnNum", "ZoomEnabled", "UsageMode",
                                              "WiredCfgNum", "WiredCfgList", "SignalBackupListNum"}));
    EXPECT_EQ(cJSON_GetNumberValue(body["ZoomEnabled"]), -1);
    const cJSON *pList = body["WiredCfgList"];
    ASSERT_EQ(arraySize(pList), 2);
    // Exactly two placements are sent although the record has all of its slots filled, so the list
    // follows the card count.
    EXPECT_EQ(printed(cJSON_GetArrayItem(pList, 0)),
              R"({"VideoOutID":1,"ReceiveCardNum":2,"ReceiveCardInfoList":[{"RowNo":0,"ColumnNo":0},)"
              R"({"RowNo":0,"ColumnNo":1}]})");
    const cJSON *pSecond = cJSON_GetArrayItem(pList, 1);
    // The count goes out as the 70 the caller gave while the list ends at 64. The two numbers
    // differ by design of the check and should not be matched to each other.
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pSecond, "ReceiveCardNum")), 70);
    EXPECT_EQ(arraySize(cJSON_GetObjectItem(pSecond, "ReceiveCardInfoList")), 64);
}

TEST_F(LedWallGoldenTest, SignalBackupsAreSentByTheirCount)
{
    ZRSignalBackupInfo astBackups[2] = {backup("dev-a", 1), backup("dev-b", 2)};
    // The count decides whether the list is sent, and the pointer decides what is in it. Count 0
    // leaves the list out even when an array is given, and count 2 with a null array sends an
    // empty list. Count 1 sends the first of the two backups. The expected text runs to the
    // closing brace, so nothing may follow it.
    struct Row {
        UINT32 udwNum;
        ZRSignalBackupInfo *pList;
        const char *pszSent;  // the body from "SignalBackupListNum" on
    } rows[] = {
        {0, astBackups, R"("SignalBackupListNum":0})"},
        {2, nullptr, R"("SignalBackupListNum":2,"SignalBackupList":[]})"},
        {1, astBackups,
         R"("SignalBackupListNum":1,"SignalBackupList":[{"MasterDevice":"dev-a","MasterPortID":1,)"
         R"("BackupDevice":"dev-a-b","BackupPortID":101}]})"},
    };
    for (const Row &row : rows) {
        reply(R"({"LastChange":5})");
        ZRLEDWallLayoutInfo stLayout{};
        stLayout.udwSignalBackupListNum = row.udwNum;
        stLayout.pstSignalBackupList = row.pList;
        // No wiring is sent, as the wiring count is 0, but the argument itself still has to be
        // non-null.
        ZRWiredCfg stUnused{};
        UINT32 udwLastChange = 0;
        ASSERT_TRUE(KORVAL_ZR_ModifyLEDWallInfo(lpUserID, &stLayout, &stUnused, &udwLastChange));
        EXPECT_EQ(udwLastChange, 5u);
        const std::string strSent = sent();
        // Searching backwards from position 0 can match just at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(strSent.rfind("PUT /OVRA/V1.0/System/Displayer/LEDWall {", 0), 0u) << strSent;
        EXPECT_NE(strSent.find(std::string("\"WiredCfgList\":[],") + row.pszSent), std::string::npos) << strSent;

        reply("{}");
        // The mapping takes the same count and list as the layout, so both bodies must end in the
        // same text.
        ZRLEDWallMappingInfo stMapping{1, "Main", row.udwNum, row.pList};
        ASSERT_TRUE(KORVAL_ZR_SetLEDWallMapping(lpUserID, &stMapping));
        EXPECT_EQ(sent(), std::string(R"(PUT /OVRA/V1.0/System/Displayer/LEDWall/Mapping {"Enabled":1,)"
                                      R"("MappingName":"Main",)") +
                              row.pszSent);
    }
}

TEST_F(LedWallGoldenTest, ReadingSignalBackupsKeepsToTheCallersArray)
{
    const std::string strThree =
        R"({"Enabled":1,"MappingName":"M","SignalBackupListNum":3,"SignalBackupList":[
            {"MasterDevice":"a","MasterPortID":1},{"MasterDevice":"b","MasterPortID":2},
            {"MasterDevice":"c","MasterPortID":3}]})";
    // The call succeeds in all of these rows. Room for two of three backups copies two and lowers
    // the count to 2. A null array copies none and gives the count needed, 3. If the device has no
    // list to give, the caller's 4 remains in the count, so an unchanged count is no proof that
    // four entries were read.
    struct Row {
        const char *pszName;
        std::string strReply;
        UINT32 udwCapacity;
        bool bArray;
        UINT32 udwNumAfter;
        int dwFilled;
    } rows[] = {
        {"room for two", strThree, 2, true, 2, 2},
        {"room for more", strThree, 5, true, 3, 3},
        {"no array: the count needed", strThree, 7, false, 3, 0},
        {"none on the device", R"({"SignalBackupListNum":0})", 4, true, 4, 0},
        {"count without its list", R"({"SignalBackupListNum":2})", 4, true, 4, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        reply(row.strReply);
        // Six slots are one more than the largest capacity used with the array, so a write past
        // the capacity of 5 would still land inside it and be noticed.
        ZRSignalBackupInfo astOut[6] = {};
        ZRLEDWallMappingInfo stMapping{};
        stMapping.udwSignalBackupListNum = row.udwCapacity;
        stMapping.pstSignalBackupList = row.bArray ? astOut : nullptr;
        ASSERT_TRUE(KORVAL_ZR_GetLEDWallMapping(lpUserID, &stMapping));
        EXPECT_EQ(stMapping.udwSignalBackupListNum, row.udwNumAfter);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(astOut[i].udwMasterPortID, i < row.dwFilled ? static_cast<UINT32>(i + 1) : 0u) << i;
        }
    }
}

TEST_F(LedWallGoldenTest, ArgumentsAreCheckedBeforeTheDevice)
{
    ZRLEDWallLayoutInfo stLayout{};  // WiredCfgNum 0: the array is still required
    ZRIDAndLastChange stOut{};
    UINT32 udwLastChange = 0;
    EXPECT_FALSE(KORVAL_ZR_CreateLEDWallInfo(lpUserID, &stLayout, nullptr, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_ZR_ModifyLEDWallInfo(lpUserID, &stLayout, nullptr, &udwLastChange));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    UINT32 udwNum = 0;
    // Both arguments are unusable here, the handle and the null count. The invalid-parameter error
    // shows that the null check comes before the search for the handle.
    EXPECT_EQ(KORVAL_ZR_FindRecvCardsStatusInfoList(reinterpret_cast<LPVOID>(0x10), nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // Covers the three refused calls together: none of them reached the device.
    EXPECT_EQ(sent(), "");

    ZRWiredCfg stCfg{};
    // With all arguments present, the unknown handle is now the reason for the failure, which
    // gives the other error.
    EXPECT_FALSE(KORVAL_ZR_CreateLEDWallInfo(reinterpret_cast<LPVOID>(0x10), &stLayout, &stCfg, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(KORVAL_ZR_FindRecvCardsStatusInfoList(reinterpret_cast<LPVOID>(0x10), &udwNum), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

// ---- against the device that keeps the layout

using LedWallTest = LedScreenTest;

TEST_F(LedWallTest, LayoutRoundTripAndTheWiredWalk)
{
    keepLED();
    ZRLEDWallLayoutInfo stLayout{};
    std::snprintf(stLayout.szName, sizeof(stLayout.szName), "%s", "Lobby");
    stLayout.udwRowNum = 4;
    stLayout.udwColumnNum = 6;
    stLayout.udwWiredCfgNum = 3;
    ZRSignalBackupInfo astBackups[1] = {backup("m", 7)};
    stLayout.udwSignalBackupListNum = 1;
    stLayout.pstSignalBackupList = astBackups;
    // The third output claims 80 cards, more than the 64 placements that can travel, so the way
    // back has to deal with a count larger than its list.
    ZRWiredCfg astCfg[3] = {wired(11, 4), wired(12, 2), wired(13, 80)};
    ZRIDAndLastChange stCreated{};
    ASSERT_TRUE(KORVAL_ZR_CreateLEDWallInfo(lpUserID, &stLayout, astCfg, &stCreated));
    EXPECT_NE(stCreated.udwID, 0u);

    ZRSignalBackupInfo astRead[2] = {};
    ZRLEDWallLayoutInfo stRead{};
    stRead.udwSignalBackupListNum = 2;
    stRead.pstSignalBackupList = astRead;
    // One call does two things: it fills the layout record and the caller's backup array, and it
    // returns a handle from which the wiring of the outputs is then taken one by one.
    LPVOID lpFind = KORVAL_ZR_FindLEDWallList(lpUserID, &stRead);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(stRead.udwID, stCreated.udwID);
    EXPECT_STREQ(stRead.szName, "Lobby");
    EXPECT_EQ(stRead.udwColumnNum, 6u);
    EXPECT_EQ(stRead.udwWiredCfgNum, 3u);
    // The 2 given as capacity has been replaced by the one backup that the device holds.
    EXPECT_EQ(stRead.udwSignalBackupListNum, 1u);
    EXPECT_STREQ(astRead[0].szBackupDevice, "m-b");

    const UINT32 audwCards[3] = {4, 2, 80};
    for (int i = 0; i < 3; ++i) {
        ZRWiredCfg stCfg;
        // Junk bytes are needed here. They show that each step of the walk writes the whole table,
        // because a slot that was merely skipped would hold 0xAB and not the expected 0.
        std::memset(&stCfg, 0xAB, sizeof(stCfg));
        ASSERT_TRUE(KORVAL_FindNextLEDWallInfo(lpFind, &stCfg)) << i;
        EXPECT_EQ(stCfg.udwVideoOutID, 11u + i);
        // The count comes back as stored, 80 for the third output, although 64 placements are
        // there. Code that loops over the placements must limit itself to the table.
        EXPECT_EQ(stCfg.udwReceiveCardNum, audwCards[i]);
        const UINT32 udwPlaced = audwCards[i] < 64 ? audwCards[i] : 64;
        for (UINT32 j = 0; j < KORVAL_ZR_MAX_WIRED_CARD; ++j) {
            // Placement j is item j of the output's list; the others stay clear.
            EXPECT_EQ(stCfg.astReceiveCardInfoList[j].udwRowNo, j < udwPlaced ? j / 8 : 0u) << i << "/" << j;
            EXPECT_EQ(stCfg.astReceiveCardInfoList[j].udwColumnNo, j < udwPlaced ? j % 8 : 0u) << i << "/" << j;
        }
    }
    ZRWiredCfg stEnd{};
    EXPECT_FALSE(KORVAL_FindNextLEDWallInfo(lpFind, &stEnd));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    ASSERT_TRUE(KORVAL_FindCloseLEDWallInfo(lpFind));
    // A closed handle is no longer known, hence the device-not-found error where the still open
    // one reported the end of the walk.
    EXPECT_FALSE(KORVAL_FindNextLEDWallInfo(lpFind, &stEnd));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);

    UINT32 udwModified = 0;
    // The array still has three elements, but the modified layout now takes just the first.
    stLayout.udwWiredCfgNum = 1;
    ASSERT_TRUE(KORVAL_ZR_ModifyLEDWallInfo(lpUserID, &stLayout, astCfg, &udwModified));
    // The stamps are compared by order: creating, modifying and deleting must each give a larger
    // one than the step before.
    EXPECT_GT(udwModified, stCreated.udwLastChange);
    UINT32 udwDeleted = 0;
    ASSERT_TRUE(KORVAL_ZR_DeleteLEDWallInfo(lpUserID, &udwDeleted));
    EXPECT_GT(udwDeleted, udwModified);
    EXPECT_EQ(device->keptLEDLayout(), "");
    // The device refuses a read of a layout that is gone; no handle is made.
    EXPECT_EQ(KORVAL_ZR_FindLEDWallList(lpUserID, &stRead), nullptr);
    // The error is the device's own code passed through. The cast brings it to the unsigned type
    // that the last error has.
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraLed::kNoLayout));
}

TEST_F(LedWallTest, LayoutReadWithoutABackupArrayTellsTheCountNeeded)
{
    // This answer is taken before the device's own for the same path. It reports three outputs and
    // lists one, and it reports four backups without a list, so reported and listed numbers can be
    // told apart.
    keepLED({{"GET", "/OVRA/V1.0/System/Displayer/LEDWall",
              devsim::Reply::envelope(0, R"({"ID":1,"WiredCfgNum":3,"SignalBackupListNum":4,
                  "WiredCfgList":[{"VideoOutID":1,"ReceiveCardNum":1}]})")}});
    // The zeroed record passes a null backup array with capacity 0, which asks for the count
    // alone. The layout is still read and the handle is still made.
    ZRLEDWallLayoutInfo stRead{};
    LPVOID lpFind = KORVAL_ZR_FindLEDWallList(lpUserID, &stRead);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(stRead.udwSignalBackupListNum, 4u);
    // The layout record keeps the reported 3, so it is no measure for the number of steps the walk
    // will take.
    EXPECT_EQ(stRead.udwWiredCfgNum, 3u);
    // Only the outputs the list holds are queued.
    ZRWiredCfg stCfg{};
    EXPECT_TRUE(KORVAL_FindNextLEDWallInfo(lpFind, &stCfg));
    EXPECT_EQ(stCfg.udwReceiveCardNum, 1u);
    EXPECT_FALSE(KORVAL_FindNextLEDWallInfo(lpFind, &stCfg));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    // The walk has to be closed even after it reported its end, since that alone does not release
    // the handle.
    EXPECT_TRUE(KORVAL_FindCloseLEDWallInfo(lpFind));
}

}  // namespace

}  // namespace zr_test
