// Devices reached through the cloud, through the exports: the login with
// the device's dynamic password over each road to a simulated Ovra device,
// what the session reports of its road, the remote web address, and a
// platform's version read over a cloud connection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"
#include "support/temp_dir.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::cloudDevice;

namespace {

LPVOID account() { return reinterpret_cast<LPVOID>(korval_test::kCloudHandle); }

CloudInfo cloudInfo(const std::string &strDevName, UINT32 udwConnectMode, const std::string &strPassword = "")
{
    CloudInfo stCloud;
    std::memset(&stCloud, 0, sizeof(stCloud));
    std::strncpy(stCloud.szDevUserName, strDevName.c_str(), sizeof(stCloud.szDevUserName) - 1);
    std::strncpy(stCloud.szDevPassword, strPassword.c_str(), sizeof(stCloud.szDevPassword) - 1);
    stCloud.udwConnectMode = udwConnectMode;
    stCloud.udwDevType = 1;
    return stCloud;
}

// The text of a percent-encoded query value.
std::string percentDecoded(const std::string &strValue)
{
    std::string strOut;
    for (size_t i = 0; i < strValue.size(); ++i) {
        if (strValue[i] == '%' && i + 2 < strValue.size()) {
            strOut += static_cast<char>(std::stoi(strValue.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            strOut += strValue[i];
        }
    }
    return strOut;
}

// One value of the query of a URL.
std::string queryValueOf(const std::string &strUrl, const std::string &strName)
{
    const std::string strKey = (strUrl.find("?" + strName + "=") != std::string::npos ? "?" : "&") + strName + "=";
    const size_t pos = strUrl.find(strKey);
    if (pos == std::string::npos) {
        return "<none>";
    }
    const size_t begin = pos + strKey.size();
    const size_t end = strUrl.find('&', begin);
    return strUrl.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

class CloudDeviceTest : public CloudLoginTest {
protected:
    void SetUp() override
    {
        CloudLoginTest::SetUp();
        ASSERT_TRUE(m_server.start());
    }
    void TearDown() override
    {
        CloudLoginTest::TearDown();
        m_server.stop();
    }

    uint16_t port() const { return m_server.port(); }

    // A device of the account that takes only its dynamic password.
    CloudScriptDevice dynamicDevice(const std::string &strName)
    {
        CloudScriptDevice dev = cloudDevice(strName, port());
        std::strcpy(dev.stNat.szDynPwdType, "A");
        std::strcpy(dev.stNat.szDynPwdKey, "k3y");
        dev.stNat.udwSdkPort = 8000;
        dev.stNat.udwLivePort = 8001;
        std::strcpy(dev.stNat.szKey, "web&key=1/2");
        char szDynamic[64] = {};
        EXPECT_EQ(CCommonFunc::CalcDynamicPasswd("A", "k3y", dev.stNat.szServerTime, dev.stNat.szSerialNum, szDynamic),
                  0u);
        m_strDynamic = szDynamic;
        m_device.setCredentials("admin", m_strDynamic);
        return dev;
    }

    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
    std::string m_strDynamic;
};

TEST_F(CloudDeviceTest, LoginOverEachRoadAndWhatTheSessionReports)
{
    const struct {
        const char *pszRoad;
        UINT32 udwConnectMode;
        bool bSameNetwork;   // the cloud gives the device our own public address
        UINT32 udwReported;  // by KORVAL_GetCloudDevConnMode
        uint32_t udwConnects;
        uint32_t udwHeldModes;  // network modes whose road opens only once the login returned
    } roads[] = {
        {"local network", 0, true, 0, 0, 0},
        {"local network first (race mode)", 1, true, 0, 0, 0},
        {"P2P mode 5", 2, false, 1, 1, 0},
        {"P2P mode 4", 3, false, 2, 1, 0},
        {"relay", 0, false, 255, 1, 0},
        {"race: mode 5 starts first", 1, false, 1, 1, 1u << 4},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.pszRoad);
        m_script.vecAccounts[0].vecDevices.clear();
        CloudScriptDevice dev = dynamicDevice("cam");
        if (r.bSameNetwork) {
            std::strcpy(dev.stNat.szPublicIP, m_script.strOwnPublicIP.c_str());
        }
        dev.udwHeldModes = r.udwHeldModes;
        addDevice(dev);
        install();
        const CloudInfo stCloud = cloudInfo("cam", r.udwConnectMode);
        LPVOID lpUserID = KORVAL_LoginCloudDevice_V30(account(), &stCloud);
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();

        UINT32 udwMode = 77;
        ASSERT_EQ(KORVAL_GetCloudDevConnMode(lpUserID, &udwMode), TRUE);
        EXPECT_EQ(udwMode, r.udwReported);
        CloudDevNatInfo stNat;
        std::memset(&stNat, 0xA5, sizeof(stNat));
        ASSERT_EQ(KORVAL_GetCloudDevLoginInfo(lpUserID, &stNat), TRUE);
        EXPECT_STREQ(stNat.szUserName, "admin");
        EXPECT_STREQ(stNat.szIPAddr, "127.0.0.1");
        EXPECT_EQ(stNat.udwPort, port());
        char szUrl[64] = {};
        ASSERT_EQ(KORVAL_GetCloudDevUrl(lpUserID, sizeof(szUrl), szUrl), TRUE);
        EXPECT_EQ(std::string(szUrl), "HTTP://127.0.0.1:" + std::to_string(port()));

        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
        ASSERT_NE(pDevice, nullptr);
        DevLoginInfo stLogin;
        pDevice->getLoginInfo(stLogin);
        EXPECT_EQ(stLogin.m_strPassword, m_strDynamic);
        EXPECT_EQ(pDevice->getCloudDevFlag(), korval_test::kCloudHandle);
        s_pSingleObj->releaseRef(pDevice);
        EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, r.udwConnects);
        EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
        if (r.udwHeldModes != 0) {
            // The road held open at last: the losing worker's late session
            // is closed before the next road is tried.
            SKYRELAY_OpenHeldConnectsForTesting();
            EXPECT_TRUE(korval_test::eventually([&] {
                const CloudJournal journal = SKYRELAY_JournalForTesting();
                return journal.udwConnects == r.udwConnects + 1 && journal.udwOpenConnections == 0;
            }));
        }
    }
}

TEST_F(CloudDeviceTest, TwoLoginsGiveTwoSessions)
{
    addDevice(dynamicDevice("cam"));
    install();
    const CloudInfo stCloud = cloudInfo("cam", 2);
    LPVOID lpFirst = KORVAL_LoginCloudDevice_V30(account(), &stCloud);
    LPVOID lpSecond = KORVAL_LoginCloudDevice_V30(account(), &stCloud);
    ASSERT_NE(lpFirst, nullptr);
    ASSERT_NE(lpSecond, nullptr);
    EXPECT_NE(lpFirst, lpSecond);
    EXPECT_EQ(m_device.sessions(), 2u);
}

TEST_F(CloudDeviceTest, FailedLoginStores111AndLogsTheReason)
{
    korval_test::TempDir dir;
    korval_test::logInto(dir);
    const struct {
        const char *pszCase;
        bool bKeyGiven;         // the cloud gives the dynamic password's key
        bool bDeviceTakesIt;    // the device takes the dynamic password
        const char *pszReason;  // the login manager's code in the log line
    } cases[] = {
        {"no key for the dynamic password", false, true, "retcode : -1"},
        {"the device refuses the login", true, false, "retcode : 11201"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        m_script.vecAccounts[0].vecDevices.clear();
        CloudScriptDevice dev = dynamicDevice("cam");
        if (!c.bKeyGiven) {
            std::memset(dev.stNat.szDynPwdKey, 0, sizeof(dev.stNat.szDynPwdKey));
        }
        if (!c.bDeviceTakesIt) {
            m_device.setCredentials("admin", "another password");
        }
        addDevice(dev);
        install();
        s_pSingleObj->setLastError(0);
        const CloudInfo stCloud = cloudInfo("cam", 2);
        EXPECT_EQ(KORVAL_LoginCloudDevice_V30(account(), &stCloud), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_UPLOAD_TOO_LARGE);
        const std::string strLog = korval_test::readFile(dir.file("test.log"));
        EXPECT_NE(strLog.find("login cloud device failed, , user id : 0x5100, Device user name : cam, " +
                              std::string(c.pszReason)),
                  std::string::npos)
            << strLog;
        EXPECT_EQ(SKYRELAY_JournalForTesting().udwOpenConnections, 0u);
        EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
    }
    EXPECT_EQ(korval_test::readFile(dir.file("test.log")).find(m_strDynamic), std::string::npos);
    LOG_ResetForTesting();

    EXPECT_EQ(KORVAL_LoginCloudDevice_V30(nullptr, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_LoginCloudDevice_V30(account(), nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

// A user name the cloud gives for the device is refused as a caller's is
// where it holds a control character: the device is neither connected to
// nor asked, on any road, and no line of the name reaches it.
TEST_F(CloudDeviceTest, ACloudUserNameWithAControlCharacterIsRefusedBeforeTheDeviceIsAsked)
{
    CloudScriptDevice dev = dynamicDevice("cam");
    snprintf(dev.stNat.szUserName, sizeof(dev.stNat.szUserName), "%s", "admin\r\nX-Injected: 1");
    addDevice(dev);
    install();
    for (UINT32 udwConnectMode : {0u, 1u, 2u}) {
        SCOPED_TRACE("connect mode " + std::to_string(udwConnectMode));
        CloudInfo stCloud;
        LoginInfoV2 stInfo = cloudRecord(3, stCloud, "cam", "", udwConnectMode);
        EXPECT_EQ(KORVAL_LoginV2(&stInfo), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        stCloud = cloudInfo("cam", udwConnectMode);
        EXPECT_EQ(KORVAL_LoginCloudDevice_V30(account(), &stCloud), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_UPLOAD_TOO_LARGE);
    }
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(SKYRELAY_JournalForTesting().udwConnects, 0u);
    EXPECT_EQ(s_pSingleObj->getLoginMgrCount(), 0u);
}

TEST_F(CloudDeviceTest, RemoteWebAddressCarriesTheConnectionEncoded)
{
    korval_test::TempDir dir;
    korval_test::logInto(dir);
    addDevice(dynamicDevice("cam"));
    install();
    const CloudInfo stCloud = cloudInfo("cam", 2);
    ASSERT_NE(KORVAL_LoginCloudDevice_V30(account(), &stCloud), nullptr);

    char szUrl[512] = {};
    INT32 dwLen = sizeof(szUrl);
    ASSERT_EQ(KORVAL_GetCloudDevRemoteUrl(account(), "cam", &dwLen, szUrl), TRUE);
    const std::string strUrl = szUrl;
    EXPECT_EQ(dwLen, static_cast<INT32>(strUrl.size() + 1));
    const std::string strPrefix = "http://localhost:" + std::to_string(port()) + "/?user=admin&Key=";
    EXPECT_EQ(strUrl.substr(0, strPrefix.size()), strPrefix);
    // Values are percent-encoded: the key's "&" and "=" do not make new parameters.
    EXPECT_EQ(queryValueOf(strUrl, "Key"), "web%26key%3D1/2");
    const std::string strKey2 = percentDecoded(queryValueOf(strUrl, "Key2"));
    uint8_t abJson[256] = {};
    const uint32_t udwJson = CCommonFunc::Base64Decode(strKey2.c_str(), sizeof(abJson) - 1, abJson);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(abJson), udwJson),
              "{\"http\":\"" + std::to_string(port()) +
                  "\",\"ip\":\"127.0.0.1\",\"live\":\"8001\",\"rtsp\":\"554\",\"sdk\":\"8000\"}");

    // Room for the address without its terminator is too little.
    const INT32 dwNeeded = static_cast<INT32>(strUrl.size() + 1);
    const struct {
        INT32 dwGiven;
        BOOL bOk;
    } sizes[] = {{dwNeeded - 1, FALSE}, {dwNeeded, TRUE}, {0, FALSE}, {-5, FALSE}};
    for (const auto &s : sizes) {
        std::memset(szUrl, 'x', sizeof(szUrl));
        dwLen = s.dwGiven;
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_GetCloudDevRemoteUrl(account(), "cam", &dwLen, szUrl), s.bOk) << "given " << s.dwGiven;
        EXPECT_EQ(dwLen, dwNeeded);
        if (s.bOk) {
            EXPECT_EQ(std::string(szUrl), strUrl);
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), kErrBufferTooSmall);
            EXPECT_EQ(szUrl[0], 'x');
        }
    }
    // The address and its key are secrets of the device's web page.
    const std::string strLog = korval_test::readFile(dir.file("test.log"));
    EXPECT_EQ(strLog.find("web&key"), std::string::npos);
    EXPECT_EQ(strLog.find(queryValueOf(strUrl, "Key2")), std::string::npos);
    LOG_ResetForTesting();
}

TEST_F(CloudDeviceTest, RemoteWebAddressNeedsALoginUnderThatHandle)
{
    addDevice(dynamicDevice("cam"));
    install();
    char szUrl[512] = {};
    INT32 dwLen = sizeof(szUrl);
    // Nothing logged in through this handle yet.
    EXPECT_EQ(KORVAL_GetCloudDevRemoteUrl(account(), "cam", &dwLen, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);

    const CloudInfo stCloud = cloudInfo("cam", 2);
    ASSERT_NE(KORVAL_LoginCloudDevice_V30(account(), &stCloud), nullptr);
    EXPECT_EQ(KORVAL_GetCloudDevRemoteUrl(reinterpret_cast<LPVOID>(0x6000), "cam", &dwLen, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(KORVAL_GetCloudDevRemoteUrl(account(), "ca", &dwLen, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);

    // The cloud no longer knows the device: its code.
    m_script.vecAccounts[0].vecDevices.clear();
    m_script.vecAccounts[0].udwNotFoundError = 22;
    install();
    dwLen = sizeof(szUrl);
    EXPECT_EQ(KORVAL_GetCloudDevRemoteUrl(account(), "cam", &dwLen, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    EXPECT_EQ(dwLen, static_cast<INT32>(sizeof(szUrl)));

    EXPECT_EQ(KORVAL_GetCloudDevRemoteUrl(account(), "cam", nullptr, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(CloudDeviceTest, SessionsNotOpenedThroughTheCloud)
{
    m_device.setCredentials("admin", "pw");
    DeviceLoginRecord stLogin;
    std::memset(&stLogin, 0, sizeof(stLogin));
    std::strcpy(stLogin.szDevIP, "127.0.0.1");
    stLogin.udwDevPort = port();
    std::strcpy(stLogin.szUserName, "admin");
    std::strcpy(stLogin.szPassword, "pw");
    stLogin.udwProtocol = 1;
    LoginLockInfo stLock{};
    LPVOID lpDirect = KORVAL_Login_V30(&stLogin, &stLock);
    ASSERT_NE(lpDirect, nullptr) << KORVAL_GetLastError();
    UINT32 udwMode = 0;
    ASSERT_EQ(KORVAL_GetCloudDevConnMode(lpDirect, &udwMode), TRUE);
    EXPECT_EQ(udwMode, 255u);

    // The device URL is cut to the buffer; a buffer of no size is refused.
    char szUrl[64];
    std::memset(szUrl, 'x', sizeof(szUrl));
    ASSERT_EQ(KORVAL_GetCloudDevUrl(lpDirect, 10, szUrl), TRUE);
    EXPECT_STREQ(szUrl, "HTTP://12");
    EXPECT_EQ(szUrl[10], 'x');
    std::memset(szUrl, 'x', sizeof(szUrl));
    EXPECT_EQ(KORVAL_GetCloudDevUrl(lpDirect, 0, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(szUrl[0], 'x');

    // An ONVIF session has no device URL, but reports its login record.
    CVudAdaice *pOnvif = CVudAdaice::CreateDevice(kProtocolOnvif, 0);
    ASSERT_NE(pOnvif, nullptr);
    s_pSingleObj->addDevice(pOnvif);
    EXPECT_EQ(KORVAL_GetCloudDevUrl(pOnvif, sizeof(szUrl), szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    CloudDevNatInfo stNat;
    EXPECT_EQ(KORVAL_GetCloudDevLoginInfo(pOnvif, &stNat), TRUE);
    EXPECT_STREQ(stNat.szIPAddr, "");

    const struct {
        const char *pszCall;
        BOOL bRet;
    } unknown[] = {
        {"GetCloudDevConnMode", KORVAL_GetCloudDevConnMode(account(), &udwMode)},
        {"GetCloudDevLoginInfo", KORVAL_GetCloudDevLoginInfo(account(), &stNat)},
        {"GetCloudDevUrl", KORVAL_GetCloudDevUrl(account(), sizeof(szUrl), szUrl)},
    };
    for (const auto &u : unknown) {
        EXPECT_EQ(u.bRet, FALSE) << u.pszCall;
    }
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(CloudDeviceTest, VersionThroughTheFirstReachableConnection)
{
    m_server.route("GET", "/OVRA/V1.0/System/VersionInfo",
                   devsim::Reply::envelope(0, "{\"DefaultLang\":2,\"Num\":1,\"LangList\":[9],\"RegionType\":5,"
                                              "\"GateClientVersion\":\"G-1.0\"}"));
    // Mode 1 opens a connection that names no address to reach, mode 2 one to the platform.
    CloudScriptDevice dev = cloudDevice("vms", port());
    dev.udwConnectModes = (1u << 1) | (1u << 2) | (1u << 3);
    dev.udwNoAddressModes = 1u << 1;
    addDevice(dev);
    install();

    const CloudInfo stCloud = cloudInfo("vms", 0);
    VMSVersionInfo stVersion{};
    ASSERT_EQ(KORVAL_GetVMSVersionInfoByCloud(account(), &stCloud, &stVersion), TRUE) << KORVAL_GetLastError();
    EXPECT_EQ(stVersion.udwDefaultLang, 2u);
    EXPECT_EQ(stVersion.audwLangList[0], 9u);
    EXPECT_EQ(stVersion.udwRegionType, 5u);
    EXPECT_STREQ(stVersion.szGateClientVersion, "G-1.0");
    devsim::Request stRequest;
    ASSERT_TRUE(m_server.lastRequest("/OVRA/V1.0/System/VersionInfo", &stRequest));
    EXPECT_FALSE(stRequest.hasHeader("Authorization"));
    CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwConnects, 2u);  // mode 3 was not needed
    EXPECT_EQ(journal.udwOpenConnections, 0u);

    // No mode reaches it: FALSE, the last error as it was, nothing left open.
    m_script.vecAccounts[0].vecDevices[0].udwNoAddressModes = (1u << 1) | (1u << 2) | (1u << 3);
    install();
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(KORVAL_GetVMSVersionInfoByCloud(account(), &stCloud, &stVersion), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
    journal = SKYRELAY_JournalForTesting();
    EXPECT_EQ(journal.udwConnects, 3u);
    EXPECT_EQ(journal.udwOpenConnections, 0u);

    // A device the cloud does not know: the cloud's code.
    const CloudInfo stUnknown = cloudInfo("nobody", 0);
    EXPECT_EQ(KORVAL_GetVMSVersionInfoByCloud(account(), &stUnknown, &stVersion), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
}

}  // namespace
