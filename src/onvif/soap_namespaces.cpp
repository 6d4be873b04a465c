// The namespace table of the ONVIF client. gSOAP's runtime also reaches it
// under the name "namespaces" when a context has no table of its own, so it
// keeps default visibility for the export map to publish.
#define SOAP_NMAC __attribute__((visibility("default")))
#include "onvif/soapH.h"
#include "onvif/DeviceBinding.nsmap"
