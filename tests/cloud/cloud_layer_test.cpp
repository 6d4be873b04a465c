// The cloud layer: unreachable by default, scripted for tests.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "KorvalSDK.h"
#include "common/base/common_utils.h"
#include "platform/cloud/skyrelay.h"
#include "support/hooks/skyrelay_script.h"

using namespace ns_Velkit;

namespace {

uint32_t sdkCodeOf(uint32_t cloudCode)
{
    uint32_t sdk = static_cast<uint32_t>(-1);
    tableFirstOf(CloudErrorMap, cloudCode, sdk);
    return sdk;
}

class CloudLayer : public ::testing::Test {
protected:
    void TearDown() override { SKYRELAY_InstallScriptForTesting(nullptr); }

    static CloudScript script()
    {
        CloudScript s;
        CloudScriptAccount acc;
        acc.hCloud = 0x5150;
        acc.udwNotFoundError = 12;
        CloudScriptDevice dev;
        dev.strName = "dev-one";
        dev.stNat.udwLocalHttpPort = 18082;
        dev.stNat.udwMappedHttpPort = 28082;
        std::strcpy(dev.stNat.szLocalIP, "127.0.0.1");
        std::strcpy(dev.stNat.szPublicIP, "127.0.0.1");
        std::strcpy(dev.stNat.szOnlineStatus, "true");
        dev.udwConnectModes = (1u << 5) | (1u << 4);
        dev.udwConnectHttpPort = 38082;
        dev.udwConnectRtspPort = 38554;
        dev.udwConnectError = 21;
        acc.vecDevices.push_back(dev);
        s.vecAccounts.push_back(acc);
        CloudScriptDomain dom;
        dom.strServer = "cloud.example/v3/s";
        dom.strDevName = "dev-one";
        dom.strAddr = "127.0.0.1";
        dom.udwPort = 18082;
        s.vecDomains.push_back(dom);
        s.strOwnPublicIP = "127.0.0.1";
        s.udwOwnPublicPort = 4000;
        s.udwRtmpInterval = 30;
        return s;
    }
};

TEST_F(CloudLayer, DefaultLayerIsAnUnreachableCloud)
{
    CloudNatRecord nat{};
    CloudConnRecord conn{};
    char addr[260] = "untouched";
    uint32_t port = 82;
    char ip[32] = "";
    EXPECT_EQ(SKYRELAY_GetDevNatInfo(1, "dev", 0, 0, &nat), 0);
    EXPECT_EQ(sdkCodeOf(SKYRELAY_GetLastError()), KORVAL_E_CONNECT_FAILED);
    EXPECT_EQ(SKYRELAY_Connect(1, "dev", 5, 0, 1, &nat, &conn), 0u);
    EXPECT_EQ(sdkCodeOf(SKYRELAY_GetLastError()), KORVAL_E_CONNECT_FAILED);
    EXPECT_EQ(SKYRELAY_GetHostByDomain("s/v3/s", "dev", "pw", addr, &port), 0);
    EXPECT_STREQ(addr, "untouched");
    EXPECT_EQ(port, 82u);
    EXPECT_EQ(SKYRELAY_GetNatIPAddr(1, "127.0.0.1", 0, ip, &port), 0);
    uint32_t interval = 7;
    EXPECT_EQ(SKYRELAY_RtmpKeepAlive(1, "client", &interval), 0);
    EXPECT_EQ(interval, 7u);
    // The payload is the cloud's: nothing takes it.
    EXPECT_EQ(SKYRELAY_SetT2UPayLoad(5), 0);
    EXPECT_EQ(sdkCodeOf(SKYRELAY_GetLastError()), KORVAL_E_CONNECT_FAILED);
    EXPECT_FALSE(SKYRELAY_HasService());
    // The log settings need no cloud (its records go to the SDK's log).
    EXPECT_EQ(SKYRELAY_SetLogPath("/tmp"), 1);
    EXPECT_EQ(SKYRELAY_SetLogFileSize(1024, 3), 1);
    EXPECT_EQ(SKYRELAY_SetWriteLogFlag(1), 1);
    EXPECT_EQ(SKYRELAY_SetLogToFile(3, "/tmp", 1024, 3), 1);
    SKYRELAY_Disconnect(0);
    SKYRELAY_LogoutSessions(1);
    SKYRELAY_Logout(1);
}

TEST_F(CloudLayer, ScriptedCloudAnswersLookUpsAndConnections)
{
    CloudScript s = script();
    SKYRELAY_InstallScriptForTesting(&s);

    CloudNatRecord nat{};
    ASSERT_EQ(SKYRELAY_GetDevNatInfo(0x5150, "dev-one", 0, 0, &nat), 1);
    EXPECT_EQ(nat.udwLocalHttpPort, 18082u);
    EXPECT_STREQ(nat.szOnlineStatus, "true");
    EXPECT_EQ(SKYRELAY_GetDevNatInfo(0x5150, "dev-two", 0, 0, &nat), 0);
    EXPECT_EQ(SKYRELAY_GetLastError(), 12u);
    EXPECT_EQ(SKYRELAY_GetDevNatInfo(0x9999, "dev-one", 0, 0, &nat), 0);

    CloudConnRecord conn{};
    uint32_t h = SKYRELAY_Connect(0x5150, "dev-one", 5, 0, 1, &nat, &conn);
    ASSERT_NE(h, 0u);
    EXPECT_STREQ(conn.szLoginIP, "127.0.0.1");
    EXPECT_STREQ(conn.szDevIP, "127.0.0.1");
    EXPECT_EQ(conn.udwNetworkMode, 5u);
    EXPECT_EQ(conn.udwHttpPort, 38082u);
    EXPECT_EQ(conn.udwRtspPort, 38554u);
    uint32_t h2 = SKYRELAY_Connect(0x5150, "dev-one", 4, 0, 1, &nat, &conn);
    EXPECT_NE(h2, 0u);
    EXPECT_NE(h2, h);
    EXPECT_EQ(SKYRELAY_Connect(0x5150, "dev-one", 3, 0, 1, &nat, &conn), 0u);
    EXPECT_EQ(sdkCodeOf(SKYRELAY_GetLastError()), 11202u);
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 2u);
    SKYRELAY_Disconnect(h);
    SKYRELAY_Disconnect(h);  // a second close changes nothing
    CloudJournal j = SKYRELAY_JournalForTesting();
    EXPECT_EQ(j.udwConnects, 2u);
    EXPECT_EQ(j.udwDisconnects, 1u);
    EXPECT_EQ(j.udwOpenConnections, 1u);

