/*
 * Sends the device-service requests of one ONVIF session and copies the replies into plain
 * structs, strings and vectors. A typical method builds a gSOAP request out of locals, hands it to
 * soapQuery or ONVIF_REQUEST with the device URL, and reads the reply in a callback, returning 0
 * or an error code. getCapabilities and buildDefaultServiceUrls fill the same service URL fields,
 * from the device's answer or from the login address. Changes to network settings and to the
 * device name read the current state first, because the request replaces more than the caller
 * names. Backup and restore stream files through gSOAP's MIME hooks and give up once
 * m_fileTransfers is cancelled.
 */
#include "src/onvif/device_Onvif.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/http_digest.h"
#include "base/velkit_func.h"
#include "common/base/protocol_text.h"
#include "onvif/soapH.h"
#include "common/base/korval_errors.h"
#include "common/bp/http.h"
#include "common/bp/part_file.h"
#include "common/bp/upload_file.h"
#include "src/core/sigleObject.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/soap_func.h"

namespace ns_Velkit {

namespace {

// getMedia2Service compares this with a service's namespace character for character, so another
// version of the media service does not match.
constexpr const char *kMedia2Namespace = "http://www.onvif.org/ver20/media/wsdl";
constexpr size_t kDefaultUrlSize = 128;
// The widest ordinary time, such as "2024-12-31T23:59:59Z", takes 20 characters and a terminator.
constexpr size_t kDeviceTimeTextSize = 32;
// gSOAP reports an HTTP error status through soap->error, which is where this value is looked for.
constexpr int kHttpUnauthorized = 401;
// Devices announce a few tens of scopes of a few tens of bytes each; a reply
// past these bounds is no list of scopes.
constexpr size_t kMaxScopes = 1024;
// 1,048,576 bytes, counted over the scope texts of one reply without their terminators.
constexpr size_t kMaxScopeBytes = size_t{1} << 20;

// Watches the HTTP headers of a reply as gSOAP reads them: the local address
// of the connection (the socket is open while headers arrive) and the
// Digest challenge of a 401.
class CSoapTransportWatch {
public:
    // Takes over two slots of the context, the header hook and the user pointer, and keeps what
    // they held. The context must outlive the watch, since the destructor writes to it again.
    explicit CSoapTransportWatch(struct soap *pSoap) : m_pSoap(pSoap)
    {
        m_pfnParseHeader = pSoap->fparsehdr;
        m_pOldUser = pSoap->user;
        pSoap->user = this;
        pSoap->fparsehdr = &CSoapTransportWatch::parseHeader;
    }
    // Puts both slots back, so a later call on the same context no longer reaches this object. It
    // has to run before the context is freed.
    ~CSoapTransportWatch()
    {
        m_pSoap->fparsehdr = m_pfnParseHeader;
        m_pSoap->user = m_pOldUser;
    }
    // The context holds this object's address in its user pointer, and a second copy would restore
    // the slots a second time. Deleting the copies also rules out moves.
    CSoapTransportWatch(const CSoapTransportWatch &) = delete;
    CSoapTransportWatch &operator=(const CSoapTransportWatch &) = delete;

    // Empty until a reply header has arrived on a socket with a usable address. It is a reference
    // into the watch, so a caller that needs the address for longer copies it.
    const std::string &localAddr() const { return m_strLocalAddr; }
    // A parameter of the Digest challenge to answer; false when there is no
    // such challenge or it has no such parameter.
    bool challengeValue(const char *pszName, std::string &strValue) const
    {
        // Challenges pile up over all calls made while the watch is in place, and the choice is
        // made among them at the time of asking.
        const AuthChallenge *pChallenge = pickDigestChallenge(m_vecChallenges, false);
        return pChallenge != nullptr && pChallenge->param(pszName, strValue);
    }

private:
    // gSOAP takes a plain function pointer and calls it for each header, so this is static and
    // finds its object through the user pointer. Nothing else may change that pointer while the
    // watch lives.
    static int parseHeader(struct soap *pSoap, const char *pszKey, const char *pszValue)
    {
        auto *pWatch = static_cast<CSoapTransportWatch *>(pSoap->user);
        // Read here because the connection may already be closed when the call returns. Each
        // header overwrites the value, so the address of the latest reply's connection remains.
        pWatch->m_strLocalAddr = socketLocalAddr(pSoap->socket);
        // Header names are compared without regard to case, as HTTP demands. The name is put back
        // in front of the value to give the reader a whole header line, and one line may yield
        // several challenges.
        if (pszKey != nullptr && pszValue != nullptr && asciiEqualNoCase(pszKey, "WWW-Authenticate")) {
            for (AuthChallenge &stChallenge : readAuthChallenges(std::string("WWW-Authenticate:") + pszValue)) {
                pWatch->m_vecChallenges.push_back(std::move(stChallenge));
            }
        }
        // The hook taken over does gSOAP's own header work, such as the content length and type,
        // so every header is passed on to it. Without this the reply body could not be read
        // properly.
        return pWatch->m_pfnParseHeader != nullptr ? pWatch->m_pfnParseHeader(pSoap, pszKey, pszValue) : SOAP_OK;
    }

    // The socket's local IPv4 address, or its IPv6 address without a zone
    // when it has no IPv4 one.
    static std::string socketLocalAddr(SOAP_SOCKET iSocket)
    {
        // sockaddr_storage has room for either address family, so the family can be looked at
        // after the call.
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
            // A dual-stack socket shows an IPv4 peer connection as ::ffff:a.b.c.d. The last four
            // of the sixteen bytes, from index 12, are the IPv4 address, and they are printed in
            // dotted form.
            if (IN6_IS_ADDR_V4MAPPED(&stIn6)) {
                inet_ntop(AF_INET, &stIn6.s6_addr[12], szText, sizeof(szText));
                return szText;
            }
            inet_ntop(AF_INET6, &stIn6, szText, sizeof(szText));
            std::string strText = szText;
            // A text like "fe80::1%eth0" becomes "fe80::1". Without a "%" find gives npos, and
            // substr then keeps the whole text.
            return strText.substr(0, strText.find('%'));
        }
        return std::string();
    }

    // Borrowed from the caller, not freed here.
    struct soap *m_pSoap;
    // The hook found on the context: parseHeader forwards to it, and the destructor puts it back.
    int (*m_pfnParseHeader)(struct soap *, const char *, const char *) = nullptr;
    void *m_pOldUser = nullptr;
    std::string m_strLocalAddr;
    std::vector<AuthChallenge> m_vecChallenges;  // of every WWW-Authenticate header, in order
};

// An absent address leaves the field alone, so a URL stored earlier, for instance by
// buildDefaultServiceUrls, stays in use.
void storeXAddr(const char *pszXAddr, std::string &strField)
{
    if (pszXAddr != nullptr) {
        strField = pszXAddr;
    }
}

// Each service's capability is a generated type of its own, with XAddr as the common member. The
// inner call passes a char pointer, for which both overloads fit equally well, and the language
// then prefers the non-template one, so there is no recursion.
template <typename Capability>
void storeXAddr(const Capability *pCapability, std::string &strField)
{
    if (pCapability != nullptr) {
        storeXAddr(pCapability->XAddr, strField);
    }
}

// Elements the device left out arrive as null. The field then keeps its value, so a caller that
// reuses a struct sees the old text there.
void copyText(const char *pszText, std::string &strField)
{
    if (pszText != nullptr) {
        strField = pszText;
    }
}

// Used by the plain and the Digest path of getDeviceInfo, so both fill the identity alike. The
// texts are copied because the reply's strings belong to the soap context.
void readIdentity(const _tds__GetDeviceInformationResponse &stResp, OnvifDeviceIdentity &stIdentity)
{
    copyText(stResp.Manufacturer, stIdentity.strManufacturer);
    copyText(stResp.Model, stIdentity.strModel);
    copyText(stResp.FirmwareVersion, stIdentity.strFirmwareVersion);
    copyText(stResp.SerialNumber, stIdentity.strSerialNumber);
    copyText(stResp.HardwareId, stIdentity.strHardwareId);
}

// Works all or nothing: if the date or the time is absent it returns false and leaves the six
// outputs untouched. The numbers are taken as the device sent them, with no range check.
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

// The device service's form: qop quoted and before the algorithm, which is
// always named, the response last.
const DigestParamForm kOnvifDigestForm[] = {
    {DigestParam::Username, true}, {DigestParam::Realm, true}, {DigestParam::Qop, true},
    {DigestParam::Algorithm, true}, {DigestParam::Uri, true},  {DigestParam::Nonce, true},
    {DigestParam::Nc, false},      {DigestParam::Cnonce, true}, {DigestParam::Response, true},
};

}  // namespace

