// Nonce, address and URL helpers, directories and the passive-decode sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/stream_url.h"
#include "base/velkit_func.h"

using namespace ns_Velkit;

namespace {

// A listening TCP socket on 127.0.0.1, ephemeral port.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        listen(fd, 4);
        socklen_t length = sizeof(addr);
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length);
        port = ntohs(addr.sin_port);
    }
    ~Listener() { close(fd); }
};

std::string tempDir()
{
    char pattern[] = "/tmp/kv_net_XXXXXX";
    return mkdtemp(pattern);
}

}  // namespace

TEST(Nonce, TwentyHexDigitsWithADistinctCounter)
{
    char a[64];
    char b[64];
    ASSERT_EQ(CCommonFunc::CalcNonce(sizeof(a), a), 0);
    ASSERT_EQ(CCommonFunc::CalcNonce(sizeof(b), b), 0);
    for (const char *n : {a, b}) {
        ASSERT_EQ(strlen(n), 20u);
        EXPECT_EQ(strspn(n, "0123456789abcdef"), 20u) << n;
    }
    EXPECT_NE(std::string(a, 4), std::string(b, 4));
    char cut[8];
    ASSERT_EQ(CCommonFunc::CalcNonce(sizeof(cut), cut), 0);
    EXPECT_EQ(strlen(cut), 7u);
    EXPECT_EQ(CCommonFunc::CalcNonce(sizeof(a), nullptr), -1);
}

TEST(Nonce, ConcurrentCallersNeverShareACounterValue)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 1000;  // fewer than the 65,536 counter values
    std::vector<std::vector<std::string>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&seen, t] {
            char nonce[32];
            for (int i = 0; i < kEach; ++i) {
                CCommonFunc::CalcNonce(sizeof(nonce), nonce);
                seen[t].push_back(std::string(nonce, 4));
            }
        });
    }
    for (auto &th : threads) {
        th.join();
    }
    std::set<std::string> counters;
    for (const auto &list : seen) {
        counters.insert(list.begin(), list.end());
    }
    EXPECT_EQ(counters.size(), static_cast<size_t>(kThreads * kEach));
}

TEST(Addresses, Ipv4AndIpv6Tests)
{
    const std::pair<const char *, uint32_t> v4[] = {
        {"10.1.2.3", 1}, {"192.168.0.1 ", 0}, {"0.0.0.0", 0}, {"255.255.255.255", 0},
        {"255.255.0.0", 0}, {"abc", 0}, {"fe80::1", 0},
    };
    for (const auto &c : v4) {
        EXPECT_EQ(CCommonFunc::isIPv4Addr(c.first), c.second) << c.first;
    }
    EXPECT_EQ(CCommonFunc::isIPv4Addr(nullptr), 0u);
    const std::pair<const char *, uint32_t> v6[] = {
        {"2001:db8::1", 1}, {"::1", 0}, {"::", 0}, {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 0},
        {"ff02::1", 0}, {"10.1.2.3", 0}, {"not an address", 0},
    };
    for (const auto &c : v6) {
        EXPECT_EQ(CCommonFunc::isIPv6Addr(c.first), c.second) << c.first;
    }
    EXPECT_EQ(CCommonFunc::isIPv6Addr(nullptr), 0u);
}

