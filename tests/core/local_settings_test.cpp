// Settings that need no device: the User-Agent line, the report-cache limits
// and the cloud payload.
#include <gtest/gtest.h>

#include <string>

#include "KorvalSDK.h"
#include "common/bp/http.h"
#include "devsim.h"
#include "platform/cloud/skyrelay.h"
#include "support/hooks/skyrelay_script.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(createSingleObject(), nullptr); }
    void TearDown() override
    {
        CHttp::setUserAgentLine("");
        destroySingleObject();
    }
};

TEST_F(SettingsTest, ManagerTypeBecomesTheUserAgentOfEveryRequest)
{
    devsim::Server sim;
    ASSERT_TRUE(sim.start());
    sim.route("GET", "/p", devsim::Reply::envelope(0));
    std::string result;
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/p").c_str(), "", result), 0);
    EXPECT_FALSE(sim.requests().back().hasHeader("User-Agent"));

    ASSERT_TRUE(KORVAL_SetManagerType(7, "V2.0"));
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/p").c_str(), "", result), 0);
    EXPECT_EQ(sim.requests().back().header("User-Agent"), "Manager7-V2.0");

    // A version that would start a header of its own ends at the line break;
    // an overlong one is cut so that type and version fit 255 characters.
    ASSERT_TRUE(KORVAL_SetManagerType(-3, "V1\r\nX-Injected: 1"));
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/p").c_str(), "", result), 0);
    EXPECT_EQ(sim.requests().back().header("User-Agent"), "Manager-3-V1");
    EXPECT_FALSE(sim.requests().back().hasHeader("X-Injected"));
    ASSERT_TRUE(KORVAL_SetManagerType(12, std::string(400, 'v').c_str()));
    EXPECT_EQ(CHttp::getUserAgentLine(), "User-Agent: Manager12-" + std::string(255 - 3, 'v'));

    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_SetManagerType(1, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(SettingsTest, ReportCacheLimitsGoIntoTheContextInOrder)
{
    ReportCacheNumInfo st = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_TRUE(KORVAL_SetReportCacheNum(&st));
    for (uint32_t i = 0; i < kReportCacheNum; ++i) {
        EXPECT_EQ(s_pSingleObj->m_audwReportCacheNum[i].load(), i + 1);
    }
    EXPECT_EQ(s_pSingleObj->m_udwMaxStructCacheNum.load(), 1u);
    ReportCacheNumInfo zero = {};
    ASSERT_TRUE(KORVAL_SetReportCacheNum(&zero));
    EXPECT_EQ(s_pSingleObj->m_audwReportCacheNum[10].load(), 0u);
    EXPECT_FALSE(KORVAL_SetReportCacheNum(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST(SettingsNoContext, OnlyThePayloadWorksBeforeInit)
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    ReportCacheNumInfo st = {};
    EXPECT_FALSE(KORVAL_SetReportCacheNum(&st));
    EXPECT_FALSE(KORVAL_SetManagerType(1, "V1"));
    // The value reaches the cloud layer unchanged, and its answer, a refusal
    // too, is the export's.
    CloudScript script;
    script.dwPayloadResult = 0;
    SKYRELAY_InstallScriptForTesting(&script);
    EXPECT_EQ(KORVAL_SetT2UPayLoad(1200), 0);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwPayload, 1200u);
    script.dwPayloadResult = 1;
    SKYRELAY_InstallScriptForTesting(&script);
    EXPECT_EQ(KORVAL_SetT2UPayLoad(900), 1);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwPayload, 900u);
    SKYRELAY_InstallScriptForTesting(nullptr);
    EXPECT_EQ(KORVAL_SetT2UPayLoad(900), 0);  // no cloud takes it
}

}  // namespace
