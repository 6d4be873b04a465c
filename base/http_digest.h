// HTTP authentication of the library's clients (Ovra over HTTP, the ONVIF
// device service, the RTSP audio back channel): the challenges of
// "WWW-Authenticate:" lines, the Digest response of RFC 7616 (MD5 as in
// RFC 2617, or SHA-256) with or without qop, and the Authorization value
// written in the parameter order the peer in question expects. Basic
// credentials are here too, for the peers that ask for them instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ns_Velkit {

// One challenge of a "WWW-Authenticate:" line: its scheme and auth-params
// (names as sent, values unquoted).
struct AuthChallenge {
    std::string scheme;
    std::vector<std::pair<std::string, std::string>> params;

    // The value of the named parameter (names match in any case); false and
    // the value untouched when the challenge has none.
    bool param(const char *pszName, std::string &strValue) const;
};

// The challenges of every "WWW-Authenticate:" header line of a reply (the
// name in any case), in order. Only those lines are read: the parameters are
// taken as HTTP defines them (auth-params of RFC 7235: token BWS "=" BWS
// (token / quoted-string)), so "nonce" is never found inside "cnonce" and
// body text is never read.
std::vector<AuthChallenge> readAuthChallenges(const std::string &strReply);

// The first challenge of the scheme (any case), or null.
const AuthChallenge *findAuthChallenge(const std::vector<AuthChallenge> &vecChallenges, const char *pszScheme);

// The Digest challenge to answer: the first whose algorithm the client can
// compute (none named, MD5, or SHA-256 when bSha256), as RFC 7616 asks of a
// server that offers several; the first Digest challenge when none is; null
// without one.
const AuthChallenge *pickDigestChallenge(const std::vector<AuthChallenge> &vecChallenges, bool bSha256);

enum class DigestHash { MD5, SHA256 };

// What a Digest answer is computed from and written with.
struct DigestAnswer {
    DigestHash enHash = DigestHash::MD5;
    std::string strUser;
    std::string strRealm;
    std::string strNonce;
    std::string strAlgorithm;  // the algorithm parameter as written; empty: not written
    std::string strUri;
    std::string strQop;        // empty: the answer without qop, nc and cnonce
    uint32_t udwNc = 1;        // the nonce count, written as eight hexadecimal digits
    std::string strCnonce;     // used with a qop; a fresh one is drawn when empty
    std::string strOpaque;     // echoed when not empty
};

// The parameters of a Digest Authorization value. A form lists them in the
// order a peer expects, each quoted or not; qop, nc and cnonce are written
// only with a qop, algorithm and opaque only when they are not empty.
enum class DigestParam { Username, Realm, Nonce, Algorithm, Uri, Response, Qop, Nc, Cnonce, Opaque };
struct DigestParamForm {
    DigestParam enParam;
    bool bQuoted;
};

// The request digest (RFC 7616 section 3.4.1) in lower-case hexadecimal:
// H(H(user:realm:password):nonce[:nc:cnonce:qop]:H(method:uri)). strMethod is
// the request method without a colon ("GET").
std::string digestResponse(const DigestAnswer &stAnswer, const std::string &strMethod,
                           const std::string &strPassword);

// "Digest " and the form's parameters, separated by ", ". A qop answer
// without a client nonce is given a fresh one. Empty when a value, quoted or
// bare, holds a control character other than the tab (a CR or LF among
// them), which no header line carries as given: the caller sends no answer
// then, and the authentication has failed.
std::string digestAuthorization(DigestAnswer stAnswer, const std::string &strMethod, const std::string &strPassword,
                                const DigestParamForm *pForm, size_t udwFormSize);
template <size_t N>
std::string digestAuthorization(const DigestAnswer &stAnswer, const std::string &strMethod,
                                const std::string &strPassword, const DigestParamForm (&form)[N])
{
    return digestAuthorization(stAnswer, strMethod, strPassword, form, N);
}

// A fresh client nonce: 20 lower-case hexadecimal digits from the
// cryptographic generator (empty when it fails).
std::string digestClientNonce();

// True when a qop list ("auth", "auth,auth-int") offers "auth".
bool qopOffersAuth(const std::string &strQop);

// "Basic " and the Base64 text (RFC 4648) of user name, ":" and password.
std::string basicAuthorization(const std::string &strUser, const std::string &strPassword);

}  // namespace ns_Velkit
