// The Ovra alarm subscription against the simulated device: the road the
// client address chooses, the requests of each road, the IDs the device
// grants and what the device object keeps of them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "ovra_device.h"
#include "src/core/report_threads.h"
#include "src/core/sigleObject.h"
#include "src/ovra/NetOVRA.h"
#include "support/exported_device.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kServerPort = 55123;
constexpr const char *kOutside = "198.51.100.20";  // not this host: the long connection
constexpr const char *kSub = "/OVRA/V1.0/System/Event/Subscription";
constexpr const char *kPerm = "/OVRA/V1.0/System/Event/Subscription/Permanent";
constexpr const char *kNat = "/OVRA/V1.0/Network/NATOutAddress";

void KORVAL_STDCALL onAlarm(LPVOID, UINT32, AlarmInfo, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onAlarmV2(LPVOID, OvraAlarmInfo, LPVOID) {}
void KORVAL_STDCALL onAlarmEx(LPVOID, OvraAlarmInfo *, LPVOID) {}
void KORVAL_STDCALL onAlarmV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onAlarmV30Other(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID) {}

bool refuseStart()
{
    return false;
}

CNetOVRA &ovra(void *lpUserID)
{
    return *static_cast<CNetOVRA *>(lpUserID);
}

// "ID:network mode/kind/type" per registry record, in ID order.
std::string registry(void *lpUserID)
{
    std::string out;
    for (const OvraAlarmSubRecord &r : ovra(lpUserID).alarmSubRecords()) {
        out += (out.empty() ? "" : ",") + std::to_string(r.udwSubscribeID) + ":" + std::to_string(r.udwNetworkMode) +
               "/" + std::to_string(r.udwKind) + "/" + std::to_string(r.stSubInfo.udwSubscribeType);
    }
    return out;
}

OvraSubscribeInfo subInfo(uint32_t udwType, uint32_t udwImagePushMode = 0, uint32_t udwLibIDNum = 0)
{
    OvraSubscribeInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwSubscribeType = udwType;
    st.udwImagePushMode = udwImagePushMode;
    st.udwLibIDNum = udwLibIDNum;
    for (uint32_t i = 0; i < 32; ++i) {
        st.audwLibID[i] = 500 + i;
    }
    return st;
}

std::string normalBody(uint32_t udwType, const std::string &strRest = ",\"ImagePushMode\":255")
{
    return "{\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":" + std::to_string(kServerPort) +
           ",\"Duration\":600,\"Type\":" + std::to_string(udwType) + strRest + "}";
}

std::string wanBody(uint32_t udwType)
{
    return "{\"AddressType\":0,\"Duration\":600,\"Type\":" + std::to_string(udwType) + ",\"ImagePushMode\":255}";
}

const std::string kNatGet = std::string("GET ") + kNat + "; ";

class OvraSubscription : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        ExportedDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The fixture answers everything with one envelope; this suite wants
        // the device's own subscription behaviour.
        server.clearRoutes();
        device->installRoutes();
        server.clearRequests();
        setOvraAlarmServerPort(kServerPort);
        s_pSingleObj->setLastError(0);
    }
    void TearDown() override
    {
        for (uint32_t i = 0; i < static_cast<uint32_t>(ReportThreadKind::Count); ++i) {
            setReportThreadHooks(static_cast<ReportThreadKind>(i), ReportThreadHooks());
        }
        releaseAllReportThreads();
        setOvraAlarmServerPort(kOvraAlarmServerDefaultPort);
        ExportedDeviceTest::TearDown();
    }
    // The road chosen as the exports choose it.
    void road(const char *pszNatAddress)
    {
        device->setNatOutAddress(pszNatAddress);
        ASSERT_EQ(ovra(lpUserID).getNatIPAddr(), 0u);
        server.clearRequests();
    }
};

// ---- the client network mode --------------------------------------------------------------------------------------

TEST_F(OvraSubscription, NatModeFollowsTheAddressTheDeviceSees)
{
    struct Case {
        const char *name;
        const char *natAddress;
        int refusal;  // of the address request
        UINT32 mode;
    };
    const Case kCases[] = {
        {"same as the login's local address", "127.0.0.1", 0, 0},
        {"another address", kOutside, 0, 1},
        {"request refused", kOutside, 60001, 0},
        {"same again", "127.0.0.1", 0, 0},
    };
    for (const Case &c : kCases) {
        // Each case starts from the long connection, so a 0 is the case's own.
        device->refuse("GET", kNat, 0);
        road(kOutside);
        device->setNatOutAddress(c.natAddress);
        device->refuse("GET", kNat, c.refusal);
        UINT32 udwMode = 77;
        EXPECT_TRUE(KORVAL_GetClientNatMode(lpUserID, &udwMode)) << c.name;
        EXPECT_EQ(udwMode, c.mode) << c.name;
        EXPECT_EQ(ovra(lpUserID).getSubscribeState(), c.mode) << c.name;
        EXPECT_EQ(sent(), std::string("GET ") + kNat) << c.name;
    }
    // KORVAL_Subscribe stops at an address it cannot learn.
    device->refuse("GET", kNat, 60001);
    EXPECT_FALSE(KORVAL_Subscribe(lpUserID, 0));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(-1));
    EXPECT_EQ(sent(), std::string("GET ") + kNat);
}

// ---- the device's own subscription: subscribe, unSubscribe and the setters that use them ---------------------------

struct Golden {
    const char *name;
    const char *natAddress;
    // Earlier steps on the same device; their requests are not compared.
    std::function<void(void *lpUserID, devsim::OvraDevice &device)> prepare;
    std::vector<std::pair<std::string, std::string>> refusals;  // method, path: refused with 60001, then 60002
    std::function<BOOL(void *lpUserID)> call;
    std::string sent;
    BOOL result;
    UINT32 lastError;  // when the result is FALSE
    uint32_t subID;    // the device's current subscription ID afterwards
    uint32_t subFlag;  // 1 while the current subscription runs over the long connection
    std::string registry;
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

class SubscribeGolden : public OvraSubscription, public ::testing::WithParamInterface<Golden> {};

TEST_P(SubscribeGolden, RequestsAndState)
{
    const Golden &g = GetParam();
    road(g.natAddress);
    if (g.prepare) {
        g.prepare(lpUserID, *device);
    }
    int status = 60001;
    for (const auto &r : g.refusals) {
        device->refuse(r.first, r.second, status++);
    }
    server.clearRequests();
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID), g.result);
    EXPECT_EQ(sent(), g.sent);
    if (!g.result) {
        EXPECT_EQ(KORVAL_GetLastError(), g.lastError);
    }
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), g.subID);
    EXPECT_EQ(ovra(lpUserID).getAlarmSubFlag(), g.subFlag);
    EXPECT_EQ(registry(lpUserID), g.registry);
}

void subscribeOnce(void *u, devsim::OvraDevice &)
{
    ASSERT_TRUE(KORVAL_Subscribe(u, 0));
}

void subscribePermanent(void *u, devsim::OvraDevice &device)
{
    device.refuse("POST", kSub, 60009);
    ASSERT_TRUE(KORVAL_Subscribe(u, 0));
    device.refuse("POST", kSub, 0);
}

