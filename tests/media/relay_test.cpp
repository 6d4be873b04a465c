// The stream-relay layer against Debian's GStreamer RTSP server: pulls over
// UDP and TCP with and without authentication, refusals and their mapped
// codes, pause and resume, a seek, speeds, and a stream that drops.
#include <signal.h>

#include <condition_variable>
#include <functional>
#include <thread>

#include "common/bp/log_writer.h"
#include "media/media_fixture.h"
#include "media/rtsp_peer.h"
#include "src/media/media_libs.h"

namespace media_test {

using ns_Velkit::mapRelayError;

// Drives the stream relay from outside: a test serves a stream, starts a session on it, and
// compares what reaches the player and the callbacks with what was served. Several go through
// startPull, which feeds a Seen from callbacks and returns the player port, and end with stopPull
// while that Seen still exists. Relay calls answer 0 for success, apart from ZOMA_RM_SetRsaKey,
// and player calls 1. Because delivery runs on other threads, the tests poll with eventually, and
// the UDP parts run only when the process has a network namespace of its own.
class Relay : public MediaTest {
protected:
    // Serves a recording of 30 s made with ffmpeg (H.264, a key frame a
    // second) as /file; what keeps it from being served, empty when it is.
    std::string serveRecording(RtspServer &server, bool bRequestLog = false)
    {
        const std::string strFile = m_dir.file("clip.mp4");
        // One key frame a second comes from -g 25 at 25 frames a second, so a seek can land within
        // a second of its target; the 30 seconds leave room for the seek to 20 made below.
        const std::string strMake = "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 "
                                    "-t 30 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -y " + strFile;
        if (system(strMake.c_str()) != 0) {
            return "ffmpeg cannot make the recording";
        }
        RtspOptions options;
        options.strFile = strFile;
        options.bRequestLog = bRequestLog;
        return rtspOrSkip(server, options) ? std::string() : server.skipReason();
    }
};

struct PullCase {
    const char *pszName;
    bool bUdp;
    const char *pszUser;      // null: no authentication
    const char *pszPassword;
    bool bBasic;
};

TEST_F(Relay, PullsDeliverWhatTheServerServes)
{
    const PullCase cases[] = {
        {"UDP, no authentication", true, nullptr, nullptr, false},
        {"TCP, no authentication", false, nullptr, nullptr, false},
        {"TCP, Digest", false, "admin", "p@ss:w/rd", false},
        {"UDP, Digest", true, "admin", "p@ss:w/rd", false},
        {"TCP, Basic", false, "viewer", "s3cret", true},
    };
    for (const PullCase &c : cases) {
        SCOPED_TRACE(c.pszName);
        // GTEST_SKIP would return from the whole test and lose the later cases, so a case that
        // cannot run prints its own line and the loop goes on.
        if (c.bUdp && !networkIsolated()) {
            std::cout << "[ SKIPPED  ] " << c.pszName << ": needs a network namespace of its own" << std::endl;
            continue;
        }
        RtspOptions options;
        std::string strUserInfo;
        if (c.pszUser != nullptr) {
            options.strUser = c.pszUser;
            options.strPassword = c.pszPassword;
            options.bBasic = c.bBasic;
            // What the library puts into a URL: the credentials percent-encoded.
            strUserInfo = std::string(c.pszUser) + ":" + (c.bBasic ? "s3cret" : "p%40ss%3Aw%2Frd");
        }
        RtspServer server;
        if (!rtspOrSkip(server, options)) {
            GTEST_SKIP() << server.skipReason();
        }
        // Callbacks write into this object until stopPull returns, so a pull must be stopped
        // before it goes out of scope.
        Seen seen;
        uint32_t udwSession = 0;
        int32_t dwPort = startPull(server.url("/live", strUserInfo), c.bUdp, seen, &udwSession);
        ASSERT_NE(udwSession, 0u);

        ZOMA_RM_PayloadType types[2] = {};
        // In: the room in types. Out: the number of streams, here one video and one audio.
        uint32_t udwCount = 2;
        ASSERT_EQ(ZOMA_RM_GetPayloadType(udwSession, &udwCount, types), 0);
        ASSERT_EQ(udwCount, 2u);
        EXPECT_EQ(types[0].udwEncoding, static_cast<uint32_t>(ZOMA_RM_ENC_H264));
        EXPECT_EQ(types[0].udwClockRate, 90000u);
        EXPECT_EQ(types[1].udwEncoding, static_cast<uint32_t>(ZOMA_RM_ENC_G711A));
        EXPECT_EQ(types[1].byPayloadType, 8);
        // Filled with 9 so that the zeros expected below must have been written by the call.
        uint8_t abAudio[4] = {9, 9, 9, 9};
        ASSERT_EQ(ZOMA_RM_GetAudioInfo(udwSession, abAudio), 0);
        EXPECT_EQ(abAudio[0], 0);  // 8000 Hz
        EXPECT_EQ(abAudio[1], 1);
        EXPECT_EQ(abAudio[2], 8);
        EXPECT_EQ(abAudio[3], 0);

        // Waits for both kinds before the size is read, since the width and height come from
        // decoded pictures and are not there right after the start.
        ASSERT_TRUE(eventually([&] { return seen.udwPictures > 10 && seen.udwAudioBlocks > 5; }));
        EXPECT_EQ(seen.udwWidth, 320u);
        EXPECT_EQ(seen.udwHeight, 240u);
        {
            // The sets are filled from callback threads, so they are read under the lock; the
            // counters above are read without it.
            std::lock_guard<std::mutex> lock(seen.mutex);
            EXPECT_EQ(seen.videoCodecs, std::set<uint32_t>{REZUVAZE_VIDEO_H264});
            EXPECT_EQ(seen.audioCodecs, std::set<uint32_t>{REZUVAZE_AUDIO_G711A});
            EXPECT_EQ(seen.users, std::set<void *>{&seen});
        }
        uint32_t udwWidth = 0;
        uint32_t udwHeight = 0;
        uint32_t udwType = 99;
        EXPECT_EQ(REZuvaze_GetPictureSize(dwPort, &udwWidth, &udwHeight), 1);
        EXPECT_EQ(udwWidth, 320u);
        EXPECT_EQ(REZuvaze_GetVideoEncodeType(dwPort, &udwType, 0), 1);
        EXPECT_EQ(udwType, static_cast<uint32_t>(REZUVAZE_VIDEO_H264));
        char szAddr[64] = {};
        uint16_t usServerPort = 0;
        EXPECT_EQ(ZOMA_RM_GetPortWithIP(udwSession, &usServerPort, nullptr, szAddr), 0);
        EXPECT_STREQ(szAddr, "127.0.0.1");
        EXPECT_EQ(usServerPort, server.port());

        stopPull(udwSession, dwPort, c.bUdp);
        // Nothing of the session or the port calls back once they are gone.
        const uint32_t udwAfterStop = seen.total();
        // A late callback would need a moment to arrive, so the count is compared after a pause
        // and not at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(seen.total(), udwAfterStop);
        EXPECT_EQ(ZOMA_RM_StopStream(udwSession), ZOMA_RM_ERR_NO_SESSION);
        EXPECT_FALSE(relayEvents().has(udwSession));  // a stop is no stream error
    }
}

// Each kind of stream over TCP (the relay's own reader takes H.264, H.265,
// AAC and G.711 apart; FFmpeg's client takes Motion JPEG) and over UDP:
// frames of the stream's codec that the player decodes.
TEST_F(Relay, EachKindOfStreamReachesThePlayer)
{
    RtspServer server;
    if (!rtspOrSkip(server)) {
        GTEST_SKIP() << server.skipReason();
    }
    struct Case {
        const char *pszPath;
        bool bUdp;
        uint32_t udwEncoding;
        bool bVideo;
        uint32_t udwCodec;  // the player's
    } cases[] = {
        {"/h265", false, ZOMA_RM_ENC_H265, true, REZUVAZE_VIDEO_H265},
        {"/aac", false, ZOMA_RM_ENC_AAC, false, REZUVAZE_AUDIO_AAC},
        {"/mjpeg", false, ZOMA_RM_ENC_MJPEG, true, REZUVAZE_VIDEO_MJPEG},
        {"/aac", true, ZOMA_RM_ENC_AAC, false, REZUVAZE_AUDIO_AAC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pszPath) + (c.bUdp ? " over UDP" : " over TCP"));
        if (c.bUdp && !networkIsolated()) {
            continue;
        }
        Seen seen;
        uint32_t udwSession = 0;
        int32_t dwPort = startPull(server.url(c.pszPath), c.bUdp, seen, &udwSession);
        ASSERT_NE(udwSession, 0u);
        ZOMA_RM_PayloadType types[2] = {};
        uint32_t udwCount = 2;
        ASSERT_EQ(ZOMA_RM_GetPayloadType(udwSession, &udwCount, types), 0);
        // These paths carry a single stream, so one payload type comes back though there is room
        // for two.
        ASSERT_EQ(udwCount, 1u);
        EXPECT_EQ(types[0].udwEncoding, c.udwEncoding);
        if (c.bVideo) {
            EXPECT_TRUE(eventually([&] { return seen.udwPictures > 10; }));
            EXPECT_EQ(seen.udwWidth, 320u);
            std::lock_guard<std::mutex> lock(seen.mutex);
            EXPECT_EQ(seen.videoCodecs, std::set<uint32_t>{c.udwCodec});
        } else {
            // Both audio cases here are AAC at 16000 Hz, which is what the rate index 1 below is
            // checked for. A case at another rate needs its own expected value.
            EXPECT_TRUE(eventually([&] { return seen.udwAudioBlocks > 10; }));
            uint8_t abAudio[4] = {};
            ASSERT_EQ(ZOMA_RM_GetAudioInfo(udwSession, abAudio), 0);
            EXPECT_EQ(abAudio[0], 1);  // 16000 Hz
            EXPECT_EQ(abAudio[1], 1);
            std::lock_guard<std::mutex> lock(seen.mutex);
            EXPECT_EQ(seen.audioCodecs, std::set<uint32_t>{c.udwCodec});
        }
        stopPull(udwSession, dwPort, c.bUdp);
    }
}

