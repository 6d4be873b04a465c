// The kept connection to a device: how the bytes a device writes are cut
// into replies and pushes, and the connection object over real loopback
// sockets, with the test playing the device's end.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "src/net/httpProtocol.h"

using namespace ns_Velkit;

namespace {

// Both paths are ones the framing knows as pushes. The table below also sends a path it does not
// know, which comes out as "skip abnormal" instead.
constexpr const char *kAlarm = "/OVRA/V1.0/System/Event/Notification/Alarm";
constexpr const char *kResChange = "/OVRA/V1.0/System/Event/Notification/ResChange";

// A non-empty length goes into the head as it stands, so a case can announce a size that is wrong
// ("60" for a 7 byte body) or no number at all ("7x"). Left empty, the real body size is
// announced.
std::string push(const std::string &path, const std::string &body, const std::string &length = "")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 10.0.0.9\r\nContent-Type: application/json\r\nContent-Length: " +
           (length.empty() ? std::to_string(body.size()) : length) + "\r\n\r\n" + body;
}

// The extra text lands directly before Content-Length, so it has to be whole header lines, each
// with its own line end.
std::string reply(const std::string &status, const std::string &body, const std::string &extra = "")
{
    return "HTTP/1.1 " + status + "\r\n" + extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// ---- framing ----------------------------------------------------------------------------------------------------

// What the receive side made of the chunks, one read each: "reply <status
// line> <body>", "push <request line> <body>", "skip abnormal|length|bad
// length", "cut off". Blank bytes between messages leave no trace. The
// framing goes on from where the last read left it, as the connection's
// does; it must take what a framing that looks from the start each time
// takes.
std::vector<std::string> frames(const std::vector<std::string> &chunks, size_t udwMax = 4096)
{
    // One receive buffer with the scan state that belongs to it. The scan remembers progress
    // within pending, so the two are kept together and not mixed between sides.
    struct Side {
        std::string pending;
        HttpScan scan;
        std::vector<std::string> out;
        bool bCut = false;
    };
    // Works through what is pending on one side and writes each frame down as text. Messages that
    // are still incomplete stay in pending for the next chunk.
    auto take = [udwMax](Side &side) {
        bool bGood = takeHttpMessages(side.pending, side.scan, udwMax, [&](const HttpFrame &f, const char *p) {
            // A frame may take more bytes off the buffer than the message it reports, but not
            // fewer. It has to take at least one, or the framing would stand still on the same
            // bytes.
            EXPECT_LE(f.udwLength, f.udwConsumed);
            EXPECT_GT(f.udwConsumed, 0u);
            if (f.enKind == HttpFrameKind::Skipped) {
                // Indexed by the numeric value of HttpSkip, so the order here has to follow the
                // enum. The first two entries are empty because no text is recorded for them;
                // Blank is left out by the test below.
                const char *kNames[] = {"", "", "skip abnormal", "skip length", "skip bad length"};
                if (f.enSkip != HttpSkip::Blank) {
                    side.out.push_back(kNames[static_cast<int>(f.enSkip)]);
                }
                return true;
            }
            // The message is copied before it is cut up, and its length comes from the frame: the
            // buffer behind p can go on with the next message.
            std::string msg(p, f.udwLength);
            size_t eol = msg.find("\r\n");
            size_t body = msg.find("\r\n\r\n");
            // Writes kind, first line and body, leaving out the other headers. A message with an
            // empty body therefore ends in a blank, as in "reply HTTP/1.1 200 OK ".
            side.out.push_back(std::string(f.enKind == HttpFrameKind::Reply ? "reply " : "push ") +
                               msg.substr(0, eol) + " " + (body == std::string::npos ? "" : msg.substr(body + 4)));
            return true;
        });
        // A false return means the bytes went past the bound without a message to take. It is
        // written down as an outcome of its own, so a table row can expect it.
        if (!bGood) {
            side.out.push_back("cut off");
            side.bCut = true;
        }
    };
    // Both sides get the same bytes. The kept one carries its scan state from read to read, the
    // fresh one starts each read with a new state, and they have to agree after each chunk.
    Side kept;
    Side fresh;
    for (const std::string &chunk : chunks) {
        kept.pending += chunk;
        fresh.pending += chunk;
        take(kept);
        // Only the scan state is reset; the unread bytes stay, so the fresh side looks at them
        // again from the start.
        fresh.scan = HttpScan();
        take(fresh);
        EXPECT_EQ(kept.out, fresh.out);
        EXPECT_EQ(kept.pending, fresh.pending);
        // A cut off connection takes no more input, so the chunks after it are not fed in.
        if (kept.bCut) {
            break;
        }
    }
    return kept.out;
}

// Makes each byte a read of its own, so that message ends, line ends and header names are all
// split at every possible place.
std::vector<std::string> bytewise(const std::string &text)
{
    std::vector<std::string> out;
    for (char c : text) {
        out.emplace_back(1, c);
    }
    return out;
}

struct FrameCase {
    const char *name;
    std::vector<std::string> chunks;
    std::vector<std::string> expected;
};

// The Seen strings are what frames() writes for these messages: the kind, the first line and the
// body. A change to the output format there has to be made here too.
const std::string kPush = push(kAlarm, "{\"AlarmType\":\"MotionAlarmOn\"}");
const std::string kPushSeen = std::string("push POST ") + kAlarm + " HTTP/1.1 {\"AlarmType\":\"MotionAlarmOn\"}";
const std::string kPush2 = push(kResChange, "{\"Action\":1}");
const std::string kPush2Seen = std::string("push POST ") + kResChange + " HTTP/1.1 {\"Action\":1}";
const std::string kReply = reply("200 OK", "{\"Response\":{\"StatusCode\":0,\"Data\":{}}}");
const std::string kReplySeen = "reply HTTP/1.1 200 OK {\"Response\":{\"StatusCode\":0,\"Data\":{}}}";

TEST(KeptConnectionFraming, Table)
{
    // Each row gives the reads as they arrive and the expected outcome in order. In the rows with
    // a wrong length the message after it has to survive: with 60 announced and 7 bytes sent, the
    // missing 53 would otherwise be taken out of kPush2. The largest accepted message has a 130
    // byte head and a 3902 byte body, 4032 in all, which stays under the bound of 4096.
    const FrameCase kCases[] = {
        {"one push", {kPush}, {kPushSeen}},
        {"one reply", {kReply}, {kReplySeen}},
        {"split in the request line", {kPush.substr(0, 20), kPush.substr(20)}, {kPushSeen}},
        {"split in the status line", {kReply.substr(0, 5), kReply.substr(5)}, {kReplySeen}},
        {"split in the body", {kPush.substr(0, kPush.size() - 4), kPush.substr(kPush.size() - 4)}, {kPushSeen}},
        {"byte by byte", bytewise(kPush + kReply), {kPushSeen, kReplySeen}},
        {"two messages in one read", {kPush + kReply}, {kPushSeen, kReplySeen}},
        {"three, the last split", {kPush + kPush2 + kPush.substr(0, 30), kPush.substr(30)},
         {kPushSeen, kPush2Seen, kPushSeen}},
        {"a reply without body ends at its blank line", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n" + kPush},
         {"reply HTTP/1.1 200 OK ", kPushSeen}},
        {"a reply without Content-Length has no body",
         {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\"\r\n\r\n"},
         {"reply HTTP/1.1 401 Unauthorized "}},
        {"a body that is no JSON", {reply("401 Unauthorized", "Unauthorized")},
         {"reply HTTP/1.1 401 Unauthorized Unauthorized"}},
        {"Content-Length in any case", {"HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\n{}"},
         {"reply HTTP/1.1 200 OK {}"}},
        {"line ends after a body", {kPush + "\r\n", "\r\n" + kPush2}, {kPushSeen, kPush2Seen}},
        {"junk before a message", {"garbage\r\n" + kPush}, {"skip abnormal", kPushSeen}},
        {"unknown path alone", {push("/OVRA/V1.0/Unknown/Path", "{}")}, {"skip abnormal"}},
        {"unknown path after a message", {kPush + push("/OVRA/V1.0/Unknown/Path", "{}") + kPush2},
         {kPushSeen, "skip abnormal", kPush2Seen}},
        {"body shorter than announced", {push(kAlarm, "{\"a\":1}", "60") + kPush2}, {"skip length", kPush2Seen}},
        {"body shorter than announced, next message in parts",
         {push(kAlarm, "{\"a\":1}", "60") + kPush2.substr(0, 3), kPush2.substr(3)}, {"skip length", kPush2Seen}},
        // The reply is taken though the push before it never ended.
        {"reply after a push that never ended", {push(kAlarm, "{\"a\":1}", "400"), kReply},
         {"skip length", kReplySeen}},
        {"body longer than announced", {push(kAlarm, "{\"a\":1}", "5") + kPush2}, {"skip length", kPush2Seen}},
        {"Content-Length not a number", {push(kAlarm, "{\"a\":1}", "7x") + kPush2}, {"skip bad length", kPush2Seen}},
        {"a message starts inside a head", {std::string("POST ") + kAlarm + " HTTP/1.1\r\nHost: x\r\n" + kPush},
         {"skip abnormal", kPushSeen}},
        {"Content-Length over the bound", {push(kAlarm, "{}", "5000")}, {"cut off"}},
        {"head over the bound", {std::string("POST ") + kAlarm + " HTTP/1.1\r\n" + std::string(5000, 'h')},
         {"cut off"}},
        {"a message up to the bound", {push(kAlarm, std::string(3900, ' ') + "{}")},
         {std::string("push POST ") + kAlarm + " HTTP/1.1 " + std::string(3900, ' ') + "{}"}},
    };
    for (const FrameCase &c : kCases) {
        EXPECT_EQ(frames(c.chunks), c.expected) << c.name;
    }
}

TEST(KeptConnectionFraming, EveryTableRowStartsAMessage)
{
    // Walks the table the framing itself uses, so a row added there is checked without a change
    // here. Codes up to 5 have to be replies and those above pushes.
    for (const HttpMsgType &row : HttpMsgTypeTable) {
        // The X stands for whatever follows the prefix on the first line. The message is complete,
        // so the frame has to cover all of it, the two body bytes included.
        std::string text = std::string(row.pszPrefix) + "X HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}";
        HttpFrame f = getHttpData(text.data(), text.size(), 4096);
        EXPECT_EQ(f.enKind, row.udwCode <= 5 ? HttpFrameKind::Reply : HttpFrameKind::Push) << row.pszPrefix;
        EXPECT_EQ(f.udwLength, text.size()) << row.pszPrefix;
    }
}

// ---- the connection object over loopback ------------------------------------------------------------------------

// The device's end: a listener on 127.0.0.1 and the connections the object
// opened to it, in order.
class DeviceEnd {
public:
    DeviceEnd()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, so the system picks a free one; getsockname reads it back below.
        // Tests running side by side do not collide this way.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        socklen_t len = sizeof(addr);
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // With a backlog the system completes connections by itself. That lets a test call
        // httpInit and then accept() on the same thread without the two waiting for each other.
        EXPECT_EQ(::listen(m_listen, 8), 0);
    }
    // Owns the listener and the accepted sockets. Tests may shut a socket down but leave the
    // closing to this destructor.
    ~DeviceEnd()
    {
        for (int fd : m_conns) {
            ::close(fd);
        }
        ::close(m_listen);
    }
    uint16_t port() const { return m_port; }

    // The next connection the object opened.
    int accept()
    {
        // The wait is bounded, so a connection that does not come gives -1 instead of a test that
        // hangs.
        pollfd pfd = {m_listen, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) != 1) {
            return -1;
        }
        int fd = ::accept(m_listen, nullptr, nullptr);
        // Bounds each later recv on this socket to five seconds; readRequest then returns what it
        // has so far.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        m_conns.push_back(fd);
        return fd;
    }
    // One request, up to the end of its announced body.
    static std::string readRequest(int fd)
    {
        std::string text;
        char buf[4096];
        for (;;) {
            // The request is complete once the text holds the head, its 4 byte blank line and the
            // announced body. The header name with its blank is 16 characters long, so stoul
            // starts at the digits and stops at the line end. For the body {"Type":15} that is the
            // head position plus 4 plus 11.
            size_t head = text.find("\r\n\r\n");
            size_t lenPos = text.find("Content-Length: ");
            if (head != std::string::npos && lenPos != std::string::npos &&
                text.size() >= head + 4 + std::stoul(text.substr(lenPos + 16))) {
                return text;
            }
            ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
            // End of stream, an error and the timeout all end the wait with a partial text, which
            // the caller's comparison then shows.
            if (n <= 0) {
                return text;
            }
            text.append(buf, static_cast<size_t>(n));
        }
    }
    static bool write(int fd, const std::string &bytes)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into a false result; without it
        // SIGPIPE would end the whole test program.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True when the object closed its end (the read sees the end of the
    // stream or a reset).
    static bool closedByPeer(int fd)
    {
        char c;
        pollfd pfd = {fd, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) != 1) {
            return false;
        }
        // A byte that arrives instead of the close is taken off the stream and gives false, so
        // bytes the test expects have to be read before this call.
        return ::recv(fd, &c, 1, 0) <= 0;
    }

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    std::vector<int> m_conns;
};

