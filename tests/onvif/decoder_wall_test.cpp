// Decoders and video walls over ONVIF: video outputs as channels, their
// decoder profiles, pane layouts and video formats, the receivers that feed
// the panes, and the audio outputs and serial ports numbered by position,
// against the simulated decoder.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "onvif/onvif_decoder.h"
#include "request/ovra_device.h"
#include "session_fixture.h"
#include "support/interleaved_frames.h"

namespace onvif_test {

namespace {

constexpr uint32_t kFail = 0xFFFFFFFFu;

std::vector<devsim::OnvifDecoderPane> panes(uint32_t udwCount, uint32_t udwFirst)
{
    std::vector<devsim::OnvifDecoderPane> vecPanes;
    for (uint32_t i = 0; i < udwCount; ++i) {
        vecPanes.push_back({"P" + std::to_string(udwFirst + i), "R" + std::to_string(udwFirst + i)});
    }
    return vecPanes;
}

class DecoderWallTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        m_camera.setScopes({"onvif://www.onvif.org/Network_Video_Decoder"});
        m_decoder.setOutputs({{"VO_1", devsim::OnvifDecoder::capabilities(4, 16, {1, 4, 9}, 12, {12, 13}), "",
                               panes(4, 1)},
                              {"VO_2", "", "", panes(1, 5)}});
        std::vector<devsim::OnvifDecoderReceiver> vecReceivers;
        for (int i = 1; i <= 5; ++i) {
            devsim::OnvifDecoderReceiver stReceiver;
            stReceiver.token = "R" + std::to_string(i);
            stReceiver.uri = "rtsp://10.0.0.2/" + std::to_string(i);
            vecReceivers.push_back(stReceiver);
        }
        m_decoder.setReceivers(vecReceivers);
        login();
    }
    devsim::OnvifDecoderReceiver receiver(const std::string &strToken)
    {
        devsim::OnvifDecoderReceiver stReceiver;
        EXPECT_TRUE(m_decoder.receiver(strToken, stReceiver)) << strToken;
        return stReceiver;
    }
    devsim::OnvifDecoder m_decoder{m_camera};
};

}  // namespace

TEST_F(DecoderWallTest, ProfilesComeFromTheOutputsFragments)
{
    const OnvifVideoOutputTable mapOutputs = m_dev->videoOutputs();
    ASSERT_EQ(mapOutputs.size(), 2u);
    EXPECT_EQ(mapOutputs.at(1).strToken, "VO_1");
    EXPECT_EQ(mapOutputs.at(2).strToken, "VO_2");

    // Entries follow the fragments: the output without one is skipped, and
    // the entries past the fragments keep what they held.
    ZRDCProfile astProfiles[3];
    std::memset(astProfiles, 0x5A, sizeof(astProfiles));
    ZRDCProfileList stList = {3, astProfiles};
    ASSERT_EQ(m_dev->getVideoOutProfiles(&stList), 0u);
    EXPECT_EQ(stList.dwNum, 3);
    EXPECT_EQ(astProfiles[0].udwDefaultPane, 4u);
    EXPECT_EQ(astProfiles[0].udwSupportMaxPane, 16u);
    EXPECT_EQ(astProfiles[0].audwSupportPanes[2], 9u);
    EXPECT_EQ(astProfiles[0].audwSupportPanes[3], 0x5A5A5A5Au);
    EXPECT_EQ(astProfiles[0].udwDefaultStandard, 12u);
    EXPECT_EQ(astProfiles[0].udwSupportStandardNum, 2u);
    EXPECT_EQ(astProfiles[0].audwSupportStandards[1], 13u);
    EXPECT_EQ(astProfiles[1].udwDefaultPane, 0x5A5A5A5Au);

    const std::vector<uint32_t> vec40(40, 7);
    const struct {
        const char *pszName;
        std::string strXml;
        uint32_t udwResult;
        uint32_t udwStandards;
    } cases[] = {
        {"40 standards", devsim::OnvifDecoder::capabilities(1, 4, {1}, 3, vec40), 0, 32},
        {"no standards", devsim::OnvifDecoder::capabilities(1, 4, {1}, 3, {}), 0, 0},
        {"no standard capabilities",
         "<tt:VideoOutCapabilities><tt:PaneCapabilities><tt:DefaultPane>1</tt:DefaultPane><tt:SupportMaxPane>4"
         "</tt:SupportMaxPane></tt:PaneCapabilities></tt:VideoOutCapabilities>",
         kFail, 0},
        {"no default pane",
         "<tt:VideoOutCapabilities><tt:PaneCapabilities><tt:SupportMaxPane>4</tt:SupportMaxPane>"
         "</tt:PaneCapabilities><tt:StandardCapabilities><tt:DefaultStandard>1</tt:DefaultStandard>"
         "</tt:StandardCapabilities></tt:VideoOutCapabilities>",
         kFail, 0},
        {"not XML", "<tt:VideoOutCapabilities>", kFail, 0},
    };
    for (const auto &c : cases) {
        ZRDCProfile stProfile = {};
        EXPECT_EQ(CNetOnvif::parseVideoOutCaps(c.strXml, stProfile), c.udwResult) << c.pszName;
        EXPECT_EQ(stProfile.udwSupportStandardNum, c.udwStandards) << c.pszName;
    }
    ZRDCProfile stEmpty = {};
    EXPECT_EQ(CNetOnvif::parseVideoOutCaps("", stEmpty), 101u);
    m_decoder.setOutputs({{"VO_1", "<tt:VideoOutCapabilities/>", "", panes(1, 1)}});
    ZRDCProfileList stOne = {1, astProfiles};
    EXPECT_EQ(m_dev->getVideoOutProfiles(&stOne), kFail);
    EXPECT_NE(logLine("Get DC Profiles XML fail"), "");
}

