// The device service's network, clock, NTP, name, maintenance and relay
// operations, and the session operations built on them, against the
// simulated camera: wire goldens, set-then-get round trips and the device's
// odd answers.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/core/QueryLists.h"
#include "src/device/onvif/NetOnvif.h"

namespace onvif_test {

namespace {

// The unsigned form of -1. Where a log line shows the result, the same value appears there as -1.
constexpr uint32_t kFail = 0xFFFFFFFFu;

// Deleter for the session pointer: it gives back a reference through ReleaseRef instead of
// deleting the object. unique_ptr calls it for a non-null pointer only, so it needs no null check.
struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};

// Two routes lead to the same simulated camera. Tests of the service operations call m_device
// directly, while tests named Session first call login() and then go through m_dev. Both kinds
// arrange the camera through state(), run an operation, and then check the returned record, the
// captured request or the log.
class DeviceSettingsTest : public CameraTest {
protected:
    // Returned by reference, so a change made here shows up in the camera's next answers.
    devsim::OnvifDeviceState &state() { return m_camera.deviceState(); }
    // Has to return void because ASSERT_EQ leaves the enclosing function with a bare return. It
    // comes before any use of m_dev, which is empty until then.
    void login()
    {
        m_dev.reset(KV_NEW(CNetOnvif));
        // Login gets a copy, so m_login stays as the fixture set it whatever login does with its
        // argument.
        DevLoginInfo stRecord = m_login;
        ASSERT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
        // Drops the requests that logging in made, so later counts and at(0) see the test's own
        // traffic alone.
        m_camera.clearRequests();
    }
    // The text of the element in the last request of the operation.
    std::string sent(const std::string &strOperation, const std::string &strElement)
    {
        // The marker keeps "no such request" apart from "element empty". The clock test expects an
        // empty TZ for zone 100, and that must not pass when nothing was sent.
        auto requests = m_camera.requests(strOperation);
        return requests.empty() ? std::string("<none>") : requests.back().text(strElement);
    }
    // Empty until login(); a second login() would release the earlier session through DeviceRef.
    std::unique_ptr<CNetOnvif, DeviceRef> m_dev;
};

// Sets just the addresses and the DHCP flag. The tests rely on the defaults left in place: token
// eth0, MTU 1500, prefix 24 for the manual address and 16 for the one from DHCP.
devsim::OnvifInterface iface(const std::string &manual, const std::string &fromDhcp, bool dhcp)
{
    devsim::OnvifInterface i;
    i.manual = manual;
    i.fromDhcp = fromDhcp;
    i.dhcp = dhcp;
    return i;
}

}  // namespace

// Each row replaces the camera's whole interface list, so the rows don't depend on their order.
TEST_F(DeviceSettingsTest, FirstInterfaceIsReadWithItsGateway)
{
    // Differs from the first interface in token and address, so a reader that took the last entry,
    // or mixed the two, would fail the two-interface row.
    devsim::OnvifInterface second = iface("10.9.9.9", "", false);
    second.token = "eth1";
    const struct {
        const char *pszName;
        std::vector<devsim::OnvifInterface> interfaces;
        const char *pszAddress;
        // Tells which address entry was read: 24 belongs to the manual one and 16 to the one from
        // DHCP, so address and prefix must come from the same entry.
        uint32_t udwPrefix;
        uint32_t udwDHCP;
    } cases[] = {
        {"manual", {iface("192.168.1.64", "", false)}, "192.168.1.64", 24, 0},
        {"manual wins over DHCP", {iface("192.168.1.64", "10.1.2.3", true)}, "192.168.1.64", 24, 1},
        {"DHCP only", {iface("", "10.1.2.3", true)}, "10.1.2.3", 16, 1},
        {"two interfaces: the first", {iface("192.168.1.64", "", false), second}, "192.168.1.64", 24, 0},
    };
    for (const auto &c : cases) {
        state().setInterfaces(c.interfaces);
        // Declared inside the loop, so a value left from an earlier row can't satisfy this one.
        OnvifNetworkInfo stInfo;
        ASSERT_EQ(m_device.getNetworkInterfaces(stInfo), 0u) << c.pszName;
        EXPECT_EQ(stInfo.strToken, "eth0") << c.pszName;
        EXPECT_EQ(stInfo.strIPAddress, c.pszAddress) << c.pszName;
        EXPECT_EQ(stInfo.udwPrefixLength, c.udwPrefix) << c.pszName;
        EXPECT_EQ(stInfo.udwDHCP, c.udwDHCP) << c.pszName;
        EXPECT_EQ(stInfo.udwMTU, 1500u) << c.pszName;
        EXPECT_EQ(stInfo.strMAC, "00:11:22:33:44:55") << c.pszName;
        EXPECT_EQ(stInfo.strGateway, "192.168.1.1") << c.pszName;
    }
    // No interface at all leaves the record; no gateway leaves the text.
    state().setInterfaces({});
    state().setGateway("");
    OnvifNetworkInfo stKept;
    stKept.strIPAddress = "kept";
    // Success alone doesn't tell a caller that an address was found: the result is 0 and the
    // record is simply not written. The seeded texts here and below make that visible.
    EXPECT_EQ(m_device.getNetworkWithoutGateWay(stKept), 0u);
    EXPECT_EQ(stKept.strIPAddress, "kept");
    std::string strGateway = "kept too";
    EXPECT_EQ(m_device.getNetworkDefaultGateway(strGateway), 0u);
    EXPECT_EQ(strGateway, "kept too");
}

