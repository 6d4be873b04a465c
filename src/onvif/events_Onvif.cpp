#include "src/onvif/events_Onvif.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/stream_url.h"
#include "base/velkit_func.h"
#include "onvif/soapH.h"
#include "src/core/report_threads.h"
#include "src/onvif/xmlParse.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"
#include "src/onvif/soap_func.h"

namespace ns_Velkit {

namespace {

constexpr const char *kAnonymous = "http://www.w3.org/2005/08/addressing/anonymous";
constexpr const char *kSubscribeAction = "http://docs.oasis-open.org/wsn/bw-2/NotificationProducer/SubscribeRequest";
constexpr const char *kRenewAction = "http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/RenewRequest";
constexpr const char *kCreatePullPointAction =
    "http://www.onvif.org/ver10/events/wsdl/EventPortType/CreatePullPointSubscriptionRequest";
constexpr const char *kPullMessagesAction =
    "http://www.onvif.org/ver10/events/wsdl/PullPointSubscription/PullMessagesRequest";
constexpr size_t kConsumerAddressMax = 131;
// An xsd:duration of whole seconds ("PT1M", "PT90S").
std::string durationText(std::chrono::seconds lifetime)
{
    const long long llSeconds = lifetime.count() > 0 ? static_cast<long long>(lifetime.count()) : 1;
    return llSeconds % 60 == 0 ? "PT" + std::to_string(llSeconds / 60) + "M" : "PT" + std::to_string(llSeconds) + "S";
}

// The moment that much from now; a lifetime past what the clock can count
// to ends at the clock's last moment instead of wrapping into the past, and
// none ends now.
std::chrono::steady_clock::time_point endAfter(std::chrono::seconds lifetime)
{
    const std::chrono::steady_clock::time_point tpNow = std::chrono::steady_clock::now();
    const std::chrono::seconds room =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::time_point::max() - tpNow);
    return tpNow + std::clamp(lifetime, std::chrono::seconds(0), room);
}

// The WS-Addressing items of a request; the reply goes back on the connection.
void addAddressing(struct soap *pSoap, const std::string &strTo, const char *pszAction)
{
    soap_header(pSoap);
    SOAP_ENV__Header *pHeader = pSoap->header;
    pHeader->wsa5__MessageID = soap_strdup(pSoap, makeUuid().c_str());  // already "urn:uuid:..."
    if (pHeader->wsa5__ReplyTo == nullptr) {
        pHeader->wsa5__ReplyTo = soap_new_wsa5__EndpointReferenceType(pSoap);
    }
    pHeader->wsa5__ReplyTo->Address = soap_strdup(pSoap, kAnonymous);
    pHeader->wsa5__To = soap_strdup(pSoap, strTo.c_str());
    pHeader->wsa5__Action = soap_strdup(pSoap, pszAction);
}

}  // namespace

const char *subscriptionReferenceOf(const wsnt__NotificationMessageHolderType &stHolder)
{
    return stHolder.SubscriptionReference != nullptr ? stHolder.SubscriptionReference->Address : nullptr;
}

OnvifNotifyMessage toNotifyMessage(const wsnt__NotificationMessageHolderType &stHolder)
{
    OnvifNotifyMessage stMsg;
    if (const char *pszReference = subscriptionReferenceOf(stHolder)) {
        stMsg.bHasSubscriptionRef = true;
        stMsg.strSubscriptionRef = pszReference;
    }
    if (stHolder.Topic != nullptr) {
        stMsg.bHasTopic = true;
        stMsg.bHasDialect = stHolder.Topic->Dialect != nullptr;
        if (stMsg.bHasDialect) {
            stMsg.strDialect = stHolder.Topic->Dialect;
        }
        stMsg.bHasTopicText = stHolder.Topic->__item != nullptr && stHolder.Topic->__item[0] != '\0';
        if (stMsg.bHasTopicText) {
            stMsg.strTopic = stHolder.Topic->__item;
        }
    }
    if (stHolder.Message != nullptr && stHolder.Message->__size > 0 && stHolder.Message->__any != nullptr &&
        stHolder.Message->__any[0] != nullptr) {
        stMsg.bHasMessage = true;
        stMsg.strMessage = stHolder.Message->__any[0];
    }
    return stMsg;
}

