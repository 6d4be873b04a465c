// Week plans against devsim: the channel plans per event and the plans of
// the detection functions per command code. Golden requests, the event and
// command tables, replies bounded by the records, and set-then-get round
// trips through a device that keeps what it is sent.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "request/area_fixture.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/system/unfiled_OVRA.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

// The code the library calls return when they refuse an event or command before any request goes
// out. It is held as uint32_t so that EXPECT_EQ compares values of the same type.
constexpr uint32_t kFail = static_cast<uint32_t>(-1);

// Binds a fresh request area to the simulated device for every test. The base SetUp has to run
// first, since attach works on what the fixture has prepared.
class WeekPlanArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(area);
    }
    CUnfiledOVRA area;
};

// The format must take exactly two int arguments. snprintf cuts at size and terminates the text,
// so a wide value cannot run past the field.
void fillText(char *psz, size_t size, const char *pszFormat, int a, int b)
{
    std::snprintf(psz, size, pszFormat, a, b);
}

// Builds a plan whose texts differ by day and section, so a swapped or shifted entry shows up. Day
// index 2, section 1 gets ID 3 and runs from "02:02:00" to "03:02:59". The loops fill the whole
// record whatever the arguments say, so the counts may be smaller or larger than the arrays.
WeekPlan chnPlan(uint32_t udwDays, uint32_t udwSections)
{
    // Zeroing also clears the characters behind each text's terminator, which matters to the round
    // trip test because it compares whole records with memcmp.
    WeekPlan st{};
    st.udwDayNum = udwDays;
    for (uint32_t d = 0; d < KORVAL_CHN_WEEK_PLAN_DAY_NUM; ++d) {
        st.astDays[d].udwID = d + 1;
        st.astDays[d].udwSectionNum = udwSections;
        for (uint32_t s = 0; s < KORVAL_CHN_WEEK_PLAN_SECTION_NUM; ++s) {
            ChnWeekPlanSection &sec = st.astDays[d].astSections[s];
            fillText(sec.szBegin, sizeof(sec.szBegin), "%02d:%02d:00", static_cast<int>(s * 2), static_cast<int>(d));
            fillText(sec.szEnd, sizeof(sec.szEnd), "%02d:%02d:59", static_cast<int>(s * 2 + 1), static_cast<int>(d));
        }
    }
    return st;
}

// The counterpart for the detection functions: IDs start at 0 here, times have no seconds, and the
// arming type cycles through 0, 1 and 2. Day 2, section 3 holds "03:02" to "04:02" with type 0. As
// in chnPlan, the counts are stored as given and do not limit the loops.
WeekPlanInfo cfgPlan(uint32_t udwDays, uint32_t udwSections)
{
    WeekPlanInfo st{};
    st.udwEnabled = 1;
    st.udwDayNum = udwDays;
    for (uint32_t d = 0; d < KORVAL_WEEK_PLAN_DAY_NUM; ++d) {
        st.astDays[d].udwID = d;
        st.astDays[d].udwSectionNum = udwSections;
        for (uint32_t s = 0; s < KORVAL_WEEK_PLAN_SECTION_NUM; ++s) {
            WeekPlanTimeSection &sec = st.astDays[d].astSections[s];
            fillText(sec.szBegin, sizeof(sec.szBegin), "%02d:%02d", static_cast<int>(s), static_cast<int>(d));
            fillText(sec.szEnd, sizeof(sec.szEnd), "%02d:%02d", static_cast<int>(s + 1), static_cast<int>(d));
            sec.udwArmingType = s % 3;
        }
    }
    return st;
}

// Number of items of an array found by a path of keys in a JSON body.
int arraySize(const std::string &strBody, std::initializer_list<const char *> keys, int idx = -1)
{
    // A body that does not parse gives a null root. The cJSON getters accept null, so the walk
    // simply ends with -1.
    cJSON *pRoot = cJSON_Parse(strBody.c_str());
    const cJSON *p = pRoot;
    int i = 0;
    for (const char *pszKey : keys) {
        p = cJSON_GetObjectItem(p, pszKey);
        // The index applies to the array under the first key and to no later one: {"Day",
        // "TimeSection"} with 6 reads Day[6].TimeSection.
        if (idx >= 0 && i++ == 0) {
            p = cJSON_GetArrayItem(p, idx);
        }
    }
    // -1 tells a missing array or wrong type from an empty array, which gives 0. The count is
    // taken before cJSON_Delete because p points into the tree.
    int n = cJSON_IsArray(p) ? cJSON_GetArraySize(p) : -1;
    cJSON_Delete(pRoot);
    return n;
}

}  // namespace

