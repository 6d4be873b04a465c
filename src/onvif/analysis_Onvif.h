// CAnalysisOnvif: the analytics service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CAnalysisOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
