// The receiver, display and device-IO services of decoders against the
// simulated camera.
#include <functional>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "src/onvif/deviceIO_Onvif.h"
#include "src/onvif/display_Onvif.h"
#include "src/onvif/receiver_Onvif.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;

class DecoderServicesTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        attach(m_receiver, "/onvif/receiver_service");
        attach(m_display, "/onvif/display_service");
        attach(m_deviceIO, "/onvif/deviceio_service");
        for (const char *pszOperation : {"trv:DeleteReceiver", "trv:ConfigureReceiver", "tls:SetLayout",
                                         "tmd:SetVideoOutputConfiguration"}) {
            const std::string strOp = pszOperation;
            m_camera.answer(strOp, "<" + strOp + "Response/>");
        }
    }
    CReceiverOnvif m_receiver;
    CDisplayOnvif m_display;
    CDeviceIOOnvif m_deviceIO;
};

}  // namespace

TEST_F(DecoderServicesTest, ReceiverReadWrittenAndDeleted)
{
    m_camera.answer("trv:GetReceiver",
                    "<trv:GetReceiverResponse><trv:Receiver><tt:Token>R1</tt:Token><tt:Configuration>"
                    "<tt:Mode>NeverConnect</tt:Mode><tt:MediaUri>rtsp://10.0.0.2/a</tt:MediaUri><tt:StreamSetup>"
                    "<tt:Stream>RTP-Multicast</tt:Stream><tt:Transport><tt:Protocol>HTTP</tt:Protocol>"
                    "</tt:Transport></tt:StreamSetup></tt:Configuration></trv:Receiver></trv:GetReceiverResponse>");
    OnvifReceiverCfg stCfg;
    stCfg.strToken = "R1";
    ASSERT_EQ(m_receiver.getReceiver(stCfg), 0u);
    EXPECT_EQ(m_camera.requests("GetReceiver").at(0).text("ReceiverToken"), "R1");
    EXPECT_EQ(stCfg.udwMode, 2u);
    EXPECT_EQ(stCfg.strMediaUri, "rtsp://10.0.0.2/a");
    EXPECT_EQ(stCfg.udwStreamType, 1u);
    EXPECT_EQ(stCfg.udwProtocol, 3u);

    // A receiver without configuration changes nothing.
    m_camera.answer("trv:GetReceiver", "<trv:GetReceiverResponse><trv:Receiver><tt:Token>R1</tt:Token>"
                                       "</trv:Receiver></trv:GetReceiverResponse>");
    ASSERT_EQ(m_receiver.getReceiver(stCfg), 0u);
    EXPECT_EQ(stCfg.udwProtocol, 3u);

    const std::string strReplay = "<tt:ReplayConfiguration><tt:SessionTimeout>PT60S</tt:SessionTimeout>"
                                  "</tt:ReplayConfiguration>";
    const struct {
        const char *pszName;
        std::string strExtension;
    } cases[] = {{"no extension", ""}, {"one extension element", strReplay}};
    for (const auto &c : cases) {
        m_camera.clearRequests();
        OnvifReceiverCfg stNew;
        stNew.strToken = "R2";
        stNew.udwMode = 1;
        stNew.udwProtocol = 2;
        stNew.strMediaUri = "rtsp://10.0.0.3/b";
        stNew.strExtension = c.strExtension;
        ASSERT_EQ(m_receiver.setReceiverCfg(stNew), 0u) << c.pszName;
        const devsim::SoapRequest req = m_camera.requests("ConfigureReceiver").at(0);
        EXPECT_EQ(req.text("ReceiverToken"), "R2");
        EXPECT_EQ(req.text("Mode"), "AlwaysConnect");
        EXPECT_EQ(req.text("MediaUri"), "rtsp://10.0.0.3/b");
        EXPECT_EQ(req.text("Stream"), "RTP-Unicast");
        EXPECT_EQ(req.text("Protocol"), "RTSP");
        EXPECT_TRUE(req.element("Tunnel").empty());
        const std::string strConfiguration = req.element("Configuration");
        EXPECT_EQ(strConfiguration.find("ReplayConfiguration") != std::string::npos, !c.strExtension.empty())
            << c.pszName;
        EXPECT_EQ(req.text("SessionTimeout"), c.strExtension.empty() ? "" : "PT60S");
    }

    ASSERT_EQ(m_receiver.deleteReceiver("R2"), 0u);
    EXPECT_EQ(m_camera.requests("DeleteReceiver").at(0).text("ReceiverToken"), "R2");
    EXPECT_EQ(m_camera.requests("DeleteReceiver").at(0).action,
              "http://www.onvif.org/ver10/receiver/wsdl/DeleteReceiver");
}

