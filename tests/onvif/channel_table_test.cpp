// The channel table of an ONVIF session against the simulated camera: how
// sources and profiles become channels and streams, the channel lists (with
// the hub's detail list beside them when the device answers it), and the
// channel refresh on device reports.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "support/camera_values.h"
#include "request/ovra_device.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace onvif_test {

namespace {

// Gives the reference back with ReleaseRef instead of deleting the object, so whatever else still
// holds a reference keeps the device alive. unique_ptr does not call its deleter on a null
// pointer, which is why p is not checked.
struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};
using Device = std::unique_ptr<CNetOnvif, DeviceRef>;

Device makeDevice()
{
    return Device(KV_NEW(CNetOnvif));
}

// The kind given to connect() decides how the table is built: a recognised recorder numbers its
// audio sources from channel 0, a fisheye also reads the video source configurations, and a media
// controller asks for no profiles at all.
constexpr uint32_t kDevIPC = 1;
constexpr uint32_t kDevFishEye = 2;
constexpr uint32_t kDevRecorder = 101;
constexpr uint32_t kDevMediaController = 202;
constexpr const char *kDetailPath = "/OVRA/V1.0/Channels/System/ChannelDetailInfos";

// Tests set up the camera's media first, then call connect(), then build the table, directly with
// getSourceChnInfo() or through a list call. Media changed afterwards shows in the table only
// after the next rebuild.
class ChannelTableTest : public CameraTest {
protected:
    // A session whose services were found by GetCapabilities and whose
    // media2 address by GetServices, of the given device kind.
    void connect(uint32_t udwDevType, int32_t dwRecognised = 1)
    {
        m_dev->setLoginInfo(m_login);
        COnvifManager &mgr = m_dev->onvifManager();
        // An ASSERT that fails in here leaves connect() but not the test that called it, so the
        // lines after connect() still run, on a session that is only half set up.
        ASSERT_EQ(mgr.probeDeviceUrl(m_login), 0u);
        ASSERT_EQ(mgr.login(m_login, -1, 0), 0u);
        ASSERT_EQ(mgr.updateMedia2Url("127.0.0.1", 0, m_server.port()), 0u);
        m_dev->setDeviceType(dwRecognised, udwDevType);
        // Forgets what the set-up sent, so that the request counts in the tests cover only the
        // calls made after connect().
        m_camera.clearRequests();
    }
    // Every channel as "ID/status video+audio@view [profiles]".
    std::string describe()
    {
        // Turns the whole table into one string, so that a single comparison covers the order,
        // IDs, status, sources and streams. Channel 1 with status 1, video source VS_1, no audio
        // and two profiles becomes "1/1 VS_1+ [Profile_1,Profile_3]"; the "@" part appears for a
        // channel with a configuration token, as in the fisheye's views.
        std::string strOut;
        for (const auto &entry : m_dev->channelTable()) {
            const OnvifChannelInfo &c = entry.second;
            strOut += strOut.empty() ? "" : "; ";
            strOut += std::to_string(c.dwChannelID) + "/" + std::to_string(c.udwStatus) + " " +
                      c.strVideoSourceToken + "+" + c.strAudioSourceToken +
                      (c.strVideoSourceCfgToken.empty() ? "" : "@" + c.strVideoSourceCfgToken) + " [";
            for (size_t i = 0; i < c.vecStreams.size(); ++i) {
                // The stream index has no place in the string, so it is checked here: it must
                // equal the position in the list, because getProfileToken takes that number as the
                // stream type.
                EXPECT_EQ(c.vecStreams[i].udwStreamIndex, i);
                strOut += (i == 0 ? "" : ",") + c.vecStreams[i].strProfileToken;
            }
            strOut += "]";
        }
        return strOut;
    }
    // The hub's device answers on the same server as the ONVIF camera. Until a test calls this and
    // sets an answer there is no detail list, and the channel lists fall back to the ONVIF data.
    void addOvraDevice()
    {
        m_ovra = std::make_unique<devsim::OvraDevice>(m_server);
        m_ovra->setCredentials("admin", "pw");
    }
    // One continuous pan/tilt space is enough for the PTZ support of a channel to read 1. It is
    // asked for through the PTZ configuration of the channel's main stream, so a test also has to
    // set ptzConfig on that profile.
    void answerPtzOptions()
    {
        m_camera.answer("tptz:GetConfigurationOptions",
                        "<tptz:GetConfigurationOptionsResponse><tptz:PTZConfigurationOptions><tt:Spaces>"
                        "<tt:ContinuousPanTiltVelocitySpace><tt:URI>v</tt:URI></tt:ContinuousPanTiltVelocitySpace>"
                        "</tt:Spaces></tptz:PTZConfigurationOptions></tptz:GetConfigurationOptionsResponse>");
    }

