// The route table of the Ovra device class as data: one row per operation
// the interface declares, in declaration order.
#pragma once

#include <cstdint>

namespace ns_Velkit {

enum class OvraRouteKind { FWD, FWDARGS, MGR, SELECT, CALL, STUB203, STUB0, NOTHING, FIELD, ACCESSOR, OWN, PENDING };

struct OvraRouteRow {
    const char *pszOperation;
    OvraRouteKind enKind;
    const char *pszArea;    // "_" where none; for PENDING the kind the line becomes
    const char *pszTarget;  // the hub operation or the device's own one; "_" where none
};

const OvraRouteRow *ovraRouteTable(uint32_t &udwCount);

}  // namespace ns_Velkit
