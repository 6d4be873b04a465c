// The session requests of the security area: login, logout, keep-alive, the
// device's RSA key and the password change.
#include <cjson/cJSON.h>

#include <new>
#include <string>
#include <vector>

#include "base/json_func.h"
#include "base/log_mask.h"
#include "base/velkit_func.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/security_OVRA.h"

namespace ns_Velkit {

namespace {

const char kLoginPath[] = "/OVRA/V1.0/System/Security/Login";
const char kLogoutPath[] = "/OVRA/V1.0/System/Security/Logout";
const char kKeepAlivePath[] = "/OVRA/V1.0/System/Security/KeepAlive";
const char kChangePwdPath[] = "/OVRA/V1.0/System/Security/ChangePwd";
const char kRsaPathV10[] = "/OVRA/V1.0/System/Security/RSA";
const char kRsaPathV11[] = "/OVRA/V1.1/System/Security/RSA";
constexpr int32_t kAuthModeV10 = 0;
constexpr int32_t kAuthModeV11 = 2;

bool isLockState(uint32_t udwCode)
{
    return udwCode == 11201 || udwCode == 11211 || udwCode == 3;
}

void freeTree(cJSON *&pRoot)
{
    if (pRoot != nullptr) {
        cJSON_Delete(pRoot);
        pRoot = nullptr;
    }
}

// The login body: both addresses of the session and the device's port.
struct LoginBody {
    std::string strLocalAddress;
    uint32_t udwLocalType;
    uint32_t udwServerPort;
    std::string strServerAddress;
    uint32_t udwServerType;
};
constexpr OvraField kLoginLocal[] = {
    OVRA_STRING(LoginBody, strLocalAddress, "Address"),
    OVRA_U32(LoginBody, udwLocalType, "AddressType"),
};
constexpr OvraField kLoginServer[] = {
    OVRA_STRING(LoginBody, strServerAddress, "Address"),
    OVRA_U32(LoginBody, udwServerType, "AddressType"),
};
constexpr OvraField kLoginFields[] = {
    OVRA_OBJ(LoginBody, "LocalAddress", kLoginLocal),
    OVRA_U32(LoginBody, udwServerPort, "ServerPort"),
    OVRA_OBJ(LoginBody, "ServerAddress", kLoginServer),
};

constexpr OvraField kLockFields[] = {
    OVRA_I32(OvraLoginLockInfo, dwRemainLockTimes, "RemainLockTimes"),
    OVRA_I32(OvraLoginLockInfo, dwRemainUnlockTime, "RemainUnlockTime"),
};

struct LoginReply {
    uint32_t udwSession;
};
constexpr OvraField kLoginReply[] = {
    OVRA_U32(LoginReply, udwSession, "Session"),
};

struct PasswordBody {
    std::string strOld;
    std::string strNew;
};
constexpr OvraField kPasswordFields[] = {
    OVRA_STRING(PasswordBody, strOld, "oldpwd"),
    OVRA_STRING(PasswordBody, strNew, "newpwd"),
};

struct RsaKeyReply {
    std::string strE;
    std::string strN;
};
constexpr OvraField kRsaFields[] = {
    OVRA_STRING(RsaKeyReply, strE, "RSAPublicKeyE").required(KORVAL_E_JSON_NODE, "RSAPublicKeyE is NULL"),
    OVRA_STRING(RsaKeyReply, strN, "RSAPublicKeyN").required(KORVAL_E_JSON_NODE, "RSAPublicKeyN is NULL"),
};

std::string base64Of(const std::string &strText)
{
    std::vector<char> out(4 * ((strText.size() + 2) / 3) + 1, '\0');
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strText.data()),
                              static_cast<uint32_t>(strText.size()), out.data());
    return std::string(out.data());
}

}  // namespace

