// Live view over TCP from the GStreamer RTSP server of the tests
// (tests/media/rtsp_server.py on 127.0.0.1): the CPU that each stream costs
// the library, next to `ffmpeg -rtsp_transport tcp -i URL -c copy -f null -`
// pulling the same stream, for 1 and 16 concurrent streams of two kinds: the
// server's low-rate live stream (H.264 320x240 and G.711) and a high-rate one
// (H.264 1920x1080 at 8 Mbit/s, a recording made here with ffmpeg and sent at
// its own pace).
//
// Each side is measured over the same steady window after start-up: the
// library once every session has delivered its first frame, each ffmpeg once
// it has written its first frame. The library's figure is this process,
// which holds the library alone (the simulated device runs in a child
// process); ffmpeg's is the sum over its processes. The library's sessions
// count their frames through the parse callback and the player's lost
// blocks; no frame may be lost, every ffmpeg must receive its stream through
// the window too (else there is nothing to compare), and at 16 streams the
// library's CPU per stream must stay within 0.8 x ffmpeg's. Otherwise the
// program exits with 1. Sessions and ffmpeg processes start one after the
// other.
//
//   bench_live_view [window seconds]   (default 10)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/media_peers.h"
#include "bench/process_figures.h"
#include "common/bp/log_writer.h"
#include "demo_device.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "platform/player/rezuvaze.h"
#include "src/media/NetMedia.h"

namespace {

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";
constexpr double kTarget = 0.8;
constexpr int kFps = 25;
constexpr int kSettleSeconds = 1;
// A stream counts as whole when it delivered this many fewer frames than the
// window holds at most (the window's two edges); ffmpeg's count comes from
// its progress reports, written every 0.1 s.
constexpr int kEdgeFrames = 2;
constexpr int kFfmpegEdgeFrames = kEdgeFrames + 2 * kFps / 10 + 1;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Stream {
    const char *pszName;
    std::string strUrl;
    uint16_t usDevicePort;
};

struct Figures {
    double dCpuPerStream = 0;  // share of one core
    double dBytesPerSecond = 0;
    uint32_t udwMinFrames = 0;  // of a stream, in the window
    uint32_t udwStreams = 0;    // that ran through the window
    uint32_t udwLost = 0;       // blocks the library's player lost
    bool ok(int iStreams, int iSeconds) const
    {
        return udwStreams == static_cast<uint32_t>(iStreams) && udwLost == 0 &&
               udwMinFrames + kEdgeFrames >= static_cast<uint32_t>(kFps * iSeconds);
    }
};

struct Counter {
    std::atomic<uint32_t> udwFrames{0};
    std::atomic<uint64_t> ullBytes{0};
};

void KORVAL_STDCALL onParse(LPVOID, ParseVideoData *pstData, LPVOID lpUser)
{
    Counter *pCounter = static_cast<Counter *>(lpUser);
    ++pCounter->udwFrames;
    pCounter->ullBytes += pstData->udwBufSize;
}

Figures runLibrary(LPVOID lpUserID, int iStreams, int iSeconds)
{
    std::vector<std::unique_ptr<Counter>> counters;
    std::vector<LPVOID> plays;
    for (int i = 0; i < iStreams; ++i) {
        counters.emplace_back(new Counter);
        PreviewInfo st{};
        st.dwChannelID = 1;
        st.dwLinkMode = 1;
        LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, nullptr, nullptr);
        if (lpPlay == nullptr || !KORVAL_SetPlayParseCB(lpPlay, onParse, 1, counters.back().get())) {
            // The run counts as failed (fewer streams than asked); the rest are not tried.
            fprintf(stderr, "the library's live view %d did not start: %u\n", i, KORVAL_GetLastError());
            if (lpPlay != nullptr) {
                KORVAL_StopRealPlay(lpPlay);
            }
            counters.pop_back();
            break;
        }
        plays.push_back(lpPlay);
    }
    const Clock::time_point start = Clock::now();
    auto allPlay = [&] {
        for (const std::unique_ptr<Counter> &c : counters) {
            if (c->udwFrames.load() == 0) {
                return false;
            }
        }
        return true;
    };
    while (!allPlay() && secondsSince(start) < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    std::vector<uint32_t> framesBefore;
    uint64_t ullBytesBefore = 0;
    for (const std::unique_ptr<Counter> &c : counters) {
        framesBefore.push_back(c->udwFrames.load());
        ullBytesBefore += c->ullBytes.load();
    }
    const double dCpuBefore = bench_figures::cpuSeconds();
    const Clock::time_point windowStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(iSeconds));
    const double dCpu = bench_figures::cpuSeconds() - dCpuBefore;
    const double dWindow = secondsSince(windowStart);
    Figures f;
    f.udwMinFrames = UINT32_MAX;
    uint64_t ullBytes = 0;
    for (size_t i = 0; i < counters.size(); ++i) {
        const uint32_t udwFrames = counters[i]->udwFrames.load() - framesBefore[i];
        f.udwMinFrames = std::min(f.udwMinFrames, udwFrames);
        f.udwStreams += udwFrames > 0 ? 1 : 0;
        ullBytes += counters[i]->ullBytes.load();
        uint32_t udwReceived = 0;
        uint32_t udwLost = 0;
        const int32_t dwPort = static_cast<ns_Velkit::CNetMedia *>(plays[i])->getPlayerPort();
        if (REZuvaze_GetPacketCount(dwPort, &udwReceived, &udwLost) == 1) {
            f.udwLost += udwLost;
        }
    }
    for (LPVOID lpPlay : plays) {
        KORVAL_StopRealPlay(lpPlay);
    }
    if (counters.empty()) {
        f.udwMinFrames = 0;
    }
    f.dCpuPerStream = plays.empty() ? 0 : dCpu / dWindow / static_cast<double>(plays.size());
    f.dBytesPerSecond = plays.empty() ? 0 : static_cast<double>(ullBytes - ullBytesBefore) / dWindow / plays.size();
    return f;
}