void CEventsOnvif::setLocalAddr(const std::string &strLocalAddr)
{
    RWLockWriteGuard guard(m_lockLocalAddr);
    m_strLocalAddr = strLocalAddr;
    m_bLocalIPv6.store(CCommonFunc::isIPv6Addr(strLocalAddr.c_str()) != 0);
}

std::string CEventsOnvif::getLocalAddr()
{
    RWLockReadGuard guard(m_lockLocalAddr);
    return m_strLocalAddr;
}

void CEventsOnvif::setAlarmSubRef(std::string strRef)
{
    RWLockWriteGuard guard(m_lockAlarmSubRef);
    m_strAlarmSubRef = std::move(strRef);
}

std::string CEventsOnvif::getAlarmSubRef()
{
    RWLockReadGuard guard(m_lockAlarmSubRef);
    return m_strAlarmSubRef;
}

void CEventsOnvif::setPullPointAddr(const std::string &strAddr, std::chrono::seconds lifetime)
{
    std::lock_guard<std::mutex> guard(m_lockPullPoint);
    m_strPullPointAddr = strAddr;
    m_tpPullPointEnd = endAfter(lifetime);
}

std::string CEventsOnvif::pullPointAddr()
{
    std::lock_guard<std::mutex> guard(m_lockPullPoint);
    return m_strPullPointAddr;
}

bool CEventsOnvif::pullPointLeft(int64_t &ddwSeconds)
{
    std::lock_guard<std::mutex> guard(m_lockPullPoint);
    if (m_strPullPointAddr.empty()) {
        return false;
    }
    ddwSeconds = std::chrono::duration_cast<std::chrono::seconds>(m_tpPullPointEnd - std::chrono::steady_clock::now())
                     .count();
    return true;
}

void CEventsOnvif::forgetPullPoint(const std::string &strAddr)
{
    std::lock_guard<std::mutex> guard(m_lockPullPoint);
    if (m_strPullPointAddr == strAddr) {
        m_strPullPointAddr.clear();
    }
}

void CEventsOnvif::keepPullPointEnd(const std::string &strAddr, const char *pszCurrent, const char *pszTermination)
{
    // Both times are the device's clock; without its current time the
    // session's offset to that clock stands in.
    int64_t ddwEnd = 0;
    if (!onvifDateTimeSeconds(pszTermination, ddwEnd)) {
        return;
    }
    int64_t ddwNow = 0;
    if (!onvifDateTimeSeconds(pszCurrent, ddwNow)) {
        ddwNow = static_cast<int64_t>(std::time(nullptr)) + timeOffset();
    }
    const std::chrono::seconds left(ddwEnd > ddwNow ? ddwEnd - ddwNow : 0);
    std::lock_guard<std::mutex> guard(m_lockPullPoint);
    if (m_strPullPointAddr == strAddr) {
        m_tpPullPointEnd = endAfter(left);
    }
}

std::string CEventsOnvif::consumerAddress(uint32_t udwPortType)
{
    uint32_t udwPort = notificationServerPort(udwPortType);
    char szAddress[kConsumerAddressMax + 1] = {};
    std::snprintf(szAddress, sizeof(szAddress), isLocalIPv6() ? "http://[%s]:%u/" : "http://%s:%u/",
                  getLocalAddr().c_str(), udwPort);
    return szAddress;
}

std::string CEventsOnvif::referenceEndpoint(const std::string &strReference)
{
    // Behind a local mapping the device is reached at its port on the
    // loopback; otherwise at the login's host and port, as every service is.
    const uint32_t udwDevicePort = getDevicePort();
    const DevLoginInfo stLogin = getLoginInfo();
    std::string strEndpoint = udwDevicePort != 0 ? urlAtLogin(strReference, "127.0.0.1", false, udwDevicePort)
                                                 : urlAtLogin(strReference, stLogin.m_strDevIP, stLogin.isIPv6(),
                                                              stLogin.m_udwPort);
    if (strEndpoint.empty()) {
        KLOG_ERR("Subscription address is not on the device, url : %s", strReference.c_str());
    }
    return strEndpoint;
}

