// The request verbs against the simulated device on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/json_func.h"
#include "common/bp/http.h"
#include "devsim.h"
#include "ovra_test_util.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/security_OVRA.h"

using namespace ns_Velkit;

namespace {

const char kUser[] = "admin";
const char kPass[] = "Pass:word1";
const char kDataPath[] = "/OVRA/V1.0/System/DeviceInfo";

struct Outputs {
    cJSON *created = nullptr;
    cJSON *data = nullptr;
    cJSON *root = nullptr;
    ~Outputs() { cJSON_Delete(root); }
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class OvraVerbs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dev.start());
        CHttp::setTimeOut(5, 5);
        login.m_strDevIP = "127.0.0.1";
        login.m_udwPort = dev.port();
        login.m_strUserName = kUser;
        login.m_strPassword = kPass;
        attach(first);
        attach(second);
        dev.route("*", kDataPath, devsim::Reply::envelope(0, R"({"DeviceName":"cam"})"));
    }

    void attach(COvraBase &area)
    {
        area.setDigestCache(&cache);
        area.setLoginInfo(login);
    }

    size_t requestCount() { return dev.requests().size(); }

    devsim::Server dev;
    DevLoginInfo login;
    OvraDigestCache cache;
    COvraBase first;   // two area objects of one device
    COvraBase second;
};

}  // namespace

TEST_F(OvraVerbs, ChallengeAnsweredOnceThenPreemptiveFromAnyArea)
{
    struct Case {
        devsim::Auth mode;
        bool qop;
        const char *algorithm;
    } cases[] = {
        {devsim::Auth::DigestMD5, true, ""},
        {devsim::Auth::DigestMD5, false, ""},
        {devsim::Auth::DigestSHA256, true, "SHA-256"},  // sent unquoted by the device
        {devsim::Auth::DigestSHA256, false, "SHA-256"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.qop);
        OvraDigestCache fresh;
        first.setDigestCache(&fresh);
        second.setDigestCache(&fresh);
        dev.setAuth(c.mode, kUser, kPass, c.qop);
        dev.setRealm("ovra device");
        dev.clearRequests();

        Outputs a;
        ASSERT_EQ(first.ovraGetByHeader(kDataPath, &a.created, &a.data, &a.root), 0u);
        std::string name;
        EXPECT_EQ(CJsonFunc::GetStdString(a.data, "DeviceName", name), 0u);
        EXPECT_EQ(name, "cam");
        auto reqs = dev.requests();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_FALSE(reqs[0].hasHeader("Authorization"));  // empty cache: nothing to sign with
        EXPECT_TRUE(reqs[1].authenticated);
        const OvraDigestChallenge stCached = fresh.read();
        EXPECT_EQ(stCached.strNonce, dev.nonce());
        EXPECT_EQ(stCached.strQop, c.qop ? "auth" : "");
        EXPECT_EQ(stCached.strAlgorithm, c.algorithm);
        EXPECT_EQ(stCached.strRealm, "ovra device");

        uint32_t challenges = dev.challengeCount();
        Outputs b;
        ASSERT_EQ(second.ovraPutAll(kDataPath, R"({"DeviceName":"x"})", &b.created, &b.data, &b.root), 0u);
        reqs = dev.requests();
        ASSERT_EQ(reqs.size(), 3u);
        EXPECT_TRUE(reqs[2].authenticated);
        EXPECT_EQ(dev.challengeCount(), challenges);
        const std::string line = reqs[2].header("Authorization");
        EXPECT_EQ(line.find("nc=00000001") != std::string::npos, c.qop) << line;
        EXPECT_EQ(line.find("qop=") != std::string::npos, c.qop) << line;
    }
    first.setDigestCache(&cache);
    second.setDigestCache(&cache);
}

