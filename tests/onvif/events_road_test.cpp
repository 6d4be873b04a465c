// Alarms of an ONVIF camera end to end: the subscription a callback export
// makes, the camera's tev:Notify to the consumer address it was given, the
// records the application's callbacks receive; the pull point; renewals,
// the notification server's port change and what the camera then hears.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "onvif/onvif_camera.h"
#include "onvif/onvif_events.h"
#include "request/ovra_device.h"
#include "src/core/report_threads.h"
#include "src/core/sdk_services.h"
#include "src/event/eventServer_notify.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/net/TCPSocket.h"
#include "src/onvif/events_Onvif.h"
#include "src/onvif/onvif_alarm_parse.h"
#include "src/onvif/xmlParse.h"
#include "support/library_fixture.h"
#include "support/limit_clock.h"
#include "support/xml_shapes.h"
#include "common/base/korval_errors.h"

namespace onvif_test {

namespace {

using namespace library_test;
using namespace ns_Velkit;

#define SCOPE "onvif://www.onvif.org"

struct Received {
    uint32_t udwType;
    uint32_t udwChannel;
    uint16_t wIndex;
    std::string strName;
    std::string strForm;
    void *lpUserID = nullptr;  // the V30 form's handle and user data
    void *lpUser = nullptr;
};

class Collector {
public:
    void add(const Received &r)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_all.push_back(r);
        m_cv.notify_all();
    }
    // Waits (bounded) for n records.
    std::vector<Received> waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_all.size() >= n; });
        return m_all;
    }
    std::vector<Received> now()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_all;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Received> m_all;
};

Collector *g_pCollector = nullptr;

void KORVAL_STDCALL onV30(LPVOID lpUserID, AlarmInfoV30 *pst, LPVOID, UINT32, LPVOID lpUser)
{
    g_pCollector->add({pst->udwAlarmType, static_cast<uint32_t>(pst->dwChannelID), pst->wIndex,
                       pst->szAlarmSrcName, "V30", lpUserID, lpUser});
}

void KORVAL_STDCALL onV1(LPVOID, UINT32 udwChannel, OnvifAlarmInfo st, LPVOID, UINT32, LPVOID)
{
    g_pCollector->add({st.udwAlarmType, udwChannel, st.wIndex, st.pszAlarmName ? st.pszAlarmName : "", "V1"});
}

void KORVAL_STDCALL onV2(LPVOID, OvraAlarmInfo st, LPVOID)
{
    g_pCollector->add({st.udwAlarmType, static_cast<uint32_t>(st.dwChannelID), st.wIndex, "", "V2"});
}

class OnvifEventsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        g_pCollector = &m_collector;
        ASSERT_TRUE(m_server.start());
        ASSERT_EQ(KORVAL_Init(), TRUE);
        logIn(m_server, m_camera, "127.0.0.1", "cam", m_stInfo, m_lpUserID);
    }
    // Logs in at the camera that server serves, reached at pszAddress. The
    // tests make the keep-alive's and the renewals' steps themselves.
    static void logIn(devsim::Server &server, devsim::OnvifCamera &camera, const char *pszAddress,
                      const std::string &strName, DeviceInfo &stInfo, LPVOID &lpUserID)
    {
        camera.setCredentials("admin", "pw");
        camera.setScopes({SCOPE "/type/IPC", SCOPE "/name/" + strName});
        lpUserID = KORVAL_Login(pszAddress, server.port(), "admin", "pw", &stInfo);
        ASSERT_NE(lpUserID, nullptr);
        ASSERT_TRUE(outOfKeepAlive(lpUserID));
    }
    void TearDown() override
    {
        if (m_lpUserID != nullptr) {
            (void)KORVAL_Logout(m_lpUserID);
        }
        LibraryTest::TearDown();
        g_pCollector = nullptr;
    }
    CNetOnvif &device() { return *static_cast<CNetOnvif *>(static_cast<CVudAdaice *>(m_lpUserID)); }
    std::string consumer() const
    {
        return "http://127.0.0.1:" + std::to_string(CEventServerThread::getPort(0)) + "/";
    }

    Collector m_collector;
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    devsim::OnvifEvents m_events{m_camera, m_server};
    DeviceInfo m_stInfo{};
    LPVOID m_lpUserID = nullptr;
};

}  // namespace

TEST_F(OnvifEventsTest, NotificationsReachEachCallbackForm)
{
    using devsim::OnvifEvents;
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    ASSERT_EQ(m_events.consumers(), std::vector<std::string>{consumer()});
    const auto subscribe = m_camera.requests("Subscribe");
    ASSERT_EQ(subscribe.size(), 1u);
    EXPECT_EQ(subscribe[0].text("InitialTerminationTime"), "PT1H");
    EXPECT_EQ(subscribe[0].text("Action"), "http://docs.oasis-open.org/wsn/bw-2/NotificationProducer/SubscribeRequest");
    // One "urn:uuid:" and a UUID after it.
    const std::string strMessageId = subscribe[0].text("MessageID");
    EXPECT_EQ(strMessageId.rfind("urn:uuid:", 0), 0u) << strMessageId;
    EXPECT_EQ(strMessageId.find("urn:uuid:", 1), std::string::npos) << strMessageId;
    EXPECT_EQ(strMessageId.size(), 9u + 36u) << strMessageId;
    EXPECT_TRUE(hasSubScribeDevice(m_lpUserID));

    ASSERT_EQ(m_events.notify({OnvifEvents::motion(true, "VSC_VS_1"), OnvifEvents::motion(false, "VSC_VS_1"),
                               OnvifEvents::inputAlarm(true, "AlarmIn_D1_2")}),
              1u);
    auto got = m_collector.waitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].udwType, 1u);
    EXPECT_EQ(got[0].udwChannel, 1u);
    EXPECT_EQ(got[1].udwType, 2u);
    EXPECT_EQ(got[2].udwType, 7u);
    EXPECT_EQ(got[2].udwChannel, 1u);
    EXPECT_EQ(got[2].wIndex, 2u);
    EXPECT_EQ(got[2].strName, "AlarmIn_D1_2");
    EXPECT_EQ(got[2].strForm, "V30");

    // The V1 form takes over for this device; one without a reference is
    // matched by the sender's address.
    ASSERT_EQ(KORVAL_SetAlarmCallBack(m_lpUserID, &onV1, nullptr), TRUE);
    ASSERT_EQ(m_events.notify({OnvifEvents::motion(true, "VSC_VS_1")}, false), 1u);
    got = m_collector.waitFor(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3].strForm, "V1");
    EXPECT_EQ(got[3].udwType, 1u);

    SubscribeInfo stSub{};
    ASSERT_EQ(KORVAL_SetAlarmCallBackV2(m_lpUserID, &onV2, &stSub, nullptr), TRUE);
    ASSERT_EQ(m_events.notify({OnvifEvents::motion(false, "VSC_VS_1")}), 1u);
    got = m_collector.waitFor(5);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[4].strForm, "V2");
    EXPECT_EQ(got[4].udwType, 2u);

    // Every re-subscription cancelled the one before it.
    EXPECT_EQ(m_events.consumers().size(), 1u);
    EXPECT_EQ(KORVAL_Logout(m_lpUserID), TRUE);
    m_lpUserID = nullptr;
    EXPECT_EQ(m_events.consumers().size(), 0u);
}

