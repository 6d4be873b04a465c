// The service manager: the device service address, the service addresses
// rewritten to the login's host and port, and the settings every service
// object shares.
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/onvif_manage.h"

namespace onvif_test {

namespace {

// Checks how COnvifManager turns a login record into addresses. probeDeviceUrl settles the device
// service address first, login then fills in the other service addresses, either from the device's
// GetCapabilities answer or from built paths, and updateMedia2Url deals with the media2 address on
// its own. The manager keeps what each call stored, so later steps in a test build on earlier
// ones, while gtest gives every test a fresh fixture and with it a fresh manager.
class ManagerTest : public CameraTest {
protected:
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(m_server.port()); }
    COnvifManager m_manager;
};

}  // namespace

TEST_F(ManagerTest, DeviceServiceAddressFromThePortOrAProbe)
{
    ASSERT_EQ(m_manager.probeDeviceUrl(m_login), 0u);
    EXPECT_EQ(m_manager.getDeviceUrl(), deviceUrl());
    // Every service object has the address and its own copy of the record.
    EXPECT_EQ(m_manager.serviceDevice().deviceUrl(), deviceUrl());
    EXPECT_EQ(m_manager.serviceDeviceIO().deviceUrl(), deviceUrl());
    EXPECT_EQ(m_manager.servicePlus().getLoginInfo().m_strPassword, "pw");
    // With a port in the record the address is only composed, so the camera sees no request. That
    // is also why the unreachable IPv6 host below gives a result.
    EXPECT_TRUE(m_camera.requests().empty());

    DevLoginInfo stIPv6 = m_login;
    stIPv6.m_strDevIP = "fd00::7";
    stIPv6.m_udwAddrKind = kDevAddrKindIPv6;
    stIPv6.m_udwPort = 8080;
    ASSERT_EQ(m_manager.probeDeviceUrl(stIPv6), 0u);
    EXPECT_EQ(m_manager.getDeviceUrl(), "http://[fd00::7]:8080/onvif/device_service");

    // Without a port the probe finds it; of several announced addresses the
    // first is the device service.
    uint16_t uwProbe = m_camera.startProbe();
    ASSERT_NE(uwProbe, 0);
    // The probe has to be pointed at the simulated camera before probeDeviceUrl runs, since a
    // record with port 0 makes that call send one.
    m_manager.discovery().setProbeEndpoints(uwProbe, "127.0.0.1", 0);
    m_camera.setProbeXAddrs(deviceUrl() + " http://[fe80::1]/onvif/device_service");
    DevLoginInfo stNoPort = m_login;
    stNoPort.m_udwPort = 0;
    ASSERT_EQ(m_manager.probeDeviceUrl(stNoPort), 0u);
    EXPECT_EQ(m_manager.getDeviceUrl(), deviceUrl());
    EXPECT_EQ(m_manager.serviceMedia().deviceUrl(), deviceUrl());

    m_camera.setProbeReplies({});
    EXPECT_EQ(m_manager.probeDeviceUrl(stNoPort), 11202u);
    EXPECT_TRUE(m_log.contains("Get devevie Url fail, retcode : 11202, IP : 127.0.0.1"));
}

TEST_F(ManagerTest, EveryServiceIsReachedAtTheLoginAddress)
{
    const struct {
        const char *pszService;
        std::string announced;
        std::string expected;
    } cases[] = {
        {"Media", "http://10.0.0.5:8080/onvif/media_service", "http://" + hostPort() + "/onvif/media_service"},
        {"Events", "http://10.0.0.5/onvif/events", "http://" + hostPort() + "/onvif/events"},
        {"PTZ", "http://[fe80::5]:80/onvif/ptz?x=1", "http://" + hostPort() + "/onvif/ptz?x=1"},
        {"Imaging", "http://10.0.0.5", "http://" + hostPort() + "/"},  // no path
        {"Search", "", ""},
        {"Replay", "http://10.0.0.5:80/onvif/replay", "http://" + hostPort() + "/onvif/replay"},
        {"DeviceIO", "http://" + hostPort() + "/onvif/io@127.0.0.2:80/", ""},  // gSOAP would go to 127.0.0.2
    };
    for (const char *pszOther : {"Analytics", "Display", "Receiver"}) {
        m_camera.setServiceAddress(pszOther, "");
    }
    for (const auto &c : cases) {
        m_camera.setServiceAddress(c.pszService, c.announced);
    }
    ASSERT_EQ(m_manager.probeDeviceUrl(m_login), 0u);
    ASSERT_EQ(m_manager.login(m_login, -1, 0), 0u);
    // The loop below pairs got[i] with cases[i], so both lists must keep the same order.
    const std::string got[] = {
        m_manager.serviceMedia().serviceUrl(),  m_manager.serviceEvents().serviceUrl(),
        m_manager.servicePTZ().serviceUrl(),    m_manager.serviceImaging().serviceUrl(),
        m_manager.serviceSearch().serviceUrl(), m_manager.serviceReplay().serviceUrl(),
        m_manager.serviceDeviceIO().serviceUrl(),
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(got[i], cases[i].expected) << cases[i].announced;
    }
    // The plus service follows the media service.
    EXPECT_EQ(m_manager.servicePlus().serviceUrl(), "http://" + hostPort() + "/onvif/plus");
    EXPECT_EQ(m_manager.serviceDisplay().serviceUrl(), "");
    // Replay has an address here but Search has none, and one of the two is not enough.
    EXPECT_EQ(m_manager.isSearchAndReplaySupported(), 0u);

    EXPECT_TRUE(m_log.contains("Service address refused, url : http://" + hostPort() + "/onvif/io@127.0.0.2:80/"));

    // An IPv6 login puts the host in brackets; a record without a port
    // reaches no service.
    DevLoginInfo stIPv6 = m_login;
    stIPv6.m_strDevIP = "fd00::7";
    stIPv6.m_udwAddrKind = kDevAddrKindIPv6;
    // The capability request still reaches the simulated camera, because the device service
    // address set by probeDeviceUrl stays in use. Only the rewritten service addresses take the
    // new host.
    m_manager.setLoginInfo(stIPv6);
    ASSERT_EQ(m_manager.login(stIPv6, -1, 0), 0u);
    EXPECT_EQ(m_manager.serviceMedia().serviceUrl(),
              "http://[fd00::7]:" + std::to_string(m_server.port()) + "/onvif/media_service");
    DevLoginInfo stNoPort = m_login;
    stNoPort.m_udwPort = 0;
    m_manager.setLoginInfo(stNoPort);
    ASSERT_EQ(m_manager.login(stNoPort, -1, 0), 0u);
    EXPECT_EQ(m_manager.serviceMedia().serviceUrl(), "");
}

