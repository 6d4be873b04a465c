#include "src/event/passengerFlow_thread.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/sdk_threadpool.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/net/httpProtocol.h"
#include "src/event/smart_dispatch.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

// Position of the passenger-flow queue in the report cache limits.
constexpr uint32_t kCacheLimitPosition = 5;

const ServerTexts kTexts[2] = {
    {
        "PassengerFlowServerThread. Create socket failed.",
        "PassengerFlowServerThread. Bind port failed.",
        "PassengerFlowServerThread bind to port %d",
        "PassengerFlowServerThread. Listen port failed.",
        "CEventServerThread create pipe failed.",
        "PassengerFlowServerThread. Invalid param, pszStrAddr : %p",
    },
    {
        "PassengerFlowServerThread_IPV6. Create socket failed.",
        "PassengerFlowServerThread_IPV6. Bind port failed.",
        "PassengerFlowServerThread_IPV6 bind to port %d",
        "PassengerFlowServerThread_IPV6. Listen port failed.",
        "CEventServerThread create pipe failed.",
        "PassengerFlowServerThread_IPV6. Invalid param, pszStrAddr : %p",
    },
};

std::atomic<PassengerFlowHandler> s_pfnHandler{nullptr};
const RequestReading kReading = {
    {CPassengerFlowServerThread::kMaxReport, true},
    CPassengerFlowServerThread::kRecvTimeoutSec * 1000,
    CPassengerFlowServerThread::kMaxConnections,
};

// A report read whole, for a pool worker.
struct ReportTask {
    std::string *pText;  // tracked; the task deletes it
    char szIP[64];
};

void reportTaskEntry(void *pArg)
{
    auto *pTask = static_cast<ReportTask *>(pArg);
    if (pTask == nullptr || pTask->pText == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    // Freed however the task ends (a pool task may end for want of memory).
    TrackedPtr<std::string> pText(pTask->pText);
    if (PassengerFlowHandler pfnHandler = s_pfnHandler.load()) {
        pfnHandler(pTask->szIP, pText->c_str());
    }
}

CTcpAcceptThread *makeListener(uint32_t udwFamily)
{
    return KV_NEW(CPassengerFlowServerThread, udwFamily);
}

// The listeners of the port devices are told, on IPv4 and IPv6.
CDualFamilyListener s_listener(&makeListener, CPassengerFlowServerThread::kFirstPort,
                               CPassengerFlowServerThread::kEndPort, CPassengerFlowServerThread::kFirstPort,
                               {"PassengerFlowServerThread. No thread pool, the SDK is not initialised",
                                "PassengerFlowServerThread. No IPv6 on this host, devices reached over IPv6 cannot "
                                "be subscribed",
                                "Bind port in CPassengerFlowServerThread fail, retcode : %d",
                                "CPassengerFlowServerThread not start"});

struct DeviceRelease {
    void operator()(CVudAdaice *p) const
    {
        if (s_pSingleObj != nullptr) {
            s_pSingleObj->releaseRef(p);
        }
    }
};

}  // namespace

CPassengerFlowServerThread::CPassengerFlowServerThread(uint32_t udwFamily)
    : CTcpAcceptThread(kTexts[udwFamily == kIPv6 ? kIPv6 : kIPv4], kReading), m_udwFamily(udwFamily)
{
}

bool CPassengerFlowServerThread::start()
{
    return s_listener.start(false);
}

int32_t CPassengerFlowServerThread::release()
{
    s_listener.release();
    return 1;
}

bool CPassengerFlowServerThread::isRunning()
{
    return s_listener.isRunning();
}

bool CPassengerFlowServerThread::servesIPv6()
{
    return s_listener.servesIPv6();
}

void CPassengerFlowServerThread::setCallBack(PassengerFlowHandler pfnHandler)
{
    s_pfnHandler = pfnHandler;
}

uint32_t CPassengerFlowServerThread::getPort()
{
    return s_listener.port();
}

bool CPassengerFlowServerThread::admit(const char *szPeer, const struct sockaddr_storage &)
{
    // Any host may connect: its connections are noted once a second.
    KLOG_ONCE_A_SECOND(LOG_LEVEL_INF, szPeer,
                       m_udwFamily == kIPv6 ? "Peer IPV6 address : %s" : "Peer IPV4 address : %s", szPeer);
    return true;
}

