// The media area's stream settings, audio decoding, recording state, timed
// snapshots, scrambling, key frames, file import and custom layouts against
// the simulated device: golden requests and replies bounded by the records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/media/media_OVRA.h"
#include "support/temp_dir.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

class MediaStream : public ovra_test::AreaOf<CMediaOVRA> {
protected:
    // "METHOD target body" of the last request, JSON compact and a form by
    // its file part.
    std::string lastRequest()
    {
        devsim::Request r = last();
        return r.method + " " + r.target + korval_test::describeBody(r.header("Content-Type"), r.body);
    }
    void setDeviceType(uint32_t udwType)
    {
        login.m_udwDevType = udwType;
        area.setLoginInfo(login);
    }
};

VideoStreamInfoList twoStreams()
{
    VideoStreamInfoList st;
    std::memset(&st, 0, sizeof(st));
    st.udwNum = 2;
    st.astStreamInfo[0] = {1, 1, 0, -1, 2, 1920, 1080, 4096, 1, 25, 1, 50, 3, 50, 1};
    st.astStreamInfo[1] = {0, 2, 1, 0, 3, 640, 480, 512, 0, 15, 0, 30, 2, 10, 0};
    return st;
}

const char kEncode1[] = R"("VideoEncodeInfo":{"EncodeFormat":2,"Resolution":{"Width":1920,"Height":1080},)"
                        R"("BitRate":4096,"BitRateType":1,"FrameRate":25,)";

struct Golden {
    const char *name;
    std::function<uint32_t(CMediaOVRA &)> call;
    std::string request;  // "METHOD target body"
    bool formatted;       // the body printed with line breaks
};

}  // namespace

