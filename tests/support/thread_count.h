// The threads of this process, from the kernel's list: what a start or a
// stop did to them.
#pragma once

#include <cstddef>
#include <filesystem>

namespace korval_test {

inline size_t threadCount()
{
    size_t udwCount = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++udwCount;
    }
    return udwCount;
}

}  // namespace korval_test
