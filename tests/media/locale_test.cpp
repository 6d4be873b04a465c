// The numbers and words of the protocols under the application's locale.
// One table runs the same calls under the C locale, a locale that writes
// decimals with a comma and the Turkish one (whose capital I is no i), the
// locale set as an application sets it, before KORVAL_Init, and put back
// after KORVAL_Cleanup: decimals a device writes as text read as their
// values, the rates the relay asks for go out with a point and the rate and
// positions a server answers read back whole, an SDP's encoding name is
// taken in lower case, and a challenge written in capitals is answered on
// the Ovra login and on an RTSP live view.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <clocale>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/secret_text.h"
#include "common/bp/log_writer.h"
#include "devsim.h"
#include "media/rtsp_peer.h"
#include "platform/relay/rtsp_source.h"
#include "platform/relay/zoma_rm.h"
#include "request/ovra_device.h"
#include "src/ovra/request/ovra_mapping.h"
#include "support/auth_params.h"
#include "support/json_text.h"
#include "support/md5_hex.h"
#include "support/ovra_login_record.h"
#include "support/temp_dir.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace media_test {

namespace {

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Pass:word1";

class ProtocolLocale : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_dir);
        m_strSaved = std::setlocale(LC_ALL, nullptr);
        // scripts/deps.sh generates every locale of the table.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam() << " is missing: run scripts/deps.sh";
        ASSERT_EQ(KORVAL_Init(), TRUE);
        m_device.setCredentials(kUser, kPassword);
        ASSERT_TRUE(m_server.start());
    }
    void TearDown() override
    {
        KORVAL_Cleanup();
        m_server.stop();
        // The library leaves the application's locale as it was set.
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), GetParam());
        std::setlocale(LC_ALL, m_strSaved.c_str());
        LOG_ResetForTesting();
    }

    LPVOID login()
    {
        DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(m_server.port(), kUser, kPassword);
        LoginLockInfo stLock{};
        return KORVAL_Login_V30(&stRecord, &stLock);
    }

    korval_test::TempDir m_dir;
    std::string m_strSaved;
    devsim::Server m_server;
    devsim::OvraDevice m_device{m_server};
};

// Two values an export fills.
struct TwoValues {
    float fFirst = 0;
    float fSecond = 0;
};

BOOL readPosition(LPVOID lpUserID, TwoValues &values)
{
    PTPositionInfo st{};
    const BOOL bRet = KORVAL_GetPTZAbsolutePTInfo(lpUserID, 1, &st);
    values = {st.fLongitude, st.fLatitude};
    return bRet;
}

