// The query-list classes of the find families and what their FindNext
// answers; the rows are in query_lists.def.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"
#include "src/core/RecordFileEntry.h"
#include "src/core/acs_records.h"
#include "src/core/alarm_data_tree.h"
#include "src/core/counting_records.h"
#include "src/core/device_records.h"
#include "src/core/ipm_record_tree.h"
#include "src/core/pass_record_tree.h"
#include "src/core/monitor_record_tree.h"
#include "src/core/search_record_tree.h"
#include "src/core/security_records.h"
#include "src/core/vehicle_record_tree.h"
#include "src/core/zr_records.h"
#include "src/core/zr_vled_records.h"

namespace ns_Velkit {

// The FindNext answers of a family's list class.
template <typename List>
struct QueryFamilyOf;

#define KV_QUERY_FAMILY(Class, Rec, notFoundCode, notFoundText, endCode, endText) \
    KV_QUERY_LIST(Class, Rec);                                                    \
    template <>                                                                   \
    struct QueryFamilyOf<Class> {                                                 \
        static constexpr FindFamily kFamily{notFoundCode, notFoundText, endCode, endText}; \
    };
#include "src/core/query_lists.def"
#undef KV_QUERY_FAMILY

}  // namespace ns_Velkit
