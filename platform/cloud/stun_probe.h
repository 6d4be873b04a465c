// The public address this host is seen at, asked of a STUN server with one
// Binding request over UDP (IPv4).
#pragma once

#include <cstdint>
#include <string>

namespace ns_Velkit {

constexpr uint16_t kStunDefaultPort = 3478;

// pszServer: "host" or "host:port". True with the mapped address and port;
// the request is sent up to three times within udwTimeoutMs.
bool stunMappedAddress(const char *pszServer, std::string &strAddr, uint16_t &uwPort, uint32_t udwTimeoutMs = 1500);

}  // namespace ns_Velkit