    // Each test starts with a device of its own. Assigning makeDevice() again within a test
    // releases the old one, and its table, media2 flag and channel count go with it.
    Device m_dev = makeDevice();
    std::unique_ptr<devsim::OvraDevice> m_ovra;
};

// Two audio sources more than video sources. Numbered from 0 they leave audio-only channels at
// both ends, 0 (AS_1) and 5 (AS_6); numbered from 1 they leave 5 and 6 at the end.
devsim::OnvifMedia recorderMedia()
{
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(4, 4);
    media.audioSources = {"AS_1", "AS_2", "AS_3", "AS_4", "AS_5", "AS_6"};
    return media;
}

// The recorder with more profiles after its own: {token, video source, audio source}.
devsim::OnvifMedia recorderWith(const std::vector<std::vector<std::string>> &vecProfiles)
{
    // Every inner list must hold three texts, as they are read by index without a check. An empty
    // video source makes a profile of audio alone, such as {"Audio_6", "", "AS_6"}, which lands on
    // the audio-only channel 5.
    devsim::OnvifMedia media = recorderMedia();
    for (const std::vector<std::string> &vecProfile : vecProfiles) {
        devsim::OnvifMediaProfile profile;
        profile.token = vecProfile[0];
        profile.videoSource = vecProfile[1];
        profile.audioSource = vecProfile[2];
        media.profiles.push_back(profile);
    }
    return media;
}

}  // namespace

