/*
 * The SOAP interface of the library's ONVIF client, written by hand for the
 * requests it sends and the replies it reads. soapcpp2 turns this file into
 * the serialisers and client calls at build time (see cmake/korval_gsoap.cmake);
 * nothing generated from it is kept in the source tree.
 *
 * Grow it by adding the types and operations a request needs, with the element
 * names, order and namespaces of the standard's service descriptions.
 *
 * The error namespace of the device services is deliberately absent from the
 * namespace table: gSOAP then renders a fault code in it as
 * "<namespace URI>":<local name>, which is the form the fault-to-code table
 * compares against, whatever prefix the device chose.
 */

// SOAP 1.2 envelope and encoding namespaces come from soapcpp2's -2 option.

//gsoap tt schema namespace: http://www.onvif.org/ver10/schema
//gsoap tt schema form: qualified

//gsoap tds service name: DeviceBinding
//gsoap tds service namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds schema namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds schema form: qualified


/* ---- device service -------------------------------------------------- */

struct _tds__GetDeviceInformation {

};

struct _tds__GetDeviceInformationResponse {
    char *Manufacturer 1;
    char *Model 1;
    char *FirmwareVersion 1;
    char *SerialNumber 1;
    char *HardwareId 1;
};

//gsoap tds service method-protocol: GetDeviceInformation SOAP
//gsoap tds service method-style: GetDeviceInformation document
//gsoap tds service method-encoding: GetDeviceInformation literal
//gsoap tds service method-action: GetDeviceInformation http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation
int __tds__GetDeviceInformation(struct _tds__GetDeviceInformation *tds__GetDeviceInformation,
                                struct _tds__GetDeviceInformationResponse &tds__GetDeviceInformationResponse);
