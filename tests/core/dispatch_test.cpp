// What the configuration and capability dispatchers do besides the size
// check: codes without a row, argument order, the bytes-returned word, the
// selector and merge rows, a set-then-get round trip, and the capability
// requests each code sends.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "request/ovra_test_util.h"
#include "src/api/core/config_commands.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;

namespace {

class Dispatch : public korval_test::ExportedDeviceTest {
protected:
    std::vector<uint8_t> buffer = std::vector<uint8_t>(700000, 0);
    UINT32 udwBytes = 77;

    BOOL get(uint32_t udwChannel, uint32_t udwCommand, uint32_t udwSize)
    {
        return KORVAL_GetDevConfig(lpUserID, udwChannel, udwCommand, buffer.data(), udwSize, &udwBytes);
    }
    BOOL set(uint32_t udwChannel, uint32_t udwCommand, uint32_t udwSize)
    {
        return KORVAL_SetDevConfig(lpUserID, udwChannel, udwCommand, buffer.data(), udwSize);
    }
    BOOL cap(uint32_t udwChannel, uint32_t udwCommand, uint32_t udwSize)
    {
        return KORVAL_GetDeviceCapability(lpUserID, udwChannel, udwCommand, buffer.data(), udwSize, &udwBytes);
    }
    void putWord(size_t udwOffset, uint32_t udwValue) { std::memcpy(buffer.data() + udwOffset, &udwValue, 4); }
    uint32_t word(size_t udwOffset) const
    {
        uint32_t udw = 0;
        std::memcpy(&udw, buffer.data() + udwOffset, 4);
        return udw;
    }
};

constexpr uint32_t kBig = 700000;

}  // namespace

