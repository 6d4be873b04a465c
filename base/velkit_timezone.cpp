// POSIX time-zone texts as ONVIF devices report them: the standard part with
// its offset, the daylight-saving name and the "M" rule, taken apart for the
// zone numbers of the exported interface.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "base/velkit_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

namespace {

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The decimal value atoi would read (blanks, a sign, digits up to the
// first other character), held within int's range where atoi's own result
// is undefined.
int32_t decimal(const std::string &strText)
{
    size_t i = 0;
    while (i < strText.size() && std::isspace(static_cast<unsigned char>(strText[i])) != 0) {
        ++i;
    }
    const bool bNegative = i < strText.size() && strText[i] == '-';
    if (i < strText.size() && (strText[i] == '-' || strText[i] == '+')) {
        ++i;
    }
    int64_t ddwValue = 0;
    for (; i < strText.size() && strText[i] >= '0' && strText[i] <= '9'; ++i) {
        ddwValue = std::min<int64_t>(ddwValue * 10 + (strText[i] - '0'), INT64_C(1) << 31);
    }
    if (bNegative) {
        ddwValue = -ddwValue;
    }
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, ddwValue)));
}

// Minutes of an offset, taken in 64 bits; one beyond int's range is held at
// its nearer end, which no row of the tables has.
int32_t offsetMinutes(int64_t ddwHours, int64_t ddwMinutes, bool bEast)
{
    int64_t ddwOffset = ddwHours * 60 + ddwMinutes;
    if (bEast) {
        ddwOffset = -ddwOffset;
    }
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, ddwOffset)));
}

// The zone of the first row with the offset; false when none has it.
bool zoneOfOffset(const OffsetZoneRow *(*getter)(uint32_t &), int32_t dwOffset, uint32_t &udwZone)
{
    uint32_t udwCount = 0;
    const OffsetZoneRow *pRows = getter(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].dwOffset == dwOffset) {
            udwZone = pRows[i].udwZone;
            return true;
        }
    }
    return false;
}

// One part "M<month>.<week>.<weekday>/<hour>" into four fields; the fields
// stay untouched when a separator is missing.
bool parseDSTPart(const std::string &strPart, uint32_t &udwMonth, uint32_t &udwWeek, uint32_t &udwWeekDay,
                  uint32_t &udwHour)
{
    size_t m = strPart.find('M');
    if (m == std::string::npos) {
        return false;
    }
    size_t dot1 = strPart.find('.', m + 1);
    if (dot1 == std::string::npos) {
        return false;
    }
    size_t dot2 = strPart.find('.', dot1 + 1);
    if (dot2 == std::string::npos) {
        return false;
    }
    size_t slash = strPart.find('/', dot2 + 1);
    if (slash == std::string::npos) {
        return false;
    }
    // One or two month digits, one character each for week and weekday.
    udwMonth = static_cast<uint32_t>(decimal(strPart.substr(m + 1, dot1 - m - 1 > 2 ? 2 : dot1 - m - 1)));
    udwWeek = static_cast<uint32_t>(decimal(strPart.substr(dot1 + 1, 1)));
    udwWeekDay = static_cast<uint32_t>(decimal(strPart.substr(dot2 + 1, 1)));
    udwHour = static_cast<uint32_t>(decimal(strPart.substr(slash + 1)));
    return true;
}

}  // namespace

uint32_t CCommonFunc::DevideTimeZoneInfo(const char *pszTimeZone, std::string &strStandard, std::string &strDSTName,
                                         std::string &strDSTRule)
{
    const std::string strText = pszTimeZone != nullptr ? pszTimeZone : "";
    size_t i = 1;
    while (i < strText.size() && !(isUpper(strText[i]) && !isUpper(strText[i - 1]))) {
        ++i;
    }
    if (i >= strText.size()) {
        KLOG_ERR("Devide time zone info. Find end. Wrong time zone Info");
        return kErrUnspecified;
    }
    size_t j = i;
    while (j + 1 < strText.size() && !(strText[j] == ',' && strText[j + 1] == 'M')) {
        ++j;
    }
    if (j + 1 >= strText.size()) {
        KLOG_ERR("Devide time zone info. Find end. Wrong time zone Info");
        return kErrUnspecified;
    }
    size_t k = j + 1;
    while (k < strText.size() && !(isUpper(strText[k]) && strText[k - 1] == ',')) {
        ++k;
    }
    if (k >= strText.size()) {
        KLOG_ERR("Devide time zone info. Find end. Wrong DST Info");
        return kErrUnspecified;
    }
    strStandard = strText.substr(0, i);
    strDSTName = strText.substr(i, j - i);
    strDSTRule = strText.substr(k);
    return 0;
}