// The comparison every server makes of a sender with a device's login
// address.
TEST(Addresses, SameAddress)
{
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"2001:db8::1", "2001:DB8:0:0:0:0:0:1", true},
        {"::1", "0:0::1", true},
        {"2001:db8::1", "2001:db8::2", false},
        {"::ffff:127.0.0.1", "127.0.0.1", false},  // of another family
        {"127.0.0.1", "127.0.0.1 ", false},
        {"camera.local", "camera.local", true},
        {"", "", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CCommonFunc::sameAddress(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(CCommonFunc::sameAddress(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
    EXPECT_FALSE(CCommonFunc::sameAddress(nullptr, "127.0.0.1"));
    EXPECT_FALSE(CCommonFunc::sameAddress("127.0.0.1", nullptr));
}

TEST(Addresses, PtonAndNtop)
{
    uint8_t bytes[16];
    ASSERT_EQ(CCommonFunc::inetPton(KV_FAMILY_IPV4, "10.1.2.3", bytes), 1);
    char text[64];
    ASSERT_EQ(CCommonFunc::inetNtop(KV_FAMILY_IPV4, bytes, sizeof(text), text), 0);
    EXPECT_STREQ(text, "10.1.2.3");
    ASSERT_EQ(CCommonFunc::inetPton(KV_FAMILY_IPV6, "fe80::1", bytes), 1);
    ASSERT_EQ(CCommonFunc::inetNtop(KV_FAMILY_IPV6, bytes, sizeof(text), text), 0);
    EXPECT_STREQ(text, "fe80::1");
    char small[5];
    ASSERT_EQ(CCommonFunc::inetNtop(KV_FAMILY_IPV6, bytes, sizeof(small), small), 0);
    EXPECT_STREQ(small, "fe80");
    EXPECT_EQ(CCommonFunc::inetPton(KV_FAMILY_IPV4, nullptr, bytes), 0);
    EXPECT_EQ(CCommonFunc::inetPton(7, "10.1.2.3", bytes), -1);
    EXPECT_EQ(CCommonFunc::inetPton(KV_FAMILY_IPV4, "10.1.2", bytes), -1);
    EXPECT_EQ(CCommonFunc::inetNtop(7, bytes, sizeof(text), text), -1);
    EXPECT_EQ(CCommonFunc::inetNtop(KV_FAMILY_IPV4, nullptr, sizeof(text), text), -1);
}

TEST(Addresses, HostByDomainAndLocalIp)
{
    std::string address;
    EXPECT_EQ(CCommonFunc::getHostByDomain("127.0.0.1", address), 0u);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(CCommonFunc::getHostByDomain("no-such-host.invalid", address), 200u);
    Listener listener;
    std::string local;
    ASSERT_EQ(CCommonFunc::GetLocalIP("127.0.0.1", listener.port, local), 0u);
    EXPECT_EQ(local, "127.0.0.1");
}

TEST(Urls, ReplaceHostStreamNameAndOvraPath)
{
    EXPECT_EQ(CCommonFunc::replaceUrlHost("rtsp://10.0.0.5:8554/media/video1", "fe80::1", 1, 554),
              "rtsp://[fe80::1]:554/media/video1");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("rtsp://10.0.0.5/media", "10.1.1.1", 0, 10554),
              "rtsp://10.1.1.1:10554/media");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("rtsp://10.0.0.5/media", "10.1.1.1", 0, 0), "rtsp://10.0.0.5/media");
    // An address without a path moves as any other; a query or a fragment
    // ends the authority too.
    EXPECT_EQ(CCommonFunc::replaceUrlHost("rtsp://10.0.0.5", "10.1.1.1", 0, 554), "rtsp://10.1.1.1:554");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("http://10.0.0.5:81?a=/b", "10.1.1.1", 0, 80), "http://10.1.1.1:80?a=/b");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("http://10.0.0.5#/b", "10.1.1.1", 0, 80), "http://10.1.1.1:80#/b");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("", "10.1.1.1", 0, 554), "");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("rtsps://10.0.0.5:322/media", "10.1.1.1", 0, 10322),
              "rtsps://10.1.1.1:10322/media");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("https://10.0.0.5/onvif/media", "10.1.1.1", 0, 8443),
              "https://10.1.1.1:8443/onvif/media");
    EXPECT_EQ(CCommonFunc::replaceUrlHost("10.0.0.5/media", "10.1.1.1", 0, 554), "10.0.0.5/media");

    std::string name = "unchanged";
    CCommonFunc::getRtmpStreamName("rtmp://h/live/cam_1?txTime=5", name);
    EXPECT_EQ(name, "cam_2");
    name = "unchanged";
    CCommonFunc::getRtmpStreamName("rtmp://h/app/cam_1?txTime=5", name);
    EXPECT_EQ(name, "unchanged");
    CCommonFunc::getRtmpStreamName("rtmp://h/?txTime=5/live/x", name);
    EXPECT_EQ(name, "unchanged");

    char path[260] = "";
    EXPECT_EQ(getOvraPath("http://1.2.3.4:80/OVRA/V1.0/Map/1", path), 1u);
    EXPECT_STREQ(path, "/OVRA/V1.0/Map/1");
    EXPECT_EQ(getOvraPath("http://1.2.3.4/other", path), 0u);
    std::string longUrl = "/OVRA" + std::string(400, 'x');
    EXPECT_EQ(getOvraPath(longUrl.c_str(), path), 1u);
    EXPECT_EQ(strlen(path), 259u);
}

