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
#include "support/protocol_device.h"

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

// The login roads, each with the protocol of the session it asks for; the
// domain-user authorisation and the register-code login take a user name
// for a device too.
enum class Road { V30Ovra, V30Onvif, Login, LoginAll, V2Mode0, V2Mode2, DomainOvra, DomainOnvif, V2Mode4 };

struct RoadRow {
    Road enRoad;
    const char *pszName;
    int32_t dwProtocol;
};

const RoadRow kRoads[] = {
    {Road::V30Ovra, "KORVAL_Login_V30 over Ovra", kProtocolOvra},
    {Road::V30Onvif, "KORVAL_Login_V30 over ONVIF", kProtocolOnvif},
    {Road::Login, "KORVAL_Login", kProtocolOnvif},
    {Road::LoginAll, "KORVAL_Login_All", kProtocolOnvif},
    {Road::V2Mode0, "KORVAL_LoginV2 mode 0", kProtocolOnvif},
    {Road::V2Mode2, "KORVAL_LoginV2 mode 2", kProtocolOnvif},
};

// What the domain-user road, which opens no session, answers for TRUE.
char g_cAuthorised;

// The session a road opened, or null.
LPVOID loginBy(Road enRoad, uint16_t uwPort, const char *pszUser = kUser)
{
    DeviceInfo stInfo{};
    LoginInfoV2 stV2{};
    snprintf(stV2.szDevIP, sizeof(stV2.szDevIP), "127.0.0.1");
    snprintf(stV2.szUserName, sizeof(stV2.szUserName), "%s", pszUser);
    snprintf(stV2.szPassword, sizeof(stV2.szPassword), "%s", kPassword);
    stV2.udwDevPort = uwPort;
    DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(uwPort, pszUser, kPassword);
    LoginLockInfo stLock{};
    CloudInfo stCloud{};
    switch (enRoad) {
    case Road::V30Ovra:
        return KORVAL_Login_V30(&stRecord, &stLock);
    case Road::V30Onvif:
        stRecord.udwProtocol = 0;
        return KORVAL_Login_V30(&stRecord, &stLock);
    case Road::Login:
        return KORVAL_Login("127.0.0.1", uwPort, pszUser, kPassword, &stInfo);
    case Road::LoginAll:
        return KORVAL_Login_All("127.0.0.1", uwPort, pszUser, kPassword, &stInfo);
    case Road::V2Mode0:
        return KORVAL_LoginV2(&stV2);
    case Road::V2Mode2:
        stV2.udwLoginMode = 2;
        return KORVAL_LoginV2(&stV2);
    case Road::DomainOvra:
    case Road::DomainOnvif:
        stRecord.udwProtocol = enRoad == Road::DomainOvra ? 1 : 0;
        return KORVAL_LoginByDomainUser(&stRecord) == TRUE ? &g_cAuthorised : nullptr;
    case Road::V2Mode4:
        stV2.udwLoginMode = 4;
        snprintf(stV2.RegisterCode, sizeof(stV2.RegisterCode), "REG1");
        stV2.lpUserID = &stCloud;  // no cloud account: nothing may be asked of it
        stV2.pstCloudInfo = &stCloud;
        return KORVAL_LoginV2(&stV2);
    }
    return nullptr;
}

// A session answers when a call on it reaches the device over its own
// protocol: the device information over Ovra, the clock over ONVIF.
bool answers(LPVOID lpUserID, const korval_test::ProtocolDevice &dev, int32_t dwProtocol)
{
    if (dwProtocol == kProtocolOvra) {
        const size_t udwBefore = dev.ovraRequests();
        DeviceBaseInfo stBase{};
        return KORVAL_GetDeviceBaseInfo(lpUserID, &stBase) == TRUE && dev.ovraRequests() > udwBefore;
    }
    const size_t udwBefore = dev.onvifRequests();
    SystemTimeInfo stTime{};
    return KORVAL_GetSystemTimeCfg(lpUserID, &stTime) == TRUE && dev.onvifRequests() > udwBefore;
}