uint32_t CCommonFunc::GetTimeZoneInfo(const char *pszStandard, uint32_t &udwZone, int32_t &dwOffset)
{
    if (pszStandard == nullptr || pszStandard[0] == '\0') {
        KLOG_ERR("Get time zone info. Time Zone Info is Null.");
        return kErrUnspecified;
    }
    std::string strTimeInfo = pszStandard;
    size_t letters = 0;
    while (letters < strTimeInfo.size() && isUpper(strTimeInfo[letters])) {
        ++letters;
    }
    strTimeInfo.erase(0, letters);
    if (strTimeInfo.empty()) {
        KLOG_ERR("Get time zone info. strTimeInfo is empty.");
        return kErrUnspecified;
    }
    size_t colon = strTimeInfo.find(':');
    if (strTimeInfo[0] != '-') {
        if (colon == std::string::npos) {
            dwOffset = offsetMinutes(decimal(strTimeInfo), 0, false);
        } else {
            if (strTimeInfo.size() < 3) {
                KLOG_ERR("Get time zone info. Time Info size < 3.");
                return kErrUnspecified;
            }
            dwOffset =
                offsetMinutes(decimal(strTimeInfo.substr(0, colon)), decimal(strTimeInfo.substr(colon + 1, 2)), false);
        }
        zoneOfOffset(TimeZoneWestOffsetTable, dwOffset, udwZone);
        return 0;
    }
    if (colon == std::string::npos) {
        if (strTimeInfo.size() < 2) {
            KLOG_ERR("Get time zone info. Time Info size < 2.");
            return kErrUnspecified;
        }
        dwOffset = offsetMinutes(decimal(strTimeInfo.substr(1)), 0, true);
    } else {
        if (strTimeInfo.size() < 4) {
            KLOG_ERR("Get time zone info. Time Info size < 4.");
            return kErrUnspecified;
        }
        dwOffset =
            offsetMinutes(decimal(strTimeInfo.substr(1, colon - 1)), decimal(strTimeInfo.substr(colon + 1, 2)), true);
    }
    zoneOfOffset(TimeZoneEastOffsetTable, dwOffset, udwZone);
    return 0;
}

uint32_t CCommonFunc::GetDSTInfo(const char *pszDSTRule, DSTInfo &stDSTInfo)
{
    if (pszDSTRule == nullptr || pszDSTRule[0] == '\0') {
        KLOG_ERR("Get DST info. DST Info is Null.");
        return kErrUnspecified;
    }
    const std::string strRule = pszDSTRule;
    size_t split = 1;
    while (split < strRule.size() && !(isUpper(strRule[split]) && strRule[split - 1] == ',')) {
        ++split;
    }
    // Without a second part the start is parsed and the end reported missing.
    std::string strStart = split < strRule.size() ? strRule.substr(0, split - 1) : strRule;
    std::string strEnd = split < strRule.size() ? strRule.substr(split) : std::string();
    if (!parseDSTPart(strStart, stDSTInfo.udwStartMonth, stDSTInfo.udwStartWeek, stDSTInfo.udwStartWeekDay,
                      stDSTInfo.udwStartHour) ||
        !parseDSTPart(strEnd, stDSTInfo.udwEndMonth, stDSTInfo.udwEndWeek, stDSTInfo.udwEndWeekDay,
                      stDSTInfo.udwEndHour)) {
        KLOG_ERR("Get DST info. Find end. Wrong DST Info");
        return kErrUnspecified;
    }
    return 0;
}

}  // namespace ns_Velkit
