#include "src/core/report_threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "src/core/StoppableThread.h"

namespace ns_Velkit {

namespace {

constexpr size_t kKinds = static_cast<size_t>(ReportThreadKind::Count);

struct KindState {
    ReportThreadHooks stHooks;
    bool bRunning = false;
    // A stop is under way (with no lock held): the kind counts as running
    // until it has ended, and a second stop waits for the first.
    bool bStopping = false;
};

std::mutex s_lockThreads;
std::condition_variable s_stopEnded;
KindState s_astKinds[kKinds];
std::set<void *> s_setSubScribeDevices;
bool s_bAlarmListenStarted = false;
// What the start under way on this thread failed with, as its starter noted.
thread_local uint32_t t_udwStartFailure = 0;

KindState &state(ReportThreadKind enKind)
{
    return s_astKinds[static_cast<size_t>(enKind)];
}

template <int32_t (*pfnRelease)()>
void stopBy()
{
    (void)pfnRelease();
}

// The kinds whose threads are built start and end their own; the others
// have no starter.
ReportThreadHooks builtInHooks(ReportThreadKind enKind)
{
    ReportThreadHooks stHooks;
    switch (enKind) {
    case ReportThreadKind::OvraAlarmServer:
        stHooks = {&startOvraAlarmServer, &stopBy<&releaseOvraAlarmServer>};
        break;
    case ReportThreadKind::OvraAlarmReport:
        stHooks = {&startOvraAlarmReport, &stopBy<&releaseOvraAlarmReport>};
        break;
    case ReportThreadKind::OvraAlarmReportNew:
        stHooks = {&startOvraAlarmReportNew, &stopBy<&releaseOvraAlarmReportNew>};
        break;
    case ReportThreadKind::ResChangeReport:
        stHooks = {&startResChangeReport, &stopBy<&releaseResChangeReport>};
        break;
    case ReportThreadKind::ExceptionReport:
        stHooks = {&startExceptionReport, &stopBy<&releaseExceptionReport>};
        break;
    case ReportThreadKind::AlarmReport:
        stHooks = {&startAlarmReport, &stopBy<&releaseAlarmReport>};
        break;
    case ReportThreadKind::EventServer:
        stHooks = {&startEventServer, &stopBy<&releaseEventServer>};
        break;
    case ReportThreadKind::ReSubscribe:
        stHooks = {&startReSubscribe, &stopBy<&releaseReSubscribe>};
        break;
#define KV_SMART_EVENT_HOOKS(name)                       \
    case ReportThreadKind::name:                          \
        stHooks = {&start##name, &stopBy<&release##name>}; \
        break;
        KV_SMART_EVENT_THREADS(KV_SMART_EVENT_HOOKS)
#undef KV_SMART_EVENT_HOOKS
    case ReportThreadKind::AlarmListenServer:
        stHooks = {&startAlarmListenServer, &stopBy<&releaseAlarmListenServer>};
        break;
    case ReportThreadKind::AlarmListenReport:
        stHooks = {&startAlarmListenReport, &stopBy<&releaseAlarmListenReport>};
        break;
    case ReportThreadKind::PassengerFlowServer:
        stHooks = {&startPassengerFlowServer, &stopBy<&releasePassengerFlowServer>};
        break;
    case ReportThreadKind::PassengerFlowReport:
        stHooks = {&startPassengerFlowReport, &stopBy<&releasePassengerFlowReport>};
        break;
    case ReportThreadKind::TmsServer:
        stHooks = {&startTmsServer, &stopBy<&releaseTmsServer>};
        break;
    case ReportThreadKind::TmsReport:
        stHooks = {&startTmsReport, &stopBy<&releaseTmsReport>};
        break;
    default:
        break;
    }
    return stHooks;
}

const ReportThreadHooks &hooksOf(KindState &st, ReportThreadKind enKind)
{
    if (st.stHooks.pfnStart == nullptr && st.stHooks.pfnStop == nullptr) {
        st.stHooks = builtInHooks(enKind);
    }
    return st.stHooks;
}

// Stops the kind when it runs. The stop may wait for the kind's thread to
// return from a callback, which may call exports that start or stop kinds:
// it runs without the lock.
void stopKind(ReportThreadKind enKind)
{
    std::unique_lock<std::mutex> lock(s_lockThreads);
    KindState &st = state(enKind);
    // A stop under way of the kind is waited for as one's own would be,
    // except by a thread that a stop is waiting for (one asked to end): it
    // would wait for itself. Such a thread may come here before its stop
    // is asked; the wait looks again now and then.
    while (st.bStopping && !CStoppableThread::CallerAskedToStop()) {
        s_stopEnded.wait_for(lock, std::chrono::milliseconds(10));
    }
    if (!st.bRunning || st.bStopping) {
        return;
    }
    st.bStopping = true;
    void (*pfnStop)() = hooksOf(st, enKind).pfnStop;
    lock.unlock();
    if (pfnStop != nullptr) {
        pfnStop();
    }
    lock.lock();
    st.bRunning = false;
    st.bStopping = false;
    s_stopEnded.notify_all();
}

}  // namespace

void setReportThreadHooks(ReportThreadKind enKind, const ReportThreadHooks &stHooks)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    bool bEmpty = stHooks.pfnStart == nullptr && stHooks.pfnStop == nullptr;
    state(enKind).stHooks = bEmpty ? builtInHooks(enKind) : stHooks;
}

bool ensureReportThread(ReportThreadKind enKind)
{
    return startReportThread(enKind) == 0;
}

uint32_t startReportThread(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    KindState &st = state(enKind);
    if (st.bRunning) {
        return 0;
    }
    const ReportThreadHooks &stHooks = hooksOf(st, enKind);
    t_udwStartFailure = 0;
    st.bRunning = stHooks.pfnStart == nullptr || stHooks.pfnStart();
    if (st.bRunning) {
        return 0;
    }
    return t_udwStartFailure != 0 ? t_udwStartFailure : KORVAL_E_INIT_FAILED;
}

void noteStartFailure(uint32_t udwCode)
{
    t_udwStartFailure = udwCode;
}

bool isReportThreadRunning(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return state(enKind).bRunning;
}

bool hasReportThreadStarter(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return hooksOf(state(enKind), enKind).pfnStart != nullptr;
}

void releaseReportThread(ReportThreadKind enKind)
{
    stopKind(enKind);
}

void releaseAllReportThreads()
{
    for (size_t i = 0; i < kKinds; ++i) {
        stopKind(static_cast<ReportThreadKind>(i));
    }
    std::lock_guard<std::mutex> guard(s_lockThreads);
    s_setSubScribeDevices.clear();
    s_bAlarmListenStarted = false;
}

void markAlarmListenStarted()
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    s_bAlarmListenStarted = true;
}

bool wasAlarmListenStarted()
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return s_bAlarmListenStarted;
}

void addSubScribeDevice(void *lpUserID)
{
    {
        std::lock_guard<std::mutex> guard(s_lockThreads);
        s_setSubScribeDevices.insert(lpUserID);
    }
    reSubscribeFollow(lpUserID);
}

void removeSubScribeDevice(void *lpUserID)
{
    {
        std::lock_guard<std::mutex> guard(s_lockThreads);
        s_setSubScribeDevices.erase(lpUserID);
    }
    reSubscribeForget(lpUserID);
}

bool hasSubScribeDevice(void *lpUserID)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return s_setSubScribeDevices.count(lpUserID) != 0;
}

}  // namespace ns_Velkit
