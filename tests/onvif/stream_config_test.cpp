// The encoding of an ONVIF stream: read through media2 or media 1 and the
// plus service, written through media 1 and the plus service, quality levels
// mapped onto the device's range, and the encoder options behind the
// capability command, against the settings the simulated camera keeps.
#include <algorithm>
#include <cstring>
#include <string>

#include "session_fixture.h"

namespace onvif_test {

namespace {

// Stream 1 is stored under this token. The plus and media2 XML in the tests below spell it out
// again, so a change here has to be made there too.
const char kToken[] = "VEC_Profile_1";

// Sizes grow by one per entry, from 320x240, so a width tells which entry was read: index 31 is
// 351 wide. A count of 0 gives an empty string.
std::string resolutions(int count)
{
    std::string xml;
    for (int i = 0; i < count; ++i) {
        xml += "<tt:ResolutionsAvailable><tt:Width>" + std::to_string(320 + i) + "</tt:Width><tt:Height>" +
               std::to_string(240 + i) + "</tt:Height></tt:ResolutionsAvailable>";
    }
    return xml;
}

// JPEG lists one resolution and H264 forty, more than the 32 a capability entry is expected to
// hold. Only JPEG has a BitrateRange in the extension and only H264 a GovLengthRange, so the
// capability test sees both a given range and an absent one. The quality figures expected below
// rest on the range 0..10.
const std::string kOptions =
    "<tt:QualityRange><tt:Min>0</tt:Min><tt:Max>10</tt:Max></tt:QualityRange>"
    "<tt:JPEG>" + resolutions(1) + "<tt:FrameRateRange><tt:Min>1</tt:Min><tt:Max>15</tt:Max></tt:FrameRateRange>"
    "<tt:EncodingIntervalRange><tt:Min>1</tt:Min><tt:Max>2</tt:Max></tt:EncodingIntervalRange></tt:JPEG>"
    "<tt:H264>" + resolutions(40) + "<tt:GovLengthRange><tt:Min>1</tt:Min><tt:Max>100</tt:Max></tt:GovLengthRange>"
    "<tt:FrameRateRange><tt:Min>1</tt:Min><tt:Max>30</tt:Max></tt:FrameRateRange>"
    "<tt:EncodingIntervalRange><tt:Min>1</tt:Min><tt:Max>1</tt:Max></tt:EncodingIntervalRange>"
    "<tt:H264ProfilesSupported>High</tt:H264ProfilesSupported></tt:H264>"
    "<tt:Extension><tt:JPEG><tt:BitrateRange><tt:Min>100</tt:Min><tt:Max>2000</tt:Max></tt:BitrateRange></tt:JPEG>"
    "</tt:Extension>";

// Kept apart from encoderXml() so that the round trip can look for the whole block, unchanged, in
// what was written back.
const char kMulticast[] =
    "<tt:Multicast><tt:Address><tt:Type>IPv4</tt:Type><tt:IPv4Address>239.0.0.1</tt:IPv4Address></tt:Address>"
    "<tt:Port>5000</tt:Port><tt:TTL>1</tt:TTL><tt:AutoStart>false</tt:AutoStart></tt:Multicast>";

// The values differ from those of settings() (1920x1080 against 1280x720, 25 frames against 12,
// GOP 25 against 50), so a write that did not reach the camera shows. With false the whole
// RateControl element is left out, not just emptied.
std::string encoderXml(bool bRateControl)
{
    return std::string("<tt:Name>main</tt:Name><tt:UseCount>1</tt:UseCount><tt:Encoding>H264</tt:Encoding>"
                       "<tt:Resolution><tt:Width>1920</tt:Width><tt:Height>1080</tt:Height></tt:Resolution>"
                       "<tt:Quality>5</tt:Quality>") +
           (bRateControl ? "<tt:RateControl><tt:FrameRateLimit>25</tt:FrameRateLimit><tt:EncodingInterval>1"
                           "</tt:EncodingInterval><tt:BitrateLimit>4096</tt:BitrateLimit></tt:RateControl>"
                         : "") +
           "<tt:H264><tt:GovLength>25</tt:GovLength><tt:H264Profile>High</tt:H264Profile></tt:H264>" + kMulticast +
           "<tt:SessionTimeout>PT60S</tt:SessionTimeout>";
}

// Drops line breaks and tabs but keeps spaces, so the tests can search for neighbouring elements
// as one string however the stored XML is laid out.
std::string squeeze(std::string strXml)
{
    // remove_if only moves the kept characters forward and returns their new end; the erase cuts
    // off what is left behind it.
    strXml.erase(std::remove_if(strXml.begin(), strXml.end(), [](char c) { return c == '\n' || c == '\t'; }),
                 strXml.end());
    return strXml;
}

class StreamConfigTest : public SettingsSessionTest {
protected:
    // The options and the encoder are in place before the login. A test that replaces the options
    // later logs in again before it reads or writes the stream, because a session keeps the
    // options it has fetched.
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        m_settings.setEncoderOptions(kToken, kOptions);
        m_settings.setEncoder(kToken, encoderXml(true));
        login();
    }
    // The structure comes back even when the call is expected to fail, so a test can check what a
    // failed read left in it.
    VideoStreamCfg read(uint32_t udwExpect = 0)
    {
        VideoStreamCfg stCfg;
        std::memset(&stCfg, 0, sizeof(stCfg));
        // A value no codec has here: if it is still there after the read, the call did not set the
        // codec.
        stCfg.udwCodec = 77;
        EXPECT_EQ(m_dev->getVideoStreamInfo(1, &stCfg), udwExpect);
        return stCfg;
    }
    // The memset leaves the remaining fields at 0, the stream type among them; a test changes
    // single fields afterwards.
    static VideoStreamCfg settings(uint32_t udwCodec, uint32_t udwQuality)
    {
        VideoStreamCfg stCfg;
        std::memset(&stCfg, 0, sizeof(stCfg));
        stCfg.udwHeight = 720;
        stCfg.udwWidth = 1280;
        stCfg.udwFrameRate = 12;
        stCfg.udwBitRate = 2048;
        stCfg.udwCodec = udwCodec;
        stCfg.udwQuality = udwQuality;
        stCfg.udwGOP = 50;
        return stCfg;
    }
    std::string stored() const { return squeeze(m_settings.encoder(kToken)); }
    // Requests of the media service only (the plus service has operations of the same names).
    size_t mediaCount(const std::string &strOperation) const
    {
        size_t n = 0;
        for (const devsim::SoapRequest &req : m_camera.requests(strOperation)) {
            // The media2 namespace has ver20 in its path, so its requests are not counted either.
            n += req.operationNs.find("/ver10/media/") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // The closing bracket in the search text keeps it from matching a longer name such as
    // QualityRange. The 12 is the length of "<tt:Quality>", and strtof stops at the next tag.
    // Without the element the result is -100, far from any quality expected here.
    float storedQuality() const
    {
        const std::string strXml = stored();
        const size_t pos = strXml.find("<tt:Quality>");
        return pos == std::string::npos ? -100.0f : std::strtof(strXml.c_str() + pos + 12, nullptr);
    }
};

}  // namespace

TEST_F(StreamConfigTest, SettingsRoundTripThroughMediaOne)
{
    VideoStreamCfg stCfg = settings(1, 8);
    ASSERT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u);
    const std::string strXml = stored();
    EXPECT_NE(strXml.find("<tt:Encoding>H264</tt:Encoding><tt:Resolution><tt:Width>1280</tt:Width><tt:Height>720"),
              std::string::npos)
        << strXml;
    // The settings carry no encoding interval: the 1 is the device's own, kept while the two
    // limits around it are replaced.
    EXPECT_NE(strXml.find("<tt:FrameRateLimit>12</tt:FrameRateLimit><tt:EncodingInterval>1</tt:EncodingInterval>"
                          "<tt:BitrateLimit>2048</tt:BitrateLimit>"),
              std::string::npos);
    // A new GOP length keeps the device's own profile.
    EXPECT_NE(strXml.find("<tt:H264><tt:GovLength>50</tt:GovLength><tt:H264Profile>High</tt:H264Profile></tt:H264>"),
              std::string::npos);
    EXPECT_NE(strXml.find(squeeze(kMulticast)), std::string::npos);  // the rest as the device reported it
    EXPECT_NE(strXml.find("<tt:SessionTimeout>"), std::string::npos);
    EXPECT_NE(strXml.find("<tt:Name>main</tt:Name><tt:UseCount>1</tt:UseCount>"), std::string::npos);
    EXPECT_EQ(m_camera.requests("SetVideoEncoderConfiguration").at(0).text("ForcePersistence"), "true");

