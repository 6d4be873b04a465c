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

constexpr const char *kUser = "admin";
constexpr const char *kPassword = "Bench-pw1";
constexpr double kTarget = 1.0;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> linesOf(const std::string &strCommand)
{
    std::vector<std::string> lines;
    FILE *pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr) {
        return lines;
    }
    char szLine[256];
    while (fgets(szLine, sizeof(szLine), pPipe) != nullptr) {
        std::string strLine = szLine;
        while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == ',')) {
            strLine.pop_back();
        }
        if (!strLine.empty()) {
            lines.push_back(strLine);
        }
    }
    pclose(pPipe);
    return lines;
}

// The video frames of a file: "size,flags" each, in order.
std::vector<std::string> framesOf(const std::string &strFile)
{
    return linesOf("ffprobe -v error -select_streams v:0 -show_entries packet=size,flags -of csv=p=0 '" + strFile +
                   "' 2>/dev/null");
}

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

// Whether the relay session of a download has ended: the server sent all.
bool streamEnded(LPVOID lpLoad)
{
    const int64_t llSession = static_cast<ns_Velkit::CNetMedia *>(lpLoad)->getStreamSessionNo(0);
    uint32_t adwRequest[2] = {ZOMA_RM_STATUS_PLAYING, 1};
    return llSession >= 0 && ZOMA_RM_IsSupport(static_cast<uint32_t>(llSession), adwRequest) == 0 &&
           adwRequest[1] == 0;
}

Run runLibrary(LPVOID lpUserID, const std::string &strOut, int iSeconds)
{
    PlayBackCond st{};
    st.dwChannelID = 1;
    st.tBeginTime = 1700000000;
    st.tEndTime = st.tBeginTime + iSeconds;
    st.dwLinkMode = 1;
    st.dwDownloadSpeed = 0;
    Run run;
    unlink(strOut.c_str());
    const Clock::time_point start = Clock::now();
    LPVOID lpLoad = KORVAL_GetFileByTime(lpUserID, &st, strOut.c_str(), 0);
    if (lpLoad == nullptr) {
        fprintf(stderr, "KORVAL_GetFileByTime failed: %u\n", KORVAL_GetLastError());
        return run;
    }
    bool bEnded = false;
    while (!(bEnded = streamEnded(lpLoad)) && secondsSince(start) < iSeconds * 3 + 30) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    KORVAL_StopGetFile(lpLoad);
    run.dSeconds = secondsSince(start);
    if (!bEnded) {
        fprintf(stderr, "the library's download did not reach the end\n");
        return run;
    }
    run.frames = framesOf(strOut);
    run.bOk = true;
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
    if (system("ffmpeg -version > /dev/null 2>&1") != 0 || system("ffprobe -version > /dev/null 2>&1") != 0) {
        fprintf(stderr, "ffmpeg is not installed (scripts/deps.sh installs it)\n");
        return 1;
    }
    const bench::ScratchDir scratch("korval_download_bench");
    if (scratch.path().empty()) {
        return 1;
    }
    const std::string &strDir = scratch.path();
    const std::string strClip = strDir + "/clip.mp4";
    // Noise keeps the encoder at its rate.
    const std::string strMake = "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i testsrc2=size=1920x1080:rate=25 "
                                "-t " + std::to_string(iSeconds) + " -vf noise=alls=12:allf=t -c:v libx264 "
                                "-preset ultrafast -b:v 8M -maxrate 8M -bufsize 8M -g 25 -pix_fmt yuv420p -y " + strClip;
    if (system(strMake.c_str()) != 0) {
        fprintf(stderr, "ffmpeg cannot make the recording\n");
        return 1;
    }
    const std::vector<std::string> clipFrames = framesOf(strClip);
    LOG_SetPath(strDir.c_str());
    pid_t rtspPid = -1;
    const uint16_t usRtsp = bench::startRtsp(strDir, {"--file", strClip}, rtspPid);
    if (usRtsp == 0) {
        fprintf(stderr, "the RTSP server did not start (scripts/deps.sh installs GStreamer)\n");
        return 1;
    }
    const std::string strUrl = "rtsp://127.0.0.1:" + std::to_string(usRtsp) + "/fastfile";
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
    kill(rtspPid, SIGTERM);
    waitpid(rtspPid, nullptr, 0);
    return bData && dRatio >= kTarget ? 0 : 1;
}
