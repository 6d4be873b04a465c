// Media area requests through the hub against devsim: one golden request
// per call (method, target, body in sent key order), the canned reply, and
// what lands in the caller's record; then the edge cases of the readers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "stream_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/media/media_url_records.h"

using namespace ns_Velkit;
using stream_test::compactJson;

namespace {

struct GoldenCase {
    const char *label;
    const char *method;
    const char *target;  // path and query as sent
    const char *body;    // compact JSON, "" for none
    const char *reply;   // the envelope's Data
    std::function<void(COvraManager &)> call;  // asserts the result and the record
};

OvraPlayBackCond playBackCond()
{
    OvraPlayBackCond c{};
    c.dwChannelID = 3;
    c.tBeginTime = 1700000000;
    c.tEndTime = 1700003600;
    c.dwFileType = 2;
    c.dwRecordLocation = 1;
    c.dwTransType = 4;
    c.dwServerID = 9;
    c.dwStreamIndex = 1;  // read by the stream form only
    return c;
}

class MediaGolden : public stream_test::AreaFixture, public ::testing::WithParamInterface<GoldenCase> {};

const GoldenCase kGolden[] = {
    {"live plain, TCP", "GET", "/OVRA/V1.0/Channels/2/Media/Video/Streams/1/LiveStreamURL?TransType=3&TransProtocol=0",
     "", R"({"URL":"rtsp://10.0.0.5:554/live/1","LoginName":"u1","PIN":"p1"})",
     [](COvraManager &hub) {
         OvraPreviewInfo p{};
         p.dwChannelID = 2;
         p.dwStreamType = 1;
         p.dwLinkMode = 1;
         p.dwTransType = 3;
         std::string url, name, pin;
         ASSERT_EQ(hub.getLivingStreamUrl(&p, url, name, pin), 0u);
         EXPECT_EQ(url, "rtsp://10.0.0.5:554/live/1");
         EXPECT_EQ(name, "u1");
         EXPECT_EQ(pin, "p1");
     }},
    {"live plain, UDP, no credentials", "GET",
     "/OVRA/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL?TransType=0&TransProtocol=1", "",
     R"({"URL":"rtsp://a/b"})",
     [](COvraManager &hub) {
         OvraPreviewInfo p{};
         p.dwChannelID = 1;
         p.dwLinkMode = 2;
         std::string url, name = "keep", pin = "keep";
         ASSERT_EQ(hub.getLivingStreamUrl(&p, url, name, pin), 0u);
         EXPECT_EQ(name, "keep");
         EXPECT_EQ(pin, "keep");
     }},
    {"replay", "GET", "/OVRA/V1.0/Channels/5/Media/Video/Streams/RecordURL", "", R"({"URL":"rtsp://r"})",
     [](COvraManager &hub) {
         std::string url;
         ASSERT_EQ(hub.getReplayUrl(5, url), 0u);
         EXPECT_EQ(url, "rtsp://r");
     }},
    {"record transfer", "GET",
     "/OVRA/V1.0/Channels/4/Media/Video/Streams/RecordURL?Begin=100&End=200&SessionID=7&TransType=2", "",
     R"({"URL":"rtsp://t"})",
     [](COvraManager &hub) {
         std::string url;
         ASSERT_EQ(hub.getDCRecordTransUrl(4u, 7u, 2u, int64_t{100}, int64_t{200}, url), 0u);
         EXPECT_EQ(url, "rtsp://t");
     }},
    {"record URL, plain form", "GET",
     "/OVRA/V1.0/Channels/3/Media/Video/Streams/RecordURL?Begin=1700000000&End=1700003600&Types=2&Position=1"
     "&TransType=4&ServerID=9",
     "", R"({"URL":"rtsp://p"})",
     [](COvraManager &hub) {
         OvraPlayBackCond c = playBackCond();
         std::string url;
         ASSERT_EQ(hub.getRecordStreamUrlByCond(&c, url), 0u);
         EXPECT_EQ(url, "rtsp://p");
     }},
    {"record URL, stream form", "GET",
     "/OVRA/V1.0/Channels/3/Media/Video/Streams/1/RecordURL?Begin=1700000000&End=1700003600&Types=2"
     "&RelationOfTypes=1&Position=6&SessionID=77&TransType=4",
     "", R"({"URL":"rtsp://s"})",
     [](COvraManager &hub) {
         OvraPlayBackCond c = playBackCond();
         c.dwSessionForm = 1;
         c.dwRelationOfTypes = 1;
         c.dwSessionPosition = 6;
         c.dwSessionID = 77;
         std::string url;
         ASSERT_EQ(hub.getRecordStreamUrlByCond(&c, url), 0u);
     }},
    {"download URL", "GET",
     "/OVRA/V1.0/Channel/3/Media/DownloadStream/RecordLocation/1/StreamType/2&Begin=1700000000&End=1700003600"
     "&ServerID=9",
     "", R"({"URL":"rtsp://d"})",
     [](COvraManager &hub) {
         OvraPlayBackCond c = playBackCond();
         std::string url;
         ASSERT_EQ(hub.getRecordDownloadUrl(&c, url), 0u);
         EXPECT_EQ(url, "rtsp://d");
     }},
    {"smart record URL", "GET",
     "/OVRA/V1.0/Channels/3/Media/Video/Streams/SmartRecordURL?Begin=1700000000&End=1700003600&Position=1"
     "&ServerID=9",
     "", R"({"URL":"rtsp://10.0.0.5/smart"})",
     [](COvraManager &hub) {
         OvraPlayBackCond c = playBackCond();
         std::string url;
         ASSERT_EQ(hub.getSmartRecordStreamUrl(&c, url), 0u);
     }},
    {"talk URL", "GET", "/OVRA/V1.0/Channels/2/Media/Talk", "", R"({"URL":"rtsp://talk"})",
     [](COvraManager &hub) {
         std::string url;
         ASSERT_EQ(hub.getAudioComUrl(2u, url), 0u);
         EXPECT_EQ(url, "rtsp://talk");
     }},
    {"manual record stop", "PUT", "/OVRA/V1.0/Channels/6/Media/Streams/ManualRecord", R"({"Action":0})", "{}",
     [](COvraManager &hub) {
         OvraManualRecordCfg cfg{6};
         ASSERT_EQ(hub.ctrlManualRecord(0, &cfg), 0u);
     }},
    {"manual record status", "GET", "/OVRA/V1.0/Channels/6/Media/Streams/ManualRecord/Status", "",
     R"({"Status":1})",
     [](COvraManager &hub) {
         OvraManualRecordCfg cfg{6};
         uint32_t udwStatus = 9;
         ASSERT_EQ(hub.getManualRecordStatus(&cfg, &udwStatus), 0u);
         EXPECT_EQ(udwStatus, 1u);
     }},
    {"day distribution, one channel", "GET",
     "/OVRA/V1.0/Channels/2/Media/Video/Streams/Records/DailyDistribution?Year=2026&Month=12&Position=1", "",
     R"({"Nums":3,"DailyStatuses":[1,0,1]})",
     [](COvraManager &hub) {
         OvraMonthInfo m{2026, 12, 1};
         OvraMonthStatus s{};
         ASSERT_EQ(hub.quickSearch(2u, &m, &s), 0u);
         EXPECT_EQ(s.udwNums, 3u);
         EXPECT_EQ(s.audwDayStatus[0], 1u);
         EXPECT_EQ(s.audwDayStatus[2], 1u);
     }},
    {"day distribution, three channels", "PUT", "/OVRA/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution",
     R"({"ChannelIDs":[1,2,5],"year":2026,"Month":2,"Position":0})", R"({"Nums":1,"DailyStatuses":[1]})",
     [](COvraManager &hub) {
         OvraChannelSet set{};
         set.udwNum = 3;
         set.audwChannels[0] = 1;
         set.audwChannels[1] = 2;
         set.audwChannels[2] = 5;
         OvraMonthInfo m{2026, 2, 0};
         OvraMonthStatus s{};
         ASSERT_EQ(hub.quickSearchMultiChl(&set, &m, &s), 0u);
         EXPECT_EQ(s.udwNums, 1u);
     }},
    {"event records", "PUT", "/OVRA/V1.0/Channels/Media/Video/Streams/EventRecords",
     R"({"Channels":[1,4],"RecordType":3,"Begin":1700000000,"Limit":20,"End":1700086400,"Page":2})",
     R"({"Total":30,"Nums":1,"RecordInfos":[{"ChannelID":4,"RecordType":3,"Begin":10,"End":20}]})",
     [](COvraManager &hub) {
         uint32_t chn[] = {1, 4};
         OvraEventRecordParam p{2, chn, 3, 1700000000, 1700086400, 20, 2};
         OvraListQueryResult r{0, 77, 0};
         CEventRecordInfo list;
         ASSERT_EQ(hub.getEventRecordList(&p, &r, &list), 0u);
         EXPECT_EQ(r.udwTotal, 30u);
         EXPECT_EQ(r.udwOffset, 77u);
         EXPECT_EQ(r.udwNum, 1u);
         ASSERT_EQ(list.size(), 1u);
         EXPECT_EQ(list.front().udwChannelID, 4u);
         EXPECT_EQ(list.front().udwEnd, 20u);
     }},
    {"playback URL, stream form", "GET",
     "/OVRA/V1.0/Channels/2/Media/Video/Streams/3/RecordURL?Begin=10&End=20&Types=1&RelationOfTypes=0&Position=5"
     "&SessionID=6&TransType=7",
     "", R"({"URL":"rtsp://pb"})",
     [](COvraManager &hub) {
         OvraPlaybackUrlCond c{2, 10, 20, 1, 0, 5, 6, 7, 3, 1};
         std::string url;
         ASSERT_EQ(hub.getPlaybackUrl(&c, url), 0u);
         EXPECT_EQ(url, "rtsp://pb");
     }},
    {"playback URL, plain form of a recorder", "GET",
     "/OVRA/V1.0/Channels/2/Media/Video/Streams/RecordURL?Begin=10&End=20&Types=1&RelationOfTypes=0", "", "{}",
     [](COvraManager &hub) {
         OvraPlaybackUrlCond c{2, 10, 20, 1, 0, 5, 6, 7, 3, 0};
         std::string url = "keep";
         ASSERT_EQ(hub.getPlaybackUrl(&c, url), 0u);
         EXPECT_EQ(url, "keep");
     }},
    {"broadcast create", "POST", "/OVRA/V1.0/Media/Audio/Broadcast", R"({"Num":2,"IDs":[3,8]})",
     R"({"URL":"rtsp://bc","GroupID":12})",
     [](COvraManager &hub) {
         OvraBroadcastChnEntry e[2]{};
         e[0].udwChannelID = 3;
         e[1].udwChannelID = 8;
         OvraBroadcastChnList l{2, e};
         std::string url;
         uint32_t udwGroup = 0;
         ASSERT_EQ(hub.getVoiceBroadcastInfo(&l, url, &udwGroup), 0u);
         EXPECT_EQ(url, "rtsp://bc");
         EXPECT_EQ(udwGroup, 12u);
     }},
    {"broadcast state", "GET", "/OVRA/V1.0/Media/Audio/Broadcast/12", "",
     R"({"Num":2,"GroupInfos":[{"ID":3,"ResultCode":0,"Status":1},{"ID":8,"ResultCode":5,"Status":0}]})",
     [](COvraManager &hub) {
         OvraBroadcastGroupState s{};
         ASSERT_EQ(hub.getVoiceBroadcastChlStatus(12u, &s), 0u);
         EXPECT_EQ(s.udwNum, 2u);
         EXPECT_EQ(s.astChannels[1].udwID, 8u);
         EXPECT_EQ(s.astChannels[1].udwResultCode, 5u);
     }},
    {"broadcast change without lists", "PUT", "/OVRA/V1.0/Media/Audio/Broadcast/12",
     R"({"GroupID":12,"AddNum":0,"DeleteNum":0})", "{}",
     [](COvraManager &hub) {
         OvraBroadcastModify m{nullptr, nullptr};
         ASSERT_EQ(hub.modifyVoiceBroadcastGroup(12u, &m), 0u);
     }},
    {"broadcast change with lists", "PUT", "/OVRA/V1.0/Media/Audio/Broadcast/12",
     R"({"GroupID":12,"AddNum":1,"AddIDs":[4],"DeleteNum":1,"DeleteIDs":[3]})", "{}",
     [](COvraManager &hub) {
         OvraBroadcastChnEntry add{4, {}}, del{3, {}};
         OvraBroadcastChnList a{1, &add}, d{1, &del};
         OvraBroadcastModify m{&a, &d};
         ASSERT_EQ(hub.modifyVoiceBroadcastGroup(12u, &m), 0u);
     }},
    {"broadcast channel switch", "PUT", "/OVRA/V1.0/Channels/Media/Audio/Broadcast/AudioControl",
     R"({"GroupID":12,"ChannelID":-1,"Status":1})", "{}",
     [](COvraManager &hub) {
         OvraBroadcastCtrl c{-1, 1};
         ASSERT_EQ(hub.modifyVoiceBroadcastStatus(12u, &c), 0u);
     }},
    {"audio input read", "GET", "/OVRA/V1.0/Media/Audio/Input", "",
     R"({"IsMute":1,"Type":0,"EncodeFormat":2,"SampleRate":8000,"InputGain":50,"NoiseReduction":{"Enabled":1},)"
     R"("AudioInputNum":2,"AudioInputList":[{"ID":1,"Enabled":1,"Mode":0},{"ID":2,"Enabled":0,"Mode":1}],)"
     R"("SerialInputNum":0})",
     [](COvraManager &hub) {
         OvraAudioInputCfg c{};
         ASSERT_EQ(hub.getAudioInputCfg(1u, &c), 0u);
         EXPECT_EQ(c.udwSampleRate, 8000u);
         EXPECT_EQ(c.dwNoiseReduction, 1);
         EXPECT_EQ(c.dwAudioInputNum, 2);
         EXPECT_EQ(c.astAudioInput[1].dwID, 2);
         EXPECT_EQ(c.astAudioInput[1].udwMode, 1u);
     }},
    {"audio input write, 20 inputs sends 16", "PUT", "/OVRA/V1.0/Media/Audio/Input",
     R"({"IsMute":0,"Type":1,"EncodeFormat":0,"SampleRate":16000,"InputGain":0,"NoiseReduction":{"Enabled":0},)"
     R"("AudioInputNum":20,"AudioInputList":[)"
     R"({"ID":0,"Enabled":0,"Mode":0},{"ID":1,"Enabled":0,"Mode":0},{"ID":2,"Enabled":0,"Mode":0},)"
     R"({"ID":3,"Enabled":0,"Mode":0},{"ID":4,"Enabled":0,"Mode":0},{"ID":5,"Enabled":0,"Mode":0},)"
     R"({"ID":6,"Enabled":0,"Mode":0},{"ID":7,"Enabled":0,"Mode":0},{"ID":8,"Enabled":0,"Mode":0},)"
     R"({"ID":9,"Enabled":0,"Mode":0},{"ID":10,"Enabled":0,"Mode":0},{"ID":11,"Enabled":0,"Mode":0},)"
     R"({"ID":12,"Enabled":0,"Mode":0},{"ID":13,"Enabled":0,"Mode":0},{"ID":14,"Enabled":0,"Mode":0},)"
     R"({"ID":15,"Enabled":0,"Mode":0}],"SerialInputNum":1,"SerialInputList":[{"ID":-1,"Enabled":1,"Mode":2}]})",
     "{}",
     [](COvraManager &hub) {
         OvraAudioInputCfg c{};
         c.udwType = 1;
         c.udwSampleRate = 16000;
         c.dwAudioInputNum = 20;
         for (int32_t i = 0; i < 16; ++i) {
             c.astAudioInput[i].dwID = i;
         }
         c.dwSerialInputNum = 1;
         c.astSerialInput[0] = OvraAudioInputEntry{-1, 1, 2, {}};
         ASSERT_EQ(hub.setAudioInputCfg(1u, &c), 0u);
     }},
};

TEST_P(MediaGolden, SendsTheRequestAndFillsTheRecord)
{
    const GoldenCase &c = GetParam();
    answer(c.reply);
    c.call(*hub);
    devsim::Request r = last();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(compactJson(r.body), c.body);
}

INSTANTIATE_TEST_SUITE_P(Media, MediaGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<GoldenCase> &info) {
                             std::string s;
                             for (const char *p = info.param.label; *p != '\0'; ++p) {
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return s;
                         });

class MediaEdges : public stream_test::AreaFixture {};

TEST_F(MediaEdges, AReplyWithoutUrlGives204AndLeavesTheUrl)
{
    answer(R"({"Other":1})");
    std::string url = "before";
    OvraPlayBackCond c = playBackCond();
    std::string name, pin;
    OvraPreviewInfo p{};
    EXPECT_EQ(hub->getReplayUrl(1, url), 204u);
    EXPECT_EQ(hub->getRecordStreamUrlByCond(&c, url), 204u);
    EXPECT_EQ(hub->getLivingStreamUrl(&p, url, name, pin), 204u);
    EXPECT_EQ(hub->getAudioComUrl(1u, url), 204u);
    EXPECT_EQ(url, "before");
}

TEST_F(MediaEdges, ADeviceCodeComesBackUnchanged)
{
    answer("{}", 60001);
    std::string url = "before";
    EXPECT_EQ(hub->getReplayUrl(1, url), 60001u);
    EXPECT_EQ(url, "before");
    OvraManualRecordCfg cfg{1};
    EXPECT_EQ(hub->ctrlManualRecord(1, &cfg), 60001u);
}

TEST_F(MediaEdges, DayDistributionFillsAtMost31DaysAndKeepsTheRest)
{
    struct Case {
        int items;
        uint32_t filled;
    } cases[] = {{28, 28}, {40, 31}};
    for (const Case &k : cases) {
        std::string days;
        for (int i = 0; i < k.items; ++i) {
            days += (i != 0 ? "," : "") + std::to_string(i + 1);
        }
        answer("{\"Nums\":" + std::to_string(k.items) +
                                                                  ",\"DailyStatuses\":[" + days + "]}");
        OvraMonthInfo m{2026, 2, 0};
        OvraMonthStatus s{};
        for (uint32_t &d : s.audwDayStatus) {
            d = 0xEE;
        }
        ASSERT_EQ(hub->quickSearch(1u, &m, &s), 0u);
        for (uint32_t d = 0; d < kOvraMonthDays; ++d) {
            EXPECT_EQ(s.audwDayStatus[d], d < k.filled ? d + 1 : 0xEEu) << k.items << " items, day " << d + 1;
        }
    }
    answer(R"({"Nums":2})");
    OvraMonthInfo m{2026, 2, 0};
    OvraMonthStatus s{};
    EXPECT_EQ(hub->quickSearch(1u, &m, &s), 204u);
    OvraChannelSet set{};
    EXPECT_EQ(hub->quickSearchMultiChl(&set, &m, &s), 204u);
    set.udwNum = kOvraChannelSetMax + 1;
    EXPECT_EQ(hub->quickSearchMultiChl(&set, &m, &s), 102u);
}

TEST_F(MediaEdges, EventRecordsCountTheSmallerOfNumsAndTheArray)
{
    const char *items = R"([{"ChannelID":1},{"ChannelID":2},{"ChannelID":3},{"ChannelID":4}])";
    struct Case {
        int nums;
        uint32_t count;
    } cases[] = {{10, 4}, {0, 0}, {2, 2}};
    for (const Case &k : cases) {
        answer("{\"Total\":10,\"Nums\":" + std::to_string(k.nums) +
                                                                  ",\"RecordInfos\":" + items + "}");
        OvraEventRecordParam p{};
        OvraListQueryResult r{};
        CEventRecordInfo list;
        ASSERT_EQ(hub->getEventRecordList(&p, &r, &list), 0u);
        EXPECT_EQ(r.udwNum, k.count);
        EXPECT_EQ(list.size(), k.count);
    }
    // Channels counted but not given: nothing is read through the missing array.
    OvraEventRecordParam p{3, nullptr, 0, 0, 0, 0, 0};
    OvraListQueryResult r{};
    CEventRecordInfo list;
    size_t before = dev.requests().size();
    EXPECT_EQ(hub->getEventRecordList(&p, &r, &list), 102u);
    EXPECT_EQ(dev.requests().size(), before);
}

TEST_F(MediaEdges, BroadcastStateCountIsCutAt128)
{
    std::string infos;
    for (int i = 0; i < 200; ++i) {
        infos += std::string(i != 0 ? "," : "") + "{\"ID\":" + std::to_string(i) + "}";
    }
    answer("{\"Num\":200,\"GroupInfos\":[" + infos + "]}");
    OvraBroadcastGroupState s{};
    ASSERT_EQ(hub->getVoiceBroadcastChlStatus(1u, &s), 0u);
    EXPECT_EQ(s.udwNum, 128u);
    EXPECT_EQ(s.astChannels[127].udwID, 127u);

    answer(R"({"Num":0})");
    ASSERT_EQ(hub->getVoiceBroadcastChlStatus(1u, &s), 0u);
    EXPECT_EQ(s.udwNum, 0u);
    answer(R"({"Num":3})");
    EXPECT_EQ(hub->getVoiceBroadcastChlStatus(1u, &s), 204u);
}

TEST_F(MediaEdges, BroadcastListsWithoutEntriesAreRefusedBeforeSending)
{
    OvraBroadcastChnList bad{2, nullptr};
    OvraBroadcastModify add{&bad, nullptr}, del{nullptr, &bad};
    std::string url;
    uint32_t udwGroup = 0;
    size_t before = dev.requests().size();
    EXPECT_EQ(hub->modifyVoiceBroadcastGroup(1u, &add), 102u);
    EXPECT_EQ(hub->modifyVoiceBroadcastGroup(1u, &del), 102u);
    EXPECT_EQ(hub->getVoiceBroadcastInfo(&bad, url, &udwGroup), 102u);
    EXPECT_EQ(dev.requests().size(), before);
}

TEST_F(MediaEdges, AudioInputListsFollowTheType)
{
    struct Case {
        const char *data;
        uint32_t code;
        int32_t firstAudioID;
    } cases[] = {
        // Type 1: the audio list is not read.
        {R"({"Type":1,"NoiseReduction":{},"AudioInputNum":4,"AudioInputList":[{"ID":5}],"SerialInputNum":0})", 0, -7},
        {R"({"Type":1,"NoiseReduction":{},"AudioInputNum":0,"SerialInputNum":2})", static_cast<uint32_t>(-1), -7},
        {R"({"Type":0,"NoiseReduction":{},"AudioInputNum":2,"SerialInputNum":0})", 204, -7},
        {R"({"Type":0,"NoiseReduction":{},"AudioInputNum":2,"AudioInputList":[],"SerialInputNum":0})", 204, -7},
        {R"({"Type":0,"AudioInputNum":0,"SerialInputNum":0})", 204, -7},
        {R"({"Type":0,"NoiseReduction":{},"SerialInputNum":0})", 204, -7},
        {R"({"Type":0,"NoiseReduction":{},"AudioInputNum":0})", 204, -7},
    };
    for (const Case &k : cases) {
        answer(k.data);
        OvraAudioInputCfg c{};
        c.astAudioInput[0].dwID = -7;
        EXPECT_EQ(hub->getAudioInputCfg(1u, &c), k.code) << k.data;
        EXPECT_EQ(c.astAudioInput[0].dwID, k.firstAudioID) << k.data;
    }
}

TEST_F(MediaEdges, PlaybackPlainFormOfAnotherDeviceSendsNothing)
{
    setDevType(1);
    OvraPlaybackUrlCond c{2, 10, 20, 1, 0, 5, 6, 7, 3, 0};
    std::string url = "keep";
    EXPECT_NE(hub->getPlaybackUrl(&c, url), 0u);
    EXPECT_TRUE(dev.requests().empty());
    EXPECT_EQ(url, "keep");
}

// A camera whose only channel the SDK calls 1 is asked for channel 0 in
// every converting request; the record-carrying ones keep the converted
// number in the caller's record.
TEST_F(MediaEdges, ChannelConversionShowsInThePaths)
{
    setDevType(1);
    hub->setVideoChnNum(1);
    answer(R"({"URL":"rtsp://x","Nums":0,"DailyStatuses":[]})");
    std::string url;
    ASSERT_EQ(hub->getAudioComUrl(1u, url), 0u);
    EXPECT_EQ(last().path, "/OVRA/V1.0/Channels/0/Media/Talk");
    OvraMonthInfo m{2026, 1, 0};
    OvraMonthStatus s{};
    ASSERT_EQ(hub->quickSearch(1u, &m, &s), 0u);
    EXPECT_EQ(last().path, "/OVRA/V1.0/Channels/0/Media/Video/Streams/Records/DailyDistribution");
    OvraManualRecordCfg cfg{1};
    ASSERT_EQ(hub->ctrlManualRecord(1, &cfg), 0u);
    EXPECT_EQ(last().path, "/OVRA/V1.0/Channels/0/Media/Streams/ManualRecord");
    EXPECT_EQ(compactJson(last().body), R"({"Action":1})");
    EXPECT_EQ(cfg.dwChannelID, 1);  // read, not rewritten
    OvraPlayBackCond c = playBackCond();
    c.dwChannelID = 1;
    ASSERT_EQ(hub->getRecordStreamUrlByCond(&c, url), 0u);
    EXPECT_EQ(c.dwChannelID, 0u);
    EXPECT_EQ(last().path, "/OVRA/V1.0/Channels/0/Media/Video/Streams/RecordURL");
    OvraPlayBackCond d = playBackCond();
    d.dwChannelID = 2;
    ASSERT_EQ(hub->getRecordDownloadUrl(&d, url), 0u);
    EXPECT_EQ(d.dwChannelID, 1u);
    EXPECT_EQ(last().path.rfind("/OVRA/V1.0/Channel/1/Media/DownloadStream/", 0), 0u);
    // The replay and live requests take the caller's channel as it is.
    ASSERT_EQ(hub->getReplayUrl(1, url), 0u);
    EXPECT_EQ(last().path, "/OVRA/V1.0/Channels/1/Media/Video/Streams/RecordURL");
}

}  // namespace