TEST_F(OvraVerbs, EveryEnvelopeVerbSendsItsMethodAndBody)
{
    dev.setAuth(devsim::Auth::DigestMD5, kUser, kPass, true);
    char tmpl[] = "/tmp/korval_upload_XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "FILEDATA", 8), 8);
    close(fd);
    const std::string file = tmpl;
    const char *body = R"({"Key":1})";

    struct Case {
        const char *name;
        const char *method;
        const char *body;  // expected in the request; null: not checked
        std::function<uint32_t(Outputs &)> call;
    } cases[] = {
        {"GetByHeader", "GET", nullptr, [&](Outputs &o) { return first.ovraGetByHeader(kDataPath, &o.created, &o.data, &o.root); }},
        {"GetByHeaderWithTime", "GET", nullptr,
         [&](Outputs &o) { return first.ovraGetByHeaderWithTime(kDataPath, 5, &o.created, &o.data, &o.root); }},
        {"PutAll", "PUT", body, [&](Outputs &o) { return first.ovraPutAll(kDataPath, body, &o.created, &o.data, &o.root); }},
        {"PutAllSetDiskMode", "PUT", body,
         [&](Outputs &o) { return first.ovraPutAllSetDiskMode(kDataPath, body, &o.created, &o.data, &o.root); }},
        {"PutByHeader", "PUT", "", [&](Outputs &o) { return first.ovraPutByHeader(kDataPath, &o.created, &o.data, &o.root); }},
        {"PutWithTime", "PUT", body,
         [&](Outputs &o) { return first.ovraPutWithTime(kDataPath, body, 5, &o.created, &o.data, &o.root); }},
        {"PostAll", "POST", body, [&](Outputs &o) { return first.ovraPostAll(kDataPath, body, &o.created, &o.data, &o.root); }},
        {"PostAllIgnoreStatus", "POST", body,
         [&](Outputs &o) { return first.ovraPostAllIgnoreStatus(kDataPath, body, &o.created, &o.data, &o.root); }},
        {"PostWithTime", "POST", body,
         [&](Outputs &o) { return first.ovraPostWithTime(kDataPath, body, 5, &o.created, &o.data, &o.root); }},
        {"PostMimeAll", "POST", nullptr,
         [&](Outputs &o) { return first.ovraPostMimeAll(kDataPath, file.c_str(), &o.created, &o.data, &o.root); }},
        {"PostFileByForm", "POST", nullptr,
         [&](Outputs &o) { return first.ovraPostFileByForm(kDataPath, file.c_str(), &o.created, &o.data, &o.root); }},
        {"DeleteAll", "DELETE", body,
         [&](Outputs &o) { return first.ovraDeleteAll(kDataPath, body, &o.created, &o.data, &o.root); }},
        {"DeleteByHeader", "DELETE", " ",
         [&](Outputs &o) { return first.ovraDeleteByHeader(kDataPath, &o.created, &o.data, &o.root); }},
        {"DeleteWithTime", "DELETE", body,
         [&](Outputs &o) { return first.ovraDeleteWithTime(kDataPath, body, 5, &o.created, &o.data, &o.root); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dev.rotateNonce();  // every verb answers a challenge of its own
        dev.clearRequests();
        Outputs out;
        ASSERT_EQ(c.call(out), 0u);
        ASSERT_NE(out.data, nullptr);
        auto reqs = dev.requests();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[1].method, c.method);
        EXPECT_EQ(reqs[1].path, kDataPath);
        EXPECT_TRUE(reqs[1].authenticated);
        if (c.body != nullptr) {
            EXPECT_EQ(reqs[1].body, c.body);
            EXPECT_EQ(reqs[0].body, c.body);  // the resend carries the same body
        } else if (std::strcmp(c.method, "POST") == 0) {
            EXPECT_NE(reqs[1].body.find("FILEDATA"), std::string::npos);
        }
        // The uri of the digest is the request path.
        EXPECT_NE(reqs[1].header("Authorization").find(std::string("uri=\"") + kDataPath + "\""), std::string::npos);
    }
    unlink(file.c_str());
}

TEST_F(OvraVerbs, BuiltJsonBodyGoesAsPrintedAndAnUnbuiltOneSendsNothing)
{
    dev.clearRequests();
    EXPECT_EQ(ovraSendJson(first, OvraVerb::Put, kDataPath, nullptr, true, nullptr, OVRA_HERE), KORVAL_E_NO_MEMORY);
    EXPECT_EQ(requestCount(), 0u);

    struct Case {
        bool formatted;
        const char *body;
    } cases[] = {{true, "{\n\t\"Mode\":\t1\n}"}, {false, "{\"Mode\":1}"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        dev.clearRequests();
        cJSON *pBody = cJSON_CreateObject();
        cJSON_AddNumberToObject(pBody, "Mode", 1);
        OvraReply reply;
        ASSERT_EQ(ovraSendJson(first, OvraVerb::Put, kDataPath, pBody, c.formatted, &reply, OVRA_HERE), 0u);
        auto reqs = dev.requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].method, "PUT");
        EXPECT_EQ(reqs[0].body, c.body);
        std::string strName;
        EXPECT_EQ(CJsonFunc::GetStdString(reply.data(), "DeviceName", strName), 0u);
        EXPECT_EQ(strName, "cam");
    }
}

