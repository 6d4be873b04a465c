// The SOAP time types' serialisers, which gSOAP's generated code calls:
// xsd:duration read and written here, summed in 128 bits and held within
// the 64-bit count; xsd:dateTime checked field by field here and then
// converted and written by gSOAP's engine as before.
#include "src/onvif/soap_time_types.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "base/calendar.h"
#include "common/base/protocol_text.h"
#include "onvif/soapH.h"

namespace ns_Velkit {

namespace {

using Wide = __int128;

// The units below multiply up from here in 64 bits. The largest, a year of 31,104,000,000 ms,
// still leaves room in a 128-bit sum for any number held at kNumberBound.
constexpr int64_t kSecondMs = 1000;
constexpr int64_t kMinuteMs = 60 * kSecondMs;
constexpr int64_t kHourMs = 60 * kMinuteMs;
constexpr int64_t kDayMs = 24 * kHourMs;
// With months of 30 days "P1Y" reads as 360 days. onvifDurationText writes neither months nor
// years, so the same count goes out again as "P360D".
constexpr int64_t kMonthMs = 30 * kDayMs;
constexpr int64_t kYearMs = 12 * kMonthMs;
// A number is read up to this: more digits mean more than any count holds
// in every unit (the smallest, the second, is 1,000 ms).
constexpr int64_t kNumberBound = INT64_MAX / 10 - 1;

bool isBlank(char c)
{
    // isspace is defined for EOF and the values of an unsigned char; a plain char above 0x7F may
    // be negative, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One number as strtol reads it (blanks, a sign, digits); false without
// digits.
bool readNumber(std::string_view strText, size_t &i, int64_t &ddwValue)
{
    while (i < strText.size() && isBlank(strText[i])) {
        ++i;
    }
    // Each number may carry a sign of its own, apart from the one before the P: "P1DT-2H" is 22
    // hours, and "-P-1D" is one day forward.
    const bool bNegative = i < strText.size() && strText[i] == '-';
    if (i < strText.size() && (strText[i] == '-' || strText[i] == '+')) {
        ++i;
    }
    if (i >= strText.size() || !isDigit(strText[i])) {
        return false;
    }
    int64_t ddwMagnitude = 0;
    for (; i < strText.size() && isDigit(strText[i]); ++i) {
        // The bound is one less than a tenth of INT64_MAX, so a value held there can still be
        // multiplied by ten and take a digit of 9 without overflow. The digits past it are
        // consumed all the same, which leaves i on the unit letter.
        ddwMagnitude = std::min(ddwMagnitude * 10 + (strText[i] - '0'), kNumberBound);
    }
    ddwValue = bNegative ? -ddwMagnitude : ddwMagnitude;
    return true;
}

// The milliseconds of a fraction of a second after its '.', rounded (four
// digits decide; more are read over).
int64_t fractionMs(std::string_view strText, size_t &i)
{
    int64_t ddwTenthsOfMs = 0;
    int iDigits = 0;
    for (; i < strText.size() && isDigit(strText[i]); ++i) {
        if (iDigits < 4) {
            ddwTenthsOfMs = ddwTenthsOfMs * 10 + (strText[i] - '0');
            ++iDigits;
        }
    }
    for (; iDigits < 4; ++iDigits) {
        ddwTenthsOfMs *= 10;
    }
    // The four digits are tenths of a millisecond, and adding 5 rounds half up: ".5" is padded to
    // 5000 and gives 500, ".0005" gives 1. ".9996" gives 1000, a whole second, which the caller's
    // sum takes in like any other count.
    return (ddwTenthsOfMs + 5) / 10;
}

}  // namespace

// Reads number and unit letter in turns and sums the units once at the end. The T changes what M
// means: "P1MT1M" is 30 days and one minute. ddwMs is written on success alone; a refused text
// leaves it as it was.
bool onvifDurationMs(const char *pszText, int64_t &ddwMs)
{
    if (pszText == nullptr) {
        return false;
    }
    std::string_view strText(pszText);
    while (!strText.empty() && isBlank(strText.front())) {
        strText.remove_prefix(1);
    }
    while (!strText.empty() && isBlank(strText.back())) {
        strText.remove_suffix(1);
    }
    size_t i = 0;
    const bool bNegative = i < strText.size() && strText[i] == '-';
    if (bNegative) {
        ++i;
    }
    if (i >= strText.size() || (strText[i] != 'P' && strText[i] != 'p')) {
        return false;
    }
    ++i;
    // A unit named twice keeps its last number.
    int64_t ddwYears = 0, ddwMonths = 0, ddwDays = 0, ddwHours = 0, ddwMinutes = 0, ddwSeconds = 0, ddwFraction = 0;
    bool bTime = false;
    while (i < strText.size()) {
        if (!bTime && (strText[i] == 'T' || strText[i] == 't')) {
            bTime = true;
            ++i;
            continue;
        }
        int64_t ddwNumber = 0;
        // A number must have something after it, so "P5" is refused here. The same test is what
        // makes reading strText[i] below valid.
        if (!readNumber(strText, i, ddwNumber) || i >= strText.size()) {
            return false;
        }
        int64_t ddwFractionHere = 0;
        // A fraction is accepted in the time part and for seconds alone: "PT1.5S" is 1500 ms,
        // while "PT1.5H" is refused. In "P1.5D" the '.' reaches the unit tests below and matches
        // none of them.
        if (bTime && strText[i] == '.') {
            ++i;
            ddwFractionHere = fractionMs(strText, i);
            if (i >= strText.size() || (strText[i] != 'S' && strText[i] != 's')) {
                return false;
            }
            if (ddwNumber < 0) {
                ddwFractionHere = -ddwFractionHere;
            }
        }
        const char cUnit = asciiUpper(strText[i]);
        if (!bTime && cUnit == 'Y') {
            ddwYears = ddwNumber;
        } else if (!bTime && cUnit == 'M') {
            ddwMonths = ddwNumber;
        } else if (!bTime && cUnit == 'D') {
            ddwDays = ddwNumber;
        } else if (bTime && cUnit == 'H') {
            ddwHours = ddwNumber;
        } else if (bTime && cUnit == 'M') {
            ddwMinutes = ddwNumber;
        } else if (bTime && cUnit == 'S') {
            ddwSeconds = ddwNumber;
            ddwFraction = ddwFractionHere;
        } else {
            return false;
        }
        ++i;
    }
    // Each factor is widened before it is multiplied. A year count at the bound gives about 2.9e28
    // ms, far beyond 64 bits but well within 128, so the sum is exact and one clamp at the end is
    // enough.
    Wide total = Wide(ddwYears) * kYearMs + Wide(ddwMonths) * kMonthMs + Wide(ddwDays) * kDayMs +
                 Wide(ddwHours) * kHourMs + Wide(ddwMinutes) * kMinuteMs + Wide(ddwSeconds) * kSecondMs +
                 ddwFraction;
    // The sign covers the whole sum: "-P1DT2H" is -(86,400,000 + 7,200,000) = -93,600,000. It is
    // applied before the clamp, so that a negative duration is held at INT64_MIN and not at
    // -INT64_MAX.
    if (bNegative) {
        total = -total;
    }
    ddwMs = total > INT64_MAX ? INT64_MAX : total < INT64_MIN ? INT64_MIN : static_cast<int64_t>(total);
    return true;
}

// Splits the magnitude from the smallest unit up, then puts the text together from a day part and
// a time part. 93,784,005 ms becomes "P1DT02H03M04.005S". The widest count, INT64_MIN, has 12
// digits of days and gives 29 characters.
void onvifDurationText(int64_t ddwMs, char *pszText, size_t uSize)
{
    // The magnitude unsigned: the most negative count has no positive twin.
    uint64_t ullLeft = ddwMs < 0 ? 0 - static_cast<uint64_t>(ddwMs) : static_cast<uint64_t>(ddwMs);
    const unsigned uMs = static_cast<unsigned>(ullLeft % 1000);
    ullLeft /= 1000;
    const unsigned uSeconds = static_cast<unsigned>(ullLeft % 60);
    ullLeft /= 60;
    const unsigned uMinutes = static_cast<unsigned>(ullLeft % 60);
    ullLeft /= 60;
    const unsigned uHours = static_cast<unsigned>(ullLeft % 24);
    const unsigned long long ullDays = ullLeft / 24;

    char szDays[24] = {};
    if (ullDays != 0) {
        std::snprintf(szDays, sizeof(szDays), "%lluD", ullDays);
    }
    char szTime[24] = {};
    // Whole days are written without a time part ("P1D"). Zero has neither part, and a lone "P"
    // would name no unit, so it gets "T0S" below.
    if (uHours != 0 || uMinutes != 0 || uSeconds != 0 || uMs != 0) {
        if (uMs != 0) {
            std::snprintf(szTime, sizeof(szTime), "T%02uH%02uM%02u.%03uS", uHours, uMinutes, uSeconds, uMs);
        } else {
            std::snprintf(szTime, sizeof(szTime), "T%02uH%02uM%02uS", uHours, uMinutes, uSeconds);
        }
    } else if (ullDays == 0) {
        std::snprintf(szTime, sizeof(szTime), "T0S");
    }
    std::snprintf(pszText, uSize, "%sP%s%s", ddwMs < 0 ? "-" : "", szDays, szTime);
}

namespace {

// A run of digits, held at a bound above any field's range; false when
// there is none.
bool readDigits(const char *&p, int64_t &ddwValue, int &iCount)
{
    ddwValue = 0;
    iCount = 0;
    // The terminating zero is no digit, so the run ends with the text and needs no length.
    for (; isDigit(*p); ++p, ++iCount) {
        ddwValue = std::min<int64_t>(ddwValue * 10 + (*p - '0'), kNumberBound);
    }
    return iCount > 0;
}

bool readField(const char *&p, char cSeparator, int64_t &ddwValue)
{
    int iCount = 0;
    // The separator is checked before p moves, so p cannot step over the terminating zero.
    if (*p != cSeparator) {
        return false;
    }
    ++p;
    return readDigits(p, ddwValue, iCount);
}

// Three fields "a<sep>b<sep>c" (all three: gSOAP's engine reads on past the
// end of a shorter one), or the compact form in one number, two digits each
// for b and c.
bool readTriple(const char *&p, char cSeparator, int64_t &ddwFirst, int64_t &ddwSecond, int64_t &ddwThird)
{
    int iCount = 0;
    if (!readDigits(p, ddwFirst, iCount)) {
        return false;
    }
    if (*p == cSeparator) {
        return readField(p, cSeparator, ddwSecond) && readField(p, cSeparator, ddwThird);
    }
    // The compact form is split from the right, and the first field is divided last because the
    // other two are taken from the whole number: 20240501 gives day 1, month 5, year 2024, and
    // 100000 gives 10:00:00.
    ddwThird = ddwFirst % 100;
    ddwSecond = ddwFirst / 100 % 100;
    ddwFirst /= 10000;
    return true;
}

}  // namespace

bool onvifDateTimeFieldsValid(const char *pszText)
{
    if (pszText == nullptr) {
        return false;
    }
    const char *p = pszText;
    while (isBlank(*p)) {
        ++p;
    }
    int64_t ddwYear = 0, ddwMonth = 0, ddwDay = 0, ddwHour = 0, ddwMinute = 0, ddwSecond = 0;
    if (!readTriple(p, '-', ddwYear, ddwMonth, ddwDay)) {
        return false;  // no year, or a signed one
    }
    // A date alone is accepted and leaves the time at 00:00:00. Once a T or a blank follows, the
    // time must be there too.
    if (*p == 'T' || *p == 't' || *p == ' ') {
        ++p;
        if (!readTriple(p, ':', ddwHour, ddwMinute, ddwSecond)) {
            return false;
        }
        if (*p == '.') {
            for (++p; isDigit(*p); ++p) {
            }
        }
    }
    int64_t ddwZoneHours = 0, ddwZoneMinutes = 0;
    int iCount = 0;
    // Zone minutes are read when a colon follows the hours, so "+05" and "+05:30" both pass. A Z
    // needs no branch, since both zone fields are then still 0.
    if (*p == '+' || *p == '-') {
        ++p;
        if (!readDigits(p, ddwZoneHours, iCount) || (*p == ':' && !readField(p, ':', ddwZoneMinutes))) {
            return false;
        }
    }
    const bool bEndOfDay = ddwHour == 24 && ddwMinute == 0 && ddwSecond == 0;
    // The order matters: year and month are checked before daysInMonth sees them, so the casts to
    // 32 bits lose nothing. For 31 February the day is compared with that month's length and
    // refused.
    return ddwYear <= INT32_MAX && ddwMonth >= 1 && ddwMonth <= 12 && ddwDay >= 1 &&
           ddwDay <= daysInMonth(static_cast<int32_t>(ddwYear), static_cast<int32_t>(ddwMonth)) &&
           (ddwHour <= 23 || bEndOfDay) && ddwMinute <= 59 && ddwSecond <= 60 && ddwZoneHours <= 23 &&
           ddwZoneMinutes <= 59;
}

}  // namespace ns_Velkit

namespace {

// An element of a type whose text the given routine reads, as gSOAP's own
// readers take it: the type attribute, references and the text.
template <typename Value>
Value *readElement(struct soap *soap, const char *tag, Value *a, const char *type, const char *pszOwnType, int iTypeId,
                   int (*pfnRead)(struct soap *, const char *, Value *))
{
    // Opens the element, which also fills soap->type, soap->id and soap->href; the steps below
    // depend on these being from this element.
    if (soap_element_begin_in(soap, tag, 0, nullptr) != SOAP_OK) {
        return nullptr;
    }
    // An element without a type attribute is taken as it is. One that names another type is put
    // back with soap_revert, so the caller can still read it as something else.
    if (*soap->type != '\0' && soap_match_att(soap, soap->type, type) != 0 &&
        soap_match_att(soap, soap->type, pszOwnType) != 0) {
        soap->error = SOAP_TYPE;
        soap_revert(soap);
        return nullptr;
    }
    // With a null a, gSOAP takes room for the value from the context here, so that memory lives as
    // long as the context's own data.
    a = static_cast<Value *>(
        soap_id_enter(soap, soap->id, a, iTypeId, sizeof(Value), nullptr, nullptr, nullptr, nullptr));
    // An href means the value stands in another element. gSOAP notes the place and fills it in
    // when it meets that element, so there is no text to read here.
    if (*soap->href != '\0') {
        a = static_cast<Value *>(
            soap_id_forward(soap, soap->href, a, 0, iTypeId, 0, sizeof(Value), 0, nullptr, nullptr));
    } else if (a != nullptr && pfnRead(soap, soap_value(soap), a) != SOAP_OK) {
        return nullptr;
    }
    // soap->body is 0 for an element closed in its own tag, which has no end tag to consume.
    if (soap->body && soap_element_end_in(soap, tag) != SOAP_OK) {
        return nullptr;
    }
    return a;
}

}  // namespace

// ---- xsd:duration

SOAP_FMAC1 void SOAP_FMAC2 soap_default_xsd__duration(struct soap *, LONG64 *a)
{
    *a = 0;
}

SOAP_FMAC3S const char *SOAP_FMAC4S soap_xsd__duration2s(struct soap *soap, LONG64 a)
{
    // The text lies in the context's scratch buffer and lasts until the next use of that buffer,
    // so it must be written out or copied first.
    ns_Velkit::onvifDurationText(a, soap->tmpbuf, sizeof(soap->tmpbuf));
    return soap->tmpbuf;
}

SOAP_FMAC1 int SOAP_FMAC2 soap_out_xsd__duration(struct soap *soap, const char *tag, int id, const LONG64 *a,
                                                 const char *type)
{
    // The start tag goes out before the text is made in soap->tmpbuf, so that nothing written in
    // between can overwrite it.
    if (soap_element_begin_out(soap, tag, soap_embedded_id(soap, id, a, SOAP_TYPE_xsd__duration), type) != SOAP_OK ||
        soap_string_out(soap, soap_xsd__duration2s(soap, *a), 0) != SOAP_OK) {
        return soap->error;
    }
    return soap_element_end_out(soap, tag);
}

SOAP_FMAC3S int SOAP_FMAC4S soap_s2xsd__duration(struct soap *soap, const char *s, LONG64 *a)
{
    *a = 0;
    // Without a text the error the context already holds is handed back, and the value stays 0.
    if (s == nullptr) {
        return soap->error;
    }
    int64_t ddwMs = 0;
    if (!ns_Velkit::onvifDurationMs(s, ddwMs)) {
        return soap->error = SOAP_TYPE;
    }
    *a = ddwMs;
    return soap->error;
}

SOAP_FMAC1 LONG64 *SOAP_FMAC2 soap_in_xsd__duration(struct soap *soap, const char *tag, LONG64 *a, const char *type)
{
    return readElement(soap, tag, a, type, ":duration", SOAP_TYPE_xsd__duration, soap_s2xsd__duration);
}

// ---- xsd:dateTime

SOAP_FMAC1 void SOAP_FMAC2 soap_default_xsd__dateTime(struct soap *, time_t *a)
{
    *a = 0;
}

SOAP_FMAC3S const char *SOAP_FMAC4S soap_xsd__dateTime2s(struct soap *soap, time_t a)
{
    return soap_dateTime2s(soap, a);
}

SOAP_FMAC1 int SOAP_FMAC2 soap_out_xsd__dateTime(struct soap *soap, const char *tag, int id, const time_t *a,
                                                 const char *type)
{
    return soap_outdateTime(soap, tag, id, a, type, SOAP_TYPE_xsd__dateTime);
}

// gSOAP's engine normalises what it reads (31 February is 2 March): an
// impossible date is refused before it gets there.
SOAP_FMAC3S int SOAP_FMAC4S soap_s2xsd__dateTime(struct soap *soap, const char *s, time_t *a)
{
    // A null or empty text is not checked here; gSOAP's own reader decides what it means.
    if (s != nullptr && *s != '\0' && !ns_Velkit::onvifDateTimeFieldsValid(s)) {
        *a = 0;
        return soap->error = SOAP_TYPE;
    }
    return soap_s2dateTime(soap, s, a);
}

SOAP_FMAC1 time_t *SOAP_FMAC2 soap_in_xsd__dateTime(struct soap *soap, const char *tag, time_t *a, const char *type)
{
    return readElement(soap, tag, a, type, ":dateTime", SOAP_TYPE_xsd__dateTime, soap_s2xsd__dateTime);
}