void CPassengerFlowServerThread::onRequest(ReadRequest &stRead)
{
    // Nothing is answered: the sender may go on at once.
    sock_close(stRead.sock);
    HttpRequestText &stReport = *stRead.pRequest;
    if (stRead.enEnd != RequestEnd::Complete) {
        // Nothing of a stranger's is noted; a device's once a second.
        if (isLoggedInAt(stRead.pszPeer)) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, stRead.pszPeer,
                               "Passenger flow report refused, IP : %s, Content-Length : %zu", stRead.pszPeer,
                               stReport.udwLength);
        }
        return;
    }
    if (stReport.strText.empty()) {
        return;
    }
    ReportTask stTask = {KV_NEW(std::string, std::move(stReport.strText)), {}};
    if (stTask.pText == nullptr) {
        return;
    }
    std::strncpy(stTask.szIP, stRead.pszPeer, sizeof(stTask.szIP) - 1);
    int32_t dwRet = handOff(getConnectionPool(), &reportTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0) {
        KLOG_WAR("sdk_threadpool_add Task failed, nRet=%d", dwRet);
        KV_DELETE(stTask.pText);
    }
}

// ---------------------------------------------------------------- report thread

void PassengerFlowReportRecord::deliver(PassengerFlowReportRecord &stRecord)
{
    auto pfn = reinterpret_cast<KORVAL_PassengerFlowStatisticCallBack_PF>(stRecord.pfnCallBack);
    pfn(stRecord.lpUserID, &stRecord.stInfo, stRecord.lpUserData);
}

CPassengerFlowReportThread::CPassengerFlowReportThread()
    : CQueuedReportThread<PassengerFlowReportRecord>("PassengerFlowMessCallBack_PF", ReportPacing{1, true, 50})
{
}

CPassengerFlowReportThread *CPassengerFlowReportThread::create()
{
    return createStartedThread<CPassengerFlowReportThread>("PassengerFlowReportThread not start");
}

int32_t CPassengerFlowReportThread::pushPassengerFlowInfo(void *lpUserID, KvCallback pfnCallBack,
                                                          const PassengerFlowInfo &stInfo, void *lpUserData)
{
    if (lpUserID == nullptr || pfnCallBack == nullptr) {
        return -1;
    }
    beginReportRecord();
    TrackedPtr<PassengerFlowReportRecord> pRecord = newRecord<PassengerFlowReportRecord>();
    if (!pRecord) {
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    pRecord->lpUserID = lpUserID;
    pRecord->lpUserData = lpUserData;
    pRecord->pfnCallBack = pfnCallBack;
    pRecord->stInfo = stInfo;
    return push(std::move(pRecord));
}

void PassengerFlowMessCallBack_PF(const char *pszIP, const char *pszBuf)
{
    if (pszBuf == nullptr || pszIP == nullptr) {
        KLOG_ERR("Report passenger flow info. Msg invalid, pszBuf : %p", static_cast<const void *>(pszBuf));
        return;
    }
    std::unique_ptr<CVudAdaice, DeviceRelease> device(findDeviceByIP(pszIP, 0));
    if (!device) {
        return;
    }
    // The queue's limit once the sender is known: a stranger's report is
    // dropped above whatever the queue holds.
    if (overCacheLimit<PassengerFlowReport>(kCacheLimitPosition,
                                            "lost PassengerFlowMessCallBack_PF data, num:%d, dwReportListNum:%d")) {
        return;
    }
    PassengerFlowInfo stInfo = {};
    if (COvraManager::parsePassengerFlowData(pszBuf, &stInfo) != 0) {
        MessageSummary summary = summaryOf(pszBuf, pszIP);
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, pszIP, "Parse passenger flow data error, msg length : %zu, peer : %s",
                           summary.udwLength, summary.pszPeer);
        return;
    }
    KvCallback pfnCallBack = device->getPassengerFlowStatisticCallBack();
    if (pfnCallBack == nullptr) {
        KLOG_DBG("Report passenger flow info. PassengerFlowStatisticCallback is NULL");
        return;
    }
    void *lpUserID = device.get();
    int32_t dwRet = PassengerFlowReport::withInstance(
        [&](CPassengerFlowReportThread &thread) {
            return thread.pushPassengerFlowInfo(lpUserID, pfnCallBack, stInfo,
                                                device->getPassengerFlowStatisticUserData());
        },
        static_cast<int32_t>(KORVAL_E_NULL_OBJECT));
    if (dwRet != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszIP, "Passenger flow info lost, retcode : %d, userID : %p", dwRet,
                           lpUserID);
        return;
    }
    KLOG_DBG("Report passenger flow info, userID : %p, chl : %d", lpUserID, static_cast<int>(stInfo.udwChannelID));
}

}  // namespace ns_Velkit
