// Time templates of a session against the simulated device: the template
// list, one template with its week plan and exception days, additions,
// changes and batch deletions.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"
#include "system/storage_test_util.h"
#include "support/exported_device.h"

using namespace ns_Velkit;
using namespace storage_test;

namespace {

// A template with udwDays days of udwSections sections and udwExceptions
// exception days of udwExceptionSections sections.
std::unique_ptr<TimeTemplate> timeTemplate(uint32_t udwDays, uint32_t udwSections, uint32_t udwExceptions,
                                           uint32_t udwExceptionSections)
{
    auto p = zeroed<TimeTemplate>();
    p->udwID = 5;
    std::strcpy(p->szName, "shifts");
    std::strcpy(p->szDesc, "two shifts");
    p->udwLastChange = 1700000000;
    p->dwWeekPlanEnabled = 1;
    p->udwDayNum = udwDays;
    for (uint32_t d = 0; d < KORVAL_MAX_TEMPLATE_DAY_NUM; ++d) {
        p->astDay[d].udwID = d + 1;
        p->astDay[d].udwSectionNum = udwSections;
        for (uint32_t s = 0; s < KORVAL_MAX_TEMPLATE_SECTION_NUM; ++s) {
            std::snprintf(p->astDay[d].astSections[s].szBegin, 32, "%02u:00", s);
            std::snprintf(p->astDay[d].astSections[s].szEnd, 32, "%02u:59", s);
            p->astDay[d].astSections[s].udwArmingType = d;
        }
    }
    p->dwExceptionEnabled = -1;
    p->udwExceptionDayNum = udwExceptions;
    for (uint32_t e = 0; e < KORVAL_MAX_TEMPLATE_EXCEPTION_DAY_NUM; ++e) {
        TimeTemplateExceptionDay &day = p->astExceptionDay[e];
        day.udwID = e;
        day.dwEnabled = 1;
        std::snprintf(day.szDate, sizeof(day.szDate), "2024-12-%02u", e % 28 + 1);
        day.udwSectionNum = udwExceptionSections;
        for (uint32_t s = 0; s < KORVAL_MAX_TEMPLATE_EXCEPTION_SECTION_NUM; ++s) {
            std::snprintf(day.astSections[s].szBegin, 32, "x%u", s);
            std::snprintf(day.astSections[s].szEnd, 32, "y%u", s);
        }
    }
    p->dwIsBuiltin = -1;
    p->udwType = 3;
    return p;
}

std::string sections(int n)
{
    return repeat(n, [](int s) { return R"({"Begin":"b)" + std::to_string(s) + R"(","End":"e","ArmingType":2})"; });
}

std::string templateReply(const std::string &strWeekPlan, const std::string &strException)
{
    std::string out = R"({"ID":5,"Name":")" + std::string(300, 'n') + R"(","Desc":"desc","LastChange":9,"Type":2,)"
                      R"("IsBuiltin":1)";
    if (!strWeekPlan.empty()) {
        out += R"(,"WeekPlan":)" + strWeekPlan;
    }
    if (!strException.empty()) {
        out += R"(,"Exception":)" + strException;
    }
    return out + "}";
}

std::string exceptionDays(int num, int days, int sectionsEach)
{
    return R"({"Enabled":1,"Num":)" + std::to_string(num) + R"(,"ExceptionDayList":[)" +
           repeat(days,
                  [sectionsEach](int e) {
                      return R"({"ID":)" + std::to_string(e) + R"(,"Enabled":1,"Date":"2024-01-0123456789","Num":)" +
                             std::to_string(sectionsEach) + R"(,"TimeSectionList":[)" + sections(sectionsEach) + "]}";
                  }) +
           "]}";
}

// Number of items of an array found by a path of keys, an index stepping
// into an array.
int arraySize(const std::string &strJson, const std::vector<std::string> &path)
{
    cJSON *pRoot = cJSON_Parse(strJson.c_str());
    const cJSON *p = pRoot;
    for (const std::string &step : path) {
        p = std::isdigit(static_cast<unsigned char>(step[0])) ? cJSON_GetArrayItem(p, std::stoi(step))
                                                              : cJSON_GetObjectItem(p, step.c_str());
    }
    int n = cJSON_IsArray(p) ? cJSON_GetArraySize(p) : -1;
    cJSON_Delete(pRoot);
    return n;
}

class TimeTemplates : public korval_test::ExportedDeviceTest {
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
    {"Template", templateReply(R"({"Enabled":1,"Num":2,"DayList":[{"ID":1,"Num":1,"TimeSectionList":[)" + sections(1) +
                                   R"(]},{"ID":7,"Num":0}]})",
                               exceptionDays(1, 1, 2)),
     0,
     [](CVudAdaice &dev) {
         auto p = marked<TimeTemplate>();
         p->udwID = 5;
         uint32_t udwRet = dev.getTimeTemplate(p.get());
         EXPECT_EQ(std::strlen(p->szName), 255u);
         EXPECT_STREQ(p->szDesc, "desc");
         EXPECT_EQ(p->udwLastChange, 9u);
         EXPECT_EQ(p->udwType, 2u);
         EXPECT_EQ(p->dwIsBuiltin, 1);
         EXPECT_EQ(p->dwWeekPlanEnabled, 1);
         EXPECT_EQ(p->udwDayNum, 2u);
         EXPECT_STREQ(p->astDay[0].astSections[0].szBegin, "b0");
         EXPECT_EQ(p->astDay[0].astSections[0].udwArmingType, 2u);
         EXPECT_EQ(p->astDay[1].udwID, 7u);
         EXPECT_EQ(p->astDay[1].udwSectionNum, 0u);
         EXPECT_EQ(p->astDay[1].astSections[0].udwArmingType, kMarkWord);
         EXPECT_EQ(p->dwExceptionEnabled, 1);
         EXPECT_EQ(p->udwExceptionDayNum, 1u);
         EXPECT_STREQ(p->astExceptionDay[0].szDate, "2024-01-0123456");  // cut to its field
         EXPECT_EQ(p->astExceptionDay[0].udwSectionNum, 2u);
         EXPECT_STREQ(p->astExceptionDay[0].astSections[1].szBegin, "b1");
         EXPECT_EQ(p->byRes1[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/TimeTemplates/5"},
    {"TemplateCountsBeyondTheRecord",
     templateReply(R"({"Enabled":1,"Num":10,"DayList":[)" +
                       repeat(10, [](int d) {
                           return R"({"ID":)" + std::to_string(d) + R"(,"Num":12,"TimeSectionList":[)" + sections(12) + "]}";
                       }) +
                       "]}",
                   exceptionDays(40, 40, 20)),
     0,
     [](CVudAdaice &dev) {
         auto p = marked<TimeTemplate>();
         p->udwID = 5;
         uint32_t udwRet = dev.getTimeTemplate(p.get());
         EXPECT_EQ(p->udwDayNum, 8u);
         EXPECT_EQ(p->astDay[7].udwSectionNum, 8u);
         EXPECT_STREQ(p->astDay[7].astSections[7].szBegin, "b7");
         EXPECT_EQ(p->udwExceptionDayNum, 32u);
         EXPECT_EQ(p->astExceptionDay[31].udwID, 31u);
         EXPECT_EQ(p->astExceptionDay[31].udwSectionNum, 16u);
         EXPECT_STREQ(p->astExceptionDay[31].astSections[15].szBegin, "b15");
         EXPECT_EQ(p->byRes2[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/TimeTemplates/5"},
    {"TemplateWeekPlanWithoutDayCount", templateReply(R"({"Enabled":1,"DayList":[]})", ""), 0,
     [](CVudAdaice &dev) {
         auto p = marked<TimeTemplate>();
         p->udwID = 5;
         uint32_t udwRet = dev.getTimeTemplate(p.get());
         EXPECT_STREQ(p->szDesc, "desc");  // read before
         EXPECT_EQ(p->udwType, 2u);
         EXPECT_EQ(p->udwDayNum, kMarkWord);
         return udwRet;
     },
     113, "GET /OVRA/V1.0/System/TimeTemplates/5"},
    {"TemplateWeekPlanWithoutDays", templateReply(R"({"Enabled":1,"Num":1})", ""), 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<TimeTemplate>();
         return dev.getTimeTemplate(p.get());
     },
     204, "GET /OVRA/V1.0/System/TimeTemplates/0"},
    {"TemplateExceptionsWithoutDays", templateReply("", R"({"Enabled":1,"Num":2})"), 0,
     [](CVudAdaice &dev) {
         auto p = marked<TimeTemplate>();
         p->udwID = 5;
         uint32_t udwRet = dev.getTimeTemplate(p.get());
         EXPECT_EQ(p->dwExceptionEnabled, 1);
         EXPECT_EQ(p->udwDayNum, kMarkWord);  // no week plan: as it was
         return udwRet;
     },
     kErrUnspecified, "GET /OVRA/V1.0/System/TimeTemplates/5"},
    {"AddTemplate", R"({"ID":41})", 0,
     [](CVudAdaice &dev) {
         auto p = timeTemplate(1, 1, 1, 1);
         uint32_t udwID = 0;
         uint32_t udwRet = dev.addTimeTemplate(p.get(), &udwID);
         EXPECT_EQ(udwID, 41u);
         return udwRet;
     },
     0,
     R"(POST /OVRA/V1.0/System/TimeTemplates/5 {"ID":5,"Name":"shifts","LastChange":1700000000,"IsBuiltin":-1,)"
     R"("Type":3,"Desc":"two shifts","WeekPlan":{"Enabled":1,"Num":1,"DayList":[{"ID":1,"Num":1,"TimeSectionList":[)"
     R"({"Begin":"00:00","End":"00:59","ArmingType":0}]}]},"Exception":{"Enabled":-1,"Num":1,"ExceptionDayList":[)"
     R"({"ID":0,"Enabled":1,"Date":"2024-12-01","Num":1,"TimeSectionList":[{"Begin":"x0","End":"y0","ArmingType":0}]}]}})"},
    {"AddTemplateWithoutID", "{}", 0,
     [](CVudAdaice &dev) {
         auto p = timeTemplate(0, 0, 0, 0);
         uint32_t udwID = 8;
         uint32_t udwRet = dev.addTimeTemplate(p.get(), &udwID);
         EXPECT_EQ(udwID, 8u);
         return udwRet;
     },
     0, "*"},
    {"AddTemplateRefused", R"({"ID":41})", 60001,
     [](CVudAdaice &dev) {
         auto p = timeTemplate(0, 0, 0, 0);
         uint32_t udwID = 8;
         uint32_t udwRet = dev.addTimeTemplate(p.get(), &udwID);
         EXPECT_EQ(udwID, 8u);
         return udwRet;
     },
     60001, "*"},
    {"ModifyTemplate", R"({"ID":41})", 0,
     [](CVudAdaice &dev) {
         auto p = timeTemplate(0, 0, 0, 0);
         p->udwID = 6;
         return dev.modifyTimeTemplate(p.get());
     },
     0,
     R"(PUT /OVRA/V1.0/System/TimeTemplates/6 {"ID":6,"Name":"shifts","LastChange":1700000000,"IsBuiltin":-1,)"
     R"("Type":3,"Desc":"two shifts","WeekPlan":{"Enabled":1,"Num":0,"DayList":[]},)"
     R"("Exception":{"Enabled":-1,"Num":0,"ExceptionDayList":[]}})"},
    {"DeleteThreeGetTwoResults", R"({"Num":3,"Status":7,"Result":[{"ID":1,"ResultCode":0,"ReqSeq":4},{"ID":2,"ResultCode":5}]})",
     0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[3] = {1, 2, 3};
         TemplateIDList stIDs{3, audwIDs};
         PlanResultInfo astResults[3];
         std::memset(astResults, kMark, sizeof(astResults));
         PlanResultList stResults{3, 9, astResults};
         uint32_t udwRet = dev.batchDeleteTimeTemplate(&stIDs, &stResults);
         EXPECT_EQ(stResults.udwNum, 2u);
         EXPECT_EQ(stResults.udwStatus, 9u);  // not touched
         EXPECT_EQ(astResults[1].udwResultCode, 5u);
         EXPECT_EQ(astResults[0].udwReqSeq, kMarkWord);
         EXPECT_EQ(astResults[2].udwID, kMarkWord);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.0/System/TimeTemplates {"Num":3,"IDList":[1,2,3]})"},
    {"DeleteWithoutResult", R"({"Num":3})", 0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[3] = {1, 2, 3};
         TemplateIDList stIDs{3, audwIDs};
         PlanResultInfo astResults[3] = {};
         PlanResultList stResults{3, 0, astResults};
         uint32_t udwRet = dev.batchDeleteTimeTemplate(&stIDs, &stResults);
         EXPECT_EQ(stResults.udwNum, 0u);
         return udwRet;
     },
     0, "*"},
    {"DeleteMoreResultsThanIDs", R"({"Num":3,"Result":[{"ID":1},{"ID":2},{"ID":3}]})", 0,
     [](CVudAdaice &dev) {
         uint32_t udwID = 1;
         TemplateIDList stIDs{1, &udwID};
         PlanResultInfo astResults[2];
         std::memset(astResults, kMark, sizeof(astResults));
         PlanResultList stResults{2, 0, astResults};
         uint32_t udwRet = dev.batchDeleteTimeTemplate(&stIDs, &stResults);
         EXPECT_EQ(stResults.udwNum, 1u);
         EXPECT_EQ(astResults[1].udwID, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"DeleteNone", "{}", 0,
     [](CVudAdaice &dev) {
         TemplateIDList stIDs{2, nullptr};
         PlanResultList stResults{0, 0, nullptr};
         return dev.batchDeleteTimeTemplate(&stIDs, &stResults);
     },
     0, R"(DELETE /OVRA/V1.0/System/TimeTemplates {"Num":0})"},
    {"NullTemplate", "{}", 0, [](CVudAdaice &dev) { return dev.getTimeTemplate(nullptr); }, 102, ""},
    {"NullNewID", "{}", 0,
     [](CVudAdaice &dev) {
         auto p = timeTemplate(0, 0, 0, 0);
         return dev.addTimeTemplate(p.get(), nullptr);
     },
     102, ""},
    {"NullTemplateList", "{}", 0, [](CVudAdaice &dev) { return dev.getTimeTemplateListV2(1, nullptr); }, 102, ""},
};

class TimeTemplateGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

}  // namespace

TEST_P(TimeTemplateGolden, RequestRecordAndResult)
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

INSTANTIATE_TEST_SUITE_P(Requests, TimeTemplateGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

TEST_F(TimeTemplates, ListByType)
{
    reply(R"({"Num":3,"List":[{"ID":1,"Name":")" + std::string(300, 'a') +
          R"(","LastChange":5},"broken",{"ID":3,"LastChange":"7"},{"ID":4}]})");
    CTimeTemplateBaseInfoList list;
    ASSERT_EQ(dev().getTimeTemplateListV2(2, &list), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/TimeTemplates/BasicInfo?Type=2");
    ASSERT_EQ(list.size(), 3u);  // "Num" bounds the walk
    auto it = list.m_lstRecord.begin();
    EXPECT_EQ(it->udwID, 1u);
    EXPECT_EQ(std::strlen(it->szName), 255u);
    EXPECT_EQ(it->udwLastChange, 5u);
    ++it;
    EXPECT_EQ(it->udwID, 0u);  // an item that is no entry comes out cleared
    ++it;
    EXPECT_EQ(it->udwID, 3u);
    EXPECT_EQ(it->udwLastChange, 0u);  // a text where a number belongs reads 0

    // Every type: no "?Type=".
    reply(R"({"Num":1,"List":[{"ID":9}]})");
    CTimeTemplateBaseInfoList all;
    ASSERT_EQ(dev().getTimeTemplateListV2(65535, &all), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/TimeTemplates/BasicInfo");
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(TimeTemplates, ListCodes)
{
    const struct {
        const char *data;
        uint32_t result;
    } kCases[] = {
        {R"({"Num":0,"List":[{"ID":1}]})", 11},
        {R"({"List":[{"ID":1}]})", 11},
        {R"({"Num":2})", 204},
    };
    for (const auto &c : kCases) {
        reply(c.data);
        CTimeTemplateBaseInfoList list;
        EXPECT_EQ(dev().getTimeTemplateListV2(1, &list), c.result) << c.data;
        EXPECT_TRUE(list.empty());
    }
}

// Day and section counts go out as the record holds them with at most the
// record's room of entries; the exception counts go out cut to that room.
TEST_F(TimeTemplates, WriteBoundedByTheRecord)
{
    auto p = timeTemplate(10, 12, 40, 20);
    ASSERT_EQ(dev().modifyTimeTemplate(p.get()), 0u);
    const std::string strBody = lastBody();
    EXPECT_NE(strBody.find('\n'), std::string::npos) << "printed formatted";
    const std::string strCompact = korval_test::compactJson(strBody);
    EXPECT_NE(strCompact.find(R"("WeekPlan":{"Enabled":1,"Num":10,)"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"WeekPlan", "DayList"}), 8);
    EXPECT_NE(strCompact.find(R"({"ID":8,"Num":12,)"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"WeekPlan", "DayList", "7", "TimeSectionList"}), 8);
    EXPECT_NE(strCompact.find(R"("Exception":{"Enabled":-1,"Num":32,)"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"Exception", "ExceptionDayList"}), 32);
    EXPECT_EQ(strCompact.find(R"("Num":20)"), std::string::npos);
    EXPECT_EQ(arraySize(strBody, {"Exception", "ExceptionDayList", "31", "TimeSectionList"}), 16);
}

// A template written and read back from a device that keeps it.
TEST_F(TimeTemplates, RoundTrip)
{
    server.clearRoutes();
    device->store("/OVRA/V1.0/System/TimeTemplates/*");
    auto pSent = timeTemplate(3, 2, 2, 3);
    pSent->dwIsBuiltin = 1;
    ASSERT_EQ(dev().modifyTimeTemplate(pSent.get()), 0u);
    auto pRead = zeroed<TimeTemplate>();
    pRead->udwID = pSent->udwID;
    ASSERT_EQ(dev().getTimeTemplate(pRead.get()), 0u);
    // The counted days and sections come back; what lies past the counts does not travel.
    auto pExpect = timeTemplate(3, 2, 2, 3);
    pExpect->dwIsBuiltin = 1;
    auto clearUncounted = [](TimeTemplate &t) {
        for (uint32_t d = 0; d < KORVAL_MAX_TEMPLATE_DAY_NUM; ++d) {
            if (d >= t.udwDayNum) {
                std::memset(&t.astDay[d], 0, sizeof(t.astDay[d]));
                continue;
            }
            for (uint32_t s = t.astDay[d].udwSectionNum; s < KORVAL_MAX_TEMPLATE_SECTION_NUM; ++s) {
                std::memset(&t.astDay[d].astSections[s], 0, sizeof(TimeTemplateSection));
            }
        }
        for (uint32_t e = 0; e < KORVAL_MAX_TEMPLATE_EXCEPTION_DAY_NUM; ++e) {
            if (e >= t.udwExceptionDayNum) {
                std::memset(&t.astExceptionDay[e], 0, sizeof(t.astExceptionDay[e]));
                continue;
            }
            for (uint32_t s = t.astExceptionDay[e].udwSectionNum; s < KORVAL_MAX_TEMPLATE_EXCEPTION_SECTION_NUM; ++s) {
                std::memset(&t.astExceptionDay[e].astSections[s], 0, sizeof(TimeTemplateSection));
            }
        }
    };
    clearUncounted(*pExpect);
    EXPECT_EQ(std::memcmp(pRead.get(), pExpect.get(), sizeof(TimeTemplate)), 0);
    EXPECT_STREQ(pRead->astExceptionDay[1].astSections[2].szEnd, "y2");
    EXPECT_EQ(pRead->dwExceptionEnabled, -1);
}
