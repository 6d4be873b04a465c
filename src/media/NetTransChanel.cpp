#include "src/media/NetTransChanel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/sock_utils.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kSockTimeoutSeconds = 3;
// A stop wakes the wait through the pipe; the time-out only bounds it.
constexpr int kPollMs = static_cast<int>(kSockTimeoutSeconds) * 1000;

std::mutex s_lockInstance;

}  // namespace

void CNetTransChanel::setSerialParam(const SerialTransInfo &stInfo)
{
    RWLockWriteGuard guard(m_objLock);
    m_stInfo.udwChannelID = stInfo.udwChannelID;
    m_stInfo.udwEnabled = stInfo.udwEnabled;
    m_stInfo.udwSerialID = stInfo.udwSerialID;
    m_stInfo.udwTransMode = stInfo.udwTransMode;
    m_stInfo.stLocalAddr = stInfo.stLocalAddr;
    m_stInfo.stPeerAddr = stInfo.stPeerAddr;
    // Texts from a device may lack their terminator.
    m_stInfo.stLocalAddr.szIPAddr[sizeof(m_stInfo.stLocalAddr.szIPAddr) - 1] = '\0';
    m_stInfo.stPeerAddr.szIPAddr[sizeof(m_stInfo.stPeerAddr.szIPAddr) - 1] = '\0';
}

SerialTransInfo CNetTransChanel::getSerialInfo()
{
    RWLockReadGuard guard(m_objLock);
    return m_stInfo;
}

void CNetTransChanel::setDeviceHost(const std::string &strHost)
{
    RWLockWriteGuard guard(m_objLock);
    m_bHasHost = inet_pton(AF_INET, strHost.c_str(), &m_stHost) == 1;
}

bool CNetTransChanel::deviceEnd(sockaddr_in &stTo)
{
    RWLockReadGuard guard(m_objLock);
    if (!m_bHasHost || m_stInfo.stPeerAddr.udwPort == 0 || m_stInfo.stPeerAddr.udwPort > 65535) {
        return false;
    }
    stTo = sockaddr_in{};
    stTo.sin_family = AF_INET;
    stTo.sin_addr = m_stHost;
    stTo.sin_port = htons(static_cast<uint16_t>(m_stInfo.stPeerAddr.udwPort));
    return true;
}

bool CNetTransChanel::isFrom(const sockaddr_in &stFrom)
{
    sockaddr_in stEnd{};
    return deviceEnd(stEnd) && stEnd.sin_addr.s_addr == stFrom.sin_addr.s_addr && stEnd.sin_port == stFrom.sin_port;
}

void CNetTransChanel::deliver(char *pData, size_t udwLen, const sockaddr_in &stFrom)
{
    {
        std::lock_guard<std::mutex> guard(m_deliveryLock);
        if (m_bClosed || m_cbData == nullptr) {
            return;
        }
        // Never handed on cut short: the channel would take part of it as
        // the whole. Noted under the lock, so that nothing is noted of a
        // channel once its close has returned.
        if (udwLen > kTransChanelDataMax) {
            char szFrom[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &stFrom.sin_addr, szFrom, sizeof(szFrom));
            KLOG_LIMITED(m_tooLongLog, nullptr, LOG_LEVEL_WAR,
                         "Trans chanel %p: datagram of %zu bytes from %s:%u is longer than %u, not delivered",
                         static_cast<void *>(this), udwLen, szFrom, static_cast<unsigned>(ntohs(stFrom.sin_port)),
                         kTransChanelDataMax);
            return;
        }
        m_deliverer = std::this_thread::get_id();
    }
    m_cbData(m_lpUserID, getSendTag(), pData, static_cast<INT64>(udwLen), m_lpUserData);
    std::lock_guard<std::mutex> guard(m_deliveryLock);
    m_deliverer = std::thread::id();
    m_deliveryDone.notify_all();
}

void CNetTransChanel::close()
{
    std::unique_lock<std::mutex> lock(m_deliveryLock);
    m_bClosed = true;
    const std::thread::id self = std::this_thread::get_id();
    m_deliveryDone.wait(lock, [&] { return m_deliverer == std::thread::id() || m_deliverer == self; });
}

