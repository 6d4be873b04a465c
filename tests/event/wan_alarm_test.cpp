// The alarm subscription over the kept connection: the requests and their
// answered challenges on one socket, what each failure leaves, the routing
// of pushed messages to the handler words, the whole road from a device in
// long-connection mode to the application's callback, and what a flood of
// pushes held for a busy callback, or a push that trickles in, costs.
#include <cjson/cJSON.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "devsim.h"
#include "event_fixture.h"
#include "request/area_fixture.h"
#include "request/ovra_device.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/smart_bridges.h"
#include "src/event/smart_dispatch.h"
#include "src/ovra/media/WanAlarm.h"
#include "support/ovra_login_record.h"

namespace {

using namespace ns_Velkit;

constexpr const char *kSub = "/OVRA/V1.0/System/Event/Subscription";
constexpr const char *kPerm = "/OVRA/V1.0/System/Event/Subscription/Permanent";
constexpr const char *kAlarmPath = "/OVRA/V1.0/System/Event/Notification/Alarm";

OvraSubscribeInfo subInfo(uint32_t udwType, uint32_t udwImagePushMode)
{
    OvraSubscribeInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwSubscribeType = udwType;
    st.udwImagePushMode = udwImagePushMode;
    return st;
}

void clearWanWords()
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(WanPushWord::Count); ++i) {
        CWanAlarm::setPushHandler(static_cast<WanPushWord>(i), nullptr);
    }
}

// ---- the operations against devsim's HTTP server --------------------------------------------------------------------

class WanArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        wan.setDigestCache(&cache);
        wan.setLoginInfo(login);
        dev.route("POST", kSub, devsim::Reply::envelope(0, "{\"ID\":101}"));
        dev.route("POST", kPerm, devsim::Reply::envelope(0, "{\"ID\":101}"));
        dev.route("*", "/OVRA/V1.0/System/Event/Subscription/*", devsim::Reply::envelope(0, "{}"));
    }
    // "METHOD target body" of every request, the connection it came on
    // ("#n") and whether it passed the check ("ok" or "401").
    std::string seen()
    {
        std::string out;
        for (const devsim::Request &r : dev.requests()) {
            out += (out.empty() ? "" : "; ") + r.method + " " + r.target + " " + ovra_test::compactJson(r.body) + " #" +
                   std::to_string(r.connection) + (r.authenticated ? " ok" : " 401");
        }
        return out;
    }
    // "METHOD target body" of the requests that passed the check.
    std::string sentAccepted()
    {
        std::string out;
        for (const devsim::Request &r : dev.requests()) {
            if (r.authenticated) {
                out += (out.empty() ? "" : "; ") + r.method + " " + r.target + " " + ovra_test::compactJson(r.body);
            }
        }
        return out;
    }
    bool noConnectionLeft()
    {
        return library_test::eventually([this] { return dev.keptConnections().empty(); }, 10);
    }
    CWanAlarm wan;
};

TEST_F(WanArea, ChallengeAnsweredAndEverythingAfterOnTheSameConnection)
{
    uint32_t udwID = 0;
    ASSERT_EQ(wan.subscribeWan(subInfo(15, 255), kWanSubDuration, udwID), 0u);
    EXPECT_EQ(udwID, 101u);
    const std::string kBody = "{\"AddressType\":0,\"Duration\":600,\"Type\":15,\"ImagePushMode\":255}";
    // 401, then 200, on the one socket.
    EXPECT_EQ(seen(), std::string("POST ") + kSub + " " + kBody + " #1 401; POST " + kSub + " " + kBody + " #1 ok");
    devsim::Request first = dev.requests()[0];
    EXPECT_EQ(first.header("Connection"), "keep-alive");
    EXPECT_EQ(first.header("Host"), "127.0.0.1");
    EXPECT_FALSE(first.hasHeader("Authorization"));
    EXPECT_EQ(dev.keptConnections(), std::vector<uint32_t>{1});

    // The challenge is kept: renewal and cancel answer it at once.
    dev.clearRequests();
    ASSERT_EQ(wan.reNewWan(kWanSubDuration, 101), 0u);
    ASSERT_EQ(wan.unSubscribeWan(kWanSubDuration, 101), 0u);
    EXPECT_EQ(seen(), std::string("PUT ") + kSub + "/101 {\"Duration\":600} #1 ok; DELETE " + kSub + "/101 {} #1 ok");
    EXPECT_TRUE(noConnectionLeft());
    EXPECT_FALSE(wan.connections().isRegistered((1ull << 32) | 101));
}

TEST_F(WanArea, BodiesAndPathsOfEachKind)
{
    struct Case {
        const char *name;
        uint32_t kind;
        OvraSubscribeInfo info;
        std::string subscribe, renew, cancel;
    };
    const Case kCases[] = {
        {"timed without push mode", kWanSubDuration, subInfo(5, 0),
         std::string("POST ") + kSub + " {\"AddressType\":0,\"Duration\":600,\"Type\":5}",
         std::string("PUT ") + kSub + "/101 {\"Duration\":600}", std::string("DELETE ") + kSub + "/101 {}"},
        {"timed with push mode", kWanSubDuration, subInfo(5, 2),
         std::string("POST ") + kSub + " {\"AddressType\":0,\"Duration\":600,\"Type\":5,\"ImagePushMode\":2}",
         std::string("PUT ") + kSub + "/101 {\"Duration\":600}", std::string("DELETE ") + kSub + "/101 {}"},
        {"permanent", kWanSubPermanent, subInfo(7, 255), std::string("POST ") + kPerm + " {\"Type\":7}",
         std::string("PUT ") + kPerm + " {\"ID\":101}", std::string("DELETE ") + kPerm + " {\"ID\":101}"},
    };
    for (const Case &c : kCases) {
        uint32_t udwID = 0;
        ASSERT_EQ(wan.subscribeWan(c.info, c.kind, udwID), 0u) << c.name;
        ASSERT_EQ(wan.reNewWan(c.kind, udwID), 0u) << c.name;
        ASSERT_EQ(wan.unSubscribeWan(c.kind, udwID), 0u) << c.name;
        EXPECT_EQ(sentAccepted(), c.subscribe + "; " + c.renew + "; " + c.cancel) << c.name;
        dev.clearRequests();
    }
}

TEST_F(WanArea, BasicChallengeAnswered)
{
    dev.setAuth(devsim::Auth::Basic, ovra_test::kAreaUser, ovra_test::kAreaPass);
    uint32_t udwID = 0;
    ASSERT_EQ(wan.subscribeWan(subInfo(15, 0), kWanSubPermanent, udwID), 0u);
    std::vector<devsim::Request> requests = dev.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_FALSE(requests[0].authenticated);
    EXPECT_TRUE(requests[1].authenticated);
    EXPECT_EQ(requests[1].header("Authorization").substr(0, 6), "Basic ");
}

TEST_F(WanArea, FailedSubscriptionLeavesNoConnection)
{
    struct Case {
        const char *name;
        devsim::Reply answer;
        uint32_t result;
    };
    const Case kCases[] = {
        // 3 carries Data and is still a failure.
        {"status 3", devsim::Reply::envelope(3, "{\"ID\":101}"), 3},
        {"device status", devsim::Reply::envelope(60001, "{}"), 60001},
        {"no ID", devsim::Reply::envelope(0, "{\"Reference\":\"r\"}"), static_cast<uint32_t>(-1)},
        {"no JSON", devsim::Reply::text("busy"), static_cast<uint32_t>(-1)},
        {"no Response", devsim::Reply::json("{\"Data\":{\"ID\":1}}"), static_cast<uint32_t>(-1)},
        {"no Data", devsim::Reply::json("{\"Response\":{\"StatusCode\":0}}"), static_cast<uint32_t>(-1)},
        {"unknown scheme", devsim::Reply::text("no", 401).header("WWW-Authenticate", "Negotiate abc"), 11201},
        {"refused again", devsim::Reply::text("no", 401).header("WWW-Authenticate", "Digest realm=\"x\", nonce=\"n\""),
         11201},
    };
    for (const Case &c : kCases) {
        dev.clearRoutes();
        dev.route("POST", kSub, c.answer);
        uint32_t udwID = 77;
        EXPECT_EQ(wan.subscribeWan(subInfo(15, 0), kWanSubDuration, udwID), c.result) << c.name;
        EXPECT_EQ(udwID, 77u) << c.name;
        EXPECT_TRUE(noConnectionLeft()) << c.name;
    }
    // Nobody listening.
    login.m_udwPort = 1;
    wan.setLoginInfo(login);
    uint32_t udwID = 77;
    EXPECT_EQ(wan.subscribeWan(subInfo(15, 0), kWanSubDuration, udwID), static_cast<uint32_t>(-1));
}

