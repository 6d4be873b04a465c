// The framing of a kept connection, on whatever a device may write and
// however the reads cut it: the first byte of the input sets the read size.
// Every message taken must start with a known head and fit what was
// consumed; the text must shrink or wait, never grow past the bound; and
// going on from the last read must take what looking from the start takes.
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

// One read of the connection's text: the frames taken, as text, and whether
// the stream could go on.
struct Taken {
    std::string strFrames;
    bool bGood = true;
};

Taken takeFrom(std::string &pending, HttpScan &scan)
{
    const size_t udwBefore = pending.size();
    size_t udwTaken = 0;
    Taken taken;
    taken.bGood = takeHttpMessages(pending, scan, kMax, [&](const HttpFrame &f, const char *p) {
        if (f.udwConsumed == 0 || f.udwLength > f.udwConsumed || udwTaken + f.udwConsumed > udwBefore) {
            __builtin_trap();
        }
        if ((f.enKind == HttpFrameKind::Reply || f.enKind == HttpFrameKind::Push) &&
            (f.udwLength >= kMax || !startsWithHead(p, f.udwLength))) {
            __builtin_trap();
        }
        udwTaken += f.udwConsumed;
        taken.strFrames += std::to_string(static_cast<int>(f.enKind)) + ":" + std::to_string(f.udwConsumed) + ";";
        return true;
    });
    if (pending.size() != udwBefore - udwTaken) {
        __builtin_trap();
    }
    return taken;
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
    // The connection's framing goes on from where its last read left it; a
    // framing that looks from the start each read must take the same.
    std::string pending;
    std::string fresh;
    HttpScan scan;
    for (size_t pos = 1; pos < size; pos += udwRead) {
        pending.append(reinterpret_cast<const char *>(data) + pos, std::min(udwRead, size - pos));
        fresh.append(reinterpret_cast<const char *>(data) + pos, std::min(udwRead, size - pos));
        const Taken kept = takeFrom(pending, scan);
        HttpScan none;
        const Taken again = takeFrom(fresh, none);
        if (kept.strFrames != again.strFrames || kept.bGood != again.bGood || pending != fresh) {
            __builtin_trap();
        }
        if (!kept.bGood) {
            pending.clear();  // the connection is cut off
            fresh.clear();
            scan = HttpScan();
        }
    }
    return 0;
}
