// Socket utilities shared by the server loops, and the loopback wake-up
// pipe with which one thread interrupts another blocked in a wait on its
// sockets.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "common/bp/velkit_def.h"

constexpr int kSockInvalid = -1;
constexpr int kSockFdSetSize = 64;
constexpr uint32_t kPipePortFirst = 35000;
constexpr uint32_t kPipePortEnd = 50000;  // exclusive

// A bounded descriptor set: a count and at most 64 sockets.
struct SockFdSet {
    uint32_t fd_count;
    int fd_array[kSockFdSetSize];
};

struct LoopbackPipe {
    int readSocket = kSockInvalid;
    int writeSocket = kSockInvalid;
    uint32_t readPort = 0;
    uint32_t writePort = 0;
};

int32_t sock_errno();
// Receive and send time-outs, in seconds.
void sock_settimeout(int sock, uint32_t udwRecvSeconds, uint32_t udwSendSeconds);
void sock_fdset_add(int sock, SockFdSet *set, int *pHighest);
// Waits up to udwSeconds (0: without limit) for a peer. Returns the accepted
// socket, 0 on time-out, -1 on failure.
int sock_accept(int listenSock, struct sockaddr_in *pPeer, uint32_t udwSeconds);
void sock_ioctl(int sock, unsigned long command);
int32_t sock_close(int sock);

// An accept that fails for want of descriptors or memory (EMFILE, ENFILE,
// ENOBUFS, ENOMEM) leaves its connection waiting in the backlog and the
// listener readable, so that a loop that tried again at once would spin on
// it: a loop backs off this long before it accepts again, whatever else
// wakes it meanwhile.
constexpr int kAcceptBackOffMs = 100;
// Whether the errno of a failed accept asks for the back-off; each such
// failure is counted.
bool acceptMustBackOff(int iErrno);
extern std::atomic<uint64_t> g_ullAcceptBackOffs;
// The failures counted so far, process-wide (a test hook: the shipped library
// has no body for it).
uint64_t acceptBackOffsForTesting();

int32_t create_pipe(LoopbackPipe *pipe);
int32_t pipe_write(const LoopbackPipe *pipe, const void *data, int32_t length);
int32_t create_pipe_wrapper(LoopbackPipe *pipe);
int32_t pipe_write_wrapper(const LoopbackPipe *pipe, const void *data, int32_t length);
void close_pipe(LoopbackPipe *pipe);

// The UDP port of the transparent-channel receive thread; 0 until it bound one.
uint32_t getTransChanelPort();
void setTransChanelPort(uint32_t port);

namespace ns_Velkit {

// One connection of the long-connection alarm channel.
class CHttpData : public CRefObject {
public:
    int32_t getSocket();
    void setSocket(int32_t sock);
    uint32_t getID() const { return m_udwID; }
    void setID(uint32_t id) { m_udwID = id; }
    // Touched only by the connection's receive thread.
    std::string &rcvData() { return strRcvData; }
    std::string getResponse();
    void setResponse(const std::string &response);
    uint32_t getResponseState();
    void setResponseState(uint32_t state);

private:
    RWLock m_socketLock;
    int32_t m_dwSocket = -1;
    uint32_t m_udwID = 0;
    std::string strRcvData;
    RWLock m_responseLock;
    std::string strResponse;
    RWLock m_stateLock;
    uint32_t m_udwResponseState = 0;
};

}  // namespace ns_Velkit
