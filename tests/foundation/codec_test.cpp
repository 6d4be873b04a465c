// Base64, PackBits and the small conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/velkit_func.h"

using namespace ns_Velkit;

namespace {

std::string encode(const std::string &plain)
{
    std::vector<char> out(plain.size() * 2 + 8, '#');
    int32_t n = CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(plain.data()),
                                          static_cast<uint32_t>(plain.size()), out.data());
    EXPECT_EQ(static_cast<size_t>(n), strlen(out.data()));
    return std::string(out.data(), static_cast<size_t>(n));
}

}  // namespace

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char *, const char *> cases[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encode(c.first), c.second);
        uint8_t plain[16] = {0};
        uint32_t n = CCommonFunc::Base64Decode(c.second, sizeof(plain), plain);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(plain), n), c.first);
    }
}

TEST(Base64, EncodeEdges)
{
    char out[8] = "keep";
    EXPECT_EQ(CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>("x"), 0, out), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(CCommonFunc::Base64Encode(nullptr, 3, out), 0);
    EXPECT_EQ(CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>("x"), 1, nullptr), 0);
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    std::string coded = encode(all);
    std::vector<uint8_t> back(256);
    ASSERT_EQ(CCommonFunc::Base64Decode(coded.c_str(), 256, back.data()), 256u);
    EXPECT_EQ(memcmp(back.data(), all.data(), 256), 0);
}

TEST(Base64, DecodeStopsAtFirstOutsideCharacterAndChecksCapacity)
{
    uint8_t out[64];
    EXPECT_EQ(CCommonFunc::Base64Decode("Zm9v", 3, out), 3u);
    EXPECT_EQ(CCommonFunc::Base64Decode("Zm9v", 2, out), 0u);  // too small: nothing
    EXPECT_EQ(CCommonFunc::Base64Decode("Zg==", 64, out), 1u);
    EXPECT_EQ(CCommonFunc::Base64Decode("Zm9vY", 64, out), 0u);  // one character over
    EXPECT_EQ(CCommonFunc::Base64Decode("", 64, out), 0u);
    EXPECT_EQ(CCommonFunc::Base64Decode(nullptr, 64, out), 0u);
    EXPECT_EQ(CCommonFunc::Base64Decode("Zm9v", 64, nullptr), 0u);
    EXPECT_EQ(CCommonFunc::Base64Decode("Zm9v Zm9v", 64, out), 3u);
    EXPECT_EQ(CCommonFunc::Base64Decode("Zm9vYmFy\nZm9v", 64, out), 6u);
}

TEST(PackBits, RunsAndLiterals)
{
    struct Case {
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        {{1, 2, 3}, {2, 1, 2, 3}},
        {{1, 1, 2}, {2, 1, 1, 2}},
        {{7, 7, 7}, {254, 7}},
        {{1, 2, 5, 5, 5, 5, 3}, {1, 1, 2, 253, 5, 0, 3}},
        {std::vector<uint8_t>(200, 9), {129, 9, 185, 9}},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> out(c.in.size() + c.in.size() / 128 + 2);
        uint32_t n = CCommonFunc::PackBits(c.in.data(), static_cast<uint32_t>(c.in.size()), out.data());
        out.resize(n);
        EXPECT_EQ(out, c.out);
        std::vector<uint8_t> back(c.in.size());
        EXPECT_EQ(CCommonFunc::UnPackBits(out.data(), static_cast<uint32_t>(back.size()), n, back.data()),
                  c.in.size());
        EXPECT_EQ(back, c.in);
    }
}

TEST(PackBits, LongLiteralsRoundTripWithinTheOutputBound)
{
    std::vector<uint8_t> in(1000);
    for (size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<uint8_t>(i * 7 + i / 3);
    }
    std::vector<uint8_t> packed(in.size() + (in.size() + 127) / 128);
    uint32_t n = CCommonFunc::PackBits(in.data(), static_cast<uint32_t>(in.size()), packed.data());
    ASSERT_LE(n, packed.size());
    std::vector<uint8_t> back(in.size());
    EXPECT_EQ(CCommonFunc::UnPackBits(packed.data(), static_cast<uint32_t>(back.size()), n, back.data()), in.size());
    EXPECT_EQ(back, in);
}

TEST(UnPackBits, HostileInputStaysInsideTheRow)
{
    uint8_t row[4];
    memset(row, 0xEE, sizeof(row));
    const uint8_t skip[] = {128, 1, 7, 8};
    EXPECT_EQ(CCommonFunc::UnPackBits(skip, 2, sizeof(skip), row), 2u);
    EXPECT_EQ(row[0], 7);
    EXPECT_EQ(row[1], 8);

    uint8_t guard[8];
    memset(guard, 0xEE, sizeof(guard));
    const uint8_t longRun[] = {129, 5};  // 128 bytes into a row of 4
    EXPECT_EQ(CCommonFunc::UnPackBits(longRun, 4, sizeof(longRun), guard), 4u);
    EXPECT_EQ(guard[3], 5);
    EXPECT_EQ(guard[4], 0xEE);
    const uint8_t longCopy[] = {5, 1, 2, 3, 4, 5, 6};
    memset(guard, 0xEE, sizeof(guard));
    EXPECT_EQ(CCommonFunc::UnPackBits(longCopy, 4, sizeof(longCopy), guard), 4u);
    EXPECT_EQ(guard[4], 0xEE);
    const uint8_t truncated[] = {5, 1, 2};  // literal longer than the input
    EXPECT_EQ(CCommonFunc::UnPackBits(truncated, 4, sizeof(truncated), guard), 0u);
}

TEST(Conversions, RoundDiv10AndStrToInt)
{
    EXPECT_EQ(roundDiv10(14), 1u);
    EXPECT_EQ(roundDiv10(15), 2u);
    EXPECT_EQ(roundDiv10(95), 10u);
    EXPECT_EQ(roundDiv10(94), 9u);
    EXPECT_EQ(static_cast<int32_t>(roundDiv10(-15)), -1);
    EXPECT_EQ(CCommonFunc::StrToInt(nullptr), -1);
    EXPECT_EQ(CCommonFunc::StrToInt("42abc"), 42);
}

TEST(Conversions, Utf8ToMultiBytesCutsAndTerminates)
{
    char out[16];
    ASSERT_EQ(CCommonFunc::UTF8ToMultiBytes("D:/b\xc3\xa4r", sizeof(out), out), 0u);
    EXPECT_STREQ(out, "D:/b\xc3\xa4r");
    char small[4];
    ASSERT_EQ(CCommonFunc::UTF8ToMultiBytes("abcdef", sizeof(small), small), 0u);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::UTF8ToMultiBytes("\xff\xfe", sizeof(out), out)), -1);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::UTF8ToMultiBytes(nullptr, sizeof(out), out)), -1);
}
