// The user, permission, role and second-generation user exports against
// the simulated device that holds its accounts for real: the export frame
// around each operation, what the session's own password does, the checks
// of the batch deletion, and what the list walks hand over (and keep).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "accounts_fixture.h"
#include "common/bp/log_writer.h"
#include "system/ovra_accounts.h"
#include "src/core/sigleObject.h"
#include "support/temp_dir.h"

using namespace ns_Velkit;
using accounts_test::cleared;
using accounts_test::marked;

namespace {

// Calls the exported user, role and permission functions through a logged-in handle and checks
// what a caller sees: the return value, the stored error code, the filled records and the log. One
// fixture runs a table of calls that have to be refused before anything is sent. The other
// replaces the server's routes with those of the simulated device, so that what one export creates
// is there for the next to read, change or delete. Exports report only success or failure, and the
// reason is read afterwards from the shared s_pSingleObj. A check of lastError() therefore has to
// follow its call before another export runs.
uint32_t lastError()
{
    return s_pSingleObj->getLastError();
}

// Not null, so it gets past a null check and is refused only where the handle is looked up, with
// 101200. The tests never dereference it.
void *const kNoDevice = reinterpret_cast<void *>(0x24);

// An export called with one argument left out (or an unknown handle): the
// code it stores, and nothing may reach the device.
struct Refusal {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char *name;
    std::function<bool(void *lpUserID)> call;  // true when the export answered TRUE or a handle
    // The code expected in the singleton after the call, not a value that the export returns.
    uint32_t lastError;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

// The argument u is the fixture's logged-in handle. Rows that test the handle itself ignore it and
// pass null or kNoDevice: a null handle is stored as 102, an unknown one as 101200.
const Refusal kRefusals[] = {
    {"UserListNull", [](void *u) { return KORVAL_GetUserDetailList(u, nullptr) != FALSE; }, 102},
    {"UserInfoNull", [](void *u) { return KORVAL_GetUserDetailInfo(u, nullptr) != FALSE; }, 102},
    {"CreateNull", [](void *u) { return KORVAL_CreateUser(u, nullptr) != FALSE; }, 102},
    {"ModifyNull", [](void *u) { return KORVAL_ModifyUser(u, nullptr) != FALSE; }, 102},
    {"DeleteNull", [](void *u) { return KORVAL_DeleteUser(u, nullptr) != FALSE; }, 102},
    {"PasswordNull", [](void *u) { return KORVAL_ModifyPassword(u, nullptr) != FALSE; }, 102},
    {"DevPasswordNull", [](void *u) { return KORVAL_GetDevPassword(u, nullptr) != FALSE; }, 102},
    {"ChangeNull", [](void *u) { return KORVAL_ChangePassword(u, nullptr) != FALSE; }, 102},
    {"RightsNull", [](void *u) { return KORVAL_GetCurrentUserRightList(u, nullptr) != FALSE; }, 102},
    {"RightsUnknownUser",
     [](void *) {
         // The record is valid, so the unknown handle is the only thing left to refuse.
         UserRightList st{};
         return KORVAL_GetCurrentUserRightList(kNoDevice, &st) != FALSE;
     },
     101200},
    {"AddRoleNull", [](void *u) { return KORVAL_AddRole(u, nullptr) != FALSE; }, 102},
    {"ModifyRoleNull", [](void *u) { return KORVAL_ModifyRole(u, nullptr) != FALSE; }, 102},
    {"DeleteRoleUnknownUser", [](void *) { return KORVAL_DeleteRole(kNoDevice, 1) != FALSE; }, 101200},
    {"BatchDelRoleNull", [](void *u) { return KORVAL_BatchDelRole(u, nullptr) != FALSE; }, 102},
    {"LockUserNull", [](void *) { return KORVAL_SetUserLockStatus(nullptr, 1, 1) != FALSE; }, 102},
    {"LockStatusNull", [](void *u) { return KORVAL_GetUserLockStatus(u, 1, nullptr) != FALSE; }, 102},
    {"RolesOfUserNull", [](void *u) { return KORVAL_ModifyRoleInfoOfUser(u, 1, nullptr) != FALSE; }, 102},
    {"CurrentPinOldNull", [](void *u) { return KORVAL_ModifyCurrentPin(u, nullptr, "n") != FALSE; }, 102},
    {"CurrentPinNewNull", [](void *u) { return KORVAL_ModifyCurrentPin(u, "o", nullptr) != FALSE; }, 102},
    {"AddV30Null", [](void *u) { return KORVAL_AddUserV30(u, nullptr) != FALSE; }, 102},
    {"ModifyV30Null", [](void *u) { return KORVAL_ModifyUserV30(u, nullptr) != FALSE; }, 102},
    {"GetV30Null", [](void *u) { return KORVAL_GetUserDetailInfoV30(u, nullptr) != FALSE; }, 102},
    {"FindRoleNull", [](void *u) { return KORVAL_FindRoleInfo(u, nullptr) != nullptr; }, 102},
    {"FindRolesUnknownUser", [](void *) { return KORVAL_FindRoleInfoList(kNoDevice) != nullptr; }, 101200},
    {"FindRolesOfUserNull", [](void *) { return KORVAL_FindRoleBaseInfoOfUserList(nullptr, 1) != nullptr; }, 102},
    {"FindUsersUnknownUser", [](void *) { return KORVAL_FindUserDetailInfoListV30(kNoDevice) != nullptr; }, 101200},
    {"FindUsersByOrgNull", [](void *) { return KORVAL_FindUserDetailInfoListByOrg(nullptr, 1) != nullptr; }, 102},
    {"NextPermissionNullHandle",
     [](void *) {
         // A valid record again, so that 102 can only come from the null handle. The next row
         // passes an unknown handle in the same way and expects 101200.
         RolePermissionInfo st{};
         return KORVAL_FindNextRolePermissionInfo(nullptr, &st) != FALSE;
     },
     102},
    {"NextRoleUnknownHandle",
     [](void *) {
         RoleInfo st{};
         return KORVAL_FindNextRoleInfo(kNoDevice, &st) != FALSE;
     },
     101200},
    {"CloseRolePermissionsUnknownHandle", [](void *) { return KORVAL_FindCloseRolePermissionList(kNoDevice) != FALSE; },
     101200},
    {"CloseUsersNullHandle", [](void *) { return KORVAL_FindCloseUserDetailInfoListV30(nullptr) != FALSE; }, 102},
    // The batch deletion checks everything before it looks the device up.
    {"DeleteV30NoNames",
     [](void *) {
         // The count of names is 0 and the rest of the arguments are usable. The handle is
         // unknown, so a lookup made first would store 101200; the expected 102 shows that the
         // count is checked before it.
         UserNameInfo stName{};
         PlanResultInfo stResult{};
         PlanResultList stResults{1, 0, &stResult};
         return KORVAL_DeleteUserV30(kNoDevice, 0, &stName, &stResults) != FALSE;
     },
     102},
    {"DeleteV30NullList",
     [](void *u) {
         // One name is announced but the name array is null. The result list is complete, so it
         // can't be the cause of the 102.
         PlanResultInfo stResult{};
         PlanResultList stResults{1, 0, &stResult};
         return KORVAL_DeleteUserV30(u, 1, nullptr, &stResults) != FALSE;
     },
     102},
    {"DeleteV30ResultRoomTooSmall",
     [](void *) {
         // Five names need five results and the list has room for four, which gives 130. The count
         // of 4 matches the real array, so even a call that went ahead would be told the true
         // room.
         UserNameInfo astNames[5] = {};
         PlanResultInfo astResults[4] = {};
         PlanResultList stResults{4, 0, astResults};
         return KORVAL_DeleteUserV30(kNoDevice, 5, astNames, &stResults) != FALSE;
     },
     130},
    {"DeleteV30NoResultArray",
     [](void *) {
         // The room is enough by its count, one result for one name, but there is no array behind
         // it. That is told apart from a null argument: 101 here, 102 there.
         UserNameInfo stName{};
         PlanResultList stResults{1, 0, nullptr};
         return KORVAL_DeleteUserV30(kNoDevice, 1, &stName, &stResults) != FALSE;
     },
     101},
};

// Takes the parameter interface separately instead of deriving from TestWithParam, because the
// class already gets its ::testing::Test base through AccountsTest.
class AccountRefusal : public accounts_test::AccountsTest, public ::testing::WithParamInterface<Refusal> {};

// The accounts of the simulated device, behind its own routes.
class AccountExports : public accounts_test::AccountsTest {
protected:
    // The order matters. The log is redirected first, so that what the base set-up logs lands in
    // the temporary file too. The base's routes are then replaced by the simulated device's own,
    // and the requests recorded up to here are dropped last, so that a test finds only its own.
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        AccountsTest::SetUp();
        server.clearRoutes();
        device->installRoutes();
        server.clearRequests();
    }
    // Undoes SetUp() in reverse: the session goes first, while the log still has its file, and
    // then the log is reset. The directory is a member, so it is still there during both steps.
    void TearDown() override
    {
        AccountsTest::TearDown();
        LOG_ResetForTesting();
    }
    // Reads the whole file on each call. A check at the end of a test that some text is absent
    // therefore covers everything logged since SetUp().
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }

    // A request that needs the session's credentials.
    bool stillWorks()
    {
        // The record lives on the heap because it is large: 64 users with 512 permission entries
        // each make 32768 entries. Its content is ignored, as only the success of the request
        // counts.
        auto p = cleared<UserDetailList>();
        return KORVAL_GetUserDetailList(lpUserID, p.get()) != FALSE;
    }

    // Creates a level 2 user without channel permissions. The names are copied unchecked, so
    // callers have to pass short literals. A failed ASSERT_TRUE leaves only this helper, and the
    // calling test goes on with the failure recorded.
    void addUser(const char *pszName, const char *pszPin)
    {
        auto p = cleared<UserDetailInfo>();
        p->udwLevel = 2;
        std::strcpy(p->szUserName, pszName);
        std::strcpy(p->szPIN, pszPin);
        ASSERT_TRUE(KORVAL_CreateUser(lpUserID, p.get())) << lastError();
    }

    // Finds the ID that the device gave to a user by reading the user back by name. It uses
    // EXPECT_TRUE because the ASSERT macros need a function that returns void.
    uint32_t userID(const char *pszName)
    {
        auto p = cleared<UserDetailInfoV30>();
        std::strcpy(p->szUserName, pszName);
        uint32_t audwRoles[16];
        // The role count is the caller's room on the way in. If it were left at 0, the lookup
        // would fail for a user who holds roles, such as "night" with two.
        p->udwRoleNum = 16;
        p->pudwRoleIDList = audwRoles;
        EXPECT_TRUE(KORVAL_GetUserDetailInfoV30(lpUserID, p.get())) << lastError();
        return p->udwUserID;
    }

private:
    // Belongs to the fixture, so each test logs into a directory of its own, which lasts until
    // after TearDown().
    korval_test::TempDir m_logDir;
};

}  // namespace