// Builds the value of an Authorization header, without the header's name. An empty result means
// that there is no answer to send, either for want of a realm or nonce or because
// digestAuthorization gave none. The client nonce is a parameter, so the same inputs can be given
// again.
std::string onvifDigestAuthorization(const std::string &strUser, const std::string &strPassword,
                                     const std::string &strRealm, const std::string &strQop,
                                     const std::string &strNonce, const std::string &strUri,
                                     const std::string &strCnonce)
{
    if (strRealm.empty() || strNonce.empty()) {
        return std::string();
    }
    DigestAnswer stAnswer;
    // The algorithm is fixed, not taken from the challenge, and the form below writes it out.
    stAnswer.strAlgorithm = "MD5";
    stAnswer.strUser = strUser;
    stAnswer.strRealm = strRealm;
    stAnswer.strNonce = strNonce;
    stAnswer.strUri = strUri;
    stAnswer.strQop = strQop;
    stAnswer.strCnonce = strCnonce;
    // The HTTP method is part of what a Digest answer hashes. SOAP calls go out as POST, so any
    // other word here would give an answer that the device rejects.
    return digestAuthorization(stAnswer, "POST", strPassword, kOnvifDigestForm);
}

// Only the media address is required; every other service may be absent and then keeps the URL it
// had. The required parts are checked before anything is stored, so a reply that fails here
// changes no field.
uint32_t CDeviceOnvif::getCapabilities()
{
    _tds__GetCapabilities stReq;
    // The generated request has non-const char pointers, which a string literal cannot fill, hence
    // a local array. It must live until the call has returned, as must the pointer array below.
    char szAll[] = "All";
    char *apszCategory[] = {szAll};
    stReq.__sizeCategory = 1;
    stReq.Category = apszCategory;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetCapabilities, stReq,
                     "Get Cap Fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetCapabilitiesResponse &stResp) -> uint32_t {
            const tt__Capabilities *pCap = stResp.Capabilities;
            if (pCap == nullptr) {
                KLOG_ERR("stGetCapabilitiesResponse Capabilities is null, url : %s", deviceUrl().c_str());
                return kErrUnspecified;
            }
            // Without a media address the reply is treated as a failure, even if it names other
            // services.
            if (pCap->Media == nullptr || pCap->Media->XAddr == nullptr) {
                KLOG_ERR("Get media address fail, url : %s", deviceUrl().c_str());
                return kErrUnspecified;
            }
            storeXAddr(pCap->Media, m_strMediaUrl);
            storeXAddr(pCap->PTZ, m_strPTZUrl);
            storeXAddr(pCap->Analytics, m_strAnalyticsUrl);
            storeXAddr(pCap->Events, m_strEventsUrl);
            storeXAddr(pCap->Imaging, m_strImagingUrl);
            // These five services are announced one level deeper, in the optional extension, so a
            // device without it leaves all five URLs as they were.
            if (const tt__CapabilitiesExtension *pExt = pCap->Extension) {
                storeXAddr(pExt->Search, m_strSearchUrl);
                storeXAddr(pExt->Replay, m_strReplayUrl);
                storeXAddr(pExt->Display, m_strDisplayUrl);
                storeXAddr(pExt->Receiver, m_strReceiverUrl);
                storeXAddr(pExt->DeviceIO, m_strDeviceIOUrl);
            }
            // The plus service sits beside the media service.
            size_t pos = m_strMediaUrl.find("media");
            // The text from the first "media" onwards is replaced: a path of /onvif/media_service
            // becomes /onvif/plus. If the word does not occur, the plus URL keeps its value.
            if (pos != std::string::npos) {
                m_strPlusUrl = m_strMediaUrl.substr(0, pos) + "plus";
            }
            return 0;
        });
}

// Overwrites ten service URLs with conventional paths on the login address and port. It does not
// touch the media2 and display URLs. Called after getCapabilities, it would replace the addresses
// the device announced.
uint32_t CDeviceOnvif::buildDefaultServiceUrls()
{
    const DevLoginInfo stLogin = getLoginInfo();
    // Pairs the last path word with the field it belongs to, so a further service needs one more
    // row.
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
        // With port 80 the word "ptz" gives a URL that ends in ":80/onvif/ptz". snprintf keeps the
        // text, with its terminator, within the buffer.
        snprintf(szUrl, sizeof(szUrl), "http://%s:%u/onvif/%s", stLogin.m_strDevIP.c_str(), stLogin.m_udwPort,
                 service.pszWord);
        *service.pField = szUrl;
    }
    return 0;
}

// A device without this service is no error: the result is 0 and the caller gets whatever
// m_strMedia2Url held, possibly an empty string. Callers therefore have to look at the string as
// well as the code.
uint32_t CDeviceOnvif::getMedia2Service(std::string &strMedia2Url)
{
    _tds__GetServices stReq;
    // Leaves the capability details out of the reply, since only namespace and address are used.
    stReq.IncludeCapability = false;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetServices, stReq,
                     "Get Cap Fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetServicesResponse &stResp) -> uint32_t {
            if (stResp.__sizeService <= 0 || stResp.Service == nullptr) {
                KLOG_ERR("Surpported Service is Null, url : %s", deviceUrl().c_str());
                return kErrUnspecified;
            }
            for (int i = 0; i < stResp.__sizeService; ++i) {
                const tds__Service &stService = stResp.Service[i];
                // An entry lacking either text is passed over, as the string comparison needs
                // both. If several entries match, the last one stays.
                if (stService.Namespace != nullptr && stService.XAddr != nullptr &&
                    std::string(stService.Namespace) == kMedia2Namespace) {
                    m_strMedia2Url = stService.XAddr;
                }
            }
            strMedia2Url = m_strMedia2Url;
            return 0;
        });
}

