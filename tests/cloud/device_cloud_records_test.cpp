// Cloud recordings asked through a device's own cloud connection: a device
// logged in through the cloud to a simulated Ovra device, one logged in
// directly, and one not logged in at all; and the WiFi link status a device
// reports over Ovra.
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
#include "support/cloud_texts.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::handleText;

namespace {

constexpr SkyrelayHandle kAccount = korval_test::kCloudHandle;
LPVOID account() { return reinterpret_cast<LPVOID>(kAccount); }

FindVideoTimeCond condition(uint32_t udwChannel)
{
    FindVideoTimeCond st;
    std::memset(&st, 0x3C, sizeof(st));
    st.udwChannelID = udwChannel;
    st.dBeginTime = 100.0;
    st.dEndTime = 200.0;
    std::strcpy(st.szText, "caller text");
    return st;
}

class DeviceCloudRecords : public CloudLoginTest {
protected:
    void SetUp() override
    {
        CloudLoginTest::SetUp();
        korval_test::logInto(m_dir);
        ASSERT_TRUE(m_server.start());
        // A device of the account that takes only its dynamic password.
        CloudScriptDevice dev = korval_test::cloudDevice("cam", m_server.port());
        std::strcpy(dev.stNat.szDynPwdType, "A");
        std::strcpy(dev.stNat.szDynPwdKey, "k3y");
        char szDynamic[64] = {};
        ASSERT_EQ(CCommonFunc::CalcDynamicPasswd("A", "k3y", dev.stNat.szServerTime, dev.stNat.szSerialNum, szDynamic),
                  0u);
        m_device.setCredentials("admin", szDynamic);
        addDevice(dev);
        CloudScriptAccount &acc = m_script.vecAccounts[0];
        acc.dwRecordingResult = 1;
        acc.vecVideoTimes = {{1.0, 2.0}};
        VideoInfo stAnswer;
        std::memset(&stAnswer, 0x22, sizeof(stAnswer));
        stAnswer.dTime1 = 7.0;
        stAnswer.dTime2 = 8.0;
        stAnswer.dTime3 = 9.0;
        stAnswer.udwValue = 99;
        acc.strVideoInfo.assign(reinterpret_cast<const char *>(&stAnswer), sizeof(stAnswer));
        install();
        CloudInfo stCloud;
        std::memset(&stCloud, 0, sizeof(stCloud));
        std::strcpy(stCloud.szDevUserName, "cam");
        stCloud.udwConnectMode = 2;
        stCloud.udwDevType = 1;
        m_lpUserID = KORVAL_LoginCloudDevice_V30(account(), &stCloud);
        ASSERT_NE(m_lpUserID, nullptr) << KORVAL_GetLastError();
    }
    void TearDown() override
    {
        CloudLoginTest::TearDown();
        m_server.stop();
        LOG_ResetForTesting();
    }

    void setDeviceType(uint32_t udwType)
    {
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(m_lpUserID);
        ASSERT_NE(pDevice, nullptr);
        EXPECT_EQ(pDevice->setDeviceType(udwType), 0u);
        s_pSingleObj->releaseRef(pDevice);
    }
    bool logged(const std::string &strText) const
    {
        return korval_test::readFile(m_dir.file("test.log")).find(strText) != std::string::npos;
    }

