// The plus service's wire format and its adapter against the simulated
// camera: what each operation sends, and how the answers become records.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/plus_Onvif.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;
const char kPlusNs[] = "http://www.onvif.org/ver10/plus/wsdl";

// The XML without the whitespace between tags (requests go out indented).
std::string compact(const std::string &strXml)
{
    std::string strOut;
    size_t pos = 0;
    while (pos < strXml.size()) {
        size_t gt = strXml.find('>', pos);
        if (gt == std::string::npos) {
            strOut += strXml.substr(pos);
            break;
        }
        strOut += strXml.substr(pos, gt + 1 - pos);
        size_t lt = strXml.find('<', gt);
        if (lt == std::string::npos) {
            break;
        }
        const std::string strBetween = strXml.substr(gt + 1, lt - gt - 1);
        if (strBetween.find_first_not_of(" \t\r\n") != std::string::npos) {
            strOut += strBetween;
        }
        pos = lt;
    }
    return strOut;
}

class PlusServiceTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        attach(m_plus, "/onvif/plus");
        m_plus.setPolling({1, 3});
    }
    // The body element of the one request of that operation, compacted.
    std::string sent(const std::string &strOperation, const std::string &strElement = std::string())
    {
        const std::vector<devsim::SoapRequest> reqs = m_camera.requests(strOperation);
        EXPECT_EQ(reqs.size(), 1u) << strOperation;
        return reqs.empty() ? std::string()
                            : compact(reqs[0].element(strElement.empty() ? strOperation : strElement));
    }
    CPlusOnvif m_plus;
};

}  // namespace

