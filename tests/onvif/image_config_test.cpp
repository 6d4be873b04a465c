// The image of an ONVIF channel through the imaging service: picture values
// scaled to the device's ranges, focus mode, IR-cut filter and defogging,
// each written and read back from what the simulated camera kept.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "session_fixture.h"

namespace onvif_test {

namespace {

const char kRanges[] =
    "<tt:Brightness><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:Brightness>"
    "<tt:ColorSaturation><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:ColorSaturation>"
    "<tt:Contrast><tt:Min>-100</tt:Min><tt:Max>100</tt:Max></tt:Contrast>"
    "<tt:Sharpness><tt:Min>0</tt:Min><tt:Max>10</tt:Max></tt:Sharpness>";

// Settings with the elements the library does not map around the ones it does.
const char kDeviceSettings[] =
    "<tt:BacklightCompensation><tt:Mode>OFF</tt:Mode></tt:BacklightCompensation>"
    "<tt:Brightness>50</tt:Brightness><tt:ColorSaturation>40</tt:ColorSaturation><tt:Contrast>-50</tt:Contrast>"
    "<tt:Exposure><tt:Mode>AUTO</tt:Mode><tt:MinExposureTime>10</tt:MinExposureTime></tt:Exposure>"
    "<tt:Focus><tt:AutoFocusMode>AUTO</tt:AutoFocusMode><tt:NearLimit>1</tt:NearLimit></tt:Focus>"
    "<tt:IrCutFilter>AUTO</tt:IrCutFilter><tt:Sharpness>5</tt:Sharpness>"
    "<tt:WhiteBalance><tt:Mode>AUTO</tt:Mode></tt:WhiteBalance>"
    "<tt:Extension><tt:Extension><tt:Extension><tt:Defogging><tt:Mode>OFF</tt:Mode><tt:Level>0.25</tt:Level>"
    "</tt:Defogging></tt:Extension></tt:Extension></tt:Extension>";

class ImageConfigTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        m_settings.setImagingOptions("VS_1", kRanges);
        m_settings.setImagingSettings("VS_1", kDeviceSettings);
        login();
    }
    // What the camera keeps, without the indentation of the request.
    std::string stored() const
    {
        std::string strXml = m_settings.imagingSettings("VS_1");
        strXml.erase(std::remove_if(strXml.begin(), strXml.end(), [](char c) { return c == '\n' || c == '\t'; }),
                     strXml.end());
        return strXml;
    }
    float storedValue(const char *pszElement) const
    {
        const std::string strXml = stored();
        const std::string strOpen = std::string("<tt:") + pszElement + ">";
        const size_t pos = strXml.find(strOpen);
        return pos == std::string::npos ? NAN : std::strtof(strXml.c_str() + pos + strOpen.size(), nullptr);
    }
};

}  // namespace

TEST_F(ImageConfigTest, PictureValuesFollowTheDeviceRanges)
{
    ImagingCfg stCfg;
    std::memset(&stCfg, 0, sizeof(stCfg));
    ASSERT_EQ(m_dev->getImageCfg(1, &stCfg), 0u);
    EXPECT_EQ(stCfg.dwBrightness, 127);  // 50 / 100 * 255 = 127.5
    EXPECT_EQ(stCfg.dwSaturation, 102);  // 40 / 100 * 255
    EXPECT_EQ(stCfg.dwContrast, -63);    // -50 / 200 * 255: the minimum is not subtracted
    EXPECT_EQ(stCfg.dwSharpness, 127);   // 5 / 10 * 255

    ASSERT_EQ(m_dev->setImageCfg(1, &stCfg), 0u);
    EXPECT_NEAR(storedValue("Brightness"), 49.8039f, 1e-3);
    EXPECT_NEAR(storedValue("ColorSaturation"), 40.0f, 1e-3);
    EXPECT_NEAR(storedValue("Contrast"), -49.4118f, 1e-3);
    EXPECT_NEAR(storedValue("Sharpness"), 4.98039f, 1e-3);
    // What the library does not map goes back as it came, in its place.
    const std::string strXml = stored();
    const size_t backlight = strXml.find("BacklightCompensation"), exposure = strXml.find("MinExposureTime"),
                 focus = strXml.find("NearLimit"), balance = strXml.find("WhiteBalance"),
                 defog = strXml.find("Defogging");
    ASSERT_NE(exposure, std::string::npos);
    EXPECT_LT(backlight, strXml.find("Brightness"));
    EXPECT_LT(strXml.find("Contrast"), exposure);
    EXPECT_LT(exposure, focus);
    EXPECT_LT(strXml.find("Sharpness"), balance);
    EXPECT_LT(balance, defog);

    ImagingCfg stBack;
    std::memset(&stBack, 0, sizeof(stBack));
    ASSERT_EQ(m_dev->getImageCfg(1, &stBack), 0u);
    EXPECT_EQ(stBack.dwBrightness, 127);
    // The ranges are asked for once per channel.
    EXPECT_EQ(count("GetOptions"), 1u);
}

