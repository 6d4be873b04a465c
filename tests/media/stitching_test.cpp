// RTSP addresses built from the login record alone, and the argument checks
// of the exports that only frame a device operation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

class StitchingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(createSingleObject(), nullptr); }
    void TearDown() override
    {
        for (CVudAdaice *pDevice : m_devices) {
            s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(pDevice));
        }
        destroySingleObject();
    }
    CVudAdaice *device(uint32_t udwDevType, int32_t dwLoginMode = 0, const char *pszIP = "192.0.2.5",
                       uint32_t udwAddrKind = 0)
    {
        CVudAdaice *pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
        DevLoginInfo st;
        st.m_strDevIP = pszIP;
        st.m_udwDevType = udwDevType;
        st.m_dwLoginMode = dwLoginMode;
        st.m_udwAddrKind = udwAddrKind;
        pDevice->setLoginInfo(st);
        s_pSingleObj->addDevice(pDevice);
        m_devices.push_back(pDevice);
        return pDevice;
    }
    std::vector<CVudAdaice *> m_devices;
};

struct StitchCase {
    uint32_t devType;
    int32_t loginMode;
    StreamUrlInfo info;
    const char *url;
};

TEST_F(StitchingTest, AddressFormsByDeviceTypeAndKind)
{
    const StitchCase cases[] = {
        {101, 0, {2, 0, 0, 0, 0, 0, 0}, "rtsp://192.0.2.5:554/unicast/c2/s0/live"},
        {103, 0, {1, 1, 0, 0, 0, 0, 0}, "rtsp://192.0.2.5:554/unicast/c1/s1/live"},
        {1, 0, {0, 0, 0, 0, 0, 0, 0}, "rtsp://192.0.2.5:554/media/video1"},
        {2, 0, {3, 1, 0, 0, 0, 0, 0}, "rtsp://192.0.2.5:554/media3/video2"},
        {101, 0, {4, 0, 1, 1700000000, 1700003600, 0, 0}, "rtsp://192.0.2.5:554/c4/b1700000000/e1700003600/replay/"},
        {101, 1, {4, 1, 1, 10, 20, 5, 0}, "rtsp://192.0.2.5:554/c4/b10/e20/type5/and/s1/replay/"},
        {103, 1, {4, 1, 2, 10, 20, 5, 1}, "rtsp://192.0.2.5:554/c4/b10/e20/type5/or/s1/replay/"},
        {3, 0, {2, 0, 1, 0, 0, 0, 0}, "rtsp://192.0.2.5:554/media2/record1/"},
        {1, 0, {0, 0, 1, 0, 0, 0, 0}, "rtsp://192.0.2.5:554/media/record1/"},
    };
    for (const StitchCase &c : cases) {
        char szUrl[260] = {};
        ASSERT_TRUE(KORVAL_StitchingStreamUrl(device(c.devType, c.loginMode), &c.info, szUrl)) << c.url;
        EXPECT_STREQ(szUrl, c.url);
    }
}

TEST_F(StitchingTest, IPv6HostInBracketsAndLongAddressesCut)
{
    char szUrl[260] = {};
    StreamUrlInfo info = {1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(KORVAL_StitchingStreamUrl(device(1, 0, "2001:db8::7", 1), &info, szUrl));
    EXPECT_STREQ(szUrl, "rtsp://[2001:db8::7]:554/media1/video1");
    std::string longHost(400, 'h');
    memset(szUrl, 'x', sizeof(szUrl));
    ASSERT_TRUE(KORVAL_StitchingStreamUrl(device(1, 0, longHost.c_str()), &info, szUrl));
    EXPECT_EQ(std::string(szUrl).size(), 259u);
}

TEST_F(StitchingTest, UnknownDeviceTypeLeavesTheLastError)
{
    char szUrl[260] = "untouched";
    StreamUrlInfo info = {1, 0, 0, 0, 0, 0, 0};
    s_pSingleObj->setLastError(77);
    EXPECT_FALSE(KORVAL_StitchingStreamUrl(device(201), &info, szUrl));
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
    EXPECT_STREQ(szUrl, "untouched");
    EXPECT_FALSE(KORVAL_StitchingStreamUrl(device(1), nullptr, szUrl));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    int unknown = 0;
    EXPECT_FALSE(KORVAL_StitchingStreamUrl(&unknown, &info, szUrl));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(StitchingTest, DeviceTypeSetByTheCallerChoosesTheForm)
{
    // A camera login switched to a recorder type stitches the recorder's
    // address form from then on.
    CVudAdaice *pDevice = device(1);
    StreamUrlInfo info = {2, 0, 0, 0, 0, 0, 0};
    char szUrl[260] = {};
    ASSERT_TRUE(KORVAL_SetDeviceType(pDevice, 101));
    ASSERT_TRUE(KORVAL_StitchingStreamUrl(pDevice, &info, szUrl));
    EXPECT_STREQ(szUrl, "rtsp://192.0.2.5:554/unicast/c2/s0/live");
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    EXPECT_EQ(stLogin.m_udwDevType, 101u);
}

TEST_F(StitchingTest, FramedExportsCheckTheirArguments)
{
    char notOurs[8] = {};
    EXPECT_FALSE(KORVAL_HttpSendDataFree(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_HttpSendDataFree(notOurs));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // A pointer the pass-through never handed out is refused, not freed.
    CHAR *pszReply = nullptr;
    EXPECT_FALSE(KORVAL_HttpSendWithWait(device(1), "/OVRA/V1.0/System/DeviceInfo", 3, "", &pszReply, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(pszReply, nullptr);
    EXPECT_FALSE(KORVAL_SetDeviceType(nullptr, 101));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    int unknown = 0;
    EXPECT_FALSE(KORVAL_SetDeviceType(&unknown, 101));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_FALSE(KORVAL_SetSDKDevConfig(device(1), nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace
