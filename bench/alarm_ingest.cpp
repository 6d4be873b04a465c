// Pushed alarms through the Ovra alarm server into a counting callback, as
// devices push: one connection per post, the alarm server answering nothing
// and closing. Three parts, each with its goal; the program exits non-zero
// when one is missed.
//
// 1. Large alarms: 30 alarms of 3 MB with 100,000 related objects each, one
//    after the other. The process may grow by 64 MiB at most.
// 2. Throughput at 1, 8 and 64 senders, next to nginx (Debian's nginx-light,
//    2 workers, a "return 200" location) taking the same posts from the
//    same client on another port of 127.0.0.1, each server three times in
//    turn and the best run of each compared. At 8 and 64 senders the alarm
//    server takes at least as many posts a second as nginx. Every post must
//    get its answer (nothing from the alarm server, a 200 from nginx) and
//    every alarm must reach the callback once.
// 3. Slow senders: 200 connections from a logged-in device that send one
//    byte of a request and then nothing. An alarm of another device reaches
//    its callback within 1 s meanwhile, and the slow connections are closed
//    at their deadline (5 s).
#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/net/TCPSocket.h"
#include "src/event/alarmServer_OVRA.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";
constexpr const char *kOther = "127.0.0.2";  // the second device's address
constexpr uint32_t kLargeAlarms = 30;
constexpr uint32_t kRelatedObjects = 100000;
constexpr double kLargeGrowthMiB = 64;
constexpr uint32_t kSlowSenders = 200;
constexpr double kOtherAlarmSeconds = 1.0;
constexpr double kDeadlineSeconds = ns_Velkit::CAlarmServerThreadOVRA_Old::kRequestTimeoutMs / 1000.0;
constexpr double kDeadlineSlackSeconds = 1.0;
constexpr int kRunsPerRound = 3;

std::atomic<uint32_t> g_udwDelivered{0};
std::atomic<uint32_t> g_udwLargeDelivered{0};
std::atomic<uint32_t> g_udwOtherDelivered{0};
std::atomic<void *> g_lpOther{nullptr};
std::atomic<int64_t> g_ddwOtherAtNs{0};

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void KORVAL_STDCALL onAlarm(LPVOID lpUserID, OvraAlarmInfo *pInfo, LPVOID)
{
    if (lpUserID == g_lpOther.load()) {
        g_ddwOtherAtNs = nowNs();
        ++g_udwOtherDelivered;
        return;
    }
    if (pInfo != nullptr && pInfo->udwObjectNum > 0) {
        ++g_udwLargeDelivered;
    }
    ++g_udwDelivered;
}

