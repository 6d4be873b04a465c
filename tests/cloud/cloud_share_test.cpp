// Sharing and organisations through the exports, on the scripted cloud:
// the three list walks and their end codes, the sharing of one device with
// its entry counts, starting and stopping shares, the account-less forms,
// channel shares, organisations, device channels and population, and the
// codes and log lines each failure leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
using korval_test::handleText;
using korval_test::setText;

namespace {

constexpr SkyrelayHandle kAccount = korval_test::kCloudHandle;
LPVOID account() { return reinterpret_cast<LPVOID>(kAccount); }
constexpr uint32_t kMark = 0xA5A5A5A5u;


CloudScriptSharedDev sharedDev(const std::string &strName, size_t udwEntries)
{
    CloudScriptSharedDev dev;
    dev.stRecord.udwInfo1 = 7;
    dev.stRecord.uqwInfo = 0x1122334455667788ull;
    setText(dev.stRecord.szText1, strName);
    setText(dev.stRecord.szText2, "info of " + strName);
    for (size_t i = 0; i < udwEntries; ++i) {
        dev.vecEntries.push_back("target-" + std::to_string(i));
    }
    return dev;
}

CloudShareRecord shareRecord(uint32_t udwID)
{
    CloudShareRecord st{};
    st.udwInfo1 = udwID;
    st.udwInfo2 = udwID + 1;
    for (size_t i = 0; i < 3; ++i) {
        setText(st.aszShort[i], "short" + std::to_string(i) + "-" + std::to_string(udwID));
    }
    for (size_t i = 0; i < 4; ++i) {
        setText(st.aszLong[i], "long" + std::to_string(i) + "-" + std::to_string(udwID));
    }
    return st;
}

class CloudShareTest : public CloudLoginTest {
protected:
    void SetUp() override
    {
        CloudLoginTest::SetUp();
        korval_test::logInto(m_dir);
        CloudScriptAccount &acc = m_script.vecAccounts[0];
        acc.strServer = "cloud.test";
        acc.strUserName = "acct";
        acc.strPassword = "s3cret!";
        install();
    }
    void TearDown() override
    {
        LOG_ResetForTesting();
        CloudLoginTest::TearDown();
    }

    CloudScriptAccount &acc() { return m_script.vecAccounts[0]; }
    std::string log() const { return korval_test::readFile(m_dir.file("test.log")); }
    bool logged(const std::string &strText) const { return log().find(strText) != std::string::npos; }

    korval_test::TempDir m_dir;
};

// ---------------------------------------------------------------- share records of the account

TEST_F(CloudShareTest, ShareRecordsWalkToTheirOwnEndCode)
{
    CloudShareRecord stLong = shareRecord(20);
    fillText(stLong.aszShort[2], 64, 's');  // unterminated: cut to 63
    fillText(stLong.aszLong[3], 260, 'l');  // unterminated: cut to 259
    acc().vecShareRecords = {shareRecord(10), stLong};
    install();

    LPVOID lpList = KORVAL_FindShareRecordList(account());
    ASSERT_NE(lpList, nullptr);
    ShareRecord st = korval_test::markedRecord<ShareRecord>();
    ASSERT_EQ(KORVAL_FindNextShareRecordInfo(lpList, &st), TRUE);
    EXPECT_EQ(st.udwInfo1, 10u);
    EXPECT_EQ(st.udwInfo2, 11u);
    EXPECT_STREQ(st.szShortInfo1, "short0-10");
    EXPECT_STREQ(st.szShortInfo3, "short2-10");
    EXPECT_STREQ(st.szLongInfo1, "long0-10");
    EXPECT_STREQ(st.szLongInfo4, "long3-10");
    ASSERT_EQ(KORVAL_FindNextShareRecordInfo(lpList, &st), TRUE);
    EXPECT_EQ(std::string(st.szShortInfo3), std::string(63, 's'));
    EXPECT_EQ(std::string(st.szLongInfo4), std::string(259, 'l'));

    st = korval_test::markedRecord<ShareRecord>();
    EXPECT_EQ(KORVAL_FindNextShareRecordInfo(lpList, &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrShareRecordEnd);
    EXPECT_EQ(st.udwInfo1, kMark);
    EXPECT_TRUE(logged("find next share record info fail, find handler : " + handleText(lpList)));

    // Close answers the library's result and leaves the last error alone.
    EXPECT_EQ(KORVAL_FindCloseShareRecordList(lpList), TRUE);
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(KORVAL_FindCloseShareRecordList(lpList), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenLists, 0u);
}

// ---------------------------------------------------------------- the sharing of one device

TEST_F(CloudShareTest, EntriesWrittenAreBoundedByTheCallerTheLibraryAndTheRoom)
{
    const struct {
        const char *pszCase;
        bool bByName;
        int32_t dwCallerCount;
        size_t udwLibraryEntries;
        int32_t dwExpected;
    } cases[] = {
        {"walk, caller 3 of 5", false, 3, 5, 3},
        {"walk, caller 10 of 5", false, 10, 5, 5},
        {"walk, room of 16", false, 40, 30, 16},
        {"walk, caller 0", false, 0, 5, 0},
        {"walk, caller below 0", false, -2, 5, -2},
        {"by name, caller 3 of 5", true, 3, 5, 3},
        {"by name, room of 128", true, 200, 150, 128},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        acc().vecSharedDevs = {sharedDev("dev-a", c.udwLibraryEntries)};
        install();
        std::vector<DevShareEntry> vecEntries(200);
        std::memset(vecEntries.data(), 0xA5, vecEntries.size() * sizeof(DevShareEntry));
        DevShare st = korval_test::markedRecord<DevShare>();
        st.dwEntryNum = c.dwCallerCount;
        st.pstEntries = vecEntries.data();
        if (c.bByName) {
            ASSERT_EQ(KORVAL_GetShareDevInfoByName(account(), "dev-a", &st), TRUE);
        } else {
            LPVOID lpList = KORVAL_FindCloudDevShareList(account());
            ASSERT_NE(lpList, nullptr);
            ASSERT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), TRUE);
            EXPECT_EQ(KORVAL_FindCloseCloudDevShareList(lpList), TRUE);
        }
        EXPECT_EQ(st.udwInfo, 7u);
        EXPECT_EQ(st.uqwInfo, 0x1122334455667788ull);
        EXPECT_STREQ(st.szDevUserName, "dev-a");
        EXPECT_STREQ(st.szInfo, "info of dev-a");
        EXPECT_EQ(st.dwEntryNum, c.dwExpected);
        const int32_t dwWritten = c.dwExpected > 0 ? c.dwExpected : 0;
        for (int32_t i = 0; i < dwWritten; ++i) {
            ASSERT_EQ(std::string(vecEntries[i].szTarget), "target-" + std::to_string(i));
            ASSERT_EQ(vecEntries[i].byRes[0], 0xA5u) << "only the text of an entry is written";
        }
        EXPECT_EQ(static_cast<unsigned char>(vecEntries[dwWritten].szTarget[0]), 0xA5u);
    }
}