// A session the relay reads itself stays alive at half the server's
// time-out, while it plays and while it is paused, and plays on after the
// pause.
TEST_F(Relay, KeepAlivesWhilePlayingAndPaused)
{
    RtspServer server;
    RtspOptions options;
    options.bRequestLog = true;
    // Two seconds make the relay send a keep-alive about once a second, so the waits below stay
    // short.
    options.iSessionTimeout = 2;
    if (!rtspOrSkip(server, options)) {
        GTEST_SKIP() << server.skipReason();
    }
    // Both methods count, so the test does not depend on which one the relay chooses.
    auto keepAlives = [&] { return server.requests("GET_PARAMETER", "/live") + server.requests("OPTIONS", "/live"); };
    Seen seen;
    uint32_t udwSession = 0;
    int32_t dwPort = startPull(server.url("/live"), false, seen, &udwSession, false);
    ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > 5; }));
    // Taken once frames flow, so that an OPTIONS sent while the session was set up is not counted
    // as a keep-alive.
    const size_t udwAtStart = keepAlives();
    EXPECT_TRUE(eventually([&] { return keepAlives() >= udwAtStart + 2; }, 10));
    ASSERT_EQ(ZOMA_RM_PauseStream(udwSession), 0);
    // The PAUSE has to be at the server before the count is taken, or a keep-alive from playing
    // could pass for one sent while paused.
    EXPECT_TRUE(eventually([&] { return server.requests("PAUSE", "/live") == 1; }, 5));
    const size_t udwAtPause = keepAlives();
    EXPECT_TRUE(eventually([&] { return keepAlives() >= udwAtPause + 2; }, 10));
    const uint32_t udwPaused = seen.udwVideoFrames;
    ASSERT_EQ(ZOMA_RM_PlayStream(udwSession, ZOMA_RM_SPEED_NORMAL), 0);
    // More than ten frames beyond the count at the pause, so that a few frames still under way do
    // not pass for a resumed stream.
    EXPECT_TRUE(eventually([&] { return seen.udwVideoFrames > udwPaused + 10; }));
    EXPECT_FALSE(relayEvents().has(udwSession));
    stopPull(udwSession, dwPort, false);
}

