// RSA wrappers, dynamic password and the credential scrambler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/md5.h"
#include "base/velkit_func.h"
#include "src/core/sigleObject.h"

using namespace ns_Velkit;

namespace {

struct KeyFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        ASSERT_EQ(CCommonFunc::RSAGenKey(&s_key), 0);
        size_t length = sizeof(s_e);
        ASSERT_EQ(kv_rsa_write_hex(&s_key, KV_RSA_E, s_e, &length), 0);
        length = sizeof(s_n);
        ASSERT_EQ(kv_rsa_write_hex(&s_key, KV_RSA_N, s_n, &length), 0);
    }
    static void TearDownTestSuite() { kv_rsa_free(&s_key); }

    static std::string decrypt(const char *base64)
    {
        uint8_t block[256];
        EXPECT_EQ(CCommonFunc::Base64Decode(base64, sizeof(block), block), kRsaBlockBytes);
        uint8_t plain[kRsaDecodeCapacity];
        size_t length = 0;
        if (CCommonFunc::RSADecodeWithKey(&s_key, block, plain, &length) != 0) {
            return "<failed>";
        }
        return std::string(reinterpret_cast<char *>(plain), length);
    }

    static KvRsaKey s_key;
    static char s_e[32];
    static char s_n[260];
};
KvRsaKey KeyFixture::s_key;
char KeyFixture::s_e[32];
char KeyFixture::s_n[260];

}  // namespace

TEST_F(KeyFixture, KeyPairIs1024BitsWithExponent65537)
{
    EXPECT_STREQ(s_e, "010001");
    EXPECT_EQ(strlen(s_n), 256u);
}

TEST_F(KeyFixture, EncodeGives172CharactersThatDecodeBack)
{
    char out[kRsaBase64Length + 1];
    ASSERT_EQ(CCommonFunc::RSAEncode(1, s_e, s_n, "pass word", out), 0u);
    EXPECT_EQ(strlen(out), kRsaBase64Length);
    EXPECT_EQ(decrypt(out), "pass word");
    std::string longest(kRsaPlainMax, 'p');
    ASSERT_EQ(CCommonFunc::RSAEncode(1, s_e, s_n, longest.c_str(), out), 0u);
    EXPECT_EQ(decrypt(out), longest);
    // PKCS#1 v1.5 padding is random: two encryptions differ.
    char again[kRsaBase64Length + 1];
    ASSERT_EQ(CCommonFunc::RSAEncode(1, s_e, s_n, longest.c_str(), again), 0u);
    EXPECT_STRNE(out, again);
}

TEST_F(KeyFixture, ExponentRadixFollowsTheMode)
{
    char out[kRsaBase64Length + 1];
    ASSERT_EQ(CCommonFunc::RSAEncode(0, "65537", s_n, "secret", out), 0u);
    EXPECT_EQ(decrypt(out), "secret");
    // As hexadecimal, "65537" is another exponent: the key pair cannot undo it.
    ASSERT_EQ(CCommonFunc::RSAEncode(1, "65537", s_n, "secret", out), 0u);
    EXPECT_EQ(decrypt(out), "<failed>");
}

TEST_F(KeyFixture, RefusesWhatDoesNotFitOrIsNotAKey)
{
    char out[kRsaBase64Length + 1] = "";
    std::string tooLong(kRsaPlainMax + 1, 'p');
    EXPECT_EQ(CCommonFunc::RSAEncode(1, s_e, s_n, tooLong.c_str(), out), 200u);
    EXPECT_EQ(CCommonFunc::RSAEncode(1, s_e, "XYZ", "a", out), 200u);
    EXPECT_EQ(CCommonFunc::RSAEncode(1, "", s_n, "a", out), 200u);
    EXPECT_EQ(CCommonFunc::RSAEncode(1, s_e, nullptr, "a", out), 200u);
    EXPECT_EQ(CCommonFunc::RSAEncode(1, s_e, "C0FFEE", "a", out), 200u);  // not 1,024 bits
    uint8_t garbage[kRsaBlockBytes];
    memset(garbage, 0x5A, sizeof(garbage));
    uint8_t plain[kRsaDecodeCapacity];
    EXPECT_EQ(CCommonFunc::RSADecodeWithKey(&s_key, garbage, plain, nullptr), -1);
    KvRsaKey none;
    EXPECT_EQ(CCommonFunc::RSADecodeWithKey(&none, garbage, plain, nullptr), -1);
}

