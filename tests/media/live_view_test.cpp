// Live view end to end: a session logged in to devsim, whose stream URL
// points at the GStreamer RTSP server, played over UDP and TCP into the
// user's callbacks; stopping ends every callback and thread; the failures
// of the exports and what they leave behind.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/velkit_func.h"
#include "media/live_fixture.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "support/json_text.h"

namespace media_test {

namespace {

// Whether a counter stays where it is for a while.
bool stays(const std::atomic<uint32_t> &counter)
{
    const uint32_t udwBefore = counter.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return counter.load() == udwBefore;
}

class LiveLink : public LiveViewTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(LiveLink, DataAndDecodedPicturesUntilTheStop)
{
    const uint32_t udwLink = GetParam();
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    if (udwLink == 0 && !networkIsolated()) {
        GTEST_SKIP() << "UDP needs a network namespace of its own (FFmpeg binds RTP on every address)";
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    const size_t threads = taskCount();

    Calls data;
    Calls pictures;
    pictures.udwPauseMs = 2;  // so that the stop meets a call in progress
    PreviewInfo st = preview(udwLink);
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, onDecodeVideo, 1, &pictures));
    EXPECT_TRUE(eventually([&] { return pictures.calls() >= 10 && data.calls() >= 10; }))
        << pictures.calls() << " pictures, " << data.calls() << " data blocks";
    EXPECT_EQ(pictures.udwWidth.load(), 320u);
    EXPECT_EQ(pictures.udwHeight.load(), 240u);
    EXPECT_EQ(pictures.lpHandle.load(), lpPlay);
    EXPECT_EQ(data.lpHandle.load(), lpPlay);
    EXPECT_EQ(data.lpUser.load(), &data);
    EXPECT_GT(data.ullBytes.load(), 1000u);

    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_EQ(pictures.iInside.load(), 0);
    EXPECT_EQ(data.iInside.load(), 0);
    const uint32_t udwPictures = pictures.calls();
    const uint32_t udwData = data.calls();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(pictures.calls(), udwPictures);
    EXPECT_EQ(data.calls(), udwData);
    EXPECT_TRUE(eventually([&] { return taskCount() <= threads; })) << taskCount() << " threads, " << threads;
    EXPECT_EQ(liveSessions(), 0u);