// A start that is still opening (the server holds its DESCRIBE) is listed
// under its number: every control and read of it answers "not in a state
// for the call" until the start has returned, then the reads answer what
// the open found; a stop while it opens ends the start without a session.
TEST_F(Relay, ControlsWhileTheStartOpensAnswerNotReady)
{
    std::mutex mutex;
    std::condition_variable cv;
    bool bRelease = false;
    uint16_t usServerPort = 0;
    // Runs for the requests the peer receives. A DESCRIBE waits here until it is released, and
    // cv.wait gives up the mutex meanwhile, so release can take it.
    RtspPeer peer("127.0.0.1", [&](const RtspPeer::Request &r) {
        if (r.strMethod == "DESCRIBE") {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] { return bRelease; });
            // One G.711 A-law track and a range of 0 to 30 seconds; the range is what makes the
            // session seekable once it is open, which the test reads after the release.
            return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n",
                              "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=cam\r\nt=0 0\r\na=range:npt=0-30\r\n"
                              "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=control:track0\r\n");
        }
        if (r.strMethod == "SETUP") {
            // The relay's own reader asks for TCP and FFmpeg's client for UDP, and the reply has
            // to match: interleaved channels for the first, the client's ports plus a server port
            // pair for the second.
            const bool bTcp = r.strTransport.find("TCP") != std::string::npos;
            const std::string strPort = std::to_string(usServerPort);
            return rtspAnswer("200 OK", "Session: 77;timeout=60\r\nTransport: " +
                                            (bTcp ? std::string("RTP/AVP/TCP;unicast;interleaved=0-1")
                                                  : r.strTransport + ";server_port=" + strPort + "-" + std::to_string(usServerPort + 1)) +
                                            "\r\n");
        }
        return rtspAnswer("200 OK", "Session: 77\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, PAUSE, TEARDOWN\r\n");
    });
    // The handler holds usServerPort by reference, and the number is known only after the peer
    // exists. It is set before the first start, so a SETUP finds it.
    usServerPort = peer.rtpPort();
    // Called with true it arms the hold for the next DESCRIBE, and with false it lets a held one
    // go.
    auto release = [&](bool bHold) {
        std::lock_guard<std::mutex> lock(mutex);
        bRelease = !bHold;
        cv.notify_all();
    };
    // Whatever fails, the server's held answer goes before the server does.
    struct ReleaseAtEnd {
        std::function<void()> release;
        ~ReleaseAtEnd() { release(); }
    } releaseAtEnd{[&] { release(false); }};
    auto describes = [&] {
        size_t n = 0;
        for (const RtspPeer::Request &r : peer.requests()) {
            n += r.strMethod == "DESCRIBE" ? 1 : 0;
        }
        return n;
    };
    // The thread writes into this object, so it has to be joined before the object ends;
    // destroying a std::thread that is still joinable ends the process. Hence the checks up to the
    // join are EXPECT and not ASSERT, which would return early.
    struct Start {
        uint32_t udwNo = 0;
        uint32_t udwStarted = 0;
        int32_t dwResult = -1;
        std::thread thread;
    };
    // Starts a session on a spare number on its own thread; true once the
    // server holds its DESCRIBE.
    auto startHeld = [&](Start &s, bool bUdp) {
        // Armed before the thread exists, or the DESCRIBE could be answered straight away.
        release(true);
        const size_t before = describes();
        EXPECT_EQ(ZOMA_RM_GetSpareSessionNo(&s.udwNo), 0);
        const uint16_t usLocal = bUdp ? freeUdpPortPair() : 0;
        const std::string strUrl = peer.url("/live");
        // The URL and the port are copied because they are locals of this lambda, which returns
        // while the thread is still running. The Start is taken by reference, as the caller keeps
        // it.
        s.thread = std::thread([&s, strUrl, bUdp, usLocal] {
            s.dwResult = ZOMA_RM_StartStreamV2(s.udwNo, strUrl.c_str(), bUdp ? ZOMA_RM_FLAG_UDP : 0, "", usLocal,
                                               usLocal, 1, ZOMA_RM_SPEED_NORMAL, 0, 0, 0, &routedData,
                                               ZOMA_RM_START_NORMAL, &s.udwStarted, nullptr);
        });
        return eventually([&] { return describes() > before; });
    };
    for (bool bUdp : {false, true}) {
        if (bUdp && !networkIsolated()) {
            continue;
        }
        SCOPED_TRACE(bUdp ? "FFmpeg's client over UDP" : "the relay's own reader over TCP");
        Start s;
        EXPECT_TRUE(startHeld(s, bUdp));
        const uint32_t n = s.udwNo;
        // Slot 0 says what is asked and slot 1 takes the answer. The 9 is no answer, so the 1 read
        // later was written by the call.
        uint32_t adwSeekable[2] = {ZOMA_RM_STATUS_SEEKABLE, 9};
        uint32_t adwPlaying[2] = {ZOMA_RM_STATUS_PLAYING, 9};
        ZOMA_RM_PayloadType types[2] = {};
        uint32_t udwCount = 2;
        uint8_t abAudio[4] = {};
        uint32_t udwSocket = 0;
        const struct {
            const char *pszName;
            std::function<int32_t()> call;
        } controls[] = {
            {"pause", [&] { return ZOMA_RM_PauseStream(n); }},
            {"play", [&] { return ZOMA_RM_PlayStream(n, ZOMA_RM_SPEED_NORMAL); }},
            {"play from a time", [&] { return ZOMA_RM_PlayStreamWithTime(n, ZOMA_RM_SPEED_NORMAL, 5); }},
            {"play faster", [&] { return ZOMA_RM_PlayStream(n, 10); }},
            {"set the play time", [&] { return ZOMA_RM_SetPlayTime(n, 5); }},
            {"single frames", [&] { return ZOMA_RM_SetStreamOneframe(n, 1); }},
            {"one frame at a time", [&] { return ZOMA_RM_SetStreamOneframeWithTime(n, 5); }},
            {"seekable", [&] { return ZOMA_RM_IsSupport(n, adwSeekable); }},
            {"playing", [&] { return ZOMA_RM_IsSupport(n, adwPlaying); }},
            {"payload types", [&] { return ZOMA_RM_GetPayloadType(n, &udwCount, types); }},
            {"audio info", [&] { return ZOMA_RM_GetAudioInfo(n, abAudio); }},
            {"send socket", [&] { return ZOMA_RM_GetSendSocket(n, &udwSocket); }},
            {"send payload type", [&] { return ZOMA_RM_GetSendPayloadType(n, &types[0]); }},
        };
        for (const auto &c : controls) {
            EXPECT_EQ(c.call(), ZOMA_RM_ERR_STATE) << c.pszName;
        }
        release(false);
        // The join comes before the reads: it makes dwResult final and visible to this thread, and
        // by then the session has left its opening state.
        s.thread.join();
        ASSERT_EQ(s.dwResult, 0);
        EXPECT_EQ(ZOMA_RM_IsSupport(n, adwSeekable), 0);
        EXPECT_EQ(adwSeekable[1], 1u);
        EXPECT_EQ(ZOMA_RM_GetPayloadType(n, &udwCount, types), 0);
        EXPECT_EQ(udwCount, 1u);
        EXPECT_EQ(ZOMA_RM_StopStream(n), 0);

        // Stopped while it opens: the start fails and leaves no session.
        Start stopped;
        EXPECT_TRUE(startHeld(stopped, bUdp));
        // The stop has to come while the DESCRIBE is held. After the release the start could
        // finish first, and this would be an ordinary stop.
        EXPECT_EQ(ZOMA_RM_StopStream(stopped.udwNo), 0);
        release(false);
        stopped.thread.join();
        EXPECT_NE(stopped.dwResult, 0);
        EXPECT_EQ(ZOMA_RM_StopStream(stopped.udwNo), ZOMA_RM_ERR_NO_SESSION);
    }
}

