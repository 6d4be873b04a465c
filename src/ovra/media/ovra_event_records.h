// Records of pushed Ovra event messages as their readers fill them, and
// the release of the lists and pictures a parsed record owns (every pointer
// it frees is cleared; counts stay).
#pragma once

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

// A passenger-flow report, as the application receives it.
using PassengerFlowInfo = ::PassengerFlowStatisticData;

// The head of an alarm-listen record: what the push itself says.
struct AlarmListenHead {
    uint32_t udwAlarmCode;  // 65535 when the type is not known
    int32_t dwAlarmSrcType;
    int64_t ddwTimeStamp;
    int32_t dwAlarmSrcID;
};

// The lists a parser allocated for the record, freed and cleared (a record
// without lists is left as it is).
void freeAlarmLists(OvraAlarmInfo &stInfo);
void freeAlarmLists(AlarmInfoV30 &stInfo);
void freeAlarmLists(OvraFileInfo &stInfo);
void freeAlarmLists(PersonEventInfo &stInfo);
void freeAlarmLists(FaceSnapshotInfo &stInfo);
void freeAlarmLists(VehicleSnapshotInfo &stInfo);
void freeAlarmLists(ParkEventInfo &stInfo);
void freeAlarmLists(PersonVerificationInfo &stInfo);
void freeAlarmLists(ConflagrationAlarmInfo &stInfo);  // holds everything inline
void freeAlarmLists(ConflagrationAlarmInfoV30 &stInfo);
void freeAlarmLists(PeopleCountAlarmInfo &stInfo);
void freeAlarmLists(PicAlarmInfo &stInfo);
void freeAlarmLists(IACAlarmInfo &stInfo);  // holds everything inline
void freeAlarmLists(SmokeAlarmInfo &stInfo);
void freeAlarmLists(TemperatureAlarmInfo &stInfo);
void freeAlarmLists(StructAlarmInfo &stInfo);  // holds everything inline
void freeAlarmLists(StructDataInfo &stInfo);

}  // namespace ns_Velkit
