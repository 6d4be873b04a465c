// The data a device keeps about one alarm: the reply read into the queued
// record, then handed into the caller's tree by FindNext, with its room
// checks, and the queued buffers released on every road.
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "system/logs_fixture.h"
#include "request/ovra_test_util.h"
#include "src/core/sigleObject.h"

using namespace ns_Velkit;
using namespace logs_test;

namespace {

std::string b64(const std::string &strBytes)
{
    std::string out(4 * (strBytes.size() / 3 + 1) + 1, '\0');
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strBytes.data()),
                              static_cast<uint32_t>(strBytes.size()), &out[0]);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A picture item whose "Size" is the length of its Base64 text.
std::string image(int dwIndex, const std::string &strBytes, const std::string &strExtra = "")
{
    const std::string strData = b64(strBytes);
    return R"({"Index":)" + std::to_string(dwIndex) + R"(,"Type":)" + std::to_string(dwIndex + 10) +
           R"(,"Width":640,"Height":480,"CaptureTime":77,"URL":"/pic/)" + std::to_string(dwIndex) + R"(","Size":)" +
           std::to_string(strData.size()) + R"(,"Data":")" + strData + "\"" + strExtra + "}";
}

std::string rule(int dwPoints)
{
    return R"("RuleInfo":{"RuleType":3,"TrigerType":4,"PointNum ":)" + std::to_string(dwPoints) +
           R"(,"PointList":[)" + repeat(dwPoints, [](int i) {
               return R"({"X":)" + std::to_string(i) + R"(,"Y":)" + std::to_string(100 + i) + "}";
           }) + "]}";
}

std::string face(int dwID)
{
    return R"({"FaceID":)" + std::to_string(dwID) + R"(,"Position":"p","FeaturVersion":"v1","Feature":")" +
           b64("feat") + R"(","AttributeInfo":{"Gender":1,"Temperature":36.5},)" + rule(2) + "}";
}

std::string channelPictures(int dwImages, const std::string &strBytes)
{
    return R"("AlarmPicture":{"ImageNum":)" + std::to_string(dwImages) + R"(,"ImageList":[)" +
           repeat(dwImages, [&](int i) { return image(i, strBytes + std::to_string(i), R"(,"DataType":2)"); }) +
           "]}";
}

const std::string kBigPicture(5000, 'B');

std::string fullReply()
{
    return std::string(R"({"StructureDataInfo":{"ObjInfo":{)") +
           R"("FaceNum":3,"FaceInfoList":[)" + face(1) + "," + face(2) + "," + face(3) + "]," +
           R"("PersonNum":5,"PersonInfoList":[{"PersonID":10,"AttributeInfo":{"Gender":0},"RuleInfo":{"PointNum":2,)"
           R"("PointList":[{"X":1,"Y":1}]}}],)" +
           R"("NonMotorVehicleNum":1,"NonMotorVehicleInfoList":[{"ID":20,"PersonOnNoVehicleNum":3,)"
           R"("PersonOnNoVehicleInfoList":[{"Gender":1},{"Gender":0,"Temperature":37}],)"
           R"("LaneInfo":{"ID":2,"Description":")" + std::string(60, 'L') + R"("}}],)" +
           R"("VehicleNum":1,"VehicleInfoList":[{"ID":30,"VehicleAttributeInfo":{"Type":7,"SpeedValue":12.5},)"
           R"("PlateAttributeInfo":{"PlateNo":"AB123"}}]},)" +
           R"("ImageNum":2,"ImageInfoList":[)" + image(0, "scene") + "," + image(1, kBigPicture) + "]}," +
           R"("CyberAttackInfo":{"AttackSrcIP":"10.0.0.1","AttackDstIP":")" + std::string(80, 'd') +
           R"(","AttackProtocol":6,"AttackType":2,"AttackName":"scan","AttackTime":1700000000},)" +
           R"("Conflagration":{"Num":5,"ConflagrationChannelInfoList":[{"ChannelID":1,"LensView":1.5,)" +
           channelPictures(4, "fire") + R"(},{"ChannelID":2,"Num":1,"FirePointsInfoList":[{"ID":1,"Num":2,)"
           R"("PointList":[{"X":-1,"Y":2},{"X":3,"Y":-4}]}],"HorizontalFieldAngle":30,)" +
           channelPictures(1, "flame") + "}]}," +
           R"("SmokingDetection":{"ChannelNum":1,"SmokingDetectionChannelInfoList":[{"ChannelID":9,)" +
           channelPictures(1, "smoke") + "}]}," +
           R"("TemperatureAlarmInfo":{"RuleType":2,"RuleId":5,"AlarmValue":41.5,"Threshold":40,"ChannelNum":1,)"
           R"("TemperatureChannelInfoList":[{"ChannelID":3,)" + channelPictures(1, "heat") + "}]}," +
           R"("FaceComparison":{"RecordID":8,"RelatedID":"rel","PassingTime":17000000000005,"ChannelName":"gate",)"
           R"("FeatureVersion":"fv2","CompareInfo":{"Similarity":93,"PersonInfo":{"PersonID":4,"PersonName":"ann",)"
           R"("BelongLibNum":2,"BelongLibIDList":[5,6],"CustomNum":1,"CustomValueList":[{"ID":1,"Value":"vip"}],)"
           R"("TimeTemplateNum":1,"TimeTemplateList":[{"BeginTime":1,"EndTime":2,"Index":0}],"ImageNum":1,)"
           R"("ImageList":[{"FaceID":3,"Name":"p.jpg","Size":)" + std::to_string(b64("person").size()) +
           R"(,"Data":")" + b64("person") + R"("}]},"SnapshotImage":{"BigImage":{"Name":"big","Size":)" +
           std::to_string(b64("bigface").size()) + R"(,"Data":")" + b64("bigface") +
           R"("},"Area":{"left":1,"top":2,"right":3,"bottom":4}},"PersonAttr":{"Gender":1}}},)" +
           R"("VehicleComparison":{"RecordID":9,"PlateAttr":{"Plate":"XY987"},"PlateImage":{"Name":"plate","Size":)" +
           std::to_string(b64("plate").size()) + R"(,"Data":")" + b64("plate") +
           R"("},"PanoImage":{"Name":"pano","URL":"/pano","Size":8,"Data":")" + b64("pano") + R"("}}})";
}

