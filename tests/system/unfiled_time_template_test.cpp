// Time templates and holidays of the unfiled area against devsim: the
// paths, the lists bounded by their records, the day lists of a template and
// the dates of a holiday.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "request/area_fixture.h"
#include "src/ovra/system/unfiled_OVRA.h"

using namespace ns_Velkit;

namespace {

class TimeTemplateArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(area);
    }
    CUnfiledOVRA area;
};

// n JSON items made by make(i), comma-separated.
std::string items(int n, std::string (*make)(int))
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "") + make(i);
    }
    return s;
}

std::string templateItem(int i)
{
    return R"({"TemplateID":)" + std::to_string(i + 100) + R"(,"Name":"t)" + std::to_string(i) + R"(","Desc":"d"})";
}

std::string duration(int i)
{
    return R"({"StartTime":)" + std::to_string(1700000000000LL + i) + R"(,"EndTime":"42","Type":)" +
           std::to_string(i) + "}";
}

}  // namespace

TEST_F(TimeTemplateArea, PathsOfTheThreeReads)
{
    TemplateList stList{};
    TimeTemplateInfo stTemplate{};
    HolidayInfoList stHolidays{};
    reply(R"({"Number":1,"TimeTemplates":[{"TemplateID":1}],"TimeRange":{},"HolidayInfos":[]})");
    ASSERT_EQ(area.getTimeTemplateList(-3, &stList), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Plan/TimeTemplate/TimeTemplates?TemplateType=-3");
    ASSERT_EQ(area.getTimeTemplateInfo(7, &stTemplate), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Plan/TimeTemplate/7");
    ASSERT_EQ(area.getHolidayInfoList(&stHolidays), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Plan/Holiday/HolidayInfos");
    EXPECT_EQ(last().method, "GET");

    EXPECT_EQ(area.getTimeTemplateList(1, nullptr), 102u);
    EXPECT_EQ(area.getTimeTemplateInfo(1, nullptr), 102u);
    EXPECT_EQ(area.getHolidayInfoList(nullptr), 102u);
    reply("{}", 60005);
    EXPECT_EQ(area.getHolidayInfoList(&stHolidays), 60005u);
}

TEST_F(TimeTemplateArea, TemplateListIsBoundedByTheRecordAndTheDevicesNumber)
{
    TemplateList st{};
    reply(R"({"Number":40,"TimeTemplates":[)" + items(40, templateItem) + "]}");
    ASSERT_EQ(area.getTimeTemplateList(0, &st), 0u);
    EXPECT_EQ(st.dwNum, 32);
    EXPECT_EQ(st.astTemplates[31].dwTemplateID, 131);
    EXPECT_STREQ(st.astTemplates[31].szName, "t31");

    st = TemplateList{};
    reply(R"({"Number":2,"TimeTemplates":[)" + items(3, templateItem) + "]}");
    ASSERT_EQ(area.getTimeTemplateList(0, &st), 0u);
    EXPECT_EQ(st.dwNum, 2);
    EXPECT_EQ(st.astTemplates[2].dwTemplateID, 0);

    st.dwNum = 9;
    reply(R"({"Number":4,"TimeTemplates":[]})");
    EXPECT_EQ(area.getTimeTemplateList(0, &st), 205u);
    EXPECT_EQ(st.dwNum, 0);
    reply(R"({"Number":4})");
    EXPECT_EQ(area.getTimeTemplateList(0, &st), 204u);
}

TEST_F(TimeTemplateArea, TemplateDaysAreReadEachIntoItsOwnList)
{
    TimeTemplateInfo st{};
    st.astTimeRange[7].udwNum = 5;         // no "Holiday": becomes 0
    st.astTimeRange[1].astDurations[1].dwType = 99;  // Tuesday sends one duration
    std::string strName(300, 'n');
    reply(R"({"Name":")" + strName + R"(","Desc":"week","TemplateType":"3","TimeRange":{)"
          R"("Monday":[)" + items(10, duration) + R"(],"Tuesday":[)" + items(1, duration) + "]}}");
    ASSERT_EQ(area.getTimeTemplateInfo(1, &st), 0u);
    EXPECT_EQ(std::string(st.szName), std::string(255, 'n'));
    EXPECT_EQ(st.dwTemplateType, 3);
    EXPECT_EQ(st.udwTimeRangeNum, 8u);
    EXPECT_EQ(st.astTimeRange[0].udwNum, 8u);
    EXPECT_EQ(st.astTimeRange[0].astDurations[7].ddwStartTime, 1700000000007LL);
    EXPECT_EQ(st.astTimeRange[0].astDurations[7].ddwEndTime, 42);
    EXPECT_EQ(st.astTimeRange[1].udwNum, 1u);
    EXPECT_EQ(st.astTimeRange[1].astDurations[1].dwType, 99);
    EXPECT_EQ(st.astTimeRange[2].udwNum, 0u);
    EXPECT_EQ(st.astTimeRange[7].udwNum, 0u);

    TimeTemplateInfo stBefore{};
    stBefore.udwTimeRangeNum = 3;
    st = stBefore;
    reply(R"({"Name":"x"})");
    EXPECT_EQ(area.getTimeTemplateInfo(1, &st), 202u);
    EXPECT_EQ(st.udwTimeRangeNum, 3u);
    EXPECT_STREQ(st.szName, "x");
}

TEST_F(TimeTemplateArea, HolidaysFillWhatTheListHoldsAndKeepMissingDates)
{
    HolidayInfoList st{};
    st.astHolidays[2].stEndTime.dwYear = 2031;
    reply(R"({"Number":5,"HolidayInfos":[)"
          R"({"HolidayID":1,"Name":"new year","Status":1,"RepeatType":2,"HolidayType":0,)"
          R"("BeginTime":{"Year":2024,"Month":1,"Day":1,"WeekofMonth":0,"WeekDay":1},)"
          R"("EndTime":{"Year":2024,"Month":1,"Day":2,"WeekofMonth":0,"WeekDay":2}},)"
          R"({"HolidayID":2},)"
          R"({"HolidayID":3,"BeginTime":{"Month":"5"}}]})");
    ASSERT_EQ(area.getHolidayInfoList(&st), 0u);
    EXPECT_EQ(st.dwNum, 3);
    EXPECT_STREQ(st.astHolidays[0].szName, "new year");
    EXPECT_EQ(st.astHolidays[0].dwRepeatType, 2);
    EXPECT_EQ(st.astHolidays[0].stEndTime.dwDay, 2);
    EXPECT_EQ(st.astHolidays[0].stBeginTime.dwWeekDay, 1);
    EXPECT_EQ(st.astHolidays[2].stBeginTime.dwMonth, 5);
    EXPECT_EQ(st.astHolidays[2].stEndTime.dwYear, 2031);

    st.dwNum = 7;
    reply(R"({"Number":1})");
    EXPECT_EQ(area.getHolidayInfoList(&st), 202u);
}
