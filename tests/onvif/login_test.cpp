// The login of an ONVIF session against the simulated camera: the kinds of
// device its scopes name, the port-mapping pages, the ports from the
// device's network protocols, the device clock and the password.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/base/korval_errors.h"
#include "common/bp/http.h"
#include "onvif_fixture.h"
#include "support/hooks/skyrelay_script.h"
#include "src/device/onvif/NetOnvif.h"

namespace onvif_test {

namespace {

struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};
using Device = std::unique_ptr<CNetOnvif, DeviceRef>;

#define SCOPE "onvif://www.onvif.org"
const std::vector<std::string> kRegistered = {SCOPE "/register_status/1", SCOPE "/register_server/10.0.0.9",
                                              SCOPE "/regist_id/A1", SCOPE "/name/cam"};

std::vector<std::string> registeredAs(const std::string &strType)
{
    std::vector<std::string> vecScopes = kRegistered;
    vecScopes.push_back(SCOPE + strType);
    return vecScopes;
}

constexpr const char *kTwoOutputs =
    "<tmd:GetVideoOutputsResponse><tmd:VideoOutputs token=\"VO_1\"><tt:Layout/></tmd:VideoOutputs>"
    "<tmd:VideoOutputs token=\"VO_2\"><tt:Layout/></tmd:VideoOutputs></tmd:GetVideoOutputsResponse>";

class OnvifLoginTest : public CameraTest {
protected:
    uint32_t login(uint32_t udwDeferChannels = 0)
    {
        m_dev.reset(KV_NEW(CNetOnvif));
        DevLoginInfo stRecord = m_login;
        stRecord.m_udwAddrKind = kDevAddrKindUnset;
        return m_dev->login(stRecord, udwDeferChannels, nullptr);
    }
    DevLoginInfo record()
    {
        DevLoginInfo stInfo;
        m_dev->getLoginInfo(stInfo);
        return stInfo;
    }
    // A page that answers the same until set again.
    void page(const std::string &strPath, const std::string &strBody)
    {
        m_server.route("GET", strPath, [strBody](const devsim::Request &) { return devsim::Reply::json(strBody); });
    }
    void mappingPages(const std::string &strMapping)
    {
        page("/Version.html", "{\"URL\":\"cgi/mapping.json\"}");
        page("/cgi/mapping.json", strMapping);
    }
    Device m_dev;
};

}  // namespace

