// The account requests of an Ovra session: what each sends (credentials
// shown decrypted), what it fills and what it returns.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "accounts_fixture.h"
#include "src/core/QueryLists.h"
#include "support/text_search.h"

using namespace ns_Velkit;
using accounts_test::cleared;
using accounts_test::marked;

namespace {

// Runs single account requests of a session against prepared replies and compares three things:
// the request sent, the record filled and the value returned. Each table row holds a reply, a call
// and the expected outcome, and its lambda checks the record itself, because the record is gone
// once the lambda returns. One parameterised test works through the four tables for users,
// passwords, second-generation users and roles. Many replies claim more entries than they hold, or
// hold more than the caller has room for, to pin down which count wins.
std::string repeat(int n, const std::function<std::string(int)> &item)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i != 0 ? "," : "") + item(i);
    }
    return out;
}

struct Golden {
    // Used as the test's name, so it has to be unique within its table and free of spaces and
    // punctuation.
    const char *name;
    std::string replyData;
    // The status in the device's answer. A value other than 0 is handed back by the request
    // unchanged, as the row with 60001 shows.
    int status;
    // Makes one request and returns its result. Checks inside it have to be EXPECT ones, since a
    // lambda that returns a value can't use the ASSERT macros.
    std::function<uint32_t(CVudAdaice &)> call;
    uint32_t result;
    std::string request;  // "" when nothing may reach the device
};

// Lets GoogleTest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// Has to stand above the tables. They copy it while they are being initialised, and objects of one
// source file are initialised in the order of their definition.
const std::string kPermissions = R"("ChannelPermissionList":[{"ID":1,"Permission":3},{"ID":2,"Permission":5}])";

// Builds a user whose permission entries are all filled, whatever count is asked for. Entry i has
// the ID i + 1 and the permission 2i + 3, so the first two are 1 with 3 and 2 with 5. With a count
// of 600 the 512 entries that exist are still meaningful, which the row for that case needs.
std::unique_ptr<UserDetailInfo> user(const char *pszName, const char *pszPin, uint32_t udwNum)
{
    auto p = cleared<UserDetailInfo>();
    p->udwLevel = 1;
    std::strcpy(p->szUserName, pszName);
    std::strcpy(p->szPIN, pszPin);
    p->udwBasePermission = 3;
    p->udwNum = udwNum;
    for (uint32_t i = 0; i < KORVAL_MAX_CHN_PERMISSION_NUM; ++i) {
        p->astChnPermission[i].dwID = static_cast<int32_t>(i + 1);
        p->astChnPermission[i].dwPermission = static_cast<int32_t>(2 * i + 3);
    }
    return p;
}

// Builds a change of the user "op". The two switches decide which passwords belong in the request:
// NewPIN goes only when udwModifyPIN is 1, CurrentPIN only when udwSkipCurrentPIN is 0 as well.
// The password inside the user record is a decoy that must never turn up in the request.
std::unique_ptr<UserInfo> change(uint32_t udwModifyPIN, uint32_t udwSkipCurrentPIN)
{
    auto p = cleared<UserInfo>();
    std::unique_ptr<UserDetailInfo> u = user("op", "never sent", 1);
    p->stUserDetailInfo = *u;
    p->udwModifyPIN = udwModifyPIN;
    p->udwSkipCurrentPIN = udwSkipCurrentPIN;
    std::strcpy(p->szNewPIN, "new-pw");
    std::strcpy(p->szCurrentPIN, "old-pw");
    return p;
}

// The part that the three modify rows have in common. Its closing brace is left off on purpose, so
// that each row can add its own password fields and close the object.
const char kUserHead[] =
    R"({"level":1,"UserName":"op","BasePermission":3,"Num":1,"ChannelPermissionList":[{"ID":1,"Permission":3}])";

// Builds a full second-generation user. The role array isn't copied, so the caller has to keep it
// alive until the request is made. Some values are there only to show that they are not sent, such
// as the template's name and the 7s in the reserved bytes of the dates.
UserDetailInfoV30 userV30(uint32_t udwRoleNum, uint32_t *pudwRoles)
{
    UserDetailInfoV30 st;
    std::memset(&st, 0, sizeof(st));
    st.udwUserID = 12;
    st.udwLevel = 2;
    std::strcpy(st.szUserName, "op");
    std::strcpy(st.szPIN, "pw1");
    std::strcpy(st.szOldPIN, "pw0");
    std::strcpy(st.szTimeTemplateName, "never sent");
    // A negative ID shows that the field is sent as a signed number: the request has to say -1.
    st.dwTimeTemplateID = -1;
    st.stBeginTime = {2024, 1, 2, {7, 7, 7}};
    st.stEndTime = {2030, 12, 31, {7, 7, 7}};
    std::strcpy(st.stExtendInfo.szCertificateCode, "C1");
    std::strcpy(st.stExtendInfo.szEmail, "op@example.org");
    std::strcpy(st.stExtendInfo.szTelephone, "555");
    std::strcpy(st.stExtendInfo.szDesc, "night shift");
    std::strcpy(st.stExtendInfo.szName, "Olga P");
    st.udwOrgID = 9;
    st.udwRoleNum = udwRoleNum;
    st.pudwRoleIDList = pudwRoles;
    return st;
}

// Fragments without outer braces, placed in the middle of the expected requests. The order of the
// fields counts, since requests are compared as text.
const char kV30Dates[] =
    R"("TimeTemplateID":-1,"BeginTime":{"Year":2024,"Month":1,"Day":2},"EndTime":{"Year":2030,"Month":12,"Day":31})";
