// The library's own MD5 and SHA-256 against published vectors and OpenSSL, and
// the HTTP Digest answers built on them.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <utility>
#include <vector>

#include "base/http_digest.h"
#include "base/md5.h"
#include "base/sha256.h"
#include "common/base/protocol_text.h"

using namespace ns_Velkit;

namespace {

std::string md5(const std::string &text)
{
    char out[33];
    MD5_HexString(text.data(), static_cast<uint32_t>(text.size()), out);
    return out;
}

std::string sha256(const std::string &text)
{
    char out[65];
    SHA256_HexString(text.data(), static_cast<uint32_t>(text.size()), out);
    return out;
}

std::string opensslHex(const EVP_MD *md, const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, md, nullptr);
    std::string out;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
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
    EXPECT_EQ(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Every length across the one- and two-block padding boundaries, and
// incremental updates split at every point, agree with OpenSSL.
TEST(Digests, AgreeWithOpenSslAcrossPaddingBoundaries)
{
    std::string text;
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(md5(text), opensslHex(EVP_md5(), text)) << length;
        EXPECT_EQ(sha256(text), opensslHex(EVP_sha256(), text)) << length;
        text += static_cast<char>('a' + length % 26);
    }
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
        MD5_Digest(message.data(), static_cast<uint32_t>(message.size()), whole);
        EXPECT_EQ(memcmp(md, whole, 16), 0) << split;
    }
}

TEST(Sha256, NullArgumentsWriteNothing)
{
    char out[65] = "untouched";
    SHA256_HexString(nullptr, 3, out);
    EXPECT_STREQ(out, "untouched");
    SHA256_HexString("abc", 3, nullptr);
}

namespace {

// The request of the published examples: Mufasa asks for /dir/index.html
// with qop auth.
DigestAnswer mufasa(const char *pszRealm, const char *pszNonce, const char *pszCnonce)
{
    DigestAnswer answer;
    answer.strUser = "Mufasa";
    answer.strRealm = pszRealm;
    answer.strNonce = pszNonce;
    answer.strUri = "/dir/index.html";
    answer.strQop = "auth";
    answer.strCnonce = pszCnonce;
    return answer;
}

}  // namespace

// The published HTTP Digest examples through the library's Digest answer
// (RFC 2617 section 3.5, RFC 7616 section 3.9.1), and the Authorization value
// they give in a form that names every parameter.
TEST(HttpDigest, PublishedVectors)
{
    EXPECT_EQ(digestResponse(mufasa("testrealm@host.com", "dcd98b7102dd2f0e8b11d0f600bfb0c093", "0a4f113b"), "GET",
                             "Circle Of Life"),
              "6629fae49393a05397450978507c4ef1");

    DigestAnswer rfc7616 = mufasa("http-auth@example.org", "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v",
                                  "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ");
    rfc7616.strOpaque = "FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS";
    struct Case {
        DigestHash enHash;
        const char *algorithm;
        const char *response;
    } cases[] = {
        {DigestHash::MD5, "MD5", "8ca523f5e9506fed4657c9700eebdbec"},
        {DigestHash::SHA256, "SHA-256", "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
    };
    const DigestParamForm form[] = {
        {DigestParam::Username, true}, {DigestParam::Realm, true},  {DigestParam::Uri, true},
        {DigestParam::Algorithm, false}, {DigestParam::Nonce, true}, {DigestParam::Nc, false},
        {DigestParam::Cnonce, true},   {DigestParam::Qop, false},   {DigestParam::Response, true},
        {DigestParam::Opaque, true},
    };
    for (const Case &c : cases) {
        rfc7616.enHash = c.enHash;
        rfc7616.strAlgorithm = c.algorithm;
        EXPECT_EQ(digestResponse(rfc7616, "GET", "Circle of Life"), c.response);
        EXPECT_EQ(digestAuthorization(rfc7616, "GET", "Circle of Life", form),
                  std::string("Digest username=\"Mufasa\", realm=\"http-auth@example.org\", uri=\"/dir/index.html\", "
                              "algorithm=") +
                      c.algorithm +
                      ", nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", nc=00000001, "
                      "cnonce=\"f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ\", qop=auth, response=\"" +
                      c.response + "\", opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"");
    }
}

// What a form leaves out, the nonce count, the quoting of values that hold
// quotes, and the client nonce drawn for a qop answer without one.
TEST(HttpDigest, FormRules)
{
    const DigestParamForm form[] = {
        {DigestParam::Username, true}, {DigestParam::Realm, true}, {DigestParam::Nonce, true},
        {DigestParam::Algorithm, true}, {DigestParam::Uri, true},  {DigestParam::Qop, false},
        {DigestParam::Nc, false},      {DigestParam::Cnonce, true}, {DigestParam::Response, true},
        {DigestParam::Opaque, true},
    };
    DigestAnswer answer;
    answer.strUser = "u";
    answer.strRealm = "a \"quoted\" \\ realm";
    answer.strNonce = "n";
    answer.strUri = "/x";
    const std::string bare = digestAuthorization(answer, "PUT", "p", form);
    const std::string ha1 = md5("u:" + answer.strRealm + ":p");
    EXPECT_EQ(bare, "Digest username=\"u\", realm=\"a \\\"quoted\\\" \\\\ realm\", nonce=\"n\", uri=\"/x\", "
                    "response=\"" + md5(ha1 + ":n:" + md5("PUT:/x")) + "\"");

    answer.strQop = "auth";
    answer.udwNc = 26;
    const std::string line = digestAuthorization(answer, "PUT", "p", form);
    const size_t at = line.find("cnonce=\"");
    ASSERT_NE(at, std::string::npos) << line;
    const std::string cnonce = line.substr(at + 8, line.find('"', at + 8) - at - 8);
    EXPECT_EQ(cnonce.size(), 20u);
    EXPECT_EQ(cnonce.find_first_not_of("0123456789abcdef"), std::string::npos) << cnonce;
    EXPECT_NE(line.find(", qop=auth, nc=0000001a, cnonce="), std::string::npos) << line;
    EXPECT_NE(line.find("response=\"" + md5(ha1 + ":n:0000001a:" + cnonce + ":auth:" + md5("PUT:/x")) + "\""),
              std::string::npos)
        << line;
    EXPECT_NE(digestAuthorization(answer, "PUT", "p", form), line);  // a fresh client nonce each time
}

// A value of any parameter, quoted or bare, holding a control character
// other than the tab gives no Authorization value at all, so that no CR or
// LF of a user name or of a peer's challenge ends the line; a tab, UTF-8
// and the quote and backslash (escaped) go as given.
TEST(HttpDigest, AValueNoHeaderLineCarriesGivesNoAnswer)
{
    const DigestParamForm form[] = {
        {DigestParam::Username, true}, {DigestParam::Realm, true},   {DigestParam::Nonce, true},
        {DigestParam::Algorithm, false}, {DigestParam::Uri, true},   {DigestParam::Qop, false},
        {DigestParam::Nc, false},      {DigestParam::Cnonce, true},  {DigestParam::Response, true},
        {DigestParam::Opaque, true},
    };
    const std::pair<std::string DigestAnswer::*, const char *> fields[] = {
        {&DigestAnswer::strUser, "username"}, {&DigestAnswer::strRealm, "realm"},
        {&DigestAnswer::strNonce, "nonce"},   {&DigestAnswer::strAlgorithm, "algorithm"},
        {&DigestAnswer::strUri, "uri"},       {&DigestAnswer::strQop, "qop"},
        {&DigestAnswer::strCnonce, "cnonce"}, {&DigestAnswer::strOpaque, "opaque"},
    };
    const std::pair<std::string, bool> added[] = {
        {"\r\nX-Injected: 1", false}, {"\r", false},     {"\n", false},        {std::string(1, '\0'), false},
        {"\x01", false},              {"\x1f", false},   {"\x7f", false},      {"\t", true},
        {"\xc3\xbc", true},            {"\"\\", true},
    };
    for (const auto &field : fields) {
        for (const auto &add : added) {
            DigestAnswer answer;
            answer.strUser = "u";
            answer.strRealm = "r";
            answer.strNonce = "n";
            answer.strAlgorithm = "MD5";
            answer.strUri = "/x";
            answer.strQop = "auth";
            answer.strCnonce = "c";
            answer.strOpaque = "o";
            answer.*field.first += add.first;
            const std::string line = digestAuthorization(answer, "GET", "p", form);
            SCOPED_TRACE(std::string(field.second) + " with byte " +
                         std::to_string(static_cast<unsigned char>(add.first[0])));
            if (!add.second) {
                EXPECT_EQ(line, "");
                continue;
            }
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            EXPECT_NE(line.find(std::string(field.second) + "="), std::string::npos) << line;
            EXPECT_NE(line.find("response=\"" + digestResponse(answer, "GET", "p") + "\""), std::string::npos) << line;
        }
    }
    // The password is only hashed: any byte of it is carried.
    DigestAnswer answer;
    answer.strUser = "u";
    answer.strNonce = "n";
    EXPECT_NE(digestAuthorization(answer, "GET", "p\r\nX: 1", form), "");

    const std::pair<std::string, bool> texts[] = {
        {"admin", false},  {"ad min", false}, {"gr\xc3\xbcn", false}, {"op\"er\\a:1@x", false},
        {"~\x80", false},  {"ad\tmin", true},  {"a\r\nb", true},        {"\x1f", true},
        {"\x7f", true},    {std::string("a\0b", 3), true},
    };
    for (const auto &text : texts) {
        EXPECT_EQ(holdsControlChar(text.first), text.second) << text.first;
    }
}

TEST(HttpDigest, ChallengeChoiceAndQop)
{
    struct Case {
        const char *reply;
        bool bSha256;
        const char *nonce;  // of the chosen challenge; null: none chosen
    } cases[] = {
        {"WWW-Authenticate: Digest nonce=\"a\"\r\n", false, "a"},
        {"WWW-Authenticate: Basic realm=\"x\"\r\n", false, nullptr},
        // The first the client computes, in the server's order of preference.
        {"WWW-Authenticate: Digest algorithm=SHA-256, nonce=\"s\"\r\nWWW-Authenticate: Digest algorithm=MD5, "
         "nonce=\"m\"\r\n",
         false, "m"},
        {"WWW-Authenticate: Digest algorithm=SHA-256, nonce=\"s\"\r\nWWW-Authenticate: Digest algorithm=MD5, "
         "nonce=\"m\"\r\n",
         true, "s"},
        {"WWW-Authenticate: Digest algorithm=SHA-512-256, nonce=\"x\", Digest nonce=\"plain\"\r\n", true, "plain"},
        // None it computes: the first Digest challenge all the same.
        {"WWW-Authenticate: Basic realm=\"b\", Digest algorithm=SHA-512-256, nonce=\"x\"\r\n", false, "x"},
    };
    for (const Case &c : cases) {
        const std::vector<AuthChallenge> challenges = readAuthChallenges(c.reply);
        const AuthChallenge *chosen = pickDigestChallenge(challenges, c.bSha256);
        std::string nonce;
        ASSERT_EQ(chosen != nullptr, c.nonce != nullptr) << c.reply;
        if (chosen != nullptr) {
            EXPECT_TRUE(chosen->param("NONCE", nonce));
            EXPECT_EQ(nonce, c.nonce) << c.reply;
        }
    }
    EXPECT_NE(findAuthChallenge(readAuthChallenges("www-authenticate: basic realm=\"b\"\r\n"), "Basic"), nullptr);

    const std::pair<const char *, bool> qops[] = {
        {"auth", true}, {"auth-int", false}, {"auth-int, auth", true}, {" Auth ", true}, {"", false}, {"xauth", false},
    };
    for (const auto &q : qops) {
        EXPECT_EQ(qopOffersAuth(q.first), q.second) << q.first;
    }
    EXPECT_EQ(basicAuthorization("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}