TEST_F(ManagerTest, RecognisedTypesUseBuiltAddresses)
{
    ASSERT_EQ(m_manager.probeDeviceUrl(m_login), 0u);
    // For these types, with the recognised flag at 1, login sends nothing and uses fixed paths
    // such as /onvif/media. Display gets no built address.
    for (uint32_t udwType : {1u, 2u, 3u, 101u, 103u}) {
        m_camera.clearRequests();
        ASSERT_EQ(m_manager.login(m_login, 1, udwType), 0u) << udwType;
        EXPECT_TRUE(m_camera.requests().empty()) << udwType;
        EXPECT_EQ(m_manager.serviceMedia().serviceUrl(), "http://" + hostPort() + "/onvif/media");
        EXPECT_EQ(m_manager.serviceEvents().serviceUrl(), "http://" + hostPort() + "/onvif/event");
        EXPECT_EQ(m_manager.serviceDisplay().serviceUrl(), "");
    }
    EXPECT_EQ(m_manager.isSearchAndReplaySupported(), 1u);
    // Any other type, or no recognised type, asks the device.
    for (uint32_t udwType : {201u, 501u}) {
        m_camera.clearRequests();
        ASSERT_EQ(m_manager.login(m_login, 1, udwType), 0u);
        EXPECT_EQ(count("GetCapabilities"), 1u) << udwType;
    }
    // Type 1 would use built addresses, but the flag is 0 here, so the device is asked and its
    // fault comes back as 102.
    m_camera.fault("GetCapabilities", devsim::SoapFault::invalidArgVal());
    EXPECT_EQ(m_manager.login(m_login, 0, 1), 102u);
    EXPECT_TRUE(m_log.contains("Get Capabilities fail, retcode : 102, IP : 127.0.0.1"));
}

TEST_F(ManagerTest, LocalAddressAndMedia2)
{
    ASSERT_EQ(m_manager.probeDeviceUrl(m_login), 0u);
    std::vector<std::string> vecScopes;
    ASSERT_EQ(m_manager.getScopes(vecScopes), 0u);
    ASSERT_EQ(m_manager.login(m_login, -1, 0), 0u);
    EXPECT_EQ(m_manager.getLocalAddr(), "127.0.0.1");
    EXPECT_EQ(m_manager.serviceEvents().getLocalAddr(), "127.0.0.1");
    EXPECT_FALSE(m_manager.serviceEvents().isLocalIPv6());

    m_camera.setServiceAddress("Media2", "http://10.0.0.5:8080/onvif/media2_service");
    ASSERT_EQ(m_manager.updateMedia2Url("192.0.2.9", 0, 8899), 0u);
    EXPECT_EQ(m_manager.getMedia2Url(), "http://10.0.0.5:8080/onvif/media2_service");
    EXPECT_EQ(m_manager.serviceMedia().media2Url(), "http://192.0.2.9:8899/onvif/media2_service");

    // A failed service list leaves the login standing.
    m_camera.fault("GetServices", devsim::SoapFault::invalidArgVal());
    // m_manager already holds a media2 address from the steps above, so only a new manager can
    // show that a failed lookup leaves it empty.
    COnvifManager fresh;
    ASSERT_EQ(fresh.probeDeviceUrl(m_login), 0u);
    EXPECT_EQ(fresh.updateMedia2Url("127.0.0.1", 0, m_server.port()), 0u);
    EXPECT_EQ(fresh.serviceMedia().media2Url(), "");
}

}  // namespace onvif_test
