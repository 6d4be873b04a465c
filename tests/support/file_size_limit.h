// The process's file size limit for a test: a write past it fails with
// EFBIG (its signal ignored), as on a file system that is full, until the
// guard goes. Every file the process writes is held to it.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace korval_test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(long lBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(lBytes);
        m_bSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldSignal);
    }
    bool set() const { return m_bSet; }

private:
    struct rlimit m_old {};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_bSet = false;
};

}  // namespace korval_test