TEST_F(ChannelTableTest, ChannelsFromSourcesAndProfiles)
{
    // In all these cases the status follows the streams: 1 for a channel that got at least one
    // profile, 0 for one that got none.
    const struct {
        const char *pszName;
        std::function<void(devsim::OnvifCamera &)> setUp;
        uint32_t udwDevType;
        int32_t dwRecognised;
        const char *pszTable;
        const char *pszProfileRequest;  // the GetProfiles the set-up sent: "trt", "tr2" or ""
    } cases[] = {
        {"one source, three profiles in profile order",
         [](devsim::OnvifCamera &cam) { cam.setMedia(devsim::OnvifMedia::camera(3, 1)); }, kDevIPC, 1,
         "1/1 VS_1+ [Profile_1,Profile_2,Profile_3]", "tr2"},
        {"two sources, four profiles",
         [](devsim::OnvifCamera &cam) { cam.setMedia(devsim::OnvifMedia::camera(4, 2)); }, kDevIPC, 1,
         "1/1 VS_1+ [Profile_1,Profile_3]; 2/1 VS_2+ [Profile_2,Profile_4]", "tr2"},
        {"recorder with more audio than video: audio numbering from 0",
         [](devsim::OnvifCamera &cam) { cam.setMedia(recorderWith({{"Audio_6", "", "AS_6"}})); },
         kDevRecorder, 1,
         "0/0 +AS_1 []; 1/1 VS_1+AS_2 [Profile_1]; 2/1 VS_2+AS_3 [Profile_2]; 3/1 VS_3+AS_4 [Profile_3]; "
         "4/1 VS_4+AS_5 [Profile_4]; 5/1 +AS_6 [Audio_6]",
         "tr2"},
        {"a profile of a source and of an audio-only channel goes to the lower channel",
         [](devsim::OnvifCamera &cam) { cam.setMedia(recorderWith({{"Both", "VS_3", "AS_1"}, {"Audio_6", "", "AS_6"}})); },
         kDevRecorder, 1,
         "0/1 +AS_1 [Both]; 1/1 VS_1+AS_2 [Profile_1]; 2/1 VS_2+AS_3 [Profile_2]; 3/1 VS_3+AS_4 [Profile_3]; "
         "4/1 VS_4+AS_5 [Profile_4]; 5/1 +AS_6 [Audio_6]",
         "tr2"},
        {"two sources of one token: the first takes the profiles",
         [](devsim::OnvifCamera &cam) {
             // Three profiles for VS_1, and VS_1 listed twice. Both entries become channels, but a
             // profile is given to one channel only, so channel 2 stays without streams and with
             // status 0.
             devsim::OnvifMedia media = devsim::OnvifMedia::camera(3, 1);
             media.videoSources = {"VS_1", "VS_1"};
             cam.setMedia(media);
         },
         kDevIPC, 1, "1/1 VS_1+ [Profile_1,Profile_2,Profile_3]; 2/0 VS_1+ []", "tr2"},
        {"unrecognised recorder: audio numbering from 1",
         [](devsim::OnvifCamera &cam) { cam.setMedia(recorderMedia()); }, kDevRecorder, -1,
         "1/1 VS_1+AS_1 [Profile_1]; 2/1 VS_2+AS_2 [Profile_2]; 3/1 VS_3+AS_3 [Profile_3]; "
         "4/1 VS_4+AS_4 [Profile_4]; 5/0 +AS_5 []; 6/0 +AS_6 []",
         "tr2"},
        {"camera ignores the audio sources beyond its channels",
         [](devsim::OnvifCamera &cam) { cam.setMedia(recorderMedia()); }, kDevIPC, 1,
         "1/1 VS_1+AS_1 [Profile_1]; 2/1 VS_2+AS_2 [Profile_2]; 3/1 VS_3+AS_3 [Profile_3]; "
         "4/1 VS_4+AS_4 [Profile_4]",
         "tr2"},
        {"a profile on a source the device did not list is dropped",
         [](devsim::OnvifCamera &cam) {
             // Profile_1 now names a source that is not in the list, so it makes no channel of its
             // own, and Profile_2 moves up to stream 0 of channel 1.
             devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
             media.profiles[0].videoSource = "VS_9";
             cam.setMedia(media);
         },
         kDevIPC, 1, "1/1 VS_1+ [Profile_2]", "tr2"},
        {"fisheye in Quad view: a channel per view",
         [](devsim::OnvifCamera &cam) { cam.setMedia(devsim::OnvifMedia::fisheye("Quad", 4)); }, kDevFishEye, 1,
         "1/1 VS_1+@VIEW_1 [Profile_1]; 2/1 VS_1+@VIEW_2 [Profile_2]; 3/1 VS_1+@VIEW_3 [Profile_3]; "
         "4/1 VS_1+@VIEW_4 [Profile_4]",
         "tr2"},
        {"fisheye in another view mode: one channel per source",
         [](devsim::OnvifCamera &cam) { cam.setMedia(devsim::OnvifMedia::fisheye("Original", 2)); }, kDevFishEye,
         1, "1/1 VS_1+ [Profile_1,Profile_2]", "tr2"},
        {"media2 profile list refused: channels without streams",
         [](devsim::OnvifCamera &cam) {
             // The fault is on the media2 request alone. The expected "tr2" shows that media 1 is
             // not asked instead, and the call still returns 0; a refused media 1 list, in a later
             // test, fails with 102.
             cam.setMedia(devsim::OnvifMedia::camera(2, 2));
             cam.fault("tr2:GetProfiles", devsim::SoapFault::invalidArgVal());
         },
         kDevIPC, 1, "1/0 VS_1+ []; 2/0 VS_2+ []", "tr2"},
        {"a media controller has no profiles",
         [](devsim::OnvifCamera &cam) { cam.setMedia(devsim::OnvifMedia::camera(2, 1)); }, kDevMediaController, 1,
         "1/0 VS_1+ []", ""},
    };
    // A new device per case keeps the table of one case out of the next. The faults are cleared
    // because the refused media2 list was set without a count and would otherwise reach the media
    // controller's case.
    for (const auto &c : cases) {
        m_dev = makeDevice();
        m_camera.clearFaults();
        c.setUp(m_camera);
        connect(c.udwDevType, c.dwRecognised);
        ASSERT_EQ(m_dev->getSourceChnInfo(), 0u) << c.pszName;
        EXPECT_EQ(describe(), c.pszTable) << c.pszName;
        // The namespaces are strung together, so the comparison checks the number of requests as
        // well: a second media2 request would give "tr2tr2".
        std::string strSent;
        for (const devsim::SoapRequest &req : m_camera.requests("GetProfiles")) {
            strSent += req.operationNs.find("ver20") != std::string::npos ? "tr2" : "trt";
        }
        EXPECT_EQ(strSent, c.pszProfileRequest) << c.pszName;
        // The view configurations are read once for a fisheye, in Quad view or not, and other
        // kinds are spared the request.
        EXPECT_EQ(m_camera.requests("GetVideoSourceConfigurations").size(), c.udwDevType == kDevFishEye ? 1u : 0u)
            << c.pszName;
    }
}

