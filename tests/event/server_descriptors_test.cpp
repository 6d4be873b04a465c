// The push servers in a process that runs out of descriptors, through their
// callback setters: a server started with only a few free either runs and
// serves, or its setter fails with a code and nothing of it stays open or
// listening, and the next call starts it once they are back; a server that
// finds none free for a connection waiting in its backlog tries again at
// the pace of its back-off, not at once, reads the connections it has
// meanwhile, and serves the waiting one once they are back. The servers
// listen at an address of this process's own, so that what listens there is
// theirs alone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "event_fixture.h"
#include "onvif/onvif_events.h"
#include "peer_socket.h"
#include "src/core/report_threads.h"
#include "src/event/alarmListen_thread.h"
#include "src/event/eventServer_notify.h"
#include "src/event/passengerFlow_thread.h"
#include "src/event/tms_thread.h"
#include "support/descriptor_hog.h"
#include "support/loopback.h"
#include "tms_frames.h"

namespace {

using namespace event_test;
using korval_test::DescriptorHog;

// Pushes that reached their application callback, whatever the server.
std::atomic<uint32_t> g_udwServed{0};

void KORVAL_STDCALL onListen(LPVOID, LPVOID, LPVOID, UINT32, LPVOID)
{
    ++g_udwServed;
}
void KORVAL_STDCALL onAlarm(LPVOID, UINT32, OnvifAlarmInfo, LPVOID, UINT32, LPVOID)
{
    ++g_udwServed;
}
void KORVAL_STDCALL onFlow(LPVOID, PassengerFlowStatisticData *, LPVOID)
{
    ++g_udwServed;
}
void KORVAL_STDCALL onHeatMap(LPVOID, HeatMapInfo *, LPVOID)
{
    ++g_udwServed;
}
void KORVAL_STDCALL onResChange(LPVOID, LPVOID, LPVOID)
{
    ++g_udwServed;
}

// A device at 127.0.0.1 that takes every subscription and keeps the
// callbacks the setters store, where the dispatchers read them.
class PushedDevice : public AlarmDevice {
public:
    uint32_t subscribe(uint32_t) override { return 0; }
    uint32_t unSubscribe() override { return 0; }
    uint32_t subscribePassengerFlow() override { return 0; }
    uint32_t unsubscribePassengerFlow() override { return 0; }
    void setAlarmCallBack(KvCallback pfn, void *pUser) override { setV1(pfn, pUser); }
    void setResChangeEventCallBack(KvCallback pfn, void *pUser) override { setResChange(pfn, pUser); }
    void setPassengerFlowStatisticCallBack(KvCallback pfn, void *) override { m_pfnFlow = pfn; }
    KvCallback getPassengerFlowStatisticCallBack() override { return m_pfnFlow; }
    void *getPassengerFlowStatisticUserData() override { return nullptr; }

private:
    std::atomic<KvCallback> m_pfnFlow{nullptr};
};

struct ServerRow {
    const char *pszName;
    ReportThreadKind enKind;
    std::function<BOOL()> set;       // the setter that starts the server
    std::function<uint16_t()> port;  // where it listens, or listened last
    std::string strPush;             // one push its callback hears
};

class ServerDescriptors : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        inet_pton(AF_INET, m_strAddr.c_str(), &m_udwAddr);
        CTcpAcceptThread::setBindAddressForTesting(m_udwAddr);
        m_pDevice = KV_NEW(PushedDevice);
        DevLoginInfo stLoginInfo;
        stLoginInfo.m_strDevIP = "127.0.0.1";
        stLoginInfo.m_udwDevType = 101;
        m_pDevice->setLoginInfo(stLoginInfo);
        s_pSingleObj->addDevice(m_pDevice);
    }
    void TearDown() override
    {
        CTcpAcceptThread::setBindAddressForTesting(htonl(INADDR_LOOPBACK));
        EventTest::TearDown();
    }

    std::vector<ServerRow> rows()
    {
        PushedDevice *pDevice = m_pDevice;
        const uint16_t uwListenPort = freePort();
        const std::string strAddr = m_strAddr;
        return {
            {"the alarm listener", ReportThreadKind::AlarmListenServer,
             [strAddr, uwListenPort] {
                 return KORVAL_StartAlarmListen(strAddr.c_str(), uwListenPort, onListen, nullptr);
             },
             [uwListenPort] { return uwListenPort; },
             httpPost("/OVRA/V1.0/Alarm", "{\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcType\":9,"
                                          "\"AlarmSrcID\":5,\"TimeStamp\":1}}")},
            {"the notification server", ReportThreadKind::EventServer,
             [pDevice] { return KORVAL_SetAlarmCallBack(pDevice, onAlarm, nullptr); },
             [] { return static_cast<uint16_t>(CEventServerThread::getPort(0)); },
             httpPost("/", devsim::OnvifEvents::notifyEnvelope({devsim::OnvifEvents::inputAlarm(true, "In1")}, ""))},
            {"the passenger-flow server", ReportThreadKind::PassengerFlowServer,
             [pDevice] { return KORVAL_SetPassengerFlowStatisticCallBack(pDevice, onFlow, nullptr); },
             [] { return static_cast<uint16_t>(CPassengerFlowServerThread::getPort()); },
             httpPost("/1/PassengerFlow", "{\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{"
                                          "\"Interval\":60,\"InNum\":1,\"OutNum\":2,\"TotalInNum\":3,"
                                          "\"TotalOutNum\":4}}}")},
            {"the TMS server", ReportThreadKind::TmsServer,
             [] { return KORVAL_SetHeatMapCallBack(nullptr, onHeatMap, nullptr); },
             [] { return static_cast<uint16_t>(CTmsServerThread::getPort()); }, dataFrame(6061, heatMapXml(), {"h"})},
            {"the Ovra alarm server", ReportThreadKind::OvraAlarmServer,
             [pDevice] { return KORVAL_SetResChangeEventCallBack(pDevice, onResChange, nullptr); },
             [] { return static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort()); },
             httpPost("/OVRA/V1.0/System/Event/Notification/ResChange",
                      "{\"Reference\":\"r\",\"Action\":1,\"Num\":1,\"ResInfos\":[{\"ResType\":1,\"ResID\":11}]}")},
        };
    }

    // A socket from 127.0.0.1 (the device's address), not connected yet.
    static int deviceSocket()
    {
        const int iSock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_in stFrom = {};
        stFrom.sin_family = AF_INET;
        stFrom.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(iSock, reinterpret_cast<struct sockaddr *>(&stFrom), sizeof(stFrom));
        return iSock;
    }
    bool connectTo(int iSock, uint16_t uwPort) const
    {
        struct sockaddr_in stTo = {};
        stTo.sin_family = AF_INET;
        stTo.sin_addr.s_addr = m_udwAddr;
        stTo.sin_port = htons(uwPort);
        return ::connect(iSock, reinterpret_cast<struct sockaddr *>(&stTo), sizeof(stTo)) == 0;
    }
    bool listening(uint16_t uwPort) const
    {
        const int iSock = deviceSocket();
        const bool bConnected = connectTo(iSock, uwPort);
        ::close(iSock);
        return bConnected;
    }
    bool sendPush(const ServerRow &row, int iSock) const
    {
        return connectTo(iSock, row.port()) && ::send(iSock, row.strPush.data(), row.strPush.size(), MSG_NOSIGNAL) ==
                                                   static_cast<ssize_t>(row.strPush.size());
    }
    // The push on the socket, until its callback has heard it.
    bool served(const ServerRow &row, int iSock) const
    {
        const uint32_t udwBefore = g_udwServed.load();
        const bool bSent = sendPush(row, iSock);
        (void)::shutdown(iSock, SHUT_WR);
        return bSent && library_test::eventually([&] { return g_udwServed.load() > udwBefore; }, 20);
    }
    // The same on a connection of its own.
    bool served(const ServerRow &row) const
    {
        const int iSock = deviceSocket();
        const bool bServed = served(row, iSock);
        ::close(iSock);
        return bServed;
    }

    const std::string m_strAddr = korval_test::processLoopbackAddress();
    uint32_t m_udwAddr = 0;
    PushedDevice *m_pDevice = nullptr;
};

}  // namespace