// Every operation's request element, children in order, optional ones left
// out; the action is the plus namespace and the operation's name.
TEST_F(PlusServiceTest, RequestsOnTheWire)
{
    const OnvifMaskArea stArea{1, 2500, 2500, 7500, 7500};
    std::string strOut;
    uint32_t udwOut = 0;
    TrackCruiseInfo stTracks = {};
    OnvifMaskList stMasks;
    OnvifPlusEncoderOptions stOptions;
    OnvifPlusEncoderCfg stCfg;
    std::vector<OnvifDiskEntry> vecDisks;
    OnvifAlarmInputList stInputs;
    AlarmOutputCfgList stOutputs = {};
    const struct {
        const char *pszOperation;
        const char *pszElement;  // the request element, when not the operation's name
        std::function<uint32_t()> call;
        const char *pszWire;
        const char *pszAnswer = nullptr;  // none: an answer element with a child nobody reads
    } cases[] = {
        {"CreateTrack", nullptr, [&] { return m_plus.createTrack("Profile_1", strOut); },
         "<tpl:CreateTrack><tpl:ProfileToken>Profile_1</tpl:ProfileToken></tpl:CreateTrack>"},
        {"OperateTrackRecord", nullptr, [&] { return m_plus.recordTrack("Profile_1", "T1", 1); },
         "<tpl:OperateTrackRecord><tpl:ProfileToken>Profile_1</tpl:ProfileToken><tpl:TrackToken>T1</tpl:TrackToken>"
         "<tpl:Operation>Start</tpl:Operation></tpl:OperateTrackRecord>"},
        {"DeleteTrack", nullptr, [&] { return m_plus.deleteTrack("Profile_1", "T1"); },
         "<tpl:DeleteTrack><tpl:ProfileToken>Profile_1</tpl:ProfileToken><tpl:TrackToken>T1</tpl:TrackToken>"
         "</tpl:DeleteTrack>"},
        {"GetTracks", nullptr, [&] { return m_plus.getTracks("Profile_1", stTracks); },
         "<tpl:GetTracks><tpl:ProfileToken>Profile_1</tpl:ProfileToken></tpl:GetTracks>"},
        {"GetTrackOptions", nullptr, [&] { return m_plus.getTrackOptions("Profile_1", udwOut); },
         "<tpl:GetTrackOptions><tpl:ProfileToken>Profile_1</tpl:ProfileToken></tpl:GetTrackOptions>",
         "<tpl:GetTrackOptionsResponse><tpl:Options/></tpl:GetTrackOptionsResponse>"},
        {"OperateTrack", nullptr, [&] { return m_plus.operateTrack("Profile_1", "T1", 2); },
         "<tpl:OperateTrack><tpl:ProfileToken>Profile_1</tpl:ProfileToken><tpl:TrackToken>T1</tpl:TrackToken>"
         "<tpl:Operation>Stop</tpl:Operation></tpl:OperateTrack>"},
        {"CreatePrivacyMask", nullptr, [&] { return m_plus.createPrivacyMasksInfo("VSC_1", stArea); },
         "<tpl:CreatePrivacyMask><tpl:PrivacyMask token=\"VSC_1\"><tplt:VideoSourceConfigurationToken>VSC_1"
         "</tplt:VideoSourceConfigurationToken><tplt:Type>Rectangle</tplt:Type><tplt:MaskArea>"
         "<tt:Point x=\"-0.5\" y=\"0.5\"></tt:Point><tt:Point x=\"-0.5\" y=\"-0.5\"></tt:Point><tt:Point x=\"0.5\" y=\"-0.5\"></tt:Point>"
         "<tt:Point x=\"0.5\" y=\"0.5\"></tt:Point></tplt:MaskArea></tpl:PrivacyMask></tpl:CreatePrivacyMask>"},
        {"GetPrivacyMasks", nullptr, [&] { return m_plus.getPrivacyMasksInfo("VSC_1", stMasks); },
         "<tpl:GetPrivacyMasks><tpl:ConfigurationToken>VSC_1</tpl:ConfigurationToken></tpl:GetPrivacyMasks>"},
        {"GetPrivacyMaskOptions", nullptr, [&] { return m_plus.getPrivacyMaskCap("VSC_1", udwOut); },
         "<tpl:GetPrivacyMaskOptions><tpl:ConfigurationToken>VSC_1</tpl:ConfigurationToken>"
         "</tpl:GetPrivacyMaskOptions>",
         "<tpl:GetPrivacyMaskOptionsResponse><tpl:Options><tplt:PolygonType>Rectangle</tplt:PolygonType>"
         "</tpl:Options></tpl:GetPrivacyMaskOptionsResponse>"},
        {"SetPrivacyMask", nullptr, [&] { return m_plus.setPrivacyMasksInfo("VSC_1", stArea, "Mask_2"); },
         "<tpl:SetPrivacyMask><tpl:PrivacyMask token=\"Mask_2\"><tplt:VideoSourceConfigurationToken>VSC_1"
         "</tplt:VideoSourceConfigurationToken><tplt:Type>Rectangle</tplt:Type><tplt:MaskArea>"
         "<tt:Point x=\"0.5\" y=\"-0.5\"></tt:Point><tt:Point x=\"0.5\" y=\"0.5\"></tt:Point><tt:Point x=\"-0.5\" y=\"0.5\"></tt:Point>"
         "<tt:Point x=\"-0.5\" y=\"-0.5\"></tt:Point></tplt:MaskArea></tpl:PrivacyMask></tpl:SetPrivacyMask>"},
        {"DeletePrivacyMask", nullptr, [&] { return m_plus.deletePrivacyMasksInfo("VSC_1", "Mask_2"); },
         "<tpl:DeletePrivacyMask><tpl:ConfigurationToken>VSC_1</tpl:ConfigurationToken>"
         "<tpl:PrivacyMaskToken>Mask_2</tpl:PrivacyMaskToken></tpl:DeletePrivacyMask>"},
        {"OperatePtzArea", nullptr, [&] { return m_plus.operatePTZArea("Profile_1", -2500, 1000, 2500, -5000, 4353); },
         "<tpl:OperatePtzArea><tpl:ProfileToken>Profile_1</tpl:ProfileToken><tpl:Operation>PtzAreaIn</tpl:Operation>"
         "<tpl:Verctors><tplt:LeftupPoint x=\"-0.5\" y=\"0.200000003\"></tplt:LeftupPoint><tplt:RightDownPoint x=\"0.5\" y=\"-1\"></tplt:RightDownPoint>"
         "</tpl:Verctors></tpl:OperatePtzArea>"},
        {"GetVideoEncoderConfiguration", nullptr, [&] { return m_plus.getVideoEncoderCfg("VEC_1", stCfg); },
         "<tpl:GetVideoEncoderConfiguration><tpl:ConfigurationToken>VEC_1</tpl:ConfigurationToken>"
         "</tpl:GetVideoEncoderConfiguration>"},
        {"GetVideoEncoderConfigurationOptions", nullptr, [&] { return m_plus.getVideoEncoderCfgOptions(stOptions); },
         "<tpl:GetVideoEncoderConfigurationOptions></tpl:GetVideoEncoderConfigurationOptions>"},
        {"GetDigitalInputs", nullptr, [&] { return m_plus.getChlAlarmInputInfo("VS_1", stInputs); },
         "<tpl:GetDigitalInputs><tpl:VideoSourceToken>VS_1</tpl:VideoSourceToken></tpl:GetDigitalInputs>"},
        {"GetRelayOutputsRequest", nullptr, [&] { return m_plus.getChlAlarmOutputCfgs("VS_1", stOutputs); },
         "<tpl:GetRelayOutputsRequest><tpl:VideoSourceToken>VS_1</tpl:VideoSourceToken></tpl:GetRelayOutputsRequest>",
         "<tpl:GetRelayOutputsResponse><tpl:RelayOutputs token=\"R1\"/></tpl:GetRelayOutputsResponse>"},
        {"EndRecordingSearch", nullptr, [&] { return m_plus.endRecordingSearch("S1"); },
         "<tpl:EndRecordingSearch><tpl:SearchToken>S1</tpl:SearchToken></tpl:EndRecordingSearch>"},
        {"GetDisksInfo", nullptr, [&] { return m_plus.getDisksInfo(vecDisks); },
         "<tpl:GetDisksInfo></tpl:GetDisksInfo>"},
        {"SetRecordingControl", nullptr,
         [&] { return m_plus.ctrlManualRecord(1, OnvifManualRecordCfg{"VS_1", "Manual"}); },
         "<tpl:SetRecordingControl><tpl:RecordingControl><tplt:VideoSourceToken>VS_1</tplt:VideoSourceToken>"
         "<tplt:RecordStoreType>Manual</tplt:RecordStoreType><tplt:RecordingStoreEnable>true"
         "</tplt:RecordingStoreEnable></tpl:RecordingControl></tpl:SetRecordingControl>"},
    };
    for (const auto &c : cases) {
        const std::string strOperation = c.pszOperation;
        // The one request element that is not its operation's name.
        const std::string strAnswerOf =
            strOperation == "GetRelayOutputsRequest" ? std::string("GetRelayOutputs") : strOperation;
        m_camera.answer("tpl:" + strOperation,
                        c.pszAnswer != nullptr ? std::string(c.pszAnswer)
                                               : "<tpl:" + strAnswerOf + "Response><tpl:TrackToken>T9</tpl:TrackToken></tpl:" +
                                                     strAnswerOf + "Response>");
        m_camera.clearRequests();
        EXPECT_EQ(c.call(), 0u) << strOperation;
        EXPECT_EQ(sent(strOperation), c.pszWire) << strOperation;
        const std::vector<devsim::SoapRequest> reqs = m_camera.requests(strOperation);
        if (!reqs.empty()) {
            EXPECT_EQ(reqs[0].operationNs, kPlusNs);
            EXPECT_EQ(reqs[0].action, std::string(kPlusNs) + "/" + strAnswerOf) << strOperation;
            EXPECT_TRUE(reqs[0].authorised) << strOperation;
        }
    }
}

