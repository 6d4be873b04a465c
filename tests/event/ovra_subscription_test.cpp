// The Ovra alarm subscription against the simulated device: the road the
// client address chooses, the requests of each road, the IDs the device
// grants and what the device object keeps of them; the smart-event
// subscriptions of a channel and its passenger-flow counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/report_threads.h"
#include "src/core/sdk_lifecycle.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kOutside = "198.51.100.20";  // not this host: the long connection
// Requests for one subscription with a duration add its ID to this path, as in Subscription/101. A
// permanent subscription is renewed and cancelled at the bare kPerm path, with the ID in the body.
constexpr const char *kSub = "/OVRA/V1.0/System/Event/Subscription";
constexpr const char *kPerm = "/OVRA/V1.0/System/Event/Subscription/Permanent";
constexpr const char *kNat = "/OVRA/V1.0/Network/NATOutAddress";

// The bodies are empty because the tests look at which callback is registered and at the requests
// this causes, not at a delivered alarm.
void KORVAL_STDCALL onAlarm(LPVOID, UINT32, OnvifAlarmInfo, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onAlarmV2(LPVOID, OvraAlarmInfo, LPVOID) {}
void KORVAL_STDCALL onAlarmEx(LPVOID, OvraAlarmInfo *, LPVOID) {}
void KORVAL_STDCALL onAlarmV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID) {}
// A second callback of the same signature lets the V30 test offer a new pair and see that a
// refusal leaves the first one registered.
void KORVAL_STDCALL onAlarmV30Other(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID) {}

// Put in as a report thread's pfnStart hook, this makes the start of that thread fail.
bool refuseStart()
{
    return false;
}

// The login handle is the device object itself, so the cast reaches getters that the exports do
// not offer. It is unchecked and holds only for the handle of an Ovra login.
CNetOVRA &ovra(void *lpUserID)
{
    return *static_cast<CNetOVRA *>(lpUserID);
}

// "ID:network mode/kind/type" per registry record, in ID order.
std::string registry(void *lpUserID)
{
    // Example: "101:1/2/15" is subscription 101 over the long connection, kind 2, type 15. In the
    // tables below, kind 1 marks a permanent subscription, kind 0 a caller's subscription on the
    // normal road, and kind 2 both the device's own on that road and those with a duration over
    // the long connection.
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
    // The whole record is cleared first, so a field that no argument sets is 0 and not stack
    // content.
    std::memset(&st, 0, sizeof(st));
    st.udwSubscribeType = udwType;
    st.udwImagePushMode = udwImagePushMode;
    st.udwLibIDNum = udwLibIDNum;
    // All 32 entries are filled whatever udwLibIDNum says. With a count of 40 the request can
    // therefore be checked to list 500 to 531 and stop at the end of the array.
    for (uint32_t i = 0; i < 32; ++i) {
        st.audwLibID[i] = 500 + i;
    }
    return st;
}

std::string normalBody(uint32_t udwType, const std::string &strRest = ",\"ImagePushMode\":255")
{
    // The text must match the request byte for byte, field order included. "<port>" stands
    // literally, because sent() puts it in place of the real port. The default tail is that of the
    // device's own subscription; a caller's subscription passes its own tail, or an empty one when
    // it has neither push mode nor library condition.
    return std::string("{\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":<port>") +
           ",\"Duration\":600,\"Type\":" + std::to_string(udwType) + strRest + "}";
}

std::string wanBody(uint32_t udwType)
{
    // Over the long connection the body names no IP address and no port, since the alarms are not
    // sent to the alarm server's port but come over the connection that carried the request.
    return "{\"AddressType\":0,\"Duration\":600,\"Type\":" + std::to_string(udwType) + ",\"ImagePushMode\":255}";
}

// The trailing "; " is the separator sent() puts between requests, so the next expected request
// can follow directly. The tables below copy this string while they are initialised, so it has to
// be defined above them in this file.
const std::string kNatGet = std::string("GET ") + kNat + "; ";

class OvraSubscription : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        ExportedDeviceTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a device or login that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        // The fixture answers everything with one envelope; this suite wants
        // the device's own subscription behaviour.
        server.clearRoutes();
        device->installRoutes();
        // The requests of the login are dropped, so that a test's first sent() shows only what the
        // test caused.
        server.clearRequests();
        // The server runs from the start, so that the port the bodies name
        // is the one it bound.
        ASSERT_TRUE(createThreadPools());
        // Started here and not by the first setter, because getPort() has to give the bound port
        // before the first body is built and compared.
        ASSERT_TRUE(ensureReportThread(ReportThreadKind::OvraAlarmServer));
        s_pSingleObj->setLastError(0);
    }
    void TearDown() override
    {
        // The hooks belong to the process and not to the fixture, so a hook left in place by a
        // test that stopped early would make the next test's threads fail to start.
        for (uint32_t i = 0; i < static_cast<uint32_t>(ReportThreadKind::Count); ++i) {
            setReportThreadHooks(static_cast<ReportThreadKind>(i), ReportThreadHooks());
        }
        // The report threads end before the base fixture takes down the login and the server they
        // work with.
        releaseAllReportThreads();
        ExportedDeviceTest::TearDown();
    }
    // The requests sent, the alarm server's port in them as "<port>": the
    // port is the one the server of this run bound.
    std::string sent()
    {
        // Reading also empties the list: a second call gives only the requests sent since the
        // first. Several tests rely on this and compare round after round without clearing in
        // between.
        std::string strSent = ExportedDeviceTest::sent();
        const std::string strPort = "\"Port\":" + std::to_string(CAlarmServerThreadOVRA_Old::getPort());
        // The search goes on from the place just replaced. The new text has "<port>" where the
        // digits were, so it does not match again and the loop ends.
        for (size_t pos = strSent.find(strPort); pos != std::string::npos; pos = strSent.find(strPort, pos)) {
            strSent.replace(pos, strPort.size(), "\"Port\":<port>");
        }
        return strSent;
    }
    // The road chosen as the exports choose it.
    void road(const char *pszNatAddress)
    {
        device->setNatOutAddress(pszNatAddress);
        // Asking for the address stores the network mode in the device object, and the calls that
        // follow act on the stored mode. Cancels and renewals send no address request of their
        // own, so a test has to choose its road before it prepares anything.
        ASSERT_EQ(ovra(lpUserID).getNatIPAddr(), 0u);
        // The address request made just above is not part of what a test compares.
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
    // The third case shows that a refused address request resets the mode: it starts at 1 from the
    // long connection and must end at 0, not keep the old value.
    const Case kCases[] = {
        {"same as the login's local address", "127.0.0.1", 0, 0},
        {"another address", kOutside, 0, 1},
        {"request refused", kOutside, 60001, 0},
        {"same again", "127.0.0.1", 0, 0},
    };
    for (const Case &c : kCases) {
        // Each case starts from the long connection, so a 0 is the case's own.
        device->refuse("GET", kNat, 0);
        // The refusal is lifted before this call because road() asserts that the address request
        // succeeds; the third case would otherwise leave its 60001 in force for the fourth.
        road(kOutside);
        device->setNatOutAddress(c.natAddress);
        device->refuse("GET", kNat, c.refusal);
        // 77 is no valid mode, so a 0 or 1 afterwards was written by the export, also in the
        // refused case, where it still returns TRUE.
        UINT32 udwMode = 77;
        EXPECT_TRUE(KORVAL_GetClientNatMode(lpUserID, &udwMode)) << c.name;
        EXPECT_EQ(udwMode, c.mode) << c.name;
        EXPECT_EQ(ovra(lpUserID).getSubscribeState(), c.mode) << c.name;
        EXPECT_EQ(sent(), std::string("GET ") + kNat) << c.name;
    }
    // KORVAL_Subscribe stops at an address it cannot learn.
    device->refuse("GET", kNat, 60001);
    // The same refusal that KORVAL_GetClientNatMode answers with TRUE and mode 0 makes a
    // subscription fail. The single GET below proves that no POST followed it.
    EXPECT_FALSE(KORVAL_Subscribe(lpUserID, 0));
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
    EXPECT_EQ(sent(), std::string("GET ") + kNat);
}

