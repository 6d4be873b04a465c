// The buffers that an alarm's related data owns: object arrays, rule and
// lane blocks, riders, channel lists, pictures and the pass records. The
// readers allocate them with the tracked allocators below; whoever holds the
// record last releases the whole tree with these functions.
#pragma once

#include <cstdint>
#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

// n cleared entries (tracked), or null for n 0, no memory, or no room for
// them in the list the calling thread fills (queryFillTakes: the list is
// then full).
template <typename E>
E *newClearedArray(uint32_t udwNum)
{
    if (udwNum == 0 || !queryFillTakes(uint64_t{udwNum} * sizeof(E))) {
        return nullptr;
    }
    E *p = KV_NEW_ARRAY(E, udwNum);
    if (p != nullptr) {
        std::memset(static_cast<void *>(p), 0, sizeof(E) * udwNum);
    }
    return p;
}

// Picture data: udwSize bytes and a zero byte, cleared (tracked); null as
// for newClearedArray.
uint8_t *newPictureData(uint32_t udwSize);
void freePictureData(uint8_t *&pData);

// Each leaves the record's pointers null and its counts 0.
void releaseImageList(AlarmImageInfo *&pstList, uint32_t &udwNum);
void releaseStructDataInfo(StructDataInfo &stInfo);
// One structured object's rule, riders and lane; a file's picture data.
void releaseFaceObject(SingleFaceInfo &stFace);
void releasePersonObject(SinglePersonInfo &stPerson);
void releaseNonMotorObject(SingleNonMotorVehInfo &stVeh);
void releaseVehicleObject(SingleVehInfo &stVeh);
void releaseFileData(OvraFileInfo &stFile);
void releaseConflagrationInfo(ConflagrationInfo &stInfo);
void releaseSmokingInfo(SmokingInfo &stInfo);
void releaseTemperatureInfo(TemperatureInfo &stInfo);
// What a pass record points to, not the record itself.
void releasePersonInfo(OvraPersonInfo &stInfo);
void releaseFacePassRecord(FacePassRecordInfo &stInfo);
void releaseVehPassRecord(VehPassRecordInfo &stInfo);
// The whole tree, the two pass records included.
void releaseAlarmRelatedData(AlarmRelatedData &stData);

// A queued library person owns its three arrays and its pictures.
template <>
struct QueryRecordRelease<OvraPersonInfo> {
    static void release(OvraPersonInfo &stInfo) { releasePersonInfo(stInfo); }
};

// A queued pass record of a gate and a queued structured object own their
// nested arrays and pictures.
void freeAlarmLists(PersonVerificationInfo &stInfo);
void freeAlarmLists(StructDataInfo &stInfo);
template <>
struct QueryRecordRelease<PersonVerificationInfo> {
    static void release(PersonVerificationInfo &stInfo) { freeAlarmLists(stInfo); }
};
template <>
struct QueryRecordRelease<StructDataInfo> {
    static void release(StructDataInfo &stInfo) { freeAlarmLists(stInfo); }
};

template <>
struct QueryRecordRelease<AlarmRelatedData> {
    static void release(AlarmRelatedData &stData) { releaseAlarmRelatedData(stData); }
};

}  // namespace ns_Velkit
