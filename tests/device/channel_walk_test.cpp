// The channel walks: the record size asked of FindNextDevChn, the end of the
// walk, and the channel detail records with their national-standard ID.
#include <cstring>
#include <string>
#include <vector>

#include "device/device_fixture.h"
#include "common/base/korval_errors.h"

namespace device_test {
namespace {

const char kTwoChannels[] =
    R"({"Total":2,"Offset":0,"Num":2,"VideoDetailInfos":[{"ID":5,"Name":"gate","StreamNum":1,)"
    R"("VMSCommon":{"DevID":2}},{"ID":6,"Name":"yard"}]})";

struct DevChnStep {
    UINT32 size;
    BOOL ok;
    UINT32 error;  // when not ok
    INT32 id;      // when ok
};

struct DevChnCase {
    const char *name;
    std::vector<DevChnStep> steps;
};

class DevChnWalk : public DeviceTest, public ::testing::WithParamInterface<DevChnCase> {};

TEST_P(DevChnWalk, RecordSizeAndEnd)
{
    m_server.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos", devsim::Reply::envelope(0, kTwoChannels));
    LPVOID lpFind = KORVAL_FindDevChnList(user(), 0, 0);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    for (const DevChnStep &step : GetParam().steps) {
        std::vector<char> buffer(step.size + 16, 'x');
        EXPECT_EQ(KORVAL_FindNextDevChn(lpFind, buffer.data(), step.size, 0), step.ok) << step.size;
        if (step.ok) {
            DevChnDetailInfo st;
            std::memcpy(&st, buffer.data(), sizeof(st));
            EXPECT_EQ(st.dwID, step.id);
            EXPECT_EQ(buffer[sizeof(DevChnDetailInfo)], 'x');  // nothing past the record
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), step.error);
        }
    }
    EXPECT_TRUE(KORVAL_FindCloseDevChn(lpFind));
}

const UINT32 kRecord = sizeof(DevChnDetailInfo);

INSTANTIATE_TEST_SUITE_P(
    Cases, DevChnWalk,
    ::testing::Values(DevChnCase{"exact_size", {{kRecord, TRUE, 0, 5}, {kRecord, TRUE, 0, 6}, {kRecord, FALSE, 205, 0}}},
                      // One byte short: refused, and the same record comes with a large enough buffer.
                      DevChnCase{"one_byte_short", {{kRecord - 1, FALSE, 102, 0}, {kRecord + 8, TRUE, 0, 5}}},
                      DevChnCase{"empty_buffer", {{0, FALSE, 102, 0}, {kRecord, TRUE, 0, 5}}}),
    [](const ::testing::TestParamInfo<DevChnCase> &i) { return std::string(i.param.name); });

TEST_F(DeviceTest, DevChnFindRefusals)
{
    ovra_test::LogCapture log;
    EXPECT_EQ(KORVAL_FindDevChnList(user(), 0, 5), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    EXPECT_EQ(KORVAL_FindDevChnList(static_cast<char *>(user()) + 1, 0, 0), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);  // this walk's own code for an unknown user
    EXPECT_TRUE(log.contains("Not find the device userID : "));
}

TEST_F(DeviceTest, DevChnOneByteShortLogsBothSizes)
{
    m_server.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos", devsim::Reply::envelope(0, kTwoChannels));
    LPVOID lpFind = KORVAL_FindDevChnList(user(), 0, 0);
    ASSERT_NE(lpFind, nullptr);
    ovra_test::LogCapture log;
    std::vector<char> buffer(kRecord);
    EXPECT_FALSE(KORVAL_FindNextDevChn(lpFind, buffer.data(), kRecord - 1, 0));
    EXPECT_TRUE(log.contains("Invalid param, out buffer size : [ 1091 ] <  need size [ 1092 ]")) << log.text();
    EXPECT_TRUE(KORVAL_FindCloseDevChn(lpFind));
}

TEST_F(DeviceTest, ChannelDetailRecordsByCondition)
{
    m_server.route("POST", "/OVRA/V1.0/Channels/System/VideoDetailInfos/QueryByCondition",
                   devsim::Reply::envelope(0, R"({"Total":9,"Offset":0,"Num":4,"VideoDetailInfoList":[)"
                                              R"({"ID":3,"Name":"dock","GBID":"3402000001","ScrambleEnable":1,)"
                                              R"("StreamNum":4,"StreamInfoList":[{"StreamIndex":0},{"StreamIndex":1},)"
                                              R"({"StreamIndex":2},{"StreamIndex":3}],)"
                                              R"("VMSCommon":{"DevID":8,"ChlIndex":2,"Permission":3}},)"
                                              R"({"ID":4,"VMSCommon":{}}]})"));
    QueryCondInfo stCond{1, 0, "dock"};
    ChnDetailFindCond stFind{10, 0, 1, &stCond, 1};
    ListQueryResult stResult{};
    LPVOID lpFind = KORVAL_FindDevChnDetailInfoList(user(), &stFind, &stResult);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(stResult.udwTotal, 9u);
    EXPECT_EQ(stResult.udwNum, 4u);  // the device's summary; two records came
    DevChnDetailInfo st{};
    ASSERT_TRUE(KORVAL_FindNextDevChnDetailInfo(lpFind, &st));
    EXPECT_EQ(st.dwID, 3);
    EXPECT_STREQ(st.szGBID, "3402000001");
    EXPECT_EQ(st.udwScrambleEnable, 1u);
    EXPECT_EQ(st.dwStreamNum, 4);
    EXPECT_EQ(st.astStreamInfo[2].udwStreamIndex, 2u);  // three entries at most
    EXPECT_EQ(st.dwDevID, 8);
    EXPECT_EQ(st.udwPermission, 3u);
    ASSERT_TRUE(KORVAL_FindNextDevChnDetailInfo(lpFind, &st));
    EXPECT_EQ(st.dwID, 4);
    EXPECT_FALSE(KORVAL_FindNextDevChnDetailInfo(lpFind, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseDevChnDetailInfo(lpFind));
}

}  // namespace
}  // namespace device_test
