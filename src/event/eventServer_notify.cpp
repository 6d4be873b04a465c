#include "src/event/eventServer_notify.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sdk_threadpool.h"
#include "onvif/soapH.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/event/alarmThread_OVRA.h"
#include "src/event/eventServer_thread.h"
#include "src/net/httpProtocol.h"
#include "src/event/reSubscribe_thread.h"
#include "src/event/smart_dispatch.h"
#include "src/onvif/OnvifBase.h"
#include "src/onvif/events_Onvif.h"
#include "src/onvif/xmlParse.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/soap_func.h"

namespace ns_Velkit {

namespace {

const ServerTexts kTexts[2] = {
    {
        "CEventServerThread. Create socket failed.",
        "Bind port in eventServer fail, port invalid : 52999",
        "CEventServerThread bind to port %d",
        "CEventServerThread. Listen port failed.",
        "CEventServerThread create pipe failed.",
        "CEventServerThread. Invalid param, pszStrAddr : %p",
    },
    {
        "CEventServerThread_IPV6. Create socket failed.",
        "CEventServerThread_IPV6. Bind port failed.",
        "CEventServerThread_IPV6 bind to port %d",
        "CEventServerThread_IPV6. Listen port failed.",
        "CEventServerThread create pipe failed.",
        "CEventServerThread_IPV6. Invalid param, pszStrAddr : %p",
    },
};

std::atomic<uint32_t> s_udwSecondPort{0};
std::atomic<OnvifNotifyHandler> s_pfnHandler{nullptr};

const RequestReading kReading = {
    {CEventServerThread::kMaxRequest, false},
    CEventServerThread::kRequestTimeoutMs,
    CEventServerThread::kMaxConnections,
};

// A request read whole, for a pool worker.
struct NotifyTask {
    std::string *pText;  // tracked; the task deletes it
    char szIP[INET6_ADDRSTRLEN];
};

void notifyTaskEntry(void *pArg)
{
    auto *pTask = static_cast<NotifyTask *>(pArg);
    if (pTask == nullptr || pTask->pText == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    // Freed however the task ends (a pool task may end for want of memory).
    TrackedPtr<std::string> pText(pTask->pText);
    (void)CEventServerThread::handleRequest(pTask->szIP, pText->data(), pText->size());
}

CTcpAcceptThread *makeListener(uint32_t udwFamily)
{
    return KV_NEW(CEventServerThread, udwFamily);
}

// The listeners of the port devices are told, on IPv4 and IPv6.
CDualFamilyListener s_listener(&makeListener, CEventServerThread::kFirstPort, CEventServerThread::kEndPort, 0,
                               {"CEventServerThread. No thread pool, the SDK is not initialised",
                                "CEventServerThread. No IPv6 on this host, devices reached over IPv6 cannot be "
                                "subscribed",
                                "Bind port in eventServer fail, retcode : %d", "EventServerThread not start"});

// ---- the dispatcher

// Notifications dropped for their sender: logged once a second per sender
// with the count since, afresh once the server is released.
CLogLimit s_dropLog(std::chrono::seconds(1));

// The device a message is for, with a reference taken: a device logged in
// at the sender's address, the one whose subscription the message's
// reference names, or, without a reference, the first one there. A
// reference alone is no proof of the sender (it is an address on the
// device, often of a fixed form): null for a message from any other host.
CVudAdaice *deviceOfMessage(const char *pszSender, const char *pszReference)
{
    if (pszReference == nullptr || pszReference[0] == '\0') {
        return findDeviceByIP(pszSender, 0);
    }
    return findDeviceByIP(pszSender, 0, [pszReference](CVudAdaice &device) {
        std::string strSession;
        device.getSessionString(strSession);
        return strSession == pszReference;
    });
}

TrackedPtr<AlarmInfoV30> toV30(const OnvifAlarmInfo &st)
{
    TrackedPtr<AlarmInfoV30> p = newRecord<AlarmInfoV30>();
    if (!p) {
        return p;
    }
    p->udwAlarmType = st.udwAlarmType;
    p->dwAlarmSubType = 2147483647;
    p->ddwTimeStamp = st.ddwTimeStamp;
    p->dwChannelID = static_cast<int32_t>(st.udwChannel);
    p->dwAlarmSrcType = 8;
    if (st.pszAlarmName != nullptr) {
        std::memcpy(p->szAlarmSrcName, st.pszAlarmName, strnlen(st.pszAlarmName, 63));
    }
    p->wIndex = st.wIndex;
    for (size_t i = 0; i < 5; ++i) {
        p->audwExtra[i] = st.audwExtra[i];
    }
    p->audwExtra[5] = 255;
    return p;
}

void deliverToDevice(CVudAdaice *pDevice, const OnvifAlarmInfo &stInfo)
{
    void *lpUserID = pDevice;
    const int dwChannel = static_cast<int>(stInfo.udwChannel);
    const int dwType = static_cast<int>(stInfo.udwAlarmType);
    if (KvCallback pfnV2 = pDevice->getAlarmV2CallBack()) {
        void *pUser = pDevice->getAlarmV2UserData();
        (void)AlarmReport::withInstance(
            [&](CAlarmReportThread &t) { return t.pushAlarmInfo(lpUserID, OnvifAlarmForm::V2, pfnV2, stInfo, pUser); },
            -1);
        KLOG_DBG("V2 Report alarm info, userID : %p, chl : %d,wIndex:%d, alarm type : %d,AlarmCBUser_V2:%p", lpUserID,
                 dwChannel, static_cast<int>(stInfo.wIndex), dwType, pUser);
    } else if (KvCallback pfnV1 = pDevice->getAlarmCallBack()) {
        void *pUser = pDevice->getAlarmUserData();
        (void)AlarmReport::withInstance(
            [&](CAlarmReportThread &t) { return t.pushAlarmInfo(lpUserID, OnvifAlarmForm::V1, pfnV1, stInfo, pUser); },
            -1);
        KLOG_DBG("Report alarm info, userID : %p, chl : %d,wIndex:%d, alarm type : %d, AlarmCBUser:%p", lpUserID,
                 dwChannel, static_cast<int>(stInfo.wIndex), dwType, pUser);
    } else if (KvCallback pfnV30 = pDevice->getAlarm_V30CallBack()) {
        void *pUser = pDevice->getAlarm_V30UserData();
        (void)reportAlarmV30(lpUserID, pfnV30, toV30(stInfo), pUser);
        KLOG_DBG("Report alarm info, userID : %p, chl : %d, wIndex:%d, alarm type : %d, AlarmCBUser_V30:%p", lpUserID,
                 dwChannel, static_cast<int>(stInfo.wIndex), dwType, pUser);
    }
}

}  // namespace

CEventServerThread::CEventServerThread(uint32_t udwFamily)
    : CTcpAcceptThread(kTexts[udwFamily == kIPv6 ? kIPv6 : kIPv4], kReading)
{
}

bool CEventServerThread::start()
{
    // The port it listened on last (or was set to while stopped) is taken
    // again first, so that the devices' subscriptions still reach it.
    return s_listener.start(true);
}

bool CEventServerThread::isRunning()
{
    return s_listener.isRunning();
}

bool CEventServerThread::servesIPv6()
{
    return s_listener.servesIPv6();
}

int32_t CEventServerThread::release()
{
    s_listener.release();
    s_dropLog.clear();
    return 1;
}

uint32_t CEventServerThread::setPort(uint32_t udwIndex, int32_t dwPort)
{
    if (udwIndex == 1) {
        if (static_cast<uint32_t>(dwPort) != s_udwSecondPort.load()) {
            s_udwSecondPort = static_cast<uint32_t>(dwPort);
            CReSubScribeThread::requestReSubscribeIfRunning(1);
        }
        return 0;
    }
    if (udwIndex != 0) {
        return 0;
    }
    bool bMoved = false;
    if (dwPort < 1 || s_listener.moveTo(static_cast<uint32_t>(dwPort), bMoved) != 0) {
        KLOG_ERR("tryBindPort, Bind port in eventServer fail, port invalid : %d", dwPort);
        KLOG_ERR("tryBindPort in eventServer fail, retcode : %d, port : %d", static_cast<int>(kErrBindFailed), dwPort);
        return kErrBindFailed;
    }
    if (!bMoved) {
        return 0;  // listening there already
    }
    KLOG_INF("tryBindPort success, port : %d", dwPort);
    CReSubScribeThread::requestReSubscribeIfRunning(0);
    return 0;
}

uint32_t CEventServerThread::getPort(uint32_t udwIndex)
{
    return udwIndex == 0 ? s_listener.port() : (udwIndex == 1 ? s_udwSecondPort.load() : 0);
}

void CEventServerThread::setNotifyCallBack(OnvifNotifyHandler pfnHandler)
{
    s_pfnHandler = pfnHandler;
}

void CEventServerThread::shutdown()
{
    CTcpAcceptThread::shutdown();
}

void CEventServerThread::onRequest(ReadRequest &stRead)
{
    // Nothing is answered: the sender may go on at once.
    sock_close(stRead.sock);
    if (stRead.enEnd != RequestEnd::Complete) {
        // Nothing of a stranger's is noted; a device's once a second.
        if (isLoggedInAt(stRead.pszPeer)) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, stRead.pszPeer, "Notification refused, IP : %s, read result : %d",
                               stRead.pszPeer, static_cast<int>(stRead.enEnd));
        }
        return;
    }
    NotifyTask stTask = {KV_NEW(std::string, std::move(stRead.pRequest->strText)), {}};
    if (stTask.pText == nullptr) {
        return;
    }
    std::strncpy(stTask.szIP, stRead.pszPeer, sizeof(stTask.szIP) - 1);
    int32_t dwRet = handOff(getConnectionPool(), &notifyTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0) {
        KLOG_WAR("sdk_threadpool_add Task failed, nRet=%d", dwRet);
        KV_DELETE(stTask.pText);
    }
}

