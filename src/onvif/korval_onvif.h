/*
 * The SOAP interface of the library's ONVIF client, written by hand for the
 * requests it sends and the replies it reads. soapcpp2 turns this file into
 * the serialisers and client calls at build time (see cmake/korval_gsoap.cmake);
 * nothing generated from it is kept in the source tree.
 *
 * Grow it by adding the types and operations a request needs, with the element
 * names, order and namespaces of the standard's service descriptions. Reply
 * members are optional here even where the standard requires them: a device
 * that leaves one out still gives the rest of its answer, and the adapter
 * decides what a missing element means.
 *
 * The error namespace of the device services is deliberately absent from the
 * namespace table: gSOAP then renders a fault code in it as
 * "<namespace URI>":<local name>, which is the form the fault-to-code table
 * compares against, whatever prefix the device chose.
 */

// SOAP 1.2 envelope and encoding namespaces come from soapcpp2's -2 option.

// xsd:duration as a signed 64-bit count of milliseconds (the type from
// gSOAP's custom headers) and xsd:dateTime as seconds since 1970; both
// serialisers are in soap_time_types.cpp.
#import "custom/duration.h"
extern typedef time_t xsd__dateTime;
// MTOM attachments (configuration backup and restore).
#import "xop.h"

//gsoap tt schema namespace: http://www.onvif.org/ver10/schema
//gsoap tt schema elementForm: qualified
//gsoap tt schema attributeForm: unqualified

//gsoap tds service name: DeviceBinding
//gsoap tds service namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds schema namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds schema elementForm: qualified
//gsoap tds schema attributeForm: unqualified

//gsoap wsse schema namespace: http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd
//gsoap wsse schema elementForm: qualified
//gsoap wsse schema attributeForm: unqualified
//gsoap wsu schema namespace: http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd
//gsoap wsu schema elementForm: qualified
//gsoap wsu schema attributeForm: unqualified

//gsoap wsa schema namespace: http://schemas.xmlsoap.org/ws/2004/08/addressing
//gsoap wsa schema elementForm: qualified
//gsoap wsa schema attributeForm: unqualified

//gsoap trt service name: MediaBinding
//gsoap trt service namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap trt service style: document
//gsoap trt service encoding: literal
//gsoap trt schema namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap trt schema elementForm: qualified
//gsoap trt schema attributeForm: unqualified

// Media version 2; the prefix is the one its namespace table declares.
//gsoap ns1 service name: Media2Binding
//gsoap ns1 service namespace: http://www.onvif.org/ver20/media/wsdl
//gsoap ns1 service style: document
//gsoap ns1 service encoding: literal
//gsoap ns1 schema namespace: http://www.onvif.org/ver20/media/wsdl
//gsoap ns1 schema elementForm: qualified
//gsoap ns1 schema attributeForm: unqualified

//gsoap tptz service name: PTZBinding
//gsoap tptz service namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap tptz service style: document
//gsoap tptz service encoding: literal
//gsoap tptz schema namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap tptz schema elementForm: qualified
//gsoap tptz schema attributeForm: unqualified

//gsoap trp service name: ReplayBinding
//gsoap trp service namespace: http://www.onvif.org/ver10/replay/wsdl
//gsoap trp service style: document
//gsoap trp service encoding: literal
//gsoap trp schema namespace: http://www.onvif.org/ver10/replay/wsdl
//gsoap trp schema elementForm: qualified
//gsoap trp schema attributeForm: unqualified

//gsoap trv service name: ReceiverBinding
//gsoap trv service namespace: http://www.onvif.org/ver10/receiver/wsdl
//gsoap trv service style: document
//gsoap trv service encoding: literal
//gsoap trv schema namespace: http://www.onvif.org/ver10/receiver/wsdl
//gsoap trv schema elementForm: qualified
//gsoap trv schema attributeForm: unqualified

//gsoap tls service name: DisplayBinding
//gsoap tls service namespace: http://www.onvif.org/ver10/display/wsdl
//gsoap tls service style: document
//gsoap tls service encoding: literal
//gsoap tls schema namespace: http://www.onvif.org/ver10/display/wsdl
//gsoap tls schema elementForm: qualified
//gsoap tls schema attributeForm: unqualified

//gsoap tmd service name: DeviceIOBinding
//gsoap tmd service namespace: http://www.onvif.org/ver10/deviceIO/wsdl
//gsoap tmd service style: document
//gsoap tmd service encoding: literal
//gsoap tmd schema namespace: http://www.onvif.org/ver10/deviceIO/wsdl
//gsoap tmd schema elementForm: qualified
//gsoap tmd schema attributeForm: unqualified

//gsoap tse service name: SearchBinding
//gsoap tse service namespace: http://www.onvif.org/ver10/search/wsdl
//gsoap tse service style: document
//gsoap tse service encoding: literal
//gsoap tse schema namespace: http://www.onvif.org/ver10/search/wsdl
//gsoap tse schema elementForm: qualified
//gsoap tse schema attributeForm: unqualified

//gsoap tan service name: AnalyticsBinding
//gsoap tan service namespace: http://www.onvif.org/ver20/analytics/wsdl
//gsoap tan service style: document
//gsoap tan service encoding: literal
//gsoap tan schema namespace: http://www.onvif.org/ver20/analytics/wsdl
//gsoap tan schema elementForm: qualified
//gsoap tan schema attributeForm: unqualified

// The plus service: the maker's own, beside the ONVIF services, under the
// same root. Its messages in tpl, its types in tplt.
//gsoap tpl service name: PlusBinding
//gsoap tpl service namespace: http://www.onvif.org/ver10/plus/wsdl
//gsoap tpl service style: document
//gsoap tpl service encoding: literal
//gsoap tpl schema namespace: http://www.onvif.org/ver10/plus/wsdl
//gsoap tpl schema elementForm: qualified
//gsoap tpl schema attributeForm: unqualified
//gsoap tplt schema namespace: http://www.onvif.org/ver10/plus/schema
//gsoap tplt schema elementForm: qualified
//gsoap tplt schema attributeForm: unqualified

// Events: the ONVIF event service (tev) and the WS-BaseNotification
// messages it and its subscription managers answer (wsnt), addressed with
// WS-Addressing 1.0 (wsa5).
//gsoap tev service name: EventBinding
//gsoap tev service namespace: http://www.onvif.org/ver10/events/wsdl
//gsoap tev service style: document
//gsoap tev service encoding: literal
//gsoap tev schema namespace: http://www.onvif.org/ver10/events/wsdl
//gsoap tev schema elementForm: qualified
//gsoap tev schema attributeForm: unqualified
//gsoap wsnt schema namespace: http://docs.oasis-open.org/wsn/b-2
//gsoap wsnt schema elementForm: qualified
//gsoap wsnt schema attributeForm: unqualified
//gsoap wsa5 schema namespace: http://www.w3.org/2005/08/addressing
//gsoap wsa5 schema elementForm: qualified
//gsoap wsa5 schema attributeForm: unqualified

//gsoap wsdd service name: DiscoveryBinding
//gsoap wsdd service namespace: http://schemas.xmlsoap.org/ws/2005/04/discovery
//gsoap wsdd schema namespace: http://schemas.xmlsoap.org/ws/2005/04/discovery
//gsoap wsdd schema elementForm: qualified
//gsoap wsdd schema attributeForm: unqualified


/* ---- WS-Security: the user token of a signed request ------------------ */

struct _wsse__Password {
    char *__item;
    @char *Type;
};

struct _wsse__UsernameToken {
    char *Username;
    struct _wsse__Password *Password;
    char *Nonce;
    char *wsu__Created;
    @char *wsu__Id;
};

struct _wsse__Security {
    struct _wsse__UsernameToken *UsernameToken;
};


/* ---- WS-Addressing (2004/08, as WS-Discovery 2005/04 speaks it) -------- */

struct wsa__Relationship {
    char *__item;
    @char *RelationshipType;
};

struct wsa__EndpointReferenceType {
    char *Address;
};

/* ---- WS-Addressing 1.0 (the event service's subscriptions) ------------ */

struct wsa5__EndpointReferenceType {
    char *Address 0;
};

struct wsa5__RelatesToType {
    char *__item;
    @char *RelationshipType 0;
};


/* ---- the header block of every request and reply ----------------------- */

// Every addressing item a reply may carry, in both versions: a device marks
// them mustUnderstand, and an item not known here would fail the reply.
struct SOAP_ENV__Header {
    struct _wsse__Security *wsse__Security 0;
    char *wsa__MessageID 0;
    struct wsa__Relationship *wsa__RelatesTo 0;
    struct wsa__EndpointReferenceType *wsa__From 0;
    struct wsa__EndpointReferenceType *wsa__ReplyTo 0;
    struct wsa__EndpointReferenceType *wsa__FaultTo 0;
    char *wsa__To 0;
    char *wsa__Action 0;
    char *wsa5__MessageID 0;
    struct wsa5__RelatesToType *wsa5__RelatesTo 0;
    struct wsa5__EndpointReferenceType *wsa5__From 0;
    struct wsa5__EndpointReferenceType *wsa5__ReplyTo 0;
    struct wsa5__EndpointReferenceType *wsa5__FaultTo 0;
    char *wsa5__To 0;
    char *wsa5__Action 0;
};


/* ---- schema types --------------------------------------------------------- */

// Capability blocks are read for their service address only.
struct tt__AnalyticsCapabilities { char *XAddr 0; };
struct tt__EventCapabilities { char *XAddr 0; };
struct tt__ImagingCapabilities { char *XAddr 0; };
struct tt__MediaCapabilities { char *XAddr 0; };
struct tt__PTZCapabilities { char *XAddr 0; };
struct tt__DeviceIOCapabilities { char *XAddr 0; };
struct tt__DisplayCapabilities { char *XAddr 0; };
struct tt__SearchCapabilities { char *XAddr 0; };
struct tt__ReplayCapabilities { char *XAddr 0; };
struct tt__ReceiverCapabilities { char *XAddr 0; };

struct tt__CapabilitiesExtension {
    struct tt__DeviceIOCapabilities *DeviceIO 0;
    struct tt__DisplayCapabilities *Display 0;
    struct tt__SearchCapabilities *Search 0;
    struct tt__ReplayCapabilities *Replay 0;
    struct tt__ReceiverCapabilities *Receiver 0;
};

struct tt__Capabilities {
    struct tt__AnalyticsCapabilities *Analytics 0;
    struct tt__EventCapabilities *Events 0;
    struct tt__ImagingCapabilities *Imaging 0;
    struct tt__MediaCapabilities *Media 0;
    struct tt__PTZCapabilities *PTZ 0;
    struct tt__CapabilitiesExtension *Extension 0;
};

struct tt__Scope {
    char *ScopeDef 0;   // Fixed or Configurable; not told apart
    char *ScopeItem 0;
};

struct tt__Time {
    int Hour 0;
    int Minute 0;
    int Second 0;
};

struct tt__Date {
    int Year 0;
    int Month 0;
    int Day 0;
};

struct tt__DateTime {
    struct tt__Date *Date 0;
    struct tt__Time *Time 0;
};

struct tt__TimeZone {
    char *TZ 0;
};

struct tt__SystemDateTime {
    char *DateTimeType 0;   // Manual or NTP
    bool DaylightSavings 0;
    struct tt__TimeZone *TimeZone 0;
    struct tt__DateTime *UTCDateTime 0;
    struct tt__DateTime *LocalDateTime 0;
};

struct tds__Service {
    char *Namespace 0;
    char *XAddr 0;
};


/* ---- device service -------------------------------------------------- */

struct _tds__GetDeviceInformation {

};

struct _tds__GetDeviceInformationResponse {
    char *Manufacturer 0;
    char *Model 0;
    char *FirmwareVersion 0;
    char *SerialNumber 0;
    char *HardwareId 0;
};

//gsoap tds service method-protocol: GetDeviceInformation SOAP
//gsoap tds service method-style: GetDeviceInformation document
//gsoap tds service method-encoding: GetDeviceInformation literal
//gsoap tds service method-action: GetDeviceInformation http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation
int __tds__GetDeviceInformation(struct _tds__GetDeviceInformation *tds__GetDeviceInformation,
                                struct _tds__GetDeviceInformationResponse &tds__GetDeviceInformationResponse);

struct _tds__GetCapabilities {
    int __sizeCategory;
    char **Category;   // All, Analytics, Device, Events, Imaging, Media, PTZ
};

struct _tds__GetCapabilitiesResponse {
    struct tt__Capabilities *Capabilities 0;
};

//gsoap tds service method-protocol: GetCapabilities SOAP
//gsoap tds service method-style: GetCapabilities document
//gsoap tds service method-encoding: GetCapabilities literal
//gsoap tds service method-action: GetCapabilities http://www.onvif.org/ver10/device/wsdl/GetCapabilities
int __tds__GetCapabilities(struct _tds__GetCapabilities *tds__GetCapabilities,
                           struct _tds__GetCapabilitiesResponse &tds__GetCapabilitiesResponse);

struct _tds__GetServices {
    bool IncludeCapability 1;
};

struct _tds__GetServicesResponse {
    int __sizeService 0;
    struct tds__Service *Service;
};

//gsoap tds service method-protocol: GetServices SOAP
//gsoap tds service method-style: GetServices document
//gsoap tds service method-encoding: GetServices literal
//gsoap tds service method-action: GetServices http://www.onvif.org/ver10/device/wsdl/GetServices
int __tds__GetServices(struct _tds__GetServices *tds__GetServices,
                       struct _tds__GetServicesResponse &tds__GetServicesResponse);

struct _tds__GetScopes {

};

struct _tds__GetScopesResponse {
    int __sizeScopes 0;
    struct tt__Scope *Scopes;
};

