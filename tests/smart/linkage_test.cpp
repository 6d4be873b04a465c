// Linkage actions, strategies and week plans turned into JSON and back, on
// cJSON trees: the parameter group of each action code, the output switches
// of camera and recorder sessions, and every list cut to its record.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_linkage.h"
#include "support/json_text.h"

using ns_Velkit::CSmartOVRA;
using ns_Velkit::LinkActForm;

namespace {

using JsonPtr = std::unique_ptr<cJSON, void (*)(cJSON *)>;

// Returns null when the text is not valid JSON, so a caller tests the pointer before use. The tree
// is released by cJSON_Delete when the pointer goes out of scope.
JsonPtr parse(const std::string &strText)
{
    return JsonPtr(cJSON_Parse(strText.c_str()), cJSON_Delete);
}

std::string compact(const cJSON *p)
{
    char *psz = cJSON_PrintUnformatted(p);
    // The printed text is cJSON's own allocation: it is copied first and then given back through
    // cJSON_free. A failed print compares as an empty string. Since the text is compared whole,
    // the order of the keys counts as much as their values.
    std::string str = psz != nullptr ? psz : "";
    cJSON_free(psz);
    return str;
}

// Consecutive numbers with commas between them and no brackets, so callers put them inside a JSON
// array themselves: numbers(101, 3) gives 101,102,103. A count of 0 gives an empty string.
std::string numbers(uint32_t udwFirst, uint32_t udwCount)
{
    std::string str;
    for (uint32_t i = 0; i < udwCount; ++i) {
        str += (i == 0 ? "" : ",") + std::to_string(udwFirst + i);
    }
    return str;
}

// An area object of a session whose device has the given type.
std::unique_ptr<CSmartOVRA> session(uint32_t udwDevType)
{
    std::unique_ptr<CSmartOVRA> pArea(new CSmartOVRA());
    ns_Velkit::DevLoginInfo stLogin;
    // The device type decides how an output ID is split into channel and output, so it has to be
    // set before any action is parsed. The cases use 101 for a recorder and 1 and 3 for cameras; 4
    // is split like the recorder.
    stLogin.m_udwDevType = udwDevType;
    pArea->setLoginInfo(stLogin);
    return pArea;
}

// ---- one reply action into the record

struct ParseCase {
    const char *name;
    uint32_t devType;
    std::string action;
    // Runs only after a successful parse, on a record that started zeroed, so a check for 0 means
    // the parser left that group alone.
    std::function<void(const ActionInfo &)> check;
};

// GoogleTest finds this overload by argument lookup and prints the case name when a test fails,
// instead of the raw bytes of the struct.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

const ParseCase kParseCases[] = {
    {"IdListKeepsUnsignedValues", 101, R"({"ActID":0,"ActParam":{"Num":2,"IDs":[7,4294967295]}})",
     [](const ActionInfo &a) {
         EXPECT_EQ(a.stIDList.udwNum, 2u);
         EXPECT_EQ(a.stIDList.audwIDs[0], 7u);
         // The largest 32-bit value must survive. cJSON's int field saturates at 2147483647, so a
         // read through that field would fail here.
         EXPECT_EQ(a.stIDList.audwIDs[1], 4294967295u);
     }},
    {"IdListNumAboveItsArray", 101, R"({"ActID":3,"ActParam":{"Num":5,"IDs":[1,2]}})",
     [](const ActionInfo &a) { EXPECT_EQ(a.stIDList.udwNum, 2u); }},
    {"IdListCutAt512", 101, R"({"ActID":6,"ActParam":{"Num":600,"IDs":[)" + numbers(1, 600) + "]}}",
     [](const ActionInfo &a) {
         // Of the IDs 1 to 600 the first 512 are kept and the rest dropped without an error, so
         // the last slot, index 511, holds 512.
         EXPECT_EQ(a.stIDList.udwNum, 512u);
         EXPECT_EQ(a.stIDList.audwIDs[511], 512u);
     }},
    {"NegativeNumTakesNothing", 101, R"({"ActID":0,"ActParam":{"Num":-1,"IDs":[1,2]}})",
     [](const ActionInfo &a) { EXPECT_EQ(a.stIDList.udwNum, 0u); }},
    {"FlagAction", 101, R"({"ActID":7,"ActParam":{"Enabled":1,"Num":3,"IDs":[1]}})",
     [](const ActionInfo &a) {
         // Code 7 belongs to the flag group: the "Num" and "IDs" sent beside "Enabled" are ignored
         // and the ID list stays empty.
         EXPECT_EQ(a.dwEnabled, 1);
         EXPECT_EQ(a.stIDList.udwNum, 0u);
     }},
    {"Presets", 101, R"({"ActID":4,"ActParam":{"Num":1,"ChannelPresetList":[{"ChannelID":3,"PresetID":9}]}})",
     [](const ActionInfo &a) {
         EXPECT_EQ(a.stPresetList.udwNum, 1u);
         EXPECT_EQ(a.stPresetList.astList[0].udwChannelID, 3u);
         EXPECT_EQ(a.stPresetList.astList[0].udwPresetID, 9u);
     }},
    {"OutputOnRecorderNamesItsChannel", 101, R"({"ActID":5,"ActParam":{"Num":1,"IDs":[205]}})",
     [](const ActionInfo &a) {
         // An output ID carries channel times 100 plus output: 205 / 100 gives channel 2 and 205 %
         // 100 gives output 5.
         EXPECT_EQ(a.stOutputSwitch.udwNum, 1u);
         EXPECT_EQ(a.stOutputSwitch.astList[0].udwChannelNo, 2u);
         EXPECT_EQ(a.stOutputSwitch.astList[0].udwOutputNo, 5u);
     }},
    {"OutputOnCameraType1IsChannel1", 1, R"({"ActID":5,"ActParam":{"Num":1,"IDs":[205]}})",
     [](const ActionInfo &a) {
         // On a camera type the hundreds are dropped and the channel is 1 whatever was sent; only
         // the output, 205 % 100 = 5, comes from the ID.
         EXPECT_EQ(a.stOutputSwitch.astList[0].udwChannelNo, 1u);
         EXPECT_EQ(a.stOutputSwitch.astList[0].udwOutputNo, 5u);
     }},
    {"OutputOnCameraType3IsChannel1", 3, R"({"ActID":5,"ActParam":{"Num":1,"IDs":[1207]}})",
     [](const ActionInfo &a) {
         EXPECT_EQ(a.stOutputSwitch.astList[0].udwChannelNo, 1u);
         EXPECT_EQ(a.stOutputSwitch.astList[0].udwOutputNo, 7u);
     }},
    {"OutputOnType4NamesItsChannel", 4, R"({"ActID":5,"ActParam":{"Num":1,"IDs":[1207]}})",
     [](const ActionInfo &a) { EXPECT_EQ(a.stOutputSwitch.astList[0].udwChannelNo, 12u); }},
    {"OutputsCutAt64", 101, R"({"ActID":5,"ActParam":{"Num":70,"IDs":[)" + numbers(101, 70) + "]}}",
     [](const ActionInfo &a) {
         // The IDs run from 101 to 170 and 64 of them are kept. The last one kept is 164, which is
         // channel 1, output 64.
         EXPECT_EQ(a.stOutputSwitch.udwNum, 64u);
         EXPECT_EQ(a.stOutputSwitch.astList[63].udwOutputNo, 64u);
     }},
    {"CodeAbove7KeepsOnlyItsID", 101, R"({"ActID":9,"ActParam":{"Num":1,"IDs":[1],"Enabled":1}})",
     [](const ActionInfo &a) {
         // A code without a parameter group is still a successful parse: the ID is stored and
         // nothing under "ActParam" reaches the record.
         EXPECT_EQ(a.udwActID, 9u);
         EXPECT_EQ(a.stIDList.udwNum, 0u);
         EXPECT_EQ(a.dwEnabled, 0);
     }},
    {"NoParamKeepsOnlyItsID", 101, R"({"ActID":0})",
     [](const ActionInfo &a) {
         EXPECT_EQ(a.udwActID, 0u);
         EXPECT_EQ(a.stIDList.udwNum, 0u);
     }},
};

class ActionParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ActionParse, FillsItsGroup)
{
    auto pArea = session(GetParam().devType);
    JsonPtr pJson = parse(GetParam().action);
    ASSERT_NE(pJson, nullptr);
    // The parentheses zero the record. Without them the checks that a group stayed empty would
    // read indeterminate values.
    std::unique_ptr<ActionInfo> pAction(new ActionInfo());
    ASSERT_EQ(pArea->parseLinkageActionList(pJson.get(), pAction.get()), 0u);
    GetParam().check(*pAction);
}

