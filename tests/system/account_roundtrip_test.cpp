// Accounts against the simulated device that holds them for real: users
// made, changed and removed log in (or no longer do) with their passwords;
// roles and their permissions come back as they went; a device that changed
// its key gets the credential once more under the new one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "accounts_fixture.h"
#include "common/bp/mem_management.h"
#include "system/ovra_accounts.h"
#include "src/core/QueryLists.h"

using namespace ns_Velkit;
using accounts_test::cleared;

namespace {

constexpr uint32_t kRefused = 11201;
const char kUserPath[] = "/OVRA/V1.0/System/Security/User";
const char kKeyV11[] = "/OVRA/V1.1/System/Security/RSA";

struct DeviceRef {
    void operator()(CNetOVRA *p) const { p->ReleaseRef(); }
};
using Session = std::unique_ptr<CNetOVRA, DeviceRef>;

std::unique_ptr<UserDetailInfo> plainUser(const char *pszName, const char *pszPin)
{
    auto p = cleared<UserDetailInfo>();
    p->udwLevel = 2;
    std::strcpy(p->szUserName, pszName);
    std::strcpy(p->szPIN, pszPin);
    p->udwBasePermission = 6;
    p->udwNum = 1;
    p->astChnPermission[0] = {1, 3, {}};
    return p;
}

UserPasswordInfo passwordChange(const char *pszUser, const char *pszNew, const char *pszCurrent)
{
    UserPasswordInfo st{};
    std::strcpy(st.szUserName, pszUser);
    std::strcpy(st.szNewPIN, pszNew);
    std::strcpy(st.szCurrentPIN, pszCurrent);
    return st;
}

// The session against the device with every built-in route of its own.
class RoundTrip : public accounts_test::AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        server.clearRoutes();
        device->installRoutes();
        server.clearRequests();
    }

    // A session of its own for that user: 0 and the session, or the
    // login's code.
    uint32_t loginAs(const std::string &strUser, const std::string &strPassword, Session *pSession = nullptr)
    {
        Session session(KV_NEW(CNetOVRA));
        DevLoginInfo st;
        st.m_strDevIP = "127.0.0.1";
        st.m_udwPort = server.port();
        st.m_strUserName = strUser;
        st.m_strPassword = strPassword;
        uint32_t udwRet = session->login(st, 0, nullptr);
        if (udwRet == 0) {
            session->getLoginInfo(st);
            udwRet = session->getRSAPublicKey(st);
            session->setLoginInfo(st);
        }
        if (pSession != nullptr) {
            *pSession = std::move(session);
        }
        return udwRet;
    }

    // A request that needs the session's credentials to pass.
    uint32_t stillWorks(CVudAdaice &session)
    {
        auto p = cleared<UserDetailList>();
        return session.getUserDetailList(p.get());
    }

    std::string sessionPassword(CVudAdaice &session)
    {
        DevLoginInfo st;
        session.getLoginInfo(st);
        return st.m_strPassword;
    }
};

// Scripted answers over the catch-all of the fixture.
class KeyRefresh : public accounts_test::AccountsTest {
protected:
    void answers(const std::string &strMethod, const std::string &strPath, std::initializer_list<int> statuses)
    {
        for (int status : statuses) {
            server.route(strMethod, strPath, devsim::Reply::envelope(status, "{}"));
        }
    }
    void answerKey() { server.route("GET", kKeyV11, devsim::Reply::envelope(0, keyData())); }
};

}  // namespace