// ---- the device's own subscription: subscribe, unSubscribe and the setters that use them ---------------------------

struct Golden {
    // Also used as the name of the generated test, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char *name;
    const char *natAddress;
    // Earlier steps on the same device; their requests are not compared.
    std::function<void(void *lpUserID, devsim::OvraDevice &device)> prepare;
    std::vector<std::pair<std::string, std::string>> refusals;  // method, path: refused with 60001, then 60002
    std::function<BOOL(void *lpUserID)> call;
    // The complete expected traffic of the call, as "METHOD path body" joined by "; ". An empty
    // string means that nothing may be sent.
    std::string sent;
    BOOL result;
    UINT32 lastError;  // when the result is FALSE
    // A cancel does not set this back to 0: after UnsubscribeNormalRoad it is still 101. Whether
    // the subscription still exists is told by the registry and not by this ID.
    uint32_t subID;    // the device's current subscription ID afterwards
    uint32_t subFlag;  // 1 while the current subscription runs over the long connection
    std::string registry;
};

// GoogleTest finds this by the argument's namespace and prints the row's name; without it a
// failure would show the raw bytes of the structure.
void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// One test body serves two tables, the device's own subscription and the caller's subscriptions,
// which are instantiated separately below.
class SubscribeGolden : public OvraSubscription, public ::testing::WithParamInterface<Golden> {};

TEST_P(SubscribeGolden, RequestsAndState)
{
    const Golden &g = GetParam();
    road(g.natAddress);
    // An empty std::function counts as false, so a row with nullptr starts from a fresh device on
    // its road.
    if (g.prepare) {
        g.prepare(lpUserID, *device);
    }
    // Successive refusals get different codes, so the last error tells which request it came from.
    // When the POST to kSub gets 60001 and the POST to kPerm 60002, an expected 60002 proves that
    // the second answer is the one reported.
    int status = 60001;
    for (const auto &r : g.refusals) {
        device->refuse(r.first, r.second, status++);
    }
    // The requests of road() and prepare are dropped here, after the refusals are set and right
    // before the call under test.
    server.clearRequests();
    // A known wrong value replaces whatever prepare left, so the error checked below must have
    // been set by this call.
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID), g.result);
    EXPECT_EQ(sent(), g.sent);
    // The last error is compared only after a failure; what a successful call leaves there is not
    // part of the rows.
    if (!g.result) {
        EXPECT_EQ(KORVAL_GetLastError(), g.lastError);
    }
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), g.subID);
    EXPECT_EQ(ovra(lpUserID).getAlarmSubFlag(), g.subFlag);
    EXPECT_EQ(registry(lpUserID), g.registry);
}

void subscribeOnce(void *u, devsim::OvraDevice &)
{
    // The simulated device grants IDs from 101 upwards, so after this step the current
    // subscription is 101. ASSERT inside a void helper leaves only the helper; the calling test
    // goes on with its checks.
    ASSERT_TRUE(KORVAL_Subscribe(u, 0));
}

void subscribePermanent(void *u, devsim::OvraDevice &device)
{
    // Refusing the normal POST is what drives KORVAL_Subscribe to the permanent path. That
    // fallback exists only on the long connection, so this helper needs road(kOutside) first; on
    // the normal road the refusal would be final and the ASSERT would fail.
    device.refuse("POST", kSub, 60009);
    ASSERT_TRUE(KORVAL_Subscribe(u, 0));
    // The refusal is lifted so that a later step can make a subscription with a duration beside
    // the permanent one.
    device.refuse("POST", kSub, 0);
}

// On the normal road the type argument has no effect: KORVAL_Subscribe with 3 still asks for 15.
// Over the long connection 3 stays 3 and only 0 becomes 15. The roads also differ when a cancel is
// refused: the normal road returns FALSE but drops the record, while the long connection keeps
// both record and flag. The cancel carries no body on the normal road and "{}" on the long
// connection.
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
         // Leads to a refused cancel with the record still held. The call under test must then
         // send the same DELETE for 101 again and succeed, which it could not do had the first try
         // dropped the record.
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
         // The registry still holds 101 while the current ID says 999. The cancel looks up the
         // current ID, finds no record, sends nothing and fails with -1, and the record of 101
         // stays untouched.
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
         // The first value goes out as the subscription type, so the body asks for type 3. In
         // subscribeSmart the same structure carries a number of types and a pointer to their
         // list.
         SubscribeInfo st = {3, nullptr};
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

