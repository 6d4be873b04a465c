// Cloud accounts and their device lists through the exports, on the
// scripted cloud: logins and their handles, both list walks with the text
// checks of the device record, look-ups, management, and the codes each
// failure leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"
#include "support/cloud_texts.h"
#include "support/temp_dir.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::fillText;
using korval_test::setText;

namespace {

constexpr SkyrelayHandle kAccount = korval_test::kCloudHandle;
// The library hands out the cloud's own handle as the login pointer, so tests can form the
// expected value, or address the account, without keeping a login's result.
LPVOID account() { return reinterpret_cast<LPVOID>(kAccount); }


// Builds one scripted device. The numbers differ from field to field, so a value copied into the
// wrong field shows up in the walk test. The serial number follows the user name: "dev-a" gives
// "SN-dev-a". udwInfo2 is not set here, and the walk expects it to arrive as 0.
CloudScriptListed listed(const std::string &strUser, const std::string &strName, const std::string &strRegCode = "")
{
    CloudScriptListed dev;
    dev.strRegCode = strRegCode;
    setText(dev.stRecord.szIPAddr, "10.1.2.3");
    setText(dev.stRecord.szDevUserName, strUser);
    setText(dev.stRecord.szDevName, strName);
    setText(dev.stRecord.szDevModel, "IPC-9");
    setText(dev.stRecord.szDevSN, "SN-" + strUser);
    dev.stRecord.udwInfo1 = 11;
    dev.stRecord.udwInfo3 = 13;
    setText(dev.stRecord.szInfo1, "info-one");
    dev.stRecord.udwInfo6 = 16;
    dev.stRecord.udwInfo7 = 17;
    setText(dev.stRecord.szInfo2, "info-two");
    dev.stRecord.udwInfo8 = 18;
    dev.stRecord.udwInfo9 = 19;
    dev.stRecord.udwInfo10 = 20;
    return dev;
}

// Fixture with one account that lists two devices, dev-a before dev-b; the walks rely on that
// order. A test that edits m_script calls install() again afterwards to put the changed script in
// place.
class CloudAccountTest : public CloudLoginTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next line already refers to
        // vecAccounts[0].
        CloudLoginTest::SetUp();
        CloudScriptAccount &acc = m_script.vecAccounts[0];
        acc.strServer = "cloud.test";
        acc.strUserName = "acct";
        acc.strPassword = "s3cret!";
        acc.vecListed.push_back(listed("dev-a", "Front door", "REG-A"));
        acc.vecListed.push_back(listed("dev-b", "Yard", "REG-B"));
        install();
    }

    // A caller record filled with a mark, to see what was written.
    static CloudDevInfo marked()
    {
        CloudDevInfo stInfo;
        // With every byte at 0xA5, an unwritten 32-bit number reads 0xA5A5A5A5 and an unwritten
        // text starts with 0xA5, which none of the scripted values do.
        std::memset(&stInfo, 0xA5, sizeof(stInfo));
        return stInfo;
    }
};

// ---------------------------------------------------------------- account logins

