// The simulated device: its Digest check against the curl command-line
// client, nonce handling, routes and the request log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/md5.h"
#include "common/bp/http.h"
#include "devsim.h"

using namespace ns_Velkit;

namespace {

bool haveCurl() { return system("curl --version >/dev/null 2>&1") == 0; }

// Runs the curl client and returns the final HTTP status it saw.
int curlStatus(const std::string &args)
{
    std::string cmd = "curl -s -o /dev/null --max-time 10 -w '%{http_code}' " + args;
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return -1;
    }
    char out[16] = {0};
    size_t n = fread(out, 1, sizeof(out) - 1, p);
    pclose(p);
    out[n] = '\0';
    return atoi(out);
}

std::string md5(const std::string &text)
{
    char out[33];
    MD5_HexString(text.data(), static_cast<uint32_t>(text.size()), out);
    return out;
}

// A Digest MD5 line with qop=auth for GET uri, as a pre-emptive client sends it.
std::string digestLine(const std::string &nonce, const std::string &uri, const std::string &password)
{
    std::string ha1 = md5("admin:devsim:" + password);
    std::string ha2 = md5("GET:" + uri);
    std::string response = md5(ha1 + ":" + nonce + ":00000001:0a4f113b:auth:" + ha2);
    return "Authorization: Digest username=\"admin\", realm=\"devsim\", nonce=\"" + nonce + "\", uri=\"" + uri +
           "\", response=\"" + response + "\", qop=auth, nc=00000001, cnonce=\"0a4f113b\"";
}

class DevsimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.start()); }
    devsim::Server sim;
};

}  // namespace

TEST_F(DevsimTest, CurlClientAuthenticatesWithEveryScheme)
{
    if (!haveCurl()) {
        GTEST_SKIP() << "the curl package is not installed";
    }
    sim.route("GET", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::envelope(0));
    const std::string url = "'" + sim.url("/OVRA/V1.0/System/DeviceInfo?x=1") + "'";
    struct Case {
        devsim::Auth mode;
        bool qop;
        const char *flag;
    };
    const Case cases[] = {
        {devsim::Auth::DigestMD5, true, "--digest"},     {devsim::Auth::DigestMD5, false, "--digest"},
        {devsim::Auth::DigestSHA256, true, "--digest"},  {devsim::Auth::DigestSHA256, false, "--digest"},
        {devsim::Auth::Basic, false, "--basic"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.qop);
        sim.setAuth(c.mode, "admin", "pa:ss word", c.qop);
        sim.clearRequests();
        EXPECT_EQ(curlStatus(std::string(c.flag) + " -u 'admin:pa:ss word' " + url), 200);
        auto log = sim.requests();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(log.back().authenticated);
        EXPECT_EQ(log.back().query, "x=1");
        EXPECT_EQ(curlStatus(std::string(c.flag) + " -u admin:wrong " + url), 401);
    }
}

TEST_F(DevsimTest, CachedNonceIsAcceptedAgainUntilRotatedOrExpired)
{
    sim.setAuth(devsim::Auth::DigestMD5, "admin", "pw");
    sim.route("GET", "/a", devsim::Reply::text("ok"));
    std::string result;
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/a").c_str(), "", result), 0);
    EXPECT_EQ(result.rfind("WWW-Authenticate: Digest realm=\"devsim\", qop=\"auth\", nonce=\"", 0), 0u) << result;
    const std::string nonce = sim.nonce();
    // The same nonce with nc=00000001 on every request, as a pre-emptive client does.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/a").c_str(), digestLine(nonce, "/a", "pw").c_str(), result), 0);
        EXPECT_EQ(result, "ok");
    }
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/a").c_str(), digestLine(nonce, "/a", "bad").c_str(), result), 0);
    EXPECT_NE(result.find("WWW-Authenticate:"), std::string::npos);
    EXPECT_EQ(result.find("stale"), std::string::npos);

    sim.rotateNonce();
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/a").c_str(), digestLine(nonce, "/a", "pw").c_str(), result), 0);
    EXPECT_NE(result.find("stale=true"), std::string::npos) << result;
    EXPECT_NE(result.find(sim.nonce()), std::string::npos);

    const std::string second = sim.nonce();
    sim.expireNonce();
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/a").c_str(), digestLine(second, "/a", "pw").c_str(), result), 0);
    EXPECT_NE(result.find("stale=true"), std::string::npos);
    EXPECT_NE(sim.nonce(), second);
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/a").c_str(), digestLine(sim.nonce(), "/a", "pw").c_str(), result), 0);
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(sim.challengeCount(), 4u);
}

