// The request frame against the simulated camera: the user token on the wire,
// faults turned into codes, and the one clock read and retry after a refusal.
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/onvif_manage.h"

namespace onvif_test {

namespace {

// The unsigned form of -1. getScopes returns it for a fault with no code of its own, for an empty
// service address and for a clock answer without UTC, so a test that expects it needs a request
// count or a log line to tell these apart.
constexpr uint32_t kUnlisted = 0xFFFFFFFFu;

// Turns the wire text back into epoch seconds. timegm reads the fields as UTC where mktime would
// apply the machine's time zone: "2026-12-27T10:00:00Z" gives 1798365600 anywhere.
int64_t createdSeconds(const std::string &strCreated)
{
    struct tm stTm = {};
    strptime(strCreated.c_str(), "%Y-%m-%dT%H:%M:%SZ", &stTm);
    return static_cast<int64_t>(timegm(&stTm));
}

// Yields a loopback port nobody listens on: the socket is bound to obtain a number, but listen is
// not called and it is closed before the number is used, so a connection there is refused at once.
uint16_t closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and bind lets the kernel choose a free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    // The chosen port is known only after bind; getsockname writes it over addr, in network byte
    // order.
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace

using FrameTest = CameraTest;

TEST_F(FrameTest, SignedRequestCarriesTheUserTokenAsTheStandardSays)
{
    // The text of this login field goes out as the Id of the user token, read back below as
    // tokenId.
    m_login.m_strReserved = "Token-7";
    m_device.setLoginInfo(m_login);
    std::vector<std::string> vecScopes;
    ASSERT_EQ(m_device.getScopes(vecScopes), 0u);

    std::vector<devsim::SoapRequest> sent = m_camera.requests();
    // One request means the first signature was accepted: a refusal would have added a clock read
    // and a second GetScopes. The assertion also guards the sent[0] that follows.
    ASSERT_EQ(sent.size(), 1u);
    const devsim::SoapRequest &r = sent[0];
    EXPECT_TRUE(r.authorised) << r.refusal;  // the camera's own digest check
    EXPECT_EQ(r.envelopeNs, "http://www.w3.org/2003/05/soap-envelope");
    EXPECT_EQ(r.operation, "GetScopes");
    EXPECT_EQ(r.operationNs, "http://www.onvif.org/ver10/device/wsdl");
    EXPECT_EQ(r.username, "admin");
    EXPECT_EQ(r.passwordType,
              "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest");
    EXPECT_EQ(r.tokenId, "Token-7");
    EXPECT_FALSE(r.securityAttributes);
    EXPECT_FALSE(r.nonceEncodingType);
    // Base64 of 20 hexadecimal characters.
    EXPECT_EQ(r.nonce.size(), 28u);
    // "2026-12-27T10:00:00Z" is 20 characters: whole seconds, no fraction, and Z for UTC.
    EXPECT_EQ(r.created.size(), 20u);
    // Two seconds of slack, since the clock may tick between signing the request and this check.
    EXPECT_LE(std::llabs(createdSeconds(r.created) - static_cast<int64_t>(time(nullptr))), 2);
    EXPECT_NE(r.envelope.find("<wsse:Security>"), std::string::npos) << r.envelope;

    // No wsu:Id at all when the record has no text for it.
    m_login.m_strReserved.clear();
    m_device.setLoginInfo(m_login);
    // Without this, requests()[0] below would still be the request that carried Token-7.
    m_camera.clearRequests();
    ASSERT_EQ(m_device.getScopes(vecScopes), 0u);
    EXPECT_EQ(m_camera.requests()[0].envelope.find("Id="), std::string::npos);
}

// Checks the pure helpers behind the token with fixed inputs, so no camera is needed and the
// results do not depend on the current time.
TEST(UserToken, DigestCreationTimeAndDates)
{
    // SHA-1 over nonce, creation time and password, Base64-encoded.
    EXPECT_EQ(onvifPasswordDigest("009e9e5d32a1d9a3892c", "2026-12-27T10:00:00Z", "pw"),
              "/Vs/3HDKmpuPTo5XDJKNZf05GfA=");

    const struct {
        int64_t ddwTime;
        const char *pszText;
    } created[] = {
        {1798365600, "2026-12-27T10:00:00Z"},
        {0, "1970-01-01T00:00:00Z"},
        {INT64_MAX, "1969-12-31T23:59:59Z"},  // cannot be broken down
    };
    // The year of INT64_MAX seconds does not fit the int of struct tm. The expected text for it is
    // that of second -1, one second before the epoch, and not an empty string.
    for (const auto &c : created) {
        EXPECT_EQ(onvifCreatedText(c.ddwTime), c.pszText) << c.ddwTime;
    }

    const struct {
        int32_t y, mo, d, h, mi, s;
        int64_t ddwSeconds;
    } dates[] = {
        {2026, 12, 27, 10, 0, 0, 1798365600}, {2024, 2, 29, 23, 59, 60, 1709251200}, {2026, 13, 1, 0, 0, 0, -1},
        {2026, 0, 1, 0, 0, 0, -1},            {1969, 12, 31, 0, 0, 0, -1},           {2026, 1, 1, 24, 0, 0, -1},
    };
    // Second 60 is accepted as a leap second and rolls over: 2024-02-29 23:59:60 gives 1709251200,
    // which is 2024-03-01 00:00:00. Month 0 or 13, hour 24 and a year before 1970 give -1.
    for (const auto &c : dates) {
        EXPECT_EQ(onvifUtcSeconds(c.y, c.mo, c.d, c.h, c.mi, c.s), c.ddwSeconds) << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST_F(FrameTest, FaultsBecomeCodes)
{
    // The reason text alone must be enough to recognise a refusal; the next fault is the opposite
    // case, where the subcode decides although the reason reads differently.
    devsim::SoapFault reasonOnly;
    reasonOnly.reason = "Sender not Authorized";
    devsim::SoapFault subcodeOtherReason = devsim::SoapFault::notAuthorized();
    subcodeOtherReason.reason = "The action requested requires authorization";
    devsim::SoapFault weakReason;
    weakReason.reason = "Remote user with weak password";
    devsim::SoapFault noSubcode;
    noSubcode.code = "SOAP-ENV:Receiver";
    noSubcode.reason = "busy";
    // The error namespace under a prefix of the device's own choosing.
    m_camera.declarePrefix("err", "http://www.onvif.org/ver10/error");
    // The prefix err is bound to the error namespace, so the subcode has to be matched by what its
    // prefix stands for and not by the literal "ter:". The reason is set to "no" so that the text
    // cannot lead to 102.
    devsim::SoapFault otherPrefix = devsim::SoapFault::invalidArgVal();
    otherPrefix.subcode = "err:InvalidArgVal";
    otherPrefix.reason = "no";

    // The two counts show whether a fault is treated as a refusal. For 11201 the sequence is
    // GetScopes, GetSystemDateAndTime, GetScopes again, hence 2 and 1; the fault is still in place
    // for the retry, so the code stays 11201. Any other fault ends the call after one request,
    // hence 1 and 0.
    const struct {
        const char *pszName;
        devsim::SoapFault fault;
        uint32_t udwCode;
        size_t udwRequests;    // GetScopes sent
        size_t udwClockReads;  // GetSystemDateAndTime sent
    } cases[] = {
        {"NotAuthorized", devsim::SoapFault::notAuthorized(), 11201, 2, 1},
        {"reason only", reasonOnly, 11201, 2, 1},
        {"NotAuthorized subcode", subcodeOtherReason, 11201, 2, 1},
        {"HTTP 401", devsim::SoapFault::httpOnly(401), 11201, 2, 1},
        {"InvalidArgVal", devsim::SoapFault::invalidArgVal(), 102, 1, 0},
        {"other prefix", otherPrefix, 102, 1, 0},
        {"ActionNotSupported", devsim::SoapFault::subcodeOnly("ter:ActionNotSupported"), 113, 1, 0},
        {"weak password subcode", devsim::SoapFault::subcodeOnly("ter:RemoteUserWithWeakPassword"), 11219, 1, 0},
        {"weak password reason", weakReason, 11219, 1, 0},
        {"unlisted subcode", devsim::SoapFault::subcodeOnly("ter:NoProfile"), kUnlisted, 1, 0},
        {"addressing header marked mustUnderstand", devsim::SoapFault::noToken(), 102, 1, 0},
        // The device's answer is never a time-out: a fault the table does not
        // know is -1, a reply that cannot be read 202.
        {"no subcode", noSubcode, kUnlisted, 1, 0},
        {"SOAP 1.1", devsim::SoapFault::soap11Fault("SOAP-ENV:Server", "busy"), kUnlisted, 1, 0},
        {"SOAP 1.1 naming the error", devsim::SoapFault::soap11Fault("ter:InvalidArgVal", "bad"), 102, 1, 0},
        {"HTTP 500 without body", devsim::SoapFault::httpOnly(500), 202, 1, 0},
        {"HTTP 404 without body", devsim::SoapFault::httpOnly(404), 202, 1, 0},
    };
    for (const auto &c : cases) {
        // The counts are per case, so earlier requests must go first. The device object is the
        // same throughout, and each refused call reads the clock anew.
        m_camera.clearRequests();
        m_camera.fault("GetScopes", c.fault);
        std::vector<std::string> vecScopes;
        EXPECT_EQ(m_device.getScopes(vecScopes), c.udwCode) << c.pszName;
        EXPECT_EQ(count("GetScopes"), c.udwRequests) << c.pszName;
        EXPECT_EQ(count("GetSystemDateAndTime"), c.udwClockReads) << c.pszName;
        EXPECT_TRUE(vecScopes.empty()) << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("Get scopes fail, errcode : "));
    EXPECT_TRUE(m_log.contains(", retcode : 102, url : " + deviceUrl() + "."));
}

// Cameras put WS-Addressing items marked mustUnderstand into the header of
// their faults: every service reads the fault behind them.
TEST_F(FrameTest, FaultBehindAnAddressingHeaderOnEveryService)
{
    COnvifManager manager;
    manager.setLoginInfo(m_login);
    manager.serviceDevice().setUrl(deviceUrl());
// Expanded once for each entry of KV_ONVIF_SERVICES; cls and member are ignored here. An entry
// named X becomes manager.serviceX().setServiceUrl() with the server's address for "/onvif/X", so
// a service added to that list gets its address without a change here.
#define KV_ATTACH(name, cls, member) manager.service##name().setServiceUrl(m_server.url("/onvif/" #name));
    KV_ONVIF_SERVICES(KV_ATTACH)
#undef KV_ATTACH
    manager.serviceMedia().setMedia2Url(m_server.url("/onvif/Media2"));
    // The star puts the fault on every operation, the clock read included, so the last row of the
    // table fails like the others.
    m_camera.fault("*", devsim::SoapFault::noToken());

    std::vector<std::string> vecTexts;
    std::vector<OnvifProfileInfo> vecProfiles;
    std::vector<OnvifAnalyticsConfig> vecConfigs;
    std::vector<OnvifDigitalInputEntry> vecInputs;
    std::vector<OnvifPaneLayout> vecPanes;
    OnvifImagingSettings stImaging;
    OnvifPtzStatusInfo stStatus;
    OnvifReceiverCfg stReceiver;
    OnvifMaskList stMasks;
    std::string strText;
    // The calls differ in arguments and result types, so each is wrapped in a lambda. They capture
    // the result variables above by reference, and those must outlive the table.
    const struct {
        const char *pszService;
        std::function<uint32_t()> call;
    } services[] = {
        {"device", [&] { return manager.serviceDevice().getScopes(vecTexts); }},
        {"media", [&] { return manager.serviceMedia().getProfiles(vecProfiles); }},
        {"media2", [&] { return manager.serviceMedia().getMedia2Profiles(vecProfiles); }},
        {"PTZ", [&] { return manager.servicePTZ().getPTZStatus("Profile_1", stStatus); }},
        {"device-IO", [&] { return manager.serviceDeviceIO().getAlarmInputInfo(vecInputs); }},
        {"imaging", [&] { return manager.serviceImaging().getImagingSettings("VS_1", stImaging); }},
        {"analytics", [&] { return manager.serviceAnalysis().getRules("VAC_1", vecConfigs); }},
        {"receiver", [&] { return manager.serviceReceiver().getReceiver(stReceiver); }},
        {"replay", [&] { return manager.serviceReplay().getReplayUrl("Rec_1", 0, 1, strText); }},
        {"search", [&] { return manager.serviceSearch().endSearch("Search_1"); }},
        {"display", [&] { return manager.serviceDisplay().getLayout("VO_1", vecPanes); }},
        {"plus", [&] { return manager.servicePlus().getPrivacyMasksInfo("VEC_1", stMasks); }},
        {"events", [&] { return manager.serviceEvents().subscribe(strText, 0); }},
        {"device clock", [&] {
             int64_t ddwUtc = 0;
             return manager.serviceDevice().getSystemUTCTime(ddwUtc);
         }},
    };
    for (const auto &c : services) {
        m_camera.clearRequests();
        EXPECT_EQ(c.call(), 102u) << c.pszService;
        // One request each: 102 is not a refusal, so no service may read the clock or retry.
        EXPECT_EQ(m_camera.requests().size(), 1u) << c.pszService;
    }
}

TEST_F(FrameTest, TransportFailuresAre114WithoutRetry)
{
    // The receive time-out is lowered so that the camera's silence outlasts it and the call ends
    // as a transport failure.
    soapRevTimeOut().set(1, 60);
    m_camera.fault("GetScopes", devsim::SoapFault::silence(3000));
    std::vector<std::string> vecScopes;
    EXPECT_EQ(m_device.getScopes(vecScopes), 114u);
    EXPECT_EQ(count("GetScopes"), 1u);

    m_camera.clearRequests();
    // The second kind of failure: the connection itself is refused, so nothing reaches the camera.
    m_device.setUrl("http://127.0.0.1:" + std::to_string(closedPort()) + "/onvif/device_service");
    EXPECT_EQ(m_device.getScopes(vecScopes), 114u);
    EXPECT_TRUE(m_camera.requests().empty());
}

TEST_F(FrameTest, NoServiceAddressSendsNothing)
{
    m_device.setUrl("");
    std::vector<std::string> vecScopes;
    OnvifDeviceTime stTime;
    int64_t ddwUtc = 0;
    // An empty address gives -1 and not the transport's 114, because no connection is tried.
    EXPECT_EQ(m_device.getScopes(vecScopes), kUnlisted);
    EXPECT_EQ(m_device.getSystemTime(stTime), kUnlisted);
    EXPECT_EQ(m_device.getSystemUTCTime(ddwUtc), kUnlisted);
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_TRUE(m_log.contains("No Support."));
}

// A camera an hour ahead: the first signed request is refused, the clock is
// read once without a token, the retry is signed at the camera's time, and
// every later request of the session, on any service object, goes through
// at once.
TEST_F(FrameTest, ClockSkewIsLearntOnceForTheSession)
{
    m_camera.setClockSkew(3600);
    // The lock and the offset belong to the test and the manager is handed their addresses. They
    // are declared before it so that they are destroyed after it.
    RWLock lockOffset;
    int64_t ddwOffset = 0;
    COnvifManager manager;
    manager.setTimeOffsetRef(&lockOffset, &ddwOffset);
    manager.setLoginInfo(m_login);
    manager.serviceDevice().setUrl(deviceUrl());

    std::vector<std::string> vecScopes;
    ASSERT_EQ(manager.getScopes(vecScopes), 0u);
    std::vector<devsim::SoapRequest> sent = m_camera.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].operation, "GetScopes");
    EXPECT_EQ(sent[0].refusal, "creation time outside the window");
    EXPECT_EQ(sent[1].operation, "GetSystemDateAndTime");
    // The clock read goes out unsigned: a token stamped with the local time would be refused like
    // the first request.
    EXPECT_FALSE(sent[1].hasToken);
    EXPECT_EQ(sent[2].operation, "GetScopes");
    EXPECT_TRUE(sent[2].authorised) << sent[2].refusal;
    EXPECT_EQ(sent[2].nonce, sent[0].nonce);  // the same nonce, a new creation time
    EXPECT_LE(std::llabs(createdSeconds(sent[2].created) - (static_cast<int64_t>(time(nullptr)) + 3600)), 2);
    EXPECT_FALSE(vecScopes.empty());
    // The offset is camera time minus local time: 11:00:00 on the camera against 10:00:00 here is
    // 3600. It is added to the local time when signing.
    EXPECT_LE(std::llabs(ddwOffset - 3600), 2);
    // The media service has sent nothing yet, but already sees the offset learnt through the
    // device service.
    EXPECT_LE(std::llabs(manager.serviceMedia().timeOffset() - 3600), 2);

    m_camera.clearRequests();
    OnvifDeviceIdentity stIdentity;
    ASSERT_EQ(manager.getDeviceInfo(stIdentity), 0u);
    sent = m_camera.requests();
    // One request instead of three: the stored offset makes the first signature valid.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].authorised) << sent[0].refusal;
    EXPECT_EQ(stIdentity.strModel, "ONVIF-IPC-SIM");
}

TEST_F(FrameTest, WrongPasswordReadsTheClockOnceAndFails)
{
    // The user name stays right, so the camera refuses the digest itself. No clock correction can
    // mend that, and the retry must end in 11201 instead of starting another round.
    m_camera.setCredentials("admin", "another");
    std::vector<std::string> vecScopes;
    EXPECT_EQ(m_device.getScopes(vecScopes), 11201u);
    std::vector<devsim::SoapRequest> sent = m_camera.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].refusal, "wrong digest");
    EXPECT_EQ(sent[1].operation, "GetSystemDateAndTime");
    EXPECT_EQ(sent[2].refusal, "wrong digest");
    EXPECT_TRUE(m_log.contains("retcode : 11201, url : " + deviceUrl()));
}

TEST_F(FrameTest, ClockWithoutUtcFailsTheResync)
{
    // The skew is there to get the first GetScopes refused, which is what sets off the clock read.
    m_camera.setClockSkew(-7200);
    m_camera.setSystemTimeParts(false, true, true);
    std::vector<std::string> vecScopes;
    // The failed clock read replaces the refusal's 11201 with its own code, and without a new time
    // GetScopes is not sent again.
    EXPECT_EQ(m_device.getScopes(vecScopes), kUnlisted);
    EXPECT_EQ(count("GetScopes"), 1u);
    EXPECT_EQ(count("GetSystemDateAndTime"), 1u);
    EXPECT_TRUE(m_log.contains("update user name token digest fail, retcode : -1, url : " + deviceUrl()));

    // A failed clock read returns its own code: here the transport's.
    soapRevTimeOut().set(1, 60);
    m_camera.fault("GetSystemDateAndTime", devsim::SoapFault::silence(3000));
    // The earlier failure left no usable offset, so GetScopes is refused again and the clock read,
    // now silent, supplies the 114.
    EXPECT_EQ(m_device.getScopes(vecScopes), 114u);
}

}  // namespace onvif_test
