// Passenger-flow statistics and searches, position, compass and WiFi
// sniffer, and crowd-density groups through their exports against the
// simulated device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "request/ovra_test_util.h"
#include "smart/smart_fixture.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/device/ovra/NetOVRA.h"
#include "common/base/korval_errors.h"

using namespace smart_test;

namespace {

std::string numbers(UINT32 udwFrom, UINT32 udwCount)
{
    std::string out;
    for (UINT32 i = 0; i < udwCount; ++i) {
        out += (i == 0 ? "" : ",") + std::to_string(udwFrom + i);
    }
    return "[" + out + "]";
}

StatisticCond cond(UINT32 udwType)
{
    StatisticCond st{};
    st.dwChannelID = 2;
    st.udwStatisticsType = udwType;
    st.udwFormType = 1;
    st.ddwBeginTime = 1700000000;
    st.ddwEndTime = 4294967296LL;
    return st;
}

}  // namespace

// ------------------------------------------------------------------ one channel's statistics

TEST_F(SmartTest, ChannelCountsFillOnlyTheArraysAsked)
{
    struct Case {
        const char *name;
        UINT32 type;
        UINT32 enter;
        UINT32 exit;
        UINT32 num;
        bool enterWritten;
        bool exitWritten;
    };
    const Case kCases[] = {
        {"LongEnteringListCutTo60", 2, 75, 10, 60, true, true},
        {"LeavingOnly", 1, 10, 12, 12, false, true},
        {"EnteringOnly", 0, 3, 5, 5, true, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"EnterCount":)" + numbers(100, c.enter) + R"(,"ExitCount":)" + numbers(500, c.exit) + "}");
        TrafficStatisticData st{};
        st.audwEnterCount[0] = kUntouched;
        st.audwExitCount[0] = kUntouched;
        st.audwEnterCount[59] = kUntouched;
        StatisticCond stCond = cond(c.type);
        ASSERT_TRUE(KORVAL_GetTrafficStatistic(lpUserID, &stCond, &st));
        EXPECT_EQ(st.udwNum, c.num);
        EXPECT_EQ(st.audwEnterCount[0], c.enterWritten ? 100u : kUntouched);
        EXPECT_EQ(st.audwExitCount[0], c.exitWritten ? 500u : kUntouched);
        EXPECT_EQ(st.audwEnterCount[59], c.enter >= 60 ? 159u : kUntouched);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/2/Smart/PassengerFlowStatistics?StatisticsType=" +
                              std::to_string(c.type) + "&FormType=1&Begin=1700000000&End=4294967296");
    }
}

TEST_F(SmartTest, PassengerFlowArgumentsAndUnsupportedForms)
{
    StatisticCond stCond = cond(0);
    UINT32 udwID = 0;
    TrafficStatisticReportTime stTime{};
    TrafficStatisticData stData{};
    struct Case {
        const char *name;
        std::function<BOOL(void *)> call;
        UINT32 error;
    };
    const Case kCases[] = {
        {"NoStatisticsRecord", [&](void *u) { return KORVAL_GetTrafficStatistic(u, &stCond, nullptr); },
         KORVAL_E_INVALID_PARAM},
        {"SingleStartIsNotSupported", [&](void *u) { return KORVAL_StartTrafficStatistic(u, &stCond, &udwID); },
         KORVAL_E_NOT_SUPPORTED},
        {"StartWithoutCondition", [&](void *u) { return KORVAL_StartMultiTrafficStatistic(u, nullptr, &udwID); },
         KORVAL_E_INVALID_PARAM},
        {"ProgressWithoutOutput", [&](void *u) { return KORVAL_GetTrafficStatisticProgress(u, 1, nullptr); },
         KORVAL_E_INVALID_PARAM},
        {"ReportTimeIsOnvifOnly", [&](void *u) { return KORVAL_GetTrafficStatisticReportTime(u, 1, &stTime); },
         KORVAL_E_NOT_SUPPORTED},
        {"ReportTimeSetIsOnvifOnly", [&](void *u) { return KORVAL_SetTrafficStatisticReportTime(u, 1, &stTime); },
         KORVAL_E_NOT_SUPPORTED},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        markLastError();
        EXPECT_FALSE(c.call(lpUserID));
        EXPECT_EQ(KORVAL_GetLastError(), c.error);
        EXPECT_EQ(sent(), "");
    }

    // Any failed statistics request is -1, whatever the device said.
    reply("{}", 3);
    EXPECT_FALSE(KORVAL_GetTrafficStatistic(lpUserID, &stCond, &stData));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);

    ns_Velkit::CNetOnvif onvif;
    EXPECT_EQ(onvif.startTrafficStatistic(&stCond, &udwID), KORVAL_E_NOT_SUPPORTED);
}