// No plus address (a media address without the lowercase word): every call
// is "No Support." and -1 without a request.
TEST_F(PlusServiceTest, NoPlusServiceAnswersNoSupport)
{
    attach(m_plus, nullptr);
    std::string strOut;
    uint32_t udwOut = 0;
    CRecordQryList list;
    EXPECT_EQ(m_plus.createTrack("P", strOut), kFail);
    EXPECT_EQ(m_plus.getPrivacyMaskCap("C", udwOut), kFail);
    EXPECT_EQ(m_plus.GetRecordingSearchResults("S", list), kFail);
    OnvifPlusEncoderCfg stCfg;
    EXPECT_EQ(m_plus.setVideoEncoderCfg("VEC", stCfg), kFail);
    EXPECT_TRUE(m_log.contains("No Support."));
    EXPECT_TRUE(m_camera.requests().empty());
}

TEST_F(PlusServiceTest, PrivacyMaskCapability)
{
    const struct {
        const char *pszOptions;
        uint32_t udwRet;
        uint32_t udwMaximum;
    } cases[] = {
        {"<tplt:MaximumNumberOfPrivacyMasks>12</tplt:MaximumNumberOfPrivacyMasks>"
         "<tplt:PolygonType>Triangle</tplt:PolygonType><tplt:PolygonType>Rectangle</tplt:PolygonType>",
         0, 8},
        {"<tplt:MaximumNumberOfPrivacyMasks>4</tplt:MaximumNumberOfPrivacyMasks>"
         "<tplt:PolygonType>0</tplt:PolygonType>",
         0, 4},
        {"<tplt:MaximumNumberOfPrivacyMasks>4</tplt:MaximumNumberOfPrivacyMasks>"
         "<tplt:PolygonType>Triangle</tplt:PolygonType>",
         kFail, 77},
        {"<tplt:MaximumNumberOfPrivacyMasks>4</tplt:MaximumNumberOfPrivacyMasks>", kFail, 77},
    };
    for (const auto &c : cases) {
        m_camera.answer("tpl:GetPrivacyMaskOptions", std::string("<tpl:GetPrivacyMaskOptionsResponse><tpl:Options>") +
                                                         c.pszOptions + "</tpl:Options></tpl:GetPrivacyMaskOptionsResponse>");
        uint32_t udwMaximum = 77;
        EXPECT_EQ(m_plus.getPrivacyMaskCap("VSC_1", udwMaximum), c.udwRet) << c.pszOptions;
        EXPECT_EQ(udwMaximum, c.udwMaximum) << c.pszOptions;
    }
    EXPECT_TRUE(m_log.contains("Not support Rectangle privacy mask, retcode : -1, url : "));
    EXPECT_TRUE(m_log.contains("Get Mask Options Response Options is null"));
}

