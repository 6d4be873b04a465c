// Secrets never reach the log file. Texts that are logged whole (a device's
// reply, a request line, a URL) go through maskSecretsForLog first: it keeps
// the text as it is except for the values that would give a reader of the log
// a credential.
#pragma once

#include <cstddef>
#include <string>

namespace ns_Velkit {

constexpr const char *kMaskedSecret = "******";
// A log message holds a few hundred characters (common/bp/log_writer.h): of a
// longer text only its head is masked and given back, so that a reply of
// megabytes costs no copies of itself for one line.
constexpr size_t kMaskedTextMax = 4096;

// Replaces, in any text (JSON, HTTP header blocks, truncated or broken input):
// - the value of every JSON member whose name holds "Password" or "Passwd"
//   (any case) or "PIN" (upper case, or the whole name in any case);
// - the credentials after the scheme word of an "Authorization:" line;
// - the password of a "scheme://user:password@host" address;
// - the query values of an "rtmp://" address (its access token).
// A text longer than kMaskedTextMax comes back as its head, masked; an
// address cut there inside its user part is masked from its first ':'.
std::string maskSecretsForLog(const std::string &strText);
std::string maskSecretsForLog(const char *pszText);

// True for a member name whose value maskSecretsForLog hides.
bool isSecretMemberName(const std::string &strName);

}  // namespace ns_Velkit
