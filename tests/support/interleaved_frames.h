// The bytes a passive-decoding TCP send must produce: pieces of at most
// 16,000 bytes, each behind '$', channel 0 and its length in two big-endian
// bytes; nothing for no data.
#pragma once

#include <algorithm>
#include <string>

namespace korval_test {

inline std::string interleavedFrames(const std::string &strData)
{
    std::string strOut;
    for (size_t uOffset = 0; uOffset < strData.size(); uOffset += 16000) {
        const size_t uPart = std::min<size_t>(16000, strData.size() - uOffset);
        strOut += '$';
        strOut += '\0';
        strOut += static_cast<char>(uPart >> 8);
        strOut += static_cast<char>(uPart & 0xFF);
        strOut += strData.substr(uOffset, uPart);
    }
    return strOut;
}

}  // namespace korval_test