//gsoap tds service method-protocol: GetScopes SOAP
//gsoap tds service method-style: GetScopes document
//gsoap tds service method-encoding: GetScopes literal
//gsoap tds service method-action: GetScopes http://www.onvif.org/ver10/device/wsdl/GetScopes
int __tds__GetScopes(struct _tds__GetScopes *tds__GetScopes, struct _tds__GetScopesResponse &tds__GetScopesResponse);

struct _tds__GetSystemDateAndTime {

};

struct _tds__GetSystemDateAndTimeResponse {
    struct tt__SystemDateTime *SystemDateAndTime 0;
};

//gsoap tds service method-protocol: GetSystemDateAndTime SOAP
//gsoap tds service method-style: GetSystemDateAndTime document
//gsoap tds service method-encoding: GetSystemDateAndTime literal
//gsoap tds service method-action: GetSystemDateAndTime http://www.onvif.org/ver10/device/wsdl/GetSystemDateAndTime
int __tds__GetSystemDateAndTime(struct _tds__GetSystemDateAndTime *tds__GetSystemDateAndTime,
                                struct _tds__GetSystemDateAndTimeResponse &tds__GetSystemDateAndTimeResponse);

enum tt__NetworkProtocolType {
    tt__NetworkProtocolType__HTTP = 0,
    tt__NetworkProtocolType__HTTPS = 1,
    tt__NetworkProtocolType__RTSP = 2,
};

struct tt__NetworkProtocolExtension {

};

struct tt__NetworkProtocol {
    enum tt__NetworkProtocolType Name 1;
    bool Enabled 1;
    int __sizePort 0;
    int *Port;
    struct tt__NetworkProtocolExtension *Extension 0;
};

struct _tds__GetNetworkProtocols {

};

struct _tds__GetNetworkProtocolsResponse {
    int __sizeNetworkProtocols 0;
    struct tt__NetworkProtocol *NetworkProtocols;
};

//gsoap tds service method-protocol: GetNetworkProtocols SOAP
//gsoap tds service method-style: GetNetworkProtocols document
//gsoap tds service method-encoding: GetNetworkProtocols literal
//gsoap tds service method-action: GetNetworkProtocols http://www.onvif.org/ver10/device/wsdl/GetNetworkProtocols
int __tds__GetNetworkProtocols(struct _tds__GetNetworkProtocols *tds__GetNetworkProtocols,
                               struct _tds__GetNetworkProtocolsResponse &tds__GetNetworkProtocolsResponse);


/* ---- WS-Discovery (2005/04): the unicast probe and its matches -------- */

struct wsdd__ScopesType {
    char *__item;
    @char *MatchBy;
};

struct wsdd__ProbeType {
    char *Types 0;   // a list of QNames, as one text
    struct wsdd__ScopesType *Scopes 0;
};

struct wsdd__ProbeMatchType {
    struct wsa__EndpointReferenceType *wsa__EndpointReference 0;
    char *Types 0;
    struct wsdd__ScopesType *Scopes 0;
    char *XAddrs 0;   // one or more addresses separated by spaces
    unsigned int MetadataVersion 0;
};

struct wsdd__ProbeMatchesType {
    int __sizeProbeMatch 0;
    struct wsdd__ProbeMatchType *ProbeMatch;
};

// One-way messages: the probe goes out, a match comes back as a message of
// its own.
//gsoap wsdd service method-protocol: Probe SOAP
//gsoap wsdd service method-style: Probe document
//gsoap wsdd service method-encoding: Probe literal
//gsoap wsdd service method-action: Probe http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe
int __wsdd__Probe(struct wsdd__ProbeType *wsdd__Probe, void);

//gsoap wsdd service method-protocol: ProbeMatches SOAP
//gsoap wsdd service method-style: ProbeMatches document
//gsoap wsdd service method-encoding: ProbeMatches literal
//gsoap wsdd service method-action: ProbeMatches http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches
int __wsdd__ProbeMatches(struct wsdd__ProbeMatchesType *wsdd__ProbeMatches, void);


/* ---- media: the schema types of profiles, sources and stream addresses -- */

enum tt__VideoEncoding {
    tt__VideoEncoding__JPEG = 0,
    tt__VideoEncoding__MPEG4 = 1,
    tt__VideoEncoding__H264 = 2,
    tt__VideoEncoding__H265 = 3,   // beyond the schema's list; some devices send it
};

enum tt__AudioEncoding {
    tt__AudioEncoding__G711 = 0,
    tt__AudioEncoding__G726 = 1,
    tt__AudioEncoding__AAC = 2,
};

enum tt__StreamType {
    tt__StreamType__RTP_Unicast = 0,
    tt__StreamType__RTP_Multicast = 1,
};

enum tt__TransportProtocol {
    tt__TransportProtocol__UDP = 0,
    tt__TransportProtocol__TCP = 1,
    tt__TransportProtocol__RTSP = 2,
    tt__TransportProtocol__HTTP = 3,
};

struct tt__VideoSource {
    @char *token 0;
};

struct tt__AudioSource {
    @char *token 0;
};

struct tt__AudioOutput {
    @char *token 0;
};

// An element the library does not map but must send back as the device
// reported it (a configuration it reads before writing): kept in its
// place, its children as literal XML.
struct tt__KeptElement {
    int __size 0;
    _XML *__any;
};

// Configurations are read for their reference and the few values the
// channel table keeps; the rest of each is skipped.
struct tt__VideoSourceConfiguration {
    char *Name 0;
    int UseCount 0;
    char *SourceToken 0;
    @char *token 0;
    @char *ViewMode 0;
};

struct tt__AudioSourceConfiguration {
    char *Name 0;
    int UseCount 0;
    char *SourceToken 0;
    @char *token 0;
};

struct tt__VideoResolution {
    int Width 0;
    int Height 0;
};

struct tt__VideoRateControl {
    int FrameRateLimit 0;
    int EncodingInterval 0;
    int BitrateLimit 0;
};

enum tt__Mpeg4Profile {
    tt__Mpeg4Profile__SP = 0,
    tt__Mpeg4Profile__ASP = 1,
};

enum tt__H264Profile {
    tt__H264Profile__Baseline = 0,
    tt__H264Profile__Main = 1,
    tt__H264Profile__Extended = 2,
    tt__H264Profile__High = 3,
};

struct tt__Mpeg4Configuration {
    int GovLength 1;
    enum tt__Mpeg4Profile Mpeg4Profile 1;
};

struct tt__H264Configuration {
    int GovLength 1;
    enum tt__H264Profile H264Profile 1;
};

// Written back whole by SetVideoEncoderConfiguration.
struct tt__VideoEncoderConfiguration {
    char *Name 0;
    int UseCount 0;
    enum tt__VideoEncoding Encoding 0;
    struct tt__VideoResolution *Resolution 0;
    float Quality 0;
    struct tt__VideoRateControl *RateControl 0;
    struct tt__Mpeg4Configuration *MPEG4 0;
    struct tt__H264Configuration *H264 0;
    struct tt__KeptElement *Multicast 0;
    xsd__duration *SessionTimeout 0;
    @char *token 0;
    @bool *GuaranteedFrameRate 0;
};

struct tt__AudioEncoderConfiguration {
    char *Name 0;
    int UseCount 0;
    enum tt__AudioEncoding Encoding 0;
    @char *token 0;
};

struct tt__VideoAnalyticsConfiguration {
    char *Name 0;
    int UseCount 0;
    @char *token 0;
};

struct tt__PTZConfiguration {
    char *Name 0;
    int UseCount 0;
    char *NodeToken 0;
    @char *token 0;
};

struct tt__Profile {
    char *Name 0;
    struct tt__VideoSourceConfiguration *VideoSourceConfiguration 0;
    struct tt__AudioSourceConfiguration *AudioSourceConfiguration 0;
    struct tt__VideoEncoderConfiguration *VideoEncoderConfiguration 0;
    struct tt__AudioEncoderConfiguration *AudioEncoderConfiguration 0;
    struct tt__VideoAnalyticsConfiguration *VideoAnalyticsConfiguration 0;
    struct tt__PTZConfiguration *PTZConfiguration 0;
    @char *token 0;
    @bool *fixed 0;
};

// Media2 encoders name their encoding as text.
struct tt__VideoResolution2 {
    int Width 0;
    int Height 0;
};

struct tt__VideoRateControl2 {
    float FrameRateLimit 0;
    int BitrateLimit 0;
    @bool *ConstantBitRate 0;
};

struct tt__VideoEncoder2Configuration {
    char *Name 0;
    int UseCount 0;
    char *Encoding 0;
    struct tt__VideoResolution2 *Resolution 0;
    struct tt__VideoRateControl2 *RateControl 0;
    float Quality 0;
    @char *token 0;
    @int *GovLength 0;
};

struct tt__AudioEncoder2Configuration {
    char *Name 0;
    int UseCount 0;
    char *Encoding 0;
    @char *token 0;
};

struct ns1__ConfigurationSet {
    struct tt__VideoSourceConfiguration *VideoSource 0;
    struct tt__AudioSourceConfiguration *AudioSource 0;
    struct tt__VideoEncoder2Configuration *VideoEncoder 0;
    struct tt__AudioEncoder2Configuration *AudioEncoder 0;
    struct tt__VideoAnalyticsConfiguration *Analytics 0;
    struct tt__PTZConfiguration *PTZ 0;
};

struct ns1__MediaProfile {
    char *Name 0;
    struct ns1__ConfigurationSet *Configurations 0;
    @char *token 0;
    @bool *fixed 0;
};

struct tt__Transport {
    enum tt__TransportProtocol Protocol;
};

struct tt__StreamSetup {
    enum tt__StreamType Stream;
    struct tt__Transport *Transport;
};

struct tt__MediaUri {
    char *Uri 0;
};


/* ---- media service (version 1) ------------------------------------------ */

struct _trt__GetProfiles {

};

struct _trt__GetProfilesResponse {
    int __sizeProfiles 0;
    struct tt__Profile *Profiles;
};

//gsoap trt service method-action: GetProfiles http://www.onvif.org/ver10/media/wsdl/GetProfiles
int __trt__GetProfiles(struct _trt__GetProfiles *trt__GetProfiles,
                       struct _trt__GetProfilesResponse &trt__GetProfilesResponse);

struct _trt__GetStreamUri {
    struct tt__StreamSetup *StreamSetup;
    char *ProfileToken;
};

struct _trt__GetStreamUriResponse {
    struct tt__MediaUri *MediaUri 0;
};

//gsoap trt service method-action: GetStreamUri http://www.onvif.org/ver10/media/wsdl/GetStreamUri
int __trt__GetStreamUri(struct _trt__GetStreamUri *trt__GetStreamUri,
                        struct _trt__GetStreamUriResponse &trt__GetStreamUriResponse);

struct _trt__GetSnapshotUri {
    char *ProfileToken;
};

struct _trt__GetSnapshotUriResponse {
    struct tt__MediaUri *MediaUri 0;
};

//gsoap trt service method-action: GetSnapshotUri http://www.onvif.org/ver10/media/wsdl/GetSnapshotUri
int __trt__GetSnapshotUri(struct _trt__GetSnapshotUri *trt__GetSnapshotUri,
                          struct _trt__GetSnapshotUriResponse &trt__GetSnapshotUriResponse);

struct _trt__SetSynchronizationPoint {
    char *ProfileToken;
};

struct _trt__SetSynchronizationPointResponse {

};

//gsoap trt service method-action: SetSynchronizationPoint http://www.onvif.org/ver10/media/wsdl/SetSynchronizationPoint
int __trt__SetSynchronizationPoint(struct _trt__SetSynchronizationPoint *trt__SetSynchronizationPoint,
                                   struct _trt__SetSynchronizationPointResponse &trt__SetSynchronizationPointResponse);

struct _trt__GetVideoSources {

};

struct _trt__GetVideoSourcesResponse {
    int __sizeVideoSources 0;
    struct tt__VideoSource *VideoSources;
};

// The service description gives this one action without the slash after
// the namespace and with one at the end.
//gsoap trt service method-action: GetVideoSources http://www.onvif.org/ver10/media/wsdlGetVideoSources/
int __trt__GetVideoSources(struct _trt__GetVideoSources *trt__GetVideoSources,
                           struct _trt__GetVideoSourcesResponse &trt__GetVideoSourcesResponse);

struct _trt__GetAudioSources {

};

struct _trt__GetAudioSourcesResponse {
    int __sizeAudioSources 0;
    struct tt__AudioSource *AudioSources;
};

//gsoap trt service method-action: GetAudioSources http://www.onvif.org/ver10/media/wsdl/GetAudioSources
int __trt__GetAudioSources(struct _trt__GetAudioSources *trt__GetAudioSources,
                           struct _trt__GetAudioSourcesResponse &trt__GetAudioSourcesResponse);

struct _trt__GetVideoSourceConfigurations {

};

struct _trt__GetVideoSourceConfigurationsResponse {
    int __sizeConfigurations 0;
    struct tt__VideoSourceConfiguration *Configurations;
};

//gsoap trt service method-action: GetVideoSourceConfigurations http://www.onvif.org/ver10/media/wsdl/GetVideoSourceConfigurations
int __trt__GetVideoSourceConfigurations(
    struct _trt__GetVideoSourceConfigurations *trt__GetVideoSourceConfigurations,
    struct _trt__GetVideoSourceConfigurationsResponse &trt__GetVideoSourceConfigurationsResponse);

struct _trt__GetAudioOutputs {

};

struct _trt__GetAudioOutputsResponse {
    int __sizeAudioOutputs 0;
    struct tt__AudioOutput *AudioOutputs;
};

//gsoap trt service method-action: GetAudioOutputs http://www.onvif.org/ver10/media/wsdl/GetAudioOutputs
int __trt__GetAudioOutputs(struct _trt__GetAudioOutputs *trt__GetAudioOutputs,
                           struct _trt__GetAudioOutputsResponse &trt__GetAudioOutputsResponse);

