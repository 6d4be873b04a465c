// A channel's smart capabilities through the capability exports, and the
// attribute-collection and people-counting settings through the
// configuration exports, against the simulated device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "smart/smart_fixture.h"

using namespace smart_test;

namespace {

constexpr UINT32 kSmartCap = 3;
constexpr UINT32 kV30SmartCap = 1;
constexpr UINT32 kSeen = 0xABCD;  // a caller's value that a missing key leaves

// What the caller's record holds before the reply is read.
SmartCapInfo preset()
{
    SmartCapInfo st{};
    st.stIntrusionDetection.dwPecentMin = kSeen;
    st.stIntrusionDetection.dwThresholdMax = kSeen;
    st.stAudioDetection.dwDiffMin = kSeen;
    st.stObjTrack.dwTrackTimeMin = kSeen;
    st.stObjTrack.audwMode[7] = kSeen;
    st.stSmartMotionDetection.audwSupportDetectObjectList[2] = kSeen;
    st.stTrafficMonitoring.udwMaxLaneNum = kSeen;
    return st;
}

struct CapCase {
    const char *name;
    std::string tree;
    std::function<void(const SmartCapInfo &)> check;
};

void PrintTo(const CapCase &c, std::ostream *os)
{
    *os << c.name;
}

const CapCase kCapCases[] = {
    {"EveryGroupFromItsObject",
     R"({"FaceDetection":{"IsSupport":1,"AttributeAnalysisIsSupport":1,"AttributeAnalysisSkills":[4,5],)"
     R"("FaceRecognitionType":-2,"FeaturelIsSupport":1},)"
     R"("IntrusionDetection":{"SupportCfg":1,"PecentMin":-5,"PecentMax":90,"ThresholdMin":1,"ThresholdMax":9,"Mode":3},)"
     R"("CrossLineDetection":{"SupportCfg":1,"Mode":2},"PassengerFlow":{"IsSupport":1},)"
     R"("AudioDetection":{"IsSupport":1,"DiffMin":-10,"DiffMax":10},"MixDetection":{"IsSupported":1},)"
     R"("MasterSlaveLinkage":{"SupportMode":4},"ObjectAttributeOverlayStream":{"Support":1},)"
     R"("AccessZone":{"SupportCfg":1,"Mode":5},"LeaveZone":{"SupportCfg":1,"Mode":6},)"
     R"("LinesPeopleCounting":{"SupportLinesPeopleCounting":1,"MaxLineNum":4},)"
     R"("AreasPeopleCounting":{"SupportAreasPeopleCounting":1,"MaxAreaNum":8},)"
     R"("CrowdDensity":{"SupportCrowdDensity":1},"AccessElevator":{"SupportAccessElevator":1},)"
     R"("FallingObjectsDetection":{"SupportFallingObjectsDetection":1},)"
     R"("TrafficMonitoring":{"IsSupported":1,"DetectionType":2,"MaxRuleNum":16,"MaxLaneNum":4}})",
     [](const SmartCapInfo &st) {
         EXPECT_EQ(st.stFaceDetection.udwIsSupport, 1u);
         EXPECT_EQ(st.stFaceDetection.audwAttributeAnalysisSkills[1], 5u);
         EXPECT_EQ(st.stFaceDetection.dwFaceRecognitionType, -2);
         EXPECT_EQ(st.stFaceDetection.udwFeaturelIsSupport, 1u);
         EXPECT_EQ(st.stIntrusionDetection.dwPecentMin, -5);
         EXPECT_EQ(st.stIntrusionDetection.dwThresholdMax, 9);
         EXPECT_EQ(st.stIntrusionDetection.udwMode, 3u);
         EXPECT_EQ(st.stCrossLineDetection.udwMode, 2u);
         EXPECT_EQ(st.stPassengerFlow.udwIsSupport, 1u);
         EXPECT_EQ(st.stAudioDetection.dwDiffMin, -10);
         EXPECT_EQ(st.stMixDetection.udwIsSupported, 1u);
         EXPECT_EQ(st.stMasterSlaveLinkage.udwSupportMode, 4u);
         EXPECT_EQ(st.stObjectAttributeOverlayStream.udwSupport, 1u);
         EXPECT_EQ(st.stAccessZone.udwMode, 5u);
         EXPECT_EQ(st.stLeaveZone.udwMode, 6u);
         EXPECT_EQ(st.stLinesPeopleCounting.udwMaxLineNum, 4u);
         EXPECT_EQ(st.stAreasPeopleCounting.udwMaxAreaNum, 8u);
         EXPECT_EQ(st.stCrowdDensity.udwSupportCrowdDensity, 1u);
         EXPECT_EQ(st.stAccessElevator.udwSupportAccessElevator, 1u);
         EXPECT_EQ(st.stFallingObjectsDetection.udwSupportFallingObjectsDetection, 1u);
         EXPECT_EQ(st.stTrafficMonitoring.udwMaxRuleNum, 16u);
         EXPECT_EQ(st.stTrafficMonitoring.udwMaxLaneNum, 4u);
     }},
    {"TrackingModesCutToEightAndTimesFromOverAll",
     R"({"ObjTrack":{"IsSupport":1,"Mode":[0,0,0,0,0,0,0,1,1,1],"OverAll":{"TrackTimeMin":-3,"TrackTimeMax":30}}})",
     [](const SmartCapInfo &st) {
         EXPECT_EQ(st.stObjTrack.audwMode[7], 1u);
         EXPECT_EQ(st.stObjTrack.dwTrackTimeMin, -3);
         EXPECT_EQ(st.stObjTrack.dwTrackTimeMax, 30);
     }},
    {"TrackingTimesOnlyWhenAModeIsOne",
     R"({"ObjTrack":{"IsSupport":1,"Mode":[0,0],"OverAll":{"TrackTimeMin":7}}})",
     [](const SmartCapInfo &st) {
         EXPECT_EQ(st.stObjTrack.udwIsSupport, 1u);
         EXPECT_EQ(st.stObjTrack.dwTrackTimeMin, static_cast<INT32>(kSeen));
         EXPECT_EQ(st.stObjTrack.audwMode[7], kSeen);
     }},
    {"UnsupportedIntrusionAndAudioKeepTheirLimits",
     R"({"IntrusionDetection":{"SupportCfg":0,"PecentMin":1,"ThresholdMax":2},)"
     R"("AudioDetection":{"IsSupport":0,"DiffMin":3}})",
     [](const SmartCapInfo &st) {
         EXPECT_EQ(st.stIntrusionDetection.dwPecentMin, static_cast<INT32>(kSeen));
         EXPECT_EQ(st.stIntrusionDetection.dwThresholdMax, static_cast<INT32>(kSeen));
         EXPECT_EQ(st.stAudioDetection.dwDiffMin, static_cast<INT32>(kSeen));
     }},
    {"DetectObjectsCutToThreeAndLinkagePlanFromItsObject",
     R"({"SmartMotionDetection":{"SupportCfg":1,"SupportDetectObjectList":[1,2,3,4,5],)"
     R"("LinkagePlanCfg":{"SupportAudioLinkagePlan":1,"SupportLightLinkagePlan":1}}})",
     [](const SmartCapInfo &st) {
         EXPECT_EQ(st.stSmartMotionDetection.audwSupportDetectObjectList[2], 3u);
         EXPECT_EQ(st.stSmartMotionDetection.udwSupportAudioLinkagePlan, 1u);
         EXPECT_EQ(st.stSmartMotionDetection.udwSupportLightLinkagePlan, 1u);
         EXPECT_EQ(st.audwReserved[0], 0u) << "nothing is written past the groups";
     }},
    {"ANullDetectObjectEndsTheList",
     R"({"SmartMotionDetection":{"SupportDetectObjectList":[6,null,8]}})",
     [](const SmartCapInfo &st) {
         EXPECT_EQ(st.stSmartMotionDetection.audwSupportDetectObjectList[0], 6u);
         EXPECT_EQ(st.stSmartMotionDetection.audwSupportDetectObjectList[2], kSeen);
     }},
};

class SmartCapTree : public SmartTest, public ::testing::WithParamInterface<CapCase> {};

}  // namespace

