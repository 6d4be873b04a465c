// What a hostile device's pushes and streams cost the library. The devices
// run in this process on 127.0.0.1; each client runs in a process of its own
// (this program again, with --client) under a 3 GiB address-space cap and
// calls the library's exports only. Three parts, each with its goal; the program
// exits non-zero when one is missed.
//
// 1. 12,000 pushes of 3.5 KB down the kept connection of a device that
//    reports a NAT address, each listing 1,024 related objects, while the
//    application's alarm callback is busy (it never returns), in the V2 and
//    the V30 form: the client lives and grows by less than 512 MiB. The same
//    pushes without objects are shown beside them.
// 2. One push announcing a body of 9,900,000 bytes, the body "HTTP/1.1 0 "
//    over and over, written 4 KiB every 10 ms: less than 5 s of CPU.
// 3. 10 s of AAC at 50 packets a second, each packet 65,528 access units of
//    0 bytes (sizelength=1, indexlength=0), to a voice input session and to
//    a live view over TCP: less than 2 s of CPU each.
//
// A last push, a resource change on the same connection, tells the client
// that everything before it was read.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/media_peers.h"
#include "bench/process_figures.h"
#include "demo_device.h"
#include "devsim.h"
#include "request/ovra_device.h"

extern char **environ;

namespace {

using bench::Clock;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";
constexpr const char *kNatAddress = "198.51.100.20";  // not ours: the device pushes down a kept connection
constexpr const char *kAlarmPath = "/OVRA/V1.0/System/Event/Notification/Alarm";
constexpr uint64_t kAddressSpaceCap = 3ull << 30;

constexpr uint32_t kPushes = 12000;
constexpr uint32_t kRelatedObjects = 1024;
constexpr double kPushGrowthMiB = 512;
// What the client is given to read what was pushed before the sentinel.
constexpr int kSentinelSeconds = 120;

constexpr size_t kTrickleBody = 9900000;
constexpr size_t kTrickleChunk = 4096;
constexpr int kTrickleEveryMs = 10;
constexpr double kTrickleCpuSeconds = 5;

constexpr int kAacPacketsPerSecond = 50;
constexpr int kAacSeconds = 10;
constexpr uint32_t kAacHeaderBits = 65528;  // one bit per unit
constexpr double kAacCpuSeconds = 2;

// ---- the client -------------------------------------------------------------------------------------------------

std::mutex g_mutex;
std::condition_variable g_cv;
bool g_bSentinel = false;

void KORVAL_STDCALL onResChange(LPVOID, LPVOID, LPVOID)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_bSentinel = true;
    g_cv.notify_all();
}

// The application's callback, busy for good from its first alarm on.
void busy()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}
void KORVAL_STDCALL onBusyV2(LPVOID, OvraAlarmInfo, LPVOID)
{
    busy();
}
void KORVAL_STDCALL onBusyV30(LPVOID, AlarmInfoV30 *, LPVOID, UINT32, LPVOID)
{
    busy();
}
void KORVAL_STDCALL onAlarmV2(LPVOID, OvraAlarmInfo, LPVOID) {}

bool waitForSentinel()
{
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_cv.wait_for(lock, std::chrono::minutes(15), [] { return g_bSentinel; });
}

