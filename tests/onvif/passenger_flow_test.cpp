// Passenger flow of an ONVIF camera: the subscription the callback export
// makes, the camera's counting report to the consumer address it was given
// reaching the application's callback, renewal and its fall-backs, the
// statistics over the Ovra protocol, and the report interval and counting
// switch in the channel's analytics rules and modules.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "onvif/onvif_camera.h"
#include "onvif/onvif_events.h"
#include "request/ovra_device.h"
#include "src/event/passengerFlow_thread.h"
#include "src/device/onvif/NetOnvif.h"
#include "support/library_fixture.h"

namespace onvif_test {

namespace {

using namespace library_test;
using namespace ns_Velkit;

// A macro and not a constant, so that it joins with the string literals next to it.
#define SCOPE "onvif://www.onvif.org"

struct FlowSeen {
    LPVOID lpUserID;
    PassengerFlowStatisticData stData;
};

// The callback is a plain function pointer, so what it receives is kept in globals. g_lock guards
// g_seen, and g_cv signals that it has grown.
std::mutex g_lock;
std::condition_variable g_cv;
std::vector<FlowSeen> g_seen;

// The record is copied while the lock is held, so the tests don't depend on pstInfo after the
// callback returns.
void KORVAL_STDCALL onFlow(LPVOID lpUserID, PassengerFlowStatisticData *pstInfo, LPVOID)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_seen.push_back({lpUserID, *pstInfo});
    g_cv.notify_all();
}

// Waits up to ten seconds for n reports counted from the start of the test and returns false on a
// timeout. The predicate is checked before waiting, so reports that came in earlier count too.
bool waitSeen(size_t n)
{
    std::unique_lock<std::mutex> lock(g_lock);
    return g_cv.wait_for(lock, std::chrono::seconds(10), [&] { return g_seen.size() >= n; });
}

// Name and value are put in unescaped, so they must be valid inside an XML attribute.
std::string simple(const std::string &strName, const std::string &strValue)
{
    return "<tt:SimpleItem Name=\"" + strName + "\" Value=\"" + strValue + "\"/>";
}

// Builds one rule or one analytics module, depending on pszElement; the two have the same layout.
// Several results can be joined with + to make a list.
std::string config(const char *pszElement, const std::string &strName, const std::string &strType,
                   const std::string &strItems)
{
    return std::string("<tan:") + pszElement + " Name=\"" + strName + "\" Type=\"" + strType + "\"><tt:Parameters>" +
           strItems + "</tt:Parameters></tan:" + pszElement + ">";
}

class PassengerFlowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        {
            // The globals outlive a test, so reports from an earlier one are dropped before
            // anything can wait on them.
            std::lock_guard<std::mutex> lock(g_lock);
            g_seen.clear();
        }
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_camera.setScopes({SCOPE "/type/IPC", SCOPE "/name/counter"});
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(1, 1);
        for (auto &profile : media.profiles) {
            // This token ties the profile to its analytics configuration; the GetRules request is
            // later checked to carry it.
            profile.analyticsConfig = "VAC_1";
        }
        m_camera.setMedia(media);
        m_ovra.setCredentials("admin", "pw");
        // The camera is fully described before the login, which reads the device as it then
        // stands. A fatal failure here skips the test body but still runs TearDown, hence the null
        // check there.
        ASSERT_EQ(KORVAL_Init(), TRUE);
        m_lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &m_stInfo);
        ASSERT_NE(m_lpUserID, nullptr);
        // The tests renew themselves and count what the renewals sent.
        ASSERT_TRUE(outOfKeepAlive(m_lpUserID));
    }
    // Logout runs while the simulated camera can still answer, since the server is a member and is
    // destroyed after TearDown.
    void TearDown() override
    {
        if (m_lpUserID != nullptr) {
            (void)KORVAL_Logout(m_lpUserID);
        }
        LibraryTest::TearDown();
    }
    // The handle is a void pointer to the base class, so it is turned back into CVudAdaice first
    // and then cast down. Going straight to CNetOnvif would give a wrong address if the base
    // didn't lie at the start of the object.
    CNetOnvif &device() { return *static_cast<CNetOnvif *>(static_cast<CVudAdaice *>(m_lpUserID)); }
    devsim::OnvifDeviceState &state() { return m_camera.deviceState(); }
    // Just the two interval counts vary. The totals are fixed at 100 and 90, so a callback that
    // took them by mistake would not match the 7 and 3 of the test.
    static std::string report(int iIn, int iOut)
    {
        return "{\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{\"Interval\":60,\"InNum\":" +
               std::to_string(iIn) + ",\"OutNum\":" + std::to_string(iOut) + ",\"TotalInNum\":100,\"TotalOutNum\":90}}}";
    }

    // Declared before the camera, events and Ovra device, which are built from it and share its
    // port. Members are built in this order and destroyed in reverse.
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    devsim::OnvifEvents m_events{m_camera, m_server};
    devsim::OvraDevice m_ovra{m_server};
    DeviceInfo m_stInfo{};
    LPVOID m_lpUserID = nullptr;
};

}  // namespace

