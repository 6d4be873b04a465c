// A device's text in the log: a reply logged whole stays on the record that
// logs it, however many lines it holds, so that every line of the log is a
// record the library wrote.
#include <regex>
#include <string>
#include <vector>

#include "support/hostile_device.h"
#include "support/library_fixture.h"
#include "support/ovra_login_record.h"

namespace core_test {

namespace {

using korval_test::HostileDevice;

class DeviceTextInTheLog : public library_test::LibraryTest {};

}  // namespace

TEST_F(DeviceTextInTheLog, AReplysLineBreaksStayOnItsRecord)
{
    HostileDevice device;
    ASSERT_TRUE(device.start());
    // The key the login asks for, answered with no JSON and with lines
    // shaped as records of the library's.
    const std::string strForged =
        "no json here\n[01-01 00:00:00.000] [thr:1][INF][KorvalSDK_login.cpp:1](loginRoad) FORGED one\r\n"
        "[01-01 00:00:00.001] [thr:1][ERR][KorvalSDK_login.cpp:2](loginRoad) FORGED two\x1b[0m";
    for (const char *pszPath : {"/OVRA/V1.0/System/Security/RSA", "/OVRA/V1.1/System/Security/RSA"}) {
        device.front().route("GET", pszPath, devsim::Reply::text(strForged));
    }
    ASSERT_EQ(KORVAL_Init(), TRUE);
    DeviceLoginRecord stRecord =
        korval_test::ovraLoginRecord(device.port(), HostileDevice::kUser, HostileDevice::kPassword);
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);

    const std::regex record(R"(^\[\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\d\] \[thr:\d+\]\[(ERR|WAR|INF|DBG)\]\[[^\]]+:\d+\]\(.*)");
    const std::string strEscaped =
        "no json here\\n[01-01 00:00:00.000] [thr:1][INF][KorvalSDK_login.cpp:1](loginRoad) FORGED one\\r\\n"
        "[01-01 00:00:00.001] [thr:1][ERR][KorvalSDK_login.cpp:2](loginRoad) FORGED two\\x1b[0m";
    size_t udwLogged = 0;
    for (const std::string &strLine : korval_test::readLines(LOG_CurrentPathForTesting())) {
        EXPECT_TRUE(std::regex_match(strLine, record)) << strLine;
        EXPECT_NE(strLine.rfind("[01-01 00:00:00.00", 0), 0u) << "a record of the device's making: " << strLine;
        if (strLine.find("FORGED") != std::string::npos) {
            EXPECT_NE(strLine.find(strEscaped), std::string::npos) << strLine;
            ++udwLogged;
        }
    }
    EXPECT_GT(udwLogged, 0u) << "the reply was not logged";
}

}  // namespace core_test
