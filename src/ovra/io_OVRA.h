// The alarm input/output and serial area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaIO (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CIOOVRA : public COvraAreaIO {
public:
};

}  // namespace ns_Velkit