// Appends the device's scopes to the vector and, as a side effect, records the local address the
// device was reached from. A reply past the bounds gives kErrBadReply and leaves the vector as the
// caller passed it.
uint32_t CDeviceOnvif::getScopes(std::vector<std::string> &vecScopes)
{
    _tds__GetScopes stReq;
    _tds__GetScopesResponse stResp;
    std::string strLocalAddr;
    // Spelled out rather than done through soapQuery because the header watch has to surround the
    // call itself.
    uint32_t udwRet = ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get scopes fail, errcode : %d, retcode : %d, url : %s.",
        [&](struct soap *pSoap, const char *pszUrl) {
            // Made inside the sending lambda, so each attempt has its own watch and the context's
            // slots are restored before the reply is handled.
            CSoapTransportWatch watch(pSoap);
            int iRet = soap_call___tds__GetScopes(pSoap, pszUrl, nullptr, &stReq, stResp);
            // The watch ends with this lambda, so the address is copied out to the enclosing
            // function now.
            strLocalAddr = watch.localAddr();
            return iRet;
        },
        [&](struct soap *) -> uint32_t {
            m_strLocalAddr = strLocalAddr;
            // The bounds concern this reply alone, so what the caller already had in the vector is
            // left out of the count.
            const size_t udwBefore = vecScopes.size();
            size_t udwBytes = 0;
            for (int i = 0; i < stResp.__sizeScopes && stResp.Scopes != nullptr; ++i) {
                const char *pszItem = stResp.Scopes[i].ScopeItem;
                if (pszItem == nullptr) {
                    continue;
                }
                // The bytes are added before the test, so a scope that would cross the limit is
                // refused, not stored. A reply of exactly 1024 scopes passes; on a 1025th the
                // difference is already 1024 and the test holds.
                udwBytes += std::strlen(pszItem);
                if (vecScopes.size() - udwBefore >= kMaxScopes || udwBytes > kMaxScopeBytes) {
                    KLOG_ERR("Get scopes fail, more than %u scopes or %u bytes, url : %s.",
                             static_cast<unsigned>(kMaxScopes), static_cast<unsigned>(kMaxScopeBytes),
                             deviceUrl().c_str());
                    // Cuts off what this reply added; entries that were there before stay.
                    vecScopes.resize(udwBefore);
                    return kErrBadReply;
                }
                vecScopes.emplace_back(pszItem);
            }
            return 0;
        });
    return udwRet;
}

// Picks one of two ways to the same data by a process-wide switch. Without the shared object the
// switch counts as off and the usual request is used.
uint32_t CDeviceOnvif::getDeviceInfo(OnvifDeviceIdentity &stIdentity)
{
    const bool bEnableMOI = s_pSingleObj != nullptr && s_pSingleObj->m_bEnableMOI.load() != 0;
    if (bEnableMOI) {
        return getDeviceInfoWithDigest(stIdentity);
    }
    _tds__GetDeviceInformation stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetDeviceInformation, stReq,
                     "Get device Info fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetDeviceInformationResponse &stResp) -> uint32_t {
            readIdentity(stResp, stIdentity);
            return 0;
        });
}

// Asks once without an Authorization header and, on a 401, at most once more on the same context.
// It manages the context itself because it needs the headers of the refusal between the two calls.
uint32_t CDeviceOnvif::getDeviceInfoWithDigest(OnvifDeviceIdentity &stIdentity)
{
    static const char kFailFormat[] = "Get device Info fail, errcode : %d, retcode : %d, url : %s";
    const std::string &strUrl = deviceUrl();
    // This path does not go through soapQuery, so the check for an empty device URL is made here.
    if (strUrl.empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifDeviceNamespaces(), ONVIF_HERE);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    const DevLoginInfo stLogin = getLoginInfo();
    _tds__GetDeviceInformation stReq;
    _tds__GetDeviceInformationResponse stResp;
    // Declared after the guard and thus destroyed before it, so the hooks are put back while the
    // context still exists.
    CSoapTransportWatch watch(pSoap);
    int iRet = soap_call___tds__GetDeviceInformation(pSoap, strUrl.c_str(), nullptr, &stReq, stResp);
    // Another error, such as a failed connection, skips the second attempt and goes straight to
    // the failure report.
    if (iRet != SOAP_OK && pSoap->error == kHttpUnauthorized) {
        std::string strRealm;
        std::string strQop;
        std::string strNonce;
        // The results are not tested here, since an absent realm or nonce shows below as an empty
        // string. qop may rightly be absent.
        watch.challengeValue("realm", strRealm);
        watch.challengeValue("qop", strQop);
        watch.challengeValue("nonce", strNonce);
        // Digest wants the request's path, not the full URL, so the scheme, host and port are cut
        // off: a URL ending in /onvif/device_service gives exactly that path. Without "/onvif" the
        // text is empty.
        size_t pos = strUrl.find("/onvif");
        std::string strUri = pos == std::string::npos ? std::string() : strUrl.substr(pos);
        std::string strAuthorization = onvifDigestAuthorization(stLogin.m_strUserName, stLogin.m_strPassword, strRealm,
                                                                strQop, strNonce, strUri, digestClientNonce());
        // A challenge with realm and nonce whose answer cannot be written (a
        // value no header line carries as given) is not answered: the
        // refusal stands, and nothing more is sent.
        if (!strAuthorization.empty() || strRealm.empty() || strNonce.empty()) {
            // Two cases arrive here. With an answer, the request goes out again carrying it; with
            // no realm or no nonce, it is repeated without a header.
            std::string strHeader = strAuthorization.empty() ? std::string() : "Authorization: " + strAuthorization;
            // gSOAP keeps just this pointer, so strHeader has to live until the call returns.
            pSoap->http_extra_header = strHeader.empty() ? nullptr : strHeader.c_str();
            iRet = soap_call___tds__GetDeviceInformation(pSoap, strUrl.c_str(), nullptr, &stReq, stResp);
            // The context outlives strHeader, so the pointer is cleared before the string goes
            // away.
            pSoap->http_extra_header = nullptr;
        }
    }
    if (iRet != SOAP_OK) {
        // Judges the last call made: the second if there was one, otherwise the first. The code is
        // taken from the context, which has to be alive for it.
        uint32_t udwCode = CSoapFunc::getFaultCode(pSoap);
        logFailure(ONVIF_HERE, kFailFormat, pSoap->error, udwCode, strUrl);
        return udwCode;
    }
    readIdentity(stResp, stIdentity);
    return 0;
}

// Fills the time struct from the device's clock and keeps the UTC time as text in
// m_strDeviceTimeText. Dates and the zone are optional in the reply, and what is absent leaves its
// fields unchanged.
uint32_t CDeviceOnvif::getSystemTime(OnvifDeviceTime &stTime)
{
    return readSystemDateAndTime(ONVIF_HERE, [&](const tt__SystemDateTime &stReply) -> uint32_t {
        // 1 stands for "NTP", 0 for any other text or none. setSystemTime reads the field by the
        // same rule.
        stTime.udwDateTimeType = stReply.DateTimeType != nullptr && std::string(stReply.DateTimeType) == "NTP" ? 1 : 0;
        stTime.udwDaylightSavings = stReply.DaylightSavings ? 1 : 0;
        if (stReply.TimeZone != nullptr && stReply.TimeZone->TZ != nullptr) {
            stTime.strTimeZone = stReply.TimeZone->TZ;
        }
        // The text changes only with a complete UTC date and time, so a partial reply keeps the
        // previous one. The numbers are not padded: 5 March 2024, 07:08:09 gives
        // "2024-3-5T7:8:9Z".
        if (fillDateTime(stReply.UTCDateTime, stTime.udwUTCYear, stTime.udwUTCMonth, stTime.udwUTCDay,
                         stTime.udwUTCHour, stTime.udwUTCMinute, stTime.udwUTCSecond)) {
            char szText[kDeviceTimeTextSize] = {};
            snprintf(szText, sizeof(szText), "%d-%d-%dT%d:%d:%dZ", static_cast<int>(stTime.udwUTCYear),
                     static_cast<int>(stTime.udwUTCMonth), static_cast<int>(stTime.udwUTCDay),
                     static_cast<int>(stTime.udwUTCHour), static_cast<int>(stTime.udwUTCMinute),
                     static_cast<int>(stTime.udwUTCSecond));
            m_strDeviceTimeText = szText;
        }
        // The result is ignored on purpose, as a device need not send its local time.
        fillDateTime(stReply.LocalDateTime, stTime.udwLocalYear, stTime.udwLocalMonth, stTime.udwLocalDay,
                     stTime.udwLocalHour, stTime.udwLocalMinute, stTime.udwLocalSecond);
        return 0;
    });
}

