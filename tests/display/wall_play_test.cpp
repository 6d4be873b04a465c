// Live view and playback on panes against the simulated wall controller:
// the display requests' bodies key by key, their replies, the older
// "Manage" pane requests, and the exports' own checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "KorvalSDK.h"
#include "src/device/ovra/NetOVRA.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

constexpr const char kPane[] = "/OVRA/V1.0/System/Displayer/TVWalls/4/Scenes/Windows/5/Panes/6/";
constexpr const char kManagePane[] = "/OVRA/V1.0/Manage/TVWalls/4/Scenes/Windows/5/Panes/6/";

class WallPlayTest : public WallControllerTest {
protected:
    void SetUp() override
    {
        WallControllerTest::SetUp();
        keepWalls();
        // The device's key, as the login exports keep it.
        ns_Velkit::CVudAdaice &dev = *static_cast<ns_Velkit::CNetOVRA *>(lpUserID);
        ns_Velkit::DevLoginInfo st;
        dev.getLoginInfo(st);
        ASSERT_EQ(dev.getRSAPublicKey(st), 0u);
        dev.setLoginInfo(st);
        requestLines();
    }
    std::string keyJson()
    {
        return "\"RSAPublicKey\":{\"RSAPublicKeyE\":\"" + device->rsaExponentHex() + "\",\"RSAPublicKeyN\":\"" +
               device->rsaModulusHex() + "\"}";
    }
    ZRVideoSource source(uint32_t udwDecodeMode, const char *pszUrl, uint32_t udwTransMode = 0)
    {
        ZRVideoSource st{};
        st.udwVideoInID = 9;
        st.udwStreamID = 1;
        std::snprintf(st.szURL, sizeof(st.szURL), "%s", pszUrl);
        st.udwTransMode = udwTransMode;
        st.udwIsMulticast = 0;
        st.udwType = 3;
        st.udwDecodeMode = udwDecodeMode;
        st.udwManageType = 8;  // not sent by the live view
        return st;
    }
    ZRDisplayerID m_stPane = {4, 5, 6, {1, 2, 3, 4}};
};

}  // namespace

// The live source object in its key order; the URL and TCPMode by decoding
// mode; the passive URL names the client's own address.
TEST_F(WallPlayTest, LiveSourceBody)
{
    struct Row {
        uint32_t udwDecodeMode;
        const char *pszUrl;
        uint32_t udwTransMode;
        const char *pszSentUrl;
        int dwTcpMode;
    };
    const Row rows[] = {
        {1, "rtsp://10.1.1.1:554/a:8554", 0, "tcp://127.0.0.1:8554/", 0},
        {1, "push:9000/", 1, "udp://127.0.0.1:9000/", 0},
        {1, "", 0, "tcp://127.0.0.1:0/", 0},
        {0, "rtsp://10.1.1.1:554/a", 0, "rtsp://10.1.1.1:554/a", 1},
        {7, "rtsp://10.1.1.1:554/a", 0, "rtsp://10.1.1.1:554/a", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pszUrl);
        ZRVideoSource st = source(row.udwDecodeMode, row.pszUrl, row.udwTransMode);
        UINT32 udwTaskNo = 0;
        ASSERT_TRUE(KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &st, &udwTaskNo));
        EXPECT_EQ(udwTaskNo, device->paneTasks().back().taskNo);
        EXPECT_EQ(sent(), std::string("PUT ") + kPane + "StartLive {\"VideoSource\":{" + keyJson() +
                              ",\"VideoInID\":9,\"StreamID\":1,\"URL\":\"" + row.pszSentUrl +
                              "\",\"TransMode\":" + std::to_string(row.udwTransMode) +
                              ",\"TCPMode\":" + std::to_string(row.dwTcpMode) + ",\"IsMulticast\":0,\"Type\":3}}");
    }
    // Credentials and on-screen text, in their places.
    ZRContentInfo stText = {"Gate 2", 1, 24, 255, 3};
    ZRVideoSource st = source(0, "rtsp://cam/1");
    st.pstContentInfo = &stText;
    st.udwCredentialFlag = 1;
    std::snprintf(st.szLoginName, sizeof(st.szLoginName), "op");
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &st, &udwTaskNo));
    const std::string strSent = sent();
    const size_t uName = strSent.find("\"URL\":\"rtsp://cam/1\",\"LoginName\":\"op\",\"PIN\":\"");
    const size_t uAfterPin = strSent.find("\",\"TransMode\":0,\"TCPMode\":1,\"IsMulticast\":0,\"Type\":3,"
                                          "\"ContentInfo\":{\"Content\":\"Gate 2\",\"Font\":1,\"FontSize\":24,"
                                          "\"FontColor\":255,\"Position\":3}}}");
    EXPECT_NE(uName, std::string::npos) << strSent;
    EXPECT_NE(uAfterPin, std::string::npos) << strSent;

    // A passive source whose URL names no port is refused before sending.
    st = source(1, "no-port-here");
    EXPECT_FALSE(KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &st, &udwTaskNo));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