// The operation reads the camera's current settings first and builds the change from them, which
// is why the last part can stop it by failing that read.
TEST_F(DeviceSettingsTest, InterfaceChangeSendsTheCurrentValuesAndWhatDiffers)
{
    const struct {
        const char *pszName;
        // The values run MTU, a text, address, gateway, a text, DHCP flag, prefix length. The two
        // empty texts do no harm: the token sent is the camera's own eth0.
        OnvifNetworkInfo stWanted;
        const char *pszDHCP, *pszAddress, *pszPrefix, *pszMTU, *pszGateway;
    } cases[] = {
        {"DHCP on: nothing else moves", {1400, "", "10.0.0.9", "10.0.0.1", "", 1, 8}, "true", "192.168.1.64", "24",
         "1500", "192.168.1.1"},
        {"gateway only", {1500, "", "192.168.1.64", "192.168.1.254", "", 0, 24}, "false", "192.168.1.64", "24", "1500",
         "192.168.1.254"},
        {"static: all of it", {1400, "", "10.0.0.9", "10.0.0.1", "", 0, 8}, "false", "10.0.0.9", "8", "1400",
         "10.0.0.1"},
    };
    for (const auto &c : cases) {
        // A successful set changes the camera's state, so each row starts again from the same
        // address and gateway.
        state().setInterfaces({iface("192.168.1.64", "", false)});
        state().setGateway("192.168.1.1");
        m_camera.clearRequests();
        ASSERT_EQ(m_device.setNetworkInterfaces(c.stWanted), 0u) << c.pszName;
        auto requests = m_camera.requests("SetNetworkInterfaces");
        ASSERT_EQ(requests.size(), 1u) << c.pszName;
        // Refers into the local vector above, which must outlive it.
        const devsim::SoapRequest &r = requests[0];
        EXPECT_EQ(r.text("InterfaceToken"), "eth0") << c.pszName;
        EXPECT_EQ(r.text("DHCP"), c.pszDHCP) << c.pszName;
        EXPECT_EQ(r.text("Address"), c.pszAddress) << c.pszName;
        EXPECT_EQ(r.text("PrefixLength"), c.pszPrefix) << c.pszName;
        EXPECT_EQ(r.text("MTU"), c.pszMTU) << c.pszName;
        EXPECT_EQ(r.text("IPv4NetworkGateway"), c.pszGateway) << c.pszName;
        // The gateway sits two extension levels down; nothing of IPv6 or the link goes.
        std::string strExtension = r.element("Extension");
        // White space goes first, so the check below depends on the nesting of the elements and
        // not on line breaks or indentation between them.
        strExtension.erase(std::remove_if(strExtension.begin(), strExtension.end(), ::isspace), strExtension.end());
        // Position 0 means the text starts with this nesting; a match further in would not do.
        EXPECT_EQ(strExtension.find("<tt:Extension><tt:Extension><tt:IPv4NetworkGateway>"), 0u) << strExtension;
        EXPECT_EQ(r.element("IPv6"), "") << c.pszName;
        EXPECT_EQ(r.element("Link"), "") << c.pszName;
    }
    // A device that cannot be read gets no change.
    m_camera.fault("GetNetworkInterfaces", devsim::SoapFault::invalidArgVal(), 1);
    // Without this, the set requests of the last row would still be counted below.
    m_camera.clearRequests();
    EXPECT_NE(m_device.setNetworkInterfaces(OnvifNetworkInfo()), 0u);
    EXPECT_EQ(count("SetNetworkInterfaces"), 0u);
    EXPECT_NE(logLine("Get Network interface fail"), "");
}

