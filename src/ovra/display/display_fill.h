// Replies whose entries go into a caller's array that comes with its count:
// the count holds the array's capacity on entry and the number of entries
// filled afterwards, and a device that delivers more than the array holds
// gets the needed count written back (130) instead of a write past it.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>

#include "base/json_func.h"
#include "src/ovra/request/ovra_json_tables.h"

namespace ns_Velkit {

// The entries a reply's array delivers: its length, cut to the reply's
// count key when that names fewer (no array: none). A reply without the key
// counts udwMissingKey, which is no limit unless the caller gives one.
inline uint32_t zrDeliveredCount(const cJSON *pData, const char *pszNumKey, const cJSON *pArray,
                                 uint32_t udwMissingKey = UINT32_MAX)
{
    uint32_t udwKey = udwMissingKey;
    if (pszNumKey != nullptr) {
        (void)CJsonFunc::GetUIntByKey(pData, pszNumKey, udwKey);
    }
    return std::min(ovraArraySize(pArray), udwKey);
}

// The delivered count into the caller's count field: true when the room
// holds that many, false when the count now names what is needed.
inline bool zrFitCount(uint32_t udwDelivered, uint32_t udwCapacity, uint32_t &udwCount)
{
    udwCount = udwDelivered;
    return udwDelivered <= udwCapacity;
}

// The same, the count field holding the room of the caller's array on entry
// (no array: no room).
inline bool zrTakeCount(uint32_t udwDelivered, uint32_t &udwCount, const void *pEntries)
{
    return zrFitCount(udwDelivered, pEntries == nullptr ? 0 : udwCount, udwCount);
}

}  // namespace ns_Velkit
