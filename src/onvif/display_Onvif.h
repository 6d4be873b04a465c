// CDisplayOnvif: the display service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CDisplayOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
