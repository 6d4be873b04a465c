// The PTZ service adapter against the simulated camera: what each request
// carries, what each reply gives, and the lists at their limits.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "onvif_fixture.h"
#include "src/onvif/ptz_Onvif.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;

class PtzServiceTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        attach(m_ptz, "/onvif/ptz_service");
        for (const char *pszOperation :
             {"AbsoluteMove", "ContinuousMove", "Stop", "SetPreset", "GotoPreset", "RemovePreset", "GotoHomePosition",
              "SetHomePosition", "SendAuxiliaryCommand", "ModifyPresetTour", "OperatePresetTour", "RemovePresetTour"}) {
            m_camera.answer(std::string("tptz:") + pszOperation,
                            std::string("<tptz:") + pszOperation + "Response/>");
        }
    }
    devsim::SoapRequest last(const std::string &strOperation) const
    {
        return m_camera.requests(strOperation).back();
    }
    CPTZOnvif m_ptz;
};

// The value of an attribute in the first tag of a piece of XML; "none"
// when absent.
std::string attrOf(const std::string &strXml, const std::string &strName)
{
    const std::string strTag = strXml.substr(0, strXml.find('>'));
    size_t pos = strTag.find(" " + strName + "=\"");
    if (pos == std::string::npos) {
        return "none";
    }
    pos += strName.size() + 3;
    return strTag.substr(pos, strTag.find('"', pos) - pos);
}

float floatAttr(const std::string &strXml, const std::string &strName)
{
    return std::strtof(attrOf(strXml, strName).c_str(), nullptr);
}

std::string repeat(uint32_t udwCount, const std::function<std::string(uint32_t)> &item)
{
    std::string strXml;
    for (uint32_t i = 0; i < udwCount; ++i) {
        strXml += item(i);
    }
    return strXml;
}

std::string optionsXml(const std::string &strInner)
{
    return "<tptz:GetConfigurationOptionsResponse><tptz:PTZConfigurationOptions>" + strInner +
           "</tptz:PTZConfigurationOptions></tptz:GetConfigurationOptionsResponse>";
}

std::string presetsXml(uint32_t udwCount)
{
    return "<tptz:GetPresetsResponse>" + repeat(udwCount, [](uint32_t i) {
               return "<tptz:Preset token=\"" + std::to_string(i + 1) + "\"><tt:Name>p" + std::to_string(i + 1) +
                      "</tt:Name><tt:PTZPosition><tt:PanTilt x=\"0.5\" y=\"-0.25\" space=\"abs\"/>"
                      "<tt:Zoom x=\"0.1\"/></tt:PTZPosition></tptz:Preset>";
           }) +
           "</tptz:GetPresetsResponse>";
}

std::string toursXml(uint32_t udwTours, uint32_t udwSpots)
{
    return "<tptz:GetPresetToursResponse>" + repeat(udwTours, [udwSpots](uint32_t t) {
               return "<tptz:PresetTour token=\"T" + std::to_string(t) + "\"><tt:Name>tour " + std::to_string(t) +
                      "</tt:Name><tt:Status><tt:State>Idle</tt:State></tt:Status><tt:AutoStart>false</tt:AutoStart>"
                      "<tt:StartingCondition/>" +
                      repeat(udwSpots,
                             [](uint32_t s) {
                                 return "<tt:TourSpot><tt:PresetDetail><tt:PresetToken>" + std::to_string(s + 1) +
                                        "</tt:PresetToken></tt:PresetDetail><tt:Speed><tt:PanTilt x=\"0.3\" "
                                        "y=\"0.3\"/></tt:Speed><tt:StayTime>PT2S</tt:StayTime></tt:TourSpot>";
                             }) +
                      "</tptz:PresetTour>";
           }) +
           "</tptz:GetPresetToursResponse>";
}

}  // namespace

