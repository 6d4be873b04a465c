// The media callbacks: the public records the bridges build from the
// player's records, and the callback exports on a live view (installing,
// removing, the shared decode-video registration, refusals).
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "common/bp/mem_management.h"
#include "media/live_fixture.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "src/media/media_callbacks.h"

namespace media_test {

namespace {

using namespace ns_Velkit;

// What the last call of each kind handed over.
struct Captured {
    void *lpHandle = nullptr;
    void *lpUser = nullptr;
    uint32_t audwWords[3] = {};  // pass-through words
    const UCHAR *pBuffer = nullptr;
    ParseVideoData stParseVideo = {};
    DecodeVideoData stDecode = {};
    DecodeVideoDataV30 stDecodeV30 = {};
    ParseAudioData stParseAudio = {};
    DecodeAudioData stDecodeAudio = {};
    uint32_t udwCalls = 0;
};
Captured g_seen;

void KORVAL_STDCALL capturePlayData(LPVOID h, UINT32 udwType, const UCHAR *pBuffer, UINT32 udwSize, LPVOID u)
{
    g_seen = Captured();
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.audwWords[0] = udwType;
    g_seen.audwWords[1] = udwSize;
    g_seen.pBuffer = pBuffer;
    ++g_seen.udwCalls;
}
void KORVAL_STDCALL captureParseVideo(LPVOID h, ParseVideoData *p, LPVOID u)
{
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.stParseVideo = *p;
    ++g_seen.udwCalls;
}
void KORVAL_STDCALL captureDecode(LPVOID h, DecodeVideoData *p, LPVOID u)
{
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.stDecode = *p;
    ++g_seen.udwCalls;
}
void KORVAL_STDCALL captureDecodeV30(LPVOID h, DecodeVideoDataV30 *p, LPVOID u)
{
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.stDecodeV30 = *p;
    ++g_seen.udwCalls;
}
void KORVAL_STDCALL captureParseAudio(LPVOID h, ParseAudioData *p, LPVOID u)
{
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.stParseAudio = *p;
    ++g_seen.udwCalls;
}
void KORVAL_STDCALL captureDecodeAudio(LPVOID h, DecodeAudioData *p, LPVOID u)
{
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.stDecodeAudio = *p;
    ++g_seen.udwCalls;
}
void KORVAL_STDCALL captureDisplay(LPVOID h, UINT32 udwTime, LPVOID u)
{
    g_seen.lpHandle = h;
    g_seen.lpUser = u;
    g_seen.audwWords[0] = udwTime;
    ++g_seen.udwCalls;
}

template <typename Fn>
MediaCallBackFn fn(Fn pfn)
{
    return reinterpret_cast<MediaCallBackFn>(pfn);
}

const uint8_t kBytes[4] = {1, 2, 3, 4};

class Bridges : public ::testing::Test {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_dir);
        ASSERT_EQ(KORVAL_Init(), TRUE);
        m_pMedia = KV_NEW(CNetMedia);
        ASSERT_NE(m_pMedia, nullptr);
        ASSERT_EQ(m_pMedia->allocPort(), 0);
        g_seen = Captured();
    }
    void TearDown() override
    {
        if (m_pMedia != nullptr) {
            m_pMedia->freePort();
            m_pMedia->ReleaseRef();
        }
        KORVAL_Cleanup();
        LOG_ResetForTesting();
    }
    korval_test::TempDir m_dir;
    CNetMedia *m_pMedia = nullptr;
    int m_iUser = 0;
};

TEST_F(Bridges, ParseVideoRecordAndEncodingConversion)
{
    ASSERT_EQ(m_pMedia->setPlayParseCB(fn(captureParseVideo), 1, &m_iUser), 0);
    const struct {
        uint32_t udwPlayer;
        uint32_t udwLibrary;
    } encodings[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 2}, {7, 7}};
    for (const auto &e : encodings) {
        SCOPED_TRACE(e.udwPlayer);
        const REZuvaze_ParseVideoInfo stPlayer = {kBytes, 11, 1, e.udwPlayer, 21, 22, 23, 24, 25, 0xEE};
        PLAYER_ParseVideoDataCB(m_pMedia->getPlayerPort(), &stPlayer, m_pMedia, 0);
        const ParseVideoData &st = g_seen.stParseVideo;
        EXPECT_EQ(g_seen.lpHandle, m_pMedia);
        EXPECT_EQ(g_seen.lpUser, &m_iUser);
        EXPECT_EQ(st.pBuffer, kBytes);
        EXPECT_EQ(st.udwBufSize, 11u);
        EXPECT_EQ(st.udwFrameType, 1u);
        EXPECT_EQ(st.udwEncodeType, e.udwLibrary);
        EXPECT_EQ(st.udwWidth, 21u);
        EXPECT_EQ(st.udwHeight, 22u);
        EXPECT_EQ(st.udwFrameRate, 23u);
        EXPECT_EQ(st.udwTimeStamp, 24u);
        EXPECT_EQ(st.udwFrameNum, 25u);
        EXPECT_EQ(st.udwReserved, 0u);
    }
}

