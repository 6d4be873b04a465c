// The PTZ area: movement, presets, patrols, positions.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPtz (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CPtzOVRA : public COvraAreaPtz {
public:
};

}  // namespace ns_Velkit