// What each kind of device costs at login: which requests it makes and
// what the session ends up knowing.
TEST_F(OnvifLoginTest, DeviceKindsFromTheScopes)
{
    const std::vector<std::string> kPlain = {SCOPE "/type/video_encoder", SCOPE "/name/devsim"};
    const struct {
        const char *pszName;
        std::vector<std::string> scopes;
        bool bOutputs;      // the device answers GetVideoOutputs with two outputs
        bool bDeviceIO;     // the device announces a device-IO service
        uint32_t udwDefer;  // the login's channel-deferral flag
        uint32_t udwResult;
        int32_t dwRecognised;
        uint32_t udwType;
        size_t udwCapabilities;  // GetCapabilities sent (none: built service addresses)
        size_t udwServices;      // GetServices sent (media2 looked up)
        size_t udwSourceReads;   // GetVideoSources sent (channel resources read)
        uint32_t udwOutputChannels;
    } cases[] = {
        {"IPC", registeredAs("/type/IPC"), false, true, 0, 0, 1, 1, 0, 0, 1, 0},
        {"IPC deferred", registeredAs("/type/IPC"), false, true, 1, 0, 1, 1, 0, 0, 0, 0},
        {"access-control IPC", registeredAs("/type/IPC_ACS"), false, true, 0, 0, 1, 4, 1, 0, 1, 0},
        {"economic fisheye, registered", registeredAs("/type/IPC/Economic_FishEye"), false, true, 0, 0, 1, 3, 0, 0, 1,
         0},
        {"economic fisheye", {SCOPE "/type/Economic_FishEye"}, false, true, 0, 0, 1, 3, 0, 0, 1, 0},
        {"fisheye", {SCOPE "/type/FishEyeIPC"}, false, true, 0, 0, 1, 2, 0, 0, 1, 0},
        {"recorder", {SCOPE "/type/Net_Video_Recorder"}, true, true, 0, 0, 1, 101, 0, 0, 1, 2},
        {"recorder without video outputs", {SCOPE "/type/Net_Video_Recorder"}, false, true, 0, 0, 1, 101, 0, 0, 1, 0},
        {"decoder", {SCOPE "/Network_Video_Decoder"}, true, true, 0, 0, 1, 201, 1, 0, 0, 2},
        {"decoder without device-IO", {SCOPE "/Network_Video_Decoder"}, true, false, 0, kErrUnspecified, 1, 201, 1, 0, 0,
         0},
        {"media controller deferred", {SCOPE "/Digital_Media_Controller"}, true, true, 1, 0, 1, 202, 1, 0, 1, 2},
        {"VMS", {SCOPE "/Network_VMS"}, false, true, 0, 20, 1, 501, 1, 0, 0, 0},
        {"unrecognised", kPlain, false, true, 0, 0, -1, 0, 1, 1, 1, 0},
    };
    m_camera.answer("tmd:GetVideoOutputs", kTwoOutputs);
    for (const auto &c : cases) {
        m_camera.setScopes(c.scopes);
        m_camera.setServiceAddress("DeviceIO", c.bDeviceIO ? m_server.url("/onvif/deviceio_service") : "");
        m_camera.clearFaults();
        if (!c.bOutputs) {
            m_camera.fault("GetVideoOutputs", devsim::SoapFault::invalidArgVal());
        }
        m_camera.clearRequests();
        EXPECT_EQ(login(c.udwDefer), c.udwResult) << c.pszName;
        EXPECT_EQ(m_dev->getTypeRecognised(), c.dwRecognised) << c.pszName;
        EXPECT_EQ(m_dev->getDevTypeCode(), c.udwType) << c.pszName;
        EXPECT_EQ(count("GetCapabilities"), c.udwCapabilities) << c.pszName;
        EXPECT_EQ(count("GetServices"), c.udwServices) << c.pszName;
        EXPECT_EQ(count("GetVideoSources"), c.udwSourceReads) << c.pszName;
        EXPECT_EQ(m_dev->getChnListSize2(), c.udwOutputChannels) << c.pszName;
        EXPECT_EQ(m_dev->scopes(), c.scopes) << c.pszName;
        // The hub has the finished record, with the device type, only after
        // a login that succeeded.
        DevLoginInfo stHub;
        m_dev->ovraManager().getLoginInfo(stHub);
        EXPECT_EQ(stHub.m_udwDevType, c.udwResult == 0 ? c.udwType : 0u) << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("The device is VMS, IP : 127.0.0.1"));
    EXPECT_TRUE(m_log.contains("Get Videoutput fail, retcode : -1, IP : 127.0.0.1"));
}

TEST_F(OnvifLoginTest, ChannelsAndOutputsOfTheSession)
{
    m_camera.setScopes({SCOPE "/Network_Video_Decoder"});
    m_camera.answer("tmd:GetVideoOutputs", kTwoOutputs);
    ASSERT_EQ(login(), 0u);
    const OnvifVideoOutputTable outputs = m_dev->videoOutputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs.at(1).strToken, "VO_1");
    EXPECT_EQ(outputs.at(2).strToken, "VO_2");
    EXPECT_EQ(outputs.at(2).udwStatus, 1u);

    // A camera: its channel count comes from the scopes when they name one,
    // else from the channel table.
    m_camera.setScopes({SCOPE "/type/video_encoder"});
    m_camera.setMedia(devsim::OnvifMedia::camera(4, 2));
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(m_dev->getChnListSize(), 2u);
    EXPECT_EQ(record().m_strLocalIP, "127.0.0.1");
    m_camera.setScopes({SCOPE "/type/video_encoder", SCOPE "/VideoSourceNumber/16"});
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(m_dev->getChnListSize(), 16u);
}