TEST_F(OvraVerbs, PathWithQueryIsTheDigestUri)
{
    dev.setAuth(devsim::Auth::DigestSHA256, kUser, kPass, true);
    const std::string path = std::string(kDataPath) + "?Channel=1&Type=2";
    Outputs out;
    ASSERT_EQ(first.ovraGetByHeader(path.c_str(), &out.created, &out.data, &out.root), 0u);
    auto reqs = dev.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].target, path);
    EXPECT_NE(reqs[1].header("Authorization").find("uri=\"" + path + "\""), std::string::npos);
}

TEST_F(OvraVerbs, BasicIsAnsweredOnlyWhereDigestNeverWas)
{
    ovra_test::LogCapture log;
    dev.setAuth(devsim::Auth::Basic, kUser, kPass);
    // A device that never spoke Digest to this session may ask for Basic;
    // the cache keeps what it held.
    for (int i = 0; i < 2; ++i) {
        Outputs out;
        ASSERT_EQ(first.ovraGetByHeader(kDataPath, &out.created, &out.data, &out.root), 0u);
    }
    auto reqs = dev.requests();
    ASSERT_EQ(reqs.size(), 4u);  // two exchanges each
    EXPECT_EQ(reqs[1].header("Authorization"), "Basic YWRtaW46UGFzczp3b3JkMQ==");
    EXPECT_TRUE(reqs[3].authenticated);
    EXPECT_EQ(cache.read().strNonce, "");

    // Once the session holds a Digest nonce (its login, or any answered
    // Digest challenge), a Basic challenge is refused: the password is not
    // sent in clear, whichever road asks.
    cache.store({"digest-nonce", "auth", "", "r"});
    dev.clearRequests();
    Outputs refused;
    EXPECT_EQ(first.ovraGetByHeader(kDataPath, &refused.created, &refused.data, &refused.root), 11201u);
    EXPECT_EQ(refused.root, nullptr);
    std::string text;
    EXPECT_EQ(second.ovraHttpWithoutParse(kDataPath, kOvraMethodPut, "{}", text), 11201u);
    CSecurityOVRA security;
    attach(security);
    DevLoginInfo keyLogin = login;
    EXPECT_EQ(security.getRSAPublicKey(keyLogin, "", "", ""), 11201u);
    ASSERT_EQ(dev.requests().size(), 3u);  // one exchange each, no resend
    for (const devsim::Request &r : dev.requests()) {
        EXPECT_EQ(r.header("Authorization").find("Basic"), std::string::npos) << r.target;
    }
    EXPECT_EQ(cache.read().strNonce, "digest-nonce");
    EXPECT_TRUE(log.contains("Basic authentication refused after Digest, retcode: 11201, url : HTTP://127.0.0.1:"));
}

