// Sessions with a play window draw into it. The window is an X11 window of
// an Xvfb server started here; what it shows is read back from the server:
// the stream's colour bars where they belong, the zoomed region, the
// window's new size filled, the picture adjustment's effect. A window that
// does not exist, or no display, fails the play with the player's mapped
// code; a window or an X server that goes away ends the drawing, not the
// session or the process.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo_device.h"
#include "media/live_fixture.h"
#include "platform/player/port_view.h"
#include "src/media/media_libs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace media_test {

namespace {

constexpr uint32_t kBackground = 0x404040;  // the windows' own background
constexpr int kTolerance = 48;              // H.264 and 4:2:0 colour on sharp bar edges
constexpr int64_t kBegin = 1700000000;
constexpr int kClipSeconds = 6;

const Rgb kBackgroundRgb = rgbOf(kBackground);
const Rgb kWhite{255, 255, 255};
const Rgb kYellow{255, 255, 0};
const Rgb kCyan{0, 255, 255};
const Rgb kGreen{0, 255, 0};
const Rgb kMagenta{255, 0, 255};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kBlack{0, 0, 0};
// The live stream's bars (its top two thirds) and the recording's (its
// whole height), left to right.
const std::vector<Rgb> kLiveBars = {kWhite, kYellow, kCyan, kGreen, kMagenta, kRed, kBlue};
const std::vector<Rgb> kClipBars = {kWhite, kYellow, kCyan, kGreen, kMagenta, kRed, kBlue, kBlack};

std::string text(const Rgb &c)
{
    std::ostringstream out;
    out << "(" << c.r << "," << c.g << "," << c.b << ")";
    return out.str();
}

// The bars across [iLeft, iRight) of the image at a third of its height.
bool showsBars(const XServer::Image &image, const std::vector<Rgb> &bars, int iLeft = 0, int iRight = -1)
{
    if (image.iWidth == 0) {
        return false;
    }
    if (iRight < 0) {
        iRight = image.iWidth;
    }
    const int n = static_cast<int>(bars.size());
    for (int i = 0; i < n; ++i) {
        const int x = iLeft + (2 * i + 1) * (iRight - iLeft) / (2 * n);
        if (!near(image.at(x, image.iHeight / 3), bars[static_cast<size_t>(i)], kTolerance)) {
            return false;
        }
    }
    return true;
}

// What the image shows at a third of its height, for failure messages.
std::string row(const XServer::Image &image, int iSamples = 8)
{
    std::string strOut;
    for (int i = 0; i < iSamples && image.iWidth > 0; ++i) {
        strOut += text(image.at((2 * i + 1) * image.iWidth / (2 * iSamples), image.iHeight / 3)) + " ";
    }
    return strOut;
}

bool everywhere(const XServer::Image &image, const Rgb &colour)
{
    for (int y = 1; y < 8; ++y) {
        for (int x = 1; x < 8; ++x) {
            if (!near(image.at(x * image.iWidth / 8, y * image.iHeight / 8), colour, kTolerance)) {
                return false;
            }
        }
    }
    return image.iWidth > 0;
}

PlayBackCond rangeCond(LPVOID hWnd)
{
    PlayBackCond st{};
    st.dwChannelID = 1;
    st.tBeginTime = kBegin;
    st.tEndTime = kBegin + kClipSeconds;
    st.tPlayTime = kBegin;
    st.dwLinkMode = 1;
    st.dwPlaySpeed = KORVAL_PLAY_SPEED_NORMAL;
    st.hPlayWnd = hWnd;
    return st;
}

// The chroma (U, V) of a JPEG's pixel, decoded with FFmpeg; -1 when it cannot.
std::pair<int, int> chromaOf(const std::string &strFile, int iX, int iY)
{
    std::pair<int, int> out{-1, -1};
    AVFormatContext *pIn = nullptr;
    if (avformat_open_input(&pIn, strFile.c_str(), nullptr, nullptr) < 0) {
        return out;
    }
    const AVCodec *pCodec = avcodec_find_decoder(pIn->streams[0]->codecpar->codec_id);
    AVCodecContext *pCtx = avcodec_alloc_context3(pCodec);
    AVPacket *pPkt = av_packet_alloc();
    AVFrame *pFrame = av_frame_alloc();
    if (avcodec_parameters_to_context(pCtx, pIn->streams[0]->codecpar) >= 0 && avcodec_open2(pCtx, pCodec, nullptr) >= 0 &&
        av_read_frame(pIn, pPkt) >= 0 && avcodec_send_packet(pCtx, pPkt) >= 0 &&
        avcodec_receive_frame(pCtx, pFrame) >= 0) {
        const int iCx = iX / 2;  // 4:2:0
        const int iCy = iY / 2;
        out = {pFrame->data[1][iCy * pFrame->linesize[1] + iCx], pFrame->data[2][iCy * pFrame->linesize[2] + iCx]};
    }
    av_frame_free(&pFrame);
    av_packet_free(&pPkt);
    avcodec_free_context(&pCtx);
    avformat_close_input(&pIn);
    return out;
}

// A picture of one colour (limited-range BT.601), planar 4:2:0.
AVFrame *solid(int iY, int iU, int iV)
{
    AVFrame *pFrame = av_frame_alloc();
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = 64;
    pFrame->height = 48;
    av_frame_get_buffer(pFrame, 0);
    for (int y = 0; y < 48; ++y) {
        memset(pFrame->data[0] + y * pFrame->linesize[0], iY, 64);
    }
    for (int y = 0; y < 24; ++y) {
        memset(pFrame->data[1] + y * pFrame->linesize[1], iU, 32);
        memset(pFrame->data[2] + y * pFrame->linesize[2], iV, 32);
    }
    return pFrame;
}

}  // namespace

