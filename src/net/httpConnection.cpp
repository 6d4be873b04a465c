// CHttpProtocol: the kept connections to one device and their receive
// thread.
//
// The receive thread is a thread of its own, not a JThread: a push handler
// running on it may drop the last reference to the device, and the device
// then destroys this object on this very thread. The thread therefore shares
// its state (Core) with the object; when the object is destroyed from inside
// the thread, the thread is left to end by itself once the handler returns,
// and no push is delivered after that.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "base/log_mask.h"
#include "common/bp/velkit_def.h"
#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sock_utils.h"
#include "src/net/httpProtocol.h"

namespace ns_Velkit {

namespace {

constexpr int kPollMs = 5000;
constexpr uint32_t kPollFailBackoffMs = 50;
constexpr uint32_t kStateBroken = 2;
// How much of a discarded text a log line shows.
constexpr int kLoggedBytes = 512;

// One registered connection. Its socket is closed when the last reference
// goes, never while the receive thread or a waiting request may still use
// it, so that its number cannot be reused under them.
class CKeptConnection : public CHttpData {
public:
    ~CKeptConnection() override
    {
        int32_t sock = getSocket();
        if (sock >= 0) {
            (void)::close(sock);
        }
    }

    uint64_t ddwKey = 0;  // under the table lock
    std::string strHost;  // for "Host: "
    HttpScan stScan;      // what the framing found of the pending text (the receive thread's)
    std::mutex exchangeLock;  // one request at a time

    // Requests sent, replies received and the request a caller waits for
    // (0: none); replies answer requests in order.
    std::mutex replyLock;
    uint64_t ddwSent = 0;
    uint64_t ddwAnswered = 0;
    uint64_t ddwWaitingFor = 0;
    bool bReplied = false;  // the reply of ddwWaitingFor is in the slot
};

// A reference held for the length of a scope.
class ConnectionRef {
public:
    explicit ConnectionRef(CKeptConnection *p = nullptr) : m_p(p) {}
    ~ConnectionRef()
    {
        if (m_p != nullptr) {
            m_p->ReleaseRef();
        }
    }
    ConnectionRef(ConnectionRef &&o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ConnectionRef(const ConnectionRef &) = delete;
    ConnectionRef &operator=(const ConnectionRef &) = delete;
    ConnectionRef &operator=(ConnectionRef &&) = delete;
    CKeptConnection *operator->() const { return m_p; }
    CKeptConnection *get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    CKeptConnection *m_p;
};

void sleepMs(uint32_t udwMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(udwMs));
}

}  // namespace

struct CHttpProtocol::Core {
    Core()
    {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            dwWakeRead = fds[0];
            dwWakeWrite = fds[1];
        }
    }
    ~Core()
    {
        closeAll();
        if (dwWakeRead >= 0) {
            (void)::close(dwWakeRead);
            (void)::close(dwWakeWrite);
        }
    }

    void wake()
    {
        if (dwWakeWrite >= 0) {
            char c = 1;
            (void)!::write(dwWakeWrite, &c, 1);
        }
    }

    ConnectionRef find(uint64_t ddwKey)
    {
        RWLockReadGuard guard(tableLock);
        auto it = table.find(ddwKey);
        if (it == table.end()) {
            return ConnectionRef();
        }
        it->second->AddRef();
        return ConnectionRef(it->second);
    }

    bool isRegistered(CKeptConnection *p)
    {
        RWLockReadGuard guard(tableLock);
        auto it = table.find(p->ddwKey);
        return it != table.end() && it->second == p;
    }

    // Under the table's write side: marks the connection closed (a waiting
    // request ends), wakes its reads and drops the table's reference.
    static void retire(CKeptConnection *p)
    {
        p->setResponseState(kStateBroken);
        int32_t sock = p->getSocket();
        if (sock >= 0) {
            (void)::shutdown(sock, SHUT_RDWR);
        }
        p->ReleaseRef();
    }

    void close(uint64_t ddwKey)
    {
        RWLockWriteGuard guard(tableLock);
        auto it = table.find(ddwKey);
        if (it != table.end()) {
            retire(it->second);
            table.erase(it);
        }
    }

    // The connection broke or was cut off: out of the table if still in it.
    void broken(CKeptConnection *p)
    {
        p->setResponseState(kStateBroken);
        RWLockWriteGuard guard(tableLock);
        auto it = table.find(p->ddwKey);
        if (it != table.end() && it->second == p) {
            retire(p);
            table.erase(it);
        }
    }

    void closeAll()
    {
        RWLockWriteGuard guard(tableLock);
        for (auto &entry : table) {
            retire(entry.second);
        }
        table.clear();
    }

