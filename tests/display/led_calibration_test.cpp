// Output and input capabilities, image-input modes and the LED screen's own
// settings through the exports: the capability readers bounded by the
// caller's arrays, the calibration and screen-parameter files moved byte for
// byte in both directions, and the seam, picture and brightness settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "led_fixture.h"
#include "support/temp_dir.h"

namespace zr_test {

namespace {

using korval_test::ExportedDeviceTest;
using korval_test::LoggedExportTest;
using LedCalGoldenTest = ExportedDeviceTest;
using LedCalTest = LedScreenTest;

// Builds a JSON array whose items can be told apart by position: item i gets ID i + 1 and
// bandwidth 100 + i. With a count of 2 and the key VideoOutID, the items carry IDs 1 and 2 and
// bandwidths 100 and 101. A count of 0 gives "[]". IDs start at 1 so that a slot the reader did
// not fill, still 0, cannot pass for a filled one.
std::string capItems(int dwCount, const char *pszIDKey)
{
    std::string out;
    for (int i = 0; i < dwCount; ++i) {
        out += std::string(i == 0 ? "" : ",") + "{\"" + pszIDKey + "\":" + std::to_string(i + 1) +
               R"(,"MaxWidth":3840,"MaxDataBandwidth":)" + std::to_string(100 + i) + "}";
    }
    return "[" + out + "]";
}

TEST_F(LedCalGoldenTest, TimingOfAResolution)
{
    // The key is spelled Pixets on the wire, and the reader matches that spelling. The reply gives
    // three of the timing keys, so the record is checked just for those.
    reply(R"({"HorizontalTotalPixets":2200,"HorizontalSyncPolarity":1,"VerticalSyncWidth":5})");
    // Width, height and frame rate travel in the query string of a GET, so the request has no body
    // to compare.
    ZRResolutionInfo stRes{1920, 1080, 60};
    ZRAdvanceParameters stAdv{};
    ASSERT_TRUE(KORVAL_ZR_GetResolutionAdvancedParameters(lpUserID, &stRes, &stAdv));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/ResolutionAdvancedParameters?Width=1920&Height=1080&FrameRate=60");
    EXPECT_EQ(stAdv.udwHorizontalTotalPixets, 2200u);
    EXPECT_EQ(stAdv.udwHorizontalSyncPolarity, 1u);
    EXPECT_EQ(stAdv.udwVerticalSyncWidth, 5u);
}

TEST_F(LedCalGoldenTest, CapabilityListsKeepToTheCallersArray)
{
    // Each row sets the count the device reports apart from the number of items it lists, because
    // the two need not agree. With 4 reported, 3 listed and room for 4, the call succeeds and the
    // count becomes 3, the number really copied. With 4 listed and room for 2, the call fails and
    // the count becomes 4, which tells the caller how large an array to bring.
    struct Row {
        const char *pszName;
        int dwDevice;  // the count the device reports
        int dwListed;  // the items its list holds
        UINT32 udwCapacity;
        bool bArray;
        bool bOk;
        UINT32 udwNumAfter;
    } rows[] = {
        {"room for all", 3, 3, 4, true, true, 3},
        {"fewer listed than reported", 4, 3, 4, true, true, 3},
        {"too small", 4, 4, 2, true, false, 4},
        {"no array", 2, 2, 8, false, false, 2},
        {"none", 0, 0, 0, false, true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        // One body holds both the output and the input lists, since the reply is set once per row
        // and both readers run against it.
        reply(R"({"VideoOutNum":)" + std::to_string(row.dwDevice) + R"(,"VideoOutCapabilitiesInfoList":)" +
              capItems(row.dwListed, "VideoOutID") + R"(,"VideoInNum":)" + std::to_string(row.dwDevice) +
              R"(,"VideoInCapabilitiesInfoList":)" + capItems(row.dwListed, "VideoInID") + "}");
        // The array has four slots, so a row that passes it must not claim a capacity above 4. The
        // row with capacity 8 passes no array at all.
        ZRVideoOutCapInfo astOut[4] = {};
        // The count field works in both directions: it carries the capacity into the call and the
        // resulting count out of it.
        ZROutputChlCapInfo stOut{row.udwCapacity, row.bArray ? astOut : nullptr};
        EXPECT_EQ(KORVAL_ZR_GetOutputChlsCap(lpUserID, &stOut), row.bOk ? TRUE : FALSE);
        EXPECT_EQ(stOut.udwVideoOutNum, row.udwNumAfter);
        ZRVideoInCapInfo astIn[4] = {};
        ZRInputChlCapInfo stIn{row.udwCapacity, row.bArray ? astIn : nullptr};
        EXPECT_EQ(KORVAL_ZR_GetInputChlsCap(lpUserID, &stIn), row.bOk ? TRUE : FALSE);
        EXPECT_EQ(stIn.udwVideoInNum, row.udwNumAfter);
        // The last error belongs to the input reader here, as that call ran after the output
        // reader.
        if (!row.bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        }
        // A refused call copies nothing, not even the part that would fit: the row with room for
        // two of four items still expects four zeroed slots.
        for (int i = 0; i < 4; ++i) {
            const bool bFilled = row.bOk && i < row.dwListed;
            EXPECT_EQ(astOut[i].udwVideoOutID, bFilled ? static_cast<UINT32>(i + 1) : 0u) << i;
            EXPECT_EQ(astOut[i].udwMaxDataBandwidth, bFilled ? static_cast<UINT32>(100 + i) : 0u) << i;
            EXPECT_EQ(astIn[i].udwMaxDataBandwidth, bFilled ? static_cast<UINT32>(100 + i) : 0u) << i;
        }
    }
}

TEST_F(LedCalGoldenTest, ImageInputModesByCapacity)
{
    // Item i carries VerticalSyncWidth i, so the last of the five holds 4. That value sits two
    // levels deep and shows that the nested group was read from the right item.
    std::string strItems;
    for (int i = 0; i < 5; ++i) {
        strItems += std::string(i == 0 ? "" : ",") + R"({"VideoInputID":)" + std::to_string(i + 1) +
                    R"(,"ImageInMode":2,"SpecialResolution":{"Width":1280,"Height":720},"FrameRate":30,)"
                    R"("AdvancedParametersEffect":1,"AdvancedParameters":{"VerticalSyncWidth":)" +
                    std::to_string(i) + "}}";
    }
    const std::string strFive = R"({"Num":5,"ImageInModeInfoList":[)" + strItems + "]}";
    // An array that is too small fails as a whole instead of being partly filled: capacity 4
    // against five items gives an error, the count 5 and no filled slot. A null array is treated
    // the same way, whatever capacity is claimed. When the device reports 0, the call succeeds and
    // the caller's 6 stays in the count, so that number alone does not show that nothing was read.
    struct Row {
        const char *pszName;
        std::string strReply;
        UINT32 udwCapacity;
        bool bArray;
        bool bOk;
        UINT32 udwNumAfter;
        int dwFilled;
    } rows[] = {
        {"too small", strFive, 4, true, false, 5, 0},
        {"room for more", strFive, 8, true, true, 5, 5},
        {"no array", strFive, 8, false, false, 5, 0},
        {"none on the device", R"({"Num":0})", 6, true, true, 6, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        reply(row.strReply);
        ZRImgInModeInfo astModes[8] = {};
        ZRImgInModeInfoList stList{row.udwCapacity, row.bArray ? astModes : nullptr};
        EXPECT_EQ(KORVAL_ZR_GetChlImgInModeCfg(lpUserID, &stList), row.bOk ? TRUE : FALSE);
        if (!row.bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        }
        EXPECT_EQ(stList.udwNum, row.udwNumAfter);
        // Going over all eight slots also shows that nothing was written behind the last item
        // copied.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(astModes[i].udwVideoInputID, i < row.dwFilled ? static_cast<UINT32>(i + 1) : 0u) << i;
        }
        // The fifth item stands for the rest: it proves that the flat fields of the record are
        // taken from the nested resolution and timing groups.
        if (row.dwFilled > 0) {
            EXPECT_EQ(astModes[4].udwHeight, 720u);
            EXPECT_EQ(astModes[4].dwAdvancedParametersEffect, 1);
            EXPECT_EQ(astModes[4].udwVerticalSyncWidth, 4u);
        }
    }
}

TEST_F(LedCalGoldenTest, ChangesSendOnlyTheirOwnKeys)
{
    ZRImgInModeInfo stMode{};
    // The input number is used twice, in the request path (/Input/7/) and again as VideoInputID in
    // the body.
    stMode.udwVideoInputID = 7;
    stMode.udwImageInMode = 3;
    stMode.udwWidth = 1024;
    stMode.udwHeight = 768;
    stMode.udwFrameRate = 50;
    stMode.udwHorizontalTotalPixets = 1344;
    stMode.udwHorizontalSyncPolarity = 1;  // not carried
    ASSERT_TRUE(KORVAL_ZR_ModifyChlImgInModeCfg(lpUserID, &stMode));
    // Both display records carry colour 255, but it is sent with type 1 and left out with type 2.
    // The order of the calls matters, because the requests are compared below as one joined text.
    ZRDisplayParam stType2{2, 255};
    ASSERT_TRUE(KORVAL_ZR_SetScreenDisMode(lpUserID, &stType2));
    ZRDisplayParam stType1{1, 255};
    ASSERT_TRUE(KORVAL_ZR_SetScreenDisMode(lpUserID, &stType1));
    ZRLEDImageCfg stImage{1, 2, 3, 4};
    ASSERT_TRUE(KORVAL_ZR_SetLEDImageCfg(lpUserID, &stImage));
    ASSERT_TRUE(KORVAL_ZR_SetLEDBoardType(lpUserID, 6));
    ASSERT_TRUE(KORVAL_ZR_CommitLEDCfg(lpUserID, 2));
    ASSERT_TRUE(KORVAL_ZR_SetPointCalStatus(lpUserID, 1));
    // The -1 has to arrive as -1: Enabled is passed on as a signed number and not reduced to 0 or
    // 1.
    ZRReflineInfo stLine{-1, 10, 20};
    ASSERT_TRUE(KORVAL_ZR_SetSeamCalRefLine(lpUserID, &stLine));
    // A count of 0 makes the null array acceptable, and the body still carries an empty
    // SeamInfoList.
    ZRSeamInfoList stNoSeams{0, nullptr};
    ASSERT_TRUE(KORVAL_ZR_SetSeamCal(lpUserID, &stNoSeams));
    // The fields left at zero are sent too, and both the Manual and the Intelligent group go out
    // whatever the mode is. The flat record is split here: the light-up step lands in Manual, the
    // power-off duration in Intelligent.
    ZRScrnBrightGradualCfg stGradual{};
    stGradual.udwMode = 1;
    stGradual.udwLightUpStep = 5;
    stGradual.udwPowerOffDuration = 9;
    ASSERT_TRUE(KORVAL_ZR_SetScrnBrightGradualCfg(lpUserID, &stGradual));
    // sent() returns the requests made since it was last read, in call order and joined by "; ".
    // Adding a call above therefore means adding its text at the same place here.
    EXPECT_EQ(sent(),
              "PUT /OVRA/V1.0/System/Displayer/Input/7/ImageInMode "
              R"({"VideoInputID":7,"ImageInMode":3,"SpecialResolution":{"Width":1024,"Height":768},"FrameRate":50,)"
              R"("AdvancedParametersEffect":0,"AdvancedParameters":{"HorizontalTotalPixets":1344,)"
              R"("HorizontalSyncFrontier":0,"HorizontalSyncWidth":0,"VerticalTotalPixets":0,)"
              R"("VerticalSyncFrontier":0,"VerticalSyncWidth":0}}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/OutPutVideoType {"Type":2}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/OutPutVideoType {"Type":1,"PureColor":{"Color":255}}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/Image {"Contrast":1,"Saturation":2,"ColorMode":3,"Brightness":4}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/BoardType {"Type":6}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/Commit {"Type":2}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/PointCalibration/Status {"Status":1}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/SeamCalibration/ReferenceLine {"Enabled":-1,"X":10,"Y":20}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/SeamCalibration {"Num":0,"SeamInfoList":[]}; )"
              R"(PUT /OVRA/V1.0/System/Displayer/LED/ScreenBrightenGradual {"Enabled":0,"Mode":1,)"
              R"("Manual":{"LightUpTimeStep":0,"LightUpStep":5},"Intelligent":{"Region":0,"PowerOffDuration":9}})");

    reply(R"({"LastChange":77})");
    UINT32 udwLastChange = 0;
    // The first number selects the wall in the path, the second is the mode in the body. The new
    // change stamp comes back from the reply.
    ASSERT_TRUE(KORVAL_ZR_SetCurSceneSessionMode(lpUserID, 3, 2, &udwLastChange));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Displayer/TVWalls/3/CurrentScene/SessionMode {"SessionMode":2})");
    EXPECT_EQ(udwLastChange, 77u);
}

TEST_F(LedCalGoldenTest, SeamListWithACountAndNoArrayIsRefused)
{
    // A count of 2 promises entries that a null array cannot supply, so the call is refused
    // locally and no request goes out.
    ZRSeamInfoList stSeams{2, nullptr};
    EXPECT_FALSE(KORVAL_ZR_SetSeamCal(lpUserID, &stSeams));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
    // The braces at the end zero a last member that has no key in the body.
    ZRSeamInfo astSeams[1] = {{1, 2, 3, 4, 50, {}}};
    stSeams = {1, astSeams};
    ASSERT_TRUE(KORVAL_ZR_SetSeamCal(lpUserID, &stSeams));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Displayer/LED/SeamCalibration {"Num":1,"SeamInfoList":[)"
                      R"({"StartX":1,"StartY":2,"EndX":3,"EndY":4,"SeamRatio":50}]})");
}

TEST_F(LedCalGoldenTest, GradualBrightnessReadLeavesAMissingGroupAlone)
{
    // The reply holds the Manual group and no Intelligent group. Region and power-off duration
    // belong to the latter.
    reply(R"({"Enabled":1,"Mode":2,"Manual":{"LightUpTimeStep":3,"LightUpStep":4}})");
    ZRScrnBrightGradualCfg stCfg{};
    // Preset values other than 0 are needed here: with zeros, a reader that cleared the two fields
    // could not be told from one that left them alone.
    stCfg.udwRegion = 55;
    stCfg.udwPowerOffDuration = 66;
    ASSERT_TRUE(KORVAL_ZR_GetScrnBrightGradualCfg(lpUserID, &stCfg));
    EXPECT_EQ(stCfg.udwMode, 2u);
    EXPECT_EQ(stCfg.udwLightUpStep, 4u);
    EXPECT_EQ(stCfg.udwRegion, 55u);
    EXPECT_EQ(stCfg.udwPowerOffDuration, 66u);
}

// ---- against the device that keeps the settings and files

TEST_F(LedCalTest, SettingsReadBackWhatWasSet)
{
    // This has to come before the calls, as it replaces the routes with those of the device that
    // stores settings.
    keepLED();
    ZRLEDImageCfg stImage{10, 20, 3, 80};
    ASSERT_TRUE(KORVAL_ZR_SetLEDImageCfg(lpUserID, &stImage));
    ZRLEDImageCfg stImageRead{};
    ASSERT_TRUE(KORVAL_ZR_GetLEDImageCfg(lpUserID, &stImageRead));
    // Comparing raw memory covers the whole record at once, including bytes that have no key on
    // the wire. It works because both records start from braces, which zero the members not named.
    EXPECT_EQ(std::memcmp(&stImage, &stImageRead, sizeof(stImage)), 0);

    ZRPointCalCfg stCal{1, 4};
    ASSERT_TRUE(KORVAL_ZR_SetPointCalCfg(lpUserID, &stCal));
    ZRPointCalCfg stCalRead{};
    ASSERT_TRUE(KORVAL_ZR_GetPointCalCfg(lpUserID, &stCalRead));
    EXPECT_EQ(stCalRead.udwType, 4u);

    // One variable serves three getters in turn. The expected values 3, 7 and 2 each differ from
    // the one before, so a getter that wrote nothing would leave the old number and fail.
    UINT32 udwValue = 0;
    ASSERT_TRUE(KORVAL_ZR_SetPointCalStatus(lpUserID, 3));
    ASSERT_TRUE(KORVAL_ZR_GetPointCalStatus(lpUserID, &udwValue));
    EXPECT_EQ(udwValue, 3u);
    ASSERT_TRUE(KORVAL_ZR_SetLEDBoardType(lpUserID, 7));
    ASSERT_TRUE(KORVAL_ZR_GetLEDBoardType(lpUserID, &udwValue));
    EXPECT_EQ(udwValue, 7u);
    ASSERT_TRUE(KORVAL_ZR_SetSeamCalDisplayMode(lpUserID, 2));
    ASSERT_TRUE(KORVAL_ZR_GetSeamCalDisplayMode(lpUserID, &udwValue));
    EXPECT_EQ(udwValue, 2u);

    // The change stamp is tested as greater than 1 and not as an exact number, so the test does
    // not depend on how many changes the device has counted.
    ZRIDAndLastChange stSwitched{};
    ASSERT_TRUE(KORVAL_ZR_SetSeamCalEnabled(lpUserID, TRUE, &stSwitched));
    EXPECT_EQ(stSwitched.udwID, 1u);
    EXPECT_GT(stSwitched.udwLastChange, 1u);
    // Starting from FALSE makes sure that the TRUE below was written by the getter.
    BOOL bEnabled = FALSE;
    ASSERT_TRUE(KORVAL_ZR_GetSeamCalEnabled(lpUserID, &bEnabled));
    EXPECT_EQ(bEnabled, TRUE);

    // Six different values are used so that two swapped fields would show. The braces in the
    // middle zero the member between the fourth and fifth values.
    ZRScrnBrightGradualCfg stGradual{1, 2, 3, 4, {}, 5, 6};
    ASSERT_TRUE(KORVAL_ZR_SetScrnBrightGradualCfg(lpUserID, &stGradual));
    ZRScrnBrightGradualCfg stGradualRead{};
    ASSERT_TRUE(KORVAL_ZR_GetScrnBrightGradualCfg(lpUserID, &stGradualRead));
    EXPECT_EQ(std::memcmp(&stGradual, &stGradualRead, sizeof(stGradual)), 0);
}

TEST_F(LedCalTest, CalibrationFilesByOutputAndCard)
{
    // This marker means that the ID is left out of the query. Zero cannot serve for that, since 0
    // is a valid ID and is sent as VideoOutID=0. The row with 4000000000 lies above 2147483647,
    // the largest signed 32-bit number, and would turn negative if the ID were formatted as
    // signed.
    const UINT32 kNone = KORVAL_ZR_LED_ID_NONE;
    struct Row {
        UINT32 udwOut;
        UINT32 udwCard;
        const char *pszQuery;
    } rows[] = {
        {kNone, kNone, ""},
        {kNone, 5, "?ReceiveCardID=5"},
        {2, kNone, "?VideoOutID=2"},
        {0, 0, "?VideoOutID=0&ReceiveCardID=0"},
        {4000000000u, 7, "?VideoOutID=4000000000&ReceiveCardID=7"},
    };
    // The brightness and chroma exports share one signature, so both pairs run through the same
    // rows: two kinds times five rows make ten uploads and ten downloads.
    struct Kind {
        const char *pszPath;
        BOOL (*upload)(LPVOID, UINT32, UINT32, const CHAR *);
        BOOL (*download)(LPVOID, UINT32, UINT32, const CHAR *);
    } kinds[] = {
        {"/OVRA/V1.0/System/Displayer/LED/PointCalibration/BrightFile", KORVAL_ZR_SetPointCalBrightFile,
         KORVAL_ZR_GetPointCalBrightFile},
        {"/OVRA/V1.0/System/Displayer/LED/PointCalibration/ChromaFile", KORVAL_ZR_SetPointCalChromaFile,
         KORVAL_ZR_GetPointCalChromaFile},
    };
    korval_test::TempDir dir;
    keepLED();
    // Numbers the files across both loops, so that no name or content is used twice. At the end it
    // equals the number of pairs, which the directory count relies on.
    int dwFile = 0;
    for (const Kind &kind : kinds) {
        for (const Row &row : rows) {
            // The path with its query is also the key under which the device keeps the file, so
            // each combination of IDs has its own stored copy.
            const std::string strTarget = std::string(kind.pszPath) + row.pszQuery;
            SCOPED_TRACE(strTarget);
            // Bytes a text upload would mangle: NULs, CR LF, high bytes.
            std::string strBytes("cal\0\r\n\xff", 7);
            // The number makes each content unique in text, fill byte and length. File 3 gets "3"
            // and 3003 bytes of value 3, which with the 7 bytes in front makes 3011. A download
            // that returned the file of another target would therefore not match.
            strBytes += std::to_string(dwFile) + std::string(3000 + dwFile, static_cast<char>(dwFile));
            const std::string strUp = dir.file("up" + std::to_string(dwFile));
            const std::string strDown = dir.file("down" + std::to_string(dwFile));
            ++dwFile;
            ASSERT_TRUE(korval_test::writeFile(strUp, strBytes));
            ASSERT_TRUE(kind.upload(lpUserID, row.udwOut, row.udwCard, strUp.c_str()));
            // requestLines() hands over the requests made since it was last read, so it is read
            // after the upload and again after the download. Each call must have made exactly one
            // request.
            EXPECT_EQ(requestLines(), std::vector<std::string>{"POST " + strTarget});
            EXPECT_EQ(device->keptLEDFile(strTarget), strBytes);
            ASSERT_TRUE(kind.download(lpUserID, row.udwOut, row.udwCard, strDown.c_str()));
            EXPECT_EQ(requestLines(), std::vector<std::string>{"GET " + strTarget});
            EXPECT_EQ(korval_test::readFile(strDown), strBytes);
        }
    }
    // Every download renamed its temporary file into place.
    EXPECT_EQ(korval_test::entriesOf(dir.path()), static_cast<size_t>(2 * dwFile));
}

TEST_F(LedCalTest, ScreenParameterFileAndAFailedDownload)
{
    korval_test::TempDir dir;
    keepLED();
    // A length of 4096 with NUL bytes among the data shows that the transfer goes by size and not
    // by a terminator.
    std::string strParams(4096, '\0');
    for (size_t i = 0; i < strParams.size(); ++i) {
        // The step of 7 runs through all 256 byte values before it repeats, because 7 and 256
        // share no factor. At i = 37 the product 259 wraps to 3.
        strParams[i] = static_cast<char>(i * 7);
    }
    ASSERT_TRUE(korval_test::writeFile(dir.file("screen.prm"), strParams));
    ASSERT_TRUE(KORVAL_ZR_SetScreenParmFile(lpUserID, dir.file("screen.prm").c_str()));
    EXPECT_EQ(device->keptLEDFile("/OVRA/V1.0/System/Displayer/ScreenParamFile"), strParams);
    // The file written here also serves as the caller's old file for the refused download further
    // down.
    ASSERT_TRUE(KORVAL_ZR_GetScreenParmFile(lpUserID, dir.file("back.prm").c_str()));
    EXPECT_EQ(korval_test::readFile(dir.file("back.prm")), strParams);

    // The device has no such file: the caller's old file stays as it was and
    // nothing of the download is left beside it.
    EXPECT_FALSE(KORVAL_ZR_GetPointCalBrightFile(lpUserID, 9, 9, dir.file("back.prm").c_str()));
    // Just a nonzero error is required, so the test does not tie itself to one code for this
    // refusal.
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(korval_test::readFile(dir.file("back.prm")), strParams);
    // The two entries are screen.prm and back.prm. A temporary file left by the refused download
    // would make three.
    EXPECT_EQ(korval_test::entriesOf(dir.path()), 2u);
    // A path in a directory that does not exist fails the same way.
    EXPECT_FALSE(KORVAL_ZR_GetScreenParmFile(lpUserID, dir.file("no/such/dir.prm").c_str()));
    EXPECT_EQ(korval_test::entriesOf(dir.path()), 2u);

    // The null path is refused on its own account: both IDs are the permitted "none" marker.
    EXPECT_FALSE(KORVAL_ZR_SetPointCalBrightFile(lpUserID, KORVAL_ZR_LED_ID_NONE, KORVAL_ZR_LED_ID_NONE, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_ZR_GetScreenParmFile(lpUserID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // The three requests are the upload, the first download and the read for 9, 9 that the device
    // refused. The target in a directory that does not exist and the two null paths fail before a
    // request is made, so the local file has to be opened first.
    EXPECT_EQ(requestLines().size(), 3u);
}

using LedCalLogTest = LoggedExportTest;

TEST_F(LedCalLogTest, SomeExportsWriteTheirTextsWithALeadingBlank)
{
    // Read once and dropped, so that the text logged before the test does not count.
    newLog();
    EXPECT_FALSE(KORVAL_ZR_GetOutputChlsCap(lpUserID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_NE(newLog().find(" Invalid param, pstZROutputChlCapInfo : "), std::string::npos);
    ZRLEDWallLayoutInfo stLayout{};
    // The records are valid, which lets the call get past its argument checks and fail on the
    // unknown handle instead.
    ZRWiredCfg stCfg{};
    ZRIDAndLastChange stOut{};
    EXPECT_FALSE(KORVAL_ZR_CreateLEDWallInfo(reinterpret_cast<LPVOID>(0x10), &stLayout, &stCfg, &stOut));
    // Compared letter for letter: the name in the logged text is not the name of the export
    // called.
    EXPECT_NE(newLog().find("KORVAL_ZR_CreateLEDWallInfoInfo. Not find the device userID : "), std::string::npos);
    EXPECT_FALSE(KORVAL_ZR_CommitRecvCardsCfg(reinterpret_cast<LPVOID>(0x10)));
    // This text is also contained in the line the previous call logged, so the search proves
    // something just because newLog() has already taken that line away.
    EXPECT_NE(newLog().find(" Not find the device userID : "), std::string::npos);
}

}  // namespace

}  // namespace zr_test
