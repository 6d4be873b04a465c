// Playback, play control, statistics and picture controls, downloads and
// HLS playlists through the exports: devsim's Ovra device gives the address
// of a recording that the GStreamer RTSP server serves (an MP4 file made
// here with ffmpeg, so seekable), with the login's Digest credentials.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "demo_device.h"
#include "media/live_fixture.h"
#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "src/media/NetMedia.h"
#include "src/media/play_speed.h"
#include "common/base/korval_errors.h"

namespace media_test {

namespace {

// Length of the generated clip in seconds. At 25 pictures a second it holds 6 * 25 = 150 frames,
// the number the download test expects. A much shorter clip would leave no room after the seek to
// kBegin + 4.
constexpr int kClipSeconds = 6;
// Clock time given to the first picture of the recording, so kBegin + 4 means four seconds into
// the clip. Being constexpr, and small enough for 32 bits, it can stand in the braces that fill a
// uint32_t without a narrowing error.
constexpr int64_t kBegin = 1700000000;

// "codec,width,height" of the first video stream (MPEG-TS names it again
// under its programme: the first line).
std::string videoOf(const std::string &strFile)
{
    // Prints one comma-separated line per stream. Errors go to /dev/null, so an unreadable file
    // gives an empty string, which then fails the comparison in the test.
    std::string strOut = run("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
                             "-of csv=p=0 '" + strFile + "' 2>/dev/null");
    // Without a newline find gives npos and the whole text is kept.
    strOut = strOut.substr(0, strOut.find('\n'));
    // A line may end in a comma as well as a newline: "h264,320,240," becomes "h264,320,240". The
    // empty check comes first because back() on an empty string is undefined.
    while (!strOut.empty() && (strOut.back() == '\n' || strOut.back() == ',')) {
        strOut.pop_back();
    }
    return strOut;
}

// The video packets of a media file as ffprobe reads them: how many,
// whether the first is a key frame, and whether a reader is told to drop any
// (a frame without its time).
struct VideoPackets {
    size_t count = 0;
    // Stays false when there is no packet at all, so an empty file also fails the key frame check.
    bool bFirstKey = false;
    bool bDiscarded = false;
};

// ffprobe prints one line of flags per packet: a K in front marks a key frame, a D anywhere in the
// line a packet to be discarded. The lines "K__" and "___" therefore give count 2, bFirstKey true
// and bDiscarded false.
VideoPackets videoPacketsOf(const std::string &strFile)
{
    const std::string strOut =
        run("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 '" + strFile + "' 2>/dev/null");
    VideoPackets packets;
    size_t pos = 0;
    while (pos < strOut.size()) {
        size_t end = strOut.find('\n', pos);
        // The last line may come without its newline. Taking the end of the text as its end counts
        // that packet too, and pos then passes the size and ends the loop.
        if (end == std::string::npos) {
            end = strOut.size();
        }
        // An empty line is no packet and must not be counted.
        if (end > pos) {
            if (packets.count == 0) {
                packets.bFirstKey = strOut[pos] == 'K';
            }
            packets.bDiscarded = packets.bDiscarded || strOut.substr(pos, end - pos).find('D') != std::string::npos;
            ++packets.count;
        }
        pos = end + 1;
    }
    return packets;
}

// Whether the relay session of a play handle has ended (the server ended the stream).
bool relayEnded(LPVOID lpPlayHandle)
{
    // The play handle is the address of the CNetMedia object itself, so this may be called only
    // while the handle is open, before its stop.
    const int64_t llSession = static_cast<ns_Velkit::CNetMedia *>(lpPlayHandle)->getStreamSessionNo(0);
    // The first word says what is asked and the second receives the answer. It starts at 1, so a
    // request that leaves it alone does not read as an ended stream.
    uint32_t adwRequest[2] = {ZOMA_RM_STATUS_PLAYING, 1};
    // A negative session number means there is no relay session to ask about; it is tested before
    // the cast to unsigned, which would turn it into a large number.
    return llSession >= 0 && ZOMA_RM_IsSupport(static_cast<uint32_t>(llSession), adwRequest) == 0 &&
           adwRequest[1] == 0;
}

bool exists(const std::string &strFile)
{
    struct stat st {};
    return stat(strFile.c_str(), &st) == 0;
}

// Reads the player port out of the CNetMedia object behind the handle. Tests fetch it while the
// handle is open and keep the number, so that they can ask the player about the port after the
// stop.
int32_t portOf(LPVOID lpPlayHandle)
{
    return static_cast<ns_Velkit::CNetMedia *>(lpPlayHandle)->getPlayerPort();
}

// Condition covering the whole clip, from kBegin to kBegin + 6, played from its start at normal
// speed. Link mode 1 is TCP and 0 is UDP. Fields not set here are zero, so dwDownloadSpeed and
// dwM3u8Flag are off until a test sets them.
PlayBackCond rangeCond(uint32_t udwLinkMode = 1)
{
    PlayBackCond st{};
    st.dwChannelID = 1;
    st.tBeginTime = kBegin;
    st.tEndTime = kBegin + kClipSeconds;
    st.tPlayTime = kBegin;
    st.dwLinkMode = udwLinkMode;
    st.dwPlaySpeed = KORVAL_PLAY_SPEED_NORMAL;
    return st;
}

// Turns a callback of whatever signature into the plain function pointer that StreamDataCBInfo
// stores. The real type is lost here, so the pointer has to be cast back to it before it is
// called; calling it as it stands would be undefined behaviour.
template <typename Fn>
void (*anyCallBack(Fn pfn))()
{
    return reinterpret_cast<void (*)()>(pfn);
}

// Callback block that counts decoded pictures in calls. It keeps a bare pointer to calls, which
// therefore has to outlive the stream opened with it.
StreamDataCBInfo decodeInto(Calls &calls)
{
    StreamDataCBInfo st{};
    st.bDisplay = 1;
    st.dwCBType = 2;  // decoded pictures
    st.cbVideoCallBack = anyCallBack(&onDecodeVideo);
    st.lpUserData = &calls;
    return st;
}

}  // namespace

// Adds a generated recording to the live view fixture. The clip, the directory and the RTSP server
// are made once and shared by the tests of the suite, while the device's recording address is
// installed anew before each test. A missing ffmpeg or server is remembered at setup and turned
// into a skip by PLAYBACK_OR_SKIP at the top of each test.
class PlaybackTest : public LiveViewTest {
protected:
    static void SetUpTestSuite()
    {
        // This setup takes the place of the base class's, which is not called, and fills the
        // shared pointers itself.
        s_pDir = new korval_test::TempDir();
        s_strClip = s_pDir->file("clip.mp4");
        // With -g 25 at 25 pictures a second a key frame falls on every full second, so the
        // whole-second seeks of the tests land on one. The ultrafast preset uses no B-frames,
        // which keeps the packets in display order.
        const std::string strMake = "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t " +
                                    std::to_string(kClipSeconds) +
                                    " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -y " + s_strClip;
        s_pRtsp = new RtspServer();
        if (system(strMake.c_str()) != 0) {
            // An empty name is the mark that there is no clip; serverOrSkip looks for it. The
            // server object exists by then but is not started.
            s_strClip.clear();
            return;
        }
        RtspOptions options;
        // The server asks for the same credentials as the device login, so a stream plays only if
        // the library puts the login's name and password to use.
        options.strUser = kLiveUser;
        options.strPassword = kLivePassword;
    // The tests count PLAY and TEARDOWN requests and read their rate headers, which needs the log
    // of requests.
    options.bRequestLog = true;
        options.strFile = s_strClip;
        if (!s_pRtsp->start(*s_pDir, options)) {
            s_pRtsp->stop();
        }
    }
    // The shared objects are handed to the base class to clean up, although its setup did not make
    // them.
    static void TearDownTestSuite() { LiveViewTest::TearDownTestSuite(); }