TEST_F(WanArea, RenewalAndCancelAfterTheDeviceDroppedTheConnection)
{
    uint32_t udwID = 0;
    ASSERT_EQ(wan.subscribeWan(subInfo(15, 0), kWanSubDuration, udwID), 0u);
    ASSERT_TRUE(dev.dropConnection(1));
    ASSERT_TRUE(library_test::eventually([&] { return !wan.connections().isRegistered((1ull << 32) | udwID); }, 10));
    dev.clearRequests();
    EXPECT_EQ(wan.reNewWan(kWanSubDuration, udwID), static_cast<uint32_t>(-1));
    EXPECT_EQ(wan.unSubscribeWan(kWanSubDuration, udwID), static_cast<uint32_t>(-1));
    EXPECT_EQ(seen(), "");
}

TEST_F(WanArea, RefusedCancelKeepsTheConnection)
{
    uint32_t udwID = 0;
    ASSERT_EQ(wan.subscribeWan(subInfo(15, 0), kWanSubDuration, udwID), 0u);
    dev.clearRoutes();
    dev.route("DELETE", std::string(kSub) + "/101", devsim::Reply::envelope(60009, "{}"));
    EXPECT_EQ(wan.unSubscribeWan(kWanSubDuration, udwID), 60009u);
    EXPECT_EQ(dev.keptConnections().size(), 1u);
    dev.clearRoutes();
    dev.route("DELETE", std::string(kSub) + "/101", devsim::Reply::envelope(0, "{}"));
    EXPECT_EQ(wan.unSubscribeWan(kWanSubDuration, udwID), 0u);
    EXPECT_TRUE(noConnectionLeft());
}

TEST_F(WanArea, SmartSubscriptionOverItsOwnConnection)
{
    const std::string kSmart = "/OVRA/V1.0/Channels/3/Smart/Subscription";
    dev.route("POST", kSmart, devsim::Reply::envelope(0, "{\"ID\":55,\"CurrrntTime\":1000,\"EndTime\":1600}"));
    dev.route("*", kSmart + "/55", devsim::Reply::envelope(0, "{}"));
    login.m_strLocalIP = "127.0.0.1";
    wan.setLoginInfo(login);
    uint32_t audwTypes[] = {7, 9};
    SubscribeInfo stTypes = {2, audwTypes};
    SmartInfo stSmart = {3, 0, 0, 0, 0};
    ASSERT_EQ(wan.subscribeWanSmart(stTypes, stSmart), 0u);
    EXPECT_EQ(stSmart.udwSubscribeID, 55u);
    EXPECT_EQ(stSmart.udwCurrentTime, 1000u);
    EXPECT_EQ(stSmart.udwEndTime, 1600u);
    ASSERT_EQ(wan.reNewWanSmart(stSmart), 0u);
    ASSERT_EQ(wan.unSubscribeWanSmart(stSmart), 0u);
    const std::string kPort = std::to_string(CAlarmServerThreadOVRA_Old::getPort());
    EXPECT_EQ(sentAccepted(), "POST " + kSmart + " {\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":" + kPort +
                                  ",\"Duration\":600,\"Num\":2,\"SmartTypeList\":[7,9]}; PUT " + kSmart +
                                  "/55 {\"Duration\":600}; DELETE " + kSmart + "/55  ");
    std::vector<devsim::Request> requests = dev.requests();
    ASSERT_FALSE(requests.empty());
    for (const devsim::Request &r : requests) {
        EXPECT_EQ(r.connection, requests[0].connection) << r.method;
    }
    EXPECT_EQ(requests.back().body, " ");  // one space, announced as 1 byte
    EXPECT_TRUE(noConnectionLeft());

    // A refusal leaves the record as it was and no connection open.
    dev.clearRoutes();
    dev.route("POST", kSmart, devsim::Reply::envelope(60001, "{}"));
    SmartInfo stRefused = {3, 0, 0, 0, 0};
    EXPECT_EQ(wan.subscribeWanSmart(stTypes, stRefused), 60001u);
    EXPECT_EQ(stRefused.udwSubscribeID, 0u);
    EXPECT_TRUE(noConnectionLeft());
    // Alarm and smart IDs name different connections.
    EXPECT_EQ(wan.reNewWanSmart(stSmart), static_cast<uint32_t>(-1));
}

// ---- the handler words ----------------------------------------------------------------------------------------------

std::vector<std::string> *g_pCalls = nullptr;

