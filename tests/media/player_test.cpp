// The player layer: pictures captured to JPEG, local recording by remuxing,
// RTMP pulls read as FLV, the answers to wrong calls, callbacks that stop
// with their port, and frame blocks fed in by hand (streams nobody decodes).
#include <malloc.h>

#include <random>
#include <set>
#include <thread>

#include "common/bp/log_writer.h"
#include "media/media_fixture.h"
#include "platform/player/rezuvaze_stream.h"
#include "src/media/media_libs.h"
#include "support/limit_clock.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media_test {

using ns_Velkit::mapPlayerError;

// Adds nothing to MediaTest. A type of its own gives the tests below their suite name, and they
// keep their files in the fixture's m_dir.
class Player : public MediaTest {};

namespace {

// What readBack found. With bOpened false the other fields hold their defaults, so a caller checks
// it before it trusts a size or a duration.
struct FileFacts {
    bool bOpened = false;
    // In the file's stream order, so comparing the whole vector checks the number of streams and
    // their order as well as the codecs.
    std::vector<AVCodecID> codecs;
    int iWidth = 0;
    int iHeight = 0;
    double dSeconds = 0;
};

// What FFmpeg reads back from a file the player wrote.
FileFacts readBack(const std::string &strFile)
{
    FileFacts facts;
    // Must start as null so that avformat_open_input allocates the context. When opening fails
    // FFmpeg frees it itself, which is why the early return closes nothing.
    AVFormatContext *pIn = nullptr;
    if (avformat_open_input(&pIn, strFile.c_str(), nullptr, nullptr) < 0) {
        return facts;
    }
    // Reads some packets to fill in what the header alone may not tell, such as the picture size.
    // If this fails, bOpened stays false although the file did open, and the context is still
    // closed below.
    if (avformat_find_stream_info(pIn, nullptr) >= 0) {
        facts.bOpened = true;
        for (unsigned i = 0; i < pIn->nb_streams; ++i) {
            const AVCodecParameters *pPar = pIn->streams[i]->codecpar;
            facts.codecs.push_back(pPar->codec_id);
            // With several video streams the last one's size would stand.
            if (pPar->codec_type == AVMEDIA_TYPE_VIDEO) {
                facts.iWidth = pPar->width;
                facts.iHeight = pPar->height;
            }
        }
        // FFmpeg counts the duration in units of 1/AV_TIME_BASE, so 3000000 becomes 3.0 seconds.
        // An unknown duration is a negative number and is reported as 0.
        facts.dSeconds = pIn->duration > 0 ? static_cast<double>(pIn->duration) / AV_TIME_BASE : 0;
    }
    avformat_close_input(&pIn);
    return facts;
}

// Hands one frame block to an input port, as the relay does.
int32_t feedBlock(int32_t dwPort, uint8_t byType, const std::vector<uint8_t> &payload, bool bKey = true,
                  int64_t llPtsUs = INT64_MIN)
{
    REZuvaze_BlockHeader header = {};
    memcpy(header.abMagic, kRezuvazeBlockMagic, sizeof(header.abMagic));
    header.byType = byType;
    header.byFlags = bKey ? REZUVAZE_BLOCK_FLAG_KEY : 0;
    header.udwLength = static_cast<uint32_t>(payload.size());
    // One value serves as both time stamps, so a block fed here describes a stream without
    // reordered frames. The default INT64_MIN equals FFmpeg's AV_NOPTS_VALUE, no time stamp.
    header.llPts = llPtsUs;
    header.llDts = llPtsUs;
    // Header and payload go in as one contiguous buffer: a 48-byte payload makes a block of
    // sizeof(header) + 48 bytes, with udwLength counting the 48 alone.
    std::vector<uint8_t> block(sizeof(header) + payload.size());
    memcpy(block.data(), &header, sizeof(header));
    // An empty vector's data() may be null, which memcpy does not allow even for a length of zero.
    if (!payload.empty()) {
        memcpy(block.data() + sizeof(header), payload.data(), payload.size());
    }
    return REZuvaze_InputData(dwPort, block.data(), static_cast<uint32_t>(block.size()));
}

// A video stream of the codec whose size nobody has told the player.
int32_t announceVideo(int32_t dwPort, AVCodecID codec)
{
    // Width and height stay zero here. The player has to find the size in the frames themselves,
    // which is the path the tests with announceVideo are after.
    REZuvaze_StreamInfo info = {};
    info.udwMediaType = 1;
    info.udwCodecId = static_cast<uint32_t>(codec);
    // The struct travels as raw bytes, so it has to be the very type the player reads back from
    // the block.
    std::vector<uint8_t> payload(sizeof(info));
    memcpy(payload.data(), &info, sizeof(info));
    return feedBlock(dwPort, REZUVAZE_BLOCK_STREAM_INFO, payload);
}

// One packet's bytes, owned by the frame, so they outlive the file they were read from.
struct Frame {
    std::vector<uint8_t> data;
    bool bKey = false;
};

// The video packets of a file, in order.
std::vector<Frame> framesOf(const std::string &strFile)
{
    std::vector<Frame> frames;
    AVFormatContext *pIn = nullptr;
    if (avformat_open_input(&pIn, strFile.c_str(), nullptr, nullptr) < 0) {
        return frames;
    }
    AVPacket *pPkt = av_packet_alloc();
    // A failed packet allocation, the end of the file and a read error all end the loop alike. A
    // damaged file therefore yields the frames read up to the damage, not an error.
    while (pPkt != nullptr && av_read_frame(pIn, pPkt) >= 0) {
        if (pIn->streams[pPkt->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // The bytes are copied because av_packet_unref below gives up the packet's buffer.
            frames.push_back(Frame{std::vector<uint8_t>(pPkt->data, pPkt->data + pPkt->size),
                                   (pPkt->flags & AV_PKT_FLAG_KEY) != 0});
        }
        // Done for packets of other streams too; a skipped one would keep its buffer when the next
        // read reuses pPkt.
        av_packet_unref(pPkt);
    }
    av_packet_free(&pPkt);
    avformat_close_input(&pIn);
    return frames;
}

// A raw H.264 stream of 320x240 at 25 frames a second, a key frame each
// second, made with ffmpeg; empty when it cannot.
std::vector<Frame> h264Frames(const korval_test::TempDir &dir, const char *pszName, int iFrames, int iWidth = 320,
                              int iHeight = 240, const char *pszEncoder = "libx264")
{
    // ffmpeg picks the output format from the name's extension, so pszName has to suit pszEncoder:
    // .h264 with libx264, .hevc with libx265.
    const std::string strFile = dir.file(pszName);
    const std::string strMake = "ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=" +
                                std::to_string(iWidth) + "x" + std::to_string(iHeight) + ":rate=25 -frames:v " +
                                std::to_string(iFrames) + " -c:v " + pszEncoder + " -preset ultrafast -g 25 " +
                                "-keyint_min 25 -x265-params log-level=none -y " + strFile;
    // Callers take an empty result as a reason to skip. It stands for a failed ffmpeg run as well
    // as for a file that could not be read back.
    return system(strMake.c_str()) == 0 ? framesOf(strFile) : std::vector<Frame>();
}

// Bytes the process holds from malloc: blocks in use inside the arenas plus the large ones glibc
// maps separately, which uordblks leaves out. Freed memory that the allocator keeps is not
// counted. Other threads' blocks are, so compare two readings with a margin.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

TEST_F(Player, CapturesAPictureAsJpeg)
{
    RtspServer server;
    if (!rtspOrSkip(server)) {
        GTEST_SKIP() << server.skipReason();
    }
    Seen seen;
    uint32_t udwSession = 0;
    // Nobody decodes: the capture makes the port decode the next picture.
    int32_t dwPort = startPull(server.url("/live"), false, seen, &udwSession, false);
    // A capture on a port without a stream is refused with REZUVAZE_ERR_STATE, so the stream has
    // to be flowing first.
    ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > 0; }));
    const std::string strJpeg = m_dir.file("shot.jpg");
    ASSERT_EQ(REZuvaze_Capture(dwPort, strJpeg.c_str(), REZUVAZE_CAPTURE_JPEG, 0), 1) << REZuvaze_GetLastError();
    FileFacts facts = readBack(strJpeg);
    ASSERT_TRUE(facts.bOpened);
    // FFmpeg reads a JPEG file as a single MJPEG video stream whose size is that of the picture.
    EXPECT_EQ(facts.codecs, std::vector<AVCodecID>{AV_CODEC_ID_MJPEG});
    EXPECT_EQ(facts.iWidth, 320);
    EXPECT_EQ(facts.iHeight, 240);
    EXPECT_EQ(REZuvaze_Capture(dwPort, m_dir.file("shot.bmp").c_str(), 1, 0), 0);
    EXPECT_EQ(REZuvaze_GetLastError(), static_cast<uint32_t>(REZUVAZE_ERR_NOT_SUPPORT));
    stopPull(udwSession, dwPort, false);
}

