// The login record of one device session: built by a login, kept by the
// device object and copied into every request object of the device. The
// copies share one store of the password (SecretText): it is held once per
// session and wiped when the last of them goes.
#pragma once

#include <cstdint>
#include <string>

#include "base/secret_text.h"

namespace ns_Velkit {

// Address kind of a record whose address has not been classified yet.
constexpr uint32_t kDevAddrKindUnset = 0xFFFF;
constexpr uint32_t kDevAddrKindIPv6 = 1;

struct DevLoginInfo {
    std::string m_strDevIP;           // IPv4 or IPv6 address (or the address a domain name resolved to)
    std::string m_strUserName;
    SecretText m_strPassword;         // the dynamic password where one is used
    std::string m_strReserved;        // carried with the record, read by nobody
    std::string m_strRealm;           // digest realm of the device's challenge
    std::string m_strLocalIP;         // our own address on the route to the device
    std::string m_strAuthorization;   // current authorisation line of the session
    std::string m_strRSAPublicKeyE;   // the device's RSA key: exponent
    std::string m_strRSAPublicKeyN;   // and modulus
    int32_t m_enAuthMode = -1;        // 0 key read over V1.0, 2 over V1.1; -1 until read
    uint32_t m_udwDevType = 0;        // device type code (1 camera, 101 recorder, ...)
    int32_t m_dwLoginMode = 0;        // set by every login before use
    uint32_t m_udwPort = 82;          // HTTP port
    uint32_t m_udwRTSPPort = 554;
    uint32_t m_udwAddrKind = kDevAddrKindUnset;  // 1 when m_strDevIP is IPv6
    uint32_t m_udwConnMode = 0;       // 0 direct; 0..4 set by the P2P login

    bool isIPv6() const { return m_udwAddrKind == kDevAddrKindIPv6; }
};

}  // namespace ns_Velkit
