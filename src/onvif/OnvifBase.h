// COnvifBase: what every ONVIF service object shares. It keeps a copy of the
// session's login record, points at the session's device-time offset, signs
// requests with a WS-Security user token whose creation time follows the
// device clock, and runs the request frame every SOAP operation goes through:
// a fresh context with the service's namespace table and the SDK time-outs,
// the user token, the fault mapped to an SDK code, and on "not authorized"
// one read of the device clock and one retry.
//
// With the frame a service method is its request, its failure line and the
// reading of its reply:
//
//   uint32_t CDeviceOnvif::getScopes(std::vector<std::string> &vecScopes)
//   {
//       _tds__GetScopes req;
//       _tds__GetScopesResponse resp;
//       return ONVIF_REQUEST(deviceUrl(), onvifDeviceNamespaces(),
//                            "Get scopes fail, errcode : %d, retcode : %d, url : %s.",
//                            [&](soap *s, const char *url) {
//                                return soap_call___tds__GetScopes(s, url, nullptr, &req, resp);
//                            },
//                            [&](soap *) { ...copy resp into vecScopes...; return 0u; });
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/bp/velkit_def.h"
#include "common/bp/log_writer.h"
#include "src/core/DevLoginInfo.h"

struct soap;
struct Namespace;
struct tt__SystemDateTime;

namespace ns_Velkit {

constexpr uint32_t kOnvifNonceLength = 20;

// Where a service method logs from.
struct OnvifCallSite {
    const char *pszFile;
    int32_t dwLine;
    const char *pszFunction;
    int32_t dwFailLevel = LOG_LEVEL_ERR;  // the level of the method's failure line
};
#define ONVIF_HERE ::ns_Velkit::OnvifCallSite{KORVAL_FILE, __LINE__, __func__}

// Holds the local variable that holds a request's context: releasing it (on
// every way out of the method) frees what the context holds, finalises it,
// frees it and sets the variable to null.
class CSoapGuard {
public:
    explicit CSoapGuard(struct soap *&pSoap) : m_ppSoap(&pSoap) {}
    ~CSoapGuard() { release(); }
    CSoapGuard(const CSoapGuard &) = delete;
    CSoapGuard &operator=(const CSoapGuard &) = delete;
    void release();

private:
    struct soap **m_ppSoap;
};

// A new context prepared by CSoapFunc::SoapInit with the table: null, with
// "Init stDevSoap fail." logged, when it cannot be made.
struct soap *newSoapContext(const struct Namespace *pNamespaces, const OnvifCallSite &site);

class COnvifBase {
public:
    // One SOAP operation on the context to the address: gSOAP's result.
    using SoapCall = std::function<int(struct soap *pSoap, const char *pszUrl)>;
    // Reads the reply while the context still holds it: 0 or the method's code.
    using SoapRead = std::function<uint32_t(struct soap *pSoap)>;

    COnvifBase();
    ~COnvifBase() = default;
    COnvifBase(const COnvifBase &) = delete;
    COnvifBase &operator=(const COnvifBase &) = delete;

    // The device service address of the session.
    void setUrl(const std::string &strUrl) { m_strDeviceUrl = strUrl; }
    const std::string &deviceUrl() const { return m_strDeviceUrl; }
    // The address of the object's own service (as the manager rewrote it);
    // empty when the device does not offer the service.
    void setServiceUrl(const std::string &strUrl) { m_strServiceUrl = strUrl; }
    const std::string &serviceUrl() const { return m_strServiceUrl; }

    void setLoginInfo(const DevLoginInfo &stLoginInfo);
    DevLoginInfo getLoginInfo();
    // The session's device-time offset (device UTC minus local UTC, seconds)
    // and its lock; until set the object uses one of its own.
    void setTimeOffsetRef(RWLock *pOffsetLock, int64_t *pTimeOffset);
    int64_t timeOffset();

    // Adds the user token, created at local UTC plus the offset. 0.
    uint32_t setUsernameTokenDigest(struct soap *pSoap, const char *pszNonce);
    // Reads the device clock, stores the new offset and adds a fresh token
    // created at the device time: 0 or the clock read's code.
    uint32_t updateUsernameTokenDigest(struct soap *pSoap, const char *pszNonce);
    // The device's UTC time (seconds since 1970) by an unsigned
    // GetSystemDateAndTime to the device service: 0, the fault code, or -1.
    // Read for a call that moves a file (pFor), it keeps to that call's
    // deadline and cancel.
    uint32_t getSystemUTCTime(int64_t &ddwDeviceUTC, struct soap *pFor = nullptr);

protected:
    using SystemTimeRead = std::function<uint32_t(const tt__SystemDateTime &stTime)>;
    // GetSystemDateAndTime to the device service without a user token and
    // without a retry; read gets a reply that holds a zone or a date. Its
    // failures logged as the clock reads log them.
    uint32_t readSystemDateAndTime(const OnvifCallSite &site, const SystemTimeRead &read,
                                   struct soap *pFor = nullptr);

