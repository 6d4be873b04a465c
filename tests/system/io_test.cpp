// The IO area against the simulated device: alarm inputs and outputs with
// the switch IDs each device type uses, manual alarms, emergency bells and
// the week plans of switches.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "system/devcfg_golden.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;
using namespace devcfg_test;

namespace {

constexpr uint32_t kNoList = static_cast<uint32_t>(-1);
constexpr uint32_t kRecorder2 = 102;

std::string idItem(int i)
{
    return R"({"ID":)" + std::to_string(i) + "}";
}

std::string statusItem(int i)
{
    return R"({"ID":)" + std::to_string(1200 + i) + R"(,"AlarmStatus":)" + std::to_string(i % 2) + "}";
}

const char kChannelDetail[] =
    R"({"ID":9,"Name":"door contact","Status":1,"OfflineReason":3,"VMSCommon":{"DevID":4,"OrgID":5,"ChlIndex":6,)"
    R"("Permission":7,"VideoChannelAttributes":{"SpectralImagingType":8,"FunctionType":2}},)"
    R"("RunMode":1,"Enabled":1,"Duration":3000,"RelayMode":2})";

AlarmChnDetail outputDetail(uint32_t udwIndex)
{
    AlarmChnDetail st;
    std::memset(&st, 0, sizeof(st));
    st.dwID = 77;
    std::snprintf(st.szName, sizeof(st.szName), "siren");
    st.dwStatus = 1;
    st.dwDevID = -1;
    st.dwOrgID = 2;
    st.dwChlIndex = 3;
    st.udwPermission = 0xFFFFFFFFu;
    st.dwRunMode = 1;
    st.unState.dwDuration = -5;
    st.udwRelayMode = 2;
    st.udwOutputIndex = udwIndex;
    return st;
}

const Golden kAlarmIO[] = {
    // ---- inputs
    {"InputList", kAnyType,
     R"({"Num":3,"BasicInfos":[{"ID":203,"Name":"door","GBID":"0123456789012345678901234567890123456789",)"
     R"("RunMode":1,"Enabled":1,"VideoResID":9},"not an input",{"ID":7,"Enabled":"0"}]})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfoList>();
         uint32_t udwRet = dev.getInputSwitchInfoList(p.get());
         EXPECT_EQ(p->udwNum, 3u);
         const InputSwitchInfo &st = p->astInputSwitch[0];
         EXPECT_EQ(st.udwGroup, 2u);
         EXPECT_EQ(st.udwIndex, 3u);
         EXPECT_STREQ(st.szName, "door");
         EXPECT_STREQ(st.szGBID, "0123456789012345678901234567890");
         EXPECT_EQ(st.dwRunMode, 1);
         EXPECT_EQ(st.dwVideoResID, static_cast<int32_t>(kMarkWord));  // not read by the list
         EXPECT_EQ(p->astInputSwitch[1].udwGroup, kMarkWord);
         EXPECT_EQ(p->astInputSwitch[2].udwGroup, 0u);
         EXPECT_EQ(p->astInputSwitch[2].udwIndex, 7u);
         EXPECT_EQ(p->astInputSwitch[2].dwEnabled, 0);
         EXPECT_EQ(p->astInputSwitch[3].udwGroup, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/InputSwitches/BasicInfos"},
    {"InputListCountBeyondItsItems", kAnyType, R"({"Num":5,"BasicInfos":[{"ID":1},{"ID":2}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfoList>();
         uint32_t udwRet = dev.getInputSwitchInfoList(p.get());
         EXPECT_EQ(p->udwNum, 2u);
         EXPECT_EQ(p->astInputSwitch[2].udwIndex, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"InputListBeyondTheRecord", kAnyType,
     R"({"Num":1100,"BasicInfos":[)" + repeat(1100, idItem) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfoList>();
         uint32_t udwRet = dev.getInputSwitchInfoList(p.get());
         EXPECT_EQ(p->udwNum, 1024u);
         EXPECT_EQ(p->astInputSwitch[1023].udwGroup, 10u);
         EXPECT_EQ(p->astInputSwitch[1023].udwIndex, 23u);
         return udwRet;
     },
     0, "*"},
    {"InputListEmpty", kAnyType, R"({"Num":0,"BasicInfos":[{"ID":1}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfoList>();
         uint32_t udwRet = dev.getInputSwitchInfoList(p.get());
         EXPECT_EQ(p->udwNum, kMarkWord);
         return udwRet;
     },
     11, "*"},
    {"InputListWithoutItsList", kAnyType, R"({"Num":2})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfoList>();
         return dev.getInputSwitchInfoList(p.get());
     },
     kNoList, "*"},
    {"InputOnARecorder", kRecorder, R"({"Name":"gate","GBID":"g1","RunMode":2,"Enabled":1,"VideoResID":4})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfo>();
         uint32_t udwRet = dev.getInputSwitchInfo(2, 3, p.get());
         EXPECT_EQ(p->udwGroup, 2u);
         EXPECT_EQ(p->udwIndex, 3u);
         EXPECT_STREQ(p->szName, "gate");
         EXPECT_EQ(p->dwVideoResID, 4);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/InputSwitches/203/BasicInfos"},
    {"InputOnACamera", kCamera, R"({"Name":"gate"})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfo>();
         uint32_t udwRet = dev.getInputSwitchInfo(2, 3, p.get());
         EXPECT_EQ(p->udwGroup, 1u);  // the mapped channel
         EXPECT_EQ(p->udwIndex, 3u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/InputSwitches/1/BasicInfos"},
    {"InputRefusedKeepsTheRecord", kRecorder, "{}", 60002,
     [](CVudAdaice &dev) {
         auto p = marked<InputSwitchInfo>();
         uint32_t udwRet = dev.getInputSwitchInfo(2, 3, p.get());
         EXPECT_EQ(p->udwGroup, kMarkWord);
         return udwRet;
     },
     60002, "*"},
    {"SetInputOnARecorder", kRecorder, "{}", 0,
     [](CVudAdaice &dev) {
         InputSwitchInfo st{9, 9, "gate", "g1", 2, -1, 4, {}};
         return dev.setInputSwitchInfo(2, 3, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/IO/InputSwitches/203/BasicInfos {"ID":203,"Name":"gate","GBID":"g1","RunMode":2,"Enabled":-1,)"
     R"("VideoResID":4})"},
    {"SetInputOnACameraSendsNoIndex", kCamera, "{}", 0,
     [](CVudAdaice &dev) {
         InputSwitchInfo st{};
         return dev.setInputSwitchInfo(1, 3, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/IO/InputSwitches/0/BasicInfos {"ID":0,"Name":"","GBID":"","RunMode":0,"Enabled":0,)"
     R"("VideoResID":0})"},
    {"AlarmInChannelDetail", kRecorder, kChannelDetail, 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmChnDetail>();
         uint32_t udwRet = dev.getAlarmInChnDetail(5, p.get());
         EXPECT_EQ(p->dwID, 9);
         EXPECT_EQ(p->dwDevID, 4);
         EXPECT_EQ(p->dwOrgID, 5);
         EXPECT_EQ(p->udwChnType, 1u);
         EXPECT_EQ(p->dwChlIndex, 6);
         EXPECT_STREQ(p->szName, "door contact");
         EXPECT_EQ(p->udwPermission, 7u);
         EXPECT_EQ(p->udwOfflineReason, 3u);
         EXPECT_EQ(p->udwSpectralImagingType, 8u);
         EXPECT_EQ(p->udwFunctionType, 2u);
         EXPECT_EQ(p->dwRunMode, 1);
         EXPECT_EQ(p->unState.udwEnabled, 1u);
         EXPECT_EQ(p->udwRelayMode, kMarkWord);
         EXPECT_EQ(p->byRes1[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/InputSwitches/5/BasicInfos"},
    {"AlarmOutChannelDetailOnARecorder", kRecorder, kChannelDetail, 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmChnDetail>();
         p->udwOutputIndex = 1;
         uint32_t udwRet = dev.getAlarmOutChnDetail(4, p.get());
         EXPECT_EQ(p->udwChnType, 2u);
         EXPECT_EQ(p->dwID, 9);
         EXPECT_EQ(p->unState.dwDuration, 3000);
         EXPECT_EQ(p->udwRelayMode, 2u);
         EXPECT_EQ(p->udwOutputIndex, 1u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/OutputSwitches/401/BasicInfos"},
    {"AlarmOutChannelDetailOnAPlatform", kPlatform, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmChnDetail>();
         p->udwOutputIndex = 1;
         uint32_t udwRet = dev.getAlarmOutChnDetail(4, p.get());
         EXPECT_EQ(p->udwChnType, 2u);
         EXPECT_EQ(p->dwID, static_cast<int32_t>(kMarkWord));
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/OutputSwitches/4/BasicInfos"},
    {"SetAlarmOutChannelDetailOnARecorder", kRecorder, "{}", 0,
     [](CVudAdaice &dev) {
         AlarmChnDetail st = outputDetail(1);
         uint32_t udwRet = dev.setAlarmOutChnDetail(4, &st);
         EXPECT_EQ(st.dwID, 401);
         return udwRet;
     },
     0,
     R"(PUT /OVRA/V1.0/IO/OutputSwitches/401/BasicInfos {"ID":401,"Name":"siren","Status":1,)"
     R"("VMSCommon":{"DevID":-1,"OrgID":2,"ChlIndex":3,"Permission":4294967295},"RunMode":1,"Duration":-5,"RelayMode":2})"},
    {"SetAlarmOutChannelDetailOnAPlatform", kPlatform, "{}", 0,
     [](CVudAdaice &dev) {
         AlarmChnDetail st = outputDetail(1);
         uint32_t udwRet = dev.setAlarmOutChnDetail(4, &st);
         EXPECT_EQ(st.dwID, 4);
         return udwRet;
     },
     0, "*"},

    // ---- manual alarms and output states
    {"ManualAlarmStatesOfEveryOutput", kAnyType,
     R"({"AlarmStatusList":[{"ID":1203,"AlarmStatus":0},{"ID":7,"AlarmStatus":1}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ManualAlarmStatusList>();
         uint32_t udwRet = dev.getAlarmOutputStatusList(0, p.get());
         EXPECT_EQ(p->udwNum, 2u);
         EXPECT_EQ(p->astStatus[0].udwGroup, 12u);
         EXPECT_EQ(p->astStatus[0].udwStatus, 1u);
         EXPECT_EQ(p->astStatus[1].udwGroup, 0u);
         EXPECT_EQ(p->astStatus[1].udwStatus, 0u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/OutputSwitches/AlarmStatus"},
    {"ManualAlarmStatesBeyondTheRecord", kAnyType, R"({"AlarmStatusList":[)" + repeat(70, statusItem) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ManualAlarmStatusList>();
         uint32_t udwRet = dev.getAlarmOutputStatusList(12, p.get());
         EXPECT_EQ(p->udwNum, 64u);
         EXPECT_EQ(p->astStatus[63].dwID, 1263);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "*"},
    {"SetManualAlarm", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<ManualAlarmCfg>();
         p->udwNum = 2;
         p->adwIDs[0] = 101;
         p->adwIDs[1] = -1;
         p->adwIDs[2] = 55;
         p->dwAlarmAction = 1;
         return dev.setOutputSwitchesAlarmStatus(p.get());
     },
     0, R"(PUT /OVRA/V1.0/IO/OutputSwitches/ManualAlarm {"Num":2,"IDs":[101,-1],"AlarmAction":1})"},
    {"SetManualAlarmBeyondItsIDs", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<ManualAlarmCfg>();
         p->udwNum = 65;
         return dev.setOutputSwitchesAlarmStatus(p.get());
     },
     102, ""},
    {"SwitchOutputs", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         BatchResultInfo astItems[2] = {{305, 9, {}}, {0xFFFFFFFFu, 9, {}}};
         BatchCtrlInfo st{2, astItems};
         return dev.setOutputSwitchList(-1, &st);
     },
     0, R"(PUT /OVRA/V1.0/IO/OutputSwitches/ManualAlarm {"Num":2,"IDs":[305,-1],"AlarmAction":-1})"},
    {"SwitchOutputsWithoutItems", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         BatchCtrlInfo st{1, nullptr};
         return dev.setOutputSwitchList(1, &st);
     },
     101, ""},

    // ---- alarm outputs
    {"OutputsOnARecorder", kRecorder,
     R"({"Num":3,"BasicInfos":[{"ID":305,"Name":"siren","RunMode":1,"Duration":2500},{"ID":1},7]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmOutputCfgList>();
         uint32_t udwRet = dev.getAlarmOutputCfg(0, p.get());
         EXPECT_EQ(p->udwNum, 3u);
         EXPECT_EQ(p->astAlarmOutput[0].udwGroup, 3u);
         EXPECT_EQ(p->astAlarmOutput[0].udwIndex, 5u);
         EXPECT_STREQ(p->astAlarmOutput[0].szName, "siren");
         EXPECT_EQ(p->astAlarmOutput[0].dwDuration, 2);
         EXPECT_EQ(p->astAlarmOutput[1].udwIndex, 1u);
         EXPECT_EQ(p->astAlarmOutput[1].dwDuration, static_cast<int32_t>(kMarkWord));  // no duration sent
         EXPECT_EQ(p->astAlarmOutput[2].udwIndex, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/OutputSwitches/BasicInfos"},
    {"OutputsOfAnotherType", kRecorder2, R"({"Num":10,"BasicInfos":[{"ID":305}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmOutputCfgList>();
         uint32_t udwRet = dev.getAlarmOutputCfg(0, p.get());
         EXPECT_EQ(p->udwNum, 1u);
         EXPECT_EQ(p->astAlarmOutput[0].udwIndex, 305u);
         EXPECT_EQ(p->astAlarmOutput[0].udwGroup, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"NoOutputs", kAnyType, R"({"Num":0,"BasicInfos":[]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmOutputCfgList>();
         uint32_t udwRet = dev.getAlarmOutputCfg(0, p.get());
         EXPECT_EQ(p->udwNum, kMarkWord);
         return udwRet;
     },
     11, "*"},
    {"OutputsWithoutTheirList", kAnyType, R"({"Num":2})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<AlarmOutputCfgList>();
         return dev.getAlarmOutputCfg(0, p.get());
     },
     204, "*"},
    {"SetOutputInMilliseconds", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         AlarmOutputCfg st{"siren", 3, 1, 2, 5};
         return dev.setAlarmOutputInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/IO/OutputSwitches/305/BasicInfos {"ID":305,"Name":"siren","RunMode":1,"Duration":2000})"},
};

const Golden kOutputStates[] = {
    {"StatesUpToTheCount", kAnyType, R"({"Num":3,"AlarmStatusList":[)" + repeat(5, statusItem) + "]}", 0, nullptr,
     0, "GET /OVRA/V1.0/IO/OutputSwitches/AlarmStatus"},
    {"NoStates", kAnyType, R"({"AlarmStatusList":[{"ID":1}]})", 0, nullptr, 205, "*"},
    {"StatesWithoutTheirList", kAnyType, R"({"Num":2})", 0, nullptr, 11, "*"},
};

class OutputStates : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(OutputStates, AppendedAsTheDeviceSaysThem)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    COutputSwitchStatusQryList list;
    EXPECT_EQ(static_cast<CNetOVRA *>(lpUserID)->getOutputSwitchStatusList(&list), g.result);
    const std::string strSent = sent();
    if (g.request != "*") {
        EXPECT_EQ(strSent, g.request);
    }
    if (g.result != 0) {
        EXPECT_TRUE(list.empty());
        return;
    }
    ASSERT_EQ(list.size(), 3u);
    uint32_t i = 0;
    for (const OutputSwitchStatus &st : list.m_lstRecord) {
        EXPECT_EQ(st.udwID, 1200 + i);
        EXPECT_EQ(st.dwAlarmStatus, static_cast<int32_t>(i % 2));  // unchanged
        EXPECT_EQ(st.byRes[31], 0);
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, OutputStates, ::testing::ValuesIn(kOutputStates),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

std::string bell(int i)
{
    return R"({"ID":)" + std::to_string(i) + R"(,"Enabled":true,"Name":"bell )" + std::to_string(i) +
           R"(","RegionCode":1,"DistrictCode":2,"AddressCode":)" + std::to_string(10 + i) + "}";
}

std::string section(int s)
{
    return R"({"Begin":"0)" + std::to_string(s) + R"(:00","End":"1)" + std::to_string(s) + R"(:00","ArmingType":)" +
           std::to_string(s) + "}";
}

std::string day(int d, int sections)
{
    return R"({"ID":)" + std::to_string(d) + R"(,"Num":)" + std::to_string(sections) + R"(,"TimeSectionInfos":[)" +
           repeat(sections, section) + "]}";
}

std::string plan(int days, int sections)
{
    return R"({"Enabled":1,"Num":)" + std::to_string(days) + R"(,"Days":[)" +
           repeat(days, [sections](int d) { return day(d, sections); }) + "]}";
}

const Golden kBellsAndPlans[] = {
    {"BellsBeyondTheCallersRoom", kAnyType,
     R"({"Num":5,"BellBasicInfoList":[)" + repeat(5, bell) + "]}", 0,
     [](CVudAdaice &dev) {
         EmergencyBellInfo astBells[3];
         std::memset(astBells, kMark, sizeof(astBells));
         EmergencyBellList st{2, astBells};
         uint32_t udwRet = dev.getEmergencyBellList(4, &st);
         EXPECT_EQ(st.udwNum, 2u);
         EXPECT_EQ(astBells[1].udwID, 1u);
         EXPECT_STREQ(astBells[1].szName, "bell 1");
         EXPECT_EQ(astBells[1].udwEnabled, 0u);  // a boolean reads as 0
         EXPECT_EQ(astBells[1].udwAddressCode, 11u);
         EXPECT_EQ(astBells[2].udwID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/BasicInfos?EmBellType=4"},
    {"BellsCountBeyondTheirList", kAnyType, R"({"Num":5,"BellBasicInfoList":[)" + bell(0) + "]}", 0,
     [](CVudAdaice &dev) {
         EmergencyBellInfo astBells[4];
         std::memset(astBells, kMark, sizeof(astBells));
         EmergencyBellList st{4, astBells};
         uint32_t udwRet = dev.getEmergencyBellList(4, &st);
         EXPECT_EQ(st.udwNum, 1u);
         EXPECT_EQ(astBells[1].udwID, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"NoBells", kAnyType, R"({"Num":0,"BellBasicInfoList":[]})", 0,
     [](CVudAdaice &dev) {
         EmergencyBellInfo stBell;
         EmergencyBellList st{1, &stBell};
         uint32_t udwRet = dev.getEmergencyBellList(1, &st);
         EXPECT_EQ(st.udwNum, 1u);
         return udwRet;
     },
     205, "*"},
    {"BellsWithoutTheirList", kAnyType, R"({"Num":2})", 0,
     [](CVudAdaice &dev) {
         EmergencyBellInfo stBell;
         EmergencyBellList st{1, &stBell};
         uint32_t udwRet = dev.getEmergencyBellList(1, &st);
         EXPECT_EQ(st.udwNum, 1u);
         return udwRet;
     },
     204, "*"},
    {"BellsIntoNoArray", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         EmergencyBellList st{3, nullptr};
         return dev.getEmergencyBellList(1, &st);
     },
     102, ""},
    {"Bell", kAnyType, bell(6), 0,
     [](CVudAdaice &dev) {
         auto p = marked<EmergencyBellInfo>();
         uint32_t udwRet = dev.getEmergencyBellInfo(6, p.get());
         EXPECT_EQ(p->udwID, 6u);
         EXPECT_EQ(p->udwRegionCode, 1u);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/6/BasicInfos?"},
    {"SetBellSendsABoolean", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         EmergencyBellInfo st{8, 2, "hall", 1, 2, 3, {}};
         return dev.setEmergencyBellInfo(6, 4, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/6/BasicInfos?EmBellType=4 {"ID":8,"Enabled":true,"Name":"hall",)"
     R"("RegionCode":1,"DistrictCode":2,"AddressCode":3})"},

    // ---- week plans of switches
    {"InputPlanOnARecorder", kRecorder, plan(2, 2), 0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         uint32_t udwRet = dev.getSwitchWeekPlan(2, 5, 294, p.get());
         EXPECT_EQ(p->udwEnabled, 1u);
         EXPECT_EQ(p->udwDayNum, 2u);
         EXPECT_EQ(p->astDays[1].udwID, 1u);
         EXPECT_EQ(p->astDays[1].udwSectionNum, 2u);
         EXPECT_STREQ(p->astDays[1].astSections[1].szBegin, "01:00");
         EXPECT_EQ(p->astDays[1].astSections[1].udwArmingType, 1u);
         EXPECT_EQ(p->astDays[2].udwID, kMarkWord);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/InputSwitches/205/WeekPlan"},
    {"OutputPlanOnARecorder", kRecorder, plan(1, 1), 0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         return dev.getSwitchWeekPlan(2, 5, 296, p.get());
     },
     0, "GET /OVRA/V1.0/IO/OutputSwitches/205/WeekPlan"},
    {"InputPlanOnACamera", kCamera, plan(1, 1), 0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         return dev.getSwitchWeekPlan(2, 5, 294, p.get());
     },
     0, "GET /OVRA/V1.0/IO/InputSwitches/5/WeekPlan"},
    {"PlanBeyondTheRecord", kAnyType, plan(9, 10), 0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         uint32_t udwRet = dev.getSwitchWeekPlan(0, 1, 294, p.get());
         EXPECT_EQ(p->udwDayNum, 8u);
         EXPECT_EQ(p->astDays[7].udwSectionNum, 8u);
         EXPECT_EQ(p->astDays[7].astSections[7].udwArmingType, 7u);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "*"},
    {"DayWithoutSectionsReadsNone", kAnyType,
     R"({"Enabled":0,"Num":1,"Days":[{"ID":3,"Num":0,"TimeSectionInfos":[)" + section(0) + "]}]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         uint32_t udwRet = dev.getSwitchWeekPlan(0, 1, 294, p.get());
         EXPECT_EQ(p->astDays[0].udwID, 3u);
         EXPECT_EQ(p->astDays[0].udwSectionNum, 0u);
         EXPECT_EQ(p->astDays[0].astSections[0].udwArmingType, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"PlanWithoutDays", kAnyType, R"({"Enabled":1,"Num":2})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         return dev.getSwitchWeekPlan(0, 1, 294, p.get());
     },
     204, "*"},
    {"DayCountingSectionsItLacks", kAnyType, R"({"Enabled":1,"Num":2,"Days":[)" + day(0, 1) + R"(,{"ID":1,"Num":2}]})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<SwitchWeekPlan>();
         uint32_t udwRet = dev.getSwitchWeekPlan(0, 1, 294, p.get());
         EXPECT_EQ(p->astDays[0].udwSectionNum, 1u);  // read before
         return udwRet;
     },
     204, "*"},
    {"SetOutputPlan", kRecorder, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<SwitchWeekPlan>();
         p->udwEnabled = 0xFFFFFFFFu;
         p->udwDayNum = 1;
         p->astDays[0].udwID = 6;
         p->astDays[0].udwSectionNum = 1;
         std::strcpy(p->astDays[0].astSections[0].szBegin, "08:00");
         std::strcpy(p->astDays[0].astSections[0].szEnd, "09:00");
         p->astDays[0].astSections[0].udwArmingType = 2;
         return dev.setSwitchWeekPlan(1, 2, 297, p.get());
     },
     0,
     R"(PUT /OVRA/V1.0/IO/OutputSwitches/102/WeekPlan {"Enabled":-1,"Num":1,"Days":[{"ID":6,"Num":1,)"
     R"("TimeSectionInfos":[{"Begin":"08:00","End":"09:00","ArmingType":2}]}]})"},
    {"NullPlan", kAnyType, "{}", 0, [](CVudAdaice &dev) { return dev.setSwitchWeekPlan(0, 1, 295, nullptr); }, 102,
     ""},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(AlarmIO, DevCfgGolden, ::testing::ValuesIn(kAlarmIO),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(BellsAndPlans, DevCfgGolden, ::testing::ValuesIn(kBellsAndPlans),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

class IOBodies : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }
};

TEST_F(IOBodies, PlanWriteBoundedByTheRecord)
{
    auto p = zeroed<SwitchWeekPlan>();
    p->udwDayNum = 9;
    for (SwitchWeekPlanDay &d : p->astDays) {
        d.udwSectionNum = 10;
    }
    ASSERT_EQ(dev().setSwitchWeekPlan(0, 1, 295, p.get()), 0u);
    const std::string strBody = devcfg_test::lastBody(server);
    EXPECT_EQ(strBody.find('\n'), std::string::npos) << "sent compact";
    cJSON *pRoot = cJSON_Parse(strBody.c_str());
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(pRoot, "Num")->valueint, 9);
    const cJSON *pDays = cJSON_GetObjectItem(pRoot, "Days");
    ASSERT_EQ(cJSON_GetArraySize(pDays), 8);
    const cJSON *pDay = cJSON_GetArrayItem(pDays, 7);
    EXPECT_EQ(cJSON_GetObjectItem(pDay, "Num")->valueint, 10);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pDay, "TimeSectionInfos")), 8);
    cJSON_Delete(pRoot);
}

// The bodies the device expects compact, and those it takes formatted.
TEST_F(IOBodies, PrinterForm)
{
    ASSERT_TRUE(KORVAL_SetDeviceType(lpUserID, kRecorder));
    InputSwitchInfo stInput{};
    ManualAlarmCfg stManual{};
    AlarmOutputCfg stOutput{};
    AlarmChnDetail stDetail{};
    BatchCtrlInfo stBatch{0, nullptr};
    EmergencyBellInfo stBell{};
    devcfg_test::expectPrinterForms(server, {
        {"input", [&] { return dev().setInputSwitchInfo(1, 1, &stInput); }, true},
        {"manual alarm", [&] { return dev().setOutputSwitchesAlarmStatus(&stManual); }, true},
        {"output", [&] { return dev().setAlarmOutputInfo(&stOutput); }, true},
        {"output detail", [&] { return dev().setAlarmOutChnDetail(1, &stDetail); }, false},
        {"output batch", [&] { return dev().setOutputSwitchList(1, &stBatch); }, false},
        {"bell", [&] { return dev().setEmergencyBellInfo(1, 1, &stBell); }, false},
    });
}
