// The details of one channel by its kind, the local video inputs of a
// video-wall device, the related channels and the detail list of the
// device's own channels, as the device operations read them.
#include <cstring>
#include <string>

#include "device/devexports_fixture.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

using namespace ns_Velkit;
using namespace devexports_test;

namespace {

// The base part every kind begins with.
const char kBase[] = R"("ID":7,"Status":1,"Name":"gate","OfflineReason":0,)"
                     R"("VMSCommon":{"DevID":3,"OrgID":4,"ChlIndex":5,"Permission":6})";

std::string numbers(int n)
{
    return korval_test::repeat(n, [](int i) { return std::to_string(i + 1); });
}

TEST_F(DevExports, EncodingChannelKeepsThreeStreams)
{
    reply(std::string("{") + kBase + R"(,"PtzSupport":1,"StreamNum":5,"StreamInfoList":[)" +
          korval_test::repeat(5, [](int i) { return R"({"StreamIndex":)" + std::to_string(i) + R"(,"EncodeFormat":2})"; }) +
          R"(],"AudioResID":-2})");
    auto p = korval_test::marked<DevChnDetailInfo>();
    ASSERT_EQ(dev().getEncodeChnDetail(7, p.get()), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/7/System/VideoDetailInfos");
    EXPECT_EQ(p->dwID, 7);
    EXPECT_EQ(p->dwOrgID, 4);
    EXPECT_EQ(p->udwChnType, 0u);
    EXPECT_STREQ(p->szName, "gate");
    EXPECT_EQ(p->astStreamInfo[2].udwStreamIndex, 2u);
    EXPECT_EQ(p->dwStreamNum, 3) << "never more streams than the record holds";
    EXPECT_EQ(p->dwAudioResID, -2);
    EXPECT_EQ(p->udwScrambleEnable, korval_test::kMarkWord) << "not this request's";
}

TEST_F(DevExports, DecodingAudioAndLocalInputChannels)
{
    reply(std::string("{") + kBase + R"(,"ScreenSet":[)" + numbers(70) + R"(],"ResolutionDefault":9,"ResolutionSet":[4,5]})");
    auto pDecode = korval_test::marked<DecodeChnDetailInfo>();
    ASSERT_EQ(dev().getDecodeChnDetail(7, pDecode.get()), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/7/System/DecodeDetailInfos");
    EXPECT_EQ(pDecode->stBaseInfo.udwChnType, 3u);
    EXPECT_EQ(pDecode->udwScreenNum, 64u);
    EXPECT_EQ(pDecode->audwScreenSet[63], 64u);
    EXPECT_EQ(pDecode->udwResolutionNum, 2u);
    EXPECT_EQ(pDecode->dwResolutionDefault, 9);

    reply(std::string("{") + kBase + R"(,"AssociatedResID":12})");
    auto pAudio = korval_test::marked<AudioChnDetailInfo>();
    ASSERT_EQ(dev().getAudioChnDetail(7, pAudio.get()), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/7/System/AudioDetailInfos");
    EXPECT_EQ(pAudio->stBaseInfo.udwChnType, 4u);
    EXPECT_EQ(pAudio->dwAssociatedResID, 12);

    reply(std::string("{") + kBase + R"(,"VideoInPortType":2})");
    auto pInput = korval_test::marked<ZREncodeChnDetailInfo>();
    ASSERT_EQ(dev().getZREncodeChnDetail(7, pInput.get()), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/7/System/Displayer/LocalVideoInChannelDetailInfo");
    EXPECT_EQ(pInput->dwVideoInPortType, 2);
    EXPECT_EQ(pInput->stBaseInfo.udwChnType, korval_test::kMarkWord) << "the kind is not written here";
    EXPECT_EQ(pInput->stBaseInfo.dwChlIndex, 5);
}

// The local video inputs of a video-wall device walk as channel type 8.
TEST_F(DevExports, LocalVideoInputsWalkAsTheirOwnKind)
{
    reply(R"({"Num":4,"DetailInfos":[{"ID":1,"Name":"in1","VideoInPortType":1},{"ID":2,"Name":"in2"}]})");
    void *lpFind = KORVAL_FindDevChnList(lpUserID, 9, 8);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos?DevID=9");
    ZREncodeChnDetailInfo stIn;
    EXPECT_FALSE(KORVAL_FindNextDevChn(lpFind, &stIn, sizeof(stIn) - 1, 0));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    std::string strSeen;
    while (KORVAL_FindNextDevChn(lpFind, &stIn, sizeof(stIn), 0)) {
        strSeen += std::string(stIn.stBaseInfo.szName) + "/" + std::to_string(stIn.stBaseInfo.udwChnType) + "/" +
                   std::to_string(stIn.dwVideoInPortType) + ";";
    }
    EXPECT_EQ(strSeen, "in1/8/1;in2/8/0;");
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseDevChn(lpFind));

    reply(R"({"Num":0})");
    EXPECT_EQ(KORVAL_FindDevChnList(lpUserID, 0, 8), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
    reply(R"({"Num":2})");
    EXPECT_EQ(KORVAL_FindDevChnList(lpUserID, 0, 8), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_JSON_NODE);
}

TEST_F(DevExports, RelatedChannels)
{
    struct Case {
        const char *reply;
        uint32_t code;
        const char *ids;
    } cases[] = {
        {R"({"Num":3,"IDs":[11,12,13,14,15]})", 0, "11,12,13,"},
        {R"({"Num":9,"IDs":[21]})", 0, "21,"},
        {R"({"Num":0,"IDs":[1]})", 205, ""},
        {R"({"Num":2})", 11, ""},
    };
    for (const Case &c : cases) {
        reply(c.reply);
        CRelatedChannelQryList list;
        EXPECT_EQ(dev().getRelatedChannelList(4, &list), c.code) << c.reply;
        std::string strIDs;
        for (uint32_t udwID : list.m_lstRecord) {
            strIDs += std::to_string(udwID) + ",";
        }
        EXPECT_EQ(strIDs, c.ids) << c.reply;
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/4/System/RelatedChannel");
    }
}

// An offline channel reports only why; a channel without an address block
// has no addresses or IDs.
TEST_F(DevExports, DetailListOfTheDevicesChannels)
{
    reply(R"({"DetailInfos":[)"
          R"({"ID":1,"Status":2,"ChannelType":0,"Name":"off","OffReason":4,"PtzSupport":0,"DDNSAddress":"x"},)"
          R"({"ID":2,"Status":1,"Name":"bare","PtzSupport":1,"DDNSAddress":"y"},)"
          R"({"ID":3,"Status":1,"Name":"full","PtzSupport":0,"AddressInfo":{"Address":"10.0.0.3","Port":80},)"
          R"("DDNSAddress":"z","OrgID":6}, 5]})");
    CDevChlDetailQryList list;
    ASSERT_EQ(static_cast<CNetOVRA &>(dev()).manager().ovraAreaSystem().getDevChnDetailList(&list), 0u);
    ASSERT_EQ(list.size(), 3u);
    auto it = list.m_lstRecord.begin();
    EXPECT_EQ(it->pstExt->udwOffReason, 4u);
    EXPECT_EQ(it->udwPtzSupport, 0u);
    EXPECT_STREQ(it->pstExt->szDDNSAddress, "");
    ++it;
    EXPECT_EQ(it->udwPtzSupport, 0u) << "PtzSupport 1 reads as no PTZ";
    EXPECT_STREQ(it->szAddress, "");
    EXPECT_STREQ(it->pstExt->szDDNSAddress, "");
    ++it;
    EXPECT_EQ(it->udwPtzSupport, 1u);
    EXPECT_STREQ(it->szAddress, "10.0.0.3");
    EXPECT_STREQ(it->pstExt->szDDNSAddress, "z");
    EXPECT_EQ(it->pstExt->udwOrgID, 6u);
}

}  // namespace
