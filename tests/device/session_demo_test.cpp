// A logged-in session against devsim's built-in device with the data the
// demo shows: the device's base information, and the device's own answers
// behind its Digest check.
#include <cstring>

#include "device/device_fixture.h"
#include "src/device/ovra/NetOVRA.h"
#include "tools/devsim/demo_device.h"
#include "tools/devsim/request/ovra_device.h"

namespace device_test {
namespace {

TEST(DemoDevice, BaseInformationOverALoggedInSession)
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    ASSERT_NE(createSingleObject(), nullptr);
    devsim::Server server;
    ASSERT_TRUE(server.start());
    devsim::OvraDevice device(server);
    device.setCredentials(kUser, kPassword);
    devsim::installDemoDevice(device);

    CVudAdaice *pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
    ASSERT_NE(pDevice, nullptr);
    DevLoginInfo stLoginInfo;
    stLoginInfo.m_strDevIP = "127.0.0.1";
    stLoginInfo.m_udwPort = server.port();
    stLoginInfo.m_strUserName = kUser;
    stLoginInfo.m_strPassword = kPassword;
    stLoginInfo.m_dwLoginMode = 1;
    ASSERT_EQ(pDevice->login(stLoginInfo, 0, nullptr), 0u);
    ASSERT_TRUE(s_pSingleObj->addDevice(pDevice));

    ClientVersionInfo astVersions[2] = {};
    DeviceBaseInfo stInfo{};
    stInfo.udwClientVersionNum = 2;
    stInfo.pstClientVersionList = astVersions;
    EXPECT_TRUE(KORVAL_GetDeviceBaseInfo(pDevice, &stInfo)) << KORVAL_GetLastError();
    EXPECT_EQ(stInfo.udwDevType, 101u);
    EXPECT_STREQ(stInfo.szDeviceName, "devsim recorder");
    EXPECT_STREQ(stInfo.szProtoName, "Ovra");
    EXPECT_EQ(stInfo.udwClientVersionNum, 1u);
    EXPECT_STREQ(astVersions[0].szVersion, "3.1.0");

    // The device's added answers want the Digest answer like its own.
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/DeviceInfo", &req));
    EXPECT_FALSE(req.header("Authorization").empty());

    CVudAdaice *pErased = s_pSingleObj->eraseDevice(pDevice);
    ASSERT_NE(pErased, nullptr);
    pErased->clearQueryMap();
    s_pSingleObj->releaseRef(pErased);
    server.stop();
    destroySingleObject();
}

}  // namespace
}  // namespace device_test