    // The reply of the request waited for is noted with it; one that none
    // waits for (a device may send them at any pace) once a second.
    void deliverReply(CKeptConnection *p, const std::string &strReply)
    {
        std::lock_guard<std::mutex> lock(p->replyLock);
        ++p->ddwAnswered;
        if (p->ddwWaitingFor != 0 && p->ddwAnswered == p->ddwWaitingFor) {
            KLOG_INF("CHttpProtocol recvCallBack, strResponse : %s", maskSecretsForLog(strReply).c_str());
            p->setResponse(strReply);
            p->bReplied = true;
            return;
        }
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, p->strHost.c_str(), "Reply dropped, no request waits for it, index : %u",
                           static_cast<uint32_t>(p->ddwKey));
    }

    void deliverPush(std::string strMessage)
    {
        RecvCallBack pfn = nullptr;
        void *pUser = nullptr;
        {
            std::lock_guard<std::mutex> lock(callbackLock);
            pfn = pfnCallBack;
            pUser = pCallBackUser;
        }
        if (pfn != nullptr) {
            pfn(std::move(strMessage), pUser);
        }
    }

    void run();
    void readConnection(CKeptConnection *p, char *pBuffer);
    // Cuts the accumulated text into messages and hands each on; false when
    // the connection had to be cut off.
    bool takeMessages(CKeptConnection *p);

    RWLock tableLock;
    std::map<uint64_t, CKeptConnection *> table;  // one reference each

    std::mutex callbackLock;
    RecvCallBack pfnCallBack = nullptr;
    void *pCallBackUser = nullptr;

    std::atomic<bool> bStop{false};
    int dwWakeRead = -1;
    int dwWakeWrite = -1;
};

void CHttpProtocol::Core::run()
{
    char *pBuffer = static_cast<char *>(KV_MALLOC(static_cast<uint32_t>(kRecvBufferSize + 1)));
    if (pBuffer == nullptr) {
        KLOG_ERR("http protocol thread no memory");
        return;
    }
    std::vector<struct pollfd> vecFds;
    std::vector<ConnectionRef> vecConns;
    while (!bStop) {
        vecFds.clear();
        vecConns.clear();
        try {
            RWLockReadGuard guard(tableLock);
            // Room first, so that no reference is taken that could not be kept.
            vecFds.reserve(table.size() + 1);
            vecConns.reserve(table.size());
            vecFds.push_back({dwWakeRead, POLLIN, 0});
            for (auto &entry : table) {
                entry.second->AddRef();
                vecConns.emplace_back(entry.second);
                vecFds.push_back({entry.second->getSocket(), POLLIN, 0});
            }
        } catch (const std::bad_alloc &) {
            KLOG_ERR("http protocol thread no memory");
            sleepMs(kPollFailBackoffMs);
            continue;
        }
        int rc = ::poll(vecFds.data(), vecFds.size(), kPollMs);
        if (rc < 0) {
            if (errno != EINTR) {
                sleepMs(kPollFailBackoffMs);
            }
            continue;
        }
        if ((vecFds[0].revents & POLLIN) != 0) {
            char abDrain[64];
            while (::read(dwWakeRead, abDrain, sizeof(abDrain)) > 0) {
            }
        }
        for (size_t i = 0; i < vecConns.size() && !bStop; ++i) {
            if ((vecFds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                readConnection(vecConns[i].get(), pBuffer);
            }
        }
    }
    vecConns.clear();
    KV_FREE(pBuffer);
}

void CHttpProtocol::Core::readConnection(CKeptConnection *p, char *pBuffer)
{
    ssize_t n = ::recv(p->getSocket(), pBuffer, kRecvBufferSize, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    // A connection closed here meanwhile was already taken out.
    if (!isRegistered(p)) {
        return;
    }
    if (n < 0) {
        KLOG_ERR("CRecvThread recv fail , errorno : %d", errno);
        broken(p);
        return;
    }
    if (n == 0) {
        KLOG_INF("CRecvThread socket close");
        broken(p);
        return;
    }
    std::string &strPending = p->rcvData();
    if (strPending.size() + static_cast<size_t>(n) >= kMaxPending) {
        KLOG_ERR("strRcvData clear, strRcvData len:%d", static_cast<int32_t>(strPending.size() + n));
        strPending.clear();
        broken(p);
        return;
    }
    bool bGood = false;
    try {
        strPending.append(pBuffer, static_cast<size_t>(n));
        bGood = takeMessages(p);
    } catch (const std::bad_alloc &) {
        // This connection alone is cut off; the others are read on.
        KLOG_ERR("strRcvData clear, no memory, strRcvData len:%d", static_cast<int32_t>(strPending.size()));
    }
    if (!bGood) {
        std::string().swap(strPending);
        broken(p);
    }
}

bool CHttpProtocol::Core::takeMessages(CKeptConnection *p)
{
    std::string &strPending = p->rcvData();
    auto onFrame = [this, p](const HttpFrame &f, const char *pBytes) {
        if (f.enKind == HttpFrameKind::Skipped) {
            // What the device sends may be junk at any pace: each kind is
            // noted once a second.
            const int len = static_cast<int>(std::min<size_t>(f.udwConsumed, kLoggedBytes));
            const char *pszDevice = p->strHost.c_str();
            if (f.enSkip == HttpSkip::Abnormal) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, pszDevice, "Abnormal data cleaning: %.*s", len, pBytes);
            } else if (f.enSkip == HttpSkip::LengthDiffers) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszDevice,
                                   "Message dropped, its body is not as long as its Content-Length: %.*s", len, pBytes);
            } else if (f.enSkip == HttpSkip::BadLength) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, pszDevice, "Message dropped, invalid Content-Length: %.*s", len,
                                   pBytes);
            }
            return true;
        }
        std::string strMessage(pBytes, f.udwLength);
        if (f.enKind == HttpFrameKind::Reply) {
            deliverReply(p, strMessage);
        } else {
            deliverPush(std::move(strMessage));
        }
        // A connection closed meanwhile (by a handler, say) delivers no more.
        return isRegistered(p);
    };
    bool bGood = takeHttpMessages(strPending, p->stScan, kMaxPending, onFrame);
    if (!bGood) {
        KLOG_ERR("strRcvData clear, strRcvData len:%d, a message over the size limit",
                 static_cast<int32_t>(strPending.size()));
    }
    return bGood;
}

