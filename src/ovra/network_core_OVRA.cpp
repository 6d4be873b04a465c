// Network area: the telnet switch.
#include "src/ovra/network_OVRA.h"

#include "src/ovra/ovra_request.h"

namespace ns_Velkit {

namespace {

struct TelnetSwitch {
    int32_t dwEnabled;
};
constexpr OvraField kTelnet[] = {OVRA_I32(TelnetSwitch, dwEnabled, "Enabled")};

}  // namespace

uint32_t CNetWorkOVRA::enableTelnet(int32_t dwEnable)
{
    const TelnetSwitch st{dwEnable};
    return OVRA_SEND_RECORD(OvraVerb::Put, "/OVRA/V1.0/Network/Telnet", kTelnet, st, false, 0);
}

}  // namespace ns_Velkit
