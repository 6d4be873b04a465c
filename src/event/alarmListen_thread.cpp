#include "src/event/alarmListen_thread.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sdk_threadpool.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/event/httpProtocol.h"
#include "src/ovra/ovra_manager.h"

namespace ns_Velkit {

namespace {

const ServerTexts kTexts = {
    "AlarmListenThread. Create socket failed.",
    "Bind port in alarmListen fail, port invalid : %d",
    "AlarmListenThread bind to port %d",
    "AlarmListenThread. Listen port failed.",
    "TmsInterfaceServerThread create pipe failed.",
    "AlarmListenThread. Invalid param, pszStrAddr : %p",
};

std::atomic<AlarmListenHandler> s_pfnHandler{nullptr};
CReadingConnections s_reading;

std::mutex s_lockParam;
int32_t s_dwListenPort = 0;
std::string s_strListenIP;

std::mutex s_lockCallBack;
KvCallback s_pfnCallBack = nullptr;
void *s_pUserData = nullptr;

struct ConnectionTask {
    int sock;
    char szIP[INET_ADDRSTRLEN];
};

void readAlarm(int sock, const char *pszIP)
{
    sock_settimeout(sock, 5, 5);
    HttpRequestText stRequest;
    HttpReadResult enRead = readHttpRequest(sock, CAlarmListenThread::kRequestTimeoutMs,
                                            CAlarmListenThread::kMaxRequest, stRequest);
    if (enRead != HttpReadResult::Complete && enRead != HttpReadResult::Closed) {
        KLOG_WAR("Alarm listen message dropped, IP : %s, %s", pszIP,
                 enRead == HttpReadResult::TimedOut ? "not complete in time" : "over the size limit or invalid length");
        return;
    }
    AlarmListenHead stHead = {};
    if (COvraManager::getAlarmListenInfo(stRequest.strText.c_str(), &stHead) == 0) {
        KLOG_ERR("Get alarm listen info fail, response : %s", stRequest.strText.c_str());
        return;
    }
    AlarmListenHandler pfnHandler = s_pfnHandler.load();
    if (pfnHandler != nullptr) {
        AlarmListenInfo stInfo;
        CAlarmListenThread::buildListenInfo(pszIP, stHead, stInfo);
        pfnHandler(stInfo);
    }
}

void connectionTaskEntry(void *pArg)
{
    auto *pTask = static_cast<ConnectionTask *>(pArg);
    if (pTask == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    // Only devices logged in to may post; nothing else is read.
    void *lpUserID = nullptr;
    findUserIDByIP(pTask->szIP, 0, &lpUserID);
    if (lpUserID == nullptr) {
        KLOG_WAR("Alarm listen message refused, not a logged-in device, IP : %s", pTask->szIP);
    } else if (s_reading.add(pTask->sock)) {
        readAlarm(pTask->sock, pTask->szIP);
        s_reading.remove(pTask->sock);
    }
    // No reply: the connection is closed.
    sock_close(pTask->sock);
}

}  // namespace

CAlarmListenThread::CAlarmListenThread() : CTcpAcceptThread(kTexts) {}

CAlarmListenThread *CAlarmListenThread::create()
{
    if (getConnectionPool() == nullptr) {
        KLOG_ERR("AlarmListenThread. No thread pool, the SDK is not initialised");
        return nullptr;
    }
    int32_t dwPort = 0;
    std::string strIP;
    getListenParam(dwPort, strIP);
    uint32_t udwAddr = defaultBindAddress();
    bool bAddrOk = strIP.empty() || ::inet_pton(AF_INET, strIP.c_str(), &udwAddr) == 1;
    CAlarmListenThread *p = KV_NEW(CAlarmListenThread);
    if (p == nullptr) {
        KLOG_ERR("Not enough memory.");
        return nullptr;
    }
    // Exactly the port asked for: a port outside the range of ports or one
    // taken is a failure, never another port.
    uint32_t udwBound = 0;
    bool bPortOk = dwPort > 0 && dwPort <= 65535;
    if (!bAddrOk || !bPortOk ||
        p->bindPortAt(udwAddr, static_cast<uint32_t>(dwPort), static_cast<uint32_t>(dwPort) + 1, udwBound) != 0) {
        if (!bAddrOk || !bPortOk) {
            KLOG_ERR(kTexts.pszBindFail, static_cast<int>(dwPort));
        }
        KLOG_ERR("Bind port in AlarmListen fail, retcode : %d", static_cast<int>(kErrBindFailed));
        if (s_pSingleObj != nullptr) {
            s_pSingleObj->setLastError(kErrBindFailed);
        }
        KV_DELETE(p);
        return nullptr;
    }
    s_reading.open();
    if (p->StartLoop() != 0) {
        KLOG_ERR("AlarmListenThread not start");
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

void CAlarmListenThread::shutdown()
{
    CTcpAcceptThread::shutdown();
    s_reading.shutdownAll();
}

void CAlarmListenThread::setListenParam(int32_t dwPort, const char *pszIPAddr)
{
    std::lock_guard<std::mutex> lock(s_lockParam);
    s_dwListenPort = dwPort;
    s_strListenIP = pszIPAddr != nullptr ? std::string(pszIPAddr, strnlen(pszIPAddr, 15)) : std::string();
}

void CAlarmListenThread::getListenParam(int32_t &dwPort, std::string &strIPAddr)
{
    std::lock_guard<std::mutex> lock(s_lockParam);
    dwPort = s_dwListenPort;
    strIPAddr = s_strListenIP;
}

void CAlarmListenThread::setCallBack(AlarmListenHandler pfnHandler)
{
    s_pfnHandler = pfnHandler;
}

void CAlarmListenThread::buildListenInfo(const char *pszSenderIP, const AlarmListenHead &stHead,
                                         AlarmListenInfo &stInfo)
{
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.udwAlarmType = stHead.udwAlarmCode;
    stInfo.dwAlarmSrcType = stHead.dwAlarmSrcType;
    stInfo.ddwTimeStamp = stHead.ddwTimeStamp;
    stInfo.dwAlarmSrcID = stHead.dwAlarmSrcID;
    if (pszSenderIP != nullptr) {
        std::memcpy(stInfo.szSenderIP, pszSenderIP, strnlen(pszSenderIP, sizeof(stInfo.szSenderIP)));
    }
    if (stHead.dwAlarmSrcType == 8 || stHead.dwAlarmSrcType == 9) {
        stInfo.udwSrcID = static_cast<uint32_t>(stHead.dwAlarmSrcID);
    }
}

void CAlarmListenThread::onAccepted(int sock, const struct sockaddr_in &, const char *szPeer)
{
    ConnectionTask stTask = {sock, {}};
    std::strncpy(stTask.szIP, szPeer, sizeof(stTask.szIP) - 1);
    int32_t dwRet = sdk_threadpool_add(getConnectionPool(), &connectionTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0) {
        KLOG_WAR("sdk_threadpool_add Task failed, nRet=%d", dwRet);
        if (dwRet != SDK_THREADPOOL_THREAD_FAILURE) {
            sock_close(sock);  // queued with no worker signalled, the task closes it
        }
    }
}

// ---------------------------------------------------------------- report thread

CAlarmListenReportThread::~CAlarmListenReportThread()
{
    Stop();
    setCallBack(nullptr, nullptr);
}

void CAlarmListenReportThread::setCallBack(KvCallback pfnCallBack, void *pUserData)
{
    std::lock_guard<std::mutex> lock(s_lockCallBack);
    s_pfnCallBack = pfnCallBack;
    s_pUserData = pUserData;
}

CAlarmListenReportThread *CAlarmListenReportThread::create()
{
    return createStartedThread<CAlarmListenReportThread>("Alarm report Thread not start");
}

int32_t CAlarmListenReportThread::pushAlarmListenInfo(const AlarmListenInfo &stInfo)
{
    TrackedPtr<AlarmListenInfo> pRecord = newRecord<AlarmListenInfo>();
    if (!pRecord) {
        return static_cast<int32_t>(kErrNoMemory);
    }
    *pRecord = stInfo;
    m_queue.push(std::move(pRecord));
    wakeUp();
    return 0;
}

bool CAlarmListenReportThread::deliverOne()
{
    KvCallback pfnCallBack = nullptr;
    void *pUserData = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_lockCallBack);
        pfnCallBack = s_pfnCallBack;
        pUserData = s_pUserData;
    }
    if (pfnCallBack == nullptr) {
        return false;  // alarms wait for a callback
    }
    TrackedPtr<AlarmListenInfo> pRecord = m_queue.pop();
    if (!pRecord) {
        return false;
    }
    auto pfn = reinterpret_cast<KORVAL_ALARM_LISTEN_CALLBACK>(pfnCallBack);
    pfn(pRecord->szSenderIP, pRecord.get(), nullptr, 0, pUserData);
    return true;
}

void AlarmListenMessCallBack_PF(const AlarmListenInfo &stInfo)
{
    int32_t dwRet = AlarmListenReport::withInstance(
        [&](CAlarmListenReportThread &thread) { return thread.pushAlarmListenInfo(stInfo); },
        static_cast<int32_t>(kErrNoObject));
    if (dwRet != 0) {
        KLOG_WAR("Alarm listen info lost, retcode : %d, IP : %.16s", dwRet, stInfo.szSenderIP);
    }
}

}  // namespace ns_Velkit
