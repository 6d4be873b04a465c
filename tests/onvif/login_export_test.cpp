// The login exports to the simulated ONVIF camera, end to end: the session
// they register, what the device-information, channel-list, stream-address
// and capture exports answer for it, and a refused password.
#include <cstring>
#include <fstream>
#include <string>

#include "KorvalSDK.h"
#include "onvif/onvif_camera.h"
#include "support/library_fixture.h"
#include "support/loopback.h"
#include "support/xml_shapes.h"

namespace onvif_test {

namespace {

using namespace library_test;

#define SCOPE "onvif://www.onvif.org"

class OnvifExportTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_camera.setScopes({SCOPE "/register_status/1", SCOPE "/register_server/10.0.0.9", SCOPE "/regist_id/A1",
                            SCOPE "/type/IPC", SCOPE "/name/cam"});
        ASSERT_EQ(KORVAL_Init(), TRUE);
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_server.port()); }
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
};

}  // namespace

TEST_F(OnvifExportTest, LoginAndWhatTheSessionAnswers)
{
    DeviceInfo stInfo;
    memset(&stInfo, 0xEE, sizeof(stInfo));
    LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
    ASSERT_NE(lpUserID, nullptr);
    EXPECT_EQ(stInfo.udwDevType, 1u);
    EXPECT_EQ(stInfo.udwChnNum, 1u);
    EXPECT_EQ(stInfo.uwAlarmInNum, 0u);
    EXPECT_TRUE(logText().find("Login succeed, IP : 127.0.0.1") != std::string::npos);

    DeviceInfo stAgain{};
    ASSERT_EQ(KORVAL_GetDeviceInfo(lpUserID, &stAgain), TRUE);
    EXPECT_EQ(stAgain.udwChnNum, 1u);

    char szUrl[260] = {};
    ASSERT_EQ(KORVAL_GetStreamUrl(lpUserID, 1, 0, szUrl), TRUE);
    EXPECT_STREQ(szUrl, ("rtsp://" + host() + "/live/Profile_1").c_str());
    ASSERT_EQ(KORVAL_GetStreamUrl(lpUserID, 1, 1, szUrl), TRUE);
    EXPECT_STREQ(szUrl, ("rtsp://" + host() + "/live/Profile_2").c_str());

    VideoChlDetail astChannels[4];
    memset(astChannels, 0, sizeof(astChannels));
    INT32 dwCount = 4;
    ASSERT_EQ(KORVAL_QueryVideoChlDetailList(lpUserID, &dwCount, astChannels), TRUE);
    ASSERT_EQ(dwCount, 1);
    EXPECT_EQ(astChannels[0].udwChannelID, 1u);
    EXPECT_EQ(astChannels[0].udwStreamNums, 2u);

    ASSERT_EQ(KORVAL_MakeKeyFrame(lpUserID, 1, 0), TRUE);
    EXPECT_EQ(m_camera.requests("SetSynchronizationPoint").size(), 1u);

    // A capture without preview: the snapshot address of the profile,
    // downloaded into the file.
    m_server.route("GET", "/snapshot/Profile_1", devsim::Reply::binary("\xFF\xD8jpeg\xFF\xD9", "image/jpeg"));
    const std::string strFile = m_dir.path() + "/pictures/cam1";
    ASSERT_EQ(KORVAL_CaptureNoPreview(lpUserID, 1, 0, strFile.c_str(), 0), TRUE);
    std::ifstream in(strFile + ".jpg", std::ios::binary);
    std::string strPicture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strPicture, "\xFF\xD8jpeg\xFF\xD9");

    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

