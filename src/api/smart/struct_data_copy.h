// Copies of queued structured objects and pictures into a caller's tree:
// the caller's pointers are kept, every count and picture size the caller
// reads afterwards names only what was written into its buffers, and the
// library's own nested blocks (a rule's points) are never handed out.
#pragma once

#include <algorithm>
#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

// A picture into the caller's buffer when both exist and it fits the size
// the caller declared; udwCallerSize becomes the bytes written.
void copyPicture(uint32_t udwSize, const uint8_t *pData, uint32_t &udwCallerSize, uint8_t *pCallerData);
// A file record copied whole over the caller's, keeping the caller's buffer,
// whose capacity is the caller's udwSize.
void copyFile(const OvraFileInfo &stFrom, OvraFileInfo &stTo);

// Entries of a counted array: the first min(count, room) into the caller's
// array; the caller's count becomes the entries written.
template <typename E, typename Copy>
void copyEntries(const E *pFrom, uint32_t udwFrom, E *pTo, uint32_t &udwTo, Copy &&copy)
{
    const uint32_t udwNum = (pFrom != nullptr && pTo != nullptr) ? std::min(udwFrom, udwTo) : 0u;
    for (uint32_t i = 0; i < udwNum; ++i) {
        copy(pFrom[i], pTo[i]);
    }
    udwTo = udwNum;
}

template <typename E>
void copyPlain(const E *pFrom, uint32_t udwFrom, E *pTo, uint32_t &udwTo)
{
    copyEntries(pFrom, udwFrom, pTo, udwTo, [](const E &stFrom, E &stTo) { stTo = stFrom; });
}

// One structured object over the caller's, its rule, lane and riders into
// the caller's records where both sides have one (riders: as many as the
// caller's count holds, the count then naming those written).
void copyFaceObject(const SingleFaceInfo &stFrom, SingleFaceInfo &stTo);
void copyPersonObject(const SinglePersonInfo &stFrom, SinglePersonInfo &stTo);
void copyNonMotorObject(const SingleNonMotorVehInfo &stFrom, SingleNonMotorVehInfo &stTo);
void copyVehicleObject(const SingleVehInfo &stFrom, SingleVehInfo &stTo);
// A structured picture: the entry whole, the caller's buffer kept.
void copyStructImage(const AlarmImageInfo &stFrom, AlarmImageInfo &stTo);
// The five arrays, each cut to the caller's count.
void copyStructData(const StructDataInfo &stFrom, StructDataInfo &stTo);

// A library person over the caller's, keeping its three arrays (each cut to
// the caller's count, which then names the entries written) and its
// pictures' buffers (copyFile).
void copyPersonRecord(const OvraPersonInfo &stFrom, OvraPersonInfo &stTo);

// Whether each queued non-motor vehicle's riders fit the rider capacity of
// the caller's entry of the same index; where they do not, that capacity is
// replaced by the riders needed.
bool ridersFit(const SingleNonMotorVehInfo *pFrom, uint32_t udwNum, SingleNonMotorVehInfo *pTo);

}  // namespace ns_Velkit