// The case name becomes part of the test name, so each one must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Linkage, ActionParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase> &i) { return std::string(i.param.name); });

// ---- one action into a body, in the whole-task and the linkage-action forms

struct CreateCase {
    const char *name;
    // Gets a zeroed record, so a case sets only the fields that matter to it; a list that is not
    // mentioned has a count of 0.
    std::function<void(ActionInfo &)> fill;
    std::string task;      // the "Actions" array of the whole-task form
    std::string strategy;  // and of the linkage-action form
};

void PrintTo(const CreateCase &c, std::ostream *os)
{
    *os << c.name;
}

// The two forms differ in what they do with an action that has nothing to say. The task form still
// sends an empty preset or output list, and codes 9 and 17 by their ID alone; the linkage-action
// form drops these. An empty ID list goes out in both.
const CreateCase kCreateCases[] = {
    {"IdList",
     [](ActionInfo &a) {
         a.udwActID = 3;
         a.stIDList.udwNum = 2;
         a.stIDList.audwIDs[0] = 1;
         a.stIDList.audwIDs[1] = 4294967295u;
     },
     R"([{"ActID":3,"ActParam":{"Num":2,"IDs":[1,4294967295]}}])",
     R"([{"ActID":3,"ActParam":{"Num":2,"IDs":[1,4294967295]}}])"},
    {"EmptyIdList", [](ActionInfo &a) { a.udwActID = 0; }, R"([{"ActID":0,"ActParam":{"Num":0,"IDs":[]}}])",
     R"([{"ActID":0,"ActParam":{"Num":0,"IDs":[]}}])"},
    {"IdListAbove512GoesOutCut",
     [](ActionInfo &a) {
         a.udwActID = 6;
         // The count claims one entry more than the array has. The loop below fills just the
         // array, and the writer has to stop at 512 too, both in "Num" and in the IDs.
         a.stIDList.udwNum = 513;
         for (uint32_t i = 0; i < KORVAL_MAX_ACTION_ID_NUM; ++i) {
             a.stIDList.audwIDs[i] = i + 1;
         }
     },
     R"([{"ActID":6,"ActParam":{"Num":512,"IDs":[)" + numbers(1, 512) + "]}}]",
     R"([{"ActID":6,"ActParam":{"Num":512,"IDs":[)" + numbers(1, 512) + "]}}]"},
    {"FlagIsSigned",
     [](ActionInfo &a) {
         a.udwActID = 2;
         a.dwEnabled = -1;
     },
     R"([{"ActID":2,"ActParam":{"Enabled":-1}}])", R"([{"ActID":2,"ActParam":{"Enabled":-1}}])"},
    {"Preset",
     [](ActionInfo &a) {
         a.udwActID = 4;
         a.stPresetList.udwNum = 1;
         a.stPresetList.astList[0].udwChannelID = 3;
         a.stPresetList.astList[0].udwPresetID = 9;
     },
     R"([{"ActID":4,"ActParam":{"Num":1,"ChannelPresetList":[{"ChannelID":3,"PresetID":9}]}}])",
     R"([{"ActID":4,"ActParam":{"Num":1,"ChannelPresetList":[{"ChannelID":3,"PresetID":9}]}}])"},
    {"EmptyPresetsOnlyInTheTaskForm", [](ActionInfo &a) { a.udwActID = 4; },
     R"([{"ActID":4,"ActParam":{"Num":0,"ChannelPresetList":[]}}])", "[]"},
    {"Presets513LeftOut",
     [](ActionInfo &a) {
         a.udwActID = 4;
         // Unlike the ID list, a preset count past its array is not cut: the whole action is left
         // out, in both forms.
         a.stPresetList.udwNum = 513;
     },
     "[]", "[]"},
    {"OutputSwitchOnTheWire",
     [](ActionInfo &a) {
         a.udwActID = 5;
         a.stOutputSwitch.udwNum = 2;
         // The first field is the output and the second the channel, so {5, 2, 0} goes out as 2 *
         // 100 + 5 = 205. Channel 0 adds nothing, which leaves the 3 of the next entry as it is.
         a.stOutputSwitch.astList[0] = {5, 2, 0};
         a.stOutputSwitch.astList[1] = {3, 0, 0};
     },
     R"([{"ActID":5,"ActParam":{"Num":2,"IDs":[205,3]}}])", R"([{"ActID":5,"ActParam":{"Num":2,"IDs":[205,3]}}])"},
    {"EmptyOutputsOnlyInTheTaskForm", [](ActionInfo &a) { a.udwActID = 5; }, R"([{"ActID":5,"ActParam":{"Num":0}}])",
     "[]"},
    {"Outputs65LeftOut",
     [](ActionInfo &a) {
         a.udwActID = 5;
         // One above the 64 outputs a record holds, which leaves the action out instead of cutting
         // it.
         a.stOutputSwitch.udwNum = 65;
     },
     "[]", "[]"},
    {"Code9AloneInTheTaskForm", [](ActionInfo &a) { a.udwActID = 9; }, R"([{"ActID":9}])", "[]"},
    {"Code17AloneInTheTaskForm", [](ActionInfo &a) { a.udwActID = 17; }, R"([{"ActID":17}])", "[]"},
    {"Code15NeverSent", [](ActionInfo &a) { a.udwActID = 15; }, "[]", "[]"},
    {"Code18NeverSent", [](ActionInfo &a) { a.udwActID = 18; }, "[]", "[]"},
};

class ActionCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(ActionCreate, SendsItsGroup)
{
    std::unique_ptr<ActionInfo> pAction(new ActionInfo());
    GetParam().fill(*pAction);
    for (LinkActForm enForm : {LinkActForm::Task, LinkActForm::Strategy}) {
        JsonPtr pActions(cJSON_CreateArray(), cJSON_Delete);
        // Leaving an action out is no error: the call returns 0 and the array stays empty.
        ASSERT_EQ(ns_Velkit::addLinkageActions(pActions.get(), pAction.get(), 1, enForm), 0u);
        EXPECT_EQ(compact(pActions.get()),
                  enForm == LinkActForm::Task ? GetParam().task : GetParam().strategy);
    }
}

INSTANTIATE_TEST_SUITE_P(Linkage, ActionCreate, ::testing::ValuesIn(kCreateCases),
                         [](const ::testing::TestParamInfo<CreateCase> &i) { return std::string(i.param.name); });

// ---- strategies and week plans

TEST(Linkage, StrategiesReadCutToTheirRecords)
{
    auto pArea = session(101);
    std::string strActions;
    for (int i = 0; i < 12; ++i) {
        strActions += std::string(i == 0 ? "" : ",") + R"({"ActID":1,"ActParam":{"Enabled":1}})";
    }
    // Three strategies: twelve actions, one without its actions, one without "Actions".
    JsonPtr pJson = parse(R"({"LinkageStrategy":[{"Type":4,"LinkageActions":{"Num":12,"Actions":[)" + strActions +
                          R"(]}},{"Type":5},{"Type":6,"LinkageActions":{"Num":3}}]})");
    std::unique_ptr<LinkageStrategy[]> pList(new LinkageStrategy[3]());
    // The count goes in as the room in the caller's array and comes out as the number of
    // strategies taken.
    uint32_t udwNum = 3;
    ASSERT_EQ(pArea->parseLinkageStrategy(pJson.get(), &udwNum, pList.get()), 0u);
    EXPECT_EQ(udwNum, 3u);
    EXPECT_EQ(pList[0].udwType, 4u);
    // Twelve actions were sent and nine fit, so index 8 is the last one filled. The cut does not
    // make the call fail.
    EXPECT_EQ(pList[0].stActionList.udwNum, 9u);
    EXPECT_EQ(pList[0].stActionList.astActions[8].dwEnabled, 1);
    EXPECT_EQ(pList[1].udwType, 5u);
    EXPECT_EQ(pList[1].stActionList.udwNum, 0u);
    EXPECT_EQ(pList[2].stActionList.udwNum, 0u);  // no actions listed, none counted

    udwNum = 1;  // the caller's capacity bounds the strategies taken
    std::unique_ptr<LinkageStrategy> pOne(new LinkageStrategy());
    ASSERT_EQ(pArea->parseLinkageStrategy(pJson.get(), &udwNum, pOne.get()), 0u);
    EXPECT_EQ(udwNum, 1u);

    JsonPtr pNone = parse("{}");
    // Set to 3 again so that the 0 expected below can only come from the call, which succeeds on a
    // reply without the list.
    udwNum = 3;
    ASSERT_EQ(pArea->parseLinkageStrategy(pNone.get(), &udwNum, pList.get()), 0u);
    EXPECT_EQ(udwNum, 0u);
    EXPECT_EQ(pArea->parseLinkageStrategy(nullptr, &udwNum, pList.get()), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
    EXPECT_EQ(pArea->parseLinkageStrategy(pJson.get(), &udwNum, nullptr), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
}

TEST(Linkage, StrategiesWrittenWithTheirCount)
{
    std::unique_ptr<LinkageStrategy[]> pList(new LinkageStrategy[2]());
    pList[0].udwType = 7;
    pList[0].stActionList.udwNum = 12;  // above the nine the record holds
    for (ActionInfo &stAction : pList[0].stActionList.astActions) {
        stAction.udwActID = 15;  // never sent, still counted
    }
    pList[0].stActionList.astActions[0].udwActID = 9;
    pList[1].udwType = 8;
    uint32_t udwNum = 2;
    JsonPtr pArray(cJSON_CreateArray(), cJSON_Delete);
    ASSERT_EQ(CSmartOVRA::createLinkageStrategy(pList.get(), &udwNum, pArray.get()), 0u);
    EXPECT_EQ(udwNum, 2u);
    // "Num" is the count cut to the nine records, not the number of entries written: eight actions
    // have code 15 and are skipped, so one entry stands beside a count of 9.
    EXPECT_EQ(compact(pArray.get()), R"([{"Type":7,"LinkageActions":{"Num":9,"Actions":[{"ActID":9}]}},)"
                                     R"({"Type":8,"LinkageActions":{"Num":0,"Actions":[]}}])");
    udwNum = 1;
    EXPECT_EQ(CSmartOVRA::createLinkageStrategy(nullptr, &udwNum, pArray.get()),
              static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
}

TEST(Linkage, WeekPlanReadAtMostEightDaysOfEightSections)
{
    std::string strSections;
    for (int i = 0; i < 10; ++i) {
        // An end time of 100 characters is longer than its field, which forces the text to be cut.
        strSections += std::string(i == 0 ? "" : ",") + R"({"Begin":"00:00:00","End":")" + std::string(100, '9') +
                       R"(","ArmingType":4294967295})";
    }
    std::string strDays;
    for (int i = 0; i < 10; ++i) {
        strDays += std::string(i == 0 ? "" : ",") + R"({"ID":)" + std::to_string(i) + R"(,"Num":10,"TimeSectionInfos":[)" +
                   strSections + "]}";
    }
    JsonPtr pJson = parse(R"({"Enabled":1,"Num":10,"Days":[)" + strDays + "]}");
    std::unique_ptr<MonitorWeekPlan> pPlan(new MonitorWeekPlan());
    ASSERT_EQ(CSmartOVRA::parseWeekPlan(pJson.get(), pPlan.get()), 0u);
    EXPECT_EQ(pPlan->dwEnabled, 1);
    EXPECT_EQ(pPlan->udwNum, 8u);
    EXPECT_EQ(pPlan->astDays[7].udwID, 7u);
    EXPECT_EQ(pPlan->astDays[7].udwSectionNum, 8u);
    const TimeSectionInfo &stLast = pPlan->astDays[7].astSections[7];
    // The text fills the field up to its last byte, which is the terminator. strnlen stays inside
    // the field, so a missing terminator would show as a length one too large instead of a read
    // past the end.
    EXPECT_EQ(strnlen(stLast.szEnd, sizeof(stLast.szEnd)), sizeof(stLast.szEnd) - 1);
    EXPECT_EQ(stLast.udwArmingType, 4294967295u);

    // A count above the days sent names only the days read.
    JsonPtr pShort = parse(R"({"Num":5,"Days":[{"ID":1,"Num":3,"TimeSectionInfos":[{"Begin":"a","End":"b"}]}]})");
    std::unique_ptr<MonitorWeekPlan> pSmall(new MonitorWeekPlan());
    ASSERT_EQ(CSmartOVRA::parseWeekPlan(pShort.get(), pSmall.get()), 0u);
    // The plan claims five days and the day three sections, but one of each is sent, and one of
    // each is counted.
    EXPECT_EQ(pSmall->udwNum, 1u);
    EXPECT_EQ(pSmall->astDays[0].udwSectionNum, 1u);
}