TEST_F(RoundTrip, UserAddedLogsInChangesItsPasswordAndIsRemoved)
{
    CVudAdaice &admin = dev();
    ASSERT_EQ(admin.addUser(plainUser("op", "Op-pass1").get()), 0u);
    EXPECT_EQ(device->passwordOf("op"), "Op-pass1");
    EXPECT_EQ(admin.addUser(plainUser("op", "again").get()), static_cast<uint32_t>(devsim::OvraAccounts::kUserExists));

    Session op;
    ASSERT_EQ(loginAs("op", "Op-pass1", &op), 0u);
    EXPECT_EQ(op->modifyCurrentPin("wrong", "Op-pass2"),
              static_cast<uint32_t>(devsim::OvraAccounts::kWrongPassword));
    ASSERT_EQ(op->modifyCurrentPin("Op-pass1", "Op-pass2"), 0u);
    // The session goes on with its new password.
    EXPECT_EQ(sessionPassword(*op), "Op-pass2");
    EXPECT_EQ(stillWorks(*op), 0u);

    EXPECT_EQ(loginAs("op", "Op-pass1"), kRefused);
    EXPECT_EQ(loginAs("op", "Op-pass2"), 0u);

    auto p = cleared<UserDetailInfo>();
    std::strcpy(p->szUserName, "op");
    ASSERT_EQ(admin.getUserDetailInfo(p.get()), 0u);
    EXPECT_EQ(p->udwLevel, 2u);
    EXPECT_EQ(p->udwBasePermission, 6u);
    EXPECT_EQ(p->udwNum, 1u);
    EXPECT_EQ(p->astChnPermission[0].dwPermission, 3);
    EXPECT_EQ(p->szPIN[0], '\0');

    ASSERT_EQ(admin.deleteUser("op"), 0u);
    EXPECT_EQ(loginAs("op", "Op-pass2"), kRefused);
    EXPECT_EQ(admin.deleteUser("op"), static_cast<uint32_t>(devsim::OvraAccounts::kNoSuchUser));
}

TEST_F(RoundTrip, PasswordChangesReachTheSessionOnlyForItsOwnUser)
{
    CVudAdaice &admin = dev();
    ASSERT_EQ(admin.addUser(plainUser("op", "Op-pass1").get()), 0u);

    // Another user's password: the session keeps its own.
    UserPasswordInfo st = passwordChange("op", "Op-pass2", "");
    ASSERT_EQ(admin.modifyPassword(&st), 0u);
    EXPECT_EQ(sessionPassword(admin), kPassword);
    EXPECT_EQ(loginAs("op", "Op-pass2"), 0u);

    st = passwordChange(kUser, "Admin-2", kPassword);
    ASSERT_EQ(admin.modifyPassword(&st), 0u);
    EXPECT_EQ(sessionPassword(admin), "Admin-2");
    EXPECT_EQ(stillWorks(admin), 0u);

    st = passwordChange(kUser, "Admin-3", "not it");
    EXPECT_EQ(admin.modifyPassword(&st), static_cast<uint32_t>(devsim::OvraAccounts::kWrongPassword));
    EXPECT_EQ(sessionPassword(admin), "Admin-2");
    EXPECT_EQ(device->password(), "Admin-2");
}

TEST_F(RoundTrip, ModifyUserTakesTheNewPasswordOnlyWithTheCurrentOneAndForItsOwnUser)
{
    CVudAdaice &admin = dev();
    ASSERT_EQ(admin.addUser(plainUser("op", "Op-pass1").get()), 0u);
    auto change = cleared<UserInfo>();
    change->stUserDetailInfo = *plainUser("op", "");
    change->udwModifyPIN = 1;
    change->udwSkipCurrentPIN = 0;
    std::strcpy(change->szNewPIN, "Op-pass2");
    std::strcpy(change->szCurrentPIN, "Op-pass1");
    ASSERT_EQ(admin.modifyUser(change.get()), 0u);
    EXPECT_EQ(device->passwordOf("op"), "Op-pass2");
    EXPECT_EQ(sessionPassword(admin), kPassword);  // another user's

    change->stUserDetailInfo = *plainUser(kUser, "");
    std::strcpy(change->szNewPIN, "Admin-2");
    std::strcpy(change->szCurrentPIN, kPassword);
    ASSERT_EQ(admin.modifyUser(change.get()), 0u);
    EXPECT_EQ(sessionPassword(admin), "Admin-2");
    EXPECT_EQ(stillWorks(admin), 0u);

    // Without the current password the device changes it, the login record
    // does not.
    change->udwSkipCurrentPIN = 1;
    std::strcpy(change->szNewPIN, "Admin-3");
    ASSERT_EQ(admin.modifyUser(change.get()), 0u);
    EXPECT_EQ(device->password(), "Admin-3");
    EXPECT_EQ(sessionPassword(admin), "Admin-2");
}