// The camera is made to hand back exactly what the client wrote, so writer and reader are checked
// against each other, while the names and ports are also checked on the wire.
TEST_F(DeviceSettingsTest, ProtocolsRoundTripAndAPortlessEntryReadsZero)
{
    // The handler answers the set and, in passing, installs the answer to the next get.
    m_camera.answer("SetNetworkProtocols", [&](const devsim::SoapRequest &req) {
        std::string body = req.element("SetNetworkProtocols");
        // Cuts out what lies between the first '>' and the last "</". For <a>X</a> the first '>'
        // is at 2 and the last "</" at 4, so one character is taken from position 3: X. The
        // content then goes into the get response's own wrapper.
        m_camera.answer("GetNetworkProtocols",
                        "<tds:GetNetworkProtocolsResponse>" + body.substr(body.find('>') + 1, body.rfind("</") -
                                                                                                  body.find('>') - 1) +
                            "</tds:GetNetworkProtocolsResponse>");
        return std::string("<tds:SetNetworkProtocolsResponse/>");
    });
    // Protocol, enabled flag, port: 0 is sent as HTTP and 2 as RTSP. One entry is enabled and one
    // is not, so a flag stuck at either value would show.
    std::vector<OnvifNetworkProtocol> vecWanted = {{0, 1, 8080}, {2, 0, 10554}};
    ASSERT_EQ(m_device.setNetworkProtocols(vecWanted), 0u);
    // at(0) throws when no request was captured, which the framework reports as a failure; plain
    // indexing would be undefined there.
    auto r = m_camera.requests("SetNetworkProtocols").at(0);
    EXPECT_EQ(r.texts("Name"), (std::vector<std::string>{"HTTP", "RTSP"}));
    EXPECT_EQ(r.texts("Port"), (std::vector<std::string>{"8080", "10554"}));
    // The first entry alone carries an (empty) extension.
    EXPECT_EQ(r.texts("Extension").size(), 1u);
    std::vector<OnvifNetworkProtocol> vecRead;
    ASSERT_EQ(m_device.getNetworkProtocols(vecRead), 0u);
    ASSERT_EQ(vecRead.size(), 2u);
    EXPECT_EQ(vecRead[1].udwProtocol, 2u);
    EXPECT_EQ(vecRead[1].udwEnabled, 0u);
    EXPECT_EQ(vecRead[1].udwPort, 10554u);

    // Replaces the answer that the set handler installed. This entry has a name and a flag but no
    // Port element.
    m_camera.answer("GetNetworkProtocols", "<tds:GetNetworkProtocolsResponse><tds:NetworkProtocols><tt:Name>HTTPS"
                                           "</tt:Name><tt:Enabled>true</tt:Enabled></tds:NetworkProtocols>"
                                           "</tds:GetNetworkProtocolsResponse>");
    // Emptied so that the size checked below counts this read alone.
    vecRead.clear();
    ASSERT_EQ(m_device.getNetworkProtocols(vecRead), 0u);
    ASSERT_EQ(vecRead.size(), 1u);
    // An entry without a port is kept with port 0 and logged, not dropped, so callers have to
    // expect 0.
    EXPECT_EQ(vecRead[0].udwPort, 0u);
    EXPECT_NE(logLine("NetworkProtocols port is null"), "");
}

// Server types are numbers in the records and names on the wire: 0 is IPv4, 1 is IPv6 and 2 is
// DNS.
TEST_F(DeviceSettingsTest, NtpServersByTypeAndANamedServerGoesWithItsName)
{
    state().setNtp(false, {{"DNS", "ntp.example.org"}, {"IPv6", ""}, {"IPv4", "192.0.2.1"}},
                   {{"IPv4", "10.0.0.1"}});
    OnvifNTPInfo stInfo;
    ASSERT_EQ(m_device.getNTP(stInfo), 0u);
    ASSERT_EQ(stInfo.vecManual.size(), 2u);  // the entry without an address is skipped
    EXPECT_EQ(stInfo.vecManual[0].udwType, 2u);
    EXPECT_EQ(stInfo.vecManual[0].strAddress, "ntp.example.org");
    EXPECT_EQ(stInfo.vecManual[1].strAddress, "192.0.2.1");
    ASSERT_EQ(stInfo.vecDHCP.size(), 1u);
    EXPECT_EQ(stInfo.vecDHCP[0].udwType, 0u);
    EXPECT_EQ(stInfo.vecDHCP[0].strAddress, "10.0.0.1");
    // Type 1 is the IPv6 entry with the empty address. Skipping it is logged and doesn't fail the
    // read.
    EXPECT_NE(logLine("Get ntp fail,.type : 1"), "");

    OnvifNTPInfo stWanted;
    stWanted.vecManual = {{2, "time.example.net"}, {1, "2001:db8::1"}};
    // Present to show that it stays behind: the servers from DHCP are the network's to give, and
    // the request must have no NTPFromDHCP element.
    stWanted.vecDHCP = {{0, "not sent"}};
    ASSERT_EQ(m_device.setNTP(stWanted), 0u);
    auto r = m_camera.requests("SetNTP").at(0);
    EXPECT_EQ(r.text("DNSname"), "time.example.net");
    EXPECT_EQ(r.text("IPv6Address"), "2001:db8::1");
    EXPECT_EQ(r.element("NTPFromDHCP"), "");
    // The camera's stored list confirms that both manual servers were understood, not merely sent.
    ASSERT_EQ(state().ntpManual().size(), 2u);
    EXPECT_EQ(state().ntpManual()[0].address, "time.example.net");

    state().setNtp(false, {}, {});
    // No server of either kind is a failure, unlike a camera without interfaces, whose read
    // returns 0.
    EXPECT_EQ(m_device.getNTP(stInfo), kFail);
    EXPECT_NE(logLine("NTP Info is null"), "");
}

// Renaming is a read, an edit and a write: the scopes are fetched, the name scope is exchanged and
// the rest goes back with it. A scope left out of the write would be lost.
TEST_F(DeviceSettingsTest, DeviceNameKeepsTheOtherScopes)
{
    m_camera.setScopes({"onvif://www.onvif.org/type/video_encoder", "onvif://www.onvif.org/location/hall",
                        "onvif://www.onvif.org/name/old"});
    ASSERT_EQ(m_device.modifyDeviceName("front door"), 0u);
    auto r = m_camera.requests("SetScopes").at(0);
    // Only configurable scopes are sent; the name goes unescaped.
    EXPECT_EQ(r.texts("Scopes"), (std::vector<std::string>{"onvif://www.onvif.org/location/hall",
                                                           "onvif://www.onvif.org/name/front door"}));
    std::vector<std::string> vecScopes;
    // The type scope was not in the request and is still there, ahead of the two that were sent.
    ASSERT_EQ(m_device.getScopes(vecScopes), 0u);
    EXPECT_EQ(vecScopes, (std::vector<std::string>{"onvif://www.onvif.org/type/video_encoder",
                                                   "onvif://www.onvif.org/location/hall",
                                                   "onvif://www.onvif.org/name/front door"}));
    // A scope read that fails changes nothing.
    m_camera.fault("GetScopes", devsim::SoapFault::invalidArgVal(), 1);
    m_camera.clearRequests();
    // The name is one scope in a set that is written together, so without the current set there is
    // nothing correct to send.
    EXPECT_NE(m_device.modifyDeviceName("x"), 0u);
    EXPECT_EQ(count("SetScopes"), 0u);
}

