/*
 * Carries alarms posted over TCP across three stages on different threads: the accept side admits
 * a sender and reads its request, a pool worker parses the text into an AlarmListenInfo, and a
 * report thread passes that to the application. Ownership moves with the data, first as a tracked
 * string, then as a queued record. The listen settings, handler and callback are file-level state
 * that outlives the thread objects. setListenParam has to run before create, which reads the
 * settings once.
 */
#include "src/event/alarmListen_thread.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstring>
#include <string>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sdk_threadpool.h"
#include "src/core/report_threads.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/net/httpProtocol.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/request/ovra_manager.h"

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

const RequestReading kReading = {
    {CAlarmListenThread::kMaxRequest, false},
    CAlarmListenThread::kRequestTimeoutMs,
    CAlarmListenThread::kMaxConnections,
};

// Atomic because pool workers load it while setCallBack may be storing. A worker loads it once, so
// its null check and its call see the same pointer.
std::atomic<AlarmListenHandler> s_pfnHandler{nullptr};

std::mutex s_lockParam;
int32_t s_dwListenPort = 0;
std::string s_strListenIP;

std::mutex s_lockCallBack;
KvCallback s_pfnCallBack = nullptr;
void *s_pUserData = nullptr;

// A request read whole, for a pool worker.
struct AlarmTask {
    std::string *pText;  // tracked; the task deletes it
    char szIP[INET_ADDRSTRLEN];
};

void alarmTaskEntry(void *pArg)
{
    auto *pTask = static_cast<AlarmTask *>(pArg);
    if (pTask == nullptr || pTask->pText == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    // Freed however the task ends (a pool task may end for want of memory).
    TrackedPtr<std::string> pText(pTask->pText);
    std::string &strText = *pText;
    PushBody::trimLists(strText);
    AlarmListenHead stHead = {};
    // 0 is the failure value here, the reverse of startServing and handOff. A parsed alarm with no
    // handler installed is dropped without a log line.
    if (COvraManager::getAlarmListenInfo(strText.c_str(), &stHead) == 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, pTask->szIP, "Get alarm listen info fail, response : %s", strText.c_str());
    } else if (AlarmListenHandler pfnHandler = s_pfnHandler.load()) {
        AlarmListenInfo stInfo;
        CAlarmListenThread::buildListenInfo(pTask->szIP, stHead, stInfo);
        pfnHandler(stInfo);
    }
}

}  // namespace

CAlarmListenThread::CAlarmListenThread() : CTcpAcceptThread(kTexts, kReading) {}

CAlarmListenThread *CAlarmListenThread::create()
{
    if (getConnectionPool() == nullptr) {
        KLOG_ERR("AlarmListenThread. No thread pool, the SDK is not initialised");
        return nullptr;
    }
    int32_t dwPort = 0;
    std::string strIP;
    getListenParam(dwPort, strIP);
    // inet_pton overwrites this default only for a valid dotted IPv4 address. An empty setting
    // keeps it, and other text, such as a host name, makes the start fail.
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
    // Tested while still signed, as -1 cast to uint32_t would become 4294967295. The range handed
    // over ends one past the port: 8080 gives 8080 to 8081, so only 8080 is tried.
    bool bPortOk = dwPort > 0 && dwPort <= 65535;
    const int32_t dwBind =
        !bAddrOk || !bPortOk
            ? -1
            : p->bindPortAt(udwAddr, static_cast<uint32_t>(dwPort), static_cast<uint32_t>(dwPort) + 1, udwBound);
    if (dwBind != 0) {
        if (!bAddrOk || !bPortOk) {
            KLOG_ERR(kTexts.pszBindFail, static_cast<int>(dwPort));
        }
        // Out of descriptors or memory the address and port are not at
        // fault: the start fails as any server's start does.
        if (dwBind != kBindNoResource) {
            KLOG_ERR("Bind port in AlarmListen fail, retcode : %d", static_cast<int>(kErrBindFailed));
            noteStartFailure(kErrBindFailed);
        }
        KV_DELETE(p);
        return nullptr;
    }
    if (p->startServing() != 0) {
        KLOG_ERR("AlarmListenThread not start");
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

void CAlarmListenThread::shutdown()
{
    CTcpAcceptThread::shutdown();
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
    // Zeroing first terminates any sender address shorter than its field, since the memcpy below
    // adds no terminator.
    std::memset(&stInfo, 0, sizeof(stInfo));
    stInfo.udwAlarmType = stHead.udwAlarmCode;
    stInfo.dwAlarmSrcType = stHead.dwAlarmSrcType;
    stInfo.ddwTimeStamp = stHead.ddwTimeStamp;
    stInfo.dwAlarmSrcID = stHead.dwAlarmSrcID;
    if (pszSenderIP != nullptr) {
        std::memcpy(stInfo.szSenderIP, pszSenderIP, strnlen(pszSenderIP, sizeof(stInfo.szSenderIP)));
    }
    // Source type 8 with ID 7 sets both dwAlarmSrcID and udwSrcID to 7; type 3 with ID 7 leaves
    // udwSrcID at 0.
    if (stHead.dwAlarmSrcType == 8 || stHead.dwAlarmSrcType == 9) {
        stInfo.udwSrcID = static_cast<uint32_t>(stHead.dwAlarmSrcID);
    }
}

bool CAlarmListenThread::admit(const char *szPeer, const struct sockaddr_storage &stPeer)
{
    // Devices logged in to and the senders the SDK configuration lists may
    // post; nothing else is read.
    if (isLoggedInAt(szPeer)) {
        return true;
    }
    if (stPeer.ss_family == AF_INET && s_pSingleObj != nullptr &&
        s_pSingleObj->isAlarmListenSender(
            ntohl(reinterpret_cast<const struct sockaddr_in *>(&stPeer)->sin_addr.s_addr))) {
        return true;
    }
    KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, szPeer,
                       "Alarm listen message refused, not a logged-in device or a listed sender, IP : %s", szPeer);
    return false;
}

void CAlarmListenThread::onRequest(ReadRequest &stRead)
{
    // Nothing is answered: the sender may go on at once.
    sock_close(stRead.sock);
    if (stRead.enEnd != RequestEnd::Complete) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, stRead.pszPeer, "Alarm listen message dropped, IP : %s, %s", stRead.pszPeer,
                           stRead.enEnd == RequestEnd::Incomplete ? "not complete in time"
                                                                  : "over the size limit or invalid length");
        return;
    }
    // The text is moved, which spares copying up to 64 KiB. The empty braces zero szIP, and the
    // strncpy below relies on that for its terminator, as it fills at most 15 of the 16 bytes.
    AlarmTask stTask = {KV_NEW(std::string, std::move(stRead.pRequest->strText)), {}};
    if (stTask.pText == nullptr) {
        return;
    }
    std::strncpy(stTask.szIP, stRead.pszPeer, sizeof(stTask.szIP) - 1);
    // On 0 the string belongs to alarmTaskEntry, which may already have freed it, so it must not
    // be touched here. On failure it is still owned here and deleted below.
    int32_t dwRet = handOff(getConnectionPool(), &alarmTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0) {
        KLOG_WAR("sdk_threadpool_add Task failed, nRet=%d", dwRet);
        KV_DELETE(stTask.pText);
    }
}