// A device of very many profiles on one source: the channel keeps the
// streams one channel holds, the first in profile order; the profiles past
// them are left out, as those of a source the device did not list.
TEST_F(ChannelTableTest, StreamsOfOneChannelAreBounded)
{
    // Six profiles more than one channel holds. Profiles count from P1 and streams from 0, so with
    // a bound of 64 there would be 70 profiles, the last one kept would be P64 at index 63, and
    // index 64 would be refused with 102.
    const size_t udwProfiles = kOnvifMaxChannelStreams + 6;
    m_camera.setMedia(korval_test::manySourcesAndProfiles(1, udwProfiles, true));
    connect(kDevIPC);
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
    // The table is copied into a named variable because stChannel refers into it; the copy keeps
    // that reference valid through the calls below.
    const OnvifChannelTable mapTable = m_dev->channelTable();
    const OnvifChannelInfo &stChannel = mapTable.at(1);
    ASSERT_EQ(stChannel.vecStreams.size(), kOnvifMaxChannelStreams);
    EXPECT_EQ(stChannel.vecStreams.back().strProfileToken, "P" + std::to_string(kOnvifMaxChannelStreams));
    std::string strToken;
    EXPECT_EQ(m_dev->getProfileToken(1, kOnvifMaxChannelStreams - 1, strToken), 0u);
    EXPECT_EQ(m_dev->getProfileToken(1, kOnvifMaxChannelStreams, strToken), 102u);
    EXPECT_TRUE(m_log.contains("Profiles past the streams of one channel left out, count : 6"));
}

TEST_F(ChannelTableTest, ProfileTokensByStreamType)
{
    m_camera.setMedia(devsim::OnvifMedia::camera(3, 1));
    connect(kDevIPC);
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
    EXPECT_EQ(m_dev->onvifManager().getMedia2ProfilesFlag(), 1u);
    // The stream type is the index into the channel's streams. With three profiles 2 is the last
    // that works and 3 is one past the end; channels 2 and -1 are not in the table. A refused call
    // leaves the token empty.
    const struct {
        int32_t dwChannel;
        uint32_t udwStreamType;
        uint32_t udwResult;
        const char *pszToken;
    } cases[] = {{1, 0, 0, "Profile_1"}, {1, 1, 0, "Profile_2"}, {1, 2, 0, "Profile_3"},
                 {1, 3, 102, ""},        {2, 0, 102, ""},         {-1, 0, 102, ""}};
    for (const auto &c : cases) {
        std::string strToken;
        EXPECT_EQ(m_dev->getProfileToken(c.dwChannel, c.udwStreamType, strToken), c.udwResult)
            << c.dwChannel << "/" << c.udwStreamType;
        EXPECT_EQ(strToken, c.pszToken);
    }
    EXPECT_TRUE(m_log.contains("Can not find the video in param res, IP : 127.0.0.1, chl : 1, status : 1, "
                               "stream type : 3"));
    EXPECT_TRUE(m_log.contains("Can not find the video in res, IP : 127.0.0.1, chl : 2"));

    // Without media2 the profiles come from media 1; the flag stays.
    m_camera.setServiceAddress("Media2", "");
    // The media2 address was taken over in connect(), so the changed announcement needs a new
    // device and a new session to have an effect.
    m_dev = makeDevice();
    connect(kDevIPC);
    // A value that neither road writes: the media2 list sets the flag to 1 and the Moi switch sets
    // it to 0, so a 7 read back proves that it was left alone.
    m_dev->onvifManager().setMedia2ProfilesFlag(7);
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
    EXPECT_EQ(m_camera.requests("GetProfiles").at(0).path, "/onvif/media_service");
    EXPECT_EQ(m_dev->onvifManager().getMedia2ProfilesFlag(), 7u);
}