TEST_F(OnvifEventsTest, StrangersAndSplitRequests)
{
    using devsim::OnvifEvents;
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);

    // A reference that names no subscription of ours is dropped.
    ASSERT_TRUE(OnvifEvents::postNotify(consumer(), OnvifEvents::notifyEnvelope({OnvifEvents::motion(true)},
                                                                                "http://127.0.0.1:1/other")));
    // A request that arrives in pieces with pauses is read to its length.
    ASSERT_TRUE(OnvifEvents::postNotify(
        consumer(), OnvifEvents::notifyEnvelope({OnvifEvents::motion(true, "VSC_VS_1")}, m_server.url("/onvif/subscription_1")),
        4, 120));
    auto got = m_collector.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].udwType, 1u);

    // Without a reference, only a device logged in under exactly the
    // sender's address takes the message (127.0.0.12 is not 127.0.0.1).
    const std::string strEnvelope = OnvifEvents::notifyEnvelope({OnvifEvents::motion(true, "VSC_VS_1")}, "");
    const std::string strRequest = "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(strEnvelope.size()) +
                                   "\r\n\r\n" + strEnvelope;
    CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
    ASSERT_TRUE(CEventServerThread::handleRequest("127.0.0.12", strRequest.data(), strRequest.size()));
    ASSERT_TRUE(CEventServerThread::handleRequest("127.0.0.1", strRequest.data(), strRequest.size()));
    got = m_collector.waitFor(2);
    EXPECT_EQ(got.size(), 2u);
    // Not a Notify at all.
    const std::string strJunk = "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello";
    EXPECT_FALSE(CEventServerThread::handleRequest("127.0.0.1", strJunk.data(), strJunk.size()));
    EXPECT_EQ(m_collector.now().size(), 2u);
}

namespace {

// The input tokens of the notifications the server has handed on so far:
// the notification handler, the library's own dispatcher behind it, tells
// the test that a notification was dealt with, delivered or dropped.
std::mutex g_lockHandled;
std::condition_variable g_cvHandled;
std::vector<std::string> g_vecHandled;

void handledNotify(const char *pszSender, const struct _wsnt__Notify *pstNotify)
{
    EventAlarmMessCallBack_PF(pszSender, pstNotify);
    std::lock_guard<std::mutex> lock(g_lockHandled);
    for (int i = 0; i < pstNotify->__sizeNotificationMessage; ++i) {
        const std::string strMessage = toNotifyMessage(pstNotify->NotificationMessage[i]).strMessage;
        const size_t udwAt = strMessage.find("SenderRow_");
        if (udwAt != std::string::npos) {
            g_vecHandled.push_back(strMessage.substr(udwAt, strMessage.find('"', udwAt) - udwAt));
        }
    }
    g_cvHandled.notify_all();
}

bool waitHandled(const std::string &strToken)
{
    std::unique_lock<std::mutex> lock(g_lockHandled);
    return g_cvHandled.wait_for(lock, std::chrono::seconds(10), [&] {
        return std::find(g_vecHandled.begin(), g_vecHandled.end(), strToken) != g_vecHandled.end();
    });
}

}  // namespace

