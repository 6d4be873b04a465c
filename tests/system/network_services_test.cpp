// Cloud access, WiFi, diagnosis, VPN, CDN and SNMP requests of a session
// against the simulated device: golden requests, records bounded by their
// room, and the passwords that travel encrypted with the device's key.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"
#include "support/exported_device.h"

using namespace ns_Velkit;

namespace {

constexpr uint8_t kMark = 0xEE;
constexpr uint32_t kMarkWord = 0xEEEEEEEEu;
constexpr uint32_t kEncryptFail = 200;
constexpr const char *kVPNPath = "/OVRA/V1.0/NetWork/VPN/ClientInfo";

template <typename T>
std::unique_ptr<T> marked()
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), kMark, sizeof(T));
    return p;
}

std::string repeat(int n, const std::function<std::string(int)> &item)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i != 0 ? "," : "") + item(i);
    }
    return out;
}

struct Golden {
    const char *name;
    std::string replyData;
    std::function<uint32_t(CVudAdaice &)> call;
    uint32_t result;
    std::string request;  // "" when nothing may reach the device
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

std::string station(int i)
{
    return R"({"MAC":")" + std::string(70, 'a') + R"(","MaxSig":)" + std::to_string(65536 + i) +
           R"(,"MaxSigTime":"t)" + std::to_string(i) + "\"}";
}

std::string cdnChannel(int i)
{
    return R"({"ID":)" + std::to_string(i + 1) + R"(,"StreamType":1,"StreamURL":"rtmp://cdn/)" + std::to_string(i) +
           "\"}";
}

