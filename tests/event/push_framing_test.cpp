// How the push servers cut a request off a connection, and how a pushed
// body's lists are cut to what a record holds: the reader on every framing a
// sender may use or abuse, in one piece and byte by byte, then the same
// framings sent to the Ovra alarm server over real sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "devsim.h"
#include "event_fixture.h"
#include "src/net/http_request.h"
#include "src/ovra/media/push_body.h"
#include "support/limit_clock.h"

namespace {

using namespace event_test;

// Feeds a shared table of raw requests to HttpRequestReader, then sends most of that table to a
// running alarm server, so both are held to the same idea of a whole request. The table names one
// state for after the bytes and one for after the sender stops, and the two may differ. Between
// these, PushBody::trimLists is tested on text alone, editing a string in place before cJSON
// parses it. In the server test the order matters: the collector pointer is set before the handler
// that uses it, and the sender threads are joined before their replies are compared.
const std::string kHead = "POST /OVRA/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\nHost: x\r\n";
const std::string kBody = "{\"Reference\":\"r\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\"}}";
// The largest length accepted by the cases that keep this default: a Content-Length of 4194304,
// one more, must give TooLarge, and so must the chunk size 400000, which is the same number in
// hex.
constexpr size_t kMax = 4194303;

// kHead stops after its Host line without the blank line that ends a head, so the result is a head
// still open. With n = 20000 it comes to about 329,000 bytes, far below kMax, so the TooLarge
// expected for it has to come from a tighter limit on the head.
std::string manyHeaders(size_t n)
{
    std::string s = kHead;
    for (size_t i = 0; i < n; ++i) {
        s += "X-Header: " + std::to_string(i) + "\r\n";
    }
    return s;
}

// One input and what the reader must say about it. The text is compared just for cases that end
// Complete; the failing ones leave it empty, which the server test uses to check that no empty
// text was delivered.
struct ReaderCase {
    const char *name;
    std::string bytes;
    HttpReadState fed;    // after all the bytes
    HttpReadState ended;  // after the sender stopped
    std::string text;     // what a whole request keeps
    // For input with no HTTP head: the bytes are kept as they come, and the request is whole when
    // the sender stops or the bound is filled. With a bound of 64, 100 bytes give Complete and the
    // first 64 are kept.
    bool bWholeText = false;
    size_t udwMax = kMax;
};

const std::vector<ReaderCase> &readerCases()
{
    using S = HttpReadState;
    // Static, so the elements outlive the sender threads, which hold references to them. The kept
    // text is not always the bytes sent: in the chunked case the chunks of 4 and 3 bytes join to
    // the 7 bytes {"a":1}, and the Transfer-Encoding line, the extension and the trailer are gone,
    // whereas a Content-Length line stays.
    static const std::vector<ReaderCase> cases = {
        {"length, and what follows is not part of it",
         kHead + "Content-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" + kBody + "EXTRA", S::Complete,
         S::Complete, kHead + "Content-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" + kBody},
        {"header name in any case, bare line ends", "POST /a HTTP/1.1\ncontent-LENGTH: 7\n\n{\"a\":1}", S::Complete,
         S::Complete, "POST /a HTTP/1.1\ncontent-LENGTH: 7\n\n{\"a\":1}"},
        {"no length: the body runs until the sender stops", kHead + "\r\n" + kBody, S::Reading, S::Complete,
         kHead + "\r\n" + kBody},
        {"Content-Length 2^64", kHead + "Content-Length: 18446744073709551616\r\n\r\n{}", S::BadRequest,
         S::BadRequest, ""},
        {"Content-Length -1", kHead + "Content-Length: -1\r\n\r\n{}", S::BadRequest, S::BadRequest, ""},
        {"two different lengths", kHead + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", S::BadRequest,
         S::BadRequest, ""},
        {"the same length twice", kHead + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", S::Complete,
         S::Complete, kHead + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}"},
        {"a length larger than the body", kHead + "Content-Length: 100\r\n\r\n" + kBody, S::Reading, S::Reading,
         ""},
        {"a length over the bound", kHead + "Content-Length: 4194304\r\n\r\n{}", S::TooLarge, S::TooLarge, ""},
        {"20,000 headers without an end", manyHeaders(20000), S::TooLarge, S::TooLarge, ""},
        {"chunks, an extension and a trailer",
         kHead + "Transfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n3;name=value\r\n:1}\r\n0\r\nX-Trailer: 1\r\n\r\n",
         S::Complete, S::Complete, kHead + "\r\n{\"a\":1}"},
        {"a chunk size that is no number", kHead + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n",
         S::BadRequest, S::BadRequest, ""},
        {"a chunk size past 64 bits", kHead + "Transfer-Encoding: chunked\r\n\r\n1ffffffffffffffff\r\n{}",
         S::BadRequest, S::BadRequest, ""},
        {"a chunk not ended by a line end", kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}X\r\n0\r\n\r\n",
         S::BadRequest, S::BadRequest, ""},
        {"a chunk over the bound", kHead + "Transfer-Encoding: chunked\r\n\r\n400000\r\n{", S::TooLarge,
         S::TooLarge, ""},
        {"chunks cut before the last one", kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n", S::Reading,
         S::Reading, ""},
        {"a length and chunks", kHead + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n{}", S::BadRequest,
         S::BadRequest, ""},
        {"another transfer coding", kHead + "Transfer-Encoding: gzip\r\n\r\n{}", S::BadRequest, S::BadRequest,
         ""},
        {"a report without a head, taken whole", "/1/report {\"ObjectInfo\":{}}", S::Reading, S::Complete,
         "/1/report {\"ObjectInfo\":{}}", true},
        {"a report that fills the bound", std::string(100, 'x'), S::Complete, S::Complete, std::string(64, 'x'),
         true, 64},
        {"a request over the bound without a length", kHead + "\r\n" + std::string(100, 'x'), S::TooLarge,
         S::TooLarge, "", false, 96},
    };
    return cases;
}

