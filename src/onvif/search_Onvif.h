// CSearchOnvif: the recording search service of one ONVIF session.
#pragma once

#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CSearchOnvif : public COnvifBase {
public:
    // Not built yet: 203.
    uint32_t endSearch(const std::string &strSearchToken);
};

}  // namespace ns_Velkit
