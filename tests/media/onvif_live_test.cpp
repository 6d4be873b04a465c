// Live view of an ONVIF camera end to end: the session logs in over ONVIF,
// the camera's stream address (from GetStreamUri) points at the GStreamer
// RTSP server, and frames reach the user's callbacks.
#include <string>

#include "media/live_fixture.h"
#include "onvif/onvif_camera.h"

namespace media_test {

namespace {

class OnvifLiveTest : public LiveViewTest {
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        m_camera.setCredentials(kLiveUser, kLivePassword);
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
        media.profiles[0].streamUri = rtspUrl("/live");
        m_camera.setMedia(media);
    }
    devsim::OnvifCamera m_camera{m_server};
};

TEST_F(OnvifLiveTest, FramesFromTheCamerasStreamAddress)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    DeviceInfo stInfo{};
    LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), kLiveUser, kLivePassword, &stInfo);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(stInfo.udwChnNum, 1u);

    Calls data;
    Calls pictures;
    PreviewInfo st = preview(1);  // TCP
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, onDecodeVideo, 1, &pictures));
    EXPECT_TRUE(eventually([&] { return pictures.calls() >= 10 && data.calls() >= 10; }))
        << pictures.calls() << " pictures, " << data.calls() << " data blocks";
    EXPECT_EQ(pictures.udwWidth.load(), 320u);
    EXPECT_EQ(pictures.udwHeight.load(), 240u);
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));

    // The address came from the camera's media service, for the main
    // stream's profile.
    const std::vector<devsim::SoapRequest> uris = m_camera.requests("GetStreamUri");
    ASSERT_EQ(uris.size(), 1u);
    EXPECT_EQ(uris[0].text("ProfileToken"), "Profile_1");
    EXPECT_EQ(logText().find(kLivePassword), std::string::npos);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
    EXPECT_EQ(liveSessions(), 0u);
}

}  // namespace

}  // namespace media_test
