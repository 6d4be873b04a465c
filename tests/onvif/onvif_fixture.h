// The simulated camera on the loopback and a device service object pointed
// at it, with the log kept in a fresh directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "onvif/onvif_camera.h"
#include "request/ovra_test_util.h"
#include "src/core/sigleObject.h"
#include "src/onvif/device_Onvif.h"
#include "src/onvif/soap_func.h"

namespace onvif_test {

using namespace ns_Velkit;

// An EnableMOI switch for one test, in a context of its own.
class MoiSwitch {
public:
    MoiSwitch()
    {
        createSingleObject();
        s_pSingleObj->m_bEnableMOI = 1;
    }
    ~MoiSwitch() { destroySingleObject(); }
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_login.m_strDevIP = "127.0.0.1";
        m_login.m_udwPort = m_server.port();
        m_login.m_udwAddrKind = 0;
        m_login.m_strUserName = "admin";
        m_login.m_strPassword = "pw";
        m_device.setLoginInfo(m_login);
        m_device.setUrl(deviceUrl());
    }
    void TearDown() override { soapRevTimeOut().set(5, 60); }

    std::string deviceUrl() const { return m_server.url("/onvif/device_service"); }
    // A service object of the session at the camera's path (none: the
    // device does not offer the service).
    template <typename Service>
    void attach(Service &service, const char *pszPath)
    {
        service.setLoginInfo(m_login);
        service.setUrl(deviceUrl());
        service.setServiceUrl(pszPath != nullptr ? m_server.url(pszPath) : std::string());
    }
    // The log line that holds the text; empty when none.
    std::string logLine(const std::string &strText) const
    {
        const std::string strLog = m_log.text();
        size_t pos = strLog.find(strText);
        if (pos == std::string::npos) {
            return std::string();
        }
        size_t begin = strLog.rfind('\n', pos);
        begin = begin == std::string::npos ? 0 : begin + 1;
        return strLog.substr(begin, strLog.find('\n', pos) - begin);
    }
    size_t count(const std::string &strOperation) const { return m_camera.requests(strOperation).size(); }

    ovra_test::LogCapture m_log;
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    DevLoginInfo m_login;
    CDeviceOnvif m_device;
};

}  // namespace onvif_test
