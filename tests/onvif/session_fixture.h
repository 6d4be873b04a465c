// A logged-in ONVIF session against the simulated camera, with the settings
// the camera keeps installed on it.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "onvif_fixture.h"
#include "onvif/onvif_settings.h"
#include "src/device/onvif/NetOnvif.h"

namespace onvif_test {

struct DeviceRelease {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};
using OnvifDevice = std::unique_ptr<CNetOnvif, DeviceRelease>;

class SettingsSessionTest : public CameraTest {
protected:
    void login()
    {
        m_dev.reset(KV_NEW(CNetOnvif));
        DevLoginInfo stRecord = m_login;
        ASSERT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
        m_camera.clearRequests();
    }
    // The float of an attribute of the first element of that local name in
    // the request (NAN when absent).
    static float attribute(const devsim::SoapRequest &req, const std::string &localName, const std::string &attr)
    {
        const std::string strElement = req.element(localName);
        const size_t end = strElement.find('>');
        const std::string strTag = strElement.substr(0, end);
        const size_t pos = strTag.find(" " + attr + "=\"");
        if (strElement.empty() || pos == std::string::npos) {
            return NAN;
        }
        return std::strtof(strTag.c_str() + pos + attr.size() + 3, nullptr);
    }
    static float number(const std::string &strText) { return strText.empty() ? NAN : std::strtof(strText.c_str(), nullptr); }

    devsim::OnvifSettings m_settings{m_camera};
    OnvifDevice m_dev;
};

}  // namespace onvif_test