// Video encoder configurations and their options.
struct tt__IntRange {
    int Min 0;
    int Max 0;
};

struct tt__CodecOptions {
    int __sizeResolutionsAvailable 0;
    struct tt__VideoResolution *ResolutionsAvailable;
    struct tt__IntRange *GovLengthRange 0;
    struct tt__IntRange *FrameRateRange 0;
    struct tt__IntRange *EncodingIntervalRange 0;
};

struct tt__CodecOptions2 {
    struct tt__IntRange *BitrateRange 0;
};

struct tt__VideoEncoderOptionsExtension {
    struct tt__CodecOptions2 *JPEG 0;
    struct tt__CodecOptions2 *MPEG4 0;
    struct tt__CodecOptions2 *H264 0;
};

struct tt__VideoEncoderConfigurationOptions {
    struct tt__IntRange *QualityRange 0;
    struct tt__CodecOptions *JPEG 0;
    struct tt__CodecOptions *MPEG4 0;
    struct tt__CodecOptions *H264 0;
    struct tt__VideoEncoderOptionsExtension *Extension 0;
};

struct _trt__GetVideoEncoderConfiguration {
    char *ConfigurationToken 1;
};

struct _trt__GetVideoEncoderConfigurationResponse {
    struct tt__VideoEncoderConfiguration *Configuration 0;
};

//gsoap trt service method-action: GetVideoEncoderConfiguration http://www.onvif.org/ver10/media/wsdl/GetVideoEncoderConfiguration
int __trt__GetVideoEncoderConfiguration(
    struct _trt__GetVideoEncoderConfiguration *trt__GetVideoEncoderConfiguration,
    struct _trt__GetVideoEncoderConfigurationResponse &trt__GetVideoEncoderConfigurationResponse);

struct _trt__SetVideoEncoderConfiguration {
    struct tt__VideoEncoderConfiguration *Configuration 1;
    bool ForcePersistence 1;
};

struct _trt__SetVideoEncoderConfigurationResponse {

};

//gsoap trt service method-action: SetVideoEncoderConfiguration http://www.onvif.org/ver10/media/wsdl/SetVideoEncoderConfiguration
int __trt__SetVideoEncoderConfiguration(
    struct _trt__SetVideoEncoderConfiguration *trt__SetVideoEncoderConfiguration,
    struct _trt__SetVideoEncoderConfigurationResponse &trt__SetVideoEncoderConfigurationResponse);

struct _trt__GetVideoEncoderConfigurationOptions {
    char *ConfigurationToken 0;
    char *ProfileToken 0;
};

struct _trt__GetVideoEncoderConfigurationOptionsResponse {
    struct tt__VideoEncoderConfigurationOptions *Options 0;
};

//gsoap trt service method-action: GetVideoEncoderConfigurationOptions http://www.onvif.org/ver10/media/wsdl/GetVideoEncoderConfigurationOptions
int __trt__GetVideoEncoderConfigurationOptions(
    struct _trt__GetVideoEncoderConfigurationOptions *trt__GetVideoEncoderConfigurationOptions,
    struct _trt__GetVideoEncoderConfigurationOptionsResponse &trt__GetVideoEncoderConfigurationOptionsResponse);

// On-screen displays.
enum tt__OSDType {
    tt__OSDType__Text = 0,
    tt__OSDType__Image = 1,
    tt__OSDType__Extended = 2,
};

struct tt__OSDVector {
    @float x 1;
    @float y 1;
};

struct tt__OSDPosConfiguration {
    char *Type 1;
    struct tt__OSDVector *Pos 0;
    struct tt__KeptElement *Extension 0;
};

// A text without Type is sent without the element.
struct tt__OSDTextConfiguration {
    char *Type 0;
    char *DateFormat 0;
    char *TimeFormat 0;
    int *FontSize 0;
    struct tt__KeptElement *FontColor 0;
    struct tt__KeptElement *BackgroundColor 0;
    char *PlainText 0;
    struct tt__KeptElement *Extension 0;
    @bool *IsPersistentText 0;
};

struct tt__OSDConfiguration {
    char *VideoSourceConfigurationToken 0;
    enum tt__OSDType Type 1;
    struct tt__OSDPosConfiguration *Position 0;
    struct tt__OSDTextConfiguration *TextString 0;
    struct tt__KeptElement *Image 0;
    struct tt__KeptElement *Extension 0;
    @char *token 0;
};

struct _trt__GetOSDs {
    char *ConfigurationToken 0;
};

struct _trt__GetOSDsResponse {
    int __sizeOSDs 0;
    struct tt__OSDConfiguration *OSDs;
};

//gsoap trt service method-action: GetOSDs http://www.onvif.org/ver10/media/wsdl/GetOSDs
int __trt__GetOSDs(struct _trt__GetOSDs *trt__GetOSDs, struct _trt__GetOSDsResponse &trt__GetOSDsResponse);

struct _trt__GetOSD {
    char *OSDToken 1;
};

struct _trt__GetOSDResponse {
    struct tt__OSDConfiguration *OSD 0;
};

//gsoap trt service method-action: GetOSD http://www.onvif.org/ver10/media/wsdl/GetOSD
int __trt__GetOSD(struct _trt__GetOSD *trt__GetOSD, struct _trt__GetOSDResponse &trt__GetOSDResponse);

struct _trt__SetOSD {
    struct tt__OSDConfiguration *OSD 1;
};

struct _trt__SetOSDResponse {

};

//gsoap trt service method-action: SetOSD http://www.onvif.org/ver10/media/wsdl/SetOSD
int __trt__SetOSD(struct _trt__SetOSD *trt__SetOSD, struct _trt__SetOSDResponse &trt__SetOSDResponse);

struct _trt__CreateOSD {
    struct tt__OSDConfiguration *OSD 1;
};

struct _trt__CreateOSDResponse {
    char *OSDToken 0;
};

//gsoap trt service method-action: CreateOSD http://www.onvif.org/ver10/media/wsdl/CreateOSD
int __trt__CreateOSD(struct _trt__CreateOSD *trt__CreateOSD, struct _trt__CreateOSDResponse &trt__CreateOSDResponse);

struct _trt__DeleteOSD {
    char *OSDToken 1;
};

struct _trt__DeleteOSDResponse {

};

//gsoap trt service method-action: DeleteOSD http://www.onvif.org/ver10/media/wsdl/DeleteOSD
int __trt__DeleteOSD(struct _trt__DeleteOSD *trt__DeleteOSD, struct _trt__DeleteOSDResponse &trt__DeleteOSDResponse);


/* ---- media service (version 2) ------------------------------------------ */

struct _ns1__GetProfiles {
    char *Token 0;
    int __sizeType 0;
    char **Type;
};

struct _ns1__GetProfilesResponse {
    int __sizeProfiles 0;
    struct ns1__MediaProfile *Profiles;
};

//gsoap ns1 service method-action: GetProfiles http://www.onvif.org/ver20/media/wsdl/GetProfiles
int __ns1__GetProfiles(struct _ns1__GetProfiles *ns1__GetProfiles,
                       struct _ns1__GetProfilesResponse &ns1__GetProfilesResponse);

struct _ns1__GetVideoEncoderConfigurations {
    char *ConfigurationToken 0;
    char *ProfileToken 0;
};

struct _ns1__GetVideoEncoderConfigurationsResponse {
    int __sizeConfigurations 0;
    struct tt__VideoEncoder2Configuration *Configurations;
};

//gsoap ns1 service method-action: GetVideoEncoderConfigurations http://www.onvif.org/ver20/media/wsdl/GetVideoEncoderConfigurations
int __ns1__GetVideoEncoderConfigurations(
    struct _ns1__GetVideoEncoderConfigurations *ns1__GetVideoEncoderConfigurations,
    struct _ns1__GetVideoEncoderConfigurationsResponse &ns1__GetVideoEncoderConfigurationsResponse);


/* ---- replay service -------------------------------------------------------- */

struct _trp__GetReplayUri {
    struct tt__StreamSetup *StreamSetup;
    char *RecordingToken;
};

struct _trp__GetReplayUriResponse {
    char *Uri 0;
};

//gsoap trp service method-action: GetReplayUri http://www.onvif.org/ver10/replay/wsdl/GetReplayUri
int __trp__GetReplayUri(struct _trp__GetReplayUri *trp__GetReplayUri,
                        struct _trp__GetReplayUriResponse &trp__GetReplayUriResponse);


/* ---- PTZ: the schema types ------------------------------------------------- */

enum tt__MoveStatus {
    tt__MoveStatus__IDLE = 0,
    tt__MoveStatus__MOVING = 1,
    tt__MoveStatus__UNKNOWN = 2,
};

enum tt__EFlipMode {
    tt__EFlipMode__OFF = 0,
    tt__EFlipMode__ON = 1,
    tt__EFlipMode__Extended = 2,
};

enum tt__ReverseMode {
    tt__ReverseMode__OFF = 0,
    tt__ReverseMode__ON = 1,
    tt__ReverseMode__AUTO = 2,
    tt__ReverseMode__Extended = 3,
};

enum tt__PTZPresetTourState {
    tt__PTZPresetTourState__Idle = 0,
    tt__PTZPresetTourState__Touring = 1,
    tt__PTZPresetTourState__Paused = 2,
    tt__PTZPresetTourState__Extended = 3,
};

enum tt__PTZPresetTourOperation {
    tt__PTZPresetTourOperation__Start = 0,
    tt__PTZPresetTourOperation__Stop = 1,
    tt__PTZPresetTourOperation__Pause = 2,
    tt__PTZPresetTourOperation__Extended = 3,
};

struct tt__Vector2D {
    @float x;
    @float y;
    @char *space 0;
};

struct tt__Vector1D {
    @float x;
    @char *space 0;
};

struct tt__PTZVector {
    struct tt__Vector2D *PanTilt 0;
    struct tt__Vector1D *Zoom 0;
};

struct tt__PTZSpeed {
    struct tt__Vector2D *PanTilt 0;
    struct tt__Vector1D *Zoom 0;
};

struct tt__FloatRange {
    float Min 0;
    float Max 0;
};

struct tt__Space2DDescription {
    char *URI 0;
    struct tt__FloatRange *XRange 0;
    struct tt__FloatRange *YRange 0;
};

struct tt__Space1DDescription {
    char *URI 0;
    struct tt__FloatRange *XRange 0;
};

struct tt__PTZSpaces {
    int __sizeAbsolutePanTiltPositionSpace 0;
    struct tt__Space2DDescription *AbsolutePanTiltPositionSpace;
    int __sizeAbsoluteZoomPositionSpace 0;
    struct tt__Space1DDescription *AbsoluteZoomPositionSpace;
    int __sizeRelativePanTiltTranslationSpace 0;
    struct tt__Space2DDescription *RelativePanTiltTranslationSpace;
    int __sizeRelativeZoomTranslationSpace 0;
    struct tt__Space1DDescription *RelativeZoomTranslationSpace;
    int __sizeContinuousPanTiltVelocitySpace 0;
    struct tt__Space2DDescription *ContinuousPanTiltVelocitySpace;
    int __sizeContinuousZoomVelocitySpace 0;
    struct tt__Space1DDescription *ContinuousZoomVelocitySpace;
    int __sizePanTiltSpeedSpace 0;
    struct tt__Space1DDescription *PanTiltSpeedSpace;
    int __sizeZoomSpeedSpace 0;
    struct tt__Space1DDescription *ZoomSpeedSpace;
};

struct tt__DurationRange {
    xsd__duration Min 0;
    xsd__duration Max 0;
};

struct tt__EFlipOptions {
    int __sizeMode 0;
    enum tt__EFlipMode *Mode;
};

struct tt__ReverseOptions {
    int __sizeMode 0;
    enum tt__ReverseMode *Mode;
};

struct tt__PTControlDirectionOptions {
    struct tt__EFlipOptions *EFlip 0;
    struct tt__ReverseOptions *Reverse 0;
};

struct tt__PTZConfigurationOptions {
    struct tt__PTZSpaces *Spaces 0;
    struct tt__DurationRange *PTZTimeout 0;
    struct tt__PTControlDirectionOptions *PTControlDirection 0;
};

struct tt__PTZNode {
    char *Name 0;
    int MaximumNumberOfPresets 0;
    bool HomeSupported 0;
    int __sizeAuxiliaryCommands 0;
    char **AuxiliaryCommands;
    @char *token 0;
};

struct tt__PTZMoveStatus {
    enum tt__MoveStatus *PanTilt 0;
    enum tt__MoveStatus *Zoom 0;
};

struct tt__PTZStatus {
    struct tt__PTZVector *Position 0;
    struct tt__PTZMoveStatus *MoveStatus 0;
};

struct tt__PTZPreset {
    char *Name 0;
    struct tt__PTZVector *PTZPosition 0;
    @char *token 0;
};

// One of its first four items names the spot; only the preset token is read.
struct tt__PTZPresetTourPresetDetail {
    char *PresetToken 0;
    bool *Home 0;
    struct tt__PTZVector *PTZPosition 0;
};

struct tt__PTZPresetTourSpot {
    struct tt__PTZPresetTourPresetDetail *PresetDetail 0;
    struct tt__PTZSpeed *Speed 0;
    xsd__duration *StayTime 0;
};

struct tt__PTZPresetTourStatus {
    enum tt__PTZPresetTourState State;
};

struct tt__PresetTour {
    char *Name 0;
    struct tt__PTZPresetTourStatus *Status 0;
    bool AutoStart 0;
    int __sizeTourSpot 0;
    struct tt__PTZPresetTourSpot *TourSpot;
    @char *token 0;
};


/* ---- PTZ service ------------------------------------------------------------- */

