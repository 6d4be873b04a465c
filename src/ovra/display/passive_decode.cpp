#include "src/ovra/display/passive_decode.h"

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/transfer_cancel.h"
#include "common/base/korval_errors.h"
#include "src/core/sdk_services.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

bool knownTransMode(uint32_t udwMode)
{
    return udwMode == 0 || udwMode == 1;
}

// The port the caller's URL ends with (the number after its last ':'): 0
// when the URL names none a socket can reach.
uint16_t urlPort(const ZRVideoSource &stSource)
{
    const std::string strUrl(stSource.szURL, strnlen(stSource.szURL, sizeof(stSource.szURL)));
    const size_t uColon = strUrl.rfind(':');
    if (uColon == std::string::npos) {
        if (!strUrl.empty()) {
            KLOG_ERR("startZRRealPlay: szRealplayURL%s", strUrl.c_str());
        }
        return 0;
    }
    const long lPort = std::strtol(strUrl.c_str() + uColon + 1, nullptr, 10);
    return lPort > 0 && lPort <= 65535 ? static_cast<uint16_t>(lPort) : 0;
}

}  // namespace

// A push socket, in the registry from before its connect on; closed when
// the last holder lets it go, so a send in progress never writes to a
// descriptor a stop has already reused.
struct CPassiveDecode::Socket {
    explicit Socket(uint16_t wPort) : wPort(wPort) {}
    ~Socket()
    {
        if (iSock >= 0) {
            CCommonFunc::closeSocket(iSock);
        }
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    // The connect's socket, once it returned; -1 until then.
    void adopt(int iConnected) { iSock.store(iConnected); }
    // Ends the connect or a send still running on another thread, at once.
    void end() { cancel.cancel(); }
    // Ends them and the connection, for the decoder to see.
    void cut()
    {
        end();
        const int iFd = iSock.load();
        if (iFd >= 0) {
            ::shutdown(iFd, SHUT_RDWR);
        }
    }
    // The bound of every wait on the socket: the normal receive time-out,
    // and the end that a stop, a logout or the clean-up gives.
    SocketWait wait()
    {
        const uint32_t udwSeconds = std::min<uint32_t>(soapRevTimeOut().normal(), UINT32_MAX / 1000u);
        return {udwSeconds * 1000u, &cancel};
    }
    std::atomic<int> iSock{-1};
    const uint16_t wPort;
    CTransferCancel cancel;
};

CPassiveDecode::~CPassiveDecode()
{
    closeAll();
}

uint32_t CPassiveDecode::start(const std::string &strDevIP, const ZRDisplayerID *pstDisplayerID,
                               const ZRVideoSource *pstVideoSource, uint32_t *pudwTaskNo)
{
    // Nothing is started that no socket could feed.
    if (!knownTransMode(pstVideoSource->udwTransMode)) {
        KLOG_ERR("Invalid param, udwTransMode : %u", pstVideoSource->udwTransMode);
        return KORVAL_E_INVALID_PARAM;
    }
    const uint16_t wPort = urlPort(*pstVideoSource);
    if (wPort == 0) {
        KLOG_ERR("Invalid param, no port in the URL, IP : %s", strDevIP.c_str());
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_hub.startZRRealPlay(pstDisplayerID, pstVideoSource, pudwTaskNo);
    if (udwRet != 0) {
        KLOG_ERR("start ZR RealPlay fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), strDevIP.c_str());
        return udwRet;
    }
    const uint32_t udwTaskNo = *pudwTaskNo;
    {
        RWLockWriteGuard guard(m_lockTasks);
        m_mapTasks.emplace(udwTaskNo, *pstDisplayerID);
    }
    // The socket is registered before it connects, so that a stop, a logout
    // or the clean-up can end the connect. A start of the same task on
    // another thread that got here first keeps its socket.
    auto pSocket = std::make_shared<Socket>(wPort);
    {
        RWLockWriteGuard guard(m_lockSockets);
        if (!m_mapSockets.emplace(udwTaskNo, pSocket).second) {
            return 0;
        }
    }
    int iSock = -1;
    udwRet = CCommonFunc::connectTcp(strDevIP.c_str(), wPort, pstVideoSource->udwTransMode, &iSock, pSocket->wait());
    pSocket->adopt(iSock);
    if (udwRet == 0 && !pSocket->cancel.cancelled()) {
        return 0;
    }
    bool bOwn = false;
    {
        RWLockWriteGuard guard(m_lockSockets);
        auto it = m_mapSockets.find(udwTaskNo);
        if (it != m_mapSockets.end() && it->second == pSocket) {
            m_mapSockets.erase(it);
            bOwn = true;
        }
    }
    // Ended by a stop (which took the socket and stops the task itself), by
    // the logout or by the clean-up: nothing more is sent.
    const bool bEnded = !bOwn || pSocket->cancel.cancelled();
    const uint32_t udwFail = !bEnded && udwRet == KORVAL_E_TIMEOUT ? udwRet : kErrUnspecified;
    KLOG_ERR("create socket fail, retcode : %d, IP : %s", static_cast<int32_t>(udwFail), strDevIP.c_str());
    if (!bEnded) {
        abandon(udwTaskNo, *pstDisplayerID);
    } else if (bOwn) {
        RWLockWriteGuard guard(m_lockTasks);
        m_mapTasks.erase(udwTaskNo);
    }
    return udwFail;
}

void CPassiveDecode::abandon(uint32_t udwTaskNo, const ZRDisplayerID &stPane)
{
    // Without a socket the task can receive nothing: stop it on the device.
    {
        RWLockWriteGuard guard(m_lockTasks);
        m_mapTasks.erase(udwTaskNo);
    }
    const uint32_t udwRet = m_hub.stopZRRealPlay(&stPane, udwTaskNo);
    if (udwRet != 0) {
        KLOG_WAR("Stop passive decode fail, iRet:%d, taskno:%d", static_cast<int32_t>(udwRet),
                 static_cast<int32_t>(udwTaskNo));
    }
}

uint32_t CPassiveDecode::send(const std::string &strDevIP, uint32_t udwTaskNo, const ZRPassiveSendData *pstSendData)
{
    if (pstSendData->dwDataLen < 0 || (pstSendData->dwDataLen > 0 && pstSendData->pData == nullptr) ||
        !knownTransMode(pstSendData->udwTransMode)) {
        KLOG_ERR("Invalid param, pstSendData : %p", static_cast<const void *>(pstSendData));
        return KORVAL_E_INVALID_PARAM;
    }
    std::shared_ptr<Socket> pSocket;
    {
        RWLockReadGuard guard(m_lockSockets);
        auto it = m_mapSockets.find(udwTaskNo);
        if (it == m_mapSockets.end()) {
            return kErrUnspecified;
        }
        pSocket = it->second;
    }
    const int iSock = pSocket->iSock.load();
    if (iSock < 0) {
        return kErrUnspecified;  // still connecting
    }
    const uint32_t udwRet = CCommonFunc::sendDate(iSock, strDevIP.c_str(), pSocket->wPort, pstSendData->udwTransMode,
                                                  pstSendData->dwDataLen, pstSendData->pData, pSocket->wait());
    if (udwRet != 0) {
        KLOG_ERR("Send data fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), strDevIP.c_str());
        return udwRet == KORVAL_E_TIMEOUT ? udwRet : kErrUnspecified;
    }
    return 0;
}

uint32_t CPassiveDecode::stop(uint32_t udwTaskNo)
{
    ZRDisplayerID stPane;
    {
        RWLockWriteGuard guard(m_lockTasks);
        auto it = m_mapTasks.find(udwTaskNo);
        if (it == m_mapTasks.end()) {
            KLOG_ERR("Stop passive decode fail, Not find ID info. taskno:%d", static_cast<int32_t>(udwTaskNo));
            return kErrUnspecified;
        }
        stPane = it->second;
        m_mapTasks.erase(it);
    }
    std::shared_ptr<Socket> pSocket;
    {
        RWLockWriteGuard guard(m_lockSockets);
        auto it = m_mapSockets.find(udwTaskNo);
        if (it == m_mapSockets.end()) {
            KLOG_ERR("Stop passive decode fail, Not find socket info. taskno:%d", static_cast<int32_t>(udwTaskNo));
            return kErrUnspecified;
        }
        pSocket = std::move(it->second);
        m_mapSockets.erase(it);
    }
    // A connect or a send in flight ends before the request; the
    // connection after it.
    pSocket->end();
    const uint32_t udwRet = m_hub.stopZRRealPlay(&stPane, udwTaskNo);
    pSocket->cut();
    pSocket.reset();
    if (udwRet != 0) {
        KLOG_WAR("Stop passive decode fail, iRet:%d, taskno:%d", static_cast<int32_t>(udwRet),
                 static_cast<int32_t>(udwTaskNo));
    }
    return udwRet;
}

void CPassiveDecode::closeAll()
{
    std::map<uint32_t, std::shared_ptr<Socket>> mapSockets;
    {
        RWLockWriteGuard guard(m_lockSockets);
        mapSockets.swap(m_mapSockets);
    }
    {
        RWLockWriteGuard guard(m_lockTasks);
        m_mapTasks.clear();
    }
    for (const auto &entry : mapSockets) {
        entry.second->cut();
    }
}

}  // namespace ns_Velkit
