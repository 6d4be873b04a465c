// The device maintenance exports against the simulated device: the request
// each sends, the record it fills and the last error it leaves.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "support/exported_device.h"
#include "common/bp/http.h"
#include "common/bp/mem_management.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/system/system_OVRA.h"

using namespace ns_Velkit;

namespace {

class Maintenance : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        // Calendar conversions in the host's zone: fixed to UTC here.
        setenv("TZ", "UTC", 1);
        tzset();
        ExportedDeviceTest::SetUp();
    }
};

struct Golden {
    const char *name;
    std::function<BOOL(void *lpUserID)> call;
    const char *replyData;
    const char *request;
    BOOL result;
    uint32_t lastError;
    int status = 0;
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

SystemTimeInfo timeRecord(uint32_t udwZone)
{
    SystemTimeInfo st;
    memset(&st, 0, sizeof(st));
    st.udwTimeZone = udwZone;
    st.dwYear = 2024;
    st.dwMonth = 3;
    st.dwDay = 1;
    st.dwHour = 12;
    st.udwDateFormat = 1;
    st.udwHourFormat = 0;
    st.stDSTCfg.udwEnabled = 1;
    st.stDSTCfg.dwBeginMonth = 3;
    st.stDSTCfg.dwBeginWeekNum = 5;
    st.stDSTCfg.dwBeginWeekDay = 0;  // Sunday
    st.stDSTCfg.dwBeginHour = 2;
    st.stDSTCfg.dwEndMonth = 10;
    st.stDSTCfg.dwEndWeekNum = 5;
    st.stDSTCfg.dwEndWeekDay = 6;
    st.stDSTCfg.dwEndHour = 3;
    st.stDSTCfg.dwDSTBias = 60;
    return st;
}

const Golden kGolden[] = {
    {"Reboot", [](void *u) { return KORVAL_Reboot(u); }, "{}", "PUT /OVRA/V1.0/System/Reboot", TRUE, 0},
    {"RebootRefused", [](void *u) { return KORVAL_Reboot(u); }, "{}", "PUT /OVRA/V1.0/System/Reboot", FALSE, 60001,
     60001},
    {"Restore", [](void *u) { return KORVAL_RestoreConfig(u); }, "{}",
     R"(PUT /OVRA/V1.0/System/FactoryReset {"Mode":0})", TRUE, 0},
    {"RestoreV30", [](void *u) { return KORVAL_RestoreConfig_V30(u, 1); }, "{}",
     R"(PUT /OVRA/V1.0/System/FactoryReset {"Mode":1})", TRUE, 0},
    {"Telnet", [](void *u) { return KORVAL_EnableTelnet(u, 1); }, "{}",
     R"(PUT /OVRA/V1.0/Network/Telnet {"Enabled":1})", TRUE, 0},
    {"DeviceNameNotOnOvra", [](void *u) { return KORVAL_ModifyDeviceName(u, "gate"); }, "{}", "", FALSE, 203},
    {"NatNotOnOvra",
     [](void *u) {
         NatState st{};
         return KORVAL_GetUpnpNatState(u, &st);
     },
     "{}", "", FALSE, 203},
    {"NullRecord", [](void *u) { return KORVAL_StopManualRecord(u, nullptr); }, "{}", "", FALSE, 102},
    {"NullUserFirst", [](void *) { return KORVAL_GetVideoDayNums(nullptr, 1, nullptr); }, "{}", "", FALSE, 102},
    {"UnknownUser", [](void *) { return KORVAL_Reboot(reinterpret_cast<void *>(0x10)); }, "{}", "", FALSE, 101200},
    {"SetTimeThenDST",
     [](void *u) {
         SystemTimeInfo st = timeRecord(23);
         return KORVAL_SetSystemTimeCfg(u, &st);
     },
     "{}",
     R"(PUT /OVRA/V1.0/System/Time {"TimeZone":"GMT+05:45","DeviceTime":1709294400,"DateFormat":1,"HourFormat":0}; )"
     R"(PUT /OVRA/V1.0/System/Time/DST {"Enabled":1,"BeginTime":{"Month":3,"WeekNum":5,"WeekDay":7,"Hour":2},)"
     R"("EndTime":{"Month":10,"WeekNum":5,"WeekDay":6,"Hour":3},"DSTBias":60})",
     TRUE, 0},
    {"SetTimeUnknownZone",
     [](void *u) {
         SystemTimeInfo st = timeRecord(40);
         return KORVAL_SetSystemTimeCfg(u, &st);
     },
     "{}",
     R"(PUT /OVRA/V1.0/System/Time {"TimeZone":"","DeviceTime":1709294400,"DateFormat":1,"HourFormat":0}; )"
     R"(PUT /OVRA/V1.0/System/Time/DST {"Enabled":1,"BeginTime":{"Month":3,"WeekNum":5,"WeekDay":7,"Hour":2},)"
     R"("EndTime":{"Month":10,"WeekNum":5,"WeekDay":6,"Hour":3},"DSTBias":60})",
     TRUE, 0},
    // The clock exports keep the earlier last error on a device failure.
    {"SetTimeRefusedKeepsLastError",
     [](void *u) {
         SystemTimeInfo st = timeRecord(0);
         return KORVAL_SetSystemTimeCfg(u, &st);
     },
     "{}",
     R"(PUT /OVRA/V1.0/System/Time {"TimeZone":"GMT-12:00","DeviceTime":1709294400,"DateFormat":1,"HourFormat":0})",
     FALSE, 77, 60001},
};

class MaintenanceGolden : public Maintenance, public ::testing::WithParamInterface<Golden> {};

}  // namespace

