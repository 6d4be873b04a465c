// Row counts, first-match look-ups in both directions and the duplicated
// rows that decide which answer a look-up gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/base/common_utils.h"

using namespace ns_Velkit;

namespace {

template <typename Row>
uint32_t rowCount(const Row *(*getter)(uint32_t &))
{
    uint32_t n = 0;
    EXPECT_NE(getter(n), nullptr);
    return n;
}

TEST(CodeTables, EveryTableHasItsRows)
{
    EXPECT_EQ(rowCount(NetmaskPrefixTable), 32u);
    EXPECT_EQ(rowCount(TimeZoneWestOffsetTable), 16u);
    EXPECT_EQ(rowCount(TimeZoneEastOffsetTable), 24u);
    EXPECT_EQ(rowCount(TimeZoneTable), 40u);
    EXPECT_EQ(rowCount(TimeZoneNameTable), 40u);
    EXPECT_EQ(rowCount(recordTypeMaskTable), 28u);
    EXPECT_EQ(rowCount(OsdDateFormatTable), 8u);
    EXPECT_EQ(rowCount(OsdTimeFormatTable), 4u);
    EXPECT_EQ(rowCount(AlarmListenTypeTable), 22u);
    EXPECT_EQ(rowCount(ZRFormatTable), 24u);
    EXPECT_EQ(rowCount(weekPlanUrlTable), 20u);
    EXPECT_EQ(rowCount(linkageActionUrlTable), 14u);
    EXPECT_EQ(rowCount(PtzAuxCommandTable), 8u);
    EXPECT_EQ(rowCount(SoapFaultCodeTable), 7u);
    EXPECT_EQ(rowCount(DiskStateTable), 7u);
    EXPECT_EQ(rowCount(RecordEventTypeTable), 14u);
    EXPECT_EQ(rowCount(OnvifTopicAlarmTable), 41u);
    EXPECT_EQ(rowCount(eventRecordMaskTable), 13u);
    EXPECT_EQ(rowCount(OvraAlarmEventTable), 87u);
    EXPECT_EQ(rowCount(OvraAlarmTypeMapTable), 72u);
    EXPECT_EQ(rowCount(AlarmInfoTypeTable), 52u);
    EXPECT_EQ(rowCount(alarmSnapshotTypeTable), 29u);
    EXPECT_EQ(rowCount(CloudErrorMap), 46u);
    EXPECT_EQ(rowCount(DiscoveryErrorMap), 4u);
    EXPECT_EQ(rowCount(weekPlanEventTable), 22u);
    EXPECT_EQ(rowCount(AlarmTypeTable), 200u);
    EXPECT_EQ(rowCount(AlarmSubTypeTable), 374u);
    EXPECT_EQ(rowCount(LogTypeTable), 107u);
    EXPECT_EQ(rowCount(LogSubTypeTable), 280u);
}

// One {code, text} row pair per case: text -> code and code -> text, each
// with what the first matching row gives.
struct TextCase {
    const char *name;
    const CodeTextRow *(*getter)(uint32_t &);
    const char *text;
    uint32_t codeOfText;  // expected code for text
    uint32_t code;
    const char *textOfCode;  // expected text for code, null: no row
};

const TextCase kTextCases[] = {
    {"netmask 24", NetmaskPrefixTable, "255.255.255.0", 24, 24, "255.255.255.0"},
    {"netmask 1", NetmaskPrefixTable, "128.0.0.0", 1, 32, "255.255.255.255"},
    {"netmask no row 0", NetmaskPrefixTable, "255.255.255.254", 31, 0, nullptr},
    {"osd time flag pairs", OsdTimeFormatTable, "hh:mm:ss tt", 1, 1, "h:mm:ss tt"},
    {"osd time 24h", OsdTimeFormatTable, "HH:mm:ss", 0, 0, "H:mm:ss"},
    {"osd date with commas", OsdDateFormatTable, "dddd, MMMM dd, yyyy", 5, 7, "dd MMMM, yyyy"},
    {"listen names", AlarmListenTypeTable, "AutoTrackingOff", 1027, 605, "DiskOffline"},
    {"week plan shared url", weekPlanUrlTable, "/OVRA/V1.0/Channels/%d/Smart/ObjTrack/WeekPlan", 289, 288,
     "/OVRA/V1.0/Channels/%d/Smart/ObjTrack/WeekPlan"},
    {"week plan face plural", weekPlanUrlTable, "/OVRA/V1.0/Channels/%d/Smart/FaceDetection/WeekPlans", 303, 302,
     "/OVRA/V1.0/Channels/%d/Smart/FaceDetection/WeekPlans"},
    {"linkage group", linkageActionUrlTable,
     "/OVRA/V1.0/Smart/CrowdDensity/Groups/%d/CrowdDensityMajorAlarm/LinkageActions", 542, 546,
     "/OVRA/V1.0/Smart/CrowdDensity/Groups/%d/CrowdDensityCriticalAlarm/LinkageActions"},
    {"ptz aux sixth row", PtzAuxCommandTable, "Heater|Off", 3074, 3073, "tt:Heater|On"},
    {"soap weak password first", SoapFaultCodeTable, "Remote user with weak password", 11219, 11219,
     "\"http://www.onvif.org/ver10/error\":RemoteUserWithWeakPassword"},
    {"soap unauthorised first", SoapFaultCodeTable, "Sender not Authorized", 11201, 11201,
     "\"http://www.onvif.org/ver10/error\":NotAuthorized"},
    {"disk state", DiskStateTable, "Formating", 2, 6, "Unknown"},
    {"topic motion 1", OnvifTopicAlarmTable, "tns1:VideoSource/MotionAlarm", 1, 1, "tns1:UserAlarm/Motion/AlarmOn"},
    {"topic motion 2", OnvifTopicAlarmTable, "tns1:RuleEngine/CellMotionDetector/Motion", 1, 5,
     "tns1:UserAlarm/MaskImage/AlarmOn"},
    {"ovra event human shape", OvraAlarmEventTable, "HumanShapeDetect", 1421, 260, "CyberAttackAlarm"},
    {"alarm info", AlarmInfoTypeTable, "MotionAlarmOn", 5, 52, "PersonVerificationFailAlarm"},
    {"snapshot type", alarmSnapshotTypeTable, "HumanShapeDetect", 28, 0, "MotionAlarmOn"},
    {"week plan events", weekPlanEventTable, "IntrosionZone", 7, 22, "SDStorage"},
    {"alarm type no row 0", AlarmTypeTable, "DiskOffline", 605, 0, nullptr},
    {"alarm type smoking twice", AlarmTypeTable, "SmokingAlarm", 1428, 1428, "SmokingAlarm"},
    {"alarm type keypad trailing blank", AlarmTypeTable, "Keypad Report Protocol Type (Mainly for Electric Fence) ",
     100390, 100392, "Communication Device Forward Central Command"},
    {"alarm type last", AlarmTypeTable, "DuressCodeAlarm", 1460, 1441, "FumesAlarmBegin"},
    {"sub type 0", AlarmSubTypeTable, "AlarmSubTypeNotConfigured", 0, 210010, "CustomAlarmSubType10"},
    {"sub type tamper twice", AlarmSubTypeTable, "TamperAlarm", 100281, 100563, "TamperAlarm"},
    {"sub type blank row", AlarmSubTypeTable, " ", 100999, 100999, " "},
    {"sub type last", AlarmSubTypeTable, "ZoneCommunicationAlarm", 110120, 100348, "OpenDoorbyPassword"},
    {"log type", LogTypeTable, "PermissionAssignmentOperation", 200, 91, "Login"},
    {"log sub type 398", LogSubTypeTable, "FaceMatchAlarm", 398, 398, "FaceRecognitionMatchlistAlarm"},
    {"log sub type 399", LogSubTypeTable, "FaceNotMatchAlarm", 399, 399, "FaceRecognitionMismatchlistAlarm"},
    {"log sub type tracking twice", LogSubTypeTable, "AutoTrackingOn", 369, 384, "AutoTrackingOn"},
    {"log sub type last", LogSubTypeTable, "PlaybackUnlock", 1027, 257, "AllTypes"},
};

TEST(CodeTables, TextRoundTrips)
{
    for (const TextCase &c : kTextCases) {
        SCOPED_TRACE(c.name);
        uint32_t code = 0xDEADBEEF;
        EXPECT_TRUE(tableCodeOf(c.getter, c.text, code));
        EXPECT_EQ(code, c.codeOfText);
        const char *text = tableTextOf(c.getter, c.code);
        if (c.textOfCode == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.textOfCode);
        }
    }
}

