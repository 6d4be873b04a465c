// CHttp against the simulated device over loopback.
#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "common/bp/http.h"
#include "common/bp/transfer_cancel.h"
#include "devsim.h"
#include "support/endless_reply_peer.h"
#include "support/loopback.h"
#include "support/must_return.h"

using namespace ns_Velkit;

namespace {

// The 401 tests put this text in the WWW-Authenticate header of the simulated reply and compare
// the client's result with it byte for byte, so both sides change together when it is edited.
const char kChallenge[] = "Digest realm=\"cam\", qop=\"auth\", nonce=\"abc123\"";

// Joins the header names in the order the request lists them, each followed by a semicolon, as in
// "Host;Accept;". Comparing that one string catches a missing header, an extra one and a changed
// order at once.
std::string headerNames(const devsim::Request &r)
{
    std::string names;
    for (const auto &h : r.headers) {
        names += h.first + ";";
    }
    return names;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so a test that
// cares whether the file is there at all asks exists() instead.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// Counts the directory entries whose name does not begin with a dot. That leaves out "." and "..",
// which readdir also returns, along with hidden names. A directory that cannot be opened counts as
// 0.
size_t entriesOf(const std::string &path)
{
    size_t n = 0;
    if (DIR *d = opendir(path.c_str())) {
        while (dirent *e = readdir(d)) {
            // The comparison is a bool, so it adds 1 for an entry that counts and 0 for one that
            // does not.
            n += e->d_name[0] != '.';
        }
        closedir(d);
    }
    return n;
}

// A port on 127.0.0.1 that nobody listens on.
uint16_t closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero from the initialiser, which asks the kernel to pick a free
    // one; getsockname then reads back which port it chose.
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    socklen_t length = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length);
    // listen() was never called on this socket, and closing it gives the port up, so a later
    // connect to that port is refused at once instead of waiting for a timeout.
    close(fd);
    return ntohs(addr.sin_port);
}

// Waits for cond, polling; false when it did not come within the bound that
// keeps a broken build from hanging.
bool eventually(const std::function<bool()> &cond)
{
    // The steady clock does not jump when the system time is set. The condition is tested before
    // the deadline each time round, so it is tried at least once, and one that holds counts as
    // success even after the deadline has passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(korval_test::kMustReturnSeconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Each test runs on its own fixture object, so it starts with a fresh server, an empty request log
// and an empty temporary directory. The settings in CHttp are static and outlive the fixture,
// which is why TearDown has to put them back.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start());
        // mkdtemp writes the name it chose over the X characters, so the pattern has to be a
        // writable array and not a pointer to a string literal.
        char pattern[] = "/tmp/kv_http_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        sim.stop();
        // Some tests shorten the time limits to a second or set a User-Agent line. Left in place,
        // these would make slow replies fail in later tests and break their exact header lists.
        CHttp::setTimeOut(CHttp::kDefaultTimeOut, CHttp::kDefaultFileTimeOut);
        CHttp::setUserAgentLine("");
        std::string cmd = "rm -rf " + dir;
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // With no request recorded this returns an empty Request, so a test fails on its field
    // comparisons instead of calling back() on an empty container.
    devsim::Request last()
    {
        auto all = sim.requests();
        return all.empty() ? devsim::Request() : all.back();
    }

    devsim::Server sim;
    std::string dir;
};

}  // namespace