TEST_F(Bridges, DecodedPictureRecordsOfBothForms)
{
    REZuvaze_DecodeVideoInfo stPlayer;
    uint8_t abY[1] = {}, abU[1] = {}, abV[1] = {};
    stPlayer.pY = abY;
    stPlayer.pU = abU;
    stPlayer.pV = abV;
    uint32_t *pWords = &stPlayer.udwStrideY;  // the fifteen words after the planes: 31, 32, ...
    for (uint32_t i = 0; i < 15; ++i) {
        pWords[i] = 31 + i;
    }
    int iUserA = 0;
    ASSERT_EQ(m_pMedia->setPlayDecodeVideoCB(fn(captureDecode), 1, &iUserA), 0);
    PLAYER_DecodeVideoDataCB(m_pMedia->getPlayerPort(), &stPlayer, m_pMedia, 0);
    const DecodeVideoData &st = g_seen.stDecode;
    EXPECT_EQ(g_seen.lpUser, &iUserA);
    EXPECT_EQ(st.pY, abY);
    EXPECT_EQ(st.pU, abU);
    EXPECT_EQ(st.pV, abV);
    EXPECT_EQ(st.udwStrideY, 31u);
    EXPECT_EQ(st.udwTimeStamp, 37u);
    EXPECT_EQ(st.audwReserved[0], 0u);  // whatever the player held there
    EXPECT_EQ(st.audwReserved[1], 0u);
    EXPECT_EQ(st.udwFrameNum, 40u);
    EXPECT_EQ(st.udwFrameRate, 41u);

    // The V30 setter writes the shared user data: both forms get it.
    ASSERT_EQ(m_pMedia->setPlayDecodeVideoCB_V30(fn(captureDecodeV30), 1, &m_iUser), 0);
    std::memset(&g_seen.stDecodeV30, 0x5A, sizeof(g_seen.stDecodeV30));
    g_seen.udwCalls = 0;
    PLAYER_DecodeVideoDataCB(m_pMedia->getPlayerPort(), &stPlayer, m_pMedia, 0);
    EXPECT_EQ(g_seen.udwCalls, 2u);  // decode, then V30
    EXPECT_EQ(g_seen.lpUser, &m_iUser);
    const DecodeVideoDataV30 &v30 = g_seen.stDecodeV30;
    EXPECT_EQ(v30.pY, abY);
    EXPECT_EQ(v30.udwTimeStamp, 37u);
    EXPECT_EQ(v30.udwReserved0, 0u);
    EXPECT_EQ(v30.udwEncodeType, 39u);
    EXPECT_EQ(v30.udwFrameNum, 40u);
    EXPECT_EQ(v30.udwKeyFrame, 43u);
    EXPECT_EQ(v30.audwReserved1[1], 45u);
    for (uint32_t word : v30.audwReserved2) {
        EXPECT_EQ(word, 0u);
    }
}

