// The device class of devices that speak Ovra. Operations it does not
// override answer the shared stubs of the device interface.
#pragma once

#include "src/core/DeviceSession.h"
#include "src/core/VudAdaice.h"

namespace ns_Velkit {

class CNetOVRA : public CVudAdaice {
public:
    CNetOVRA();
    ~CNetOVRA() override;

    KV_DEVICE_SESSION_OPS(m_session)

protected:
    CDeviceSession m_session;
};

}  // namespace ns_Velkit
