// Cloud recordings through a cloud handle, reporting to the cloud, and this
// client's public address by STUN: on the scripted cloud, against coturn's
// STUN server on 127.0.0.1, and against a small responder of our own that
// answers what a broken or foreign server might.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "support/cloud_fixture.h"
#include "support/cloud_texts.h"
#include "support/temp_dir.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;
using korval_test::CloudLoginTest;
using korval_test::fillText;
using korval_test::handleText;
using korval_test::setText;

namespace {

constexpr SkyrelayHandle kAccount = korval_test::kCloudHandle;
LPVOID account() { return reinterpret_cast<LPVOID>(kAccount); }


FindVideoTimeCond condition()
{
    FindVideoTimeCond st = korval_test::markedRecord<FindVideoTimeCond>();
    st.udwChannelID = 5;
    st.dBeginTime = 1000.5;
    st.dEndTime = 2000.25;
    setText(st.szText, "SN-cam");
    return st;
}

class CloudRecordTest : public CloudLoginTest {
protected:
    void SetUp() override
    {
        CloudLoginTest::SetUp();
        korval_test::logInto(m_dir);
        acc().dwRecordingResult = 1;
        acc().vecVideoTimes = {{10.0, 20.0}, {30.5, 40.5}};
        install();
    }
    void TearDown() override
    {
        LOG_ResetForTesting();
        CloudLoginTest::TearDown();
    }
    CloudScriptAccount &acc() { return m_script.vecAccounts[0]; }
    bool logged(const std::string &strText) const
    {
        return korval_test::readFile(m_dir.file("test.log")).find(strText) != std::string::npos;
    }

    korval_test::TempDir m_dir;
};

// ---------------------------------------------------------------- recordings through a cloud handle

TEST_F(CloudRecordTest, DirectSearchSendsOnlyTheChannelTimesAndText)
{
    const FindVideoTimeCond stCond = condition();
    LPVOID lpList = KORVAL_FindCloudVideoTimeList_V30(account(), &stCond);
    ASSERT_NE(lpList, nullptr);
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecRecordingRequests.size(), 1u);
    const CloudRecordingRequest &req = journal.vecRecordingRequests[0];
    EXPECT_EQ(req.hCloud, kAccount);
    EXPECT_EQ(req.strDevID, "SN-cam") << "the condition's text is the text argument";
    CloudVideoTimeCond stSent;
    ASSERT_EQ(req.strCond.size(), sizeof(stSent));
    std::memcpy(&stSent, req.strCond.data(), sizeof(stSent));
    EXPECT_EQ(stSent.udwChannel, 5u);
    EXPECT_EQ(stSent.udwPad, 0u);
    EXPECT_EQ(stSent.dBegin, 1000.5);
    EXPECT_EQ(stSent.dEnd, 2000.25);
    EXPECT_EQ(std::string(stSent.szText, sizeof(stSent.szText)), std::string(sizeof(stSent.szText), '\0'))
        << "nothing of the caller's condition beyond the two times";

    VideoTimeBlock stBlock{};
    ASSERT_EQ(KORVAL_FindNextCloudVideoTime(lpList, &stBlock), TRUE);
    EXPECT_EQ(stBlock.dBeginTime, 10.0);
    EXPECT_EQ(stBlock.dEndTime, 20.0);
    ASSERT_EQ(KORVAL_FindNextCloudVideoTime(lpList, &stBlock), TRUE);
    EXPECT_EQ(stBlock.dEndTime, 40.5);
    stBlock = {-1, -1};
    EXPECT_EQ(KORVAL_FindNextCloudVideoTime(lpList, &stBlock), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoTime);
    EXPECT_EQ(stBlock.dBeginTime, -1);
    const std::string strHandle = handleText(lpList);
    EXPECT_TRUE(logged("Find next cloud video time failed, find handle : " + strHandle));
    EXPECT_EQ(KORVAL_FindCloseCloudVideoTimeList(lpList), TRUE);
    EXPECT_EQ(KORVAL_FindCloseCloudVideoTimeList(lpList), FALSE);

