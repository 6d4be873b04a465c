// A device logged out while another thread opens a stream of it: whichever
// comes first, the open either hands back a session that the logout then
// closes, or fails because the logout came first; no session, player port or
// relay stream of the device is left afterwards, and nothing freed is used
// (the sanitizer builds run this too).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "demo_device.h"
#include "media/voice_fixture.h"

namespace media_test {

namespace {

// Opens per export; KORVAL_RACE_OPENS sets more for a longer hunt.
uint32_t opensPerExport()
{
    const char *pszOpens = std::getenv("KORVAL_RACE_OPENS");
    const int iOpens = pszOpens != nullptr ? std::atoi(pszOpens) : 0;
    return iOpens > 0 ? static_cast<uint32_t>(iOpens) : 10;
}

}  // namespace

class OpenLogoutRace : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        if (s_pRtsp != nullptr && s_pRtsp->port() != 0) {
            devsim::installRecordUrl(m_device, rtspUrl());
        }
        if (s_pTalk != nullptr && s_pTalk->port() != 0) {
            serveTalkUrl(s_pTalk->url("/talk"));
        }
    }
};

TEST_F(OpenLogoutRace, EveryOpeningExportAgainstTheLogoutOfItsDevice)
{
    if (!rtspOrSkip() || !talkOrSkip()) {
        GTEST_SKIP() << "the RTSP servers cannot run here";
    }
    const std::string strFile = m_dir.file("race.mp4");
    auto range = [] {
        PlayBackCond st{};
        st.dwChannelID = 1;
        st.tBeginTime = 1700000000;
        st.tEndTime = 1700000060;
        st.tPlayTime = 1700000000;
        st.dwLinkMode = 1;
        st.dwPlaySpeed = KORVAL_PLAY_SPEED_NORMAL;
        return st;
    };
    const struct {
        const char *name;
        std::function<LPVOID(LPVOID)> open;
        std::function<BOOL(LPVOID)> stop;
    } exports[] = {
        {"live view",
         [](LPVOID lpUserID) {
             PreviewInfo st = preview(1);
             return KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr);
         },
         [](LPVOID h) { return KORVAL_StopRealPlay(h); }},
        {"playback",
         [&](LPVOID lpUserID) {
             PlayBackCond st = range();
             return KORVAL_PlayBackByTime(lpUserID, &st);
         },
         [](LPVOID h) { return KORVAL_StopPlayBack(h); }},
        {"download",
         [&](LPVOID lpUserID) {
             PlayBackCond st = range();
             return KORVAL_GetFileByTime(lpUserID, &st, strFile.c_str(), 0);
         },
         [](LPVOID h) { return KORVAL_StopGetFile(h); }},
        {"voice talk", [](LPVOID lpUserID) { return KORVAL_StartVoiceCom(lpUserID, 1, nullptr, nullptr); },
         [](LPVOID h) { return KORVAL_StopVoiceCom(h); }},
    };
    std::mt19937 random(std::random_device{}());
    for (const auto &e : exports) {
        SCOPED_TRACE(e.name);
        // How long an open takes here: the logouts land all over it.
        LPVOID lpUserID = login();
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        const auto start = std::chrono::steady_clock::now();
        LPVOID lpPlay = e.open(lpUserID);
        const auto openUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        ASSERT_TRUE(e.stop(lpPlay));
        ASSERT_TRUE(KORVAL_Logout(lpUserID));
        std::uniform_int_distribution<int64_t> landing(0, openUs + openUs / 4);

        uint32_t udwOpened = 0;
        for (uint32_t i = 0; i < opensPerExport(); ++i) {
            lpUserID = login();
            ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
            LPVOID lpOpened = nullptr;
            uint32_t udwError = 0;
            std::thread opener([&] {
                lpOpened = e.open(lpUserID);
                udwError = lpOpened == nullptr ? KORVAL_GetLastError() : 0;
            });
            // Spreads the logouts over the open: no condition is waited for.
            std::this_thread::sleep_for(std::chrono::microseconds(landing(random)));
            ASSERT_TRUE(KORVAL_Logout(lpUserID));
            opener.join();
            if (lpOpened != nullptr) {
                ++udwOpened;
                // The logout closed it: its handle is gone.
                EXPECT_FALSE(e.stop(lpOpened));
                EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
            } else {
                // The device went first: its handle, or the session the open
                // had begun.
                EXPECT_EQ(udwError, KORVAL_E_DEVICE_NOT_FOUND) << "open " << i;
            }
            ASSERT_EQ(liveSessions(), 0u) << "open " << i;
            ASSERT_EQ(portsInUse(), 0u) << "open " << i;
        }
        // Every stream the relay started was ended again.
        if (std::strcmp(e.name, "voice talk") != 0) {
            EXPECT_TRUE(eventually([&] {
                return s_pRtsp->requests("TEARDOWN", "/live") >= s_pRtsp->requests("PLAY", "/live");
            })) << s_pRtsp->requests("PLAY", "/live") << " PLAYs, "
                << s_pRtsp->requests("TEARDOWN", "/live") << " TEARDOWNs";
        }
        RecordProperty(std::string(e.name) + " opened", static_cast<int>(udwOpened));
    }
}

}  // namespace media_test