TEST_F(CloudShareTest, DeviceTextWithoutTerminatorGives12AndKeepsWhatWasWritten)
{
    const struct {
        const char *pszCase;
        size_t udwNameLen;
        size_t udwInfoLen;
        bool bFits;
    } cases[] = {
        {"name 259", 259, 5, true},
        {"name 260", 260, 5, false},
        {"info 259", 5, 259, true},
        {"info 260", 5, 260, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        CloudScriptSharedDev dev = sharedDev("x", 2);
        fillText(dev.stRecord.szText1, c.udwNameLen, 'n');
        fillText(dev.stRecord.szText2, c.udwInfoLen, 'i');
        dev.vecEntries[1] = std::string(260, 'e');  // an entry text is cut, never refused
        acc().vecSharedDevs = {dev, sharedDev("next", 1)};
        install();
        const size_t udwLogBefore = log().size();
        std::vector<DevShareEntry> vecEntries(4);
        DevShare st = korval_test::markedRecord<DevShare>();
        st.dwEntryNum = 4;
        st.pstEntries = vecEntries.data();
        LPVOID lpList = KORVAL_FindCloudDevShareList(account());
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), c.bFits ? TRUE : FALSE);
        EXPECT_EQ(st.udwInfo, 7u);
        if (c.bFits) {
            EXPECT_EQ(std::strlen(st.szDevUserName), c.udwNameLen);
            EXPECT_EQ(std::strlen(st.szInfo), c.udwInfoLen);
            EXPECT_EQ(std::string(vecEntries[1].szTarget), std::string(259, 'e'));
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_ARRAY_TOO_SMALL);
            EXPECT_EQ(log().size(), udwLogBefore) << "no log line";
            EXPECT_EQ(st.dwEntryNum, 4) << "the count is not touched";
            if (c.udwNameLen == 260) {
                EXPECT_EQ(static_cast<unsigned char>(st.szDevUserName[0]), 0xA5u);
            } else {
                EXPECT_STREQ(st.szDevUserName, "nnnnn");
                EXPECT_EQ(static_cast<unsigned char>(st.szInfo[0]), 0xA5u);
            }
            // The walk goes on with the next device.
            ASSERT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), TRUE);
            EXPECT_STREQ(st.szDevUserName, "next");
        }
        KORVAL_FindCloseCloudDevShareList(lpList);
    }
}

