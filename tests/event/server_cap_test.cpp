// Every server that reads what peers send, in a process of its own under an
// address-space cap a little above what the process holds when the load
// begins: hostile peers send far more than the cap leaves room for, the
// server drops what it cannot hold and lives, and a well-behaved peer is
// served afterwards. After the cap the test's own side only makes system
// calls, so that what fails is the library's. Not under the sanitizers,
// whose shadow memory no such cap leaves room for.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "event_fixture.h"
#include "onvif/onvif_events.h"
#include "peer_socket.h"
#include "src/event/alarmListen_thread.h"
#include "src/event/eventServer_notify.h"
#include "src/event/passengerFlow_thread.h"
#include "src/event/tms_thread.h"
#include "src/net/httpProtocol.h"
#include "support/memory_run_out.h"
#include "support/sanitizers.h"
#include "tms_frames.h"

namespace {

using namespace event_test;
using Clock = std::chrono::steady_clock;

// What the well-behaved peer sends carries this; what the hostile ones send
// does not (the handlers that take text could be handed theirs).
constexpr const char *kGood = "good-peer";
std::atomic<uint32_t> g_udwServed{0};

void servedIf(const char *pszText)
{
    if (pszText != nullptr && std::strstr(pszText, kGood) != nullptr) {
        ++g_udwServed;
    }
}

// ---- the test's side, no allocation after the cap

template <typename Pred>
bool waitUntil(Pred pred, int iSeconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(iSeconds);
    while (!pred()) {
        if (Clock::now() > deadline) {
            return false;
        }
        struct pollfd none = {-1, 0, 0};
        (void)::poll(&none, 1, 10);
    }
    return true;
}

int connectTo(uint16_t port)
{
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (sock >= 0 && ::connect(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) != 0) {
        ::close(sock);
        sock = -1;
    }
    return sock;
}

// Every socket the first udwHeld of its bytes, all at once, so that the
// other end holds them all together (a socket it closed is done); then each
// writes no more and waits for the other end to close it, what comes back
// being read and thrown away. false when that did not come.
bool sendAllAndSettle(std::vector<int> &socks, const std::string &bytes, size_t udwHeld, std::vector<size_t> &sent,
                      std::vector<struct pollfd> &fds)
{
    for (int sock : socks) {
        (void)::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    char abScratch[65536];
    size_t udwOpen = socks.size();
    std::fill(sent.begin(), sent.end(), 0);
    bool bReleased = false;
    while (udwOpen != 0 && Clock::now() < deadline) {
        size_t n = 0;
        bool bAllHeld = true;
        for (size_t i = 0; i < socks.size(); ++i) {
            if (socks[i] < 0) {
                continue;
            }
            const bool bSending = sent[i] < udwHeld;
            bAllHeld = bAllHeld && !bSending;
            fds[n++] = {socks[i], static_cast<short>(POLLIN | (bSending ? POLLOUT : 0)), 0};
        }
        if (bAllHeld && !bReleased) {
            for (int sock : socks) {
                (void)::shutdown(sock, SHUT_WR);
            }
            bReleased = true;
        }
        if (::poll(fds.data(), n, 1000) <= 0) {
            continue;
        }
        for (size_t k = 0, i = 0; k < n; ++k) {
            while (socks[i] != fds[k].fd) {
                ++i;
            }
            bool bClosed = false;
            if ((fds[k].revents & POLLOUT) != 0) {
                const ssize_t w =
                    ::send(socks[i], bytes.data() + sent[i], udwHeld - sent[i], MSG_NOSIGNAL | MSG_DONTWAIT);
                if (w > 0) {
                    sent[i] += static_cast<size_t>(w);
                } else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    bClosed = true;
                }
            }
            if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t r = ::recv(socks[i], abScratch, sizeof(abScratch), MSG_DONTWAIT);
                bClosed = bClosed || r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            }
            if (bClosed) {
                ::close(socks[i]);
                socks[i] = -1;
                --udwOpen;
            }
        }
    }
    return udwOpen == 0;
}

// Why a row failed, on the death test's error output.
bool failed(const char *pszWhy)
{
    (void)!::write(2, pszWhy, std::strlen(pszWhy));
    return false;
}