TEST(CloudAccountNoContext, ExportsAnswerNothingBeforeInit)
{
    // This is a plain TEST without the fixture, and its expectations hold just while no context
    // exists. The assertion stops it at once if one is there.
    ASSERT_EQ(s_pSingleObj, nullptr);
    CloudLoginInfo stLogin{};
    CloudDevInfo stInfo{};
    EXPECT_EQ(KORVAL_LoginCloud("a", "b", "c"), nullptr);
    EXPECT_EQ(KORVAL_LoginCloudEx("a", "b", "c", 1), nullptr);
    EXPECT_EQ(KORVAL_LoginCloud_V30(&stLogin), nullptr);
    EXPECT_EQ(KORVAL_FindCloudDevListEx(account()), nullptr);
    EXPECT_EQ(KORVAL_FindNextCloudDevInfoEx(account(), &stInfo), FALSE);
    EXPECT_EQ(KORVAL_FindCloseCloudDevListEx(account()), FALSE);
    EXPECT_EQ(KORVAL_LoginCloudDevice_V30(account(), nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);  // no context: the context's code, no error stored
    // No login was recorded, so the three login forms gave up before reaching the cloud.
    EXPECT_TRUE(SKYRELAY_JournalForTesting().vecLogins.empty());
}

TEST_F(CloudAccountTest, EachLoginFormHandsItsRecordToTheCloudAndRegistersTheHandle)
{
    CloudLoginInfo stV30{};
    setText(stV30.szCloudSrvUrl, "cloud.test");
    setText(stV30.szUserName, "acct");
    setText(stV30.szPassWord, "s3cret!");
    stV30.udwParam1 = 7;
    stV30.udwParam2 = 8;
    stV30.udwParam3 = 9;
    // The logins run while this table is being filled. A braced list is evaluated from left to
    // right, so journal entry i belongs to cases[i]; reordering the rows keeps that true, but
    // moving a login out of the table does not.
    const struct {
        const char *pszForm;
        LPVOID lpHandle;
        uint32_t audwParams[3];
    } cases[] = {
        {"plain", KORVAL_LoginCloud("cloud.test", "acct", "s3cret!"), {0, 0, 0}},
        {"Ex", KORVAL_LoginCloudEx("cloud.test", "acct", "s3cret!", 42), {42, 0, 0}},
        {"V30", KORVAL_LoginCloud_V30(&stV30), {7, 8, 9}},
    };
    // A copy of the journal as it stands now. The logout further down needs a second copy to be
    // seen.
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecLogins.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].pszForm);
        EXPECT_EQ(cases[i].lpHandle, account());
        const CloudLoginRecord &stRecord = journal.vecLogins[i];
        EXPECT_STREQ(stRecord.szCloudSrvUrl, "cloud.test");
        EXPECT_STREQ(stRecord.szUserName, "acct");
        EXPECT_STREQ(stRecord.szPassWord, "s3cret!");
        // The parameters tell the forms apart: the plain form sends 0, 0, 0, the Ex form puts its
        // extra argument in the first place, and V30 passes its three through.
        EXPECT_EQ(stRecord.udwParam1, cases[i].audwParams[0]);
        EXPECT_EQ(stRecord.udwParam2, cases[i].audwParams[1]);
        EXPECT_EQ(stRecord.udwParam3, cases[i].audwParams[2]);
        // The reserved bytes must go out as zeros, so nothing left over in memory reaches the
        // cloud.
        for (uint8_t byte : stRecord.abReserved) {
            ASSERT_EQ(byte, 0u);
        }
    }
    EXPECT_TRUE(s_pSingleObj->findCloudLogin(account()));

    // The handle is ended by a logout: both cloud steps, once; then it is
    // no handle at all.
    EXPECT_EQ(KORVAL_Logout(account()), TRUE);
    const CloudJournal after = SKYRELAY_JournalForTesting();
    EXPECT_EQ(after.vecSessionLogouts, std::vector<SkyrelayHandle>{kAccount});
    EXPECT_EQ(after.vecLogouts, std::vector<SkyrelayHandle>{kAccount});
    EXPECT_FALSE(s_pSingleObj->findCloudLogin(account()));
    // The first logout removed the registration, so the same pointer is now unknown and fails with
    // KORVAL_E_DEVICE_NOT_FOUND.
    EXPECT_EQ(KORVAL_Logout(account()), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

// The script holds the shortened texts: 70 characters of address become 63, 64 of user name become
// 63, and 130 of password become 127. The login can therefore match the account just when the
// library cuts at those lengths.
TEST_F(CloudAccountTest, TextsAreCutOneShortOfTheirFields)
{
    const std::string strUrl(70, 'u');
    const std::string strUser(64, 'n');
    const std::string strPassword(130, 'p');
    CloudScriptAccount &acc = m_script.vecAccounts[0];
    acc.strServer = strUrl.substr(0, 63);
    acc.strUserName = strUser.substr(0, 63);
    acc.strPassword = strPassword.substr(0, 127);
    install();
    EXPECT_EQ(KORVAL_LoginCloud(strUrl.c_str(), strUser.c_str(), strPassword.c_str()), account());

    // The V30 record is read no further than its fields, terminated or not.
    CloudLoginInfo stV30;
    // No field has a terminator after this. The byte 'x' is 0x78, which is why udwParam1 is
    // expected as 0x78787878.
    std::memset(&stV30, 'x', sizeof(stV30));
    // The login fails because no scripted account has these texts, yet it is still journalled, and
    // the journal is where the cut texts are checked.
    EXPECT_EQ(KORVAL_LoginCloud_V30(&stV30), nullptr);
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecLogins.size(), 2u);
    EXPECT_EQ(std::string(journal.vecLogins[0].szCloudSrvUrl), acc.strServer);
    EXPECT_EQ(std::string(journal.vecLogins[0].szPassWord), acc.strPassword);
    EXPECT_EQ(std::string(journal.vecLogins[1].szUserName), std::string(63, 'x'));
    EXPECT_EQ(std::string(journal.vecLogins[1].szPassWord), std::string(127, 'x'));
    EXPECT_EQ(journal.vecLogins[1].udwParam1, 0x78787878u);
}

