// The challenge questions of Ovra requests, over the library's reader of
// "WWW-Authenticate:" lines: is there a challenge, which schemes does it
// offer, and the parameters of the Digest challenge to answer.
#include "base/http_digest.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

bool COvraManager::offersAuthScheme(const std::string &strReply, const char *pszScheme)
{
    return findAuthChallenge(readAuthChallenges(strReply), pszScheme) != nullptr;
}

bool COvraManager::hasAuthChallenge(const std::string &strReply)
{
    return strReply.find("WWW-Authenticate:") != std::string::npos;
}

void COvraManager::getChallengeValue(const std::string &strText, const std::string &strName, std::string &strValue)
{
    std::vector<AuthChallenge> vecChallenges = readAuthChallenges(strText);
    // The parameters belong to the Digest challenge answered; a reply without
    // one is read from its first challenge.
    const AuthChallenge *pChosen = pickDigestChallenge(vecChallenges, true);
    if (pChosen == nullptr && !vecChallenges.empty()) {
        pChosen = &vecChallenges.front();
    }
    if (pChosen != nullptr) {
        pChosen->param(strName.c_str(), strValue);
    }
}

}  // namespace ns_Velkit
