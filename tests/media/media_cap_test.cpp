// The media area's capability requests against the simulated device: video
// stream, snapshot and audio capabilities of a channel, and the per-channel
// capability lists with their URL modes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/media/media_OVRA.h"

using namespace ns_Velkit;

namespace {

using MediaCap = ovra_test::AreaOf<CMediaOVRA>;

const char kStreamCapReply[] =
    R"({"IsSupportCfg":1,"IsSupportSmoothLevel":1,"IsSupportImageFormat":0,"IsSupportScrambled":1,)"
    R"("EncodeFormatNum":5,"EncodeFormatList":[1,2,3,4,5],"MinIFrameInterval":5,"MaxIFrameInterval":250,)"
    R"("GOPTypeNum":6,"GOPTypeList":[0,1,2,3,4,5],)"
    R"("VideoModeNum":1,"VideoModeInfoList":[{"Resolution":{"Width":1920,"Height":1080},"FrameRate":30}],)"
    R"("StreamCapabilityNum":1,"StreamCapabilityList":[{"ID":1,"ResolutionNum":2,"ResolutionCapabilityList":[)"
    R"({"Width":1920,"Height":1080,"MinBitRate":512,"MaxBitRate":8192,"DefaultBitRate":4096},)"
    R"({"Width":1280,"Height":720,"MinBitRate":256,"MaxBitRate":4096,"DefaultBitRate":2048}],)"
    R"("MaxFrameRate":30,"MaxMJPEGFrameRate":15,"FrameRateNum":3,"FrameRateList":[10,25,30],)"
    R"("SmartEncode":{"H264SmartEncodeModeNum":2,"H264SmartEncodeModeList":[0,1],)"
    R"("H265SmartEncodeModeNum":5,"H265SmartEncodeModeList":[0,1,2,3,4]}}]})";

}  // namespace

TEST_F(MediaCap, VideoStreamCapabilitiesFillTheRecordWithinItsLists)
{
    reply(kStreamCapReply);
    auto cap = std::make_unique<VideoStreamCapInfo>();
    std::memset(cap.get(), 0, sizeof(*cap));
    ASSERT_EQ(area.getVideoStreamCap(3, cap.get()), 0u);
    EXPECT_EQ(last().method, "GET");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/Media/Video/Capabilities");
    EXPECT_EQ(cap->udwIsSupportCfg, 1u);
    EXPECT_EQ(cap->udwIsSupportScrambled, 1u);
    EXPECT_EQ(cap->udwEncodeFormatNum, 3u) << "5 formats for 3 places";
    EXPECT_EQ(cap->audwEncodeFormatList[2], 3u);
    EXPECT_EQ(cap->udwGOPTypeNum, 4u);
    EXPECT_EQ(cap->audwGOPTypeList[3], 3u);
    EXPECT_EQ(cap->udwMaxIFrameInterval, 250u);
    EXPECT_EQ(cap->udwVideoModeNum, 1u);
    EXPECT_EQ(cap->astVideoModeInfoList[0].udwHeight, 1080u);
    EXPECT_EQ(cap->astVideoModeInfoList[0].udwFrameRate, 30u);
    ASSERT_EQ(cap->udwStreamCapabilityNum, 1u);
    const StreamCapInfo &s = cap->astStreamCapabilityList[0];
    EXPECT_EQ(s.udwResolutionNum, 2u);
    EXPECT_EQ(s.astResolutionCapList[1].udwDefaultBitRate, 2048u);
    EXPECT_EQ(s.udwMaxMJPEGFrameRate, 15u);
    EXPECT_EQ(s.udwFrameRateNum, 3u);
    EXPECT_EQ(s.audwFrameRateList[2], 30u);
    EXPECT_EQ(s.udwH264SmartEncodeModeNum, 2u);
    EXPECT_EQ(s.udwH265SmartEncodeModeNum, 3u);
    EXPECT_EQ(s.audwH265SmartEncodeModeList[2], 2u);
}