// Masks become the 0..10000 picture square (y down); a mask without a
// token, or not of four points, is skipped, and a ninth is not looked at.
TEST_F(PlusServiceTest, PrivacyMasksRead)
{
    auto mask = [](const std::string &strToken, const std::vector<std::pair<const char *, const char *>> &points) {
        std::string strXml = "<tpl:PrivacyMask" + (strToken.empty() ? "" : " token=\"" + strToken + "\"") +
                             "><tplt:VideoSourceConfigurationToken>VSC_1</tplt:VideoSourceConfigurationToken>"
                             "<tplt:Type>Rectangle</tplt:Type><tplt:MaskArea>";
        for (const auto &p : points) {
            strXml += std::string("<tt:Point x=\"") + p.first + "\" y=\"" + p.second + "\"/>";
        }
        return strXml + "</tplt:MaskArea></tpl:PrivacyMask>";
    };
    const std::vector<std::pair<const char *, const char *>> square = {{"-1", "1"}, {"-1", "-1"}, {"1", "-1"}, {"1", "1"}};
    const std::vector<std::pair<const char *, const char *>> quarter = {
        {"0.5", "-0.5"}, {"0.5", "0.5"}, {"-0.5", "0.5"}, {"-0.5", "-0.5"}};
    const std::vector<std::pair<const char *, const char *>> five = {
        {"0", "0"}, {"0.1", "0"}, {"0.1", "0.1"}, {"0", "0.1"}, {"0", "0"}};
    std::string strAnswer = "<tpl:GetPrivacyMasksResponse>" + mask("M1", square) + mask("", quarter) +
                            mask("M3", five) + mask("M4", quarter);
    for (int i = 5; i <= 8; ++i) {
        strAnswer += mask("M" + std::to_string(i), square);
    }
    strAnswer += mask("M9", quarter) + "<tpl:PrivacyMask token=\"M10\"/></tpl:GetPrivacyMasksResponse>";
    m_camera.answer("tpl:GetPrivacyMasks", strAnswer);
    OnvifMaskList stList;
    ASSERT_EQ(m_plus.getPrivacyMasksInfo("VSC_1", stList), 0u);
    ASSERT_EQ(stList.vecTokens, (std::vector<std::string>{"M1", "M4", "M5", "M6", "M7", "M8"}));
    ASSERT_EQ(stList.vecAreas.size(), 6u);
    const OnvifMaskArea &a = stList.vecAreas[0];
    EXPECT_EQ(a.udwEnable, 1u);
    EXPECT_EQ(a.dwTopLeftX, 0);
    EXPECT_EQ(a.dwTopLeftY, 0);
    EXPECT_EQ(a.dwBottomRightX, 10000);
    EXPECT_EQ(a.dwBottomRightY, 10000);
    const OnvifMaskArea &b = stList.vecAreas[1];
    EXPECT_EQ(b.dwTopLeftX, 2500);
    EXPECT_EQ(b.dwTopLeftY, 2500);
    EXPECT_EQ(b.dwBottomRightX, 7500);
    EXPECT_EQ(b.dwBottomRightY, 7500);
}

