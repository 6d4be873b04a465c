// The controller as a whole through the exports: capabilities (its own and a
// managed decoder's), physical channels, last change, deleting everything,
// the outputs only ONVIF sessions answer, and the channel counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "zr_fixture.h"
#include "common/base/korval_errors.h"

namespace zr_test {

namespace {

using korval_test::ExportedDeviceTest;
using CapabilityTest = ExportedDeviceTest;

// 40 names, the 3rd unknown to the table: 32 kept.
std::string formatNames()
{
    std::string out;
    for (int i = 0; i < 40; ++i) {
        out += std::string(i == 0 ? "" : ",") + (i == 2 ? "\"640x480@60\"" : (i % 2 ? "\"1280x720@25\"" : "\"1920x1080@60\""));
    }
    return "[" + out + "]";
}

TEST_F(CapabilityTest, DeviceCapabilities)
{
    reply(R"({"MaxTVWallsNum":4,"MaxPerTVWallVideoOutNum":64,"SupportVideoFormats":)" + formatNames() +
          R"(,"MaxWindowsNum":128,"BaseMapType":"jpg,png","MaxVirtualLEDChars":200,"MaxSequencePerScene":9,
            "RTSPSupportPTZ":1,"SupportPaneTypes":[1,4,9],"MaxWindowsNumPerScreen":16,"IsRSASupported":1,
            "SupportDistributedAudio":1,"SupportWindowTypes":[0,1],"SuggestVideoFormat":"3840x2160@60",
            "SupportExVideoFormatNum":3,"SupportExVideoFormatList":[
               {"VideoOutID":7,"FormatNum":2,"FormatList":["1920x1080@25","bogus"]},
               {"VideoOutID":8,"FormatNum":1,"FormatList":["1024x768@60"]},{"VideoOutID":9}],
            "BatchCapabilities":5,"AlarmCapabilities":{"SupportOSD":1},
            "ScreenControlCapabilities":{"SupportScreenProtocols":["RS232-A","RS485-B","extra"]},
            "SupportLEDScreen":1})");
    UINT32 audwPanes[4] = {};
    UINT32 audwWindows[2] = {};
    ZRExVideoFormatInfo astEx[2] = {};
    ZRAlarmCap stAlarm{};
    ZRScreenProtocolInfo astProtocols[2] = {};
    ZRScreenCtrlCap stScreen{2, astProtocols};
    ZRCapInfo stCap{};
    stCap.udwPaneTypeNum = 4;
    stCap.pudwPaneTypes = audwPanes;
    stCap.udwWindowTypeNum = 2;
    stCap.pudwWindowTypes = audwWindows;
    stCap.udwExVideoFormatNum = 2;  // room for two outputs, the device has three
    stCap.pstExVideoFormats = astEx;
    stCap.pstAlarmCap = &stAlarm;
    stCap.pstScreenCtrlCap = &stScreen;
    ASSERT_TRUE(KORVAL_ZR_GetCapability(lpUserID, &stCap));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/Capabilities");

