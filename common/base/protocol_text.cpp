#include "common/base/protocol_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ns_Velkit {

namespace {

// White space as isspace gives it in the C locale.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c, bool bHex)
{
    return (c >= '0' && c <= '9') || (bHex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether a number that from_chars found beyond the range of a double is
// too large (else too small), by the place of its first digit other than 0
// and its exponent as written: a power of ten, or for a hexadecimal number
// of two. A number that is out of range is so by hundreds of powers, so the
// sign of the sum decides.
bool tooLarge(const char *p, const char *pEnd, bool bHex)
{
    long lWhole = 0;  // digits before the point, from the first other than 0
    long lZeros = 0;  // zeros after the point before the first other digit
    bool bSeen = false;
    bool bPoint = false;
    for (; p < pEnd; ++p) {
        if (*p == '.') {
            bPoint = true;
        } else if (!isDigit(*p, bHex)) {
            break;
        } else if (!bPoint) {
            bSeen = bSeen || *p != '0';
            lWhole += bSeen ? 1 : 0;
        } else if (!bSeen) {
            bSeen = *p != '0';
            lZeros += bSeen ? 0 : 1;
        }
    }
    const long lPlace = lWhole > 0 ? lWhole - 1 : -lZeros - 1;
    long lExponent = 0;
    if (p < pEnd && (bHex ? *p == 'p' || *p == 'P' : *p == 'e' || *p == 'E')) {
        ++p;
        const bool bNegative = p < pEnd && *p == '-';
        if (p < pEnd && (*p == '-' || *p == '+')) {
            ++p;
        }
        for (; p < pEnd && isDigit(*p, false); ++p) {
            lExponent = std::min(lExponent * 10 + (*p - '0'), 1000000000L);
        }
        lExponent = bNegative ? -lExponent : lExponent;
    }
    return (bHex ? 4 * lPlace : lPlace) + lExponent >= 0;
}

}  // namespace

double readDecimal(const char *pszText, const char **ppEnd)
{
    if (ppEnd != nullptr) {
        *ppEnd = pszText;
    }
    if (pszText == nullptr) {
        return 0.0;
    }
    const char *p = pszText;
    while (isBlank(*p)) {
        ++p;
    }
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    if (*p == '-') {
        return 0.0;  // from_chars would take a second sign
    }
    const char *pEnd = p + std::strlen(p);
    // "0x" and a hexadecimal digit, or a point and one: a hexadecimal number.
    const bool bHex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                      (isDigit(p[2], true) || (p[2] == '.' && isDigit(p[3], true)));
    const char *pFirst = bHex ? p + 2 : p;
    double dValue = 0.0;
    const std::from_chars_result result = std::from_chars(
        pFirst, pEnd, dValue, bHex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        dValue = tooLarge(pFirst, result.ptr, bHex) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (ppEnd != nullptr) {
        *ppEnd = result.ptr;
    }
    return bNegative ? -dValue : dValue;
}

std::string decimalText(double dValue, unsigned udwDecimals)
{
    // Room for the 309 digits of the largest double before the point.
    std::string strText(320 + static_cast<size_t>(udwDecimals), '\0');
    const std::to_chars_result result = std::to_chars(&strText[0], &strText[0] + strText.size(), dValue,
                                                      std::chars_format::fixed, static_cast<int>(udwDecimals));
    strText.resize(result.ec == std::errc() ? static_cast<size_t>(result.ptr - strText.data()) : 0);
    return strText;
}

std::string decimalText(float fValue)
{
    char szText[64];
    const std::to_chars_result result = std::to_chars(szText, szText + sizeof(szText), fValue);
    return std::string(szText, result.ec == std::errc() ? static_cast<size_t>(result.ptr - szText) : 0);
}

std::string asciiLowerText(std::string strText)
{
    for (char &c : strText) {
        c = asciiLower(c);
    }
    return strText;
}

bool asciiEqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool asciiStartsNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && asciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace ns_Velkit
