// devsim::OnvifCamera: a simulated ONVIF camera on a devsim::Server.
//
// Every POST to a path under "/onvif/" is read as a SOAP envelope (its own
// XML reading, not the library's) and answered by operation: from an answer
// set as data (the XML of the reply's body element) or computed per request,
// with built-in answers for the device service (clock, identity, scopes,
// capabilities, services, network protocols) and the media service (see onvif_media.h). Every request but the open ones (the clock read,
// unless changed) must carry a WS-Security UsernameToken with a password
// digest that the camera checks against its own clock, which may run ahead
// of or behind this machine's; a token that fails is answered with the
// NotAuthorized fault "Sender not Authorized". Faults can be scripted per
// operation, including silence past the client's time-out. The camera also
// answers unicast WS-Discovery probes on a UDP port of 127.0.0.1 and keeps
// every request for wire assertions.
//
//   devsim::Server s;
//   s.start();
//   devsim::OnvifCamera cam(s);
//   cam.setCredentials("admin", "pw");
//   cam.setClockSkew(3600);                        // an hour ahead
//   cam.answer("trt:GetProfiles", "<trt:GetProfilesResponse>...</trt:GetProfilesResponse>");
//   cam.fault("GetScopes", devsim::SoapFault::invalidArgVal(), 1);
//   ... s.url("/onvif/device_service") ...
//   cam.requests("GetCapabilities");
//
// Answers are keyed by "<prefix>:<operation>" (the camera's prefix of the
// request's namespace, see declarePrefix) or by the bare operation name; the
// prefixed key wins, so one name in two services can answer differently.
// Answer bodies use the camera's prefixes (tt, tds, trt, tr2, tptz, timg,
// tev, wsnt, tse, trp, trv, tls, tmd, tan, ter, tpl, tplt ...), which every answer's
// envelope declares.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "onvif_device_state.h"
#include "onvif_media.h"
#include "onvif_recordings.h"

namespace devsim {

// One SOAP request as the camera read it.
struct SoapRequest {
    std::string path;          // the HTTP path it was posted to
    std::string envelope;      // the body as sent
    std::string envelopeNs;    // namespace of the Envelope element
    std::string operation;     // local name of the Body's first element
    std::string operationNs;   // its namespace
    std::string httpAuthorization;  // the HTTP "Authorization" header, empty when none
    std::string action;        // the SOAP action, without quotes; empty when none
    // The attachments of an MTOM request: {content ID without "<>", bytes}.
    std::vector<std::pair<std::string, std::string>> attachments;

    // The UsernameToken as sent (all empty when there was none).
    bool hasToken = false;
    std::string username;
    std::string passwordType;
    std::string password;      // the digest text
    std::string nonce;         // Base64 as sent
    std::string created;
    std::string tokenId;       // wsu:Id
    bool nonceEncodingType = false;  // the Nonce carried an EncodingType attribute
    bool securityAttributes = false; // the Security block carried mustUnderstand or actor

    bool authorised = false;   // the token passed (or the operation is open)
    std::string refusal;       // why the token was refused; empty otherwise

    // The text of the first element of that local name in the envelope;
    // empty when none.
    std::string text(const std::string &localName) const;
    // The texts of every element of that local name, in document order.
    std::vector<std::string> texts(const std::string &localName) const;
    // The first element of that local name as it was sent, tags included.
    std::string element(const std::string &localName) const;
};

// A fault the camera answers instead of an operation's answer.
struct SoapFault {
    int httpStatus = 400;
    std::string code = "SOAP-ENV:Sender";  // SOAP 1.2 Code Value (SOAP 1.1 faultcode)
    std::string subcode;                   // the first Subcode Value; empty: none
    std::string innerSubcode;              // the Subcode Value inside the first; empty: none
    std::string reason;                    // Reason Text (SOAP 1.1 faultstring)
    bool soap11 = false;                   // a SOAP 1.1 envelope
    uint32_t silenceMs = 0;                // no answer for this long, then the connection drops
    bool emptyBody = false;                // the HTTP status alone
    // A header of WS-Addressing 1.0 items (RelatesTo the request's MessageID
    // when it had one, To, ReplyTo, Action), each marked mustUnderstand.
    bool addressing = false;