    void SetUp() override
    {
        // The base class goes first because m_device is used right below.
        LiveViewTest::SetUp();
        // Without a running server there is no port to build an address from. The tests that would
        // need it skip themselves.
        if (s_pRtsp != nullptr && s_pRtsp->port() != 0) {
            // No credentials in the device's answer: the library writes the login's in.
            devsim::installRecordUrl(m_device, rtspUrl("/file"));
        }
    }

    // The recording's server, or a skip.
    bool serverOrSkip()
    {
        // The clip is checked before the server, since the server is not started without it.
        if (s_strClip.empty()) {
            return false;
        }
        return rtspOrSkip();
    }

    static std::string s_strClip;
};

std::string PlaybackTest::s_strClip;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and let the test body run on. For the same reason it belongs at
// the top of the body, before anything is opened.
#define PLAYBACK_OR_SKIP()                                         \
    if (!serverOrSkip()) {                                         \
        GTEST_SKIP() << "ffmpeg or the RTSP server is not there"; \
    }

// Needs no device, clip or server, so it uses no fixture and runs where the playback tests are
// skipped. The sampled codes sit at the edges of the ranges: for the player 0 and 6 become 7 and
// 13, 7 to 13 become 0 to 6, and 14 to 36 stay as they are. From 37 on neither table has an entry.
TEST(PlaySpeedMaps, TablesOfTheRelayAndThePlayer)
{
    using namespace ns_Velkit;
    struct Case {
        uint32_t udwSpeed;
        bool bRelayFound;
        uint32_t udwRelay;
        bool bPlayerFound;
        uint32_t udwPlayer;
    } cases[] = {
        {0, true, 0, true, 7},     {6, true, 6, true, 13},    {7, true, 7, true, 0},   {9, true, 9, true, 2},
        {10, true, 10, true, 3},   {13, true, 13, true, 6},   {14, true, 14, true, 14}, {36, true, 36, true, 36},
        {37, false, 0, false, 0},  {0xFFFFFFFF, false, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.udwSpeed);
        // 12345 is none of the expected codes, so a relay lookup that reports success without
        // writing its result is noticed.
        uint32_t udwCode = 12345;
        EXPECT_EQ(lookupPlaySpeed(PlaySpeedRelayMap, c.udwSpeed, udwCode), c.bRelayFound);
        if (c.bRelayFound) {
            EXPECT_EQ(udwCode, c.udwRelay);
        }
        EXPECT_EQ(lookupPlaySpeed(PlaySpeedPlayerMap, c.udwSpeed, udwCode), c.bPlayerFound);
        if (c.bPlayerFound) {
            EXPECT_EQ(udwCode, c.udwPlayer);
        }
    }
    // Download speeds: 0..9, then anything else is normal speed.
    const uint32_t audwExpected[] = {9, 10, 11, 12, 14, 15, 16, 8, 25, 13, 9, 9};
    // Has to stay as long as audwExpected, since the loop takes its length from this array and
    // indexes both.
    const uint32_t audwCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 42};
    for (size_t i = 0; i < sizeof(audwCodes) / sizeof(audwCodes[0]); ++i) {
        EXPECT_EQ(CNetMedia::mapDownloadSpeed(audwCodes[i]), audwExpected[i]) << audwCodes[i];
    }
}