// The real ports are learnt from the mapping page when the device has one,
// else from its network protocols.
TEST_F(OnvifLoginTest, PortsFromTheMappingPage)
{
    const std::string strPort = std::to_string(m_server.port());
    const struct {
        const char *pszName;
        std::string mapping;
        uint32_t udwConnMode;
        uint32_t udwRtspPort;
    } cases[] = {
        {"LAN", "{\"HTTPPort\":\"" + strPort + "\",\"IPAddr\":[\"10.0.0.9\",\"127.0.0.1\"],\"RTSPPort\":8554," +
                    "\"ONVIFPort\":\"" + strPort + "\",\"NATHTTPPort\":1,\"NATRTSPPort\":9}",
         0, 8554},
        {"NAT", "{\"HTTPPort\":80,\"NATHTTPPort\":" + strPort + ",\"IPAddr\":[\"127.0.0.1\"],\"RTSPPort\":8554," +
                    "\"NATRTSPPort\":\"10554\",\"NATONVIFPort\":" + strPort + "}",
         1, 10554},
        {"LAN port on another address", "{\"HTTPPort\":" + strPort + ",\"IPAddr\":[\"10.0.0.9\"],\"RTSPPort\":8554}",
         0, 554},
        {"ports out of range are not ports",
         "{\"HTTPPort\":" + strPort + ",\"IPAddr\":[\"127.0.0.1\"],\"RTSPPort\":70000,\"ONVIFPort\":\"-3\"}", 0, 554},
        {"not JSON", "<html>", 0, 554},
    };
    for (const auto &c : cases) {
        mappingPages(c.mapping);
        m_camera.clearRequests();
        ASSERT_EQ(login(), 0u) << c.pszName;
        const DevLoginInfo stInfo = record();
        EXPECT_EQ(stInfo.m_udwConnMode, c.udwConnMode) << c.pszName;
        EXPECT_EQ(stInfo.m_udwRTSPPort, c.udwRtspPort) << c.pszName;
        EXPECT_EQ(stInfo.m_udwPort, m_server.port()) << c.pszName;
        // Ports known: the network protocols are not asked.
        EXPECT_EQ(count("GetNetworkProtocols"), 0u) << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("Parse mapping html. Unknow network mode, input port : " + strPort +
                               ", http port : " + strPort + ", nat http port : -1"));
    EXPECT_TRUE(m_log.contains("Get mapping.html faild, Url:http://127.0.0.1:" + strPort +
                               "/cgi/mapping.json"));
    devsim::Request stRequest;
    ASSERT_TRUE(m_server.lastRequest("/cgi/mapping.json", &stRequest));
}

// The mapping path the version page names stays a path on the device:
// one that would name another host is made a path, one with blanks or line
// ends is not fetched.
TEST_F(OnvifLoginTest, MappingPathStaysOnTheDevice)
{
    const struct {
        const char *pszJsonPath;
        const char *pszFetched;  // the second GET's path; empty: none
    } cases[] = {
        {"@10.9.9.9/x.json", "/@10.9.9.9/x.json"},
        {"/a b.json", ""},
        {"/x\\r\\nHost: other", ""},
    };
    for (const auto &c : cases) {
        page("/Version.html", std::string("{\"URL\":\"") + c.pszJsonPath + "\"}");
        m_server.clearRequests();
        ASSERT_EQ(login(), 0u) << c.pszJsonPath;
        std::string strFetched;
        for (const devsim::Request &r : m_server.requests()) {
            if (r.method == "GET" && r.path != "/Version.html") {
                strFetched += r.path;
            }
        }
        EXPECT_EQ(strFetched, c.pszFetched) << c.pszJsonPath;
        // The ports count as known whatever the mapping page did.
        EXPECT_EQ(record().m_udwRTSPPort, 554u) << c.pszJsonPath;
        EXPECT_EQ(count("GetNetworkProtocols"), 0u) << c.pszJsonPath;
        m_camera.clearRequests();
    }
}

TEST_F(OnvifLoginTest, PortsFromTheNetworkProtocols)
{
    m_camera.answer("tds:GetNetworkProtocols",
                    "<tds:GetNetworkProtocolsResponse>"
                    "<tds:NetworkProtocols><tt:Name>HTTPS</tt:Name><tt:Enabled>true</tt:Enabled><tt:Port>443</tt:Port>"
                    "</tds:NetworkProtocols>"
                    "<tds:NetworkProtocols><tt:Name>HTTP</tt:Name><tt:Enabled>true</tt:Enabled><tt:Port>8080</tt:Port>"
                    "<tt:Port>8081</tt:Port></tds:NetworkProtocols>"
                    "<tds:NetworkProtocols><tt:Name>RTSP</tt:Name><tt:Enabled>false</tt:Enabled>"
                    "</tds:NetworkProtocols></tds:GetNetworkProtocolsResponse>");
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(m_dev->getHttpPort(), 8080u);
    EXPECT_EQ(m_dev->getRtspPort(), 0u);  // the RTSP entry had no port
    EXPECT_TRUE(m_log.contains("NetworkProtocols port is null, url : " + deviceUrl()));
    EXPECT_TRUE(m_log.contains("Get version.html faild,  Url:http://127.0.0.1:" +
                               std::to_string(m_server.port()) + "/Version.html"));
    // The login record keeps the ports it logged in with.
    EXPECT_EQ(record().m_udwPort, m_server.port());
    EXPECT_EQ(record().m_udwRTSPPort, 554u);

    NatState stState;
    memset(&stState, 0xEE, sizeof(stState));
    ASSERT_EQ(m_dev->getUpnpNatState(&stState), 0u);
    ASSERT_EQ(stState.udwNum, 3u);
    EXPECT_EQ(stState.astNatInfo[0].udwType, 1u);
    EXPECT_EQ(stState.astNatInfo[1].udwPort, 8080u);
    EXPECT_EQ(stState.astNatInfo[2].udwEnabled, 0u);

    // More entries than the record holds: the first sixteen.
    std::string strMany = "<tds:GetNetworkProtocolsResponse>";
    for (int i = 0; i < 20; ++i) {
        strMany += "<tds:NetworkProtocols><tt:Name>RTSP</tt:Name><tt:Enabled>true</tt:Enabled><tt:Port>" +
                   std::to_string(1000 + i) + "</tt:Port></tds:NetworkProtocols>";
    }
    m_camera.answer("tds:GetNetworkProtocols", strMany + "</tds:GetNetworkProtocolsResponse>");
    ASSERT_EQ(m_dev->getUpnpNatState(&stState), 0u);
    EXPECT_EQ(stState.udwNum, 16u);
    EXPECT_EQ(stState.astNatInfo[15].udwPort, 1015u);

    // A device that refuses them: the login goes on with the default ports.
    m_camera.fault("GetNetworkProtocols", devsim::SoapFault::invalidArgVal());
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(m_dev->getHttpPort(), 80u);
    EXPECT_EQ(m_dev->getRtspPort(), 554u);
    EXPECT_TRUE(m_log.contains("Get device net port fail, retcode : "));
}

