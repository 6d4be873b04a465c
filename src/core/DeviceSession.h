// Session state that both device classes keep in the same way: the login
// record, the keep-alive failure count and reboot marker, the P2P
// connection value and the table of query lists.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "common/bp/velkit_def.h"
#include "src/core/BaseQuery.h"
#include "src/core/DevLoginInfo.h"

namespace ns_Velkit {

class CDeviceSession {
public:
    void setLoginInfo(const DevLoginInfo &stLoginInfo)
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo = stLoginInfo;
    }
    void getLoginInfo(DevLoginInfo &stLoginInfo)
    {
        RWLockReadGuard guard(m_lockLoginInfo);
        stLoginInfo = m_stLoginInfo;
    }
    uint32_t getKeepAliveFailCount() const { return m_udwKeepAliveFailCount.load(); }
    void setKeepAliveFailCount(uint32_t udwCount) { m_udwKeepAliveFailCount.store(udwCount); }
    std::string getRebootMarker()
    {
        RWLockReadGuard guard(m_lockLoginInfo);
        return m_strRebootMarker;
    }
    void setRebootMarker(const std::string &strMarker)
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_strRebootMarker = strMarker;
    }
    uint32_t getLogoutState() const { return m_udwP2PConn.load(); }
    void setP2PConn(uint32_t udwConn) { m_udwP2PConn.store(udwConn); }

    CQueryMap m_queryMap;

private:
    RWLock m_lockLoginInfo;  // guards the login record and the reboot marker
    DevLoginInfo m_stLoginInfo;
    std::string m_strRebootMarker;
    std::atomic<uint32_t> m_udwKeepAliveFailCount{0};
    std::atomic<uint32_t> m_udwP2PConn{0};
};

// The overrides by which a device class answers the session operations from
// its CDeviceSession member.
#define KV_DEVICE_SESSION_OPS(member)                                                                   \
    uint32_t getKeepAliveFailCount() override { return member.getKeepAliveFailCount(); }               \
    void setKeepAliveFailCount(uint32_t udwCount) override { member.setKeepAliveFailCount(udwCount); } \
    std::string getRebootMarker() override { return member.getRebootMarker(); }                        \
    void setRebootMarker(const std::string &strMarker) override { member.setRebootMarker(strMarker); } \
    void setLoginInfo(const DevLoginInfo &stLoginInfo) override { member.setLoginInfo(stLoginInfo); }  \
    void getLoginInfo(DevLoginInfo &stLoginInfo) override { member.getLoginInfo(stLoginInfo); }        \
    uint32_t getLogoutState() override { return member.getLogoutState(); }                             \
    void addFindHandle(void *lpFindHandle, CBaseQuery *pQuery) override                                \
    {                                                                                                   \
        member.m_queryMap.addFindHandle(lpFindHandle, pQuery);                                         \
    }                                                                                                   \
    void clearQueryMap() override { member.m_queryMap.clearQueryMap(); }                               \
    void eraseFindHandle(void *lpFindHandle) override { member.m_queryMap.eraseFindHandle(lpFindHandle); } \
    QueryHold getFindHandle(void *lpFindHandle) override { return member.m_queryMap.getFindHandle(lpFindHandle); }

}  // namespace ns_Velkit
