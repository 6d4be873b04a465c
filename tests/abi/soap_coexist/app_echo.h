/*
 * The SOAP service of a stand-in application that uses gSOAP itself: its own
 * namespace, its own generated handlers and its own default namespace table,
 * over Debian's shared gSOAP runtime.
 */

//gsoap app service name: Echo
//gsoap app service namespace: urn:korval-test:echo
//gsoap app schema namespace: urn:korval-test:echo
//gsoap app schema form: qualified

// The application's faults carry a trace element of its own, ahead of the
// standard members: a fault read by anyone else's handlers would not line up.
struct SOAP_ENV__Fault {
    char *app__Trace 0;
    _QName faultcode 0;
    char *faultstring 0;
    char *faultactor 0;
    struct SOAP_ENV__Detail *detail 0;
    struct SOAP_ENV__Code *SOAP_ENV__Code 0;
    struct SOAP_ENV__Reason *SOAP_ENV__Reason 0;
    char *SOAP_ENV__Node 0;
    char *SOAP_ENV__Role 0;
    struct SOAP_ENV__Detail *SOAP_ENV__Detail 0;
};

//gsoap app service method-style: Echo document
//gsoap app service method-encoding: Echo literal
int app__Echo(char *Text, char **Echoed);
