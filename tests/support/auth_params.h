// The parameters of an Authorization line as a test reads them back: name to
// value, quoted or not (the values the tests use hold no escaped quotes).
#pragma once

#include <map>
#include <regex>
#include <string>

namespace korval_test {

inline std::map<std::string, std::string> authParams(const std::string &strLine)
{
    std::map<std::string, std::string> params;
    std::regex re(R"re(([a-z]+)=(?:"([^"]*)"|([^, ]*)))re");
    for (auto it = std::sregex_iterator(strLine.begin(), strLine.end(), re); it != std::sregex_iterator(); ++it) {
        params[(*it)[1]] = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
    }
    return params;
}

}  // namespace korval_test
