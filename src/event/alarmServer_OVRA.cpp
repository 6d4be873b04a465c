#include "src/event/alarmServer_OVRA.h"

#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sdk_threadpool.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/net/httpProtocol.h"
#include "src/ovra/media/push_body.h"

namespace ns_Velkit {

namespace {

constexpr const char *kStructPath = "/OVRA/V1.0/System/Event/Notification/Structure";

const ServerTexts kTexts = {
    "OvraAlarmServerThread. Create socket failed.",
    "OvraAlarmServerThread. Bind port failed.",
    "OvraAlarmServerThread bind to port %d",
    "OvraAlarmServerThread. Listen port failed.",
    "CEventServerThread create pipe failed.",
    "OvraAlarmServerThread. Invalid param, pszStrAddr : %p",
};

std::atomic<uint32_t> s_udwPort{CAlarmServerThreadOVRA_Old::kFirstPort};
std::atomic<OvraAlarmMsgHandler> s_apfnHandlers[static_cast<size_t>(OvraPushHandler::Count)];

struct PathRow {
    OvraPushHandler enWord;
    const char *apszPaths[11];
};

const PathRow kPathTable[] = {
    {OvraPushHandler::Struct, {kStructPath}},
    {OvraPushHandler::Person, {"Event/Notification/PersonInfo"}},
    {OvraPushHandler::FG, {"Event/Notification/PersonVerification"}},
    // Before the second fire form: its path text is part of this one.
    {OvraPushHandler::Conflagration, {"/OVRA/V1.0/System/Event/Notification/ConflagrationAlarm"}},
    {OvraPushHandler::Pic,
     {"Notification/HatDetection", "Notification/WorkClothesDetection", "Notification/TelephoningDetection",
      "Notification/FastMovingDetection", "Notification/FallingObjectsDetection", "Notification/FallOverDetection",
      "Notification/Loitering", "Notification/SleepingDetection", "Notification/ClimbingDetection",
      "Notification/FightDetection", "Notification/OffDutyDetection"}},
    {OvraPushHandler::PeopleCount,
     {"/OVRA/V1.0/System/Event/Notification/PeopleCount/AreaRuleData",
      "/OVRA/V1.0/System/Event/Notification/PeopleCount/LineRuleData",
      "/OVRA/V1.0/System/Event/Notification/CrowdDensityData"}},
    {OvraPushHandler::IAC, {"/OVRA/V1.0/System/Event/Notification/CyberAttack"}},
    {OvraPushHandler::ConflagrationV30, {"Event/Notification/Conflagration"}},
    {OvraPushHandler::Smoke, {"Notification/SmokingDetection"}},
    {OvraPushHandler::Temperature, {"Notification/TemperatureDetection"}},
};

const RequestReading kReading = {
    {CAlarmServerThreadOVRA_Old::kMaxRequest, false},
    CAlarmServerThreadOVRA_Old::kRequestTimeoutMs,
    CAlarmServerThreadOVRA_Old::kMaxConnections,
    CAlarmServerThreadOVRA_Old::kReadingLoops,
};

// The subscriptions given up, by device address and reference, with the
// time after which the device pushes for them no more.
using Clock = std::chrono::steady_clock;
std::mutex s_lockGivenUp;
std::map<std::string, std::map<std::string, Clock::time_point>> s_mapGivenUp;
std::atomic<size_t> s_udwGivenUp{0};  // devices with any; read without the lock

// A request read whole, for the parse pool. A structured-data push keeps
// its connection, which the worker answers once the message is known to be
// good and then closes.
struct ParseTask {
    uint32_t udwAddr;    // network order
    std::string *pText;  // tracked; the task deletes it
    int sockToAnswer;    // kSockInvalid: nothing to answer
};

bool dottedAddress(uint32_t udwAddr, char (&szIP)[INET_ADDRSTRLEN])
{
    struct in_addr stAddr;
    stAddr.s_addr = udwAddr;
    return ::inet_ntop(AF_INET, &stAddr, szIP, sizeof(szIP)) != nullptr;
}


// A socket closed when it goes out of scope, unless closed before.
struct SocketHolder {
    explicit SocketHolder(int s) : sock(s) {}
    ~SocketHolder() { close(); }
    SocketHolder(const SocketHolder &) = delete;
    SocketHolder &operator=(const SocketHolder &) = delete;
    void close()
    {
        if (sock != kSockInvalid) {
            sock_close(sock);
            sock = kSockInvalid;
        }
    }
    int sock;
};

void parseTaskEntry(void *pArg)
{
    auto *pTask = static_cast<ParseTask *>(pArg);
    if (pTask == nullptr || pTask->pText == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    // Freed and closed however the task ends (a pool task may end for want
    // of memory).
    TrackedPtr<std::string> pText(pTask->pText);
    SocketHolder answer(pTask->sockToAnswer);
    std::string &strText = *pText;
    // The reference is only looked for while a subscription is given up.
    std::string strReference;
    PushBody::trimLists(strText, s_udwGivenUp.load() != 0 ? &strReference : nullptr);
    // The device's answer comes before the message is dispatched.
    if (answer.sock != kSockInvalid) {
        if (PushBody(strText.c_str())) {
            const char *pszReply = CAlarmServerThreadOVRA_Old::structReply();
            (void)sendAll(answer.sock, pszReply, std::strlen(pszReply));
        }
        answer.close();
    }
    char szIP[INET_ADDRSTRLEN] = {};
    if (!dottedAddress(pTask->udwAddr, szIP)) {
        return;
    }
    if (CAlarmServerThreadOVRA_Old::isGivenUp(szIP, strReference)) {
        KLOG_DBG("Push of a subscription given up dropped, IP : %s, Reference : %s", szIP, strReference.c_str());
    } else {
        CAlarmServerThreadOVRA_Old::parseAlarmInfo(szIP, strText.c_str());
    }
}

}  // namespace

CAlarmServerThreadOVRA_Old::CAlarmServerThreadOVRA_Old() : CTcpAcceptThread(kTexts, kReading) {}

CAlarmServerThreadOVRA_Old *CAlarmServerThreadOVRA_Old::create()
{
    if (getConnectionPool() == nullptr || getParsePool() == nullptr) {
        KLOG_ERR("OvraAlarmServerThread. No thread pool, the SDK is not initialised");
        return nullptr;
    }
    CAlarmServerThreadOVRA_Old *p = KV_NEW(CAlarmServerThreadOVRA_Old);
    if (p == nullptr) {
        return nullptr;
    }
    uint32_t udwPort = 0;
    if (p->bindPort(kFirstPort, kEndPort, udwPort) != 0) {
        KLOG_ERR("Bind port in CAlarmServerThreadOVRA_Old fail, retcode : %d", -1);
        KV_DELETE(p);
        return nullptr;
    }
    s_udwPort = udwPort;
    if (p->startServing() != 0) {
        KLOG_ERR("OvraAlarmServerThread not start");
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

void CAlarmServerThreadOVRA_Old::shutdown()
{
    CTcpAcceptThread::shutdown();
}

uint32_t CAlarmServerThreadOVRA_Old::getPort()
{
    return s_udwPort;
}

void CAlarmServerThreadOVRA_Old::setHandler(OvraPushHandler enWord, OvraAlarmMsgHandler pfnHandler)
{
    if (enWord < OvraPushHandler::Count) {
        s_apfnHandlers[static_cast<size_t>(enWord)] = pfnHandler;
    }
}

OvraAlarmMsgHandler CAlarmServerThreadOVRA_Old::getHandler(OvraPushHandler enWord)
{
    return enWord < OvraPushHandler::Count ? s_apfnHandlers[static_cast<size_t>(enWord)].load() : nullptr;
}

bool CAlarmServerThreadOVRA_Old::admit(const char *szPeer, const struct sockaddr_storage &)
{
    // Only devices logged in to may push; nothing else is read.
    if (!isLoggedInAt(szPeer)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, szPeer, "Alarm message refused, not a logged-in device, IP : %s", szPeer);
        return false;
    }
    return true;
}

void CAlarmServerThreadOVRA_Old::onRequest(ReadRequest &stRead)
{
    HttpRequestText &stRequest = *stRead.pRequest;
    if (stRead.enEnd != RequestEnd::Complete) {
        if (stRead.enEnd == RequestEnd::Refused) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, stRead.pszPeer,
                               "Alarm message refused, IP : %s, Content-Length : %zu, %s", stRead.pszPeer,
                               stRequest.udwLength,
                               stRead.enState == HttpReadState::TooLarge ? "over the size limit" : "invalid length");
        } else {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, stRead.pszPeer,
                               "Alarm message dropped, IP : %s, not complete when the sender stopped (%zu bytes)",
                               stRead.pszPeer, stRequest.strText.size());
        }
        sock_close(stRead.sock);
        return;
    }
    const bool bStruct = stRequest.strText.find(kStructPath) != std::string::npos;
    if (!bStruct) {
        // Nothing is answered: the device may go on at once. What it sent
        // is kept until a worker takes it.
        sock_close(stRead.sock);
        stRead.sock = kSockInvalid;
    }
    ParseTask stTask = {reinterpret_cast<const struct sockaddr_in &>(stRead.stPeer).sin_addr.s_addr,
                        KV_NEW(std::string, std::move(stRequest.strText)), stRead.sock};
    if (stTask.pText == nullptr) {
        KLOG_ERR("Alarm message lost, no memory, IP : %s", stRead.pszPeer);
        sock_close(stRead.sock);
        return;
    }
    // A full parse queue is waited out: what a device handed over is not
    // dropped for want of room.
    int32_t dwRet = handOff(getParsePool(), &parseTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0) {
        KLOG_WAR("sdk_threadpool_add Task failed, nRet=%d", dwRet);
        KV_DELETE(stTask.pText);
        sock_close(stRead.sock);
    }
}

