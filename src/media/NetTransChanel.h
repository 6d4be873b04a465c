// A transparent serial channel, and the thread that owns the library's UDP
// port for all of them. The channel's address is the serial handle; the
// serial-channel registry holds the reference its creator handed over.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/log_limit.h"
#include "common/bp/velkit_def.h"
#include "src/core/StoppableThread.h"

namespace ns_Velkit {

constexpr uint32_t kTransChanelPortFirst = 57000;
constexpr uint32_t kTransChanelPortLast = 57998;
constexpr uint32_t kTransChanelDataMax = 2048;  // bytes of one delivery

class CNetTransChanel : public CRefObject {
public:
    CNetTransChanel() = default;
    ~CNetTransChanel() override = default;

    void setUser(void *lpUserID, KORVAL_SERIAL_DATA_CALLBACK cbData, void *lpUserData)
    {
        m_lpUserID = lpUserID;
        m_cbData = cbData;
        m_lpUserData = lpUserData;
    }
    void *getUserID() const { return m_lpUserID; }
    void setSerialParam(const SerialTransInfo &stInfo);
    SerialTransInfo getSerialInfo();
    // The host of the device the channel was opened on (its login address):
    // the channel takes datagrams from it only and sends to it only,
    // whatever address the device names for its end (its port is taken).
    // An address that is no IPv4 address holds the channel to no host.
    void setDeviceHost(const std::string &strHost);
    // The device's end: its host and the port the device named; false when
    // the channel is held to no host.
    bool deviceEnd(sockaddr_in &stTo);
    void setSendTag(int32_t dwTag) { m_dwSendTag.store(dwTag); }
    int32_t getSendTag() const { return m_dwSendTag.load(); }

    // Whether a datagram from this address and port came from the device's
    // end of the channel.
    bool isFrom(const sockaddr_in &stFrom);
    // Hands a datagram from the device's end to the user's callback, unless
    // the channel is closed. udwLen is the datagram's own length: one longer
    // than kTransChanelDataMax (pData holds its first bytes) is not handed on
    // and is noted in the log at most once a second, with the count since
    // the last note; a closed channel notes nothing.
    void deliver(char *pData, size_t udwLen, const sockaddr_in &stFrom);
    // No callback starts from now on; returns once one running on another
    // thread has returned. One running on the calling thread (a callback
    // that stops its own channel) is not waited for: it ends when the
    // caller returns to it.
    void close();

private:
    void *m_lpUserID = nullptr;
    KORVAL_SERIAL_DATA_CALLBACK m_cbData = nullptr;
    void *m_lpUserData = nullptr;
    std::atomic<int32_t> m_dwSendTag{-1};
    SerialTransInfo m_stInfo{};  // guarded by m_objLock, as the two below
    bool m_bHasHost = false;
    in_addr m_stHost{};
    std::mutex m_deliveryLock;  // guards the two below
    std::condition_variable m_deliveryDone;
    bool m_bClosed = false;
    std::thread::id m_deliverer;  // the thread inside the callback; none when none is
    CLogLimit m_tooLongLog{std::chrono::seconds(1), 1};
};

// Receives the datagrams of every channel on the first free port of
// 57000..57998 (getTransChanelPort() tells which, 0 before) and hands each to
// every channel whose device end (its device's host, the port it named)
// sent it. Others are dropped without a word, and so are empty datagrams;
// one longer than kTransChanelDataMax is matched first and left to its
// channels (CNetTransChanel::deliver).
// The callbacks run without the registry's lock, each channel held by a
// reference of its own, so that they may call any export: send on their
// channel, stop it, log out, clean the library up.
class CNetTransChanelRevThread : public CStoppableThread {
public:
    CNetTransChanelRevThread() = default;
    ~CNetTransChanelRevThread() override;

    // The context's receive thread, created and started when absent; null
    // when there is no context or no port could be bound.
    static CNetTransChanelRevThread *GetInstance();
    // Stops and deletes the context's thread. 1. Asked from inside a data
    // callback, the thread is freed once that callback has returned.
    static uint32_t ReleaseInstance();

    // Ends the receive wait at once through the wake pipe and returns once
    // the loop has ended, so the object may be deleted right after; from
    // inside a data callback it only asks the loop to end (deleteStopped).
    void Stop();

protected:
    int32_t Run() override;

private:
    bool bindPort();

    int m_sock = -1;
    int m_aWakePipe[2] = {-1, -1};
    std::atomic<bool> m_bStopping{false};
    std::vector<CNetTransChanel *> m_vecDeliverTo;  // the loop's own, kept between datagrams
};

}  // namespace ns_Velkit
