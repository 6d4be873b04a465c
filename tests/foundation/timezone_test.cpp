// POSIX time-zone texts taken apart into zone numbers, offsets and rules.
#include <gtest/gtest.h>

#include <string>

#include "base/velkit_func.h"

namespace {

using ns_Velkit::CCommonFunc;
using ns_Velkit::DSTInfo;

constexpr uint32_t kFail = 0xFFFFFFFFu;
// Put into the zone before a call, so that an output left unwritten can be told from a written
// one.
constexpr uint32_t kUntouched = 999;

// The offset is in minutes and keeps the sign of the text, which in POSIX is positive west of UTC.
// The sign covers the minutes too: CST-5:45 gives -(5 * 60 + 45) = -345.
struct ZoneCase {
    const char *text;
    uint32_t result;
    int32_t offset;
    uint32_t zone;
};

TEST(TimeZone, StandardPartToOffsetAndZone)
{
    // Zone 0 is a real result, as CST12 shows, so it cannot stand for "no zone found".
    const ZoneCase cases[] = {
        {"CST-8", 0, -480, 27},      {"CST9:30", 0, 570, 34},     {"CST-5:45", 0, -345, 23},
        {"CST12", 0, 720, 0},        {"CST0", 0, 0, 14},          {"CST-14", 0, -840, 39},
        {"CST-12:45", 0, -765, 38},  {"CST-8:30", 0, -510, 35},   {"UTC+3", 0, 180, 11},
        // Offsets no row has: the offset is reported, the zone left alone.
        {"CST-8:15", 0, -495, kUntouched}, {"CST13", 0, 780, kUntouched},
        {"CST", kFail, 12345, kUntouched}, {"", kFail, 12345, kUntouched},
        {"CST-", kFail, 12345, kUntouched}, {"CST1:", kFail, 12345, kUntouched},
        {"CST-1:", kFail, 12345, kUntouched},
    };
    for (const ZoneCase &c : cases) {
        // Both outputs are set afresh for each case; an expected offset of 12345 means the failed
        // call did not write it.
        uint32_t udwZone = kUntouched;
        int32_t dwOffset = 12345;
        EXPECT_EQ(CCommonFunc::GetTimeZoneInfo(c.text, udwZone, dwOffset), c.result) << c.text;
        EXPECT_EQ(dwOffset, c.offset) << c.text;
        EXPECT_EQ(udwZone, c.zone) << c.text;
    }
    uint32_t udwZone = kUntouched;
    int32_t dwOffset = 0;
    EXPECT_EQ(CCommonFunc::GetTimeZoneInfo(nullptr, udwZone, dwOffset), kFail);
}

TEST(TimeZone, DivideIntoStandardNameAndRule)
{
    std::string strStandard = "x", strName = "x", strRule = "x";
    // The first comma ends the name and is dropped; the second one separates start from end and
    // stays in the rule.
    ASSERT_EQ(CCommonFunc::DevideTimeZoneInfo("CST-8CDT,M3.2.0/2,M11.1.0/2", strStandard, strName, strRule), 0u);
    EXPECT_EQ(strStandard, "CST-8");
    EXPECT_EQ(strName, "CDT");
    EXPECT_EQ(strRule, "M3.2.0/2,M11.1.0/2");

    ASSERT_EQ(CCommonFunc::DevideTimeZoneInfo("CST5:30CDT,M10.5.0/3:00:00,M3.5.0/2", strStandard, strName, strRule),
              0u);
    EXPECT_EQ(strStandard, "CST5:30");
    EXPECT_EQ(strRule, "M10.5.0/3:00:00,M3.5.0/2");

    // No daylight-saving name, no rule, or nothing at all: refused, outputs kept.
    const char *bad[] = {"CST-8", "CST-8CDT", "CST-8CDT,J60", "", nullptr};
    // CST-8CDT,J60 has both a name and text after the comma, yet it is refused like the others.
    for (const char *text : bad) {
        strStandard = "kept";
        EXPECT_EQ(CCommonFunc::DevideTimeZoneInfo(text, strStandard, strName, strRule), kFail) << (text ? text : "null");
        EXPECT_EQ(strStandard, "kept");
    }
}

TEST(TimeZone, DaylightSavingRule)
{
    DSTInfo st{};
    // Each half reads month, week, weekday and hour, with weekday 0 as Sunday: M3.2.0/2 gives 3,
    // 2, 0, 2.
    ASSERT_EQ(CCommonFunc::GetDSTInfo("M3.2.0/2,M11.1.0/2", st), 0u);
    EXPECT_EQ((std::vector<uint32_t>{st.udwStartMonth, st.udwStartWeek, st.udwStartWeekDay, st.udwStartHour,
                                     st.udwEndMonth, st.udwEndWeek, st.udwEndWeekDay, st.udwEndHour}),
              (std::vector<uint32_t>{3, 2, 0, 2, 11, 1, 0, 2}));
    // Minutes and seconds are accepted but only the hour is checked, so 3:00:00 gives 3. Week 5
    // means the last one in the month. The record is reused, so old values must be overwritten.
    ASSERT_EQ(CCommonFunc::GetDSTInfo("M10.5.0/3:00:00,M3.5.0/2", st), 0u);
    EXPECT_EQ((std::vector<uint32_t>{st.udwStartMonth, st.udwStartWeek, st.udwStartWeekDay, st.udwStartHour,
                                     st.udwEndMonth, st.udwEndWeek, st.udwEndWeekDay, st.udwEndHour}),
              (std::vector<uint32_t>{10, 5, 0, 3, 3, 5, 0, 2}));

    // A broken end part keeps the start that was read; a broken start fills nothing.
    DSTInfo partial{};
    // No month is 77, so finding it afterwards proves the end was not written. A failed call can
    // still change the start fields, so the result must be checked before the record is used.
    partial.udwEndMonth = 77;
    EXPECT_EQ(CCommonFunc::GetDSTInfo("M4.1.0/2,M10.5", partial), kFail);
    EXPECT_EQ(partial.udwStartMonth, 4u);
    EXPECT_EQ(partial.udwEndMonth, 77u);
    EXPECT_EQ(CCommonFunc::GetDSTInfo("M4.1.0/2", partial), kFail);
    DSTInfo none{};
    EXPECT_EQ(CCommonFunc::GetDSTInfo("3.2.0/2,M11.1.0/2", none), kFail);
    EXPECT_EQ(none.udwStartMonth, 0u);
    EXPECT_EQ(CCommonFunc::GetDSTInfo("", none), kFail);
    EXPECT_EQ(CCommonFunc::GetDSTInfo(nullptr, none), kFail);
}

}  // namespace
