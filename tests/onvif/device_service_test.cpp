// The device service's addresses, scopes, identity and clock against the
// simulated camera.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "onvif_fixture.h"

namespace onvif_test {

namespace {

// All bits set. These tests expect it when a reply arrives but lacks a part the call cannot do
// without, such as the media address, the service list or both forms of the clock. Refusals with a
// code of their own, such as 202 or 11201, are compared by number instead.
constexpr uint32_t kFail = 0xFFFFFFFFu;

// Service names as setServiceAddress() takes them. Media and Events are in the list too, so a loop
// over it overwrites their addresses, and a test that wants its own values there must set them
// after the loop.
const char *const kAllServices[] = {"Media",   "Events", "Imaging", "PTZ",    "Analytics", "DeviceIO",
                                    "Display", "Search", "Replay",  "Receiver", "Media2"};

// A snapshot of the addresses a device object holds, so that a test can compare them by name. The
// Media2 address is not among them; tests read it straight from media2Url().
struct Addresses {
    std::string media, events, imaging, ptz, search, replay, plus, display, receiver, analytics, deviceIO;
};

// The braces fill the struct by position, so the getters must stand in the order the members are
// declared. Every member is a string, so a swapped pair would still compile and put an address
// under the wrong name.
Addresses addressesOf(const CDeviceOnvif &dev)
{
    return {dev.mediaUrl(),   dev.eventsUrl(),   dev.imagingUrl(),  dev.ptzUrl(),       dev.searchUrl(),
            dev.replayUrl(),  dev.plusUrl(),     dev.displayUrl(),  dev.receiverUrl(), dev.analyticsUrl(),
            dev.deviceIOUrl()};
}

}  // namespace

using DeviceServiceTest = CameraTest;

// The simulated camera's own announcement is used unchanged here, so each getter must return the
// path of its own service; two addresses stored the wrong way round would show up as two failures.
TEST_F(DeviceServiceTest, CapabilitiesGiveTheAnnouncedAddresses)
{
    ASSERT_EQ(m_device.getCapabilities(), 0u);
    // One request for the category "All" has to bring every address checked below.
    EXPECT_EQ(m_camera.requests("GetCapabilities").at(0).text("Category"), "All");
    Addresses a = addressesOf(m_device);
    EXPECT_EQ(a.media, m_server.url("/onvif/media_service"));
    EXPECT_EQ(a.events, m_server.url("/onvif/events_service"));
    EXPECT_EQ(a.imaging, m_server.url("/onvif/imaging_service"));
    EXPECT_EQ(a.ptz, m_server.url("/onvif/ptz_service"));
    EXPECT_EQ(a.analytics, m_server.url("/onvif/analytics_service"));
    EXPECT_EQ(a.deviceIO, m_server.url("/onvif/deviceio_service"));
    EXPECT_EQ(a.display, m_server.url("/onvif/display_service"));
    EXPECT_EQ(a.search, m_server.url("/onvif/search_service"));
    EXPECT_EQ(a.replay, m_server.url("/onvif/replay_service"));
    EXPECT_EQ(a.receiver, m_server.url("/onvif/receiver_service"));
    // The plus service sits beside the media service.
    EXPECT_EQ(a.plus, m_server.url("/onvif/plus"));
}

TEST_F(DeviceServiceTest, CapabilitiesKeepWhatTheReplyLacks)
{
    // The plus address is derived from the media address: ".../onvif/media_service" gives
    // ".../onvif/plus", while ".../onvif/video" has no "media" to replace, so plus stays empty and
    // the call still succeeds. Only a missing media address makes the call fail.
    const struct {
        const char *pszName;
        const char *pszMedia;  // null: not announced
        bool bEventsOnly;      // every other service unannounced
        uint32_t udwResult;
        const char *pszPlus;
    } cases[] = {
        {"media and events", "http://10.0.0.5/onvif/media_service", true, 0, "http://10.0.0.5/onvif/plus"},
        {"no media in the path", "http://10.0.0.5/onvif/video", true, 0, ""},
        {"no media", nullptr, false, kFail, ""},
    };
    for (const auto &c : cases) {
        // A fresh object for each case, so an address found empty afterwards cannot be hidden by
        // one stored in the case before.
        CDeviceOnvif dev;
        dev.setLoginInfo(m_login);
        dev.setUrl(deviceUrl());
        // An empty address stands for a service that is not announced. In the "no media" case the
        // others do get an address, which lets the checks below tell "not announced" from
        // "announced but not stored".
        for (const char *pszService : kAllServices) {
            m_camera.setServiceAddress(pszService, c.bEventsOnly ? "" : m_server.url("/onvif/x_service"));
        }
        // These two calls must follow the loop, which has just written Media and Events as well.
        // The null of the "no media" case is turned into an empty string here.
        m_camera.setServiceAddress("Media", c.pszMedia != nullptr ? c.pszMedia : "");
        m_camera.setServiceAddress("Events", "http://10.0.0.5/onvif/events_service");
        EXPECT_EQ(dev.getCapabilities(), c.udwResult) << c.pszName;
        Addresses a = addressesOf(dev);
        // The condition also keeps the null pointer of the failing case out of the comparison,
        // since comparing a std::string with a null char pointer is undefined.
        EXPECT_EQ(a.media, c.udwResult == 0 ? c.pszMedia : "") << c.pszName;
        EXPECT_EQ(a.events, c.udwResult == 0 ? "http://10.0.0.5/onvif/events_service" : "") << c.pszName;
        EXPECT_EQ(a.plus, c.pszPlus) << c.pszName;
        // Empty for two different reasons: in the first two cases these services were not
        // announced, and in the last they were, but a reply without media leaves nothing stored,
        // not even the addresses it did carry.
        for (const std::string *pOther : {&a.imaging, &a.ptz, &a.search, &a.replay, &a.display, &a.receiver,
                                          &a.analytics, &a.deviceIO}) {
            EXPECT_EQ(*pOther, "") << c.pszName;
        }
    }
    EXPECT_TRUE(m_log.contains("Get media address fail, url : " + deviceUrl()));

    // A reply with no Capabilities element at all returns the same code as one without media, so
    // the log line is what tells the two failures apart.
    m_camera.answer("GetCapabilities", "<tds:GetCapabilitiesResponse/>");
    EXPECT_EQ(m_device.getCapabilities(), kFail);
    EXPECT_TRUE(m_log.contains("stGetCapabilitiesResponse Capabilities is null, url : " + deviceUrl()));
}

// The defaults are built from the host and port of the device's own address. Their last parts
// differ from those the camera announces, for example "event" against "events_service", so the two
// sets cannot be mistaken for each other.
TEST_F(DeviceServiceTest, DefaultAddressesNeedNoRequest)
{
    ASSERT_EQ(m_device.buildDefaultServiceUrls(), 0u);
    EXPECT_TRUE(m_camera.requests().empty());
    const std::string base = "http://127.0.0.1:" + std::to_string(m_server.port()) + "/onvif/";
    Addresses a = addressesOf(m_device);
    EXPECT_EQ(a.deviceIO, base + "deviceio");
    EXPECT_EQ(a.imaging, base + "imaging");
    EXPECT_EQ(a.media, base + "media");
    EXPECT_EQ(a.ptz, base + "ptz");
    EXPECT_EQ(a.events, base + "event");
    EXPECT_EQ(a.analytics, base + "analytics");
    EXPECT_EQ(a.search, base + "search");
    EXPECT_EQ(a.replay, base + "replay");
    EXPECT_EQ(a.plus, base + "plus");
    EXPECT_EQ(a.receiver, base + "receiver");
    // Display and Media2 get no default and stay empty.
    EXPECT_EQ(a.display, "");
    EXPECT_EQ(m_device.media2Url(), "");
}

TEST_F(DeviceServiceTest, Media2AddressFromTheServiceList)
{
    const std::string media2Ns = "http://www.onvif.org/ver20/media/wsdl";
    auto service = [](const std::string &ns, const std::string &addr) {
        return "<tds:Service><tds:Namespace>" + ns + "</tds:Namespace><tds:XAddr>" + addr +
               "</tds:XAddr></tds:Service>";
    };
    const struct {
        const char *pszName;
        std::string answer;  // empty: the camera's own list
        uint32_t udwResult;
        std::string media2;
    } cases[] = {
        {"camera", "", 0, m_server.url("/onvif/media2_service")},
        {"listed twice",
         "<tds:GetServicesResponse>" + service(media2Ns, "http://a/one") + service(media2Ns, "http://a/two") +
             "</tds:GetServicesResponse>",
         0, "http://a/two"},
        {"not listed",
         "<tds:GetServicesResponse>" + service("http://www.onvif.org/ver10/media/wsdl", "http://a/m") +
             "</tds:GetServicesResponse>",
         0, ""},
        {"no services", "<tds:GetServicesResponse/>", kFail, ""},
    };
    for (const auto &c : cases) {
        CDeviceOnvif dev;
        dev.setLoginInfo(m_login);
        dev.setUrl(deviceUrl());
        // The "camera" case comes first, before any canned answer is set, so it sees the camera's
        // own list.
        if (!c.answer.empty()) {
            m_camera.answer("GetServices", c.answer);
        }
        // A marker that success must overwrite even when there is no Media2 service: in the "not
        // listed" case it goes from "unchanged" to an empty string. After a failure the marker is
        // not checked.
        std::string strMedia2 = "unchanged";
        EXPECT_EQ(dev.getMedia2Service(strMedia2), c.udwResult) << c.pszName;
        EXPECT_EQ(dev.media2Url(), c.media2) << c.pszName;
        if (c.udwResult == 0) {
            EXPECT_EQ(strMedia2, c.media2) << c.pszName;
        }
    }
    EXPECT_EQ(m_camera.requests("GetServices").at(0).text("IncludeCapability"), "false");
    EXPECT_TRUE(m_log.contains("Surpported Service is Null, url : " + deviceUrl()));
}

TEST_F(DeviceServiceTest, ScopesInReplyOrderAndTheLocalAddress)
{
    // Three entries, of which the middle one has no ScopeItem. It must be skipped rather than
    // added as an empty string, and the "&amp;" of the last one must come back as a plain "&".
    m_camera.answer("GetScopes",
                    "<tds:GetScopesResponse>"
                    "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef>"
                    "<tt:ScopeItem>onvif://www.onvif.org/type/NVT</tt:ScopeItem></tds:Scopes>"
                    "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef></tds:Scopes>"
                    "<tds:Scopes><tt:ScopeDef>Configurable</tt:ScopeDef>"
                    "<tt:ScopeItem>onvif://www.onvif.org/name/a&amp;b</tt:ScopeItem></tds:Scopes>"
                    "</tds:GetScopesResponse>");
    // getScopes() appends: what the caller's vector already holds stays in front of the scopes
    // from the reply.
    std::vector<std::string> vecScopes = {"kept"};
    ASSERT_EQ(m_device.getScopes(vecScopes), 0u);
    EXPECT_EQ(vecScopes, (std::vector<std::string>{"kept", "onvif://www.onvif.org/type/NVT",
                                                   "onvif://www.onvif.org/name/a&b"}));
    EXPECT_EQ(m_device.localAddr(), "127.0.0.1");
}

// No device comes near a thousand scopes or a megabyte of them: a reply past
// either is refused whole.
TEST_F(DeviceServiceTest, ScopesPastTheirBoundsAre202)
{
    // Builds a reply of n scopes, each with an item of udwLength characters, so that count and
    // total size can be pushed past their bounds separately.
    auto scopes = [](size_t n, size_t udwLength) {
        std::string body = "<tds:GetScopesResponse>";
        for (size_t i = 0; i < n; ++i) {
            body += "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>" + std::string(udwLength, 's') +
                    "</tt:ScopeItem></tds:Scopes>";
        }
        return body + "</tds:GetScopesResponse>";
    };
    // The first case sits on both bounds at once: 1024 scopes of 1024 characters are 1048576
    // bytes, and that still passes. The second is over in count alone, with 1025 scopes but only
    // 8200 bytes. The third is over in size alone, with 2 scopes and 1228800 bytes.
    const struct Case {
        size_t udwCount;
        size_t udwLength;
        uint32_t udwCode;
    } cases[] = {{1024, 1024, 0}, {1025, 8, 202}, {2, 600 * 1024, 202}};
    for (const Case &c : cases) {
        m_camera.answer("GetScopes", scopes(c.udwCount, c.udwLength));
        std::vector<std::string> vecScopes = {"kept"};
        EXPECT_EQ(m_device.getScopes(vecScopes), c.udwCode) << c.udwCount;
        // An accepted reply leaves 1024 + 1 entries, counting "kept". A refused one leaves just
        // "kept", so no scope read before the bound was hit may reach the caller.
        EXPECT_EQ(vecScopes.size(), c.udwCode == 0 ? c.udwCount + 1 : 1u) << c.udwCount;
    }
}

TEST_F(DeviceServiceTest, IdentityKeepsTextsTheReplyLacks)
{
    OnvifDeviceIdentity stIdentity;
    ASSERT_EQ(m_device.getDeviceInfo(stIdentity), 0u);
    EXPECT_EQ(stIdentity.strManufacturer, "devsim");
    EXPECT_EQ(stIdentity.strModel, "ONVIF-IPC-SIM");
    EXPECT_EQ(stIdentity.strFirmwareVersion, "1.0.0");
    EXPECT_EQ(stIdentity.strSerialNumber, "DS-ONVIF-0001");
    EXPECT_EQ(stIdentity.strHardwareId, "HW-O1");

    // The same record is passed again with a reply that holds only the model. The model changes,
    // and the other texts must keep their values from the first reply instead of being emptied.
    m_camera.answer("GetDeviceInformation",
                    "<tds:GetDeviceInformationResponse><tds:Model>M2</tds:Model></tds:GetDeviceInformationResponse>");
    ASSERT_EQ(m_device.getDeviceInfo(stIdentity), 0u);
    EXPECT_EQ(stIdentity.strModel, "M2");
    EXPECT_EQ(stIdentity.strManufacturer, "devsim");
    EXPECT_EQ(stIdentity.strSerialNumber, "DS-ONVIF-0001");
}

TEST_F(DeviceServiceTest, IdentityOverHttpDigestWhenEnableMOIIsOn)
{
    // The object needs a name to live until the test ends; a nameless temporary would be destroyed
    // on this very line.
    MoiSwitch moi;
    m_camera.setOpen("GetDeviceInformation", true);
    OnvifDeviceIdentity stIdentity;

    // A device that takes the request as it is: one request, no credentials.
    ASSERT_EQ(m_device.getDeviceInfo(stIdentity), 0u);
    // Read from the HTTP server rather than the camera, because the checks are on the HTTP header
    // and the raw body.
    std::vector<devsim::Request> sent = m_server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sent[0].body.find("UsernameToken"), std::string::npos);
    EXPECT_EQ(stIdentity.strModel, "ONVIF-IPC-SIM");

