// The library's own threads, from the counts its threading base keeps where
// threads start, end and are joined. The kernel's list of the process's
// threads is no measure: it may still show a thread for a moment after it
// was joined.
#pragma once

#include <cstdint>

#include "common/bp/jthread.h"

namespace korval_test {

// Started and not yet ended.
inline uint64_t liveThreads()
{
    const ns_Velkit::ThreadTally tally = ns_Velkit::threadTally();
    return tally.udwStarted - tally.udwEnded;
}

// Started since the process began.
inline uint64_t startedThreads()
{
    return ns_Velkit::threadTally().udwStarted;
}

}  // namespace korval_test
