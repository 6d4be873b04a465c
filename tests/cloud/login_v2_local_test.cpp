// The local modes of KORVAL_LoginV2: their checks and what a failed login
// leaves in the caller's record.
#include <gtest/gtest.h>

#include <cstring>

#include "KorvalSDK.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;

namespace {

LoginInfoV2 localRecord(UINT32 udwMode, const char *pszIP, const char *pszUser, const char *pszPassword)
{
    LoginInfoV2 stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.udwLoginMode = udwMode;
    std::strcpy(stInfo.szDevIP, pszIP);
    std::strcpy(stInfo.szUserName, pszUser);
    std::strcpy(stInfo.szPassword, pszPassword);
    stInfo.udwDevPort = 1;  // nothing listens there
    stInfo.udwReserved1 = 7;
    stInfo.udwReserved2 = 8;
    return stInfo;
}

TEST_F(CloudLoginTest, LocalModesRefuseEmptyFields)
{
    const char *fields[][3] = {{"", "admin", "pw"}, {"127.0.0.1", "", "pw"}, {"127.0.0.1", "admin", ""}};
    for (UINT32 udwMode : {0u, 2u}) {
        for (const auto &f : fields) {
            LoginInfoV2 stInfo = localRecord(udwMode, f[0], f[1], f[2]);
            s_pSingleObj->setLastError(0);
            EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << "mode " << udwMode;
            EXPECT_EQ(stInfo.udwReserved1, 7u);
        }
    }
}

TEST_F(CloudLoginTest, FailedModeZeroClearsItsTwoWordsAndModeTwoDoesNot)
{
    LoginInfoV2 stInfo = localRecord(0, "127.0.0.1", "admin", "pw");
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(stInfo.udwReserved1, 0u);
    EXPECT_EQ(stInfo.udwReserved2, 0u);

    stInfo = localRecord(2, "127.0.0.1", "admin", "pw");
    EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(stInfo.udwReserved1, 7u);
    EXPECT_EQ(stInfo.udwReserved2, 8u);
}

}  // namespace
