// Downloads of a recording from the GStreamer RTSP server (tests/media/
// rtsp_server.py on 127.0.0.1 serving an MP4 file made here with ffmpeg):
// bytes per second written by KORVAL_GetFileByTime into a local MP4, next
// to `ffmpeg -rtsp_transport tcp -i rtsp://... -c copy` of the same
// recording in the same run. The server sends the recording at its own
// pace (real time), so both sides can at best keep it: the ratio says
// whether the library's download loses time or data.
//
//   bench_download [seconds of recording]   (default 10)
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "platform/player/rezuvaze.h"
#include "src/media/NetMedia.h"


namespace {

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double fileSize(const std::string &strFile)
{
    struct stat st {};
    return stat(strFile.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0;
}

struct Figures {
    double dBytes = 0;
    double dSeconds = 0;
    double rate() const { return dSeconds > 0 ? dBytes / dSeconds : 0; }
};

// Until the player has taken the recording's last second.
Figures runLibrary(LPVOID lpUserID, const std::string &strOut, int iSeconds)
{
    PlayBackCond st{};
    st.dwChannelID = 1;
    st.tBeginTime = 1700000000;
    st.tEndTime = st.tBeginTime + iSeconds;
    st.dwLinkMode = 1;
    Figures f;
    const Clock::time_point start = Clock::now();
    LPVOID lpLoad = KORVAL_GetFileByTime(lpUserID, &st, strOut.c_str(), 0);
    if (lpLoad == nullptr) {
        fprintf(stderr, "KORVAL_GetFileByTime failed: %u\n", KORVAL_GetLastError());
        return f;
    }
    // The end: the last second reached and no block for 300 ms; the time
    // counts to the last block.
    const int32_t dwPort = static_cast<ns_Velkit::CNetMedia *>(lpLoad)->getPlayerPort();
    uint32_t udwLastCount = 0;
    double dLastBlock = 0;
    for (;;) {
        uint32_t udwTime = 0;
        uint32_t udwReceived = 0;
        uint32_t udwLost = 0;
        const double dNow = secondsSince(start);
        if (REZuvaze_GetPacketCount(dwPort, &udwReceived, &udwLost) == 1 && udwReceived != udwLastCount) {
            udwLastCount = udwReceived;
            dLastBlock = dNow;
        }
        if (REZuvaze_GetPlayTime(dwPort, &udwTime) == 1 && udwTime + 1 >= static_cast<uint32_t>(iSeconds) &&
            dNow - dLastBlock > 0.3) {
            break;
        }
        if (dNow > iSeconds * 3 + 10) {
            fprintf(stderr, "the download did not reach the end\n");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    f.dSeconds = dLastBlock;
    KORVAL_StopGetFile(lpLoad);
    f.dBytes = fileSize(strOut);
    return f;
}

Figures runFfmpeg(const std::string &strUrl, const std::string &strOut)
{
    const std::string strCommand = "ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -i '" + strUrl +
                                   "' -c copy -y '" + strOut + "'";
    Figures f;
    const Clock::time_point start = Clock::now();
    if (system(strCommand.c_str()) != 0) {
        fprintf(stderr, "ffmpeg failed\n");
    }
    f.dSeconds = secondsSince(start);
    f.dBytes = fileSize(strOut);
    return f;
}

}  // namespace

int main(int argc, char **argv)
{
    const int iSeconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    if (system("ffmpeg -version > /dev/null 2>&1") != 0) {
        fprintf(stderr, "ffmpeg is not installed (scripts/deps.sh installs it)\n");
        return 1;
    }
    char szDir[] = "/tmp/korval_download_bench.XXXXXX";
    if (mkdtemp(szDir) == nullptr) {
        return 1;
    }
    const std::string strDir = szDir;
    const std::string strClip = strDir + "/clip.mp4";
    const std::string strMake = "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i testsrc=size=640x480:rate=25 "
                                "-t " + std::to_string(iSeconds) + " -c:v libx264 -preset ultrafast -g 25 "
                                "-pix_fmt yuv420p -y " + strClip;
    if (system(strMake.c_str()) != 0) {
        fprintf(stderr, "ffmpeg cannot make the recording\n");
        return 1;
    }
    LOG_SetPath(szDir);
    pid_t rtspPid = -1;
    const uint16_t usRtsp = bench::startRtsp(strDir, {"--file", strClip}, rtspPid);
    if (usRtsp == 0) {
        fprintf(stderr, "the RTSP server did not start (scripts/deps.sh installs GStreamer)\n");
        return 1;
    }
    const std::string strUrl = "rtsp://127.0.0.1:" + std::to_string(usRtsp) + "/file";
    devsim::Server server;
    devsim::OvraDevice device(server);
    device.setCredentials(kUser, kPassword);
    devsim::installRecordUrl(device, strUrl);
    if (!server.start() || !KORVAL_Init()) {
        return 1;
    }
    LPVOID lpUserID = bench::login(server.port(), kUser, kPassword, 101);
    if (lpUserID == nullptr) {
        return 1;
    }
    const Figures lib = runLibrary(lpUserID, strDir + "/library.mp4", iSeconds);
    const Figures ffm = runFfmpeg(strUrl, strDir + "/ffmpeg.mp4");
    const double dRatio = ffm.rate() > 0 ? lib.rate() / ffm.rate() : 0;
    printf("download of a %d s recording over TCP, %s\n", iSeconds, strUrl.c_str());
    printf("%-8s %12s %10s %14s\n", "", "bytes", "seconds", "bytes/s");
    printf("%-8s %12.0f %10.2f %14.0f\n", "library", lib.dBytes, lib.dSeconds, lib.rate());
    printf("%-8s %12.0f %10.2f %14.0f\n", "ffmpeg", ffm.dBytes, ffm.dSeconds, ffm.rate());
    printf("ratio %.2f; target: library >= 0.9 x ffmpeg: %s\n", dRatio, dRatio >= 0.9 ? "met" : "NOT met");
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    server.stop();
    kill(rtspPid, SIGTERM);
    waitpid(rtspPid, nullptr, 0);
    return 0;
}