// Waits until the count reaches n or the time is up: true when it did.
bool waitCount(const std::atomic<uint32_t> &count, uint32_t n, double dSeconds)
{
    auto deadline = Clock::now() + std::chrono::duration<double>(dSeconds);
    while (count.load() < n && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return count.load() >= n;
}

double rssMiB()
{
    std::ifstream statm("/proc/self/statm");
    long lSize = 0;
    long lResident = 0;
    statm >> lSize >> lResident;
    return static_cast<double>(lResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Posts {
    double dPerSecond = 0;
    uint32_t udwFailed = 0;  // no connection, or not the answer it should get
};

// udwPosts posts spread over udwSenders client threads, one connection each.
Posts postAll(uint16_t port, const std::string &body, uint32_t udwSenders, uint32_t udwPosts, bool bExpect200)
{
    std::atomic<uint32_t> failed{0};
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (uint32_t t = 0; t < udwSenders; ++t) {
        clients.emplace_back([&, t] {
            for (uint32_t i = t; i < udwPosts; i += udwSenders) {
                std::string reply;
                bool bOk = devsim::postEvent("127.0.0.1", port, devsim::OvraDevice::kAlarmPath, body, &reply, 10000);
                bool bAnswer = bExpect200 ? reply.compare(0, 12, "HTTP/1.1 200") == 0 : reply.empty();
                if (!bOk || !bAnswer) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread &client : clients) {
        client.join();
    }
    Posts stPosts;
    stPosts.dPerSecond = udwPosts / std::chrono::duration<double>(Clock::now() - start).count();
    stPosts.udwFailed = failed;
    return stPosts;
}

uint16_t freePort()
{
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    uint16_t port = 0;
    if (::bind(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(sock, reinterpret_cast<struct sockaddr *>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(sock);
    return port;
}

// nginx on 127.0.0.1 answering every request with 200, started and ended
// by the bench.
struct Nginx {
    pid_t pid = -1;
    uint16_t port = 0;
    std::string dir;

    bool start()
    {
        const char *apszPaths[] = {"/usr/sbin/nginx", "/usr/bin/nginx"};
        std::string binary;
        for (const char *p : apszPaths) {
            if (access(p, X_OK) == 0) {
                binary = p;
            }
        }
        if (binary.empty()) {
            return false;
        }
        char szDir[] = "/tmp/korval-bench-nginx-XXXXXX";
        if (mkdtemp(szDir) == nullptr) {
            return false;
        }
        dir = szDir;
        port = freePort();
        std::ofstream conf(dir + "/nginx.conf");
        conf << "worker_processes 2;\ndaemon off;\nmaster_process on;\npid " << dir << "/nginx.pid;\n"
             << "error_log " << dir << "/error.log;\nevents { worker_connections 1024; }\n"
             << "http {\n  access_log off;\n  client_body_temp_path " << dir << ";\n  proxy_temp_path " << dir
             << ";\n  fastcgi_temp_path " << dir << ";\n  uwsgi_temp_path " << dir << ";\n  scgi_temp_path " << dir
             << ";\n  server {\n    listen 127.0.0.1:" << port << " backlog=100;\n    location / { return 200; }\n"
             << "  }\n}\n";
        conf.close();
        pid = fork();
        if (pid == 0) {
            execl(binary.c_str(), binary.c_str(), "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            std::string reply;
            if (devsim::sendRaw("127.0.0.1", port, "GET / HTTP/1.0\r\n\r\n", &reply, 1000) && !reply.empty()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~Nginx()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!dir.empty()) {
            std::string cleanup = "rm -rf '" + dir + "'";
            (void)std::system(cleanup.c_str());
        }
    }
};

LPVOID login(devsim::Server &sim)
{
    DeviceLoginRecord stRecord{};
    std::strncpy(stRecord.szDevIP, sim.address().c_str(), sizeof(stRecord.szDevIP) - 1);
    stRecord.udwDevPort = sim.port();
    std::strcpy(stRecord.szUserName, kUser);
    std::strcpy(stRecord.szPassword, kPassword);
    stRecord.udwProtocol = 1;
    stRecord.udwDevType = 101;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    if (lpUserID == nullptr || !KORVAL_SetAlarmCallBackEx(lpUserID, onAlarm, nullptr)) {
        fprintf(stderr, "login or subscription of %s failed, last error %u\n", sim.address().c_str(),
                KORVAL_GetLastError());
        return nullptr;
    }
    return lpUserID;
}

std::string largeAlarm()
{
    std::string body = "{\"Reference\":\"devsim-subscription-101\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\","
                       "\"TimeStamp\":1798372800,\"AlarmSrcType\":1,\"AlarmSrcID\":1},\"RelatedObjects\":{"
                       "\"ObjectNum\":" +
                       std::to_string(kRelatedObjects) + ",\"ObjectList\":[";
    for (uint32_t i = 0; i < kRelatedObjects; ++i) {
        body += (i == 0 ? "" : ",") + std::string("{\"ObjectType\":1,\"ObjectID\":") + std::to_string(100000 + i) + "}";
    }
    return body + "]}}";
}

// Part 1: true when the goal is met.
bool largeAlarms(uint16_t port)
{
    const std::string body = largeAlarm();
    const uint32_t udwBefore = g_udwDelivered.load();
    // One ordinary alarm first, so that what starts is counted from a
    // server that has taken an alarm.
    (void)devsim::postEvent("127.0.0.1", port, devsim::OvraDevice::kAlarmPath, devsim::OvraDevice::sampleAlarm());
    (void)waitCount(g_udwDelivered, udwBefore + 1, 30);
    const double dStart = rssMiB();
    double dPeak = dStart;
    uint32_t udwFailed = 0;
    for (uint32_t i = 0; i < kLargeAlarms; ++i) {
        std::string reply;
        if (!devsim::postEvent("127.0.0.1", port, devsim::OvraDevice::kAlarmPath, body, &reply, 30000) ||
            !reply.empty()) {
            ++udwFailed;
        }
        (void)waitCount(g_udwLargeDelivered, i + 1, 30);
        dPeak = std::max(dPeak, rssMiB());
    }
    const double dEnd = rssMiB();
    printf("large alarms: %u of %.1f MB with %u related objects, %u delivered, %u failed; resident %.1f MiB before, "
           "%.1f after (+%.1f, highest +%.1f; goal +%.0f at most)\n",
           kLargeAlarms, body.size() / 1e6, kRelatedObjects, g_udwLargeDelivered.load(), udwFailed, dStart, dEnd,
           dEnd - dStart, dPeak - dStart, kLargeGrowthMiB);
    return udwFailed == 0 && g_udwLargeDelivered.load() == kLargeAlarms && dEnd - dStart <= kLargeGrowthMiB;
}

// Part 2: true when the goals are met.
bool throughput(uint16_t port)
{
    const std::string body = devsim::OvraDevice::sampleAlarm();
    Nginx nginx;
    if (!nginx.start()) {
        printf("nginx did not start (is nginx-light installed?): no comparison\n");
        return false;
    }
    struct Round {
        uint32_t udwSenders;
        uint32_t udwPosts;
        bool bGoal;  // at least nginx's rate
    };
    const Round kRounds[] = {{1, 5000, false}, {8, 20000, true}, {64, 20000, true}};
    bool bMet = true;
    for (const Round &round : kRounds) {
        // Each server three times, in turn, and the best run of each counts:
        // what else runs on the machine moves the figures of a single run.
        Posts sdk;
        Posts ref;
        uint32_t udwFailed = 0;
        uint32_t udwRefFailed = 0;
        uint32_t udwLost = 0;
        const uint32_t udwRoundStart = g_udwDelivered.load();
        for (int iRun = 0; iRun < kRunsPerRound; ++iRun) {
            const uint32_t udwBefore = g_udwDelivered.load();
            Posts one = postAll(port, body, round.udwSenders, round.udwPosts, false);
            (void)waitCount(g_udwDelivered, udwBefore + round.udwPosts, 60);
            udwLost += udwBefore + round.udwPosts - std::min(g_udwDelivered.load(), udwBefore + round.udwPosts);
            udwFailed += one.udwFailed;
            sdk.dPerSecond = std::max(sdk.dPerSecond, one.dPerSecond);
            Posts oneRef = postAll(nginx.port, body, round.udwSenders, round.udwPosts, true);
            udwRefFailed += oneRef.udwFailed;
            ref.dPerSecond = std::max(ref.dPerSecond, oneRef.dPerSecond);
        }
        // One alarm, one callback: more callbacks than posts is a fault too
        // (the last nginx run gave late ones the time to come).
        const uint32_t udwPosted = kRunsPerRound * round.udwPosts;
        const uint32_t udwRoundDelivered = g_udwDelivered.load() - udwRoundStart;
        const uint32_t udwSurplus = udwRoundDelivered > udwPosted ? udwRoundDelivered - udwPosted : 0;
        const double dRatio = sdk.dPerSecond / ref.dPerSecond;
        const bool bOk = udwLost == 0 && udwSurplus == 0 && udwFailed == 0 && udwRefFailed == 0 &&
                         (!round.bGoal || dRatio >= 1.0);
        printf("%2u senders, %d x %u posts: alarm server %.0f posts/s (%u without their answer, %u not delivered, "
               "%u delivered twice), nginx %.0f posts/s (%u without their answer): %.2f of nginx%s%s\n",
               round.udwSenders, kRunsPerRound, round.udwPosts, sdk.dPerSecond, udwFailed, udwLost, udwSurplus,
               ref.dPerSecond, udwRefFailed, dRatio, round.bGoal ? " (goal 1.00 or more)" : "", bOk ? "" : "  MISSED");
        bMet = bMet && bOk;
    }
    return bMet;
}

int connectTo(uint16_t port)
{
    int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (sock >= 0 && ::connect(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) != 0) {
        ::close(sock);
        sock = -1;
    }
    return sock;
}

// Part 3: true when the goals are met.
bool slowSenders(uint16_t port, const devsim::OvraDevice &other)
{
    std::vector<int> vecSocks;
    std::vector<Clock::time_point> vecOpened;
    for (uint32_t i = 0; i < kSlowSenders; ++i) {
        int sock = connectTo(port);
        if (sock < 0 || ::send(sock, "P", 1, MSG_NOSIGNAL) != 1) {
            printf("slow senders: connection %u failed\n", i);
            return false;
        }
        vecSocks.push_back(sock);
        vecOpened.push_back(Clock::now());
    }
    // Every slow connection held by the server before the other alarm.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const uint32_t udwBefore = g_udwOtherDelivered.load();
    const int64_t ddwSentNs = nowNs();
    const uint32_t udwReached = other.pushAlarm();
    const bool bArrived = waitCount(g_udwOtherDelivered, udwBefore + 1, 10);
    const double dOther = (g_ddwOtherAtNs.load() - ddwSentNs) / 1e9;
    // The slow connections are closed by the server: the time each took.
    double dFirst = 1e9;
    double dLast = 0;
    uint32_t udwOpen = 0;
    for (size_t i = 0; i < vecSocks.size(); ++i) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        vecOpened[i] + std::chrono::duration<double>(kDeadlineSeconds + 5) - Clock::now())
                        .count();
        struct pollfd pfd = {vecSocks[i], POLLIN, 0};
        char c;
        if (::poll(&pfd, 1, static_cast<int>(std::max<long long>(0, left))) == 1 &&
            ::recv(vecSocks[i], &c, 1, 0) <= 0) {
            double dClosed = std::chrono::duration<double>(Clock::now() - vecOpened[i]).count();
            dFirst = std::min(dFirst, dClosed);
            dLast = std::max(dLast, dClosed);
        } else {
            ++udwOpen;
        }
        ::close(vecSocks[i]);
    }
    const bool bOk = udwReached == 1 && bArrived && dOther <= kOtherAlarmSeconds && udwOpen == 0 &&
                     dFirst >= kDeadlineSeconds - 0.1 && dLast <= kDeadlineSeconds + kDeadlineSlackSeconds;
    printf("slow senders: %u connections sending one byte; the other device's alarm %s in %.3f s (goal %.1f s at "
           "most); the slow ones closed after %.2f to %.2f s, %u left open (goal: at %.0f s)%s\n",
           kSlowSenders, bArrived ? "delivered" : "NOT delivered", bArrived ? dOther : 0.0, kOtherAlarmSeconds,
           udwOpen == kSlowSenders ? 0.0 : dFirst, dLast, udwOpen, kDeadlineSeconds, bOk ? "" : "  MISSED");
    return bOk;
}

}  // namespace

int main()
{
    signal(SIGPIPE, SIG_IGN);
    ns_Velkit::CTcpAcceptThread::setBindAddressForTesting(htonl(INADDR_LOOPBACK));
    devsim::Server sim;
    devsim::OvraDevice device(sim);
    devsim::Server otherSim;
    devsim::OvraDevice otherDevice(otherSim);
    device.setCredentials(kUser, kPassword);
    otherDevice.setCredentials(kUser, kPassword);
    if (!sim.start() || !otherSim.start(0, kOther) || !KORVAL_Init()) {
        fprintf(stderr, "cannot start the simulated devices or the library\n");
        return 1;
    }
    LPVOID lpUserID = login(sim);
    LPVOID lpOther = login(otherSim);
    if (lpUserID == nullptr || lpOther == nullptr) {
        return 1;
    }
    g_lpOther = lpOther;
    const uint16_t port = static_cast<uint16_t>(ns_Velkit::CAlarmServerThreadOVRA_Old::getPort());

    bool bMet = largeAlarms(port);
    bMet = throughput(port) && bMet;
    bMet = slowSenders(port, otherDevice) && bMet;

    KORVAL_Logout(lpOther);
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    printf("%s\n", bMet ? "all goals met" : "a goal was missed");
    return bMet ? 0 : 1;
}
