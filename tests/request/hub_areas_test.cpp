// The hub hands its login record and the device's digest cache to every
// area object: after one answered challenge, a request from any area goes
// out with the cached challenge in its pre-emptive line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ovra/request/ovra_manager.h"
#include "tools/devsim/devsim.h"

using namespace ns_Velkit;

namespace {

const char kPath[] = "/OVRA/V1.0/System/DeviceInfo";

uint32_t askDevice(COvraBase &area)
{
    cJSON *pCreated = nullptr, *pData = nullptr, *pRoot = nullptr;
    uint32_t udwRet = area.ovraGetByHeader(kPath, &pCreated, &pData, &pRoot);
    cJSON_Delete(pRoot);
    return udwRet;
}

class HubAreas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.start());
        device.setAuth(devsim::Auth::DigestMD5, "admin", "Secret#1");
        device.route("GET", kPath, devsim::Reply::envelope(0, "{\"SerialNumber\":\"X1\"}"));
        hub = std::make_unique<COvraManager>();
        DevLoginInfo info;
        info.m_strDevIP = "127.0.0.1";
        info.m_udwPort = device.port();
        info.m_strUserName = "admin";
        info.m_strPassword = "Secret#1";
        info.m_udwDevType = 101;
        hub->setLoginInfo(info);
        hub->setDigestCache(&cache);
    }

    devsim::Server device;
    OvraDigestCache cache;
    std::unique_ptr<COvraManager> hub;
};

TEST_F(HubAreas, EveryAreaCarriesTheLoginRecordAndTheCachedChallenge)
{
    // The first request meets the challenge and fills the shared cache.
    ASSERT_EQ(askDevice(hub->ovraAreaSecurity()), 0u);
    ASSERT_EQ(device.challengeCount(), 1u);
    ASSERT_NE(cache.read().strNonce, "");
    const std::string strNonce = "nonce=\"" + device.nonce() + "\"";

    std::vector<std::string> vecAreas;
#define KV_ASK_AREA(area, cls, member)                                          \
    {                                                                           \
        SCOPED_TRACE(#area);                                                    \
        device.clearRequests();                                                 \
        EXPECT_EQ(hub->ovraArea##area().getLoginInfo().m_strUserName, "admin"); \
        EXPECT_EQ(askDevice(hub->ovraArea##area()), 0u);                        \
        std::vector<devsim::Request> sent = device.requests();                  \
        ASSERT_EQ(sent.size(), 1u);                                             \
        std::string strAuth = sent[0].header("Authorization");                  \
        EXPECT_NE(strAuth.find("Digest "), std::string::npos) << strAuth;       \
        EXPECT_NE(strAuth.find(strNonce), std::string::npos) << strAuth;        \
        EXPECT_TRUE(sent[0].authenticated);                                     \
        vecAreas.push_back(#area);                                              \
    }
    KV_OVRA_AREAS(KV_ASK_AREA)
#undef KV_ASK_AREA
    EXPECT_EQ(vecAreas.size(), 17u);
    // No area needed a challenge of its own.
    EXPECT_EQ(device.challengeCount(), 1u);
}

TEST_F(HubAreas, ANewLoginRecordReachesEveryArea)
{
    DevLoginInfo info;
    hub->getLoginInfo(info);
    info.m_strPassword = "Changed#2";
    hub->setLoginInfo(info);
    DevLoginInfo back;
    EXPECT_EQ(hub->getLoginInfo(back).m_strPassword, "Changed#2");
#define KV_CHECK_AREA(area, cls, member) \
    EXPECT_EQ(hub->ovraArea##area().getLoginInfo().m_strPassword, "Changed#2") << #area;
    KV_OVRA_AREAS(KV_CHECK_AREA)
#undef KV_CHECK_AREA
    // The areas now answer the challenge with the new password, which the
    // device does not take.
    EXPECT_NE(askDevice(hub->ovraAreaIpm()), 0u);
}

}  // namespace
