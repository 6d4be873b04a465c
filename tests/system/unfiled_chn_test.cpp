// Version, capability and channel-list requests of the unfiled area through
// the hub against devsim, paged lists answered page by page from the
// request's own offset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "media/stream_fixture.h"
#include "common/bp/mem_management.h"
#include "src/ovra/system/unfiled_chn_records.h"
#include "media/stream_fixtures.h"

using namespace ns_Velkit;
using stream_test::compactJson;

namespace {

std::string videoItem(int id)
{
    return "{\"ID\":" + std::to_string(id) + ",\"Name\":\"cam" + std::to_string(id) +
           "\",\"PtzSupport\":1,\"StreamNum\":2,\"VMSCommon\":{\"DevID\":7}}";
}

std::string capItem(int id)
{
    return "{\"ID\":" + std::to_string(id) + ",\"SmartCapability\":{\"IsFaceSearchSupported\":1}}";
}

class UnfiledChn : public stream_test::AreaFixture {
protected:
    std::vector<std::string> targets() const
    {
        std::vector<std::string> out;
        for (const devsim::Request &r : answered()) {
            out.push_back(r.target);
        }
        return out;
    }
};

TEST_F(UnfiledChn, VideoListOf1234ChannelsTakesThreePages)
{
    dev.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos", devsim::pagedList("VideoDetailInfos", 1234, videoItem));
    CDevChnQryList list;
    ASSERT_EQ(hub->getDevChnList(0, kOvraChnTypeVideo, &list), 0u);
    EXPECT_EQ(list.m_udwChnType, kOvraChnTypeVideo);
    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=0",
                             "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=500",
                             "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=1000",
                         }));
    ASSERT_EQ(list.m_lstVideo.size(), 1234u);
    const OvraVideoChnInfo &lastRec = list.m_lstVideo.back();
    EXPECT_EQ(lastRec.stBase.dwID, 1233);
    EXPECT_STREQ(lastRec.stBase.szName, "cam1233");
    EXPECT_EQ(lastRec.stBase.dwDevID, 7);
    EXPECT_EQ(lastRec.udwPtzSupport, 1u);
    EXPECT_EQ(lastRec.dwStreamNum, 2);
}

