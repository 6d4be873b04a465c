// What a queued vehicle owns (its picture bytes and its owner block, both
// tracked), and how a vehicle reaches the caller's record.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

// Frees the vehicle's picture and owner blocks and leaves them null.
void releaseVehicleMemberInfo(VehicleMemberInfo &stInfo);

// The vehicle into the caller's record, field by field: the caller's
// picture buffer (udwSize its capacity on entry) and owner block receive the
// vehicle's, its pointers and the picture's Type, LastChange and reserved
// bytes stay. 0, with the vehicle's blocks freed; or 130 when the picture
// does not fit or has no buffer: only udwSize changes, to the picture's
// size, and the vehicle keeps its blocks.
uint32_t handOverVehicleMember(VehicleMemberInfo &stFrom, VehicleMemberInfo &stTo);

template <>
struct QueryRecordRelease<VehicleMemberInfo> {
    static void release(VehicleMemberInfo &stInfo) { releaseVehicleMemberInfo(stInfo); }
};

}  // namespace ns_Velkit
