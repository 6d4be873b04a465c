// The serial transparent channel: the receive thread's port, datagrams from
// the channel's device only, sends to the device's end, the handle checks,
// and a device that names another host's serial end for its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "common/bp/sock_utils.h"
#include "media/serial_callback.h"
#include "src/core/VudAdaice.h"
#include "support/hostile_fixture.h"
#include "support/loopback.h"
#include "src/core/sigleObject.h"
#include "src/media/NetTransChanel.h"
#include "common/base/korval_errors.h"

namespace {

using namespace ns_Velkit;

int udpOnLoopback()
{
    return korval_test::loopbackSocket(SOCK_DGRAM);
}

uint16_t portOf(int sock)
{
    return korval_test::boundPort(sock);
}

// A UDP socket on the address at that port, or -1.
int udpAt(const char *pszAddress, uint16_t usPort)
{
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    inet_pton(AF_INET, pszAddress, &addr.sin_addr);
    addr.sin_port = htons(usPort);
    if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

using korval_test::sendTo;

// One datagram, or false when none came within a few seconds.
bool receiveOne(int sock, std::string &data)
{
    pollfd p{sock, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) {
        return false;
    }
    char buf[4096];
    ssize_t got = recv(sock, buf, sizeof(buf), 0);
    data.assign(buf, got > 0 ? static_cast<size_t>(got) : 0);
    return got >= 0;
}

using serial_test::onSerialData;
using serial_test::Received;

class SerialChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(createSingleObject(), nullptr);
        m_device = udpOnLoopback();
        m_stranger = udpOnLoopback();
    }
    void TearDown() override
    {
        CNetTransChanelRevThread::ReleaseInstance();
        for (void *handle : m_handles) {
            s_pSingleObj->eraseSerialChannel(handle);
        }
        destroySingleObject();
        close(m_device);
        close(m_stranger);
    }

    // A channel as a successful start leaves it: the device's end is m_device
    // unless another socket is named.
    void *openChannel(void *lpUserID, Received *pReceived = nullptr, int deviceSock = -1)
    {
        CNetTransChanel *pChannel = KV_NEW(CNetTransChanel);
        pChannel->setUser(lpUserID, onSerialData, pReceived != nullptr ? pReceived : &m_received);
        SerialTransInfo stInfo{};
        stInfo.udwSerialID = 1;
        stInfo.udwEnabled = 1;
        snprintf(stInfo.stPeerAddr.szIPAddr, sizeof(stInfo.stPeerAddr.szIPAddr), "127.0.0.1");
        stInfo.stPeerAddr.udwPort = portOf(deviceSock >= 0 ? deviceSock : m_device);
        pChannel->setSerialParam(stInfo);
        pChannel->setDeviceHost("127.0.0.1");
        s_pSingleObj->addSerialChannel(pChannel);
        m_handles.push_back(pChannel);
        return pChannel;
    }

    int m_device = -1;
    int m_stranger = -1;
    Received m_received;
    std::vector<void *> m_handles;
};

TEST_F(SerialChannelTest, ReceiveThreadBindsTheFirstFreePortOfItsRange)
{
    EXPECT_EQ(getTransChanelPort(), 0u);
    ASSERT_NE(CNetTransChanelRevThread::GetInstance(), nullptr);
    EXPECT_GE(getTransChanelPort(), kTransChanelPortFirst);
    EXPECT_LE(getTransChanelPort(), kTransChanelPortLast);
    EXPECT_EQ(CNetTransChanelRevThread::GetInstance(), s_pSingleObj->m_pTransChanelThread);
    CNetTransChanelRevThread::ReleaseInstance();
    EXPECT_EQ(getTransChanelPort(), 0u);
}

