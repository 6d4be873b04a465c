// The image area's capability requests against the simulated device: one
// channel's capability record and the per-channel capability list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/media/image_OVRA.h"

using namespace ns_Velkit;

namespace {

using ImageCap = ovra_test::AreaOf<CImageOVRA>;

std::unique_ptr<ImageCapInfo> clearedCap()
{
    auto cap = std::make_unique<ImageCapInfo>();
    std::memset(cap.get(), 0, sizeof(*cap));
    return cap;
}

std::string numbers(int n, int first = 1)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        s += (i == 0 ? "" : ",") + std::to_string(first + i);
    }
    return s + "]";
}

const char kFullReply[] =
    R"({"IsSupportCfg":1,"SupportCorrectCfg":1,"SupportIlluminationCfg":1,"SupportEPTZ":1,"SupportMonoColorFusion":1,)"
    R"("Enhance":{"ImageRotationModeNum":3,"ImageRotationModeList":[0,1,2],"IsSupportSharpness":1,)"
    R"("IsSupport2DNoiseReduce":1,"IsSupport3DNoiseReduce":1},)"
    R"("Focus":{"SupportFocusCfg":1,"FocusModeNum":2,"FocusModeList":[1,2],"FocusSceneNum":1,"FocusSceneList":[7]},)"
    R"("LampCtrl":{"LampNum":1,"LampInfos":[{"LampType":2,"LampCtrlModeListNum":2,"LampCtrlModeList":[4,5],)"
    R"("SupportNearLampCfg":1,"SupportFarLampCfg":1,"LaserAngleMin":10,"LaserAngleMax":80}]},)"
    R"("Exposure":{"SupportCompensation":1,"ExposureModeNum":2,"ExposureModeList":[0,3],"SupportIrisCfg":1,)"
    R"("IrisRangeNum":1,"IrisRangeList":[9],"MinGain":1,"MaxGain":100,"SupportHLCCfg":1,"SupportMeteringCfg":1,)"
    R"("MeteringModeNum":1,"MeteringModeList":[2],)"
    R"("Shutter":{"SupportShutterTimeCfg":1,"ShutterTimeUnit":1000,"ShutterTimeRangeNum":2,)"
    R"("ShutterTimeRangeList":[25,50],"SupportSlowShutterCfg":1,"SlowShutterTimeRangeNum":1,)"
    R"("SlowShutterTimeRangeList":[6]},)"
    R"("WideDynamic":{"SupportWideDynamicCfg":1,"WideDynamicModeNum":1,"WideDynamicModeList":[3]},)"
    R"("DayNight":{"SupportDayNightCfg":1,"DayNightModeNum":2,"DayNightModeList":[0,1],)"
    R"("SupportSensibilityCfg":1,"SupportSwitchingCfg":1}},)"
    R"("WhiteBalance":{"WhiteBalanceModeNum":2,"WhiteBalanceModeList":[5,6]},)"
    R"("Scene":{"SupportSceneCfg":1,"SceneTemplateNum":4,"SceneTypeNum":2,"SceneTypeList":[8,9],"TriggerNum":3,)"
    R"("EnvironmentTypeNum":2,"EnvironmentTypeList":[1,2]}})";

}  // namespace

TEST_F(ImageCap, CapabilityTreeFillsTheRecordFieldByField)
{
    reply(kFullReply);
    auto cap = clearedCap();
    ASSERT_EQ(area.getImageCap(3, cap.get()), 0u);
    EXPECT_EQ(last().method, "GET");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/Image/Capabilities");
    EXPECT_EQ(cap->udwSupportMonoColorFusion, 1u);
    EXPECT_EQ(cap->dwImageRotationModeNum, 3);
    EXPECT_EQ(cap->audwImageRotationModeList[2], 2u);
    EXPECT_EQ(cap->udwIsSupport3DNoiseReduce, 1u);
    EXPECT_EQ(cap->udwFocusSceneNum, 1u);
    EXPECT_EQ(cap->audwFocusSceneList[0], 7u);
    EXPECT_EQ(cap->udwLampNum, 1u);
    EXPECT_EQ(cap->astLampInfos[0].udwLampType, 2u);
    EXPECT_EQ(cap->astLampInfos[0].audwLampCtrlModeList[1], 5u);
    EXPECT_EQ(cap->astLampInfos[0].udwSupportFarLampCfg, 1u);
    EXPECT_EQ(cap->astLampInfos[0].udwLaserAngleMax, 80u);
    EXPECT_EQ(cap->audwExposureModeList[1], 3u);
    EXPECT_EQ(cap->audwIrisRangeList[0], 9u);
    EXPECT_EQ(cap->udwMaxGain, 100u);
    EXPECT_EQ(cap->audwMeteringModeList[0], 2u);
    EXPECT_EQ(cap->udwShutterTimeUnit, 1000u);
    EXPECT_EQ(cap->audwShutterTimeRangeList[1], 50u);
    EXPECT_EQ(cap->audwSlowShutterTimeRangeList[0], 6u);
    EXPECT_EQ(cap->audwWideDynamicModeList[0], 3u);
    EXPECT_EQ(cap->udwSupportSwitchingCfg, 1u);
    EXPECT_EQ(cap->audwWhiteBalanceModeList[1], 6u);
    EXPECT_EQ(cap->udwSceneTemplateNum, 4u);
    EXPECT_EQ(cap->udwTriggerNum, 3u);
    EXPECT_EQ(cap->audwSceneTypeList[1], 9u);
    EXPECT_EQ(cap->audwEnvironmentTypeList[1], 2u);
}