// Runs one table of calls through the same checks. Each row wraps a verb in a lambda of one shape,
// so verbs with different parameters can share the loop, and a new verb needs only a new row.
TEST_F(HttpTest, JsonVerbsSendTheirMethodHeadersAndBody)
{
    sim.route("*", "/OVRA/*", devsim::Reply::envelope(0));
    const std::string auth = "Authorization: Digest username=\"u\"";
    struct Case {
        const char *name;
        std::function<int32_t(std::string &)> call;
        const char *method;
        const char *headers;  // in order, after Host and Accept
        const char *body;
        bool statusLine;      // result carries the status line and headers
    };
    std::string url = sim.url("/OVRA/V1.0/Test");
    // The pointers look into url and auth, and the lambdas capture them by reference, so both
    // strings must stay alive and unchanged until the loop is done.
    const char *u = url.c_str();
    const char *h = auth.c_str();
    // The rows differ on purpose. GetByHeader alone sends Connection ahead of Content-Type.
    // PutByHeader sends no body and no Content-Length, while DeleteByHeader sends a single space
    // as its body and so does carry a Content-Length.
    const Case cases[] = {
        {"GetByHeader", [&](std::string &r) { return CHttp::httpGetByHeader(u, h, r); }, "GET",
         "Connection;Content-Type;Authorization;", "", false},
        {"GetWithTime", [&](std::string &r) { return CHttp::httpGetByHeaderWithTime(u, h, 5, r); }, "GET",
         "Content-Type;Authorization;Connection;", "", false},
        {"PostAll", [&](std::string &r) { return CHttp::httpPostAll(u, h, "{\"a\":1}", r); }, "POST",
         "Content-Type;Authorization;Connection;Content-Length;", "{\"a\":1}", true},
        {"PostWithTime", [&](std::string &r) { return CHttp::httpPostWithTime(u, h, "{}", 5, r); }, "POST",
         "Content-Type;Authorization;Connection;Content-Length;", "{}", true},
        {"PutByHeader", [&](std::string &r) { return CHttp::httpPutByHeader(u, h, r); }, "PUT",
         "Content-Type;Authorization;Connection;", "", true},
        {"PutAll", [&](std::string &r) { return CHttp::httpPutAll(u, h, "{\"b\":2}", r); }, "PUT",
         "Content-Type;Authorization;Connection;Content-Length;", "{\"b\":2}", false},
        {"PutDiskMode", [&](std::string &r) { return CHttp::httpPutAllSetDiskMode(u, h, "{}", r); }, "PUT",
         "Content-Type;Authorization;Connection;Content-Length;", "{}", false},
        {"PutWithTime", [&](std::string &r) { return CHttp::httpPutWithTime(u, h, "{}", 5, r); }, "PUT",
         "Content-Type;Authorization;Connection;Content-Length;", "{}", false},
        {"DeleteByHeader", [&](std::string &r) { return CHttp::httpDeleteByHeader(u, h, r); }, "DELETE",
         "Content-Type;Authorization;Connection;Content-Length;", " ", true},
        {"DeleteAll", [&](std::string &r) { return CHttp::httpDeleteAll(u, h, "{\"c\":3}", r); }, "DELETE",
         "Content-Type;Authorization;Connection;Content-Length;", "{\"c\":3}", false},
        {"DeleteWithTime", [&](std::string &r) { return CHttp::httpDeleteWithTime(u, h, "{}", 5, r); }, "DELETE",
         "Content-Type;Authorization;Connection;Content-Length;", "{}", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRequests();
        // The old text shows whether a call replaces the result. In the rows with a status line
        // the result has to begin with "HTTP/1.1 200", which it could not do if "old" were still
        // in front.
        std::string result = "old";
        ASSERT_EQ(c.call(result), 0);
        devsim::Request r = last();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.path, "/OVRA/V1.0/Test");
        EXPECT_EQ(r.body, c.body);
        // The whole list is compared, so a header that the client library adds by itself fails
        // here even if nobody thought to forbid it by name.
        EXPECT_EQ(headerNames(r), std::string("Host;Accept;") + c.headers);
        EXPECT_EQ(r.header("Connection"), "close");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_EQ(r.header("Authorization"), "Digest username=\"u\"");
        EXPECT_FALSE(r.hasHeader("Expect"));
        EXPECT_FALSE(r.hasHeader("User-Agent"));
        // rfind with position 0 can match only at the very start, so this asks whether the result
        // begins with the status line and compares the answer with the row's flag. A row marked
        // false fails if the status line does appear.
        EXPECT_EQ(result.rfind("HTTP/1.1 200", 0) == 0, c.statusLine) << result;
        EXPECT_NE(result.find("\"StatusCode\":0"), std::string::npos);
    }
}

// The User-Agent setting is static: one setManagerType call shapes the requests that follow it.
// Type 2 with version "V1.2" gives "User-Agent: Manager2-V1.2", sent after the other headers.
TEST_F(HttpTest, UserAgentLineOnceSetAndEmptyHeaderSendsNothing)
{
    sim.route("GET", "/p", devsim::Reply::text("page"));
    CHttp::setManagerType(2, "V1.2");
    EXPECT_EQ(CHttp::getUserAgentLine(), "User-Agent: Manager2-V1.2");
    std::string result;
    // A header argument of one space counts as no header, just like the empty string used further
    // down; the exact name list below shows that no stray entry is sent for it.
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/p").c_str(), " ", result), 0);
    EXPECT_EQ(result, "page");
    devsim::Request r = last();
    EXPECT_EQ(r.header("User-Agent"), "Manager2-V1.2");
    EXPECT_EQ(headerNames(r), "Host;Accept;Connection;Content-Type;User-Agent;");
    // A line end cannot smuggle a second header in.
    CHttp::setManagerType(3, "V1\r\nX-Evil: 1");
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/p").c_str(), "", result), 0);
    EXPECT_FALSE(last().hasHeader("X-Evil"));
}

