// A callback setter whose server cannot listen, every port of its range
// held by other programs, fails with 207, also right after a call that
// failed with another code, and listens once a port is free again. The
// servers listen at an address of this process's own, where the test holds
// the ports, so that other tests' servers neither take nor free them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "event_fixture.h"
#include "src/event/eventServer_notify.h"
#include "src/event/passengerFlow_thread.h"
#include "src/net/TCPSocket.h"
#include "support/loopback.h"

namespace {

using namespace event_test;

void KORVAL_STDCALL onAlarm(LPVOID, UINT32, OnvifAlarmInfo, LPVOID, UINT32, LPVOID) {}
void KORVAL_STDCALL onFlow(LPVOID, PassengerFlowStatisticData *, LPVOID) {}

// Listening sockets on every port of [udwFirst, udwEnd) at the address.
std::vector<int> holdRange(uint32_t udwAddr, uint32_t udwFirst, uint32_t udwEnd)
{
    std::vector<int> held;
    for (uint32_t udwPort = udwFirst; udwPort < udwEnd; ++udwPort) {
        const int iSock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = udwAddr;
        stAddr.sin_port = htons(static_cast<uint16_t>(udwPort));
        if (::bind(iSock, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr)) == 0 && ::listen(iSock, 1) == 0) {
            held.push_back(iSock);
        } else {
            ::close(iSock);
        }
    }
    return held;
}

class PushServerPorts : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        inet_pton(AF_INET, korval_test::processLoopbackAddress().c_str(), &m_udwAddr);
        CTcpAcceptThread::setBindAddressForTesting(m_udwAddr);
    }
    void TearDown() override
    {
        CTcpAcceptThread::setBindAddressForTesting(htonl(INADDR_LOOPBACK));
        EventTest::TearDown();
    }
    uint32_t m_udwAddr = 0;
};

}  // namespace

TEST_F(PushServerPorts, ASetterWhoseServerCannotListenFailsWith207)
{
    AlarmDevice *pDevice = registerDeviceAt("127.0.0.1");
    const struct {
        const char *pszName;
        uint32_t udwFirst;
        uint32_t udwEnd;
        std::function<BOOL(LPVOID)> set;
        std::function<bool()> listening;
    } aRows[] = {
        {"the notification server", CEventServerThread::kFirstPort, CEventServerThread::kEndPort,
         [](LPVOID lpUserID) { return KORVAL_SetAlarmCallBack(lpUserID, &onAlarm, nullptr); },
         [] { return CEventServerThread::isRunning(); }},
        {"the passenger-flow server", CPassengerFlowServerThread::kFirstPort, CPassengerFlowServerThread::kEndPort,
         [](LPVOID lpUserID) { return KORVAL_SetPassengerFlowStatisticCallBack(lpUserID, &onFlow, nullptr); },
         [] { return CPassengerFlowServerThread::isRunning(); }},
    };
    for (const auto &row : aRows) {
        SCOPED_TRACE(row.pszName);
        std::vector<int> held = holdRange(m_udwAddr, row.udwFirst, row.udwEnd);
        ASSERT_EQ(held.size(), row.udwEnd - row.udwFirst);
        EXPECT_FALSE(row.set(nullptr));
        ASSERT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_FALSE(row.set(pDevice));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INIT_FAILED);
        EXPECT_FALSE(row.listening());

        // Ports free again: the server listens on one of them (the device
        // then answers the subscription itself: an Ovra device object has
        // none). Several, since on IPv6 a port of the range may be held by
        // a connection of the system's choosing on a busy machine.
        for (int i = 0; i < 64; ++i) {
            ::close(held.back());
            held.pop_back();
        }
        (void)row.set(pDevice);
        EXPECT_TRUE(row.listening());
        for (int iSock : held) {
            ::close(iSock);
        }
    }
}