// An edge on the vertical centre goes out as a negative zero, with its sign.
TEST_F(PlusServiceTest, MaskEdgeOnTheCentreIsANegativeZero)
{
    m_camera.answer("tpl:SetPrivacyMask", "<tpl:SetPrivacyMaskResponse/>");
    ASSERT_EQ(m_plus.setPrivacyMasksInfo("VSC_1", OnvifMaskArea{1, 0, 5000, 5000, 10000}, "M1"), 0u);
    const std::string strWire = sent("SetPrivacyMask", "MaskArea");
    EXPECT_NE(strWire.find("<tt:Point x=\"0\" y=\"-1\"></tt:Point><tt:Point x=\"0\" y=\"-0\"></tt:Point>"), std::string::npos) << strWire;
}

TEST_F(PlusServiceTest, AreaZoomOutExchangesTheCorners)
{
    m_camera.answer("tpl:OperatePtzArea", "<tpl:OperatePtzAreaResponse/>");
    ASSERT_EQ(m_plus.operatePTZArea("Profile_1", -2500, 1000, 2500, -5000, 4354), 0u);
    EXPECT_EQ(sent("OperatePtzArea", "Verctors"),
              "<tpl:Verctors><tplt:LeftupPoint x=\"0.5\" y=\"-1\"></tplt:LeftupPoint><tplt:RightDownPoint x=\"-0.5\" y=\"0.200000003\"></tplt:RightDownPoint>"
              "</tpl:Verctors>");
    EXPECT_NE(sent("OperatePtzArea").find("<tpl:Operation>PtzAreaOut</tpl:Operation>"), std::string::npos);
}

TEST_F(PlusServiceTest, Tracks)
{
    uint32_t udwSupported = 9;
    m_camera.answer("tpl:GetTrackOptions", "<tpl:GetTrackOptionsResponse><tpl:Options><tplt:MaximumNumberOfPTZTracks>4"
                                           "</tplt:MaximumNumberOfPTZTracks><tplt:PTZTrackOperation>Start"
                                           "</tplt:PTZTrackOperation><tplt:AutoStart>false</tplt:AutoStart>"
                                           "</tpl:Options></tpl:GetTrackOptionsResponse>");
    ASSERT_EQ(m_plus.getTrackOptions("Profile_1", udwSupported), 0u);
    EXPECT_EQ(udwSupported, 1u);
    m_camera.answer("tpl:GetTrackOptions", "<tpl:GetTrackOptionsResponse/>");
    EXPECT_EQ(m_plus.getTrackOptions("Profile_1", udwSupported), 202u);
    EXPECT_EQ(udwSupported, 0u);

    // The first track with a token is the one name, cut to 63 characters.
    const std::string strLong(80, 'k');
    m_camera.answer("tpl:GetTracks", "<tpl:GetTracksResponse><tpl:Track><tplt:Status><tplt:State>Idle</tplt:State>"
                                     "</tplt:Status><tplt:AutoStart>false</tplt:AutoStart></tpl:Track>"
                                     "<tpl:Track token=\"" + strLong + "\"><tplt:Status><tplt:State>Touring"
                                     "</tplt:State></tplt:Status><tplt:AutoStart>true</tplt:AutoStart></tpl:Track>"
                                     "<tpl:Track token=\"T2\"/></tpl:GetTracksResponse>");
    TrackCruiseInfo stTracks;
    std::memset(&stTracks, 0x5A, sizeof(stTracks));
    ASSERT_EQ(m_plus.getTracks("Profile_1", stTracks), 0u);
    EXPECT_EQ(stTracks.udwNum, 1u);
    EXPECT_EQ(std::string(stTracks.aszName[0]), strLong.substr(0, 63));

    // A track state the schema does not know makes the reply unreadable.
    m_camera.answer("tpl:GetTracks", "<tpl:GetTracksResponse><tpl:Track token=\"T1\"><tplt:Status><tplt:State>Asleep"
                                     "</tplt:State></tplt:Status></tpl:Track></tpl:GetTracksResponse>");
    stTracks.udwNum = 7;
    EXPECT_NE(m_plus.getTracks("Profile_1", stTracks), 0u);
    EXPECT_EQ(stTracks.udwNum, 7u);

    std::string strToken = "before";
    m_camera.answer("tpl:CreateTrack", "<tpl:CreateTrackResponse/>");
    EXPECT_EQ(m_plus.createTrack("Profile_1", strToken), kFail);
    EXPECT_EQ(strToken, "before");
    EXPECT_TRUE(m_log.contains("TrackToken is NULL"));
}