// Follows one subscription from the callback export through a report and a renewal to its end.
TEST_F(PassengerFlowTest, CountingReportsReachTheCallback)
{
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(m_lpUserID, onFlow, nullptr));
    const std::vector<devsim::SoapRequest> subs = m_camera.requests("Subscribe");
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].text("TopicExpression"), "tns1:UserAlarm/tns1:SmartHttpReport/tns1:CountAggregation/");
    EXPECT_EQ(subs[0].text("InitialTerminationTime"), "PT3600S");
    // The consumer is the passenger-flow server, without a closing slash.
    ASSERT_EQ(m_events.consumers().size(), 1u);
    const std::string strConsumer = m_events.consumers()[0];
    EXPECT_EQ(strConsumer, "http://127.0.0.1:" + std::to_string(CPassengerFlowServerThread::getPort()));

    // The body names no channel; the 2 in the path is what comes back as udwChannelID.
    ASSERT_TRUE(devsim::OnvifEvents::postNotify(strConsumer + "/2/PassengerFlow", report(7, 3)));
    // The report is handed over asynchronously, so g_seen[0] may be read only once this has
    // succeeded.
    ASSERT_TRUE(waitSeen(1));
    {
        std::lock_guard<std::mutex> lock(g_lock);
        EXPECT_EQ(g_seen[0].lpUserID, m_lpUserID);
        EXPECT_EQ(g_seen[0].stData.udwChannelID, 2u);
        EXPECT_EQ(g_seen[0].stData.dwInNum, 7);
        EXPECT_EQ(g_seen[0].stData.dwOutNum, 3);
    }

    // Renewal goes to the passenger-flow subscription's own manager.
    ASSERT_EQ(device().renewSub(), 0u);
    EXPECT_EQ(m_events.renewed(), 1u);

    // A null callback ends the subscription; logout then has nothing to end.
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(m_lpUserID, nullptr, nullptr));
    EXPECT_EQ(m_events.unsubscribed(), 1u);
    EXPECT_TRUE(m_events.consumers().empty());
    // Ending a subscription that is already gone succeeds without a request, so the count below
    // stays at 1.
    EXPECT_EQ(device().unsubscribePassengerFlow(), 0u);
    EXPECT_EQ(m_events.unsubscribed(), 1u);
}

// renewSub() returns 0 in each of the three calls, even when it gives up, so the requests the
// camera received are what tells the outcomes apart.
TEST_F(PassengerFlowTest, FailedRenewalSubscribesAgainOrGivesUp)
{
    ASSERT_EQ(device().subscribePassengerFlow(), 0u);
    // The renewal is refused: unsubscribe, then subscribe afresh.
    m_events.failRenew(true);
    ASSERT_EQ(device().renewSub(), 0u);
    // The first subscription and the one that replaced it.
    EXPECT_EQ(m_camera.requests("Subscribe").size(), 2u);
    EXPECT_EQ(m_events.unsubscribed(), 1u);

    // Both refused: the subscription is off, nothing more is renewed.
    m_camera.fault("Subscribe", devsim::SoapFault::invalidArgVal());
    // Cleared before each of the next renewals, so that the counts cover that one call.
    m_camera.clearRequests();
    ASSERT_EQ(device().renewSub(), 0u);
    EXPECT_EQ(m_camera.requests("Subscribe").size(), 1u);
    m_camera.clearRequests();
    ASSERT_EQ(device().renewSub(), 0u);
    EXPECT_TRUE(m_camera.requests("Subscribe").empty());
    EXPECT_TRUE(m_camera.requests("Renew").empty());
    // The camera still refuses Subscribe, and the export passes that failure on.
    EXPECT_NE(KORVAL_SetPassengerFlowStatisticCallBack(m_lpUserID, onFlow, nullptr), TRUE);
}