void CAlarmServerThreadOVRA_Old::parseAlarmInfo(const char *pszIP, const char *pszText)
{
    if (pszIP == nullptr || pszText == nullptr) {
        return;
    }
    for (const PathRow &row : kPathTable) {
        OvraAlarmMsgHandler pfn = getHandler(row.enWord);
        if (pfn == nullptr) {
            continue;
        }
        for (const char *pszPath : row.apszPaths) {
            if (pszPath != nullptr && std::strstr(pszText, pszPath) != nullptr) {
                pfn(pszIP, 0, pszText);
                return;
            }
        }
    }
    // An unmatched message can reach two general handlers: V2, then V30 or,
    // without one, V40.
    if (OvraAlarmMsgHandler pfn = getHandler(OvraPushHandler::V2)) {
        pfn(pszIP, 0, pszText);
    }
    if (OvraAlarmMsgHandler pfn = getHandler(OvraPushHandler::V30)) {
        pfn(pszIP, 0, pszText);
    } else if (OvraAlarmMsgHandler pfnV40 = getHandler(OvraPushHandler::V40)) {
        pfnV40(pszIP, 0, pszText);
    }
}

void CAlarmServerThreadOVRA_Old::subscriptionGivenUp(const std::string &strDevIP, const std::string &strReference)
{
    if (strReference.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(s_lockGivenUp);
    s_mapGivenUp[strDevIP][strReference] = Clock::now() + std::chrono::seconds(kGivenUpSeconds);
    s_udwGivenUp = s_mapGivenUp.size();
}

void CAlarmServerThreadOVRA_Old::subscriptionGranted(const std::string &strDevIP, const std::string &strReference)
{
    std::lock_guard<std::mutex> lock(s_lockGivenUp);
    auto it = s_mapGivenUp.find(strDevIP);
    if (it == s_mapGivenUp.end()) {
        return;
    }
    it->second.erase(strReference);
    if (it->second.empty()) {
        s_mapGivenUp.erase(it);
    }
    s_udwGivenUp = s_mapGivenUp.size();
}

bool CAlarmServerThreadOVRA_Old::isGivenUp(const std::string &strDevIP, const std::string &strReference)
{
    if (s_udwGivenUp.load() == 0 || strReference.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(s_lockGivenUp);
    auto it = s_mapGivenUp.find(strDevIP);
    if (it == s_mapGivenUp.end()) {
        return false;
    }
    // Those that ran out go, the device's with them when none is left.
    const Clock::time_point now = Clock::now();
    for (auto ref = it->second.begin(); ref != it->second.end();) {
        ref = ref->second <= now ? it->second.erase(ref) : std::next(ref);
    }
    const bool bGivenUp = it->second.count(strReference) != 0;
    if (it->second.empty()) {
        s_mapGivenUp.erase(it);
        s_udwGivenUp = s_mapGivenUp.size();
    }
    return bGivenUp;
}

const char *CAlarmServerThreadOVRA_Old::structReply()
{
    // The body as the JSON library prints it formatted; the declared length
    // is exactly that of the body.
    static const std::string s_strReply = [] {
        std::string strBody;
        cJSON *pObj = cJSON_CreateObject();
        if (pObj != nullptr) {
            cJSON_AddNumberToObject(pObj, "Result", 1);
            char *pszBody = cJSON_Print(pObj);
            if (pszBody != nullptr) {
                strBody = pszBody;
                cJSON_free(pszBody);
            }
            cJSON_Delete(pObj);
        }
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(strBody.size()) +
               "\r\nContent-Type: application/json;charset=UTF-8\r\n\r\n" + strBody;
    }();
    return s_strReply.c_str();
}

}  // namespace ns_Velkit
