// What a queued pass record owns: its pictures, and for faces also the
// person record and the two attribute blocks. Each release leaves the
// record's pointers null.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"
#include "src/core/alarm_data_tree.h"

namespace ns_Velkit {

void releaseFaceAlarmLog(FaceAlarmLogInfo &stInfo);
void releaseNonVehRecord(NonVehRecordInfo &stInfo);
void releasePersonPassRecord(PersonPassRecordInfo &stInfo);

template <>
struct QueryRecordRelease<FaceAlarmLogInfo> {
    static void release(FaceAlarmLogInfo &stInfo) { releaseFaceAlarmLog(stInfo); }
};

template <>
struct QueryRecordRelease<VehPassRecordInfo> {
    static void release(VehPassRecordInfo &stInfo) { releaseVehPassRecord(stInfo); }
};

template <>
struct QueryRecordRelease<NonVehRecordInfo> {
    static void release(NonVehRecordInfo &stInfo) { releaseNonVehRecord(stInfo); }
};

template <>
struct QueryRecordRelease<PersonPassRecordInfo> {
    static void release(PersonPassRecordInfo &stInfo) { releasePersonPassRecord(stInfo); }
};

// A parking pass record owns its plate picture until FindNext hands it out.
template <>
struct QueryRecordRelease<ParkPassRecordInfo> {
    static void release(ParkPassRecordInfo &stInfo) { freePictureData(stInfo.stPlateImage.pData); }
};

}  // namespace ns_Velkit
