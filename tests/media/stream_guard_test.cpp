// What a device's stream URL may make the library open, and where the
// login's credentials may go: hostile peers on 127.0.0.1 (the device) and
// 127.0.0.2 (another host) against the relay and the exports.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <random>

#include "media/live_fixture.h"
#include "demo_device.h"
#include "media/rtsp_peer.h"
#include "onvif/onvif_camera.h"
#include "base/secret_text.h"
#include "src/media/media_libs.h"

namespace media_test {

using ns_Velkit::mapRelayError;

namespace {

constexpr const char *kOtherHost = "127.0.0.2";
constexpr uint32_t kLinkUdp = 0;
constexpr uint32_t kLinkTcp = 1;

// A relay start of the URL into a fresh player port; its result.
int32_t startRelay(const std::string &strUrl, bool bUdp, uint32_t &udwSession, int32_t &dwPort)
{
    dwPort = 0;
    if (REZuvaze_GetPort(&dwPort) != 1) {
        return -1;
    }
    uint16_t usLocal = 0;
    if (bUdp) {
        usLocal = freeUdpPortPair();
        REZuvaze_OpenNetStream(dwPort, "", usLocal, "0.0.0.0", 0, 0);
    } else {
        REZuvaze_OpenInputStream(dwPort, 0, 0, 0);
    }
    char szSessionId[64] = {};
    udwSession = 0;
    return ZOMA_RM_StartStreamV2(0xFFFFFFFFu, strUrl.c_str(), bUdp ? ZOMA_RM_FLAG_UDP : 0, "", usLocal, usLocal, 1,
                                 ZOMA_RM_SPEED_NORMAL, 0, 0, 0, bUdp ? nullptr : &routedData, ZOMA_RM_START_NORMAL,
                                 &udwSession, szSessionId);
}

void endRelay(uint32_t udwSession, int32_t dwPort, bool bUdp)
{
    if (udwSession != 0) {
        ZOMA_RM_StopStream(udwSession);
    }
    if (bUdp) {
        REZuvaze_CloseNetStream(dwPort);
    } else {
        REZuvaze_CloseInputStream(dwPort);
    }
    REZuvaze_FreePort(dwPort);
}

bool anyAuthorization(RtspPeer &peer)
{
    for (const RtspPeer::Request &r : peer.requests()) {
        if (!r.strAuthorization.empty()) {
            return true;
        }
    }
    return false;
}

const char kSdpAudio[] =
    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=cam\r\nt=0 0\r\nm=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\n"
    "a=control:track0\r\n";

}  // namespace

class StreamGuard : public MediaTest {};

// Whatever scheme a device names, only RTSP is opened: the others contact
// nothing and open nothing, on both transports.
TEST_F(StreamGuard, ANonRtspUrlOpensNothing)
{
    const int iListen = boundSocket(kOtherHost, SOCK_STREAM);
    const std::string strPort = std::to_string(boundPort(iListen));
    const std::string strFile = m_dir.file("private.ts");
    std::ofstream(strFile) << "not a camera";
    const std::string urls[] = {
        "http://127.0.0.2:" + strPort + "/internal/admin?action=delete",
        "gopher://127.0.0.2:" + strPort + "/9/FLUSHALL",
        "tcp://127.0.0.2:" + strPort,
        "file://" + strFile,
        strFile,
        "pipe:0",
    };
    for (bool bUdp : {false, true}) {
        for (const std::string &strUrl : urls) {
            SCOPED_TRACE(strUrl + (bUdp ? " over UDP" : " over TCP"));
            uint32_t udwSession = 0;
            int32_t dwPort = 0;
            EXPECT_EQ(startRelay(strUrl, bUdp, udwSession, dwPort), ZOMA_RM_ERR_NO_STREAM);
            EXPECT_EQ(udwSession, 0u);
            EXPECT_FALSE(connectionWaiting(iListen));
            endRelay(udwSession, dwPort, bUdp);
        }
    }
    EXPECT_EQ(mapRelayError(ZOMA_RM_ERR_NO_STREAM), 2017u);
    close(iListen);
}

// The device challenges for the credentials, then sends the client to
// another host: neither client follows it there, and the other host never
// sees the credentials.
TEST_F(StreamGuard, ARedirectToAnotherHostIsNotFollowed)
{
    RtspPeer other(kOtherHost, [](const RtspPeer::Request &) {
        return rtspAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"other\"\r\n");
    });
    const std::string strLocation = other.url("/live");
    RtspPeer device("127.0.0.1", [&](const RtspPeer::Request &r) {
        if (r.strMethod == "OPTIONS") {
            return rtspAnswer("200 OK", "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
        }
        if (r.strAuthorization.empty()) {
            return rtspAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"cam\"\r\n");
        }
        return rtspAnswer("302 Moved Temporarily", "Location: " + strLocation + "\r\n");
    });
    for (bool bUdp : {false, true}) {
        SCOPED_TRACE(bUdp ? "UDP" : "TCP");
        uint32_t udwSession = 0;
        int32_t dwPort = 0;
        EXPECT_EQ(startRelay(device.url("/live", "admin:Secret%3A1"), bUdp, udwSession, dwPort), ZOMA_RM_ERR_REFUSED);
        endRelay(udwSession, dwPort, bUdp);
    }
    other.finish();
    device.finish();
    EXPECT_TRUE(other.requests().empty());
    EXPECT_TRUE(anyAuthorization(device));  // the device itself got them
}

