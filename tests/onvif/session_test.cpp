// A logged-in ONVIF session against the simulated camera: stream, replay
// and snapshot addresses as the way the application reaches the device
// asks for them, key frames, lookups by device token, and the session's
// credentials.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "request/ovra_device.h"
#include "base/velkit_func.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/media/media_url_records.h"

namespace onvif_test {

namespace {

struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};
using Device = std::unique_ptr<CNetOnvif, DeviceRef>;

class OnvifSessionTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_strHost = "127.0.0.1:" + std::to_string(m_server.port());
    }
    void login()
    {
        m_dev.reset(KV_NEW(CNetOnvif));
        DevLoginInfo stRecord = m_login;
        ASSERT_EQ(m_dev->login(stRecord, 0, nullptr), 0u);
        m_camera.clearRequests();
    }
    // The session as reached through another address (connection modes 2
    // to 4 are given by the road that found the device).
    void reachAs(const std::string &strIP, uint32_t udwAddrKind, uint32_t udwConnMode)
    {
        DevLoginInfo stInfo;
        m_dev->getLoginInfo(stInfo);
        stInfo.m_strDevIP = strIP;
        stInfo.m_udwAddrKind = udwAddrKind;
        stInfo.m_udwConnMode = udwConnMode;
        stInfo.m_udwPort = 8080;
        stInfo.m_udwRTSPPort = 10554;
        m_dev->setLoginInfo(stInfo);
    }
    uint32_t liveUrl(uint32_t udwChannel, uint32_t udwStream, std::string &strUrl)
    {
        OvraPreviewInfo stPreview{};
        stPreview.dwChannelID = udwChannel;
        stPreview.dwStreamType = udwStream;
        std::string strUser, strPassword;
        strUrl.clear();
        return m_dev->getLivingStreamUrl(&stPreview, strUrl, strUser, strPassword);
    }
    std::string m_strHost;
    Device m_dev;
};

}  // namespace

TEST_F(OnvifSessionTest, StreamAndSnapshotAddressesFollowTheRoadToTheDevice)
{
    login();
    const struct {
        const char *pszName;
        const char *pszIP;
        uint32_t udwAddrKind;
        uint32_t udwConnMode;
        std::string live;
        std::string snapshot;
    } cases[] = {
        {"direct", nullptr, 0, 0, "rtsp://" + m_strHost + "/live/Profile_1", "http://" + m_strHost + "/snapshot/Profile_1"},
        {"NAT as the mapping page found it", "198.51.100.4", 0, 1, "rtsp://" + m_strHost + "/live/Profile_1",
         "http://198.51.100.4:8080/snapshot/Profile_1"},
        {"mapped address", "203.0.113.7", 0, 2, "rtsp://203.0.113.7:10554/live/Profile_1",
         "http://203.0.113.7:8080/snapshot/Profile_1"},
        {"IPv6 relay", "2001:db8::5", kDevAddrKindIPv6, 3, "rtsp://[2001:db8::5]:10554/live/Profile_1",
         "http://[2001:db8::5]:8080/snapshot/Profile_1"},
    };
    for (const auto &c : cases) {
        if (c.pszIP != nullptr) {
            reachAs(c.pszIP, c.udwAddrKind, c.udwConnMode);
        }
        std::string strUrl;
        ASSERT_EQ(liveUrl(1, 0, strUrl), 0u) << c.pszName;
        EXPECT_EQ(strUrl, c.live) << c.pszName;
        ASSERT_EQ(m_dev->getSnapShotUrl(1, 0, strUrl), 0u) << c.pszName;
        EXPECT_EQ(strUrl, c.snapshot) << c.pszName;
    }
    // Each address cost one request of the media service, on the profile of
    // the channel's stream.
    const std::vector<devsim::SoapRequest> uris = m_camera.requests("GetStreamUri");
    ASSERT_EQ(uris.size(), 4u);
    EXPECT_EQ(uris[0].text("ProfileToken"), "Profile_1");
    EXPECT_EQ(uris[0].text("Protocol"), "RTSP");
    EXPECT_EQ(uris[0].text("Stream"), "RTP-Unicast");
    std::string strUrl;
    ASSERT_EQ(liveUrl(1, 1, strUrl), 0u);
    EXPECT_EQ(m_camera.requests("GetStreamUri").back().text("ProfileToken"), "Profile_2");

    EXPECT_EQ(m_dev->getSnapShotUrl(1, 2, strUrl), 102u);
    EXPECT_TRUE(m_log.contains("Get snapshot url. Get profile token fail."));
    m_camera.fault("GetSnapshotUri", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_dev->getSnapShotUrl(1, 0, strUrl), 102u);
    EXPECT_TRUE(m_log.contains("Get snapshot url fail"));
    m_camera.fault("GetStreamUri", devsim::SoapFault::subcodeOnly("ter:ActionNotSupported"), 1);
    EXPECT_NE(liveUrl(1, 0, strUrl), 0u);
    EXPECT_TRUE(m_log.contains("Get Stream Url fail, IP : 2001:db8::5, chl : 1, stream type : 0"));
}