TEST_F(MediaCap, VideoStreamCountsStayWithinTheirArrays)
{
    // 40 resolutions of one stream, and counts whose lists are missing.
    reply(R"({"EncodeFormatNum":2,"StreamCapabilityNum":40,"StreamCapabilityList":[{"ID":2,"ResolutionNum":40,)"
          R"("ResolutionCapabilityList":)" +
          ovra_test::jsonRepeat(40, R"({"Width":640,"Height":480})") + "}]}");
    auto cap = std::make_unique<VideoStreamCapInfo>();
    std::memset(cap.get(), 0, sizeof(*cap));
    cap->audwEncodeFormatList[0] = 99;
    cap->udwGOPTypeNum = 7;  // the reply says nothing of GOP types
    ASSERT_EQ(area.getVideoStreamCap(1, cap.get()), 0u);
    EXPECT_EQ(cap->udwEncodeFormatNum, 2u) << "no list: the count as sent";
    EXPECT_EQ(cap->audwEncodeFormatList[0], 99u) << "no list: the entries untouched";
    EXPECT_EQ(cap->udwGOPTypeNum, 7u);
    EXPECT_EQ(cap->udwStreamCapabilityNum, 1u) << "the list's size";
    EXPECT_EQ(cap->astStreamCapabilityList[0].udwResolutionNum, 32u);
    EXPECT_EQ(cap->astStreamCapabilityList[0].astResolutionCapList[31].udwWidth, 640u);

    reply(R"({"StreamCapabilityNum":40})");
    ASSERT_EQ(area.getVideoStreamCap(1, cap.get()), 0u);
    EXPECT_EQ(cap->udwStreamCapabilityNum, 16u) << "never more than the record holds";
}