bool sendBlocking(int sock, const std::string &bytes)
{
    return sock >= 0 && ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// ---- the servers

void KORVAL_STDCALL onHeatMap(LPVOID, HeatMapInfo *, LPVOID)
{
    ++g_udwServed;
}

void onAlarm(const char *, uint32_t, const char *pszText)
{
    servedIf(pszText);
}

void onNotify(const char *, const struct _wsnt__Notify *)
{
    ++g_udwServed;
}

void KORVAL_STDCALL onListen(LPVOID, LPVOID, LPVOID, UINT32, LPVOID)
{
    ++g_udwServed;
}

void onFlow(const char *, const char *pszText)
{
    servedIf(pszText);
}

void onPush(std::string strMessage, void *)
{
    servedIf(strMessage.c_str());
}

std::string httpWithBody(const std::string &path, size_t udwBody, char fill)
{
    return httpPost(path, std::string(udwBody, fill));
}

// The kept connection: the test plays the devices the library connects to.
struct KeptDevices {
    CHttpProtocol http;
    int listener = -1;
    uint16_t port = 0;

    uint16_t listen()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (::bind(listener, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) != 0 ||
            ::listen(listener, 128) != 0 ||
            ::getsockname(listener, reinterpret_cast<struct sockaddr *>(&addr), &len) != 0) {
            return 0;
        }
        http.setRecvCallBack(&onPush, nullptr);
        return port = ntohs(addr.sin_port);
    }
    // The device's end of a new kept connection.
    int open()
    {
        uint64_t ddwIndex = 0;
        return http.httpInit("127.0.0.1", port, ddwIndex) == 0 ? ::accept(listener, nullptr, nullptr) : -1;
    }
};
KeptDevices *g_pKept = nullptr;

struct CapRow {
    const char *pszName;
    uint64_t ullHeadroom;  // address space the cap leaves above what is held
    uint32_t udwHostile;   // peers that each send the hostile bytes
    bool bHeld;            // all but their last byte, held together until they close
    bool bRunOut;          // memory runs out as each hostile message is parsed
    std::function<uint16_t()> start;  // the server, before the cap: its port
    std::string hostile;
    std::string good;
    std::function<int(uint16_t)> open;  // a peer's socket
};

int openAt(uint16_t port)
{
    return connectTo(port);
}

uint16_t startTms()
{
    return KORVAL_SetHeatMapCallBack(nullptr, onHeatMap, nullptr) ? static_cast<uint16_t>(CTmsServerThread::getPort())
                                                                  : uint16_t(0);
}

// Memory that has run out at the moment a serving thread parses a frame: the
// TMS server's handler, run on the loop that took the frame, first takes
// every block the allocator can still give (that loop's and the process's),
// then parses, then gives them back. A loop that parsed nothing before meets
// its first parse with no memory left, every time. Only while the hostile
// peers send (g_bRunOut).
std::atomic<bool> g_bRunOut{false};
TmsMessageHandler g_pfnParse = nullptr;

void runOutThenParse(const char *pszIP, int sock, const uint8_t *pData, uint32_t udwLen, uint8_t *pAck,
                     uint32_t *pudwAckLen)
{
    if (!g_bRunOut.load()) {
        g_pfnParse(pszIP, sock, pData, udwLen, pAck, pudwAckLen);
        return;
    }
    korval_test::MemoryRunOut runOut;
    g_pfnParse(pszIP, sock, pData, udwLen, pAck, pudwAckLen);
}

uint16_t startTmsRunningOut()
{
    const uint16_t port = startTms();
    g_pfnParse = CTmsServerThread::getMessageCallBack();
    CTmsServerThread::setMessageCallBack(&runOutThenParse);
    return port;
}

// The well-behaved peer's message, on a connection of its own, until it
// reaches its handler: one that came while the server was still working
// through what the hostile peers left is sent again, as its next one would
// be.
bool served(const CapRow &row, uint16_t port)
{
    const uint32_t udwBefore = g_udwServed.load();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    bool bServed = false;
    while (!bServed && Clock::now() < deadline) {
        const int sock = row.open(port);
        if (sendBlocking(sock, row.good)) {
            (void)::shutdown(sock, SHUT_WR);
            bServed = waitUntil([udwBefore] { return g_udwServed.load() > udwBefore; }, 2);
        }
        ::close(sock);
    }
    return bServed;
}

bool runRow(const CapRow &row)
{
    const uint16_t port = row.start();
    // The well-behaved peer first, so that the server has what a device it
    // serves keeps busy (its workers) when the hostile ones come.
    if (port == 0 || !served(row, port)) {
        return failed("the server did not start");
    }
    // Each peer is two descriptors of this process.
    rlimit stFiles = {};
    (void)getrlimit(RLIMIT_NOFILE, &stFiles);
    stFiles.rlim_cur = stFiles.rlim_max;
    (void)setrlimit(RLIMIT_NOFILE, &stFiles);
    std::vector<int> hostile;
    for (uint32_t i = 0; i < row.udwHostile; ++i) {
        hostile.push_back(row.open(port));
        if (hostile.back() < 0) {
            return failed("a hostile peer could not connect");
        }
    }
    std::vector<size_t> sent(hostile.size());
    std::vector<struct pollfd> fds(hostile.size());
    if (!korval_test::capAddressSpace(row.ullHeadroom)) {
        return failed("no cap");
    }
    g_bRunOut = row.bRunOut;
    const bool bSettled =
        sendAllAndSettle(hostile, row.hostile, row.hostile.size() - (row.bHeld ? 1 : 0), sent, fds);
    g_bRunOut = false;
    if (!bSettled) {
        return failed("the hostile peers were not all closed");
    }
    return served(row, port) || failed("the well-behaved peer was not served");
}

class ServerCap : public EventTest {};

