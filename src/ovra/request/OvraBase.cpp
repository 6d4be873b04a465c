#include "src/ovra/request/OvraBase.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/log_mask.h"
#include "base/stream_url.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "src/core/stream_credentials.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

// Records of the shared steps name the verb that runs them.
#define VERB_LOG_ERR(verb, ...) LOG_Write(LOG_LEVEL_ERR, KORVAL_FILE, __LINE__, (verb), __VA_ARGS__)

namespace {

const char kTagGet[] = "GET:";
const char kTagPut[] = "PUT:";
const char kTagPost[] = "POST:";
const char kTagDelete[] = "DELETE:";

}  // namespace

COvraBase::COvraBase() = default;

COvraBase::~COvraBase() = default;

void COvraBase::setLoginInfo(const DevLoginInfo &stLoginInfo)
{
    RWLockWriteGuard guard(m_oLoginLock);
    m_stLoginInfo = stLoginInfo;
}

DevLoginInfo COvraBase::getLoginInfo()
{
    RWLockReadGuard guard(m_oLoginLock);
    return m_stLoginInfo;
}

void COvraBase::setDigestCache(OvraDigestCache *pCache)
{
    m_pDigestCache = pCache;
}

void COvraBase::setFileTransfers(CTransferCancel *pCancel)
{
    m_pFileTransfers = pCancel;
}

// The three readers below take no lock, as the device login calls them on its
// own security object right after the login exchange, with no verb running.
std::string COvraBase::getRealm()
{
    return m_stLoginInfo.m_strRealm;
}

std::string COvraBase::getAddress()
{
    return m_stLoginInfo.m_strDevIP;
}

std::string COvraBase::getLocalAddress()
{
    return m_stLoginInfo.m_strLocalIP;
}

std::string COvraBase::buildUrl(const DevLoginInfo &stLoginInfo, const std::string &strPath)
{
    // An IPv6 literal is only a host inside brackets.
    std::string strHost = stLoginInfo.m_strDevIP;
    if (strHost.find(':') != std::string::npos && (strHost.empty() || strHost.front() != '[')) {
        strHost = "[" + strHost + "]";
    }
    char szPort[8];
    std::snprintf(szPort, sizeof(szPort), "%hu", static_cast<unsigned short>(stLoginInfo.m_udwPort));
    return "HTTP://" + strHost + ":" + szPort + strPath;
}