TEST_F(MediaStream, GoldenRequests)
{
    korval_test::TempDir dir;
    const std::string strFile = dir.file("logo.bin");
    FILE *pFile = std::fopen(strFile.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fputs("import-bytes", pFile);
    std::fclose(pFile);

    const Golden kCases[] = {
        {"stream settings",
         [](CMediaOVRA &m) {
             VideoStreamInfoList st = twoStreams();
             return m.setVideoStreamInfoList(4, &st);
         },
         std::string("PUT /OVRA/V1.0/Channels/4/Media/Video/Streams/DetailInfos ") +
             R"({"Num":2,"VideoStreamInfos":[{"ID":1,"MainStreamType":0,"Enabled":1,)" + kEncode1 +
             R"("GOPType":1,"IFrameInterval":50,"ImageQuality":3,"SmoothLevel":50,"SVCMode":-1,"SmartEncodeMode":1}},)"
             R"({"ID":2,"MainStreamType":1,"Enabled":0,"VideoEncodeInfo":{"EncodeFormat":3,"Resolution":{"Width":640,)"
             R"("Height":480},"BitRate":512,"BitRateType":0,"FrameRate":15,"GOPType":0,"IFrameInterval":30,)"
             R"("ImageQuality":2,"SmoothLevel":10,"SVCMode":0,"SmartEncodeMode":0}}]})",
         false},
        {"audio decoding",
         [](CMediaOVRA &m) {
             AudioDecStatusList st{2, {{1, 1}, {-2, 4294967295u}, {9, 9}}};
             return m.setChnAudioDecodeStatus(3, &st);
         },
         R"(PUT /OVRA/V1.0/Channels/3/Media/Video/Streams/AudioDecodeStatuses {"Nums":2,"Statuses":[)"
         R"({"StreamID":1,"IsDecodeAudio":1},{"StreamID":-2,"IsDecodeAudio":-1}]})",
         false},
        {"video mode",
         [](CMediaOVRA &m) {
             VideoModeInfo st{3840, 2160, 4294967295u};
             return m.setVideoModeInfo(1, &st);
         },
         R"(PUT /OVRA/V1.0/Channels/1/Media/Video/Mode {"Resolution":{"Width":3840,"Height":2160},)"
         R"("FrameRate":4294967295})",
         false},
        {"timed snapshots",
         [](CMediaOVRA &m) {
             VideoSnapshotCfg st{};
             st.dwEnabled = 1;
             st.udwPictureMaxSize = 200;
             st.udwSnapshotInterval = 5;
             st.udwSnapshotNum = 3;
             st.dwWidth = 1280;
             st.dwHeight = -1;
             return m.setVideoSnapshotCfg(2, &st);
         },
         R"(PUT /OVRA/V1.0/Channels/2/Media/Snapshot/Info {"Enabled":1,"Resolution":{"Width":1280,"Height":-1},)"
         R"("PictureMaxSize":200,"SnapshotInterval":5,"SnapshotNum":3})",
         false},
        {"scrambling", [](CMediaOVRA &m) { return m.setVideoScrambleStatus(4000000000u, -1); },
         R"(PUT /OVRA/V1.0/Channels/4000000000/Media/Video/Streams/Scramble {"Enabled":-1})", true},
        {"key frame", [](CMediaOVRA &m) { return m.makeKeyFrame(2, 1); },
         "PUT /OVRA/V1.0/Channels/2/Media/Video/Streams/1/RequestKeyFrame", false},
        {"file import", [&](CMediaOVRA &m) { return m.importFile(3000000000u, strFile); },
         "POST /OVRA/V1.0/Channels/3000000000/Media/ImportFile form:file=logo.bin:import-bytes", false},
        {"no layouts",
         [](CMediaOVRA &m) {
             ZRCustomLayout astLayouts[1] = {};
             ZRCustomLayoutList st{0, astLayouts};
             ZRIDResult astResults[1] = {};
             ZRIDResultList stResult{1, astResults};
             return m.setCustomLayoutInfo(&st, &stResult);
         },
         R"(PUT /OVRA/V1.0/Media/CustomLayouts {"Num":0})", true},
        {"layouts",
         [](CMediaOVRA &m) {
             ZRCustomLayout astLayouts[2] = {{1, 2, 2, 4, "group-a"}, {7, 3, 4, 12, ""}};
             ZRCustomLayoutList st{2, astLayouts};
             ZRIDResult astResults[2] = {};
             ZRIDResultList stResult{2, astResults};
             return m.setCustomLayoutInfo(&st, &stResult);
         },
         R"(PUT /OVRA/V1.0/Media/CustomLayouts {"Num":2,"CustomLayoutList":[{"ID":1,"Row":2,"Col":2,"LayoutNum":4,)"
         R"("GroupID":"group-a"},{"ID":7,"Row":3,"Col":4,"LayoutNum":12,"GroupID":""}]})",
         true},
    };
    for (const Golden &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Num":1})");
        EXPECT_EQ(c.call(area), 0u);
        EXPECT_EQ(lastRequest(), c.request);
        const std::string strBody = last().body;
        if (!strBody.empty() && strBody[0] == '{') {
            EXPECT_EQ(strBody.find('\n') != std::string::npos, c.formatted);
        }
    }
}

TEST_F(MediaStream, RecordersGetNoGopTypeAndSvcMode)
{
    for (uint32_t udwType : {101u, 103u, 1u, 501u}) {
        SCOPED_TRACE(udwType);
        setDeviceType(udwType);
        reply("{}");
        VideoStreamInfoList st = twoStreams();
        ASSERT_EQ(area.setVideoStreamInfoList(1, &st), 0u);
        const bool bRecorder = udwType == 101 || udwType == 103;
        EXPECT_EQ(last().body.find("GOPType") == std::string::npos, bRecorder);
        EXPECT_EQ(last().body.find("SVCMode") == std::string::npos, bRecorder);
    }
    // More streams than the record holds are refused before anything is sent.
    dev.clearRequests();
    VideoStreamInfoList st = twoStreams();
    st.udwNum = 17;
    EXPECT_EQ(area.setVideoStreamInfoList(1, &st), 102u);
    AudioDecStatusList stDec{4, {}};
    EXPECT_EQ(area.setChnAudioDecodeStatus(1, &stDec), 102u);
    EXPECT_EQ(acceptedCount(), 0u);
}