// Which host a URL names, read as every client of it reads it: the login's
// credentials go to that host alone.
TEST(Urls, TheHostACredentialUrlGoesTo)
{
    const struct {
        const char *pszUrl;
        bool bOnDevice;  // the login host is 10.0.0.5
        bool bRtsp;
    } cases[] = {
        {"rtsp://10.0.0.5/live", true, true},
        {"RTSPS://10.0.0.5:8554/live", true, true},  // another port of the device keeps them
        {"rtsp://user:pw@10.0.0.5/live", true, true},
        {"rtsp://10.0.0.6/live", false, true},
        {"rtsp://10.0.0.5@10.0.0.6/live", false, true},   // the last "@" ends the user info
        {"rtsp://10.0.0.6#@10.0.0.5/live", false, true},  // a fragment ends the authority
        {"rtsp://10.0.0.6?@10.0.0.5/", false, true},
        {"rtsp://10.0.0.5.evil/live", false, true},
        {"http://10.0.0.5/live", true, false},
        {"file:///10.0.0.5/private.ts", false, false},
        {"pipe:0", false, false},
        {"gopher://10.0.0.5:6379/9/FLUSHALL", true, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszUrl);
        EXPECT_EQ(urlOnHost(c.pszUrl, "10.0.0.5"), c.bOnDevice);
        EXPECT_EQ(isRtspUrl(c.pszUrl), c.bRtsp);
    }
    EXPECT_TRUE(urlOnHost("rtsp://[FE80::1]:554/a", "fe80::1"));
    EXPECT_TRUE(urlOnHost("rtsp://[fe80::1]/a", "[fe80::1]"));
    EXPECT_FALSE(urlOnHost("rtsp://[fe80::1/a", "fe80::1"));
}

TEST(Urls, AnAnnouncedServiceIsReachedAtTheLogin)
{
    const struct {
        const char *pszAnnounced;
        const char *pszAtLogin;  // the login is 10.1.1.1:8080; empty: refused
    } cases[] = {
        {"http://10.0.0.5:81/onvif/media", "http://10.1.1.1:8080/onvif/media"},
        {"HTTP://[fe80::5]/onvif/ptz?x=1", "http://10.1.1.1:8080/onvif/ptz?x=1"},
        {"https://10.0.0.5/onvif/events", "https://10.1.1.1:8080/onvif/events"},
        {"http://127.0.0.2:9000", "http://10.1.1.1:8080/"},  // no path
        {"http://127.0.0.2:9000?a=b", "http://10.1.1.1:8080/?a=b"},
        {"http://10.0.0.5:81/a:9/b", "http://10.1.1.1:8080/a:9/b"},
        // What gSOAP or libcurl may read as another host, or no address of a device service.
        {"http://10.1.1.1:8080/x@127.0.0.2:9000/", ""},
        {"http://admin@10.1.1.1:8080/onvif/media", ""},
        {"http://10.1.1.1:8080\\@127.0.0.2/", ""},
        {"http://10.0.0.5/a b", ""},
        {"http://10.0.0.5/a\r\nHost: x", ""},
        {"http://10.0.0.5/\xC3\xA9", ""},
        {"127.0.0.2:9000/onvif/media", ""},
        {"/onvif/media", ""},
        {"rtsp://10.0.0.5/live", ""},
        {"soap.udp://10.0.0.5:3702/", ""},
        {"http:///onvif/media", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszAnnounced);
        EXPECT_EQ(urlAtLogin(c.pszAnnounced, "10.1.1.1", false, 8080), c.pszAtLogin);
    }
    EXPECT_EQ(urlAtLogin("http://10.0.0.5/m", "fd00::7", true, 80), "http://[fd00::7]:80/m");
    // Without a login port nothing is reached at the login.
    EXPECT_EQ(urlAtLogin("http://10.0.0.5/m", "10.1.1.1", false, 0), "");
    EXPECT_EQ(urlAtLogin("http://10.0.0.5/m", "10.1.1.1", false, 65536), "");
}