    // A refused search: null, and the last error as it was.
    acc().dwRecordingResult = 0;
    install();
    s_pSingleObj->setLastError(77);
    EXPECT_EQ(KORVAL_FindCloudVideoTimeList_V30(account(), &stCond), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
}

TEST_F(CloudRecordTest, DirectPlaylistGivesBackTheTimesAndTheWordOnly)
{
    VideoInfo stAnswer = korval_test::markedRecord<VideoInfo>();
    stAnswer.dTime1 = 1.5;
    stAnswer.dTime2 = 2.5;
    stAnswer.dTime3 = 3.5;
    stAnswer.udwValue = 44;
    std::memset(stAnswer.byRes, 0x11, sizeof(stAnswer.byRes));
    acc().strVideoInfo.assign(reinterpret_cast<const char *>(&stAnswer), sizeof(stAnswer));
    install();
    const FindVideoTimeCond stCond = condition();
    VideoInfo stInfo = korval_test::markedRecord<VideoInfo>();
    stInfo.dTime1 = 9.0;  // travels with the request
    ASSERT_EQ(KORVAL_GetCloudVideoM3u8Info_V30(account(), &stCond, &stInfo), TRUE);
    EXPECT_EQ(stInfo.dTime1, 1.5);
    EXPECT_EQ(stInfo.dTime2, 2.5);
    EXPECT_EQ(stInfo.dTime3, 3.5);
    EXPECT_EQ(stInfo.udwValue, 44u);
    EXPECT_EQ(stInfo.byRes[0], 0xA5u) << "the rest stays the caller's";
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecRecordingRequests.size(), 1u);
    VideoInfo stSent;
    std::memcpy(&stSent, journal.vecRecordingRequests[0].strVideoInfo.data(), sizeof(stSent));
    EXPECT_EQ(stSent.dTime1, 9.0);
    EXPECT_EQ(journal.vecRecordingRequests[0].strDevID, "SN-cam");

    // Refused: 20039 logged with the library's code, the caller's record untouched.
    acc().dwRecordingResult = 0;
    install();
    stInfo = korval_test::markedRecord<VideoInfo>();
    EXPECT_EQ(KORVAL_GetCloudVideoM3u8Info_V30(account(), &stCond, &stInfo), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), kErrCloudVideoM3u8);
    EXPECT_EQ(stInfo.udwValue, 0xA5A5A5A5u);
    const std::string strHandle = handleText(account());
    EXPECT_TRUE(logged("Get cloud video m3u8 info fail, m_lpCloudHandle : " + strHandle +
                       ", CloudError : 8, LastError : 20039"));
}

// ---------------------------------------------------------------- reporting

TEST_F(CloudRecordTest, ReportsCopyTheirRecordsAndFailuresKeepTheLastError)
{
    CloudLimitInfo stAnswer = korval_test::markedRecord<CloudLimitInfo>();
    stAnswer.udwInfo = 3;
    acc().strLimitInfo.assign(reinterpret_cast<const char *>(&stAnswer), sizeof(stAnswer));
    install();
    MobileInfo stMobile = korval_test::markedRecord<MobileInfo>();
    setText(stMobile.szInfo, "phone-1");
    NoAccountInfo stNoAccount = korval_test::markedRecord<NoAccountInfo>();
    setText(stNoAccount.szInfo, "binding-1");
    CloudLimitInfo stLimit{};
    ASSERT_EQ(KORVAL_ReportMobileInfo(account(), &stMobile, &stLimit), TRUE);
    EXPECT_EQ(std::memcmp(&stLimit, &stAnswer, sizeof(stLimit)), 0) << "all 268 bytes";
    EXPECT_EQ(KORVAL_NoAccountBinding(account(), &stNoAccount), TRUE);
    EXPECT_EQ(KORVAL_NoAccountCancel(account(), &stNoAccount), TRUE);
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    ASSERT_EQ(journal.vecCalls.size(), 3u);
    EXPECT_EQ(journal.vecCalls[0].strText, std::string(reinterpret_cast<const char *>(&stMobile), sizeof(stMobile)));
    EXPECT_EQ(journal.vecCalls[1].strCall, "NoAccountBinding");
    EXPECT_EQ(journal.vecCalls[2].strCall, "NoAccountCancel");
    EXPECT_EQ(journal.vecCalls[2].strText,
              std::string(reinterpret_cast<const char *>(&stNoAccount), sizeof(stNoAccount)));

    acc().bRefuseRequests = true;
    install();
    const struct {
        const char *pszCall;
        std::function<BOOL()> call;
        const char *pszLog;
    } calls[] = {
        {"ReportMobileInfo", [&] { return KORVAL_ReportMobileInfo(account(), &stMobile, &stLimit); },
         "Report Mobile Info Fail."},
        {"NoAccountBinding", [&] { return KORVAL_NoAccountBinding(account(), &stNoAccount); },
         "No Account Bingding Fail."},
        {"NoAccountCancel", [&] { return KORVAL_NoAccountCancel(account(), &stNoAccount); },
         "No Account Cancel Bingding Fail."},
    };
    for (const auto &c : calls) {
        stLimit = korval_test::markedRecord<CloudLimitInfo>();
        s_pSingleObj->setLastError(77);
        EXPECT_EQ(c.call(), FALSE) << c.pszCall;
        EXPECT_EQ(KORVAL_GetLastError(), 77u) << c.pszCall;
        EXPECT_TRUE(logged(c.pszLog)) << c.pszCall;
    }
    EXPECT_EQ(stLimit.udwInfo, 0xA5A5A5A5u);
}