TEST_F(Bridges, AudioDataAndDisplayRecords)
{
    int iAudio = 0;
    ASSERT_EQ(m_pMedia->setPlayParseAudioCB(fn(captureParseAudio), 1, &iAudio), 0);
    const REZuvaze_ParseAudioInfo stParse = {kBytes, 51, 2, 8000, 1, 55, 0xAA, 0xBB};
    PLAYER_ParseAudioDataCB(1, &stParse, m_pMedia, 0);
    EXPECT_EQ(g_seen.lpUser, &iAudio);
    EXPECT_EQ(g_seen.stParseAudio.pBuffer, kBytes);
    EXPECT_EQ(g_seen.stParseAudio.udwEncodeType, 2u);
    EXPECT_EQ(g_seen.stParseAudio.udwSampleRate, 8000u);
    EXPECT_EQ(g_seen.stParseAudio.udwTimeStamp, 55u);
    EXPECT_EQ(g_seen.stParseAudio.audwReserved[0], 0u);
    EXPECT_EQ(g_seen.stParseAudio.audwReserved[1], 0u);

    ASSERT_EQ(m_pMedia->setPlayDecodeAudioCB(fn(captureDecodeAudio), 1, &m_iUser), 0);
    const REZuvaze_DecodeAudioInfo stDecode = {kBytes, 61, 16000};
    PLAYER_DecodeAudioDataCB(1, &stDecode, m_pMedia, 0);
    EXPECT_EQ(g_seen.stDecodeAudio.udwBufSize, 61u);
    EXPECT_EQ(g_seen.stDecodeAudio.udwSampleRate, 16000u);

    ASSERT_EQ(m_pMedia->setPlayDataCB(fn(capturePlayData), 1, &m_iUser), 0);
    PLAYER_PlayDataCB(1, 2, kBytes, 4, m_pMedia, 99);
    EXPECT_EQ(g_seen.lpHandle, m_pMedia);
    EXPECT_EQ(g_seen.audwWords[0], 2u);
    EXPECT_EQ(g_seen.audwWords[1], 4u);
    EXPECT_EQ(g_seen.pBuffer, kBytes);

    ASSERT_EQ(m_pMedia->setDisplayCB(fn(captureDisplay), &m_iUser), 0);
    PLAYER_DisplayCB(1, 1234, m_pMedia, 0);
    EXPECT_EQ(g_seen.audwWords[0], 1234u);

    // No session, or no function of the kind: nothing is called.
    g_seen.udwCalls = 0;
    PLAYER_DisplayCB(1, 1, nullptr, 0);
    PLAYER_PlayDataCB(1, 2, kBytes, 4, nullptr, 0);
    ASSERT_EQ(m_pMedia->setPlayDataCB(nullptr, 1, nullptr), 0);
    PLAYER_PlayDataCB(1, 2, kBytes, 4, m_pMedia, 0);
    EXPECT_EQ(g_seen.udwCalls, 0u);
    EXPECT_EQ(m_pMedia->callBack(kCbPlayData).pfn, nullptr);
}

TEST_F(Bridges, FeaturesThePlayerLacksKeepThePairAsItWas)
{
    // Analysis data and callback modes: the player's "not supported".
    EXPECT_EQ(m_pMedia->SetPlayIvaDataCB(fn(captureDisplay), &m_iUser), 1007);
    EXPECT_EQ(m_pMedia->setVideoCallbackMode(3), 1007);
    EXPECT_EQ(m_pMedia->callBack(kCbIva).pfn, nullptr);
    // A session whose port was given back registers nothing.
    m_pMedia->freePort();
    EXPECT_EQ(m_pMedia->setPlayParseCB(fn(captureParseVideo), 1, &m_iUser), 1003);
    EXPECT_EQ(m_pMedia->callBack(kCbParseVideo).pfn, nullptr);
    const std::string strLog = korval_test::readFile(LOG_CurrentPathForTesting());
    EXPECT_NE(strLog.find("setPlayParseCB open fail, retcode : 3, REZuvaze port : 0"), std::string::npos);
    PLAYER_IVADataCB(1, 1, 2, 3, 4, 5, 6, nullptr, 0);
}

// ---------------------------------------------------------------- the exports

std::atomic<uint32_t> g_udwDecodes{0};
std::atomic<uint32_t> g_udwV30s{0};
std::atomic<void *> g_lpDecodeUser{nullptr};
std::atomic<void *> g_lpV30User{nullptr};

void KORVAL_STDCALL countDecode(LPVOID, DecodeVideoData *, LPVOID u)
{
    g_lpDecodeUser = u;
    ++g_udwDecodes;
}
void KORVAL_STDCALL countV30(LPVOID, DecodeVideoDataV30 *, LPVOID u)
{
    g_lpV30User = u;
    ++g_udwV30s;
}

// Whether a counter stays where it is for a while.
bool stays(const std::atomic<uint32_t> &counter)
{
    const uint32_t udwBefore = counter.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return counter.load() == udwBefore;
}