// The canned answer comes after the check of the reboot counter, which belongs to the camera's
// normal handling.
TEST_F(DeviceSettingsTest, RebootAndFactoryDefault)
{
    std::string strMessage;
    ASSERT_EQ(m_device.reboot(strMessage), 0u);
    EXPECT_EQ(strMessage, "Rebooting in 30 seconds");
    EXPECT_EQ(state().reboots(), 1u);
    // A well-formed response with no message in it.
    m_camera.answer("SystemReboot", "<tds:SystemRebootResponse/>");
    // An answer without the message counts as a failed reboot, even though the exchange itself
    // went through.
    EXPECT_EQ(m_device.reboot(strMessage), kFail);
    EXPECT_NE(logLine("Reboot device fail, retcode : -1"), "");

    // Mode 0 asks for the soft reset. Both 1 and 2 ask for the hard one, so the list recorded
    // below is Soft, Hard, Hard.
    for (uint32_t udwMode : {0u, 1u, 2u}) {
        ASSERT_EQ(m_device.setSystemFactoryDefault(udwMode), 0u);
    }
    EXPECT_EQ(state().factoryDefaults(), (std::vector<std::string>{"Soft", "Hard", "Hard"}));
}

// Relay settings are read into fixed-size records, so the rows cover odd delays, missing
// properties and a token that is too long.
TEST_F(DeviceSettingsTest, RelayOutputsReadSetAndTriggered)
{
    // A relay with a token and no properties still gets an entry, with idle state and delay both
    // 0.
    devsim::OnvifRelay noProperties;
    noProperties.token = "relay-none";
    noProperties.properties = false;
    devsim::OnvifRelay zero, none, fraction, closed, endless;
    zero.token = "r0";
    zero.delay = "PT0S";
    none.token = "rn";
    none.delay = "";
    fraction.token = "rf";
    fraction.delay = "PT2.5S";
    // Longer than the record's token field: 70 characters are cut to 63, which leaves room for the
    // terminator.
    closed.token = std::string(70, 'T');
    closed.idleState = "closed";
    closed.delay = "PT10S";
    endless.token = "r-endless";
    endless.delay = "PT4294967301S";  // 5 s past the field's seconds: held at its end
    state().setRelays({zero, none, fraction, noProperties, closed, endless});
    std::vector<AlarmOutputInfo> vecOutputs;
    ASSERT_EQ(m_device.getOutPutCfgs(vecOutputs), 0u);
    ASSERT_EQ(vecOutputs.size(), 6u);
    const struct {
        uint32_t udwIdle, udwDelay;
    } expected[] = {{1, 5}, {1, 5}, {1, 2}, {0, 0}, {2, 10}, {1, UINT32_MAX}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(vecOutputs[i].udwIdleState, expected[i].udwIdle) << i;
        EXPECT_EQ(vecOutputs[i].udwDelay, expected[i].udwDelay) << i;
    }
    EXPECT_EQ(std::string(vecOutputs[4].szToken), std::string(63, 'T'));

    // Zeroed first, so the fields not set below go in as 0.
    AlarmOutputInfo stSet = {};
    std::snprintf(stSet.szToken, sizeof(stSet.szToken), "r0");
    stSet.udwIdleState = 2;
    stSet.udwDelay = 7;
    ASSERT_EQ(m_device.setOutPutCfgs(stSet), 0u);
    EXPECT_EQ(sent("SetRelayOutputSettings", "Mode"), "Bistable");
    // Element 0 below must come from the new read, not from the list read earlier.
    vecOutputs.clear();
    ASSERT_EQ(m_device.getOutPutCfgs(vecOutputs), 0u);
    EXPECT_EQ(vecOutputs[0].udwIdleState, 2u);
    EXPECT_EQ(vecOutputs[0].udwDelay, 7u);

    // Neither of the two idle states, 1 and 2, that the operation can express.
    stSet.udwIdleState = 3;
    m_camera.clearRequests();
    // Refused before anything is sent, as the request count below confirms.
    EXPECT_EQ(m_device.setOutPutCfgs(stSet), 102u);
    EXPECT_EQ(count("SetRelayOutputSettings"), 0u);

    OnvifRelayTrigger stTrigger;
    std::snprintf(stTrigger.szToken, sizeof(stTrigger.szToken), "rf");
    // The mapping is the reverse of what one may expect: 1 sends "inactive", and 0 sends "active",
    // as the trigger in the last test shows.
    stTrigger.udwLogicalState = 1;
    ASSERT_EQ(m_device.triggerRelayOutput(stTrigger), 0u);
    EXPECT_EQ(state().relayStates().back(), std::make_pair(std::string("rf"), std::string("inactive")));

    state().setRelays({});
    // A camera without relays gives -1 here, not an empty list with success.
    EXPECT_EQ(m_device.getOutPutCfgs(vecOutputs), kFail);
    EXPECT_NE(logLine("RelayOutputs is null"), "");
}