const Golden kGolden[] = {
    // ---- cloud
    {"CloudInfo",
     R"({"Enabled":1,"Type":2,"ConStatus":3,"Domain":"cloud.example","DeviceName":"nvr","UserName":"owner",)"
     R"("Passwd":"secret","ErrorCode":7,"RegisterCode":"R1","RandomCode":"X9","RegisterStatus":1,"ActiveCode":"A",)"
     R"("RedirectServer":"r.example"})",
     [](CVudAdaice &dev) {
         auto p = marked<MyCloudInfo>();
         uint32_t udwRet = dev.getNetWorkCloudInfo(p.get());
         EXPECT_EQ(p->udwType, 2u);
         EXPECT_EQ(p->udwConStatus, 3u);
         EXPECT_STREQ(p->szDomain, "cloud.example");
         EXPECT_STREQ(p->szUserName, "owner");
         EXPECT_EQ(static_cast<uint8_t>(p->szPasswd[0]), kMark);  // never copied out of a reply
         EXPECT_EQ(p->udwErrorCode, 7u);
         EXPECT_STREQ(p->szRandomCode, "X9");
         EXPECT_EQ(p->udwRegisterStatus, 1u);
         EXPECT_STREQ(p->szRedirectServer, "r.example");
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Cloud"},
    {"SetCloudInfoSendsSwitchAndDomain", "{}",
     [](CVudAdaice &dev) {
         MyCloudInfo st{};
         st.udwEnabled = 0xFFFFFFFFu;
         std::strcpy(st.szDomain, "d.example");
         std::strcpy(st.szPasswd, "secret");
         return dev.setNetWorkCloudInfo(&st);
     },
     0, R"(PUT /OVRA/V1.0/Network/Cloud {"Enabled":-1,"Domain":"d.example"})"},
    {"EnableCloud", "{}", [](CVudAdaice &dev) { return dev.enableCloudState(1); }, 0,
     R"(PUT /OVRA/V1.0/Network/Cloud {"Enabled":1})"},
    {"TriggerDistribution", R"({"Whatever":1})", [](CVudAdaice &dev) { return dev.triggerCloudDistribute(); }, 0,
     "PUT /OVRA/V1.0/Network/Cloud/Distribution/Trigger"},
    {"ConvenientAccess", R"({"Enabled":1})",
     [](CVudAdaice &dev) {
         uint32_t udw = 5;
         uint32_t udwRet = dev.getConvenientAccsStatus(&udw);
         EXPECT_EQ(udw, 1u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/Cloud/ConvenientAccess/Status"},
    {"SetConvenientAccess", "{}", [](CVudAdaice &dev) { return dev.setConvenientAccsStatus(0); }, 0,
     R"(PUT /OVRA/V1.0/Network/Cloud/ConvenientAccess/Status {"Enabled":0})"},
    {"UnregisterCloud", "{}", [](CVudAdaice &dev) { return dev.unregistrationCloud("bob"); }, 0,
     R"(PUT /OVRA/V1.0/Network/Cloud/Unregistration {"UserName":"bob"})"},

    // ---- WiFi, diagnosis
    {"SnifferBoundedByTheRecord", R"({"Nums":200,"SnifferResults":[)" + repeat(200, station) + "]}",
     [](CVudAdaice &dev) {
         auto p = marked<MACListInfo>();
         uint32_t udwRet = dev.getWifiSnifferMacInfo(0, p.get());
         EXPECT_EQ(p->dwNums, 128);
         EXPECT_EQ(std::strlen(p->astSnifferMAC[127].szMAC), 63u);
         EXPECT_EQ(p->astSnifferMAC[127].uwMaxSig, 127u);  // the low 16 bits
         EXPECT_STREQ(p->astSnifferMAC[127].szMaxSigTime, "t127");
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/WiFiSniffer"},
    {"SnifferStopsAtAnItemThatIsNoEntry", R"({"Nums":4,"SnifferResults":[)" + station(0) + "," + station(1) + ",3," +
                                              station(3) + "]}",
     [](CVudAdaice &dev) {
         auto p = marked<MACListInfo>();
         uint32_t udwRet = dev.getWifiSnifferMacInfo(0, p.get());
         EXPECT_EQ(p->dwNums, 2);
         EXPECT_EQ(p->astSnifferMAC[2].uwMaxSig, 0xEEEEu);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/WiFiSniffer"},
    {"SnifferFewerThanCounted", R"({"Nums":1,"SnifferResults":[)" + repeat(3, station) + "]}",
     [](CVudAdaice &dev) {
         auto p = marked<MACListInfo>();
         uint32_t udwRet = dev.getWifiSnifferMacInfo(0, p.get());
         EXPECT_EQ(p->dwNums, 1);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/WiFiSniffer"},
    {"SnifferWithoutResults", R"({"Nums":2})",
     [](CVudAdaice &dev) {
         MACListInfo st{};
         return dev.getWifiSnifferMacInfo(0, &st);
     },
     kErrUnspecified, "GET /OVRA/V1.0/Network/WiFiSniffer"},
    {"LinkStatusWithoutSSID", R"({"Address":"192.168.1.9","Netmask":5,"Gateway":"192.168.1.1","SignalOnPCT":80})",
     [](CVudAdaice &dev) {
         auto p = marked<WiFiLinkStatusInfo>();
         uint32_t udwRet = dev.getWiFiLinkStatus(p.get());
         EXPECT_STREQ(p->szSSID, "");     // empty, not as it was
         EXPECT_STREQ(p->szNetmask, "");  // not a text
         EXPECT_STREQ(p->szAddress, "192.168.1.9");
         EXPECT_EQ(p->udwConnected, kMarkWord);
         EXPECT_EQ(p->udwSignalOnPCT, 80u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/NetWork/WiFi/LinkStatus"},
    {"NetworkDiagnosis", "{}",
     [](CVudAdaice &dev) {
         NetworkDiag st{};
         st.udwSize = 10;
         st.udwNum = 2;
         st.udwDuration = 60;
         std::strcpy(st.szUrl, "ftp://10.0.0.2/cap");
         return dev.setNetworkDiagnosis(&st);
     },
     0,
     R"(PUT /OVRA/V1.0/System/NetworkTomography {"Size":10,"Num":2,"Duration":60,"Url":"ftp://10.0.0.2/cap"})"},

    // ---- VPN
    {"VPNInfo",
     R"({"Enabled":1,"CompatibilityMode":255,"AuthEnabled":1,"Interface":2,"LoginName":"vpn","PIN":"secret",)"
     R"("AddressType":0,"Address":"vpn.example","Port":1194,"QVNSuccessd":1,"QVNShareIPAddr":"10.8.0.1",)"
     R"("QVNShareMask":"255.255.255.0","QVNShareWayAddr":"10.8.0.254"})",
     [](CVudAdaice &dev) {
         auto p = marked<VPNClientInfo>();
         uint32_t udwRet = dev.getVPNClientInfo(255, p.get());
         EXPECT_EQ(p->udwEnabled, 1u);
         EXPECT_EQ(p->udwEncryptEnabled, kMarkWord);
         EXPECT_STREQ(p->szLoginName, "vpn");
         EXPECT_EQ(static_cast<uint8_t>(p->szPIN[0]), kMark);  // never copied out of a reply
         EXPECT_EQ(p->udwPort, 1194u);
         EXPECT_STREQ(p->szQVNShareWayAddr, "10.8.0.254");
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/NetWork/VPN/ClientInfo?CompatibilityMode=255"},

    // ---- CDN
    {"CDNServer", R"({"State":1,"SurplusFlux":1.5,"ServerDomain":"cdn.example"})",
     [](CVudAdaice &dev) {
         CDNSrvInfo st{};
         uint32_t udwRet = dev.getCDNSrvInfo(&st);
         EXPECT_EQ(st.udwState, 1u);
         EXPECT_FLOAT_EQ(st.fSurplusFlux, 1.5f);
         EXPECT_STREQ(st.szServerDomain, "cdn.example");
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/CDN/ServerInfo"},
    {"CDNRule", R"({"Enabled":1,"ProtocolType":2})",
     [](CVudAdaice &dev) {
         CDNRule st{};
         uint32_t udwRet = dev.getCDNRule(&st);
         EXPECT_EQ(st.udwEnabled, 1u);
         EXPECT_EQ(st.udwProtocolType, 2u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/CDN/Rule"},

    // ---- SNMP
    {"SNMPInfo",
     R"({"Enabled":-1,"Type":3,"SNMPv2":{"ROCommunity":"public"},)"
     R"("SNMPv3":{"UserName":"ops","AuthMode":"SHA","PrivMode":"AES","AuthKey":"a","PrivKey":"p"}})",
     [](CVudAdaice &dev) {
         auto p = marked<SNMPInfo>();
         uint32_t udwRet = dev.getSNMPInfo(p.get());
         EXPECT_EQ(p->dwEnabled, -1);
         EXPECT_EQ(p->udwType, 3u);
         EXPECT_STREQ(p->szROCommunity, "public");
         EXPECT_STREQ(p->szUserName, "ops");
         EXPECT_STREQ(p->szPrivMode, "AES");
         EXPECT_EQ(static_cast<uint8_t>(p->szAuthKey[0]), kMark);
         EXPECT_EQ(static_cast<uint8_t>(p->szPrivKey[0]), kMark);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/SNMP"},
    {"SNMPWithoutVersions", R"({"Enabled":1})",
     [](CVudAdaice &dev) {
         auto p = marked<SNMPInfo>();
         uint32_t udwRet = dev.getSNMPInfo(p.get());
         EXPECT_EQ(p->udwType, kMarkWord);
         EXPECT_EQ(static_cast<uint8_t>(p->szUserName[0]), kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Network/SNMP"},

    // ---- null arguments never reach the device
    {"NullCloudInfo", "{}", [](CVudAdaice &dev) { return dev.getNetWorkCloudInfo(nullptr); }, 102, ""},
    {"NullUserName", "{}", [](CVudAdaice &dev) { return dev.unregistrationCloud(nullptr); }, 102, ""},
    {"NullSniffer", "{}", [](CVudAdaice &dev) { return dev.getWifiSnifferMacInfo(0, nullptr); }, 102, ""},
    {"NullDiagnosis", "{}", [](CVudAdaice &dev) { return dev.setNetworkDiagnosis(nullptr); }, 102, ""},
    {"NullVPN", "{}", [](CVudAdaice &dev) { return dev.setVPNClientInfo(nullptr); }, 102, ""},
    {"NullCDNList", "{}", [](CVudAdaice &dev) { return dev.getCDNChlList(nullptr); }, 102, ""},
    {"NullSNMP", "{}", [](CVudAdaice &dev) { return dev.setSNMPInfo(nullptr); }, 102, ""},
};

class NetworkServicesGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

class NetworkServices : public korval_test::ExportedDeviceTest {
protected:
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }

    // The session holds the device's own key, as a login leaves it.
    void holdDeviceKey()
    {
        DevLoginInfo st;
        dev().getLoginInfo(st);
        st.m_strRSAPublicKeyE = device->rsaExponentHex();
        st.m_strRSAPublicKeyN = device->rsaModulusHex();
        st.m_enAuthMode = 2;
        dev().setLoginInfo(st);
    }

    void answerKeyRequest()
    {
        answer("GET", "/OVRA/V1.1/System/Security/RSA",
               devsim::Reply::envelope(0, R"({"RSAPublicKeyE":")" + device->rsaExponentHex() +
                                              R"(","RSAPublicKeyN":")" + device->rsaModulusHex() + "\"}"));
    }

    // The bodies of the accepted requests of one method and path.
    std::vector<std::string> bodies(const std::string &strMethod, const std::string &strPath)
    {
        std::vector<std::string> out;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated && r.method == strMethod && r.path == strPath) {
                out.push_back(r.body);
            }
        }
        return out;
    }

    std::string text(const std::string &strBody, std::initializer_list<const char *> keys)
    {
        cJSON *pRoot = cJSON_Parse(strBody.c_str());
        const cJSON *p = pRoot;
        for (const char *pszKey : keys) {
            p = cJSON_GetObjectItem(p, pszKey);
        }
        std::string out = cJSON_IsString(p) ? p->valuestring : "<none>";
        cJSON_Delete(pRoot);
        return out;
    }

    std::string plain(const std::string &strCipher)
    {
        std::string strPlain;
        return device->decrypt(strCipher, &strPlain) ? strPlain : "<not decrypted>";
    }
};

}  // namespace

TEST_P(NetworkServicesGolden, RequestRecordAndResult)
{
    const Golden &g = GetParam();
    reply(g.replyData);
    CVudAdaice &dev = *static_cast<CNetOVRA *>(lpUserID);
    EXPECT_EQ(g.call(dev), g.result);
    EXPECT_EQ(sent(), g.request);
}

INSTANTIATE_TEST_SUITE_P(Requests, NetworkServicesGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

TEST_F(NetworkServices, CDNChannelList)
{
    const struct {
        const char *name;
        std::string data;
        uint32_t result;
        size_t channels;
    } kCases[] = {
        {"count below the list", R"({"Num":3,"CDNChannelInfoList":[)" + repeat(5, cdnChannel) + "]}", 0, 3},
        {"count above the list", R"({"Num":5,"CDNChannelInfoList":[)" + repeat(3, cdnChannel) + "]}", 0, 3},
        {"item that is no entry", R"({"Num":3,"CDNChannelInfoList":[)" + cdnChannel(0) + R"(,"x",)" + cdnChannel(2) + "]}",
         0, 2},
        {"no channels", R"({"Num":0,"CDNChannelInfoList":[)" + cdnChannel(0) + "]}", 11, 0},
        {"no count", R"({"CDNChannelInfoList":[]})", 11, 0},
        {"no list", R"({"Num":2})", 204, 0},
    };
    for (const auto &c : kCases) {
        reply(c.data);
        CCDNChlQryList list;
        EXPECT_EQ(dev().getCDNChlList(&list), c.result) << c.name;
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Network/CDN/ChannelInfos") << c.name;
        EXPECT_EQ(list.size(), c.channels) << c.name;
    }

    reply(R"({"Num":1,"CDNChannelInfoList":[{"ID":4,"StreamType":2,"StreamURL":")" + std::string(300, 'u') + "\"}]}");
    CCDNChlQryList list;
    ASSERT_EQ(dev().getCDNChlList(&list), 0u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().udwID, 4u);
    EXPECT_EQ(list.front().udwStreamType, 2u);
    EXPECT_EQ(std::strlen(list.front().szStreamURL), 259u);
}

// The VPN password travels encrypted with the device's key beside the key
// texts used; an empty one as the empty text, still with the key.
TEST_F(NetworkServices, VPNPasswordEncrypted)
{
    holdDeviceKey();
    VPNClientInfo st{};
    st.udwEnabled = 1;
    st.udwCompatibilityMode = 2;
    std::strcpy(st.szLoginName, "vpn");
    std::strcpy(st.szPIN, "s3cret");
    std::strcpy(st.szAddress, "vpn.example");
    st.udwPort = 1194;
    ASSERT_EQ(dev().setVPNClientInfo(&st), 0u);
    std::vector<std::string> sentBodies = bodies("PUT", kVPNPath);
    ASSERT_EQ(sentBodies.size(), 1u);
    EXPECT_EQ(plain(text(sentBodies[0], {"PIN"})), "s3cret");
    EXPECT_EQ(sentBodies[0].find("s3cret"), std::string::npos);
    EXPECT_EQ(text(sentBodies[0], {"RSAPublicKey", "RSAPublicKeyN"}), device->rsaModulusHex());
    // Keys in send order, the key object after the PIN.
    const std::string strCompact = korval_test::compactJson(sentBodies[0]);
    EXPECT_EQ(strCompact.rfind(R"({"Enabled":1,"CompatibilityMode":2,"AuthEnabled":0,"EncryptEnabled":0,"Interface":0,)"
                               R"("LoginName":"vpn","PIN":")",
                               0),
              0u)
        << strCompact;
    EXPECT_NE(strCompact.find(R"(},"AddressType":0,"Address":"vpn.example","Port":1194,"QVNSuccessd":0,)"
                              R"("QVNShareIPAddr":"","QVNShareMask":"","QVNShareWayAddr":""})"),
              std::string::npos)
        << strCompact;

    server.clearRequests();
    st.szPIN[0] = '\0';
    ASSERT_EQ(dev().setVPNClientInfo(&st), 0u);
    sentBodies = bodies("PUT", kVPNPath);
    ASSERT_EQ(sentBodies.size(), 1u);
    EXPECT_EQ(text(sentBodies[0], {"PIN"}), "");
    EXPECT_EQ(text(sentBodies[0], {"RSAPublicKey", "RSAPublicKeyE"}), device->rsaExponentHex());
}

// Without a key that encrypts, nothing goes out and the call fails.
TEST_F(NetworkServices, PasswordThatCannotBeEncryptedFailsTheCall)
{
    VPNClientInfo stVPN{};
    std::strcpy(stVPN.szPIN, "s3cret");
    EXPECT_EQ(dev().setVPNClientInfo(&stVPN), kEncryptFail);
    SNMPInfo stSNMP{};
    std::strcpy(stSNMP.szPrivKey, "k");
    EXPECT_EQ(dev().setSNMPInfo(&stSNMP), kEncryptFail);
    EXPECT_EQ(sent(), "");
}

// A device whose key changed (60068) gets the request once more with the
// fresh key; a second 60068 is the answer.
TEST_F(NetworkServices, VPNRetriedOnceWithAFreshKey)
{
    holdDeviceKey();
    DevLoginInfo stStale;
    dev().getLoginInfo(stStale);
    std::string strOtherN = stStale.m_strRSAPublicKeyN;
    strOtherN[strOtherN.size() - 1] = strOtherN.back() == 'F' ? 'D' : 'F';  // another modulus, still encrypts
    stStale.m_strRSAPublicKeyN = strOtherN;
    dev().setLoginInfo(stStale);

    answerKeyRequest();
    server.route("PUT", kVPNPath, devsim::Reply::envelope(60068));
    server.route("PUT", kVPNPath, devsim::Reply::envelope(0));
    VPNClientInfo st{};
    std::strcpy(st.szPIN, "s3cret");
    ASSERT_EQ(dev().setVPNClientInfo(&st), 0u);
    std::vector<std::string> sentBodies = bodies("PUT", kVPNPath);
    ASSERT_EQ(sentBodies.size(), 2u);
    EXPECT_EQ(text(sentBodies[0], {"RSAPublicKey", "RSAPublicKeyN"}), strOtherN);
    EXPECT_EQ(text(sentBodies[1], {"RSAPublicKey", "RSAPublicKeyN"}), device->rsaModulusHex());
    EXPECT_EQ(plain(text(sentBodies[1], {"PIN"})), "s3cret");
    EXPECT_EQ(bodies("GET", "/OVRA/V1.1/System/Security/RSA").size(), 1u);

    reply("{}", 60068);
    answerKeyRequest();
    EXPECT_EQ(dev().setVPNClientInfo(&st), 60068u);
    EXPECT_EQ(bodies("PUT", kVPNPath).size(), 2u);
    EXPECT_EQ(bodies("GET", "/OVRA/V1.1/System/Security/RSA").size(), 1u);
}

TEST_F(NetworkServices, SNMPKeysEncryptedAndNoRetry)
{
    holdDeviceKey();
    SNMPInfo st{};
    st.dwEnabled = 1;
    st.udwType = 3;
    std::strcpy(st.szROCommunity, "public");
    std::strcpy(st.szUserName, "ops");
    std::strcpy(st.szAuthMode, "SHA");
    std::strcpy(st.szAuthKey, "auth-key");
    std::strcpy(st.szPrivMode, "AES");
    ASSERT_EQ(dev().setSNMPInfo(&st), 0u);
    std::vector<std::string> sentBodies = bodies("PUT", "/OVRA/V1.0/Network/SNMP");
    ASSERT_EQ(sentBodies.size(), 1u);
    EXPECT_EQ(plain(text(sentBodies[0], {"SNMPv3", "AuthKey"})), "auth-key");
    EXPECT_EQ(text(sentBodies[0], {"SNMPv3", "PrivKey"}), "");
    EXPECT_EQ(text(sentBodies[0], {"SNMPv3", "RSAPublicKey", "RSAPublicKeyN"}), device->rsaModulusHex());
    const std::string strCompact = korval_test::compactJson(sentBodies[0]);
    EXPECT_EQ(strCompact.rfind(R"({"Enabled":1,"Type":3,"SNMPv2":{"ROCommunity":"public"},)"
                               R"("SNMPv3":{"UserName":"ops","AuthMode":"SHA","PrivMode":"AES","AuthKey":")",
                               0),
              0u)
        << strCompact;
    EXPECT_NE(strCompact.find(R"("PrivKey":"","RSAPublicKey":{"RSAPublicKeyE":")"), std::string::npos);

    reply("{}", 60068);
    answerKeyRequest();
    EXPECT_EQ(dev().setSNMPInfo(&st), 60068u);
    EXPECT_EQ(bodies("PUT", "/OVRA/V1.0/Network/SNMP").size(), 1u);
    EXPECT_TRUE(bodies("GET", "/OVRA/V1.1/System/Security/RSA").empty());
}