// The pushes the object handed on, and on which thread.
struct Pushes {
    // Guards the messages and the thread id, which are written on the object's thread and waited
    // for on the test's.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> messages;
    std::thread::id thread;

    // A static function, because the object takes a plain function and a user pointer; the pointer
    // is the Pushes set in SetUp.
    static void callback(std::string strMessage, void *pUser)
    {
        auto *self = static_cast<Pushes *>(pUser);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->messages.push_back(std::move(strMessage));
        self->thread = std::this_thread::get_id();
        self->cv.notify_all();
    }
    // Counts all pushes since the start of the test, not new ones: a test that saw one push waits
    // for 2 to see the next.
    bool waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return messages.size() >= n; });
    }
};

class KeptConnection : public ::testing::Test {
protected:
    // Set before a test opens a connection, so no push can arrive without a receiver.
    void SetUp() override { http.setRecvCallBack(&Pushes::callback, &pushes); }

    // Opens a connection and takes the device's end of it.
    uint64_t open(int &fd)
    {
        uint64_t ddwIndex = 0;
        // The index is filled in by the call and names the connection in all later calls.
        EXPECT_EQ(http.httpInit("127.0.0.1", device.port(), ddwIndex), 0);
        fd = device.accept();
        EXPECT_GE(fd, 0);
        return ddwIndex;
    }
    // httpPost blocks until its reply or the timeout, so it runs on another thread while the test
    // plays the device. The reply string is captured by reference: declare it before the future
    // and read it after get(). The future's destructor waits for the request, so the string is
    // still there when a failed ASSERT leaves the test early.
    std::future<int32_t> postAsync(uint64_t ddwIndex, std::string &strReply, const std::string &strAuth = "")
    {
        return std::async(std::launch::async, [this, ddwIndex, &strReply, strAuth] {
            // The index picks the connection, which leads to the device's own port; the port 80 in
            // the URL has no part in where the request goes.
            return http.httpPost(ddwIndex, "HTTP://127.0.0.1:80/OVRA/V1.0/System/Event/Subscription", strAuth,
                                 "{\"Type\":15}", strReply);
        });
    }

