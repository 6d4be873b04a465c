// The Find exports that take a whole list from a device, against a hostile
// device (tests/support/hostile_device.h) that logs the client in properly:
// one whose paged list has no end (every page holds the entries asked for,
// at the offset asked, under a Total of 2^31 - 1; "pairs": 2 entries a page
// under a Total of 2^31), and one that sends 100,000 small entries in one
// reply; and the record searches of an ONVIF session against the simulated
// camera whose search never completes ("search": every results reply
// Searching, with as many results as the request allows). Each case runs in
// a process of its own (this program again, given the case), so that its
// peak memory is its own, and the device in another, so that the figures
// are the library's. Prints per case the requests the device answered, the
// time, the growth of the peak RSS and the outcome. Exits 1 when a case
// misses its goal: the endless list and the endless search end within 1,000
// requests, 15 s and +256 MiB, the reply of 100,000 entries within 10 s and
// +256 MiB. A case still running after its watch (40 s, or +4 GiB) is ended
// and reported with its figures so far.
//   bench_find_lists                         every case
//   bench_find_lists <export> endless|many|pairs|search [watch seconds]
#include <signal.h>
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

#include "KorvalSDK.h"
#include "bench/process_figures.h"
#include "common/bp/log_writer.h"
#include "onvif/onvif_camera.h"
#include "tests/support/hostile_lists.h"
#include "tests/support/ovra_login_record.h"

namespace {

using bench_figures::resetPeak;
using bench_figures::statusKiB;
using korval_test::HostileDevice;
using korval_test::HostileList;
using korval_test::HostileSearch;

constexpr double kEndlessSeconds = 15;
constexpr double kManySeconds = 10;
constexpr long kGrowthKiB = 256 * 1024;
constexpr uint32_t kRequestsMax = 1000;
constexpr long kWatchKiB = 4L * 1024 * 1024;
constexpr size_t kManyEntries = 100000;

template <typename Row, size_t N>
const Row *rowNamed(const Row (&rows)[N], const std::string &name)
{
    for (const Row &row : rows) {
        if (name == row.pszName) {
            return &row;
        }
    }
    return nullptr;
}

// The simulated camera whose search never completes, counted as the hostile
// device is.
class EndlessCamera {
public:
    EndlessCamera()
    {
        m_camera.setCredentials(HostileDevice::kUser, HostileDevice::kPassword);
        m_camera.setScopes({"onvif://www.onvif.org/type/IPC", "onvif://www.onvif.org/name/cam"});
        m_camera.setRecordings(korval_test::endlessRecordings(256));
    }
    bool start() { return m_server.start(); }
    uint16_t port() const { return m_server.port(); }
    uint32_t answered() const { return static_cast<uint32_t>(m_camera.requests().size()); }
    void resetAnswered() { m_camera.clearRequests(); }

private:
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
};

// A device in a process of its own, so that what the figures measure is the
// library's: started before the library, it answers on a pipe the requests
// it has answered so far.
class DeviceProcess {
public:
    template <typename MakeDevice>
    explicit DeviceProcess(MakeDevice &&makeDevice)
    {
        int toDevice[2];
        int fromDevice[2];
        if (pipe(toDevice) != 0 || pipe(fromDevice) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(toDevice[1]);
            close(fromDevice[0]);
            auto pDevice = makeDevice();
            serve(*pDevice, toDevice[0], fromDevice[1]);
            _exit(0);
        }
        close(toDevice[0]);
        close(fromDevice[1]);
        m_toDevice = toDevice[1];
        m_fromDevice = fromDevice[0];
        uint32_t udwPort = 0;
        if (m_pid > 0 && read(m_fromDevice, &udwPort, sizeof(udwPort)) == sizeof(udwPort)) {
            m_uwPort = static_cast<uint16_t>(udwPort);
        }
    }
    ~DeviceProcess() { stop(); }
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    uint16_t port() const { return m_uwPort; }
    uint32_t answered() { return ask('c'); }
    void resetAnswered() { (void)ask('r'); }

private:
    template <typename Device>
    static void serve(Device &device, int in, int out)
    {
        uint32_t udwPort = device.start() ? device.port() : 0;
        if (write(out, &udwPort, sizeof(udwPort)) != sizeof(udwPort)) {
            return;
        }
        char command = 0;
        while (read(in, &command, 1) == 1) {
            if (command == 'r') {
                device.resetAnswered();
            }
            uint32_t udwAnswered = device.answered();
            if (write(out, &udwAnswered, sizeof(udwAnswered)) != sizeof(udwAnswered)) {
                return;
            }
        }
    }
    uint32_t ask(char command)
    {
        uint32_t udwValue = 0;
        if (write(m_toDevice, &command, 1) != 1 || read(m_fromDevice, &udwValue, sizeof(udwValue)) != sizeof(udwValue)) {
            return 0;
        }
        return udwValue;
    }

