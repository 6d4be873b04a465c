#include "common/bp/mem_management.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "common/bp/mem_tracker.h"

using mem_tracker::Shard;
using mem_tracker::Tracker;
using mem_tracker::tracker;

Tracker &mem_tracker::tracker()
{
    static Tracker *t = new Tracker();
    return *t;
}

namespace {

// The calling thread's spans: a number of its own (0 until its first
// block), the span it is in, and what it allocated in that span and holds.
struct ThreadSpan {
    uint64_t ullThread = 0;
    uint64_t ullSpan = 0;
    uint64_t ullHeld = 0;
};
thread_local ThreadSpan t_span;
std::atomic<uint64_t> s_ullThreads{0};

ThreadSpan &threadSpan()
{
    if (t_span.ullThread == 0) {
        t_span.ullThread = ++s_ullThreads;
    }
    return t_span;
}

// Every live record, in address order.
std::vector<std::pair<const void *, UsrMemInfo>> allRecords()
{
    std::vector<std::pair<const void *, UsrMemInfo>> vecAll;
    for (Shard &shard : tracker().shards) {
        std::lock_guard<std::mutex> guard(shard.lock);
        vecAll.insert(vecAll.end(), shard.records.begin(), shard.records.end());
    }
    std::sort(vecAll.begin(), vecAll.end(),
              [](const std::pair<const void *, UsrMemInfo> &a, const std::pair<const void *, UsrMemInfo> &b) {
                  return std::less<const void *>()(a.first, b.first);
              });
    return vecAll;
}

void copyCut(char *dst, size_t cap, const char *src)
{
    if (src == nullptr) {
        dst[0] = '\0';
        return;
    }
    size_t n = std::strlen(src);
    if (n > cap - 1) {
        n = cap - 1;
    }
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

void MEM_FillUsrMemInfo(const void *address, const char *file, int32_t line, const char *function, uint32_t size,
                        UsrMemInfo *out)
{
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, sizeof(*out));
    out->address = address;
    out->size = size;
    out->line = line;
    if (file != nullptr) {
        const char *base = std::strrchr(file, '\\');
        if (base == nullptr) {
            base = std::strrchr(file, '/');
        }
        copyCut(out->file, sizeof(out->file), base != nullptr ? base + 1 : file);
    }
    if (function != nullptr) {
        const char *name = std::strrchr(function, ':');
        copyCut(out->function, sizeof(out->function), name != nullptr ? name + 1 : function);
    }
}

namespace {

enum class Added { Yes, Duplicate, NoMemory };

Added addRecord(const void *address, const UsrMemInfo *info)
{
    if (info == nullptr) {
        return Added::Duplicate;
    }
    KLOG_DBG("T:%p,File:%s,Line=%d,Fun:%s,AllocSize:%ld", address, info->file, info->line, info->function,
             static_cast<long>(info->size));
    ThreadSpan &span = threadSpan();
    mem_tracker::Record record;
    static_cast<UsrMemInfo &>(record) = *info;
    record.ullThread = span.ullThread;
    record.ullSpan = span.ullSpan;
    Shard &shard = tracker().of(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    try {
        if (!shard.records.emplace(address, record).second) {
            return Added::Duplicate;
        }
    } catch (const std::bad_alloc &) {
        // An allocation that cannot be recorded fails: it never ends the
        // process.
        return Added::NoMemory;
    }
    span.ullHeld += info->size;
    return Added::Yes;
}

}  // namespace

bool MEM_AddUsrMemInfo(const void *address, const UsrMemInfo *info)
{
    return addRecord(address, info) == Added::Yes;
}

bool MEM_RecordBlock(const void *address, const UsrMemInfo *info)
{
    return addRecord(address, info) != Added::NoMemory;
}

void MEM_DeleteUsrMemInfo(const void *address, const UsrMemInfo *releaser)
{
    if (releaser != nullptr) {
        KLOG_DBG("T:%p,File:%s,Line=%d,Fun:%s", address, releaser->file, releaser->line, releaser->function);
    }
    Shard &shard = tracker().of(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    auto it = shard.records.find(address);
    if (it == shard.records.end()) {
        return;
    }
    const mem_tracker::Record &rec = it->second;
    KLOG_DBG("T:%p,File:%s,Line=%d,Fun:%s,AllocSize:%ld\n", address, rec.file, rec.line, rec.function,
             static_cast<long>(rec.size));
    ThreadSpan &span = threadSpan();
    if (rec.ullThread == span.ullThread && rec.ullSpan == span.ullSpan) {
        span.ullHeld -= std::min<uint64_t>(span.ullHeld, rec.size);
    }
    shard.records.erase(it);
}

uint64_t MEM_HeldSinceMark()
{
    return t_span.ullHeld;
}

void MEM_MarkThread()
{
    ThreadSpan &span = threadSpan();
    ++span.ullSpan;
    span.ullHeld = 0;
}

void MEM_GetUsrMemInfo()
{
    uint32_t total = 0;
    for (const auto &entry : allRecords()) {
        const UsrMemInfo &rec = entry.second;
        KLOG_ERR("addr:%p,File:%s,Line=%d,Fun:%s,AllocSize:%ld\n", entry.first, rec.file, rec.line, rec.function,
                 static_cast<long>(rec.size));
        total += rec.size;
    }
    KLOG_ERR("GlobalMemSize=%ld", static_cast<long>(total));
}

void *MEM_Malloc(uint32_t size, const char *file, int32_t line, const char *function)
{
    // A zero-byte request still gets a distinct block.
    void *p = std::calloc(size != 0 ? size : 1, 1);
    if (p != nullptr && !mem_detail::record(p, size, file, line, function)) {
        std::free(p);
        p = nullptr;
    }
    return p;
}

void MEM_Free(void *pointer, const char *file, int32_t line, const char *function)
{
    if (pointer == nullptr) {
        return;
    }
    mem_detail::forget(pointer, file, line, function);
    std::free(pointer);
}
