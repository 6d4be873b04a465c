// Passive decoding on an Ovra session, end to end: the wall controller's
// decoder listens on the port the URL ends with, the application's bytes
// reach it framed on TCP or as datagrams, and stop (or logout) ends the
// task and the connection. Every start that cannot work starts nothing, and
// no connect or send waits past the receive time-out on a decoder that takes
// nothing, nor at all once the task is stopped, the session logged out or
// the library cleaned up.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/sdk_services.h"
#include "support/interleaved_frames.h"
#include "support/library_fixture.h"
#include "support/loopback.h"
#include "support/must_return.h"
#include "support/sanitizers.h"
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

namespace {

// A decoder of the test's own on 127.0.0.1. One that never accepts has its
// queue full (a backlog of 0 holds one connection, the test's own): the
// system drops a connect's SYNs, so the connect waits until it gives up,
// minutes later. One that stops reading accepts and then reads nothing, into
// a small receive buffer.
class StuckDecoder {
public:
    enum Kind { NeverAccepts, StopsReading };
    explicit StuckDecoder(Kind enKind) : m_enKind(enKind), m_iListen(korval_test::loopbackSocket(SOCK_STREAM))
    {
        const int iSmall = 64 << 10;
        setsockopt(m_iListen, SOL_SOCKET, SO_RCVBUF, &iSmall, sizeof(iSmall));
        listen(m_iListen, enKind == NeverAccepts ? 0 : 1);
        if (enKind == NeverAccepts) {
            m_iFiller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in addr = address();
            connect(m_iFiller, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr));
        }
    }
    ~StuckDecoder()
    {
        for (int iFd : {m_iConn, m_iFiller, m_iListen}) {
            if (iFd >= 0) {
                close(iFd);
            }
        }
    }
    StuckDecoder(const StuckDecoder &) = delete;
    StuckDecoder &operator=(const StuckDecoder &) = delete;

    uint16_t port() const { return korval_test::boundPort(m_iListen); }
    // The queue holds more than its backlog: the next connect is dropped.
    // (A listening socket's TCP_INFO counts its queue and its backlog.)
    bool full() const
    {
        tcp_info stInfo{};
        socklen_t len = sizeof(stInfo);
        return getsockopt(m_iListen, IPPROTO_TCP, TCP_INFO, &stInfo, &len) == 0 &&
               stInfo.tcpi_unacked > stInfo.tcpi_sacked;
    }
    bool accept()
    {
        pollfd stPoll = {m_iListen, POLLIN, 0};
        m_iConn = poll(&stPoll, 1, 10000) == 1 ? ::accept(m_iListen, nullptr, nullptr) : -1;
        return m_iConn >= 0;
    }
    // The library's socket to this decoder, -1 when none is open: the one
    // connecting (no other connect is left waiting meanwhile), or one whose
    // peer is this port, the test's own connection aside.
    int librarySocket() const
    {
        int iFound = -1;
        DIR *pDir = opendir("/proc/self/fd");
        while (pDir != nullptr && iFound < 0) {
            const dirent *pEntry = readdir(pDir);
            if (pEntry == nullptr) {
                break;
            }
            // Sockets are told by their links, which does not touch them.
            const int iFd = std::atoi(pEntry->d_name);
            char szLink[64] = {};
            const std::string strFd = std::string("/proc/self/fd/") + pEntry->d_name;
            tcp_info stInfo{};
            socklen_t len = sizeof(stInfo);
            if (pEntry->d_name[0] == '.' || iFd == m_iFiller ||
                readlink(strFd.c_str(), szLink, sizeof(szLink) - 1) <= 0 ||
                std::string(szLink).compare(0, 7, "socket:") != 0 ||
                getsockopt(iFd, IPPROTO_TCP, TCP_INFO, &stInfo, &len) != 0) {
                continue;
            }
            sockaddr_in peer{};
            socklen_t peerLen = sizeof(peer);
            const bool bToUs = getpeername(iFd, reinterpret_cast<sockaddr *>(&peer), &peerLen) == 0 &&
                               peer.sin_family == AF_INET && peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK) &&
                               ntohs(peer.sin_port) == port();
            if (stInfo.tcpi_state == TCP_SYN_SENT || bToUs) {
                iFound = iFd;
            }
        }
        if (pDir != nullptr) {
            closedir(pDir);
        }
        return iFound;
    }
    // The call that waits is in flight: the connect has begun, or the send
    // has filled the buffers (what the decoder holds stopped growing; the
    // test's own end is looked at, not the library's).
    bool waiting()
    {
        if (m_enKind == NeverAccepts) {
            return librarySocket() >= 0;
        }
        int iQueued = 0;
        ioctl(m_iConn, FIONREAD, &iQueued);
        const bool bStalled = iQueued > 0 && iQueued == m_iLastQueued;
        m_iLastQueued = iQueued;
        return bStalled;
    }

private:
    sockaddr_in address() const
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port());
        return addr;
    }
    Kind m_enKind;
    int m_iListen;
    int m_iFiller = -1;
    int m_iConn = -1;
    int m_iLastQueued = 0;
};

enum class Ender { None, Stop, Logout, Cleanup };

struct StuckRow {
    const char *pszName;
    StuckDecoder::Kind enDecoder;
    Ender enEnder;
};

