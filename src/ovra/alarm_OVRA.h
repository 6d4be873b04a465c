// The alarm area: capabilities, motion detection, video loss, tamper and temperature detection, alarm levels, linkage actions, alarm plans.
// Operations not declared here answer 203 through the stubs of
// COvraAreaAlarm (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CAlarmOVRA : public COvraAreaAlarm {
public:
};

}  // namespace ns_Velkit
