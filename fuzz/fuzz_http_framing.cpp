// The framing of a kept connection, on whatever a device may write and
// however the reads cut it: the first byte of the input sets the read size.
// Every message taken must start with a known head and fit what was
// consumed; the text must shrink or wait, never grow past the bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/net/httpProtocol.h"

using namespace ns_Velkit;

namespace {

constexpr size_t kMax = 65536;

bool startsWithHead(const char *p, size_t n)
{
    for (const HttpMsgType &row : HttpMsgTypeTable) {
        size_t len = std::strlen(row.pszPrefix);
        if (len <= n && std::memcmp(p, row.pszPrefix, len) == 0) {
            return true;
        }
    }
    return false;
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
    const size_t udwRead = 1 + data[0];
    std::string pending;
    for (size_t pos = 1; pos < size; pos += udwRead) {
        pending.append(reinterpret_cast<const char *>(data) + pos, std::min(udwRead, size - pos));
        const size_t udwBefore = pending.size();
        size_t udwTaken = 0;
        bool bGood = takeHttpMessages(pending, kMax, [&](const HttpFrame &f, const char *p) {
            if (f.udwConsumed == 0 || f.udwLength > f.udwConsumed || udwTaken + f.udwConsumed > udwBefore) {
                __builtin_trap();
            }
            if ((f.enKind == HttpFrameKind::Reply || f.enKind == HttpFrameKind::Push) &&
                (f.udwLength >= kMax || !startsWithHead(p, f.udwLength))) {
                __builtin_trap();
            }
            udwTaken += f.udwConsumed;
            return true;
        });
        if (pending.size() != udwBefore - udwTaken) {
            __builtin_trap();
        }
        if (!bGood) {
            pending.clear();  // the connection is cut off
        }
    }
    return 0;
}
