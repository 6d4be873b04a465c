#include "src/event/alarmServer_OVRA.h"

#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sdk_threadpool.h"
#include "src/core/sdk_lifecycle.h"
#include "src/core/sigleObject.h"
#include "src/event/httpProtocol.h"
#include "src/event/push_body.h"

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

CReadingConnections s_reading;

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

struct ConnectionTask {
    int sock;
    uint32_t udwAddr;  // network order
};

struct ParseTask {
    uint32_t udwAddr;
    char *pszText;  // tracked; the task frees it
};

bool dottedAddress(uint32_t udwAddr, char (&szIP)[INET_ADDRSTRLEN])
{
    struct in_addr stAddr;
    stAddr.s_addr = udwAddr;
    return ::inet_ntop(AF_INET, &stAddr, szIP, sizeof(szIP)) != nullptr;
}

bool isRegisteredDevice(const char *pszIP)
{
    void *lpUserID = nullptr;
    findUserIDByIP(pszIP, 0, &lpUserID);
    return lpUserID != nullptr;
}

// The message's own copy, terminated, for the parse pool.
char *copyText(const std::string &strText)
{
    char *p = static_cast<char *>(KV_MALLOC(static_cast<uint32_t>(strText.size() + 1)));
    if (p != nullptr) {
        std::memcpy(p, strText.data(), strText.size());
        p[strText.size()] = '\0';
    }
    return p;
}

void parseTaskEntry(void *pArg)
{
    auto *pTask = static_cast<ParseTask *>(pArg);
    if (pTask == nullptr || pTask->pszText == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    char szIP[INET_ADDRSTRLEN] = {};
    if (dottedAddress(pTask->udwAddr, szIP)) {
        CAlarmServerThreadOVRA_Old::parseAlarmInfo(szIP, pTask->pszText);
    }
    KV_FREE(pTask->pszText);
}

// One request: read (within the time allowed, bounded), handed to the parse
// pool, and a structured-data push answered once its message is taken.
void serveConnection(int sock, const char *pszIP, uint32_t udwAddr)
{
    sock_settimeout(sock, 5, 5);
    HttpRequestText stRequest;
    HttpReadResult enRead = readHttpRequest(sock, CAlarmServerThreadOVRA_Old::kRequestTimeoutMs,
                                            CAlarmServerThreadOVRA_Old::kMaxRequest, stRequest);
    if (enRead == HttpReadResult::TooLarge || enRead == HttpReadResult::BadRequest) {
        KLOG_WAR("Alarm message refused, IP : %s, Content-Length : %zu, %s", pszIP, stRequest.udwLength,
                 enRead == HttpReadResult::TooLarge ? "over the size limit" : "invalid length");
        return;
    }
    bool bStruct = stRequest.strText.find(kStructPath) != std::string::npos;
    bool bAnswer = bStruct && enRead == HttpReadResult::Complete && PushBody(stRequest.strText.c_str());
    ParseTask stTask = {udwAddr, copyText(stRequest.strText)};
    if (stTask.pszText == nullptr) {
        KLOG_ERR("Alarm message lost, no memory, IP : %s", pszIP);
        return;
    }
    int32_t dwRet = sdk_threadpool_add(getParsePool(), &parseTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0 && dwRet != SDK_THREADPOOL_THREAD_FAILURE) {
        KLOG_WAR("sdk_threadpool_add Task failed");
        KV_FREE(stTask.pszText);
        return;
    }
    if (bAnswer) {
        const char *pszReply = CAlarmServerThreadOVRA_Old::structReply();
        (void)sendAll(sock, pszReply, std::strlen(pszReply));
    }
}

void connectionTaskEntry(void *pArg)
{
    auto *pTask = static_cast<ConnectionTask *>(pArg);
    if (pTask == nullptr) {
        KLOG_ERR("Invaild Params.");
        return;
    }
    char szIP[INET_ADDRSTRLEN] = {};
    if (!dottedAddress(pTask->udwAddr, szIP)) {
        sock_close(pTask->sock);
        KLOG_ERR("invalid iPV4 address");
        return;
    }
    if (pTask->sock == kSockInvalid) {
        return;
    }
    // Only devices logged in to may push; nothing else is read.
    if (!isRegisteredDevice(szIP)) {
        KLOG_WAR("Alarm message refused, not a logged-in device, IP : %s", szIP);
        sock_close(pTask->sock);
        return;
    }
    if (s_reading.add(pTask->sock)) {
        serveConnection(pTask->sock, szIP, pTask->udwAddr);
        s_reading.remove(pTask->sock);
    }
    sock_close(pTask->sock);
}

}  // namespace

CAlarmServerThreadOVRA_Old::CAlarmServerThreadOVRA_Old() : CTcpAcceptThread(kTexts) {}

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
    s_reading.open();
    if (p->StartLoop() != 0) {
        KLOG_ERR("OvraAlarmServerThread not start");
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

void CAlarmServerThreadOVRA_Old::shutdown()
{
    CTcpAcceptThread::shutdown();
    s_reading.shutdownAll();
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

void CAlarmServerThreadOVRA_Old::onAccepted(int sock, const struct sockaddr_in &stPeer, const char *)
{
    ConnectionTask stTask = {sock, stPeer.sin_addr.s_addr};
    int32_t dwRet = sdk_threadpool_add(getConnectionPool(), &connectionTaskEntry, &stTask, sizeof(stTask));
    if (dwRet != 0) {
        KLOG_WAR("sdk_threadpool_add Task failed, nRet=%d", dwRet);
        if (dwRet != SDK_THREADPOOL_THREAD_FAILURE) {
            sock_close(sock);  // queued with no worker signalled, the task closes it
        }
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
