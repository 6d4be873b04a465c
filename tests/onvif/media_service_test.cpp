// The media service's profiles, sources and stream addresses, and the
// replay address, against the simulated camera.
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/media_Onvif.h"
#include "src/onvif/replay_Onvif.h"

namespace onvif_test {

namespace {

// Drives CMediaOnvif and CReplayOnvif directly, without a login, against the simulated camera. A
// test either relies on the camera's media model or scripts the reply to one operation, then
// checks the return code, the output parameter and, where it matters, the recorded request and the
// log. A scripted reply replaces the model's own, so checks of the default behaviour come before
// it within a test. Success is 0, a SOAP fault comes back as 102, and kFail stands for a service
// without an address or for certain replies that lack their main element.
constexpr uint32_t kFail = 0xFFFFFFFFu;

class MediaServiceTest : public CameraTest {
protected:
    // gtest calls only the most derived SetUp, so the base class version has to be called by hand.
    // The media2 address is set apart from attach because the service keeps it separately from its
    // media1 address.
    void SetUp() override
    {
        CameraTest::SetUp();
        attach(m_media, "/onvif/media_service");
        m_media.setMedia2Url(m_server.url("/onvif/media2_service"));
    }
    CMediaOnvif m_media;
};

// strAttrs is placed directly after the element name, so it must begin with a space, as the
// default does.
std::string profileXml(const std::string &strInner, const std::string &strAttrs = " token=\"P1\"")
{
    return "<trt:GetProfilesResponse><trt:Profiles" + strAttrs + ">" + strInner +
           "</trt:Profiles></trt:GetProfilesResponse>";
}

std::string media2Xml(const std::string &strConfigurations)
{
    return "<tr2:GetProfilesResponse><tr2:Profiles token=\"M1\"><tr2:Name>main</tr2:Name><tr2:Configurations>" +
           strConfigurations + "</tr2:Configurations></tr2:Profiles></tr2:GetProfilesResponse>";
}

// Encoding and frame rate are passed as text so that a case can send values such as "12.9" or
// "-1.0". The fixed use count 2, size 1280x720 and bitrate 2048 are the numbers
// Media2EncodingsAndRates expects back.
std::string media2Encoder(const std::string &strEncoding, const std::string &strFrameRate)
{
    return "<tr2:VideoEncoder token=\"VE\"><tt:Name>VE</tt:Name><tt:UseCount>2</tt:UseCount><tt:Encoding>" +
           strEncoding +
           "</tt:Encoding><tt:Resolution><tt:Width>1280</tt:Width><tt:Height>720</tt:Height></tt:Resolution>"
           "<tt:RateControl><tt:FrameRateLimit>" +
           strFrameRate + "</tt:FrameRateLimit><tt:BitrateLimit>2048</tt:BitrateLimit></tt:RateControl>"
                          "<tt:Quality>3</tt:Quality></tr2:VideoEncoder>";
}

}  // namespace

TEST_F(MediaServiceTest, Media1ProfilesCarryTheirConfigurations)
{
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
    // Only the first profile gets audio and PTZ, so the second can show that a missing part stays
    // empty.
    media.profiles[0].audioSource = "AS_1";
    media.profiles[0].ptzConfig = "PTZCFG_1";
    // Read straight into an unsigned 32-bit field, -5 would turn into 4294967291. The parser has
    // to give 0 instead.
    media.profiles[1].frameRate = "-5";
    m_camera.setMedia(media);
    std::vector<OnvifProfileInfo> vec;
    ASSERT_EQ(m_media.getProfiles(vec), 0u);
    ASSERT_EQ(vec.size(), 2u);
    const OnvifProfileInfo &p = vec[0];
    EXPECT_EQ(p.strName, "profile 1");
    EXPECT_EQ(p.strToken, "Profile_1");
    EXPECT_EQ(p.udwFixed, 1u);
    EXPECT_EQ(p.stVideoSource.strToken, "VSC_VS_1");
    EXPECT_EQ(p.stVideoSource.strSourceToken, "VS_1");
    EXPECT_EQ(p.stVideoSource.udwUseCount, 1u);
    EXPECT_EQ(p.stAudioSource.strSourceToken, "AS_1");
    EXPECT_EQ(p.stVideoEncoder.strToken, "VEC_Profile_1");
    EXPECT_EQ(p.stVideoEncoder.udwEncoding, 2u);
    EXPECT_EQ(p.stVideoEncoder.udwWidth, 1920u);
    EXPECT_EQ(p.stVideoEncoder.udwHeight, 1080u);
    EXPECT_EQ(p.stVideoEncoder.udwFrameRate, 25u);
    EXPECT_EQ(p.stVideoEncoder.udwBitRate, 4096u);
    EXPECT_EQ(p.stPTZ.strToken, "PTZCFG_1");
    // For PTZ the source token field carries the PTZ node's token, not a video source. The media2
    // test expects the same with N1.
    EXPECT_EQ(p.stPTZ.strSourceToken, "PTZNODE_1");
    EXPECT_EQ(vec[1].stVideoEncoder.udwWidth, 640u);
    EXPECT_EQ(vec[1].stVideoEncoder.udwFrameRate, 0u) << "a negative frame rate limit";
    EXPECT_TRUE(vec[1].stPTZ.strToken.empty());
    const devsim::SoapRequest req = m_camera.requests("GetProfiles").at(0);
    EXPECT_EQ(req.path, "/onvif/media_service");
    EXPECT_EQ(req.action, "http://www.onvif.org/ver10/media/wsdl/GetProfiles");
    EXPECT_TRUE(req.authorised);
}

TEST_F(MediaServiceTest, Media1ProfilePartsNeedTheirKeys)
{
    // A part that lacks a required child is dropped whole, but its neighbours are still read.
    // Without a name the profile loses its token P1 too, yet its video source arrives. An encoder
    // without a resolution gives up even its token E, and a source configuration without
    // SourceToken does not stop the encoder after it from being parsed.
    const struct {
        const char *pszName;
        std::string strBody;
        std::string strName, strToken, strEncoderToken, strSourceToken;
    } cases[] = {
        {"no name: still appended, name and token empty",
         profileXml("<tt:VideoSourceConfiguration token=\"V\"><tt:Name>V</tt:Name><tt:UseCount>1</tt:UseCount>"
                    "<tt:SourceToken>VS</tt:SourceToken></tt:VideoSourceConfiguration>"),
         "", "", "", "VS"},
        {"encoder without resolution stays empty",
         profileXml("<tt:Name>n</tt:Name><tt:VideoEncoderConfiguration token=\"E\"><tt:Name>E</tt:Name>"
                    "<tt:Encoding>H264</tt:Encoding></tt:VideoEncoderConfiguration>"),
         "n", "P1", "", ""},
        {"source configuration without SourceToken is skipped",
         profileXml("<tt:Name>n</tt:Name><tt:VideoSourceConfiguration token=\"V\"><tt:Name>V</tt:Name>"
                    "</tt:VideoSourceConfiguration><tt:VideoEncoderConfiguration token=\"E\"><tt:Name>E</tt:Name>"
                    "<tt:Encoding>H265</tt:Encoding><tt:Resolution><tt:Width>1</tt:Width><tt:Height>1</tt:Height>"
                    "</tt:Resolution></tt:VideoEncoderConfiguration>"),
         "n", "P1", "E", ""},
    };
    for (const auto &c : cases) {
        m_camera.answer("trt:GetProfiles", c.strBody);
        std::vector<OnvifProfileInfo> vec;
        ASSERT_EQ(m_media.getProfiles(vec), 0u) << c.pszName;
        ASSERT_EQ(vec.size(), 1u) << c.pszName;
        EXPECT_EQ(vec[0].strName, c.strName) << c.pszName;
        EXPECT_EQ(vec[0].strToken, c.strToken) << c.pszName;
        EXPECT_EQ(vec[0].stVideoEncoder.strToken, c.strEncoderToken) << c.pszName;
        // H265 is code 3. A 0 goes with the encoder that was left unfilled, although its XML names
        // H264.
        EXPECT_EQ(vec[0].stVideoEncoder.udwEncoding, c.strEncoderToken.empty() ? 0u : 3u) << c.pszName;
        EXPECT_EQ(vec[0].stVideoSource.strSourceToken, c.strSourceToken) << c.pszName;
    }
    // A response without profiles is a success with an empty list, so it is logged at information
    // level and not as an error.
    m_camera.answer("trt:GetProfiles", "<trt:GetProfilesResponse/>");
    std::vector<OnvifProfileInfo> vec;
    EXPECT_EQ(m_media.getProfiles(vec), 0u);
    EXPECT_TRUE(vec.empty());
    EXPECT_NE(logLine("Response GetProfiles is null, url : " + m_server.url("/onvif/media_service")).find("[INF]"),
              std::string::npos);
}

TEST_F(MediaServiceTest, Media2EncodingsAndRates)
{
    // Encoding names are matched with their case, so "h264" is unknown although "H264" is 2. JPEG
    // and unknown names both give 0, and only the warning tells them apart. Frame rates lose their
    // fraction without rounding, 12.9 becoming 12, and negative ones become 0.
    const struct {
        const char *pszEncoding;
        const char *pszFrameRate;
        uint32_t udwEncoding;
        uint32_t udwFrameRate;
        bool bWarned;
    } cases[] = {
        {"H265", "30", 3, 30, false},     {"H264", "12.9", 2, 12, false}, {"JPEG", "-1.0", 0, 0, false},
        {"MPEG4", "25", 0, 25, true},     {"h264", "25", 0, 25, true},
    };
    for (const auto &c : cases) {
        m_camera.answer("tr2:GetProfiles", media2Xml(media2Encoder(c.pszEncoding, c.pszFrameRate)));
        std::vector<OnvifProfileInfo> vec;
        ASSERT_EQ(m_media.getMedia2Profiles(vec), 0u) << c.pszEncoding;
        ASSERT_EQ(vec.size(), 1u);
        const OnvifVideoEncoderInfo &e = vec[0].stVideoEncoder;
        EXPECT_EQ(e.udwEncoding, c.udwEncoding) << c.pszEncoding;
        EXPECT_EQ(e.udwFrameRate, c.udwFrameRate) << c.pszFrameRate;
        EXPECT_EQ(e.strToken, "VE") << "the rest of the encoder is kept";
        EXPECT_EQ(e.udwWidth, 1280u);
        EXPECT_EQ(e.udwBitRate, 2048u);
        EXPECT_EQ(e.udwUseCount, 2u);
        // logLine gives an empty string when nothing matches. The encoding is part of the text
        // searched for, so a warning left by an earlier pass does not count for this one.
        const std::string line =
            logLine(std::string("Invalid Encoding in Response GetProfiles , Encoding : ") + c.pszEncoding);
        EXPECT_EQ(!line.empty(), c.bWarned) << c.pszEncoding;
        if (c.bWarned) {
            EXPECT_NE(line.find("[WAR]"), std::string::npos);
        }
    }
    // The requests of all passes are still recorded, so back() picks the latest. Type "All"
    // matters because a media2 device leaves the configurations out of its profiles unless they
    // are asked for, and the absent Token asks for every profile.
    const devsim::SoapRequest req = m_camera.requests("GetProfiles").back();
    EXPECT_EQ(req.path, "/onvif/media2_service");
    EXPECT_EQ(req.operationNs, "http://www.onvif.org/ver20/media/wsdl");
    EXPECT_EQ(req.texts("Type"), std::vector<std::string>{"All"});
    EXPECT_TRUE(req.element("Token").empty());
}

TEST_F(MediaServiceTest, Media2AudioEncodingsAndReferences)
{
    const std::string strConfigs =
        "<tr2:VideoSource token=\"VSC\"><tt:Name>VSC</tt:Name><tt:UseCount>3</tt:UseCount>"
        "<tt:SourceToken>VS_9</tt:SourceToken></tr2:VideoSource>"
        "<tr2:AudioEncoder token=\"AE\"><tt:Name>AE</tt:Name><tt:UseCount>1</tt:UseCount>"
        "<tt:Encoding>%s</tt:Encoding></tr2:AudioEncoder>"
        "<tr2:Analytics token=\"AN\"><tt:Name>rules</tt:Name><tt:UseCount>1</tt:UseCount></tr2:Analytics>"
        "<tr2:PTZ token=\"PZ\"><tt:Name>ptz</tt:Name><tt:UseCount>1</tt:UseCount>"
        "<tt:NodeToken>N1</tt:NodeToken></tr2:PTZ>";
    // PCMU is a real 0, while AAC is 0 because it is not recognised. The log line checked after
    // the loop is what separates them.
    const struct {
        const char *pszEncoding;
        uint32_t udwEncoding;
    } cases[] = {{"PCMU", 0}, {"G726", 1}, {"MP4A-LATM", 2}, {"AAC", 0}};
    for (const auto &c : cases) {
        std::string strXml = strConfigs;
        // The %s is a plain marker replaced by hand, not a printf format, and 2 is its length.
        strXml.replace(strXml.find("%s"), 2, c.pszEncoding);
        m_camera.answer("tr2:GetProfiles", media2Xml(strXml));
        std::vector<OnvifProfileInfo> vec;
        ASSERT_EQ(m_media.getMedia2Profiles(vec), 0u);
        ASSERT_EQ(vec.size(), 1u);
        EXPECT_EQ(vec[0].stAudioEncoder.udwEncoding, c.udwEncoding) << c.pszEncoding;
        EXPECT_EQ(vec[0].stAudioEncoder.strToken, "AE");
        EXPECT_EQ(vec[0].stVideoSource.strSourceToken, "VS_9");
        EXPECT_EQ(vec[0].stVideoSource.udwUseCount, 3u);
        EXPECT_EQ(vec[0].stAnalytics.strName, "rules");
        EXPECT_EQ(vec[0].stPTZ.strSourceToken, "N1");
        EXPECT_EQ(vec[0].strName, "main");
        EXPECT_EQ(vec[0].strToken, "M1");
    }
    EXPECT_TRUE(m_log.contains("Invalid Encoding in Response GetProfiles , Encoding : AAC"));
}

TEST_F(MediaServiceTest, StreamSelectorChoosesTheTransport)
{
    // Only 1, 2 and 4 select something of their own. The other values tried, 0, 3 and 255, fall
    // back to RTSP.
    const struct {
        uint32_t udwSelector;
        const char *pszProtocol;
    } cases[] = {{0, "RTSP"}, {1, "UDP"}, {2, "TCP"}, {3, "RTSP"}, {4, "HTTP"}, {255, "RTSP"}};
    for (const auto &c : cases) {
        // at(0) below reads the first recorded request, so without clearing every pass would look
        // at the one from the first case.
        m_camera.clearRequests();
        std::string strUri;
        ASSERT_EQ(m_media.getStreamUrl("Profile_2", 0, c.udwSelector, strUri), 0u);
        EXPECT_EQ(strUri, "rtsp://" + m_server.url("").substr(7) + "/live/Profile_2");
        const devsim::SoapRequest req = m_camera.requests("GetStreamUri").at(0);
        EXPECT_EQ(req.text("Protocol"), c.pszProtocol) << c.udwSelector;
        EXPECT_EQ(req.text("Stream"), "RTP-Unicast");
        EXPECT_EQ(req.text("ProfileToken"), "Profile_2");
        EXPECT_TRUE(req.element("Tunnel").empty());
    }
}

TEST_F(MediaServiceTest, StreamAndSnapshotAddressesNeedTheirElements)
{
    // The string is filled beforehand to show whether a call touches it. With a MediaUri that has
    // no Uri the call returns 0 and the old text stays, so 0 alone does not mean an address was
    // delivered. Only a response without any MediaUri gives kFail.
    std::string strUri = "caller's";
    m_camera.answer("trt:GetStreamUri", "<trt:GetStreamUriResponse><trt:MediaUri><tt:InvalidAfterConnect>false"
                                        "</tt:InvalidAfterConnect></trt:MediaUri></trt:GetStreamUriResponse>");
    EXPECT_EQ(m_media.getStreamUrl("P", 0, 0, strUri), 0u) << "a MediaUri without Uri";
    EXPECT_EQ(strUri, "caller's");
    m_camera.answer("trt:GetStreamUri", "<trt:GetStreamUriResponse/>");
    EXPECT_EQ(m_media.getStreamUrl("P", 0, 0, strUri), kFail);
    EXPECT_TRUE(m_log.contains("Responce Stream url is null, url : " + m_server.url("/onvif/media_service")));

    ASSERT_EQ(m_media.getSnapshotUrl("Profile_1", strUri), 0u);
    EXPECT_EQ(strUri, "http://" + m_server.url("").substr(7) + "/snapshot/Profile_1");
    // Snapshot addresses are held to a stricter rule than stream addresses: an empty Uri, a
    // MediaUri without Uri and a missing MediaUri all return 102 and leave the caller's string
    // alone.
    const char *const apszNoSnapshot[] = {
        "<trt:GetSnapshotUriResponse><trt:MediaUri><tt:Uri></tt:Uri></trt:MediaUri></trt:GetSnapshotUriResponse>",
        "<trt:GetSnapshotUriResponse><trt:MediaUri/></trt:GetSnapshotUriResponse>",
        "<trt:GetSnapshotUriResponse/>",
    };
    for (const char *pszBody : apszNoSnapshot) {
        m_camera.answer("trt:GetSnapshotUri", pszBody);
        strUri = "kept";
        EXPECT_EQ(m_media.getSnapshotUrl("Profile_1", strUri), 102u) << pszBody;
        EXPECT_EQ(strUri, "kept");
    }
    EXPECT_TRUE(m_log.contains("Snapshot url is null, url : "));

    ASSERT_EQ(m_media.setSynchronizationPoint("Profile_1"), 0u);
    EXPECT_EQ(m_camera.requests("SetSynchronizationPoint").at(0).text("ProfileToken"), "Profile_1");
    m_camera.fault("SetSynchronizationPoint", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_media.setSynchronizationPoint("Profile_1"), 102u);
    EXPECT_TRUE(m_log.contains("Set synchronization point fail, errcode : "));
}

TEST_F(MediaServiceTest, SourceListsAndViewModes)
{
    // This fisheye has a single video source with two views on it. The source list therefore has
    // one entry while the configuration list has two, and the second view still points back to
    // VS_1.
    devsim::OnvifMedia media = devsim::OnvifMedia::fisheye("Quad", 2);
    media.audioSources = {"AS_1", "AS_2"};
    media.audioOutputs = {"AO_1"};
    m_camera.setMedia(media);
    std::vector<std::string> vecVideo, vecAudio, vecOutputs;
    ASSERT_EQ(m_media.getVideoSources(vecVideo), 0u);
    EXPECT_EQ(vecVideo, std::vector<std::string>{"VS_1"});
    EXPECT_EQ(m_camera.requests("GetVideoSources").at(0).action,
              "http://www.onvif.org/ver10/media/wsdlGetVideoSources/");
    ASSERT_EQ(m_media.getAudioSources(vecAudio), 0u);
    EXPECT_EQ(vecAudio, (std::vector<std::string>{"AS_1", "AS_2"}));
    ASSERT_EQ(m_media.getAudioList(vecOutputs), 0u);
    EXPECT_EQ(vecOutputs, std::vector<std::string>{"AO_1"});
    std::vector<OnvifConfigRef> vecViews;
    ASSERT_EQ(m_media.getVideoSourceConfigurations(vecViews), 0u);
    ASSERT_EQ(vecViews.size(), 2u);
    EXPECT_EQ(vecViews[1].strName, "Quad");
    EXPECT_EQ(vecViews[1].strToken, "VIEW_2");
    EXPECT_EQ(vecViews[1].strSourceToken, "VS_1");

    // Entries without a token are skipped; an empty reply is an empty list.
    m_camera.answer("trt:GetVideoSources", "<trt:GetVideoSourcesResponse><trt:VideoSources token=\"A\"/>"
                                           "<trt:VideoSources/><trt:VideoSources token=\"C\"/>"
                                           "</trt:GetVideoSourcesResponse>");
    // Emptied so that the comparison sees only what this call delivers, not the tokens from the
    // calls above.
    vecVideo.clear();
    ASSERT_EQ(m_media.getVideoSources(vecVideo), 0u);
    EXPECT_EQ(vecVideo, (std::vector<std::string>{"A", "C"}));
    m_camera.answer("trt:GetAudioSources", "<trt:GetAudioSourcesResponse/>");
    vecAudio.clear();
    ASSERT_EQ(m_media.getAudioSources(vecAudio), 0u);
    EXPECT_TRUE(vecAudio.empty());

    m_camera.fault("GetVideoSourceConfigurations", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_media.getVideoSourceConfigurations(vecViews), 102u);
    // The log keeps the lower-level code 1 beside the 102 that the caller receives.
    EXPECT_TRUE(m_log.contains("Get video Source fail, errcode : 1 retcode : 102, url : "));
}

TEST_F(MediaServiceTest, AMedia2OnlyDeviceHasNoStreamSnapshotOrKeyFrame)
{
    // Passing a null path leaves the service without a media1 address, so only the media2 calls
    // have somewhere to go.
    attach(m_media, nullptr);
    m_media.setMedia2Url(m_server.url("/onvif/media2_service"));
    std::string strUri;
    std::vector<OnvifProfileInfo> vec;
    EXPECT_EQ(m_media.getStreamUrl("Profile_1", 0, 0, strUri), kFail);
    EXPECT_EQ(m_media.getSnapshotUrl("Profile_1", strUri), kFail);
    EXPECT_EQ(m_media.setSynchronizationPoint("Profile_1"), kFail);
    EXPECT_EQ(m_media.getProfiles(vec), kFail);
    // The four calls are turned down before anything is sent. This check must stay ahead of
    // getMedia2Profiles, which does make a request.
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_TRUE(m_log.contains("No Support."));
    ASSERT_EQ(m_media.getMedia2Profiles(vec), 0u) << "the media2 list has its own address";
    EXPECT_EQ(vec.size(), 2u);
    // Clearing the address takes the media2 list away again, even though it worked a moment ago.
    m_media.setMedia2Url("");
    EXPECT_EQ(m_media.getMedia2Profiles(vec), kFail);
}

TEST_F(MediaServiceTest, ReplayAddressOfARecording)
{
    CReplayOnvif replay;
    attach(replay, "/onvif/replay_service");
    // The reply repeats the recording token from the request, so the address expected below also
    // proves that the token was sent.
    m_camera.answer("trp:GetReplayUri", [](const devsim::SoapRequest &req) {
        return "<trp:GetReplayUriResponse><trp:Uri>rtsp://10.0.0.9/replay/" + req.text("RecordingToken") +
               "</trp:Uri></trp:GetReplayUriResponse>";
    });
    // The selector has a different meaning here than in getStreamUrl: 0 is UDP rather than RTSP, 2
    // is RTSP rather than TCP, and 3 is HTTP rather than RTSP. A value meant for one call cannot
    // be handed to the other.
    const struct {
        uint32_t udwSelector;
        const char *pszProtocol;
    } cases[] = {{1, "RTSP"}, {2, "RTSP"}, {0, "UDP"}, {3, "HTTP"}};
    for (const auto &c : cases) {
        m_camera.clearRequests();
        std::string strUri;
        ASSERT_EQ(replay.getReplayUrl("REC_7", 99, c.udwSelector, strUri), 0u);
        EXPECT_EQ(strUri, "rtsp://10.0.0.9/replay/REC_7");
        const devsim::SoapRequest req = m_camera.requests("GetReplayUri").at(0);
        EXPECT_EQ(req.text("Protocol"), c.pszProtocol) << c.udwSelector;
        EXPECT_EQ(req.text("Stream"), "RTP-Unicast");
        EXPECT_EQ(req.action, "http://www.onvif.org/ver10/replay/wsdl/GetReplayUri");
    }
    // Three failures follow, with two codes: a response without Uri gives kFail, a SOAP fault
    // gives 102, and a service without an address gives kFail again.
    m_camera.answer("trp:GetReplayUri", "<trp:GetReplayUriResponse/>");
    std::string strUri;
    EXPECT_EQ(replay.getReplayUrl("REC_7", 0, 2, strUri), kFail);
    EXPECT_TRUE(m_log.contains("Response replay url is null, url : "));
    m_camera.fault("GetReplayUri", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(replay.getReplayUrl("REC_7", 0, 2, strUri), 102u);
    EXPECT_TRUE(m_log.contains("retcode : 102, url : " + m_server.url("/onvif/replay_service")));
    attach(replay, nullptr);
    EXPECT_EQ(replay.getReplayUrl("REC_7", 0, 2, strUri), kFail);
}

}  // namespace onvif_test