    const VideoStreamCfg stBack = read();
    EXPECT_EQ(stBack.udwEnable, 1u);
    EXPECT_EQ(stBack.udwWidth, 1280u);
    EXPECT_EQ(stBack.udwHeight, 720u);
    EXPECT_EQ(stBack.udwFrameRate, 12u);
    EXPECT_EQ(stBack.udwBitRate, 2048u);
    EXPECT_EQ(stBack.udwGOP, 50u);
    EXPECT_EQ(stBack.udwCodec, 1u);
    // The options are asked for once per stream and once per session.
    read();
    // One write and two reads came before; a request for each of them would make at least 3.
    EXPECT_EQ(mediaCount("GetVideoEncoderConfigurationOptions"), 2u);
}

// Every quality level written and read back on a device range of 0..10.
TEST_F(StreamConfigTest, QualityLevelsOnTheDeviceRange)
{
    // The ten levels 0, 1, 4, 8 ... 28, 31 are spread evenly from the device's maximum down to its
    // minimum, in steps of 10/9. Level 8 is the fourth, so it is stored as 10 - 3 * 10/9 = 60/9,
    // about 6.67. Reading maps by its own bands and need not return the level written: 6.67 reads
    // as 12, levels 12 and 16 both read as 20, and the minimum, 0, reads as -1.
    const struct {
        uint32_t udwLevel;
        float fDevice;
        uint32_t udwReadBack;
    } cases[] = {
        {0, 10.0f, 1},       {1, 80.0f / 9, 4},  {4, 70.0f / 9, 8},   {8, 60.0f / 9, 12},
        {12, 50.0f / 9, 20}, {16, 40.0f / 9, 20}, {20, 30.0f / 9, 24}, {24, 20.0f / 9, 28},
        {28, 10.0f / 9, 31}, {31, 0.0f, static_cast<uint32_t>(-1)}, {7, 7.0f, 12},  // another value passes as it is
    };
    for (const auto &c : cases) {
        VideoStreamCfg stCfg = settings(1, c.udwLevel);
        ASSERT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u) << c.udwLevel;
        // The quality has been through decimal text and a float, so ninths cannot be compared
        // exactly.
        EXPECT_NEAR(storedQuality(), c.fDevice, 1e-4) << c.udwLevel;
        EXPECT_EQ(read().udwQuality, c.udwReadBack) << c.udwLevel;
    }
}

