// CPlusOnvif: the extension service "plus" of one ONVIF session, beside the
// standard services; its address sits next to the media service's.
#pragma once

#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CPlusOnvif : public COnvifBase {
public:
    // Not built yet: 203.
    uint32_t endRecordingSearch(const std::string &strSearchToken);
};

}  // namespace ns_Velkit