TEST_F(PtzServiceTest, WithoutAPtzServiceNothingIsSent)
{
    attach(m_ptz, nullptr);
    OnvifPtzNodeInfo stNode;
    OnvifPtzConfigOptions stOptions;
    OnvifPtzStatusInfo stStatus;
    auto pPresets = std::make_unique<OnvifPtzPresetList>();
    auto pTours = std::make_unique<OnvifPtzTourList>();
    OnvifPtzTour stTour;
    std::string strText;
    const std::function<uint32_t()> calls[] = {
        [&] { return m_ptz.getPTZNode("N", stNode); },
        [&] { return m_ptz.getPTZConfigOptions("C", stOptions); },
        [&] { return m_ptz.absoluteMovePTZ("P", OnvifPtzAbsoluteMove()); },
        [&] { return m_ptz.continuousMovePTZ("P", OnvifPtzVector()); },
        [&] { return m_ptz.stopPTZ("P", OnvifPtzStopFlags()); },
        [&] { return m_ptz.getPTZStatus("P", stStatus); },
        [&] { return m_ptz.setPTZPreset("P", "n", "1"); },
        [&] { return m_ptz.getPTZPresets("P", *pPresets); },
        [&] { return m_ptz.gotoPTZPreset("P", "1"); },
        [&] { return m_ptz.removePTZPreset("P", "1"); },
        [&] { return m_ptz.gotoPTZHomePosition("P", OnvifPtzVector()); },
        [&] { return m_ptz.setPTZHomePosition("P"); },
        [&] { return m_ptz.sendPTZAuxiliaryCommond("P", "tt:Wiper|On"); },
        [&] { return m_ptz.createPTZPresetTour("P", strText); },
        [&] { return m_ptz.getPTZPresetTours("P", *pTours); },
        [&] { return m_ptz.modifyPTZTour("P", stTour); },
        [&] { return m_ptz.startPTZPresetTour("P", "T"); },
        [&] { return m_ptz.stopPTZPresetTour("P", "T"); },
        [&] { return m_ptz.removePTZPresetTour("P", "T"); },
    };
    for (const auto &call : calls) {
        EXPECT_EQ(call(), kFail);
    }
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_TRUE(m_log.contains("No Support."));
}

TEST_F(PtzServiceTest, ConfigurationOptionsAndTheirSpaces)
{
    m_camera.answer(
        "tptz:GetConfigurationOptions",
        optionsXml("<tt:Spaces>"
                   "<tt:AbsolutePanTiltPositionSpace><tt:URI>abs-pt</tt:URI><tt:XRange><tt:Min>-1</tt:Min>"
                   "<tt:Max>1</tt:Max></tt:XRange><tt:YRange><tt:Min>-0.5</tt:Min><tt:Max>0.5</tt:Max></tt:YRange>"
                   "</tt:AbsolutePanTiltPositionSpace>"
                   "<tt:AbsolutePanTiltPositionSpace><tt:URI>second</tt:URI><tt:XRange><tt:Min>0</tt:Min>"
                   "<tt:Max>360</tt:Max></tt:XRange><tt:YRange><tt:Min>0</tt:Min><tt:Max>90</tt:Max></tt:YRange>"
                   "</tt:AbsolutePanTiltPositionSpace>"
                   "<tt:PanTiltSpeedSpace><tt:URI>speed</tt:URI><tt:XRange><tt:Min>0</tt:Min><tt:Max>1</tt:Max>"
                   "</tt:XRange></tt:PanTiltSpeedSpace></tt:Spaces>"
                   "<tt:PTZTimeout><tt:Min>PT1S</tt:Min><tt:Max>PT1M30S</tt:Max></tt:PTZTimeout>"
                   "<tt:PTControlDirection><tt:EFlip><tt:Mode>ON</tt:Mode><tt:Mode>OFF</tt:Mode></tt:EFlip>"
                   "<tt:Reverse><tt:Mode>AUTO</tt:Mode></tt:Reverse></tt:PTControlDirection>"));
    OnvifPtzDirection stDirection;
    OnvifPtzConfigOptions stOptions;
    stOptions.udwDirectionCapacity = 1;
    stOptions.pstDirections = &stDirection;
    ASSERT_EQ(m_ptz.getPTZConfigOptions("PTZCFG_1", stOptions), 0u);
    EXPECT_EQ(last("GetConfigurationOptions").text("ConfigurationToken"), "PTZCFG_1");
    EXPECT_EQ(stOptions.udwSupported, 1u);
    const OnvifPtzSpace &abs = stOptions.stSpaces.stAbsolutePanTilt;
    EXPECT_EQ(abs.udwCount, 2u);
    EXPECT_EQ(abs.strUri, "abs-pt") << "the first description";
    EXPECT_FLOAT_EQ(abs.fXMin, -1.0f);
    EXPECT_FLOAT_EQ(abs.fYMax, 0.5f);
    EXPECT_EQ(stOptions.stSpaces.stPanTiltSpeed.udwCount, 1u);
    EXPECT_FLOAT_EQ(stOptions.stSpaces.stPanTiltSpeed.fXMax, 1.0f);
    EXPECT_EQ(stOptions.stSpaces.stZoomSpeed.udwCount, 0u);
    EXPECT_EQ(stOptions.ddwTimeoutMin, 1000);
    EXPECT_EQ(stOptions.ddwTimeoutMax, 90000);
    EXPECT_EQ(stDirection.udwEFlipCount, 2u);
    EXPECT_EQ(stDirection.udwEFlipMode, 1u);
    EXPECT_EQ(stDirection.udwReverseCount, 1u);
    EXPECT_EQ(stDirection.udwReverseMode, 2u);

    const struct {
        const char *pszName;
        std::string strBody;
        uint32_t udwResult;
        int64_t ddwTimeoutMax;
    } cases[] = {
        {"eight empty spaces", optionsXml("<tt:Spaces/><tt:PTZTimeout><tt:Min>PT1S</tt:Min><tt:Max>PT9S</tt:Max>"
                                          "</tt:PTZTimeout>"),
         kFail, 0},
        {"no spaces, a time-out", optionsXml("<tt:PTZTimeout><tt:Min>PT1S</tt:Min><tt:Max>PT9S</tt:Max>"
                                             "</tt:PTZTimeout>"),
         0, 9000},
        {"no options", "<tptz:GetConfigurationOptionsResponse/>", kFail, 0},
    };
    for (const auto &c : cases) {
        m_camera.answer("tptz:GetConfigurationOptions", c.strBody);
        OnvifPtzConfigOptions st;
        EXPECT_EQ(m_ptz.getPTZConfigOptions("PTZCFG_1", st), c.udwResult) << c.pszName;
        EXPECT_EQ(st.udwSupported, 0u) << c.pszName;
        EXPECT_EQ(st.ddwTimeoutMax, c.ddwTimeoutMax) << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("PTZ cfg Options is null, url : " + m_server.url("/onvif/ptz_service")));
}

