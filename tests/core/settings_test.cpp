// The process-wide settings exports and their range checks.
#include "common/bp/http.h"
#include "support/hooks/skyrelay_script.h"
#include "support/library_fixture.h"
#include "src/onvif/soap_func.h"
#include "src/core/sdk_lifecycle.h"
#include "common/base/korval_errors.h"

namespace lifecycle_test {

using namespace library_test;

class Settings : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    void TearDown() override
    {
        soapRevTimeOut().set(5, 60);
        CHttp::setTimeOut(CHttp::kDefaultTimeOut, CHttp::kDefaultFileTimeOut);
        LOG_SetWriteFlag(1);
        LibraryTest::TearDown();
    }
};

TEST_F(Settings, RevTimeOutBounds)
{
    struct Case {
        uint32_t udwNormal, udwFile;
        BOOL bOk;
    };
    const Case cases[] = {{1, 30, TRUE}, {0, 60, FALSE}, {5, 29, FALSE}, {0xFFFFFFFFu, 60, FALSE}, {7, 90, TRUE}};
    for (const Case &c : cases) {
        uint32_t udwSoapBefore = soapRevTimeOut().normal(), udwHttpBefore = CHttp::getTimeOut();
        RevTimeOutInfo stInfo{};
        stInfo.udwRevTimeOut = c.udwNormal;
        stInfo.udwFileRevTimeOut = c.udwFile;
        EXPECT_EQ(KORVAL_SetRevTimeOut(&stInfo), c.bOk) << c.udwNormal << "/" << c.udwFile;
        if (c.bOk) {
            EXPECT_EQ(soapRevTimeOut().normal(), c.udwNormal);
            EXPECT_EQ(soapRevTimeOut().file(), c.udwFile);
            EXPECT_EQ(CHttp::getTimeOut(), c.udwNormal);
            EXPECT_EQ(CHttp::getFileTimeOut(), c.udwFile);
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
            EXPECT_EQ(soapRevTimeOut().normal(), udwSoapBefore);
            EXPECT_EQ(CHttp::getTimeOut(), udwHttpBefore);
        }
    }
    EXPECT_EQ(KORVAL_SetRevTimeOut(nullptr), FALSE);
    EXPECT_NE(logText().find("Invalid param, pstRevTimeout : (nil)"), std::string::npos);
}

TEST_F(Settings, ConnectTimeReachesEveryThread)
{
    EXPECT_EQ(KORVAL_SetConnectTime(0, 0), TRUE);
    EXPECT_EQ(s_pSingleObj->m_udwKeepAliveTryTimes.load(), 0u);
    EXPECT_EQ(KORVAL_SetConnectTime(20, 5), TRUE);
    EXPECT_EQ(s_pSingleObj->m_udwKeepAliveTryTimes.load(), 5u);

    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_SetConnectTime(-1, 3), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_SetConnectTime(15, -2), FALSE);
    EXPECT_NE(logText().find("Invalid param, dwTrytimes : -2, dwWaitTime : 15"), std::string::npos);
    EXPECT_EQ(s_pSingleObj->m_udwKeepAliveTryTimes.load(), 5u);
}

TEST_F(Settings, MaxDecChlNumOnlyBeforeInit)
{
    uint32_t udwBefore = getMaxDecChlNum();
    EXPECT_EQ(KORVAL_SetMaxDecChlNum(64), FALSE);
    EXPECT_EQ(getMaxDecChlNum(), udwBefore);
    KORVAL_Cleanup();
    EXPECT_EQ(KORVAL_SetMaxDecChlNum(64), TRUE);
    EXPECT_EQ(getMaxDecChlNum(), 64u);
    setMaxDecChlNum(kDefaultMaxDecChlNum);
}

TEST_F(Settings, WriteLogFlagSwitchesLoggingOff)
{
    EXPECT_EQ(KORVAL_SetWriteLogFlag(2), TRUE);
    size_t before = logText().size();
    KORVAL_SetConnectTime(-1, -1);
    EXPECT_EQ(logText().size(), before);
    EXPECT_EQ(KORVAL_SetWriteLogFlag(1), TRUE);
    KORVAL_SetConnectTime(-1, -1);
    EXPECT_GT(logText().size(), before);
}