TEST_F(Dispatch, CodesWithoutARowFailWithMinusOneAndSendNothing)
{
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        const char *log;
    } cases[] = {
        {"read 401", [&] { return get(1, 401, kBig); }, "Get Dev Cfg fail, retcode : -1, command Type : 401"},
        {"read 409", [&] { return get(1, 409, kBig); }, "command Type : 409"},
        {"read 554", [&] { return get(1, 554, kBig); }, "command Type : 554"},
        {"read 99", [&] { return get(1, 99, kBig); }, "command Type : 99"},
        {"read -5", [&] { return get(1, static_cast<uint32_t>(-5), kBig); }, "command Type : -5"},
        {"write 400", [&] { return set(1, 400, kBig); }, "Set Dev Cfg fail, retcode : -1, command Type : 400"},
        {"write 100", [&] { return set(1, 100, kBig); }, "command Type : 100"},
        {"write 110", [&] { return set(1, 110, kBig); }, "command Type : 110"},
        {"capability 0", [&] { return cap(1, 0, kBig); }, "Get Device cap fail,Command type : 0, retcode : -1"},
        {"capability 8", [&] { return cap(1, 8, kBig); }, "Command type : 8, retcode : -1"},
        {"capability 9", [&] { return cap(1, 9, kBig); }, "Command type : 9, retcode : -1"},
        {"capability 25", [&] { return cap(1, 25, kBig); }, "Command type : 25, retcode : -1"},
        {"list 7",
         [&] { return KORVAL_GetDevConfig_V30(lpUserID, 1, 0, 7, kBig, buffer.data()); },
         "Get Dev Cfg fail, retcode : -1, command Type : 7"},
        {"list 0",
         [&] { return KORVAL_GetDevConfig_V30(lpUserID, 1, 0, 0, 0, buffer.data()); },
         "command Type : 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ovra_test::LogCapture log;
        reply("{}");
        EXPECT_FALSE(c.call());
        EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
        EXPECT_TRUE(log.contains(c.log)) << log.text();
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(Dispatch, ArgumentsAreCheckedInOrderBeforeTheDevice)
{
    void *const pUnknown = reinterpret_cast<void *>(0x10);
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        uint32_t udwError;
        const char *log;
    } cases[] = {
        {"null user", [&] { return KORVAL_GetDevConfig(nullptr, 1, 100, nullptr, 0, nullptr); }, 102,
         "Invalid param, lpUserID : "},
        {"null read buffer", [&] { return KORVAL_GetDevConfig(pUnknown, 1, 100, nullptr, 768, &udwBytes); }, 102,
         "Invalid param, lpOutBuffer : "},
        {"null bytes returned, unknown user",
         [&] { return KORVAL_GetDevConfig(pUnknown, 1, 100, buffer.data(), 768, nullptr); }, 102,
         "Invalid param, pdwBytesReturned : "},
        {"null write buffer", [&] { return KORVAL_SetDevConfig(pUnknown, 1, 113, nullptr, 1576); }, 102,
         "Invalid param, lpInBuffer : "},
        {"capability, null bytes returned",
         [&] { return KORVAL_GetDeviceCapability(lpUserID, 1, 5, buffer.data(), kBig, nullptr); }, 102,
         "Invalid param, pdwBytesReturned : "},
        {"list, null buffer", [&] { return KORVAL_GetDevConfig_V30(lpUserID, 1, 0, 2, 520, nullptr); }, 102,
         "Invalid param, lpOutBuffer : "},
        {"unknown user", [&] { return KORVAL_GetDevConfig(pUnknown, 1, 100, buffer.data(), 768, &udwBytes); },
         101200, "Not find the device userID : "},
        {"unknown user before the code",
         [&] { return KORVAL_SetDevConfig(pUnknown, 1, 9999, buffer.data(), 0); }, 101200,
         "Not find the device userID : "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ovra_test::LogCapture log;
        reply("{}");
        EXPECT_FALSE(c.call());
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError);
        EXPECT_TRUE(log.contains(c.log)) << log.text();
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(Dispatch, BytesReturnedIsWrittenOnlyByTheTwoCapabilityRows)
{
    reply(R"({"SupportFaceRecognition":1})");
    ASSERT_TRUE(cap(1, 10, 260));
    EXPECT_EQ(udwBytes, 260u);
    EXPECT_EQ(word(0), 1u);

    // Row 3 writes the size of its whole record, even when the operation
    // fails; a buffer below that record is refused before anything.
    udwBytes = 77;
    reply("{}", 5);
    EXPECT_FALSE(cap(1, 3, sizeof(SmartCapInfo)));
    EXPECT_EQ(udwBytes, sizeof(SmartCapInfo));
    udwBytes = 77;
    EXPECT_FALSE(cap(1, 3, 4));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(udwBytes, 77u);

    udwBytes = 77;
    reply("{}");
    ASSERT_TRUE(cap(1, 5, kBig));
    EXPECT_EQ(udwBytes, 77u);
    ASSERT_TRUE(get(1, 100, 768));
    EXPECT_EQ(udwBytes, 77u) << "a read never writes it";
}

TEST_F(Dispatch, SelectorRowsPassTheirIdentifier)
{
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        const char *target;
    } cases[] = {
        {"week plan of input switch 5",
         [&] {
             putWord(0, 5);
             return get(2, 294, kBig);
         },
         "GET /OVRA/V1.0/IO/InputSwitches/5/WeekPlan"},
        {"week plan of output switch 6",
         [&] {
             putWord(0, 6);
             return get(2, 296, kBig);
         },
         "GET /OVRA/V1.0/IO/OutputSwitches/6/WeekPlan"},
        {"the plan written is the record from byte 4",
         [&] {
             putWord(0, 7);
             putWord(4, 1);  // SwitchWeekPlan.udwEnabled
             return set(2, 295, kBig);
         },
         R"(PUT /OVRA/V1.0/IO/InputSwitches/7/WeekPlan {"Enabled":1,)"},
        {"input switch 5 of channel 2",
         [&] {
             putWord(0, 5);
             return get(2, 460, kBig);
         },
         "GET /OVRA/V1.0/IO/InputSwitches/205/LinkageActions"},
        {"input switch written",
         [&] {
             putWord(0, 3);
             return set(4, 461, kBig);
         },
         "PUT /OVRA/V1.0/IO/InputSwitches/403/LinkageActions"},
        {"crowd density group 8 ignores the channel",
         [&] {
             putWord(0, 8);
             return get(6, 542, kBig);
         },
         "GET /OVRA/V1.0/Smart/CrowdDensity/Groups/8/CrowdDensityMajorAlarm/LinkageActions"},
        {"video loss linkage of channel 3",
         [&] { return get(3, 410, kBig); },
         "GET /OVRA/V1.0/Channels/3/Alarm/VideoLoss/LinkageActions"},
        {"week plan by code",
         [&] { return get(3, 302, kBig); },
         "GET /OVRA/V1.0/Channels/3/Smart/FaceDetection/WeekPlans"},
        {"VPN asks with mode 255 whatever the channel",
         [&] { return get(9, 172, kBig); },
         "GET /OVRA/V1.0/NetWork/VPN/ClientInfo?CompatibilityMode=255"},
        {"convenient access takes the first word as its flag",
         [&] {
             putWord(0, 1);
             return set(9, 481, 4);
         },
         R"(PUT /OVRA/V1.0/Network/Cloud/ConvenientAccess/Status {"Enabled":1})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Num":0,"Actions":[]})");
        std::fill(buffer.begin(), buffer.end(), 0);
        c.call();
        const std::string strSent = sent();
        EXPECT_EQ(strSent.substr(0, std::strlen(c.target)), c.target) << strSent;
    }
}

TEST_F(Dispatch, MergedDiskListTakesLocalDisksFirstAndNeverMoreThan32)
{
    auto disks = [](int n, int firstID) {
        std::string s = "[";
        for (int i = 0; i < n; ++i) {
            s += (i == 0 ? "" : ",") + std::string(R"({"ID":)") + std::to_string(firstID + i) + "}";
        }
        return s + "]";
    };
    const std::string kLocal = R"({"Num":20,"LocalHDDList":)" + disks(20, 1) + "}";
    const std::string kRaid = R"({"Num":20,"RAIDHDDList":)" + disks(20, 101) + "}";
    const size_t kEntry = sizeof(HDDInfo);
    auto idAt = [&](uint32_t i) { return word(4 + i * kEntry); };

    struct Case {
        const char *name;
        bool bLocal, bRaid;
        BOOL bResult;
        uint32_t udwNum, udwFirst, udwLast;
        const char *warning;
    } cases[] = {
        {"both lists", true, true, TRUE, 32, 1, 112, nullptr},
        {"local list fails", false, true, TRUE, 20, 101, 120, "getHDDInfoList fail, cmd: 60001"},
        {"RAID list fails", true, false, TRUE, 20, 1, 20, "getRAIDHDDInfoList fail, cmd: 60001"},
        {"both fail", false, false, FALSE, 0, 0, 0, "getRAIDHDDInfoList fail, cmd: 60001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ovra_test::LogCapture log;
        reply("{}");
        answer("GET", "/OVRA/V1.0/Storage/Containers/HDD",
               c.bLocal ? devsim::Reply::envelope(0, kLocal) : devsim::Reply::envelope(60001, "{}"));
        answer("GET", "/OVRA/V1.0/Storage/Containers/RAID/HDD",
               c.bRaid ? devsim::Reply::envelope(0, kRaid) : devsim::Reply::envelope(60001, "{}"));
        std::fill(buffer.begin(), buffer.end(), 0xEE);
        putWord(0, 9);
        EXPECT_EQ(get(1, 471, sizeof(HDDInfoList)), c.bResult);
        EXPECT_EQ(word(0), c.udwNum);
        if (c.udwNum > 0) {
            EXPECT_EQ(idAt(0), c.udwFirst);
            EXPECT_EQ(idAt(c.udwNum - 1), c.udwLast);
        }
        if (c.udwNum < 32) {
            EXPECT_EQ(idAt(c.udwNum), 0xEEEEEEEEu) << "entries past the count untouched";
        }
        EXPECT_EQ(buffer[sizeof(HDDInfoList)], 0xEE) << "nothing written past the list";
        if (!c.bResult) {
            EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
        }
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.contains(c.warning)) << log.text();
        }
        if (!c.bLocal && !c.bRaid) {
            EXPECT_TRUE(log.contains("getHDDInfoList fail, cmd: 60001")) << "both codes are logged";
        }
    }
}

