// Logins to the simulated device: the Digest exchange with MD5 and SHA-256,
// the duplicate session, the device's key, logout, and the keep-alive
// answers of a real session.
#include <cstring>
#include <memory>

#include "common/bp/http.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/onvif/soap_func.h"
#include "support/library_fixture.h"
#include "support/ovra_login_record.h"

namespace login_test {

using namespace library_test;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "x7-Secret";

// One simulated device with its own port.
struct SimDevice {
    SimDevice(bool bSha256 = false, bool bQop = true) : device(server)
    {
        device.setCredentials(kUser, kPassword);
        device.setDigest(bSha256, bQop);
        started = server.start();
    }
    DeviceLoginRecord record(const char *pszPassword = kPassword) const
    {
        return korval_test::ovraLoginRecord(server.port(), kUser, pszPassword);
    }
    devsim::Server server;
    devsim::OvraDevice device;
    bool started = false;
};

class DevsimLogin : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    LPVOID login(const SimDevice &sim, const char *pszPassword = kPassword, LoginLockInfo *pstLock = nullptr)
    {
        DeviceLoginRecord stRecord = sim.record(pszPassword);
        LoginLockInfo stLock{};
        return KORVAL_Login_V30(&stRecord, pstLock != nullptr ? pstLock : &stLock);
    }
};

class DigestLogin : public DevsimLogin, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(DigestLogin, LoginReuseAndLogout)
{
    SimDevice sim(std::get<0>(GetParam()), std::get<1>(GetParam()));
    ASSERT_TRUE(sim.started);
    LPVOID lpUserID = login(sim);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    EXPECT_EQ(sim.device.sessions(), 1u);

    auto *pDevice = static_cast<CVudAdaice *>(lpUserID);
    CVudAdaice *pFound = s_pSingleObj->getDeviceByUserID(lpUserID);
    ASSERT_EQ(pFound, pDevice);
    s_pSingleObj->releaseRef(pFound);
    EXPECT_TRUE(keptAlive(pDevice));
    DevLoginInfo stInfo;
    pDevice->getLoginInfo(stInfo);
    EXPECT_EQ(stInfo.m_strRSAPublicKeyN, sim.device.rsaModulusHex());
    EXPECT_FALSE(stInfo.m_strRSAPublicKeyE.empty());
    EXPECT_NE(stInfo.m_enAuthMode, -1);
    EXPECT_NE(logText().find("Succeed, IP : 127.0.0.1"), std::string::npos);