// The row's name becomes the test name, so one row can be picked with a filter such as
// Device/SubscribeGolden.RequestsAndState/V30Subscribes.
INSTANTIATE_TEST_SUITE_P(Device, SubscribeGolden, ::testing::ValuesIn(kSubscribe),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// ---- the caller's Ovra subscriptions: KORVAL_SubscibeOvraAlarm, KORVAL_UnSubOvraAlarm, KORVAL_SetAlarmCallBackEx ----

std::string libIDList(uint32_t udwCount)
{
    // The numbering matches subInfo(): a count of 2 gives {"LibID":500},{"LibID":501}.
    std::string out;
    for (uint32_t i = 0; i < udwCount; ++i) {
        out += (i == 0 ? "" : ",") + std::string("{\"LibID\":") + std::to_string(500 + i) + "}";
    }
    return out;
}

// Subscribes with the info and checks what the caller's records hold afterwards.
BOOL subscribeChecked(void *u, OvraSubscribeInfo stInfo, uint32_t udwReplyID, uint32_t udwTypeAfter)
{
    // Cleared first, so an expected ID of 0 means that the export left the reply alone, as it must
    // after a refusal.
    OvraSubscribeSuccInfo stReply;
    std::memset(&stReply, 0, sizeof(stReply));
    // The export may change the type in the caller's record, as when a request for type 5 ends in
    // the permanent subscription and comes back as 7. stInfo is a copy, so the change is checked
    // here and does not reach the row.
    BOOL bRet = KORVAL_SubscibeOvraAlarm(u, &stInfo, &stReply);
    EXPECT_EQ(stReply.udwSubscribeID, udwReplyID);
    EXPECT_EQ(stInfo.udwSubscribeType, udwTypeAfter);
    return bRet;
}

// A caller's subscription normally leaves the device's current ID at 0; the fallback to a
// permanent one and KORVAL_SetAlarmCallBackEx do set it. When a permanent subscription is held
// already, a refused POST still gives TRUE, with no second request, reply ID 0 and the type
// unchanged. In the first row the announced number stays 40 although only 32 entries are listed.
// The rows of KORVAL_SetAlarmCallBackEx expect no address request.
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
    // Refused, it still runs on its connection: the record stays for the next try.
    {"UnsubscribeLongConnectionRefusedKeepsTheRecord", kOutside,
     [](void *u, devsim::OvraDevice &) { ASSERT_TRUE(subscribeChecked(u, subInfo(9), 101, 9)); },
     {{"DELETE", std::string(kSub) + "/101"}}, [](void *u) { return KORVAL_UnSubOvraAlarm(u, 101); },
     std::string("DELETE ") + kSub + "/101 {}", FALSE, 60001, 0, 0, "101:1/2/9"},
    // A permanent subscription stays: it may deliver the device's own alarms.
    {"UnsubscribePermanentSendsNothing", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         device.refuse("POST", kSub, 60009);
         // The caller asked for 9 and got the permanent subscription of type 7 under ID 101.
         // Cancelling it returns TRUE without a request, yet its record leaves the registry.
         ASSERT_TRUE(subscribeChecked(u, subInfo(9), 101, 7));
         device.refuse("POST", kSub, 0);
     },
     {}, [](void *u) { return KORVAL_UnSubOvraAlarm(u, 101); }, "", TRUE, 0, 101, 0, ""},
    // The caller's subscription beside the device's own permanent one: each
    // is cancelled the way it was made.
    {"UnsubscribeBesideAPermanentOne", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         // The order decides the IDs: the permanent subscription takes 101 and stays the current
         // one, and the caller's takes 102. Cancelling 102 must therefore use the path with the ID
         // and leave 101 and its flag as they were.
         subscribePermanent(u, device);
         ASSERT_TRUE(subscribeChecked(u, subInfo(9), 102, 9));
     },
     {}, [](void *u) { return KORVAL_UnSubOvraAlarm(u, 102); }, std::string("DELETE ") + kSub + "/102 {}", TRUE, 0,
     101, 1, "101:1/1/15"},
    {"OwnPermanentCancelledBesideTheCallers", kOutside,
     [](void *u, devsim::OvraDevice &device) {
         // The same pair as in the row above, cancelled from the other side: the DELETE goes to
         // the permanent path with 101 in its body, and the caller's 102 stays in the registry.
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

// Gives the second table its own prefix, so a row name used in both tables, such as
// LongConnectionFallsBackToPermanent, still makes two distinct tests.
INSTANTIATE_TEST_SUITE_P(Caller, SubscribeGolden, ::testing::ValuesIn(kOvraAlarm),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// ---- what the device answers reaches the caller -----------------------------------------------------------------

TEST_F(OvraSubscription, ReplyFillsTheCallersRecord)
{
    OvraSubscribeInfo stInfo = subInfo(15);
    OvraSubscribeSuccInfo stReply;
    // The reply starts out as 0x5A bytes, so each value checked below must have been written by
    // the call.
    std::memset(&stReply, 0x5A, sizeof(stReply));
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stInfo, &stReply));
    EXPECT_EQ(stReply.udwSubscribeID, 101u);
    EXPECT_EQ(stReply.udwCurrentTime, 1700000000u);
    // The termination time is the device's current time plus the 600 seconds of the requested
    // duration.
    EXPECT_EQ(stReply.udwTerminationTime, 1700000600u);
    EXPECT_EQ(stReply.udwSupportType, 255u);
    EXPECT_STREQ(stReply.szReference, "devsim-subscription-101");

    // An overlong reference is cut inside its field.
    device->answer("POST", kSub, "{\"ID\":7,\"Reference\":\"" + std::string(400, 'r') + "\"}");
    // The fixed answer grants ID 7 with a reference of 400 characters. The copy may fill the field
    // up to its last byte, which has to stay free for the terminator.
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stInfo, &stReply));
    EXPECT_EQ(std::strlen(stReply.szReference), sizeof(stReply.szReference) - 1);
    // 7 was added after 101 but stands before it: the registry is ordered by ID and not by time of
    // arrival.
    EXPECT_EQ(registry(lpUserID), "7:0/0/15,101:0/0/15");

    // An ID the registry holds already keeps its first record.
    OvraSubscribeInfo stOther = subInfo(3);
    // The fixed answer still says ID 7, now for a request of type 3. The call succeeds, but the
    // record keeps type 15 from the first time.
    ASSERT_TRUE(KORVAL_SubscibeOvraAlarm(lpUserID, &stOther, &stReply));
    EXPECT_EQ(registry(lpUserID), "7:0/0/15,101:0/0/15");

    // The two fixed answers created nothing in the simulated device, so it holds just the one
    // subscription it granted itself.
    std::vector<devsim::OvraSubscription> held = device->subscriptions();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].id, 101u);
    EXPECT_FALSE(held[0].permanent);
}