TEST_F(DecoderServicesTest, RefusedOnceThenRetriedOnce)
{
    // The camera's clock an hour ahead: the first token is refused.
    m_camera.setClockSkew(3600);
    EXPECT_EQ(m_receiver.deleteReceiver("R1"), 0u);
    EXPECT_EQ(m_camera.requests("DeleteReceiver").size(), 2u);
    EXPECT_EQ(m_camera.requests("GetSystemDateAndTime").size(), 1u);
    m_camera.clearRequests();
    m_camera.fault("DeleteReceiver", devsim::SoapFault::notAuthorized(), 2);
    EXPECT_EQ(m_receiver.deleteReceiver("R1"), 11201u);
    EXPECT_EQ(m_camera.requests("DeleteReceiver").size(), 2u) << "the second refusal is final";
    EXPECT_TRUE(m_log.contains("Delete receiver fail, errcode : "));
}

TEST_F(DecoderServicesTest, LayoutsTruncateTheirAreas)
{
    m_camera.answer("tls:GetLayout",
                    "<tls:GetLayoutResponse><tls:Layout>"
                    "<tt:PaneLayout><tt:Pane>P1</tt:Pane><tt:Area bottom=\"-1.0\" top=\"0.999\" right=\"1\" "
                    "left=\"-0.5\"/></tt:PaneLayout>"
                    "<tt:PaneLayout><tt:Pane>P2</tt:Pane></tt:PaneLayout>"
                    "<tt:PaneLayout><tt:Area bottom=\"-2.5\" top=\"2.5\" right=\"0\" left=\"0\"/></tt:PaneLayout>"
                    "</tls:Layout></tls:GetLayoutResponse>");
    std::vector<OnvifPaneLayout> vecPanes;
    ASSERT_EQ(m_display.getLayout("VO_1", vecPanes), 0u);
    EXPECT_EQ(m_camera.requests("GetLayout").at(0).text("VideoOutput"), "VO_1");
    ASSERT_EQ(vecPanes.size(), 3u);
    EXPECT_EQ(vecPanes[0].strPane, "P1");
    EXPECT_EQ(vecPanes[0].dwBottom, -1);
    EXPECT_EQ(vecPanes[0].dwTop, 0);
    EXPECT_EQ(vecPanes[0].dwRight, 1);
    EXPECT_EQ(vecPanes[0].dwLeft, 0);
    EXPECT_EQ(vecPanes[1].strPane, "P2");
    EXPECT_EQ(vecPanes[1].dwTop, 0) << "no area";
    EXPECT_EQ(vecPanes[2].strPane, "");
    EXPECT_EQ(vecPanes[2].dwBottom, -2);
    EXPECT_EQ(vecPanes[2].dwTop, 2);

    ASSERT_EQ(m_display.setLayout("VO_1", {}), 0u);
    devsim::SoapRequest req = m_camera.requests("SetLayout").back();
    EXPECT_FALSE(req.element("Layout").empty());
    EXPECT_TRUE(req.element("PaneLayout").empty());
    OnvifPaneLayout stPane;
    stPane.strPane = "P9";
    stPane.dwBottom = -1;
    stPane.dwRight = 1;
    ASSERT_EQ(m_display.setLayout("VO_1", {stPane, OnvifPaneLayout()}), 0u);
    req = m_camera.requests("SetLayout").back();
    EXPECT_EQ(req.texts("Pane"), (std::vector<std::string>{"P9", ""}));
    const std::string strArea = req.element("Area");
    EXPECT_NE(strArea.find("bottom=\"-1\""), std::string::npos) << strArea;
    EXPECT_NE(strArea.find("right=\"1\""), std::string::npos);
    EXPECT_NE(strArea.find("left=\"0\""), std::string::npos);

    m_camera.answer("tls:GetPaneConfiguration",
                    "<tls:GetPaneConfigurationResponse><tls:PaneConfiguration><tt:ReceiverToken>R7"
                    "</tt:ReceiverToken><tt:Token>P9</tt:Token></tls:PaneConfiguration>"
                    "</tls:GetPaneConfigurationResponse>");
    std::string strReceiver;
    ASSERT_EQ(m_display.getPaneCfg("VO_1", "P9", strReceiver), 0u);
    EXPECT_EQ(strReceiver, "R7");
    req = m_camera.requests("GetPaneConfiguration").at(0);
    EXPECT_EQ(req.text("VideoOutput"), "VO_1");
    EXPECT_EQ(req.text("Pane"), "P9");
}

