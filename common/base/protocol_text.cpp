#include "common/base/protocol_text.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>

namespace ns_Velkit {

namespace {

// The C locale's own object: glibc hands it out without allocating, so
// that it is there whatever memory is left, and it is never freed.
locale_t cLocale()
{
    static const locale_t s_c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_c;
}

}  // namespace

double readDecimal(const char *pszText, const char **ppEnd)
{
    if (ppEnd != nullptr) {
        *ppEnd = pszText;
    }
    const locale_t c = cLocale();
    if (pszText == nullptr || c == static_cast<locale_t>(nullptr)) {
        return 0.0;
    }
    char *pEnd = nullptr;
    const double dValue = strtod_l(pszText, &pEnd, c);
    if (ppEnd != nullptr) {
        *ppEnd = pEnd;
    }
    return dValue;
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

bool holdsControlChar(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), isControlChar);
}

}  // namespace ns_Velkit
