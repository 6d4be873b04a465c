// Record plans of a session against the simulated device: the plan of one
// channel with its week plan, the record stream, the plan batches with their
// per-item results and the list of every plan.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"
#include "system/storage_test_util.h"
#include "support/exported_device.h"

using namespace ns_Velkit;
using namespace storage_test;

namespace {

constexpr uint32_t kNoDayCount = 113;

// A plan whose day d holds udwSections sections "d:s-d:s+1" of arming type s.
std::unique_ptr<RecordScheduleInfo> plan(uint32_t udwDays, uint32_t udwSections)
{
    auto p = zeroed<RecordScheduleInfo>();
    p->dwEnabled = 1;
    p->dwIsRedundantStorage = 0;
    p->udwPreRecordTime = 5;
    p->udwPostRecordTime = 30;
    p->dwWeekPlanEnabled = 1;
    p->udwDayNum = udwDays;
    for (uint32_t d = 0; d < KORVAL_MAX_PLAN_DAY_NUM; ++d) {
        p->astDayPlan[d].udwID = d;
        p->astDayPlan[d].udwSectionNum = udwSections;
        for (uint32_t s = 0; s < KORVAL_MAX_PLAN_SECTION_NUM; ++s) {
            TimeSectionInfo &sec = p->astDayPlan[d].astSections[s];
            std::snprintf(sec.szBegin, sizeof(sec.szBegin), "%u:%u", d, s);
            std::snprintf(sec.szEnd, sizeof(sec.szEnd), "%u:%u", d, s + 1);
            sec.udwArmingType = s;
        }
    }
    p->udwID = 77;
    p->udwReqSeq = 3;
    p->udwTimeTemplateID = 12;
    std::strcpy(p->szTimeTemplateName, "never sent");
    return p;
}

std::string day(int d, int sections)
{
    return R"({"ID":)" + std::to_string(d) + R"(,"Num":)" + std::to_string(sections) + R"(,"TimeSectionInfos":[)" +
           repeat(sections,
                  [d](int s) {
                      return R"({"Begin":")" + std::to_string(d) + ":" + std::to_string(s) + R"(","End":"e","ArmingType":)" +
                             std::to_string(s) + "}";
                  }) +
           "]}";
}

std::string weekPlan(int num, int days, int sections)
{
    return R"({"Enabled":1,"Num":)" + std::to_string(num) + R"(,"Days":[)" +
           repeat(days, [sections](int d) { return day(d, sections); }) + "]}";
}

std::string planReply(const std::string &strWeekPlan)
{
    return R"({"Enabled":1,"IsRedundantStorage":1,"TimeTemplateID":4,"TimeTemplateName":"work days",)"
           R"("RecordRule":{"PreRecordTime":10,"PostRecordTime":20},"WeekPlan":)" +
           strWeekPlan + "}";
}

int arraySize(const std::string &strJson, const char *pszOuter, const char *pszKey, int idx = -1,
              const char *pszInner = nullptr)
{
    cJSON *pRoot = cJSON_Parse(strJson.c_str());
    const cJSON *p = cJSON_GetObjectItem(cJSON_GetObjectItem(pRoot, pszOuter), pszKey);
    if (idx >= 0) {
        p = cJSON_GetObjectItem(cJSON_GetArrayItem(p, idx), pszInner);
    }
    int n = cJSON_IsArray(p) ? cJSON_GetArraySize(p) : -1;
    cJSON_Delete(pRoot);
    return n;
}

class RecordPlan : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }

    std::string lastBody()
    {
        std::string strBody;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                strBody = r.body;
            }
        }
        return strBody;
    }
};

