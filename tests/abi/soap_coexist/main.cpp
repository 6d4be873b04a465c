// A program that uses gSOAP itself, through Debian's shared runtime, with its
// own namespace table and handlers, and that loads the library: both SOAP
// clients work side by side, each with its own table and fault handling.
#include <cstdio>
#include <cstring>
#include <string>

#include "soapH.h"
#include "Echo.nsmap"
#include "support/one_shot_peer.h"

extern "C" unsigned KORVAL_TestDeviceInformation(const char *pszUrl, char *pszManufacturer, unsigned udwSize);

namespace {

int g_failures = 0;

void check(bool ok, const char *what, const std::string &detail = std::string())
{
    if (!ok) {
        ++g_failures;
        std::fprintf(stderr, "FAILED: %s\n%s\n", what, detail.c_str());
    }
}

std::string reply(const char *status, const std::string &body)
{
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string envelope(const std::string &body, const std::string &xmlns = std::string())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
           "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"" +
           xmlns + "><env:Body>" + body + "</env:Body></env:Envelope>";
}

// A SOAP 1.2 fault with a subcode; the application's trace element rides
// along, and other readers skip it.
std::string fault(const std::string &subcode, const char *reason)
{
    return envelope("<env:Fault><env:Code><env:Value>env:Sender</env:Value><env:Subcode><env:Value>" + subcode +
                        "</env:Value></env:Subcode></env:Code><env:Reason><env:Text xml:lang=\"en\">" + reason +
                        "</env:Text></env:Reason><app:Trace>t-1</app:Trace></env:Fault>",
                    " xmlns:ter=\"http://www.onvif.org/ver10/error\" xmlns:app=\"urn:korval-test:echo\"");
}

bool has(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// The application's own call, on a context left with the default table.
void applicationSide()
{
    {
        OneShotHttpPeer peer(reply("200 OK", envelope("<app:EchoResponse><app:Echoed>hello</app:Echoed>"
                                                      "</app:EchoResponse>",
                                                      " xmlns:app=\"urn:korval-test:echo\"")));
        struct soap *soap = soap_new();
        char *echoed = nullptr;
        int rc = soap_call_app__Echo(soap, peer.url("/echo").c_str(), nullptr, const_cast<char *>("hello"), &echoed);
        check(rc == SOAP_OK && echoed != nullptr && std::strcmp(echoed, "hello") == 0, "the application's echo",
              peer.request());
        check(has(peer.request(), "xmlns:app=\"urn:korval-test:echo\"") && !has(peer.request(), "onvif.org"),
              "the application's request uses its own namespace table", peer.request());
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
    {
        OneShotHttpPeer peer(reply("400 Bad Request", fault("ter:NotAuthorized", "app refused")));
        struct soap *soap = soap_new();
        char *echoed = nullptr;
        int rc = soap_call_app__Echo(soap, peer.url("/echo").c_str(), nullptr, const_cast<char *>("x"), &echoed);
        const char *reason = *soap_faultstring(soap);
        check(rc == SOAP_FAULT && reason != nullptr && std::strcmp(reason, "app refused") == 0 &&
                  soap->fault->app__Trace != nullptr && std::strcmp(soap->fault->app__Trace, "t-1") == 0,
              "the application's fault handler reads its fault");
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
}

// The library's own client in the same process.
void librarySide()
{
    {
        OneShotHttpPeer peer(reply(
            "200 OK", envelope("<tds:GetDeviceInformationResponse><tds:Manufacturer>Maker</tds:Manufacturer>"
                               "<tds:Model>X</tds:Model><tds:FirmwareVersion>1</tds:FirmwareVersion>"
                               "<tds:SerialNumber>S</tds:SerialNumber><tds:HardwareId>H</tds:HardwareId>"
                               "</tds:GetDeviceInformationResponse>",
                               " xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"")));
        char manufacturer[32] = {};
        unsigned code = KORVAL_TestDeviceInformation(peer.url().c_str(), manufacturer, sizeof(manufacturer));
        check(code == 0 && std::strcmp(manufacturer, "Maker") == 0, "the library's device information",
              peer.request());
        check(has(peer.request(), "http://www.onvif.org/ver10/device/wsdl") && !has(peer.request(), "korval-test"),
              "the library's request uses its own namespace table", peer.request());
    }
    {
        OneShotHttpPeer peer(reply("400 Bad Request", fault("ter:NotAuthorized", "refused")));
        char manufacturer[32] = {};
        unsigned code = KORVAL_TestDeviceInformation(peer.url().c_str(), manufacturer, sizeof(manufacturer));
        check(code == 11201, "the library's fault handling gives 11201", std::to_string(code));
    }
}

}  // namespace

int main()
{
    // Interleaved, so that neither side's state hides behind a first use.
    applicationSide();
    librarySide();
    applicationSide();
    if (g_failures == 0) {
        std::puts("both SOAP clients work");
    }
    return g_failures == 0 ? 0 : 1;
}
