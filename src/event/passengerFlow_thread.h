// The passenger-flow server: devices that count people send each report on
// a connection of its own, which they close when the report is sent. It runs
// twice on the same port number, once for IPv4 and once for IPv6 peers. The
// text read is handed to the installed handler with the sender's address;
// the handler finds the device and queues the report on the passenger-flow
// report thread, which calls the device's callback.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/net/TCPSocket.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// The sender's address (dotted IPv4 or IPv6 text) and the report's text,
// terminated, valid during the call.
using PassengerFlowHandler = void (*)(const char *pszIP, const char *pszBuf);

class CPassengerFlowServerThread : public CTcpAcceptThread {
public:
    static constexpr uint32_t kIPv4 = 0;
    static constexpr uint32_t kIPv6 = 1;
    static constexpr uint32_t kFirstPort = 53000;
    static constexpr uint32_t kEndPort = 53999;  // exclusive
    // The most a report may hold; the text stays terminated in its buffer.
    static constexpr uint32_t kMaxReport = 65534;
    static constexpr uint32_t kRecvTimeoutSec = 5;
    static constexpr uint32_t kMaxConnections = 1024;

    explicit CPassengerFlowServerThread(uint32_t udwFamily);
    ~CPassengerFlowServerThread() override { CTcpAcceptThread::shutdown(); }
    void shutdown();

    // The running instance of the family (kIPv4, kIPv6), made, bound and
    // started on first use; null on failure or for another family.
    static CPassengerFlowServerThread *GetInstance(uint32_t udwFamily);
    // 1; 0 (logged) for another family.
    static int32_t ReleaseInstance(uint32_t udwFamily);

    // Stays installed for the life of the process.
    static void setCallBack(PassengerFlowHandler pfnHandler);
    // The port bound last (53000 before any), announced in subscriptions.
    static uint32_t getPort();

protected:
    // Binds the first free port from 53000 for the family, then starts.
    static bool bindAndStart(CPassengerFlowServerThread *p);
    bool admit(const char *szPeer, const struct sockaddr_storage &stPeer) override;
    void onRequest(ReadRequest &stRead) override;

private:
    uint32_t m_udwFamily;
};

// One instance class per family, so that each has its own singleton.
template <uint32_t udwFamily>
class CPassengerFlowServerOf : public CPassengerFlowServerThread {
public:
    CPassengerFlowServerOf() : CPassengerFlowServerThread(udwFamily) {}
    static CPassengerFlowServerOf *create()
    {
        CPassengerFlowServerOf *p = KV_NEW(CPassengerFlowServerOf);
        if (p != nullptr && !bindAndStart(p)) {
            KV_DELETE(p);
            p = nullptr;
        }
        return p;
    }
};

using PassengerFlowServerV4 = CThreadSingleton<CPassengerFlowServerOf<CPassengerFlowServerThread::kIPv4>>;
using PassengerFlowServerV6 = CThreadSingleton<CPassengerFlowServerOf<CPassengerFlowServerThread::kIPv6>>;

// A report with the device it came from and the callback and user data that
// device had when the report was queued.
struct PassengerFlowReportRecord {
    void *lpUserID = nullptr;
    void *lpUserData = nullptr;
    KvCallback pfnCallBack = nullptr;
    PassengerFlowInfo stInfo = {};

    static void deliver(PassengerFlowReportRecord &stRecord);
    static void release(PassengerFlowReportRecord &) {}
};

// Delivers at most one report per 50 ms.
class CPassengerFlowReportThread : public CQueuedReportThread<PassengerFlowReportRecord> {
public:
    CPassengerFlowReportThread();
    static CPassengerFlowReportThread *create();

    // 0; -1 for a null handle or callback (nothing queued); 105 out of memory.
    int32_t pushPassengerFlowInfo(void *lpUserID, KvCallback pfnCallBack, const PassengerFlowInfo &stInfo,
                                  void *lpUserData);
};

using PassengerFlowReport = CThreadSingleton<CPassengerFlowReportThread>;

// The server's handler: the device whose login address is the sender's,
// its passenger-flow callback, the report parsed and queued.
void PassengerFlowMessCallBack_PF(const char *pszIP, const char *pszBuf);

}  // namespace ns_Velkit
