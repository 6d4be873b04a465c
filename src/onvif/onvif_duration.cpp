// The serialiser of xsd:duration (xsd__duration): a signed count of
// milliseconds, "[-]P[nY][nM][nD][T[nH][nM][n[.f]S]]" with a year of 12
// months and a month of 30 days. A duration that 64 bits of milliseconds do
// not hold is refused (SOAP_TYPE), as the engine refuses an int past its
// range, so that a device's value never wraps into another one.
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "onvif/soapH.h"

namespace {

// total * factor + add, false when the result does not fit.
bool scaleAdd(int64_t &total, int64_t factor, int64_t add)
{
    return !__builtin_mul_overflow(total, factor, &total) && !__builtin_add_overflow(total, add, &total);
}

// The milliseconds of a fraction of a second ".ddd", rounded.
int64_t fractionMs(const char *&s)
{
    std::string strFraction = "0";
    strFraction += *s++;
    while (strFraction.size() < 32 && *s >= '0' && *s <= '9') {
        strFraction += *s++;
    }
    while (*s >= '0' && *s <= '9') {
        ++s;
    }
    return static_cast<int64_t>(1000.0 * std::strtod(strFraction.c_str(), nullptr) + 0.5);
}

}  // namespace

void soap_default_xsd__duration(struct soap *soap, LONG64 *a)
{
    (void)soap;
    *a = 0;
}

const char *soap_xsd__duration2s(struct soap *soap, LONG64 a)
{
    // The magnitude as unsigned: the most negative count has no positive one.
    uint64_t v = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const unsigned f = static_cast<unsigned>(v % 1000);
    v /= 1000;
    const unsigned sec = static_cast<unsigned>(v % 60);
    v /= 60;
    const unsigned min = static_cast<unsigned>(v % 60);
    v /= 60;
    const unsigned hour = static_cast<unsigned>(v % 24);
    const uint64_t days = v / 24;
    char *p = soap->tmpbuf;
    const size_t size = sizeof(soap->tmpbuf);
    int k = std::snprintf(p, size, "%sP", a < 0 ? "-" : "");
    if (days != 0) {
        k += std::snprintf(p + k, size - k, "%" PRIu64 "D", days);
    }
    if (hour != 0 || min != 0 || sec != 0 || f != 0) {
        if (f != 0) {
            std::snprintf(p + k, size - k, "T%02uH%02uM%02u.%03uS", hour, min, sec, f);
        } else {
            std::snprintf(p + k, size - k, "T%02uH%02uM%02uS", hour, min, sec);
        }
    } else if (days == 0) {
        std::snprintf(p + k, size - k, "T0S");
    }
    return soap->tmpbuf;
}

int soap_out_xsd__duration(struct soap *soap, const char *tag, int id, const LONG64 *a, const char *type)
{
    if (soap_element_begin_out(soap, tag, soap_embedded_id(soap, id, a, SOAP_TYPE_xsd__duration), type) ||
        soap_string_out(soap, soap_xsd__duration2s(soap, *a), 0)) {
        return soap->error;
    }
    return soap_element_end_out(soap, tag);
}

int soap_s2xsd__duration(struct soap *soap, const char *s, LONG64 *a)
{
    *a = 0;
    if (s == nullptr) {
        return soap->error;
    }
    const bool bNegative = *s == '-';
    if (bNegative) {
        ++s;
    }
    if (*s != 'P' && *s != 'p') {
        return soap->error = SOAP_TYPE;
    }
    ++s;
    // Years, months, days, hours, minutes, seconds, milliseconds.
    int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    bool bTime = false;
    while (*s != '\0') {
        if (!bTime && (*s == 'T' || *s == 't')) {
            bTime = true;
            ++s;
            continue;
        }
        char *pEnd = nullptr;
        errno = 0;
        const long long n = std::strtoll(s, &pEnd, 10);
        if (pEnd == s || errno == ERANGE) {
            return soap->error = SOAP_TYPE;
        }
        s = pEnd;
        const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
        if (!bTime && unit == 'Y') {
            y = n;
        } else if (unit == 'M') {
            (bTime ? mi : mo) = n;
        } else if (!bTime && unit == 'D') {
            d = n;
        } else if (bTime && unit == 'H') {
            h = n;
        } else if (bTime && unit == '.') {
            ms = fractionMs(s);
            if (*s != 'S' && *s != 's') {
                return soap->error = SOAP_TYPE;
            }
            sec = n;
        } else if (bTime && unit == 'S') {
            sec = n;
        } else {
            return soap->error = SOAP_TYPE;
        }
        ++s;
    }
    // A negative duration is summed from its negated parts, so that it
    // reaches the most negative count too.
    for (int64_t *pPart : {&y, &mo, &d, &h, &mi, &sec, &ms}) {
        if (bNegative && __builtin_sub_overflow(int64_t{0}, *pPart, pPart)) {
            return soap->error = SOAP_TYPE;
        }
    }
    int64_t total = y;
    if (!scaleAdd(total, 12, mo) || !scaleAdd(total, 30, d) || !scaleAdd(total, 24, h) || !scaleAdd(total, 60, mi) ||
        !scaleAdd(total, 60, sec) || !scaleAdd(total, 1000, ms)) {
        return soap->error = SOAP_TYPE;
    }
    *a = total;
    return soap->error;
}

LONG64 *soap_in_xsd__duration(struct soap *soap, const char *tag, LONG64 *a, const char *type)
{
    if (soap_element_begin_in(soap, tag, 0, nullptr)) {
        return nullptr;
    }
    if (*soap->type && soap_match_att(soap, soap->type, type) && soap_match_att(soap, soap->type, ":duration")) {
        soap->error = SOAP_TYPE;
        soap_revert(soap);
        return nullptr;
    }
    a = static_cast<LONG64 *>(soap_id_enter(soap, soap->id, a, SOAP_TYPE_xsd__duration, sizeof(LONG64), nullptr,
                                            nullptr, nullptr, nullptr));
    if (*soap->href) {
        a = static_cast<LONG64 *>(soap_id_forward(soap, soap->href, a, 0, SOAP_TYPE_xsd__duration, 0, sizeof(LONG64),
                                                  0, nullptr, nullptr));
    } else if (a != nullptr && soap_s2xsd__duration(soap, soap_value(soap), a)) {
        return nullptr;
    }
    if (soap->body && soap_element_end_in(soap, tag)) {
        return nullptr;
    }
    return a;
}
