// Values a device sends beyond what a record holds. Counts a list record
// keeps as the device sent them: the record is filled up to its room and no
// further, and the count still says how many the device has. Numbers beyond
// a field's range: the field gets the range's nearer end. Each record is a
// heap block of exactly its size (sweep_call.h), so that a write past it is
// caught.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/hostile_fixture.h"
#include "support/temp_dir.h"
#include "sweep/sweep_call.h"
#include "sweep_records.h"

namespace sweep_test {

using korval_test::HostileDeviceTest;

// n entries, entry(i) the JSON text of entry i (from 1).
std::string entries(unsigned n, const std::function<std::string(unsigned)> &entry)
{
    std::string out = "[";
    for (unsigned i = 1; i <= n; ++i) {
        out += (i > 1 ? "," : "") + entry(i);
    }
    return out + "]";
}

std::string named(unsigned i)
{
    return "{\"ID\":" + std::to_string(i) + ",\"Name\":\"n" + std::to_string(i) + "\"}";
}

std::string patrol(unsigned i)
{
    return "{\"ID\":" + std::to_string(i) + ",\"Name\":\"c" + std::to_string(i) + "\",\"Num\":40,\"Actions\":" +
           entries(40, [](unsigned k) { return "{\"ID\":" + std::to_string(k) + ",\"PresetID\":" + std::to_string(k) +
                                               ",\"Duration\":5,\"Para1\":0}"; }) +
           "}";
}

std::string ntpServer(unsigned i)
{
    return "{\"Enabled\":1,\"AddressType\":0,\"IPAddress\":\"10.0.0." + std::to_string(i) +
           "\",\"Port\":" + std::to_string(100 + i) + ",\"SynchronizeInterval\":60}";
}

// One export against a device answering strData: calls it and checks its record.
struct ValueCase {
    const char *pszExport;
    std::string strData;
    std::function<void(sweep::Call &)> call;
};

class DeviceValues : public HostileDeviceTest {
protected:
    template <size_t N>
    void run(const ValueCase (&cases)[N])
    {
        korval_test::TempDir files;
        const sweep::Inputs inputs{files.file("in.bin"), ""};
        for (const ValueCase &c : cases) {
            SCOPED_TRACE(c.pszExport);
            const std::string strData = c.strData;
            device.answer([strData](const devsim::Request &) { return strData; });
            sweep::Call call(lpUserID, inputs);
            c.call(call);
            call.check();
            EXPECT_THAT(call.faults(), ::testing::IsEmpty());
        }
    }
};

TEST_F(DeviceValues, ListsKeepTheDevicesCountAndFillOnlyTheirRoom)
{
    const ValueCase kCases[] = {
        {"KORVAL_GetPTZPresetList_V30", "{\"Nums\":300,\"PresetInfos\":" + entries(300, named) + "}",
         [](sweep::Call &c) {
             PresetListV30 *p = c.record<PresetListV30>("pstPresetList");
             ASSERT_EQ(KORVAL_GetPTZPresetList_V30(c.user(), 1, p), TRUE) << KORVAL_GetLastError();
             EXPECT_EQ(p->udwNum, 300u);
             EXPECT_EQ(p->astPresetInfo[255].dwID, 256);
             EXPECT_STREQ(p->astPresetInfo[255].szName, "n256");
         }},
        {"KORVAL_GetPTZPresetList", "{\"Nums\":300,\"PresetInfos\":" + entries(300, named) + "}",
         [](sweep::Call &c) {
             PresetList *p = c.record<PresetList>("pstPresetList");
             ASSERT_EQ(KORVAL_GetPTZPresetList(c.user(), 1, p), TRUE) << KORVAL_GetLastError();
             EXPECT_EQ(p->udwNum, 300u);
             EXPECT_EQ(p->astPresetInfo[255].udwID, 256u);
             EXPECT_STREQ(p->astPresetInfo[255].szName, "n256");
         }},
        {"KORVAL_PTZGetCruise", "{\"Num\":20,\"PatrolInfos\":" + entries(20, patrol) + "}",
         [](sweep::Call &c) {
             CruiseList *p = c.record<CruiseList>("pstCruiseList");
             ASSERT_EQ(KORVAL_PTZGetCruise(c.user(), 1, p), TRUE) << KORVAL_GetLastError();
             EXPECT_EQ(p->udwNum, 20u);
             EXPECT_EQ(p->astCruiseInfo[15].udwID, 16u);
             EXPECT_EQ(p->astCruiseInfo[15].udwNum, 40u);
             EXPECT_EQ(p->astCruiseInfo[15].astActions[31].udwPresetID, 32u);
         }},
        {"KORVAL_PTZGetTrackCruise_V30", "{\"Num\":20,\"RecordedPatrolInfos\":" + entries(20, named) + "}",
         [](sweep::Call &c) {
             TrackCruiseList *p = c.record<TrackCruiseList>("pstTrackCruiseList");
             ASSERT_EQ(KORVAL_PTZGetTrackCruise_V30(c.user(), 1, p), TRUE) << KORVAL_GetLastError();
             EXPECT_EQ(p->udwNum, 20u);
             EXPECT_EQ(p->astTrackCruiseInfo[15].udwID, 16u);
             EXPECT_STREQ(p->astTrackCruiseInfo[15].szName, "n16");
         }},
        {"KORVAL_GetDevConfig (NTP servers)", "{\"Num\":9,\"NTPServerInfos\":" + entries(9, ntpServer) + "}",
         [](sweep::Call &c) {
             NTPCfgExInfo *p = c.record<NTPCfgExInfo>("lpOutBuffer");
             UINT32 udwReturned = 0;
             ASSERT_EQ(KORVAL_GetDevConfig(c.user(), 1, 112, p, sizeof(*p), &udwReturned), TRUE)
                 << KORVAL_GetLastError();
             EXPECT_EQ(p->ddwNum, 9);
             EXPECT_EQ(p->astNTPServerInfo[4].ddwPort, 105);
             EXPECT_STREQ(p->astNTPServerInfo[4].szIPAddress, "10.0.0.5");
         }},
    };
    run(kCases);
}

// A number no field holds (1e300, -1e300, 1e400 read as infinity) gives the
// nearer end of the field's range, as the library's other readers give it;
// a 32-bit unsigned field takes the low bits of the number's 64-bit value.
TEST_F(DeviceValues, NumbersBeyondAFieldsRangeGiveItsNearerEnd)
{
    const ValueCase kCases[] = {
        {"KORVAL_GetDSTCfgInfo",
         "{\"Enabled\":4294967297,\"BeginTime\":{\"Month\":1e300,\"WeekNum\":1,\"WeekDay\":1,\"Hour\":1},"
         "\"EndTime\":{\"Month\":-1e300,\"WeekNum\":1,\"WeekDay\":1,\"Hour\":1},\"DSTBias\":1e400}",
         [](sweep::Call &c) {
             DSTCfgInfo *p = c.record<DSTCfgInfo>("pstDSTCfgInfo");
             ASSERT_EQ(KORVAL_GetDSTCfgInfo(c.user(), p), TRUE) << KORVAL_GetLastError();
             EXPECT_EQ(p->udwEnabled, 1u);
             EXPECT_EQ(p->dwBeginMonth, INT32_MAX);
             EXPECT_EQ(p->dwEndMonth, INT32_MIN);
             EXPECT_EQ(p->dwDSTBias, INT32_MAX);
         }},
        {"KORVAL_GetDevConfig (NTP servers)",
         "{\"Num\":1e300,\"NTPServerInfos\":[{\"Enabled\":1,\"AddressType\":-1e400,\"Port\":-1e300,"
         "\"SynchronizeInterval\":9.3e18}]}",
         [](sweep::Call &c) {
             NTPCfgExInfo *p = c.record<NTPCfgExInfo>("lpOutBuffer");
             UINT32 udwReturned = 0;
             ASSERT_EQ(KORVAL_GetDevConfig(c.user(), 1, 112, p, sizeof(*p), &udwReturned), TRUE)
                 << KORVAL_GetLastError();
             EXPECT_EQ(p->ddwNum, INT64_MAX);
             EXPECT_EQ(p->astNTPServerInfo[0].ddwAddressType, INT64_MIN);
             EXPECT_EQ(p->astNTPServerInfo[0].ddwPort, INT64_MIN);
             EXPECT_EQ(p->astNTPServerInfo[0].ddwSynchronizeInterval, INT64_MAX);
         }},
        {"KORVAL_GetDevConfig (system time)", "{\"DeviceTime\":1e300,\"DateFormat\":-1}",
         [](sweep::Call &c) {
             SystemTimeInfoV30 *p = c.record<SystemTimeInfoV30>("lpOutBuffer");
             UINT32 udwReturned = 0;
             ASSERT_EQ(KORVAL_GetDevConfig(c.user(), 1, 526, p, sizeof(*p), &udwReturned), TRUE)
                 << KORVAL_GetLastError();
             EXPECT_EQ(p->ddwDeviceTime, INT64_MAX);
             EXPECT_EQ(p->udwDateFormat, UINT32_MAX);
         }},
    };
    run(kCases);
}

}  // namespace sweep_test