TEST_F(PlaybackTest, OpenFormsPlayTheRecordingUntilTheStop)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    const std::string strUrl = rtspUrl("/file");
    struct Form {
        const char *pszName;
        std::function<LPVOID(PlayBackCond &, Calls &)> open;
        bool bDecodeCallback;  // pictures reach the caller without a callback export
    } forms[] = {
        {"by time", [&](PlayBackCond &c, Calls &) { return KORVAL_PlayBackByTime(lpUser, &c); }, false},
        {"by time V30",
         [&](PlayBackCond &c, Calls &calls) {
             StreamDataCBInfo st = decodeInto(calls);
             return KORVAL_PlayBackByTime_V30(lpUser, &c, &st);
         },
         true},
        {"by url", [&](PlayBackCond &c, Calls &) { return KORVAL_PlayBackByUrl(lpUser, strUrl.c_str(), &c); }, false},
        {"fast by url",
         [&](PlayBackCond &c, Calls &) { return KORVAL_FastPlayBackByUrl(lpUser, strUrl.c_str(), &c); }, false},
        {"smart record", [&](PlayBackCond &c, Calls &) { return KORVAL_PlayBackSmartRecord(lpUser, &c); }, false},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.pszName);
        // A fresh counter for each form, so pictures of an earlier form cannot satisfy the wait.
        // It lives until the end of the round, after the handle using it has been stopped.
        Calls calls;
        PlayBackCond stCond = rangeCond();
        LPVOID lpPlay = form.open(stCond, calls);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        if (!form.bDecodeCallback) {
            // These forms take no callback when opened, so it is set on the running handle.
            // Pictures shown before that are not counted, which does no harm with 150 in the clip.
            ASSERT_EQ(KORVAL_SetPlayDecodeVideoCB(lpPlay, &onDecodeVideo, 1, &calls), TRUE);
        }
        // More than five pictures show a running stream and not just a first frame.
        EXPECT_TRUE(eventually([&] { return calls.calls() > 5; }));
        EXPECT_EQ(calls.udwWidth.load(), 320u);
        EXPECT_EQ(KORVAL_StopPlayBack(lpPlay), TRUE);
        // Once the stop has returned no callback may come any more. At 25 pictures a second a
        // stream still running would deliver about five in the 200 ms, so an unchanged count means
        // it has ended.
        const uint32_t udwAfter = calls.calls();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(calls.calls(), udwAfter);
        // A second stop with the same handle has to be refused by looking the handle up, as the
        // object behind it is gone.
        EXPECT_EQ(KORVAL_StopPlayBack(lpPlay), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    }
    EXPECT_EQ(liveSessions(), 0u);
    // The credentials went into the URL encoded, and never into the log.
    EXPECT_EQ(logText().find(kLivePassword), std::string::npos);
}

TEST_F(PlaybackTest, RefusedPlaybacks)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    PlayBackCond stCond = rangeCond();
    PlayBackNameInfo stName{};
    std::strcpy(stName.szName, "R12");
    // The expected error is the exact code. A 0 stands for a failure whose code is not fixed,
    // where only some error other than 0 is asked for.
    struct Case {
        const char *pszName;
        std::function<LPVOID()> open;
        uint32_t udwError;
    } cases[] = {
        {"by name on an Ovra device", [&] { return KORVAL_PlayBackByName(lpUser, &stName); }, 203},
        {"null record", [&] { return KORVAL_PlayBackByTime(lpUser, nullptr); }, 102},
        {"unknown user", [&] { return KORVAL_PlayBackByTime(&stCond, &stCond); }, 101200},
        {"by url without a user", [&] { return KORVAL_PlayBackByUrl(nullptr, "rtsp://127.0.0.1/x", &stCond); }, 102},
        {"nobody listening", [&] { return KORVAL_PlayBackByUrl(lpUser, "rtsp://127.0.0.1:1/none", &stCond); }, 0},
        {"V30 without callbacks", [&] { return KORVAL_PlayBackByTime_V30(lpUser, &stCond, nullptr); }, 102},
    };
    // The cases share one login and one condition, and none may open a stream; the session count
    // after the loop shows that the refused ones left nothing behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.open(), nullptr);
        if (c.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        } else {
            EXPECT_NE(KORVAL_GetLastError(), 0u);
        }
    }
    EXPECT_EQ(liveSessions(), 0u);
}