    DeviceEnd device;
    Pushes pushes;
    // Declared last and so destroyed first, while the Pushes it calls into and the device's
    // sockets still exist.
    CHttpProtocol http;
};

TEST_F(KeptConnection, RequestLinesInOrder)
{
    const char kBody[] = "{\"Type\":15}";
    // Compared as a whole, because the order of the header lines is part of what is checked.
    // Scheme, host and port are cut from the URL, and the length is 11 for {"Type":15}.
    EXPECT_EQ(CHttpProtocol::buildHttpRequest("POST", "HTTP://10.1.2.3:80/OVRA/V1.0/System/Event/Subscription",
                                              "10.1.2.3", "Authorization: Digest username=\"admin\"", kBody),
              std::string("POST /OVRA/V1.0/System/Event/Subscription HTTP/1.1\r\n"
                          "Host: 10.1.2.3\r\n"
                          "Accept: */*\r\n"
                          "Content-Type: application/json\r\n"
                          "Authorization: Digest username=\"admin\"\r\n"
                          "Connection: keep-alive\r\n"
                          "Content-Length: 11\r\n\r\n") +
                  kBody);
    // No authorization line without one; no request without an Ovra path.
    EXPECT_EQ(CHttpProtocol::buildHttpRequest("DELETE", "HTTP://10.1.2.3:80/OVRA/V1.0/X/1", "10.1.2.3", "", ""),
              "DELETE /OVRA/V1.0/X/1 HTTP/1.1\r\nHost: 10.1.2.3\r\nAccept: */*\r\nContent-Type: application/json\r\n"
              "Connection: keep-alive\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(CHttpProtocol::buildHttpRequest("PUT", "HTTP://10.1.2.3:80/other", "10.1.2.3", "", "{}"), "");
}

TEST_F(KeptConnection, PushWhileARequestWaitsAndTheReplyAfterIt)
{
    int fd = -1;
    uint64_t ddwIndex = open(fd);
    std::string strReply;
    auto result = postAsync(ddwIndex, strReply);
    std::string request = DeviceEnd::readRequest(fd);
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /OVRA/V1.0/System/Event/Subscription HTTP/1.1");
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos);
    // A push, then the reply, in one write.
    ASSERT_TRUE(DeviceEnd::write(fd, kPush + kReply));
    // The push came first on the wire but must not be taken as the answer; the request goes on
    // waiting for the reply behind it.
    ASSERT_EQ(result.get(), 0);
    // The caller gets the whole message, status line and headers included, not just the body.
    EXPECT_EQ(strReply, kReply);
    ASSERT_TRUE(pushes.waitFor(1));
    // Read without the lock: the one push written so far has arrived, and the next is written
    // further down.
    EXPECT_EQ(pushes.messages[0], kPush);
    EXPECT_NE(pushes.thread, std::this_thread::get_id());

    // Pushes keep coming with no request waiting; nothing is written back.
    ASSERT_TRUE(DeviceEnd::write(fd, kPush2));
    ASSERT_TRUE(pushes.waitFor(2));
    EXPECT_EQ(pushes.messages[1], kPush2);
    char c;
    // With MSG_DONTWAIT, -1 means that nothing is there to read. An answer to a push would give 1,
    // and a closed connection 0.
    EXPECT_EQ(::recv(fd, &c, 1, MSG_DONTWAIT), -1);
}

