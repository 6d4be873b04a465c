// The player's bound on picture size, against the GStreamer RTSP server
// serving clips made here with ffmpeg: a stream whose pictures no level of
// H.264 allows (8192x8192, 16 reference frames) is not decoded and costs no
// gigabytes, while the real resolutions up to 8K decode as before.
#include <string>
#include <utility>
#include <vector>

#include "common/bp/log_writer.h"
#include "media/media_fixture.h"
#include "support/endless_reply_peer.h"
#include "support/temp_dir.h"

namespace media_test {

namespace {

class PictureBound : public MediaTest {
protected:
    struct Clip {
        const char *pszName;
        uint32_t udwWidth;
        uint32_t udwHeight;
    };

    // Each clip as a second of a flat H.264 picture (cheap to make at any size),
    // with 16 reference frames; false when ffmpeg cannot make it.
    bool makeClips(const std::vector<Clip> &clips, RtspOptions &options)
    {
        for (const Clip &clip : clips) {
            const std::string strFile = m_dir.file(std::string(clip.pszName) + ".mp4");
            const std::string strMake = "ffmpeg -hide_banner -loglevel error -f lavfi -i color=gray:size=" +
                                        std::to_string(clip.udwWidth) + "x" + std::to_string(clip.udwHeight) +
                                        ":rate=25 -frames:v 25 -c:v libx264 -preset ultrafast -x264-params "
                                        "ref=16:keyint=250 -pix_fmt yuv420p -y " +
                                        strFile + " > /dev/null 2>&1";
            if (system(strMake.c_str()) != 0) {
                return false;
            }
            options.clips.emplace_back(clip.pszName, strFile);
        }
        return true;
    }

    RtspServer m_server;
};

TEST_F(PictureBound, PicturesBeyondTheHighestLevelAreNotDecoded)
{
    RtspOptions options;
    if (!makeClips({{"huge", 8192, 8192}}, options)) {
        GTEST_SKIP() << "ffmpeg cannot make the clip";
    }
    if (!rtspOrSkip(m_server, options)) {
        GTEST_SKIP() << m_server.skipReason();
    }
    const size_t peakBefore = peakResidentBytes();
    Seen seen;
    uint32_t udwSession = 0;
    const int32_t dwPort = startPull(m_server.url("/huge"), false, seen, &udwSession);
    // Every frame came through the parse callback; none became a picture.
    EXPECT_TRUE(eventually([&] { return seen.udwVideoFrames.load() >= 25; })) << seen.udwVideoFrames.load();
    stopPull(udwSession, dwPort, false);
    EXPECT_EQ(seen.udwPictures.load(), 0u);
    EXPECT_LT(peakResidentBytes() - peakBefore, size_t(1) << 30);
    EXPECT_NE(korval_test::readFile(LOG_CurrentPathForTesting()).find("8192x8192"), std::string::npos);
}

TEST_F(PictureBound, RealResolutionsUpTo8KDecode)
{
    const std::vector<Clip> clips = {{"hd", 1920, 1080}, {"uhd", 3840, 2160}, {"fuhd", 7680, 4320}};
    RtspOptions options;
    if (!makeClips(clips, options)) {
        GTEST_SKIP() << "ffmpeg cannot make the clips";
    }
    if (!rtspOrSkip(m_server, options)) {
        GTEST_SKIP() << m_server.skipReason();
    }
    for (const Clip &clip : clips) {
        SCOPED_TRACE(clip.pszName);
        Seen seen;
        uint32_t udwSession = 0;
        const int32_t dwPort = startPull(m_server.url(std::string("/") + clip.pszName), false, seen, &udwSession);
        EXPECT_TRUE(eventually([&] { return seen.udwPictures.load() >= 3; })) << seen.udwVideoFrames.load();
        stopPull(udwSession, dwPort, false);
        EXPECT_EQ(seen.udwWidth.load(), clip.udwWidth);
        EXPECT_EQ(seen.udwHeight.load(), clip.udwHeight);
    }
}

}  // namespace

}  // namespace media_test