uint32_t CEventsOnvif::subscribeConsumer(const std::string &strConsumer, wsnt__FilterType *pFilter,
                                         const char *pszTermination, const std::function<void(const char *)> &store)
{
    _wsnt__Subscribe stReq;
    stReq.ConsumerReference.Address = soapText(strConsumer);
    stReq.Filter = pFilter;
    std::string strTermination = pszTermination;
    stReq.InitialTerminationTime = &strTermination[0];
    _wsnt__SubscribeResponse stResp;
    const std::string strUrl = serviceUrl();
    return ONVIF_REQUEST(
        strUrl, onvifEventNamespaces(), "Get services subscribe fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            addAddressing(pSoap, strUrl, kSubscribeAction);
            return soap_call___tev__Subscribe(pSoap, pszUrl, kSubscribeAction, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.SubscriptionReference != nullptr && stResp.SubscriptionReference->Address != nullptr) {
                store(stResp.SubscriptionReference->Address);
            }
            return 0;
        });
}

uint32_t CEventsOnvif::unSubscribeReference(const std::string &strRef)
{
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    const std::string strEndpoint = strRef.empty() ? serviceUrl() : referenceEndpoint(strRef);
    if (strEndpoint.empty()) {
        return kErrUnspecified;
    }
    _wsnt__Unsubscribe stReq;
    _wsnt__UnsubscribeResponse stResp;
    return ONVIF_REQUEST(
        strEndpoint, onvifEventNamespaces(), "Unsubscribe fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tev__Unsubscribe, stReq, stResp),
        [&](struct soap *) -> uint32_t { return 0; });
}