struct _tptz__GetNode {
    char *NodeToken;
};

struct _tptz__GetNodeResponse {
    struct tt__PTZNode *PTZNode 0;
};

//gsoap tptz service method-action: GetNode http://www.onvif.org/ver20/ptz/wsdl/GetNode
int __tptz__GetNode(struct _tptz__GetNode *tptz__GetNode, struct _tptz__GetNodeResponse &tptz__GetNodeResponse);

struct _tptz__GetConfigurationOptions {
    char *ConfigurationToken;
};

struct _tptz__GetConfigurationOptionsResponse {
    struct tt__PTZConfigurationOptions *PTZConfigurationOptions 0;
};

//gsoap tptz service method-action: GetConfigurationOptions http://www.onvif.org/ver20/ptz/wsdl/GetConfigurationOptions
int __tptz__GetConfigurationOptions(struct _tptz__GetConfigurationOptions *tptz__GetConfigurationOptions,
                                    struct _tptz__GetConfigurationOptionsResponse &tptz__GetConfigurationOptionsResponse);

struct _tptz__AbsoluteMove {
    char *ProfileToken;
    struct tt__PTZVector *Position;
    struct tt__PTZSpeed *Speed 0;
};

struct _tptz__AbsoluteMoveResponse {

};

//gsoap tptz service method-action: AbsoluteMove http://www.onvif.org/ver20/ptz/wsdl/AbsoluteMove
int __tptz__AbsoluteMove(struct _tptz__AbsoluteMove *tptz__AbsoluteMove,
                         struct _tptz__AbsoluteMoveResponse &tptz__AbsoluteMoveResponse);

struct _tptz__ContinuousMove {
    char *ProfileToken;
    struct tt__PTZSpeed *Velocity;
    xsd__duration *Timeout 0;
};

struct _tptz__ContinuousMoveResponse {

};

//gsoap tptz service method-action: ContinuousMove http://www.onvif.org/ver20/ptz/wsdl/ContinuousMove
int __tptz__ContinuousMove(struct _tptz__ContinuousMove *tptz__ContinuousMove,
                           struct _tptz__ContinuousMoveResponse &tptz__ContinuousMoveResponse);

struct _tptz__Stop {
    char *ProfileToken;
    bool *PanTilt 0;
    bool *Zoom 0;
};

struct _tptz__StopResponse {

};

//gsoap tptz service method-action: Stop http://www.onvif.org/ver20/ptz/wsdl/Stop
int __tptz__Stop(struct _tptz__Stop *tptz__Stop, struct _tptz__StopResponse &tptz__StopResponse);

struct _tptz__GetStatus {
    char *ProfileToken;
};

struct _tptz__GetStatusResponse {
    struct tt__PTZStatus *PTZStatus 0;
};

//gsoap tptz service method-action: GetStatus http://www.onvif.org/ver20/ptz/wsdl/GetStatus
int __tptz__GetStatus(struct _tptz__GetStatus *tptz__GetStatus, struct _tptz__GetStatusResponse &tptz__GetStatusResponse);

struct _tptz__SetPreset {
    char *ProfileToken;
    char *PresetName 0;
    char *PresetToken 0;
};

struct _tptz__SetPresetResponse {
    char *PresetToken 0;
};

//gsoap tptz service method-action: SetPreset http://www.onvif.org/ver20/ptz/wsdl/SetPreset
int __tptz__SetPreset(struct _tptz__SetPreset *tptz__SetPreset, struct _tptz__SetPresetResponse &tptz__SetPresetResponse);

struct _tptz__GetPresets {
    char *ProfileToken;
};

struct _tptz__GetPresetsResponse {
    int __sizePreset 0;
    struct tt__PTZPreset *Preset;
};

//gsoap tptz service method-action: GetPresets http://www.onvif.org/ver20/ptz/wsdl/GetPresets
int __tptz__GetPresets(struct _tptz__GetPresets *tptz__GetPresets,
                       struct _tptz__GetPresetsResponse &tptz__GetPresetsResponse);

struct _tptz__GotoPreset {
    char *ProfileToken;
    char *PresetToken;
    struct tt__PTZSpeed *Speed 0;
};

struct _tptz__GotoPresetResponse {

};

//gsoap tptz service method-action: GotoPreset http://www.onvif.org/ver20/ptz/wsdl/GotoPreset
int __tptz__GotoPreset(struct _tptz__GotoPreset *tptz__GotoPreset,
                       struct _tptz__GotoPresetResponse &tptz__GotoPresetResponse);

struct _tptz__RemovePreset {
    char *ProfileToken;
    char *PresetToken;
};

struct _tptz__RemovePresetResponse {

};

//gsoap tptz service method-action: RemovePreset http://www.onvif.org/ver20/ptz/wsdl/RemovePreset
int __tptz__RemovePreset(struct _tptz__RemovePreset *tptz__RemovePreset,
                         struct _tptz__RemovePresetResponse &tptz__RemovePresetResponse);

struct _tptz__GotoHomePosition {
    char *ProfileToken;
    struct tt__PTZSpeed *Speed 0;
};

struct _tptz__GotoHomePositionResponse {

};

//gsoap tptz service method-action: GotoHomePosition http://www.onvif.org/ver20/ptz/wsdl/GotoHomePosition
int __tptz__GotoHomePosition(struct _tptz__GotoHomePosition *tptz__GotoHomePosition,
                             struct _tptz__GotoHomePositionResponse &tptz__GotoHomePositionResponse);

struct _tptz__SetHomePosition {
    char *ProfileToken;
};

struct _tptz__SetHomePositionResponse {

};

//gsoap tptz service method-action: SetHomePosition http://www.onvif.org/ver20/ptz/wsdl/SetHomePosition
int __tptz__SetHomePosition(struct _tptz__SetHomePosition *tptz__SetHomePosition,
                            struct _tptz__SetHomePositionResponse &tptz__SetHomePositionResponse);

struct _tptz__SendAuxiliaryCommand {
    char *ProfileToken;
    char *AuxiliaryData;
};

struct _tptz__SendAuxiliaryCommandResponse {
    char *AuxiliaryResponse 0;
};

//gsoap tptz service method-action: SendAuxiliaryCommand http://www.onvif.org/ver20/ptz/wsdl/SendAuxiliaryCommand
int __tptz__SendAuxiliaryCommand(struct _tptz__SendAuxiliaryCommand *tptz__SendAuxiliaryCommand,
                                 struct _tptz__SendAuxiliaryCommandResponse &tptz__SendAuxiliaryCommandResponse);

struct _tptz__CreatePresetTour {
    char *ProfileToken;
};

struct _tptz__CreatePresetTourResponse {
    char *PresetTourToken 0;
};

//gsoap tptz service method-action: CreatePresetTour http://www.onvif.org/ver20/ptz/wsdl/CreatePresetTour
int __tptz__CreatePresetTour(struct _tptz__CreatePresetTour *tptz__CreatePresetTour,
                             struct _tptz__CreatePresetTourResponse &tptz__CreatePresetTourResponse);

struct _tptz__GetPresetTours {
    char *ProfileToken;
};

struct _tptz__GetPresetToursResponse {
    int __sizePresetTour 0;
    struct tt__PresetTour *PresetTour;
};

//gsoap tptz service method-action: GetPresetTours http://www.onvif.org/ver20/ptz/wsdl/GetPresetTours
int __tptz__GetPresetTours(struct _tptz__GetPresetTours *tptz__GetPresetTours,
                           struct _tptz__GetPresetToursResponse &tptz__GetPresetToursResponse);

struct _tptz__ModifyPresetTour {
    char *ProfileToken;
    struct tt__PresetTour *PresetTour;
};

struct _tptz__ModifyPresetTourResponse {

};

//gsoap tptz service method-action: ModifyPresetTour http://www.onvif.org/ver20/ptz/wsdl/ModifyPresetTour
int __tptz__ModifyPresetTour(struct _tptz__ModifyPresetTour *tptz__ModifyPresetTour,
                             struct _tptz__ModifyPresetTourResponse &tptz__ModifyPresetTourResponse);

struct _tptz__OperatePresetTour {
    char *ProfileToken;
    char *PresetTourToken;
    enum tt__PTZPresetTourOperation Operation;
};

struct _tptz__OperatePresetTourResponse {

};

//gsoap tptz service method-action: OperatePresetTour http://www.onvif.org/ver20/ptz/wsdl/OperatePresetTour
int __tptz__OperatePresetTour(struct _tptz__OperatePresetTour *tptz__OperatePresetTour,
                              struct _tptz__OperatePresetTourResponse &tptz__OperatePresetTourResponse);

struct _tptz__RemovePresetTour {
    char *ProfileToken;
    char *PresetTourToken;
};

struct _tptz__RemovePresetTourResponse {

};

//gsoap tptz service method-action: RemovePresetTour http://www.onvif.org/ver20/ptz/wsdl/RemovePresetTour
int __tptz__RemovePresetTour(struct _tptz__RemovePresetTour *tptz__RemovePresetTour,
                             struct _tptz__RemovePresetTourResponse &tptz__RemovePresetTourResponse);


/* ---- receiver, display and device-IO: the schema types ------------------- */

enum tt__ReceiverMode {
    tt__ReceiverMode__AutoConnect = 0,
    tt__ReceiverMode__AlwaysConnect = 1,
    tt__ReceiverMode__NeverConnect = 2,
    tt__ReceiverMode__Unknown = 3,
};

enum tmd__SerialPortType {
    tmd__SerialPortType__RS232 = 0,
    tmd__SerialPortType__RS422HalfDuplex = 1,
    tmd__SerialPortType__RS422FullDuplex = 2,
    tmd__SerialPortType__RS485HalfDuplex = 3,
    tmd__SerialPortType__RS485FullDuplex = 4,
    tmd__SerialPortType__Generic = 5,
};

// The elements of a device's own beyond the schema's are kept as their
// literal XML (and written back as given).
struct tt__ReceiverConfiguration {
    enum tt__ReceiverMode Mode 0;
    char *MediaUri 0;
    struct tt__StreamSetup *StreamSetup 0;
    int __size 0;
    _XML *__any;
};

struct tt__Receiver {
    char *Token 0;
    struct tt__ReceiverConfiguration *Configuration 0;
};

struct tt__PaneConfiguration {
    char *PaneName 0;
    char *AudioOutputToken 0;
    char *AudioSourceToken 0;
    char *ReceiverToken 0;
    char *Token 0;
};

struct tt__Rectangle {
    @float *bottom 0;
    @float *top 0;
    @float *right 0;
    @float *left 0;
};

struct tt__PaneLayout {
    char *Pane 0;
    struct tt__Rectangle *Area 0;
};

struct tt__Layout {
    int __sizePaneLayout 0;
    struct tt__PaneLayout *PaneLayout;
};

struct tt__DigitalInput {
    @char *token 0;
};

struct tt__VideoOutputExtension {
    int __size 0;
    _XML *__any;
};

struct tt__VideoOutput {
    struct tt__Layout *Layout 0;
    struct tt__VideoOutputExtension *Extension 0;
    @char *token 0;
};

struct tt__VideoOutputConfiguration {
    char *Name 0;
    int UseCount 0;
    char *OutputToken 0;
    int __size 0;
    _XML *__any;
    @char *token 0;
};

struct tmd__SerialPort {
    @char *token 0;
};

struct tmd__SerialPortConfiguration {
    @char *token 0;
    @enum tmd__SerialPortType *type 0;
};


/* ---- receiver service --------------------------------------------------------- */

struct _trv__GetReceiver {
    char *ReceiverToken;
};

struct _trv__GetReceiverResponse {
    struct tt__Receiver *Receiver 0;
};

//gsoap trv service method-action: GetReceiver http://www.onvif.org/ver10/receiver/wsdl/GetReceiver
int __trv__GetReceiver(struct _trv__GetReceiver *trv__GetReceiver,
                       struct _trv__GetReceiverResponse &trv__GetReceiverResponse);

struct _trv__DeleteReceiver {
    char *ReceiverToken;
};

struct _trv__DeleteReceiverResponse {

};

//gsoap trv service method-action: DeleteReceiver http://www.onvif.org/ver10/receiver/wsdl/DeleteReceiver
int __trv__DeleteReceiver(struct _trv__DeleteReceiver *trv__DeleteReceiver,
                          struct _trv__DeleteReceiverResponse &trv__DeleteReceiverResponse);

struct _trv__ConfigureReceiver {
    char *ReceiverToken;
    struct tt__ReceiverConfiguration *Configuration;
};

struct _trv__ConfigureReceiverResponse {

};

//gsoap trv service method-action: ConfigureReceiver http://www.onvif.org/ver10/receiver/wsdl/ConfigureReceiver
int __trv__ConfigureReceiver(struct _trv__ConfigureReceiver *trv__ConfigureReceiver,
                             struct _trv__ConfigureReceiverResponse &trv__ConfigureReceiverResponse);


/* ---- display service ---------------------------------------------------------- */

struct _tls__GetPaneConfiguration {
    char *VideoOutput;
    char *Pane;
};

struct _tls__GetPaneConfigurationResponse {
    struct tt__PaneConfiguration *PaneConfiguration 0;
};

//gsoap tls service method-action: GetPaneConfiguration http://www.onvif.org/ver10/display/wsdl/GetPaneConfiguration
int __tls__GetPaneConfiguration(struct _tls__GetPaneConfiguration *tls__GetPaneConfiguration,
                                struct _tls__GetPaneConfigurationResponse &tls__GetPaneConfigurationResponse);

struct _tls__GetLayout {
    char *VideoOutput;
};

struct _tls__GetLayoutResponse {
    struct tt__Layout *Layout 0;
};

