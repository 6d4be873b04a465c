// A global context per test, and devices registered the way a login
// registers them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace core_test {

using namespace ns_Velkit;

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(s_pSingleObj, nullptr);
        ASSERT_NE(createSingleObject(), nullptr);
    }
    void TearDown() override
    {
        for (CVudAdaice *pDevice : m_devices) {
            logout(pDevice);
        }
        destroySingleObject();
    }

    // Created, given a login record and registered; the registry holds the
    // creation reference.
    CVudAdaice *login(int32_t dwProtocol = kProtocolOvra, const char *pszIP = "127.0.0.1", uint32_t udwPort = 82)
    {
        CVudAdaice *pDevice = CVudAdaice::CreateDevice(dwProtocol, 0);
        if (pDevice == nullptr) {
            return nullptr;
        }
        DevLoginInfo stLoginInfo;
        stLoginInfo.m_strDevIP = pszIP;
        stLoginInfo.m_udwPort = udwPort;
        pDevice->setLoginInfo(stLoginInfo);
        s_pSingleObj->addDevice(pDevice);
        m_devices.push_back(pDevice);
        return pDevice;
    }

    // What the logout does to the registries and the device's lists.
    void logout(CVudAdaice *pDevice)
    {
        CVudAdaice *pErased = s_pSingleObj->eraseDevice(pDevice);
        if (pErased == nullptr) {
            return;
        }
        pErased->clearQueryMap();
        s_pSingleObj->releaseRef(pErased);
    }

    std::vector<CVudAdaice *> m_devices;
};

// The log records written since the log file was opened.
inline std::string logText()
{
    std::ifstream in(LOG_CurrentPathForTesting());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What the log gained since the watch was made.
class LogWatch {
public:
    LogWatch() : m_start(logText().size()) {}
    bool saw(const std::string &strText) const
    {
        std::string strAll = logText();
        return strAll.size() > m_start && strAll.find(strText, m_start) != std::string::npos;
    }

private:
    size_t m_start;
};

}  // namespace core_test