// Type 0 fills the entries, 1 the exits, 2 both, and 7 neither. udwNum is the length of the longer
// list held to 60: 24 and 20 give 24, 3 and 5 give 5, 75 and 61 give 60. It is set even for type
// 7, where no counts are written.
TEST_F(PassengerFlowTest, StatisticsStayWithinTheirSlots)
{
    const struct {
        uint32_t udwType;
        size_t uEnter, uExit;
        uint32_t udwNum;
    } cases[] = {
        {2, 24, 20, 24}, {0, 24, 20, 24}, {1, 3, 5, 5}, {2, 75, 61, 60}, {7, 4, 4, 4},
    };
    std::string strData;
    int dwStatus = 0;
    // The reply reads dwStatus and strData by reference, so a change to either takes effect with
    // the next request and the route is set up once.
    m_server.route("GET", "/OVRA/V1.0/Channels/*/Smart/PassengerFlowStatistics",
                   [&](const devsim::Request &) { return devsim::Reply::envelope(dwStatus, strData); });
    for (const auto &c : cases) {
        std::string strEnter, strExit;
        for (size_t i = 0; i < c.uEnter; ++i) {
            strEnter += (i ? "," : "") + std::to_string(100 + i);
        }
        for (size_t i = 0; i < c.uExit; ++i) {
            strExit += (i ? "," : "") + std::to_string(200 + i);
        }
        strData = "{\"EnterCount\":[" + strEnter + "],\"ExitCount\":[" + strExit + "]}";
        StatisticCond stCond = {};
        stCond.dwChannelID = 1;
        stCond.udwStatisticsType = c.udwType;
        auto pData = std::make_unique<TrafficStatisticData>();
        // Every byte is 0xEE, so a counter that wasn't written reads as 0xEEEEEEEE. A zero fill
        // couldn't tell an untouched slot from a written 0.
        std::memset(pData.get(), 0xEE, sizeof(*pData));
        ASSERT_EQ(device().getTrafficStatistic(&stCond, pData.get()), 0u) << c.udwType;
        EXPECT_EQ(pData->udwNum, c.udwNum);
        const bool bEnter = c.udwType == 0 || c.udwType == 2;
        const bool bExit = c.udwType == 1 || c.udwType == 2;
        EXPECT_EQ(pData->audwEnterCount[0], bEnter ? 100u : 0xEEEEEEEEu) << c.udwType;
        EXPECT_EQ(pData->audwExitCount[0], bExit ? 200u : 0xEEEEEEEEu) << c.udwType;
        if (bEnter && c.uEnter >= KORVAL_MAX_TRAFFIC_COUNT) {
            // The last slot holds the 60th value, 100 + 59 = 159; with 75 values sent, the
            // remaining 15 are dropped.
            EXPECT_EQ(pData->audwEnterCount[59], 159u);
        }
        if (bExit && c.uExit >= KORVAL_MAX_TRAFFIC_COUNT) {
            EXPECT_EQ(pData->audwExitCount[59], 259u);
        }
        if (bExit && c.uExit < KORVAL_MAX_TRAFFIC_COUNT) {
            // With 24 entries and 20 exits udwNum is 24, yet exit slot 20 keeps its fill: the
            // shorter list isn't padded with zeros.
            EXPECT_EQ(pData->audwExitCount[c.uExit], 0xEEEEEEEEu) << "past the shorter list";
        }
    }
    // The lists of the last case are still in the reply, so the status alone makes this call fail.
    dwStatus = 4;
    StatisticCond stCond = {};
    TrafficStatisticData stData = {};
    EXPECT_EQ(device().getTrafficStatistic(&stCond, &stData), 0xFFFFFFFFu);
}