const char kV30Extend[] =
    R"("UserExtendInfo":{"CertificateCode":"C1","Email":"op@example.org","Telephone":"555","Desc":"night shift",)"
    R"("Name":"Olga P"})";

// The rows for first-generation users, their rights, the lock and the account limits. A row's last
// string is the full request, with method, path and body, and an encrypted value appears in it as
// "enc:" and its plain text.
const Golden kUsers[] = {
    {"GetUserEncodesTheNameAndNeverTakesThePassword",
     R"({"level":2,"UserName":"op&x","PIN":"secret","BasePermission":7,"Num":3,)" + kPermissions + "}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailInfo>();
         // The name is both input and output. It goes into the query escaped, '&' as %26 and the
         // space as %20, and is then overwritten by the name in the reply.
         std::strcpy(p->szUserName, "op&x y");
         uint32_t udwRet = dev.getUserDetailInfo(p.get());
         EXPECT_EQ(p->udwLevel, 2u);
         EXPECT_STREQ(p->szUserName, "op&x");
         EXPECT_EQ(p->szPIN[0], '\0');
         EXPECT_EQ(p->udwBasePermission, 7u);
         EXPECT_EQ(p->udwNum, 2u);  // "Num" 3 with two entries
         EXPECT_EQ(p->astChnPermission[1].dwPermission, 5);
         // The entry behind the last one received keeps its marks, so the copy stops at two
         // although the reply claims three.
         EXPECT_EQ(p->astChnPermission[2].dwID, static_cast<int32_t>(0xEEEEEEEE));
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User?UserName=op%26x%20y"},
    {"GetUserFillsAtMost512",
     R"({"Num":600,"ChannelPermissionList":[)" +
         repeat(700, [](int i) { return R"({"ID":)" + std::to_string(i) + R"(,"Permission":1})"; }) + "]}",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailInfo>();
         std::strcpy(p->szUserName, "op");
         uint32_t udwRet = dev.getUserDetailInfo(p.get());
         // Three numbers compete here: the reply claims 600, holds 700, and the record has room
         // for 512. The smallest wins, and the last place holds the entry with ID 511.
         EXPECT_EQ(p->udwNum, 512u);
         EXPECT_EQ(p->astChnPermission[511].dwID, 511);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User?UserName=op"},
    {"GetUserWithoutListClaimsNone", R"({"Num":3})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailInfo>();
         std::strcpy(p->szUserName, "op");
         uint32_t udwRet = dev.getUserDetailInfo(p.get());
         // A count without a list must come back as 0. Otherwise the caller would read three
         // entries that were never filled.
         EXPECT_EQ(p->udwNum, 0u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User?UserName=op"},
    {"AddUser", "{}", 0, [](CVudAdaice &dev) { return dev.addUser(user("op", "pw", 2).get()); }, 0,
     R"(POST /OVRA/V1.0/System/Security/User {"level":1,"UserName":"op","BasePermission":3,"Num":2,)"
     R"("ChannelPermissionList":[{"ID":1,"Permission":3},{"ID":2,"Permission":5}],"PIN":"enc:pw",)"
     R"("RSAPublicKey":"dev-key"})"},
    {"AddUserCountBeyondTheRecord", "{}", 0,
     [](CVudAdaice &dev) { return dev.addUser(user("op", "pw", 600).get()); }, 0, "*512"},
    {"ModifyUserWithoutPasswords", "{}", 0, [](CVudAdaice &dev) { return dev.modifyUser(change(0, 1).get()); }, 0,
     std::string("PUT /OVRA/V1.0/System/Security/User?UserName=op ") + kUserHead + R"(,"RSAPublicKey":"dev-key"})"},
    {"ModifyUserNewAndCurrent", "{}", 0, [](CVudAdaice &dev) { return dev.modifyUser(change(1, 0).get()); }, 0,
     std::string("PUT /OVRA/V1.0/System/Security/User?UserName=op ") + kUserHead +
         R"(,"NewPIN":"enc:new-pw","CurrentPIN":"enc:old-pw","RSAPublicKey":"dev-key"})"},
    {"ModifyUserNewOnly", "{}", 0, [](CVudAdaice &dev) { return dev.modifyUser(change(1, 1).get()); }, 0,
     std::string("PUT /OVRA/V1.0/System/Security/User?UserName=op ") + kUserHead +
         R"(,"NewPIN":"enc:new-pw","RSAPublicKey":"dev-key"})"},
    {"DeleteUser", "{}", 0, [](CVudAdaice &dev) { return dev.deleteUser("op"); }, 0,
     R"(DELETE /OVRA/V1.0/System/Security/User {"UserName":"op"})"},
    {"ListUsersEachWithItsOwnCount",
     R"({"Num":3,"UserDetailInfoList":[{"level":1,"UserName":"a","PIN":"x","BasePermission":2,"Num":1,)" +
         kPermissions + R"(},{"level":2,"UserName":"b",)" + kPermissions + "}]}",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailList>();
         uint32_t udwRet = dev.getUserDetailList(p.get());
         // The outer count follows the same rule as the inner ones: 3 claimed, 2 present, 2
         // reported.
         EXPECT_EQ(p->udwNum, 2u);
         EXPECT_STREQ(p->astUserDetailInfo[0].szUserName, "a");
         // This user's list has two entries but its own count says 1, so only one is taken. The
         // smaller of the two numbers decides, whichever it is.
         EXPECT_EQ(p->astUserDetailInfo[0].udwNum, 1u);
         EXPECT_EQ(p->astUserDetailInfo[0].szPIN[0], static_cast<char>(0xEE));  // never written
         EXPECT_EQ(p->astUserDetailInfo[1].udwLevel, 2u);
         EXPECT_EQ(p->astUserDetailInfo[1].udwNum, 0u);  // no count of its own
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User"},
    {"ListUsersBoundedByTheRecord",
     R"({"Num":70,"UserDetailInfoList":[)" +
         repeat(70, [](int i) { return R"({"UserName":"u)" + std::to_string(i) + "\"}"; }) + "]}",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailList>();
         uint32_t udwRet = dev.getUserDetailList(p.get());
         // 70 users were sent and the record holds 64, so the last one kept is number 63, counted
         // from 0.
         EXPECT_EQ(p->udwNum, 64u);
         EXPECT_STREQ(p->astUserDetailInfo[63].szUserName, "u63");
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User"},
    {"ListUsersNumZero", R"({"Num":0,"UserDetailInfoList":[]})", 0,
     [](CVudAdaice &dev) { return dev.getUserDetailList(cleared<UserDetailList>().get()); }, 11,
     "GET /OVRA/V1.0/System/Security/User"},
    {"ListUsersWithoutNum", R"({"UserDetailInfoList":[]})", 0,
     [](CVudAdaice &dev) { return dev.getUserDetailList(cleared<UserDetailList>().get()); }, 11,
     "GET /OVRA/V1.0/System/Security/User"},
    {"ListUsersWithoutList", R"({"Num":2})", 0,
     [](CVudAdaice &dev) { return dev.getUserDetailList(cleared<UserDetailList>().get()); }, 0xFFFFFFFFu,
     "GET /OVRA/V1.0/System/Security/User"},
    {"RightsBoundedByTheRecord",
     R"({"RolePermissions":[)" +
         repeat(300, [](int i) { return R"({"MajorPermission":)" + std::to_string(i) + R"(,"MinorPermission":2})"; }) +
         R"(],"Orgs":[)" + repeat(40, [](int i) { return std::to_string(i + 100); }) + "]}",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<UserRightList>();
         uint32_t udwRet = dev.getCurrentUserRightList(p.get());
         // Both lists are cut to the record: 300 rights to 256 and 40 organisations to 32. The
         // organisation IDs start at 100, so the last one kept is 31 + 100 = 131.
         EXPECT_EQ(p->udwRightNum, 256u);
         EXPECT_EQ(p->astRight[255].udwMajorPermission, 255u);
         EXPECT_EQ(p->udwOrgNum, 32u);
         EXPECT_EQ(p->audwOrgID[31], 131u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Private/User/CurrentUser"},
    {"RightsWithoutOrgsKeepTheRights", R"({"RolePermissions":[{"MajorPermission":4,"MinorPermission":5}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<UserRightList>();
         uint32_t udwRet = dev.getCurrentUserRightList(p.get());
         // The rights are stored before the organisations are looked for. The call returns 204 for
         // the missing list, yet the right already read stays in the record and the organisation
         // count is left untouched.
         EXPECT_EQ(p->udwRightNum, 1u);
         EXPECT_EQ(p->astRight[0].udwMinorPermission, 5u);
         EXPECT_EQ(p->udwOrgNum, 0xEEEEEEEEu);
         return udwRet;
     },
     204, "GET /OVRA/V1.0/System/Private/User/CurrentUser"},
    {"RightsEmpty", R"({"RolePermissions":[],"Orgs":[1]})", 0,
     [](CVudAdaice &dev) { return dev.getCurrentUserRightList(cleared<UserRightList>().get()); }, 204,
     "GET /OVRA/V1.0/System/Private/User/CurrentUser"},
    {"RightsMissing", R"({"Orgs":[1]})", 0,
     [](CVudAdaice &dev) { return dev.getCurrentUserRightList(cleared<UserRightList>().get()); }, 204,
     "GET /OVRA/V1.0/System/Private/User/CurrentUser"},
    {"Lock", "{}", 0, [](CVudAdaice &dev) { return dev.setUserLockStatus(7, 1); }, 0,
     R"(PUT /OVRA/V1.0/System/User/7/LockStatus {"Locked":1})"},
    {"LockStatus", R"({"Locked":1})", 0,
     [](CVudAdaice &dev) {
         // Starts with a value that is neither locked nor unlocked, so the 1 checked below must
         // come from the reply.
         uint32_t udwLocked = 9;
         uint32_t udwRet = dev.getUserLockStatus(7, &udwLocked);
         EXPECT_EQ(udwLocked, 1u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/User/7/LockStatus"},
    {"AccountLimits", R"({"MaxRoleNum":8,"MaxUserNum":16})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<KORVAL_USER_MANAGE_CAP_INFO_S>();
         uint32_t udwRet = dev.getUserManageCapabilities(p.get());
         EXPECT_EQ(p->udwMaxRoleNum, 8u);
         EXPECT_EQ(p->udwMaxUserNum, 16u);
         // Only the two limits are written. The reserved bytes keep what the caller had in them.
         EXPECT_EQ(p->byRes[0], 0xEE);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Users/Capabilities"},
    {"RefusedIsReturned", "{}", 60001,
     [](CVudAdaice &dev) { return dev.addUser(user("op", "pw", 0).get()); }, 60001,
     R"(POST /OVRA/V1.0/System/Security/User {"level":1,"UserName":"op","BasePermission":3,"Num":0,)"
     R"("ChannelPermissionList":[],"PIN":"enc:pw","RSAPublicKey":"dev-key"})"},
    {"NullUser", "{}", 0, [](CVudAdaice &dev) { return dev.addUser(nullptr); }, 102, ""},
    {"NullChange", "{}", 0, [](CVudAdaice &dev) { return dev.modifyUser(nullptr); }, 102, ""},
    {"NullName", "{}", 0, [](CVudAdaice &dev) { return dev.deleteUser(nullptr); }, 102, ""},
    {"NullList", "{}", 0, [](CVudAdaice &dev) { return dev.getUserDetailList(nullptr); }, 102, ""},
    {"NullRights", "{}", 0, [](CVudAdaice &dev) { return dev.getCurrentUserRightList(nullptr); }, 102, ""},
    {"NullLockWord", "{}", 0, [](CVudAdaice &dev) { return dev.getUserLockStatus(1, nullptr); }, 102, ""},
};

// The rows for passwords and for the contact data used in a reset. They differ in how an empty
// text is sent: as an empty string, encrypted like any other, or not at all.
const Golden kPasswords[] = {
    {"PasswordWithEmptyCurrent", "{}", 0,
     [](CVudAdaice &dev) {
         // The current password stays empty and goes out as a plain "", without encryption. The
         // row after it expects the opposite of modifyCurrentPin(), which encrypts an empty old
         // password to "enc:".
         UserPasswordInfo st{};
         std::strcpy(st.szUserName, "op");
         std::strcpy(st.szNewPIN, "n3w");
         return dev.modifyPassword(&st);
     },
     0,
     R"(PUT /OVRA/V1.0/System/Security/User/PIN {"UserName":"op","NewPIN":"enc:n3w","CurrentPIN":"",)"
     R"("RSAPublicKey":"dev-key"})"},
    {"CurrentPinBothEncryptedEvenEmpty", "{}", 0, [](CVudAdaice &dev) { return dev.modifyCurrentPin("", "n3w"); }, 0,
     R"(PUT /OVRA/V1.0/System/User/CurrentPIN {"OldPIN":"enc:","NewPIN":"enc:n3w","RSAPublicKey":"dev-key"})"},
    {"ResetContactPhoneOnly", "{}", 0,
     [](CVudAdaice &dev) {
         // Only the phone is set. The empty e-mail address is left out of the request altogether.
         ResetPwdVertifyInfo st{};
         std::strcpy(st.szPhone, "+1 555 0100");
         return dev.setResetPwdVertifyInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/System/Security/User/PIN/VertifyInfo {"Phone":"enc:+1 555 0100","RSAPublicKey":"dev-key"})"},
    {"ResetContactNone", "{}", 0,
     [](CVudAdaice &dev) {
         // With both texts empty the request is still sent, and the public key is all that remains
         // in it.
         ResetPwdVertifyInfo st{};
         return dev.setResetPwdVertifyInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/System/Security/User/PIN/VertifyInfo {"RSAPublicKey":"dev-key"})"},
    {"ResetContactRead", R"({"E-Mail":"a@example.org","Phone":"555"})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ResetPwdVertifyInfo>();
         uint32_t udwRet = dev.getResetPwdVertifyInfo(p.get());
         EXPECT_STREQ(p->szEMail, "a@example.org");
         EXPECT_STREQ(p->szPhone, "555");
         EXPECT_EQ(p->byRes[0], 0xEE);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Security/User/PIN/VertifyInfo"},
    {"NullPassword", "{}", 0, [](CVudAdaice &dev) { return dev.modifyPassword(nullptr); }, 102, ""},
    {"NullPin", "{}", 0, [](CVudAdaice &dev) { return dev.modifyCurrentPin("a", nullptr); }, 102, ""},
    {"NullContact", "{}", 0, [](CVudAdaice &dev) { return dev.setResetPwdVertifyInfo(nullptr); }, 102, ""},
};

// The rows for second-generation users. Here the caller owns the role array, so its room and its
// pointer are checked apart: too little room gives 130, a missing array 101.
const Golden kUsersV30[] = {
    {"AddWithoutRoles", "{}", 0,
     [](CVudAdaice &dev) {
         // With no roles the request has neither a count nor a list; a count of 0 isn't sent.
         UserDetailInfoV30 st = userV30(0, nullptr);
         return dev.addUserV30(&st);
     },
     0,
     std::string(R"(POST /OVRA/V1.1/System/Security/User {"OrgID":9,"Level":2,"UserName":"op",)") + kV30Dates +
         R"(,"PIN":"enc:pw1","RSAPublicKey":"dev-key",)" + kV30Extend + "}"},
    {"AddWithRoles", "{}", 0,
     [](CVudAdaice &dev) {
         // Local to the lambda, which is long enough: the request is built and sent before
         // addUserV30() returns.
         uint32_t audwRoles[] = {3, 4};
         UserDetailInfoV30 st = userV30(2, audwRoles);
         return dev.addUserV30(&st);
     },
     0,
     std::string(R"(POST /OVRA/V1.1/System/Security/User {"OrgID":9,"Level":2,"UserName":"op",)") + kV30Dates +
         R"(,"RoleNum":2,"RoleIDList":[3,4],"PIN":"enc:pw1","RSAPublicKey":"dev-key",)" + kV30Extend + "}"},
    {"AddRolesWithoutTheirList", "{}", 0,
     [](CVudAdaice &dev) {
         // A count of 2 with no list behind it is refused with 101 before anything is sent.
         UserDetailInfoV30 st = userV30(2, nullptr);
         return dev.addUserV30(&st);
     },
     101, ""},
    {"ModifyEmptyPasswordsStillEncrypted", "{}", 0,
     [](CVudAdaice &dev) {
         UserDetailInfoV30 st = userV30(0, nullptr);
         // Both passwords are emptied and still expected as "enc:", so a change always carries the
         // two fields. The request also names the user by an ID field spelt "UerID", as the
         // replies do, and leaves the organisation out although the record has one.
         st.szPIN[0] = '\0';
         st.szOldPIN[0] = '\0';
         return dev.modifyUserV30(&st);
     },
     0,
     std::string(R"(PUT /OVRA/V1.1/System/Security/User {"UerID":12,"Level":2,"UserName":"op",)") + kV30Dates +
         R"(,"NewPIN":"enc:","OldPIN":"enc:","RSAPublicKey":"dev-key",)" + kV30Extend + "}"},
    {"DeleteWithoutResult", R"({"Num":2})", 0,
     [](CVudAdaice &dev) {
         UserNameInfo astNames[2] = {};
         std::strcpy(astNames[0].szUserName, "a");
         std::strcpy(astNames[1].szUserName, "b");
         PlanResultInfo astResults[3];
         std::memset(astResults, 0xEE, sizeof(astResults));
         PlanResultList stList{3, 0, astResults};
         uint32_t udwRet = dev.deleteUserV30(2, astNames, &stList);
         // The reply has a count but no results. The call succeeds and the caller's list stays as
         // it was, with its 3 still the room given and not a number of results.
         EXPECT_EQ(stList.udwNum, 3u);
         EXPECT_EQ(astResults[0].udwID, 0xEEEEEEEEu);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.1/System/Security/User {"Num":2,"UserNameList":["a","b"]})"},
    {"DeleteResultsBoundedByTheCaller",
     R"({"Num":3,"Result":[{"ID":5,"ResultCode":0},{"ID":6,"ResultCode":60011},{"ID":7,"ResultCode":0}]})", 0,
     [](CVudAdaice &dev) {
         UserNameInfo astNames[2] = {};
         std::strcpy(astNames[0].szUserName, "a");
         std::strcpy(astNames[1].szUserName, "b");
         // One place more than the list announces. The reply brings three results for a room of
         // two, and a third one written would destroy the marks in this spare place.
         PlanResultInfo astResults[3];
         std::memset(astResults, 0xEE, sizeof(astResults));
         PlanResultList stList{2, 0, astResults};
         uint32_t udwRet = dev.deleteUserV30(2, astNames, &stList);
         EXPECT_EQ(stList.udwNum, 2u);
         EXPECT_EQ(astResults[1].udwID, 6u);
         EXPECT_EQ(astResults[1].udwResultCode, 60011u);
         // A field that the reply doesn't carry keeps its marks; it isn't set to 0.
         EXPECT_EQ(astResults[1].udwReqSeq, 0xEEEEEEEEu);
         EXPECT_EQ(astResults[2].udwID, 0xEEEEEEEEu);
         return udwRet;
     },
     0, R"(DELETE /OVRA/V1.1/System/Security/User {"Num":2,"UserNameList":["a","b"]})"},
    {"GetOneRolesCutToTheList",
     R"({"UerID":12,"OrgID":9,"Level":2,"UserName":"op","TimeTemplateID":3,"TimeTemplateName":"day",)"
     R"("BeginTime":{"Year":2024,"Month":1,"Day":2},"UserExtendInfo":{"Email":"e","Name":"n"},)"
     R"("RoleNum":3,"RoleIDList":[7,8]})",
     0,
     [](CVudAdaice &dev) {
         // Three roles are claimed and two listed, so two are copied and the count becomes 2. The
         // third place keeps its 0.
         uint32_t audwRoles[4] = {0, 0, 0, 0xEE};
         auto p = marked<UserDetailInfoV30>();
         std::strcpy(p->szUserName, "op");
         p->udwRoleNum = 3;
         p->pudwRoleIDList = audwRoles;
         uint32_t udwRet = dev.getUserDetailInfoV30(p.get());
         EXPECT_EQ(p->udwUserID, 12u);
         EXPECT_EQ(p->udwOrgID, 9u);
         EXPECT_STREQ(p->szTimeTemplateName, "day");
         EXPECT_EQ(p->stBeginTime.dwDay, 2);
         // The reply has no end date, so those fields keep the caller's bytes. A caller who wants
         // zeros there has to clear the record first.
         EXPECT_EQ(p->stEndTime.dwYear, static_cast<int32_t>(0xEEEEEEEE));
         EXPECT_STREQ(p->stExtendInfo.szEmail, "e");
         EXPECT_EQ(p->stExtendInfo.szName[0], static_cast<char>(0xEE));  // not read here
         EXPECT_EQ(p->udwRoleNum, 2u);
         EXPECT_EQ(audwRoles[1], 8u);
         EXPECT_EQ(audwRoles[2], 0u);
         return udwRet;
     },
     0, "GET /OVRA/V1.1/System/Security/User?UserName=op"},
    {"GetOneRolesBeyondTheCallersRoom", R"({"UserName":"op","RoleNum":2,"RoleIDList":[7,8]})", 0,
     [](CVudAdaice &dev) {
         uint32_t udwRole = 0;
         auto p = marked<UserDetailInfoV30>();
         std::strcpy(p->szUserName, "op");
         // Room for one role while the reply has two. The result is 130, the count is raised to
         // the 2 that are needed, and the array stays unwritten instead of being filled in part.
         p->udwRoleNum = 1;
         p->pudwRoleIDList = &udwRole;
         uint32_t udwRet = dev.getUserDetailInfoV30(p.get());
         EXPECT_EQ(p->udwRoleNum, 2u);  // what it needs
         EXPECT_EQ(udwRole, 0u);
         return udwRet;
     },
     130, "GET /OVRA/V1.1/System/Security/User?UserName=op"},
    {"GetOneRolesWithoutAnArray", R"({"UserName":"op","RoleNum":1,"RoleIDList":[7]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailInfoV30>();
         std::strcpy(p->szUserName, "op");
         p->udwRoleNum = 4;
         // Has to be set explicitly, because a marked record holds 0xEE bytes as its pointer,
         // which isn't null. The room of 4 would be enough for the one role, so the 101 comes from
         // the missing array alone.
         p->pudwRoleIDList = nullptr;
         return dev.getUserDetailInfoV30(p.get());
     },
     101, "GET /OVRA/V1.1/System/Security/User?UserName=op"},
    {"GetOneRoleCountWithoutList", R"({"UserName":"op","RoleNum":3})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<UserDetailInfoV30>();
         std::strcpy(p->szUserName, "op");
         // No room and no array are fine here: the reply claims three roles but lists none, so
         // there is nothing to store and the count stays 0.
         p->udwRoleNum = 0;
         p->pudwRoleIDList = nullptr;
         uint32_t udwRet = dev.getUserDetailInfoV30(p.get());
         EXPECT_EQ(p->udwRoleNum, 0u);
         return udwRet;
     },
     0, "GET /OVRA/V1.1/System/Security/User?UserName=op"},
    {"ListRolesCutToTheirList",
     R"({"Num":3,"UserDetailInfoList":[{"UerID":1,"OrgID":4,"UserName":"a","RoleNum":3,"RoleIDList":[5,6],)"
     R"("UserExtendInfo":{"Name":"not read"}},{"UerID":2,"UserName":"b","RoleNum":2}]})",
     0,
     [](CVudAdaice &dev) {
         CUserDetailInfoList list;
         uint32_t udwRet = dev.getUserDetailInfoListV30(&list);
         EXPECT_EQ(list.size(), 2u);
         // front() and back() need a record to refer to. The size was only checked with EXPECT_EQ,
         // which lets the lambda go on after a failure.
         if (list.size() == 2) {
             const UserDetailInfoV30 &a = list.m_lstRecord.front();
             const UserDetailInfoV30 &b = list.m_lstRecord.back();
             // The reply does name organisation 4 and an extended name, but this list doesn't take
             // them over. The list by organisation further down does, so the two fill their
             // records differently.
             EXPECT_EQ(a.udwOrgID, 0u);
             EXPECT_EQ(a.stExtendInfo.szName[0], '\0');
             EXPECT_EQ(a.udwRoleNum, 2u);
             EXPECT_EQ(a.pudwRoleIDList[1], 6u);
             EXPECT_EQ(b.udwRoleNum, 0u);
             // A role count without a list gives 0 and a null pointer together, so a reader of the
             // record never finds a count without an array.
             EXPECT_EQ(b.pudwRoleIDList, nullptr);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.1/System/Security/User"},
    {"ListEmpty", R"({"Num":0})", 0,
     [](CVudAdaice &dev) {
         CUserDetailInfoList list;
         uint32_t udwRet = dev.getUserDetailInfoListV30(&list);
         // An empty list is a success here. The first-generation list answers the same situation
         // with 11.
         EXPECT_TRUE(list.empty());
         return udwRet;
     },
     0, "GET /OVRA/V1.1/System/Security/User"},
    {"ListByOrgNamesShortNoRoles",
     R"({"Num":1,"UserDetailInfoList":[{"UerID":1,"OrgID":4,"UserName":"a","RoleNum":2,"RoleIDList":[5,6],)"
     R"("UserExtendInfo":{"Name":")" +
         std::string(80, 'n') + R"("}}]})",
     0,
     [](CVudAdaice &dev) {
         CUserDetailInfoList list;
         uint32_t udwRet = dev.getUserDetailInfoListByOrgV30(4, &list);
         EXPECT_EQ(list.size(), 1u);
         if (!list.empty()) {
             const UserDetailInfoV30 &a = list.front();
             EXPECT_EQ(a.udwOrgID, 4u);
             // The 80 characters are cut to 63 and terminated, so the name fills its field of 64
             // bytes exactly.
             EXPECT_EQ(std::string(a.stExtendInfo.szName), std::string(63, 'n'));
             // The reply does list two roles for this user, and they are passed over in the list
             // by organisation.
             EXPECT_EQ(a.udwRoleNum, 0u);
             EXPECT_EQ(a.pudwRoleIDList, nullptr);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.1/System/Security/User/4"},
};

// Builds one permission whose channels and entrances share the caller's array. With a channel
// count of 2 and an entrance count of 1, the array {11, 12} gives the channels [11,12] and the
// entrances [11]. The record keeps only the pointer, so the array has to outlive the request.
RolePermissionInfo permission(uint32_t *pudwChannels)
{
    RolePermissionInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwMajorPermission = 1;
    st.udwMinorPermission = 2;
    st.udwOrgNum = 3;  // without a list: the count alone goes
    st.udwChlNum = 2;
    st.pudwChlList = pudwChannels;
    st.udwEntranceNum = 1;
    st.pudwEntranceIDList = pudwChannels;
    return st;
}

// Builds a role around permissions that remain the caller's. The count and the pointer are passed
// separately so that rows can let them contradict each other.
RoleInfo role(uint32_t udwNum, RolePermissionInfo *pstPermissions)
{
    RoleInfo st;
    std::memset(&st, 0, sizeof(st));
    // Goes into the path and body when a role is changed. When one is added it is left out, since
    // the expected requests there have no ID.
    st.udwID = 5;
    st.udwLevel = 1;
    std::strcpy(st.szName, "guards");
    std::strcpy(st.szDesc, "front gate");
    st.udwOrgID = 2;
    st.udwNum = udwNum;
    st.pstPermissions = pstPermissions;
    return st;
}

// The rows for roles, their permissions and the roles of a user. What a missing array means
// depends on the request: for permissions and for a batch deletion it is refused with 102, while
// for the roles of a user it counts as none.
const Golden kRoles[] = {
    {"AddWithoutPermissions", "{}", 0,
     [](CVudAdaice &dev) {
         RoleInfo st = role(0, nullptr);
         return dev.addRole(&st);
     },
     0, R"(POST /OVRA/V1.0/System/Role {"Level":1,"Name":"guards","Desc":"front gate","OrgID":2,"Num":0})"},
    {"AddWithPermission", "{}", 0,
     [](CVudAdaice &dev) {
         uint32_t audwChannels[] = {11, 12};
         RolePermissionInfo stPerm = permission(audwChannels);
         RoleInfo st = role(1, &stPerm);
         return dev.addRole(&st);
     },
     0,
     R"(POST /OVRA/V1.0/System/Role {"Level":1,"Name":"guards","Desc":"front gate","OrgID":2,"Num":1,)"
     R"("Permissions":[{"MajorPermission":1,"MinorPermission":2,"OrgNum":3,"ChannelNum":2,"ChannelIDs":[11,12],)"
     R"("TvwallNum":0,"EntranceNum":1,"EntranceIDList":[11]}]})"},
    {"ModifyWithoutEntrances", "{}", 0,
     [](CVudAdaice &dev) {
         // The same permission as in the row that adds a role, entrances included. The request
         // that changes a role has no entrance fields, so they are missing from the expected text.
         uint32_t audwChannels[] = {11, 12};
         RolePermissionInfo stPerm = permission(audwChannels);
         RoleInfo st = role(1, &stPerm);
         return dev.modifyRole(&st);
     },
     0,
     R"(PUT /OVRA/V1.0/System/Role/5 {"ID":5,"Level":1,"Name":"guards","Desc":"front gate","OrgID":2,"Num":1,)"
     R"("Permissions":[{"MajorPermission":1,"MinorPermission":2,"OrgNum":3,"ChannelNum":2,"ChannelIDs":[11,12],)"
     R"("TvwallNum":0}]})"},
    {"AddPermissionsWithoutTheirArray", "{}", 0,
     [](CVudAdaice &dev) {
         // Two permissions announced without an array: refused with 102, and nothing is sent. The
         // same mistake with a user's role IDs gives 101.
         RoleInfo st = role(2, nullptr);
         return dev.addRole(&st);
     },
     102, ""},
    {"GetQueuesWhatTheReplyHolds",
     R"({"Level":3,"Name":"guards","Desc":"d","OrgID":4,"Num":4,"Permissions":[)"
     R"({"MajorPermission":1,"OrgNum":5,"Orgs":[7,8],"ChannelNum":2,"TvwallNum":1,"TvwallIDs":[9]},)"
     R"({"MajorPermission":2},{"MajorPermission":3}]})",
     0,
     [](CVudAdaice &dev) {
         RoleInfo st = role(0, nullptr);
         CRolePermissionList list;
         uint32_t udwRet = dev.getRoleInfo(&st, &list);
         EXPECT_EQ(st.udwLevel, 3u);
         EXPECT_EQ(st.udwOrgID, 4u);
         // Four permissions claimed and three present, so both the count in the role and the queue
         // end at 3.
         EXPECT_EQ(st.udwNum, 3u);
         EXPECT_EQ(list.size(), 3u);
         if (!list.empty()) {
             const RolePermissionInfo &p = list.front();
             // The same rule holds inside a permission: 5 organisations claimed, 2 listed, 2
             // reported. Below, a channel count of 2 without any list becomes 0.
             EXPECT_EQ(p.udwOrgNum, 2u);
             EXPECT_EQ(p.pudwOrgList[1], 8u);
             EXPECT_EQ(p.udwChlNum, 0u);  // no list
             EXPECT_EQ(p.pudwChlList, nullptr);
             EXPECT_EQ(p.udwTvwallNum, 1u);
             EXPECT_EQ(p.pudwTvwallIDList[0], 9u);
             EXPECT_EQ(list.m_lstRecord.back().udwMajorPermission, 3u);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Role/5"},
    {"GetWithoutPermissions", R"({"Name":"guards","Num":2})", 0,
     [](CVudAdaice &dev) {
         RoleInfo st = role(0, nullptr);
         CRolePermissionList list;
         uint32_t udwRet = dev.getRoleInfo(&st, &list);
         // The claimed 2 is corrected to 0, because a caller would otherwise expect two
         // permissions from an empty queue.
         EXPECT_EQ(st.udwNum, 0u);
         EXPECT_TRUE(list.empty());
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Role/5"},
    {"ListNegativeCount", R"({"Num":-1,"Roles":[{"ID":1}]})", 0,
     [](CVudAdaice &dev) {
         CRoleList list;
         uint32_t udwRet = dev.getRoleInfoList(&list);
         // A count of -1 must not be taken as a huge unsigned number. Nothing is queued although
         // the reply does hold a role, and the call still succeeds.
         EXPECT_TRUE(list.empty());
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Role/RoleList"},
    {"List", R"({"Num":2,"Roles":[{"ID":1,"Level":2,"Name":"a","Desc":"x","OrgID":3},{"ID":4,"Name":"b"}]})", 0,
     [](CVudAdaice &dev) {
         CRoleList list;
         uint32_t udwRet = dev.getRoleInfoList(&list);
         EXPECT_EQ(list.size(), 2u);
         if (list.size() == 2) {
             EXPECT_STREQ(list.front().szDesc, "x");
             EXPECT_EQ(list.front().udwOrgID, 3u);
             EXPECT_EQ(list.m_lstRecord.back().udwID, 4u);
             // The list of roles never brings permissions, so the pointer has to be null and not
             // left undefined.
             EXPECT_EQ(list.m_lstRecord.back().pstPermissions, nullptr);
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/Role/RoleList"},
    {"Delete", "{}", 0, [](CVudAdaice &dev) { return dev.deleteRole(5); }, 0, "DELETE /OVRA/V1.0/System/Role/5"},
    {"BatchDeleteNone", "{}", 0,
     [](CVudAdaice &dev) {
         // An empty deletion isn't refused. It is sent with a count of 0 and without the list of
         // IDs.
         RoleDelListInfo st{0, nullptr};
         return dev.batchDelRole(&st);
     },
     0, R"(DELETE /OVRA/V1.0/System/Role {"Num":0})"},
    {"BatchDelete", "{}", 0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[] = {5, 6};
         RoleDelListInfo st{2, audwIDs};
         return dev.batchDelRole(&st);
     },
     0, R"(DELETE /OVRA/V1.0/System/Role {"Num":2,"IDs":[5,6]})"},
    {"BatchDeleteWithoutIDs", "{}", 0,
     [](CVudAdaice &dev) {
         RoleDelListInfo st{2, nullptr};
         return dev.batchDelRole(&st);
     },
     102, ""},
    {"RolesOfUserWithoutList", "{}", 0,
     [](CVudAdaice &dev) {
         // The count says 2, but without an array the request goes out with 0 and no list. A
         // caller who forgets the array therefore gets a success, not an error.
         RoleList st{2, nullptr};
         return dev.modifyRoleInfoOfUser(7, &st);
     },
     0, R"(PUT /OVRA/V1.0/System/User/7/Role {"RoleNum":0})"},
    {"RolesOfUser", "{}", 0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[] = {5, 6};
         RoleList st{2, audwIDs};
         return dev.modifyRoleInfoOfUser(7, &st);
     },
     0, R"(PUT /OVRA/V1.0/System/User/7/Role {"RoleNum":2,"RoleIDList":[5,6]})"},
    {"RolesOfUserRead", R"({"RoleNum":3,"RoleInfoList":[{"ID":5,"RoleName":"guards"},{"ID":6}]})", 0,
     [](CVudAdaice &dev) {
         CRoleBaseList list;
         uint32_t udwRet = dev.getRoleBaseInfoOfUserList(7, &list);
         // Three roles claimed, two listed, two queued. The second has no name in the reply and is
         // queued all the same.
         EXPECT_EQ(list.size(), 2u);
         if (!list.empty()) {
             EXPECT_STREQ(list.front().szRoleName, "guards");
         }
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/User/7/Role"},
};

class AccountRequests : public accounts_test::AccountsTest, public ::testing::WithParamInterface<Golden> {};

}  // namespace

// The reply has to be set before the call, since the call sends its request and reads the answer
// in one go. The request is compared afterwards, so a row that expects "" also proves that nothing
// was sent.
TEST_P(AccountRequests, RequestRecordAndResult)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    EXPECT_EQ(g.call(dev()), g.result);
    const std::string strSent = sentPlain();
    // The marker stands for a request too long to write into the table. Only its beginning is
    // compared, and the permission entries are counted.
    if (g.request == "*512") {
        // The caller's count goes as it stands, with the record's entries.
        EXPECT_EQ(strSent.rfind(R"(POST /OVRA/V1.0/System/Security/User {"level":1,"UserName":"op",)"
                                R"("BasePermission":3,"Num":600,)",
                                0),
                  0u)
            << strSent.substr(0, 200);
        // The count sent is the caller's 600, but the record has only 512 entries and no more may
        // be read. The opening quote in the search text keeps "BasePermission" from being counted
        // as well.
        EXPECT_EQ(korval_test::occurrences(strSent, R"("Permission":)"), 512u);
    } else {
        EXPECT_EQ(strSent, g.request);
    }
}

// The four tables run through the same test and are told apart by their prefix, so a row's name
// has to be unique only within its own table. A new table needs a line like this, or its rows
// never run.
INSTANTIATE_TEST_SUITE_P(Users, AccountRequests, ::testing::ValuesIn(kUsers),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Passwords, AccountRequests, ::testing::ValuesIn(kPasswords),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(UsersV30, AccountRequests, ::testing::ValuesIn(kUsersV30),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Roles, AccountRequests, ::testing::ValuesIn(kRoles),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