// A redirect to another port of the device's host is followed, with the
// credentials, by both transports.
TEST_F(StreamGuard, ARedirectOnTheDevicesHostIsFollowed)
{
    RtspServer server;
    RtspOptions options;
    options.strUser = "admin";
    options.strPassword = "Secret:1";
    if (!rtspOrSkip(server, options)) {
        GTEST_SKIP() << server.skipReason();
    }
    const std::string strLocation = server.url("/live");
    RtspPeer device("127.0.0.1", [&](const RtspPeer::Request &) {
        return rtspAnswer("302 Moved Temporarily", "Location: " + strLocation + "\r\n");
    });
    for (bool bUdp : {false, true}) {
        if (bUdp && !networkIsolated()) {
            continue;
        }
        SCOPED_TRACE(bUdp ? "UDP" : "TCP");
        Seen seen;
        uint32_t udwSession = 0;
        const int32_t dwPort = startPull(device.url("/live", "admin:Secret%3A1"), bUdp, seen, &udwSession);
        ASSERT_NE(udwSession, 0u);
        EXPECT_TRUE(eventually([&] { return seen.udwAudioBlocks > 5; }));
        stopPull(udwSession, dwPort, bUdp);
    }
}

// In UDP mode RTP is taken from the server alone: what another host sends
// to the stream's port first is not delivered, what the server sends is.
TEST_F(StreamGuard, RtpFromAnotherHostIsNotDelivered)
{
    if (!networkIsolated()) {
        GTEST_SKIP() << "needs a network namespace of its own";
    }
    std::mutex mutex;
    uint16_t usClientPort = 0;
    std::atomic<uint16_t> usServerPort{0};  // the peer's RTP port, known once it runs
    RtspPeer server("127.0.0.1", [&](const RtspPeer::Request &r) {
        if (r.strMethod == "DESCRIBE") {
            return rtspAnswer("200 OK", "Content-Type: application/sdp\r\n", kSdpAudio);
        }
        if (r.strMethod == "SETUP") {
            const size_t at = r.strTransport.find("client_port=");
            std::lock_guard<std::mutex> lock(mutex);
            usClientPort = at == std::string::npos ? 0 : static_cast<uint16_t>(atoi(r.strTransport.c_str() + at + 12));
            return rtspAnswer("200 OK", "Session: 77;timeout=60\r\nTransport: RTP/AVP;unicast;client_port=" +
                                            std::to_string(usClientPort) + "-" + std::to_string(usClientPort + 1) +
                                            ";server_port=" + std::to_string(usServerPort.load()) + "-" +
                                            std::to_string(usServerPort.load() + 1) + "\r\n");
        }
        return rtspAnswer("200 OK", "Session: 77\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    });
    usServerPort = server.rtpPort();
    Seen seen;
    uint32_t udwSession = 0;
    int32_t dwPort = startPull(server.url("/live"), true, seen, &udwSession, false);
    ASSERT_NE(udwSession, 0u);
    std::atomic<uint32_t> udwStranger{0};
    std::atomic<uint32_t> udwFromServer{0};
    struct Count {
        std::atomic<uint32_t> *pStranger;
        std::atomic<uint32_t> *pServer;
    } count{&udwStranger, &udwFromServer};
    ASSERT_EQ(REZuvaze_SetParseAudioCallBack(
                  dwPort,
                  [](int32_t, const REZuvaze_ParseAudioInfo *pInfo, void *pUser, uint32_t) {
                      Count *p = static_cast<Count *>(pUser);
                      ++*(pInfo->udwBufSize > 0 && pInfo->pBuffer[0] == 0x11 ? p->pStranger : p->pServer);
                  },
                  1, &count),
              1);
    uint16_t usTo = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        usTo = usClientPort;
    }
    ASSERT_NE(usTo, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(usTo);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // G.711 packets of 160 samples: the stranger's carry 0x11, the server's 0x22.
    auto sendRtp = [&](int iSocket, uint16_t usFirstSeq, uint8_t byFill, int iCount) {
        for (int i = 0; i < iCount; ++i) {
            uint8_t abPacket[12 + 160];
            std::memset(abPacket + 12, byFill, 160);
            const uint16_t usSeq = static_cast<uint16_t>(usFirstSeq + i);
            const uint32_t udwTs = static_cast<uint32_t>(i) * 160u;
            abPacket[0] = 0x80;
            abPacket[1] = 8;
            abPacket[2] = static_cast<uint8_t>(usSeq >> 8);
            abPacket[3] = static_cast<uint8_t>(usSeq);
            abPacket[4] = static_cast<uint8_t>(udwTs >> 24);
            abPacket[5] = static_cast<uint8_t>(udwTs >> 16);
            abPacket[6] = static_cast<uint8_t>(udwTs >> 8);
            abPacket[7] = static_cast<uint8_t>(udwTs);
            std::memset(abPacket + 8, byFill, 4);  // the SSRC
            sendto(iSocket, abPacket, sizeof(abPacket), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
        }
    };
    const int iStranger = boundSocket(kOtherHost, SOCK_DGRAM);
    sendRtp(iStranger, 100, 0x11, 300);
    // Behind the stranger's packets in the same queue: once these are
    // through, the stranger's would have been too.
    sendRtp(server.rtpSocket(), 1, 0x22, 50);
    EXPECT_TRUE(eventually([&] { return udwFromServer.load() >= 40; })) << udwFromServer.load();
    EXPECT_EQ(udwStranger.load(), 0u);
    close(iStranger);
    stopPull(udwSession, dwPort, true);
}

}  // namespace media_test

// ---------------------------------------------------------------- the exports

namespace media_test {

namespace {

// Each road a device's URL takes to the relay; its code when the relay
// refuses the credentials (talk keeps its own 2001 for any relay failure).
struct Road {
    const char *pszName;
    enum Source { Live, Record, Talk } source;
    std::function<LPVOID(LPVOID, uint32_t, const std::string &)> open;
    uint32_t udwAuthCode;
    uint32_t udwSchemeCode;
};

PlayBackCond recordCond(uint32_t udwLinkMode)
{
    PlayBackCond st{};
    st.dwChannelID = 1;
    st.dwLinkMode = udwLinkMode;
    st.tBeginTime = 1700000000;
    st.tEndTime = 1700000060;
    st.tPlayTime = st.tBeginTime;
    return st;
}

const Road kRoads[] = {
    {"live view", Road::Live,
     [](LPVOID lpUser, uint32_t udwLink, const std::string &) {
         PreviewInfo st{};
         st.dwChannelID = 1;
         st.dwLinkMode = udwLink;
         st.dwStreamMode = 2;  // direct
         return KORVAL_RealPlay(lpUser, &st, nullptr, nullptr);
     },
     2014, 2017},
    {"playback", Road::Record,
     [](LPVOID lpUser, uint32_t udwLink, const std::string &) {
         PlayBackCond st = recordCond(udwLink);
         return KORVAL_PlayBackByTime(lpUser, &st);
     },
     2014, 2017},
    {"download", Road::Record,
     [](LPVOID lpUser, uint32_t udwLink, const std::string &strFile) {
         PlayBackCond st = recordCond(udwLink);
         return KORVAL_GetFileByTime(lpUser, &st, strFile.c_str(), 0);
     },
     2014, 2017},
    {"voice talk", Road::Talk,
     [](LPVOID lpUser, uint32_t, const std::string &) { return KORVAL_StartVoiceCom(lpUser, 1, nullptr, nullptr); },
     2001, 2001},
};

}  // namespace

class StreamGuardExports : public LiveViewTest {
protected:
    void serve(Road::Source source, const std::string &strUrl)
    {
        switch (source) {
        case Road::Live:
            serveStreamUrl(strUrl);
            break;
        case Road::Record:
            devsim::installRecordUrl(m_device, strUrl);
            break;
        case Road::Talk:
            m_device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Talk", "{\"URL\":\"" + strUrl + "\"}");
            break;
        }
    }
};

// A stream another host serves is opened without the login's credentials,
// and fails with the relay's code where that host asks for them; a URL of
// any other scheme contacts nothing.
TEST_F(StreamGuardExports, AnotherHostNeverSeesTheLoginsCredentials)
{
    RtspPeer other(kOtherHost, [](const RtspPeer::Request &) {
        return rtspAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"other\"\r\n");
    });
    const int iListen = boundSocket(kOtherHost, SOCK_STREAM);
    const std::string strWeb = "http://127.0.0.2:" + std::to_string(boundPort(iListen)) + "/internal/admin?action=delete";
    LPVOID lpUserID = login();
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    for (const Road &road : kRoads) {
        for (uint32_t udwLink : {kLinkTcp, kLinkUdp}) {
            if (udwLink == kLinkUdp && (road.source == Road::Talk || !networkIsolated())) {
                continue;
            }
            SCOPED_TRACE(std::string(road.pszName) + (udwLink == kLinkUdp ? " over UDP" : " over TCP"));
            serve(road.source, other.url("/live"));
            EXPECT_EQ(road.open(lpUserID, udwLink, m_dir.file("other.mp4")), nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), road.udwAuthCode);
            serve(road.source, strWeb);
            EXPECT_EQ(road.open(lpUserID, udwLink, m_dir.file("web.mp4")), nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), road.udwSchemeCode);
            EXPECT_FALSE(connectionWaiting(iListen));
        }
    }
    EXPECT_EQ(liveSessions(), 0u);
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
    other.finish();
    EXPECT_FALSE(other.requests().empty());
    EXPECT_FALSE(anyAuthorization(other));
    EXPECT_EQ(logText().find(kLivePassword), std::string::npos);
    close(iListen);
}

// ONVIF's GetStreamUri under the same rule.
TEST_F(StreamGuardExports, AnOnvifStreamAddressOfAnotherHost)
{
    RtspPeer other(kOtherHost, [](const RtspPeer::Request &) {
        return rtspAnswer("401 Unauthorized", "WWW-Authenticate: Basic realm=\"other\"\r\n");
    });
    const int iListen = boundSocket(kOtherHost, SOCK_STREAM);
    devsim::OnvifCamera camera{m_server};
    camera.setCredentials(kLiveUser, kLivePassword);
    const struct {
        std::string strUri;
        uint32_t udwCode;
    } cases[] = {
        {other.url("/live"), 2014},
        {"http://127.0.0.2:" + std::to_string(boundPort(iListen)) + "/internal/admin?action=delete", 2017},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.strUri);
        devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
        media.profiles[0].streamUri = c.strUri;
        camera.setMedia(media);
        DeviceInfo stInfo{};
        LPVOID lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), kLiveUser, kLivePassword, &stInfo);
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        PreviewInfo st{};
        st.dwChannelID = 1;
        st.dwLinkMode = kLinkTcp;
        st.dwStreamMode = 2;
        EXPECT_EQ(KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwCode);
        EXPECT_TRUE(KORVAL_Logout(lpUserID));
    }
    EXPECT_FALSE(connectionWaiting(iListen));
    other.finish();
    EXPECT_FALSE(other.requests().empty());
    EXPECT_FALSE(anyAuthorization(other));
    close(iListen);
}

