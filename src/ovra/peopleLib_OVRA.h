// The people-library area: libraries, persons, time templates, synchronisation.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPeopleLib (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CPeopleLibOVRA : public COvraAreaPeopleLib {
public:
};

}  // namespace ns_Velkit