class PlayWindowTest : public DrawingTest {
protected:
    static void SetUpTestSuite()
    {
        s_pDir = new korval_test::TempDir();
        s_pRtsp = new RtspServer();
        // The recording: the eight bars, a black box moving along the bottom.
        s_strClip = s_pDir->file("bars.mp4");
        const std::string strMake =
            "ffmpeg -hide_banner -loglevel error -f lavfi -i \"pal100bars=size=320x240:rate=25[a];"
            "color=black:size=20x40:rate=25[b];[a][b]overlay=x='mod(n*8,300)':y=200\" -t " +
            std::to_string(kClipSeconds) + " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -y " + s_strClip;
        RtspOptions options;
        options.strUser = kLiveUser;
        options.strPassword = kLivePassword;
        if (system(strMake.c_str()) == 0) {
            options.strFile = s_strClip;
        } else {
            s_strClip.clear();
        }
        if (!s_pRtsp->start(*s_pDir, options)) {
            s_pRtsp->stop();
        }
        startX();
    }
    static void TearDownTestSuite() { DrawingTest::TearDownTestSuite(); }

    void SetUp() override
    {
        DrawingTest::SetUp();
        if (s_pRtsp != nullptr && s_pRtsp->port() != 0) {
            serveStreamUrl(rtspUrl("/bars"));
            devsim::installRecordUrl(m_device, rtspUrl("/file"));
        }
    }

    // A live view of the bars over TCP into the window.
    LPVOID liveInto(LPVOID lpUser, unsigned long ulWindow)
    {
        PreviewInfo st = preview(1);
        st.hPlayWnd = static_cast<UINT32>(ulWindow);
        return KORVAL_RealPlay(lpUser, &st, onPlayData, &m_data);
    }

    // A live view of the bars into a new 320x240 window, once the bars
    // show; null (the failure added) when it does not come.
    LPVOID liveBars(unsigned long &ulWindow)
    {
        LPVOID lpUser = login();
        if (lpUser == nullptr) {
            ADD_FAILURE() << "no login: " << KORVAL_GetLastError();
            return nullptr;
        }
        ulWindow = s_pX->window(0, 0, 320, 240, kBackground);
        LPVOID lpPlay = liveInto(lpUser, ulWindow);
        if (lpPlay == nullptr) {
            ADD_FAILURE() << "no live view: " << KORVAL_GetLastError();
        } else if (!showsBarsIn(ulWindow, kLiveBars)) {
            ADD_FAILURE() << "no bars: " << row(s_pX->grab(ulWindow));
        }
        return lpPlay;
    }