TEST_F(Player, RecordsTheStreamIntoAFile)
{
    RtspServer server;
    if (!rtspOrSkip(server)) {
        GTEST_SKIP() << server.skipReason();
    }
    // The MP4 case expects the recording to go on with video alone when the sound's codec does not
    // fit the container, rather than to be refused.
    struct Case {
        const char *pszName;
        uint32_t udwFormat;
        std::vector<AVCodecID> codecs;  // G.711 has no place in MP4
    } cases[] = {
        {"rec.mp4", REZUVAZE_RECORD_MP4, {AV_CODEC_ID_H264}},
        {"rec.mkv", REZUVAZE_RECORD_MKV, {AV_CODEC_ID_H264, AV_CODEC_ID_PCM_ALAW}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        Seen seen;
        uint32_t udwSession = 0;
        int32_t dwPort = startPull(server.url("/live"), false, seen, &udwSession, false);
        const std::string strFile = m_dir.file(c.pszName);
        ASSERT_EQ(REZuvaze_StartLocalRecord(dwPort, strFile.c_str(), c.udwFormat, 0), 1);
        EXPECT_EQ(REZuvaze_StartLocalRecord(dwPort, strFile.c_str(), c.udwFormat, 0), 0);  // one at a time
        // Frames may have arrived before the recording began, so the wait counts from here: with
        // 10 seen already it ends at frame 86.
        const uint32_t udwStart = seen.udwVideoFrames;
        ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames > udwStart + 75; }));  // three seconds
        // Stopping the stream ends the recording and closes the file.
        EXPECT_EQ(ZOMA_RM_StopStream(udwSession), 0);
        // The relay is stopped before the port's input is closed, so no data follows the close.
        // Nothing calls REZuvaze_StopLocalRecord: the close itself has to finish the file, as an
        // MP4 cannot be read back until its index is written.
        EXPECT_EQ(REZuvaze_CloseInputStream(dwPort), 1);
        char szPath[512] = {};
        // The path is still there after the recording has ended, but it has to be asked for before
        // the port is freed.
        ASSERT_EQ(REZuvaze_GetRecordPath(dwPort, szPath, sizeof(szPath)), 1);
        EXPECT_EQ(strFile, szPath);
        EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
        FileFacts facts = readBack(strFile);
        ASSERT_TRUE(facts.bOpened) << korval_test::fileSize(strFile) << korval_test::readFile(LOG_CurrentPathForTesting());
        EXPECT_EQ(facts.codecs, c.codecs);
        EXPECT_EQ(facts.iWidth, 320);
        // Wide bounds around the three seconds awaited: they allow for a late start or stop, yet
        // catch time stamps written in a wrong unit.
        EXPECT_GT(facts.dSeconds, 2.0);
        EXPECT_LT(facts.dSeconds, 30.0);
    }
    // Uses the Matroska file left by the loop's second case. Its A-law sound is dropped on the way
    // into MP4, so one stream remains.
    EXPECT_EQ(REZuvaze_FileRemuxing(m_dir.file("rec.mkv").c_str(), m_dir.file("again.mp4").c_str()), 1);
    EXPECT_EQ(readBack(m_dir.file("again.mp4")).codecs, std::vector<AVCodecID>{AV_CODEC_ID_H264});
}

