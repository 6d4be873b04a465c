#include "src/onvif/device_Onvif.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <cstdio>

#include "base/md5.h"
#include "base/velkit_func.h"
#include "onvif/soapH.h"
#include "src/core/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/soap_func.h"
#include "src/ovra/ovra_manager.h"

namespace ns_Velkit {

namespace {

constexpr const char *kMedia2Namespace = "http://www.onvif.org/ver20/media/wsdl";
constexpr size_t kDefaultUrlSize = 128;
constexpr size_t kDeviceTimeTextSize = 32;
constexpr int kHttpUnauthorized = 401;

// Watches the HTTP headers of a reply as gSOAP reads them: the local address
// of the connection (the socket is open while headers arrive) and the
// Digest challenge of a 401.
class CSoapTransportWatch {
public:
    explicit CSoapTransportWatch(struct soap *pSoap) : m_pSoap(pSoap)
    {
        m_pfnParseHeader = pSoap->fparsehdr;
        m_pOldUser = pSoap->user;
        pSoap->user = this;
        pSoap->fparsehdr = &CSoapTransportWatch::parseHeader;
    }
    ~CSoapTransportWatch()
    {
        m_pSoap->fparsehdr = m_pfnParseHeader;
        m_pSoap->user = m_pOldUser;
    }
    CSoapTransportWatch(const CSoapTransportWatch &) = delete;
    CSoapTransportWatch &operator=(const CSoapTransportWatch &) = delete;

    const std::string &localAddr() const { return m_strLocalAddr; }
    // A parameter of the last Digest challenge; false when it had none.
    bool challengeValue(const char *pszName, std::string &strValue) const
    {
        for (const auto &param : m_stChallenge.params) {
            if (strcasecmp(param.first.c_str(), pszName) == 0) {
                strValue = param.second;
                return true;
            }
        }
        return false;
    }

private:
    static int parseHeader(struct soap *pSoap, const char *pszKey, const char *pszValue)
    {
        auto *pWatch = static_cast<CSoapTransportWatch *>(pSoap->user);
        pWatch->m_strLocalAddr = socketLocalAddr(pSoap->socket);
        if (pszKey != nullptr && pszValue != nullptr && strcasecmp(pszKey, "WWW-Authenticate") == 0) {
            for (const AuthChallenge &stChallenge :
                 COvraManager::readAuthChallenges(std::string("WWW-Authenticate:") + pszValue + "\n")) {
                if (strcasecmp(stChallenge.scheme.c_str(), "Digest") == 0) {
                    pWatch->m_stChallenge = stChallenge;
                }
            }
        }
        return pWatch->m_pfnParseHeader != nullptr ? pWatch->m_pfnParseHeader(pSoap, pszKey, pszValue) : SOAP_OK;
    }

    // The socket's local IPv4 address, or its IPv6 address without a zone
    // when it has no IPv4 one.
    static std::string socketLocalAddr(SOAP_SOCKET iSocket)
    {
        struct sockaddr_storage stAddr = {};
        socklen_t len = sizeof(stAddr);
        if (!soap_valid_socket(iSocket) || getsockname(iSocket, reinterpret_cast<sockaddr *>(&stAddr), &len) != 0) {
            return std::string();
        }
        char szText[INET6_ADDRSTRLEN] = {};
        if (stAddr.ss_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&stAddr)->sin_addr, szText, sizeof(szText));
            if (std::string(szText) != "0.0.0.0") {
                return szText;
            }
        } else if (stAddr.ss_family == AF_INET6) {
            const in6_addr &stIn6 = reinterpret_cast<sockaddr_in6 *>(&stAddr)->sin6_addr;
            if (IN6_IS_ADDR_V4MAPPED(&stIn6)) {
                inet_ntop(AF_INET, &stIn6.s6_addr[12], szText, sizeof(szText));
                return szText;
            }
            inet_ntop(AF_INET6, &stIn6, szText, sizeof(szText));
            std::string strText = szText;
            return strText.substr(0, strText.find('%'));
        }
        return std::string();
    }

    struct soap *m_pSoap;
    int (*m_pfnParseHeader)(struct soap *, const char *, const char *) = nullptr;
    void *m_pOldUser = nullptr;
    std::string m_strLocalAddr;
    AuthChallenge m_stChallenge;
};

void storeXAddr(const char *pszXAddr, std::string &strField)
{
    if (pszXAddr != nullptr) {
        strField = pszXAddr;
    }
}

template <typename Capability>
void storeXAddr(const Capability *pCapability, std::string &strField)
{
    if (pCapability != nullptr) {
        storeXAddr(pCapability->XAddr, strField);
    }
}

void copyText(const char *pszText, std::string &strField)
{
    if (pszText != nullptr) {
        strField = pszText;
    }
}