TEST_F(Relay, RefusedStartsAnswerTheirMappedCodes)
{
    RtspServer server;
    RtspOptions options;
    options.strUser = "admin";
    options.strPassword = "right";
    if (!rtspOrSkip(server, options)) {
        GTEST_SKIP() << server.skipReason();
    }
    RtspServer closed;  // a port where nothing listens any more
    ASSERT_TRUE(closed.start(m_dir));
    // The server was started once to obtain a real port and is then stopped, so a connection to
    // this URL is refused.
    const std::string strClosed = closed.url("/live", "admin:right");
    closed.stop();

    struct Case {
        const char *pszName;
        std::string strUrl;
        int32_t dwRelay;
        uint32_t udwSdk;
    } cases[] = {
        {"wrong Digest password", server.url("/live", "admin:wrong"), ZOMA_RM_ERR_AUTH, 2014},
        {"no credentials", server.url("/live"), ZOMA_RM_ERR_AUTH, 2014},
        {"no such stream", server.url("/nothing", "admin:right"), ZOMA_RM_ERR_NO_STREAM, 2017},
        {"nobody listens", strClosed, ZOMA_RM_ERR_CONNECT, 2013},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        uint32_t udwSession = 0;
        char szSessionId[64] = {};
        int32_t dwRet = ZOMA_RM_StartStreamV2(0xFFFFFFFF, c.strUrl.c_str(), 0, "", 0, 0, 1, ZOMA_RM_SPEED_NORMAL, 0, 0,
                                              0, &routedData, ZOMA_RM_START_NORMAL, &udwSession, szSessionId);
        EXPECT_EQ(dwRet, c.dwRelay);
        EXPECT_EQ(mapRelayError(static_cast<uint32_t>(dwRet)), c.udwSdk);
        EXPECT_EQ(udwSession, 0u);
    }
    // Nothing stays behind: every session could start again.
    uint32_t udwSpare = 0;
    EXPECT_EQ(ZOMA_RM_GetSpareSessionNo(&udwSpare), 0);
    // The password of a refused URL never reaches the log.
    std::string strLog = korval_test::readFile(LOG_CurrentPathForTesting());
    // Shows that the relay wrote to this log, without which the two searches below would succeed
    // on an empty file.
    EXPECT_NE(strLog.find("MEDIA-RM"), std::string::npos);
    EXPECT_EQ(strLog.find("wrong"), std::string::npos);
    // With the @ the search hits the password in its place in a URL, admin:right@, and not the
    // plain word in some other message.
    EXPECT_EQ(strLog.find("right@"), std::string::npos);
}

