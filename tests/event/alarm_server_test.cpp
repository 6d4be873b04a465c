// The Ovra alarm server over real sockets on 127.0.0.1: the port it binds,
// how it reads a request, what it answers, who may push, and the path table
// that picks a handler.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "devsim.h"
#include "event_fixture.h"
#include "src/event/alarmServer_OVRA.h"

namespace {

using namespace event_test;

Collector *g_pTexts = nullptr;

// A handler of the test: what reached which word.
template <int kWord>
void capture(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    if (g_pTexts != nullptr) {
        Seen seen;
        seen.form = std::to_string(kWord) + (udwPort == 0 ? "" : " port") + (std::strcmp(pszIP, "127.0.0.1") == 0 ? "" : " ip");
        seen.text = pszBuf;
        g_pTexts->add(seen);
    }
}

template <OvraPushHandler W>
void install()
{
    CAlarmServerThreadOVRA_Old::setHandler(W, &capture<static_cast<int>(W)>);
}

// A listening socket that holds a port, as another program would.
struct PortHolder {
    explicit PortHolder(uint32_t udwPort)
    {
        sock = ::socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(udwPort));
        held = ::bind(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) == 0 && ::listen(sock, 1) == 0;
    }
    ~PortHolder() { ::close(sock); }
    int sock;
    bool held;
};

// A client that sends the request in pieces, the server's answer read until
// it closes.
struct Client {
    Client(uint16_t port)
    {
        sock = ::socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        connected = ::connect(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)) == 0;
    }
    ~Client() { ::close(sock); }
    bool send(const std::string &bytes) { return ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
    std::string readToClose()
    {
        std::string out;
        char buf[4096];
        ssize_t n;
        while ((n = ::recv(sock, buf, sizeof(buf), 0)) > 0) {
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    int sock;
    bool connected;
};

std::string post(const std::string &path, const std::string &body)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

const std::string kStruct = "/OVRA/V1.0/System/Event/Notification/Structure";
const std::string kAlarm = "/OVRA/V1.0/System/Event/Notification/Alarm";
const std::string kBody = "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"}}";

class AlarmServer : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        g_pTexts = &m_texts;
        m_pDevice = registerDeviceAt("127.0.0.1");
    }
    void TearDown() override
    {
        EventTest::TearDown();
        g_pTexts = nullptr;
    }
    uint16_t start()
    {
        EXPECT_NE(OvraAlarmServer::GetInstance(), nullptr);
        return static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort());
    }
    Collector m_texts;
    AlarmDevice *m_pDevice = nullptr;
};

TEST_F(AlarmServer, BindsTheFirstFreePortAndKeepsItAfterRelease)
{
    // The first two ports this run could bind, held as other programs would.
    uint32_t udwFirst = CAlarmServerThreadOVRA_Old::kFirstPort;
    std::vector<std::unique_ptr<PortHolder>> held;
    for (uint32_t port = udwFirst; port < CAlarmServerThreadOVRA_Old::kEndPort && held.size() < 2; ++port) {
        std::unique_ptr<PortHolder> holder(new PortHolder(port));
        if (holder->held) {
            held.push_back(std::move(holder));
        }
    }
    ASSERT_EQ(held.size(), 2u);
    uint16_t port = start();
    for (const auto &holder : held) {
        struct sockaddr_in addr = {};
        socklen_t len = sizeof(addr);
        ::getsockname(holder->sock, reinterpret_cast<struct sockaddr *>(&addr), &len);
        EXPECT_NE(ntohs(addr.sin_port), port);
    }
    EXPECT_GE(port, CAlarmServerThreadOVRA_Old::kFirstPort);
    EXPECT_LT(port, CAlarmServerThreadOVRA_Old::kEndPort);
    install<OvraPushHandler::V2>();
    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, kAlarm, kBody));
    ASSERT_TRUE(m_texts.waitFor(1));

    // The port stays after the release; a new server scans again.
    EXPECT_EQ(OvraAlarmServer::ReleaseInstance(), 1);
    EXPECT_EQ(CAlarmServerThreadOVRA_Old::getPort(), port);
    // Other test programs running at the same time may bind the freed port,
    // so a post there can succeed; what counts is that nothing reaches us.
    (void)devsim::postEvent("127.0.0.1", port, kAlarm, kBody);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_texts.seen().size(), 1u);
}