TEST_F(PtzServiceTest, NodeKeepsThirtyTwoAuxiliaryCommands)
{
    const std::string strLong(40, 'a');
    m_camera.answer("tptz:GetNode", [&](const devsim::SoapRequest &) {
        return "<tptz:GetNodeResponse><tptz:PTZNode token=\"N1\"><tt:Name>dome</tt:Name><tt:SupportedPTZSpaces/>"
               "<tt:MaximumNumberOfPresets>255</tt:MaximumNumberOfPresets><tt:HomeSupported>true</tt:HomeSupported>" +
               repeat(40,
                      [&](uint32_t i) {
                          return "<tt:AuxiliaryCommands>" + (i == 31 ? strLong : "cmd" + std::to_string(i)) +
                                 "</tt:AuxiliaryCommands>";
                      }) +
               "</tptz:PTZNode></tptz:GetNodeResponse>";
    });
    OnvifPtzNodeInfo stNode;
    ASSERT_EQ(m_ptz.getPTZNode("N1", stNode), 0u);
    EXPECT_EQ(last("GetNode").text("NodeToken"), "N1");
    EXPECT_EQ(stNode.strToken, "N1");
    EXPECT_EQ(stNode.strName, "dome");
    EXPECT_EQ(stNode.udwPresetMax, 255u);
    EXPECT_EQ(stNode.udwHomeSupported, 1u);
    EXPECT_EQ(stNode.udwAuxCount, 40u) << "the device's count as given";
    EXPECT_STREQ(stNode.aszAuxCommands[0], "cmd0");
    EXPECT_STREQ(stNode.aszAuxCommands[31], std::string(31, 'a').c_str());
    EXPECT_EQ(stNode.udwLoaded, 0u) << "the caller marks its cache";

    m_camera.answer("tptz:GetNode", "<tptz:GetNodeResponse/>");
    OnvifPtzNodeInfo stOther;
    EXPECT_EQ(m_ptz.getPTZNode("N1", stOther), kFail);
    EXPECT_TRUE(m_log.contains("PTZNode is null, url : "));
}

