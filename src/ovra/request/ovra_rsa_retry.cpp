#include "src/ovra/request/ovra_rsa_retry.h"

#include <mutex>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {
constexpr int32_t kKeyModeV10 = 0;
constexpr int32_t kKeyModeV11 = 2;

uint32_t fetchKey(COvraBase &area, const char *pszPath, int32_t dwMode, DevLoginInfo &stLoginInfo)
{
    return ovraRequest(OVRA_HERE, area, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        std::string strE;
        std::string strN;
        if (CJsonFunc::GetStdString(pData, "RSAPublicKeyE", strE) != 0 ||
            CJsonFunc::GetStdString(pData, "RSAPublicKeyN", strN) != 0) {
            KLOG_ERR("RSA public key is NULL");
            return KORVAL_E_JSON_NODE;
        }
        stLoginInfo.m_strRSAPublicKeyE = strE;
        stLoginInfo.m_strRSAPublicKeyN = strN;
        stLoginInfo.m_enAuthMode = dwMode;
        return 0u;
    });
}
}  // namespace

OvraCipherPin ovraEncryptPin(const DevLoginInfo &stLoginInfo, const char *pszPlain)
{
    OvraCipherPin stPin;
    stPin.strKeyE = stLoginInfo.m_strRSAPublicKeyE;
    stPin.strKeyN = stLoginInfo.m_strRSAPublicKeyN;
    char szCipher[kRsaBase64Length + 1] = {};
    // A key read over V1.1 gives its exponent in hexadecimal.
    uint32_t udwMode = stLoginInfo.m_enAuthMode == kKeyModeV11 ? 1 : 0;
    // Credential encryptions run one at a time, under a lock of their own:
    // device lookups never wait for them.
    static std::mutex s_rsaLock;
    std::lock_guard<std::mutex> guard(s_rsaLock);
    if (CCommonFunc::RSAEncode(udwMode, stPin.strKeyE.c_str(), stPin.strKeyN.c_str(),
                               pszPlain != nullptr ? pszPlain : "", szCipher) == 0) {
        stPin.strPin = szCipher;
    }
    return stPin;
}

uint32_t ovraEncryptCredential(const DevLoginInfo &stLoginInfo, const char *pszPlain, std::string &strCipher)
{
    OvraCipherPin stPin = ovraEncryptPin(stLoginInfo, pszPlain);
    if (stPin.strPin.empty()) {
        KLOG_ERR("RSA encrypt fail, key mode : %d", stLoginInfo.m_enAuthMode);
        return kErrNoCipher;
    }
    strCipher = stPin.strPin;
    return 0;
}

uint32_t ovraAddCipher(cJSON *pBody, const char *pszKey, const DevLoginInfo &stLoginInfo, const char *pszPlain)
{
    std::string strCipher;
    uint32_t udwRet = ovraEncryptCredential(stLoginInfo, pszPlain, strCipher);
    if (udwRet != 0) {
        return udwRet;
    }
    return cJSON_AddStringToObject(pBody, pszKey, strCipher.c_str()) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}

uint32_t ovraAddPublicKey(cJSON *pBody, const DevLoginInfo &stLoginInfo)
{
    cJSON *pKey = cJSON_AddObjectToObject(pBody, "RSAPublicKey");
    if (pKey == nullptr || cJSON_AddStringToObject(pKey, "RSAPublicKeyE", stLoginInfo.m_strRSAPublicKeyE.c_str()) == nullptr ||
        cJSON_AddStringToObject(pKey, "RSAPublicKeyN", stLoginInfo.m_strRSAPublicKeyN.c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

uint32_t ovraFetchDeviceKey(COvraBase &area, DevLoginInfo &stLoginInfo, int32_t dwExFailLevel, const char *pszV11Text)
{
    uint32_t udwRet = fetchKey(area, "/OVRA/V1.1/System/Security/RSA", kKeyModeV11, stLoginInfo);
    if (udwRet == 0) {
        return 0;
    }
    if (pszV11Text != nullptr) {
        KLOG(dwExFailLevel, "%s", pszV11Text);
    } else {
        KLOG(dwExFailLevel, "Get RSA Public Key Ex faild");
    }
    udwRet = fetchKey(area, "/OVRA/V1.0/System/Security/RSA", kKeyModeV10, stLoginInfo);
    if (udwRet != 0) {
        KLOG_ERR("Get RSA Public Key faild");
    }
    return udwRet;
}

namespace {
// pTarget null: the key goes into a copy of the area's record taken after
// the first attempt.
uint32_t sendWithKeyRetry(COvraBase &area, DevLoginInfo *pTarget, int32_t dwExFailLevel, const char *pszV11Text,
                          const std::function<uint32_t()> &send)
{
    uint32_t udwRet = send();
    if (udwRet == 0) {
        return 0;
    }
    if (udwRet != KORVAL_E_RSA_KEY_EXPIRED && udwRet != kErrNoCipher) {
        KLOG_ERR("Parse responce fail, retcode : %d", udwRet);
        return udwRet;
    }
    DevLoginInfo stCopy;
    if (pTarget == nullptr) {
        stCopy = area.getLoginInfo();
        pTarget = &stCopy;
    }
    udwRet = ovraFetchDeviceKey(area, *pTarget, dwExFailLevel, pszV11Text);
    if (udwRet != 0) {
        return udwRet;
    }
    // Only this area object takes the new key.
    area.setLoginInfo(*pTarget);
    udwRet = send();
    return udwRet == kErrNoCipher ? KORVAL_E_CONNECT_FAILED : udwRet;
}
}  // namespace

uint32_t ovraSendWithKeyRetry(COvraBase &area, DevLoginInfo &stLoginInfo, const std::function<uint32_t()> &send)
{
    return sendWithKeyRetry(area, &stLoginInfo, LOG_LEVEL_DBG, nullptr, send);
}

uint32_t ovraSendWithKeyRetry(COvraBase &area, const std::function<uint32_t()> &send, const char *pszV11Warning)
{
    return sendWithKeyRetry(area, nullptr, pszV11Warning != nullptr ? LOG_LEVEL_WAR : LOG_LEVEL_DBG, pszV11Warning,
                            send);
}

uint32_t ovraSendWithKeyRetryAt(COvraBase &area, int32_t dwExFailLevel, const std::function<uint32_t()> &send)
{
    return sendWithKeyRetry(area, nullptr, dwExFailLevel, nullptr, send);
}

}  // namespace ns_Velkit