TEST_F(OvraSubscription, V30CallbackChangesOnlyWhenTheDeviceAgrees)
{
    // Only the address matters: it serves as recognisable user data that must come back unchanged.
    int iUser = 0;
    ASSERT_TRUE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30, &iUser));
    // The fixture has already started the server thread; the report thread is the one this call
    // has to bring up.
    EXPECT_TRUE(OvraAlarmServer::exists());
    EXPECT_TRUE(OvraAlarmReport::exists());
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30CallBack(), reinterpret_cast<KvCallback>(onAlarmV30));
    EXPECT_EQ(ovra(lpUserID).getAlarm_V30UserData(), &iUser);

    // A refused subscription keeps the old pair.
    device->refuse("POST", kSub, 60001);
    // The setter cancels the running subscription before it asks for the new one. After this
    // refusal the device object has no subscription left, but still holds the first callback and
    // its user data.
    EXPECT_FALSE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30Other, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ALARM_SUBSCRIBE_FAILED);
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
        // The fixture has already started the server thread. Releasing the threads first makes the
        // setter start them again and so run into the hook.
        releaseAllReportThreads();
        setReportThreadHooks(enKind, stRefuse);
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(KORVAL_SetAlarmCallBack_V30(lpUserID, onAlarmV30, nullptr));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INIT_FAILED);
        // The threads come before any traffic: not even the address request is sent when one of
        // them cannot start.
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(ovra(lpUserID).getAlarm_V30CallBack(), nullptr);
        // The hook is taken back so that each round fails for its own thread: in the second round
        // the server starts and the report thread is the one refused.
        setReportThreadHooks(enKind, ReportThreadHooks());
    }
}

// ---- renewal: each recorded subscription renewed over its road, one that keeps failing made anew ------------------

// What the renewal reported: the type and the extra data's subscription words.
struct Resubscription {
    // 0x8001 reports a replacement that worked and 0x8002 one that the device refused; in the
    // second case newID is 0.
    uint32_t type;
    uint32_t oldID;
    uint32_t newID;
    uint32_t subType;
    // Needed to compare whole vectors with EXPECT_EQ, which checks the number and order of the
    // reports together with their contents.
    bool operator==(const Resubscription &o) const
    {
        return type == o.type && oldID == o.oldID && newID == o.newID && subType == o.subType;
    }
};

void PrintTo(const Resubscription &r, std::ostream *os)
{
    *os << std::hex << "0x" << r.type << std::dec << " " << r.oldID << "->" << r.newID << " type " << r.subType;
}

// Adds two observers to the subscription fixture: a log file in a temporary directory, and a sink
// that collects the exception reports a renewal raises.
class OvraRenewal : public OvraSubscription {
protected:
    void SetUp() override
    {
        // Logging is directed to the directory before the login, so the log of the whole test is
        // in one file.
        korval_test::logInto(m_logDir);
        OvraSubscription::SetUp();
        // The sink keeps a bare pointer to this fixture, so TearDown has to remove it before the
        // object goes away.
        CSingleObject::setExceptionSink(&OvraRenewal::sink, this);
    }
    void TearDown() override
    {
        CSingleObject::setExceptionSink(nullptr, nullptr);
        OvraSubscription::TearDown();
        LOG_ResetForTesting();
    }
    // The reports since the last call; each report's other bytes are zero.
    std::vector<Resubscription> reported()
    {
        std::vector<Resubscription> out;
        // Swapping hands the reports over and leaves the member empty, so each call shows only the
        // reports made since the one before.
        out.swap(m_reported);
        return out;
    }
    // Reads the whole log of the test each time and takes nothing away, unlike sent() and
    // reported(). A line found here may come from an earlier step, so the searched text should
    // name an ID or code of its own.
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }
    // "ID:fail count" per registry record, in ID order.
    std::string failCounts()
    {
        std::string out;
        for (const OvraAlarmSubRecord &r : ovra(lpUserID).alarmSubRecords()) {
            out += (out.empty() ? "" : ",") + std::to_string(r.udwSubscribeID) + ":" + std::to_string(r.udwFailCount);
        }
        return out;
    }

private:
    // Static because the sink is registered as a plain function; pUser brings back the fixture
    // that was given with it.
    static uint32_t sink(void *lpUserID, uint32_t udwType, const uint8_t *pExtra, void *pUser)
    {
        auto *self = static_cast<OvraRenewal *>(pUser);
        uint32_t words[kExceptionExtraBytes / 4];
        // The extra data comes as a byte pointer; copying it avoids reading it as words through a
        // pointer that may not be aligned for them.
        std::memcpy(words, pExtra, sizeof(words));
        for (uint32_t i = 0; i < kExceptionExtraBytes / 4; ++i) {
            // Only the three subscription words may be set. Checking the others for 0 catches a
            // value written at the wrong index.
            if (i != kExceptionWordOldSubID && i != kExceptionWordNewSubID && i != kExceptionWordSubType) {
                EXPECT_EQ(words[i], 0u) << "word " << i;
            }
        }
        EXPECT_EQ(lpUserID, self->lpUserID);
        self->m_reported.push_back({udwType, words[kExceptionWordOldSubID], words[kExceptionWordNewSubID],
                                    words[kExceptionWordSubType]});
        return 0;
    }
    korval_test::TempDir m_logDir;
    // There is no lock on this list, which works because the tests call the renewal directly. A
    // renewal on a background thread would need one.
    std::vector<Resubscription> m_reported;  // written on the test's own thread
};

std::string put(const std::string &strPath, const std::string &strBody)
{
    return "PUT " + strPath + " " + strBody;
}

std::string subPath(uint32_t udwID)
{
    return std::string(kSub) + "/" + std::to_string(udwID);
}

// The renewal asks for the same 600 seconds as the subscription did. Like kNatGet, this string
// must be defined above the tables that copy it.
const std::string kRenewBody = "{\"Duration\":600}";