    // Challenged: answered once, with or without qop (the server checks it).
    for (bool bQop : {true, false}) {
        // Cleared so that the count of 2 below means the request that drew the challenge and the
        // one that answered it.
        m_server.clearRequests();
        m_server.setAuth(devsim::Auth::DigestMD5, "admin", "pw", bQop);
        // Emptied so that the model checked at the end of the round must come from this round's
        // reply.
        stIdentity = OnvifDeviceIdentity();
        ASSERT_EQ(m_device.getDeviceInfo(stIdentity), 0u) << bQop;
        sent = m_server.requests();
        ASSERT_EQ(sent.size(), 2u);
        std::string line = sent[1].header("Authorization");
        EXPECT_TRUE(sent[1].authenticated) << line;
        // Position 0 ties the match to the start of the header value, so the order of username and
        // realm is checked along with their text.
        EXPECT_EQ(line.find("Digest username=\"admin\", realm=\""), 0u) << line;
        EXPECT_NE(line.find("algorithm=\"MD5\", uri=\"/onvif/device_service\""), std::string::npos) << line;
        // The request counter and qop go together: both are present when the challenge offers qop,
        // and both are left out when it does not.
        EXPECT_EQ(line.find("nc=00000001") != std::string::npos, bQop) << line;
        EXPECT_EQ(line.find("qop=\"auth\"") != std::string::npos, bQop) << line;
        if (bQop) {
            // The searched text is 8 characters long, so at + 8 is the first character of the
            // value, and the distance from there to the closing quote is its length, 20.
            size_t at = line.find("cnonce=\"");
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(line.find('"', at + 8) - (at + 8), 20u) << line;
        }
        EXPECT_EQ(stIdentity.strModel, "ONVIF-IPC-SIM");
    }