TEST(Rsa, DecodeUsesTheLibrarysOwnKey)
{
    uint8_t plain[kRsaDecodeCapacity];
    uint8_t block[kRsaBlockBytes] = {0};
    EXPECT_EQ(CCommonFunc::RSADecode(block, plain), -1);  // no context yet
    CSingleObject *context = createSingleObject();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(CCommonFunc::RSADecode(block, plain), -1);  // no key yet
    {
        RWLockWriteGuard guard(context->m_lockRSAKey);
        ASSERT_EQ(CCommonFunc::RSAGenKey(&context->m_stSDKRSAKey), 0);
    }
    char e[32];
    char n[260];
    size_t length = sizeof(e);
    ASSERT_EQ(kv_rsa_write_hex(&context->m_stSDKRSAKey, KV_RSA_E, e, &length), 0);
    length = sizeof(n);
    ASSERT_EQ(kv_rsa_write_hex(&context->m_stSDKRSAKey, KV_RSA_N, n, &length), 0);
    char coded[kRsaBase64Length + 1];
    ASSERT_EQ(CCommonFunc::RSAEncode(1, e, n, "rtsp://cam/stream", coded), 0u);
    ASSERT_EQ(CCommonFunc::Base64Decode(coded, sizeof(block), block), kRsaBlockBytes);
    ASSERT_EQ(CCommonFunc::RSADecode(block, plain), 0);
    EXPECT_STREQ(reinterpret_cast<char *>(plain), "rtsp://cam/stream");
    destroySingleObject();  // releases the key
}

TEST(DynamicPassword, ThirtySecondWindows)
{
    auto calc = [](const char *time) {
        char out[33] = "x";
        EXPECT_EQ(CCommonFunc::CalcDynamicPasswd("A", "k3y", time, "SN0001", out), 0u);
        return std::string(out);
    };
    char expected[33];
    MD5_HexString("30:k3y:SN0001", 13, expected);
    EXPECT_EQ(calc("30"), expected);
    EXPECT_EQ(calc("59"), expected);
    EXPECT_NE(calc("60"), expected);
    EXPECT_NE(calc("29"), expected);
    EXPECT_EQ(calc("29"), calc("0"));
    EXPECT_EQ(calc("ZeroTime"), calc("0"));

    char out[33] = "x";
    EXPECT_EQ(CCommonFunc::CalcDynamicPasswd("B", "k3y", "30", "SN0001", out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::CalcDynamicPasswd("A", "", "30", "SN", out)), -1);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::CalcDynamicPasswd("A", "k", "", "SN", out)), -1);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::CalcDynamicPasswd("A", "k", "30", nullptr, out)), -1);
}

TEST(Scrambler, RoundTripsAsPrintableBase64)
{
    const std::string cases[] = {"a", "admin", "P@ss w0rd!", std::string(kScrambleMax, 'x'), "\xc3\xa4\xc3\xb6"};
    for (const std::string &plain : cases) {
        char scrambled[kScrambledTextSize];
        CCommonFunc::scramblePasswd(plain.c_str(), scrambled);
        EXPECT_EQ(strspn(scrambled, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  strlen(scrambled));
        EXPECT_EQ(std::string(scrambled).find(plain), std::string::npos);
        char back[kScrambleMax + 1];
        CCommonFunc::unscramblePasswd(scrambled, back);
        EXPECT_EQ(back, plain);
    }
    // Longer inputs are cut to what the other side accepts.
    std::string tooLong(kScrambleMax + 40, 'y');
    char scrambled[kScrambledTextSize];
    CCommonFunc::scramblePasswd(tooLong.c_str(), scrambled);
    char back[kScrambleMax + 1];
    CCommonFunc::unscramblePasswd(scrambled, back);
    EXPECT_EQ(std::string(back), tooLong.substr(0, kScrambleMax));
    // A decoded form over 260 bytes is refused, not overrun.
    std::string hostile(400, 'A');
    CCommonFunc::unscramblePasswd(hostile.c_str(), back);
    EXPECT_STREQ(back, "");
}