TEST_F(SerialChannelTest, OnlyTheChannelsDeviceFeedsIt)
{
    ASSERT_NE(CNetTransChanelRevThread::GetInstance(), nullptr);
    void *lpUserID = reinterpret_cast<void *>(0x1234);
    void *handle = openChannel(lpUserID);
    uint16_t libraryPort = static_cast<uint16_t>(getTransChanelPort());

    sendTo(m_stranger, libraryPort, "forged");
    sendTo(m_device, libraryPort, "first");
    ASSERT_TRUE(m_received.waitFor(1));
    // A send sets the tag that later deliveries carry; an empty send is a datagram too.
    ASSERT_TRUE(KORVAL_SerialSend(handle, 7, "abc", 3));
    std::string atDevice;
    ASSERT_TRUE(receiveOne(m_device, atDevice));
    EXPECT_EQ(atDevice, "abc");
    ASSERT_TRUE(KORVAL_SerialSend(handle, 8, "", 0));
    ASSERT_TRUE(receiveOne(m_device, atDevice));
    EXPECT_EQ(atDevice, "");
    sendTo(m_device, libraryPort, "second");
    ASSERT_TRUE(m_received.waitFor(2));

    std::lock_guard<std::mutex> guard(m_received.lock);
    ASSERT_EQ(m_received.items.size(), 2u);
    EXPECT_EQ(m_received.items[0].data, "first");
    EXPECT_EQ(m_received.items[0].dwTag, -1);
    EXPECT_EQ(m_received.items[0].lpUserID, lpUserID);
    EXPECT_EQ(m_received.items[1].data, "second");
    EXPECT_EQ(m_received.items[1].dwTag, 8);
}

// Every channel of the sending device end receives each datagram, whole; an
// empty datagram is not handed on, nor is one longer than a delivery may be.
TEST_F(SerialChannelTest, EveryChannelOfTheSenderReceivesEachDatagramWhole)
{
    ASSERT_NE(CNetTransChanelRevThread::GetInstance(), nullptr);
    Received first;
    Received second;
    Received elsewhere;
    void *const lpFirst = reinterpret_cast<void *>(0x11);
    void *const lpSecond = reinterpret_cast<void *>(0x22);
    openChannel(lpFirst, &first);
    openChannel(lpSecond, &second);
    openChannel(reinterpret_cast<void *>(0x33), &elsewhere, m_stranger);  // same address, another port
    const uint16_t libraryPort = static_cast<uint16_t>(getTransChanelPort());
    struct Case {
        const char *pszName;
        std::string data;
        bool bDelivered;
    } cases[] = {
        {"one byte", "x", true},
        {"empty", "", false},
        {"as long as a delivery may be", std::string(kTransChanelDataMax, 'a'), true},
        {"one byte longer", std::string(kTransChanelDataMax + 1, 'b'), false},
        {"far longer", std::string(9000, 'c'), false},
        {"binary", std::string("\0\x01\xff\0", 4), true},
    };
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        sendTo(m_device, libraryPort, c.data);
        if (c.bDelivered) {
            expected.push_back(c.data);
        }
    }
    // The receive thread takes datagrams in order: once the last is in, every
    // earlier one was handled.
    sendTo(m_device, libraryPort, "last");
    expected.push_back("last");
    for (Received *pReceived : {&first, &second}) {
        ASSERT_TRUE(pReceived->waitFor(expected.size()));
        std::lock_guard<std::mutex> guard(pReceived->lock);
        ASSERT_EQ(pReceived->items.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(pReceived->items[i].data, expected[i]) << "datagram " << i;
            EXPECT_EQ(pReceived->items[i].lpUserID, pReceived == &first ? lpFirst : lpSecond);
        }
    }
    std::lock_guard<std::mutex> guard(elsewhere.lock);
    EXPECT_TRUE(elsewhere.items.empty());
}