TEST_P(AccountRefusal, StoredAndNothingSent)
{
    const Refusal &r = GetParam();
    // A code that no row expects. If an export failed without storing its reason, the 77 would
    // still be there and the comparison would show it.
    s_pSingleObj->setLastError(77);
    server.clearRequests();
    EXPECT_FALSE(r.call(lpUserID));
    EXPECT_EQ(lastError(), r.lastError);
    EXPECT_EQ(sentPlain(), "");
}

// The generator names each test after its row. Without it the tests would carry only their index,
// which shifts when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Exports, AccountRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST_F(AccountExports, DevPasswordIsTheLoginsCutAndTerminated)
{
    // Larger than the 64 bytes the export fills and preset to 'x', so that a write past byte 63
    // shows.
    char szPassword[80];
    std::memset(szPassword, 'x', sizeof(szPassword));
    ASSERT_TRUE(KORVAL_GetDevPassword(lpUserID, szPassword));
    EXPECT_STREQ(szPassword, kPassword);
    // Covers bytes 10 to 63, as 10 + 54 = 64. It holds only while kPassword has at most ten
    // characters.
    EXPECT_EQ(std::string(szPassword + 10, 54), std::string(54, '\0')) << "zero-padded to the 64th byte";
    EXPECT_EQ(szPassword[64], 'x');
    EXPECT_EQ(sentPlain(), "") << "read from the session, not the device";

    // 70 characters are too many for the 64 bytes: 63 are kept, the terminator takes byte 63, and
    // byte 64 has to stay 'x'.
    const std::string strLong(70, 'p');
    // The login is read first and written back with only the password replaced, so the rest of the
    // session's data stays as it was. The device isn't told, which is enough here because the
    // export answers from the session.
    DevLoginInfo st;
    dev().getLoginInfo(st);
    st.m_strPassword = strLong;
    dev().setLoginInfo(st);
    std::memset(szPassword, 'x', sizeof(szPassword));
    ASSERT_TRUE(KORVAL_GetDevPassword(lpUserID, szPassword));
    EXPECT_EQ(std::string(szPassword), strLong.substr(0, 63));
    EXPECT_EQ(szPassword[64], 'x');
}

TEST_F(AccountExports, UsersMadeReadAndRemoved)
{
    addUser("op", "Op-pass1");
    EXPECT_EQ(device->passwordOf("op"), "Op-pass1");

    auto pList = cleared<UserDetailList>();
    ASSERT_TRUE(KORVAL_GetUserDetailList(lpUserID, pList.get()));
    // The account that the device starts with comes first, and the new one follows at index 1.
    ASSERT_EQ(pList->udwNum, 2u);
    EXPECT_STREQ(pList->astUserDetailInfo[1].szUserName, "op");

    // A marked record is filled with 0xEE, so the '\0' found in szPIN below was written by the
    // export and isn't left over from the set-up.
    auto pInfo = marked<UserDetailInfo>();
    std::strcpy(pInfo->szUserName, "op");
    ASSERT_TRUE(KORVAL_GetUserDetailInfo(lpUserID, pInfo.get()));
    EXPECT_EQ(pInfo->udwLevel, 2u);
    EXPECT_EQ(pInfo->szPIN[0], '\0') << "no password is handed out";

    ASSERT_TRUE(KORVAL_DeleteUser(lpUserID, "op"));
    // The second deletion reaches the device and is refused there, so the stored code is the
    // device's own and not one of the library's.
    EXPECT_FALSE(KORVAL_DeleteUser(lpUserID, "op"));
    EXPECT_EQ(lastError(), static_cast<uint32_t>(devsim::OvraAccounts::kNoSuchUser));
    EXPECT_NE(logText().find("username : op"), std::string::npos);
    std::strcpy(pInfo->szUserName, "op");
    EXPECT_FALSE(KORVAL_GetUserDetailInfo(lpUserID, pInfo.get()));
    // Compares with the library's log text letter by letter, its spelling included. A change of
    // that message has to be made here as well.
    EXPECT_NE(logText().find("Get User Detai lInfo fail, retcode : "), std::string::npos);
    EXPECT_EQ(logText().find("Op-pass1"), std::string::npos) << "passwords are never logged";
}

TEST_F(AccountExports, PasswordChangesOfTheSessionsOwnUser)
{
    // A second account is needed to tell the two cases apart: changing another user's password
    // must not touch the one kept in the handle, while changing the session's own must replace it.
    addUser("op", "Op-pass1");
    // Another user's password leaves the session's.
    UserPasswordInfo st{};
    std::strcpy(st.szUserName, "op");
    std::strcpy(st.szNewPIN, "Op-pass2");
    ASSERT_TRUE(KORVAL_ModifyPassword(lpUserID, &st));
    EXPECT_EQ(device->passwordOf("op"), "Op-pass2");
    EXPECT_TRUE(stillWorks());

    // From here on the named user is the session's own. The current password has to be right this
    // time, and after the change the handle has to carry the new one or later requests would fail.
    std::strcpy(st.szUserName, kUser);
    std::strcpy(st.szNewPIN, "Admin-2");
    std::strcpy(st.szCurrentPIN, kPassword);
    ASSERT_TRUE(KORVAL_ModifyPassword(lpUserID, &st));
    EXPECT_TRUE(stillWorks()) << "later requests use the new password";
    char szPassword[64] = {};
    ASSERT_TRUE(KORVAL_GetDevPassword(lpUserID, szPassword));
    EXPECT_STREQ(szPassword, "Admin-2");

    // Refused: the handle keeps its password.
    std::strcpy(st.szNewPIN, "Admin-3");
    // A wrong current password makes the device refuse. The handle must then still hold "Admin-2";
    // had it taken "Admin-3" before the answer came, it would no longer match the device.
    std::strcpy(st.szCurrentPIN, "not it");
    EXPECT_FALSE(KORVAL_ModifyPassword(lpUserID, &st));
    EXPECT_EQ(lastError(), static_cast<uint32_t>(devsim::OvraAccounts::kWrongPassword));
    ASSERT_TRUE(KORVAL_GetDevPassword(lpUserID, szPassword));
    EXPECT_STREQ(szPassword, "Admin-2");

    // The session's own password changed by the two other exports.
    ASSERT_TRUE(KORVAL_ChangePassword(lpUserID, "Admin-4"));
    EXPECT_EQ(device->password(), "Admin-4");
    EXPECT_TRUE(stillWorks());
    // This export takes the old password from the caller, so it has to be the "Admin-4" set just
    // before.
    ASSERT_TRUE(KORVAL_ModifyCurrentPin(lpUserID, "Admin-4", "Admin-5"));
    EXPECT_EQ(device->password(), "Admin-5");
    EXPECT_TRUE(stillWorks());
    EXPECT_EQ(logText().find("Admin-"), std::string::npos) << "passwords are never logged";
}

TEST_F(AccountExports, RightsOfTheSession)
{
    // A fixed answer, so the expected numbers can be read off it. The second permission has no
    // minor part and still counts, which makes two rights.
    device->answer("GET", "/OVRA/V1.0/System/Private/User/CurrentUser",
                   R"({"RolePermissions":[{"MajorPermission":1,"MinorPermission":2},{"MajorPermission":3}],)"
                   R"("Orgs":[7,8,9]})");
    auto p = marked<UserRightList>();
    ASSERT_TRUE(KORVAL_GetCurrentUserRightList(lpUserID, p.get())) << lastError();
    EXPECT_EQ(p->udwRightNum, 2u);
    EXPECT_EQ(p->astRight[0].udwMinorPermission, 2u);
    EXPECT_EQ(p->udwOrgNum, 3u);
    EXPECT_EQ(p->audwOrgID[2], 9u);

    // Without the permission list the reply is unusable. The call fails with the library's own
    // code, although the device answered.
    device->answer("GET", "/OVRA/V1.0/System/Private/User/CurrentUser", "{}");
    EXPECT_FALSE(KORVAL_GetCurrentUserRightList(lpUserID, p.get()));
    EXPECT_EQ(lastError(), KORVAL_E_JSON_NODE);
}