TEST_F(PlusServiceTest, EncoderConfiguration)
{
    // Options: H265 is code 3, another encoding its position; a number
    // stands for the position.
    m_camera.answer("tpl:GetVideoEncoderConfigurationOptions",
                    "<tpl:GetVideoEncoderConfigurationOptionsResponse><tpl:Options><tplt:Encoding>H265</tplt:Encoding>"
                    "<tplt:Encoding>SVAC</tplt:Encoding><tplt:Encoding>1</tplt:Encoding><tplt:Smoothy><tt:Min>0</tt:Min>"
                    "<tt:Max>100</tt:Max></tplt:Smoothy><tplt:EncodeCap>x</tplt:EncodeCap></tpl:Options>"
                    "</tpl:GetVideoEncoderConfigurationOptionsResponse>");
    OnvifPlusEncoderOptions stOptions;
    ASSERT_EQ(m_plus.getVideoEncoderCfgOptions(stOptions), 0u);
    EXPECT_EQ(stOptions.udwCount, 3u);
    EXPECT_EQ(stOptions.audwCodecs[0], 3u);
    EXPECT_EQ(stOptions.audwCodecs[1], 1u);
    EXPECT_EQ(stOptions.audwCodecs[2], 1u);
    EXPECT_EQ(stOptions.udwFetched, 0u);
    m_camera.answer("tpl:GetVideoEncoderConfigurationOptions",
                    "<tpl:GetVideoEncoderConfigurationOptionsResponse><tpl:Options/>"
                    "</tpl:GetVideoEncoderConfigurationOptionsResponse>");
    ASSERT_EQ(m_plus.getVideoEncoderCfgOptions(stOptions), 0u);
    EXPECT_EQ(stOptions.udwCount, 3u) << "no encoding listed: the list stays";

    // Read: H265 sets the plus encoding; SVAC leaves it.
    OnvifPlusEncoderCfg stCfg;
    m_camera.answer("tpl:GetVideoEncoderConfiguration",
                    "<tpl:GetVideoEncoderConfigurationResponse><tpl:Configuration token=\"VEC_1\"><tt:Name>main"
                    "</tt:Name><tt:UseCount>2</tt:UseCount><tplt:Encoding>SVAC</tplt:Encoding></tpl:Configuration>"
                    "</tpl:GetVideoEncoderConfigurationResponse>");
    ASSERT_EQ(m_plus.getVideoEncoderCfg("VEC_1", stCfg), 0u);
    EXPECT_EQ(stCfg.dwPlusEncoding, -1);
    m_camera.answer("tpl:GetVideoEncoderConfiguration",
                    "<tpl:GetVideoEncoderConfigurationResponse><tpl:Configuration token=\"VEC_1\"><tt:Name>main"
                    "</tt:Name><tt:UseCount>2</tt:UseCount><tplt:Encoding>H265</tplt:Encoding></tpl:Configuration>"
                    "</tpl:GetVideoEncoderConfigurationResponse>");
    ASSERT_EQ(m_plus.getVideoEncoderCfg("VEC_1", stCfg), 0u);
    EXPECT_EQ(stCfg.dwPlusEncoding, 3);

    // Write: the device's token, name and use count carried over, H265 or
    // no encoding; two signed exchanges.
    m_camera.answer("tpl:SetVideoEncoderConfiguration", "<tpl:SetVideoEncoderConfigurationResponse/>");
    m_camera.clearRequests();
    ASSERT_EQ(m_plus.setVideoEncoderCfg("VEC_1", stCfg), 0u);
    EXPECT_EQ(count("GetVideoEncoderConfiguration"), 1u);
    EXPECT_EQ(sent("SetVideoEncoderConfiguration", "Configuration"),
              "<tpl:Configuration token=\"VEC_1\"><tt:Name>main</tt:Name><tt:UseCount>2</tt:UseCount>"
              "<tplt:Encoding>H265</tplt:Encoding></tpl:Configuration>");
    EXPECT_TRUE(m_camera.requests("SetVideoEncoderConfiguration").at(0).authorised);
    // Nothing to carry over: no token, a nil name, use count 0.
    m_camera.answer("tpl:GetVideoEncoderConfiguration", "<tpl:GetVideoEncoderConfigurationResponse/>");
    m_camera.clearRequests();
    stCfg.dwPlusEncoding = 1;
    ASSERT_EQ(m_plus.setVideoEncoderCfg("VEC_1", stCfg), 0u);
    EXPECT_EQ(sent("SetVideoEncoderConfiguration", "Configuration"),
              "<tpl:Configuration><tt:Name xsi:nil=\"true\"/><tt:UseCount>0</tt:UseCount></tpl:Configuration>");
    // A failed read sends no write.
    m_camera.fault("GetVideoEncoderConfiguration", devsim::SoapFault::invalidArgVal(), 1);
    m_camera.clearRequests();
    EXPECT_EQ(m_plus.setVideoEncoderCfg("VEC_1", stCfg), 102u);
    EXPECT_EQ(count("SetVideoEncoderConfiguration"), 0u);
    EXPECT_NE(logLine("Get Video Encoder Cfg fail, errcode").find("WAR"), std::string::npos)
        << logLine("Get Video Encoder Cfg fail, errcode");
}

