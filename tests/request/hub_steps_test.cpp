// The hub's own steps: the channel rule, the channel-list kinds without a
// path and the picture memory size. The video-wall steps, with their
// fallbacks to the unfiled area, are tested with the display area against
// the simulated device (tests/zr).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/system/unfiled_chn_records.h"

using namespace ns_Velkit;

namespace {

class HubSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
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
