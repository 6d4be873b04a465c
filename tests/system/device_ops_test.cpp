// Device operations that reshape an answer: the short identity, the alarm
// output states of one channel, the clock with its daylight-saving rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "accounts_fixture.h"

using namespace ns_Velkit;
using accounts_test::marked;

namespace {

class DeviceOps : public accounts_test::AccountsTest {};

const char kOutputs[] =
    R"({"AlarmStatusList":[{"ID":201,"AlarmStatus":0},{"ID":301,"AlarmStatus":1},{"ID":202,"AlarmStatus":1},)"
    R"({"ID":7,"AlarmStatus":0}]})";

}  // namespace

TEST_F(DeviceOps, IdentityInShortCutToItsFields)
{
    reply(R"({"DeviceType":1,"SerialNumber":")" + std::string(40, 's') + R"(","DeviceName":")" + std::string(80, 'n') +
          R"(","DeviceModel":"M-1","FirmwareVersion":"2.0","Manufacturer":"maker"})");
    auto p = marked<DeviceCfg>();
    ASSERT_EQ(dev().getDevConfig(p.get()), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/DeviceInfo");
    EXPECT_STREQ(p->szDeviceModel, "M-1");
    EXPECT_EQ(std::string(p->szSerialNumber), std::string(31, 's'));
    EXPECT_EQ(static_cast<uint8_t>(p->szSerialNumber[32]), 0xEE);  // the 32 bytes after it stay
    EXPECT_STREQ(p->szFirmwareVersion, "2.0");
    EXPECT_STREQ(p->szMAC, "");
    EXPECT_EQ(std::string(p->szDeviceName), std::string(63, 'n'));
    EXPECT_STREQ(p->szManufacturer, "maker");
    EXPECT_EQ(p->byRes[0], 0xEE);

    // The short read leaves the session's device type alone.
    DevLoginInfo st;
    dev().getLoginInfo(st);
    EXPECT_EQ(st.m_udwDevType, 0u);

    reply("{}", 60001);
    auto pUntouched = marked<DeviceCfg>();
    EXPECT_EQ(dev().getDevConfig(pUntouched.get()), 60001u);
    EXPECT_EQ(static_cast<uint8_t>(pUntouched->szDeviceModel[0]), 0xEE);
    EXPECT_EQ(dev().getDevConfig(nullptr), 102u);
}

