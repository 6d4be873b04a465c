// Live view of a device reached through the cloud: the scripted cloud gives
// a live ID, a pull and the RTMP address of nginx-rtmp, which the RTMP layer
// plays; every failure after the pull started stops it again, and the stop
// export stops the pull and releases the live ID.
#include <functional>
#include <string>

#include "media/live_fixture.h"
#include "support/hooks/skyrelay_script.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "common/base/korval_errors.h"

namespace media_test {

namespace {

using namespace ns_Velkit;

constexpr SkyrelayHandle kCloud = 0x7100;
constexpr const char *kToken = "S3cr3tT0ken";

class CloudLiveTest : public LiveViewTest {
protected:
    static void SetUpTestSuite()
    {
        LiveViewTest::SetUpTestSuite();
        s_pRtmp = new RtmpServer();
        if (!s_pRtmp->start(*s_pDir)) {
            s_pRtmp->stop();
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pRtmp;
        s_pRtmp = nullptr;
        LiveViewTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        LiveViewTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(KORVAL_SetClientID("client-1"));
        m_script.vecAccounts.resize(1);
        CloudScriptAccount &acc = m_script.vecAccounts[0];
        acc.hCloud = kCloud;
        acc.strLiveID = "live-7";
        acc.strPullID = "pull-9";
        acc.udwPushStatus = 3;
        if (s_pRtmp->port() != 0) {
            acc.strRtmpUrl = s_pRtmp->url() + "?txSecret=" + kToken + "&txTime=65A0B1C2";
        }
        SKYRELAY_InstallScriptForTesting(&m_script);
    }
    void TearDown() override
    {
        LiveViewTest::TearDown();
        SKYRELAY_InstallScriptForTesting(nullptr);
    }
    bool peersOrSkip()
    {
        if (s_pRtmp->port() == 0) {
            if (s_pRtmp->skipReason().empty()) {
                ADD_FAILURE() << "the RTMP server did not start";
            }
            return false;
        }
        return rtspOrSkip();
    }
    // A session logged in to devsim that the cloud knows under kCloud.
    LPVOID cloudLogin()
    {
        LPVOID lpUserID = login();
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
        if (pDevice != nullptr) {
            pDevice->setCloudDevFlag(kCloud);
            s_pSingleObj->releaseRef(pDevice);
        }
        return lpUserID;
    }
    static PreviewInfo cloudPreview(uint32_t udwLinkMode = 1)
    {
        PreviewInfo st = preview(udwLinkMode);
        st.dwStreamMode = 1;
        return st;
    }

    CloudScript m_script;
    static RtmpServer *s_pRtmp;
};

RtmpServer *CloudLiveTest::s_pRtmp = nullptr;

TEST_F(CloudLiveTest, PlaysTheCloudStreamAndStopsThePull)
{
    if (!peersOrSkip()) {
        GTEST_SKIP() << s_pRtmp->skipReason() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = cloudLogin();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Calls data;
    Calls pictures;
    PreviewInfo st = cloudPreview();
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(st.dwFluency, 4u);
    ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, onDecodeVideo, 1, &pictures));
    EXPECT_TRUE(eventually([&] { return pictures.calls() >= 5; })) << data.calls() << " data blocks";
    EXPECT_EQ(pictures.udwWidth.load(), 320u);
    EXPECT_GT(data.ullBytes.load(), 1000u);  // the FLV byte stream

    // Status 3: the cloud is asked to distribute the device's push.
    devsim::Request request;
    EXPECT_TRUE(m_server.lastRequest("/OVRA/V1.0/Network/Cloud/Distribution/Trigger", &request));
    CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecPullsStarted.size(), 1u);
    EXPECT_EQ(journal.vecPullsStarted[0], std::make_pair(std::string("live-7"), std::string("client-1")));
    ASSERT_EQ(journal.vecLiveKeepAlives.size(), 1u);
    EXPECT_EQ(journal.vecLiveKeepAlives[0], std::make_pair(std::string("pull-9"), std::string("live-7")));
    EXPECT_TRUE(journal.vecPullsStopped.empty());

    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecPullsStopped.size(), 1u);
    EXPECT_EQ(journal.vecPullsStopped[0], std::make_pair(std::string("live-7"), std::string("pull-9")));
    EXPECT_EQ(journal.vecReleasedLiveIDs, std::vector<std::string>{"live-7"});
    const std::string strLog = logText();
    EXPECT_EQ(strLog.find(kToken), std::string::npos);
    EXPECT_NE(strLog.find("txSecret=******&txTime=******"), std::string::npos);
}

