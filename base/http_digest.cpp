#include "base/http_digest.h"

#include <cstdio>
#include <cstring>

#include "base/md5.h"
#include "base/secret_text.h"
#include "base/sha256.h"
#include "base/velkit_func.h"
#include "common/base/protocol_text.h"

namespace ns_Velkit {

namespace {

// ---- challenges ---------------------------------------------------------------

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

// ---- hashes -------------------------------------------------------------------

// H() over pieces fed one by one, so that no joined copy of a secret is made.
class DigestHasher {
public:
    explicit DigestHasher(DigestHash enHash) : m_enHash(enHash)
    {
        if (m_enHash == DigestHash::SHA256) {
            SHA256_Init(&m_sha);
        } else {
            MD5_Init(&m_md5);
        }
    }
    ~DigestHasher()
    {
        wipeBytes(&m_md5, sizeof(m_md5));
        wipeBytes(&m_sha, sizeof(m_sha));
    }
    DigestHasher(const DigestHasher &) = delete;
    DigestHasher &operator=(const DigestHasher &) = delete;

    DigestHasher &add(const char *pData, size_t udwSize)
    {
        if (m_enHash == DigestHash::SHA256) {
            SHA256_Update(&m_sha, pData, static_cast<uint32_t>(udwSize));
        } else {
            MD5_Update(&m_md5, pData, static_cast<uint32_t>(udwSize));
        }
        return *this;
    }
    DigestHasher &add(const std::string &strText) { return add(strText.data(), strText.size()); }
    DigestHasher &add(const char *pszText) { return add(pszText, std::strlen(pszText)); }

    // 32 (MD5) or 64 (SHA-256) lower-case hexadecimal digits and a terminator.
    void finish(char (&szHex)[65])
    {
        uint8_t abDigest[32] = {};
        size_t udwSize = 16;
        if (m_enHash == DigestHash::SHA256) {
            SHA256_Final(abDigest, &m_sha);
            udwSize = 32;
        } else {
            MD5_Final(abDigest, &m_md5);
        }
        static const char kHex[] = "0123456789abcdef";
        for (size_t i = 0; i < udwSize; ++i) {
            szHex[2 * i] = kHex[abDigest[i] >> 4];
            szHex[2 * i + 1] = kHex[abDigest[i] & 0x0F];
        }
        szHex[2 * udwSize] = '\0';
        wipeBytes(abDigest, sizeof(abDigest));
    }

private:
    DigestHash m_enHash;
    MD5_CTX m_md5 = {};
    SHA256_CTX m_sha = {};
};

// ---- the Authorization value ------------------------------------------------

const char *paramName(DigestParam enParam)
{
    switch (enParam) {
    case DigestParam::Username:
        return "username";
    case DigestParam::Realm:
        return "realm";
    case DigestParam::Nonce:
        return "nonce";
    case DigestParam::Algorithm:
        return "algorithm";
    case DigestParam::Uri:
        return "uri";
    case DigestParam::Response:
        return "response";
    case DigestParam::Qop:
        return "qop";
    case DigestParam::Nc:
        return "nc";
    case DigestParam::Cnonce:
        return "cnonce";
    case DigestParam::Opaque:
        return "opaque";
    }
    return "";
}

// Whether a value goes into a header line as given: a control character
// other than the tab neither a quoted-string nor a bare value carries (RFC
// 7230 allows no other, escaped or not), and a CR or LF would end the line.
bool writable(const std::string &strValue)
{
    for (char c : strValue) {
        if (isControlChar(c) && c != '\t') {
            return false;
        }
    }
    return true;
}

// A quoted-string: the quote and the backslash escaped, as the reader above
// takes them back.
std::string quoted(const std::string &strValue)
{
    std::string strOut = "\"";
    for (char c : strValue) {
        if (c == '"' || c == '\\') {
            strOut += '\\';
        }
        strOut += c;
    }
    return strOut + "\"";
}

std::string ncText(uint32_t udwNc)
{
    char szNc[9];
    std::snprintf(szNc, sizeof(szNc), "%08x", udwNc);
    return szNc;
}

}  // namespace

bool AuthChallenge::param(const char *pszName, std::string &strValue) const
{
    for (const auto &param : params) {
        if (asciiEqualNoCase(param.first, pszName)) {
            strValue = param.second;
            return true;
        }
    }
    return false;
}

std::vector<AuthChallenge> readAuthChallenges(const std::string &strReply)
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
        if (asciiStartsNoCase(std::string_view(strReply).substr(lineStart, valueEnd - lineStart), kHeader)) {
            parseChallengeValue(strReply.substr(lineStart + headerLen, valueEnd - lineStart - headerLen),
                                vecChallenges);
        }
        lineStart = lineEnd + 1;
    }
    return vecChallenges;
}

const AuthChallenge *findAuthChallenge(const std::vector<AuthChallenge> &vecChallenges, const char *pszScheme)
{
    for (const AuthChallenge &stChallenge : vecChallenges) {
        if (asciiEqualNoCase(stChallenge.scheme, pszScheme)) {
            return &stChallenge;
        }
    }
    return nullptr;
}

