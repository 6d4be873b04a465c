#include "src/onvif/onvif_namespaces.h"

#include "onvif/soapH.h"

namespace ns_Velkit {

namespace {

#define KV_NS_SOAP_ENV \
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/", nullptr}
#define KV_NS_SOAP_ENC \
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", "http://schemas.xmlsoap.org/soap/encoding/", nullptr}
#define KV_NS_XSI \
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr}
#define KV_NS_XSD {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr}
#define KV_NS_WSU \
    {"wsu", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd", nullptr, nullptr}
#define KV_NS_WSSE \
    {"wsse", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd", nullptr, nullptr}
#define KV_NS_TT {"tt", "http://www.onvif.org/ver10/schema", nullptr, nullptr}
#define KV_NS_XOP {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr}
#define KV_NS_WSA {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr, nullptr}
#define KV_NS_WSDD {"wsdd", "http://schemas.xmlsoap.org/ws/2005/04/discovery", nullptr, nullptr}
#define KV_NS_WSA5 {"wsa5", "http://www.w3.org/2005/08/addressing", nullptr, nullptr}
#define KV_NS_END {nullptr, nullptr, nullptr, nullptr}
// The head the imaging-like services share; each ends with its own prefix.
#define KV_NS_IMAGING_HEAD KV_NS_SOAP_ENV, KV_NS_SOAP_ENC, KV_NS_XSI, KV_NS_XSD, KV_NS_WSA, KV_NS_WSDD, KV_NS_WSA5, \
                           KV_NS_WSU, KV_NS_WSSE, KV_NS_XOP, KV_NS_TT

const struct Namespace kDeviceNamespaces[] = {
    KV_NS_SOAP_ENV,
    KV_NS_SOAP_ENC,
    KV_NS_XSD,
    KV_NS_WSA,
    KV_NS_WSA5,
    KV_NS_WSU,
    KV_NS_WSSE,
    KV_NS_TT,
    {"tds", "http://www.onvif.org/ver10/device/wsdl", nullptr, nullptr},
    {"tse", "http://www.onvif.org/ver10/search/wsdl", nullptr, nullptr},
    KV_NS_XOP,
    KV_NS_END,
};

const struct Namespace kAnalyticsNamespaces[] = {
    KV_NS_SOAP_ENV, KV_NS_SOAP_ENC, KV_NS_XSD, KV_NS_WSA, KV_NS_WSA5, KV_NS_WSU, KV_NS_WSSE, KV_NS_TT,
    {"tan", "http://www.onvif.org/ver20/analytics/wsdl", nullptr, nullptr},
    KV_NS_END,
};

// Media version 1 and version 2 in one table.
const struct Namespace kMediaNamespaces[] = {
    KV_NS_SOAP_ENV,
    KV_NS_SOAP_ENC,
    KV_NS_XSD,
    KV_NS_WSA,
    KV_NS_WSA5,
    KV_NS_WSU,
    KV_NS_WSSE,
    KV_NS_TT,
    {"trt", "http://www.onvif.org/ver10/media/wsdl", nullptr, nullptr},
    {"ns1", "http://www.onvif.org/ver20/media/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kPTZNamespaces[] = {
    KV_NS_SOAP_ENV, KV_NS_SOAP_ENC, KV_NS_XSD, KV_NS_WSA, KV_NS_WSA5, KV_NS_WSU, KV_NS_WSSE, KV_NS_TT,
    {"tptz", "http://www.onvif.org/ver20/ptz/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kDeviceIONamespaces[] = {
    KV_NS_SOAP_ENV, KV_NS_SOAP_ENC, KV_NS_XSD, KV_NS_WSA, KV_NS_WSA5, KV_NS_WSU, KV_NS_WSSE, KV_NS_TT,
    {"tmd", "http://www.onvif.org/ver10/deviceIO/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kEventNamespaces[] = {
    KV_NS_IMAGING_HEAD,
    {"tev", "http://www.onvif.org/ver10/events/wsdl", nullptr, nullptr},
    {"wsnt", "http://docs.oasis-open.org/wsn/b-2", nullptr, nullptr},
    {"tns1", "http://www.onvif.org/ver10/topics", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kReplayNamespaces[] = {
    KV_NS_IMAGING_HEAD,
    {"trp", "http://www.onvif.org/ver10/replay/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kReceiverNamespaces[] = {
    KV_NS_IMAGING_HEAD,
    {"trv", "http://www.onvif.org/ver10/receiver/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kDisplayNamespaces[] = {
    KV_NS_IMAGING_HEAD,
    {"tls", "http://www.onvif.org/ver10/display/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kSearchNamespaces[] = {
    KV_NS_IMAGING_HEAD,
    {"tse", "http://www.onvif.org/ver10/search/wsdl", nullptr, nullptr},
    KV_NS_END,
};

const struct Namespace kImagingNamespaces[] = {
    KV_NS_IMAGING_HEAD,
    {"timg", "http://www.onvif.org/ver20/imaging/wsdl", nullptr, nullptr},
    KV_NS_END,
};

// The plus service's own two namespaces, beside the ONVIF schema.
const struct Namespace kPlusNamespaces[] = {
    KV_NS_SOAP_ENV, KV_NS_SOAP_ENC, KV_NS_XSI, KV_NS_XSD, KV_NS_WSA, KV_NS_WSA5, KV_NS_WSU, KV_NS_WSSE,
    {"tplt", "http://www.onvif.org/ver10/plus/schema", nullptr, nullptr},
    KV_NS_XOP, KV_NS_TT,
    {"tpl", "http://www.onvif.org/ver10/plus/wsdl", nullptr, nullptr},
    KV_NS_END,
};

// The probe's Types value names its type under the prefix "dn", so the
// network namespace is declared under that prefix.
const struct Namespace kDiscoveryNamespaces[] = {
    KV_NS_SOAP_ENV,
    KV_NS_SOAP_ENC,
    KV_NS_XSI,
    KV_NS_XSD,
    KV_NS_WSA,
    KV_NS_WSDD,
    KV_NS_WSA5,
    {"dn", "http://www.onvif.org/ver10/network/wsdl", nullptr, nullptr},
    {"wsnt", "http://docs.oasis-open.org/wsn/b-2", nullptr, nullptr},
    KV_NS_XOP,
    KV_NS_END,
};

}  // namespace

const struct Namespace *onvifDeviceNamespaces()
{
    return kDeviceNamespaces;
}

const struct Namespace *onvifDiscoveryNamespaces()
{
    return kDiscoveryNamespaces;
}

const struct Namespace *onvifMediaNamespaces()
{
    return kMediaNamespaces;
}

const struct Namespace *onvifPTZNamespaces()
{
    return kPTZNamespaces;
}

const struct Namespace *onvifDeviceIONamespaces()
{
    return kDeviceIONamespaces;
}

const struct Namespace *onvifEventNamespaces()
{
    return kEventNamespaces;
}

const struct Namespace *onvifReplayNamespaces()
{
    return kReplayNamespaces;
}

const struct Namespace *onvifReceiverNamespaces()
{
    return kReceiverNamespaces;
}

const struct Namespace *onvifDisplayNamespaces()
{
    return kDisplayNamespaces;
}

const struct Namespace *onvifSearchNamespaces()
{
    return kSearchNamespaces;
}

const struct Namespace *onvifImagingNamespaces()
{
    return kImagingNamespaces;
}

const struct Namespace *onvifPlusNamespaces()
{
    return kPlusNamespaces;
}

const struct Namespace *onvifAnalyticsNamespaces()
{
    return kAnalyticsNamespaces;
}

}  // namespace ns_Velkit
