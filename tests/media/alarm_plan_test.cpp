// Linkage actions, alarm plans and alarm levels against devsim: the
// command table, the action kinds both ways, the output switch numbers by
// device type, the caller's arrays and their counts, and set-then-get round
// trips of whole lists and plans.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/media/alarm_OVRA.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

// All bits set, 4294967295: the result for a linkage command that the table does not hold.
constexpr uint32_t kFail = static_cast<uint32_t>(-1);

// Adds to the base fixture a zeroed LinkageActionList, made anew for each test, so counts and IDs
// that a test leaves unset are 0.
class AlarmPlanArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(alarm);
        list = std::make_unique<LinkageActionList>();
    }
    void setDevType(uint32_t udwType)
    {
        // The device type decides how output switch numbers are read, so the changed login has to
        // be passed to alarm again.
        login.m_udwDevType = udwType;
        alarm.setLoginInfo(login);
    }
    void keepSettings()
    {
        dev.clearRoutes();
        dev.store("/OVRA/V1.0/*");
    }
    CAlarmOVRA alarm;
    std::unique_ptr<LinkageActionList> list;  // 640 KiB: not on the stack
};

std::string repeat(int n, const std::string &strItem)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "") + strItem;
    }
    return s;
}

// The body's JSON, parsed; freed with the holder.
struct Json {
    explicit Json(const std::string &s) : p(cJSON_Parse(s.c_str())) {}
    ~Json() { cJSON_Delete(p); }
    const cJSON *at(const char *pszKey) const { return cJSON_GetObjectItem(p, pszKey); }
    cJSON *p;
};

}  // namespace

// ---- linkage actions of an alarm source