TEST_F(PlaybackTest, ControlCodesAgainstTheServer)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    Calls calls;
    PlayBackCond stCond = rangeCond();
    StreamDataCBInfo stCB = decodeInto(calls);
    LPVOID lpPlay = KORVAL_PlayBackByTime_V30(lpUser, &stCond, &stCB);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(eventually([&] { return calls.calls() > 5; }));
    const int32_t dwPort = portOf(lpPlay);
    // Play time in clock seconds, or 0xFFFFFFFF if the player cannot tell. That value is larger
    // than every real time, so a wait for "at least" has to exclude it, while a wait for "at most"
    // fails on it by itself.
    auto playTime = [&] {
        uint32_t udwTime = 0;
        return REZuvaze_GetPlayTime(dwPort, &udwTime) == 1 ? udwTime : 0xFFFFFFFFu;
    };
    // Counts the pictures that arrive within the given time. At normal speed 200 ms bring about
    // five, and a held stream brings none, or one that was already on its way.
    auto stillFor = [&](int iMs) {
        const uint32_t udwBefore = calls.calls();
        std::this_thread::sleep_for(std::chrono::milliseconds(iMs));
        return calls.calls() - udwBefore;
    };
    // Each step: a command, the value lpBuffer points to, the result and
    // last error, and what the stream does then.
    struct Step {
        const char *pszName;
        uint32_t udwCode;
        uint32_t udwValue;
        bool bNullBuffer;
        bool bOk;
        uint32_t udwError;
        std::function<void(uint32_t)> then;  // gets the value written back
    } steps[] = {
        {"get speed", KORVAL_PLAY_CTRL_GETPLAYSPEED, 0, false, true, 0, [](uint32_t v) { EXPECT_EQ(v, 9u); }},
        {"pause", KORVAL_PLAY_CTRL_PAUSE, 0, false, true, 0,
         [&](uint32_t) {
             EXPECT_TRUE(settles([&] { return calls.calls(); }));  // what was under way drains
             EXPECT_LE(stillFor(600), 1u);
         }},
        {"resume", KORVAL_PLAY_CTRL_RESUME, 0, false, true, 0,
         [&](uint32_t) { EXPECT_TRUE(eventually([&] { return stillFor(200) > 2; })); }},
        // Play times are clock times: the begin time and the position in the recording.
        {"set time", KORVAL_PLAY_CTRL_SETPLAYTIME, kBegin + 4, false, true, 0,
         [&](uint32_t) {
             EXPECT_TRUE(eventually([&] { return playTime() >= kBegin + 4 && playTime() != 0xFFFFFFFFu; }));
         }},
        {"get time", KORVAL_PLAY_CTRL_GETPLAYTIME, 0, false, true, 0,
         [](uint32_t v) {
             EXPECT_GE(v, kBegin + 4);
             EXPECT_LE(v, kBegin + kClipSeconds);
         }},
        {"back to the start", KORVAL_PLAY_CTRL_SETPLAYTIME, kBegin + 1, false, true, 0,
         [&](uint32_t) { EXPECT_TRUE(eventually([&] { return playTime() <= kBegin + 2; })); }},
        {"single frames", KORVAL_PLAY_CTRL_ONEFRAME, 23, false, true, 0,
         [&](uint32_t) {
             EXPECT_TRUE(settles([&] { return calls.calls(); }));  // what was under way drains
             EXPECT_LE(stillFor(600), 1u);
         }},
        {"frames on", KORVAL_PLAY_CTRL_ONEFRAME, 24, false, true, 0,
         [&](uint32_t) { EXPECT_TRUE(eventually([&] { return stillFor(200) > 2; })); }},
        {"one frame of 25", KORVAL_PLAY_CTRL_ONEFRAME, 25, false, false, 102, nullptr},
        {"one frame without buffer", KORVAL_PLAY_CTRL_ONEFRAME, 0, true, false, 102, nullptr},
        {"speed without buffer", KORVAL_PLAY_CTRL_SETPLAYSPEED, 0, true, false, 102, nullptr},
        {"time without buffer", KORVAL_PLAY_CTRL_GETPLAYTIME, 0, true, false, 102, nullptr},
        {"normal speed", KORVAL_PLAY_CTRL_SETPLAYSPEED, 9, false, true, 0, nullptr},
        {"unknown speed", KORVAL_PLAY_CTRL_SETPLAYSPEED, 37, false, false, 0xFFFFFFFFu, nullptr},
        {"unknown command", 9, 0, false, false, 0xFFFFFFFFu, nullptr},
        {"pause again", KORVAL_PLAY_CTRL_PAUSE, 0, false, true, 0, nullptr},
        {"play", KORVAL_PLAY_CTRL_PLAY, 0, false, true, 0,
         [&](uint32_t) { EXPECT_TRUE(eventually([&] { return stillFor(200) > 2; })); }},
        {"speed still normal", KORVAL_PLAY_CTRL_GETPLAYSPEED, 0, false, true, 0,
         [](uint32_t v) { EXPECT_EQ(v, 9u); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.pszName);
        // A copy, because the get commands write their answer into the buffer while the table is
        // const.
        uint32_t udwValue = step.udwValue;
        BOOL bRet = KORVAL_PlayBackControl(lpPlay, step.udwCode, step.bNullBuffer ? nullptr : &udwValue);
        EXPECT_EQ(bRet, step.bOk ? TRUE : FALSE);
        if (!step.bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), step.udwError);
        }
        // An empty function means that the result code is all there is to check.
        if (step.then) {
            step.then(udwValue);
        }
    }
    // Speed 14 goes to the relay (a Scale of 32 in its next PLAY) and to the
    // player; back at 9 the PLAY asks for no rate.
    for (uint32_t udwCode : {14u, 9u}) {
        SCOPED_TRACE(udwCode);
        // Counted before the speed is set, so the wait below ends at the PLAY this change causes.
        // Without it rateHeaders could still give the header of an earlier request.
        const size_t udwPlays = s_pRtsp->requests("PLAY", "/file");
        uint32_t udwSpeed = udwCode;
        EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_SETPLAYSPEED, &udwSpeed), TRUE)
            << KORVAL_GetLastError();
        ASSERT_TRUE(eventually([&] { return s_pRtsp->requests("PLAY", "/file") > udwPlays; }));
        EXPECT_EQ(s_pRtsp->rateHeaders("PLAY", "/file").back(), udwCode == 14 ? "Scale: 32.000" : "");
        EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_GETPLAYSPEED, &udwSpeed), TRUE);
        EXPECT_EQ(udwSpeed, udwCode);
    }
    // One frame at a time: one picture, then the stream holds.
    EXPECT_EQ(KORVAL_SetOneFramePlayWithTime(lpPlay, kBegin + 3), TRUE);
    // The result is dropped on purpose: this wait lets the requested frame and what was under way
    // arrive before the next line counts.
    stillFor(300);
    EXPECT_LE(stillFor(600), 1u);

    ASSERT_EQ(KORVAL_StopPlayBack(lpPlay), TRUE);
    uint32_t udwValue = 0;
    // The value and command are good ones, so the refusal can only come from the closed handle.
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_PAUSE, &udwValue), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_EQ(KORVAL_SetOneFramePlayWithTime(lpPlay, 1), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
}