uint32_t CEventsOnvif::renewAt(const OnvifCallSite &site, const std::string &strEndpoint, const std::string &strTo,
                               const char *pszTermination, const char *pszFailFormat,
                               const std::function<void(const _wsnt__RenewResponse &)> &took)
{
    _wsnt__Renew stReq;
    std::string strTermination = pszTermination;
    stReq.TerminationTime = &strTermination[0];
    _wsnt__RenewResponse stResp;
    return soapRequest(
        site, strEndpoint, onvifEventNamespaces(), pszFailFormat,
        [&](struct soap *pSoap, const char *pszUrl) {
            addAddressing(pSoap, strTo, kRenewAction);
            return soap_call___tev__Renew(pSoap, pszUrl, kRenewAction, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            took(stResp);
            return 0;
        });
}

uint32_t CEventsOnvif::reNewReference(const std::string &strRef)
{
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    const std::string strEndpoint = referenceEndpoint(strRef);
    if (strEndpoint.empty()) {
        return kErrUnspecified;
    }
    return renewAt(ONVIF_HERE, strEndpoint, strRef, "PT1H",
                   "Renew subscribe fail, errcode : %d, retcode : %d, url : %s", [](const _wsnt__RenewResponse &) {});
}

uint32_t CEventsOnvif::subscribe(std::string &strReference, uint32_t udwPortType)
{
    // The notification server's own port is served on IPv6 only where it
    // has its IPv6 listener: else the device would send every notification
    // to an address nothing listens at, so it is not asked.
    if (udwPortType == 0 && isLocalIPv6() && !notificationServerServesIPv6()) {
        KLOG_ERR("Subscribe refused, the notification server does not listen on IPv6, consumer : %s",
                 consumerAddress(udwPortType).c_str());
        return KORVAL_E_INIT_FAILED;
    }
    return subscribeConsumer(consumerAddress(udwPortType), nullptr, "PT1H", [&](const char *pszRef) {
        strReference = pszRef;
        setAlarmSubRef(strReference);
    });
}

uint32_t CEventsOnvif::unSubscribe()
{
    uint32_t udwRet = unSubscribeReference(getAlarmSubRef());
    if (udwRet == 0) {
        setAlarmSubRef(std::string());
    }
    return udwRet;
}

uint32_t CEventsOnvif::reNew()
{
    return reNewReference(getAlarmSubRef());
}

// ---- the passenger-flow subscription

void CEventsOnvif::setPassengerFlowSubRef(std::string strRef)
{
    RWLockWriteGuard guard(m_lockPassengerFlowSubRef);
    m_strPassengerFlowSubRef = std::move(strRef);
}

std::string CEventsOnvif::getPassengerFlowSubRef()
{
    RWLockReadGuard guard(m_lockPassengerFlowSubRef);
    return m_strPassengerFlowSubRef;
}

std::string CEventsOnvif::passengerFlowConsumerAddress()
{
    char szAddress[kConsumerAddressMax + 1] = {};
    std::snprintf(szAddress, sizeof(szAddress), isLocalIPv6() ? "http://[%s]:%u/" : "http://%s:%u",
                  getLocalAddr().c_str(), passengerFlowServerPort());
    return szAddress;
}

uint32_t CEventsOnvif::subscribePassengerFlow()
{
    // As the notifications: a device reached over IPv6 is not told an
    // address where the server has no listener of its family.
    if (isLocalIPv6() && !passengerFlowServerServesIPv6()) {
        KLOG_ERR("Subscribe refused, the passenger flow server does not listen on IPv6, consumer : %s",
                 passengerFlowConsumerAddress().c_str());
        return KORVAL_E_INIT_FAILED;
    }
    char szTopic[] = "tns1:UserAlarm/tns1:SmartHttpReport/tns1:CountAggregation/";
    wsnt__TopicExpressionType stTopic;
    stTopic.__item = szTopic;
    wsnt__FilterType stFilter;
    stFilter.TopicExpression = &stTopic;
    return subscribeConsumer(passengerFlowConsumerAddress(), &stFilter, "PT3600S",
                             [&](const char *pszRef) { setPassengerFlowSubRef(pszRef); });
}

uint32_t CEventsOnvif::unSubscribePassengerFlow()
{
    uint32_t udwRet = unSubscribeReference(getPassengerFlowSubRef());
    if (udwRet == 0) {
        setPassengerFlowSubRef(std::string());
    }
    return udwRet;
}

uint32_t CEventsOnvif::reNewPassengerFlow()
{
    return reNewReference(getPassengerFlowSubRef());
}

uint32_t CEventsOnvif::createPullPointSub(std::chrono::seconds lifetime)
{
    _tev__CreatePullPointSubscription stReq;
    std::string strTermination = durationText(lifetime);
    stReq.InitialTerminationTime = &strTermination[0];
    _tev__CreatePullPointSubscriptionResponse stResp;
    const std::string strUrl = serviceUrl();
    return ONVIF_REQUEST(
        strUrl, onvifEventNamespaces(),
        "Create pull point Subscription fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            addAddressing(pSoap, strUrl, kCreatePullPointAction);
            return soap_call___tev__CreatePullPointSubscription(pSoap, pszUrl, kCreatePullPointAction, &stReq,
                                                                stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.SubscriptionReference == nullptr || stResp.SubscriptionReference->Address == nullptr) {
                KLOG_ERR("Create pull point Subscription fail, SubscriptionReference Address is null.");
                return kErrUnspecified;
            }
            // Kept only where pulls, renewals and the end may go.
            const std::string strAddr = stResp.SubscriptionReference->Address;
            if (referenceEndpoint(strAddr).empty()) {
                return kErrUnspecified;
            }
            setPullPointAddr(strAddr, lifetime);
            keepPullPointEnd(strAddr, stResp.wsnt__CurrentTime, stResp.wsnt__TerminationTime);
            return 0;
        });
}

