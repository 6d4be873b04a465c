#include "src/net/httpProtocol.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace ns_Velkit {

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

// ---- messages on a kept connection

const HttpMsgType HttpMsgTypeTable[kHttpMsgTypeCount] = {
    {1, "HTTP/1.1 1"},
    {2, "HTTP/1.1 2"},
    {3, "HTTP/1.1 3"},
    {4, "HTTP/1.1 4"},
    {5, "HTTP/1.1 5"},
    {6, "POST /OVRA/V1.0/System/Event/Notification/Alarm"},
    {7, "POST /OVRA/V1.0/System/Event/Notification/ResChange"},
    {8, "POST /OVRA/V1.0/System/Event/Notification/Structure"},
    {9, "POST /OVRA/V1.0/PACS/AlarmPoint/Event/Notification"},
    {10, "POST /OVRA/V1.0/PACS/Door/Event/Notification"},
    {11, "POST /OVRA/V1.0/System/Event/Notification/PersonInfo"},
    {12, "POST /OVRA/V1.0/System/Event/Notification/VehicleEventInfo"},
    {13, "POST /OVRA/V1.0/System/Event/Notification/PersonVerification"},
    {14, "POST /OVRA/V1.0/System/Event/Notification/ConflagrationAlarm"},
    {15, "POST /OVRA/V1.0/System/Event/Notification/HatDetection"},
    {16, "POST /OVRA/V1.0/System/Event/Notification/WorkClothesDetection"},
    {17, "POST /OVRA/V1.0/System/Event/Notification/SmokingDetection"},
    {18, "POST /OVRA/V1.0/System/Event/Notification/FastMovingDetection"},
    {19, "POST /OVRA/V1.0/System/Event/Notification/TelephoningDetection"},
    {20, "POST /OVRA/V1.0/System/Event/Notification/PeopleCount/AreaRuleData"},
    {21, "POST /OVRA/V1.0/System/Event/Notification/PeopleCount/LineRuleData"},
    {22, "POST /OVRA/V1.0/System/Event/Notification/CrowdDensityData"},
    {23, "POST /OVRA/V1.0/System/Event/Notification/FallingObjectsDetection"},
    {20, "POST /OVRA/V1.0/System/Event/Notification/Conflagration"},
    {21, "POST /OVRA/V1.0/System/Event/Notification/TemperatureDetection"},
    {24, "POST /OVRA/V1.0/System/Event/Notification/Loitering"},
    {25, "POST /OVRA/V1.0/System/Event/Notification/OffDutyDetection"},
    {26, "POST /OVRA/V1.0/System/Event/Notification/ClimbingDetection"},
};

