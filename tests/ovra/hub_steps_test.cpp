// The hub's own steps: the channel rule, channels taken from records, the
// fallbacks to the unfiled area, the channel-list paths and the display-
// format codes of video walls. The area methods these reach are not built
// here, so their stubs are given test bodies for test-only argument types;
// a test skips once the real area method exists (its own tests cover it).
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

template <>
struct OvraTVWallCfgTraits<WallRec> {
    static uint32_t &formatCode(WallRec &c) { return c.udwFormat; }
    static const char *formatName(const WallRec &c) { return c.szFormat; }
    static uint32_t specCount(const WallRec &c) { return c.udwSpecNum < 4 ? c.udwSpecNum : 4; }
    static uint32_t &specCode(WallRec &c, uint32_t i) { return c.astSpec[i].udwFormat; }
    static const char *specName(const WallRec &c, uint32_t i) { return c.astSpec[i].szFormat; }
};
template <>
struct OvraTVWallListTraits<WallList> {
    using Cfg = WallRec;
    static uint32_t count(const WallList &l) { return static_cast<uint32_t>(l.vecWalls.size()); }
    static WallRec &at(WallList &l, uint32_t i) { return l.vecWalls[i]; }
};

// Test bodies of stubs, for the test's own argument types.
template <>
uint32_t COvraAreaDisplay::getZRCapability<LossProbe *>(LossProbe *&&probe)
{
    probe->udwSeen = 1;
    return 60032;  // a device status code passes back unchanged
}
template <>
uint32_t COvraAreaDisplay::createZRTVWallCfg<WallRec &, uint32_t &>(WallRec &, uint32_t &)
{
    g_journal.vecCalls.push_back("display create");
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaUnfiled::createZRTVWallCfg<WallRec &>(WallRec &)
{
    g_journal.vecCalls.push_back("unfiled create");
    return g_journal.udwUnfiledResult;
}
template <>
uint32_t COvraAreaDisplay::modifyZRTVWallCfg<WallRec &, uint32_t &>(WallRec &, uint32_t &)
{
    g_journal.vecCalls.push_back("display modify");
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaUnfiled::modifyZRTVWallCfg<uint32_t &, WallRec &>(uint32_t &wallID, WallRec &)
{
    g_journal.vecCalls.push_back("unfiled modify " + std::to_string(wallID));
    return g_journal.udwUnfiledResult;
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
template <>
uint32_t COvraAreaDisplay::getZRTVWallCfgList_V30<WallList &>(WallList &)
{
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaDisplay::getZRTVWallCfgList<WallList &>(WallList &)
{
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaUnfiled::getZRTVWallCfgList<WallList &>(WallList &)
{
    g_journal.vecCalls.push_back("unfiled walls");
    return g_journal.udwUnfiledResult;
}
template <>
uint32_t COvraAreaDisplay::getZRTVWallCfg_V30<uint32_t &, WallRec &>(uint32_t &, WallRec &)
{
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaDisplay::getZRTVWallCfg<uint32_t &, WallRec &>(uint32_t &, WallRec &)
{
    return g_journal.udwDisplayResult;
}
template <>
uint32_t COvraAreaUnfiled::getZRTVWallCfg<uint32_t &, WallRec &>(uint32_t &, WallRec &)
{
    g_journal.vecCalls.push_back("unfiled wall");
    return g_journal.udwUnfiledResult;
}

}  // namespace ns_Velkit

using namespace ns_Velkit;

namespace {

// True while the area still answers through its stub.
#define KV_STUBBED(cls, operation)                                                       \
    [] {                                                                                 \
        auto probe = [](auto &area) -> decltype(area.operation(StubProbe{}), true) { return true; }; \
        (void)probe;                                                                     \
        return std::is_invocable_v<decltype(probe), cls &>;                              \
    }()
#define KV_SKIP_UNLESS_STUBBED(cls, operation)                                          \
    if (!KV_STUBBED(cls, operation)) {                                                   \
        GTEST_SKIP() << #cls "::" #operation " is built; its own tests cover it";        \
    }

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

TEST_F(HubSteps, PlainOperationsPassArgumentsAndResultUnchanged)
{
    KV_SKIP_UNLESS_STUBBED(CDisplayOVRA, getZRCapability);
    LossProbe probe;
    EXPECT_EQ(hub->getZRCapability(&probe), 60032u);
    EXPECT_EQ(probe.udwSeen, 1u);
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

TEST_F(HubSteps, FallbacksToTheUnfiledArea)
{
    KV_SKIP_UNLESS_STUBBED(CDisplayOVRA, createZRTVWallCfg);
    WallRec cfg{};
    cfg.udwWallID = 12;
    uint32_t udwOut = 0;
    g_journal.udwDisplayResult = 0;
    EXPECT_EQ(hub->createZRTVWallCfg(cfg, udwOut), 0u);
    EXPECT_EQ(g_journal.vecCalls, (std::vector<std::string>{"display create"}));

    // Any display failure tries the older request once; its result counts, 0 included.
    g_journal = Journal();
    g_journal.udwDisplayResult = 60001;
    g_journal.udwUnfiledResult = 0;
    EXPECT_EQ(hub->createZRTVWallCfg(cfg, udwOut), 0u);
    g_journal.udwUnfiledResult = 33;
    EXPECT_EQ(hub->modifyZRTVWallCfg(cfg, udwOut), 33u);
    EXPECT_EQ(g_journal.vecCalls, (std::vector<std::string>{"display create", "unfiled create", "display modify",
                                                            "unfiled modify 12"}));

    g_journal = Journal();
    WallList scenes;
    uint32_t udwWall = 1;
    g_journal.udwDisplayResult = 11;
    EXPECT_EQ(hub->getZRSceneCfgList(udwWall, scenes), 11u);
    g_journal.udwDisplayResult = 5;
    g_journal.udwUnfiledResult = 0;
    EXPECT_EQ(hub->getZRSceneCfgList(udwWall, scenes), 0u);
    EXPECT_EQ(g_journal.vecCalls, (std::vector<std::string>{"display scenes", "display scenes", "unfiled scenes"}));

}


WallRec wall(uint32_t udwCode, const char *pszName, std::vector<const char *> specs)
{
    WallRec w{};
    w.udwFormat = udwCode;
    std::strcpy(w.szFormat, pszName);
    w.udwSpecNum = static_cast<uint32_t>(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        w.astSpec[i].udwFormat = 77;
        std::strcpy(w.astSpec[i].szFormat, specs[i]);
    }
    return w;
}

TEST_F(HubSteps, VideoWallFormatsV30)
{
    KV_SKIP_UNLESS_STUBBED(CDisplayOVRA, getZRTVWallCfgList_V30);
    WallList list;
    list.vecWalls = {wall(0, "1920x1080@60", {"1280x720@25"}), wall(100, "bogus", {"bogus"}),
                     wall(0, "bogus", {"3840x2160@30"})};
    EXPECT_EQ(hub->getZRTVWallCfgList_V30(list), 0u);
    EXPECT_EQ(list.vecWalls[0].udwFormat, 14u);
    EXPECT_EQ(list.vecWalls[0].astSpec[0].udwFormat, 3u);
    EXPECT_EQ(list.vecWalls[1].udwFormat, 100u);            // already unknown: left alone
    EXPECT_EQ(list.vecWalls[1].astSpec[0].udwFormat, 77u);  // specs too
    EXPECT_EQ(list.vecWalls[2].udwFormat, 100u);
    EXPECT_EQ(list.vecWalls[2].astSpec[0].udwFormat, 21u);

    list.vecWalls = {wall(0, "1920x1080@60", {"1920X1080@60", "1280x720@25"})};
    EXPECT_EQ(hub->getZRTVWallCfgList_V30(list), 102u);
    EXPECT_EQ(list.vecWalls[0].astSpec[1].udwFormat, 77u);  // the rest stays unconverted

    g_journal.udwDisplayResult = 11;
    EXPECT_EQ(hub->getZRTVWallCfgList_V30(list), 11u);

    WallRec cfg = wall(0, "bogus", {});
    g_journal.udwDisplayResult = 0;
    EXPECT_EQ(hub->getZRTVWallCfg_V30(1u, cfg), 102u);
    cfg = wall(0, "1024x768@60", {"5760x3240@60"});
    EXPECT_EQ(hub->getZRTVWallCfg_V30(1u, cfg), 0u);
    EXPECT_EQ(cfg.udwFormat, 15u);
    EXPECT_EQ(cfg.astSpec[0].udwFormat, 29u);
}

TEST_F(HubSteps, VideoWallFormatsOlderForms)
{
    KV_SKIP_UNLESS_STUBBED(CDisplayOVRA, getZRTVWallCfgList);
    WallList list;
    list.vecWalls = {wall(0, "bogus", {"bogus", "1920x1080@25"})};
    EXPECT_EQ(hub->getZRTVWallCfgList(list), 0u);  // never stops
    EXPECT_EQ(list.vecWalls[0].udwFormat, 255u);
    EXPECT_EQ(list.vecWalls[0].astSpec[0].udwFormat, 255u);
    EXPECT_EQ(list.vecWalls[0].astSpec[1].udwFormat, 11u);

    g_journal.udwDisplayResult = 11;
    EXPECT_EQ(hub->getZRTVWallCfgList(list), 11u);
    EXPECT_TRUE(g_journal.vecCalls.empty());
    g_journal.udwDisplayResult = 4;
    g_journal.udwUnfiledResult = 0;
    EXPECT_EQ(hub->getZRTVWallCfgList(list), 0u);
    EXPECT_EQ(g_journal.vecCalls, (std::vector<std::string>{"unfiled walls"}));

    g_journal = Journal();
    WallRec cfg = wall(0, "bogus", {"1280x720@60"});
    uint32_t udwID = 3;
    EXPECT_EQ(hub->getZRTVWallCfg(udwID, cfg), 0u);
    EXPECT_EQ(cfg.udwFormat, 100u);  // unknown wall format, the call goes on
    EXPECT_EQ(cfg.astSpec[0].udwFormat, 6u);
    cfg = wall(0, "1280x720@60", {"bogus"});
    EXPECT_EQ(hub->getZRTVWallCfg(udwID, cfg), 102u);
    g_journal.udwDisplayResult = 9;
    g_journal.udwUnfiledResult = 42;
    EXPECT_EQ(hub->getZRTVWallCfg(udwID, cfg), 42u);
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