// --client <part> <form> <device port> [<stream URL>]: prints "ready" once
// set up and "done" at the end (the sentinel, or "end" on stdin), then
// waits to be ended (a callback is busy for good: no clean-up).
int client(int argc, char **argv)
{
    if (argc < 5) {
        return 2;
    }
    const std::string strPart = argv[2];
    const std::string strForm = argv[3];
    const uint16_t usPort = static_cast<uint16_t>(std::atoi(argv[4]));
    rlimit stCap{kAddressSpaceCap, kAddressSpaceCap};
    setrlimit(RLIMIT_AS, &stCap);
    if (!KORVAL_Init() || !KORVAL_SetConnectTime(3600, 3)) {
        return 3;
    }
    LPVOID lpUserID = bench::login(usPort, kUser, kPassword, 101);
    if (lpUserID == nullptr) {
        return 3;
    }
    bool bSet = true;
    if (strPart == "pushes" || strPart == "trickle") {
        bSet = KORVAL_SetResChangeEventCallBack(lpUserID, onResChange, nullptr);
        SubscribeInfo stSubscribe{0, nullptr};
        if (strPart == "trickle") {
            bSet = bSet && KORVAL_SetAlarmCallBackV2(lpUserID, onAlarmV2, &stSubscribe, nullptr);
        } else if (strForm == "V2") {
            bSet = bSet && KORVAL_SetAlarmCallBackV2(lpUserID, onBusyV2, &stSubscribe, nullptr);
        } else {
            bSet = bSet && KORVAL_SetAlarmCallBack_V30(lpUserID, onBusyV30, nullptr);
        }
    } else if (strForm == "voice") {
        InputVoiceSrvInfo stInfo = {1, 1};
        bSet = argc > 5 && KORVAL_StartInputVoiceSrv_V30(lpUserID, argv[5], &stInfo) != nullptr;
    } else {
        PreviewInfo stPreview{};
        stPreview.dwChannelID = 1;
        stPreview.dwLinkMode = 1;  // TCP
        bSet = KORVAL_RealPlay(lpUserID, &stPreview, nullptr, nullptr) != nullptr;
    }
    if (!bSet) {
        fprintf(stderr, "set-up failed: %u\n", KORVAL_GetLastError());
        return 3;
    }
    printf("ready\n");
    fflush(stdout);
    if (strPart == "aac") {
        char szLine[16];
        if (fgets(szLine, sizeof(szLine), stdin) == nullptr) {
            return 4;
        }
    } else if (!waitForSentinel()) {
        return 4;
    }
    printf("done\n");
    fflush(stdout);
    // Held until the figures are read.
    char c = 0;
    (void)!read(0, &c, 1);
    _exit(0);
}

// ---- the devices ------------------------------------------------------------------------------------------------

// A client process, its pipes, and what it costs as the kernel counts it.
class Client {
public:
    explicit Client(const std::vector<std::string> &args)
    {
        int aiIn[2];
        int aiOut[2];
        if (pipe2(aiIn, O_CLOEXEC) != 0 || pipe2(aiOut, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aiIn[0], 0);
        posix_spawn_file_actions_adddup2(&actions, aiOut[1], 1);
        std::vector<std::string> all = {"/proc/self/exe", "--client"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &s : all) {
            argv.push_back(&s[0]);
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(aiIn[0]);
        close(aiOut[1]);
        m_iIn = aiIn[1];
        m_iOut = aiOut[0];
    }
    ~Client()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_iOut);
        close(m_iIn);
    }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Whether the client said the line within the seconds given.
    bool heard(const char *pszLine, int iSeconds)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(iSeconds);
        for (;;) {
            const size_t eol = m_strOut.find('\n');
            if (eol != std::string::npos) {
                const std::string strLine = m_strOut.substr(0, eol);
                m_strOut.erase(0, eol + 1);
                return strLine == pszLine;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd pfd{m_iOut, POLLIN, 0};
            char abBuf[256];
            ssize_t got = 0;
            if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0 ||
                (got = read(m_iOut, abBuf, sizeof(abBuf))) <= 0) {
                return false;
            }
            m_strOut.append(abBuf, static_cast<size_t>(got));
        }
    }
    void say(const char *pszLine) { (void)!write(m_iIn, pszLine, std::strlen(pszLine)); }
    // Resident memory now and at its highest, in MiB.
    double rssMiB() const { return ownKiB("VmRSS:") / 1024.0; }
    double peakMiB() const { return ownKiB("VmHWM:") / 1024.0; }
    // User and system time so far.
    double cpuSeconds() const { return bench::cpuOfProcess(m_pid); }
    // How the client is: running, or how it ended.
    std::string state()
    {
        int iStatus = 0;
        if (m_pid <= 0) {
            return "not started";
        }
        if (waitpid(m_pid, &iStatus, WNOHANG) != m_pid) {
            return "running";
        }
        m_pid = -1;
        if (WIFSIGNALED(iStatus)) {
            return std::string("died of ") + strsignal(WTERMSIG(iStatus));
        }
        return "ended with " + std::to_string(WEXITSTATUS(iStatus));
    }

