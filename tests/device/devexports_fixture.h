// The exports of this suite against devsim's built-in device: a logged-in
// session, the process log in a directory of the test's own, and the last
// error at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"
#include "support/record_marks.h"
#include "support/temp_dir.h"

namespace devexports_test {

inline uint32_t lastError()
{
    return ns_Velkit::s_pSingleObj->getLastError();
}

class DevExports : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        ExportedDeviceTest::SetUp();
    }
    void TearDown() override
    {
        ExportedDeviceTest::TearDown();
        LOG_ResetForTesting();
    }
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }
    ns_Velkit::CVudAdaice &dev() { return *static_cast<ns_Velkit::CVudAdaice *>(lpUserID); }
    // The device's own routes again (the fixture answers everything with one
    // envelope until then).
    void deviceRoutes()
    {
        server.clearRoutes();
        device->installRoutes();
        server.clearRequests();
    }

    // The key request answered with the device's own key, so that
    // protected passwords can be sent while every other request gets the
    // fixture's envelope.
    void answerKey()
    {
        answer("GET", "/OVRA/V1.1/System/Security/RSA",
               devsim::Reply::envelope(0, "{\"RSAPublicKeyE\":\"" + device->rsaExponentHex() +
                                              "\",\"RSAPublicKeyN\":\"" + device->rsaModulusHex() + "\"}"));
    }

private:
    korval_test::TempDir m_logDir;
};

}  // namespace devexports_test