namespace {

constexpr uint32_t kLastReplyCode = 5;
// Every prefix begins with one of these.
constexpr const char *kHeadStems[] = {"HTTP/1.1 ", "POST /OVRA/V1.0/"};
constexpr size_t npos = std::string::npos;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The row whose whole prefix starts at p, or null.
const HttpMsgType *rowAt(const char *p, size_t udwLeft)
{
    for (const HttpMsgType &row : HttpMsgTypeTable) {
        size_t len = std::strlen(row.pszPrefix);
        if (len <= udwLeft && std::memcmp(p, row.pszPrefix, len) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// True when the n bytes at p are the beginning of a prefix, not all of it.
bool isPartialHead(const char *p, size_t n)
{
    for (const HttpMsgType &row : HttpMsgTypeTable) {
        if (n < std::strlen(row.pszPrefix) && std::memcmp(p, row.pszPrefix, n) == 0) {
            return true;
        }
    }
    return false;
}

// The first position in [udwFrom, udwLimit) where a whole prefix starts,
// or npos.
size_t findHead(const char *p, size_t n, size_t udwFrom, size_t udwLimit)
{
    size_t udwBound = std::min(udwLimit, n);  // exclusive; lowered by each find
    size_t udwFound = npos;
    for (const char *pszStem : kHeadStems) {
        const size_t udwStem = std::strlen(pszStem);
        for (size_t pos = udwFrom; pos < udwBound;) {
            // Only stems that start before the bound are of use.
            size_t udwEnd = std::min(n, udwBound + udwStem - 1);
            const void *pHit = ::memmem(p + pos, udwEnd - pos, pszStem, udwStem);
            if (pHit == nullptr) {
                break;
            }
            size_t at = static_cast<size_t>(static_cast<const char *>(pHit) - p);
            if (at >= udwBound) {
                break;
            }
            if (rowAt(p + at, n - at) != nullptr) {
                udwBound = at;
                udwFound = at;
                break;
            }
            pos = at + 1;
        }
    }
    return udwFound;
}

// The longest prefix of the table.
size_t longestHead()
{
    static const size_t udwLongest = [] {
        size_t udw = 0;
        for (const HttpMsgType &row : HttpMsgTypeTable) {
            udw = std::max(udw, std::strlen(row.pszPrefix));
        }
        return udw;
    }();
    return udwLongest;
}

// Where a search from udwFrom goes on when the first udwScanned bytes were
// looked through already: a head that began near their end may have been
// cut off by it.
size_t resumeAt(size_t udwFrom, size_t udwScanned)
{
    return udwScanned > longestHead() ? std::max(udwFrom, udwScanned - longestHead()) : udwFrom;
}

// Where the text's last bytes begin a prefix that has not arrived whole, or n.
size_t partialTail(const char *p, size_t n, size_t udwFrom)
{
    size_t q = n > longestHead() ? n - longestHead() : 0;
    for (q = std::max(q, udwFrom); q < n; ++q) {
        if (isPartialHead(p + q, n - q)) {
            return q;
        }
    }
    return n;
}

// The end of the head that starts the text (after its blank line), or npos;
// searched from udwFrom, before which no blank line lies whole.
size_t headEndOf(const char *p, size_t n, size_t udwFrom)
{
    size_t udwEnd = npos;
    size_t udwLimit = n;
    if (const void *pHit = ::memmem(p + udwFrom, n - udwFrom, "\r\n\r\n", 4)) {
        udwEnd = static_cast<size_t>(static_cast<const char *>(pHit) - p) + 4;
        udwLimit = udwEnd;
    }
    if (const void *pHit = ::memmem(p + udwFrom, udwLimit - udwFrom, "\n\n", 2)) {
        size_t at = static_cast<size_t>(static_cast<const char *>(pHit) - p) + 2;
        udwEnd = std::min(udwEnd, at);
    }
    return udwEnd;
}

HttpFrame skipped(size_t udwCount, HttpSkip enSkip)
{
    HttpFrame f;
    f.enKind = HttpFrameKind::Skipped;
    f.enSkip = enSkip;
    f.udwConsumed = udwCount;
    return f;
}

// Whether the bytes may begin an HTTP message, known or not, or part of one:
// bytes after a body that do not are more body than it announced.
bool looksLikeMessage(const char *p, size_t n)
{
    static const char *const kStarts[] = {"HTTP/", "POST ", "PUT ", "GET ", "DELETE "};
    for (const char *pszStart : kStarts) {
        size_t len = std::min(n, std::strlen(pszStart));
        if (std::memcmp(p, pszStart, len) == 0) {
            return true;
        }
    }
    return false;
}

// Up to where the next message may start: its head, a part of one at the
// text's end, or the end.
size_t nextStart(const char *p, size_t n, size_t udwFrom)
{
    size_t udwNext = findHead(p, n, udwFrom, n);
    return udwNext != npos ? udwNext : partialTail(p, n, udwFrom);
}

HttpFrame skippedText(const char *p, size_t udwCount)
{
    bool bBlank = std::all_of(p, p + udwCount, isBlank);
    return skipped(udwCount, bBlank ? HttpSkip::Blank : HttpSkip::Abnormal);
}

// One look at the text; stScan says what earlier looks at its front found
// (a head at 0, looked through up to udwScanned) and takes what this one
// found when it has to wait.
HttpFrame frameOf(const char *p, size_t n, size_t udwMaxMessage, HttpScan &stScan)
{
    HttpFrame f;
    const HttpMsgType *pRow = rowAt(p, n);
    if (pRow == nullptr || stScan.udwScanned > n) {
        stScan = HttpScan();
    }
    const size_t s = stScan.udwScanned;
    if (s == 0) {
        size_t h = pRow != nullptr ? 0 : findHead(p, n, 0, n);
        if (h == npos) {
            size_t q = partialTail(p, n, 0);
            return q == 0 ? f : skippedText(p, q);
        }
        if (h > 0) {
            return skippedText(p, h);
        }
    }
    const bool bReply = pRow->udwCode <= kLastReplyCode;
    size_t e = stScan.udwHeadEnd;
    if (e == 0) {
        e = headEndOf(p, n, s > 3 ? s - 3 : 0);
        // A message that starts before this head ended: this one was cut short.
        size_t udwNext = findHead(p, n, resumeAt(1, s), e == npos ? n : e);
        if (udwNext != npos) {
            return skipped(udwNext, HttpSkip::Abnormal);
        }
        if (e == npos) {
            if (n >= udwMaxMessage) {
                f.enKind = HttpFrameKind::TooLarge;
            }
            stScan.udwScanned = n;
            return f;
        }
        size_t udwLength = 0;
        if (httpContentLength(std::string(p, e), udwLength) < 0) {
            return skipped(nextStart(p, n, e), HttpSkip::BadLength);
        }
        if (udwLength >= udwMaxMessage || e >= udwMaxMessage - udwLength) {
            f.enKind = HttpFrameKind::TooLarge;
            return f;
        }
        stScan.udwHeadEnd = e;
        stScan.udwLength = udwLength;
    }
    const size_t udwEnd = e + stScan.udwLength;
    size_t udwNext = findHead(p, n, resumeAt(e, s), udwEnd);
    if (udwNext != npos) {
        return skipped(udwNext, HttpSkip::LengthDiffers);
    }
    // Wait while the body is short, or while the text ends in a message that
    // began inside it.
    if (n < udwEnd || (n > udwEnd && partialTail(p, n, e) < udwEnd)) {
        stScan.udwScanned = n;
        return f;
    }
    size_t r = udwEnd;
    while (r < n && isBlank(p[r])) {
        ++r;
    }
    if (r < n && !looksLikeMessage(p + r, n - r)) {
        return skipped(nextStart(p, n, r), HttpSkip::LengthDiffers);
    }
    f.enKind = bReply ? HttpFrameKind::Reply : HttpFrameKind::Push;
    f.udwLength = udwEnd;
    f.udwConsumed = r;
    return f;
}

}  // namespace

HttpFrame getHttpData(const char *p, size_t n, size_t udwMaxMessage, HttpScan &stScan)
{
    HttpFrame f = frameOf(p, n, udwMaxMessage, stScan);
    if (f.enKind != HttpFrameKind::Wait) {
        stScan = HttpScan();  // the text's front goes, or the stream ends
    }
    return f;
}

HttpFrame getHttpData(const char *p, size_t n, size_t udwMaxMessage)
{
    HttpScan stScan;
    return getHttpData(p, n, udwMaxMessage, stScan);
}

bool takeHttpMessages(std::string &strPending, HttpScan &stScan, size_t udwMaxMessage,
                      const std::function<bool(const HttpFrame &stFrame, const char *pBytes)> &fnFrame)
{
    size_t udwOffset = 0;
    bool bGood = true;
    while (udwOffset < strPending.size()) {
        const char *pText = strPending.data() + udwOffset;
        HttpFrame f = getHttpData(pText, strPending.size() - udwOffset, udwMaxMessage, stScan);
        if (f.enKind == HttpFrameKind::Wait) {
            break;
        }
        if (f.enKind == HttpFrameKind::TooLarge) {
            bGood = false;
            break;
        }
        udwOffset += f.udwConsumed;
        if (!fnFrame(f, pText)) {
            break;
        }
    }
    strPending.erase(0, udwOffset);
    return bGood;
}

}  // namespace ns_Velkit
