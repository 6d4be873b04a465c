// The passenger-flow road end to end over 127.0.0.1 and ::1:
// KORVAL_SetPassengerFlowStatisticCallBack subscribes the device and starts
// both servers on one port; a report a device posts reaches its callback
// with the channel from the path.
#include <atomic>
#include <thread>

#include "event_fixture.h"
#include "peer_socket.h"
#include "src/event/passengerFlow_thread.h"

namespace {

using namespace event_test;

// A device that takes passenger-flow subscriptions and keeps its callback.
class CountingDevice : public AlarmDevice {
public:
    uint32_t subscribePassengerFlow() override
    {
        ++udwSubscribed;
        return udwSubscribeAnswer;
    }
    uint32_t unsubscribePassengerFlow() override
    {
        ++udwUnsubscribed;
        return 0;
    }
    void setPassengerFlowStatisticCallBack(KvCallback pfn, void *pUser) override
    {
        pfnFlow = pfn;
        pUserFlow = pUser;
    }
    KvCallback getPassengerFlowStatisticCallBack() override { return pfnFlow; }
    void *getPassengerFlowStatisticUserData() override { return pUserFlow; }

    std::atomic<uint32_t> udwSubscribed{0};
    std::atomic<uint32_t> udwUnsubscribed{0};
    uint32_t udwSubscribeAnswer = 0;

private:
    std::atomic<KvCallback> pfnFlow{nullptr};
    std::atomic<void *> pUserFlow{nullptr};
};

CountingDevice *registerCountingAt(const char *pszIP)
{
    CountingDevice *pDevice = KV_NEW(CountingDevice);
    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = pszIP;
    pDevice->setLoginInfo(stLoginInfo);
    s_pSingleObj->addDevice(pDevice);
    return pDevice;
}

struct FlowSeen {
    void *lpUserID;
    void *lpUserData;
    PassengerFlowStatisticData stInfo;
};

std::mutex g_lock;
std::condition_variable g_cv;
std::vector<FlowSeen> g_seen;
std::mutex g_gate;  // held by a test to keep the callback waiting
std::atomic<int> g_entered{0};

void KORVAL_STDCALL onFlow(LPVOID lpUserID, PassengerFlowStatisticData *pstInfo, LPVOID lpUserData)
{
    ++g_entered;
    std::lock_guard<std::mutex> gate(g_gate);
    std::lock_guard<std::mutex> lock(g_lock);
    g_seen.push_back({lpUserID, lpUserData, *pstInfo});
    g_cv.notify_all();
}

bool waitSeen(size_t n)
{
    std::unique_lock<std::mutex> lock(g_lock);
    return g_cv.wait_for(lock, std::chrono::seconds(20), [&] { return g_seen.size() >= n; });
}

std::vector<FlowSeen> seen()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_seen;
}

std::string report(int iChannel, int iIn, int iOut)
{
    std::string body = "{\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{\"Interval\":60,\"InNum\":" +
                       std::to_string(iIn) + ",\"OutNum\":" + std::to_string(iOut) +
                       ",\"TotalInNum\":100,\"TotalOutNum\":90}}}";
    return httpPost("/" + std::to_string(iChannel) + "/PassengerFlow", body);
}

// A report on a connection of its own, closed by the sender once written.
void send(const char *pszHost, const std::string &text, const char *pszSource = nullptr)
{
    PeerSocket peer(pszHost, static_cast<uint16_t>(CPassengerFlowServerThread::getPort()), pszSource);
    ASSERT_TRUE(peer.connected) << pszHost;
    ASSERT_TRUE(peer.send(text));
    peer.shutdownWrite();
    EXPECT_TRUE(peer.closedSilently());
}

class PassengerFlowRoad : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        std::lock_guard<std::mutex> lock(g_lock);
        g_seen.clear();
        g_entered = 0;
    }
};

TEST_F(PassengerFlowRoad, ReportsOverBothFamiliesReachTheirDevicesCallbacks)
{
    CountingDevice *pV4 = registerCountingAt("127.0.0.1");
    CountingDevice *pV6 = registerCountingAt("::1");
    int iUser4 = 0;
    int iUser6 = 0;
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pV4, onFlow, &iUser4));
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pV6, onFlow, &iUser6));
    EXPECT_EQ(pV4->udwSubscribed.load(), 1u);
    EXPECT_EQ(pV4->udwUnsubscribed.load(), 1u);  // an old subscription is ended first

    // Both families on the port the subscriptions announce.
    uint16_t port = static_cast<uint16_t>(CPassengerFlowServerThread::getPort());
    EXPECT_GE(port, CPassengerFlowServerThread::kFirstPort);
    EXPECT_LT(port, CPassengerFlowServerThread::kEndPort);
    EXPECT_TRUE(PeerSocket("::1", port).connected);
    EXPECT_TRUE(PeerSocket("127.0.0.1", port).connected);

    send("127.0.0.1", report(3, 7, 2));
    ASSERT_TRUE(waitSeen(1));
    send("::1", report(12, 1, 4));
    ASSERT_TRUE(waitSeen(2));
    std::vector<FlowSeen> got = seen();
    EXPECT_EQ(got[0].lpUserID, pV4);
    EXPECT_EQ(got[0].lpUserData, &iUser4);
    EXPECT_EQ(got[0].stInfo.udwChannelID, 3u);
    EXPECT_EQ(got[0].stInfo.ddwReportTime, 1700000000);
    EXPECT_EQ(got[0].stInfo.dwInterval, 60);
    EXPECT_EQ(got[0].stInfo.dwInNum, 7);
    EXPECT_EQ(got[0].stInfo.dwOutNum, 2);
    EXPECT_EQ(got[0].stInfo.dwTotalInNum, 100);
    EXPECT_EQ(got[0].stInfo.dwTotalOutNum, 90);
    EXPECT_EQ(got[1].lpUserID, pV6);
    EXPECT_EQ(got[1].lpUserData, &iUser6);
    EXPECT_EQ(got[1].stInfo.udwChannelID, 12u);
    EXPECT_EQ(got[1].stInfo.dwOutNum, 4);
}

