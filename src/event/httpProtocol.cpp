#include "src/event/httpProtocol.h"

#include <poll.h>
#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace ns_Velkit {

namespace {

constexpr size_t kReadChunk = 16384;
constexpr char kLengthHeader[] = "content-length:";

using Clock = std::chrono::steady_clock;

// A head is looked for this far; a text without one is read as a body.
constexpr size_t kMaxHead = 65536;

// The end of the head (the first "\r\n\r\n" or "\n\n"): the offset of the
// body, or 0.
size_t headEnd(const std::string &strText)
{
    size_t pos = strText.find("\r\n\r\n");
    size_t udwEnd = pos != std::string::npos ? pos + 4 : 0;
    pos = strText.find("\n\n");
    if (pos != std::string::npos && (udwEnd == 0 || pos + 2 < udwEnd)) {
        udwEnd = pos + 2;
    }
    return udwEnd;
}

bool startsWithNoCase(const char *p, const char *pszPrefix)
{
    for (; *pszPrefix != '\0'; ++p, ++pszPrefix) {
        if (std::tolower(static_cast<unsigned char>(*p)) != *pszPrefix) {
            return false;
        }
    }
    return true;
}

// The Content-Length of the head: 1 found, 0 none, -1 malformed or named
// twice with different values.
int32_t contentLength(const std::string &strHead, size_t &udwLength)
{
    int32_t dwFound = 0;
    size_t pos = 0;
    while (pos < strHead.size()) {
        size_t eol = strHead.find('\n', pos);
        if (eol == std::string::npos) {
            eol = strHead.size();
        }
        const char *pLine = strHead.c_str() + pos;
        size_t lineLen = eol - pos;
        if (lineLen >= sizeof(kLengthHeader) - 1 && startsWithNoCase(pLine, kLengthHeader)) {
            const char *p = pLine + sizeof(kLengthHeader) - 1;
            const char *pEnd = pLine + lineLen;
            while (p < pEnd && (*p == ' ' || *p == '\t')) {
                ++p;
            }
            size_t udwValue = 0;
            bool bDigit = false;
            for (; p < pEnd && std::isdigit(static_cast<unsigned char>(*p)); ++p) {
                if (udwValue > (SIZE_MAX - 9) / 10) {
                    return -1;
                }
                udwValue = udwValue * 10 + static_cast<size_t>(*p - '0');
                bDigit = true;
            }
            while (p < pEnd && (*p == ' ' || *p == '\t' || *p == '\r')) {
                ++p;
            }
            if (!bDigit || p != pEnd || (dwFound != 0 && udwValue != udwLength)) {
                return -1;
            }
            udwLength = udwValue;
            dwFound = 1;
        }
        pos = eol + 1;
    }
    return dwFound;
}

// Waits for data until the deadline: 1 readable, 0 time is up, -1 error.
int waitReadable(int sock, Clock::time_point deadline)
{
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return 0;
        }
        struct pollfd pfd = {sock, POLLIN, 0};
        int rc = ::poll(&pfd, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        return rc < 0 ? -1 : (rc == 0 ? 0 : 1);
    }
}

}  // namespace

HttpReadResult readHttpRequest(int sock, uint32_t udwTimeoutMs, size_t udwMaxBytes, HttpRequestText &stOut)
{
    stOut = HttpRequestText();
    std::string &strText = stOut.strText;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(udwTimeoutMs);
    for (;;) {
        size_t udwWant = kReadChunk;
        if (stOut.udwHeadSize == 0 && strText.size() <= kMaxHead) {
            stOut.udwHeadSize = headEnd(strText);
            if (stOut.udwHeadSize != 0) {
                int32_t dwFound = contentLength(strText.substr(0, stOut.udwHeadSize), stOut.udwLength);
                if (dwFound < 0) {
                    return HttpReadResult::BadRequest;
                }
                stOut.bHasLength = dwFound == 1;
                if (stOut.bHasLength && stOut.udwLength > udwMaxBytes - stOut.udwHeadSize) {
                    return HttpReadResult::TooLarge;
                }
            }
        }
        if (stOut.bHasLength) {
            size_t udwTotal = stOut.udwHeadSize + stOut.udwLength;
            if (strText.size() >= udwTotal) {
                strText.resize(udwTotal);  // what follows the body is not part of it
                return HttpReadResult::Complete;
            }
            udwWant = udwTotal - strText.size();
        } else if (strText.size() >= udwMaxBytes) {
            return HttpReadResult::TooLarge;
        } else if (udwWant > udwMaxBytes - strText.size()) {
            udwWant = udwMaxBytes - strText.size();
        }
        if (udwWant > kReadChunk) {
            udwWant = kReadChunk;
        }
        int rc = waitReadable(sock, deadline);
        if (rc == 0) {
            return HttpReadResult::TimedOut;
        }
        if (rc < 0) {
            return HttpReadResult::Closed;
        }
        size_t udwOld = strText.size();
        strText.resize(udwOld + udwWant);
        ssize_t n = ::recv(sock, &strText[udwOld], udwWant, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            strText.resize(udwOld);
            continue;
        }
        strText.resize(udwOld + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n <= 0) {
            return HttpReadResult::Closed;
        }
    }
}

bool sendAll(int sock, const char *pData, size_t udwSize)
{
    while (udwSize > 0) {
        ssize_t n = ::send(sock, pData, udwSize, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        pData += n;
        udwSize -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace ns_Velkit