// ---------------------------------------------------------------- report thread

CAlarmListenReportThread::~CAlarmListenReportThread()
{
    // Stopped here rather than left to a base destructor, because by then m_queue is destroyed and
    // deliverOne no longer resolves to this class.
    Stop();
}

void CAlarmListenReportThread::shutdown()
{
    Stop();
    setCallBack(nullptr, nullptr);
}

void CAlarmListenReportThread::setCallBack(KvCallback pfnCallBack, void *pUserData)
{
    // Both values change under one lock, so no delivery pairs a new callback with old user data. A
    // call already under way finishes with the pair it copied.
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
    beginReportRecord();
    TrackedPtr<AlarmListenInfo> pRecord = newRecord<AlarmListenInfo>();
    if (!pRecord) {
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    *pRecord = stInfo;
    // A queue that takes no more: as memory that runs out.
    if (m_queue.push(pRecord) == Queued::No) {
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    wakeUp();
    return 0;
}

bool CAlarmListenReportThread::deliverOne()
{
    KvCallback pfnCallBack = nullptr;
    void *pUserData = nullptr;
    {
        // The pair is copied and the lock released before the call, so a callback may itself use
        // setCallBack without deadlocking.
        std::lock_guard<std::mutex> lock(s_lockCallBack);
        pfnCallBack = s_pfnCallBack;
        pUserData = s_pUserData;
    }
    if (pfnCallBack == nullptr) {
        return false;  // alarms wait for a callback
    }
    // Popping before the callback check would lose the alarm when none is set.
    TrackedPtr<AlarmListenInfo> pRecord = m_queue.pop();
    if (!pRecord) {
        return false;
    }
    auto pfn = reinterpret_cast<KORVAL_ALARM_LISTEN_CALLBACK>(pfnCallBack);
    // The record is freed when pRecord goes out of scope, so the application must copy what it
    // keeps past the call.
    pfn(pRecord->szSenderIP, pRecord.get(), nullptr, 0, pUserData);
    return true;
}

void AlarmListenMessCallBack_PF(const AlarmListenInfo &stInfo)
{
    int32_t dwRet = AlarmListenReport::withInstance(
        [&](CAlarmListenReportThread &thread) { return thread.pushAlarmListenInfo(stInfo); },
        static_cast<int32_t>(KORVAL_E_NULL_OBJECT));
    if (dwRet != 0) {
        // The precision stops the print at 16 characters, in case the address fills szSenderIP
        // without a terminator.
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Alarm listen info lost, retcode : %d, IP : %.16s", dwRet,
                           stInfo.szSenderIP);
    }
}

}  // namespace ns_Velkit