template <int N>
void recorder(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    EXPECT_NE(std::strstr(pszBuf, "POST "), nullptr);
    g_pCalls->push_back(std::to_string(N) + "@" + pszIP + ":" + std::to_string(udwPort));
}

class WanRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearWanWords();
        g_pCalls = &calls;
        DevLoginInfo st;
        st.m_strDevIP = "10.0.0.9";
        st.m_udwPort = 8088;
        wan.setLoginInfo(st);
    }
    void TearDown() override
    {
        clearWanWords();
        g_pCalls = nullptr;
    }
    // The handlers each word called for a push to the path, in order.
    std::vector<std::string> route(const std::string &path)
    {
        calls.clear();
        CWanAlarm::wanAlarmRecvCallBack(devsim::OvraDevice::pushRequest(path, "{}"), &wan);
        return calls;
    }
    void installAll()
    {
        CWanAlarm::setPushHandler(WanPushWord::V2, &recorder<1>);
        CWanAlarm::setPushHandler(WanPushWord::V30, &recorder<2>);
        CWanAlarm::setPushHandler(WanPushWord::Struct, &recorder<3>);
        CWanAlarm::setPushHandler(WanPushWord::PeopleCount, &recorder<4>);
        CWanAlarm::setPushHandler(WanPushWord::Pic, &recorder<5>);
        CWanAlarm::setPushHandler(WanPushWord::ConflagrationV30, &recorder<6>);
        CWanAlarm::setPushHandler(WanPushWord::Smoke, &recorder<7>);
        CWanAlarm::setPushHandler(WanPushWord::Temperature, &recorder<8>);
        CWanAlarm::setPushHandler(WanPushWord::ResChange, &recorder<9>);
    }
    std::vector<std::string> calls;
    CWanAlarm wan;
};

TEST_F(WanRouting, EachWordHearsItsPaths)
{
    EXPECT_TRUE(route(kAlarmPath).empty());  // nothing installed
    installAll();
    const std::string kAt = "@10.0.0.9:8088";
    struct Case {
        const char *path;
        std::vector<int> words;
    };
    const Case kCases[] = {
        {kAlarmPath, {1, 2}},
        {"/OVRA/V1.0/System/Event/Notification/Structure", {1, 2, 3}},
        {"/OVRA/V1.0/System/Event/Notification/CrowdDensityData", {1, 2, 4}},
        {"/OVRA/V1.0/System/Event/Notification/Loitering", {1, 2, 5}},
        // Both the picture and the smoking word.
        {"/OVRA/V1.0/System/Event/Notification/SmokingDetection", {1, 2, 5, 7}},
        // Its path holds the fire path.
        {"/OVRA/V1.0/System/Event/Notification/ConflagrationAlarm", {1, 2, 6}},
        {"/OVRA/V1.0/System/Event/Notification/TemperatureDetection", {1, 2, 8}},
        {"/OVRA/V1.0/System/Event/Notification/ResChange", {1, 2, 9}},
    };
    for (const Case &c : kCases) {
        std::vector<std::string> expected;
        for (int w : c.words) {
            expected.push_back(std::to_string(w) + kAt);
        }
        EXPECT_EQ(route(c.path), expected) << c.path;
    }
}

TEST_F(WanRouting, OneHandlerInTwoWordsHearsAMessageOnce)
{
    CWanAlarm::setPushHandler(WanPushWord::ResChange, &recorder<1>);
    EXPECT_EQ(route("/OVRA/V1.0/System/Event/Notification/ResChange"), std::vector<std::string>{"1@10.0.0.9:8088"});
    EXPECT_TRUE(route(kAlarmPath).empty());
    CWanAlarm::setPushHandler(WanPushWord::V2, &recorder<1>);
    EXPECT_EQ(route("/OVRA/V1.0/System/Event/Notification/ResChange"), std::vector<std::string>{"1@10.0.0.9:8088"});
}

// ---- the whole road -------------------------------------------------------------------------------------------------

using event_test::Collector;
using event_test::Seen;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Wan-pw1";
constexpr const char *kOutside = "198.51.100.20";  // the device sees another address: long connection

Collector *g_pSeen = nullptr;

// A session, as a recorder, on the device the server plays.
LPVOID loginRecorder(const devsim::Server &server)
{
    DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(server.port(), kUser, kPassword);
    stRecord.udwDevType = 101;
    LoginLockInfo stLock{};
    return KORVAL_Login_V30(&stRecord, &stLock);
}