// Every count of free descriptors from none to enough for the server: the
// setter answers TRUE with the server serving, or FALSE with 207 (never the
// alarm listener's 13 of an address and port that cannot be bound) with
// every descriptor it took closed and nothing listening; either way, given
// them back, the next call serves.
TEST_F(ServerDescriptors, AServerStartedShortOfDescriptorsServesOrFailsLeavingNothing)
{
    constexpr size_t kEnough = 16;
    for (const ServerRow &row : rows()) {
        SCOPED_TRACE(row.pszName);
        // Once with descriptors to spare first: the sanitizers' type checks
        // take a descriptor for their first look at a type.
        ASSERT_TRUE(row.set());
        ASSERT_TRUE(served(row));
        releaseAllReportThreads();
        size_t udwFailed = 0;
        for (size_t udwFree = 0; udwFree <= kEnough; ++udwFree) {
            SCOPED_TRACE("free descriptors: " + std::to_string(udwFree));
            BOOL bSet = FALSE;
            uint32_t udwCode = 0;
            bool bRunning = false;
            size_t udwLeft = 0;
            const int iSock = deviceSocket();
            {
                DescriptorHog hog;
                ASSERT_TRUE(hog.takeAllBut(udwFree));
                bSet = row.set();
                udwCode = bSet ? 0 : KORVAL_GetLastError();
                bRunning = isReportThreadRunning(row.enKind);
                udwLeft = hog.freeCount();
                // A server reported started has all it needs: with a
                // descriptor for the connection and none besides, it serves.
                if (bSet) {
                    ASSERT_TRUE(hog.takeAllBut(1));
                    EXPECT_TRUE(served(row, iSock));
                }
            }
            ::close(iSock);
            EXPECT_EQ(bSet != FALSE, bRunning);
            if (bRunning) {
                EXPECT_TRUE(served(row));
            } else {
                ++udwFailed;
                EXPECT_EQ(udwCode, static_cast<uint32_t>(KORVAL_E_INIT_FAILED));
                EXPECT_EQ(udwLeft, udwFree);
                if (row.port() != 0) {
                    EXPECT_FALSE(listening(row.port()));
                }
                EXPECT_TRUE(row.set());
                EXPECT_TRUE(served(row));
            }
            releaseAllReportThreads();
        }
        // The counts cover the start that cannot be made and the one that can.
        EXPECT_GT(udwFailed, 0u);
        EXPECT_LT(udwFailed, kEnough + 1);
    }
}