//gsoap tls service method-action: GetLayout http://www.onvif.org/ver10/display/wsdl/GetLayout
int __tls__GetLayout(struct _tls__GetLayout *tls__GetLayout, struct _tls__GetLayoutResponse &tls__GetLayoutResponse);

struct _tls__SetLayout {
    char *VideoOutput;
    struct tt__Layout *Layout;
};

struct _tls__SetLayoutResponse {

};

//gsoap tls service method-action: SetLayout http://www.onvif.org/ver10/display/wsdl/SetLayout
int __tls__SetLayout(struct _tls__SetLayout *tls__SetLayout, struct _tls__SetLayoutResponse &tls__SetLayoutResponse);


/* ---- device-IO service -------------------------------------------------------- */

// The service description writes its actions with "deviceio" in lower case.

struct _tmd__GetDigitalInputs {

};

struct _tmd__GetDigitalInputsResponse {
    int __sizeDigitalInputs 0;
    struct tt__DigitalInput *DigitalInputs;
};

//gsoap tmd service method-action: GetDigitalInputs http://www.onvif.org/ver10/deviceio/wsdl/GetDigitalInputs
int __tmd__GetDigitalInputs(struct _tmd__GetDigitalInputs *tmd__GetDigitalInputs,
                            struct _tmd__GetDigitalInputsResponse &tmd__GetDigitalInputsResponse);

struct _tmd__GetVideoOutputs {

};

struct _tmd__GetVideoOutputsResponse {
    int __sizeVideoOutputs 0;
    struct tt__VideoOutput *VideoOutputs;
};

//gsoap tmd service method-action: GetVideoOutputs http://www.onvif.org/ver10/deviceio/wsdl/GetVideoOutputs
int __tmd__GetVideoOutputs(struct _tmd__GetVideoOutputs *tmd__GetVideoOutputs,
                           struct _tmd__GetVideoOutputsResponse &tmd__GetVideoOutputsResponse);

struct _tmd__GetVideoOutputConfiguration {
    char *VideoOutputToken;
};

struct _tmd__GetVideoOutputConfigurationResponse {
    struct tt__VideoOutputConfiguration *VideoOutputConfiguration 0;
};

//gsoap tmd service method-action: GetVideoOutputConfiguration http://www.onvif.org/ver10/deviceio/wsdl/GetVideoOutputConfiguration
int __tmd__GetVideoOutputConfiguration(
    struct _tmd__GetVideoOutputConfiguration *tmd__GetVideoOutputConfiguration,
    struct _tmd__GetVideoOutputConfigurationResponse &tmd__GetVideoOutputConfigurationResponse);

struct _tmd__SetVideoOutputConfiguration {
    struct tt__VideoOutputConfiguration *Configuration;
    bool ForcePersistence;
};

struct _tmd__SetVideoOutputConfigurationResponse {

};

//gsoap tmd service method-action: SetVideoOutputConfiguration http://www.onvif.org/ver10/deviceio/wsdl/SetVideoOutputConfiguration
int __tmd__SetVideoOutputConfiguration(
    struct _tmd__SetVideoOutputConfiguration *tmd__SetVideoOutputConfiguration,
    struct _tmd__SetVideoOutputConfigurationResponse &tmd__SetVideoOutputConfigurationResponse);

struct _tmd__GetSerialPorts {

};

struct _tmd__GetSerialPortsResponse {
    int __sizeSerialPort 0;
    struct tmd__SerialPort *SerialPort;
};

//gsoap tmd service method-action: GetSerialPorts http://www.onvif.org/ver10/deviceio/wsdl/GetSerialPorts
int __tmd__GetSerialPorts(struct _tmd__GetSerialPorts *tmd__GetSerialPorts,
                          struct _tmd__GetSerialPortsResponse &tmd__GetSerialPortsResponse);

struct _tmd__GetSerialPortConfiguration {
    char *SerialPortToken;
};

struct _tmd__GetSerialPortConfigurationResponse {
    struct tmd__SerialPortConfiguration *SerialPortConfiguration 0;
};

// Its action carries the plural, as the service description gives it.
//gsoap tmd service method-action: GetSerialPortConfiguration http://www.onvif.org/ver10/deviceio/wsdl/GetSerialPortConfigurations
int __tmd__GetSerialPortConfiguration(
    struct _tmd__GetSerialPortConfiguration *tmd__GetSerialPortConfiguration,
    struct _tmd__GetSerialPortConfigurationResponse &tmd__GetSerialPortConfigurationResponse);


/* ---- recording search and plus service: the ONVIF schema types ---------- */

enum tt__SearchState {
    tt__SearchState__Queued = 0,
    tt__SearchState__Searching = 1,
    tt__SearchState__Completed = 2,
    tt__SearchState__Unknown = 3,
};

enum tt__RelayIdleState {
    tt__RelayIdleState__closed = 0,
    tt__RelayIdleState__open = 1,
};

enum tt__RelayMode {
    tt__RelayMode__Monostable = 0,
    tt__RelayMode__Bistable = 1,
};

// A block of bytes written as Base64 (MTOM-capable layout).
struct xsd__base64Binary {
    unsigned char *__ptr;
    int __size;
    char *id;
    char *type;
    char *options;
};

struct tt__Vector {
    @float x;
    @float y;
};

struct tt__Polygon {
    int __sizePoint 0;
    struct tt__Vector *Point;
};

struct tt__Polyline {
    int __sizePoint 0;
    struct tt__Vector *Point;
};

struct tt__RelayOutputSettings {
    enum tt__RelayMode Mode 0;
    xsd__duration *DelayTime 0;
    enum tt__RelayIdleState *IdleState 0;
};

struct tt__RelayOutput {
    struct tt__RelayOutputSettings *Properties 0;
    @char *token 0;
};

struct tt__SourceReference {
    char *Token;
    @char *Type 0;
};

struct tt__SearchScope {
    int __sizeIncludedSources 0;
    struct tt__SourceReference *IncludedSources;
    char *RecordingInformationFilter 0;
};

struct tt__RecordingInformation {
    char *RecordingToken 0;
    xsd__dateTime *EarliestRecording 0;
    xsd__dateTime *LatestRecording 0;
};

struct tt__FindRecordingResultList {
    enum tt__SearchState SearchState 0;
    int __sizeRecordingInformation 0;
    struct tt__RecordingInformation *RecordingInformation;
};

// The event itself and its start-state flag are not read.
struct tt__FindEventResult {
    char *RecordingToken 0;
    char *TrackToken 0;
    xsd__dateTime *Time 0;
};

struct tt__FindEventResultList {
    enum tt__SearchState SearchState 0;
    int __sizeResult 0;
    struct tt__FindEventResult *Result;
};


/* ---- device service: network, time, maintenance, relays, files, firmware -- */

struct tt__NetworkInterfaceInfo {
    char *Name 0;
    char *HwAddress 0;
    int *MTU 0;
};

struct tt__PrefixedIPv4Address {
    char *Address 1;
    int PrefixLength 1;
};

struct tt__IPv4Configuration {
    int __sizeManual 0;
    struct tt__PrefixedIPv4Address *Manual;
    struct tt__PrefixedIPv4Address *LinkLocal 0;
    struct tt__PrefixedIPv4Address *FromDHCP 0;
    bool DHCP 0;
};

struct tt__IPv4NetworkInterface {
    bool Enabled 0;
    struct tt__IPv4Configuration *Config 0;
};

// Link and IPv6 are not read.
struct tt__NetworkInterface {
    bool Enabled 0;
    struct tt__NetworkInterfaceInfo *Info 0;
    struct tt__IPv4NetworkInterface *IPv4 0;
    @char *token 0;
};

struct _tds__GetNetworkInterfaces {

};

struct _tds__GetNetworkInterfacesResponse {
    int __sizeNetworkInterfaces 0;
    struct tt__NetworkInterface *NetworkInterfaces;
};

//gsoap tds service method-protocol: GetNetworkInterfaces SOAP
//gsoap tds service method-style: GetNetworkInterfaces document
//gsoap tds service method-encoding: GetNetworkInterfaces literal
//gsoap tds service method-action: GetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/GetNetworkInterfaces
int __tds__GetNetworkInterfaces(struct _tds__GetNetworkInterfaces *tds__GetNetworkInterfaces,
                                struct _tds__GetNetworkInterfacesResponse &tds__GetNetworkInterfacesResponse);

struct tt__NetworkGateway {
    int __sizeIPv4Address 0;
    char **IPv4Address;
    int __sizeIPv6Address 0;
    char **IPv6Address;
};

struct _tds__GetNetworkDefaultGateway {

};

struct _tds__GetNetworkDefaultGatewayResponse {
    struct tt__NetworkGateway *NetworkGateway 0;
};

//gsoap tds service method-protocol: GetNetworkDefaultGateway SOAP
//gsoap tds service method-style: GetNetworkDefaultGateway document
//gsoap tds service method-encoding: GetNetworkDefaultGateway literal
//gsoap tds service method-action: GetNetworkDefaultGateway http://www.onvif.org/ver10/device/wsdl/GetNetworkDefaultGateway
int __tds__GetNetworkDefaultGateway(struct _tds__GetNetworkDefaultGateway *tds__GetNetworkDefaultGateway,
                                    struct _tds__GetNetworkDefaultGatewayResponse &tds__GetNetworkDefaultGatewayResponse);

// The gateway travels in a vendor element of the second extension level.
struct tt__NetworkInterfaceSetConfigurationExtension2 {
    char *IPv4NetworkGateway 0;
};

struct tt__NetworkInterfaceSetConfigurationExtension {
    struct tt__NetworkInterfaceSetConfigurationExtension2 *Extension 0;
};

struct tt__IPv4NetworkInterfaceSetConfiguration {
    bool *Enabled 0;
    int __sizeManual 0;
    struct tt__PrefixedIPv4Address *Manual;
    bool *DHCP 0;
};

struct tt__NetworkInterfaceSetConfiguration {
    bool *Enabled 0;
    int *MTU 0;
    struct tt__IPv4NetworkInterfaceSetConfiguration *IPv4 0;
    struct tt__NetworkInterfaceSetConfigurationExtension *Extension 0;
};

struct _tds__SetNetworkInterfaces {
    char *InterfaceToken 1;
    struct tt__NetworkInterfaceSetConfiguration *NetworkInterface 1;
};

struct _tds__SetNetworkInterfacesResponse {
    bool RebootNeeded 0;
};

//gsoap tds service method-protocol: SetNetworkInterfaces SOAP
//gsoap tds service method-style: SetNetworkInterfaces document
//gsoap tds service method-encoding: SetNetworkInterfaces literal
//gsoap tds service method-action: SetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/SetNetworkInterfaces
int __tds__SetNetworkInterfaces(struct _tds__SetNetworkInterfaces *tds__SetNetworkInterfaces,
                                struct _tds__SetNetworkInterfacesResponse &tds__SetNetworkInterfacesResponse);

struct _tds__SetNetworkProtocols {
    int __sizeNetworkProtocols 0;
    struct tt__NetworkProtocol *NetworkProtocols;
};

struct _tds__SetNetworkProtocolsResponse {

};

//gsoap tds service method-protocol: SetNetworkProtocols SOAP
//gsoap tds service method-style: SetNetworkProtocols document
//gsoap tds service method-encoding: SetNetworkProtocols literal
//gsoap tds service method-action: SetNetworkProtocols http://www.onvif.org/ver10/device/wsdl/SetNetworkProtocols
int __tds__SetNetworkProtocols(struct _tds__SetNetworkProtocols *tds__SetNetworkProtocols,
                               struct _tds__SetNetworkProtocolsResponse &tds__SetNetworkProtocolsResponse);

struct _tds__SetSystemDateAndTime {
    char *DateTimeType 1;   // Manual or NTP
    bool DaylightSavings 1;
    struct tt__TimeZone *TimeZone 0;
    struct tt__DateTime *UTCDateTime 0;
};

struct _tds__SetSystemDateAndTimeResponse {

};

//gsoap tds service method-protocol: SetSystemDateAndTime SOAP
//gsoap tds service method-style: SetSystemDateAndTime document
//gsoap tds service method-encoding: SetSystemDateAndTime literal
//gsoap tds service method-action: SetSystemDateAndTime http://www.onvif.org/ver10/device/wsdl/SetSystemDateAndTime
int __tds__SetSystemDateAndTime(struct _tds__SetSystemDateAndTime *tds__SetSystemDateAndTime,
                                struct _tds__SetSystemDateAndTimeResponse &tds__SetSystemDateAndTimeResponse);

enum tt__NetworkHostType {
    tt__NetworkHostType__IPv4 = 0,
    tt__NetworkHostType__IPv6 = 1,
    tt__NetworkHostType__DNS = 2,
};

struct tt__NetworkHost {
    enum tt__NetworkHostType Type 1;
    char *IPv4Address 0;
    char *IPv6Address 0;
    char *DNSname 0;
};

struct tt__NTPInformation {
    bool FromDHCP 0;
    int __sizeNTPFromDHCP 0;
    struct tt__NetworkHost *NTPFromDHCP;
    int __sizeNTPManual 0;
    struct tt__NetworkHost *NTPManual;
};

struct _tds__GetNTP {

};

struct _tds__GetNTPResponse {
    struct tt__NTPInformation *NTPInformation 0;
};

//gsoap tds service method-protocol: GetNTP SOAP
//gsoap tds service method-style: GetNTP document
//gsoap tds service method-encoding: GetNTP literal
//gsoap tds service method-action: GetNTP http://www.onvif.org/ver10/device/wsdl/GetNTP
int __tds__GetNTP(struct _tds__GetNTP *tds__GetNTP, struct _tds__GetNTPResponse &tds__GetNTPResponse);

struct _tds__SetNTP {
    bool FromDHCP 1;
    int __sizeNTPManual 0;
    struct tt__NetworkHost *NTPManual;
};

