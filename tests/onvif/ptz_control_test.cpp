// PTZ of an ONVIF channel by command code: velocities on the wire, stops,
// focus, auxiliary devices, presets, home position, absolute moves and the
// status, against the simulated camera; and the Ovra PTZ request the move
// falls back to when the ONVIF one fails.
#include <cmath>
#include <cstring>
#include <string>

#include "request/ovra_device.h"
#include "session_fixture.h"

namespace onvif_test {

namespace {

// The route is matched for channel 1 alone, the channel that the tests send their hub-bound
// commands to.
const char kHubPtzPath[] = "/OVRA/V1.0/Channels/1/PTZ/PTZCtrl";

// Puts a simulated ONVIF camera and the hub's PTZ route behind one logged-in session, so a test
// can tell from the camera's requests and the hub counter which way a command went.
class PtzControlTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
        // The PTZ configuration is written into the local media description, so it has to be there
        // before setMedia hands that over, and both come before login.
        media.profiles[0].ptzConfig = "PTZCFG_1";
        m_camera.setMedia(media);
        m_ovra.setCredentials("admin", "pw");
        answerHub(0);
        login();
    }
    // The Ovra PTZ request answers with this status code.
    void answerHub(int dwStatus)
    {
        // The status is captured by value, so each call of answerHub fixes its own answer. The
        // counter rises for failing answers too, which is what lets the tests count retries.
        m_server.route("PUT", kHubPtzPath, [this, dwStatus](const devsim::Request &) {
            ++m_udwHubCalls;
            return devsim::Reply::envelope(dwStatus);
        });
    }
    devsim::OvraDevice m_ovra{m_server};
    // Runs on through a test: answerHub does not reset it, so a test that changes the answer sets
    // it to 0 itself.
    uint32_t m_udwHubCalls = 0;
};

}  // namespace

TEST_F(PtzControlTest, ContinuousMovesCarryTheSpeedOverNine)
{
    const float f4 = static_cast<float>(4.0 / 9.0), f3 = static_cast<float>(3.0 / 9.0);
    // The sign gives the direction and the speed is divided by 9: speed 4 to 0x0504 gives pan
    // -4/9, about -0.444. Diagonals carry the full value on both axes, so 0x0802 at 3 sends 1/3
    // and 1/3, not a shortened vector.
    const struct {
        uint32_t udwCmd;
        uint32_t udwSpeed;
        float fPan, fTilt, fZoom;  // NAN: not sent
    } cases[] = {
        {0x0502, 9, 1.0f, 0, NAN},   {0x0502, 4, f4, 0, NAN},     {0x0504, 4, -f4, 0, NAN},
        {0x0402, 3, 0, f3, NAN},     {0x0404, 3, 0, -f3, NAN},    {0x0702, 3, -f3, f3, NAN},
        {0x0704, 3, -f3, -f3, NAN},  {0x0802, 3, f3, f3, NAN},    {0x0804, 3, f3, -f3, NAN},
        {0x0302, 9, NAN, NAN, 1.0f}, {0x0304, 4, NAN, NAN, -f4},
    };
    for (const auto &c : cases) {
        // Without this the earlier rows' moves would stay in the list, and both the count of 1 and
        // index 0 would refer to the wrong request.
        m_camera.clearRequests();
        ASSERT_EQ(m_dev->ctrlPTZMove(1, static_cast<int32_t>(c.udwCmd), c.udwSpeed), 0u) << std::hex << c.udwCmd;
        ASSERT_EQ(count("ContinuousMove"), 1u);
        const devsim::SoapRequest req = m_camera.requests("ContinuousMove")[0];
        EXPECT_EQ(req.text("ProfileToken"), "Profile_1");
        // NAN compares unequal even to itself, so the kind of row has to be found with isnan. A
        // zoom row leaves fPan and fTilt unread, and either kind requires the other element to be
        // absent.
        if (std::isnan(c.fZoom)) {
            EXPECT_FLOAT_EQ(attribute(req, "PanTilt", "x"), c.fPan) << std::hex << c.udwCmd;
            EXPECT_FLOAT_EQ(attribute(req, "PanTilt", "y"), c.fTilt) << std::hex << c.udwCmd;
            EXPECT_TRUE(req.element("Zoom").empty()) << std::hex << c.udwCmd;
        } else {
            EXPECT_FLOAT_EQ(attribute(req, "Zoom", "x"), c.fZoom) << std::hex << c.udwCmd;
            EXPECT_TRUE(req.element("PanTilt").empty()) << std::hex << c.udwCmd;
        }
    }
    // A move that fell back to the hub could also return 0; this shows that none of the rows did.
    EXPECT_EQ(m_udwHubCalls, 0u);
}