// Checks the exact method, target and body for a sample of events and command codes. Codes 302 and
// 303 both lead to the FaceDetection resource.
TEST_F(WeekPlanArea, GoldenRequests)
{
    struct Golden {
        const char *name;
        // The lambdas share stChn, stCfg and udwStatus by reference, and the read rows write into
        // them. The order of the rows therefore matters: the channel and motion plans are sent
        // before a read replaces their contents.
        std::function<uint32_t(CUnfiledOVRA &)> call;
        const char *method;
        const char *target;
        const char *body;
    };
    WeekPlan stChn = chnPlan(1, 2);
    WeekPlanInfo stCfg = cfgPlan(1, 1);
    std::strcpy(stCfg.astDays[0].astSections[0].szBegin, "08:00");
    std::strcpy(stCfg.astDays[0].astSections[0].szEnd, "18:00");
    stCfg.astDays[0].astSections[0].udwArmingType = 4;
    stCfg.udwEnabled = 0xFFFFFFFFu;  // sent signed
    uint32_t udwStatus = 0;
    const Golden kCases[] = {
        {"status on", [](CUnfiledOVRA &a) { return a.setChnWeekPlanStatus(2, 7, 1); }, "PUT",
         "/OVRA/V1.0/Channel/2/Plan/WeekPlanStatus/IntrosionZone", R"({"Enable":1})"},
        {"status read", [&](CUnfiledOVRA &a) { return a.getChnWeekPlanStatus(3, 22, &udwStatus); }, "GET",
         "/OVRA/V1.0/Channel/3/Plan/WeekPlanStatus/SDStorage", ""},
        {"channel plan", [&](CUnfiledOVRA &a) { return a.setChnWeekPlan(1, 17, &stChn); }, "PUT",
         "/OVRA/V1.0/Channel/1/Plan/WeekPlan/ScenceChange",
         R"({"DayNum":1,"Day":[{"ID":1,"SectionNum":2,"TimeSection":[{"Begin":"00:00:00","End":"01:00:59"},)"
         R"({"Begin":"02:00:00","End":"03:00:59"}]}]})"},
        {"channel plan read", [&](CUnfiledOVRA &a) { return a.getChnWeekPlan(5, 1, &stChn); }, "GET",
         "/OVRA/V1.0/Channel/5/Plan/WeekPlan/MotionDetect", ""},
        {"motion plan", [&](CUnfiledOVRA &a) { return a.setWeekPlanInfo(4, 281, &stCfg); }, "PUT",
         "/OVRA/V1.0/Channels/4/Alarm/MotionDetection/WeekPlan",
         R"({"Enabled":-1,"Num":1,"Days":[{"ID":0,"Num":1,)"
         R"("TimeSectionInfos":[{"Begin":"08:00","End":"18:00","ArmingType":4}]}]})"},
        {"face plan read", [&](CUnfiledOVRA &a) { return a.getWeekPlanInfo(4, 302, &stCfg); }, "GET",
         "/OVRA/V1.0/Channels/4/Smart/FaceDetection/WeekPlans", ""},
        {"face plan", [&](CUnfiledOVRA &a) { return a.setWeekPlanInfo(6, 303, &stCfg); }, "PUT",
         "/OVRA/V1.0/Channels/6/Smart/FaceDetection/WeekPlans", nullptr},
        {"tamper plan read", [&](CUnfiledOVRA &a) { return a.getWeekPlanInfo(1, 292, &stCfg); }, "GET",
         "/OVRA/V1.0/Channels/1/Alarm/TamperDetection/WeekPlan", ""},
    };
    for (const Golden &c : kCases) {
        // One reply serves all rows: it has the keys of the status, channel plan and function plan
        // replies. The empty arrays are needed because the getters answer 204 when "Day" or "Days"
        // is absent.
        reply(R"({"Enable":1,"DayNum":0,"Day":[],"Enabled":0,"Num":0,"Days":[]})");
        EXPECT_EQ(c.call(area), 0u) << c.name;
        devsim::Request req = last();
        EXPECT_EQ(req.method, c.method) << c.name;
        EXPECT_EQ(req.target, c.target) << c.name;
        // nullptr leaves the body unchecked, as for the face plan, whose record was overwritten by
        // the read before it. An empty string is different: it requires a request without a body.
        if (c.body != nullptr) {
            EXPECT_EQ(req.body, c.body) << c.name;  // compact as sent
        }
    }
}