TEST_F(RoundTrip, DeviceWithANewKeyGetsThePasswordOnceMoreUnderIt)
{
    device->rotateKey();
    ASSERT_EQ(dev().addUser(plainUser("op", "Op-pass1").get()), 0u);
    EXPECT_EQ(loginAs("op", "Op-pass1"), 0u);
    size_t udwPosts = 0;
    size_t udwKeys = 0;
    for (const devsim::Request &r : server.requests()) {
        udwPosts += r.authenticated && r.method == "POST" && r.path == kUserPath ? 1 : 0;
        udwKeys += r.path == kKeyV11 ? 1 : 0;
    }
    EXPECT_EQ(udwPosts, 2u);
    EXPECT_GE(udwKeys, 1u);
    // The new key stays with the area that fetched it.
    EXPECT_EQ(dev().manager().ovraAreaSecurity().getLoginInfo().m_strRSAPublicKeyN, device->rsaModulusHex());
}

TEST_F(RoundTrip, UsersWithRolesAndValidity)
{
    CVudAdaice &admin = dev();
    RoleInfo stRole;
    std::memset(&stRole, 0, sizeof(stRole));
    std::strcpy(stRole.szName, "guards");
    ASSERT_EQ(admin.addRole(&stRole), 0u);

    uint32_t audwRoles[] = {1};
    UserDetailInfoV30 st;
    std::memset(&st, 0, sizeof(st));
    std::strcpy(st.szUserName, "night");
    std::strcpy(st.szPIN, "Night-1");
    st.udwLevel = 3;
    st.udwOrgID = 9;
    st.dwTimeTemplateID = 4;
    st.stBeginTime = {2024, 1, 2, {}};
    st.stEndTime = {2030, 12, 31, {}};
    std::strcpy(st.stExtendInfo.szEmail, "night@example.org");
    st.udwRoleNum = 1;
    st.pudwRoleIDList = audwRoles;
    ASSERT_EQ(admin.addUserV30(&st), 0u);
    EXPECT_EQ(loginAs("night", "Night-1"), 0u);

    uint32_t audwRead[4] = {};
    UserDetailInfoV30 stRead;
    std::memset(&stRead, 0, sizeof(stRead));
    std::strcpy(stRead.szUserName, "night");
    stRead.udwRoleNum = 4;
    stRead.pudwRoleIDList = audwRead;
    ASSERT_EQ(admin.getUserDetailInfoV30(&stRead), 0u);
    EXPECT_NE(stRead.udwUserID, 0u);
    EXPECT_EQ(stRead.udwLevel, 3u);
    EXPECT_EQ(stRead.udwOrgID, 9u);
    EXPECT_EQ(stRead.stEndTime.dwMonth, 12);
    EXPECT_STREQ(stRead.stExtendInfo.szEmail, "night@example.org");
    EXPECT_EQ(stRead.udwRoleNum, 1u);
    EXPECT_EQ(audwRead[0], 1u);

    CUserDetailInfoList byOrg;
    ASSERT_EQ(admin.getUserDetailInfoListByOrgV30(9, &byOrg), 0u);
    ASSERT_EQ(byOrg.size(), 1u);
    EXPECT_STREQ(byOrg.front().szUserName, "night");

    // A new password with the current one, by ID.
    stRead.udwRoleNum = 0;
    std::strcpy(stRead.szPIN, "Night-2");
    std::strcpy(stRead.szOldPIN, "Night-1");
    ASSERT_EQ(admin.modifyUserV30(&stRead), 0u);
    EXPECT_EQ(loginAs("night", "Night-1"), kRefused);
    EXPECT_EQ(loginAs("night", "Night-2"), 0u);

    UserNameInfo astNames[2] = {};
    std::strcpy(astNames[0].szUserName, "night");
    std::strcpy(astNames[1].szUserName, "ghost");
    PlanResultInfo astResults[2] = {};
    PlanResultList stResults{2, 0, astResults};
    ASSERT_EQ(admin.deleteUserV30(2, astNames, &stResults), 0u);
    EXPECT_EQ(stResults.udwNum, 2u);
    EXPECT_EQ(astResults[0].udwResultCode, 0u);
    EXPECT_EQ(astResults[0].udwID, stRead.udwUserID);
    EXPECT_EQ(astResults[1].udwResultCode, static_cast<uint32_t>(devsim::OvraAccounts::kNoSuchUser));
    EXPECT_EQ(loginAs("night", "Night-2"), kRefused);
}