TEST_F(CloudRecordTest, NullArgumentsAreRefusedBeforeTheCloudIsAsked)
{
    const FindVideoTimeCond stCond = condition();
    VideoInfo stInfo{};
    MobileInfo stMobile{};
    char szIP[32];
    UINT32 udwPort = 0;
    const struct {
        const char *pszCall;
        std::function<bool()> call;
    } calls[] = {
        {"FindCloudVideoTimeList_V30", [] { return KORVAL_FindCloudVideoTimeList_V30(account(), nullptr) != nullptr; }},
        {"FindNextCloudVideoTime", [] { return KORVAL_FindNextCloudVideoTime(account(), nullptr) == TRUE; }},
        {"FindCloseCloudVideoTimeList", [] { return KORVAL_FindCloseCloudVideoTimeList(nullptr) == TRUE; }},
        {"GetCloudVideoM3u8Info_V30", [&] { return KORVAL_GetCloudVideoM3u8Info_V30(nullptr, &stCond, &stInfo); }},
        {"ReportMobileInfo", [&] { return KORVAL_ReportMobileInfo(account(), &stMobile, nullptr) == TRUE; }},
        {"NoAccountBinding", [] { return KORVAL_NoAccountBinding(account(), nullptr) == TRUE; }},
        {"NoAccountCancel", [] { return KORVAL_NoAccountCancel(nullptr, nullptr) == TRUE; }},
        {"GetNatIPAddr", [&] { return KORVAL_GetNatIPAddr(account(), "127.0.0.1", szIP, nullptr) == TRUE; }},
        {"GetNatIPAddr", [&] { return KORVAL_GetNatIPAddr(account(), nullptr, szIP, &udwPort) == TRUE; }},
    };
    for (const auto &c : calls) {
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(c.call()) << c.pszCall;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << c.pszCall;
    }
    const CloudJournal journal = SKYRELAY_JournalForTesting();
    EXPECT_TRUE(journal.vecRecordingRequests.empty());
    EXPECT_TRUE(journal.vecCalls.empty());
}

// ---------------------------------------------------------------- public address by STUN

TEST_F(CloudRecordTest, ScriptedStunAnswerAndItsRefusal)
{
    m_script.strOwnPublicIP = "203.0.113.9";
    m_script.udwOwnPublicPort = 40000;
    install();
    char szIP[16];
    std::memset(szIP, 0x7F, sizeof(szIP));
    UINT32 udwPort = 0;
    ASSERT_EQ(KORVAL_GetNatIPAddr(account(), "stun.test", szIP, &udwPort), TRUE);
    EXPECT_STREQ(szIP, "203.0.113.9");
    EXPECT_EQ(udwPort, 40000u);

    m_script.strOwnPublicIP.clear();
    install();
    EXPECT_EQ(KORVAL_GetNatIPAddr(account(), "stun.test", szIP, &udwPort), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED) << "cloud code 8, mapped";
    const std::string strHandle = handleText(account());
    EXPECT_TRUE(logged("get nat ip addr fail, userID : " + strHandle));
}

