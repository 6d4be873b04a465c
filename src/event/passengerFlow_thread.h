// The passenger-flow server: devices that count people send each report on
// a connection of its own, which they close when the report is sent. It
// listens on one port on IPv4 and, where the host has IPv6, on IPv6, each
// family with a listener of its own (src/net/dual_listener.h). The text read
// is handed to the installed handler with the sender's address; the handler
// finds the device and queues the report on the passenger-flow report
// thread, which calls the device's callback.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/net/TCPSocket.h"
#include "src/net/dual_listener.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// The sender's address (dotted IPv4 or IPv6 text) and the report's text,
// terminated, valid during the call.
using PassengerFlowHandler = void (*)(const char *pszIP, const char *pszBuf);

class CPassengerFlowServerThread : public CTcpAcceptThread {
public:
    // The family a listener is made for, as its listener pair names it.
    static constexpr uint32_t kIPv4 = CDualFamilyListener::kIPv4;
    static constexpr uint32_t kIPv6 = CDualFamilyListener::kIPv6;
    static constexpr uint32_t kFirstPort = 53000;
    static constexpr uint32_t kEndPort = 53999;  // exclusive
    // The most a report may hold; the text stays terminated in its buffer.
    static constexpr uint32_t kMaxReport = 65534;
    static constexpr uint32_t kRecvTimeoutSec = 5;
    static constexpr uint32_t kMaxConnections = 1024;

    explicit CPassengerFlowServerThread(uint32_t udwFamily);
    ~CPassengerFlowServerThread() override { CTcpAcceptThread::shutdown(); }

    // Listening (on the first port from 53000 free on both families; IPv4
    // alone where the host has no IPv6): true; false (logged) when no port
    // could be bound or a thread did not start.
    static bool start();
    // Stops both listeners; the port stays known. 1.
    static int32_t release();
    static bool isRunning();
    // Listening on IPv6 too: a device reached over IPv6 is served.
    static bool servesIPv6();

    // Stays installed for the life of the process.
    static void setCallBack(PassengerFlowHandler pfnHandler);
    // The port both families listen on (53000 before any), announced in
    // subscriptions.
    static uint32_t getPort();

protected:
    bool admit(const char *szPeer, const struct sockaddr_storage &stPeer) override;
    void onRequest(ReadRequest &stRead) override;

private:
    uint32_t m_udwFamily;
};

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