TEST_F(CloudShareTest, SharedDevicesEndWith20013AndTheLookupReportsTheCloud)
{
    acc().vecSharedDevs = {sharedDev("dev-a", 1)};
    acc().udwRequestError = 22;
    install();
    LPVOID lpList = KORVAL_FindCloudDevShareList(account());
    DevShare st{};
    ASSERT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), TRUE);
    EXPECT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudListEnd);
    EXPECT_TRUE(logged("Failed, find handle : " + handleText(lpList)));
    KORVAL_FindCloseCloudDevShareList(lpList);

    st = korval_test::markedRecord<DevShare>();
    st.dwEntryNum = 0;
    EXPECT_EQ(KORVAL_GetShareDevInfoByName(account(), "nobody", &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    EXPECT_EQ(st.udwInfo, kMark);
    EXPECT_TRUE(logged("Get Share cloud device by name failed, user id : " + handleText(account()) +
                       ", device user name : nobody, CloudError : 22, LastError : 11201"));

    // A count that promises entries needs the array: refused before the cloud is asked.
    lpList = KORVAL_FindCloudDevShareList(account());
    st.dwEntryNum = 2;
    st.pstEntries = nullptr;
    EXPECT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_GetShareDevInfoByName(account(), "dev-a", &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    st.dwEntryNum = 0;
    EXPECT_EQ(KORVAL_FindNextCloudDevShareInfo(lpList, &st), TRUE) << "the walk did not advance";
    EXPECT_STREQ(st.szDevUserName, "dev-a");
    KORVAL_FindCloseCloudDevShareList(lpList);
}

// ---------------------------------------------------------------- starting and stopping shares

TEST_F(CloudShareTest, StartingAShareWritesBackTheValuesOfTargetsKeptAsGiven)
{
    acc().udwShareValue = 900;
    acc().strShareRenamedEntry = "bob";
    install();
    DevShareCfgEntry astEntries[3];
    std::memset(astEntries, 0xA5, sizeof(astEntries));
    setText(astEntries[0].szTarget, "alice");
    astEntries[0].udwValue = 1;
    setText(astEntries[1].szTarget, "bob");
    astEntries[1].udwValue = 2;
    setText(astEntries[2].szTarget, std::string(63, 'c'));
    astEntries[2].udwValue = 3;
    DevShareCfg stCfg{};
    stCfg.udwInfo1 = 41;
    stCfg.udwInfo2 = 42;
    setText(stCfg.szDevUserName, "dev-a");
    setText(stCfg.szInfo1, std::string(259, 'x'));
    setText(stCfg.szInfo2, "second");
    stCfg.dwSize = 3;
    stCfg.pstEntries = astEntries;
    ASSERT_EQ(KORVAL_StartCloudDevShare(account(), &stCfg), TRUE);
    EXPECT_EQ(astEntries[0].udwValue, 900u);
    EXPECT_EQ(astEntries[1].udwValue, 2u) << "the cloud changed its text";
    EXPECT_EQ(astEntries[2].udwValue, 900u);
    EXPECT_STREQ(astEntries[1].szTarget, "bob") << "the caller's text stays";
    EXPECT_EQ(astEntries[0].byRes[0], 0xA5u);

    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecShareStarts.size(), 1u);
    const CloudShareStart &start = journal.vecShareStarts[0];
    EXPECT_EQ(start.stCfg.udwInfo1, 41u);
    EXPECT_EQ(start.stCfg.udwInfo2, 42u);
    EXPECT_STREQ(start.stCfg.aszText[0], "dev-a");
    EXPECT_EQ(std::strlen(start.stCfg.aszText[1]), 259u);
    EXPECT_STREQ(start.stCfg.aszText[2], "second");
    EXPECT_EQ(start.stCfg.udwEntryNum, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(start.stCfg.abReserved), sizeof(start.stCfg.abReserved)),
              std::string(sizeof(start.stCfg.abReserved), '\0'));
    ASSERT_EQ(start.vecEntries.size(), 3u);
    EXPECT_STREQ(start.vecEntries[1].szText, "bob");
    EXPECT_EQ(start.vecEntries[1].udwValue, 2u);
    EXPECT_EQ(start.vecEntries[2].abReserved[0], 0u) << "the library's entries are zero-filled";
}

TEST_F(CloudShareTest, StartRefusesSizesAndTextsBeforeTheCloudIsAsked)
{
    DevShareCfgEntry astEntries[2] = {};
    setText(astEntries[0].szTarget, "alice");
    setText(astEntries[1].szTarget, "bob");
    const struct {
        const char *pszCase;
        uint32_t udwSize;
        bool bEntries;
        size_t udwEntryLen;  // of the second entry's text
        size_t udwInfoLen;   // of szInfo2
        uint32_t udwCode;    // 0: the cloud is asked
        const char *pszLog;
    } cases[] = {
        {"dwSize 0", 0, true, 3, 3, 102, "Invalid param, dwSize : 0"},
        {"dwSize 4097", 4097, true, 3, 3, 102, "Invalid param, dwSize : 4097"},
        {"dwSize above 2^31", 0x80000001u, true, 3, 3, 102, "Invalid param, dwSize : -2147483647"},
        {"no entries", 2, false, 3, 3, 102, "Invalid param, pstEntries : (nil)"},
        {"entry 63", 2, true, 63, 3, 0, nullptr},
        {"entry 64", 2, true, 64, 3, 12, nullptr},
        {"text 259", 2, true, 3, 259, 0, nullptr},
        {"text 260", 2, true, 3, 260, 12, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        install();
        fillText(astEntries[1].szTarget, c.udwEntryLen, 'e');
        DevShareCfg stCfg{};
        setText(stCfg.szDevUserName, "dev-a");
        fillText(stCfg.szInfo2, c.udwInfoLen, 'i');
        stCfg.dwSize = c.udwSize;
        stCfg.pstEntries = c.bEntries ? astEntries : nullptr;
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_StartCloudDevShare(account(), &stCfg), c.udwCode == 0 ? TRUE : FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwCode);
        EXPECT_EQ(SKYRELAY_JournalForTesting().vecShareStarts.size(), c.udwCode == 0 ? 1u : 0u);
        if (c.pszLog != nullptr) {
            EXPECT_TRUE(logged(c.pszLog)) << log();
        }
    }
}

TEST_F(CloudShareTest, StopsReachTheCloudAsGiven)
{
    EXPECT_EQ(KORVAL_StopCloudDevShare(account(), "dev-a", 3, "alice"), TRUE);
    BatchDevShareItem astItems[2] = {};
    setText(astItems[0].szDevUserName, "dev-a");
    setText(astItems[0].szTarget, "bob");
    astItems[0].udwShareParam = 1;
    setText(astItems[1].szDevUserName, "dev-b");
    setText(astItems[1].szTarget, "carol");
    astItems[1].udwShareParam = 2;
    const BatchDevShareList stBatch{2, astItems};
    EXPECT_EQ(KORVAL_StopBatchCloudDevShare(account(), &stBatch), TRUE);
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecCalls.size(), 3u);
    const struct {
        const char *pszCall;
        const char *pszDev;
        uint32_t udwParam;
        const char *pszTarget;
    } expected[] = {{"StopDevShare", "dev-a", 3, "alice"},
                    {"StopBatchDevShare", "dev-a", 1, "bob"},
                    {"StopBatchDevShare", "dev-b", 2, "carol"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(journal.vecCalls[i].strCall, expected[i].pszCall);
        EXPECT_EQ(journal.vecCalls[i].strText, expected[i].pszDev);
        EXPECT_EQ(journal.vecCalls[i].udwValue1, expected[i].udwParam);
        EXPECT_EQ(journal.vecCalls[i].strText2, expected[i].pszTarget);
    }
}