TEST_F(StreamConfigTest, AnEqualQualityRangeReadsAsInvalid)
{
    // One H264 resolution is kept because the writes below use H.264, which is refused when the
    // options list none.
    m_settings.setEncoderOptions(kToken, "<tt:QualityRange><tt:Min>3</tt:Min><tt:Max>3</tt:Max></tt:QualityRange>"
                                         "<tt:H264>" + resolutions(1) + "</tt:H264>");
    login();
    EXPECT_EQ(read().udwQuality, static_cast<uint32_t>(-1));
    EXPECT_TRUE(m_log.contains("Convert image quality. Invalid param, fMaxQuality : 3.000000, fMinQuality : 3.000000"));
    for (uint32_t udwLevel : {1u, 12u, 31u}) {
        VideoStreamCfg stCfg = settings(1, udwLevel);
        ASSERT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u);
        // With no distance between the ends each step is 0, so the first, middle and last levels
        // all land on 3.
        EXPECT_FLOAT_EQ(storedQuality(), 3.0f) << udwLevel;
    }
}

TEST_F(StreamConfigTest, AMissingRateControlIsAddedAndOtherCodecs)
{
    // No new login is needed: the write starts from the configuration the camera holds at that
    // moment, not from one kept since the login.
    m_settings.setEncoder(kToken, encoderXml(false));
    VideoStreamCfg stCfg = settings(0, 8);
    stCfg.udwGOP = 0;
    ASSERT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u);
    std::string strXml = stored();
    EXPECT_NE(strXml.find("<tt:Encoding>JPEG</tt:Encoding>"), std::string::npos);
    // The interval of 0 shows that the element was newly made; the device's own would have brought
    // a 1.
    EXPECT_NE(strXml.find("<tt:RateControl><tt:FrameRateLimit>12</tt:FrameRateLimit><tt:EncodingInterval>0"
                          "</tt:EncodingInterval><tt:BitrateLimit>2048</tt:BitrateLimit></tt:RateControl>"),
              std::string::npos)
        << strXml;
    // GOP 0: the device's H264 element goes back as it was.
    EXPECT_NE(strXml.find("<tt:GovLength>25</tt:GovLength><tt:H264Profile>High"), std::string::npos);

    // A codec of 3 or more passes unchecked and is sent as JPEG.
    stCfg.udwCodec = 5;
    ASSERT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u);
    EXPECT_NE(stored().find("<tt:Encoding>JPEG</tt:Encoding>"), std::string::npos);

    // A device without H.264 resolutions refuses H.264 before anything is written.
    m_settings.setEncoderOptions(kToken, "<tt:QualityRange><tt:Min>0</tt:Min><tt:Max>10</tt:Max></tt:QualityRange>");
    login();
    // The two writes above were recorded as well; without this the count of 0 below could not
    // hold.
    m_camera.clearRequests();
    stCfg.udwCodec = 1;
    EXPECT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 102u);
    EXPECT_EQ(count("SetVideoEncoderConfiguration"), 0u);
    EXPECT_TRUE(m_log.contains("Set video stream info. Not support H264, IP : 127.0.0.1"));
}

