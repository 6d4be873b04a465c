// The POS record search.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPos (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CPosOVRA : public COvraAreaPos {
public:
};

}  // namespace ns_Velkit