TEST_F(DecoderWallTest, PaneCountAndVideoFormatOfAnOutput)
{
    uint32_t udwPanes = 0;
    ASSERT_EQ(m_dev->getTVWallChlPaneNum(1, &udwPanes), 0u);
    EXPECT_EQ(udwPanes, 4u);
    const uint32_t udwNine = 9;
    ASSERT_EQ(m_dev->setTVWallChlPaneNum(1, &udwNine), 0u);
    EXPECT_EQ(m_decoder.outputs()[0].panes.size(), 9u);
    const uint32_t udwNegative = 0xFFFFFFFFu;
    ASSERT_EQ(m_dev->setTVWallChlPaneNum(1, &udwNegative), 0u);
    EXPECT_TRUE(m_decoder.outputs()[0].panes.empty());
    const uint32_t udwHuge = 0x7FFFFFFFu;
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->setTVWallChlPaneNum(1, &udwHuge), 102u);
    EXPECT_TRUE(m_camera.requests().empty());

    ASSERT_EQ(m_dev->setChlVideoFormat(1, 12), 0u);
    EXPECT_EQ(m_decoder.outputs()[0].format, "<tt:SupportStandard>12</tt:SupportStandard>");
    uint32_t udwFormat = 0;
    ASSERT_EQ(m_dev->getChlVideoFormat(1, &udwFormat), 0u);
    EXPECT_EQ(udwFormat, 12u);
    EXPECT_EQ(m_dev->getChlVideoFormat(2, &udwFormat), kFail) << "no format fragment";

    // A channel without a video output.
    EXPECT_EQ(m_dev->getTVWallChlPaneNum(7, &udwPanes), 102u);
    EXPECT_EQ(m_dev->setChlVideoFormat(7, 1), 102u);
    EXPECT_NE(logLine("Can not find the video out res"), "");
}