TEST_F(Player, PullsRtmpAsFlv)
{
    RtmpServer server;
    if (!server.start(m_dir)) {
        // A failed start means two things: with a skip reason the machine lacks something the
        // server needs, without one the server itself failed, and that fails the test.
        if (!server.skipReason().empty()) {
            GTEST_SKIP() << server.skipReason();
        }
        FAIL() << "the RTMP server did not start";
    }
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    Seen seen;
    // The callbacks are in place before the input opens, so the first frames are counted too.
    watchPort(dwPort, seen);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    uint32_t udwHandle = 0;
    // The RTMP layer's data goes to the port through the tests' router.
    static int32_t s_dwPort = 0;
    // A lambda without captures cannot see the local dwPort, so the port number reaches it through
    // this static, set before the stream starts.
    s_dwPort = dwPort;
    auto feed = [](uint32_t, const uint8_t *pData, uint32_t udwLen) { REZuvaze_InputData(s_dwPort, pData, udwLen); };
    // The RTMP and relay calls answer 0 for success, while the player's REZuvaze calls answer 1.
    ASSERT_EQ(RIVaru_StartStream(server.url().c_str(), 0, "", 0, 0, 0, 0, nullptr, feed, 0, 0, &udwHandle, 0), 0);
    EXPECT_NE(udwHandle, 0u);
    ASSERT_TRUE(eventually([&] { return seen.udwPictures > 10 && seen.udwAudioBlocks > 5; }));
    EXPECT_EQ(seen.udwWidth, 320u);
    {
        // The codec sets are filled from the callbacks while the stream still runs, so they are
        // read under the lock.
        std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_EQ(seen.videoCodecs, std::set<uint32_t>{REZUVAZE_VIDEO_H264});
        EXPECT_EQ(seen.audioCodecs, std::set<uint32_t>{REZUVAZE_AUDIO_AAC});
    }
    EXPECT_EQ(RIVaru_StopStream(udwHandle), 0);
    // The first stop gave up the handle, so a second one finds no session.
    EXPECT_EQ(RIVaru_StopStream(udwHandle), RIVARU_ERR_NO_SESSION);
    // The port is freed after the stream has stopped, since the feed lambda hands its data to this
    // port number.
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);

    // The server gone: a start fails with the mapped code, and a stream
    // that was running ends with the error callback.
    ASSERT_EQ(RIVaru_StartStream(server.url().c_str(), 0, "", 0, 0, 0, 0, nullptr, nullptr, 0, 0, &udwHandle, 0), 0);
    server.stop();
    EXPECT_TRUE(eventually([&] { return rtmpEvents().has(udwHandle); }));
    // A stream that ended by itself still holds its handle until it is stopped, so this stop
    // succeeds.
    EXPECT_EQ(RIVaru_StopStream(udwHandle), 0);
    int32_t dwRet = RIVaru_StartStream(server.url().c_str(), 0, "", 0, 0, 0, 0, nullptr, nullptr, 0, 0, &udwHandle, 0);
    EXPECT_EQ(dwRet, RIVARU_ERR_CONNECT);
    EXPECT_EQ(ns_Velkit::mapRelayError(static_cast<uint32_t>(dwRet)), 2013u);
}

