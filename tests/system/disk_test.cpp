// Disks, containers, SMART, RAID, disk quotas and storage strategies of a
// session against the simulated device: the request each operation sends,
// the record it fills and the code it returns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "src/device/ovra/NetOVRA.h"
#include "system/storage_test_util.h"
#include "support/exported_device.h"

using namespace ns_Velkit;
using namespace storage_test;

namespace {

std::string hdd(int i)
{
    return R"({"ID":)" + std::to_string(i + 1) + R"(,"Type":1,"WorkMode":2,"TotalCapacity":500,"Status":3,)" +
           R"("RAIDName":"md)" + std::to_string(i) + R"(","Manufacturer":")" + std::string(80, 'm') + "\"}";
}

std::string container(int i)
{
    return R"({"ID":)" + std::to_string(i + 1) + R"(,"RemainCapacity":10,"TotalCapacity":20,"Manufacturer":"acme",)" +
           R"("Status":1,"Property":2,"FormatProgress":100,"GroupID":4,"Temperature":41})";
}

std::string extendContainer(int i)
{
    return R"({"ID":)" + std::to_string(i + 100) + R"(,"AddressType":0,"IPAddress":"10.0.0.9","Path":"/share/)" +
           std::to_string(i) + R"(","UsageType":1,"GroupID":2})";
}

const std::string kFortyDisks = R"({"Num":40,"LocalHDDList":[)" + repeat(40, hdd) + "]}";

const std::string kContainers =
    R"({"LocalHDDNum":2,"LocalHDDList":[)" + repeat(2, container) + "]," +
    R"("SDNum":3,)" +                                   // a count without its list
    R"("ArrayNum":0,"ArrayList":[)" + container(0) + "]," +  // a list without a count
    R"("ExtendCabinet2HDDNum":1,"ExtendCabinet2HDDList":[)" + container(7) + "]," +
    R"("ExtendCabinetHDDList":[)" + container(5) + "]," +
    R"("NASNum":1,"NASList":[)" + extendContainer(0) + "]," +
    R"("eSATANum":6,"eSATAList":[)" + repeat(6, extendContainer) + "]," +
    R"("IPSANNum":9,"IPSANList":[)" + repeat(2, extendContainer) + "]}";

std::string smartDetail(int i)
{
    return R"({"AttributeID":)" + std::to_string(i) + R"(,"AttributeName":"attr","Status":1,"Hex":2,"Thresh":3,)" +
           R"("CurrentValue":4,"WorstValue":5,"ActualValue":6})";
}

const char kSmartFixed[] =
    R"("Manufacturer":"acme","Temperature":38,"DeviceModel":"X1","UsedDays":700,"HealthAssessment":1,)"
    R"("Firmware":"F2","CheckResult":1,"CheckPrograss":50,"CheckStatus":2,"CheckType":3)";

std::string quota(int i)
{
    return R"({"ChannelID":)" + std::to_string(i + 1) + R"(,"ChannelName":"cam","DeviceName":"nvr","RecordQuota":10,)" +
           R"("PictureQuota":2,"GroupID":1,"OrgID":5})";
}

const std::string kManyQuotas = R"({"Nums":300,"Quotas":[)" + repeat(300, quota) + "]}";

const char kChlQuotaBody[] =
    R"({"StoreCapacityUnit":1,"RecordUsedCapability":2,"PictureUsedCapability":3,"AIPictureUsedCapacity":4,)"
    R"("UsedCapacity":5,"TotalCapability":6,"RecordQuota":7,"PictureQuota":8,"AIPictureQuota":9,"GroupID":-1,)"
    R"("GroupTotalCapability":11})";

