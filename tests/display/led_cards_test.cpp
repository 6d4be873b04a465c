// The receiving cards of an LED screen through the exports: the status walk
// per output, the physical parameters and the driver-chip configuration
// read into the caller's arrays by their capacity, gamma, the requests that
// send no body, the card upgrade and the progress of a task.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "led_fixture.h"
#include "support/temp_dir.h"

namespace zr_test {

namespace {

using korval_test::ExportedDeviceTest;
using LedCardsGoldenTest = ExportedDeviceTest;
using LedCardsTest = LedScreenTest;

// Builds the list of cards behind one output. Card j has index j, version "v" + j and temperature
// 40 + j, so card 2 reads "v2" and 42 and a shifted or repeated card would be noticed. Status is 1
// throughout, which makes a card that was not copied recognisable by its 0.
std::string cards(int dwCount)
{
    std::string out;
    for (int j = 0; j < dwCount; ++j) {
        out += std::string(j == 0 ? "" : ",") + R"({"Index":)" + std::to_string(j) + R"(,"Status":1,"Version":"v)" +
               std::to_string(j) + R"(","Temperature":)" + std::to_string(40 + j) + "}";
    }
    return "[" + out + "]";
}

TEST_F(LedCardsGoldenTest, StatusWalkGivesOneRecordPerListedOutput)
{
    // Three outputs reported, two listed; the first has 100 cards behind it,
    // the second lists cards but no count.
    reply(R"({"Num":3,"ReceiveCardsStatusInfoList":[
        {"VideoOutID":5,"VideoOutIndex":0,"ReceiveCardNum":100,"ReceiveCardInfoList":)" +
          cards(100) + R"(},
        {"VideoOutID":6,"VideoOutIndex":1,"ReceiveCardInfoList":)" +
          cards(2) + "}]}");
    UINT32 udwNum = 0;
    // One request fetches the whole list, and the handle returned then gives out the outputs one
    // at a time. The count passed back is the reported 3, not the two records that the walk will
    // yield, so a caller has to stop on the find result and not on this number.
    LPVOID lpFind = KORVAL_ZR_FindRecvCardsStatusInfoList(lpUserID, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/Output/ReceiveCards/Status");
    EXPECT_EQ(udwNum, 3u);

    // The record holds a table of KORVAL_ZR_MAX_RECV_CARD cards, so it is kept on the heap.
    auto pInfo = std::make_unique<ZRRecvCardsStatusInfo>();
    ASSERT_TRUE(KORVAL_FindNextRecvCardsStatusInfo(lpFind, pInfo.get()));
    EXPECT_EQ(pInfo->udwVideoOutID, 5u);
    EXPECT_EQ(pInfo->udwReceiveCardNum, 100u);
    // Each slot of the table is expected to be filled. That holds as long as the constant is not
    // above the 100 cards the reply lists, so raising it beyond that needs a longer list here.
    for (UINT32 j = 0; j < KORVAL_ZR_MAX_RECV_CARD; ++j) {
        EXPECT_EQ(pInfo->astReceiveCardInfoList[j].udwIndex, j);
        EXPECT_EQ(pInfo->astReceiveCardInfoList[j].udwTemperature, 40 + j);
        EXPECT_EQ(std::string(pInfo->astReceiveCardInfoList[j].szVersion), "v" + std::to_string(j));
    }
    // The same record is used again on purpose. The second output has no count, so its count is 0
    // and its two listed cards are not copied. Status 0 in the first slot also shows that the
    // cards of the first output were cleared away.
    ASSERT_TRUE(KORVAL_FindNextRecvCardsStatusInfo(lpFind, pInfo.get()));
    EXPECT_EQ(pInfo->udwVideoOutID, 6u);
    EXPECT_EQ(pInfo->udwReceiveCardNum, 0u);
    EXPECT_EQ(pInfo->astReceiveCardInfoList[0].udwStatus, 0u);
    // Reaching the end does not close the handle. It stays valid until the close call, and then
    // the same call reports an unknown handle instead of the end of the list.
    EXPECT_FALSE(KORVAL_FindNextRecvCardsStatusInfo(lpFind, pInfo.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseRecvCardsStatusInfo(lpFind));
    EXPECT_FALSE(KORVAL_FindNextRecvCardsStatusInfo(lpFind, pInfo.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(LedCardsGoldenTest, PhysicalParametersFillTheSwapArrayByItsCapacity)
{
    const std::string strReply = R"({"ModuleInfo":{"ChipType":3,"DecodeIC":"IC-9","SannNum":16},
        "BoxInfo":{"BoxWidth":512,"BoxHigh":256,"Cascade":2,"DataGroups":3,"DataGroupsSwapList":[
            {"Index":0,"Value":10},{"Index":1,"Value":11},{"Index":2,"Value":12}]}})";
    // A short array is not an error here: with room for two of three swaps, two are copied and the
    // count is lowered to 2. The call fails when swaps are listed and there is no array, and the
    // count then tells that 3 are needed. If no swaps are listed, the same null array is accepted
    // and the count is the reported 3.
    struct Row {
        const char *pszName;
        std::string strReply;
        UINT32 udwCapacity;
        bool bArray;
        bool bOk;
        UINT32 udwGroupsAfter;
        int dwFilled;
    } rows[] = {
        {"room for all", strReply, 4, true, true, 3, 3},
        {"room for two", strReply, 2, true, true, 2, 2},
        {"swaps without an array", strReply, 0, false, false, 3, 0},
        {"no swaps listed", R"({"BoxInfo":{"DataGroups":3}})", 0, false, true, 3, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        reply(row.strReply);
        ZRDataGroupSwap astSwaps[4] = {};
        ZRRecvCardDevPhyParm stParm{};
        // The number of groups is the capacity on the way in and the resulting count on the way
        // out, so it has to be set again before each read.
        stParm.stBoxInfo.udwDataGroups = row.udwCapacity;
        stParm.stBoxInfo.pstDataGroupsSwapList = row.bArray ? astSwaps : nullptr;
        EXPECT_EQ(KORVAL_ZR_GetRecvCardDevPhyParm(lpUserID, &stParm), row.bOk ? TRUE : FALSE);
        if (!row.bOk) {
            // This reader reports KORVAL_E_NO_MEMORY, while the capability and image-input readers
            // use KORVAL_E_NEED_MORE_MEMORY for an array that does not suffice.
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NO_MEMORY);
        }
        EXPECT_EQ(stParm.stBoxInfo.udwDataGroups, row.udwGroupsAfter);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(astSwaps[i].udwValue, i < row.dwFilled ? static_cast<UINT32>(10 + i) : 0u) << i;
        }
    }
    // The module group is read whatever the swaps do.
    reply(strReply);
    // The zeroed record has no swap array, so the call must fail on the three listed swaps, and
    // yet the module texts and box sizes are already in place. A caller can therefore find a
    // partly filled record after a FALSE.
    ZRRecvCardDevPhyParm stParm{};
    EXPECT_FALSE(KORVAL_ZR_GetRecvCardDevPhyParm(lpUserID, &stParm));
    EXPECT_STREQ(stParm.stModuleInfo.szDecodeIC, "IC-9");
    EXPECT_EQ(stParm.stBoxInfo.udwBoxWidth, 512u);
}

TEST_F(LedCardsGoldenTest, ParameterConfigurationSendsBothChipGroups)
{
    auto pCfg = std::make_unique<ZRRecvCardsParamCfg>();
    std::memset(pCfg.get(), 0, sizeof(*pCfg));
    pCfg->udwChipType = 2;
    // The sender has to stop at the size of the field, since there is no terminator to find. The
    // body is expected to hold exactly 4096 letters and nothing from the field behind it.
    std::memset(pCfg->szPmData, 'P', sizeof(pCfg->szPmData));  // the whole field, no terminator
    // The counterpart to the full field: a terminated text is sent up to its end, without the zero
    // bytes that follow it.
    std::snprintf(pCfg->szBitData, sizeof(pCfg->szBitData), "%s", "0101");
    pCfg->udwDCLKRate = 7;
    pCfg->udwSaveEnergyMode = 9;
    pCfg->udwRegisterGroupNum = 2;
    ZRRegisterGroup astGroups[2] = {{1, 2, 3, {}}, {4, 5, 6, {}}};
    // Runs the same configuration with a register array and without one. The cast gives nullptr
    // the pointer type, because both items of the braced list must have the same type.
    for (ZRRegisterGroup *pGroups : {static_cast<ZRRegisterGroup *>(astGroups), static_cast<ZRRegisterGroup *>(nullptr)}) {
        reply("{}");
        pCfg->pastRegisterGroupList = pGroups;
        ASSERT_TRUE(KORVAL_ZR_SetRecvCardsParamCfg(lpUserID, pCfg.get()));
        devsim::Request r;
        // Fetches the latest request to this path, so the second pass looks at its own body and
        // not at that of the first.
        ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Displayer/Output/ReceiveCards/ParamConfig", &r));
        // The wrapper owns the parsed tree and frees it at the end of each pass, also when an
        // ASSERT leaves the test early. The pointers taken from it below are valid just as long.
        JsonTree body(cJSON_Parse(r.body.c_str()));
        // The first child is looked at directly because the chip type has to be the first key of
        // the body.
        EXPECT_STREQ(body.get()->child->string, "ChipType");
        const cJSON *pTexts = body["LS9929"];
        EXPECT_EQ(std::string(cJSON_GetStringValue(cJSON_GetObjectItem(pTexts, "PmData"))), std::string(4096, 'P'));
        EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(pTexts, "BitData")), "0101");
        // A text that was never set is sent as an empty string, its key is not dropped.
        EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(pTexts, "DmThirdData")), "");
        const cJSON *pValues = body["ICN2xxx"];
        EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pValues, "DCLKRate")), 7);
        EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pValues, "SaveEnergyMode")), 9);
        // The count is sent as the caller gave it. In the pass without an array the body therefore
        // says 2 next to an empty list, and the call still succeeds.
        EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(pValues, "RegisterGroupNum")), 2);
        EXPECT_EQ(printed(cJSON_GetObjectItem(pValues, "RegisterGroupList")),
                  pGroups != nullptr ? R"([{"RedChipRegister":1,"GreenChipRegister":2,"BlueChipRegister":3},)"
                                       R"({"RedChipRegister":4,"GreenChipRegister":5,"BlueChipRegister":6}])"
                                     : "[]");
    }
}

