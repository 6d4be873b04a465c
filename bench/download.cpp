// Download throughput: a recording (H.264 1920x1080 at 8 Mbit/s, made here
// with ffmpeg) served by the GStreamer RTSP server of the tests
// (tests/media/rtsp_server.py on 127.0.0.1) from its unpaced mount, which
// sends as fast as the connection takes it. The library downloads it with
// KORVAL_GetFileByTime over TCP (speed 0: the relay never holds the stream
// back) and is stopped as soon as the server has ended the stream;
// `ffmpeg -rtsp_transport tcp -i URL -c copy` reads the same recording in the
// same run. Each side's time runs from its start to its file being complete,
// and its rate is the video payload of its file over that time.
//
// Both files must hold every frame of the recording (same sizes and key
// frames, in order), and the library's best rate must reach ffmpeg's best;
// otherwise the program exits with 1.
//
//   bench_download [seconds of recording] [rounds]   (default 20 and 3)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/media_peers.h"
#include "common/bp/log_writer.h"
#include "demo_device.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "platform/relay/zoma_rm.h"
#include "src/media/NetMedia.h"

namespace {

using bench::Clock;
using bench::framesOf;
using bench::secondsSince;
using bench::downloadToEnd;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";
constexpr double kTarget = 1.0;

double payloadOf(const std::vector<std::string> &frames)
{
    double dBytes = 0;
    for (const std::string &strFrame : frames) {
        dBytes += std::atof(strFrame.c_str());
    }
    return dBytes;
}

struct Run {
    bool bOk = false;
    double dSeconds = 0;
    std::vector<std::string> frames;
};

Run runLibrary(LPVOID lpUserID, const std::string &strOut, int iSeconds)
{
    Run run;
    run.dSeconds = downloadToEnd(
        [&](PlayBackCond *pCond) { return KORVAL_GetFileByTime(lpUserID, pCond, strOut.c_str(), 0); }, 0, strOut,
        iSeconds, 3);
    if (run.dSeconds >= 0) {
        run.frames = framesOf(strOut);
        run.bOk = true;
    }
    return run;
}

Run runFfmpeg(const std::string &strUrl, const std::string &strOut)
{
    const std::string strCommand = "ffmpeg -nostdin -hide_banner -loglevel error -rtsp_transport tcp -i '" + strUrl +
                                   "' -c copy -y '" + strOut + "'";
    Run run;
    const Clock::time_point start = Clock::now();
    const int iStatus = system(strCommand.c_str());
    run.dSeconds = secondsSince(start);
    if (iStatus != 0) {
        fprintf(stderr, "ffmpeg failed\n");
        return run;
    }
    run.frames = framesOf(strOut);
    run.bOk = true;
    return run;
}

}  // namespace

int main(int argc, char **argv)
{
    const int iSeconds = argc > 1 ? std::max(2, atoi(argv[1])) : 20;
    const int iRounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const bench::ScratchDir scratch("korval_download_bench");
    if (scratch.path().empty()) {
        return 1;
    }
    const std::string &strDir = scratch.path();
    // Noise keeps the encoder at its rate.
    bench::ServedRecording rec;
    if (!bench::recordAndServe(strDir,
                               "-f lavfi -i testsrc2=size=1920x1080:rate=25 -t " + std::to_string(iSeconds) +
                                   " -vf noise=alls=12:allf=t -c:v libx264 -preset ultrafast -b:v 8M -maxrate 8M "
                                   "-bufsize 8M -g 25 -pix_fmt yuv420p",
                               rec)) {
        return 1;
    }
    const std::vector<std::string> &clipFrames = rec.frames;
    LOG_SetPath(strDir.c_str());
    const std::string strUrl = "rtsp://127.0.0.1:" + std::to_string(rec.usRtsp) + "/fastfile";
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
    const double dPayload = payloadOf(clipFrames);
    printf("download of a %d s recording (%zu frames, %.1f MB of video) over TCP, unpaced, %s\n", iSeconds,
           clipFrames.size(), dPayload / 1e6, strUrl.c_str());
    printf("%-6s %-8s %10s %14s  %s\n", "round", "", "seconds", "bytes/s", "frames");
    bool bData = true;
    double dBestLib = 0;
    double dBestFfm = 0;
    for (int i = 1; i <= iRounds; ++i) {
        const Run runs[2] = {runLibrary(lpUserID, strDir + "/library.mp4", iSeconds),
                             runFfmpeg(strUrl, strDir + "/ffmpeg.mp4")};
        const char *const kNames[2] = {"library", "ffmpeg"};
        for (int side = 0; side < 2; ++side) {
            const Run &run = runs[side];
            const bool bSame = run.bOk && run.frames == clipFrames;
            bData = bData && bSame;
            const double dRate = run.bOk && run.dSeconds > 0 ? dPayload / run.dSeconds : 0;
            if (bSame) {
                double &dBest = side == 0 ? dBestLib : dBestFfm;
                dBest = std::max(dBest, dRate);
            }
            printf("%-6d %-8s %10.3f %14.0f  %zu%s\n", i, kNames[side], run.dSeconds, dRate, run.frames.size(),
                   bSame ? "" : " (not the recording's frames)");
        }
    }
    const double dRatio = dBestFfm > 0 ? dBestLib / dBestFfm : 0;
    printf("best: library %.0f B/s, ffmpeg %.0f B/s, ratio %.2f; target: library >= %.1f x ffmpeg: %s\n", dBestLib,
           dBestFfm, dRatio, kTarget, dRatio >= kTarget ? "met" : "NOT met");
    printf("every frame in every file: %s\n", bData ? "yes" : "NO");
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    server.stop();
    return bData && dRatio >= kTarget ? 0 : 1;
}