TEST_F(PtzControlTest, StopsAndFocusByCode)
{
    // A null pszPanTilt marks a row for the imaging service, and a NAN focus speed skips the speed
    // check. An operation written with a prefix is also checked for its service.
    const struct {
        uint32_t udwCmd;
        const char *pszOperation;
        const char *pszPanTilt;
        const char *pszZoom;
        float fFocusSpeed;
    } cases[] = {
        {0x0908, "tptz:Stop", "true", "false", NAN}, {0x0909, "tptz:Stop", "false", "true", NAN},
        {0x0303, "tptz:Stop", "true", "true", NAN},  {0x0901, "tptz:Stop", "true", "true", NAN},
        {0x0204, "Move", nullptr, nullptr, 1.0f},    {0x0202, "Move", nullptr, nullptr, static_cast<float>(-6.0 / 9.0)},
        {0x0907, "timg:Stop", nullptr, nullptr, NAN}, {0x0201, "timg:Stop", nullptr, nullptr, NAN},
    };
    for (const auto &c : cases) {
        m_camera.clearRequests();
        // Speed 9 gives 0x0204 the full 1.0, while 6 gives 0x0202 -6/9, about -0.667; the stops
        // get 6 as well, but no speed is checked for them.
        ASSERT_EQ(m_dev->ctrlPTZMove(1, static_cast<int32_t>(c.udwCmd), c.udwCmd == 0x0204 ? 9 : 6), 0u)
            << std::hex << c.udwCmd;
        // Counts requests of every operation, so 0x0303 has to stop pan, tilt and zoom in a single
        // request.
        ASSERT_EQ(m_camera.requests().size(), 1u) << std::hex << c.udwCmd;
        const devsim::SoapRequest req = m_camera.requests()[0];
        // Both services have an operation called Stop, so the name alone cannot tell a focus stop
        // from a PTZ stop; the namespace decides.
        const std::string strPrefix = req.operationNs.find("imaging") != std::string::npos ? "timg:" : "tptz:";
        if (std::strchr(c.pszOperation, ':') != nullptr) {
            EXPECT_EQ(strPrefix + req.operation, c.pszOperation) << std::hex << c.udwCmd;
        } else {
            EXPECT_EQ(req.operation, c.pszOperation);
        }
        if (c.pszPanTilt != nullptr) {
            EXPECT_EQ(req.text("PanTilt"), c.pszPanTilt) << std::hex << c.udwCmd;
            EXPECT_EQ(req.text("Zoom"), c.pszZoom) << std::hex << c.udwCmd;
        } else {
            // Focus belongs to the video source, so these requests name VS_1 where the PTZ moves
            // name a profile.
            EXPECT_EQ(req.text("VideoSourceToken"), "VS_1");
        }
        if (!std::isnan(c.fFocusSpeed)) {
            EXPECT_FLOAT_EQ(number(req.text("Speed")), c.fFocusSpeed);
        }
    }
}

TEST_F(PtzControlTest, UnknownCodesAndHubCodes)
{
    // These codes are refused with 102 before either side is asked, so an unknown code does not
    // trigger the fallback.
    for (uint32_t udwCmd : {0x0401u, 0x0501u, 0x0601u, 0x0A03u, 0u}) {
        EXPECT_EQ(m_dev->ctrlPTZMove(1, static_cast<int32_t>(udwCmd), 5), 102u) << std::hex << udwCmd;
    }
    EXPECT_EQ(m_camera.requests().size(), 0u);
    EXPECT_EQ(m_udwHubCalls, 0u);

    // This code goes straight to the hub, without an ONVIF attempt first.
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0101, 5), 0u);
    EXPECT_EQ(m_udwHubCalls, 1u);
    EXPECT_EQ(m_camera.requests().size(), 0u);
}