TEST(Urls, UserInfoPutInAndTakenOut)
{
    // A password with "@", ":" and "/" stays inside the user info; user info
    // of the URL's own is replaced.
    EXPECT_EQ(urlWithUserInfo("RTSP://other:x@10.0.0.5/media", "ad:min", "p@ss:w/rd%").str(),
              "rtsp://ad%3Amin:p%40ss%3Aw%2Frd%25@10.0.0.5/media");
    EXPECT_EQ(urlWithUserInfo("pipe:0", "admin", "pw").str(), "pipe:0");
    std::string strUser;
    SecretText strPassword;
    EXPECT_EQ(urlWithoutUserInfo("rtsp://ad%3Amin:p%40ss%3Aw%2Frd%25@10.0.0.5:554/m?a=b", strUser, strPassword),
              "rtsp://10.0.0.5:554/m?a=b");
    EXPECT_EQ(strUser, "ad:min");
    EXPECT_EQ(strPassword, "p@ss:w/rd%");
    EXPECT_EQ(urlWithoutUserInfo("rtsp://viewer@10.0.0.5/m", strUser, strPassword), "rtsp://10.0.0.5/m");
    EXPECT_EQ(strUser, "viewer");
    EXPECT_TRUE(strPassword.empty());
    EXPECT_EQ(urlWithoutUserInfo("rtsp://10.0.0.5/a@b", strUser, strPassword), "rtsp://10.0.0.5/a@b");
    EXPECT_TRUE(strUser.empty());
}

TEST(Directories, CreatesMissingLevelsWithSlashes)
{
    std::string base = tempDir();
    std::string file = base + "/a/b/c/picture.jpg";
    EXPECT_EQ(CCommonFunc::CreateDirectoryW(file.c_str()), 0u);
    struct stat info {};
    ASSERT_EQ(stat((base + "/a/b/c").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // An existing directory counts as created.
    EXPECT_EQ(CCommonFunc::CreateDirectoryW(file.c_str()), 0u);
    EXPECT_EQ(CCommonFunc::CreateDirectoryW((base + "/d/").c_str()), 0u);
    EXPECT_EQ(stat((base + "/d").c_str(), &info), 0);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::CreateDirectoryW("no-separator")), -1);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::CreateDirectoryW(nullptr)), -1);
    // A regular file in the way fails instead of being climbed over.
    std::string blocker = base + "/file";
    FILE *f = fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::CreateDirectoryW((blocker + "/x/y.jpg").c_str())), -1);
    std::string cmd = "rm -rf " + base;
    ASSERT_EQ(system(cmd.c_str()), 0);
}

TEST(Clock, RunTimeAndTime64)
{
    uint64_t ms = 0;
    EXPECT_EQ(CCommonFunc::GetRunTime(&ms), 0u);
    EXPECT_GT(ms, 0u);
    // The current time in seconds, both returned and written.
    int64_t out = 0;
    int64_t before = static_cast<int64_t>(time(nullptr));
    int64_t ret = getTime64(&out);
    int64_t after = static_cast<int64_t>(time(nullptr));
    EXPECT_EQ(ret, out);
    EXPECT_GE(out, before);
    EXPECT_LE(out, after);
}

