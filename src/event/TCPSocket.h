// The shape every event server shares: a TCP socket (IPv4, or IPv6 for the
// servers that also take IPv6 peers) listening on the first free port of a
// range, one accept thread that waits on it and on a loopback wake pipe five
// seconds at a time, and a subclass that is handed each accepted connection
// (most give it to a thread pool at once).
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "common/bp/sock_utils.h"
#include "src/core/StoppableThread.h"

namespace ns_Velkit {

// The log texts of one server's binding and accept loop.
struct ServerTexts {
    const char *pszCreateFail;  // no socket
    const char *pszBindFail;    // no free port in the range
    const char *pszBound;       // "... bind to port %d"
    const char *pszListenFail;
    const char *pszPipeFail;
    const char *pszBadPeer;     // "... pszStrAddr : %p"
};

class CTcpAcceptThread : public CStoppableThread {
public:
    explicit CTcpAcceptThread(const ServerTexts &stTexts) : m_stTexts(stTexts) {}
    ~CTcpAcceptThread() override;

    // Binds the first free port of [udwFirst, udwEnd), listens and makes the
    // wake pipe, before the thread starts, so that a server that answers
    // GetInstance does accept: 0 with the port in udwPort, or -1 (logged).
    int32_t bindPort(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    // The same on one IPv4 address (network order).
    int32_t bindPortAt(uint32_t udwAddr, uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    // The same on IPv6 only (the IPv4 peers go to an IPv4 server).
    int32_t bindPortV6(uint32_t udwFirst, uint32_t udwEnd, uint32_t &udwPort);
    // Ends the accept loop at once and the thread with it.
    void shutdown();

    // Where the servers listen: the any-address, unless a test asks for
    // another one (network order); IPv6 servers bind ::1 instead of the
    // any-address. Test hooks (tests/support/hooks): the shipped library has
    // no body for them.
    static void setBindAddressForTesting(uint32_t udwAddr);
    static void setBindLoopback6ForTesting(bool bLoopback);
    // The IPv4 address a server without an address of its own binds.
    static uint32_t defaultBindAddress();

protected:
    // Called on the accept thread for every connection; the socket is the
    // callee's to close. szPeer: the peer's address as text (dotted IPv4,
    // or IPv6). A server without the hook of a family closes its peers.
    virtual void onAccepted(int sock, const struct sockaddr_in &stPeer, const char *szPeer);
    virtual void onAccepted6(int sock, const struct sockaddr_in6 &stPeer, const char *szPeer);

private:
    int32_t Run() final;
    int32_t bindFamily(const struct sockaddr_storage &stAddr, uint32_t udwFirst, uint32_t udwEnd,
                       uint32_t &udwPort);
    void acceptWaiting();

    ServerTexts m_stTexts;
    int m_dwListenSock = kSockInvalid;
    LoopbackPipe m_stPipe;
    std::atomic<bool> m_bStopping{false};
    static std::atomic<uint32_t> s_udwBindAddr;
    static std::atomic<bool> s_bBindLoopback6;
};

// The connections a server is reading, so that a release ends their reads at
// once instead of waiting out their time-outs. A reader adds its socket
// before reading and removes it before closing it.
class CReadingConnections {
public:
    // false while the server is being released: the caller closes the socket.
    bool add(int sock);
    void remove(int sock);
    // A new server: reads may start again.
    void open();
    // Refuses further reads and shuts down those under way.
    void shutdownAll();
    // After shutdownAll: until every reader has removed its socket.
    void waitEmpty();
    size_t count();

private:
    std::mutex m_lock;
    std::condition_variable m_empty;
    std::set<int> m_setSockets;
    bool m_bReleasing = false;
};

// A TCP client socket to a device: IPv4 only, the address in dotted form (no
// name lookup), and the time-outs last set kept with the address and port
// last connected to.
class CSocket {
public:
    CSocket() = default;
    virtual ~CSocket() = default;
    CSocket(const CSocket &) = delete;
    CSocket &operator=(const CSocket &) = delete;

    // An IPv4 TCP socket with 5 s receive and send time-outs, or -1.
    int32_t createSocket();
    // Receive and send time-outs in seconds; 0.
    int32_t setSockTimeOut(int32_t sock, uint32_t udwRecvSeconds, uint32_t udwSendSeconds);
    // 0 connected; -1 ("Connect fail") with the socket closed and set to -1.
    int32_t connSocket(int32_t &sock, const std::string &strHost, uint32_t udwPort);
    // Sends all dwLength bytes: 0, or -1 ("socket send data fail"). A
    // length below 1 sends nothing.
    int32_t socketSend(int32_t sock, int32_t dwLength, const char *pData);
    int32_t closeSocket(int32_t sock);

private:
    std::mutex m_lock;  // the fields below; callers of several threads connect
    std::string m_strHost;
    uint32_t m_udwPort = 0;
    uint32_t m_udwRecvTimeOut = 15;
    uint32_t m_udwSendTimeOut = 15;
};

}  // namespace ns_Velkit
