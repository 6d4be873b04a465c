// The network area: interfaces, ports, cloud access, WiFi, VPN, DNS, SNMP.
// Operations not declared here answer 203 through the stubs of
// COvraAreaNetWork (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CNetWorkOVRA : public COvraAreaNetWork {
public:
    // PUT "/OVRA/V1.0/Network/Telnet" {"Enabled"}, compact.
    uint32_t enableTelnet(int32_t dwEnable);
};

}  // namespace ns_Velkit
