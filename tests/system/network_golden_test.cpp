// The network requests of a session against the simulated device: the
// request each operation sends, the record it fills and the code it returns.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "support/exported_device.h"
#include "support/text_search.h"

using namespace ns_Velkit;

namespace {

std::string repeat(int n, const std::function<std::string(int)> &item)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i != 0 ? "," : "") + item(i);
    }
    return out;
}

// A caller's record that the device must not need: heap-held and filled with
// a marker, so untouched fields show.
template <typename T>
std::unique_ptr<T> marked(uint8_t ucMark = 0xEE)
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), ucMark, sizeof(T));
    return p;
}

struct Golden {
    const char *name;
    const char *replyData;
    int status;
    // The operation on the device; checks the record and returns the code.
    std::function<uint32_t(CVudAdaice &)> call;
    uint32_t result;
    std::string request;  // "" when nothing may reach the device
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

const std::string kTwelveNICs =
    R"({"Num":12,"DefaultRouteNIC":2,"WorkMode":1,"NetworkInterfaceList":[)" +
    repeat(12, [](int i) { return R"({"ID":)" + std::to_string(i + 1) + R"(,"Name":"eth)" + std::to_string(i) + "\"}"; }) +
    "]}";

const std::string kTenAddresses =
    R"({"Num":1,"NetworkInterfaceList":[{"ID":1,"IsInnerNIC":true,"MAC":")" + std::string(60, 'm') +
    R"(","IPv4":{"IPGetType":1,"AddressNum":10,"PPPoE":{"LoginName":"dial","PIN":"pw"},"AddressList":[)" +
    repeat(10, [](int i) { return R"({"Address":"10.0.0.)" + std::to_string(i + 1) + R"(","Netmask":"255.0.0.0"})"; }) +
    "]}}]}";

const std::string kManyPortModes = R"({"WorkModeNum":10,"WorkModeList":[)" +
                                   repeat(10, [](int i) { return std::to_string(i + 1); }) +
                                   R"(],"NICNum":2,"PortWorkModeNum":160,"PortWorkModeList":[)" +
                                   repeat(160, [](int i) { return std::to_string(i + 100); }) + "]}";

// One NIC with one address of each kind, as a caller fills it.
void oneNIC(NetworkCardList &st, uint32_t udwNum)
{
    std::memset(&st, 0, sizeof(st));
    st.udwNum = udwNum;
    st.udwDefaultRouteNIC = 1;
    st.udwWorkMode = 2;
    for (NetworkCardInfo &nic : st.astNetworkCard) {
        nic.udwID = 1;
        std::strcpy(nic.szName, "eth0");
        nic.udwIsInnerNIC = 5;
        nic.udwMTU = 1500;
        std::strcpy(nic.szMAC, "00:11");
        nic.udwIPv4GetType = 0;
        std::strcpy(nic.szPPPoELoginName, "dial");
        std::strcpy(nic.szPPPoEPIN, "pw");
        nic.udwIPv4AddressNum = 1;
        std::strcpy(nic.astIPv4Address[0].szAddress, "10.0.0.2");
        std::strcpy(nic.astIPv4Address[0].szNetmask, "255.0.0.0");
        std::strcpy(nic.astIPv4Address[0].szGateway, "10.0.0.1");
        nic.udwIPv6GetType = 1;
        nic.udwIPv6AddressNum = 1;
        nic.astIPv6Address[0].udwPrefixLenth = 64;
        std::strcpy(nic.astIPv6Address[0].szAddress, "fe80::2");
    }
}

const char kOneNICBody[] =
    R"({"ID":1,"Name":"eth0","WorkMode":0,"IsInnerNIC":true,"InnerNICIPAddress":"","InnerNICNetmask":"",)"
    R"("InnerNICName":"","MTU":1500,"MAC":"00:11","NegotiationMode":0,)"
    R"("IPv4":{"IPGetType":0,"AddressNum":1,"PPPoE":{"LoginName":"dial","PIN":"pw"},)"
    R"("AddressList":[{"Address":"10.0.0.2","Gateway":"10.0.0.1","Netmask":"255.0.0.0"}]},)"
    R"("IPv6":{"IPGetType":1,"AddressNum":1,"AddressList":[{"Address":"fe80::2","Gateway":"","PrefixLenth":64}]}})";

const Golden kGolden[] = {
    {"NICCapBoundedByTheRecord", kManyPortModes.c_str(), 0,
     [](CVudAdaice &dev) {
         auto p = marked<KORVAL_NIC_CAP_INFO_S>();
         uint32_t udwRet = dev.getDevNICCap(p.get());
         EXPECT_EQ(p->udwWorkModeNum, 8u);
         EXPECT_EQ(p->audwWorkModeList[0], 1u);
         EXPECT_EQ(p->audwWorkModeList[7], 8u);
         EXPECT_EQ(p->udwNICNum, 2u);
         EXPECT_EQ(p->udwPortWorkModeNum, 152u);
         EXPECT_EQ(p->audwPortWorkModeList[151], 251u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Capabilities"},
    {"NICCapShortLists", R"({"WorkModeNum":3,"WorkModeList":[7,8],"PortWorkModeNum":1,"PortWorkModeList":[4,5]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<KORVAL_NIC_CAP_INFO_S>();
         uint32_t udwRet = dev.getDevNICCap(p.get());
         EXPECT_EQ(p->udwWorkModeNum, 2u);
         EXPECT_EQ(p->audwWorkModeList[1], 8u);
         EXPECT_EQ(p->audwWorkModeList[2], 0xEEEEEEEEu);
         EXPECT_EQ(p->udwNICNum, 0xEEEEEEEEu);  // absent: as it was
         EXPECT_EQ(p->udwPortWorkModeNum, 1u);
         EXPECT_EQ(p->audwPortWorkModeList[1], 0xEEEEEEEEu);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Capabilities"},
    {"Bandwidth",
     R"({"Live":{"Input":10,"Output":1},"ReplayAndDownload":{"Input":20,"Output":2},)"
     R"("Free":{"Input":30,"Output":3},"StreamNum":{"Current":"4","Total":-1}})",
     0,
     [](CVudAdaice &dev) {
         BandwidthInfo st{};
         uint32_t udwRet = dev.getNetWorkBandWidth(&st);
         EXPECT_EQ(st.udwTotalInput, 60u);
         EXPECT_EQ(st.udwTotalOutput, 6u);
         EXPECT_EQ(st.udwReplayAndDownloadInput, 20u);
         EXPECT_EQ(st.dwCurrentStreamNum, 4);
         EXPECT_EQ(st.dwTotalStreamNum, -1);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/BandWidth"},
    {"BandwidthPartMissingKeepsTheCallersValue",
     R"({"Live":{"Output":1},"ReplayAndDownload":{"Input":20,"Output":2},"Free":{"Input":30,"Output":3}})", 0,
     [](CVudAdaice &dev) {
         BandwidthInfo st{};
         st.udwLiveInput = 5;
         st.dwCurrentStreamNum = 9;
         uint32_t udwRet = dev.getNetWorkBandWidth(&st);
         EXPECT_EQ(st.udwTotalInput, 55u);
         EXPECT_EQ(st.dwCurrentStreamNum, 9);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/BandWidth"},
    {"BandwidthWithoutFree", R"({"Live":{"Input":10,"Output":1},"ReplayAndDownload":{"Input":20,"Output":2}})", 0,
     [](CVudAdaice &dev) {
         BandwidthInfo st{};
         uint32_t udwRet = dev.getNetWorkBandWidth(&st);
         EXPECT_EQ(st.udwLiveInput, 10u);  // read before the failure
         EXPECT_EQ(st.udwTotalInput, 0u);
         return udwRet;
     },
     204, "GET /OVRA/V1.0/Network/BandWidth"},
    {"BandwidthWithoutLive", R"({"Free":{"Input":30}})", 0,
     [](CVudAdaice &dev) {
         BandwidthInfo st{};
         uint32_t udwRet = dev.getNetWorkBandWidth(&st);
         EXPECT_EQ(st.udwFreeInput, 0u);
         return udwRet;
     },
     204, "GET /OVRA/V1.0/Network/BandWidth"},
    {"TwelveNICsFillEight", kTwelveNICs.c_str(), 0,
     [](CVudAdaice &dev) {
         auto p = marked<NetworkCardList>();
         uint32_t udwRet = dev.getNetworkCardInfo(p.get());
         EXPECT_EQ(p->udwNum, 8u);  // never more than the record holds
         EXPECT_EQ(p->udwDefaultRouteNIC, 2u);
         EXPECT_EQ(p->udwWorkMode, 1u);
         EXPECT_EQ(p->astNetworkCard[7].udwID, 8u);
         EXPECT_STREQ(p->astNetworkCard[7].szName, "eth7");
         EXPECT_EQ(p->byRes[0], 0xEE);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Interfaces"},
    {"TenIPv4AddressesFillEight", kTenAddresses.c_str(), 0,
     [](CVudAdaice &dev) {
         auto p = marked<NetworkCardList>();
         uint32_t udwRet = dev.getNetworkCardInfo(p.get());
         const NetworkCardInfo &nic = p->astNetworkCard[0];
         EXPECT_EQ(nic.udwIPv4AddressNum, 8u);
         EXPECT_STREQ(nic.astIPv4Address[7].szAddress, "10.0.0.8");
         EXPECT_STREQ(nic.astIPv4Address[0].szNetmask, "255.0.0.0");
         EXPECT_EQ(nic.astIPv4Address[0].szGateway[0], '\xEE');  // absent key
         EXPECT_STREQ(nic.szPPPoELoginName, "dial");
         EXPECT_EQ(strlen(nic.szMAC), 47u);                      // cut and terminated
         EXPECT_EQ(nic.udwIsInnerNIC, 0u);                       // a boolean reads as 0
         EXPECT_EQ(nic.udwIPv6AddressNum, 0xEEEEEEEEu);          // IPv6 untouched
         EXPECT_EQ(nic.astIPv6Address[0].udwPrefixLenth, 0xEEEEEEEEu);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Interfaces"},
    {"IPv6AddressesAndSkippedItem",
     R"({"Num":1,"NetworkInterfaceList":[{"IPv6":{"IPGetType":2,"AddressNum":2,)"
     R"("AddressList":[7,{"Address":"fe80::1","PrefixLenth":"64","Gateway":"fe80::fe"}]}}]})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<NetworkCardList>();
         uint32_t udwRet = dev.getNetworkCardInfo(p.get());
         const NetworkCardInfo &nic = p->astNetworkCard[0];
         EXPECT_EQ(nic.udwIPv6GetType, 2u);
         EXPECT_EQ(nic.udwIPv6AddressNum, 2u);
         EXPECT_EQ(nic.astIPv6Address[0].udwPrefixLenth, 0xEEEEEEEEu);  // an item that is no entry
         EXPECT_STREQ(nic.astIPv6Address[1].szGateway, "fe80::fe");
         EXPECT_EQ(nic.astIPv6Address[1].udwPrefixLenth, 0u);             // a text in an unsigned field
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Interfaces"},
    {"IPv4WithoutAddressList", R"({"Num":1,"NetworkInterfaceList":[{"ID":3,"IPv4":{"IPGetType":1}}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<NetworkCardList>();
         uint32_t udwRet = dev.getNetworkCardInfo(p.get());
         EXPECT_EQ(p->astNetworkCard[0].udwID, 3u);
         EXPECT_EQ(p->astNetworkCard[0].udwIPv4GetType, 1u);
         return udwRet;
     },
     204, "GET /OVRA/V1.0/Network/Interfaces"},
    {"InterfacesWithoutList", R"({"Num":12,"DefaultRouteNIC":4})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<NetworkCardList>();
         uint32_t udwRet = dev.getNetworkCardInfo(p.get());
         EXPECT_EQ(p->udwDefaultRouteNIC, 4u);
         EXPECT_LE(p->udwNum, 8u);
         return udwRet;
     },
     204, "GET /OVRA/V1.0/Network/Interfaces"},
    {"SetOneNIC", "{}", 0,
     [](CVudAdaice &dev) {
         NetworkCardList *p = KV_NEW(NetworkCardList);
         oneNIC(*p, 1);
         uint32_t udwRet = dev.setNetworkCardInfo(p);
         KV_DELETE(p);
         return udwRet;
     },
     0,
     std::string(R"(PUT /OVRA/V1.0/Network/Interfaces {"Num":1,"DefaultRouteNIC":1,"WorkMode":2,)"
                 R"("NetworkInterfaceList":[)") +
         kOneNICBody + "]}"},
    {"SetNICsWithCountsBeyondTheRecord", "{}", 0,
     [](CVudAdaice &dev) {
         std::unique_ptr<NetworkCardList> p(new NetworkCardList);
         oneNIC(*p, 12);
         p->astNetworkCard[3].udwIPv4AddressNum = 10;
         uint32_t udwRet = dev.setNetworkCardInfo(p.get());
         return udwRet;
     },
     0, "*"},
    {"PortsWithoutHTTPS", R"({"HTTPPort":4294967376,"RTSPPort":"554"})", 0,
     [](CVudAdaice &dev) {
         NetworkPorts st{};
         st.udwHTTPSPort = 99;
         uint32_t udwRet = dev.getDevPort(&st);
         EXPECT_EQ(st.udwHTTPPort, 80u);  // the low 32 bits
         EXPECT_EQ(st.udwHTTPSPort, 0u);
         EXPECT_EQ(st.udwRTSPPort, 554u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Ports"},
    {"SetPorts", "{}", 0,
     [](CVudAdaice &dev) {
         NetworkPorts st{};
         st.udwHTTPPort = 80;
         st.udwHTTPSPort = 443;
         st.udwRTSPPort = 554;
         return dev.setDevPort(&st);
     },
     0, R"(PUT /OVRA/V1.0/Network/Ports {"HTTPPort":80,"HTTPSPort":443,"RTSPPort":554})"},
    {"PortsRefused", "{}", 60001,
     [](CVudAdaice &dev) {
         NetworkPorts st{};
         st.udwHTTPPort = 8;
         uint32_t udwRet = dev.getDevPort(&st);
         EXPECT_EQ(st.udwHTTPPort, 8u);
         return udwRet;
     },
     60001, "GET /OVRA/V1.0/Network/Ports"},
    {"DNSThreeServersFillTwo",
     R"({"Num":3,"DNSList":[{"AddressType":0,"IPAddress":"8.8.8.8"},{"AddressType":1,"IPv6Address":"::1"},)"
     R"({"IPAddress":"1.1.1.1"}]})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<DNSCfg>();
         uint32_t udwRet = dev.getDeviceDNSInfo(p.get());
         EXPECT_EQ(p->udwNum, 2u);
         EXPECT_STREQ(p->astDNSServer[0].szIPAddress, "8.8.8.8");
         EXPECT_EQ(p->astDNSServer[1].udwAddressType, 1u);
         EXPECT_STREQ(p->astDNSServer[1].szIPv6Address, "::1");
         EXPECT_EQ(p->byRes[0], 0xEE);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/DNS"},
    {"DNSWithoutList", R"({"Num":1})", 0,
     [](CVudAdaice &dev) {
         DNSCfg st{};
         return dev.getDeviceDNSInfo(&st);
     },
     204, "GET /OVRA/V1.0/Network/DNS"},
    {"SetDNSCountBeyondTheRecord", "{}", 0,
     [](CVudAdaice &dev) {
         DNSCfg st{};
         st.udwNum = 3;
         std::strcpy(st.astDNSServer[0].szIPAddress, "8.8.8.8");
         st.astDNSServer[1].udwAddressType = 1;
         std::strcpy(st.astDNSServer[1].szIPv6Address, "::1");
         return dev.setDeviceDNSInfo(&st);
     },
     0,
     R"(PUT /OVRA/V1.0/Network/DNS {"Num":3,"DNSList":[{"AddressType":0,"IPAddress":"8.8.8.8","IPv6Address":""},)"
     R"({"AddressType":1,"IPAddress":"","IPv6Address":"::1"}]})"},
    {"NullNICCap", "{}", 0, [](CVudAdaice &dev) { return dev.getDevNICCap(nullptr); }, 102, ""},
    {"NullBandwidth", "{}", 0, [](CVudAdaice &dev) { return dev.getNetWorkBandWidth(nullptr); }, 102, ""},
    {"NullCards", "{}", 0, [](CVudAdaice &dev) { return dev.setNetworkCardInfo(nullptr); }, 102, ""},
    {"NullPorts", "{}", 0, [](CVudAdaice &dev) { return dev.setDevPort(nullptr); }, 102, ""},
    {"NullDNS", "{}", 0, [](CVudAdaice &dev) { return dev.getDeviceDNSInfo(nullptr); }, 102, ""},
};

class NetworkGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

class Network : public korval_test::ExportedDeviceTest {
protected:
    CNetOVRA &dev() { return *static_cast<CNetOVRA *>(lpUserID); }
};

}  // namespace

TEST_P(NetworkGolden, RequestRecordAndResult)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    CVudAdaice &dev = *static_cast<CNetOVRA *>(lpUserID);
    EXPECT_EQ(g.call(dev), g.result);
    const std::string strSent = sent();
    if (g.request == "*") {
        // A Num of 12 goes out as 12 with the record's 8 NICs, and an address
        // count of 10 with its 8 addresses.
        EXPECT_EQ(strSent.rfind(R"(PUT /OVRA/V1.0/Network/Interfaces {"Num":12,)", 0), 0u) << strSent;
        EXPECT_EQ(korval_test::occurrences(strSent, R"("MTU":)"), 8u);
        EXPECT_EQ(korval_test::occurrences(strSent, R"("AddressNum":10)"), 1u);
        EXPECT_EQ(korval_test::occurrences(strSent, R"({"Address":)"), 7u * 2u + 9u);
    } else {
        EXPECT_EQ(strSent, g.request);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, NetworkGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

TEST_F(Network, ChannelRefreshFillsTheTable)
{
    reply(R"({"Channel":[{"ID":"00000000000000012","Name":"gate","Online":1,"Bound":1},)"
          R"({"ID":"0000000000000003","Name":"yard","Online":0},)"
          R"({"ID":"AAAAAAAAAAAAAA03","Name":"again"},)"
          R"({"Name":"no id"}]})");
    EXPECT_EQ(static_cast<CVudAdaice &>(dev()).updateBaseInfo(), 0u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Manage/Channel");
    auto table = dev().manager().ovraAreaNetWork().channelTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at(0x12).strName, "gate");
    EXPECT_EQ(table.at(0x12).udwOnline, 1u);
    EXPECT_EQ(table.at(3).strName, "yard");  // the first entry of a number stays
    EXPECT_EQ(table.at(3).strID, "0000000000000003");
    EXPECT_EQ(table.at(0).strName, "no id");

    // An item that is no entry ends the walk with what was read.
    reply(R"({"Channel":[{"ID":"0000000000000005"},7,{"ID":"0000000000000006"}]})");
    EXPECT_EQ(dev().updateBaseInfo(), 0u);
    table = dev().manager().ovraAreaNetWork().channelTable();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.count(5), 1u);
}

TEST_F(Network, ChannelRefreshCodes)
{
    struct Case {
        const char *data;
        int status;
        uint32_t result;
        size_t tableAfter;  // the table held one channel before
    };
    const Case kCases[] = {
        {R"({"Other":1})", 0, static_cast<uint32_t>(-1), 0},
        {R"({"Channel":{}})", 0, static_cast<uint32_t>(-1), 0},
        {R"({"Channel":[]})", 0, 11, 0},
        {"{}", 60001, 60001, 1},  // a refused request leaves the table
    };
    for (const Case &c : kCases) {
        reply(R"({"Channel":[{"ID":"0000000000000001"}]})");
        ASSERT_EQ(dev().updateBaseInfo(), 0u);
        reply(c.data, c.status);
        EXPECT_EQ(dev().updateBaseInfo(), c.result) << c.data;
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Manage/Channel");
        EXPECT_EQ(dev().manager().ovraAreaNetWork().channelTable().size(), c.tableAfter) << c.data;
    }
}

TEST_F(Network, ChannelNumberOfLongIDsSaturates)
{
    std::string strID = "0000000000000012345678901";
    EXPECT_EQ(COvraManager::parseIDIndex(strID), INT32_MAX);
    strID = "00000000000000000000007FFFFFFF";
    EXPECT_EQ(COvraManager::parseIDIndex(strID), INT32_MAX);
    strID = "0000000000000080000000";  // one past the bound
    EXPECT_EQ(COvraManager::parseIDIndex(strID), INT32_MAX);
}

TEST_F(Network, TelnetThroughTheExport)
{
    s_pSingleObj->setLastError(77);
    EXPECT_TRUE(KORVAL_EnableTelnet(lpUserID, 0));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Network/Telnet {"Enabled":0})");
    reply("{}", 60001);
    EXPECT_FALSE(KORVAL_EnableTelnet(lpUserID, 1));
    EXPECT_EQ(s_pSingleObj->getLastError(), 60001u);
}