TEST_F(OvraVerbs, ChallengeFailures)
{
    ovra_test::LogCapture log;
    // Neither Digest nor Basic: 11201 after one exchange.
    dev.route("GET", "/bearer",
              devsim::Reply::text("Digest Basic in the body only", 401).header("WWW-Authenticate", "Bearer realm=\"x\""));
    Outputs o1;
    EXPECT_EQ(first.ovraGetByHeader("/bearer", &o1.created, &o1.data, &o1.root), 11201u);
    EXPECT_EQ(requestCount(), 1u);
    EXPECT_TRUE(log.contains("Http Authentication mode not supported, retcode: 11201, url : HTTP://127.0.0.1:"));

    // Wrong password: refused again with a page that is not JSON -> 11201, no third exchange.
    dev.clearRequests();
    dev.setAuth(devsim::Auth::DigestMD5, kUser, "other password", true);
    Outputs o2;
    EXPECT_EQ(first.ovraGetByHeader(kDataPath, &o2.created, &o2.data, &o2.root), 11201u);
    EXPECT_EQ(requestCount(), 2u);
    EXPECT_EQ(o2.root, nullptr);
    EXPECT_TRUE(log.contains("Parse response fail, retcode : 11201, url : HTTP://127.0.0.1:"));
    dev.setAuth(devsim::Auth::None, "", "");

    // Refused again with an envelope: the device's status goes through.
    dev.clearRequests();
    dev.route("GET", "/always401",
              devsim::Reply::json(R"({"Response":{"ResponseCode":1,"StatusCode":60003,"Data":{}}})", 401)
                  .header("WWW-Authenticate", "Digest realm=\"r\", nonce=\"n1\", qop=\"auth\""));
    Outputs o3;
    EXPECT_EQ(first.ovraGetByHeader("/always401", &o3.created, &o3.data, &o3.root), 60003u);
    EXPECT_EQ(requestCount(), 2u);
}