// ------------------------------------------------------------------ multi-channel searches

TEST_F(SmartTest, MultiChannelSearchWalksThroughTheDevice)
{
    server.clearRoutes();
    device->keepCounting();
    device->setChannelCounts(3, {1, 2, 3}, {4});
    device->setChannelCounts(9, {7}, {8, 9});
    TrafficStatisticChannel astChannels[2] = {};
    astChannels[0].udwChannelID = 3;
    astChannels[1].udwChannelID = 9;
    astChannels[1].byRes[0] = 0x55;  // the rest of an item is not sent
    MultiTrafficStatisticCond stCond{2, astChannels, 2, 1, 1700000000, 1700003600};
    UINT32 udwID = 0;
    ASSERT_TRUE(KORVAL_StartMultiTrafficStatistic(lpUserID, &stCond, &udwID));
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/Channels/Smart/PassengerFlowStatistics/CustomTimeStart "
                      R"({"Num":2,"IDs":[3,9],"StatisticsType":2,"StatisticsUnit":1,"Begin":1700000000,)"
                      R"("End":1700003600})");
    ASSERT_NE(udwID, 0u);
    UINT32 udwPercent = 0;
    while (udwPercent < 100) {
        ASSERT_TRUE(KORVAL_GetTrafficStatisticProgress(lpUserID, udwID, &udwPercent));
    }
    LPVOID h = KORVAL_FindTrafficStatisticInfoList(lpUserID, udwID);
    ASSERT_NE(h, nullptr);
    TrafficStatisticInfo st{};
    ASSERT_TRUE(KORVAL_FindNextTrafficStatisticInfo(h, &st));
    EXPECT_EQ(st.dwID, 3);
    EXPECT_EQ(st.udwSearchStatus, 1u);
    EXPECT_EQ(st.audwEnterCountList[2], 3u);
    EXPECT_EQ(st.audwExitCountList[0], 4u);
    ASSERT_TRUE(KORVAL_FindNextTrafficStatisticInfo(h, &st));
    EXPECT_EQ(st.dwID, 9);
    EXPECT_EQ(st.audwExitCountList[1], 9u);
    EXPECT_EQ(st.audwEnterCountList[2], 0u) << "a result's entries start from zero";
    EXPECT_FALSE(KORVAL_FindNextTrafficStatisticInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseTrafficStatisticInfo(h));
    server.clearRequests();
    ASSERT_TRUE(KORVAL_StopTrafficStatistic(lpUserID, udwID));
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/Channels/Smart/PassengerFlowStatistics/Stop {\"SearchID\":" +
                          std::to_string(udwID) + "}");

    // A channel count without its items is refused before anything is sent.
    stCond.pstChannelList = nullptr;
    EXPECT_FALSE(KORVAL_StartMultiTrafficStatistic(lpUserID, &stCond, &udwID));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