const Golden kSubscribe[] = {
    {"NormalRoadAsksForEverything", "127.0.0.1", nullptr, {}, [](void *u) { return KORVAL_Subscribe(u, 3); },
     kNatGet + "POST " + kSub + " " + normalBody(15), TRUE, 0, 101, 0, "101:0/2/15"},
    {"NormalRoadRefused", "127.0.0.1", nullptr, {{"POST", kSub}}, [](void *u) { return KORVAL_Subscribe(u, 0); },
     kNatGet + "POST " + kSub + " " + normalBody(15), FALSE, 60001, 0, 0, ""},
    {"LongConnectionTypeZeroIs15", kOutside, nullptr, {}, [](void *u) { return KORVAL_Subscribe(u, 0); },
     kNatGet + "POST " + kSub + " " + wanBody(15), TRUE, 0, 101, 1, "101:1/2/15"},
    {"LongConnectionKeepsTheType", kOutside, nullptr, {}, [](void *u) { return KORVAL_Subscribe(u, 3); },
     kNatGet + "POST " + kSub + " " + wanBody(3), TRUE, 0, 101, 1, "101:1/2/3"},
    {"LongConnectionFallsBackToPermanent", kOutside, nullptr, {{"POST", kSub}},
     [](void *u) { return KORVAL_Subscribe(u, 0); },
     kNatGet + "POST " + kSub + " " + wanBody(15) + "; POST " + kPerm + " {\"Type\":15}", TRUE, 0, 101, 1,
     "101:1/1/15"},
    {"LongConnectionBothRefusedGiveTheSecondCode", kOutside, nullptr, {{"POST", kSub}, {"POST", kPerm}},
     [](void *u) { return KORVAL_Subscribe(u, 0); },
     kNatGet + "POST " + kSub + " " + wanBody(15) + "; POST " + kPerm + " {\"Type\":15}", FALSE, 60002, 0, 0, ""},

    {"UnsubscribeNothingSubscribed", "127.0.0.1", nullptr, {}, [](void *u) { return KORVAL_Unsubscribe(u); }, "",
     TRUE, 0, 0, 0, ""},
    {"UnsubscribeNormalRoad", "127.0.0.1", subscribeOnce, {}, [](void *u) { return KORVAL_Unsubscribe(u); },
     std::string("DELETE ") + kSub + "/101", TRUE, 0, 101, 0, ""},
    {"UnsubscribeNormalRoadRefused", "127.0.0.1", subscribeOnce, {{"DELETE", std::string(kSub) + "/101"}},
     [](void *u) { return KORVAL_Unsubscribe(u); }, std::string("DELETE ") + kSub + "/101", FALSE, 60001, 101, 0,
     ""},
    {"UnsubscribeLongConnection", kOutside, subscribeOnce, {}, [](void *u) { return KORVAL_Unsubscribe(u); },
     std::string("DELETE ") + kSub + "/101 {}", TRUE, 0, 101, 0, ""},
    {"UnsubscribePermanent", kOutside, subscribePermanent, {}, [](void *u) { return KORVAL_Unsubscribe(u); },
     std::string("DELETE ") + kPerm + " {\"ID\":101}", TRUE, 0, 101, 0, ""},
    // Still subscribed, so the record stays for the next try.
    {"UnsubscribeLongConnectionRefusedKeepsTheRecord", kOutside, subscribeOnce,
     {{"DELETE", std::string(kSub) + "/101"}}, [](void *u) { return KORVAL_Unsubscribe(u); },
     std::string("DELETE ") + kSub + "/101 {}", FALSE, 60001, 101, 1, "101:1/2/15"},
    {"UnsubscribeAgainAfterARefusal", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         ASSERT_TRUE(KORVAL_Subscribe(u, 0));
         device.refuse("DELETE", std::string(kSub) + "/101", 60009);
         ASSERT_FALSE(KORVAL_Unsubscribe(u));
         device.refuse("DELETE", std::string(kSub) + "/101", 0);
     },
     {}, [](void *u) { return KORVAL_Unsubscribe(u); }, std::string("DELETE ") + kSub + "/101 {}", TRUE, 0, 101, 0,
     ""},
    // The current ID went missing from the registry.
    {"UnsubscribeUnknownCurrentID", "127.0.0.1",
     [](void *u, devsim::OvraDevice &) {
         ASSERT_TRUE(KORVAL_Subscribe(u, 0));
         ovra(u).setOvraAlarmSubID(999);
     },
     {}, [](void *u) { return KORVAL_Unsubscribe(u); }, "", FALSE, static_cast<UINT32>(-1), 999, 0, "101:0/2/15"},

    // The setters unsubscribe first, then subscribe; a refusal is always 24.
    {"V1ResubscribesUnderANewID", "127.0.0.1", subscribeOnce, {},
     [](void *u) { return KORVAL_SetAlarmCallBack(u, onAlarm, nullptr); },
     kNatGet + "DELETE " + kSub + "/101; POST " + kSub + " " + normalBody(15), TRUE, 0, 102, 0, "102:0/2/15"},
    {"V1RefusedIsBindNotifyFail", "127.0.0.1", nullptr, {{"POST", kSub}},
     [](void *u) { return KORVAL_SetAlarmCallBack(u, onAlarm, nullptr); },
     kNatGet + "POST " + kSub + " " + normalBody(15), FALSE, 24, 0, 0, ""},
    {"V2SendsItsTypeOverTheLongConnection", kOutside, nullptr, {},
     [](void *u) {
         SubscribeInfo st = {3};
         return KORVAL_SetAlarmCallBackV2(u, onAlarmV2, &st, nullptr);
     },
     kNatGet + "POST " + kSub + " " + wanBody(3), TRUE, 0, 101, 1, "101:1/2/3"},
    {"V30Subscribes", "127.0.0.1", nullptr, {},
     [](void *u) { return KORVAL_SetAlarmCallBack_V30(u, onAlarmV30, nullptr); },
     kNatGet + "POST " + kSub + " " + normalBody(15), TRUE, 0, 101, 0, "101:0/2/15"},
    {"V30RefusedIsBindNotifyFail", kOutside, nullptr, {{"POST", kSub}, {"POST", kPerm}},
     [](void *u) { return KORVAL_SetAlarmCallBack_V30(u, onAlarmV30, nullptr); },
     kNatGet + "POST " + kSub + " " + wanBody(15) + "; POST " + kPerm + " {\"Type\":15}", FALSE, 24, 0, 0, ""},
    {"V30NullUnsubscribes", "127.0.0.1", subscribeOnce, {},
     [](void *u) { return KORVAL_SetAlarmCallBack_V30(u, nullptr, nullptr); },
     std::string("DELETE ") + kSub + "/101", TRUE, 0, 101, 0, ""},
    {"V30NullUnsubscribeRefused", "127.0.0.1", subscribeOnce, {{"DELETE", std::string(kSub) + "/101"}},
     [](void *u) { return KORVAL_SetAlarmCallBack_V30(u, nullptr, nullptr); },
     std::string("DELETE ") + kSub + "/101", FALSE, 60001, 101, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Device, SubscribeGolden, ::testing::ValuesIn(kSubscribe),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// ---- the caller's Ovra subscriptions: KORVAL_SubscibeOvraAlarm, KORVAL_UnSubOvraAlarm, KORVAL_SetAlarmCallBackEx ----

std::string libIDList(uint32_t udwCount)
{
    std::string out;
    for (uint32_t i = 0; i < udwCount; ++i) {
        out += (i == 0 ? "" : ",") + std::string("{\"LibID\":") + std::to_string(500 + i) + "}";
    }
    return out;
}

// Subscribes with the info and checks what the caller's records hold afterwards.
BOOL subscribeChecked(void *u, OvraSubscribeInfo stInfo, uint32_t udwReplyID, uint32_t udwTypeAfter)
{
    OvraSubscribeSuccInfo stReply;
    std::memset(&stReply, 0, sizeof(stReply));
    BOOL bRet = KORVAL_SubscibeOvraAlarm(u, &stInfo, &stReply);
    EXPECT_EQ(stReply.udwSubscribeID, udwReplyID);
    EXPECT_EQ(stInfo.udwSubscribeType, udwTypeAfter);
    return bRet;
}

const Golden kOvraAlarm[] = {
    {"ConditionCutTo32Entries", "127.0.0.1", nullptr, {},
     [](void *u) { return subscribeChecked(u, subInfo(4, 0, 40), 101, 4); },
     kNatGet + "POST " + kSub + " " +
         normalBody(4, ",\"SubscribePersonCondition\":{\"LibIDNum\":40,\"LibIDList\":[" + libIDList(32) + "]}"),
     TRUE, 0, 0, 0, "101:0/0/4"},
    {"NoConditionNoPushMode", "127.0.0.1", nullptr, {}, [](void *u) { return subscribeChecked(u, subInfo(9), 101, 9); },
     kNatGet + "POST " + kSub + " " + normalBody(9, ""), TRUE, 0, 0, 0, "101:0/0/9"},
    {"TwoConditionsAndPushMode", "127.0.0.1", nullptr, {},
     [](void *u) { return subscribeChecked(u, subInfo(1, 2, 2), 101, 1); },
     kNatGet + "POST " + kSub + " " +
         normalBody(1, ",\"ImagePushMode\":2,\"SubscribePersonCondition\":{\"LibIDNum\":2,\"LibIDList\":[" +
                           libIDList(2) + "]}"),
     TRUE, 0, 0, 0, "101:0/0/1"},
    {"NormalRefused", "127.0.0.1", nullptr, {{"POST", kSub}},
     [](void *u) { return subscribeChecked(u, subInfo(15), 0, 15); }, kNatGet + "POST " + kSub + " " +
     normalBody(15, ""), FALSE, 60001, 0, 0, ""},
    {"ReplyWithoutID", "127.0.0.1",
     [](void *, devsim::OvraDevice &device) { device.answer("POST", kSub, "{\"Reference\":\"r\"}"); }, {},
     [](void *u) { return subscribeChecked(u, subInfo(15), 0, 15); }, kNatGet + "POST " + kSub + " " +
     normalBody(15, ""), FALSE, static_cast<UINT32>(-1), 0, 0, ""},
    {"LongConnection", kOutside, nullptr, {}, [](void *u) { return subscribeChecked(u, subInfo(5, 255), 101, 5); },
     kNatGet + "POST " + kSub + " " + wanBody(5), TRUE, 0, 0, 0, "101:1/2/5"},
    // The permanent subscription delivers type 7, and the caller learns so.
    {"LongConnectionFallsBackToPermanent", kOutside, nullptr, {{"POST", kSub}},
     [](void *u) { return subscribeChecked(u, subInfo(5, 255), 101, 7); },
     kNatGet + "POST " + kSub + " " + wanBody(5) + "; POST " + kPerm + " {\"Type\":7}", TRUE, 0, 101, 0,
     "101:1/1/7"},
    {"LongConnectionBothRefused", kOutside, nullptr, {{"POST", kSub}, {"POST", kPerm}},
     [](void *u) { return subscribeChecked(u, subInfo(5, 255), 0, 5); },
     kNatGet + "POST " + kSub + " " + wanBody(5) + "; POST " + kPerm + " {\"Type\":7}", FALSE, 60002, 0, 0, ""},
    {"LongConnectionPermanentAlreadyHeld", kOutside, subscribePermanent, {{"POST", kSub}},
     [](void *u) { return subscribeChecked(u, subInfo(5, 255), 0, 5); }, kNatGet + "POST " + kSub + " " +
     wanBody(5), TRUE, 0, 101, 1, "101:1/1/15"},

    {"UnsubscribeUnknownID", "127.0.0.1", nullptr, {}, [](void *u) { return KORVAL_UnSubOvraAlarm(u, 7); }, "", FALSE,
     static_cast<UINT32>(-1), 0, 0, ""},
    {"UnsubscribeNormal", "127.0.0.1",
     [](void *u, devsim::OvraDevice &) { ASSERT_TRUE(subscribeChecked(u, subInfo(9), 101, 9)); }, {},
     [](void *u) { return KORVAL_UnSubOvraAlarm(u, 101); }, std::string("DELETE ") + kSub + "/101", TRUE, 0, 0, 0,
     ""},
    {"UnsubscribeLongConnection", kOutside,
     [](void *u, devsim::OvraDevice &) { ASSERT_TRUE(subscribeChecked(u, subInfo(9), 101, 9)); }, {},
     [](void *u) { return KORVAL_UnSubOvraAlarm(u, 101); }, std::string("DELETE ") + kSub + "/101 {}", TRUE, 0, 0,
     0, ""},
    // A permanent subscription stays: it may deliver the device's own alarms.
    {"UnsubscribePermanentSendsNothing", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         device.refuse("POST", kSub, 60009);
         ASSERT_TRUE(subscribeChecked(u, subInfo(9), 101, 7));
         device.refuse("POST", kSub, 0);
     },
     {}, [](void *u) { return KORVAL_UnSubOvraAlarm(u, 101); }, "", TRUE, 0, 101, 0, ""},
    // The caller's subscription beside the device's own permanent one: each
    // is cancelled the way it was made.
    {"UnsubscribeBesideAPermanentOne", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         subscribePermanent(u, device);
         ASSERT_TRUE(subscribeChecked(u, subInfo(9), 102, 9));
     },
     {}, [](void *u) { return KORVAL_UnSubOvraAlarm(u, 102); }, std::string("DELETE ") + kSub + "/102 {}", TRUE, 0,
     101, 1, "101:1/1/15"},
    {"OwnPermanentCancelledBesideTheCallers", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         subscribePermanent(u, device);
         ASSERT_TRUE(subscribeChecked(u, subInfo(9), 102, 9));
     },
     {}, [](void *u) { return KORVAL_Unsubscribe(u); }, std::string("DELETE ") + kPerm + " {\"ID\":101}", TRUE, 0,
     101, 0, "102:1/2/9"},

    {"ExReplacesTheOldSubscription", "127.0.0.1",
     [](void *u, devsim::OvraDevice &) { ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(u, onAlarmEx, nullptr)); }, {},
     [](void *u) { return KORVAL_SetAlarmCallBackEx(u, onAlarmEx, nullptr); },
     std::string("DELETE ") + kSub + "/101; POST " + kSub + " " + normalBody(15, ""), TRUE, 0, 102, 0,
     "102:0/0/15"},
    {"ExNullCancels", "127.0.0.1",
     [](void *u, devsim::OvraDevice &) { ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(u, onAlarmEx, nullptr)); }, {},
     [](void *u) { return KORVAL_SetAlarmCallBackEx(u, nullptr, nullptr); }, std::string("DELETE ") + kSub + "/101",
     TRUE, 0, 101, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Caller, SubscribeGolden, ::testing::ValuesIn(kOvraAlarm),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// ---- what the device answers reaches the caller -----------------------------------------------------------------