private:
    double ownKiB(const char *pszField) const
    {
        return static_cast<double>(
            bench_figures::statusKiB(pszField, "/proc/" + std::to_string(m_pid) + "/status", -1));
    }

    pid_t m_pid = -1;
    int m_iIn = -1;
    int m_iOut = -1;
    std::string m_strOut;
};

// A figure of a client, or why there is none.
struct Figure {
    bool bHave = false;
    double dValue = 0;
    std::string strWhy;
};

Figure figure(double dValue)
{
    Figure f;
    f.bHave = true;
    f.dValue = dValue;
    return f;
}

Figure none(const std::string &strWhy)
{
    Figure f;
    f.strWhy = strWhy;
    return f;
}

// A device in long-connection mode and its server.
struct KeptDevice {
    KeptDevice()
    {
        device.setCredentials(kUser, kPassword);
        device.setNatOutAddress(kNatAddress);
        bStarted = server.start();
    }
    // The subscription made over a kept connection, 0 when none.
    uint32_t subscription() const
    {
        for (const devsim::OvraSubscription &sub : device.subscriptions()) {
            if (sub.connection != 0) {
                return sub.id;
            }
        }
        return 0;
    }
    bool sentinel(uint32_t udwSub) const
    {
        return device.pushOn(udwSub, devsim::OvraDevice::pushRequest(
                                         "/OVRA/V1.0/System/Event/Notification/ResChange",
                                         "{\"Reference\":\"bench\",\"Action\":1,\"Num\":1,"
                                         "\"ResInfos\":[{\"ResType\":1,\"ResID\":11}]}"));
    }
    devsim::Server server;
    devsim::OvraDevice device{server};
    bool bStarted = false;
};

std::string alarmPush(uint32_t udwObjects)
{
    std::string strObjects;
    for (uint32_t i = 0; i < udwObjects; ++i) {
        strObjects += i == 0 ? "{}" : ",{}";
    }
    const std::string strBody =
        "{\"Reference\":\"bench\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSubType\":0,"
        "\"AlarmLevel\":1,\"TimeStamp\":1798372800,\"AlarmSeq\":1,\"AlarmSrcType\":1,\"AlarmSrcID\":1,"
        "\"AlarmSrcName\":\"Entrance\",\"IsAlarmSnapExisted\":0,\"DeviceID\":\"DS-NVR-0001\",\"RelatedID\":\"\"},"
        "\"RelatedObjects\":{\"ObjectNum\":" +
        std::to_string(udwObjects) + ",\"ObjectList\":[" + strObjects + "]}}";
    return devsim::OvraDevice::pushRequest(kAlarmPath, strBody);
}

// Part 1, one form: the client's growth from its set-up to the sentinel.
Figure pushes(const char *pszForm, uint32_t udwObjects)
{
    KeptDevice dev;
    Client client({"pushes", pszForm, std::to_string(dev.server.port())});
    const uint32_t udwSub = dev.bStarted && client.heard("ready", 60) ? dev.subscription() : 0;
    if (udwSub == 0) {
        return none("no subscription over a kept connection, the client " + client.state());
    }
    const double dBefore = client.rssMiB();
    const std::string strPush = alarmPush(udwObjects);
    for (uint32_t i = 0; i < kPushes && dev.device.pushOn(udwSub, strPush); ++i) {
    }
    dev.sentinel(udwSub);
    const bool bDone = client.heard("done", kSentinelSeconds);
    const double dGrowth = client.peakMiB() - dBefore;
    if (!bDone) {
        char szWhy[160];
        snprintf(szWhy, sizeof(szWhy), "no sentinel within %d s, grown by %.0f MiB, the client %s", kSentinelSeconds,
                 dGrowth, client.state().c_str());
        return none(szWhy);
    }
    return figure(dGrowth);
}