TEST_F(Player, WrongCallsAnswerTheirCodes)
{
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    const uint8_t abData[4] = {1, 2, 3, 4};
    uint32_t udwValue = 0;
    // The cases share one port that never had a stream opened, which is what makes most of them
    // answer REZUVAZE_ERR_STATE.
    struct Case {
        const char *pszName;
        std::function<int32_t()> call;
        uint32_t udwPlayer;
    } cases[] = {
        {"unknown port", [] { return REZuvaze_OpenInputStream(999, 0, 0, 0); }, REZUVAZE_ERR_PORT},
        {"port 0", [] { return REZuvaze_FreePort(0); }, REZUVAZE_ERR_PORT},
        {"input without a stream", [&] { return REZuvaze_InputData(dwPort, abData, 4); }, REZUVAZE_ERR_STATE},
        {"play time before any frame", [&] { return REZuvaze_GetPlayTime(dwPort, &udwValue); }, REZUVAZE_ERR_STATE},
        {"null out", [&] { return REZuvaze_GetBitRate(dwPort, nullptr); }, REZUVAZE_ERR_PARAM},
        {"face correction", [] { return REZuvaze_CorrectFacePic("/tmp/a.jpg", "/tmp/b.jpg", nullptr); },
         REZUVAZE_ERR_NOT_SUPPORT},
        {"fisheye circle of a plain stream",
         [&] {
             uint16_t ausCenter[2];
             return REZuvaze_GetFishEyeParam(dwPort, ausCenter, &udwValue, nullptr);
         },
         REZUVAZE_ERR_STATE},
        {"sound closed twice", [&] { return REZuvaze_CloseSound(dwPort); }, REZUVAZE_ERR_STATE},
        {"voice data without a voice service",
         [&] {
             const uint32_t adwParam[3] = {};
             return REZuvaze_InputVoiceData(dwPort, abData, 4, adwParam);
         },
         REZUVAZE_ERR_STATE},
        {"unknown record format", [&] { return REZuvaze_StartLocalRecord(dwPort, "/tmp/x", 9, 0); },
         REZUVAZE_ERR_PARAM},
        {"record into a missing directory",
         [&] { return REZuvaze_StartLocalRecord(dwPort, "/nonexistent/dir/x.mp4", 0, 0); }, REZUVAZE_ERR_OPEN_FILE},
        {"capture with no stream", [&] { return REZuvaze_Capture(dwPort, "/tmp/x.jpg", 0, 0); }, REZUVAZE_ERR_STATE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.call(), 0);
        // Read straight after the call and on the same thread: the next failure here would replace
        // the code.
        EXPECT_EQ(REZuvaze_GetLastError(), c.udwPlayer);
    }
    // The last error belongs to the thread that failed.
    std::thread([] { EXPECT_EQ(REZuvaze_GetLastError(), 0u); }).join();
    EXPECT_EQ(mapPlayerError(REZUVAZE_ERR_NOT_SUPPORT), 1007u);
    // Every port handed out until none is left.
    std::vector<int32_t> ports;
    int32_t dwNext = 0;
    // Takes ports until REZuvaze_GetPort refuses. The one in dwPort is still held, so the 15
    // collected here make 16 in all.
    while (REZuvaze_GetPort(&dwNext) == 1) {
        ports.push_back(dwNext);
    }
    EXPECT_EQ(REZuvaze_GetLastError(), static_cast<uint32_t>(REZUVAZE_ERR_NO_FREE_PORT));
    EXPECT_EQ(ports.size(), 15u);
    // Port 0 is never handed out, in line with the case above that refuses to free it.
    EXPECT_EQ(std::find(ports.begin(), ports.end(), 0), ports.end());
}

