// Local media files, sound and microphone, the player's feature switches,
// event record search and the cloud media cache, through the exports.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <functional>
#include <string>

#include "media/live_fixture.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "common/base/korval_errors.h"

namespace media_test {

namespace {

std::atomic<uint32_t> g_udwPictures{0};
void KORVAL_STDCALL countPicture(LPVOID, DecodeVideoData *, LPVOID)
{
    ++g_udwPictures;
}

class PlayerFeatures : public DrawingTest {
protected:
    // A 3-second MP4 with H.264 and AAC, made by ffmpeg; empty when it cannot.
    std::string clip()
    {
        const std::string strFile = m_dir.file("clip.mp4");
        const std::string strMake =
            "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi "
            "-i sine=frequency=440:sample_rate=8000 -t 3 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p "
            "-c:a aac -y " + strFile;
        return system(strMake.c_str()) == 0 ? strFile : std::string();
    }
    // A play handle with a player port: a local file, opened.
    LPVOID openClip()
    {
        const std::string strFile = clip();
        if (strFile.empty()) {
            return nullptr;
        }
        return KORVAL_OpenMediaFile(strFile.c_str());
    }
    // Plays the opened file in a window, its decoded pictures counted from
    // naught in g_udwPictures; skips the test (the file closed) without X.
    void startCountingPictures(LPVOID lpPlay)
    {
        g_udwPictures = 0;
        ASSERT_TRUE(KORVAL_SetPlayDecodeVideoCB(lpPlay, countPicture, 1, nullptr));
        if (!xOrSkip()) {
            KORVAL_StopPlayMediaFile(lpPlay);
            GTEST_SKIP() << s_pX->skipReason();
        }
        ASSERT_TRUE(KORVAL_StartPlayMediaFile(lpPlay, asWindow(s_pX->window(0, 0, 320, 240, 0))));
    }
    // Player ports in use, as the memory table lists them.
    static uint32_t portsInUse()
    {
        PlayMemTable stTable{};
        if (!KORVAL_GetRealPlayMemTable(REZUVAZE_MEM_PORT, &stTable)) {
            return 0;
        }
        return stTable.udwNum;
    }
};

LPVOID const kUnknown = reinterpret_cast<LPVOID>(0x5A5A5A);

TEST_F(PlayerFeatures, LocalFilePlaysThroughAPlayHandle)
{
    LPVOID lpPlay = openClip();
    if (lpPlay == nullptr && KORVAL_GetLastError() == 0) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    UINT32 udwTotal = 0;
    ASSERT_TRUE(KORVAL_GetMediaFileTime(lpPlay, &udwTotal));  // asked before the start, all the same
    EXPECT_EQ(udwTotal, 3u);
    EXPECT_FALSE(KORVAL_StartPlayMediaFile(lpPlay, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    startCountingPictures(lpPlay);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // Played at its own pace: some pictures soon, not all 75 at once.
    ASSERT_TRUE(eventually([] { return g_udwPictures.load() >= 10; }));
    EXPECT_LT(g_udwPictures.load(), 75u);
    // The sound of the file goes to the host's output (the null device
    // without a card).
    EXPECT_TRUE(KORVAL_OpenSound(lpPlay));
    ASSERT_TRUE(eventually([] { return g_udwPictures.load() >= 75; }));
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
    EXPECT_FALSE(KORVAL_StopPlayMediaFile(lpPlay));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_EQ(portsInUse(), 0u);
    EXPECT_EQ(liveSessions(), 0u);
}

// Moving a local file: to the key frame at or before the position, read
// back at once; while paused; after the file's end; not past it.
TEST_F(PlayerFeatures, LocalFileMovesToAPosition)
{
    // Five seconds of video, a key frame every two seconds.
    const std::string strFile = m_dir.file("gops.mp4");
    const std::string strMake = "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t 5 "
                                "-c:v libx264 -preset ultrafast -g 50 -keyint_min 50 -sc_threshold 0 -pix_fmt yuv420p "
                                "-y " + strFile;
    if (system(strMake.c_str()) != 0) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    LPVOID lpPlay = KORVAL_OpenMediaFile(strFile.c_str());
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    UINT32 udwTime = 3;
    EXPECT_FALSE(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_SETPLAYTIME, &udwTime));  // not started
    EXPECT_EQ(KORVAL_GetLastError(), 0xFFFFFFFFu);
    startCountingPictures(lpPlay);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    auto moveTo = [&](UINT32 udwSeconds) {
        UINT32 udwValue = udwSeconds;
        return KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_SETPLAYTIME, &udwValue);
    };
    auto playTime = [&] {
        UINT32 udwValue = 0xFFFF;
        EXPECT_TRUE(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_GETPLAYTIME, &udwValue));
        return udwValue;
    };
    // To the end, then back from there.
    ASSERT_TRUE(eventually([] { return g_udwPictures.load() >= 125; }));
    ASSERT_TRUE(moveTo(3));
    EXPECT_EQ(playTime(), 2u);  // the key frame before 3 s
    const uint32_t udwAtMove = g_udwPictures;
    EXPECT_TRUE(eventually([&] { return g_udwPictures.load() >= udwAtMove + 25 && playTime() >= 3; }));
    // While paused too.
    UINT32 udwUnused = 0;
    ASSERT_TRUE(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_PAUSE, &udwUnused));
    ASSERT_TRUE(moveTo(1));
    EXPECT_EQ(playTime(), 0u);
    ASSERT_TRUE(moveTo(4));
    EXPECT_EQ(playTime(), 4u);
    ASSERT_TRUE(KORVAL_PlayBackControl(lpPlay, KORVAL_PLAY_CTRL_RESUME, &udwUnused));
    // Past the end of the file.
    EXPECT_FALSE(moveTo(6));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(REZUVAZE_ERR_PARAM));  // the player's own code
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
    EXPECT_EQ(portsInUse(), 0u);
}