// A 401 that carries a challenge is still a completed call and returns 0. The caller finds the
// challenge as the first line of the result, ended by CR LF, with the body straight after it.
TEST_F(HttpTest, ChallengeLineComesFirstAndOnlyTheLastOneIsKept)
{
    sim.route("GET", "/one", devsim::Reply::text("denied", 401).header("WWW-Authenticate", kChallenge));
    std::string result;
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/one").c_str(), "", result), 0);
    EXPECT_EQ(result, std::string("WWW-Authenticate: ") + kChallenge + "\r\ndenied");

    // The reply carries two challenges, Basic first and Digest second. The result may hold only
    // the second, because each challenge header replaces the one before it.
    sim.route("PUT", "/two", devsim::Reply::text("denied", 401)
                                 .header("WWW-Authenticate", "Basic realm=\"first\"")
                                 .header("WWW-Authenticate", kChallenge));
    ASSERT_EQ(CHttp::httpPutAll(sim.url("/two").c_str(), "", "{}", result), 0);
    EXPECT_EQ(result, std::string("WWW-Authenticate: ") + kChallenge + "\r\ndenied");
    EXPECT_EQ(result.find("first"), std::string::npos);

    // A challenge longer than the line buffer is cut, not overrun.
    std::string huge = "Digest realm=\"" + std::string(3000, 'r') + "\"";
    sim.route("GET", "/huge", devsim::Reply::text("x", 401).header("WWW-Authenticate", huge));
    ASSERT_EQ(CHttp::httpGetByHeader(sim.url("/huge").c_str(), "", result), 0);
    // The full line would be 18 + 3015 = 3033 characters. Only the first kAuthLineSize - 1 are
    // kept, and the cut takes the CR LF with it, so the body "x" follows the last 'r' directly.
    EXPECT_EQ(result, ("WWW-Authenticate: " + huge).substr(0, CHttp::kAuthLineSize - 1) + "x");
}

// httpGet differs from the header verbs in three ways shown here: it adds to the text already in
// output, it leaves the challenge out of it, and it sends no Content-Type.
TEST_F(HttpTest, PlainGetAppendsTheBodyOnly)
{
    sim.route("GET", "/version", devsim::Reply::text("v2", 401).header("WWW-Authenticate", kChallenge));
    std::string output = "before:";
    ASSERT_EQ(CHttp::httpGet(sim.url("/version").c_str(), output), 0);
    EXPECT_EQ(output, "before:v2");
    EXPECT_EQ(headerNames(last()), "Host;Accept;Connection;");
}

TEST_F(HttpTest, TransportFailuresMapToLibraryCodes)
{
    std::string result;
    std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    // This 200 is the library's code for a refused connection, not the HTTP status 200. It is what
    // mapCurlError gives for curl's code 7.
    EXPECT_EQ(CHttp::httpGetByHeader(refused.c_str(), "", result), 200);
    EXPECT_EQ(CHttp::httpPutAll(refused.c_str(), "", "{}", result), 200);

    sim.route("GET", "/slow", devsim::Reply::envelope(0).delay(5000));
    // The reply is held for 5000 ms and this call allows 1 second, so it ends with 114. The call
    // below it takes no limit of its own and gets the same result from the shared setting.
    EXPECT_EQ(CHttp::httpGetByHeaderWithTime(sim.url("/slow").c_str(), "", 1, result), 114);
    CHttp::setTimeOut(1, 30);
    EXPECT_EQ(CHttp::httpGetByHeader(sim.url("/slow").c_str(), "", result), 114);

    sim.route("GET", "/drop", devsim::Reply::dropped());
    // The device closes the connection without an answer. That failure has no library code of its
    // own and falls into the general -1, as the unmapped curl code 6 does below.
    EXPECT_EQ(CHttp::httpGetByHeader(sim.url("/drop").c_str(), "", result), -1);
    EXPECT_EQ(CHttp::httpGetByHeader("notaurl://x", "", result), 102);  // no scheme the client speaks
    EXPECT_EQ(CHttp::httpGetByHeader(nullptr, "", result), -1);
    // The table checked directly: 0 stays 0, unsupported protocol (1) becomes 102, failed connect
    // (7) becomes 200, timeout (28) becomes 114, and a code without an entry, such as 6 for an
    // unresolved host, becomes -1.
    EXPECT_EQ(CHttp::mapCurlError(0), 0);
    EXPECT_EQ(CHttp::mapCurlError(1), 102);
    EXPECT_EQ(CHttp::mapCurlError(7), 200);
    EXPECT_EQ(CHttp::mapCurlError(28), 114);
    EXPECT_EQ(CHttp::mapCurlError(6), -1);
}

