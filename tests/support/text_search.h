// Counting what a text (a log, a request body) holds.
#pragma once

#include <cstddef>
#include <string>

namespace korval_test {

// How many times strPart stands in strText (overlapping ones each count).
inline size_t occurrences(const std::string &strText, const std::string &strPart)
{
    size_t n = 0;
    for (size_t at = strText.find(strPart); at != std::string::npos; at = strText.find(strPart, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace korval_test