TEST_P(MaintenanceGolden, RequestAndLastError)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID), g.result);
    EXPECT_EQ(sent(), g.request);
    if (!g.result) {
        EXPECT_EQ(s_pSingleObj->getLastError(), g.lastError);
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, MaintenanceGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

TEST_F(Maintenance, SystemTimeReadThroughTheZoneTable)
{
    struct Case {
        const char *data;
        uint32_t zone;  // the record held 5 before
        int32_t year, month, day, hour;
    };
    const Case kCases[] = {
        {R"({"TimeZone":"GMT+05:45","DeviceTime":1709294400,"DateFormat":2,"HourFormat":1})", 23, 2024, 3, 1, 12},
        {R"({"TimeZone":"gmt+05:45","DeviceTime":1709294400})", 5, 2024, 3, 1, 12},  // case-exact names
        {R"({"TimeZone":"GMT-12:00"})", 0, 1970, 1, 1, 0},                         // no time: the epoch
        {R"({"TimeZone":""})", 5, 1970, 1, 1, 0},                                  // empty rows never match
    };
    for (const Case &c : kCases) {
        reply(c.data);
        SystemTimeInfo st;
        memset(&st, 0, sizeof(st));
        st.udwTimeZone = 5;
        ASSERT_TRUE(KORVAL_GetSystemTimeCfg(lpUserID, &st)) << c.data;
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time");
        EXPECT_EQ(st.udwTimeZone, c.zone) << c.data;
        EXPECT_EQ(st.dwYear, c.year);
        EXPECT_EQ(st.dwMonth, c.month);
        EXPECT_EQ(st.dwDay, c.day);
        EXPECT_EQ(st.dwHour, c.hour);
    }
    // A refused read keeps the earlier last error.
    reply("{}", 60001);
    s_pSingleObj->setLastError(77);
    SystemTimeInfo st{};
    EXPECT_FALSE(KORVAL_GetSystemTimeCfg(lpUserID, &st));
    EXPECT_EQ(s_pSingleObj->getLastError(), 77u);
    // An argument failure is stored as everywhere.
    EXPECT_FALSE(KORVAL_GetSystemTimeCfg(lpUserID, nullptr));
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(Maintenance, ParserResultReachesTheCaller)
{
    // The parser's refusal is the method's result.
    EXPECT_EQ(CSystemOVRA::parseSystemTimeCfg(nullptr, nullptr), 102u);
    cJSON *pData = cJSON_CreateObject();
    EXPECT_EQ(CSystemOVRA::parseSystemTimeCfg(pData, nullptr), 102u);
    cJSON_Delete(pData);
}

TEST_F(Maintenance, DSTWeekdaysAndRequiredNodes)
{
    CNetOVRA &dev = *static_cast<CNetOVRA *>(lpUserID);
    reply(R"({"Enabled":1,"BeginTime":{"Month":3,"WeekNum":5,"WeekDay":7,"Hour":2},)"
          R"("EndTime":{"Month":10,"WeekNum":5,"WeekDay":7,"Hour":3},"DSTBias":30})");
    DSTCfgInfo st{};
    ASSERT_EQ(dev.manager().getDSTCfg(&st), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time/DST");
    EXPECT_EQ(st.dwBeginWeekDay, 0);
    EXPECT_EQ(st.dwEndWeekDay, 0);
    EXPECT_EQ(st.dwDSTBias, 30);
    // Without its end the rule is refused, with the begin already written.
    reply(R"({"Enabled":1,"BeginTime":{"Month":4,"WeekNum":1,"WeekDay":1,"Hour":1}})");
    DSTCfgInfo half{};
    EXPECT_EQ(dev.manager().getDSTCfg(&half), 204u);
    EXPECT_EQ(half.dwBeginMonth, 4);
    EXPECT_EQ(half.dwEndMonth, 0);
}

TEST_F(Maintenance, AreaRequestsAndEncodedCallerText)
{
    COvraManager &hub = static_cast<CNetOVRA *>(lpUserID)->manager();
    EXPECT_EQ(hub.deviceShutdown(), 0u);
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/System/Shutdown");
    EXPECT_EQ(hub.cleanDevConfig(), 0u);
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/System/Private/CleanInformation");

    reply(R"({"Url":"/diag/pack.tgz"})");
    DiagnosisInfoUrl url{};
    EXPECT_EQ(hub.getSysDiagnosisFileUrl(nullptr, &url), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Diagnosis/FileURL");
    EXPECT_STREQ(url.szUrl, "/diag/pack.tgz");
    // A name cannot add a parameter.
    EXPECT_EQ(hub.getSysDiagnosisFileUrl("a b&Begin=1", &url), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Diagnosis/FileURL?FileName=a%20b%26Begin%3D1");

    reply(R"({"Status":2})");
    uint32_t udwStatus = 0;
    EXPECT_EQ(hub.queryPackStatus("/tmp/x?y#z", &udwStatus), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Diagnosis/PackStatus?FilePath=/tmp/x%3Fy%23z");
    EXPECT_EQ(udwStatus, 2u);
}

TEST_F(Maintenance, ChannelClockAndSyncMode)
{
    COvraManager &hub = static_cast<CNetOVRA *>(lpUserID)->manager();
    reply(R"({"TimeZone":"GMT+05:45","DeviceTime":1709294400,"HourFormat":1})");
    SystemTimeInfoV30 st{};
    EXPECT_EQ(hub.getSystemTimeCfgV30(0xFFFFFF, &st), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time");
    EXPECT_EQ(st.udwTimeZone, 23u);
    EXPECT_EQ(st.ddwDeviceTime, 1709294400);
    EXPECT_EQ(st.udwHourFormat, 1u);
    st.udwTimeZone = 40;
    EXPECT_EQ(hub.setSystemTimeCfgV30(2, &st), 0u);
    EXPECT_EQ(sent(),
              R"(PUT /OVRA/V1.0/Channels/2/System/Time {"TimeZone":"","DeviceTime":1709294400,"DateFormat":0,"HourFormat":1})");
    // The parser's refusal is the result.
    EXPECT_EQ(hub.getSystemTimeCfgV30(2, nullptr), 102u);

    reply(R"({"Mode":3})");
    TimeSyncModeCfg mode{};
    EXPECT_EQ(hub.getDeviceTimeSyncmode(&mode), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time/SyncMode");
    EXPECT_EQ(mode.udwMode, 3u);
    EXPECT_EQ(hub.setDeviceTimeSyncmodeV30(5, &mode), 0u);
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Channels/5/System/Time/SyncMode {"Mode":3})");
}

TEST_F(Maintenance, NtpServersBoundedByTheRecord)
{
    COvraManager &hub = static_cast<CNetOVRA *>(lpUserID)->manager();
    std::string strList;
    for (int i = 0; i < 8; ++i) {
        strList += (i ? "," : "") + std::string(R"({"Enabled":1,"Port":123,"IPAddress":")") + std::string(80, 'a') +
                   "\"}";
    }
    reply(R"({"Num":8,"NTPServerInfos":[)" + strList + "]}");
    NTPCfgExInfo *pInfo = KV_NEW(NTPCfgExInfo);
    ASSERT_NE(pInfo, nullptr);
    memset(pInfo, 0, sizeof(*pInfo));
    EXPECT_EQ(hub.getNTPCfgList(pInfo), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time/NTP");
    EXPECT_EQ(pInfo->ddwNum, 8);
    EXPECT_EQ(pInfo->astNTPServerInfo[4].ddwPort, 123);
    EXPECT_EQ(strlen(pInfo->astNTPServerInfo[4].szIPAddress), 63u);  // cut and terminated

    reply("{}");
    pInfo->ddwNum = 7;
    EXPECT_EQ(hub.setNTPCfgListV30(2, pInfo), 0u);
    const std::string strSent = sent();
    EXPECT_EQ(strSent.rfind("PUT /OVRA/V1.0/Channels/2/System/Time/NTP {\"Num\":7,", 0), 0u) << strSent;
    size_t n = 0;
    for (size_t at = strSent.find("\"SynchronizeInterval\""); at != std::string::npos;
         at = strSent.find("\"SynchronizeInterval\"", at + 1)) {
        ++n;
    }
    EXPECT_EQ(n, 5u);
    pInfo->ddwNum = -1;
    EXPECT_EQ(hub.setNTPCfgList(pInfo), 0u);
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/System/Time/NTP {"Num":-1,"NTPServerInfos":[]})");

    reply(R"({"Num":1})");
    EXPECT_EQ(hub.getNTPCfgList(pInfo), 204u);
    KV_DELETE(pInfo);
}
