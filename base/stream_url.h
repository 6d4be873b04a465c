// URLs that may carry a login's credentials: their parts, the one test of
// which host may receive those credentials, and the URL with user info put
// in or taken out so that no copy of the password is left behind unwiped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/secret_text.h"

namespace ns_Velkit {

// Where the parts of "scheme://[userinfo@]host[:port][/rest]" lie; no part
// of the user info is copied out.
struct UrlParts {
    std::string strScheme;  // lower case
    std::string strHost;    // lower case; an IPv6 literal without its brackets
    std::string strPort;    // as written; empty when the URL names none
    size_t udwAuthority = 0;  // where the user info (or the host) begins
    size_t udwHost = 0;       // where the host begins, after the user info and its "@"
    size_t udwRest = 0;       // where the path, query or fragment begins (or the end)
};

// False when the text has no "scheme://" or names no host.
bool splitUrl(const std::string &strUrl, UrlParts &parts);

// A stream a device names is pulled over RTSP only: "rtsp://" or "rtsps://".
bool isRtspUrl(const std::string &strUrl);

// The one rule of where a login's credentials go: to the host the session
// logged in to (the same address, any port of it), and to no other.
bool urlOnHost(const std::string &strUrl, const std::string &strLoginHost);

// An address a device announced for one of its own services, as a session
// reaches it: an http or https address whose host and port become the
// login's (an IPv6 host in brackets), its path and query kept ("/" when it
// names none). Empty, refused, when it is no such address, when it holds
// what a client may read as another host (an "@" anywhere: gSOAP takes the
// last "@" of an address, wherever it stands, as the end of its user info;
// a backslash, a blank, a control or a non-ASCII byte), or when the login
// has no port.
std::string urlAtLogin(const std::string &strUrl, const std::string &strLoginHost, bool bIPv6, uint32_t udwPort);

// strUrl with "user:password@" (both percent-encoded) in place of any user
// info it had; a text that is no URL comes back as it is.
SecretText urlWithUserInfo(const std::string &strUrl, const std::string &strUser, const std::string &strPassword);

// strUrl without its user info; the user and password it carried,
// percent-decoded, go to the outputs (empty when it had none).
std::string urlWithoutUserInfo(const std::string &strUrl, std::string &strUser, SecretText &strPassword);

// A stream URL as the log shows it: without its user info, and with the
// secrets maskSecretsForLog hides (an RTMP address's access token) masked.
std::string urlForLog(const std::string &strUrl);

}  // namespace ns_Velkit