    // Waits until what the window shows passes the check.
    bool shows(unsigned long ulWindow, const std::function<bool(const XServer::Image &)> &check)
    {
        return eventually([&] { return check(s_pX->grab(ulWindow)); });
    }
    bool showsBarsIn(unsigned long ulWindow, const std::vector<Rgb> &bars)
    {
        return shows(ulWindow, [&](const XServer::Image &image) { return showsBars(image, bars); });
    }

    static std::string s_strClip;
    Calls m_data;
};

std::string PlayWindowTest::s_strClip;

#define PEERS_OR_SKIP()                              \
    if (!rtspOrSkip()) {                             \
        GTEST_SKIP() << s_pRtsp->skipReason();       \
    }                                                \
    if (!xOrSkip()) {                                \
        GTEST_SKIP() << s_pX->skipReason();          \
    }

TEST_F(PlayWindowTest, EachKindOfSessionDrawsItsPicturesIntoTheWindow)
{
    PEERS_OR_SKIP();
    if (s_strClip.empty()) {
        GTEST_SKIP() << "ffmpeg cannot make the recording";
    }
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr) << KORVAL_GetLastError();
    const std::string strHls = s_pDir->file("hls");
    HttpServer http;
    const bool bHls = system(("mkdir -p " + strHls + " && ffmpeg -hide_banner -loglevel error -i " + s_strClip +
                              " -c copy -f hls -hls_time 2 -hls_playlist_type vod -y " + strHls + "/index.m3u8")
                                 .c_str()) == 0 &&
                      http.start(*s_pDir, strHls);
    const std::string strPlaylist = http.url("/index.m3u8");
    struct Kind {
        const char *pszName;
        const std::vector<Rgb> &bars;
        std::function<LPVOID(unsigned long)> open;
        BOOL(KORVAL_STDCALL *stop)(LPVOID);
    } kinds[] = {
        {"live view", kLiveBars, [&](unsigned long w) { return liveInto(lpUser, w); }, &KORVAL_StopRealPlay},
        {"playback", kClipBars,
         [&](unsigned long w) {
             PlayBackCond st = rangeCond(asWindow(w));
             return KORVAL_PlayBackByTime(lpUser, &st);
         },
         &KORVAL_StopPlayBack},
        {"local file", kClipBars,
         [&](unsigned long w) {
             LPVOID lpPlay = KORVAL_OpenMediaFile(s_strClip.c_str());
             if (lpPlay != nullptr && !KORVAL_StartPlayMediaFile(lpPlay, asWindow(w))) {
                 KORVAL_StopPlayMediaFile(lpPlay);
                 return static_cast<LPVOID>(nullptr);
             }
             return lpPlay;
         },
         &KORVAL_StopPlayMediaFile},
        {"HLS playlist", kClipBars,
         [&](unsigned long w) {
             PlayBackCond st = rangeCond(asWindow(w));
             st.dwM3u8Flag = 1;
             st.tBeginTime = 0;
             return bHls ? KORVAL_PlayBackByUrl(nullptr, strPlaylist.c_str(), &st) : nullptr;
         },
         &KORVAL_StopPlayBack},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.pszName);
        const unsigned long ulWindow = s_pX->window(0, 0, 320, 240, kBackground);
        LPVOID lpPlay = kind.open(ulWindow);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        EXPECT_TRUE(showsBarsIn(ulWindow, kind.bars)) << row(s_pX->grab(ulWindow));
        ASSERT_TRUE(kind.stop(lpPlay));
        // The window stays the caller's: still there, with its own background.
        EXPECT_TRUE(s_pX->exists(ulWindow));
        EXPECT_TRUE(shows(ulWindow, [](const XServer::Image &i) { return everywhere(i, kBackgroundRgb); }))
            << row(s_pX->grab(ulWindow));
        s_pX->destroy(ulWindow);
    }
    // The live view's data callback ran while it drew.
    EXPECT_GT(m_data.calls(), 0u);
    EXPECT_EQ(liveSessions(), 0u);
}