    EXPECT_EQ(stCap.udwMaxTVWallsNum, 4u);
    EXPECT_EQ(stCap.udwMaxPerTVWallVideoOutNum, 64u);
    EXPECT_EQ(stCap.udwVideoFormatNum, 32u);
    EXPECT_EQ(stCap.audwVideoFormats[0], 14u);
    EXPECT_EQ(stCap.audwVideoFormats[1], 3u);
    EXPECT_EQ(stCap.audwVideoFormats[2], 255u);
    EXPECT_EQ(stCap.audwVideoFormats[31], 3u);
    EXPECT_EQ(stCap.udwMaxWindowsNum, 128u);
    EXPECT_STREQ(stCap.szBaseMapType, "jpg,png");
    EXPECT_EQ(stCap.udwMaxVirtualLEDChars, 200u);
    EXPECT_EQ(stCap.udwMaxSequencePerScene, 9u);
    EXPECT_EQ(stCap.udwRTSPSupportPTZ, 1u);
    EXPECT_EQ(stCap.udwPaneTypeNum, 3u);
    EXPECT_EQ(audwPanes[2], 9u);
    EXPECT_EQ(stCap.udwMaxWindowsNumPerScreen, 16u);
    EXPECT_EQ(stCap.udwIsRSASupported, 1u);
    EXPECT_EQ(stCap.udwSupportDistributedAudio, 1u);
    EXPECT_EQ(stCap.udwWindowTypeNum, 2u);
    EXPECT_EQ(audwWindows[1], 1u);
    EXPECT_EQ(stCap.udwSuggestVideoFormat, 22u);
    ASSERT_EQ(stCap.udwExVideoFormatNum, 2u);
    EXPECT_EQ(astEx[0].udwVideoOutID, 7u);
    EXPECT_EQ(astEx[0].udwFormatNum, 2u);
    EXPECT_EQ(astEx[0].audwFormats[0], 11u);
    EXPECT_EQ(astEx[0].audwFormats[1], 255u);
    EXPECT_EQ(astEx[1].audwFormats[0], 15u);
    EXPECT_EQ(stCap.udwBatchCapabilities, 5u);
    EXPECT_EQ(stAlarm.udwSupportOSD, 1u);
    EXPECT_EQ(stScreen.udwScreenProtocolNum, 2u);
    EXPECT_STREQ(astProtocols[1].szName, "RS485-B");
    EXPECT_EQ(stCap.udwSupportLEDScreen, 1u);

    // Without an array the device's number of outputs comes back.
    stCap.pstExVideoFormats = nullptr;
    ASSERT_TRUE(KORVAL_ZR_GetCapability(lpUserID, &stCap));
    EXPECT_EQ(stCap.udwExVideoFormatNum, 3u);
    sent();

    stCap.udwDevID = 7;
    ASSERT_TRUE(KORVAL_ZR_GetCapability(lpUserID, &stCap));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/Capabilities?DevID=7");
}

// The lists that bound a caller's array, each case on its own reply.
TEST_F(CapabilityTest, PaneAndWindowTypes)
{
    struct Case {
        const char *pszData;
        uint32_t udwResult;
        uint32_t udwPaneNum, udwPane0, udwWindowNum, udwPerScreen;
    } kCases[] = {
        // more pane types than room: untouched, the request goes on
        {R"({"SupportVideoFormats":[],"SupportPaneTypes":[1,4,9,16,25,36],"MaxWindowsNumPerScreen":4})", 0, 4, 7, 2, 4},
        // no pane types: the first slot marks it; no per-screen limit: 0
        {R"({"SupportVideoFormats":[]})", 0, 4, 65535, 2, 0},
        // more window types than room
        {R"({"SupportVideoFormats":[],"SupportWindowTypes":[1,2,3]})", 105, 4, 65535, 2, 0},
        // formats are required
        {R"({"MaxTVWallsNum":4})", 0xFFFFFFFFu, 4, 7, 2, 99},
        {R"({"SupportVideoFormats":["1920x1080@60",null]})", 0xFFFFFFFFu, 4, 7, 2, 99},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.pszData);
        reply(c.pszData);
        UINT32 audwPanes[4] = {7, 7, 7, 7};
        UINT32 audwWindows[2] = {};
        ZRCapInfo stCap{};
        stCap.udwPaneTypeNum = 4;
        stCap.pudwPaneTypes = audwPanes;
        stCap.udwWindowTypeNum = 2;
        stCap.pudwWindowTypes = audwWindows;
        stCap.udwMaxWindowsNumPerScreen = 99;
        EXPECT_EQ(KORVAL_ZR_GetCapability(lpUserID, &stCap), c.udwResult == 0 ? TRUE : FALSE);
        if (c.udwResult != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwResult);
        }
        EXPECT_EQ(stCap.udwPaneTypeNum, c.udwPaneNum);
        EXPECT_EQ(audwPanes[0], c.udwPane0);
        EXPECT_EQ(stCap.udwWindowTypeNum, c.udwWindowNum);
        EXPECT_EQ(stCap.udwMaxWindowsNumPerScreen, c.udwPerScreen);
    }
}