TEST_F(ChannelTableTest, MoiUsesMedia1AndFailuresLeaveTheTable)
{
    // Set before connect() and kept to the end of the test. The camera still offers media2, so the
    // media_service path seen below comes from the switch and not from a missing address.
    MoiSwitch moi;
    connect(kDevIPC);
    // Starts from 1 so that the 0 read after the rebuild shows the flag was cleared, and was not
    // merely never set.
    m_dev->onvifManager().setMedia2ProfilesFlag(1);
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
    EXPECT_EQ(m_camera.requests("GetProfiles").at(0).path, "/onvif/media_service");
    EXPECT_EQ(m_dev->onvifManager().getMedia2ProfilesFlag(), 0u);
    const std::string strBefore = describe();

    const struct {
        const char *pszOperation;
        const char *pszLine;
        uint32_t udwResult;
    } cases[] = {
        {"GetVideoSources", "Get video source fail, retcode : 102, IP : 127.0.0.1", 102},
        {"trt:GetProfiles", "Get profiles fail, retcode : 102, IP : 127.0.0.1", 102},
    };
    for (const auto &c : cases) {
        // The fault is good for one request. The second case depends on that: GetVideoSources has
        // to work again before the rebuild gets as far as GetProfiles.
        m_camera.fault(c.pszOperation, devsim::SoapFault::invalidArgVal(), 1);
        EXPECT_EQ(m_dev->getSourceChnInfo(), c.udwResult) << c.pszOperation;
        EXPECT_TRUE(m_log.contains(c.pszLine)) << c.pszOperation;
        EXPECT_EQ(describe(), strBefore) << "the previous table stays";
    }
    // Missing audio sources only reduce what the table holds.
    m_camera.fault("GetAudioSources", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_dev->getSourceChnInfo(), 0u);
    // The refused audio list is logged as a warning and the rebuild returns 0, while refused video
    // sources or media 1 profiles make it fail with 102.
    EXPECT_NE(logLine("Get audio source fail, retcode : 102").find("[WAR]"), std::string::npos);
}

TEST_F(ChannelTableTest, ListNeedsRoomForEveryChannel)
{
    m_camera.setMedia(devsim::OnvifMedia::camera(4, 4));
    connect(kDevIPC);
    OvraVideoChlInfo astList[4] = {};
    // A mark that no channel of this camera has as its ID; if it is still there after the refused
    // call, the record was not written.
    astList[0].udwChannelID = 77;
    int32_t dwCount = 2;
    // Room for 2 of 4 channels gives 18 and no partial list. The count comes back as the number
    // needed, so a caller can make room for 4 and call again.
    EXPECT_EQ(m_dev->queryVideoChlList(&dwCount, astList), 18u);
    EXPECT_EQ(dwCount, 4);
    EXPECT_EQ(astList[0].udwChannelID, 77u) << "records untouched";
    EXPECT_TRUE(m_log.contains("Need more memory, input count : 2, video source num : 4"));

    // Without the hub's list the records carry the ONVIF data and no names.
    dwCount = 4;
    ASSERT_EQ(m_dev->queryVideoChlList(&dwCount, astList), 0u);
    EXPECT_EQ(dwCount, 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(astList[i].udwChannelID, static_cast<uint32_t>(i + 1));
        EXPECT_EQ(astList[i].udwStatus, 1u);
        EXPECT_EQ(astList[i].udwStreamNums, 1u);
        EXPECT_STREQ(astList[i].szName, "");
    }
    EXPECT_NE(logLine("Query video chl info failed, Video Source Num : 4").find("[WAR]"), std::string::npos);
}

