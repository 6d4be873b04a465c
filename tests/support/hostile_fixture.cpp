#include "support/hostile_fixture.h"

#include "common/bp/log_writer.h"
#include "support/ovra_login_record.h"

namespace korval_test {

void HostileDeviceTest::SetUp()
{
    logInto(m_logDir);
    ASSERT_EQ(KORVAL_Init(), TRUE);
    ASSERT_TRUE(device.start(address()));
    DeviceLoginRecord stRecord =
        ovraLoginRecord(device.port(), HostileDevice::kUser, HostileDevice::kPassword, address());
    LoginLockInfo stLock{};
    lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    device.resetAnswered();
}

void HostileDeviceTest::TearDown()
{
    if (lpUserID != nullptr) {
        KORVAL_Logout(lpUserID);
    }
    KORVAL_Cleanup();
    LOG_ResetForTesting();
}

}  // namespace korval_test