TEST_F(PlayWindowTest, DigitalZoomShowsTheRegion)
{
    PEERS_OR_SKIP();
    unsigned long ulWindow = 0;
    LPVOID lpPlay = liveBars(ulWindow);
    ASSERT_NE(lpPlay, nullptr);
    // The bars are sevenths of the width, over the top two thirds.
    struct Zoom {
        const char *pszName;
        ZoomRect stRect;
        std::function<bool(const XServer::Image &)> check;
    } zooms[] = {
        {"the blue bar alone", {8800, 500, 9900, 6000}, [](const XServer::Image &i) { return everywhere(i, kBlue); }},
        {"the first two bars", {0, 0, 2857, 6000},
         [](const XServer::Image &i) { return showsBars(i, {kWhite, kYellow}); }},
        {"the right half of the bars", {5000, 0, 10000, 6000},
         [](const XServer::Image &i) {
             // Half of the green bar, then magenta, red and blue, each twice as wide.
             return showsBars(i, {kGreen, kMagenta, kMagenta, kRed, kRed, kBlue, kBlue});
         }},
    };
    for (const Zoom &z : zooms) {
        SCOPED_TRACE(z.pszName);
        ASSERT_TRUE(KORVAL_SetDigitalZoom(lpPlay, asWindow(ulWindow), &z.stRect)) << KORVAL_GetLastError();
        EXPECT_TRUE(shows(ulWindow, z.check)) << row(s_pX->grab(ulWindow));
    }
    // Ended: the whole picture again.
    ASSERT_TRUE(KORVAL_SetDigitalZoom(lpPlay, asWindow(ulWindow), nullptr));
    EXPECT_TRUE(showsBarsIn(ulWindow, kLiveBars)) << row(s_pX->grab(ulWindow));

    // Another window shows the zoomed region beside the play window, until
    // its zoom ends; then it is left with its own background.
    const unsigned long ulMagnifier = s_pX->window(400, 0, 160, 120, kBackground);
    const ZoomRect stRed = {7300, 500, 8300, 6000};
    ASSERT_TRUE(KORVAL_SetDigitalZoom(lpPlay, asWindow(ulMagnifier), &stRed));
    EXPECT_TRUE(shows(ulMagnifier, [](const XServer::Image &i) { return everywhere(i, kRed); }))
        << row(s_pX->grab(ulMagnifier));
    EXPECT_TRUE(showsBarsIn(ulWindow, kLiveBars));
    ASSERT_TRUE(KORVAL_SetDigitalZoom(lpPlay, asWindow(ulMagnifier), nullptr));
    EXPECT_TRUE(shows(ulMagnifier, [](const XServer::Image &i) { return everywhere(i, kBackgroundRgb); }));
    // A zoom into a window that does not exist is refused while the session draws.
    EXPECT_FALSE(KORVAL_SetDigitalZoom(lpPlay, asWindow(s_pX->unusedWindow()), &stRed));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::mapPlayerError(REZUVAZE_ERR_WINDOW));
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
}

TEST_F(PlayWindowTest, PictureFollowsTheWindowSizeAndTheRenderScale)
{
    PEERS_OR_SKIP();
    unsigned long ulWindow = 0;
    LPVOID lpPlay = liveBars(ulWindow);
    ASSERT_NE(lpPlay, nullptr);
    // Resized while playing: the bars fill the new size, the last one reaching the right edge.
    const int aiSizes[][2] = {{640, 480}, {200, 300}, {500, 120}};
    for (const auto &size : aiSizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        s_pX->resize(ulWindow, size[0], size[1]);
        EXPECT_TRUE(shows(ulWindow, [&](const XServer::Image &i) {
            return i.iWidth == size[0] && showsBars(i, kLiveBars) &&
                   near(i.at(i.iWidth - 3, i.iHeight / 3), kBlue, kTolerance) &&
                   near(i.at(2, 2), kWhite, kTolerance);
        })) << row(s_pX->grab(ulWindow));
    }
    // Keeping the picture's proportions in a wide window: black bars on
    // both sides, the picture (4:3) in the middle.
    s_pX->resize(ulWindow, 640, 240);
    ASSERT_TRUE(KORVAL_SetRenderScale(lpPlay, 1));
    EXPECT_TRUE(shows(ulWindow, [](const XServer::Image &i) {
        return i.iWidth == 640 && near(i.at(20, 120), kBlack, kTolerance) && near(i.at(620, 120), kBlack, kTolerance) &&
               showsBars(i, kLiveBars, 160, 480);
    })) << row(s_pX->grab(ulWindow));
    ASSERT_TRUE(KORVAL_SetRenderScale(lpPlay, 0));
    EXPECT_TRUE(shows(ulWindow, [](const XServer::Image &i) { return showsBars(i, kLiveBars); }))
        << row(s_pX->grab(ulWindow));
    EXPECT_FALSE(KORVAL_SetRenderScale(lpPlay, 2));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::mapPlayerError(REZUVAZE_ERR_PARAM));
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
}