void readIdentity(const _tds__GetDeviceInformationResponse &stResp, OnvifDeviceIdentity &stIdentity)
{
    copyText(stResp.Manufacturer, stIdentity.strManufacturer);
    copyText(stResp.Model, stIdentity.strModel);
    copyText(stResp.FirmwareVersion, stIdentity.strFirmwareVersion);
    copyText(stResp.SerialNumber, stIdentity.strSerialNumber);
    copyText(stResp.HardwareId, stIdentity.strHardwareId);
}

bool fillDateTime(const tt__DateTime *pDateTime, uint32_t &udwYear, uint32_t &udwMonth, uint32_t &udwDay,
                  uint32_t &udwHour, uint32_t &udwMinute, uint32_t &udwSecond)
{
    if (pDateTime == nullptr || pDateTime->Date == nullptr || pDateTime->Time == nullptr) {
        return false;
    }
    udwYear = static_cast<uint32_t>(pDateTime->Date->Year);
    udwMonth = static_cast<uint32_t>(pDateTime->Date->Month);
    udwDay = static_cast<uint32_t>(pDateTime->Date->Day);
    udwHour = static_cast<uint32_t>(pDateTime->Time->Hour);
    udwMinute = static_cast<uint32_t>(pDateTime->Time->Minute);
    udwSecond = static_cast<uint32_t>(pDateTime->Time->Second);
    return true;
}

std::string md5Hex(const std::string &strText)
{
    char szHex[33] = {};
    MD5_HexString(strText.data(), static_cast<uint32_t>(strText.size()), szHex);
    return szHex;
}

}  // namespace

std::string onvifDigestAuthorization(const std::string &strUser, const std::string &strPassword,
                                     const std::string &strRealm, const std::string &strQop,
                                     const std::string &strNonce, const std::string &strUri,
                                     const std::string &strCnonce)
{
    if (strRealm.empty() || strNonce.empty()) {
        return std::string();
    }
    const std::string strHA1 = md5Hex(strUser + ":" + strRealm + ":" + strPassword);
    const std::string strHA2 = md5Hex("POST:" + strUri);
    if (strQop.empty()) {
        const std::string strResponse = md5Hex(strHA1 + ":" + strNonce + ":" + strHA2);
        return "Digest username=\"" + strUser + "\", realm=\"" + strRealm + "\", algorithm=\"MD5\", uri=\"" + strUri +
               "\", nonce=\"" + strNonce + "\", response=\"" + strResponse + "\"";
    }
    char szNc[16] = {};
    snprintf(szNc, sizeof(szNc), "%08X", 1u);
    const std::string strResponse =
        md5Hex(strHA1 + ":" + strNonce + ":" + szNc + ":" + strCnonce + ":" + strQop + ":" + strHA2);
    return "Digest username=\"" + strUser + "\", realm=\"" + strRealm + "\", qop=\"" + strQop +
           "\", algorithm=\"MD5\", uri=\"" + strUri + "\", nonce=\"" + strNonce + "\", nc=" + szNc + ", cnonce=\"" +
           strCnonce + "\", response=\"" + strResponse + "\"";
}

uint32_t CDeviceOnvif::getCapabilities()
{
    _tds__GetCapabilities stReq;
    char szAll[] = "All";
    char *apszCategory[] = {szAll};
    stReq.__sizeCategory = 1;
    stReq.Category = apszCategory;
    _tds__GetCapabilitiesResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get Cap Fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___tds__GetCapabilities(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            const tt__Capabilities *pCap = stResp.Capabilities;
            if (pCap == nullptr) {
                KLOG_ERR("stGetCapabilitiesResponse Capabilities is null, url : %s", deviceUrl().c_str());
                return kOnvifFail;
            }
            if (pCap->Media == nullptr || pCap->Media->XAddr == nullptr) {
                KLOG_ERR("Get media address fail, url : %s", deviceUrl().c_str());
                return kOnvifFail;
            }
            storeXAddr(pCap->Media, m_strMediaUrl);
            storeXAddr(pCap->PTZ, m_strPTZUrl);
            storeXAddr(pCap->Analytics, m_strAnalyticsUrl);
            storeXAddr(pCap->Events, m_strEventsUrl);
            storeXAddr(pCap->Imaging, m_strImagingUrl);
            if (const tt__CapabilitiesExtension *pExt = pCap->Extension) {
                storeXAddr(pExt->Search, m_strSearchUrl);
                storeXAddr(pExt->Replay, m_strReplayUrl);
                storeXAddr(pExt->Display, m_strDisplayUrl);
                storeXAddr(pExt->Receiver, m_strReceiverUrl);
                storeXAddr(pExt->DeviceIO, m_strDeviceIOUrl);
            }
            // The plus service sits beside the media service.
            size_t pos = m_strMediaUrl.find("media");
            if (pos != std::string::npos) {
                m_strPlusUrl = m_strMediaUrl.substr(0, pos) + "plus";
            }
            return 0;
        });
}

