// The people-library area: libraries, persons, time templates, synchronisation,
// and the alarm subscription that makes the device post to the Ovra alarm
// server.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPeopleLib (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CPeopleLibOVRA : public COvraAreaPeopleLib {
public:
    // POST "/OVRA/V1.0/System/Event/Subscription": this host's local address
    // and the Ovra alarm server's port, 600 seconds, the info's type, picture
    // push mode and library condition. With a reply record the reply's ID
    // is required.
    uint32_t subscibeOvraAlarm(const OvraSubscribeInfo &stSubInfo, OvraSubscribeSuccInfo *pstSubSuccInfo);
    // PUT "/OVRA/V1.0/System/Event/Subscription/%u" {"Duration": 600}.
    uint32_t reNewOvraAlarm(uint32_t udwSubscribeID);
    // DELETE "/OVRA/V1.0/System/Event/Subscription/%u".
    uint32_t unSubscribeOvraAlarm(uint32_t udwSubscribeID);
};

}  // namespace ns_Velkit
