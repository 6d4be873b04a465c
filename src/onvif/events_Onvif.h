// CEventsOnvif: the events service of one ONVIF session. It subscribes the
// library's notification consumer, renews and ends that subscription, and
// offers the pull alternative: the session's pull point, which it keeps
// with the time the device ends it, renews and ends, and PullMessages. It also
// subscribes the passenger-flow server to the counting topic. It keeps where
// the device can reach the client (the consumer host) and the
// device port that subscription addresses are rewritten to.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/onvif/OnvifBase.h"

struct wsnt__NotificationMessageHolderType;
struct wsnt__FilterType;
struct _wsnt__RenewResponse;

namespace ns_Velkit {

struct OnvifNotifyMessage;

// A notification as the SOAP layer read it, in the parser's form.
OnvifNotifyMessage toNotifyMessage(const wsnt__NotificationMessageHolderType &stHolder);
// The subscription reference a notification names, as the SOAP layer read
// it; null when it names none.
const char *subscriptionReferenceOf(const wsnt__NotificationMessageHolderType &stHolder);

class CEventsOnvif : public COnvifBase {
public:
    // The consumer host; the IPv6 flag follows it.
    void setLocalAddr(const std::string &strLocalAddr);
    std::string getLocalAddr();
    bool isLocalIPv6() const { return m_bLocalIPv6.load(); }
    void setDevicePort(uint32_t udwPort) { m_udwDevicePort.store(udwPort); }
    uint32_t getDevicePort() const { return m_udwDevicePort.load(); }

    void setAlarmSubRef(std::string strRef);
    std::string getAlarmSubRef();
    void setPassengerFlowSubRef(std::string strRef);
    std::string getPassengerFlowSubRef();
    // The pull point kept from now on, ending after lifetime.
    void setPullPointAddr(const std::string &strAddr, std::chrono::seconds lifetime);
    std::string pullPointAddr();
    // Seconds until the device ends the kept pull point (negative once it
    // has); none kept: false.
    bool pullPointLeft(int64_t &ddwSeconds);
    // Forgets the kept pull point when it is still that one.
    void forgetPullPoint(const std::string &strAddr);

    // The consumer address of the notification server's port of that type
    // (0 IPv4, 1 the announced second port).
    std::string consumerAddress(uint32_t udwPortType);

    // Subscribes the consumer: the reference is stored and copied out (both
    // left as they were when the reply has none). 207, nothing sent, for a
    // session over IPv6 while the notification server has no IPv6 listener.
    uint32_t subscribe(std::string &strReference, uint32_t udwPortType);
    // Ends the stored subscription (the reference is cleared on success).
    uint32_t unSubscribe();
    uint32_t reNew();
    // The passenger-flow server as consumer of the counting topic: the
    // reference is stored (left as it was when the reply has none).
    uint32_t subscribePassengerFlow();
    uint32_t unSubscribePassengerFlow();
    uint32_t reNewPassengerFlow();
    // "http://host:port" of the passenger-flow server ("http://[v6]:port/").
    std::string passengerFlowConsumerAddress();
    // A new pull point, asked to last lifetime, whose address and end are
    // kept for pullMessages (a pull point the reply places on another host
    // is not kept: -1).
    uint32_t createPullPointSub(std::chrono::seconds lifetime);
    // Renews the kept pull point for lifetime; its new end is kept.
    uint32_t reNewPullPoint(std::chrono::seconds lifetime);
    // Ends the kept pull point, which is forgotten whatever the answer (0
    // when none is kept).
    uint32_t unSubscribePullPoint();
    // At most udwCount alarms of the pull point, waiting up to dwWaitTime
    // seconds; udwCount becomes the number written, vecChannels holds each
    // entry's channel as decimal text.
    uint32_t pullMessages(int32_t dwWaitTime, uint32_t &udwCount, PullAlarmInfo *pstAlarmList,
                          std::vector<std::string> &vecChannels);

private:
    // Where the requests to a reference the device gave go: its path at the
    // login's host and port, or behind a local mapping at 127.0.0.1 and the
    // device port; empty (logged) for a reference that cannot go there.
    std::string referenceEndpoint(const std::string &strReference);
    // The exchanges both subscriptions share: Subscribe (the reference is
    // handed to store when the reply has one), Unsubscribe of a stored
    // reference (the event service itself when it is empty) and Renew.
    uint32_t subscribeConsumer(const std::string &strConsumer, wsnt__FilterType *pFilter, const char *pszTermination,
                               const std::function<void(const char *)> &store);
    uint32_t unSubscribeReference(const std::string &strRef);
    uint32_t reNewReference(const std::string &strRef);
    // Renew sent to the endpoint, addressed to strTo; took reads the reply.
    uint32_t renewAt(const OnvifCallSite &site, const std::string &strEndpoint, const std::string &strTo,
                     const char *pszTermination, const char *pszFailFormat,
                     const std::function<void(const _wsnt__RenewResponse &)> &took);

    RWLock m_lockLocalAddr;
    std::string m_strLocalAddr;
    std::atomic<bool> m_bLocalIPv6{false};
    RWLock m_lockAlarmSubRef;
    std::string m_strAlarmSubRef;
    RWLock m_lockPassengerFlowSubRef;
    std::string m_strPassengerFlowSubRef;
    // The pull point's end as the device's times in a reply give it (its
    // termination less its current time), from when the reply came; only
    // when the pull point is still that one.
    void keepPullPointEnd(const std::string &strAddr, const char *pszCurrent, const char *pszTermination);

    // Under its own lock: two application threads may pull at once.
    std::mutex m_lockPullPoint;
    std::string m_strPullPointAddr;
    std::chrono::steady_clock::time_point m_tpPullPointEnd;
    std::atomic<uint32_t> m_udwDevicePort{0};
};

}  // namespace ns_Velkit
