// The login and logout exports: what they refuse before any traffic, and
// what a logout takes apart.
#include <cstring>

#include "support/hooks/skyrelay_script.h"
#include "src/core/QueryLists.h"
#include "support/library_fixture.h"

namespace login_test {

using namespace library_test;

class LoginArgs : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
};

typedef LPVOID(KORVAL_STDCALL *LoginFn)(const CHAR *, UINT16, const CHAR *, const CHAR *, DeviceInfo *);

TEST_F(LoginArgs, LoginRefusesMissingArguments)
{
    struct Case {
        LoginFn pfnLogin;
        const char *pszIP, *pszUser, *pszPassword;
        bool bInfo;
        const char *pszLog;
    };
    const Case cases[] = {
        {&KORVAL_Login, nullptr, "admin", "pw", true, "Invalid param, pszDevIP : (nil)"},
        {&KORVAL_Login, "127.0.0.1", nullptr, "pw", true, "Invalid param, pszUserName : (nil)"},
        {&KORVAL_Login, "127.0.0.1", "admin", nullptr, true, "Invalid param, pszPassword : (nil)"},
        {&KORVAL_Login, "127.0.0.1", "admin", "pw", false, "Invalid param, pstDevInfo : (nil)"},
        {&KORVAL_Login, "127.0.0.1", "", "pw", true, "Invalid param, pszUserName : \n"},
        {&KORVAL_Login_All, "127.0.0.1", "", "pw", true, "KORVAL_Login_All. Invalid param, pszUserName : \n"},
        {&KORVAL_Login_All, nullptr, "admin", "pw", true, "Invalid param, pszDevIP : (nil)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszLog);
        s_pSingleObj->setLastError(0);
        DeviceInfo stInfo{};
        EXPECT_EQ(c.pfnLogin(c.pszIP, 80, c.pszUser, c.pszPassword, c.bInfo ? &stInfo : nullptr), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_NE(logText().find(c.pszLog), std::string::npos);
    }
}

TEST_F(LoginArgs, V30RefusesMissingArgumentsAndUnknownProtocols)
{
    DeviceLoginRecord stRecord{};
    LoginLockInfo stLock{};
    EXPECT_EQ(KORVAL_Login_V30(nullptr, &stLock), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_Login_V30(&stRecord, nullptr), nullptr);
    EXPECT_NE(logText().find("Invalid param, pstLoginLockInfo : (nil)"), std::string::npos);

    s_pSingleObj->setLastError(77);
    strcpy(stRecord.szDevIP, "127.0.0.1");
    stRecord.udwDevPort = 80;
    strcpy(stRecord.szUserName, "admin");
    strcpy(stRecord.szPassword, "pw");
    stRecord.udwProtocol = 2;
    EXPECT_EQ(KORVAL_Login_V30(&stRecord, &stLock), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
}

TEST_F(LoginArgs, NothingWithoutContext)
{
    KORVAL_Cleanup();
    DeviceInfo stInfo{};
    EXPECT_EQ(KORVAL_Login("127.0.0.1", 80, "admin", "pw", &stInfo), nullptr);
    EXPECT_EQ(KORVAL_Logout(&stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
}

TEST_F(LoginArgs, LogoutTwice)
{
    ScriptedDevice *pDevice = registerScripted({{0, ""}});
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(KORVAL_Logout(pDevice), TRUE);
    std::string strLog = logText();
    EXPECT_NE(strLog.find("start logout device userID"), std::string::npos);
    EXPECT_NE(strLog.find("Login out succeed, userID"), std::string::npos);

    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_Logout(pDevice), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_NE(logText().find("Not find the device userID"), std::string::npos);
    EXPECT_EQ(KORVAL_Logout(nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(LoginArgs, LogoutTakesTheSessionApart)
{
    ScriptedDevice *pDevice = registerScripted({{0, ""}});
    ASSERT_NE(pDevice, nullptr);
    pDevice->AddRef();  // watch the object after the logout
    CSDKInfoList *pList = KV_NEW(CSDKInfoList);
    ASSERT_NE(pList, nullptr);
    pDevice->addFindHandle(pList, pList);
    s_pSingleObj->addFindHandle(pList, pDevice);

    EXPECT_EQ(KORVAL_Logout(pDevice), TRUE);
    EXPECT_FALSE(keptAlive(pDevice));
    EXPECT_EQ(s_pSingleObj->getDeviceByUserID(pDevice), nullptr);
    EXPECT_EQ(s_pSingleObj->getDeviceByFindHandle(pList), nullptr);
    EXPECT_FALSE(MEM_IsTracked(pList));  // the device's lists are freed
    EXPECT_EQ(pDevice->RefCountForTesting(), 1);
    pDevice->ReleaseRef();
}

TEST_F(LoginArgs, LogoutOfACloudAccountTouchesNoDevice)
{
    ScriptedDevice *pDevice = registerScripted({{0, ""}});
    int iAccount = 0;
    CloudScript script;
    SKYRELAY_InstallScriptForTesting(&script);  // a cloud with a fresh journal
    s_pSingleObj->addCloudLogin(&iAccount);
    EXPECT_EQ(KORVAL_Logout(&iAccount), TRUE);
    EXPECT_FALSE(s_pSingleObj->findCloudLogin(&iAccount));
    CloudJournal journal = SKYRELAY_JournalForTesting();
    SkyrelayHandle hAccount = reinterpret_cast<SkyrelayHandle>(&iAccount);
    EXPECT_EQ(journal.vecSessionLogouts, std::vector<SkyrelayHandle>{hAccount});
    EXPECT_EQ(journal.vecLogouts, std::vector<SkyrelayHandle>{hAccount});
    SKYRELAY_InstallScriptForTesting(nullptr);
    CVudAdaice *pFound = s_pSingleObj->getDeviceByUserID(pDevice);
    EXPECT_EQ(pFound, pDevice);
    s_pSingleObj->releaseRef(pFound);
    EXPECT_TRUE(keptAlive(pDevice));
}

}  // namespace login_test
