#include "src/onvif/NetOnvif.h"

namespace ns_Velkit {

CNetOnvif::CNetOnvif() = default;
CNetOnvif::~CNetOnvif() = default;

}  // namespace ns_Velkit
