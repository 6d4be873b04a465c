// PTZ and the stream, image and OSD settings of an ONVIF camera through the
// exports, end to end: the configuration commands carry the public records
// to the device class and back.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "onvif/onvif_camera.h"
#include "onvif/onvif_settings.h"
#include "support/library_fixture.h"

namespace onvif_test {

namespace {

using namespace library_test;

class OnvifConfigExportTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_camera.setScopes({"onvif://www.onvif.org/type/IPC"});
        ASSERT_EQ(KORVAL_Init(), TRUE);
        m_settings.setEncoderOptions(
            "VEC_Profile_1", "<tt:QualityRange><tt:Min>0</tt:Min><tt:Max>10</tt:Max></tt:QualityRange><tt:H264>"
                             "<tt:ResolutionsAvailable><tt:Width>1280</tt:Width><tt:Height>720</tt:Height>"
                             "</tt:ResolutionsAvailable></tt:H264>");
        m_settings.setEncoder("VEC_Profile_1",
                              "<tt:Name>main</tt:Name><tt:UseCount>1</tt:UseCount><tt:Encoding>H264</tt:Encoding>"
                              "<tt:Resolution><tt:Width>1920</tt:Width><tt:Height>1080</tt:Height></tt:Resolution>"
                              "<tt:Quality>5</tt:Quality>");
        m_settings.setImagingOptions("VS_1", "<tt:Brightness><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:Brightness>");
        m_settings.setImagingSettings("VS_1", "<tt:Brightness>50</tt:Brightness>");
        DeviceInfo stInfo{};
        m_lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
        ASSERT_NE(m_lpUserID, nullptr);
    }
    void TearDown() override
    {
        if (m_lpUserID != nullptr) {
            KORVAL_Logout(m_lpUserID);
        }
        LibraryTest::TearDown();
    }
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    devsim::OnvifSettings m_settings{m_camera};
    LPVOID m_lpUserID = nullptr;
};

}  // namespace

TEST_F(OnvifConfigExportTest, SettingsThroughTheConfigurationCommands)
{
    UINT32 udwReturned = 0;
    VideoStreamCfg stStream;
    std::memset(&stStream, 0, sizeof(stStream));
    ASSERT_EQ(KORVAL_GetDevConfig(m_lpUserID, 1, 120, &stStream, sizeof(stStream), &udwReturned), TRUE);
    EXPECT_EQ(stStream.udwWidth, 1920u);
    EXPECT_EQ(stStream.udwCodec, 1u);
    EXPECT_EQ(stStream.udwQuality, 20u);
    stStream.udwWidth = 1280;
    stStream.udwHeight = 720;
    ASSERT_EQ(KORVAL_SetDevConfig(m_lpUserID, 1, 121, &stStream, sizeof(stStream)), TRUE);
    std::memset(&stStream, 0, sizeof(stStream));
    ASSERT_EQ(KORVAL_GetDevConfig(m_lpUserID, 1, 120, &stStream, sizeof(stStream), &udwReturned), TRUE);
    EXPECT_EQ(stStream.udwWidth, 1280u);

    VideoEncodeCap stCap;
    std::memset(&stCap, 0, sizeof(stCap));
    ASSERT_EQ(KORVAL_GetDeviceCapability(m_lpUserID, 1, 1, &stCap, sizeof(stCap), &udwReturned), TRUE);
    EXPECT_EQ(stCap.udwCodecNum, 1u);
    EXPECT_EQ(stCap.astCodec[0].astResolution[0].udwWidth, 1280u);

    ImagingCfg stImage;
    std::memset(&stImage, 0, sizeof(stImage));
    ASSERT_EQ(KORVAL_GetDevConfig(m_lpUserID, 1, 160, &stImage, sizeof(stImage), &udwReturned), TRUE);
    EXPECT_EQ(stImage.dwBrightness, 127);

    m_settings.setOsds({{"1", "<tt:Type>Text</tt:Type><tt:Position><tt:Type>UpperLeft</tt:Type></tt:Position>"
                              "<tt:TextString><tt:Type>Plain</tt:Type><tt:PlainText>gate</tt:PlainText>"
                              "</tt:TextString>"}});
    OSDCfg stOsd;
    std::memset(&stOsd, 0, sizeof(stOsd));
    ASSERT_EQ(KORVAL_GetDevConfig(m_lpUserID, 1, 140, &stOsd, sizeof(stOsd), &udwReturned), TRUE);
    EXPECT_STREQ(stOsd.stName.szText, "gate");
    std::strcpy(stOsd.stName.szText, "north");
    ASSERT_EQ(KORVAL_SetDevConfig(m_lpUserID, 1, 141, &stOsd, sizeof(stOsd)), TRUE);
    EXPECT_NE(m_settings.osds().at(0).innerXml.find("north"), std::string::npos);

    FocusModeInfo stFocus;
    std::memset(&stFocus, 0, sizeof(stFocus));
    stFocus.udwFocusMode = 5;
    EXPECT_EQ(KORVAL_GetDevConfig(m_lpUserID, 1, 230, &stFocus, sizeof(stFocus), &udwReturned), TRUE);
    EXPECT_EQ(stFocus.udwFocusMode, 1u);
}

TEST_F(OnvifConfigExportTest, PtzThroughTheExports)
{
    ASSERT_EQ(KORVAL_PTZControl_Other(m_lpUserID, 1, 0x0502, 9), TRUE);
    ASSERT_EQ(m_camera.requests("ContinuousMove").size(), 1u);
    ASSERT_EQ(KORVAL_PTZPreset_Other(m_lpUserID, 1, 0, "door", 3), TRUE);
    PresetListV30 *pList = new PresetListV30();
    ASSERT_EQ(KORVAL_GetPTZPresetList_V30(m_lpUserID, 1, pList), TRUE);
    EXPECT_EQ(pList->udwNum, 1u);
    EXPECT_EQ(pList->astPresetInfo[0].dwID, 3);
    EXPECT_STREQ(pList->astPresetInfo[0].szName, "door");
    delete pList;
    EXPECT_EQ(KORVAL_PTZControl_Other(m_lpUserID, 1, 0x0401, 9), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace onvif_test