bool CEventServerThread::handleRequest(const char *pszSender, const char *pData, size_t udwSize)
{
    std::istringstream stream(std::string(pData, udwSize));
    struct soap *pSoap = newSoapContext(onvifEventNamespaces(), ONVIF_HERE);
    if (pSoap == nullptr) {
        return false;
    }
    CSoapGuard guard(pSoap);
    pSoap->is = &stream;
    struct __tev__Notify stRequest;
    soap_default___tev__Notify(pSoap, &stRequest);
    if (soap_recv___tev__Notify(pSoap, &stRequest) != SOAP_OK || stRequest.wsnt__Notify == nullptr) {
        // Nothing of a stranger's is noted; a device's once a second.
        if (!isLoggedInAt(pszSender)) {
            return false;
        }
        if (CSoapFunc::overLimit(pSoap)) {
            // Larger, deeper or of more attributes or bindings than a message
            // of a device: not decoded.
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszSender,
                               "Notification refused, over the bounds of a message, IP : %s, error : %d", pszSender,
                               pSoap->error);
        } else {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszSender, "Notification is no Notify message, IP : %s, error : %d",
                               pszSender, pSoap->error);
        }
        return false;
    }
    pSoap->is = nullptr;
    if (stRequest.wsnt__Notify->__sizeNotificationMessage <= 0) {
        return false;
    }
    if (OnvifNotifyHandler pfn = s_pfnHandler.load()) {
        pfn(pszSender, stRequest.wsnt__Notify);
    }
    return true;
}

