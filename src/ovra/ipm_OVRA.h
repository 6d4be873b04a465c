// The information-publishing area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaIpm (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CIpmOVRA : public COvraAreaIpm {
public:
};

}  // namespace ns_Velkit
