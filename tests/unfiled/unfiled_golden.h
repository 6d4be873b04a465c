// The golden rows of the platform requests of an Ovra session: the reply
// the device gives, the call, what it must return and the requests it must
// send. Records start filled with a marker so that untouched fields show.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/core/VudAdaice.h"
#include "support/exported_device.h"

namespace unfiled_test {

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

inline std::string repeat(int n, const std::function<std::string(int)> &item)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i != 0 ? "," : "") + item(i);
    }
    return out;
}

struct Golden {
    const char *name;
    std::string replyData;
    std::string createdID;  // the envelope's CreatedID, "" for none
    int status;
    std::function<uint32_t(ns_Velkit::CVudAdaice &)> call;
    uint32_t result;
    std::string request;  // "" when nothing may reach the device, "*" when not compared
};

inline void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// A logged-in Ovra session against devsim.
class UnfiledSession : public korval_test::ExportedDeviceTest {
protected:
    ns_Velkit::CVudAdaice &dev() { return *static_cast<ns_Velkit::CVudAdaice *>(lpUserID); }
};

class UnfiledGolden : public UnfiledSession, public ::testing::WithParamInterface<Golden> {};

inline std::string goldenName(const ::testing::TestParamInfo<Golden> &info)
{
    return info.param.name;
}

}  // namespace unfiled_test