const AuthChallenge *pickDigestChallenge(const std::vector<AuthChallenge> &vecChallenges, bool bSha256)
{
    const AuthChallenge *pFirst = nullptr;
    for (const AuthChallenge &stChallenge : vecChallenges) {
        if (!asciiEqualNoCase(stChallenge.scheme, "Digest")) {
            continue;
        }
        if (pFirst == nullptr) {
            pFirst = &stChallenge;
        }
        std::string strAlgorithm;
        if (!stChallenge.param("algorithm", strAlgorithm) || strAlgorithm.empty() ||
            asciiEqualNoCase(strAlgorithm, "MD5") || (bSha256 && asciiEqualNoCase(strAlgorithm, "SHA-256"))) {
            return &stChallenge;
        }
    }
    return pFirst;
}

std::string digestResponse(const DigestAnswer &stAnswer, const std::string &strMethod,
                           const std::string &strPassword)
{
    char szHA1[65];
    DigestHasher(stAnswer.enHash)
        .add(stAnswer.strUser)
        .add(":")
        .add(stAnswer.strRealm)
        .add(":")
        .add(strPassword)
        .finish(szHA1);
    char szHA2[65];
    DigestHasher(stAnswer.enHash).add(strMethod).add(":").add(stAnswer.strUri).finish(szHA2);

    DigestHasher response(stAnswer.enHash);
    response.add(szHA1).add(":").add(stAnswer.strNonce).add(":");
    if (!stAnswer.strQop.empty()) {
        response.add(ncText(stAnswer.udwNc)).add(":").add(stAnswer.strCnonce).add(":").add(stAnswer.strQop).add(":");
    }
    response.add(szHA2);
    char szResponse[65];
    response.finish(szResponse);
    // HA1 answers any challenge of the realm as the password would.
    wipeBytes(szHA1, sizeof(szHA1));
    return szResponse;
}

std::string digestAuthorization(DigestAnswer stAnswer, const std::string &strMethod, const std::string &strPassword,
                                const DigestParamForm *pForm, size_t udwFormSize)
{
    const bool bQop = !stAnswer.strQop.empty();
    if (bQop && stAnswer.strCnonce.empty()) {
        stAnswer.strCnonce = digestClientNonce();
    }
    const std::string strResponse = digestResponse(stAnswer, strMethod, strPassword);
    std::string strOut = "Digest ";
    bool bFirst = true;
    for (size_t i = 0; i < udwFormSize; ++i) {
        const DigestParamForm &stItem = pForm[i];
        const std::string *pValue = nullptr;
        std::string strNc;
        switch (stItem.enParam) {
        case DigestParam::Username:
            pValue = &stAnswer.strUser;
            break;
        case DigestParam::Realm:
            pValue = &stAnswer.strRealm;
            break;
        case DigestParam::Nonce:
            pValue = &stAnswer.strNonce;
            break;
        case DigestParam::Algorithm:
            pValue = stAnswer.strAlgorithm.empty() ? nullptr : &stAnswer.strAlgorithm;
            break;
        case DigestParam::Uri:
            pValue = &stAnswer.strUri;
            break;
        case DigestParam::Response:
            pValue = &strResponse;
            break;
        case DigestParam::Qop:
            pValue = bQop ? &stAnswer.strQop : nullptr;
            break;
        case DigestParam::Nc:
            strNc = ncText(stAnswer.udwNc);
            pValue = bQop ? &strNc : nullptr;
            break;
        case DigestParam::Cnonce:
            pValue = bQop ? &stAnswer.strCnonce : nullptr;
            break;
        case DigestParam::Opaque:
            pValue = stAnswer.strOpaque.empty() ? nullptr : &stAnswer.strOpaque;
            break;
        }
        if (pValue == nullptr) {
            continue;
        }
        if (!writable(*pValue)) {
            return std::string();
        }
        if (!bFirst) {
            strOut += ", ";
        }
        bFirst = false;
        strOut += paramName(stItem.enParam);
        strOut += '=';
        strOut += stItem.bQuoted ? quoted(*pValue) : *pValue;
    }
    return strOut;
}

std::string digestClientNonce()
{
    char szNonce[64] = {};
    CCommonFunc::CalcNonce(sizeof(szNonce), szNonce);
    return szNonce;
}

bool qopOffersAuth(const std::string &strQop)
{
    size_t pos = 0;
    while (pos <= strQop.size()) {
        size_t end = strQop.find(',', pos);
        if (end == std::string::npos) {
            end = strQop.size();
        }
        size_t first = pos;
        size_t last = end;
        while (first < last && isSpace(strQop[first])) {
            ++first;
        }
        while (last > first && isSpace(strQop[last - 1])) {
            --last;
        }
        if (asciiEqualNoCase(std::string_view(strQop).substr(first, last - first), "auth")) {
            return true;
        }
        pos = end + 1;
    }
    return false;
}

std::string basicAuthorization(const std::string &strUser, const std::string &strPassword)
{
    std::string strPlain;
    strPlain.reserve(strUser.size() + 1 + strPassword.size());
    strPlain.append(strUser).append(":").append(strPassword);
    std::string strCoded(4 * ((strPlain.size() + 2) / 3) + 1, '\0');
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strPlain.data()),
                              static_cast<uint32_t>(strPlain.size()), &strCoded[0]);
    strCoded.resize(std::strlen(strCoded.c_str()));
    wipeBytes(&strPlain[0], strPlain.size());
    return "Basic " + strCoded;
}

}  // namespace ns_Velkit