// Appends one entry per protocol to the vector, which is not emptied first.
uint32_t CDeviceOnvif::getNetworkProtocols(std::vector<OnvifNetworkProtocol> &vecProtocols)
{
    _tds__GetNetworkProtocols stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetNetworkProtocols, stReq,
                     "Failed to get NetworkProtocols, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetNetworkProtocolsResponse &stResp) -> uint32_t {
            for (int i = 0; i < stResp.__sizeNetworkProtocols && stResp.NetworkProtocols != nullptr; ++i) {
                const tt__NetworkProtocol &stItem = stResp.NetworkProtocols[i];
                OnvifNetworkProtocol stEntry;
                // The enum's number is handed out as it is, and setNetworkProtocols casts it back,
                // so an entry read here can be sent again unchanged.
                stEntry.udwProtocol = static_cast<uint32_t>(stItem.Name);
                stEntry.udwEnabled = stItem.Enabled ? 1 : 0;
                // A protocol may list several ports, of which the first is kept. One without a
                // port is logged but still appended, with the port its struct starts with.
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

}  // namespace ns_Velkit
namespace ns_Velkit {

namespace {

// In seconds; used when a relay's settings give no delay or one that is not positive.
constexpr uint32_t kRelayDefaultDelay = 5;
// Counts the terminator, so 63 characters of a token fit.
constexpr size_t kRelayTokenSize = 64;

// Cuts the text to fit and terminates it in every case, and null becomes an empty string. The size
// must be at least 1 for the terminator.
void copyTo(char *pszField, size_t size, const char *pszText)
{
    snprintf(pszField, size, "%s", pszText != nullptr ? pszText : "");
}

// The address of a network host by its type; null for a type without one.
const char *hostAddress(const tt__NetworkHost &stHost)
{
    // There is no default branch, so a value outside the enum falls through to the null below. A
    // known type can give null too, when the device left its address out, so callers test the
    // result, not the type.
    switch (stHost.Type) {
    case tt__NetworkHostType__IPv4:
        return stHost.IPv4Address;
    case tt__NetworkHostType__IPv6:
        return stHost.IPv6Address;
    case tt__NetworkHostType__DNS:
        return stHost.DNSname;
    }
    return nullptr;
}

// Stores the attachments of a backup reply: the first at the path, every
// further one beside it with its number (".2", ".3" ...), so that no part
// of a backup overwrites another. Each is written to a part file of its own
// and takes its name only when the whole reply has been read (commit); a
// reply that fails leaves none of them.
class BackupWriter {
public:
    // Just remembers the path; files appear when gSOAP opens the first attachment.
    explicit BackupWriter(std::string strPath) : m_strPath(std::move(strPath)) {}

    // Installs the writer on the context, for a fresh attempt.
    void attach(struct soap *pSoap)
    {
        // The same writer serves a repeated attempt, so the parts, byte count and failure mark of
        // the one before are dropped. Otherwise its files would count against the limits and shift
        // the numbering.
        m_vecParts.clear();
        m_udwBytes = 0;
        m_bFailed = false;
        // Replaces the user pointer without saving it; the caller keeps the old value and puts it
        // back after the call.
        pSoap->user = this;
        pSoap->fmimewriteopen = &BackupWriter::open;
        pSoap->fmimewrite = &BackupWriter::write;
        pSoap->fmimewriteclose = &BackupWriter::close;
    }
    // Removes the three hooks but leaves the user pointer to the caller.
    static void detach(struct soap *pSoap)
    {
        pSoap->fmimewriteopen = nullptr;
        pSoap->fmimewrite = nullptr;
        pSoap->fmimewriteclose = nullptr;
    }
    // Every file onto its name, once the reply is whole: false when one
    // could not be written or moved (what was not moved is removed).
    bool commit()
    {
        // After one failure the remaining parts are not tried. If the second of three cannot be
        // moved, the first already has its name, and the third is discarded by the clear below.
        bool bOk = !m_bFailed;
        for (std::unique_ptr<CPartFile> &pPart : m_vecParts) {
            bOk = bOk && pPart->commit();
        }
        m_vecParts.clear();
        return bOk;
    }

private:
    // Valid between attach and the moment the caller restores the user pointer, which is when
    // gSOAP calls the hooks.
    static BackupWriter &of(struct soap *pSoap) { return *static_cast<BackupWriter *>(pSoap->user); }

    // gSOAP calls this at the start of each attachment and passes the returned handle to write and
    // close. The id, type and description sent by the device are ignored, so they have no say in
    // where a file goes.
    static void *open(struct soap *pSoap, void *, const char *, const char *, const char *, enum soap_mime_encoding)
    {
        BackupWriter &writer = of(pSoap);
        if (writer.m_vecParts.size() >= CDeviceOnvif::kMaxBackupFiles) {
            // No device's backup has so many files. An error set here ends
            // the reply (a null handle alone would keep the part in memory).
            KLOG_ERR("Backup of more than %u files refused", CDeviceOnvif::kMaxBackupFiles);
            pSoap->error = SOAP_EOM;
            return nullptr;
        }
        // The number is the count of parts so far plus one: the first attachment of "cfg.bin" goes
        // to "cfg.bin", the second, with one part present, to "cfg.bin.2".
        std::string strTarget = writer.m_strPath;
        if (!writer.m_vecParts.empty()) {
            strTarget += "." + std::to_string(writer.m_vecParts.size() + 1);
        }
        if (CCommonFunc::CreateDirectoryW(strTarget.c_str()) != 0) {
            soap_receiver_fault(pSoap, "Cannot Create Directory ", strTarget.c_str());
            return nullptr;
        }
        // A failed allocation gives null and ends as a SOAP fault, instead of an exception passing
        // through gSOAP's callback.
        std::unique_ptr<CPartFile> pPart(new (std::nothrow) CPartFile(strTarget));
        if (pPart == nullptr || !pPart->open()) {
            soap_receiver_fault(pSoap, "Cannot save data to file", strTarget.c_str());
            return nullptr;
        }
        // The vector owns the part, and gSOAP gets the bare pointer. That pointer stays valid as
        // the vector grows, because growth moves the unique_ptr and not the part it points to.
        writer.m_vecParts.push_back(std::move(pPart));
        return writer.m_vecParts.back().get();
    }
    static int write(struct soap *pSoap, void *pHandle, const char *pBuffer, size_t len)
    {
        BackupWriter &writer = of(pSoap);
        // The limit covers all files of the attempt together. m_udwBytes never exceeds it, so the
        // subtraction cannot wrap, whereas a sum with len might.
        if (len > CHttp::kDeviceFileLimit - writer.m_udwBytes) {
            KLOG_ERR("Backup of more than %zu bytes refused", CHttp::kDeviceFileLimit);
            return SOAP_EOM;
        }
        // errno is kept in the context at once, before another call can change it, and SOAP_EOF
        // ends the reply.
        if (!static_cast<CPartFile *>(pHandle)->write(pBuffer, len)) {
            pSoap->errnum = errno;
            return SOAP_EOF;
        }
        writer.m_udwBytes += len;
        return SOAP_OK;
    }
    // This hook cannot return an error, so a failed close is noted in m_bFailed and makes commit
    // refuse the whole backup.
    static void close(struct soap *pSoap, void *pHandle)
    {
        if (pHandle != nullptr && !static_cast<CPartFile *>(pHandle)->close()) {
            of(pSoap).m_bFailed = true;
        }
    }

    std::string m_strPath;
    std::vector<std::unique_ptr<CPartFile>> m_vecParts;  // in the reply's order
    size_t m_udwBytes = 0;                                // of the attempt's files together
    bool m_bFailed = false;
};

// Streams the file of a restore as its attachment, read to the length it
// had when it was opened (a read that fails, or a file cut meanwhile, ends
// the message). The file stays open for the caller, which may send it again
// after a clock resync.
struct RestoreReader {
    // The handle is the CUploadFile that setConfigFile put in the attachment's pointer field. It
    // is passed through, and read and close get the same one.
    static void *open(struct soap *, void *pHandle, const char *pszId, const char *pszType, const char *)
    {
        KLOG_INF("Opening streaming outbound MIME channel for id=%s type=%s fd=0x%x.", pszId != nullptr ? pszId : "",
                  pszType != nullptr ? pszType : "",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(pHandle)));
        return pHandle;
    }
    static size_t read(struct soap *, void *pHandle, char *pBuffer, size_t len)
    {
        return static_cast<CUploadFile *>(pHandle)->read(pBuffer, len);
    }
    // Closes nothing: the file belongs to setConfigFile, which rewinds it for another attempt.
    static void close(struct soap *, void *pHandle)
    {
        if (pHandle == nullptr) {
            KLOG_WAR("input param invalid, handle[%p].", pHandle);
            return;
        }
        KLOG_DBG("Closing streaming outbound MIME channel.");
    }
};

// The part of a path after its last "/", else after its last "\", else all.
std::string fileNameOf(const std::string &strPath)
{
    // "/tmp/cfg.bin" gives "cfg.bin". A backslash counts only if there is no slash at all, and a
    // path ending in its separator gives an empty name.
    size_t pos = strPath.rfind('/');
    if (pos == std::string::npos) {
        pos = strPath.rfind('\\');
    }
    return pos == std::string::npos ? strPath : strPath.substr(pos + 1);
}

}  // namespace

// Sends the given list of protocols, one port each, in a single request.
uint32_t CDeviceOnvif::setNetworkProtocols(const std::vector<OnvifNetworkProtocol> &vecProtocols)
{
    // Both vectors get their full size up front and never grow, because each item keeps a pointer
    // into vecPorts that a reallocation would invalidate.
    std::vector<tt__NetworkProtocol> vecItems(vecProtocols.size());
    std::vector<int> vecPorts(vecProtocols.size());
    tt__NetworkProtocolExtension stExtension;
    for (size_t i = 0; i < vecProtocols.size(); ++i) {
        vecItems[i].Name = static_cast<tt__NetworkProtocolType>(vecProtocols[i].udwProtocol);
        vecItems[i].Enabled = vecProtocols[i].udwEnabled != 0;
        vecPorts[i] = static_cast<int>(vecProtocols[i].udwPort);
        vecItems[i].__sizePort = 1;
        vecItems[i].Port = &vecPorts[i];
    }
    if (!vecItems.empty()) {
        vecItems[0].Extension = &stExtension;
    }
    _tds__SetNetworkProtocols stReq;
    stReq.__sizeNetworkProtocols = static_cast<int>(vecItems.size());
    stReq.NetworkProtocols = vecItems.empty() ? nullptr : vecItems.data();
    _tds__SetNetworkProtocolsResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Failed to set NetworkProtocols, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetNetworkProtocols, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Reads the first interface of the reply and no other. A reply without interfaces still returns 0
// and leaves the struct unchanged.
uint32_t CDeviceOnvif::getNetworkWithoutGateWay(OnvifNetworkInfo &stInfo)
{
    _tds__GetNetworkInterfaces stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetNetworkInterfaces, stReq,
                     "Get net info fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetNetworkInterfacesResponse &stResp) -> uint32_t {
            if (stResp.__sizeNetworkInterfaces <= 0 || stResp.NetworkInterfaces == nullptr) {
                return 0;
            }
            const tt__NetworkInterface &stIf = stResp.NetworkInterfaces[0];
            copyText(stIf.token, stInfo.strToken);
            if (stIf.IPv4 != nullptr && stIf.IPv4->Config != nullptr) {
                const tt__IPv4Configuration &stCfg = *stIf.IPv4->Config;
                stInfo.udwDHCP = stCfg.DHCP ? 1 : 0;
                // If the reply has both a DHCP and a manual address, the manual one is read second
                // and wins, together with its prefix length.
                if (stCfg.FromDHCP != nullptr) {
                    copyText(stCfg.FromDHCP->Address, stInfo.strIPAddress);
                    stInfo.udwPrefixLength = static_cast<uint32_t>(stCfg.FromDHCP->PrefixLength);
                }
                if (stCfg.__sizeManual > 0 && stCfg.Manual != nullptr) {
                    copyText(stCfg.Manual[0].Address, stInfo.strIPAddress);
                    stInfo.udwPrefixLength = static_cast<uint32_t>(stCfg.Manual[0].PrefixLength);
                }
            }
            if (stIf.Info != nullptr) {
                if (stIf.Info->MTU != nullptr) {
                    stInfo.udwMTU = static_cast<uint32_t>(*stIf.Info->MTU);
                }
                copyText(stIf.Info->HwAddress, stInfo.strMAC);
            }
            return 0;
        });
}

