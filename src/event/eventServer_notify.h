// The ONVIF notification server: the consumer address the library gives the
// devices it subscribes to. It listens on one port twice, on IPv4 and, where
// the host has IPv6, on IPv6, each family with a listener of its own.
// Devices POST a one-way tev:Notify to it; each request is read on the first
// thread pool to its Content-Length, decoded by the SOAP layer and handed,
// with the sender's address, to the notification handler. The server also
// keeps the two ports subscriptions announce and moves both listeners to
// another port on request, asking the re-subscribe thread to subscribe the
// devices of that report mode again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/net/TCPSocket.h"
#include "src/net/dual_listener.h"

struct _wsnt__Notify;

namespace ns_Velkit {

// The sender's dotted address and the decoded message, valid during the call.
using OnvifNotifyHandler = void (*)(const char *pszSender, const struct _wsnt__Notify *pstNotify);

class CEventServerThread : public CTcpAcceptThread {
public:
    // The family a listener is made for, as its listener pair names it.
    static constexpr uint32_t kIPv4 = CDualFamilyListener::kIPv4;
    static constexpr uint32_t kIPv6 = CDualFamilyListener::kIPv6;
    static constexpr uint32_t kFirstPort = 52000;
    static constexpr uint32_t kEndPort = 52999;  // exclusive
    static constexpr size_t kMaxRequest = 1048576;
    static constexpr uint32_t kRequestTimeoutMs = 5000;
    static constexpr uint32_t kMaxConnections = 1024;

    // Bound and running (on the first port from 52000 free on both
    // families, unless a port was set before): true; false when no port
    // could be bound or a thread did not start. Where the host has no IPv6
    // it runs on IPv4 alone.
    static bool start();
    static bool isRunning();
    // Running with its IPv6 listener: the consumer address of a device
    // reached over IPv6 is served.
    static bool servesIPv6();
    // Stops the server; the ports it announced stay known. 1.
    static int32_t release();
    // Index 0: listen on that port instead, on each family the server
    // listens on (0; 13 when it cannot be bound on every one, the old port
    // still served). Index 1: the port announced to devices of
    // report mode 1. Either change asks for the re-subscription of that
    // report mode. A port already in use by this server, or another index:
    // 0, nothing done.
    static uint32_t setPort(uint32_t udwIndex, int32_t dwPort);
    // Index 0: the port listened on (0 before any bind); 1: the announced
    // second port; else 0.
    static uint32_t getPort(uint32_t udwIndex);
    static void setNotifyCallBack(OnvifNotifyHandler pfnHandler);
    // Decodes one request (request line, headers and body) and hands it to
    // the handler: false when it is no Notify.
    static bool handleRequest(const char *pszSender, const char *pData, size_t udwSize);

    explicit CEventServerThread(uint32_t udwFamily);
    ~CEventServerThread() override { CTcpAcceptThread::shutdown(); }
    void shutdown();

protected:
    void onRequest(ReadRequest &stRead) override;
};

// The dispatcher of notifications: each message goes to the device logged
// in at the sender's address whose subscription reference it names (or,
// without one, the device logged in there) and on to that device's V2, V1 or
// V30 alarm callback. A message from any other host is dropped before it is
// converted, and those after it with it (logged once a second per sender).
void EventAlarmMessCallBack_PF(const char *pszSender, const struct _wsnt__Notify *pstNotify);

}  // namespace ns_Velkit