// A stream the channel table does not have is asked of the Ovra hub: the
// RSA form, then, while the library has not marked the RSA form failed,
// the plain form; the hub's address is moved as the device's own is.
TEST_F(OnvifSessionTest, StreamsWithoutAProfileAreAskedOfTheHub)
{
    MoiSwitch context;
    s_pSingleObj->m_bEnableMOI = 0;
    login();
    auto hubRequests = [this] {
        std::string strVerbs;
        for (const devsim::Request &r : m_server.requests()) {
            if (r.path.find("/Channels/1/Media/Video/Streams/2/LiveStreamURL") != std::string::npos) {
                strVerbs += r.method + " ";
            }
        }
        m_server.clearRequests();
        return strVerbs;
    };
    m_server.clearRequests();
    std::string strUrl;
    // The device does not speak the hub's protocol: its answer is the result.
    EXPECT_NE(liveUrl(1, 2, strUrl), 0u);
    EXPECT_EQ(hubRequests(), "POST GET ");
    EXPECT_EQ(s_pSingleObj->m_bRSAStreamUrlFailed.load(), 1u);
    EXPECT_TRUE(m_log.contains("Get stream url. Get profile token fail."));
    EXPECT_TRUE(m_camera.requests("GetStreamUri").empty());

    // The plain form answers, through a mapped address.
    s_pSingleObj->m_bRSAStreamUrlFailed.store(0);
    m_server.route("GET", "/OVRA/V1.0/Channels/1/Media/Video/Streams/2/LiveStreamURL",
                   devsim::Reply::envelope(0, "{\"URL\":\"rtsp://10.0.0.5:554/ch1/2\"}"));
    DevLoginInfo stInfo;
    m_dev->getLoginInfo(stInfo);
    stInfo.m_udwConnMode = 2;
    stInfo.m_udwRTSPPort = 10554;
    m_dev->setLoginInfo(stInfo);
    ASSERT_EQ(liveUrl(1, 2, strUrl), 0u);
    EXPECT_EQ(strUrl, "rtsp://127.0.0.1:10554/ch1/2");
    EXPECT_EQ(hubRequests(), "POST GET ");

    // An RSA answer without an address once the flag is set: no plain form.
    m_server.route("POST", "/OVRA/V1.0/Channels/1/Media/Video/Streams/2/LiveStreamURL",
                   devsim::Reply::envelope(0, "{}"));
    EXPECT_NE(liveUrl(1, 2, strUrl), 0u);
    EXPECT_EQ(hubRequests(), "POST ");
    EXPECT_EQ(m_dev->getLivingStreamUrl(nullptr, strUrl, strUrl, strUrl), 102u);
}