TEST_F(AccountExports, RoleWalksKeepWhatIsTheCallers)
{
    uint32_t audwOrgs[] = {7, 8};
    uint32_t audwChannels[10] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // Two permissions of different shape: the first has two organisations and no channels, the
    // second ten channels and no organisations. Clearing them first matters, because the lists not
    // set here need a count of 0 and a null pointer.
    RolePermissionInfo astPerm[2];
    std::memset(astPerm, 0, sizeof(astPerm));
    astPerm[0].udwMajorPermission = 1;
    astPerm[0].udwOrgNum = 2;
    astPerm[0].pudwOrgList = audwOrgs;
    astPerm[1].udwMajorPermission = 2;
    astPerm[1].udwMinorPermission = 5;
    astPerm[1].udwChlNum = 10;
    astPerm[1].pudwChlList = audwChannels;
    RoleInfo stRole;
    std::memset(&stRole, 0, sizeof(stRole));
    stRole.udwLevel = 2;
    std::strcpy(stRole.szName, "guards");
    std::strcpy(stRole.szDesc, "front gate");
    stRole.udwNum = 2;
    stRole.pstPermissions = astPerm;
    ASSERT_TRUE(KORVAL_AddRole(lpUserID, &stRole)) << lastError();

    void *lpRoles = KORVAL_FindRoleInfoList(lpUserID);
    ASSERT_NE(lpRoles, nullptr) << lastError();
    RolePermissionInfo stMine{};
    auto pRole = marked<RoleInfo>();
    // The marked record would otherwise hold 0xEE bytes as its pointer. With a known address in
    // it, the test can prove that the walk leaves the pointer alone.
    pRole->pstPermissions = &stMine;
    ASSERT_TRUE(KORVAL_FindNextRoleInfo(lpRoles, pRole.get()));
    EXPECT_STREQ(pRole->szName, "guards");
    EXPECT_STREQ(pRole->szDesc, "front gate");
    EXPECT_EQ(pRole->udwLevel, 2u);
    EXPECT_EQ(pRole->pstPermissions, &stMine) << "the permission pointer stays the caller's";
    EXPECT_EQ(pRole->udwNum, 0xEEEEEEEEu);
    EXPECT_EQ(pRole->byRes[0], 0xEE);
    const uint32_t udwRoleID = pRole->udwID;
    // The only role has been handed over, so the walk ends here with 11. The handle stays open
    // after that and still has to be closed.
    EXPECT_FALSE(KORVAL_FindNextRoleInfo(lpRoles, pRole.get()));
    EXPECT_EQ(lastError(), 11u);
    EXPECT_TRUE(KORVAL_FindCloseRoleInfoList(lpRoles));

    // The role's permissions: too little room gives the needed counts, and
    // the same permission comes once there is room.
    auto pRead = cleared<RoleInfo>();
    // The ID is the input that picks the role. The same call fills in the role's other fields and
    // returns a handle to its permissions.
    pRead->udwID = udwRoleID;
    void *lpPerms = KORVAL_FindRoleInfo(lpUserID, pRead.get());
    ASSERT_NE(lpPerms, nullptr) << lastError();
    EXPECT_STREQ(pRead->szName, "guards");
    EXPECT_EQ(pRead->udwNum, 2u);
    uint32_t audwOrgRoom[4] = {};
    uint32_t audwChlRoom[10] = {};
    uint32_t udwEntrance = 0;
    RolePermissionInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwOrgNum = 4;
    st.pudwOrgList = audwOrgRoom;
    // Only 8 of the array's 10 places are announced. The first permission has no channels and
    // fits, while the second needs ten and does not.
    st.udwChlNum = 8;
    st.pudwChlList = audwChlRoom;
    st.udwEntranceNum = 1;
    st.pudwEntranceIDList = &udwEntrance;
    ASSERT_TRUE(KORVAL_FindNextRolePermissionInfo(lpPerms, &st));
    EXPECT_EQ(st.udwMajorPermission, 1u);
    EXPECT_EQ(st.udwOrgNum, 2u);
    EXPECT_EQ(audwOrgRoom[1], 8u);
    EXPECT_EQ(st.pudwEntranceIDList, &udwEntrance) << "the entrance fields stay the caller's";
    EXPECT_EQ(st.udwEntranceNum, 1u);

    // The counts go both ways: room on the way in, number of entries on the way out. The call
    // before left 2 organisations and 0 channels in them, so the room has to be set again.
    st.udwOrgNum = 4;
    st.udwChlNum = 8;
    st.udwTvwallNum = 0;
    EXPECT_FALSE(KORVAL_FindNextRolePermissionInfo(lpPerms, &st));
    EXPECT_EQ(lastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(st.udwOrgNum, 0u);
    EXPECT_EQ(st.udwChlNum, 10u);
    EXPECT_EQ(st.udwTvwallNum, 0u);
    EXPECT_EQ(audwChlRoom[0], 0u) << "nothing written into a list that is too small";

    // Now the count is enough but the array is missing, which is a different error. The permission
    // isn't used up by this failure either: the third attempt still gets it.
    st.udwChlNum = 10;
    st.pudwChlList = nullptr;
    EXPECT_FALSE(KORVAL_FindNextRolePermissionInfo(lpPerms, &st));
    EXPECT_EQ(lastError(), KORVAL_E_NULL_OBJECT);
    st.pudwChlList = audwChlRoom;
    ASSERT_TRUE(KORVAL_FindNextRolePermissionInfo(lpPerms, &st));
    EXPECT_EQ(st.udwMinorPermission, 5u);
    EXPECT_EQ(audwChlRoom[9], 20u);
    EXPECT_FALSE(KORVAL_FindNextRolePermissionInfo(lpPerms, &st));
    EXPECT_EQ(lastError(), 11u);
    EXPECT_TRUE(KORVAL_FindCloseRolePermissionList(lpPerms));

    // Closed with permissions still queued: their lists go with it (the
    // sanitizer run sees a leak otherwise).
    lpPerms = KORVAL_FindRoleInfo(lpUserID, pRead.get());
    ASSERT_NE(lpPerms, nullptr);
    EXPECT_TRUE(KORVAL_FindCloseRolePermissionList(lpPerms));
    // Closing removes the handle, so a second close finds nothing. It fails with an error and a
    // log line instead of touching the freed list.
    EXPECT_FALSE(KORVAL_FindCloseRolePermissionList(lpPerms));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_NE(logText().find("Invalid lpRoleHandle : "), std::string::npos);

    // The roles of a user.
    addUser("op", "Op-pass1");
    const uint32_t udwOp = userID("op");
    // The same one-element array serves for giving the role to the user and, further down, for
    // deleting it.
    uint32_t audwGiven[] = {udwRoleID};
    RoleList stGiven{1, audwGiven};
    ASSERT_TRUE(KORVAL_ModifyRoleInfoOfUser(lpUserID, udwOp, &stGiven));
    void *lpOfUser = KORVAL_FindRoleBaseInfoOfUserList(lpUserID, udwOp);
    ASSERT_NE(lpOfUser, nullptr) << lastError();
    auto pBase = marked<RoleBaseInfo>();
    ASSERT_TRUE(KORVAL_FindNextRoleBaseInfoOfUser(lpOfUser, pBase.get()));
    EXPECT_EQ(pBase->udwID, udwRoleID);
    EXPECT_STREQ(pBase->szRoleName, "guards");
    EXPECT_EQ(pBase->byRes[0], 0xEE);
    EXPECT_TRUE(KORVAL_FindCloseRoleBaseInfoOfUserList(lpOfUser));

    RoleDelListInfo stDel{1, audwGiven};
    ASSERT_TRUE(KORVAL_BatchDelRole(lpUserID, &stDel));
    // Deleting the role once more is the proof that the batch deletion took effect: the device no
    // longer knows the ID.
    EXPECT_FALSE(KORVAL_DeleteRole(lpUserID, udwRoleID));
    EXPECT_EQ(lastError(), static_cast<uint32_t>(devsim::OvraAccounts::kNoSuchRole));
}

TEST_F(AccountExports, SecondGenerationUsers)
{
    RoleInfo stRole;
    std::memset(&stRole, 0, sizeof(stRole));
    std::strcpy(stRole.szName, "guards");
    ASSERT_TRUE(KORVAL_AddRole(lpUserID, &stRole));
    std::strcpy(stRole.szName, "cleaners");
    ASSERT_TRUE(KORVAL_AddRole(lpUserID, &stRole));

    // Taken as the IDs of the two roles just added, without looking them up. This relies on the
    // device numbering its roles from 1 in the order they come.
    uint32_t audwRoles[] = {1, 2};
    auto pUser = cleared<UserDetailInfoV30>();
    std::strcpy(pUser->szUserName, "night");
    std::strcpy(pUser->szPIN, "Night-1");
    pUser->udwLevel = 3;
    pUser->udwOrgID = 9;
    pUser->stEndTime = {2030, 12, 31, {}};
    std::strcpy(pUser->stExtendInfo.szEmail, "night@example.org");
    pUser->udwRoleNum = 2;
    pUser->pudwRoleIDList = audwRoles;
    ASSERT_TRUE(KORVAL_AddUserV30(lpUserID, pUser.get())) << lastError();

    void *lpFind = KORVAL_FindUserDetailInfoListV30(lpUserID);
    ASSERT_NE(lpFind, nullptr) << lastError();
    uint32_t audwRoom[2] = {};
    auto pRead = marked<UserDetailInfoV30>();
    // Room for one role is plenty for the first user of the list, who has none. The count comes
    // back as 0.
    pRead->udwRoleNum = 1;
    pRead->pudwRoleIDList = audwRoom;
    ASSERT_TRUE(KORVAL_FindNextUserDetailInfoV30(lpFind, pRead.get())) << lastError();
    EXPECT_STREQ(pRead->szUserName, kUser);
    EXPECT_EQ(pRead->udwRoleNum, 0u);
    // Two roles do not fit into the room of one.
    pRead->udwRoleNum = 1;
    // Marked again to show that a failed call changes only the count and leaves the other fields
    // alone.
    pRead->udwLevel = 0xEEEEEEEEu;
    EXPECT_FALSE(KORVAL_FindNextUserDetailInfoV30(lpFind, pRead.get()));
    EXPECT_EQ(lastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(pRead->udwRoleNum, 2u) << "the needed count";
    EXPECT_EQ(pRead->udwLevel, 0xEEEEEEEEu);
    // Needs no new room set: the failed call left the needed count of 2 in udwRoleNum, which now
    // serves as the room and matches the two places of audwRoom.
    ASSERT_TRUE(KORVAL_FindNextUserDetailInfoV30(lpFind, pRead.get()));
    EXPECT_STREQ(pRead->szUserName, "night");
    EXPECT_EQ(pRead->udwLevel, 3u);
    EXPECT_EQ(pRead->stEndTime.dwYear, 2030);
    EXPECT_STREQ(pRead->stExtendInfo.szEmail, "night@example.org");
    EXPECT_EQ(audwRoom[1], 2u);
    EXPECT_EQ(pRead->pudwRoleIDList, audwRoom);
    EXPECT_EQ(static_cast<uint8_t>(pRead->szPIN[0]), 0xEE) << "the password fields stay the caller's";
    EXPECT_EQ(static_cast<uint8_t>(pRead->szOldPIN[0]), 0xEE);
    EXPECT_EQ(pRead->byRes1[0], 0xEE);
    EXPECT_EQ(pRead->byRes[0], 0xEE);
    EXPECT_TRUE(KORVAL_FindCloseUserDetailInfoListV30(lpFind));

    // By organisation the list names no roles: a caller without a role list takes it.
    lpFind = KORVAL_FindUserDetailInfoListByOrg(lpUserID, 9);
    ASSERT_NE(lpFind, nullptr) << lastError();
    // A cleared record has a role count of 0 and a null list. That works for "night", who does
    // hold two roles, only because this list carries none.
    auto pByOrg = cleared<UserDetailInfoV30>();
    ASSERT_TRUE(KORVAL_FindNextUserDetailInfoV30(lpFind, pByOrg.get())) << lastError();
    EXPECT_STREQ(pByOrg->szUserName, "night");
    EXPECT_EQ(pByOrg->udwOrgID, 9u);
    EXPECT_FALSE(KORVAL_FindNextUserDetailInfoV30(lpFind, pByOrg.get()));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseUserDetailInfoListV30(lpFind));

    // Closed with a user and its roles still queued.
    lpFind = KORVAL_FindUserDetailInfoListV30(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_TRUE(KORVAL_FindCloseUserDetailInfoListV30(lpFind));

    // Locked, unlocked, and removed with a result per name.
    const uint32_t udwNight = userID("night");
    ASSERT_TRUE(KORVAL_SetUserLockStatus(lpUserID, udwNight, 1));
    UINT32 udwLocked = 0;
    ASSERT_TRUE(KORVAL_GetUserLockStatus(lpUserID, udwNight, &udwLocked));
    EXPECT_EQ(udwLocked, 1u);

    UserNameInfo astNames[2] = {};
    std::strcpy(astNames[0].szUserName, "night");
    std::strcpy(astNames[1].szUserName, "ghost");
    // Three places for two names. The count goes in as 3 and comes back as 2, and the third place
    // has to keep its 0xEE bytes.
    PlanResultInfo astResults[3];
    std::memset(astResults, 0xEE, sizeof(astResults));
    PlanResultList stResults{3, 0, astResults};
    ASSERT_TRUE(KORVAL_DeleteUserV30(lpUserID, 2, astNames, &stResults)) << lastError();
    EXPECT_EQ(stResults.udwNum, 2u);
    EXPECT_EQ(astResults[0].udwResultCode, 0u);
    EXPECT_EQ(astResults[0].udwID, udwNight);
    // The export answers TRUE although "ghost" doesn't exist. A caller learns of a single failure
    // only from the result code in that name's place, in the order of the names.
    EXPECT_EQ(astResults[1].udwResultCode, static_cast<uint32_t>(devsim::OvraAccounts::kNoSuchUser));
    EXPECT_EQ(astResults[2].udwID, 0xEEEEEEEEu);
    EXPECT_EQ(logText().find("Night-1"), std::string::npos) << "passwords are never logged";
}

TEST_F(AccountExports, ChannelPermissionsOfAUser)
{
    const char kData[] = R"({"BasePermission":6,"Num":2,"ChannelPermissionList":[{"ID":1,"Permission":3},)"
                         R"({"ID":2,"Permission":1}]})";
    // All four paths give the same data, so the exports can be told apart only by the request they
    // send.
    for (const char *pszPath : {"/OVRA/V1.0/System/Security/User/ChannelPermission",
                                "/OVRA/V1.2/System/Security/User/ChannelPermission",
                                "/OVRA/V1.1/System/Security/User/Permission", "/OVRA/V1.2/System/Security/User/Permission"}) {
        device->answer("GET", pszPath, kData);
    }
    struct Case {
        const char *name;
        // Gets a place for the base permission; the first two exports have no such parameter and
        // ignore it, so the 99 put there stays.
        std::function<void *(UINT32 *pudwBase)> find;
        const char *request;
        uint32_t base;  // 99: not written
    };
    // Local to the test because the lambdas use the fixture's handle. In the first row the name
    // has to be escaped for the query: the space becomes %20, '&' becomes %26 and '=' becomes %3D.
    const Case kCases[] = {
        {"plain", [&](UINT32 *) { return KORVAL_FindChnPermission(lpUserID, "op 1&x=2"); },
         "GET /OVRA/V1.0/System/Security/User/ChannelPermission?UserName=op%201%26x%3D2", 99},
        {"V30", [&](UINT32 *) { return KORVAL_FindChnPermission_V30(lpUserID, "op"); },
         "GET /OVRA/V1.2/System/Security/User/ChannelPermission?UserName=op", 99},
        {"version 1", [&](UINT32 *p) { return KORVAL_FindPermission(lpUserID, "op", 1, p); },
         "GET /OVRA/V1.1/System/Security/User/Permission?UserName=op", 6},
        {"version 2", [&](UINT32 *p) { return KORVAL_FindPermission(lpUserID, "op", 2, p); },
         "GET /OVRA/V1.2/System/Security/User/Permission?UserName=op", 6},
    };
    for (const Case &c : kCases) {
        server.clearRequests();
        UINT32 udwBase = 99;
        void *lpFind = c.find(&udwBase);
        ASSERT_NE(lpFind, nullptr) << c.name << ": " << lastError();
        EXPECT_EQ(sentPlain(), c.request) << c.name;
        EXPECT_EQ(udwBase, c.base) << c.name;
        auto p = marked<PermissionInfo>();
        ASSERT_TRUE(KORVAL_FindNextChnPermission(lpFind, p.get()));
        EXPECT_EQ(p->dwID, 1);
        EXPECT_EQ(p->dwPermission, 3);
        EXPECT_EQ(p->byRes[0], 0) << "the whole record is handed over";
        ASSERT_TRUE(KORVAL_FindNextChnPermission(lpFind, p.get()));
        EXPECT_EQ(p->dwID, 2);
        EXPECT_FALSE(KORVAL_FindNextChnPermission(lpFind, p.get()));
        EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
        EXPECT_TRUE(KORVAL_FindCloseChnPermission(lpFind));
    }

    // A user with a base permission and no channel permissions.
    device->answer("GET", "/OVRA/V1.1/System/Security/User/Permission", R"({"BasePermission":4,"Num":0})");
    // No channel permissions means no handle, and the error says that the list is at its end. The
    // base permission is still delivered, so a null return doesn't mean that nothing was written.
    UINT32 udwBase = 0;
    EXPECT_EQ(KORVAL_FindPermission(lpUserID, "op", 1, &udwBase), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(udwBase, 4u);
    EXPECT_EQ(KORVAL_FindPermission(lpUserID, "op", 1, nullptr), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
}
