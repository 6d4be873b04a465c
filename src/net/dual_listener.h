// The two listeners of a server that devices of either address family reach
// on one port: one on IPv4 and, where the host has IPv6, one on IPv6 only
// beside it. A device is told one port whatever its family, so the port
// taken is the first of the server's range that is free on both families:
// one free on a single family is passed over. Where the host has no IPv6
// the server listens on IPv4 alone (one warning line), and says so
// (servesIPv6), so that a device reached over IPv6 is not told an address
// nothing listens at. The port word is written once a pair listens, with
// the port both listen on, and stays known once the pair is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "src/net/TCPSocket.h"

namespace ns_Velkit {

class CDualFamilyListener {
public:
    static constexpr uint32_t kIPv4 = 0;
    static constexpr uint32_t kIPv6 = 1;

    // A new server of the family (kIPv4, kIPv6), bound to nothing yet; null
    // without memory.
    using Maker = CTcpAcceptThread *(*)(uint32_t udwFamily);
    struct Texts {
        const char *pszNoPool;     // no thread pool: the library is not initialised
        const char *pszNoIPv6;     // a warning: the host has no IPv6
        const char *pszBindFail;   // "... retcode : %d": no port of the range on every family
        const char *pszStartFail;  // a listener's thread did not start
    };

    // The range is [udwFirst, udwEnd); udwInitialPort is the port word
    // before any pair listened.
    CDualFamilyListener(Maker pfnMake, uint32_t udwFirst, uint32_t udwEnd, uint32_t udwInitialPort,
                        const Texts &stTexts);
    // Leaves a pair that still listens alone: the library's clean-up releases
    // it, and nothing may wait for threads while the process exits.
    ~CDualFamilyListener() = default;
    CDualFamilyListener(const CDualFamilyListener &) = delete;
    CDualFamilyListener &operator=(const CDualFamilyListener &) = delete;

    // Listening (a pair that listens already is kept): true; false (logged)
    // when no port of the range is free on every family, or a listener
    // cannot start serving (no descriptor or memory for its loop, or no
    // thread): then neither listens, and the next call starts afresh.
    // bKeptFirst: the port word, when set, is tried first.
    bool start(bool bKeptFirst);
    // Both listeners moved to exactly that port (started when none
    // listened): 0, the old pair stopped once the new one listens; 13 when
    // the port cannot be had on every family, the old pair listening on.
    // bMoved: false when the pair listened on that port already (0, nothing
    // done) or on failure.
    uint32_t moveTo(uint32_t udwPort, bool &bMoved);
    // Stops both listeners; their connections being read end with them.
    void release();
    bool isRunning();
    // Listening on IPv6 as well as on IPv4.
    bool servesIPv6();
    uint32_t port() const { return m_udwPort.load(); }

private:
    struct Pair {
        CTcpAcceptThread *pV4 = nullptr;  // null: not listening
        CTcpAcceptThread *pV6 = nullptr;  // null where the host has no IPv6
    };

    // Whether a pair can be made at all (false, logged: no thread pool), and
    // whether the host has IPv6 (the warning logged when not).
    bool canListen(bool &bIPv6);
    // Both listeners (IPv4 alone without bIPv6) on the first port of
    // [udwFirst, udwEnd) free on both families, started; pV4 null (logged)
    // when there is none.
    Pair listenOn(uint32_t udwFirst, uint32_t udwEnd, bool bIPv6, uint32_t &udwPort);
    CTcpAcceptThread *bound(uint32_t udwFamily, uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    static void stop(Pair &st);

    const Maker m_pfnMake;
    const uint32_t m_udwFirst;
    const uint32_t m_udwEnd;
    const Texts m_stTexts;
    std::mutex m_lock;  // m_pair, and the making of a new one
    Pair m_pair;
    std::atomic<uint32_t> m_udwPort;
};

}  // namespace ns_Velkit