TEST_F(Player, BrokenInputEndsTheStreamWithAnException)
{
    // Static because the callback is a lambda without captures, atomic because it may be raised on
    // a thread other than the test's.
    static std::atomic<uint32_t> s_udwExceptions{0};
    REZuvaze_SetExceptionCallBack([](uint32_t udwType, const REZuvaze_ExceptionInfo *pInfo) {
        if (udwType == REZUVAZE_EXCEPTION_STREAM && pInfo->udwPort != 0) {
            ++s_udwExceptions;
        }
    });
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    // A frame block that claims far more than any block may hold.
    uint8_t abBlock[32] = {'K', 'V', 'F', 'B', 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    // The answer 1 says that the block was taken, not that it was good. The fault is reported
    // later through the exception callback, hence the wait.
    ASSERT_EQ(REZuvaze_InputData(dwPort, abBlock, sizeof(abBlock)), 1);
    EXPECT_TRUE(eventually([] { return s_udwExceptions.load() > 0; }));
    EXPECT_EQ(REZuvaze_InputData(dwPort, abBlock, sizeof(abBlock)), 1);  // read and dropped
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
    // The callback is not tied to a port, so it is taken away here lest it go on counting for
    // later tests.
    REZuvaze_SetExceptionCallBack(nullptr);
}

TEST_F(Player, ACallbackMayFreeItsOwnPort)
{
    RtspServer server;
    if (!rtspOrSkip(server)) {
        GTEST_SKIP() << server.skipReason();
    }
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    static std::atomic<int> s_iCalls{0};
    // Statics outlive the test, so the count is reset for a repeated run in the same process.
    s_iCalls = 0;
    ASSERT_EQ(REZuvaze_SetParseVideoCallBack(
                  dwPort,
                  [](int32_t dwOwn, const REZuvaze_ParseVideoInfo *, void *, uint32_t) {
                      // The first call sees 0 and frees the port from inside its own callback. A
                      // free that waited there for the callback to return would hang. Later calls
                      // would just raise the count, which is how the test would notice them.
                      if (s_iCalls++ == 0) {
                          REZuvaze_FreePort(dwOwn);
                      }
                  },
                  1, nullptr),
              1);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    uint32_t udwSession = 0;
    uint32_t udwSpare = 0;
    // The session number is reserved first so that its route to the port stands before the stream
    // can deliver anything.
    ASSERT_EQ(ZOMA_RM_GetSpareSessionNo(&udwSpare), 0);
    routeSession(udwSpare, dwPort);
    std::string strUrl = server.url("/live");
    ASSERT_EQ(ZOMA_RM_StartStreamV2(udwSpare, strUrl.c_str(), 0, "", 0, 0, 1, ZOMA_RM_SPEED_NORMAL, 0, 0, 0,
                                    &routedData, ZOMA_RM_START_NORMAL, &udwSession, nullptr),
              0);
    ASSERT_TRUE(eventually([] { return s_iCalls.load() > 0; }));
    // Time for several more frames at 25 a second. The count has to stay at 1, as a freed port
    // makes no further callbacks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(s_iCalls.load(), 1);
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 0);  // already free
    // The relay session does not end with the port. It is stopped before its route is removed.
    EXPECT_EQ(ZOMA_RM_StopStream(udwSession), 0);
    unrouteSession(udwSpare);
}

