// What queued access-control records own: a permission group its person and
// door arrays, an attendance log its two pictures. Each release leaves the
// record's pointers null and its counts 0.
#pragma once

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

inline void releasePermissionGroup(PermissionGroupInfo &stInfo)
{
    KV_DELETE_ARRAY(stInfo.pstPersonList);
    KV_DELETE_ARRAY(stInfo.pstDoorList);
    stInfo.pstPersonList = nullptr;
    stInfo.pstDoorList = nullptr;
    stInfo.dwPersonNum = 0;
    stInfo.dwDoorNum = 0;
}

inline void releaseImage(ACSPersonImageInfo &stImage)
{
    KV_DELETE_ARRAY(stImage.pucData);
    stImage.pucData = nullptr;
    stImage.udwSize = 0;
}

inline void releaseAttendanceLog(ACSAttendanceLogInfo &stInfo)
{
    releaseImage(stInfo.stPersonImage);
    releaseImage(stInfo.stSnapshotImage);
}

template <>
struct QueryRecordRelease<PermissionGroupInfo> {
    static void release(PermissionGroupInfo &stInfo) { releasePermissionGroup(stInfo); }
};

template <>
struct QueryRecordRelease<ACSAttendanceLogInfo> {
    static void release(ACSAttendanceLogInfo &stInfo) { releaseAttendanceLog(stInfo); }
};

}  // namespace ns_Velkit