// The caller's tree: room for every array and picture, as much as asked.
struct CallerTree {
    explicit CallerTree(uint32_t udwRoom, uint32_t udwPicture = 8192)
        : faces(udwRoom), persons(udwRoom), nonMotors(udwRoom), vehicles(udwRoom), images(udwRoom),
          rules(4 * udwRoom), lanes(2 * udwRoom), riders(udwRoom * udwRoom), fire(udwRoom), smoke(udwRoom),
          temperature(udwRoom), channelImages(3 * udwRoom * udwRoom), templates(udwRoom), libs(udwRoom),
          customs(udwRoom), pictures(20 + 2 * udwRoom + 3 * udwRoom * udwRoom, std::vector<uint8_t>(udwPicture, 0xCC))
    {
        std::memset(&data, kMark, sizeof(data));
        std::memset(&faceCmp, 0, sizeof(faceCmp));
        std::memset(&vehicleCmp, 0, sizeof(vehicleCmp));
        size_t nPicture = 0;
        auto picture = [&](uint32_t &udwSize, BYTE *&pData) {
            udwSize = udwPicture;
            pData = pictures[nPicture++].data();
        };
        size_t nRule = 0;
        StructDataInfo &st = data.stStructDataInfo;
        st.udwFaceNum = st.udwPersonNum = st.udwNonMotorVehicleNum = st.udwVehicleNum = st.udwImageNum = udwRoom;
        st.pstFaceInfoList = faces.data();
        st.pstPersonInfoList = persons.data();
        st.pstNonMotorVehicleInfoList = nonMotors.data();
        st.pstVehicleInfoList = vehicles.data();
        st.pstImageInfoList = images.data();
        for (uint32_t i = 0; i < udwRoom; ++i) {
            faces[i].pstRuleInfo = &rules[nRule++];
            persons[i].pstRuleInfo = &rules[nRule++];
            nonMotors[i].pstRuleInfo = &rules[nRule++];
            vehicles[i].pstRuleInfo = &rules[nRule++];
            nonMotors[i].pstLaneInfo = &lanes[2 * i];
            vehicles[i].pstLaneInfo = &lanes[2 * i + 1];
            nonMotors[i].udwPersonOnNoVehicleNum = udwRoom;
            nonMotors[i].pstPersonOnNoVehicleInfoList = &riders[udwRoom * i];
            picture(images[i].udwSize, images[i].pData);
        }
        size_t nImage = 0;
        auto channels = [&](auto &list, auto &part) {
            part.udwChannelNum = udwRoom;
            part.pstChannelList = list.data();
            for (auto &chn : list) {
                chn.udwImageNum = udwRoom;
                chn.pstImageList = &channelImages[nImage];
                for (uint32_t k = 0; k < udwRoom; ++k) {
                    picture(channelImages[nImage].udwSize, channelImages[nImage].pData);
                    ++nImage;
                }
            }
        };
        channels(fire, data.stConflagrationInfo);
        channels(smoke, data.stSmokingInfo);
        channels(temperature, data.stTemperatureInfo);
        OvraPersonInfo &person = faceCmp.stPersonInfo;
        person.udwTimeTemplateNum = person.udwBelongLibNum = person.udwCustomNum = udwRoom;
        person.pstTimeTemplateList = templates.data();
        person.pudwBelongLibIDList = libs.data();
        person.pstCustomValueList = customs.data();
        for (PersonImageInfo &img : person.astImageList) {
            picture(img.stImage.udwSize, img.stImage.pData);
        }
        picture(faceCmp.stBigImage.udwSize, faceCmp.stBigImage.pData);
        picture(faceCmp.stSmallImage.udwSize, faceCmp.stSmallImage.pData);
        picture(vehicleCmp.stPlateImage.udwSize, vehicleCmp.stPlateImage.pData);
        picture(vehicleCmp.stVehicleImage.udwSize, vehicleCmp.stVehicleImage.pData);
        vehicleCmp.stPanoImage.pData = nullptr;
        data.pstFaceComparison = &faceCmp;
        data.pstVehicleComparison = &vehicleCmp;
    }