TEST_F(Relay, PasswordSetForASpareNumberIsUsedAtItsStart)
{
    RtspServer server;
    RtspOptions options;
    options.strUser = "admin";
    options.strPassword = "new:pass";
    if (!rtspOrSkip(server, options)) {
        GTEST_SKIP() << server.skipReason();
    }
    uint32_t udwSpare = 0;
    ASSERT_EQ(ZOMA_RM_GetSpareSessionNo(&udwSpare), 0);
    // Set between reserving the number and starting it. It replaces the old password in the URL,
    // and its colon shows it is taken as it is, without percent-encoding.
    ASSERT_EQ(ZOMA_RM_SetPassword(udwSpare, "new:pass"), 0);
    uint32_t udwSession = 0;
    std::string strUrl = server.url("/live", "admin:old");
    EXPECT_EQ(ZOMA_RM_StartStreamV2(udwSpare, strUrl.c_str(), 0, "", 0, 0, 1, ZOMA_RM_SPEED_NORMAL, 0, 0, 0,
                                    &routedData, ZOMA_RM_START_NORMAL, &udwSession, nullptr),
              0);
    EXPECT_EQ(ZOMA_RM_StopStream(udwSession), 0);
}

TEST_F(Relay, PauseStopsTheStreamAndResumeGoesOn)
{
    RtspServer server;
    if (!rtspOrSkip(server)) {
        GTEST_SKIP() << server.skipReason();
    }
    Seen seen;
    uint32_t udwSession = 0;
    int32_t dwPort = startPull(server.url("/live"), false, seen, &udwSession, false);
    ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > 10; }));

    ASSERT_EQ(ZOMA_RM_PauseStream(udwSession), 0);
    // Frames already on their way when the server paused may still come.
    ASSERT_TRUE(settles([&] { return seen.udwVideoFrames.load(); }));
    // Read after the count has settled, so that any growth during the next 800 ms means the stream
    // still runs.
    const uint32_t udwPaused = seen.udwVideoFrames;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(seen.udwVideoFrames, udwPaused);

    EXPECT_EQ(ZOMA_RM_PlayStream(udwSession, 12), ZOMA_RM_ERR_NOT_SUPPORT);  // a live stream has its one rate
    // kZomaRmResumeTime takes the place of a position, so the call resumes and does not count as a
    // seek, which this live stream would refuse.
    ASSERT_EQ(ZOMA_RM_PlayStreamWithTime(udwSession, ZOMA_RM_SPEED_NORMAL, kZomaRmResumeTime), 0);
    EXPECT_TRUE(eventually([&] { return seen.udwVideoFrames > udwPaused + 10; }));
    // A live stream has no position to move to.
    EXPECT_EQ(ZOMA_RM_SetPlayTime(udwSession, 5), ZOMA_RM_ERR_NOT_SUPPORT);
    EXPECT_EQ(ZOMA_RM_SetStreamOneframeWithTime(udwSession, 5), ZOMA_RM_ERR_NOT_SUPPORT);
    EXPECT_EQ(ZOMA_RM_SetRsaKey(nullptr), 0);  // 1 would be success
    stopPull(udwSession, dwPort, false);
}