TEST_F(DecoderServicesTest, WithoutADisplayServiceNothingIsSent)
{
    attach(m_display, nullptr);
    std::string strReceiver = "kept";
    std::vector<OnvifPaneLayout> vecPanes;
    EXPECT_EQ(m_display.getPaneCfg("VO_1", "P1", strReceiver), kFail);
    EXPECT_EQ(m_display.getLayout("VO_1", vecPanes), kFail);
    EXPECT_EQ(m_display.setLayout("VO_1", vecPanes), kFail);
    EXPECT_EQ(strReceiver, "kept");
    EXPECT_TRUE(m_camera.requests().empty());
    EXPECT_TRUE(m_log.contains("No Support."));
}

TEST_F(DecoderServicesTest, VideoOutputsAndTheirExtensions)
{
    m_camera.answer("tmd:GetVideoOutputs",
                    "<tmd:GetVideoOutputsResponse>"
                    "<tmd:VideoOutputs token=\"VO_1\"><tt:Layout/></tmd:VideoOutputs>"
                    "<tmd:VideoOutputs token=\"VO_2\"><tt:Layout/><tt:Extension><tt:Mode a=\"1\">HDMI</tt:Mode>"
                    "<tt:Second/></tt:Extension></tmd:VideoOutputs>"
                    "<tmd:VideoOutputs><tt:Layout/></tmd:VideoOutputs>"
                    "</tmd:GetVideoOutputsResponse>");
    std::vector<std::string> vecTokens, vecExtensions;
    ASSERT_EQ(m_deviceIO.getVideoOutput(vecTokens, vecExtensions), 0u);
    EXPECT_EQ(vecTokens, (std::vector<std::string>{"VO_1", "VO_2"}));
    ASSERT_EQ(vecExtensions.size(), 1u);
    EXPECT_EQ(vecExtensions[0].find("<tt:Mode"), 0u) << vecExtensions[0];
    EXPECT_NE(vecExtensions[0].find("HDMI</tt:Mode>"), std::string::npos) << vecExtensions[0];
    EXPECT_EQ(m_camera.requests("GetVideoOutputs").at(0).action,
              "http://www.onvif.org/ver10/deviceio/wsdl/GetVideoOutputs");
}

TEST_F(DecoderServicesTest, VideoOutputConfigurationReadAndWritten)
{
    m_camera.answer("tmd:GetVideoOutputConfiguration",
                    "<tmd:GetVideoOutputConfigurationResponse><tmd:VideoOutputConfiguration token=\"VOC_1\">"
                    "<tt:Name>out</tt:Name><tt:UseCount>4</tt:UseCount><tt:OutputToken>VO_1</tt:OutputToken>"
                    "<tt:Resolution><tt:Width>3840</tt:Width></tt:Resolution><tt:Old/>"
                    "</tmd:VideoOutputConfiguration></tmd:GetVideoOutputConfigurationResponse>");
    std::string strXml = "caller's";
    ASSERT_EQ(m_deviceIO.getVideoOutputCfg("VO_1", strXml), 0u);
    EXPECT_EQ(strXml.find("<tt:Resolution>"), 0u) << strXml;
    EXPECT_EQ(m_camera.requests("GetVideoOutputConfiguration").at(0).text("VideoOutputToken"), "VO_1");

    m_camera.clearRequests();
    ASSERT_EQ(m_deviceIO.setVideoOutputCfg("VO_2", "<tt:Resolution><tt:Width>1920</tt:Width></tt:Resolution>"), 0u);
    ASSERT_EQ(m_camera.requests("GetVideoOutputConfiguration").size(), 1u);
    const devsim::SoapRequest req = m_camera.requests("SetVideoOutputConfiguration").at(0);
    EXPECT_EQ(req.text("ForcePersistence"), "true");
    EXPECT_EQ(req.text("Name"), "out");
    EXPECT_EQ(req.text("UseCount"), "4");
    EXPECT_EQ(req.text("OutputToken"), "VO_2");
    EXPECT_EQ(req.text("Width"), "1920");
    EXPECT_EQ(req.texts("Resolution").size(), 1u) << "exactly one extension element";
    EXPECT_TRUE(req.element("Old").empty()) << "the device's other extensions are dropped";
    EXPECT_NE(req.element("Configuration").find("token=\"VOC_1\""), std::string::npos);
    EXPECT_TRUE(req.authorised) << "the second exchange is signed afresh";

    // Without a configuration to carry over, nothing is written.
    m_camera.answer("tmd:GetVideoOutputConfiguration", "<tmd:GetVideoOutputConfigurationResponse/>");
    m_camera.clearRequests();
    EXPECT_EQ(m_deviceIO.setVideoOutputCfg("VO_2", "<tt:X/>"), kFail);
    EXPECT_TRUE(m_camera.requests("SetVideoOutputConfiguration").empty());
    strXml = "kept";
    EXPECT_EQ(m_deviceIO.getVideoOutputCfg("VO_1", strXml), 0u);
    EXPECT_EQ(strXml, "kept");

    m_camera.fault("GetVideoOutputConfiguration", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_deviceIO.setVideoOutputCfg("VO_2", "<tt:X/>"), 102u);
    EXPECT_TRUE(m_log.contains("Get video output cfg fail, errcode : 1, retcode : 102, url : "));
}