// A camera whose snapshot address names another scheme (a line of text to
// any port, a dictionary lookup): the capture fails with 102 and nothing is
// contacted, whether the picture goes to a file or to the caller's buffer.
// One that names another host is taken at the host and port logged in to.
TEST_F(OnvifExportTest, ASnapshotAddressOfAnotherSchemeOrHostContactsNothing)
{
    korval_test::ContactTrap target;
    korval_test::ContactTrap otherHost("127.0.0.2");
    const std::string strTarget = target.hostPort();
    DeviceInfo stInfo{};
    LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
    ASSERT_NE(lpUserID, nullptr);
    const std::string strFile = m_dir.path() + "/pictures/hostile";
    const auto snapshotAt = [this](const std::string &strUri) {
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
        for (devsim::OnvifMediaProfile &profile : media.profiles) {
            profile.snapshotUri = strUri;
        }
        m_camera.setMedia(media);
    };
    char acPicture[256] = {};
    UINT32 udwSize = 0;
    for (const std::string &strUri :
         {"gopher://" + strTarget + "/_SET%20pwned%201%0D%0AQUIT", "dict://" + strTarget + "/d:pwned"}) {
        SCOPED_TRACE(strUri);
        snapshotAt(strUri);
        EXPECT_EQ(KORVAL_CaptureNoPreview(lpUserID, 1, 0, strFile.c_str(), 0), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), 102u);
        EXPECT_EQ(KORVAL_CaptureNoPreviewV2(lpUserID, 1, 0, 0, sizeof(acPicture), acPicture, &udwSize), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), 102u);
    }
    snapshotAt("http://" + otherHost.hostPort() + "/snapshot/Profile_1");
    m_server.route("GET", "/snapshot/Profile_1", devsim::Reply::binary("\xFF\xD8jpeg\xFF\xD9", "image/jpeg"));
    EXPECT_EQ(KORVAL_CaptureNoPreviewV2(lpUserID, 1, 0, 0, sizeof(acPicture), acPicture, &udwSize), TRUE);
    EXPECT_EQ(std::string(acPicture, udwSize), "\xFF\xD8jpeg\xFF\xD9");
    EXPECT_FALSE(target.contacted());
    EXPECT_FALSE(otherHost.contacted());
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

TEST_F(OnvifExportTest, TheDeferredLoginsReadNoChannels)
{
    DeviceLoginRecord stRecord{};
    strcpy(stRecord.szDevIP, "127.0.0.1");
    stRecord.udwDevPort = m_server.port();
    strcpy(stRecord.szUserName, "admin");
    strcpy(stRecord.szPassword, "pw");
    stRecord.udwProtocol = 0;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    ASSERT_NE(lpUserID, nullptr);
    EXPECT_TRUE(m_camera.requests("GetVideoSources").empty());
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);

    LoginInfoV2 stV2{};
    stV2.udwLoginMode = 0;
    strcpy(stV2.szDevIP, "127.0.0.1");
    strcpy(stV2.szUserName, "admin");
    strcpy(stV2.szPassword, "pw");
    stV2.udwDevPort = m_server.port();
    lpUserID = KORVAL_LoginV2(&stV2);
    ASSERT_NE(lpUserID, nullptr);
    EXPECT_EQ(stV2.udwDevType, 1u);
    EXPECT_EQ(stV2.udwDevPort, m_server.port());
    EXPECT_TRUE(m_camera.requests("GetVideoSources").empty());
    // The channel-list exports read them when asked.
    VideoChlDetail astChannels[2];
    INT32 dwCount = 2;
    ASSERT_EQ(KORVAL_QueryVideoChlDetailList(lpUserID, &dwCount, astChannels), TRUE);
    EXPECT_EQ(dwCount, 1);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