// ---------------------------------------------------------------- share records of one device

TEST_F(CloudShareTest, ShareRecordsOfOneDeviceWithAndWithoutALogin)
{
    CloudScriptDevShareLog stLog;
    stLog.strDevUserName = "dev-a";
    std::memset(&stLog.stInfo, 0x3C, sizeof(stLog.stInfo));
    setText(stLog.stInfo.szText, "list of dev-a");
    CloudDevShareLogRecord stRecord{};
    setText(stRecord.szText1, "first");
    fillText(stRecord.szText2, 32, 'b');  // cut to 31
    setText(stRecord.szText3, "third");
    stRecord.uqwValue1 = 1ull << 40;
    stRecord.uqwValue2 = 2;
    setText(stRecord.szText4, "fourth");
    stRecord.uqwValue3 = 3;
    setText(stRecord.szText5, "fifth");
    fillText(stRecord.szText6, 64, 'f');  // cut to 63
    stLog.vecRecords = {stRecord};
    acc().vecDevShareLogs = {stLog};
    install();

    const struct {
        const char *pszForm;
        std::function<LPVOID(DevShareRecordListInfo *)> find;
    } forms[] = {
        {"login", [](DevShareRecordListInfo *p) { return KORVAL_FindCloudDevShareRecordList(account(), "dev-a", p); }},
        {"by dynamic",
         [](DevShareRecordListInfo *p) {
             return KORVAL_FindCloudDevShareRecordListByDynamic("cloud.test", "acct", "s3cret!", "dev-a", p);
         }},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.pszForm);
        DevShareRecordListInfo stInfo = korval_test::markedRecord<DevShareRecordListInfo>();
        LPVOID lpList = f.find(&stInfo);
        ASSERT_NE(lpList, nullptr);
        EXPECT_EQ(std::memcmp(&stInfo, &stLog.stInfo, sizeof(stInfo)), 0) << "all 228 bytes";
        DevShareRecord st = korval_test::markedRecord<DevShareRecord>();
        ASSERT_EQ(KORVAL_FindNextCloudDevShareRecordInfo(lpList, &st), TRUE);
        EXPECT_STREQ(st.szInfo1, "first");
        EXPECT_EQ(std::string(st.szInfo2), std::string(31, 'b'));
        EXPECT_STREQ(st.szInfo3, "third");
        EXPECT_EQ(st.uqwValue1, 1ull << 40);
        EXPECT_EQ(st.uqwValue2, 2u);
        EXPECT_STREQ(st.szInfo4, "fourth");
        EXPECT_EQ(st.uqwValue3, 3u);
        EXPECT_STREQ(st.szInfo5, "fifth");
        EXPECT_EQ(std::string(st.szInfo6), std::string(63, 'f'));
        EXPECT_EQ(KORVAL_FindNextCloudDevShareRecordInfo(lpList, &st), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), kErrCloudListEnd);
        EXPECT_EQ(KORVAL_FindCloseCloudDevShareRecordList(lpList), TRUE);
    }

    // A failed query leaves the caller's record; the account-less form logs no credential.
    DevShareRecordListInfo stInfo = korval_test::markedRecord<DevShareRecordListInfo>();
    EXPECT_EQ(KORVAL_FindCloudDevShareRecordListByDynamic("cloud.test", "acct", "wrong-pw", "dev-a", &stInfo),
              nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    EXPECT_EQ(static_cast<unsigned char>(stInfo.szInfo[0]), 0xA5u);
    EXPECT_EQ(KORVAL_FindCloudDevShareRecordList(account(), "dev-z", &stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    EXPECT_TRUE(logged("Fail, CloudSrvUrl : cloud.test, CloudError : 8, LastError : 200"));
    EXPECT_EQ(log().find("wrong-pw"), std::string::npos);
    EXPECT_EQ(log().find("acct"), std::string::npos);
}

TEST_F(CloudShareTest, AccountLessQueryRefusesMissingCredentialsWith5)
{
    DevShareRecordListInfo stInfo{};
    const struct {
        const char *pszCase;
        const char *pszUrl;
        const char *pszUser;
        const char *pszPassword;
        const char *pszDev;
        DevShareRecordListInfo *pstInfo;
        uint32_t udwCode;
    } cases[] = {
        {"no server", nullptr, "acct", "s3cret!", "dev-a", &stInfo, 102},
        {"no device", "cloud.test", "acct", "s3cret!", nullptr, &stInfo, 102},
        {"no record", "cloud.test", "acct", "s3cret!", "dev-a", nullptr, 102},
        {"no user name", "cloud.test", nullptr, "s3cret!", "dev-a", &stInfo, 5},
        {"no password", "cloud.test", "acct", nullptr, "dev-a", &stInfo, 5},
        {"no server before no password", nullptr, "acct", nullptr, "dev-a", &stInfo, 102},
    };
    for (const auto &c : cases) {
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_FindCloudDevShareRecordListByDynamic(c.pszUrl, c.pszUser, c.pszPassword, c.pszDev, c.pstInfo),
                  nullptr)
            << c.pszCase;
        EXPECT_EQ(KORVAL_GetLastError(), c.udwCode) << c.pszCase;
    }
    EXPECT_TRUE(SKYRELAY_JournalForTesting().vecCalls.empty());
    EXPECT_TRUE(logged("Invalid param, pszPasswd : (nil)"));
    EXPECT_EQ(log().find("s3cret!"), std::string::npos);
}

// ---------------------------------------------------------------- channel shares

TEST_F(CloudShareTest, ChannelSharesCopyTheirRecordsWhole)
{
    std::memset(&acc().stChannelShareResult, 0x6B, sizeof(acc().stChannelShareResult));
    setText(acc().stChannelShareResult.szText, "result");
    install();
    DevChannelShareSetInfo stSet = korval_test::markedRecord<DevChannelShareSetInfo>();
    setText(stSet.szInfo, "dev-a");
    DevChannelShareInfo stDelete = korval_test::markedRecord<DevChannelShareInfo>();
    setText(stDelete.szInfo, "dev-b");

    DevChannelShareResult stResult = korval_test::markedRecord<DevChannelShareResult>();
    ASSERT_EQ(KORVAL_SetDevChannelShare(account(), &stSet, &stResult), TRUE);
    EXPECT_EQ(std::memcmp(&stResult, &acc().stChannelShareResult, sizeof(stResult)), 0);
    stResult = korval_test::markedRecord<DevChannelShareResult>();
    ASSERT_EQ(KORVAL_SetDevChannelShareByDynamic("cloud.test", &stSet, &stResult), TRUE);
    EXPECT_STREQ(stResult.szInfo, "result");
    EXPECT_EQ(KORVAL_DeleteDevChannelShare(account(), &stDelete), TRUE);
    EXPECT_EQ(KORVAL_DeleteDevChannelShareByDynamic("cloud.test", &stDelete), TRUE);

    // An unknown server: the mapped code, the result untouched.
    stResult = korval_test::markedRecord<DevChannelShareResult>();
    EXPECT_EQ(KORVAL_SetDevChannelShareByDynamic("elsewhere.test", &stSet, &stResult), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
    EXPECT_EQ(static_cast<unsigned char>(stResult.szInfo[0]), 0xA5u);
    EXPECT_TRUE(logged("Failed, user CloudSrvUrl : elsewhere.test, CloudError : 8, LastError : 200"));
    EXPECT_EQ(KORVAL_DeleteDevChannelShareByDynamic("elsewhere.test", &stDelete), FALSE);
    EXPECT_TRUE(logged("Failed, CloudSrvUrl : elsewhere.test, CloudError : 8, LastError : 200"));

    std::vector<std::string> vecSeen;
    for (const CloudNamedCall &call : SKYRELAY_JournalForTesting().vecCalls) {
        vecSeen.push_back(call.strCall + " " + call.strText);
    }
    EXPECT_EQ(vecSeen, (std::vector<std::string>{"SetDevChannelShare dev-a", "SetDevChannelShareByDynamic dev-a",
                                                 "DeleteDevChannelShare dev-b",
                                                 "DeleteDevChannelShareByDynamic dev-b"}));
}

// ---------------------------------------------------------------- failures of the sharing calls

TEST_F(CloudShareTest, RefusedSharingCallsStoreTheMappedCodeAndLogIt)
{
    DevShare stShare{};
    DevShareCfgEntry stEntry{};
    DevShareCfg stCfg{};
    stCfg.dwSize = 1;
    stCfg.pstEntries = &stEntry;
    const BatchDevShareList stBatch{0, nullptr};
    DevShareRecordListInfo stInfo{};
    DevChannelShareSetInfo stSet{};
    DevChannelShareResult stResult{};
    DevChannelShareInfo stDelete{};
    const std::string strUser = handleText(account());
    const struct {
        const char *pszCall;
        std::function<bool()> call;
        std::string strLog;  // before ", CloudError : ..."
    } calls[] = {
        {"FindShareRecordList", [] { return KORVAL_FindShareRecordList(account()) != nullptr; },
         "Fail, user id : " + strUser},
        {"FindCloudDevShareList", [] { return KORVAL_FindCloudDevShareList(account()) != nullptr; },
         "find cloud share device list fail, user id : " + strUser},
        {"GetShareDevInfoByName", [&] { return KORVAL_GetShareDevInfoByName(account(), "dev-a", &stShare) == TRUE; },
         "Get Share cloud device by name failed, user id : " + strUser + ", device user name : dev-a"},
        {"StartCloudDevShare", [&] { return KORVAL_StartCloudDevShare(account(), &stCfg) == TRUE; },
         "start cloud device share fail, user id : " + strUser},
        {"StopCloudDevShare", [] { return KORVAL_StopCloudDevShare(account(), "dev-a", 0, "bob") == TRUE; },
         "stop cloud device share fail! user id : " + strUser + ", device user name : dev-a"},
        {"StopBatchCloudDevShare", [&] { return KORVAL_StopBatchCloudDevShare(account(), &stBatch) == TRUE; },
         "userID : " + strUser},
        {"FindCloudDevShareRecordList",
         [&] { return KORVAL_FindCloudDevShareRecordList(account(), "dev-a", &stInfo) != nullptr; },
         "Fail, user id : " + strUser},
        {"SetDevChannelShare", [&] { return KORVAL_SetDevChannelShare(account(), &stSet, &stResult) == TRUE; },
         "Failed, user id : " + strUser},
        {"DeleteDevChannelShare", [&] { return KORVAL_DeleteDevChannelShare(account(), &stDelete) == TRUE; },
         "Failed, user id : " + strUser},
    };
    const struct {
        uint32_t udwCloudCode;
        uint32_t udwExpected;
    } codes[] = {{103, 101200}, {22, 11201}, {987654, static_cast<uint32_t>(-1)}};
    for (const auto &code : codes) {
        acc().bRefuseRequests = true;
        acc().udwRequestError = code.udwCloudCode;
        install();
        for (const auto &c : calls) {
            s_pSingleObj->setLastError(0);
            EXPECT_FALSE(c.call()) << c.pszCall;
            EXPECT_EQ(KORVAL_GetLastError(), code.udwExpected) << c.pszCall << ", cloud code " << code.udwCloudCode;
            const std::string strLine = c.strLog + ", CloudError : " + std::to_string(code.udwCloudCode) +
                                        ", LastError : " + std::to_string(static_cast<int32_t>(code.udwExpected));
            EXPECT_TRUE(logged(strLine)) << c.pszCall << ": " << strLine;
        }
    }
}

TEST_F(CloudShareTest, NullArgumentsAreRefusedBeforeTheCloudIsAsked)
{
    DevShare stShare{};
    DevShareRecord stLogRecord{};
    DevChannelShareSetInfo stSet{};
    DevChannelShareResult stResult{};
    DevChannelShareInfo stDelete{};
    CloudDevChlInfo stChl{};
    const struct {
        const char *pszCall;
        std::function<bool()> call;
        const char *pszLog;
    } calls[] = {
        {"FindShareRecordList", [] { return KORVAL_FindShareRecordList(nullptr) != nullptr; },
         "Invalid param, lpUserID : (nil)"},
        {"FindNextShareRecordInfo", [] { return KORVAL_FindNextShareRecordInfo(account(), nullptr) == TRUE; },
         "Invalid param, pstShareRecord : (nil)"},
        {"FindCloseShareRecordList", [] { return KORVAL_FindCloseShareRecordList(nullptr) == TRUE; },
         "Invalid param, lpFindHandle : (nil)"},
        {"FindNextCloudDevShareInfo", [] { return KORVAL_FindNextCloudDevShareInfo(account(), nullptr) == TRUE; },
         "Invalid param, pstDevShare : (nil)"},
        {"FindCloseCloudDevShareList", [] { return KORVAL_FindCloseCloudDevShareList(nullptr) == TRUE; }, nullptr},
        {"GetShareDevInfoByName", [&] { return KORVAL_GetShareDevInfoByName(account(), nullptr, &stShare) == TRUE; },
         "Invalid param, pszDevUserName : (nil)"},
        {"StartCloudDevShare", [] { return KORVAL_StartCloudDevShare(account(), nullptr) == TRUE; },
         "Invalid param, pstDevShareCfg : (nil)"},
        {"StopCloudDevShare", [] { return KORVAL_StopCloudDevShare(account(), "dev-a", 0, nullptr) == TRUE; },
         "Invalid param, pszTarget : (nil)"},
        {"StopBatchCloudDevShare", [] { return KORVAL_StopBatchCloudDevShare(account(), nullptr) == TRUE; },
         "Invalid param, pstBatchDevShareList : (nil)"},
        {"FindCloudDevShareRecordList",
         [] { return KORVAL_FindCloudDevShareRecordList(account(), "dev-a", nullptr) != nullptr; },
         "Invalid param, pstDevInfo : (nil)"},
        {"FindNextCloudDevShareRecordInfo",
         [&] { return KORVAL_FindNextCloudDevShareRecordInfo(nullptr, &stLogRecord) == TRUE; }, nullptr},
        {"FindCloseCloudDevShareRecordList", [] { return KORVAL_FindCloseCloudDevShareRecordList(nullptr) == TRUE; },
         nullptr},
        {"SetDevChannelShare", [&] { return KORVAL_SetDevChannelShare(account(), &stSet, nullptr) == TRUE; },
         "Invalid param, pstShareResult : (nil)"},
        {"SetDevChannelShareByDynamic",
         [&] { return KORVAL_SetDevChannelShareByDynamic("cloud.test", nullptr, &stResult) == TRUE; },
         "Invalid param, pstDevChannelShareInfo : (nil)"},
        {"DeleteDevChannelShare", [] { return KORVAL_DeleteDevChannelShare(account(), nullptr) == TRUE; }, nullptr},
        {"DeleteDevChannelShareByDynamic",
         [&] { return KORVAL_DeleteDevChannelShareByDynamic(nullptr, &stDelete) == TRUE; },
         "Invalid param, pszCloudSrvUrl : (nil)"},
        {"AddCloudOrg", [] { return KORVAL_AddCloudOrg(account(), 1, "org", nullptr) == TRUE; },
         "Invalid param, pdwOrgID : (nil)"},
        {"ModifyCloudOrg", [] { return KORVAL_ModifyCloudOrg(account(), 1, nullptr) == TRUE; },
         "Invalid param, pszOrgName : (nil)"},
        {"DeleteCloudOrg", [] { return KORVAL_DeleteCloudOrg(nullptr, 1, 0) == TRUE; }, nullptr},
        {"FindCloudOrgList", [] { return KORVAL_FindCloudOrgList(nullptr) != nullptr; }, nullptr},
        {"FindNextCloudOrgInfo", [] { return KORVAL_FindNextCloudOrgInfo(account(), nullptr) == TRUE; },
         "Invalid param, pstOrgInfo : (nil)"},
        {"FindCloseCloudOrgList", [] { return KORVAL_FindCloseCloudOrgList(nullptr) == TRUE; }, nullptr},
        {"AddDevice2Org", [] { return KORVAL_AddDevice2Org(account(), nullptr, 0) == TRUE; },
         "Invalid param, pstCloudDevBindInfo : (nil)"},
        {"FindCloudDevChlList", [] { return KORVAL_FindCloudDevChlList(account(), nullptr) != nullptr; },
         "Invalid param, pszDeviceSN : (nil)"},
        {"FindNextCloudDevChlInfo", [&] { return KORVAL_FindNextCloudDevChlInfo(nullptr, &stChl) == TRUE; }, nullptr},
        {"FindCloseCloudDevChlList", [] { return KORVAL_FindCloseCloudDevChlList(nullptr) == TRUE; }, nullptr},
        {"GetCloudDevPopulation", [] { return KORVAL_GetCloudDevPopulation(account(), nullptr) == TRUE; },
         "Invalid param, pstCloudDevPopulInfo : (nil)"},
    };
    for (const auto &c : calls) {
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(c.call()) << c.pszCall;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << c.pszCall;
        if (c.pszLog != nullptr) {
            EXPECT_TRUE(logged(c.pszLog)) << c.pszCall;
        }
    }
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_TRUE(journal.vecCalls.empty());
    EXPECT_TRUE(journal.vecShareStarts.empty());
    EXPECT_EQ(journal.udwOpenLists, 0u);
}

TEST(CloudShareNoContext, ExportsAnswerNothingBeforeInit)
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    DevShareCfg stCfg{};
    CloudDevPopulInfo stPopul{};
    UINT32 udwID = 0;
    EXPECT_EQ(KORVAL_FindShareRecordList(account()), nullptr);
    EXPECT_EQ(KORVAL_StartCloudDevShare(account(), &stCfg), FALSE);
    EXPECT_EQ(KORVAL_FindCloudDevShareRecordListByDynamic("a", nullptr, nullptr, "d", nullptr), nullptr);
    EXPECT_EQ(KORVAL_AddCloudOrg(account(), 1, "org", &udwID), FALSE);
    EXPECT_EQ(KORVAL_GetCloudDevPopulation(account(), &stPopul), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);  // no context: the context's code, no error stored
}

// ---------------------------------------------------------------- organisations

TEST_F(CloudShareTest, OrganisationsAddedRenamedDeletedAndListed)
{
    UINT32 udwFirst = 0;
    UINT32 udwSecond = 0;
    ASSERT_EQ(KORVAL_AddCloudOrg(account(), 0, "Head office", &udwFirst), TRUE);
    ASSERT_EQ(KORVAL_AddCloudOrg(account(), udwFirst, std::string(300, 'o').c_str(), &udwSecond), TRUE);
    EXPECT_EQ(udwFirst, 100u);
    EXPECT_EQ(udwSecond, 101u);
    EXPECT_EQ(KORVAL_ModifyCloudOrg(account(), udwFirst, "Main office"), TRUE);

    LPVOID lpList = KORVAL_FindCloudOrgList(account());
    ASSERT_NE(lpList, nullptr);
    CloudOrgInfo st = korval_test::markedRecord<CloudOrgInfo>();
    ASSERT_EQ(KORVAL_FindNextCloudOrgInfo(lpList, &st), TRUE);
    EXPECT_EQ(st.udwOrgID, 100u);
    EXPECT_STREQ(st.szOrgName, "Main office");
    ASSERT_EQ(KORVAL_FindNextCloudOrgInfo(lpList, &st), TRUE);
    EXPECT_EQ(st.udwOrgID, 101u);
    EXPECT_EQ(st.udwInfo, 100u);
    EXPECT_EQ(std::string(st.szOrgName), std::string(259, 'o'));
    st = korval_test::markedRecord<CloudOrgInfo>();
    EXPECT_EQ(KORVAL_FindNextCloudOrgInfo(lpList, &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrDevChannels);
    EXPECT_EQ(st.udwOrgID, kMark);
    EXPECT_TRUE(logged("Fail, find handle : " + handleText(lpList)));
    EXPECT_EQ(KORVAL_FindCloseCloudOrgList(lpList), TRUE);

    // Any ID and mode reach the cloud; the cloud refuses one it does not have.
    EXPECT_EQ(KORVAL_DeleteCloudOrg(account(), udwFirst, 2), TRUE);
    EXPECT_EQ(KORVAL_DeleteCloudOrg(account(), udwFirst, 0xFFFFFFFFu), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrDeleteOrg);
    EXPECT_TRUE(logged("Fail, user id : " + handleText(account()) + ", org id : 100, delete mode : -1"));
    EXPECT_EQ(KORVAL_ModifyCloudOrg(account(), udwFirst, "Gone"), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrModifyOrg);
    EXPECT_TRUE(logged("Fail, user id : " + handleText(account()) + ", org id : 100, org name : Gone"));
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_GE(journal.vecCalls.size(), 4u);
    EXPECT_EQ(journal.vecCalls[3].strCall, "DeleteOrg");
    EXPECT_EQ(journal.vecCalls[3].udwValue1, 100u);
    EXPECT_EQ(journal.vecCalls[3].udwValue2, 2u);
}

TEST_F(CloudShareTest, DeviceChannelsWriteTheWordsOfEveryEntryAndNoMore)
{
    CloudDevChlRecord stChl{};
    stChl.udwInfo1 = 1;
    setText(stChl.szText1, "channel one");
    fillText(stChl.szText2, 260, 'z');
    for (uint32_t e = 0; e < 8; ++e) {
        for (uint32_t w = 0; w < 9; ++w) {
            stChl.astEntries[e].audwInfo[w] = e * 100 + w;
        }
    }
    stChl.udwInfo2 = 77;
    acc().vecDevChannels = {{"SN-1", {stChl}}};
    install();

    LPVOID lpList = KORVAL_FindCloudDevChlList(account(), "SN-1");
    ASSERT_NE(lpList, nullptr);
    CloudDevChlInfo st = korval_test::markedRecord<CloudDevChlInfo>();
    ASSERT_EQ(KORVAL_FindNextCloudDevChlInfo(lpList, &st), TRUE);
    EXPECT_EQ(st.udwInfo1, 1u);
    EXPECT_STREQ(st.szInfo1, "channel one");
    EXPECT_EQ(std::string(st.szInfo2), std::string(259, 'z'));
    for (uint32_t e = 0; e < 8; ++e) {
        for (uint32_t w = 0; w < 9; ++w) {
            ASSERT_EQ(st.astEntries[e].audwInfo[w], e * 100 + w);
        }
        for (BYTE b : st.astEntries[e].byRes) {
            ASSERT_EQ(b, 0xA5u) << "entry " << e;
        }
    }
    EXPECT_EQ(st.udwInfo2, 77u);
    st = korval_test::markedRecord<CloudDevChlInfo>();
    EXPECT_EQ(KORVAL_FindNextCloudDevChlInfo(lpList, &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrDevChannels);
    EXPECT_EQ(st.udwInfo1, kMark);
    EXPECT_EQ(KORVAL_FindCloseCloudDevChlList(lpList), TRUE);

    // An unknown serial number: the same code from the query.
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_FindCloudDevChlList(account(), "SN-9"), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrDevChannels);
    EXPECT_TRUE(logged("Find cloud device channel list fail, user id : " + handleText(account())));
}

TEST_F(CloudShareTest, PopulationAndBindingReachTheCloud)
{
    acc().audwPopulation[0] = 12;
    acc().audwPopulation[1] = 34;
    install();
    CloudDevPopulInfo stPopul{};
    ASSERT_EQ(KORVAL_GetCloudDevPopulation(account(), &stPopul), TRUE);
    EXPECT_EQ(stPopul.udwCount1, 12u);
    EXPECT_EQ(stPopul.udwCount2, 34u);
    CloudDevBindInfo stBind;
    for (size_t i = 0; i < sizeof(stBind.byBindInfo); ++i) {
        stBind.byBindInfo[i] = static_cast<BYTE>(i * 3);
    }
    ASSERT_EQ(KORVAL_AddDevice2Org(account(), &stBind, 0xDEADu), TRUE);
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecCalls.size(), 1u);
    EXPECT_EQ(journal.vecCalls[0].strText, std::string(reinterpret_cast<const char *>(stBind.byBindInfo), 576));
    EXPECT_EQ(journal.vecCalls[0].udwValue1, 0xDEADu);
}

// Whatever the cloud's reason, each organisation call stores its own code
// and logs no cloud code.
TEST_F(CloudShareTest, RefusedOrganisationCallsStoreTheirOwnCodes)
{
    acc().bRefuseRequests = true;
    acc().udwRequestError = 22;
    install();
    UINT32 udwID = 5;
    CloudDevBindInfo stBind{};
    CloudDevPopulInfo stPopul{1, 2};
    const std::string strUser = handleText(account());
    const struct {
        const char *pszCall;
        std::function<bool()> call;
        uint32_t udwCode;
        std::string strLog;
    } calls[] = {
        {"AddCloudOrg", [&] { return KORVAL_AddCloudOrg(account(), 3, "New", &udwID) == TRUE; }, 20033,
         "Fail, user id : " + strUser + ", org id : 3, org name : New"},
        {"ModifyCloudOrg", [] { return KORVAL_ModifyCloudOrg(account(), 3, "New") == TRUE; }, 20034,
         "Fail, user id : " + strUser + ", org id : 3, org name : New"},
        {"DeleteCloudOrg", [] { return KORVAL_DeleteCloudOrg(account(), 3, 1) == TRUE; }, 20035,
         "Fail, user id : " + strUser + ", org id : 3, delete mode : 1"},
        {"FindCloudOrgList", [] { return KORVAL_FindCloudOrgList(account()) != nullptr; }, 20027,
         "Fail, user id : " + strUser},
        {"AddDevice2Org", [&] { return KORVAL_AddDevice2Org(account(), &stBind, 9) == TRUE; }, 20036,
         "Fail, cloud count userID : " + strUser + " \n"},
        {"FindCloudDevChlList", [] { return KORVAL_FindCloudDevChlList(account(), "SN-1") != nullptr; }, 20037,
         "Find cloud device channel list fail, user id : " + strUser},
        {"GetCloudDevPopulation", [&] { return KORVAL_GetCloudDevPopulation(account(), &stPopul) == TRUE; }, 20032,
         "Fail, cloud count userID : " + strUser + " \n"},
    };
    for (const auto &c : calls) {
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(c.call()) << c.pszCall;
        EXPECT_EQ(KORVAL_GetLastError(), c.udwCode) << c.pszCall;
        EXPECT_TRUE(logged(c.strLog)) << c.pszCall;
    }
    EXPECT_EQ(udwID, 5u);
    EXPECT_EQ(stPopul.udwCount1, 1u);
    EXPECT_EQ(log().find("CloudError"), std::string::npos);
}

}  // namespace