// A notification is taken only from the address of the device it is for:
// the reference picks the device and the sender must be at that device's
// address; without a reference the sender's address picks it. Camera A is
// the fixture's at 127.0.0.1, camera B is at 127.0.0.3, 127.0.0.2 is no
// device. Each notification carries an input token of its row.
TEST_F(OnvifEventsTest, NotificationsAreTakenOnlyFromTheirDevicesAddress)
{
    using devsim::OnvifEvents;
    devsim::Server serverB;
    ASSERT_TRUE(serverB.start(0, "127.0.0.3"));
    devsim::OnvifCamera cameraB{serverB};
    cameraB.setCredentials("admin", "pw");
    cameraB.setScopes({SCOPE "/type/IPC", SCOPE "/name/camB"});
    devsim::OnvifEvents eventsB{cameraB, serverB};
    DeviceInfo stInfoB{};
    LPVOID lpB = KORVAL_Login("127.0.0.3", serverB.port(), "admin", "pw", &stInfoB);
    ASSERT_NE(lpB, nullptr);
    int iUserA = 0;
    int iUserB = 0;
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, &iUserA), TRUE);
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(lpB, &onV30, &iUserB), TRUE);
    {
        std::lock_guard<std::mutex> lock(g_lockHandled);
        g_vecHandled.clear();
    }
    CEventServerThread::setNotifyCallBack(&handledNotify);
    std::string strRefA;
    std::string strRefB;
    device().getSessionString(strRefA);
    static_cast<CVudAdaice *>(lpB)->getSessionString(strRefB);
    ASSERT_FALSE(strRefA.empty());
    ASSERT_FALSE(strRefB.empty());
    ASSERT_NE(strRefA, strRefB);

    // Where a delivery went: "A" or "B", each with the user data of its own
    // callback.
    auto nameOf = [&](const Received &r) -> std::string {
        if (r.lpUserID == m_lpUserID && r.lpUser == &iUserA) {
            return "A";
        }
        return r.lpUserID == lpB && r.lpUser == &iUserB ? "B" : "another";
    };
    const struct {
        const char *pszWhat;
        const char *pszFrom;
        std::string strReference;
        std::vector<std::string> reached;  // empty: dropped
    } aRows[] = {
        {"A's reference from A", "127.0.0.1", strRefA, {"A"}},
        {"B's reference from B", "127.0.0.3", strRefB, {"B"}},
        {"A's reference from B", "127.0.0.3", strRefA, {}},
        {"A's reference from a host that is no device", "127.0.0.2", strRefA, {}},
        {"no reference from A", "127.0.0.1", "", {"A"}},
        {"no reference from a host that is no device", "127.0.0.2", "", {}},
        {"an unknown reference from A", "127.0.0.1", "http://127.0.0.1:1/other", {}},
    };
    const std::string strPid = std::to_string(getpid());
    auto tokenOf = [&](size_t i) { return "SenderRow_" + strPid + "_" + std::to_string(i); };
    for (size_t i = 0; i < std::size(aRows); ++i) {
        SCOPED_TRACE(aRows[i].pszWhat);
        ASSERT_TRUE(OnvifEvents::postNotify(
            consumer(), OnvifEvents::notifyEnvelope({OnvifEvents::inputAlarm(true, tokenOf(i))}, aRows[i].strReference),
            0, 0, aRows[i].pszFrom));
        ASSERT_TRUE(waitHandled(tokenOf(i)));
    }
    // The alarm queue delivers in order: once A's last notification is
    // delivered, every row's would have been.
    const std::string strLast = tokenOf(std::size(aRows));
    ASSERT_TRUE(OnvifEvents::postNotify(
        consumer(), OnvifEvents::notifyEnvelope({OnvifEvents::inputAlarm(true, strLast)}, strRefA), 0, 0,
        "127.0.0.1"));
    ASSERT_TRUE(eventually([&] {
        const auto all = m_collector.now();
        return std::any_of(all.begin(), all.end(), [&](const Received &r) { return r.strName == strLast; });
    }));
    const std::vector<Received> got = m_collector.now();
    for (size_t i = 0; i < std::size(aRows); ++i) {
        SCOPED_TRACE(aRows[i].pszWhat);
        std::vector<std::string> reached;
        for (const Received &r : got) {
            if (r.strName == tokenOf(i)) {
                reached.push_back(nameOf(r));
                EXPECT_EQ(r.udwType, 7u);
            }
        }
        EXPECT_EQ(reached, aRows[i].reached);
    }
    // The drops are logged with the sender's address (once a second for
    // each, with the count).
    const std::string strLog = logText();
    const std::string strDropped = "Notification dropped, no device logged in at the sender's address takes it, IP : ";
    for (const char *pszSender : {"127.0.0.1", "127.0.0.2", "127.0.0.3"}) {
        EXPECT_NE(strLog.find(strDropped + pszSender + " ("), std::string::npos) << pszSender;
    }
    CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
    EXPECT_EQ(KORVAL_Logout(lpB), TRUE);
}

// What any host may post to the notification server, shaped to cost the
// decoding more than its length: each is dropped, a line in the log for
// those of the device's address (once a second of the log limits' clock,
// which stands still here), and a camera's notification after them is still
// delivered.
TEST_F(OnvifEventsTest, HostileNotificationsAreDroppedAndTheServerGoesOn)
{
    using devsim::OnvifEvents;
    korval_test::LimitClock clock;
    const uint64_t ullReads = clock.reads();
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    using korval_test::xmlAttributes;
    // One NotificationMessage whose Topic carries the attributes and text.
    auto message = [](const std::string &topicAttrs, const std::string &topic, const std::string &messageXml) {
        return "<wsnt:NotificationMessage><wsnt:Topic Dialect=\"http://www.onvif.org/ver10/tev/topicExpression/"
               "ConcreteSet\"" + topicAttrs + ">" + topic + "</wsnt:Topic><wsnt:Message>" + messageXml +
               "</wsnt:Message></wsnt:NotificationMessage>";
    };
    const std::string strMotion = OnvifEvents::motion(true, "VSC_VS_1").messageXml;
    const std::string strTopic = "tns1:VideoSource/MotionAlarm";
    const std::string strDeep = korval_test::xmlNested(100, strMotion);
    std::string strItem = strMotion;
    strItem.replace(strItem.find("<tt:SimpleItem") + 14, 0, xmlAttributes(300, "a"));
    const std::string strEnc = " xmlns:enc=\"http://www.w3.org/2003/05/soap-encoding\"";
    const std::string aRefused[] = {
        OnvifEvents::envelopeOf(message(xmlAttributes(300, "a"), strTopic, strMotion)),
        OnvifEvents::envelopeOf(message(xmlAttributes(200, "xmlns:p"), strTopic,
                                        "<tt:E" + xmlAttributes(200, "xmlns:q") + "><tt:E" +
                                            xmlAttributes(200, "xmlns:r") + "/></tt:E>")),
        OnvifEvents::envelopeOf(message("", strTopic, strDeep)),
        OnvifEvents::envelopeOf(message("", strTopic, strItem)),
        "<!DOCTYPE x [<!ENTITY e \"v\">]>" + OnvifEvents::envelopeOf(message("", strTopic, strMotion)),
        OnvifEvents::envelopeOf(message(strEnc + " enc:id=\"t\"", strTopic, strMotion) +
                                "<wsnt:NotificationMessage><wsnt:Topic enc:ref=\"t\"" + strEnc +
                                "/></wsnt:NotificationMessage>"),
    };
    for (const std::string &strBody : aRefused) {
        ASSERT_TRUE(OnvifEvents::postNotify(consumer(), strBody));
    }
    // A topic binding a long namespace and naming it in every step: its key
    // stops once no row of the topic table can match it.
    std::string strSteps;
    for (int i = 0; i < 20000; ++i) {
        strSteps += "p:/";
    }
    ASSERT_TRUE(OnvifEvents::postNotify(
        consumer(), OnvifEvents::envelopeOf(message(" xmlns:p=\"urn:" + std::string(200000, 'u') + "\"", strSteps,
                                                    strMotion))));
    auto count = [](const std::string &strText, const std::string &strLine) {
        size_t n = 0;
        for (size_t at = strText.find(strLine); at != std::string::npos; at = strText.find(strLine, at + 1)) {
            ++n;
        }
        return n;
    };
    // Each request's line asks the limits once.
    EXPECT_TRUE(eventually([&] {
        const std::string strLog = logText();
        return clock.reads() >= ullReads + std::size(aRefused) + 1 &&
               count(strLog, "Notification refused, over the bounds of a message") == 1 &&
               count(strLog, "invalid alarm info: \"urn:uuuu") == 1;
    }));
    const std::string strLog = logText();
    const size_t udwAt = strLog.find("invalid alarm info: ");
    ASSERT_NE(udwAt, std::string::npos);
    EXPECT_LE(strLog.find(" (1 such since the last record)\n", udwAt) - udwAt,
              std::string("invalid alarm info: ").size() + 59);

    ASSERT_EQ(m_events.notify({OnvifEvents::motion(true, "VSC_VS_1")}), 1u);
    const auto got = m_collector.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].udwType, 1u);
}