TEST_F(RoundTrip, RolesAndTheirPermissionsComeBack)
{
    CVudAdaice &admin = dev();
    uint32_t audwOrgs[] = {7, 8};
    uint32_t audwChannels[] = {11, 12, 13};
    RolePermissionInfo stPerm;
    std::memset(&stPerm, 0, sizeof(stPerm));
    stPerm.udwMajorPermission = 4;
    stPerm.udwMinorPermission = 5;
    stPerm.udwOrgNum = 2;
    stPerm.pudwOrgList = audwOrgs;
    stPerm.udwChlNum = 3;
    stPerm.pudwChlList = audwChannels;
    RoleInfo stRole;
    std::memset(&stRole, 0, sizeof(stRole));
    stRole.udwLevel = 2;
    std::strcpy(stRole.szName, "guards");
    std::strcpy(stRole.szDesc, "front gate");
    stRole.udwNum = 1;
    stRole.pstPermissions = &stPerm;
    ASSERT_EQ(admin.addRole(&stRole), 0u);

    CRoleList roles;
    ASSERT_EQ(admin.getRoleInfoList(&roles), 0u);
    ASSERT_EQ(roles.size(), 1u);
    const uint32_t udwRoleID = roles.front().udwID;
    EXPECT_STREQ(roles.front().szDesc, "front gate");

    RoleInfo stRead;
    std::memset(&stRead, 0, sizeof(stRead));
    stRead.udwID = udwRoleID;
    CRolePermissionList perms;
    ASSERT_EQ(admin.getRoleInfo(&stRead, &perms), 0u);
    EXPECT_STREQ(stRead.szName, "guards");
    EXPECT_EQ(stRead.udwNum, 1u);
    ASSERT_EQ(perms.size(), 1u);
    EXPECT_EQ(perms.front().udwMinorPermission, 5u);
    ASSERT_EQ(perms.front().udwChlNum, 3u);
    EXPECT_EQ(perms.front().pudwChlList[2], 13u);
    EXPECT_EQ(perms.front().udwOrgNum, 2u);

    // Given to a user and read back with its name.
    ASSERT_EQ(admin.addUser(plainUser("op", "Op-pass1").get()), 0u);
    UserDetailInfoV30 stUser;
    std::memset(&stUser, 0, sizeof(stUser));
    std::strcpy(stUser.szUserName, "op");
    ASSERT_EQ(admin.getUserDetailInfoV30(&stUser), 0u);
    uint32_t audwGiven[] = {udwRoleID};
    RoleList stGiven{1, audwGiven};
    ASSERT_EQ(admin.modifyRoleInfoOfUser(stUser.udwUserID, &stGiven), 0u);
    CRoleBaseList ofUser;
    ASSERT_EQ(admin.getRoleBaseInfoOfUserList(stUser.udwUserID, &ofUser), 0u);
    ASSERT_EQ(ofUser.size(), 1u);
    EXPECT_STREQ(ofUser.front().szRoleName, "guards");

    RoleDelListInfo stDel{1, audwGiven};
    ASSERT_EQ(admin.batchDelRole(&stDel), 0u);
    CRoleList after;
    ASSERT_EQ(admin.getRoleInfoList(&after), 0u);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(admin.deleteRole(udwRoleID), static_cast<uint32_t>(devsim::OvraAccounts::kNoSuchRole));
}