TEST(Linkage, WeekPlanWrittenAtMostEightDays)
{
    std::unique_ptr<MonitorWeekPlan> pPlan(new MonitorWeekPlan());
    pPlan->dwEnabled = -1;
    // One more day than is written. Days 1 to 7 stay zeroed, so only the start of the text, up to
    // the end of the first day, is compared; the array size below covers the rest.
    pPlan->udwNum = 9;
    pPlan->astDays[0].udwID = 3;
    pPlan->astDays[0].udwSectionNum = 1;
    std::strcpy(pPlan->astDays[0].astSections[0].szBegin, "08:00:00");
    std::strcpy(pPlan->astDays[0].astSections[0].szEnd, "18:00:00");
    pPlan->astDays[0].astSections[0].udwArmingType = 2;
    JsonPtr pObj(cJSON_CreateObject(), cJSON_Delete);
    ASSERT_EQ(CSmartOVRA::createWeekPlan(pPlan.get(), pObj.get()), 0u);
    const std::string strOut = compact(pObj.get());
    const std::string strFirstDay = R"({"Enabled":-1,"Num":8,"Days":[{"ID":3,"Num":1,"TimeSectionInfos":[)"
                                    R"({"Begin":"08:00:00","End":"18:00:00","ArmingType":2}]},)";
    EXPECT_EQ(strOut.substr(0, strFirstDay.size()), strFirstDay);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pObj.get(), "Days")), 8);
    EXPECT_EQ(CSmartOVRA::createWeekPlan(nullptr, pObj.get()), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
}

}  // namespace