TEST_F(PtzServiceTest, PresetListsAtTheirLimit)
{
    const struct {
        uint32_t udwDevice;
        uint32_t udwResult;
        uint32_t udwCount;
    } cases[] = {{0, 11, 77}, {1, 0, 1}, {256, 0, 256}, {300, 0, 256}};
    for (const auto &c : cases) {
        m_camera.answer("tptz:GetPresets", presetsXml(c.udwDevice));
        auto pList = std::make_unique<OnvifPtzPresetList>();
        pList->udwCount = 77;
        EXPECT_EQ(m_ptz.getPTZPresets("Profile_1", *pList), c.udwResult) << c.udwDevice;
        EXPECT_EQ(pList->udwCount, c.udwCount) << c.udwDevice;
        if (c.udwResult == 0) {
            const OnvifPtzPreset &stLast = pList->astPresets[c.udwCount - 1];
            EXPECT_EQ(stLast.strToken, std::to_string(c.udwCount));
            EXPECT_EQ(stLast.strName, "p" + std::to_string(c.udwCount));
            EXPECT_FLOAT_EQ(stLast.stPosition.fPanTiltY, -0.25f);
            EXPECT_EQ(stLast.stPosition.strPanTiltSpace, "abs");
            EXPECT_FLOAT_EQ(stLast.stPosition.fZoomX, 0.1f);
        }
    }
    EXPECT_TRUE(m_log.contains("Response Preset is null, url : "));
}

TEST_F(PtzServiceTest, ToursAtTheirLimitsAndSpotDetails)
{
    const struct {
        uint32_t udwTours, udwSpots;
        uint32_t udwResult, udwCount, udwSpotCount;
    } cases[] = {{0, 0, kFail, 5, 0}, {16, 32, 0, 16, 32}, {17, 33, 0, 16, 32}};
    for (const auto &c : cases) {
        m_camera.answer("tptz:GetPresetTours", toursXml(c.udwTours, c.udwSpots));
        auto pList = std::make_unique<OnvifPtzTourList>();
        pList->udwCount = 5;
        EXPECT_EQ(m_ptz.getPTZPresetTours("Profile_1", *pList), c.udwResult) << c.udwTours;
        EXPECT_EQ(pList->udwCount, c.udwCount);
        if (c.udwResult == 0) {
            const OnvifPtzTour &stTour = pList->astTours[15];
            EXPECT_EQ(stTour.strToken, "T15");
            EXPECT_EQ(stTour.strName, "tour 15");
            EXPECT_EQ(stTour.udwSpotCount, c.udwSpotCount);
            EXPECT_EQ(stTour.astSpots[31].strPresetToken, "32");
            EXPECT_EQ(stTour.astSpots[31].udwSpeedLevel, 3u);
            EXPECT_EQ(stTour.astSpots[31].udwStayTimeMs, 2000u);
        }
    }
    EXPECT_TRUE(m_log.contains("Response PresetTours is null, url : "));

    // A spot at home names no preset; its speed and stay time still count.
    m_camera.answer("tptz:GetPresetTours",
                    "<tptz:GetPresetToursResponse><tptz:PresetTour token=\"T\"><tt:Status><tt:State>Touring"
                    "</tt:State></tt:Status><tt:AutoStart>true</tt:AutoStart><tt:StartingCondition/><tt:TourSpot>"
                    "<tt:PresetDetail><tt:Home>true</tt:Home></tt:PresetDetail><tt:Speed><tt:PanTilt x=\"0.7\" "
                    "y=\"0.7\"/></tt:Speed><tt:StayTime>PT5S</tt:StayTime></tt:TourSpot></tptz:PresetTour>"
                    "</tptz:GetPresetToursResponse>");
    auto pList = std::make_unique<OnvifPtzTourList>();
    ASSERT_EQ(m_ptz.getPTZPresetTours("Profile_1", *pList), 0u);
    EXPECT_EQ(pList->astTours[0].strName, "");
    EXPECT_EQ(pList->astTours[0].astSpots[0].strPresetToken, "");
    EXPECT_EQ(pList->astTours[0].astSpots[0].udwSpeedLevel, 7u);
    EXPECT_EQ(pList->astTours[0].astSpots[0].udwStayTimeMs, 5000u);
}

TEST_F(PtzServiceTest, SpeedLevelsConvertBothWays)
{
    for (uint32_t udwLevel = 0; udwLevel <= 10; ++udwLevel) {
        EXPECT_EQ(onvifTourSpeedLevel(onvifTourSpeed(udwLevel)), udwLevel);
    }
    EXPECT_EQ(onvifTourSpeedLevel(0.7f), 7u);
    EXPECT_EQ(onvifTourSpeedLevel(-0.5f), 0u);
}