    // The same login again: the same session, no new exchange.
    EXPECT_EQ(login(sim), lpUserID);
    EXPECT_EQ(sim.device.sessions(), 1u);
    char szExist[64];
    snprintf(szExist, sizeof(szExist), "The device is exist, userID : %p", lpUserID);
    EXPECT_NE(logText().find(szExist), std::string::npos);

    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
    EXPECT_EQ(KORVAL_Logout(lpUserID), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Md5AndSha256, DigestLogin,
                         ::testing::Values(std::make_tuple(false, true), std::make_tuple(true, true),
                                           std::make_tuple(false, false)));

// A session is found by its current password: one changed after the login
// finds it, the one it logged in with no longer does.
TEST_F(DevsimLogin, SessionIsFoundByItsCurrentPassword)
{
    SimDevice sim;
    ASSERT_TRUE(sim.started);
    LPVOID lpUserID = login(sim);
    ASSERT_NE(lpUserID, nullptr);
    auto *pDevice = static_cast<CVudAdaice *>(lpUserID);
    DevLoginInfo stInfo;
    pDevice->getLoginInfo(stInfo);
    stInfo.m_strPassword = "changed-pw";
    pDevice->setLoginInfo(stInfo);

    EXPECT_EQ(login(sim, "changed-pw"), lpUserID);
    EXPECT_EQ(sim.device.sessions(), 1u);
    LPVOID lpSecond = login(sim);  // the device still takes the old one
    ASSERT_NE(lpSecond, nullptr);
    EXPECT_NE(lpSecond, lpUserID);
    EXPECT_EQ(sim.device.sessions(), 2u);
    EXPECT_EQ(login(sim), lpSecond);
    EXPECT_EQ(KORVAL_Logout(lpSecond), TRUE);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

TEST_F(DevsimLogin, RefusedCredentials)
{
    SimDevice sim;
    ASSERT_TRUE(sim.started);
    sim.device.setRefusal(11201, 4, 0);
    LoginLockInfo stLock{};
    EXPECT_EQ(login(sim, "wrong", &stLock), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 11201u);
    EXPECT_EQ(stLock.udwRemainLockTimes, 4u);  // as the device sent it
    EXPECT_EQ(s_pSingleObj->getDeviceByUserID(nullptr), nullptr);
    EXPECT_NE(logText().find("Fail, retcode : 11201, IP : 127.0.0.1"), std::string::npos);
}

// A platform (type 501) login also makes the library's own key pair.
TEST_F(DevsimLogin, PlatformLoginMakesTheClientKey)
{
    SimDevice sim;
    ASSERT_TRUE(sim.started);
    DeviceLoginRecord stRecord = sim.record();
    stRecord.udwDevType = 501;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    ASSERT_NE(lpUserID, nullptr);
    {
        RWLockReadGuard guard(s_pSingleObj->m_lockRSAKey);
        EXPECT_TRUE(kv_rsa_has_key(&s_pSingleObj->m_stSDKRSAKey));
        EXPECT_NE(s_pSingleObj->m_szRSAPublicKeyN[0], '\0');
    }
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

// KORVAL_Login always makes an ONVIF device object; its answer passes through
// and nothing is registered.
TEST_F(DevsimLogin, LoginTakesTheOnvifRoad)
{
    SimDevice sim;
    ASSERT_TRUE(sim.started);
    DeviceInfo stInfo{};
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_Login("127.0.0.1", sim.server.port(), kUser, kPassword, &stInfo), nullptr);
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(sim.device.sessions(), 0u);
    std::string strLog = logText();
    EXPECT_NE(strLog.find("_login_ fail, retcode : "), std::string::npos);
    EXPECT_NE(strLog.find("Login fail,IP : 127.0.0.1"), std::string::npos);
}

TEST_F(DevsimLogin, KeyFailureDoesNotFailTheLogin)
{
    SimDevice sim;
    ASSERT_TRUE(sim.started);
    sim.server.route("GET", "/OVRA/V1.1/System/Security/RSA", devsim::Reply::code(404));
    sim.server.route("GET", "/OVRA/V1.0/System/Security/RSA", devsim::Reply::code(404));
    LPVOID lpUserID = login(sim);
    ASSERT_NE(lpUserID, nullptr);
    DevLoginInfo stInfo;
    static_cast<CVudAdaice *>(lpUserID)->getLoginInfo(stInfo);
    EXPECT_TRUE(stInfo.m_strRSAPublicKeyN.empty());
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

// Keep-alive of real sessions: each device answers its own way; the
// interval is shortened and the HTTP time-out is one second.
class DevsimKeepAlive : public DevsimLogin {
protected:
    void SetUp() override
    {
        DevsimLogin::SetUp();
        RevTimeOutInfo stTimeOut{};
        stTimeOut.udwRevTimeOut = 1;
        stTimeOut.udwFileRevTimeOut = 30;
        ASSERT_EQ(KORVAL_SetRevTimeOut(&stTimeOut), TRUE);
        ASSERT_EQ(KORVAL_SetConnectTime(0, 3), TRUE);
    }
    void TearDown() override
    {
        soapRevTimeOut().set(5, 60);
        CHttp::setTimeOut(CHttp::kDefaultTimeOut, CHttp::kDefaultFileTimeOut);
        DevsimLogin::TearDown();
    }
    ExceptionLog m_exceptions;
};

TEST_F(DevsimKeepAlive, AnswerTable)
{
    struct Case {
        const char *pszName;
        int iStatus;          // keep-alive and device-information answer; -1: time-out
        uint32_t udwException;
    };
    const Case cases[] = {
        {"no user", 5, 0x8000},
        {"not valid period", 11209, 0x8004},
        {"not valid time", 11213, 0x8005},
        {"three time-outs", -1, 0x8000},
        {"changed reboot marker", 0, 0x8000},
    };
    std::vector<std::unique_ptr<SimDevice>> sims;
    std::vector<LPVOID> handles;
    for (const Case &c : cases) {
        sims.emplace_back(new SimDevice());
        SimDevice &sim = *sims.back();
        ASSERT_TRUE(sim.started);
        sim.device.setKeepAlive(0, "boot-1");
        handles.push_back(login(sim));
        ASSERT_NE(handles.back(), nullptr) << c.pszName;
    }
    // Only now the devices change their answers, all at once.
    for (size_t i = 0; i < sims.size(); ++i) {
        const Case &c = cases[i];
        SimDevice &sim = *sims[i];
        if (c.iStatus > 0) {
            sim.device.setKeepAlive(c.iStatus, "");
            sim.server.route("GET", "/OVRA/V1.0/System/DeviceInfo", devsim::Reply::envelope(c.iStatus));
        } else if (c.iStatus < 0) {
            sim.server.route("PUT", "/OVRA/V1.0/System/Security/KeepAlive",
                             devsim::Reply::envelope(0, "{\"DeviceStatusCode\":\"boot-1\"}").delay(3000));
        }
    }
    // The reboot device first reports its marker, then a new one.
    ASSERT_TRUE(eventually([&] { return static_cast<CVudAdaice *>(handles[4])->getRebootMarker() == "boot-1"; }));
    sims[4]->device.setKeepAlive(0, "boot-2");

    for (size_t i = 0; i < sims.size(); ++i) {
        SCOPED_TRACE(cases[i].pszName);
        ASSERT_TRUE(eventually([&] { return !m_exceptions.of(handles[i]).empty(); }));
        EXPECT_EQ(m_exceptions.of(handles[i])[0].udwType, cases[i].udwException);
        EXPECT_FALSE(keptAlive(static_cast<CVudAdaice *>(handles[i])));
        // Dropped from keep-alive, still registered until the logout.
        EXPECT_EQ(KORVAL_Logout(handles[i]), TRUE);
    }
}

}  // namespace login_test
