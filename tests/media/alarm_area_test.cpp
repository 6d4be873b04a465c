// The alarm area against devsim: capabilities, motion detection, video loss,
// tamper and temperature rules. Golden requests, the motion grid's wire form,
// replies bounded by the records, and set-then-get round trips through a
// device that keeps what it is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "request/area_fixture.h"
#include "src/ovra/media/alarm_OVRA.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own alarm,
// attached once the base set-up has run. A test scripts an answer with reply() and inspects the
// request through last(), or calls keepSettings() and reads back what it set.
class AlarmArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(alarm);
    }
    // A device that keeps every setting it is sent.
    void keepSettings()
    {
        // The routes are cleared before the storing one is added, so that no scripted reply is
        // left to answer a get in place of the stored body.
        dev.clearRoutes();
        dev.store("/OVRA/V1.0/*");
    }
    CAlarmOVRA alarm;
};

using GridRec = KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO;
using RectList = KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST;
using TempRule = KORVAL_TEMP_DETECTION_RULE_INFO_S;

// Builds the inside of a JSON array: n copies with commas between them and none at either end.
// repeat(2, "3") gives 3,3 and n = 0 gives an empty string.
std::string repeat(int n, const std::string &strItem)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "") + strItem;
    }
    return s;
}

// Gives a record with one common and one compare rule, shared by the golden request and the round
// trip. It starts zeroed, which matters for the round trip: that one compares all bytes, the tails
// of the names and the unused slots included.
TempRule triangleRule()
{
    TempRule st{};
    st.udwType = 2;
    // The six values go by position: type, condition, threshold, change rate, range and duration.
    st.stEntireImageRule = TempBasicRule{1, -2, 36.5f, 0.1f, 2.0f, 10};
    st.udwCommonRuleNum = 1;
    TempAreaRule &r = st.astCommonRules[0];
    r.udwID = 4;
    r.dwEnabled = 1;
    std::strcpy(r.szName, "door");
    r.udwAreaType = 1;
    r.udwPointNum = 3;
    r.astPoints[0] = TempPolygonPoint{0, 0};
    r.astPoints[1] = TempPolygonPoint{100, -5};
    r.astPoints[2] = TempPolygonPoint{50, 80};
    r.stBasicRule = TempBasicRule{3, 1, 40.0f, 1.5f, 0.5f, 5};
    st.udwCompareRuleNum = 1;
    TempCompareRule &c = st.astCompareRules[0];
    c.udwID = 9;
    c.dwEnabled = 0;
    std::strcpy(c.szName, "pair");
    c.udwFirstCompareRuleID = 4;
    c.udwSecondCompareRuleID = 5;
    c.stBasicRule = TempBasicRule{1, 0, 2.25f, 0.0f, 0.0f, 1};
    return st;
}

// Compared as text, so the key order counts as well as the values: AreaType comes before Name and
// BasicRule before PolygonInfo. Floats appear in short form, 0.1f as 0.1 and 2.0f as 2.
const char kTriangleBody[] =
    R"({"Type":2,"EntireImageRuleInfo":{"Type":1,"Condition":-2,"Threshold":36.5,"ChangeRate":0.1,"Range":2,"Duration":10},)"
    R"("CommonRuleInfo":{"Num":1,"RuleList":[{"ID":4,"Enabled":1,"AreaType":1,"Name":"door",)"
    R"("BasicRule":{"Type":3,"Condition":1,"Threshold":40,"ChangeRate":1.5,"Range":0.5,"Duration":5},)"
    R"("PolygonInfo":{"Num":3,"PointList":[{"X":0,"Y":0},{"X":100,"Y":-5},{"X":50,"Y":80}]}}]},)"
    R"("CompareRuleInfo":{"Num":1,"RuleList":[{"ID":9,"Enabled":0,"Name":"pair",)"
    R"("BasicRule":{"Type":1,"Condition":0,"Threshold":2.25,"ChangeRate":0,"Range":0,"Duration":1},)"
    R"("FirstCompareRuleID":4,"SecondCompareRuleID":5}]}})";

}  // namespace

