// A key of a caller's record read and written through the hub's own reader
// and writer of that part (fonts, analog-clock scales and hands), so every
// request reads and writes the part alike. The caller's record begins with
// the fields of the hub's record, in the same order.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/base/korval_errors.h"
#include "common/bp/json_text.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

template <typename Pub, typename Own, uint32_t (*Parse)(const cJSON *, Own &),
          uint32_t (*Package)(cJSON *, const Own &)>
struct HubRecord {
    static_assert(std::is_trivially_copyable<Own>::value && sizeof(Own) <= sizeof(Pub), "a prefix of the record");

    // A part the reply lacks leaves the record's as it was.
    static uint32_t read(const cJSON *pObj, const char *pszKey, void *pField, uint32_t)
    {
        const cJSON *pItem = jsonMember(pObj, pszKey);
        if (!cJSON_IsObject(pItem)) {
            return kErrUnspecified;
        }
        Own stOwn;
        std::memcpy(&stOwn, pField, sizeof(stOwn));
        (void)Parse(pItem, stOwn);
        std::memcpy(pField, &stOwn, sizeof(stOwn));
        return 0;
    }
    static uint32_t write(cJSON *pObj, const char *pszKey, const void *pField, uint32_t)
    {
        cJSON *pItem = cJSON_AddObjectToObject(pObj, pszKey);
        if (pItem == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        Own stOwn;
        std::memcpy(&stOwn, pField, sizeof(stOwn));
        return Package(pItem, stOwn);
    }
    static constexpr OvraCustom kHandler{&read, &write};
};

}  // namespace ns_Velkit