TEST_F(OnvifEventsTest, PullPoint)
{
    using devsim::OnvifEvents;
    m_events.queuePull({OnvifEvents::motion(true, "VSC_VS_1"), OnvifEvents::inputAlarm(false, "0"),
                        {"tns1:Unknown/Topic", ""}, OnvifEvents::motion(false, "VSC_VS_1"),
                        OnvifEvents::motion(true, "VSC_VS_1")});
    PullAlarmInfo astList[3];
    std::memset(astList, 0xEE, sizeof(astList));
    UINT32 udwCount = 2;
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 1, &udwCount, astList), TRUE);
    ASSERT_EQ(udwCount, 2u);
    EXPECT_EQ(astList[0].udwAlarmType, 1u);
    EXPECT_EQ(astList[1].udwAlarmType, 8u);
    EXPECT_EQ(astList[0].udwChannelID, 0u);  // a camera: the channel stays 0
    EXPECT_EQ(astList[2].udwAlarmType, 0xEEEEEEEEu);
    const auto pulls = m_camera.requests("PullMessages");
    ASSERT_EQ(pulls.size(), 1u);
    EXPECT_EQ(pulls[0].text("MessageLimit"), "2");
    EXPECT_EQ(pulls[0].path, "/onvif/pullpoint_1");
    EXPECT_EQ(pulls[0].text("To"), m_server.url("/onvif/pullpoint_1"));

    // Nothing waiting: no entries.
    udwCount = 3;
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, astList), TRUE);
    EXPECT_EQ(udwCount, 0u);
}

// One pull point for the session: what the camera raises between two calls
// reaches the second, once; many calls leave one pull point on the camera,
// and the logout ends it.
TEST_F(OnvifEventsTest, PullPointIsKeptAcrossCalls)
{
    using devsim::OnvifEvents;
    PullAlarmInfo astList[4];
    UINT32 udwCount = 4;
    // A new pull point holds only the camera's present state.
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, astList), TRUE);
    EXPECT_EQ(udwCount, 0u);
    ASSERT_EQ(m_events.raise({OnvifEvents::motion(true, "VSC_VS_1")}), 1u);
    udwCount = 4;
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, astList), TRUE);
    ASSERT_EQ(udwCount, 1u);
    EXPECT_EQ(astList[0].udwAlarmType, 1u);
    for (int i = 0; i < 20; ++i) {
        udwCount = 4;
        ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, astList), TRUE) << i;
        EXPECT_EQ(udwCount, 0u) << i;  // delivered once
    }
    EXPECT_EQ(m_camera.requests("CreatePullPointSubscription").size(), 1u);
    EXPECT_EQ(m_events.livePullPoints(), 1u);
    for (const devsim::SoapRequest &pull : m_camera.requests("PullMessages")) {
        EXPECT_EQ(pull.path, "/onvif/pullpoint_1");
    }

    m_camera.clearRequests();
    ASSERT_EQ(KORVAL_Logout(m_lpUserID), TRUE);
    m_lpUserID = nullptr;
    EXPECT_EQ(m_events.livePullPoints(), 0u);
    const auto ends = m_camera.requests("Unsubscribe");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].path, "/onvif/pullpoint_1");
}

// The pull point is renewed before the camera ends it, by a pull that would
// outlast it and after a keep-alive; one the camera no longer knows is made
// anew and pulled at once.
TEST_F(OnvifEventsTest, PullPointRenewedAndMadeAgain)
{
    using devsim::OnvifEvents;
    PullAlarmInfo stAlarm{};
    UINT32 udwCount = 1;
    // One call: what it sent.
    auto pull = [&] {
        m_camera.clearRequests();
        udwCount = 1;
        EXPECT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, &stAlarm), TRUE);
        return m_camera.requests();
    };
    m_events.setPullPointLifetime(5);
    (void)pull();
    auto sent = pull();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].operation, "Renew");
    EXPECT_EQ(sent[0].path, "/onvif/pullpoint_1");
    EXPECT_EQ(sent[0].text("TerminationTime"), "PT1M");
    EXPECT_EQ(sent[0].text("To"), m_server.url("/onvif/pullpoint_1"));
    EXPECT_EQ(sent[1].operation, "PullMessages");
    const size_t udwRenewals = m_events.pullPointRenewals();
    EXPECT_EQ(device().renewSub(), 0u);
    EXPECT_EQ(m_events.pullPointRenewals(), udwRenewals + 1);

    // Lapsed on the camera: the renewal is refused, a new one is pulled.
    m_events.setPullPointLifetime(0);
    m_events.expirePullPoints();
    sent = pull();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].operation, "Renew");
    EXPECT_EQ(sent[1].operation, "CreatePullPointSubscription");
    EXPECT_EQ(sent[2].path, "/onvif/pullpoint_2");
    EXPECT_EQ(m_events.livePullPoints(), 1u);

    // Gone while it had time left (the camera restarted): the pull is
    // refused, a new one is made and pulled in the same call.
    m_events.expirePullPoints();
    ASSERT_EQ(m_events.raise({OnvifEvents::motion(true, "VSC_VS_1")}), 0u);
    sent = pull();
    EXPECT_EQ(udwCount, 0u);  // a new pull point starts from the present state
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].path, "/onvif/pullpoint_2");
    EXPECT_EQ(sent[1].operation, "CreatePullPointSubscription");
    EXPECT_EQ(sent[2].path, "/onvif/pullpoint_3");
    EXPECT_EQ(m_events.livePullPoints(), 1u);
    EXPECT_EQ(m_events.raise({OnvifEvents::motion(false, "VSC_VS_1")}), 1u);
    (void)pull();
    ASSERT_EQ(udwCount, 1u);
    EXPECT_EQ(stAlarm.udwAlarmType, 2u);

    // A camera that does not answer keeps the pull point for the next call.
    soapRevTimeOut().set(1, 60);
    m_camera.fault("PullMessages", devsim::SoapFault::silence(3000), 1);
    udwCount = 1;
    EXPECT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, &stAlarm), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 114u);
    soapRevTimeOut().set(5, 60);
    EXPECT_EQ(m_events.pullPointsMade(), 3u);
}