// Every descriptor taken while a device's push waits in the backlog: the
// server tries again at the pace of its back-off, however long that lasts,
// and serves the push once descriptors are back. The count of failed
// accepts over the stretch is held against what the back-off allows, with
// a wide margin: a server that tried again at once makes thousands.
TEST_F(ServerDescriptors, AServerOutOfDescriptorsBacksOffAndServesThePushOnceTheyAreBack)
{
    constexpr uint64_t kRetries = 10;
    for (const ServerRow &row : rows()) {
        SCOPED_TRACE(row.pszName);
        ASSERT_TRUE(row.set());
        ASSERT_TRUE(served(row));
        const uint32_t udwBefore = g_udwServed.load();
        const int iSock = deviceSocket();
        DescriptorHog hog;
        ASSERT_TRUE(hog.takeAllBut(0));
        const uint64_t ullStart = acceptBackOffsForTesting();
        ASSERT_TRUE(sendPush(row, iSock));
        const korval_test::BackOffPace stPace = korval_test::backOffPace(ullStart, kRetries);
        EXPECT_GE(stPace.ullTried, kRetries);
        EXPECT_LE(stPace.ullTried, stPace.ullAllowed)
            << stPace.ullTried << " failed accepts in " << stPace.llElapsedMs << " ms";
        EXPECT_EQ(g_udwServed.load(), udwBefore);
        hog.giveBack();
        (void)::shutdown(iSock, SHUT_WR);
        EXPECT_TRUE(library_test::eventually([&] { return g_udwServed.load() > udwBefore; }));
        ::close(iSock);
        releaseAllReportThreads();
    }
    EXPECT_NE(library_test::logText().find("Connection not accepted, no descriptor or memory free"), std::string::npos);
}

// While the listener is left alone, the connections a server has are read
// on: a push whose first half came before the descriptors ran out is served
// while none is free.
TEST_F(ServerDescriptors, ConnectionsBeingReadAreServedWhileAcceptBacksOff)
{
    const ServerRow row = rows().front();
    ASSERT_TRUE(row.set());
    const int iEarly = deviceSocket();
    ASSERT_TRUE(connectTo(iEarly, row.port()));
    const size_t udwHalf = row.strPush.size() / 2;
    ASSERT_EQ(::send(iEarly, row.strPush.data(), udwHalf, MSG_NOSIGNAL), static_cast<ssize_t>(udwHalf));
    ASSERT_TRUE(library_test::eventually([] {
        return AlarmListenServer::withInstance([](CAlarmListenThread &server) { return server.readingCount(); },
                                               size_t(0)) == 1;
    }));
    const int iWaiting = deviceSocket();
    const uint32_t udwBefore = g_udwServed.load();
    DescriptorHog hog;
    ASSERT_TRUE(hog.takeAllBut(0));
    const uint64_t ullStart = acceptBackOffsForTesting();
    ASSERT_TRUE(sendPush(row, iWaiting));
    ASSERT_TRUE(library_test::eventually([&] { return acceptBackOffsForTesting() > ullStart; }));

    // Its connection closed, the descriptor it held takes the waiting one.
    const size_t udwRest = row.strPush.size() - udwHalf;
    ASSERT_EQ(::send(iEarly, row.strPush.data() + udwHalf, udwRest, MSG_NOSIGNAL), static_cast<ssize_t>(udwRest));
    EXPECT_TRUE(library_test::eventually([&] { return g_udwServed.load() > udwBefore; }));
    EXPECT_TRUE(library_test::eventually([&] { return g_udwServed.load() == udwBefore + 2; }));
    hog.giveBack();
    ::close(iEarly);
    ::close(iWaiting);
}
