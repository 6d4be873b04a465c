// CPTZOnvif: the PTZ service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CPTZOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