TEST_F(DecoderWallTest, ReceiversOfThePanesPlayedAndStopped)
{
    auto pList = std::make_unique<ZRReceiverInfoList>();
    std::memset(pList.get(), 0x5A, sizeof(*pList));
    ASSERT_EQ(m_dev->getReceiverInfoList(1, pList.get()), 0u);
    ASSERT_EQ(pList->udwNum, 4u);
    EXPECT_EQ(pList->astReceiverInfo[3].wPaneIndex, 4u);
    EXPECT_EQ(pList->astReceiverInfo[3].udwMode, 1u);      // AlwaysConnect
    EXPECT_EQ(pList->astReceiverInfo[3].udwStream, 0u);    // RTP-Unicast
    EXPECT_EQ(pList->astReceiverInfo[3].udwProtocol, 2u);  // RTSP
    EXPECT_STREQ(pList->astReceiverInfo[3].szMediaUri, "rtsp://10.0.0.2/4");
    EXPECT_EQ(pList->astReceiverInfo[4].wPaneIndex, 0x5A5Au);

    // A live stream on pane 2 reconfigures that pane's receiver.
    ZRTvWallInfo stLive = {};
    stLive.wChannel = 1;
    stLive.wPaneIndex = 2;
    stLive.udwStreamType = 1;
    std::snprintf(stLive.szURL, sizeof(stLive.szURL), "rtsp://10.0.0.9/live");
    stLive.udwTransportProtocol = 1;
    ASSERT_EQ(m_dev->realPlayToTVWall(&stLive), 0u);
    devsim::OnvifDecoderReceiver stR2 = receiver("R2");
    EXPECT_EQ(stR2.uri, "rtsp://10.0.0.9/live");
    EXPECT_EQ(stR2.stream, "RTP-Multicast");
    EXPECT_EQ(stR2.protocol, "TCP");
    EXPECT_EQ(stR2.mode, "AlwaysConnect");
    EXPECT_EQ(stR2.extension, "");

    // A recording on pane 3 carries its times in a replay fragment.
    ZRDCPlaybackCond stBack = {};
    stBack.udwChannel = 0x10001;  // the low 16 bits
    stBack.udwPaneIndex = 3;
    stBack.ddwBeginTime = 100;
    stBack.ddwEndTime = -1;
    std::snprintf(stBack.szURL, sizeof(stBack.szURL), "rtsp://10.0.0.9/rec");
    uint32_t udwSession = 77;
    ASSERT_EQ(m_dev->playBackToTVWall(&stBack, &udwSession), 0u);
    const std::string strReplay = receiver("R3").extension;
    EXPECT_NE(strReplay.find("BeginTime>100</"), std::string::npos) << strReplay;
    EXPECT_NE(strReplay.find("EndTime>-1</"), std::string::npos) << strReplay;
    EXPECT_EQ(udwSession, 77u);

    // Panes outside the layout: nothing asked of the receivers.
    for (uint16_t wPane : {0, 5}) {
        m_camera.clearRequests();
        stLive.wPaneIndex = wPane;
        EXPECT_EQ(m_dev->realPlayToTVWall(&stLive), 102u) << wPane;
        EXPECT_TRUE(m_camera.requests("GetReceiver").empty());
        EXPECT_TRUE(m_camera.requests("ConfigureReceiver").empty());
    }

    // Stop: the pane's receiver is deleted; a refused delete keeps it for a
    // second try; a pane never played fails without asking the device.
    m_camera.fault("DeleteReceiver", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_NE(m_dev->stopPlayToTVWall(1, 2), 0u);
    ASSERT_EQ(m_dev->stopPlayToTVWall(1, 2), 0u);
    devsim::OnvifDecoderReceiver stGone;
    EXPECT_FALSE(m_decoder.receiver("R2", stGone));
    EXPECT_EQ(m_dev->stopPlayToTVWall(1, 2), 102u);
    m_camera.clearRequests();
    EXPECT_EQ(m_dev->stopPlayToTVWall(2, 1), 102u);
    EXPECT_TRUE(m_camera.requests().empty());
    // Listed panes are known too.
    ASSERT_EQ(m_dev->stopPlayToTVWall(1, 4), 0u);
    EXPECT_FALSE(m_decoder.receiver("R4", stGone));
}

TEST_F(DecoderWallTest, ReceiverEntriesStayWithinTheRecord)
{
    std::vector<devsim::OnvifDecoderPane> vecMany(70, devsim::OnvifDecoderPane{"P", "R1"});
    for (size_t i = 0; i < vecMany.size(); ++i) {
        vecMany[i].token = "P" + std::to_string(i);
    }
    m_decoder.setOutputs({{"VO_1", "", "", vecMany}});
    struct Guarded {
        ZRReceiverInfoList stList;
        char szGuard[64];
    };
    auto pRecord = std::make_unique<Guarded>();
    std::memset(pRecord.get(), 0x5A, sizeof(*pRecord));
    ASSERT_EQ(m_dev->getReceiverInfoList(1, &pRecord->stList), 0u);
    EXPECT_EQ(pRecord->stList.udwNum, static_cast<uint32_t>(KORVAL_ZR_MAX_RECEIVER));
    EXPECT_EQ(pRecord->stList.astReceiverInfo[KORVAL_ZR_MAX_RECEIVER - 1].wPaneIndex, KORVAL_ZR_MAX_RECEIVER);
    EXPECT_EQ(pRecord->szGuard[0], 0x5A);
    EXPECT_EQ(m_camera.requests("GetReceiver").size(), static_cast<size_t>(KORVAL_ZR_MAX_RECEIVER));
}

TEST_F(DecoderWallTest, AudioOutputsAndSerialPortsNumberedByPosition)
{
    // Before a list call there is nothing to translate.
    ZRSerialCfgInfo stCfg = {0, 99};
    EXPECT_EQ(m_dev->getZRSerialCfgInfo(&stCfg), kFail);

    devsim::OnvifMedia media = devsim::OnvifMedia::camera(1, 1);
    media.audioOutputs.clear();
    for (int i = 0; i < 20; ++i) {
        media.audioOutputs.push_back(std::to_string(100 + i));
    }
    m_camera.setMedia(media);
    auto pAudio = std::make_unique<ZRAudioChannelList>();
    std::memset(pAudio.get(), 0x5A, sizeof(*pAudio));
    ASSERT_EQ(m_dev->getZRAudioChlInfoList(pAudio.get()), 0u);
    EXPECT_EQ(pAudio->udwNum, 16u) << "no more than the entries written";
    EXPECT_EQ(pAudio->astAudioChannel[0].udwID, 0u);
    EXPECT_EQ(pAudio->astAudioChannel[15].udwID, 15u);
    EXPECT_EQ(pAudio->astAudioChannel[0].byRes[0], 0x5A);

    m_decoder.setSerialPorts({{"COM_A", "RS232"}, {"COM_B", "RS422FullDuplex"}, {"COM_C", "RS485HalfDuplex"},
                              {"COM_D", "Generic"}});
    auto pSerial = std::make_unique<ZRSerialInfoList>();
    ASSERT_EQ(m_dev->getZRSerialInfoList(0, pSerial.get()), 0u);
    ASSERT_EQ(pSerial->udwNum, 4u);
    EXPECT_EQ(pSerial->astSerialInfo[3].udwID, 3u);
    const struct {
        uint32_t udwComID;
        uint32_t udwResult;
        uint32_t udwType;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, kFail, 99}, {9, kFail, 99}};
    for (const auto &c : cases) {
        stCfg = {c.udwComID, 99};
        EXPECT_EQ(m_dev->getZRSerialCfgInfo(&stCfg), c.udwResult) << c.udwComID;
        EXPECT_EQ(stCfg.udwSerialType, c.udwType) << c.udwComID;
    }
    EXPECT_EQ(m_camera.requests("GetSerialPortConfiguration").back().text("SerialPortToken"), "COM_D");
}