TEST_F(PlusServiceTest, DisksAndAlarmInputsAndOutputs)
{
    m_camera.answer("tpl:GetDisksInfo",
                    "<tpl:GetDisksInfoResponse><tpl:DisksInfo><tplt:DiskCabinetIndex>0</tplt:DiskCabinetIndex>"
                    "<tplt:SlotIndex>3</tplt:SlotIndex><tplt:TotalCapacity>4000</tplt:TotalCapacity>"
                    "<tplt:UsedCapacity>1200</tplt:UsedCapacity><tplt:Status>Run</tplt:Status>"
                    "<tplt:Manufacturer>WD</tplt:Manufacturer></tpl:DisksInfo><tpl:DisksInfo>"
                    "<tplt:SlotIndex>4</tplt:SlotIndex></tpl:DisksInfo></tpl:GetDisksInfoResponse>");
    std::vector<OnvifDiskEntry> vecDisks;
    ASSERT_EQ(m_plus.getDisksInfo(vecDisks), 0u);
    ASSERT_EQ(vecDisks.size(), 2u);
    EXPECT_EQ(vecDisks[0].udwSlotIndex, 3u);
    EXPECT_EQ(vecDisks[0].udwTotalCapacity, 4000u);
    EXPECT_EQ(vecDisks[0].udwUsedCapacity, 1200u);
    EXPECT_EQ(vecDisks[0].strStatus, "Run");
    EXPECT_EQ(vecDisks[0].strManufacturer, "WD");
    EXPECT_EQ(vecDisks[1].udwSlotIndex, 4u);
    EXPECT_EQ(vecDisks[1].strStatus, "");

    // Inputs: the count is what was written; an input without a token
    // leaves no entry; 70 inputs give 64.
    std::string strInputs = "<tpl:GetDigitalInputsResponse><tpl:DigitalInput><tplt:IdleState>open</tplt:IdleState>"
                            "</tpl:DigitalInput>";
    for (int i = 0; i < 70; ++i) {
        strInputs += "<tpl:DigitalInput><tplt:Token>" + std::string(i == 0 ? 70 : 2, 'a' + i % 26) +
                     "</tplt:Token><tplt:IdleState>closed</tplt:IdleState><tplt:Enable>true</tplt:Enable>"
                     "</tpl:DigitalInput>";
    }
    m_camera.answer("tpl:GetDigitalInputs", strInputs + "</tpl:GetDigitalInputsResponse>");
    auto pInputs = std::make_unique<OnvifAlarmInputList>();
    ASSERT_EQ(m_plus.getChlAlarmInputInfo("VS_1", *pInputs), 0u);
    EXPECT_EQ(pInputs->udwNum, 63u);
    EXPECT_EQ(std::string(pInputs->aszToken[0]), std::string(63, 'a'));
    EXPECT_EQ(std::string(pInputs->aszToken[62]), std::string(2, 'a' + 62 % 26));

    // Outputs: idle closed 2, open 1; delay in whole seconds, 5 for none.
    m_camera.answer("tpl:GetRelayOutputsRequest",
                    "<tpl:GetRelayOutputsResponse><tpl:RelayOutputs token=\"AlarmOutput_1\"><tt:Properties>"
                    "<tt:Mode>Monostable</tt:Mode><tt:DelayTime>PT1.500S</tt:DelayTime><tt:IdleState>closed"
                    "</tt:IdleState></tt:Properties></tpl:RelayOutputs><tpl:RelayOutputs token=\"AlarmOutput_2\">"
                    "<tt:Properties><tt:Mode>Bistable</tt:Mode><tt:DelayTime>PT0S</tt:DelayTime><tt:IdleState>open"
                    "</tt:IdleState></tt:Properties></tpl:RelayOutputs><tpl:RelayOutputs token=\"AlarmOutput_3\"/>"
                    "<tpl:RelayOutputs token=\"AlarmOutput_4\"><tt:Properties><tt:Mode>Monostable</tt:Mode>"
                    "<tt:DelayTime>PT4294967301S</tt:DelayTime><tt:IdleState>open</tt:IdleState></tt:Properties>"
                    "</tpl:RelayOutputs></tpl:GetRelayOutputsResponse>");
    AlarmOutputCfgList stOutputs;
    std::memset(&stOutputs, 0, sizeof(stOutputs));
    for (AlarmOutputCfg &o : stOutputs.astAlarmOutput) {
        o.udwGroup = 7;
        o.udwIndex = 8;
        o.dwDuration = 99;
    }
    ASSERT_EQ(m_plus.getChlAlarmOutputCfgs("VS_1", stOutputs), 0u);
    EXPECT_EQ(stOutputs.udwNum, 4u);
    EXPECT_STREQ(stOutputs.astAlarmOutput[0].szName, "AlarmOutput_1");
    EXPECT_EQ(stOutputs.astAlarmOutput[0].dwRunMode, 2);
    EXPECT_EQ(stOutputs.astAlarmOutput[0].dwDuration, 1);
    EXPECT_EQ(stOutputs.astAlarmOutput[1].dwRunMode, 1);
    EXPECT_EQ(stOutputs.astAlarmOutput[1].dwDuration, 5);
    EXPECT_EQ(stOutputs.astAlarmOutput[2].dwDuration, 99) << "no properties: left alone";
    EXPECT_EQ(stOutputs.astAlarmOutput[3].dwDuration, INT32_MAX) << "past the field: held at its end";
    EXPECT_EQ(stOutputs.astAlarmOutput[0].udwGroup, 7u);
    EXPECT_EQ(stOutputs.astAlarmOutput[0].udwIndex, 8u);
    m_camera.answer("tpl:GetRelayOutputsRequest", "<tpl:GetRelayOutputsResponse/>");
    EXPECT_EQ(m_plus.getChlAlarmOutputCfgs("VS_1", stOutputs), kFail);
    EXPECT_TRUE(m_log.contains("RelayOutputs plus is null"));
}

}  // namespace onvif_test
