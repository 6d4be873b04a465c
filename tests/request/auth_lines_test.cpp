#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <clocale>
#include <map>
#include <regex>
#include <string>

#include "base/log_mask.h"
#include "src/ovra/request/ovra_manager.h"
#include "support/auth_params.h"

using namespace ns_Velkit;

namespace {

// The test's own digest arithmetic, written from RFC 7616.
std::string hexDigest(const EVP_MD *md, const std::string &text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), out, &n, md, nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < n; ++i) {
        snprintf(two, sizeof(two), "%02x", out[i]);
        hex += two;
    }
    return hex;
}

std::string expectedResponse(const EVP_MD *md, const std::string &user, const std::string &realm,
                             const std::string &pass, const std::string &method, const std::string &uri,
                             const std::string &nonce, const std::string &qop, const std::string &cnonce)
{
    std::string ha1 = hexDigest(md, user + ":" + realm + ":" + pass);
    std::string ha2 = hexDigest(md, method + ":" + uri);
    if (qop.empty()) {
        return hexDigest(md, ha1 + ":" + nonce + ":" + ha2);
    }
    return hexDigest(md, ha1 + ":" + nonce + ":00000001:" + cnonce + ":" + qop + ":" + ha2);
}

}  // namespace

TEST(AuthLines, DigestForms)
{
    struct Case {
        const char *qop;
        const char *algorithm;
        bool sha256;
    } cases[] = {
        {"", "", false},          {"auth", "", false},   {"auth", "MD5", false},   {"", "SHA-256", true},
        {"auth", "SHA-256", true}, {"auth", "sha-256", false}, {"auth", "SHA-256-sess", false},
        {"auth,auth-int", "", false},
    };
    for (const Case &c : cases) {
        std::string line = COvraManager::buildDigestLine("GET:", "admin", "dev realm", "pa ss", "n0nce", c.qop,
                                                         "/OVRA/V1.0/System/DeviceInfo?x=1", c.algorithm);
        SCOPED_TRACE(line);
        auto p = korval_test::authParams(line);
        std::string prefix = "Authorization: Digest username=\"admin\", realm=\"dev realm\", nonce=\"n0nce\", ";
        ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0);
        const EVP_MD *md = c.sha256 ? EVP_sha256() : EVP_md5();
        EXPECT_EQ(p.count("algorithm"), c.sha256 ? 1u : 0u);
        if (c.sha256) {
            EXPECT_NE(line.find("nonce=\"n0nce\", algorithm=\"SHA-256\", uri="), std::string::npos);
        }
        EXPECT_EQ(p["uri"], "/OVRA/V1.0/System/DeviceInfo?x=1");
        EXPECT_EQ(p["response"].size(), c.sha256 ? 64u : 32u);
        if (c.qop[0] == '\0') {
            EXPECT_EQ(line.find("qop"), std::string::npos);
            EXPECT_EQ(line.back(), '"');
        } else {
            // qop unquoted, as taken; a list stays whole.
            EXPECT_NE(line.find(std::string("\", qop=") + c.qop + ", nc=00000001, cnonce=\""), std::string::npos);
            EXPECT_TRUE(std::regex_match(p["cnonce"], std::regex("[0-9a-f]{20}"))) << p["cnonce"];
        }
        std::string want =
            expectedResponse(md, "admin", "dev realm", "pa ss", "GET", "/OVRA/V1.0/System/DeviceInfo?x=1", "n0nce",
                             c.qop, p["cnonce"]);
        EXPECT_EQ(p["response"], want);
    }
}

TEST(AuthLines, ClientNonceIsFreshEachTime)
{
    auto a = korval_test::authParams(COvraManager::buildDigestLine("PUT:", "u", "r", "p", "n", "auth", "/x", ""));
    auto b = korval_test::authParams(COvraManager::buildDigestLine("PUT:", "u", "r", "p", "n", "auth", "/x", ""));
    EXPECT_NE(a["cnonce"], b["cnonce"]);
    EXPECT_EQ(a["nc"], "00000001");
    EXPECT_EQ(b["nc"], "00000001");
}

