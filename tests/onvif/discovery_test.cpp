// The unicast WS-Discovery probe against the simulated camera's responder on
// 127.0.0.1: only an answer to this probe, from the probed address, counts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/base/korval_errors.h"
#include "onvif_fixture.h"
#include "src/onvif/discovery_Onvif.h"

namespace onvif_test {

namespace {

using devsim::ProbeReply;

// Runs each probe over real UDP on the loopback address, between m_discovery and the camera's
// responder. Tests choose the replies through m_camera, probe with m_login, and then compare the
// result code and the device URL that the probe kept.
class DiscoveryTest : public CameraTest {
protected:
    void SetUp() override
    {
        // First, because the responder belongs to the camera that the base fixture prepares.
        CameraTest::SetUp();
        m_uwProbePort = m_camera.startProbe();
        // A fatal failure here keeps the test body from running against a responder that isn't
        // there.
        ASSERT_NE(m_uwProbePort, 0);
        // The camera's probe port, then the local address and port to send from. Local port 0 lets
        // the system pick a free one.
        m_discovery.setProbeEndpoints(m_uwProbePort, "127.0.0.1", 0);
    }
    uint16_t m_uwProbePort = 0;
    CDiscoveryOnvif m_discovery;
};

}  // namespace

TEST_F(DiscoveryTest, ProbeWireAndTheAnnouncedAddressesWhole)
{
    // Two addresses in one text, parted by a space. The probe keeps the text whole, so choosing
    // between them is left to its user.
    const std::string xaddrs = m_server.url("/onvif/device_service") + " http://[fe80::1]/onvif/device_service";
    m_camera.setProbeXAddrs(xaddrs);
    ASSERT_EQ(m_discovery.probe(m_login, 0), 0u);
    EXPECT_EQ(m_discovery.getDeviceUrl(), xaddrs);

    std::vector<std::string> probes = m_camera.probes();
    ASSERT_EQ(probes.size(), 1u);
    // The captured datagram is put into a SoapRequest by hand, to use its element readers on it.
    devsim::SoapRequest probe;
    probe.envelope = probes[0];
    // Compares just the nine characters of the prefix, as the rest of the ID differs from probe to
    // probe.
    EXPECT_EQ(probe.text("MessageID").compare(0, 9, "urn:uuid:"), 0);
    EXPECT_EQ(probe.text("To"), "urn:schemas-xmlsoap-org:ws:2005:04:discovery");
    EXPECT_EQ(probe.text("Action"), "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe");
    EXPECT_EQ(probe.text("Types"), "dn:NetworkVideoTransmitter");
    EXPECT_EQ(probe.element("Scopes"), "");
    EXPECT_EQ(probe.element("Security"), "");
    // The Types value's prefix is declared.
    EXPECT_NE(probes[0].find("xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\""), std::string::npos);
}

TEST_F(DiscoveryTest, OnlyTheAnswerToThisProbeCounts)
{
    const std::string real = m_server.url("/onvif/device_service");
    const struct {
        const char *pszName;
        // Sent in this order. A stray must neither end the wait nor be taken as the answer, so a
        // later match still counts.
        std::vector<ProbeReply> replies;
        uint32_t udwResult;
    } cases[] = {
        {"another probe's answer first", {ProbeReply::OtherMessage, ProbeReply::Match}, 0},
        {"strays first", {ProbeReply::NoRelatesTo, ProbeReply::NotAMatch, ProbeReply::Match}, 0},
        {"strays only", {ProbeReply::OtherMessage, ProbeReply::NoRelatesTo, ProbeReply::NotAMatch},
         ns_Velkit::kErrProbeNoDevice},
    };
    for (const auto &c : cases) {
        // A new object per row: a failed probe keeps the URL found earlier, which would spoil the
        // empty URL expected in the last row.
        CDiscoveryOnvif discovery;
        discovery.setProbeEndpoints(m_uwProbePort, "127.0.0.1", 0);
        m_camera.setProbeReplies(c.replies);
        EXPECT_EQ(discovery.probe(m_login, 0), c.udwResult) << c.pszName;
        EXPECT_EQ(discovery.getDeviceUrl(), c.udwResult == 0 ? real : "") << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("Probe filed, can not find the device."));
}

// The three probes share one object on purpose, since what is tested is the URL that survives from
// one to the next.
TEST_F(DiscoveryTest, SilenceAndAMatchWithoutAddresses)
{
    ASSERT_EQ(m_discovery.probe(m_login, 0), 0u);
    const std::string first = m_discovery.getDeviceUrl();
    EXPECT_EQ(first, m_server.url("/onvif/device_service"));

    // A later match without XAddrs succeeds and keeps the earlier text.
    m_camera.setProbeReplies({ProbeReply::NoXAddrs});
    EXPECT_EQ(m_discovery.probe(m_login, 0), 0u);
    EXPECT_EQ(m_discovery.getDeviceUrl(), first);

    m_camera.setProbeReplies({});
    // An error doesn't clear the URL, so callers have to go by the result code and not by whether
    // a URL is present.
    EXPECT_EQ(m_discovery.probe(m_login, 0), ns_Velkit::kErrProbeNoDevice);
    EXPECT_EQ(m_discovery.getDeviceUrl(), first);
}

TEST_F(DiscoveryTest, ProbeGoesOutWhenItsPortIsTaken)
{
    // Held without SO_REUSEADDR, so the probe's own bind fails.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // Port 0 makes the system choose a free port, so the test can't collide with one already in
    // use.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    // Writes the chosen port into addr, which the probe is then told to use.
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_discovery.setProbeEndpoints(m_uwProbePort, "127.0.0.1", ntohs(addr.sin_port));
    // The failed bind is logged and the probe goes out all the same, from another port.
    EXPECT_EQ(m_discovery.probe(m_login, 0), 0u);
    EXPECT_EQ(m_discovery.getDeviceUrl(), m_server.url("/onvif/device_service"));
    EXPECT_TRUE(m_log.contains("soap_bind fail, IP : 127.0.0.1, port : " + std::to_string(ntohs(addr.sin_port))));
    // Closed only now, since the port has to stay taken while the probe runs.
    close(fd);
}

// A plain TEST, as the comparison of addresses needs no camera.
TEST(ProbeSender, OnlyTheProbedAddress)
{
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "192.168.1.20", &v4.sin_addr);
    // An IPv4 sender as an IPv6 socket reports it; it must match the plain IPv4 text.
    sockaddr_in6 mapped{};
    mapped.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "::ffff:192.168.1.20", &mapped.sin6_addr);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fd00::20", &v6.sin6_addr);
    const struct {
        const sockaddr *pPeer;
        const char *pszAddress;
        bool bMatch;
    } cases[] = {
        {reinterpret_cast<sockaddr *>(&v4), "192.168.1.20", true},
        {reinterpret_cast<sockaddr *>(&v4), "192.168.1.2", false},
        {reinterpret_cast<sockaddr *>(&v4), "192.168.1.200", false},
        {reinterpret_cast<sockaddr *>(&mapped), "192.168.1.20", true},
        {reinterpret_cast<sockaddr *>(&mapped), "192.168.1.21", false},
        {reinterpret_cast<sockaddr *>(&v6), "fd00::20", true},
        {reinterpret_cast<sockaddr *>(&v6), "fd00::2", false},
        {reinterpret_cast<sockaddr *>(&v4), "not an address", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(onvifPeerIs(c.pPeer, c.pszAddress), c.bMatch) << c.pszAddress;
    }
}

}  // namespace onvif_test