TEST_F(SmartTest, SearchResultsThatDoNotParse)
{
    const std::string kOne = R"({"ID":1,"EnterCountList":[1]})";
    struct Case {
        const char *name;
        std::string data;
        UINT32 error;   // of the Find; 0 when it succeeds
        UINT32 queued;  // records the walk hands out
    };
    const Case kCases[] = {
        {"EmptyList", R"({"Num":0,"PassengerFlowInfos":[]})", KORVAL_E_FIND_END, 0},
        {"FewerResultsThanCounted", R"({"Num":3,"PassengerFlowInfos":[)" + kOne + "," + kOne + "]}",
         KORVAL_E_INVALID_PARAM, 0},
        {"NullCount", R"({"Num":1,"PassengerFlowInfos":[{"ID":1,"ExitCountList":[1,null]}]})", KORVAL_E_JSON_NODE, 0},
        {"NoResultArray", R"({"Num":2})", 0, 0},
        {"LongCountListKeeps60", R"({"Num":1,"PassengerFlowInfos":[{"ID":4,"EnterCountList":)" + numbers(1, 70) + "}]}",
         0, 1},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        LPVOID h = KORVAL_FindTrafficStatisticInfoList(lpUserID, 12);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/Smart/PassengerFlowStatistics?SearchID=12");
        if (c.error != 0) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            continue;
        }
        ASSERT_NE(h, nullptr);
        TrafficStatisticInfo st{};
        for (UINT32 i = 0; i < c.queued; ++i) {
            ASSERT_TRUE(KORVAL_FindNextTrafficStatisticInfo(h, &st));
        }
        if (c.queued != 0) {
            EXPECT_EQ(st.audwEnterCountList[59], 60u);
            EXPECT_EQ(st.byRes[0], 0u);
        }
        EXPECT_FALSE(KORVAL_FindNextTrafficStatisticInfo(h, &st));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_TRUE(KORVAL_FindCloseTrafficStatisticInfo(h));
    }
}

TEST_F(SmartTest, CounterResetFallsBackToTheOlderReset)
{
    struct Case {
        const char *name;
        int newStatus;
        int oldStatus;
        UINT32 error;  // 0: success
        std::string requests;
    };
    const std::string kNew = "PUT /OVRA/V1.0/Channels/2/Smart/PassengerFlow/Reset";
    const std::string kOld = R"(PUT /OVRA/V1.0/Channels/2/Smart/PersonCount {"ResetRule":{"Reset":1}})";
    const Case kCases[] = {
        {"NewResetWorks", 0, 0, 0, kNew},
        {"OlderDeviceResetsTheOldWay", 404, 0, 0, kNew + "; " + kOld},
        {"BothFailGivesTheOlderResult", 404, 7, 7, kNew + "; " + kOld},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply("{}");
        answer("PUT", "/OVRA/V1.0/Channels/2/Smart/PassengerFlow/Reset",
               c.newStatus == 404 ? devsim::Reply::code(404) : devsim::Reply::envelope(0));
        answer("PUT", "/OVRA/V1.0/Channels/2/Smart/PersonCount", devsim::Reply::envelope(c.oldStatus));
        server.clearRequests();
        markLastError();
        EXPECT_EQ(KORVAL_ResetPassengerFlow(lpUserID, 2), c.error == 0 ? TRUE : FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), c.error == 0 ? kUntouched : c.error);
        EXPECT_EQ(sent(), c.requests);
    }
}

