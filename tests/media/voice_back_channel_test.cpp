// A voice session sends what the device's back channel takes: the G.711 law
// and the payload number that its description offers, on every voice road,
// over Ovra and ONVIF alike; a back channel that offers neither law fails
// the start with 2001 and leaves nothing open. The scripted camera decodes
// each packet by the law its number names and compares it with the tone
// handed in. The back channel's open ends within the one deadline of the
// stream's open.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/secret_text.h"
#include "media/talk_camera.h"
#include "media/voice_fixture.h"
#include "onvif/onvif_camera.h"
#include "platform/relay/backchannel.h"
#include "platform/relay/zoma_rm.h"
#include "platform/sound/kv_sound.h"

namespace media_test {

namespace {

constexpr size_t kToneSamples = 8000;  // one second at 8000 Hz: 50 packets of 20 ms
constexpr size_t kBlockSamples = 800;  // handed in as ten blocks
constexpr size_t kTonePackets = kToneSamples / 160;

// 1 kHz at 8000 Hz.
std::vector<int16_t> tone()
{
    std::vector<int16_t> samples(kToneSamples);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(std::lround(8000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 8000.0)));
    }
    return samples;
}

// The A-law codes of the samples: each the code that decodes nearest to it.
std::vector<uint8_t> aLawOf(const std::vector<int16_t> &samples)
{
    std::vector<uint8_t> codes(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        int iBest = 0;
        for (int iCode = 1; iCode < 256; ++iCode) {
            if (std::abs(decodeALaw(static_cast<uint8_t>(iCode)) - samples[i]) <
                std::abs(decodeALaw(static_cast<uint8_t>(iBest)) - samples[i])) {
                iBest = iCode;
            }
        }
        codes[i] = static_cast<uint8_t>(iBest);
    }
    return codes;
}

// Pearson's correlation of two signals of the same length (0 when either
// is flat or the lengths differ).
double correlation(const std::vector<int16_t> &a, const std::vector<int16_t> &b)
{
    if (a.size() != b.size() || a.empty()) {
        return 0.0;
    }
    double dMeanA = 0.0;
    double dMeanB = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        dMeanA += a[i];
        dMeanB += b[i];
    }
    dMeanA /= static_cast<double>(a.size());
    dMeanB /= static_cast<double>(b.size());
    double dAB = 0.0;
    double dAA = 0.0;
    double dBB = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        dAB += (a[i] - dMeanA) * (b[i] - dMeanB);
        dAA += (a[i] - dMeanA) * (a[i] - dMeanA);
        dBB += (b[i] - dMeanB) * (b[i] - dMeanB);
    }
    return dAA > 0.0 && dBB > 0.0 ? dAB / std::sqrt(dAA * dBB) : 0.0;
}

// What a back channel offers, and the payload number the talk must go out
// under (-1: the start fails).
struct Offer {
    const char *pszName;
    TalkOffer offer;
    int iPayloadType;
};

std::vector<Offer> offers()
{
    return {
        {"PCMA under 8", {"8", "a=rtpmap:8 PCMA/8000\r\n", {{8, 'A'}}}, 8},
        {"PCMU under 0, its static number alone", {"0", "", {{0, 'U'}}}, 0},
        {"PCMA under 97", {"97", "a=rtpmap:97 PCMA/8000\r\n", {{97, 'A'}}}, 97},
        {"PCMU under 96, in lower case with one channel", {"96", "a=rtpmap:96 pcmu/8000/1\r\n", {{96, 'U'}}}, 96},
        {"both, PCMU listed first",
         {"0 96 8", "a=rtpmap:0 PCMU/8000\r\na=rtpmap:96 PCMU/8000\r\na=rtpmap:8 PCMA/8000\r\n",
          {{0, 'U'}, {96, 'U'}, {8, 'A'}}},
         8},
        {"G.726 only", {"97", "a=rtpmap:97 G726-32/8000\r\n", {}}, -1},
        {"AAC only", {"96", "a=rtpmap:96 MPEG4-GENERIC/16000/1\r\n", {}}, -1},
        {"G.711 rtpmaps it cannot take: two channels, 16 kHz, a number not listed",
         {"96 97", "a=rtpmap:96 PCMA/8000/2\r\na=rtpmap:97 PCMU/16000\r\na=rtpmap:98 PCMA/8000\r\n", {}},
         -1},
    };
}