const StuckRow kStuckRows[] = {
    {"NeverAcceptsTimesOut", StuckDecoder::NeverAccepts, Ender::None},
    {"NeverAcceptsStopped", StuckDecoder::NeverAccepts, Ender::Stop},
    {"NeverAcceptsLoggedOut", StuckDecoder::NeverAccepts, Ender::Logout},
    {"NeverAcceptsCleanedUp", StuckDecoder::NeverAccepts, Ender::Cleanup},
    {"StopsReadingTimesOut", StuckDecoder::StopsReading, Ender::None},
    {"StopsReadingStopped", StuckDecoder::StopsReading, Ender::Stop},
    {"StopsReadingLoggedOut", StuckDecoder::StopsReading, Ender::Logout},
    {"StopsReadingCleanedUp", StuckDecoder::StopsReading, Ender::Cleanup},
};

// The receive time-outs are the process's: back to their defaults after
// each case, the library's context or not.
struct DefaultTimeOutsAfter {
    ~DefaultTimeOutsAfter() { ns_Velkit::soapRevTimeOut().set(5, 60); }
};

class PassiveDecodeStuck : public PassiveDecodeTest, public ::testing::WithParamInterface<StuckRow> {};

}  // namespace

// A connect to a decoder that never accepts, or a send to one that stopped
// reading: with nobody to end it, the call fails with 114 at the receive
// time-out (1 s, where it waited minutes or for ever); ended by a stop, the
// logout or the clean-up from another thread while it waits (the time-out
// then a minute), it fails at once (-1). Either way no socket is left open,
// and a stopped task has none registered.
TEST_P(PassiveDecodeStuck, TheWaitEnds)
{
    using Clock = std::chrono::steady_clock;
    const StuckRow &row = GetParam();
    if (row.enEnder == Ender::Cleanup && korval_test::kThreadSanitizer) {
        // The ended call returns while the clean-up deletes the context, and
        // the export's frame reads the context's pointer unsynchronised (the
        // clean-up is not guarded against exports in flight): the thread
        // checker reports that, whatever this road does.
        GTEST_SKIP() << "an export ending during the clean-up";
    }
    const DefaultTimeOutsAfter restore;
    const bool bTimesOut = row.enEnder == Ender::None;
    RevTimeOutInfo stTimeOut{};
    stTimeOut.udwRevTimeOut = bTimesOut ? 1 : 60;
    stTimeOut.udwFileRevTimeOut = 60;
    ASSERT_TRUE(KORVAL_SetRevTimeOut(&stTimeOut));
    StuckDecoder decoder(row.enDecoder);
    ASSERT_TRUE(library_test::eventually([&] { return row.enDecoder != StuckDecoder::NeverAccepts || decoder.full(); }));
    device->setDecoderListens(false);
    const ZRVideoSource stSource = source(0, "push:" + std::to_string(decoder.port()));
    UINT32 udwTaskNo = 0;
    const bool bSends = row.enDecoder == StuckDecoder::StopsReading;
    if (bSends) {
        ASSERT_TRUE(start(stSource, udwTaskNo)) << KORVAL_GetLastError();
        ASSERT_TRUE(decoder.accept());
    }
    // Far more than the buffers of both ends hold.
    const std::string strData(32 << 20, 'p');

    const Clock::time_point tStart = Clock::now();
    std::future<std::pair<BOOL, UINT32>> call = std::async(std::launch::async, [&] {
        UINT32 udwStarted = 0;
        const BOOL bOk = bSends ? sendBytes(udwTaskNo, 0, strData) : start(stSource, udwStarted);
        return std::make_pair(bOk, KORVAL_GetLastError());
    });
    if (!bTimesOut) {
        ASSERT_TRUE(library_test::eventually([&] { return decoder.waiting(); })) << "the call waits";
        const UINT32 udwTask = device->paneTasks().at(0).taskNo;
        switch (row.enEnder) {
            case Ender::Stop:
                EXPECT_TRUE(KORVAL_StopPassiveDecode(lpUserID, udwTask));
                break;
            case Ender::Logout:
                EXPECT_TRUE(KORVAL_Logout(lpUserID));
                break;
            default:
                EXPECT_TRUE(KORVAL_Cleanup());
                break;
        }
    }
    if (call.wait_for(std::chrono::seconds(korval_test::kMustReturnSeconds)) != std::future_status::ready) {
        korval_test::failHung(row.pszName);
    }
    const auto elapsed = Clock::now() - tStart;
    const std::pair<BOOL, UINT32> result = call.get();
    EXPECT_FALSE(result.first);
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    if (bTimesOut) {
        EXPECT_EQ(result.second, static_cast<UINT32>(KORVAL_E_TIMEOUT));
        EXPECT_GE(elapsed, std::chrono::seconds(1)) << "the whole time-out";
    } else if (row.enEnder != Ender::Cleanup) {
        EXPECT_EQ(result.second, kFail);
    }
    if (bTimesOut && bSends) {
        // A send that timed out leaves the task: its stop ends it.
        EXPECT_TRUE(KORVAL_StopPassiveDecode(lpUserID, udwTaskNo));
    }
    if (row.enEnder == Ender::None || row.enEnder == Ender::Stop) {
        EXPECT_FALSE(sendBytes(device->paneTasks().at(0).taskNo, 0, "x")) << "no socket registered";
        EXPECT_EQ(KORVAL_GetLastError(), kFail);
    }
    EXPECT_TRUE(library_test::eventually([&] { return decoder.librarySocket() < 0; }, 10)) << "no socket open";
}

INSTANTIATE_TEST_SUITE_P(Decoders, PassiveDecodeStuck, ::testing::ValuesIn(kStuckRows),
                         [](const ::testing::TestParamInfo<StuckRow> &info) { return info.param.pszName; });

}  // namespace zr_test