// A refused ONVIF move goes down the hub's PTZ request; its second failure
// is logged and tried once more, and the caller sees the hub's code.
TEST_F(PtzControlTest, ARefusedMoveFallsBackToTheHub)
{
    // The refusal has to hold for both moves below, since the second reaches the hub only if ONVIF
    // refuses it again.
    m_camera.fault("ContinuousMove", devsim::SoapFault::subcodeOnly("ter:ActionNotSupported"));
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0502, 5), 0u);
    EXPECT_EQ(m_udwHubCalls, 1u);

    answerHub(4);
    m_udwHubCalls = 0;
    // Kept to compare with the direct hub code further down: the same hub failure must give the
    // caller the same value by either way.
    const uint32_t udwRet = m_dev->ctrlPTZMove(1, 0x0502, 5);
    EXPECT_NE(udwRet, 0u);
    EXPECT_EQ(m_udwHubCalls, 2u);
    EXPECT_TRUE(m_log.contains("PTZ control fail, retcode : "));
    EXPECT_TRUE(m_log.contains("Continus move PTZ fail, retcode : "));

    m_udwHubCalls = 0;
    EXPECT_EQ(m_dev->ctrlPTZMove(1, 0x1801, 5), udwRet);  // hub codes: three tries
    EXPECT_EQ(m_udwHubCalls, 3u);
}

TEST_F(PtzControlTest, AuxiliaryCommandsMatchTheNode)
{
    m_settings.setAuxiliaryCommands({"tt:Heater|On", "tt:Heater|Off"});
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0C02, 0), 0u);
    ASSERT_EQ(count("SendAuxiliaryCommand"), 1u);
    EXPECT_EQ(m_camera.requests("SendAuxiliaryCommand")[0].text("AuxiliaryData"), "tt:Heater|Off");
    EXPECT_EQ(m_camera.requests("GetNode")[0].text("NodeToken"), "PTZNODE_1");
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0C01, 0), 0u);
    EXPECT_EQ(count("GetNode"), 1u);  // the node is kept for the channel

    // A command the node does not list: 203 from the ONVIF side, the hub decides.
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0A01, 0), 0u);
    EXPECT_EQ(m_udwHubCalls, 1u);
    EXPECT_TRUE(m_log.contains("No find this PTZ AuxCmd, IP : 127.0.0.1"));
    // Still the two heater commands from above; the unlisted one never went to the camera.
    EXPECT_EQ(count("SendAuxiliaryCommand"), 2u);
}

TEST_F(PtzControlTest, ANodeWithoutAuxiliaryCommandsIsAskedAgain)
{
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0A01, 0), 0u);  // by the hub
    ASSERT_EQ(m_dev->ctrlPTZMove(1, 0x0A01, 0), 0u);
    // Unlike a node with commands, one without any is not kept, so the second command reads it
    // again. Both calls return 0 only because the hub accepts them.
    EXPECT_EQ(count("GetNode"), 2u);
    EXPECT_EQ(count("SendAuxiliaryCommand"), 0u);
    EXPECT_EQ(m_udwHubCalls, 2u);
    EXPECT_TRUE(m_log.contains("Not support any PTZ auxiliary commonds"));
}

