// What a peer sends is noted in the log once per cause, never once per
// packet: the voice packets a device's closed audio port refuses on each
// voice road, and serial datagrams too long to deliver, from the channel's
// device, from a stranger and after the channel's stop. The log limits'
// clock is the test's own: it stands still until the test moves it a
// second on, so that nothing here is timed.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/sock_utils.h"
#include "media/live_fixture.h"
#include "media/rtsp_peer.h"
#include "media/serial_callback.h"
#include "src/media/NetTransChanel.h"
#include "support/limit_clock.h"
#include "support/loopback.h"

namespace media_test {

namespace {

using korval_test::sendTo;
using serial_test::Received;

// A talk-capable device's RTSP server whose audio port is closed: the
// client's voice packets are refused.
std::string talkAnswer(const RtspPeer::Request &r, uint16_t usClosedPort)
{
    if (r.strMethod == "DESCRIBE") {
        return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n",
                          "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=talk\r\nt=0 0\r\n"
                          "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=control:track0\r\n"
                          "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=control:back\r\na=sendonly\r\n");
    }
    if (r.strMethod == "SETUP" && r.strTransport.find("TCP") != std::string::npos) {
        return rtspAnswer("200 OK", "Session: 77;timeout=60\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
    }
    if (r.strMethod == "SETUP") {
        const std::string strPorts = std::to_string(usClosedPort) + "-" + std::to_string(usClosedPort + 1);
        return rtspAnswer("200 OK", "Session: 78;timeout=60\r\nTransport: " + r.strTransport +
                                        ";server_port=" + strPorts + "\r\n");
    }
    return rtspAnswer("200 OK", "Session: 77\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
}

// The serial callback of the channel under test: what it received, and on
// the first datagram a stop of its own channel when asked.
struct Watched {
    Received received;
    std::atomic<void *> pStopOwn{nullptr};
};

void KORVAL_STDCALL onWatchedData(LPVOID lpUserID, INT32 dwTag, CHAR *pBuf, INT64 lLen, LPVOID lpUserData)
{
    Watched *pWatched = static_cast<Watched *>(lpUserData);
    if (void *pHandle = pWatched->pStopOwn.exchange(nullptr)) {
        KORVAL_SerialStop(pHandle);
    }
    serial_test::onSerialData(lpUserID, dwTag, pBuf, lLen, &pWatched->received);
}

enum class Road { Talk, Broadcast, Input, Serial };
enum class Sends { Refusals, TooLongFromDevice, TooLongFromStranger, TooLongAfterStop };

}  // namespace

class PeerFloodLog : public LiveViewTest {
protected:
    // The suite's RTSP server is not needed: the talk's device is scripted.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        LiveViewTest::SetUp();
        m_usClosed = freeUdpPortPair();  // nothing listens there
        m_pTalk.reset(new RtspPeer("127.0.0.1", [this](const RtspPeer::Request &r) { return talkAnswer(r, m_usClosed); }));
        m_device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Talk", "{\"URL\":\"" + m_pTalk->url("/talk") + "\"}");
        m_device.answer("PUT", "/OVRA/V1.0/IO/SerialTrans", "{}");
        m_lpUserID = login();
        ASSERT_NE(m_lpUserID, nullptr) << KORVAL_GetLastError();
        for (int *pSocket : {&m_iDevice, &m_iWitness, &m_iStranger}) {
            *pSocket = korval_test::loopbackSocket(SOCK_DGRAM);
        }
    }
    void TearDown() override
    {
        if (m_lpUserID != nullptr) {
            EXPECT_TRUE(KORVAL_Logout(m_lpUserID));
        }
        LiveViewTest::TearDown();
        m_pTalk.reset();
        for (int iSocket : {m_iDevice, m_iWitness, m_iStranger}) {
            close(iSocket);
        }
    }

    // A serial channel whose device's end is the socket.
    void *startSerial(int iDeviceEnd, KORVAL_SERIAL_DATA_CALLBACK pfn, void *pUser)
    {
        m_device.answer("GET", "/OVRA/V1.0/IO/SerialTrans",
                        "{\"Num\":1,\"SerialTransList\":[{\"ChannelID\":1,\"TransPortCfg\":{\"Enabled\":0,"
                        "\"SerialID\":2,\"TransMode\":0,\"LocalAddress\":{\"AddressType\":0,\"IPAddress\":\"\","
                        "\"Port\":0},\"PeerAddress\":{\"AddressType\":0,\"IPAddress\":\"127.0.0.1\",\"Port\":" +
                            std::to_string(korval_test::boundPort(iDeviceEnd)) + "}}}]}");
        unsigned char abInBuffer[KORVAL_SERIAL_START_INBUF_SIZE] = {};
        abInBuffer[4] = 2;  // serial port 2
        return KORVAL_SerialStart(m_lpUserID, abInBuffer, sizeof(abInBuffer), pfn, pUser);
    }

    // The records with this text so far, and the count the last one names.
    size_t records(const std::string &strText, uint64_t *pullLastCount = nullptr) const
    {
        return korval_test::limitedRecords(logText(), strText, pullLastCount);
    }

