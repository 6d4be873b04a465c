// The week plan nesting that several settings share: a plan holds a count of
// days and the days; a day holds its ID, a count of time sections and the
// sections; a section holds its Begin and End texts and, where the plan arms,
// an ArmingType. The records differ in capacities and text widths and the
// replies in their key names and in what they must carry, so the lines are
// written once here over the record types and a key set.
//
// Member names the lines expect:
//   day      udwID, udwSectionNum, astSections[]
//   section  szBegin[], szEnd[] and, where the plan arms, udwArmingType
//
// Use (the plan record's own keys around the days):
//   using Days = OvraWeekDays<WeekPlanDayInfo>;            // "Num", "Days", "Num", "TimeSectionInfos"
//   constexpr OvraField kPlan[] = {
//       OVRA_I32(WeekPlanInfo, udwEnabled, "Enabled"),
//       OVRA_WEEK_DAYS(WeekPlanInfo, udwDayNum, astDays, Days),  // two lines: the count, then the days
//   };
// Another key set derives from OvraWeekDaysKeys and replaces what differs:
//   struct TemplateDayKeys : OvraWeekDaysKeys {
//       static constexpr const char *pszDays = "DayList";
//       static constexpr const char *pszSections = "TimeSectionList";
//       static constexpr OvraWeekNeed enSections = OvraWeekNeed::Optional;
//   };
//
// A body carries each count as the record holds it, with at most the
// record's room of entries. A reply's count is cut to the entries filled: the
// smallest of its count key, its list's length and the capacity, so a day
// whose count is 0 reads no sections and no count claims more entries than
// were written.
#pragma once

#include <cstdint>
#include <type_traits>

#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

// What a reply must carry of a list.
enum class OvraWeekNeed : uint8_t {
    Optional,           // missing: the entries stay as they were
    Required,           // missing: the read ends with the code
    RequiredIfCounted,  // required only when its count key is present and not 0
};

struct OvraWeekDaysKeys {
    static constexpr const char *pszDayCount = "Num";
    static constexpr const char *pszDays = "Days";
    static constexpr const char *pszSectionCount = "Num";
    static constexpr const char *pszSections = "TimeSectionInfos";
    // Not 0: the day count key is required and its absence ends the read with this code.
    static constexpr uint32_t udwDayCountMissing = 0;
    static constexpr OvraWeekNeed enDays = OvraWeekNeed::Required;
    static constexpr uint32_t udwDaysMissing = 204;
    static constexpr const char *pszDaysMissingLog = nullptr;
    static constexpr OvraWeekNeed enSections = OvraWeekNeed::RequiredIfCounted;
    static constexpr uint32_t udwSectionsMissing = 204;
    static constexpr const char *pszSectionsMissingLog = nullptr;
};

namespace ovra_week_detail {

template <typename Section, typename = void>
struct SectionLines {
    static constexpr OvraField lines[] = {
        OVRA_TEXT(Section, szBegin, "Begin"),
        OVRA_TEXT(Section, szEnd, "End"),
    };
};

template <typename Section>
struct SectionLines<Section, std::void_t<decltype(&Section::udwArmingType)>> {
    static constexpr OvraField lines[] = {
        OVRA_TEXT(Section, szBegin, "Begin"),
        OVRA_TEXT(Section, szEnd, "End"),
        OVRA_U32(Section, udwArmingType, "ArmingType"),
    };
};

constexpr OvraField need(OvraField f, OvraWeekNeed enNeed, uint32_t udwCode, const char *pszLog)
{
    switch (enNeed) {
    case OvraWeekNeed::Required:
        return f.required(udwCode, pszLog);
    case OvraWeekNeed::RequiredIfCounted:
        return f.requiredIfCounted(udwCode, pszLog);
    default:
        return f;
    }
}

// The count line of a body; read as well (and required) when a code is given.
constexpr OvraField countLine(OvraField f, uint32_t udwMissing)
{
    return udwMissing != 0 ? f.required(udwMissing) : f.writeOnly();
}

constexpr OvraField listLine(OvraField f, OvraWeekNeed enNeed, uint32_t udwCode, const char *pszLog)
{
    return need(f.countApart().count(OvraCount::ClampToKey), enNeed, udwCode, pszLog);
}

}  // namespace ovra_week_detail

// The lines of one day of type Day under the key set Keys.
template <typename Day, typename Keys = OvraWeekDaysKeys>
struct OvraWeekDays {
    using KeySet = Keys;
    using Section = std::remove_extent_t<decltype(Day::astSections)>;

    static constexpr const auto &section = ovra_week_detail::SectionLines<Section>::lines;
    static constexpr OvraField day[] = {
        OVRA_U32(Day, udwID, "ID"),
        ovra_week_detail::countLine(OVRA_U32(Day, udwSectionNum, Keys::pszSectionCount), 0),
        ovra_week_detail::listLine(
            OVRA_ARRAY(Day, udwSectionNum, astSections, Keys::pszSectionCount, Keys::pszSections, section),
            Keys::enSections, Keys::udwSectionsMissing, Keys::pszSectionsMissingLog),
    };
};

// The two lines of a plan record's days: its day count, then the days.
#define OVRA_WEEK_DAYS(Rec, countMember, daysMember, Days)                                                   \
    ::ns_Velkit::ovra_week_detail::countLine(OVRA_U32(Rec, countMember, Days::KeySet::pszDayCount),          \
                                             Days::KeySet::udwDayCountMissing),                              \
        ::ns_Velkit::ovra_week_detail::listLine(                                                             \
            OVRA_ARRAY(Rec, countMember, daysMember, Days::KeySet::pszDayCount, Days::KeySet::pszDays, Days::day), \
            Days::KeySet::enDays, Days::KeySet::udwDaysMissing, Days::KeySet::pszDaysMissingLog)

}  // namespace ns_Velkit