TEST_F(Relay, SeekInARecordingRestartsFromThere)
{
    RtspServer server;
    const std::string strSkip = serveRecording(server);
    if (!strSkip.empty()) {
        GTEST_SKIP() << strSkip;
    }
    Seen seen;
    uint32_t udwSession = 0;
    int32_t dwPort = startPull(server.url("/file"), false, seen, &udwSession, false);
    ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > 5; }));
    // 99 would fail the check below, so the time has to come from the player.
    uint32_t udwTime = 99;
    ASSERT_EQ(REZuvaze_GetPlayTime(dwPort, &udwTime), 1);
    EXPECT_LT(udwTime, 5u);

    // Positions count from the begin time given at the start (0 here).
    ASSERT_EQ(ZOMA_RM_SetPlayTime(udwSession, 20), 0);
    EXPECT_TRUE(eventually([&] { return REZuvaze_GetPlayTime(dwPort, &udwTime) == 1 && udwTime >= 20; }));
    ASSERT_EQ(ZOMA_RM_PauseStream(udwSession), 0);
    ASSERT_EQ(ZOMA_RM_PlayStreamWithTime(udwSession, ZOMA_RM_SPEED_NORMAL, 10), 0);
    // The upper bound matters: the position was already past 20, so 10 or more alone would hold
    // before the stream had moved back.
    EXPECT_TRUE(eventually([&] { return REZuvaze_GetPlayTime(dwPort, &udwTime) == 1 && udwTime >= 10 && udwTime < 20; }));
    stopPull(udwSession, dwPort, false);
}