    korval_test::LimitClock m_clock;
    uint16_t m_usClosed = 0;
    std::unique_ptr<RtspPeer> m_pTalk;
    LPVOID m_lpUserID = nullptr;
    int m_iDevice = -1;
    int m_iWitness = -1;   // the device's end of another channel, open throughout
    int m_iStranger = -1;  // a host that is no channel's device
};

TEST_F(PeerFloodLog, EachCauseIsNotedOnceASecondWithItsCount)
{
    const struct Row {
        const char *pszWhat;
        Road road;
        Sends sends;
        bool bNoted;
    } rows[] = {
        {"voice talk, packets refused", Road::Talk, Sends::Refusals, true},
        {"voice broadcast, packets refused", Road::Broadcast, Sends::Refusals, true},
        {"voice input, packets refused", Road::Input, Sends::Refusals, true},
        {"serial, too long from the channel's device", Road::Serial, Sends::TooLongFromDevice, true},
        {"serial, too long from a stranger", Road::Serial, Sends::TooLongFromStranger, false},
        {"serial, too long from the device after the stop", Road::Serial, Sends::TooLongAfterStop, false},
    };
    constexpr uint32_t kFlood = 10;
    Received witnessed;
    void *pWitness = startSerial(m_iWitness, serial_test::onSerialData, &witnessed);
    ASSERT_NE(pWitness, nullptr) << KORVAL_GetLastError();
    const uint16_t usSerialPort = static_cast<uint16_t>(getTransChanelPort());
    std::vector<UCHAR> block(800, 0xD5);  // A-law: five packets
    VoiceDataParam stParam = {0, 0, 0};

    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszWhat);
        const bool bVoice = row.road != Road::Serial;
        const char *pszRecord = bVoice ? "Voice packet not sent: " : "not delivered (";
        const size_t udwBefore = records(pszRecord);
        void *pHandle = nullptr;
        Watched watched;
        switch (row.road) {
        case Road::Talk:
            pHandle = KORVAL_StartVoiceCom(m_lpUserID, 1, nullptr, nullptr);
            break;
        case Road::Broadcast:
            pHandle = KORVAL_StartVoiceBroadcast(m_lpUserID, 1);
            break;
        case Road::Input:
            pHandle = KORVAL_StartInputVoiceSrv(m_lpUserID, 1);
            break;
        case Road::Serial:
            pHandle = startSerial(m_iDevice, onWatchedData, &watched);
            break;
        }
        ASSERT_NE(pHandle, nullptr) << KORVAL_GetLastError();
        if (row.sends == Sends::TooLongAfterStop) {
            // The callback stops its own channel; the device sends on.
            watched.pStopOwn = pHandle;
            sendTo(m_iDevice, usSerialPort, "last one taken");
            ASSERT_TRUE(watched.received.waitFor(1));
            ASSERT_EQ(watched.pStopOwn.load(), nullptr);
        }
        size_t udwWitnessed = 0;
        {
            std::lock_guard<std::mutex> guard(witnessed.lock);
            udwWitnessed = witnessed.items.size();
        }
        // What the peer sends in one second of the limits' clock; once it has
        // all been dealt with, the records are counted.
        auto flood = [&] {
            const uint64_t ullReads = m_clock.reads();
            switch (row.road) {
            case Road::Talk:
            case Road::Broadcast:
                // The microphone sends at its own pace.
                ASSERT_TRUE(eventually([&] { return m_clock.reads() >= ullReads + kFlood; }));
                break;
            case Road::Input: {
                const size_t udwInputRecords = records("Input voice data succeed");
                for (uint32_t i = 0; i < kFlood; ++i) {
                    // The talk goes on: every block is taken.
                    ASSERT_TRUE(KORVAL_InputVoiceData(pHandle, block.data(), 800, &stParam));
                }
                EXPECT_EQ(records("Input voice data succeed"), udwInputRecords + kFlood);
                break;
            }
            case Road::Serial:
                for (uint32_t i = 0; i < kFlood; ++i) {
                    const int iFrom = row.sends == Sends::TooLongFromStranger ? m_iStranger : m_iDevice;
                    sendTo(iFrom, usSerialPort, std::string(ns_Velkit::kTransChanelDataMax + 1 + 100 * i, 'x'));
                }
                // Datagrams are taken in order: once the witness's is in,
                // every one before it was dealt with.
                sendTo(m_iWitness, usSerialPort, "witness");
                ASSERT_TRUE(witnessed.waitFor(++udwWitnessed));
                break;
            }
        };

        flood();
        uint64_t ullCount = 0;
        EXPECT_EQ(records(pszRecord, &ullCount), udwBefore + (row.bNoted ? 1 : 0));
        if (row.bNoted) {
            EXPECT_EQ(ullCount, 1u);  // the first refusal or drop is noted at once
        }
        m_clock.advance(std::chrono::seconds(1));
        flood();
        EXPECT_EQ(records(pszRecord, &ullCount), udwBefore + (row.bNoted ? 2 : 0));
        if (row.bNoted && bVoice) {
            EXPECT_GE(ullCount, 2u);  // what the first second held back
        } else if (row.bNoted) {
            EXPECT_EQ(ullCount, kFlood);  // the first second's others, and this one
        }

        switch (row.road) {
        case Road::Talk:
            EXPECT_TRUE(KORVAL_StopVoiceCom(pHandle));
            break;
        case Road::Broadcast:
            EXPECT_TRUE(KORVAL_StopVoiceBroadcast(pHandle));
            break;
        case Road::Input:
            EXPECT_TRUE(KORVAL_StopInputVoiceSrv(pHandle));
            break;
        case Road::Serial:
            if (row.sends != Sends::TooLongAfterStop) {
                EXPECT_TRUE(KORVAL_SerialStop(pHandle));
            }
            std::lock_guard<std::mutex> guard(watched.received.lock);
            EXPECT_EQ(watched.received.items.size(), row.sends == Sends::TooLongAfterStop ? 1u : 0u);
            break;
        }
    }
    EXPECT_TRUE(KORVAL_SerialStop(pWitness));
}

}  // namespace media_test