// Takes the first IPv4 gateway. A device that reports none gives 0 with the string unchanged.
uint32_t CDeviceOnvif::getNetworkDefaultGateway(std::string &strGateway)
{
    _tds__GetNetworkDefaultGateway stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetNetworkDefaultGateway, stReq,
                     "Get Network Gate way fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetNetworkDefaultGatewayResponse &stResp) -> uint32_t {
            const tt__NetworkGateway *pGateway = stResp.NetworkGateway;
            if (pGateway != nullptr && pGateway->__sizeIPv4Address > 0 && pGateway->IPv4Address != nullptr) {
                copyText(pGateway->IPv4Address[0], strGateway);
            }
            return 0;
        });
}

// Combines two requests, and either one's failure fails the whole. If the second fails, the struct
// already holds the new interface data but still its old gateway.
uint32_t CDeviceOnvif::getNetworkInterfaces(OnvifNetworkInfo &stInfo)
{
    uint32_t udwRet = getNetworkWithoutGateWay(stInfo);
    if (udwRet != 0) {
        KLOG_ERR("Get Network Interfaces Info fail, retcode : %d, url : %s", static_cast<int>(udwRet),
                 deviceUrl().c_str());
        return udwRet;
    }
    std::string strGateway;
    udwRet = getNetworkDefaultGateway(strGateway);
    if (udwRet != 0) {
        KLOG_ERR("Get Network gateway fail, retcode : %d, url : %s", static_cast<int>(udwRet), deviceUrl().c_str());
        return udwRet;
    }
    // The local string starts empty, so a device without a gateway clears the field instead of
    // leaving an older one there.
    stInfo.strGateway = strGateway;
    return 0;
}

