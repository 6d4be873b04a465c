// The bridge to the media layers: the code and log-level tables, the local
// port counter, the library log records, the play session's defaults and
// closing, the data feeds through the play-handle registry, and set-up and
// clean-up that leave nothing behind.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "media/media_fixture.h"
#include "platform/player/av_log_route.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"

namespace media_test {

using namespace ns_Velkit;

TEST(MediaMaps, ResultCodes)
{
    const struct {
        uint32_t udwRelay;
        uint32_t udwSdk;
    } relay[] = {
        {0, 0},          {100, 1001},     {102, 2061},   {313, 2004},      {312, 2007},     {318, 2301},
        {10103, 2301},   {101, 1002},     {10121, 1002}, {10101, 2001},    {10120, 10803},  {10404, 10806},
        {10119, 2063},   {10551, 2060},   {9999, 2001},  {0xFFFFFFFF, 2001},
    };
    for (const auto &row : relay) {
        EXPECT_EQ(mapRelayError(row.udwRelay), row.udwSdk) << row.udwRelay;
    }
    const struct {
        uint32_t udwPlayer;
        uint32_t udwSdk;
    } player[] = {{542, 410}, {270, 411}, {1285, 412}, {1286, 413}, {1537, 414},
                  {1538, 415}, {1539, 416}, {549, 473},  {7, 1007},   {0, 1000}};
    for (const auto &row : player) {
        EXPECT_EQ(mapPlayerError(row.udwPlayer), row.udwSdk) << row.udwPlayer;
    }
    // Every code the relay and RTMP layers answer has a row of its own.
    for (int32_t dwCode : std::initializer_list<int32_t>{ZOMA_RM_ERR_PARAM, ZOMA_RM_ERR_NOT_INIT, ZOMA_RM_ERR_NO_SESSION, ZOMA_RM_ERR_NO_FREE_SESSION,
                           ZOMA_RM_ERR_CONNECT, ZOMA_RM_ERR_AUTH, ZOMA_RM_ERR_REFUSED, ZOMA_RM_ERR_TIMEOUT,
                           ZOMA_RM_ERR_NO_STREAM, ZOMA_RM_ERR_NO_MEMORY, ZOMA_RM_ERR_NOT_SUPPORT, ZOMA_RM_ERR_STATE,
                           RIVARU_ERR_REFUSED}) {
        EXPECT_NE(mapRelayError(static_cast<uint32_t>(dwCode)), 2001u) << dwCode;
    }
}

TEST(MediaMaps, LogLevels)
{
    const struct {
        int32_t dwLibrary;
        int32_t dwSdk;
    } toSdk[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {0, 3}, {7, 3}};
    for (const auto &row : toSdk) {
        EXPECT_EQ(mapPlayerLogLevelToSdk(row.dwLibrary), row.dwSdk);
        EXPECT_EQ(mapRelayLogLevelToSdk(row.dwLibrary), row.dwSdk);
        EXPECT_EQ(mapRtmpLogLevelToSdk(row.dwLibrary), row.dwSdk);
    }
    const struct {
        int32_t dwSdk;
        int32_t dwLibrary;
    } toLibrary[] = {{1, 1}, {2, 3}, {3, 4}, {4, 5}, {9, 4}, {0, 4}};
    for (const auto &row : toLibrary) {
        EXPECT_EQ(mapSdkLogLevelToPlayer(row.dwSdk), row.dwLibrary);
        EXPECT_EQ(mapSdkLogLevelToRelay(row.dwSdk), row.dwLibrary);
        EXPECT_EQ(mapSdkLogLevelToRtmp(row.dwSdk), row.dwLibrary);
    }
}

TEST(MediaPorts, CounterStepsByTwoAndWraps)
{
    uint16_t usPrevious = allocLocalPort();
    bool bWrapped = false;
    for (int i = 0; i < 10001; ++i) {
        uint16_t usPort = allocLocalPort();
        ASSERT_EQ(usPort % 2, 0);
        ASSERT_GE(usPort, 20000);
        ASSERT_LT(usPort, 40000);
        if (usPrevious == 39998) {
            ASSERT_EQ(usPort, 20000);
            bWrapped = true;
        } else {
            ASSERT_EQ(usPort, usPrevious + 2);
        }
        usPrevious = usPort;
    }
    EXPECT_TRUE(bWrapped);
}

// What the layers log of an address: no password, no RTMP access token.
TEST(MediaLogs, LayerTextsHideCredentialsAndTokens)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"open rtsp://admin:Pass%3Aw@127.0.0.1:554/live", "open rtsp://admin:******@127.0.0.1:554/live"},
        {"play rtmp://h/live/cam?txSecret=abc123&txTime=5F00A1B2 now",
         "play rtmp://h/live/cam?txSecret=******&txTime=****** now"},
        {"rtmp://h/live/cam?k", "rtmp://h/live/cam?k"},
        {"rtsp://h/live?channel=1", "rtsp://h/live?channel=1"},
    };
    for (const auto &c : cases) {
        char szText[256];
        snprintf(szText, sizeof(szText), "%s", c.in);
        kv_av::maskCredentials(szText);
        EXPECT_STREQ(szText, c.out);
    }
}