TEST_F(StreamConfigTest, HighEfficiencyCodingGoesThroughThePlusService)
{
    // Without the plus service: refused, nothing written.
    VideoStreamCfg stCfg = settings(2, 8);
    EXPECT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 102u);
    EXPECT_EQ(count("SetVideoEncoderConfiguration"), 0u);
    EXPECT_TRUE(m_log.contains("Not supported H265, retcode : "));
    // H.264 writes still succeed, with the plus failure only logged.
    stCfg.udwCodec = 1;
    EXPECT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u);
    EXPECT_TRUE(m_log.contains("Set video encoder plus cfg fail, retcode : "));

    m_settings.setPlusEncoderOptions("<tplt:Encoding>1</tplt:Encoding><tplt:Encoding>H265</tplt:Encoding>"
                                     "<tplt:Smoothy><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tplt:Smoothy>"
                                     "<tplt:EncodeCap>x</tplt:EncodeCap>");
    m_settings.setPlusEncoder(kToken, "<tpl:Configuration token=\"VEC_Profile_1\"><tt:Name>main</tt:Name>"
                                      "<tt:UseCount>1</tt:UseCount></tpl:Configuration>");
    login();
    stCfg.udwCodec = 2;
    ASSERT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 0u);
    // Media 1 is given H264 while the plus service holds H265. The read that follows returns 2, so
    // the plus service's codec takes precedence over media 1's.
    EXPECT_NE(stored().find("<tt:Encoding>H264</tt:Encoding>"), std::string::npos);
    EXPECT_NE(m_settings.plusEncoder(kToken).find("<tplt:Encoding>H265</tplt:Encoding>"), std::string::npos);
    EXPECT_EQ(read().udwCodec, 2u);

    // The plus write failing is reported: the stream did not become H.265.
    m_camera.fault("tpl:SetVideoEncoderConfiguration", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 102u);
}