// A codec FFmpeg has no parser for (DV), its size unknown and nobody
// decoding: thousands of tiny frames cost the port nothing per frame.
TEST_F(Player, FramesOfACodecWithoutAParserHoldNoMemory)
{
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    Seen seen;
    watchPort(dwPort, seen, false);
    ASSERT_EQ(REZuvaze_SetPlaybackOption(dwPort, 1), 1);  // the feeder waits rather than drops
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    ASSERT_EQ(announceVideo(dwPort, AV_CODEC_ID_DVVIDEO), 1);
    const std::vector<uint8_t> frame(48, 0x3F);
    // An ASSERT inside leaves this lambda and not the test, and needs it to return void.
    auto feed = [&](uint32_t udwFrames) {
        // Taken before feeding, because frames are counted while the loop still runs: with 100
        // seen, feed(2000) waits for 2100.
        const uint32_t udwTarget = seen.udwVideoFrames + udwFrames;
        for (uint32_t i = 0; i < udwFrames; ++i) {
            ASSERT_EQ(feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frame), 1);
        }
        ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames >= udwTarget; }));
    };
    // A warm-up, so that what the port allocates once is already part of the first reading.
    feed(100);
    const size_t before = heapInUse();
    // The margin of 8 MiB over 2000 frames comes to about 4 KB a frame, well below the size of a
    // codec context, so one kept per frame would show.
    feed(2000);
    // Each frame used to leave a codec context of tens of kilobytes behind.
    EXPECT_LT(heapInUse(), before + (8u << 20));
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
}

// A stream of broken frames makes the decoder complain about each one: each
// kind of complaint is noted at most once a second of the log limits'
// clock, and then with the count since it was last noted.
TEST_F(Player, ADecodersComplaintsAboutABrokenStreamAreNotedOnceASecond)
{
    // Puts the log limits on a clock the test moves by hand. It also counts how often it is read,
    // which secondOfFrames relies on.
    korval_test::LimitClock clock;
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    Seen seen;
    watchPort(dwPort, seen);
    ASSERT_EQ(REZuvaze_SetPlaybackOption(dwPort, 1), 1);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    ASSERT_EQ(announceVideo(dwPort, AV_CODEC_ID_H264), 1);
    // An IDR slice of noise, the same each time.
    std::vector<uint8_t> frame{0, 0, 0, 1, 0x65};
    // The fixed seed gives the same bytes on every run, so the decoder's complaints do not vary by
    // chance.
    std::mt19937 noise(7);
    while (frame.size() < 64) {
        frame.push_back(static_cast<uint8_t>(noise()));
    }
    constexpr uint64_t kFrames = 200;
    auto logText = [] { return korval_test::readFile(LOG_CurrentPathForTesting()); };
    // The FFmpeg records of one second's frames.
    auto secondOfFrames = [&] {
        // The log grows through the whole test; what lies beyond this size belongs to the frames
        // about to be fed.
        const size_t udwSeen = logText().size();
        const uint64_t ullReads = clock.reads();
        for (uint64_t i = 0; i < kFrames; ++i) {
            EXPECT_EQ(feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frame), 1);
        }
        // Each frame draws one complaint at least.
        EXPECT_TRUE(eventually([&] { return clock.reads() >= ullReads + kFrames; }));
        std::vector<std::string> records;
        const std::string strNew = logText().substr(udwSeen);
        // Cuts each record at its line end. For a last line without one, find gives npos and
        // substr takes the rest of the text.
        for (size_t at = strNew.find("FFmpeg: "); at != std::string::npos; at = strNew.find("FFmpeg: ", at + 1)) {
            records.push_back(strNew.substr(at, strNew.find('\n', at) - at));
        }
        return records;
    };
    for (int iSecond = 0; iSecond < 2; ++iSecond) {
        SCOPED_TRACE(iSecond == 0 ? "first second" : "next second");
        const std::vector<std::string> records = secondOfFrames();
        ASSERT_FALSE(records.empty());
        // No text appears twice within one second, and the next check keeps the records below 20
        // for 200 frames.
        EXPECT_EQ(std::set<std::string>(records.begin(), records.end()).size(), records.size());
        EXPECT_LT(records.size(), kFrames / 10);
        const bool bCounted = std::any_of(records.begin(), records.end(), [](const std::string &r) {
            return r.find(" like it since the last record)") != std::string::npos;
        });
        // In the first second nothing has been held back yet, so no record carries a count. In the
        // next one, the first record of a kind tells how many were left out before it.
        EXPECT_EQ(bCounted, iSecond == 1);
        // Opens the limits again without a real second of waiting.
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
}