void KORVAL_STDCALL onEx(LPVOID lpUserID, OvraAlarmInfo *pst, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "Ex", pst->udwAlarmType, pst->dwChannelID, pst->szDeviceID, 0, nullptr});
}

void KORVAL_STDCALL onV30(LPVOID lpUserID, AlarmInfoV30 *pst, LPVOID, UINT32, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "V30", pst->udwAlarmType, pst->dwChannelID, pst->szAlarmSrcName, 0, nullptr});
}

void KORVAL_STDCALL onResChange(LPVOID lpUserID, LPVOID pstInfo, LPVOID lpUserData)
{
    auto *pst = static_cast<OvraResChangeInfo *>(pstInfo);
    g_pSeen->add({lpUserID, lpUserData, "ResChange", pst->udwAction, 0, pst->szReference, pst->udwNum, nullptr});
}

class WanRoad : public event_test::EventTest {
protected:
    void SetUp() override
    {
        clearWanWords();
        EventTest::SetUp();
        g_pSeen = &m_seen;
        m_device.setCredentials(kUser, kPassword);
        m_device.setNatOutAddress(kOutside);
        ASSERT_TRUE(m_server.start());
        lpUserID = loginRecorder(m_server);
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        // The keep-alive cycle renews the subscriptions too: none comes
        // while a test renews and counts them itself.
        ASSERT_TRUE(library_test::outOfKeepAlive(lpUserID));
        UINT32 udwMode = 0;
        ASSERT_TRUE(KORVAL_GetClientNatMode(lpUserID, &udwMode));
        ASSERT_EQ(udwMode, 1u);
    }
    void TearDown() override
    {
        EventTest::TearDown();
        clearWanWords();
        g_pSeen = nullptr;
    }
    CNetOVRA &ovra() { return *static_cast<CNetOVRA *>(lpUserID); }
    // The requests of the subscription's road: a keep-alive may come
    // meanwhile, on a kept connection of its own.
    std::vector<devsim::Request> subscriptionRequests()
    {
        std::vector<devsim::Request> out;
        for (const devsim::Request &r : m_server.requests()) {
            if (r.path != "/OVRA/V1.0/System/Security/KeepAlive") {
                out.push_back(r);
            }
        }
        return out;
    }
    devsim::Request lastSubscriptionRequest()
    {
        std::vector<devsim::Request> requests = subscriptionRequests();
        return requests.empty() ? devsim::Request{} : requests.back();
    }

    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
    Collector m_seen;
    LPVOID lpUserID = nullptr;
};

TEST_F(WanRoad, PushesOnTheConnectionReachTheCallbackUntilUnsubscribed)
{
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, &iUser));
    std::vector<devsim::OvraSubscription> subs = m_device.subscriptions();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_NE(subs[0].connection, 0u);
    EXPECT_EQ(subs[0].body.find("IPAddress"), std::string::npos);  // the connection is the address

    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    Seen seen = m_seen.seen()[0];
    EXPECT_EQ(seen.lpUserID, lpUserID);
    EXPECT_EQ(seen.lpUserData, &iUser);
    EXPECT_EQ(seen.form, "Ex");
    EXPECT_EQ(seen.udwAlarmType, 1u);
    EXPECT_EQ(seen.text, "DS-NVR-0001");

    // Renewed over the same connection.
    m_server.clearRequests();
    EXPECT_EQ(ovra().reNewOvraAlarm(), 0u);
    std::vector<devsim::Request> renewals = subscriptionRequests();
    ASSERT_EQ(renewals.size(), 1u);
    EXPECT_EQ(renewals[0].connection, subs[0].connection);
    EXPECT_EQ(m_device.subscriptions()[0].renewals, 1u);

    // Cancelled over it, and the connection goes.
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, nullptr, nullptr));
    const devsim::Request cancel = lastSubscriptionRequest();
    EXPECT_EQ(cancel.method, "DELETE");
    EXPECT_EQ(cancel.connection, subs[0].connection);
    EXPECT_TRUE(m_device.subscriptions().empty());
    EXPECT_TRUE(library_test::eventually([this] { return m_server.keptConnections().empty(); }, 10));
}

