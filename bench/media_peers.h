// What the media benchmarks share: a scratch directory under /tmp, the RTSP
// server of the tests as a child process on 127.0.0.1, a login to devsim's
// Ovra device, the CPU a process used, and what ffprobe reads of the files
// written.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "platform/relay/zoma_rm.h"
#include "src/media/NetMedia.h"

extern char **environ;

namespace bench {

// A directory of its own under /tmp (recordings, files written, logs),
// removed with all it holds when the bench leaves the scope, on every way
// out of main. Its path is empty when it could not be made.
class ScratchDir {
public:
    explicit ScratchDir(const char *pszPrefix)
    {
        std::string strTemplate = std::string("/tmp/") + pszPrefix + ".XXXXXX";
        if (mkdtemp(&strTemplate[0]) != nullptr) {
            m_strPath = strTemplate;
        }
    }
    ~ScratchDir()
    {
        if (!m_strPath.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_strPath, ec);
        }
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// tests/media/rtsp_server.py with extra arguments; its port, or 0 when it
// did not come up.
inline uint16_t startRtsp(const std::string &strDir, const std::vector<std::string> &extra, pid_t &pid)
{
    const std::string strScript = std::string(KORVAL_SOURCE_DIR) + "/tests/media/rtsp_server.py";
    const std::string strPortFile = strDir + "/rtsp.port";
    std::mt19937 random(std::random_device{}());
    const std::string strBase = std::to_string(42000 + 2 * static_cast<int>(random() % 7000));
    std::vector<std::string> args = {"/usr/bin/python3", strScript, "--port-file", strPortFile, "--udp-base", strBase,
                                     "--lifetime", "600"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char *> argv;
    for (std::string &arg : args) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return 0;
    }
    for (int i = 0; i < 300; ++i) {
        std::ifstream in(strPortFile);
        unsigned uPort = 0;
        if (in >> uPort && uPort > 0) {
            return static_cast<uint16_t>(uPort);
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

// A session on the device at 127.0.0.1:usPort; null (reported) on failure.
inline LPVOID login(uint16_t usPort, const char *pszUser, const char *pszPassword, uint32_t udwDevType)
{
    DeviceLoginRecord stLogin{};
    snprintf(stLogin.szDevIP, sizeof(stLogin.szDevIP), "127.0.0.1");
    stLogin.udwDevPort = usPort;
    snprintf(stLogin.szUserName, sizeof(stLogin.szUserName), "%s", pszUser);
    snprintf(stLogin.szPassword, sizeof(stLogin.szPassword), "%s", pszPassword);
    stLogin.udwProtocol = 1;
    stLogin.udwDevType = udwDevType;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stLogin, &stLock);
    if (lpUserID == nullptr) {
        fprintf(stderr, "login failed: %u\n", KORVAL_GetLastError());
    }
    return lpUserID;
}

// User and system seconds of a process so far; -1 when it is gone.
inline double cpuOfProcess(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string strStat;
    if (!std::getline(in, strStat)) {
        return -1;
    }
    // After the command name in parentheses: state is field 3, utime 14, stime 15.
    size_t pos = strStat.rfind(')');
    if (pos == std::string::npos) {
        return -1;
    }
    std::istringstream fields(strStat.substr(pos + 2));
    std::string strField;
    double dTicks = 0;
    for (int i = 3; i <= 15 && fields >> strField; ++i) {
        if (i >= 14) {
            dTicks += std::atof(strField.c_str());
        }
    }
    return dTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The lines a command prints, without their ends and trailing commas.
inline std::vector<std::string> linesOf(const std::string &strCommand)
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
inline std::vector<std::string> framesOf(const std::string &strFile)
{
    return linesOf("ffprobe -v error -select_streams v:0 -show_entries packet=size,flags -of csv=p=0 '" + strFile +
                   "' 2>/dev/null");
}

// A recording made here with ffmpeg (its input and encoding arguments) and
// the RTSP server serving it (as /file and /fastfile); false, with the
// reason told, when either cannot be had.
struct ServedRecording {
    std::string strClip;
    std::vector<std::string> frames;
    uint16_t usRtsp = 0;
    pid_t rtspPid = -1;
    ~ServedRecording()
    {
        if (rtspPid > 0) {
            kill(rtspPid, SIGTERM);
            waitpid(rtspPid, nullptr, 0);
        }
    }
};

inline bool recordAndServe(const std::string &strDir, const std::string &strArgs, ServedRecording &rec)
{
    if (system("ffmpeg -version > /dev/null 2>&1") != 0 || system("ffprobe -version > /dev/null 2>&1") != 0) {
        fprintf(stderr, "ffmpeg is not installed (scripts/deps.sh installs it)\n");
        return false;
    }
    rec.strClip = strDir + "/clip.mp4";
    if (system(("ffmpeg -nostdin -hide_banner -loglevel error " + strArgs + " -y " + rec.strClip).c_str()) != 0) {
        fprintf(stderr, "ffmpeg cannot make the recording\n");
        return false;
    }
    rec.frames = framesOf(rec.strClip);
    rec.usRtsp = startRtsp(strDir, {"--file", rec.strClip}, rec.rtspPid);
    if (rec.usRtsp == 0) {
        fprintf(stderr, "the RTSP server did not start (scripts/deps.sh installs GStreamer)\n");
        return false;
    }
    return true;
}

// Whether the relay session of a download has ended: the server sent all.
inline bool streamEnded(LPVOID lpLoad)
{
    const int64_t llSession = static_cast<ns_Velkit::CNetMedia *>(lpLoad)->getStreamSessionNo(0);
    uint32_t adwRequest[2] = {ZOMA_RM_STATUS_PLAYING, 1};
    return llSession >= 0 && ZOMA_RM_IsSupport(static_cast<uint32_t>(llSession), adwRequest) == 0 &&
           adwRequest[1] == 0;
}

// A download of a recording iSeconds long into strOut, at the speed code,
// begun by start from the filled condition, waited for up to iSeconds *
// iSlack + 30 s. Its time in seconds; negative when it did not begin or did
// not reach the end (said on stderr).
inline double downloadToEnd(const std::function<LPVOID(PlayBackCond *)> &start, uint32_t udwSpeed,
                            const std::string &strOut, int iSeconds, int iSlack)
{
    PlayBackCond st{};
    st.dwChannelID = 1;
    st.tBeginTime = 1700000000;
    st.tEndTime = st.tBeginTime + iSeconds;
    st.dwLinkMode = 1;
    st.dwDownloadSpeed = udwSpeed;
    unlink(strOut.c_str());
    const Clock::time_point begun = Clock::now();
    LPVOID lpLoad = start(&st);
    if (lpLoad == nullptr) {
        fprintf(stderr, "the download did not begin: %u\n", KORVAL_GetLastError());
        return -1;
    }
    bool bEnded = false;
    while (!(bEnded = streamEnded(lpLoad)) && secondsSince(begun) < iSeconds * iSlack + 30) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double dSeconds = secondsSince(begun);
    KORVAL_StopGetFile(lpLoad);
    if (!bEnded) {
        fprintf(stderr, "the download did not reach the end\n");
        return -1;
    }
    return dSeconds;
}

}  // namespace bench
