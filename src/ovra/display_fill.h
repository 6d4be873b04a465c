// Replies whose entries go into a caller's array that comes with its count:
// the count holds the array's capacity on entry and the number of entries
// filled afterwards, and a device that delivers more than the array holds
// gets the needed count written back (130) instead of a write past it.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "base/json_func.h"
#include "src/ovra/ovra_json_tables.h"

namespace ns_Velkit {

// The entries a reply's array delivers: its length, cut to the reply's
// count key when that names fewer (no array: none).
inline uint32_t zrDeliveredCount(const cJSON *pData, const char *pszNumKey, const cJSON *pArray)
{
    uint32_t udwNum = ovraArraySize(pArray);
    uint32_t udwKey = 0;
    if (pszNumKey != nullptr && CJsonFunc::GetUIntByKey(pData, pszNumKey, udwKey) == 0 && udwKey < udwNum) {
        udwNum = udwKey;
    }
    return udwNum;
}

// The delivered count into the caller's count field: true when the array
// (no array: no room) holds that many, false when the count now names what
// is needed.
inline bool zrTakeCount(uint32_t udwDelivered, uint32_t &udwCount, const void *pEntries)
{
    const uint32_t udwCapacity = pEntries == nullptr ? 0 : udwCount;
    udwCount = udwDelivered;
    return udwDelivered <= udwCapacity;
}

}  // namespace ns_Velkit
