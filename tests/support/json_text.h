// Bodies as the device received them, in one comparable form.
#pragma once

#include <string>

namespace korval_test {

// A JSON body printed without white space, keys in their order; any other
// text (an empty body included) as it is.
std::string compactJson(const std::string &strBody);

// The file part of a multipart form body: "name=filename:content" ("?" when
// the body holds none).
std::string formPart(const std::string &strBody);

// A request body as the golden tables write it after "METHOD target": ""
// for none, " form:<part>" for a multipart form, " <compact JSON>" else.
std::string describeBody(const std::string &strContentType, const std::string &strBody);

}  // namespace korval_test