TEST_F(KeptConnection, LateReplyNeverAnswersTheNextRequest)
{
    // Short enough that the first request gives up while the test sends nothing.
    http.setReplyTimeOutMs(300);
    int fd = -1;
    uint64_t ddwIndex = open(fd);
    std::string strReply = "untouched";
    // The request is read off the socket below, so that the next readRequest sees the second one
    // alone.
    auto first = postAsync(ddwIndex, strReply);
    (void)DeviceEnd::readRequest(fd);
    EXPECT_EQ(first.get(), -1);
    // A request that times out leaves the caller's string as it was.
    EXPECT_EQ(strReply, "untouched");

    // The first reply comes now, after the second request went out: it
    // belongs to the first and is dropped.
    http.setReplyTimeOutMs(5000);
    auto second = postAsync(ddwIndex, strReply);
    (void)DeviceEnd::readRequest(fd);
    const std::string kLate = reply("200 OK", "{\"late\":1}");
    ASSERT_TRUE(DeviceEnd::write(fd, kLate));
    // Gives the object time to deal with the late reply by itself, before the right one is there
    // to hide a mix-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(DeviceEnd::write(fd, kReply));
    EXPECT_EQ(second.get(), 0);
    // The result 0 would also come from the late reply; the text tells which of the two was taken.
    EXPECT_EQ(strReply, kReply);
}

