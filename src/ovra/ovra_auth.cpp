// Authorization lines of Ovra requests: pre-emptive Digest (MD5 or SHA-256,
// with or without qop), the Digest answer to a challenge, Basic, and the
// nonce-only line the login keeps.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>

#include "src/ovra/ovra_manager.h"

namespace ns_Velkit {

namespace {

std::string hexOf(const unsigned char *p, unsigned int n)
{
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        s += kHex[p[i] >> 4];
        s += kHex[p[i] & 0x0F];
    }
    return s;
}

std::string digestHex(bool bSha256, const std::string &strText)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(strText.data(), strText.size(), md, &n, bSha256 ? EVP_sha256() : EVP_md5(), nullptr) != 1) {
        return std::string();
    }
    return hexOf(md, n);
}

std::string clientNonce()
{
    unsigned char raw[10] = {};
    RAND_bytes(raw, sizeof(raw));
    return hexOf(raw, sizeof(raw));
}

std::string base64Of(const std::string &strText)
{
    std::string out(4 * ((strText.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&out[0]),
                            reinterpret_cast<const unsigned char *>(strText.data()), static_cast<int>(strText.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

}  // namespace

std::string COvraManager::buildDigestLine(const std::string &strMethod, const std::string &strUser,
                                          const std::string &strRealm, const std::string &strPassword,
                                          const std::string &strNonce, const std::string &strQop,
                                          const std::string &strUri, const std::string &strAlgorithm)
{
    const bool bSha256 = (strAlgorithm == "SHA-256");
    const std::string strHA1 = digestHex(bSha256, strUser + ":" + strRealm + ":" + strPassword);
    const std::string strHA2 = digestHex(bSha256, strMethod + strUri);

    std::string strLine = "Authorization: Digest username=\"" + strUser + "\", realm=\"" + strRealm +
                          "\", nonce=\"" + strNonce + "\", ";
    if (bSha256) {
        strLine += "algorithm=\"" + strAlgorithm + "\", ";
    }
    strLine += "uri=\"" + strUri + "\", response=\"";
    if (strQop.empty()) {
        strLine += digestHex(bSha256, strHA1 + ":" + strNonce + ":" + strHA2) + "\"";
        return strLine;
    }
    const std::string strCnonce = clientNonce();
    const char kNonceCount[] = "00000001";
    strLine += digestHex(bSha256, strHA1 + ":" + strNonce + ":" + kNonceCount + ":" + strCnonce + ":" + strQop + ":" +
                                      strHA2);
    strLine += "\", qop=" + strQop + ", nc=" + kNonceCount + ", cnonce=\"" + strCnonce + "\"";
    return strLine;
}

void COvraManager::buildBasicAuthorization(const std::string &strUser, const std::string &strPassword,
                                           std::string &strLine)
{
    strLine = "Authorization: Basic " + base64Of(strUser + ":" + strPassword);
}

std::string COvraManager::buildNonceAuthorization(const std::string &strNonce)
{
    char szLine[512];
    std::snprintf(szLine, sizeof(szLine), "Authorization: Digest nonce=\"%s\"", strNonce.c_str());
    return szLine;
}

}  // namespace ns_Velkit