TEST_F(ImageCap, ListsStayInsideTheirArraysAndCountsClaimOnlyWhatWasWritten)
{
    reply(R"({"Exposure":{"ExposureModeNum":20,"ExposureModeList":)" + numbers(20) +
          R"(,"Shutter":{"ShutterTimeRangeNum":30,"ShutterTimeRangeList":)" + numbers(30) +
          R"(}},"WhiteBalance":{"WhiteBalanceModeNum":3,"WhiteBalanceModeList":)" + numbers(5) +
          R"(},"Scene":{"EnvironmentTypeNum":5,"EnvironmentTypeList":)" + numbers(5) +
          R"(},"LampCtrl":{"LampNum":20,"LampInfos":)" +
          ovra_test::jsonRepeat(20, R"({"LampType":1,"LampCtrlModeListNum":18,"LampCtrlModeList":)" + numbers(18) +
                                        "}") +
          R"(},"Focus":{"FocusModeNum":1,"FocusModeList":[4,5]}})");
    auto cap = clearedCap();
    cap->audwWhiteBalanceModeList[3] = 77;
    cap->byRes8[0] = 0x5A;  // just behind the environment types
    cap->byRes2[0] = 0x5A;  // just behind the lamps
    ASSERT_EQ(area.getImageCap(1, cap.get()), 0u);
    EXPECT_EQ(cap->udwExposureModeNum, 16u) << "20 modes for 16 places";
    EXPECT_EQ(cap->audwExposureModeList[15], 16u);
    EXPECT_EQ(cap->udwShutterTimeRangeNum, 28u);
    EXPECT_EQ(cap->audwShutterTimeRangeList[27], 28u);
    EXPECT_EQ(cap->udwWhiteBalanceModeNum, 3u);
    EXPECT_EQ(cap->audwWhiteBalanceModeList[2], 3u);
    EXPECT_EQ(cap->audwWhiteBalanceModeList[3], 77u) << "copied no further than the count";
    EXPECT_EQ(cap->udwEnvironmentTypeNum, 2u);
    EXPECT_EQ(cap->audwEnvironmentTypeList[1], 2u);
    EXPECT_EQ(cap->byRes8[0], 0x5A);
    EXPECT_EQ(cap->udwLampNum, 16u) << "20 lamps for 16 places";
    EXPECT_EQ(cap->astLampInfos[15].udwLampType, 1u);
    EXPECT_EQ(cap->astLampInfos[15].udwLampCtrlModeListNum, 16u);
    EXPECT_EQ(cap->byRes2[0], 0x5A);
    EXPECT_EQ(cap->udwFocusModeNum, 1u) << "a count below the list stays the device's";
    EXPECT_EQ(cap->audwFocusModeList[1], 5u) << "the list's size says how much is copied";

    // A count whose list is missing is kept within the array.
    reply(R"({"Exposure":{"ExposureModeNum":40,"IrisRangeNum":3}})");
    ASSERT_EQ(area.getImageCap(1, cap.get()), 0u);
    EXPECT_EQ(cap->udwExposureModeNum, 16u);
    EXPECT_EQ(cap->udwIrisRangeNum, 3u);
}

TEST_F(ImageCap, DependentKeysAreReadOnlyBesideTheirLists)
{
    reply(R"({"Focus":{"SupportFocusCfg":1,"FocusSceneNum":4,"FocusSceneList":[1,2,3,4]},)"
          R"("Exposure":{"DayNight":{"SupportDayNightCfg":1,"SupportSensibilityCfg":1,"SupportSwitchingCfg":1}},)"
          R"("LampCtrl":{"LampNum":1,"LampInfos":[{"LampType":3,"SupportNearLampCfg":1,"LaserAngleMax":90}]}})");
    auto cap = clearedCap();
    cap->udwFocusSceneNum = 9;
    cap->audwFocusSceneList[0] = 9;
    cap->udwSupportSensibilityCfg = 9;
    cap->udwSupportSwitchingCfg = 9;
    cap->astLampInfos[0].udwSupportNearLampCfg = 9;
    cap->astLampInfos[0].udwLaserAngleMax = 9;
    ASSERT_EQ(area.getImageCap(1, cap.get()), 0u);
    EXPECT_EQ(cap->udwSupportFocusCfg, 1u);
    EXPECT_EQ(cap->udwFocusSceneNum, 9u);
    EXPECT_EQ(cap->audwFocusSceneList[0], 9u);
    EXPECT_EQ(cap->udwSupportDayNightCfg, 1u);
    EXPECT_EQ(cap->udwSupportSensibilityCfg, 9u);
    EXPECT_EQ(cap->udwSupportSwitchingCfg, 9u);
    EXPECT_EQ(cap->astLampInfos[0].udwLampType, 3u);
    EXPECT_EQ(cap->astLampInfos[0].udwSupportNearLampCfg, 9u);
    EXPECT_EQ(cap->astLampInfos[0].udwLaserAngleMax, 9u);
}