    // The request frame: no address is "No Support." and -1, then a fresh
    // context, the user token, the call, and on 11201 one clock read and one
    // retry; the reply is read before the context goes. pszFailFormat takes
    // the gSOAP error, the code and the address ("... fail, errcode : %d,
    // retcode : %d, url : %s").
    uint32_t soapRequest(const OnvifCallSite &site, const std::string &strUrl, const struct Namespace *pNamespaces,
                         const char *pszFailFormat, const SoapCall &call, const SoapRead &read);
    // The frame around one generated operation: read(reply) takes the reply
    // while the context still holds it; without read the reply carries
    // nothing the method reads.
    template <typename Req, typename Resp, typename Read>
    uint32_t soapQuery(const OnvifCallSite &site, const std::string &strUrl, const struct Namespace *pNamespaces,
                       int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                       const char *pszFailFormat, const Read &read);
    template <typename Req, typename Resp>
    uint32_t soapQuery(const OnvifCallSite &site, const std::string &strUrl, const struct Namespace *pNamespaces,
                       int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                       const char *pszFailFormat);
    // Steps of the frame on a context the caller holds: a fresh nonce and
    // token, the call, the fault mapped, one clock read and one retry on 11201.
    uint32_t signedCall(const OnvifCallSite &site, struct soap *pSoap, const std::string &strUrl,
                        const char *pszFailFormat, const SoapCall &call);
    // The failure line of a method: its format with the gSOAP error, the
    // code and the address.
    static void logFailure(const OnvifCallSite &site, const char *pszFailFormat, int32_t dwSoapError, uint32_t udwCode,
                           const std::string &strUrl);

private:
    friend class CSoapSteps;  // the request frame as steps (soap_steps.h)
    void addUsernameToken(struct soap *pSoap, const char *pszNonce, int64_t ddwCreated);

    std::string m_strDeviceUrl;
    std::string m_strServiceUrl;
    RWLock m_lockLoginInfo;
    DevLoginInfo m_stLoginInfo;
    RWLock m_lockOwnOffset;
    int64_t m_ddwOwnOffset = 0;
    RWLock *m_pOffsetLock;
    int64_t *m_pTimeOffset;
};

#define ONVIF_REQUEST(url, namespaces, failFormat, call, read) \
    soapRequest(ONVIF_HERE, url, namespaces, failFormat, call, read)

// The call of one generated operation on a request and its reply, as the
// frame takes it: soapCall(soap_call___tptz__Stop, stReq, stResp), with the
// operation's SOAP action when it needs one.
template <typename Req, typename Resp>
COnvifBase::SoapCall soapCall(int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                              Resp &stResp, const char *pszAction = nullptr)
{
    return [pfnCall, &stReq, &stResp, pszAction](struct soap *pSoap, const char *pszUrl) {
        return pfnCall(pSoap, pszUrl, pszAction, &stReq, stResp);
    };
}

template <typename Req, typename Resp, typename Read>
uint32_t COnvifBase::soapQuery(const OnvifCallSite &site, const std::string &strUrl,
                               const struct Namespace *pNamespaces,
                               int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                               const char *pszFailFormat, const Read &read)
{
    Resp stResp;
    return soapRequest(site, strUrl, pNamespaces, pszFailFormat, soapCall(pfnCall, stReq, stResp),
                       [&](struct soap *) -> uint32_t { return read(stResp); });
}

template <typename Req, typename Resp>
uint32_t COnvifBase::soapQuery(const OnvifCallSite &site, const std::string &strUrl,
                               const struct Namespace *pNamespaces,
                               int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                               const char *pszFailFormat)
{
    Resp stResp;
    return soapRequest(site, strUrl, pNamespaces, pszFailFormat, soapCall(pfnCall, stReq, stResp), nullptr);
}

// The creation time of a user token: "%Y-%m-%dT%H:%M:%SZ" in UTC;
// "1969-12-31T23:59:59Z" for a time that cannot be broken down.
std::string onvifCreatedText(int64_t ddwTime);
// Base64(SHA-1(nonce ‖ created ‖ password)), the token's password digest.
std::string onvifPasswordDigest(const std::string &strNonce, const std::string &strCreated,
                                const std::string &strPassword);
// The device's UTC time (seconds since 1970) of a clock reply: 0, or -1
// when it holds no valid UTC date and time.
uint32_t onvifDeviceUtc(const tt__SystemDateTime &stTime, int64_t &ddwDeviceUTC);
// Seconds since 1970 of a UTC date and time; -1 when it is no date.
int64_t onvifUtcSeconds(int32_t dwYear, int32_t dwMonth, int32_t dwDay, int32_t dwHour, int32_t dwMinute,
                        int32_t dwSecond);
// Seconds since 1970 of an xsd:dateTime ("2024-05-01T10:00:00Z", with
// fractions of a second or a zone offset); false when it is none.
bool onvifDateTimeSeconds(const char *pszText, int64_t &ddwSeconds);

}  // namespace ns_Velkit