TEST_F(RoundTrip, LockedUserCannotLogIn)
{
    CVudAdaice &admin = dev();
    ASSERT_EQ(admin.addUser(plainUser("op", "Op-pass1").get()), 0u);
    UserDetailInfoV30 st;
    std::memset(&st, 0, sizeof(st));
    std::strcpy(st.szUserName, "op");
    ASSERT_EQ(admin.getUserDetailInfoV30(&st), 0u);

    ASSERT_EQ(admin.setUserLockStatus(st.udwUserID, 1), 0u);
    uint32_t udwLocked = 0;
    ASSERT_EQ(admin.getUserLockStatus(st.udwUserID, &udwLocked), 0u);
    EXPECT_EQ(udwLocked, 1u);
    EXPECT_EQ(loginAs("op", "Op-pass1"), kRefused);
    ASSERT_EQ(admin.setUserLockStatus(st.udwUserID, 0), 0u);
    EXPECT_EQ(loginAs("op", "Op-pass1"), 0u);
}

TEST_F(RoundTrip, ResetContactDataIsKept)
{
    ResetPwdVertifyInfo st{};
    std::strcpy(st.szEMail, "admin@example.org");
    std::strcpy(st.szPhone, "+1 555 0100");
    ASSERT_EQ(dev().setResetPwdVertifyInfo(&st), 0u);
    ResetPwdVertifyInfo stRead{};
    ASSERT_EQ(dev().getResetPwdVertifyInfo(&stRead), 0u);
    EXPECT_STREQ(stRead.szEMail, "admin@example.org");
    EXPECT_STREQ(stRead.szPhone, "+1 555 0100");
}

TEST_F(RoundTrip, DomainUserIsAuthorisedWithItsOwnPassword)
{
    device->setDomainUser("alice@corp", "Alice-1");
    for (const char *pszPassword : {"Alice-1", "wrong"}) {
        Session session(KV_NEW(CNetOVRA));
        DevLoginInfo st;
        st.m_strDevIP = "127.0.0.1";
        st.m_udwPort = server.port();
        st.m_strUserName = "alice@corp";
        st.m_strPassword = pszPassword;
        session->getRSAPublicKey(st);
        uint32_t udwRet = session->loginByDomainUser(st);
        if (std::strcmp(pszPassword, "Alice-1") == 0) {
            EXPECT_EQ(udwRet, 0u);
            // The session now holds the domain user's login data.
            EXPECT_EQ(session->manager().ovraAreaSystem().getLoginInfo().m_strUserName, "alice@corp");
        } else {
            // A wrong password fails Digest already.
            EXPECT_NE(udwRet, 0u);
        }
    }
}

TEST_F(KeyRefresh, StaleKeyFetchedOnceAndTheRequestSentAgain)
{
    reply("{}");
    device->rotateKey();
    answers("POST", kUserPath, {60068, 0});
    answerKey();
    EXPECT_EQ(dev().addUser(plainUser("op", "pw").get()), 0u);
    const std::string strHead = R"(POST /OVRA/V1.0/System/Security/User {"level":2,"UserName":"op","BasePermission":6,)"
                                R"("Num":1,"ChannelPermissionList":[{"ID":1,"Permission":3}],)";
    EXPECT_EQ(sentPlain(), strHead + R"("PIN":"enc?","RSAPublicKey":"other-key"}; GET /OVRA/V1.1/System/Security/RSA; )" +
                               strHead + R"("PIN":"enc:pw","RSAPublicKey":"dev-key"})");
}

