// What the values a hostile ONVIF camera sends cost an ONVIF session, through
// the public header, against the hostile camera (tests/support/hostile_camera.h,
// the shapes of tests/support/camera_values.h) in a process of its own:
//   addresses    every service announced at 127.0.0.2 without a path: the
//                requests that reach that host (a trap listens there)
//   events       KORVAL_FindFile (type 0), one GetEventSearchResults reply of
//                3,000 events: the first names a recording token of 1 MiB,
//                the others none
//   events49k    the same with 49,000 events
//   plus         KORVAL_FindFile (type 2), the plus search: pages of 60
//                recordings with tokens of 1 MiB, 10 pages, then Completed
//   plusendless  the same without the Completed page
//   sources      a login and a channel list: 30,000 video sources and 30,000
//                profiles on a source the camera does not list
//   profiles     a login: 99,000 profiles on one source
//   osd          KORVAL_GetDevConfig 140, the channel-name OSD at x="1000000"
// Each case runs in a process of its own (this program again, given the
// case), under a 3 GiB address-space cap (not under AddressSanitizer), with
// guard bytes around every record it hands the library. Prints the figures
// of each case. Exits 1 when a case misses its goal: the login and the
// channel list of "sources" each under 5 s of CPU, the peak RSS of
// "events", "events49k", "plus", "plusendless" and "profiles" under
// +256 MiB (not judged under AddressSanitizer, whose quarantine keeps freed
// memory), and no case dying or still running after 300 s.
//   bench_onvif_values            every case
//   bench_onvif_values <case>     one case
#include <signal.h>
#include <sys/resource.h>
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
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_peer.h"
#include "bench/process_figures.h"
#include "common/bp/log_writer.h"
#include "tests/support/camera_values.h"
#include "tests/support/hostile_camera.h"
#include "tests/support/sanitizers.h"