namespace {

// Whether the bytes appear anywhere in the process's writable memory but
// at pSkip (where the caller keeps them to look for).
bool inWritableMemory(const char *pNeedle, size_t udwSize)
{
    FILE *pMaps = fopen("/proc/self/maps", "r");
    const int iMem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (pMaps == nullptr || iMem < 0) {
        ADD_FAILURE() << "the process's memory cannot be read";
        return true;
    }
    static char s_abChunk[1 << 20];
    bool bFound = false;
    char szLine[512];
    while (!bFound && fgets(szLine, sizeof(szLine), pMaps) != nullptr) {
        unsigned long ulStart = 0;
        unsigned long ulEnd = 0;
        char szPerms[8] = {};
        if (sscanf(szLine, "%lx-%lx %7s", &ulStart, &ulEnd, szPerms) != 3 || szPerms[0] != 'r' ||
            szPerms[1] != 'w' || ulEnd - ulStart > (1ul << 30) || strstr(szLine, "[vvar") != nullptr) {
            continue;  // read-only, or a sanitizer's reserve
        }
        for (unsigned long ulAt = ulStart; ulAt < ulEnd && !bFound;) {
            const size_t udwWant = std::min<unsigned long>(sizeof(s_abChunk), ulEnd - ulAt);
            const ssize_t got = pread(iMem, s_abChunk, udwWant, static_cast<off_t>(ulAt));
            if (got <= 0) {
                break;
            }
            for (const char *p = s_abChunk; (p = static_cast<const char *>(memmem(
                                                 p, s_abChunk + got - p, pNeedle, udwSize))) != nullptr;
                 ++p) {
                const unsigned long ulFound = ulAt + static_cast<unsigned long>(p - s_abChunk);
                if (ulFound != reinterpret_cast<unsigned long>(pNeedle) &&
                    (ulFound < reinterpret_cast<unsigned long>(s_abChunk) ||
                     ulFound >= reinterpret_cast<unsigned long>(s_abChunk) + sizeof(s_abChunk))) {
                    bFound = true;
                    break;
                }
            }
            std::memset(s_abChunk, 0, sizeof(s_abChunk));
            ulAt += static_cast<unsigned long>(got);
        }
    }
    fclose(pMaps);
    close(iMem);
    return bFound;
}

}  // namespace

