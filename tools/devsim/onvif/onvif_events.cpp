/*
 * Simulates a camera's event service in both delivery styles: notifications posted to subscribed
 * consumers, and pull points that clients create and poll. The constructor hooks five operations
 * into the camera, and each handler works on lists guarded by one mutex. Tests drive the other
 * side: notify() posts events to the live consumers, raise() puts them in the queue of each live
 * pull point, and queuePull() lays out a batch for the next pull. Subscriptions and pull points
 * are marked dead, not removed, so counts and numbered paths stay stable. The private lookup
 * helpers expect the caller to hold the mutex.
 */
#include "onvif_events.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace devsim {

namespace {

// Written on each topic sent. It names the dialect in which a topic is one full path such as
// "tns1:Device/Trigger/DigitalInput".
constexpr const char *kDialect = "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet";

// Counts live pull points only; one that has expired or was unsubscribed makes room for another.
constexpr size_t kMaxPullPoints = 8;
// Used when a client names no lifetime, zero, or one that durationSeconds() does not read, such as
// an absolute time.
constexpr std::chrono::seconds kDefaultLifetime(60);

std::string utcText(std::time_t at)
{
    std::tm tmUtc{};
    // gmtime_r fills the caller's own structure, so threads that format times together do not
    // share a buffer. The text takes 20 characters plus the terminator and fits the 32.
    gmtime_r(&at, &tmUtc);
    char sz[32];
    std::strftime(sz, sizeof(sz), "%Y-%m-%dT%H:%M:%SZ", &tmUtc);
    return sz;
}

std::string utcNow()
{
    return utcText(std::time(nullptr));
}

// Seconds of a relative xsd:duration of hours, minutes and seconds
// ("PT1M", "PT90S", "PT1H30M"); -1 for anything else.
int64_t durationSeconds(const std::string &text)
{
    // A bare "PT" is rejected here, as it names no amount at all.
    if (text.compare(0, 2, "PT") != 0 || text.size() == 2) {
        return -1;
    }
    int64_t total = 0;
    // -1 means that no digits are waiting for a unit, which keeps "PT0S" (valid, 0 seconds) apart
    // from "PTS" (no number, rejected).
    int64_t number = -1;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number = (number < 0 ? 0 : number * 10) + (c - '0');
            continue;
        }
        const int64_t unit = c == 'H' ? 3600 : c == 'M' ? 60 : c == 'S' ? 1 : 0;
        if (unit == 0 || number < 0) {
            return -1;
        }
        // Each unit closes its number: "PT1H30M" adds 1 * 3600 and 30 * 60 and gives 5400.
        total += number * unit;
        number = -1;
    }
    // Digits left over without a unit, as in "PT90", make the whole text invalid.
    return number < 0 ? total : -1;
}

// What a camera answers for a subscription it no longer has.
SoapFault unknownSubscription()
{
    // Starts from the noToken fault and replaces only the inner subcode and the reason; the other
    // fields stay as that fault has them.
    SoapFault f = SoapFault::noToken();
    f.innerSubcode = "ter:NoSubscription";
    f.reason = "The subscription does not exist";
    return f;
}

// The message as the initial state of its property.
OnvifEvent initialized(OnvifEvent e)
{
    // The event is passed by value, so only the copy is changed and the stored state keeps its
    // "Changed". A message without exactly this text comes back as it was.
    const std::string changed = "PropertyOperation=\"Changed\"";
    const size_t at = e.messageXml.find(changed);
    if (at != std::string::npos) {
        e.messageXml.replace(at, changed.size(), "PropertyOperation=\"Initialized\"");
    }
    return e;
}

