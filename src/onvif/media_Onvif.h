// CMediaOnvif: the media service of one ONVIF session; its own address is
// the media (version 1) service, and it keeps the media2 address beside it.
#pragma once

#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CMediaOnvif : public COnvifBase {
public:
    // Empty when the device offers no media2 service.
    void setMedia2Url(const std::string &strUrl) { m_strMedia2Url = strUrl; }
    const std::string &media2Url() const { return m_strMedia2Url; }

private:
    std::string m_strMedia2Url;
};

}  // namespace ns_Velkit
