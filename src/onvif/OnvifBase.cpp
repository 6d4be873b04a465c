#include "src/onvif/OnvifBase.h"

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>

#include "base/calendar.h"
#include "base/velkit_func.h"
#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/soap_func.h"

namespace ns_Velkit {

namespace {

constexpr const char *kPasswordDigestType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest";
constexpr const char *kCreatedUnknown = "1969-12-31T23:59:59Z";
constexpr size_t kSha1Length = 20;

std::string base64Of(const uint8_t *pucData, uint32_t udwLength)
{
    std::string strOut(4 * ((udwLength + 2) / 3) + 1, '\0');
    CCommonFunc::Base64Encode(pucData, udwLength, &strOut[0]);
    strOut.resize(std::char_traits<char>::length(strOut.c_str()));
    return strOut;
}

int64_t nowUtc()
{
    return static_cast<int64_t>(time(nullptr));
}

}  // namespace

std::string onvifCreatedText(int64_t ddwTime)
{
    time_t tTime = static_cast<time_t>(ddwTime);
    struct tm stTm = {};
    char szText[32] = {};
    if (static_cast<int64_t>(tTime) != ddwTime || gmtime_r(&tTime, &stTm) == nullptr ||
        strftime(szText, sizeof(szText), "%Y-%m-%dT%H:%M:%SZ", &stTm) == 0) {
        return kCreatedUnknown;
    }
    return szText;
}

std::string onvifPasswordDigest(const std::string &strNonce, const std::string &strCreated,
                                const std::string &strPassword)
{
    // The pieces are hashed one by one: no joined copy of the password is
    // made. The context wipes its own state when it is freed.
    EVP_MD_CTX *pCtx = EVP_MD_CTX_new();
    unsigned char aucDigest[EVP_MAX_MD_SIZE];
    unsigned int uiLength = 0;
    const bool bOk = pCtx != nullptr && EVP_DigestInit_ex(pCtx, EVP_sha1(), nullptr) == 1 &&
                     EVP_DigestUpdate(pCtx, strNonce.data(), strNonce.size()) == 1 &&
                     EVP_DigestUpdate(pCtx, strCreated.data(), strCreated.size()) == 1 &&
                     EVP_DigestUpdate(pCtx, strPassword.data(), strPassword.size()) == 1 &&
                     EVP_DigestFinal_ex(pCtx, aucDigest, &uiLength) == 1 && uiLength == kSha1Length;
    EVP_MD_CTX_free(pCtx);
    return bOk ? base64Of(aucDigest, uiLength) : std::string();
}

int64_t onvifUtcSeconds(int32_t dwYear, int32_t dwMonth, int32_t dwDay, int32_t dwHour, int32_t dwMinute,
                        int32_t dwSecond)
{
    // A field out of its range is no date: normalising it would give a
    // plausible wrong time (31 February as 2 March). Only a leap second
    // runs on, into the next minute.
    if (dwYear < 1970 || dwMonth < 1 || dwMonth > 12 || dwDay < 1 || dwDay > daysInMonth(dwYear, dwMonth) ||
        dwHour < 0 || dwHour > 23 || dwMinute < 0 || dwMinute > 59 || dwSecond < 0 || dwSecond > 60) {
        return -1;
    }
    struct tm stTm;
    calendarToTm(dwYear, dwMonth, dwDay, dwHour, dwMinute, dwSecond, stTm);  // in range: checked above
    time_t tTime = timegm(&stTm);
    return tTime == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(tTime);
}

bool onvifDateTimeSeconds(const char *pszText, int64_t &ddwSeconds)
{
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, n = 0;
    if (pszText == nullptr ||
        std::sscanf(pszText, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &n) != 6) {
        return false;
    }
    const char *p = pszText + n;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p) {
        }
    }
    int64_t ddwOffset = 0;
    if (*p == '+' || *p == '-') {
        int32_t oh = 0, om = 0;
        // An offset of hours and minutes; anything else names no zone.
        if (std::sscanf(p + 1, "%2d:%2d", &oh, &om) != 2 || oh < 0 || oh > 23 || om < 0 || om > 59) {
            return false;
        }
        ddwOffset = (*p == '+' ? 1 : -1) * (static_cast<int64_t>(oh) * 3600 + om * 60);
    }
    const int64_t ddwUtc = onvifUtcSeconds(y, mo, d, h, mi, sec);
    if (ddwUtc < 0) {
        return false;
    }
    ddwSeconds = ddwUtc - ddwOffset;
    return true;
}

void CSoapGuard::release()
{
    struct soap *pSoap = *m_ppSoap;
    if (pSoap == nullptr) {
        return;
    }
    soap_destroy(pSoap);
    soap_end(pSoap);
    soap_done(pSoap);
    KV_DELETE(pSoap);
    *m_ppSoap = nullptr;
}