std::string simpleItem(const std::string &name, const std::string &value)
{
    // Name and value are put in as they are, so they must already be valid inside a quoted XML
    // attribute.
    return "<tt:SimpleItem Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string ttMessage(const std::string &source, const std::string &data)
{
    // The time is that of building the message, not of sending it. An event that waits in a queue
    // keeps its original time.
    return "<tt:Message UtcTime=\"" + utcNow() + "\" PropertyOperation=\"Changed\"><tt:Source>" + source +
           "</tt:Source><tt:Data>" + data + "</tt:Data></tt:Message>";
}

// The text of the first element of that local name inside the XML.
std::string innerText(const std::string &xml, const std::string &local)
{
    // Closing tags yield an empty name, because the '/' ends it at once, and so they never match.
    for (size_t p = xml.find('<'); p != std::string::npos; p = xml.find('<', p + 1)) {
        size_t end = xml.find_first_of(" />", p + 1);
        if (end == std::string::npos) {
            break;
        }
        std::string name = xml.substr(p + 1, end - p - 1);
        size_t colon = name.find(':');
        if ((colon == std::string::npos ? name : name.substr(colon + 1)) != local) {
            continue;
        }
        size_t open = xml.find('>', p);
        // The text ends at the next '<', so this suits elements that hold plain text, like an
        // Address.
        size_t close = open == std::string::npos ? std::string::npos : xml.find('<', open);
        return close == std::string::npos ? std::string() : xml.substr(open + 1, close - open - 1);
    }
    return std::string();
}

// host, port and path of "http://host:port/path".
bool splitUrl(const std::string &url, std::string &host, uint16_t &port, std::string &path)
{
    if (url.compare(0, 7, "http://") != 0) {
        return false;
    }
    size_t slash = url.find('/', 7);
    std::string hostPort = url.substr(7, slash == std::string::npos ? std::string::npos : slash - 7);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    // The last colon separates the port, since an IPv6 host has colons of its own. A URL without
    // any colon after the scheme is refused: no default port is assumed.
    size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    host = hostPort.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);  // an IPv6 address
    }
    port = static_cast<uint16_t>(std::stoi(hostPort.substr(colon + 1)));
    return true;
}

// The NotificationMessages of the events; their topics written the camera's
// way when it has one (each "tns1:" of a topic becomes the camera's prefix).
std::string holders(const std::vector<OnvifEvent> &events, const std::string &reference,
                    const TopicSpelling *spelling = nullptr)
{
    std::string out;
    for (const OnvifEvent &e : events) {
        std::string topic = e.topic;
        std::string binding;
        if (spelling != nullptr) {
            // An empty prefix also drops the colon, so names stand bare and rely on the default
            // namespace that binding declares below.
            const std::string prefix = spelling->prefix.empty() ? "" : spelling->prefix + ":";
            // Each step begins at the start of a path segment, so a prefix is replaced only there:
            // with prefix "x", "tns1:A/tns1:B" becomes "x:A/x:B".
            for (size_t at = 0; at < topic.size(); at = topic.find('/', at) + 1) {
                if (topic.compare(at, 5, "tns1:") == 0) {
                    topic.replace(at, 5, prefix);
                }
                // This stop is needed: after the last segment find() returns npos, and npos + 1 is
                // 0, which would start the loop over without end.
                if (topic.find('/', at) == std::string::npos) {
                    break;
                }
            }
            topic = spelling->padding + topic + spelling->padding;
            binding = " xmlns" + (spelling->prefix.empty() ? "" : ":" + spelling->prefix) + "=\"" + spelling->ns + "\"";
        }
        // The namespace declaration goes on the message element or on the topic itself. With any
        // other binding value it is not written here, and the prefix must be declared further out.
        const bool onMessage = spelling != nullptr && spelling->binding == TopicSpelling::Binding::Message;
        const bool onTopic = spelling != nullptr && spelling->binding == TopicSpelling::Binding::Topic;
        out += "<wsnt:NotificationMessage" + (onMessage ? binding : "") + ">";
        if (!reference.empty()) {
            out += "<wsnt:SubscriptionReference><wsa5:Address>" + reference +
                   "</wsa5:Address></wsnt:SubscriptionReference>";
        }
        out += "<wsnt:Topic Dialect=\"" + std::string(kDialect) + "\"" + (onTopic ? binding : "") + ">" + topic +
               "</wsnt:Topic>";
        // The message is inserted verbatim; it uses the "tt" prefix, which the surrounding
        // envelope has to declare.
        out += "<wsnt:Message>" + e.messageXml + "</wsnt:Message></wsnt:NotificationMessage>";
    }
    return out;
}