// Both ends of the event table are probed with 0 and 23; 1 and 22 are accepted elsewhere in these
// tests. Null records are refused with 102 even when the event or code is valid.
TEST_F(WeekPlanArea, EventsAndCommandsOutsideTheirTablesSendNothing)
{
    WeekPlan stChn{};
    WeekPlanInfo stCfg{};
    uint32_t udwStatus = 0;
    reply("{}");
    EXPECT_EQ(area.getChnWeekPlan(1, 0, &stChn), kFail);
    EXPECT_EQ(area.setChnWeekPlan(1, 23, &stChn), kFail);
    EXPECT_EQ(area.getChnWeekPlanStatus(1, 23, &udwStatus), kFail);
    EXPECT_EQ(area.setChnWeekPlanStatus(1, 0, 1), kFail);
    // 279 and 304 lie just outside the accepted codes, while 294 to 297 form a gap inside the
    // range.
    for (uint32_t udwCode : {279u, 294u, 295u, 296u, 297u, 304u}) {
        EXPECT_EQ(area.getWeekPlanInfo(1, udwCode, &stCfg), kFail) << udwCode;
        EXPECT_EQ(area.setWeekPlanInfo(1, udwCode, &stCfg), kFail) << udwCode;
    }
    EXPECT_EQ(area.getChnWeekPlan(1, 1, nullptr), 102u);
    EXPECT_EQ(area.getWeekPlanInfo(1, 280, nullptr), 102u);
    EXPECT_EQ(area.getChnWeekPlanStatus(1, 1, nullptr), 102u);
    // Counts what reached the device over all the calls above, so a refusal that came after
    // sending would fail here.
    EXPECT_EQ(acceptedCount(), 0u);
}

TEST_F(WeekPlanArea, BodiesCarryTheCountsAsHeldAndNoMoreEntriesThanTheRecord)
{
    reply("{}");
    // Nine days of six sections are claimed, but the record has room for seven days of four. The
    // numbers go out as held while the arrays stop at the record's size.
    WeekPlan stChn = chnPlan(9, 6);
    ASSERT_EQ(area.setChnWeekPlan(1, 1, &stChn), 0u);
    std::string strBody = last().body;
    EXPECT_NE(strBody.find(R"("DayNum":9)"), std::string::npos);
    EXPECT_NE(strBody.find(R"("SectionNum":6)"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"Day"}), 7);
    // Looks into the last day that fits, Day[6], where an overrun of the section array would show.
    EXPECT_EQ(arraySize(strBody, {"Day", "TimeSection"}, 6), 4);

    // The same rule for the function plans, whose record holds eight days of eight sections: 12 is
    // sent as the count, with 8 days in the array.
    WeekPlanInfo stCfg = cfgPlan(12, 10);
    ASSERT_EQ(area.setWeekPlanInfo(1, 280, &stCfg), 0u);
    strBody = last().body;
    EXPECT_NE(strBody.find(R"("Num":12,"Days")"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"Days"}), 8);
    EXPECT_EQ(arraySize(strBody, {"Days", "TimeSectionInfos"}, 7), 8);
}