TEST_P(SmartCapTree, FillsTheRecord)
{
    const CapCase &c = GetParam();
    reply(c.tree);
    std::unique_ptr<SmartCapInfo> pCap(new SmartCapInfo(preset()));
    UINT32 udwBytes = 0;
    ASSERT_TRUE(KORVAL_GetDeviceCapability(lpUserID, 2, kSmartCap, pCap.get(), sizeof(SmartCapInfo), &udwBytes));
    EXPECT_EQ(udwBytes, sizeof(SmartCapInfo));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/2/Smart/Capabilities");
    c.check(*pCap);

    // The list form's channel mode reads the same tree into its first entry.
    std::unique_ptr<SmartChnCapInfo> pEntry(new SmartChnCapInfo());
    pEntry->stCapInfo = preset();
    SmartCapList stList{};
    stList.udwNum = 1;
    stList.pstCapInfoList = pEntry.get();
    ASSERT_TRUE(KORVAL_GetDevConfig_V30(lpUserID, 2, 2, kV30SmartCap, sizeof(stList), &stList));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/2/Smart/Capabilities");
    c.check(pEntry->stCapInfo);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartCapTree, ::testing::ValuesIn(kCapCases),
                         [](const ::testing::TestParamInfo<CapCase> &info) { return info.param.name; });