const Golden kGolden[] = {
    // ---- hard-disk lists
    {"FortyDisksFillThirtyTwo", kFortyDisks, 0,
     [](CVudAdaice &dev) {
         auto p = marked<HDDInfoList>();
         uint32_t udwRet = dev.getHDDInfoList(p.get());
         EXPECT_EQ(p->udwNum, 32u);
         EXPECT_EQ(p->astHDDInfo[31].udwID, 32u);
         EXPECT_EQ(p->astHDDInfo[31].udwWorkMode, 2u);
         EXPECT_STREQ(p->astHDDInfo[31].szRAIDName, "md31");
         EXPECT_EQ(std::strlen(p->astHDDInfo[0].szManufacturer), 63u);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/HDD"},
    {"DisksCountedBeyondTheirList", R"({"Num":5,"LocalHDDList":[)" + repeat(2, hdd) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<HDDInfoList>();
         uint32_t udwRet = dev.getHDDInfoList(p.get());
         EXPECT_EQ(p->udwNum, 2u);
         EXPECT_EQ(p->astHDDInfo[2].udwID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/HDD"},
    {"NoDisks", R"({"Num":0,"LocalHDDList":[]})", 0,
     [](CVudAdaice &dev) {
         HDDInfoList st{};
         return dev.getHDDInfoList(&st);
     },
     11, "GET /OVRA/V1.0/Storage/Containers/HDD"},
    {"DisksWithoutCount", R"({"LocalHDDList":[{"ID":1}]})", 0,
     [](CVudAdaice &dev) {
         HDDInfoList st{};
         return dev.getHDDInfoList(&st);
     },
     11, "GET /OVRA/V1.0/Storage/Containers/HDD"},
    {"DisksWithoutList", R"({"Num":2})", 0,
     [](CVudAdaice &dev) {
         HDDInfoList st{};
         return dev.getHDDInfoList(&st);
     },
     204, "GET /OVRA/V1.0/Storage/Containers/HDD"},
    {"RAIDDisks", R"({"Num":3,"LocalHDDList":[{"ID":9}],"RAIDHDDList":[{"ID":4},{"ID":5}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<HDDInfoList>();
         uint32_t udwRet = dev.getRAIDHDDInfoList(p.get());
         EXPECT_EQ(p->udwNum, 2u);
         EXPECT_EQ(p->astHDDInfo[1].udwID, 5u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/RAID/HDD"},
    {"RAIDDisksWithoutList", R"({"Num":3,"LocalHDDList":[{"ID":9}]})", 0,
     [](CVudAdaice &dev) {
         HDDInfoList st{};
         return dev.getRAIDHDDInfoList(&st);
     },
     204, "GET /OVRA/V1.0/Storage/Containers/RAID/HDD"},

    // ---- containers
    {"ContainerGroups", kContainers, 0,
     [](CVudAdaice &dev) {
         auto p = marked<StorageContainerInfoList>();
         uint32_t udwRet = dev.getStorageContainerInfoList(p.get());
         EXPECT_EQ(p->udwLocalHDDNum, 2u);
         EXPECT_EQ(p->astLocalHDD[1].udwID, 2u);
         EXPECT_EQ(p->astLocalHDD[1].udwTemperature, 41u);
         EXPECT_STREQ(p->astLocalHDD[1].szManufacturer, "acme");
         EXPECT_EQ(p->astLocalHDD[2].udwID, kMarkWord);
         // A count without its list, or a list without a count: as the caller had it.
         EXPECT_EQ(p->udwSDNum, kMarkWord);
         EXPECT_EQ(p->udwArrayNum, kMarkWord);
         EXPECT_EQ(p->astArray[0].udwID, kMarkWord);
         EXPECT_EQ(p->udwExtendCabinet1HDDNum, kMarkWord);
         // The second cabinet's list is "ExtendCabinetHDDList".
         EXPECT_EQ(p->udwExtendCabinet2HDDNum, 1u);
         EXPECT_EQ(p->astExtendCabinet2HDD[0].udwID, 6u);
         EXPECT_EQ(p->udwNASNum, 1u);
         EXPECT_STREQ(p->astNAS[0].szPath, "/share/0");
         EXPECT_STREQ(p->astNAS[0].szIPAddress, "10.0.0.9");
         EXPECT_EQ(p->astNAS[0].udwRemainCapacity, kMarkWord);  // not in the reply
         EXPECT_EQ(p->udweSATANum, 4u);
         EXPECT_EQ(p->asteSATA[3].udwID, 103u);
         // IPSAN counts its list, whatever "IPSANNum" says.
         EXPECT_EQ(p->udwIPSANNum, 2u);
         EXPECT_EQ(p->astIPSAN[1].udwID, 101u);
         EXPECT_EQ(p->astIPSAN[2].udwID, kMarkWord);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/DetailInfos"},
    {"IPSANCountWithoutList", R"({"IPSANNum":3})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<StorageContainerInfoList>();
         uint32_t udwRet = dev.getStorageContainerInfoList(p.get());
         EXPECT_EQ(p->udwIPSANNum, 3u);
         EXPECT_EQ(p->astIPSAN[0].udwID, kMarkWord);
         EXPECT_EQ(p->udwLocalHDDNum, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/DetailInfos"},
    {"IPSANCountBeyondTheRecord", R"({"IPSANNum":9})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<StorageContainerInfoList>();
         uint32_t udwRet = dev.getStorageContainerInfoList(p.get());
         EXPECT_EQ(p->udwIPSANNum, 4u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/DetailInfos"},

    // ---- SMART
    {"SmartDetailsBoundedByTheRecord",
     std::string("{") + kSmartFixed + R"(,"Num":130,"SmartDetailsInfoList":[)" + repeat(130, smartDetail) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<HDDSmartInfo>();
         p->udwContainerID = 7;
         uint32_t udwRet = dev.getHDDSmartInfo(p.get());
         EXPECT_EQ(p->udwContainerID, 7u);
         EXPECT_STREQ(p->szDeviceModel, "X1");
         EXPECT_EQ(p->udwUsedDays, 700u);
         EXPECT_EQ(p->udwSmartDetailsNum, 128u);
         EXPECT_EQ(p->astSmartDetails[127].udwAttributeID, 127u);
         EXPECT_EQ(p->astSmartDetails[127].udwActualValue, 6u);
         EXPECT_EQ(p->udwCheckPrograss, 50u);
         EXPECT_EQ(p->udwCheckType, 3u);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/7/SmartInfo"},
    {"SmartWithoutDetails",
     std::string("{") + kSmartFixed + R"(,"Num":0,"SmartDetailsInfoList":[)" + smartDetail(1) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<HDDSmartInfo>();
         p->udwContainerID = 2;
         uint32_t udwRet = dev.getHDDSmartInfo(p.get());
         EXPECT_STREQ(p->szManufacturer, "acme");
         EXPECT_EQ(p->udwCheckResult, 1u);
         EXPECT_EQ(p->udwCheckStatus, 2u);
         EXPECT_EQ(p->udwSmartDetailsNum, kMarkWord);
         EXPECT_EQ(p->astSmartDetails[0].udwAttributeID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/2/SmartInfo"},
    {"SmartCheck", "{}", 0,
     [](CVudAdaice &dev) {
         HDDSmartCheckInfo st{};
         st.udwContainerID = 3;
         st.udwType = 2;
         return dev.setHDDSmartCheckInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/Storage/Containers/3/SmartInfo {"Type":2})"},

    // ---- formatting
    {"FormatTwo", "{}", 0,
     [](CVudAdaice &dev) {
         FormatContainerInfo ast[2] = {};
         ast[0].udwID = 1;
         ast[0].udwType = 0;
         ast[1].udwID = 9;
         ast[1].udwType = 3;
         ContainerList st{2, ast};
         return dev.formatContainers(&st);
     },
     0, R"(PUT /OVRA/V1.0/Storage/Containers/Format {"Num":2,"FormatContainers":[{"ID":1,"Type":0},{"ID":9,"Type":3}]})"},
    {"FormatNone", "{}", 0,
     [](CVudAdaice &dev) {
         ContainerList st{0, nullptr};
         return dev.formatContainers(&st);
     },
     0, R"(PUT /OVRA/V1.0/Storage/Containers/Format {"Num":0})"},
    {"FormatWithoutArray", "{}", 0,
     [](CVudAdaice &dev) {
         ContainerList st{2, nullptr};
         return dev.formatContainers(&st);
     },
     101, ""},

    // ---- RAID
    {"RAIDV30WithoutEnabledReadsZero", R"({"Other":1})", 0,
     [](CVudAdaice &dev) {
         RAIDStatus st{};
         st.udwEnabled = 7;
         uint32_t udwRet = dev.getRAIDStatusV30(&st);
         EXPECT_EQ(st.udwEnabled, 0u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/Containers/RAID/Status"},
    {"RAIDWithoutEnabledKeepsTheValue", R"({"Other":1})", 0,
     [](CVudAdaice &dev) {
         RAIDStatus st{};
         st.udwEnabled = 7;
         uint32_t udwRet = dev.getRAIDStatus(&st);
         EXPECT_EQ(st.udwEnabled, 7u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/RAID"},
    {"SetRAIDSigned", "{}", 0,
     [](CVudAdaice &dev) {
         RAIDStatus st{};
         st.udwEnabled = 0xFFFFFFFFu;
         return dev.setRAIDStatusV30(&st);
     },
     0, R"(PUT /OVRA/V1.0/Storage/Containers/RAID/Status {"Enabled":-1})"},

    // ---- disk quotas
    {"Quotas", R"({"Nums":2,"Quotas":[)" + quota(0) + ",7]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<QuotaInfo>();
         uint32_t udwRet = dev.getDiskCapacity(p.get());
         EXPECT_EQ(p->udwNums, 2u);
         EXPECT_EQ(p->astChlQuota[0].udwChannelID, 1u);
         EXPECT_STREQ(p->astChlQuota[0].szDeviceName, "nvr");
         EXPECT_EQ(p->astChlQuota[0].udwOrgID, 5u);
         EXPECT_EQ(p->astChlQuota[1].udwChannelID, kMarkWord);  // not an entry: its slot as it was
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/Storage/Quota"},
    {"QuotasSizeMismatch", R"({"Nums":2,"Quotas":[)" + repeat(3, quota) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<QuotaInfo>();
         uint32_t udwRet = dev.getDiskCapacity(p.get());
         EXPECT_EQ(p->udwNums, 2u);
         EXPECT_EQ(p->astChlQuota[0].udwChannelID, kMarkWord);
         return udwRet;
     },
     kErrUnspecified, "GET /OVRA/V1.0/Channels/Storage/Quota"},
    {"QuotasMissing", R"({"Nums":1})", 0,
     [](CVudAdaice &dev) {
         QuotaInfo st{};
         return dev.getDiskCapacity(&st);
     },
     kErrUnspecified, "GET /OVRA/V1.0/Channels/Storage/Quota"},
    {"NoQuotas", R"({"Nums":0})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<QuotaInfo>();
         uint32_t udwRet = dev.getDiskCapacity(p.get());
         EXPECT_EQ(p->udwNums, 0u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/Storage/Quota"},
    {"QuotasBoundedByTheRecord", kManyQuotas, 0,
     [](CVudAdaice &dev) {
         auto p = marked<QuotaInfo>();
         uint32_t udwRet = dev.getDiskCapacity(p.get());
         EXPECT_EQ(p->udwNums, 256u);
         EXPECT_EQ(p->astChlQuota[255].udwChannelID, 256u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/Storage/Quota"},
    {"CopyQuota", "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<QuotaCopyInfo>();
         p->udwRecordQuota = 30;
         p->udwPictureQuota = 5;
         p->udwGroupID = 2;
         p->udwNums = 2;
         p->audwChannels[0] = 3;
         p->audwChannels[1] = 4;
         p->audwChannels[2] = 99;
         return dev.setDiskCapacity(p.get());
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/Storage/Quota )"
     R"({"RecordQuota":30,"PictureQuota":5,"GroupID":2,"CopyTo":{"Nums":2,"Channels":[3,4]}})"},
    {"CopyQuotaBeyondTheRecord", "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<QuotaCopyInfo>();
         p->udwNums = KORVAL_MAX_QUOTA_CHN_NUM + 1;
         return dev.setDiskCapacity(p.get());
     },
     102, ""},

    // ---- strategies and channel quotas
    {"DiskFullStrategy", R"({"StoreStrategy":2})", 0,
     [](CVudAdaice &dev) {
         uint32_t udw = 9;
         uint32_t udwRet = dev.getDiskFullStrategy(&udw);
         EXPECT_EQ(udw, 2u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/StoreStrategy"},
    {"DiskFullStrategyMissingKeepsTheValue", "{}", 0,
     [](CVudAdaice &dev) {
         uint32_t udw = 9;
         uint32_t udwRet = dev.getDiskFullStrategy(&udw);
         EXPECT_EQ(udw, 9u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Storage/StoreStrategy"},
    {"SetDiskFullStrategy", "{}", 0, [](CVudAdaice &dev) { return dev.setDiskFullStrategy(1); }, 0,
     R"(PUT /OVRA/V1.0/Storage/StoreStrategy {"StoreStrategy":1})"},
    {"ChannelQuota", R"({"StoreCapacityUnit":1,"RecordQuota":"7","GroupID":-1,"GroupTotalCapability":11})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ChlStorageQuotaInfo>();
         uint32_t udwRet = dev.getChlStorageQuota(3, p.get());
         EXPECT_EQ(p->dwStoreCapacityUnit, 1);
         EXPECT_EQ(p->dwRecordQuota, 7);  // a decimal text reads as its value
         EXPECT_EQ(p->dwGroupID, -1);
         EXPECT_EQ(p->dwGroupTotalCapability, 11);
         EXPECT_EQ(static_cast<uint32_t>(p->dwPictureQuota), kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/3/Storage/Quota"},
    {"SetChannelQuotaSendsAllElevenKeys", "{}", 0,
     [](CVudAdaice &dev) {
         ChlStorageQuotaInfo st{};
         int32_t *pdw = &st.dwStoreCapacityUnit;
         for (int i = 0; i < 11; ++i) {
             pdw[i] = i + 1;
         }
         st.dwGroupID = -1;
         return dev.setChlStorageQuota(0xFFFFFFFFu, &st);
     },
     0, std::string("PUT /OVRA/V1.0/Channels/-1/Storage/Quota ") + kChlQuotaBody},
    {"StrategyWithoutPictureStrategy",
     R"({"StoreResource":2,"RecordStrategy":{"StoreEnabled":1,"FullStrategy":-1,"PlanStreamType":0,)"
     R"("ManualStreamType":1,"EventStreamType":2},"AIPictureStrategy":{"StoreMode":3,"FullStrategy":4}})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<ChlStorageStrategy>();
         uint32_t udwRet = dev.getChlStorageStrategy(5, p.get());
         EXPECT_EQ(p->dwStoreResource, 2);
         EXPECT_EQ(p->udwRecordStoreEnabled, 1u);
         EXPECT_EQ(p->dwRecordFullStrategy, -1);
         EXPECT_EQ(p->dwEventStreamType, 2);
         EXPECT_EQ(static_cast<uint32_t>(p->dwPictureStoreMode), kMarkWord);
         EXPECT_EQ(static_cast<uint32_t>(p->dwPictureFullStrategy), kMarkWord);
         EXPECT_EQ(p->dwAIPictureStoreMode, 3);
         EXPECT_EQ(p->dwAIPictureFullStrategy, 4);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/5/Storage/StoreStrategy"},
    {"SetStrategySendsEveryObject", "{}", 0,
     [](CVudAdaice &dev) {
         ChlStorageStrategy st{};
         st.dwStoreResource = 1;
         st.udwRecordStoreEnabled = 1;
         st.dwRecordFullStrategy = 2;
         st.dwEventStreamType = 1;
         st.dwPictureFullStrategy = -1;
         st.dwAIPictureStoreMode = 3;
         return dev.setChlStorageStrategy(2, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/2/Storage/StoreStrategy {"StoreResource":1,)"
     R"("RecordStrategy":{"StoreEnabled":1,"FullStrategy":2,"PlanStreamType":0,"ManualStreamType":0,"EventStreamType":1},)"
     R"("PictureStrategy":{"StoreMode":0,"FullStrategy":-1},"AIPictureStrategy":{"StoreMode":3,"FullStrategy":0}})"},

    // ---- a device refusal, and null records that never reach the device
    {"Refused", "{}", 60001,
     [](CVudAdaice &dev) {
         auto p = marked<HDDInfoList>();
         uint32_t udwRet = dev.getHDDInfoList(p.get());
         EXPECT_EQ(p->udwNum, kMarkWord);
         return udwRet;
     },
     60001, "GET /OVRA/V1.0/Storage/Containers/HDD"},
    {"NullDiskList", "{}", 0, [](CVudAdaice &dev) { return dev.getRAIDHDDInfoList(nullptr); }, 102, ""},
    {"NullContainers", "{}", 0, [](CVudAdaice &dev) { return dev.getStorageContainerInfoList(nullptr); }, 102, ""},
    {"NullSmart", "{}", 0, [](CVudAdaice &dev) { return dev.getHDDSmartInfo(nullptr); }, 102, ""},
    {"NullFormat", "{}", 0, [](CVudAdaice &dev) { return dev.formatContainers(nullptr); }, 102, ""},
    {"NullQuotaCopy", "{}", 0, [](CVudAdaice &dev) { return dev.setDiskCapacity(nullptr); }, 102, ""},
    {"NullStrategy", "{}", 0, [](CVudAdaice &dev) { return dev.getDiskFullStrategy(nullptr); }, 102, ""},
    {"NullChannelStrategy", "{}", 0, [](CVudAdaice &dev) { return dev.setChlStorageStrategy(1, nullptr); }, 102,
     ""},
};

class StorageGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

class Storage : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }
};

}  // namespace

TEST_P(StorageGolden, RequestRecordAndResult)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    CVudAdaice &dev = *static_cast<CNetOVRA *>(lpUserID);
    EXPECT_EQ(g.call(dev), g.result);
    EXPECT_EQ(sent(), g.request);
}

INSTANTIATE_TEST_SUITE_P(Requests, StorageGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// Settings written and read back from a device that keeps them.
TEST_F(Storage, ChannelSettingsRoundTrip)
{
    server.clearRoutes();
    device->store("/OVRA/V1.0/Channels/*/Storage/*");
    ChlStorageQuotaInfo stQuota{};
    stQuota.dwRecordQuota = 40;
    stQuota.dwAIPictureQuota = -3;
    stQuota.dwGroupTotalCapability = 900;
    ASSERT_EQ(dev().setChlStorageQuota(4, &stQuota), 0u);
    ChlStorageStrategy stStrategy{};
    stStrategy.dwStoreResource = 2;
    stStrategy.udwRecordStoreEnabled = 1;
    stStrategy.dwManualStreamType = 2;
    stStrategy.dwPictureStoreMode = 1;
    stStrategy.dwAIPictureFullStrategy = -1;
    ASSERT_EQ(dev().setChlStorageStrategy(4, &stStrategy), 0u);

    auto pQuota = marked<ChlStorageQuotaInfo>();
    auto pStrategy = marked<ChlStorageStrategy>();
    ASSERT_EQ(dev().getChlStorageQuota(4, pQuota.get()), 0u);
    ASSERT_EQ(dev().getChlStorageStrategy(4, pStrategy.get()), 0u);
    EXPECT_EQ(std::memcmp(pQuota.get(), &stQuota, offsetof(ChlStorageQuotaInfo, byRes)), 0);
    EXPECT_EQ(pStrategy->dwStoreResource, 2);
    EXPECT_EQ(pStrategy->udwRecordStoreEnabled, 1u);
    EXPECT_EQ(pStrategy->dwManualStreamType, 2);
    EXPECT_EQ(pStrategy->dwPictureStoreMode, 1);
    EXPECT_EQ(pStrategy->dwAIPictureFullStrategy, -1);
    EXPECT_EQ(pStrategy->byRes1[0], kMark);

    // Another channel has nothing stored.
    pQuota = marked<ChlStorageQuotaInfo>();
    EXPECT_EQ(dev().getChlStorageQuota(5, pQuota.get()), 0u);
    EXPECT_EQ(static_cast<uint32_t>(pQuota->dwRecordQuota), kMarkWord);
}

// The bodies the device expects compact go out without whitespace; the others
// with the formatted printer.
TEST_F(Storage, BodyPrinting)
{
    struct Case {
        const char *name;
        std::function<uint32_t(CVudAdaice &)> call;
        bool bFormatted;
    };
    static const ContainerList kNoContainers{0, nullptr};
    static const RAIDStatus kRAID{};
    static const HDDSmartCheckInfo kCheck{};
    static const ChlStorageQuotaInfo kQuota{};
    const Case kCases[] = {
        {"format", [](CVudAdaice &d) { return d.formatContainers(&kNoContainers); }, true},
        {"RAID", [](CVudAdaice &d) { return d.setRAIDStatusV30(&kRAID); }, true},
        {"SMART check", [](CVudAdaice &d) { return d.setHDDSmartCheckInfo(&kCheck); }, true},
        {"disk-full strategy", [](CVudAdaice &d) { return d.setDiskFullStrategy(0); }, false},
        {"channel quota", [](CVudAdaice &d) { return d.setChlStorageQuota(1, &kQuota); }, false},
    };
    for (const Case &c : kCases) {
        reply("{}");
        ASSERT_EQ(c.call(dev()), 0u) << c.name;
        std::string strBody;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                strBody = r.body;
            }
        }
        EXPECT_EQ(strBody.find('\n') != std::string::npos, c.bFormatted) << c.name << ": " << strBody;
    }
}
