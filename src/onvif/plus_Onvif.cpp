#include "src/onvif/plus_Onvif.h"

#include "src/core/korval_errors.h"

namespace ns_Velkit {

// Built with the plus service's search requests.
uint32_t CPlusOnvif::endRecordingSearch(const std::string &strSearchToken)
{
    (void)strSearchToken;
    return kErrNotSupported;
}

}  // namespace ns_Velkit
