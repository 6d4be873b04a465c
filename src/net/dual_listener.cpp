#include "src/net/dual_listener.h"

#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sdk_lifecycle.h"

namespace ns_Velkit {

CDualFamilyListener::CDualFamilyListener(Maker pfnMake, uint32_t udwFirst, uint32_t udwEnd,
                                         uint32_t udwInitialPort, const Texts &stTexts)
    : m_pfnMake(pfnMake), m_udwFirst(udwFirst), m_udwEnd(udwEnd), m_stTexts(stTexts), m_udwPort(udwInitialPort)
{
}

CTcpAcceptThread *CDualFamilyListener::bound(uint32_t udwFamily, uint32_t udwFirst, uint32_t udwEnd,
                                             uint32_t &udwPort)
{
    CTcpAcceptThread *p = m_pfnMake(udwFamily);
    if (p == nullptr) {
        KLOG_ERR("Not enough memory.");
        return nullptr;
    }
    const int32_t dwRet =
        udwFamily == kIPv6 ? p->bindPortV6(udwFirst, udwEnd, udwPort) : p->bindPort(udwFirst, udwEnd, udwPort);
    if (dwRet != 0) {
        KV_DELETE_OBJECT(p);
        return nullptr;
    }
    return p;
}

void CDualFamilyListener::stop(Pair &st)
{
    for (CTcpAcceptThread *p : {st.pV4, st.pV6}) {
        if (p != nullptr) {
            p->shutdown();
            KV_DELETE_OBJECT(p);
        }
    }
    st = Pair{};
}

bool CDualFamilyListener::canListen(bool &bIPv6)
{
    if (getConnectionPool() == nullptr) {
        KLOG_ERR("%s", m_stTexts.pszNoPool);
        return false;
    }
    bIPv6 = CTcpAcceptThread::canListenV6();
    if (!bIPv6) {
        KLOG_WAR("%s", m_stTexts.pszNoIPv6);
    }
    return true;
}

CDualFamilyListener::Pair CDualFamilyListener::listenOn(uint32_t udwFirst, uint32_t udwEnd, bool bIPv6,
                                                        uint32_t &udwPort)
{
    // The first port free on IPv4, then that very port on IPv6; where IPv6
    // holds it already, the next port free on IPv4.
    Pair st;
    for (uint32_t udwFrom = udwFirst; st.pV4 == nullptr && udwFrom < udwEnd;) {
        st.pV4 = bound(kIPv4, udwFrom, udwEnd, udwPort);
        if (st.pV4 == nullptr || !bIPv6) {
            break;
        }
        uint32_t udwPort6 = 0;
        st.pV6 = bound(kIPv6, udwPort, udwPort + 1, udwPort6);
        if (st.pV6 == nullptr) {
            KV_DELETE_OBJECT(st.pV4);
            st.pV4 = nullptr;
            udwFrom = udwPort + 1;
        }
    }
    if (st.pV4 == nullptr) {
        KLOG_ERR(m_stTexts.pszBindFail, static_cast<int>(kErrBindFailed));
        return {};
    }
    if (st.pV4->startServing() != 0 || (st.pV6 != nullptr && st.pV6->startServing() != 0)) {
        KLOG_ERR("%s", m_stTexts.pszStartFail);
        stop(st);
        return {};
    }
    return st;
}

bool CDualFamilyListener::start(bool bKeptFirst)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pair.pV4 != nullptr) {
        return true;
    }
    bool bIPv6 = false;
    if (!canListen(bIPv6)) {
        return false;
    }
    uint32_t udwPort = 0;
    const uint32_t udwKept = m_udwPort.load();
    Pair st = bKeptFirst && udwKept != 0 ? listenOn(udwKept, udwKept + 1, bIPv6, udwPort) : Pair{};
    if (st.pV4 == nullptr) {
        st = listenOn(m_udwFirst, m_udwEnd, bIPv6, udwPort);
    }
    if (st.pV4 == nullptr) {
        return false;
    }
    m_pair = st;
    m_udwPort = udwPort;
    return true;
}

uint32_t CDualFamilyListener::moveTo(uint32_t udwPort, bool &bMoved)
{
    bMoved = false;
    Pair stOld;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pair.pV4 != nullptr && udwPort == m_udwPort.load()) {
            return 0;
        }
        uint32_t udwBound = 0;
        bool bIPv6 = false;
        const Pair stNew = udwPort >= 1 && udwPort <= 65535 && canListen(bIPv6)
                               ? listenOn(udwPort, udwPort + 1, bIPv6, udwBound)
                               : Pair{};
        if (stNew.pV4 == nullptr) {
            return kErrBindFailed;
        }
        stOld = m_pair;
        m_pair = stNew;
        m_udwPort = udwBound;
        bMoved = true;
    }
    // The old listeners' connections being read end with them; the new ones
    // read their own.
    stop(stOld);
    return 0;
}

void CDualFamilyListener::release()
{
    Pair st;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        st = m_pair;
        m_pair = Pair{};
    }
    stop(st);
}

bool CDualFamilyListener::isRunning()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pair.pV4 != nullptr;
}

bool CDualFamilyListener::servesIPv6()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pair.pV6 != nullptr;
}

}  // namespace ns_Velkit