TEST_F(KeptConnection, DeviceClosingFailsTheWaitingRequestAndRemovesTheConnection)
{
    // A reply wait far longer than the test waits: the request can end in
    // time only by the close.
    http.setReplyTimeOutMs(120 * 1000);
    int fd = -1;
    uint64_t ddwIndex = open(fd);
    std::string strReply;
    auto result = postAsync(ddwIndex, strReply);
    (void)DeviceEnd::readRequest(fd);
    ::shutdown(fd, SHUT_RDWR);
    // Half the reply timeout, so a request that ends within it was ended by the close and not by
    // its own clock.
    EXPECT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(result.get(), -1);
    // The connection is already removed when the failed request returns, so a caller can open a
    // new one straight away.
    EXPECT_FALSE(http.isRegistered(ddwIndex));
    // Nothing more goes out under that index.
    EXPECT_EQ(http.httpPut(ddwIndex, "HTTP://127.0.0.1:80/OVRA/V1.0/X", "", "{}", strReply), -1);
}

TEST_F(KeptConnection, IndexesAndOpening)
{
    // A value no call here hands out, to show that a failed httpInit leaves the index alone.
    uint64_t ddwIndex = 77;
    EXPECT_EQ(http.httpInit("", device.port(), ddwIndex), -1);
    EXPECT_EQ(http.httpInit("127.0.0.1", 0, ddwIndex), -1);
    EXPECT_EQ(http.httpInit("localhost", device.port(), ddwIndex), -1);  // no name lookup
    EXPECT_EQ(http.httpInit("::1", device.port(), ddwIndex), -1);        // IPv4 only
    EXPECT_EQ(ddwIndex, 77u);
    // Closing an index that is not known counts as done, not as an error.
    EXPECT_EQ(http.httpClose(12345), 0);

    int fdA = -1;
    int fdB = -1;
    uint64_t a = open(fdA);
    uint64_t b = open(fdB);
    EXPECT_NE(a, b);
    // Re-keying, unlike closing, needs a connection under the old index.
    EXPECT_EQ(http.httpUpdateIndex(999, 1000), -1);
    ASSERT_EQ(http.httpUpdateIndex(a, 101), 0);
    EXPECT_FALSE(http.isRegistered(a));
    EXPECT_TRUE(http.isRegistered(101));
    // Re-keying onto a key in use closes the connection that held it.
    ASSERT_EQ(http.httpUpdateIndex(b, 101), 0);
    EXPECT_TRUE(DeviceEnd::closedByPeer(fdA));
    // The key stays in use, now for the other connection, so being registered alone does not tell
    // which one holds it; the request below does.
    EXPECT_TRUE(http.isRegistered(101));

    // The connection under the new key is b's.
    std::string strReply;
    auto result = std::async(std::launch::async, [&] {
        return http.httpPut(101, "HTTP://127.0.0.1:80/OVRA/V1.0/X", "", "{}", strReply);
    });
    // The 23 characters end inside the version. That the request arrives on fdB shows which
    // connection the key leads to.
    EXPECT_EQ(DeviceEnd::readRequest(fdB).substr(0, 23), "PUT /OVRA/V1.0/X HTTP/1");
    ASSERT_TRUE(DeviceEnd::write(fdB, kReply));
    EXPECT_EQ(result.get(), 0);

    EXPECT_EQ(http.httpClose(101), 0);
    EXPECT_TRUE(DeviceEnd::closedByPeer(fdB));
    EXPECT_FALSE(http.isRegistered(101));
}