TEST_F(StreamConfigTest, MediaTwoAnswersFirst)
{
    m_settings.setMedia2Encoders(
        "<tr2:Configurations token=\"VEC_Profile_1\" GovLength=\"30\" Profile=\"Main\"><tt:Name>main</tt:Name>"
        "<tt:UseCount>1</tt:UseCount><tt:Encoding>H265</tt:Encoding><tt:Resolution><tt:Width>2560</tt:Width>"
        "<tt:Height>1440</tt:Height></tt:Resolution><tt:RateControl ConstantBitRate=\"true\"><tt:FrameRateLimit>"
        "12.5</tt:FrameRateLimit><tt:BitrateLimit>3000</tt:BitrateLimit></tt:RateControl><tt:Quality>10</tt:Quality>"
        "</tr2:Configurations>");
    VideoStreamCfg stCfg = read();
    EXPECT_EQ(stCfg.udwWidth, 2560u);
    // The fraction is cut off: 12.5 becomes 12.
    EXPECT_EQ(stCfg.udwFrameRate, 12u);
    EXPECT_EQ(stCfg.udwBitRate, 3000u);
    EXPECT_EQ(stCfg.udwGOP, 30u);
    EXPECT_EQ(stCfg.udwCBR, 1u);
    EXPECT_EQ(stCfg.udwCodec, 2u);
    // 10 is the top of the range in kOptions, which reads as level 1, as in the quality table.
    EXPECT_EQ(stCfg.udwQuality, 1u);
    EXPECT_EQ(count("GetVideoEncoderConfiguration"), 0u);
    EXPECT_EQ(m_camera.requests("GetVideoEncoderConfigurations").at(0).text("ConfigurationToken"), kToken);

    // A media2 list without the stream's token: media 1 answers; MPEG-4
    // there leaves the codec as the caller had it.
    m_settings.setMedia2Encoders("<tr2:Configurations token=\"other\"><tt:Encoding>H264</tt:Encoding>"
                                 "</tr2:Configurations>");
    std::string strMpeg4 = encoderXml(true);
    // Only the four characters before the closing Encoding tag change. The H264 element with its
    // GovLength of 25 stays, and the GOP of 0 below shows that it is not used for MPEG-4.
    strMpeg4.replace(strMpeg4.find("H264</tt:Encoding>"), 4, "MPEG4");
    m_settings.setEncoder(kToken, strMpeg4);
    stCfg = read();
    EXPECT_EQ(stCfg.udwCodec, 77u);
    EXPECT_EQ(stCfg.udwWidth, 1920u);
    EXPECT_EQ(stCfg.udwGOP, 0u);  // an MPEG-4 configuration without an MPEG4 element
}

// Nothing read is no answer: zeros are not reported as the stream's settings.
TEST_F(StreamConfigTest, AReadWhereEveryRequestFailedFails)
{
    // The prefix limits the fault to the media 1 operation, so the plus service's operation of the
    // same name can still answer further down.
    m_camera.fault("trt:GetVideoEncoderConfiguration", devsim::SoapFault::invalidArgVal());
    VideoStreamCfg stCfg = read(102);
    EXPECT_EQ(stCfg.udwEnable, 0u);
    EXPECT_TRUE(m_log.contains("Get video endcoder plus cfg fail, retcode : "));

    // With the plus service answering, the read goes on from what it gave.
    m_settings.setPlusEncoder(kToken, "<tpl:Configuration token=\"VEC_Profile_1\"><tplt:Encoding>H265"
                                      "</tplt:Encoding></tpl:Configuration>");
    stCfg = read();
    EXPECT_EQ(stCfg.udwCodec, 2u);
    EXPECT_EQ(stCfg.udwEnable, 1u);
}