// Part 2: the client's CPU from the push's first byte to the sentinel, and
// the wall time of that.
Figure trickle(double &dSeconds)
{
    KeptDevice dev;
    Client client({"trickle", "V2", std::to_string(dev.server.port())});
    const uint32_t udwSub = dev.bStarted && client.heard("ready", 60) ? dev.subscription() : 0;
    if (udwSub == 0) {
        return none("no subscription over a kept connection, the client " + client.state());
    }
    std::string strBody;
    strBody.reserve(kTrickleBody);
    while (strBody.size() < kTrickleBody) {
        strBody += "HTTP/1.1 0 ";
    }
    strBody.resize(kTrickleBody);
    const double dCpuBefore = client.cpuSeconds();
    const Clock::time_point start = Clock::now();
    bool bSent = dev.device.pushOn(udwSub, std::string("POST ") + kAlarmPath +
                                               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                               "Content-Length: " +
                                               std::to_string(kTrickleBody) + "\r\n\r\n");
    Clock::time_point next = start;
    for (size_t pos = 0; bSent && pos < strBody.size(); pos += kTrickleChunk) {
        next += std::chrono::milliseconds(kTrickleEveryMs);
        std::this_thread::sleep_until(next);
        bSent = dev.device.pushOn(udwSub, strBody.substr(pos, kTrickleChunk));
    }
    dev.sentinel(udwSub);
    if (!client.heard("done", kSentinelSeconds)) {
        return none("no sentinel, the client " + client.state());
    }
    dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return figure(client.cpuSeconds() - dCpuBefore);
}

// An RTSP server of one AAC stream whose every packet is units of 0 bytes,
// with a back channel for the voice session. The packets start with go().
class AacServer {
public:
    AacServer()
    {
        m_iListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_iUdp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_iListen, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        bind(m_iUdp, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        listen(m_iListen, 8);
        m_accept = std::thread([this] { acceptAll(); });
    }
    ~AacServer()
    {
        m_bStop = true;
        shutdown(m_iListen, SHUT_RDWR);
        m_accept.join();
        for (std::thread &t : m_threads) {
            t.join();
        }
        close(m_iListen);
        close(m_iUdp);
    }
    std::string url() const { return "rtsp://127.0.0.1:" + std::to_string(portOf(m_iListen)) + "/live"; }
    void go()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bGo = true;
        m_cv.notify_all();
    }
    // Once every packet went out (false: the client was gone first).
    bool waitStreamed()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_bStreamed; });
        return m_bAllSent;
    }