TEST(MediaPorts, ProbeSkipsPortsInUse)
{
    uint16_t usBase = allocLocalPort();
    while (usBase > 39000) {
        usBase = allocLocalPort();
    }
    // The next three ports of the counter are taken on loopback.
    std::vector<int> sockets;
    for (int i = 1; i <= 3; ++i) {
        int iSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(usBase + 2 * i));
        ASSERT_EQ(bind(iSocket, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        sockets.push_back(iSocket);
    }
    uint16_t usPort = 0;
    EXPECT_EQ(probeUdpPort("127.0.0.1", &usPort), -1);
    EXPECT_EQ(usPort, usBase + 6);
    EXPECT_EQ(probeUdpPort("127.0.0.1", &usPort), 0);
    EXPECT_EQ(usPort, usBase + 8);
    for (int iSocket : sockets) {
        close(iSocket);
    }
}

class MediaLog : public ::testing::Test {
protected:
    void SetUp() override { korval_test::logInto(m_dir); }
    void TearDown() override { LOG_ResetForTesting(); }
    korval_test::TempDir m_dir;
};

TEST_F(MediaLog, LibraryMessagesGoIntoTheLogUnchanged)
{
    std::string strLong(600, 'x');
    RM_LogCallBack(2, "relay.cpp", 12, "%s", strLong.c_str());
    RM_LogCallBack(4, "relay.cpp", 13, "rate %d%%d", 50);
    RTMP_LogCallBack(4, "rtmp.cpp", 14, "rtmp text");
    PLAYER_LogCallBack(3, 7, 0, "player.cpp", 15, "100%d done");
    std::string strLog = korval_test::readFile(LOG_CurrentPathForTesting());
    EXPECT_NE(strLog.find("MEDIA-RM"), std::string::npos);
    EXPECT_NE(strLog.find(std::string(511, 'x')), std::string::npos);
    EXPECT_EQ(strLog.find(std::string(512, 'x')), std::string::npos);
    EXPECT_NE(strLog.find("rate 50%d"), std::string::npos);
    EXPECT_NE(strLog.find("MEDIA-RTMP"), std::string::npos);
    EXPECT_NE(strLog.find("100%d done"), std::string::npos);
    EXPECT_NE(strLog.find("MEDIA-KV"), std::string::npos);
}

// ---------------------------------------------------------------- the play session

class PlaySession : public MediaLog {
protected:
    void TearDown() override
    {
        KORVAL_Cleanup();
        MediaLog::TearDown();
    }
};

TEST_F(PlaySession, FreshSessionDefaults)
{
    CNetMedia *pMedia = KV_NEW(CNetMedia);
    EXPECT_EQ(pMedia->getMediaKind(), static_cast<uint32_t>(kMediaNone));
    EXPECT_EQ(pMedia->getDevType(), 0xFFFFu);
    EXPECT_EQ(pMedia->getDisplay(), 1u);
    EXPECT_EQ(pMedia->getCBType(), 255u);
    EXPECT_EQ(pMedia->getSpeedState(), 9u);
    EXPECT_EQ(pMedia->getPlayerPort(), 0);
    EXPECT_EQ(pMedia->getSessionID(), "");
    pMedia->setStreamSession(kStreamFromRelay, 42);
    EXPECT_EQ(pMedia->getStreamSessionNo(kStreamFromRelay), 42);
    EXPECT_EQ(pMedia->getStreamSessionNo(kStreamFromRtmp), -1);
    // Nothing open: closing answers -1 and the kind stays 255.
    EXPECT_EQ(pMedia->closeMedia(), -1);
    EXPECT_EQ(pMedia->getMediaKind(), static_cast<uint32_t>(kMediaNone));
    pMedia->setMediaKind(7);  // a kind no close knows
    std::string strPath;
    EXPECT_EQ(pMedia->closeMediaRtPath(strPath), -1);
    EXPECT_EQ(pMedia->getMediaKind(), static_cast<uint32_t>(kMediaNone));
    pMedia->ReleaseRef();
}

TEST_F(PlaySession, InitialisesTheLibrariesOnceAndAgainAfterCleanup)
{
    EXPECT_FALSE(mediaLibsInitialised());
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_TRUE(mediaLibsInitialised());
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    ASSERT_EQ(KORVAL_Init(), TRUE);  // a second initialisation leaves the layers as they are
    int32_t dwSecond = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwSecond), 1);
    EXPECT_NE(dwSecond, dwPort);
    ASSERT_EQ(KORVAL_Cleanup(), TRUE);
    EXPECT_FALSE(mediaLibsInitialised());
    EXPECT_EQ(REZuvaze_GetPort(&dwPort), 0);
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_EQ(REZuvaze_GetPort(&dwPort), 1);
    EXPECT_EQ(dwPort, 1);  // the layers started afresh
}

