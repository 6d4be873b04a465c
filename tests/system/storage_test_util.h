// Helpers of the storage suites: replies built from repeated items, records
// filled with a marker so that untouched fields show, a golden row.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "src/core/VudAdaice.h"

namespace storage_test {

inline std::string repeat(int n, const std::function<std::string(int)> &item)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i != 0 ? "," : "") + item(i);
    }
    return out;
}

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

// One operation against the device: the reply it gets, what it must return
// and the requests it must send ("" when nothing may reach the device).
struct Golden {
    const char *name;
    std::string replyData;
    int status;
    std::function<uint32_t(ns_Velkit::CVudAdaice &)> call;
    uint32_t result;
    std::string request;
};

inline void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

}  // namespace storage_test