// ---- the object

CHttpProtocol::CHttpProtocol() : m_pCore(std::make_shared<Core>()) {}

CHttpProtocol::~CHttpProtocol()
{
    (void)httpUninit();
    (void)setRecvCallBack(nullptr, nullptr);
}

bool CHttpProtocol::startThread()
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_thread.joinable()) {
        return true;
    }
    if (m_pCore->dwWakeRead < 0) {
        return false;
    }
    m_pCore->bStop = false;
    try {
        std::shared_ptr<Core> pCore = m_pCore;
        m_thread = LibraryThread([pCore] { pCore->run(); });
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void CHttpProtocol::stopThread()
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (!m_thread.joinable()) {
        return;
    }
    m_pCore->bStop = true;
    m_pCore->wake();
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // Destroyed by a handler on the thread itself: it ends after the
        // handler returns, on the state it shares.
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

int32_t CHttpProtocol::httpInit(const std::string &strHost, uint32_t udwPort, uint64_t &ddwIndex)
{
    if (strHost.empty() || udwPort == 0) {
        return -1;
    }
    int32_t sock = createSocket();
    if (sock < 0 || connSocket(sock, strHost, udwPort) != 0) {
        return -1;
    }
    if (!startThread()) {
        (void)closeSocket(sock);
        return -1;
    }
    CKeptConnection *p = KV_NEW(CKeptConnection);
    if (p == nullptr) {
        (void)closeSocket(sock);
        return -1;
    }
    p->setSocket(sock);
    p->strHost = strHost;
    p->ddwKey = static_cast<uint64_t>(sock);
    {
        RWLockWriteGuard guard(m_pCore->tableLock);
        if (!m_pCore->table.emplace(p->ddwKey, p).second) {
            p->ReleaseRef();  // closes the socket
            return -1;
        }
    }
    // Watched from now on, not from the end of the thread's present wait.
    m_pCore->wake();
    ddwIndex = static_cast<uint64_t>(sock);
    return 0;
}

std::string CHttpProtocol::buildHttpRequest(const char *pszMethod, const std::string &strUrl,
                                            const std::string &strHost, const std::string &strAuth,
                                            const std::string &strBody)
{
    size_t udwPath = strUrl.find("/OVRA");
    if (udwPath == std::string::npos) {
        return std::string();
    }
    std::string strRequest = std::string(pszMethod) + " " + strUrl.substr(udwPath) + " HTTP/1.1\r\n";
    strRequest += "Host: " + strHost + "\r\n";
    strRequest += "Accept: */*\r\n";
    strRequest += "Content-Type: application/json\r\n";
    if (strAuth.find("Authorization") != std::string::npos) {
        strRequest += strAuth + "\r\n";
    }
    strRequest += "Connection: keep-alive\r\n";
    strRequest += "Content-Length: " + std::to_string(strBody.size()) + "\r\n\r\n";
    strRequest += strBody;
    return strRequest;
}

int32_t CHttpProtocol::exchange(const char *pszMethod, uint64_t ddwIndex, const std::string &strUrl,
                                const std::string &strAuth, const std::string &strBody, std::string &strReply)
{
    ConnectionRef p = m_pCore->find(ddwIndex);
    if (!p) {
        return -1;
    }
    std::string strRequest = buildHttpRequest(pszMethod, strUrl, p->strHost, strAuth, strBody);
    if (strRequest.empty()) {
        return -1;
    }
    std::lock_guard<std::mutex> exchangeLock(p->exchangeLock);
    uint64_t ddwSeq = 0;
    {
        std::lock_guard<std::mutex> lock(p->replyLock);
        ddwSeq = ++p->ddwSent;
        p->ddwWaitingFor = ddwSeq;
        p->bReplied = false;
    }
    auto giveUp = [&p] {
        std::lock_guard<std::mutex> lock(p->replyLock);
        p->ddwWaitingFor = 0;
        p->bReplied = false;
        p->setResponse(std::string());
    };
    if (p->getResponseState() == kStateBroken ||
        socketSend(p->getSocket(), static_cast<int32_t>(strRequest.size()), strRequest.data()) != 0) {
        giveUp();
        return -1;
    }
    // Polled, as the reply slot is written by the receive thread.
    uint32_t udwBudget = m_udwReplyTimeOutMs;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(p->replyLock);
            if (p->bReplied) {
                strReply = p->getResponse();
                p->setResponse(std::string());
                p->bReplied = false;
                p->ddwWaitingFor = 0;
                return 0;
            }
        }
        if (p->getResponseState() == kStateBroken || udwBudget == 0) {
            break;
        }
        uint32_t udwStep = std::min(udwBudget, kReplyPollMs);
        sleepMs(udwStep);
        udwBudget -= udwStep;
    }
    giveUp();
    return -1;
}