TEST_F(WanRoad, V30AndResourceChangePushes)
{
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onV30, &iUser));
    ASSERT_TRUE(KORVAL_SetResChangeEventCallBack(lpUserID, onResChange, &iUser));
    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].form, "V30");
    EXPECT_EQ(m_seen.seen()[0].text, "Entrance");
    ASSERT_EQ(m_device.pushAlarm("/OVRA/V1.0/System/Event/Notification/ResChange",
                                 "{\"Reference\":\"wan-101\",\"Action\":1,\"Num\":1,"
                                 "\"ResInfos\":[{\"ResType\":1,\"ResID\":11}]}"),
              1u);
    auto resChanges = [this] {
        std::vector<Seen> out;
        for (const Seen &s : m_seen.seen()) {
            if (s.form == "ResChange") {
                out.push_back(s);
            }
        }
        return out;
    };
    ASSERT_TRUE(library_test::eventually([&] { return !resChanges().empty(); }, 20));
    EXPECT_EQ(resChanges()[0].text, "wan-101");
    EXPECT_EQ(resChanges()[0].udwObjects, 1u);
    // Delivered once, though both the general and the resource-change word
    // hold the handler.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(resChanges().size(), 1u);
}

void KORVAL_STDCALL onSmoke(LPVOID lpUserID, SmokeAlarmInfo *pst, LPVOID lpUserData)
{
    g_pSeen->add({lpUserID, lpUserData, "Smoke", 0, 0, pst->stHead.szReference, 0, nullptr});
}

TEST_F(WanRoad, SmartPushesComeDownTheSmartSubscriptionsConnection)
{
    int iUser = 0;
    CVudAdaice &device = *static_cast<CVudAdaice *>(lpUserID);
    ASSERT_EQ(setSmartAlarmCallBack(device, SmartAlarmKind::Smoke, reinterpret_cast<KvCallback>(&onSmoke), &iUser),
              0u);
    uint32_t audwTypes[] = {1};
    SubscribeInfo stTypes = {1, audwTypes};
    SmartInfo stSmart = {1, 0, 0, 0, 0};
    ASSERT_EQ(device.subscribeSmart(&stTypes, &stSmart), 0u);
    EXPECT_EQ(stSmart.udwConnectionKind, 1u);
    std::vector<devsim::OvraSubscription> subs = m_device.subscriptions();
    ASSERT_EQ(subs.size(), 1u);
    ASSERT_NE(subs[0].connection, 0u);

    ASSERT_EQ(m_device.pushSmart("/OVRA/V1.0/System/Event/Notification/SmokingDetection",
                                 "{\"Reference\":\"wan-smoke\",\"SmokingDetection\":{\"ChannelNum\":0}}"),
              1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].form, "Smoke");
    EXPECT_EQ(m_seen.seen()[0].text, "wan-smoke");
    EXPECT_EQ(m_seen.seen()[0].lpUserID, lpUserID);
    EXPECT_EQ(m_seen.seen()[0].lpUserData, &iUser);

    // Renewed and cancelled over that connection (a keep-alive may come
    // meanwhile on a connection of its own).
    m_server.clearRequests();
    EXPECT_EQ(ovra().reNewSubscribeSmart(), 0u);
    ASSERT_EQ(device.unSubscribeSmart(&stSmart), 0u);
    for (const devsim::Request &r : subscriptionRequests()) {
        EXPECT_EQ(r.connection, subs[0].connection) << r.method << " " << r.path;
    }
    EXPECT_TRUE(m_device.subscriptions().empty());
    EXPECT_TRUE(library_test::eventually([this] { return m_server.keptConnections().empty(); }, 10));
}

TEST_F(WanRoad, DroppedConnectionIsMadeAnewByTheRenewals)
{
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, nullptr));
    ASSERT_EQ(m_device.dropLongConnections(), 1u);
    EXPECT_EQ(m_device.pushAlarm(), 0u);
    // Renewals find no connection; the third failure subscribes again over a
    // new one.
    m_server.clearRequests();
    EXPECT_NE(ovra().reNewOvraAlarm(), 0u);
    EXPECT_NE(ovra().reNewOvraAlarm(), 0u);
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(ovra().reNewOvraAlarm(), 0u);
    std::vector<devsim::OvraSubscription> subs = m_device.subscriptions();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].id, 102u);
    EXPECT_EQ(m_server.keptConnections(), std::vector<uint32_t>{subs[0].connection});

    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(1));
    EXPECT_EQ(m_seen.seen()[0].lpUserID, lpUserID);
}

