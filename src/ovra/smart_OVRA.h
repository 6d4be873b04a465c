// The intelligent-analysis area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSmart (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CSmartOVRA : public COvraAreaSmart {
public:
};

}  // namespace ns_Velkit