TEST_F(PlayWindowTest, VideoEffectChangesWhatIsShownAndCaptured)
{
    PEERS_OR_SKIP();
    unsigned long ulWindow = 0;
    LPVOID lpPlay = liveBars(ulWindow);
    ASSERT_NE(lpPlay, nullptr);
    const double dNormal = s_pX->grab(ulWindow).brightness();
    struct Effect {
        const char *pszName;
        VideoEffectInfo stEffect;
        std::function<bool(const XServer::Image &)> check;
    } effects[] = {
        {"brighter", {255, 128, 128, 128, 5},
         [&](const XServer::Image &i) { return i.brightness() > dNormal + 40; }},
        {"darker", {0, 128, 128, 128, 5}, [&](const XServer::Image &i) { return i.brightness() < dNormal - 40; }},
        {"no colour", {128, 128, 0, 128, 5},
         [](const XServer::Image &i) {
             const Rgb c = i.at(i.iWidth * 3 / 14, i.iHeight / 3);  // the yellow bar, grey now
             return std::abs(c.r - c.b) < 24 && std::abs(c.g - c.b) < 24;
         }},
        {"neutral again", {128, 128, 128, 128, 5}, [](const XServer::Image &i) { return showsBars(i, kLiveBars); }},
    };
    const std::string strShot = m_dir.file("shot.jpg");
    for (const Effect &e : effects) {
        SCOPED_TRACE(e.pszName);
        ASSERT_TRUE(KORVAL_SetVideoEffect(lpPlay, &e.stEffect));
        EXPECT_TRUE(shows(ulWindow, e.check)) << row(s_pX->grab(ulWindow));
        if (e.stEffect.dwAdjust3 == 0) {
            // The capture takes the picture as shown: the yellow bar grey.
            ASSERT_TRUE(KORVAL_CapturePicture(lpPlay, strShot.c_str(), 0)) << KORVAL_GetLastError();
            const std::pair<int, int> uv = chromaOf(strShot, 320 * 3 / 14, 80);
            EXPECT_NEAR(uv.first, 128, 12);
            EXPECT_NEAR(uv.second, 128, 12);
        }
    }
    ASSERT_TRUE(KORVAL_CapturePicture(lpPlay, strShot.c_str(), 0));
    const std::pair<int, int> uv = chromaOf(strShot, 320 * 3 / 14, 80);
    EXPECT_LT(uv.first, 64);  // yellow: little blue
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
}

TEST_F(PlayWindowTest, PauseHoldsThePictureAndStopClearsIt)
{
    PEERS_OR_SKIP();
    if (s_strClip.empty()) {
        GTEST_SKIP() << "ffmpeg cannot make the recording";
    }
    LPVOID lpUser = login(101);
    ASSERT_NE(lpUser, nullptr) << KORVAL_GetLastError();
    const unsigned long ulWindow = s_pX->window(0, 0, 320, 240, kBackground);
    PlayBackCond st = rangeCond(asWindow(ulWindow));
    LPVOID lpPlay = KORVAL_PlayBackByTime(lpUser, &st);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(showsBarsIn(ulWindow, kClipBars)) << row(s_pX->grab(ulWindow));
    // The moving box at the bottom: what the window shows changes while it plays.
    auto bottom = [&] {
        XServer::Image image = s_pX->grab(ulWindow);
        return std::vector<uint32_t>(image.pixels.end() - 320 * 30, image.pixels.end());
    };
    EXPECT_TRUE(eventually([&] {
        const std::vector<uint32_t> before = bottom();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return bottom() != before;
    }));
    ASSERT_TRUE(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_PAUSE, nullptr));
    ASSERT_TRUE(settles(bottom, 500));
    const std::vector<uint32_t> paused = bottom();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(bottom(), paused);
    // Covered and uncovered while paused: the picture comes back.
    const unsigned long ulCover = s_pX->window(0, 0, 320, 240, 0x0000FF);
    s_pX->destroy(ulCover);
    EXPECT_TRUE(showsBarsIn(ulWindow, kClipBars));
    ASSERT_TRUE(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_RESUME, nullptr));
    EXPECT_TRUE(eventually([&] { return bottom() != paused; }));
    ASSERT_TRUE(KORVAL_StopPlayBack(lpPlay));
    EXPECT_TRUE(shows(ulWindow, [](const XServer::Image &i) { return everywhere(i, kBackgroundRgb); }));
}

