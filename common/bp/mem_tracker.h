// The records of the tracked allocator: what mem_management.cpp keeps, and
// what the test hooks count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

#include "common/bp/mem_management.h"

namespace mem_tracker {

// A live block: what was recorded of it, and the thread and the span of
// that thread (between two of its marks) that allocated it.
struct Record : UsrMemInfo {
    uint64_t ullThread = 0;
    uint64_t ullSpan = 0;
};

// The records in shards by address, each under a lock of its own: the
// threads that receive and report alarms allocate and free all the time,
// and one lock for all of them would have them queue for it.
struct Shard {
    std::mutex lock;
    std::map<const void *, Record> records;
};

constexpr size_t kShards = 64;

struct Tracker {
    Shard shards[kShards];

    Shard &of(const void *address)
    {
        // Blocks are at least 16-byte aligned: the bits above spread them.
        const uintptr_t key = reinterpret_cast<uintptr_t>(address) >> 4;
        return shards[(key ^ (key >> 6) ^ (key >> 12)) % kShards];
    }
};

// Lives from load to unload and beyond: objects released by static
// destructors still find it.
Tracker &tracker();

}  // namespace mem_tracker