TEST_F(LedCardsGoldenTest, ParameterConfigurationReadKeepsToTheRegisterArray)
{
    const std::string strReply = R"({"ChipType":4,"LS9929":{"PmData":"pm","DmFirstData":"d1"},
        "ICN2xxx":{"GrayLevel":12,"RegisterGroupNum":3,"RegisterGroupList":[
            {"RedChipRegister":1},{"RedChipRegister":2},{"RedChipRegister":3}]}})";
    struct Row {
        UINT32 udwCapacity;
        bool bArray;
        UINT32 udwNumAfter;
        // The call succeeds in all three rows. Room for 2 of 3 groups gives two groups and the
        // count 2, room for 5 gives three groups and the count 3. No array gives no groups and the
        // count 3, so a caller can ask for the number first and read again with an array of that
        // size.
        int dwFilled;
    } rows[] = {{2, true, 2, 2}, {5, true, 3, 3}, {0, false, 3, 0}};
    for (const Row &row : rows) {
        reply(strReply);
        ZRRegisterGroup astGroups[5] = {};
        auto pCfg = std::make_unique<ZRRecvCardsParamCfg>();
        // The record must start out clear because it carries inputs as well: the register count
        // and array pointer set below are read by the call.
        std::memset(pCfg.get(), 0, sizeof(*pCfg));
        pCfg->udwRegisterGroupNum = row.udwCapacity;
        pCfg->pastRegisterGroupList = row.bArray ? astGroups : nullptr;
        ASSERT_TRUE(KORVAL_ZR_GetRecvCardsParamCfg(lpUserID, pCfg.get()));
        EXPECT_EQ(pCfg->udwChipType, 4u);
        EXPECT_STREQ(pCfg->szDmFirstData, "d1");
        EXPECT_EQ(pCfg->udwGrayLevel, 12u);
        EXPECT_EQ(pCfg->udwRegisterGroupNum, row.udwNumAfter) << row.udwCapacity;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(astGroups[i].udwRedChipRegister, i < row.dwFilled ? static_cast<UINT32>(i + 1) : 0u) << i;
        }
    }
}

