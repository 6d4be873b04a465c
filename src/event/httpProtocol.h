// One HTTP request read off a connection by an event server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns_Velkit {

enum class HttpReadResult {
    Complete,    // the head and exactly Content-Length bytes of body
    Closed,      // the peer closed first (the whole request when it sent no length)
    TimedOut,    // the time allowed for the whole request ran out
    TooLarge,    // the request would not fit the bound; nothing more was read
    BadRequest,  // a Content-Length that is not one decimal number
};

struct HttpRequestText {
    std::string strText;      // the request line, the headers and the body, as received
    size_t udwHeadSize = 0;   // bytes of request line and headers; 0 while they did not end
    bool bHasLength = false;  // the head named a Content-Length
    size_t udwLength = 0;
};

// Reads one request from the socket: its head, then a body of exactly the
// Content-Length it names, or, without one, everything until the peer
// closes. udwTimeoutMs bounds the whole request, so a slow sender cannot hold
// a reader longer; udwMaxBytes bounds what is kept, tested against the
// announced length before the body is read.
HttpReadResult readHttpRequest(int sock, uint32_t udwTimeoutMs, size_t udwMaxBytes, HttpRequestText &stOut);

// Sends every byte unless the connection fails: true when all went.
bool sendAll(int sock, const char *pData, size_t udwSize);

}  // namespace ns_Velkit
