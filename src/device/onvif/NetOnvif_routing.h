// The route table of the ONVIF device class as data: one row per operation
// the interface declares, in declaration order.
#pragma once

#include <cstdint>

namespace ns_Velkit {

enum class OnvifRouteKind { HUB, HUBARGS, MGR, STUB203, FIXED112, FIXED113, NOTHING, FIELD, ACCESSOR, OWN, PENDING };

struct OnvifRouteRow {
    const char *pszOperation;
    OnvifRouteKind enKind;
    const char *pszTarget;  // the hub or manager operation; for PENDING the kind the line becomes; "_" where none
};

const OnvifRouteRow *onvifRouteTable(uint32_t &udwCount);

}  // namespace ns_Velkit
