// Reader of HTTP authentication challenges. The parameters are taken the way
// HTTP defines them (auth-params of RFC 7235: token BWS "=" BWS (token /
// quoted-string)), from the "WWW-Authenticate:" header lines of a reply and
// nowhere else: a parameter name matches only as a whole name, so "nonce"
// is not found inside "cnonce" or "nextnonce", and body text is never read.
#include <strings.h>

#include <cstring>

#include "src/ovra/ovra_manager.h"

namespace ns_Velkit {

namespace {

bool isTokenChar(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
        return true;
    }
    return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// One header value: "scheme param=value, param="value", Scheme2 ...".
void parseChallengeValue(const std::string &s, std::vector<AuthChallenge> &vecOut)
{
    size_t i = 0;
    AuthChallenge *pCurrent = nullptr;
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) {
            ++i;
        }
        if (i >= s.size()) {
            break;
        }
        size_t tokenStart = i;
        while (i < s.size() && isTokenChar(s[i])) {
            ++i;
        }
        if (i == tokenStart) {
            ++i;  // not a token: skip the stray character
            continue;
        }
        std::string strToken = s.substr(tokenStart, i - tokenStart);
        size_t j = i;
        while (j < s.size() && isSpace(s[j])) {
            ++j;
        }
        if (j < s.size() && s[j] == '=') {
            size_t k = j + 1;
            while (k < s.size() && isSpace(s[k])) {
                ++k;
            }
            if (k >= s.size() || s[k] == ',' || s[k] == '=') {
                // The trailing "=" of a token68 credential, not a parameter.
                while (k < s.size() && s[k] != ',') {
                    ++k;
                }
                i = k;
                continue;
            }
            std::string strValue;
            if (s[k] == '"') {
                ++k;
                while (k < s.size() && s[k] != '"') {
                    if (s[k] == '\\' && k + 1 < s.size()) {
                        ++k;
                    }
                    strValue += s[k++];
                }
                if (k < s.size()) {
                    ++k;  // closing quote
                }
            } else {
                while (k < s.size() && s[k] != ',' && !isSpace(s[k])) {
                    strValue += s[k++];
                }
            }
            if (pCurrent == nullptr) {
                vecOut.push_back(AuthChallenge());
                pCurrent = &vecOut.back();
            }
            pCurrent->params.emplace_back(strToken, strValue);
            i = k;
        } else {
            vecOut.push_back(AuthChallenge());
            pCurrent = &vecOut.back();
            pCurrent->scheme = strToken;
            i = j;
        }
    }
}

}  // namespace

std::vector<AuthChallenge> COvraManager::readAuthChallenges(const std::string &strReply)
{
    static const char kHeader[] = "WWW-Authenticate:";
    const size_t headerLen = sizeof(kHeader) - 1;
    std::vector<AuthChallenge> vecChallenges;
    size_t lineStart = 0;
    while (lineStart < strReply.size()) {
        size_t lineEnd = strReply.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = strReply.size();
        }
        size_t valueEnd = lineEnd;
        if (valueEnd > lineStart && strReply[valueEnd - 1] == '\r') {
            --valueEnd;
        }
        if (valueEnd - lineStart >= headerLen &&
            strncasecmp(strReply.c_str() + lineStart, kHeader, headerLen) == 0) {
            parseChallengeValue(strReply.substr(lineStart + headerLen, valueEnd - lineStart - headerLen),
                                vecChallenges);
        }
        lineStart = lineEnd + 1;
    }
    return vecChallenges;
}

bool COvraManager::offersAuthScheme(const std::string &strReply, const char *pszScheme)
{
    for (const AuthChallenge &stChallenge : readAuthChallenges(strReply)) {
        if (strcasecmp(stChallenge.scheme.c_str(), pszScheme) == 0) {
            return true;
        }
    }
    return false;
}

bool COvraManager::hasAuthChallenge(const std::string &strReply)
{
    return strReply.find("WWW-Authenticate:") != std::string::npos;
}

void COvraManager::getChallengeValue(const std::string &strText, const std::string &strName, std::string &strValue)
{
    std::vector<AuthChallenge> vecChallenges = readAuthChallenges(strText);
    // The parameters belong to the Digest challenge; a reply without one is
    // read from its first challenge.
    const AuthChallenge *pChosen = nullptr;
    for (const AuthChallenge &stChallenge : vecChallenges) {
        if (strcasecmp(stChallenge.scheme.c_str(), "Digest") == 0) {
            pChosen = &stChallenge;
            break;
        }
    }
    if (pChosen == nullptr && !vecChallenges.empty()) {
        pChosen = &vecChallenges.front();
    }
    if (pChosen == nullptr) {
        return;
    }
    for (const auto &param : pChosen->params) {
        if (strcasecmp(param.first.c_str(), strName.c_str()) == 0) {
            strValue = param.second;
            return;
        }
    }
}

}  // namespace ns_Velkit