uint32_t CSecurityOVRA::login(DevLoginInfo &stLoginInfo, OvraLoginLockInfo *pstLockInfo, uint32_t &udwSession)
{
    uint16_t uwPort = static_cast<uint16_t>(stLoginInfo.m_udwPort);
    if (CCommonFunc::GetLocalIP(stLoginInfo.m_strDevIP.c_str(), uwPort, stLoginInfo.m_strLocalIP) != 0) {
        KLOG_WAR("Get local ip address failed. ip : %s, port : %d, user : %s", stLoginInfo.m_strDevIP.c_str(),
                 uwPort, stLoginInfo.m_strUserName.c_str());
        return KORVAL_E_CONNECT_FAILED;
    }
    std::string strUrl = COvraBase::buildUrl(stLoginInfo, kLoginPath);

    std::string strReply;
    CHttp::httpPutByHeader(strUrl.c_str(), stLoginInfo.m_strAuthorization.c_str(), strReply);
    if (strReply.empty()) {
        KLOG_ERR("Login, Http Put Connect the device faild, url : %s, header : %s", strUrl.c_str(),
                 maskSecretsForLog(stLoginInfo.m_strAuthorization).c_str());
        return KORVAL_E_CONNECT_FAILED;
    }

    // The challenge is read by the same standards-based reader as every other
    // request: quoted or bare values, any parameter order.
    std::string strRealm;
    std::string strNonce;
    std::string strQop;
    std::string strAlgorithm;
    COvraManager::getChallengeValue(strReply, "realm", strRealm);
    COvraManager::getChallengeValue(strReply, "nonce", strNonce);
    COvraManager::getChallengeValue(strReply, "qop", strQop);
    COvraManager::getChallengeValue(strReply, "algorithm", strAlgorithm);
    stLoginInfo.m_strRealm = strRealm;
    storeLoginChallenge(strNonce, strQop, strAlgorithm, stLoginInfo.m_strRealm);
    stLoginInfo.m_strAuthorization =
        COvraManager::buildDigestAuthorization("PUT:", stLoginInfo, strNonce, strQop, kLoginPath, strAlgorithm);
    if (stLoginInfo.m_strAuthorization.empty() && !strNonce.empty()) {
        // A value no header line carries as given: no answer goes out.
        KLOG_ERR("Login, Digest answer cannot be written, retcode : %d, url : %s", KORVAL_E_AUTH_FAILED,
                 strUrl.c_str());
        return KORVAL_E_AUTH_FAILED;
    }

    LoginBody stBody;
    uint32_t udwType = CCommonFunc::isIPv4Addr(stLoginInfo.m_strDevIP.c_str()) == 1 ? 0 : 1;
    stBody.strLocalAddress = stLoginInfo.m_strLocalIP;
    stBody.udwLocalType = udwType;
    stBody.udwServerPort = stLoginInfo.m_udwPort;
    stBody.strServerAddress = stLoginInfo.m_strDevIP;
    stBody.udwServerType = udwType;
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kLoginFields, stBody, strBody, true);
    if (udwRet != 0) {
        return udwRet;
    }

    int32_t dwRet = CHttp::httpPutAll(strUrl.c_str(), stLoginInfo.m_strAuthorization.c_str(), strBody.c_str(),
                                      strReply);
    if (dwRet != 0) {
        KLOG_ERR("Login, Http Put login fail, url : %s, header : %s", strUrl.c_str(),
                 maskSecretsForLog(stLoginInfo.m_strAuthorization).c_str());
        return static_cast<uint32_t>(dwRet);
    }

    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    udwRet = refusedAnswerCode(strReply, COvraManager::parseResponse(strReply.c_str(), &pCreatedID, &pData, &pRoot));
    if (udwRet != 0) {
        KLOG_ERR("Login, Parse response fail, retcode : %d, url : %s, response : %s", udwRet, strUrl.c_str(),
                 maskSecretsForLog(strReply).c_str());
        if (isLockState(udwRet) && pstLockInfo != nullptr && pData != nullptr) {
            ovraReadRecord(pData, kLockFields, *pstLockInfo);
        }
        freeTree(pRoot);
        return udwRet;
    }
    LoginReply stReply{udwSession};
    ovraReadRecord(pData, kLoginReply, stReply);
    udwSession = stReply.udwSession;
    freeTree(pRoot);
    setLoginInfo(stLoginInfo);
    return 0;
}

uint32_t CSecurityOVRA::logout()
{
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPutAll(kLogoutPath, "", &pCreatedID, &pData, &pRoot);
    freeTree(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d, %p", udwRet, static_cast<void *>(this));
        return udwRet;
    }
    return 0;
}

std::unique_ptr<COvraAreaCallSteps> CSecurityOVRA::keepAliveSteps()
{
    // Failures are logged under the name of the keep-alive.
    const OvraCallSite site{KORVAL_FILE, __LINE__, "keepAlive"};
    return std::unique_ptr<COvraAreaCallSteps>(
        new (std::nothrow) COvraAreaCallSteps(*this, OvraVerb::Put, kKeepAlivePath, std::string(), site));
}

void CSecurityOVRA::readKeepAliveStatus(const OvraReply &reply, std::string &strStatus)
{
    // Only a text is taken: a status of another type is logged by the reader
    // and leaves the caller's text as it was.
    CJsonFunc::GetStdString(reply.data(), "DeviceStatusCode", strStatus);
}