TEST_F(PlaybackTest, StatisticsRecordingAndCaptureOfAPlayHandle)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    Calls calls;
    PlayBackCond stCond = rangeCond();
    StreamDataCBInfo stCB = decodeInto(calls);
    LPVOID lpPlay = KORVAL_PlayBackByTime_V30(lpUser, &stCond, &stCB);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(eventually([&] { return calls.calls() > 5; }));

    const std::string strRecord = m_dir.file("local.mp4");
    // Taken before the recording starts, so that the pictures counted from here on cover all of
    // it.
    const uint32_t udwAtSave = calls.calls();
    ASSERT_EQ(KORVAL_SaveRealData(lpPlay, strRecord.c_str(), 0), TRUE) << KORVAL_GetLastError();
    const std::string strJpeg = m_dir.file("shot.jpg");
    ASSERT_EQ(KORVAL_CapturePicture(lpPlay, strJpeg.c_str(), 0), TRUE) << KORVAL_GetLastError();
    EXPECT_EQ(videoOf(strJpeg), "mjpeg,320,240");

    // The format and the loss are expected to be 0, so they start at 99: a call that succeeds
    // without writing them would otherwise look right.
    UINT32 udwWidth = 0, udwHeight = 0, udwRate = 0, udwFrames = 0, udwFmt = 99, udwRecv = 0, udwLost = 99;
    // The rate is polled because it takes time to build up. The clip has 25 pictures a second, and
    // 20 to 30 allows for an uneven machine.
    EXPECT_TRUE(eventually([&] { return KORVAL_GetFrameRate(lpPlay, &udwFrames) == TRUE && udwFrames >= 20; }));
    EXPECT_LE(udwFrames, 30u);
    EXPECT_TRUE(eventually([&] { return KORVAL_GetBitRate(lpPlay, &udwRate) == TRUE && udwRate > 0; }));
    ASSERT_EQ(KORVAL_GetResolution(lpPlay, &udwWidth, &udwHeight), TRUE);
    EXPECT_EQ(udwWidth, 320u);
    EXPECT_EQ(udwHeight, 240u);
    ASSERT_EQ(KORVAL_GetVideoEncodeFmt(lpPlay, &udwFmt), TRUE);
    EXPECT_EQ(udwFmt, 0u);  // H.264
    ASSERT_EQ(KORVAL_GetLostPacketRate(lpPlay, &udwRecv, &udwLost), TRUE);
    EXPECT_GT(udwRecv, 0u);
    EXPECT_EQ(udwLost, 0u);
    ASSERT_EQ(KORVAL_ResetLostPacketRate(lpPlay), TRUE);
    ASSERT_EQ(KORVAL_GetLostPacketRate(lpPlay, &udwRecv, &udwLost), TRUE);
    // After the reset just the packets that arrived between the two calls may be counted, so the
    // number is small but not necessarily 0.
    EXPECT_LT(udwRecv, 30u);
    // A null out pointer fails before the player is asked.
    EXPECT_EQ(KORVAL_GetResolution(lpPlay, &udwWidth, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    // Two seconds of the clip (25 pictures a second) into the file, however
    // long the machine takes for them: the file holds what played meanwhile.
    EXPECT_TRUE(eventually([&] { return calls.calls() >= udwAtSave + 50; }));
    // Dividing by 25.0 keeps the fraction: 60 pictures are 2.4 seconds, not 2. The tolerance of a
    // second below is also the distance of the clip's key frames, so a file that begins at the
    // next key frame still fits.
    const double dPlayed = (calls.calls() - udwAtSave) / 25.0;
    ASSERT_EQ(KORVAL_StopSaveRealData(lpPlay), TRUE);
    const double dSeconds = durationOf(strRecord);
    EXPECT_NEAR(dSeconds, dPlayed, 1.0);
    EXPECT_EQ(videoOf(strRecord), "h264,320,240");

    // A name longer than the player takes is refused, not cut.
    const std::string strLong = m_dir.file(std::string(300, 'n') + ".mp4");
    EXPECT_EQ(KORVAL_SaveRealData(lpPlay, strLong.c_str(), 0), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_CapturePicture(lpPlay, strLong.c_str(), 0), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // 259 characters and the closing zero fill a buffer of 260. A name cut to that length would
    // have left its file under this path.
    EXPECT_FALSE(exists(strLong.substr(0, 259)));

    ASSERT_EQ(KORVAL_StopPlayBack(lpPlay), TRUE);
    EXPECT_EQ(KORVAL_GetBitRate(lpPlay, &udwRate), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
}

TEST_F(PlaybackTest, PictureAdjustmentAndDigitalZoom)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    PlayBackCond stCond = rangeCond();
    LPVOID lpPlay = KORVAL_PlayBackByTime(lpUser, &stCond);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    const int32_t dwPort = portOf(lpPlay);

    // SDK scale to the player's (third and fourth crosswise) and back.
    const VideoEffectInfo stSet = {300, -5, 128, 255, 10};
    ASSERT_EQ(KORVAL_SetVideoEffect(lpPlay, &stSet), TRUE);
    uint32_t audwPlayer[5] = {};
    ASSERT_EQ(REZuvaze_GetVideoAdjust(dwPort, audwPlayer), 1);
    EXPECT_EQ(audwPlayer[0], 199u);
    EXPECT_EQ(audwPlayer[1], 0u);
    EXPECT_EQ(audwPlayer[2], 359u);  // dwAdjust4
    EXPECT_EQ(audwPlayer[3], 180u);  // dwAdjust3: 128 * 359 / 255
    EXPECT_EQ(audwPlayer[4], 99u);
    VideoEffectInfo stGot{};
    ASSERT_EQ(KORVAL_GetVideoEffect(lpPlay, &stGot), TRUE);
    EXPECT_EQ(stGot.dwAdjust1, 255);
    EXPECT_EQ(stGot.dwAdjust2, 0);
    EXPECT_EQ(stGot.dwAdjust3, 128);
    EXPECT_EQ(stGot.dwAdjust4, 255);
    EXPECT_EQ(stGot.dwAdjust5, 10);
    // Middle values show the loss in the conversion: 128 * 199 / 255 is 99.9 and becomes 99, and
    // 99 * 255 / 199 is 126.9, read back as 127. The fifth, on its scale of 10, comes back
    // unchanged as 5.
    const VideoEffectInfo stHalf = {128, 128, 128, 128, 5};
    ASSERT_EQ(KORVAL_SetVideoEffect(lpPlay, &stHalf), TRUE);
    ASSERT_EQ(KORVAL_GetVideoEffect(lpPlay, &stGot), TRUE);
    EXPECT_EQ(stGot.dwAdjust1, 127);  // 99 on the player's scale reads back one lower
    EXPECT_EQ(stGot.dwAdjust5, 5);

    // Not a real window, just a value under which the zoom is stored and later read back from the
    // player.
    LPVOID hWnd = reinterpret_cast<LPVOID>(0x1234);
    struct Zoom {
        const char *pszName;
        // Left, top, right and bottom, in ten-thousandths of the picture. 2500 to 7500 is half of
        // each side and so a quarter of the area.
        ZoomRect stRect;
        bool bOk;
    } zooms[] = {
        {"whole picture", {0, 0, 10000, 10000}, true},
        {"right beyond", {0, 0, 10001, 10000}, false},
        {"bottom above top", {0, 5000, 10000, 4999}, false},
        {"negative left", {-1, 0, 100, 100}, false},
        {"a quarter", {2500, 2500, 7500, 7500}, true},
    };
    for (const Zoom &z : zooms) {
        SCOPED_TRACE(z.pszName);
        EXPECT_EQ(KORVAL_SetDigitalZoom(lpPlay, hWnd, &z.stRect), z.bOk ? TRUE : FALSE);
        if (!z.bOk) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        }
    }
    int32_t aRect[4] = {};
    // The last accepted rectangle is the one in force, which is why the quarter stands at the end
    // of the table.
    ASSERT_EQ(REZuvaze_GetDigitalZoom(dwPort, reinterpret_cast<uintptr_t>(hWnd), aRect), 1);
    EXPECT_EQ(aRect[0], 2500);
    EXPECT_EQ(aRect[3], 7500);
    EXPECT_NE(logText().find("Invalid param, dwBottom : 4999, dwLeft : 0, dwRight : 10000, dwTop : 5000"),
              std::string::npos);
    // A null rectangle takes the zoom of that window away, and the player then reports none. The
    // window itself is required, as the refusal two calls further on shows.
    ASSERT_EQ(KORVAL_SetDigitalZoom(lpPlay, hWnd, nullptr), TRUE);
    EXPECT_EQ(REZuvaze_GetDigitalZoom(dwPort, reinterpret_cast<uintptr_t>(hWnd), aRect), 0);
    EXPECT_EQ(KORVAL_SetDigitalZoom(lpPlay, nullptr, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_SetPictureFluency(lpPlay, 1), TRUE);
    // Without a play window there is nothing to scale.
    EXPECT_EQ(KORVAL_SetRenderScale(lpPlay, 2), FALSE);
    EXPECT_EQ(KORVAL_StopPlayBack(lpPlay), TRUE);
}

// The file holds every frame the server sent, from its first key frame on,
// when the download is stopped as soon as the server has ended the stream:
// paced over TCP and UDP, and sent as fast as the connection takes it.
TEST_F(PlaybackTest, DownloadsWriteEveryFrameIntoAFile)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    const VideoPackets clip = videoPacketsOf(s_strClip);
    // The clip is the measure for every download, so it is first checked itself: 150 packets.
    ASSERT_EQ(clip.count, static_cast<size_t>(kClipSeconds * 25));
    const std::string strFast = rtspUrl("/fastfile");
    // The address comes from the device here, which is the paced "/file" mount installed in SetUp.
    // The form by address names the unpaced mount itself.
    auto byTime = [&](PlayBackCond &c, const char *f, uint32_t fmt) { return KORVAL_GetFileByTime(lpUser, &c, f, fmt); };
    auto byFastUrl = [&](PlayBackCond &c, const char *f, uint32_t fmt) {
        return KORVAL_GetFileByURL(lpUser, strFast.c_str(), &c, f, fmt);
    };
    struct Form {
        const char *pszName;
        const char *pszFile;
        // 0 writes MP4, 1 Matroska and 2 MPEG-TS.
        uint32_t udwFormat;
        uint32_t udwLinkMode;  // asked for
        bool bFast;            // the unpaced mount
        uint32_t udwSpeed;     // dwDownloadSpeed
        const char *pszAsked;  // the rate the PLAY asked for
        std::function<LPVOID(PlayBackCond &, const char *, uint32_t)> start;
    } forms[] = {
        {"by time into MP4 over TCP", "by_time.mp4", 0, 1, false, 0, "", byTime},
        {"by time into MPEG-TS over UDP", "by_time_udp.ts", 2, 0, false, 0, "", byTime},
        // Asked for UDP, downloaded over TCP all the same.
        {"by url into Matroska, unpaced", "by_url.mkv", 1, 0, true, 0, "", byFastUrl},
        // Faster: delivered faster, every frame at its own time in the file.
        {"by time at twice the speed", "twice.mp4", 0, 1, false, 1, "Speed: 2.000", byTime},
        {"by url at four times the speed, unpaced", "four.mkv", 1, 1, true, 2, "Speed: 4.000", byFastUrl},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.pszName);
        const std::string strFile = m_dir.file(form.pszFile);
        PlayBackCond stCond = rangeCond(form.udwLinkMode);
        stCond.dwDownloadSpeed = form.udwSpeed;
        const char *pszPath = form.bFast ? "/fastfile" : "/file";
        // Read before the start, so that the last rate header looked at below belongs to this
        // download and not to an earlier round.
        const size_t udwPlays = s_pRtsp->requests("PLAY", pszPath);
        LPVOID lpLoad = form.start(stCond, strFile.c_str(), form.udwFormat);
        ASSERT_NE(lpLoad, nullptr) << KORVAL_GetLastError();
        ASSERT_TRUE(eventually([&] { return s_pRtsp->requests("PLAY", pszPath) > udwPlays; }));
        EXPECT_EQ(s_pRtsp->rateHeaders("PLAY", pszPath).back(), form.pszAsked);
        // The unpaced mount is expected over TCP whatever link mode was asked for; on the paced
        // one the link mode decides.
        const bool bTcp = form.bFast || form.udwLinkMode == 1;
        EXPECT_EQ(static_cast<ns_Velkit::CNetMedia *>(lpLoad)->getInputMode(), bTcp ? 1u : 0u);
        // Fetched now because the handle can no longer be read after the stop, when the port is
        // checked.
        const int32_t dwPort = portOf(lpLoad);
        // Unpaced, a slow parse callback keeps the player behind the stream:
        // frames still wait when the stream ends.
        Calls slow;
        // 3 ms for each of the 150 frames make about 450 ms of parsing, far longer than an unpaced
        // server needs to send the clip.
        slow.udwPauseMs = 3;
        if (form.bFast) {
            ASSERT_EQ(KORVAL_SetPlayParseCB(lpLoad, &onParseVideo, 1, &slow), TRUE);
        }
        // Stopped as soon as the server has ended the stream.
        ASSERT_TRUE(eventually([&] { return relayEnded(lpLoad); }, kClipSeconds + 20));
        char szPath[260];
        // Filled without a closing zero, so the comparison holds only if the stop writes both the
        // path and its end.
        std::memset(szPath, 'x', sizeof(szPath));
        ASSERT_EQ(KORVAL_StopGetFileRtPath(lpLoad, szPath), TRUE);
        EXPECT_EQ(std::string(szPath), strFile);
        const VideoPackets got = videoPacketsOf(strFile);
        if (bTcp) {
            EXPECT_EQ(got.count, clip.count);
        } else {
            // Over UDP a loaded machine may drop a datagram on its way (the
            // file starts with the first frame all the same): every frame
            // the relay took is in the file, no more than the clip holds.
            EXPECT_LE(got.count, clip.count);
            // With 150 frames in the clip, 148 to 150 pass.
            EXPECT_GE(got.count + 2, clip.count);
        }
        EXPECT_TRUE(got.bFirstKey);
        EXPECT_FALSE(got.bDiscarded);
        // Holds for the faster downloads as well: at twice the speed the clip arrives in about
        // three seconds, but the file still plays for six.
        EXPECT_NEAR(durationOf(strFile), kClipSeconds, 0.5);
        EXPECT_EQ(videoOf(strFile), "h264,320,240");
        // The port went with the session.
        uint32_t udwTime = 0;
        // The player refuses a port that is not in use, which shows that the stop has given it
        // back.
        EXPECT_EQ(REZuvaze_GetPlayTime(dwPort, &udwTime), 0);
    }
    EXPECT_EQ(liveSessions(), 0u);
}

