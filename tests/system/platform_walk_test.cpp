// The list walk of the platform exports end to end: lists opened, walked to
// their end and closed; one FindNext for both alarm-log forms; a handle of
// another family refused without a copy; the platform's capability text of
// variable size; and lists that outlive their device's session.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "system/platform_fixture.h"

using namespace platform_test;

namespace {

class PlatformWalk : public PlatformTest {};

const char *const kTwoViews = R"({"Views":[{"ID":1,"Name":"a","Desc":"d","Layout":9},{"ID":2,"Name":"b"}]})";

TEST_F(PlatformWalk, AListIsWalkedToItsEndAndClosedOnce)
{
    reply(kTwoViews);
    void *lpFind = KORVAL_FindViewList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Manage/View/");
    EXPECT_NE(logText().find("Succeed, find handle : "), std::string::npos);

    PlanInfo st;
    ASSERT_TRUE(KORVAL_FindNextView(lpFind, &st));
    EXPECT_EQ(st.dwID, 1);
    EXPECT_EQ(st.dwLayout, 9);
    ASSERT_TRUE(KORVAL_FindNextView(lpFind, &st));
    EXPECT_STREQ(st.szName, "b");
    newLog();
    EXPECT_FALSE(KORVAL_FindNextView(lpFind, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(newLog().find("Find end, list size : 0"), std::string::npos);
    EXPECT_EQ(sent(), "");  // walking asks the device nothing

    EXPECT_TRUE(KORVAL_FindCloseView(lpFind));
    EXPECT_FALSE(KORVAL_FindCloseView(lpFind));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_NE(newLog().find("Invalid FindHandle : "), std::string::npos);
}

TEST_F(PlatformWalk, BothAlarmLogFormsAreWalkedByOneFindNext)
{
    reply(R"({"Num":1,"Total":9,"AlarmLogs":[{"AlarmID":41,"AlarmType":"MotionAlarmOn","AlarmSrc":"cam"}]})");
    auto cond = zeroed<AlarmLogFindCond>();
    cond->dwLimit = 20;
    UINT32 udwTotal = 0;
    void *lpFirst = KORVAL_FindAlarmLogList(lpUserID, cond.get(), &udwTotal);
    ASSERT_NE(lpFirst, nullptr);
    EXPECT_EQ(udwTotal, 9u);
    auto condV30 = zeroed<AlarmLogFindCondV30>();
    void *lpSecond = KORVAL_FindAlarmLogList_V30(lpUserID, condV30.get());
    ASSERT_NE(lpSecond, nullptr);
    EXPECT_NE(sent().find("POST /OVRA/V1.0/System/AlarmLogsEx"), std::string::npos);

    for (void *lpFind : {lpFirst, lpSecond}) {
        auto log = zeroed<AlarmLogInfo>();
        ASSERT_TRUE(KORVAL_FindNextAlarmLog(lpFind, log.get()));
        EXPECT_EQ(log->dwAlarmID, 41);
        EXPECT_STREQ(log->szAlarmSrc, "cam");
        EXPECT_FALSE(KORVAL_FindNextAlarmLog(lpFind, log.get()));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_TRUE(KORVAL_FindCloseAlarmLog(lpFind));
    }
}

TEST_F(PlatformWalk, AHandleOfAnotherFamilyIsRefusedWithoutACopy)
{
    reply(kTwoViews);
    void *lpViews = KORVAL_FindViewList(lpUserID);
    ASSERT_NE(lpViews, nullptr);
    auto log = zeroed<AlarmLogInfo>();
    std::memset(log.get(), 0x5A, sizeof(AlarmLogInfo));
    newLog();
    EXPECT_FALSE(KORVAL_FindNextAlarmLog(lpViews, log.get()));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(newLog().find("This handle not exist, find handle : "), std::string::npos);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(log.get());
    for (size_t i = 0; i < sizeof(AlarmLogInfo); ++i) {
        ASSERT_EQ(p[i], 0x5A) << "byte " << i;
    }
    // The view list kept both records for its own FindNext; any FindClose closes it.
    PlanInfo st;
    EXPECT_TRUE(KORVAL_FindNextView(lpViews, &st));
    EXPECT_EQ(st.dwID, 1);
    EXPECT_TRUE(KORVAL_FindCloseAlarmLog(lpViews));
}

TEST_F(PlatformWalk, AFailedFindAnswersNull)
{
    reply(R"({"Views":[]})");
    EXPECT_EQ(KORVAL_FindViewList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(logText().find("Fail, retcode : 205, UserID : "), std::string::npos);
}

TEST_F(PlatformWalk, ListsOfALoggedOutDeviceAreGone)
{
    reply(kTwoViews);
    void *lpFind = KORVAL_FindViewList(lpUserID);
    ASSERT_NE(lpFind, nullptr);
    ASSERT_TRUE(KORVAL_Logout(lpUserID));
    PlanInfo st;
    EXPECT_FALSE(KORVAL_FindNextView(lpFind, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_FindCloseView(lpFind));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

// ---- the platform's capability text

class SystemCapability : public PlatformTest {
protected:
    // The text the platform reports, its size with the terminator.
    const std::string kText = "<Capability><Smart>1</Smart></Capability>";
    UINT32 kSize = static_cast<UINT32>(kText.size() + 1);

    void *open()
    {
        reply(R"({"Size":)" + std::to_string(kSize) + R"(,"Data":")" + kText + R"("})");
        UINT32 udwSize = 0;
        void *lpFind = KORVAL_FindSystemCapbility(lpUserID, 3, &udwSize);
        EXPECT_EQ(udwSize, kSize);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/CapabilityInfo?ServerID=3");
        return lpFind;
    }
};

TEST_F(SystemCapability, ABufferOfTheReportedSizeReceivesTheText)
{
    void *lpFind = open();
    ASSERT_NE(lpFind, nullptr);
    std::string strBuffer(kSize, '#');
    CapabilityInfo cap = {kSize, &strBuffer[0]};
    ASSERT_TRUE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_EQ(std::string(strBuffer.c_str()), kText);
    EXPECT_EQ(cap.udwSize, kSize);
    EXPECT_FALSE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(logText().find("Find end, list size : 0"), std::string::npos);
    EXPECT_TRUE(KORVAL_FindCloseSystemCapbility(lpFind));
}

TEST_F(SystemCapability, ABufferOneShortGetsTheSizeItNeedsAndTheTextWaits)
{
    void *lpFind = open();
    ASSERT_NE(lpFind, nullptr);
    std::string strBuffer(kSize, '#');
    CapabilityInfo cap = {kSize - 1, &strBuffer[0]};
    EXPECT_FALSE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(cap.udwSize, kSize);
    EXPECT_EQ(strBuffer, std::string(kSize, '#'));
    const std::string strWarning = "memory net enought, pstCapabilityInfo->udwSize: " + std::to_string(kSize - 1) +
                                   ", stCapbilityInfo.udwSize: " + std::to_string(kSize);
    EXPECT_NE(logText().find(strWarning), std::string::npos);
    // With the size it was told, the same call takes the text.
    ASSERT_TRUE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_EQ(std::string(strBuffer.c_str()), kText);
    EXPECT_TRUE(KORVAL_FindCloseSystemCapbility(lpFind));
}

TEST_F(SystemCapability, ATextWithoutItsTerminatorIsCutInsideTheSize)
{
    // The platform's size leaves no room for the terminator.
    reply(R"({"Size":4,"Data":"abcdefgh"})");
    UINT32 udwSize = 0;
    void *lpFind = KORVAL_FindSystemCapbility(lpUserID, 0, &udwSize);
    ASSERT_NE(lpFind, nullptr);
    char szBuffer[8];
    std::memset(szBuffer, '#', sizeof(szBuffer));
    CapabilityInfo cap = {4, szBuffer};
    ASSERT_TRUE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_EQ(std::string(szBuffer, 4), std::string("abc\0", 4));
    EXPECT_EQ(szBuffer[4], '#');  // nothing beyond the caller's size
    EXPECT_TRUE(KORVAL_FindCloseSystemCapbility(lpFind));
}

TEST_F(SystemCapability, NoBufferTakesTheTextAndAnUnreadTextGoesWithItsList)
{
    void *lpFind = open();
    ASSERT_NE(lpFind, nullptr);
    CapabilityInfo cap = {kSize, nullptr};
    EXPECT_TRUE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_FALSE(KORVAL_FindSystemCapbilityInfo(lpFind, &cap));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseSystemCapbility(lpFind));
    // Closed before it was read: the sanitizer runs see the text freed.
    lpFind = open();
    ASSERT_NE(lpFind, nullptr);
    EXPECT_TRUE(KORVAL_FindCloseSystemCapbility(lpFind));
}

TEST_F(SystemCapability, ASizeOfNothingFailsTheFind)
{
    reply(R"({"Size":0})");
    UINT32 udwSize = 7;
    EXPECT_EQ(KORVAL_FindSystemCapbility(lpUserID, 1, &udwSize), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(udwSize, 0u);
}

}  // namespace
