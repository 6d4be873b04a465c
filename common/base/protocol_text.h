// Numbers and words of the protocols as text, the same whatever the locale
// of the process. An application may set its user's locale (GTK and Qt
// programs call setlocale(LC_ALL, "")), and the C library's conversions of
// decimals and its case folding follow it: under de_DE strtod reads "12.5"
// as 12 and printf writes 2.5 as "2,5"; under tr_TR tolower('I') is not 'i'.
// A device or a stream server writes its decimals with a point and its
// header names, schemes and keys in any case of ASCII letters, so every
// such text of the library is read and written here. Nothing here reads or
// changes the process's locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ns_Velkit {

// ---- decimals ---------------------------------------------------------------

// The decimal at the start of the text, read as strtod reads it in the C
// locale: white space skipped, a sign, digits with a point and an exponent
// ("-12.5", "1e3", ".5"), a hexadecimal number after "0x", "inf",
// "infinity" or "nan"; the longest such start is read, and a text without
// one is 0. A value beyond the range of a double is an infinity of its sign,
// one below it 0 of its sign. *ppEnd, when given, is set past what was read
// (to the text itself when nothing was). A null text is 0.
double readDecimal(const char *pszText, const char **ppEnd = nullptr);

// The value with udwDecimals digits after the point, as "%.*f" writes it in
// the C locale ("2.000", "-0.500").
std::string decimalText(double dValue, unsigned udwDecimals);
// The shortest decimal that reads back as the same float ("0.1", "12.5",
// "1e+30"); "inf", "-inf" or "nan" for those.
std::string decimalText(float fValue);

// ---- letters of ASCII ---------------------------------------------------------

// Only 'A' to 'Z' and 'a' to 'z' change; every other byte is left as it is.
constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string asciiLowerText(std::string strText);

// The two texts are the same but for the case of ASCII letters.
bool asciiEqualNoCase(std::string_view a, std::string_view b);
// The text begins with the prefix but for the case of ASCII letters.
bool asciiStartsNoCase(std::string_view text, std::string_view prefix);

// ---- control characters -------------------------------------------------------

// 0x00 to 0x1F, or 0x7F.
constexpr bool isControlChar(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}
// Whether a text holds one. No header line or request line carries one as
// given, so a login refuses a user name that holds one before anything is
// sent.
bool holdsControlChar(std::string_view text);

}  // namespace ns_Velkit