// A completed transfer is 0 whatever its status; the status comes apart, and
// is kNoStatus where no reply came.
TEST_F(HttpTest, ReplyVerbsTellTheStatus)
{
    std::string path = dir + "/part.bin";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the upload verbs read it.
    std::ofstream(path, std::ios::binary) << "part";
    sim.route("*", "/busy", devsim::Reply::text("<html>busy</html>", 503));
    const std::string strBusy = sim.url("/busy");
    const std::string strRefused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    using Verb = std::function<int32_t(const char *url, std::string &result, long *status)>;
    // The lambdas bring the verbs to one signature. The two upload verbs take a cancel object
    // before the status pointer, so they pass nullptr in that place.
    const std::pair<const char *, Verb> verbs[] = {
        {"GetByHeader", [](const char *u, std::string &r, long *s) { return CHttp::httpGetByHeader(u, "", r, s); }},
        {"GetWithTime",
         [](const char *u, std::string &r, long *s) { return CHttp::httpGetByHeaderWithTime(u, "", 5, r, s); }},
        {"PostAll", [](const char *u, std::string &r, long *s) { return CHttp::httpPostAll(u, "", "{}", r, s); }},
        {"PostWithTime",
         [](const char *u, std::string &r, long *s) { return CHttp::httpPostWithTime(u, "", "{}", 5, r, s); }},
        {"PutByHeader", [](const char *u, std::string &r, long *s) { return CHttp::httpPutByHeader(u, "", r, s); }},
        {"PutAll", [](const char *u, std::string &r, long *s) { return CHttp::httpPutAll(u, "", "{}", r, s); }},
        {"PutDiskMode",
         [](const char *u, std::string &r, long *s) { return CHttp::httpPutAllSetDiskMode(u, "", "{}", r, s); }},
        {"PutWithTime",
         [](const char *u, std::string &r, long *s) { return CHttp::httpPutWithTime(u, "", "{}", 5, r, s); }},
        {"DeleteByHeader",
         [](const char *u, std::string &r, long *s) { return CHttp::httpDeleteByHeader(u, "", r, s); }},
        {"DeleteAll", [](const char *u, std::string &r, long *s) { return CHttp::httpDeleteAll(u, "", "{}", r, s); }},
        {"DeleteWithTime",
         [](const char *u, std::string &r, long *s) { return CHttp::httpDeleteWithTime(u, "", "{}", 5, r, s); }},
        {"PostFileByForm",
         [&](const char *u, std::string &r, long *s) {
             return CHttp::httpPostFileByForm(u, "", path.c_str(), r, nullptr, s);
         }},
        {"PostMimeAll",
         [&](const char *u, std::string &r, long *s) {
             return CHttp::httpPostMimeAll(u, "", path.c_str(), r, nullptr, s);
         }},
    };
    for (const auto &verb : verbs) {
        SCOPED_TRACE(verb.first);
        std::string result;
        long lStatus = 0;
        // The 503 does not make the call fail. A caller that looks only at the return value cannot
        // tell a busy device from a good answer and has to read the status too.
        EXPECT_EQ(verb.second(strBusy.c_str(), result, &lStatus), 0);
        EXPECT_EQ(lStatus, 503);
        // A search and not an equality, because some of these verbs put the status line and
        // headers in front of the body.
        EXPECT_NE(result.find("busy"), std::string::npos);
        EXPECT_EQ(verb.second(strRefused.c_str(), result, &lStatus), 200);
        // lStatus still holds 503 from the call before, so this passes only if a failed transfer
        // overwrites it instead of leaving the old value standing.
        EXPECT_EQ(lStatus, CHttp::kNoStatus);
    }
}

// Covers the size contract of the picture call: the caller passes the buffer's capacity, and the
// received count tells how large the picture really is, even when it did not fit.
TEST_F(HttpTest, PictureIntoTheCallersBuffer)
{
    std::string picture(5000, '\0');
    for (size_t i = 0; i < picture.size(); ++i) {
        // 31 is odd, so each run of 256 bytes holds every byte value once, zero included: index 0
        // and index 256 both give 0. Code that treated the picture as text would stop at those
        // bytes and fail the comparison.
        picture[i] = static_cast<char>(i * 31);
    }
    sim.route("GET", "/pic.jpg", devsim::Reply::binary(picture, "image/jpeg"));
    std::string result;
    std::string small(1000, 'q');
    // Starts at a value that is no valid count, so the 5000 expected below must have been written
    // by the call.
    int32_t received = -7;
    // 5000 bytes are sent for a buffer of 1000. The call fails with -1 but still reports 5000,
    // which tells the caller how much room a second try needs.
    EXPECT_EQ(CHttp::ovraGetImageDataByHeader(sim.url("/pic.jpg").c_str(), "", 1000, &small[0], &received, result),
              -1);
    EXPECT_EQ(received, 5000);
    EXPECT_EQ(small, std::string(1000, '\0'));  // cleared, never overrun
    std::string big(5000, 'q');
    ASSERT_EQ(CHttp::ovraGetImageDataByHeader(sim.url("/pic.jpg").c_str(), "", 5000, &big[0], &received, result), 0);
    EXPECT_EQ(received, 5000);
    EXPECT_EQ(big, picture);
    devsim::Request r = last();
    EXPECT_EQ(headerNames(r), "Host;Accept;Content-Type;");
    EXPECT_EQ(r.header("Content-Type"), "image/jpeg");

    // The challenge comes back for the caller to answer; an error page is no picture.
    sim.route("GET", "/auth.jpg", devsim::Reply::text("no", 401).header("WWW-Authenticate", kChallenge));
    // A 401 with a challenge returns 0 and fills only the result, so 0 does not by itself mean
    // that the buffer holds a picture. A 404 has no challenge to answer and is -1.
    ASSERT_EQ(CHttp::ovraGetImageDataByHeader(sim.url("/auth.jpg").c_str(), "", 5000, &big[0], &received, result), 0);
    EXPECT_EQ(result, std::string("WWW-Authenticate: ") + kChallenge + "\r\n");
    sim.route("GET", "/missing.jpg", devsim::Reply::text("not here", 404));
    EXPECT_EQ(CHttp::ovraGetImageDataByHeader(sim.url("/missing.jpg").c_str(), "", 5000, &big[0], &received, result),
              -1);
    EXPECT_EQ(CHttp::ovraGetImageDataByHeader(sim.url("/pic.jpg").c_str(), "", 10, nullptr, &received, result), -1);
    EXPECT_EQ(CHttp::ovraGetImageDataByHeader(sim.url("/pic.jpg").c_str(), "", -1, &big[0], &received, result), -1);
}

