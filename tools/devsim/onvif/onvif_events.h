// devsim::OnvifEvents: the events service of a simulated ONVIF camera.
// Installed on an OnvifCamera, it answers Subscribe (keeping the consumer
// address it was given and answering a subscription manager address on the
// camera's own server), Renew and Unsubscribe at that address, and sends
// tev:Notify to every live consumer on request.
//
// Pull points live as a camera's do: CreatePullPointSubscription makes one
// at "/onvif/pullpoint_<n>" that ends at its termination time (the one asked
// for, one minute when none, capped by setPullPointLifetime) unless renewed
// (Renew at its address); Unsubscribe ends it; at most 8 live at once, a
// ninth is refused. A new pull point first holds the camera's present state
// (PropertyOperation "Initialized"); events raised afterwards are queued on
// every live pull point ("Changed") and PullMessages takes them in order, at
// most MessageLimit at a time, never extending the termination. A request to
// a pull point that ended is answered with a fault.
//
//   devsim::OnvifEvents events(cam, server);
//   ... the library subscribes ...
//   events.notify({devsim::OnvifEvents::motion(true)});
//   events.raise({devsim::OnvifEvents::motion(true)});   // onto the pull points
//   events.queuePull({devsim::OnvifEvents::inputAlarm(true, "AlarmIn_D1_1")});
//   events.setTopicSpelling({"tns", ns, devsim::TopicSpelling::Binding::Topic, "\n  "});
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "devsim.h"
#include "onvif_camera.h"

namespace devsim {

// One notification: its topic and the XML of its tt:Message.
struct OnvifEvent {
    std::string topic;
    std::string messageXml;
};

// How a camera writes its topics; cameras differ. The prefix it gives the
// topic namespace (empty: the namespace is the default one), the namespace
// that prefix is bound to, where the binding is declared, and the white
// space around the text.
struct TopicSpelling {
    enum class Binding { Message, Topic, None };  // on NotificationMessage, on Topic, nowhere
    std::string prefix = "tns1";
    std::string ns = "http://www.onvif.org/ver10/topics";
    Binding binding = Binding::Message;
    std::string padding;
};

class OnvifEvents {
public:
    OnvifEvents(OnvifCamera &camera, Server &server);
    OnvifEvents(const OnvifEvents &) = delete;
    OnvifEvents &operator=(const OnvifEvents &) = delete;

    // Motion on/off of a video source (tns1:VideoSource/MotionAlarm).
    static OnvifEvent motion(bool on, const std::string &sourceToken = "VideoSourceToken_1");
    // A digital input (tns1:Device/Trigger/DigitalInput).
    static OnvifEvent inputAlarm(bool on, const std::string &inputToken);

    // Posts one Notify holding the events to every live consumer, from the
    // camera's own address, each message naming that consumer's
    // subscription: the number of consumers reached. withReference false
    // leaves SubscriptionReference out.
    size_t notify(const std::vector<OnvifEvent> &events, bool withReference = true);
    // A Notify as raw bytes to one consumer address, in pieces with a pause
    // between them (0: in one piece), from the local address "from" when one
    // is given: true when it was sent.
    static bool postNotify(const std::string &consumer, const std::string &body, size_t pieces = 0,
                           uint32_t pauseMs = 0, const std::string &from = "");
    // The envelope of a Notify with these events.
    static std::string notifyEnvelope(const std::vector<OnvifEvent> &events, const std::string &reference);
    // A Notify envelope around these NotificationMessages (their XML as sent).
    static std::string envelopeOf(const std::string &holdersXml);

    // Every topic sent from now on (Notify and PullMessages) is written so;
    // until then a topic goes as its event holds it.
    void setTopicSpelling(const TopicSpelling &spelling);

    // What the next PullMessages answers with besides its pull point's
    // queue, whatever its MessageLimit (then cleared).
    void queuePull(const std::vector<OnvifEvent> &events);
    // The events happen on the camera: its state changes and each is queued
    // on every live pull point. The number of pull points reached.
    size_t raise(const std::vector<OnvifEvent> &events);
    // Pull points live now, made in all, and renewed in all.
    size_t livePullPoints() const;
    size_t pullPointsMade() const;
    size_t pullPointRenewals() const;
    // The camera grants a pull point at most this many seconds (0: what is
    // asked for).
    void setPullPointLifetime(uint32_t seconds);
    // Every live pull point reaches its termination now.
    void expirePullPoints();

    // Live subscriptions (pull points aside): their consumer addresses, and
    // how many were made, renewed and ended in all.
    std::vector<std::string> consumers() const;
    size_t subscribed() const;
    size_t renewed() const;
    size_t unsubscribed() const;
    // Renew answers a fault (the subscription is unknown) while set.
    void failRenew(bool fail);
    // The subscription manager address answered to the next Subscribe
    // (empty: one on the camera's server).
    void setNextReference(const std::string &reference);

private:
    using Clock = std::chrono::steady_clock;
    struct Subscription {
        std::string reference;
        std::string consumer;
        bool live = true;
    };
    struct PullPoint {
        std::string path;
        Clock::time_point end;
        std::vector<OnvifEvent> queue;
        bool live = true;
    };
    std::string onSubscribe(const SoapRequest &req);
    std::string onRenew(const SoapRequest &req);
    std::string onUnsubscribe(const SoapRequest &req);
    std::string onCreatePullPoint(const SoapRequest &req);
    std::string onPull(const SoapRequest &req);
    // The live pull point at the path (null when none, or when it ended);
    // under m_lock.
    PullPoint *pullPointAt(const std::string &path);
    // The lifetime a request asks for (one minute when it names none),
    // capped by the camera.
    Clock::duration lifetimeOf(const std::string &requested) const;
    OnvifCamera &m_camera;
    Server &m_server;
    mutable std::mutex m_lock;
    std::vector<Subscription> m_subs;
    std::vector<OnvifEvent> m_pull;
    std::vector<PullPoint> m_pullPoints;
    std::vector<OnvifEvent> m_state;  // the latest event of each property
    uint32_t m_lifetimeCap = 0;
    size_t m_pullRenewed = 0;
    size_t m_renewed = 0;
    size_t m_unsubscribed = 0;
    std::string m_nextReference;
    bool m_bSpelled = false;
    TopicSpelling m_spelling;
};

}  // namespace devsim