// After the logout and the clean-up no copy of a URL that carried the
// login's credentials is left in memory: the password appears there
// percent-encoded, which no other holder of it writes.
TEST_F(StreamGuardExports, NoCredentialUrlIsLeftAfterTheCleanUp)
{
    // A password of this run alone: "Kv:<random>@9", "Kv%3A<random>%409" in a URL.
    char szRandom[17] = {};
    std::random_device rd;
    for (size_t i = 0; i + 1 < sizeof(szRandom); ++i) {
        szRandom[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[rd() % 36];
    }
    char szPassword[32] = {};
    snprintf(szPassword, sizeof(szPassword), "Kv:%s@9", szRandom);
    char szNeedle[32] = {};
    // Its tail: the allocator overwrites the first bytes of a block it took back.
    snprintf(szNeedle, sizeof(szNeedle), "%s%%409", szRandom);
    {
        // The scan finds what is there.
        std::string strProbe(szNeedle);
        EXPECT_TRUE(inWritableMemory(szNeedle, strlen(szNeedle)));
        ns_Velkit::wipeText(strProbe);
    }
    RtspServer server;
    RtspOptions options;
    options.strUser = kLiveUser;
    options.strPassword = szPassword;
    if (!server.start(m_dir, options)) {
        GTEST_SKIP() << server.skipReason();
    }
    m_device.setCredentials(kLiveUser, szPassword);
    // A long URL: blocks of its size are seldom handed out again, so that
    // a copy left behind stays to be found.
    serveStreamUrl(server.url("/live") + "?pad=" + std::string(900, 'p'));
    LPVOID lpUserID = login(1, szPassword);
    ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
    Calls data;
    PreviewInfo st{};
    st.dwChannelID = 1;
    st.dwLinkMode = kLinkTcp;  // the relay's own reader: FFmpeg's client keeps copies of its own
    st.dwStreamMode = 2;
    LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
    ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(eventually([&] { return data.calls() >= 10; }));
    EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
    EXPECT_TRUE(KORVAL_Logout(lpUserID));
    KORVAL_Cleanup();
    EXPECT_FALSE(inWritableMemory(szNeedle, strlen(szNeedle)));
}

}  // namespace media_test