TEST_F(ImageConfigTest, WithoutASaturationRangeSaturationIsLeftAlone)
{
    m_settings.setImagingOptions("VS_1", "<tt:Brightness><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:Brightness>");
    login();
    ImagingCfg stCfg;
    std::memset(&stCfg, 0, sizeof(stCfg));
    stCfg.dwSaturation = 77;
    stCfg.dwContrast = 5;
    ASSERT_EQ(m_dev->getImageCfg(1, &stCfg), 0u);
    EXPECT_EQ(stCfg.dwSaturation, 77);  // no range: the caller's value stays
    EXPECT_EQ(stCfg.dwContrast, 5);
    EXPECT_EQ(stCfg.dwBrightness, 127);

    stCfg.dwSaturation = 200;
    ASSERT_EQ(m_dev->setImageCfg(1, &stCfg), 0u);
    EXPECT_NEAR(storedValue("ColorSaturation"), 40.0f, 1e-3);  // the device's own
    EXPECT_NEAR(storedValue("Brightness"), 49.8039f, 1e-3);
}

TEST_F(ImageConfigTest, FocusIrCutAndDefoggingRoundTrips)
{
    struct Case {
        const char *pszName;
        uint32_t (CNetOnvif::*set)(uint32_t, const void *);
        uint32_t (CNetOnvif::*get)(uint32_t, void *);
        uint32_t udwWritten;
        uint32_t udwExpectRet;
        uint32_t udwReadBack;
    } cases[] = {
        {"focus manual", &CNetOnvif::setFocusInfo, &CNetOnvif::getFocusInfo, 2, 0, 2},
        {"focus automatic", &CNetOnvif::setFocusInfo, &CNetOnvif::getFocusInfo, 1, 0, 1},
        {"focus 3 is sent as automatic", &CNetOnvif::setFocusInfo, &CNetOnvif::getFocusInfo, 3, 0, 1},
        {"IR-cut on", &CNetOnvif::setIrCutFilterInfo, &CNetOnvif::getIrCutFilterInfo, 0, 0, 0},
        {"IR-cut off", &CNetOnvif::setIrCutFilterInfo, &CNetOnvif::getIrCutFilterInfo, 1, 0, 1},
        {"IR-cut automatic", &CNetOnvif::setIrCutFilterInfo, &CNetOnvif::getIrCutFilterInfo, 2, 0, 2},
        {"IR-cut 3 refused", &CNetOnvif::setIrCutFilterInfo, &CNetOnvif::getIrCutFilterInfo, 3, 102, 2},
        {"defogging off", &CNetOnvif::setDefoggingInfo, &CNetOnvif::getDefoggingInfo, 1, 0, 1},
        {"defogging on", &CNetOnvif::setDefoggingInfo, &CNetOnvif::getDefoggingInfo, 0, 0, 0},
        {"defogging 2 refused", &CNetOnvif::setDefoggingInfo, &CNetOnvif::getDefoggingInfo, 2, 102, 0},
    };
    for (const Case &c : cases) {
        m_camera.clearRequests();
        struct {
            uint32_t udwMode;
            float fLevel;
            uint8_t byRes[64];
        } stIn{c.udwWritten, 0.75f, {}}, stOut{99, 0, {}};
        EXPECT_EQ((m_dev.get()->*c.set)(1, &stIn), c.udwExpectRet) << c.pszName;
        if (c.udwExpectRet != 0) {
            EXPECT_EQ(count("SetImagingSettings"), 0u) << c.pszName;
        }
        ASSERT_EQ((m_dev.get()->*c.get)(1, &stOut), 0u) << c.pszName;
        EXPECT_EQ(stOut.udwMode, c.udwReadBack) << c.pszName;
    }
    struct {
        uint32_t udwMode;
        float fLevel;
    } stDefog{9, 0};
    ASSERT_EQ(m_dev->getDefoggingInfo(1, &stDefog), 0u);
    EXPECT_FLOAT_EQ(stDefog.fLevel, 0.75f);  // the level of the last write, read in mode ON
    EXPECT_NE(stored().find("<tt:Defogging><tt:Mode>ON</tt:Mode><tt:Level>0.75</tt:Level>"), std::string::npos);
}