// Speeds other than normal go to the server in the PLAY as RTSP has them:
// Scale for a play rate (backwards below 7), Speed for a saved stream, none
// at normal speed. What cannot take them refuses them.
TEST_F(Relay, SpeedsGoToTheServerInThePlay)
{
    RtspServer server;
    const std::string strSkip = serveRecording(server, true);
    if (!strSkip.empty()) {
        GTEST_SKIP() << strSkip;
    }
    // What the PLAY the call made asked for; null: the call made none.
    auto playAsked = [&](const std::function<int32_t()> &call, int32_t dwResult, const char *pszAsked) {
        const size_t before = server.requests("PLAY", "/file");
        EXPECT_EQ(call(), dwResult);
        if (pszAsked == nullptr) {
            EXPECT_EQ(server.requests("PLAY", "/file"), before);
            return;
        }
        ASSERT_TRUE(eventually([&] { return server.requests("PLAY", "/file") > before; }));
        EXPECT_EQ(server.rateHeaders("PLAY", "/file").back(), pszAsked);
    };
    Seen seen;
    uint32_t udwSession = 0;
    int32_t dwPort = startPull(server.url("/file"), false, seen, &udwSession, false);
    ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > 5; }));
    EXPECT_EQ(server.rateHeaders("PLAY", "/file").back(), "");  // normal speed asks for none
    // The cases share one session and build on one another: the seek to 14 keeps the half speed
    // set before it, and the second 9 sends nothing because the session is already at normal
    // speed. For the forward codes here the rate is two to the power of the code less 9, so 8
    // gives 0.5, 10 gives 2 and 14 gives 32. Reordering the rows changes what they ask for.
    struct Case {
        const char *pszName;
        std::function<int32_t()> call;
        int32_t dwResult;
        const char *pszAsked;
    } cases[] = {
        {"twice", [&] { return ZOMA_RM_PlayStream(udwSession, 10); }, 0, "Scale: 2.000"},
        {"half", [&] { return ZOMA_RM_PlayStream(udwSession, 8); }, 0, "Scale: 0.500"},
        {"half from 12 s", [&] { return ZOMA_RM_PlayStreamWithTime(udwSession, 8, 12); }, 0, "Scale: 0.500"},
        {"a seek keeps the speed", [&] { return ZOMA_RM_SetPlayTime(udwSession, 14); }, 0, "Scale: 0.500"},
        {"backwards", [&] { return ZOMA_RM_PlayStream(udwSession, 2); }, 0, "Scale: -1.000"},
        {"normal again", [&] { return ZOMA_RM_PlayStream(udwSession, 9); }, 0, ""},
        {"normal still", [&] { return ZOMA_RM_PlayStream(udwSession, 9); }, 0, nullptr},
        {"no such speed", [&] { return ZOMA_RM_PlayStream(udwSession, 37); }, ZOMA_RM_ERR_PARAM, nullptr},
        {"thirty-two times", [&] { return ZOMA_RM_PlayStream(udwSession, 14); }, 0, "Scale: 32.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        playAsked(c.call, c.dwResult, c.pszAsked);
        if (std::string(c.pszName) == "half from 12 s") {
            // Positions from there on (the begin time is 0 here).
            EXPECT_TRUE(eventually([&] {
                uint32_t udwTime = 0;
                return REZuvaze_GetPlayTime(dwPort, &udwTime) == 1 && udwTime >= 12;
            }));
        }
    }
    stopPull(udwSession, dwPort, false);

    // A saved stream asks for delivery at the speed, from its start; it goes forwards only.
    struct Start {
        // The save flag turns the same code into Speed instead of Scale: 10 gives Speed 2.000 here
        // and gave Scale 2.000 above. Without the flag, code 12 gives Scale 8.000 in the PLAY of
        // the start.
        uint32_t udwFlags;
        uint32_t udwSpeed;
        int32_t dwResult;
        const char *pszAsked;
    } starts[] = {
        {ZOMA_RM_FLAG_SAVE, 10, 0, "Speed: 2.000"},
        {ZOMA_RM_FLAG_SAVE, 8, 0, "Speed: 0.500"},
        {ZOMA_RM_FLAG_SAVE, 2, ZOMA_RM_ERR_NOT_SUPPORT, nullptr},
        {0, 12, 0, "Scale: 8.000"},
    };
    for (const Start &c : starts) {
        SCOPED_TRACE(c.pszAsked != nullptr ? c.pszAsked : "refused");
        uint32_t udwSpare = 0;
        ASSERT_EQ(ZOMA_RM_GetSpareSessionNo(&udwSpare), 0);
        const std::string strUrl = server.url("/file");
        uint32_t udwStarted = 0;
        playAsked(
            [&] {
                return ZOMA_RM_StartStreamV2(udwSpare, strUrl.c_str(), c.udwFlags, "", 0, 0, 1, c.udwSpeed, 0, 0, 0,
                                             &routedData, ZOMA_RM_START_NORMAL, &udwStarted, nullptr);
            },
            c.dwResult, c.pszAsked);
        if (c.dwResult == 0) {
            EXPECT_EQ(ZOMA_RM_StopStream(udwStarted), 0);
        }
    }
    // FFmpeg's client (over UDP) asks the server for no rate.
    if (networkIsolated()) {
        Seen seenUdp;
        uint32_t udwUdp = 0;
        int32_t dwUdpPort = startPull(server.url("/file"), true, seenUdp, &udwUdp, false);
        EXPECT_EQ(ZOMA_RM_PlayStream(udwUdp, 10), ZOMA_RM_ERR_NOT_SUPPORT);
        EXPECT_EQ(ZOMA_RM_PlayStream(udwUdp, 8), ZOMA_RM_ERR_NOT_SUPPORT);
        stopPull(udwUdp, dwUdpPort, true);
    }
}

