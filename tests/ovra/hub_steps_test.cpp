// The hub's own steps: the channel rule, channels taken from records, the
// fallbacks to the unfiled area and the channel-list paths (the video-wall
// steps are tested with the display area, tests/zr). The area methods
// these reach are not built here, so their stubs are given test bodies for
// test-only argument types; a test skips once the real area method exists
// (its own tests cover it).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "src/ovra/ovra_manager.h"
#include "src/ovra/unfiled_chn_records.h"

namespace {

struct StubProbe {};
struct LossProbe {
    uint32_t udwSeen = 0xFFFFFFFF;
};
struct SpecRec {
    uint32_t udwScreen;
    uint32_t udwFormat;
    char szFormat[32];
};
struct WallRec {
    uint32_t udwWallID;
    uint32_t udwFormat;
    char szFormat[32];
    uint32_t udwSpecNum;
    SpecRec astSpec[4];
};
struct WallList {
    std::vector<WallRec> vecWalls;
};
struct Journal {
    std::vector<std::string> vecCalls;
    uint32_t udwDisplayResult = 0;
    uint32_t udwUnfiledResult = 0;
    uint32_t udwChn = 0;
};
Journal g_journal;

}  // namespace

namespace ns_Velkit {

// Test bodies of stubs, for the test's own argument types.
template <>
uint32_t COvraAreaDisplay::getZRSeqResList<LossProbe *>(LossProbe *&&probe)
{
    probe->udwSeen = 1;
    return 60032;  // a device status code passes back unchanged
}
template <>
uint32_t COvraAreaDisplay::getZRSceneCfgList<uint32_t &, WallList &>(uint32_t &, WallList &)
{
    g_journal.vecCalls.push_back("display scenes");
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaUnfiled::getZRSceneCfgList<uint32_t &, WallList &>(uint32_t &, WallList &)
{
    g_journal.vecCalls.push_back("unfiled scenes");
    return g_journal.udwUnfiledResult;
}

}  // namespace ns_Velkit

using namespace ns_Velkit;

namespace {

// True while the area of Hub still answers through its stub. Dependent on
// Hub, so a test body written for the stub's test-only argument types is
// never compiled once the real area method exists.
template <typename T, typename = void>
struct StubbedSeqResList : std::false_type {};
template <typename T>
struct StubbedSeqResList<T, std::void_t<decltype(std::declval<T &>().getZRSeqResList(StubProbe{}))>>
    : std::true_type {};
template <typename T, typename = void>
struct StubbedSceneCfgList : std::false_type {};
template <typename T>
struct StubbedSceneCfgList<T, std::void_t<decltype(std::declval<T &>().getZRSceneCfgList(StubProbe{}))>>
    : std::true_type {};
#define KV_STUBBED(Hub, area, probe) \
    probe<std::remove_reference_t<decltype(std::declval<Hub &>().ovraArea##area())>>::value
#define KV_SKIP_REASON(area, operation) #area "::" #operation " is built; its own tests cover it"

class HubSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_journal = Journal();
        hub = std::make_unique<COvraManager>();
    }
    void setDevice(uint32_t udwDevType, uint32_t udwVideoChannels)
    {
        DevLoginInfo info;
        info.m_udwDevType = udwDevType;
        hub->setLoginInfo(info);
        hub->setVideoChnNum(udwVideoChannels);
    }
    std::unique_ptr<COvraManager> hub;
};

struct ChannelCase {
    uint32_t udwDevType;
    uint32_t udwVideoChannels;
    uint32_t udwIn;
    uint32_t udwOut;
};

const ChannelCase kChannelCases[] = {
    {1, 0, 1, 0},           {1, 1, 1, 0},   {1, 1, 0, 0},   {1, 1, 0xFFFFFFFF, 0}, {2, 1, 5, 4},
    {3, 0, 2, 1},           {4, 0, 1, 0},   {1, 2, 1, 1},   {1, 16, 3, 3},         {0, 0, 1, 1},
    {101, 0, 1, 1},         {501, 1, 1, 1}, {5, 0, 1, 1},   {103, 0, 0, 0},
    {1, 0xFFFFFFFF, 3, 2},  // a count that reads negative counts as a single channel
};

TEST_F(HubSteps, ChannelRule)
{
    for (const ChannelCase &c : kChannelCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.udwDevType << " channels " << c.udwVideoChannels << " in "
                                        << c.udwIn);
        setDevice(c.udwDevType, c.udwVideoChannels);
        EXPECT_EQ(hub->convertChannelID(c.udwIn), c.udwOut);
    }
}

template <typename Hub>
void plainForward(Hub &hub)
{
    if constexpr (KV_STUBBED(Hub, Display, StubbedSeqResList)) {
        LossProbe probe;
        EXPECT_EQ(hub.getZRSeqResList(&probe), 60032u);
        EXPECT_EQ(probe.udwSeen, 1u);
    } else {
        GTEST_SKIP() << KV_SKIP_REASON(Display, getZRSeqResList);
    }
}

TEST_F(HubSteps, PlainOperationsPassArgumentsAndResultUnchanged)
{
    plainForward(*hub);
}

// The kinds without a path fail before any request. The paths of the other
// kinds are pinned by the channel-list suites with real requests.
TEST_F(HubSteps, ChannelListKindsWithoutAPath)
{
    for (uint32_t udwType : {5u, 9u, 100u}) {
        CDevChnQryList none;
        EXPECT_EQ(hub->getDevChnList(0, udwType, &none), static_cast<uint32_t>(-1));
        EXPECT_EQ(none.m_udwChnType, udwType);
    }
}

template <typename Hub>
void sceneFallback(Hub &hub)
{
    if constexpr (KV_STUBBED(Hub, Display, StubbedSceneCfgList)) {
        WallList scenes;
        uint32_t udwWall = 1;
        g_journal.udwDisplayResult = 11;
        EXPECT_EQ(hub.getZRSceneCfgList(udwWall, scenes), 11u);
        g_journal.udwDisplayResult = 5;
        g_journal.udwUnfiledResult = 0;
        EXPECT_EQ(hub.getZRSceneCfgList(udwWall, scenes), 0u);
        EXPECT_EQ(g_journal.vecCalls,
                  (std::vector<std::string>{"display scenes", "display scenes", "unfiled scenes"}));
    } else {
        GTEST_SKIP() << KV_SKIP_REASON(Display, getZRSceneCfgList);
    }
}

TEST_F(HubSteps, FallbacksToTheUnfiledArea)
{
    g_journal = Journal();
    sceneFallback(*hub);
}

TEST_F(HubSteps, PictureMemorySize)
{
    EXPECT_EQ(COvraManager::getPicMemSize(), 3145728u);
    COvraManager::setPicMemPreSet(8);
    EXPECT_EQ(COvraManager::getPicMemSize(), 8u * 1048576u);
    COvraManager::setPicMemPreSet(5000);  // would wrap past 32 bits
    EXPECT_EQ(COvraManager::getPicMemSize(), 0xFFFFFFFFu);
    COvraManager::setPicMemPreSet(3);
}

}  // namespace