TEST_P(ProtocolLocale, DecimalsADeviceWritesReadAsTheirValues)
{
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    const struct Case {
        const char *pszName;
        const char *pszPath;
        const char *pszData;
        std::function<BOOL(LPVOID, TwoValues &)> read;
        TwoValues expected;
    } cases[] = {
        {"position as text", "/OVRA/V1.0/Channels/1/PTZ/AbsoluteMove", R"({"Longitude":"12.5","Latitude":"-3.25"})",
         readPosition, {12.5f, -3.25f}},
        {"position as numbers", "/OVRA/V1.0/Channels/1/PTZ/AbsoluteMove", R"({"Longitude":12.5,"Latitude":-3.25})",
         readPosition, {12.5f, -3.25f}},
        {"zoom as text", "/OVRA/V1.0/Channels/1/PTZ/AbsoluteZoom", R"({"ZoomRatio":"2.5"})",
         [](LPVOID u, TwoValues &v) { return KORVAL_GetPTZAbsoluteZoomInfo(u, 1, &v.fFirst); }, {2.5f, 0}},
        {"angles as a number and a text", "/OVRA/V1.0/Channels/1/PTZ/LensAngle",
         R"({"HorizontalAngle":60.5,"VerticalAngle":"33.75"})",
         [](LPVOID u, TwoValues &v) {
             LensAngleInfo st{};
             const BOOL bRet = KORVAL_PTZGetLensAngle(u, 1, &st);
             v = {st.fHorizontalAngle, st.fVerticalAngle};
             return bRet;
         },
         {60.5f, 33.75f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        m_device.answer("GET", c.pszPath, c.pszData);
        TwoValues values;
        ASSERT_TRUE(c.read(lpUserID, values)) << KORVAL_GetLastError();
        EXPECT_EQ(values.fFirst, c.expected.fFirst);
        EXPECT_EQ(values.fSecond, c.expected.fSecond);
    }

    // What the library writes goes with a point.
    m_device.answer("PUT", "/OVRA/V1.0/Channels/1/PTZ/AbsoluteMove", "{}");
    PTPositionInfo stPosition{12.5f, -3.25f};
    ASSERT_TRUE(KORVAL_SetPTZAbsolutePTInfo(lpUserID, 1, &stPosition)) << KORVAL_GetLastError();
    devsim::Request sent;
    ASSERT_TRUE(m_server.lastRequest("/OVRA/V1.0/Channels/1/PTZ/AbsoluteMove", &sent));
    EXPECT_EQ(korval_test::compactJson(sent.body), R"({"Longitude":12.5,"Latitude":-3.25})");
    EXPECT_TRUE(KORVAL_Logout(lpUserID));

    // A list of plain values, text or numbers, as the record readers take it.
    struct Levels {
        uint32_t udwLevels;
        float afLevels[4];
        uint32_t udwRates;
        double adRates[4];
    };
    static constexpr ns_Velkit::OvraField kLevels[] = {
        OVRA_VALUES(Levels, udwLevels, afLevels, nullptr, "Levels", ns_Velkit::OvraType::Float),
        OVRA_VALUES(Levels, udwRates, adRates, nullptr, "Rates", ns_Velkit::OvraType::Double),
    };
    cJSON *pData = cJSON_Parse(R"({"Levels":["0.5"," -1.25",2.5],"Rates":["33.75",0.125]})");
    ASSERT_NE(pData, nullptr);
    Levels stLevels{};
    EXPECT_EQ(ns_Velkit::ovraReadRecord(pData, kLevels, stLevels), 0u);
    cJSON_Delete(pData);
    EXPECT_EQ(stLevels.afLevels[0], 0.5f);
    EXPECT_EQ(stLevels.afLevels[1], -1.25f);
    EXPECT_EQ(stLevels.afLevels[2], 2.5f);
    EXPECT_EQ(stLevels.adRates[0], 33.75);
    EXPECT_EQ(stLevels.adRates[1], 0.125);
}

// A recording of one G.711 stream, 60.5 seconds long.
const char kRecordingSdp[] =
    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=rec\r\nt=0 0\r\na=range:npt=0-60.5\r\nm=audio 0 RTP/AVP 8\r\n"
    "a=rtpmap:8 PCMA/8000\r\na=control:track1\r\n";

// An interleaved RTP packet of that stream on channel 0.
std::string rtpPacket(uint16_t usSeq, uint32_t udwTime)
{
    const size_t len = 12 + 160;
    std::string p = {'$', '\0', static_cast<char>(len >> 8), static_cast<char>(len & 0xFF)};
    p += {'\x80', '\x08', static_cast<char>(usSeq >> 8), static_cast<char>(usSeq & 0xFF)};
    for (int iShift = 24; iShift >= 0; iShift -= 8) {
        p += static_cast<char>((udwTime >> iShift) & 0xFF);
    }
    p += {'\x12', '\x34', '\x56', '\x78'};
    return p + std::string(160, '\xD5');
}

// The rate header of a request head ("Scale: 2.000"), empty when none.
std::string rateOf(const std::string &strHead)
{
    for (const char *pszName : {"Scale", "Speed"}) {
        const std::string strValue = korval_test::headerOf(strHead, pszName);
        if (!strValue.empty()) {
            return std::string(pszName) + ": " + strValue;
        }
    }
    return std::string();
}

TEST_P(ProtocolLocale, TheRelaysRatesGoWithAPointAndTheServersReadBackWhole)
{
    // The server plays at half the speed from 12.25 s on, two packets two
    // seconds of the RTP clock apart: one second of the recording.
    RtspPeer peer("127.0.0.1", [](const RtspPeer::Request &r) {
        if (r.strMethod == "DESCRIBE") {
            return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n", kRecordingSdp);
        }
        if (r.strMethod == "SETUP") {
            return rtspAnswer("200 OK",
                              "Session: 5150;timeout=60\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
        }
        if (r.strMethod == "PLAY") {
            return rtspAnswer("200 OK", "Session: 5150\r\nScale: 0.5\r\nRange: npt=12.25-60.5\r\n") +
                   rtpPacket(1, 0) + rtpPacket(2, 16000);
        }
        return rtspAnswer("200 OK", "Session: 5150\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    });
    const struct Case {
        double dRate;
        bool bDelivery;
        const char *pszAsked;
    } cases[] = {
        {0.5, false, "Scale: 0.500"}, {2.0, false, "Scale: 2.000"}, {0.25, false, "Scale: 0.250"},
        {-1.0, false, "Scale: -1.000"}, {2.0, true, "Speed: 2.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszAsked);
        kv_relay::RtspTcpSource source;
        source.setRate(c.dRate, c.bDelivery);
        ASSERT_EQ(source.open(peer.url("/rec"), "", ns_Velkit::SecretText(), false, 10000, 10000), ZOMA_RM_OK);
        std::vector<int64_t> positions;
        kv_relay::SourceFrame frame;
        while (positions.size() < 2 && source.read(frame, 10000) == kv_relay::RtspTcpSource::Read::Frame) {
            positions.push_back(frame.llPtsUs);
        }
        EXPECT_EQ(positions, (std::vector<int64_t>{12250000, 13250000}));
        source.close(0);
    }
    peer.finish();
    std::vector<std::string> asked;
    for (const RtspPeer::Request &r : peer.requests()) {
        if (r.strMethod == "PLAY") {
            asked.push_back(rateOf(r.strHead));
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Scale: 0.500", "Scale: 2.000", "Scale: 0.250", "Scale: -1.000",
                                               "Speed: 2.000"}));
}

// An encoding name of an SDP in any case: AAC written "mpeg4-generic", whose
// i the Turkish locale writes as no capital I.
TEST_P(ProtocolLocale, AnEncodingNameInLowerCaseIsTaken)
{
    RtspPeer peer("127.0.0.1", [](const RtspPeer::Request &r) {
        if (r.strMethod == "DESCRIBE") {
            return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n",
                              "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=aac\r\nt=0 0\r\nm=audio 0 RTP/AVP 97\r\n"
                              "a=rtpmap:97 mpeg4-generic/16000/1\r\na=fmtp:97 streamType=5;mode=AAC-hbr;"
                              "config=1408;SizeLength=13;IndexLength=3;IndexDeltaLength=3\r\na=control:track1\r\n");
        }
        if (r.strMethod == "SETUP") {
            return rtspAnswer("200 OK", "Session: 5150\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
        }
        return rtspAnswer("200 OK", "Session: 5150\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    });
    kv_relay::RtspTcpSource source;
    ASSERT_EQ(source.open(peer.url("/aac"), "", ns_Velkit::SecretText(), false, 10000, 10000), ZOMA_RM_OK);
    ASSERT_EQ(source.streams().size(), 1u);
    EXPECT_EQ(source.streams()[0].iCodecId, AV_CODEC_ID_AAC);
    EXPECT_EQ(source.streams()[0].iSampleRate, 16000);
    source.close(0);
}

// Whether an RTSP request answers the Digest challenge below with the
// login's credentials (MD5, without qop), by OpenSSL's MD5.
bool answersChallenge(const RtspPeer::Request &r)
{
    if (r.strAuthorization.rfind("Digest ", 0) != 0) {
        return false;
    }
    std::map<std::string, std::string> p = korval_test::authParams(r.strAuthorization);
    const std::string strHa1 = korval_test::md5Hex(std::string(kUser) + ":cam:" + kPassword);
    const std::string strHa2 = korval_test::md5Hex(r.strMethod + ":" + p["uri"]);
    return p["username"] == kUser && p["realm"] == "cam" && p["nonce"] == "n1" &&
           p["response"] == korval_test::md5Hex(strHa1 + ":n1:" + strHa2);
}

void KORVAL_STDCALL ignoreData(LPVOID, UINT32, const UCHAR *, UINT32, LPVOID) {}

TEST_P(ProtocolLocale, AChallengeInCapitalsIsAnswered)
{
    m_device.setCapitalChallenge(true);
    for (bool bSha256 : {false, true}) {
        SCOPED_TRACE(bSha256 ? "Ovra login, SHA-256" : "Ovra login, MD5");
        m_device.setDigest(bSha256, true);
        LPVOID lpUserID = login();
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        EXPECT_TRUE(KORVAL_Logout(lpUserID));
    }

    SCOPED_TRACE("RTSP live view");
    RtspPeer camera("127.0.0.1", [](const RtspPeer::Request &r) {
        if (!answersChallenge(r)) {
            return rtspAnswer("401 Unauthorized", "WWW-AUTHENTICATE: DIGEST REALM=\"cam\", NONCE=\"n1\"\r\n");
        }
        if (r.strMethod == "DESCRIBE") {
            return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n",
                              "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=cam\r\nt=0 0\r\nm=audio 0 RTP/AVP 8\r\n"
                              "a=rtpmap:8 PCMA/8000\r\na=control:track1\r\n");
        }
        if (r.strMethod == "SETUP") {
            return rtspAnswer("200 OK", "Session: 77;timeout=60\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
        }
        return rtspAnswer("200 OK", "Session: 77\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    });
    m_device.setDigest(false, true);
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    PreviewInfo st{};
    st.dwChannelID = 1;
    st.dwLinkMode = 1;    // TCP
    st.dwStreamMode = 2;  // direct
    const std::string strUrl = camera.url("/live");
    LPVOID lpPlay = KORVAL_RealPlayByUrl(lpUserID, strUrl.c_str(), &st, &ignoreData, nullptr);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
}

std::string localeName(const ::testing::TestParamInfo<const char *> &info)
{
    std::string strName = info.param;
    for (char &c : strName) {
        if (c == '.' || c == '-') {
            c = '_';
        }
    }
    return strName;
}

INSTANTIATE_TEST_SUITE_P(Locales, ProtocolLocale, ::testing::Values("C", "de_DE.UTF-8", "tr_TR.UTF-8"), localeName);

}  // namespace

}  // namespace media_test