// A file takes the caller's name only once a 200 brought all of it: a failure
// leaves no file (and nothing beside it), and a file already there as it was.
TEST_F(HttpTest, FileDownloadKeepsOnlyWhatA200Brought)
{
    // The two names test the two halves of the rule: snap.jpg exists after the first download and
    // must keep its content through the failures, while fresh.jpg must never appear.
    std::string path = dir + "/snap.jpg";
    std::string fresh = dir + "/fresh.jpg";
    std::string result;
    sim.route("GET", "/file", devsim::Reply::binary("file-bytes"));
    ASSERT_EQ(CHttp::httpGetFileByHeader(sim.url("/file").c_str(), "", path.c_str(), result), 0);
    EXPECT_EQ(readFile(path), "file-bytes");

    sim.route("GET", "/gone", devsim::Reply::text("missing", 404));
    EXPECT_EQ(CHttp::httpGetFileByHeader(sim.url("/gone").c_str(), "", path.c_str(), result), -1);
    EXPECT_EQ(readFile(path), "file-bytes");
    EXPECT_EQ(CHttp::httpGetFileByHeader(sim.url("/gone").c_str(), "", fresh.c_str(), result), -1);
    EXPECT_FALSE(exists(fresh));

    sim.route("GET", "/auth", devsim::Reply::text("login first", 401).header("WWW-Authenticate", kChallenge));
    // Here 0 means that the exchange completed, not that a file was written. The caller has to
    // look for the challenge in the result before opening the file.
    ASSERT_EQ(CHttp::httpGetFileByHeader(sim.url("/auth").c_str(), "", fresh.c_str(), result), 0);
    EXPECT_FALSE(exists(fresh));
    EXPECT_EQ(result, std::string("WWW-Authenticate: ") + kChallenge + "\r\n");

    // A device that never answers times out as every request does.
    CHttp::setTimeOut(1, 30);
    sim.route("GET", "/slow", devsim::Reply::binary("late").delay(5000));
    // The reply comes after 5 seconds, well inside the second limit of 30, so it is the first
    // limit of 1 second that ends the wait for an answer.
    EXPECT_EQ(CHttp::httpGetFileByHeader(sim.url("/slow").c_str(), "", path.c_str(), result), 114);
    EXPECT_EQ(readFile(path), "file-bytes");
    EXPECT_EQ(CHttp::httpGetFileByHeader(sim.url("/slow").c_str(), "", fresh.c_str(), result), 114);
    EXPECT_FALSE(exists(fresh));
    EXPECT_EQ(entriesOf(dir), 1u) << "no partial file left beside";

    EXPECT_EQ(CHttp::httpGetFileByHeader(sim.url("/file").c_str(), "", (dir + "/no/such/dir/x").c_str(), result), -1);
    EXPECT_EQ(CHttp::httpGetFileByHeader(sim.url("/file").c_str(), "", nullptr, result), -1);
}

// A file is no longer than the bound its road gives: a body past it,
// announced or not, fails with 202 and leaves nothing (a file of that name as
// it was), and the body is not read on; a body of the bound is kept whole.
TEST_F(HttpTest, FileDownloadsStopAtTheirBound)
{
    // One mebibyte, 1048576 bytes, passed to the call as its bound. The table tries 1048577 and
    // 1048576 announced, so a comparison that is off by one fails in one of the two rows.
    const size_t limit = size_t(1) << 20;
    const std::string path = dir + "/pic.jpg";
    const std::string length = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: ";
    struct Case {
        const char *name;
        std::string head;
        size_t cap;  // the body the peer would send
        int32_t result;
    };
    const Case cases[] = {
        {"announced past the bound", length + std::to_string(limit + 1), limit + 1, 202},
        {"no length, no end", "HTTP/1.1 200 OK\r\nConnection: close", size_t(1) << 30, 202},
        {"announced at the bound", length + std::to_string(limit), limit, 0},
        {"no length, ending at the bound", "HTTP/1.1 200 OK\r\nConnection: close", limit, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Written again for each row, because a row that succeeds replaces the file. The inner
            // block closes the stream, so the text is on disk before the download starts.
            std::ofstream out(path, std::ios::binary);
            out << "earlier";
        }
        EndlessReplyPeer peer(c.head, "", "p", c.cap);
        std::string result;
        EXPECT_EQ(CHttp::httpGetFileByHeader(peer.url("/pic.jpg").c_str(), "", path.c_str(), result, limit), c.result);
        if (c.result == 0) {
            EXPECT_EQ(readFile(path), std::string(limit, 'p'));
        } else {
            EXPECT_EQ(readFile(path), "earlier");
        }
        // Only the row with a 1 GiB body gets here. The other peers have about a mebibyte to send,
        // so for them a count below 64 MiB would prove nothing.
        if (c.cap > (size_t(64) << 20)) {
            EXPECT_LT(peer.sent(), size_t(64) << 20);  // given up at the bound, not read on
        }
        EXPECT_EQ(entriesOf(dir), 1u) << "no partial file left beside";
    }
}

