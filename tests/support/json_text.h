// Bodies as the device received them, in one comparable form.
#pragma once

#include <string>

namespace korval_test {

// A JSON body printed without white space, keys in their order; any other
// text (an empty body included) as it is.
std::string compactJson(const std::string &strBody);

}  // namespace korval_test
