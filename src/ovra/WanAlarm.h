// The alarm subscription over a long connection, for a client the device
// sees behind address translation: the device pushes its alarms back over
// the connection that subscribed, so the body names no address or port.
// Operations not declared here answer 203 through the stubs of
// COvraAreaWanAlarm (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

// Kinds of long-connection subscription.
constexpr uint32_t kWanSubPermanent = 1;
constexpr uint32_t kWanSubDuration = 2;

class CWanAlarm : public COvraAreaWanAlarm {
public:
    // The long connection itself joins here: its own setLoginInfo (which also
    // points the connection at the device's address and port) hides the one
    // of COvraBase, and the hub calls whichever is declared. Until then the
    // requests travel over the area's ordinary exchange.

    // Kind 1: POST "/OVRA/V1.0/System/Event/Subscription/Permanent" {"Type"};
    // other kinds: POST "/OVRA/V1.0/System/Event/Subscription" {"AddressType",
    // "Duration", "Type", "ImagePushMode" when not 0}. The reply's ID goes to
    // udwSubscribeID (a reply without one fails, nothing written).
    uint32_t subscribeWan(const OvraSubscribeInfo &stSubInfo, uint32_t udwKind, uint32_t &udwSubscribeID);
    // Kind 1: PUT ".../Subscription/Permanent" {"ID"}; other kinds:
    // PUT ".../Subscription/%u" {"Duration": 600}.
    uint32_t reNewWan(uint32_t udwKind, uint32_t udwSubscribeID);
    // Kind 1: DELETE ".../Subscription/Permanent" {"ID"}; other kinds:
    // DELETE ".../Subscription/%u" {}.
    uint32_t unSubscribeWan(uint32_t udwKind, uint32_t udwSubscribeID);
};

}  // namespace ns_Velkit