uint32_t CEventsOnvif::reNewPullPoint(std::chrono::seconds lifetime)
{
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    const std::string strAddr = pullPointAddr();
    if (strAddr.empty()) {
        return kErrUnspecified;
    }
    const std::string strEndpoint = referenceEndpoint(strAddr);
    if (strEndpoint.empty()) {
        return kErrUnspecified;
    }
    return renewAt(ONVIF_HERE, strEndpoint, strAddr, durationText(lifetime).c_str(),
                   "Renew pull point fail, errcode : %d, retcode : %d, url : %s",
                   [&](const _wsnt__RenewResponse &stResp) {
                       if (stResp.TerminationTime != nullptr) {
                           keepPullPointEnd(strAddr, stResp.CurrentTime, stResp.TerminationTime);
                       } else {
                           setPullPointAddr(strAddr, lifetime);  // as long as was asked
                       }
                   });
}

uint32_t CEventsOnvif::unSubscribePullPoint()
{
    const std::string strAddr = pullPointAddr();
    if (strAddr.empty()) {
        return 0;
    }
    forgetPullPoint(strAddr);
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    const std::string strEndpoint = referenceEndpoint(strAddr);
    if (strEndpoint.empty()) {
        return kErrUnspecified;
    }
    _wsnt__Unsubscribe stReq;
    _wsnt__UnsubscribeResponse stResp;
    return ONVIF_REQUEST(strEndpoint, onvifEventNamespaces(), "Unsubscribe fail, errcode : %d, retcode : %d, url : %s",
                         soapCall(soap_call___tev__Unsubscribe, stReq, stResp),
                         [&](struct soap *) -> uint32_t { return 0; });
}

uint32_t CEventsOnvif::pullMessages(int32_t dwWaitTime, uint32_t &udwCount, PullAlarmInfo *pstAlarmList,
                                    std::vector<std::string> &vecChannels)
{
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    std::string strPullPoint;
    {
        std::lock_guard<std::mutex> guard(m_lockPullPoint);
        strPullPoint = m_strPullPointAddr;
    }
    const std::string strEndpoint = referenceEndpoint(strPullPoint);
    if (strEndpoint.empty()) {
        return kErrUnspecified;
    }
    const uint32_t udwWait = dwWaitTime > 0 ? static_cast<uint32_t>(dwWaitTime) : 0;
    _tev__PullMessages stReq;
    stReq.Timeout = static_cast<LONG64>(udwWait) * 1000;
    stReq.MessageLimit = static_cast<int>(udwCount > 0x7FFFFFFFu ? 0x7FFFFFFFu : udwCount);
    _tev__PullMessagesResponse stResp;
    uint32_t udwWritten = 0;
    uint32_t udwRet = ONVIF_REQUEST(
        strEndpoint, onvifEventNamespaces(), "Pull Messages fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            // The device may hold the answer for the whole wait: the receive
            // waits that long plus the usual time-out (also for a wait of 0).
            const int64_t ddwReceive = static_cast<int64_t>(udwWait) + soapRevTimeOut().normal();
            pSoap->recv_timeout = static_cast<int>(std::min<int64_t>(ddwReceive, INT32_MAX));
            addAddressing(pSoap, strPullPoint, kPullMessagesAction);
            return soap_call___tev__PullMessages(pSoap, pszUrl, kPullMessagesAction, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            for (int i = 0; i < stResp.__sizeNotificationMessage && stResp.wsnt__NotificationMessage != nullptr &&
                            udwWritten < udwCount;
                 ++i) {
                // Each message starts from a clear record.
                AlarmInfoRecord stRecord;
                char szSource[kOnvifTokenSize] = {};
                if (CXmlParse::parseAlarmEvent(toNotifyMessage(stResp.wsnt__NotificationMessage[i]), stRecord,
                                                      szSource) != 0) {
                    continue;
                }
                pstAlarmList[udwWritten].udwAlarmType = stRecord.dwAlarmType;
                pstAlarmList[udwWritten].udwChannelID = 0;
                vecChannels.push_back(std::to_string(stRecord.dwChannelID));
                ++udwWritten;
            }
            // A device that lengthens its pull point with each pull says so here.
            keepPullPointEnd(strPullPoint, stResp.CurrentTime, stResp.TerminationTime);
            return 0;
        });
    if (udwRet == 0) {
        udwCount = udwWritten;
    }
    return udwRet;
}

}  // namespace ns_Velkit