// The device no longer knows the subscription: renewals and the cancel are
// refused, and the replacement leaves only its own connection open.
TEST_F(WanRoad, ReplacementClosesTheOldConnectionThoughItsCancelWasRefused)
{
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, nullptr));
    const uint32_t udwOld = m_device.subscriptions()[0].connection;
    const std::string kOld = std::string(kSub) + "/101";
    m_device.refuse("PUT", kOld, 60009);
    m_device.refuse("DELETE", kOld, 60009);
    for (int i = 0; i < 3; ++i) {
        (void)ovra().reNewOvraAlarm();
    }
    ASSERT_EQ(lastSubscriptionRequest().method, "POST");
    ASSERT_TRUE(library_test::eventually(
        [&] { return m_server.keptConnections().size() == 1 && m_server.keptConnections()[0] != udwOld; }, 10));
    EXPECT_EQ(m_device.pushAlarm(), 1u);  // the new subscription's connection only
    ASSERT_TRUE(m_seen.waitFor(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_seen.count(), 1u);
}

// ---- what pushes cost -----------------------------------------------------------------------------------------------

// The application's alarm callback, held inside its first call until the
// gate opens; it counts every call.
struct BusyCallback {
    std::mutex mutex;
    std::condition_variable cv;
    bool bOpen = true;
    uint32_t udwCalls = 0;

    void enter()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++udwCalls;
        cv.notify_all();
        cv.wait(lock, [this] { return bOpen; });
    }
    void set(bool bIsOpen)
    {
        std::lock_guard<std::mutex> lock(mutex);
        bOpen = bIsOpen;
        cv.notify_all();
    }
    bool waitCalls(uint32_t udwCalls_)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(30), [&] { return udwCalls >= udwCalls_; });
    }
    uint32_t calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return udwCalls;
    }
};

// Lives as long as the process: a report thread may still wait in it.
BusyCallback g_busy;

void KORVAL_STDCALL onBusyV2(LPVOID, OvraAlarmInfo, LPVOID)
{
    g_busy.enter();
}

void KORVAL_STDCALL onBusyV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID)
{
    g_busy.enter();
}

// Opens the gate when the test ends, however it ends.
struct OpenAtEnd {
    ~OpenAtEnd() { g_busy.set(true); }
};

// The bytes every report queue together may hold, for one test.
class ReportBound {
public:
    explicit ReportBound(uint64_t ullBytes) : m_ullBefore(report_budget::bound()) { report_budget::setBound(ullBytes); }
    ~ReportBound() { report_budget::setBound(m_ullBefore); }

private:
    uint64_t m_ullBefore;
};

// An alarm listing n related objects (empty ones, as small as a device may
// send them; each takes a whole entry of the record).
std::string alarmWithObjects(uint32_t udwObjects)
{
    std::string strObjects;
    for (uint32_t i = 0; i < udwObjects; ++i) {
        strObjects += i == 0 ? "{}" : ",{}";
    }
    return "{\"Reference\":\"flood\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcID\":1},"
           "\"RelatedObjects\":{\"ObjectNum\":" +
           std::to_string(udwObjects) + ",\"ObjectList\":[" + strObjects + "]}}";
}

constexpr const char *kResChangePath = "/OVRA/V1.0/System/Event/Notification/ResChange";
const std::string kResChange =
    "{\"Reference\":\"last\",\"Action\":1,\"Num\":1,\"ResInfos\":[{\"ResType\":1,\"ResID\":11}]}";

