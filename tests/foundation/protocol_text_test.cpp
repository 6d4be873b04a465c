// The decimals and the ASCII letters of protocol text, under the C locale,
// a locale that writes decimals with a comma and the Turkish one: the
// reader reads what strtod reads in the C locale, the writers write what
// printf writes there (or the shortest text of a float), and case is folded
// for ASCII letters alone.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/base/protocol_text.h"

namespace {

using ns_Velkit::asciiEqualNoCase;
using ns_Velkit::asciiLower;
using ns_Velkit::asciiStartsNoCase;
using ns_Velkit::asciiUpper;
using ns_Velkit::decimalText;
using ns_Velkit::readDecimal;

// Runs the check under each locale of the table, the C locale put back after.
void underEachLocale(const std::function<void()> &check)
{
    for (const char *pszLocale : {"C", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(pszLocale);
        // scripts/deps.sh generates every locale of the table.
        ASSERT_NE(std::setlocale(LC_ALL, pszLocale), nullptr) << pszLocale << " is missing: run scripts/deps.sh";
        check();
    }
    std::setlocale(LC_ALL, "C");
}

bool sameDouble(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) && std::signbit(a) == std::signbit(b)
                         : a == b && std::signbit(a) == std::signbit(b);
}

TEST(ProtocolText, ADecimalReadsAsStrtodReadsItInTheCLocale)
{
    const char *texts[] = {
        "12.5", "  \t\n-3.25x", "+1e3", "1E-2", "1e", "1e+", ".5", "5.", ".", "", "abc", "12,5", "--1", "+-1",
        "- 1", "0x1p3", "0X.8", "0x", "0xg", "-0", "inf", "-INF", "infinity", "nan", "-nan", "nan(12)", "1e400",
        "-1e400", "1e-400", "-1e-400", "0.000001e-320", "1e-310", "99999999999999999999999", "0e999999",
        "0x1p99999", "0x1p-99999", "1.7976931348623157e308", "12.5\"",
    };
    std::vector<std::pair<double, size_t>> expected;
    for (const char *pszText : texts) {
        char *pEnd = nullptr;
        const double dValue = std::strtod(pszText, &pEnd);  // the test runs in the C locale
        expected.emplace_back(dValue, static_cast<size_t>(pEnd - pszText));
    }
    underEachLocale([&] {
        for (size_t i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i) {
            SCOPED_TRACE(texts[i]);
            const char *pEnd = nullptr;
            const double dValue = readDecimal(texts[i], &pEnd);
            EXPECT_TRUE(sameDouble(dValue, expected[i].first)) << dValue << " against " << expected[i].first;
            EXPECT_EQ(static_cast<size_t>(pEnd - texts[i]), expected[i].second);
        }
        EXPECT_EQ(readDecimal(nullptr), 0.0);
    });
}

TEST(ProtocolText, DecimalsAreWrittenWithAPoint)
{
    const struct Case {
        double dValue;
        unsigned udwDecimals;
        const char *pszText;
    } fixed[] = {
        {2.0, 3, "2.000"}, {0.5, 3, "0.500"}, {-1.0, 3, "-1.000"}, {0.25, 3, "0.250"}, {32.0, 3, "32.000"},
        {0.0005, 3, "0.001"}, {-0.0, 3, "-0.000"}, {1234.5678, 0, "1235"}, {1e20, 1, "100000000000000000000.0"},
    };
    const struct Shortest {
        float fValue;
        const char *pszText;
    } shortest[] = {
        {0.1f, "0.1"}, {12.5f, "12.5"}, {-3.25f, "-3.25"}, {1.0000001f, "1.0000001"}, {16777216.0f, "16777216"},
        {1e30f, "1e+30"}, {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"},
    };
    underEachLocale([&] {
        for (const Case &c : fixed) {
            EXPECT_EQ(decimalText(c.dValue, c.udwDecimals), c.pszText);
        }
        for (const Shortest &c : shortest) {
            EXPECT_EQ(decimalText(c.fValue), c.pszText);
            EXPECT_EQ(static_cast<float>(readDecimal(decimalText(c.fValue).c_str())), c.fValue) << c.pszText;
        }
    });
}

TEST(ProtocolText, CaseFoldsForAsciiLettersAlone)
{
    underEachLocale([] {
        EXPECT_TRUE(asciiEqualNoCase("WWW-AUTHENTICATE", "WWW-Authenticate"));
        EXPECT_TRUE(asciiEqualNoCase("DIGEST", "Digest"));
        EXPECT_TRUE(asciiEqualNoCase("", ""));
        EXPECT_FALSE(asciiEqualNoCase("Digest", "Digest "));
        EXPECT_FALSE(asciiEqualNoCase("[", "{"));  // no letters: '[' and '{' lie 32 apart
        EXPECT_FALSE(asciiEqualNoCase("\xC4", "\xE4"));  // only ASCII letters fold
        EXPECT_TRUE(asciiStartsNoCase("CONTENT-LENGTH: 5", "Content-Length:"));
        EXPECT_FALSE(asciiStartsNoCase("Content-Len", "Content-Length:"));
        EXPECT_EQ(asciiLower('I'), 'i');
        EXPECT_EQ(asciiUpper('i'), 'I');
        EXPECT_EQ(asciiLower('@'), '@');
        EXPECT_EQ(asciiUpper('\xE4'), '\xE4');
        EXPECT_EQ(ns_Velkit::asciiLowerText("MPEG4-GENERIC/90000"), "mpeg4-generic/90000");
    });
}

}  // namespace
