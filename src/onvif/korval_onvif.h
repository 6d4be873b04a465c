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


/* ---- the header block of every request and reply ----------------------- */

struct SOAP_ENV__Header {
    struct _wsse__Security *wsse__Security 0;
    char *wsa__MessageID 0;
    struct wsa__Relationship *wsa__RelatesTo 0;
    char *wsa__To 0;
    char *wsa__Action 0;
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
    struct tt__Time *Time 0;
    struct tt__Date *Date 0;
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