TEST_F(AlarmServer, AnswersStructuredDataExactlyAndNothingElse)
{
    uint16_t port = start();
    install<OvraPushHandler::Struct>();
    install<OvraPushHandler::Person>();
    std::string reply;
    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, kStruct, "{\"Struct\":{\"a\":1}}", &reply));
    EXPECT_EQ(reply, "HTTP/1.1 200 OK\r\nContent-Length: 16\r\nContent-Type: application/json;charset=UTF-8\r\n\r\n"
                     "{\n\t\"Result\":\t1\n}");
    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, "/OVRA/V1.0/System/Event/Notification/PersonInfo", kBody, &reply));
    EXPECT_EQ(reply, "");
    // A structured-data push that does not parse is not confirmed.
    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, kStruct, "{\"Struct\":{\"a\":}", &reply));
    EXPECT_EQ(reply, "");
    ASSERT_TRUE(m_texts.waitFor(3));
    // The pool's workers may hand the three over in any order.
    size_t udwWhole = 0, udwPerson = 0;
    for (const Seen &one : m_texts.seen()) {
        udwWhole += one.form == "0" && one.text.find("{\"Struct\":{\"a\":1}}") != std::string::npos;
        udwPerson += one.form == "1";
    }
    EXPECT_EQ(udwWhole, 1u);
    EXPECT_EQ(udwPerson, 1u);
}

TEST_F(AlarmServer, ReadsExactlyTheAnnouncedLength)
{
    uint16_t port = start();
    install<OvraPushHandler::V2>();
    // The first piece ends with a brace of an inner object: the body is not
    // over until its length has come.
    const std::string body = "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"},\"More\":{\"k\":2}}";
    std::string request = post(kAlarm, body);
    size_t cut = request.find("\"MotionAlarmOn\"}") + std::strlen("\"MotionAlarmOn\"}");
    {
        Client client(port);
        ASSERT_TRUE(client.connected);
        ASSERT_TRUE(client.send(request.substr(0, cut)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // What follows the announced body is not part of the message.
        ASSERT_TRUE(client.send(request.substr(cut) + "GARBAGE"));
        EXPECT_EQ(client.readToClose(), "");
    }
    ASSERT_TRUE(m_texts.waitFor(1));
    EXPECT_EQ(m_texts.seen()[0].text, request);

    // Header names in any case; a request without a length is read until
    // the sender closes its side.
    const std::string lower = "POST " + kAlarm + " HTTP/1.1\r\ncontent-length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;
    ASSERT_TRUE(devsim::sendRaw("127.0.0.1", port, lower));
    const std::string unannounced = "POST " + kAlarm + " HTTP/1.1\r\n\r\n" + body;
    {
        Client client(port);
        ASSERT_TRUE(client.send(unannounced));
        ::shutdown(client.sock, SHUT_WR);
        EXPECT_EQ(client.readToClose(), "");
    }
    ASSERT_TRUE(m_texts.waitFor(3));
    std::vector<Seen> seen = m_texts.seen();
    std::set<std::string> texts = {seen[1].text, seen[2].text};  // parsed on a pool: any order
    EXPECT_EQ(texts, (std::set<std::string>{lower, unannounced}));
}

TEST_F(AlarmServer, RefusesOversizedAndMalformedLengthsAndStrangers)
{
    uint16_t port = start();
    install<OvraPushHandler::V2>();
    struct Case {
        const char *name;
        std::string request;
    };
    const Case kCases[] = {
        {"over 4 MiB announced", "POST " + kAlarm + " HTTP/1.1\r\nContent-Length: 5000000\r\n\r\n{\"a\":1}"},
        {"length not a number", "POST " + kAlarm + " HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n{\"a\":1}"},
        {"two different lengths",
         "POST " + kAlarm + " HTTP/1.1\r\nContent-Length: 7\r\nContent-Length: 8\r\n\r\n{\"a\":1}"},
        {"overflowing length", "POST " + kAlarm + " HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n{}"},
    };
    for (const Case &c : kCases) {
        std::string reply = "x";
        ASSERT_TRUE(devsim::sendRaw("127.0.0.1", port, c.request, &reply)) << c.name;
        EXPECT_EQ(reply, "") << c.name;
    }
    // Only logged-in devices may push: the one logged in is elsewhere.
    s_pSingleObj->releaseRef(s_pSingleObj->eraseDevice(m_pDevice));
    m_pDevice = registerDeviceAt("127.0.0.2");
    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, kAlarm, kBody));
    // The same push from a device that is logged in arrives, and alone.
    registerDeviceAt("127.0.0.1");
    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, kAlarm, kBody));
    ASSERT_TRUE(m_texts.waitFor(1));
    EXPECT_EQ(m_texts.count(), 1u);
    std::string log = library_test::logText();
    EXPECT_NE(log.find("Alarm message refused, IP : 127.0.0.1, Content-Length : 5000000, over the size limit"),
              std::string::npos);
    EXPECT_NE(log.find("Alarm message refused, not a logged-in device, IP : 127.0.0.1"), std::string::npos);
}