TEST_F(ChannelTableTest, ListsNeverClaimMoreThanTheyWrote)
{
    // The scopes announced four channels; the device lists two sources.
    m_camera.setMedia(devsim::OnvifMedia::camera(2, 2));
    connect(kDevIPC);
    // Puts the announced count above what the device lists, so that the known count (4), the room
    // (6) and the records written (2) all differ, and the count returned can only be the last.
    m_dev->setVideoChnNum(4);
    OvraVideoChlInfo astList[6] = {};
    int32_t dwCount = 6;
    ASSERT_EQ(m_dev->queryVideoChlList(&dwCount, astList), 0u);
    EXPECT_EQ(dwCount, 2);
    // The array was zeroed, so a 0 in the third record shows that nothing was written past the two
    // channels.
    EXPECT_EQ(astList[2].udwChannelID, 0u);
    OvraVideoChlInfoEx astEx[6] = {};
    dwCount = 6;
    ASSERT_EQ(m_dev->queryVideoChlListEx(&dwCount, astEx), 0u);
    EXPECT_EQ(dwCount, 2);

    // A recorder's audio-only channels use no place in the list.
    m_camera.setMedia(recorderMedia());
    // On a new device the count of 4 checked below has to come from the recorder's own video
    // sources and not from the setVideoChnNum(4) above.
    m_dev = makeDevice();
    connect(kDevRecorder);
    dwCount = 6;
    ASSERT_EQ(m_dev->queryVideoChlList(&dwCount, astList), 0u);
    // The table holds six channels, 0 to 5. Channels 0 and 5 have audio alone and are skipped, so
    // the list begins at channel 1 and ends at 4.
    EXPECT_EQ(dwCount, 4);
    EXPECT_EQ(astList[0].udwChannelID, 1u);
    EXPECT_EQ(astList[3].udwChannelID, 4u);
    EXPECT_EQ(m_dev->getVideoChnNum(), 4);

    // The count, once known, is not lowered by a rebuild.
    m_camera.setMedia(devsim::OnvifMedia::camera(1, 1));
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
    EXPECT_EQ(m_dev->getVideoChnNum(), 4);
}

