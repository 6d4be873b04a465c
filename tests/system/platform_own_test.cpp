// The platform exports with steps of their own, against devsim: the
// platform version asked of a bare address before any login, channel
// details chosen by channel kind with their least buffers, and the wall
// replay of a play handle that is gone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devsim.h"
#include "system/platform_fixture.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "common/base/korval_errors.h"

using namespace platform_test;

namespace {

using PlatformOwn = PlatformTest;

struct KindCase {
    UINT32 udwType;
    UINT32 udwNeed;
    const char *pszName;
    const char *pszWire;  // the request of channel 3
};

const KindCase kKinds[] = {
    {0, 1092, "KORVAL_CHN_TYPE_ENCODE", "GET /OVRA/V1.0/Channels/3/System/VideoDetailInfos"},
    {1, 680, "KORVAL_CHN_TYPE_ALARMIN", "GET /OVRA/V1.0/IO/InputSwitches/3/BasicInfos"},
    // Alarm outputs are numbered after the device type's alarm inputs.
    {2, 680, "KORVAL_CHN_TYPE_ALARMOUT", "GET /OVRA/V1.0/IO/OutputSwitches/300/BasicInfos"},
    {3, 1196, "KORVAL_CHN_TYPE_DECODE", "GET /OVRA/V1.0/Channels/3/System/DecodeDetailInfos"},
    {4, 672, "KORVAL_CHN_TYPE_AUDIO", "GET /OVRA/V1.0/Channels/3/System/AudioDetailInfos"},
    {6, 772, "KORVAL_CHN_TYPE_ALARMPOINT", "GET /OVRA/V1.0/PACS/AlarmPoint/3/DetailInfos"},
    {7, 772, "KORVAL_CHN_TYPE_DOOR", "GET /OVRA/V1.0/PACS/Door/3/DetailInfos"},
    {8, 676, "KORVAL_CHN_TYPE_ADU_ENCODE",
     "GET /OVRA/V1.0/Channels/3/System/Displayer/LocalVideoInChannelDetailInfo"},
    {9, 256, "KORVAL_CHN_TYPE_EMERGENCY", "GET /OVRA/V1.0/IO/ThirdAlarm/EmergencyBells/3/BasicInfos?"},
};

TEST_F(PlatformOwn, ChannelDetailsByKindNeedTheirWholeRecord)
{
    std::vector<uint8_t> buffer(2048, 0);
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.pszName);
        reply("{\"ID\":3,\"Name\":\"n\"}");
        UINT32 udwBytes = 0xABCD;
        EXPECT_TRUE(KORVAL_GetChnDetailByChnType(lpUserID, 3, c.udwType, buffer.data(), c.udwNeed, &udwBytes));
        EXPECT_EQ(sent(), c.pszWire);
        EXPECT_EQ(udwBytes, 0xABCDu);  // never written