namespace {

// A TCP listener or a UDP socket on 127.0.0.1 at an ephemeral port.
struct Loopback {
    explicit Loopback(int iType)
    {
        iSock = ::socket(AF_INET, iType, 0);
        sockaddr_in stAddr = {};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t uLen = sizeof(stAddr);
        if (::bind(iSock, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr)) == 0 &&
            (iType != SOCK_STREAM || ::listen(iSock, 4) == 0) &&
            ::getsockname(iSock, reinterpret_cast<sockaddr *>(&stAddr), &uLen) == 0) {
            wPort = ntohs(stAddr.sin_port);
        }
        timeval stWait = {5, 0};
        ::setsockopt(iSock, SOL_SOCKET, SO_RCVTIMEO, &stWait, sizeof(stWait));
        if (iType == SOCK_STREAM) {
            // A connect to loopback is queued when it returns: look, never wait.
            ::fcntl(iSock, F_SETFL, ::fcntl(iSock, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Loopback()
    {
        if (iPeer >= 0) {
            ::close(iPeer);
        }
        ::close(iSock);
    }
    // The connection made to the listener, if one is waiting.
    bool acceptWaiting()
    {
        const int iNew = ::accept(iSock, nullptr, nullptr);
        if (iNew < 0) {
            return false;
        }
        if (iPeer >= 0) {
            ::close(iPeer);
        }
        iPeer = iNew;
        ::fcntl(iPeer, F_SETFL, ::fcntl(iPeer, F_GETFL) & ~O_NONBLOCK);
        timeval stWait = {5, 0};
        ::setsockopt(iPeer, SOL_SOCKET, SO_RCVTIMEO, &stWait, sizeof(stWait));
        return true;
    }
    // Exactly n bytes from the accepted connection (fewer when it ends).
    std::string readStream(size_t n)
    {
        std::string strData;
        char szBuf[4096];
        while (strData.size() < n) {
            const ssize_t iGot = ::recv(iPeer, szBuf, std::min(sizeof(szBuf), n - strData.size()), 0);
            if (iGot <= 0) {
                break;
            }
            strData.append(szBuf, static_cast<size_t>(iGot));
        }
        return strData;
    }
    int iSock = -1;
    int iPeer = -1;
    uint16_t wPort = 0;
};

class PassiveDecodeTest : public DecoderWallTest {
protected:
    void SetUp() override
    {
        DecoderWallTest::SetUp();
        m_ovra.setCredentials("admin", "pw");
        m_server.route("PUT", "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/Windows/*/Panes/*/StartLive",
                       [this](const devsim::Request &req) {
                           std::lock_guard<std::mutex> lock(m_mutex);
                           m_vecStarts.push_back(req.target + " " + req.body);
                           return devsim::Reply::envelope(m_dwStartStatus,
                                                          "{\"TaskNo\":" + std::to_string(m_udwTaskNo) + "}");
                       });
        m_server.route("PUT", "/OVRA/V1.0/System/Displayer/TVWalls/*/Scenes/Windows/*/Panes/*/StopLive",
                       [this](const devsim::Request &req) {
                           std::lock_guard<std::mutex> lock(m_mutex);
                           m_vecStops.push_back(req.target + " " + req.body);
                           return devsim::Reply::envelope(m_dwStopStatus);
                       });
    }
    ZRVideoSource source(uint32_t udwTransMode, const std::string &strUrl)
    {
        ZRVideoSource stSource = {};
        stSource.udwDecodeMode = 1;
        stSource.udwTransMode = udwTransMode;
        std::snprintf(stSource.szURL, sizeof(stSource.szURL), "%s", strUrl.c_str());
        return stSource;
    }
    std::vector<std::string> starts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecStarts;
    }
    std::vector<std::string> stops()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecStops;
    }

    devsim::OvraDevice m_ovra{m_server};
    std::mutex m_mutex;
    std::vector<std::string> m_vecStarts, m_vecStops;
    uint32_t m_udwTaskNo = 7;
    int m_dwStartStatus = 0;
    int m_dwStopStatus = 0;
    ZRDisplayerID m_stPane = {2, 3, 4, {9, 9, 9, 9}};
};

using korval_test::interleavedFrames;

}  // namespace

TEST_F(PassiveDecodeTest, TcpDataReachesTheDecoderFramed)
{
    Loopback listener(SOCK_STREAM);
    ASSERT_NE(listener.wPort, 0u);
    // The port is read after the last colon, up to the first non-digit.
    const ZRVideoSource stSource = source(0, "rtsp://10.1.1.1:554/x:" + std::to_string(listener.wPort) + "/");
    uint32_t udwTaskNo = 0;
    ASSERT_EQ(m_dev->startPassiveDecode(&m_stPane, &stSource, &udwTaskNo), 0u);
    EXPECT_EQ(udwTaskNo, 7u);
    ASSERT_EQ(starts().size(), 1u);
    const std::string strStart = starts()[0];
    EXPECT_NE(strStart.find("/TVWalls/2/Scenes/Windows/3/Panes/4/StartLive"), std::string::npos);
    EXPECT_NE(strStart.find("\"URL\":\t\"tcp://"), std::string::npos) << strStart;
    EXPECT_NE(strStart.find(":" + std::to_string(listener.wPort) + "/\""), std::string::npos) << strStart;
    EXPECT_NE(strStart.find("\"TCPMode\":\t0"), std::string::npos) << strStart;
    EXPECT_EQ(strStart.find("LoginName"), std::string::npos);
    EXPECT_EQ(strStart.find("ContentInfo"), std::string::npos);
    ASSERT_TRUE(listener.acceptWaiting());

    std::string strData(40000, '\0');
    for (size_t i = 0; i < strData.size(); ++i) {
        strData[i] = static_cast<char>(i * 7 + i / 256);
    }
    ZRPassiveSendData stSend = {0, static_cast<int32_t>(strData.size()), strData.data()};
    ASSERT_EQ(m_dev->sendPassiveData(udwTaskNo, &stSend), 0u);
    const std::string strExpected = interleavedFrames(strData);
    ASSERT_EQ(strExpected.size(), 40012u);
    EXPECT_TRUE(listener.readStream(strExpected.size()) == strExpected) << "byte for byte";

    // A second start of the same task opens no second connection.
    ASSERT_EQ(m_dev->startPassiveDecode(&m_stPane, &stSource, &udwTaskNo), 0u);
    EXPECT_FALSE(listener.acceptWaiting());

    // Bad records are refused before anything is sent.
    ZRPassiveSendData stNull = {0, 10, nullptr};
    ZRPassiveSendData stNegative = {0, -1, strData.data()};
    ZRPassiveSendData stOtherMode = {2, 10, strData.data()};
    EXPECT_EQ(m_dev->sendPassiveData(udwTaskNo, &stNull), 102u);
    EXPECT_EQ(m_dev->sendPassiveData(udwTaskNo, &stNegative), 102u);
    EXPECT_EQ(m_dev->sendPassiveData(udwTaskNo, &stOtherMode), 102u);
    EXPECT_EQ(m_dev->sendPassiveData(99, &stSend), kFail) << "a task never started";

    // Stop: the decoder is told, the connection ends.
    ASSERT_EQ(m_dev->stopPassiveDecode(udwTaskNo), 0u);
    ASSERT_EQ(stops().size(), 1u);
    EXPECT_NE(stops()[0].find("/TVWalls/2/Scenes/Windows/3/Panes/4/StopLive"), std::string::npos);
    EXPECT_NE(stops()[0].find("\"TaskNo\":\t7"), std::string::npos) << stops()[0];
    EXPECT_EQ(listener.readStream(1), "") << "closed";
    EXPECT_EQ(m_dev->stopPassiveDecode(udwTaskNo), kFail);
    EXPECT_EQ(m_dev->sendPassiveData(udwTaskNo, &stSend), kFail);
}

TEST_F(PassiveDecodeTest, UdpDataIsOneDatagram)
{
    Loopback receiver(SOCK_DGRAM);
    ASSERT_NE(receiver.wPort, 0u);
    const ZRVideoSource stSource = source(1, "udp-push:" + std::to_string(receiver.wPort));
    uint32_t udwTaskNo = 0;
    ASSERT_EQ(m_dev->startPassiveDecode(&m_stPane, &stSource, &udwTaskNo), 0u);
    EXPECT_NE(starts().at(0).find("\"URL\":\t\"udp://"), std::string::npos) << starts().at(0);
    const std::string strData(1200, 'u');
    ZRPassiveSendData stSend = {1, static_cast<int32_t>(strData.size()), strData.data()};
    ASSERT_EQ(m_dev->sendPassiveData(udwTaskNo, &stSend), 0u);
    char szBuf[2048];
    const ssize_t iGot = ::recv(receiver.iSock, szBuf, sizeof(szBuf), 0);
    ASSERT_EQ(iGot, 1200);
    EXPECT_EQ(std::string(szBuf, 1200), strData);

    // A refused stop is reported; the task is gone all the same.
    m_dwStopStatus = 4;
    EXPECT_NE(m_dev->stopPassiveDecode(udwTaskNo), 0u);
    EXPECT_EQ(m_dev->sendPassiveData(udwTaskNo, &stSend), kFail);
}

TEST_F(PassiveDecodeTest, AFailedStartStopsTheDecodersTask)
{
    // Nothing listens on the port: the device's task is stopped again.
    uint16_t wClosed = 0;
    {
        Loopback gone(SOCK_STREAM);
        wClosed = gone.wPort;
    }
    const ZRVideoSource stSource = source(0, "push:" + std::to_string(wClosed));
    uint32_t udwTaskNo = 0;
    EXPECT_EQ(m_dev->startPassiveDecode(&m_stPane, &stSource, &udwTaskNo), kFail);
    ASSERT_EQ(stops().size(), 1u);
    EXPECT_NE(stops()[0].find("\"TaskNo\":\t7"), std::string::npos);
    EXPECT_EQ(m_dev->stopPassiveDecode(7), kFail) << "nothing left to stop";

    // A URL without a port is refused by the start request itself; a
    // transport the sockets do not know starts nothing.
    const ZRVideoSource stNoPort = source(0, "noport");
    EXPECT_EQ(m_dev->startPassiveDecode(&m_stPane, &stNoPort, &udwTaskNo), 102u);
    const ZRVideoSource stOther = source(5, "x:1");
    EXPECT_EQ(m_dev->startPassiveDecode(&m_stPane, &stOther, &udwTaskNo), 102u);
    EXPECT_EQ(starts().size(), 1u);

    // The decoder refuses the start: nothing is kept.
    m_dwStartStatus = 4;
    EXPECT_NE(m_dev->startPassiveDecode(&m_stPane, &stSource, &udwTaskNo), 0u);
    EXPECT_NE(logLine("start ZR RealPlay fail"), "");
}

}  // namespace onvif_test