TEST_F(WallPlayTest, LiveViewV30AndStops)
{
    ZRVideoSource st = source(0, "rtsp://cam/1");
    ZRLiveResult stLive = {0, 99};
    ASSERT_TRUE(KORVAL_ZR_StartRealPlayV30(lpUserID, &m_stPane, &st, &stLive));
    EXPECT_EQ(stLive.udwTaskNo, 1u);
    EXPECT_EQ(stLive.udwStreamID, 99u) << "no StreamInfo: left as it was";
    sent();

    answer("PUT", std::string(kPane) + "StartLive",
           devsim::Reply::envelope(0, "{\"TaskNo\":12,\"StreamInfo\":{\"StreamID\":2}}"));
    ASSERT_TRUE(KORVAL_ZR_StartRealPlayV30(lpUserID, &m_stPane, &st, &stLive));
    EXPECT_EQ(stLive.udwTaskNo, 12u);
    EXPECT_EQ(stLive.udwStreamID, 2u);
    // A reply without TaskNo leaves the caller's number.
    answer("PUT", std::string(kPane) + "StartLive", devsim::Reply::envelope(0, "{}"));
    UINT32 udwTaskNo = 55;
    ASSERT_TRUE(KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &st, &udwTaskNo));
    EXPECT_EQ(udwTaskNo, 55u);

    keepWalls();
    ASSERT_TRUE(KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &st, &udwTaskNo));
    sent();
    ASSERT_TRUE(KORVAL_ZR_StopRealPlay(lpUserID, &m_stPane, udwTaskNo));
    ASSERT_TRUE(KORVAL_ZR_StopRealPlayWithoutTaskNo(lpUserID, &m_stPane));
    EXPECT_EQ(sent(), std::string("PUT ") + kPane + "StopLive {\"TaskNo\":" + std::to_string(udwTaskNo) + "}; PUT " +
                          kPane + "StopLiveForInter");
    // The controller knows the task no more.
    EXPECT_FALSE(KORVAL_ZR_StopRealPlay(lpUserID, &m_stPane, udwTaskNo));
    EXPECT_EQ(KORVAL_GetLastError(), 60202u);
}