TEST_F(CapabilityTest, ManagedDecoderUsesSingularKeys)
{
    reply(R"({"MaxTVWallsNum":2,"SupportVideoFormatList":[14,22],"SuggestVideoFormat":22,
              "MaxVirtualLEDChar":64,"MaxStaticVirtualLEDChar":32,"WindowCapabilitie":3,"PaneCapabilitie":5,
              "WindowRoamingCapabilitie":6,"MaxPerScreenWindowArea":8,"MaxVirtualLEDChars":999,
              "SupportExVideoFormatNum":1,"SupportExVideoFormatList":[{"VideoOutID":4,"FormatNum":1,"FormatList":[13]}]})");
    ZRExVideoFormatInfo stEx{};
    ZRCapInfo stCap{};
    stCap.udwExVideoFormatNum = 1;
    stCap.pstExVideoFormats = &stEx;
    ASSERT_TRUE(KORVAL_ZR_GetCapInfoByDevID(lpUserID, 12, &stCap));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Device/12/Displayer/AduCapabilities");
    EXPECT_EQ(stCap.udwMaxTVWallsNum, 2u);
    EXPECT_EQ(stCap.udwVideoFormatNum, 2u);
    EXPECT_EQ(stCap.audwVideoFormats[1], 22u);
    EXPECT_EQ(stCap.udwSuggestVideoFormat, 22u);
    EXPECT_EQ(stCap.udwMaxVirtualLEDChars, 64u);
    EXPECT_EQ(stCap.udwMaxStaticVirtualLEDChars, 32u);
    EXPECT_EQ(stCap.udwWindowCapabilities, 3u);
    EXPECT_EQ(stCap.udwPaneCapabilities, 5u);
    EXPECT_EQ(stCap.udwWindowRoamingCapabilities, 6u);
    EXPECT_EQ(stCap.udwMaxPerScreenWindowAreas, 8u);
    EXPECT_EQ(stEx.udwVideoOutID, 4u);
    EXPECT_EQ(stEx.audwFormats[0], 13u);

    reply(R"({"MaxTVWallsNum":2})");
    EXPECT_FALSE(KORVAL_ZR_GetCapInfoByDevID(lpUserID, 12, &stCap));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
}

TEST_F(CapabilityTest, PhysicalChannels)
{
    reply(R"({"VideoInNum":0,"VideoInInfos":[{"ChannelID":1}],
              "VideoOutNum":3,"VideoOutInfos":[{"ChannelID":5,"SlotID":2,"ChannelName":"out-a"},null,{"Status":0}],
              "SerialNum":2,
              "AudioInNum":1,"AudioInInfos":[{"ChannelID":9,"AudioPortType":2}],
              "AudioOutNum":1,"AudioOutInfos":[]})");
    ZRVideoInInfo astIn[2] = {};
    ZRVideoOutPortInfo astOut[2] = {};
    ZRAudioPortInfo astAudioIn[2] = {};
    ZRAudioPortInfo astAudioOut[2] = {};
    ZRSerialPortInfo astSerial[2] = {};
    ZRChannelsList stList{2, astIn, 2, astOut, 2, astAudioIn, 2, astAudioOut, 2, astSerial};
    ASSERT_TRUE(KORVAL_ZR_GetChannelsInfoList(lpUserID, &stList));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/PhisicalResourceInfo");
    EXPECT_EQ(stList.udwVideoInNum, 2u);  // a count of 0 leaves the caller's
    EXPECT_EQ(astIn[0].dwChannelID, 0);
    EXPECT_EQ(stList.udwVideoOutNum, 2u);  // the room, not the device's 3
    EXPECT_EQ(astOut[0].dwSlotID, 2);
    EXPECT_EQ(astOut[0].udwStatus, 1u);  // a status the entry lacks
    EXPECT_STREQ(astOut[0].szChannelName, "out-a");
    EXPECT_EQ(astOut[1].udwStatus, 0u);  // a null entry is skipped
    EXPECT_EQ(stList.udwSerialNum, 2u);  // no serial list: skipped
    EXPECT_EQ(stList.udwAudioInNum, 1u);
    EXPECT_EQ(astAudioIn[0].udwAudioPortType, 2u);
    EXPECT_EQ(stList.udwAudioOutNum, 0u);

    reply(R"({"VideoOutNum":1})");
    EXPECT_FALSE(KORVAL_ZR_GetChannelsInfoList(lpUserID, &stList));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    sent();

    // A count without its array: refused before anything is sent.
    stList.pstSerialInfos = nullptr;
    EXPECT_FALSE(KORVAL_ZR_GetChannelsInfoList(lpUserID, &stList));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