TEST(PushFraming, TheReaderTakesOneRequestInWhateverCutsItComes)
{
    for (const ReaderCase &c : readerCases()) {
        // Byte by byte, feeding goes on after a verdict, so Complete, BadRequest and TooLarge have
        // to hold against later bytes. In the first case the five bytes of EXTRA follow a finished
        // request and must change neither the state nor the text.
        for (bool bBytewise : {false, true}) {
            HttpRequestReader reader(HttpFraming{c.udwMax, c.bWholeText});
            HttpReadState enState = HttpReadState::Reading;
            if (bBytewise) {
                for (char ch : c.bytes) {
                    enState = reader.feed(&ch, 1);
                }
            } else {
                enState = reader.feed(c.bytes.data(), c.bytes.size());
            }
            const std::string where = std::string(c.name) + (bBytewise ? ", byte by byte" : ", in one piece");
            EXPECT_EQ(static_cast<int>(enState), static_cast<int>(c.fed)) << where;
            // The end of input completes a request that gave no length, but never one that is
            // short of what it announced: Content-Length 100 with a smaller body is still Reading
            // here.
            EXPECT_EQ(static_cast<int>(reader.end()), static_cast<int>(c.ended)) << where;
            if (c.ended == HttpReadState::Complete) {
                EXPECT_EQ(reader.request().strText, c.text) << where;
            }
        }
    }
}