TEST_F(PassengerFlowRoad, BothFamiliesKeepOnePortWhenTheFirstIsTakenOnIPv4Only)
{
    // Another program holds the first port still free on IPv4; on IPv6 a
    // lower one may be free. The announced port must still reach us on both.
    int iHeld = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(iHeld, 0);
    bool bHeld = false;
    for (uint32_t port = CPassengerFlowServerThread::kFirstPort; port < CPassengerFlowServerThread::kEndPort && !bHeld;
         ++port) {
        sockaddr_in stAddr = {};
        stAddr.sin_family = AF_INET;
        stAddr.sin_port = htons(static_cast<uint16_t>(port));
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bHeld = ::bind(iHeld, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr)) == 0 && ::listen(iHeld, 4) == 0;
    }
    ASSERT_TRUE(bHeld);
    CountingDevice *pV4 = registerCountingAt("127.0.0.1");
    CountingDevice *pV6 = registerCountingAt("::1");
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pV4, onFlow, nullptr));
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pV6, onFlow, nullptr));
    send("127.0.0.1", report(1, 1, 1));
    send("::1", report(2, 1, 1));
    EXPECT_TRUE(waitSeen(2));
    ::close(iHeld);
}

TEST_F(PassengerFlowRoad, ReportsOfUnknownSendersAndBadReportsAreDropped)
{
    CountingDevice *pDevice = registerCountingAt("127.0.0.1");
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pDevice, onFlow, nullptr));
    send("127.0.0.1", report(1, 1, 1), "127.0.0.2");  // no device there
    send("127.0.0.1", httpPost("/abcdefgh/x", "{\"ObjectInfo\":{\"PeopleCounting\":{}}}"));
    send("127.0.0.1", httpPost("/2/x", "{\"ReportTime\":1}"));  // no counts
    // A report whose sender keeps the connection open is read to its length.
    PeerSocket open("127.0.0.1", static_cast<uint16_t>(CPassengerFlowServerThread::getPort()));
    ASSERT_TRUE(open.send(report(5, 9, 9)));
    ASSERT_TRUE(waitSeen(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].stInfo.udwChannelID, 5u);
    EXPECT_NE(library_test::logText().find("Parse passenger flow data error"), std::string::npos);
}

TEST_F(PassengerFlowRoad, TheSubscriptionDecidesTheExportsAnswer)
{
    // An Ovra session takes no passenger-flow subscription.
    AlarmDevice *pOvra = registerDeviceAt("127.0.0.5");
    EXPECT_FALSE(KORVAL_SetPassengerFlowStatisticCallBack(pOvra, onFlow, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_NOT_SUPPORTED));

    CountingDevice *pDevice = registerCountingAt("127.0.0.1");
    pDevice->udwSubscribeAnswer = 24;
    EXPECT_FALSE(KORVAL_SetPassengerFlowStatisticCallBack(pDevice, onFlow, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), 24u);
    EXPECT_EQ(pDevice->getPassengerFlowStatisticCallBack(), nullptr);

    pDevice->udwSubscribeAnswer = 0;
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pDevice, onFlow, nullptr));
    // A null callback unsubscribes and switches delivery off.
    uint32_t udwSubscribed = pDevice->udwSubscribed.load();
    EXPECT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pDevice, nullptr, nullptr));
    EXPECT_EQ(pDevice->udwSubscribed.load(), udwSubscribed);
    EXPECT_EQ(pDevice->getPassengerFlowStatisticCallBack(), nullptr);
    EXPECT_FALSE(KORVAL_SetPassengerFlowStatisticCallBack(nullptr, onFlow, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_INVALID_PARAM));
}

TEST_F(PassengerFlowRoad, AFullQueueDropsTheReport)
{
    CountingDevice *pDevice = registerCountingAt("127.0.0.1");
    ASSERT_TRUE(KORVAL_SetPassengerFlowStatisticCallBack(pDevice, onFlow, nullptr));
    ReportCacheNumInfo stLimits = {};
    stLimits.udwPassengerFlowNum = 1;
    ASSERT_TRUE(KORVAL_SetReportCacheNum(&stLimits));
    auto queued = [] {
        return PassengerFlowReport::withInstance([](CPassengerFlowReportThread &t) { return t.getListSize(); }, 0u);
    };
    {
        std::unique_lock<std::mutex> gate(g_gate);  // the first report's callback waits
        send("127.0.0.1", report(1, 1, 1));
        ASSERT_TRUE(library_test::eventually([] { return g_entered.load() == 1; }));
        send("127.0.0.1", report(2, 1, 1));
        ASSERT_TRUE(library_test::eventually([&] { return queued() == 1; }));
        send("127.0.0.1", report(3, 1, 1));  // over the limit
        ASSERT_TRUE(library_test::eventually([] {
            return library_test::logText().find("lost PassengerFlowMessCallBack_PF data, num:1, dwReportListNum:1") !=
                   std::string::npos;
        }));
    }
    ASSERT_TRUE(waitSeen(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<FlowSeen> got = seen();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].stInfo.udwChannelID, 1u);
    EXPECT_EQ(got[1].stInfo.udwChannelID, 2u);
}

}  // namespace