    static std::string bytes(const BYTE *p, uint32_t n) { return std::string(reinterpret_cast<const char *>(p), n); }

    AlarmRelatedData data;
    FacePassRecordInfo faceCmp;
    VehPassRecordInfo vehicleCmp;
    std::vector<SingleFaceInfo> faces;
    std::vector<SinglePersonInfo> persons;
    std::vector<SingleNonMotorVehInfo> nonMotors;
    std::vector<SingleVehInfo> vehicles;
    std::vector<AlarmImageInfo> images;
    std::vector<SmartRuleInfo> rules;
    std::vector<SmartLaneInfo> lanes;
    std::vector<NonMotorPersonInfo> riders;
    std::vector<ConflagrationChannelInfo> fire;
    std::vector<SmokeChannelInfo> smoke;
    std::vector<TemperatureChannelInfo> temperature;
    std::vector<AlarmImageInfo> channelImages;
    std::vector<PersonTimeTemplate> templates;
    std::vector<uint32_t> libs;
    std::vector<PersonCustomValue> customs;
    std::vector<std::vector<uint8_t>> pictures;
};

class RelatedData : public LogsTest {
protected:
    void SetUp() override
    {
        m_udwLiveAtStart = MEM_LiveCount();
        LogsTest::SetUp();
    }

    // The record the device's reply becomes, read straight into a list.
    const AlarmRelatedData &readReply(const std::string &strData, CAlarmRelatedDataList &list)
    {
        reply(strData);
        EXPECT_EQ(dev().getAlarmRelatedData(-7, &list), 0u);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/AlarmLogs/-7/RelatedData");
        EXPECT_EQ(list.size(), 1u);
        return list.front();
    }

    size_t m_udwLiveAtStart = 0;
};

