// Constant code-to-text tables shared by the protocol code, and the first-
// match look-ups over them.
//
// Every getter writes the row count into the caller's variable and returns
// the first row. Users walk from the first row and take the first row that
// matches, so where a key occurs twice the earlier row decides. Texts are
// compared exactly: case-sensitive, whole text.
#pragma once

#include <cstdint>
#include <cstring>

namespace ns_Velkit {

// {code, text}: most tables.
struct CodeTextRow {
    uint32_t udwCode;
    const char *pszText;
};

// {code, char name[32]}: the display-format and record-event tables.
struct CodeNameRow {
    uint32_t udwCode;
    char szName[32];
};

// Two numbers; what each column holds is said at the getter.
struct CodePairRow {
    uint32_t udwFirst;
    uint32_t udwSecond;
};

// {offset in minutes west of UTC, zone number}.
struct OffsetZoneRow {
    int32_t dwOffset;
    uint32_t udwZone;
};

// {zone number, offset in minutes west of UTC, POSIX name}.
struct TimeZoneRow {
    uint32_t udwZone;
    int32_t dwOffset;
    const char *pszPosixName;
};

// {prefix length 1..32, dotted IPv4 mask}.
const CodeTextRow *NetmaskPrefixTable(uint32_t &udwCount);
// Offsets 0 and above / below 0, each paired with its zone as in TimeZoneTable.
const OffsetZoneRow *TimeZoneWestOffsetTable(uint32_t &udwCount);
const OffsetZoneRow *TimeZoneEastOffsetTable(uint32_t &udwCount);
const TimeZoneRow *TimeZoneTable(uint32_t &udwCount);
// {zone, "GMT+08:00"}; the last six rows are empty (zone 0, empty text).
const CodeTextRow *TimeZoneNameTable(uint32_t &udwCount);
// {record-type mask, SDK record type}.
const CodePairRow *recordTypeMaskTable(uint32_t &udwCount);
// {SDK date format, ONVIF date format}.
const CodeTextRow *OsdDateFormatTable(uint32_t &udwCount);
// {12-hour flag, ONVIF time format}.
const CodeTextRow *OsdTimeFormatTable(uint32_t &udwCount);
// {SDK alarm type, alarm-listen name}.
const CodeTextRow *AlarmListenTypeTable(uint32_t &udwCount);
// {display-format code, "1920x1080@60"}.
const CodeNameRow *ZRFormatTable(uint32_t &udwCount);
// {command, URL format taking the channel for %d}.
const CodeTextRow *weekPlanUrlTable(uint32_t &udwCount);
// {command, URL format taking the channel, alarm input or group ID for %d}.
const CodeTextRow *linkageActionUrlTable(uint32_t &udwCount);
// {SDK auxiliary command, ONVIF auxiliary text}.
const CodeTextRow *PtzAuxCommandTable(uint32_t &udwCount);
// {SDK code, SOAP fault text}.
const CodeTextRow *SoapFaultCodeTable(uint32_t &udwCount);
// {disk state, name}.
const CodeTextRow *DiskStateTable(uint32_t &udwCount);
// {record event code, name}.
const CodeNameRow *RecordEventTypeTable(uint32_t &udwCount);
// {SDK alarm type, event topic}.
const CodeTextRow *OnvifTopicAlarmTable(uint32_t &udwCount);
// {event type, record mask}.
const CodePairRow *eventRecordMaskTable(uint32_t &udwCount);
// {index, alarm name of a pushed Ovra alarm}.
const CodeTextRow *OvraAlarmEventTable(uint32_t &udwCount);
// {index of OvraAlarmEventTable, SDK alarm type}.
const CodePairRow *OvraAlarmTypeMapTable(uint32_t &udwCount);
// {alarm-info code 1..52, name}.
const CodeTextRow *AlarmInfoTypeTable(uint32_t &udwCount);
// {alarm type, "Type" value of the alarm snapshot URL}.
const CodeTextRow *alarmSnapshotTypeTable(uint32_t &udwCount);
// {SDK code, cloud library code}.
const CodePairRow *CloudErrorMap(uint32_t &udwCount);
// {SDK code, discovery library code}.
const CodePairRow *DiscoveryErrorMap(uint32_t &udwCount);
// {week-plan event, name}.
const CodeTextRow *weekPlanEventTable(uint32_t &udwCount);
// The alarm and log vocabulary of the exported interface.
const CodeTextRow *AlarmTypeTable(uint32_t &udwCount);
const CodeTextRow *AlarmSubTypeTable(uint32_t &udwCount);
const CodeTextRow *LogTypeTable(uint32_t &udwCount);
const CodeTextRow *LogSubTypeTable(uint32_t &udwCount);

// ---- first-match look-ups ---------------------------------------------------

inline const char *rowText(const CodeTextRow &row) { return row.pszText; }
inline const char *rowText(const CodeNameRow &row) { return row.szName; }

// The text of the first row with the code, or null.
template <typename Row>
const char *tableTextOf(const Row *pRows, uint32_t udwCount, uint32_t udwCode)
{
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].udwCode == udwCode) {
            return rowText(pRows[i]);
        }
    }
    return nullptr;
}

// The code of the first row whose text equals pszText exactly; false (and
// udwCode untouched) when none does or pszText is null.
template <typename Row>
bool tableCodeOf(const Row *pRows, uint32_t udwCount, const char *pszText, uint32_t &udwCode)
{
    if (pszText == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (std::strcmp(rowText(pRows[i]), pszText) == 0) {
            udwCode = pRows[i].udwCode;
            return true;
        }
    }
    return false;
}

// Second column of the first row whose first column is udwFirst.
inline bool tableSecondOf(const CodePairRow *pRows, uint32_t udwCount, uint32_t udwFirst, uint32_t &udwSecond)
{
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].udwFirst == udwFirst) {
            udwSecond = pRows[i].udwSecond;
            return true;
        }
    }
    return false;
}

// First column of the first row whose second column is udwSecond.
inline bool tableFirstOf(const CodePairRow *pRows, uint32_t udwCount, uint32_t udwSecond, uint32_t &udwFirst)
{
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].udwSecond == udwSecond) {
            udwFirst = pRows[i].udwFirst;
            return true;
        }
    }
    return false;
}

// The same look-ups straight on a getter: tableTextOf(AlarmTypeTable, 605).
template <typename Row>
const char *tableTextOf(const Row *(*getter)(uint32_t &), uint32_t udwCode)
{
    uint32_t udwCount = 0;
    const Row *pRows = getter(udwCount);
    return tableTextOf(pRows, udwCount, udwCode);
}

template <typename Row>
bool tableCodeOf(const Row *(*getter)(uint32_t &), const char *pszText, uint32_t &udwCode)
{
    uint32_t udwCount = 0;
    const Row *pRows = getter(udwCount);
    return tableCodeOf(pRows, udwCount, pszText, udwCode);
}

inline bool tableSecondOf(const CodePairRow *(*getter)(uint32_t &), uint32_t udwFirst, uint32_t &udwSecond)
{
    uint32_t udwCount = 0;
    const CodePairRow *pRows = getter(udwCount);
    return tableSecondOf(pRows, udwCount, udwFirst, udwSecond);
}

inline bool tableFirstOf(const CodePairRow *(*getter)(uint32_t &), uint32_t udwSecond, uint32_t &udwFirst)
{
    uint32_t udwCount = 0;
    const CodePairRow *pRows = getter(udwCount);
    return tableFirstOf(pRows, udwCount, udwSecond, udwFirst);
}

}  // namespace ns_Velkit