TEST_F(OnvifExportTest, AWrongPasswordIsRefused)
{
    DeviceInfo stInfo{};
    EXPECT_EQ(KORVAL_Login("127.0.0.1", m_server.port(), "admin", "wrong", &stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
    size_t udwSessions = 0;
    s_pSingleObj->forEachDevice([&](CVudAdaice *) {
        ++udwSessions;
        return false;
    });
    EXPECT_EQ(udwSessions, 0u);
    EXPECT_EQ(logText().find("wrong"), std::string::npos);
}

// A device that answers the login's first signed request, GetScopes, with a
// reply no device sends (a tag of too many attributes, too many namespace
// bindings or attribute names, too deep, references to one value, too many
// scopes): each is refused before it is parsed or copied, and the login
// fails with 202. The same device answering as devices do is logged in.
TEST_F(OnvifExportTest, HostileScopesFailTheLoginWith202)
{
    using korval_test::xmlAttributes;
    auto scopes = [](const std::string &attributes, const std::string &content) {
        return "<tds:GetScopesResponse" + attributes + ">" + content +
               "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>" SCOPE "/type/IPC</tt:ScopeItem>"
               "</tds:Scopes></tds:GetScopesResponse>";
    };
    const std::string strDeep = korval_test::xmlNested(100);
    std::string strMany;
    for (int i = 0; i < 1025; ++i) {
        strMany += "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>" SCOPE "/x</tt:ScopeItem></tds:Scopes>";
    }
    const std::string strEnc = " xmlns:enc=\"http://www.w3.org/2003/05/soap-encoding\"";
    const struct Case {
        const char *name;
        std::string body;
    } cases[] = {
        {"300 attributes on a tag", scopes(xmlAttributes(300, "a"), "")},
        {"600 bindings in scope", scopes(xmlAttributes(200, "xmlns:p"), "<tt:E" + xmlAttributes(200, "xmlns:q") +
                                                                            "><tt:E" + xmlAttributes(200, "xmlns:r") +
                                                                            "/></tt:E>")},
        {"600 attribute names", scopes(xmlAttributes(200, "a"), "<tt:E" + xmlAttributes(200, "b") + "/><tt:E" +
                                                                    xmlAttributes(200, "c") + "/>")},
        {"over 100 deep", scopes("", strDeep)},
        {"references to one value",
         scopes(strEnc, "<tds:Scopes><tt:ScopeItem enc:id=\"s\">" SCOPE "/type/IPC</tt:ScopeItem></tds:Scopes>"
                        "<tds:Scopes><tt:ScopeItem enc:ref=\"s\"/></tds:Scopes>")},
        {"1,025 scopes", scopes("", strMany)},
    };
    for (const Case &c : cases) {
        m_camera.answer("GetScopes", c.body);
        DeviceInfo stInfo{};
        EXPECT_EQ(KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo), nullptr) << c.name;
        EXPECT_EQ(KORVAL_GetLastError(), 202u) << c.name;
    }
    EXPECT_EQ(m_camera.requests("GetCapabilities").size(), 0u);
    m_camera.answer("GetScopes", scopes("", ""));
    DeviceInfo stInfo{};
    LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
    ASSERT_NE(lpUserID, nullptr);
    EXPECT_EQ(KORVAL_Logout(lpUserID), TRUE);
}

}  // namespace onvif_test

namespace onvif_test {

// The MOI switch, set through its export, changes the sessions logged in
// after it: how device information authenticates and which media service
// the profiles come from.
TEST_F(OnvifExportTest, TheMoiSwitchChangesTheLoginsThatFollow)
{
    m_camera.setOpen("GetDeviceInformation", true);  // answered without WS-Security too
    // A camera whose scopes name no type: the login looks for its media2 service.
    m_camera.setScopes({SCOPE "/name/cam"});
    const struct {
        UINT32 bEnable;
        bool bToken;               // device information signed with WS-Security
        const char *pszProfiles;   // the service the profiles were read from
    } rows[] = {
        {0, true, "http://www.onvif.org/ver20/media/wsdl"},
        {5, false, "http://www.onvif.org/ver10/media/wsdl"},
        {0, true, "http://www.onvif.org/ver20/media/wsdl"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bEnable);
        ASSERT_TRUE(KORVAL_EnableMOI(row.bEnable));
        m_camera.clearRequests();
        DeviceInfo stInfo{};
        LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        // The session reads the identity when asked for the device's settings.
        DeviceCfg stCfg{};
        UINT32 udwBytes = 0;
        EXPECT_TRUE(KORVAL_GetDevConfig(lpUserID, 0, 100, &stCfg, sizeof(stCfg), &udwBytes)) << KORVAL_GetLastError();
        const auto info = m_camera.requests("GetDeviceInformation");
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(info.front().hasToken, row.bToken);
        const auto profiles = m_camera.requests("GetProfiles");
        ASSERT_FALSE(profiles.empty());
        EXPECT_EQ(profiles.front().operationNs, row.pszProfiles);
        EXPECT_TRUE(KORVAL_Logout(lpUserID));
    }
    KORVAL_Cleanup();
    EXPECT_FALSE(KORVAL_EnableMOI(1));
    DeviceLoginRecord stRecord{};
    EXPECT_FALSE(KORVAL_LoginByDomainUser(&stRecord));
    ASSERT_TRUE(KORVAL_Init());
}

}  // namespace onvif_test