TEST_F(PtzServiceTest, ModifiedTourAsSent)
{
    OnvifPtzTour stTour;
    stTour.strToken = "T1";
    stTour.strName = "gate";
    stTour.udwSpotCount = 40;  // more than a tour holds: the first 32
    for (uint32_t i = 0; i < kOnvifMaxTourSpots; ++i) {
        stTour.astSpots[i].strPresetToken = std::to_string(i + 1);
        stTour.astSpots[i].udwSpeedLevel = 7;
        stTour.astSpots[i].udwStayTimeMs = 5000;
    }
    ASSERT_EQ(m_ptz.modifyPTZTour("Profile_1", stTour), 0u);
    const devsim::SoapRequest req = last("ModifyPresetTour");
    EXPECT_EQ(req.text("ProfileToken"), "Profile_1");
    const std::string strTour = req.element("PresetTour");
    EXPECT_EQ(attrOf(strTour, "token"), "T1");
    EXPECT_EQ(req.text("Name"), "gate");
    EXPECT_EQ(req.text("State"), "Idle");
    EXPECT_EQ(req.text("AutoStart"), "true");
    EXPECT_TRUE(req.element("StartingCondition").empty());
    EXPECT_TRUE(req.element("CurrentTourSpot").empty());
    EXPECT_EQ(req.texts("PresetToken").size(), 32u);
    const std::string strPanTilt = req.element("PanTilt");
    EXPECT_NEAR(floatAttr(strPanTilt, "x"), 0.7f, 1e-6);
    EXPECT_NEAR(floatAttr(strPanTilt, "y"), 0.7f, 1e-6);
    EXPECT_EQ(attrOf(strPanTilt, "space"), "none");
    EXPECT_TRUE(req.element("Zoom").empty());
    EXPECT_EQ(req.text("StayTime"), "PT00H00M05S");  // five seconds
}

TEST_F(PtzServiceTest, MovesAndStopsAsSent)
{
    OnvifPtzVector stZoomOnly;
    stZoomOnly.fZoomX = -0.5f;
    stZoomOnly.fPanTiltX = 0.9f;
    stZoomOnly.udwZoomPresent = 1;
    stZoomOnly.strZoomSpace = "never sent";
    ASSERT_EQ(m_ptz.continuousMovePTZ("Profile_1", stZoomOnly), 0u);
    devsim::SoapRequest req = last("ContinuousMove");
    EXPECT_TRUE(req.element("PanTilt").empty());
    EXPECT_NEAR(floatAttr(req.element("Zoom"), "x"), -0.5f, 1e-6);
    EXPECT_EQ(attrOf(req.element("Zoom"), "space"), "none");
    EXPECT_TRUE(req.element("Timeout").empty());

    const struct {
        uint32_t udwPanTilt, udwZoom;
        const char *pszPanTilt, *pszZoom;
    } stops[] = {{1, 0, "true", "false"}, {0, 1, "false", "true"}, {1, 1, "true", "true"}};
    for (const auto &s : stops) {
        OnvifPtzStopFlags stFlags;
        stFlags.udwStopPanTilt = s.udwPanTilt;
        stFlags.udwStopZoom = s.udwZoom;
        ASSERT_EQ(m_ptz.stopPTZ("Profile_1", stFlags), 0u);
        req = last("Stop");
        EXPECT_EQ(req.text("PanTilt"), s.pszPanTilt);
        EXPECT_EQ(req.text("Zoom"), s.pszZoom);
    }

    OnvifPtzAbsoluteMove stMove;
    stMove.stPosition.fPanTiltX = 0.25f;
    stMove.stPosition.fPanTiltY = -0.75f;
    stMove.stPosition.strPanTiltSpace = "http://www.onvif.org/ver10/tptz/PanTiltSpaces/PositionGenericSpace";
    stMove.stPosition.fZoomX = 0.5f;
    stMove.stSpeed.fPanTiltX = 1.0f;
    ASSERT_EQ(m_ptz.absoluteMovePTZ("Profile_1", stMove), 0u);
    req = last("AbsoluteMove");
    const std::string strPosition = req.element("Position");
    EXPECT_NEAR(floatAttr(strPosition.substr(strPosition.find("PanTilt") - 4), "y"), -0.75f, 1e-6);
    EXPECT_NE(strPosition.find("space=\"http://www.onvif.org/ver10/tptz/PanTiltSpaces/PositionGenericSpace\""),
              std::string::npos);
    // Texts are sent even when empty: the speed's spaces as empty attributes.
    const std::string strSpeed = req.element("Speed");
    EXPECT_NE(strSpeed.find("space=\"\""), std::string::npos);
    EXPECT_NE(strSpeed.find("Zoom"), std::string::npos);

    ASSERT_EQ(m_ptz.setPTZPreset("Profile_1", "", "5"), 0u);
    req = last("SetPreset");
    EXPECT_FALSE(req.element("PresetName").empty()) << "an empty name is an empty element";
    EXPECT_EQ(req.text("PresetName"), "");
    EXPECT_EQ(req.text("PresetToken"), "5");
    ASSERT_EQ(m_ptz.gotoPTZPreset("Profile_1", "5"), 0u);
    EXPECT_TRUE(last("GotoPreset").element("Speed").empty());
    ASSERT_EQ(m_ptz.removePTZPreset("Profile_1", "5"), 0u);
    EXPECT_EQ(last("RemovePreset").text("PresetToken"), "5");
    ASSERT_EQ(m_ptz.gotoPTZHomePosition("Profile_1", stMove.stSpeed), 0u);
    EXPECT_FALSE(last("GotoHomePosition").element("Speed").empty());
    ASSERT_EQ(m_ptz.setPTZHomePosition("Profile_1"), 0u);
    ASSERT_EQ(m_ptz.sendPTZAuxiliaryCommond("Profile_1", "tt:Wiper|On"), 0u);
    EXPECT_EQ(last("SendAuxiliaryCommand").text("AuxiliaryData"), "tt:Wiper|On");
    ASSERT_EQ(m_ptz.startPTZPresetTour("Profile_1", "T1"), 0u);
    EXPECT_EQ(last("OperatePresetTour").text("Operation"), "Start");
    ASSERT_EQ(m_ptz.stopPTZPresetTour("Profile_1", "T1"), 0u);
    EXPECT_EQ(last("OperatePresetTour").text("Operation"), "Stop");
    EXPECT_EQ(last("OperatePresetTour").text("PresetTourToken"), "T1");
    ASSERT_EQ(m_ptz.removePTZPresetTour("Profile_1", "T1"), 0u);
    EXPECT_EQ(last("RemovePresetTour").action, "http://www.onvif.org/ver20/ptz/wsdl/RemovePresetTour");

    m_camera.fault("AbsoluteMove", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_ptz.absoluteMovePTZ("Profile_1", stMove), 102u);
    EXPECT_TRUE(m_log.contains("Absolute Move PTZ fail, errcode : 1, retcode : 102, url : "));
}

