// Passive decoding on an Ovra session, end to end: the wall controller's
// decoder listens on the port the URL ends with, the application's bytes
// reach it framed on TCP or as datagrams, and stop (or logout) ends the
// task and the connection. Every start that cannot work starts nothing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "support/interleaved_frames.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;
constexpr const char kPane[] = "/OVRA/V1.0/System/Displayer/TVWalls/2/Scenes/Windows/3/Panes/4/";

using korval_test::interleavedFrames;

std::string pattern(size_t uSize, unsigned uSeed)
{
    std::string strData(uSize, '\0');
    for (size_t i = 0; i < uSize; ++i) {
        strData[i] = static_cast<char>(i * 7 + i / 256 + uSeed);
    }
    return strData;
}

// A loopback port nothing listens on.
uint16_t closedPort()
{
    const int iSock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(iSock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    ::getsockname(iSock, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(iSock);
    return ntohs(addr.sin_port);
}

class PassiveDecodeTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepWalls();
    }
    ZRVideoSource source(uint32_t udwTransMode, const std::string &strUrl)
    {
        ZRVideoSource st{};
        st.udwDecodeMode = 1;
        st.udwTransMode = udwTransMode;
        std::snprintf(st.szURL, sizeof(st.szURL), "%s", strUrl.c_str());
        return st;
    }
    BOOL start(const ZRVideoSource &st, UINT32 &udwTaskNo)
    {
        ZRVideoSource stCopy = st;
        return KORVAL_StartPassiveDecode(lpUserID, &m_stPane, &stCopy, &udwTaskNo);
    }
    BOOL sendBytes(UINT32 udwTaskNo, uint32_t udwTransMode, const std::string &strData)
    {
        ZRPassiveSendData stSend = {udwTransMode, static_cast<INT32>(strData.size()), strData.data()};
        return KORVAL_SendPassiveData(lpUserID, udwTaskNo, &stSend);
    }
    size_t count(const std::string &strAction)
    {
        size_t n = 0;
        for (const std::string &l : requestLines()) {
            n += l == std::string("PUT ") + kPane + strAction ? 1 : 0;
        }
        return n;
    }
    ZRDisplayerID m_stPane = {2, 3, 4, {9, 9, 9, 9}};
};

}  // namespace

// Byte for byte at the decoder: 0, 1, 16,000, 16,001 and 40,000 bytes; no
// frame is empty, none longer than 16,000.
TEST_F(PassiveDecodeTest, TcpFramesAtTheDecoder)
{
    const uint16_t wPort = device->decoderPort(false);
    ASSERT_NE(wPort, 0);
    UINT32 udwTaskNo = 0;
    // The port is read after the last colon, up to the first non-digit.
    ASSERT_TRUE(start(source(0, "rtsp://10.1.1.1:554/x:" + std::to_string(wPort) + "/"), udwTaskNo))
        << KORVAL_GetLastError();
    EXPECT_EQ(device->paneTasks().at(0).url, "tcp://127.0.0.1:" + std::to_string(wPort) + "/");

    std::string strExpected;
    unsigned uSeed = 0;
    for (size_t uSize : {0u, 1u, 16000u, 16001u, 40000u}) {
        SCOPED_TRACE(uSize);
        const std::string strData = pattern(uSize, ++uSeed);
        ASSERT_TRUE(sendBytes(udwTaskNo, 0, strData));
        strExpected += interleavedFrames(strData);
        const std::string strGot = device->decoderStream(udwTaskNo, strExpected.size());
        ASSERT_EQ(strGot.size(), strExpected.size());
        EXPECT_TRUE(strGot == strExpected) << "byte for byte";
    }
    EXPECT_EQ(interleavedFrames(pattern(40000, 0)).size(), 40012u) << "16,000 + 16,000 + 8,000 behind three headers";

    // Stop: the decoder's task ends and so does the connection.
    requestLines();
    ASSERT_TRUE(KORVAL_StopPassiveDecode(lpUserID, udwTaskNo));
    EXPECT_TRUE(device->paneTasks().at(0).stopped);
    EXPECT_TRUE(device->decoderPeerClosed(udwTaskNo));
    EXPECT_FALSE(KORVAL_StopPassiveDecode(lpUserID, udwTaskNo));
    EXPECT_EQ(KORVAL_GetLastError(), kFail);
    EXPECT_FALSE(sendBytes(udwTaskNo, 0, "x"));
    EXPECT_EQ(KORVAL_GetLastError(), kFail);
    EXPECT_EQ(device->decoderConnections(udwTaskNo), 1u);
}

TEST_F(PassiveDecodeTest, UdpDatagrams)
{
    const uint16_t wPort = device->decoderPort(true);
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(start(source(1, "udp-push:" + std::to_string(wPort)), udwTaskNo));
    EXPECT_EQ(device->paneTasks().at(0).url, "udp://127.0.0.1:" + std::to_string(wPort) + "/");
    const std::vector<std::string> sent = {pattern(1200, 1), pattern(30000, 2), pattern(1, 3)};
    for (const std::string &strData : sent) {
        ASSERT_TRUE(sendBytes(udwTaskNo, 1, strData));
    }
    EXPECT_TRUE(device->decoderDatagrams(udwTaskNo, sent.size()) == sent) << "one datagram each, unframed";
    ASSERT_TRUE(KORVAL_StopPassiveDecode(lpUserID, udwTaskNo));
    EXPECT_FALSE(sendBytes(udwTaskNo, 1, "x"));
}