void EventAlarmMessCallBack_PF(const char *pszSender, const struct _wsnt__Notify *pstNotify)
{
    if (pstNotify == nullptr || pszSender == nullptr) {
        KLOG_ERR("Report alarm info. Msg invalid, pstNotify : %p", static_cast<const void *>(pstNotify));
        return;
    }
    for (int i = 0; i < pstNotify->__sizeNotificationMessage && pstNotify->NotificationMessage != nullptr; ++i) {
        const wsnt__NotificationMessageHolderType &stHolder = pstNotify->NotificationMessage[i];
        CVudAdaice *pDevice = deviceOfMessage(pszSender, subscriptionReferenceOf(stHolder));
        if (pDevice == nullptr) {
            KLOG_LIMITED(s_dropLog, pszSender, LOG_LEVEL_WAR,
                         "Notification dropped, no device logged in at the sender's address takes it, IP : %s",
                         pszSender);
            return;
        }
        // The report queue's limit, once for the whole notification, once
        // its sender is known: a stranger's is dropped above whatever the
        // queue holds.
        if (i == 0 && overCacheLimit<AlarmReport>(cache_limit::kOvraAlarm,
                                                  "lost EventAlarmMessCallBack_PF data, num:%d, ReportListNum:%d")) {
            pDevice->ReleaseRef();
            return;
        }
        const OnvifNotifyMessage stMsg = toNotifyMessage(stHolder);
        beginReportRecord();
        // Each message starts from a clear record.
        char szInputToken[kOnvifTokenSize] = {};
        char szSourceToken[kOnvifTokenSize] = {};
        AlarmInfoRecord stRecord;
        stRecord.dwAlarmType = 65535;
        stRecord.udwStreamIndex = 255;
        stRecord.pszInputToken = szInputToken;
        if (CXmlParse::parseAlarmEvent(stMsg, stRecord, szSourceToken) == 0) {
            pDevice->parseChnAndMode(stRecord.dwAlarmType, szSourceToken, stRecord.dwChannelID,
                                     stRecord.udwStreamIndex);
            OnvifAlarmInfo stInfo = {};
            stInfo.udwAlarmType = stRecord.dwAlarmType;
            stInfo.ddwTimeStamp = stRecord.ddwAlarmTime;
            stInfo.udwChannel = stRecord.dwChannelID;
            stInfo.wIndex = stRecord.wIndex;
            stInfo.pszAlarmName = szInputToken;
            stInfo.audwExtra[0] = stRecord.udwTotalBandwidth;
            stInfo.audwExtra[1] = stRecord.udwRemainBandwidth;
            stInfo.audwExtra[2] = stRecord.udwTotalStreamNum;
            stInfo.audwExtra[3] = stRecord.udwFreeStreamNum;
            stInfo.audwExtra[4] = stRecord.udwStreamIndex;
            stInfo.audwExtra[6] = 255;
            deliverToDevice(pDevice, stInfo);
        }
        pDevice->ReleaseRef();
    }
}

}  // namespace ns_Velkit