TEST_F(ChannelTableTest, HubDetailListCompletesTheRecords)
{
    addOvraDevice();
    // Three entries for a camera with two sources, under IDs that differ from the table's. Entry
    // 11 completes channel 1, entry 12 channel 2, and entry 13 has no channel to go with.
    m_ovra->answer("GET", kDetailPath,
                   R"({"DetailInfos":[{"ID":11,"Status":0,"Name":"gate","ChannelType":0,"DeviceType":1,)"
                   R"("Manufacturer":"acme","StreamNums":3,"AddressInfo":{"Address":"10.1.1.1","Port":80}},)"
                   R"({"ID":12,"Status":1,"Name":"yard","ChannelType":0,"DeviceType":0},)"
                   R"({"ID":13,"Status":1,"Name":"extra"}]})");
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 2);
    // Profile_2 is the main stream of channel 2, so the PTZ options are asked for that channel;
    // channel 1 has no PTZ configuration and stays at 0 in the first list.
    media.profiles[1].ptzConfig = "PTZCFG_2";
    m_camera.setMedia(media);
    answerPtzOptions();
    connect(kDevIPC);

    OvraVideoChlInfo astList[4] = {};
    int32_t dwCount = 4;
    ASSERT_EQ(m_dev->queryVideoChlList(&dwCount, astList), 0u);
    EXPECT_EQ(dwCount, 2);
    EXPECT_EQ(astList[0].udwChannelID, 1u) << "matched by position, the ID stays the table's";
    // The hub's status wins: channel 1 has a stream, which alone would give it 1, but the hub
    // reports 0 for "gate".
    EXPECT_EQ(astList[0].udwStatus, 0u);
    EXPECT_STREQ(astList[0].szName, "gate");
    EXPECT_STREQ(astList[1].szName, "yard");
    EXPECT_EQ(astList[0].udwPtzSupport, 0u);
    EXPECT_EQ(astList[1].udwPtzSupport, 1u) << "from the main stream's PTZ options";
    EXPECT_EQ(m_camera.requests("GetConfigurationOptions").at(0).text("ConfigurationToken"), "PTZCFG_2");
    EXPECT_EQ(m_dev->channelTable().at(2).udwPtzSupport, 1u);

    OvraChlDetailExt stExt{};
    OvraVideoChlInfoEx astEx[4] = {};
    // The extended part is the caller's and optional: the second record is written too although
    // its pointer is null. stExt has to live as long as the record is in use.
    astEx[0].pstExtInfo = &stExt;
    dwCount = 4;
    ASSERT_EQ(m_dev->queryVideoChlListEx(&dwCount, astEx), 0u);
    EXPECT_EQ(dwCount, 2) << "the hub lists three; two records were written";
    EXPECT_STREQ(astEx[0].szManufacturer, "acme");
    EXPECT_STREQ(astEx[0].szAddress, "10.1.1.1");
    EXPECT_EQ(astEx[0].udwPort, 80u);
    // The same channel read 0 in the plain list. Here the hub's DeviceType of 1 makes it 1, and
    // the value is stored in the table as well, as the check two lines down shows.
    EXPECT_EQ(astEx[0].udwPtzSupport, 1u) << "device type 1";
    EXPECT_EQ(astEx[0].udwStreamNums, 1u) << "the ONVIF stream count";
    EXPECT_EQ(m_dev->channelTable().at(1).udwPtzSupport, 1u);

    // The list of the hub alone: refused with 130 when it does not fit.
    dwCount = 2;
    // This list is measured against the hub's three entries and not the two channels, so room for
    // 2 is too little. The code is 130, where queryVideoChlList gives 18, but the count needed
    // comes back in the same way.
    EXPECT_EQ(m_dev->queryVideoChlList_V30(&dwCount, astEx), 130u);
    EXPECT_EQ(dwCount, 3);
    OvraVideoChlInfoEx astV30[3] = {};
    dwCount = 3;
    m_camera.clearRequests();
    ASSERT_EQ(m_dev->queryVideoChlList_V30(&dwCount, astV30), 0u);
    EXPECT_EQ(dwCount, 3);
    // Here the hub's own data stays as sent: ID 11 and not 1, and three streams where the list
    // before gave the ONVIF count of 1.
    EXPECT_EQ(astV30[0].udwChannelID, 11u);
    EXPECT_EQ(astV30[0].udwStreamNums, 3u);
    EXPECT_EQ(astV30[0].udwPtzSupport, 1u);
    EXPECT_STREQ(astV30[2].szName, "extra");
    EXPECT_TRUE(m_camera.requests().empty()) << "no ONVIF request";
}

TEST_F(ChannelTableTest, OneChannelAndItsBasicInformation)
{
    m_camera.setMedia(devsim::OnvifMedia::camera(2, 2));
    connect(kDevIPC);
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
    m_camera.clearRequests();
    OvraVideoChlInfo stInfo = {};
    // Two sources make channels 1 and 2, so 0 and 3 are the nearest numbers outside the table on
    // either side.
    for (int32_t dwChannel : {0, 3, -1}) {
        EXPECT_EQ(m_dev->queryVideoChlInfo(dwChannel, &stInfo), 102u) << dwChannel;
    }
    EXPECT_TRUE(m_log.contains("failed, chl ID : 3, Video Source Num : 2"));
    ASSERT_EQ(m_dev->queryVideoChlInfo(2, &stInfo), 0u);
    EXPECT_EQ(stInfo.udwChannelID, 2u);
    EXPECT_EQ(stInfo.udwStatus, 1u);
    EXPECT_EQ(stInfo.udwStreamNums, 1u);
    EXPECT_TRUE(m_camera.requests().empty()) << "the table is not rebuilt";

    addOvraDevice();
    m_ovra->answer("GET", "/OVRA/V1.0/Channels/2/System/DeviceInfo",
                   R"({"DeviceModel":"IPC-1","SerialNumber":"SN9","FirmwareVersion":"2.1","HardewareID":"H1",)"
                   R"("UbootVersion":"U1"})");
    DevChlBasicInfo stBasic = {};
    // The hub's answer holds no ID, so the 0 read back shows that the record is cleared before it
    // is filled and the caller's old values do not survive.
    stBasic.udwID = 5;
    ASSERT_EQ(m_dev->getDevChlBasicInfo(2, &stBasic), 0u);
    EXPECT_EQ(stBasic.udwID, 0u);
    EXPECT_STREQ(stBasic.szDeviceModel, "IPC-1");
    EXPECT_STREQ(stBasic.szSerialNumber, "SN9");
    EXPECT_STREQ(stBasic.szUbootVersion, "U1");
    // The hub has an answer for the path of channel 2 only, so the request for channel 3 fails and
    // the failure is passed on to the caller.
    EXPECT_NE(m_dev->getDevChlBasicInfo(3, &stBasic), 0u) << "a channel the device does not answer";
    EXPECT_TRUE(m_log.contains("fail, retcode : "));
}