// The request in that many pieces with a pause between them, from the local
// address "from" when one is given, the peer's closing awaited.
bool sendPieces(const std::string &host, uint16_t port, const std::string &request, size_t pieces, uint32_t pauseMs,
                const std::string &from)
{
    const int sock = connectFrom(host, port, from);
    if (sock < 0) {
        return false;
    }
    // Turns off the delay that merges small writes, so that the pieces tend to leave as separate
    // segments.
    int one = 1;
    (void)::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // Rounds up so that nothing is left over: 10 bytes in 4 pieces gives steps of 3, sent as 3, 3,
    // 3 and 1. Short requests may need fewer pieces than asked. The count must not be 0, which
    // postNotify() ensures.
    size_t step = (request.size() + pieces - 1) / pieces;
    bool ok = true;
    for (size_t at = 0; at < request.size() && ok; at += step) {
        if (at != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        std::string part = request.substr(at, step);
        // MSG_NOSIGNAL turns a closed connection into an error result instead of a SIGPIPE that
        // would end the process. A partial send counts as a failure.
        ok = ::send(sock, part.data(), part.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(part.size());
    }
    // Each read waits at most 5 seconds, so a peer that never closes cannot hold the caller
    // forever.
    struct timeval tv = {5, 0};
    (void)::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char buf[256];
    // The reply is read and thrown away until the peer closes or the wait runs out. The result
    // speaks of the sending alone, not of the peer's status code.
    while (ok && ::recv(sock, buf, sizeof(buf), 0) > 0) {
    }
    ::close(sock);
    return ok;
}

}  // namespace

OnvifEvents::OnvifEvents(OnvifCamera &camera, Server &server) : m_camera(camera), m_server(server)
{
    // The handlers capture this object by pointer, so it has to exist for as long as the camera
    // may call them.
    camera.answer("wsnt:Subscribe", [this](const SoapRequest &req) { return onSubscribe(req); });
    camera.answer("wsnt:Renew", [this](const SoapRequest &req) { return onRenew(req); });
    camera.answer("wsnt:Unsubscribe", [this](const SoapRequest &req) { return onUnsubscribe(req); });
    camera.answer("tev:CreatePullPointSubscription", [this](const SoapRequest &req) { return onCreatePullPoint(req); });
    camera.answer("tev:PullMessages", [this](const SoapRequest &req) { return onPull(req); });
    // A first property with motion off, so a new pull point has an initial state to deliver even
    // if nothing was raised before.
    m_state.push_back(motion(false));
}

OnvifEvent OnvifEvents::motion(bool on, const std::string &sourceToken)
{
    // Topics are built with the "tns1:" prefix because holders() looks for exactly that when it
    // rewrites them in another spelling.
    return {"tns1:VideoSource/MotionAlarm",
            ttMessage(simpleItem("VideoSourceConfigurationToken", sourceToken),
                      simpleItem("State", on ? "true" : "false"))};
}

OnvifEvent OnvifEvents::inputAlarm(bool on, const std::string &inputToken)
{
    return {"tns1:Device/Trigger/DigitalInput",
            ttMessage(simpleItem("InputToken", inputToken), simpleItem("LogicalState", on ? "true" : "false"))};
}

std::string OnvifEvents::notifyEnvelope(const std::vector<OnvifEvent> &events, const std::string &reference)
{
    // No spelling is passed, so the topics keep their "tns1:" form whatever setTopicSpelling() was
    // told.
    return envelopeOf(holders(events, reference));
}

std::string OnvifEvents::envelopeOf(const std::string &holdersXml)
{
    // Declares the prefixes that the inserted parts depend on, "tt" for messages and "tns1" for
    // topics in their plain form. The holders go in as finished XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:wsa5=\"http://www.w3.org/2005/08/addressing\" xmlns:wsnt=\"http://docs.oasis-open.org/wsn/b-2\" "
           "xmlns:tev=\"http://www.onvif.org/ver10/events/wsdl\" xmlns:tt=\"http://www.onvif.org/ver10/schema\" "
           "xmlns:tns1=\"http://www.onvif.org/ver10/topics\"><SOAP-ENV:Header><wsa5:Action>"
           "http://docs.oasis-open.org/wsn/bw-2/NotificationConsumer/Notify</wsa5:Action></SOAP-ENV:Header>"
           "<SOAP-ENV:Body><wsnt:Notify>" +
           holdersXml + "</wsnt:Notify></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

bool OnvifEvents::postNotify(const std::string &consumer, const std::string &body, size_t pieces, uint32_t pauseMs,
                             const std::string &from)
{
    std::string host;
    uint16_t port = 0;
    std::string path;
    if (!splitUrl(consumer, host, port, path)) {
        return false;
    }
    // splitUrl() removed the brackets of an IPv6 host for connecting; the Host header needs them
    // back to keep the port apart from the address.
    const std::string hostText = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    // Content-Length counts the bytes of the body, so the body must be complete before the header
    // is written.
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + hostText + ":" + std::to_string(port) +
                          "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // 0 and 1 both mean one send. This also keeps 0 away from the division in sendPieces().
    if (pieces <= 1) {
        return sendRaw(host, port, request, nullptr, 3000, from);
    }
    return sendPieces(host, port, request, pieces, pauseMs, from);
}

size_t OnvifEvents::notify(const std::vector<OnvifEvent> &events, bool withReference)
{
    std::vector<Subscription> subs;
    bool spelled = false;
    TopicSpelling spelling;
    {
        // The lock covers only the copying. Sending under it would make the handlers wait for slow
        // consumers, and a consumer that renews or unsubscribes while being notified could not get
        // its answer.
        std::lock_guard<std::mutex> lock(m_lock);
        subs = m_subs;
        spelled = m_bSpelled;
        spelling = m_spelling;
    }
    size_t reached = 0;
    // Works on the copy, so a subscription that ends during the loop may still get this round.
    for (const Subscription &s : subs) {
        const std::string body =
            envelopeOf(holders(events, withReference ? s.reference : "", spelled ? &spelling : nullptr));
        // Dead subscriptions are skipped before any connection is made. The server's address is
        // passed as the local one, so the notification comes from where the camera is reached.
        if (s.live && postNotify(s.consumer, body, 0, 0, m_server.address())) {
            ++reached;
        }
    }
    return reached;
}

void OnvifEvents::setTopicSpelling(const TopicSpelling &spelling)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // From here on both pushed and pulled events use the spelling; a later call replaces it.
    m_bSpelled = true;
    m_spelling = spelling;
}

void OnvifEvents::queuePull(const std::vector<OnvifEvent> &events)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Replaces a batch that was not yet fetched instead of adding to it.
    m_pull = events;
}

