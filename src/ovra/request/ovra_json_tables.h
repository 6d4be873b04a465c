// Tables of caller entries to and from JSON arrays of objects, for requests
// whose tables the record-mapping engine does not describe.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

// udwCount entries as objects appended to the array, each filled by
// write(object, entry): 0, or 105 when an object cannot be made.
template <typename Entry, typename Write>
uint32_t ovraAddObjects(cJSON *pArray, const Entry *pEntries, uint32_t udwCount, Write &&write)
{
    if (pArray == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        cJSON *pEntry = cJSON_CreateObject();
        if (pEntry == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddItemToArray(pArray, pEntry);
        write(pEntry, pEntries[i]);
    }
    return 0;
}

// Entries 0 to udwCount - 1 read from the elements of the same index by
// read(element, entry, index); elements that are missing or null are skipped.
template <typename Entry, typename Read>
void ovraReadObjects(const cJSON *pArray, Entry *pEntries, uint32_t udwCount, Read &&read)
{
    CJsonCursor arrayItems(pArray);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const cJSON *pEntry = arrayItems.next();
        if (pEntry != nullptr && !cJSON_IsNull(pEntry)) {
            read(pEntry, pEntries[i], i);
        }
    }
}

// The same with each entry written, or read, through its description.
template <typename Entry, size_t N>
uint32_t ovraAddRecords(cJSON *pArray, const Entry *pEntries, uint32_t udwCount, const OvraField (&fields)[N])
{
    uint32_t udwRet = 0;
    const uint32_t udwAdded = ovraAddObjects(pArray, pEntries, udwCount, [&](cJSON *pEntry, const Entry &e) {
        if (udwRet == 0) {
            udwRet = ovraWriteRecord(pEntry, fields, e);
        }
    });
    return udwAdded != 0 ? udwAdded : udwRet;
}
template <typename Entry, size_t N>
void ovraReadRecords(const cJSON *pArray, Entry *pEntries, uint32_t udwCount, const OvraField (&fields)[N])
{
    ovraReadObjects(pArray, pEntries, udwCount,
                    [&fields](const cJSON *pEntry, Entry &e, uint32_t) { (void)ovraReadRecord(pEntry, fields, e); });
}

inline uint32_t ovraArraySize(const cJSON *pArray)
{
    return cJSON_IsArray(pArray) ? static_cast<uint32_t>(cJSON_GetArraySize(pArray)) : 0;
}

// An array item that carries an unsigned number as a number or as a decimal
// text (a text that is no number gives 0).
inline uint32_t ovraItemU32(const cJSON *pItem)
{
    if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
        return static_cast<uint32_t>(std::strtoul(pItem->valuestring, nullptr, 10));
    }
    return CJsonFunc::GetUIntFromJson(pItem);
}

}  // namespace ns_Velkit
