/*
 * Turns the bytes of one HTTP request, however the reads cut them, into a head and a decoded body.
 * feed gathers text until the blank line, headEnded picks the framing from the head, and later
 * bytes follow that choice: counted against Content-Length, decoded by feedChunks and chunkLine,
 * or kept until end reports the close. The state leaves Reading once and then stays put, so later
 * input is ignored. With bWholeText set, text that has no head or no announced framing is cut to
 * the bound and completed instead of refused.
 */
#include "src/net/http_request.h"

#include <algorithm>
#include <cctype>

#include "common/base/protocol_text.h"

namespace ns_Velkit {

namespace {

constexpr char kLengthHeader[] = "content-length:";

// The end of the head (the first "\r\n\r\n" or "\n\n" at or after udwFrom):
// the offset of the body, or 0.
size_t headEnd(const std::string &strText, size_t udwFrom)
{
    size_t pos = strText.find("\r\n\r\n", udwFrom);
    size_t udwEnd = pos != std::string::npos ? pos + 4 : 0;
    pos = strText.find("\n\n", udwFrom);
    // The earlier of the two ends wins: in "a\n\nb\r\n\r\n" they are 3 and 8, so the body starts
    // at 3. Zero can mean "none" because a real end is at least 2.
    if (pos != std::string::npos && (udwEnd == 0 || pos + 2 < udwEnd)) {
        udwEnd = pos + 2;
    }
    return udwEnd;
}

}  // namespace

// Returns 1 with the length, 0 when no line names one, -1 when a value is malformed or two lines
// disagree. Pass the head alone, since a matching line in a body would count too. udwLength is
// untouched on 0 and may hold an earlier line's value on -1.
int32_t httpContentLength(const std::string &strHead, size_t &udwLength)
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
        if (asciiStartsNoCase(std::string_view(pLine, lineLen), kLengthHeader)) {
            const char *p = pLine + sizeof(kLengthHeader) - 1;
            const char *pEnd = pLine + lineLen;
            while (p < pEnd && (*p == ' ' || *p == '\t')) {
                ++p;
            }
            size_t udwValue = 0;
            bool bDigit = false;
            for (; p < pEnd && std::isdigit(static_cast<unsigned char>(*p)); ++p) {
                // Tested before the multiplication: up to this value, ten times it plus a digit
                // still fits, so a huge number cannot wrap round to a small length.
                if (udwValue > (SIZE_MAX - 9) / 10) {
                    return -1;
                }
                udwValue = udwValue * 10 + static_cast<size_t>(*p - '0');
                bDigit = true;
            }
            while (p < pEnd && (*p == ' ' || *p == '\t' || *p == '\r')) {
                ++p;
            }
            // "12 " passes; an empty value, "-1", "12a" and "5, 5" do not. A repeated line must
            // agree: 5 then 5 gives 5, 5 then 6 fails.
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

namespace {

constexpr char kTransferHeader[] = "transfer-encoding:";
// A chunk-size line (with its extensions) or a trailer line may be this
// long; the trailers together at most kMaxTrailer.
constexpr size_t kMaxChunkLine = 1024;
constexpr size_t kMaxTrailer = 8192;
constexpr size_t kMaxChunkDigits = 15;  // a chunk of 2^60 bytes is past any bound

bool isHeaderLine(const char *pLine, size_t udwLen, const char *pszName, size_t udwName)
{
    return asciiStartsNoCase(std::string_view(pLine, udwLen), std::string_view(pszName, udwName));
}

// The Transfer-Encoding of a head: 1 chunked (its last coding), 0 none, -1
// any other coding, which no body here may have.
int32_t transferChunked(const std::string &strHead)
{
    int32_t dwFound = 0;
    for (size_t pos = 0; pos < strHead.size();) {
        size_t eol = strHead.find('\n', pos);
        if (eol == std::string::npos) {
            eol = strHead.size();
        }
        const char *pLine = strHead.c_str() + pos;
        const size_t udwLen = eol - pos;
        if (isHeaderLine(pLine, udwLen, kTransferHeader, sizeof(kTransferHeader) - 1)) {
            // The last coding of the list, without blanks around it.
            std::string strValue(pLine + sizeof(kTransferHeader) - 1, udwLen - (sizeof(kTransferHeader) - 1));
            size_t comma = strValue.rfind(',');
            std::string strLast = comma == std::string::npos ? strValue : strValue.substr(comma + 1);
            size_t b = strLast.find_first_not_of(" \t\r");
            size_t e = strLast.find_last_not_of(" \t\r");
            strLast = b == std::string::npos ? std::string() : strLast.substr(b, e - b + 1);
            // "gzip, chunked" leaves "chunked" and passes, "chunked, gzip" does not. A second
            // header line is refused even if it says chunked again.
            if (!asciiEqualNoCase(strLast, "chunked") || dwFound != 0) {
                return -1;
            }
            dwFound = 1;
        }
        pos = eol + 1;
    }
    return dwFound;
}

// The head without its Transfer-Encoding lines: the body it is kept with is
// decoded.
std::string withoutTransferLines(const std::string &strHead)
{
    std::string strOut;
    strOut.reserve(strHead.size());
    for (size_t pos = 0; pos < strHead.size();) {
        size_t eol = strHead.find('\n', pos);
        size_t next = eol == std::string::npos ? strHead.size() : eol + 1;
        if (!isHeaderLine(strHead.c_str() + pos, next - pos, kTransferHeader, sizeof(kTransferHeader) - 1)) {
            // Lines are copied with their ends, so the blank line that closes the head survives.
            strOut.append(strHead, pos, next - pos);
        }
        pos = next;
    }
    return strOut;
}

}  // namespace

HttpReadState HttpRequestReader::feed(const char *pData, size_t udwSize)
{
    if (m_enState != HttpReadState::Reading || udwSize == 0) {
        return m_enState;
    }
    std::string &strText = m_stRequest.strText;
    const size_t udwMax = m_stFraming.udwMaxBytes;
    if (m_stRequest.udwHeadSize == 0 && !m_bHeadless) {
        // The head's end may straddle two reads: look again a few bytes back.
        const size_t udwFrom = strText.size() > 3 ? strText.size() - 3 : 0;
        // Brings the text to kMaxHead + 4 bytes at most, so one large read is not all searched for
        // a head. The inner min keeps the subtraction from wrapping.
        const size_t udwTake = std::min(udwSize, kMaxHead + 4 - std::min(strText.size(), kMaxHead + 4));
        strText.append(pData, udwTake);
        const size_t udwHead = headEnd(strText, udwFrom);
        // A head that ends past the bound is past it however the reads cut it.
        if (udwHead != 0 && udwHead <= udwMax) {
            std::string strRest = strText.substr(udwHead);
            // The text must be the head alone before headEnded runs, which reads header lines from
            // all of it and may rewrite it. The bytes cut off here are fed again so that they pass
            // through the body's framing.
            strText.resize(udwHead);
            if (headEnded(udwHead) != HttpReadState::Reading) {
                return m_enState;
            }
            pData += udwTake;
            udwSize -= udwTake;
            // What came after the head is the first of the body.
            if (!strRest.empty()) {
                (void)feed(strRest.data(), strRest.size());
            }
            return feed(pData, udwSize);
        }
        if (strText.size() >= udwMax) {
            // The bound comes before the head's end.
            if (!m_stFraming.bWholeText) {
                return m_enState = HttpReadState::TooLarge;
            }
            strText.resize(udwMax);
            return m_enState = HttpReadState::Complete;
        }
        // Nothing of the read is lost here: had it been cut above, the text would now hold
        // kMaxHead + 4 bytes.
        if (strText.size() <= kMaxHead) {
            return m_enState;
        }
        if (!m_stFraming.bWholeText) {
            return m_enState = HttpReadState::TooLarge;
        }
        // A report without a head: taken as it comes.
        m_bHeadless = true;
        // The taken bytes are in the text already; only the remainder goes on to the
        // read-until-close part below.
        pData += udwTake;
        udwSize -= udwTake;
    }
    if (m_stRequest.bChunked) {
        return feedChunks(pData, udwSize);
    }
    if (m_stRequest.bHasLength) {
        // The sum cannot overflow, because headEnded held it to udwMaxBytes. Bytes past the total
        // are dropped.
        const size_t udwTotal = m_stRequest.udwHeadSize + m_stRequest.udwLength;
        strText.append(pData, std::min(udwSize, udwTotal - strText.size()));
        if (strText.size() == udwTotal) {
            m_enState = HttpReadState::Complete;
        }
        return m_enState;
    }
    // Until the sender closes, within the bound.
    const size_t udwRoom = udwMax > strText.size() ? udwMax - strText.size() : 0;
    strText.append(pData, std::min(udwSize, udwRoom));
    // Reaching the bound exactly already ends the reading here: with a bound of 100 and 90 bytes
    // held, a read of 10 is TooLarge unless bWholeText is set. A Content-Length total of exactly
    // 100 is accepted.
    if (udwSize > udwRoom || strText.size() >= udwMax) {
        if (m_stFraming.bWholeText) {
            strText.resize(std::min(strText.size(), udwMax));
            m_enState = HttpReadState::Complete;
        } else {
            m_enState = HttpReadState::TooLarge;
        }
    }
    return m_enState;
}

// Chooses the framing once the text holds exactly the head. With neither header the state stays
// Reading, and the body runs until end is called.
HttpReadState HttpRequestReader::headEnded(size_t udwHeadSize)
{
    HttpRequestText &st = m_stRequest;
    st.udwHeadSize = udwHeadSize;
    int32_t dwLength = httpContentLength(st.strText, st.udwLength);
    int32_t dwChunked = transferChunked(st.strText);
    if (dwLength < 0 || dwChunked < 0 || (dwLength > 0 && dwChunked > 0)) {
        // Two framings at once would let two readers see two requests.
        return m_enState = HttpReadState::BadRequest;
    }
    st.bHasLength = dwLength == 1;
    st.bChunked = dwChunked == 1;
    if (st.bChunked) {
        // Removing lines shortens the head, so its size is taken again. udwLength restarts at 0
        // and grows as chunks are decoded.
        st.strText = withoutTransferLines(st.strText);
        st.udwHeadSize = st.strText.size();
        st.udwLength = 0;
    }
    // The first test keeps the subtraction in the second from wrapping. With a bound of 100 and a
    // head of 40, a length of 60 passes and 61 does not.
    if (st.udwHeadSize >= m_stFraming.udwMaxBytes ||
        (st.bHasLength && st.udwLength > m_stFraming.udwMaxBytes - st.udwHeadSize)) {
        return m_enState = HttpReadState::TooLarge;
    }
    // Completed here because no body byte need ever arrive to do it.
    if (st.bHasLength && st.udwLength == 0) {
        m_enState = HttpReadState::Complete;
    }
    return m_enState;
}

// Appends only chunk data to the text; sizes, line ends and trailers pass through m_strLine and
// are dropped. Both m_strLine and m_ddwChunkLeft outlive the call, so a read may end in the middle
// of a line or a chunk.
HttpReadState HttpRequestReader::feedChunks(const char *p, size_t n)
{
    std::string &strText = m_stRequest.strText;
    while (n > 0 && m_enState == HttpReadState::Reading) {
        if (m_enChunk == Chunk::Data) {
            size_t udwTake = static_cast<size_t>(std::min<uint64_t>(m_ddwChunkLeft, n));
            strText.append(p, udwTake);
            m_stRequest.udwLength += udwTake;
            m_ddwChunkLeft -= udwTake;
            p += udwTake;
            n -= udwTake;
            if (m_ddwChunkLeft == 0) {
                m_enChunk = Chunk::DataEnd;
            }
            continue;
        }
        // Line by line: a size, the line end after a chunk's data, trailers.
        const char c = *p++;
        --n;
        if (c != '\n') {
            if (m_strLine.size() >= kMaxChunkLine) {
                return m_enState = HttpReadState::BadRequest;
            }
            m_strLine.push_back(c);
            continue;
        }
        if (!m_strLine.empty() && m_strLine.back() == '\r') {
            m_strLine.pop_back();
        }
        (void)chunkLine();
        // Cleared only after chunkLine has read it, so the next line starts empty.
        m_strLine.clear();
    }
    return m_enState;
}

// One whole line of the chunked framing.
HttpReadState HttpRequestReader::chunkLine()
{
    switch (m_enChunk) {
    case Chunk::DataEnd:
        // A chunk's data ends with its line end and nothing else.
        if (!m_strLine.empty()) {
            return m_enState = HttpReadState::BadRequest;
        }
        m_enChunk = Chunk::Size;
        return m_enState;
    case Chunk::Trailer:
        // The 2 stands for the line end, so even very short trailer lines use up the allowance.
        m_udwTrailer += m_strLine.size() + 2;
        if (m_udwTrailer > kMaxTrailer) {
            return m_enState = HttpReadState::TooLarge;
        }
        if (m_strLine.empty()) {
            m_enState = HttpReadState::Complete;
        }
        return m_enState;
    case Chunk::Data:
    case Chunk::Size:
        break;
    }
    // Hexadecimal digits, then blanks or extensions after a ";".
    size_t udwDigits = 0;
    uint64_t ddwSize = 0;
    for (char c : m_strLine) {
        int iDigit = std::isxdigit(static_cast<unsigned char>(c)) != 0
                         ? (std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0' : (asciiLower(c) - 'a' + 10))
                         : -1;
        if (iDigit < 0) {
            break;
        }
        // Fifteen digits are 60 bits, so the 64-bit value cannot overflow. Leading zeros count as
        // digits too.
        if (++udwDigits > kMaxChunkDigits) {
            return m_enState = HttpReadState::BadRequest;
        }
        ddwSize = ddwSize * 16 + static_cast<uint64_t>(iDigit);
    }
    const size_t udwRestAt = udwDigits;
    const size_t udwExt = m_strLine.find(';', udwRestAt);
    const std::string strRest = m_strLine.substr(udwRestAt, udwExt == std::string::npos ? std::string::npos : udwExt - udwRestAt);
    // "1A;x=1" gives 1 * 16 + 10 = 26 and its extension is ignored; "5 5" and a line without
    // digits are refused.
    if (udwDigits == 0 || strRest.find_first_not_of(" \t") != std::string::npos) {
        return m_enState = HttpReadState::BadRequest;
    }
    // Checked before any data of the chunk is stored, so decoded text never passes the bound: with
    // 90 of 100 bytes used, a chunk of 10 fits and 11 does not. The min stops the subtraction at
    // zero.
    if (ddwSize > m_stFraming.udwMaxBytes - std::min(m_stFraming.udwMaxBytes, m_stRequest.strText.size())) {
        return m_enState = HttpReadState::TooLarge;
    }
    m_ddwChunkLeft = ddwSize;
    // A size of 0 marks the last chunk, so Data is entered only with bytes left to take.
    m_enChunk = ddwSize == 0 ? Chunk::Trailer : Chunk::Data;
    return m_enState;
}

// Call when the sender has closed. A close completes only a request that had no other end: a head
// without framing, or headless text under bWholeText. Otherwise the state remains Reading, which
// tells the caller that the request was cut short.
HttpReadState HttpRequestReader::end()
{
    if (m_enState != HttpReadState::Reading) {
        return m_enState;
    }
    const HttpRequestText &st = m_stRequest;
    const bool bHeadEnded = st.udwHeadSize != 0;
    if ((bHeadEnded && !st.bHasLength && !st.bChunked) || (!bHeadEnded && m_stFraming.bWholeText)) {
        m_enState = HttpReadState::Complete;
    }
    return m_enState;
}

}  // namespace ns_Velkit
