// The library's own MD5 and SHA-256 against published vectors and OpenSSL.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "base/md5.h"
#include "base/sha256.h"

using namespace ns_Velkit;

namespace {

// The text goes in by pointer and size, so its length is not found by searching for a terminator
// and the empty string is hashed as zero bytes.
std::string md5(const std::string &text)
{
    // Sixteen digest bytes make 32 hex digits. The 33rd char is for the terminator, which the
    // conversion to std::string on return depends on.
    char out[33];
    MD5_HexString(text.data(), static_cast<uint32_t>(text.size()), out);
    return out;
}

std::string sha256(const std::string &text)
{
    // Same sum for 32 digest bytes: 64 digits and a terminator.
    char out[65];
    SHA256_HexString(text.data(), static_cast<uint32_t>(text.size()), out);
    return out;
}

// The reference side of the comparisons. EVP_Digest reports the digest size through length, so one
// loop serves both MD5 (16 bytes) and SHA-256 (32). The digits are lower case, and EXPECT_EQ on
// the strings is case-sensitive.
std::string opensslHex(const EVP_MD *md, const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, md, nullptr);
    std::string out;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        // The zero padding matters: byte 0x0a must become "0a", or the text would come out a digit
        // short.
        snprintf(two, sizeof(two), "%02x", digest[i]);
        out += two;
    }
    return out;
}

}  // namespace

TEST(Md5, Rfc1321Suite)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(md5(c.first), c.second) << c.first;
    }
}

TEST(Sha256, Fips180Examples)
{
    EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes, the 0x80 byte and the 8-byte length make 65, one more than a block holds, so
    // the padding runs into a second block.
    EXPECT_EQ(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Every length across the one- and two-block padding boundaries, and
// incremental updates split at every point, agree with OpenSSL.
TEST(Digests, AgreeWithOpenSslAcrossPaddingBoundaries)
{
    std::string text;
    // Padding takes at least 9 bytes, so the block count changes between lengths 55 and 56, 119
    // and 120, and 183 and 184. The range crosses all three.
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(md5(text), opensslHex(EVP_md5(), text)) << length;
        EXPECT_EQ(sha256(text), opensslHex(EVP_sha256(), text)) << length;
        // Growing the text after the checks keeps its size equal to length, so the number printed
        // on failure is the real message size.
        text += static_cast<char>('a' + length % 26);
    }
    // Two full 64-byte blocks and 2 bytes over. Splits 0 and 130 make one of the two updates
    // empty; split 65 leaves one byte buffered after a full block.
    std::string message(130, 'x');
    for (size_t split = 0; split <= message.size(); ++split) {
        SHA256_CTX sha;
        SHA256_Init(&sha);
        SHA256_Update(&sha, message.data(), static_cast<uint32_t>(split));
        SHA256_Update(&sha, message.data() + split, static_cast<uint32_t>(message.size() - split));
        uint8_t digest[32];
        SHA256_Final(digest, &sha);
        MD5_CTX m;
        MD5_Init(&m);
        MD5_Update(&m, message.data(), static_cast<uint32_t>(split));
        MD5_Update(&m, message.data() + split, static_cast<uint32_t>(message.size() - split));
        uint8_t md[16];
        MD5_Final(md, &m);
        uint8_t whole[32];
        SHA256_Digest(message.data(), static_cast<uint32_t>(message.size()), whole);
        EXPECT_EQ(memcmp(digest, whole, 32), 0) << split;
        // MD5 overwrites the first 16 bytes of whole, so the SHA-256 comparison has to come before
        // this call.
        MD5_Digest(message.data(), static_cast<uint32_t>(message.size()), whole);
        EXPECT_EQ(memcmp(md, whole, 16), 0) << split;
    }
}

TEST(Sha256, NullArgumentsWriteNothing)
{
    char out[65] = "untouched";
    SHA256_HexString(nullptr, 3, out);
    EXPECT_STREQ(out, "untouched");
    // There is no output to look at here; the step passes by returning.
    SHA256_HexString("abc", 3, nullptr);
}

// HTTP Digest responses composed from the hex helpers (RFC 2617 section 3.5,
// RFC 7616 section 3.9.1).
TEST(Digests, HttpDigestVectors)
{
    {
        std::string ha1 = md5("Mufasa:testrealm@host.com:Circle Of Life");
        std::string ha2 = md5("GET:/dir/index.html");
        EXPECT_EQ(md5(ha1 + ":dcd98b7102dd2f0e8b11d0f600bfb0c093:00000001:0a4f113b:auth:" + ha2),
                  "6629fae49393a05397450978507c4ef1");
    }
    const std::string nonce = "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v";
    const std::string cnonce = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
    // The colons at both ends let the same tail sit between the two inner hashes for either
    // algorithm. The inner and outer hashes of a response use the same one.
    const std::string tail = ":" + nonce + ":00000001:" + cnonce + ":auth:";
    EXPECT_EQ(md5(md5("Mufasa:http-auth@example.org:Circle of Life") + tail + md5("GET:/dir/index.html")),
              "8ca523f5e9506fed4657c9700eebdbec");
    EXPECT_EQ(sha256(sha256("Mufasa:http-auth@example.org:Circle of Life") + tail + sha256("GET:/dir/index.html")),
              "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1");
}