// The last "key=" value of an ffmpeg progress file, -1 when none yet.
double progressValue(const std::string &strFile, const char *pszKey)
{
    std::ifstream in(strFile);
    std::string strLine;
    double dValue = -1;
    const size_t len = strlen(pszKey);
    while (std::getline(in, strLine)) {
        if (strLine.compare(0, len, pszKey) == 0 && strLine.size() > len && strLine[len] == '=') {
            dValue = std::atof(strLine.c_str() + len + 1);
        }
    }
    return dValue;
}

// How many PLAYs the RTSP server has carried out.
size_t playsOf(const std::string &strRequestLog)
{
    std::ifstream in(strRequestLog);
    size_t n = 0;
    for (std::string strLine; std::getline(in, strLine);) {
        n += strLine.compare(0, 5, "PLAY ") == 0 ? 1 : 0;
    }
    return n;
}

Figures runFfmpeg(const std::string &strDir, const std::string &strRequestLog, const std::string &strUrl,
                  int iStreams, int iSeconds)
{
    size_t plays = playsOf(strRequestLog);
    struct Child {
        pid_t pid = -1;
        std::string strProgress;
    };
    std::vector<Child> children;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int i = 0; i < iStreams; ++i) {
        Child child;
        child.strProgress = strDir + "/ffmpeg" + std::to_string(i) + ".progress";
        unlink(child.strProgress.c_str());
        std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-progress",
                                         child.strProgress, "-stats_period", "0.1", "-rtsp_transport", "tcp",
                                         "-i", strUrl, "-c", "copy", "-f", "null", "-"};
        std::vector<char *> argv;
        for (std::string &arg : args) {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&child.pid, "ffmpeg", &actions, nullptr, argv.data(), environ) != 0) {
            continue;
        }
        children.push_back(child);
        // One after the other, as the library's sessions start (the server
        // stumbles over many first requests of one stream at once).
        const Clock::time_point start = Clock::now();
        while (playsOf(strRequestLog) <= plays && secondsSince(start) < 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (playsOf(strRequestLog) <= plays) {
            fprintf(stderr, "ffmpeg %d did not start its stream\n", i);
            break;  // the run counts as failed
        }
        plays = playsOf(strRequestLog);
    }
    posix_spawn_file_actions_destroy(&actions);
    const Clock::time_point start = Clock::now();
    auto allPlay = [&] {
        for (const Child &child : children) {
            if (progressValue(child.strProgress, "frame") < 1) {
                return false;
            }
        }
        return true;
    };
    while (!allPlay() && secondsSince(start) < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    std::vector<double> cpuBefore;
    std::vector<double> framesBefore;
    std::vector<double> sizeBefore;
    for (const Child &child : children) {
        cpuBefore.push_back(bench::cpuOfProcess(child.pid));
        framesBefore.push_back(progressValue(child.strProgress, "frame"));
        sizeBefore.push_back(progressValue(child.strProgress, "total_size"));
    }
    const Clock::time_point windowStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(iSeconds));
    Figures f;
    f.udwMinFrames = UINT32_MAX;
    double dCpu = 0;
    const double dWindow = secondsSince(windowStart);
    for (size_t i = 0; i < children.size(); ++i) {
        const double dCpuNow = bench::cpuOfProcess(children[i].pid);
        if (dCpuNow >= 0 && cpuBefore[i] >= 0) {
            dCpu += dCpuNow - cpuBefore[i];
        }
        // The progress lags its period behind: the figures of the window
        // are those written during it.
        const double dFrames = progressValue(children[i].strProgress, "frame") - framesBefore[i];
        f.udwMinFrames = std::min(f.udwMinFrames, static_cast<uint32_t>(dFrames > 0 ? dFrames : 0));
        f.udwStreams += dFrames > 0 ? 1 : 0;
    }
    // An interrupted ffmpeg closes its input in order, as a stop does.
    for (const Child &child : children) {
        kill(child.pid, SIGINT);
    }
    for (const Child &child : children) {
        waitpid(child.pid, nullptr, 0);
    }
    if (children.empty()) {
        f.udwMinFrames = 0;
    }
    f.dCpuPerStream = children.empty() ? 0 : dCpu / dWindow / static_cast<double>(children.size());
    return f;
}

