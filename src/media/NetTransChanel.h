// A transparent serial channel, and the thread that owns the library's UDP
// port for all of them. The channel's address is the serial handle; the
// serial-channel registry holds the reference its creator handed over.
#pragma once

#include <atomic>
#include <cstdint>

#include "KorvalSDK.h"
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
    void setSendTag(int32_t dwTag) { m_dwSendTag.store(dwTag); }
    int32_t getSendTag() const { return m_dwSendTag.load(); }

    // Hands a datagram to the user's callback when it came from the device's
    // end of the channel (address and port); true when it did.
    bool deliverFrom(const char *pszFromIP, uint32_t udwFromPort, char *pData, uint32_t udwLen);

private:
    void *m_lpUserID = nullptr;
    KORVAL_SERIAL_DATA_CALLBACK m_cbData = nullptr;
    void *m_lpUserData = nullptr;
    std::atomic<int32_t> m_dwSendTag{-1};
    SerialTransInfo m_stInfo{};  // guarded by m_objLock
};

// Receives the datagrams of every channel on the first free port of
// 57000..57998 (getTransChanelPort() tells which, 0 before) and hands each to
// every channel whose device end sent it. Others are dropped, and so are
// empty datagrams and those longer than kTransChanelDataMax (with a warning).
class CNetTransChanelRevThread : public CStoppableThread {
public:
    CNetTransChanelRevThread() = default;
    ~CNetTransChanelRevThread() override;

    // The context's receive thread, created and started when absent; null
    // when there is no context or no port could be bound.
    static CNetTransChanelRevThread *GetInstance();
    // Stops and deletes the context's thread. 1.
    static uint32_t ReleaseInstance();

    // Ends the receive wait at once through the wake pipe and returns once
    // the loop has ended, so the object may be deleted right after.
    void Stop();

protected:
    int32_t Run() override;

private:
    bool bindPort();

    int m_sock = -1;
    int m_aWakePipe[2] = {-1, -1};
    std::atomic<bool> m_bStopping{false};
};

}  // namespace ns_Velkit