TEST_F(SerialChannelTest, HandleChecks)
{
    int dummy = 0;
    EXPECT_FALSE(KORVAL_SerialSend(&dummy, 1, "x", 1));
    EXPECT_EQ(KORVAL_GetLastError(), kErrSerialNotFound);
    EXPECT_FALSE(KORVAL_SerialSend(nullptr, 1, "x", 1));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    void *handle = openChannel(reinterpret_cast<void *>(0x99));
    EXPECT_FALSE(KORVAL_SerialSend(handle, 1, nullptr, 1));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    // The device of this channel is not logged in: the stop still closes it.
    EXPECT_FALSE(KORVAL_SerialStop(handle));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    m_handles.clear();
    EXPECT_FALSE(KORVAL_SerialStop(handle));
    EXPECT_EQ(KORVAL_GetLastError(), kErrSerialNotFound);
    EXPECT_FALSE(KORVAL_SerialSend(handle, 1, "x", 1));
    EXPECT_EQ(KORVAL_GetLastError(), kErrSerialNotFound);
    EXPECT_FALSE(KORVAL_SerialStop(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(SerialChannelTest, StartRefusesASmallInBufferBeforeAskingTheDevice)
{
    CVudAdaice *pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
    ASSERT_NE(pDevice, nullptr);
    s_pSingleObj->addDevice(pDevice);
    unsigned char inBuffer[KORVAL_SERIAL_START_INBUF_SIZE] = {};
    EXPECT_EQ(KORVAL_SerialStart(pDevice, inBuffer, 519, onSerialData, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_SerialStart(pDevice, inBuffer, sizeof(inBuffer), nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_SerialStart(nullptr, inBuffer, sizeof(inBuffer), onSerialData, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    int unknown = 0;
    EXPECT_EQ(KORVAL_SerialStart(&unknown, inBuffer, sizeof(inBuffer), onSerialData, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(pDevice));
}

// The device on 127.0.0.3 names the serial end of the device on 127.0.0.2
// for its own: the channel takes datagrams from its own device's host only
// (at the port named) and sends there.
class SerialAtAnotherHost : public korval_test::HostileDeviceTest {
protected:
    const char *address() const override { return "127.0.0.3"; }
};

TEST_F(SerialAtAnotherHost, TheChannelKeepsToItsDevicesHost)
{
    int other = -1;
    int own = -1;  // on the device's host, at the port it names
    for (int i = 0; i < 20 && own < 0; ++i) {
        if (other >= 0) {
            close(other);
        }
        other = korval_test::loopbackSocket(SOCK_DGRAM, "127.0.0.2");
        own = udpAt("127.0.0.3", portOf(other));
    }
    ASSERT_GE(own, 0);
    const std::string strPort = std::to_string(portOf(other));
    device.answer([strPort](const devsim::Request &r) {
        if (r.method != "GET" || r.path != "/OVRA/V1.0/IO/SerialTrans") {
            return std::string("{}");
        }
        return "{\"Num\":1,\"SerialTransList\":[{\"ChannelID\":1,\"TransPortCfg\":{\"Enabled\":0,\"SerialID\":2,"
               "\"TransMode\":0,\"LocalAddress\":{\"AddressType\":0,\"IPAddress\":\"\",\"Port\":0},"
               "\"PeerAddress\":{\"AddressType\":0,\"IPAddress\":\"127.0.0.2\",\"Port\":" +
               strPort + "}}}]}";
    });
    unsigned char inBuffer[KORVAL_SERIAL_START_INBUF_SIZE] = {};
    inBuffer[4] = 2;  // serial port 2
    Received received;
    void *handle = KORVAL_SerialStart(lpUserID, inBuffer, sizeof(inBuffer), onSerialData, &received);
    ASSERT_NE(handle, nullptr) << KORVAL_GetLastError();
    const uint16_t libraryPort = static_cast<uint16_t>(getTransChanelPort());

    // Datagrams are taken in order: once the device's is in, the other
    // host's was dropped.
    sendTo(other, libraryPort, "from the other host");
    sendTo(own, libraryPort, "from the device");
    ASSERT_TRUE(received.waitFor(1));
    {
        std::lock_guard<std::mutex> guard(received.lock);
        ASSERT_EQ(received.items.size(), 1u);
        EXPECT_EQ(received.items[0].data, "from the device");
    }
    ASSERT_TRUE(KORVAL_SerialSend(handle, 1, "to the device", 13));
    std::string atDevice;
    ASSERT_TRUE(receiveOne(own, atDevice));
    EXPECT_EQ(atDevice, "to the device");
    pollfd p{other, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0);  // sent to one address, which was the device's
    EXPECT_TRUE(KORVAL_SerialStop(handle));
    close(own);
    close(other);
}

}  // namespace
