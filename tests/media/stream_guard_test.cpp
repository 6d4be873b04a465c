// What a device's stream URL may make the library open, and where the
// login's credentials may go: hostile peers on 127.0.0.1 (the device) and
// 127.0.0.2 (another host) against the relay and the exports.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "media/live_fixture.h"
#include "demo_device.h"
#include "media/rtsp_peer.h"
#include "onvif/onvif_camera.h"
#include "base/secret_text.h"
#include "src/media/media_libs.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif
#endif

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

// The devsim program as the device, in a process of its own: what the
// device keeps and computes of the password is then no part of this
// process's memory.
class DeviceProcess {
public:
    explicit DeviceProcess(const std::vector<std::string> &args)
    {
        int aiOut[2] = {-1, -1};
        if (pipe2(aiOut, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<char *> argv{const_cast<char *>(KORVAL_DEVSIM_PROGRAM)};
        for (const std::string &arg : args) {
            argv.push_back(const_cast<char *>(arg.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aiOut[1], STDOUT_FILENO);
        pid_t pid = -1;
        if (posix_spawn(&pid, KORVAL_DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
            m_iPid = pid;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(aiOut[1]);
        m_iOut = aiOut[0];
        // Its first line names its port; kept open until it ends, so that
        // nothing it writes later fails.
        std::string strLine;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_iPid > 0 && strLine.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd stPoll{m_iOut, POLLIN, 0};
            char acBuffer[256];
            const ssize_t got = poll(&stPoll, 1, 100) == 1 ? read(m_iOut, acBuffer, sizeof(acBuffer)) : -1;
            if (got == 0) {
                break;  // it ended
            }
            if (got > 0) {
                strLine.append(acBuffer, static_cast<size_t>(got));
            }
        }
        unsigned uPort = 0;
        if (sscanf(strLine.c_str(), "port %u", &uPort) == 1 && uPort > 0 && uPort < 65536) {
            m_usPort = static_cast<uint16_t>(uPort);
        }
    }
    ~DeviceProcess()
    {
        endChild(m_iPid);
        if (m_iOut >= 0) {
            close(m_iOut);
        }
    }
    DeviceProcess(const DeviceProcess &) = delete;
    DeviceProcess &operator=(const DeviceProcess &) = delete;
    uint16_t port() const { return m_usPort; }

private:
    int m_iPid = -1;
    int m_iOut = -1;
    uint16_t m_usPort = 0;
};

// A password of this run alone, 29 characters: "Kv", 10 random characters,
// ":", 14 random characters, "@9"; a URL carries ":" and "@" as "%3A" and
// "%40". What is looked for is the tail of each form past its first 16
// bytes, which the allocator writes its own words over when it takes a
// block back. The object is wiped when it goes.
struct RunPassword {
    RunPassword()
    {
        static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device rd;
        char *p = szText;
        *p++ = 'K';
        *p++ = 'v';
        for (int i = 0; i < 25; ++i) {
            *p++ = i == 10 ? ':' : kChars[rd() % 36];
        }
        *p++ = '@';
        *p++ = '9';
        // From the fourth of the 14 characters on.
        std::memcpy(szPlainTail, szText + 16, 13);
        std::memcpy(szEncodedTail, szText + 16, 11);
        std::memcpy(szEncodedTail + 11, "%409", 4);
    }
    ~RunPassword() { ns_Velkit::wipeBytes(this, sizeof(*this)); }
    RunPassword(const RunPassword &) = delete;
    RunPassword &operator=(const RunPassword &) = delete;

    // The text and a line feed into the file, straight from this object.
    bool writeTo(const std::string &strFile) const
    {
        const int iFile = open(strFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool bOk = iFile >= 0 && write(iFile, szText, strlen(szText)) == static_cast<ssize_t>(strlen(szText)) &&
                         write(iFile, "\n", 1) == 1;
        if (iFile >= 0) {
            close(iFile);
        }
        return bOk;
    }

    char szText[30] = {};
    char szPlainTail[14] = {};
    char szEncodedTail[16] = {};
};

// One place the bytes were found: the address and the mapping that holds it.
struct Copy {
    uintptr_t udwAt;
    std::string strMapping;
};

// Every place the bytes appear in the process's writable memory (heap,
// thread stacks, data) outside [pKeep, pKeep + udwKeep), where the test
// keeps what it looks for. Read through /proc/self/mem, so that memory the
// sanitizer holds back after a free is read too.
std::vector<Copy> copiesInWritableMemory(const char *pNeedle, size_t udwSize, const void *pKeep, size_t udwKeep)
{
    std::vector<Copy> copies;
    FILE *pMaps = fopen("/proc/self/maps", "r");
    const int iMem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (pMaps == nullptr || iMem < 0) {
        ADD_FAILURE() << "the process's memory cannot be read";
        return copies;
    }
    static char s_abChunk[1 << 20];
    const uintptr_t udwKeepAt = reinterpret_cast<uintptr_t>(pKeep);
    const uintptr_t udwChunkAt = reinterpret_cast<uintptr_t>(s_abChunk);
    char szLine[512];
    while (fgets(szLine, sizeof(szLine), pMaps) != nullptr) {
        unsigned long ulStart = 0;
        unsigned long ulEnd = 0;
        char szPerms[8] = {};
        if (sscanf(szLine, "%lx-%lx %7s", &ulStart, &ulEnd, szPerms) != 3 || szPerms[0] != 'r' ||
            szPerms[1] != 'w' || ulEnd - ulStart > (1ul << 30) || strstr(szLine, "[vvar") != nullptr) {
            continue;  // read-only, or a sanitizer's reserve
        }
        // Overlapping reads, so that a copy across two chunks is seen.
        for (unsigned long ulAt = ulStart; ulAt < ulEnd;) {
            const size_t udwWant = std::min<unsigned long>(sizeof(s_abChunk), ulEnd - ulAt);
            const ssize_t got = pread(iMem, s_abChunk, udwWant, static_cast<off_t>(ulAt));
            if (got <= 0) {
                break;
            }
            for (const char *p = s_abChunk; (p = static_cast<const char *>(memmem(
                                                 p, s_abChunk + got - p, pNeedle, udwSize))) != nullptr;
                 ++p) {
                const uintptr_t udwFound = ulAt + static_cast<uintptr_t>(p - s_abChunk);
                if ((udwFound < udwKeepAt || udwFound >= udwKeepAt + udwKeep) &&
                    (udwFound < udwChunkAt || udwFound >= udwChunkAt + sizeof(s_abChunk))) {
                    copies.push_back(Copy{udwFound, szLine});
                }
            }
            std::memset(s_abChunk, 0, sizeof(s_abChunk));
            ulAt += static_cast<unsigned long>(got) > udwSize ? static_cast<unsigned long>(got) - udwSize + 1
                                                                : static_cast<unsigned long>(got);
        }
    }
    fclose(pMaps);
    close(iMem);
    return copies;
}

// A failure for each copy found; in the sanitizer build the sanitizer also
// names, on standard error, where the block that holds it was made and freed.
void expectNoCopy(const char *pszForm, const char *pNeedle, const RunPassword &password)
{
    for (const Copy &copy : copiesInWritableMemory(pNeedle, strlen(pNeedle), &password, sizeof(password))) {
        ADD_FAILURE() << "a copy of " << pszForm << " at 0x" << std::hex << copy.udwAt << " in " << copy.strMapping;
#if defined(__SANITIZE_ADDRESS__)
        __asan_describe_address(reinterpret_cast<void *>(copy.udwAt));
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        __asan_describe_address(reinterpret_cast<void *>(copy.udwAt));
#endif
#endif
    }
}

}  // namespace

// After a login over each protocol, a live view, the logout and the
// clean-up, no copy of the password is left in the process's writable
// memory: neither as given nor percent-encoded, as a URL with the
// credentials carries it. The device and the RTSP server run in processes
// of their own and read the password from a file, so that this process
// holds it only where the test keeps it (left out of the scan) and in the
// login record, which the login wipes.
TEST_F(StreamGuardExports, NoCopyOfThePasswordIsLeftAfterTheCleanUp)
{
#if defined(__SANITIZE_THREAD__)
    // Each time ThreadSanitizer's runtime switches a thread's trace
    // (__tsan_trace_switch_thunk), it stores all sixteen vector registers on
    // that thread's stack, so there the stacks keep whatever a copy last moved
    // through the registers. The plain and the AddressSanitizer runs scan.
    GTEST_SKIP() << "ThreadSanitizer's runtime leaves the vector registers on the stack";
#endif
    {
        // The scan finds what is there.
        RunPassword password;
        std::string strProbe;
        strProbe.reserve(64);
        strProbe.append(password.szPlainTail).append(password.szEncodedTail);
        EXPECT_FALSE(
            copiesInWritableMemory(password.szPlainTail, strlen(password.szPlainTail), &password, sizeof(password))
                .empty());
        EXPECT_FALSE(copiesInWritableMemory(password.szEncodedTail, strlen(password.szEncodedTail), &password,
                                            sizeof(password))
                         .empty());
        ns_Velkit::wipeText(strProbe);
    }
    const struct {
        const char *pszName;
        std::vector<std::string> device;
        bool bOnvif;
    } cases[] = {
        {"Ovra, Digest MD5", {"--ovra", "--auth", "md5"}, false},
        {"Ovra, Digest SHA-256", {"--ovra", "--auth", "sha256"}, false},
        {"ONVIF", {"--onvif"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        RunPassword password;
        const std::string strFile = m_dir.file("password");
        ASSERT_TRUE(password.writeTo(strFile));
        RtspServer server;
        RtspOptions options;
        options.strUser = kLiveUser;
        options.strPasswordFile = strFile;
        if (!server.start(m_dir, options)) {
            GTEST_SKIP() << server.skipReason();
        }
        // A long URL: blocks of its size are seldom handed out again, so
        // that a copy left behind stays to be found.
        std::vector<std::string> args = c.device;
        args.insert(args.end(), {"--user", kLiveUser, "--password-file", strFile, "--stream-url",
                                 server.url("/live") + "?pad=" + std::string(900, 'p')});
        DeviceProcess device(args);
        ASSERT_NE(device.port(), 0);

        DeviceInfo stInfo{};
        LPVOID lpUserID = c.bOnvif ? KORVAL_Login("127.0.0.1", device.port(), kLiveUser, password.szText, &stInfo)
                                   : login(1, password.szText, device.port());
        ASSERT_NE(lpUserID, nullptr) << KORVAL_GetLastError();
        Calls data;
        PreviewInfo st = preview(kLinkTcp);  // the relay's own reader: FFmpeg's client keeps copies of its own
        LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onPlayData, &data);
        ASSERT_NE(lpPlay, nullptr) << KORVAL_GetLastError();
        EXPECT_TRUE(eventually([&] { return data.calls() >= 10; }));
        EXPECT_TRUE(KORVAL_StopRealPlay(lpPlay));
        EXPECT_TRUE(KORVAL_Logout(lpUserID));
        KORVAL_Cleanup();

        ns_Velkit::wipeBytes(password.szText, sizeof(password.szText));
        expectNoCopy("the password", password.szPlainTail, password);
        expectNoCopy("the percent-encoded password", password.szEncodedTail, password);
        ASSERT_EQ(KORVAL_Init(), TRUE);  // for the next case and the fixture's clean-up
    }
}

}  // namespace media_test