struct _tds__SetNTPResponse {

};

//gsoap tds service method-protocol: SetNTP SOAP
//gsoap tds service method-style: SetNTP document
//gsoap tds service method-encoding: SetNTP literal
//gsoap tds service method-action: SetNTP http://www.onvif.org/ver10/device/wsdl/SetNTP
int __tds__SetNTP(struct _tds__SetNTP *tds__SetNTP, struct _tds__SetNTPResponse &tds__SetNTPResponse);

struct _tds__SetScopes {
    int __sizeScopes 0;
    char **Scopes;
};

struct _tds__SetScopesResponse {

};

//gsoap tds service method-protocol: SetScopes SOAP
//gsoap tds service method-style: SetScopes document
//gsoap tds service method-encoding: SetScopes literal
//gsoap tds service method-action: SetScopes http://www.onvif.org/ver10/device/wsdl/SetScopes
int __tds__SetScopes(struct _tds__SetScopes *tds__SetScopes, struct _tds__SetScopesResponse &tds__SetScopesResponse);

struct _tds__SystemReboot {

};

struct _tds__SystemRebootResponse {
    char *Message 0;
};

//gsoap tds service method-protocol: SystemReboot SOAP
//gsoap tds service method-style: SystemReboot document
//gsoap tds service method-encoding: SystemReboot literal
//gsoap tds service method-action: SystemReboot http://www.onvif.org/ver10/device/wsdl/SystemReboot
int __tds__SystemReboot(struct _tds__SystemReboot *tds__SystemReboot,
                        struct _tds__SystemRebootResponse &tds__SystemRebootResponse);

struct _tds__SetSystemFactoryDefault {
    char *FactoryDefault 1;   // Hard or Soft
};

struct _tds__SetSystemFactoryDefaultResponse {

};

//gsoap tds service method-protocol: SetSystemFactoryDefault SOAP
//gsoap tds service method-style: SetSystemFactoryDefault document
//gsoap tds service method-encoding: SetSystemFactoryDefault literal
//gsoap tds service method-action: SetSystemFactoryDefault http://www.onvif.org/ver10/device/wsdl/SetSystemFactoryDefault
int __tds__SetSystemFactoryDefault(struct _tds__SetSystemFactoryDefault *tds__SetSystemFactoryDefault,
                                   struct _tds__SetSystemFactoryDefaultResponse &tds__SetSystemFactoryDefaultResponse);

struct _tds__GetRelayOutputs {

};

struct _tds__GetRelayOutputsResponse {
    int __sizeRelayOutputs 0;
    struct tt__RelayOutput *RelayOutputs;
};

//gsoap tds service method-protocol: GetRelayOutputs SOAP
//gsoap tds service method-style: GetRelayOutputs document
//gsoap tds service method-encoding: GetRelayOutputs literal
//gsoap tds service method-action: GetRelayOutputs http://www.onvif.org/ver10/device/wsdl/GetRelayOutputs
int __tds__GetRelayOutputs(struct _tds__GetRelayOutputs *tds__GetRelayOutputs,
                           struct _tds__GetRelayOutputsResponse &tds__GetRelayOutputsResponse);

struct _tds__SetRelayOutputSettings {
    char *RelayOutputToken 1;
    struct tt__RelayOutputSettings *Properties 1;
};

struct _tds__SetRelayOutputSettingsResponse {

};

//gsoap tds service method-protocol: SetRelayOutputSettings SOAP
//gsoap tds service method-style: SetRelayOutputSettings document
//gsoap tds service method-encoding: SetRelayOutputSettings literal
//gsoap tds service method-action: SetRelayOutputSettings http://www.onvif.org/ver10/device/wsdl/SetRelayOutputSettings
int __tds__SetRelayOutputSettings(struct _tds__SetRelayOutputSettings *tds__SetRelayOutputSettings,
                                  struct _tds__SetRelayOutputSettingsResponse &tds__SetRelayOutputSettingsResponse);

enum tt__RelayLogicalState {
    tt__RelayLogicalState__active = 0,
    tt__RelayLogicalState__inactive = 1,
};

struct _tds__SetRelayOutputState {
    char *RelayOutputToken 1;
    enum tt__RelayLogicalState LogicalState 1;
};

struct _tds__SetRelayOutputStateResponse {

};

//gsoap tds service method-protocol: SetRelayOutputState SOAP
//gsoap tds service method-style: SetRelayOutputState document
//gsoap tds service method-encoding: SetRelayOutputState literal
//gsoap tds service method-action: SetRelayOutputState http://www.onvif.org/ver10/device/wsdl/SetRelayOutputState
int __tds__SetRelayOutputState(struct _tds__SetRelayOutputState *tds__SetRelayOutputState,
                               struct _tds__SetRelayOutputStateResponse &tds__SetRelayOutputStateResponse);

// A configuration file as an MTOM attachment.
struct tt__AttachmentData {
    _xop__Include xop__Include 1;
};

struct tt__BackupFile {
    char *Name 1;
    struct tt__AttachmentData *Data 1;
};

struct _tds__GetSystemBackup {

};

struct _tds__GetSystemBackupResponse {
    int __sizeBackupFiles 0;
    struct tt__BackupFile *BackupFiles;
};

//gsoap tds service method-protocol: GetSystemBackup SOAP
//gsoap tds service method-style: GetSystemBackup document
//gsoap tds service method-encoding: GetSystemBackup literal
//gsoap tds service method-action: GetSystemBackup http://www.onvif.org/ver10/device/wsdl/GetSystemBackup
int __tds__GetSystemBackup(struct _tds__GetSystemBackup *tds__GetSystemBackup,
                           struct _tds__GetSystemBackupResponse &tds__GetSystemBackupResponse);

struct _tds__RestoreSystem {
    int __sizeBackupFiles 1;
    struct tt__BackupFile *BackupFiles;
};

struct _tds__RestoreSystemResponse {

};

//gsoap tds service method-protocol: RestoreSystem SOAP
//gsoap tds service method-style: RestoreSystem document
//gsoap tds service method-encoding: RestoreSystem literal
//gsoap tds service method-action: RestoreSystem http://www.onvif.org/ver10/device/wsdl/RestoreSystem
int __tds__RestoreSystem(struct _tds__RestoreSystem *tds__RestoreSystem,
                         struct _tds__RestoreSystemResponse &tds__RestoreSystemResponse);

struct _tds__StartFirmwareUpgrade {

};

struct _tds__StartFirmwareUpgradeResponse {
    char *UploadUri 0;
    xsd__duration UploadDelay 0;
    xsd__duration ExpectedDownTime 0;
};

//gsoap tds service method-protocol: StartFirmwareUpgrade SOAP
//gsoap tds service method-style: StartFirmwareUpgrade document
//gsoap tds service method-encoding: StartFirmwareUpgrade literal
//gsoap tds service method-action: StartFirmwareUpgrade http://www.onvif.org/ver10/device/wsdl/StartFirmwareUpgrade
int __tds__StartFirmwareUpgrade(struct _tds__StartFirmwareUpgrade *tds__StartFirmwareUpgrade,
                                struct _tds__StartFirmwareUpgradeResponse &tds__StartFirmwareUpgradeResponse);

struct tt__RecordingSummary {
    int NumberRecordings 0;
};

struct _tse__GetRecordingSummary {

};

struct _tse__GetRecordingSummaryResponse {
    struct tt__RecordingSummary *Summary 0;
};

//gsoap tse service method-action: GetRecordingSummary http://www.onvif.org/ver10/search/wsdl/GetRecordingSummary
int __tse__GetRecordingSummary(struct _tse__GetRecordingSummary *tse__GetRecordingSummary,
                               struct _tse__GetRecordingSummaryResponse &tse__GetRecordingSummaryResponse);


/* ---- analytics service: modules and rules as generic configurations ----- */

struct _tt__ItemList_SimpleItem {
    @char *Name 1;
    @char *Value 1;
};

// The content of an element item is kept as its literal XML.
struct _tt__ItemList_ElementItem {
    _XML __any;
    @char *Name 1;
};

struct tt__ItemList {
    int __sizeSimpleItem 0;
    struct _tt__ItemList_SimpleItem *SimpleItem;
    int __sizeElementItem 0;
    struct _tt__ItemList_ElementItem *ElementItem;
};

struct tt__Config {
    struct tt__ItemList *Parameters 0;
    @char *Name 0;
    @_QName Type 0;
};

struct _tan__GetAnalyticsModules {
    char *ConfigurationToken 1;
};

struct _tan__GetAnalyticsModulesResponse {
    int __sizeAnalyticsModule 0;
    struct tt__Config *AnalyticsModule;
};

//gsoap tan service method-action: GetAnalyticsModules http://www.onvif.org/ver20/analytics/wsdl/GetAnalyticsModules
int __tan__GetAnalyticsModules(struct _tan__GetAnalyticsModules *tan__GetAnalyticsModules,
                               struct _tan__GetAnalyticsModulesResponse &tan__GetAnalyticsModulesResponse);

struct _tan__ModifyAnalyticsModules {
    char *ConfigurationToken 1;
    int __sizeAnalyticsModule 0;
    struct tt__Config *AnalyticsModule;
};

struct _tan__ModifyAnalyticsModulesResponse {

};

//gsoap tan service method-action: ModifyAnalyticsModules http://www.onvif.org/ver20/analytics/wsdl/ModifyAnalyticsModules
int __tan__ModifyAnalyticsModules(struct _tan__ModifyAnalyticsModules *tan__ModifyAnalyticsModules,
                                  struct _tan__ModifyAnalyticsModulesResponse &tan__ModifyAnalyticsModulesResponse);

struct _tan__GetRules {
    char *ConfigurationToken 1;
};

struct _tan__GetRulesResponse {
    int __sizeRule 0;
    struct tt__Config *Rule;
};

//gsoap tan service method-action: GetRules http://www.onvif.org/ver20/analytics/wsdl/GetRules
int __tan__GetRules(struct _tan__GetRules *tan__GetRules, struct _tan__GetRulesResponse &tan__GetRulesResponse);

struct _tan__ModifyRules {
    char *ConfigurationToken 1;
    int __sizeRule 0;
    struct tt__Config *Rule;
};

struct _tan__ModifyRulesResponse {

};

//gsoap tan service method-action: ModifyRules http://www.onvif.org/ver20/analytics/wsdl/ModifyRules
int __tan__ModifyRules(struct _tan__ModifyRules *tan__ModifyRules,
                       struct _tan__ModifyRulesResponse &tan__ModifyRulesResponse);


/* ---- recording search service ----------------------------------------------- */

struct _tse__FindRecordings {
    struct tt__SearchScope *Scope;
    int *MaxMatches 0;
    xsd__duration KeepAliveTime;
};

struct _tse__FindRecordingsResponse {
    char *SearchToken 0;
};

//gsoap tse service method-action: FindRecordings http://www.onvif.org/ver10/search/wsdl/FindRecordings
int __tse__FindRecordings(struct _tse__FindRecordings *tse__FindRecordings,
                          struct _tse__FindRecordingsResponse &tse__FindRecordingsResponse);

struct _tse__GetRecordingSearchResults {
    char *SearchToken;
    int *MinResults 0;
    int *MaxResults 0;
    xsd__duration *WaitTime 0;
};

struct _tse__GetRecordingSearchResultsResponse {
    struct tt__FindRecordingResultList *ResultList 0;
};

//gsoap tse service method-action: GetRecordingSearchResults http://www.onvif.org/ver10/search/wsdl/GetRecordingSearchResults
int __tse__GetRecordingSearchResults(struct _tse__GetRecordingSearchResults *tse__GetRecordingSearchResults,
                                     struct _tse__GetRecordingSearchResultsResponse &tse__GetRecordingSearchResultsResponse);

// The event filter is not sent: every event of the scope is asked for.
struct _tse__FindEvents {
    xsd__dateTime StartPoint;
    xsd__dateTime *EndPoint 0;
    struct tt__SearchScope *Scope;
    bool IncludeStartState;
    int *MaxMatches 0;
    xsd__duration KeepAliveTime;
};

struct _tse__FindEventsResponse {
    char *SearchToken 0;
};

//gsoap tse service method-action: FindEvents http://www.onvif.org/ver10/search/wsdl/FindEvents
int __tse__FindEvents(struct _tse__FindEvents *tse__FindEvents, struct _tse__FindEventsResponse &tse__FindEventsResponse);

struct _tse__GetEventSearchResults {
    char *SearchToken;
    int *MinResults 0;
    int *MaxResults 0;
    xsd__duration *WaitTime 0;
};

struct _tse__GetEventSearchResultsResponse {
    struct tt__FindEventResultList *ResultList 0;
};

//gsoap tse service method-action: GetEventSearchResults http://www.onvif.org/ver10/search/wsdl/GetEventSearchResults
int __tse__GetEventSearchResults(struct _tse__GetEventSearchResults *tse__GetEventSearchResults,
                                 struct _tse__GetEventSearchResultsResponse &tse__GetEventSearchResultsResponse);

struct _tse__EndSearch {
    char *SearchToken;
};

struct _tse__EndSearchResponse {
    xsd__dateTime *Endpoint 0;
};

//gsoap tse service method-action: EndSearch http://www.onvif.org/ver10/search/wsdl/EndSearch
int __tse__EndSearch(struct _tse__EndSearch *tse__EndSearch, struct _tse__EndSearchResponse &tse__EndSearchResponse);


/* ---- plus service: its schema types ---------------------------------------- */

// Required request members the library leaves unset go out as xsi:nil
// elements ("nullptr 1"); optional ones are left out.

enum tplt__PTZTrackState {
    tplt__PTZTrackState__Idle = 0,
    tplt__PTZTrackState__Touring = 1,
    tplt__PTZTrackState__Paused = 2,
    tplt__PTZTrackState__Extended = 3,
};