// The two uploads differ in the part name, "file" against "filename", and in the result: the first
// begins with the status line, the second with the JSON body. In both the file name sent is the
// last path component, without the directory.
TEST_F(HttpTest, FormUploadsCarryTheFileUnderTheirPartName)
{
    std::string path = dir + "/chunk.bin";
    {
        std::ofstream out(path, std::ios::binary);
        out << "chunk-content";
    }
    sim.route("POST", "/upload", devsim::Reply::envelope(0));
    const std::string auth = "Authorization: Basic dTpw";
    std::string result;
    ASSERT_EQ(CHttp::httpPostFileByForm(sim.url("/upload").c_str(), auth.c_str(), path.c_str(), result), 0);
    devsim::Request r = last();
    EXPECT_NE(r.body.find("name=\"file\"; filename=\"chunk.bin\""), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("chunk-content"), std::string::npos);
    EXPECT_EQ(r.header("Authorization"), "Basic dTpw");
    EXPECT_EQ(r.header("Connection"), "close");
    EXPECT_EQ(r.header("Content-Type").rfind("multipart/form-data", 0), 0u);
    EXPECT_EQ(result.rfind("HTTP/1.1 200", 0), 0u);

    ASSERT_EQ(CHttp::httpPostMimeAll(sim.url("/upload").c_str(), auth.c_str(), path.c_str(), result), 0);
    EXPECT_NE(last().body.find("name=\"filename\"; filename=\"chunk.bin\""), std::string::npos);
    EXPECT_EQ(result.rfind("{\"Response\"", 0), 0u);

    // A null path and a path with no file behind it both fail with -1.
    EXPECT_EQ(CHttp::httpPostFileByForm(sim.url("/upload").c_str(), "", nullptr, result), -1);
    EXPECT_EQ(CHttp::httpPostMimeAll(sim.url("/upload").c_str(), "", (dir + "/absent").c_str(), result), -1);
}