    pid_t m_pid = -1;
    int m_toDevice = -1;
    int m_fromDevice = -1;
    uint16_t m_uwPort = 0;
};

// One case: the device, how the library logs in to it, and the Find.
struct BenchCase {
    const char *pszName;
    std::string shape;
    bool bOnvif;
    std::function<LPVOID(LPVOID, ListQueryResult *)> find;
    BOOL(KORVAL_STDCALL *close)(LPVOID);
};

std::unique_ptr<HostileDevice> hostileDevice(const HostileList &list, const std::string &shape)
{
    return std::make_unique<HostileDevice>(shape == "many" ? korval_test::manyAnswer(list, kManyEntries)
                                           : shape == "pairs"
                                               ? korval_test::HostileAnswer([&list](const devsim::Request &r) {
                                                     return list.reply(2, 2147483648u,
                                                                       korval_test::pageAsked(r).udwOffset);
                                                 })
                                               : korval_test::endlessAnswer(list));
}

LPVOID login(uint16_t uwPort, bool bOnvif)
{
    if (bOnvif) {
        DeviceInfo stInfo{};
        return KORVAL_Login("127.0.0.1", uwPort, HostileDevice::kUser, HostileDevice::kPassword, &stInfo);
    }
    DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(uwPort, HostileDevice::kUser, HostileDevice::kPassword);
    LoginLockInfo stLock{};
    return KORVAL_Login_V30(&stRecord, &stLock);
}

template <typename MakeDevice>
int runCase(const BenchCase &bc, MakeDevice &&makeDevice, double dWatch)
{
    const char *pszName = bc.pszName;
    const std::string &shape = bc.shape;
    const bool bMany = shape == "many";
    DeviceProcess device(makeDevice);
    if (device.port() == 0) {
        std::printf("%s %s: the device could not listen\n", pszName, shape.c_str());
        return 1;
    }
    LOG_SetWriteFlag(0);
    if (KORVAL_Init() != TRUE) {
        std::printf("%s %s: no init\n", pszName, shape.c_str());
        return 1;
    }
    LPVOID lpUserID = login(device.port(), bc.bOnvif);
    if (lpUserID == nullptr) {
        std::printf("%s %s: login failed, %u\n", pszName, shape.c_str(), KORVAL_GetLastError());
        return 1;
    }
    device.resetAnswered();
    const long lBase = statusKiB("VmRSS:");
    resetPeak();

    std::atomic<bool> bDone{false};
    LPVOID lpFind = nullptr;
    uint32_t udwError = 0;
    ListQueryResult stResult{};
    const auto start = std::chrono::steady_clock::now();
    std::thread call([&] {
        lpFind = bc.find(lpUserID, &stResult);
        udwError = lpFind == nullptr ? KORVAL_GetLastError() : 0;
        bDone = true;
    });
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long lPeak = 0;
    while (!bDone && seconds() < dWatch && lPeak < kWatchKiB) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lPeak = std::max(lPeak, statusKiB("VmRSS:") - lBase);
    }
    const double dSeconds = seconds();
    lPeak = std::max(lPeak, statusKiB("VmHWM:") - lBase);
    const double dGoal = bMany ? kManySeconds : kEndlessSeconds;
    const uint32_t udwRequests = device.answered();
    if (!bDone) {
        std::printf("%-40s %-7s requests %6u  %7.2f s  %+8ld MiB  still running\n", pszName, shape.c_str(),
                    udwRequests, dSeconds, lPeak / 1024);
        std::fflush(stdout);
        device.stop();
        _exit(1);
    }
    call.join();
    std::printf("%-40s %-7s requests %6u  %7.2f s  %+8ld MiB  %s", pszName, shape.c_str(), udwRequests,
                dSeconds, lPeak / 1024, lpFind != nullptr ? "handle" : "failed");
    if (lpFind == nullptr) {
        std::printf(" %u", udwError);
    } else if (stResult.udwTotal != 0) {
        std::printf(", Num %u of Total %u", stResult.udwNum, stResult.udwTotal);
    }
    const bool bMet = dSeconds < dGoal && lPeak < kGrowthKiB && (bMany || udwRequests <= kRequestsMax);
    std::printf("%s\n", bMet ? "" : "  MISSED");
    if (lpFind != nullptr) {
        bc.close(lpFind);
    }
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    return bMet ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 3) {
        const double dWatch = argc > 3 ? std::atof(argv[3]) : 40;
        const std::string shape = argv[2];
        if (shape == "search") {
            const HostileSearch *pSearch = rowNamed(korval_test::hostileSearches(), argv[1]);
            if (pSearch == nullptr) {
                std::fprintf(stderr, "no search %s\n", argv[1]);
                return 2;
            }
            const BenchCase bc{pSearch->pszName, shape, true,
                               [pSearch](LPVOID lp, ListQueryResult *) { return pSearch->find(lp); }, KORVAL_FindClose};
            return runCase(bc, [] { return std::make_unique<EndlessCamera>(); }, dWatch);
        }
        const HostileList *pList = rowNamed(korval_test::hostileLists(), argv[1]);
        if (pList == nullptr) {
            std::fprintf(stderr, "no export %s\n", argv[1]);
            return 2;
        }
        const BenchCase bc{pList->pszName, shape, false, pList->find, pList->close};
        return runCase(bc, [&] { return hostileDevice(*pList, shape); }, dWatch);
    }
    char szSelf[4096] = {};
    if (readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1) <= 0) {
        return 2;
    }
    int failures = 0;
    for (const HostileList &list : korval_test::hostileLists()) {
        for (const char *pszShape : {"endless", "pairs", "many"}) {
            if (!list.bPaged && std::strcmp(pszShape, "many") != 0) {
                continue;
            }
            if (std::strcmp(pszShape, "pairs") == 0 && std::strcmp(list.pszName, "KORVAL_FindDevCapbilityList") != 0) {
                continue;
            }
            std::string command = std::string(szSelf) + " " + list.pszName + " " + pszShape;
            std::fflush(stdout);
            failures += std::system(command.c_str()) != 0 ? 1 : 0;
        }
    }
    for (const HostileSearch &search : korval_test::hostileSearches()) {
        std::string command = std::string(szSelf) + " " + search.pszName + " search";
        std::fflush(stdout);
        failures += std::system(command.c_str()) != 0 ? 1 : 0;
    }
    std::printf("%d case(s) missed their goal\n", failures);
    return failures == 0 ? 0 : 1;
}