CNetTransChanelRevThread *CNetTransChanelRevThread::GetInstance()
{
    std::lock_guard<std::mutex> guard(s_lockInstance);
    if (s_pSingleObj == nullptr) {
        return nullptr;
    }
    if (s_pSingleObj->m_pTransChanelThread != nullptr) {
        return s_pSingleObj->m_pTransChanelThread;
    }
    CNetTransChanelRevThread *pThread = KV_NEW(CNetTransChanelRevThread);
    if (pThread == nullptr) {
        return nullptr;
    }
    if (!pThread->bindPort() || pThread->StartLoop() != 0) {
        KLOG_ERR("Trans chanel receive thread not start.");
        KV_DELETE_OBJECT(pThread);
        return nullptr;
    }
    s_pSingleObj->m_pTransChanelThread = pThread;
    return pThread;
}

uint32_t CNetTransChanelRevThread::ReleaseInstance()
{
    std::lock_guard<std::mutex> guard(s_lockInstance);
    if (s_pSingleObj == nullptr || s_pSingleObj->m_pTransChanelThread == nullptr) {
        return 1;
    }
    deleteTransChanelRevThread(s_pSingleObj->m_pTransChanelThread);
    s_pSingleObj->m_pTransChanelThread = nullptr;
    return 1;
}

CNetTransChanelRevThread::~CNetTransChanelRevThread()
{
    Stop();
    if (m_sock >= 0) {
        close(m_sock);
        setTransChanelPort(0);
    }
    for (int &fd : m_aWakePipe) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

void CNetTransChanelRevThread::Stop()
{
    m_bStopping.store(true);
    if (m_aWakePipe[1] >= 0) {
        char c = 0;
        // Full pipe: a wake is pending already.
        (void)!write(m_aWakePipe[1], &c, 1);
    }
    CStoppableThread::Stop();
}

bool CNetTransChanelRevThread::bindPort()
{
    if (m_aWakePipe[0] < 0 && pipe2(m_aWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    m_sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_sock < 0) {
        return false;
    }
    for (uint32_t udwPort = kTransChanelPortFirst; udwPort <= kTransChanelPortLast; ++udwPort) {
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_ANY);
        stAddr.sin_port = htons(static_cast<uint16_t>(udwPort));
        if (bind(m_sock, reinterpret_cast<sockaddr *>(&stAddr), sizeof(stAddr)) == 0) {
            sock_settimeout(m_sock, kSockTimeoutSeconds, kSockTimeoutSeconds);
            setTransChanelPort(udwPort);
            KLOG_INF("Trans chanel port : %u", udwPort);
            return true;
        }
    }
    KLOG_ERR("No free port in %u..%u for the trans chanel", kTransChanelPortFirst, kTransChanelPortLast);
    close(m_sock);
    m_sock = -1;
    return false;
}

int32_t CNetTransChanelRevThread::Run()
{
    char acData[kTransChanelDataMax];
    while (!m_bStopping.load() && ShouldRun()) {
        pollfd astPoll[2] = {{m_sock, POLLIN, 0}, {m_aWakePipe[0], POLLIN, 0}};
        if (poll(astPoll, 2, kPollMs) <= 0 || (astPoll[0].revents & POLLIN) == 0) {
            continue;
        }
        sockaddr_in stFrom{};
        socklen_t len = sizeof(stFrom);
        // MSG_TRUNC: the datagram's own length, even when it did not fit.
        ssize_t got =
            recvfrom(m_sock, acData, sizeof(acData), MSG_TRUNC, reinterpret_cast<sockaddr *>(&stFrom), &len);
        // An empty datagram carries nothing to hand on.
        if (got <= 0 || s_pSingleObj == nullptr) {
            continue;
        }
        // Only the device a channel was opened for may feed it; every channel
        // of that device end receives the datagram. The channels are found
        // under the registry's lock and called without it. A datagram of no
        // channel's device is dropped unseen, whatever it holds.
        m_vecDeliverTo.clear();
        s_pSingleObj->forEachSerialChannel([&](CNetTransChanel *pChannel) {
            if (pChannel->isFrom(stFrom)) {
                pChannel->AddRef();
                m_vecDeliverTo.push_back(pChannel);
            }
            return false;
        });
        for (CNetTransChanel *pChannel : m_vecDeliverTo) {
            // A callback that cleaned the library up ends the deliveries.
            if (!m_bStopping.load()) {
                pChannel->deliver(acData, static_cast<size_t>(got), stFrom);
            }
            pChannel->ReleaseRef();
        }
        m_vecDeliverTo.clear();
    }
    return 0;
}

}  // namespace ns_Velkit