// A keep-alive renews the pull point once it would not outlast the next
// keep-alive, however long their interval, and asks for a lifetime that
// does.
TEST_F(OnvifEventsTest, PullPointOutlastsALongKeepAliveInterval)
{
    PullAlarmInfo stAlarm{};
    UINT32 udwCount = 1;
    m_events.setPullPointLifetime(40);  // the camera grants 40 s at most
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, &stAlarm), TRUE);
    const auto renewals = [&] {
        std::vector<std::string> terms;
        for (const devsim::SoapRequest &r : m_camera.requests("Renew")) {
            if (r.path == "/onvif/pullpoint_1") {
                terms.push_back(r.text("TerminationTime"));
            }
        }
        return terms;
    };
    const struct {
        INT32 dwInterval;
        std::vector<std::string> asked;  // the pull point's renewals a keep-alive sends
    } cases[] = {
        {15, {}},         // 40 s left outlast the next keep-alive
        {60, {"PT90S"}},  // they would not
        {20, {}},         // the 40 s granted again outlast the next
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dwInterval);
        ASSERT_EQ(KORVAL_SetConnectTime(c.dwInterval, 3), TRUE);
        m_camera.clearRequests();
        EXPECT_EQ(device().renewSub(), 0u);
        EXPECT_EQ(renewals(), c.asked);
    }
    EXPECT_EQ(KORVAL_SetConnectTime(15, 3), TRUE);
}

// A pull that may wait long ends on its pull point: the pull point is asked
// to outlast the wait, and the next such pull finds it with time enough.
TEST_F(OnvifEventsTest, PullPointOutlastsALongPullWait)
{
    PullAlarmInfo stAlarm{};
    UINT32 udwCount = 1;
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 100, &udwCount, &stAlarm), TRUE);
    const std::vector<devsim::SoapRequest> made = m_camera.requests("CreatePullPointSubscription");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].text("InitialTerminationTime"), "PT2M");
    udwCount = 1;
    ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 100, &udwCount, &stAlarm), TRUE);
    EXPECT_TRUE(m_camera.requests("Renew").empty());
}

TEST_F(OnvifEventsTest, RefusedSubscriptionHasItsName)
{
    m_camera.fault("Subscribe", devsim::SoapFault::noToken());
    EXPECT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ALARM_SUBSCRIBE_FAILED);
    EXPECT_NE(logText().find("Bind notify fail, retcode : 102"), std::string::npos);
}

// Cameras pad the topic with white space and bind its namespace to a prefix
// of their choosing, or make it the default namespace: the topic is known by
// its namespace. A prefix that nothing binds is taken as it is spelt.
TEST_F(OnvifEventsTest, TopicsAreKnownByTheirNamespace)
{
    using devsim::OnvifEvents;
    using devsim::TopicSpelling;
    using Binding = TopicSpelling::Binding;
    const std::string strTopics = "http://www.onvif.org/ver10/topics";
    const std::string strVendor = "http://example.com/vendor/topics";
    struct Case {
        const char *pszWhat;
        TopicSpelling stSpelling;
        const char *pszDropped;  // the topic of the line that drops it; null: read as motion
        const char *pszTopic = "tns1:VideoSource/MotionAlarm";  // before the camera spells it
    };
    const Case aCases[] = {
        {"tns1 padded with a line break", {"tns1", strTopics, Binding::Message, "\n    "}, nullptr},
        {"tns", {"tns", strTopics, Binding::Message, ""}, nullptr},
        {"ns1 bound on the topic, tabs", {"ns1", strTopics, Binding::Topic, "\t"}, nullptr},
        {"default namespace", {"", strTopics, Binding::Topic, " "}, nullptr},
        {"tns1 bound nowhere", {"tns1", strTopics, Binding::None, " \r\n"}, nullptr},
        {"tns1 of another namespace", {"tns1", strVendor, Binding::Message, ""},
         "\"http://example.com/vendor/topics\":VideoSource/MotionAlarm"},
        {"default namespace of another", {"", strVendor, Binding::Topic, "\n"},
         "\"http://example.com/vendor/topics\":VideoSource/MotionAlarm"},
        {"tns bound nowhere", {"tns", strTopics, Binding::None, " "}, "tns:VideoSource/MotionAlarm"},
        {"every step prefixed", {"tns", strTopics, Binding::Message, ""}, nullptr, "tns1:VideoSource/tns1:MotionAlarm"},
    };
    for (const Case &c : aCases) {
        m_events.setTopicSpelling(c.stSpelling);
        devsim::OnvifEvent stEvent = OnvifEvents::motion(false, "VSC_VS_1");
        stEvent.topic = c.pszTopic;
        m_events.queuePull({stEvent});
        PullAlarmInfo stAlarm{};
        UINT32 udwCount = 1;
        ASSERT_EQ(KORVAL_PullAlarm(m_lpUserID, 0, &udwCount, &stAlarm), TRUE) << c.pszWhat;
        if (c.pszDropped == nullptr) {
            EXPECT_EQ(udwCount, 1u) << c.pszWhat;
            EXPECT_EQ(stAlarm.udwAlarmType, 2u) << c.pszWhat;
        } else {
            EXPECT_EQ(udwCount, 0u) << c.pszWhat;
            EXPECT_NE(logText().find(std::string("invalid alarm info: ") + c.pszDropped + " ("), std::string::npos)
                << c.pszWhat;
        }
    }

    // The notification server reads a Notify's topics the same way.
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    m_events.setTopicSpelling({"tns", strTopics, Binding::Topic, "\n  "});
    ASSERT_EQ(m_events.notify({OnvifEvents::motion(true, "VSC_VS_1")}), 1u);
    const auto got = m_collector.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].udwType, 1u);
}

