// The device class of ONVIF devices. Operations it does not override answer
// the shared stubs of the device interface.
#pragma once

#include "src/core/DeviceSession.h"
#include "src/core/VudAdaice.h"

namespace ns_Velkit {

class CNetOnvif : public CVudAdaice {
public:
    CNetOnvif();
    ~CNetOnvif() override;

    KV_DEVICE_SESSION_OPS(m_session)

protected:
    CDeviceSession m_session;
};

}  // namespace ns_Velkit