TEST_F(DrawingTest, CallbackExportsOnALiveView)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    if (!xOrSkip()) {
        GTEST_SKIP() << s_pX->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Calls data;
    Calls display;
    PreviewInfo st = preview(1);
    // The display callback comes with each picture drawn into the window.
    st.hPlayWnd = static_cast<UINT32>(s_pX->window(0, 0, 320, 240, 0));
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_SetPlayDisplayCB(lpPlay, onDisplay, &display));
    EXPECT_TRUE(eventually([&] { return display.calls() >= 5; }));
    EXPECT_EQ(display.lpHandle.load(), lpPlay);

    // Decode, then V30 with other user data: both run with the V30's.
    int iUserA = 0;
    int iUserB = 0;
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, countDecode, 1, &iUserA));
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB_V30(lpPlay, countV30, 1, &iUserB));
    const uint32_t udwDecodes = g_udwDecodes.load();
    EXPECT_TRUE(eventually([&] { return g_udwV30s.load() >= 5 && g_udwDecodes.load() >= udwDecodes + 5; }));
    EXPECT_EQ(g_lpDecodeUser.load(), &iUserB);
    EXPECT_EQ(g_lpV30User.load(), &iUserB);
    // Removing the decode callback stops both until one is installed again
    // (a call under way as the setter returns still ends).
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, nullptr, 1, nullptr));
    EXPECT_TRUE(settles([] { return g_udwV30s.load(); }));
    EXPECT_TRUE(stays(g_udwV30s));
    EXPECT_TRUE(stays(g_udwDecodes));
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB_V30(lpPlay, countV30, 1, &iUserA));
    const uint32_t udwV30s = g_udwV30s.load();
    EXPECT_TRUE(eventually([&] { return g_udwV30s.load() >= udwV30s + 5; }));
    EXPECT_TRUE(stays(g_udwDecodes));
    // A null play-data callback switches it off.
    ASSERT_TRUE(KORVAL_SetPlayDataCallBack(lpPlay, nullptr, 1, nullptr));
    EXPECT_TRUE(settles([&] { return data.calls(); }));
    EXPECT_TRUE(stays(data.udwCalls));

    // Refused by the player: its code + 1000; the log names the export's text.
    EXPECT_FALSE(KORVAL_SetPlayIvaDataCB(lpPlay, nullptr, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), 1007u);
    EXPECT_FALSE(KORVAL_SetVideoCallBackMode(lpPlay, 2));
    EXPECT_EQ(KORVAL_GetLastError(), 1007u);
    const std::string strLog = logText();
    EXPECT_NE(strLog.find("KORVAL_SetPlayIvaDataCB fail, retcode : 1007"), std::string::npos);
    EXPECT_NE(strLog.find("Set video call back fail, retcode : 1007"), std::string::npos);
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));

    // Every callback export on a stopped handle: 2003 and nothing installed;
    // on a null handle 102.
    const std::function<BOOL(LPVOID)> exports[] = {
        [](LPVOID h) { return KORVAL_SetPlayDataCallBack(h, onPlayData, 1, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayParseCB(h, onParseVideo, 1, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayDecodeVideoCB(h, onDecodeVideo, 1, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayDecodeVideoCB_V30(h, onDecodeVideoV30, 1, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayParseAudioCB(h, onParseAudio, 1, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayDecodeAudioCB(h, onDecodeAudio, 1, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayDisplayCB(h, onDisplay, nullptr); },
        [](LPVOID h) { return KORVAL_SetPlayIvaDataCB(h, nullptr, nullptr); },
        [](LPVOID h) { return KORVAL_SetVideoCallBackMode(h, 1); },
    };
    for (size_t i = 0; i < sizeof(exports) / sizeof(exports[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(exports[i](lpPlay));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
        EXPECT_FALSE(exports[i](nullptr));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    }
    const std::string strAfter = logText();
    EXPECT_NE(strAfter.find("Not  find the play handle : "), std::string::npos);
    EXPECT_NE(strAfter.find("KORVAL_SetPlayIvaDataCB. Not find the play handle : "), std::string::npos);
    EXPECT_NE(strAfter.find("Invalid param, lpPlayHandle : "), std::string::npos);
}

}  // namespace

}  // namespace media_test