TEST_F(MediaStream, StreamListReadWithinTheRecord)
{
    const std::string strItem = std::string(R"({"ID":3,"MainStreamType":1,"Enabled":1,)") + kEncode1 + R"("SVCMode":"2"}})";
    auto st = std::make_unique<VideoStreamInfoList>();
    struct Case {
        const char *name;
        std::string data;
        uint32_t udwRet;
        uint32_t udwNum;
        bool bFilled = true;  // the first entry came from the reply
    } cases[] = {
        {"20 streams", R"({"Num":20,"VideoStreamInfos":)" + ovra_test::jsonRepeat(20, strItem) + "}", 0, 16},
        {"empty", R"({"Num":0,"VideoStreamInfos":[]})", 0, 0},
        {"no list", R"({"Num":20})", static_cast<uint32_t>(-1), 16, false},
        {"no list, no count", R"({})", static_cast<uint32_t>(-1), 5, false},
        {"second stream without encoding",
         R"({"Num":2,"VideoStreamInfos":[)" + strItem + R"(,{"ID":4,"Enabled":0}]})", static_cast<uint32_t>(-1), 2},
        {"count key in other case", R"({"num":1,"VideoStreamInfos":)" + ovra_test::jsonRepeat(1, strItem) + "}", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        std::memset(st.get(), 0, sizeof(*st));
        st->udwNum = 5;
        EXPECT_EQ(area.getVideoStreamInfoList(6, st.get()), c.udwRet);
        EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/6/Media/Video/Streams/DetailInfos");
        EXPECT_EQ(st->udwNum, c.udwNum);
        if (c.bFilled && c.udwNum > 0) {
            EXPECT_EQ(st->astStreamInfo[0].udwID, 3u);
            EXPECT_EQ(st->astStreamInfo[0].udwHeight, 1080u);
            EXPECT_EQ(st->astStreamInfo[0].dwSVCMode, 2) << "a signed field reads a text";
        }
    }

    ovra_test::LogCapture log;
    reply("{}", 60001);
    EXPECT_EQ(area.getVideoStreamInfoList(6, st.get()), 60001u);
    EXPECT_TRUE(log.contains("operation fail, retcode : 60001")) << log.text();
}

TEST_F(MediaStream, AudioDecodingRecordStateAndVideoMode)
{
    AudioDecStatusList stDec;
    std::memset(&stDec, 0, sizeof(stDec));
    reply(R"({"Statuses":)" + ovra_test::jsonRepeat(5, R"({"StreamID":"7","IsDecodeAudio":1})") + "}");
    EXPECT_EQ(area.getChnAudioDecodeStatus(2, &stDec), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/2/Media/Video/Streams/AudioDecodeStatuses");
    EXPECT_EQ(stDec.udwNum, 3u);
    EXPECT_EQ(stDec.astAudioDecStatus[2].dwStreamID, 7);
    reply(R"({"Statuses":[]})");
    EXPECT_EQ(area.getChnAudioDecodeStatus(2, &stDec), 11u);
    EXPECT_EQ(stDec.udwNum, 0u);
    stDec.udwNum = 2;
    reply(R"({"Nums":3})");
    EXPECT_EQ(area.getChnAudioDecodeStatus(2, &stDec), static_cast<uint32_t>(-1));
    EXPECT_EQ(stDec.udwNum, 2u) << "no list: untouched";

    auto stRec = std::make_unique<RecordStatusList>();
    const std::string strStatus = R"({"ID":4,"RecordType":2,"Status":"1"})";
    struct Case {
        const char *name;
        std::string data;
        uint32_t udwRet;
        uint32_t udwNum;
    } cases[] = {
        {"700 channels", R"({"Num":700,"RecordStatusList":)" + ovra_test::jsonRepeat(700, strStatus) + "}", 0, 512},
        {"count below the list", R"({"Num":4,"RecordStatusList":)" + ovra_test::jsonRepeat(10, strStatus) + "}", 0, 4},
        {"no channel", R"({"Num":0,"RecordStatusList":[]})", 0, 9},
        {"no count", R"({"RecordStatusList":[]})", static_cast<uint32_t>(-1), 9},
        {"no list", R"({"Num":3})", 204, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        stRec->udwNum = 9;
        EXPECT_EQ(area.getRecordStatus(stRec.get()), c.udwRet);
        EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/Media/Records/Status");
        EXPECT_EQ(stRec->udwNum, c.udwNum);
    }
    EXPECT_EQ(stRec->astRecordStatus[3].dwStatus, 1);
    EXPECT_EQ(stRec->astRecordStatus[3].dwRecordType, 2);

    VideoModeInfo stMode{1, 2, 3};
    reply(R"({"FrameRate":50})");
    EXPECT_EQ(area.getVideoModeInfo(5, &stMode), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/5/Media/Video/Mode");
    EXPECT_EQ(stMode.udwWidth, 1u);
    EXPECT_EQ(stMode.udwFrameRate, 50u);

    VideoSnapshotCfg stSnap{};
    reply(R"({"Enabled":1,"Resolution":{"Width":"704","Height":576},"PictureMaxSize":100,"SnapshotNum":2})");
    EXPECT_EQ(area.getVideoSnapshotCfg(3, &stSnap), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/Media/Snapshot/Info");
    EXPECT_EQ(stSnap.dwWidth, 704);
    EXPECT_EQ(stSnap.udwSnapshotNum, 2u);

    uint32_t udwScramble = 5;
    reply(R"({"Enabled":1})");
    EXPECT_EQ(area.getVideoScrambleStatus(8, &udwScramble), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/8/Media/Video/Streams/Scramble");
    EXPECT_EQ(udwScramble, 1u);
}

TEST_F(MediaStream, LayoutsBoundedByTheCallersArrays)
{
    const std::string strLayouts = R"({"Num":3,"CustomLayoutList":[{"ID":1,"Row":1,"Col":1,"LayoutNum":1,)"
                                   R"("GroupID":"g1"},{"ID":2,"Row":2,"Col":2,"LayoutNum":4},{"ID":3}]})";
    ZRCustomLayout astLayouts[3];
    std::memset(astLayouts, 0, sizeof(astLayouts));
    std::strcpy(astLayouts[1].szGroupID, "stale");
    astLayouts[2].udwID = 99;
    ZRCustomLayoutList st{2, astLayouts};
    reply(strLayouts);
    EXPECT_EQ(area.getCustomLayoutInfo(&st), 0u);
    EXPECT_EQ(lastRequest(), "GET /OVRA/V1.0/Media/CustomLayouts");
    EXPECT_EQ(st.udwNum, 2u) << "the caller's two places";
    EXPECT_STREQ(astLayouts[0].szGroupID, "g1");
    EXPECT_EQ(astLayouts[1].udwLayoutNum, 4u);
    EXPECT_STREQ(astLayouts[1].szGroupID, "") << "no group ID: an empty one";
    EXPECT_EQ(astLayouts[2].udwID, 99u);

    ZRCustomLayoutList stCount{0, nullptr};
    EXPECT_EQ(area.getCustomLayoutInfo(&stCount), 0u);
    EXPECT_EQ(stCount.udwNum, 3u) << "without an array: how many there are";

    reply(R"({"Num":0})");
    st.udwNum = 3;
    EXPECT_EQ(area.getCustomLayoutInfo(&st), 11u);
    EXPECT_EQ(st.udwNum, 0u);

    ZRCustomLayoutList stNone{0, astLayouts};
    ZRIDResult astResults[2];
    std::memset(astResults, 0, sizeof(astResults));
    ZRIDResultList stResult{2, astResults};
    reply(R"({"Num":0})");
    EXPECT_EQ(area.setCustomLayoutInfo(&stNone, &stResult), 205u);
    EXPECT_EQ(stResult.dwNum, 0);

    reply(R"({"Num":2})");
    stResult.dwNum = 2;
    EXPECT_EQ(area.setCustomLayoutInfo(&stNone, &stResult), 0u);
    EXPECT_EQ(stResult.dwNum, 0) << "no result list: none written";

    reply(R"({"Num":3,"Result":[{"ID":1,"ResultCode":0},{"ID":7,"ResultCode":-3},{"ID":8,"ResultCode":5}]})");
    stResult.dwNum = 2;
    EXPECT_EQ(area.setCustomLayoutInfo(&stNone, &stResult), 0u);
    EXPECT_EQ(stResult.dwNum, 2);
    EXPECT_EQ(astResults[1].udwID, 7u);
    EXPECT_EQ(astResults[1].dwResultCode, -3);
}
