// The system area's capability requests against the simulated device:
// system, smart-management and search capabilities, the channels' detail
// capabilities page by page, and the resource capabilities.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/system/system_OVRA.h"

using namespace ns_Velkit;

namespace {

using SystemCap = ovra_test::AreaOf<CSystemOVRA>;

template <typename Rec>
Rec cleared()
{
    Rec rec;
    std::memset(&rec, 0, sizeof(rec));
    return rec;
}

}  // namespace

TEST_F(SystemCap, SystemCapabilitiesWithAndWithoutTheAudioFileGroup)
{
    reply(R"({"SupportedChannelNums":64,"AudioFile":{"MaxNum":10,"MaxSize":2048,"FormatNum":2,)"
          R"("FormatList":")" + std::string(300, 'w') + R"("}})");
    auto cap = cleared<KORVAL_SYS_CAPABILITY_S>();
    cap.byRes1[0] = 0x5A;
    ASSERT_EQ(area.getSysCapability(&cap), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/System/Capabilities");
    EXPECT_EQ(cap.udwSupportedChannelNums, 64u);
    EXPECT_EQ(cap.udwAudioFileMaxNum, 10u);
    EXPECT_EQ(cap.udwAudioFileMaxSize, 2048u);
    EXPECT_EQ(cap.udwAudioFileFormatNum, 2u);
    EXPECT_EQ(std::strlen(cap.szAudioFileFormatList), 255u) << "cut and terminated inside its field";
    EXPECT_EQ(cap.byRes1[0], 0x5A);

    ovra_test::LogCapture log;
    reply(R"({"SupportedChannelNums":8})");
    cap = cleared<KORVAL_SYS_CAPABILITY_S>();
    cap.udwAudioFileMaxNum = 3;
    ASSERT_EQ(area.getSysCapability(&cap), 0u);
    EXPECT_EQ(cap.udwSupportedChannelNums, 8u);
    EXPECT_EQ(cap.udwAudioFileMaxNum, 3u);
    EXPECT_TRUE(log.contains("getSysCapability get AudioFile Jason Info is NULL")) << log.text();
}

TEST_F(SystemCap, ManagementFamilyAsksTheDeviceOrAManagedDevice)
{
    std::vector<ResultDataCap> results(4);
    uint32_t audwNumbers[4] = {};
    auto objectCall = [&](uint32_t (CSystemOVRA::*pfn)(ObjectSearchCap *)) {
        return [&, pfn](uint32_t udwDevID) {
            auto cap = cleared<ObjectSearchCap>();
            cap.udwDevID = udwDevID;
            cap.udwResultDataCapNum = 4;
            cap.pstResultDataCaps = results.data();
            return (area.*pfn)(&cap);
        };
    };
    struct Case {
        const char *path;
        std::function<uint32_t(uint32_t)> call;
    } cases[] = {
        {"/OVRA/V1.0/Smart/Management/Capabilities",
         [&](uint32_t id) {
             auto cap = cleared<ManagementCap>();
             cap.udwDevID = id;
             return area.getManagementCap(&cap);
         }},
        {"/OVRA/V1.0/Smart/Management/AlarmRelatedDataCapabilities",
         [&](uint32_t id) {
             auto cap = cleared<AlarmRelatedDataCap>();
             cap.udwDevID = id;
             return area.getAlarmRelatedDataCap(&cap);
         }},
        {"/OVRA/V1.0/Smart/Management/SearchByImageCapabilities",
         [&](uint32_t id) {
             auto cap = cleared<SearchByImageCap>();
             cap.udwDevID = id;
             cap.udwCompareTypeNum = 4;
             cap.pudwCompareTypes = audwNumbers;
             return area.getSearchByImageCap(&cap);
         }},
        {"/OVRA/V1.0/Smart/Management/FaceSearchCapabilities", objectCall(&CSystemOVRA::getFaceSearchCap)},
        {"/OVRA/V1.0/Smart/Management/PersonSearchCapabilities", objectCall(&CSystemOVRA::getPersonSearchCap)},
        {"/OVRA/V1.0/Smart/Management/VehicleSearchCapabilities", objectCall(&CSystemOVRA::getVehicleSearchCap)},
        {"/OVRA/V1.0/Smart/Management/NonMotorVehicleSearchCapabilities",
         objectCall(&CSystemOVRA::getNonMotorVehicleSearchCap)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        reply("{}");
        ASSERT_EQ(c.call(0), 0u);
        EXPECT_EQ(last().method, "GET");
        EXPECT_EQ(last().target, c.path);
        ASSERT_EQ(c.call(7), 0u);
        EXPECT_EQ(last().target, std::string(c.path) + "?DevID=7");
    }
}

TEST_F(SystemCap, ManagementFlags)
{
    reply(R"({"SupportAlarmRelatedData":1,"SupportSearchByImage":1,"SupportObjectSearch":0,"SupportFaceSearch":1,)"
          R"("SupportPersonSearch":1,"SupportVehicleSearch":1,"SupportNonMotorVehicleSearch":1,)"
          R"("SupportPassengerFlowStatistic":1,"SupportHeatMapStatistic":2})");
    auto cap = cleared<ManagementCap>();
    ASSERT_EQ(area.getManagementCap(&cap), 0u);
    EXPECT_EQ(cap.udwSupportAlarmRelatedData, 1u);
    EXPECT_EQ(cap.udwSupportObjectSearch, 0u);
    EXPECT_EQ(cap.udwSupportNonMotorVehicleSearch, 1u);
    EXPECT_EQ(cap.udwSupportHeatMapStatistic, 2u) << "the device's number, not a truth value";
}

TEST_F(SystemCap, AlarmRelatedDataNamesBecomeCodes)
{
    uint32_t audwImageTypes[4] = {};
    uint32_t audwAlarmTypes[4] = {9, 9, 9, 9};
    auto cap = cleared<AlarmRelatedDataCap>();
    cap.udwImageDataTypeNum = 4;
    cap.pudwImageDataTypes = audwImageTypes;
    cap.udwAlarmTypeNum = 4;
    cap.pudwAlarmTypes = audwAlarmTypes;
    reply(R"({"SupportImageDataTypes":[1,2],"SupportAlarmTypes":["MotionAlarmOn","HumanShapeDetect","NoSuchAlarm"]})");
    ASSERT_EQ(area.getAlarmRelatedDataCap(&cap), 0u);
    EXPECT_EQ(cap.udwImageDataTypeNum, 2u);
    EXPECT_EQ(audwImageTypes[1], 2u);
    EXPECT_EQ(cap.udwAlarmTypeNum, 3u);
    EXPECT_EQ(audwAlarmTypes[0], 0u);
    EXPECT_EQ(audwAlarmTypes[1], 1421u);
    EXPECT_EQ(audwAlarmTypes[2], 9u) << "an unknown name leaves its place";
    EXPECT_EQ(audwAlarmTypes[3], 9u);

    // Room for two alarm types against three: the count needed comes back,
    // the image types stay as that step wrote them.
    cap.udwImageDataTypeNum = 4;
    cap.udwAlarmTypeNum = 2;
    ovra_test::LogCapture log;
    EXPECT_EQ(area.getAlarmRelatedDataCap(&cap), 130u);
    EXPECT_EQ(cap.udwAlarmTypeNum, 3u);
    EXPECT_EQ(cap.udwImageDataTypeNum, 2u);
    EXPECT_TRUE(log.contains("need more memory, user data:")) << log.text();

    // No alarm types in the reply: nothing else to do.
    reply(R"({"SupportImageDataTypes":[]})");
    cap.udwAlarmTypeNum = 4;
    EXPECT_EQ(area.getAlarmRelatedDataCap(&cap), 0u);
    EXPECT_EQ(cap.udwImageDataTypeNum, 0u);
    EXPECT_EQ(cap.udwAlarmTypeNum, 4u);
}

TEST_F(SystemCap, SearchCapabilitiesFillCallerArraysOrAskForRoom)
{
    const std::string kReply =
        R"({"TaskMaxNum":5,"SupportResultDataCaps":[{"ImageDataType":1,"ResultMaxNum":100},)"
        R"({"ImageDataType":2,"ResultMaxNum":50}],"SupportCompareTypes":[3,4,5],"SupportObjectTypes":[7]})";
    std::vector<ResultDataCap> results(2);
    uint32_t audwCompare[3] = {};
    uint32_t audwObjects[1] = {};
    struct Case {
        const char *name;
        uint32_t udwResultRoom, udwCompareRoom, udwObjectRoom;
        bool bResults = true;
        uint32_t udwRet;
        uint32_t udwResultNum, udwCompareNum, udwObjectNum;
    } cases[] = {
        {"all fit", 2, 3, 1, true, 0, 2, 3, 1},
        {"results do not fit", 1, 3, 1, true, 130, 2, 3, 1},
        {"results without their array", 2, 3, 1, false, 101, 2, 3, 1},
        {"compare types do not fit", 2, 2, 1, true, 130, 2, 3, 1},
        {"object types do not fit", 2, 3, 0, true, 130, 2, 3, 1},
    };
    reply(kReply);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto cap = cleared<SearchByImageCap>();
        cap.udwResultDataCapNum = c.udwResultRoom;
        cap.pstResultDataCaps = c.bResults ? results.data() : nullptr;
        cap.udwCompareTypeNum = c.udwCompareRoom;
        cap.pudwCompareTypes = audwCompare;
        cap.udwObjectTypeNum = c.udwObjectRoom;
        cap.pudwObjectTypes = audwObjects;
        EXPECT_EQ(area.getSearchByImageCap(&cap), c.udwRet);
        EXPECT_EQ(cap.udwTaskMaxNum, 5u);
        if (c.udwRet == 0) {
            EXPECT_EQ(cap.udwResultDataCapNum, c.udwResultNum);
            EXPECT_EQ(results[1].udwResultMaxNum, 50u);
            EXPECT_EQ(cap.udwCompareTypeNum, c.udwCompareNum);
            EXPECT_EQ(audwCompare[2], 5u);
            EXPECT_EQ(cap.udwObjectTypeNum, c.udwObjectNum);
            EXPECT_EQ(audwObjects[0], 7u);
        } else if (c.udwRet == 130) {
            // the list that did not fit says what it needs
            const uint32_t udwNeeded = c.udwResultRoom < 2    ? cap.udwResultDataCapNum
                                       : c.udwCompareRoom < 3 ? cap.udwCompareTypeNum
                                                              : cap.udwObjectTypeNum;
            EXPECT_EQ(udwNeeded, c.udwResultRoom < 2 ? 2u : c.udwCompareRoom < 3 ? 3u : 1u);
        }
    }

    // An object search whose device lists no result caps needs no array.
    reply(R"({"SupportResultDataCaps":[]})");
    auto face = cleared<ObjectSearchCap>();
    face.udwResultDataCapNum = 3;
    EXPECT_EQ(area.getFaceSearchCap(&face), 0u);
    EXPECT_EQ(face.udwResultDataCapNum, 0u);
}

TEST_F(SystemCap, ResultDataCapsParserChecksItsArguments)
{
    cJSON *pArr = cJSON_Parse(R"([{"ImageDataType":4,"ResultMaxNum":9},{"ImageDataType":5}])");
    ASSERT_NE(pArr, nullptr);
    ResultDataCap astCaps[2] = {};
    uint32_t udwNum = 2;
    EXPECT_EQ(CSystemOVRA::parseSupportResultDataCaps(nullptr, &udwNum, astCaps), 101u);
    EXPECT_EQ(CSystemOVRA::parseSupportResultDataCaps(pArr, &udwNum, nullptr), 101u);
    udwNum = 1;
    EXPECT_EQ(CSystemOVRA::parseSupportResultDataCaps(pArr, &udwNum, astCaps), 130u);
    EXPECT_EQ(udwNum, 2u);
    EXPECT_EQ(astCaps[0].udwImageDataType, 0u);
    EXPECT_EQ(CSystemOVRA::parseSupportResultDataCaps(pArr, &udwNum, astCaps), 0u);
    EXPECT_EQ(astCaps[0].udwResultMaxNum, 9u);
    EXPECT_EQ(astCaps[1].udwImageDataType, 5u);
    cJSON_Delete(pArr);
}

TEST_F(SystemCap, VideoDetailCapabilityOfOneChannel)
{
    reply(R"({"PTZCapability":{"IsPTZSupported":1,"IsTrackSupported":1},)"
          R"("VideoCapability":{"IsImageSettingsSupported":1,"IsMultiViewSupported":1},)"
          R"("PlayBackCapability":{"IsIntgVodSupported":1},"SmartCapability":{"IsLeaveZoneSupported":1}})");
    auto cap = cleared<VideoCapabilityInfo>();
    cap.dwChannelID = -3;
    ASSERT_EQ(area.getVideoDetailCap(4, &cap), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/4/System/VideoDetailCapabilityInfo");
    EXPECT_EQ(cap.udwIsTrackSupported, 1u);
    EXPECT_EQ(cap.udwIsMultiViewSupported, 1u);
    EXPECT_EQ(cap.udwIsIntgVodSupported, 1u);
    EXPECT_EQ(cap.udwIsLeaveZoneSupported, 1u);
    EXPECT_EQ(cap.dwChannelID, -3) << "the channel ID is not written";
}

TEST_F(SystemCap, VideoDetailCapabilitiesWalkThePages)
{
    // 1,200 channels answered 500, 500 and 200 at a time.
    std::vector<std::string> offsets;
    dev.clearRoutes();
    dev.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailCapabilityInfo", [&](const devsim::Request &r) {
        offsets.push_back(r.query);
        const int offset = std::stoi(r.query.substr(r.query.find("Offset=") + 7));
        const int num = offset < 1000 ? 500 : 200;
        return devsim::Reply::envelope(
            0, R"({"Total":1200,"Num":)" + std::to_string(num) + R"(,"VideoDetailCapabilityInfoList":)" +
                   ovra_test::jsonRepeat(num, R"({"ID":)" + std::to_string(offset) +
                                                   R"(,"PTZCapability":{"IsPTZSupported":1}})") +
                   "}");
    });
    CVideoCapbilityQryList list;
    ASSERT_EQ(area.getVideoDetailCapList(&list), 0u);
    EXPECT_EQ(offsets, (std::vector<std::string>{"Limit=500&Offset=0", "Limit=500&Offset=500",
                                                 "Limit=500&Offset=1000"}));
    ASSERT_EQ(list.size(), 1200u);
    EXPECT_EQ(list.m_lstRecord.back().dwChannelID, 1000);
    EXPECT_EQ(list.m_lstRecord.back().udwIsPTZSupported, 1u);

    struct Case {
        const char *name;
        std::string data;
        uint32_t udwRet;
        size_t udwRequests;
    } cases[] = {
        {"no channels", R"({"Total":0})", 205, 1},
        {"entries counted but not listed", R"({"Total":3,"Num":3})", 204, 1},
        {"fewer listed than counted", R"({"Total":3,"Num":3,"VideoDetailCapabilityInfoList":[{"ID":1}]})", 204, 1},
        // Total says more but the page brings nothing: the walk ends.
        {"an empty page", R"({"Total":9,"Num":0,"VideoDetailCapabilityInfoList":[]})", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        CVideoCapbilityQryList one;
        EXPECT_EQ(area.getVideoDetailCapList(&one), c.udwRet);
        EXPECT_EQ(acceptedCount(), c.udwRequests);
    }
}

TEST_F(SystemCap, DeviceResourcesFitTheCallersArrays)
{
    const std::string kChannel = R"({"VideoChannelID":%,"VideoChannelAttributes":{"SpectralImagingType":2,)"
                                 R"("FunctionType":1},"SupportPTZChannel":1})";
    auto channels = [&](int n) {
        std::string s = "[";
        for (int i = 0; i < n; ++i) {
            std::string c = kChannel;
            c.replace(c.find('%'), 1, std::to_string(i + 1));
            s += (i == 0 ? "" : ",") + c;
        }
        return s + "]";
    };
    const std::string kTwoDevices = R"({"Num":2,"List":[{"ID":11,"Capabilities":{"SupportedVideoChannelNums":2,)"
                                    R"("VideoChannelResourcesList":)" + channels(2) +
                                    R"(,"SupportedIOInputChannelNums":4,"SupportedAudioOutChannelNums":1}},)"
                                    R"({"ID":12,"Capabilities":{"SupportedVideoChannelNums":3,)"
                                    R"("VideoChannelResourcesList":)" + channels(3) + "}}]}";
    std::vector<VideoChnResCap> chn1(2), chn2(2);
    std::vector<DevSysResCap> devs(2);
    auto reset = [&](uint32_t udwDevRoom, uint32_t udwChnRoom2) {
        std::memset(devs.data(), 0, devs.size() * sizeof(DevSysResCap));
        devs[0].udwVideoChnNum = 2;
        devs[0].pstVideoChnResCaps = chn1.data();
        devs[1].udwVideoChnNum = udwChnRoom2;
        devs[1].pstVideoChnResCaps = chn2.data();
        DevSysResCapList list{udwDevRoom, devs.data()};
        return list;
    };

    reply(kTwoDevices);
    DevSysResCapList list = reset(2, 2);
    EXPECT_EQ(area.getDevSysResCapList(5, &list), 105u) << "three channels of the second device for two places";
    EXPECT_EQ(last().target, "/OVRA/V1.0/System/Devices/ResourcesCapabilities?ID=5");
    EXPECT_EQ(devs[0].udwID, 11u);
    EXPECT_EQ(devs[0].udwVideoChnNum, 2u);
    EXPECT_EQ(chn1[1].udwVideoChannelID, 2u);
    EXPECT_EQ(chn1[1].udwSpectralImagingType, 2u);
    EXPECT_EQ(chn1[1].udwSupportPTZChannel, 1u);
    EXPECT_EQ(devs[0].udwSupportedIOInputChannelNums, 4u);
    EXPECT_EQ(devs[1].udwVideoChnNum, 3u) << "the room needed";

    list = reset(1, 2);
    EXPECT_EQ(area.getDevSysResCapList(5, &list), 130u);
    EXPECT_EQ(list.udwNum, 2u);
    EXPECT_EQ(devs[0].udwID, 0u) << "nothing written";

    reply(R"({"Num":0})");
    list = reset(2, 2);
    EXPECT_EQ(area.getDevSysResCapList(5, &list), 11u);
    EXPECT_EQ(list.udwNum, 0u);

    reply(R"({"Num":1})");
    list = reset(2, 2);
    EXPECT_EQ(area.getDevSysResCapList(5, &list), 205u);
    EXPECT_EQ(list.udwNum, 0u);

    // A device without channel resources keeps the caller's count.
    reply(R"({"Num":3,"List":[{"ID":21,"Capabilities":{"SupportedVideoChannelNums":0}}]})");
    list = reset(3, 2);
    std::vector<DevSysResCap> three(3);
    std::memset(three.data(), 0, three.size() * sizeof(DevSysResCap));
    three[0].udwVideoChnNum = 2;
    three[0].pstVideoChnResCaps = chn1.data();
    list.pstDevSysResCaps = three.data();
    EXPECT_EQ(area.getDevSysResCapList(5, &list), 0u);
    EXPECT_EQ(list.udwNum, 1u) << "no more entries than listed";
    EXPECT_EQ(three[0].udwID, 21u);
    EXPECT_EQ(three[0].udwVideoChnNum, 2u);
}

TEST_F(SystemCap, ChannelResourceGroup)
{
    std::vector<VideoChnResCap> caps(2);
    struct Case {
        const char *name;
        std::string data;
        uint32_t udwRoom;
        uint32_t udwRet;
        uint32_t udwNum;
    } cases[] = {
        {"none", R"({"Num":0})", 2, 11, 0},
        {"too little room", R"({"Num":3,"VideoChannelResourcesList":[{},{},{}]})", 2, 130, 3},
        {"no room at all", R"({"Num":1,"VideoChannelResourcesList":[{}]})", 0, 130, 1},
        {"no list", R"({"Num":1})", 2, 205, 0},
        {"fewer listed", R"({"Num":2,"VideoChannelResourcesList":[{"VideoChannelID":6,"SupportAudioChannel":1}]})",
         2, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        std::memset(caps.data(), 0, caps.size() * sizeof(VideoChnResCap));
        ChnSysResCapList list{c.udwRoom, caps.data()};
        EXPECT_EQ(area.getChnSysResCapList(9, &list), c.udwRet);
        EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/9/System/VideoChannelResourceGroup");
        EXPECT_EQ(list.udwNum, c.udwNum);
    }
    EXPECT_EQ(caps[0].udwVideoChannelID, 6u);
    EXPECT_EQ(caps[0].udwSupportAudioChannel, 1u);
}