// Pushes carry lists of any length; a record holds 1,024 items of one (and
// 2,048 resources of a resource event). The items after those leave the
// text before it is parsed.
TEST(PushFraming, ListsAreCutToWhatARecordHolds)
{
    // Numbers the items so that they differ: n = 2 with the ObjectID prefix gives
    // [{"ObjectID":0},{"ObjectID":1}], and with an empty item it gives [0,1].
    auto list = [](size_t n, const std::string &item) {
        std::string s = "[";
        for (size_t i = 0; i < n; ++i) {
            s += (i == 0 ? "" : ",") + item + std::to_string(i) + (item.empty() ? "" : "}");
        }
        return s + "]";
    };
    // Parses from the first brace, so a text may carry an HTTP head, and looks for the key at the
    // top before trying RelatedObjects. A missing key or a value that is not an array gives -1,
    // which matches no expected count.
    auto count = [](const std::string &text, const char *key) {
        cJSON *root = cJSON_Parse(text.c_str() + text.find('{'));
        const cJSON *list = cJSON_GetObjectItemCaseSensitive(root, key);
        if (list == nullptr) {
            list = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(root, "RelatedObjects"), key);
        }
        int n = cJSON_IsArray(list) ? cJSON_GetArraySize(list) : -1;
        cJSON_Delete(root);
        return n;
    };
    const std::string obj = "{\"ObjectID\":";
    struct Case {
        const char *name;
        std::string text;
        const char *key;
        int expected;
    };
    // ObjectNum stays at 100000 while its list is cut, so later readers can meet a count larger
    // than the list. The key resinfos is written in lower case and still gets the larger bound of
    // 2,048.
    const Case cases[] = {
        {"100,000 related objects", kHead + "\r\n{\"RelatedObjects\":{\"ObjectNum\":100000,\"ObjectList\":" +
                                        list(100000, obj) + "},\"AlarmInfo\":{}}",
         "ObjectList", 1024},
        {"exactly as many as a record holds", "{\"ObjectList\":" + list(1024, obj) + "}", "ObjectList", 1024},
        {"a list of numbers", "{\"Numbers\":" + list(5000, "") + "}", "Numbers", 1024},
        {"resources of a resource event", "{\"resinfos\":" + list(3000, obj) + "}", "resinfos", 2048},
        {"brackets and commas inside texts", "{\"L\":[\"a,b\",\"[,]\",\"\\\",\\\"\"]" + std::string(3000, ' ') + "}",
         "L", 3},
    };
    for (const Case &c : cases) {
        // trimLists edits the string it is given, and the table is const, so it works on a copy.
        std::string text = c.text;
        PushBody::trimLists(text);
        EXPECT_EQ(text.size(), std::strlen(text.c_str())) << c.name;  // terminated where it ends
        EXPECT_EQ(count(text, c.key), c.expected) << c.name;
        EXPECT_NE(PushBody(text.c_str()).get(), nullptr) << c.name;  // still one JSON body
    }
    // Lists inside lists: each is cut, and what follows the cut list stays.
    std::string nested = "{\"Outer\":[" + list(1500, obj) + "," + list(3, obj) + "],\"After\":1," +
                         std::string(3000, ' ') + "\"Tail\":" + list(2000, "") + "}";
    // The limit is applied per list: Outer has just two items and keeps both, while its first
    // inner list goes from 1,500 items to 1,024. Tail lies behind that cut and is still reduced
    // from 2,000, so scanning must go on correctly after text was removed.
    PushBody::trimLists(nested);
    PushBody body(nested.c_str());
    // Stops the test here if the text no longer parses, since the lines below dereference items of
    // the tree.
    ASSERT_NE(body.get(), nullptr);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(cJSON_GetObjectItem(body.get(), "Outer"), 0)), 1024);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetArrayItem(cJSON_GetObjectItem(body.get(), "Outer"), 1)), 3);
    EXPECT_EQ(cJSON_GetObjectItem(body.get(), "After")->valueint, 1);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body.get(), "Tail")), 1024);
}

// A key counts when it stands directly in the outermost object, in any case and with space before
// its colon. The same word as a value, or as a key one level down, is passed over.
TEST(PushFraming, TheBodysOwnReferenceIsFound)
{
    struct Case {
        const char *name;
        std::string text;
        std::string reference;
    };
    const Case cases[] = {
        {"at the top", kHead + "\r\n{\"Reference\":\"devsim-subscription-7\",\"AlarmInfo\":{}}",
         "devsim-subscription-7"},
        {"the key in another case, after a list", "{\"L\":[1,2],\"reference\" : \"r-1\"}", "r-1"},
        {"only inside another object", "{\"AlarmInfo\":{\"Reference\":\"inner\"}}", ""},
        {"as a value, not a key", "{\"Name\":\"Reference\",\"X\":\"y\"}", ""},
        {"none", "{\"AlarmInfo\":{}}", ""},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        // Starts with a leftover value, so the cases that expect an empty result prove that
        // trimLists clears the output when it finds no reference.
        std::string reference = "stale";
        PushBody::trimLists(text, &reference);
        EXPECT_EQ(reference, c.reference) << c.name;
        EXPECT_EQ(text, c.text) << c.name;  // nothing to cut
    }
}

// The same framings sent to the Ovra alarm server from a logged-in
// address: only the whole requests reach a handler; the others are closed
// unanswered, refused at once or, when they never end, at their deadline.
class PushServerFraming : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        // The handler below captures nothing and reaches the collector through this static
        // pointer, so the pointer has to be set before the handler is registered.
        s_pTexts = &m_texts;
        registerDeviceAt("127.0.0.1");
        CAlarmServerThreadOVRA_Old::setHandler(OvraPushHandler::V2, [](const char *, uint32_t, const char *pszBuf) {
            Seen seen;
            seen.text = pszBuf;
            s_pTexts->add(seen);
        });
        ASSERT_NE(OvraAlarmServer::GetInstance(), nullptr);
        m_port = static_cast<uint16_t>(CAlarmServerThreadOVRA_Old::getPort());
    }
    void TearDown() override
    {
        // The base is torn down while the pointer is still set, so a handler call arriving during
        // that step still finds the collector.
        EventTest::TearDown();
        s_pTexts = nullptr;
    }
    static Collector *s_pTexts;
    Collector m_texts;
    uint16_t m_port = 0;
    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so it is in
    // place for the whole test.
    korval_test::LimitClock m_clock;
};
Collector *PushServerFraming::s_pTexts = nullptr;