struct soap *newSoapContext(const struct Namespace *pNamespaces, const OnvifCallSite &site)
{
    struct soap *pSoap = KV_NEW(struct soap);
    if (pSoap == nullptr || CSoapFunc::SoapInit(pNamespaces, pSoap) != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "Init stDevSoap fail.");
        CSoapGuard guard(pSoap);
        return nullptr;
    }
    return pSoap;
}

COnvifBase::COnvifBase() : m_pOffsetLock(&m_lockOwnOffset), m_pTimeOffset(&m_ddwOwnOffset) {}

void COnvifBase::setLoginInfo(const DevLoginInfo &stLoginInfo)
{
    RWLockWriteGuard guard(m_lockLoginInfo);
    m_stLoginInfo = stLoginInfo;
}

DevLoginInfo COnvifBase::getLoginInfo()
{
    RWLockReadGuard guard(m_lockLoginInfo);
    return m_stLoginInfo;
}

void COnvifBase::setTimeOffsetRef(RWLock *pOffsetLock, int64_t *pTimeOffset)
{
    if (pOffsetLock != nullptr && pTimeOffset != nullptr) {
        m_pOffsetLock = pOffsetLock;
        m_pTimeOffset = pTimeOffset;
    }
}

int64_t COnvifBase::timeOffset()
{
    RWLockReadGuard guard(*m_pOffsetLock);
    return *m_pTimeOffset;
}

void COnvifBase::addUsernameToken(struct soap *pSoap, const char *pszNonce, int64_t ddwCreated)
{
    DevLoginInfo stLogin = getLoginInfo();
    std::string strCreated = onvifCreatedText(ddwCreated);
    std::string strNonce(pszNonce);

    // A fresh header: after a reply the context holds the reply's, whose
    // addressing items must not go back to the device with the next request.
    pSoap->header = nullptr;
    soap_header(pSoap);
    SOAP_ENV__Header *pHeader = pSoap->header;
    if (pHeader->wsse__Security == nullptr) {
        pHeader->wsse__Security = soap_new__wsse__Security(pSoap);
    }
    _wsse__Security *pSecurity = pHeader->wsse__Security;
    if (pSecurity->UsernameToken == nullptr) {
        pSecurity->UsernameToken = soap_new__wsse__UsernameToken(pSoap);
    }
    _wsse__UsernameToken *pToken = pSecurity->UsernameToken;
    if (pToken->Password == nullptr) {
        pToken->Password = soap_new__wsse__Password(pSoap);
    }
    // An empty wsu:Id would be no valid identifier; the attribute is left out then.
    pToken->wsu__Id = stLogin.m_strReserved.empty() ? nullptr : soap_strdup(pSoap, stLogin.m_strReserved.c_str());
    pToken->Username = soap_strdup(pSoap, stLogin.m_strUserName.c_str());
    pToken->Password->Type = soap_strdup(pSoap, kPasswordDigestType);
    pToken->Password->__item =
        soap_strdup(pSoap, onvifPasswordDigest(strNonce, strCreated, stLogin.m_strPassword).c_str());
    pToken->Nonce = soap_strdup(
        pSoap, base64Of(reinterpret_cast<const uint8_t *>(strNonce.data()), static_cast<uint32_t>(strNonce.size()))
                   .c_str());
    pToken->wsu__Created = soap_strdup(pSoap, strCreated.c_str());
}

uint32_t COnvifBase::setUsernameTokenDigest(struct soap *pSoap, const char *pszNonce)
{
    if (pSoap == nullptr || pszNonce == nullptr) {
        return kErrUnspecified;
    }
    addUsernameToken(pSoap, pszNonce, nowUtc() + timeOffset());
    return 0;
}

uint32_t COnvifBase::updateUsernameTokenDigest(struct soap *pSoap, const char *pszNonce)
{
    if (pSoap == nullptr || pszNonce == nullptr) {
        return kErrUnspecified;
    }
    int64_t ddwDeviceUTC = 0;
    uint32_t udwRet = getSystemUTCTime(ddwDeviceUTC, pSoap);
    if (udwRet != 0) {
        return udwRet;
    }
    {
        RWLockWriteGuard guard(*m_pOffsetLock);
        *m_pTimeOffset = ddwDeviceUTC - nowUtc();
    }
    addUsernameToken(pSoap, pszNonce, ddwDeviceUTC);
    return 0;
}