TEST_F(OnvifEventsTest, RenewalAndItsFailure)
{
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    CNetOnvif &dev = device();
    EXPECT_EQ(dev.reNew(), 0u);
    EXPECT_EQ(m_events.renewed(), 1u);
    const auto renew = m_camera.requests("Renew");
    ASSERT_EQ(renew.size(), 1u);
    EXPECT_EQ(renew[0].path, "/onvif/subscription_1");
    EXPECT_EQ(renew[0].text("TerminationTime"), "PT1H");
    EXPECT_EQ(renew[0].text("To"), m_server.url("/onvif/subscription_1"));

    // A renewal the device refuses is followed by a new subscription.
    m_events.failRenew(true);
    EXPECT_EQ(dev.renewSub(), 0u);
    EXPECT_EQ(m_events.subscribed(), 2u);
    std::string strSession;
    dev.getSessionString(strSession);
    EXPECT_EQ(strSession, m_server.url("/onvif/subscription_2"));
    m_events.failRenew(false);

    // A subscription manager announced on another host and port is reached
    // at the login's, as every service; the renewal is still addressed to
    // the reference as the device gave it.
    const std::string strHere = m_server.url("").substr(7);  // "127.0.0.1:port"
    m_events.setNextReference("http://10.0.0.7:81/onvif/subscription_9");
    ASSERT_EQ(dev.subscribe(0), 0u);
    m_camera.clearRequests();
    EXPECT_EQ(dev.reNew(), 0u);
    const auto moved = m_camera.requests("Renew");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].path, "/onvif/subscription_9");
    EXPECT_EQ(moved[0].text("To"), "http://10.0.0.7:81/onvif/subscription_9");

    // One whose address has a user part, or an "@" anywhere that gSOAP
    // would read as one, is never sent our token.
    const std::string refused[] = {
        "http://" + strHere + "/onvif/subscription_9@10.0.0.7/x",
        "http://" + strHere + "@10.0.0.7/onvif/subscription_9",
        "http://10.0.0.7?@" + strHere + "/onvif/subscription_9",
        "http://admin@" + strHere + "/onvif/subscription_9",
    };
    for (const std::string &strRef : refused) {
        SCOPED_TRACE(strRef);
        m_events.setNextReference(strRef);
        ASSERT_EQ(dev.subscribe(0), 0u);
        m_camera.clearRequests();
        // The renewal is refused here, so the device is subscribed afresh.
        EXPECT_EQ(dev.reNew(), 0u);
        EXPECT_TRUE(m_camera.requests("Renew").empty());
        EXPECT_EQ(m_camera.requests("Subscribe").size(), 1u);
        dev.getSessionString(strSession);
        EXPECT_EQ(strSession.rfind(m_server.url("/onvif/subscription_"), 0), 0u) << strSession;
        EXPECT_NE(logText().find("Subscription address is not on the device, url : " + strRef), std::string::npos);
    }
}

TEST_F(OnvifEventsTest, PortChangeResubscribes)
{
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    std::string strFirstSession;
    device().getSessionString(strFirstSession);
    const uint32_t udwOld = CEventServerThread::getPort(0);
    ASSERT_GE(udwOld, CEventServerThread::kFirstPort);

    // A port another program holds: 13, the old port still served.
    devsim::Server holder;
    ASSERT_TRUE(holder.start());
    EXPECT_EQ(KORVAL_SetAlarmServerParam(0, holder.port()), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrBindFailed);
    EXPECT_EQ(CEventServerThread::getPort(0), udwOld);

    // A free port: the server moves and the device is subscribed again there.
    uint32_t udwNew = udwOld + 1;
    for (; udwNew < CEventServerThread::kEndPort; ++udwNew) {
        if (KORVAL_SetAlarmServerParam(0, static_cast<INT32>(udwNew)) == TRUE) {
            break;
        }
    }
    ASSERT_LT(udwNew, CEventServerThread::kEndPort);
    EXPECT_EQ(CEventServerThread::getPort(0), udwNew);
    // The device has taken the new subscription's answer, not only been sent
    // the request: a notification before that has no subscription to go by.
    ASSERT_TRUE(eventually([&] {
        std::string strSession;
        device().getSessionString(strSession);
        return m_events.subscribed() >= 2 && strSession != strFirstSession && device().getAlarmSubFlag() == 1;
    }));
    ASSERT_EQ(m_events.consumers(), std::vector<std::string>{consumer()});
    EXPECT_EQ(m_events.unsubscribed(), 1u);
    ASSERT_EQ(m_events.notify({devsim::OnvifEvents::motion(true, "VSC_VS_1")}), 1u);
    EXPECT_EQ(m_collector.waitFor(1).size(), 1u);

    // The second port is only announced; nothing listens there.
    EXPECT_EQ(KORVAL_SetAlarmServerParam(1, 60000), TRUE);
    EXPECT_EQ(CEventServerThread::getPort(1), 60000u);
    EXPECT_EQ(CEventServerThread::getPort(0), udwNew);
}

namespace {

// Beside the fixture's camera at 127.0.0.1, a second one reached over IPv6
// at ::1: the library takes the loopback address as a device's address here
// (a test hook), as it takes any other IPv6 address of a device.
class OnvifEventsIPv6Test : public OnvifEventsTest {
protected:
    void SetUp() override
    {
        OnvifEventsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        if (!m_server6.start(0, "::1")) {
            GTEST_SKIP() << "No IPv6 on this host: nothing can listen at ::1";
        }
        CCommonFunc::setLoopbackIPv6ForTesting(true);
        logIn(m_server6, m_camera6, "::1", "cam6", m_stInfo6, m_lpUser6);
    }
    void TearDown() override
    {
        if (m_lpUser6 != nullptr) {
            (void)KORVAL_Logout(m_lpUser6);
        }
        CTcpAcceptThread::setNoIPv6ForTesting(false);
        CCommonFunc::setLoopbackIPv6ForTesting(false);
        OnvifEventsTest::TearDown();
    }
    static std::string consumer6() { return "http://[::1]:" + std::to_string(CEventServerThread::getPort(0)) + "/"; }
    CNetOnvif &device6() { return *static_cast<CNetOnvif *>(static_cast<CVudAdaice *>(m_lpUser6)); }

    devsim::Server m_server6;
    devsim::OnvifCamera m_camera6{m_server6};
    devsim::OnvifEvents m_events6{m_camera6, m_server6};
    DeviceInfo m_stInfo6{};
    LPVOID m_lpUser6 = nullptr;
};

}  // namespace

