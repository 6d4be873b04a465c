// Authorization lines of Ovra requests: pre-emptive Digest (MD5 or SHA-256,
// with or without qop), the Digest answer to a challenge, Basic, and the
// nonce-only line the login keeps.
#include <cstdio>
#include <cstring>

#include "base/md5.h"
#include "base/sha256.h"
#include "base/velkit_func.h"
#include "src/ovra/ovra_manager.h"

namespace ns_Velkit {

namespace {

std::string digestHex(bool bSha256, const std::string &strText)
{
    char szHex[65] = {};
    if (bSha256) {
        SHA256_HexString(strText.data(), static_cast<uint32_t>(strText.size()), szHex);
    } else {
        MD5_HexString(strText.data(), static_cast<uint32_t>(strText.size()), szHex);
    }
    return szHex;
}

std::string clientNonce()
{
    char szNonce[64] = {};
    CCommonFunc::CalcNonce(sizeof(szNonce), szNonce);
    return szNonce;
}

std::string base64Of(const std::string &strText)
{
    std::string strOut(4 * ((strText.size() + 2) / 3) + 1, '\0');
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strText.data()), static_cast<uint32_t>(strText.size()),
                              &strOut[0]);
    strOut.resize(std::strlen(strOut.c_str()));
    return strOut;
}

}  // namespace

void storeDigestText(char *pszDst, const std::string &strValue, size_t udwMax)
{
    if (pszDst == nullptr) {
        return;
    }
    size_t len = strValue.size() < udwMax ? strValue.size() : udwMax;
    std::memcpy(pszDst, strValue.data(), len);
    pszDst[len] = '\0';
}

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

std::string COvraManager::buildDigestAuthorization(const std::string &strMethod, const DevLoginInfo &stLoginInfo,
                                                   const std::string &strNonce, const std::string &strQop,
                                                   const std::string &strUri, const std::string &strAlgorithm)
{
    if (strNonce.empty()) {
        return std::string();
    }
    return buildDigestLine(strMethod, stLoginInfo.m_strUserName, stLoginInfo.m_strRealm, stLoginInfo.m_strPassword,
                           strNonce, strQop, strUri, strAlgorithm);
}

void COvraManager::parseAuthChallenge(DevLoginInfo &stLoginInfo, const std::string &strMethod,
                                      const std::string &strReply, const std::string &strUri, std::string &strNonce,
                                      std::string &strQop, std::string &strAlgorithm, std::string &strLine)
{
    buildDigestFromChallenge(stLoginInfo, strMethod, strUri, strReply, strNonce, strQop, strAlgorithm, strLine);
}

void COvraManager::buildDigestFromChallenge(DevLoginInfo &stLoginInfo, const std::string &strMethod,
                                            const std::string &strUri, const std::string &strReply,
                                            std::string &strNonce, std::string &strQop, std::string &strAlgorithm,
                                            std::string &strLine)
{
    std::string strRealm;
    getChallengeValue(strReply, "qop", strQop);
    getChallengeValue(strReply, "algorithm", strAlgorithm);
    getChallengeValue(strReply, "realm", strRealm);
    getChallengeValue(strReply, "nonce", strNonce);
    strLine = buildDigestLine(strMethod, stLoginInfo.m_strUserName, strRealm, stLoginInfo.m_strPassword, strNonce,
                              strQop, strUri, strAlgorithm);
    stLoginInfo.m_strRealm = strRealm;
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