TEST_F(KeptConnection, DeviceSendingPastTheBoundIsCutOff)
{
    int fd = -1;
    uint64_t ddwIndex = open(fd);
    // A head that never ends: more than the bound without a message.
    std::string junk = std::string("POST ") + kAlarm + " HTTP/1.1\r\n";
    // The filler alone is as long as the bound, so together with the request line it goes over it.
    junk += std::string(CHttpProtocol::kMaxPending, 'x');
    // Sent from a thread of its own, since the send can block once the object stops reading. The
    // result is ignored: the write may well fail when the connection is cut.
    std::thread writer([&] { (void)DeviceEnd::write(fd, junk); });
    EXPECT_TRUE(DeviceEnd::closedByPeer(fd));
    ::shutdown(fd, SHUT_RDWR);
    // The shutdown before it releases a send that is still blocked, so the join ends. The thread
    // uses junk and fd by reference, and fd is given a new value below.
    writer.join();
    EXPECT_FALSE(http.isRegistered(ddwIndex));
    EXPECT_TRUE(pushes.messages.empty());

    // The object goes on with new connections.
    uint64_t next = open(fd);
    // The earlier socket stays in the device's list and is closed with it; fd now names the new
    // connection.
    ASSERT_TRUE(DeviceEnd::write(fd, kPush));
    ASSERT_TRUE(pushes.waitFor(1));
    EXPECT_TRUE(http.isRegistered(next));
}

// A push handler may drop the last reference to the device, which then
// destroys the connection object on its own receive thread.
TEST(KeptConnectionLifetime, DestroyedByItsOwnPushHandler)
{
    DeviceEnd device;
    // The object is held by a raw pointer because the handler deletes it, and nothing else does.
    // The owner itself stays on the test's stack, so the handler can still use it after the
    // delete.
    struct Owner {
        CHttpProtocol *pHttp = new CHttpProtocol;
        std::promise<void> done;
    } owner;
    owner.pHttp->setRecvCallBack(
        [](std::string, void *pUser) {
            auto *p = static_cast<Owner *>(pUser);
            // Runs on the object's receive thread, so the destructor cannot wait for that thread
            // to end, and the thread must not touch the object once the handler returns.
            delete p->pHttp;
            p->pHttp = nullptr;
            // Comes last, since the test goes on as soon as it is set. A second call of the
            // handler would throw here, as a promise takes one value.
            p->done.set_value();
        },
        &owner);
    uint64_t ddwIndex = 0;
    ASSERT_EQ(owner.pHttp->httpInit("127.0.0.1", device.port(), ddwIndex), 0);
    int fd = device.accept();
    // Both pushes go out in one write, so the second is likely to be in the object's buffer
    // already when the first one's handler deletes it.
    ASSERT_TRUE(DeviceEnd::write(fd, kPush + kPush2));
    ASSERT_EQ(owner.done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Its connection closes, and the second push finds nobody.
    EXPECT_TRUE(DeviceEnd::closedByPeer(fd));
}

}  // namespace