TEST_F(OnvifLoginTest, UnreachableVersionPageEndsTheLogin)
{
    CHttp::setTimeOut(1, CHttp::kDefaultFileTimeOut);
    m_server.route("GET", "/Version.html", devsim::Reply::json("{}").delay(3000));
    EXPECT_EQ(login(), 114u);
    CHttp::setTimeOut(CHttp::kDefaultTimeOut, CHttp::kDefaultFileTimeOut);
    EXPECT_TRUE(m_camera.requests().empty());
}

// Without an HTTP port the device service is found by a probe: no page is
// fetched and the ports come from the device.
TEST_F(OnvifLoginTest, WithoutAPortTheProbeFindsTheDevice)
{
    uint16_t uwProbe = m_camera.startProbe();
    ASSERT_NE(uwProbe, 0);
    m_dev.reset(KV_NEW(CNetOnvif));
    m_dev->onvifManager().discovery().setProbeEndpoints(uwProbe, "127.0.0.1", 0);
    DevLoginInfo stRecord = m_login;
    stRecord.m_udwPort = 0;
    ASSERT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
    EXPECT_EQ(m_camera.probes().size(), 1u);
    EXPECT_EQ(count("GetNetworkProtocols"), 1u);
    EXPECT_EQ(m_dev->getHttpPort(), m_server.port());
    for (const devsim::Request &r : m_server.requests()) {
        EXPECT_NE(r.method, "GET") << r.path;
    }

    m_camera.setProbeReplies({});
    m_dev.reset(KV_NEW(CNetOnvif));
    m_dev->onvifManager().discovery().setProbeEndpoints(uwProbe, "127.0.0.1", 0);
    EXPECT_EQ(m_dev->login(stRecord, 0, nullptr), 11202u);
    EXPECT_TRUE(m_log.contains("probe device url fail, retcode : 11202, IP : 127.0.0.1"));
}

