// Voice talk, voice input and broadcast against the GStreamer RTSP server's
// ONVIF audio back channel: what the library sends arrives at the server.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "media/voice_fixture.h"
#include "support/temp_dir.h"

namespace media_test {

namespace {

// Atomic, so the test can poll it while the callback counts on whatever thread the library calls
// it from. It is shared by the whole program, so a test sets it to zero before it hands over the
// callback.
std::atomic<uint32_t> g_udwAudio{0};
void KORVAL_STDCALL countAudio(LPVOID, DecodeAudioData *, LPVOID)
{
    ++g_udwAudio;
}
std::atomic<uint32_t> g_udwVoice{0};
void KORVAL_STDCALL countVoice(LPVOID, ParseVoiceData *, LPVOID, UINT32)
{
    ++g_udwVoice;
}

// One session is tested in both directions: the device's audio is counted by countVoice, and what
// the test puts in is looked for in the file that the back channel writes.
TEST_F(VoiceTest, InputBlocksReachTheDeviceAndItsAudioComesBack)
{
    // When the server failed without a skip reason, talkOrSkip() has already recorded a failure.
    // The skip then just leaves the test, which still counts as failed.
    if (!talkOrSkip()) {
        GTEST_SKIP() << s_pTalk->skipReason();
    }
    serveTalkUrl(s_pTalk->url("/talk"));
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    char szUrl[KORVAL_AUDIO_TALK_URL_LEN];
    ASSERT_TRUE(KORVAL_GetAudioTalkURL(lpUserID, 1, szUrl));
    EXPECT_EQ(std::string(szUrl), s_pTalk->url("/talk"));  // no credentials in it

    LPVOID lpPlay = KORVAL_StartInputVoiceSrv(lpUserID, 1);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    // Cleared before the callback is set, so the five blocks awaited below all come from this
    // session.
    g_udwVoice = 0;
    ASSERT_TRUE(KORVAL_SetParseVoiceDataCB(lpPlay, countVoice, 1, nullptr));
    EXPECT_TRUE(eventually([] { return g_udwVoice.load() >= 5; }));  // the device's audio
    // A known A-law block, sent as it is.
    std::vector<UCHAR> block(800);
    // The bytes run from 0x10 to 0xD7 (16 + 199 = 215) and start over every 200, so the block
    // holds four rounds. No value stands twice in a row, so the block cannot pass for the run of
    // 0xD5 looked for later.
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<UCHAR>(0x10 + i % 200);
    }
    // Data type 0 marks A-law, which goes out unchanged; that is why the very same bytes can be
    // searched for in the file.
    VoiceDataParam stParam = {0, 0, 0};
    ASSERT_TRUE(KORVAL_InputVoiceData(lpPlay, block.data(), static_cast<UINT32>(block.size()), &stParam));
    // The server's back-channel pipeline may still be starting when the
    // first packets come: the block is sent again until it is seen.
    const std::string strBlock(block.begin(), block.end());
    // Each poll that does not find the block sends it once more. All 800 bytes must stand in one
    // piece, so a block of which only a part arrived does not count.
    EXPECT_TRUE(eventually([&] {
        if (received().find(strBlock) != std::string::npos) {
            return true;
        }
        KORVAL_InputVoiceData(lpPlay, block.data(), static_cast<UINT32>(block.size()), &stParam);
        return false;
    })) << received().size() << " bytes received";
    // 16-bit PCM is encoded first: silence is 0xD5 in A-law.
    std::vector<int16_t> pcm(160, 0);
    stParam.udwDataType = 1;
    // The length is in bytes: 160 samples of two bytes make 320. Each sample becomes one A-law
    // byte, hence the 160 bytes expected below.
    ASSERT_TRUE(KORVAL_InputVoiceData(lpPlay, reinterpret_cast<UCHAR *>(pcm.data()), 320, &stParam));
    EXPECT_TRUE(eventually([&] { return received().find(std::string(160, '\xD5')) != std::string::npos; }));
    // Buffer and length are good here, so the refusal comes from the null parameter block alone.
    EXPECT_FALSE(KORVAL_InputVoiceData(lpPlay, block.data(), 10, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    ASSERT_TRUE(KORVAL_StopInputVoiceSrv(lpPlay));
    // The stop has taken the handle out of use, so another road's stop does not find it either.
    EXPECT_FALSE(KORVAL_StopVoiceCom(lpPlay));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_EQ(portsInUse(), 0u);
}

TEST_F(VoiceTest, TalkSendsTheMicrophoneAndPlaysTheDevice)
{
    if (!talkOrSkip()) {
        GTEST_SKIP() << s_pTalk->skipReason();
    }
    serveTalkUrl(s_pTalk->url("/talk"));
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    g_udwAudio = 0;
    // The file is kept for the whole suite and may hold audio of earlier tests, so only its growth
    // counts. 1600 bytes of A-law at 8000 samples a second are 0.2 s of sound.
    const size_t before = received().size();
    LPVOID lpPlay = KORVAL_StartVoiceCom(lpUserID, 1, countAudio, nullptr);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(eventually([] { return g_udwAudio.load() >= 5; }));
    // The microphone (the null device without a card: silence) goes out
    // at its own pace.
    EXPECT_TRUE(eventually([&] { return received().size() >= before + 1600; }));
    // Closing the microphone does not end the talk: the handle must still be good for the stop
    // that follows.
    ASSERT_TRUE(KORVAL_CloseMic(lpPlay));
    ASSERT_TRUE(KORVAL_StopVoiceCom(lpPlay));
    EXPECT_EQ(portsInUse(), 0u);
    EXPECT_EQ(liveSessions(), 0u);
}

TEST_F(VoiceTest, BroadcastGroupsAndFailedStarts)
{
    if (!talkOrSkip()) {
        GTEST_SKIP() << s_pTalk->skipReason();
    }
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    // The device creates the group and names the URL to send to.
    m_device.answer("POST", "/OVRA/V1.0/Media/Audio/Broadcast",
                    "{\"URL\":\"" + s_pTalk->url("/talk") + "\",\"GroupID\":12}");
    std::string strStatus;
    // Entry i carries ID i, with a comma before each but the first. The device reports 200
    // channels, more than the 128 that the test expects back.
    for (int i = 0; i < 200; ++i) {
        strStatus += std::string(i != 0 ? "," : "") + "{\"ID\":" + std::to_string(i) + ",\"Status\":1}";
    }
    m_device.answer("GET", "/OVRA/V1.0/Media/Audio/Broadcast/12", "{\"Num\":200,\"GroupInfos\":[" + strStatus + "]}");
    m_device.answer("PUT", "/OVRA/V1.0/Media/Audio/Broadcast/12/*", "{}");
    BroadcastChnInfo astChannels[2] = {};
    astChannels[0].udwChannelID = 1;
    astChannels[1].udwChannelID = 2;
    BroadcastChnList stList = {2, astChannels};
    const size_t before = received().size();
    LPVOID lpGroup = KORVAL_CreateVoiceBroadcastGroup(lpUserID, &stList);
    ASSERT_NE(lpGroup, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(eventually([&] { return received().size() >= before + 800; }));
    BroadcastGroupStatus stGroup;
    memset(&stGroup, 0, sizeof(stGroup));
    ASSERT_TRUE(KORVAL_GetVoiceBroadcastChlStatus(lpGroup, &stGroup));
    // The list is cut, not refused: the first 128 entries stay in order, so the last one, at index
    // 127, has ID 127.
    EXPECT_EQ(stGroup.udwNum, 128u);
    EXPECT_EQ(stGroup.astChnStatus[127].dwChannelID, 127u);
    EXPECT_FALSE(KORVAL_GetVoiceBroadcastChlStatus(lpGroup, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ASSERT_TRUE(KORVAL_StopVoiceBroadcast(lpGroup));
    // The same call with the same buffer worked before the stop; now the handle is unknown.
    EXPECT_FALSE(KORVAL_GetVoiceBroadcastChlStatus(lpGroup, &stGroup));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);

    // Failed starts leave no session and no player port.
    struct Case {
        const char *pszName;
        std::string strUrl;   // empty: the device refuses the URL request
        // The error that all three starts below must leave. In the last case it is the code of the
        // device's own reply, passed on unchanged.
        uint32_t udwError;
    } cases[] = {
        {"no back channel", s_pTalk->url("/live"), 2001},
        {"nobody listening", "rtsp://127.0.0.1:1/talk", 2001},
        {"device refuses", "", 60003},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.strUrl.empty()) {
            // This refusal is for the same method and path that serveTalkUrl() answered in the
            // cases before, and has to take its place.
            m_server.route("GET", "/OVRA/V1.0/Channels/*/Media/Talk",
                           [](const devsim::Request &) { return devsim::Reply::envelope(60003); });
        } else {
            serveTalkUrl(c.strUrl);
        }
        EXPECT_EQ(KORVAL_StartVoiceCom(lpUserID, 1, nullptr, nullptr), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        // The group request set up above would still give a working URL, so this failure shows
        // that a broadcast to one channel takes the talk URL instead.
        EXPECT_EQ(KORVAL_StartVoiceBroadcast(lpUserID, 1), nullptr);
        // The last error is read right after each start, before the next call can replace it.
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        EXPECT_EQ(KORVAL_StartInputVoiceSrv(lpUserID, 1), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        EXPECT_EQ(liveSessions(), 0u);
        EXPECT_EQ(portsInUse(), 0u);
    }
    EXPECT_EQ(KORVAL_StartVoiceCom(nullptr, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    InputVoiceSrvInfo stInfo = {1, 1};
    // The login and stInfo are filled in, so the null second argument alone is what gets refused.
    EXPECT_EQ(KORVAL_StartInputVoiceSrv_V30(lpUserID, nullptr, &stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace

}  // namespace media_test
