// Alarm names <-> codes, one at a time and as comma-separated lists, and the
// display-format names of video walls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

namespace {

TEST(AlarmTypes, ConvertToAlarmTypeIsExact)
{
    uint32_t code = 99;
    EXPECT_EQ(COvraManager::convertToAlarmType("MotionAlarmOn", code), 0u);
    EXPECT_EQ(code, 5u);
    code = 99;
    EXPECT_EQ(COvraManager::convertToAlarmType("motionalarmon", code), 11u);
    EXPECT_EQ(COvraManager::convertToAlarmType(nullptr, code), 11u);
    EXPECT_EQ(code, 99u);
}

TEST(AlarmTypes, NamesToCodes)
{
    EXPECT_EQ(COvraManager::getAlarmTypeByName("DiskOffline"), 605u);
    EXPECT_EQ(COvraManager::getAlarmTypeByName("SmokingAlarm"), 1428u);
    EXPECT_EQ(COvraManager::getAlarmTypeByName("NoSuchAlarm"), 65535u);
    EXPECT_EQ(COvraManager::getAlarmSubTypeByName("TamperAlarm"), 100281u);
    EXPECT_EQ(COvraManager::getAlarmSubTypeByName("tamperalarm"), 65535u);
}

TEST(AlarmTypes, CodeTextsToNames)
{
    std::string name = "kept";
    EXPECT_EQ(COvraManager::getAlarmTypeNameByText("1003", name), 0u);
    EXPECT_EQ(name, "LineDetectorCrossed");
    // atoi reading: leading blanks, sign, digits up to the first other character.
    EXPECT_EQ(COvraManager::getAlarmTypeNameByText("  605xyz", name), 0u);
    EXPECT_EQ(name, "DiskOffline");
    // Not a number reads as 0: no alarm type 0, but sub-type 0 exists.
    name = "kept";
    EXPECT_EQ(COvraManager::getAlarmTypeNameByText("abc", name), 65535u);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(COvraManager::getAlarmSubTypeNameByText("abc", name), 0u);
    EXPECT_EQ(name, "AlarmSubTypeNotConfigured");
    EXPECT_EQ(COvraManager::getAlarmSubTypeName(210010, name), 0u);
    EXPECT_EQ(name, "CustomAlarmSubType10");
    name = "kept";
    EXPECT_EQ(COvraManager::getAlarmSubTypeName(7, name), 65535u);
    EXPECT_EQ(COvraManager::getAlarmTypeName(0, name), 65535u);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(COvraManager::getAlarmTypeName(1428, name), 0u);
    EXPECT_EQ(name, "SmokingAlarm");
}

struct ListCase {
    const char *list;
    bool sub;
    uint32_t result;
    const char *names;
};

const ListCase kListCases[] = {
    {"1", false, 0, "MotionAlarmOn"},
    {"1,2", false, 0, "MotionAlarmOn,MotionAlarmOff"},
    {",1,,2,", false, 0, "MotionAlarmOn,MotionAlarmOff"},
    {",,1", false, 0, "MotionAlarmOn"},
    {"", false, 101, ""},
    {",,,", false, 101, ""},
    {"", true, 101, ""},
    {",", true, 101, ""},
    {"0,100200", true, 0, "AlarmSubTypeNotConfigured,PointAlarm"},
    // A code without a name contributes nothing rather than an empty item.
    {"1,424242,2", false, 0, "MotionAlarmOn,MotionAlarmOff"},
    {"424242", false, 0, ""},
};

TEST(AlarmTypes, ListConversions)
{
    for (const ListCase &c : kListCases) {
        SCOPED_TRACE(c.list);
        std::string out;
        char buf[64];
        std::strcpy(buf, c.list);
        uint32_t r = c.sub ? COvraManager::getAlarmSubDescribes(buf, out) : COvraManager::getAlarmDescribes(buf, out);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(out, c.names);
        EXPECT_STREQ(buf, c.list);  // the caller's list stays whole
    }
}

TEST(AlarmTypes, ListsAppendAndRefuseNull)
{
    std::string out = "pre:";
    EXPECT_EQ(COvraManager::getAlarmDescribes("605", out), 0u);
    EXPECT_EQ(out, "pre:DiskOffline");
    EXPECT_EQ(COvraManager::getAlarmDescribes(nullptr, out), 101u);
    EXPECT_EQ(COvraManager::getAlarmSubDescribes(nullptr, out), 101u);
    EXPECT_EQ(out, "pre:DiskOffline");
}

TEST(DisplayFormats, NamesAndCodes)
{
    uint32_t code = 0;
    EXPECT_EQ(ZRFormat_atoi("1920x1080@60", code), 1);
    EXPECT_EQ(code, 14u);
    EXPECT_EQ(ZRFormat_atoi("1920X1080@60", code), 0);
    EXPECT_EQ(code, 255u);
    code = 0;
    EXPECT_EQ(ZRFormat_atoi(nullptr, code), 0);
    EXPECT_EQ(code, 255u);

    char name[32];
    std::strcpy(name, "untouched");
    EXPECT_EQ(ZRFormat_itoa(18, name), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(ZRFormat_itoa(29, name), 1);
    EXPECT_STREQ(name, "5760x3240@60");
}

}  // namespace