TEST_F(Settings, LogToFileWithNegativeCountKeepsLevelAndDirectory)
{
    korval_test::TempDir other;
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_SetLogToFile(2, other.path().c_str(), 1024 * 1024, -1), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(LOG_GetLevel(), 2);
    EXPECT_EQ(LOG_CurrentPathForTesting(), other.file("test.log"));
    EXPECT_NE(logText().find("Invalid param, dwLogFileNum : -1, dwLogFileSize : 1048576 "), std::string::npos);

    EXPECT_EQ(KORVAL_SetLogToFile(3, m_dir.path().c_str(), 1024 * 1024, 4), TRUE);
    EXPECT_EQ(LOG_GetLevel(), 3);
    EXPECT_EQ(KORVAL_SetLogToFile(3, nullptr, 1, 1), FALSE);
}

TEST_F(Settings, LogExportsWithoutContext)
{
    KORVAL_Cleanup();
    EXPECT_EQ(KORVAL_SetLogPath(nullptr), FALSE);
    EXPECT_EQ(KORVAL_ConfigLogFile(-1, 3), FALSE);
    EXPECT_EQ(KORVAL_ConfigLogFile(1024 * 1024, 3), TRUE);
    EXPECT_EQ(KORVAL_SetLogToFile(3, m_dir.path().c_str(), 1, 1), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_EQ(KORVAL_SetLogPath(nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_ConfigLogFile(3, -1), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 0u);  // this one stores no error
}

TEST_F(Settings, ClientIDAndAlarmServerPort)
{
    EXPECT_EQ(KORVAL_SetClientID("client-7"), TRUE);
    EXPECT_EQ(s_pSingleObj->getClientID(), "client-7");
    EXPECT_EQ(KORVAL_SetClientID(nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_SetAlarmServerParam(0, -1), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_NE(logText().find("KORVAL_SetAlarmServerParam. Invalid param, dwPort : -1 < 0"), std::string::npos);
}

// A cloud behind the layer keeps a log of its own; its refusal fails the
// export after the library's own settings changed.
TEST_F(Settings, CloudRefusesLogSettings)
{
    CloudScript script;
    script.dwLogSettingResult = 0;
    SKYRELAY_InstallScriptForTesting(&script);
    korval_test::TempDir other;
    EXPECT_EQ(KORVAL_SetLogPath(other.path().c_str()), FALSE);
    EXPECT_EQ(LOG_CurrentPathForTesting(), other.file("test.log"));
    EXPECT_NE(logText().find("Set cloud Log Path fail, retcode : 0"), std::string::npos);
    EXPECT_EQ(KORVAL_ConfigLogFile(1 << 20, 3), FALSE);
    EXPECT_EQ(KORVAL_SetLogToFile(3, other.path().c_str(), 1 << 20, 3), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    EXPECT_NE(logText().find("set cloud log file fail"), std::string::npos);
    script.dwLogSettingResult = 1;
    SKYRELAY_InstallScriptForTesting(&script);
    EXPECT_EQ(KORVAL_SetLogPath(m_dir.path().c_str()), TRUE);
    EXPECT_EQ(SKYRELAY_JournalForTesting().strLogPath, m_dir.path());
    EXPECT_EQ(KORVAL_SetClientID("client-9"), TRUE);
    EXPECT_EQ(SKYRELAY_JournalForTesting().strClientID, "client-9");
    // Without a cloud the layer has no log of its own to refuse.
    SKYRELAY_InstallScriptForTesting(nullptr);
    EXPECT_EQ(KORVAL_SetLogPath(m_dir.path().c_str()), TRUE);
}

// The client identifier lives in the context and goes with it.
TEST_F(Settings, ClientIDLostAtCleanup)
{
    ASSERT_EQ(KORVAL_SetClientID("gone"), TRUE);
    KORVAL_Cleanup();
    ASSERT_EQ(KORVAL_Init(), TRUE);
    EXPECT_EQ(s_pSingleObj->getClientID(), "");
}

}  // namespace lifecycle_test