TEST(AuthLines, BasicAndNonceLines)
{
    std::string line;
    COvraManager::buildBasicAuthorization("Aladdin", "open sesame", line);
    EXPECT_EQ(line, "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    COvraManager::buildBasicAuthorization("", "", line);
    EXPECT_EQ(line, "Authorization: Basic Og==");
    EXPECT_EQ(COvraManager::buildNonceAuthorization("abc"), "Authorization: Digest nonce=\"abc\"");
    // Cut to the 511 characters of its buffer.
    std::string longNonce(2000, 'n');
    EXPECT_EQ(COvraManager::buildNonceAuthorization(longNonce).size(), 511u);
}

TEST(ChallengeReader, ReadsAuthParamsFromChallengeLinesOnly)
{
    struct Case {
        const char *reply;
        const char *name;
        const char *expected;  // the value after the read; "keep" when untouched
    } cases[] = {
        {"WWW-Authenticate: Digest realm=\"r1\", nonce=\"abc\", qop=\"auth\"\r\n", "nonce", "abc"},
        {"WWW-Authenticate: Digest realm=\"r1\", nonce=\"abc\", algorithm=SHA-256, qop=\"auth\"\r\n", "algorithm",
         "SHA-256"},
        {"WWW-Authenticate: Digest realm=\"r1\", nonce=\"abc\", algorithm=SHA-256, qop=\"auth\"\r\n", "qop", "auth"},
        {"WWW-Authenticate: Digest realm=r1,nonce=abc,qop=auth\r\n", "realm", "r1"},
        {"WWW-Authenticate: Digest cnonce=\"c\", nextnonce=\"x\", nonce=\"real\"\r\n", "nonce", "real"},
        {"WWW-Authenticate: Digest nextnonce=\"x\"\r\n", "nonce", "keep"},
        {"WWW-Authenticate: Digest realm=\"r\"\r\n\r\n{\"nonce\":\"body\"}", "nonce", "keep"},
        {"HTTP/1.1 401\r\nnonce=\"header\"\r\n", "nonce", "keep"},
        {"www-authenticate: digest REALM = \"spaced\" , Nonce=\"n\"\r\n", "realm", "spaced"},
        {"WWW-Authenticate: Digest realm=\"a \\\"quoted\\\" realm\"\r\n", "realm", "a \"quoted\" realm"},
        {"WWW-Authenticate: Digest realm=\"r\", qop=\"auth,auth-int\"\r\n", "qop", "auth,auth-int"},
        {"WWW-Authenticate: Basic realm=\"b\", Digest realm=\"d\", nonce=\"n\"\r\n", "realm", "d"},
        {"WWW-Authenticate: Basic realm=\"b\"\r\nWWW-Authenticate: Digest realm=\"d\"\r\n", "realm", "d"},
        {"WWW-Authenticate: Basic realm=\"only\"\r\n", "realm", "only"},
        {"WWW-Authenticate: Negotiate abc==, Digest realm=\"d\"\r\n", "realm", "d"},
        {"WWW-Authenticate: Digest realm=\"unterminated", "realm", "unterminated"},
        {"WWW-Authenticate: Digest realm=\"\", nonce=\"n\"\r\n", "realm", ""},
        {"WWW-Authenticate: Digest realm=", "realm", "keep"},
        {"WWW-Authenticate:", "realm", "keep"},
        {"", "realm", "keep"},
        {"no challenge here realm=\"x\"", "realm", "keep"},
    };
    for (const Case &c : cases) {
        std::string value = "keep";
        COvraManager::getChallengeValue(c.reply, c.name, value);
        EXPECT_EQ(value, c.expected) << c.reply;
    }
}

TEST(ChallengeReader, OversizedValuesAreReadWhole)
{
    std::string nonce(5000, 'x');
    std::string realm(3000, 'r');
    std::string reply = "WWW-Authenticate: Digest realm=\"" + realm + "\", nonce=\"" + nonce + "\"\r\n";
    std::string v;
    COvraManager::getChallengeValue(reply, "nonce", v);
    EXPECT_EQ(v, nonce);
    COvraManager::getChallengeValue(reply, "realm", v);
    EXPECT_EQ(v, realm);
}

TEST(ChallengeReader, SchemeOnlyFromChallenges)
{
    EXPECT_TRUE(COvraManager::hasAuthChallenge("x WWW-Authenticate: Basic"));
    EXPECT_FALSE(COvraManager::hasAuthChallenge("www-authenticate: Basic"));
    const std::string basicWithDigestBody = "WWW-Authenticate: Basic realm=\"x\"\r\n\r\n<p>Digest</p>";
    EXPECT_FALSE(COvraManager::offersAuthScheme(basicWithDigestBody, "Digest"));
    EXPECT_TRUE(COvraManager::offersAuthScheme(basicWithDigestBody, "Basic"));
    EXPECT_TRUE(COvraManager::offersAuthScheme("WWW-Authenticate: digest nonce=\"a\"\r\n", "Digest"));
    EXPECT_FALSE(COvraManager::offersAuthScheme("WWW-Authenticate: Bearer realm=\"x\"\r\n", "Digest"));
    EXPECT_FALSE(COvraManager::offersAuthScheme("WWW-Authenticate: Bearer realm=\"x\"\r\n", "Basic"));
}

TEST(LogMask, HidesCredentialsOnly)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {R"({"UserName":"admin","Password":"p@ss"})", R"({"UserName":"admin","Password":"******"})"},
        {R"({"OldPassword" : "a\"b", "NewPassword":"c"})", R"({"OldPassword" : "******", "NewPassword":"******"})"},
        {R"({"PIN":1234,"Passwd":"x","pin":"9","Ping":5})", R"({"PIN":******,"Passwd":"******","pin":"******","Ping":5})"},
        {R"({"StreamPIN":"77"})", R"({"StreamPIN":"******"})"},
        {R"({"Password":"cut off)", R"({"Password":"******)"},
        {"GET / HTTP/1.1\r\nAuthorization: Digest username=\"a\", response=\"ff\"\r\nHost: h\r\n",
         "GET / HTTP/1.1\r\nAuthorization: Digest ******\r\nHost: h\r\n"},
        {"Authorization: Basic YTpi", "Authorization: Basic ******"},
        {"AUTHORIZATION: DIGEST username=\"a\", response=\"ff\"", "AUTHORIZATION: DIGEST ******"},
        {"rtsp://admin:secret@10.0.0.1:554/x", "rtsp://admin:******@10.0.0.1:554/x"},
        {"http://10.0.0.1:82/a@b", "http://10.0.0.1:82/a@b"},
        {"plain text, nothing to hide", "plain text, nothing to hide"},
        {"url rtmp://h:1935/live/cam?txSecret=abc123&txTime=5F00 ok",
         "url rtmp://h:1935/live/cam?txSecret=******&txTime=****** ok"},
        {"RTMPS://u:p@h/app/s?token=t1", "RTMPS://u:******@h/app/s?token=******"},
        {"rtsp://h/live?session=42", "rtsp://h/live?session=42"},
        {"", ""},
    };
    // The names match in any case of ASCII letters whatever the locale: the
    // Turkish one folds no capital I to i.
    for (const char *pszLocale : {"C", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(pszLocale);
        ASSERT_NE(std::setlocale(LC_ALL, pszLocale), nullptr) << pszLocale << " is missing: run scripts/deps.sh";
        for (const Case &c : cases) {
            EXPECT_EQ(maskSecretsForLog(c.in), c.out) << c.in;
        }
    }
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(maskSecretsForLog(static_cast<const char *>(nullptr)), "");
}