TEST_F(PlayerFeatures, LocalFileRefusals)
{
    // A file the player cannot read: its error, nothing registered, no port.
    const std::string strJunk = m_dir.file("junk.mp4");
    std::ofstream(strJunk) << "not a media file";
    for (const std::string &strName : {strJunk, m_dir.file("missing.mp4")}) {
        EXPECT_EQ(KORVAL_OpenMediaFile(strName.c_str()), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), 1006u);
    }
    EXPECT_EQ(KORVAL_OpenMediaFile(nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(liveSessions(), 0u);
    EXPECT_EQ(portsInUse(), 0u);
    // A file opened and never started: its stop gives the port back.
    LPVOID lpPlay = openClip();
    if (lpPlay == nullptr) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    EXPECT_EQ(portsInUse(), 1u);
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
    EXPECT_EQ(portsInUse(), 0u);
    UINT32 udwTotal = 0;
    EXPECT_FALSE(KORVAL_GetMediaFileTime(kUnknown, &udwTotal));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_GetMediaFileTime(kUnknown, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(PlayerFeatures, SoundAndMicrophoneControls)
{
    LPVOID lpPlay = openClip();
    if (lpPlay == nullptr) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    UINT32 udwValue = 0;
    // Volume out of range: refused before the handle is looked up.
    struct Range {
        LPVOID lpHandle;
        INT32 dwVolume;
        uint32_t udwError;  // 0: accepted
    } ranges[] = {{lpPlay, 256, 102}, {lpPlay, -1, 102}, {kUnknown, 300, 102}, {kUnknown, 100, 2003},
                  {lpPlay, 0, 0},     {lpPlay, 255, 0},  {lpPlay, 100, 0}};
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.dwVolume);
        EXPECT_EQ(KORVAL_SoundVolumeControl(r.lpHandle, r.dwVolume), r.udwError == 0 ? TRUE : FALSE);
        EXPECT_EQ(KORVAL_MicVolumeControl(r.lpHandle, r.dwVolume), r.udwError == 0 ? TRUE : FALSE);
        if (r.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), r.udwError);
        }
    }
    ASSERT_TRUE(KORVAL_GetSoundVolume(lpPlay, &udwValue));
    EXPECT_EQ(udwValue, 100u);
    ASSERT_TRUE(KORVAL_GetMicVolume(lpPlay, &udwValue));
    EXPECT_EQ(udwValue, 100u);
    // Opening sets the volume to 255.
    ASSERT_TRUE(KORVAL_OpenSound(lpPlay));
    ASSERT_TRUE(KORVAL_GetSoundVolume(lpPlay, &udwValue));
    EXPECT_EQ(udwValue, 255u);
    ASSERT_TRUE(KORVAL_OpenMic(lpPlay));
    ASSERT_TRUE(KORVAL_GetMicVolume(lpPlay, &udwValue));
    EXPECT_EQ(udwValue, 255u);
    EXPECT_TRUE(KORVAL_CloseMic(lpPlay));
    // The mute flag reaches the player unchanged.
    ASSERT_TRUE(KORVAL_SetMuteStatus(lpPlay, 7));
    ASSERT_TRUE(KORVAL_GetMuteStatus(lpPlay, &udwValue));
    EXPECT_EQ(udwValue, 7u);
    EXPECT_FALSE(KORVAL_GetMuteStatus(lpPlay, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ASSERT_TRUE(KORVAL_CloseSound(lpPlay));
    // Closed already: the player's refusal, mapped.
    EXPECT_FALSE(KORVAL_CloseSound(lpPlay));
    EXPECT_EQ(KORVAL_GetLastError(), 1004u);
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
    const std::string strLog = logText();
    EXPECT_NE(strLog.find("nvalid param, pbMute : "), std::string::npos);
    EXPECT_NE(strLog.find("Invalid param, dwVolume(0 - 255) : 256"), std::string::npos);
    EXPECT_NE(strLog.find("Invalid param, dwVolume( 0 ~ 255) : -1"), std::string::npos);
}

TEST_F(PlayerFeatures, SwitchesOfAPlayHandle)
{
    LPVOID lpPlay = openClip();
    if (lpPlay == nullptr) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    TargetTagInfo stTag = {1, 2, 3};
    PointInfo stPoint = {70000, 5};
    PosCfgInfo stPos = {};
    TempeParam stTempe = {2};
    ThermalParam stThermal = {};
    StatusSupportInfo stStatus = {ZOMA_RM_STATUS_PLAYING, 77};
    UINT32 udwA = 0;
    UINT32 udwB = 0;
    struct Case {
        const char *pszName;
        std::function<BOOL(LPVOID)> call;
        uint32_t udwError;  // 0: succeeds
    } cases[] = {
        // The switches of features this player does not have: its "not supported".
        {"IVA", [](LPVOID h) { return KORVAL_SetIVAEnable(h, 1); }, 1007},
        {"IVA show", [](LPVOID h) { return KORVAL_SetIVAShowParamEx(h, 3, 4); }, 1007},
        {"target tag", [&](LPVOID h) { return KORVAL_EnableTargetTag(h, &stTag); }, 1007},
        {"target tag null", [](LPVOID h) { return KORVAL_EnableTargetTag(h, nullptr); }, 102},
        {"IVA OSD", [](LPVOID h) { return KORVAL_EnableIVAOsd(h, 1); }, 1007},
        {"PTZ display", [](LPVOID h) { return KORVAL_SetPtzDisplayMode(h, 2); }, 1007},
        {"PTZ and fix", [](LPVOID h) { return KORVAL_SetPtzAndFixMode(h, 5, 6); }, 1007},
        {"PTZ and fix read", [&](LPVOID h) { return KORVAL_GetPtzAndFixMode(h, &udwA, &udwB); }, 1007},
        {"mouse 0", [&](LPVOID h) { return KORVAL_SetMouseMoveMode(h, 0, 1, 9, &stPoint); }, 1007},
        {"mouse 3", [&](LPVOID h) { return KORVAL_SetMouseMoveMode(h, 3, 1, 9, &stPoint); }, 1007},
        {"mouse 4", [&](LPVOID h) { return KORVAL_SetMouseMoveMode(h, 4, 1, 9, &stPoint); }, 1001},
        {"mouse null point", [](LPVOID h) { return KORVAL_SetMouseMoveMode(h, 0, 1, 9, nullptr); }, 102},
        {"GPU draw", [](LPVOID h) { return KORVAL_EnableGpuDraw(h, 1); }, 1007},
        {"decode queue", [](LPVOID h) { return KORVAL_SetDecodeQueueBufferNum(h, 8); }, 0xFFFFFFFF},
        {"record size", [](LPVOID h) { return KORVAL_SetRecordSize(h, 1u << 20); }, 0},
        {"POS", [](LPVOID h) { return KORVAL_EnabledPos(h, 1); }, 1007},
        {"POS config", [&](LPVOID h) { return KORVAL_SetPosCfgInfo(h, &stPos); }, 1007},
        {"temperature", [&](LPVOID h) { return KORVAL_SetTempeParam(h, &stTempe); }, 1007},
        {"temperature null", [](LPVOID h) { return KORVAL_SetTempeParam(h, nullptr); }, 102},
        {"quality", [](LPVOID h) { return KORVAL_SetPicQuality(h, 2); }, 0},
        {"packet cache", [](LPVOID h) { return KORVAL_SetPacketCacheFrameNum(h, 25); }, 0},
        {"thermal", [&](LPVOID h) { return KORVAL_SetThermalParam(h, &stThermal); }, 1007},
        {"net adjustment", [](LPVOID h) { return KORVAL_SetNetAdjustParam(h, 1, 2); }, 1007},
        {"fisheye circle", [&](LPVOID h) { return KORVAL_GetFishEyeParam(h, &stPoint, &udwA, nullptr); }, 1004},
        // No relay session behind a local file: the relay's "no session".
        {"status", [&](LPVOID h) { return KORVAL_GetStatusByType(h, &stStatus); }, 2301},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.call(lpPlay), c.udwError == 0 ? TRUE : FALSE);
        if (c.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        }
        // An unknown handle: 2003 unless an argument was refused first.
        EXPECT_FALSE(c.call(kUnknown));
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError == KORVAL_E_INVALID_PARAM ? KORVAL_E_INVALID_PARAM
                                                                           : KORVAL_E_PLAY_HANDLE_NOT_FOUND);
        EXPECT_FALSE(c.call(nullptr));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    }
    // Outputs are written only when the player answered.
    EXPECT_EQ(stPoint.dwX, 70000u);
    EXPECT_EQ(stStatus.dwStatus, 77u);
    udwA = 9;
    ASSERT_TRUE(KORVAL_IsFishEyeStream(lpPlay, &udwA));
    EXPECT_EQ(udwA, 0u);
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
    const std::string strLog = logText();
    EXPECT_NE(strLog.find(" Not find the play handle : "), std::string::npos);  // the record-size text
    EXPECT_NE(strLog.find("Set mouse move mode fail,retcode : 1,  opreate mode : 4"), std::string::npos);
    EXPECT_NE(strLog.find("KORVAL_SetTempeParam fail, retcode : 1007, play handle : "), std::string::npos);
}

