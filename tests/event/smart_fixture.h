// What the smart event suites share: how a record shows itself in a test's
// collector, and the list whose freeing a test follows.
#pragma once

#include <string>

#include "KorvalSDK.h"

namespace event_test {

// What a record shows of itself.
inline std::string describe(const PersonVerificationInfo &st) { return "FG " + std::to_string(st.udwSeq); }
// The text tells one delivered record from another by a single field, so records a test wants to
// tell apart need different values in that field.
inline std::string describe(const PersonEventInfo &st) { return "Person " + std::to_string(st.udwID); }
inline std::string describe(const ConflagrationAlarmInfo &st) { return std::string("Fire ") + st.szReference; }
// The V30 fire record keeps its reference inside stHead, whereas the older one above holds it
// directly. The prefix differs too, so a collector shows which of the two arrived.
inline std::string describe(const ConflagrationAlarmInfoV30 &st) { return std::string("FireV30 ") + st.stHead.szReference; }
inline std::string describe(const PicAlarmInfo &st) { return std::string("Pic ") + st.stHead.szReference; }
inline std::string describe(const PeopleCountAlarmInfo &st)
{
    // The three references are joined without a separator, so this stays readable as long as one
    // of the three parts is filled: kind 1 with an area reference of "pc" gives "PeopleCount 1
    // pc".
    return "PeopleCount " + std::to_string(st.udwKind) + " " + st.stAreaRule.szReference + st.stLineRule.szReference +
           st.stCrowdDensity.szReference;
}
inline std::string describe(const IACAlarmInfo &st) { return std::string("IAC ") + st.stCyberAttack.szAttackName; }
inline std::string describe(const SmokeAlarmInfo &st) { return std::string("Smoke ") + st.stHead.szReference; }
inline std::string describe(const TemperatureAlarmInfo &st) { return std::string("Temperature ") + st.stHead.szReference; }
inline std::string describe(const FaceSnapshotInfo &st) { return "Face " + std::to_string(st.udwRecordID); }
inline std::string describe(const VehicleSnapshotInfo &st) { return "Vehicle " + std::to_string(st.udwID); }
inline std::string describe(const ParkEventInfo &st) { return "Park " + std::to_string(st.udwID); }

// Fallback for record types without an overload below, since overload resolution prefers a
// non-template on an equal match. A new record type that owns a list still compiles without its
// own overload, but reports null here.
template <typename Info>
inline const void *ownedList(const Info &)
{
    return nullptr;
}
// The pointer serves as an identity to compare. Ownership stays with the record.
inline const void *ownedList(const PicAlarmInfo &st) { return st.pstImageList; }
inline const void *ownedList(const PersonVerificationInfo &st) { return st.pstFaceInfoList; }
inline const void *ownedList(const SmokeAlarmInfo &st) { return st.stSmoking.pstChannelList; }
inline const void *ownedList(const VehicleSnapshotInfo &st) { return st.pstVehicleInfoList; }
// Only the entrance half is followed, so a parking record with just an exit gives null.
inline const void *ownedList(const ParkEventInfo &st) { return st.pstEnterInfo; }

}  // namespace event_test