TEST_F(PlaySession, FeedsReachThePortOfTheSessionThatPlaysTheStream)
{
    ASSERT_EQ(KORVAL_Init(), TRUE);
    Seen seenRelay;
    Seen seenRtmp;
    CNetMedia *pRelay = KV_NEW(CNetMedia);
    CNetMedia *pRtmp = KV_NEW(CNetMedia);
    ASSERT_EQ(pRelay->allocPort(), 0);
    ASSERT_EQ(pRtmp->allocPort(), 0);
    for (auto entry : {std::make_pair(pRelay, &seenRelay), std::make_pair(pRtmp, &seenRtmp)}) {
        ASSERT_EQ(REZuvaze_SetDataCallBack(
                      entry.first->getPlayerPort(),
                      [](int32_t, uint32_t, const uint8_t *, uint32_t, void *pUser, uint32_t) {
                          ++static_cast<Seen *>(pUser)->udwDataBlocks;
                      },
                      1, entry.second),
                  1);
        ASSERT_EQ(REZuvaze_OpenInputStream(entry.first->getPlayerPort(), 0, 0, 0), 1);
    }
    pRelay->setStreamSession(kStreamFromRelay, 7);
    pRtmp->setStreamSession(kStreamFromRtmp, 7);
    ASSERT_TRUE(s_pSingleObj->addMediaHandle(pRelay));
    ASSERT_TRUE(s_pSingleObj->addMediaHandle(pRtmp));
    // An FLV header: the player takes it as the start of an FLV stream.
    const uint8_t abFlv[] = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
    RM_StreamDataCallBack(7, abFlv, sizeof(abFlv));
    RTMP_StreamDataCallBack(7, abFlv, sizeof(abFlv));
    RTMP_StreamDataCallBack(7, abFlv, sizeof(abFlv));
    RM_StreamDataCallBack(8, abFlv, sizeof(abFlv));  // no session plays 8: dropped
    EXPECT_TRUE(eventually([&] { return seenRelay.udwDataBlocks >= 1 && seenRtmp.udwDataBlocks >= 1; }));
    uint32_t udwReceived = 0;
    uint32_t udwLost = 0;
    ASSERT_EQ(REZuvaze_GetPacketCount(pRelay->getPlayerPort(), &udwReceived, &udwLost), 1);
    EXPECT_EQ(udwReceived, 1u);
    ASSERT_EQ(REZuvaze_GetPacketCount(pRtmp->getPlayerPort(), &udwReceived, &udwLost), 1);
    EXPECT_EQ(udwReceived, 2u);

    // Closing a live session gives its port back and leaves nothing to close twice.
    const int32_t dwPort = pRelay->getPlayerPort();
    pRelay->setMediaKind(kMediaLiveView);
    pRelay->setStreamSession(kStreamFromRelay, 0);
    EXPECT_EQ(pRelay->closeMedia(), 0);
    EXPECT_EQ(pRelay->getMediaKind(), static_cast<uint32_t>(kMediaNone));
    EXPECT_EQ(pRelay->getPlayerPort(), 0);
    EXPECT_EQ(REZuvaze_CloseInputStream(dwPort), 0);  // the port is free
    EXPECT_EQ(pRelay->stopStream(), 0);
    // The RTMP port's worker may still be calling back into this frame's counters: stop it here.
    EXPECT_EQ(REZuvaze_CloseInputStream(pRtmp->getPlayerPort()), 1);
    s_pSingleObj->eraseMediaHandle(pRelay);
    s_pSingleObj->eraseMediaHandle(pRtmp);
}

