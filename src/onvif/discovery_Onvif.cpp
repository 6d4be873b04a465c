#include "src/onvif/discovery_Onvif.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/velkit_func.h"
#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"
#include "onvif/soapH.h"
#include "src/onvif/OnvifBase.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/soap_func.h"

namespace ns_Velkit {

namespace {

constexpr int kProbeSocketBuffer = 2 * 1024 * 1024;
constexpr size_t kEndpointSize = 260;
constexpr const char *kProbeTo = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
constexpr const char *kProbeAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe";
constexpr const char *kProbeTypes = "dn:NetworkVideoTransmitter";

bool answersMessage(const struct soap &stSoap, const std::string &strMessageID)
{
    const SOAP_ENV__Header *pHeader = stSoap.header;
    return pHeader != nullptr && pHeader->wsa__RelatesTo != nullptr && pHeader->wsa__RelatesTo->__item != nullptr &&
           strMessageID == pHeader->wsa__RelatesTo->__item;
}

}  // namespace

bool onvifPeerIs(const struct sockaddr *pPeer, const std::string &strAddress)
{
    if (pPeer->sa_family == AF_INET) {
        in_addr stWant = {};
        return inet_pton(AF_INET, strAddress.c_str(), &stWant) == 1 &&
               reinterpret_cast<const sockaddr_in *>(pPeer)->sin_addr.s_addr == stWant.s_addr;
    }
    if (pPeer->sa_family == AF_INET6) {
        const in6_addr &stGot = reinterpret_cast<const sockaddr_in6 *>(pPeer)->sin6_addr;
        in6_addr stWant6 = {};
        if (inet_pton(AF_INET6, strAddress.c_str(), &stWant6) == 1) {
            return memcmp(&stGot, &stWant6, sizeof(stGot)) == 0;
        }
        in_addr stWant = {};
        return IN6_IS_ADDR_V4MAPPED(&stGot) && inet_pton(AF_INET, strAddress.c_str(), &stWant) == 1 &&
               memcmp(&stGot.s6_addr[12], &stWant.s_addr, sizeof(stWant.s_addr)) == 0;
    }
    return false;
}

void CDiscoveryOnvif::setProbeEndpoints(uint16_t uwDevicePort, const std::string &strLocalIP, uint16_t uwLocalPort)
{
    m_uwDevicePort = uwDevicePort;
    m_strLocalIP = strLocalIP;
    m_uwLocalPort = uwLocalPort;
}

uint32_t CDiscoveryOnvif::initUcastSoap(const char *pszLocalIP, uint16_t uwPort, struct soap *pSoap)
{
    soap_init1(pSoap, SOAP_IO_UDP | SOAP_C_UTFSTRING);
    CSoapFunc::setReplyLimits(pSoap);
    soap_set_namespaces(pSoap, onvifDiscoveryNamespaces());
    pSoap->recv_timeout = static_cast<int>(kOnvifProbeTimeOut);
    pSoap->send_timeout = static_cast<int>(kOnvifProbeTimeOut);
    pSoap->bind_flags = SO_REUSEADDR;
    pSoap->sndbuf = kProbeSocketBuffer;
    pSoap->rcvbuf = kProbeSocketBuffer;
    return soap_valid_socket(soap_bind(pSoap, pszLocalIP, uwPort, 1)) ? 0 : kErrUnspecified;
}

uint32_t CDiscoveryOnvif::probe(const DevLoginInfo &stLoginInfo, uint32_t udwAddrKind)
{
    struct soap *pSoap = KV_NEW(struct soap);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr) {
        KLOG_ERR("malloc failed");
        return kErrUnspecified;
    }
    const char *pszLocalIP = m_strLocalIP.empty() ? nullptr : m_strLocalIP.c_str();
    if (initUcastSoap(pszLocalIP, m_uwLocalPort, pSoap) != 0) {
        // Without the bind the probe still goes out from a port of the
        // system's choosing, and the answer comes back there.
        KLOG_ERR("soap_bind fail, IP : %s, port : %d", pszLocalIP != nullptr ? pszLocalIP : "",
                 static_cast<int>(m_uwLocalPort));
    }

    const std::string strMessageID = makeUuid();
    soap_header(pSoap);
    pSoap->header->wsa__MessageID = soap_strdup(pSoap, strMessageID.c_str());
    pSoap->header->wsa__To = soap_strdup(pSoap, kProbeTo);
    pSoap->header->wsa__Action = soap_strdup(pSoap, kProbeAction);

    char szEndpoint[kEndpointSize] = {};
    snprintf(szEndpoint, sizeof(szEndpoint),
             udwAddrKind == kDevAddrKindIPv6 ? "soap.udp://[%s]:%d" : "soap.udp://%s:%d",
             stLoginInfo.m_strDevIP.c_str(), static_cast<int>(m_uwDevicePort));

    wsdd__ProbeType stProbe;
    stProbe.Types = soap_strdup(pSoap, kProbeTypes);
    if (soap_send___wsdd__Probe(pSoap, szEndpoint, nullptr, &stProbe) != SOAP_OK) {
        KLOG_ERR("SendSoapPacket failed");
        return kErrUnspecified;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kOnvifProbeTimeOut);
    for (;;) {
        auto remaining =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (remaining <= 0) {
            break;
        }
        // A negative time-out counts microseconds.
        pSoap->recv_timeout = -static_cast<int>(remaining);
        __wsdd__ProbeMatches stMatches;
        if (soap_recv___wsdd__ProbeMatches(pSoap, &stMatches) != SOAP_OK) {
            if (!soap_valid_socket(pSoap->socket) && !soap_valid_socket(pSoap->master)) {
                break;  // nothing left to listen on
            }
            continue;  // not a ProbeMatches, or the wait ran out (checked above)
        }
        if (!onvifPeerIs(&pSoap->peer.addr, stLoginInfo.m_strDevIP) || !answersMessage(*pSoap, strMessageID)) {
            continue;
        }
        const wsdd__ProbeMatchesType *pMatches = stMatches.wsdd__ProbeMatches;
        if (pMatches != nullptr && pMatches->__sizeProbeMatch > 0 && pMatches->ProbeMatch != nullptr &&
            pMatches->ProbeMatch[0].XAddrs != nullptr) {
            m_strDeviceUrl = pMatches->ProbeMatch[0].XAddrs;
        }
        return 0;
    }
    KLOG_ERR("Probe filed, can not find the device.");
    return kErrProbeNoDevice;
}

}  // namespace ns_Velkit
