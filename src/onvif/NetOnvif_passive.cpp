// ONVIF device class: passive decoding. The decode task is started and
// stopped through the Ovra hub's display requests; the application's bytes
// travel over a socket this object opens to the decoder, framed on TCP or
// as UDP datagrams.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/velkit_func.h"
#include "src/core/korval_errors.h"
#include "src/onvif/NetOnvif.h"

namespace ns_Velkit {

// A push socket; closed when the last holder lets it go, so a send in
// progress never writes to a descriptor a stop has already reused.
struct CNetOnvif::PassiveSocket {
    PassiveSocket(int iSock, uint16_t wPort) : iSock(iSock), wPort(wPort) {}
    ~PassiveSocket() { CCommonFunc::closeSocket(iSock); }
    PassiveSocket(const PassiveSocket &) = delete;
    PassiveSocket &operator=(const PassiveSocket &) = delete;
    const int iSock;
    const uint16_t wPort;
};

namespace {

bool knownTransMode(uint32_t udwMode)
{
    return udwMode == 0 || udwMode == 1;
}

}  // namespace

uint32_t CNetOnvif::startPassiveDecode(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                       uint32_t *pudwTaskNo)
{
    if (!knownTransMode(pstVideoSource->udwTransMode)) {
        // No socket could carry the task's data: nothing is started.
        return kErrInvalidParam;
    }
    const std::string strIP = devIP();
    uint32_t udwRet = m_ovraManager.startZRRealPlay(pstDisplayerID, pstVideoSource, pudwTaskNo);
    if (udwRet != 0) {
        KLOG_ERR("start ZR RealPlay fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), strIP.c_str());
        return udwRet;
    }
    const uint32_t udwTaskNo = *pudwTaskNo;
    {
        RWLockWriteGuard guard(m_lockPassiveTask);
        m_mapPassiveTasks.emplace(udwTaskNo, *pstDisplayerID);
    }
    {
        RWLockReadGuard guard(m_lockPassiveSocket);
        if (m_mapPassiveSockets.count(udwTaskNo) != 0) {
            return 0;
        }
    }
    const std::string strUrl(pstVideoSource->szURL, strnlen(pstVideoSource->szURL, sizeof(pstVideoSource->szURL)));
    const size_t uColon = strUrl.rfind(':');
    if (uColon == std::string::npos && !strUrl.empty()) {
        KLOG_ERR("startZRRealPlay: szRealplayURL%s", strUrl.c_str());
        abandonPassiveTask(udwTaskNo, *pstDisplayerID);
        return kErrInvalidParam;
    }
    const uint16_t wPort =
        static_cast<uint16_t>(uColon == std::string::npos ? 0 : std::atoi(strUrl.c_str() + uColon + 1));
    int iSock = -1;
    udwRet = CCommonFunc::connectTcp(strIP.c_str(), wPort, pstVideoSource->udwTransMode, &iSock);
    if (udwRet != 0) {
        KLOG_ERR("create socket fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), strIP.c_str());
        if (iSock >= 0) {
            CCommonFunc::closeSocket(iSock);
        }
        abandonPassiveTask(udwTaskNo, *pstDisplayerID);
        return kOnvifFail;
    }
    auto pSocket = std::make_shared<PassiveSocket>(iSock, wPort);
    RWLockWriteGuard guard(m_lockPassiveSocket);
    // A start of the same task on another thread that got here first keeps
    // its socket; this one is closed.
    m_mapPassiveSockets.emplace(udwTaskNo, std::move(pSocket));
    return 0;
}

void CNetOnvif::abandonPassiveTask(uint32_t udwTaskNo, const ZRDisplayerID &stPane)
{
    // Without a socket the task can receive nothing: stop it on the device.
    {
        RWLockWriteGuard guard(m_lockPassiveTask);
        m_mapPassiveTasks.erase(udwTaskNo);
    }
    const uint32_t udwRet = m_ovraManager.stopZRRealPlay(&stPane, udwTaskNo);
    if (udwRet != 0) {
        KLOG_WAR("Stop passive decode fail, iRet:%d, taskno:%d", static_cast<int32_t>(udwRet),
                 static_cast<int32_t>(udwTaskNo));
    }
}

uint32_t CNetOnvif::sendPassiveData(uint32_t udwTaskNo, const ZRPassiveSendData *pstSendData)
{
    if (pstSendData->dwDataLen < 0 || (pstSendData->dwDataLen > 0 && pstSendData->pData == nullptr) ||
        !knownTransMode(pstSendData->udwTransMode)) {
        return kErrInvalidParam;
    }
    std::shared_ptr<PassiveSocket> pSocket;
    {
        RWLockReadGuard guard(m_lockPassiveSocket);
        auto it = m_mapPassiveSockets.find(udwTaskNo);
        if (it == m_mapPassiveSockets.end()) {
            return kOnvifFail;
        }
        pSocket = it->second;
    }
    const std::string strIP = devIP();
    const uint32_t udwRet = CCommonFunc::sendDate(pSocket->iSock, strIP.c_str(), pSocket->wPort,
                                                  pstSendData->udwTransMode, pstSendData->dwDataLen,
                                                  pstSendData->pData);
    if (udwRet != 0) {
        KLOG_ERR("Send data fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet), strIP.c_str());
        return kOnvifFail;
    }
    return 0;
}

uint32_t CNetOnvif::stopPassiveDecode(uint32_t udwTaskNo)
{
    ZRDisplayerID stPane;
    {
        RWLockWriteGuard guard(m_lockPassiveTask);
        auto it = m_mapPassiveTasks.find(udwTaskNo);
        if (it == m_mapPassiveTasks.end()) {
            KLOG_ERR("Stop passive decode fail, Not find ID info. taskno:%d", static_cast<int32_t>(udwTaskNo));
            return kOnvifFail;
        }
        stPane = it->second;
        m_mapPassiveTasks.erase(it);
    }
    std::shared_ptr<PassiveSocket> pSocket;
    {
        RWLockWriteGuard guard(m_lockPassiveSocket);
        auto it = m_mapPassiveSockets.find(udwTaskNo);
        if (it == m_mapPassiveSockets.end()) {
            KLOG_ERR("Stop passive decode fail, Not find socket info. taskno:%d", static_cast<int32_t>(udwTaskNo));
            return kOnvifFail;
        }
        pSocket = std::move(it->second);
        m_mapPassiveSockets.erase(it);
    }
    const uint32_t udwRet = m_ovraManager.stopZRRealPlay(&stPane, udwTaskNo);
    // A send still running on another thread ends now; the descriptor is
    // closed when it lets go.
    ::shutdown(pSocket->iSock, SHUT_RDWR);
    pSocket.reset();
    if (udwRet != 0) {
        KLOG_WAR("Stop passive decode fail, iRet:%d, taskno:%d", static_cast<int32_t>(udwRet),
                 static_cast<int32_t>(udwTaskNo));
    }
    return udwRet;
}

}  // namespace ns_Velkit
