// Serial ports and transparent transmission against the simulated device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "system/devcfg_golden.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;
using namespace devcfg_test;

namespace {

constexpr uint32_t kNoList = static_cast<uint32_t>(-1);

std::string port(int i)
{
    return R"({"ChannelID":)" + std::to_string(i + 1) + R"(,"Mode":2,"SerialParam":{"BaudRate":9600,"DataBit":8,)"
           R"("FlowCtrl":0,"Parity":1,"StopBit":1}})";
}

std::string transEntry(int i, const std::string &strLocalIP)
{
    return R"({"ChannelID":)" + std::to_string(i + 1) + R"(,"TransPortCfg":{"Enabled":1,"SerialID":)" +
           std::to_string(i + 2) + R"(,"TransMode":3,"LocalAddress":{"AddressType":0,"IPAddress":)" + strLocalIP +
           R"(,"Port":-1},"PeerAddress":{"AddressType":1,"IPAddress":"fe80::1","Port":4001}}})";
}

SerialPortCfg portRecord(int32_t dwChannel)
{
    SerialPortCfg st;
    std::memset(&st, 0, sizeof(st));
    st.dwChannelID = dwChannel;
    st.dwMode = 1;
    st.dwBaudRate = 115200;
    st.dwDataBit = 8;
    st.dwFlowCtrl = -1;
    st.dwParity = 0;
    st.dwStopBit = 2;
    return st;
}

const std::string kLongAddress(70, 'a');

const Golden kSerial[] = {
    {"TheFirstOfTwoPorts", kAnyType, R"({"SerialPortList":[)" + port(0) + "," + port(1) + "]}", 0,
     [](CVudAdaice &dev) {
         SerialPortCfg astPorts[2];
         std::memset(astPorts, kMark, sizeof(astPorts));
         SerialCfgList st{};
         st.pstSerialPortList = astPorts;
         uint32_t udwRet = dev.getSerialPort(&st);
         EXPECT_EQ(st.udwNum, 1u);
         EXPECT_EQ(astPorts[0].dwChannelID, 1);
         EXPECT_EQ(astPorts[0].dwBaudRate, 9600);
         EXPECT_EQ(astPorts[0].dwParity, 1);
         EXPECT_EQ(astPorts[0].byRes[0], kMark);
         EXPECT_EQ(astPorts[1].dwChannelID, static_cast<int32_t>(kMarkWord));
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/SerialPort"},
    {"PortWithoutLineParameters", kAnyType, R"({"SerialPortList":[{"ChannelID":3,"Mode":1}]})", 0,
     [](CVudAdaice &dev) {
         SerialPortCfg stPort;
         std::memset(&stPort, kMark, sizeof(stPort));
         SerialCfgList st{0, &stPort, {}};
         uint32_t udwRet = dev.getSerialPort(&st);
         EXPECT_EQ(stPort.dwChannelID, 3);
         EXPECT_EQ(stPort.dwBaudRate, static_cast<int32_t>(kMarkWord));
         return udwRet;
     },
     0, "*"},
    {"NoPorts", kAnyType, R"({"SerialPortList":[]})", 0,
     [](CVudAdaice &dev) {
         SerialPortCfg stPort{};
         SerialCfgList st{7, &stPort, {}};
         uint32_t udwRet = dev.getSerialPort(&st);
         EXPECT_EQ(st.udwNum, 7u);
         return udwRet;
     },
     11, "*"},
    {"PortsWithoutTheirList", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         SerialPortCfg stPort{};
         SerialCfgList st{0, &stPort, {}};
         return dev.getSerialPort(&st);
     },
     kNoList, "*"},
    {"PortsIntoNoArray", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         SerialCfgList st{1, nullptr, {}};
         return dev.getSerialPort(&st);
     },
     102, ""},
    {"SetBothPorts", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         SerialPortCfg astPorts[2] = {portRecord(1), portRecord(2)};
         SerialCfgList st{2, astPorts, {}};
         return dev.setSerialPort(&st);
     },
     0,
     R"(PUT /OVRA/V1.0/IO/SerialPort {"Num":2,"SerialPortList":[{"ChannelID":1,"Mode":1,"SerialParam":{"BaudRate":115200,)"
     R"("DataBit":8,"FlowCtrl":-1,"Parity":0,"StopBit":2}},{"ChannelID":2,"Mode":1,"SerialParam":{"BaudRate":115200,)"
     R"("DataBit":8,"FlowCtrl":-1,"Parity":0,"StopBit":2}}]})"},
    {"DataOutOfAPort", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         char szData[] = "AT+RESET";
         SerialDataTransInfo st{0xFFFFFFFFu, 99, szData};
         return dev.setSerialDataTrans(st);
     },
     0, R"(PUT /OVRA/V1.0/IO/SerialDataTrans {"ChannelID":-1,"DataLen":99,"Data":"AT+RESET"})"},
    {"NoData", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         SerialDataTransInfo st{1, 0, nullptr};
         return dev.setSerialDataTrans(st);
     },
     102, ""},

    // ---- transparent transmission
    {"TheFirstOfTwoChannels", kAnyType,
     R"({"Num":3,"SerialTransList":[)" + transEntry(0, "\"" + kLongAddress + "\"") + "," +
         transEntry(1, "\"x\"") + "]}",
     0,
     [](CVudAdaice &dev) {
         SerialTransInfo astEntries[2];
         std::memset(astEntries, kMark, sizeof(astEntries));
         SerialTransList st{0, astEntries};
         uint32_t udwRet = dev.getSerialTrans(st);
         EXPECT_EQ(st.udwNum, 1u);
         const SerialTransInfo &e = astEntries[0];
         EXPECT_EQ(e.udwChannelID, 1u);
         EXPECT_EQ(e.udwEnabled, 1u);
         EXPECT_EQ(e.udwSerialID, 2u);
         EXPECT_EQ(e.udwTransMode, 3u);
         EXPECT_EQ(std::string(e.stLocalAddr.szIPAddr), kLongAddress.substr(0, 63));
         EXPECT_EQ(e.stLocalAddr.udwPort, 0xFFFFFFFFu);  // a signed read
         EXPECT_EQ(e.stPeerAddr.udwAddrType, 1u);
         EXPECT_STREQ(e.stPeerAddr.szIPAddr, "fe80::1");
         EXPECT_EQ(e.stPeerAddr.udwPort, 4001u);
         EXPECT_EQ(e.stPeerAddr.byRes[0], kMark);
         EXPECT_EQ(e.byRes[0], kMark);
         EXPECT_EQ(astEntries[1].udwChannelID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/IO/SerialTrans"},
    {"AnAddressThatIsNoTextReadsEmpty", kAnyType, R"({"Num":1,"SerialTransList":[)" + transEntry(0, "5") + "]}", 0,
     [](CVudAdaice &dev) {
         SerialTransInfo stEntry;
         std::memset(&stEntry, kMark, sizeof(stEntry));
         SerialTransList st{0, &stEntry};
         uint32_t udwRet = dev.getSerialTrans(st);
         EXPECT_STREQ(stEntry.stLocalAddr.szIPAddr, "");
         return udwRet;
     },
     0, "*"},
    {"ChannelWithoutTransmission", kAnyType, R"({"Num":1,"SerialTransList":[{"ChannelID":4}]})", 0,
     [](CVudAdaice &dev) {
         SerialTransInfo stEntry;
         std::memset(&stEntry, kMark, sizeof(stEntry));
         SerialTransList st{0, &stEntry};
         uint32_t udwRet = dev.getSerialTrans(st);
         EXPECT_EQ(stEntry.udwChannelID, 4u);
         EXPECT_EQ(stEntry.udwEnabled, kMarkWord);
         EXPECT_EQ(stEntry.stPeerAddr.udwPort, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"NoChannels", kAnyType, R"({"Num":0,"SerialTransList":[]})", 0,
     [](CVudAdaice &dev) {
         SerialTransInfo stEntry{};
         SerialTransList st{5, &stEntry};
         uint32_t udwRet = dev.getSerialTrans(st);
         EXPECT_EQ(st.udwNum, 5u);
         return udwRet;
     },
     11, "*"},
    {"CountedChannelsWithoutTheirList", kAnyType, R"({"Num":1})", 0,
     [](CVudAdaice &dev) {
         SerialTransInfo stEntry{};
         SerialTransList st{0, &stEntry};
         uint32_t udwRet = dev.getSerialTrans(st);
         EXPECT_EQ(st.udwNum, 1u);
         return udwRet;
     },
     kNoList, "*"},
    {"CountedChannelsInAnEmptyList", kAnyType, R"({"Num":1,"SerialTransList":[]})", 0,
     [](CVudAdaice &dev) {
         SerialTransInfo stEntry{};
         SerialTransList st{0, &stEntry};
         uint32_t udwRet = dev.getSerialTrans(st);
         EXPECT_EQ(st.udwNum, 0u);  // nothing was filled
         return udwRet;
     },
     0, "*"},
    {"SetChannel", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         SerialTransInfo stEntry;
         std::memset(&stEntry, 0, sizeof(stEntry));
         stEntry.udwChannelID = 1;
         stEntry.udwEnabled = 1;
         stEntry.udwSerialID = 2;
         stEntry.udwTransMode = 0xFFFFFFFFu;
         std::strcpy(stEntry.stLocalAddr.szIPAddr, "127.0.0.1");
         stEntry.stLocalAddr.udwPort = 57000;
         stEntry.stPeerAddr.udwAddrType = 1;
         std::memset(stEntry.stPeerAddr.szIPAddr, 'b', sizeof(stEntry.stPeerAddr.szIPAddr));  // no terminator
         stEntry.stPeerAddr.udwPort = 4001;
         SerialTransList st{1, &stEntry};
         return dev.setSerialTrans(st);
     },
     0,
     R"(PUT /OVRA/V1.0/IO/SerialTrans {"Num":1,"SerialTransList":[{"ChannelID":1,"TransPortCfg":{"Enabled":1,)"
     R"("SerialID":2,"TransMode":-1,"LocalAddress":{"AddressType":0,"Port":57000,"IPAddress":"127.0.0.1"},)"
     R"("PeerAddress":{"AddressType":1,"Port":4001,"IPAddress":")" +
         std::string(64, 'b') + R"("}}}]})"},
    {"ChannelsIntoNoArray", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         SerialTransList st{1, nullptr};
         return dev.getSerialTrans(st);
     },
     102, ""},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Serial, DevCfgGolden, ::testing::ValuesIn(kSerial),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

class SerialBodies : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }
};

// The list writes go out compact, the data write formatted.
TEST_F(SerialBodies, PrinterForm)
{
    SerialPortCfg stPort{};
    SerialCfgList stPorts{1, &stPort, {}};
    SerialTransInfo stEntry{};
    SerialTransList stTrans{1, &stEntry};
    char szData[] = "x";
    SerialDataTransInfo stData{1, 1, szData};
    devcfg_test::expectPrinterForms(server, {
        {"ports", [&] { return dev().setSerialPort(&stPorts); }, true},
        {"transmission", [&] { return dev().setSerialTrans(stTrans); }, true},
        {"data", [&] { return dev().setSerialDataTrans(stData); }, false},
    });
}
