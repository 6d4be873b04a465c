// The framing of a pushed request as the alarm servers read it, on whatever
// a sender may write and however the reads cut it: the first byte of the
// input sets the read size. Reading in pieces gives what reading at once
// gives; a whole request never exceeds the bound, holds exactly the length
// it announced, and a chunked one keeps no Transfer-Encoding line; a
// refused one stays refused.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/bp/log_writer.h"
#include "src/net/http_request.h"

using namespace ns_Velkit;

namespace {

constexpr size_t kMax = 16384;

HttpReadState readAll(const std::string &bytes, size_t udwCut, HttpRequestReader &reader)
{
    for (size_t pos = 0; pos < bytes.size(); pos += udwCut) {
        HttpReadState enState = reader.feed(bytes.data() + pos, std::min(udwCut, bytes.size() - pos));
        if (enState == HttpReadState::TooLarge || enState == HttpReadState::BadRequest) {
            // Refused for good: more bytes change nothing.
            if (reader.feed("x", 1) != enState || reader.end() != enState) {
                std::abort();
            }
        }
    }
    return reader.end();
}

bool holdsTransferLine(const std::string &strHead)
{
    std::string lower(strHead);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("\ntransfer-encoding:") != std::string::npos || lower.rfind("transfer-encoding:", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const HttpFraming stFraming = {kMax, false};
    HttpRequestReader whole(stFraming);
    HttpRequestReader cut(stFraming);
    const HttpReadState enWhole = readAll(bytes, bytes.size() + 1, whole);
    const HttpReadState enCut = readAll(bytes, 1 + data[0], cut);
    const HttpRequestText &st = whole.request();
    if (enWhole != enCut) {
        std::abort();
    }
    if (enWhole == HttpReadState::Complete) {
        if (st.strText != cut.request().strText || st.strText.size() > kMax || st.udwHeadSize == 0 ||
            st.udwHeadSize > st.strText.size()) {
            std::abort();
        }
        if (st.bHasLength && st.strText.size() != st.udwHeadSize + st.udwLength) {
            std::abort();
        }
        if (st.bChunked && (st.bHasLength || holdsTransferLine(st.strText.substr(0, st.udwHeadSize)) ||
                            st.strText.size() != st.udwHeadSize + st.udwLength)) {
            std::abort();
        }
    }
    return 0;
}