TEST_F(PlayerFeatures, ProcessWideSwitches)
{
    // Features this player does not have: no GPU decoder is used, no overlay
    // is drawn, no stream is decrypted, no cloud media is cached.
    GpuAbleState stGpu;
    memset(&stGpu, 0xEE, sizeof(stGpu));
    RsaKeyInfo stKey{};
    stKey.udwKeyType = 1;
    const struct {
        const char *pszName;
        std::function<BOOL()> call;
        uint32_t udwError;
    } cases[] = {
        {"IVA show", [] { return KORVAL_SetIVAShowParam(3); }, 1007},
        {"GPU decode", [] { return KORVAL_EnabledGPUDecode(1); }, 1007},
        {"GPU decode off", [] { return KORVAL_EnabledGPUDecode(0); }, 1007},
        {"GPU decode Ex", [&] { return KORVAL_EnabledGPUDecodeEx(1, &stGpu); }, 1007},
        {"GPU decode Ex null", [] { return KORVAL_EnabledGPUDecodeEx(1, nullptr); }, 102},
        {"draw language", [] { return KORVAL_SetDrawLanguage(2); }, 1007},
        {"stream key", [&] { return KORVAL_SetRsaKey(&stKey); }, 1007},
        {"stream key read", [&] { return KORVAL_GetRsaKey(&stKey); }, 1007},
        {"cloud cache", [&] { return KORVAL_CreateCloudMediaCache(m_dir.path().c_str(), 64); }, 1007},
        {"cloud cache null", [] { return KORVAL_CreateCloudMediaCache(nullptr, 64); }, 102},
        {"cloud cache clean", [] { return KORVAL_DeleteCloudMediaCache(); }, 1007},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(c.call()) << c.pszName;
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError) << c.pszName;
    }
    EXPECT_EQ(stGpu.audwState[0], 0xEEEEEEEEu);  // a refusal writes nothing back
    EXPECT_EQ(stKey.udwKeyType, 1u);

    // The memory table: one record per port of the type asked for.
    PlayMemTable stTable{};
    stTable.udwNum = 5;
    EXPECT_FALSE(KORVAL_GetRealPlayMemTable(REZUVAZE_MEM_PORT, &stTable));  // no port: none matches
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    EXPECT_EQ(stTable.udwNum, 0u);
    LPVOID lpPlay = openClip();
    if (lpPlay == nullptr) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    ASSERT_TRUE(KORVAL_GetRealPlayMemTable(REZUVAZE_MEM_PORT, &stTable));
    EXPECT_EQ(stTable.udwNum, 1u);
    EXPECT_NE(stTable.astMemInfo[0].udwWord1, 0u);  // the port number
    EXPECT_FALSE(KORVAL_GetRealPlayMemTable(99, &stTable));

    // The player offers no face correction; only a null handle is refused first.
    EXPECT_FALSE(KORVAL_CorrectFacePic("a.jpg", "b.jpg", kUnknown));
    EXPECT_EQ(KORVAL_GetLastError(), 1007u);
    EXPECT_FALSE(KORVAL_CorrectFacePic("a.jpg", "b.jpg", nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    // Remuxing the clip into Matroska.
    const std::string strOut = m_dir.file("clip.mkv");
    ASSERT_TRUE(KORVAL_FileRemuxing(m_dir.file("clip.mp4").c_str(), strOut.c_str()));
    EXPECT_GT(korval_test::readFile(strOut).size(), 1000u);
    EXPECT_FALSE(KORVAL_FileRemuxing(m_dir.file("none.mp4").c_str(), strOut.c_str()));
    EXPECT_EQ(KORVAL_GetLastError(), 1006u);
    {
        // An output that cannot be written whole (here: past the process's
        // size limit, its last bytes going out as the file closes) fails.
        korval_test::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(KORVAL_FileRemuxing(m_dir.file("clip.mp4").c_str(), m_dir.file("cut.mkv").c_str()));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FILE_WRITE_FAILED);
    }
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
}