const Golden kGolden[] = {
    {"PlanRead", planReply(weekPlan(2, 2, 2)), 0,
     [](CVudAdaice &dev) {
         auto p = marked<RecordScheduleInfo>();
         uint32_t udwRet = dev.getVideoPlanConfig(3, p.get());
         EXPECT_EQ(p->dwEnabled, 1);
         EXPECT_EQ(p->dwIsRedundantStorage, 1);
         EXPECT_EQ(p->udwPreRecordTime, 10u);
         EXPECT_EQ(p->udwPostRecordTime, 20u);
         EXPECT_EQ(p->udwTimeTemplateID, 4u);
         EXPECT_STREQ(p->szTimeTemplateName, "work days");
         EXPECT_EQ(p->dwWeekPlanEnabled, 1);
         EXPECT_EQ(p->udwDayNum, 2u);
         EXPECT_EQ(p->astDayPlan[1].udwID, 1u);
         EXPECT_EQ(p->astDayPlan[1].udwSectionNum, 2u);
         EXPECT_STREQ(p->astDayPlan[1].astSections[1].szBegin, "1:1");
         EXPECT_EQ(p->astDayPlan[1].astSections[1].udwArmingType, 1u);
         EXPECT_EQ(p->udwID, kMarkWord);  // the plan ID belongs to the list
         EXPECT_EQ(p->byRes2[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/3/Storage/Schedule/Record"},
    {"PlanDaysAndSectionsBeyondTheRecord", planReply(weekPlan(9, 9, 10)), 0,
     [](CVudAdaice &dev) {
         auto p = marked<RecordScheduleInfo>();
         uint32_t udwRet = dev.getVideoPlanConfig(1, p.get());
         EXPECT_EQ(p->udwDayNum, 8u);
         EXPECT_EQ(p->astDayPlan[7].udwID, 7u);
         EXPECT_EQ(p->astDayPlan[7].udwSectionNum, 8u);
         EXPECT_STREQ(p->astDayPlan[7].astSections[7].szBegin, "7:7");
         EXPECT_EQ(p->byRes2[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Storage/Schedule/Record"},
    {"PlanCountBelowItsDays", planReply(weekPlan(3, 7, 1)), 0,
     [](CVudAdaice &dev) {
         auto p = marked<RecordScheduleInfo>();
         uint32_t udwRet = dev.getVideoPlanConfig(1, p.get());
         EXPECT_EQ(p->udwDayNum, 3u);
         EXPECT_EQ(p->astDayPlan[2].udwID, 2u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Storage/Schedule/Record"},
    {"PlanWithoutWeekPlan", R"({"Enabled":0,"TimeTemplateID":8})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<RecordScheduleInfo>();
         uint32_t udwRet = dev.getVideoPlanConfig(1, p.get());
         EXPECT_EQ(p->dwEnabled, 0);
         EXPECT_EQ(p->udwTimeTemplateID, 8u);
         EXPECT_EQ(p->udwPreRecordTime, kMarkWord);
         EXPECT_EQ(p->udwDayNum, kMarkWord);
         EXPECT_EQ(p->astDayPlan[0].udwID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Storage/Schedule/Record"},
    {"WeekPlanWithoutDayCount", planReply(R"({"Enabled":1,"Days":[]})"), 0,
     [](CVudAdaice &dev) {
         auto p = marked<RecordScheduleInfo>();
         uint32_t udwRet = dev.getVideoPlanConfig(1, p.get());
         EXPECT_STREQ(p->szTimeTemplateName, "work days");  // read before
         EXPECT_EQ(p->udwDayNum, kMarkWord);
         return udwRet;
     },
     kNoDayCount, "GET /OVRA/V1.0/Channels/1/Storage/Schedule/Record"},
    {"WeekPlanWithoutDays", planReply(R"({"Enabled":1,"Num":2})"), 0,
     [](CVudAdaice &dev) {
         RecordScheduleInfo st{};
         return dev.getVideoPlanConfig(1, &st);
     },
     204, "GET /OVRA/V1.0/Channels/1/Storage/Schedule/Record"},
    {"DayWithoutSections", planReply(R"({"Enabled":1,"Num":1,"Days":[{"ID":6,"Num":2}]})"), 0,
     [](CVudAdaice &dev) {
         auto p = marked<RecordScheduleInfo>();
         uint32_t udwRet = dev.getVideoPlanConfig(1, p.get());
         EXPECT_EQ(p->udwDayNum, 1u);
         EXPECT_EQ(p->astDayPlan[0].udwID, 6u);
         EXPECT_EQ(p->astDayPlan[0].udwSectionNum, 2u);
         EXPECT_EQ(p->astDayPlan[0].astSections[0].udwArmingType, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Storage/Schedule/Record"},
    {"PlanWrite", "{}", 0,
     [](CVudAdaice &dev) {
         auto p = plan(1, 2);
         p->dwIsRedundantStorage = -1;
         return dev.setVideoPlanConfig(0xFFFFFFFFu, p.get());
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/-1/Storage/Schedule/Record {"Enabled":1,"IsRedundantStorage":-1,)"
     R"("RecordRule":{"PreRecordTime":5,"PostRecordTime":30},"WeekPlan":{"Enabled":1,"Num":1,"Days":[{"ID":0,"Num":2,)"
     R"("TimeSectionInfos":[{"Begin":"0:0","End":"0:1","ArmingType":0},{"Begin":"0:1","End":"0:2","ArmingType":1}]}]},)"
     R"("TimeTemplateID":12})"},
    {"StreamType", R"({"StreamType":2})", 0,
     [](CVudAdaice &dev) {
         uint32_t udw = 9;
         uint32_t udwRet = dev.getRecordStreamType(4, &udw);
         EXPECT_EQ(udw, 2u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/4/Storage/Record/StreamInfo"},
    {"SetStreamType", "{}", 0, [](CVudAdaice &dev) { return dev.setRecordStreamType(4, 1); }, 0,
     R"(PUT /OVRA/V1.0/Channels/4/Storage/Record/StreamInfo {"StreamType":1})"},

    // ---- batches
    {"AddTwoPlans",
     R"({"Num":2,"Status":1,"Result":[{"ID":31,"ReqSeq":1,"ResultCode":0},{"ID":32,"ReqSeq":2,"ResultCode":60005}]})", 0,
     [](CVudAdaice &dev) {
         auto pPlans = plan(1, 1);
         RecordScheduleInfo astPlans[2] = {*pPlans, *pPlans};
         astPlans[1].udwReqSeq = 4;
         astPlans[1].udwID = 0;
         astPlans[1].dwEnabled = 0;
         astPlans[1].udwTimeTemplateID = 13;
         RecordPlanList stPlans{2, astPlans};
         PlanResultInfo astResults[2];
         std::memset(astResults, kMark, sizeof(astResults));
         PlanResultList stResults{2, 0, astResults};
         uint32_t udwRet = dev.addRecordPlan(&stPlans, &stResults);
         EXPECT_EQ(stResults.udwNum, 2u);
         EXPECT_EQ(stResults.udwStatus, 1u);
         EXPECT_EQ(astResults[1].udwID, 32u);
         EXPECT_EQ(astResults[1].udwReqSeq, 2u);
         EXPECT_EQ(astResults[1].udwResultCode, 60005u);
         return udwRet;
     },
     0,
     R"(POST /OVRA/V1.0/Channels/Storage/Schedule/Record {"Num":2,"RecordScheduleInfoList":[)"
     R"({"ReqSeq":3,"ID":77,"Enabled":1,"TimeTemplateID":12},{"ReqSeq":4,"ID":0,"Enabled":0,"TimeTemplateID":13}]})"},
    {"AddResultsBoundedByTheCallersList", R"({"Num":3,"Result":[{"ID":1},{"ID":2},{"ID":3}]})", 0,
     [](CVudAdaice &dev) {
         auto pPlans = plan(0, 0);
         RecordScheduleInfo astPlans[3] = {*pPlans, *pPlans, *pPlans};
         RecordPlanList stPlans{3, astPlans};
         PlanResultInfo astResults[2];
         std::memset(astResults, kMark, sizeof(astResults));
         PlanResultList stResults{1, 0, astResults};  // room for one
         uint32_t udwRet = dev.addRecordPlan(&stPlans, &stResults);
         EXPECT_EQ(stResults.udwNum, 1u);
         EXPECT_EQ(astResults[0].udwID, 1u);
         EXPECT_EQ(astResults[1].udwID, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"AddNothing", R"({"Num":0,"Result":[{"ID":1}]})", 0,
     [](CVudAdaice &dev) {
         PlanResultInfo astResults[1];
         std::memset(astResults, kMark, sizeof(astResults));
         PlanResultList stResults{1, 5, astResults};
         RecordPlanList stPlans{0, nullptr};
         uint32_t udwRet = dev.addRecordPlan(&stPlans, &stResults);
         EXPECT_EQ(stResults.udwNum, 0u);
         EXPECT_EQ(astResults[0].udwID, kMarkWord);
         return udwRet;
     },
     0, R"(POST /OVRA/V1.0/Channels/Storage/Schedule/Record {"Num":0})"},
    {"AddWithoutResults", R"({"Num":1})", 0,
     [](CVudAdaice &dev) {
         auto pPlan = plan(0, 0);
         RecordPlanList stPlans{1, pPlan.get()};
         PlanResultInfo stResult{};
         PlanResultList stResults{1, 0, &stResult};
         uint32_t udwRet = dev.addRecordPlan(&stPlans, &stResults);
         EXPECT_EQ(stResults.udwNum, 0u);
         return udwRet;
     },
     0, "*"},
    {"DeletePlans", R"({"Num":2,"Status":0,"Result":[{"ID":5,"ReqSeq":8,"ResultCode":0},{"ID":6,"ResultCode":1}]})", 0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[2] = {5, 6};
         PlanIDList stIDs{2, audwIDs};
         PlanResultInfo astResults[2];
         std::memset(astResults, kMark, sizeof(astResults));
         PlanResultList stResults{2, 9, astResults};
         uint32_t udwRet = dev.deletePlan(&stIDs, &stResults);
         EXPECT_EQ(stResults.udwNum, 2u);
         EXPECT_EQ(stResults.udwStatus, 0u);
         EXPECT_EQ(astResults[1].udwID, 6u);
         EXPECT_EQ(astResults[1].udwResultCode, 1u);
         EXPECT_EQ(astResults[0].udwReqSeq, kMarkWord);  // not read for deletions
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/Channels/Storage/Schedule/Record {"Num":2,"IDList":[5,6]})"},
    {"DeleteWithNegativeCount", "{}", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 5;
         PlanIDList stIDs{0x80000000u, &udwID};
         PlanResultList stResults{0, 0, nullptr};
         return dev.deletePlan(&stIDs, &stResults);
     },
     0, R"(DELETE /OVRA/V1.0/Channels/Storage/Schedule/Record {"Num":0})"},
    {"PlanStatus", R"({"Num":2,"Result":[{"ID":5,"ResultCode":0}]})", 0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[2] = {5, 6};
         PlanIDList stIDs{2, audwIDs};
         PlanResultInfo stResult{};
         stResult.udwID = 99;
         PlanResultList stResults{1, 4, &stResult};
         uint32_t udwRet = dev.setPlanStatus(&stIDs, 1, &stResults);
         EXPECT_EQ(stResults.udwNum, 1u);  // the reply is not read
         EXPECT_EQ(stResults.udwStatus, 4u);
         EXPECT_EQ(stResult.udwID, 99u);
         return udwRet;
     },
     0, R"(PUT /OVRA/V1.0/Channels/Storage/Schedule/Record/Status {"Num":2,"Enabled":1,"IDList":[5,6]})"},
    {"PlanStatusWithoutIDs", "{}", 0,
     [](CVudAdaice &dev) {
         PlanIDList stIDs{3, nullptr};
         PlanResultList stResults{0, 0, nullptr};
         return dev.setPlanStatus(&stIDs, 1, &stResults);
     },
     0, R"(PUT /OVRA/V1.0/Channels/Storage/Schedule/Record/Status {"Num":0})"},
    {"NullPlan", "{}", 0, [](CVudAdaice &dev) { return dev.getVideoPlanConfig(1, nullptr); }, 102, ""},
    {"NullStreamType", "{}", 0, [](CVudAdaice &dev) { return dev.getRecordStreamType(1, nullptr); }, 102, ""},
    {"NullResults", "{}", 0,
     [](CVudAdaice &dev) {
         PlanIDList stIDs{0, nullptr};
         return dev.deletePlan(&stIDs, nullptr);
     },
     102, ""},
    {"NullScheduleList", "{}", 0, [](CVudAdaice &dev) { return dev.getRecordScheduleList(nullptr); }, 102, ""},
};

class RecordPlanGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

}  // namespace

TEST_P(RecordPlanGolden, RequestRecordAndResult)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    CVudAdaice &dev = *static_cast<CNetOVRA *>(lpUserID);
    EXPECT_EQ(g.call(dev), g.result);
    const std::string strSent = sent();
    if (g.request != "*") {
        EXPECT_EQ(strSent, g.request);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, RecordPlanGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// Counts go out as the record holds them, with at most the record's room of
// days and sections.
TEST_F(RecordPlan, WriteBoundedByTheRecord)
{
    auto p = plan(9, 12);
    ASSERT_EQ(dev().setVideoPlanConfig(2, p.get()), 0u);
    const std::string strBody = lastBody();
    EXPECT_EQ(strBody.find('\n'), std::string::npos) << "sent compact";
    EXPECT_NE(strBody.find(R"("WeekPlan":{"Enabled":1,"Num":9,)"), std::string::npos) << strBody;
    EXPECT_EQ(arraySize(strBody, "WeekPlan", "Days"), 8);
    EXPECT_EQ(arraySize(strBody, "WeekPlan", "Days", 7, "TimeSectionInfos"), 8);
    EXPECT_NE(strBody.find(R"({"ID":7,"Num":12,)"), std::string::npos);
    EXPECT_EQ(strBody.find("never sent"), std::string::npos);
    EXPECT_EQ(strBody.find("ReqSeq"), std::string::npos);
}

TEST_F(RecordPlan, ListOfEveryPlan)
{
    const std::string strPlans = R"({"Num":4,"RecordScheduleInfoList":[)" + planReply(weekPlan(1, 1, 1)).insert(1, R"("ID":7,)") +
                                 R"(,7,{"ID":9,"Enabled":1},)" + planReply(weekPlan(1, 1, 1)) + "]}";
    reply(strPlans);
    CScheduleRecordList list;
    ASSERT_EQ(dev().getRecordScheduleList(&list), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/Storage/Schedule/Record");
    // The second item is no entry; the four counted items leave three plans.
    ASSERT_EQ(list.size(), 3u);
    auto it = list.m_lstRecord.begin();
    EXPECT_EQ(it->udwID, 7u);
    EXPECT_EQ(it->udwDayNum, 1u);
    EXPECT_STREQ(it->szTimeTemplateName, "work days");
    ++it;
    EXPECT_EQ(it->udwID, 9u);  // kept without a week plan
    EXPECT_EQ(it->udwDayNum, 0u);
    EXPECT_EQ(it->udwReqSeq, 0u);
}

TEST_F(RecordPlan, ListCodes)
{
    struct Case {
        const char *name;
        std::string data;
        uint32_t result;
        size_t plans;  // appended before the end
    };
    const std::string strGood = planReply(weekPlan(1, 1, 1));
    const Case kCases[] = {
        {"no plans", R"({"Num":0,"RecordScheduleInfoList":[{}]})", 11, 0},
        {"no count", R"({"RecordScheduleInfoList":[{}]})", 11, 0},
        {"no list", R"({"Num":2})", 204, 0},
        {"third without day count",
         R"({"Num":3,"RecordScheduleInfoList":[)" + strGood + "," + strGood + "," + planReply(R"({"Days":[]})") + "]}",
         kNoDayCount, 2},
        {"second without days",
         R"({"Num":3,"RecordScheduleInfoList":[)" + strGood + "," + planReply(R"({"Num":1})") + "," + strGood + "]}",
         204, 1},
        {"count below the list", R"({"Num":1,"RecordScheduleInfoList":[)" + strGood + "," + strGood + "]}", 0, 1},
    };
    for (const Case &c : kCases) {
        reply(c.data);
        CScheduleRecordList list;
        EXPECT_EQ(dev().getRecordScheduleList(&list), c.result) << c.name;
        EXPECT_EQ(list.size(), c.plans) << c.name;
    }
}

// A plan written and read back from a device that keeps it.
TEST_F(RecordPlan, RoundTrip)
{
    server.clearRoutes();
    device->store("/OVRA/V1.0/Channels/*/Storage/*");
    auto pSent = plan(3, 2);
    std::strcpy(pSent->szTimeTemplateName, "");
    ASSERT_EQ(dev().setVideoPlanConfig(6, pSent.get()), 0u);
    ASSERT_EQ(dev().setRecordStreamType(6, 2), 0u);

    auto pRead = zeroed<RecordScheduleInfo>();
    ASSERT_EQ(dev().getVideoPlanConfig(6, pRead.get()), 0u);
    EXPECT_EQ(pRead->dwEnabled, 1);
    EXPECT_EQ(pRead->udwPostRecordTime, 30u);
    EXPECT_EQ(pRead->udwTimeTemplateID, 12u);
    EXPECT_EQ(pRead->udwDayNum, 3u);
    for (uint32_t d = 0; d < 3; ++d) {
        EXPECT_EQ(pRead->astDayPlan[d].udwSectionNum, 2u);
        EXPECT_EQ(std::memcmp(pRead->astDayPlan[d].astSections, pSent->astDayPlan[d].astSections,
                              2 * sizeof(TimeSectionInfo)),
                  0)
            << "day " << d;
    }
    EXPECT_EQ(pRead->astDayPlan[3].udwID, 0u);
    uint32_t udwType = 0;
    ASSERT_EQ(dev().getRecordStreamType(6, &udwType), 0u);
    EXPECT_EQ(udwType, 2u);
}