// The simulated devices in a child process, so that this process holds the
// library alone: one device per stream kind, their ports written to fd.
[[noreturn]] void serveDevices(int fd, const std::vector<std::string> &urls)
{
    std::vector<std::unique_ptr<devsim::Server>> servers;
    std::vector<std::unique_ptr<devsim::OvraDevice>> devices;
    std::string strPorts;
    for (const std::string &strUrl : urls) {
        servers.emplace_back(new devsim::Server);
        devices.emplace_back(new devsim::OvraDevice(*servers.back()));
        devices.back()->setCredentials(kUser, kPassword);
        devsim::installStreamUrl(*devices.back(), strUrl);
        if (!servers.back()->start()) {
            _exit(1);
        }
        strPorts += std::to_string(servers.back()->port()) + "\n";
    }
    if (write(fd, strPorts.data(), strPorts.size()) != static_cast<ssize_t>(strPorts.size())) {
        _exit(1);
    }
    // Until the bench closes its end.
    char c = 0;
    while (read(fd, &c, 1) > 0) {
    }
    for (std::unique_ptr<devsim::Server> &server : servers) {
        server->stop();
    }
    _exit(0);
}

}  // namespace

int main(int argc, char **argv)
{
    const int iSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    if (system("ffmpeg -version > /dev/null 2>&1") != 0) {
        fprintf(stderr, "ffmpeg is not installed (scripts/deps.sh installs it)\n");
        return 1;
    }
    const bench::ScratchDir scratch("korval_live_bench");
    if (scratch.path().empty()) {
        return 1;
    }
    const std::string &strDir = scratch.path();
    // Long enough for a run's start-up, settling and window; noise keeps the
    // encoder at its rate.
    const std::string strClip = strDir + "/hd.mp4";
    const std::string strMake = "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i testsrc2=size=1920x1080:rate=" +
                                std::to_string(kFps) + " -t " + std::to_string(iSeconds + 25) +
                                " -vf noise=alls=12:allf=t -c:v libx264 -preset ultrafast -b:v 8M -maxrate 8M "
                                "-bufsize 8M -g 25 -pix_fmt yuv420p -y " + strClip;
    if (system(strMake.c_str()) != 0) {
        fprintf(stderr, "ffmpeg cannot make the 1080p recording\n");
        return 1;
    }
    pid_t rtspPid = -1;
    const std::string strRequestLog = strDir + "/requests.log";
    const uint16_t usRtsp =
        bench::startRtsp(strDir, {"--file", strClip, "--request-log", strRequestLog, "--unshared"}, rtspPid);
    if (usRtsp == 0) {
        fprintf(stderr, "the RTSP server did not start (scripts/deps.sh installs GStreamer)\n");
        return 1;
    }
    const std::string strBase = "rtsp://127.0.0.1:" + std::to_string(usRtsp);
    std::vector<Stream> streams = {{"320x240", strBase + "/live", 0}, {"1080p 8M", strBase + "/file", 0}};
    int aiPipe[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, aiPipe) != 0) {
        return 1;
    }
    const pid_t devicePid = fork();
    if (devicePid == 0) {
        close(aiPipe[0]);
        serveDevices(aiPipe[1], {streams[0].strUrl, streams[1].strUrl});
    }
    close(aiPipe[1]);
    {
        std::string strPorts;
        char szBuffer[64];
        ssize_t n = 0;
        while (std::count(strPorts.begin(), strPorts.end(), '\n') < 2 && (n = read(aiPipe[0], szBuffer, sizeof(szBuffer))) > 0) {
            strPorts.append(szBuffer, static_cast<size_t>(n));
        }
        std::istringstream in(strPorts);
        unsigned uPort = 0;
        for (Stream &stream : streams) {
            if (!(in >> uPort) || uPort == 0) {
                fprintf(stderr, "the simulated devices did not start\n");
                return 1;
            }
            stream.usDevicePort = static_cast<uint16_t>(uPort);
        }
    }
    LOG_SetPath(strDir.c_str());
    if (!KORVAL_Init()) {
        return 1;
    }
    printf("live view over TCP, a %d s window after start-up; CPU as a share of one core per stream\n", iSeconds);
    printf("%-9s %-8s %8s %8s %12s %12s %7s %10s %10s %5s\n", "stream", "streams", "lib ok", "ffm ok", "lib CPU/str",
           "ffm CPU/str", "ratio", "lib frames", "ffm frames", "lost");
    bool bMet = true;
    bool bWhole = true;
    bool bSound = true;
    for (const Stream &stream : streams) {
        LPVOID lpUserID = bench::login(stream.usDevicePort, kUser, kPassword, 1);
        if (lpUserID == nullptr) {
            return 1;
        }
        for (int iStreams : {1, 16}) {
            const Figures lib = runLibrary(lpUserID, iStreams, iSeconds);
            const Figures ffm = runFfmpeg(strDir, strRequestLog, stream.strUrl, iStreams, iSeconds);
            const double dRatio = ffm.dCpuPerStream > 0 ? lib.dCpuPerStream / ffm.dCpuPerStream : 0;
            const bool bLibOk = lib.ok(iStreams, iSeconds);
            bWhole = bWhole && bLibOk;
            // A comparison with an ffmpeg that did not get the whole window says nothing.
            bSound = bSound && ffm.udwStreams == static_cast<uint32_t>(iStreams) &&
                     ffm.udwMinFrames + kFfmpegEdgeFrames >= static_cast<uint32_t>(kFps * iSeconds);
            if (iStreams == 16) {
                bMet = bMet && dRatio > 0 && dRatio <= kTarget;
            }
            printf("%-9s %-8d %5u/%-2d %5u/%-2d %11.2f%% %11.2f%% %7.2f %10u %10u %5u\n", stream.pszName, iStreams,
                   lib.udwStreams, iStreams, ffm.udwStreams, iStreams, 100 * lib.dCpuPerStream,
                   100 * ffm.dCpuPerStream, dRatio, lib.udwMinFrames, ffm.udwMinFrames, lib.udwLost);
        }
        KORVAL_Logout(lpUserID);
    }
    printf("target: library CPU per stream <= %.1f x ffmpeg's at 16 streams: %s\n", kTarget, bMet ? "met" : "NOT met");
    printf("every frame of every stream (at least %d a second less %d at the edges, none lost): %s\n", kFps,
           kEdgeFrames, bWhole ? "yes" : "NO");
    if (!bSound) {
        printf("ffmpeg did not receive every stream through the window: no comparison\n");
    }
    KORVAL_Cleanup();
    close(aiPipe[0]);
    waitpid(devicePid, nullptr, 0);
    kill(rtspPid, SIGTERM);
    waitpid(rtspPid, nullptr, 0);
    return bMet && bWhole && bSound ? 0 : 1;
}