private:
    static uint16_t portOf(int iSocket)
    {
        sockaddr_in addr{};
        socklen_t len = sizeof(addr);
        getsockname(iSocket, reinterpret_cast<sockaddr *>(&addr), &len);
        return ntohs(addr.sin_port);
    }
    void acceptAll()
    {
        while (!m_bStop) {
            const int iConn = accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (iConn < 0) {
                return;
            }
            m_threads.emplace_back([this, iConn] { serve(iConn); });
        }
    }
    static std::string header(const std::string &strHead, const char *pszName)
    {
        const size_t at = strHead.find(std::string("\r\n") + pszName + ":");
        if (at == std::string::npos) {
            return std::string();
        }
        const size_t from = strHead.find_first_not_of(' ', at + 3 + std::strlen(pszName));
        return strHead.substr(from, strHead.find("\r\n", from) - from);
    }
    std::string answer(const std::string &strHead)
    {
        const std::string strMethod = strHead.substr(0, strHead.find(' '));
        std::string strOut = "RTSP/1.0 200 OK\r\nCSeq: " + header(strHead, "CSeq") + "\r\n";
        std::string strBody;
        if (strMethod == "OPTIONS") {
            strOut += "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN, GET_PARAMETER\r\n";
        } else if (strMethod == "DESCRIBE") {
            strBody = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=aac\r\nt=0 0\r\na=control:*\r\n";
            if (!header(strHead, "Require").empty()) {
                strBody += "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendonly\r\na=control:back\r\n";
            } else {
                strBody += "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 MPEG4-GENERIC/16000/1\r\n"
                           "a=fmtp:97 streamtype=5;mode=AAC-hbr;config=1408;sizelength=1;indexlength=0;"
                           "indexdeltalength=0\r\na=control:trackID=1\r\n";
            }
            strOut += "Content-Base: " + url() + "/\r\nContent-Type: application/sdp\r\n";
        } else if (strMethod == "SETUP") {
            const std::string strTransport = header(strHead, "Transport");
            const size_t at = strTransport.find("client_port=");
            if (at == std::string::npos) {
                strOut += "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n";
            } else {
                const uint16_t usPort = portOf(m_iUdp);
                strOut += "Transport: RTP/AVP;unicast;" + strTransport.substr(at, strTransport.find(';', at) - at) +
                          ";server_port=" + std::to_string(usPort) + "-" + std::to_string(usPort + 1) + "\r\n";
            }
            strOut += "Session: 5150;timeout=60\r\n";
        } else if (strMethod == "PLAY") {
            strOut += "Session: 5150\r\nRange: npt=0.000-\r\n";
        } else {
            strOut += "Session: 5150\r\n";
        }
        return strOut + "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n" + strBody;
    }
    void serve(int iConn)
    {
        std::mutex sendLock;
        std::thread stream;
        std::string strIn;
        char abBuf[65536];
        bool bInterleaved = false;
        while (!m_bStop) {
            pollfd pfd{iConn, POLLIN, 0};
            if (poll(&pfd, 1, 200) == 0) {
                continue;
            }
            const ssize_t got = recv(iConn, abBuf, sizeof(abBuf), 0);
            if (got <= 0) {
                break;
            }
            strIn.append(abBuf, static_cast<size_t>(got));
            for (;;) {
                if (!strIn.empty() && strIn[0] == '$') {  // the client's RTCP
                    if (strIn.size() < 4) {
                        break;
                    }
                    const size_t len = 4 + ((static_cast<uint8_t>(strIn[2]) << 8) | static_cast<uint8_t>(strIn[3]));
                    if (strIn.size() < len) {
                        break;
                    }
                    strIn.erase(0, len);
                    continue;
                }
                const size_t end = strIn.find("\r\n\r\n");
                if (end == std::string::npos) {
                    break;
                }
                const std::string strHead = "\r\n" + strIn.substr(0, end + 2);
                const size_t body = static_cast<size_t>(std::atol(header(strHead, "Content-Length").c_str()));
                if (strIn.size() < end + 4 + body) {
                    break;
                }
                strIn.erase(0, end + 4 + body);
                const std::string strRequest = strHead.substr(2);
                bInterleaved = bInterleaved || header(strHead, "Transport").find("interleaved") != std::string::npos;
                const std::string strOut = answer(strRequest);
                {
                    std::lock_guard<std::mutex> lock(sendLock);
                    send(iConn, strOut.data(), strOut.size(), MSG_NOSIGNAL);
                }
                if (strRequest.compare(0, 5, "PLAY ") == 0 && bInterleaved && !stream.joinable()) {
                    stream = std::thread([this, iConn, &sendLock] { streamTo(iConn, sendLock); });
                }
            }
        }
        shutdown(iConn, SHUT_RDWR);
        if (stream.joinable()) {
            stream.join();
        }
        close(iConn);
    }
    void streamTo(int iConn, std::mutex &sendLock)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_bGo || m_bStop; });
        }
        const size_t payload = 2 + kAacHeaderBits / 8;
        std::string strPacket(4 + 12 + payload, '\0');
        strPacket[0] = '$';
        strPacket[2] = static_cast<char>((12 + payload) >> 8);
        strPacket[3] = static_cast<char>((12 + payload) & 0xFF);
        strPacket[4] = '\x80';
        strPacket[5] = static_cast<char>(0x80 | 97);
        strPacket[12] = '\x12';
        strPacket[16] = static_cast<char>(kAacHeaderBits >> 8);
        strPacket[17] = static_cast<char>(kAacHeaderBits & 0xFF);
        bool bSent = true;
        Clock::time_point next = Clock::now();
        for (uint32_t i = 0; bSent && !m_bStop && i < kAacPacketsPerSecond * kAacSeconds; ++i) {
            strPacket[6] = static_cast<char>(i >> 8);
            strPacket[7] = static_cast<char>(i & 0xFF);
            const uint32_t udwTs = i * 1024;
            for (int b = 0; b < 4; ++b) {
                strPacket[8 + b] = static_cast<char>(udwTs >> (24 - 8 * b));
            }
            {
                std::lock_guard<std::mutex> lock(sendLock);
                bSent = send(iConn, strPacket.data(), strPacket.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(strPacket.size());
            }
            next += std::chrono::milliseconds(1000 / kAacPacketsPerSecond);
            std::this_thread::sleep_until(next);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStreamed = true;
        m_bAllSent = bSent;
        m_cv.notify_all();
    }

    int m_iListen = -1;
    int m_iUdp = -1;
    std::atomic<bool> m_bStop{false};
    std::thread m_accept;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bGo = false;
    bool m_bStreamed = false;
    bool m_bAllSent = false;
};