namespace {

size_t entriesOf(const char *pszDir)
{
    size_t n = 0;
    DIR *pDir = opendir(pszDir);
    if (pDir == nullptr) {
        return 0;
    }
    while (readdir(pDir) != nullptr) {
        ++n;
    }
    closedir(pDir);
    return n;
}

}  // namespace

TEST_F(PlaySession, InitAndCleanupThreeTimesLeaveNoThreadOrDescriptor)
{
    RtspServer server;
    const bool bServer = server.start(m_dir);
    // Once up and down first, so that what loads once per process is loaded.
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_EQ(KORVAL_Cleanup(), TRUE);
    // A sanitizer starts a helper thread of its own with the first thread
    // the process makes (the library's first Init starts none): that one is
    // not the library's.
    std::thread([] {}).join();
    const size_t threads = entriesOf("/proc/self/task");
    const size_t descriptors = entriesOf("/proc/self/fd");
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(KORVAL_Init(), TRUE);
        if (bServer) {
            // A stream left running: the clean-up ends it with its layers.
            int32_t dwPort = 0;
            ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
            ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
            uint32_t udwSession = 0;
            std::string strUrl = server.url("/live");
            ASSERT_EQ(ZOMA_RM_StartStreamV2(0xFFFFFFFF, strUrl.c_str(), 0, "", 0, 0, 1, ZOMA_RM_SPEED_NORMAL, 0, 0, 0,
                                            nullptr, ZOMA_RM_START_NORMAL, &udwSession, nullptr),
                      0);
        }
        ASSERT_EQ(KORVAL_Cleanup(), TRUE);
    }
    EXPECT_TRUE(eventually([&] { return entriesOf("/proc/self/task") <= threads; }))
        << entriesOf("/proc/self/task") << " threads, " << threads << " before";
    // The threads that held descriptors close them as they end: waited for
    // like the threads.
    EXPECT_TRUE(eventually([&] { return entriesOf("/proc/self/fd") <= descriptors; }))
        << entriesOf("/proc/self/fd") << " descriptors, " << descriptors << " before";
}

}  // namespace media_test