    EXPECT_FALSE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    const std::string strLog = logText();
    EXPECT_NE(strLog.find("Not find the play handle : "), std::string::npos);
    EXPECT_EQ(strLog.find(kLivePassword), std::string::npos);
    EXPECT_EQ(strLog.find("Pass%3Aw%40rd1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Link, LiveLink, ::testing::Values(0u, 1u),
                         [](const ::testing::TestParamInfo<uint32_t> &info) {
                             return info.param == 0 ? std::string("Udp") : std::string("Tcp");
                         });

// StreamDataCBInfo's one user data serves its video and its audio callback.
struct StreamCalls {
    Calls video;
    Calls audio;
};

void KORVAL_STDCALL streamParseVideo(LPVOID h, ParseVideoData *p, LPVOID u)
{
    onParseVideo(h, p, &static_cast<StreamCalls *>(u)->video);
}
void KORVAL_STDCALL streamDecodeVideo(LPVOID h, DecodeVideoData *p, LPVOID u)
{
    onDecodeVideo(h, p, &static_cast<StreamCalls *>(u)->video);
}
void KORVAL_STDCALL streamDecodeVideoV30(LPVOID h, DecodeVideoDataV30 *p, LPVOID u)
{
    onDecodeVideoV30(h, p, &static_cast<StreamCalls *>(u)->video);
}
void KORVAL_STDCALL streamParseAudio(LPVOID h, ParseAudioData *p, LPVOID u)
{
    onParseAudio(h, p, &static_cast<StreamCalls *>(u)->audio);
}
void KORVAL_STDCALL streamDecodeAudio(LPVOID h, DecodeAudioData *p, LPVOID u)
{
    onDecodeAudio(h, p, &static_cast<StreamCalls *>(u)->audio);
}

using AnyCallBack = void (*)();

template <typename Fn>
AnyCallBack anyCallBack(Fn pfn)
{
    return reinterpret_cast<AnyCallBack>(pfn);
}

// The callbacks that StreamDataCBInfo asks for, and no others.
TEST_F(LiveViewTest, StreamDataCallBackTypes)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    const struct {
        UINT32 dwCBType;
        AnyCallBack video;
        AnyCallBack audio;
        uint32_t udwVideoEncode;  // of the parse callback (H.264) or the V30 record
        bool bPictures;
        bool bAudio;
        uint32_t udwAudioEncode;  // of the parse callback (G.711 A-law)
    } cases[] = {
        {1, anyCallBack(streamParseVideo), anyCallBack(streamParseAudio), 0, false, true, 2},
        {2, anyCallBack(streamDecodeVideo), anyCallBack(streamDecodeAudio), 0xFFFFFFFF, true, true, 0xFFFFFFFF},
        {3, anyCallBack(streamDecodeVideoV30), anyCallBack(streamDecodeAudio), 0, true, false, 0xFFFFFFFF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("dwCBType " + std::to_string(c.dwCBType));
        StreamCalls calls;
        const StreamDataCBInfo stInfo = {0, c.dwCBType, c.video, c.audio, &calls};
        PreviewInfo st = preview(1);
        LPVOID lpPlay = KORVAL_RealPlay_V30(lpUserID, &st, &stInfo);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        EXPECT_TRUE(eventually([&] { return calls.video.calls() >= 10 && (!c.bAudio || calls.audio.calls() >= 3); }))
            << calls.video.calls() << " video, " << calls.audio.calls() << " audio";
        ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
        EXPECT_EQ(calls.video.lpHandle.load(), lpPlay);
        EXPECT_EQ(calls.video.udwEncodeType.load(), c.udwVideoEncode);
        EXPECT_EQ(calls.video.udwWidth.load(), c.bPictures ? 320u : 0u);
        EXPECT_EQ(calls.audio.calls() > 0, c.bAudio);
        EXPECT_EQ(calls.audio.udwEncodeType.load(), c.udwAudioEncode);
    }
}

// A device address naming "straight" is played over UDP whatever the
// caller asked, and the caller's record says so.
TEST_F(LiveViewTest, StraightAddressGoesOverUdp)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    if (!networkIsolated()) {
        GTEST_SKIP() << "UDP needs a network namespace of its own (FFmpeg binds RTP on every address)";
    }
    serveStreamUrl(rtspUrl("/straight"));
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Calls data;
    PreviewInfo st = preview(1);
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(st.dwLinkMode, 0u);
    EXPECT_TRUE(eventually([&] { return data.calls() >= 5; }));
    auto *pMedia = static_cast<ns_Velkit::CNetMedia *>(lpPlay);
    EXPECT_EQ(pMedia->getInputMode(), 0u);  // the player's net stream receives it
    EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
}

// Where the credentials of the RTSP address come from: the login when the
// device gives none, the caller's (scrambled, unless the device's reply
// carried them RSA-sealed) for the V30 form.
TEST_F(LiveViewTest, CredentialsOfTheStreamAddress)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    char szUser[ns_Velkit::kScrambledTextSize] = {};
    char szPassword[ns_Velkit::kScrambledTextSize] = {};
    ns_Velkit::CCommonFunc::scramblePasswd(kLiveUser, szUser);
    ns_Velkit::CCommonFunc::scramblePasswd(kLivePassword, szPassword);
    const std::string strUrl = rtspUrl();
    const struct {
        const char *name;
        uint32_t udwSealedFlag;
        const char *pszUser;
        const char *pszPassword;
        bool bPlays;
    } cases[] = {
        {"scrambled, flag clear", 0, szUser, szPassword, true},
        {"plain, flag set", 1, kLiveUser, kLivePassword, true},
        {"plain, flag clear", 0, kLiveUser, kLivePassword, false},
        {"none: the login's", 0, nullptr, nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ns_Velkit::s_pSingleObj->m_bRSAStreamUrlFailed.store(c.udwSealedFlag);
        Calls data;
        PreviewInfo st = preview(1);
        LPVOID lpPlay = KORVAL_FastRealPlayByUrl_V30(lpUserID, strUrl.c_str(), c.pszUser, c.pszPassword, &st,
                                                     onPlayData, &data);
        if (!c.bPlays) {
            EXPECT_EQ(lpPlay, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), 2014u);  // the server refused the credentials
            continue;
        }
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        EXPECT_TRUE(eventually([&] { return data.calls() >= 3; }));
        EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
    }
    Calls data;
    PreviewInfo st = preview(1);
    for (auto *play : {&KORVAL_RealPlayByUrl, &KORVAL_FastRealPlayByUrl}) {
        LPVOID lpPlay = play(lpUserID, strUrl.c_str(), &st, onPlayData, &data);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
    }
    EXPECT_EQ(logText().find(kLivePassword), std::string::npos);
}

// Failures: the code each leaves, and nothing of the attempt registered.
TEST_F(LiveViewTest, RefusedLiveViews)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    PreviewInfo stTcp = preview(1);
    PreviewInfo stBadLink = preview(2);
    const StreamDataCBInfo stInfo = {1, 2, nullptr, nullptr, nullptr};
    const std::string strWrong = "rtsp://127.0.0.1:" + std::to_string(s_pRtsp->port()) + "/nothing";
    const struct {
        const char *name;
        std::function<LPVOID()> call;
        uint32_t udwError;
    } cases[] = {
        {"no user", [&] { return KORVAL_RealPlay(nullptr, &stTcp, nullptr, nullptr); }, 102},
        {"no preview", [&] { return KORVAL_RealPlay(lpUserID, nullptr, nullptr, nullptr); }, 102},
        {"unknown user", [&] { return KORVAL_RealPlay(&stTcp, &stTcp, nullptr, nullptr); }, 101200},
        {"V30 without its record", [&] { return KORVAL_RealPlay_V30(lpUserID, &stTcp, nullptr); }, 102},
        {"V30 unknown user", [&] { return KORVAL_RealPlay_V30(&stTcp, &stTcp, &stInfo); }, 101200},
        {"by URL without URL", [&] { return KORVAL_RealPlayByUrl(lpUserID, nullptr, &stTcp, nullptr, nullptr); }, 102},
        {"fast without URL", [&] { return KORVAL_FastRealPlayByUrl(lpUserID, nullptr, &stTcp, nullptr, nullptr); },
         102},
        {"cloud URL missing", [&] { return KORVAL_GetCloudLiveByUrl(nullptr, nullptr, nullptr); }, 102},
        {"link mode 2", [&] { return KORVAL_RealPlay(lpUserID, &stBadLink, nullptr, nullptr); }, 2001},
        {"no such stream",
         [&] { return KORVAL_RealPlayByUrl(lpUserID, strWrong.c_str(), &stTcp, nullptr, nullptr); }, 2017},
        {"nobody listens",
         [&] { return KORVAL_RealPlayByUrl(lpUserID, "rtsp://127.0.0.1:1/live", &stTcp, nullptr, nullptr); }, 2013},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        EXPECT_EQ(liveSessions(), 0u);
    }
    // The device refuses the stream address: its code.
    for (const char *pszMethod : {"POST", "GET"}) {
        m_server.route(pszMethod, kLivePath, [](const devsim::Request &) { return devsim::Reply::envelope(60003); });
    }
    EXPECT_EQ(KORVAL_RealPlay(lpUserID, &stTcp, nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60003u);
    EXPECT_NE(logText().find("Get stream url fail, retcode : 60003"), std::string::npos);
    // A port of the player is left by none of them: the next view gets the first.
    serveStreamUrl(rtspUrl());
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &stTcp, nullptr, nullptr);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(static_cast<ns_Velkit::CNetMedia *>(lpPlay)->getPlayerPort(), 1);
    EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
    // Not initialised: nothing, and no error stored.
    KORVAL_Cleanup();
    EXPECT_EQ(KORVAL_RealPlay(lpUserID, &stTcp, nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_StopRealPlay(lpPlay), FALSE);
}

// Live views left open at the clean-up: their callbacks end with the media
// layers, and the sessions go only after that.
TEST_F(LiveViewTest, CleanupWithLiveViewsOpen)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Calls data;
    Calls pictures;
    pictures.udwPauseMs = 5;
    PreviewInfo st = preview(1);
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, onDecodeVideo, 1, &pictures));
    ASSERT_TRUE(eventually([&] { return pictures.calls() >= 3; }));
    ASSERT_TRUE(KORVAL_Cleanup());
    EXPECT_EQ(pictures.iInside.load(), 0);
    EXPECT_TRUE(stays(pictures.udwCalls));
    EXPECT_TRUE(stays(data.udwCalls));
}

// The PTZ exports of a play handle reach the device and channel it shows;
// the device's logout closes its live views.
TEST_F(LiveViewTest, PtzThroughTheLiveViewAndLogout)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Calls data;
    PreviewInfo st = preview(1, 3);
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_PTZControl(lpPlay, 0x0501, 2)) << KORVAL_GetLastError();
    devsim::Request request;
    ASSERT_TRUE(m_server.lastRequest("/OVRA/V1.0/Channels/*/PTZ/PTZCtrl", &request));
    EXPECT_EQ(request.method + " " + request.path, "PUT /OVRA/V1.0/Channels/3/PTZ/PTZCtrl");
    EXPECT_EQ(korval_test::compactJson(request.body), R"({"PTZCmd":1281,"Para1":0,"Para2":0,"Para3":0})");

    ASSERT_TRUE(eventually([&] { return data.calls() >= 3; }));
    ASSERT_TRUE(KORVAL_Logout(lpUserID));
    const uint32_t udwCalls = data.calls();
    EXPECT_EQ(data.iInside.load(), 0);
    EXPECT_FALSE(KORVAL_PTZControl(lpPlay, 0x0501, 2));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(data.calls(), udwCalls);
}

}  // namespace

}  // namespace media_test
