#include "src/onvif/search_Onvif.h"

#include "src/core/korval_errors.h"

namespace ns_Velkit {

// Built with the recording search requests.
uint32_t CSearchOnvif::endSearch(const std::string &strSearchToken)
{
    (void)strSearchToken;
    return kErrNotSupported;
}

}  // namespace ns_Velkit