uint32_t CDeviceOnvif::buildDefaultServiceUrls()
{
    const DevLoginInfo stLogin = getLoginInfo();
    const struct {
        const char *pszWord;
        std::string *pField;
    } services[] = {
        {"deviceio", &m_strDeviceIOUrl}, {"imaging", &m_strImagingUrl}, {"media", &m_strMediaUrl},
        {"ptz", &m_strPTZUrl},           {"event", &m_strEventsUrl},    {"analytics", &m_strAnalyticsUrl},
        {"search", &m_strSearchUrl},     {"replay", &m_strReplayUrl},   {"plus", &m_strPlusUrl},
        {"receiver", &m_strReceiverUrl},
    };
    for (const auto &service : services) {
        char szUrl[kDefaultUrlSize] = {};
        snprintf(szUrl, sizeof(szUrl), "http://%s:%u/onvif/%s", stLogin.m_strDevIP.c_str(), stLogin.m_udwPort,
                 service.pszWord);
        *service.pField = szUrl;
    }
    return 0;
}

uint32_t CDeviceOnvif::getMedia2Service(std::string &strMedia2Url)
{
    _tds__GetServices stReq;
    stReq.IncludeCapability = false;
    _tds__GetServicesResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get Cap Fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___tds__GetServices(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            if (stResp.__sizeService <= 0 || stResp.Service == nullptr) {
                KLOG_ERR("Surpported Service is Null, url : %s", deviceUrl().c_str());
                return kOnvifFail;
            }
            for (int i = 0; i < stResp.__sizeService; ++i) {
                const tds__Service &stService = stResp.Service[i];
                if (stService.Namespace != nullptr && stService.XAddr != nullptr &&
                    std::string(stService.Namespace) == kMedia2Namespace) {
                    m_strMedia2Url = stService.XAddr;
                }
            }
            strMedia2Url = m_strMedia2Url;
            return 0;
        });
}

uint32_t CDeviceOnvif::getScopes(std::vector<std::string> &vecScopes)
{
    _tds__GetScopes stReq;
    _tds__GetScopesResponse stResp;
    std::string strLocalAddr;
    uint32_t udwRet = ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get scopes fail, errcode : %d, retcode : %d, url : %s.",
        [&](struct soap *pSoap, const char *pszUrl) {
            CSoapTransportWatch watch(pSoap);
            int iRet = soap_call___tds__GetScopes(pSoap, pszUrl, nullptr, &stReq, stResp);
            strLocalAddr = watch.localAddr();
            return iRet;
        },
        [&](struct soap *) -> uint32_t {
            m_strLocalAddr = strLocalAddr;
            for (int i = 0; i < stResp.__sizeScopes && stResp.Scopes != nullptr; ++i) {
                if (stResp.Scopes[i].ScopeItem != nullptr) {
                    vecScopes.emplace_back(stResp.Scopes[i].ScopeItem);
                }
            }
            return 0;
        });
    return udwRet;
}

uint32_t CDeviceOnvif::getDeviceInfo(OnvifDeviceIdentity &stIdentity)
{
    const bool bEnableMOI = s_pSingleObj != nullptr && s_pSingleObj->m_bEnableMOI.load() != 0;
    if (bEnableMOI) {
        return getDeviceInfoWithDigest(stIdentity);
    }
    _tds__GetDeviceInformation stReq;
    _tds__GetDeviceInformationResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get device Info fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___tds__GetDeviceInformation(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            readIdentity(stResp, stIdentity);
            return 0;
        });
}