TEST_F(RelatedData, TheReplyBecomesOneRecord)
{
    size_t udwLive = MEM_LiveCount();
    {
        CAlarmRelatedDataList list;
        const AlarmRelatedData &st = readReply(fullReply(), list);
        const StructDataInfo &s = st.stStructDataInfo;
        ASSERT_EQ(s.udwFaceNum, 3u);
        EXPECT_EQ(s.pstFaceInfoList[2].udwFaceID, 3u);
        EXPECT_EQ(s.pstFaceInfoList[0].udwGender, 1u);
        EXPECT_EQ(s.pstFaceInfoList[0].udwAgeRange, 255u);
        EXPECT_FLOAT_EQ(s.pstFaceInfoList[0].fTemperature, 36.5f);
        EXPECT_EQ(CallerTree::bytes(s.pstFaceInfoList[0].byFeature, 5), std::string("feat\0", 5));
        ASSERT_NE(s.pstFaceInfoList[0].pstRuleInfo, nullptr);
        EXPECT_EQ(s.pstFaceInfoList[0].pstRuleInfo->udwTrigerType, 4u);
        ASSERT_EQ(s.pstFaceInfoList[0].pstRuleInfo->udwPointNum, 2u);  // the key with its trailing blank
        EXPECT_EQ(s.pstFaceInfoList[0].pstRuleInfo->pstPointList[1].udwY, 101u);
        ASSERT_EQ(s.udwPersonNum, 1u);  // cut to the list
        EXPECT_EQ(s.pstPersonInfoList[0].pstRuleInfo->udwPointNum, 0u);  // "PointNum" without its blank
        EXPECT_EQ(s.pstPersonInfoList[0].pstRuleInfo->udwRuleType, 255u);
        EXPECT_EQ(s.pstPersonInfoList[0].udwMovingDirection, 65535u);
        ASSERT_EQ(s.udwNonMotorVehicleNum, 1u);
        const SingleNonMotorVehInfo &nm = s.pstNonMotorVehicleInfoList[0];
        EXPECT_EQ(nm.udwPersonOnNoVehicleNum, 2u);
        EXPECT_EQ(nm.pstPersonOnNoVehicleInfoList[1].udwAgeRange, 255u);
        EXPECT_EQ(nm.pstPersonOnNoVehicleInfoList[1].audwReserved[2], 65535u);
        EXPECT_EQ(std::string(nm.pstLaneInfo->szDescription), std::string(41, 'L'));
        EXPECT_EQ(nm.udwSpeedType, 255u);
        ASSERT_EQ(s.udwVehicleNum, 1u);
        EXPECT_EQ(s.pstVehicleInfoList[0].udwVehicleType, 7u);
        EXPECT_EQ(s.pstVehicleInfoList[0].udwVehicleColor, 255u);
        EXPECT_STREQ(s.pstVehicleInfoList[0].szPlateNo, "AB123");
        ASSERT_NE(s.pstVehicleInfoList[0].pstLaneInfo, nullptr);  // attached without a "LaneInfo"
        ASSERT_EQ(s.udwImageNum, 2u);
        EXPECT_EQ(s.pstImageInfoList[0].udwSize, 5u);  // the decoded length
        EXPECT_EQ(CallerTree::bytes(s.pstImageInfoList[0].pData, 6), std::string("scene\0", 6));
        EXPECT_EQ(s.pstImageInfoList[1].udwSize, 5000u);
        EXPECT_EQ(s.pstImageInfoList[1].udwFormat, 255u);
        EXPECT_EQ(s.pstImageInfoList[1].udwDataType, 0u);  // not read for scene pictures

        EXPECT_STREQ(st.stCyberAttackInfo.szAttackSrcIP, "10.0.0.1");
        EXPECT_EQ(std::strlen(st.stCyberAttackInfo.szAttackDstIP), 63u);
        EXPECT_EQ(st.stCyberAttackInfo.udwAttackTime, 1700000000u);

        const ConflagrationInfo &f = st.stConflagrationInfo;
        ASSERT_EQ(f.udwChannelNum, 2u);  // "Num" 5, two items
        EXPECT_EQ(f.pstChannelList[0].udwImageNum, 4u);
        EXPECT_EQ(f.pstChannelList[0].pstImageList[3].udwDataType, 2u);
        EXPECT_FLOAT_EQ(f.pstChannelList[0].fLensView, 1.5f);
        ASSERT_EQ(f.pstChannelList[1].udwNum, 1u);
        ASSERT_EQ(f.pstChannelList[1].pstFirePointsInfoList[0].udwNum, 2u);
        EXPECT_EQ(f.pstChannelList[1].pstFirePointsInfoList[0].pstPointList[1].dwY, -4);
        EXPECT_FLOAT_EQ(f.pstChannelList[1].fHorizontalFieldAngle, 30.0f);
        ASSERT_EQ(st.stSmokingInfo.udwChannelNum, 1u);
        EXPECT_EQ(st.stSmokingInfo.pstChannelList[0].udwChannelID, 9u);
        const TemperatureInfo &t = st.stTemperatureInfo;
        EXPECT_EQ(t.udwRuleType, 2u);
        EXPECT_EQ(t.udwValueType, 255u);
        EXPECT_FLOAT_EQ(t.fAlarmValue, 41.5f);
        ASSERT_EQ(t.udwChannelNum, 1u);
        EXPECT_EQ(t.pstChannelList[0].udwImageNum, 1u);

        ASSERT_NE(st.pstFaceComparison, nullptr);
        const FacePassRecordInfo &fc = *st.pstFaceComparison;
        EXPECT_STREQ(fc.szChannelName, "fv2");  // the feature version takes the name's field
        EXPECT_EQ(fc.ddwPassingTime, 17000000000005);
        EXPECT_EQ(fc.udwSimilarity, 93u);
        EXPECT_EQ(fc.udwFaceGender, 255u);  // no "FaceAttr"
        EXPECT_EQ(fc.udwGender, 1u);
        EXPECT_EQ(fc.dwBottom, 4);
        EXPECT_EQ(fc.stBigImage.udwSize, 7u);
        EXPECT_EQ(fc.stPersonInfo.udwBelongLibNum, 2u);
        EXPECT_EQ(fc.stPersonInfo.pudwBelongLibIDList[1], 6u);
        EXPECT_STREQ(fc.stPersonInfo.pstCustomValueList[0].szValue, "vip");
        EXPECT_EQ(fc.stPersonInfo.pstCustomValueList[0].udwModelStatus, 255u);
        EXPECT_EQ(fc.stPersonInfo.udwImageNum, 1u);
        EXPECT_EQ(fc.stPersonInfo.astImageList[0].stImage.udwSize, 6u);
        ASSERT_NE(st.pstVehicleComparison, nullptr);
        EXPECT_STREQ(st.pstVehicleComparison->szPlate, "XY987");
        EXPECT_EQ(st.pstVehicleComparison->udwVehicleType, 65535u);
        EXPECT_EQ(st.pstVehicleComparison->stPlateImage.udwSize, 5u);
        EXPECT_EQ(st.pstVehicleComparison->stPanoImage.pData, nullptr);  // never fetched
        EXPECT_EQ(st.pstVehicleComparison->stPanoImage.udwSize, 8u);
    }
    EXPECT_EQ(MEM_LiveCount(), udwLive);  // the list took the whole tree with it
}