// Each start that cannot work is refused, before any request where the
// client can tell, and leaves nothing behind.
TEST_F(PassiveDecodeTest, StartFailures)
{
    struct Row {
        const char *pszName;
        uint32_t udwTransMode;
        std::string strUrl;
        uint32_t udwCode;
        size_t uStarts;  // StartLive requests sent
        size_t uStops;   // StopLive requests sent
    };
    const std::string strClosed = "push:" + std::to_string(closedPort());
    const Row rows[] = {
        {"transport 2", 2, "push:9000", 102, 0, 0},
        {"URL without ':'", 0, "noport", 102, 0, 0},
        {"empty URL", 0, "", 102, 0, 0},
        {"port 0", 0, "push:0", 102, 0, 0},
        {"port above 65535", 0, "push:70000", 102, 0, 0},
        {"nothing listens: the task is stopped again", 0, strClosed, kFail, 1, 1},
    };
    device->setDecoderListens(false);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszName);
        requestLines();
        UINT32 udwTaskNo = 0;
        EXPECT_FALSE(start(source(row.udwTransMode, row.strUrl), udwTaskNo));
        EXPECT_EQ(KORVAL_GetLastError(), row.udwCode);
        const std::vector<std::string> lines = requestLines();
        size_t uStarts = 0, uStops = 0;
        for (const std::string &l : lines) {
            uStarts += l == std::string("PUT ") + kPane + "StartLive" ? 1 : 0;
            uStops += l == std::string("PUT ") + kPane + "StopLive" ? 1 : 0;
        }
        EXPECT_EQ(uStarts, row.uStarts);
        EXPECT_EQ(uStops, row.uStops);
        EXPECT_FALSE(KORVAL_StopPassiveDecode(lpUserID, udwTaskNo)) << "nothing left to stop";
    }

    // The controller refuses the start: its code, nothing kept.
    keepWalls(true, {{"PUT", "/OVRA/V1.0/System/Displayer/TVWalls/*/StartLive", devsim::Reply::envelope(60010)}});
    UINT32 udwTaskNo = 0;
    EXPECT_FALSE(start(source(0, "push:9000"), udwTaskNo));
    EXPECT_EQ(KORVAL_GetLastError(), 60010u);
    EXPECT_FALSE(KORVAL_StopPassiveDecode(lpUserID, 0));
    EXPECT_EQ(KORVAL_GetLastError(), kFail);
}

TEST_F(PassiveDecodeTest, BadSendRecords)
{
    const uint16_t wPort = device->decoderPort(false);
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(start(source(0, "push:" + std::to_string(wPort)), udwTaskNo));
    const std::string strData = "data";
    const ZRPassiveSendData rows[] = {
        {0, 10, nullptr},
        {0, -1, strData.data()},
        {2, 4, strData.data()},
    };
    for (const ZRPassiveSendData &row : rows) {
        ZRPassiveSendData st = row;
        EXPECT_FALSE(KORVAL_SendPassiveData(lpUserID, udwTaskNo, &st));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    }
    EXPECT_FALSE(sendBytes(udwTaskNo + 100, 0, strData)) << "a task never started";
    EXPECT_EQ(KORVAL_GetLastError(), kFail);
    EXPECT_EQ(device->decoderStream(udwTaskNo, 0), "") << "nothing reached the decoder";
}

// A start that the controller answers with a task number it already gave
// keeps the first pane entry and the first connection.
TEST_F(PassiveDecodeTest, RepeatedTaskKeepsItsSocket)
{
    device->setPaneTaskNo(5);
    const uint16_t wPort = device->decoderPort(false);
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(start(source(0, "push:" + std::to_string(wPort)), udwTaskNo));
    ASSERT_TRUE(start(source(0, "push:" + std::to_string(wPort)), udwTaskNo));
    EXPECT_EQ(udwTaskNo, 5u);
    ASSERT_TRUE(sendBytes(5, 0, "ab"));
    EXPECT_EQ(device->decoderStream(5, 6), interleavedFrames("ab"));
    EXPECT_EQ(device->decoderConnections(5), 1u);
}

// A refused stop is reported; the task is forgotten and its socket closed
// all the same.
TEST_F(PassiveDecodeTest, RefusedStopIsReported)
{
    const uint16_t wPort = device->decoderPort(false);
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(start(source(0, "push:" + std::to_string(wPort)), udwTaskNo));
    // An exact route answers ahead of the controller's patterns.
    server.route("PUT", std::string(kPane) + "StopLive", devsim::Reply::envelope(60011));
    EXPECT_FALSE(KORVAL_StopPassiveDecode(lpUserID, udwTaskNo));
    EXPECT_EQ(KORVAL_GetLastError(), 60011u);
    EXPECT_TRUE(device->decoderPeerClosed(udwTaskNo));
    EXPECT_FALSE(sendBytes(udwTaskNo, 0, "x"));
    EXPECT_EQ(KORVAL_GetLastError(), kFail);
}

TEST_F(PassiveDecodeTest, LogoutClosesTheSockets)
{
    const uint16_t wPort = device->decoderPort(false);
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(start(source(0, "push:" + std::to_string(wPort)), udwTaskNo));
    ASSERT_TRUE(KORVAL_Logout(lpUserID));
    EXPECT_TRUE(device->decoderPeerClosed(udwTaskNo));
}

}  // namespace zr_test