TEST_F(PassengerFlowTest, ReportIntervalAndSwitchInRulesAndModules)
{
    // The interval lives in the tt:CountAggregation rule and the switch in the
    // tt:CountAggregationEngine module. The line rule comes first and has an item of the same
    // name, so a search by item name alone would find 9 instead of 300.
    state().setAnalytics(config("AnalyticsModule", "Counter", "tt:CountAggregationEngine", simple("Enable", "false")),
                         config("Rule", "Line", "tt:LineDetector", simple("ReportTimeInterval", "PT9S")) +
                             config("Rule", "Count", "tt:CountAggregation", simple("ReportTimeInterval", "PT300S")));
    TrafficStatisticReportTime stTime = {77, 77};
    ASSERT_EQ(device().getTrafficStatisticReportTime(1, &stTime), 0u);
    EXPECT_EQ(stTime.udwReportTime, 300u);
    EXPECT_EQ(stTime.udwEnable, 0u);
    EXPECT_EQ(m_camera.requests("GetRules").at(0).text("ConfigurationToken"), "VAC_1");

    stTime = {60, 1};
    ASSERT_EQ(device().setTrafficStatisticReportTime(1, &stTime), 0u);
    // Zeroed so that the 60 and 1 below must come from the camera.
    stTime = {0, 0};
    ASSERT_EQ(device().getTrafficStatisticReportTime(1, &stTime), 0u);
    EXPECT_EQ(stTime.udwReportTime, 60u);
    EXPECT_EQ(stTime.udwEnable, 1u);
    EXPECT_NE(m_camera.requests("ModifyRules").at(0).element("ModifyRules").find("Value=\"PT9S\""),
              std::string::npos) << "other rules go back as they were";

    // No counting rule: the rules go back unchanged, the switch is still set;
    // an interval without "PT" reads as 0.
    state().setAnalytics(config("AnalyticsModule", "Counter", "tt:CountAggregationEngine", simple("Enable", "true")),
                         config("Rule", "Line", "tt:LineDetector", simple("Sensitivity", "5")));
    m_camera.clearRequests();
    // The 30 has no rule to go into, but the 0 still turns the module's "true" off.
    stTime = {30, 0};
    ASSERT_EQ(device().setTrafficStatisticReportTime(1, &stTime), 0u);
    EXPECT_EQ(m_camera.requests("ModifyRules").size(), 1u);
    stTime = {77, 77};
    ASSERT_EQ(device().getTrafficStatisticReportTime(1, &stTime), 0u);
    EXPECT_EQ(stTime.udwReportTime, 77u) << "no counting rule: not written";
    EXPECT_EQ(stTime.udwEnable, 0u);
    // stTime still holds the 77 from the read before, so the 0 below shows that an unreadable
    // interval is written as 0, while a missing rule leaves the field alone.
    state().setAnalytics("", config("Rule", "Count", "tt:CountAggregation", simple("ReportTimeInterval", "300")));
    ASSERT_EQ(device().getTrafficStatisticReportTime(1, &stTime), 0u);
    EXPECT_EQ(stTime.udwReportTime, 0u);

    m_camera.fault("GetRules", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_NE(device().getTrafficStatisticReportTime(1, &stTime), 0u);
    // The camera has no channel 9; reading and writing both refuse it with 102.
    EXPECT_EQ(device().getTrafficStatisticReportTime(9, &stTime), 102u);
    EXPECT_EQ(device().setTrafficStatisticReportTime(9, &stTime), 102u);
}

// The interval is a duration counted in all its units and held within the
// record's field.
TEST_F(PassengerFlowTest, ReportIntervalIsTheWholeDuration)
{
    // Minutes and seconds add up, 60 + 30 = 90, and a fraction is cut off, not rounded, so 2.9
    // gives 2. A value too large for 32 bits is held at UINT32_MAX. Negative or malformed
    // durations give 0, and so does a plain day.
    const struct {
        const char *pszInterval;
        uint32_t udwSeconds;
    } cases[] = {
        {"PT300S", 300},
        {"PT1M30S", 90},
        {"PT1H", 3600},
        {"PT2.9S", 2},
        {"PT99999999999S", UINT32_MAX},
        {"-PT5S", 0},
        {"PTxS", 0},
        {"P1D", 0},  // no "PT": 0
    };
    for (const auto &c : cases) {
        state().setAnalytics("", config("Rule", "Count", "tt:CountAggregation",
                                        simple("ReportTimeInterval", c.pszInterval)));
        // The 77 makes the cases that expect 0 prove that the field was written.
        TrafficStatisticReportTime stTime = {77, 77};
        // This goes through the exported function, which reports success as TRUE, where the device
        // method used above returns 0.
        ASSERT_EQ(KORVAL_GetTrafficStatisticReportTime(m_lpUserID, 1, &stTime), TRUE) << c.pszInterval;
        EXPECT_EQ(stTime.udwReportTime, c.udwSeconds) << c.pszInterval;
    }
}

}  // namespace onvif_test