TEST_F(ServerCap, EveryServerDropsWhatItCannotHoldAndServesTheNextPeer)
{
    if (korval_test::kAddressSanitizer || korval_test::kThreadSanitizer) {
        GTEST_SKIP() << "an address-space cap leaves the sanitizers no room";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr uint64_t kMiB = 1 << 20;
    const std::string kAlarmPath = "/OVRA/V1.0/System/Event/Notification/Alarm";
    const std::string kListenBody =
        "{\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSrcType\":9,\"AlarmSrcID\":5,\"TimeStamp\":1}}";
    const std::string kFlowBody = std::string("{\"Mark\":\"") + kGood +
                                  "\",\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{"
                                  "\"Interval\":60,\"InNum\":1,\"OutNum\":2,\"TotalInNum\":3,\"TotalOutNum\":4}}}";
    // Structured data of 300,000 empty vehicles: 3 MB.
    std::string vehicles = "<StructureInfo><VehicleInfo><VehicleNum>300000</VehicleNum>";
    for (int i = 0; i < 300000; ++i) {
        vehicles += "<Vehicle/>";
    }
    vehicles += "</VehicleInfo></StructureInfo>";
    const CapRow rows[] = {
        {"TMS server: 128 frames of 3 MB held unfinished", 32 * kMiB, 128, true, false, startTms,
         dataFrame(2101, vehicles, {"p"}), dataFrame(6061, heatMapXml(), {"h"}), openAt},
        {"TMS server: 28 frames of 300,000 empty vehicles", 32 * kMiB, 28, false, false, startTms,
         dataFrame(2101, vehicles, {"p"}), dataFrame(6061, heatMapXml(), {"h"}), openAt},
        // Two connections a loop: the loops but the one that served the
        // well-behaved peer parse their first frame with no memory left.
        {"TMS server: a loop's first parse when memory has run out", 8 * kMiB, 2 * CTmsServerThread::kServingLoops,
         false, true, startTmsRunningOut, dataFrame(6061, "<Event/>", {"h"}), dataFrame(6061, heatMapXml(), {"h"}),
         openAt},
        {"Ovra alarm server: 128 alarms of 4 MB held unfinished", 128 * kMiB, 128, true, false,
         [] {
             registerDeviceAt("127.0.0.1");
             CAlarmServerThreadOVRA_Old::setHandler(OvraPushHandler::V2, &onAlarm);
             return OvraAlarmServer::GetInstance() != nullptr
                        ? static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort())
                        : uint16_t(0);
         },
         httpWithBody(kAlarmPath, CAlarmServerThreadOVRA_Old::kMaxRequest - 256, 'x'),
         httpPost(kAlarmPath,
                  std::string("{\"Reference\":\"") + kGood + "\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"}}"),
         openAt},
        {"ONVIF notification server: 256 notifications of 1 MB held unfinished", 128 * kMiB, 256, true, false,
         [] {
             CEventServerThread::setNotifyCallBack(&onNotify);
             return CEventServerThread::start() ? static_cast<uint16_t>(CEventServerThread::getPort(0))
                                                : uint16_t(0);
         },
         httpWithBody("/", CEventServerThread::kMaxRequest - 256, 'x'),
         httpPost("/", devsim::OnvifEvents::notifyEnvelope({devsim::OnvifEvents::motion(true)}, "http://r/")),
         openAt},
        {"alarm listen: 1,024 alarms of 64 KB held unfinished", 8 * kMiB, 1024, true, false,
         [] {
             registerDeviceAt("127.0.0.1");
             const uint16_t port = freePort();
             return KORVAL_StartAlarmListen("127.0.0.1", port, onListen, nullptr) ? port : uint16_t(0);
         },
         httpWithBody("/OVRA/V1.0/Alarm", CAlarmListenThread::kMaxRequest - 256, 'x'),
         httpPost("/OVRA/V1.0/Alarm", kListenBody), openAt},
        {"passenger flow: 1,024 reports of 64 KB held unfinished", 8 * kMiB, 1024, true, false,
         [] {
             CPassengerFlowServerThread::setCallBack(&onFlow);
             return CPassengerFlowServerThread::start()
                        ? static_cast<uint16_t>(CPassengerFlowServerThread::getPort())
                        : uint16_t(0);
         },
         httpWithBody("/1/PassengerFlow", CPassengerFlowServerThread::kMaxReport, 'x'),
         httpPost("/1/PassengerFlow", kFlowBody), openAt},
        {"kept connection: 24 pushes of 9 MB held unfinished", 96 * kMiB, 24, true, false,
         [] {
             g_pKept = new KeptDevices();
             return g_pKept->listen();
         },
         httpWithBody(kAlarmPath, 9000000, 'x'), httpPost(kAlarmPath, std::string("{\"Reference\":\"") + kGood + "\"}"),
         [](uint16_t) { return g_pKept->open(); }},
    };
    for (const CapRow &row : rows) {
        SCOPED_TRACE(row.pszName);
        EXPECT_EXIT(std::_Exit(runRow(row) ? 0 : 1), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
