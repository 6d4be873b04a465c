// devsim's own reader of HTTP authentication parameters, shared by the
// server's challenge check and the built-in device's login exchange, and
// the digest the device checks received files by.
#pragma once

#include <map>
#include <string>

namespace devsim {

// "a=b, c="d, e"" -> {a: b, c: "d, e"}; names in lower case, values quoted or bare.
std::map<std::string, std::string> parseAuthParams(const std::string &text);

// The MD5 of the bytes in lower-case hex.
std::string md5Hex(const std::string &bytes);

}  // namespace devsim
