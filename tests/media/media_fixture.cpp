#include "media/media_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "common/bp/log_writer.h"
#include "src/media/media_libs.h"

extern char **environ;

namespace media_test {

namespace {

const char *const kPython = "/usr/bin/python3";

std::string scriptPath(const char *pszName)
{
    return std::string(KORVAL_MEDIA_TEST_DIR) + "/" + pszName;
}

// Runs the whole program in a network namespace of its own with loopback up,
// when the system lets it (root, or a user namespace); otherwise it stays in
// the machine's namespace and the tests that would bind wider skip.
bool isolate()
{
    if (unshare(CLONE_NEWNET) != 0) {
        return false;
    }
    int iSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (iSocket < 0) {
        return false;
    }
    ifreq request = {};
    strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool bUp = ioctl(iSocket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    bUp = bUp && ioctl(iSocket, SIOCSIFFLAGS, &request) == 0;
    close(iSocket);
    return bUp;
}

const bool g_bIsolated = isolate();

std::mutex g_routeMutex;
std::map<uint32_t, int32_t> g_routes;

StreamEvents g_relayEvents;
StreamEvents g_rtmpEvents;

void onParseVideo(int32_t, const REZuvaze_ParseVideoInfo *pInfo, void *pUser, uint32_t)
{
    Seen *pSeen = static_cast<Seen *>(pUser);
    ++pSeen->udwVideoFrames;
    std::lock_guard<std::mutex> lock(pSeen->mutex);
    pSeen->videoCodecs.insert(pInfo->udwEncodeType);
    pSeen->users.insert(pUser);
}

void onParseAudio(int32_t, const REZuvaze_ParseAudioInfo *pInfo, void *pUser, uint32_t)
{
    Seen *pSeen = static_cast<Seen *>(pUser);
    ++pSeen->udwAudioFrames;
    std::lock_guard<std::mutex> lock(pSeen->mutex);
    pSeen->audioCodecs.insert(pInfo->udwEncodeType);
}

void onDecodeVideo(int32_t, const REZuvaze_DecodeVideoInfo *pInfo, void *pUser, uint32_t)
{
    Seen *pSeen = static_cast<Seen *>(pUser);
    pSeen->udwWidth = pInfo->udwWidth;
    pSeen->udwHeight = pInfo->udwHeight;
    ++pSeen->udwPictures;
}

void onDecodeAudio(int32_t, const REZuvaze_DecodeAudioInfo *pInfo, void *pUser, uint32_t)
{
    if (pInfo->udwBufSize > 0) {
        ++static_cast<Seen *>(pUser)->udwAudioBlocks;
    }
}

void onData(int32_t, uint32_t, const uint8_t *, uint32_t udwSize, void *pUser, uint32_t)
{
    if (udwSize > 0) {
        ++static_cast<Seen *>(pUser)->udwDataBlocks;
    }
}

}  // namespace

bool networkIsolated()
{
    return g_bIsolated;
}

std::string run(const std::string &strCommand)
{
    std::string strOut;
    FILE *pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr) {
        return strOut;
    }
    char szLine[256];
    while (fgets(szLine, sizeof(szLine), pPipe) != nullptr) {
        strOut += szLine;
    }
    pclose(pPipe);
    return strOut;
}

double durationOf(const std::string &strFile)
{
    const std::string strOut =
        run("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + strFile + "' 2>/dev/null");
    return strOut.empty() || strOut.find("N/A") != std::string::npos ? -1.0 : std::atof(strOut.c_str());
}

bool eventually(const std::function<bool()> &cond, int iSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// ---------------------------------------------------------------- peers

bool Peer::start(const std::vector<std::string> &args, const std::string &portFile)
{
    if (access(kPython, X_OK) != 0) {
        m_strSkip = "python3 is not installed";
        return false;
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(kPython));
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    unlink(portFile.c_str());  // a port file of an earlier peer
    pid_t pid = -1;
    if (posix_spawn(&pid, kPython, nullptr, nullptr, argv.data(), environ) != 0) {
        m_strSkip = "cannot start python3";
        return false;
    }
    m_iPid = pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int iStatus = 0;
        if (waitpid(m_iPid, &iStatus, WNOHANG) == m_iPid) {
            m_iPid = -1;
            if (WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 77) {
                m_strSkip = "the packages of the media peer are not installed (scripts/deps.sh installs them)";
            }
            return false;
        }
        std::ifstream in(portFile);
        unsigned uPort = 0;
        if (in >> uPort && uPort > 0 && uPort < 65536) {
            m_usPort = static_cast<uint16_t>(uPort);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop();
    return false;
}

void endChild(int &iPid)
{
    if (iPid <= 0) {
        return;
    }
    kill(iPid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(iPid, nullptr, WNOHANG) == iPid) {
            iPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(iPid, SIGKILL);
    waitpid(iPid, nullptr, 0);
    iPid = -1;
}

void Peer::stop()
{
    resume();  // a stopped process ends only once it goes on
    endChild(m_iPid);
}

void Peer::suspend()
{
    if (m_iPid > 0 && kill(m_iPid, SIGSTOP) == 0) {
        // Stopped once this returns, unless it ended meanwhile.
        int iStatus = 0;
        if (waitpid(m_iPid, &iStatus, WUNTRACED) == m_iPid && !WIFSTOPPED(iStatus)) {
            m_iPid = -1;
        }
    }
}

void Peer::resume()
{
    if (m_iPid > 0) {
        kill(m_iPid, SIGCONT);
    }
}

bool RtspServer::start(const korval_test::TempDir &dir, const RtspOptions &options)
{
    std::mt19937 random(std::random_device{}());
    int iBase = 42000 + 2 * static_cast<int>(random() % 7000);
    std::vector<std::string> args = {scriptPath("rtsp_server.py"), "--port-file", dir.file("rtsp.port"),
                                     "--udp-base", std::to_string(iBase), "--lifetime", "300"};
    if (!options.strUser.empty()) {
        args.insert(args.end(), {"--user", options.strUser, "--auth", options.bBasic ? "basic" : "digest"});
        if (options.strPasswordFile.empty()) {
            args.insert(args.end(), {"--password", options.strPassword});
        } else {
            args.insert(args.end(), {"--password-file", options.strPasswordFile});
        }
    }
    if (!options.users.empty()) {
        std::ofstream out(dir.file("rtsp_users"));
        for (const auto &user : options.users) {
            out << user.first << '\t' << user.second << '\n';
        }
        args.insert(args.end(), {"--users", dir.file("rtsp_users")});
    }
    m_strAuthLog.clear();
    if (options.bAuthLog) {
        m_strAuthLog = dir.file("rtsp_auth.log");
        unlink(m_strAuthLog.c_str());
        args.insert(args.end(), {"--auth-log", m_strAuthLog});
    }
    if (!options.strFile.empty()) {
        args.insert(args.end(), {"--file", options.strFile});
    }
    for (const auto &clip : options.clips) {
        args.insert(args.end(), {"--clip", clip.first + "=" + clip.second});
    }
    if (!options.strTalkFile.empty()) {
        args.insert(args.end(), {"--talk-file", options.strTalkFile});
    }
    if (options.iSessionTimeout > 0) {
        args.insert(args.end(), {"--session-timeout", std::to_string(options.iSessionTimeout)});
    }
    m_strRequestLog.clear();
    if (options.bRequestLog) {
        m_strRequestLog = dir.file("rtsp_requests.log");
        unlink(m_strRequestLog.c_str());
        args.insert(args.end(), {"--request-log", m_strRequestLog});
    }
    return Peer::start(args, dir.file("rtsp.port"));
}

size_t RtspServer::requests(const std::string &strMethod, const std::string &strPath) const
{
    return rateHeaders(strMethod, strPath).size();
}

std::vector<std::string> RtspServer::rateHeaders(const std::string &strMethod, const std::string &strPath) const
{
    std::ifstream in(m_strRequestLog);
    const std::string strWanted = strMethod + " " + strPath;
    std::vector<std::string> headers;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine == strWanted) {
            headers.emplace_back();
        } else if (strLine.compare(0, strWanted.size() + 1, strWanted + " ") == 0) {
            headers.push_back(strLine.substr(strWanted.size() + 1));
        }
    }
    return headers;
}

std::vector<std::string> RtspServer::answers(bool bTaken) const
{
    std::ifstream in(m_strAuthLog);
    const std::string strMark = bTaken ? "ok " : "refused ";
    std::vector<std::string> values;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.compare(0, strMark.size(), strMark) == 0) {
            values.push_back(strLine.substr(strMark.size()));
        }
    }
    return values;
}

std::string RtspServer::url(const std::string &strPath, const std::string &strUserInfo) const
{
    return "rtsp://" + (strUserInfo.empty() ? std::string() : strUserInfo + "@") + "127.0.0.1:" +
           std::to_string(port()) + strPath;
}

bool HttpServer::start(const korval_test::TempDir &dir, const std::string &strRoot)
{
    return Peer::start({scriptPath("http_server.py"), "--port-file", dir.file("http.port"), "--dir", strRoot,
                        "--lifetime", "300"},
                       dir.file("http.port"));
}

std::string HttpServer::url(const std::string &strPath) const
{
    return "http://127.0.0.1:" + std::to_string(port()) + strPath;
}

bool RtmpServer::start(const korval_test::TempDir &dir)
{
    return Peer::start({scriptPath("rtmp_server.py"), "--port-file", dir.file("rtmp.port"), "--dir", dir.path(),
                        "--lifetime", "300"},
                       dir.file("rtmp.port"));
}

std::string RtmpServer::url() const
{
    return "rtmp://127.0.0.1:" + std::to_string(port()) + "/live/test";
}

// ---------------------------------------------------------------- callbacks

void watchPort(int32_t dwPort, Seen &seen, bool bDecode)
{
    ASSERT_EQ(REZuvaze_SetParseVideoCallBack(dwPort, &onParseVideo, 1, &seen), 1);
    ASSERT_EQ(REZuvaze_SetParseAudioCallBack(dwPort, &onParseAudio, 1, &seen), 1);
    ASSERT_EQ(REZuvaze_SetDataCallBack(dwPort, &onData, 1, &seen), 1);
    if (bDecode) {
        ASSERT_EQ(REZuvaze_SetDecodeVideoCallBack(dwPort, &onDecodeVideo, 1, &seen), 1);
        ASSERT_EQ(REZuvaze_SetDecodeAudioCallBack(dwPort, &onDecodeAudio, 1, &seen), 1);
    }
}

void routeSession(uint32_t udwSessionNo, int32_t dwPort)
{
    std::lock_guard<std::mutex> lock(g_routeMutex);
    g_routes[udwSessionNo] = dwPort;
}

void unrouteSession(uint32_t udwSessionNo)
{
    std::lock_guard<std::mutex> lock(g_routeMutex);
    g_routes.erase(udwSessionNo);
}

void routedData(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen)
{
    int32_t dwPort = 0;
    {
        std::lock_guard<std::mutex> lock(g_routeMutex);
        auto it = g_routes.find(udwSessionNo);
        if (it == g_routes.end()) {
            return;
        }
        dwPort = it->second;
    }
    REZuvaze_InputData(dwPort, pData, udwLen);
}

bool StreamEvents::has(uint32_t udwSession)
{
    std::lock_guard<std::mutex> lock(mutex);
    return lastEvent.count(udwSession) > 0;
}

StreamEvents &relayEvents()
{
    return g_relayEvents;
}

StreamEvents &rtmpEvents()
{
    return g_rtmpEvents;
}

void relayEvent(uint32_t udwSessionNo, uint32_t udwType)
{
    std::lock_guard<std::mutex> lock(g_relayEvents.mutex);
    g_relayEvents.lastEvent[udwSessionNo] = udwType;
}

void rtmpEvent(uint32_t udwHandle, uint32_t udwType)
{
    std::lock_guard<std::mutex> lock(g_rtmpEvents.mutex);
    g_rtmpEvents.lastEvent[udwHandle] = udwType;
}

uint16_t freeUdpPortPair()
{
    for (uint16_t usPort = 46000; usPort < 60000; usPort = static_cast<uint16_t>(usPort + 64)) {
        bool bFree = true;
        for (uint16_t i = 0; i < 4 && bFree; ++i) {
            int iSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr = {};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(usPort + i));
            bFree = bind(iSocket, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
            close(iSocket);
        }
        if (bFree) {
            return usPort;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- fixture

void MediaTest::SetUp()
{
    korval_test::logInto(m_dir);
    ASSERT_EQ(ZOMA_RM_Init(16, &relayEvent, &routedData, &routedData, &ns_Velkit::RM_LogCallBack), 0);
    ASSERT_EQ(RIVaru_Init(16, &rtmpEvent, nullptr, &ns_Velkit::RTMP_LogCallBack), 0);
    ASSERT_EQ(REZuvaze_Init(16), 1);
    REZuvaze_SetLogCallBack(&ns_Velkit::PLAYER_LogCallBack);
}

void MediaTest::TearDown()
{
    ZOMA_RM_Cleanup();
    REZuvaze_Cleanup();
    RIVaru_Cleanup();
    LOG_ResetForTesting();
}

bool MediaTest::rtspOrSkip(RtspServer &server, const RtspOptions &options)
{
    if (server.start(m_dir, options)) {
        return true;
    }
    if (!server.skipReason().empty()) {
        return false;
    }
    ADD_FAILURE() << "the RTSP server did not start";
    return false;
}

int32_t MediaTest::startPull(const std::string &strUrl, bool bUdp, Seen &seen, uint32_t *pudwSession, bool bDecode)
{
    int32_t dwPort = 0;
    EXPECT_EQ(REZuvaze_GetPort(&dwPort), 1);
    watchPort(dwPort, seen, bDecode);
    uint32_t udwSpare = 0;
    EXPECT_EQ(ZOMA_RM_GetSpareSessionNo(&udwSpare), 0);
    uint16_t usLocal = 0;
    if (bUdp) {
        usLocal = freeUdpPortPair();
        EXPECT_EQ(REZuvaze_OpenNetStream(dwPort, "", usLocal, "0.0.0.0", 0, 0), 1);
    } else {
        EXPECT_EQ(REZuvaze_OpenInputStream(dwPort, 0, 0, 0), 1);
        routeSession(udwSpare, dwPort);
    }
    char szSessionId[64] = {};
    int32_t dwRet = ZOMA_RM_StartStreamV2(udwSpare, strUrl.c_str(), bUdp ? ZOMA_RM_FLAG_UDP : 0, "", usLocal, usLocal,
                                          1, ZOMA_RM_SPEED_NORMAL, 0, 0, 0, bUdp ? nullptr : &routedData,
                                          ZOMA_RM_START_NORMAL, pudwSession, szSessionId);
    EXPECT_EQ(dwRet, 0) << "mapped: " << ns_Velkit::mapRelayError(static_cast<uint32_t>(dwRet));
    if (dwRet == 0) {
        EXPECT_EQ(*pudwSession, udwSpare);
        EXPECT_NE(szSessionId[0], '\0');
    }
    return dwPort;
}

void MediaTest::stopPull(uint32_t udwSession, int32_t dwPort, bool bUdp)
{
    EXPECT_EQ(ZOMA_RM_StopStream(udwSession), 0);
    unrouteSession(udwSession);
    EXPECT_EQ(bUdp ? REZuvaze_CloseNetStream(dwPort) : REZuvaze_CloseInputStream(dwPort), 1);
    EXPECT_EQ(REZuvaze_FreePort(dwPort), 1);
}

}  // namespace media_test
