// The alarm listener: devices configured to post their alarms to a fixed
// address and port send HTTP POSTs whose body holds one "AlarmInfo" object.
// Each connection carries one request, read on the first thread pool; the
// alarm it names goes to the alarm-listen report thread, which calls the
// application's one listen callback.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "KorvalSDK.h"
#include "src/core/VudAdaice.h"
#include "src/net/TCPSocket.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// What the listener hands on for each alarm it read.
using AlarmListenHandler = void (*)(const AlarmListenInfo &stInfo);

class CAlarmListenThread : public CTcpAcceptThread {
public:
    static constexpr size_t kMaxRequest = 65536;
    static constexpr uint32_t kRequestTimeoutMs = 5000;
    static constexpr uint32_t kMaxConnections = 1024;

    CAlarmListenThread();
    ~CAlarmListenThread() override { CTcpAcceptThread::shutdown(); }
    // Bound to exactly the address and port of the listen settings before
    // the thread starts; null when the binding or the start fails.
    static CAlarmListenThread *create();
    void shutdown();

    // Where the next start listens: at most 15 characters of the address
    // (null or empty: every local address).
    static void setListenParam(int32_t dwPort, const char *pszIPAddr);
    static void getListenParam(int32_t &dwPort, std::string &strIPAddr);

    // Stays installed across releases; null uninstalls.
    static void setCallBack(AlarmListenHandler pfnHandler);

    // The record for an alarm read from a sender (the part of the push
    // itself, then the sender's address and the source ID of source types 8
    // and 9).
    static void buildListenInfo(const char *pszSenderIP, const AlarmListenHead &stHead, AlarmListenInfo &stInfo);

protected:
    bool admit(const char *szPeer, const struct sockaddr_storage &stPeer) override;
    void onRequest(ReadRequest &stRead) override;
};

using AlarmListenServer = CThreadSingleton<CAlarmListenThread>;

// Calls the one listen callback, one alarm at a time; alarms wait while none
// is set.
class CAlarmListenReportThread : public CReportThread {
public:
    ~CAlarmListenReportThread() override;
    static CAlarmListenReportThread *create();
    // Stops the thread and clears the callback: a start after it installs
    // its own, whatever an old thread still ending does.
    void shutdown();

    // The application's callback and user data; the thread's release
    // clears them.
    static void setCallBack(KvCallback pfnCallBack, void *pUserData);

    // 0; 105 when out of memory.
    int32_t pushAlarmListenInfo(const AlarmListenInfo &stInfo);
    uint32_t getListSize() { return m_queue.size(); }

protected:
    bool deliverOne() override;

private:
    CReportQueue<AlarmListenInfo> m_queue{"AlarmListenMessCallBack_PF"};
};

using AlarmListenReport = CThreadSingleton<CAlarmListenReportThread>;

// The listener's handler: queues the alarm on the report thread (lost, with
// a log record, while that does not run).
void AlarmListenMessCallBack_PF(const AlarmListenInfo &stInfo);

}  // namespace ns_Velkit