TEST_F(WeekPlanArea, ChannelPlanRepliesAreBoundedByTheRecord)
{
    // A "DayNum" above the days sent, and days beyond the record's room.
    std::string strDays;
    // Builds nine days of six sections, two more of each than the record can take. The section
    // texts carry their index so that the last one kept can be recognised.
    for (int d = 0; d < 9; ++d) {
        strDays += std::string(d ? "," : "") + R"({"ID":)" + std::to_string(d + 1) + R"(,"SectionNum":6,"TimeSection":[)";
        for (int s = 0; s < 6; ++s) {
            strDays += std::string(s ? "," : "") + R"({"Begin":"b)" + std::to_string(s) + R"(","End":"e"})";
        }
        strDays += "]}";
    }
    WeekPlan st{};
    reply(R"({"DayNum":9,"Day":[)" + strDays + "]}");
    ASSERT_EQ(area.getChnWeekPlan(1, 1, &st), 0u);
    // On reading, the counts are lowered to what was stored, unlike on sending. The last slot is
    // checked too: the seventh day has ID 7 and its fourth section begins with "b3".
    EXPECT_EQ(st.udwDayNum, 7u);
    EXPECT_EQ(st.astDays[6].udwID, 7u);
    EXPECT_EQ(st.astDays[6].udwSectionNum, 4u);
    EXPECT_STREQ(st.astDays[6].astSections[3].szBegin, "b3");

    // Starts from an empty record so that values of the previous reply cannot satisfy the checks.
    // Here the counts are above the entries sent: seven days announced and two present give 2, one
    // section announced and none present gives 0.
    st = WeekPlan{};
    reply(R"({"DayNum":7,"Day":[{"ID":1,"SectionNum":1,"TimeSection":[{"Begin":"x","End":"y"}]},)"
          R"({"ID":2,"SectionNum":1,"TimeSection":[]}]})");
    ASSERT_EQ(area.getChnWeekPlan(1, 1, &st), 0u);
    EXPECT_EQ(st.udwDayNum, 2u);
    EXPECT_EQ(st.astDays[1].udwSectionNum, 0u);

    // Texts are cut inside their fields.
    st = WeekPlan{};
    std::string strLong(100, 'z');
    reply(R"({"DayNum":1,"Day":[{"ID":1,"SectionNum":1,"TimeSection":[{"Begin":")" + strLong +
          R"(","End":"e"}]}]})");
    ASSERT_EQ(area.getChnWeekPlan(1, 1, &st), 0u);
    // Of the 100 characters 63 remain, followed by the terminator.
    EXPECT_EQ(std::string(st.astDays[0].astSections[0].szBegin), std::string(63, 'z'));

    // A reply without "Day", or a day without "TimeSection", has nothing to read.
    reply(R"({"DayNum":1})");
    EXPECT_EQ(area.getChnWeekPlan(1, 1, &st), 204u);
    // "TimeSection" is required here even though the day counts no sections. The function plans
    // differ: they ask for sections only when "Num" is above 0.
    reply(R"({"DayNum":1,"Day":[{"ID":1,"SectionNum":0}]})");
    EXPECT_EQ(area.getChnWeekPlan(1, 1, &st), 204u);
}

// A day's "Num" decides whether its sections are looked at. The first day sends a section but
// counts 0, so the marker 77 must survive; the second counts 10 and is cut to the 8 that fit.
TEST_F(WeekPlanArea, FunctionPlanRepliesReadSectionsOnlyForCountedDays)
{
    WeekPlanInfo st{};
    st.astDays[0].astSections[0].udwArmingType = 77;  // shows that nothing was read there
    reply(R"({"Enabled":1,"Num":2,"Days":[{"ID":0,"Num":0,"TimeSectionInfos":[{"Begin":"a","End":"b","ArmingType":1}]},)"
          R"({"ID":1,"Num":10,"TimeSectionInfos":[)"
          R"({"Begin":"0","End":"1","ArmingType":1},{"Begin":"1","End":"2","ArmingType":2},)"
          R"({"Begin":"2","End":"3","ArmingType":3},{"Begin":"3","End":"4","ArmingType":4},)"
          R"({"Begin":"4","End":"5","ArmingType":5},{"Begin":"5","End":"6","ArmingType":6},)"
          R"({"Begin":"6","End":"7","ArmingType":7},{"Begin":"7","End":"8","ArmingType":8},)"
          R"({"Begin":"8","End":"9","ArmingType":9},{"Begin":"9","End":"10","ArmingType":10}]}]})");
    ASSERT_EQ(area.getWeekPlanInfo(1, 290, &st), 0u);
    EXPECT_EQ(st.udwEnabled, 1u);
    EXPECT_EQ(st.udwDayNum, 2u);
    EXPECT_EQ(st.astDays[0].udwSectionNum, 0u);
    EXPECT_EQ(st.astDays[0].astSections[0].udwArmingType, 77u);
    EXPECT_EQ(st.astDays[1].udwSectionNum, 8u);
    EXPECT_EQ(st.astDays[1].astSections[7].udwArmingType, 8u);
    EXPECT_STREQ(st.astDays[1].astSections[7].szEnd, "8");

    // Sections are required only of a day that counts some.
    reply(R"({"Enabled":1,"Num":1,"Days":[{"ID":3,"Num":2}]})");
    EXPECT_EQ(area.getWeekPlanInfo(1, 290, &st), 204u);
    reply(R"({"Enabled":1,"Num":1})");
    EXPECT_EQ(area.getWeekPlanInfo(1, 290, &st), 204u);
    // A status set by the device comes back unchanged as the result of the call.
    reply("{}", 60013);
    EXPECT_EQ(area.getWeekPlanInfo(1, 290, &st), 60013u);
}

