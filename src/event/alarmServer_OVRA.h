// The Ovra alarm server: devices the library subscribed to POST their
// alarms and smart events here. Each connection carries one request, read
// on the server's own thread together with every other connection; once
// whole, the text is handed to the parse pool, where the path it contains
// picks the handler that parses it and queues the record for a report
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "src/net/TCPSocket.h"
#include "src/event/report_thread.h"

namespace ns_Velkit {

// The handler words, in the order of the path table (the smart kinds) and
// then the general handlers tried when no path matches.
enum class OvraPushHandler : uint32_t {
    Struct,
    Person,
    FG,
    Conflagration,
    Pic,
    PeopleCount,
    IAC,
    ConflagrationV30,
    Smoke,
    Temperature,
    V2,
    V30,
    V40,
    Count
};

// A handler of pushed messages: the sender's dotted address, the port to
// match the device by (0: the address alone), the received text (request
// line, headers and body, terminated), valid during the call.
using OvraAlarmMsgHandler = void (*)(const char *pszIP, uint32_t udwPort, const char *pszBuf);

class CAlarmServerThreadOVRA_Old : public CTcpAcceptThread {
public:
    static constexpr uint32_t kFirstPort = 55000;
    static constexpr uint32_t kEndPort = 55999;  // exclusive
    // The longest request kept (the text and its terminator fit 4 MiB).
    static constexpr size_t kMaxRequest = 4194303;
    static constexpr uint32_t kRequestTimeoutMs = 5000;
    // Connections read at once; more wait in the listen backlog.
    static constexpr uint32_t kMaxConnections = 1024;
    // Threads that read the connections, so that the pushes of many devices
    // at once are taken as fast as they come.
    static constexpr uint32_t kReadingLoops = 4;

    CAlarmServerThreadOVRA_Old();
    ~CAlarmServerThreadOVRA_Old() override { CTcpAcceptThread::shutdown(); }
    static CAlarmServerThreadOVRA_Old *create();
    void shutdown();

    // The port the server bound last (55000 before any), which
    // subscriptions announce to devices as "Port".
    static uint32_t getPort();

    // A word once installed stays for the life of the process, also across a
    // release and a new server; null uninstalls.
    static void setHandler(OvraPushHandler enWord, OvraAlarmMsgHandler pfnHandler);
    static OvraAlarmMsgHandler getHandler(OvraPushHandler enWord);
    static void setCallBack(OvraAlarmMsgHandler pfn) { setHandler(OvraPushHandler::V2, pfn); }
    static void setCallBack_V30(OvraAlarmMsgHandler pfn) { setHandler(OvraPushHandler::V30, pfn); }
    static void setCallBack_V40(OvraAlarmMsgHandler pfn) { setHandler(OvraPushHandler::V40, pfn); }

    // The parse step: the first installed row of the path table whose path
    // occurs in the text takes it; otherwise the V2 handler, then the V30
    // handler or, without one, the V40 handler.
    static void parseAlarmInfo(const char *pszIP, const char *pszText);

    // What a structured-data push is answered with.
    static const char *structReply();

    // Subscriptions this library gave up while the device may still hold
    // them: it logged out, or cancelled, and the device may not have taken
    // it (it hung meanwhile, or was cut off). Such a device goes on pushing
    // for them until they run out, and each alarm would come twice once the
    // device is subscribed again. The pushes carry the reference the
    // subscription was granted with: pushes from the device's address with a
    // given-up reference are dropped until the subscription would have run
    // out. A reference granted anew is taken again. Empty references are
    // not kept.
    static void subscriptionGivenUp(const std::string &strDevIP, const std::string &strReference);
    static void subscriptionGranted(const std::string &strDevIP, const std::string &strReference);
    static bool isGivenUp(const std::string &strDevIP, const std::string &strReference);
    // How long a given-up subscription may still push: its duration, and a
    // margin for the device's clock.
    static constexpr uint32_t kGivenUpSeconds = 660;

protected:
    bool admit(const char *szPeer, const struct sockaddr_storage &stPeer) override;
    void onRequest(ReadRequest &stRead) override;
};

using OvraAlarmServer = CThreadSingleton<CAlarmServerThreadOVRA_Old>;

}  // namespace ns_Velkit