TEST_F(PlayWindowTest, PlayWithoutAWindowOrADisplayFails)
{
    PEERS_OR_SKIP();
    LPVOID lpUser = login();
    ASSERT_NE(lpUser, nullptr) << KORVAL_GetLastError();
    const std::string strDisplay = s_pX->name();
    const unsigned long ulWindow = s_pX->window(0, 0, 320, 240, kBackground);
    struct Case {
        const char *pszName;
        unsigned long ulWindow;
        const char *pszDisplay;  // null: DISPLAY unset
        uint32_t udwError;
    } cases[] = {
        {"a window that does not exist", s_pX->unusedWindow(), strDisplay.c_str(), REZUVAZE_ERR_WINDOW},
        {"no display", ulWindow, nullptr, REZUVAZE_ERR_NO_DISPLAY},
        {"a display nobody serves", ulWindow, ":32767", REZUVAZE_ERR_NO_DISPLAY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        // Nothing is drawn here, so the library holds no connection and
        // opens the display DISPLAY names at the next play.
        if (c.pszDisplay != nullptr) {
            setenv("DISPLAY", c.pszDisplay, 1);
        } else {
            unsetenv("DISPLAY");
        }
        EXPECT_EQ(liveInto(lpUser, c.ulWindow), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::mapPlayerError(c.udwError));
        EXPECT_EQ(liveSessions(), 0u);
        EXPECT_NE(logText().find("REZuvaze Start play fail, retcode : " + std::to_string(c.udwError)),
                  std::string::npos);
    }
    setenv("DISPLAY", strDisplay.c_str(), 1);
    // Without a window a live view draws nothing and delivers its data.
    LPVOID lpPlay = liveInto(lpUser, 0);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(eventually([&] { return m_data.calls() > 5; }));
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    // A local file into a window that does not exist: refused, its port given back.
    if (!s_strClip.empty()) {
        LPVOID lpFile = KORVAL_OpenMediaFile(s_strClip.c_str());
        ASSERT_NE(lpFile, nullptr);
        EXPECT_FALSE(KORVAL_StartPlayMediaFile(lpFile, asWindow(s_pX->unusedWindow())));
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::mapPlayerError(REZUVAZE_ERR_WINDOW));
        EXPECT_TRUE(KORVAL_StopPlayMediaFile(lpFile));
    }
}

TEST_F(PlayWindowTest, AWindowThatGoesAwayEndsOnlyItsDrawing)
{
    PEERS_OR_SKIP();
    const int iErrors = XServer::errorsSeen();
    unsigned long ulWindow = 0;
    LPVOID lpPlay = liveBars(ulWindow);
    ASSERT_NE(lpPlay, nullptr);
    // The caller destroys its window while the session draws: the session
    // plays on, the drawing ends with one log line, and the library's X
    // errors never reach the caller's error handler, which still gets its own.
    s_pX->destroy(ulWindow);
    const uint32_t udwCalls = m_data.calls();
    EXPECT_TRUE(eventually([&] { return m_data.calls() > udwCalls + 25; }));
    const std::string strLine = "stops drawing into window";
    const std::string strLog = logText();
    ASSERT_NE(strLog.find(strLine), std::string::npos);
    EXPECT_EQ(strLog.find(strLine), strLog.rfind(strLine));
    EXPECT_EQ(XServer::errorsSeen(), iErrors);
    s_pX->provokeError();
    EXPECT_EQ(XServer::errorsSeen(), iErrors + 1);
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
}