enum tplt__PTZTrackOperation {
    tplt__PTZTrackOperation__Start = 0,
    tplt__PTZTrackOperation__Stop = 1,
    tplt__PTZTrackOperation__Pause = 2,
    tplt__PTZTrackOperation__Extended = 3,
};

enum tplt__PTZTrackRecordOperation {
    tplt__PTZTrackRecordOperation__Start = 0,
    tplt__PTZTrackRecordOperation__Stop = 1,
};

enum tplt__OperateArea {
    tplt__OperateArea__PtzAreaIn = 0,
    tplt__OperateArea__PtzAreaOut = 1,
};

enum tplt__PolygonType {
    tplt__PolygonType__Rectangle = 0,
    tplt__PolygonType__Triangle = 1,
    tplt__PolygonType__Other = 2,
    tplt__PolygonType__Extended = 3,
};

enum tplt__VideoEncoding {
    tplt__VideoEncoding__H265 = 0,
    tplt__VideoEncoding__SVAC = 1,
};

struct tplt__PTZTrackStatus {
    enum tplt__PTZTrackState State 0;
};

struct tplt__Track {
    char *Name 0;
    struct tplt__PTZTrackStatus *Status 0;
    bool AutoStart 0;
    @char *token 0;
};

struct tplt__PTZTrackOptions {
    int MaximumNumberOfPTZTracks 0;
    int __sizePTZTrackOperation 0;
    enum tplt__PTZTrackOperation *PTZTrackOperation;
    bool AutoStart 0;
};

struct tplt__PrivacyMaskConfiguration {
    char *VideoSourceConfigurationToken nullptr 1;
    enum tplt__PolygonType *Type 0;
    struct tt__Polygon *MaskArea nullptr 1;
    @char *token 0;
};

struct tplt__PrivacyMaskConfigurationOptions {
    int MaximumNumberOfPrivacyMasks 0;
    int __sizePolygonType 0;
    enum tplt__PolygonType *PolygonType;
};

struct tplt__AreaVector {
    struct tt__Vector2D *LeftupPoint nullptr 1;
    struct tt__Vector2D *RightDownPoint nullptr 1;
    struct tt__Vector2D *Center 0;
};

// The name and use count are the ONVIF schema's elements.
struct tplt__VideoEncoderConfiguration {
    char *tt__Name nullptr 1;
    int tt__UseCount 1;
    enum tplt__VideoEncoding *Encoding 0;
    float *Smoothy 0;
    char *Bitratetype 0;
    @char *token 0;
};

struct tplt__VideoEncoderConfigurationOptions {
    int __sizeEncoding 0;
    enum tplt__VideoEncoding *Encoding;
    struct tt__FloatRange *Smoothy 0;
    char *EncodeCap 0;
};

struct tplt__DigitalInput {
    char *Token 0;
    enum tt__RelayIdleState IdleState 0;
    bool Enable 0;
};

// Literal XML children, written as given.
struct tplt__SearchFilterExtension {
    int __size 0;
    _XML *__any;
};

struct tplt__MotionRule {
    int Columns 1;
    int Rows 1;
    int Sensitivity 1;
    struct xsd__base64Binary Cells 1;
};

struct tplt__LineRule {
    struct tt__Polyline *Polyline nullptr 1;
};

struct tplt__FieldRule {
    struct tt__Polygon *Polygon nullptr 1;
};

struct tplt__SmartRuleTypeExtension {

};

struct tplt__SmartRule {
    struct tplt__MotionRule *Motion 0;
    struct tplt__LineRule *Line 0;
    struct tplt__FieldRule *Field 0;
    struct tplt__SmartRuleTypeExtension *TypeExtension nullptr 1;
};

struct tplt__SearchFilter {
    int __sizeRecordingType 0;
    char **RecordingType;
    char *RelationType nullptr 1;
    struct tplt__SmartRule *SmartRule 0;
    struct tplt__SearchFilterExtension *Extension 0;
};

struct tplt__SearchScope {
    int __sizeIncludedSources 0;
    char **IncludedSources;
    struct tplt__SearchFilter *Filter 0;
};

struct tplt__TimePeriod {
    xsd__dateTime *StartTime 0;
    xsd__dateTime *EndTime 0;
};

struct tplt__RecordingSearchResult {
    char *RecordingToken 0;
    struct tplt__TimePeriod *TimePeriod 0;
    int __sizeRecordingType 0;
    char **RecordingType;
    int *RecordingSize 0;
};

struct tplt__FindRecordingResultList {
    enum tt__SearchState SearchState 0;
    int __sizeResult 0;
    struct tplt__RecordingSearchResult *Result;
};

struct tplt__DiskInfo {
    int DiskCabinetIndex 0;
    int SlotIndex 0;
    int TotalCapacity 0;
    int UsedCapacity 0;
    char *Status 0;
    char *Manufacturer 0;
};

struct tplt__RecordingControl {
    char *VideoSourceToken nullptr 1;
    char *ProfileToken 0;
    char *RecordStoreType nullptr 1;
    bool RecordingStoreEnable 1;
    char *LinkVideoSourceToken 0;
    char *LinkIOToken 0;
    char *LinkAudioSourceToken 0;
};


/* ---- plus service: the operations ------------------------------------------- */

struct _tpl__CreateTrack {
    char *ProfileToken nullptr 1;
};

struct _tpl__CreateTrackResponse {
    char *TrackToken 0;
};

//gsoap tpl service method-action: CreateTrack http://www.onvif.org/ver10/plus/wsdl/CreateTrack
int __tpl__CreateTrack(struct _tpl__CreateTrack *tpl__CreateTrack, struct _tpl__CreateTrackResponse &tpl__CreateTrackResponse);

struct _tpl__OperateTrackRecord {
    char *ProfileToken nullptr 1;
    char *TrackToken nullptr 1;
    enum tplt__PTZTrackRecordOperation Operation 1;
};

struct _tpl__OperateTrackRecordResponse {

};

//gsoap tpl service method-action: OperateTrackRecord http://www.onvif.org/ver10/plus/wsdl/OperateTrackRecord
int __tpl__OperateTrackRecord(struct _tpl__OperateTrackRecord *tpl__OperateTrackRecord,
                              struct _tpl__OperateTrackRecordResponse &tpl__OperateTrackRecordResponse);

struct _tpl__DeleteTrack {
    char *ProfileToken nullptr 1;
    char *TrackToken nullptr 1;
};

struct _tpl__DeleteTrackResponse {

};

//gsoap tpl service method-action: DeleteTrack http://www.onvif.org/ver10/plus/wsdl/DeleteTrack
int __tpl__DeleteTrack(struct _tpl__DeleteTrack *tpl__DeleteTrack, struct _tpl__DeleteTrackResponse &tpl__DeleteTrackResponse);

struct _tpl__GetTracks {
    char *ProfileToken nullptr 1;
};

struct _tpl__GetTracksResponse {
    int __sizeTrack 0;
    struct tplt__Track *Track;
};

//gsoap tpl service method-action: GetTracks http://www.onvif.org/ver10/plus/wsdl/GetTracks
int __tpl__GetTracks(struct _tpl__GetTracks *tpl__GetTracks, struct _tpl__GetTracksResponse &tpl__GetTracksResponse);

struct _tpl__GetTrackOptions {
    char *ProfileToken nullptr 1;
};

struct _tpl__GetTrackOptionsResponse {
    struct tplt__PTZTrackOptions *Options 0;
};

//gsoap tpl service method-action: GetTrackOptions http://www.onvif.org/ver10/plus/wsdl/GetTrackOptions
int __tpl__GetTrackOptions(struct _tpl__GetTrackOptions *tpl__GetTrackOptions,
                           struct _tpl__GetTrackOptionsResponse &tpl__GetTrackOptionsResponse);

struct _tpl__OperateTrack {
    char *ProfileToken nullptr 1;
    char *TrackToken nullptr 1;
    enum tplt__PTZTrackOperation Operation 1;
};

struct _tpl__OperateTrackResponse {

};

//gsoap tpl service method-action: OperateTrack http://www.onvif.org/ver10/plus/wsdl/OperateTrack
int __tpl__OperateTrack(struct _tpl__OperateTrack *tpl__OperateTrack,
                        struct _tpl__OperateTrackResponse &tpl__OperateTrackResponse);

struct _tpl__CreatePrivacyMask {
    struct tplt__PrivacyMaskConfiguration *PrivacyMask nullptr 1;
};

struct _tpl__CreatePrivacyMaskResponse {
    char *PrivacyMaskToken 0;
};

//gsoap tpl service method-action: CreatePrivacyMask http://www.onvif.org/ver10/plus/wsdl/CreatePrivacyMask
int __tpl__CreatePrivacyMask(struct _tpl__CreatePrivacyMask *tpl__CreatePrivacyMask,
                             struct _tpl__CreatePrivacyMaskResponse &tpl__CreatePrivacyMaskResponse);

struct _tpl__GetPrivacyMasks {
    char *ConfigurationToken 0;
};

struct _tpl__GetPrivacyMasksResponse {
    int __sizePrivacyMask 0;
    struct tplt__PrivacyMaskConfiguration *PrivacyMask;
};

//gsoap tpl service method-action: GetPrivacyMasks http://www.onvif.org/ver10/plus/wsdl/GetPrivacyMasks
int __tpl__GetPrivacyMasks(struct _tpl__GetPrivacyMasks *tpl__GetPrivacyMasks,
                           struct _tpl__GetPrivacyMasksResponse &tpl__GetPrivacyMasksResponse);

struct _tpl__GetPrivacyMaskOptions {
    char *ConfigurationToken nullptr 1;
};

struct _tpl__GetPrivacyMaskOptionsResponse {
    struct tplt__PrivacyMaskConfigurationOptions *Options 0;
};

//gsoap tpl service method-action: GetPrivacyMaskOptions http://www.onvif.org/ver10/plus/wsdl/GetPrivacyMaskOptions
int __tpl__GetPrivacyMaskOptions(struct _tpl__GetPrivacyMaskOptions *tpl__GetPrivacyMaskOptions,
                                 struct _tpl__GetPrivacyMaskOptionsResponse &tpl__GetPrivacyMaskOptionsResponse);

struct _tpl__SetPrivacyMask {
    struct tplt__PrivacyMaskConfiguration *PrivacyMask nullptr 1;
};

struct _tpl__SetPrivacyMaskResponse {

};

//gsoap tpl service method-action: SetPrivacyMask http://www.onvif.org/ver10/plus/wsdl/SetPrivacyMask
int __tpl__SetPrivacyMask(struct _tpl__SetPrivacyMask *tpl__SetPrivacyMask,
                          struct _tpl__SetPrivacyMaskResponse &tpl__SetPrivacyMaskResponse);

struct _tpl__DeletePrivacyMask {
    char *ConfigurationToken nullptr 1;
    char *PrivacyMaskToken nullptr 1;
};

struct _tpl__DeletePrivacyMaskResponse {

};

//gsoap tpl service method-action: DeletePrivacyMask http://www.onvif.org/ver10/plus/wsdl/DeletePrivacyMask
int __tpl__DeletePrivacyMask(struct _tpl__DeletePrivacyMask *tpl__DeletePrivacyMask,
                             struct _tpl__DeletePrivacyMaskResponse &tpl__DeletePrivacyMaskResponse);

// The rectangle's element is spelled "Verctors" by the service.
struct _tpl__OperatePtzArea {
    char *ProfileToken nullptr 1;
    enum tplt__OperateArea Operation 1;
    struct tplt__AreaVector *Verctors nullptr 1;
};

struct _tpl__OperatePtzAreaResponse {

};

//gsoap tpl service method-action: OperatePtzArea http://www.onvif.org/ver10/plus/wsdl/OperatePtzArea
int __tpl__OperatePtzArea(struct _tpl__OperatePtzArea *tpl__OperatePtzArea,
                          struct _tpl__OperatePtzAreaResponse &tpl__OperatePtzAreaResponse);

struct _tpl__SetVideoEncoderConfiguration {
    struct tplt__VideoEncoderConfiguration *Configuration nullptr 1;
};

struct _tpl__SetVideoEncoderConfigurationResponse {

};

//gsoap tpl service method-action: SetVideoEncoderConfiguration http://www.onvif.org/ver10/plus/wsdl/SetVideoEncoderConfiguration
int __tpl__SetVideoEncoderConfiguration(
    struct _tpl__SetVideoEncoderConfiguration *tpl__SetVideoEncoderConfiguration,
    struct _tpl__SetVideoEncoderConfigurationResponse &tpl__SetVideoEncoderConfigurationResponse);

struct _tpl__GetVideoEncoderConfiguration {
    char *ConfigurationToken nullptr 1;
};

struct _tpl__GetVideoEncoderConfigurationResponse {
    struct tplt__VideoEncoderConfiguration *Configuration 0;
};

//gsoap tpl service method-action: GetVideoEncoderConfiguration http://www.onvif.org/ver10/plus/wsdl/GetVideoEncoderConfiguration
int __tpl__GetVideoEncoderConfiguration(
    struct _tpl__GetVideoEncoderConfiguration *tpl__GetVideoEncoderConfiguration,
    struct _tpl__GetVideoEncoderConfigurationResponse &tpl__GetVideoEncoderConfigurationResponse);

struct _tpl__GetVideoEncoderConfigurationOptions {
    char *ConfigurationToken 0;
    char *ProfileToken 0;
};

struct _tpl__GetVideoEncoderConfigurationOptionsResponse {
    struct tplt__VideoEncoderConfigurationOptions *Options 0;
};

