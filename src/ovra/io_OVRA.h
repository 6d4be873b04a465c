// The alarm input/output and serial area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaIO (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CIOOVRA : public COvraAreaIO {
public:
    // Every alarm output with the channel it belongs to and whether it
    // raises an alarm now; 11 when the device lists none.
    uint32_t getOutputSwitchesAlarmStatusList(ManualAlarmStatusList *pstStatusList);
};

}  // namespace ns_Velkit
