// A listed virtual LED board owns its clock-style block (a tracked
// ZRClockStyle) until FindNext hands the style over or the list goes.
#pragma once

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

template <>
struct QueryRecordRelease<ZRVirtualLEDInfo> {
    static void release(ZRVirtualLEDInfo &rec)
    {
        if (rec.pstClockStyle != nullptr) {
            KV_DELETE(rec.pstClockStyle);
            rec.pstClockStyle = nullptr;
        }
    }
};

}  // namespace ns_Velkit
