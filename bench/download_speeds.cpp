// Download speeds: a recording (H.264 320x240, made here with ffmpeg) served
// by the GStreamer RTSP server of the tests (tests/media/rtsp_server.py on
// 127.0.0.1), downloaded with KORVAL_GetFileByURL over TCP at download
// speeds 0 (normal), 1 (twice) and 7 (half), from the server's paced mount
// and from its unpaced one (which sends as fast as the connection takes
// it, so that only the relay's own pace holds it back). Each download's
// time runs from its start to the server's end of the stream.
//
// Every file must hold every frame of the recording (the first key frame
// may carry the parameter sets besides), with the recording's length; a download at twice the speed must take at most 0.65 of the
// recording's length (and, unpaced, at least 0.4 of it: the relay holds it
// to its rate), one at half the speed at least 1.7 of it; otherwise the
// program exits with 1.
//
//   bench_download_speeds [seconds of recording]   (default 6)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

namespace {

using bench::downloadToEnd;
using bench::framesOf;
using bench::linesOf;

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";

double secondsOf(const std::string &strFile)
{
    const std::vector<std::string> lines =
        linesOf("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + strFile + "' 2>/dev/null");
    return lines.empty() ? -1 : std::atof(lines[0].c_str());
}

// The recording's frames, in order; a server that starts the stream anew
// (at another speed) may put its parameter sets before the first key frame.
bool sameFrames(const std::vector<std::string> &got, const std::vector<std::string> &clip)
{
    if (got.size() != clip.size() || got.empty()) {
        return false;
    }
    const auto sizeOf = [](const std::string &strFrame) { return std::atol(strFrame.c_str()); };
    const auto flagsOf = [](const std::string &strFrame) { return strFrame.substr(strFrame.find(',') + 1); };
    return std::equal(got.begin() + 1, got.end(), clip.begin() + 1) && flagsOf(got[0]) == flagsOf(clip[0]) &&
           sizeOf(got[0]) >= sizeOf(clip[0]);
}

struct Run {
    bool bOk = false;
    double dSeconds = 0;
    double dFileSeconds = 0;
    std::vector<std::string> frames;
};

Run download(LPVOID lpUserID, const std::string &strUrl, uint32_t udwSpeed, const std::string &strOut, int iSeconds)
{
    Run run;
    run.dSeconds = downloadToEnd(
        [&](PlayBackCond *pCond) { return KORVAL_GetFileByURL(lpUserID, strUrl.c_str(), pCond, strOut.c_str(), 0); },
        udwSpeed, strOut, iSeconds, 4);
    if (run.dSeconds >= 0) {
        run.frames = framesOf(strOut);
        run.dFileSeconds = secondsOf(strOut);
        run.bOk = true;
    }
    return run;
}

}  // namespace

int main(int argc, char **argv)
{
    const int iSeconds = argc > 1 ? std::max(2, atoi(argv[1])) : 6;
    const bench::ScratchDir scratch("korval_speeds_bench");
    if (scratch.path().empty()) {
        return 1;
    }
    const std::string &strDir = scratch.path();
    bench::ServedRecording rec;
    if (!bench::recordAndServe(strDir,
                               "-f lavfi -i testsrc=size=320x240:rate=25 -t " + std::to_string(iSeconds) +
                                   " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p",
                               rec)) {
        return 1;
    }
    const std::vector<std::string> &clipFrames = rec.frames;
    LOG_SetPath(strDir.c_str());
    const std::string strBase = "rtsp://127.0.0.1:" + std::to_string(rec.usRtsp);
    devsim::Server server;
    devsim::OvraDevice device(server);
    device.setCredentials(kUser, kPassword);
    if (!server.start() || !KORVAL_Init()) {
        return 1;
    }
    LPVOID lpUserID = bench::login(server.port(), kUser, kPassword, 101);
    if (lpUserID == nullptr) {
        return 1;
    }
    struct Case {
        const char *pszPath;
        uint32_t udwSpeed;  // download speed
        double dMin;        // bounds of the time, in recording lengths
        double dMax;
    } cases[] = {
        {"/file", 0, 0.0, 1e9},     {"/file", 1, 0.0, 0.65},     {"/file", 7, 1.7, 1e9},
        {"/fastfile", 1, 0.4, 0.65}, {"/fastfile", 7, 1.7, 1e9},
    };
    printf("downloads of a %d s recording (%zu frames) over TCP\n", iSeconds, clipFrames.size());
    printf("%-10s %6s %10s %10s %8s  %s\n", "mount", "speed", "seconds", "lengths", "file s", "goal (lengths)");
    bool bAll = true;
    for (const Case &c : cases) {
        const Run run = download(lpUserID, strBase + c.pszPath, c.udwSpeed, strDir + "/out.mp4", iSeconds);
        const bool bFrames = run.bOk && sameFrames(run.frames, clipFrames) && std::fabs(run.dFileSeconds - iSeconds) < 0.5;
        const double dLengths = run.dSeconds / iSeconds;
        const bool bTime = run.bOk && dLengths >= c.dMin && dLengths <= c.dMax;
        bAll = bAll && bFrames && bTime;
        char szGoal[64] = "reference";
        if (c.dMin > 0 && c.dMax < 1e9) {
            snprintf(szGoal, sizeof(szGoal), "%.2f to %.2f", c.dMin, c.dMax);
        } else if (c.dMax < 1e9) {
            snprintf(szGoal, sizeof(szGoal), "at most %.2f", c.dMax);
        } else if (c.dMin > 0) {
            snprintf(szGoal, sizeof(szGoal), "at least %.2f", c.dMin);
        }
        printf("%-10s %6u %10.3f %10.2f %8.2f  %s: %s\n", c.pszPath, c.udwSpeed, run.dSeconds, dLengths,
               run.dFileSeconds, szGoal, !bFrames ? "NOT the recording's frames" : (bTime ? "met" : "NOT met"));
    }
    KORVAL_Logout(lpUserID);
    KORVAL_Cleanup();
    server.stop();
    return bAll ? 0 : 1;
}