TEST_F(OnvifSessionTest, ReplayAddressesNeedARecordingToken)
{
    login();
    m_camera.answer("trp:GetReplayUri", [](const devsim::SoapRequest &req) {
        return "<trp:GetReplayUriResponse><trp:Uri>rtsp://10.0.0.9:554/replay/" + req.text("RecordingToken") +
               "</trp:Uri></trp:GetReplayUriResponse>";
    });
    std::string strUrl;
    EXPECT_EQ(m_dev->getReplayUrl(1, strUrl), 102u);
    EXPECT_TRUE(m_camera.requests("GetReplayUri").empty());

    m_dev->setChnRecordingToken(1, "");
    EXPECT_EQ(m_dev->getReplayUrl(1, strUrl), 102u);
    EXPECT_TRUE(m_log.contains("Get replay Url. Can not find the res, recording source token is empty, IP : 127.0.0.1, "
                               "chl : 1, stream type : 0"));

    m_dev->setChnRecordingToken(1, "REC_1");
    ASSERT_EQ(m_dev->getReplayUrl(1, strUrl), 0u);
    EXPECT_EQ(strUrl, "rtsp://10.0.0.9:554/replay/REC_1");
    EXPECT_EQ(m_camera.requests("GetReplayUri").at(0).text("Protocol"), "RTSP");
    reachAs("203.0.113.7", 0, 4);
    ASSERT_EQ(m_dev->getReplayUrl(1, strUrl), 0u);
    EXPECT_EQ(strUrl, "rtsp://203.0.113.7:10554/replay/REC_1");

    // Every failure of the replay service is 102.
    m_camera.fault("GetReplayUri", devsim::SoapFault::notAuthorized());
    EXPECT_EQ(m_dev->getReplayUrlByToken("REC_1", strUrl), 102u);
    EXPECT_TRUE(m_log.contains("Get replay Url fail, IP : 203.0.113.7"));
}

TEST_F(OnvifSessionTest, KeyFramesOnTheChannelsProfile)
{
    login();
    ASSERT_EQ(m_dev->makeKeyFrame(1, 1), 0u);
    EXPECT_EQ(m_camera.requests("SetSynchronizationPoint").at(0).text("ProfileToken"), "Profile_2");
    ASSERT_EQ(m_dev->updateVideoChlInfo(1, 207), 0u);  // the device reports the channel deleted
    EXPECT_EQ(m_dev->makeKeyFrame(1, 0), 102u);
    EXPECT_TRUE(m_log.contains("Make key frame. Get profile token fail."));
    EXPECT_EQ(m_camera.requests("SetSynchronizationPoint").size(), 1u);
}

TEST_F(OnvifSessionTest, ChannelsByDeviceToken)
{
    devsim::OnvifMedia media;
    media.videoSources = {"VS_1", "VS_2", "VS_3"};
    media.audioSources = {"AS_1", "AS_2"};
    for (int i = 1; i <= 3; ++i) {
        for (const char *pszStream : {"a", "b"}) {
            devsim::OnvifMediaProfile profile;
            profile.token = "P" + std::to_string(i) + pszStream;
            profile.name = profile.token;
            profile.videoSource = "VS_" + std::to_string(i);
            media.profiles.push_back(profile);
        }
    }
    m_camera.setMedia(media);
    login();
    EXPECT_EQ(m_dev->getChnListSize(), 3u);
    EXPECT_EQ(m_dev->getChnIDByToken("VSC_VS_2"), 2);
    EXPECT_EQ(m_dev->getChnIDByToken("VS_3"), 3);
    EXPECT_EQ(m_dev->getChnIDByToken("VS_9"), -1);
    EXPECT_EQ(m_dev->getChnIDByAudioToken("AS_2"), 2);
    EXPECT_EQ(m_dev->getChnIDByAudioToken("AS_9"), -1);

    const struct {
        uint32_t udwType;
        const char *pszToken;
        uint32_t udwChannel;
        uint32_t udwStream;
    } cases[] = {
        {1012, "VEC_P3b", 3, 1},  // media configuration changed: the encoder's channel and stream
        {1012, "VEC_none", 99, 99},
        {12, "AS_2", 2, 99},      // audio detection
        {13, "AS_9", 99, 99},
        {7, "VS_1", 99, 99},      // an input alarm names no channel
        {611, "VS_1", 99, 99},
        {1, "VSC_VS_3", 3, 99},   // every other kind: by video token
        {1, "unknown", 99, 99},
    };
    for (const auto &c : cases) {
        uint32_t udwChannel = 99;
        uint32_t udwStream = 99;
        m_dev->locateAlarmChannel(c.udwType, c.pszToken, udwChannel, udwStream);
        EXPECT_EQ(udwChannel, c.udwChannel) << c.udwType << " " << c.pszToken;
        EXPECT_EQ(udwStream, c.udwStream) << c.udwType << " " << c.pszToken;
    }
    EXPECT_TRUE(m_log.contains("parseChn Failed."));
}

