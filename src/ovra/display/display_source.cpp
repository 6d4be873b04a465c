#include "src/ovra/display/display_source.h"

#include <openssl/crypto.h>

#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_rsa_retry.h"

namespace ns_Velkit {

namespace {

constexpr int32_t kKeyModeV10 = 0;
constexpr int32_t kKeyModeV11 = 2;

}  // namespace

uint32_t zrAddSourceKey(cJSON *pSource, const DevLoginInfo &stLogin)
{
    return ovraAddPublicKey(pSource, stLogin);
}

uint32_t zrAddInputKey(cJSON *pSource, const DevLoginInfo &stLogin, uint32_t udwCredentialFlag)
{
    if (udwCredentialFlag != 1 || (stLogin.m_enAuthMode != kKeyModeV10 && stLogin.m_enAuthMode != kKeyModeV11)) {
        return 0;
    }
    return zrAddSourceKey(pSource, stLogin);
}

// Hand-built: the PIN goes out encrypted with the session's key, and only with credential flag 1.
uint32_t zrAddSourceCredentials(cJSON *pSource, const DevLoginInfo &stLogin, uint32_t udwCredentialFlag,
                                const ZRSourceCredentials &stCredentials)
{
    if (udwCredentialFlag != 1) {
        return 0;
    }
    // Only a key from one of the two key requests protects the PIN; the
    // keyless scrambler would put it on the wire as good as readable.
    if (stLogin.m_enAuthMode != kKeyModeV10 && stLogin.m_enAuthMode != kKeyModeV11) {
        return kErrNoCipher;
    }
    const std::string strPlainPin(stCredentials.pszPIN, strnlen(stCredentials.pszPIN, stCredentials.uPINSize));
    std::string strCipher;
    const uint32_t udwRet = ovraEncryptCredential(stLogin, strPlainPin.c_str(), strCipher);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strName(stCredentials.pszLoginName,
                              strnlen(stCredentials.pszLoginName, stCredentials.uLoginNameSize));
    if (cJSON_AddStringToObject(pSource, "LoginName", strName.c_str()) == nullptr ||
        cJSON_AddStringToObject(pSource, "PIN", strCipher.c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

uint32_t zrSendWithSource(COvraBase &display, int32_t dwExFailLevel, const std::function<uint32_t()> &send)
{
    return ovraSendWithKeyRetryAt(display, dwExFailLevel, send);
}

// Hand-built: the credentials come scrambled and are unscrambled into the caller's fields.
void zrReadSourceCredentials(const cJSON *pSource, char (&szLoginName)[256], char (&szPIN)[256])
{
    struct Field {
        const char *pszKey;
        char *pszOut;
    };
    for (const Field &field : {Field{"LoginName", szLoginName}, Field{"PIN", szPIN}}) {
        std::string strText;
        (void)CJsonFunc::GetStdString(pSource, field.pszKey, strText);
        char szPlain[kScrambleMax + 1] = {};
        CCommonFunc::unscramblePasswd(strText.c_str(), szPlain);
        const size_t uLength = strnlen(szPlain, sizeof(szLoginName) - 1);
        std::memcpy(field.pszOut, szPlain, uLength);
        field.pszOut[uLength] = '\0';
        OPENSSL_cleanse(szPlain, sizeof(szPlain));
    }
}

}  // namespace ns_Velkit