TEST_F(LedCardsGoldenTest, GammaTravelsAtMost1024Entries)
{
    auto pGamma = std::make_unique<ZRGammaInfoList>();
    std::memset(pGamma.get(), 0, sizeof(*pGamma));
    pGamma->udwNum = 2;
    pGamma->astGammaInfoList[0] = {0, 16, {}};
    pGamma->astGammaInfoList[1] = {1, 32, {}};
    ASSERT_TRUE(KORVAL_ZR_SetRecvCardsGamma(lpUserID, pGamma.get()));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Displayer/Output/ReceiveCards/Gamma {"Num":2,"GammaInfoList":)"
                      R"([{"Index":0,"Value":16},{"Index":1,"Value":32}]})");
    // More than the table holds is refused before anything is sent.
    pGamma->udwNum = 2000;
    // The table ends at 1024 entries, so 2000 is turned down before the array is touched. The
    // empty sent() below relies on the earlier PUT having been read off already.
    EXPECT_FALSE(KORVAL_ZR_SetRecvCardsGamma(lpUserID, pGamma.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");

    // 1100 entries are more than the table of 1024 can take, so the reader has to cut the list
    // itself.
    std::string strItems;
    for (int i = 0; i < 1100; ++i) {
        strItems += std::string(i == 0 ? "" : ",") + R"({"Index":)" + std::to_string(i) + R"(,"Value":)" +
                    std::to_string(i * 2) + "}";
    }
    // The resulting count is the smallest of the reported number, the listed number and 1024.
    // Reported 2000 with 1100 listed gives 1024, reported 3 gives 3 although 1100 are listed, and
    // reported 5 with a single entry gives 1.
    struct Row {
        std::string strReply;
        UINT32 udwNumAfter;
    } rows[] = {
        {R"({"Num":2000,"GammaInfoList":[)" + strItems + "]}", 1024},
        {R"({"Num":3,"GammaInfoList":[)" + strItems + "]}", 3},
        {R"({"Num":5,"GammaInfoList":[{"Index":0,"Value":1}]})", 1},
    };
    for (const Row &row : rows) {
        reply(row.strReply);
        // Cleared before each read so that entries of the previous row cannot satisfy the check.
        std::memset(pGamma.get(), 0, sizeof(*pGamma));
        ASSERT_TRUE(KORVAL_ZR_GetRecvCardsGamma(lpUserID, pGamma.get()));
        EXPECT_EQ(pGamma->udwNum, row.udwNumAfter);
        // Entry i has index i, so the last counted entry must hold the count minus one. This shows
        // that the table was filled right up to the count.
        EXPECT_EQ(pGamma->astGammaInfoList[row.udwNumAfter - 1].udwIndex, row.udwNumAfter - 1);
    }
    // The table still holds the last row here. Its first entry has the value 1, where the long
    // list has 0.
    EXPECT_EQ(pGamma->astGammaInfoList[0].udwValue, 1u);
}

TEST_F(LedCardsGoldenTest, ClearBadPointAndTaskProgress)
{
    // The values differ from each other so that the three colour limits cannot change places
    // unnoticed.
    ZRClearBadPointInfo stClear{1, 2, 30, 40, 50};
    ASSERT_TRUE(KORVAL_ZR_ClearBadPoint(lpUserID, &stClear));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Displayer/Output/ReceiveCards/ClearBadPoint {"Enable":1,"Type":2,)"
                      R"("RedChipValue":30,"GreenChipValue":40,"BlueChipValue":50})");
    reply(R"({"Status":2,"Percent":64})");
    ZRProgressInfo stProgress{};
    // The task type lies above the signed 32-bit range and has to appear in the query as the same
    // unsigned number.
    ASSERT_TRUE(KORVAL_ZR_GetTaskProgressStatus(lpUserID, 4000000000u, &stProgress));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/ProgressStatus?Type=4000000000");
    EXPECT_EQ(stProgress.udwStatus, 2u);
    EXPECT_EQ(stProgress.udwPercent, 64u);
}