// A UDP socket on 127.0.0.1 whose answers the test writes.
class StunResponder {
public:
    using Answer = std::function<std::vector<std::string>(const std::string &request)>;

    explicit StunResponder(Answer answer) : m_answer(std::move(answer))
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        socklen_t len = sizeof(addr);
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~StunResponder()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    uint32_t requests() const { return m_requests; }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) {
                continue;
            }
            char buf[1500];
            sockaddr_in from{};
            socklen_t len = sizeof(from);
            const ssize_t got = recvfrom(m_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (got <= 0) {
                continue;
            }
            m_requests++;
            for (const std::string &out : m_answer(std::string(buf, static_cast<size_t>(got)))) {
                sendto(m_fd, out.data(), out.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
            }
        }
    }

    Answer m_answer;
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<uint32_t> m_requests{0};
    std::thread m_thread;
};

std::string be16(uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string be32(uint32_t v) { return be16(static_cast<uint16_t>(v >> 16)) + be16(static_cast<uint16_t>(v)); }

// A Binding success answer to the request with the given attributes.
std::string bindingAnswer(const std::string &request, const std::string &attrs, int dwLengthDelta = 0)
{
    return be16(0x0101) + be16(static_cast<uint16_t>(attrs.size() + dwLengthDelta)) + request.substr(4, 16) + attrs;
}

std::string xorMapped(const char *pszIP, uint16_t uwPort)
{
    return be16(0x0020) + be16(8) + std::string{0, 1} + be16(uwPort ^ 0x2112) +
           be32(ntohl(inet_addr(pszIP)) ^ 0x2112A442u);
}

std::string mapped(const char *pszIP, uint16_t uwPort)
{
    return be16(0x0001) + be16(8) + std::string{0, 1} + be16(uwPort) + be32(ntohl(inet_addr(pszIP)));
}

class StunTest : public CloudRecordTest {
protected:
    void SetUp() override
    {
        CloudRecordTest::SetUp();
        // Without a scripted cloud the STUN server itself is asked.
        SKYRELAY_InstallScriptForTesting(nullptr);
    }
};

TEST_F(StunTest, MappedAddressFromOurOwnResponder)
{
    const std::string unknownAttr = be16(0x8022) + be16(5) + std::string("peer") + std::string(1, 'x') +
                                    std::string(3, '\0');  // padded to four
    const struct {
        const char *pszCase;
        StunResponder::Answer answer;
        bool bOk;
        const char *pszIP;
        uint32_t udwPort;
    } cases[] = {
        {"xor-mapped", [](const std::string &r) { return std::vector<std::string>{bindingAnswer(r, xorMapped("198.51.100.20", 4242))}; },
         true, "198.51.100.20", 4242},
        {"plain mapped after an unknown attribute",
         [&](const std::string &r) {
             return std::vector<std::string>{bindingAnswer(r, unknownAttr + mapped("192.0.2.1", 9))};
         },
         true, "192.0.2.1", 9},
        {"xor-mapped wins over mapped",
         [](const std::string &r) {
             return std::vector<std::string>{bindingAnswer(r, mapped("192.0.2.1", 9) + xorMapped("192.0.2.2", 10))};
         },
         true, "192.0.2.2", 10},
        {"another transaction first",
         [](const std::string &r) {
             std::string foreign = r;
             foreign[19] = static_cast<char>(foreign[19] ^ 0xFF);
             return std::vector<std::string>{bindingAnswer(foreign, xorMapped("10.9.9.9", 1)),
                                             bindingAnswer(r, xorMapped("198.51.100.21", 4343))};
         },
         true, "198.51.100.21", 4343},
        {"attribute longer than the answer",
         [](const std::string &r) {
             std::string attr = xorMapped("10.0.0.1", 1);
             attr[3] = 40;
             return std::vector<std::string>{bindingAnswer(r, attr)};
         },
         false, nullptr, 0},
        {"length beyond what arrived",
         [](const std::string &r) { return std::vector<std::string>{bindingAnswer(r, xorMapped("10.0.0.1", 1), 12)}; },
         false, nullptr, 0},
        {"no address at all", [](const std::string &r) { return std::vector<std::string>{bindingAnswer(r, "")}; },
         false, nullptr, 0},
        {"a header only", [](const std::string &r) { return std::vector<std::string>{r.substr(0, 12)}; }, false,
         nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszCase);
        StunResponder responder(c.answer);
        char szIP[16];
        std::memset(szIP, 0x7F, sizeof(szIP));
        UINT32 udwPort = 77;
        s_pSingleObj->setLastError(0);
        const BOOL bRet = KORVAL_GetNatIPAddr(account(), responder.address().c_str(), szIP, &udwPort);
        EXPECT_EQ(bRet, c.bOk ? TRUE : FALSE);
        if (c.bOk) {
            EXPECT_STREQ(szIP, c.pszIP);
            EXPECT_EQ(udwPort, c.udwPort);
            EXPECT_EQ(responder.requests(), 1u);
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED);
            EXPECT_EQ(udwPort, 77u);
            EXPECT_EQ(static_cast<unsigned char>(szIP[0]), 0x7Fu);
            EXPECT_EQ(responder.requests(), 3u) << "asked again before giving up";
        }
    }
}

