// Memory that has run out, for the calling thread: every block the allocator
// can still give it (its arena's and, through the allocator's retries, the
// process's), held until the object goes. Only under an address-space cap
// (setrlimit RLIMIT_AS): without one the allocator does not run out.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace korval_test {

// The address space the process holds now, in bytes; 0 when it cannot be
// read. Makes system calls only.
inline uint64_t addressSpace()
{
    char sz[64] = {};
    int fd = ::open("/proc/self/statm", O_RDONLY);
    ssize_t n = fd >= 0 ? ::read(fd, sz, sizeof(sz) - 1) : -1;
    if (fd >= 0) {
        ::close(fd);
    }
    return n > 0 ? std::strtoull(sz, nullptr, 10) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Caps the process's address space at what it holds now and ullHeadroom
// more; false when it could not be set.
inline bool capAddressSpace(uint64_t ullHeadroom)
{
    const uint64_t ullHeld = addressSpace();
    const rlimit stCap = {ullHeld + ullHeadroom, ullHeld + ullHeadroom};
    return ullHeld != 0 && ::setrlimit(RLIMIT_AS, &stCap) == 0;
}

class MemoryRunOut {
public:
    MemoryRunOut()
    {
        for (size_t udwSize = 1 << 20; udwSize >= sizeof(Block); udwSize /= 4) {
            // One failure may have tried one arena only.
            for (int iFailed = 0; iFailed < 64;) {
                Block *p = static_cast<Block *>(std::malloc(udwSize));
                if (p == nullptr) {
                    ++iFailed;
                    continue;
                }
                p->pNext = m_pTaken;
                m_pTaken = p;
            }
        }
    }
    ~MemoryRunOut()
    {
        while (m_pTaken != nullptr) {
            Block *p = m_pTaken;
            m_pTaken = p->pNext;
            std::free(p);
        }
    }
    MemoryRunOut(const MemoryRunOut &) = delete;
    MemoryRunOut &operator=(const MemoryRunOut &) = delete;

private:
    struct Block {
        Block *pNext;
    };
    Block *m_pTaken = nullptr;
};

}  // namespace korval_test