TEST_F(WeekPlanArea, StatusReplyWithoutEnableLeavesTheWord)
{
    // 5 is neither of the values used for the switch, so both a write of 0 and a write of 1 would
    // be noticed.
    uint32_t udwStatus = 5;
    reply("{}");
    ASSERT_EQ(area.getChnWeekPlanStatus(1, 3, &udwStatus), 0u);
    EXPECT_EQ(udwStatus, 5u);
    reply(R"({"Enable":0})");
    ASSERT_EQ(area.getChnWeekPlanStatus(1, 3, &udwStatus), 0u);
    EXPECT_EQ(udwStatus, 0u);
}

TEST_F(WeekPlanArea, PlansSetThenReadBackUnchanged)
{
    // Replaces the fixed replies with a device that returns on GET what was last PUT to the same
    // path.
    dev.clearRoutes();
    dev.store("/OVRA/V1.0/Channel/*");
    dev.store("/OVRA/V1.0/Channels/*");

    // The counts equal the record's capacity, so every entry travels and the whole record can be
    // compared.
    const WeekPlan stChn = chnPlan(7, 4);
    ASSERT_EQ(area.setChnWeekPlan(2, 6, &stChn), 0u);
    WeekPlan stChnBack{};
    ASSERT_EQ(area.getChnWeekPlan(2, 6, &stChnBack), 0u);
    EXPECT_EQ(std::memcmp(&stChn, &stChnBack, sizeof(stChn)), 0);

    WeekPlanInfo stCfg = cfgPlan(8, 8);
    // Sections of a day that counts none are not read back, so they must be zero in the original
    // as well or memcmp would differ.
    stCfg.astDays[3].udwSectionNum = 0;
    for (WeekPlanTimeSection &sec : stCfg.astDays[3].astSections) {
        sec = WeekPlanTimeSection{};  // a day without sections reads none back
    }
    ASSERT_EQ(area.setWeekPlanInfo(2, 285, &stCfg), 0u);
    WeekPlanInfo stCfgBack{};
    // Written with code 285 and read with 284: this works only if both codes address the same
    // resource, as the device stores by path.
    ASSERT_EQ(area.getWeekPlanInfo(2, 284, &stCfgBack), 0u);
    EXPECT_EQ(std::memcmp(&stCfg, &stCfgBack, sizeof(stCfg)), 0);

    ASSERT_EQ(area.setChnWeekPlanStatus(2, 6, 1), 0u);
    uint32_t udwStatus = 0;
    ASSERT_EQ(area.getChnWeekPlanStatus(2, 6, &udwStatus), 0u);
    EXPECT_EQ(udwStatus, 1u);
}

// Channel 1 given to the hub must appear as channel 0 in the target. The other tests call the area
// directly, where the channel goes into the path unchanged.
TEST_F(WeekPlanArea, TheHubConvertsTheChannelOfASingleChannelCamera)
{
    COvraManager hub;
    attachSingleChannelCamera(hub);
    reply(R"({"Enabled":0,"Num":0,"Days":[]})");
    WeekPlanInfo st{};
    ASSERT_EQ(hub.getWeekPlanInfo(1u, 280u, &st), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/0/Alarm/MotionDetection/WeekPlan");
}