TEST_F(RelatedData, PartsThatAreMissingOrCountedWithoutLists)
{
    struct Case {
        std::string data;
        std::function<void(const AlarmRelatedData &)> check;
    } const cases[] = {
        {"{}",
         [](const AlarmRelatedData &st) {
             AlarmRelatedData empty{};
             EXPECT_EQ(std::memcmp(&st, &empty, sizeof(st)), 0);
         }},
        {R"({"Conflagration":{"Num":3},"SmokingDetection":{"ChannelNum":2,"SmokingDetectionChannelInfoList":[]}})",
         [](const AlarmRelatedData &st) {
             EXPECT_EQ(st.stConflagrationInfo.udwChannelNum, 0u);
             EXPECT_EQ(st.stConflagrationInfo.pstChannelList, nullptr);
             EXPECT_EQ(st.stSmokingInfo.udwChannelNum, 0u);
             EXPECT_EQ(st.stSmokingInfo.pstChannelList, nullptr);
         }},
        {R"({"TemperatureAlarmInfo":{}})",
         [](const AlarmRelatedData &st) {
             EXPECT_EQ(st.stTemperatureInfo.udwRuleType, 255u);
             EXPECT_EQ(st.stTemperatureInfo.udwValueType, 255u);
             EXPECT_EQ(st.stTemperatureInfo.udwRuleId, 0u);
             EXPECT_EQ(st.stTemperatureInfo.pstChannelList, nullptr);
             EXPECT_EQ(st.stStructDataInfo.pstFaceInfoList, nullptr);
             EXPECT_EQ(st.pstFaceComparison, nullptr);
         }},
        {R"({"StructureDataInfo":{"ObjInfo":{"FaceNum":4,"VehicleNum":0,"VehicleInfoList":[{}]},"ImageNum":3}})",
         [](const AlarmRelatedData &st) {
             EXPECT_EQ(st.stStructDataInfo.udwFaceNum, 0u);  // no list: no faces
             EXPECT_EQ(st.stStructDataInfo.udwVehicleNum, 0u);
             EXPECT_EQ(st.stStructDataInfo.udwImageNum, 0u);
             EXPECT_EQ(st.stStructDataInfo.pstImageInfoList, nullptr);
         }},
        // Pictures at and beyond the picture memory, and pictures announced
        // without data, keep the size sent and no data.
        {R"({"StructureDataInfo":{"ImageNum":2,"ImageInfoList":[{"Size":3145728,"Data":"AAAA"},{"Size":12}]}})",
         [](const AlarmRelatedData &st) {
             ASSERT_EQ(st.stStructDataInfo.udwImageNum, 2u);
             EXPECT_EQ(st.stStructDataInfo.pstImageInfoList[0].udwSize, 3145728u);
             EXPECT_EQ(st.stStructDataInfo.pstImageInfoList[0].pData, nullptr);
             EXPECT_EQ(st.stStructDataInfo.pstImageInfoList[1].udwSize, 12u);
             EXPECT_EQ(st.stStructDataInfo.pstImageInfoList[1].pData, nullptr);
         }},
        // A large size announced over a short text: the buffer is the text's.
        {R"({"StructureDataInfo":{"ImageNum":1,"ImageInfoList":[{"Size":3000000,"Data":"aGVsbG8="}]}})",
         [](const AlarmRelatedData &st) {
             ASSERT_EQ(st.stStructDataInfo.udwImageNum, 1u);
             const AlarmImageInfo &stImage = st.stStructDataInfo.pstImageInfoList[0];
             EXPECT_EQ(stImage.udwSize, 5u);
             ASSERT_NE(stImage.pData, nullptr);
             EXPECT_EQ(std::string(reinterpret_cast<const char *>(stImage.pData), 6), std::string("hello", 6));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        CAlarmRelatedDataList list;
        c.check(readReply(c.data, list));
    }
    reply("{}", 60001);
    CAlarmRelatedDataList list;
    EXPECT_EQ(dev().getAlarmRelatedData(1, &list), 60001u);
    EXPECT_TRUE(list.empty());
}

TEST_F(RelatedData, TooLittleRoomKeepsTheRecordForAnotherTry)
{
    reply(fullReply());
    size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindAlarmRelatedDataList(lpUserID, 12);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/AlarmLogs/12/RelatedData");

    // Two faces of room for three.
    CallerTree small(2);
    {
        ovra_test::LogCapture log;
        EXPECT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &small.data), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        EXPECT_TRUE(log.contains("StructDataInfo need more memory. lpFindHandle["));
        EXPECT_TRUE(log.contains("pstAlarmRelatedData need more memory. lpFindHandle["));
    }
    EXPECT_EQ(small.data.stStructDataInfo.udwFaceNum, 3u);
    EXPECT_EQ(small.data.stStructDataInfo.udwPersonNum, 1u);
    EXPECT_EQ(small.faceCmp.stPersonInfo.udwBelongLibNum, 2u);
    EXPECT_STREQ(small.data.stCyberAttackInfo.szAttackName, "scan");  // written before the checks
    EXPECT_EQ(small.data.byCyberAttackReserved[0], 0u);
    EXPECT_EQ(small.data.byCyberAttackReserved[263], kMark);  // the last 8 bytes are never written

    // No place for the vehicle comparison.
    CallerTree noVehicle(3);
    noVehicle.data.pstVehicleComparison = nullptr;
    EXPECT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &noVehicle.data), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_STREQ(noVehicle.data.stCyberAttackInfo.szAttackSrcIP, "10.0.0.1");

    // Room for every list but the fire channels.
    CallerTree fewChannels(3);
    fewChannels.data.stConflagrationInfo.udwChannelNum = 1;
    {
        ovra_test::LogCapture log;
        EXPECT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &fewChannels.data), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
        EXPECT_TRUE(log.contains("ConflagrationInfo need more memory. lpFindHandle["));
    }
    EXPECT_EQ(fewChannels.data.stConflagrationInfo.udwChannelNum, 2u);

    CallerTree room(3);
    ASSERT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &room.data), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive + 1);  // the queued buffers are gone, the list stays
    {
        ovra_test::LogCapture log;
        EXPECT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &room.data), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_TRUE(log.contains("Find end, list size : 0"));
        EXPECT_EQ(KORVAL_FindCloseAlarmRelatedDataList(h), TRUE);
        EXPECT_TRUE(log.contains("succeed, find handle : "));
    }
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(RelatedData, TheCallersTreeGetsWhatFits)
{
    reply(fullReply());
    LPVOID h = KORVAL_FindAlarmRelatedDataList(lpUserID, 12);
    ASSERT_NE(h, nullptr);
    CallerTree t(3, 4096);
    std::vector<SmartRulePoint> points(4);
    t.rules[0].pstPointList = points.data();
    ASSERT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &t.data), TRUE);
    EXPECT_EQ(KORVAL_FindCloseAlarmRelatedDataList(h), TRUE);

    const StructDataInfo &s = t.data.stStructDataInfo;
    EXPECT_EQ(s.pstFaceInfoList, t.faces.data());  // the caller's pointers stay
    ASSERT_EQ(s.udwFaceNum, 3u);
    EXPECT_EQ(t.faces[2].udwFaceID, 3u);
    EXPECT_EQ(t.faces[0].pstRuleInfo, &t.rules[0]);
    EXPECT_EQ(t.rules[0].udwPointNum, 2u);
    EXPECT_EQ(t.rules[0].pstPointList, points.data());  // the library's points are not handed out
    EXPECT_EQ(points[0].udwX, 0u);
    EXPECT_EQ(s.udwPersonNum, 1u);
    ASSERT_EQ(s.udwNonMotorVehicleNum, 1u);
    EXPECT_EQ(t.nonMotors[0].pstPersonOnNoVehicleInfoList, &t.riders[0]);
    EXPECT_EQ(t.nonMotors[0].udwPersonOnNoVehicleNum, 2u);
    EXPECT_FLOAT_EQ(t.riders[1].fTemperature, 37.0f);
    EXPECT_EQ(t.nonMotors[0].pstLaneInfo->udwID, 2u);
    EXPECT_STREQ(t.vehicles[0].szPlateNo, "AB123");
    ASSERT_EQ(s.udwImageNum, 2u);
    EXPECT_EQ(t.images[0].udwSize, 5u);
    EXPECT_EQ(CallerTree::bytes(t.images[0].pData, 5), "scene");
    EXPECT_EQ(t.images[0].udwCaptureTime, 77u);
    // A picture larger than its buffer is not copied, and its size says so.
    EXPECT_EQ(t.images[1].udwSize, 0u);
    EXPECT_EQ(t.images[1].pData[0], 0xCC);
    EXPECT_EQ(s.udwVehicleNum, 1u);
    EXPECT_EQ(t.data.stStructDataInfo.udwImageNum, 2u);

    // Fire: four pictures in a channel with room for three; the three that fit.
    const ConflagrationInfo &f = t.data.stConflagrationInfo;
    EXPECT_EQ(f.pstChannelList, t.fire.data());
    ASSERT_EQ(f.udwChannelNum, 2u);
    ASSERT_EQ(t.fire[0].udwImageNum, 3u);
    EXPECT_EQ(t.fire[0].pstImageList[2].udwType, 12u);
    EXPECT_EQ(CallerTree::bytes(t.fire[0].pstImageList[2].pData, 5), "fire2");
    EXPECT_EQ(t.fire[0].pstImageList[2].udwSize, 5u);
    EXPECT_EQ(t.fire[0].pstImageList[2].udwIndex, 0u);  // only the type and the picture
    EXPECT_EQ(t.fire[1].udwImageNum, 1u);
    EXPECT_EQ(t.fire[1].pstFirePointsInfoList, nullptr);  // outlines stay with the library
    EXPECT_EQ(t.data.stSmokingInfo.udwChannelNum, 1u);
    EXPECT_EQ(CallerTree::bytes(t.smoke[0].pstImageList[0].pData, 6), "smoke0");
    const TemperatureInfo &tm = t.data.stTemperatureInfo;
    EXPECT_EQ(tm.pstChannelList, t.temperature.data());
    EXPECT_EQ(tm.udwChannelNum, 1u);
    EXPECT_EQ(tm.udwRuleId, 5u);
    EXPECT_FLOAT_EQ(tm.fThreshold, 40.0f);
    EXPECT_EQ(t.temperature[0].udwImageNum, 1u);

    EXPECT_EQ(t.data.pstFaceComparison, &t.faceCmp);
    EXPECT_EQ(t.faceCmp.udwRecordID, 8u);
    EXPECT_STREQ(t.faceCmp.szRelatedID, "rel");
    const OvraPersonInfo &p = t.faceCmp.stPersonInfo;
    EXPECT_STREQ(p.szPersonName, "ann");
    EXPECT_EQ(p.pudwBelongLibIDList, t.libs.data());
    EXPECT_EQ(p.udwBelongLibNum, 2u);
    EXPECT_EQ(t.libs[1], 6u);
    EXPECT_EQ(p.udwCustomNum, 1u);
    EXPECT_STREQ(t.customs[0].szValue, "vip");
    EXPECT_EQ(p.udwTimeTemplateNum, 1u);
    EXPECT_EQ(t.templates[0].udwEndTime, 2u);
    EXPECT_EQ(p.astImageList[0].stImage.udwSize, 6u);
    EXPECT_EQ(CallerTree::bytes(p.astImageList[0].stImage.pData, 6), "person");
    EXPECT_EQ(p.astImageList[1].stImage.udwSize, 0u);
    EXPECT_EQ(t.faceCmp.stBigImage.udwSize, 7u);
    EXPECT_EQ(CallerTree::bytes(t.faceCmp.stBigImage.pData, 7), "bigface");
    EXPECT_STREQ(t.faceCmp.stBigImage.szName, "big");
    EXPECT_EQ(t.faceCmp.stSmallImage.udwSize, 0u);
    EXPECT_EQ(t.vehicleCmp.udwRecordID, 9u);
    EXPECT_EQ(CallerTree::bytes(t.vehicleCmp.stPlateImage.pData, 5), "plate");
    EXPECT_EQ(t.vehicleCmp.stPlateImage.udwSize, 5u);
    EXPECT_EQ(t.vehicleCmp.stPanoImage.pData, nullptr);
    EXPECT_STREQ(t.vehicleCmp.stPanoImage.szURL, "/pano");
}