uint32_t COnvifBase::readSystemDateAndTime(const OnvifCallSite &site, const SystemTimeRead &read, struct soap *pFor)
{
    if (m_strDeviceUrl.empty()) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifDeviceNamespaces(), site);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr || (pFor != nullptr && !CSoapFunc::continueFileTransfer(pSoap, pFor))) {
        return kErrUnspecified;
    }
    _tds__GetSystemDateAndTime stReq;
    _tds__GetSystemDateAndTimeResponse stResp;
    if (soap_call___tds__GetSystemDateAndTime(pSoap, m_strDeviceUrl.c_str(), nullptr, &stReq, stResp) != SOAP_OK) {
        uint32_t udwCode = CSoapFunc::getFaultCode(pSoap);
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                  "Get system time fail, errcode : %d, retcode:%d", pSoap->error, static_cast<int32_t>(udwCode));
        return udwCode;
    }
    const tt__SystemDateTime *pTime = stResp.SystemDateAndTime;
    if (pTime == nullptr ||
        (pTime->TimeZone == nullptr && pTime->UTCDateTime == nullptr && pTime->LocalDateTime == nullptr)) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "Get system time fail,url:%s.",
                  m_strDeviceUrl.c_str());
        return kErrUnspecified;
    }
    return read(*pTime);
}

uint32_t onvifDeviceUtc(const tt__SystemDateTime &stTime, int64_t &ddwDeviceUTC)
{
    const tt__DateTime *pUtc = stTime.UTCDateTime;
    if (pUtc == nullptr || pUtc->Date == nullptr || pUtc->Time == nullptr) {
        return kErrUnspecified;
    }
    int64_t ddwSeconds = onvifUtcSeconds(pUtc->Date->Year, pUtc->Date->Month, pUtc->Date->Day, pUtc->Time->Hour,
                                         pUtc->Time->Minute, pUtc->Time->Second);
    if (ddwSeconds < 0) {
        return kErrUnspecified;
    }
    ddwDeviceUTC = ddwSeconds;
    return 0;
}

uint32_t COnvifBase::getSystemUTCTime(int64_t &ddwDeviceUTC, struct soap *pFor)
{
    return readSystemDateAndTime(
        ONVIF_HERE, [&](const tt__SystemDateTime &stTime) { return onvifDeviceUtc(stTime, ddwDeviceUTC); }, pFor);
}

void COnvifBase::logFailure(const OnvifCallSite &site, const char *pszFailFormat, int32_t dwSoapError,
                            uint32_t udwCode, const std::string &strUrl)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    LOG_Write(site.dwFailLevel, site.pszFile, site.dwLine, site.pszFunction, pszFailFormat, dwSoapError,
              static_cast<int32_t>(udwCode), strUrl.c_str());
#pragma GCC diagnostic pop
}

uint32_t COnvifBase::signedCall(const OnvifCallSite &site, struct soap *pSoap, const std::string &strUrl,
                                const char *pszFailFormat, const SoapCall &call)
{
    char szNonce[kOnvifNonceLength + 1] = {};
    COnvifFunc::CalcNonce(sizeof(szNonce), szNonce);
    uint32_t udwRet = setUsernameTokenDigest(pSoap, szNonce);
    if (udwRet != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                  "Set user name token digest fail, retcode : %d, url : %s", static_cast<int32_t>(udwRet),
                  strUrl.c_str());
        return kErrUnspecified;
    }
    if (call(pSoap, strUrl.c_str()) == SOAP_OK) {
        return 0;
    }
    uint32_t udwCode = CSoapFunc::getFaultCode(pSoap);
    if (udwCode != KORVAL_E_AUTH_FAILED) {
        logFailure(site, pszFailFormat, pSoap->error, udwCode, strUrl);
        return udwCode;
    }
    // Refused: most often the device clock is far from ours. Sign again at
    // the device's own time, once.
    udwRet = updateUsernameTokenDigest(pSoap, szNonce);
    if (udwRet != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                  "update user name token digest fail, retcode : %d, url : %s", static_cast<int32_t>(udwRet),
                  strUrl.c_str());
        return udwRet;
    }
    if (call(pSoap, strUrl.c_str()) == SOAP_OK) {
        return 0;
    }
    udwCode = CSoapFunc::getFaultCode(pSoap);
    logFailure(site, pszFailFormat, pSoap->error, udwCode, strUrl);
    return udwCode;
}

uint32_t COnvifBase::soapRequest(const OnvifCallSite &site, const std::string &strUrl,
                                 const struct Namespace *pNamespaces, const char *pszFailFormat, const SoapCall &call,
                                 const SoapRead &read)
{
    if (strUrl.empty()) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(pNamespaces, site);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    uint32_t udwRet = signedCall(site, pSoap, strUrl, pszFailFormat, call);
    if (udwRet != 0) {
        return udwRet;
    }
    return read ? read(pSoap) : 0;
}

}  // namespace ns_Velkit
