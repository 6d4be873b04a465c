// CEventsOnvif: the events service of one ONVIF session. It also keeps where
// the device can reach the client (the notification consumer host) and the
// device port that subscription addresses are rewritten to.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CEventsOnvif : public COnvifBase {
public:
    // The consumer host; the IPv6 flag follows it.
    void setLocalAddr(const std::string &strLocalAddr);
    std::string getLocalAddr();
    bool isLocalIPv6() const { return m_bLocalIPv6.load(); }
    void setDevicePort(uint32_t udwPort) { m_udwDevicePort.store(udwPort); }
    uint32_t getDevicePort() const { return m_udwDevicePort.load(); }

private:
    RWLock m_lockLocalAddr;
    std::string m_strLocalAddr;
    std::atomic<bool> m_bLocalIPv6{false};
    std::atomic<uint32_t> m_udwDevicePort{0};
};

}  // namespace ns_Velkit
