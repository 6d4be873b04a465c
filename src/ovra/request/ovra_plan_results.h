// The per-item results of the plan and template batches (PlanResultList).
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

enum class OvraPlanResult : uint8_t {
    Added,    // "ID", "ReqSeq" and "ResultCode" of each item; "Status" read
    Deleted,  // "ID" and "ResultCode"; "Status" read
    Plain,    // "ID" and "ResultCode"; the status word left alone
};

// Reads "Num" (and "Status") and the "Result" entries of a batch reply into
// the caller's list: never more entries than udwCapacity (the list's room on
// entry) or udwSent (the items the request carried), and the count says how
// many were filled. A reply with a count but no "Result" gives count 0
// ("Result is NULL"). Always 0: single items fail in their entries.
uint32_t ovraReadPlanResults(const cJSON *pData, OvraPlanResult enKind, uint32_t udwCapacity, uint32_t udwSent,
                             PlanResultList &stResults);

}  // namespace ns_Velkit