// A log line holds a few hundred characters: of a reply of megabytes only the
// head is masked and given back, and whatever is cut at its end stays hidden.
TEST(LogMask, TakesTheHeadOfALongText)
{
    const std::string pad(ns_Velkit::kMaskedTextMax - 32, ' ');
    const std::string reply = R"({"Password":"pw",)" + pad + R"("Passwd":"long secret that the cut splits"})";
    const std::string masked = maskSecretsForLog(reply);
    EXPECT_EQ(masked, R"({"Password":"******",)" + pad + R"("Passwd":"******)");
    EXPECT_EQ(maskSecretsForLog(reply.c_str()), masked);
    const std::string spaces(ns_Velkit::kMaskedTextMax - 16, ' ');
    EXPECT_EQ(maskSecretsForLog(spaces + "rtsp://admin:secret@10.0.0.1/x"), spaces + "rtsp://admin:******");
    // Up to the bound a text is masked whole.
    const std::string fits = std::string(ns_Velkit::kMaskedTextMax - 10, 'x') + "rtsp://h:1";
    EXPECT_EQ(maskSecretsForLog(fits), fits);
}

TEST(AuthLines, FromTheLoginRecordAndTheChallenge)
{
    DevLoginInfo login;
    login.m_strUserName = "admin";
    login.m_strPassword = "pw";
    login.m_strRealm = "cached realm";
    // Nothing cached: no line at all.
    EXPECT_EQ(COvraManager::buildDigestAuthorization("GET:", login, "", "auth", "/x", "SHA-256"), "");
    auto pre = korval_test::authParams(COvraManager::buildDigestAuthorization("GET:", login, "n1", "", "/x", ""));
    EXPECT_EQ(pre["realm"], "cached realm");
    EXPECT_EQ(pre["response"], expectedResponse(EVP_md5(), "admin", "cached realm", "pw", "GET", "/x", "n1", "", ""));

    // The challenge brings its own realm and nonce; what it lacks stays as cached.
    std::string nonce = "old", qop = "auth", algorithm = "SHA-256", line;
    COvraManager::parseAuthChallenge(login, "PUT:", "WWW-Authenticate: Digest realm=\"new\", nonce=\"n2\"\r\n{}",
                                     "/y", nonce, qop, algorithm, line);
    EXPECT_EQ(nonce, "n2");
    EXPECT_EQ(qop, "auth");
    EXPECT_EQ(algorithm, "SHA-256");
    EXPECT_EQ(login.m_strRealm, "new");
    auto p = korval_test::authParams(line);
    EXPECT_EQ(p["realm"], "new");
    EXPECT_EQ(p["algorithm"], "SHA-256");
    EXPECT_EQ(p["response"], expectedResponse(EVP_sha256(), "admin", "new", "pw", "PUT", "/y", "n2", "auth", p["cnonce"]));

    // No realm in the challenge: an empty realm.
    COvraManager::parseAuthChallenge(login, "GET:", "WWW-Authenticate: Digest nonce=\"n3\"\r\n", "/z", nonce, qop,
                                     algorithm, line);
    EXPECT_EQ(login.m_strRealm, "");
    EXPECT_EQ(korval_test::authParams(line)["realm"], "");
}
