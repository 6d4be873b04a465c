// CDeviceIOOnvif: the device-IO service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CDeviceIOOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