TEST_F(PtzServiceTest, StatusAndTourToken)
{
    m_camera.answer("tptz:GetStatus", "<tptz:GetStatusResponse><tptz:PTZStatus><tt:Position>"
                                      "<tt:PanTilt x=\"0.1\" y=\"0.2\" space=\"abs\"/></tt:Position><tt:MoveStatus>"
                                      "<tt:PanTilt>MOVING</tt:PanTilt><tt:Zoom>UNKNOWN</tt:Zoom></tt:MoveStatus>"
                                      "<tt:UtcTime>2024-01-01T00:00:00Z</tt:UtcTime></tptz:PTZStatus>"
                                      "</tptz:GetStatusResponse>");
    OnvifPtzStatusInfo stStatus;
    stStatus.stPosition.fZoomX = 0.33f;
    ASSERT_EQ(m_ptz.getPTZStatus("Profile_1", stStatus), 0u);
    EXPECT_FLOAT_EQ(stStatus.stPosition.fPanTiltY, 0.2f);
    EXPECT_EQ(stStatus.stPosition.strPanTiltSpace, "abs");
    EXPECT_FLOAT_EQ(stStatus.stPosition.fZoomX, 0.33f) << "no zoom part: kept";
    EXPECT_EQ(stStatus.udwPanTiltMoveStatus, 1u);
    EXPECT_EQ(stStatus.udwZoomMoveStatus, 2u);
    m_camera.answer("tptz:GetStatus", "<tptz:GetStatusResponse/>");
    EXPECT_EQ(m_ptz.getPTZStatus("Profile_1", stStatus), kFail);
    EXPECT_TRUE(m_log.contains("PTZStatus is null, url : "));

    std::string strToken;
    m_camera.answer("tptz:CreatePresetTour", "<tptz:CreatePresetTourResponse><tptz:PresetTourToken>9"
                                             "</tptz:PresetTourToken></tptz:CreatePresetTourResponse>");
    ASSERT_EQ(m_ptz.createPTZPresetTour("Profile_1", strToken), 0u);
    EXPECT_EQ(strToken, "9");
    m_camera.answer("tptz:CreatePresetTour", "<tptz:CreatePresetTourResponse/>");
    EXPECT_EQ(m_ptz.createPTZPresetTour("Profile_1", strToken), kFail);
    EXPECT_TRUE(m_log.contains("Response PresetTourToken is null, url : "));
}

}  // namespace onvif_test
