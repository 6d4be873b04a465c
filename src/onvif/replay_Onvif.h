// CReplayOnvif: the replay service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CReplayOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