namespace {

using bench_figures::cpuSeconds;
using bench_figures::resetPeak;
using bench_figures::statusKiB;
using korval_test::CameraReply;
using korval_test::CameraRequest;
using korval_test::HostileCamera;

constexpr long kGrowthKiB = 256 * 1024;
constexpr double kCpuSeconds = 5;
constexpr double kWatchSeconds = 300;
constexpr rlim_t kAddressSpace = rlim_t{3} << 30;
constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kTokenBytes = kMiB - 1024;  // within the library's bound of one text

using korval_test::kAddressSanitizer;

// A caller record with guard bytes on both sides, which the library must
// leave as they are.
template <typename Rec>
class Guarded {
public:
    Guarded() : m_bytes(sizeof(Rec) + 2 * kGuard, kFill) { std::memset(get(), 0, sizeof(Rec)); }
    Rec *get() { return reinterpret_cast<Rec *>(m_bytes.data() + kGuard); }
    bool intact() const
    {
        return std::all_of(m_bytes.begin(), m_bytes.begin() + kGuard, [](char c) { return c == kFill; }) &&
               std::all_of(m_bytes.end() - kGuard, m_bytes.end(), [](char c) { return c == kFill; });
    }

private:
    static constexpr size_t kGuard = 64;
    static constexpr char kFill = static_cast<char>(0xA5);
    std::vector<char> m_bytes;
};

// The hostile camera in a child process, set up there: the figures are then
// the library's. It serves until this object goes.
class CameraProcess {
public:
    explicit CameraProcess(const std::function<void(HostileCamera &)> &setUp)
        : m_peer([&setUp] {
              auto pCam = std::make_shared<HostileCamera>();
              setUp(*pCam);
              const uint32_t udwPort = pCam->start() ? pCam->port() : 0;
              return cost::PeerHandler([pCam, udwPort](const cost::Command &) { return cost::Answer{udwPort, 0}; });
          })
    {
    }
    uint16_t port() const { return m_peer.port(); }

private:
    cost::PeerProcess m_peer;
};

// A listener on 127.0.0.2, another host: counts the connections made to it
// and those whose request carried a WS-Security user token, and hands each
// request on to the camera (at its services' path), so that a session that goes there still works.
class OtherHostTrap {
public:
    OtherHostTrap() : m_iListen(korval_test::loopbackSocket(SOCK_STREAM, "127.0.0.2")) { listen(m_iListen, 16); }
    // Serves from now on, relaying to the port. A thread of its own: started
    // only once the camera's process is forked, so that the fork copies no
    // lock another thread holds.
    void start(uint16_t uwRelay)
    {
        m_uwRelay = uwRelay;
        m_thread = std::thread([this] {
            for (;;) {
                const int iConn = accept(m_iListen, nullptr, nullptr);
                if (iConn < 0) {
                    return;
                }
                korval_test::giveUpAfter(iConn, 10);
                std::string strRequest;
                korval_test::readHttpRequest(iConn, strRequest);
                ++m_udwContacts;
                m_udwSigned += strRequest.find("UsernameToken") != std::string::npos ? 1 : 0;
                relay(iConn, strRequest);
                close(iConn);
            }
        });
    }
    ~OtherHostTrap()
    {
        shutdown(m_iListen, SHUT_RDWR);
        if (m_thread.joinable()) {
            m_thread.join();
        }
        close(m_iListen);
    }
    uint16_t port() const { return korval_test::boundPort(m_iListen); }
    uint32_t contacts() const { return m_udwContacts; }
    uint32_t signedRequests() const { return m_udwSigned; }

private:
    // A request without a path is posted to the camera's services.
    void relay(int iConn, std::string strRequest)
    {
        if (strRequest.compare(0, 7, "POST / ") == 0) {
            strRequest.replace(0, 7, "POST /onvif/services ");
        }
        const int iCamera = korval_test::loopbackSocket(SOCK_STREAM);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(m_uwRelay.load());
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        if (connect(iCamera, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
            send(iCamera, strRequest.data(), strRequest.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(strRequest.size())) {
            char abBuf[16384];
            ssize_t n;
            while ((n = recv(iCamera, abBuf, sizeof(abBuf), 0)) > 0 && send(iConn, abBuf, n, MSG_NOSIGNAL) == n) {
            }
        }
        close(iCamera);
    }

    int m_iListen;
    std::atomic<uint16_t> m_uwRelay{0};
    std::atomic<uint32_t> m_udwContacts{0};
    std::atomic<uint32_t> m_udwSigned{0};
    std::thread m_thread;
};

LPVOID login(uint16_t uwPort)
{
    Guarded<DeviceInfo> info;
    return KORVAL_Login("127.0.0.1", uwPort, HostileCamera::kUser, HostileCamera::kPassword, info.get());
}

// The front's answer to one operation.
korval_test::CameraAnswer answering(const std::string &strOperation,
                                    const std::function<std::optional<CameraReply>(const CameraRequest &)> &reply)
{
    return [strOperation, reply](const CameraRequest &r) -> std::optional<CameraReply> {
        if (r.operation != strOperation) {
            return std::nullopt;
        }
        return reply(r);
    };
}

// What one case measured.
struct Figures {
    std::string strText;
    bool bMet = true;
};

// FindFile of channel 1 over 2024-01-01 by the type, drained with guarded
// records: the entries, and whether every name was terminated in its field.
std::string findFiles(LPVOID lpUserID, UINT32 udwType, bool &bFound)
{
    Guarded<RecordFindCond> cond;
    cond.get()->udwChannelID = 1;
    cond.get()->dwFileType = udwType;
    cond.get()->ddwBegin = 1704067200;
    cond.get()->ddwEnd = 1704067200 + 86400;
    LPVOID lpFind = KORVAL_FindFile(lpUserID, cond.get());
    bFound = lpFind != nullptr;
    if (lpFind == nullptr) {
        return "FindFile failed " + std::to_string(KORVAL_GetLastError());
    }
    size_t udwEntries = 0;
    size_t udwLongest = 0;
    bool bIntact = cond.intact();
    for (;;) {
        Guarded<RecordFileData> data;
        if (KORVAL_FindNextFile(lpFind, data.get()) != TRUE) {
            break;
        }
        bIntact = bIntact && data.intact();
        udwLongest = std::max(udwLongest, strnlen(data.get()->szFileName, sizeof(data.get()->szFileName)));
        ++udwEntries;
    }
    KORVAL_FindClose(lpFind);
    return std::to_string(udwEntries) + " entries, names up to " + std::to_string(udwLongest) + " characters" +
           (bIntact ? "" : ", GUARD BYTES CHANGED");
}

struct BenchCase {
    const char *pszName;
    std::function<void(HostileCamera &, uint16_t)> setUp;  // the camera, the trap's port
    std::function<Figures(LPVOID, const OtherHostTrap &)> run;  // after the login
    bool bMemoryGoal;
    bool bLoginCpuGoal;
};

std::function<void(HostileCamera &, uint16_t)> eventSearch(size_t udwEvents)
{
    return [udwEvents](HostileCamera &cam, uint16_t) {
        const std::string strBody = korval_test::eventsSharingOneToken(udwEvents, kTokenBytes);
        cam.answer(answering("GetEventSearchResults", [&cam, strBody](const CameraRequest &) {
            return CameraReply::soap(cam.camera(), strBody);
        }));
    };
}

std::function<void(HostileCamera &, uint16_t)> plusSearch(bool bCompleted)
{
    return [bCompleted](HostileCamera &cam, uint16_t) {
        auto pages = std::make_shared<std::atomic<int>>(0);
        const std::string strSearching = korval_test::plusRecordingsPage(60, kTokenBytes, false);
        cam.answer([&cam, pages, strSearching, bCompleted](const CameraRequest &r) -> std::optional<CameraReply> {
            if (r.operation != "GetRecordingSearchResults") {
                return std::nullopt;
            }
            if (bCompleted && ++*pages > 10) {
                return CameraReply::soap(cam.camera(), korval_test::plusRecordingsPage(0, 0, true));
            }
            return CameraReply::soap(cam.camera(), strSearching);
        });
    };
}

Figures channelList(LPVOID lpUserID)
{
    const int32_t dwCapacity = 65536;
    std::vector<VideoChlDetail> vecChannels(dwCapacity);
    int32_t dwCount = dwCapacity;
    const double dStart = cpuSeconds();
    const BOOL bOk = KORVAL_QueryVideoChlDetailList(lpUserID, &dwCount, vecChannels.data());
    const double dCpu = cpuSeconds() - dStart;
    Figures fig;
    char szText[160];
    std::snprintf(szText, sizeof(szText), "channel list %s, %d channels, %.2f s CPU", bOk ? "ok" : "failed", dwCount,
                  dCpu);
    fig.strText = szText;
    fig.bMet = dCpu < kCpuSeconds;
    return fig;
}

const std::vector<BenchCase> &benchCases()
{
    static const std::vector<BenchCase> cases = {
        {"addresses",
         [](HostileCamera &cam, uint16_t uwTrap) {
             for (const std::string &strName : korval_test::cameraServiceNames()) {
                 cam.camera().setServiceAddress(strName, "http://127.0.0.2:" + std::to_string(uwTrap));
             }
             cam.relayRootTo("/onvif/services");
         },
         [](LPVOID lpUserID, const OtherHostTrap &trap) {
             Figures fig = channelList(lpUserID);
             fig.bMet = true;
             fig.strText += ", " + std::to_string(trap.contacts()) + " requests to 127.0.0.2, " +
                            std::to_string(trap.signedRequests()) + " of them signed";
             return fig;
         },
         false, false},
        {"events", eventSearch(3000),
         [](LPVOID lpUserID, const OtherHostTrap &) {
             bool bFound = false;
             return Figures{findFiles(lpUserID, 0, bFound), true};
         },
         true, false},
        {"events49k", eventSearch(49000),
         [](LPVOID lpUserID, const OtherHostTrap &) {
             bool bFound = false;
             return Figures{findFiles(lpUserID, 0, bFound), true};
         },
         true, false},
        {"plus", plusSearch(true),
         [](LPVOID lpUserID, const OtherHostTrap &) {
             bool bFound = false;
             return Figures{findFiles(lpUserID, 2, bFound), true};
         },
         true, false},
        {"plusendless", plusSearch(false),
         [](LPVOID lpUserID, const OtherHostTrap &) {
             bool bFound = false;
             return Figures{findFiles(lpUserID, 2, bFound), true};
         },
         true, false},
        {"sources",
         [](HostileCamera &cam, uint16_t) { cam.camera().setMedia(korval_test::manySourcesAndProfiles(30000, 30000, false)); },
         [](LPVOID lpUserID, const OtherHostTrap &) { return channelList(lpUserID); }, false, true},
        {"profiles",
         [](HostileCamera &cam, uint16_t) {
             const std::string strBody = korval_test::media2ProfilesOn("VS_1", 99000);
             cam.answer(answering("GetProfiles", [&cam, strBody](const CameraRequest &) {
                 return CameraReply::soap(cam.camera(), strBody);
             }));
         },
         [](LPVOID lpUserID, const OtherHostTrap &) {
             Figures fig = channelList(lpUserID);
             Guarded<VideoChlDetail> one;
             int32_t dwCount = 1;
             KORVAL_QueryVideoChlDetailList(lpUserID, &dwCount, one.get());
             fig.strText += ", channel 1 has " + std::to_string(one.get()->udwStreamNums) + " streams";
             fig.bMet = true;
             return fig;
         },
         true, false},
        {"osd",
         [](HostileCamera &cam, uint16_t) { cam.camera().answer("GetOSDs", korval_test::channelNameOsdAt("1000000", "0")); },
         [](LPVOID lpUserID, const OtherHostTrap &) {
             Guarded<OSDCfg> osd;
             UINT32 udwReturned = 0;
             const BOOL bOk = KORVAL_GetDevConfig(lpUserID, 1, 140, osd.get(), sizeof(OSDCfg), &udwReturned);
             char szText[160];
             std::snprintf(szText, sizeof(szText), "GetDevConfig 140 %s, name OSD at (%u, %u)%s",
                           bOk ? "ok" : "failed", osd.get()->stName.udwX, osd.get()->stName.udwY,
                           osd.intact() ? "" : ", GUARD BYTES CHANGED");
             return Figures{szText, true};
         },
         false, false},
    };
    return cases;
}

int runCase(const BenchCase &bc)
{
    if (!kAddressSanitizer) {
        const rlimit stLimit{kAddressSpace, kAddressSpace};
        setrlimit(RLIMIT_AS, &stLimit);
    }
    OtherHostTrap trap;
    CameraProcess camera([&bc, &trap](HostileCamera &cam) { bc.setUp(cam, trap.port()); });
    if (camera.port() == 0) {
        std::printf("%-12s the camera could not listen\n", bc.pszName);
        return 1;
    }
    trap.start(camera.port());
    if (std::getenv("BENCH_LOG") == nullptr) {
        LOG_SetWriteFlag(0);
    }
    if (KORVAL_Init() != TRUE) {
        std::printf("%-12s no init\n", bc.pszName);
        return 1;
    }
    const long lBase = statusKiB("VmRSS:");
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    const double dStart = cpuSeconds();
    LPVOID lpUserID = login(camera.port());
    const double dLoginCpu = cpuSeconds() - dStart;
    if (lpUserID == nullptr) {
        std::printf("%-12s login failed %u, %.2f s CPU\n", bc.pszName, KORVAL_GetLastError(), dLoginCpu);
        return 1;
    }
    const Figures fig = bc.run(lpUserID, trap);
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long lGrowth = statusKiB("VmHWM:") - lBase;
    // AddressSanitizer keeps freed memory in quarantine: its peaks are shown, not judged.
    const bool bMet = fig.bMet && (!bc.bMemoryGoal || kAddressSanitizer || lGrowth < kGrowthKiB) &&
                      (!bc.bLoginCpuGoal || dLoginCpu < kCpuSeconds);
    std::printf("%-12s %6.2f s, login %.2f s CPU, peak %+ld MiB, %s%s\n", bc.pszName, dSeconds, dLoginCpu,
                lGrowth / 1024, fig.strText.c_str(), bMet ? "" : "  MISSED");
    std::fflush(stdout);
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    return bMet ? 0 : 1;
}

// The case in a process of its own: its figures, or how it ended.
bool runApart(const char *pszSelf, const BenchCase &bc)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(pszSelf, pszSelf, bc.pszName, static_cast<char *>(nullptr));
        _exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    int iStatus = 0;
    while (waitpid(pid, &iStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kWatchSeconds)) {
            kill(pid, SIGKILL);
            waitpid(pid, &iStatus, 0);
            std::printf("%-12s still running after %.0f s  MISSED\n", bc.pszName, kWatchSeconds);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (WIFSIGNALED(iStatus)) {
        std::printf("%-12s died of signal %d  MISSED\n", bc.pszName, WTERMSIG(iStatus));
        return false;
    }
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    signal(SIGPIPE, SIG_IGN);
    if (argc == 2) {
        for (const BenchCase &bc : benchCases()) {
            if (bc.pszName == std::string(argv[1])) {
                return runCase(bc);
            }
        }
        std::fprintf(stderr, "no case %s\n", argv[1]);
        return 2;
    }
    char szSelf[4096] = {};
    if (readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1) <= 0) {
        return 2;
    }
    int iMissed = 0;
    for (const BenchCase &bc : benchCases()) {
        iMissed += runApart(szSelf, bc) ? 0 : 1;
    }
    std::printf("%d case(s) missed their goal\n", iMissed);
    return iMissed == 0 ? 0 : 1;
}