// Reads the current settings, lays the requested ones over them and sends the result. The
// interface token comes from the device, so the one in the argument has no effect.
uint32_t CDeviceOnvif::setNetworkInterfaces(const OnvifNetworkInfo &stInfo)
{
    OnvifNetworkInfo stCurrent;
    uint32_t udwRet = getNetworkInterfaces(stCurrent);
    if (udwRet != 0) {
        KLOG_ERR("Get Network interface fail, retcode : %d, url : %s", static_cast<int>(udwRet), deviceUrl().c_str());
        return udwRet;
    }
    // Working copies, because the request needs writable characters that live until the call
    // returns.
    std::string strToken = stCurrent.strToken;
    std::string strAddress = stCurrent.strIPAddress;
    std::string strGateway = stCurrent.strGateway;
    int dwMTU = static_cast<int>(stCurrent.udwMTU);
    bool bDHCP = stCurrent.udwDHCP != 0;
    tt__PrefixedIPv4Address stManual;
    stManual.PrefixLength = static_cast<int>(stCurrent.udwPrefixLength);
    if (stInfo.udwDHCP != stCurrent.udwDHCP) {
        bDHCP = stInfo.udwDHCP != 0;
    }
    // With DHCP on, the requested address, gateway, MTU and prefix length are ignored and the
    // values just read are sent. With DHCP off, all four end up as requested, even empty or 0, so
    // the caller has to fill in the whole struct.
    if (!bDHCP) {
        if (stInfo.strIPAddress != stCurrent.strIPAddress) {
            strAddress = stInfo.strIPAddress;
        }
        if (stInfo.strGateway != stCurrent.strGateway) {
            strGateway = stInfo.strGateway;
        }
        if (stInfo.udwMTU != stCurrent.udwMTU) {
            dwMTU = static_cast<int>(stInfo.udwMTU);
        }
        if (stInfo.udwPrefixLength != stCurrent.udwPrefixLength) {
            stManual.PrefixLength = static_cast<int>(stInfo.udwPrefixLength);
        }
    }
    // The pointers into the strings are taken after the last assignment, since assigning may move
    // a string's characters.
    stManual.Address = &strAddress[0];
    tt__NetworkInterfaceSetConfigurationExtension2 stExtension2;
    // The standard request has no field for a gateway, so it travels in a nested extension, in the
    // same request as the address.
    stExtension2.IPv4NetworkGateway = &strGateway[0];
    tt__NetworkInterfaceSetConfigurationExtension stExtension;
    stExtension.Extension = &stExtension2;
    tt__IPv4NetworkInterfaceSetConfiguration stIPv4;
    stIPv4.DHCP = &bDHCP;
    stIPv4.__sizeManual = 1;
    stIPv4.Manual = &stManual;
    tt__NetworkInterfaceSetConfiguration stConfig;
    stConfig.MTU = &dwMTU;
    stConfig.IPv4 = &stIPv4;
    stConfig.Extension = &stExtension;
    _tds__SetNetworkInterfaces stReq;
    stReq.InterfaceToken = &strToken[0];
    stReq.NetworkInterface = &stConfig;
    _tds__SetNetworkInterfacesResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Set Network interface fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetNetworkInterfaces, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Sets the clock from the UTC fields; the local time fields of the struct are not sent.
uint32_t CDeviceOnvif::setSystemTime(const OnvifDeviceTime &stTime)
{
    std::string strZone = stTime.strTimeZone;
    tt__TimeZone stZone;
    stZone.TZ = &strZone[0];
    tt__Date stDate;
    stDate.Year = static_cast<int>(stTime.udwUTCYear);
    stDate.Month = static_cast<int>(stTime.udwUTCMonth);
    stDate.Day = static_cast<int>(stTime.udwUTCDay);
    tt__Time stClock;
    stClock.Hour = static_cast<int>(stTime.udwUTCHour);
    stClock.Minute = static_cast<int>(stTime.udwUTCMinute);
    stClock.Second = static_cast<int>(stTime.udwUTCSecond);
    tt__DateTime stUtc;
    stUtc.Date = &stDate;
    stUtc.Time = &stClock;
    char szManual[] = "Manual";
    char szNtp[] = "NTP";
    _tds__SetSystemDateAndTime stReq;
    // Only 1 selects NTP; any other number means a manually set clock. The UTC time goes along in
    // both cases.
    stReq.DateTimeType = stTime.udwDateTimeType == 1 ? szNtp : szManual;
    stReq.DaylightSavings = stTime.udwDaylightSavings != 0;
    stReq.TimeZone = &stZone;
    stReq.UTCDateTime = &stUtc;
    _tds__SetSystemDateAndTimeResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Set System Time fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetSystemDateAndTime, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Appends the servers to two lists, those from DHCP and those set by hand. Hosts without a usable
// address are logged and skipped, so the lists can be shorter than the reply's.
uint32_t CDeviceOnvif::getNTP(OnvifNTPInfo &stInfo)
{
    _tds__GetNTP stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetNTP, stReq,
                     "Get NTP fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetNTPResponse &stResp) -> uint32_t {
            const tt__NTPInformation *pNtp = stResp.NTPInformation;
            // The reply counts as failed only if both lists are empty; one of them is enough.
            if (pNtp == nullptr || (pNtp->__sizeNTPFromDHCP <= 0 && pNtp->__sizeNTPManual <= 0)) {
                KLOG_ERR("NTP Info is null");
                return kErrUnspecified;
            }
            stInfo.udwFromDHCP = pNtp->FromDHCP ? 1 : 0;
            for (int i = 0; i < pNtp->__sizeNTPFromDHCP && pNtp->NTPFromDHCP != nullptr; ++i) {
                const char *pszAddress = hostAddress(pNtp->NTPFromDHCP[i]);
                if (pszAddress == nullptr) {
                    KLOG_WAR("Enter into unusual branch");
                    continue;
                }
                // The type is kept as a number beside the address, as setNTP needs it to choose
                // the field it writes.
                stInfo.vecDHCP.push_back({static_cast<uint32_t>(pNtp->NTPFromDHCP[i].Type), pszAddress});
            }
            for (int i = 0; i < pNtp->__sizeNTPManual && pNtp->NTPManual != nullptr; ++i) {
                const tt__NetworkHost &stHost = pNtp->NTPManual[i];
                // A type beyond the last known one is logged apart from a known type whose address
                // is absent, which the test below handles.
                if (stHost.Type > tt__NetworkHostType__DNS) {
                    KLOG_WAR("Enter into unusual branch");
                    continue;
                }
                const char *pszAddress = hostAddress(stHost);
                if (pszAddress == nullptr) {
                    KLOG_WAR("Get ntp fail,.type : %d", static_cast<int>(stHost.Type));
                    continue;
                }
                stInfo.vecManual.push_back({static_cast<uint32_t>(stHost.Type), pszAddress});
            }
            return 0;
        });
}