TEST_F(OvraSubscription, ReplyFillsTheCallersRecord)
{
    OvraSubscribeInfo stInfo = subInfo(15);
    OvraSubscribeSuccInfo stReply;
    std::memset(&stReply, 0x5A, sizeof(stReply));
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stInfo, &stReply));
    EXPECT_EQ(stReply.udwSubscribeID, 101u);
    EXPECT_EQ(stReply.udwCurrentTime, 1700000000u);
    EXPECT_EQ(stReply.udwTerminationTime, 1700000600u);
    EXPECT_EQ(stReply.udwSupportType, 255u);
    EXPECT_STREQ(stReply.szReference, "devsim-subscription-101");

    // An overlong reference is cut inside its field.
    device->answer("POST", kSub, "{\"ID\":7,\"Reference\":\"" + std::string(400, 'r') + "\"}");
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stInfo, &stReply));
    EXPECT_EQ(std::strlen(stReply.szReference), sizeof(stReply.szReference) - 1);
    EXPECT_EQ(registry(lpUserID), "7:0/0/15,101:0/0/15");

    // An ID the registry holds already keeps its first record.
    OvraSubscribeInfo stOther = subInfo(3);
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stOther, &stReply));
    EXPECT_EQ(registry(lpUserID), "7:0/0/15,101:0/0/15");

    std::vector<devsim::OvraSubscription> held = device->subscriptions();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].id, 101u);
    EXPECT_FALSE(held[0].permanent);
}

