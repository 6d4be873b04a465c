// The storage area: disks, RAID, quotas, record schedules.
// Operations not declared here answer 203 through the stubs of
// COvraAreaStorage (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CStorageOVRA : public COvraAreaStorage {
public:
};

}  // namespace ns_Velkit