std::vector<std::string> OnvifEvents::consumers() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> out;
    for (const Subscription &s : m_subs) {
        if (s.live) {
            out.push_back(s.consumer);
        }
    }
    return out;
}

size_t OnvifEvents::subscribed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Counts all subscriptions ever made, including ended ones, whereas consumers() lists the live
    // ones only.
    return m_subs.size();
}

size_t OnvifEvents::renewed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_renewed;
}

size_t OnvifEvents::unsubscribed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_unsubscribed;
}

void OnvifEvents::failRenew(bool fail)
{
    if (fail) {
        // The refusal is set on the camera, not in onRenew(), and no member of this object
        // changes, so the mutex is not needed.
        m_camera.fault("Renew", SoapFault::invalidArgVal(), 0);
    } else {
        m_camera.clearFaults();
    }
}

void OnvifEvents::setNextReference(const std::string &reference)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nextReference = reference;
}

std::string OnvifEvents::onSubscribe(const SoapRequest &req)
{
    std::string consumer = innerText(req.element("ConsumerReference"), "Address");
    std::lock_guard<std::mutex> lock(m_lock);
    // The number follows the count of entries, and entries are never removed, so generated paths
    // do not repeat: the first is subscription_1. A reference set by a test replaces the address,
    // yet its entry still counts for the next number.
    std::string reference = m_nextReference.empty()
                                ? m_server.url("/onvif/subscription_" + std::to_string(m_subs.size() + 1))
                                : m_nextReference;
    // The preset reference is good for one Subscribe; the one after it gets a generated address
    // again.
    m_nextReference.clear();
    m_subs.push_back({reference, consumer, true});
    return "<wsnt:SubscribeResponse><wsnt:SubscriptionReference><wsa5:Address>" + reference +
           "</wsa5:Address></wsnt:SubscriptionReference><wsnt:CurrentTime>" + utcNow() +
           "</wsnt:CurrentTime><wsnt:TerminationTime>" + utcNow() +
           "</wsnt:TerminationTime></wsnt:SubscribeResponse>";
}

