// The managed-device list: its entries own memory of their own.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"

namespace ns_Velkit {

// Frees the smart-lock record, the player record and the channel-index array
// that a managed-device entry owns, and clears their pointers.
void freeDevInfoBlocks(DevBasicInfo &stInfo);

// Managed devices, one entry per device. Each entry owns its smart-lock and
// player records and its channel-index array until FindNext hands them over;
// entries still held when the list goes, or refused by a full list, are
// freed with it.
template <>
struct QueryRecordRelease<DevBasicInfoV30> {
    static void release(DevBasicInfoV30 &stEntry) { freeDevInfoBlocks(stEntry.stBasicInfo); }
};

class CDevInfoQryList : public CQueryList<DevBasicInfoV30> {
public:
    CDevInfoQryList() = default;
    ~CDevInfoQryList() override = default;
};

template <>
struct QueryFamilyOf<CDevInfoQryList> {
    static constexpr FindFamily kFamily = kFamilyEnd205;
};

}  // namespace ns_Velkit