// A camera that also speaks Ovra gives the hub its RSA key: the V1.1
// request first, V1.0 when that is refused.
TEST_F(OnvifSessionTest, TheDevicesKeyThroughTheHub)
{
    devsim::OvraDevice ovra(m_server);
    ovra.setCredentials("admin", "pw");
    login();
    DevLoginInfo stRecord;
    m_dev->getLoginInfo(stRecord);
    ASSERT_EQ(m_dev->getRSAPublicKey(stRecord), 0u);
    EXPECT_FALSE(stRecord.m_strRSAPublicKeyN.empty());
    EXPECT_EQ(stRecord.m_enAuthMode, 2);

    m_server.route("GET", "/OVRA/V1.1/System/Security/RSA", devsim::Reply::code(404));
    DevLoginInfo stOld;
    m_dev->getLoginInfo(stOld);
    ASSERT_EQ(m_dev->getRSAPublicKey(stOld), 0u);
    EXPECT_EQ(stOld.m_enAuthMode, 0);
    EXPECT_TRUE(m_log.contains("getRSAPublicKeyEx failed ,retcode : "));
}

// The client's address as the device sees it, asked of the hub: a NAT
// between them only when it differs from the local address of the login.
TEST_F(OnvifSessionTest, ClientAddressBehindANat)
{
    login();
    const char *kPath = "/OVRA/V1.0/Network/NATOutAddress";
    auto answer = [this, kPath](const std::string &strAddr) {
        m_server.route("GET", kPath, [strAddr](const devsim::Request &) {
            return devsim::Reply::envelope(0, "{\"IPAddress\":\"" + strAddr + "\"}");
        });
    };
    uint32_t udwMode = 9;
    answer("127.0.0.1");  // the local address the login found
    ASSERT_EQ(m_dev->getClientNatMode(udwMode), 0u);
    EXPECT_EQ(udwMode, 0u);
    answer("198.51.100.9");
    ASSERT_EQ(m_dev->getClientNatMode(udwMode), 0u);
    EXPECT_EQ(udwMode, 1u);
    EXPECT_TRUE(m_log.contains("getNatIPAddr, m_dwNetWorkModeClient : 1, userID : "));
    char szAddr[8];
    memset(szAddr, 'x', sizeof(szAddr));
    ASSERT_EQ(m_dev->getNatIPAddr_V30(sizeof(szAddr), szAddr), 0u);
    EXPECT_STREQ(szAddr, "198.51.");

    m_server.route("GET", kPath, [](const devsim::Request &) { return devsim::Reply::code(404); });
    EXPECT_EQ(m_dev->getNatIPAddr(), static_cast<uint32_t>(-1));
    EXPECT_EQ(m_dev->getSubscribeState(), 0u);
    EXPECT_NE(m_dev->getNatIPAddr_V30(sizeof(szAddr), szAddr), 0u);
    EXPECT_TRUE(m_log.contains("Get Nat IP fail, retcode : "));
}

TEST(OnvifRelayToken, ChannelOfARelayOutput)
{
    const struct {
        std::string token;
        uint32_t udwResult;
        uint32_t udwChannel;
    } cases[] = {
        {"AlarmOutput_3", 0, 3},
        {"AlarmOutput_D12_1", 0, 12},
        {"AlarmOutput_255", 0, 255},
        {"AlarmOutput_D7_", 0, 7},
        {"AlarmOutput_0", 102, 77},
        {"AlarmOutput_256", 102, 77},
        {"AlarmOutput_x", 102, 77},
        {"AlarmOutput_3x", 102, 77},
        {"AlarmOutput_D12", 102, 77},
        {"AlarmOutput_D_1", 102, 77},
        {"AlarmOutput_", 102, 77},
        {"RelayOutput_3", 102, 77},
        {"AlarmOutput_1" + std::string(60, '0'), 102, 77},  // longer than 64
    };
    for (const auto &c : cases) {
        uint32_t udwChannel = 77;
        EXPECT_EQ(CNetOnvif::outPutToken2ChannelID(c.token.c_str(), udwChannel), c.udwResult) << c.token;
        EXPECT_EQ(udwChannel, c.udwChannel) << c.token;
    }
    uint32_t udwChannel = 0;
    EXPECT_EQ(CNetOnvif::outPutToken2ChannelID(nullptr, udwChannel), 102u);
}

