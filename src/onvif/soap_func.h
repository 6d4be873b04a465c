// The set-up that every ONVIF request shares: a gSOAP context prepared the
// same way each time, the nonce of the WS-Security user token, and the
// translation of a SOAP fault into an SDK code.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

struct soap;
struct Namespace;

namespace ns_Velkit {

// Receive time-outs of the SOAP client in seconds: the normal one for every
// request and a longer one for file transfers. 5 and 60 until changed.
class RevTimeOutCfg {
public:
    RevTimeOutCfg() = default;
    // 0, or 102 (nothing changed) unless normal >= 1 and file >= 30.
    uint32_t set(int32_t dwNormal, int32_t dwFile);
    uint32_t normal() const { return m_udwNormal.load(std::memory_order_relaxed); }
    uint32_t file() const { return m_udwFile.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_udwNormal{5};
    std::atomic<uint32_t> m_udwFile{60};
};

// The process-wide SOAP time-outs; they outlive the context.
RevTimeOutCfg &soapRevTimeOut();

class CSoapFunc {
public:
    // Initialises the context with keep-alive input, indented output, the
    // namespace table, the SOAP time-outs and UTF-8 strings. 0 or -1.
    static uint32_t SoapInit(const struct Namespace *pNamespaces, struct soap *pstSoap);
    // 0 when the last call succeeded; else the code of the fault-to-code
    // table row that matches the fault's reason text (or, failing that, its
    // SOAP 1.2 subcode); -1 when a subcode matches no row; 114 otherwise,
    // which covers every transport failure.
    static uint32_t getFaultCode(struct soap *pstSoap);
};

class COnvifFunc {
public:
    // 20 lower-case hexadecimal digits (counter, random number, time), cut to
    // udwSize - 1 characters. 0 or -1.
    static int32_t CalcNonce(uint32_t udwSize, char *pszNonce);
};

}  // namespace ns_Velkit