TEST_F(RelatedData, ArraysWithoutRoomCountNothing)
{
    reply(fullReply());
    LPVOID h = KORVAL_FindAlarmRelatedDataList(lpUserID, 1);
    ASSERT_NE(h, nullptr);
    CallerTree t(3);
    t.data.stStructDataInfo.pstPersonInfoList = nullptr;
    t.nonMotors[0].udwPersonOnNoVehicleNum = 1;  // room for one of the two riders
    t.fire[1].pstImageList = nullptr;
    ASSERT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(h, &t.data), TRUE);
    EXPECT_EQ(t.data.stStructDataInfo.udwPersonNum, 0u);
    EXPECT_EQ(t.nonMotors[0].udwPersonOnNoVehicleNum, 1u);
    EXPECT_EQ(t.riders[0].udwGender, 1u);
    EXPECT_EQ(t.riders[1].udwGender, 0u);  // not written
    EXPECT_EQ(t.fire[1].udwImageNum, 0u);
    EXPECT_EQ(KORVAL_FindCloseAlarmRelatedDataList(h), TRUE);
}

TEST_F(RelatedData, CloseAndCleanupReleaseWhatWasNeverHandedOut)
{
    reply(fullReply());
    size_t udwLive = MEM_LiveCount();
    LPVOID h = KORVAL_FindAlarmRelatedDataList(lpUserID, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_GT(MEM_LiveCount(), udwLive + 20);
    EXPECT_EQ(KORVAL_FindCloseAlarmRelatedDataList(h), TRUE);
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    ASSERT_NE(KORVAL_FindAlarmRelatedDataList(lpUserID, 2), nullptr);
    ASSERT_NE(KORVAL_FindAlarmRelatedDataList(lpUserID, 3), nullptr);
    EXPECT_EQ(KORVAL_Cleanup(), TRUE);
    EXPECT_EQ(MEM_LiveCount(), m_udwLiveAtStart);
}

TEST_F(RelatedData, FindArguments)
{
    EXPECT_EQ(KORVAL_FindAlarmRelatedDataList(nullptr, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    reply("{}", 60001);
    ovra_test::LogCapture log;
    EXPECT_EQ(KORVAL_FindAlarmRelatedDataList(lpUserID, 1), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60001u);
    EXPECT_TRUE(log.contains("failed, retcode: 60001, lpUserID: "));
    EXPECT_EQ(KORVAL_FindNextAlarmRelatedDataInfo(reinterpret_cast<LPVOID>(0x99), nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace
