// A stop never waits long on a device that stopped answering: each voice
// road's stop, and a logout or a clean-up over many sessions, ends within
// the close time of one stream's TEARDOWN, whatever the device does
// (plays along, never reads its connections, hangs, or hangs while the
// talk's keep-alive request is on its way).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/talk_camera.h"
#include "media/voice_fixture.h"
#include "platform/relay/backchannel.h"
#include "support/temp_dir.h"

namespace media_test {

namespace {

// A device that stops answering holds every stop for the close time
// (2 s) and not longer; before, a voice stop took 12 s and more.
constexpr auto kStopBound = std::chrono::seconds(5);

// The time between the talk's keep-alives while a row waits for one.
constexpr uint32_t kKeepAliveMs = 200;

// Closes (a stop, a logout, a clean-up) while the device may hang, then lets
// the device go on: the close succeeds within the bound.
void expectClosedInTime(const std::function<BOOL()> &close, RtspServer &server)
{
    const auto start = std::chrono::steady_clock::now();
    const BOOL bClosed = close();
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    server.resume();
    EXPECT_TRUE(bClosed);
    EXPECT_LT(dSeconds, std::chrono::duration<double>(kStopBound).count()) << dSeconds << " s";
}

// A GStreamer server with the back channel of the test's own, which the
// test can stop: false, with a failure unless it is to be skipped, when it
// does not run.
bool startTalkServer(RtspServer &server, const korval_test::TempDir &dir)
{
    RtspOptions options;
    options.strTalkFile = dir.file("received.pcma");
    if (server.start(dir, options)) {
        return true;
    }
    if (server.skipReason().empty()) {
        ADD_FAILURE() << "the RTSP server with the back channel did not start";
    }
    return false;
}

enum class Device { PlaysAlong, NeverReads, Stopped, KeepAliveInFlight };

const char *nameOf(Device eDevice)
{
    switch (eDevice) {
    case Device::PlaysAlong:
        return "PlaysAlong";
    case Device::NeverReads:
        return "NeverReads";
    case Device::Stopped:
        return "Stopped";
    case Device::KeepAliveInFlight:
        return "KeepAliveInFlight";
    }
    return "";
}

class VoiceStopTest : public VoiceTest, public ::testing::WithParamInterface<Device> {
protected:
    void TearDown() override
    {
        kv_relay::BackChannel::setKeepAliveIntervalForTesting(0);
        VoiceTest::TearDown();
    }
};

struct Road {
    const char *pszName;
    std::function<LPVOID(LPVOID)> start;
    BOOL (*stop)(LPVOID);
};

// Every voice road, each stopped with its own stop.
std::vector<Road> voiceRoads()
{
    return {
        {"talk", [](LPVOID lpUser) { return KORVAL_StartVoiceCom(lpUser, 1, nullptr, nullptr); },
         KORVAL_StopVoiceCom},
        {"voice input", [](LPVOID lpUser) { return KORVAL_StartInputVoiceSrv(lpUser, 1); }, KORVAL_StopInputVoiceSrv},
        {"broadcast", [](LPVOID lpUser) { return KORVAL_StartVoiceBroadcast(lpUser, 1); }, KORVAL_StopVoiceBroadcast},
        {"group broadcast",
         [](LPVOID lpUser) {
             BroadcastChnInfo astChannels[1] = {};
             astChannels[0].udwChannelID = 1;
             BroadcastChnList stList = {1, astChannels};
             return KORVAL_CreateVoiceBroadcastGroup(lpUser, &stList);
         },
         KORVAL_StopVoiceBroadcast},
    };
}

TEST_P(VoiceStopTest, EveryVoiceStopEndsWithinTheCloseTime)
{
    const Device eDevice = GetParam();
    // A device that hangs is a real server stopped; the others are scripted.
    korval_test::TempDir dir;
    RtspServer server;
    if (eDevice == Device::Stopped && !startTalkServer(server, dir)) {
        GTEST_SKIP() << server.skipReason();
    }
    if (eDevice == Device::KeepAliveInFlight) {
        kv_relay::BackChannel::setKeepAliveIntervalForTesting(kKeepAliveMs);
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    for (const Road &road : voiceRoads()) {
        SCOPED_TRACE(road.pszName);
        std::unique_ptr<TalkCamera> pCamera;
        std::string strUrl;
        if (eDevice == Device::Stopped) {
            strUrl = server.url("/talk");
        } else {
            TalkCamera::Options options;
            options.bSilentAtKeepAlive = eDevice == Device::KeepAliveInFlight;
            pCamera.reset(new TalkCamera(options));
            strUrl = pCamera->url();
        }
        serveTalkUrl(strUrl);
        m_device.answer("POST", "/OVRA/V1.0/Media/Audio/Broadcast", "{\"URL\":\"" + strUrl + "\",\"GroupID\":12}");
        LPVOID lpPlay = road.start(lpUserID);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        switch (eDevice) {
        case Device::PlaysAlong:
            break;
        case Device::NeverReads:
            pCamera->peer().stopReading();
            break;
        case Device::Stopped:
            server.suspend();
            break;
        case Device::KeepAliveInFlight:
            // The camera has read the keep-alive and answers nothing from now on.
            ASSERT_TRUE(eventually([&] {
                const std::vector<std::string> seen = pCamera->methods();
                return std::find(seen.begin(), seen.end(), "GET_PARAMETER") != seen.end();
            }));
            break;
        }
        expectClosedInTime([&] { return road.stop(lpPlay); }, server);
        EXPECT_EQ(liveSessions(), 0u);
        EXPECT_EQ(portsInUse(), 0u);
        if (eDevice == Device::PlaysAlong) {
            // The stream's set-up, the back channel's, and a TEARDOWN for each.
            pCamera->peer().finish();
            EXPECT_EQ(pCamera->methods(), (std::vector<std::string>{"OPTIONS", "DESCRIBE", "SETUP", "PLAY", "DESCRIBE",
                                                                     "SETUP", "PLAY", "TEARDOWN", "TEARDOWN"}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, VoiceStopTest,
                         ::testing::Values(Device::PlaysAlong, Device::NeverReads, Device::Stopped,
                                           Device::KeepAliveInFlight),
                         [](const ::testing::TestParamInfo<Device> &info) { return nameOf(info.param); });

// A logout and a clean-up close the live views and the talk of a device that
// hangs (its stream server stopped) together: all their TEARDOWNs within one
// close time, not one close time after another.
TEST_F(VoiceTest, LogoutAndCleanupCloseTheSessionsOfAHungDeviceTogether)
{
    korval_test::TempDir dir;
    RtspServer server;
    if (!startTalkServer(server, dir)) {
        GTEST_SKIP() << server.skipReason();
    }
    serveStreamUrl(server.url("/live"));
    serveTalkUrl(server.url("/talk"));
    const struct {
        const char *pszName;
        std::function<BOOL(LPVOID)> close;
    } closers[] = {
        {"logout", [](LPVOID lpUser) { return KORVAL_Logout(lpUser); }},
        {"clean-up", [](LPVOID) { return KORVAL_Cleanup(); }},
    };
    for (const auto &closer : closers) {
        SCOPED_TRACE(closer.pszName);
        LPVOID lpUserID = login();
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        for (int i = 0; i < 4; ++i) {
            PreviewInfo st = preview(1);
            ASSERT_NE(KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr), nullptr) << KORVAL_GetLastError();
        }
        ASSERT_NE(KORVAL_StartVoiceCom(lpUserID, 1, nullptr, nullptr), nullptr) << KORVAL_GetLastError();
        ASSERT_EQ(liveSessions(), 5u);
        server.suspend();
        expectClosedInTime([&] { return closer.close(lpUserID); }, server);
        EXPECT_EQ(liveSessions(), 0u);
    }
}

}  // namespace

}  // namespace media_test