uint32_t CSecurityOVRA::keepAlive(std::string &strStatus)
{
    std::unique_ptr<COvraAreaCallSteps> pSteps = keepAliveSteps();
    if (pSteps == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    runSteps(*pSteps);
    OvraReply reply;
    uint32_t udwRet = pSteps->result(reply);
    if (udwRet != 0) {
        return udwRet;
    }
    readKeepAliveStatus(reply, strStatus);
    return 0;
}

uint32_t CSecurityOVRA::getRSAPublicKeyEx(DevLoginInfo &stLoginInfo, const std::string &strNonce,
                                          const std::string &strQop, const std::string &strAlgorithm)
{
    return fetchRSAPublicKey(kRsaPathV11, kAuthModeV11, stLoginInfo, strNonce, strQop, strAlgorithm);
}

uint32_t CSecurityOVRA::getRSAPublicKey(DevLoginInfo &stLoginInfo, const std::string &strNonce,
                                        const std::string &strQop, const std::string &strAlgorithm)
{
    return fetchRSAPublicKey(kRsaPathV10, kAuthModeV10, stLoginInfo, strNonce, strQop, strAlgorithm);
}

uint32_t CSecurityOVRA::fetchRSAPublicKey(const char *pszPath, int32_t dwAuthMode, DevLoginInfo &stLoginInfo,
                                          std::string strNonce, std::string strQop, std::string strAlgorithm)
{
    std::string strUrl = COvraBase::buildUrl(stLoginInfo, pszPath);
    // This request's own line; the record's line is not touched.
    std::string strLine =
        COvraManager::buildDigestAuthorization("GET:", stLoginInfo, strNonce, strQop, pszPath, strAlgorithm);
    // A Digest answer due that cannot be written (a value no header line
    // carries as given) is not sent, nor the request.
    auto unwritable = [&]() {
        KLOG_ERR("Digest answer cannot be written, retcode: %d, url : %s", KORVAL_E_AUTH_FAILED, strUrl.c_str());
        return KORVAL_E_AUTH_FAILED;
    };
    if (strLine.empty() && !strNonce.empty()) {
        return unwritable();
    }
    std::string strReply;
    int32_t dwRet = CHttp::httpGetByHeader(strUrl.c_str(), strLine.c_str(), strReply);
    if (dwRet != 0) {
        KLOG_ERR("Fail, retcode: %d, url : %s", dwRet, strUrl.c_str());
        return static_cast<uint32_t>(dwRet);
    }
    if (COvraManager::hasAuthChallenge(strReply)) {
        if (COvraManager::offersAuthScheme(strReply, "Digest")) {
            DevLoginInfo stChallenged = stLoginInfo;
            COvraManager::parseAuthChallenge(stChallenged, "GET:", strReply, pszPath, strNonce, strQop,
                                             strAlgorithm, strLine);
            if (strLine.empty()) {
                return unwritable();
            }
        } else if (COvraManager::offersAuthScheme(strReply, "Basic") && !digestEstablished(strNonce)) {
            COvraManager::buildBasicAuthorization(stLoginInfo.m_strUserName, stLoginInfo.m_strPassword, strLine);
        } else {
            KLOG_ERR("Http Authentication mode not supported, retcode: %d, url : %s", KORVAL_E_AUTH_FAILED,
                     strUrl.c_str());
            return KORVAL_E_AUTH_FAILED;
        }
        dwRet = CHttp::httpGetByHeader(strUrl.c_str(), strLine.c_str(), strReply);
        if (dwRet != 0) {
            KLOG_ERR("Fail, retcode: %d, url : %s", dwRet, strUrl.c_str());
            return static_cast<uint32_t>(dwRet);
        }
    }
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet =
        refusedAnswerCode(strReply, COvraManager::parseResponse(strReply.c_str(), &pCreatedID, &pData, &pRoot));
    if (udwRet != 0) {
        KLOG_ERR("Parse responce fail, retcode : %d, url : %s, response : %s", udwRet, strUrl.c_str(),
                 maskSecretsForLog(strReply).c_str());
        freeTree(pRoot);
        return udwRet;
    }
    // A reply without both halves of the key is no key: the caller then
    // tries the other request version instead of keeping half a key.
    RsaKeyReply stKey;
    udwRet = ovraReadRecord(pData, kRsaFields, stKey);
    if (udwRet != 0) {
        freeTree(pRoot);
        return udwRet;
    }
    stLoginInfo.m_strRSAPublicKeyE = stKey.strE;
    stLoginInfo.m_strRSAPublicKeyN = stKey.strN;
    stLoginInfo.m_enAuthMode = dwAuthMode;
    if (dwAuthMode == kAuthModeV11) {
        KLOG_DBG("Success, m_enAuthMode : %d, url : %s, response : %s", dwAuthMode, strUrl.c_str(),
                 maskSecretsForLog(strReply).c_str());
    }
    freeTree(pRoot);
    return 0;
}

uint32_t CSecurityOVRA::changePassword(const char *pszNewPassword)
{
    if (pszNewPassword == nullptr) {
        KLOG_ERR("Invalid param, pszNewPassword : %p", static_cast<const void *>(pszNewPassword));
        return KORVAL_E_INVALID_PARAM;
    }
    DevLoginInfo stLoginInfo = getLoginInfo();
    PasswordBody stBody{base64Of(stLoginInfo.m_strPassword), base64Of(pszNewPassword)};
    return OVRA_SEND_RECORD(OvraVerb::Put, kChangePwdPath, kPasswordFields, stBody, true, 0);
}

}  // namespace ns_Velkit