TEST_F(PtzControlTest, PresetsRoundTripByTheirNumbers)
{
    PresetInfo stPreset;
    std::memset(&stPreset, 0, sizeof(stPreset));
    stPreset.dwID = 5;
    std::strcpy(stPreset.szName, "gate");
    ASSERT_EQ(m_dev->ctrlPTZPreset(1, 0, &stPreset), 0u);
    EXPECT_EQ(m_camera.requests("SetPreset")[0].text("PresetToken"), "5");
    EXPECT_EQ(m_camera.requests("SetPreset")[0].text("PresetName"), "gate");
    // Command 0 stores, 2 goes to and 1 removes a preset. The removal comes last because the goto
    // and the list need preset 5 to exist.
    ASSERT_EQ(m_dev->ctrlPTZPreset(1, 2, &stPreset), 0u);
    EXPECT_EQ(m_camera.requests("GotoPreset")[0].text("PresetToken"), "5");

    std::unique_ptr<PresetListV30> pList(new PresetListV30());
    ASSERT_EQ(m_dev->getPTZPresetList(1, pList.get()), 0u);
    ASSERT_EQ(pList->udwNum, 1u);
    EXPECT_EQ(pList->astPresetInfo[0].dwID, 5);
    EXPECT_STREQ(pList->astPresetInfo[0].szName, "gate");

    ASSERT_EQ(m_dev->ctrlPTZPreset(1, 1, &stPreset), 0u);
    EXPECT_EQ(m_camera.requests("RemovePreset")[0].text("PresetToken"), "5");
    EXPECT_TRUE(m_settings.presets().empty());

    // An unknown preset or home command is refused with nothing sent.
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->ctrlPTZPreset(1, 3, &stPreset), 102u);
    EXPECT_EQ(m_dev->ctrlPTZHomePosition(1, 2), 102u);
    EXPECT_EQ(m_camera.requests().size(), 0u);

    m_settings.setPresets({});
    // An empty preset list is reported as error 11, not as success with a count of 0.
    EXPECT_EQ(m_dev->getPTZPresetList(1, pList.get()), 11u);
    EXPECT_TRUE(m_log.contains("Get PTZ preset list fail, retcode : 11"));
}

TEST_F(PtzControlTest, HomeAbsoluteMoveAndStatus)
{
    ASSERT_EQ(m_dev->ctrlPTZHomePosition(1, 0), 0u);
    EXPECT_EQ(count("SetHomePosition"), 1u);
    ASSERT_EQ(m_dev->ctrlPTZHomePosition(1, 1), 0u);
    const devsim::SoapRequest home = m_camera.requests("GotoHomePosition")[0];
    // GotoHomePosition takes no position in ONVIF, only an optional speed, so these zeros are
    // speeds.
    EXPECT_FLOAT_EQ(attribute(home, "PanTilt", "x"), 0.0f);
    EXPECT_FLOAT_EQ(attribute(home, "Zoom", "x"), 0.0f);

    // The values are pan, tilt and zoom in that order; all three are exact in binary, and the
    // status below has to return them.
    const AbsoluteMove stMove = {0.25f, -0.5f, 0.75f};
    ASSERT_EQ(m_dev->absoluteMovePTZ(1, &stMove), 0u);
    const devsim::SoapRequest move = m_camera.requests("AbsoluteMove")[0];
    EXPECT_FLOAT_EQ(attribute(move, "PanTilt", "x"), 0.25f);
    EXPECT_FLOAT_EQ(attribute(move, "PanTilt", "y"), -0.5f);
    EXPECT_NE(move.element("Speed"), "");

    PTZStatus stStatus;
    // With every byte 0xFF the floats are NaN and the status words 0xFFFFFFFF, so a field that
    // getPTZStatus leaves unwritten fails its check.
    std::memset(&stStatus, 0xFF, sizeof(stStatus));
    ASSERT_EQ(m_dev->getPTZStatus(1, &stStatus), 0u);
    EXPECT_FLOAT_EQ(stStatus.fPanPos, 0.25f);
    EXPECT_FLOAT_EQ(stStatus.fTiltPos, -0.5f);
    EXPECT_FLOAT_EQ(stStatus.fZoomPos, 0.75f);
    EXPECT_EQ(stStatus.udwPanTiltStatus, 0u);  // no MoveStatus: idle
    EXPECT_EQ(stStatus.udwZoomStatus, 0u);

    // Channel 7 has no profile token, so the call ends at that lookup with 102.
    EXPECT_EQ(m_dev->getPTZStatus(7, &stStatus), 102u);
    EXPECT_TRUE(m_log.contains("Get PTZ status. Get profile token fail."));
}

}  // namespace onvif_test