// A device without Focus, IrCutFilter or defogging gets its settings back
// unchanged; its reads give the fresh settings' values or refuse.
TEST_F(ImageConfigTest, ADeviceWithoutTheElementsKeepsItsSettings)
{
    const std::string strPlain = "<tt:Brightness>10</tt:Brightness>";
    m_settings.setImagingSettings("VS_1", strPlain);
    uint32_t udwMode = 2;
    ASSERT_EQ(m_dev->setFocusInfo(1, &udwMode), 0u);
    ASSERT_EQ(m_dev->setIrCutFilterInfo(1, &udwMode), 0u);
    struct {
        uint32_t udwMode;
        float fLevel;
    } stDefog{0, 0.5f};
    ASSERT_EQ(m_dev->setDefoggingInfo(1, &stDefog), 0u);
    EXPECT_EQ(count("SetImagingSettings"), 3u);
    EXPECT_EQ(stored(), strPlain);

    uint32_t udwFocus = 7, udwIrCut = 7;
    ASSERT_EQ(m_dev->getFocusInfo(1, &udwFocus), 0u);
    EXPECT_EQ(udwFocus, 1u);  // no Focus element reads as automatic
    ASSERT_EQ(m_dev->getIrCutFilterInfo(1, &udwIrCut), 0u);
    EXPECT_EQ(udwIrCut, 0u);
    EXPECT_EQ(m_dev->getDefoggingInfo(1, &stDefog), 102u);
    EXPECT_TRUE(m_log.contains("Invalid param, not find DefoggingMode : , IP : 127.0.0.1"));

    m_settings.setImagingSettings("VS_1", "<tt:Extension><tt:Extension><tt:Extension><tt:Defogging>"
                                          "<tt:Mode>on</tt:Mode></tt:Defogging></tt:Extension></tt:Extension>"
                                          "</tt:Extension>");
    EXPECT_EQ(m_dev->getDefoggingInfo(1, &stDefog), 102u);  // compared exactly
}

TEST_F(ImageConfigTest, RefusalsAndMissingChannels)
{
    ImagingCfg stCfg;
    std::memset(&stCfg, 0, sizeof(stCfg));
    uint32_t udwMode = 1;
    EXPECT_EQ(m_dev->getImageCfg(5, &stCfg), 102u);
    EXPECT_EQ(m_dev->setFocusInfo(5, &udwMode), 102u);
    EXPECT_EQ(m_camera.requests().size(), 0u);

    m_camera.fault("GetOptions", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_NE(m_dev->getImageCfg(1, &stCfg), 0u);
    EXPECT_TRUE(m_log.contains("Get imaging setting. Get image options fail, retcode : "));
    ASSERT_EQ(m_dev->getImageCfg(1, &stCfg), 0u);  // a failed options request is asked again
    EXPECT_EQ(count("GetOptions"), 2u);

    m_camera.answer("timg:GetImagingSettings", "<timg:GetImagingSettingsResponse/>");
    EXPECT_EQ(m_dev->getImageCfg(1, &stCfg), static_cast<uint32_t>(-1));
    EXPECT_EQ(m_dev->setImageCfg(1, &stCfg), static_cast<uint32_t>(-1));
    EXPECT_EQ(count("SetImagingSettings"), 0u);
    EXPECT_TRUE(m_log.contains("Response ImageSettings is null, url : "));
}

// The adapter itself: a defogging mode text is cut to 15 characters, and
// an options reply without a range leaves the caller's.
TEST_F(ImageConfigTest, ImagingServiceEdges)
{
    CImagingOnvif &imaging = m_dev->onvifManager().serviceImaging();
    OnvifImagingSettings stSettings;
    stSettings.strDefoggingMode = "ABCDEFGHIJKLMNOPQRST";
    ASSERT_EQ(imaging.setImagingSettings("VS_1", kOnvifImagingDefogging, stSettings), 0u);
    EXPECT_EQ(m_camera.requests("SetImagingSettings").back().text("Mode"), "OFF");  // backlight's Mode comes first
    EXPECT_NE(stored().find("<tt:Mode>ABCDEFGHIJKLMNO</tt:Mode>"), std::string::npos);

    m_settings.setImagingOptions("VS_1", "<tt:Brightness><tt:Min>1</tt:Min><tt:Max>2</tt:Max></tt:Brightness>");
    OnvifImagingOptions stOptions;
    stOptions.fSharpnessMin = 3;
    stOptions.fSharpnessMax = 4;
    ASSERT_EQ(imaging.getImagingOptions("VS_1", stOptions), 0u);
    EXPECT_FLOAT_EQ(stOptions.fBrightnessMax, 2.0f);
    EXPECT_FLOAT_EQ(stOptions.fSharpnessMin, 3.0f);
    EXPECT_FLOAT_EQ(stOptions.fSharpnessMax, 4.0f);

    // Any other mode writes the device's settings back unchanged.
    const std::string strBefore = stored();
    ASSERT_EQ(imaging.setImagingSettings("VS_1", 9, stSettings), 0u);
    EXPECT_EQ(stored(), strBefore);
    EXPECT_EQ(m_camera.requests("SetImagingSettings").back().text("ForcePersistence"), "true");
}

}  // namespace onvif_test