// Part 3, one session kind: the client's CPU over the stream.
Figure aac(const char *pszKind)
{
    AacServer rtsp;
    devsim::Server server;
    devsim::OvraDevice device(server);
    device.setCredentials(kUser, kPassword);
    devsim::installStreamUrl(device, rtsp.url());
    if (!server.start()) {
        return none("the device did not start");
    }
    Client client({"aac", pszKind, std::to_string(server.port()), rtsp.url()});
    if (!client.heard("ready", 60)) {
        return none("no session, the client " + client.state());
    }
    const double dCpuBefore = client.cpuSeconds();
    rtsp.go();
    const bool bAll = rtsp.waitStreamed();
    const double dCpu = client.cpuSeconds() - dCpuBefore;
    client.say("end\n");
    if (!bAll || !client.heard("done", 60)) {
        return none("the client left the stream, the client " + client.state());
    }
    return figure(dCpu);
}

// One line; false when a goal was missed.
bool report(const std::string &strWhat, const Figure &f, const char *pszUnit, double dGoal)
{
    if (!f.bHave) {
        printf("%-40s %s  MISSED\n", strWhat.c_str(), f.strWhy.c_str());
        return false;
    }
    if (dGoal <= 0) {
        printf("%-40s %8.2f %s\n", strWhat.c_str(), f.dValue, pszUnit);
        return true;
    }
    const bool bMet = f.dValue < dGoal;
    printf("%-40s %8.2f %s  (goal < %.0f %s)  %s\n", strWhat.c_str(), f.dValue, pszUnit, dGoal, pszUnit,
           bMet ? "met" : "MISSED");
    return bMet;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--client") == 0) {
        return client(argc, argv);
    }
    signal(SIGPIPE, SIG_IGN);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    bool bMet = true;
    printf("1. %u pushes of %u related objects each, the callback busy: the client's growth\n", kPushes,
           kRelatedObjects);
    for (const char *pszForm : {"V2", "V30"}) {
        bMet = report(std::string("   ") + pszForm, pushes(pszForm, kRelatedObjects), "MiB", kPushGrowthMiB) && bMet;
        report(std::string("   ") + pszForm + " without objects", pushes(pszForm, 0), "MiB", 0);
    }
    printf("2. a push of %zu bytes written %zu bytes every %d ms: the client's CPU\n", kTrickleBody, kTrickleChunk,
           kTrickleEveryMs);
    double dSeconds = 0;
    bMet = report("   over the push", trickle(dSeconds), "s", kTrickleCpuSeconds) && bMet;
    printf("   (the push took %.1f s)\n", dSeconds);
    printf("3. %d s of AAC, %d packets a second of %u empty units each: the client's CPU\n", kAacSeconds,
           kAacPacketsPerSecond, kAacHeaderBits);
    for (const char *pszKind : {"voice", "live"}) {
        bMet = report(std::string("   ") + pszKind, aac(pszKind), "s", kAacCpuSeconds) && bMet;
    }
    return bMet ? 0 : 1;
}
