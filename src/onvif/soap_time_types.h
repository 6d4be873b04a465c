// The SOAP time types as the ONVIF records hold them: xsd:duration as a
// signed 64-bit count of milliseconds (a month counted as 30 days, a year as
// 12 months) and xsd:dateTime as seconds since 1970. The interface
// definition imports both types; their serialisers are ours
// (soap_time_types.cpp), so that what a device sends is bounded before it
// is counted and no impossible date is taken for another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ns_Velkit {

// The milliseconds of a duration text ("PT10S", "-P1DT2H", "PT1.5S"); false
// when the text is none. A duration longer than the count can hold is held
// at its nearer end.
bool onvifDurationMs(const char *pszText, int64_t &ddwMs);

// The text of a count of milliseconds: days, then hours, minutes and seconds
// ("P1DT02H00M00S", "PT00H00M10S", "PT00H00M01.500S", "PT0S"), into a
// buffer of at least kOnvifDurationTextSize bytes.
constexpr size_t kOnvifDurationTextSize = 48;
void onvifDurationText(int64_t ddwMs, char *pszText, size_t uSize);

// Whether the fields of an xsd:dateTime text ("2024-05-01T10:00:00Z", with
// fractions or a zone offset, or the compact "20240501T100000Z") name a
// real moment: a month of the year, a day of that month, an hour, minute
// and second of the day (a leap second, and 24:00:00 for the end of the
// day, included), a zone offset of hours and minutes, a year an int holds.
// A time of day without its seconds is none.
bool onvifDateTimeFieldsValid(const char *pszText);

}  // namespace ns_Velkit