        newLog();
        EXPECT_FALSE(KORVAL_GetChnDetailByChnType(lpUserID, 3, c.udwType, buffer.data(), c.udwNeed - 1, &udwBytes));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_EQ(sent(), "");
        const std::string strText = std::string(c.pszName) + " Invalid param, out buffer size : [ " +
                                    std::to_string(c.udwNeed - 1) + " ] <  need size [ " +
                                    std::to_string(c.udwNeed) + " ]";
        EXPECT_NE(newLog().find(strText), std::string::npos) << strText;
    }
    for (UINT32 udwType : {5u, 10u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(udwType);
        UINT32 udwBytes = 0;
        EXPECT_FALSE(KORVAL_GetChnDetailByChnType(lpUserID, 3, udwType, buffer.data(), 2048, &udwBytes));
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
        EXPECT_EQ(sent(), "");
        EXPECT_NE(newLog().find("Get channel detail info fail, retcode : -1, chl : 3, userID : "), std::string::npos);
    }
    // A device that refuses: its code and the failure text.
    reply("{}", 60019);
    UINT32 udwBytes = 0;
    EXPECT_FALSE(KORVAL_GetChnDetailByChnType(lpUserID, 4, 0, buffer.data(), 2048, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), 60019u);
    EXPECT_NE(newLog().find("Get channel detail info fail, retcode : 60019, chl : 4, userID : "), std::string::npos);
    EXPECT_FALSE(KORVAL_GetChnDetailByChnType(lpUserID, 4, 0, nullptr, 2048, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_GetChnDetailByChnType(lpUserID, 4, 0, buffer.data(), 2048, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    int iUnknown = 0;
    EXPECT_FALSE(KORVAL_GetChnDetailByChnType(&iUnknown, 4, 0, buffer.data(), 2048, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(PlatformOwn, OnlyAlarmOutputDetailsAreWritten)
{
    std::vector<uint8_t> buffer(2048, 0);
    reply("{}");
    EXPECT_TRUE(KORVAL_SetChnDetailByChnType(lpUserID, 3, 2, buffer.data(), 680));
    EXPECT_EQ(sent().rfind("PUT /OVRA/V1.0/IO/OutputSwitches/300/BasicInfos", 0), 0u);
    EXPECT_FALSE(KORVAL_SetChnDetailByChnType(lpUserID, 3, 2, buffer.data(), 679));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_NE(newLog().find("KORVAL_CHN_TYPE_ALARMOUT. Invalid param, out buffer size : [ 679 ] <  need size [ 680 ]"),
              std::string::npos);
    for (UINT32 udwType : {0u, 1u, 5u, 9u}) {
        EXPECT_FALSE(KORVAL_SetChnDetailByChnType(lpUserID, 3, udwType, buffer.data(), 2048)) << udwType;
        EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified) << udwType;
    }
    EXPECT_NE(newLog().find("fail, retcode : -1, chl : 3, userID : "), std::string::npos);
    EXPECT_EQ(sent(), "");
}

// The version comes from any platform at a bare address, no login asked.
TEST_F(PlatformOwn, VersionIsAskedOfABareAddressBeforeAnyLogin)
{
    devsim::Server platform;
    ASSERT_TRUE(platform.start());
    platform.route("GET", "/OVRA/V1.0/System/VersionInfo",
                   devsim::Reply::envelope(0, R"({"DefaultLang":2,"Num":2,"LangList":[1,2],"RegionType":3,)"
                                              R"("Win32ClientVersion":"V1.2"})"));
    for (const char *pszHost : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(pszHost);
        UserIPAddr stAddr{};
        std::strcpy(stAddr.szIPAddr, pszHost);
        stAddr.dwPort = platform.port();
        VMSVersionInfo stVersion{};
        ASSERT_TRUE(KORVAL_GetVMSVersionInfo(&stAddr, &stVersion)) << KORVAL_GetLastError();
        EXPECT_EQ(stVersion.udwDefaultLang, 2u);
        EXPECT_EQ(stVersion.audwLangList[1], 2u);
        EXPECT_EQ(stVersion.udwRegionType, 3u);
        EXPECT_STREQ(stVersion.szWin32ClientVersion, "V1.2");
    }
    ASSERT_FALSE(platform.requests().empty());
    EXPECT_FALSE(platform.requests().back().hasHeader("Authorization"));

    UserIPAddr stAddr{};
    std::strcpy(stAddr.szIPAddr, "127.0.0.1");
    stAddr.dwPort = platform.port();
    platform.clearRoutes();
    platform.route("GET", "/OVRA/V1.0/System/VersionInfo", devsim::Reply::envelope(60019, "{}"));
    VMSVersionInfo stVersion{};
    newLog();
    EXPECT_FALSE(KORVAL_GetVMSVersionInfo(&stAddr, &stVersion));
    EXPECT_EQ(KORVAL_GetLastError(), 60019u);
    EXPECT_NE(newLog().find("Fail, retcode : 60019 ,szIPAddr : "), std::string::npos);
    EXPECT_FALSE(KORVAL_GetVMSVersionInfo(nullptr, &stVersion));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_GetVMSVersionInfo(&stAddr, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(PlatformOwn, AWallReplayNeedsARegisteredPlayHandle)
{
    DCPlaybackWallCond stCond{};
    UINT32 udwSession = 0;
    int iStopped = 0;
    reply("{}");
    EXPECT_FALSE(KORVAL_TransDCPlayBackToWall(&iStopped, &stCond, &udwSession));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_NE(newLog().find("Not find the play handle : "), std::string::npos);
    EXPECT_FALSE(KORVAL_TransDCPlayBackToWall(&iStopped, &stCond, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");

    DCPlaybackCond stWin{};
    EXPECT_EQ(KORVAL_TransDCPlayBackToWin(lpUserID, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_TransDCPlayBackToWin(&iStopped, &stWin), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    // The record address is refused: no session is made.
    reply("{}", 60019);
    EXPECT_EQ(KORVAL_TransDCPlayBackToWin(lpUserID, &stWin), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60019u);
    size_t udwSessions = 0;
    ns_Velkit::s_pSingleObj->forEachMedia([&](ns_Velkit::CNetMedia *) { ++udwSessions; });
    EXPECT_EQ(udwSessions, 0u);
}

}  // namespace
