// Calendar fields of the records (a year counted from 0, months from 1) and
// the runtime's broken-down time (years from 1900, months from 0). The
// offsets are taken in 64 bits, so that no year or month a device or a
// caller gives can overflow on the way.
#pragma once

#include <cstdint>
#include <ctime>

namespace ns_Velkit {

// The fields as a broken-down time (daylight saving left to the caller);
// false when the year or the month has no runtime counterpart.
inline bool calendarToTm(int32_t dwYear, int32_t dwMonth, int32_t dwDay, int32_t dwHour, int32_t dwMinute,
                         int32_t dwSecond, struct tm &stTm)
{
    const int64_t ddwYear = static_cast<int64_t>(dwYear) - 1900;
    const int64_t ddwMonth = static_cast<int64_t>(dwMonth) - 1;
    if (ddwYear < INT32_MIN || ddwMonth < INT32_MIN) {
        return false;
    }
    stTm = {};
    stTm.tm_year = static_cast<int>(ddwYear);
    stTm.tm_mon = static_cast<int>(ddwMonth);
    stTm.tm_mday = dwDay;
    stTm.tm_hour = dwHour;
    stTm.tm_min = dwMinute;
    stTm.tm_sec = dwSecond;
    return true;
}

// The year of a broken-down time as the records count it; false when a
// 32-bit field cannot hold it.
inline bool calendarYear(const struct tm &stTm, int32_t &dwYear)
{
    const int64_t ddwYear = static_cast<int64_t>(stTm.tm_year) + 1900;
    if (ddwYear > INT32_MAX) {
        return false;
    }
    dwYear = static_cast<int32_t>(ddwYear);
    return true;
}

// The days of a month (1 to 12) of the Gregorian calendar.
inline int32_t daysInMonth(int32_t dwYear, int32_t dwMonth)
{
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (dwMonth == 2) {
        const bool bLeap = (dwYear % 4 == 0 && dwYear % 100 != 0) || dwYear % 400 == 0;
        return bLeap ? 29 : 28;
    }
    return kDays[dwMonth - 1];
}

}  // namespace ns_Velkit