TEST_F(SmartTest, SmartCapabilityNeedsTheWholeRecord)
{
    std::vector<uint8_t> buffer(sizeof(SmartCapInfo), 0);
    UINT32 udwBytes = 77;
    EXPECT_FALSE(KORVAL_GetDeviceCapability(lpUserID, 2, kSmartCap, buffer.data(), 4, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(udwBytes, 77u);
    EXPECT_EQ(sent(), "");
}

namespace {

struct ListCase {
    const char *name;
    UINT32 mode;
    std::string data;
    UINT32 callerNum;  // entries the caller offers (0: a null array)
    UINT32 error;      // 0: success
    UINT32 num;        // the list's count afterwards
    std::string request;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

// The device counts four channels but lists three.
const std::string kThreeOfFour =
    R"({"Num":4,"SmartCapInfoList":[{"ChannelID":5,"SmartCapabilities":{"PassengerFlow":{"IsSupport":1}}},)"
    R"({"ChannelID":6},{"ChannelID":7,"SmartCapabilities":{"CrowdDensity":{"SupportCrowdDensity":1}}}]})";

const ListCase kListCases[] = {
    {"ShortArrayGetsTheNeededCount", 0, R"({"Num":4})", 2, KORVAL_E_NEED_MORE_MEMORY, 4,
     "GET /OVRA/V1.0/Smart/Capabilities?ChannelID=2"},
    {"NullArrayGetsTheNeededCount", 0, R"({"Num":4})", 0, KORVAL_E_NEED_MORE_MEMORY, 4,
     "GET /OVRA/V1.0/Smart/Capabilities?ChannelID=2"},
    {"FillsWhatTheListHolds", 0, kThreeOfFour, 4, 0, 3,
     "GET /OVRA/V1.0/Smart/Capabilities?ChannelID=2"},
    {"NoChannel", 0, R"({"Num":0})", 4, KORVAL_E_FIND_END, 0, "GET /OVRA/V1.0/Smart/Capabilities?ChannelID=2"},
    {"NoList", 0, R"({"Num":2})", 4, KORVAL_E_FIND_END, 0, "GET /OVRA/V1.0/Smart/Capabilities?ChannelID=2"},
    {"ChannelModeWithoutArray", 2, "{}", 0, KORVAL_E_NEED_MORE_MEMORY, 1, ""},
    {"OtherModeIsNotSupported", 1, "{}", 4, KORVAL_E_NOT_SUPPORTED, 4, ""},
};

class SmartCapListForm : public SmartTest, public ::testing::WithParamInterface<ListCase> {};

}  // namespace

TEST_P(SmartCapListForm, CountsAndCodes)
{
    const ListCase &c = GetParam();
    reply(c.data);
    std::vector<SmartChnCapInfo> entries(4);
    SmartCapList stList{};
    stList.udwNum = c.callerNum;
    stList.pstCapInfoList = c.callerNum != 0 ? entries.data() : nullptr;
    if (c.mode == 2 && c.callerNum == 0) {
        stList.udwNum = 3;  // a count without an array is no room either
    }
    markLastError();
    const BOOL bOk = KORVAL_GetDevConfig_V30(lpUserID, 2, c.mode, kV30SmartCap, sizeof(stList), &stList);
    EXPECT_EQ(bOk, c.error == 0 ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), c.error == 0 ? kUntouched : c.error);
    EXPECT_EQ(stList.udwNum, c.num);
    EXPECT_EQ(sent(), c.request);
    if (c.error == 0) {
        EXPECT_EQ(entries[0].udwChannelID, 5u);
        EXPECT_EQ(entries[0].stCapInfo.stPassengerFlow.udwIsSupport, 1u);
        EXPECT_EQ(entries[2].udwChannelID, 7u);
        EXPECT_EQ(entries[2].stCapInfo.stCrowdDensity.udwSupportCrowdDensity, 1u);
        EXPECT_EQ(entries[3].udwChannelID, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartCapListForm, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase> &info) { return info.param.name; });

// ------------------------------------------------------------------ people-counting rules by command code

TEST_F(SmartTest, AreaRuleReadsIntoTheCallersArrays)
{
    const std::string kReply =
        R"({"Enabled":1,"ReportInterval":60,"AreaNum":3,"AreaRuleInfoList":[)"
        R"({"ID":4,"Enabled":1,"AreaLocation":{"Num":2,"PointList":[{"X":1,"Y":2},{"X":3,"Y":4}]}},)"
        R"({"ID":5,"Enabled":0}]})";
    PointInfo astPoints[2] = {};
    AreaRuleInfo astAreas[3] = {};
    astAreas[0].udwPointNum = 2;
    astAreas[0].pstPointList = astPoints;
    AreaPeopleCountRuleInfo stRule{};
    stRule.pstAreaRuleInfoList = astAreas;
    UINT32 udwBytes = 0;

    struct Room {
        const char *name;
        UINT32 areas;
        bool array;
        UINT32 points;
        UINT32 areasAfter;
        UINT32 pointsAfter;
    };
    const Room kShort[] = {
        {"OneAreaForTwo", 1, true, 2, 2, 2},
        {"NoAreaArray", 5, false, 2, 2, 2},
        {"OnePointForTwo", 3, true, 1, 3, 2},
    };
    for (const Room &r : kShort) {
        SCOPED_TRACE(r.name);
        reply(kReply);
        stRule.udwAreaNum = r.areas;
        stRule.pstAreaRuleInfoList = r.array ? astAreas : nullptr;
        astAreas[0].udwPointNum = r.points;
        EXPECT_FALSE(KORVAL_GetDevConfig(lpUserID, 1, 532, &stRule, sizeof(stRule), &udwBytes));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        EXPECT_EQ(stRule.udwAreaNum, r.areasAfter);
        EXPECT_EQ(astAreas[0].udwPointNum, r.pointsAfter);
    }

    reply(kReply);
    stRule.udwAreaNum = 3;
    stRule.pstAreaRuleInfoList = astAreas;
    astAreas[0].udwPointNum = 2;
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 1, 532, &stRule, sizeof(stRule), &udwBytes));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/1/Smart/PeopleCounting/Areas/Rule");
    EXPECT_EQ(stRule.dwEnabled, 1);
    EXPECT_EQ(stRule.udwReportInterval, 60u);
    EXPECT_EQ(stRule.udwAreaNum, 2u) << "only the areas the list holds";
    EXPECT_EQ(astAreas[1].udwID, 5u);
    EXPECT_EQ(astPoints[1].dwX, 3u);
    EXPECT_EQ(astPoints[1].dwY, 4u);
}

TEST_F(SmartTest, RuleAndSettingWritesByCommandCode)
{
    PointInfo astPoints[1] = {{7, 8}};
    AreaRuleInfo astAreas[2] = {};
    astAreas[0].udwID = 1;
    astAreas[0].dwEnabled = 1;
    astAreas[0].udwPointNum = 1;
    astAreas[0].pstPointList = astPoints;
    astAreas[1].udwID = 2;
    astAreas[1].udwPointNum = 3;  // no point array: written as none
    AreaPeopleCountRuleInfo stAreas{};
    stAreas.dwEnabled = 1;
    stAreas.udwReportInterval = 30;
    stAreas.udwAreaNum = 2;
    stAreas.pstAreaRuleInfoList = astAreas;
    AreaPeopleCountRuleInfo stNoAreas = stAreas;
    stNoAreas.pstAreaRuleInfoList = nullptr;
    LineRuleInfo stLine{};
    stLine.udwID = 3;
    stLine.dwEnabled = 1;
    stLine.udwInDirection = 1;
    stLine.udwStatisticType = 2;
    stLine.stStartPoint = {1, 2};
    stLine.stEndPoint = {3, 4};
    LinePeopleCountRuleInfo stLines{};
    stLines.udwReportInterval = 5;
    stLines.udwLineNum = 1;
    stLines.pstLineRuleInfoList = &stLine;
    LinePeopleCountResetInfo stReset{};
    stReset.udwTimingResetEnabled = 1;
    setText(stReset.szResetTime, "23:00:00");
    std::unique_ptr<AttrCollectInfo> pAttr(new AttrCollectInfo());
    pAttr->udwAttributeAll = 1;
    pAttr->stVehicleAttribute.udwEnableDangerousGoodsMark = 1;

    struct Write {
        UINT32 code;
        void *record;
        UINT32 size;
        std::string request;
    };
    const std::string kPC = "/OVRA/V1.0/Channels/1/Smart/PeopleCounting/";
    const Write kWrites[] = {
        {533, &stAreas, sizeof(stAreas),
         "PUT " + kPC + R"(Areas/Rule {"Enabled":1,"ReportInterval":30,"AreaNum":2,"AreaRuleInfoList":[)"
                        R"({"ID":1,"Enabled":1,"AreaLocation":{"Num":1,"PointList":[{"X":7,"Y":8}]}},)"
                        R"({"ID":2,"Enabled":0,"AreaLocation":{"Num":0}}]})"},
        {533, &stNoAreas, sizeof(stNoAreas),
         "PUT " + kPC + R"(Areas/Rule {"Enabled":1,"ReportInterval":30,"AreaNum":0})"},
        {535, &stLines, sizeof(stLines),
         "PUT " + kPC + R"(Lines/Rule {"Enabled":0,"ReportInterval":5,"LineNum":1,"LineRuleInfoList":[{"ID":3,)"
                        R"("Enabled":1,"InDirection":1,"StatisticType":2,"StartPoint":{"X":1,"Y":2},)"
                        R"("EndPoint":{"X":3,"Y":4}}]})"},
        {537, &stReset, sizeof(stReset),
         "PUT " + kPC + R"(Lines/ResetConfigInfo {"TimingResetEnabled":1,"ResetTime":"23:00:00"})"},
    };
    for (const Write &w : kWrites) {
        SCOPED_TRACE(w.code);
        reply("{}");
        ASSERT_TRUE(KORVAL_SetDevConfig(lpUserID, 1, w.code, w.record, w.size));
        EXPECT_EQ(sent(), w.request);
    }

    reply("{}");
    ASSERT_TRUE(KORVAL_SetDevConfig(lpUserID, 1, 525, pAttr.get(), sizeof(AttrCollectInfo)));
    const std::string strAttr = sent();
    EXPECT_EQ(strAttr.rfind(R"(PUT /OVRA/V1.0/Channels/1/Smart/AttributeCollect {"AttributeAll":1,"FaceAttribute":)"
                            R"({"IsEnableGender":0,)", 0), 0u) << strAttr;
    EXPECT_NE(strAttr.find(R"("EnableDangerousGoodsMark":1}})"), std::string::npos) << strAttr;

    reply("{}");
    ASSERT_TRUE(KORVAL_ResetLinesPeopleCounting(lpUserID, 1));
    EXPECT_EQ(sent(), "PUT " + kPC + "Lines/Reset");
}

TEST_F(SmartTest, LineRuleAndSettingsReadBack)
{
    reply(R"({"Enabled":1,"LineNum":2,"LineRuleInfoList":[{"ID":9,"InDirection":1,"StartPoint":{"X":5,"Y":6}},)"
          R"({"ID":10,"EndPoint":{"X":7}}],"TimingResetEnabled":1,"ResetTime":")" + std::string(80, 'T') +
          R"(","AttributeAll":1,"FaceAttribute":{"IsEnableTemp":1},"VehicleAttribute":{"EnableAim":1}})");
    LineRuleInfo astLines[2] = {};
    astLines[1].stEndPoint.dwY = kSeen;
    LinePeopleCountRuleInfo stLines{};
    stLines.udwLineNum = 2;
    stLines.pstLineRuleInfoList = astLines;
    UINT32 udwBytes = 0;
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 1, 534, &stLines, sizeof(stLines), &udwBytes));
    EXPECT_EQ(stLines.udwLineNum, 2u);
    EXPECT_EQ(astLines[0].stStartPoint.dwY, 6u);
    EXPECT_EQ(astLines[1].stEndPoint.dwX, 7u);
    EXPECT_EQ(astLines[1].stEndPoint.dwY, kSeen);

    LinePeopleCountResetInfo stReset{};
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 1, 536, &stReset, sizeof(stReset), &udwBytes));
    EXPECT_EQ(stReset.udwTimingResetEnabled, 1u);
    EXPECT_EQ(std::string(stReset.szResetTime), std::string(63, 'T'));

    std::unique_ptr<AttrCollectInfo> pAttr(new AttrCollectInfo());
    pAttr->stPedestrianAttribute.udwIsEnableShoes = kSeen;
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 1, 524, pAttr.get(), sizeof(AttrCollectInfo), &udwBytes));
    EXPECT_EQ(pAttr->udwAttributeAll, 1u);
    EXPECT_EQ(pAttr->stFaceAttribute.udwIsEnableTemp, 1u);
    EXPECT_EQ(pAttr->stVehicleAttribute.udwEnableAim, 1u);
    EXPECT_EQ(pAttr->stPedestrianAttribute.udwIsEnableShoes, kSeen);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/1/Smart/PeopleCounting/Lines/Rule; "
                      "GET /OVRA/V1.0/Channels/1/Smart/PeopleCounting/Lines/ResetConfigInfo; "
                      "GET /OVRA/V1.0/Channels/1/Smart/AttributeCollect");
}
