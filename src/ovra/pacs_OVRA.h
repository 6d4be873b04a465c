// The access-control area: persons, cards, doors, permissions, alarm points.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPacs (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CPacsOVRA : public COvraAreaPacs {
public:
};

}  // namespace ns_Velkit