TEST_F(OvraRenewal, EmptyRegistryRenewsNothing)
{
    // With no record there is no code to return, so the result is -1. renewSub turns that into 0
    // but logs the failure, which the check below finds.
    EXPECT_EQ(ovra(lpUserID).reNewOvraAlarm(), static_cast<uint32_t>(-1));
    EXPECT_EQ(ovra(lpUserID).renewSub(), 0u);
    EXPECT_EQ(sent(), "");
    const std::string strLog = logText();
    EXPECT_NE(strLog.find("reNewOvraAlarm failed, retcode: -1, IP: 127.0.0.1"), std::string::npos);
    // No smart subscription is held either: nothing to renew, nothing failed.
    EXPECT_EQ(strLog.find("reNewSubscribeSmart failed"), std::string::npos);
}

struct RenewGolden {
    const char *name;
    const char *natAddress;
    std::function<void(void *lpUserID, devsim::OvraDevice &device)> prepare;
    std::vector<std::pair<std::string, std::string>> refusals;  // method, path: refused with 60001, then 60002
    std::string sent;
    uint32_t result;        // of reNewOvraAlarm: the last record's code
    // Lists each record's count after the first round, in ID order: "101:0,102:1" means that only
    // the renewal of 102 failed.
    std::string failCounts;  // afterwards
};

void PrintTo(const RenewGolden &g, std::ostream *os)
{
    *os << g.name;
}

class RenewGoldenTest : public OvraRenewal, public ::testing::WithParamInterface<RenewGolden> {};

TEST_P(RenewGoldenTest, RequestsAndCounts)
{
    const RenewGolden &g = GetParam();
    // The steps keep the same order as in SubscribeGolden: the road, the preparation, the
    // refusals, and then a cleared request list.
    road(g.natAddress);
    g.prepare(lpUserID, *device);
    int status = 60001;
    for (const auto &r : g.refusals) {
        device->refuse(r.first, r.second, status++);
    }
    server.clearRequests();
    EXPECT_EQ(ovra(lpUserID).reNewOvraAlarm(), g.result);
    EXPECT_EQ(sent(), g.sent);
    EXPECT_EQ(failCounts(), g.failCounts);
    // One failure is below the three that replace a subscription, so no report may have been made
    // yet.
    EXPECT_TRUE(reported().empty());
    // renewSub renews the same way and answers 0 whatever the renewals gave.
    EXPECT_EQ(ovra(lpUserID).renewSub(), 0u);
    // The refusals are still in force, so a failing record now fails for the second time. That is
    // still short of a replacement, so the traffic must be the same as in the first round.
    EXPECT_EQ(sent(), g.sent);
}

void subscribeCallers(void *u, devsim::OvraDevice &)
{
    // Makes a caller's subscription of type 9 on the device object directly. Unlike the device's
    // own, it has no push mode in its body and does not become the current subscription.
    OvraSubscribeInfo stInfo = subInfo(9);
    OvraSubscribeSuccInfo stReply;
    ASSERT_EQ(ovra(u).subscibeOvraAlarm(stInfo, stReply), 0u);
}

void subscribeOwnAndCallers(void *u, devsim::OvraDevice &device)
{
    // The order fixes the IDs: the device's own subscription gets 101 and the caller's 102.
    subscribeOnce(u, device);
    subscribeCallers(u, device);
}

// The result is the code of the record with the highest ID and does not say whether an earlier one
// failed. With 101 refused and 102 accepted it is 0 and the counts are "101:1,102:0"; with 102
// refused it is 60001. A single refusal does not stop the round: the next record is still renewed.
const RenewGolden kRenew[] = {
    {"NormalRoadOwn", "127.0.0.1", subscribeOnce, {}, put(subPath(101), kRenewBody), 0, "101:0"},
    {"NormalRoadCallers", "127.0.0.1", subscribeCallers, {}, put(subPath(101), kRenewBody), 0, "101:0"},
    {"LongConnectionWithDuration", kOutside, subscribeOnce, {}, put(subPath(101), kRenewBody), 0, "101:0"},
    // The permanent subscription's ID travels in the body.
    {"LongConnectionPermanent", kOutside, subscribePermanent, {}, put(kPerm, "{\"ID\":101}"), 0, "101:0"},
    {"AscendingIDsLastCodeIsTheResult", "127.0.0.1", subscribeOwnAndCallers, {{"PUT", subPath(102)}},
     put(subPath(101), kRenewBody) + "; " + put(subPath(102), kRenewBody), 60001, "101:0,102:1"},
    {"EarlierFailureIsCountedNotReturned", "127.0.0.1", subscribeOwnAndCallers, {{"PUT", subPath(101)}},
     put(subPath(101), kRenewBody) + "; " + put(subPath(102), kRenewBody), 0, "101:1,102:0"},
    {"LongConnectionRefused", kOutside, subscribeOnce, {{"PUT", subPath(101)}}, put(subPath(101), kRenewBody),
     60001, "101:1"},
    {"PermanentRefused", kOutside, subscribePermanent, {{"PUT", kPerm}}, put(kPerm, "{\"ID\":101}"), 60001,
     "101:1"},
};

INSTANTIATE_TEST_SUITE_P(Roads, RenewGoldenTest, ::testing::ValuesIn(kRenew),
                         [](const ::testing::TestParamInfo<RenewGolden> &info) {
                             return std::string(info.param.name);
                         });

// The ladder on each road: failures counted, a success back to 0, the third
// failure in a row replaces the subscription, a replacement the device
// refuses is reported every round until one succeeds.
struct Ladder {
    const char *name;
    const char *natAddress;
    std::function<void(void *lpUserID, devsim::OvraDevice &device)> prepare;
    // The type that the exception reports and the log lines name for this subscription.
    uint32_t subType;
    // The request path to refuse, kept apart from the complete request below: for the permanent
    // subscription the path is the same for each ID, and the ID stands in the body.
    std::function<std::string(uint32_t udwID)> renewPath;
    std::function<std::string(uint32_t udwID)> renewal;      // the request sent
    std::function<std::string(uint32_t udwID)> cancel;       // the request sent
    std::string subscribePath;
    std::string subscription;  // the request sent
    // False for a caller's subscription: replacing it must leave the device's current ID as it was
    // before.
    bool current;              // the device's current subscription follows
};

