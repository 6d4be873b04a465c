// The list walks: what a Find answers for a device reply, and what the
// FindNext calls that follow answer, one row per case.
#include <cstring>
#include <string>
#include <vector>

#include "device/device_fixture.h"
#include "common/base/korval_errors.h"

namespace device_test {
namespace {

enum class Walk { DevList, DevListV30, Discover, ChlBasic };

struct WalkCase {
    const char *name;
    Walk walk;
    const char *replyData;
    UINT32 findError;            // 0: the Find succeeds
    std::vector<int> ids;        // the records FindNext hands out, in order
    UINT32 endError;             // the last error once the list is drained
};

LPVOID findFor(Walk walk, LPVOID lpUserID)
{
    switch (walk) {
    case Walk::DevList:
    case Walk::DevListV30:
        return KORVAL_FindDevList(lpUserID, 255);
    case Walk::Discover: {
        DiscoverFindCond stCond{1, 1};
        return KORVAL_FindDiscoverDeviceInfoList(lpUserID, &stCond);
    }
    case Walk::ChlBasic:
        return KORVAL_FindDevChlBasicInfoList(lpUserID);
    }
    return nullptr;
}

// FindNext of the walk: TRUE with the record's ID.
BOOL nextFor(Walk walk, LPVOID lpFind, int *piID)
{
    switch (walk) {
    case Walk::DevList: {
        DevBasicInfo st{};
        BOOL b = KORVAL_FindNextDevInfo(lpFind, &st);
        *piID = st.dwID;
        return b;
    }
    case Walk::DevListV30: {
        DevBasicInfoV30 st{};
        BOOL b = KORVAL_FindNextDevInfoV30(lpFind, &st);
        *piID = st.stBasicInfo.dwID;
        return b;
    }
    case Walk::Discover: {
        DiscoverDeviceInfo st{};
        BOOL b = KORVAL_FindNextDiscoverDeviceInfo(lpFind, &st);
        *piID = static_cast<int>(st.udwPort);
        return b;
    }
    case Walk::ChlBasic: {
        DevChlBasicInfo st{};
        BOOL b = KORVAL_FindNextDevChlBasicInfo(lpFind, &st);
        *piID = static_cast<int>(st.udwID);
        return b;
    }
    }
    return FALSE;
}

BOOL closeFor(Walk walk, LPVOID lpFind)
{
    switch (walk) {
    case Walk::DevList:
    case Walk::DevListV30:
        return KORVAL_FindCloseDevInfo(lpFind);
    case Walk::Discover:
        return KORVAL_FindCloseDiscoverDeviceInfoList(lpFind);
    case Walk::ChlBasic:
        return KORVAL_FindCloseDevChlBasicInfo(lpFind);
    }
    return FALSE;
}

const char *pathFor(Walk walk)
{
    switch (walk) {
    case Walk::Discover:
        return "/OVRA/V1.0/System/DiscoverDevice";
    case Walk::ChlBasic:
        return "/OVRA/V1.0/Channels/System/DeviceInfos";
    default:
        return "/OVRA/V1.0/Devices/System/BasicInfos";
    }
}

const WalkCase kWalkCases[] = {
    {"devlist_two", Walk::DevList, R"({"Num":2,"BasicInfos":[{"ID":7},{"ID":8}]})", 0, {7, 8}, 205},
    {"devlist_count_above_array", Walk::DevList, R"({"Num":3,"BasicInfos":[{"ID":7},{"ID":8}]})", 0, {7, 8}, 205},
    {"devlist_count_below_array", Walk::DevListV30, R"({"Num":1,"BasicInfos":[{"ID":7},{"ID":8}]})", 0, {7}, 205},
    {"devlist_huge_count", Walk::DevList, R"({"Num":2147483647,"BasicInfos":[{"ID":7}]})", 0, {7}, 205},
    {"devlist_empty", Walk::DevList, R"({"Num":0,"BasicInfos":[]})", 205, {}, 0},
    {"devlist_without_list", Walk::DevList, R"({"Num":2})", 204, {}, 0},
    {"discover_count_above_array", Walk::Discover,
     R"({"Num":5,"DeviceInfos":[{"Port":1},{"Port":2},{"Port":3}]})", 0, {1, 2, 3}, 11},
    {"discover_count_zero", Walk::Discover, R"({"Num":0,"DeviceInfos":[{"Port":1}]})", 11, {}, 0},
    {"discover_without_list", Walk::Discover, R"({"Num":1})", 204, {}, 0},
    {"chlbasic_two", Walk::ChlBasic, R"({"DeviceInfos":[{"ID":3},{"ID":4}]})", 0, {3, 4}, 11},
    {"chlbasic_empty", Walk::ChlBasic, R"({"DeviceInfos":[]})", 11, {}, 0},
    {"chlbasic_without_list", Walk::ChlBasic, R"({})", static_cast<UINT32>(-1), {}, 0},
};

class ListWalk : public DeviceTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ListWalk, FindThenDrain)
{
    const WalkCase &c = GetParam();
    m_server.route("GET", pathFor(c.walk), devsim::Reply::envelope(0, c.replyData));
    LPVOID lpFind = findFor(c.walk, user());
    if (c.findError != 0) {
        EXPECT_EQ(lpFind, nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.findError);
        return;
    }
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    std::vector<int> ids;
    int iID = 0;
    while (ids.size() < 8 && nextFor(c.walk, lpFind, &iID)) {
        ids.push_back(iID);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(KORVAL_GetLastError(), c.endError);
    EXPECT_FALSE(nextFor(c.walk, lpFind, &iID));  // still drained
    EXPECT_TRUE(closeFor(c.walk, lpFind));
    EXPECT_FALSE(closeFor(c.walk, lpFind));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListWalk, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase> &i) { return std::string(i.param.name); });

// ---- the managed-device record and its caller buffers

class DevInfoNext : public DeviceTest {
protected:
    LPVOID findOne(const std::string &strEntry)
    {
        m_server.route("GET", "/OVRA/V1.0/Devices/System/BasicInfos",
                       devsim::Reply::envelope(0, R"({"Num":1,"BasicInfos":[)" + strEntry + "]}"));
        LPVOID lpFind = KORVAL_FindDevList(user(), 255);
        EXPECT_NE(lpFind, nullptr) << KORVAL_GetLastError();
        return lpFind;
    }
};

const char kFullEntry[] =
    R"({"ID":21,"Name":"lobby","IPAddress":{"IP":"10.2.0.21","Port":8000},"LoginName":"admin","PIN":"c2VjcmV0",)"
    R"("AccessProtocol":3,"GBInfo":{"GBID":"34020000","TransportMode":1},"Manufacture":"acme",)"
    R"("SmartLockInfo":{"Type":1,"BatteryPercent":80,"SN":"LOCK-1","RoomName":"R101"},)"
    R"("PlayerInfo":{"PlayerID":4,"PlayerName":"screen","Resolution":{"Width":1280,"Height":720}},)"
    R"("ChannelMaxNum":8,"ChannelIndexNum":3,"ChannelIndexList":[1,5,9],"ImageProtocol":2,)"
    R"("PACSInfo":{"ManuTag":2,"Model":7,"NetParam":{"PortEx":9000,"LocalPort":9001,"LocalPortEx":9002}}})";

TEST_F(DevInfoNext, HandsTheBlocksToTheCallersBuffers)
{
    LPVOID lpFind = findOne(kFullEntry);
    ASSERT_NE(lpFind, nullptr);
    SmartLockInfo stLock{};
    PlayerInfo stPlayer{};
    UINT32 audwIndexes[4] = {};
    DevBasicInfo st{};
    st.pstSmartLockInfo = &stLock;
    st.pstPlayerInfo = &stPlayer;
    st.udwChannelIndexNum = 4;
    st.pudwChannelIndexList = audwIndexes;
    ASSERT_TRUE(KORVAL_FindNextDevInfo(lpFind, &st));
    EXPECT_EQ(st.dwID, 21);
    EXPECT_STREQ(st.szIPAddress, "10.2.0.21");
    EXPECT_EQ(st.dwPort, 8000);
    EXPECT_STREQ(st.szGBID, "34020000");
    EXPECT_EQ(st.udwGBTransportMode, 1u);
    EXPECT_STREQ(st.szManufacture, "acme");
    EXPECT_EQ(st.dwImageProtocol, 2);
    EXPECT_EQ(st.pstSmartLockInfo, &stLock);
    EXPECT_EQ(st.pstPlayerInfo, &stPlayer);
    EXPECT_EQ(st.pudwChannelIndexList, audwIndexes);
    EXPECT_EQ(st.udwChannelIndexNum, 4u);  // the caller's capacity stays
    EXPECT_STREQ(stLock.szSN, "LOCK-1");
    EXPECT_EQ(stLock.udwBatteryPercent, 80u);
    EXPECT_EQ(stPlayer.udwWidth, 1280u);
    EXPECT_EQ(audwIndexes[2], 9u);
    EXPECT_EQ(audwIndexes[3], 0u);
    EXPECT_TRUE(KORVAL_FindCloseDevInfo(lpFind));
}

TEST_F(DevInfoNext, NullSmartLockBufferAndSmallIndexCapacity)
{
    LPVOID lpFind = findOne(kFullEntry);
    ASSERT_NE(lpFind, nullptr);
    ovra_test::LogCapture log;
    UINT32 audwIndexes[2] = {77, 77};
    DevBasicInfo st{};
    st.udwChannelIndexNum = 2;  // the device has 3
    st.pudwChannelIndexList = audwIndexes;
    ASSERT_TRUE(KORVAL_FindNextDevInfo(lpFind, &st));
    EXPECT_EQ(audwIndexes[0], 77u);
    EXPECT_EQ(st.udwChannelIndexNum, 2u);
    EXPECT_TRUE(log.contains("fail, find handle : "));
    EXPECT_TRUE(KORVAL_FindCloseDevInfo(lpFind));
}

TEST_F(DevInfoNext, V30KeepsThePointersAndReportsTheIndexCount)
{
    LPVOID lpFind = findOne(kFullEntry);
    ASSERT_NE(lpFind, nullptr);
    DevBasicInfoV30 st{};
    UINT32 audwIndexes[1] = {};
    st.stBasicInfo.udwChannelIndexNum = 1;
    st.stBasicInfo.pudwChannelIndexList = audwIndexes;
    ASSERT_TRUE(KORVAL_FindNextDevInfoV30(lpFind, &st));
    EXPECT_EQ(st.stBasicInfo.pstSmartLockInfo, nullptr);
    EXPECT_EQ(st.stBasicInfo.pstPlayerInfo, nullptr);
    EXPECT_EQ(st.stBasicInfo.pudwChannelIndexList, audwIndexes);
    EXPECT_EQ(st.stBasicInfo.udwChannelIndexNum, 3u);
    EXPECT_EQ(audwIndexes[0], 0u);
    EXPECT_EQ(st.udwManuTag, 2u);
    EXPECT_EQ(st.udwPACSModel, 7u);
    EXPECT_EQ(st.udwLocalPortEx, 9002u);
    EXPECT_TRUE(KORVAL_FindCloseDevInfo(lpFind));
}

TEST_F(DevInfoNext, CloseFreesWhatWasNotTaken)
{
    // Entries that own blocks and are never taken go with the list; the
    // sanitizer build sees a leak otherwise.
    LPVOID lpFind = findOne(kFullEntry);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_TRUE(KORVAL_FindCloseDevInfo(lpFind));
}

TEST_F(DevInfoNext, PasswordsInListRepliesAreNotLogged)
{
    ovra_test::LogCapture log;
    m_server.route("GET", "/OVRA/V1.0/Devices/System/BasicInfos",
                   devsim::Reply::envelope(0, R"({"Num":2,"BasicInfos":[{"ID":1,"PIN":"hunter2-secret"},7]})"));
    LPVOID lpFind = KORVAL_FindDevList(user(), 255);
    ASSERT_NE(lpFind, nullptr);
    DevBasicInfo st{};
    ASSERT_TRUE(KORVAL_FindNextDevInfo(lpFind, &st));
    EXPECT_STREQ(st.szPassword, "hunter2-secret");  // handed to the caller as the device sent it
    EXPECT_TRUE(KORVAL_FindCloseDevInfo(lpFind));
    EXPECT_FALSE(log.contains("hunter2-secret"));
}

TEST_F(DevInfoNext, AHandleOfAnotherFamily)
{
    m_server.route("GET", "/OVRA/V1.0/Channels/System/DeviceInfos",
                   devsim::Reply::envelope(0, R"({"DeviceInfos":[{"ID":3}]})"));
    LPVOID lpFind = KORVAL_FindDevChlBasicInfoList(user());
    ASSERT_NE(lpFind, nullptr);
    DevBasicInfo st{};
    EXPECT_FALSE(KORVAL_FindNextDevInfo(lpFind, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    DiscoverDeviceInfo stFound{};
    EXPECT_FALSE(KORVAL_FindNextDiscoverDeviceInfo(lpFind, &stFound));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrFindHandleAbsentShort);
    EXPECT_TRUE(KORVAL_FindCloseDevChlBasicInfo(lpFind));
}

}  // namespace
}  // namespace device_test