TEST_F(Relay, AStreamThatDropsEndsWithTheErrorCallback)
{
    struct Case {
        const char *pszName;
        bool bUdp;
    } cases[] = {{"TCP", false}, {"UDP", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.bUdp && !networkIsolated()) {
            continue;
        }
        RtspServer server;
        if (!rtspOrSkip(server)) {
            GTEST_SKIP() << server.skipReason();
        }
        Seen seen;
        uint32_t udwSession = 0;
        int32_t dwPort = startPull(server.url("/live"), c.bUdp, seen, &udwSession, false);
        ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > 5; }));
        server.stop();
        // Asserted before lastEvent is read, since a lookup for a session without an event has
        // nothing to check.
        ASSERT_TRUE(eventually([&] { return relayEvents().has(udwSession); }));
        {
            std::lock_guard<std::mutex> lock(relayEvents().mutex);
            uint32_t udwEvent = relayEvents().lastEvent[udwSession];
            // Either event is accepted, as the way the server's end is noticed can differ.
            EXPECT_TRUE(udwEvent == ZOMA_RM_EVENT_STREAM_END || udwEvent == ZOMA_RM_EVENT_CONNECTION_LOST) << udwEvent;
        }
        // The ended session still answers, and stops at once.
        EXPECT_EQ(ZOMA_RM_PauseStream(udwSession), ZOMA_RM_ERR_STATE);
        stopPull(udwSession, dwPort, c.bUdp);
    }
}

}  // namespace media_test