void PrintTo(const Ladder &l, std::ostream *os)
{
    *os << l.name;
}

class RenewLadder : public OvraRenewal, public ::testing::WithParamInterface<Ladder> {};

TEST_P(RenewLadder, ReplacesAfterThreeFailures)
{
    const Ladder &l = GetParam();
    road(l.natAddress);
    l.prepare(lpUserID, *device);
    server.clearRequests();
    const uint32_t udwCurrentBefore = ovra(lpUserID).getOvraAlarmSubID();
    // Runs one renewal round and compares its result, its traffic and the counts left behind. As
    // sent() empties the list, each round sees only its own requests.
    auto round = [&](uint32_t udwResult, const std::string &strSent, const std::string &strCounts) {
        EXPECT_EQ(ovra(lpUserID).reNewOvraAlarm(), udwResult);
        EXPECT_EQ(sent(), strSent);
        EXPECT_EQ(failCounts(), strCounts);
    };

    // Two failures followed by a success bring the count to 2 and back to 0. The climb below
    // therefore has to start anew, which shows that only failures in a row count.
    device->refuse("PUT", l.renewPath(101), 60001);
    round(60001, l.renewal(101), "101:1");
    round(60001, l.renewal(101), "101:2");
    device->refuse("PUT", l.renewPath(101), 0);
    round(0, l.renewal(101), "101:0");
    EXPECT_TRUE(reported().empty());

    device->refuse("PUT", l.renewPath(101), 60001);
    round(60001, l.renewal(101), "101:1");
    round(60001, l.renewal(101), "101:2");
    EXPECT_TRUE(reported().empty());
    // The third failure is followed in the same round by the cancel and a new subscription. The
    // round returns the new subscription's code, 0 and not 60001, and the new record starts with
    // no failures.
    round(0, l.renewal(101) + "; " + l.cancel(101) + "; " + l.subscription, "102:0");
    EXPECT_EQ(reported(), (std::vector<Resubscription>{{0x8001, 101, 102, l.subType}}));
    // The current ID moves to 102 only when it named the replaced subscription; for a caller's
    // subscription it keeps the value read at the start.
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), l.current ? 102u : udwCurrentBefore);
    ASSERT_EQ(device->subscriptions().size(), 1u);
    EXPECT_EQ(device->subscriptions()[0].id, 102u);
    // Only the ID is compared, because mode, kind and type differ from row to row.
    EXPECT_EQ(registry(lpUserID).substr(0, 4), "102:");
    EXPECT_NE(logText().find("Refresh alarm fail , SubID:101, fail count:3, subType:" + std::to_string(l.subType)),
              std::string::npos);
    EXPECT_NE(logText().find("Subscribe success, SubID:102, SubType:" + std::to_string(l.subType)),
              std::string::npos);

    // The replacement is refused: reported each round, the record kept.
    device->refuse("PUT", l.renewPath(102), 60001);
    // The renewal and the new subscription are refused with different codes. A round that only
    // renews returns 60001, and one that tries a replacement returns 60002.
    device->refuse("POST", l.subscribePath, 60002);
    round(60001, l.renewal(102), "102:1");
    round(60001, l.renewal(102), "102:2");
    EXPECT_TRUE(reported().empty());
    // Over the long connection the first replacement's cancel ended the
    // connection: the kept record's renewal and cancel find none and send
    // nothing.
    const bool bLongConnection = std::string(l.natAddress) == kOutside;
    for (uint32_t udwCount : {3u, 4u}) {
        // On the normal road the rounds with counts 3 and 4 send the same three requests: renewal,
        // cancel, subscription. Over the long connection the third still sends all three, but the
        // fourth sends only the subscription, because the cancel before it has ended the
        // connection.
        const std::string strOld = bLongConnection && udwCount == 4 ? "" : l.renewal(102) + "; " + l.cancel(102) + "; ";
        round(60002, strOld + l.subscription, "102:" + std::to_string(udwCount));
        // New ID 0 says that no replacement exists. The report comes again in each such round,
        // because the count stays above the limit.
        EXPECT_EQ(reported(), (std::vector<Resubscription>{{0x8002, 102, 0, l.subType}}));
    }
    EXPECT_NE(logText().find("Subscribe fail, retcode: 60002, SubID:0, SubType:" + std::to_string(l.subType)),
              std::string::npos);
    // The record of 102 was kept, so a current ID that follows it stays at 102 although the
    // replacement failed.
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), l.current ? 102u : udwCurrentBefore);

    // Accepted again: the next failing round makes it anew.
    device->refuse("POST", l.subscribePath, 0);
    // Refused attempts use up no ID, so the replacement is 103. The renewal of 102 is still
    // refused, which is what leads this round to the subscription.
    round(0, (bLongConnection ? "" : l.renewal(102) + "; " + l.cancel(102) + "; ") + l.subscription, "103:0");
    EXPECT_EQ(reported(), (std::vector<Resubscription>{{0x8001, 102, 103, l.subType}}));
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), l.current ? 103u : udwCurrentBefore);
}

std::string plainRenewal(uint32_t udwID)
{
    return put(subPath(udwID), kRenewBody);
}

// The rows differ mainly in the cancel: no body on the normal road, "{}" over the long connection,
// and the ID in the body for a permanent one. None expects an address request, as the replacement
// goes over the road already chosen. The permanent row refuses and expects kPerm directly, without
// trying kSub first.
const Ladder kLadders[] = {
    {"NormalRoadOwn", "127.0.0.1", subscribeOnce, 15, subPath, plainRenewal,
     [](uint32_t id) { return "DELETE " + subPath(id); }, kSub, "POST " + std::string(kSub) + " " + normalBody(15),
     true},
    {"NormalRoadCallers", "127.0.0.1", subscribeCallers, 9, subPath, plainRenewal,
     [](uint32_t id) { return "DELETE " + subPath(id); }, kSub,
     "POST " + std::string(kSub) + " " + normalBody(9, ""), false},
    {"LongConnectionWithDuration", kOutside, subscribeOnce, 15, subPath, plainRenewal,
     [](uint32_t id) { return "DELETE " + subPath(id) + " {}"; }, kSub, "POST " + std::string(kSub) + " " + wanBody(15),
     true},
    {"LongConnectionPermanent", kOutside, subscribePermanent, 15, [](uint32_t) { return std::string(kPerm); },
     [](uint32_t id) { return put(kPerm, "{\"ID\":" + std::to_string(id) + "}"); },
     [](uint32_t id) { return std::string("DELETE ") + kPerm + " {\"ID\":" + std::to_string(id) + "}"; }, kPerm,
     std::string("POST ") + kPerm + " {\"Type\":15}", true},
};

