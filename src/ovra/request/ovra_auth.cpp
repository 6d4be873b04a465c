// Authorization lines of Ovra requests: pre-emptive Digest (MD5 or SHA-256,
// with or without qop), the Digest answer to a challenge, Basic, and the
// nonce-only line the login keeps.
#include <cstdio>

#include "base/http_digest.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

// The Ovra form: qop and nc bare, every other value quoted, the algorithm
// named only for SHA-256.
const DigestParamForm kOvraDigestForm[] = {
    {DigestParam::Username, true}, {DigestParam::Realm, true}, {DigestParam::Nonce, true},
    {DigestParam::Algorithm, true}, {DigestParam::Uri, true},  {DigestParam::Response, true},
    {DigestParam::Qop, false},     {DigestParam::Nc, false},   {DigestParam::Cnonce, true},
};

// The method of a method tag ("GET:").
std::string methodOfTag(const std::string &strTag)
{
    // Testing for empty first matters, as back() on an empty string is undefined; "GET:" gives
    // "GET", and a tag without the colon passes unchanged.
    return !strTag.empty() && strTag.back() == ':' ? strTag.substr(0, strTag.size() - 1) : strTag;
}

}  // namespace

// Both Digest paths end here: the pre-emptive line takes its realm from the login record, the
// answer to a challenge takes it from the reply.
std::string COvraManager::buildDigestLine(const std::string &strMethod, const std::string &strUser,
                                          const std::string &strRealm, const std::string &strPassword,
                                          const std::string &strNonce, const std::string &strQop,
                                          const std::string &strUri, const std::string &strAlgorithm)
{
    DigestAnswer stAnswer;
    // The match is exact: any other name, or none at all, is answered with MD5.
    stAnswer.enHash = strAlgorithm == "SHA-256" ? DigestHash::SHA256 : DigestHash::MD5;
    stAnswer.strAlgorithm = stAnswer.enHash == DigestHash::SHA256 ? strAlgorithm : std::string();
    stAnswer.strUser = strUser;
    stAnswer.strRealm = strRealm;
    stAnswer.strNonce = strNonce;
    stAnswer.strUri = strUri;
    stAnswer.strQop = strQop;
    const std::string strValue = digestAuthorization(stAnswer, methodOfTag(strMethod), strPassword, kOvraDigestForm);
    // An empty value means no Digest answer could be written; passing the emptiness on, without
    // the header name, lets a caller tell that from a usable line.
    return strValue.empty() ? std::string() : "Authorization: " + strValue;
}

std::string COvraManager::buildDigestAuthorization(const std::string &strMethod, const DevLoginInfo &stLoginInfo,
                                                   const std::string &strNonce, const std::string &strQop,
                                                   const std::string &strUri, const std::string &strAlgorithm)
{
    // Without a nonce there is nothing to hash against, so the request starts without an
    // Authorization line.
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
    // The reply and the uri swap places between the two signatures; both are strings, so the
    // compiler would not notice a mix-up.
    buildDigestFromChallenge(stLoginInfo, strMethod, strUri, strReply, strNonce, strQop, strAlgorithm, strLine);
}

// Nonce, qop and algorithm are handed back through the caller's strings, so that later requests
// can be signed in advance. A reply with no challenge leaves those three as they were, but empties
// the record's realm.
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
    // Kept even when strLine came out empty; buildDigestAuthorization reads the realm from this
    // record, and a digest made with another realm than the nonce's challenge would not match.
    stLoginInfo.m_strRealm = strRealm;
}

void COvraManager::buildBasicAuthorization(const std::string &strUser, const std::string &strPassword,
                                           std::string &strLine)
{
    // Base64 is an encoding and hides nothing: user "a" with password "b" travels as "Basic YTpi".
    strLine = "Authorization: " + basicAuthorization(strUser, strPassword);
}

std::string COvraManager::buildNonceAuthorization(const std::string &strNonce)
{
    char szLine[512];
    // The fixed text takes 30 of the 511 usable characters, which leaves 481 for the nonce.
    std::snprintf(szLine, sizeof(szLine), "Authorization: Digest nonce=\"%s\"", strNonce.c_str());
    return szLine;
}

}  // namespace ns_Velkit