TEST_F(Dispatch, SetThenGetRoundTripThroughTheDevice)
{
    server.clearRoutes();
    devsim::SettingsStore store = server.store("/OVRA/V1.0/System/Time/DST");
    DSTCfgInfo stDST;
    std::memset(&stDST, 0, sizeof(stDST));
    stDST.udwEnabled = 1;
    stDST.dwBeginMonth = 3;
    stDST.dwBeginWeekNum = 5;
    stDST.dwBeginWeekDay = 0;
    stDST.dwBeginHour = 2;
    stDST.dwEndMonth = 10;
    stDST.dwEndWeekNum = 5;
    stDST.dwEndWeekDay = 6;
    stDST.dwEndHour = 3;
    stDST.dwDSTBias = 60;
    ASSERT_TRUE(KORVAL_SetDevConfig(lpUserID, 1, 261, &stDST, sizeof(stDST))) << KORVAL_GetLastError();
    EXPECT_FALSE(store.stored("/OVRA/V1.0/System/Time/DST").empty());

    DSTCfgInfo stBack;
    std::memset(&stBack, 0, sizeof(stBack));
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 1, 260, &stBack, sizeof(stBack), &udwBytes)) << KORVAL_GetLastError();
    EXPECT_EQ(std::memcmp(&stBack, &stDST, sizeof(stDST)), 0);
    EXPECT_EQ(udwBytes, 77u);
}