INSTANTIATE_TEST_SUITE_P(Roads, RenewLadder, ::testing::ValuesIn(kLadders),
                         [](const ::testing::TestParamInfo<Ladder> &info) { return std::string(info.param.name); });

// A replaced subscription takes the device's current ID along only when the
// ID named it, so each subscription is still cancelled the way it was made.
TEST_F(OvraRenewal, CurrentIDFollowsOnlyTheSubscriptionItNames)
{
    auto failThreeTimes = [&](uint32_t udwID) {
        // Only the path of this ID is refused, so another subscription in the registry is renewed
        // normally and keeps its count at 0. The third round replaces the failing one.
        device->refuse("PUT", subPath(udwID), 60001);
        for (int i = 0; i < 3; ++i) {
            (void)ovra(lpUserID).reNewOvraAlarm();
        }
        device->refuse("PUT", subPath(udwID), 0);
        // The traffic of the three rounds is dropped, so the checks that follow see only the
        // cancel they cause.
        server.clearRequests();
    };

    // The caller's subscription beside the device's own one is replaced.
    road("127.0.0.1");
    subscribeOwnAndCallers(lpUserID, *device);
    failThreeTimes(102);
    // 102 became 103 with its kind 0 and type 9 intact, while 101 was left alone.
    EXPECT_EQ(registry(lpUserID), "101:0/2/15,103:0/0/9");
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), 101u);
    EXPECT_TRUE(KORVAL_Unsubscribe(lpUserID));
    // The device's own cancel still finds 101. Had the current ID moved along to 103, the caller's
    // subscription would have been cancelled here.
    EXPECT_EQ(sent(), "DELETE " + subPath(101));
    EXPECT_EQ(registry(lpUserID), "103:0/0/9");
    ASSERT_TRUE(KORVAL_UnSubOvraAlarm(lpUserID, 103));
    // Discards the report of the replacement of 102 by 103, so that the last check sees only the
    // one of 104.
    reported();

    // The subscription of KORVAL_SetAlarmCallBackEx is replaced: the export
    // still cancels it.
    ASSERT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, onAlarmEx, nullptr));
    // KORVAL_SetAlarmCallBackEx makes its subscription the current one, and so this time the
    // current ID has to follow the replacement to 105.
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), 104u);
    failThreeTimes(104);
    EXPECT_EQ(ovra(lpUserID).getOvraAlarmSubID(), 105u);
    EXPECT_TRUE(KORVAL_SetAlarmCallBackEx(lpUserID, nullptr, nullptr));
    // Cancelling by the old ID 104 would find no record; the request for 105 shows that the
    // current ID was carried over.
    EXPECT_EQ(sent(), "DELETE " + subPath(105));
    EXPECT_EQ(registry(lpUserID), "");
    EXPECT_EQ(reported(), (std::vector<Resubscription>{{0x8001, 104, 105, 15}}));
}

// ---- smart-event subscriptions of a channel and its passenger-flow counts ------------------------------------------

constexpr const char *kChannel3 = "/OVRA/V1.0/Channels/3/Smart/Subscription";

TEST_F(OvraRenewal, SmartSubscriptionIsMadeRenewedAndEnded)
{
    road("127.0.0.1");
    uint32_t audwTypes[] = {3, 5};
    // The number of types, then their list; they go out as "Num" and "SmartTypeList".
    SubscribeInfo stTypes = {2, audwTypes};
    // Channel 3, with the remaining fields to be filled by the call. The 9 lets a reported
    // connection kind of 0 be told from an untouched field.
    SmartInfo stSmart = {3, 0, 0, 0, 9};
    ASSERT_EQ(ovra(lpUserID).subscribeSmart(&stTypes, &stSmart), 0u);
    EXPECT_EQ(sent(), std::string("POST ") + kChannel3 +
                          " {\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":<port>,\"Duration\":600,"
                          "\"Num\":2,\"SmartTypeList\":[3,5]}");
    EXPECT_EQ(stSmart.udwSubscribeID, 101u);
    EXPECT_EQ(stSmart.udwCurrentTime, 1700000000u);  // from "CurrrntTime"
    EXPECT_EQ(stSmart.udwEndTime, 1700000600u);
    EXPECT_EQ(stSmart.udwConnectionKind, 0u);

    // Renewed in every renewal round with the device's other subscriptions.
    EXPECT_EQ(ovra(lpUserID).renewSub(), 0u);
    // The smart subscription is renewed under its channel's path and not at kSub, and with the
    // same duration as the others.
    EXPECT_EQ(sent(), std::string("PUT ") + kChannel3 + "/101 {\"Duration\":600}");
    ASSERT_EQ(device->subscriptions().size(), 1u);
    EXPECT_EQ(device->subscriptions()[0].renewals, 1u);
    EXPECT_EQ(device->subscriptions()[0].channel, 3u);

    // Ended by its ID; a second time it is unknown and nothing is sent.
    SmartInfo stEnd = {3, 101, 0, 0, 0};
    // The channel and the ID are enough to find the subscription; the times may stay 0.
    EXPECT_EQ(ovra(lpUserID).unSubscribeSmart(&stEnd), 0u);
    EXPECT_EQ(sent(), std::string("DELETE ") + kChannel3 + "/101");
    EXPECT_TRUE(device->subscriptions().empty());
    EXPECT_EQ(ovra(lpUserID).unSubscribeSmart(&stEnd), static_cast<uint32_t>(-1));
    EXPECT_EQ(sent(), "");
    EXPECT_NE(logText().find("fail, udwSubscribeID:101"),
              std::string::npos);
    // After the end the renewal must not go on for an ID that the device has dropped.
    EXPECT_EQ(ovra(lpUserID).renewSub(), 0u);
    EXPECT_EQ(sent(), "");
}