TEST(PassiveDecode, TcpSendsInterleavedFramesAndUdpOneDatagram)
{
    Listener listener;
    int sock = -1;
    ASSERT_EQ(CCommonFunc::connectTcp("127.0.0.1", listener.port, 0, &sock), 0u);
    int peer = accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    std::string data(32000, 'z');
    data[0] = 'a';
    data[31999] = 'b';
    ASSERT_EQ(CCommonFunc::sendDate(sock, "127.0.0.1", listener.port, 0, static_cast<int32_t>(data.size()),
                                    data.data()),
              0u);
    CCommonFunc::closeSocket(sock);
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(peer, buffer, sizeof(buffer), 0)) > 0) {
        got.append(buffer, static_cast<size_t>(n));
    }
    close(peer);
    ASSERT_EQ(got.size(), 2u * (4 + 16000));
    for (size_t frame : {size_t{0}, size_t{16004}}) {
        EXPECT_EQ(static_cast<uint8_t>(got[frame]), 0x24);
        EXPECT_EQ(got[frame + 1], 0);
        EXPECT_EQ((static_cast<uint8_t>(got[frame + 2]) << 8) | static_cast<uint8_t>(got[frame + 3]), 16000);
    }
    EXPECT_EQ(got[4], 'a');
    EXPECT_EQ(got.back(), 'b');

    int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    socklen_t length = sizeof(addr);
    getsockname(receiver, reinterpret_cast<sockaddr *>(&addr), &length);
    int udp = -1;
    ASSERT_EQ(CCommonFunc::connectTcp("127.0.0.1", 0, 1, &udp), 0u);
    ASSERT_EQ(CCommonFunc::sendDate(udp, "127.0.0.1", ntohs(addr.sin_port), 1, 5, "hello"), 0u);
    EXPECT_EQ(recv(receiver, buffer, sizeof(buffer), 0), 5);
    CCommonFunc::closeSocket(udp);
    close(receiver);
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::sendDate(-1, "127.0.0.1", 1, 0, -5, "x")), -1);
}

// A send's bound runs from the last byte the peer took: a peer that keeps
// taking data sets the pace, however long the send takes in all.
TEST(PassiveDecode, ASendWaitsWhileThePeerTakesData)
{
    // Small buffers at both ends: the peer's reads pace the send.
    const int iSmall = 4096;
    Listener listener;
    setsockopt(listener.fd, SOL_SOCKET, SO_RCVBUF, &iSmall, sizeof(iSmall));
    const SocketWait wait{1000, nullptr};
    int sock = -1;
    ASSERT_EQ(CCommonFunc::connectTcp("127.0.0.1", listener.port, 0, &sock, wait), 0u);
    setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &iSmall, sizeof(iSmall));
    const int peer = accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // 4 KiB every 10 ms: never near the second of the bound between reads,
    // and over two seconds for the whole megabyte.
    size_t total = 0;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = recv(peer, buffer, sizeof(buffer), 0)) > 0) {
            total += static_cast<size_t>(n);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const std::string data(1 << 20, 'r');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CCommonFunc::sendDate(sock, "127.0.0.1", listener.port, 0, static_cast<int32_t>(data.size()),
                                    data.data(), wait),
              0u);
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "longer than the bound in all";
    CCommonFunc::closeSocket(sock);
    reader.join();
    close(peer);
    EXPECT_EQ(total, data.size() + 4 * ((data.size() + 15999) / 16000));
}

TEST(PassiveDecode, RefusedTcpConnectionFails)
{
    uint16_t port;
    {
        Listener closed;
        port = closed.port;
    }
    int sock = -1;
    EXPECT_EQ(static_cast<int32_t>(CCommonFunc::connectTcp("127.0.0.1", port, 0, &sock)), -1);
    if (sock >= 0) {
        CCommonFunc::closeSocket(sock);
    }
}