// Every stop of a stream ends its RTSP session with a TEARDOWN, over TCP and
// over UDP, and so does a logout for the streams it closes.
TEST_F(PlaybackTest, EveryStopEndsItsRtspSession)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    const std::string strFile = m_dir.file("stopped.mp4");
    // Each starter opens one stream with the given link, and the table below pairs it with its
    // stop. They are used again for the logout, where no stop is called.
    auto live = [&](uint32_t udwLink) {
        PreviewInfo st = preview(udwLink);
        return KORVAL_RealPlay(lpUser, &st, nullptr, nullptr);
    };
    auto playback = [&](uint32_t udwLink) {
        PlayBackCond st = rangeCond(udwLink);
        return KORVAL_PlayBackByTime(lpUser, &st);
    };
    auto download = [&](uint32_t udwLink) {
        PlayBackCond st = rangeCond(udwLink);
        return KORVAL_GetFileByTime(lpUser, &st, strFile.c_str(), 0);
    };
    struct Stream {
        const char *pszName;
        const char *pszPath;
        std::function<LPVOID(uint32_t)> start;
        std::function<BOOL(LPVOID)> stop;
    } streams[] = {
        {"live view", "/live", live, [](LPVOID h) { return KORVAL_StopRealPlay(h); }},
        {"playback", "/file", playback, [](LPVOID h) { return KORVAL_StopPlayBack(h); }},
        {"download", "/file", download, [](LPVOID h) { return KORVAL_StopGetFile(h); }},
        {"download with its path", "/file", download,
         [](LPVOID h) {
             char szPath[260];
             return KORVAL_StopGetFileRtPath(h, szPath);
         }},
    };
    auto teardowns = [&](const char *pszPath) { return s_pRtsp->requests("TEARDOWN", pszPath); };
    for (uint32_t udwLink : {1u, 0u}) {
        for (const Stream &stream : streams) {
            SCOPED_TRACE(std::string(stream.pszName) + (udwLink == 1 ? " over TCP" : " over UDP"));
            const size_t udwBefore = teardowns(stream.pszPath);
            const size_t udwPlays = s_pRtsp->requests("PLAY", stream.pszPath);
            LPVOID lpPlay = stream.start(udwLink);
            ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
            // The stop must come after the PLAY has reached the server; before that there might be
            // no running session to tear down.
            ASSERT_TRUE(eventually([&] { return s_pRtsp->requests("PLAY", stream.pszPath) > udwPlays; }));
            // Nothing has been torn down yet, so the TEARDOWN seen next is the work of this stop.
            EXPECT_EQ(teardowns(stream.pszPath), udwBefore);
            EXPECT_EQ(stream.stop(lpPlay), TRUE);
            EXPECT_TRUE(eventually([&] { return teardowns(stream.pszPath) > udwBefore; }, 5));
            // A second stop finds nothing and sends nothing.
            EXPECT_EQ(stream.stop(lpPlay), FALSE);
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
            // Exactly one more than before: with 3 at the start, the first stop makes it 4 and the
            // second must leave it there.
            EXPECT_EQ(teardowns(stream.pszPath), udwBefore + 1);
        }
    }
    // The logout closes the streams still open, one TEARDOWN each.
    const size_t udwLive = teardowns("/live");
    const size_t udwFile = teardowns("/file");
    ASSERT_NE(live(1), nullptr);
    ASSERT_NE(live(0), nullptr);
    ASSERT_NE(playback(0), nullptr);
    ASSERT_NE(download(1), nullptr);
    // Two live views, a playback and a download are open at once, over both kinds of link.
    EXPECT_EQ(liveSessions(), 4u);
    ASSERT_EQ(KORVAL_Logout(lpUser), TRUE);
    EXPECT_EQ(liveSessions(), 0u);
    EXPECT_TRUE(eventually([&] { return teardowns("/live") >= udwLive + 2 && teardowns("/file") >= udwFile + 2; }, 5));
    // The wait above accepts more than two, so the exact number is checked afterwards; a stream
    // torn down twice would show here.
    EXPECT_EQ(teardowns("/live"), udwLive + 2);
    EXPECT_EQ(teardowns("/file"), udwFile + 2);
}