    korval_test::TempDir m_dir;
    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
    LPVOID m_lpUserID = nullptr;
};

TEST_F(DeviceCloudRecords, DeviceAsksWithItsCloudHandleAndOnAChannelCopy)
{
    const struct {
        uint32_t udwDevType;
        uint32_t udwSent;  // the channel the cloud receives
    } cases[] = {{2, 0}, {4, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.udwDevType);
        setDeviceType(c.udwDevType);
        install();
        const FindVideoTimeCond stCond = condition(5);
        FindVideoTimeCond stCaller = stCond;
        LPVOID lpList = KORVAL_FindCloudVideoTimeList(m_lpUserID, &stCaller);
        ASSERT_NE(lpList, nullptr);
        EXPECT_EQ(std::memcmp(&stCaller, &stCond, sizeof(stCond)), 0) << "the caller's condition is not changed";
        VideoTimeBlock stBlock{};
        ASSERT_EQ(KORVAL_FindNextCloudVideoTime(lpList, &stBlock), TRUE);
        EXPECT_EQ(stBlock.dEndTime, 2.0);
        EXPECT_EQ(KORVAL_FindNextCloudVideoTime(lpList, &stBlock), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoTime);
        EXPECT_EQ(KORVAL_FindCloseCloudVideoTimeList(lpList), TRUE);

        VideoInfo stInfo;
        std::memset(&stInfo, 0xA5, sizeof(stInfo));
        ASSERT_EQ(KORVAL_GetCloudVideoM3u8Info(m_lpUserID, &stCaller, &stInfo), TRUE);
        EXPECT_EQ(stInfo.dTime1, 7.0);
        EXPECT_EQ(stInfo.dTime3, 9.0);
        EXPECT_EQ(stInfo.udwValue, 0xA5A5A5A5u) << "the plain form gives back the three times only";
        EXPECT_EQ(stCaller.udwChannelID, 5u);

        const CloudJournal journal = SKYRELAY_JournalForTesting();
        ASSERT_EQ(journal.vecRecordingRequests.size(), 2u);
        for (const CloudRecordingRequest &req : journal.vecRecordingRequests) {
            EXPECT_EQ(req.hCloud, kAccount);
            EXPECT_EQ(req.udwFirstWord, c.udwSent);
            EXPECT_EQ(req.strDevID, "SN-cam") << "the device's cloud ID, its serial number";
            // The whole condition travels, its text included.
            EXPECT_EQ(req.strCond.substr(24, 11), "caller text");
        }
    }
    EXPECT_TRUE(logged("Find cloud video time list success, user id : " + handleText(m_lpUserID)));
}

TEST_F(DeviceCloudRecords, FailuresStoreTheirOwnCodesAndReleaseTheDevice)
{
    m_script.vecAccounts[0].dwRecordingResult = 0;
    install();
    const FindVideoTimeCond stCond = condition(1);
    VideoInfo stInfo;
    std::memset(&stInfo, 0xA5, sizeof(stInfo));
    EXPECT_EQ(KORVAL_FindCloudVideoTimeList(m_lpUserID, &stCond), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoTime);
    EXPECT_TRUE(logged("Find cloud video time list fail, user id : " + handleText(m_lpUserID) +
                       ", CloudError : 8, LastError : 20038"));
    EXPECT_EQ(KORVAL_GetCloudVideoM3u8Info(m_lpUserID, &stCond, &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoM3u8);
    VideoInfo stMarked;
    std::memset(&stMarked, 0xA5, sizeof(stMarked));
    EXPECT_EQ(std::memcmp(&stInfo, &stMarked, sizeof(stInfo)), 0) << "untouched";
    EXPECT_TRUE(logged("Get cloud video m3u8 info fail, user id : " + handleText(m_lpUserID) +
                       ", CloudError : 8, LastError : 20039"));

    // Not a registered device: nothing is asked.
    LPVOID lpUnknown = reinterpret_cast<LPVOID>(0x7777);
    EXPECT_EQ(KORVAL_FindCloudVideoTimeList(lpUnknown, &stCond), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(KORVAL_GetCloudVideoM3u8Info(lpUnknown, &stCond, &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_TRUE(logged("Not find the device userID : " + handleText(lpUnknown)));
    EXPECT_EQ(SKYRELAY_JournalForTesting().vecRecordingRequests.size(), 2u);

    // The references taken were given back: the session logs out and is gone.
    EXPECT_EQ(KORVAL_Logout(m_lpUserID), TRUE);
    EXPECT_EQ(s_pSingleObj->getDeviceByUserID(m_lpUserID), nullptr);
}

// A device logged in directly holds no cloud handle: the library is asked
// with none and refuses.
class DirectDeviceCloudRecords : public korval_test::ExportedDeviceTest {};

TEST_F(DirectDeviceCloudRecords, NoCloudHandleGives20038And20039)
{
    CloudScript stScript;
    stScript.vecAccounts.resize(1);
    stScript.vecAccounts[0].hCloud = kAccount;
    stScript.vecAccounts[0].dwRecordingResult = 1;
    SKYRELAY_InstallScriptForTesting(&stScript);
    const FindVideoTimeCond stCond = condition(1);
    VideoInfo stInfo{};
    EXPECT_EQ(KORVAL_FindCloudVideoTimeList(lpUserID, &stCond), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoTime);
    EXPECT_EQ(KORVAL_GetCloudVideoM3u8Info(lpUserID, &stCond, &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoM3u8);
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecRecordingRequests.size(), 2u);
    EXPECT_EQ(journal.vecRecordingRequests[0].hCloud, 0u);
    EXPECT_EQ(journal.vecRecordingRequests[0].strDevID, "");
    SKYRELAY_InstallScriptForTesting(nullptr);
}

// ---------------------------------------------------------------- WiFi link status over Ovra

class WifiLinkStatus : public korval_test::ExportedDeviceTest {};

TEST_F(WifiLinkStatus, TheDevicesAnswerFillsTheRecord)
{
    answer("GET", "/OVRA/V1.0/NetWork/WiFi/LinkStatus",
           devsim::Reply::envelope(0, R"({"Connected":1,"SSID":"yard-ap","Address":"192.168.1.9",)"
                                      R"("Netmask":"255.255.255.0","Gateway":"192.168.1.1","SignalOnPCT":80})"));
    WiFiLinkStatusInfo st;
    std::memset(&st, 0xA5, sizeof(st));
    ASSERT_EQ(KORVAL_GetWifiLinkStatus(lpUserID, &st), TRUE);
    EXPECT_EQ(st.udwConnected, 1u);
    EXPECT_STREQ(st.szSSID, "yard-ap");
    EXPECT_STREQ(st.szAddress, "192.168.1.9");
    EXPECT_STREQ(st.szNetmask, "255.255.255.0");
    EXPECT_STREQ(st.szGateway, "192.168.1.1");
    EXPECT_EQ(st.udwSignalOnPCT, 80u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/NetWork/WiFi/LinkStatus");
}

TEST_F(WifiLinkStatus, FailuresStoreTheDevicesCode)
{
    korval_test::TempDir dir;
    korval_test::logInto(dir);
    answer("GET", "/OVRA/V1.0/NetWork/WiFi/LinkStatus", devsim::Reply::envelope(60003));
    WiFiLinkStatusInfo st{};
    EXPECT_EQ(KORVAL_GetWifiLinkStatus(lpUserID, &st), FALSE);
    const uint32_t udwCode = KORVAL_GetLastError();
    EXPECT_NE(udwCode, 0u);
    EXPECT_NE(korval_test::readFile(dir.file("test.log"))
                  .find("KORVAL_GetWifiLinkStatus fail, retcode : " + std::to_string(udwCode) +
                        ", userID : " + handleText(lpUserID)),
              std::string::npos);

    EXPECT_EQ(KORVAL_GetWifiLinkStatus(lpUserID, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_GetWifiLinkStatus(reinterpret_cast<LPVOID>(0x7777), &st), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    LOG_ResetForTesting();
}

}  // namespace
