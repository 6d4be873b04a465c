// Pushed alarms through the Ovra alarm server into a counting callback:
// 20,000 posts from 8 client threads, one connection each as devices post,
// next to nginx (Debian's nginx-light, a "return 200" location) taking the
// same posts on another port of 127.0.0.1 in the same run. Prints posts per
// second of both and how many alarms the callback received.
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "common/bp/log_writer.h"
#include "devsim.h"
#include "ovra_device.h"
#include "src/event/TCPSocket.h"
#include "src/event/alarmServer_OVRA.h"

namespace {

constexpr int kThreads = 8;
constexpr int kPosts = 20000;
constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";

std::atomic<uint32_t> g_udwDelivered{0};

void KORVAL_STDCALL onAlarm(LPVOID, OvraAlarmInfo *, LPVOID)
{
    ++g_udwDelivered;
}

// Posts per second of kPosts posts spread over kThreads threads; failed
// posts are counted in udwFailed.
double postAll(uint16_t port, const std::string &body, uint32_t &udwFailed)
{
    std::atomic<uint32_t> failed{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t) {
        clients.emplace_back([&, t] {
            for (int i = t; i < kPosts; i += kThreads) {
                std::string reply;
                if (!devsim::postEvent("127.0.0.1", port, devsim::OvraDevice::kAlarmPath, body, &reply, 10000)) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread &client : clients) {
        client.join();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    udwFailed = failed;
    return kPosts / seconds;
}

// Occurrences of the text in the log after the offset.
uint32_t countInLog(const std::string &strText, std::streamoff offset)
{
    std::ifstream log(LOG_CurrentPathForTesting());
    log.seekg(offset);
    std::string line;
    uint32_t udwCount = 0;
    while (std::getline(log, line)) {
        udwCount += line.find(strText) != std::string::npos ? 1 : 0;
    }
    return udwCount;
}

std::streamoff logSize()
{
    std::ifstream log(LOG_CurrentPathForTesting(), std::ios::ate);
    return log ? static_cast<std::streamoff>(log.tellg()) : 0;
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
// by the bench; 0 when it is not installed or does not come up.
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
             << ";\n  server {\n    listen 127.0.0.1:" << port << ";\n    location / { return 200; }\n  }\n}\n";
        conf.close();
        pid = fork();
        if (pid == 0) {
            execl(binary.c_str(), binary.c_str(), "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            if (devsim::sendRaw("127.0.0.1", port, "GET / HTTP/1.0\r\n\r\n", nullptr, 1000)) {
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

}  // namespace

int main()
{
    signal(SIGPIPE, SIG_IGN);
    ns_Velkit::CTcpAcceptThread::setBindAddressForTesting(htonl(INADDR_LOOPBACK));
    devsim::Server sim;
    devsim::OvraDevice device(sim);
    device.setCredentials(kUser, kPassword);
    if (!sim.start() || !KORVAL_Init()) {
        fprintf(stderr, "cannot start the simulated device or the library\n");
        return 1;
    }
    DeviceLoginRecord stRecord{};
    std::strcpy(stRecord.szDevIP, "127.0.0.1");
    stRecord.udwDevPort = sim.port();
    std::strcpy(stRecord.szUserName, kUser);
    std::strcpy(stRecord.szPassword, kPassword);
    stRecord.udwProtocol = 1;
    stRecord.udwDevType = 101;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    if (lpUserID == nullptr || !KORVAL_SetAlarmCallBackEx(lpUserID, onAlarm, nullptr)) {
        fprintf(stderr, "login or subscription failed, last error %u\n", KORVAL_GetLastError());
        return 1;
    }
    uint16_t port = static_cast<uint16_t>(ns_Velkit::CAlarmServerThreadOVRA_Old::getPort());
    const std::string body = devsim::OvraDevice::sampleAlarm();

    uint32_t udwFailed = 0;
    std::streamoff logStart = logSize();
    double dSdk = postAll(port, body, udwFailed);
    // Messages past the parse pool's queue (30 tasks) are lost with a log
    // line, as the server's limits say; a machine short of CPU reaches it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    uint32_t udwLost = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        udwLost = countInLog("sdk_threadpool_add Task failed", logStart);
        if (g_udwDelivered + udwLost >= static_cast<uint32_t>(kPosts)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    printf("alarm server: %d posts from %d threads, %.0f posts/s, %u failed, %u delivered to the callback, "
           "%u lost at the parse queue's limit\n",
           kPosts, kThreads, dSdk, udwFailed, g_udwDelivered.load(), udwLost);

    int rc = 0;
    {
        Nginx nginx;
        if (!nginx.start()) {
            printf("nginx: not installed or did not start (apt-get install nginx-light); no comparison\n");
        } else {
            uint32_t udwNginxFailed = 0;
            double dNginx = postAll(nginx.port, body, udwNginxFailed);
            printf("nginx (return 200, 2 workers): %d posts, %.0f posts/s, %u failed\n", kPosts, dNginx,
                   udwNginxFailed);
            printf("alarm server / nginx: %.2f (target 0.50 or more)\n", dSdk / dNginx);
        }
    }
    if (g_udwDelivered + udwLost != static_cast<uint32_t>(kPosts) || udwFailed != 0) {
        printf("delivered %u of %d posted, %u lost at the limit: the rest went missing\n", g_udwDelivered.load(),
               kPosts, udwLost);
        rc = 1;
    }
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    return rc;
}
