// The records of the tracked allocator: what mem_management.cpp keeps, and
// what the test hooks count.
#pragma once

#include <map>

#include "base/velkit_def.h"
#include "common/bp/mem_management.h"

namespace mem_tracker {

struct Tracker {
    ns_Velkit::RWLock lock;
    std::map<const void *, UsrMemInfo> records;
};

// Lives from load to unload and beyond: objects released by static
// destructors still find it.
Tracker &tracker();

}  // namespace mem_tracker
