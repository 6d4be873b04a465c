#include "src/onvif/events_Onvif.h"

#include "base/velkit_func.h"

namespace ns_Velkit {

void CEventsOnvif::setLocalAddr(const std::string &strLocalAddr)
{
    RWLockWriteGuard guard(m_lockLocalAddr);
    m_strLocalAddr = strLocalAddr;
    m_bLocalIPv6.store(CCommonFunc::isIPv6Addr(strLocalAddr.c_str()) != 0);
}

std::string CEventsOnvif::getLocalAddr()
{
    RWLockReadGuard guard(m_lockLocalAddr);
    return m_strLocalAddr;
}

}  // namespace ns_Velkit