// A new stream under the same index is sized by a parser of its own codec,
// not by the one the old stream left.
TEST_F(Player, ANewStreamInfoStartsANewParser)
{
    const auto h264 = h264Frames(m_dir, "small.h264", 10);
    const auto hevc = h264Frames(m_dir, "large.hevc", 10, 640, 480, "libx265");
    if (h264.empty() || hevc.empty()) {
        GTEST_SKIP() << "ffmpeg cannot make the streams";
    }
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    Seen seen;
    watchPort(dwPort, seen, false);
    ASSERT_EQ(REZuvaze_SetPlaybackOption(dwPort, 1), 1);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    // Holds a reference to the frames, so h264 and hevc have to outlive the array.
    struct Stream {
        AVCodecID codec;
        const std::vector<Frame> &frames;
        uint32_t udwWidth;
        uint32_t udwHeight;
    } streams[] = {{AV_CODEC_ID_H264, h264, 320, 240}, {AV_CODEC_ID_HEVC, hevc, 640, 480}};
    // Both streams go through the same open input with no close between them; the second stream
    // info alone has to bring about the change.
    for (const Stream &stream : streams) {
        SCOPED_TRACE(avcodec_get_name(stream.codec));
        ASSERT_EQ(announceVideo(dwPort, stream.codec), 1);
        const uint32_t udwTarget = seen.udwVideoFrames + static_cast<uint32_t>(stream.frames.size());
        for (const Frame &frame : stream.frames) {
            ASSERT_EQ(feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frame.data, frame.bKey), 1);
        }
        // Blocks are only queued by the feeding calls. Asking for the size before the frames have
        // come through could still give the old stream's.
        ASSERT_TRUE(eventually([&] { return seen.udwVideoFrames >= udwTarget; }));
        uint32_t udwWidth = 0;
        uint32_t udwHeight = 0;
        ASSERT_EQ(REZuvaze_GetPictureSize(dwPort, &udwWidth, &udwHeight), 1);
        // A parser kept from the H.264 stream could not size the HEVC frames, and 640 by 480 would
        // not be reported.
        EXPECT_EQ(udwWidth, stream.udwWidth);
        EXPECT_EQ(udwHeight, stream.udwHeight);
    }
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
}