// Digest needs the server's nonce before the credentials can be computed, so the request that
// counts is the last one. It must be authenticated and still carry all 100000 bytes.
TEST_F(HttpTest, RawFileUploadAuthenticatesWithDigestOnly)
{
    std::string path = dir + "/firmware.bin";
    std::string firmware(100000, 'f');
    {
        std::ofstream out(path, std::ios::binary);
        out << firmware;
    }
    sim.route("POST", "/upgrade", devsim::Reply::text("ok"));
    sim.setAuth(devsim::Auth::DigestMD5, "admin", "s3cret");
    ASSERT_EQ(CHttp::httpPostFile(sim.url("/upgrade").c_str(), path.c_str(), "admin", "s3cret"), 0);
    devsim::Request r = last();
    EXPECT_TRUE(r.authenticated);
    EXPECT_EQ(r.body, firmware);
    EXPECT_EQ(r.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(r.header("Connection"), "close");

    // A server that asks for Basic would get the password in clear: it gets
    // no credentials, and the refusal is a failure. So does a caller
    // without credentials.
    sim.setAuth(devsim::Auth::Basic, "admin", "s3cret");
    // Drops the requests of the Digest upload, whose Authorization header would otherwise fail the
    // loop below.
    sim.clearRequests();
    EXPECT_EQ(CHttp::httpPostFile(sim.url("/upgrade").c_str(), path.c_str(), "admin", "s3cret"), -1);
    sim.setAuth(devsim::Auth::DigestMD5, "admin", "s3cret");
    EXPECT_EQ(CHttp::httpPostFile(sim.url("/upgrade").c_str(), path.c_str(), nullptr, nullptr), -1);
    // Without this the loop could run over an empty list and pass although nothing had been sent.
    ASSERT_FALSE(sim.requests().empty());
    for (const devsim::Request &seen : sim.requests()) {
        EXPECT_FALSE(seen.hasHeader("Authorization"));
    }
    // With authentication off, the two failures that follow can come only from the path, not from
    // a refusal by the server.
    sim.setAuth(devsim::Auth::None, "", "");
    EXPECT_EQ(CHttp::httpPostFile(sim.url("/upgrade").c_str(), nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(CHttp::httpPostFile(sim.url("/upgrade").c_str(), (dir + "/absent").c_str(), nullptr, nullptr), -1);
    std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/upgrade";
    EXPECT_EQ(CHttp::httpPostFile(refused.c_str(), path.c_str(), nullptr, nullptr), 200);
}

// A peer whose reply does not end: every road of the client gives up at its
// bound with 202, hands nothing back, and reads only a little past the
// bound, not the gigabyte the peer would send.
TEST_F(HttpTest, RepliesPastTheBoundFailWith202AndAreNotReadToTheEnd)
{
    const std::string upload = dir + "/upload.bin";
    {
        std::ofstream out(upload, std::ios::binary);
        out << std::string(1000, 'u');
    }
    std::string picture(1000, '\0');
    int32_t received = 0;
    struct Case {
        const char *name;
        std::function<int32_t(const std::string &url, std::string &result)> call;
    };
    // The rows cover the different ways a reply is taken in: into a string, into the caller's
    // buffer, and as the answer to an upload. The picture row has a buffer of just 1000 bytes, yet
    // the bytes beyond it are still counted and stopped at the same bound.
    const Case cases[] = {
        {"JSON verb", [](const std::string &url, std::string &r) { return CHttp::httpGetByHeader(url.c_str(), "", r); }},
        {"page body", [](const std::string &url, std::string &r) { return CHttp::httpGet(url.c_str(), r); }},
        {"form upload's answer",
         [&](const std::string &url, std::string &r) {
             return CHttp::httpPostFileByForm(url.c_str(), "", upload.c_str(), r);
         }},
        {"picture counted past the caller's buffer",
         [&](const std::string &url, std::string &r) {
             return CHttp::ovraGetImageDataByHeader(url.c_str(), "", 1000, &picture[0], &received, r);
         }},
        {"raw upload's answer",
         [&](const std::string &url, std::string &) {
             return CHttp::httpPostFile(url.c_str(), upload.c_str(), nullptr, nullptr);
         }},
    };
    const size_t limit = CHttp::getReplyLimit();
    // Taken before the loop, so the check after it measures the growth during these cases and not
    // what earlier tests had already used.
    const size_t peakBefore = peakResidentBytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EndlessReplyPeer peer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close",
                              "{\"Response\":{\"Data\":\"", "AAAAAAAA");
        std::string result;
        EXPECT_EQ(c.call(peer.url("/OVRA/V1.0/Big"), result), 202);
        EXPECT_TRUE(result.empty());  // nothing of it handed back
        const size_t sent = peer.sentWhenDone();
        EXPECT_GT(sent, limit);
        // What the sockets between them hold is all the client took beyond.
        EXPECT_LT(sent, limit + (64u << 20));
    }
    // A gigabyte held would show; the bound and its copies do not reach it.
    EXPECT_LT(peakResidentBytes() - peakBefore, size_t(512) << 20);

    // A reply that announces its length beyond the bound is refused before
    // its body is read.
    EndlessReplyPeer announced("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\nConnection: close", "", "A");
    std::string result;
    EXPECT_EQ(CHttp::httpGetByHeader(announced.url("/OVRA/V1.0/Big").c_str(), "", result), 202);
    // The announced length of 1073741824 is 1 GiB. Since the header alone decides, the peer gets
    // rid of less than the bound, where the cases above had to read past it.
    EXPECT_LT(announced.sent(), limit);
}

// Every road that sends or fetches a file ends with its session: its cancel
// (the session's logout) or the clean-up's ends it where it waits for a
// device that holds it, with 101200 and no file left, and one cancelled
// before it starts sends nothing.
TEST_F(HttpTest, FileRoadsEndWithTheirCancel)
{
    const std::string upload = dir + "/upload.bin";
    {
        std::ofstream out(upload, std::ios::binary);
        out << std::string(100000, 'u');
    }
    const std::string saved = dir + "/saved.bin";
    char picture[100];
    int32_t received = 0;
    struct Road {
        const char *name;
        std::function<int32_t(const char *url, CTransferCancel &cancel)> call;
    };
    const Road roads[] = {
        {"form upload",
         [&](const char *url, CTransferCancel &c) {
             std::string r;
             return CHttp::httpPostFileByForm(url, "", upload.c_str(), r, &c);
         }},
        {"mime upload",
         [&](const char *url, CTransferCancel &c) {
             std::string r;
             return CHttp::httpPostMimeAll(url, "", upload.c_str(), r, &c);
         }},
        {"raw upload", [&](const char *url, CTransferCancel &c) {
             return CHttp::httpPostFile(url, upload.c_str(), nullptr, nullptr, &c);
         }},
        {"file download",
         [&](const char *url, CTransferCancel &c) {
             std::string r;
             return CHttp::httpGetFileByHeader(url, "", saved.c_str(), r, 0, &c);
         }},
        {"file into memory",
         [&](const char *url, CTransferCancel &c) {
             std::string r;
             return CHttp::httpGetBodyByHeader(url, "", r, &c);
         }},
        {"picture",
         [&](const char *url, CTransferCancel &c) {
             std::string r;
             return CHttp::ovraGetImageDataByHeader(url, "", sizeof(picture), picture, &received, r, &c);
         }},
    };
    // Session cancels the object given to the call, Cleanup goes through the static cancelAll, and
    // Before cancels the object ahead of the call.
    enum class End { Session, Cleanup, Before };
    // The reply is held for 600000 ms, ten minutes, so a call that returns within the waiting
    // bound did not get its answer. If a time limit ended it instead, the code would not be
    // 101200.
    sim.route("*", "/held", devsim::Reply::binary("never sent").delay(600000));
    const std::string url = sim.url("/held");
    for (const Road &road : roads) {
        for (End end : {End::Session, End::Cleanup, End::Before}) {
            SCOPED_TRACE(std::string(road.name) +
                         (end == End::Session ? ", session" : end == End::Cleanup ? ", clean-up" : ", before"));
            // A new object for each run, since a cancelled one stops a transfer before it starts.
            // The runs after a clean-up also show that cancelAll does not reach objects made
            // later.
            CTransferCancel cancel;
            if (end == End::Before) {
                cancel.cancel();
            }
            // The log keeps growing over all the runs, so a new request is recognised by the count
            // rising above this value, not by the log being non-empty.
            const size_t udwSeen = sim.requests().size();
            std::atomic<bool> bReturned{false};
            // A plain int is enough: the thread writes it and this test reads it only after
            // join(). bReturned is polled while the thread is running and therefore has to be
            // atomic.
            int32_t dwRet = 0;
            std::thread call([&] {
                dwRet = road.call(url.c_str(), cancel);
                bReturned = true;
            });
            if (end != End::Before) {
                // The device has the request and holds it.
                ASSERT_TRUE(eventually([&] { return sim.requests().size() > udwSeen; }));
                // Shows that the call was really waiting, so the cancel that follows is what ends
                // it.
                EXPECT_FALSE(bReturned.load());
                if (end == End::Session) {
                    cancel.cancel();
                } else {
                    CTransferCancel::cancelAll();
                }
            }
            // Checked before join(), which would block for good on a call that ignores its cancel.
            // The hang is reported with the name of the road instead.
            if (!eventually([&] { return bReturned.load(); })) {
                korval_test::failHung(road.name);
            }
            call.join();
            EXPECT_EQ(dwRet, 101200);
            // The one entry is upload.bin. A saved.bin or a partial download beside it would make
            // the count 2.
            EXPECT_EQ(entriesOf(dir), 1u) << "a file left beside the upload";
            if (end == End::Before) {
                EXPECT_EQ(sim.requests().size(), udwSeen) << "a cancelled transfer sent its request";
            }
        }
    }
}

// Only http and https: a URL of another scheme, or a redirect to one, makes
// the client contact nothing and fail with 102.
TEST_F(HttpTest, OtherSchemesAndRedirectsToThemContactNothing)
{
    // A single trap serves all the calls, and its port is the target of the gopher, dict and ftp
    // URLs and of the redirect. One check at the end therefore covers them all.
    korval_test::ContactTrap target;
    const std::string hostPort = target.hostPort();
    const std::string redirect = "/moved";
    sim.route("GET", redirect, devsim::Reply::code(302).header("Location", "gopher://" + hostPort + "/_QUIT"));

    std::string picture(100, '\0');
    int32_t received = 0;
    const std::string file = dir + "/got";
    struct Call {
        const char *name;
        std::function<int32_t(const std::string &url, std::string &result)> run;
    };
    const Call calls[] = {
        {"JSON verb", [](const std::string &url, std::string &r) { return CHttp::httpGetByHeader(url.c_str(), "", r); }},
        {"file download",
         [&](const std::string &url, std::string &r) { return CHttp::httpGetFileByHeader(url.c_str(), "", file.c_str(), r); }},
        {"picture", [&](const std::string &url, std::string &r) {
             return CHttp::ovraGetImageDataByHeader(url.c_str(), "", 100, &picture[0], &received, r);
         }},
    };
    // The file URL names no host, so the trap could not notice it. For that one the proof is the
    // code 102 together with the empty result.
    const std::string urls[] = {
        "gopher://" + hostPort + "/_SET%20pwned%201%0D%0AQUIT",
        "dict://" + hostPort + "/d:pwned",
        "ftp://" + hostPort + "/pub",
        "file:///etc/hostname",
    };
    for (const Call &call : calls) {
        for (const std::string &url : urls) {
            SCOPED_TRACE(std::string(call.name) + " " + url);
            std::string result;
            EXPECT_EQ(call.run(url, result), 102);
            EXPECT_TRUE(result.empty());
        }
    }
    // The roads that follow redirects follow none to another scheme.
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(calls[i].name);
        std::string result;
        EXPECT_EQ(calls[i].run(sim.url(redirect), result), 102);
    }
    // The download calls all name this same path, so one look at the end shows that none of them,
    // direct or redirected, left a file.
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(target.contacted());
}
