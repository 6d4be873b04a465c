// Manual recording, the recorded-day count and the day distribution against
// the simulated device: the request each call sends, what it fills and the
// code it leaves (exports report the last error they store).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/media/media_url_records.h"
#include "support/exported_device.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kCamera = 1;  // a camera numbers its single channel from 0

struct Golden {
    const char *name;
    uint32_t devType;  // 0: as logged in
    const char *replyData;
    int status;
    // 0, or the code: the last error an export stored, the device's result.
    std::function<uint32_t(void *lpUserID)> call;
    uint32_t result;
    const char *request;
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

uint32_t exported(BOOL bOk)
{
    return bOk ? 0u : s_pSingleObj->getLastError();
}

CVudAdaice &device(void *lpUserID)
{
    return *static_cast<CNetOVRA *>(lpUserID);
}

uint32_t manualRecord(void *u, uint32_t udwChn, bool bStart)
{
    ManualRecordCfg st{udwChn, 1};
    return exported(bStart ? KORVAL_StartManualRecord(u, &st) : KORVAL_StopManualRecord(u, &st));
}

uint32_t recordStatus(void *u, uint32_t udwChn, uint32_t udwExpected)
{
    ManualRecordCfg st{udwChn, 0};
    UINT32 udwStatus = 9;
    uint32_t udwRet = exported(KORVAL_GetManualRecordStatus(u, &st, &udwStatus));
    EXPECT_EQ(udwStatus, udwExpected);
    return udwRet;
}

uint32_t dayNums(void *u, uint32_t udwChn, uint32_t udwExpected)
{
    UINT32 udwDays = 5;
    uint32_t udwRet = exported(KORVAL_GetVideoDayNums(u, udwChn, &udwDays));
    EXPECT_EQ(udwDays, udwExpected);
    return udwRet;
}

// Day words hold 0xEE until the device fills them.
uint32_t oneChannelDays(void *u, uint32_t udwChn, uint32_t udwNums, uint32_t udwFilled)
{
    OvraMonthInfo m{2026, 12, 1};
    OvraMonthStatus s;
    std::memset(&s, 0xEE, sizeof(s));
    uint32_t udwRet = device(u).quickSearch(udwChn, &m, &s);
    EXPECT_EQ(s.udwNums, udwNums);
    for (uint32_t d = 0; d < kOvraMonthDays; ++d) {
        EXPECT_EQ(s.audwDayStatus[d] != 0xEEEEEEEEu, d < udwFilled) << "day " << d + 1;
    }
    return udwRet;
}

uint32_t threeChannelDays(void *u)
{
    OvraChannelSet set{};
    set.udwNum = 3;
    set.audwChannels[0] = 1;
    set.audwChannels[1] = 2;
    set.audwChannels[2] = 5;
    OvraMonthInfo m{2026, 2, 0};
    OvraMonthStatus s{};
    uint32_t udwRet = device(u).quickSearchMultiChl(&set, &m, &s);
    EXPECT_EQ(s.udwNums, 2u);
    EXPECT_EQ(s.audwDayStatus[1], 1u);
    return udwRet;
}

const char kDays[] = R"({"Nums":3,"DailyStatuses":[1,0,1]})";
const char kOneChannelPath[] =
    "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/Records/DailyDistribution?Year=2026&Month=12&Position=1";

const Golden kGolden[] = {
    {"StartManualRecord", 0, "{}", 0, [](void *u) { return manualRecord(u, 6, true); }, 0,
     R"(PUT /OVRA/V1.0/Channels/6/Media/Streams/ManualRecord {"Action":1})"},
    {"StopManualRecord", 0, "{}", 0, [](void *u) { return manualRecord(u, 6, false); }, 0,
     R"(PUT /OVRA/V1.0/Channels/6/Media/Streams/ManualRecord {"Action":0})"},
    {"StartManualRecordOnACamera", kCamera, "{}", 0, [](void *u) { return manualRecord(u, 1, true); }, 0,
     R"(PUT /OVRA/V1.0/Channels/0/Media/Streams/ManualRecord {"Action":1})"},
    {"StopManualRecordRefused", 0, "{}", 60001, [](void *u) { return manualRecord(u, 6, false); }, 60001,
     R"(PUT /OVRA/V1.0/Channels/6/Media/Streams/ManualRecord {"Action":0})"},
    {"StartManualRecordNullRecord", 0, "{}", 0,
     [](void *u) { return exported(KORVAL_StartManualRecord(u, nullptr)); }, 102, ""},
    {"ManualRecordStatus", 0, R"({"Status":1})", 0, [](void *u) { return recordStatus(u, 6, 1); }, 0,
     "GET /OVRA/V1.0/Channels/6/Media/Streams/ManualRecord/Status"},
    // The status request takes the channel as given, also on a camera.
    {"ManualRecordStatusOnACamera", kCamera, R"({"Status":"2"})", 0, [](void *u) { return recordStatus(u, 1, 0); },
     0, "GET /OVRA/V1.0/Channels/1/Media/Streams/ManualRecord/Status"},
    {"ManualRecordStatusMissing", 0, R"({"State":1})", 0, [](void *u) { return recordStatus(u, 6, 9); }, 204,
     "GET /OVRA/V1.0/Channels/6/Media/Streams/ManualRecord/Status"},
    {"ManualRecordStatusNullOut", 0, "{}", 0,
     [](void *u) {
         ManualRecordCfg st{6, 0};
         return exported(KORVAL_GetManualRecordStatus(u, &st, nullptr));
     },
     102, ""},
    {"VideoDayNums", 0, R"({"DayNum":17})", 0, [](void *u) { return dayNums(u, 2, 17); }, 0,
     "GET /OVRA/V1.0/Channels/2/Media/Video/Records/DayNum"},
    {"VideoDayNumsOnACamera", kCamera, R"({"DayNum":4})", 0, [](void *u) { return dayNums(u, 2, 4); }, 0,
     "GET /OVRA/V1.0/Channels/1/Media/Video/Records/DayNum"},
    {"VideoDayNumsKeyMissing", 0, R"({"Days":4})", 0, [](void *u) { return dayNums(u, 2, 5); }, 0,
     "GET /OVRA/V1.0/Channels/2/Media/Video/Records/DayNum"},
    {"VideoDayNumsRefused", 0, "{}", 60001, [](void *u) { return dayNums(u, 2, 5); }, 60001,
     "GET /OVRA/V1.0/Channels/2/Media/Video/Records/DayNum"},
    {"DayDistribution", 0, kDays, 0, [](void *u) { return oneChannelDays(u, 2, 3, 3); }, 0, kOneChannelPath},
    {"DayDistributionOnACamera", kCamera, kDays, 0, [](void *u) { return oneChannelDays(u, 3, 3, 3); }, 0,
     kOneChannelPath},
    {"DayDistributionWithoutDays", 0, R"({"Nums":3})", 0, [](void *u) { return oneChannelDays(u, 2, 3, 0); }, 204,
     kOneChannelPath},
    {"DayDistributionRefused", 0, kDays, 60001, [](void *u) { return oneChannelDays(u, 2, 0xEEEEEEEEu, 0); }, 60001,
     kOneChannelPath},
    {"DayDistributionThreeChannels", 0, R"({"Nums":2,"DailyStatuses":[0,1]})", 0, threeChannelDays, 0,
     R"(PUT /OVRA/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution )"
     R"({"ChannelIDs":[1,2,5],"year":2026,"Month":2,"Position":0})"},
    // The channel set goes out as given, also on a camera.
    {"DayDistributionThreeChannelsOnACamera", kCamera, R"({"Nums":2,"DailyStatuses":[0,1]})", 0, threeChannelDays, 0,
     R"(PUT /OVRA/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution )"
     R"({"ChannelIDs":[1,2,5],"year":2026,"Month":2,"Position":0})"},
};

class RecordingGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

}  // namespace

TEST_P(RecordingGolden, RequestRecordAndCode)
{
    const Golden &g = GetParam();
    if (g.devType != 0) {
        ASSERT_TRUE(KORVAL_SetDeviceType(lpUserID, g.devType));
    }
    reply(g.replyData, g.status);
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(g.call(lpUserID), g.result);
    EXPECT_EQ(sent(), g.request);
}

INSTANTIATE_TEST_SUITE_P(Requests, RecordingGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