std::string OnvifEvents::onRenew(const SoapRequest &req)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The request path tells the two kinds apart; the 17 is the length of this prefix. A shorter
    // path simply does not match.
    if (req.path.compare(0, 17, "/onvif/pullpoint_") == 0) {
        PullPoint *point = pullPointAt(req.path);
        if (point == nullptr) {
            // The fault is handed to the camera and the empty text returned with it stands for no
            // answer.
            OnvifCamera::refuseAnswer(unknownSubscription());
            return std::string();
        }
        const Clock::duration lifetime = lifetimeOf(req.text("TerminationTime"));
        // The new lifetime counts from now and is not added to what was left: with 50 seconds to
        // go, a renewal for PT1M ends 60 seconds from now.
        point->end = Clock::now() + lifetime;
        ++m_pullRenewed;
        // Expiry runs on Clock while the reply needs calendar time. One reading serves both
        // fields, so their difference is exactly the lifetime granted.
        const std::time_t now = std::time(nullptr);
        return "<wsnt:RenewResponse><wsnt:TerminationTime>" +
               utcText(now + std::chrono::duration_cast<std::chrono::seconds>(lifetime).count()) +
               "</wsnt:TerminationTime><wsnt:CurrentTime>" + utcText(now) +
               "</wsnt:CurrentTime></wsnt:RenewResponse>";
    }
    ++m_renewed;
    return "<wsnt:RenewResponse><wsnt:TerminationTime>" + utcNow() + "</wsnt:TerminationTime></wsnt:RenewResponse>";
}

std::string OnvifEvents::onUnsubscribe(const SoapRequest &req)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (req.path.compare(0, 17, "/onvif/pullpoint_") == 0) {
        PullPoint *point = pullPointAt(req.path);
        if (point == nullptr) {
            OnvifCamera::refuseAnswer(unknownSubscription());
            return std::string();
        }
        // The entry stays in the list, as its position is part of the numbering. A later request
        // to this path gets the unknown-subscription fault.
        point->live = false;
        return "<wsnt:UnsubscribeResponse/>";
    }
    for (Subscription &s : m_subs) {
        // The reference is a full URL and the request has only the path, so the ends are compared.
        // The size check must come first, or the subtraction would wrap around. Testing live keeps
        // a repeated Unsubscribe from being counted twice.
        if (s.live && s.reference.size() >= req.path.size() &&
            s.reference.compare(s.reference.size() - req.path.size(), std::string::npos, req.path) == 0) {
            s.live = false;
            ++m_unsubscribed;
        }
    }
    return "<wsnt:UnsubscribeResponse/>";
}

OnvifEvents::PullPoint *OnvifEvents::pullPointAt(const std::string &path)
{
    // The caller must hold the mutex, also while it uses the returned pointer: a new pull point
    // may move the whole vector.
    for (PullPoint &p : m_pullPoints) {
        if (p.path != path) {
            continue;
        }
        // There is no timer. A pull point that has run out is marked dead the first time someone
        // looks it up, and the end time itself already counts as expired.
        if (p.live && Clock::now() >= p.end) {
            p.live = false;
        }
        return p.live ? &p : nullptr;
    }
    return nullptr;
}

OnvifEvents::Clock::duration OnvifEvents::lifetimeOf(const std::string &requested) const
{
    const int64_t asked = durationSeconds(requested);
    std::chrono::seconds lifetime = asked > 0 ? std::chrono::seconds(asked) : kDefaultLifetime;
    // A cap of 0 means no limit. With a cap of 30, a request for PT10M gets 30 seconds, and so
    // does one without a lifetime, since the default of 60 is capped too.
    if (m_lifetimeCap > 0 && lifetime > std::chrono::seconds(m_lifetimeCap)) {
        lifetime = std::chrono::seconds(m_lifetimeCap);
    }
    return lifetime;
}

std::string OnvifEvents::onCreatePullPoint(const SoapRequest &req)
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t live = 0;
    for (PullPoint &p : m_pullPoints) {
        // The lookup also retires expired pull points, so these do not use up the limit.
        live += pullPointAt(p.path) != nullptr ? 1 : 0;
    }
    if (live >= kMaxPullPoints) {
        SoapFault full = SoapFault::subcodeOnly("ter:Action");
        full.reason = "Maximum number of subscriptions reached";
        OnvifCamera::refuseAnswer(full);
        return std::string();
    }
    const Clock::duration lifetime = lifetimeOf(req.text("InitialTerminationTime"));
    PullPoint point;
    point.path = "/onvif/pullpoint_" + std::to_string(m_pullPoints.size() + 1);
    point.end = Clock::now() + lifetime;
    // A new pull point first delivers the current state of each property, marked as initial;
    // events raised later follow behind it in the queue.
    for (const OnvifEvent &e : m_state) {
        point.queue.push_back(initialized(e));
    }
    m_pullPoints.push_back(point);
    const std::time_t now = std::time(nullptr);
    return "<tev:CreatePullPointSubscriptionResponse><tev:SubscriptionReference><wsa5:Address>" +
           m_server.url(point.path) + "</wsa5:Address></tev:SubscriptionReference><wsnt:CurrentTime>" +
           utcText(now) + "</wsnt:CurrentTime><wsnt:TerminationTime>" +
           utcText(now + std::chrono::duration_cast<std::chrono::seconds>(lifetime).count()) +
           "</wsnt:TerminationTime></tev:CreatePullPointSubscriptionResponse>";
}