TEST_F(ImageCap, FailedReadLeavesTheRecord)
{
    reply("{}", 60001);
    auto cap = clearedCap();
    cap->udwIsSupportCfg = 42;
    EXPECT_EQ(area.getImageCap(1, cap.get()), 60001u);
    EXPECT_EQ(cap->udwIsSupportCfg, 42u);
    EXPECT_EQ(area.getImageCap(1, nullptr), 102u);
}

TEST_F(ImageCap, CapabilityListByUrlMode)
{
    std::vector<ImageChnCapInfo> entries(4);
    std::memset(entries.data(), 0, entries.size() * sizeof(ImageChnCapInfo));
    ImageCapInfoList list{};
    list.udwNum = 4;
    list.pstCapInfo = entries.data();
    const std::string item = R"({"ChannelID":%,"ImageCapabilities":{"IsSupportCfg":1,"SupportEPTZ":%}})";
    auto itemOf = [&](int ch) {
        std::string s = item;
        for (size_t pos; (pos = s.find('%')) != std::string::npos;) {
            s.replace(pos, 1, std::to_string(ch));
        }
        return s;
    };

    struct Case {
        const char *name;
        uint32_t udwMode;
        uint32_t udwCapacity;
        std::string data;
        uint32_t udwRet;
        uint32_t udwNum;
        const char *target;  // null: nothing sent
    } cases[] = {
        {"mode 1 sends nothing", 1, 4, "{}", 203, 4, nullptr},
        {"capacity below the count", 0, 4, R"({"Num":6,"ImageCapabilitiesList":[]})", 130, 6,
         "/OVRA/V1.0/Image/Capabilities?ChannelID=5"},
        {"no entries", 0, 4, R"({"Num":0})", 11, 0, "/OVRA/V1.0/Image/Capabilities?ChannelID=5"},
        {"no list", 0, 4, R"({"Num":2})", 11, 0, "/OVRA/V1.0/Image/Capabilities?ChannelID=5"},
        {"count above the list", 0, 6, R"({"Num":6,"ImageCapabilitiesList":[)" + itemOf(1) + "," + itemOf(2) + "," +
                                           itemOf(3) + "]}",
         0, 3, "/OVRA/V1.0/Image/Capabilities?ChannelID=5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        entries.assign(6, ImageChnCapInfo{});
        list.pstCapInfo = entries.data();
        list.udwNum = c.udwCapacity;
        EXPECT_EQ(area.getImageCapList(5, c.udwMode, &list), c.udwRet);
        EXPECT_EQ(list.udwNum, c.udwNum);
        if (c.target == nullptr) {
            EXPECT_EQ(acceptedCount(), 0u);
        } else {
            EXPECT_EQ(last().target, c.target);
        }
        if (c.udwRet == 130) {
            EXPECT_EQ(entries[0].udwChannelID, 0u) << "no entry written";
        }
        if (c.udwRet == 0) {
            EXPECT_EQ(entries[2].udwChannelID, 3u);
            EXPECT_EQ(entries[2].stImageCap.udwSupportEPTZ, 3u);
            EXPECT_EQ(entries[3].udwChannelID, 0u);
        }
    }

    // Mode 2: the reply is the channel's capability, into the first entry.
    reply(R"({"IsSupportCfg":1,"SupportEPTZ":1})");
    list.udwNum = 4;
    entries[0].udwChannelID = 77;
    ASSERT_EQ(area.getImageCapList(5, 2, &list), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/5/Image/Capabilities");
    EXPECT_EQ(entries[0].stImageCap.udwSupportEPTZ, 1u);
    EXPECT_EQ(entries[0].udwChannelID, 77u);
    EXPECT_EQ(list.udwNum, 4u);

    // Without an entry to fill nothing is asked.
    reply("{}");
    list.pstCapInfo = nullptr;
    EXPECT_EQ(area.getImageCapList(5, 2, &list), 101u);
    EXPECT_EQ(acceptedCount(), 0u);
}