TEST_F(WallPlayTest, PlaybackStartControlStop)
{
    ZRPlaybackChannel stChannel{};
    stChannel.udwVideoInID = 3;
    std::snprintf(stChannel.szURL, sizeof(stChannel.szURL), "rtsp://nvr/rec");
    stChannel.udwTransMode = 1;
    stChannel.udwIsMulticast = 1;
    stChannel.lBegin = 1700000000123LL;
    stChannel.lEnd = 1700000999000LL;
    stChannel.udwManageType = 2;
    UINT32 udwTaskNo = 0;
    ASSERT_TRUE(KORVAL_ZR_StartPlayback(lpUserID, &m_stPane, &stChannel, &udwTaskNo));
    EXPECT_EQ(udwTaskNo, 1u);
    EXPECT_EQ(sent(), std::string("PUT ") + kPane + "StartPlayback {\"Channels\":{\"VideoInID\":3,\"URL\":\"rtsp://nvr/rec\"," +
                          keyJson() +
                          ",\"TransMode\":1,\"IsMulticast\":1,\"Begin\":1700000000123,\"End\":1700000999000,"
                          "\"ManageType\":2}}");
    // With credentials: name and PIN between the URL and the key.
    stChannel.udwCredentialFlag = 1;
    std::snprintf(stChannel.szLoginName, sizeof(stChannel.szLoginName), "nvr-user");
    std::snprintf(stChannel.szPIN, sizeof(stChannel.szPIN), "nvr-pin");
    ASSERT_TRUE(KORVAL_ZR_StartPlayback(lpUserID, &m_stPane, &stChannel, &udwTaskNo));
    EXPECT_NE(sent().find("\"URL\":\"rtsp://nvr/rec\",\"LoginName\":\"nvr-user\",\"PIN\":\""), std::string::npos);
    EXPECT_EQ(device->paneTasks().back().pin, "nvr-pin");

    // The controller answers the control with "{}": done.
    ZRPlaybackParam stParam = {udwTaskNo, 4, 2};
    ASSERT_TRUE(KORVAL_ZR_ControlPlayback(lpUserID, &m_stPane, &stParam));
    ASSERT_TRUE(KORVAL_ZR_StopPlayback(lpUserID, &m_stPane, udwTaskNo));
    EXPECT_EQ(sent(), std::string("PUT ") + kPane + "ControlPlayback {\"Channels\":{\"TaskNo\":2,\"ControlType\":4," +
                          "\"ControlParam\":2}}; PUT " + kPane + "StopPlayback {\"TaskNo\":2}");
    // Any other refusal of the control is reported.
    answer("PUT", std::string(kPane) + "ControlPlayback", devsim::Reply::envelope(60001));
    EXPECT_FALSE(KORVAL_ZR_ControlPlayback(lpUserID, &m_stPane, &stParam));
    EXPECT_EQ(KORVAL_GetLastError(), 60001u);
}

// The older requests: live view by channel, replay by time (its session
// kept) and by session, the pane's stop with an empty body.
TEST_F(WallPlayTest, ManagePaneRequests)
{
    ZRPreviewInfo stPreview = {4, 5, 6, -1, 1, 2, 0};
    ASSERT_TRUE(KORVAL_ZR_StartRealPlay_V30(lpUserID, &stPreview));
    EXPECT_EQ(sent(), std::string("POST ") + kManagePane +
                          "Live {\"ChlID\":-1,\"StreamIndex\":1,\"TransportProtocal\":2,\"TransType\":0}");

    ZRPlayBackCond stCond = {4, 5, 6, 3, 1000, 2000, 1, 0, 77};
    ASSERT_TRUE(KORVAL_ZR_PlayBackByTime(lpUserID, &stCond));
    EXPECT_EQ(stCond.udwSessionID, 1u) << "the created ID";
    ASSERT_TRUE(KORVAL_ZR_PlayBackBySession(lpUserID, &stCond));
    EXPECT_EQ(stCond.udwSessionID, 1u);
    EXPECT_EQ(sent(), std::string("POST ") + kManagePane +
                          "Replay {\"ChlID\":3,\"BeginTime\":1000,\"EndTime\":2000,\"RecordType\":1,"
                          "\"RecordLocation\":0}; POST " +
                          kManagePane + "Replay {\"ChnID\":3,\"SessionID\":1}");
    // Replies that name no session leave it as it was.
    answer("POST", std::string(kManagePane) + "Replay", devsim::Reply::envelope(0, "{}"));
    stCond.udwSessionID = 42;
    ASSERT_TRUE(KORVAL_ZR_PlayBackByTime(lpUserID, &stCond));
    ASSERT_TRUE(KORVAL_ZR_PlayBackBySession(lpUserID, &stCond));
    EXPECT_EQ(stCond.udwSessionID, 42u);
    sent();

    ZRDisplayerID stPane = m_stPane;
    ASSERT_TRUE(KORVAL_ZR_StopPlay(lpUserID, &stPane));
    EXPECT_EQ(sent(), std::string("DELETE ") + kManagePane + "Play");
}

