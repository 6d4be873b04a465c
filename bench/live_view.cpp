// Live view over TCP from the GStreamer RTSP server (tests/media/rtsp_server.py
// on 127.0.0.1): bytes per second that reach the data callback for 1 and
// 16 concurrent sessions, next to as many `ffmpeg -rtsp_transport tcp -i
// rtsp://... -c copy -f null -` pulling the same stream in the same run, and
// the CPU each costs per stream. The stream is live (H.264 320x240 at 25
// frames a second and G.711), so both sides can at best keep its pace: the
// ratio says whether the library delivers all of it. Our data blocks carry a
// 32-byte header per frame; ffmpeg's figure is its payload.
//
//   bench_live_view [seconds]   (default 10)
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/media_peers.h"
#include "common/bp/log_writer.h"
#include "demo_device.h"
#include "devsim.h"
#include "ovra_device.h"


namespace {

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";

struct Counter {
    std::atomic<uint64_t> ullBytes{0};
};

void KORVAL_STDCALL onData(LPVOID, UINT32, const UCHAR *, UINT32 udwSize, LPVOID lpUser)
{
    static_cast<Counter *>(lpUser)->ullBytes += udwSize;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double dBytesPerSecond = 0;  // per stream
    double dCpuPerStream = 0;    // share of one core
    uint32_t udwStreams = 0;     // that delivered anything
};

Figures runLibrary(LPVOID lpUserID, int iSessions, int iSeconds)
{
    std::vector<Counter> counters(static_cast<size_t>(iSessions));
    std::vector<LPVOID> plays;
    for (int i = 0; i < iSessions; ++i) {
        PreviewInfo st{};
        st.dwChannelID = 1;
        st.dwLinkMode = 1;
        LPVOID lpPlay = KORVAL_RealPlay(lpUserID, &st, onData, &counters[static_cast<size_t>(i)]);
        if (lpPlay == nullptr) {
            fprintf(stderr, "KORVAL_RealPlay failed: %u\n", KORVAL_GetLastError());
            continue;
        }
        plays.push_back(lpPlay);
    }
    // Counted from the moment every session plays.
    for (Counter &c : counters) {
        c.ullBytes = 0;
    }
    const double dCpuBefore = cpuSeconds(RUSAGE_SELF);
    std::this_thread::sleep_for(std::chrono::seconds(iSeconds));
    Figures f;
    uint64_t ullTotal = 0;
    for (Counter &c : counters) {
        uint64_t ullBytes = c.ullBytes.load();
        ullTotal += ullBytes;
        f.udwStreams += ullBytes > 0 ? 1 : 0;
    }
    const double dCpu = cpuSeconds(RUSAGE_SELF) - dCpuBefore;
    for (LPVOID lpPlay : plays) {
        KORVAL_StopRealPlay(lpPlay);
    }
    f.dBytesPerSecond = static_cast<double>(ullTotal) / iSeconds / iSessions;
    f.dCpuPerStream = dCpu / iSeconds / iSessions;
    return f;
}

// kB of "video:...kB audio:...kB" in ffmpeg's last report, as bytes.
double ffmpegBytes(const std::string &strReport)
{
    double dBytes = 0;
    for (const char *pszKey : {"video:", "audio:"}) {
        size_t pos = strReport.rfind(pszKey);
        if (pos != std::string::npos) {
            dBytes += std::atof(strReport.c_str() + pos + strlen(pszKey)) * 1024.0;
        }
    }
    return dBytes;
}

Figures runFfmpeg(const std::string &strUrl, int iSessions, int iSeconds)
{
    const double dCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    const std::string strCommand = "ffmpeg -nostdin -hide_banner -nostats -rtsp_transport tcp -i " + strUrl +
                                   " -c copy -t " + std::to_string(iSeconds) + " -f null - 2>&1";
    std::vector<FILE *> pipes;
    for (int i = 0; i < iSessions; ++i) {
        FILE *pPipe = popen(strCommand.c_str(), "r");
        if (pPipe != nullptr) {
            pipes.push_back(pPipe);
        }
    }
    Figures f;
    double dTotal = 0;
    for (FILE *pPipe : pipes) {
        std::string strReport;
        char szBuffer[4096];
        size_t n = 0;
        while ((n = fread(szBuffer, 1, sizeof(szBuffer), pPipe)) > 0) {
            strReport.append(szBuffer, n);
        }
        pclose(pPipe);
        const double dBytes = ffmpegBytes(strReport);
        dTotal += dBytes;
        f.udwStreams += dBytes > 0 ? 1 : 0;
    }
    f.dBytesPerSecond = dTotal / iSeconds / iSessions;
    f.dCpuPerStream = (cpuSeconds(RUSAGE_CHILDREN) - dCpuBefore) / iSeconds / iSessions;
    return f;
}

}  // namespace

int main(int argc, char **argv)
{
    const int iSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    if (system("ffmpeg -version > /dev/null 2>&1") != 0) {
        fprintf(stderr, "ffmpeg is not installed (scripts/deps.sh installs it)\n");
        return 1;
    }
    char szDir[] = "/tmp/korval_live_bench.XXXXXX";
    if (mkdtemp(szDir) == nullptr) {
        return 1;
    }
    LOG_SetPath(szDir);
    pid_t rtspPid = -1;
    const uint16_t usRtsp = bench::startRtsp(szDir, {}, rtspPid);
    if (usRtsp == 0) {
        fprintf(stderr, "the RTSP server did not start (scripts/deps.sh installs GStreamer)\n");
        return 1;
    }
    const std::string strUrl = "rtsp://127.0.0.1:" + std::to_string(usRtsp) + "/live";
    devsim::Server server;
    devsim::OvraDevice device(server);
    device.setCredentials(kUser, kPassword);
    devsim::installStreamUrl(device, strUrl);
    if (!server.start() || !KORVAL_Init()) {
        return 1;
    }
    LPVOID lpUserID = bench::login(server.port(), kUser, kPassword, 1);
    if (lpUserID == nullptr) {
        return 1;
    }
    printf("live view over TCP, %d s per run, %s\n", iSeconds, strUrl.c_str());
    printf("%-9s %-8s %14s %14s %8s %12s %12s\n", "sessions", "", "library B/s", "ffmpeg B/s", "ratio",
           "lib CPU/str", "ffm CPU/str");
    bool bMet = true;
    for (int iSessions : {1, 16}) {
        Figures lib = runLibrary(lpUserID, iSessions, iSeconds);
        Figures ffm = runFfmpeg(strUrl, iSessions, iSeconds);
        const double dRatio = ffm.dBytesPerSecond > 0 ? lib.dBytesPerSecond / ffm.dBytesPerSecond : 0;
        bMet = bMet && dRatio >= 0.9;
        printf("%-9d %2u/%-2u    %14.0f %14.0f %8.2f %11.1f%% %11.1f%%\n", iSessions, lib.udwStreams, ffm.udwStreams,
               lib.dBytesPerSecond, ffm.dBytesPerSecond, dRatio, 100 * lib.dCpuPerStream, 100 * ffm.dCpuPerStream);
    }
    printf("target: library >= 0.9 x ffmpeg: %s\n", bMet ? "met" : "NOT met");
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    server.stop();
    kill(rtspPid, SIGTERM);
    waitpid(rtspPid, nullptr, 0);
    return 0;
}
