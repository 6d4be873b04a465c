// Log type codes and the names the device uses, both ways, and the code
// lists of the condition query.
#include <gtest/gtest.h>

#include <string>

#include "src/ovra/system/system_OVRA.h"

using namespace ns_Velkit;

namespace {

struct TypeCase {
    bool bSub;
    uint32_t udwCode;
    const char *pszName;  // what the code converts to; null: no row
    uint32_t udwCodeOfName;  // what pszName converts back to
};

const TypeCase kTypes[] = {
    {false, 0, "AllTypes", 0},
    {false, 4, "Notification", 4},
    {false, 91, "Login", 91},
    {false, 100, "OrganizationConfig", 100},
    {false, 200, "PermissionAssignmentOperation", 200},
    {false, 5, nullptr, 0},
    {false, 90, nullptr, 0},
    {false, 201, nullptr, 0},
    {true, 257, "AllTypes", 257},
    {true, 398, "FaceRecognitionMatchlistAlarm", 398},  // the first of two rows with the code
    {true, 399, "FaceRecognitionMismatchlistAlarm", 399},
    {true, 384, "AutoTrackingOn", 369},  // the name stands first at 369
    {true, 385, "AutoTrackingOff", 370},
    {true, 575, "RebuildRAID", 314},
    {true, 519, "EnableAlarmOutput", 518},
    {true, 1029, "PeopleGatheringCleared", 1029},
    {true, 1027, "PlaybackUnlock", 1027},
    {true, 450, "Login", 450},
    {true, 999, nullptr, 0},
    {true, 1000, nullptr, 0},
};

TEST(LogTypes, CodesToNamesAndBack)
{
    for (const TypeCase &c : kTypes) {
        std::string strName = "kept";
        uint32_t udwRet = c.bSub ? CSystemOVRA::convertLogSubTypeToString(c.udwCode, strName)
                                 : CSystemOVRA::convertLogTypeToString(c.udwCode, strName);
        if (c.pszName == nullptr) {
            EXPECT_EQ(udwRet, 102u) << c.udwCode;
            EXPECT_EQ(strName, "kept") << c.udwCode;
            continue;
        }
        EXPECT_EQ(udwRet, 0u) << c.udwCode;
        EXPECT_EQ(strName, c.pszName) << c.udwCode;
        uint32_t udwCode = 12345;
        udwRet = c.bSub ? CSystemOVRA::convertToLogSubType(c.pszName, udwCode)
                        : CSystemOVRA::convertToLogType(c.pszName, udwCode);
        EXPECT_EQ(udwRet, 0u) << c.pszName;
        EXPECT_EQ(udwCode, c.udwCodeOfName) << c.pszName;
    }
}

TEST(LogTypes, NamesNoRowHas)
{
    struct Case {
        bool bSub;
        const char *pszName;
    } const cases[] = {{false, "login"}, {false, ""}, {false, "AllTypes "}, {true, "FaceMatch"}, {true, ""}};
    for (const Case &c : cases) {
        uint32_t udwCode = 12345;
        uint32_t udwRet = c.bSub ? CSystemOVRA::convertToLogSubType(c.pszName, udwCode)
                                 : CSystemOVRA::convertToLogType(c.pszName, udwCode);
        EXPECT_EQ(udwRet, 11u) << c.pszName;
        EXPECT_EQ(udwCode, 12345u) << c.pszName;
    }
    uint32_t udwCode = 0;
    EXPECT_EQ(CSystemOVRA::convertToLogSubType("FaceMatchAlarm", udwCode), 0u);
    EXPECT_EQ(udwCode, 398u);
}

TEST(LogTypes, CodeLists)
{
    struct Case {
        const char *pszCodes;
        uint32_t udwRet;
        const char *pszOut;
    } const cases[] = {
        {"398", 0, "FaceRecognitionMatchlistAlarm"},
        {"398,9999,450", 0, "FaceRecognitionMatchlistAlarm,,Login"},
        {"9999,450", 0, ",Login"},
        {",,450,,1001,", 0, "Login,UserLogin"},
        {"abc", 0, ""},
        {"", 101, ""},
        {",,,", 101, ""},
    };
    for (const Case &c : cases) {
        std::string strOut = "before:";
        EXPECT_EQ(CSystemOVRA::convertLogSubTypeToString(c.pszCodes, strOut), c.udwRet) << c.pszCodes;
        EXPECT_EQ(strOut, std::string("before:") + c.pszOut) << c.pszCodes;
    }
    std::string strOut;
    EXPECT_EQ(CSystemOVRA::convertLogSubTypeToString(static_cast<const char *>(nullptr), strOut), 101u);
}

}  // namespace
