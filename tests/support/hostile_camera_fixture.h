// Export tests against the hostile camera: the library initialised, the log
// in a directory of the test's own and the camera's front started; login()
// opens a session to it through the login export. The receive time-outs,
// which a test may change, are back at their defaults afterwards.
#pragma once

#include <gtest/gtest.h>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "src/core/sdk_services.h"
#include "support/hostile_camera.h"
#include "support/library_fixture.h"

namespace korval_test {

class HostileCameraSession : public library_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(m_camera.start());
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        ns_Velkit::soapRevTimeOut().set(5, 60);
        ns_Velkit::CHttp::setTimeOut(ns_Velkit::CHttp::kDefaultTimeOut, ns_Velkit::CHttp::kDefaultFileTimeOut);
        LibraryTest::TearDown();
    }
    LPVOID login()
    {
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", m_camera.port(), HostileCamera::kUser, HostileCamera::kPassword, &stInfo);
    }
    HostileCamera m_camera;
};

}  // namespace korval_test
