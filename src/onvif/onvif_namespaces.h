// The namespace table of each ONVIF service: which prefixes a request of
// that service declares, and which namespaces its replies are read in. Every
// table begins with the SOAP 1.2 envelope and encoding namespaces and accepts
// their SOAP 1.1 forms on input, so requests go out as SOAP 1.2 and a SOAP 1.1
// reply is still read.
//
// A table must hold every prefix the service's messages use in the interface
// definition (korval_onvif.h), and both WS-Addressing versions: a device may
// put addressing items marked mustUnderstand in any reply, a fault included,
// and a reply with an item of a namespace not in the table cannot be read.
// The ONVIF error namespace is in none of them:
// fault subcodes in it then read as "<namespace URI>":<name>, the form the
// fault-to-code table compares.
#pragma once

struct Namespace;

namespace ns_Velkit {

// Device service; also the unsigned clock read of every service object.
const struct Namespace *onvifDeviceNamespaces();
// The unicast WS-Discovery probe.
const struct Namespace *onvifDiscoveryNamespaces();
// Media, versions 1 and 2 (the latter under "ns1").
const struct Namespace *onvifMediaNamespaces();
const struct Namespace *onvifPTZNamespaces();
const struct Namespace *onvifDeviceIONamespaces();
const struct Namespace *onvifReplayNamespaces();
// Events: the event service and WS-BaseNotification.
const struct Namespace *onvifEventNamespaces();
const struct Namespace *onvifReceiverNamespaces();
const struct Namespace *onvifDisplayNamespaces();
const struct Namespace *onvifSearchNamespaces();
// The plus service (tpl messages, tplt types).
const struct Namespace *onvifPlusNamespaces();
const struct Namespace *onvifAnalyticsNamespaces();
const struct Namespace *onvifImagingNamespaces();

}  // namespace ns_Velkit
