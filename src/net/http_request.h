// One HTTP request read off the bytes of a connection as they arrive: what
// the event servers take from a pushing device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns_Velkit {

// How the requests a server reads end.
struct HttpFraming {
    size_t udwMaxBytes = 0;  // head and body together; what is kept stays below it
    // A text whose head never ends, or that reaches the bound, is taken as
    // it came when the sender stops: a report rather than a request.
    bool bWholeText = false;
};

enum class HttpReadState {
    Reading,     // more may come
    Complete,    // the head and the whole body it announced
    TooLarge,    // the request cannot fit the bound; nothing more is taken
    BadRequest,  // a framing no request may have: its length or its chunks
};

struct HttpRequestText {
    // The request line, the headers and the body. A chunked body is kept
    // decoded, and the head then without its Transfer-Encoding line.
    std::string strText;
    size_t udwHeadSize = 0;   // bytes of request line and headers; 0 while they did not end
    bool bHasLength = false;  // the head named a Content-Length
    bool bChunked = false;    // the body came in chunks
    size_t udwLength = 0;     // the Content-Length, or the decoded length of the chunks so far
};

// Takes one request off the bytes of a connection as they arrive, in any
// cuts: its head, then a body of exactly the Content-Length it names, or
// the chunks of a chunked body to the last one, or, without either,
// everything until the sender closes. The head may hold at most
// kMaxHead bytes; the whole request at most the framing's bound, tested
// against the announced length before the body comes. Bytes after the end
// of the request are not part of it.
class HttpRequestReader {
public:
    static constexpr size_t kMaxHead = 65536;

    explicit HttpRequestReader(const HttpFraming &stFraming) : m_stFraming(stFraming) {}

    HttpReadState feed(const char *pData, size_t udwSize);
    // The sender closed its side, or its time is up: Complete when the
    // request may end here (the head ended and announced no length, or a
    // whole text is taken), else the state stays as it was.
    HttpReadState end();
    HttpReadState state() const { return m_enState; }
    HttpRequestText &request() { return m_stRequest; }

private:
    enum class Chunk { Size, Data, DataEnd, Trailer };

    HttpReadState headEnded(size_t udwHeadSize);
    HttpReadState feedChunks(const char *p, size_t n);
    HttpReadState chunkLine();

    HttpFraming m_stFraming;
    HttpReadState m_enState = HttpReadState::Reading;
    HttpRequestText m_stRequest;
    bool m_bHeadless = false;  // a whole text whose head did not end in time
    Chunk m_enChunk = Chunk::Size;
    std::string m_strLine;  // a chunk-size or trailer line being read
    uint64_t m_ddwChunkLeft = 0;
    size_t m_udwTrailer = 0;
};

// The Content-Length of a message head (any case, at a line start): 1 found,
// 0 none, -1 malformed or named twice with different values.
int32_t httpContentLength(const std::string &strHead, size_t &udwLength);

}  // namespace ns_Velkit