uint32_t CDeviceOnvif::getDeviceInfoWithDigest(OnvifDeviceIdentity &stIdentity)
{
    static const char kFailFormat[] = "Get device Info fail, errcode : %d, retcode : %d, url : %s";
    const std::string &strUrl = deviceUrl();
    if (strUrl.empty()) {
        KLOG_ERR("No Support.");
        return kOnvifFail;
    }
    struct soap *pSoap = newSoapContext(onvifDeviceNamespaces(), ONVIF_HERE);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr) {
        return kOnvifFail;
    }
    const DevLoginInfo stLogin = getLoginInfo();
    _tds__GetDeviceInformation stReq;
    _tds__GetDeviceInformationResponse stResp;
    CSoapTransportWatch watch(pSoap);
    int iRet = soap_call___tds__GetDeviceInformation(pSoap, strUrl.c_str(), nullptr, &stReq, stResp);
    if (iRet != SOAP_OK && pSoap->error == kHttpUnauthorized) {
        std::string strRealm;
        std::string strQop;
        std::string strNonce;
        watch.challengeValue("realm", strRealm);
        watch.challengeValue("qop", strQop);
        watch.challengeValue("nonce", strNonce);
        size_t pos = strUrl.find("/onvif");
        std::string strUri = pos == std::string::npos ? std::string() : strUrl.substr(pos);
        char szCnonce[kOnvifNonceLength + 1] = {};
        CCommonFunc::CalcNonce(sizeof(szCnonce), szCnonce);
        std::string strAuthorization = onvifDigestAuthorization(stLogin.m_strUserName, stLogin.m_strPassword, strRealm,
                                                                strQop, strNonce, strUri, szCnonce);
        std::string strHeader = strAuthorization.empty() ? std::string() : "Authorization: " + strAuthorization;
        pSoap->http_extra_header = strHeader.empty() ? nullptr : strHeader.c_str();
        iRet = soap_call___tds__GetDeviceInformation(pSoap, strUrl.c_str(), nullptr, &stReq, stResp);
        pSoap->http_extra_header = nullptr;
    }
    if (iRet != SOAP_OK) {
        uint32_t udwCode = CSoapFunc::getFaultCode(pSoap);
        logFailure(ONVIF_HERE, kFailFormat, pSoap->error, udwCode, strUrl);
        return udwCode;
    }
    readIdentity(stResp, stIdentity);
    return 0;
}

uint32_t CDeviceOnvif::getSystemTime(OnvifDeviceTime &stTime)
{
    return readSystemDateAndTime(ONVIF_HERE, [&](const tt__SystemDateTime &stReply) -> uint32_t {
        stTime.udwDateTimeType = stReply.DateTimeType != nullptr && std::string(stReply.DateTimeType) == "NTP" ? 1 : 0;
        stTime.udwDaylightSavings = stReply.DaylightSavings ? 1 : 0;
        if (stReply.TimeZone != nullptr && stReply.TimeZone->TZ != nullptr) {
            stTime.strTimeZone = stReply.TimeZone->TZ;
        }
        if (fillDateTime(stReply.UTCDateTime, stTime.udwUTCYear, stTime.udwUTCMonth, stTime.udwUTCDay,
                         stTime.udwUTCHour, stTime.udwUTCMinute, stTime.udwUTCSecond)) {
            char szText[kDeviceTimeTextSize] = {};
            snprintf(szText, sizeof(szText), "%d-%d-%dT%d:%d:%dZ", static_cast<int>(stTime.udwUTCYear),
                     static_cast<int>(stTime.udwUTCMonth), static_cast<int>(stTime.udwUTCDay),
                     static_cast<int>(stTime.udwUTCHour), static_cast<int>(stTime.udwUTCMinute),
                     static_cast<int>(stTime.udwUTCSecond));
            m_strDeviceTimeText = szText;
        }
        fillDateTime(stReply.LocalDateTime, stTime.udwLocalYear, stTime.udwLocalMonth, stTime.udwLocalDay,
                     stTime.udwLocalHour, stTime.udwLocalMinute, stTime.udwLocalSecond);
        return 0;
    });
}

uint32_t CDeviceOnvif::getNetworkProtocols(std::vector<OnvifNetworkProtocol> &vecProtocols)
{
    _tds__GetNetworkProtocols stReq;
    _tds__GetNetworkProtocolsResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Failed to get NetworkProtocols, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            return soap_call___tds__GetNetworkProtocols(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [&](struct soap *) -> uint32_t {
            for (int i = 0; i < stResp.__sizeNetworkProtocols && stResp.NetworkProtocols != nullptr; ++i) {
                const tt__NetworkProtocol &stItem = stResp.NetworkProtocols[i];
                OnvifNetworkProtocol stEntry;
                stEntry.udwProtocol = static_cast<uint32_t>(stItem.Name);
                stEntry.udwEnabled = stItem.Enabled ? 1 : 0;
                if (stItem.__sizePort > 0 && stItem.Port != nullptr) {
                    stEntry.udwPort = static_cast<uint32_t>(stItem.Port[0]);
                } else {
                    KLOG_WAR("NetworkProtocols port is null, url : %s", deviceUrl().c_str());
                }
                vecProtocols.push_back(stEntry);
            }
            return 0;
        });
}

// Built with the device's maintenance operations.
uint32_t CDeviceOnvif::reboot(std::string &strMessage)
{
    (void)strMessage;
    return kErrNotSupported;
}

uint32_t CDeviceOnvif::setSystemFactoryDefault(uint32_t udwMode)
{
    (void)udwMode;
    return kErrNotSupported;
}

uint32_t CDeviceOnvif::modifyDeviceName(const char *pszDeviceName)
{
    (void)pszDeviceName;
    return kErrNotSupported;
}

}  // namespace ns_Velkit