TEST_F(DevsimTest, RoutesQueueRepliesAndLogRequests)
{
    sim.route("PUT", "/OVRA/V1.0/Seq", devsim::Reply::envelope(0, "{\"n\":1}"));
    sim.route("PUT", "/OVRA/V1.0/Seq", devsim::Reply::envelope(11201));
    sim.route("*", "/OVRA/V1.0/Any/*", devsim::Reply::text("glob"));
    sim.route("GET", "/calc", [](const devsim::Request &r) { return devsim::Reply::text("q=" + r.query); });
    std::string result;
    ASSERT_EQ(CHttp::httpPutAll(sim.url("/OVRA/V1.0/Seq").c_str(), "", "{\"in\":1}", result), 0);
    EXPECT_NE(result.find("\"Data\":{\"n\":1}"), std::string::npos);
    for (int i = 0; i < 2; ++i) {  // the last reply stays
        ASSERT_EQ(CHttp::httpPutAll(sim.url("/OVRA/V1.0/Seq").c_str(), "", "{}", result), 0);
        EXPECT_NE(result.find("\"StatusCode\":11201"), std::string::npos);
    }
    ASSERT_EQ(CHttp::httpDeleteAll(sim.url("/OVRA/V1.0/Any/7/x").c_str(), "", "{}", result), 0);
    EXPECT_EQ(result, "glob");
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/calc?a=b").c_str(), "", result), 0);
    EXPECT_EQ(result, "q=a=b");
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/nothing").c_str(), "", result), 0);
    EXPECT_NE(result.find("no route"), std::string::npos);

    auto log = sim.requests();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].method, "PUT");
    EXPECT_EQ(log[0].body, "{\"in\":1}");
    devsim::Request r;
    ASSERT_TRUE(sim.lastRequest("/calc", &r));
    EXPECT_EQ(r.target, "/calc?a=b");
    EXPECT_FALSE(sim.lastRequest("/never", nullptr));
    sim.clearRequests();
    EXPECT_TRUE(sim.requests().empty());
}

TEST_F(DevsimTest, StoreKeepsOneValuePerPathAndAnswersItBack)
{
    devsim::SettingsStore values = sim.store("/OVRA/V1.0/Chn/*/Motion", "{\"Enable\":false}");
    std::string result;
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/OVRA/V1.0/Chn/1/Motion").c_str(), "", result), 0);
    EXPECT_NE(result.find("\"Data\":{\"Enable\":false}"), std::string::npos) << result;
    ASSERT_EQ(CHttp::httpPutAll(sim.url("/OVRA/V1.0/Chn/1/Motion").c_str(), "", "{\"Enable\":true}", result), 0);
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/OVRA/V1.0/Chn/1/Motion").c_str(), "", result), 0);
    EXPECT_NE(result.find("\"Data\":{\"Enable\":true}"), std::string::npos) << result;
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/OVRA/V1.0/Chn/2/Motion").c_str(), "", result), 0);
    EXPECT_NE(result.find("\"Data\":{\"Enable\":false}"), std::string::npos) << result;
    EXPECT_EQ(values.stored("/OVRA/V1.0/Chn/1/Motion"), "{\"Enable\":true}");
    EXPECT_EQ(values.stored("/OVRA/V1.0/Chn/2/Motion"), "");
}

// A frozen device takes the connection and never answers; thawed, it
// answers again.
TEST_F(DevsimTest, FrozenServerAnswersNothingUntilThawed)
{
    sim.route("GET", "/ping", devsim::Reply::text("pong"));
    const std::string request = "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    sim.freeze(true);
    std::string reply;
    EXPECT_TRUE(devsim::sendRaw("127.0.0.1", sim.port(), request, &reply, 300));
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(sim.requests().empty());

    sim.freeze(false);
    EXPECT_TRUE(devsim::sendRaw("127.0.0.1", sim.port(), request, &reply, 10000));
    EXPECT_NE(reply.find("pong"), std::string::npos);
}

// A device that lost what it held while it hung: the held request is never
// taken, the next one is.
TEST_F(DevsimTest, ThawedWithItsHeldConnectionsDroppedItNeverTakesThem)
{
    sim.route("GET", "/ping", devsim::Reply::text("pong"));
    const std::string request = "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    sim.freeze(true);
    std::string reply = "x";
    std::thread held([&] { EXPECT_TRUE(devsim::sendRaw("127.0.0.1", sim.port(), request, &reply, 10000)); });
    while (sim.heldConnections() < 1) {
        std::this_thread::yield();
    }
    sim.freeze(false, true);
    held.join();
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(sim.requests().empty());
    EXPECT_TRUE(devsim::sendRaw("127.0.0.1", sim.port(), request, &reply, 10000));
    EXPECT_NE(reply.find("pong"), std::string::npos);
    EXPECT_EQ(sim.requests().size(), 1u);
}

// A second simulated device with an address of its own on the loopback.
TEST(Devsim, ListensOnTheLoopbackAddressItIsGiven)
{
    devsim::Server other;
    ASSERT_TRUE(other.start(0, "127.0.0.2"));
    other.route("GET", "/ping", devsim::Reply::text("pong"));
    EXPECT_EQ(other.address(), "127.0.0.2");
    EXPECT_EQ(other.url("/ping"), "http://127.0.0.2:" + std::to_string(other.port()) + "/ping");
    std::string reply;
    EXPECT_TRUE(devsim::sendRaw("127.0.0.2", other.port(), "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n", &reply,
                                10000));
    EXPECT_NE(reply.find("pong"), std::string::npos);
}
