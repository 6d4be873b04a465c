// Caller records for request tests: filled with a marker so that the fields
// a request leaves alone show, or cleared; replies built from repeated items.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace korval_test {

constexpr uint8_t kMark = 0xEE;
constexpr uint32_t kMarkWord = 0xEEEEEEEEu;

template <typename T>
std::unique_ptr<T> marked()
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), kMark, sizeof(T));
    return p;
}

template <typename T>
std::unique_ptr<T> zeroed()
{
    std::unique_ptr<T> p(new T);
    std::memset(p.get(), 0, sizeof(T));
    return p;
}

// item(0), item(1), ... joined with commas.
inline std::string repeat(int n, const std::function<std::string(int)> &item)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i != 0 ? "," : "") + item(i);
    }
    return out;
}

}  // namespace korval_test