// A recording that reaches its size goes on in a next file, which starts
// at the next key frame: one file a second here, every frame in one of them.
TEST_F(Player, RecordingSplitsAtItsSize)
{
    // 100 frames with a key frame every 25 make four groups, and so the four files expected below.
    const auto frames = h264Frames(m_dir, "four.h264", 100);
    if (frames.empty()) {
        GTEST_SKIP() << "ffmpeg cannot make the stream";
    }
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    const std::string strFile = m_dir.file("split.mp4");
    ASSERT_EQ(REZuvaze_SetRecordSize(dwPort, 1), 1);  // full after its first frame
    ASSERT_EQ(REZuvaze_StartLocalRecord(dwPort, strFile.c_str(), REZUVAZE_RECORD_MP4, 0), 1);
    ASSERT_EQ(announceVideo(dwPort, AV_CODEC_ID_H264), 1);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Time stamps in microseconds, 40000 apart for 25 frames a second: frame 25, the first of
        // the second file, is at 1000000.
        ASSERT_EQ(feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frames[i].data, frames[i].bKey,
                            static_cast<int64_t>(i) * 40000),
                  1);
    }
    // Called right after the last block, with no wait. The 25 frames expected in each part hold
    // only if blocks still queued are written before the recording ends.
    ASSERT_EQ(REZuvaze_StopLocalRecord(dwPort), 1);
    char szPath[512] = {};
    ASSERT_EQ(REZuvaze_GetRecordPath(dwPort, szPath, sizeof(szPath)), 1);
    EXPECT_EQ(std::string(szPath), m_dir.file("split_3.mp4"));  // the last one written
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
    const char *const apszParts[] = {"split.mp4", "split_1.mp4", "split_2.mp4", "split_3.mp4"};
    for (const char *pszPart : apszParts) {
        SCOPED_TRACE(pszPart);
        const auto part = framesOf(m_dir.file(pszPart));
        ASSERT_EQ(part.size(), 25u);
        EXPECT_TRUE(part.front().bKey);
        const FileFacts facts = readBack(m_dir.file(pszPart));
        EXPECT_EQ(facts.iWidth, 320);
        // 25 frames of 40 ms make one second. A later part that kept the stream's running time
        // instead of starting afresh could come out longer.
        EXPECT_NEAR(facts.dSeconds, 1.0, 0.1);
    }
    // The limit was passed again in the fourth file, but no key frame followed frame 75, so no
    // fifth file was started.
    EXPECT_FALSE(korval_test::fileExists(m_dir.file("split_4.mp4")));
}

// The packet cache holds the frames it was given while the port's thread is
// held: a live stream drops what comes beyond them.
TEST_F(Player, PacketCacheHoldsItsFrames)
{
    int32_t dwPort = 0;
    ASSERT_EQ(REZuvaze_GetPort(&dwPort), 1);
    static std::atomic<bool> s_bEntered{false};
    static std::atomic<bool> s_bRelease{false};
    s_bEntered = false;
    s_bRelease = false;
    ASSERT_EQ(REZuvaze_SetParseVideoCallBack(
                  dwPort,
                  [](int32_t, const REZuvaze_ParseVideoInfo *, void *, uint32_t) {
                      s_bEntered = true;
                      // Keeps the port's thread inside the callback, so that nothing leaves the
                      // queue while the test fills it. The wait ends with s_bRelease, or when
                      // eventually gives up.
                      eventually([] { return s_bRelease.load(); });
                  },
                  1, nullptr),
              1);
    ASSERT_EQ(REZuvaze_SetPacketCacheFrameNum(dwPort, 5), 1);
    ASSERT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
    ASSERT_EQ(announceVideo(dwPort, AV_CODEC_ID_H264), 1);
    const std::vector<uint8_t> frame(64, 0);
    ASSERT_EQ(feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frame), 1);
    // Without this wait the first frame might still sit in the queue and take one of its five
    // places, and the count below would be 4.
    ASSERT_TRUE(eventually([] { return s_bEntered.load(); }));  // the thread holds that frame
    uint32_t udwTaken = 0;
    for (int i = 0; i < 20; ++i) {
        if (feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frame) == 1) {
            ++udwTaken;
        } else {
            EXPECT_EQ(REZuvaze_GetLastError(), static_cast<uint32_t>(REZUVAZE_ERR_BUFFER_FULL));
        }
    }
    EXPECT_EQ(udwTaken, 5u);
    uint32_t udwReceived = 0;
    uint32_t udwLost = 0;
    ASSERT_EQ(REZuvaze_GetPacketCount(dwPort, &udwReceived, &udwLost), 1);
    // Of the 20 frames offered, 5 were kept, and the 15 refused ones are counted as lost.
    EXPECT_EQ(udwLost, 15u);
    // No bound of its own: the packet buffer's alone.
    ASSERT_EQ(REZuvaze_SetPacketCacheFrameNum(dwPort, 0), 1);
    EXPECT_EQ(feedBlock(dwPort, REZUVAZE_BLOCK_FRAME, frame), 1);
    // Lets the port's thread out of the callback before the port is freed.
    s_bRelease = true;
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
}

}  // namespace media_test