// Each failure of the cloud steps: its code, and the pull stopped again
// whenever it had started.
TEST_F(CloudLiveTest, RefusedCloudSteps)
{
    if (!peersOrSkip()) {
        GTEST_SKIP() << s_pRtmp->skipReason() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = cloudLogin();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    const struct {
        const char *name;
        std::function<void(CloudScriptAccount &)> script;
        uint32_t udwLinkMode;
        bool bV30;
        uint32_t udwError;
        bool bPullStarted;
    } cases[] = {
        {"no live ID", [](CloudScriptAccount &a) { a.strLiveID.clear(); }, 1, false, 20004, false},
        {"no pull", [](CloudScriptAccount &a) { a.strPullID.clear(); }, 1, false, 20011, false},
        {"no RTMP URL", [](CloudScriptAccount &a) { a.strRtmpUrl.clear(); }, 1, false, 20009, true},
        {"no RTMP URL, V30", [](CloudScriptAccount &a) { a.strRtmpUrl.clear(); }, 1, true, 2001, true},
        {"no push status", [](CloudScriptAccount &a) { a.dwPushStatusResult = 0; }, 1, false, 20010, true},
        {"push status 0", [](CloudScriptAccount &a) { a.udwPushStatus = 0; }, 1, false, 20010, true},
        {"push status 4", [](CloudScriptAccount &a) { a.udwPushStatus = 4; }, 1, false, 20010, true},
        {"over UDP", [](CloudScriptAccount &) {}, 0, false, 0xFFFFFFFF, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CloudScript script = m_script;
        c.script(script.vecAccounts[0]);
        SKYRELAY_InstallScriptForTesting(&script);
        PreviewInfo st = cloudPreview(c.udwLinkMode);
        LPVOID lpPlay = c.bV30 ? KORVAL_FastRealPlayByUrl_V30(lpUserID, "rtsp://unused/", nullptr, nullptr, &st,
                                                              nullptr, nullptr)
                               : KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr);
        EXPECT_EQ(lpPlay, nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        EXPECT_EQ(liveSessions(), 0u);
        CloudJournal journal = SKYRELAY_JournalForTesting();
        EXPECT_EQ(journal.vecPullsStarted.size(), c.udwError == 20004 ? 0u : 1u);  // asked, refused or not
        EXPECT_EQ(journal.vecPullsStopped.size(), c.bPullStarted ? 1u : 0u);
    }
    EXPECT_NE(logText().find("Cannot support open RTMP  Url by UDP"), std::string::npos);
}

// dwStreamMode 0 takes the cloud only when automatic selection asks for it;
// a cloud that answers "reach it directly" leaves the pull running until
// the stop.
TEST_F(CloudLiveTest, AutomaticModeAndTheDirectAnswer)
{
    if (!peersOrSkip()) {
        GTEST_SKIP() << s_pRtmp->skipReason() << s_pRtsp->skipReason();
    }
    LPVOID lpUserID = cloudLogin();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    PreviewInfo st = preview(1);
    st.dwStreamMode = 0;
    st.dwAutoCloudEnable = 1;
    st.dwAutoCloudSelect = 2;
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_TRUE(SKYRELAY_JournalForTesting().vecLiveRequests.empty());

    m_script.vecAccounts[0].udwLiveResultWord = 1;  // the device is reached directly
    SKYRELAY_InstallScriptForTesting(&m_script);
    st.dwAutoCloudSelect = 1;
    Calls data;
    lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(st.dwFluency, 0u);
    EXPECT_TRUE(eventually([&] { return data.calls() >= 3; }));  // from the RTSP server
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.vecLiveRequests.size(), 1u);
    EXPECT_EQ(journal.vecPullsStarted.size(), 1u);
    EXPECT_TRUE(journal.vecPullsStopped.empty());
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_EQ(SKYRELAY_JournalForTesting().vecPullsStopped.size(), 1u);
}

TEST_F(CloudLiveTest, CloudLiveByUrlWithoutADevice)
{
    if (!peersOrSkip()) {
        GTEST_SKIP() << s_pRtmp->skipReason() << s_pRtsp->skipReason();
    }
    Calls data;
    const std::string strUrl = m_script.vecAccounts[0].strRtmpUrl;
    LPVOID lpPlay = KORVAL_GetCloudLiveByUrl(strUrl.c_str(), onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(eventually([&] { return data.ullBytes.load() > 10000; }));
    EXPECT_EQ(data.lpHandle.load(), lpPlay);
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_TRUE(SKYRELAY_JournalForTesting().vecPullsStopped.empty());  // no pull of its own
    // An address nobody serves: the RTMP layer's refusal, nothing left.
    EXPECT_EQ(KORVAL_GetCloudLiveByUrl("rtmp://127.0.0.1:1/live/x", nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 2013u);
    EXPECT_EQ(liveSessions(), 0u);
    EXPECT_EQ(logText().find(kToken), std::string::npos);
}

}  // namespace

}  // namespace media_test

namespace media_test {

namespace {

// A cloud view opened by URL gets its pull from the keep-alive export; the
// view's stop ends it.
TEST_F(CloudLiveTest, KeepAliveGivesAViewByUrlItsPull)
{
    if (!peersOrSkip()) {
        GTEST_SKIP() << s_pRtmp->skipReason() << s_pRtsp->skipReason();
    }
    const std::string strUrl = m_script.vecAccounts[0].strRtmpUrl;
    LPVOID lpPlay = KORVAL_GetCloudLiveByUrl(strUrl.c_str(), nullptr, nullptr);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    LPVOID lpCloud = reinterpret_cast<LPVOID>(kCloud);
    // The URL as the cloud hands it out; its live ID is the stream name
    // ("test") with its last character made "2".
    const std::string strKeepUrl = s_pRtmp->url() + "?txTime=65A0B1C2&txSecret=" + kToken;
    ASSERT_EQ(KORVAL_StartRtmpKeepAlive(lpCloud, lpPlay, strKeepUrl.c_str()), lpPlay) << KORVAL_GetLastError();
    const std::string strLiveID = "tes2";
    CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecPullsStarted.size(), 1u);
    EXPECT_EQ(journal.vecPullsStarted[0], std::make_pair(strLiveID, std::string("client-1")));
    ASSERT_EQ(journal.vecLiveKeepAlives.size(), 1u);
    EXPECT_EQ(journal.vecLiveKeepAlives[0], std::make_pair(std::string("pull-9"), strLiveID));
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
    journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecPullsStopped.size(), 1u);
    EXPECT_EQ(journal.vecPullsStopped[0], std::make_pair(strLiveID, std::string("pull-9")));
    EXPECT_EQ(logText().find(kToken), std::string::npos);
}

TEST_F(CloudLiveTest, KeepAliveRefusals)
{
    LPVOID lpCloud = reinterpret_cast<LPVOID>(kCloud);
    LPVOID lpUnknown = reinterpret_cast<LPVOID>(0x5A5A5A);
    // Without "?txTime" the live ID is empty, and still goes to the cloud.
    EXPECT_EQ(KORVAL_StartRtmpKeepAlive(lpCloud, lpUnknown, "rtmp://127.0.0.1/live/abc1"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecPullsStarted.size(), 1u);
    EXPECT_EQ(journal.vecPullsStarted[0].first, "");
    // A pull that no session holds is stopped again.
    ASSERT_EQ(journal.vecPullsStopped.size(), 1u);
    EXPECT_EQ(journal.vecPullsStopped[0].second, "pull-9");
    // A refused pull: 20011, no session looked at.
    CloudScript script = m_script;
    script.vecAccounts[0].strPullID.clear();
    SKYRELAY_InstallScriptForTesting(&script);
    EXPECT_EQ(KORVAL_StartRtmpKeepAlive(lpCloud, lpUnknown, "rtmp://h/live/abc1?txTime=1"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrPullFailed);
    EXPECT_EQ(KORVAL_StartRtmpKeepAlive(nullptr, lpUnknown, "rtmp://h/live/abc1?txTime=1"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    SKYRELAY_InstallScriptForTesting(&m_script);
}

}  // namespace

}  // namespace media_test
