// A recording a decoder transfers, end to end: the platform (devsim's Ovra
// device) gives its address, the library writes the login's credentials in
// and plays it from the GStreamer RTSP server into a window, then has the
// platform replay it on a wall pane. Failures leave no session behind, and
// the credentials go to no other host.
#include <string>

#include "demo_device.h"
#include "media/live_fixture.h"
#include "src/media/NetMedia.h"

namespace media_test {

namespace {

// Both tests ask for the 60 seconds that start here. The first test spells the range out as
// literal text in its expected query (Begin=1700000000, End=1700000060), so a change to this value
// or to the length must be made there too.
constexpr int64_t kBegin = 1700000000;

// Value-initialisation leaves each field not set here at zero. Protocol 1 is the one that plays;
// the failure test passes 5 to be refused.
DCPlaybackCond dcCond(UINT32 udwProtocol = 1)
{
    DCPlaybackCond st{};
    st.dwChannelID = 2;
    st.udwSessionID = 7;
    st.tBeginTime = kBegin;
    st.tEndTime = kBegin + 60;
    st.dwStreamProtocol = udwProtocol;
    st.dwTransType = 3;
    return st;
}

// Only authenticated requests count, so an attempt turned away for lack of credentials adds no
// entry. Matches are joined with "; ", so comparing the result with a single request also proves
// there was no second one, and an empty result means none matched.
std::string pathsOf(const devsim::Server &server, const std::string &strPart)
{
    std::string out;
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated && r.target.find(strPart) != std::string::npos) {
            out += (out.empty() ? "" : "; ") + r.method + " " + r.target;
        }
    }
    return out;
}

}  // namespace

using DcPlaybackTest = LiveViewTest;

TEST_F(DcPlaybackTest, PlaysIntoAWindowThenOnAWallPane)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << "the RTSP server is not there";
    }
    LPVOID lpUser = login();
    ASSERT_NE(lpUser, nullptr);
    devsim::installRecordUrl(m_device, rtspUrl("/live"));
    // The "42" in this reply is what the wall call must hand back as its session number.
    m_server.route("POST", "/OVRA/V1.0/Manage/TVWalls/*/Scenes/Windows/*/Panes/*/Replay",
                   devsim::Reply::envelope(0, "{}", "42"));

    DCPlaybackCond stCond = dcCond();
    LPVOID lpPlay = KORVAL_TransDCPlayBackToWin(lpUser, &stCond);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(liveSessions(), 1u);
    // The camera's paths number its channel 2 as 1.
    EXPECT_EQ(pathsOf(m_server, "RecordURL"),
              "GET /OVRA/V1.0/Channels/1/Media/Video/Streams/RecordURL?Begin=1700000000&End=1700000060&SessionID=7"
              "&TransType=3");
    // The handle is used here as the media object itself, which is good only while the session
    // lives. The session ID is therefore copied into a string before the stop.
    auto *pMedia = static_cast<ns_Velkit::CNetMedia *>(lpPlay);
    EXPECT_EQ(pMedia->getUserID(), lpUser);
    const std::string strSession = pMedia->getSessionID();
    EXPECT_FALSE(strSession.empty());

    // Window 4 and pane 5 differ, so swapped indexes would show in the request path. The channel
    // stays 2 in the body, unlike in the recording's path above.
    DCPlaybackWallCond stWall{};
    stWall.dwChannelID = 2;
    stWall.dwTVWallID = 1;
    stWall.dwWndIndex = 4;
    stWall.dwSubWndIndex = 5;
    stWall.tBeginTime = kBegin;
    stWall.tEndTime = kBegin + 60;
    UINT32 udwWallSession = 0;
    m_server.clearRequests();
    ASSERT_TRUE(KORVAL_TransDCPlayBackToWall(lpPlay, &stWall, &udwWallSession)) << KORVAL_GetLastError();
    EXPECT_EQ(udwWallSession, 42u);
    bool bSeen = false;
    for (const devsim::Request &r : m_server.requests()) {
        if (r.authenticated && r.path == "/OVRA/V1.0/Manage/TVWalls/1/Scenes/Windows/4/Panes/5/Replay") {
            bSeen = true;
            // The tab after the colon is part of the expected JSON text; a change in how the body
            // is printed breaks these matches.
            EXPECT_NE(r.body.find("\"SessionID\":\t\"" + strSession + "\""), std::string::npos) << r.body;
            EXPECT_NE(r.body.find("\"ChlID\":\t2"), std::string::npos) << r.body;
        }
    }
    EXPECT_TRUE(bSeen);

    EXPECT_TRUE(KORVAL_StopPlayBack(lpPlay));
    EXPECT_EQ(liveSessions(), 0u);
    // Without this the earlier Replay would still be listed. The empty result below shows that a
    // stopped handle is refused before the platform is asked.
    m_server.clearRequests();
    EXPECT_FALSE(KORVAL_TransDCPlayBackToWall(lpPlay, &stWall, &udwWallSession));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_EQ(pathsOf(m_server, "Replay"), "");
    EXPECT_EQ(logText().find(kLivePassword), std::string::npos);
    // The percent-encoded form, where %40 is "@", would slip past a search for the plain text.
    EXPECT_EQ(logText().find("w%40rd1"), std::string::npos);
    EXPECT_TRUE(KORVAL_Logout(lpUser));
}

TEST_F(DcPlaybackTest, AFailedOpeningLeavesNoSessionAndOtherHostsGetNoCredentials)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << "the RTSP server is not there";
    }
    LPVOID lpUser = login();
    ASSERT_NE(lpUser, nullptr);
    const std::string strUrl = rtspUrl("/live");
    const std::string strPort = strUrl.substr(strUrl.rfind(':') + 1, strUrl.find('/', 7) - strUrl.rfind(':') - 1);
    const struct {
        const char *name;
        std::string url;
        UINT32 udwProtocol;
        UINT32 udwCode;  // 0: any failure code
    } cases[] = {
        {"a transport that does not exist", strUrl, 5, 2001},
        {"nothing listens", "rtsp://127.0.0.1:1/live", 1, 0},
        // The same server under another name: without the login's credentials it refuses.
        {"another host", "rtsp://localhost:" + strPort + "/live", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        devsim::installRecordUrl(m_device, c.url);
        DCPlaybackCond stCond = dcCond(c.udwProtocol);
        EXPECT_EQ(KORVAL_TransDCPlayBackToWin(lpUser, &stCond), nullptr);
        if (c.udwCode != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwCode);
        } else {
            EXPECT_NE(KORVAL_GetLastError(), 0u);
        }
        // Checked within the loop, so a session left behind is reported under the case that leaked
        // it.
        EXPECT_EQ(liveSessions(), 0u);
    }
    EXPECT_NE(logText().find("Record url names another host, opened without credentials"), std::string::npos);
    EXPECT_EQ(logText().find(kLivePassword), std::string::npos);
    EXPECT_EQ(logText().find("w%40rd1"), std::string::npos);
    EXPECT_TRUE(KORVAL_Logout(lpUser));
}

}  // namespace media_test