bool COvraBase::isDeviceUrl(const DevLoginInfo &stLoginInfo, const std::string &strUrl)
{
    // The host rule of every road that carries the login's credentials; a
    // request of the device's HTTP service also keeps to the login's port.
    UrlParts parts;
    if (!credentialsGoTo(stLoginInfo, strUrl) || !splitUrl(strUrl, parts)) {
        return false;
    }
    uint32_t udwPort = parts.strScheme == "https" ? 443 : 80;
    if (!parts.strPort.empty()) {
        if (parts.strPort.size() > 5 || parts.strPort.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        udwPort = static_cast<uint32_t>(std::strtoul(parts.strPort.c_str(), nullptr, 10));
    }
    return udwPort == static_cast<uint16_t>(stLoginInfo.m_udwPort);
}

uint32_t COvraBase::refusedAnswerCode(const std::string &strReply, uint32_t udwParseRet)
{
    return udwParseRet == kErrBadReply && COvraManager::hasAuthChallenge(strReply) ? KORVAL_E_AUTH_FAILED : udwParseRet;
}

bool COvraBase::digestEstablished(const std::string &strNonce) const
{
    return !strNonce.empty() || (m_pDigestCache != nullptr && !m_pDigestCache->read().strNonce.empty());
}

void COvraBase::storeLoginChallenge(const std::string &strNonce, const std::string &strQop,
                                    const std::string &strAlgorithm, std::string &strRealm)
{
    if (m_pDigestCache != nullptr) {
        m_pDigestCache->storeLogin(strNonce, strQop, strAlgorithm, strRealm);
    }
}

std::string COvraBase::exchangeBegin(ExchangeState &st)
{
    st.stLogin = getLoginInfo();
    if (m_pDigestCache != nullptr) {
        OvraDigestChallenge stCached = m_pDigestCache->read();
        st.strNonce = stCached.strNonce;
        st.strQop = stCached.strQop;
        st.strAlgorithm = stCached.strAlgorithm;
        if (st.stLogin.m_strRealm.empty()) {
            st.stLogin.m_strRealm = stCached.strRealm;
        }
    }
    if (!st.bCredentialsAllowed) {
        return std::string();
    }
    std::string strLine = COvraManager::buildDigestAuthorization(st.pszTag, st.stLogin, st.strNonce, st.strQop,
                                                                 st.strUri, st.strAlgorithm);
    if (strLine.empty() && !st.strNonce.empty()) {
        unwritableAnswer(st);
    }
    return strLine;
}

void COvraBase::unwritableAnswer(ExchangeState &st)
{
    // A value no header line carries as given (a control character): no
    // answer goes out, and the request is not sent.
    VERB_LOG_ERR(st.pszVerb, "Digest answer cannot be written, retcode: %d, url : %s", 11201, st.strUrl.c_str());
    st.stResult.udwRet = KORVAL_E_AUTH_FAILED;
}

bool COvraBase::exchangeAnswer(ExchangeState &st, int32_t dwRet, const std::string &strReply, std::string &strLine)
{
    const char *pszVerb = st.pszVerb;
    const char *pszUrl = st.strUrl.c_str();
    ExchangeResult &stResult = st.stResult;
    if (dwRet != 0) {
        if (st.enFailText == FailText::WithoutParse) {
            VERB_LOG_ERR(pszVerb, stResult.bResent ? "http fail, url : %s" : "httpByHeader fail, url : %s", pszUrl);
        } else {
            VERB_LOG_ERR(pszVerb, "Fail, url : %s", pszUrl);
        }
        stResult.udwRet = static_cast<uint32_t>(dwRet);
        return false;
    }
    if (stResult.bResent) {
        stResult.bChallengedAgain = COvraManager::hasAuthChallenge(strReply);
        return false;
    }
    if (!COvraManager::hasAuthChallenge(strReply)) {
        return false;
    }

    if (!st.bCredentialsAllowed) {
        // Credentials are for the device alone, never for another host.
        VERB_LOG_ERR(pszVerb, "Authentication asked by another host than the device, retcode: %d, url : %s", 11201,
                 pszUrl);
        stResult.udwRet = KORVAL_E_AUTH_FAILED;
        return false;
    }
    if (COvraManager::offersAuthScheme(strReply, "Digest")) {
        COvraManager::parseAuthChallenge(st.stLogin, st.pszTag, strReply, st.strUri, st.strNonce, st.strQop,
                                         st.strAlgorithm, strLine);
        if (strLine.empty()) {
            unwritableAnswer(st);
            return false;
        }
    } else if (COvraManager::offersAuthScheme(strReply, "Basic")) {
        if (digestEstablished(st.strNonce)) {
            VERB_LOG_ERR(pszVerb, "Basic authentication refused after Digest, retcode: %d, url : %s", 11201, pszUrl);
            stResult.udwRet = KORVAL_E_AUTH_FAILED;
            return false;
        }
        COvraManager::buildBasicAuthorization(st.stLogin.m_strUserName, st.stLogin.m_strPassword, strLine);
    } else {
        VERB_LOG_ERR(pszVerb, "Http Authentication mode not supported, retcode: %d, url : %s", 11201, pszUrl);
        stResult.udwRet = KORVAL_E_AUTH_FAILED;
        return false;
    }
    if (m_pDigestCache != nullptr) {
        OvraDigestChallenge stCached;
        stCached.strNonce = st.strNonce;
        stCached.strQop = st.strQop;
        stCached.strAlgorithm = st.strAlgorithm;
        stCached.strRealm = st.stLogin.m_strRealm;
        m_pDigestCache->store(stCached);
    }
    stResult.bResent = true;
    return true;
}

COvraBase::ExchangeResult COvraBase::exchange(const char *pszVerb, const char *pszTag, const std::string &strUri,
                                              const std::string &strUrl, bool bCredentialsAllowed,
                                              FailText enFailText, const Sender &send, std::string &strReply)
{
    ExchangeState st(pszVerb, pszTag, strUri, strUrl, bCredentialsAllowed, enFailText);
    std::string strLine = exchangeBegin(st);
    if (st.stResult.udwRet != 0) {
        return st.stResult;
    }
    for (;;) {
        int32_t dwRet = send(strUrl.c_str(), strLine.c_str(), strReply);
        if (!exchangeAnswer(st, dwRet, strReply, strLine)) {
            return st.stResult;
        }
    }
}

uint32_t COvraBase::envelopeVerb(const char *pszVerb, const char *pszTag, const char *pszPath, const StatusSender &send,
                                 Envelope enEnvelope, bool bSpacedText, cJSON **ppCreatedID, cJSON **ppData,
                                 cJSON **ppRoot)
{
    if (pszPath == nullptr) {
        VERB_LOG_ERR(pszVerb, "Invalid param, pszPath : %p", static_cast<const void *>(pszPath));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath(pszPath);
    const std::string strUrl = buildUrl(getLoginInfo(), strPath);
    std::string strReply;
    // The status of the last reply: the one the envelope is read from.
    long lStatus = CHttp::kNoStatus;
    const Sender sendOne = [&send, &lStatus](const char *pszUrl, const char *pszHeader, std::string &strText) {
        return send(pszUrl, pszHeader, strText, lStatus);
    };
    ExchangeResult stResult = exchange(pszVerb, pszTag, strPath, strUrl, true, FailText::Plain, sendOne, strReply);
    if (stResult.udwRet != 0) {
        return stResult.udwRet;
    }
    return envelopeOf(pszVerb, strUrl, strReply, lStatus, enEnvelope, bSpacedText, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::envelopeOf(const char *pszVerb, const std::string &strUrl, const std::string &strReply, long lStatus,
                               Envelope enEnvelope, bool bSpacedText, cJSON **ppCreatedID, cJSON **ppData,
                               cJSON **ppRoot)
{
    uint32_t udwRet = enEnvelope != Envelope::IgnoreStatus
                          ? COvraManager::parseResponse(strReply.c_str(), ppCreatedID, ppData, ppRoot)
                          : COvraManager::parseResponseIgnoreStatus(strReply.c_str(), ppCreatedID, ppData, ppRoot);
    if (udwRet == 0) {
        return 0;
    }
    udwRet = refusedAnswerCode(strReply, udwRet);
    if (enEnvelope == Envelope::StrictAs202) {
        udwRet = COvraManager::hasAuthChallenge(strReply) ? KORVAL_E_AUTH_FAILED : kErrBadReply;
    } else if (udwRet == kErrBadReply &&
               (enEnvelope == Envelope::RefusedByStatus || enEnvelope == Envelope::Optional)) {
        // No envelope: what the device said is its HTTP status alone. An
        // error page is a refusal, whatever it reads.
        if (!CHttp::successStatus(lStatus)) {
            VERB_LOG_ERR(pszVerb, "Refused, http status : %ld, url : %s, response : %s", lStatus, strUrl.c_str(),
                         maskSecretsForLog(strReply).c_str());
            return KORVAL_E_DEVICE_REFUSED;
        }
        if (enEnvelope == Envelope::Optional) {
            return 0;
        }
    }
    const std::string strMasked = maskSecretsForLog(strReply);
    if (bSpacedText) {
        VERB_LOG_ERR(pszVerb, " Parse response fail, retcode : %d, url : %s, response : %s", static_cast<int32_t>(udwRet),
                 strUrl.c_str(), strMasked.c_str());
    } else {
        VERB_LOG_ERR(pszVerb, "Parse response fail, retcode : %d, url : %s, response : %s", static_cast<int32_t>(udwRet),
                 strUrl.c_str(), strMasked.c_str());
    }
    return udwRet;
}

// ---- the verbs as steps ---------------------------------------------------------

COvraBase::CVerbSteps::CVerbSteps(COvraBase &area, const char *pszVerb, const char *pszTag, const char *pszPath,
                                  const char *pszBody)
    : m_area(area),
      m_state(pszVerb, pszTag, pszPath != nullptr ? pszPath : "", "", true, FailText::Plain),
      m_bPut(pszBody != nullptr),
      m_strBody(pszBody != nullptr ? pszBody : "")
{
    if (pszPath == nullptr) {
        VERB_LOG_ERR(pszVerb, "Invalid param, pszPath : %p", static_cast<const void *>(pszPath));
        m_udwRet = KORVAL_E_INVALID_PARAM;
        m_bOver = true;
        return;
    }
    m_state.strUrl = buildUrl(m_area.getLoginInfo(), m_state.strUri);
    m_strLine = m_area.exchangeBegin(m_state);
    if (m_state.stResult.udwRet != 0) {
        m_udwRet = m_state.stResult.udwRet;
        m_bOver = true;
    }
}

std::unique_ptr<CHttpTransfer> COvraBase::CVerbSteps::next()
{
    while (!m_bOver) {
        const char *pszUrl = m_state.strUrl.c_str();
        std::unique_ptr<CHttpTransfer> pTransfer =
            m_bPut ? CHttp::transferPutAll(pszUrl, m_strLine.c_str(), m_strBody.c_str())
                   : CHttp::transferGetByHeader(pszUrl, m_strLine.c_str());
        if (pTransfer != nullptr) {
            return pTransfer;
        }
        std::string strNone;
        take(CHttp::kFailed, strNone);
    }
    return nullptr;
}

void COvraBase::CVerbSteps::take(int32_t dwRet, std::string &strReply)
{
    m_strReply.swap(strReply);
    if (!m_area.exchangeAnswer(m_state, dwRet, m_strReply, m_strLine)) {
        m_bOver = true;
        m_udwRet = m_state.stResult.udwRet;
    }
}

uint32_t COvraBase::CVerbSteps::result(cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    if (m_udwRet != 0) {
        return m_udwRet;
    }
    // Strict reads no status.
    return m_area.envelopeOf(m_state.pszVerb, m_state.strUrl, m_strReply, CHttp::kNoStatus, Envelope::Strict, false,
                             ppCreatedID, ppData, ppRoot);
}

std::unique_ptr<COvraBase::CVerbSteps> COvraBase::ovraGetByHeaderSteps(const char *pszPath)
{
    return std::unique_ptr<CVerbSteps>(new (std::nothrow) CVerbSteps(*this, "ovraGetByHeader", kTagGet, pszPath, nullptr));
}

std::unique_ptr<COvraBase::CVerbSteps> COvraBase::ovraPutAllSteps(const char *pszPath, const char *pszBody)
{
    return std::unique_ptr<CVerbSteps>(
        new (std::nothrow) CVerbSteps(*this, "ovraPutAll", kTagPut, pszPath, pszBody != nullptr ? pszBody : ""));
}

// ---- the verbs ---------------------------------------------------------------

uint32_t COvraBase::ovraGetByHeader(const char *pszPath, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    auto send = [](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpGetByHeader(url, header, reply, &status);
    };
    return envelopeVerb(__func__, kTagGet, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraGetByHeaderWithTime(const char *pszPath, uint32_t udwTimeOut, cJSON **ppCreatedID,
                                            cJSON **ppData, cJSON **ppRoot)
{
    auto send = [udwTimeOut](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpGetByHeaderWithTime(url, header, udwTimeOut, reply, &status);
    };
    return envelopeVerb(__func__, kTagGet, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPutAll(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                               cJSON **ppRoot, Envelope enEnvelope)
{
    auto send = [pszBody](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPutAll(url, header, pszBody, reply, &status);
    };
    return envelopeVerb(__func__, kTagPut, pszPath, send, enEnvelope, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPutAllSetDiskMode(const char *pszPath, const char *pszBody, cJSON **ppCreatedID,
                                          cJSON **ppData, cJSON **ppRoot)
{
    auto send = [pszBody](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPutAllSetDiskMode(url, header, pszBody, reply, &status);
    };
    return envelopeVerb(__func__, kTagPut, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPutByHeader(const char *pszPath, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    auto send = [](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPutByHeader(url, header, reply, &status);
    };
    return envelopeVerb(__func__, kTagPut, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPutWithTime(const char *pszPath, const char *pszBody, uint32_t udwTimeOut,
                                    cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    auto send = [pszBody, udwTimeOut](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPutWithTime(url, header, pszBody, udwTimeOut, reply, &status);
    };
    return envelopeVerb(__func__, kTagPut, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPostAll(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                                cJSON **ppRoot)
{
    auto send = [pszBody](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPostAll(url, header, pszBody, reply, &status);
    };
    return envelopeVerb(__func__, kTagPost, pszPath, send, Envelope::Strict, true, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPostAllIgnoreStatus(const char *pszPath, const char *pszBody, cJSON **ppCreatedID,
                                            cJSON **ppData, cJSON **ppRoot)
{
    auto send = [pszBody](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPostAll(url, header, pszBody, reply, &status);
    };
    return envelopeVerb(__func__, kTagPost, pszPath, send, Envelope::IgnoreStatus, true, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPostWithTime(const char *pszPath, const char *pszBody, uint32_t udwTimeOut,
                                     cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    auto send = [pszBody, udwTimeOut](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPostWithTime(url, header, pszBody, udwTimeOut, reply, &status);
    };
    return envelopeVerb(__func__, kTagPost, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPostMimeAll(const char *pszPath, const char *pszFileName, cJSON **ppCreatedID,
                                    cJSON **ppData, cJSON **ppRoot)
{
    auto send = [pszFileName, this](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPostMimeAll(url, header, pszFileName, reply, m_pFileTransfers, &status);
    };
    return envelopeVerb(__func__, kTagPost, pszPath, send, Envelope::Strict, true, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraPostFileByForm(const char *pszPath, const char *pszFileName, cJSON **ppCreatedID,
                                       cJSON **ppData, cJSON **ppRoot, Envelope enEnvelope)
{
    auto send = [pszFileName, this](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpPostFileByForm(url, header, pszFileName, reply, m_pFileTransfers, &status);
    };
    return envelopeVerb(__func__, kTagPost, pszPath, send, enEnvelope, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraDeleteAll(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                                  cJSON **ppRoot)
{
    auto send = [pszBody](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpDeleteAll(url, header, pszBody, reply, &status);
    };
    return envelopeVerb(__func__, kTagDelete, pszPath, send, Envelope::Strict, true, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraDeleteByHeader(const char *pszPath, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    auto send = [](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpDeleteByHeader(url, header, reply, &status);
    };
    return envelopeVerb(__func__, kTagDelete, pszPath, send, Envelope::Strict, true, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraDeleteWithTime(const char *pszPath, const char *pszBody, uint32_t udwTimeOut,
                                       cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    auto send = [pszBody, udwTimeOut](const char *url, const char *header, std::string &reply, long &status) {
        return CHttp::httpDeleteWithTime(url, header, pszBody, udwTimeOut, reply, &status);
    };
    return envelopeVerb(__func__, kTagDelete, pszPath, send, Envelope::Strict, false, ppCreatedID, ppData, ppRoot);
}

uint32_t COvraBase::ovraGetImageDataByHeader(const char *pszUrl, int32_t dwCapacity, char *pBuffer,
                                             int32_t *pdwReceived)
{
    const char *pszVerb = __func__;
    if (pszUrl == nullptr) {
        VERB_LOG_ERR(pszVerb, "Invalid param, pszUrl : %p", static_cast<const void *>(pszUrl));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strUrl(pszUrl);
    int32_t dwReceived = 0;
    int32_t *pdwSize = pdwReceived != nullptr ? pdwReceived : &dwReceived;
    auto send = [dwCapacity, pBuffer, pdwSize, this](const char *url, const char *header, std::string &reply) {
        return CHttp::ovraGetImageDataByHeader(url, header, dwCapacity, pBuffer, pdwSize, reply, m_pFileTransfers);
    };
    std::string strReply;
    ExchangeResult stResult =
        exchange(pszVerb, kTagGet, strUrl, strUrl, isDeviceUrl(getLoginInfo(), strUrl), FailText::Plain, send, strReply);
    if (stResult.udwRet == 0 && stResult.bChallengedAgain) {
        // The buffer holds the refusal, not a picture.
        VERB_LOG_ERR(pszVerb, "Authentication failed, retcode: %d, url : %s", 11201, strUrl.c_str());
        return KORVAL_E_AUTH_FAILED;
    }
    return stResult.udwRet;
}

uint32_t COvraBase::ovraGetFileByHeader(const char *pszUri, const char *pszUrl, const char *pszFileName,
                                        std::string &strReply, size_t udwLimit)
{
    const char *pszVerb = __func__;
    if (pszUri == nullptr || pszUrl == nullptr) {
        VERB_LOG_ERR(pszVerb, "Invalid param, pszUri : %p, pszUrl : %p", static_cast<const void *>(pszUri),
                 static_cast<const void *>(pszUrl));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strUrl(pszUrl);
    const bool bAllowed = isDeviceUrl(getLoginInfo(), strUrl);
    std::string strText;
    if (pszFileName != nullptr) {
        auto send = [pszFileName, udwLimit, this](const char *url, const char *header, std::string &reply) {
            return CHttp::httpGetFileByHeader(url, header, pszFileName, reply, udwLimit, m_pFileTransfers);
        };
        ExchangeResult stResult = exchange(pszVerb, kTagGet, pszUri, strUrl, bAllowed, FailText::Plain, send, strText);
        if (stResult.udwRet == 0 && stResult.bChallengedAgain) {
            // Refused again: the client removed the file, nothing was saved.
            VERB_LOG_ERR(pszVerb, "Authentication failed, retcode: %d, url : %s", 11201, strUrl.c_str());
            return KORVAL_E_AUTH_FAILED;
        }
        return stResult.udwRet;
    }
    auto send = [this](const char *url, const char *header, std::string &reply) {
        return CHttp::httpGetBodyByHeader(url, header, reply, m_pFileTransfers);
    };
    ExchangeResult stResult = exchange(pszVerb, kTagGet, pszUri, strUrl, bAllowed, FailText::Plain, send, strText);
    if (stResult.udwRet == 0 && stResult.bChallengedAgain) {
        // The text is the refusal, not the file.
        VERB_LOG_ERR(pszVerb, "Authentication failed, retcode: %d, url : %s", 11201, strUrl.c_str());
        return KORVAL_E_AUTH_FAILED;
    }
    if (stResult.udwRet == 0) {
        strReply = strText;
    }
    return stResult.udwRet;
}

uint32_t COvraBase::ovraHttpWithoutParse(const char *pszPath, uint32_t udwMethod, const char *pszBody,
                                         std::string &strReply)
{
    const char *pszVerb = __func__;
    const char *pszTag = nullptr;
    Sender send;
    switch (udwMethod) {
    case kOvraMethodPut:
        pszTag = kTagPut;
        send = [pszBody](const char *url, const char *header, std::string &reply) {
            return CHttp::httpPutAll(url, header, pszBody, reply);
        };
        break;
    case kOvraMethodPost:
        pszTag = kTagPost;
        send = [pszBody](const char *url, const char *header, std::string &reply) {
            return CHttp::httpPostAll(url, header, pszBody, reply);
        };
        break;
    case kOvraMethodGet:
        pszTag = kTagGet;
        send = [](const char *url, const char *header, std::string &reply) {
            return CHttp::httpGetByHeader(url, header, reply);
        };
        break;
    case kOvraMethodDelete:
        pszTag = kTagDelete;
        send = [pszBody](const char *url, const char *header, std::string &reply) {
            return CHttp::httpDeleteAll(url, header, pszBody, reply);
        };
        break;
    default:
        VERB_LOG_ERR(pszVerb, "HTTP Method error.udwMethod: %d", static_cast<int32_t>(udwMethod));
        return kErrUnspecified;
    }
    if (pszPath == nullptr) {
        VERB_LOG_ERR(pszVerb, "Invalid param, pszPath : %p", static_cast<const void *>(pszPath));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath(pszPath);
    const std::string strUrl = buildUrl(getLoginInfo(), strPath);
    return exchange(pszVerb, pszTag, strPath, strUrl, true, FailText::WithoutParse, send, strReply).udwRet;
}

}  // namespace ns_Velkit
