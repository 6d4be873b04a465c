// The display area: video walls, scenes, windows, sequences, virtual LEDs, LED walls, decoders.
// Operations not declared here answer 203 through the stubs of
// COvraAreaDisplay (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CDisplayOVRA : public COvraAreaDisplay {
public:
};

}  // namespace ns_Velkit