TEST_F(UnfiledChn, ListsOfAManagedDeviceNameIt)
{
    dev.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos", devsim::pagedList("VideoDetailInfos", 1, videoItem));
    CDevChnQryList video;
    ASSERT_EQ(hub->getDevChnList(7, kOvraChnTypeVideo, &video), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=7&Limit=500&Offset=0");
    dev.route("GET", "/OVRA/V1.0/Channels/System/AudioDetailInfos", devsim::pagedList("AudioDetailInfos", 2, videoItem));
    CDevChnQryList list;
    ASSERT_EQ(hub->getDevChnList(9, kOvraChnTypeAudio, &list), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/System/AudioDetailInfos?DevID=9&Limit=500&Offset=0");
    EXPECT_EQ(list.m_lstAudio.size(), 2u);
    EXPECT_EQ(list.m_lstAudio.front().stBase.udwReserved, kOvraChnTypeAudio);
}

TEST_F(UnfiledChn, AStallingDeviceEndsTheWalkWithWhatItSent)
{
    // Num 0 at offset 500 while Total says 1234: without the check the same
    // page would be asked for again and again.
    dev.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos",
              devsim::pagedList("VideoDetailInfos", 1234, videoItem, 500));
    CDevChnQryList list;
    EXPECT_EQ(hub->getDevChnList(0, kOvraChnTypeVideo, &list), 0u);
    EXPECT_EQ(list.m_lstVideo.size(), 500u);
    EXPECT_EQ(answered().size(), 2u);

    dev.clearRequests();
    dev.route("GET", "/OVRA/V1.0/Devices/System/CapabilityInfo",
              devsim::pagedList("DeviceCapabilityInfoList", 1200, capItem, 1000));
    CDevCapbilityQryList caps;
    EXPECT_EQ(hub->getDevCapList(&caps), 0u);
    EXPECT_EQ(caps.size(), 1000u);
    EXPECT_EQ(answered().size(), 3u);
}

TEST_F(UnfiledChn, ADeviceCountBeyondThePageDoesNotSizeTheList)
{
    CDevChnQryList list;
    int calls = 0;
    dev.route("GET", "/OVRA/V1.0/Channels/System/AudioDetailInfos", [&calls](const devsim::Request &) {
        ++calls;
        return devsim::Reply::envelope(0, calls == 1 ? R"({"Num":2000000000,"Total":2000000000,"AudioDetailInfos":[{"ID":1}]})"
                                                     : R"({"Num":0,"Total":2000000000,"AudioDetailInfos":[]})");
    });
    EXPECT_EQ(hub->getDevChnList(0, kOvraChnTypeAudio, &list), 0u);
    EXPECT_EQ(list.m_lstAudio.size(), 500u);
}

TEST_F(UnfiledChn, ShortArraysOfAPage)
{
    // Video appends only existing elements; audio appends one record per
    // counted index, the missing ones holding the type alone.
    answer(R"({"Num":3,"Total":3,"VideoDetailInfos":[{"ID":1},{"ID":2}],"AudioDetailInfos":[{"ID":1},{"ID":2}]})");
    CDevChnQryList list;
    ASSERT_EQ(hub->getDevChnList(0, kOvraChnTypeVideo, &list), 0u);
    ASSERT_EQ(hub->getDevChnList(0, kOvraChnTypeAudio, &list), 0u);
    EXPECT_EQ(list.m_lstVideo.size(), 2u);
    ASSERT_EQ(list.m_lstAudio.size(), 3u);
    EXPECT_EQ(list.m_lstAudio.back().stBase.dwID, 0);
    EXPECT_EQ(list.m_lstAudio.back().stBase.udwReserved, kOvraChnTypeAudio);

    answer(R"({"Num":2,"Total":2})");
    EXPECT_EQ(hub->getDevChnList(0, kOvraChnTypeVideo, &list), 204u);
}

TEST_F(UnfiledChn, VideoStreamsAndDecodeSetsAreCutToTheRecord)
{
    std::string res, streams;
    for (int i = 0; i < 70; ++i) {
        res += (i != 0 ? "," : "") + std::to_string(i + 1);
    }
    for (int i = 0; i < 5; ++i) {
        streams += std::string(i != 0 ? "," : "") + "{\"StreamIndex\":" + std::to_string(i) + ",\"EncodeFormat\":9}";
    }
    answer("{\"Num\":1,\"Total\":1,\"VideoDetailInfos\":[{\"StreamNum\":5,\"StreamInfoList\":[" + streams +
           "]}],\"DetailInfos\":[{\"ResolutionSet\":[" + res + "],\"ResolutionDefault\":4}]}");
    CDevChnQryList list;
    ASSERT_EQ(hub->getDevChnList(0, kOvraChnTypeVideo, &list), 0u);
    ASSERT_EQ(list.m_lstVideo.size(), 1u);
    EXPECT_EQ(list.m_lstVideo.front().dwStreamNum, 5);
    EXPECT_EQ(list.m_lstVideo.front().astStream[2].udwStreamIndex, 2u);
    ASSERT_EQ(hub->getDevChnList(0, kOvraChnTypeDecode, &list), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/System/DecodeDetailInfos");
    ASSERT_EQ(list.m_lstDecode.size(), 1u);
    EXPECT_EQ(list.m_lstDecode.front().audwResolutionSet[63], 64u);
    EXPECT_EQ(list.m_lstDecode.front().dwResolutionDefault, 4);
    EXPECT_EQ(list.m_lstDecode.front().stBase.udwReserved, kOvraChnTypeDecode);
}

TEST_F(UnfiledChn, SinglePageReadersAndTheirCodes)
{
    struct Case {
        uint32_t type;
        const char *target;
        const char *data;
        uint32_t code;
    } cases[] = {
        {kOvraChnTypeAlarmIn, "/OVRA/V1.0/IO/InputSwitches/BasicInfos",
         R"({"Num":1,"BasicInfos":[{"ID":3,"RunMode":1,"Enabled":1}]})", 0},
        {kOvraChnTypeAlarmOut, "/OVRA/V1.0/IO/OutputSwitches/BasicInfos",
         R"({"Num":1,"BasicInfos":[{"ID":4,"Duration":30,"RelayMode":1}]})", 0},
        {kOvraChnTypeAlarmIn, "/OVRA/V1.0/IO/InputSwitches/BasicInfos", R"({"Num":0,"BasicInfos":[]})", 205},
        {kOvraChnTypeDecode, "/OVRA/V1.0/Channels/System/DecodeDetailInfos", R"({"Num":2})", 204},
    };
    CDevChnQryList list;
    for (const Case &k : cases) {
        answer(k.data);
        EXPECT_EQ(hub->getDevChnList(0, k.type, &list), k.code) << k.data;
        EXPECT_EQ(last().target, k.target);
    }
    ASSERT_EQ(list.m_lstAlarmIn.size(), 1u);
    EXPECT_EQ(list.m_lstAlarmIn.front().udwEnabled, 1u);
    ASSERT_EQ(list.m_lstAlarmOut.size(), 1u);
    EXPECT_EQ(list.m_lstAlarmOut.front().udwID, 4u);
    EXPECT_EQ(list.m_lstAlarmOut.front().dwDuration, 30);
}

TEST_F(UnfiledChn, FindVideoChannelsByFindType)
{
    const char *data =
        R"({"Num":5,"VideoDetailInfos":[{"ID":1,"Name":"a","GBID":"g1","VMSCommon":{"DevID":2,"OrgID":3,"DevName":"nvr"}}]})";
    struct Case {
        uint32_t findType;
        const char *target;
    } cases[] = {
        {0, "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=10&Offset=20"},
        {1, "/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=2&OrgID=3&Limit=10&Offset=20"},
        {2, "/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=2&Limit=10&Offset=20"},
        {3, "/OVRA/V1.0/Channels/System/VideoDetailInfos?OrgID=3&Limit=10&Offset=20"},
    };
    for (const Case &k : cases) {
        answer(data);
        OvraVideoChnQuery q{2, 3, 10, 20, k.findType};
        CDevVideoChnInfoQryList list;
        ASSERT_EQ(hub->findVideoChnList(&q, &list), 0u);
        EXPECT_EQ(last().target, k.target);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_STREQ(list.front().szDevName, "nvr");
        EXPECT_EQ(list.front().udwOrgID, 3u);
    }
    dev.clearRequests();
    OvraVideoChnQuery bad{0, 0, 10, 0, 4};
    CDevVideoChnInfoQryList list;
    EXPECT_EQ(hub->findVideoChnList(&bad, &list), 102u);
    EXPECT_TRUE(dev.requests().empty());
    answer(R"({"Num":0,"VideoDetailInfos":[]})");
    OvraVideoChnQuery q{0, 0, 10, 0, 0};
    EXPECT_EQ(hub->findVideoChnList(&q, &list), 11u);
    answer(R"({"Num":1,"VideoDetailInfos":[{"ID":1}]})");
    EXPECT_EQ(hub->findVideoChnList(&q, &list), 204u);
}

TEST_F(UnfiledChn, ModifyVideoChannelsAndTheirResults)
{
    std::string results;
    for (int i = 0; i < 10; ++i) {
        results += std::string(i != 0 ? "," : "") + "{\"ID\":" + std::to_string(i) + ",\"ResultStatus\":" +
                   std::to_string(100 + i) + "}";
    }
    answer("{\"Num\":10,\"ResultInfoList\":[" + results + "]}");
    OvraVideoChnModifyEntry e[2]{};
    e[0].udwID = 0;
    e[0].udwChannelIndex = 1;
    e[1].udwID = 5;
    std::strcpy(e[1].szName, "door");
    e[1].udwCameraType = 2;
    e[1].udwChannelIndex = 2;
    e[1].udwPtzSupport = 1;
    OvraVideoChnModifyList in{2, e};
    OvraModifyResultEntry r[4]{};
    OvraModifyResultList out{4, r};
    ASSERT_EQ(hub->modifyVideoChnList(8u, &in, &out), 0u);
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=8");
    EXPECT_EQ(compactJson(last().body),
              R"({"Num":2,"VideoChannelInfos":[{"ChannelIndex":1,"SupportPTZ":0},)"
              R"({"ID":5,"Name":"door","CameraType":2,"ChannelIndex":2,"SupportPTZ":1}]})");
    EXPECT_EQ(out.udwNum, 10u);
    EXPECT_EQ(r[3].udwResultStatus, 103u);

    // No array of the caller's: the count is still reported, nothing written.
    OvraModifyResultList none{4, nullptr};
    EXPECT_EQ(hub->modifyVideoChnList(8u, &in, &none), 0u);
    EXPECT_EQ(none.udwNum, 10u);
    answer(R"({"Num":1})");
    EXPECT_EQ(hub->modifyVideoChnList(8u, &in, &out), 102u);

    answer("{}");
    OvraChnNameInfo name{12, "Gate 1"};
    ASSERT_EQ(hub->modifyChnInfo(&name), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/System/DevChannel");
    EXPECT_EQ(compactJson(last().body), R"({"Name":"Gate 1","ID":12})");
}

TEST_F(UnfiledChn, DeviceCapabilities)
{
    dev.route("GET", "/OVRA/V1.0/Devices/System/CapabilityInfo", devsim::pagedList("DeviceCapabilityInfoList", 1200, capItem));
    CDevCapbilityQryList caps;
    ASSERT_EQ(hub->getDevCapList(&caps), 0u);
    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/OVRA/V1.0/Devices/System/CapabilityInfo?Limit=500&Offset=0",
                             "/OVRA/V1.0/Devices/System/CapabilityInfo?Limit=500&Offset=500",
                             "/OVRA/V1.0/Devices/System/CapabilityInfo?Limit=500&Offset=1000",
                         }));
    ASSERT_EQ(caps.size(), 1200u);
    EXPECT_EQ(caps.m_lstRecord.back().udwID, 1199u);
    EXPECT_EQ(caps.m_lstRecord.back().udwFaceSearch, 1u);

    answer(R"({"Total":3,"Num":3,"DeviceCapabilityInfoList":[{"ID":1,"SmartCapability":{}}]})");
    CDevCapbilityQryList shortList;
    ASSERT_EQ(hub->getDevCapList(&shortList), 0u);
    ASSERT_EQ(shortList.size(), 3u);
    EXPECT_EQ(shortList.m_lstRecord.back().udwID, 0u);
    answer(R"({"Total":0})");
    EXPECT_EQ(hub->getDevCapList(&shortList), 205u);

    answer(R"({"SmartCapability":{"IsFaceRecognitionSupported":1,"IsPassengerFlowStatisticSupported":1}})");
    OvraDevCapabilityInfo one{};
    one.udwID = 42;
    ASSERT_EQ(hub->getDevCap(&one), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Device/42/System/CapabilityInfo");
    EXPECT_EQ(one.udwFaceRecognition, 1u);
    EXPECT_EQ(one.udwPassengerFlowStatistic, 1u);
    answer("{}");
    EXPECT_EQ(hub->getDevCap(&one), 204u);
}

TEST_F(UnfiledChn, SystemCapabilityText)
{
    uint32_t udwSize = 0;
    CSystemCapbilityQryList list;
    answer(R"({"Data":"<cap/>"})");
    EXPECT_EQ(hub->getSystemCap(3u, &list, &udwSize), 205u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/System/CapabilityInfo?ServerID=3");
    udwSize = 100;
    ASSERT_EQ(hub->getSystemCap(3u, &list, &udwSize), 0u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().udwSize, 100u);
    EXPECT_STREQ(list.front().pszData, "<cap/>");
    answer(R"({"Size":4,"Data":"abcdefgh"})");
    ASSERT_EQ(hub->getSystemCap(3u, &list, &udwSize), 0u);
    EXPECT_EQ(std::string(list.m_lstRecord.back().pszData, 4), "abcd");
    // A size no capability text has is not allocated.
    answer(R"({"Size":4000000000,"Data":"x"})");
    ASSERT_EQ(hub->getSystemCap(3u, &list, &udwSize), 0u);
    EXPECT_EQ(list.m_lstRecord.back().udwSize, 0u);
    EXPECT_EQ(list.m_lstRecord.back().pszData, nullptr);
    // The size announced is what the caller's buffer must hold: the record
    // keeps it, and the library holds only the text that came.
    answer(R"({"Size":16777216,"Data":"x"})");
    const uint32_t udwTrackedBefore = MEM_LiveBytes();
    ASSERT_EQ(hub->getSystemCap(3u, &list, &udwSize), 0u);
    EXPECT_EQ(udwSize, 16777216u);
    EXPECT_EQ(list.m_lstRecord.back().udwSize, 16777216u);
    EXPECT_STREQ(list.m_lstRecord.back().pszData, "x");
    EXPECT_LT(MEM_LiveBytes() - udwTrackedBefore, 4096u);
}

TEST_F(UnfiledChn, VersionIsReadWithoutAuthentication)
{
    std::string langs;
    for (int i = 0; i < 20; ++i) {
        langs += (i != 0 ? "," : "") + std::to_string(i + 1);
    }
    dev.setAuth(devsim::Auth::None, "", "");
    answer("{\"DefaultLang\":2,\"Num\":20,\"LangList\":[" + langs +
           "],\"RegionType\":5,\"CustomType\":6,\"JutoolClientVision\":\"1.2\",\"QVNClientVision\":\"3.4\"}");
    OvraVMSVersionInfo v{};
    ASSERT_EQ(COvraManager::getVMSVersionInfo(login, &v), 0u);
    EXPECT_EQ(v.udwLangNum, 20u);
    EXPECT_EQ(v.audwLangList[15], 16u);
    EXPECT_EQ(v.udwRegionType, 5u);
    EXPECT_EQ(v.udwCustomType, 6u);
    EXPECT_STREQ(v.szJutoolClientVersion, "1.2");
    EXPECT_STREQ(v.szQVNClientVersion, "3.4");
    EXPECT_FALSE(dev.requests().front().hasHeader("Authorization"));

    // A platform that wants a login gets no digest answer.
    dev.clearRequests();
    dev.setAuth(devsim::Auth::DigestMD5, stream_test::kDevUser, stream_test::kDevPassword);
    EXPECT_NE(COvraManager::getVMSVersionInfo(login, &v), 0u);
    EXPECT_EQ(dev.requests().size(), 1u);
}

}  // namespace