TEST_F(SmartTest, PositionCompassAndSniffer)
{
    std::string strSniffer;
    for (int i = 0; i < 150; ++i) {
        strSniffer += std::string(i == 0 ? "" : ",") + R"({"MAC":"m)" + std::to_string(i) + R"(","MaxSig":)" +
                      std::to_string(i) + "}";
    }
    reply(R"({"Longitude":120.5,"Latitude":-30.25,"Angle":270.5,"Nums":150,"SnifferResults":[)" + strSniffer + "]}");
    GeolocationInfo stPos{};
    ASSERT_TRUE(KORVAL_GetGeolocationInfo(lpUserID, 1, &stPos));
    ASSERT_TRUE(KORVAL_GetGeolocationInfo(lpUserID, 7, &stPos));
    EXPECT_FLOAT_EQ(stPos.fLongitude, 120.5f);
    EXPECT_FLOAT_EQ(stPos.fLatitude, -30.25f);
    FLOAT fAngle = 0;
    ASSERT_TRUE(KORVAL_GetCompassInfo(lpUserID, 3, &fAngle));
    EXPECT_FLOAT_EQ(fAngle, 270.5f);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/Geolocation; GET /OVRA/V1.0/Smart/Geolocation; GET /OVRA/V1.0/Smart/Compass");

    std::unique_ptr<WifiSnifferMacList> pList(new WifiSnifferMacList());
    ASSERT_TRUE(KORVAL_GetWifiSnifferMacList(lpUserID, 1, pList.get()));
    EXPECT_EQ(pList->dwNums, KORVAL_MAX_SNIFFER_MAC_NUM);
    EXPECT_STREQ(pList->astSnifferMAC[127].szMAC, "m127");
    EXPECT_FALSE(KORVAL_GetWifiSnifferMacList(lpUserID, 1, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

// ------------------------------------------------------------------ crowd-density groups

namespace {

// A group with rules on the heap.
struct Group {
    std::unique_ptr<CrowdDensityGroupInfo> info{new CrowdDensityGroupInfo()};
    std::vector<ChannelRuleInfo> rules;

    // Never an empty vector: its data() may be null.
    explicit Group(UINT32 udwRules = 0) : rules(udwRules == 0 ? 1 : udwRules)
    {
        info->udwChannelRuleNum = udwRules;
        info->pstChannelRuleInfoList = rules.data();
    }
    // Room for udwRules rules, or a null array.
    static Group room(UINT32 udwRules, bool bArray = true)
    {
        Group g(udwRules);
        if (!bArray) {
            g.info->pstChannelRuleInfoList = nullptr;
        }
        return g;
    }
};

std::string ruleList(UINT32 udwRules, UINT32 udwIDs)
{
    std::string out;
    for (UINT32 i = 0; i < udwRules; ++i) {
        out += std::string(i == 0 ? "" : ",") + R"({"ChannelID":)" + std::to_string(i + 1) + R"(,"RuleNum":)" +
               std::to_string(udwIDs) + R"(,"RuleList":)" + numbers(1, udwIDs) + "}";
    }
    return "[" + out + "]";
}

std::string groupObject(UINT32 udwID, UINT32 udwRules, UINT32 udwIDs = 1)
{
    return R"({"GroupID":)" + std::to_string(udwID) + R"(,"GroupName":"G","ChannelRuleNum":)" +
           std::to_string(udwRules) + R"(,"ChannelRuleList":)" + ruleList(udwRules, udwIDs) + "}";
}

}  // namespace

TEST_F(SmartTest, GroupsAreManagedThroughTheDevice)
{
    server.clearRoutes();
    device->keepCounting();
    Group g(2);
    g.info->udwGroupID = 99;  // the device chooses the ID
    setText(g.info->szGroupName, "Hall");
    g.info->udwStatisticalType = 1;
    g.info->udwReportInterval = 30;
    g.rules[0] = ChannelRuleInfo{4, 2, {7, 8}, {}};
    g.rules[1] = ChannelRuleInfo{5, 0, {}, {}};
    g.info->stMajorAlarmRuleInfo = CrowdDensityAlarmRule{1, 40, {}};
    UINT32 udwID = 0;
    ASSERT_TRUE(KORVAL_AddCrowdDensityGroupInfo(lpUserID, g.info.get(), &udwID));
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/Smart/CrowdDensity/Groups {"GroupID":99,"GroupName":"Hall",)"
                      R"("StatisticalType":1,"ChannelRuleNum":2,"ReportInterval":30,"ChannelRuleList":[)"
                      R"({"ChannelID":4,"RuleNum":2,"RuleList":[7,8]},{"ChannelID":5,"RuleNum":0,"RuleList":[]}],)"
                      R"("CrowdDensityRuleInfo":{"MinorAlarmRuleInfo":{"Enabled":0,"AlarmThermal":0},)"
                      R"("MajorAlarmRuleInfo":{"Enabled":1,"AlarmThermal":40},)"
                      R"("CriticalAlarmRuleInfo":{"Enabled":0,"AlarmThermal":0}}})");
    ASSERT_NE(udwID, 0u);
    ASSERT_NE(device->keptCrowdGroup(udwID), "");

    g.info->udwGroupID = udwID;
    setText(g.info->szGroupName, "Gate");
    ASSERT_TRUE(KORVAL_ModifyCrowdDensityGroupInfo(lpUserID, g.info.get()));
    Group read = Group::room(2);
    ASSERT_TRUE(KORVAL_GetCrowdDensityGroupInfo(lpUserID, udwID, read.info.get()));
    EXPECT_STREQ(read.info->szGroupName, "Gate");
    EXPECT_EQ(read.info->udwChannelRuleNum, 2u);
    EXPECT_EQ(read.rules[0].audwRuleList[1], 8u);
    EXPECT_EQ(read.info->stMajorAlarmRuleInfo.udwAlarmThermal, 40u);

    LPVOID h = KORVAL_FindCrowdDensityGroupList(lpUserID);
    ASSERT_NE(h, nullptr);
    Group walked = Group::room(2);
    ASSERT_TRUE(KORVAL_FindNextCrowdDensityGroupInfo(h, walked.info.get()));
    EXPECT_EQ(walked.info->udwGroupID, udwID);
    EXPECT_EQ(walked.info->pstChannelRuleInfoList, walked.rules.data()) << "the caller's array stays its own";
    EXPECT_EQ(walked.rules[1].udwChannelID, 5u);
    EXPECT_EQ(walked.info->udwReportInterval, 30u);
    EXPECT_FALSE(KORVAL_FindNextCrowdDensityGroupInfo(h, walked.info.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseCrowdDensityGroupList(h));

    ASSERT_TRUE(KORVAL_DeleteCrowdDensityGroupInfo(lpUserID, udwID));
    EXPECT_EQ(device->keptCrowdGroup(udwID), "");
    EXPECT_EQ(KORVAL_FindCrowdDensityGroupList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE) << "a device without groups";
}

TEST_F(SmartTest, GroupReadCapacityRows)
{
    struct Case {
        const char *name;
        std::string group;
        UINT32 capacity;
        bool array;
        UINT32 error;  // 0: success
        UINT32 count;  // the record's count afterwards
    };
    const Case kCases[] = {
        {"CountsDisagree", R"({"ChannelRuleNum":3,"ChannelRuleList":)" + ruleList(2, 1) + "}", 4, true, 202, 4},
        {"RuleCountsDisagree", R"({"ChannelRuleNum":1,"ChannelRuleList":[{"RuleNum":3,"RuleList":[1,2]}]})", 4, true,
         202, 4},
        {"NoArrayEvenWithoutRules", R"({"GroupID":1})", 4, false, KORVAL_E_NEED_MORE_MEMORY, 0},
        {"TwoForFive", groupObject(1, 5), 2, true, KORVAL_E_NEED_MORE_MEMORY, 5},
        {"ExactRoom", groupObject(1, 5), 5, true, 0, 5},
        {"CountWithoutListClaimsNone", R"({"ChannelRuleNum":4000000000})", 1, true, 0, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.group);
        Group g = Group::room(c.capacity, c.array);
        markLastError();
        EXPECT_EQ(KORVAL_GetCrowdDensityGroupInfo(lpUserID, 6, g.info.get()), c.error == 0 ? TRUE : FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), c.error == 0 ? kUntouched : c.error);
        EXPECT_EQ(g.info->udwChannelRuleNum, c.count);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/CrowdDensity/Groups/6");
    }

    // Rule IDs beyond the record's 64 are cut, and so is the count.
    reply(groupObject(1, 1, 80));
    Group g = Group::room(1);
    ASSERT_TRUE(KORVAL_GetCrowdDensityGroupInfo(lpUserID, 6, g.info.get()));
    EXPECT_EQ(g.rules[0].udwRuleNum, 64u);
    EXPECT_EQ(g.rules[0].audwRuleList[63], 64u);
    EXPECT_EQ(g.rules[0].byRes[0], 0u);
}

TEST_F(SmartTest, GroupWalkNeedsRoomForEveryGroup)
{
    reply(R"({"Num":2,"GroupList":[{"GroupID":1},)" + groupObject(2, 70) + "]}");
    LPVOID h = KORVAL_FindCrowdDensityGroupList(lpUserID);
    ASSERT_NE(h, nullptr);
    struct Step {
        UINT32 capacity;
        bool array;
        bool delivered;
        UINT32 count;
    };
    const Step kSteps[] = {
        {4, false, false, 0},  // a group without rules still needs an array
        {4, true, true, 0},
        {64, true, false, 70},  // a group of 70 rules was read in full
        {70, true, true, 70},
    };
    for (const Step &s : kSteps) {
        SCOPED_TRACE(s.capacity);
        Group g = Group::room(s.capacity, s.array);
        EXPECT_EQ(KORVAL_FindNextCrowdDensityGroupInfo(h, g.info.get()), s.delivered ? TRUE : FALSE);
        EXPECT_EQ(g.info->udwChannelRuleNum, s.count);
        if (!s.delivered) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        } else if (s.count == 70) {
            EXPECT_EQ(g.rules[69].udwChannelID, 70u);
        }
    }
    EXPECT_TRUE(KORVAL_FindCloseCrowdDensityGroupList(h));

    // A broken group ends the Find with its code; groups queued before go with the list.
    reply(R"({"Num":2,"GroupList":[)" + groupObject(1, 1) + R"(,{"ChannelRuleNum":2,"ChannelRuleList":[]}]})");
    EXPECT_EQ(KORVAL_FindCrowdDensityGroupList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrBadReply);
}

TEST_F(SmartTest, GroupWritesThatSendNothing)
{
    struct Case {
        const char *name;
        UINT32 rules;
        bool array;
        UINT32 ruleNum;
        bool groupID;
    };
    const Case kCases[] = {
        {"NoIDOutput", 0, true, 0, false},
        {"RuleCountOverTheRecord", 1, true, 65, true},
        {"RulesWithoutArray", 2, false, 0, true},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Group g = Group::room(c.rules, c.array);
        if (c.rules != 0 && c.array) {
            g.rules[0].udwRuleNum = c.ruleNum;
        }
        UINT32 udwID = 0;
        EXPECT_FALSE(KORVAL_AddCrowdDensityGroupInfo(lpUserID, g.info.get(), c.groupID ? &udwID : nullptr));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        if (c.groupID) {
            EXPECT_FALSE(KORVAL_ModifyCrowdDensityGroupInfo(lpUserID, g.info.get()));
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        }
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(SmartTest, GroupLinkageActionsByAlarmLevel)
{
    std::string strActions;
    for (int i = 0; i < 12; ++i) {
        strActions += std::string(i == 0 ? "" : ",") + R"({"ActID":)" + std::to_string(i + 1) + "}";
    }
    const std::string kReply = R"({"Num":3,"GroupList":[{"GroupID":4,"LinkageActionList":{"Num":12,"Actions":[)" +
                               strActions + R"(]}},{"GroupID":5,"LinkageActionList":{"Num":2,"Actions":[{"ActID":7}]}}]})";
    std::unique_ptr<CrowdDensityGroupLinkage[]> pGroups(new CrowdDensityGroupLinkage[2]());
    CrowdDensityGroupsLinkageActionList stList{};
    stList.udwGroupNum = 1;
    stList.pstGroupLinkageList = pGroups.get();
    UINT32 udwBytes = 0;

    reply(kReply);
    EXPECT_FALSE(KORVAL_GetDevConfig(lpUserID, 1, 541, &stList, sizeof(stList), &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stList.udwGroupNum, 2u) << "the groups the list holds";

    const std::pair<UINT32, std::string> kLevels[] = {
        {538, "Minor"}, {541, "Major"}, {544, "Critical"}};
    for (const auto &level : kLevels) {
        SCOPED_TRACE(level.first);
        reply(kReply);
        ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 1, level.first, &stList, sizeof(stList), &udwBytes));
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/CrowdDensity/Groups/CrowdDensity" + level.second +
                              "Alarm/LinkageActions");
    }
    EXPECT_EQ(stList.udwGroupNum, 2u);
    EXPECT_EQ(pGroups[0].udwGroupID, 4u);
    EXPECT_EQ(pGroups[0].stLinkageActionList.udwNum, 9u);
    EXPECT_EQ(pGroups[0].stLinkageActionList.astActions[8].udwActID, 9u);
    EXPECT_EQ(pGroups[1].stLinkageActionList.udwNum, 1u) << "no more actions than the device sent";

    reply(R"({"Num":0})");
    EXPECT_FALSE(KORVAL_GetDevConfig(lpUserID, 1, 538, &stList, sizeof(stList), &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);

    // A code naming no alarm level asks nothing.
    server.clearRequests();
    auto *pDevice = static_cast<ns_Velkit::CNetOVRA *>(lpUserID);
    EXPECT_EQ(pDevice->getCrowdDensityGroupsLinkageActionList(539, &stList), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}
