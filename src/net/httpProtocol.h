// HTTP for the event subsystem: one request read off a connection by an
// event server, and the kept connection to a device (CHttpProtocol) that
// carries the library's requests, the device's replies and the device's
// pushes on one socket.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/bp/jthread.h"
#include "src/net/TCPSocket.h"
#include "src/net/http_request.h"

namespace ns_Velkit {

// Sends every byte unless the connection fails: true when all went.
bool sendAll(int sock, const char *pData, size_t udwSize);

// ---- messages on a kept connection

// Where a message starts and what it is: codes 1 to 5 are replies, every
// other code a push. A message whose first line is not here is not one.
struct HttpMsgType {
    uint32_t udwCode;
    const char *pszPrefix;
};
constexpr size_t kHttpMsgTypeCount = 28;
extern const HttpMsgType HttpMsgTypeTable[kHttpMsgTypeCount];

enum class HttpFrameKind {
    Wait,      // no whole message yet
    Reply,     // udwLength bytes at the start of the text
    Push,      // udwLength bytes at the start of the text
    Skipped,   // udwConsumed bytes discarded (enSkip says why)
    TooLarge,  // a message that cannot fit the bound: the stream cannot go on
};

enum class HttpSkip {
    None,
    Blank,          // line ends or spaces between messages
    Abnormal,       // bytes that are no known message
    LengthDiffers,  // a message whose body is not as long as its Content-Length
    BadLength,      // a Content-Length that is not one decimal number
};

struct HttpFrame {
    HttpFrameKind enKind = HttpFrameKind::Wait;
    HttpSkip enSkip = HttpSkip::None;
    size_t udwLength = 0;    // the message (Reply, Push)
    size_t udwConsumed = 0;  // what the text gives up: the message and the blanks after it, or what was skipped
};

// What the framing found of the message at the front of a connection's
// text when it last had to wait for more: the next look, at the same text
// with more bytes after it, goes on from there, so that every byte is looked
// through a bounded number of times however the text arrives.
struct HttpScan {
    size_t udwScanned = 0;  // the text's length then; 0: nothing known
    size_t udwHeadEnd = 0;  // where the message's head ended; 0 while it has not
    size_t udwLength = 0;   // its Content-Length, once the head ended
};

// Takes at most one message off the start of the text a connection has
// accumulated. A message is a line of HttpMsgTypeTable, its head and exactly
// Content-Length bytes of body (none without one). It is dropped when
// another message starts inside the body it announced, or when bytes other
// than blanks and another message follow it. A text that ends inside the
// first line of a message keeps that part for the next read. udwMaxMessage
// bounds a message, head and body. stScan carries what one look found to the
// next (the text must keep its front meanwhile); the form without it looks
// from the start.
HttpFrame getHttpData(const char *pText, size_t udwSize, size_t udwMaxMessage, HttpScan &stScan);
HttpFrame getHttpData(const char *pText, size_t udwSize, size_t udwMaxMessage);

// Takes every whole message off the front of the accumulated text in order,
// handing each frame to fnFrame with its bytes (the message, or what was
// skipped); fnFrame returns false to stop taking. The text keeps what is not
// taken, stScan what was found of it. False when the text holds a message
// over the bound: nothing more can be taken from the stream.
bool takeHttpMessages(std::string &strPending, HttpScan &stScan, size_t udwMaxMessage,
                      const std::function<bool(const HttpFrame &stFrame, const char *pBytes)> &fnFrame);

// An HTTP/1.1 client over kept TCP connections to one device, with one
// receive thread for all of them. On each connection the caller writes a
// request and waits for its reply; the device may write its own requests
// (pushes) onto the same connection at any time, which go to the receive
// callback on the receive thread and are never answered.
//
// A connection is named by an index: its socket value once opened, any key
// of the owner's after httpUpdateIndex. Replies are matched to requests in
// order, one request at a time per connection: a reply that comes after its
// request gave up is dropped, never handed to the next one. A connection the
// device closes, or that breaks, is removed, and a request waiting on it
// fails.
class CHttpProtocol : public CSocket {
public:
    // The whole pushed message (request line to the end of the body) and the
    // word installed with the callback.
    using RecvCallBack = void (*)(std::string strMessage, void *pUser);

    static constexpr size_t kRecvBufferSize = 2097152;  // one read
    // A connection's unfinished text stays below this; a device that sends
    // more at once is cut off.
    static constexpr size_t kMaxPending = 10485760;
    static constexpr uint32_t kReplyTimeOutSeconds = 15;
    static constexpr uint32_t kReplyPollMs = 100;

    CHttpProtocol();
    ~CHttpProtocol() override;

    // Opens and registers a connection to the dotted IPv4 host: 0 with its
    // index, or -1.
    int32_t httpInit(const std::string &strHost, uint32_t udwPort, uint64_t &ddwIndex);
    // One request and the wait for its reply (the whole reply text): 0, or
    // -1 when the index is not registered, the send failed, the connection
    // broke or no reply came in time.
    int32_t httpPost(uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                     const std::string &strBody, std::string &strReply);
    int32_t httpPut(uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                    const std::string &strBody, std::string &strReply);
    int32_t httpDelete(uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                       const std::string &strBody, std::string &strReply);
    // Re-keys a connection: 0, or -1 when the old index is not registered.
    // A connection already under the new index is closed first.
    int32_t httpUpdateIndex(uint64_t ddwOldIndex, uint64_t ddwNewIndex);
    // Closes and unregisters one connection (an unknown index is ignored); 0.
    int32_t httpClose(uint64_t ddwIndex);
    // Stops the receive thread and closes every connection; 0.
    int32_t httpUninit();
    // Replaces the callback of pushes and its word; 0.
    int32_t setRecvCallBack(RecvCallBack pfnCallBack, void *pUser);

    bool isRegistered(uint64_t ddwIndex);
    void setReplyTimeOutMs(uint32_t udwMs) { m_udwReplyTimeOutMs = udwMs; }

    // The request as written on the connection: the URL's path from its
    // first "/OVRA", the host, the authorization line only when it holds
    // "Authorization", then the body. Empty when the URL has no such path.
    static std::string buildHttpRequest(const char *pszMethod, const std::string &strUrl, const std::string &strHost,
                                        const std::string &strAuth, const std::string &strBody);

    struct Core;  // what the receive thread shares with the object

private:
    bool startThread();
    void stopThread();
    int32_t exchange(const char *pszMethod, uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                     const std::string &strBody, std::string &strReply);

    std::shared_ptr<Core> m_pCore;
    std::mutex m_threadLock;
    LibraryThread m_thread;
    std::atomic<uint32_t> m_udwReplyTimeOutMs{kReplyTimeOutSeconds * 1000};
};

}  // namespace ns_Velkit