// Sends the manual servers and the DHCP switch. The servers learned from DHCP are not sent.
uint32_t CDeviceOnvif::setNTP(const OnvifNTPInfo &stInfo)
{
    // Filled completely before any pointer into it is taken: growing the vector moves the strings,
    // and with short ones their characters too.
    std::vector<std::string> vecAddresses;
    for (const OnvifNTPServer &stServer : stInfo.vecManual) {
        vecAddresses.push_back(stServer.strAddress);
    }
    std::vector<tt__NetworkHost> vecHosts(stInfo.vecManual.size());
    for (size_t i = 0; i < vecHosts.size(); ++i) {
        vecHosts[i].Type = static_cast<tt__NetworkHostType>(stInfo.vecManual[i].udwType);
        char *pszAddress = &vecAddresses[i][0];
        // The type decides which of the three address fields is filled, in step with hostAddress
        // on the reading side: 0 for IPv4, 1 for IPv6, 2 for a name.
        switch (stInfo.vecManual[i].udwType) {
        case 0:
            vecHosts[i].IPv4Address = pszAddress;
            break;
        case 1:
            vecHosts[i].IPv6Address = pszAddress;
            break;
        case 2:
            // A server known by name goes with its name.
            vecHosts[i].DNSname = pszAddress;
            break;
        default:
            break;
        }
    }
    _tds__SetNTP stReq;
    stReq.FromDHCP = stInfo.udwFromDHCP != 0;
    stReq.__sizeNTPManual = static_cast<int>(vecHosts.size());
    stReq.NTPManual = vecHosts.empty() ? nullptr : vecHosts.data();
    _tds__SetNTPResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Set NTP fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetNTP, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Replaces the scope that carries the device's name and sends the other configurable scopes back
// as they were. If the first request fails, nothing is changed on the device.
uint32_t CDeviceOnvif::modifyDeviceName(const char *pszDeviceName)
{
    if (pszDeviceName == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // SetScopes replaces every configurable scope: read them first, so that
    // only the name changes.
    std::vector<std::string> vecScopes;
    _tds__GetScopes stScopesReq;
    _tds__GetScopesResponse stScopesResp;
    uint32_t udwRet = ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get scopes fail, errcode : %d, retcode : %d, url : %s.",
        soapCall(soap_call___tds__GetScopes, stScopesReq, stScopesResp),
        [&](struct soap *) -> uint32_t {
            for (int i = 0; i < stScopesResp.__sizeScopes && stScopesResp.Scopes != nullptr; ++i) {
                const tt__Scope &stScope = stScopesResp.Scopes[i];
                // Fixed scopes belong to the device and are not part of what SetScopes replaces,
                // so only the configurable ones are collected.
                if (stScope.ScopeItem != nullptr && stScope.ScopeDef != nullptr &&
                    strcmp(stScope.ScopeDef, "Configurable") == 0) {
                    vecScopes.emplace_back(stScope.ScopeItem);
                }
            }
            return 0;
        });
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strNameScope = std::string(kOnvifNameScopePrefix) + pszDeviceName;
    bool bReplaced = false;
    for (std::string &strScope : vecScopes) {
        // The first name scope takes the new name, and further ones are blanked. For the names A
        // and B with the new name C, the list becomes C and an empty text, so one name is left.
        if (strScope.compare(0, strlen(kOnvifNameScopePrefix), kOnvifNameScopePrefix) == 0) {
            strScope = bReplaced ? std::string() : strNameScope;
            bReplaced = true;
        }
    }
    // A device that had no configurable name scope gets one added.
    if (!bReplaced) {
        vecScopes.push_back(strNameScope);
    }
    std::vector<char *> vecItems;
    for (std::string &strScope : vecScopes) {
        // Drops the blanked entries. vecScopes does not change any more from here on, so the
        // pointers stay valid through the call.
        if (!strScope.empty()) {
            vecItems.push_back(&strScope[0]);
        }
    }
    _tds__SetScopes stReq;
    stReq.__sizeScopes = static_cast<int>(vecItems.size());
    // Needs no check for an empty list, since the name scope is in it in every case.
    stReq.Scopes = vecItems.data();
    _tds__SetScopesResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Modify device name fail, errcode : %d, retcode : %d, url : %s.",
        soapCall(soap_call___tds__SetScopes, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// A reply without a message is treated as a failure, though the device has answered the request.
uint32_t CDeviceOnvif::reboot(std::string &strMessage)
{
    _tds__SystemReboot stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__SystemReboot, stReq,
                     "Reboot device fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__SystemRebootResponse &stResp) -> uint32_t {
            if (stResp.Message == nullptr) {
                KLOG_ERR("Reboot device fail, retcode : %d, url : %s", -1, deviceUrl().c_str());
                return kErrUnspecified;
            }
            strMessage = stResp.Message;
            return 0;
        });
}

// 0 asks for a soft reset, any other number for a hard one.
uint32_t CDeviceOnvif::setSystemFactoryDefault(uint32_t udwMode)
{
    char szSoft[] = "Soft";
    char szHard[] = "Hard";
    _tds__SetSystemFactoryDefault stReq;
    stReq.FactoryDefault = udwMode == 0 ? szSoft : szHard;
    _tds__SetSystemFactoryDefaultResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(),
        "Set System Factory Default fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetSystemFactoryDefault, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Appends one entry per relay; a reply without relays is an error here, not an empty list.
uint32_t CDeviceOnvif::getOutPutCfgs(std::vector<AlarmOutputInfo> &vecOutputs)
{
    _tds__GetRelayOutputs stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__GetRelayOutputs, stReq,
                     "Get RelayOutputs fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__GetRelayOutputsResponse &stResp) -> uint32_t {
            if (stResp.__sizeRelayOutputs <= 0 || stResp.RelayOutputs == nullptr) {
                KLOG_ERR("RelayOutputs is null");
                return kErrUnspecified;
            }
            for (int i = 0; i < stResp.__sizeRelayOutputs; ++i) {
                const tt__RelayOutput &stRelay = stResp.RelayOutputs[i];
                AlarmOutputInfo stOutput = {};
                copyTo(stOutput.szToken, sizeof(stOutput.szToken), stRelay.token);
                if (const tt__RelayOutputSettings *pSettings = stRelay.Properties) {
                    if (pSettings->IdleState != nullptr) {
                        // 1 means open and 2 closed. It stays 0 if the device does not say, a
                        // value that setOutPutCfgs refuses.
                        stOutput.udwIdleState = *pSettings->IdleState == tt__RelayIdleState__open ? 1 : 2;
                    }
                    // The device's delay is in milliseconds and the field in seconds, rounded
                    // down: 1500 gives 1 and 500 gives 0, while 0 or no delay gives the default of
                    // 5. The cap keeps a huge delay from wrapping in the 32-bit field. A relay
                    // with no settings at all keeps 0.
                    const int64_t ddwDelay = pSettings->DelayTime != nullptr ? *pSettings->DelayTime : 0;
                    stOutput.udwDelay = ddwDelay > 0
                                            ? static_cast<uint32_t>(std::min<int64_t>(ddwDelay / 1000, UINT32_MAX))
                                            : kRelayDefaultDelay;
                }
                vecOutputs.push_back(stOutput);
            }
            return 0;
        });
}

