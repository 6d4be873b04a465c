// devsim's own reader of HTTP authentication parameters, shared by the
// server's challenge check and the built-in device's login exchange.
#pragma once

#include <map>
#include <string>

namespace devsim {

// "a=b, c="d, e"" -> {a: b, c: "d, e"}; names in lower case, values quoted or bare.
std::map<std::string, std::string> parseAuthParams(const std::string &text);

}  // namespace devsim
