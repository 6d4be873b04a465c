#include "src/onvif/onvif_manage.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "base/stream_url.h"
#include "base/velkit_func.h"
#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

namespace {

constexpr size_t kDeviceUrlSize = 132;

// Device types whose service addresses follow the fixed layout.
bool hasDefaultServiceUrls(int32_t dwTypeRecognised, uint32_t udwDevType)
{
    if (dwTypeRecognised != 1) {
        return false;
    }
    switch (udwDevType) {
    case 1:
    case 2:
    case 3:
    case 101:
    case 103:
        return true;
    default:
        return false;
    }
}

// The host of an announced address is the probed one: the same address,
// however it is written.
bool isProbedHost(const std::string &strHost, const DevLoginInfo &stLogin)
{
    const int iFamily = stLogin.isIPv6() ? AF_INET6 : AF_INET;
    unsigned char aucHost[sizeof(in6_addr)] = {};
    unsigned char aucProbed[sizeof(in6_addr)] = {};
    return inet_pton(iFamily, strHost.c_str(), aucHost) == 1 &&
           inet_pton(iFamily, stLogin.m_strDevIP.c_str(), aucProbed) == 1 &&
           memcmp(aucHost, aucProbed, sizeof(aucHost)) == 0;
}

// One announced address as a device service on the probed host: http (the
// SOAP client speaks no TLS), the host the probed address itself, a port
// (else 80) and visible characters only. Rebuilt on the probed host with its
// port and path, without any user part, or false.
bool deviceServiceOnHost(const std::string &strXAddr, const DevLoginInfo &stLogin, std::string &strUrl,
                         uint32_t &udwPort)
{
    UrlParts parts;
    if (!splitUrl(strXAddr, parts) || parts.strScheme != "http" || !isProbedHost(parts.strHost, stLogin)) {
        return false;
    }
    for (char c : strXAddr) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            return false;
        }
    }
    udwPort = 80;
    if (!parts.strPort.empty()) {
        if (parts.strPort.size() > 5 || parts.strPort.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        udwPort = static_cast<uint32_t>(std::stoul(parts.strPort));
        if (udwPort == 0 || udwPort > 65535) {
            return false;
        }
    }
    strUrl = "http://" + (stLogin.isIPv6() ? "[" + stLogin.m_strDevIP + "]" : stLogin.m_strDevIP) + ":" +
             std::to_string(udwPort) + strXAddr.substr(parts.udwRest);
    return true;
}

// A service address the device announced, at the login's host and port; an
// address that cannot be moved there is not used: the service counts as not
// offered.
std::string serviceAtLogin(const std::string &strXAddr, const std::string &strHost, bool bIPv6, uint32_t udwPort)
{
    if (strXAddr.empty()) {
        return strXAddr;
    }
    std::string strUrl = urlAtLogin(strXAddr, strHost, bIPv6, udwPort);
    if (strUrl.empty()) {
        KLOG_ERR("Service address refused, url : %s", strXAddr.c_str());
    }
    return strUrl;
}

}  // namespace

void COnvifManager::setLoginInfo(const DevLoginInfo &stLoginInfo)
{
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_stLoginInfo = stLoginInfo;
    }
#define KV_ONVIF_SET_LOGIN(name, cls, member) member.setLoginInfo(stLoginInfo);
    KV_ONVIF_SERVICES(KV_ONVIF_SET_LOGIN)
#undef KV_ONVIF_SET_LOGIN
}

DevLoginInfo COnvifManager::getLoginInfo()
{
    RWLockReadGuard guard(m_lockLoginInfo);
    return m_stLoginInfo;
}

void COnvifManager::setTimeOffsetRef(RWLock *pOffsetLock, int64_t *pTimeOffset)
{
#define KV_ONVIF_SET_OFFSET(name, cls, member) member.setTimeOffsetRef(pOffsetLock, pTimeOffset);
    KV_ONVIF_SERVICES(KV_ONVIF_SET_OFFSET)
#undef KV_ONVIF_SET_OFFSET
}

uint32_t COnvifManager::probeDeviceUrl(const DevLoginInfo &stLoginInfo)
{
    setLoginInfo(stLoginInfo);
    std::string strUrl;
    if (stLoginInfo.m_udwPort != 0) {
        char szUrl[kDeviceUrlSize] = {};
        snprintf(szUrl, sizeof(szUrl),
                 stLoginInfo.isIPv6() ? "http://[%s]:%lu/onvif/device_service" : "http://%s:%lu/onvif/device_service",
                 stLoginInfo.m_strDevIP.c_str(), static_cast<unsigned long>(stLoginInfo.m_udwPort));
        strUrl = szUrl;
    } else {
        uint32_t udwRet = m_oDiscovery.probe(stLoginInfo, stLoginInfo.m_udwAddrKind);
        if (udwRet == 0) {
            udwRet = chooseDeviceService(stLoginInfo, strUrl);
        }
        if (udwRet != 0) {
            KLOG_ERR("Get devevie Url fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet),
                     stLoginInfo.m_strDevIP.c_str());
            return udwRet;
        }
    }
    {
        RWLockWriteGuard guard(m_lockLoginInfo);
        m_strDeviceUrl = strUrl;
    }
    setDeviceUrl();
    return 0;
}