TEST_F(StunTest, NoServerOrNoAddressFailsAsUnreachable)
{
    // A port nobody listens on: refused at once.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    close(fd);
    char szIP[32] = {};
    UINT32 udwPort = 0;
    for (const std::string &strServer : {"127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), std::string(""),
                                         std::string("127.0.0.1:port"), std::string(":3478")}) {
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_GetNatIPAddr(account(), strServer.c_str(), szIP, &udwPort), FALSE) << strServer;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_CONNECT_FAILED) << strServer;
    }
}

// coturn's STUN server (Debian package coturn) on a free port of 127.0.0.1.
class Coturn {
public:
    static constexpr const char *kBinary = "/usr/bin/turnserver";

    bool start(const korval_test::TempDir &dir)
    {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
            close(fd);
            return false;
        }
        socklen_t len = sizeof(addr);
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
        close(fd);
        m_port = ntohs(addr.sin_port);
        const std::string strPort = "--listening-port=" + std::to_string(m_port);
        const std::string strPid = "--pidfile=" + dir.file("turnserver.pid");
        const std::string strLog = "--log-file=" + dir.file("turnserver.log");
        m_pid = fork();
        if (m_pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execl(kBinary, kBinary, "-n", "--no-cli", "--stun-only", "--no-tls", "--no-dtls", "--no-tcp",
                  "--listening-ip=127.0.0.1", strPort.c_str(), strPid.c_str(), strLog.c_str(), "--simple-log",
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        return m_pid > 0;
    }
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            bool gone = false;
            for (int i = 0; i < 100 && !gone; ++i) {
                gone = waitpid(m_pid, &status, WNOHANG) == m_pid;
                if (!gone) {
                    usleep(50 * 1000);
                }
            }
            if (!gone) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
            m_pid = -1;
        }
    }
    ~Coturn() { stop(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

TEST_F(StunTest, MappedAddressFromCoturn)
{
    if (access(Coturn::kBinary, X_OK) != 0) {
        GTEST_SKIP() << "coturn is not installed (Debian package coturn): real STUN server test skipped";
    }
    korval_test::TempDir dir;
    Coturn server;
    ASSERT_TRUE(server.start(dir));
    char szIP[16] = {};
    UINT32 udwPort = 0;
    // Ready once it answers; a server still starting refuses at once.
    BOOL bRet = FALSE;
    for (int i = 0; i < 50 && bRet != TRUE; ++i) {
        bRet = KORVAL_GetNatIPAddr(account(), server.address().c_str(), szIP, &udwPort);
        if (bRet != TRUE) {
            usleep(100 * 1000);
        }
    }
    ASSERT_EQ(bRet, TRUE) << "coturn never answered";
    EXPECT_STREQ(szIP, "127.0.0.1");
    EXPECT_NE(udwPort, 0u);
}

}  // namespace
