// CImagingOnvif: the imaging service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CImagingOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