TEST_F(StreamConfigTest, OptionsFailuresAndLookups)
{
    m_camera.fault("GetVideoEncoderConfigurationOptions", devsim::SoapFault::invalidArgVal(), 1);
    read(102);
    EXPECT_TRUE(m_log.contains("Get video encoder cfg options fail, retcode : "));
    read();  // asked again after the failure
    EXPECT_EQ(mediaCount("GetVideoEncoderConfigurationOptions"), 2u);

    VideoStreamCfg stCfg = settings(1, 8);
    // An unknown stream type gives the same 102 as a failed request.
    stCfg.udwStreamType = 5;
    EXPECT_EQ(m_dev->setVideoStreamInfo(1, &stCfg), 102u);
    EXPECT_EQ(m_dev->getVideoStreamInfo(3, &stCfg), 102u);
}

TEST_F(StreamConfigTest, EncoderCapabilityFromTheOptions)
{
    std::unique_ptr<VideoEncodeCap> pCap(new VideoEncodeCap());
    std::memset(pCap.get(), 0, sizeof(VideoEncodeCap));
    ASSERT_EQ(m_dev->getVideoEncodeCap(1, pCap.get()), 0u);
    ASSERT_EQ(pCap->udwCodecNum, 2u);
    // H.264 comes first although the options list JPEG before it: the order is the device code's,
    // not the XML's.
    const VideoEncodeCodecCap &stH264 = pCap->astCodec[0];
    EXPECT_EQ(stH264.udwCodec, 1u);
    EXPECT_EQ(stH264.udwResolutionNum, 32u);  // 40 listed
    // The first 32 entries are kept and the rest dropped, so the last is 320 + 31 = 351 wide.
    EXPECT_EQ(stH264.astResolution[31].udwWidth, 351u);
    EXPECT_EQ(stH264.udwGOPMax, 100u);
    EXPECT_EQ(stH264.udwFrameRateMax, 30u);
    EXPECT_EQ(stH264.udwBitRateMin, 1u);  // no extension entry
    EXPECT_EQ(stH264.udwBitRateMax, 24576u);
    const VideoEncodeCodecCap &stJpeg = pCap->astCodec[1];
    EXPECT_EQ(stJpeg.udwCodec, 0u);
    EXPECT_EQ(stJpeg.udwResolutionNum, 1u);
    // JPEG has no GovLengthRange in the options, so its GOP maximum stays 0.
    EXPECT_EQ(stJpeg.udwGOPMax, 0u);
    EXPECT_EQ(stJpeg.udwBitRateMin, 100u);
    EXPECT_EQ(stJpeg.udwBitRateMax, 2000u);
    EXPECT_EQ(pCap->dwQualityMax, 10);

    // There is no login here, unlike before the stream reads: the capability command asks for the
    // options each time. The structure is used again, so its codec count has to go from 2 back to
    // 0.
    m_settings.setEncoderOptions(kToken, "<tt:QualityRange><tt:Min>0</tt:Min><tt:Max>10</tt:Max></tt:QualityRange>");
    ASSERT_EQ(m_dev->getVideoEncodeCap(1, pCap.get()), 0u);
    EXPECT_EQ(pCap->udwCodecNum, 0u);
    m_camera.fault("GetVideoEncoderConfigurationOptions", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_dev->getVideoEncodeCap(1, pCap.get()), 102u);
}

}  // namespace onvif_test