// The device refuses any body on these, so success shows none was sent.
TEST_F(LedCardsTest, CommitResetAndRebootSendNoBodyAtAll)
{
    keepLED();
    // The four exports take nothing but the login handle, so a plain function pointer covers them
    // all.
    struct Row {
        const char *pszPath;
        BOOL (*call)(LPVOID);
    } rows[] = {
        {"/OVRA/V1.0/System/Displayer/Output/ReceiveCards/Commit", KORVAL_ZR_CommitRecvCardsCfg},
        {"/OVRA/V1.0/System/Displayer/ReceiveCard/Reboot", KORVAL_ZR_RebootRecvCard},
        {"/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Reset", KORVAL_ZR_ResetSeamCal},
        {"/OVRA/V1.0/System/Displayer/LED/SeamCalibration/Commit", KORVAL_ZR_CommitSeamCal},
    };
    for (const Row &row : rows) {
        EXPECT_TRUE(row.call(lpUserID)) << row.pszPath;
        // The requests read here are those of this pass alone, so a repeated or additional request
        // would make the comparison fail.
        EXPECT_EQ(requestLines(), std::vector<std::string>{std::string("PUT ") + row.pszPath});
    }
    // A null handle counts as an invalid argument, unlike a handle that is set but unknown, for
    // which the same export logs that the device was not found.
    EXPECT_FALSE(KORVAL_ZR_CommitRecvCardsCfg(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(LedCardsTest, UpgradeSendsTheFileAsTheFormPartFile)
{
    korval_test::TempDir dir;
    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape. The length 7 is given explicitly because the NUL after ELF would end the
    // string there.
    std::string strImage("\x7f" "ELF\0\x01\x02", 7);
    // Brings the image to 70007 bytes, more than a 16-bit length can express.
    strImage += std::string(70000, '\xA5');
    ASSERT_TRUE(korval_test::writeFile(dir.file("card.bin"), strImage));
    keepLED();
    ASSERT_TRUE(KORVAL_ZR_UpgradeRecvCard(lpUserID, dir.file("card.bin").c_str()));
    // What the device kept is the file itself, without the boundaries and headers of the form
    // around it.
    EXPECT_EQ(device->keptLEDFile("/OVRA/V1.0/System/Displayer/ReceiveCard/Upgrade"), strImage);

    // A reply without the envelope is the device taking it.
    keepLED({{"POST", "/OVRA/V1.0/System/Displayer/ReceiveCard/Upgrade", devsim::Reply::json("{}")}});
    EXPECT_TRUE(KORVAL_ZR_UpgradeRecvCard(lpUserID, dir.file("card.bin").c_str()));
    // A file that is not there is a failure, not an empty upload.
    keepLED();
    EXPECT_FALSE(KORVAL_ZR_UpgradeRecvCard(lpUserID, dir.file("missing.bin").c_str()));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    // The empty result relies on the keepLED() just before it, which starts the device afresh: the
    // first upload of this test had stored the image under the same path. It shows that the failed
    // call did not store an empty file.
    EXPECT_EQ(device->keptLEDFile("/OVRA/V1.0/System/Displayer/ReceiveCard/Upgrade"), "");
    EXPECT_FALSE(KORVAL_ZR_UpgradeRecvCard(lpUserID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace

}  // namespace zr_test
