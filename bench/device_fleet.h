// Simulated Ovra devices for the benchmarks, in child processes, so that
// the memory and CPU time a benchmark measures are the library's own. Each
// child serves a slice of the fleet (a simulated device holds a few file
// descriptors and threads of its own, so slices keep every child inside the
// process limits) and answers one-byte commands from the benchmark through a
// pipe.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "request/ovra_device.h"

namespace bench {

inline bool readAll(int fd, void *buffer, size_t size)
{
    auto *p = static_cast<char *>(buffer);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

inline bool writeAll(int fd, const void *buffer, size_t size)
{
    return write(fd, buffer, size) == static_cast<ssize_t>(size);
}

// Raises this process's soft limit of open files to its hard limit (the
// children inherit it): thousands of sessions need more than the usual
// 1,024. The limit afterwards.
inline rlim_t raiseFileLimit()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

// A password of the run, never one built in; empty when there is no random
// source.
inline std::string randomPassword()
{
    unsigned char bytes[16] = {};
    FILE *random = fopen("/dev/urandom", "rb");
    bool ok = random != nullptr && fread(bytes, 1, sizeof(bytes), random) == sizeof(bytes);
    if (random != nullptr) {
        fclose(random);
    }
    std::string password;
    for (size_t i = 0; ok && i < sizeof(bytes); ++i) {
        char hex[3];
        snprintf(hex, sizeof(hex), "%02x", bytes[i]);
        password += hex;
    }
    return password;
}

// KORVAL_Login_V30 to a device of the fleet; null when it fails.
inline LPVOID loginTo(uint16_t port, const char *pszUser, const std::string &password)
{
    DeviceLoginRecord login{};
    LoginLockInfo lock{};
    snprintf(login.szDevIP, sizeof(login.szDevIP), "127.0.0.1");
    login.udwDevPort = port;
    snprintf(login.szUserName, sizeof(login.szUserName), "%s", pszUser);
    snprintf(login.szPassword, sizeof(login.szPassword), "%s", password.c_str());
    login.udwProtocol = 1;
    login.udwDevType = 1;
    return KORVAL_Login_V30(&login, &lock);
}

// The devices of one child; their indexes are the child's own, from 0.
struct Fleet {
    std::vector<std::unique_ptr<devsim::Server>> servers;
    std::vector<std::unique_ptr<devsim::OvraDevice>> devices;
};

// The child's answer to a command: reads what follows the command from in
// and writes its reply to out.
using FleetCommand = std::function<void(Fleet &fleet, char command, int in, int out)>;

class DeviceFleet {
public:
    static constexpr int kDevicesPerChild = 1000;

    ~DeviceFleet() { stop(); }

    // n devices with these credentials; false when they did not all start.
    bool start(int n, const std::string &user, const std::string &password, FleetCommand onCommand = nullptr)
    {
        ports.resize(static_cast<size_t>(n));
        for (int first = 0; first < n; first += kDevicesPerChild) {
            int count = n - first < kDevicesPerChild ? n - first : kDevicesPerChild;
            Child child;
            child.first = static_cast<size_t>(first);
            child.count = static_cast<size_t>(count);
            int up[2];
            int down[2];
            if (pipe(up) != 0 || pipe(down) != 0) {
                return false;
            }
            child.pid = fork();
            if (child.pid == 0) {
                close(up[0]);
                close(down[1]);
                serve(count, user, password, up[1], down[0], onCommand);
            }
            close(up[1]);
            close(down[0]);
            child.fromChild = up[0];
            child.toChild = down[1];
            m_children.push_back(child);
            if (child.pid <= 0) {
                return false;
            }
        }
        // The children make their devices side by side; each then sends its
        // ports.
        bool ok = true;
        for (const Child &child : m_children) {
            ok = ok && readAll(child.fromChild, &ports[child.first], child.count * sizeof(uint16_t));
        }
        for (uint16_t port : ports) {
            ok = ok && port != 0;
        }
        return ok;
    }

    void stop()
    {
        for (Child &child : m_children) {
            if (child.pid > 0) {
                kill(child.pid, SIGTERM);
                waitpid(child.pid, nullptr, 0);
            }
            close(child.fromChild);
            close(child.toChild);
        }
        m_children.clear();
    }

    size_t children() const { return m_children.size(); }
    int toChild(size_t c) const { return m_children[c].toChild; }
    int fromChild(size_t c) const { return m_children[c].fromChild; }
    // The child that serves the device of that index, and the index the
    // child knows it by.
    size_t childOf(size_t device) const { return device / kDevicesPerChild; }
    size_t indexInChild(size_t device) const { return device % kDevicesPerChild; }

    std::vector<uint16_t> ports;

private:
    struct Child {
        pid_t pid = -1;
        int fromChild = -1;
        int toChild = -1;
        size_t first = 0;
        size_t count = 0;
    };

    [[noreturn]] static void serve(int n, const std::string &user, const std::string &password, int up, int down,
                                   const FleetCommand &onCommand)
    {
        Fleet fleet;
        std::vector<uint16_t> ports;
        for (int i = 0; i < n; ++i) {
            fleet.servers.emplace_back(new devsim::Server());
            fleet.devices.emplace_back(new devsim::OvraDevice(*fleet.servers.back()));
            fleet.devices.back()->setCredentials(user, password);
            ports.push_back(fleet.servers.back()->start() ? fleet.servers.back()->port() : 0);
        }
        if (!writeAll(up, ports.data(), ports.size() * sizeof(uint16_t))) {
            _exit(1);
        }
        char c;
        while (read(down, &c, 1) == 1) {
            if (onCommand) {
                onCommand(fleet, c, down, up);
            }
        }
        _exit(0);
    }

    std::vector<Child> m_children;
};

}  // namespace bench