TEST_F(PlaybackTest, RefusedDownloads)
{
    PLAYBACK_OR_SKIP();
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr);
    const std::string strFile = m_dir.file("refused.mp4");
    PlayBackCond stCond = rangeCond();
    PlayBackNameInfo stName{};
    std::strcpy(stName.szName, "R1");
    struct Case {
        const char *pszName;
        std::function<LPVOID()> start;
        uint32_t udwError;
    } cases[] = {
        // The name is checked before the device is looked up.
        {"empty name", [&] { return KORVAL_GetFileByTime(&stCond, &stCond, "", 0); }, 102},
        {"null name", [&] { return KORVAL_GetFileByTime(lpUser, &stCond, nullptr, 0); }, 102},
        {"unknown user", [&] { return KORVAL_GetFileByTime(&stCond, &stCond, strFile.c_str(), 0); }, 101200},
        {"by name on an Ovra device", [&] { return KORVAL_GetFileByName(lpUser, &stName, strFile.c_str(), 0); },
         203},
    };
    // Where the address of stCond is passed as the user, it stands for a handle no login has given
    // out.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.start(), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
    }
    EXPECT_EQ(liveSessions(), 0u);
    // A refused stop must leave the caller's buffer as it was, so it starts with a text that can
    // be recognised.
    char szPath[8] = "keep";
    EXPECT_EQ(KORVAL_StopGetFileRtPath(&stCond, szPath), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_STREQ(szPath, "keep");
    EXPECT_EQ(KORVAL_StopGetFile(&stCond), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
}

TEST_F(PlaybackTest, HlsPlaylistWithoutADevice)
{
    PLAYBACK_OR_SKIP();
    const std::string strHls = s_pDir->file("hls");
    // The pictures are copied, not encoded again. With a key frame every second the clip can be
    // cut at every two, which gives three segments.
    const std::string strMake = "mkdir -p " + strHls + " && ffmpeg -hide_banner -loglevel error -i " + s_strClip +
                                " -c copy -f hls -hls_time 2 -hls_playlist_type vod -y " + strHls + "/index.m3u8";
    if (system(strMake.c_str()) != 0) {
        GTEST_SKIP() << "ffmpeg cannot make the playlist";
    }
    HttpServer http;
    if (!http.start(*s_pDir, strHls)) {
        GTEST_SKIP() << "the HTTP server did not start: " << http.skipReason();
    }
    const std::string strUrl = http.url("/index.m3u8");
    // Taken once the HTTP server is running and before the player starts, so that a thread left
    // over by the playback shows at the end.
    const size_t udwTasks = taskCount();
    PlayBackCond stCond = rangeCond();
    // The flag has the address opened as a playlist, and no user is needed then. The same call for
    // an RTSP address without a user is refused with 102 in RefusedPlaybacks.
    stCond.dwM3u8Flag = 1;
    // With a begin time of 0 play times are plain positions in the clip, so the seek below asks
    // for 4 and not for kBegin + 4.
    stCond.tBeginTime = 0;
    LPVOID lpPlay = KORVAL_PlayBackByUrl(nullptr, strUrl.c_str(), &stCond);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    Calls calls;
    ASSERT_EQ(KORVAL_SetPlayParseCB(lpPlay, &onParseVideo, 1, &calls), TRUE);
    EXPECT_TRUE(eventually([&] { return calls.calls() > 5; }));
    const int32_t dwPort = portOf(lpPlay);

    uint32_t udwValue = 0;
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_PAUSE, &udwValue), TRUE);
    EXPECT_TRUE(settles([&] { return calls.calls(); }));
    uint32_t udwPaused = calls.calls();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // One picture may still have been under way when the count was read.
    EXPECT_LE(calls.calls(), udwPaused + 1);
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_RESUME, &udwValue), TRUE);
    EXPECT_TRUE(eventually([&] { return calls.calls() > udwPaused + 5; }));
    udwValue = 4;
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_SETPLAYTIME, &udwValue), TRUE);
    EXPECT_TRUE(eventually([&] {
        uint32_t udwTime = 0;
        return REZuvaze_GetPlayTime(dwPort, &udwTime) == 1 && udwTime >= 4;
    }));
    // The player alone takes speeds 7 to 13.
    udwValue = 10;
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_SETPLAYSPEED, &udwValue), TRUE);
    // 14 is accepted on an RTSP playback, where the relay takes part. The refusal must leave the
    // speed at 10, and as udwValue holds 14 when it is asked for, the 10 has to come from the
    // call.
    udwValue = 14;
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_SETPLAYSPEED, &udwValue), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_GETPLAYSPEED, &udwValue), TRUE);
    EXPECT_EQ(udwValue, 10u);
    // A new playlist starts from its beginning.
    const uint32_t udwBefore = calls.calls();
    // For this command the buffer is the address text itself and not a number. The cast only
    // satisfies the parameter type.
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_UPDATE_M3U8URL, const_cast<char *>(strUrl.c_str())),
              TRUE);
    EXPECT_TRUE(eventually([&] { return calls.calls() > udwBefore + 5; }));
    const std::string strMissing = http.url("/missing.m3u8");
    // A failed change must not close the session: the stop further down still has to find the
    // handle.
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_UPDATE_M3U8URL, const_cast<char *>(strMissing.c_str())),
              FALSE);
    EXPECT_NE(KORVAL_GetLastError(), 0u);

    // The real-path stop closes an HLS session too: no port, no thread left.
    char szPath[260] = {};
    ASSERT_EQ(KORVAL_StopGetFileRtPath(lpPlay, szPath), TRUE);
    uint32_t udwTime = 0;
    EXPECT_EQ(REZuvaze_GetPlayTime(dwPort, &udwTime), 0);
    // Polled, since a thread may need a moment to disappear from the count after the stop has
    // returned.
    EXPECT_TRUE(eventually([&] { return taskCount() <= udwTasks; }));
    // The address is the good one from before, so the closed handle is the reason for the failure.
    EXPECT_EQ(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_UPDATE_M3U8URL, const_cast<char *>(strUrl.c_str())),
              FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);

    // A playlist nobody serves leaves nothing behind.
    EXPECT_EQ(KORVAL_PlayBackByUrl(nullptr, strMissing.c_str(), &stCond), nullptr);
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(liveSessions(), 0u);
}

}  // namespace media_test