// A login by probe talks to the probed host only, whatever the answers name:
// a camera on 127.0.0.2 takes note of anything that reaches it.
TEST_F(OnvifLoginTest, AProbeAnswerCannotSendTheLoginElsewhere)
{
    devsim::Server otherServer;
    ASSERT_TRUE(otherServer.start(0, "127.0.0.2"));
    devsim::OnvifCamera other(otherServer);
    other.setCredentials("admin", "pw");
    const uint16_t uwProbe = m_camera.startProbe();
    ASSERT_NE(uwProbe, 0);
    const std::string here = "127.0.0.1:" + std::to_string(m_server.port());
    const std::string there = "127.0.0.2:" + std::to_string(otherServer.port());
    const std::string path = "/onvif/device_service";
    const struct {
        const char *pszName;
        std::string xaddrs;
        bool bServicesThere;  // GetCapabilities names the other host too
        uint32_t udwResult;
    } cases[] = {
        {"another host only", "http://" + there + path, false, kErrProbeNoDevice},
        {"a user part before another host", "http://" + here + "@" + there + path, false, kErrProbeNoDevice},
        {"a port that is none", "http://" + here + "0" + path + " http://127.0.0.1:80:80" + path, false,
         kErrProbeNoDevice},
        {"other schemes only", "gopher://" + here + path + " https://" + here + path, false, kErrProbeNoDevice},
        {"the probed host after the others",
         "gopher://" + here + "/x http://" + there + path + "\n\thttp://[::1]:" + std::to_string(m_server.port()) +
             path + " HTTP://someone@" + here + path,
         false, 0},
        {"services on another host", "http://" + here + path, true, 0},
    };
    for (const auto &c : cases) {
        m_camera.setProbeXAddrs(c.xaddrs);
        for (const char *pszService : {"Media", "Events", "Imaging", "PTZ", "DeviceIO", "Search", "Replay"}) {
            m_camera.setServiceAddress(pszService, "http://" + (c.bServicesThere ? there : here) + "/onvif/" +
                                                       pszService + "_service");
        }
        otherServer.clearRequests();
        m_camera.clearRequests();
        m_dev.reset(KV_NEW(CNetOnvif));
        m_dev->onvifManager().discovery().setProbeEndpoints(uwProbe, "127.0.0.1", 0);
        DevLoginInfo stRecord = m_login;
        stRecord.m_udwPort = 0;
        EXPECT_EQ(m_dev->login(stRecord, 0, nullptr), c.udwResult) << c.pszName;
        EXPECT_TRUE(otherServer.requests().empty()) << c.pszName;
        if (c.udwResult == 0) {
            EXPECT_EQ(m_dev->onvifManager().getDeviceUrl(), "http://" + here + path) << c.pszName;
            EXPECT_EQ(m_dev->onvifManager().serviceMedia().serviceUrl(), "http://" + here + "/onvif/Media_service")
                << c.pszName;
            EXPECT_GT(count("GetProfiles"), 0u) << c.pszName;
        }
    }
    EXPECT_TRUE(m_log.contains("No http device service on the probed host, IP : 127.0.0.1"));
}

TEST_F(OnvifLoginTest, DomainAddresses)
{
    // A DDNS name: the cloud gives address and port.
    CloudScript script;
    CloudScriptDomain dom;
    dom.strServer = "ddns.example/v3/s";
    dom.strDevName = "cam1";
    dom.strAddr = "127.0.0.1";
    dom.udwPort = m_server.port();
    script.vecDomains.push_back(dom);
    // The cloud is not told the password: a lookup that needs it finds
    // nothing, and the text resolves as a host name.
    dom.strServer = "localhost/v3/s";
    dom.strDevName = "localhost";
    dom.strPassword = "pw";
    dom.strAddr = "127.0.0.2";
    script.vecDomains.push_back(dom);
    SKYRELAY_InstallScriptForTesting(&script);
    DevLoginInfo stRecord = m_login;
    stRecord.m_strDevIP = "ddns.example/cam1";
    stRecord.m_udwPort = 1;
    m_dev.reset(KV_NEW(CNetOnvif));
    ASSERT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
    EXPECT_EQ(record().m_strDevIP, "127.0.0.1");
    EXPECT_EQ(record().m_udwConnMode, 1u);
    EXPECT_EQ(record().m_udwPort, m_server.port());
    EXPECT_EQ(m_dev->getHttpPort(), m_server.port());

    stRecord.m_strDevIP = "localhost";
    stRecord.m_udwPort = m_server.port();
    m_dev.reset(KV_NEW(CNetOnvif));
    EXPECT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
    SKYRELAY_InstallScriptForTesting(nullptr);
    EXPECT_EQ(record().m_strDevIP, "127.0.0.1");
    EXPECT_EQ(record().m_udwConnMode, 1u);
    EXPECT_TRUE(m_log.contains("Get DDNS info fail, retcode : -1, Url : localhost"));
}

// The camera's clock an hour ahead: the first signed request is refused,
// the clock read and the login goes on on the camera's time.
TEST_F(OnvifLoginTest, ClockAnHourOffAndAWrongPassword)
{
    m_camera.setClockSkew(3600);
    ASSERT_EQ(login(), 0u);
    EXPECT_EQ(count("GetSystemDateAndTime"), 1u);
    EXPECT_NEAR(static_cast<double>(m_dev->timeOffset()), 3600.0, 5.0);
    const std::vector<devsim::SoapRequest> scopes = m_camera.requests("GetScopes");
    ASSERT_EQ(scopes.size(), 2u);
    EXPECT_FALSE(scopes[0].authorised);
    EXPECT_TRUE(scopes[1].authorised);

    m_camera.setClockSkew(0);
    m_camera.setCredentials("admin", "other");
    m_camera.clearRequests();
    EXPECT_EQ(login(), 11201u);
    EXPECT_TRUE(m_log.contains("Get scopes info fail, retcode : 11201, IP : 127.0.0.1"));
    EXPECT_EQ(count("GetCapabilities"), 0u);
}

}  // namespace onvif_test
