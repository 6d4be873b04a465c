// Export tests against a hostile device: the library initialised, the log in
// a directory of the test's own, and a session logged in to the device
// through the login export (on 127.0.0.1, or the loopback address a test's
// fixture names).
#pragma once

#include <gtest/gtest.h>

#include "KorvalSDK.h"
#include "support/hostile_device.h"
#include "support/temp_dir.h"

namespace korval_test {

class HostileDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual const char *address() const { return "127.0.0.1"; }

    TempDir m_logDir;
    HostileDevice device;
    LPVOID lpUserID = nullptr;
};

}  // namespace korval_test