// Senders that never finish their request hold no thread: while 200 of
// them, from a logged-in address, are being read, another device's alarm
// is read and handed on at once; they are closed at their deadline, and
// nothing of theirs reaches a handler.
TEST_F(AlarmServer, SlowSendersDelayNoOtherDevice)
{
    uint16_t port = start();
    registerDeviceAt("127.0.0.2");
    using Clock = std::chrono::steady_clock;
    static std::atomic<int64_t> s_ddwHandledAt{0};
    s_ddwHandledAt = 0;
    CAlarmServerThreadOVRA_Old::setHandler(OvraPushHandler::V2, [](const char *pszIP, uint32_t, const char *pszBuf) {
        s_ddwHandledAt = Clock::now().time_since_epoch().count();
        Seen seen;
        seen.form = pszIP;
        seen.text = pszBuf;
        g_pTexts->add(seen);
    });
    constexpr size_t kSlow = 200;
    std::vector<std::unique_ptr<Client>> slow;
    const std::string request = post(kAlarm, kBody);
    for (size_t i = 0; i < kSlow; ++i) {
        slow.emplace_back(new Client(port));
        ASSERT_TRUE(slow.back()->connected);
        ASSERT_TRUE(slow.back()->send(request.substr(0, 1)));
    }
    CAlarmServerThreadOVRA_Old *pServer = OvraAlarmServer::GetInstance();
    ASSERT_TRUE(library_test::eventually([&] { return pServer->readingCount() == kSlow; }));

    ASSERT_TRUE(devsim::postEvent("127.0.0.1", port, kAlarm, kBody, nullptr, 10000, "127.0.0.2"));
    ASSERT_TRUE(m_texts.waitFor(1));
    EXPECT_EQ(m_texts.seen()[0].form, "127.0.0.2");
    EXPECT_EQ(m_texts.seen()[0].text.compare(0, 50, request, 0, 50), 0);  // the head of the request
    EXPECT_NE(m_texts.seen()[0].text.find(kBody), std::string::npos);

    // Every slow connection is closed by the server, none before the
    // other device's alarm was handed on.
    int64_t ddwFirstClosed = 0;
    for (const std::unique_ptr<Client> &client : slow) {
        EXPECT_EQ(client->readToClose(), "");
        const int64_t now = Clock::now().time_since_epoch().count();
        ddwFirstClosed = ddwFirstClosed == 0 ? now : std::min(ddwFirstClosed, now);
    }
    EXPECT_LT(s_ddwHandledAt.load(), ddwFirstClosed);
    EXPECT_EQ(pServer->readingCount(), 0u);
    EXPECT_EQ(m_texts.count(), 1u);
    const std::string log = library_test::logText();
    EXPECT_NE(log.find("Alarm message dropped, IP : 127.0.0.1, not complete when the sender stopped (1 bytes)"),
              std::string::npos);
}

// With every parse worker busy and the parse queue full, the server waits
// for room: the senders are slowed down, and every alarm they handed over
// reaches the handler once the workers are free again.
TEST_F(AlarmServer, AFullParseQueueSlowsSendersAndLosesNothing)
{
    uint16_t port = start();
    static std::mutex s_gateLock;
    static std::condition_variable s_gate;
    static bool s_bOpen = false;
    static std::atomic<int> s_iEntered{0};
    s_bOpen = false;
    s_iEntered = 0;
    CAlarmServerThreadOVRA_Old::setHandler(OvraPushHandler::V2, [](const char *, uint32_t, const char *pszBuf) {
        ++s_iEntered;
        {
            std::unique_lock<std::mutex> lock(s_gateLock);
            s_gate.wait(lock, [] { return s_bOpen; });
        }
        Seen seen;
        seen.text = pszBuf;
        g_pTexts->add(seen);
    });
    // More than the workers and the queue can hold together.
    constexpr int kParseWorkers = 50;
    constexpr int kPosts = kParseWorkers + 30 + 40;
    std::vector<std::thread> senders;
    std::atomic<int> delivered{0};
    for (int i = 0; i < kPosts; ++i) {
        senders.emplace_back([&, i] {
            std::string reply = "x";
            const std::string body = "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmSeq\":" + std::to_string(i) + "}}";
            if (devsim::postEvent("127.0.0.1", port, kAlarm, body, &reply, 60000) && reply.empty()) {
                ++delivered;
            }
        });
    }
    ASSERT_TRUE(library_test::eventually([] { return s_iEntered == kParseWorkers; }));
    {
        std::lock_guard<std::mutex> lock(s_gateLock);
        s_bOpen = true;
    }
    s_gate.notify_all();
    for (std::thread &sender : senders) {
        sender.join();
    }
    EXPECT_EQ(delivered, kPosts);
    ASSERT_TRUE(m_texts.waitFor(kPosts));
    std::set<std::string> texts;
    for (const Seen &seen : m_texts.seen()) {
        texts.insert(seen.text);
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(kPosts));  // each once
    EXPECT_EQ(library_test::logText().find("sdk_threadpool_add Task failed"), std::string::npos);
}

