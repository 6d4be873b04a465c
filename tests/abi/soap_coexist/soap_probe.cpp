// One entry added to a copy of the library, linked the same way, so that a
// program can drive the library's own SOAP client: a device information
// request to url, the manufacturer into pszManufacturer, the SDK code of a
// fault (0 without one).
#include <cstring>

#include "onvif/soapH.h"
#include "src/onvif/soap_func.h"

extern "C" __attribute__((visibility("default"))) unsigned KORVAL_TestDeviceInformation(const char *pszUrl,
                                                                                       char *pszManufacturer,
                                                                                       unsigned udwSize)
{
    struct soap stSoap;
    if (ns_Velkit::CSoapFunc::SoapInit(namespaces, &stSoap) != 0) {
        return static_cast<unsigned>(-1);
    }
    _tds__GetDeviceInformation req;
    _tds__GetDeviceInformationResponse resp{};
    soap_call___tds__GetDeviceInformation(&stSoap, pszUrl, nullptr, &req, resp);
    unsigned udwCode = ns_Velkit::CSoapFunc::getFaultCode(&stSoap);
    if (udwCode == 0 && stSoap.error != SOAP_OK) {
        udwCode = static_cast<unsigned>(-2);
    }
    if (udwSize > 0) {
        std::strncpy(pszManufacturer, resp.Manufacturer != nullptr ? resp.Manufacturer : "", udwSize - 1);
        pszManufacturer[udwSize - 1] = '\0';
    }
    soap_destroy(&stSoap);
    soap_end(&stSoap);
    soap_done(&stSoap);
    return udwCode;
}