// A port change moves the listeners of both families: each camera is
// subscribed again with the new port, the IPv6 one in brackets, and the
// notifications of both reach their callbacks there.
TEST_F(OnvifEventsIPv6Test, PortChangeMovesBothFamilies)
{
    int iUser4 = 0;
    int iUser6 = 0;
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, &iUser4), TRUE);
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUser6, &onV30, &iUser6), TRUE);
    ASSERT_EQ(m_events6.consumers(), std::vector<std::string>{consumer6()});
    std::string strFirst4;
    std::string strFirst6;
    device().getSessionString(strFirst4);
    device6().getSessionString(strFirst6);
    const uint32_t udwOld = CEventServerThread::getPort(0);

    uint32_t udwNew = udwOld + 1;
    for (; udwNew < CEventServerThread::kEndPort; ++udwNew) {
        if (KORVAL_SetAlarmServerParam(0, static_cast<INT32>(udwNew)) == TRUE) {
            break;
        }
    }
    ASSERT_LT(udwNew, CEventServerThread::kEndPort);
    ASSERT_EQ(CEventServerThread::getPort(0), udwNew);
    auto resubscribed = [](CNetOnvif &dev, devsim::OnvifEvents &events, const std::string &strFirst) {
        std::string strSession;
        dev.getSessionString(strSession);
        return events.subscribed() >= 2 && strSession != strFirst && dev.getAlarmSubFlag() == 1;
    };
    ASSERT_TRUE(eventually([&] {
        return resubscribed(device(), m_events, strFirst4) && resubscribed(device6(), m_events6, strFirst6);
    }));
    EXPECT_EQ(m_events6.consumers(), std::vector<std::string>{"http://[::1]:" + std::to_string(udwNew) + "/"});
    EXPECT_EQ(m_events.consumers(), std::vector<std::string>{consumer()});

    ASSERT_EQ(m_events6.notify({devsim::OnvifEvents::motion(true, "VSC_VS_1")}), 1u);
    ASSERT_EQ(m_collector.waitFor(1).size(), 1u);
    ASSERT_EQ(m_events.notify({devsim::OnvifEvents::motion(false, "VSC_VS_1")}), 1u);
    const auto got = m_collector.waitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].lpUserID, m_lpUser6);
    EXPECT_EQ(got[0].lpUser, &iUser6);
    EXPECT_EQ(got[0].udwType, 1u);
    EXPECT_EQ(got[1].lpUserID, m_lpUserID);
    EXPECT_EQ(got[1].lpUser, &iUser4);
    EXPECT_EQ(got[1].udwType, 2u);
}

// Where the notification server has no IPv6 listener, a camera reached over
// IPv6 is not asked to send to an address nothing listens at: its alarm
// callback exports fail with 207, while the IPv4 camera's work as before.
TEST_F(OnvifEventsIPv6Test, WithoutAnIPv6ListenerTheIPv6SubscriptionFails)
{
    CTcpAcceptThread::setNoIPv6ForTesting(true);
    EXPECT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUser6, &onV30, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_INIT_FAILED));
    EXPECT_EQ(KORVAL_SetAlarmCallBack(m_lpUser6, &onV1, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_INIT_FAILED));
    EXPECT_TRUE(m_camera6.requests("Subscribe").empty());
    EXPECT_FALSE(hasSubScribeDevice(m_lpUser6));

    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    ASSERT_EQ(m_events.consumers(), std::vector<std::string>{consumer()});
    ASSERT_EQ(m_events.notify({devsim::OnvifEvents::motion(true, "VSC_VS_1")}), 1u);
    const auto got = m_collector.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lpUserID, m_lpUserID);
}

TEST_F(OnvifEventsTest, KeepAliveAndOfflineLogout)
{
    CNetOnvif &dev = device();
    // The camera speaks no Ovra: GetProfiles decides.
    m_camera.clearRequests();
    std::string strMarker;
    EXPECT_EQ(dev.keepAlive(strMarker), 0u);
    EXPECT_EQ(m_camera.requests("GetProfiles").size(), 1u);
    std::string strKey;
    dev.getKeepAliveKey(strKey);
    EXPECT_EQ(strKey, m_server.url("/onvif/device_service"));

    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUserID, &onV30, nullptr), TRUE);
    // Counted offline: the logout sends nothing.
    dev.setKeepAliveFailCount(3);
    m_camera.clearRequests();
    EXPECT_EQ(KORVAL_Logout(m_lpUserID), TRUE);
    m_lpUserID = nullptr;
    EXPECT_TRUE(m_camera.requests("Unsubscribe").empty());
}

// The Ovra alarm subscription of an ONVIF session, on a camera that also
// speaks Ovra: the third failed renewal in a row replaces it (0x8001 with
// the old and the new ID); a replacement the device refuses is 0x8002.
namespace {

struct Resubscribed {
    uint32_t udwType;
    uint32_t udwOld;
    uint32_t udwNew;
};

std::mutex g_reportsMutex;  // reports may come from a renewal thread
std::vector<Resubscribed> g_vecReports;

uint32_t resubscriptionSink(void *, uint32_t udwType, const uint8_t *pExtra, void *)
{
    uint32_t audwWords[kExceptionExtraBytes / 4];
    std::memcpy(audwWords, pExtra, sizeof(audwWords));
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    g_vecReports.push_back({udwType, audwWords[kExceptionWordOldSubID], audwWords[kExceptionWordNewSubID]});
    return 0;
}

std::vector<Resubscribed> reportsSoFar()
{
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    return g_vecReports;
}

// The session's Ovra alarm subscription, its ID in *pudwID, with the
// resubscription reports collected from here on.
void subscribeForRenewals(void *lpUserID, devsim::OvraDevice &ovra, uint32_t *pudwID)
{
    ovra.setCredentials("admin", "pw");
    g_vecReports.clear();
    CSingleObject::setExceptionSink(&resubscriptionSink, nullptr);
    OvraSubscribeInfo stInfo{};
    stInfo.udwSubscribeType = 9;
    OvraSubscribeSuccInfo stSucc{};
    ASSERT_EQ(KORVAL_SubscibeOvraAlarm(lpUserID, &stInfo, &stSucc), TRUE);
    *pudwID = stSucc.udwSubscribeID;
}

}  // namespace

