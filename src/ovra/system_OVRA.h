// The system area: device information, managed devices, time, upgrade, logs, organisations.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSystem (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CSystemOVRA : public COvraAreaSystem {
public:
};

}  // namespace ns_Velkit