TEST_F(ChannelTableTest, DeviceReportsRefreshOrDeleteAChannel)
{
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(3, 3);
    media.profiles[2].ptzConfig = "PTZCFG_3";
    m_camera.setMedia(media);
    connect(kDevIPC);
    ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);

    // Type 207 deletes the channel without removing its entry: channel 3 stays in the table with
    // status 2 and no streams, so at(3) still finds it while its profile token is refused with
    // 102.
    EXPECT_EQ(m_dev->updateVideoChlInfo(3, 207), 0u);
    const OnvifChannelInfo stDeleted = m_dev->channelTable().at(3);
    EXPECT_EQ(stDeleted.dwChannelID, 3);
    EXPECT_EQ(stDeleted.udwStatus, 2u);
    EXPECT_TRUE(stDeleted.vecStreams.empty());
    std::string strToken;
    EXPECT_EQ(m_dev->getProfileToken(3, 0, strToken), 102u);

    // An online report rebuilds the table and reads the PTZ support again.
    answerPtzOptions();
    // The first round brings back the channel deleted above. One GetVideoSources per report shows
    // that the whole table is rebuilt once, whatever channel the report names.
    for (uint32_t udwType : {201u, 202u, 205u, 206u}) {
        m_camera.clearRequests();
        EXPECT_EQ(m_dev->updateVideoChlInfo(3, udwType), 0u) << udwType;
        EXPECT_EQ(m_camera.requests("GetVideoSources").size(), 1u);
        EXPECT_EQ(m_dev->channelTable().at(3).udwPtzSupport, 1u);
    }
    EXPECT_EQ(m_dev->getProfileToken(3, 0, strToken), 0u);
    EXPECT_EQ(strToken, "Profile_3");
    // PTZ options refused: the refresh still succeeds, without PTZ.
    m_camera.fault("GetConfigurationOptions", devsim::SoapFault::invalidArgVal(), 1);
    // The support was 1 after the loop, so the 0 shows that it is read anew with every refresh and
    // an old value is not carried over when the options are refused.
    EXPECT_EQ(m_dev->updateVideoChlInfo(3, 201), 0u);
    EXPECT_EQ(m_dev->channelTable().at(3).udwPtzSupport, 0u);

    // Channel and type are checked before anything is sent. The first two have a known type and a
    // channel just outside 1 to 3, for a refresh and for a deletion; the last has a good channel
    // and a type that is not handled.
    const struct {
        int32_t dwChannel;
        uint32_t udwType;
        const char *pszLine;
    } refused[] = {
        {0, 201, "failed, chl ID : 0, Video Source Num : 3"},
        {4, 207, "failed, chl ID : 4, Video Source Num : 3"},
        {1, 203, "failed, unknown update type : 203"},
    };
    for (const auto &r : refused) {
        m_camera.clearRequests();
        EXPECT_EQ(m_dev->updateVideoChlInfo(r.dwChannel, r.udwType), 102u) << r.pszLine;
        EXPECT_TRUE(m_log.contains(r.pszLine));
        EXPECT_TRUE(m_camera.requests().empty());
    }
    // When the rebuild itself fails, its code is returned, unlike the refused PTZ options, which
    // leave the refresh successful.
    m_camera.fault("GetVideoSources", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_dev->updateVideoChlInfo(1, 201), 102u);
    EXPECT_TRUE(m_log.contains("Get source channel info fail, retcode : 102"));
}

}  // namespace onvif_test