int32_t CHttpProtocol::httpPost(uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                                const std::string &strBody, std::string &strReply)
{
    return exchange("POST", ddwIndex, strUrl, strAuth, strBody, strReply);
}

int32_t CHttpProtocol::httpPut(uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                               const std::string &strBody, std::string &strReply)
{
    return exchange("PUT", ddwIndex, strUrl, strAuth, strBody, strReply);
}

int32_t CHttpProtocol::httpDelete(uint64_t ddwIndex, const std::string &strUrl, const std::string &strAuth,
                                  const std::string &strBody, std::string &strReply)
{
    return exchange("DELETE", ddwIndex, strUrl, strAuth, strBody, strReply);
}

int32_t CHttpProtocol::httpUpdateIndex(uint64_t ddwOldIndex, uint64_t ddwNewIndex)
{
    RWLockWriteGuard guard(m_pCore->tableLock);
    auto it = m_pCore->table.find(ddwOldIndex);
    if (it == m_pCore->table.end()) {
        return -1;
    }
    if (ddwOldIndex == ddwNewIndex) {
        return 0;
    }
    CKeptConnection *p = it->second;
    m_pCore->table.erase(it);
    auto old = m_pCore->table.find(ddwNewIndex);
    if (old != m_pCore->table.end()) {
        // The device gave an ID again: the connection that held it is stale.
        KLOG_WAR("HttpIndex:%u in use, its connection closed", static_cast<uint32_t>(ddwNewIndex));
        Core::retire(old->second);
        m_pCore->table.erase(old);
    }
    KLOG_INF("HttpIndex:%d, SubID:%d", static_cast<int32_t>(ddwOldIndex), static_cast<int32_t>(ddwNewIndex));
    p->ddwKey = ddwNewIndex;
    m_pCore->table.emplace(ddwNewIndex, p);
    return 0;
}

int32_t CHttpProtocol::httpClose(uint64_t ddwIndex)
{
    m_pCore->close(ddwIndex);
    return 0;
}

int32_t CHttpProtocol::httpUninit()
{
    stopThread();
    m_pCore->closeAll();
    return 0;
}

int32_t CHttpProtocol::setRecvCallBack(RecvCallBack pfnCallBack, void *pUser)
{
    std::lock_guard<std::mutex> lock(m_pCore->callbackLock);
    m_pCore->pfnCallBack = pfnCallBack;
    m_pCore->pCallBackUser = pUser;
    return 0;
}

bool CHttpProtocol::isRegistered(uint64_t ddwIndex)
{
    return static_cast<bool>(m_pCore->find(ddwIndex));
}

}  // namespace ns_Velkit