// Sends 18 of the 21 cases at once, one thread per connection: 5 become whole requests, 11 are
// refused and 2 never end. The totals are counted from the table, so a new case adjusts the
// expectations by itself.
TEST_F(PushServerFraming, OnlyWholeRequestsReachAHandler)
{
    std::vector<std::thread> senders;
    // Sized before any thread starts, because each thread writes to its own element without a lock
    // and growing the vector would move the elements. Skipped cases leave theirs empty, which
    // passes the reply check too.
    std::vector<std::string> replies(readerCases().size());
    size_t udwWhole = 0;
    size_t udwRefused = 0;
    size_t udwNeverEnding = 0;
    for (size_t i = 0; i < readerCases().size(); ++i) {
        const ReaderCase &c = readerCases()[i];
        if (c.bWholeText || c.udwMax != kMax) {
            continue;  // framings of other servers
        }
        udwWhole += c.ended == HttpReadState::Complete;
        udwRefused += c.fed == HttpReadState::TooLarge || c.fed == HttpReadState::BadRequest;
        // The request without a length ends only when its sender closes its
        // side; the others keep their side open, as a waiting device does.
        const bool bNoLength = c.fed == HttpReadState::Reading && c.ended == HttpReadState::Complete;
        udwNeverEnding += c.fed == HttpReadState::Reading && !bNoLength;
        // The index and the flag are copied, as they change or go out of scope with the loop; the
        // case is taken by reference because it lives in the static table.
        senders.emplace_back([this, &c, &replies, i, bNoLength] {
            if (bNoLength) {
                EXPECT_TRUE(devsim::sendRaw("127.0.0.1", m_port, c.bytes, &replies[i], 15000)) << c.name;
                return;
            }
            int sock = ::socket(AF_INET, SOCK_STREAM, 0);
            struct sockaddr_in addr = {};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(m_port);
            // A failed assertion leaves just this thread's function, so the join below still works
            // and the test goes on.
            ASSERT_EQ(::connect(sock, reinterpret_cast<struct sockaddr *>(&addr), sizeof(addr)), 0) << c.name;
            (void)::send(sock, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
            char buf[256];
            ssize_t n;
            // Ends on 0 or on an error alike, since a server that closes with bytes unread may
            // reset the connection. There is no timeout here: the thread finishes when the server
            // lets go.
            while ((n = ::recv(sock, buf, sizeof(buf), 0)) > 0) {
                replies[i].append(buf, static_cast<size_t>(n));
            }
            ::close(sock);
        });
    }
    for (std::thread &sender : senders) {
        sender.join();  // every connection was closed by the server
    }
    for (const std::string &reply : replies) {
        EXPECT_EQ(reply, "");  // no push is answered
    }
    // Delivery is waited for separately, as a closed connection does not show that the handler has
    // already run.
    ASSERT_TRUE(m_texts.waitFor(udwWhole));
    std::vector<std::string> texts;
    for (const Seen &seen : m_texts.seen()) {
        texts.push_back(seen.text);
    }
    for (const ReaderCase &c : readerCases()) {
        // Requests arrive in any order, so each is looked up by its text. The count check after
        // the loop then rules out duplicates and extra deliveries.
        bool bSeen = std::find(texts.begin(), texts.end(), c.text) != texts.end();
        if (!c.bWholeText && c.udwMax == kMax) {
            EXPECT_EQ(bSeen, c.ended == HttpReadState::Complete) << c.name;
        }
    }
    EXPECT_EQ(texts.size(), udwWhole);
    const std::string log = library_test::logText();
    auto occurrences = [&log](const std::string &needle) {
        size_t n = 0;
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) {
            ++n;
        }
        return n;
    };
    // Each kind is noted once a second of the limits' clock, which stands
    // still here: the first of each.
    EXPECT_EQ(occurrences("Alarm message refused, IP : 127.0.0.1"), udwRefused != 0 ? 1u : 0u);
    // The two connections that never end share one line, just as the 11 refusals share theirs.
    EXPECT_EQ(occurrences("Alarm message dropped, IP : 127.0.0.1"), udwNeverEnding != 0 ? 1u : 0u);
    EXPECT_EQ(OvraAlarmServer::GetInstance()->readingCount(), 0u);
}

}  // namespace