TEST(CodeTables, TextsCompareExactly)
{
    uint32_t code = 77;
    EXPECT_FALSE(tableCodeOf(AlarmTypeTable, "motionalarmon", code));
    EXPECT_FALSE(tableCodeOf(AlarmTypeTable, "MotionAlarmOn ", code));
    EXPECT_FALSE(tableCodeOf(AlarmTypeTable, "MotionAlarm", code));
    EXPECT_FALSE(tableCodeOf(AlarmTypeTable, nullptr, code));
    EXPECT_EQ(code, 77u);
}

struct PairCase {
    const char *name;
    const CodePairRow *(*getter)(uint32_t &);
    bool byFirst;  // look up the first column (else the second)
    uint32_t key;
    bool found;
    uint32_t value;
};

const PairCase kPairCases[] = {
    {"mask 8 twice gives type 1", recordTypeMaskTable, true, 8, true, 1},
    {"type 5 gives mask 8", recordTypeMaskTable, false, 5, true, 8},
    {"mask 64 has no row", recordTypeMaskTable, true, 64, false, 0},
    {"type 24 mask", recordTypeMaskTable, false, 24, true, 3991306175u},
    {"event 255 mask", eventRecordMaskTable, true, 255, true, 4294967295u},
    {"ovra index 260", OvraAlarmTypeMapTable, true, 260, true, 1440},
    {"ovra index 1421 unmapped", OvraAlarmTypeMapTable, true, 1421, false, 0},
    {"cloud 1 first row", CloudErrorMap, false, 1, true, static_cast<uint32_t>(-1)},
    {"cloud 103 first row", CloudErrorMap, false, 103, true, 101200},
    {"cloud 104 first row", CloudErrorMap, false, 104, true, 11202},
    {"cloud 8 could not connect", CloudErrorMap, false, 8, true, 200},
    {"cloud 999 no row", CloudErrorMap, false, 999, false, 0},
    {"discovery 262", DiscoveryErrorMap, false, 262, true, 12800},
    {"discovery 256 is success", DiscoveryErrorMap, false, 256, true, 0},
};