TEST_F(OvraSubscription, V30CallbackChangesOnlyWhenTheDeviceAgrees)
{
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30, &iUser));
    EXPECT_TRUE(isReportThreadRunning(ReportThreadKind::OvraAlarmServer));
    EXPECT_TRUE(isReportThreadRunning(ReportThreadKind::OvraAlarmReport));
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30CallBack(), reinterpret_cast<KvCallback>(onAlarmV30));
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30UserData(), &iUser);

    // A refused subscription keeps the old pair.
    device->refuse("POST", kSub, 60001);
    EXPECT_FALSE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30Other, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), 24u);
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30CallBack(), reinterpret_cast<KvCallback>(onAlarmV30));

    // Not subscribed any more (the old one was cancelled): a null callback
    // sends nothing and clears the pair.
    server.clearRequests();
    EXPECT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, nullptr, nullptr));
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30CallBack(), nullptr);
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30UserData(), nullptr);
}

TEST_F(OvraSubscription, V30FailsWith207WhenItsThreadsCannotStart)
{
    ReportThreadHooks stRefuse;
    stRefuse.pfnStart = refuseStart;
    for (ReportThreadKind enKind : {ReportThreadKind::OvraAlarmServer, ReportThreadKind::OvraAlarmReport}) {
        releaseAllReportThreads();
        setReportThreadHooks(enKind, stRefuse);
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30, nullptr));
        EXPECT_EQ(KORVAL_GetLastError(), 207u);
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(ovra(lpUserID).getAlarm_V30CallBack(), nullptr);
        setReportThreadHooks(enKind, ReportThreadHooks());
    }
}

}  // namespace