TEST_F(PlayerFeatures, SessionIdOfALocalFile)
{
    // The session ID of a session without a relay stream is empty.
    LPVOID lpPlay = openClip();
    if (lpPlay == nullptr) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    char szID[KORVAL_SESSION_ID_LEN];
    memset(szID, 'x', sizeof(szID));
    ASSERT_TRUE(KORVAL_GetSessionID(lpPlay, szID));
    EXPECT_STREQ(szID, "");
    EXPECT_FALSE(KORVAL_GetSessionID(lpPlay, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_GetSessionID(kUnknown, szID));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    ASSERT_TRUE(KORVAL_StopPlayMediaFile(lpPlay));
}

TEST_F(PlayerFeatures, RelaySessionOfALiveView)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << s_pRtsp->skipReason();
    }
    // The packet buffer is taken before initialisation too, and reaches the
    // next stream opened.
    KORVAL_Cleanup();
    EXPECT_TRUE(KORVAL_SetPacketBuffer(500));
    ASSERT_TRUE(KORVAL_Init());
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    PreviewInfo st = preview(1);
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr);
    KORVAL_SetPacketBuffer(2000);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    PlayMemTable stTable{};
    ASSERT_TRUE(KORVAL_GetRealPlayMemTable(REZUVAZE_MEM_PORT, &stTable));
    ASSERT_EQ(stTable.udwNum, 1u);
    EXPECT_EQ(stTable.astMemInfo[0].udwWord3, 500u);

    char szID[KORVAL_SESSION_ID_LEN] = {};
    ASSERT_TRUE(KORVAL_GetSessionID(lpPlay, szID));
    EXPECT_NE(szID[0], '\0');
    StatusSupportInfo stStatus = {ZOMA_RM_STATUS_PLAYING, 77};
    ASSERT_TRUE(KORVAL_GetStatusByType(lpPlay, &stStatus));
    EXPECT_EQ(stStatus.dwStatus, 1u);
    stStatus = {ZOMA_RM_STATUS_SEEKABLE, 77};
    ASSERT_TRUE(KORVAL_GetStatusByType(lpPlay, &stStatus));
    EXPECT_EQ(stStatus.dwStatus, 0u);  // live
    // A status the relay does not know: its "not supported", the word left
    // as it was.
    stStatus = {99, 77};
    EXPECT_FALSE(KORVAL_GetStatusByType(lpPlay, &stStatus));
    EXPECT_EQ(KORVAL_GetLastError(), 2019u);
    EXPECT_EQ(stStatus.dwStatus, 77u);
    ASSERT_TRUE(KORVAL_StopRealPlay(lpPlay));
}