TEST_F(OnvifEventsTest, OvraSubscriptionRenewalLadder)
{
    devsim::OvraDevice ovra(m_server);
    uint32_t udwFirst = 0;
    ASSERT_NO_FATAL_FAILURE(subscribeForRenewals(m_lpUserID, ovra, &udwFirst));
    ASSERT_EQ(ovra.subscriptions().size(), 1u);
    CNetOnvif &dev = device();
    EXPECT_EQ(dev.reNewOvraAlarm(), 0u);

    const std::string strSub = "/OVRA/V1.0/System/Event/Subscription";
    ovra.refuse("PUT", strSub + "/" + std::to_string(udwFirst), 60001);
    EXPECT_EQ(dev.reNewOvraAlarm(), 60001u);
    EXPECT_EQ(dev.reNewOvraAlarm(), 60001u);
    EXPECT_TRUE(g_vecReports.empty());
    EXPECT_EQ(dev.reNewOvraAlarm(), 0u);  // the third: replaced
    ASSERT_EQ(g_vecReports.size(), 1u);
    EXPECT_EQ(g_vecReports[0].udwType, 0x8001u);
    EXPECT_EQ(g_vecReports[0].udwOld, udwFirst);
    ASSERT_EQ(ovra.subscriptions().size(), 1u);
    const uint32_t udwSecond = ovra.subscriptions()[0].id;
    EXPECT_EQ(g_vecReports[0].udwNew, udwSecond);
    EXPECT_NE(udwSecond, udwFirst);

    // The replacement refused: 0x8002, the record kept for the next round.
    ovra.refuse("PUT", strSub + "/" + std::to_string(udwSecond), 60001);
    ovra.refuse("POST", strSub, 60002);
    for (int i = 0; i < 3; ++i) {
        (void)dev.reNewOvraAlarm();
    }
    ASSERT_EQ(g_vecReports.size(), 2u);
    EXPECT_EQ(g_vecReports[1].udwType, 0x8002u);
    EXPECT_EQ(g_vecReports[1].udwOld, udwSecond);
    EXPECT_EQ(g_vecReports[1].udwNew, 0u);

    // Cancelled by its ID (the device had dropped it with the failed
    // replacement's cancel); the record goes, a second cancel is refused.
    EXPECT_EQ(dev.unSubscribeOvraAlarm(udwSecond), static_cast<uint32_t>(devsim::OvraDevice::kNoSuchSubscription));
    EXPECT_EQ(dev.unSubscribeOvraAlarm(udwSecond), static_cast<uint32_t>(-1));
    CSingleObject::setExceptionSink(nullptr, nullptr);
}

// Keep-alive rounds that come while the device's renewal is still under way
// start no renewal of their own: the refusal is counted once, and the
// subscription replaced once.
TEST_F(OnvifEventsTest, KeepAliveRoundsDoNotRenewBesideARenewalUnderWay)
{
    devsim::OvraDevice ovra(m_server);
    uint32_t udwSubscribeID = 0;
    ASSERT_NO_FATAL_FAILURE(subscribeForRenewals(m_lpUserID, ovra, &udwSubscribeID));
    const std::string strPath = "/OVRA/V1.0/System/Event/Subscription/" + std::to_string(udwSubscribeID);
    ovra.refuse("PUT", strPath, 60001);
    CNetOnvif &dev = device();
    EXPECT_EQ(dev.reNewOvraAlarm(), 60001u);
    EXPECT_EQ(dev.reNewOvraAlarm(), 60001u);

    // The third refusal is held until the test lets it go.
    std::mutex mutex;
    std::condition_variable cv;
    uint32_t udwArrived = 0;
    bool bRelease = false;
    m_server.route("PUT", strPath, [&](const devsim::Request &) {
        std::unique_lock<std::mutex> lock(mutex);
        ++udwArrived;
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return bRelease; });
        return devsim::Reply::envelope(60001);
    });
    const auto arrived = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return udwArrived;
    };
    ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);  // a round every second
    s_pSingleObj->addKeepAliveDevice(&dev);
    ASSERT_TRUE(eventually([&] { return arrived() == 1; }));
    // Two more keep-alive rounds answered while the renewal is held.
    const size_t udwRounds = m_camera.requests("GetProfiles").size();
    ASSERT_TRUE(eventually([&] { return m_camera.requests("GetProfiles").size() >= udwRounds + 2; }));
    EXPECT_EQ(arrived(), 1u);
    {
        std::lock_guard<std::mutex> lock(mutex);
        bRelease = true;
    }
    cv.notify_all();
    ASSERT_TRUE(eventually([&] { return !reportsSoFar().empty(); }));
    ASSERT_TRUE(outOfKeepAlive(m_lpUserID));
    const std::vector<Resubscribed> vecReports = reportsSoFar();
    ASSERT_EQ(vecReports.size(), 1u);
    EXPECT_EQ(vecReports[0].udwType, 0x8001u);
    EXPECT_EQ(ovra.subscriptions().size(), 1u);
    EXPECT_EQ(arrived(), 1u);
    CSingleObject::setExceptionSink(nullptr, nullptr);
}

// A client behind address translation: the alarm subscription goes down the
// kept connection, timed with every type (15), else permanent with 7.
TEST_F(OnvifEventsTest, LongConnectionSubscription)
{
    devsim::OvraDevice ovra(m_server);
    ovra.setCredentials("admin", "pw");
    ovra.setNatOutAddress("198.51.100.20");
    CNetOnvif &dev = device();
    ASSERT_EQ(dev.getNatIPAddr(), 0u);
    ASSERT_EQ(dev.getSubscribeState(), 1u);

    const std::string strSub = "/OVRA/V1.0/System/Event/Subscription";
    auto body = [&] {
        std::string strBody = ovra.subscriptions()[0].body;
        strBody.erase(std::remove_if(strBody.begin(), strBody.end(), [](char c) { return std::isspace(c) != 0; }),
                      strBody.end());
        return strBody;
    };
    ovra.refuse("POST", strSub, 60009);
    ASSERT_EQ(dev.subscribe(0), 0u);
    ASSERT_EQ(ovra.subscriptions().size(), 1u);
    EXPECT_TRUE(ovra.subscriptions()[0].permanent);
    EXPECT_EQ(body(), "{\"Type\":7}");
    EXPECT_EQ(dev.getAlarmSubFlag(), 1u);
    EXPECT_TRUE(m_camera.requests("Subscribe").empty());  // no ONVIF subscription on this road
    // The ONVIF renewal leaves a long-connection subscription alone.
    EXPECT_EQ(dev.reNew(), 0u);
    EXPECT_TRUE(m_camera.requests("Renew").empty());

    EXPECT_EQ(dev.unSubscribe(), 0u);
    EXPECT_TRUE(ovra.subscriptions().empty());
    EXPECT_EQ(dev.getAlarmSubFlag(), 0u);

    // Accepted as timed: every type.
    ovra.refuse("POST", strSub, 0);
    ASSERT_EQ(dev.subscribe(0), 0u);
    ASSERT_EQ(ovra.subscriptions().size(), 1u);
    EXPECT_FALSE(ovra.subscriptions()[0].permanent);
    EXPECT_NE(body().find("\"Type\":15"), std::string::npos);
    EXPECT_EQ(dev.unSubscribe(), 0u);
}

}  // namespace onvif_test