TEST_F(DecoderServicesTest, DigitalInputsAndSerialPorts)
{
    const std::string strLong(70, 'i');
    m_camera.answer("tmd:GetDigitalInputs", "<tmd:GetDigitalInputsResponse><tmd:DigitalInputs token=\"IN_1\"/>"
                                            "<tmd:DigitalInputs/><tmd:DigitalInputs token=\"" +
                                                strLong + "\"/></tmd:GetDigitalInputsResponse>");
    std::vector<OnvifDigitalInputEntry> vecInputs;
    ASSERT_EQ(m_deviceIO.getAlarmInputInfo(vecInputs), 0u);
    ASSERT_EQ(vecInputs.size(), 2u);
    EXPECT_STREQ(vecInputs[0].szToken, "IN_1");
    EXPECT_EQ(std::string(vecInputs[1].szToken), std::string(63, 'i'));

    m_camera.answer("tmd:GetSerialPorts", "<tmd:GetSerialPortsResponse><tmd:SerialPort token=\"COM1\"/>"
                                          "<tmd:SerialPort/><tmd:SerialPort token=\"COM3\"/>"
                                          "</tmd:GetSerialPortsResponse>");
    std::vector<std::string> vecPorts;
    ASSERT_EQ(m_deviceIO.getSerialInfoList(vecPorts), 0u);
    EXPECT_EQ(vecPorts, (std::vector<std::string>{"COM1", "COM3"}));

    const struct {
        const char *pszType;
        uint32_t udwType;
    } cases[] = {{"RS232", 0}, {"RS485HalfDuplex", 3}, {"Generic", 5}};
    for (const auto &c : cases) {
        m_camera.answer("tmd:GetSerialPortConfiguration",
                        std::string("<tmd:GetSerialPortConfigurationResponse><tmd:SerialPortConfiguration "
                                    "token=\"COM1\" type=\"") +
                            c.pszType + "\"><tmd:BaudRate>9600</tmd:BaudRate></tmd:SerialPortConfiguration>"
                                        "</tmd:GetSerialPortConfigurationResponse>");
        uint32_t udwType = 99;
        ASSERT_EQ(m_deviceIO.getSerialCfgInfo("COM1", udwType), 0u);
        EXPECT_EQ(udwType, c.udwType) << c.pszType;
    }
    const devsim::SoapRequest req = m_camera.requests("GetSerialPortConfiguration").at(0);
    EXPECT_EQ(req.text("SerialPortToken"), "COM1");
    EXPECT_EQ(req.action, "http://www.onvif.org/ver10/deviceio/wsdl/GetSerialPortConfigurations");
    m_camera.fault("GetSerialPorts", devsim::SoapFault::invalidArgVal(), 1);
    vecPorts.clear();
    EXPECT_EQ(m_deviceIO.getSerialInfoList(vecPorts), 102u);
    EXPECT_TRUE(vecPorts.empty());
    EXPECT_TRUE(m_log.contains("Get Com List fail, errcode : 1, retcode : 102"));
}

}  // namespace onvif_test