TEST_F(AlarmPlanArea, LinkagePathsComeFromTheCommandTable)
{
    reply(R"({"Num":0,"Actions":[]})");
    struct PathCase {
        uint32_t udwCommand;
        bool bSet;
        uint32_t udwNumber;
        const char *target;
    };
    // The command picks the path, and reading and writing one path take different codes: 410 and
    // 411 for video loss, 450 and 451 for motion. Odd and even tell nothing, as 539 and 542 read
    // while 543 and 546 write. udwNumber goes into the path as given, be it a channel, an input
    // switch or a group.
    const PathCase kCases[] = {
        {410, false, 2, "/OVRA/V1.0/Channels/2/Alarm/VideoLoss/LinkageActions"},
        {431, true, 3, "/OVRA/V1.0/Channels/3/Alarm/TamperDetection/LinkageActions"},
        {450, false, 4, "/OVRA/V1.0/Channels/4/Alarm/MotionDetection/LinkageActions"},
        {461, true, 205, "/OVRA/V1.0/IO/InputSwitches/205/LinkageActions"},
        {539, false, 6, "/OVRA/V1.0/Smart/CrowdDensity/Groups/6/CrowdDensityMinorAlarm/LinkageActions"},
        {543, true, 7, "/OVRA/V1.0/Smart/CrowdDensity/Groups/7/CrowdDensityMajorAlarm/LinkageActions"},
        {546, true, 8, "/OVRA/V1.0/Smart/CrowdDensity/Groups/8/CrowdDensityCriticalAlarm/LinkageActions"},
    };
    for (const PathCase &c : kCases) {
        const bool bSet = c.bSet;
        const uint32_t udwRet = bSet ? alarm.setLinkageActionList(c.udwNumber, c.udwCommand, list.get())
                                     : alarm.getLinkageActionList(c.udwNumber, c.udwCommand, list.get());
        EXPECT_EQ(udwRet, 0u) << c.udwCommand;
        EXPECT_EQ(last().method, bSet ? "PUT" : "GET") << c.udwCommand;
        EXPECT_EQ(last().target, c.target) << c.udwCommand;
    }
    // The last row is a set, so this is the body of an empty list: Actions is present as an empty
    // array.
    EXPECT_EQ(compactJson(last().body), R"({"Num":0,"Actions":[]})");

    dev.clearRequests();
    // 412 is not in the table. From here on nothing may reach the device: an unknown command, a
    // null list and a list of 10 actions all stop beforehand.
    EXPECT_EQ(alarm.getLinkageActionList(1, 412, list.get()), kFail);
    EXPECT_EQ(alarm.setLinkageActionList(1, 412, list.get()), kFail);
    EXPECT_EQ(alarm.getLinkageActionList(1, 410, nullptr), 102u);
    list->udwNum = 10;
    EXPECT_EQ(alarm.setLinkageActionList(1, 411, list.get()), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// Too many actions and too many channels are treated differently: 12 actions fail with 102 and
// leave 12 in udwNum, while 600 channels within one action are cut to 512.
TEST_F(AlarmPlanArea, LinkageRepliesAreBoundedByTheRecord)
{
    reply(R"({"Num":12,"Actions":[)" + repeat(12, R"({"ActID":9})") + "]}");
    EXPECT_EQ(alarm.getLinkageActionList(1, 410, list.get()), 102u);
    EXPECT_EQ(list->udwNum, 12u);

    reply(R"({"Num":3,"Actions":[{"ActID":9,"ActParam":{"Num":2,"IDs":[1,2]}},)"
          R"({"ActID":0,"ActParam":{"Num":600,"IDs":[)" + repeat(600, "7") + "]}}]}");
    list->astActions[0].udwChannelNum = 5;
    ASSERT_EQ(alarm.getLinkageActionList(1, 410, list.get()), 0u);
    // Num claims 3 but two actions arrive, so the count becomes 2.
    EXPECT_EQ(list->udwNum, 2u);
    EXPECT_EQ(list->astActions[0].udwActID, 9u);
    EXPECT_EQ(list->astActions[0].udwChannelNum, 5u);  // kind 9 reads nothing but its ID
    EXPECT_EQ(list->astActions[1].udwChannelNum, 512u);
    EXPECT_EQ(list->astActions[1].audwChannelID[511], 7u);

    // An empty array is a valid reply even with Num 4; a missing one is an error.
    reply(R"({"Num":4,"Actions":[]})");
    ASSERT_EQ(alarm.getLinkageActionList(1, 410, list.get()), 0u);
    EXPECT_EQ(list->udwNum, 0u);
    reply(R"({"Num":4})");
    EXPECT_EQ(alarm.getLinkageActionList(1, 410, list.get()), 204u);
}

// On the wire a switch is one number, ID times 100 plus index: 1203 is ID 12, index 3, and 7 is
// index 7. Type 1 reads the ID as 1 instead, but writes ID 12 and index 3 as 1203 like the others.
TEST_F(AlarmPlanArea, OutputSwitchNumbersOfSourceLinkagesByDeviceType)
{
    const std::string kReply = R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":2,"IDs":[1203,7]}}]})";
    struct TypeCase {
        uint32_t udwDevType;
        uint32_t udwID;
        uint32_t udwIndex;
    };
    for (const TypeCase &c : {TypeCase{101, 12, 3}, TypeCase{1, 1, 3}, TypeCase{301, 12, 3}}) {
        setDevType(c.udwDevType);
        reply(kReply);
        ASSERT_EQ(alarm.getLinkageActionList(1, 460, list.get()), 0u);
        const LinkageActionInfo &act = list->astActions[0];
        EXPECT_EQ(act.udwOutputSwitchNum, 2u);
        EXPECT_EQ(act.astOutputSwitch[0].udwID, c.udwID) << c.udwDevType;
        EXPECT_EQ(act.astOutputSwitch[0].udwIndex, c.udwIndex) << c.udwDevType;
        EXPECT_EQ(act.astOutputSwitch[1].udwIndex, 7u) << c.udwDevType;

        reply("{}");
        LinkageActionInfo &w = list->astActions[0];
        w.udwOutputSwitchNum = 1;
        // The initialiser gives the index first and the ID second.
        w.astOutputSwitch[0] = LinkageOutputSwitch{3, 12, 0};
        list->udwNum = 1;
        ASSERT_EQ(alarm.setLinkageActionList(1, 461, list.get()), 0u);
        EXPECT_EQ(compactJson(last().body), R"({"Num":1,"Actions":[{"ActID":5,"ActParam":{"Num":1,"IDs":[1203]}}]})")
            << c.udwDevType;
    }
}

// Two of the seven actions are left out, yet Num stays at the caller's 7 while five are listed.
// Empty lists differ by kind: a channel action without channels has no IDs key, a preset action
// without presets has an empty ChannelPresetList.
TEST_F(AlarmPlanArea, LinkageBodiesByKind)
{
    ovra_test::LogCapture log;
    list->udwNum = 7;
    LinkageActionInfo *a = list->astActions;
    a[0].udwActID = 4;
    a[0].udwPresetNum = 600;  // beyond the record: this action is left out
    a[1].udwActID = 9;
    a[2].udwActID = 15;  // never sent
    a[3].udwActID = 3;
    a[3].udwChannelNum = 0;
    a[4].udwActID = 6;
    a[4].udwChannelNum = 2;
    a[4].audwChannelID[0] = 11;
    a[4].audwChannelID[1] = 12;
    a[5].udwActID = 2;
    a[5].dwEnabled = -1;
    a[6].udwActID = 4;
    a[6].udwPresetNum = 0;
    reply("{}");
    ASSERT_EQ(alarm.setLinkageActionList(1, 451, list.get()), 0u);
    EXPECT_EQ(compactJson(last().body),
              R"({"Num":7,"Actions":[{"ActID":9},{"ActID":3,"ActParam":{"Num":0}},)"
              R"({"ActID":6,"ActParam":{"Num":2,"IDs":[11,12]}},{"ActID":2,"ActParam":{"Enabled":-1}},)"
              R"({"ActID":4,"ActParam":{"Num":0,"ChannelPresetList":[]}}]})");
    EXPECT_NE(last().body.find('\n'), std::string::npos);  // formatted
    EXPECT_TRUE(log.contains("Set PresetAct, udwNum : 600, MaxNum:512"));

    // A channel list beyond the record is refused: it cannot be sent whole.
    a[4].udwChannelNum = 513;
    dev.clearRequests();
    EXPECT_EQ(alarm.setLinkageActionList(1, 451, list.get()), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// Sends actions with channels, a flag, presets, output switches and no parameter, then compares
// the whole list byte by byte, so back must start zeroed as list did.
TEST_F(AlarmPlanArea, LinkageListSetThenReadBack)
{
    keepSettings();
    // Type 101 splits a switch number into both parts; type 1 would read ID 1 and break the
    // comparison.
    setDevType(101);
    list->udwNum = 5;
    LinkageActionInfo *a = list->astActions;
    a[0].udwActID = 0;
    a[0].udwChannelNum = 3;
    a[0].audwChannelID[0] = 1;
    a[0].audwChannelID[1] = 2;
    // Above the signed 32-bit range, so a channel ID squeezed through an int would show.
    a[0].audwChannelID[2] = 4000000000u;
    a[1].udwActID = 7;
    a[1].dwEnabled = 1;
    a[2].udwActID = 4;
    a[2].udwPresetNum = 2;
    a[2].astPreset[0].dwChannelID = 1;
    a[2].astPreset[0].dwPresetID = -3;
    a[2].astPreset[1].dwChannelID = 2;
    a[2].astPreset[1].dwPresetID = 9;
    a[3].udwActID = 5;
    a[3].udwOutputSwitchNum = 2;
    a[3].astOutputSwitch[0] = LinkageOutputSwitch{1, 3, 0};
    // 99 is the highest index that survives: 40 * 100 + 99 = 4099 splits back into 40 and 99,
    // while 100 would carry into the ID.
    a[3].astOutputSwitch[1] = LinkageOutputSwitch{99, 40, 0};
    a[4].udwActID = 12;
    ASSERT_EQ(alarm.setLinkageActionList(7, 451, list.get()), 0u);

    auto back = std::make_unique<LinkageActionList>();
    ASSERT_EQ(alarm.getLinkageActionList(7, 450, back.get()), 0u);
    EXPECT_EQ(std::memcmp(list.get(), back.get(), sizeof(LinkageActionList)), 0);
}

// With a single-channel camera, the hub lowers channel 3 to 2 for video loss. For the crowd
// density commands 542 and 546 the number is a group ID and has to arrive unchanged, so the
// conversion depends on the command.
TEST_F(AlarmPlanArea, TheHubKeepsGroupIDsAndConvertsChannels)
{
    COvraManager hub;
    attachSingleChannelCamera(hub);
    reply(R"({"Num":0,"Actions":[]})");
    ASSERT_EQ(hub.getLinkageActionList(3u, 542u, list.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Smart/CrowdDensity/Groups/3/CrowdDensityMajorAlarm/LinkageActions");
    ASSERT_EQ(hub.getLinkageActionList(3u, 410u, list.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/2/Alarm/VideoLoss/LinkageActions");
    ASSERT_EQ(hub.setLinkageActionList(4u, 546u, list.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Smart/CrowdDensity/Groups/4/CrowdDensityCriticalAlarm/LinkageActions");
}

// ---- the linkage actions of a plan's rule

TEST_F(AlarmPlanArea, PlanActionsToJsonByKind)
{
    // The lists of these actions hang on pointers to the caller's arrays, here locals that must
    // outlive the calls. Kind 3, with nothing to send, still gets an empty ActParam.
    std::vector<PlanLinkageAction> acts(6);
    acts[0].udwActID = 3;
    acts[1].udwActID = 26;
    PlanTvwallTaskParam tasks[1] = {{5, 60, {}}};
    acts[1].udwTvwallTaskNum = 1;
    acts[1].pstTvwallTask = tasks;
    acts[2].udwActID = 27;
    PlanRealplayParam views[1] = {{2, 30, {}}};
    acts[2].udwRealplayNum = 1;
    acts[2].pstRealplay = views;
    acts[3].udwActID = 24;
    acts[3].udwVoiceEnabled = 1;
    std::strcpy(acts[3].szVoiceTextContent, "leave now");
    acts[4].udwActID = 9;
    PlanStorageParam stores[1] = {};
    stores[0].udwChannelID = 4;
    // Needs more than 32 bits, and must appear in full in the JSON.
    stores[0].ddwPreRecordTime = 5000000000LL;
    stores[0].ddwPostRecordTime = 10;
    acts[4].udwStorageNum = 1;
    acts[4].pstStorage = stores;
    acts[5].udwActID = 6;
    // A count of 0 needs no array: the action goes out with Num 0 and no list. Further down, the
    // same action with a count of 2 and no array gives 101.
    acts[5].udwSnapshotNum = 0;
    cJSON *pArray = cJSON_CreateArray();
    ASSERT_EQ(alarm.createLinkActList(6, acts.data(), pArray), 0u);
    char *pszText = cJSON_PrintUnformatted(pArray);
    EXPECT_STREQ(pszText,
                 R"([{"ActID":3,"ActParam":{}},{"ActID":26,"ActParam":{"Num":1,"TvwallTaskList":[{"Duration":60,"TaskID":5}]}},)"
                 R"({"ActID":27,"ActParam":{"Num":1,"RealplayList":[{"Duration":30,"ChannelID":2}]}},)"
                 R"({"ActID":24,"ActParam":{"Enabled":1,"VoiceTextContent":"leave now"}},)"
                 R"({"ActID":9,"ActParam":{"Num":1,"ChannelStorageList":[{"ChannelID":4,"PreRecordTime":5000000000,"PostRecordTime":10}]}},)"
                 R"({"ActID":6,"ActParam":{"Num":0}}])");
    // cJSON allocated the text and frees it with cJSON_free(); the array stays the test's to
    // delete, after a failed call too.
    cJSON_free(pszText);
    cJSON_Delete(pArray);

    acts[5].udwSnapshotNum = 2;  // without its list
    pArray = cJSON_CreateArray();
    EXPECT_EQ(alarm.createLinkActList(6, acts.data(), pArray), 101u);
    cJSON_Delete(pArray);
    EXPECT_EQ(alarm.createLinkActList(1, nullptr, nullptr), 101u);
}

// Plan actions number switches differently from source linkages. Type 102 writes 7 * 100 + 2 = 702
// and splits it back. Type 1 writes and reads 1. Type 301 takes the number as the ID itself, so it
// writes 7 and reads 702. The last two leave the index alone.
TEST_F(AlarmPlanArea, PlanOutputSwitchNumbersByDeviceType)
{
    struct TypeCase {
        uint32_t udwDevType;
        uint32_t udwWritten;  // ID 7, index 2
        uint32_t udwReadID;   // of 702
        uint32_t udwReadIndex;
    };
    const TypeCase kCases[] = {{102, 702, 7, 2}, {1, 1, 1, 55}, {301, 7, 702, 55}};
    for (const TypeCase &c : kCases) {
        PlanLinkageAction act{};
        act.udwActID = 5;
        act.udwOutputSwitchNum = 1;
        act.astOutputSwitch[0] = LinkageOutputSwitch{2, 7, 0};
        // Writing goes by the login set on alarm, while parseLinkActList() is handed a login, so
        // both must carry the same device type.
        DevLoginInfo stLogin = login;
        stLogin.m_udwDevType = c.udwDevType;
        alarm.setLoginInfo(stLogin);
        cJSON *pArray = cJSON_CreateArray();
        ASSERT_EQ(alarm.createLinkActList(1, &act, pArray), 0u);
        const cJSON *pIDs = cJSON_GetObjectItem(cJSON_GetObjectItem(cJSON_GetArrayItem(pArray, 0), "ActParam"), "IDs");
        EXPECT_EQ(cJSON_GetArrayItem(pIDs, 0)->valueint, static_cast<int>(c.udwWritten)) << c.udwDevType;
        cJSON_Delete(pArray);

        // Despite its name this is no device reply: the array goes straight to the parser.
        Json reply(R"([{"ActID":5,"ActParam":{"Num":1,"IDs":[702]}}])");
        PlanLinkageAction back{};
        // 55 cannot come out of 702, so finding it again shows that the index was not written.
        back.astOutputSwitch[0].udwIndex = 55;
        uint32_t udwNum = 1;
        ASSERT_EQ(alarm.parseLinkActList(reply.p, stLogin, udwNum, &back), 0u);
        EXPECT_EQ(back.udwOutputSwitchNum, 1u);
        EXPECT_EQ(back.astOutputSwitch[0].udwID, c.udwReadID) << c.udwDevType;
        EXPECT_EQ(back.astOutputSwitch[0].udwIndex, c.udwReadIndex) << c.udwDevType;
    }
}

// An inner count is the room on entry and the number found on return. Three snapshots for two
// slots give 130 with the count raised to 3, which tells the caller the room needed. A list whose
// length differs from Num gives 202, even when it would fit.
TEST_F(AlarmPlanArea, PlanActionListsNeedTheCallersRoom)
{
    PlanSnapshotParam snaps[2] = {};
    PlanLinkageAction act{};
    act.udwSnapshotNum = 2;
    act.pstSnapshot = snaps;
    uint32_t udwNum = 1;
    Json tooMany(R"([{"ActID":6,"ActParam":{"Num":3,"ChannelSnapshotList":[{},{},{}]}}])");
    EXPECT_EQ(alarm.parseLinkActList(tooMany.p, login, udwNum, &act), 130u);
    EXPECT_EQ(act.udwSnapshotNum, 3u);

    PlanStorageParam stores[4] = {};
    act = PlanLinkageAction{};
    act.udwStorageNum = 4;
    act.pstStorage = stores;
    Json wrongLength(R"([{"ActID":9,"ActParam":{"Num":2,"ChannelStorageList":[{},{},{}]}}])");
    EXPECT_EQ(alarm.parseLinkActList(wrongLength.p, login, udwNum, &act), 202u);

    // Kind 26 with neither a list in the reply nor an array from the caller gives 130, though Num
    // is 0.
    act = PlanLinkageAction{};
    Json noList(R"([{"ActID":26,"ActParam":{"Num":0}}])");
    EXPECT_EQ(alarm.parseLinkActList(noList.p, login, udwNum, &act), 130u);
    EXPECT_EQ(act.udwTvwallTaskNum, 0u);

    // The caller's count bounds the actions read.
    PlanLinkageAction two[2] = {};
    udwNum = 1;
    Json three(R"([{"ActID":3},{"ActID":4},{"ActID":5}])");
    ASSERT_EQ(alarm.parseLinkActList(three.p, login, udwNum, two), 0u);
    EXPECT_EQ(udwNum, 1u);
    EXPECT_EQ(two[0].udwActID, 3u);
    EXPECT_EQ(two[1].udwActID, 0u);
}

// ---- alarm plans

namespace {

// A plan whose arrays live in the holder.
struct PlanHolder {
    // plan points into the members below, so the holder has to outlive every use of plan and is
    // used in place, not copied.
    AlarmPlanInfo plan{};
    LinkageRuleInfo rules[2] = {};
    AlarmSrcInfo sources[2][2] = {};
    std::vector<PlanLinkageAction> actions[2];
    PlanSnapshotParam snaps[2] = {};
    PlanRealplayParam views[2] = {};

    // The counts start as room: two rules by default, each with two sources and three actions.
    // Inner arrays exist for rule 0 alone, two snapshots in its first action and two views in its
    // second, so a reply has to bring those kinds in that order.
    explicit PlanHolder(uint32_t udwCapacity = 2)
    {
        plan.udwLinkageRuleNum = udwCapacity;
        plan.pstLinkageRule = rules;
        for (int i = 0; i < 2; ++i) {
            // Sized before data() is taken, since a resize may move the elements.
            actions[i].resize(3);
            rules[i].udwAlarmSrcNum = 2;
            rules[i].pstAlarmSrc = sources[i];
            rules[i].udwLinkageActionNum = 3;
            rules[i].pstLinkageAction = actions[i].data();
        }
        actions[0][0].udwSnapshotNum = 2;
        actions[0][0].pstSnapshot = snaps;
        actions[0][1].udwRealplayNum = 2;
        actions[0][1].pstRealplay = views;
    }
};

}  // namespace

// Without rules the body is AlarmPlanBaseInfo alone, with no rule keys. The flags travel as
// booleans, so an enable value of 2 goes out as true.
TEST_F(AlarmPlanArea, AddingAPlanWithoutRulesSendsItsBaseInformation)
{
    AlarmPlanInfo plan{};
    plan.stBaseInfo.udwPlanID = 4;
    std::strcpy(plan.stBaseInfo.szName, "night");
    plan.stBaseInfo.udwPlanEnable = 2;
    reply(R"({"PlanID":31})");
    uint32_t udwID = 0;
    ASSERT_EQ(alarm.addAlarmPlan(&plan, &udwID), 0u);
    EXPECT_EQ(udwID, 31u);
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Alarm/AlarmPlans");
    EXPECT_EQ(compactJson(last().body),
              R"({"AlarmPlanBaseInfo":{"PlanID":4,"Name":"night","Desc":"","PlanType":0,"TimeTemplateID":0,)"
              R"("TimeTemplateName":"","PlanEnable":true,"CloudLinkageEnabled":false}})");

    reply("{}");
    udwID = 8;
    ASSERT_EQ(alarm.addAlarmPlan(&plan, &udwID), 0u);
    EXPECT_EQ(udwID, 8u);  // no "PlanID": the word stays

    // A count of 2 with no array behind it is refused as 130 by add and modify alike.
    plan.udwLinkageRuleNum = 2;  // without its rules
    dev.clearRequests();
    EXPECT_EQ(alarm.addAlarmPlan(&plan, &udwID), 130u);
    EXPECT_EQ(alarm.modifyAlarmPlan(4, &plan), 130u);
    EXPECT_EQ(acceptedCount(), 0u);

    // This call takes no ID: the 4 in the path comes from the record, and the body is the bare
    // object without the AlarmPlanBaseInfo wrapper.
    reply("{}");
    ASSERT_EQ(alarm.modifyAlarmPlanBaseInfo(&plan.stBaseInfo), 0u);
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Alarm/AlarmPlans/4/BaseInfo");
    EXPECT_EQ(compactJson(last().body),
              R"({"PlanID":4,"Name":"night","Desc":"","PlanType":0,"TimeTemplateID":0,)"
              R"("TimeTemplateName":"","PlanEnable":true,"CloudLinkageEnabled":false})");
}

// The PUT body stored for plan 12 is what the GET returns. The counts of in are lowered to what is
// sent, while out keeps the full room and must come back with the smaller counts.
TEST_F(AlarmPlanArea, PlansSetThenReadBackWithRulesSourcesAndActions)
{
    keepSettings();
    PlanHolder in;
    AlarmPlanBaseInfo &base = in.plan.stBaseInfo;
    base.udwPlanID = 12;
    std::strcpy(base.szName, "perimeter");
    std::strcpy(base.szDesc, "after hours");
    base.udwPlanType = 3;
    base.udwTimeTemplateID = 7;
    std::strcpy(base.szTimeTemplateName, "nights");
    // Must be 0 or 1 to survive the trip: the wire form is a boolean, which cannot carry a 2.
    base.udwPlanEnable = 1;
    in.plan.udwLinkageRuleNum = 1;
    LinkageRuleInfo &rule = in.rules[0];
    rule.udwLinkageRuleID = 2;
    rule.udwAlarmSrcNum = 1;
    in.sources[0][0] = AlarmSrcInfo{605, 100201, 9, "disk 9"};
    rule.udwLinkageActionNum = 3;
    PlanLinkageAction *acts = in.actions[0].data();
    acts[0].udwActID = 6;
    acts[0].udwSnapshotNum = 1;
    in.snaps[0].udwChannelID = 3;
    in.snaps[0].ddwInterval = 1500;
    in.snaps[0].udwMaxSnapshotNum = 4;
    in.snaps[0].udwUploadCloudEnable = 1;
    acts[1].udwActID = 27;
    acts[1].udwRealplayNum = 2;
    in.views[0] = PlanRealplayParam{5, 30, {}};
    in.views[1] = PlanRealplayParam{6, -1, {}};
    acts[2].udwActID = 4;
    acts[2].udwPresetNum = 1;
    acts[2].astPreset[0].dwChannelID = 5;
    acts[2].astPreset[0].dwPresetID = 2;
    ASSERT_EQ(alarm.modifyAlarmPlan(12, &in.plan), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Alarm/AlarmPlans/12");

    PlanHolder out;
    ASSERT_EQ(alarm.getAlarmPlan(12, &out.plan), 0u);
    EXPECT_EQ(std::memcmp(&out.plan.stBaseInfo, &in.plan.stBaseInfo, sizeof(AlarmPlanBaseInfo)), 0);
    EXPECT_EQ(out.plan.udwLinkageRuleNum, 1u);
    EXPECT_EQ(out.rules[0].udwLinkageRuleID, 2u);
    EXPECT_EQ(out.rules[0].udwAlarmSrcNum, 1u);
    EXPECT_EQ(std::memcmp(&out.sources[0][0], &in.sources[0][0], sizeof(AlarmSrcInfo)), 0);
    EXPECT_EQ(out.rules[0].udwLinkageActionNum, 3u);
    EXPECT_EQ(out.actions[0][0].udwSnapshotNum, 1u);
    EXPECT_EQ(std::memcmp(&out.snaps[0], &in.snaps[0], sizeof(PlanSnapshotParam)), 0);
    EXPECT_EQ(out.actions[0][1].udwRealplayNum, 2u);
    EXPECT_EQ(std::memcmp(out.views, in.views, sizeof(in.views)), 0);
    EXPECT_EQ(out.actions[0][2].udwPresetNum, 1u);
    EXPECT_EQ(out.actions[0][2].astPreset[0].dwPresetID, 2);
}

// Counts are checked for rules, sources and actions in turn. One above the room gives 130 and is
// left in the record for the caller; one within the room whose list is missing gives 202.
TEST_F(AlarmPlanArea, PlanRepliesNeedTheCallersRoom)
{
    const std::string kRule = R"({"LinkageRuleID":1,"AlarmSrcNum":0,"LinkageActionNum":0})";
    PlanHolder st;
    reply(R"({"LinkageRuleNum":3,"LinkageRuleList":[)" + repeat(3, kRule) + "]}");
    EXPECT_EQ(alarm.getAlarmPlan(1, &st.plan), 130u);
    EXPECT_EQ(st.plan.udwLinkageRuleNum, 3u);

    PlanHolder zero;
    // With both counts 0 the two lists may be missing, and the room figures 2 and 3 are replaced
    // by 0.
    reply(R"({"LinkageRuleNum":1,"LinkageRuleList":[)" + kRule + "]}");
    ASSERT_EQ(alarm.getAlarmPlan(1, &zero.plan), 0u);
    EXPECT_EQ(zero.plan.udwLinkageRuleNum, 1u);
    EXPECT_EQ(zero.rules[0].udwLinkageActionNum, 0u);
    EXPECT_EQ(zero.rules[0].udwAlarmSrcNum, 0u);

    PlanHolder unknown;
    // An unknown type name is no failure: it becomes 65535, and the rest of the source is still
    // read. The 600-character name is cut to 511 and stays terminated.
    reply(R"({"LinkageRuleNum":1,"LinkageRuleList":[{"AlarmSrcNum":1,"AlarmSrcList":[)"
          R"({"AlarmType":"NoSuchAlarm","AlarmSubType":"FireAlarm","AlarmSrcID":4,"AlarmSrcName":")" +
          std::string(600, 'n') + R"("}],"LinkageActionNum":0}]})");
    ASSERT_EQ(alarm.getAlarmPlan(1, &unknown.plan), 0u);
    EXPECT_EQ(unknown.sources[0][0].udwAlarmType, 65535u);
    EXPECT_EQ(unknown.sources[0][0].udwAlarmSubType, 100201u);
    EXPECT_EQ(std::strlen(unknown.sources[0][0].szAlarmSrcName), 511u);

    PlanHolder small;
    reply(R"({"LinkageRuleNum":1,"LinkageRuleList":[{"AlarmSrcNum":3,"LinkageActionNum":0}]})");
    EXPECT_EQ(alarm.getAlarmPlan(1, &small.plan), 130u);
    EXPECT_EQ(small.rules[0].udwAlarmSrcNum, 3u);
    reply(R"({"LinkageRuleNum":1,"LinkageRuleList":[{"AlarmSrcNum":0,"LinkageActionNum":4}]})");
    EXPECT_EQ(alarm.getAlarmPlan(1, &small.plan), 130u);
    EXPECT_EQ(small.rules[0].udwLinkageActionNum, 4u);

    PlanHolder missing;
    reply(R"({"LinkageRuleNum":1})");
    EXPECT_EQ(alarm.getAlarmPlan(1, &missing.plan), 202u);
    reply(R"({"LinkageRuleNum":1,"LinkageRuleList":[{"AlarmSrcNum":1,"LinkageActionNum":0}]})");
    EXPECT_EQ(alarm.getAlarmPlan(1, &missing.plan), 202u);
    reply(R"({"LinkageRuleNum":1,"LinkageRuleList":[{"AlarmSrcNum":0,"LinkageActionNum":1}]})");
    EXPECT_EQ(alarm.getAlarmPlan(1, &missing.plan), 202u);
}

// The list length must equal Num, so 4 against three entries gives 202. The final size of 2 also
// shows that the two failed calls appended nothing. Flags may come as booleans or as numbers.
TEST_F(AlarmPlanArea, PlanListAppendsEachReadablePlan)
{
    CAlarmPlanInfoList plans;
    reply(R"({"Num":0})");
    EXPECT_EQ(alarm.getAlarmPlanList(&plans), 11u);
    reply(R"({"Num":4,"AlarmPlanBaseInfoList":[{},{},{}]})");
    EXPECT_EQ(alarm.getAlarmPlanList(&plans), 202u);
    reply(R"({"Num":2,"AlarmPlanBaseInfoList":[{"PlanID":1,"Name":"a","PlanEnable":true},)"
          R"({"PlanID":2,"PlanEnable":0,"CloudLinkageEnabled":1}]})");
    ASSERT_EQ(alarm.getAlarmPlanList(&plans), 0u);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans.m_lstRecord.front().udwPlanEnable, 1u);
    EXPECT_STREQ(plans.m_lstRecord.front().szName, "a");
    EXPECT_EQ(plans.m_lstRecord.back().udwCloudLinkageEnabled, 1u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Alarm/AlarmPlans");
}

// The count in res is room on entry and the number of results on return. The request goes out
// before the reply can be measured, so a 130 for lack of room does not mean that nothing was
// deleted.
TEST_F(AlarmPlanArea, DeletingPlansReportsPerPlanResultsWithinTheList)
{
    uint32_t auIDs[2] = {5, 6};
    BatchResultInfo results[2] = {};
    IDList ids{2, auIDs};
    BatchCtrlInfo res{1, results};
    reply(R"({"Num":2,"Result":[{"ID":5,"ResultCode":0},{"ID":6,"ResultCode":-7}]})");
    EXPECT_EQ(alarm.deleteAlarmPlan(&ids, &res), 130u);
    EXPECT_EQ(res.udwNum, 2u);
    EXPECT_EQ(last().method, "DELETE");
    EXPECT_EQ(compactJson(last().body), R"({"Num":2,"PlanIDList":[5,6]})");

    // Succeeds with the same reply because the failed call left 2 in res.udwNum, which is the real
    // length of results.
    ASSERT_EQ(alarm.deleteAlarmPlan(&ids, &res), 0u);
    EXPECT_EQ(results[1].udwID, 6u);
    EXPECT_EQ(static_cast<int32_t>(results[1].udwResultCode), -7);

    // A missing list, a length other than Num and a negative Num all give 204, and none may leave
    // a count beyond the real array.
    for (const char *pszBad : {R"({"Num":2})", R"({"Num":1,"Result":[{},{}]})", R"({"Num":-1,"Result":[]})"}) {
        res.udwNum = 2;
        reply(pszBad);
        EXPECT_EQ(alarm.deleteAlarmPlan(&ids, &res), 204u) << pszBad;
        EXPECT_LE(res.udwNum, 2u) << pszBad;
    }

    IDList none{0, nullptr};
    reply(R"({"Num":0,"Result":[]})");
    ASSERT_EQ(alarm.deleteAlarmPlan(&none, &res), 0u);
    EXPECT_EQ(compactJson(last().body), R"({"Num":0})");
    res.pstResult = nullptr;
    dev.clearRequests();
    EXPECT_EQ(alarm.deleteAlarmPlan(&ids, &res), 130u);
    EXPECT_EQ(acceptedCount(), 0u);
}

// ---- alarm levels

TEST_F(AlarmPlanArea, AlarmLevelsGoByNameAndAnUnknownCodeSendsNothing)
{
    // The third entry lies beyond dwNum and is not sent at first. Codes become names: 605 is
    // DiskOffline, and subtype 0 has a name of its own.
    AlarmLevelInfo levels[3] = {{605, 0, 2}, {1001, 100201, -1}, {601, 0, 5}};
    AlarmLevelInfoList st{2, levels};
    reply("{}");
    ASSERT_EQ(alarm.setAlarmLevel(&st), 0u);
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Alarm/AlarmLevel");
    EXPECT_EQ(compactJson(last().body),
              R"({"Num":2,"AlarmLevelInfoList":[{"AlarmType":"DiskOffline","AlarmSubType":"AlarmSubTypeNotConfigured",)"
              R"("AlarmLevel":2},{"AlarmType":"IllegalLogin","AlarmSubType":"FireAlarm","AlarmLevel":-1}]})");

    // One unknown code stops the whole list, though entry 0 could be sent.
    levels[1].udwAlarmSubType = 999999;
    st.dwNum = 3;
    dev.clearRequests();
    EXPECT_EQ(alarm.setAlarmLevel(&st), 65535u);
    EXPECT_EQ(acceptedCount(), 0u);

    st.dwNum = 0;
    reply("{}");
    ASSERT_EQ(alarm.setAlarmLevel(&st), 0u);
    EXPECT_EQ(compactJson(last().body), R"({"Num":0,"AlarmLevelInfoList":[]})");
    // The count is signed and goes out as given; a negative one yields no entries.
    st.dwNum = -4;
    ASSERT_EQ(alarm.setAlarmLevel(&st), 0u);
    EXPECT_EQ(compactJson(last().body), R"({"Num":-4,"AlarmLevelInfoList":[]})");
    AlarmLevelInfoList stNoEntries{1, nullptr};
    EXPECT_EQ(alarm.setAlarmLevel(&stNoEntries), 102u);
}