// The plain form translates the cloud's code into the library's last error, while Ex and V30
// return null and leave the last error alone. Callers of the later forms cannot learn the reason
// for a refusal from KORVAL_GetLastError.
TEST_F(CloudAccountTest, FailedLoginsAndTheirCodes)
{
    korval_test::TempDir dir;
    korval_test::logInto(dir);
    // Codes 8 and 22 have their own translations. 987654 comes out as -1, which reads as
    // 4294967295 in the unsigned last error.
    const struct {
        uint32_t udwCloudCode;
        uint32_t udwExpected;  // of the plain form
    } cases[] = {{8, 200}, {22, 11201}, {987654, static_cast<uint32_t>(-1)}};
    for (const auto &c : cases) {
        m_script.udwLoginError = c.udwCloudCode;
        install();
        // 77 is not among the expected codes, so it shows whether a call stored an error or left
        // the old one.
        s_pSingleObj->setLastError(77);
        EXPECT_EQ(KORVAL_LoginCloud("cloud.test", "acct", "wrong-pw"), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwExpected) << "cloud code " << c.udwCloudCode;
        // The later forms leave the last error as it was.
        s_pSingleObj->setLastError(77);
        EXPECT_EQ(KORVAL_LoginCloudEx("cloud.test", "acct", "wrong-pw", 1), nullptr);
        CloudLoginInfo stV30{};
        setText(stV30.szPassWord, "wrong-pw");
        EXPECT_EQ(KORVAL_LoginCloud_V30(&stV30), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), 77u);
    }
    EXPECT_FALSE(s_pSingleObj->findCloudLogin(account()));
    const std::string strLog = korval_test::readFile(dir.file("test.log"));
    EXPECT_NE(strLog.find("Fail, pszCloudSrvUrl : cloud.test, pszUserName : acct"), std::string::npos);
    EXPECT_NE(strLog.find("Login cloud fail"), std::string::npos);
    // The address and user name may appear in the log, but the password must not. The three forms
    // were all given "wrong-pw", so a leak from any of them would be found here.
    EXPECT_EQ(strLog.find("wrong-pw"), std::string::npos);

    // Null texts are refused in order; empty ones go to the cloud.
    EXPECT_EQ(KORVAL_LoginCloud(nullptr, "acct", "pw"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // Unlike a refusal by the cloud, a null argument does set the last error in the Ex and V30
    // forms too.
    EXPECT_EQ(KORVAL_LoginCloudEx("cloud.test", "acct", nullptr, 0), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_LoginCloud_V30(nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // The count rises by one, which shows that empty texts are not treated like null ones: they
    // are passed on, and the cloud turns them down.
    const size_t udwBefore = SKYRELAY_JournalForTesting().vecLogins.size();
    EXPECT_EQ(KORVAL_LoginCloud("", "", ""), nullptr);
    EXPECT_EQ(SKYRELAY_JournalForTesting().vecLogins.size(), udwBefore + 1);
    // Runs while the log's directory still exists; dir is destroyed when the test body ends.
    LOG_ResetForTesting();
}

TEST_F(CloudAccountTest, WithoutACloudEveryCallFailsAsUnreachable)
{
    // A null script takes the cloud away altogether, unlike a script that refuses requests.
    SKYRELAY_InstallScriptForTesting(nullptr);
    CloudDevInfo stInfo{};
    EXPECT_EQ(KORVAL_LoginCloud("cloud.test", "acct", "s3cret!"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    // The calls in this test expect the same code, so the last error is cleared between them;
    // otherwise a call that stored nothing would pass on the code of the one before.
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_FindCloudDevListEx(account()), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_GetCloudDevByName_V30(account(), "Yard", &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_DeleteCloudDevice(account(), "dev-a"), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
}

// Logs out in the opposite order to the logins, so ending the newer account must not disturb the
// older one.
TEST_F(CloudAccountTest, TwoAccountsEachEndedByItsOwnLogout)
{
    CloudScriptAccount second;
    // The handle differs from kAccount, as the handle is what the library uses to tell the two
    // logins apart.
    second.hCloud = 0x5200;
    second.strServer = "cloud.test";
    second.strUserName = "other";
    second.strPassword = "pw2";
    m_script.vecAccounts.push_back(second);
    install();
    LPVOID lpFirst = KORVAL_LoginCloudEx("cloud.test", "acct", "s3cret!", 0);
    LPVOID lpSecond = KORVAL_LoginCloudEx("cloud.test", "other", "pw2", 0);
    ASSERT_EQ(lpFirst, account());
    ASSERT_EQ(lpSecond, reinterpret_cast<LPVOID>(0x5200));
    EXPECT_EQ(KORVAL_Logout(lpSecond), TRUE);
    EXPECT_TRUE(s_pSingleObj->findCloudLogin(lpFirst));
    EXPECT_EQ(KORVAL_Logout(lpFirst), TRUE);
    // The logouts are recorded in the order they were made: the second account, then the first.
    EXPECT_EQ(SKYRELAY_JournalForTesting().vecLogouts, (std::vector<SkyrelayHandle>{0x5200, kAccount}));
}

// ---------------------------------------------------------------- device lists

TEST_F(CloudAccountTest, BothWalksGiveEveryDeviceThenTheEndCode)
{
    PageFindCond stCond;
    for (size_t i = 0; i < sizeof(stCond.byCondition); ++i) {
        // The cast wraps the pattern at 256, for example 37 * 7 = 259 becomes 3. Neighbouring
        // bytes differ, so a shifted or shortened copy of the condition would be noticed.
        stCond.byCondition[i] = static_cast<BYTE>(i * 7);
    }
    // Both lists are opened while the table is filled and are open together. The V30 walk still
    // starts at dev-a after the Ex walk has reached its end, so each list keeps its own position.
    const struct {
        const char *pszForm;
        LPVOID lpList;
        BOOL (*next)(LPVOID, CloudDevInfo *);
        BOOL (*close)(LPVOID);
        // The two forms fill the same record type, but V30 leaves udwInfo10 as the caller had it.
        bool bWritesInfo10;
    } walks[] = {
        {"Ex", KORVAL_FindCloudDevListEx(account()), KORVAL_FindNextCloudDevInfoEx, KORVAL_FindCloseCloudDevListEx,
         true},
        {"V30", KORVAL_FindCloudDevList_V30(account(), &stCond), KORVAL_FindNextCloudDevInfo_V30,
         KORVAL_FindCloseCloudDevInfo_V30, false},
    };
    for (const auto &w : walks) {
        SCOPED_TRACE(w.pszForm);
        ASSERT_NE(w.lpList, nullptr);
        CloudDevInfo stInfo = marked();
        ASSERT_EQ(w.next(w.lpList, &stInfo), TRUE);
        EXPECT_STREQ(stInfo.szIPAddr, "10.1.2.3");
        EXPECT_STREQ(stInfo.szDevUserName, "dev-a");
        EXPECT_STREQ(stInfo.szDevName, "Front door");
        EXPECT_STREQ(stInfo.szDevModel, "IPC-9");
        EXPECT_STREQ(stInfo.szDevSN, "SN-dev-a");
        EXPECT_EQ(stInfo.udwInfo1, 11u);
        // The record was marked beforehand, so a zero here was really written and is not just left
        // over.
        EXPECT_EQ(stInfo.udwInfo2, 0u);
        EXPECT_EQ(stInfo.udwInfo3, 13u);
        EXPECT_STREQ(stInfo.szInfo1, "info-one");
        EXPECT_EQ(stInfo.udwInfo6, 16u);
        EXPECT_EQ(stInfo.udwInfo7, 17u);  // the library keeps it four bytes further on
        EXPECT_STREQ(stInfo.szInfo2, "info-two");
        EXPECT_EQ(stInfo.udwInfo8, 18u);
        EXPECT_EQ(stInfo.udwInfo9, 19u);
        EXPECT_EQ(stInfo.udwInfo10, w.bWritesInfo10 ? 20u : 0xA5A5A5A5u);
        ASSERT_EQ(w.next(w.lpList, &stInfo), TRUE);
        EXPECT_STREQ(stInfo.szDevUserName, "dev-b");

        // FALSE alone does not tell the end of the list from a failure; the caller has to look at
        // the last error. It is cleared here so that the end code must come from the next call.
        s_pSingleObj->setLastError(0);
        stInfo = marked();
        EXPECT_EQ(w.next(w.lpList, &stInfo), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), kErrCloudListEnd);
        EXPECT_EQ(static_cast<unsigned char>(stInfo.szIPAddr[0]), 0xA5u);  // untouched
        // Reaching the end does not release the list. It still has to be closed, with the close
        // call of its own form.
        EXPECT_EQ(w.close(w.lpList), TRUE);
    }
    // A list handle belongs to its own form; one already closed is judged by the cloud.
    LPVOID lpList = KORVAL_FindCloudDevListEx(account());
    CloudDevInfo stInfo{};
    // The V30 step finds nothing under an Ex handle and reports the end code, although the list
    // still has two devices. The handle is not harmed, as the Ex close then succeeds.
    EXPECT_EQ(KORVAL_FindNextCloudDevInfo_V30(lpList, &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudListEnd);
    EXPECT_EQ(KORVAL_FindCloseCloudDevListEx(lpList), TRUE);
    // The handle went with the first close, so a second one returns FALSE.
    EXPECT_EQ(KORVAL_FindCloseCloudDevListEx(lpList), FALSE);

    const CloudJournal journal = SKYRELAY_JournalForTesting();
    // Of the three lists opened, one was V30, and that is the form that sends a condition.
    ASSERT_EQ(journal.vecPageConds.size(), 1u);
    // The length is given because the pattern's first byte is 0; built without it, the string
    // would be empty.
    EXPECT_EQ(journal.vecPageConds[0], std::string(reinterpret_cast<const char *>(stCond.byCondition), 2380));
    EXPECT_EQ(journal.udwOpenLists, 0u);
}

// A text needs room for its terminator, so 15 characters fit an array of 16 and 16 do not;
// likewise 259 and 260 for the name. The lengths in the table sit on either side of both limits.
TEST_F(CloudAccountTest, TextThatDoesNotFitStopsTheCopyWith12)
{
    korval_test::TempDir dir;
    korval_test::logInto(dir);
    const struct {
        const char *pszCase;
        size_t udwIPLen;
        size_t udwNameLen;
        bool bFits;
        // The wording is matched exactly, including "IP length" in the message about the device
        // name.
        const char *pszMessage;  // logged when it does not fit
    } cases[] = {
        {"address 15", 15, 10, true, nullptr},
        {"address 16", 16, 10, false, "saved IP address is small, Array size : 16, IP length : 16"},
        {"name 259", 7, 259, true, nullptr},
        {"name 260", 7, 260, false, "saved device name is small, Array size : 260, IP length : 260"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        CloudScriptListed dev = listed("dev-x", "x");
        fillText(dev.stRecord.szIPAddr, c.udwIPLen, '1');
        fillText(dev.stRecord.szDevName, c.udwNameLen, 'n');
        // The second device is there to show where the walk goes on after the first could not be
        // copied.
        m_script.vecAccounts[0].vecListed = {dev, listed("dev-next", "after")};
        install();
        // Runs the same record through the list walk and the look-up by name, which must apply the
        // same text checks.
        for (bool bByName : {false, true}) {
            CloudDevInfo stInfo = marked();
            BOOL bRet = FALSE;
            if (bByName) {
                const std::string strName = c.udwNameLen == 260 ? std::string() : std::string(c.udwNameLen, 'n');
                if (strName.empty()) {
                    continue;  // a name that does not fit cannot be asked for
                }
                bRet = KORVAL_GetCloudDevByName_V30(account(), strName.c_str(), &stInfo);
            } else {
                LPVOID lpList = KORVAL_FindCloudDevListEx(account());
                bRet = KORVAL_FindNextCloudDevInfoEx(lpList, &stInfo);
                if (!c.bFits) {
                    // Read at once, before the next step of the walk can change the last error.
                    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ARRAY_TOO_SMALL);
                    // The device is not offered again: the next one follows.
                    CloudDevInfo stNext{};
                    EXPECT_EQ(KORVAL_FindNextCloudDevInfoEx(lpList, &stNext), TRUE);
                    EXPECT_STREQ(stNext.szDevUserName, "dev-next");
                }
                KORVAL_FindCloseCloudDevListEx(lpList);
            }
            EXPECT_EQ(bRet, c.bFits ? TRUE : FALSE);
            if (c.bFits) {
                EXPECT_EQ(std::strlen(stInfo.szIPAddr), c.udwIPLen);
                EXPECT_EQ(std::strlen(stInfo.szDevName), c.udwNameLen);
            } else if (c.udwIPLen == 16) {
                EXPECT_EQ(static_cast<unsigned char>(stInfo.szIPAddr[0]), 0xA5u);  // nothing written
            } else {
                // The address and the device user name only.
                EXPECT_STREQ(stInfo.szIPAddr, "1111111");
                // When the name is too long, the fields copied before it stay written. After this
                // failure the record is half filled, unlike at the end of the list, where it is
                // untouched.
                EXPECT_STREQ(stInfo.szDevUserName, "dev-x");
                EXPECT_EQ(static_cast<unsigned char>(stInfo.szDevName[0]), 0xA5u);
                EXPECT_EQ(stInfo.udwInfo1, 0xA5A5A5A5u);
            }
        }
        if (c.pszMessage != nullptr) {
            // The two messages differ, so a match cannot come from the other failing case.
            EXPECT_NE(korval_test::readFile(dir.file("test.log")).find(c.pszMessage), std::string::npos);
        }
    }
    LOG_ResetForTesting();
}

TEST_F(CloudAccountTest, LookupsByRegisterCodeAndByName)
{
    CloudDevInfo stInfo = marked();
    ASSERT_EQ(KORVAL_GetCloudDevByRegCode_V30(account(), "REG-B", &stInfo), TRUE);
    EXPECT_STREQ(stInfo.szDevUserName, "dev-b");
    // The look-ups fill the record as the V30 walk does, and leave udwInfo10 alone.
    EXPECT_EQ(stInfo.udwInfo10, 0xA5A5A5A5u);
    stInfo = marked();
    ASSERT_EQ(KORVAL_GetCloudDevByName_V30(account(), "Front door", &stInfo), TRUE);
    EXPECT_STREQ(stInfo.szDevUserName, "dev-a");
    EXPECT_EQ(stInfo.udwInfo10, 0xA5A5A5A5u);

    // Not found: the cloud's code, and the caller's record untouched.
    m_script.vecAccounts[0].udwRequestError = 22;
    install();
    stInfo = marked();
    EXPECT_EQ(KORVAL_GetCloudDevByRegCode_V30(account(), "REG-Z", &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    EXPECT_EQ(KORVAL_GetCloudDevByName_V30(account(), "Nowhere", &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    // Both failed look-ups were given this record, so one check covers them.
    EXPECT_EQ(static_cast<unsigned char>(stInfo.szIPAddr[0]), 0xA5u);
}

TEST_F(CloudAccountTest, AddRenameAndDeleteChangeTheAccountsList)
{
    CloudScriptAccount &acc = m_script.vecAccounts[0];
    // With no terminator in the answer, the library has to end each text itself: 63 characters are
    // kept, and the last place of the field goes to the terminator.
    std::memset(acc.stAddAnswer.aszBaseInfo, 'b', sizeof(acc.stAddAnswer.aszBaseInfo));  // unterminated texts
    // Index 2 of the answer must land in szBaseInfo3, because the fields of the caller's record
    // count from 1.
    setText(acc.stAddAnswer.aszBaseInfo[2], "third");
    install();

    DevBase stBase;
    std::memset(&stBase, 0xA5, sizeof(stBase));
    ASSERT_EQ(KORVAL_AddCloudDevice(account(), "REG-C", "Garage", &stBase), TRUE);
    EXPECT_EQ(std::string(stBase.szBaseInfo1), std::string(63, 'b'));
    EXPECT_STREQ(stBase.szBaseInfo3, "third");
    EXPECT_EQ(std::string(stBase.szBaseInfo5), std::string(63, 'b'));
    CloudDevInfo stInfo{};
    ASSERT_EQ(KORVAL_GetCloudDevByRegCode_V30(account(), "REG-C", &stInfo), TRUE);
    EXPECT_STREQ(stInfo.szDevName, "Garage");

    // The register code is listed now: a second addition fails and leaves the record.
    std::memset(&stBase, 0xA5, sizeof(stBase));
    // This test scripts no request code, and the refusal comes out as KORVAL_E_CONNECT_FAILED. The
    // caller's record is left as it was, so it must not be read after a FALSE.
    EXPECT_EQ(KORVAL_AddCloudDevice(account(), "REG-C", "Again", &stBase), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    EXPECT_EQ(static_cast<unsigned char>(stBase.szBaseInfo1[0]), 0xA5u);

    // The device is chosen by its user name, and what changes is the display name. The look-up by
    // "Back door" therefore gives dev-a back.
    EXPECT_EQ(KORVAL_ModifyCloudDevName(account(), "dev-a", "Back door"), TRUE);
    EXPECT_EQ(KORVAL_GetCloudDevByName_V30(account(), "Back door", &stInfo), TRUE);
    EXPECT_STREQ(stInfo.szDevUserName, "dev-a");
    EXPECT_EQ(KORVAL_ModifyCloudShareDevName(account(), "dev-b", "Shared yard"), TRUE);

    EXPECT_EQ(KORVAL_DeleteCloudDevice(account(), "dev-a"), TRUE);
    // The device is gone, so this fails, but the request was still sent. That is why "dev-a"
    // stands twice in the journal's deletions.
    EXPECT_EQ(KORVAL_DeleteCloudDevice(account(), "dev-a"), FALSE);
    const char *apszBatch[] = {"dev-b", "REG-C"};
    // The batch record holds a count and a pointer to the caller's array, so the array has to live
    // until the call is done.
    BatchDevList stBatch{2, apszBatch};
    EXPECT_EQ(KORVAL_DeleteBatchCloudDevice(account(), &stBatch), TRUE);
    LPVOID lpList = KORVAL_FindCloudDevListEx(account());
    // With both original devices and the added one deleted, the first step already gives the end
    // code.
    EXPECT_EQ(KORVAL_FindNextCloudDevInfoEx(lpList, &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudListEnd);
    KORVAL_FindCloseCloudDevListEx(lpList);

    const CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.vecRenames, (std::vector<std::pair<std::string, std::string>>{{"dev-a", "Back door"}}));
    EXPECT_EQ(journal.vecShareRenames, (std::vector<std::pair<std::string, std::string>>{{"dev-b", "Shared yard"}}));
    // A batch shows up as one entry per device, in the order of the array.
    EXPECT_EQ(journal.vecDeletes, (std::vector<std::string>{"dev-a", "dev-a", "dev-b", "REG-C"}));
}

// Every call that asks the cloud reports the cloud's code the same way.
TEST_F(CloudAccountTest, RefusedCallsStoreTheMappedCloudCode)
{
    PageFindCond stCond{};
    const char *apszBatch[] = {"dev-a"};
    BatchDevList stBatch{1, apszBatch};
    const struct {
        const char *pszCall;
        // Brings handles and BOOL results down to one yes or no, so a single loop can check them.
        // The arguments are valid throughout, which leaves the cloud's refusal as the cause of
        // failure.
        std::function<bool()> call;  // true on success
    } calls[] = {
        {"FindCloudDevListEx", [] { return KORVAL_FindCloudDevListEx(account()) != nullptr; }},
        {"FindCloudDevList_V30", [&] { return KORVAL_FindCloudDevList_V30(account(), &stCond) != nullptr; }},
        {"GetCloudDevByRegCode_V30",
         [] {
             CloudDevInfo stInfo{};
             return KORVAL_GetCloudDevByRegCode_V30(account(), "REG-A", &stInfo) == TRUE;
         }},
        {"GetCloudDevByName_V30",
         [] {
             CloudDevInfo stInfo{};
             return KORVAL_GetCloudDevByName_V30(account(), "Yard", &stInfo) == TRUE;
         }},
        {"AddCloudDevice",
         [] {
             DevBase stBase{};
             return KORVAL_AddCloudDevice(account(), "REG-N", "New", &stBase) == TRUE;
         }},
        {"ModifyCloudDevName", [] { return KORVAL_ModifyCloudDevName(account(), "dev-a", "n") == TRUE; }},
        {"ModifyCloudShareDevName", [] { return KORVAL_ModifyCloudShareDevName(account(), "dev-a", "n") == TRUE; }},
        {"DeleteCloudDevice", [] { return KORVAL_DeleteCloudDevice(account(), "dev-a") == TRUE; }},
        {"DeleteBatchCloudDevice", [&] { return KORVAL_DeleteBatchCloudDevice(account(), &stBatch) == TRUE; }},
    };
    const struct {
        uint32_t udwCloudCode;
        uint32_t udwExpected;
    } codes[] = {{22, 11201}, {987654, static_cast<uint32_t>(-1)}};
    for (const auto &code : codes) {
        m_script.vecAccounts[0].bRefuseRequests = true;
        m_script.vecAccounts[0].udwRequestError = code.udwCloudCode;
        install();
        for (const auto &c : calls) {
            // Without this, a call that stored no error would still show the right code, left by
            // the call before it.
            s_pSingleObj->setLastError(0);
            EXPECT_FALSE(c.call()) << c.pszCall;
            EXPECT_EQ(KORVAL_GetLastError(), code.udwExpected) << c.pszCall << ", cloud code " << code.udwCloudCode;
        }
    }
    // A handle the cloud never gave is judged by the cloud: unreachable here.
    EXPECT_EQ(KORVAL_FindCloudDevListEx(reinterpret_cast<LPVOID>(0x9999)), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
}

TEST_F(CloudAccountTest, NullArgumentsAreRefusedBeforeTheCloudIsAsked)
{
    CloudDevInfo stInfo{};
    DevBase stBase{};
    // Each row has a single null and is otherwise well formed, so the null is what must be
    // refused. Handles, texts, conditions and output records are all represented.
    const struct {
        const char *pszCall;
        std::function<bool()> call;
    } calls[] = {
        {"FindCloudDevListEx", [] { return KORVAL_FindCloudDevListEx(nullptr) != nullptr; }},
        {"FindNextCloudDevInfoEx", [] { return KORVAL_FindNextCloudDevInfoEx(account(), nullptr) == TRUE; }},
        {"FindCloseCloudDevListEx", [] { return KORVAL_FindCloseCloudDevListEx(nullptr) == TRUE; }},
        {"FindCloudDevList_V30", [] { return KORVAL_FindCloudDevList_V30(account(), nullptr) != nullptr; }},
        {"FindNextCloudDevInfo_V30", [&] { return KORVAL_FindNextCloudDevInfo_V30(nullptr, &stInfo) == TRUE; }},
        {"FindCloseCloudDevInfo_V30", [] { return KORVAL_FindCloseCloudDevInfo_V30(nullptr) == TRUE; }},
        {"GetCloudDevByRegCode_V30", [&] { return KORVAL_GetCloudDevByRegCode_V30(account(), nullptr, &stInfo); }},
        {"GetCloudDevByName_V30", [] { return KORVAL_GetCloudDevByName_V30(account(), "Yard", nullptr) == TRUE; }},
        {"AddCloudDevice", [&] { return KORVAL_AddCloudDevice(account(), "REG-N", nullptr, &stBase) == TRUE; }},
        {"ModifyCloudDevName", [] { return KORVAL_ModifyCloudDevName(nullptr, "dev-a", "n") == TRUE; }},
        {"ModifyCloudShareDevName", [] { return KORVAL_ModifyCloudShareDevName(account(), "dev-a", nullptr); }},
        {"DeleteCloudDevice", [] { return KORVAL_DeleteCloudDevice(account(), nullptr) == TRUE; }},
        {"DeleteBatchCloudDevice", [] { return KORVAL_DeleteBatchCloudDevice(account(), nullptr) == TRUE; }},
        {"GetNATType", [] { return KORVAL_GetNATType("nat.test", nullptr) == TRUE; }},
    };
    for (const auto &c : calls) {
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(c.call()) << c.pszCall;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << c.pszCall;
    }
    // An empty journal shows that the rename and delete calls were stopped inside the library.
    // Checking the return values would not prove it, since a refusal by the cloud returns FALSE
    // too.
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_TRUE(journal.vecRenames.empty());
    EXPECT_TRUE(journal.vecShareRenames.empty());
    EXPECT_TRUE(journal.vecDeletes.empty());
    EXPECT_EQ(journal.udwOpenLists, 0u);
}

TEST_F(CloudAccountTest, NatTypeOfADomain)
{
    m_script.vecNatTypes = {{"nat.test", 3}};
    install();
    UINT32 udwType = 0;
    EXPECT_EQ(KORVAL_GetNATType("nat.test", &udwType), TRUE);
    EXPECT_EQ(udwType, 3u);
    // The cloud's own code is not asked for.
    EXPECT_EQ(KORVAL_GetNATType("elsewhere.test", &udwType), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrNatType);
    SKYRELAY_InstallScriptForTesting(nullptr);
    EXPECT_EQ(KORVAL_GetNATType("nat.test", &udwType), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrNatType);
}

}  // namespace
