// The peers of the cost benchmark (a hostile device, a camera, a pushing
// device, a stream server) each run in a process of their own, forked
// before the library starts its threads, so that what they allocate and the
// processor time they take are not counted as the library's. The process
// answers commands on a pipe, one at a time; it ends with its parent.
#pragma once

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <new>
#include <utility>

namespace cost {

struct Command {
    uint32_t udwAction = 0;
    uint32_t udwScale = 0;
    uint32_t udwArg = 0;
};
struct Answer {
    uint32_t udwValue = 0;   // a port, a count
    uint64_t ullBytes = 0;   // what the peer sent
};

// The action every peer answers first: its port in udwValue.
constexpr uint32_t kHello = 0;

using PeerHandler = std::function<Answer(const Command &)>;

class PeerProcess {
public:
    // make() runs in the child: it starts the peer and returns what answers
    // its commands.
    explicit PeerProcess(const std::function<PeerHandler()> &make)
    {
        int toPeer[2];
        int fromPeer[2];
        if (pipe(toPeer) != 0 || pipe(fromPeer) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(toPeer[1]);
            close(fromPeer[0]);
            PeerHandler handler = make();
            Command c;
            while (read(toPeer[0], &c, sizeof(c)) == sizeof(c)) {
                const Answer a = handler(c);
                if (write(fromPeer[1], &a, sizeof(a)) != sizeof(a)) {
                    break;
                }
            }
            _exit(0);
        }
        close(toPeer[0]);
        close(fromPeer[1]);
        m_to = toPeer[1];
        m_from = fromPeer[0];
        m_uwPort = static_cast<uint16_t>(ask({kHello, 0, 0}).udwValue);
    }
    ~PeerProcess()
    {
        if (m_pid > 0) {
            close(m_to);
            close(m_from);
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    uint16_t port() const { return m_uwPort; }
    Answer ask(const Command &c)
    {
        Answer a;
        if (m_pid <= 0 || write(m_to, &c, sizeof(c)) != sizeof(c) || read(m_from, &a, sizeof(a)) != sizeof(a)) {
            return Answer{};
        }
        return a;
    }

private:
    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
    uint16_t m_uwPort = 0;
};

// A value both processes see (anonymous shared memory, made before the fork).
template <typename T>
T *sharedValue()
{
    void *p = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : new (p) T();
}

}  // namespace cost