TEST_F(Dispatch, OperationCodesArePassedOnUnchanged)
{
    reply("{}", 60045);
    EXPECT_FALSE(get(1, 112, kBig));
    EXPECT_EQ(KORVAL_GetLastError(), 60045u);
    EXPECT_FALSE(cap(1, 14, kBig));
    EXPECT_EQ(KORVAL_GetLastError(), 60045u);

    // A mode other than 0 and 2 is refused by the operation after the size check.
    ovra_test::LogCapture log;
    reply("{}");
    EXPECT_FALSE(KORVAL_GetDevConfig_V30(lpUserID, 1, 1, 2, kBig, buffer.data()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_TRUE(log.contains("Get Dev Cfg fail, retcode : 203, command Type : 2")) << log.text();
    EXPECT_EQ(sent(), "");
}

TEST_F(Dispatch, CapabilityCodesAskTheirPaths)
{
    struct Case {
        uint32_t udwCode;
        const char *target;
    } cases[] = {
        {2, "/OVRA/V1.0/Channels/2/Media/OSDs/Capabilities"},
        {4, "/OVRA/V1.0/Channels/2/Media/Video/Capabilities"},
        {5, "/OVRA/V1.0/Channels/2/Image/Capabilities"},
        {6, "/OVRA/V1.0/Channels/2/Media/Audio/Capabilities"},
        {7, "/OVRA/V1.0/Channels/2/Media/Snapshot/Capabilities"},
        {10, "/OVRA/V1.0/Smart/FaceRecognition/Capabilities"},
        {11, "/OVRA/V1.0/Network/Capabilities"},
        {12, "/OVRA/V1.0/Alarm/Exceptions/Capabilities"},
        {13, "/OVRA/V1.0/Channels/2/Alarm/Capabilities"},
        {14, "/OVRA/V1.0/System/Capabilities"},
        {16, "/OVRA/V1.0/Smart/Management/Capabilities"},
        {17, "/OVRA/V1.0/Smart/Management/AlarmRelatedDataCapabilities"},
        {18, "/OVRA/V1.0/Smart/Management/SearchByImageCapabilities"},
        {19, "/OVRA/V1.0/Smart/Management/FaceSearchCapabilities"},
        {20, "/OVRA/V1.0/Smart/Management/PersonSearchCapabilities"},
        {21, "/OVRA/V1.0/Smart/Management/VehicleSearchCapabilities"},
        {22, "/OVRA/V1.0/Smart/Management/NonMotorVehicleSearchCapabilities"},
        {23, "/OVRA/V1.0/System/Users/Capabilities"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.udwCode);
        reply("{}");
        std::fill(buffer.begin(), buffer.end(), 0);
        cap(2, c.udwCode, kBig);
        EXPECT_EQ(sent(), std::string("GET ") + c.target);
    }

    // The lists: mode 0 every channel, mode 2 the channel.
    struct ListCase {
        uint32_t udwCode;
        const char *list;
        const char *channel;
    } lists[] = {
        {2, "/OVRA/V1.0/Image/Capabilities?ChannelID=2", "/OVRA/V1.0/Channels/2/Image/Capabilities"},
        {3, "/OVRA/V1.0/Media/Snapshot/Capabilities?ChannelID=2", "/OVRA/V1.0/Channels/2/Media/Snapshot/Capabilities"},
        {4, "/OVRA/V1.0/Media/Video/Capabilities?ChannelID=2", "/OVRA/V1.0/Channels/2/Media/Video/Capabilities"},
        {5, "/OVRA/V1.0/PTZ/Capabilities?ChannelID=2", "/OVRA/V1.0/Channels/2/PTZ/Capabilities"},
        {6, "/OVRA/V1.0/Alarm/Capabilities?ChannelID=2", "/OVRA/V1.0/Channels/2/Alarm/Capabilities"},
    };
    std::vector<uint8_t> entries(20000, 0);
    for (const ListCase &c : lists) {
        SCOPED_TRACE(c.udwCode);
        for (uint32_t udwMode : {0u, 2u}) {
            reply(R"({"Num":0})");
            std::fill(buffer.begin(), buffer.end(), 0);
            putWord(0, 1);
            void *pEntries = entries.data();
            std::memcpy(buffer.data() + sizeof(void *), &pEntries, sizeof(pEntries));  // behind the padded count
            KORVAL_GetDevConfig_V30(lpUserID, 2, udwMode, c.udwCode, kBig, buffer.data());
            EXPECT_EQ(sent(), std::string("GET ") + (udwMode == 0 ? c.list : c.channel));
        }
    }
}

class SysUtc : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        ExportedDeviceTest::SetUp();
    }
};

TEST_F(SysUtc, ReadsTheClockOrLeavesTheResult)
{
    CVudAdaice *pDev = s_pSingleObj->getDeviceByUserID(lpUserID);
    ASSERT_NE(pDev, nullptr);
    reply(R"({"TimeZone":"GMT+00:00","DeviceTime":1709294400,"DateFormat":0,"HourFormat":0})");
    int64_t ddwSeconds = -1;
    EXPECT_EQ(_getSysUtcTime_(*pDev, &ddwSeconds), 0u);
    EXPECT_EQ(ddwSeconds, 1709294400);

    ovra_test::LogCapture log;
    reply("{}", 60001);
    ddwSeconds = 5;
    EXPECT_EQ(_getSysUtcTime_(*pDev, &ddwSeconds), 60001u);
    EXPECT_EQ(ddwSeconds, 5);
    EXPECT_TRUE(log.contains("Get system utc time fail, retcode : 60001, userID : ")) << log.text();
    s_pSingleObj->releaseRef(pDev);
}
