// The security area: login, keep-alive, users, roles, RSA key.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSecurity (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CSecurityOVRA : public COvraAreaSecurity {
public:
};

}  // namespace ns_Velkit