TEST_F(DeviceSettingsTest, SessionNetworkAndNtpRecordsRoundTrip)
{
    login();
    OnvifNetworkCfg stNet = {};
    // Read before it is changed, so that the fields this test doesn't touch, the DHCP flag among
    // them, carry the camera's values. With DHCP on, the new address would not be sent.
    ASSERT_EQ(m_dev->getNetworkCfg(&stNet), 0u);
    EXPECT_STREQ(stNet.szSubnetMask, "255.255.255.0");
    EXPECT_STREQ(stNet.szIPAddress, "192.168.1.64");
    std::snprintf(stNet.szIPAddress, sizeof(stNet.szIPAddress), "10.1.1.5");
    std::snprintf(stNet.szSubnetMask, sizeof(stNet.szSubnetMask), "255.255.0.0");
    ASSERT_EQ(m_dev->setNetworkCfg(&stNet), 0u);
    OnvifNetworkCfg stBack = {};
    ASSERT_EQ(m_dev->getNetworkCfg(&stBack), 0u);
    EXPECT_STREQ(stBack.szIPAddress, "10.1.1.5");
    EXPECT_STREQ(stBack.szSubnetMask, "255.255.0.0");

    // The set bits of this mask are not one unbroken run from the left, so no prefix length stands
    // for it.
    std::snprintf(stNet.szSubnetMask, sizeof(stNet.szSubnetMask), "255.255.255.1");
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->setNetworkCfg(&stNet), 102u);
    // Not even the read that starts a change goes out: the mask is checked first.
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_NE(logLine("Prefix length to subnet mask fail"), "");
    // A prefix outside 1..32 has no mask: -1 with the rest written.
    state().setInterfaces({iface("10.2.2.2", "", false)});
    // A changed copy is handed back through setInterfaces, as iface() has no argument for the
    // prefix.
    auto ifs = state().interfaces();
    ifs[0].manualPrefix = 0;
    state().setInterfaces(ifs);
    EXPECT_EQ(m_dev->getNetworkCfg(&stBack), kFail);
    EXPECT_STREQ(stBack.szIPAddress, "10.2.2.2");

    // DHCP flag, address type, address; type 2 sends the address as a DNS name.
    OnvifNTPCfg stNtp = {0, 2, "pool.example.org"};
    ASSERT_EQ(m_dev->setDevConfig(&stNtp), 0u);
    // Filled with values that the camera doesn't have, so each field checked below must have been
    // written by the read.
    OnvifNTPCfg stNtpBack = {9, 9, "caller"};
    ASSERT_EQ(m_dev->getNTPCfg(&stNtpBack), 0u);
    EXPECT_EQ(stNtpBack.udwDHCP, 0u);
    EXPECT_EQ(stNtpBack.udwAddrType, 2u);
    EXPECT_STREQ(stNtpBack.szAddress, "pool.example.org");
    // DHCP-provided servers: the first of those; none leaves the caller's.
    state().setNtp(true, {{"IPv4", "192.0.2.1"}}, {{"IPv4", "10.0.0.1"}});
    ASSERT_EQ(m_dev->getNTPCfg(&stNtpBack), 0u);
    EXPECT_STREQ(stNtpBack.szAddress, "10.0.0.1");
    state().setNtp(true, {{"IPv4", "192.0.2.1"}}, {});
    // The DHCP flag is written even when no server is found, while type and address keep what the
    // caller put there. A caller must not take them for the device's answer.
    OnvifNTPCfg stUntouched = {0, 7, "caller"};
    ASSERT_EQ(m_dev->getNTPCfg(&stUntouched), 0u);
    EXPECT_EQ(stUntouched.udwDHCP, 1u);
    EXPECT_EQ(stUntouched.udwAddrType, 7u);
    EXPECT_STREQ(stUntouched.szAddress, "caller");
}

// One session call gathers the model data, the MAC and the name from several service reads, and a
// missing name must not fail the rest.
TEST_F(DeviceSettingsTest, SessionDeviceConfigurationNamesTheDevice)
{
    login();
    const struct {
        const char *pszName;
        std::vector<std::string> scopes;
        // The scope's last part as it stands: %20 is not turned into a space. Without a name scope
        // the field becomes an empty string.
        const char *pszDeviceName;
    } cases[] = {
        {"name scope", {"onvif://www.onvif.org/type/video_encoder", "onvif://www.onvif.org/name/Gate%20A"},
         "Gate%20A"},
        {"no name scope", {"onvif://www.onvif.org/type/video_encoder"}, ""},
        {"no scopes", {}, ""},
    };
    for (const auto &c : cases) {
        m_camera.setScopes(c.scopes);
        DeviceCfg stCfg;
        // Filling with 'x' exposes a field that was not written or not terminated. The empty name
        // expected in two rows therefore has to be set by the call.
        std::memset(&stCfg, 'x', sizeof(stCfg));
        ASSERT_EQ(m_dev->getDevConfig(&stCfg), 0u) << c.pszName;
        EXPECT_STREQ(stCfg.szDeviceModel, "ONVIF-IPC-SIM") << c.pszName;
        EXPECT_STREQ(stCfg.szSerialNumber, "DS-ONVIF-0001") << c.pszName;
        EXPECT_STREQ(stCfg.szFirmwareVersion, "1.0.0") << c.pszName;
        EXPECT_STREQ(stCfg.szManufacturer, "devsim") << c.pszName;
        EXPECT_STREQ(stCfg.szMAC, "00:11:22:33:44:55") << c.pszName;
        EXPECT_STREQ(stCfg.szDeviceName, c.pszDeviceName) << c.pszName;
        EXPECT_EQ(stCfg.byRes[0], 'x') << c.pszName;  // the rest of the record untouched
    }
    EXPECT_NE(logLine("Get device name fail, scopes is empty"), "");
}