TEST_F(AlarmServer, ReleaseEndsReadsInProgress)
{
    uint16_t port = start();
    install<OvraPushHandler::V2>();
    Client client(port);
    ASSERT_TRUE(client.send(post(kAlarm, kBody).substr(0, 20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(OvraAlarmServer::ReleaseInstance(), 1);
    EXPECT_EQ(client.readToClose(), "");  // closed, not left to its time-out
}

// The parse step's path table, handler by handler.
TEST(AlarmServerPaths, FirstInstalledRowWinsElseTheGeneralHandlers)
{
    Collector texts;
    g_pTexts = &texts;
    clearHandlerWords();
    const std::string kNotify = "/OVRA/V1.0/System/Event/Notification/";
    auto words = [&](const std::string &path) {
        size_t before = texts.count();
        CAlarmServerThreadOVRA_Old::parseAlarmInfo("127.0.0.1", ("POST " + path + " HTTP/1.1\r\n\r\n{}").c_str());
        std::string out;
        std::vector<Seen> seen = texts.seen();
        for (size_t i = before; i < seen.size(); ++i) {
            out += (out.empty() ? "" : ",") + seen[i].form;
        }
        return out;
    };
    using W = OvraPushHandler;
    auto n = [](W w) { return std::to_string(static_cast<int>(w)); };
    install<W::Conflagration>();
    install<W::ConflagrationV30>();
    EXPECT_EQ(words(kNotify + "ConflagrationAlarm"), n(W::Conflagration));
    CAlarmServerThreadOVRA_Old::setHandler(W::Conflagration, nullptr);
    EXPECT_EQ(words(kNotify + "ConflagrationAlarm"), n(W::ConflagrationV30));
    // A row without its handler does not take its messages.
    install<W::V2>();
    install<W::V40>();
    EXPECT_EQ(words(kNotify + "SmokingDetection"), n(W::V2) + "," + n(W::V40));
    install<W::V30>();
    EXPECT_EQ(words(kNotify + "SmokingDetection"), n(W::V2) + "," + n(W::V30));
    install<W::Smoke>();
    EXPECT_EQ(words(kNotify + "SmokingDetection"), n(W::Smoke));
    // Every path text of a row, and case matters.
    install<W::Pic>();
    for (const char *pszPath : {"HatDetection", "WorkClothesDetection", "TelephoningDetection", "FastMovingDetection",
                                "FallingObjectsDetection", "FallOverDetection", "Loitering", "SleepingDetection",
                                "ClimbingDetection", "FightDetection", "OffDutyDetection"}) {
        EXPECT_EQ(words(kNotify + pszPath), n(W::Pic)) << pszPath;
    }
    EXPECT_EQ(words(kNotify + "hatdetection"), n(W::V2) + "," + n(W::V30));
    install<W::Struct>();
    install<W::Person>();
    install<W::FG>();
    install<W::PeopleCount>();
    install<W::IAC>();
    install<W::Temperature>();
    EXPECT_EQ(words(kNotify + "Structure"), n(W::Struct));
    EXPECT_EQ(words(kNotify + "PersonInfo"), n(W::Person));
    EXPECT_EQ(words(kNotify + "PersonVerification"), n(W::FG));
    EXPECT_EQ(words(kNotify + "PeopleCount/LineRuleData"), n(W::PeopleCount));
    EXPECT_EQ(words(kNotify + "CrowdDensityData"), n(W::PeopleCount));
    EXPECT_EQ(words(kNotify + "CyberAttack"), n(W::IAC));
    EXPECT_EQ(words(kNotify + "TemperatureDetection"), n(W::Temperature));
    clearHandlerWords();
    EXPECT_EQ(words(kNotify + "Alarm"), "");
    g_pTexts = nullptr;
}

}  // namespace