TEST_F(OvraRenewal, SmartSubscriptionFailuresKeepNothing)
{
    struct Case {
        const char *name;
        const char *natAddress;
        SubscribeInfo types;
        int refusal;
        uint32_t result;
        std::string sent;
        uint32_t kind;
    };
    uint32_t audwOne[] = {7};
    const std::string strBody = " {\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":<port>,\"Duration\":600,";
    // A refusal by the device comes back as -1 and not as its own code 60001, unlike with the
    // alarm subscriptions. An empty list of types is valid and is sent as such, while a number
    // without a list fails before any request. The body names address and port even over the long
    // connection, where an alarm subscription leaves them out.
    const Case kCases[] = {
        // Over the kept connection, with the same body.
        {"behind address translation", kOutside, {1, audwOne}, 0, 0,
         std::string("POST ") + kChannel3 + strBody + "\"Num\":1,\"SmartTypeList\":[7]}", 1},
        {"no types", "127.0.0.1", {0, nullptr}, 0, 0,
         std::string("POST ") + kChannel3 + strBody + "\"Num\":0,\"SmartTypeList\":[]}", 0},
        {"types announced without their list", "127.0.0.1", {2, nullptr}, 0, static_cast<uint32_t>(-1), "", 0},
        {"refused by the device", "127.0.0.1", {1, audwOne}, 60001, static_cast<uint32_t>(-1),
         std::string("POST ") + kChannel3 + strBody + "\"Num\":1,\"SmartTypeList\":[7]}", 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        road(c.natAddress);
        device->refuse("POST", kChannel3, c.refusal);
        SmartInfo stSmart = {3, 0, 0, 0, 9};
        EXPECT_EQ(ovra(lpUserID).subscribeSmart(&c.types, &stSmart), c.result);
        EXPECT_EQ(sent(), c.sent);
        // Cancelling doubles as the check of what was kept: it succeeds only for a recorded
        // subscription, and it leaves nothing behind for the next case.
        if (c.result == 0) {
            EXPECT_EQ(stSmart.udwConnectionKind, c.kind);
            EXPECT_EQ(ovra(lpUserID).unSubscribeSmart(&stSmart), 0u);
        } else {
            EXPECT_EQ(ovra(lpUserID).unSubscribeSmart(&stSmart), static_cast<uint32_t>(-1));  // nothing kept
        }
        server.clearRequests();
        // Lifted so that the refusal does not reach into the next case.
        device->refuse("POST", kChannel3, 0);
    }
}

TEST_F(OvraRenewal, TrafficStatisticsFillWhatTheTypeAsksFor)
{
    // Example: counts(3, 10) gives 10, 11, 12. Consecutive values make a shifted or missing entry
    // visible.
    auto counts = [](int n, int base) {
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(static_cast<uint32_t>(base + i));
        }
        return out;
    };
    auto json = [](const std::vector<uint32_t> &v) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            out += (i == 0 ? "" : ",") + std::to_string(v[i]);
        }
        return out + "]";
    };
    struct Case {
        const char *name;
        uint32_t type;
        std::string data;
        uint32_t num;
        std::vector<uint32_t> enter;  // what the record's arrays start with; the next entry is untouched
        std::vector<uint32_t> exit;
    };
    // The longest list in the reply sets the number, even one that the type does not ask for: 10
    // entering and 12 leaving with type 0 give 12, and only the entering array is filled. The 75
    // counts are cut to 60 in both array and number. In ["8",null,5] the text is read as 8, the
    // null ends the list, and the 5 is not reached.
    const Case kCases[] = {
        {"both", 2, "{\"EnterCount\":" + json(counts(24, 10)) + ",\"ExitCount\":" + json(counts(24, 50)) + "}", 24,
         counts(24, 10), counts(24, 50)},
        {"entering only, the longer leaving list sets the count", 0,
         "{\"EnterCount\":" + json(counts(10, 1)) + ",\"ExitCount\":" + json(counts(12, 1)) + "}", 12, counts(10, 1),
         {}},
        {"seventy-five kept as sixty", 1, "{\"ExitCount\":" + json(counts(75, 0)) + "}", 60, {}, counts(60, 0)},
        {"a null ends a list, a decimal text counts", 0, "{\"EnterCount\":[\"8\",null,5]}", 1, {8}, {}},
        {"another type fills nothing", 3, "{\"EnterCount\":[1,2]}", 2, {}, {}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        StatisticCond stCond = {2, c.type, 1, 1700000000, 1700003600};
        TrafficStatisticData stData;
        // 99 marks untouched entries, so the checks can tell an entry that was not written from
        // one that was written as 0.
        std::fill(std::begin(stData.audwEnterCount), std::end(stData.audwEnterCount), 99u);
        std::fill(std::begin(stData.audwExitCount), std::end(stData.audwExitCount), 99u);
        stData.udwNum = 77;
        ASSERT_EQ(ovra(lpUserID).getTrafficStatistic(&stCond, &stData), 0u);
        // The fields of the condition appear in the query in their order: channel 2 in the path,
        // then type, form type 1, begin and end.
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/2/Smart/PassengerFlowStatistics?StatisticsType=" +
                              std::to_string(c.type) + "&FormType=1&Begin=1700000000&End=1700003600");
        EXPECT_EQ(stData.udwNum, c.num);
        auto prefix = [](const uint32_t (&array)[KORVAL_MAX_TRAFFIC_COUNT], std::vector<uint32_t> want) {
            // The mark is added to see that writing stopped at the right entry: for {8} the array
            // must begin 8, 99. A full array of 60 has no next entry, so nothing is added and the
            // comparison stays within its bounds.
            if (want.size() < KORVAL_MAX_TRAFFIC_COUNT) {
                want.push_back(99);
            }
            EXPECT_EQ(std::vector<uint32_t>(array, array + want.size()), want);
        };
        prefix(stData.audwEnterCount, c.enter);
        prefix(stData.audwExitCount, c.exit);
    }
    // A refused request leaves the record as it was.
    reply("{}", 60001);
    StatisticCond stCond = {2, 2, 1, 0, 0};
    TrafficStatisticData stData = {};
    stData.udwNum = 77;
    // The device's code 60001 is not passed on; the caller gets -1, and the 77 below shows that
    // the number was not reset either.
    EXPECT_EQ(ovra(lpUserID).getTrafficStatistic(&stCond, &stData), static_cast<uint32_t>(-1));
    EXPECT_EQ(stData.udwNum, 77u);
    EXPECT_NE(logText().find("Get traffic stats fail , dwChannelID = 2"),
              std::string::npos);
}

}  // namespace