std::string OnvifEvents::onPull(const SoapRequest &req)
{
    std::vector<OnvifEvent> events;
    bool spelled = false;
    TopicSpelling spelling;
    std::time_t end = std::time(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        PullPoint *point = pullPointAt(req.path);
        if (point == nullptr && req.path.compare(0, 17, "/onvif/pullpoint_") == 0) {
            OnvifCamera::refuseAnswer(unknownSubscription());
            return std::string();
        }
        if (point != nullptr) {
            // A missing, unreadable or negative limit becomes 0, and then nothing is taken from
            // the queue.
            const long limit = std::strtol(req.text("MessageLimit").c_str(), nullptr, 10);
            // Takes the oldest events and leaves the rest for the next pull: with 5 queued and a
            // limit of 2, 3 remain. The request is answered at once, even when there is nothing to
            // send.
            const size_t take = std::min(point->queue.size(), static_cast<size_t>(limit > 0 ? limit : 0));
            events.assign(point->queue.begin(), point->queue.begin() + static_cast<std::ptrdiff_t>(take));
            point->queue.erase(point->queue.begin(), point->queue.begin() + static_cast<std::ptrdiff_t>(take));
            // Adds the seconds left on the pull point, rounded down, to the calendar time read
            // above. On a path that is not a pull point the end stays at that time.
            end += std::chrono::duration_cast<std::chrono::seconds>(point->end - Clock::now()).count();
        }
        // The batch from queuePull() comes on top of the message limit and also goes to paths
        // outside the pull points. Clearing it makes sure that it is delivered once.
        events.insert(events.end(), m_pull.begin(), m_pull.end());
        m_pull.clear();
        spelled = m_bSpelled;
        spelling = m_spelling;
    }
    return "<tev:PullMessagesResponse><tev:CurrentTime>" + utcNow() + "</tev:CurrentTime><tev:TerminationTime>" +
           utcText(end) + "</tev:TerminationTime>" + holders(events, "", spelled ? &spelling : nullptr) +
           "</tev:PullMessagesResponse>";
}

size_t OnvifEvents::raise(const std::vector<OnvifEvent> &events)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A property is its topic and its source.
    auto sourceOf = [](const OnvifEvent &e) { return innerText(e.messageXml, "Source"); };
    for (const OnvifEvent &e : events) {
        auto same = std::find_if(m_state.begin(), m_state.end(), [&](const OnvifEvent &known) {
            return known.topic == e.topic && sourceOf(known) == sourceOf(e);
        });
        if (same != m_state.end()) {
            *same = e;
        } else {
            m_state.push_back(e);
        }
    }
    // The events go to the pull points that are live now, while those made later start from
    // m_state. Pushed subscriptions are not served here; that takes notify().
    size_t reached = 0;
    for (PullPoint &p : m_pullPoints) {
        if (pullPointAt(p.path) != nullptr) {
            p.queue.insert(p.queue.end(), events.begin(), events.end());
            ++reached;
        }
    }
    return reached;
}

size_t OnvifEvents::livePullPoints() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t live = 0;
    for (const PullPoint &p : m_pullPoints) {
        // This method is const and cannot use pullPointAt(), which marks expired entries, so it
        // checks the end time itself.
        live += p.live && Clock::now() < p.end ? 1 : 0;
    }
    return live;
}

size_t OnvifEvents::pullPointsMade() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pullPoints.size();
}

size_t OnvifEvents::pullPointRenewals() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Only renewals that were granted are counted, and apart from those of pushed subscriptions,
    // which renewed() reports.
    return m_pullRenewed;
}

void OnvifEvents::setPullPointLifetime(uint32_t seconds)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Applies to pull points made or renewed from now on; end times already given are kept.
    m_lifetimeCap = seconds;
}

void OnvifEvents::expirePullPoints()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (PullPoint &p : m_pullPoints) {
        // Taking the earlier time never extends one that has already run out. The live flag is
        // left for the next lookup, which finds the end reached.
        p.end = std::min(p.end, Clock::now());
    }
}

}  // namespace devsim
