// The pieces of the hostile XML the shape tests send: n attributes on a tag,
// an element nested n deep. Header-only.
#pragma once

#include <cstddef>
#include <string>

namespace korval_test {

// n attributes named <stem><i>, each ="v"; n bindings when the stem is
// "xmlns:" followed by a prefix.
inline std::string xmlAttributes(size_t n, const std::string &stem = "a")
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += " " + stem + std::to_string(i) + "=\"v\"";
    }
    return out;
}

// The inner text inside n elements no reader knows (<tt:Extra>), one in another.
inline std::string xmlNested(size_t n, const std::string &inner = "")
{
    std::string out = inner;
    for (size_t i = 0; i < n; ++i) {
        out = "<tt:Extra>" + out + "</tt:Extra>";
    }
    return out;
}

}  // namespace korval_test