// Credentials of the session: every holder of the login record follows a
// new password or the dynamic password.
// The device object, the service manager and its services, the Ovra hub
// and its areas hold the session's password in one store.
TEST_F(OnvifSessionTest, ThePasswordIsHeldOnce)
{
    login();
    for (const char *pszPassword : {"pw", "new-pw"}) {
        SCOPED_TRACE(pszPassword);
        ASSERT_EQ(m_dev->updatePassword("admin", pszPassword), 0u);
        DevLoginInfo st;
        m_dev->getLoginInfo(st);
        EXPECT_EQ(st.m_strPassword, pszPassword);
        const char *pStore = st.m_strPassword.data();
        EXPECT_EQ(m_dev->onvifManager().getLoginInfo().m_strPassword.data(), pStore);
#define KV_SAME_STORE(name, cls, member) \
    EXPECT_EQ(m_dev->onvifManager().service##name().getLoginInfo().m_strPassword.data(), pStore) << #name;
        KV_ONVIF_SERVICES(KV_SAME_STORE)
#undef KV_SAME_STORE
        DevLoginInfo hub;
        EXPECT_EQ(m_dev->ovraManager().getLoginInfo(hub).m_strPassword.data(), pStore);
#define KV_SAME_STORE(area, cls, member) \
    EXPECT_EQ(m_dev->ovraManager().ovraArea##area().getLoginInfo().m_strPassword.data(), pStore) << #area;
        KV_OVRA_AREAS(KV_SAME_STORE)
#undef KV_SAME_STORE
    }
}

TEST_F(OnvifSessionTest, PasswordsReachEveryHolder)
{
    login();
    ASSERT_EQ(m_dev->updatePassword("admin", "new-pw"), 0u);
    DevLoginInfo stHub;
    m_dev->ovraManager().getLoginInfo(stHub);
    EXPECT_EQ(stHub.m_strPassword, "new-pw");
    EXPECT_EQ(m_dev->onvifManager().serviceMedia().getLoginInfo().m_strPassword, "new-pw");
    SecretText strPassword;
    m_dev->getDynamicPasswdInfo(strPassword);
    EXPECT_EQ(strPassword, "new-pw");

    // Another user's password: only the session's own record changes.
    ASSERT_EQ(m_dev->updatePassword("operator", "op-pw"), 0u);
    EXPECT_EQ(m_dev->onvifManager().getLoginInfo().m_strPassword, "new-pw");
    m_dev->getDynamicPasswdInfo(strPassword);
    EXPECT_EQ(strPassword, "op-pw");
    EXPECT_EQ(m_dev->updatePassword(nullptr, "x"), 102u);

    // No cloud texts yet: the calculation refuses and nothing changes.
    EXPECT_NE(m_dev->calcDynamicPasswd(), 0u);
    m_dev->getDynamicPasswdInfo(strPassword);
    EXPECT_EQ(strPassword, "op-pw");

    MoiSwitch context;
    s_pSingleObj->modifyCloudSrvTime("1700000000");
    m_dev->setCloudLoginInfo("SN-77", "A", "secret-key");
    ASSERT_EQ(m_dev->calcDynamicPasswd(), 0u);
    char szExpected[64] = {};
    ASSERT_EQ(CCommonFunc::CalcDynamicPasswd("A", "secret-key", "1700000000", "SN-77", szExpected), 0u);
    m_dev->getDynamicPasswdInfo(strPassword);
    EXPECT_EQ(strPassword, szExpected);
    EXPECT_EQ(m_dev->onvifManager().servicePTZ().getLoginInfo().m_strPassword, szExpected);
    m_dev->ovraManager().getLoginInfo(stHub);
    EXPECT_EQ(stHub.m_strPassword, szExpected);
    EXPECT_FALSE(m_log.contains(szExpected));

    m_dev->setDevSN("DS-1");
    std::string strSerial;
    m_dev->getLoginV2Info(strSerial);
    EXPECT_EQ(strSerial, "DS-1");
    m_dev->setDevSN(nullptr);
    m_dev->getLoginV2Info(strSerial);
    EXPECT_EQ(strSerial, "");
    EXPECT_TRUE(m_log.contains("setDevSN, pszDevSN: NULL"));
}

}  // namespace onvif_test