namespace onvif_test {

// The controller's capabilities over the Ovra hub, completed from the first
// output's decoder profile when the device reports no pane types; and the
// ONVIF session keeps the channel lists whose sizes the channel counts give.
TEST_F(PassiveDecodeTest, WallCapabilitiesTakePaneTypesFromTheFirstOutput)
{
    std::string strCapabilities = R"({"SupportVideoFormats":["1920x1080@60"],"MaxTVWallsNum":2})";
    m_server.route("GET", "/OVRA/V1.0/System/Displayer/Capabilities",
                   [&](const devsim::Request &) { return devsim::Reply::envelope(0, strCapabilities); });
    UINT32 audwPanes[4] = {};
    ZRCapInfo stCap{};
    stCap.udwPaneTypeNum = 4;
    stCap.pudwPaneTypes = audwPanes;
    ASSERT_EQ(m_dev->getZRCapability(&stCap), 0u);
    EXPECT_EQ(stCap.udwMaxTVWallsNum, 2u);
    EXPECT_EQ(stCap.udwMaxWindowsNumPerScreen, 16u);
    EXPECT_EQ(audwPanes[0], 100u);
    EXPECT_EQ(audwPanes[1], 400u);
    EXPECT_EQ(audwPanes[2], 900u);

    // Pane types the device reported stay.
    strCapabilities = R"({"SupportVideoFormats":[],"SupportPaneTypes":[2],"MaxWindowsNumPerScreen":4})";
    ASSERT_EQ(m_dev->getZRCapability(&stCap), 0u);
    EXPECT_EQ(stCap.udwMaxWindowsNumPerScreen, 4u);
    EXPECT_EQ(audwPanes[0], 2u);

    // The handler outlives this scope on the fixture's server.
    m_server.route("GET", "/OVRA/V1.0/System/Displayer/Capabilities",
                   [](const devsim::Request &) { return devsim::Reply::envelope(0, "{}"); });

    EXPECT_EQ(m_dev->keepsChannelLists(), 1u);
    EXPECT_EQ(m_dev->getChnListSize2(), 2u);
}

}  // namespace onvif_test