// The pushes of a device held for a busy callback: what fits its queue's
// bound waits (counted with its related objects), the rest is dropped with
// the loss line, and everything that waited reaches the callback once it
// returns. A resource change after them (to a callback that is not busy,
// whose queue still has room) tells that the connection was read up to there.
TEST_F(WanRoad, PushesHeldForABusyCallbackStopAtTheQueuesBound)
{
    const uint64_t kBound = 16u << 20;
    ReportBound bound(kBound);
    BusyCallback &busy = g_busy;
    OpenAtEnd open;
    const struct Case {
        const char *pszForm;
        uint32_t udwPushes;
        uint32_t udwObjects;
        bool bAllKept;
    } cases[] = {
        // V30 first: a device without a V2 callback has the V2 word's
        // pushes converted to V30 records too, once that word is installed.
        {"V30", 40, 0, true},
        {"V30", 40, 1024, false},
        {"V2", 40, 0, true},
        {"V2", 40, 1024, false},
    };
    const uint64_t kListBytes = 1024ull * sizeof(OvraRelatedObject);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pszForm) + ", objects " + std::to_string(c.udwObjects));
        const bool bV30 = std::strcmp(c.pszForm, "V30") == 0;
        devsim::Server server;
        devsim::OvraDevice device(server);
        device.setCredentials(kUser, kPassword);
        device.setNatOutAddress(kOutside);
        ASSERT_TRUE(server.start());
        LPVOID lpDevice = loginRecorder(server);
        ASSERT_NE(lpDevice, nullptr) << KORVAL_GetLastError();
        ASSERT_TRUE(KORVAL_SetResChangeEventCallBack(lpDevice, onResChange, nullptr));
        SubscribeInfo stSubscribe{0, nullptr};
        ASSERT_TRUE(bV30 ? KORVAL_SetAlarmCallBack_V30(lpDevice, onBusyV30, nullptr)
                         : KORVAL_SetAlarmCallBackV2(lpDevice, onBusyV2, &stSubscribe, nullptr));
        uint32_t udwSub = 0;
        for (const devsim::OvraSubscription &sub : device.subscriptions()) {
            udwSub = udwSub != 0 || sub.connection == 0 ? udwSub : sub.id;
        }
        ASSERT_NE(udwSub, 0u);
        const size_t udwSeenBefore = m_seen.count();
        const uint32_t udwCallsBefore = busy.calls();
        busy.set(false);
        const std::string strPush = devsim::OvraDevice::pushRequest(kAlarmPath, alarmWithObjects(c.udwObjects));
        ASSERT_TRUE(device.pushOn(udwSub, strPush));
        ASSERT_TRUE(busy.waitCalls(udwCallsBefore + 1));  // held in its first call
        for (uint32_t i = 1; i < c.udwPushes; ++i) {
            ASSERT_TRUE(device.pushOn(udwSub, strPush));
        }
        ASSERT_TRUE(device.pushOn(udwSub, devsim::OvraDevice::pushRequest(kResChangePath, kResChange)));
        ASSERT_TRUE(m_seen.waitFor(udwSeenBefore + 1));

        // The V30 form queues the resource change as an alarm too.
        const uint32_t udwKept = 1 + queuedIn<OvraAlarmReport>() - (bV30 ? 1 : 0);
        EXPECT_LE(report_budget::held(), kBound);
        if (c.bAllKept) {
            EXPECT_EQ(udwKept, c.udwPushes);
        } else {
            EXPECT_LT(udwKept, c.udwPushes);
            EXPECT_GT(udwKept, 1u);
            EXPECT_LE((udwKept - 1) * kListBytes, report_budget::share());
            EXPECT_NE(library_test::logText().find("lost HandleOVRAEvent data, num:10000, ReportListNum:"),
                      std::string::npos);
        }
        busy.set(true);
        const uint32_t udwQueued = udwKept + (bV30 ? 1 : 0);
        EXPECT_TRUE(busy.waitCalls(udwCallsBefore + udwQueued));
        EXPECT_TRUE(library_test::eventually([] { return report_budget::held() == 0; }));
        EXPECT_EQ(busy.calls(), udwCallsBefore + udwQueued);
        ASSERT_TRUE(KORVAL_Logout(lpDevice));
    }
}

// A push of 1 MB that comes in 4 KiB writes, its body full of texts that
// look like the start of a reply, is delivered whole, and the connection
// goes on.
TEST_F(WanRoad, APushThatTricklesInIsDeliveredWhole)
{
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onEx, &iUser));
    const uint32_t udwSub = m_device.subscriptions()[0].id;
    std::string strPad;
    while (strPad.size() < 1000000) {
        strPad += "HTTP/1.1 0 ";
    }
    const std::string strPush = devsim::OvraDevice::pushRequest(
        kAlarmPath, "{\"Reference\":\"trickle\",\"Pad\":\"" + strPad +
                        "\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"DeviceID\":\"trickled\"}}");
    for (size_t pos = 0; pos < strPush.size(); pos += 4096) {
        ASSERT_TRUE(m_device.pushOn(udwSub, strPush.substr(pos, 4096)));
    }
    ASSERT_EQ(m_device.pushAlarm(), 1u);
    ASSERT_TRUE(m_seen.waitFor(2));
    EXPECT_EQ(m_seen.seen()[0].text, "trickled");
    EXPECT_EQ(m_seen.seen()[0].lpUserData, &iUser);
    EXPECT_EQ(m_seen.seen()[1].text, "DS-NVR-0001");
}

}  // namespace
