// CDiscoveryOnvif: finds the device service address of a device whose login
// gave no port, by one WS-Discovery Probe (2005/04) sent straight to the
// device's address on UDP port 3702.
//
// Only a ProbeMatches that answers this probe's MessageID and comes from the
// probed address is taken; anything else that arrives meanwhile is ignored.
// A reply taken from anyone would let a third party redirect the login, and
// with it the signed requests, to an address of its choosing.
#pragma once

#include <cstdint>
#include <string>

#include "src/core/DevLoginInfo.h"

struct soap;
struct sockaddr;

namespace ns_Velkit {

constexpr uint16_t kOnvifProbePort = 3702;
constexpr uint32_t kOnvifProbeTimeOut = 3;  // seconds, sending and waiting

// True when a datagram's sender (IPv4, IPv6 or IPv4-mapped) is that address.
bool onvifPeerIs(const struct sockaddr *pPeer, const std::string &strAddress);

class CDiscoveryOnvif {
public:
    // Prepares a UDP context (UTF-8, the discovery namespaces, 3 s
    // time-outs, SO_REUSEADDR, 2 MiB socket buffers) bound to the local
    // address (any when null) and port: 0, or -1 when the bind fails.
    uint32_t initUcastSoap(const char *pszLocalIP, uint16_t uwPort, struct soap *pSoap);
    // Probes the record's address: 0 (the address text stored when the
    // match carried one), -1 when the probe cannot be sent, 11202 when no
    // matching answer came within 3 s.
    uint32_t probe(const DevLoginInfo &stLoginInfo, uint32_t udwAddrKind);
    // The XAddrs text of the last probe that found one, as the device sent it.
    std::string getDeviceUrl() const { return m_strDeviceUrl; }

    // Where probes go and what they are sent from: port 3702 of the device,
    // from port 3702 of any local address, unless changed (for peers that
    // listen elsewhere).
    void setProbeEndpoints(uint16_t uwDevicePort, const std::string &strLocalIP, uint16_t uwLocalPort);

private:
    std::string m_strDeviceUrl;
    uint16_t m_uwDevicePort = kOnvifProbePort;
    std::string m_strLocalIP;
    uint16_t m_uwLocalPort = kOnvifProbePort;
};

}  // namespace ns_Velkit