TEST_F(CapabilityTest, LastChangeAndDeleteAll)
{
    reply(R"({"LastChange":4242})");
    UINT32 udwLastChange = 0;
    ASSERT_TRUE(KORVAL_ZR_GetLastChange(lpUserID, &udwLastChange));
    EXPECT_EQ(udwLastChange, 4242u);
    ASSERT_TRUE(KORVAL_ZR_DeleteAllCfg(lpUserID));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/GetLastChange; "
                      "DELETE /OVRA/V1.0/System/Displayer/DeleteAllConfigure");
    reply("{}", 60020);
    EXPECT_FALSE(KORVAL_ZR_DeleteAllCfg(lpUserID));
    EXPECT_EQ(KORVAL_GetLastError(), 60020u);
}

// Outputs of decoders reached over ONVIF: an Ovra session sends nothing.
TEST_F(CapabilityTest, OnvifOnlyOutputsAnswerNotSupported)
{
    UINT32 udwValue = 4;
    ZRReceiverInfoList stReceivers{};
    ZRDCProfile astProfiles[2] = {};
    ZRDCProfileList stProfiles{2, astProfiles};
    const std::vector<std::pair<const char *, BOOL>> kCalls = {
        {"GetVideoOutProfiles", KORVAL_GetVideoOutProfiles(lpUserID, &stProfiles)},
        {"GetTVWallChlPaneNum", KORVAL_GetTVWallChlPaneNum(lpUserID, 1, &udwValue)},
        {"SetTVWallChlPaneNum", KORVAL_SetTVWallChlPaneNum(lpUserID, 1, &udwValue)},
        {"GetChlVideoFormat", KORVAL_GetChlVideoFormat(lpUserID, 1, &udwValue)},
        {"SetChlVideoFormat", KORVAL_SetChlVideoFormat(lpUserID, 1, &udwValue)},
        {"GetReceiverInfoList", KORVAL_GetReceiverInfoList(lpUserID, 1, &stReceivers)},
    };
    for (const auto &call : kCalls) {
        EXPECT_FALSE(call.second) << call.first;
    }
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(sent(), "");
    // The standards were marked unused before the device was asked.
    EXPECT_EQ(astProfiles[1].audwSupportStandards[31], 255u);

    // A count of profiles without their array is refused.
    stProfiles.pstProfiles = nullptr;
    EXPECT_FALSE(KORVAL_GetVideoOutProfiles(lpUserID, &stProfiles));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

// An Ovra session keeps no channel lists, so it has no counts to give.
TEST_F(CapabilityTest, ChannelsNumWithoutChannelLists)
{
    ZRChannelsNum stNum{7, 7};
    EXPECT_FALSE(KORVAL_ZR_GetChannelsNum(lpUserID, &stNum));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(stNum.udwChnListSize, 7u);
    EXPECT_FALSE(KORVAL_ZR_GetChannelsNum(lpUserID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace

}  // namespace zr_test