//gsoap tpl service method-action: GetVideoEncoderConfigurationOptions http://www.onvif.org/ver10/plus/wsdl/GetVideoEncoderConfigurationOptions
int __tpl__GetVideoEncoderConfigurationOptions(
    struct _tpl__GetVideoEncoderConfigurationOptions *tpl__GetVideoEncoderConfigurationOptions,
    struct _tpl__GetVideoEncoderConfigurationOptionsResponse &tpl__GetVideoEncoderConfigurationOptionsResponse);

struct _tpl__GetDigitalInputs {
    char *VideoSourceToken 0;
};

struct _tpl__GetDigitalInputsResponse {
    int __sizeDigitalInput 0;
    struct tplt__DigitalInput *DigitalInput;
};

//gsoap tpl service method-action: GetDigitalInputs http://www.onvif.org/ver10/plus/wsdl/GetDigitalInputs
int __tpl__GetDigitalInputs(struct _tpl__GetDigitalInputs *tpl__GetDigitalInputs,
                            struct _tpl__GetDigitalInputsResponse &tpl__GetDigitalInputsResponse);

// The one request whose element is not the operation's name.
struct _tpl__GetRelayOutputsRequest {
    char *VideoSourceToken 0;
};

struct _tpl__GetRelayOutputsResponse {
    int __sizeRelayOutputs 0;
    struct tt__RelayOutput *RelayOutputs;
};

//gsoap tpl service method-action: GetRelayOutputs http://www.onvif.org/ver10/plus/wsdl/GetRelayOutputs
int __tpl__GetRelayOutputs(struct _tpl__GetRelayOutputsRequest *tpl__GetRelayOutputsRequest,
                           struct _tpl__GetRelayOutputsResponse &tpl__GetRelayOutputsResponse);

struct _tpl__StartRecordingSearch {
    xsd__dateTime StartPoint 1;
    xsd__dateTime EndPoint 1;
    struct tplt__SearchScope *Scope nullptr 1;
    int *MaxMatches 0;
    xsd__duration KeepAliveTime 1;
};

struct _tpl__StartRecordingSearchResponse {
    char *SearchToken 0;
};

//gsoap tpl service method-action: StartRecordingSearch http://www.onvif.org/ver10/plus/wsdl/StartRecordingSearch
int __tpl__StartRecordingSearch(struct _tpl__StartRecordingSearch *tpl__StartRecordingSearch,
                                struct _tpl__StartRecordingSearchResponse &tpl__StartRecordingSearchResponse);

struct _tpl__EndRecordingSearch {
    char *SearchToken nullptr 1;
};

struct _tpl__EndRecordingSearchResponse {

};

//gsoap tpl service method-action: EndRecordingSearch http://www.onvif.org/ver10/plus/wsdl/EndRecordingSearch
int __tpl__EndRecordingSearch(struct _tpl__EndRecordingSearch *tpl__EndRecordingSearch,
                              struct _tpl__EndRecordingSearchResponse &tpl__EndRecordingSearchResponse);

struct _tpl__GetRecordingSearchResults {
    char *SearchToken nullptr 1;
    int *MinResults 0;
    int *MaxResults 0;
    xsd__duration *WaitTime 0;
};

struct _tpl__GetRecordingSearchResultsResponse {
    struct tplt__FindRecordingResultList *ResultList 0;
};

//gsoap tpl service method-action: GetRecordingSearchResults http://www.onvif.org/ver10/plus/wsdl/GetRecordingSearchResults
int __tpl__GetRecordingSearchResults(struct _tpl__GetRecordingSearchResults *tpl__GetRecordingSearchResults,
                                     struct _tpl__GetRecordingSearchResultsResponse &tpl__GetRecordingSearchResultsResponse);

struct _tpl__GetDisksInfo {

};

struct _tpl__GetDisksInfoResponse {
    int __sizeDisksInfo 0;
    struct tplt__DiskInfo *DisksInfo;
};

//gsoap tpl service method-action: GetDisksInfo http://www.onvif.org/ver10/plus/wsdl/GetDisksInfo
int __tpl__GetDisksInfo(struct _tpl__GetDisksInfo *tpl__GetDisksInfo,
                        struct _tpl__GetDisksInfoResponse &tpl__GetDisksInfoResponse);

struct _tpl__SetRecordingControl {
    struct tplt__RecordingControl *RecordingControl nullptr 1;
};

struct _tpl__SetRecordingControlResponse {

};

//gsoap tpl service method-action: SetRecordingControl http://www.onvif.org/ver10/plus/wsdl/SetRecordingControl
int __tpl__SetRecordingControl(struct _tpl__SetRecordingControl *tpl__SetRecordingControl,
                               struct _tpl__SetRecordingControlResponse &tpl__SetRecordingControlResponse);

// ---- imaging (version 2.0)

//gsoap timg service name: ImagingBinding
//gsoap timg service namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap timg service style: document
//gsoap timg service encoding: literal
//gsoap timg schema namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap timg schema elementForm: qualified
//gsoap timg schema attributeForm: unqualified

enum tt__AutoFocusMode {
    tt__AutoFocusMode__AUTO = 0,
    tt__AutoFocusMode__MANUAL = 1,
};

enum tt__IrCutFilterMode {
    tt__IrCutFilterMode__ON = 0,
    tt__IrCutFilterMode__OFF = 1,
    tt__IrCutFilterMode__AUTO = 2,
};

struct tt__FocusConfiguration20 {
    enum tt__AutoFocusMode AutoFocusMode 1;
    float *DefaultSpeed 0;
    float *NearLimit 0;
    float *FarLimit 0;
    struct tt__KeptElement *Extension 0;
    @char *AFMode 0;
};

struct tt__Defogging {
    char *Mode 1;
    float *Level 0;
    struct tt__KeptElement *Extension 0;
};

struct tt__ImagingSettingsExtension203 {
    struct tt__KeptElement *ToneCompensation 0;
    struct tt__Defogging *Defogging 0;
    struct tt__KeptElement *NoiseReduction 0;
    struct tt__KeptElement *Extension 0;
};

struct tt__ImagingSettingsExtension202 {
    int __sizeIrCutFilterAutoAdjustment 0;
    struct tt__KeptElement *IrCutFilterAutoAdjustment;
    struct tt__ImagingSettingsExtension203 *Extension 0;
};

struct tt__ImagingSettingsExtension20 {
    struct tt__KeptElement *ImageStabilization 0;
    struct tt__ImagingSettingsExtension202 *Extension 0;
};

struct tt__ImagingSettings20 {
    struct tt__KeptElement *BacklightCompensation 0;
    float *Brightness 0;
    float *ColorSaturation 0;
    float *Contrast 0;
    struct tt__KeptElement *Exposure 0;
    struct tt__FocusConfiguration20 *Focus 0;
    enum tt__IrCutFilterMode *IrCutFilter 0;
    float *Sharpness 0;
    struct tt__KeptElement *WideDynamicRange 0;
    struct tt__KeptElement *WhiteBalance 0;
    struct tt__ImagingSettingsExtension20 *Extension 0;
};

struct tt__ImagingOptions20 {
    struct tt__FloatRange *Brightness 0;
    struct tt__FloatRange *ColorSaturation 0;
    struct tt__FloatRange *Contrast 0;
    struct tt__FloatRange *Sharpness 0;
};

struct tt__ContinuousFocus {
    float Speed 1;
};

struct tt__FocusMove {
    struct tt__ContinuousFocus *Continuous 0;
};

struct _timg__GetImagingSettings {
    char *VideoSourceToken 1;
};

struct _timg__GetImagingSettingsResponse {
    struct tt__ImagingSettings20 *ImagingSettings 0;
};

//gsoap timg service method-action: GetImagingSettings http://www.onvif.org/ver20/imaging/wsdl/GetImagingSettings
int __timg__GetImagingSettings(struct _timg__GetImagingSettings *timg__GetImagingSettings,
                               struct _timg__GetImagingSettingsResponse &timg__GetImagingSettingsResponse);

struct _timg__SetImagingSettings {
    char *VideoSourceToken 1;
    struct tt__ImagingSettings20 *ImagingSettings 1;
    bool *ForcePersistence 0;
};

struct _timg__SetImagingSettingsResponse {

};

//gsoap timg service method-action: SetImagingSettings http://www.onvif.org/ver20/imaging/wsdl/SetImagingSettings
int __timg__SetImagingSettings(struct _timg__SetImagingSettings *timg__SetImagingSettings,
                               struct _timg__SetImagingSettingsResponse &timg__SetImagingSettingsResponse);

struct _timg__GetOptions {
    char *VideoSourceToken 1;
};

struct _timg__GetOptionsResponse {
    struct tt__ImagingOptions20 *ImagingOptions 0;
};

//gsoap timg service method-action: GetOptions http://www.onvif.org/ver20/imaging/wsdl/GetOptions
int __timg__GetOptions(struct _timg__GetOptions *timg__GetOptions,
                       struct _timg__GetOptionsResponse &timg__GetOptionsResponse);

struct _timg__Move {
    char *VideoSourceToken 1;
    struct tt__FocusMove *Focus 1;
};

struct _timg__MoveResponse {

};

//gsoap timg service method-action: Move http://www.onvif.org/ver20/imaging/wsdl/Move
int __timg__Move(struct _timg__Move *timg__Move, struct _timg__MoveResponse &timg__MoveResponse);

struct _timg__Stop {
    char *VideoSourceToken 1;
};

struct _timg__StopResponse {

};

//gsoap timg service method-action: Stop http://www.onvif.org/ver20/imaging/wsdl/FocusStop
int __timg__Stop(struct _timg__Stop *timg__Stop, struct _timg__StopResponse &timg__StopResponse);


/* ---- events: subscriptions, pull points and notifications ---------------- */

// The text of a topic expression. Read by a serialiser of our own
// (onvif_topic_text.cpp) that resolves its namespace prefixes while the
// bindings of the message are in scope; written as plain text.
extern typedef char *wsnt__TopicText;

struct wsnt__TopicExpressionType {
    wsnt__TopicText __item;
    @char *Dialect 0;
};

struct wsnt__FilterType {
    struct wsnt__TopicExpressionType *TopicExpression 0;
};

// The tt:Message element of a notification, kept as its literal XML.
struct wsnt__MessageContent {
    int __size 0;
    _XML *__any;
};

struct wsnt__NotificationMessageHolderType {
    struct wsa5__EndpointReferenceType *SubscriptionReference 0;
    struct wsnt__TopicExpressionType *Topic 0;
    struct wsa5__EndpointReferenceType *ProducerReference 0;
    struct wsnt__MessageContent *Message 0;
};

struct _wsnt__Notify {
    int __sizeNotificationMessage 0;
    struct wsnt__NotificationMessageHolderType *NotificationMessage;
};

struct _wsnt__Subscribe {
    struct wsa5__EndpointReferenceType ConsumerReference;
    struct wsnt__FilterType *Filter 0;
    char *InitialTerminationTime 0;
};

struct _wsnt__SubscribeResponse {
    struct wsa5__EndpointReferenceType *SubscriptionReference 0;
};

struct _wsnt__Renew {
    char *TerminationTime;
};

// The times are kept as sent: a pull point's lifetime is their difference.
struct _wsnt__RenewResponse {
    char *TerminationTime 0;
    char *CurrentTime 0;
};

struct _wsnt__Unsubscribe {

};

struct _wsnt__UnsubscribeResponse {

};

struct _tev__CreatePullPointSubscription {
    struct wsnt__FilterType *Filter 0;
    char *InitialTerminationTime 0;
};

struct _tev__CreatePullPointSubscriptionResponse {
    struct wsa5__EndpointReferenceType *SubscriptionReference 0;
    char *wsnt__CurrentTime 0;
    char *wsnt__TerminationTime 0;
};

struct _tev__PullMessages {
    xsd__duration Timeout;
    int MessageLimit;
};

struct _tev__PullMessagesResponse {
    char *CurrentTime 0;
    char *TerminationTime 0;
    int __sizeNotificationMessage 0;
    struct wsnt__NotificationMessageHolderType *wsnt__NotificationMessage;
};

//gsoap tev service method-action: Subscribe http://docs.oasis-open.org/wsn/bw-2/NotificationProducer/SubscribeRequest
int __tev__Subscribe(struct _wsnt__Subscribe *wsnt__Subscribe, struct _wsnt__SubscribeResponse &wsnt__SubscribeResponse);

//gsoap tev service method-action: Renew http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/RenewRequest
int __tev__Renew(struct _wsnt__Renew *wsnt__Renew, struct _wsnt__RenewResponse &wsnt__RenewResponse);

//gsoap tev service method-action: Unsubscribe http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/UnsubscribeRequest
int __tev__Unsubscribe(struct _wsnt__Unsubscribe *wsnt__Unsubscribe,
                       struct _wsnt__UnsubscribeResponse &wsnt__UnsubscribeResponse);

//gsoap tev service method-action: CreatePullPointSubscription http://www.onvif.org/ver10/events/wsdl/EventPortType/CreatePullPointSubscriptionRequest
int __tev__CreatePullPointSubscription(
    struct _tev__CreatePullPointSubscription *tev__CreatePullPointSubscription,
    struct _tev__CreatePullPointSubscriptionResponse &tev__CreatePullPointSubscriptionResponse);

//gsoap tev service method-action: PullMessages http://www.onvif.org/ver10/events/wsdl/PullPointSubscription/PullMessagesRequest
int __tev__PullMessages(struct _tev__PullMessages *tev__PullMessages,
                        struct _tev__PullMessagesResponse &tev__PullMessagesResponse);

// The one-way notification a device sends to the library's consumer.
//gsoap tev service method-protocol: Notify SOAP
//gsoap tev service method-style: Notify document
//gsoap tev service method-encoding: Notify literal
//gsoap tev service method-action: Notify http://docs.oasis-open.org/wsn/bw-2/NotificationConsumer/Notify
int __tev__Notify(struct _wsnt__Notify *wsnt__Notify, void);