    // Sender, ter:NotAuthorized, "Sender not Authorized" (what a refused token gets).
    static SoapFault notAuthorized();
    static SoapFault invalidArgVal();
    // What cameras answer for a token they do not have: HTTP 500, Sender,
    // ter:InvalidArgVal / ter:NoToken, with the addressing header.
    static SoapFault noToken();
    // A SOAP 1.2 fault whose only matchable item is the subcode (its reason
    // names nothing the client knows).
    static SoapFault subcodeOnly(const std::string &subcode);
    static SoapFault soap11Fault(const std::string &faultcode, const std::string &faultstring);
    static SoapFault silence(uint32_t ms);
    static SoapFault httpOnly(int status);
};

// What the camera sends back for one probe.
enum class ProbeReply {
    Match,         // ProbeMatches answering the probe, with the probe XAddrs
    OtherMessage,  // ProbeMatches that answers another MessageID (another address in it)
    NoRelatesTo,   // ProbeMatches without RelatesTo (another address in it)
    NotAMatch,     // a Probe instead of ProbeMatches
    NoXAddrs,      // ProbeMatches answering the probe, its match without XAddrs
};

class OnvifCamera {
public:
    using AnswerFn = std::function<std::string(const SoapRequest &)>;

    // Installs the camera on "POST /onvif/*" of the server (which keeps
    // Auth::None: the camera checks its own tokens).
    explicit OnvifCamera(Server &server);
    ~OnvifCamera();
    OnvifCamera(const OnvifCamera &) = delete;
    OnvifCamera &operator=(const OnvifCamera &) = delete;

    // ---- authentication and clock
    void setCredentials(const std::string &user, const std::string &password);
    // The camera's clock runs this many seconds ahead of this machine's
    // (behind when negative).
    void setClockSkew(int64_t seconds);
    int64_t clockSkew() const;
    // A token created further than this from the camera's clock is refused
    // (10 s unless changed).
    void setTokenWindow(int64_t seconds);
    // An open operation is answered without a token (only
    // GetSystemDateAndTime, unless changed).
    void setOpen(const std::string &operation, bool open);

    // ---- answers
    // The XML of the answer's body element for the operation (key as in the
    // file comment); replaces a built-in answer.
    void answer(const std::string &operation, const std::string &bodyXml);
    void answer(const std::string &operation, AnswerFn handler);
    // Called from inside a handler: the request is answered with the fault
    // instead of what the handler returns.
    static void refuseAnswer(const SoapFault &fault);
    // A prefix every answer's envelope declares.
    void declarePrefix(const std::string &prefix, const std::string &uri);
    // The SOAP 1.2 envelope the camera answers with, around that body
    // element (for peers that frame the camera's answers themselves).
    std::string envelope(const std::string &bodyXml) const;

    // ---- data of the built-in device answers
    void setDeviceInfo(const std::string &manufacturer, const std::string &model, const std::string &firmware,
                       const std::string &serial, const std::string &hardwareId);
    void setScopes(const std::vector<std::string> &scopes);
    // The address a service is announced at, by its capability name (Media,
    // Events, Imaging, PTZ, Analytics, DeviceIO, Display, Search, Replay,
    // Receiver; Media2 in GetServices only). Empty: not offered. By default
    // every service is offered at this server under "/onvif/<name>_service".
    void setServiceAddress(const std::string &service, const std::string &address);
    // What the media service answers with (by default OnvifMedia::camera(2, 1)):
    // sources, profiles of media 1 and media2, view configurations, stream
    // and snapshot addresses, key frames. Media2 is offered unless its
    // service address is set empty.
    void setMedia(const OnvifMedia &media);
    // The recordings the search and replay services answer from (by default
    // OnvifRecordings::sample()), and the searches not ended yet.
    void setRecordings(const OnvifRecordings &recordings);
    size_t openSearches() const;
    // Which parts GetSystemDateAndTime holds (all, unless changed).
    void setSystemTimeParts(bool utc, bool local, bool zone);
    void setTimeZone(const std::string &tz);

    // The device service's settings, configuration files and firmware
    // uploads (network, NTP, relays, backups ...).
    OnvifDeviceState &deviceState();

    // ---- scripted faults
    // The next `times` requests of the operation get the fault (every one
    // when times is 0); "*" stands for any operation.
    void fault(const std::string &operation, const SoapFault &fault, uint32_t times = 0);
    void clearFaults();

    // ---- what arrived
    std::vector<SoapRequest> requests() const;
    std::vector<SoapRequest> requests(const std::string &operation) const;
    void clearRequests();

    // ---- WS-Discovery
    // Starts answering probes on 127.0.0.1, on an ephemeral UDP port: the
    // port, 0 when it cannot bind. Stopped with the camera.
    uint16_t startProbe();
    uint16_t probePort() const;
    // The XAddrs text of a match (this server's device service unless changed).
    void setProbeXAddrs(const std::string &xaddrs);
    // The datagrams sent for each probe, in order (one Match unless changed;
    // none: the camera stays silent).
    void setProbeReplies(const std::vector<ProbeReply> &replies);
    // The probes received, as sent.
    std::vector<std::string> probes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace devsim