// Runs each table row against an empty successful reply and compares method, target and, where
// given, body with the request the device got. The getter rows must return 0 for {} as well, so a
// reply without any known key is no error for them.
TEST_F(AlarmArea, GoldenRequests)
{
    struct Golden {
        const char *name;
        std::function<uint32_t(CAlarmOVRA &)> call;
        const char *method;
        const char *target;
        const char *body;  // compact form; nullptr: not compared
        bool formatted;    // sent with white space
    };
    KORVAL_GET_MOTION_DETECTION_AREA_TYPE stType{};
    stType.udwType = 3;
    GridRec stGrid{};
    stGrid.dwEnabled = -1;
    stGrid.udwSensitivity = 60;
    RectList stRects{};
    stRects.udwNum = 1;
    stRects.astAreas[0] = MotionDetectionRectArea{7, 1, 50, 3, 10, 1, 2, 300, 400};
    stRects.astAreas[1].udwID = 99;  // beyond Num: not sent
    KORVAL_MOTION_INTERVAL_INFO_S stInterval{};
    stInterval.udwSuppressTime = 30;
    // The largest unsigned 32-bit value has to reach the body as 4294967295; a trip through a
    // signed int would change it.
    stInterval.udwClearTime = 4294967295u;
    KORVAL_GET_VIDEO_LOSS_RULE_INFO stLoss{};
    stLoss.dwEnabled = 1;
    KORVAL_GET_TAMPER_DETECTION_RULE_INFO stTamper{};
    stTamper.dwEnabled = 1;
    stTamper.udwSensitivity = 50;
    stTamper.udwDuration = 10;
    TempRule stTemp = triangleRule();
    KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S stBody{};
    // 35.2 has no exact float form, so widening it to double and printing more digits would give
    // 35.2000008; the body must still say 35.2.
    stBody.fTemperature = 35.2f;
    stBody.udwTopLeftX = 1;
    stBody.udwTopLeftY = 2;
    stBody.udwBottomRightX = 3;
    stBody.udwBottomRightY = 4;
    KORVAL_TEMP_DETECTION_CORRECT_INFO_S stCorrect{};
    stCorrect.dwMode = -1;
    stCorrect.fCorrectionTemperature = 0.5f;
    stCorrect.fEnvironmentTemperature = 21.75f;
    KORVAL_TEMP_DETECTION_UNIT_INFO_S stUnit{};
    stUnit.dwTemperature = 2;
    KORVAL_CHN_ALARM_CAP_INFO_S stCap{};
    KORVAL_EXCP_ALARM_CAP_INFO_S stExcp{};
    // The lambdas hold references to the records above, which have to stay alive until the loop
    // ends. The getter rows have no body to compare, so their formatted flag is not looked at. The
    // unit setters use channels 5 and 1 and expect the same target, as the channel does not appear
    // in that path.
    const Golden kCases[] = {
        {"area type", [&](CAlarmOVRA &a) { return a.setMotionDedectionAreaType(2, &stType); }, "PUT",
         "/OVRA/V1.0/Channels/2/Alarm/MotionDetection/AreaType", R"({"Type":3})", true},
        {"area type read", [&](CAlarmOVRA &a) { return a.getMotionDedectionAreaType(2, &stType); }, "GET",
         "/OVRA/V1.0/Channels/2/Alarm/MotionDetection/AreaType", nullptr, false},
        {"grid", [&](CAlarmOVRA &a) { return a.setMotionDedectionAreaGridInfo(3, &stGrid); }, "PUT",
         "/OVRA/V1.0/Channels/3/Alarm/MotionDetection/Areas/Grid",
         R"({"Enabled":-1,"Sensitivity":60,"Grid":"zwA="})", true},
        {"rectangles", [&](CAlarmOVRA &a) { return a.setMotionDedectionAreaRectInfoList(4, &stRects); }, "PUT",
         "/OVRA/V1.0/Channels/4/Alarm/MotionDetection/Areas/Rectangle",
         R"({"Num":1,"RectangleAreas":[{"ID":7,"Enabled":1,"Sensitivity":50,"Duration":3,"TargetSize":10,)"
         R"("Area":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":300,"Y":400}}}]})",
         true},
        {"interval", [&](CAlarmOVRA &a) { return a.setMotionIntervalInfo(5, &stInterval); }, "PUT",
         "/OVRA/V1.0/Channels/5/Alarm/MotionDetection/Interval",
         R"({"SuppressTime":30,"ClearTime":4294967295})", true},
        {"video loss", [&](CAlarmOVRA &a) { return a.setVideoLossRuleInfo(6, &stLoss); }, "PUT",
         "/OVRA/V1.0/Channels/6/Alarm/VideoLoss/Rule", R"({"Enabled":1})", false},
        {"tamper", [&](CAlarmOVRA &a) { return a.setTamperDetectionRuleInfo(7, &stTamper); }, "PUT",
         "/OVRA/V1.0/Channels/7/Alarm/TamperDetection/Rule", R"({"Enabled":1,"Sensitivity":50,"Duration":10})",
         false},
        {"tamper read", [&](CAlarmOVRA &a) { return a.getTamperDetectionRuleInfo(7, &stTamper); }, "GET",
         "/OVRA/V1.0/Channels/7/Alarm/TamperDetection/Rule", nullptr, false},
        {"temperature rules", [&](CAlarmOVRA &a) { return a.setTempDetectionRuleInfo(8, &stTemp); }, "PUT",
         "/OVRA/V1.0/Channels/8/Alarm/TemperatureDetection/Rule", kTriangleBody, false},
        {"black body", [&](CAlarmOVRA &a) { return a.setTempDetectionBlackBodyInfo(8, &stBody); }, "PUT",
         "/OVRA/V1.0/Channels/8/Alarm/TemperatureDetection/BlackBody",
         R"({"Temperature":35.2,"AreaInfo":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}}})", false},
        {"correction", [&](CAlarmOVRA &a) { return a.setTempDetectionCorrectInfo(8, &stCorrect); }, "PUT",
         "/OVRA/V1.0/Channels/8/Alarm/TemperatureDetection/Correction",
         R"({"Mode":-1,"CorrectionTemperature":0.5,"EnvironmentTemperature":21.75})", false},
        {"unit on channel 5", [&](CAlarmOVRA &a) { return a.setTempDetectionUnitInfo(5, &stUnit); }, "PUT",
         "/OVRA/V1.0/System/MeasureUnits", R"({"Temperature":2})", false},
        {"unit on channel 1", [&](CAlarmOVRA &a) { return a.setTempDetectionUnitInfo(1, &stUnit); }, "PUT",
         "/OVRA/V1.0/System/MeasureUnits", R"({"Temperature":2})", false},
        {"unit read", [&](CAlarmOVRA &a) { return a.getTempDetectionUnitInfo(5, &stUnit); }, "GET",
         "/OVRA/V1.0/System/MeasureUnits", nullptr, false},
        {"channel capabilities", [&](CAlarmOVRA &a) { return a.getChannelsAlarmCap(9, &stCap); }, "GET",
         "/OVRA/V1.0/Channels/9/Alarm/Capabilities", nullptr, false},
        {"exception capabilities", [&](CAlarmOVRA &a) { return a.getExceptionAlarmCap(&stExcp); }, "GET",
         "/OVRA/V1.0/Alarm/Exceptions/Capabilities", nullptr, false},
    };
    for (const Golden &c : kCases) {
        reply("{}");
        EXPECT_EQ(c.call(alarm), 0u) << c.name;
        devsim::Request req = last();
        EXPECT_EQ(req.method, c.method) << c.name;
        EXPECT_EQ(req.target, c.target) << c.name;
        if (c.body != nullptr) {
            // White space is stripped for this comparison, so the next check looks for a line
            // break in the raw body to tell a formatted one from a compact one.
            EXPECT_EQ(compactJson(req.body), c.body) << c.name;
            EXPECT_EQ(req.body.find('\n') != std::string::npos, c.formatted) << c.name;
        }
    }
}

