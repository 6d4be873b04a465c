// The login's credentials on the roads that carry them to a stream: they go
// to the device they belong to and to no other host. A stream on another
// port of the logged-in host keeps them; a stream another host serves is
// opened without them, and fails there when that host asks for them.
#pragma once

#include <string>

#include "base/secret_text.h"
#include "src/core/DevLoginInfo.h"

namespace ns_Velkit {

// Whether the session's credentials may go to the host strUrl names.
bool credentialsGoTo(const DevLoginInfo &stLogin, const std::string &strUrl);

// The stream URL to open, wiped when freed: strUrl with the login's user name
// and password in it where they may go, strUrl as it is where not.
SecretText loginStreamUrl(const DevLoginInfo &stLogin, const std::string &strUrl);
// The same with the password the login holds in place of the record's (the
// dynamic password of a cloud login).
SecretText loginStreamUrl(const DevLoginInfo &stLogin, const std::string &strUrl, const std::string &strPassword);

// Credentials the caller or the device named for this stream are its own:
// they go with the URL wherever it points.
SecretText givenStreamUrl(const std::string &strUrl, const std::string &strUser, const std::string &strPassword);

}  // namespace ns_Velkit