// Each row serves a canned clock answer with one zone text and checks the zone number and daylight
// rule taken from it.
TEST_F(DeviceSettingsTest, SessionClockReadsTheZoneAndItsRule)
{
    login();
    const struct {
        const char *pszTZ;
        bool bDaylight;
        // "UTC" is below the four characters a zone text needs, so the call fails and the seeded
        // 99 stays. "CST-5:15" is long enough but reads as zone 0 with success.
        uint32_t udwResult, udwZone;
        // Minutes that daylight time adds. CST-8CDT names no daylight offset and gets the usual
        // hour, 60; CST-1CDT-2 goes from 1 to 2 hours, also 60. With daylight saving off, the
        // seeded -1 stays.
        int32_t dwBias;
        // Month, week, weekday and hour of the start, then the same for the end: M3.2.0/2 gives 3,
        // 2, 0, 2.
        int32_t adwRule[8];
    } cases[] = {
        {"CST-8", false, 0, 27, -1, {}},
        {"CST-5:30", false, 0, 22, -1, {}},
        {"CST3", false, 0, 11, -1, {}},
        {"CST-5:15", false, 0, 0, -1, {}},
        {"UTC", false, kFail, 99, -1, {}},
        {"CST-8CDT,M3.2.0/2,M11.1.0/2", true, 0, 27, 60, {3, 2, 0, 2, 11, 1, 0, 2}},
        {"CST-1CDT-2,M3.5.0/2,M10.5.0/3", true, 0, 15, 60, {3, 5, 0, 2, 10, 5, 0, 3}},
    };
    for (const auto &c : cases) {
        // Carries a local time and no UTC time, so the clock fields checked below have to come
        // from LocalDateTime.
        m_camera.answer("GetSystemDateAndTime",
                        std::string("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime><tt:DateTimeType>Manual"
                                    "</tt:DateTimeType><tt:DaylightSavings>") +
                            (c.bDaylight ? "true" : "false") + "</tt:DaylightSavings><tt:TimeZone><tt:TZ>" + c.pszTZ +
                            "</tt:TZ></tt:TimeZone><tt:LocalDateTime><tt:Date><tt:Year>2026</tt:Year><tt:Month>7"
                            "</tt:Month><tt:Day>9</tt:Day></tt:Date><tt:Time><tt:Hour>13</tt:Hour><tt:Minute>5"
                            "</tt:Minute><tt:Second>6</tt:Second></tt:Time></tt:LocalDateTime></tds:SystemDateAndTime>"
                            "</tds:GetSystemDateAndTimeResponse>");
        SystemTimeInfo stTime;
        std::memset(&stTime, 0, sizeof(stTime));
        // Neither seed is a value the rows expect to be read, so an untouched field can be told
        // from one that was written.
        stTime.udwTimeZone = 99;
        stTime.stDSTCfg.dwDSTBias = -1;
        EXPECT_EQ(m_dev->getSystemTimeCfg(&stTime), c.udwResult) << c.pszTZ;
        EXPECT_EQ(stTime.udwTimeZone, c.udwZone) << c.pszTZ;
        EXPECT_EQ(stTime.stDSTCfg.dwDSTBias, c.dwBias) << c.pszTZ;
        // The other rows have no rule to compare; their adwRule is only a filler.
        if (c.bDaylight) {
            const int32_t adwGot[8] = {stTime.stDSTCfg.dwBeginMonth, stTime.stDSTCfg.dwBeginWeekNum,
                                       stTime.stDSTCfg.dwBeginWeekDay, stTime.stDSTCfg.dwBeginHour,
                                       stTime.stDSTCfg.dwEndMonth, stTime.stDSTCfg.dwEndWeekNum,
                                       stTime.stDSTCfg.dwEndWeekDay, stTime.stDSTCfg.dwEndHour};
            EXPECT_EQ(std::vector<int32_t>(adwGot, adwGot + 8), std::vector<int32_t>(c.adwRule, c.adwRule + 8))
                << c.pszTZ;
        }
        // The row that fails promises nothing about the clock fields.
        if (c.udwResult == 0) {
            EXPECT_EQ(stTime.dwYear, 2026) << c.pszTZ;
            EXPECT_EQ(stTime.dwHour, 13) << c.pszTZ;
            EXPECT_EQ(stTime.dwSecond, 6) << c.pszTZ;
        }
    }
    EXPECT_NE(logLine("Invalid param, time zone size : 3 < 4"), "");
}