// This covers the pointer to the record itself, which gives 102. A list record that is there but
// lacks its inner array gives 101 instead, see CapabilityListByMode.
TEST_F(AlarmArea, NullRecordsAreRefusedWithoutARequest)
{
    reply("{}");
    EXPECT_EQ(alarm.getChannelsAlarmCap(1, nullptr), 102u);
    EXPECT_EQ(alarm.getAlarmCapList(1, 0, nullptr), 102u);
    EXPECT_EQ(alarm.getZRExcpAlarmCapList(nullptr), 102u);
    EXPECT_EQ(alarm.setMotionDedectionAreaGridInfo(1, nullptr), 102u);
    EXPECT_EQ(alarm.getMotionDedectionAreaRectInfoList(1, nullptr), 102u);
    EXPECT_EQ(alarm.setTempDetectionRuleInfo(1, nullptr), 102u);
    EXPECT_EQ(alarm.getTempDetectionBlackBodyInfo(1, nullptr), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// The grid has 18 rows of 22 cells, 396 bits, taken row by row with the highest bit of a byte
// first. They fill 49 bytes and half of a 50th, whose low four bits stay 0.
TEST_F(AlarmArea, GridTravelsAsPackedBitsAndReadsBack)
{
    struct GridCase {
        const char *name;
        std::function<void(GridRec &)> fill;
        const char *text;  // Base64 of the PackBits bytes
    };
    // PackBits reads a header h above 128 as 257 - h copies of the next byte, and one below 128 as
    // h + 1 literal bytes. 0xCF is 207, so 50 zero bytes; 0xD0 is 208, so 49 copies, with one
    // literal byte to complete the 50: 0xF0 when all is set, 0x10 for cell 395, the fourth bit of
    // the last byte.
    const GridCase kCases[] = {
        {"all clear", [](GridRec &) {}, "zwA="},  // 0xCF 0x00
        {"all set",
         [](GridRec &g) {
             for (auto &row : g.awGrid) {
                 for (INT16 &cell : row) {
                     cell = 1;
                 }
             }
         },
         "0P8A8A=="},  // 0xD0 0xFF 0x00 0xF0
        {"top left", [](GridRec &g) { g.awGrid[0][0] = 1; }, "AIDQAA=="},     // 0x00 0x80 0xD0 0x00
        {"bottom right", [](GridRec &g) { g.awGrid[17][21] = 1; }, "0AAAEA=="},  // 0xD0 0x00 0x00 0x10
    };
    for (const GridCase &c : kCases) {
        GridRec st{};
        c.fill(st);
        reply("{}");
        ASSERT_EQ(alarm.setMotionDedectionAreaGridInfo(1, &st), 0u) << c.name;
        // The search runs on the raw body, where the formatted writer puts a tab after the colon.
        EXPECT_NE(last().body.find(std::string("\"Grid\":\t\"") + c.text + "\""), std::string::npos)
            << c.name << ": " << last().body;

        GridRec stBack{};
        // Every cell starts as 0x5555, so one that the getter fails to write makes the comparison
        // below fail, even where the cell should be clear.
        std::memset(stBack.awGrid, 0x55, sizeof(stBack.awGrid));
        reply(std::string(R"({"Enabled":1,"Sensitivity":2,"Grid":")") + c.text + "\"}");
        ASSERT_EQ(alarm.getMotionDedectionAreaGridInfo(1, &stBack), 0u) << c.name;
        EXPECT_EQ(std::memcmp(st.awGrid, stBack.awGrid, sizeof(st.awGrid)), 0) << c.name;
    }

    // A cell other than 0 or 1 sets its own bit only.
    GridRec st{};
    st.awGrid[0][1] = 2;
    reply("{}");
    ASSERT_EQ(alarm.setMotionDedectionAreaGridInfo(1, &st), 0u);
    EXPECT_NE(last().body.find("\"Grid\":\t\"AEDQAA==\""), std::string::npos) << last().body;

    // A text too short for the grid leaves the rest clear; none gives a clear grid.
    GridRec stBack{};
    std::memset(stBack.awGrid, 0x55, sizeof(stBack.awGrid));
    reply(R"({"Grid":"AP8="})");  // one literal byte: 0xFF
    ASSERT_EQ(alarm.getMotionDedectionAreaGridInfo(1, &stBack), 0u);
    // The eight bits of 0xFF cover cells 0 to 7 of row 0, so cell 8 is the first one beyond the
    // text and has to be cleared from 0x5555.
    EXPECT_EQ(stBack.awGrid[0][7], 1);
    EXPECT_EQ(stBack.awGrid[0][8], 0);
    EXPECT_EQ(stBack.awGrid[17][21], 0);
    // Only the grid is reset when its key is missing; Sensitivity, absent from the same reply,
    // keeps the 9 set here.
    stBack.udwSensitivity = 9;
    reply(R"({"Enabled":1})");
    ASSERT_EQ(alarm.getMotionDedectionAreaGridInfo(1, &stBack), 0u);
    EXPECT_EQ(stBack.awGrid[0][0], 0);
    EXPECT_EQ(stBack.udwSensitivity, 9u);
}

// The count is held to what the array brings and to the eight slots of the record, whatever Num
// claims: 12 entries give 8, and a Num of 3 with two entries gives 2.
TEST_F(AlarmArea, RectangleRepliesAreBoundedAndNeedTheirCorners)
{
    const std::string kArea =
        R"({"ID":1,"Enabled":1,"Sensitivity":2,"Duration":3,"TargetSize":4,)"
        R"("Area":{"TopLeft":{"X":5,"Y":6},"BottomRight":{"X":7,"Y":8}}})";
    RectList st{};
    reply(R"({"Num":12,"RectangleAreas":[)" + repeat(12, kArea) + "]}");
    ASSERT_EQ(alarm.getMotionDedectionAreaRectInfoList(1, &st), 0u);
    EXPECT_EQ(st.udwNum, 8u);
    EXPECT_EQ(st.astAreas[7].udwBottomRightY, 8u);

    st = RectList{};
    reply(R"({"Num":3,"RectangleAreas":[)" + repeat(2, kArea) + "]}");
    ASSERT_EQ(alarm.getMotionDedectionAreaRectInfoList(1, &st), 0u);
    EXPECT_EQ(st.udwNum, 2u);

    st = RectList{};
    // The second entry lacks BottomRight, so the call fails with 204, but late: the first entry is
    // complete by then, and the second already has its ID and TargetSize while the missing corner
    // stays 0.
    reply(R"({"Num":2,"RectangleAreas":[)" + kArea +
          R"(,{"ID":2,"Enabled":0,"Sensitivity":9,"Duration":9,"TargetSize":9,"Area":{"TopLeft":{"X":1,"Y":1}}}]})");
    EXPECT_EQ(alarm.getMotionDedectionAreaRectInfoList(1, &st), 204u);
    EXPECT_EQ(st.udwNum, 2u);
    EXPECT_EQ(st.astAreas[0].udwBottomRightX, 7u);
    EXPECT_EQ(st.astAreas[1].udwID, 2u);
    EXPECT_EQ(st.astAreas[1].udwTargetSize, 9u);
    EXPECT_EQ(st.astAreas[1].udwBottomRightX, 0u);

    // The 5 plays an older count: Num 0 gives 11 and a missing array gives 204, and neither may
    // touch it.
    st.udwNum = 5;
    reply(R"({"Num":0,"RectangleAreas":[]})");
    EXPECT_EQ(alarm.getMotionDedectionAreaRectInfoList(1, &st), 11u);
    reply(R"({"Num":2})");
    EXPECT_EQ(alarm.getMotionDedectionAreaRectInfoList(1, &st), 204u);
    EXPECT_EQ(st.udwNum, 5u);

    // More areas than the record holds are refused before anything is sent.
    st.udwNum = 9;
    reply("{}");
    EXPECT_EQ(alarm.setMotionDedectionAreaRectInfoList(1, &st), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// These getters write just the fields whose keys are in the reply, so a caller that must not see
// old values has to clear the record before the call.
TEST_F(AlarmArea, MissingKeysLeaveFieldsAsTheyWere)
{
    KORVAL_MOTION_INTERVAL_INFO_S stInterval{};
    stInterval.udwClearTime = 77;
    reply(R"({"SuppressTime":5})");
    ASSERT_EQ(alarm.getMotionIntervalInfo(1, &stInterval), 0u);
    EXPECT_EQ(stInterval.udwSuppressTime, 5u);
    EXPECT_EQ(stInterval.udwClearTime, 77u);

    KORVAL_GET_TAMPER_DETECTION_RULE_INFO stTamper{};
    stTamper.udwSensitivity = 40;
    stTamper.udwDuration = 8;
    reply(R"({"Enabled":1})");
    ASSERT_EQ(alarm.getTamperDetectionRuleInfo(1, &stTamper), 0u);
    EXPECT_EQ(stTamper.dwEnabled, 1);
    EXPECT_EQ(stTamper.udwSensitivity, 40u);
    EXPECT_EQ(stTamper.udwDuration, 8u);

    KORVAL_GET_VIDEO_LOSS_RULE_INFO stLoss{};
    stLoss.dwEnabled = 1;
    // The second argument is the status the device reports; it comes back as the call's result,
    // and the record is left alone.
    reply("{}", 60007);
    EXPECT_EQ(alarm.getVideoLossRuleInfo(1, &stLoss), 60007u);
    EXPECT_EQ(stLoss.dwEnabled, 1);
}

// Counts are cut to the arrays: 80 units become 64, and 10 claimed types with three given become
// 3. A section that the reply leaves out, here the one for human shapes, keeps its fields.
TEST_F(AlarmArea, CapabilitiesFillWhatTheReplyHoldsWithinTheLists)
{
    KORVAL_CHN_ALARM_CAP_INFO_S st{};
    st.udwHumanShapeSupportCfg = 7;
    st.udwHumanShapeRectangleAreaNum = 8;
    reply(R"({"MotionDetection":{"IsSupportCfg":1,"RectangleAreaNum":4,"BlockWidth":22,"BlockHeight":18},)"
          R"("TamperDetection":{"IsSupportCfg":1,"TamperRectangleAreaNum":2},"AudioDetection":{"SupportCfg":1},)"
          R"("ConflagrationDetection":{"IsSupportCfg":1},)"
          R"("TemperatureDetection":{"SupportUnitNum":80,"UnitList":[)" + repeat(80, "3") +
          R"(],"SupportTypeNum":10,"TypeList":[5,6,7]}})");
    ASSERT_EQ(alarm.getChannelsAlarmCap(1, &st), 0u);
    EXPECT_EQ(st.udwMotionBlockWidth, 22u);
    EXPECT_EQ(st.udwTamperRectangleAreaNum, 2u);
    EXPECT_EQ(st.udwHumanShapeSupportCfg, 7u);
    EXPECT_EQ(st.udwHumanShapeRectangleAreaNum, 8u);
    EXPECT_EQ(st.udwConflagrationIsSupportCfg, 1u);
    EXPECT_EQ(st.dwTempSupportUnitNum, 64);
    EXPECT_EQ(st.audwTempUnitList[63], 3u);
    EXPECT_EQ(st.dwTempSupportTypeNum, 3);
    EXPECT_EQ(st.audwTempTypeList[2], 7u);

    KORVAL_EXCP_ALARM_CAP_INFO_S stExcp{};
    reply(R"({"SupportType":[)" + repeat(70, "12") + "]}");
    ASSERT_EQ(alarm.getExceptionAlarmCap(&stExcp), 0u);
    EXPECT_EQ(stExcp.udwNum, 64u);
    EXPECT_EQ(stExcp.audwSupportType[63], 12u);
    // For this record a missing SupportType means an empty list: the 64 from the call before has
    // to become 0 rather than stay.
    reply("{}");
    ASSERT_EQ(alarm.getExceptionAlarmCap(&stExcp), 0u);
    EXPECT_EQ(stExcp.udwNum, 0u);

    CExcpAlarmCapQryList list;
    // Num says 3 but two entries arrive, and two are appended; the second has no capability list
    // and gets a count of 0.
    reply(R"({"Num":3,"CapabilitiesList":[{"ID":4,"ExceptionCapabilities":[)" + repeat(70, "1") +
          R"(]},{"ID":5}]})");
    ASSERT_EQ(alarm.getZRExcpAlarmCapList(&list), 0u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.m_lstRecord.front().udwID, 4u);
    EXPECT_EQ(list.m_lstRecord.front().udwNum, 64u);
    EXPECT_EQ(list.m_lstRecord.back().udwID, 5u);
    EXPECT_EQ(list.m_lstRecord.back().udwNum, 0u);
    // Num 0 wins over the entry that comes with it: nothing is appended, the two from before stay,
    // and the result is still 0.
    reply(R"({"Num":0,"CapabilitiesList":[{"ID":1}]})");
    ASSERT_EQ(alarm.getZRExcpAlarmCapList(&list), 0u);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Device/Alarm/Exceptions/Capabilities");
}

// udwMode picks the request: 0 asks for a list with the channel in the query, 2 asks for the one
// channel by path, and 1 is refused with 203 unsent. udwNum is the capacity of pstCapInfo on entry
// and, in mode 0, the number of entries on return.
TEST_F(AlarmArea, CapabilityListByMode)
{
    AlarmChnCapInfo astEntries[2] = {};
    AlarmCapInfoList stList{};
    stList.pstCapInfo = astEntries;
    const std::string kItem = R"({"ChannelID":3,"AlarmCapabilities":{"AudioDetection":{"SupportCfg":1}}})";

    struct ModeCase {
        const char *name;
        uint32_t udwMode;
        uint32_t udwCapacity;
        std::string strReply;
        uint32_t udwRet;
        uint32_t udwNum;
    };
    // With room for 2, five entries give 130 and a count of 5, which tells the caller the size
    // needed, while entry 0 stays clear. Num 2 with one entry gives 1. In mode 2 the count stays
    // at the capacity, and entry 0 is filled without a ChannelID.
    const ModeCase kCases[] = {
        {"too small", 0, 2, R"({"Num":5,"AlarmCapabilitiesList":[)" + repeat(5, kItem) + "]}", 130, 5},
        {"empty", 0, 2, R"({"Num":0})", 11, 0},
        {"no list", 0, 2, R"({"Num":1})", 205, 0},
        {"fits", 0, 2, R"({"Num":2,"AlarmCapabilitiesList":[)" + repeat(1, kItem) + "]}", 0, 1},
        {"one channel", 2, 2, R"({"AudioDetection":{"SupportCfg":1}})", 0, 2},
    };
    for (const ModeCase &c : kCases) {
        // Both are reset for each row, since a call overwrites the entry as well as the count that
        // serves as capacity.
        astEntries[0] = AlarmChnCapInfo{};
        stList.udwNum = c.udwCapacity;
        reply(c.strReply);
        EXPECT_EQ(alarm.getAlarmCapList(6, c.udwMode, &stList), c.udwRet) << c.name;
        EXPECT_EQ(stList.udwNum, c.udwNum) << c.name;
        const bool bFilled = c.udwRet == 0;
        EXPECT_EQ(astEntries[0].stAlarmCap.udwAudioSupportCfg, bFilled ? 1u : 0u) << c.name;
        EXPECT_EQ(astEntries[0].udwChannelID, c.udwMode == 0 && bFilled ? 3u : 0u) << c.name;
        EXPECT_EQ(last().target, c.udwMode == 0 ? "/OVRA/V1.0/Alarm/Capabilities?ChannelID=6"
                                                : "/OVRA/V1.0/Channels/6/Alarm/Capabilities")
            << c.name;
    }
    reply("{}");
    EXPECT_EQ(alarm.getAlarmCapList(6, 1, &stList), 203u);
    stList.pstCapInfo = nullptr;
    EXPECT_EQ(alarm.getAlarmCapList(6, 2, &stList), 101u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// Bounds apply at both levels: 20 rules are cut to 16, and so are the 20 points within one.
// Numbers sent as strings are accepted, "7" for a coordinate, "36.6" for a float and "-3" for a
// signed condition.
TEST_F(AlarmArea, TemperatureRuleRepliesAreBoundedByTheRecord)
{
    const std::string kRule =
        R"({"ID":1,"Enabled":1,"Name":"r","AreaType":2,"PolygonInfo":{"Num":20,"PointList":[)" +
        repeat(20, R"({"X":-1,"Y":"7"})") + R"(]},"BasicRule":{"Threshold":"36.6","Condition":"-3"}})";
    TempRule st{};
    reply(R"({"Type":1,"CommonRuleInfo":{"Num":20,"RuleList":[)" + repeat(20, kRule) +
          R"(]},"CompareRuleInfo":{"Num":2,"RuleList":[{"ID":8},{"ID":9}]}})");
    ASSERT_EQ(alarm.getTempDetectionRuleInfo(1, &st), 0u);
    EXPECT_EQ(st.udwCommonRuleNum, 16u);
    EXPECT_EQ(st.astCommonRules[15].udwPointNum, 16u);
    EXPECT_EQ(st.astCommonRules[15].astPoints[15].dwX, -1);
    EXPECT_EQ(st.astCommonRules[15].astPoints[15].dwY, 7);
    EXPECT_FLOAT_EQ(st.astCommonRules[15].stBasicRule.fThreshold, 36.6f);
    EXPECT_EQ(st.astCommonRules[15].stBasicRule.dwCondition, -3);
    EXPECT_EQ(st.udwCompareRuleNum, 2u);
    EXPECT_EQ(st.astCompareRules[1].udwID, 9u);

    st = TempRule{};
    // A missing RuleList is no error here, and the count keeps Num: the record says 2 rules while
    // their slots are still zero. For rectangles a missing array gives 204.
    reply(R"({"CommonRuleInfo":{"Num":2}})");
    ASSERT_EQ(alarm.getTempDetectionRuleInfo(1, &st), 0u);
    EXPECT_EQ(st.udwCommonRuleNum, 2u);
    EXPECT_EQ(st.astCommonRules[0].udwID, 0u);

    // More rules than the record holds are refused before anything is sent.
    st.udwCommonRuleNum = 17;
    reply("{}");
    EXPECT_EQ(alarm.setTempDetectionRuleInfo(1, &st), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// AreaInfo as a whole may be missing, which keeps the old area, but a reply that has it must give
// both corners. Temperature is stored even when the area fails, so after the 204 the record holds
// the new 37 beside the old corner 11.
TEST_F(AlarmArea, BlackBodyAreaNeedsBothCorners)
{
    KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S st{};
    st.udwTopLeftX = 11;
    reply(R"({"Temperature":36.1})");
    ASSERT_EQ(alarm.getTempDetectionBlackBodyInfo(1, &st), 0u);
    EXPECT_FLOAT_EQ(st.fTemperature, 36.1f);
    EXPECT_EQ(st.udwTopLeftX, 11u);

    reply(R"({"Temperature":37,"AreaInfo":{"TopLeft":{"X":1,"Y":2}}})");
    EXPECT_EQ(alarm.getTempDetectionBlackBodyInfo(1, &st), 204u);
    EXPECT_FLOAT_EQ(st.fTemperature, 37.0f);
    EXPECT_EQ(st.udwTopLeftX, 11u);

    reply(R"({"AreaInfo":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}}})");
    ASSERT_EQ(alarm.getTempDetectionBlackBodyInfo(1, &st), 0u);
    EXPECT_EQ(st.udwTopLeftX, 1u);
    EXPECT_EQ(st.udwBottomRightY, 4u);
}

// Each setting goes out through its setter, is kept by the device and comes back through its
// getter. memcmp over whole records covers the unused slots too, so both sides must start zeroed.
TEST_F(AlarmArea, SettingsSetThenReadBackUnchanged)
{
    keepSettings();

    GridRec stGrid{};
    stGrid.dwEnabled = 1;
    stGrid.udwSensitivity = 80;
    for (int r = 0; r < KORVAL_MOTION_GRID_ROW_NUM; ++r) {
        for (int c = 0; c < KORVAL_MOTION_GRID_COLUMN_NUM; ++c) {
            // Sets the cells whose row and column agree modulo 5, so row 1 has columns 1, 6, 11,
            // 16 and 21. Neighbouring bytes within a row differ, which keeps the packing from
            // collapsing into one long run.
            stGrid.awGrid[r][c] = static_cast<INT16>((r * 7 + c * 3) % 5 == 0);
        }
    }
    ASSERT_EQ(alarm.setMotionDedectionAreaGridInfo(3, &stGrid), 0u);
    GridRec stGridBack{};
    ASSERT_EQ(alarm.getMotionDedectionAreaGridInfo(3, &stGridBack), 0u);
    EXPECT_EQ(std::memcmp(&stGrid, &stGridBack, sizeof(stGrid)), 0);

    RectList stRects{};
    stRects.udwNum = 8;
    for (uint32_t i = 0; i < 8; ++i) {
        stRects.astAreas[i] = MotionDetectionRectArea{i, 1, 2 * i, 3, 4, i, i + 1, 100 + i, 200 + i};
    }
    ASSERT_EQ(alarm.setMotionDedectionAreaRectInfoList(3, &stRects), 0u);
    RectList stRectsBack{};
    ASSERT_EQ(alarm.getMotionDedectionAreaRectInfoList(3, &stRectsBack), 0u);
    EXPECT_EQ(std::memcmp(&stRects, &stRectsBack, sizeof(stRects)), 0);

    const TempRule stTemp = triangleRule();
    ASSERT_EQ(alarm.setTempDetectionRuleInfo(3, &stTemp), 0u);
    TempRule stTempBack{};
    ASSERT_EQ(alarm.getTempDetectionRuleInfo(3, &stTempBack), 0u);
    EXPECT_EQ(std::memcmp(&stTemp, &stTempBack, sizeof(stTemp)), 0);

    KORVAL_TEMP_DETECTION_CORRECT_INFO_S stCorrect{};
    stCorrect.dwMode = 2;
    // Neither -0.3 nor 19.9 is exact as a float, so the text must carry enough digits to give the
    // same bits back.
    stCorrect.fCorrectionTemperature = -0.3f;
    stCorrect.fEnvironmentTemperature = 19.9f;
    ASSERT_EQ(alarm.setTempDetectionCorrectInfo(3, &stCorrect), 0u);
    KORVAL_TEMP_DETECTION_CORRECT_INFO_S stCorrectBack{};
    ASSERT_EQ(alarm.getTempDetectionCorrectInfo(3, &stCorrectBack), 0u);
    EXPECT_EQ(std::memcmp(&stCorrect, &stCorrectBack, sizeof(stCorrect)), 0);
}

// For a camera attached as a single channel, the hub's channel 1 is the device's channel 0. The
// video loss call converts it; the temperature call and the capability query pass the 1 on as it
// is.
TEST_F(AlarmArea, TheHubConvertsChannelsOfDetectionRulesButNotOfTemperature)
{
    COvraManager hub;
    attachSingleChannelCamera(hub);
    reply("{}");
    KORVAL_GET_VIDEO_LOSS_RULE_INFO stLoss{};
    ASSERT_EQ(hub.getVideoLossRuleInfo(1u, &stLoss), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/0/Alarm/VideoLoss/Rule");
    KORVAL_TEMP_DETECTION_CORRECT_INFO_S stCorrect{};
    ASSERT_EQ(hub.getTempDetectionCorrectInfo(1, &stCorrect), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/Alarm/TemperatureDetection/Correction");
    AlarmCapInfoList stList{};
    EXPECT_EQ(hub.getAlarmCapList(1, 0u, &stList), 11u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Alarm/Capabilities?ChannelID=1");
}