TEST_F(KeyRefresh, SecondRefusalIsReturnedWithoutAThirdAttempt)
{
    reply("{}");
    answers("PUT", "/OVRA/V1.0/System/User/CurrentPIN", {60068});
    answerKey();
    EXPECT_EQ(dev().modifyCurrentPin("a", "b"), 60068u);
    const std::string strSent = sentPlain();
    EXPECT_EQ(strSent.find("PUT"), 0u);
    EXPECT_NE(strSent.find("; GET /OVRA/V1.1/System/Security/RSA; PUT"), std::string::npos) << strSent;
    size_t udwPuts = 0;
    for (size_t at = strSent.find("PUT /"); at != std::string::npos; at = strSent.find("PUT /", at + 1)) {
        ++udwPuts;
    }
    EXPECT_EQ(udwPuts, 2u) << strSent;
}

TEST_F(KeyRefresh, BothKeyRequestsFailingGiveTheLastOnesCode)
{
    reply("{}");
    answers("POST", kUserPath, {60068});
    server.route("GET", kKeyV11, devsim::Reply::text("no such resource", 404));
    answers("GET", "/OVRA/V1.0/System/Security/RSA", {60001});
    EXPECT_EQ(dev().addUser(plainUser("op", "pw").get()), 60001u);
    size_t udwPosts = 0;
    for (const devsim::Request &r : server.requests()) {
        udwPosts += r.method == "POST" ? 1 : 0;
    }
    EXPECT_EQ(udwPosts, 1u);
}

TEST_F(KeyRefresh, PasswordThatCannotBeEncryptedIsNeverSent)
{
    reply("{}");
    answerKey();
    // One RSA block holds 117 bytes.
    std::string strLong(200, 'p');
    auto p = plainUser("op", "");
    std::strcpy(p->szPIN, strLong.c_str());
    EXPECT_EQ(dev().addUser(p.get()), 200u);
    EXPECT_EQ(sentPlain(), "GET /OVRA/V1.1/System/Security/RSA");
}

TEST_F(KeyRefresh, SessionWithoutAKeyFetchesOneFirst)
{
    DevLoginInfo st = dev().manager().ovraAreaSecurity().getLoginInfo();
    st.m_strRSAPublicKeyE.clear();
    st.m_strRSAPublicKeyN.clear();
    dev().manager().ovraAreaSecurity().setLoginInfo(st);
    reply("{}");
    answerKey();
    EXPECT_EQ(dev().modifyCurrentPin("a", "b"), 0u);
    EXPECT_EQ(sentPlain(), "GET /OVRA/V1.1/System/Security/RSA; PUT /OVRA/V1.0/System/User/CurrentPIN "
                           R"({"OldPIN":"enc:a","NewPIN":"enc:b","RSAPublicKey":"dev-key"})");
}

TEST_F(KeyRefresh, DomainUserKeyGoesIntoItsRecordAndTheArea)
{
    DevLoginInfo st;
    dev().getLoginInfo(st);
    st.m_strUserName = "alice@corp";
    st.m_strPassword = "Alice-1";
    reply("{}");
    device->rotateKey();
    answers("PUT", "/OVRA/V1.0/System/LDAP/DomainUser/Authorization", {60068, 0});
    answerKey();
    EXPECT_EQ(dev().loginByDomainUser(st), 0u);
    EXPECT_EQ(st.m_strRSAPublicKeyN, device->rsaModulusHex());
    EXPECT_EQ(st.m_enAuthMode, 2);
    DevLoginInfo stArea = dev().manager().ovraAreaSecurity().getLoginInfo();
    EXPECT_EQ(stArea.m_strUserName, "alice@corp");
    EXPECT_EQ(stArea.m_strRSAPublicKeyN, device->rsaModulusHex());
    EXPECT_EQ(sentPlain(),
              R"(PUT /OVRA/V1.0/System/LDAP/DomainUser/Authorization {"DomainUserName":"alice@corp","PIN":"enc?",)"
              R"("RSAPublicKey":"other-key"}; GET /OVRA/V1.1/System/Security/RSA; )"
              R"(PUT /OVRA/V1.0/System/LDAP/DomainUser/Authorization {"DomainUserName":"alice@corp",)"
              R"("PIN":"enc:Alice-1","RSAPublicKey":"dev-key"})");
}