TEST_F(DeviceOps, AlarmOutputStatesOfOneChannel)
{
    struct Case {
        const char *name;
        std::string data;
        uint32_t channel;
        uint32_t result;
        uint32_t num;  // the caller's count afterwards (0xEEEEEEEE: untouched)
    } cases[] = {
        {"all", kOutputs, 0, 0, 4},
        {"channel 2", kOutputs, 2, 0, 2},
        {"channel 3", kOutputs, 3, 0, 1},
        {"no output on it", kOutputs, 5, 0xFFFFFFFFu, 0xEEEEEEEEu},
        {"no list", "{}", 0, 0xFFFFFFFFu, 0xEEEEEEEEu},
        {"empty list", R"({"AlarmStatusList":[]})", 0, 11, 0xEEEEEEEEu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        auto p = marked<ManualAlarmStatusList>();
        EXPECT_EQ(dev().getAlarmOutputStatusList(c.channel, p.get()), c.result);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/IO/OutputSwitches/AlarmStatus");
        EXPECT_EQ(p->udwNum, c.num);
    }

    reply(kOutputs);
    auto p = marked<ManualAlarmStatusList>();
    ASSERT_EQ(dev().getAlarmOutputStatusList(2, p.get()), 0u);
    EXPECT_EQ(p->astStatus[0].dwID, 201);
    EXPECT_EQ(p->astStatus[0].udwStatus, 1u);  // 0 on the wire: alarming
    EXPECT_EQ(p->astStatus[1].dwID, 202);
    EXPECT_EQ(p->astStatus[1].udwGroup, 2u);
    EXPECT_EQ(p->astStatus[1].udwStatus, 0u);
    EXPECT_EQ(p->astStatus[2].dwID, static_cast<int32_t>(0xEEEEEEEE));

    // Channel 0 hands the whole record out, with the outputs of no channel.
    ASSERT_EQ(dev().getAlarmOutputStatusList(0, p.get()), 0u);
    EXPECT_EQ(p->astStatus[3].dwID, 7);
    EXPECT_EQ(p->astStatus[3].udwGroup, 0u);
    EXPECT_EQ(p->astStatus[4].dwID, 0);
    EXPECT_EQ(p->byRes[0], 0);

    // At most 64 outputs, all of channel 1 here.
    std::string strMany;
    for (int i = 0; i < 70; ++i) {
        strMany += (i != 0 ? "," : "") + std::string(R"({"ID":)") + std::to_string(100 + i) + "}";
    }
    reply(R"({"AlarmStatusList":[)" + strMany + "]}");
    ASSERT_EQ(dev().getAlarmOutputStatusList(1, p.get()), 0u);
    EXPECT_EQ(p->udwNum, 64u);
    EXPECT_EQ(dev().getAlarmOutputStatusList(1, nullptr), 102u);
}

TEST_F(DeviceOps, ClockStaysSetWhenItsRuleIsRefused)
{
    reply("{}");
    answer("PUT", "/OVRA/V1.0/System/Time/DST", devsim::Reply::envelope(60002, "{}"));
    SystemTimeInfo st{};
    st.dwYear = 2024;
    st.dwMonth = 3;
    st.dwDay = 1;
    EXPECT_EQ(dev().setSystemTimeCfg(&st), 60002u);
    const std::string strSent = sent();
    EXPECT_EQ(strSent.find("PUT /OVRA/V1.0/System/Time {"), 0u) << strSent;
    EXPECT_NE(strSent.find("; PUT /OVRA/V1.0/System/Time/DST {"), std::string::npos) << strSent;
}

TEST_F(DeviceOps, DisksOfTheContainersInGroupOrder)
{
    reply(R"({"LocalHDDNum":2,"LocalHDDList":[)"
          R"({"ID":1,"RemainCapacity":100,"TotalCapacity":500,"Manufacturer":")" +
          std::string(40, 'm') +
          R"(","Status":2},{"ID":2,"RemainCapacity":600,"TotalCapacity":500,"Status":9}],)"
          R"("NASNum":1,"NASList":[{"ID":30,"RemainCapacity":5,"TotalCapacity":20,"Status":1}],)"
          R"("IPSANList":[{"ID":40,"RemainCapacity":1,"TotalCapacity":2}]})");
    auto p = marked<DiskInfoList>();
    ASSERT_EQ(dev().getDiskInfoList(p.get()), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Storage/Containers/DetailInfos");
    ASSERT_EQ(p->udwNum, 3u);  // IP SAN is not reported
    EXPECT_EQ(p->astDisk[0].udwID, 1u);
    EXPECT_EQ(p->astDisk[0].udwUsedCapacity, 400u);
    EXPECT_EQ(std::string(p->astDisk[0].szName), std::string(31, 'm'));
    EXPECT_EQ(p->astDisk[0].udwRes, 0xEEEEEEEEu);  // left as it was
    EXPECT_EQ(p->astDisk[1].udwUsedCapacity, 0u);  // more left than there is: none used
    EXPECT_EQ(p->astDisk[1].udwStatus, 6u);
    EXPECT_EQ(p->astDisk[2].udwID, 30u);
    EXPECT_EQ(p->astDisk[2].udwTotalCapacity, 20u);
    EXPECT_EQ(p->astDisk[2].udwUsedCapacity, 15u);
    EXPECT_EQ(static_cast<uint8_t>(p->astDisk[2].szName[0]), 0xEE);  // network storage has no name
    EXPECT_EQ(p->astDisk[3].udwID, 0xEEEEEEEEu);

    reply("{}", 60001);
    EXPECT_EQ(dev().getDiskInfoList(p.get()), 60001u);
    EXPECT_EQ(dev().getDiskInfoList(nullptr), 102u);
}