TEST_F(MediaCap, SnapshotResolutionsBoundedByCountAndCapacity)
{
    const std::string strTwenty = ovra_test::jsonRepeat(20, R"({"Width":"704","Height":576})");
    struct Case {
        const char *name;
        std::string data;
        uint32_t udwPrevious;  // the record's count before the call
        uint32_t udwCount;
        bool bListed = true;  // the entries up to the count came from the reply
    } cases[] = {
        {"count 30, 20 items", R"({"ResolutionNum":30,"ResolutionCapabilityList":)" + strTwenty + "}", 0, 16},
        {"count 3, 20 items", R"({"ResolutionNum":3,"ResolutionCapabilityList":)" + strTwenty + "}", 0, 3},
        {"no count, cleared record", R"({"ResolutionCapabilityList":)" + strTwenty + "}", 0, 0},
        {"no count, record of 5", R"({"ResolutionCapabilityList":)" + strTwenty + "}", 5, 5},
        {"count 30, no list", R"({"ResolutionNum":30})", 0, 16, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        SnapshotCapInfo cap;
        std::memset(&cap, 0, sizeof(cap));
        cap.udwResolutionNum = c.udwPrevious;
        if (c.udwCount < 16) {
            cap.astResolutionCapabilityList[c.udwCount].dwWidth = -7;  // first entry beyond the count
        }
        ASSERT_EQ(area.getVideoSnapCap(2, &cap), 0u);
        EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/2/Media/Snapshot/Capabilities");
        EXPECT_EQ(cap.udwResolutionNum, c.udwCount);
        if (c.bListed && c.udwCount > 0) {
            EXPECT_EQ(cap.astResolutionCapabilityList[c.udwCount - 1].dwWidth, 704) << "a text read as a number";
            EXPECT_EQ(cap.astResolutionCapabilityList[c.udwCount - 1].dwHeight, 576);
        }
        if (c.udwCount < 16) {
            EXPECT_EQ(cap.astResolutionCapabilityList[c.udwCount].dwWidth, -7);
        }
    }
}

TEST_F(MediaCap, AudioCapabilitiesFilledAndCountsBounded)
{
    const std::string strModes = ovra_test::jsonRepeat(18, R"({"Channel":1,"ModeNum":9,"ModeList":[1,2,3,4,5,6,7,8,9]})");
    reply(R"({"AudioInNum":18,"AudioInModeInfoList":)" + strModes +
          R"(,"AudioInEncodeFormatNum":1,"AudioInEncodeFormatInfoList":[{"Type":2,"Num":2,"SampleList":[8000,16000]}],)"
          R"("SerialInNum":0,"SerialInModeInfoList":"ignored","SerialInEncodeFormatNum ":0,)"
          R"("AudioOutTypeNum":9,"AudioOutTypeInfoList":[1,2,3,4,5,6,7,8,9],"SupportAudioOutGain":1})");
    auto cap = std::make_unique<AudioCapInfo>();
    std::memset(cap.get(), 0, sizeof(*cap));
    ASSERT_EQ(area.getAudioCap(4, cap.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/4/Media/Audio/Capabilities");
    EXPECT_EQ(cap->dwAudioInNum, 16) << "18 inputs, 16 places";
    EXPECT_EQ(cap->astAudioInModeInfoList[15].udwModeNum, 8u);
    EXPECT_EQ(cap->astAudioInModeInfoList[15].audwModeList[7], 8u);
    EXPECT_EQ(cap->dwAudioInEncodeFormatNum, 1);
    EXPECT_EQ(cap->astAudioInEncodeFormatInfoList[0].audwSampleList[1], 16000u);
    EXPECT_EQ(cap->dwSerialInNum, 0);
    EXPECT_EQ(cap->dwAudioOutTypeNum, 4) << "9 output types, 4 places";
    EXPECT_EQ(cap->audwAudioOutTypeInfoList[3], 4u);
    EXPECT_EQ(cap->udwSupportAudioOutGain, 1u);
}

TEST_F(MediaCap, AudioCapabilitiesRequireTheirCountsAndLists)
{
    const std::string kTail = R"(,"AudioInEncodeFormatNum":0,"SerialInNum":0,"SerialInEncodeFormatNum":0})";
    struct Case {
        const char *name;
        std::string data;
        uint32_t udwRet;
        const char *pszLog;
    } cases[] = {
        {"no audio input count", R"({"AudioInEncodeFormatNum":0,"SerialInNum":0,"SerialInEncodeFormatNum":0})", 204,
         "Parse AudioInNum fail"},
        {"inputs without their list", R"({"AudioInNum":2)" + kTail, 204, "AudioInModeInfoList Data is NULL"},
        {"inputs with an empty list", R"({"AudioInNum":2,"AudioInModeInfoList":[])" + kTail, 204,
         "Get pJsAudioInModeInfoList, "},
        {"modes counted but not listed", R"({"AudioInNum":1,"AudioInModeInfoList":[{"ModeNum":2}])" + kTail, 204,
         "Get Mode list fail"},
        {"an empty mode list", R"({"AudioInNum":1,"AudioInModeInfoList":[{"ModeNum":0,"ModeList":[]}])" + kTail, 204,
         "Get pJsModeList size is 0, "},
        {"encodings with an empty list",
         R"({"AudioInNum":0,"AudioInEncodeFormatNum":1,"AudioInEncodeFormatInfoList":[],"SerialInNum":0,)"
         R"("SerialInEncodeFormatNum":0})",
         204, "AudioInEncodeFormatInfoList Data is NULL"},
        {"samples counted but not listed",
         R"({"AudioInNum":0,"AudioInEncodeFormatNum":1,"AudioInEncodeFormatInfoList":[{"Num":1}],"SerialInNum":0,)"
         R"("SerialInEncodeFormatNum":0})",
         204, "Get Sample list fail"},
        {"no serial encoding count under either key", R"({"AudioInNum":0,"AudioInEncodeFormatNum":0,"SerialInNum":0})",
         204, "Parse SerialInEncodeFormatNum fail"},
        {"serial encodings without their list",
         R"({"AudioInNum":0,"AudioInEncodeFormatNum":0,"SerialInNum":0,"SerialInEncodeFormatNum ":1})", 204,
         "SerialInEncodeFormatInfoList Data is NULL"},
        {"inputs of count 0 ignore their list", R"({"AudioInNum":0,"AudioInModeInfoList":[])" + kTail, 0,
         "AudioOutTypeInfoList Data is NULL, url : /OVRA/V1.0/Channels/1/Media/Audio/Capabilities"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ovra_test::LogCapture log;
        reply(c.data);
        auto cap = std::make_unique<AudioCapInfo>();
        std::memset(cap.get(), 0, sizeof(*cap));
        EXPECT_EQ(area.getAudioCap(1, cap.get()), c.udwRet);
        EXPECT_TRUE(log.contains(c.pszLog)) << log.text();
    }
}

TEST_F(MediaCap, CapabilityListsByUrlMode)
{
    auto snap = std::vector<VideoSnapCapChnInfo>(3);
    VideoSnapCapInfoList stList{};
    stList.pstCapInfo = snap.data();

    // A mode outside 0 and 2 sends nothing.
    reply("{}");
    stList.udwNum = 3;
    EXPECT_EQ(area.getVideoSnapCapList(1, 1, &stList), 203u);
    VideoStreamCapInfoList stVideo{};
    EXPECT_EQ(area.getVideoCapList(1, 3, &stVideo), 203u);
    EXPECT_EQ(acceptedCount(), 0u);

    struct Case {
        const char *name;
        std::string data;
        uint32_t udwCapacity;
        uint32_t udwRet;
        uint32_t udwNum;  // the list's count after the call
    } cases[] = {
        {"none", R"({"Num":0,"SnapshotCapabilitiesList":[]})", 3, 11, 0},
        {"more than fit", R"({"Num":4,"SnapshotCapabilitiesList":[]})", 3, 130, 4},
        {"no capacity", R"({"Num":1})", 0, 130, 1},
        {"no list", R"({"Num":2})", 3, 205, 0},
        {"two channels",
         R"({"Num":2,"SnapshotCapabilitiesList":[{"ChannelID":5,"SnapshotCapabilitys":{"PictureMaxSize":512,)"
         R"("ResolutionNum":1,"ResolutionCapabilityList":[{"Width":1920,"Height":1080}]}},{"ChannelID":6}]})",
         3, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        stList.udwNum = c.udwCapacity;
        EXPECT_EQ(area.getVideoSnapCapList(7, 0, &stList), c.udwRet);
        EXPECT_EQ(last().target, "/OVRA/V1.0/Media/Snapshot/Capabilities?ChannelID=7");
        EXPECT_EQ(stList.udwNum, c.udwNum);
    }
    EXPECT_EQ(snap[0].udwChannelID, 5u);
    EXPECT_EQ(snap[0].stSnapshotCap.udwPictureMaxSize, 512u);
    EXPECT_EQ(snap[0].stSnapshotCap.astResolutionCapabilityList[0].dwHeight, 1080);
    EXPECT_EQ(snap[1].udwChannelID, 6u);

    // Mode 2: the channel's capability into the first entry; the entry's
    // channel and the count stay.
    reply(R"({"PictureMaxSize":1024})");
    stList.udwNum = 3;
    EXPECT_EQ(area.getVideoSnapCapList(7, 2, &stList), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/7/Media/Snapshot/Capabilities");
    EXPECT_EQ(snap[0].stSnapshotCap.udwPictureMaxSize, 1024u);
    EXPECT_EQ(snap[0].udwChannelID, 5u);
    EXPECT_EQ(stList.udwNum, 3u);

    // Mode 2 without an entry has nowhere to put the answer.
    dev.clearRequests();
    VideoSnapCapInfoList stNone{};
    stNone.udwNum = 1;
    EXPECT_EQ(area.getVideoSnapCapList(7, 2, &stNone), 101u);
    EXPECT_EQ(acceptedCount(), 0u);

    // The video list reads each item with the stream capability reader.
    auto video = std::make_unique<VideoStreamCapChnInfo[]>(2);
    stVideo.udwNum = 2;
    stVideo.pstCapInfo = video.get();
    reply(R"({"Num":1,"VideoCapabilitiesList":[{"ChannelID":9,"VideoCapabilitys":{"GOPTypeNum":1,"GOPTypeList":[2]}}]})");
    EXPECT_EQ(area.getVideoCapList(9, 0, &stVideo), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Media/Video/Capabilities?ChannelID=9");
    EXPECT_EQ(stVideo.udwNum, 1u);
    EXPECT_EQ(video[0].udwChannelID, 9u);
    EXPECT_EQ(video[0].stVideoCap.audwGOPTypeList[0], 2u);
    reply(R"({"MaxIFrameInterval":100})");
    EXPECT_EQ(area.getVideoCapList(9, 2, &stVideo), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/9/Media/Video/Capabilities");
    EXPECT_EQ(video[0].stVideoCap.udwMaxIFrameInterval, 100u);
}