    char addr[260] = "";
    uint32_t port = 0;
    EXPECT_EQ(SKYRELAY_GetHostByDomain("cloud.example/v3/s", "dev-one", "any", addr, &port), 1);
    EXPECT_STREQ(addr, "127.0.0.1");
    EXPECT_EQ(port, 18082u);
    EXPECT_EQ(SKYRELAY_GetHostByDomain("cloud.example/v3/s", "nobody", "any", addr, &port), 0);

    char ip[32] = "";
    EXPECT_EQ(SKYRELAY_GetNatIPAddr(0x5150, nat.szStunIP, 0, ip, &port), 1);
    EXPECT_STREQ(ip, "127.0.0.1");
    EXPECT_EQ(port, 4000u);
    uint32_t interval = 0;
    EXPECT_EQ(SKYRELAY_RtmpKeepAlive(0x5150, "client", &interval), 1);
    EXPECT_EQ(interval, 30u);

    SKYRELAY_SetClientID("client-7");
    SKYRELAY_LogoutSessions(0x5150);
    SKYRELAY_Logout(0x5150);
    j = SKYRELAY_JournalForTesting();
    EXPECT_EQ(j.strClientID, "client-7");
    ASSERT_EQ(j.vecLogouts.size(), 1u);
    EXPECT_EQ(j.vecLogouts[0], 0x5150u);
    EXPECT_EQ(j.vecSessionLogouts.size(), 1u);
}

TEST_F(CloudLayer, LastErrorBelongsToTheCallingThread)
{
    CloudScript s = script();
    SKYRELAY_InstallScriptForTesting(&s);
    CloudNatRecord nat{};
    EXPECT_EQ(SKYRELAY_GetDevNatInfo(0x5150, "dev-two", 0, 0, &nat), 0);
    std::thread other([] {
        CloudNatRecord n{};
        CloudConnRecord c{};
        SKYRELAY_Connect(0x5150, "dev-one", 3, 0, 1, &n, &c);
    });
    other.join();
    EXPECT_EQ(SKYRELAY_GetLastError(), 12u);
}

}  // namespace