// The caller gives local time and a zone; the request carries UTC and the zone text, so each row
// checks the conversion as well as the text.
TEST_F(DeviceSettingsTest, SessionClockIsSetInTheZoneItNames)
{
    login();
    const struct {
        uint32_t udwZone;
        uint32_t udwDST;
        // In these texts the sign is reversed: CST-8 is eight hours ahead of UTC. The daylight
        // part is built from the record: 8 hours plus a bias of 60 minutes gives CDT-9:0, followed
        // by the start and end rules.
        const char *pszTZ;
        // Noon local time in UTC: 12 - 8 = 4 for CST-8 and 12 + 8 = 20 for CST8. Zone 100 yields
        // no text and no shift.
        const char *pszHour;
        // The last row crosses midnight: 12 - 13 = -1 becomes hour 23 of the day before, the 8th.
        const char *pszDay;
    } cases[] = {
        {27, 0, "CST-8", "4", "9"},
        {27, 1, "CST-8CDT-9:0,M3.2.0/2,M11.1.0/2", "4", "9"},
        {4, 0, "CST8", "20", "9"},
        {100, 0, "", "12", "9"},
        {32, 0, "CST-12", "0", "9"},
        {33, 0, "CST-13", "23", "8"},
    };
    for (const auto &c : cases) {
        SystemTimeInfo stTime;
        std::memset(&stTime, 0, sizeof(stTime));
        stTime.udwTimeZone = c.udwZone;
        stTime.dwYear = 2026;
        stTime.dwMonth = 7;
        stTime.dwDay = 9;
        stTime.dwHour = 12;
        // In order: the daylight flag, the start as month, week, weekday and hour, the end
        // likewise, and the bias in minutes.
        stTime.stDSTCfg = {c.udwDST, 3, 2, 0, 2, 11, 1, 0, 2, 60};
        ASSERT_EQ(m_dev->setSystemTimeCfg(&stTime), 0u) << c.pszTZ;
        // sent() looks at the latest request, so the captured requests need no clearing between
        // rows.
        EXPECT_EQ(sent("SetSystemDateAndTime", "TZ"), c.pszTZ);
        EXPECT_EQ(sent("SetSystemDateAndTime", "DateTimeType"), "Manual");
        EXPECT_EQ(sent("SetSystemDateAndTime", "DaylightSavings"), c.udwDST ? "true" : "false");
        EXPECT_EQ(sent("SetSystemDateAndTime", "Hour"), c.pszHour) << c.pszTZ;
        EXPECT_EQ(sent("SetSystemDateAndTime", "Day"), c.pszDay) << c.pszTZ;
        EXPECT_EQ(m_camera.requests("SetSystemDateAndTime").back().element("LocalDateTime"), "");
    }
    // The zone set is the zone read.
    SystemTimeInfo stBack;
    std::memset(&stBack, 0, sizeof(stBack));
    SystemTimeInfo stSet = stBack;
    // A zone with a half hour, read from CST-5:30 in the test above, so the minutes must survive
    // both directions.
    stSet.udwTimeZone = 22;
    stSet.dwYear = 2026;
    // Midnight on 1 January at 5:30 ahead is 18:30 on 31 December 2025 in UTC, so this set crosses
    // a year as well.
    stSet.dwMonth = 1;
    stSet.dwDay = 1;
    ASSERT_EQ(m_dev->setSystemTimeCfg(&stSet), 0u);
    ASSERT_EQ(m_dev->getSystemTimeCfg(&stBack), 0u);
    EXPECT_EQ(stBack.udwTimeZone, 22u);
}

TEST_F(DeviceSettingsTest, SessionProtocolsAddressesAndRecordingCapability)
{
    login();
    NatState stNat;
    std::memset(&stNat, 0, sizeof(stNat));
    m_camera.answer("SetNetworkProtocols", "<tds:SetNetworkProtocolsResponse/>");
    stNat.udwNum = 20;  // more than the record holds: the first 16 go
    // Bounded by the array and not by udwNum, which is deliberately larger; filling 20 entries
    // would write past the record.
    for (uint32_t i = 0; i < KORVAL_MAX_NAT_PROTOCOL_NUM; ++i) {
        stNat.astNatInfo[i] = {i % 3, 1, 1000 + i, {}};
    }
    ASSERT_EQ(m_dev->setUpnpNatState(&stNat), 0u);
    EXPECT_EQ(m_camera.requests("SetNetworkProtocols").at(0).texts("Port").size(), 16u);

    NetWorkInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    ASSERT_EQ(m_dev->getDevNetWorkInfo(&stInfo), 0u);
    EXPECT_STREQ(stInfo.szDevIP, "127.0.0.1");
    // The port the test server is listening on, so it can't be a fixed number here.
    EXPECT_EQ(stInfo.udwHttpPort, m_server.port());
    EXPECT_EQ(stInfo.udwRtspPort, 554u);

    const struct {
        const char *pszName;
        // -1 stands for a type that was not recognised; then the recordings are not asked about.
        int32_t dwTypeRecognised;
        int dwRecordings;
        bool bReplay;
        // The replay address decides first: without one the answer is 0 even with 3 recordings.
        // With one, a recognised device needs at least one recording, and an unrecognised device
        // is taken to support it.
        uint32_t udwSupport;
        size_t summaries;
    } cases[] = {
        {"recognised with recordings", 1, 3, true, 1, 1},
        {"recognised without recordings", 1, 0, true, 0, 1},
        {"unrecognised: no summary asked", -1, 0, true, 1, 0},
        {"no replay address", 1, 3, false, 0, 0},
    };
    for (const auto &c : cases) {
        m_dev->setDeviceType(c.dwTypeRecognised, 1);
        // An empty address stands for a device that offers no replay service.
        m_dev->onvifManager().setReplayUrl(c.bReplay ? m_server.url("/onvif/replay_service") : "");
        state().setRecordingCount(c.dwRecordings);
        m_camera.clearRequests();
        // Neither 0 nor 1, so both answers have to be written by the call.
        uint32_t udwSupport = 9;
        EXPECT_EQ(m_dev->getRecordingCap(&udwSupport), 0u) << c.pszName;
        EXPECT_EQ(udwSupport, c.udwSupport) << c.pszName;
        EXPECT_EQ(count("GetRecordingSummary"), c.summaries) << c.pszName;
    }
}