TEST_F(WallPlayTest, ExportChecks)
{
    ZRVideoSource st = source(0, "rtsp://cam/1");
    UINT32 udwTaskNo = 0;
    ZRLiveResult stLive{};
    ZRPlayBackCond stCond{};
    ZRTvWallInfo stWall{};
    ZRDCPlaybackCond stDC{};
    struct Row {
        const char *pszName;
        std::function<BOOL()> call;
    };
    const Row rows[] = {
        {"StartRealPlay", [&] { return KORVAL_ZR_StartRealPlay(lpUserID, nullptr, &st, &udwTaskNo); }},
        {"StartRealPlay out", [&] { return KORVAL_ZR_StartRealPlay(lpUserID, &m_stPane, &st, nullptr); }},
        {"StartRealPlayV30", [&] { return KORVAL_ZR_StartRealPlayV30(lpUserID, &m_stPane, nullptr, &stLive); }},
        {"StartRealPlay_V30", [&] { return KORVAL_ZR_StartRealPlay_V30(lpUserID, nullptr); }},
        {"StopRealPlay", [&] { return KORVAL_ZR_StopRealPlay(lpUserID, nullptr, 1); }},
        {"StopRealPlayWithoutTaskNo", [&] { return KORVAL_ZR_StopRealPlayWithoutTaskNo(nullptr, &m_stPane); }},
        {"StartPlayback", [&] { return KORVAL_ZR_StartPlayback(lpUserID, &m_stPane, nullptr, &udwTaskNo); }},
        {"StopPlayback", [&] { return KORVAL_ZR_StopPlayback(lpUserID, nullptr, 1); }},
        {"ControlPlayback", [&] { return KORVAL_ZR_ControlPlayback(lpUserID, &m_stPane, nullptr); }},
        {"PlayBackByTime", [&] { return KORVAL_ZR_PlayBackByTime(lpUserID, nullptr); }},
        {"PlayBackBySession", [&] { return KORVAL_ZR_PlayBackBySession(nullptr, &stCond); }},
        {"StopPlay", [&] { return KORVAL_ZR_StopPlay(lpUserID, nullptr); }},
        {"StartPassiveDecode", [&] { return KORVAL_StartPassiveDecode(lpUserID, &m_stPane, &st, nullptr); }},
        {"SendPassiveData", [&] { return KORVAL_SendPassiveData(lpUserID, 1, nullptr); }},
        {"StopPassiveDecode", [&] { return KORVAL_StopPassiveDecode(nullptr, 1); }},
        {"RealPlayToTVWall", [&] { return KORVAL_RealPlayToTVWall(lpUserID, nullptr); }},
        {"StopPlayToTVWall pane 0", [&] { return KORVAL_StopPlayToTVWall(lpUserID, 1, 0); }},
        {"PlayBackToTVWall", [&] { return KORVAL_PlayBackToTVWall(lpUserID, &stDC, nullptr); }},
    };
    for (const Row &row : rows) {
        EXPECT_FALSE(row.call()) << row.pszName;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << row.pszName;
    }
    EXPECT_EQ(sent(), "") << "refused before the device is asked";

    // The decoders reached over ONVIF: not on an Ovra session, nothing sent.
    const BOOL bRealPlay = KORVAL_RealPlayToTVWall(lpUserID, &stWall);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    const BOOL bStop = KORVAL_StopPlayToTVWall(lpUserID, 1, 1);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    const BOOL bPlayBack = KORVAL_PlayBackToTVWall(lpUserID, &stDC, &udwTaskNo);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_FALSE(bRealPlay || bStop || bPlayBack);
    EXPECT_EQ(sent(), "");

    // An unknown handle: the V30 start names the device like the first one.
    int iNotADevice = 0;
    EXPECT_FALSE(KORVAL_ZR_StartRealPlayV30(&iNotADevice, &m_stPane, &st, &stLive));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

}  // namespace zr_test
