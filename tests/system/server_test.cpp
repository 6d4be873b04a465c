// Server and platform settings, the photo server and the custom protocols
// against the simulated device; the passwords of servers travel protected.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "system/devcfg_golden.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;
using namespace devcfg_test;

namespace {

std::string dataServer(int i)
{
    return R"({"Index":)" + std::to_string(i) + R"(,"Enabled":1,"Protocol":51,"CameraID":"cam","TollgateID":"gate",)"
           R"("ServerAddr":{"Address":"10.0.0.)" + std::to_string(i) + R"(","Port":8080},"DrivewayID":"d","DirectionID":"n",)"
           R"("DeviceID":"dev","AreaId":"area","UserName":"viid","PIN":"never read",)"
           R"("ProtocolParam":{"ViidCfg":{"CoordinateType":2,"ViidServerID":"sv","ConnectMode":1,"ObjectType":3}}})";
}

std::string managerServer(int i)
{
    return R"({"Index":)" + std::to_string(i) + R"(,"MngProtocol":2,"DeviceID":"d1","ServerID":"s1","DeviceName":"n1",)"
           R"("RegPassword":"never read","Address":"10.1.1.1","Port":5060,"VideoChlID":"v1","AudioChlID":"a1","Expire":3600})";
}

DataServerInfo dataServerRecord(uint32_t udwProtocol, uint32_t udwPasswordChange, const char *pszPassword)
{
    DataServerInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwIndex = 1;
    st.udwEnabled = 1;
    st.udwProtocol = udwProtocol;
    std::strcpy(st.szCameraID, "cam");
    std::strcpy(st.szAddress, "10.0.0.1");
    st.udwPort = 80;
    std::strcpy(st.szUserName, "u");
    st.udwPasswordChange = udwPasswordChange;
    std::strcpy(st.szPassword, pszPassword);
    st.udwCoordinateType = 2;
    std::strcpy(st.szViidServerID, "sv");
    st.udwConnectMode = 1;
    st.udwObjectType = 4;
    return st;
}

const char kDataServerBody[] =
    R"({"Index":1,"Enabled":1,"Protocol":51,"CameraID":"cam","TollgateID":"","ServerAddr":{"Address":"10.0.0.1",)"
    R"("Port":80},"ProtocolParam":{"ViidCfg":{"CoordinateType":2,"ViidServerID":"sv","ConnectMode":1,"ObjectType":4}},)"
    R"("DrivewayID":"","DirectionID":"","DeviceID":"","AreaId":"","UserName":"u"})";

const Golden kServers[] = {
    {"VisibleRangeOnACamera", kCamera,
     R"({"AzimuthHorizontal":1.5,"AzimuthVertical":-2,"InclinationHorizontal":"3.25","AngelHorizontal":4,)"
     R"("AngelVertical":5,"Distance":120.5,"InstallationHeight":6})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<VisibleRangeInfo>();
         uint32_t udwRet = dev.getVisibleRangeInfo(1, p.get());
         EXPECT_DOUBLE_EQ(p->dAzimuthHorizontal, 1.5);
         EXPECT_DOUBLE_EQ(p->dAzimuthVertical, -2.0);
         EXPECT_DOUBLE_EQ(p->dInclinationHorizontal, 3.25);
         EXPECT_DOUBLE_EQ(p->dDistance, 120.5);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/0/System/VisibleRangeInfo"},
    {"SetVisibleRange", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         VisibleRangeInfo st{0.5, 1, 2, 3, 4, 5, -6.5, {}};
         return dev.setVisibleRangeInfo(2, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/2/System/VisibleRangeInfo {"AzimuthHorizontal":0.5,"AzimuthVertical":1,)"
     R"("InclinationHorizontal":2,"AngelHorizontal":3,"AngelVertical":4,"Distance":5,"InstallationHeight":-6.5})"},
    {"SyncChannelsOfDevices", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         uint32_t audwIDs[3] = {4, 9, 12};
         DevIDList st{2, audwIDs};
         return dev.syncDevChlInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/System/SyncDeviceChannelInfo {"Num":2,"DeviceList":[4,9]})"},
    {"SyncWithoutIDs", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         DevIDList st{2, nullptr};
         return dev.syncDevChlInfo(&st);
     },
     101, ""},
    {"MasterSlave", kAnyType,
     R"({"Mode":1,"Status":2,"AddressType":0,"Address":"10.0.0.5","HotStandbyMode":3,"OldHotStandbyMode":4,)"
     R"("HotStandbyParam":{"VirtualRouterID":7,"CleanupFlag":1,"VirtualNETMask":"255.255.255.0",)"
     R"("VirtualAddress":{"AddressType":0,"Address":"10.0.0.100"},"BackupAddress":{"AddressType":1,"Address":"fe80::2"}}})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<MasterSlaveState>();
         uint32_t udwRet = dev.getMasterSlaveCfg(p.get());
         EXPECT_EQ(p->udwStatus, 2u);
         EXPECT_STREQ(p->stAddress.szAddress, "10.0.0.5");
         EXPECT_EQ(p->udwOldHotStandbyMode, 4u);
         const MasterSlaveHotStandbyParam &st = p->stHotStandbyParam;
         EXPECT_EQ(st.udwVirtualRouterID, 7u);
         EXPECT_STREQ(st.szVirtualNETMask, "255.255.255.0");
         EXPECT_STREQ(st.stVirtualAddress.szAddress, "10.0.0.100");
         EXPECT_EQ(st.stBackupAddress.udwAddressType, 1u);
         EXPECT_EQ(st.stMasterAddress.udwAddressType, kMarkWord);  // not in the reply
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/MasterSlave/Mode"},
    {"MasterSlaveWithoutHotStandby", kAnyType, R"({"Mode":1})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<MasterSlaveState>();
         uint32_t udwRet = dev.getMasterSlaveCfg(p.get());
         EXPECT_EQ(p->udwMode, 1u);
         EXPECT_EQ(p->stHotStandbyParam.udwVirtualRouterID, kMarkWord);
         return udwRet;
     },
     0, "*"},

    {"IntelligentServersBeyondTheRecord", kAnyType,
     R"({"Num":6,"DataServerList":[)" + repeat(6, dataServer) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<IntelligentServerInfo>();
         uint32_t udwRet = dev.getIntelligentServerInfo(3, p.get());
         EXPECT_EQ(p->udwNum, 4u);
         const DataServerInfo &st = p->astDataServer[3];
         EXPECT_EQ(st.udwIndex, 3u);
         EXPECT_STREQ(st.szAddress, "10.0.0.3");
         EXPECT_EQ(st.udwPort, 8080u);
         EXPECT_EQ(st.udwCoordinateType, 2u);
         EXPECT_STREQ(st.szViidServerID, "sv");
         EXPECT_EQ(st.udwObjectType, 3u);
         EXPECT_STREQ(st.szUserName, "viid");
         EXPECT_EQ(static_cast<uint8_t>(st.szPassword[0]), kMark);  // never read back
         EXPECT_EQ(st.udwPasswordChange, kMarkWord);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/3/System/DataServers"},
    {"IntelligentServerWithoutImageDatabase", kAnyType,
     R"({"Num":1,"DataServerList":[{"Index":0,"Protocol":1}]})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<IntelligentServerInfo>();
         uint32_t udwRet = dev.getIntelligentServerInfo(3, p.get());
         EXPECT_EQ(p->astDataServer[0].udwCoordinateType, 0xFFFFFFu);
         EXPECT_EQ(p->astDataServer[0].udwConnectMode, 0xFFFFFFu);
         EXPECT_EQ(p->astDataServer[0].udwObjectType, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"IntelligentServersWithoutTheirList", kAnyType, R"({"Num":2})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<IntelligentServerInfo>();
         uint32_t udwRet = dev.getIntelligentServerInfo(3, p.get());
         EXPECT_EQ(p->udwNum, 0u);
         return udwRet;
     },
     0, "*"},
    {"SetImageDatabaseServer", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<IntelligentServerInfo>();
         p->udwNum = 1;
         p->astDataServer[0] = dataServerRecord(51, 0, "secret");
         return dev.setIntelligentServerInfo(3, p.get());
     },
     0, std::string(R"(PUT /OVRA/V1.0/Channels/3/System/DataServers {"Num":1,"DataServerList":[)") + kDataServerBody + "]}"},
    {"SetNoServers", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<IntelligentServerInfo>();
         return dev.setIntelligentServerInfo(3, p.get());
     },
     0, R"(PUT /OVRA/V1.0/Channels/3/System/DataServers {"Num":0})"},
    {"ManagerServers", kAnyType, R"({"Num":2,"ManagerServersList":[)" + repeat(2, managerServer) + "]}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ManagerServerCfg>();
         uint32_t udwRet = dev.getManagerServerCfg(p.get());
         EXPECT_EQ(p->udwNum, 2u);
         const ManagerServerInfo &st = p->astManagerServer[1];
         EXPECT_EQ(st.udwIndex, 1u);
         EXPECT_STREQ(st.szServerID, "s1");
         EXPECT_EQ(st.udwPort, 5060u);
         EXPECT_EQ(st.udwExpire, 3600u);
         EXPECT_EQ(static_cast<uint8_t>(st.szRegPassword[0]), kMark);  // never read back
         EXPECT_EQ(p->astManagerServer[2].udwIndex, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/ManagerServers"},
    {"SetManagerServerWithoutPassword", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<ManagerServerCfg>();
         p->udwNum = 1;
         ManagerServerInfo &st = p->astManagerServer[0];
         st.udwIndex = 1;
         st.udwMngProtocol = 2;
         std::strcpy(st.szAddress, "10.1.1.1");
         st.udwPort = 5060;
         st.udwExpire = 60;
         return dev.setManagerServerCfg(p.get());
     },
     0,
     R"(PUT /OVRA/V1.0/System/ManagerServers {"Num":1,"ManagerServersList":[{"Index":1,"MngProtocol":2,"DeviceID":"",)"
     R"("ServerID":"","DeviceName":"","Address":"10.1.1.1","Port":5060,"VideoChlID":"","AudioChlID":"","Expire":60}]})"},
    {"EnhancedFeatures", kAnyType, R"({"StorageEnable":true})", 0,
     [](CVudAdaice &dev) {
         EnhancedConfigInfo st{7, {}};
         uint32_t udwRet = dev.getEnhancedConfigInfo(&st);
         EXPECT_EQ(st.udwStorageEnable, 0u);  // a boolean reads as 0
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/EnhancedFeatures/Config"},
    {"SetEnhancedFeaturesSendsABoolean", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         EnhancedConfigInfo st{2, {}};
         return dev.setEnhancedConfigInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/System/EnhancedFeatures/Config {"StorageEnable":true})"},

    // ---- photo server and custom protocols
    {"PhotoServer", kCamera,
     R"({"Protocol":2,"SubProtocol":5,"CameraID":"c9","TollgateID":"t9","ServerAddr":{"Address":"10.2.2.2","Port":21}})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<PhotoServerCfg>();
         uint32_t udwRet = dev.getPhotoServerConfigInfo(1, p.get());
         EXPECT_EQ(p->udwValid, 1u);
         EXPECT_EQ(p->udwProtocol, 2u);
         EXPECT_EQ(p->udwSubProtocol, 5u);
         EXPECT_EQ(p->udwServerPort, 21u);
         EXPECT_STREQ(p->szServerAddress, "10.2.2.2");
         EXPECT_STREQ(p->szCameraID, "c9");
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/0/System/PhotoServer"},
    {"PhotoServerWithoutAddress", kAnyType, R"({"Protocol":2})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<PhotoServerCfg>();
         uint32_t udwRet = dev.getPhotoServerConfigInfo(1, p.get());
         EXPECT_EQ(p->udwServerPort, kMarkWord);
         EXPECT_EQ(static_cast<uint8_t>(p->szServerAddress[0]), kMark);
         return udwRet;
     },
     0, "*"},
    {"PhotoServerRefusedLeavesItInvalid", kAnyType, "{}", 60003,
     [](CVudAdaice &dev) {
         auto p = marked<PhotoServerCfg>();
         uint32_t udwRet = dev.getPhotoServerConfigInfo(1, p.get());
         EXPECT_EQ(p->udwValid, kMarkWord);
         return udwRet;
     },
     60003, "*"},
    {"SetPhotoServer", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         PhotoServerCfg st{1, 2, 5, 21, "10.2.2.2", "t9", "c9", {}};
         return dev.setPhotoServerConfigInfo(1, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/1/System/PhotoServer {"Protocol":2,"SubProtocol":5,"CameraID":"c9","TollgateID":"t9",)"
     R"("ServerAddr":{"Address":"10.2.2.2","Port":21}})"},
    {"CustomProtocolWithoutThirdStream", kAnyType,
     R"({"Transport":1,"Port":554,"Name":"rtsp-x","ConfigurationToken":"tok","DevAccessCap":3,"SupportPTZ":1,)"
     R"("PTZ":{"PTZURL":"http://p","ProfileToken":"prof","Port":8000},)"
     R"("MainStream":{"StreamURL":"rtsp://m","Enabled":1,"PlaybackStreamURL":"rtsp://pm"},"SubStream":{"Enabled":0}})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<CustomProtocolCfg>();
         p->udwProtocolID = 4;
         uint32_t udwRet = dev.getCustomProtocolcfgInfo(7, p.get());
         EXPECT_EQ(p->udwPort, 554u);
         EXPECT_STREQ(p->szName, "rtsp-x");
         EXPECT_STREQ(p->szPTZProfileToken, "prof");
         EXPECT_EQ(p->udwPTZPort, 8000u);
         EXPECT_STREQ(p->stMainStream.szPlaybackStreamURL, "rtsp://pm");
         EXPECT_EQ(p->stSubStream.udwEnabled, 0u);
         EXPECT_EQ(static_cast<uint8_t>(p->stSubStream.szStreamURL[0]), kMark);
         EXPECT_EQ(p->stThirdStream.udwEnabled, kMarkWord);
         EXPECT_EQ(p->byRes1[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/CustomProtocols/4"},
    {"CustomProtocolsBeyondTheRecord", kAnyType,
     R"({"Num":100,"CustomProtocolSimpleInfoList":[)" +
         repeat(100, [](int i) { return R"({"ID":)" + std::to_string(i) + R"(,"Name":"p"})"; }) + "]}",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<CustomProtocolList>();
         uint32_t udwRet = dev.getCustomProtocolcfgInfoList(1, p.get());
         EXPECT_EQ(p->udwNum, 64u);
         EXPECT_EQ(p->astProtocol[63].udwID, 63u);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/System/CustomProtocols"},
    {"SetCustomProtocol", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = zeroed<CustomProtocolCfg>();
         p->udwProtocolID = 4;
         p->udwTransport = 1;
         p->udwPort = 554;
         std::strcpy(p->szName, "x");
         std::strcpy(p->stThirdStream.szStreamURL, "rtsp://t");
         p->stThirdStream.udwEnabled = 1;
         return dev.setCustomProtocolcfgInfo(0, p.get());
     },
     0,
     R"(PUT /OVRA/V1.0/System/CustomProtocols/4 {"Name":"x","Transport":1,"Port":554,"ConfigurationToken":"",)"
     R"("DevAccessCap":0,"SupportPTZ":0,"PTZ":{"PTZURL":"","ProfileToken":"","Port":0},)"
     R"("MainStream":{"StreamURL":"","Enabled":0,"PlaybackStreamURL":""},)"
     R"("SubStream":{"StreamURL":"","Enabled":0,"PlaybackStreamURL":""},)"
     R"("ThirdStream":{"StreamURL":"rtsp://t","Enabled":1,"PlaybackStreamURL":""}})"},
    {"NullIntelligentServer", kAnyType, "{}", 0,
     [](CVudAdaice &dev) { return dev.setIntelligentServerInfo(1, nullptr); }, 102, ""},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Servers, DevCfgGolden, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// Passwords of servers: encrypted with the device's key (which travels
// beside them), scrambled when the session says so, never in the clear.
class ServerPasswords : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }

    void useKeyMode(int32_t dwMode)
    {
        DevLoginInfo st;
        dev().getLoginInfo(st);
        st.m_strRSAPublicKeyE = device->rsaExponentHex();
        st.m_strRSAPublicKeyN = device->rsaModulusHex();
        st.m_enAuthMode = dwMode;
        dev().setLoginInfo(st);
    }

    // The first list object of the last body; the caller deletes *ppRoot.
    const cJSON *firstServer(const char *pszList, cJSON **ppRoot)
    {
        *ppRoot = cJSON_Parse(devcfg_test::lastBody(server).c_str());
        return cJSON_GetArrayItem(cJSON_GetObjectItem(*ppRoot, pszList), 0);
    }
};

TEST_F(ServerPasswords, IntelligentServerPassword)
{
    useKeyMode(2);
    auto p = zeroed<IntelligentServerInfo>();
    p->udwNum = 3;
    p->astDataServer[0] = dataServerRecord(1, 1, "viid-secret");
    p->astDataServer[1] = dataServerRecord(1, 1, "");
    p->astDataServer[2] = dataServerRecord(1, 0, "kept");
    ASSERT_EQ(dev().setIntelligentServerInfo(1, p.get()), 0u);
    const std::string strBody = devcfg_test::lastBody(server);
    EXPECT_EQ(strBody.find("viid-secret"), std::string::npos);
    cJSON *pRoot = nullptr;
    const cJSON *pFirst = firstServer("DataServerList", &pRoot);
    ASSERT_NE(pFirst, nullptr) << strBody;
    EXPECT_EQ(cJSON_GetObjectItem(pFirst, "ProtocolParam"), nullptr);  // only protocol 51 carries it
    std::string strPlain;
    ASSERT_TRUE(device->decrypt(cJSON_GetObjectItem(pFirst, "PIN")->valuestring, &strPlain));
    EXPECT_EQ(strPlain, "viid-secret");
    const cJSON *pKey = cJSON_GetObjectItem(pFirst, "RSAPublicKey");
    EXPECT_EQ(std::string(cJSON_GetObjectItem(pKey, "RSAPublicKeyN")->valuestring), device->rsaModulusHex());
    const cJSON *pEmpty = cJSON_GetArrayItem(cJSON_GetObjectItem(pRoot, "DataServerList"), 1);
    EXPECT_STREQ(cJSON_GetObjectItem(pEmpty, "PIN")->valuestring, "");
    EXPECT_NE(cJSON_GetObjectItem(pEmpty, "RSAPublicKey"), nullptr);
    const cJSON *pUnchanged = cJSON_GetArrayItem(cJSON_GetObjectItem(pRoot, "DataServerList"), 2);
    EXPECT_EQ(cJSON_GetObjectItem(pUnchanged, "PIN"), nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(pUnchanged, "RSAPublicKey"), nullptr);
    cJSON_Delete(pRoot);
}

TEST_F(ServerPasswords, ManagerServerPasswordScrambled)
{
    useKeyMode(1);
    auto p = zeroed<ManagerServerCfg>();
    p->udwNum = 1;
    std::strcpy(p->astManagerServer[0].szRegPassword, "reg-pass");
    ASSERT_EQ(dev().setManagerServerCfg(p.get()), 0u);
    cJSON *pRoot = nullptr;
    const cJSON *pFirst = firstServer("ManagerServersList", &pRoot);
    ASSERT_NE(pFirst, nullptr);
    const cJSON *pPassword = cJSON_GetObjectItem(pFirst, "RegPassword");
    ASSERT_TRUE(cJSON_IsString(pPassword));
    EXPECT_STRNE(pPassword->valuestring, "reg-pass");
    char szPlain[kScrambleMax + 1] = {};
    CCommonFunc::unscramblePasswd(pPassword->valuestring, szPlain);
    EXPECT_STREQ(szPlain, "reg-pass");
    EXPECT_NE(cJSON_GetObjectItem(pFirst, "RSAPublicKey"), nullptr);
    cJSON_Delete(pRoot);
}

// A password the key cannot carry is refused and nothing goes out; the
// device's change of key is not retried by these requests.
TEST_F(ServerPasswords, UnprotectablePasswordSendsNothing)
{
    useKeyMode(2);
    auto p = zeroed<IntelligentServerInfo>();
    p->udwNum = 1;
    p->astDataServer[0] = dataServerRecord(1, 1, "");
    std::memset(p->astDataServer[0].szPassword, 'p', 200);
    EXPECT_EQ(dev().setIntelligentServerInfo(1, p.get()), 200u);
    EXPECT_EQ(sent(), "");

    reply("{}", 60068);
    auto pManager = zeroed<ManagerServerCfg>();
    pManager->udwNum = 1;
    std::strcpy(pManager->astManagerServer[0].szRegPassword, "r");
    EXPECT_EQ(dev().setManagerServerCfg(pManager.get()), 60068u);
    const std::string strSent = sent();
    EXPECT_EQ(strSent.rfind("PUT /OVRA/V1.0/System/ManagerServers ", 0), 0u);
    EXPECT_EQ(strSent.find("; "), std::string::npos) << strSent;  // no key fetched, no retry
}