namespace onvif_test {

// Window requests of an ONVIF session go out through its Ovra hub, the
// modify that keeps no counter too.
TEST_F(PassiveDecodeTest, WindowRequestsGoThroughTheHub)
{
    std::vector<std::string> vecSeen;
    std::mutex mutexSeen;
    for (const char *pszPath : {"/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/Windows/7",
                                "/OVRA/V1.0/Manage/TVWalls/3/Scenes/Windows/7/Layer"}) {
        m_server.route("PUT", pszPath, [&](const devsim::Request &req) {
            std::lock_guard<std::mutex> lock(mutexSeen);
            vecSeen.push_back(req.target + " " + req.body);
            return devsim::Reply::envelope(0, R"({"LastChange":4})");
        });
    }
    ZRWndInfo stWnd{};
    stWnd.udwID = 7;
    EXPECT_EQ(m_dev->zRModifyWndInfo(3, &stWnd), 0u);
    const ZRWndIndex stIndex{3, 7};
    EXPECT_EQ(m_dev->setZRScreenLayer(&stIndex, 2), 0u);
    std::lock_guard<std::mutex> lock(mutexSeen);
    ASSERT_EQ(vecSeen.size(), 2u);
    EXPECT_EQ(vecSeen[0].substr(0, vecSeen[0].find(' ')), "/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/Windows/7");
    EXPECT_NE(vecSeen[0].find("\"ID\""), std::string::npos);
    EXPECT_EQ(vecSeen[0].find("\"Layer\""), std::string::npos) << "mask 0 sends the ID only";
    EXPECT_NE(vecSeen[1].find("\"Layer\":\t2"), std::string::npos) << vecSeen[1];
    // The handlers outlive this scope on the fixture's server.
    for (const char *pszPath : {"/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/Windows/7",
                                "/OVRA/V1.0/Manage/TVWalls/3/Scenes/Windows/7/Layer"}) {
        m_server.route("PUT", pszPath, devsim::Reply::envelope(0, "{}"));
    }
}

}  // namespace onvif_test