// The idle state is checked before anything is sent, because there is no neutral value to send for
// a bad one.
uint32_t CDeviceOnvif::setOutPutCfgs(const AlarmOutputInfo &stOutput)
{
    tt__RelayIdleState enIdle;
    if (stOutput.udwIdleState == 1) {
        enIdle = tt__RelayIdleState__open;
    } else if (stOutput.udwIdleState == 2) {
        enIdle = tt__RelayIdleState__closed;
    } else {
        KLOG_ERR("Output cfg parament is error, url : %s", deviceUrl().c_str());
        return KORVAL_E_INVALID_PARAM;
    }
    char szToken[kRelayTokenSize] = {};
    copyTo(szToken, sizeof(szToken), stOutput.szToken);
    // Widened before the multiplication: 5,000,000 seconds are 5,000,000,000 milliseconds, more
    // than 32 bits hold.
    xsd__duration ddwDelay = static_cast<xsd__duration>(stOutput.udwDelay) * 1000;
    tt__RelayOutputSettings stSettings;
    // The mode is the same for every relay, whatever it was set to before, and getOutPutCfgs does
    // not report it.
    stSettings.Mode = tt__RelayMode__Bistable;
    stSettings.DelayTime = &ddwDelay;
    stSettings.IdleState = &enIdle;
    _tds__SetRelayOutputSettings stReq;
    stReq.RelayOutputToken = szToken;
    stReq.Properties = &stSettings;
    _tds__SetRelayOutputSettingsResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Set RelayOutput settings fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetRelayOutputSettings, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Passes the logical state on as the enum's number. The token is copied because the request wants
// writable characters.
uint32_t CDeviceOnvif::triggerRelayOutput(const OnvifRelayTrigger &stTrigger)
{
    char szToken[kRelayTokenSize] = {};
    copyTo(szToken, sizeof(szToken), stTrigger.szToken);
    _tds__SetRelayOutputState stReq;
    stReq.RelayOutputToken = szToken;
    stReq.LogicalState = static_cast<tt__RelayLogicalState>(stTrigger.udwLogicalState);
    _tds__SetRelayOutputStateResponse stResp;
    return ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Set relay output state fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tds__SetRelayOutputState, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

// Downloads the device's backup to the path, with further files numbered beside it. Cancellation
// is checked before the request and again on failure, so a logout shows as
// KORVAL_E_DEVICE_NOT_FOUND and not as a transport error.
uint32_t CDeviceOnvif::getConfigFile(const char *pszFilePath)
{
    if (pszFilePath == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (m_fileTransfers.cancelled()) {
        return KORVAL_E_DEVICE_NOT_FOUND;  // logged out meanwhile
    }
    _tds__GetSystemBackup stReq;
    _tds__GetSystemBackupResponse stResp;
    BackupWriter writer(pszFilePath);
    const SoapFileTransfer stTransfer = CSoapFunc::fileTransfer(m_fileTransfers);
    const uint32_t udwRet = ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Get System Backup fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            if (!CSoapFunc::watchFileTransfer(pSoap, stTransfer)) {
                return SOAP_EOM;
            }
            // The backup's attachments go to the files, not to memory.
            CSoapFunc::allowFileReply(pSoap);
            // attach overwrites the user pointer, so it is saved here and restored whether or not
            // the call succeeds. Afterwards nothing on the context refers to the writer.
            void *pOldUser = pSoap->user;
            writer.attach(pSoap);
            int iRet = soap_call___tds__GetSystemBackup(pSoap, pszUrl, nullptr, &stReq, stResp);
            BackupWriter::detach(pSoap);
            pSoap->user = pOldUser;
            return iRet;
        },
        [&](struct soap *) -> uint32_t {
            // The files get their names only here, once the reply has been read; until then they
            // exist as part files.
            if (!writer.commit()) {
                KLOG_ERR("Cannot save data to file, path : %s", pszFilePath);
                return kErrUnspecified;
            }
            return 0;
        });
    // Only a failure is reinterpreted: a backup that was completed stays a success even if a
    // logout came right after it.
    return udwRet != 0 && m_fileTransfers.cancelled() ? KORVAL_E_DEVICE_NOT_FOUND : udwRet;
}

// Uploads one file to the device as a restore, streamed as an attachment instead of being loaded
// into memory.
uint32_t CDeviceOnvif::setConfigFile(const char *pszFilePath)
{
    if (pszFilePath == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (m_fileTransfers.cancelled()) {
        return KORVAL_E_DEVICE_NOT_FOUND;  // logged out meanwhile
    }
    std::string strName = fileNameOf(pszFilePath);
    CUploadFile file;
    const int32_t dwOpened = file.open(pszFilePath);
    // The attachment's size field is an int, so a file past INT32_MAX bytes could not be described
    // and is refused. An error from opening is passed on as it is.
    if (dwOpened != 0 || file.size() > INT32_MAX) {
        KLOG_ERR("Cannot open file %s", pszFilePath);
        return dwOpened != 0 ? static_cast<uint32_t>(dwOpened) : kErrUnspecified;
    }
    tt__BackupFile stFile;
    tt__AttachmentData stData;
    stFile.Name = &strName[0];
    stFile.Data = &stData;
    // Holds no file data: the pointer carries the CUploadFile itself, which gSOAP hands to
    // RestoreReader::open because the read hooks are set. The file object must therefore outlive
    // the request.
    stData.xop__Include.__ptr = reinterpret_cast<unsigned char *>(&file);
    stData.xop__Include.__size = static_cast<int>(file.size());
    stData.xop__Include.id = &strName[0];
    _tds__RestoreSystem stReq;
    stReq.__sizeBackupFiles = 1;
    stReq.BackupFiles = &stFile;
    _tds__RestoreSystemResponse stResp;
    const SoapFileTransfer stTransfer = CSoapFunc::fileTransfer(m_fileTransfers);
    const uint32_t udwRet = ONVIF_REQUEST(
        deviceUrl(), onvifDeviceNamespaces(), "Restore system fail, errcode : %d, retcode : %d, url : %s",
        [&](struct soap *pSoap, const char *pszUrl) {
            if (!CSoapFunc::watchFileTransfer(pSoap, stTransfer)) {
                return SOAP_EOM;
            }
            // With MTOM the file travels as a binary MIME part next to the XML; the hooks below
            // supply its bytes.
            soap_set_mode(pSoap, SOAP_ENC_MTOM);
            pSoap->fmimereadopen = &RestoreReader::open;
            pSoap->fmimeread = &RestoreReader::read;
            pSoap->fmimereadclose = &RestoreReader::close;
            // A retry after a clock resync sends the whole file again.
            if (!file.seek(0)) {
                return SOAP_EOF;
            }
            return soap_call___tds__RestoreSystem(pSoap, pszUrl, nullptr, &stReq, stResp);
        },
        [](struct soap *) -> uint32_t { return 0; });
    // Checked before the file's own state, so a logout takes precedence over a read error.
    if (udwRet != 0 && m_fileTransfers.cancelled()) {
        return KORVAL_E_DEVICE_NOT_FOUND;
    }
    // A file that could not be read to its end cut the message, as a peer
    // that cuts it.
    return udwRet != 0 && file.failed() ? static_cast<uint32_t>(KORVAL_E_TIMEOUT) : udwRet;
}

// Asks the device where to upload the firmware and how long to wait; this method does not send the
// image. Without an upload address the reply is useless and counts as a failure.
uint32_t CDeviceOnvif::startFirmwareUpgrade(OnvifFirmwareUpgrade &stUpgrade)
{
    _tds__StartFirmwareUpgrade stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tds__StartFirmwareUpgrade, stReq,
                     "Start firmware upgrade fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tds__StartFirmwareUpgradeResponse &stResp) -> uint32_t {
            if (stResp.UploadUri == nullptr) {
                KLOG_ERR("Get Upgrade url fail, url : %s", deviceUrl().c_str());
                return kErrUnspecified;
            }
            stUpgrade.strUploadUri = stResp.UploadUri;
            // Milliseconds past the field are held at its end, not taken
            // modulo 2^32 for a short wait.
            stUpgrade.udwUploadDelay = static_cast<uint32_t>(std::clamp<int64_t>(stResp.UploadDelay, 0, UINT32_MAX));
            stUpgrade.udwExpectedDownTime =
                static_cast<uint32_t>(std::clamp<int64_t>(stResp.ExpectedDownTime, 0, UINT32_MAX));
            return 0;
        });
}

// Gives the number of recordings from the summary; a reply without one leaves the output unchanged
// and returns an error.
uint32_t CDeviceOnvif::getRecordingSummary(uint32_t &udwNumber)
{
    _tse__GetRecordingSummary stReq;
    return soapQuery(ONVIF_HERE, deviceUrl(), onvifDeviceNamespaces(), soap_call___tse__GetRecordingSummary, stReq,
                     "Failed to get recording summary, errcode : %d, retcode : %d, url : %s",
                     [&](const _tse__GetRecordingSummaryResponse &stResp) -> uint32_t {
            if (stResp.Summary == nullptr) {
                KLOG_ERR("Summary is null, url : %s", deviceUrl().c_str());
                return kErrUnspecified;
            }
            udwNumber = static_cast<uint32_t>(stResp.Summary->NumberRecordings);
            return 0;
        });
}

}  // namespace ns_Velkit