enum class Sends { PcmBlocks, ALawBlocks, Microphone };

// The voice roads, each with what goes out on it.
struct Road {
    const char *pszName;
    std::function<LPVOID()> start;
    BOOL (*stop)(LPVOID);
    Sends eSends;
};

class VoiceBackChannel : public VoiceTest {
protected:
    // The scripted camera stands in for the suite's GStreamer servers.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        VoiceTest::SetUp();
        serveTalkUrl(m_camera.url());
        // An ONVIF camera of its own address, whose talk address is its
        // stream address.
        m_onvif.setCredentials(kLiveUser, kLivePassword);
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(1, 1);
        media.profiles[0].streamUri = m_camera.url();
        m_onvif.setMedia(media);
        ASSERT_TRUE(m_onvifServer.start());
    }
    LPVOID loginOnvif()
    {
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", m_onvifServer.port(), kLiveUser, kLivePassword, &stInfo);
    }

    TalkCamera m_camera;
    devsim::Server m_onvifServer;
    devsim::OnvifCamera m_onvif{m_onvifServer};
};

TEST_F(VoiceBackChannel, EveryRoadSendsTheLawAndNumberTheBackChannelOffers)
{
    LPVOID lpOvra = login();
    ASSERT_NE(lpOvra, nullptr) << KORVAL_GetLastError();
    LPVOID lpOnvif = loginOnvif();
    ASSERT_NE(lpOnvif, nullptr) << KORVAL_GetLastError();
    const std::string strTalkUrl = m_camera.url();
    const std::vector<Road> roads = {
        {"voice input over Ovra, PCM blocks", [&] { return KORVAL_StartInputVoiceSrv(lpOvra, 1); },
         KORVAL_StopInputVoiceSrv, Sends::PcmBlocks},
        {"voice input with the caller's talk URL, A-law blocks",
         [&] {
             InputVoiceSrvInfo stSrv = {1, 1};
             return KORVAL_StartInputVoiceSrv_V30(lpOvra, strTalkUrl.c_str(), &stSrv);
         },
         KORVAL_StopInputVoiceSrv, Sends::ALawBlocks},
        {"talk over ONVIF, the microphone", [&] { return KORVAL_StartVoiceCom(lpOnvif, 1, nullptr, nullptr); },
         KORVAL_StopVoiceCom, Sends::Microphone},
        {"broadcast over Ovra, the microphone", [&] { return KORVAL_StartVoiceBroadcast(lpOvra, 1); },
         KORVAL_StopVoiceBroadcast, Sends::Microphone},
    };
    const std::vector<int16_t> pcm = tone();
    const std::vector<uint8_t> aLaw = aLawOf(pcm);
    // Without a sound card the microphone is the null device: silence.
    const bool bSilentMic = kv_sound::openInput(8000)->isNull();

    for (const Offer &o : offers()) {
        SCOPED_TRACE(o.pszName);
        m_camera.offer(o.offer);
        for (const Road &road : roads) {
            SCOPED_TRACE(road.pszName);
            m_camera.received();  // what an earlier case left
            const size_t seen = m_camera.methods().size();
            LPVOID lpPlay = road.start();
            if (o.iPayloadType < 0) {
                // At once, with the stream torn down and the back channel
                // never set up.
                EXPECT_EQ(lpPlay, nullptr);
                EXPECT_EQ(KORVAL_GetLastError(), 2001u);
                const std::vector<std::string> methods = m_camera.methods();
                EXPECT_EQ(std::vector<std::string>(methods.begin() + static_cast<long>(seen), methods.end()),
                          (std::vector<std::string>{"OPTIONS", "DESCRIBE", "SETUP", "PLAY", "DESCRIBE", "TEARDOWN"}));
                EXPECT_TRUE(eventually([&] { return m_camera.peer().openConnections() == 0; }));
                EXPECT_EQ(liveSessions(), 0u);
                EXPECT_EQ(portsInUse(), 0u);
                continue;
            }
            ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
            std::vector<TalkPacket> packets;
            const size_t wanted = road.eSends == Sends::Microphone ? 5 : kTonePackets;
            for (size_t done = 0; road.eSends != Sends::Microphone && done < kToneSamples; done += kBlockSamples) {
                const bool bPcm = road.eSends == Sends::PcmBlocks;
                VoiceDataParam stParam = {bPcm ? 1u : 0u, 0, 0};
                std::vector<UCHAR> block(bPcm ? kBlockSamples * 2 : kBlockSamples);
                memcpy(block.data(), bPcm ? static_cast<const void *>(pcm.data() + done) : aLaw.data() + done,
                       block.size());
                ASSERT_TRUE(KORVAL_InputVoiceData(lpPlay, block.data(), static_cast<UINT32>(block.size()), &stParam));
            }
            EXPECT_TRUE(eventually([&] {
                for (TalkPacket &packet : m_camera.received()) {
                    packets.push_back(std::move(packet));
                }
                return packets.size() >= wanted;
            })) << packets.size() << " packets";
            ASSERT_TRUE(road.stop(lpPlay));
            for (TalkPacket &packet : m_camera.received()) {
                packets.push_back(std::move(packet));
            }
            EXPECT_EQ(liveSessions(), 0u);
            EXPECT_EQ(portsInUse(), 0u);

            // Every packet under the number offered, one after another.
            ASSERT_FALSE(packets.empty());
            std::vector<int16_t> decoded;
            size_t offered = 0;
            for (size_t i = 0; i < packets.size(); ++i) {
                offered += packets[i].byPayloadType == o.iPayloadType ? 1 : 0;
                EXPECT_TRUE(i == 0 || packets[i].usSeq == static_cast<uint16_t>(packets[i - 1].usSeq + 1)) << i;
                decoded.insert(decoded.end(), packets[i].samples.begin(), packets[i].samples.end());
            }
            EXPECT_EQ(offered, packets.size()) << "packets of type " << static_cast<int>(packets[0].byPayloadType);
            if (road.eSends != Sends::Microphone) {
                // The tone, as the camera decodes it by the number's law.
                EXPECT_EQ(packets.size(), kTonePackets);
                EXPECT_GT(correlation(decoded, pcm), 0.999);
            } else if (bSilentMic) {
                // Silence in the law the number names decodes to silence.
                size_t loud = 0;
                for (int16_t sSample : decoded) {
                    loud += std::abs(sSample) > 8 ? 1 : 0;
                }
                EXPECT_EQ(decoded.size(), 160 * packets.size());
                EXPECT_EQ(loud, 0u) << "of " << decoded.size() << " samples";
            }
        }
    }
    EXPECT_FALSE(m_onvif.requests("GetStreamUri").empty());  // the ONVIF talk's address
    EXPECT_TRUE(KORVAL_Logout(lpOnvif));
    EXPECT_TRUE(KORVAL_Logout(lpOvra)) << KORVAL_GetLastError();
}

// Each answer of the back channel's set-up comes within the receive time-out,
// but all of them together come later than the connect and receive time-outs
// together: the open ends at that one deadline, as the stream's open does.
TEST(VoiceBackChannelOpen, EndsAtTheOneDeadlineOfTheStreamsOpen)
{
    constexpr int kConnectMs = 1000;
    constexpr int kReceiveMs = 1000;
    TalkCamera::Options options;
    options.late = std::chrono::milliseconds(700);  // the PLAY's answer 2.1 s after the start
    TalkCamera camera(options);
    {
        kv_relay::BackChannel channel;
        EXPECT_EQ(channel.open(camera.url(), "", ns_Velkit::SecretText(), freeUdpPortPair(), kConnectMs, kReceiveMs),
                  ZOMA_RM_ERR_TIMEOUT);
    }  // closed: the session that the SETUP made goes again
    camera.peer().finish();
    EXPECT_EQ(camera.methods(), (std::vector<std::string>{"DESCRIBE", "SETUP", "PLAY", "TEARDOWN"}));
}

}  // namespace

}  // namespace media_test
