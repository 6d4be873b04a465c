// A session logged in to devsim playing an access-control controller, with
// the process log in a directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/core/VudAdaice.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

namespace acs_test {

class AcsController : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        ExportedDeviceTest::SetUp();
        server.clearRoutes();
        device->keepAccessControl();
        device->installRoutes();
        keepDeviceKey();
        server.clearRequests();
    }
    // What the login export does after the login: the device's key goes
    // into the session's record.
    void keepDeviceKey()
    {
        auto *pDev = static_cast<ns_Velkit::CVudAdaice *>(lpUserID);
        ns_Velkit::DevLoginInfo stKey;
        pDev->getLoginInfo(stKey);
        ASSERT_EQ(pDev->getRSAPublicKey(stKey), 0u);
        ns_Velkit::DevLoginInfo stRecord;
        pDev->getLoginInfo(stRecord);
        stRecord.m_strRSAPublicKeyE = stKey.m_strRSAPublicKeyE;
        stRecord.m_strRSAPublicKeyN = stKey.m_strRSAPublicKeyN;
        stRecord.m_enAuthMode = stKey.m_enAuthMode;
        pDev->setLoginInfo(stRecord);
    }
    void TearDown() override
    {
        ExportedDeviceTest::TearDown();
        LOG_ResetForTesting();
    }
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }
    size_t requestsTo(const std::string &strMethod, const std::string &strPathPart)
    {
        size_t n = 0;
        for (const devsim::Request &r : server.requests()) {
            n += r.authenticated && r.method == strMethod && r.target.find(strPathPart) != std::string::npos;
        }
        return n;
    }

    korval_test::TempDir m_logDir;
};

// A zero-filled caller record on the heap (the person and card records are
// 17 KB each).
template <typename T>
std::unique_ptr<T> cleared()
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), 0, sizeof(T));
    return p;
}

template <size_t N>
void setText(char (&szField)[N], const char *pszText)
{
    std::snprintf(szField, N, "%s", pszText);
}

}  // namespace acs_test