TEST(CodeTables, PairLookUps)
{
    for (const PairCase &c : kPairCases) {
        SCOPED_TRACE(c.name);
        uint32_t value = 0;
        bool found = c.byFirst ? tableSecondOf(c.getter, c.key, value) : tableFirstOf(c.getter, c.key, value);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(CodeTables, OvraAlarmNameToTypeGoesThroughTheIndex)
{
    uint32_t index = 0;
    uint32_t type = 0;
    ASSERT_TRUE(tableCodeOf(OvraAlarmEventTable, "CyberAttackAlarm", index));
    ASSERT_TRUE(tableSecondOf(OvraAlarmTypeMapTable, index, type));
    EXPECT_EQ(type, 1440u);
    ASSERT_TRUE(tableCodeOf(OvraAlarmEventTable, "HumanShapeDetect", index));
    EXPECT_FALSE(tableSecondOf(OvraAlarmTypeMapTable, index, type));
}

TEST(CodeTables, TimeZoneTablesAgree)
{
    uint32_t nZones = 0, nWest = 0, nEast = 0, nNames = 0;
    const TimeZoneRow *zones = TimeZoneTable(nZones);
    const OffsetZoneRow *west = TimeZoneWestOffsetTable(nWest);
    const OffsetZoneRow *east = TimeZoneEastOffsetTable(nEast);
    const CodeTextRow *names = TimeZoneNameTable(nNames);
    // Each offset table is the zone table's pairs of its sign, in its order.
    uint32_t w = 0, e = 0;
    for (uint32_t i = 0; i < nZones; ++i) {
        const OffsetZoneRow *side = zones[i].dwOffset >= 0 ? &west[w++] : &east[e++];
        EXPECT_EQ(side->dwOffset, zones[i].dwOffset);
        EXPECT_EQ(side->udwZone, zones[i].udwZone);
    }
    EXPECT_EQ(w, nWest);
    EXPECT_EQ(e, nEast);
    EXPECT_EQ(west[3].dwOffset, 570);
    EXPECT_STREQ(zones[29].pszPosixName, "CST-8:30");
    for (uint32_t i = 0; i < 34; ++i) {
        EXPECT_EQ(names[i].udwCode, i);
    }
    EXPECT_STREQ(names[27].pszText, "GMT+08:00");
    for (uint32_t i = 34; i < nNames; ++i) {
        EXPECT_EQ(names[i].udwCode, 0u);
        EXPECT_STREQ(names[i].pszText, "");
    }
}

TEST(CodeTables, NameRowsAreTerminatedInside)
{
    uint32_t n = 0;
    const CodeNameRow *rows = RecordEventTypeTable(n);
    EXPECT_STREQ(rows[13].szName, "CareArticle");
    rows = ZRFormatTable(n);
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_LT(std::strlen(rows[i].szName), sizeof(rows[i].szName));
    }
}

}  // namespace
