// The threads that keep sessions alive: ten keep-alive threads sharing the
// logged-in devices round robin, the dynamic-password thread of cloud
// logins, and the watchdog of TMS sockets. The RTMP keep-alive lives in
// KeepAliveRTMP.h because the context embeds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/bp/velkit_def.h"
#include "common/bp/http_multi.h"
#include "common/bp/sdk_threadpool.h"
#include "src/core/StoppableThread.h"

namespace ns_Velkit {

class CVudAdaice;

// Exception types the keep-alive threads raise.
constexpr uint32_t kExceptionDeviceOffline = 0x8000;
constexpr uint32_t kExceptionNotValidPeriod = 0x8004;
constexpr uint32_t kExceptionNotValidTime = 0x8005;
// Device answers with a meaning of their own to the keep-alive.
constexpr uint32_t kKeepAliveNotValidPeriod = 11209;
constexpr uint32_t kKeepAliveNotValidTime = 11213;

constexpr uint32_t kDefaultKeepAliveWaitTime = 15;  // seconds
constexpr uint32_t kDefaultKeepAliveTryTimes = 3;

// One entry of a keep-alive cycle's working list.
class CKeepAliveDevice {
public:
    CKeepAliveDevice(const std::string &strKey, void *lpUserID) : m_strKeepAliveKey(strKey), m_lpUserID(lpUserID) {}

    // The device's keep-alive; strStatus receives what the device reports.
    uint32_t keepAlive(std::string &strStatus);
    uint32_t renewDevice();
    // The failure line of a keep-alive answer (nothing for 0).
    void logAnswer(uint32_t udwRet) const;

    std::string m_strKeepAliveKey;  // only for log lines
    void *m_lpUserID;
};

// Keeps its devices alive on one thread: every interval it starts the
// keep-alive of each of them at once, as transfers on one curl multi handle,
// so that a device that does not answer costs its own exchange and nothing
// else. The thread starts with the first device it is given.
class CKeepAliveThread : public CStoppableThread {
public:
    CKeepAliveThread();
    ~CKeepAliveThread() override;

    int32_t addDevice(CVudAdaice *pDevice);     // 0, or -1 when held already
    int32_t deleteDevice(CVudAdaice *pDevice);  // 0, or -1 when not held
    int32_t findDevice(CVudAdaice *pDevice);    // 0 when held, else -1
    void setParam(uint32_t udwWaitTime, uint32_t udwTryTimes);
    // Thread udwIndex of udwCount starts its cycles that share of the
    // interval later than the first, so that the threads spread their
    // exchanges over the interval.
    void setPhase(uint32_t udwIndex, uint32_t udwCount);
    size_t getDeviceCount();
    // Ends the renewals of every thread; after the threads have stopped.
    static void stopRenewals();
    // Whether a renewal of the device is queued or running. Once the device
    // is no longer kept, none is queued for it again.
    static bool renewing(void *lpUserID);

protected:
    int32_t Run() override;
    void WakeLoop() override;

private:
    // The first time after ullAfter (ms) on the thread's share of the
    // interval.
    uint64_t slotAfter(uint64_t ullAfter, uint64_t ullInterval) const;
    void runCycle();
    // Starts one device's keep-alive; its verdict comes once it has ended.
    void startKeepAlive(const CKeepAliveDevice &entry);
    // The device's answer: the renewal queued on success (unless one is
    // under way), the counters and the verdict under the lock.
    void judgeDevice(const CKeepAliveDevice &entry, uint32_t udwAnswer, const std::string &strStatus);
    // Applies one keep-alive answer to the device's counters; true when the
    // device is to be dropped.
    bool judgeAnswer(CVudAdaice &device, void *lpUserID, uint32_t udwAnswer, const std::string &strStatus);
    // Asks the devices whose turn came while they were in an exchange.
    void startMissed();
    void queueRenewal(void *lpUserID);
    static void renewTask(void *pArg);
    // Gives back the references of exchanges that have ended.
    void releaseFinished();
    // Ends what is still running (at a stop): no verdicts.
    void dropExchanges();

    std::map<void *, CVudAdaice *> m_mapKeepDevice;
    std::list<CKeepAliveDevice> m_lstKeepAliveDevice;
    RWLock m_lockKeepDevice;
    std::atomic<uint32_t> m_udwWaitTime{kDefaultKeepAliveWaitTime};
    std::atomic<uint32_t> m_udwTryTimes{kDefaultKeepAliveTryTimes};
    std::atomic<uint32_t> m_udwPhaseIndex{0};
    std::atomic<uint32_t> m_udwPhaseCount{1};

    // The loop's own, touched by its thread only: the transfers, and the
    // devices in an exchange with the reference each holds (a device has
    // one exchange at a time, so its verdicts keep their order).
    CHttpMulti *m_pMulti = nullptr;
    std::map<void *, CVudAdaice *> m_mapInFlight;
    std::vector<CVudAdaice *> m_vecReleaseLater;
    uint64_t m_ullCycle = 0;
    std::vector<CKeepAliveDevice> m_vecMissed;
    std::mutex m_multiMutex;  // guards m_pMulti for WakeLoop
};

// Keeps the dynamic passwords of cloud-logged-in devices current.
class CDynamicPwThread : public CStoppableThread {
public:
    CDynamicPwThread() = default;  // one per process: use GetInstance
    // The object; its thread starts with startWork, at the first cloud
    // login (every device with a dynamic password comes through one).
    static CDynamicPwThread *GetInstance();
    static void startWork();
    static int32_t ReleaseInstance();  // 1
    ~CDynamicPwThread() override;

    // Advances the context's cloud server time by the run time that passed
    // since it was last stored or advanced. 0, or -1 when there is no time.
    int32_t updateCloudSrvTime();

    static constexpr uint32_t kCycleMs = 15000;
    static constexpr uint64_t kSyncEveryMs = 1800000;  // re-read the cloud time about every 30 min

protected:
    int32_t Run() override;

private:
    void refreshDynamicPasswd();
    void updateMediaPasswd();
    void syncCloudTime();
    void getElapsedTime();

    uint64_t m_ullElapsedTime = 0;
};

// One TMS connection the watchdog looks after.
struct TmsSocketRecord {
    std::string strIP;
    uint32_t udwSocket = 0;
    uint64_t ullLastActive = 0;  // seconds since the epoch; 0: never stamped
};

// Closes TMS connections that have been silent for too long.
class CTMSSocketKeepAliveThread : public CStoppableThread {
public:
    CTMSSocketKeepAliveThread();  // one per process: use GetInstance
    // The object. Its sweeps have work only once sockets are registered,
    // which nothing does yet: its thread is not started.
    static CTMSSocketKeepAliveThread *GetInstance();
    static int32_t ReleaseInstance();  // 1
    ~CTMSSocketKeepAliveThread() override;

    // Forgets the socket of the record; 0, or -1 when it is not held.
    int32_t deleteSocket(const TmsSocketRecord &stRecord);

protected:
    int32_t Run() override;

private:
    void sweep(uint64_t ullNow);

    std::map<uint32_t, TmsSocketRecord *> m_mapTmsSocket;
    JMutex m_oSocketMutex;
    uint32_t m_udwTimeOut = 30;
};

// Seconds of a clock that never goes back.
uint64_t keepAliveNowSec();

}  // namespace ns_Velkit