    // Wrong credentials: the second answer is refused, no third try.
    m_server.clearRequests();
    // The server now expects a password the session does not have, so the digest is well formed
    // but wrong. The log line keeps the HTTP status 401 beside the returned 11201.
    m_server.setAuth(devsim::Auth::DigestMD5, "admin", "other");
    EXPECT_EQ(m_device.getDeviceInfo(stIdentity), 11201u);
    EXPECT_EQ(m_server.requests().size(), 2u);
    EXPECT_TRUE(m_log.contains("Get device Info fail, errcode : 401, retcode : 11201, url : " + deviceUrl()));
}

TEST_F(DeviceServiceTest, DigestChallengeWithoutNonceGetsNoAnswer)
{
    MoiSwitch moi;
    // Two replies on one path are served in turn: the first request gets the 401, the second the
    // identity. A digest cannot be computed without a nonce, so the request is repeated without an
    // Authorization header, and the outcome of that second request counts.
    m_server.route("POST", "/onvif/device_service",
                   devsim::Reply::code(401).header("WWW-Authenticate", "Digest realm=\"cam\""));
    m_server.route("POST", "/onvif/device_service",
                   devsim::Reply::text("<?xml version=\"1.0\"?><e:Envelope "
                                       "xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
                                       "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><e:Body>"
                                       "<tds:GetDeviceInformationResponse><tds:Model>NoNonce</tds:Model>"
                                       "</tds:GetDeviceInformationResponse></e:Body></e:Envelope>")
                       .header("Content-Type", "application/soap+xml"));
    OnvifDeviceIdentity stIdentity;
    ASSERT_EQ(m_device.getDeviceInfo(stIdentity), 0u);
    std::vector<devsim::Request> sent = m_server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[1].hasHeader("Authorization"));
    EXPECT_EQ(stIdentity.strModel, "NoNonce");

    // An unreachable device: the transport's code, no second request.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so bind() takes a free one and getsockname() reads back which. The
    // socket never listens and is closed, so a connection to that port finds nobody there.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    close(fd);
    m_device.setUrl("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/onvif/device_service");
    EXPECT_EQ(m_device.getDeviceInfo(stIdentity), 114u);
}