// A challenge value no header line carries (a control character) is not
// answered: the exchange fails with 11201 after the one request that drew
// it and leaves the cache as it was; a cached challenge of such a value (or
// the session's user name with one) sends nothing at all.
TEST_F(OvraVerbs, AnAnswerNoHeaderLineCarriesIsNotSent)
{
    ovra_test::LogCapture log;
    const char *const challenges[] = {
        "Digest realm=\"r\x01\", nonce=\"n1\"",
        "Digest realm=\"r\", nonce=\"n\x7f\"",
        "Digest realm=\"r\", nonce=\"n1\", qop=au\x1fth",
    };
    for (const char *pszChallenge : challenges) {
        SCOPED_TRACE(pszChallenge);
        dev.clearRequests();
        dev.route("GET", "/odd", devsim::Reply::text("no", 401).header("WWW-Authenticate", pszChallenge));
        Outputs o;
        EXPECT_EQ(first.ovraGetByHeader("/odd", &o.created, &o.data, &o.root), 11201u);
        EXPECT_EQ(requestCount(), 1u);
        EXPECT_TRUE(cache.read().strNonce.empty());
    }
    EXPECT_TRUE(log.contains("Digest answer cannot be written, retcode: 11201, url : HTTP://127.0.0.1:"));

    OvraDigestChallenge stCached;
    stCached.strNonce = "n\x01";
    stCached.strRealm = "r";
    cache.store(stCached);
    dev.clearRequests();
    Outputs o;
    EXPECT_EQ(first.ovraGetByHeader(kDataPath, &o.created, &o.data, &o.root), 11201u);
    std::unique_ptr<COvraBase::CVerbSteps> pSteps = second.ovraGetByHeaderSteps(kDataPath);
    ASSERT_NE(pSteps, nullptr);
    EXPECT_EQ(pSteps->next(), nullptr);
    EXPECT_EQ(pSteps->result(&o.created, &o.data, &o.root), 11201u);
    stCached.strNonce = "n1";
    cache.store(stCached);
    login.m_strUserName = "admin\r\nX-Injected: 1";
    first.setLoginInfo(login);
    EXPECT_EQ(first.ovraGetByHeader(kDataPath, &o.created, &o.data, &o.root), 11201u);
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(OvraVerbs, OversizedNonceIsCachedCutAndCostsOneMoreExchange)
{
    const std::string nonce(200, 'N');
    dev.route("GET", "/long", [nonce](const devsim::Request &r) {
        if (r.header("Authorization").find("nonce=\"" + nonce + "\"") != std::string::npos) {
            return devsim::Reply::envelope(0, "{}");
        }
        return devsim::Reply::text("no", 401).header("WWW-Authenticate",
                                                      "Digest realm=\"" + std::string(300, 'R') + "\", nonce=\"" + nonce + "\"");
    });
    Outputs a;
    ASSERT_EQ(first.ovraGetByHeader("/long", &a.created, &a.data, &a.root), 0u);
    EXPECT_EQ(cache.read().strNonce.size(), 127u);
    EXPECT_EQ(cache.read().strRealm.size(), 63u);
    dev.clearRequests();
    Outputs b;
    ASSERT_EQ(second.ovraGetByHeader("/long", &b.created, &b.data, &b.root), 0u);
    EXPECT_EQ(requestCount(), 2u);
}

TEST_F(OvraVerbs, DeviceStatusesAndEnvelopeErrors)
{
    ovra_test::LogCapture log;
    dev.route("GET", "/s60068", devsim::Reply::envelope(60068));
    dev.route("GET", "/s11211", devsim::Reply::envelope(11211, R"({"RemainLockTimes":2})"));
    dev.route("POST", "/broken", devsim::Reply::json(R"({"Response":{"StatusCode":0,"Password":"topsecret")"));
    dev.route("GET", "/broken", devsim::Reply::json(R"({"Response":{"StatusCode":0)"));
    dev.route("POST", "/ignore", devsim::Reply::envelope(7, R"({"A":1})"));

    Outputs o1;
    EXPECT_EQ(first.ovraGetByHeader("/s60068", &o1.created, &o1.data, &o1.root), 60068u);
    EXPECT_EQ(o1.root, nullptr);
    Outputs o2;
    EXPECT_EQ(first.ovraGetByHeader("/s11211", &o2.created, &o2.data, &o2.root), 11211u);
    ASSERT_NE(o2.data, nullptr);  // the caller owns the root on the accepted statuses
    uint32_t remain = 0;
    EXPECT_EQ(CJsonFunc::GetUIntByKey(o2.data, "RemainLockTimes", remain), 0u);
    EXPECT_EQ(remain, 2u);
    Outputs o3;
    EXPECT_EQ(first.ovraPostAll("/broken", "{}", &o3.created, &o3.data, &o3.root), 202u);
    Outputs o4;
    EXPECT_EQ(first.ovraGetByHeader("/broken", &o4.created, &o4.data, &o4.root), 202u);
    Outputs o5;
    EXPECT_EQ(first.ovraPostAllIgnoreStatus("/ignore", "{}", &o5.created, &o5.data, &o5.root), 0u);
    EXPECT_NE(o5.data, nullptr);

    std::string text = log.text();
    EXPECT_NE(text.find("(ovraGetByHeader) Parse response fail, retcode : 60068, url : HTTP://127.0.0.1:"),
              std::string::npos);
    EXPECT_NE(text.find("(ovraGetByHeader) Parse response fail, retcode : 202"), std::string::npos);
    EXPECT_NE(text.find("(ovraPostAll)  Parse response fail, retcode : 202"), std::string::npos);  // leading space
    EXPECT_EQ(text.find("topsecret"), std::string::npos);
}

TEST_F(OvraVerbs, TransportFailures)
{
    ovra_test::LogCapture log;
    dev.route("GET", "/slow", devsim::Reply::envelope(0).delay(3000));
    Outputs o1;
    EXPECT_EQ(first.ovraGetByHeaderWithTime("/slow", 1, &o1.created, &o1.data, &o1.root), 114u);
    devsim::Server gone;
    ASSERT_TRUE(gone.start());
    DevLoginInfo closed = login;
    closed.m_udwPort = gone.port();
    gone.stop();
    first.setLoginInfo(closed);
    Outputs o2;
    EXPECT_EQ(first.ovraGetByHeader(kDataPath, &o2.created, &o2.data, &o2.root), 200u);
    EXPECT_TRUE(log.contains("Fail, url : HTTP://127.0.0.1:" + std::to_string(closed.m_udwPort) + kDataPath));
    Outputs o3;
    EXPECT_EQ(first.ovraGetByHeader(nullptr, &o3.created, &o3.data, &o3.root), 102u);
}

TEST_F(OvraVerbs, CredentialsOnlyToTheDevice)
{
    dev.setAuth(devsim::Auth::DigestMD5, kUser, kPass, true);
    const std::string picture(5000, 'P');
    dev.route("GET", "/pic.jpg", devsim::Reply::binary(picture, "image/jpeg"));
    devsim::Server other;
    ASSERT_TRUE(other.start());
    other.setAuth(devsim::Auth::DigestMD5, kUser, kPass, true);
    other.route("GET", "/pic.jpg", devsim::Reply::binary(picture, "image/jpeg"));

    // Fill the cache from the device first, so a pre-emptive line would exist.
    Outputs warm;
    ASSERT_EQ(first.ovraGetByHeader(kDataPath, &warm.created, &warm.data, &warm.root), 0u);

    std::vector<char> buf(8000);
    int32_t received = 0;
    const std::string own = "HTTP://127.0.0.1:" + std::to_string(dev.port()) + "/pic.jpg";
    ASSERT_EQ(first.ovraGetImageDataByHeader(own.c_str(), static_cast<int32_t>(buf.size()), buf.data(), &received), 0u);
    EXPECT_EQ(received, 5000);
    EXPECT_EQ(std::string(buf.data(), 5000), picture);
    devsim::Request req;
    ASSERT_TRUE(dev.lastRequest("/pic.jpg", &req));
    EXPECT_NE(req.header("Authorization").find("uri=\"" + own + "\""), std::string::npos);  // full URL as uri

    const std::string foreign = other.url("/pic.jpg");
    EXPECT_EQ(first.ovraGetImageDataByHeader(foreign.c_str(), static_cast<int32_t>(buf.size()), buf.data(), &received),
              11201u);
    std::string text;
    EXPECT_EQ(first.ovraGetFileByHeader("/pic.jpg", foreign.c_str(), nullptr, text), 11201u);
    for (const devsim::Request &r : other.requests()) {
        EXPECT_FALSE(r.hasHeader("Authorization"));
    }
    EXPECT_EQ(other.requests().size(), 2u);

    // Same host, another port: also another peer.
    DevLoginInfo wrongPort = login;
    wrongPort.m_udwPort = other.port();
    EXPECT_TRUE(COvraBase::isDeviceUrl(wrongPort, foreign));
    EXPECT_FALSE(COvraBase::isDeviceUrl(login, foreign));
    EXPECT_TRUE(COvraBase::isDeviceUrl(login, "http://127.0.0.1:" + std::to_string(dev.port()) + "/x?y"));
    EXPECT_FALSE(COvraBase::isDeviceUrl(login, "http://127.0.0.1.evil:" + std::to_string(dev.port()) + "/"));
    EXPECT_FALSE(COvraBase::isDeviceUrl(login, "http://x@127.0.0.2:" + std::to_string(dev.port()) + "/"));
    DevLoginInfo v6 = login;
    v6.m_strDevIP = "::1";
    v6.m_udwPort = 80;
    EXPECT_TRUE(COvraBase::isDeviceUrl(v6, "http://[::1]/a"));
    EXPECT_EQ(COvraBase::buildUrl(v6, "/a"), "HTTP://[::1]:80/a");
}

TEST_F(OvraVerbs, PictureAndFileDownloads)
{
    dev.setAuth(devsim::Auth::DigestSHA256, kUser, kPass, true);
    const std::string picture(5000, 'Q');
    dev.route("GET", "/snap.jpg", devsim::Reply::binary(picture, "image/jpeg"));
    const std::string url = "HTTP://127.0.0.1:" + std::to_string(dev.port()) + "/snap.jpg";

    std::vector<char> small(1000);
    int32_t received = 0;
    EXPECT_EQ(first.ovraGetImageDataByHeader(url.c_str(), 1000, small.data(), &received), static_cast<uint32_t>(-1));
    EXPECT_EQ(received, 5000);

    char tmpl[] = "/tmp/korval_dl_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string file = std::string(tmpl) + "/snap.jpg";
    std::string text = "untouched";
    EXPECT_EQ(first.ovraGetFileByHeader("/snap.jpg", url.c_str(), file.c_str(), text), 0u);
    EXPECT_EQ(readFile(file), picture);
    EXPECT_EQ(text, "untouched");

    // Without a file name the reply text comes back whole.
    dev.rotateNonce();
    EXPECT_EQ(first.ovraGetFileByHeader("/snap.jpg", url.c_str(), nullptr, text), 0u);
    EXPECT_EQ(text, picture);  // the reply to the resend replaces the challenged one

    // An error page is no file, in either form.
    dev.route("GET", "/gone.tgz", devsim::Reply::text("no such file", 404));
    const std::string gone = "HTTP://127.0.0.1:" + std::to_string(dev.port()) + "/gone.tgz";
    text = "untouched";
    EXPECT_EQ(first.ovraGetFileByHeader("/gone.tgz", gone.c_str(), nullptr, text), static_cast<uint32_t>(-1));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(first.ovraGetFileByHeader("/gone.tgz", gone.c_str(), file.c_str(), text), static_cast<uint32_t>(-1));
    EXPECT_EQ(readFile(file), picture) << "the earlier file stays as it was";

    // Refused again (wrong password): no file, and the failure says so.
    unlink(file.c_str());
    dev.setAuth(devsim::Auth::DigestSHA256, kUser, "changed", true);
    EXPECT_EQ(first.ovraGetFileByHeader("/snap.jpg", url.c_str(), file.c_str(), text), 11201u);
    EXPECT_NE(access(file.c_str(), F_OK), 0);
    EXPECT_EQ(first.ovraGetFileByHeader("/snap.jpg", url.c_str(), nullptr, text), 11201u);
    EXPECT_EQ(text, "untouched");
    std::vector<char> big(8000);
    EXPECT_EQ(first.ovraGetImageDataByHeader(url.c_str(), 8000, big.data(), &received), 11201u);
    rmdir(tmpl);
}

TEST_F(OvraVerbs, HttpWithoutParse)
{
    ovra_test::LogCapture log;
    dev.setAuth(devsim::Auth::DigestMD5, kUser, kPass, false);
    dev.route("*", "/raw", devsim::Reply::text("not json at all"));
    std::string reply = "keep";
    EXPECT_EQ(first.ovraHttpWithoutParse("/raw", 0, "{}", reply), static_cast<uint32_t>(-1));
    EXPECT_EQ(first.ovraHttpWithoutParse("/raw", 5, "{}", reply), static_cast<uint32_t>(-1));
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_TRUE(log.contains("HTTP Method error.udwMethod: 5"));
    EXPECT_EQ(reply, "keep");

    const char *methods[] = {"", "PUT", "POST", "GET", "DELETE"};
    for (uint32_t m = 1; m <= 4; ++m) {
        dev.rotateNonce();
        dev.clearRequests();
        EXPECT_EQ(first.ovraHttpWithoutParse("/raw", m, R"({"B":2})", reply), 0u) << m;
        EXPECT_NE(reply.find("not json at all"), std::string::npos);
        auto reqs = dev.requests();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[1].method, methods[m]);
        EXPECT_TRUE(reqs[1].authenticated);
    }
    devsim::Server gone;
    ASSERT_TRUE(gone.start());
    DevLoginInfo closed = login;
    closed.m_udwPort = gone.port();
    gone.stop();
    first.setLoginInfo(closed);
    EXPECT_EQ(first.ovraHttpWithoutParse("/raw", 3, nullptr, reply), 200u);
    EXPECT_TRUE(log.contains("httpByHeader fail, url : HTTP://127.0.0.1:"));
}

TEST_F(OvraVerbs, WithoutCacheNoCrashAndNoPreemptiveLine)
{
    COvraBase bare;
    bare.setLoginInfo(login);
    dev.setAuth(devsim::Auth::DigestMD5, kUser, kPass, true);
    for (int i = 0; i < 2; ++i) {
        Outputs out;
        EXPECT_EQ(bare.ovraGetByHeader(kDataPath, &out.created, &out.data, &out.root), 0u);
    }
    EXPECT_EQ(requestCount(), 4u);
    EXPECT_EQ(bare.getAddress(), "127.0.0.1");
    EXPECT_EQ(bare.getRealm(), "");
}