// A session is open on a device; then a login of the same address, port,
// user and password by each road. The open session's handle is given only
// to a login of its protocol; a login of the other protocol opens a session
// of its own with its own requests (and the two are ended apart), or fails
// with the code the device gives that protocol when nothing is open.
TEST_F(DevsimLogin, ALoginIsHandedOnlyASessionOfItsOwnProtocol)
{
    using korval_test::Speaks;
    const RoadRow &openOvra = kRoads[0];
    const RoadRow &openOnvif = kRoads[1];
    const struct {
        Speaks enSpeaks;
        const RoadRow *pOpen;
    } aDevices[] = {
        {Speaks::Ovra, &openOvra},
        {Speaks::Onvif, &openOnvif},
        {Speaks::Both, &openOvra},
        {Speaks::Both, &openOnvif},
    };
    for (const auto &device : aDevices) {
        for (const RoadRow &road : kRoads) {
            SCOPED_TRACE(std::string(korval_test::speaksName(device.enSpeaks)) + ", " + device.pOpen->pszName +
                         " open, then " + road.pszName);
            korval_test::ProtocolDevice dev(device.enSpeaks, kUser, kPassword);
            ASSERT_TRUE(dev.started);
            const uint16_t uwPort = dev.server.port();
            LPVOID lpOpen = loginBy(device.pOpen->enRoad, uwPort);
            ASSERT_NE(lpOpen, nullptr) << KORVAL_GetLastError();
            const bool bSpoken = device.enSpeaks == Speaks::Both ||
                                 (device.enSpeaks == Speaks::Ovra) == (road.dwProtocol == kProtocolOvra);
            const size_t udwBefore = road.dwProtocol == kProtocolOvra ? dev.ovraRequests() : dev.onvifRequests();
            s_pSingleObj->setLastError(0);
            LPVOID lpNew = loginBy(road.enRoad, uwPort);

            if (road.dwProtocol == device.pOpen->dwProtocol) {
                EXPECT_EQ(lpNew, lpOpen);
                EXPECT_EQ(KORVAL_Logout(lpOpen), TRUE);
                EXPECT_EQ(KORVAL_Logout(lpNew), FALSE);
                EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
            } else if (bSpoken) {
                ASSERT_NE(lpNew, nullptr) << KORVAL_GetLastError();
                EXPECT_NE(lpNew, lpOpen);
                EXPECT_GT(road.dwProtocol == kProtocolOvra ? dev.ovraRequests() : dev.onvifRequests(), udwBefore);
                EXPECT_EQ(static_cast<CVudAdaice *>(lpNew)->protocolType(), road.dwProtocol);
                EXPECT_EQ(KORVAL_Logout(lpOpen), TRUE);
                EXPECT_TRUE(answers(lpNew, dev, road.dwProtocol));
                EXPECT_EQ(KORVAL_Logout(lpNew), TRUE);
            } else {
                EXPECT_EQ(lpNew, nullptr);
                const uint32_t udwCode = KORVAL_GetLastError();
                EXPECT_NE(udwCode, 0u);
                EXPECT_TRUE(answers(lpOpen, dev, device.pOpen->dwProtocol));
                EXPECT_EQ(KORVAL_Logout(lpOpen), TRUE);
                s_pSingleObj->setLastError(0);
                EXPECT_EQ(loginBy(road.enRoad, uwPort), nullptr);
                EXPECT_EQ(KORVAL_GetLastError(), udwCode);
            }
            size_t udwLeft = 0;
            s_pSingleObj->forEachDevice([&](CVudAdaice *) {
                ++udwLeft;
                return false;
            });
            EXPECT_EQ(udwLeft, 0u);
        }
    }
}

// A text as a trace shows it: control characters as \xNN.
std::string visible(const std::string &strText)
{
    std::string strOut;
    for (unsigned char c : strText) {
        char szByte[8];
        snprintf(szByte, sizeof(szByte), c < 0x20 || c == 0x7F ? "\\x%02x" : "%c", c);
        strOut += szByte;
    }
    return strOut;
}

// Every road that logs in to a device with the caller's user name refuses
// one that holds a control character with 102 before anything is sent: no
// header line or request line carries it as given (a CR LF would make a
// header line of its own).
TEST_F(DevsimLogin, AUserNameWithAControlCharacterIsRefusedBeforeAnythingIsSent)
{
    const struct {
        Road enRoad;
        const char *pszName;
        const char *pszParam;
    } roads[] = {
        {Road::V30Ovra, "KORVAL_Login_V30 over Ovra", "szUserName"},
        {Road::V30Onvif, "KORVAL_Login_V30 over ONVIF", "szUserName"},
        {Road::Login, "KORVAL_Login", "pszUserName"},
        {Road::LoginAll, "KORVAL_Login_All", "pszUserName"},
        {Road::V2Mode0, "KORVAL_LoginV2 mode 0", "szUserName"},
        {Road::V2Mode2, "KORVAL_LoginV2 mode 2", "pszUserName"},
        {Road::V2Mode4, "KORVAL_LoginV2 mode 4", "szUserName"},
        {Road::DomainOvra, "KORVAL_LoginByDomainUser over Ovra", "szUserName"},
        {Road::DomainOnvif, "KORVAL_LoginByDomainUser over ONVIF", "szUserName"},
    };
    const char *const apszNames[] = {"admin\r\nX-Injected: 1", "admin\n", "ad\rmin", "ad\tmin", "\x01" "admin",
                                     "admin\x1f", "admin\x7f"};
    korval_test::ProtocolDevice dev(korval_test::Speaks::Both, kUser, kPassword);
    ASSERT_TRUE(dev.started);
    for (const auto &road : roads) {
        for (const char *pszUser : apszNames) {
            SCOPED_TRACE(std::string(road.pszName) + ", user name " + visible(pszUser));
            s_pSingleObj->setLastError(0);
            EXPECT_EQ(loginBy(road.enRoad, dev.server.port(), pszUser), nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
            EXPECT_TRUE(dev.server.requests().empty());
            EXPECT_NE(logText().find(std::string("Invalid param, ") + road.pszParam + " holds a control character"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(logText().find("X-Injected"), std::string::npos);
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
