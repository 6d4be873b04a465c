// Simulated Ovra devices for the benchmarks, in a child process, so that
// the memory and CPU time a benchmark measures are the library's own. The
// child answers one-byte commands from the benchmark through a pipe.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "ovra_device.h"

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

struct Fleet {
    std::vector<std::unique_ptr<devsim::Server>> servers;
    std::vector<std::unique_ptr<devsim::OvraDevice>> devices;
};

// The child's answer to a command: reads what follows the command from in
// and writes its reply to out.
using FleetCommand = std::function<void(Fleet &fleet, char command, int in, int out)>;

class DeviceFleet {
public:
    ~DeviceFleet() { stop(); }

    // n devices with these credentials; false when they did not all start.
    bool start(int n, const std::string &user, const std::string &password, FleetCommand onCommand = nullptr)
    {
        int up[2];
        int down[2];
        if (pipe(up) != 0 || pipe(down) != 0) {
            return false;
        }
        m_child = fork();
        if (m_child == 0) {
            close(up[0]);
            close(down[1]);
            serve(n, user, password, up[1], down[0], onCommand);
        }
        close(up[1]);
        close(down[0]);
        m_fromChild = up[0];
        m_toChild = down[1];
        ports.resize(static_cast<size_t>(n));
        bool ok = m_child > 0 && readAll(m_fromChild, ports.data(), ports.size() * sizeof(uint16_t));
        for (uint16_t port : ports) {
            ok = ok && port != 0;
        }
        return ok;
    }

    // Sends a command and reads size bytes of reply.
    bool command(char c, void *reply = nullptr, size_t size = 0)
    {
        return writeAll(m_toChild, &c, 1) && (size == 0 || readAll(m_fromChild, reply, size));
    }

    void stop()
    {
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
            m_child = -1;
            close(m_fromChild);
            close(m_toChild);
        }
    }

    int toChild() const { return m_toChild; }
    int fromChild() const { return m_fromChild; }

    std::vector<uint16_t> ports;

private:
    [[noreturn]] static void serve(int n, const std::string &user, const std::string &password, int up, int down,
                                   const FleetCommand &onCommand)
    {
        Fleet fleet;
        for (int i = 0; i < n; ++i) {
            fleet.servers.emplace_back(new devsim::Server());
            fleet.devices.emplace_back(new devsim::OvraDevice(*fleet.servers.back()));
            fleet.devices.back()->setCredentials(user, password);
            uint16_t port = fleet.servers.back()->start() ? fleet.servers.back()->port() : 0;
            if (!writeAll(up, &port, sizeof(port))) {
                _exit(1);
            }
        }
        char c;
        while (read(down, &c, 1) == 1) {
            if (onCommand) {
                onCommand(fleet, c, down, up);
            }
        }
        _exit(0);
    }

    pid_t m_child = -1;
    int m_fromChild = -1;
    int m_toChild = -1;
};

}  // namespace bench
