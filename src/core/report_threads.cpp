#include "src/core/report_threads.h"

#include <atomic>
#include <mutex>
#include <set>

namespace ns_Velkit {

namespace {

constexpr size_t kKinds = static_cast<size_t>(ReportThreadKind::Count);

struct KindState {
    ReportThreadHooks stHooks;
    bool bRunning = false;
    KvCallback pfnCallBack = nullptr;
    void *pUserData = nullptr;
};

std::mutex s_lockThreads;
KindState s_astKinds[kKinds];
int32_t s_dwListenPort = 0;
std::string s_strListenIP;
std::set<void *> s_setSubScribeDevices;
bool s_bAlarmListenStarted = false;
std::atomic<uint32_t> s_udwOvraAlarmServerPort{kOvraAlarmServerDefaultPort};

KindState &state(ReportThreadKind enKind)
{
    return s_astKinds[static_cast<size_t>(enKind)];
}

void stopLocked(KindState &st)
{
    if (st.bRunning && st.stHooks.pfnStop != nullptr) {
        st.stHooks.pfnStop();
    }
    st.bRunning = false;
    st.pfnCallBack = nullptr;
    st.pUserData = nullptr;
}

}  // namespace

void setReportThreadHooks(ReportThreadKind enKind, const ReportThreadHooks &stHooks)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    state(enKind).stHooks = stHooks;
}

bool ensureReportThread(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    KindState &st = state(enKind);
    if (!st.bRunning) {
        st.bRunning = st.stHooks.pfnStart == nullptr || st.stHooks.pfnStart();
    }
    return st.bRunning;
}

bool isReportThreadRunning(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return state(enKind).bRunning;
}

bool hasReportThreadStarter(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return state(enKind).stHooks.pfnStart != nullptr;
}

void releaseReportThread(ReportThreadKind enKind)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    stopLocked(state(enKind));
}

void releaseAllReportThreads()
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    for (KindState &st : s_astKinds) {
        stopLocked(st);
    }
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

void setReportThreadCallBack(ReportThreadKind enKind, KvCallback pfnCallBack, void *pUserData)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    state(enKind).pfnCallBack = pfnCallBack;
    state(enKind).pUserData = pUserData;
}

void getReportThreadCallBack(ReportThreadKind enKind, KvCallback &pfnCallBack, void *&pUserData)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    pfnCallBack = state(enKind).pfnCallBack;
    pUserData = state(enKind).pUserData;
}

void setAlarmListenParam(int32_t dwPort, const char *pszIPAddr)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    s_dwListenPort = dwPort;
    s_strListenIP = pszIPAddr == nullptr ? std::string() : std::string(pszIPAddr).substr(0, 15);
}

void getAlarmListenParam(int32_t &dwPort, std::string &strIPAddr)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    dwPort = s_dwListenPort;
    strIPAddr = s_strListenIP;
}

uint32_t getOvraAlarmServerPort()
{
    return s_udwOvraAlarmServerPort;
}

void setOvraAlarmServerPort(uint32_t udwPort)
{
    s_udwOvraAlarmServerPort = udwPort;
}

void addSubScribeDevice(void *lpUserID)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    s_setSubScribeDevices.insert(lpUserID);
}

void removeSubScribeDevice(void *lpUserID)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    s_setSubScribeDevices.erase(lpUserID);
}

bool hasSubScribeDevice(void *lpUserID)
{
    std::lock_guard<std::mutex> guard(s_lockThreads);
    return s_setSubScribeDevices.count(lpUserID) != 0;
}

}  // namespace ns_Velkit
