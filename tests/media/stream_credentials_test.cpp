// The login's credentials on the roads a live view takes to the GStreamer
// RTSP server, which checks every Digest answer itself and logs how it
// judged each one: the relay's own connection carries every user name and
// password the login record holds; FFmpeg's RTSP client (over UDP, and for
// Motion JPEG, which the relay's own reader hands on) plays those it
// carries, and for those it cannot the start fails with
// KORVAL_E_STREAM_CREDENTIALS before the client is called, so that the
// server never receives a wrong answer.
#include <cstring>
#include <string>

#include "base/secret_text.h"
#include "media/live_fixture.h"

namespace media_test {

namespace {

struct CredentialSet {
    const char *pszName;
    std::string strUser;
    std::string strPassword;
    bool bFfmpegCarries;
};

// "user:password" percent-encoded is 5 + the password's 122 or 123 bytes at
// the edge of the 127 that FFmpeg's client keeps.
const CredentialSet kSets[] = {
    {"a password of @ : / # \" \\ % ?, a blank and UTF-8", "admin", "P@:/#\"\\%? gr\xc3\xbcn", true},
    {"a user name with a quote and a backslash", "op\"er\\a", "pw-quote", false},
    {"a user name with a colon and an at sign", "ops:1@x", "pw-colon", false},
    {"a password of 128 bytes, the whole field", "long", std::string(128, 'x'), false},
    {"127 bytes of user info", "edge", std::string(122, 'y'), true},
    {"128 bytes of user info", "edgf", std::string(123, 'z'), false},
};

struct Road {
    const char *pszName;
    uint32_t udwLink;  // 0 UDP, 1 TCP
    const char *pszPath;
    bool bFfmpeg;      // the road goes to FFmpeg's client
};

const Road kRoads[] = {
    {"TCP live view (the relay's own connection)", 1, "/live", false},
    {"UDP live view", 0, "/live", true},
    {"Motion JPEG live view over TCP", 1, "/mjpeg", true},
};

class StreamCredentials : public LiveViewTest {
protected:
    // The suite's server knows every set's user.
    static void SetUpTestSuite()
    {
        s_pDir = new korval_test::TempDir();
        s_pRtsp = new RtspServer();
        RtspOptions options;
        options.strUser = kSets[0].strUser;
        options.strPassword = kSets[0].strPassword;
        for (const CredentialSet &set : kSets) {
            options.users.emplace_back(set.strUser, set.strPassword);
        }
        options.bAuthLog = true;
        if (!s_pRtsp->start(*s_pDir, options)) {
            s_pRtsp->stop();
        }
    }
    static void TearDownTestSuite() { LiveViewTest::TearDownTestSuite(); }

    // An Ovra login with the set, the password filling its field when it is
    // as long; the record is wiped after the call.
    LPVOID loginAs(const CredentialSet &set)
    {
        m_device.setCredentials(set.strUser, set.strPassword);
        DeviceLoginRecord stRecord{};
        std::strcpy(stRecord.szDevIP, "127.0.0.1");
        stRecord.udwDevPort = m_server.port();
        std::memcpy(stRecord.szUserName, set.strUser.data(), set.strUser.size());
        std::memcpy(stRecord.szPassword, set.strPassword.data(), set.strPassword.size());
        stRecord.udwProtocol = 1;
        stRecord.udwDevType = 1;
        LoginLockInfo stLock{};
        LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
        ns_Velkit::wipeBytes(&stRecord, sizeof(stRecord));
        return lpUserID;
    }
};

TEST_F(StreamCredentials, EveryRoadPlaysOrIsRefusedBeforeAWrongAnswerIsSent)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    size_t udwTaken = 0;
    for (const Road &road : kRoads) {
        if (road.udwLink == 0 && !networkIsolated()) {
            continue;  // FFmpeg binds RTP on every address outside a namespace of its own
        }
        serveStreamUrl(rtspUrl(road.pszPath));
        for (const CredentialSet &set : kSets) {
            SCOPED_TRACE(std::string(road.pszName) + ", " + set.pszName);
            LPVOID lpUserID = loginAs(set);
            ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
            Calls data;
            PreviewInfo st = preview(road.udwLink);
            LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
            if (!road.bFfmpeg || set.bFfmpegCarries) {
                ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
                EXPECT_TRUE(eventually([&] { return data.calls() >= 5; })) << data.calls() << " data blocks";
                EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
                EXPECT_GT(s_pRtsp->answers(true).size(), udwTaken);
            } else {
                EXPECT_EQ(lpPlay, nullptr);
                EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_STREAM_CREDENTIALS);
                EXPECT_EQ(liveSessions(), 0u);
            }
            udwTaken = s_pRtsp->answers(true).size();
            EXPECT_TRUE(s_pRtsp->answers(false).empty()) << s_pRtsp->answers(false).front();
            EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
            EXPECT_EQ(logText().find(set.strPassword), std::string::npos);
        }
    }
}

void KORVAL_STDCALL ignoreAudio(LPVOID, DecodeAudioData *, LPVOID) {}

// A talk whose stream FFmpeg's client would open (an rtsps address, which
// the relay's own connection does not speak) fails with the same code for
// a user name that client cannot carry, before anything is sent.
TEST_F(StreamCredentials, ATalkForFfmpegsClientIsRefusedWithTheSameCode)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    m_device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Talk",
                    "{\"URL\":\"rtsps://127.0.0.1:" + std::to_string(s_pRtsp->port()) + "/talk\"}");
    LPVOID lpUserID = loginAs(kSets[1]);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    const size_t udwAnswers = s_pRtsp->answers(true).size() + s_pRtsp->answers(false).size();
    EXPECT_EQ(KORVAL_StartVoiceCom(lpUserID, 1, ignoreAudio, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_STREAM_CREDENTIALS);
    EXPECT_EQ(liveSessions(), 0u);
    EXPECT_EQ(s_pRtsp->answers(true).size() + s_pRtsp->answers(false).size(), udwAnswers);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

}  // namespace

}  // namespace media_test
