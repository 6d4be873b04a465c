// CReceiverOnvif: the receiver service of one ONVIF session.
#pragma once

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CReceiverOnvif : public COnvifBase {
};

}  // namespace ns_Velkit