// Two reads derive a channel from the same tokens by different rules, and they do so for device
// type 101 only.
TEST_F(DeviceSettingsTest, SessionAlarmOutputsTakeTheirChannelFromRecorderTokens)
{
    login();
    // D3 gives channel 3 in both reads. The plain AlarmOutput_2 gives 2 in the output list but
    // group 0 in the configuration list. D0 and D300 give no usable channel and read 0.
    const char *const apszTokens[] = {"AlarmOutput_D3_1", "AlarmOutput_2", "AlarmOutput_D0_1", "AlarmOutput_D300_1"};
    std::vector<devsim::OnvifRelay> vecRelays;
    for (const char *pszToken : apszTokens) {
        devsim::OnvifRelay r;
        r.token = pszToken;
        vecRelays.push_back(r);
    }
    state().setRelays(vecRelays);
    // The same relays are read as type 101 and as type 1, where all channels must stay 0.
    for (uint32_t udwType : {101u, 1u}) {
        ASSERT_EQ(m_dev->setDeviceType(udwType), 0u);
        // A fresh list for each type, so the channels gathered below come from one read.
        CAlarmOutputQryList lstOutputs;
        ASSERT_EQ(m_dev->getAlarmOutputList(&lstOutputs), 0u);
        std::vector<uint32_t> vecChannels;
        for (const AlarmOutputInfo &stOut : lstOutputs.m_lstRecord) {
            vecChannels.push_back(stOut.udwChannelID);
        }
        // The output list also reads a recorder's own numbered outputs.
        EXPECT_EQ(vecChannels, udwType == 101 ? (std::vector<uint32_t>{3, 2, 0, 0}) : (std::vector<uint32_t>{0, 0, 0, 0}));
        AlarmOutputCfgList stList;
        std::memset(&stList, 0, sizeof(stList));
        ASSERT_EQ(m_dev->getAlarmOutputCfg(0, &stList), 0u);
        ASSERT_EQ(stList.udwNum, 4u);
        std::vector<uint32_t> vecGroups;
        for (uint32_t i = 0; i < stList.udwNum; ++i) {
            vecGroups.push_back(stList.astAlarmOutput[i].udwGroup);
        }
        EXPECT_EQ(vecGroups, udwType == 101 ? (std::vector<uint32_t>{3, 0, 0, 0}) : (std::vector<uint32_t>{0, 0, 0, 0}));
    }
    // More outputs than the list holds: 64.
    state().setRelays(std::vector<devsim::OnvifRelay>(70));
    AlarmOutputCfgList stList;
    std::memset(&stList, 0, sizeof(stList));
    ASSERT_EQ(m_dev->getAlarmOutputCfg(0, &stList), 0u);
    // 70 relays are cut to the list's 64 entries and the call still succeeds.
    EXPECT_EQ(stList.udwNum, 64u);
    // Settings and triggers reach the device service.
    AlarmOutputCfg stCfg = {"relay-1", 0, 2, 9, 0};
    state().setRelays({});
    devsim::OnvifRelay r;
    r.token = "relay-1";
    state().setRelays({r});
    ASSERT_EQ(m_dev->setAlarmOutputInfo(&stCfg), 0u);
    EXPECT_EQ(state().relays()[0].idleState, "closed");
    ASSERT_EQ(m_dev->getAlarmOutputCfg(0, &stList), 0u);
    EXPECT_EQ(stList.astAlarmOutput[0].dwRunMode, 2);
    // The 2 and the 9 given in stCfg come back under these fields, after passing through the
    // camera's idle state and delay.
    EXPECT_EQ(stList.astAlarmOutput[0].dwDuration, 9);
    // The trigger is passed as raw bytes with the token at the start. The zeros that follow end
    // the token and also give logical state 0, which sends "active".
    unsigned char abyTrigger[68] = {};
    std::memcpy(abyTrigger, "relay-1", 7);
    ASSERT_EQ(m_dev->setDevConfig2(abyTrigger), 0u);
    EXPECT_EQ(state().relayStates().back().second, "active");
}

}  // namespace onvif_test