// The device lists fewer records than it counts; one page per Find.
TEST_F(PlayerFeatures, EventRecordSearchPages)
{
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    const char *pszPath = "/OVRA/V1.0/Channels/Media/Video/Streams/EventRecords";
    std::string strItems;
    for (int i = 0; i < 10; ++i) {
        strItems += std::string(i != 0 ? "," : "") + "{\"ChannelID\":" + std::to_string(i + 1) +
                    ",\"RecordType\":4,\"Begin\":" + std::to_string(1000 + i) + ",\"End\":2000,\"Extra\":\"x\"}";
    }
    UINT32 audwChannels[2] = {1, 2};
    EventRecordParam stParam{};
    stParam.udwChnNum = 2;
    stParam.pudwChannels = audwChannels;
    stParam.udwRecordType = 4;
    stParam.udwLimit = 25;
    struct Case {
        const char *pszName;
        std::string strReply;
        uint32_t udwCallerNum;
        uint32_t udwTotal;
        uint32_t udwNum;
    } cases[] = {
        {"counted 25, listed 10", "{\"Total\":25,\"Nums\":25,\"RecordInfos\":[" + strItems + "]}", 0, 25, 10},
        {"no count: the caller's 3", "{\"Total\":25,\"RecordInfos\":[" + strItems + "]}", 3, 25, 3},
        {"no total: the caller's", "{\"Nums\":2,\"RecordInfos\":[" + strItems + "]}", 0, 41, 2},
    };
    std::mutex bodyMutex;
    std::string strBody;
    std::string strData;
    int dwStatus = 0;
    m_server.route("PUT", pszPath, [&](const devsim::Request &req) {
        std::lock_guard<std::mutex> lock(bodyMutex);
        strBody = req.body;
        return devsim::Reply::envelope(dwStatus, strData);
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        {
            std::lock_guard<std::mutex> lock(bodyMutex);
            strData = c.strReply;
        }
        ListQueryResult stResult = {41, 7, c.udwCallerNum};
        LPVOID lpFind = KORVAL_FindEventRecordList(lpUserID, &stParam, &stResult);
        ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
        EXPECT_EQ(stResult.udwTotal, c.udwTotal);
        EXPECT_EQ(stResult.udwOffset, 7u);
        EXPECT_EQ(stResult.udwNum, c.udwNum);
        EventRecordInfo stInfo;
        for (uint32_t i = 0; i < c.udwNum; ++i) {
            memset(&stInfo, 0xAB, sizeof(stInfo));
            ASSERT_TRUE(KORVAL_FindNextEventRecordInfo(lpFind, &stInfo));
            EXPECT_EQ(stInfo.udwChannelID, i + 1);
            EXPECT_EQ(stInfo.udwBeginTime, 1000 + i);
            EXPECT_EQ(stInfo.udwEndTime, 2000u);
            const UCHAR aZero[sizeof(stInfo.szReserve)] = {};
            EXPECT_EQ(memcmp(stInfo.szReserve, aZero, sizeof(aZero)), 0);
        }
        EXPECT_FALSE(KORVAL_FindNextEventRecordInfo(lpFind, &stInfo));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_FALSE(KORVAL_FindNextEventRecordInfo(lpFind, &stInfo));  // stays at the end
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
        ASSERT_TRUE(KORVAL_FindCloseEventRecordList(lpFind));
        EXPECT_FALSE(KORVAL_FindNextEventRecordInfo(lpFind, &stInfo));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
        EXPECT_FALSE(KORVAL_FindCloseEventRecordList(lpFind));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    }
    // The condition as the device got it.
    {
        std::lock_guard<std::mutex> lock(bodyMutex);
        strBody.erase(std::remove_if(strBody.begin(), strBody.end(), [](char ch) { return isspace(ch) != 0; }),
                      strBody.end());
        EXPECT_NE(strBody.find("\"Channels\":[1,2]"), std::string::npos) << strBody;
        EXPECT_NE(strBody.find("\"Limit\":25"), std::string::npos) << strBody;
    }
    // Refusals leave nothing registered.
    ListQueryResult stResult{};
    EXPECT_EQ(KORVAL_FindEventRecordList(lpUserID, nullptr, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_FindEventRecordList(kUnknown, &stParam, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    {
        std::lock_guard<std::mutex> lock(bodyMutex);
        dwStatus = 60003;
    }
    EXPECT_EQ(KORVAL_FindEventRecordList(lpUserID, &stParam, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60003u);
}

}  // namespace

}  // namespace media_test