TEST_F(PlayWindowTest, AnXServerThatCrashesEndsOnlyTheDrawing)
{
#if defined(__SANITIZE_THREAD__)
    // Xlib (1.8.4) unlocks a connection's lock twice on its way back from a
    // broken connection, which ThreadSanitizer reports as an error of its own.
    GTEST_SKIP() << "Xlib's recovery from a broken connection trips ThreadSanitizer";
#endif
    PEERS_OR_SKIP();
    LPVOID lpUser = login();
    ASSERT_NE(lpUser, nullptr) << KORVAL_GetLastError();
    // The X server crashes under a drawing session: the process and the
    // session live on.
    const int iDisplay = s_pX->number();
    const unsigned long ulWindow = s_pX->window(0, 0, 320, 240, kBackground);
    LPVOID lpPlay = liveInto(lpUser, ulWindow);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(showsBarsIn(ulWindow, kLiveBars));
    s_pX->crash();
    EXPECT_TRUE(eventually([&] { return logText().find("Lost the connection to X display") != std::string::npos; }));
    EXPECT_NE(logText().find("the connection to the X server was lost"), std::string::npos);
    const uint32_t udwBefore = m_data.calls();
    EXPECT_TRUE(eventually([&] { return m_data.calls() > udwBefore + 25; }));
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    // The server back: the next session draws again on a new connection.
    ASSERT_TRUE(s_pX->start(iDisplay));
    const unsigned long ulAgain = s_pX->window(0, 0, 320, 240, kBackground);
    lpPlay = liveInto(lpUser, ulAgain);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(showsBarsIn(ulAgain, kLiveBars)) << row(s_pX->grab(ulAgain));
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
}

// Pictures handed over at once, half a second apart in the stream: with a
// picture fluency the display shows each in turn at its time; without one
// the newest takes the window at once.
TEST_F(PlayWindowTest, PictureFluencyShowsPicturesAtTheirTimes)
{
    if (!xOrSkip()) {
        GTEST_SKIP() << s_pX->skipReason();
    }
    AVFrame *apPictures[3] = {solid(81, 90, 240), solid(145, 54, 34), solid(41, 240, 110)};  // red, green, blue
    struct Case {
        uint32_t udwFluency;
        std::vector<Rgb> seen;  // the colours the window takes in turn, up to blue
    } cases[] = {
        {3, {kRed, kGreen, kBlue}},
        {0, {kBlue}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.udwFluency);
        const unsigned long ulWindow = s_pX->window(0, 0, 160, 120, kBackground);
        std::shared_ptr<kv_player::PortView> pView = std::make_shared<kv_player::PortView>(1);
        pView->setFluency(c.udwFluency);
        ASSERT_EQ(pView->play(ulWindow), static_cast<uint32_t>(REZUVAZE_OK));
        for (int i = 0; i < 3; ++i) {
            pView->show(apPictures[i], i * 500, 1.0);
        }
        std::vector<Rgb> seen;
        eventually([&] {
            const Rgb now = s_pX->grab(ulWindow).at(80, 60);
            if (!near(now, kBackgroundRgb, 8) && (seen.empty() || !near(now, seen.back(), kTolerance))) {
                seen.push_back(now);
            }
            return !seen.empty() && near(seen.back(), kBlue, kTolerance);
        }, 10);
        std::string strSeen;
        for (const Rgb &colour : seen) {
            strSeen += text(colour) + " ";
        }
        if (c.udwFluency == 0) {
            ASSERT_FALSE(seen.empty());
            EXPECT_TRUE(near(seen.back(), kBlue, kTolerance)) << strSeen;
        } else {
            ASSERT_EQ(seen.size(), c.seen.size()) << strSeen;
            for (size_t i = 0; i < seen.size(); ++i) {
                EXPECT_TRUE(near(seen[i], c.seen[i], kTolerance)) << strSeen;
            }
        }
        pView->stop();
        s_pX->destroy(ulWindow);
    }
    for (AVFrame *pPicture : apPictures) {
        av_frame_free(&pPicture);
    }
}

}  // namespace media_test