// Of the addresses the answer announced (blank-separated), the first that is
// a device service on the probed host: the signed requests of the login go
// there and nowhere else. Its port becomes the record's, so that every
// service is reached there as with a login port. 0, or kErrProbeNoDevice.
uint32_t COnvifManager::chooseDeviceService(const DevLoginInfo &stLoginInfo, std::string &strUrl)
{
    const std::string strXAddrs = m_oDiscovery.getDeviceUrl();
    const char *const pszBlanks = " \t\r\n";
    for (size_t udwPos = strXAddrs.find_first_not_of(pszBlanks); udwPos != std::string::npos;) {
        const size_t udwEnd = strXAddrs.find_first_of(pszBlanks, udwPos);
        const std::string strXAddr =
            strXAddrs.substr(udwPos, udwEnd == std::string::npos ? std::string::npos : udwEnd - udwPos);
        uint32_t udwPort = 0;
        if (deviceServiceOnHost(strXAddr, stLoginInfo, strUrl, udwPort)) {
            DevLoginInfo stRecord = stLoginInfo;
            stRecord.m_udwPort = udwPort;
            setLoginInfo(stRecord);
            return 0;
        }
        udwPos = udwEnd == std::string::npos ? udwEnd : strXAddrs.find_first_not_of(pszBlanks, udwEnd);
    }
    KLOG_ERR("No http device service on the probed host, IP : %s, XAddrs : %s", stLoginInfo.m_strDevIP.c_str(),
             strXAddrs.c_str());
    return kErrProbeNoDevice;
}

void COnvifManager::setDeviceUrl()
{
    const std::string strUrl = getDeviceUrl();
#define KV_ONVIF_SET_URL(name, cls, member) member.setUrl(strUrl);
    KV_ONVIF_SERVICES(KV_ONVIF_SET_URL)
#undef KV_ONVIF_SET_URL
}

std::string COnvifManager::atLogin(const std::string &strUrl)
{
    const DevLoginInfo stLogin = getLoginInfo();
    return urlAtLogin(strUrl, stLogin.m_strDevIP, stLogin.isIPv6(), stLogin.m_udwPort);
}

std::string COnvifManager::getDeviceUrl()
{
    RWLockReadGuard guard(m_lockLoginInfo);
    return m_strDeviceUrl;
}

uint32_t COnvifManager::login(const DevLoginInfo &stLoginInfo, int32_t dwTypeRecognised, uint32_t udwDevType)
{
    uint32_t udwRet = hasDefaultServiceUrls(dwTypeRecognised, udwDevType) ? m_oDevice.buildDefaultServiceUrls()
                                                                           : m_oDevice.getCapabilities();
    if (udwRet != 0) {
        KLOG_ERR("Get Capabilities fail, retcode : %d, IP : %s", static_cast<int32_t>(udwRet),
                 stLoginInfo.m_strDevIP.c_str());
        return udwRet;
    }
    // Every service is reached at the address and port of the login, whatever
    // the device announced (it may sit behind a NAT, or name another host).
    const DevLoginInfo stLogin = getLoginInfo();
    const struct {
        COnvifBase *pService;
        const std::string &strXAddr;
    } services[] = {
        {&m_oMedia, m_oDevice.mediaUrl()},         {&m_oEvents, m_oDevice.eventsUrl()},
        {&m_oImaging, m_oDevice.imagingUrl()},     {&m_oPTZ, m_oDevice.ptzUrl()},
        {&m_oSearch, m_oDevice.searchUrl()},       {&m_oReplay, m_oDevice.replayUrl()},
        {&m_oPlus, m_oDevice.plusUrl()},           {&m_oDisplay, m_oDevice.displayUrl()},
        {&m_oReceiver, m_oDevice.receiverUrl()},   {&m_oAnalysis, m_oDevice.analyticsUrl()},
        {&m_oDeviceIO, m_oDevice.deviceIOUrl()},
    };
    for (const auto &service : services) {
        service.pService->setServiceUrl(
            serviceAtLogin(service.strXAddr, stLogin.m_strDevIP, stLogin.isIPv6(), stLogin.m_udwPort));
    }
    m_oEvents.setLocalAddr(m_oDevice.localAddr());
    return 0;
}

uint32_t COnvifManager::updateMedia2Url(const std::string &strHost, uint32_t udwAddrKind, uint32_t udwPort)
{
    std::string strMedia2Url;
    (void)m_oDevice.getMedia2Service(strMedia2Url);
    m_oMedia.setMedia2Url(serviceAtLogin(m_oDevice.media2Url(), strHost, udwAddrKind == kDevAddrKindIPv6, udwPort));
    return 0;
}

}  // namespace ns_Velkit