// A challenge value no header line carries (a control character), or the
// session's user name with one, gets no answer: the refusal stands after
// the one request that drew it.
TEST_F(DeviceServiceTest, AnAnswerNoHeaderLineCarriesIsNotSent)
{
    MoiSwitch moi;
    // A hex escape runs on while hex digits follow; "m" and "t" are none, so the escapes end as
    // the bytes 01 and 7f. In the last case the challenge is fine, but the line break in the user
    // name would begin a header line of its own.
    const struct {
        const char *pszChallenge;
        const char *pszUser;
    } cases[] = {
        {"Digest realm=\"c\x01m\", nonce=\"n1\"", "admin"},
        {"Digest realm=\"cam\", nonce=\"n1\", qop=\"au\x7fth\"", "admin"},
        {"Digest realm=\"cam\", nonce=\"n1\"", "admin\r\nX-Injected: 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszChallenge);
        // Drops the previous round's route, so each round is answered with its own challenge.
        m_server.clearRoutes();
        m_server.clearRequests();
        m_server.route("POST", "/onvif/device_service",
                       devsim::Reply::code(401).header("WWW-Authenticate", c.pszChallenge));
        m_login.m_strUserName = c.pszUser;
        m_device.setLoginInfo(m_login);
        OnvifDeviceIdentity stIdentity;
        EXPECT_EQ(m_device.getDeviceInfo(stIdentity), 11201u);
        // The code is the same as for wrong credentials, so the count makes the difference: one
        // request here, two when an answer was sent and refused. Unlike a challenge without a
        // nonce, this one is not followed by a plain repeat.
        EXPECT_EQ(m_server.requests().size(), 1u);
    }
}

TEST_F(DeviceServiceTest, ClockAsARecord)
{
    m_camera.setTimeZone("CST-8");
    OnvifDeviceTime stTime;
    ASSERT_EQ(m_device.getSystemTime(stTime), 0u);
    std::vector<devsim::SoapRequest> sent = m_camera.requests("GetSystemDateAndTime");
    ASSERT_EQ(sent.size(), 1u);
    // A token carries a time that the device compares with its clock, so the question that finds
    // out that clock has to work without one.
    EXPECT_FALSE(sent[0].hasToken);
    EXPECT_EQ(stTime.strTimeZone, "CST-8");
    EXPECT_EQ(stTime.udwDateTimeType, 0u);
    // The camera's time is not fixed by the test, so the fields are checked against ranges.
    EXPECT_GE(stTime.udwUTCYear, 2024u);
    EXPECT_GE(stTime.udwUTCMonth, 1u);
    EXPECT_LE(stTime.udwUTCMonth, 12u);
    EXPECT_EQ(m_device.deviceTimeText().back(), 'Z');
    // The month is written without a leading zero: March 2025 would begin "2025-3-".
    EXPECT_EQ(m_device.deviceTimeText().find(std::to_string(stTime.udwUTCYear) + "-" +
                                             std::to_string(stTime.udwUTCMonth) + "-"),
              0u);

    // This reply has a local time but no UTC time. The call still succeeds and fills the local
    // fields, while the UTC fields and the device's time text stay as they were.
    m_camera.answer("GetSystemDateAndTime",
                    "<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime><tt:DateTimeType>NTP</tt:DateTimeType>"
                    "<tt:DaylightSavings>true</tt:DaylightSavings><tt:LocalDateTime><tt:Time><tt:Hour>8</tt:Hour>"
                    "<tt:Minute>5</tt:Minute><tt:Second>9</tt:Second></tt:Time><tt:Date><tt:Year>2030</tt:Year>"
                    "<tt:Month>1</tt:Month><tt:Day>2</tt:Day></tt:Date></tt:LocalDateTime></tds:SystemDateAndTime>"
                    "</tds:GetSystemDateAndTimeResponse>");
    OnvifDeviceTime stLocal;
    // A year the reply does not contain, so finding it afterwards proves the field was not
    // written.
    stLocal.udwUTCYear = 1999;
    const std::string before = m_device.deviceTimeText();
    ASSERT_EQ(m_device.getSystemTime(stLocal), 0u);
    EXPECT_EQ(stLocal.udwUTCYear, 1999u);  // untouched
    EXPECT_EQ(m_device.deviceTimeText(), before);
    EXPECT_EQ(stLocal.udwDateTimeType, 1u);
    EXPECT_EQ(stLocal.udwDaylightSavings, 1u);
    EXPECT_EQ(stLocal.udwLocalYear, 2030u);
    EXPECT_EQ(stLocal.udwLocalDay, 2u);
    EXPECT_EQ(stLocal.udwLocalMinute, 5u);

    // With neither a UTC nor a local time there is no clock to report, and the call fails even
    // though the type and the daylight flag are present.
    m_camera.answer("GetSystemDateAndTime",
                    "<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime><tt:DateTimeType>Manual</tt:DateTimeType>"
                    "<tt:DaylightSavings>false</tt:DaylightSavings></tds:SystemDateAndTime>"
                    "</tds:GetSystemDateAndTimeResponse>");
    EXPECT_EQ(m_device.getSystemTime(stLocal), kFail);
    EXPECT_TRUE(m_log.contains("Get system time fail,url:" + deviceUrl() + "."));
}

}  // namespace onvif_test
